// The Matieres port's cases: every operation over HTTP in the three modes,
// on the fixture's subjects "maths" (label Essai mathématiques, code EMATHS,
// identifier MAT-01, long name Maths du soir, coefficient 150, 5 and 20
// places) and "physique" (Essai physique, APHYS, coefficient 100), on a grid
// of 2 places an hour.
#include <string>
#include <vector>

#include "model/entities/matiere.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// The text opens with a line break because it is only ever a tail: a row puts the operation's own
// sentence in front, as in "Échec de la modification du libellé de la matière @maths." followed by
// this. The expected error is then one string of two lines, and dropping the "\r\n" here would
// change the expected text of each row that appends it.
const std::string kServeurMatieresCas =
    "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// The value stays text although the declared type is a number, so a row can give either a symbolic
// key such as "@maths" or a literal such as "0". The parameter name is fixed to AMatiere. The
// incompatibility rows take two subjects, AMatiere1 and AMatiere2, and therefore spell their
// arguments out in full.
TArgumentCasVrex MatiereCas(const char* valeur) { return {"AMatiere", "unsignedInt", valeur}; }
// One string carries the whole array, its items separated by '|', and "" stands for an array with
// no item. Order and duplicates matter: "@maths|@matiere_vide|@maths|0" is expected back from the
// valid-key filter as "@maths|@maths". A bad key does not undo the good ones before it in the
// extraction rows: setting "@maths|@matiere_vide" to true is expected to fail, yet the next row
// reads @maths as extracted again after an earlier row had cleared it.
TArgumentCasVrex TableauCas(const char* valeur) { return {"ATableau", "unsignedInt[]", valeur}; }
// The name is a parameter because the text arguments differ from one operation to the next. The
// value is taken by copy and then moved, so a named string such as trop31 can be passed in several
// rows and stays intact. Hours and coefficients also travel as text, and the row's service call
// shows what they become: at 2 places an hour "3h" gives 6 and "12,5" gives 25, while in
// hundredths "0,125" is 12.5 and goes to 12, and "0,375" is 37.5 and goes to 38.
TArgumentCasVrex TexteCas(const char* nom, std::string valeur) { return {nom, "string", std::move(valeur)}; }

// Every subject but the empty one, in number order: the table walked in
// index 0.
std::string ToutesLesMatieresAttendues() {
  // The result is a snapshot taken while the row list is being built. Subjects that the rows
  // create afterwards (@nouvelle, @troisieme, @quatre) cannot be in it, so the row that uses it
  // has to stay ahead of the creation rows.
  void* t = TableMatiereCourante()->GetXi();
  // The empty subject has a number like the others and can turn up in the walk, so it is
  // recognised by that number and not by a position.
  const uint32_t vide = NumeroMatiereVide();
  std::string r;
  // Positions start at 1 and the last one equals the count, hence the inclusive bound. Starting at
  // 0 would ask for a position that does not exist and stopping at p < count would lose the last
  // subject. With a count of 0 the body never runs and the result is "".
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // The position is only a rank within the index given as the last argument. What comes back is
    // the subject's number, and that number is what the expected list holds.
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // The separator depends on whether anything has been written yet, not on p being 1, so passing
    // over the empty subject in first position leaves no leading '|': numbers 1 (empty), 2 and 3
    // give "2|3". The parentheses are needed because + binds tighter than ?:, and without them the
    // first number would be replaced by "".
    if (a != vide) r += (r.empty() ? "" : "|") + std::to_string(a);
  }
  // The items are plain decimal numbers, not symbolic names like "@maths", joined in the same '|'
  // form as the arrays written by hand in the rows.
  return r;
}

// The first subject of index 9 whose identifier is empty, the empty subject
// passed over.
std::string PremiereSansIdentifiant() {
  // The table object itself is kept here, and not just its GetXi() handle as in the function
  // above, because the identifier has to be read from the record through LireMatiere.
  TNetMatiere* t = TableMatiereCourante();
  // The walk stops at the first match, so the order of the index decides which subject is returned
  // when several have no identifier. The number is fixed when the row list is built, although the
  // row using it comes after "Quatre" has been created without its identifier. It therefore relies
  // on that newer subject not coming ahead of this one in index 9.
  for (uint32_t p = 1; p <= XiNombreArticles(t->GetXi()); ++p) {
    // The same p means another subject here than in the function above, since ranks belong to an
    // index. Changing the 9 would change which subject counts as first.
    const uint32_t a = XiArticleALaPosition(t->GetXi(), p, 9);
    // Declared inside the loop and left unset: it holds nothing usable until LireMatiere has
    // returned true for this article.
    TypeMatiereMemoire m;
    // The order of the tests matters. The empty subject is ruled out before anything is read,
    // otherwise it could be returned as a subject without identifier. LireMatiere must then
    // succeed before m is looked at, so an article that cannot be read is passed over instead of
    // being judged on unset memory. A zero in the first element means the text is empty.
    if (a != NumeroMatiereVide() && t->LireMatiere(a, m) && m.Identifiant[0] == 0) return std::to_string(a);
  }
  return "";
}

}  // namespace

// Each row gives the port, the operation, its arguments, the expected value and the expected error
// text. It may add the service calls expected, in order, and the name of a service call where the
// row expects a failure. A value such as "=@nouvelle" appears where a key is first met, and later
// rows use "@nouvelle" for it. A missing call list is no promise that nothing was sent: the row
// that puts 2h30 back after a write of 0 lists no call, yet the next read expects 2h30.
TQ_TABLE_CAS_VREX(Matieres) {
  // First field of each row. The replay client splits names of the form "Port.Operation" at the
  // dot and uses the part before it as the last piece of the address, so the port has to be
  // spelled exactly as it is served.
  const std::string p = "Matieres";
  // Being a std::string, it lets a row write a literal + s, which two bare literals would not
  // allow. Rows refused by a text rule (empty, too long, outer space, malformed) do not append it,
  // and they list no service call. Failing at the service does not always bring it either:
  // deleting "@troisieme|0" lists its call and expects a sentence that ends without this tail.
  const std::string s = kServeurMatieresCas;
  // The wording for exactly one bad key, also when it comes from an array: "@maths|@matiere_vide"
  // gives this text. Two bad keys take the plural form, written out in its row as "Clés de
  // matières invalides : @matiere_vide et 0.". Symbolic keys can thus appear in expected errors as
  // well as in arguments.
  const std::string invalide = "Clé de matière invalide : @matiere_vide.";
  // One character over the label's limit of 30. The other limits are probed the same way, with 17
  // for 16, 66 for 65 and 81 for 80. The creation row that passes this label together with a
  // 17-character code expects the label's error, which pins the order of the checks.
  const std::string trop31(31, 'x');
  // The rows form one scenario and cannot be reordered freely, since writes persist from row to
  // row. The daily maximum goes to 6, then to 0, is read as "0h00", and is put back to 2h30 before
  // the refusal cases. @nouvelle is created, looked up, deleted and then expected to be an invalid
  // key. The pair @maths and @physique must exist before adding it in reverse is refused, and must
  // be gone before the second removal fails. A new row that changes @maths should restore it,
  // because later rows rely on the fixture's values.
  return {
      // Keys, counts and the full list.
      {p, "CleMatiereEstValide", {MatiereCas("@maths")}, "true", ""},
      {p, "CleMatiereEstValide", {MatiereCas("@matiere_vide")}, "false", ""},
      {p, "CleMatiereEstValide", {MatiereCas("@matiere_supprimee")}, "false", ""},
      {p, "CleMatiereEstValide", {MatiereCas("0")}, "false", ""},
      {p, "ClesMatieresValidesTableauDeMatieres", {TableauCas("@maths|@matiere_vide|@maths|0")}, "@maths|@maths", ""},
      {p, "ClesMatieresInvalidesTableauDeMatieres", {TableauCas("@maths|@matiere_vide|@maths|0")},
       "@matiere_vide|0", ""},
      {p, "NombreMatieres", {}, "202", ""},
      {p, "ToutesLesMatieres", {}, ToutesLesMatieresAttendues(), ""},
      // Texts read.
      {p, "LibelleMatiere", {MatiereCas("@maths")}, "Essai mathématiques", ""},
      {p, "LibelleMatiere", {MatiereCas("@matiere_vide")}, "", invalide},
      {p, "LibellesTableauDeMatieres", {TableauCas("@maths|@physique")}, "Essai mathématiques|Essai physique", ""},
      {p, "LibellesTableauDeMatieres", {TableauCas("@maths|@matiere_vide|0")}, "",
       "Clés de matières invalides : @matiere_vide et 0."},
      {p, "CodeMatiere", {MatiereCas("@physique")}, "APHYS", ""},
      {p, "CodesTableauDeMatieres", {TableauCas("@maths|@physique")}, "EMATHS|APHYS", ""},
      {p, "LibelleLongMatiere", {MatiereCas("@maths")}, "Maths du soir", ""},
      {p, "LibellesLongsTableauDeMatieres", {TableauCas("@physique|@maths")}, "|Maths du soir", ""},
      {p, "IdentifiantMatiere", {MatiereCas("@maths")}, "MAT-01", ""},
      {p, "IdentifiantsTableauDeMatieres", {TableauCas("@maths|@physique")}, "MAT-01|", ""},
      // Hours: 2 places an hour; an empty separator is the translated "h".
      {p, "MHJMatiere", {MatiereCas("@maths"), TexteCas("ASeparateur", "h")}, "2h30", ""},
      {p, "MHJMatiere", {MatiereCas("@maths"), TexteCas("ASeparateur", "")}, "2h30", ""},
      {p, "MHJTableauDeMatieres", {TableauCas("@maths|@physique"), TexteCas("ASeparateur", ":")}, "2:30|0:00", ""},
      {p, "MHHMatiere", {MatiereCas("@maths"), TexteCas("ASeparateur", "h")}, "10h00", ""},
      {p, "MHHTableauDeMatieres", {TableauCas("@maths|@matiere_supprimee"), TexteCas("ASeparateur", "h")}, "",
       "Clé de matière invalide : @matiere_supprimee."},
      {p, "CoefficientMatiere", {MatiereCas("@maths")}, "1,5", ""},
      {p, "CoefficientsTableauDeMatieres", {TableauCas("@maths|@physique")}, "1,5|1", ""},
      {p, "ProprietaireMatiere", {MatiereCas("@maths")}, "", ""},
      {p, "ProprietairesTableauDeMatieres", {TableauCas("@physique")}, "", ""},
      // Texts written: the key first, then the rule; an unchanged value sends nothing.
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", "Essai mathématiques")}, "", ""},
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", "Algèbre")}, "", "",
       {"IServiceMatiere.ModifierLibelle(@maths, 'Algèbre')"}},
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", "Essai mathématiques")}, "", ""},
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", "Algèbre")}, "",
       "Échec de la modification du libellé de la matière @maths." + s,
       {"IServiceMatiere.ModifierLibelle(@maths, 'Algèbre')"}, "IServiceMatiere.ModifierLibelle"},
      {p, "ModifierLibelleMatiere", {MatiereCas("@matiere_vide"), TexteCas("ALibelle", "")}, "", invalide},
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", "")}, "",
       "Le libellé ne doit pas être vide."},
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", "Algèbre ")}, "",
       "Le libellé ne doit ni commencer ni finir par un espace."},
      {p, "ModifierLibelleMatiere", {MatiereCas("@maths"), TexteCas("ALibelle", trop31)}, "",
       "Le libellé ne doit pas dépasser 30 caractères."},
      // Codes: case counts here; an empty code is accepted.
      {p, "ModifierCodeMatiere", {MatiereCas("@maths"), TexteCas("ACode", "emaths")}, "", "",
       {"IServiceMatiere.ModifierCode(@maths, 'emaths')"}},
      {p, "ModifierCodeMatiere", {MatiereCas("@maths"), TexteCas("ACode", "")}, "", "",
       {"IServiceMatiere.ModifierCode(@maths, '')"}},
      {p, "ModifierCodeMatiere", {MatiereCas("@maths"), TexteCas("ACode", "EMATHS")}, "", ""},
      {p, "ModifierCodeMatiere", {MatiereCas("@maths"), TexteCas("ACode", std::string(17, 'C'))}, "",
       "Le code ne doit pas dépasser 16 caractères."},
      {p, "ModifierCodeMatiere", {MatiereCas("@maths"), TexteCas("ACode", "M1")}, "",
       "Échec de la modification du code de la matière @maths." + s, {"IServiceMatiere.ModifierCode(@maths, 'M1')"},
       "IServiceMatiere.ModifierCode"},
      {p, "ModifierLibelleLongMatiere", {MatiereCas("@maths"), TexteCas("ALibelleLong", "Maths du matin")}, "", "",
       {"IServiceMatiere.ModifierNomComplet(@maths, 'Maths du matin')"}},
      {p, "ModifierLibelleLongMatiere", {MatiereCas("@maths"), TexteCas("ALibelleLong", "Maths du soir")}, "", ""},
      {p, "ModifierLibelleLongMatiere", {MatiereCas("@maths"), TexteCas("ALibelleLong", std::string(66, 'L'))}, "",
       "Le libellé long ne doit pas dépasser 65 caractères."},
      {p, "ModifierLibelleLongMatiere", {MatiereCas("@maths"), TexteCas("ALibelleLong", "Soir")}, "",
       "Échec de la modification du libellé long de la matière @maths." + s,
       {"IServiceMatiere.ModifierNomComplet(@maths, 'Soir')"}, "IServiceMatiere.ModifierNomComplet"},
      {p, "ModifierIdentifiantMatiere", {MatiereCas("@maths"), TexteCas("AIdentifiant", "MAT-01")}, "", ""},
      {p, "ModifierIdentifiantMatiere", {MatiereCas("@maths"), TexteCas("AIdentifiant", "\tMAT")}, "",
       "L'identifiant ne doit ni commencer ni finir par un espace."},
      {p, "ModifierIdentifiantMatiere", {MatiereCas("@maths"), TexteCas("AIdentifiant", std::string(81, 'I'))}, "",
       "L'identifiant ne doit pas dépasser 80 caractères."},
      {p, "ModifierIdentifiantMatiere", {MatiereCas("@physique"), TexteCas("AIdentifiant", "PHY")}, "",
       "Échec de la modification de l'identifiant de la matière @physique." + s,
       {"IServiceMatiere.ModifierIdentifiant(@physique, 'PHY')"}, "IServiceMatiere.ModifierIdentifiant"},
      // Hours written as places; 1 place is 30 minutes, a day 20 places.
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "2h30")}, "", ""},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "3h")}, "", "",
       {"IServiceMatiere.ModifierMaxHeuresJour(@maths, 6)"}},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "-2")}, "", "",
       {"IServiceMatiere.ModifierMaxHeuresJour(@maths, 0)"}},
      {p, "MHJMatiere", {MatiereCas("@maths"), TexteCas("ASeparateur", "h")}, "0h00", ""},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "")}, "", ""},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "2h30")}, "", ""},
      {p, "MHJMatiere", {MatiereCas("@maths"), TexteCas("ASeparateur", "h")}, "2h30", ""},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "1h15")}, "",
       "La durée n'est pas un nombre entier de pas horaires de la grille."},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "25h")}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "1h7x")}, "",
       "La durée est mal formée (par exemple 1h30 ou 1,5)."},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", " 1h")}, "",
       "Le maximum d'heures ne doit ni commencer ni finir par un espace."},
      {p, "ModifierMHJMatiere", {MatiereCas("@maths"), TexteCas("AMHJ", "1h")}, "",
       "Échec de la modification du maximum d'heures par jour de la matière @maths." + s,
       {"IServiceMatiere.ModifierMaxHeuresJour(@maths, 2)"}, "IServiceMatiere.ModifierMaxHeuresJour"},
      {p, "ModifierMHHMatiere", {MatiereCas("@maths"), TexteCas("AMHH", "12,5")}, "", "",
       {"IServiceMatiere.ModifierMaxHeuresHebdo(@maths, 25)"}},
      {p, "MHHMatiere", {MatiereCas("@maths"), TexteCas("ASeparateur", "h")}, "12h30", ""},
      {p, "ModifierMHHMatiere", {MatiereCas("@maths"), TexteCas("AMHH", "10h")}, "", ""},
      {p, "ModifierMHHMatiere", {MatiereCas("@maths"), TexteCas("AMHH", "500h")}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHHMatiere", {MatiereCas("@maths"), TexteCas("AMHH", "1h")}, "",
       "Échec de la modification du maximum d'heures par semaine de la matière @maths." + s,
       {"IServiceMatiere.ModifierMaxHeuresHebdo(@maths, 2)"}, "IServiceMatiere.ModifierMaxHeuresHebdo"},
      // The coefficient: a comma, hundredths, halves to even.
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "1,5")}, "", ""},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "")}, "", "",
       {"IServiceMatiere.ModifierCoeff(@maths, 0)"}},
      {p, "CoefficientMatiere", {MatiereCas("@maths")}, "0", ""},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "0,125")}, "", "",
       {"IServiceMatiere.ModifierCoeff(@maths, 12)"}},
      {p, "CoefficientMatiere", {MatiereCas("@maths")}, "0,12", ""},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "0,375")}, "", "",
       {"IServiceMatiere.ModifierCoeff(@maths, 38)"}},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "100")}, "", "",
       {"IServiceMatiere.ModifierCoeff(@maths, 10000)"}},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "1,5")}, "", ""},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "100,5")}, "",
       "Le coefficient doit être compris entre 0 et 100."},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "-1")}, "",
       "Le coefficient doit être compris entre 0 et 100."},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "abc")}, "",
       "Champ mal formé : XX,XX"},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "1.5")}, "",
       "Champ mal formé : XX,XX"},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "1,5 ")}, "",
       "Le coefficient ne doit ni commencer ni finir par un espace."},
      {p, "ModifierCoefficientMatiere", {MatiereCas("@maths"), TexteCas("ACoefficient", "2")}, "",
       "Échec de la modification du coefficient de la matière @maths." + s,
       {"IServiceMatiere.ModifierCoeff(@maths, 200)"}, "IServiceMatiere.ModifierCoeff"},
      // The owner: the service's own account must be authorised first.
      {p, "ModifierProprietaireMatiere", {MatiereCas("@maths"), TexteCas("AProprietaire", "dupont")}, "",
       "Seul un administrateur peut modifier le propriétaire de la matière." + s},
      {p, "ModifierProprietaireMatiere", {MatiereCas("@matiere_vide"), TexteCas("AProprietaire", "dupont")}, "",
       invalide},
      // Creations and lookups.
      {p, "CreerMatiere", {TexteCas("ALibelle", "Nouvelle"), TexteCas("ACode", "NV")}, "=@nouvelle", "",
       {"IServiceMatiere.Creer('NV', 'Nouvelle')"}},
      {p, "AccederMatiereParLibelleEtCode", {TexteCas("ALibelle", "Nouvelle"), TexteCas("ACode", "NV")}, "@nouvelle",
       ""},
      {p, "AccederMatiereParLibelleEtCode", {TexteCas("ALibelle", "ESSAI MATHÉMATIQUES"), TexteCas("ACode", "emaths")},
       "@maths", ""},
      {p, "AccederMatiereParLibelleEtCode", {TexteCas("ALibelle", "Inconnue"), TexteCas("ACode", "X")}, "",
       "Aucune matière ne porte le nom « Inconnue » et le code « X »."},
      {p, "AccederMatiereParLibelleEtCode", {TexteCas("ALibelle", ""), TexteCas("ACode", "")}, "",
       "Le libellé ne doit pas être vide."},
      {p, "CreerMatiere", {TexteCas("ALibelle", trop31), TexteCas("ACode", std::string(17, 'C'))}, "",
       "Le libellé ne doit pas dépasser 30 caractères."},
      {p, "CreerMatiere", {TexteCas("ALibelle", "Autre"), TexteCas("ACode", "AU")}, "",
       "Impossible de créer la matière « Autre » (code « AU »)." + s, {"IServiceMatiere.Creer('AU', 'Autre')"},
       "IServiceMatiere.Creer"},
      {p, "CreerMatiereAvecIdentifiant",
       {TexteCas("ALibelle", "Troisième"), TexteCas("ACode", "TR"), TexteCas("AIdentifiant", "ID-3")}, "=@troisieme",
       "", {"IServiceMatiere.Creer('TR', 'Troisième')", "IServiceMatiere.ModifierIdentifiant(@troisieme, 'ID-3')"}},
      {p, "CreerMatiereAvecIdentifiant",
       {TexteCas("ALibelle", "Quatre"), TexteCas("ACode", "Q4"), TexteCas("AIdentifiant", "MAT-01")}, "",
       "La matière « Quatre » (code « Q4 ») est créée, mais l'identifiant « MAT-01 » n'a pas pu lui être donné." + s,
       {"IServiceMatiere.Creer('Q4', 'Quatre')", "IServiceMatiere.ModifierIdentifiant(@?, 'MAT-01')"},
       "=IServiceMatiere.ModifierIdentifiant"},
      {p, "AccederMatiereParLibelleEtCode", {TexteCas("ALibelle", "Quatre"), TexteCas("ACode", "Q4")}, "=@quatre", ""},
      {p, "CreerMatiereAvecIdentifiant",
       {TexteCas("ALibelle", ""), TexteCas("ACode", ""), TexteCas("AIdentifiant", "ID ")}, "",
       "L'identifiant ne doit ni commencer ni finir par un espace."},
      {p, "AccederMatiereParIdentifiant", {TexteCas("AIdentifiant", "MAT-01")}, "@maths", ""},
      {p, "AccederMatiereParIdentifiant", {TexteCas("AIdentifiant", "")}, PremiereSansIdentifiant(), ""},
      {p, "AccederMatiereParIdentifiant", {TexteCas("AIdentifiant", "Inconnu")}, "",
       "Aucune matière n'a l'identifiant « Inconnu »."},
      // Deletions, variant A.
      {p, "SupprimerMatiere", {MatiereCas("@nouvelle")}, "", "", {"IServiceMatiere.SupprimerTableau([@nouvelle], 1)",
                                                            "IServiceFamille.EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille, 0)"}},
      {p, "CleMatiereEstValide", {MatiereCas("@nouvelle")}, "false", ""},
      {p, "SupprimerTableauDeMatieres", {TableauCas("")}, "", ""},
      {p, "SupprimerTableauDeMatieres", {TableauCas("@troisieme|0")}, "",
       "Impossible de supprimer les matières de clés @troisieme et 0.",
       {"IServiceMatiere.SupprimerTableau([@troisieme 0], 1)"},
       "IServiceMatiere.SupprimerTableau"},
      // Incompatibilities: both pairs, listed on both sides, removed once.
      {p, "IncompatibiliteMatiere", {MatiereCas("@maths")}, "", ""},
      {p, "AjouterIncompatibiliteMatiere",
       {{"AMatiere1", "unsignedInt", "@maths"}, {"AMatiere2", "unsignedInt", "@physique"}}, "", "",
       {"IServiceIncompatibiliteMatieres.Creer(@maths, @physique)"}},
      {p, "IncompatibiliteMatiere", {MatiereCas("@maths")}, "@physique", ""},
      {p, "IncompatibiliteMatiere", {MatiereCas("@physique")}, "@maths", ""},
      {p, "AjouterIncompatibiliteMatiere",
       {{"AMatiere1", "unsignedInt", "@maths"}, {"AMatiere2", "unsignedInt", "@matiere_vide"}}, "", invalide},
      // Added again: the port does not look first, the service refuses the pair.
      {p, "AjouterIncompatibiliteMatiere",
       {{"AMatiere1", "unsignedInt", "@physique"}, {"AMatiere2", "unsignedInt", "@maths"}}, "",
       "Échec de l'ajout de l'incompatibilité entre les matières @physique et @maths." + s,
       {"IServiceIncompatibiliteMatieres.Creer(@physique, @maths)"}, "=IServiceIncompatibiliteMatieres.Creer"},
      {p, "EnleverIncompatibiliteMatiere",
       {{"AMatiere1", "unsignedInt", "@physique"}, {"AMatiere2", "unsignedInt", "@maths"}}, "", "",
       {"IServiceIncompatibiliteMatieres.RendreCompatible(@physique, @maths)"}},
      {p, "IncompatibiliteMatiere", {MatiereCas("@maths")}, "", ""},
      {p, "EnleverIncompatibiliteMatiere",
       {{"AMatiere1", "unsignedInt", "@maths"}, {"AMatiere2", "unsignedInt", "@physique"}}, "",
       "Échec du retrait de l'incompatibilité entre les matières @maths et @physique." + s},
      // Extraction, written locally.
      {p, "MatiereEstExtraite", {MatiereCas("@maths")}, "true", ""},
      {p, "ExtraireMatiere", {MatiereCas("@maths"), {"AEstExtraite", "boolean", "false"}}, "", ""},
      {p, "MatiereEstExtraite", {MatiereCas("@maths")}, "false", ""},
      {p, "RestreindreTableauDeMatieresAuxMatieresExtraites", {TableauCas("@maths|@physique|@physique")},
       "@physique|@physique", ""},
      {p, "ExtraireTableauDeMatieres", {TableauCas("@maths|@matiere_vide"), {"ASontExtraites", "boolean", "true"}},
       "", invalide},
      {p, "MatiereEstExtraite", {MatiereCas("@maths")}, "true", ""},
      // Sorts by index.
      {p, "TrierTableauDeMatieresParCle", {TableauCas("@physique|@maths|@physique")}, "@maths|@physique|@physique", ""},
      {p, "TrierTableauDeMatieresParLibelleEtCode", {TableauCas("@matiere3|@physique|@maths")},
       "@maths|@physique|@matiere3", ""},
      {p, "TrierTableauDeMatieresParCodeEtLibelle", {TableauCas("@maths|@physique")}, "@physique|@maths", ""},
      {p, "TrierTableauDeMatieresParLibelleLong", {TableauCas("@maths|@physique")}, "@physique|@maths", ""},
      {p, "TrierTableauDeMatieresParIdentifiant", {TableauCas("@maths|@physique")}, "@physique|@maths", ""},
      {p, "TrierTableauDeMatieresParIdentifiant", {TableauCas("@maths|@matiere_vide")}, "", invalide},
  };
}

}  // namespace tq
