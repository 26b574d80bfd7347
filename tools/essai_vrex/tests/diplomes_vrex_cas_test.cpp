// The Diplomes and Promotions ports' cases: one table, run on each port
// under its own operation names (the same row of its catalogue), on the
// fixture's classes l1 (Licence 1 L1, identifier PRO-01, labelled, 30
// entered and 28 counted, 8 and 40 places, automatic links, extracted, maths
// personalised as physique, in the course simple on weeks 3 and 5, alone in
// groupe_essai) and l2 (Licence 2 abc, nothing else), on a grid of 2 places
// an hour. Both ports answer the Diplomes texts; only the code's comparison
// differs.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/core/ressources.h"
#include "model/base/sup_net_base.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_utilisateur.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "soap/catalogue/ports_vrex.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// Ending shared by the expected messages for a change the service did not carry out. It opens with
// a line break, so it stands as a second line under the sentence that names the failed change.
// Rows about a malformed argument, an invalid key or a refused deletion expect no such ending, so
// it must not be folded into the other message texts.
const std::string kServeurDiplomesCas = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// The name "ADiplome" is not cosmetic: CasDiplomes looks for exactly this text when it turns the
// rows into Promotions rows. Several rows pass the c_str() of a temporary string, so the argument
// must hold its own copy of the text once the table is built.
TArgumentCasVrex DiplomeCas(const char* v) { return {"ADiplome", "unsignedInt", v}; }
// An array is written as one text with "|" between its items, as in "@l1|@l2". Results follow the
// same form, so "|" alone stands for two empty items (the owners of l1 and l2) and "PRO-01|" for
// an identifier followed by an empty one.
TArgumentCasVrex TableauDiplomesCas(const char* v) { return {"ATableau", "unsignedInt[]", v}; }
// Takes its text by value and moves it on, because many rows build it on the spot. The limit rows
// pass one character too many: 31 for a name of 30, 17 for a code of 16, 81 for an identifier of
// 80 and 74 for a long label of 73.
TArgumentCasVrex TexteDiplomeCas(const char* nom, std::string v) { return {nom, "string", std::move(v)}; }
// Serves every unsignedInt argument other than the class, the headcount included. The value stays
// text, so a row can send "0" as a key that designates nothing, or "1000" to go just past the
// headcount limit of 999.
TArgumentCasVrex CleDiplomeCas(const char* nom, const char* v) { return {nom, "unsignedInt", v}; }
// Weeks are joined with "|" like the other arrays, and an empty text is an empty domain. The row
// with "3|53" fails on 53 alone, since weeks run from 1 to 52, and the domain read afterwards must
// owe nothing to its valid 3.
TArgumentCasVrex SemainesDiplomeCas(std::string v) { return {"ADomaine", "unsignedShort[]", std::move(v)}; }
// The value must already be in year-month-day form; the rows get it from DateDiplomeXsdCas.
TArgumentCasVrex DateDiplomeCas(const char* nom, std::string v) { return {nom, "date", std::move(v)}; }
// Two of the names passed here, "AEstExtrait" and "ASontExtraits", are changed for the Promotions
// port, while "AAutomatique" is the same on both. In the extraction rows, an invalid key in the
// array gives an error, yet the valid l2 before it is still extracted; the row that sets l2 back
// to false is therefore needed.
TArgumentCasVrex BooleenDiplomeCas(const char* nom, const char* v) { return {nom, "boolean", v}; }

// Singular form, also expected from operations on an array when just one of its keys is invalid:
// "@l2|@dupont" gives "Clé de diplôme invalide : @dupont.". With two invalid keys the text turns
// plural and joins them with "et", which the one row concerned writes out in full.
std::string InvalideDiplomeCas(const std::string& cle) { return "Clé de diplôme invalide : " + cle + "."; }

// The named classes in number order.
std::string TousLesDiplomesCas(size_t& nombre) {
  // The expected list is read from the resource table itself, so it follows whatever classes the
  // base holds when the cases are built. It is a snapshot: a class created or deleted between this
  // call and the run of the NombreDiplomes and TousLesDiplomes rows would make both of them fail.
  void* t = TableRessourcesCourante()->GetXi();
  // Number of the unnamed class, looked up once before the loop. It has the right kind and would
  // pass the other tests, so it can only be left out by comparing numbers.
  const uint32_t sansNom = ChercherRessourceSansCurseur(GenreClasse);
  std::string r;
  // Reset here so that the count does not depend on what the caller had in the variable.
  nombre = 0;
  TypeRessourceMemoire e;
  // Positions start at 1 and the last one equals the number of articles, hence the inclusive
  // bound.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // The position only drives the loop. The article number found there is what the record is read
    // by and what goes into the result as the class key.
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // The order of the tests matters: e is reused from one turn to the next, so its kind means
    // something only after a successful read. Were the kind tested first, an article that cannot
    // be read would be judged on the record before it.
    if (!XiLireDans(t, a, &e) || e.Genre != GenreClasse || a == sansNom) continue;
    // The separator goes before each key but the first, so that none is left at the end: keys 12,
    // 15 and 20 give "12|15|20". This is the form in which the table writes an array result.
    r += (r.empty() ? "" : "|") + std::to_string(a);
    // Counted in the same pass as the text, so the number and the list cannot disagree on which
    // classes were kept.
    ++nombre;
  }
  // With no named class the text is empty and the count is 0, which is also how the table writes
  // an empty array.
  return r;
}

// Writes a date the way the date arguments need it: four digits for the year, two for the month
// and two for the day, padded with zeros, so that month 9 and day 1 end the text with "-09-01".
std::string DateDiplomeXsdCas(TDateTime d) {
  int a = 0, m = 0, j = 0;
  // Fills the year, month and day through its reference arguments, in that order; the format below
  // relies on it.
  DecoderDate(d, a, m, j);
  char texte[16];
  // A four-digit year gives 10 characters and the final zero, which fit in the 16 bytes; snprintf
  // is given the size and would cut a longer text instead of writing past the end.
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", a, m, j);
  return texte;
}

// The cases on the Diplomes names; sfx keeps apart what each port creates.
std::vector<TCasVrex> CasDiplomes(bool promotions) {
  // Each row is first built for "Diplomes", whichever port is asked for, and renamed at the end.
  // The suffix has to be chosen now, because it goes into the names, codes, identifiers and
  // expected service calls of the classes that the rows create.
  const std::string p = "Diplomes", s = kServeurDiplomesCas, sfx = promotions ? "P" : "D";
  // Name of a created class as the service receives it: "Neuf" becomes "Neuf D" on one port and
  // "Neuf P" on the other. The expected messages and calls use the same function, so they stay in
  // step with the argument.
  const auto nom = [&](const char* n) { return std::string(n) + " " + sfx; };
  // Symbolic key of a created class, such as "neuf_D". A row expecting "=@neuf_D" introduces it
  // and later rows use "@neuf_D", so the creation must stay above them. The refused deletion is
  // sent ident2, ident, ident2 and expects each key named once, ident first: the message follows
  // neither the order nor the repeats of the argument.
  const auto cle = [&](const char* n) { return std::string(n) + "_" + sfx; };
  // Origin of the dates in the CoursDiplomeEntre2Dates rows. Week n starts 7 x (n - 1) days after
  // it: days 14 to 20 are week 3, where l1 has the course simple, and days 21 to 27 are week 4,
  // where it has none.
  const TDateTime premiere = GetBaseCourante()->ParametresTemps()->PremiereDate();
  // A duration just over one day, for the daily maximum that must be refused. At 2 places an hour,
  // a day of 24 places gives "12h30", which is 25 places. The day must have an even number of
  // places: with 25, the division would again give 12 and the text would be exactly one day long.
  const std::string jour = std::to_string(NombrePlacesParJour() / 2) + "h30";
  // Creation takes no headcount argument, but the expected call to IServiceClasse.Creer shows one
  // as its last value. Reading the user's setting here keeps those rows right whatever the setting
  // is.
  const std::string effectif = std::to_string(GetParametresUtilisateur().GetEffectifClasseParDefaut());
  // Calendar name expected for l1 and l2 alike. It is looked up through the translation and not
  // typed in, so the calendar rows follow the text the program itself would give.
  const std::string defaut = TraduireDefaut("SupConstDéfaut2");
  // Filled by the next call, which must come before the table: the NombreDiplomes row turns it
  // into text while the table is being built.
  size_t nombre = 0;
  const std::string tous = TousLesDiplomesCas(nombre);
  // A row gives port, operation, arguments, expected result and expected message, then optionally
  // the service calls to observe and the operation made to fail. A bare service name such as
  // "IServiceClasse" stands for no call to that service; a leading "=" on the failing operation
  // marks a refusal that comes from the service's own checks. The rows form a sequence: writes
  // change l1 and l2, later rows read the change, then others restore it. The headcount goes from
  // 30 to 999 and back to 30, so moving or removing one row can break those below.
  std::vector<TCasVrex> cas = {
      // Keys: the unnamed class, 0 and a teacher are none.
      {p, "CleDiplomeEstValide", {DiplomeCas("@l1")}, "true", ""},
      {p, "CleDiplomeEstValide", {DiplomeCas("@classe_vide")}, "false", ""},
      {p, "CleDiplomeEstValide", {DiplomeCas("0")}, "false", ""},
      {p, "CleDiplomeEstValide", {DiplomeCas("@dupont")}, "false", ""},
      {p, "ClesDiplomesValidesTableauDeDiplomes", {TableauDiplomesCas("@l2|@dupont|@l1|@l2|@classe_vide")},
       "@l2|@l1|@l2", ""},
      {p, "ClesDiplomesInvalidesTableauDeDiplomes", {TableauDiplomesCas("@l2|@dupont|@l1|@classe_vide")},
       "@dupont|@classe_vide", ""},
      {p, "NombreDiplomes", {}, std::to_string(nombre), ""},
      {p, "TousLesDiplomes", {}, tous, ""},
      // By code: byte for byte.
      {p, "TousLesDiplomesDeCode", {TexteDiplomeCas("ACode", "abc")}, "@l2", ""},
      {p, "TousLesDiplomesDeCode", {TexteDiplomeCas("ACode", "ABC")}, "", ""},
      // Reads.
      {p, "NomDiplome", {DiplomeCas("@l1")}, "Licence 1", ""},
      {p, "NomDiplome", {DiplomeCas("@classe_vide")}, "", InvalideDiplomeCas("@classe_vide")},
      {p, "NomsTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "Licence 1|Licence 2", ""},
      {p, "NomsTableauDeDiplomes", {TableauDiplomesCas("@dupont|@l1|@classe_vide")}, "",
       "Clés de diplômes invalides : @dupont et @classe_vide."},
      {p, "CodeDiplome", {DiplomeCas("@l2")}, "abc", ""},
      {p, "CodesTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "L1|abc", ""},
      {p, "IdentifiantDiplome", {DiplomeCas("@l1")}, "PRO-01", ""},
      {p, "IdentifiantsTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "PRO-01|", ""},
      {p, "LibelleLongDiplome", {DiplomeCas("@l1")}, "Licence première année", ""},
      {p, "LibellesLongsTableauDeDiplomes", {TableauDiplomesCas("@l2|@l1")}, "|Licence première année", ""},
      {p, "EffectifSaisiDiplome", {DiplomeCas("@l1")}, "30", ""},
      {p, "EffectifsSaisisTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "30|0", ""},
      {p, "CursusDiplome", {DiplomeCas("@classe")}, "@licence", ""},
      {p, "CursusTableauDeDiplomes", {TableauDiplomesCas("@l1|@classe")}, "0|@licence", ""},
      {p, "NombreEtudiantsDiplome", {DiplomeCas("@l1")}, "28", ""},
      {p, "NombresEtudiantsTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "28|0", ""},
      {p, "MHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("ASeparateur", "h")}, "4h00", ""},
      {p, "MHJTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2"), TexteDiplomeCas("ASeparateur", ":")}, "4:00|0:00",
       ""},
      {p, "MHHDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("ASeparateur", "")}, "20h00", ""},
      {p, "MHHTableauDeDiplomes", {TableauDiplomesCas("@l2"), TexteDiplomeCas("ASeparateur", "h")}, "0h00", ""},
      {p, "ProprietaireDiplome", {DiplomeCas("@l1")}, "", ""},
      {p, "ProprietairesTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "|", ""},
      {p, "CalendrierDiplome", {DiplomeCas("@l1")}, defaut, ""},
      {p, "CalendriersTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, defaut + "|" + defaut, ""},
      {p, "GestionAutomatiqueDesLiensDiplome", {DiplomeCas("@l1")}, "true", ""},
      {p, "GestionManuelleDesLiensDiplome", {DiplomeCas("@l1")}, "false", ""},
      {p, "GestionAutomatiqueDesLiensTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "true|true", ""},
      {p, "GestionManuelleDesLiensTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2")}, "false|false", ""},
      // The occupation of l1's unplaced course (3 hours on 2 weeks).
      {p, "OccupationAnnuelleDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("ASeparateur", "")}, "6.00", ""},
      {p, "OccupationsAnnuellesTableauDeDiplomes", {TableauDiplomesCas("@l2|@l1"), TexteDiplomeCas("ASeparateur", "h")},
       "0h00|6h00", ""},
      {p, "TauxOccupationAnnuelleDiplome", {DiplomeCas("@l2")}, "  0 %", ""},
      {p, "TauxOccupationAnnuelleTableauDeDiplomes", {TableauDiplomesCas("@l2")}, "  0 %", ""},
      {p, "VolumeHoraireAnnuelDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ASeparateur", "")}, "0.00/2390.00", ""},
      {p, "VolumesHorairesAnnuelsTableauDeDiplomes", {TableauDiplomesCas("@l2"), TexteDiplomeCas("ASeparateur", "h")},
       "0h00/2390h00", ""},
      // Personalised subjects: a subject without one, or no subject at all,
      // stands for itself.
      {p, "PersonnalisationMatiereDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AMatiere", "@maths")}, "@physique", ""},
      {p, "PersonnalisationMatiereDiplome", {DiplomeCas("@l2"), CleDiplomeCas("AMatiere", "@maths")}, "@maths", ""},
      {p, "PersonnalisationMatiereDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AMatiere", "@matiere_supprimee")},
       "@matiere_supprimee", ""},
      {p, "PersonnalisationMatiereTableauDeDiplomes", {TableauDiplomesCas("@l1|@l2"), CleDiplomeCas("AMatiere", "@maths")},
       "@physique|@maths", ""},
      {p, "PersonnalisationTableauDeMatieresDiplome",
       {DiplomeCas("@l1"), {"ATableau", "unsignedInt[]", "@maths|@physique"}}, "@physique|@physique", ""},
      // The class is not checked; the subjects are.
      {p, "PersonnalisationTableauDeMatieresDiplome", {DiplomeCas("0"), {"ATableau", "unsignedInt[]", "@maths"}},
       "@maths", ""},
      {p, "PersonnalisationTableauDeMatieresDiplome",
       {DiplomeCas("@l1"), {"ATableau", "unsignedInt[]", "@maths|@matiere_vide"}}, "",
       "Clé de matière invalide : @matiere_vide."},
      {p, "TableauDeMatierePersonnaliseeDiplome", {DiplomeCas("@l1")}, "@maths", ""},
      {p, "TableauDeMatierePersonnaliseeDiplome", {DiplomeCas("@l2")}, "", ""},
      {p, "ModifierPersonnalisationMatiereDiplome",
       {DiplomeCas("@l2"), CleDiplomeCas("AMatiere", "@maths"), CleDiplomeCas("AMatierePerso", "@physique")}, "", ""},
      {p, "PersonnalisationMatiereDiplome", {DiplomeCas("@l2"), CleDiplomeCas("AMatiere", "@maths")}, "@physique", ""},
      // The subject itself takes the personalisation away.
      {p, "ModifierPersonnalisationMatiereDiplome",
       {DiplomeCas("@l2"), CleDiplomeCas("AMatiere", "@maths"), CleDiplomeCas("AMatierePerso", "@maths")}, "", ""},
      {p, "PersonnalisationMatiereDiplome", {DiplomeCas("@l2"), CleDiplomeCas("AMatiere", "@maths")}, "@maths", ""},
      {p, "TableauDeMatierePersonnaliseeDiplome", {DiplomeCas("@l2")}, "", ""},
      {p, "ModifierPersonnalisationMatiereDiplome",
       {DiplomeCas("@dupont"), CleDiplomeCas("AMatiere", "@maths"), CleDiplomeCas("AMatierePerso", "@matiere_vide")},
       "", "Clé de matière invalide : @matiere_vide."},
      // Lookups.
      {p, "AccederDiplomeParNomEtCode", {TexteDiplomeCas("ANom", "Licence 1"), TexteDiplomeCas("ACode", "L1")}, "@l1",
       ""},
      {p, "AccederDiplomeParNomEtCode", {TexteDiplomeCas("ANom", "Licence 1"), TexteDiplomeCas("ACode", "XX")}, "",
       "Aucun diplôme ne porte le nom « Licence 1 » et le code « XX »."},
      {p, "AccederDiplomeParNomEtCode", {TexteDiplomeCas("ANom", " Licence 1"), TexteDiplomeCas("ACode", "L1")}, "",
       "Le nom ne doit ni commencer ni finir par un espace."},
      {p, "AccederDiplomeParIdentifiant", {TexteDiplomeCas("AIdentifiant", "PRO-01")}, "@l1", ""},
      {p, "AccederDiplomeParIdentifiant", {TexteDiplomeCas("AIdentifiant", "PRO-99")}, "",
       "Aucun diplôme n'a l'identifiant « PRO-99 »."},
      // Creation: the name, then the code; the user's default headcount.
      {p, "CreerDiplome", {TexteDiplomeCas("ANom", ""), TexteDiplomeCas("ACode", " ")}, "",
       "Le nom ne doit pas être vide.",
       {"IServiceClasse"}},
      {p, "CreerDiplome", {TexteDiplomeCas("ANom", std::string(31, 'n')), TexteDiplomeCas("ACode", "")}, "",
       "Le nom ne doit pas dépasser 30 caractères.",
       {"IServiceClasse"}},
      {p, "CreerDiplome", {TexteDiplomeCas("ANom", nom("Neuf")), TexteDiplomeCas("ACode", std::string(17, 'c'))}, "",
       "Le code ne doit pas dépasser 16 caractères.",
       {"IServiceClasse"}},
      {p, "CreerDiplome", {TexteDiplomeCas("ANom", nom("Neuf")), TexteDiplomeCas("ACode", "N" + sfx)},
       "=@" + cle("neuf"), "", {"IServiceClasse.Creer('N" + sfx + "', '" + nom("Neuf") + "', " + effectif + ")"}},
      {p, "CreerDiplome", {TexteDiplomeCas("ANom", nom("Refus")), TexteDiplomeCas("ACode", "R" + sfx)}, "",
       "Impossible de créer le diplôme « " + nom("Refus") + " » (code « R" + sfx + " »)." + s,
       {"IServiceClasse.Creer('R" + sfx + "', '" + nom("Refus") + "', " + effectif + ")"}, "IServiceClasse.Creer"},
      {p, "CreerDiplomeAvecIdentifiant",
       {TexteDiplomeCas("ANom", nom("Ident")), TexteDiplomeCas("ACode", "I" + sfx),
        TexteDiplomeCas("AIdentifiant", std::string(81, 'i'))},
       "", "L'identifiant ne doit pas dépasser 80 caractères.",
       {"IServiceClasse"}},
      {p, "CreerDiplomeAvecIdentifiant",
       {TexteDiplomeCas("ANom", nom("Ident")), TexteDiplomeCas("ACode", "I" + sfx),
        TexteDiplomeCas("AIdentifiant", "PRO-3" + sfx)},
       "=@" + cle("ident"), "", {"IServiceClasse.Creer('I" + sfx + "', '" + nom("Ident") + "', " + effectif + ")"}},
      {p, "AccederDiplomeParIdentifiant", {TexteDiplomeCas("AIdentifiant", "PRO-3" + sfx)}, "@" + cle("ident"), ""},
      // The identifier refused, the class ident's already: the class stays,
      // without it.
      {p, "CreerDiplomeAvecIdentifiant",
       {TexteDiplomeCas("ANom", nom("Ident2")), TexteDiplomeCas("ACode", "J" + sfx),
        TexteDiplomeCas("AIdentifiant", "PRO-3" + sfx)},
       "",
       "Le diplôme « " + nom("Ident2") + " » (code « J" + sfx + " ») est créé, mais l'identifiant « PRO-3" + sfx +
           " » n'a pas pu lui être donné." + s,
       {"IServiceClasse.Creer('J" + sfx + "', '" + nom("Ident2") + "', " + effectif + ")"},
       "=IServiceRessource.ModifierIdentifiant"},
      {p, "AccederDiplomeParNomEtCode", {TexteDiplomeCas("ANom", nom("Ident2")), TexteDiplomeCas("ACode", "J" + sfx)},
       "=@" + cle("ident2"), ""},
      {p, "IdentifiantDiplome", {DiplomeCas(("@" + cle("ident2")).c_str())}, "", ""},
      // The cursus, on a class of this port's own: none takes a class out of it.
      {p, "ModifierCursusDiplome", {DiplomeCas(("@" + cle("neuf")).c_str()), CleDiplomeCas("ACursus", "0")}, "",
       "Clé de cursus invalide : 0."},
      {p, "ModifierCursusDiplome", {DiplomeCas(("@" + cle("neuf")).c_str()), CleDiplomeCas("ACursus", "@cursus_diplomes")},
       "", ""},
      {p, "CursusDiplome", {DiplomeCas(("@" + cle("neuf")).c_str())}, "@cursus_diplomes", ""},
      {p, "ModifierCursusDiplome", {DiplomeCas("@classe"), CleDiplomeCas("ACursus", "@licence")}, "", ""},
      {p, "ModifierCursusDiplome", {DiplomeCas("@l2"), CleDiplomeCas("ACursus", "@master")}, "",
       "Échec de la modification du cursus du diplôme @l2." + s, {}, "IServiceRessource.ModifierCursus"},
      // Deletion: nothing while a key is invalid; a refusal names the classes left.
      {p, "SupprimerTableauDeDiplomes", {TableauDiplomesCas(("@" + cle("ident") + "|@dupont").c_str())}, "",
       InvalideDiplomeCas("@dupont"),
       {"IServiceProfesseur"}},
      {p, "SupprimerDiplome", {DiplomeCas(("@" + cle("ident")).c_str())}, "",
       "Impossible de supprimer le diplôme de clé @" + cle("ident") + ".", {}, "IServiceRessource.SupprimerTableau"},
      {p, "SupprimerTableauDeDiplomes",
       {TableauDiplomesCas(("@" + cle("ident2") + "|@" + cle("ident") + "|@" + cle("ident2")).c_str())}, "",
       "Impossible de supprimer les diplômes de clés @" + cle("ident") + " et @" + cle("ident2") + ".", {},
       "IServiceRessource.SupprimerTableau"},
      {p, "CleDiplomeEstValide", {DiplomeCas(("@" + cle("ident")).c_str())}, "true", ""},
      // The deletion cascade takes them out of the teachers' preferences.
      {p, "SupprimerTableauDeDiplomes",
       {TableauDiplomesCas(("@" + cle("ident2") + "|@" + cle("ident") + "|@" + cle("ident2")).c_str())}, "", "",
       {"IServiceProfesseur.SupprimerDiplomePreferentiel(@" + cle("ident") + ")",
        "IServiceProfesseur.SupprimerDiplomePreferentiel(@" + cle("ident2") + ")"}},
      {p, "CleDiplomeEstValide", {DiplomeCas(("@" + cle("ident")).c_str())}, "false", ""},
      // Writes on the resource service.
      {p, "ModifierNomDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ANom", "Licence 2")}, "", ""},
      {p, "ModifierNomDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ANom", " Licence 2")}, "",
       "Le nom ne doit ni commencer ni finir par un espace."},
      {p, "ModifierNomDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ANom", std::string(31, 'n'))}, "",
       "Le nom ne doit pas dépasser 30 caractères."},
      {p, "ModifierNomDiplome", {DiplomeCas("@dupont"), TexteDiplomeCas("ANom", "X")}, "",
       InvalideDiplomeCas("@dupont")},
      {p, "ModifierNomDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ANom", "Licence deux")}, "", ""},
      {p, "NomDiplome", {DiplomeCas("@l2")}, "Licence deux", ""},
      {p, "ModifierNomDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ANom", "Licence 2")}, "", ""},
      {p, "ModifierNomDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ANom", "Licence")}, "",
       "Échec de la modification du nom du diplôme @l2." + s, {}, "IServiceRessource.ModifierNom"},
      // The code in another case: the one difference of the two ports.
      {p, "ModifierCodeDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ACode", "ABC")}, "", ""},
      {p, "CodeDiplome", {DiplomeCas("@l2")}, promotions ? "ABC" : "abc", ""},
      // A code longer than a stored one is matched by its first 16 bytes.
      {p, "ModifierCodeDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ACode", "abcdefghijklmnop")}, "", ""},
      {p, "TousLesDiplomesDeCode", {TexteDiplomeCas("ACode", "abcdefghijklmnopXYZ")}, "@l2", ""},
      {p, "ModifierCodeDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ACode", "abc")}, "", ""},
      {p, "CodeDiplome", {DiplomeCas("@l2")}, "abc", ""},
      {p, "ModifierCodeDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ACode", "abc ")}, "",
       "Le code ne doit ni commencer ni finir par un espace."},
      {p, "ModifierCodeDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ACode", "XYZ")}, "",
       "Échec de la modification du code du diplôme @l2." + s, {}, "IServiceRessource.ModifierCode"},
      {p, "ModifierIdentifiantDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("AIdentifiant", "PRO-02")}, "", ""},
      {p, "IdentifiantDiplome", {DiplomeCas("@l2")}, "PRO-02", ""},
      {p, "ModifierIdentifiantDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("AIdentifiant", "")}, "", ""},
      {p, "ModifierIdentifiantDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("AIdentifiant", std::string(81, 'i'))}, "",
       "L'identifiant ne doit pas dépasser 80 caractères."},
      // l1's: the service refuses an identifier another class holds.
      {p, "ModifierIdentifiantDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("AIdentifiant", "PRO-01")}, "",
       "Échec de la modification de l'identifiant du diplôme @l2." + s, {}, "=IServiceRessource.ModifierIdentifiant"},
      // The long label: blanks at its ends pass.
      {p, "ModifierLibelleLongDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("ALibelleLong", "Licence première année")},
       "", ""},
      {p, "ModifierLibelleLongDiplome",
       {DiplomeCas(("@" + cle("neuf")).c_str()), TexteDiplomeCas("ALibelleLong", " Nouvelle année ")}, "", ""},
      {p, "LibelleLongDiplome", {DiplomeCas(("@" + cle("neuf")).c_str())}, " Nouvelle année ", ""},
      {p, "ModifierLibelleLongDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ALibelleLong", std::string(74, 'l'))},
       "", "Le libellé long ne doit pas dépasser 73 caractères."},
      {p, "ModifierLibelleLongDiplome", {DiplomeCas("@l2"), TexteDiplomeCas("ALibelleLong", "Autre")}, "",
       "Échec de la modification du libellé long du diplôme @l2." + s, {}, "IServiceRessource.AjouterLibelleClasse"},
      // The headcount: 999 at most.
      {p, "ModifierEffectifSaisiDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AEffectif", "30")}, "", ""},
      {p, "ModifierEffectifSaisiDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AEffectif", "999")}, "", ""},
      {p, "EffectifSaisiDiplome", {DiplomeCas("@l1")}, "999", ""},
      {p, "ModifierEffectifSaisiDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AEffectif", "1000")}, "",
       "L'effectif ne doit pas dépasser 999."},
      {p, "ModifierEffectifSaisiDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AEffectif", "30")}, "", ""},
      {p, "ModifierEffectifSaisiDiplome", {DiplomeCas("@l1"), CleDiplomeCas("AEffectif", "31")}, "",
       "Échec de la modification de l'effectif saisi du diplôme @l1." + s, {},
       "IServiceRessource.ModifierEffectifSaisi"},
      // Hours as places: an empty or negative text is 0 places.
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "4h")}, "", ""},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "")}, "", ""},
      {p, "MHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("ASeparateur", "h")}, "0h00", ""},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "-2")}, "", ""},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "4h")}, "", ""},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "-2")}, "", ""},
      {p, "MHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("ASeparateur", "h")}, "0h00", ""},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "4h")}, "", ""},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", jour)}, "",
       "La durée dépasse le maximum permis."},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", " 4h")}, "",
       "Le maximum d'heures ne doit ni commencer ni finir par un espace."},
      {p, "ModifierMHJDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHJ", "5h")}, "",
       "Échec de la modification du maximum d'heures par jour du diplôme @l1." + s, {},
       "IServiceRessource.ModifierMaxHeuresJour"},
      {p, "ModifierMHHDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHH", "20h")}, "", ""},
      {p, "ModifierMHHDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHH", "4h3x")}, "",
       "La durée est mal formée (par exemple 1h30 ou 1,5)."},
      {p, "ModifierMHHDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AMHH", "21h")}, "",
       "Échec de la modification du maximum d'heures par semaine du diplôme @l1." + s, {},
       "IServiceRessource.ModifierMaxHeuresHebdo"},
      // The owner: the service's account is refused before the name is read.
      {p, "ModifierProprietaireDiplome", {DiplomeCas("@l1"), TexteDiplomeCas("AProprietaire", "PERSONNE")}, "",
       "Seul un administrateur peut modifier le propriétaire du diplôme." + s},
      {p, "ModifierProprietaireDiplome", {DiplomeCas("@classe_vide"), TexteDiplomeCas("AProprietaire", "PERSONNE")},
       "", InvalideDiplomeCas("@classe_vide")},
      // The links: unchanged sends nothing; the class service otherwise.
      {p, "RendreGestionDesLiensAutomatiqueDiplome", {DiplomeCas("@l1"), BooleenDiplomeCas("AAutomatique", "true")},
       "", "",
       {"IServiceClasse"}},
      {p, "RendreGestionDesLiensAutomatiqueDiplome", {DiplomeCas("@l2"), BooleenDiplomeCas("AAutomatique", "false")},
       "", "", {"IServiceClasse.ModifierLiensSelonEleves(@l2, 0)"}},
      {p, "GestionManuelleDesLiensDiplome", {DiplomeCas("@l2")}, "true", ""},
      {p, "RendreGestionDesLiensAutomatiqueDiplome", {DiplomeCas("@l2"), BooleenDiplomeCas("AAutomatique", "true")},
       "", "", {"IServiceClasse.ModifierLiensSelonEleves(@l2, 1)"}},
      {p, "RendreGestionDesLiensAutomatiqueDiplome", {DiplomeCas("@l1"), BooleenDiplomeCas("AAutomatique", "false")},
       "", "Échec de la modification des liens du diplôme @l1." + s, {"IServiceClasse.ModifierLiensSelonEleves(@l1, 0)"},
       "IServiceClasse.ModifierLiensSelonEleves"},
      // Groupings: an existing membership sends nothing.
      {p, "RegroupementsDiplome", {DiplomeCas("@l1")}, "@groupe_essai", ""},
      {p, "RegroupementsDiplome", {DiplomeCas("@l2")}, "", ""},
      {p, "DiplomesRegroupement", {CleDiplomeCas("ARegroupement", "@groupe_essai")}, "@l1", ""},
      {p, "DiplomesRegroupement", {CleDiplomeCas("ARegroupement", "@l1")}, "",
       "Clé de regroupement invalide : @l1."},
      {p, "AjouterDiplomeAuRegroupement", {DiplomeCas("@l1"), CleDiplomeCas("ARegroupement", "@groupe_essai")}, "", "",
       {"IServiceGroupe"}},
      {p, "AjouterDiplomeAuRegroupement", {DiplomeCas("@l2"), CleDiplomeCas("ARegroupement", "@groupe_essai")}, "", "",
       {"IServiceGroupe.AjouterComposante(@l2, @groupe_essai)"}},
      {p, "DiplomesRegroupement", {CleDiplomeCas("ARegroupement", "@groupe_essai")}, "@l1|@l2", ""},
      {p, "RegroupementsDiplome", {DiplomeCas("@l2")}, "@groupe_essai", ""},
      {p, "EnleverDiplomeDuRegroupement", {DiplomeCas("@l2"), CleDiplomeCas("ARegroupement", "@groupe_essai")}, "", ""},
      {p, "EnleverDiplomeDuRegroupement", {DiplomeCas("@l2"), CleDiplomeCas("ARegroupement", "@groupe_essai")}, "", ""},
      {p, "RegroupementsDiplome", {DiplomeCas("@l2")}, "", ""},
      // Refused by the group service's own check of the class.
      {p, "AjouterDiplomeAuRegroupement",
       {DiplomeCas("@classe_refusee"), CleDiplomeCas("ARegroupement", "@groupe_refus")}, "",
       "Échec de l'ajout du diplôme @classe_refusee au regroupement @groupe_refus." + s,
       {"IServiceGroupe.AjouterComposante(@classe_refusee, @groupe_refus)"}, "=IServiceGroupe.AjouterComposante"},
      {p, "RegroupementsDiplome", {DiplomeCas("@l2")}, "", ""},
      {p, "EnleverDiplomeDuRegroupement", {DiplomeCas("@l1"), CleDiplomeCas("ARegroupement", "@groupe_essai")}, "",
       "Échec du retrait du diplôme @l1 du regroupement @groupe_essai." + s, {}, "IServiceRelationRessources.Supprimer"},
      {p, "AjouterDiplomeAuRegroupement", {DiplomeCas("@l2"), CleDiplomeCas("ARegroupement", "@dupont")}, "",
       "Clé de regroupement invalide : @dupont.",
       {"IServiceGroupe"}},
      // Courses and domains.
      {p, "CoursDiplome", {DiplomeCas("@l1")}, "@simple", ""},
      {p, "CoursDiplome", {DiplomeCas("@l2")}, "", ""},
      {p, "CoursDiplomeEntre2Dates",
       {DiplomeCas("@l1"), DateDiplomeCas("ADate1", DateDiplomeXsdCas(premiere + 14)),
        DateDiplomeCas("ADate2", DateDiplomeXsdCas(premiere + 20))},
       "@simple", ""},
      {p, "CoursDiplomeEntre2Dates",
       {DiplomeCas("@l1"), DateDiplomeCas("ADate1", DateDiplomeXsdCas(premiere + 21)),
        DateDiplomeCas("ADate2", DateDiplomeXsdCas(premiere + 27))},
       "", ""},
      {p, "DiplomesCours", {CleDiplomeCas("ACours", "@simple")}, "@l1|@promo", ""},
      {p, "DiplomesCours", {CleDiplomeCas("ACours", "0")}, "", "Clé de cours invalide : 0."},
      {p, "DomaineDiplomeDansLeCours", {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple")}, "3|5", ""},
      {p, "DomaineDiplomeDansLeCours", {DiplomeCas("@l2"), CleDiplomeCas("ACours", "@simple")}, "", ""},
      {p, "ModifierDomaineDiplomeDansLeCours",
       {DiplomeCas("@l2"), CleDiplomeCas("ACours", "@simple"), SemainesDiplomeCas("")}, "", ""},
      {p, "ModifierDomaineDiplomeDansLeCours",
       {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple"), SemainesDiplomeCas("3|53")}, "",
       "Une semaine est comprise entre 1 et 52."},
      {p, "ModifierDomaineDiplomeDansLeCours",
       {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple"), SemainesDiplomeCas("3")}, "", ""},
      {p, "DomaineDiplomeDansLeCours", {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple")}, "3", ""},
      {p, "ModifierDomaineDiplomeDansLeCours",
       {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple"), SemainesDiplomeCas("3|5")}, "", ""},
      {p, "ModifierDomaineDiplomeDansLeCours",
       {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple"), SemainesDiplomeCas("4")}, "",
       "Échec de la modification du domaine du diplôme @l1 dans le cours @simple." + s, {},
       "IServiceCours.ModifierRelation"},
      {p, "DomaineDiplomeDansLeCours", {DiplomeCas("@l1"), CleDiplomeCas("ACours", "@simple")}, "3|5", ""},
      // Extraction: the local flag of the relation to itself.
      {p, "DiplomeEstExtrait", {DiplomeCas("@l1")}, "true", ""},
      {p, "DiplomeEstExtrait", {DiplomeCas("@l2")}, "false", ""},
      {p, "RestreindreTableauDeDiplomesAuxDiplomesExtraits", {TableauDiplomesCas("@l1|@l2|@l1")}, "@l1|@l1", ""},
      {p, "ExtraireTableauDeDiplomes", {TableauDiplomesCas("@l2|@dupont"), BooleenDiplomeCas("ASontExtraits", "true")},
       "", InvalideDiplomeCas("@dupont")},
      {p, "DiplomeEstExtrait", {DiplomeCas("@l2")}, "true", ""},
      {p, "ExtraireDiplome", {DiplomeCas("@l2"), BooleenDiplomeCas("AEstExtrait", "false")}, "", ""},
      {p, "DiplomeEstExtrait", {DiplomeCas("@l2")}, "false", ""},
      // Sorts: by key, by name and code, by identifier; duplicates stay.
      {p, "TrierTableauDeDiplomesParCle", {TableauDiplomesCas("@l2|@l1|@l2")}, "@l1|@l2|@l2", ""},
      {p, "TrierTableauDeDiplomesParNomEtCode", {TableauDiplomesCas("@l2|@l1")}, "@l1|@l2", ""},
      {p, "TrierTableauDeDiplomesParIdentifiant", {TableauDiplomesCas("@l1|@l2")}, "@l2|@l1", ""},
      {p, "TrierTableauDeDiplomesParCle", {TableauDiplomesCas("@l1|@dupont")}, "", InvalideDiplomeCas("@dupont")},
  };
  // The Diplomes rows are ready as built. The flag has already counted twice above: in the suffix,
  // and in the row that reads l2's code after "abc" was changed to "ABC". Diplomes still expects
  // "abc" there, Promotions "ABC". The rows that follow set another code and then "abc" again, so
  // both ports go on from the same state.
  if (!promotions) return cas;
  // The Promotions port: each operation is its twin of the same row.
  std::map<std::string, std::string> jumelles;
  // The lists hold pointers to the catalogue's own names, without copying them. Their order is the
  // catalogue's, and it is the only thing that later ties one port's operation to the other's.
  std::vector<const char*> diplomes, promos;
  // A single pass is enough: rows of other ports are skipped, and each list keeps the relative
  // order of its own port, even if the two ports' rows were interleaved.
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i) {
    // Made a std::string so that the tests below compare the text and not the addresses of two
    // literals.
    const std::string port = kLignesCatalogueVrex[i].Port;
    if (port == "Diplomes") diplomes.push_back(kLignesCatalogueVrex[i].Operation);
    if (port == "Promotions") promos.push_back(kLignesCatalogueVrex[i].Operation);
  }
  // Pairs the operations by rank, first with first, second with second, and stops at the end of
  // the shorter list. Nothing compares the names: if one port's third row were taken out of the
  // catalogue, its fourth would be paired with the other's third, and every later pair would be
  // shifted by one.
  for (size_t i = 0; i < diplomes.size() && i < promos.size(); ++i) jumelles[diplomes[i]] = promos[i];
  // Taken by reference, since the rows are changed in place. Expected results, messages and
  // service calls are left as they are, because both ports must give the same ones.
  for (TCasVrex& c : cas) {
    c.Port = "Promotions";
    // The row's Diplomes name serves as the key before it is overwritten. With at(), an operation
    // that has no twin throws std::out_of_range while the table is being built; operator[] would
    // have put in an empty name and let the row go on.
    c.Operation = jumelles.at(c.Operation);
    // Argument names that the two ports share, such as "ATableau", "ACode" or "AMatiere", match
    // none of the tests and keep their spelling. A new argument whose name differs between the
    // ports needs its own line here.
    for (TArgumentCasVrex& a : c.Arguments) {
      // Exact comparison with the name that DiplomeCas writes; the two must be changed together.
      if (a.Nom == "ADiplome") a.Nom = "APromotion";
      // The extraction flags differ only by the feminine ending, in the singular here and in the
      // plural on the next line. No new name equals one tested further down, so an argument is
      // renamed at most once.
      if (a.Nom == "AEstExtrait") a.Nom = "AEstExtraite";
      if (a.Nom == "ASontExtraits") a.Nom = "ASontExtraites";
    }
  }
  // From here on the rows differ from the Diplomes ones by port, operation and argument names, by
  // the suffix of the created classes and by the one result on the case of the code.
  return cas;
}

}  // namespace

// Classes created from this table carry the suffix "D". The class neuf_D is not deleted by any
// row, so on a base that is not reset it remains, and is counted by a table built afterwards.
TQ_TABLE_CAS_VREX(Diplomes) { return CasDiplomes(false); }
// The suffix "P" lets this table create its classes on a base where those of the other port still
// exist. It also relies on the other table having put l1 and l2 back as the fixture made them,
// since its first reads expect those values.
TQ_TABLE_CAS_VREX(Promotions) { return CasDiplomes(true); }

}  // namespace tq
