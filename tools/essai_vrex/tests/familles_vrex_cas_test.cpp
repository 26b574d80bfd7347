// The Familles port's cases: every operation over HTTP in the three modes, on
// the fixture's families beside the generated ones: fam_mixte (Essai mixte,
// subjects and rooms; rub_b "beta" and rub_a "Alpha", both held by maths,
// rub_b by salle_simple), fam_matieres (Essai matières; rub_m "Niveau 1"),
// one family of each other kind with one rubrique (fam_enseignants: Essai
// enseignants, rub_ens "Titulaire") and fam_modules2 (autres modules). The family
// services have landed: what the port sends is judged by the answers and
// the replica read back, refusals come from the services' own rules.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/entities/famille.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// Builds the ordered list of calls that exercise the Familles port, each row holding an operation,
// its arguments and the answer or the fault expected. Helpers wrap the arguments, a scan of the
// replica's family table supplies the expected lists and counts, and one table of names lets the
// same cases be written for each kind of element. The rows depend on one another: rubriques given
// are taken back, families and rubriques created are named for later rows, then deleted, so that
// the closing cursus count equals the first. Moving a row can change what later ones must expect.
const std::string kServeurFamillesCas = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// The value is text, either a decimal key or an "@" symbol such as "@fam_mixte" that names a key
// of the fixture or of an earlier creation. Keys travel as unsignedInt, so 3000000000, above the
// signed 32-bit maximum of 2147483647, is still a well-formed argument.
TArgumentCasVrex FamilleCas(const std::string& v) { return {"AFamille", "unsignedInt", v}; }
TArgumentCasVrex RubriqueCas(const std::string& v) { return {"ARubrique", "unsignedInt", v}; }
// Serves for rubriques as well as for families, as both sorts of operation call their array
// ATableau. The keys are joined by "|"; an empty text is the empty array, which the deletion of
// rubriques near the end accepts without error.
TArgumentCasVrex TableauFamillesCas(const std::string& v) { return {"ATableau", "unsignedInt[]", v}; }
TArgumentCasVrex LibelleFamilleCas(std::string v) { return {"ALibelle", "string", std::move(v)}; }

// The families of the kind by their place in the label index, joined as an
// array answer.
std::string FamillesDuGenreCas(TypeGenreFamilles genre) {
  void* t = TableFamilleCourante()->GetXi();
  std::vector<std::pair<uint32_t, uint32_t>> familles;
  TypeFamilleMemoire f;
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // Key 0 only serves to visit the articles; the order wanted is that of kIndexNom, whose
    // position goes into the first member of the pair for the sort.
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // An article that cannot be read is passed over. The kind is tested on the family just read
    // into f, so a family of two kinds passes for each of them.
    if (XiLireDans(t, a, &f) && FamilleADuGenre(f, genre))
      familles.emplace_back(XiPositionArticle(t, a, TNetFamille::kIndexNom), a);
  }
  // Pairs compare by their first member, so this sorts by label position and the article number
  // only follows along: (3, 7) and (1, 9) give "9|7".
  std::sort(familles.begin(), familles.end());
  std::string r;
  for (const auto& [position, a] : familles) r += (r.empty() ? "" : "|") + std::to_string(a);
  return r;
}
// Counts the separators of the joined list instead of scanning again: "9|7" has one "|" and so two
// families. The empty list has none either and must be told apart, or it would count as one.
std::string NombreFamillesDuGenreCas(TypeGenreFamilles genre) {
  const std::string l = FamillesDuGenreCas(genre);
  return std::to_string(l.empty() ? 0 : std::count(l.begin(), l.end(), '|') + 1);
}

// What differs between the kinds in the operation names.
struct TGenreFamillesCas {
  // Completes the names NombreFamillesDuGenre, ToutesLesFamillesDuGenre and CreerFamilleDuGenre,
  // and makes the label and the symbol of the family created for the kind: "Nouvelle Salle" and
  // "nouvelle_Salle". The label has to stay within 30 characters for the creation to be accepted.
  const char* Mot;      // "Matiere"
  const char* Partie;   // the element's part
  const char* Lister;   // its rubriques in a family
  const char* Ajouter;
  const char* Enlever;
  const char* Acceder;
  TypeGenreFamilles Genre;
  const char* Famille;  // of the kind, and its rubrique
  // Must belong to Famille, and Element must hold no rubrique of that family beforehand: the cases
  // expect the list to be exactly this one after the addition and empty after the removal.
  const char* Rubrique;
  const char* Element;  // valid; an invalid one and its sentence
  // Either "0" or a symbol whose key is not valid for the kind, as @dupont in the Diplome row.
  const char* Invalide;
  const char* Phrase;
  const char* MotCreation, *MotRecherche;
  // EchecAjout is the start of a sentence to which the keys are added. That of Matiere ends with a
  // space because the keys follow at once ("rubriques @rub_m et 999999."), while the others are
  // followed by " (clés @rub_a et 999999).".
  const char* EchecAjout, *EchecRetrait;
};

// The rows are filled by position, so two texts swapped by mistake would still compile. Promotion
// and Diplome share GF_Classes, their family and their rubrique, and differ by their operations
// and elements; their counts and lists must therefore be identical.
const TGenreFamillesCas kGenresFamillesCas[] = {
    {"Matiere", "AMatiere", "RubriqueDeLaMatiereDeFamille", "AjouterUneRubriqueALaMatiere",
     "EnleverUneRubriqueALaMatiere", "AccederFamilleDeMatiereParLibelle", GF_Matieres, "@fam_matieres", "@rub_m",
     "@maths", "@matiere_vide", "Clé de matière invalide : ", "matière", "matière",
     "Échec de l'ajout de l'incompatibilité entre les rubriques ", "Échec du retrait de la rubrique de la matière"},
    {"Enseignant", "AEnseignant", "RubriqueDeLEnseignantDeFamille", "AjouterUneRubriqueALEnseignant",
     "EnleverUneRubriqueALEnseignant", "AccederFamilleDEnseignantParLibelle", GF_Professeurs, "@fam_enseignants",
     "@rub_ens", "@martin", "@prof_vide", "Clé d'enseignant invalide : ", "enseignant", "enseignant",
     "Échec de l'ajout de la rubrique à l'enseignant", "Échec du retrait de la rubrique de l'enseignant"},
    {"Promotion", "APromotion", "RubriqueDeLaPromotionDeFamille", "AjouterUneRubriqueALaPromotion",
     "EnleverUneRubriqueALaPromotion", "AccederFamilleDePromotionParLibelle", GF_Classes, "@fam_classes", "@rub_cla",
     "@promo", "@classe_vide", "Clé de diplôme invalide : ", "diplôme", "diplôme",
     "Échec de l'ajout de la rubrique au diplôme", "Échec du retrait de la rubrique du diplôme"},
    {"Diplome", "ADiplome", "RubriqueDuDiplomeDeFamille", "AjouterUneRubriqueAuDiplome", "EnleverUneRubriqueAuDiplome",
     "AccederFamilleDeDiplomeParLibelle", GF_Classes, "@fam_classes", "@rub_cla", "@l1", "@dupont",
     "Clé de diplôme invalide : ", "diplôme", "diplôme", "Échec de l'ajout de la rubrique au diplôme",
     "Échec du retrait de la rubrique du diplôme"},
    {"Etudiant", "AEtudiant", "RubriqueDeLEtudiantDeFamille", "AjouterUneRubriqueALEtudiant",
     "EnleverUneRubriqueALEtudiant", "AccederFamilleDEtudiantParLibelle", GF_Eleves, "@fam_etudiants", "@rub_etu",
     "@claire", "0", "Clé d'étudiant invalide : ", "étudiant", "étudiant",
     "Échec de l'ajout de la rubrique à l'étudiant", "Échec du retrait de la rubrique de l'étudiant"},
    {"Salle", "ASalle", "RubriqueDeLaSalleDeFamille", "AjouterUneRubriqueALaSalle", "EnleverUneRubriqueALaSalle",
     "AccederFamilleDeSalleParLibelle", GF_Salles, "@fam_mixte", "@rub_a", "@salle_a1", "@salle_vide",
     "Clé de salle invalide : ", "salle", "salle", "Échec de l'ajout de la rubrique à la salle",
     "Échec du retrait de la rubrique de la salle"},
    {"Cursus", "ACursus", "RubriqueDuCursusDeFamille", "AjouterUneRubriqueAuCursus", "EnleverUneRubriqueAuCursus",
     "AccederFamilleDeCursusParLibelle", GF_Cursus, "@fam_cursus", "@rub_cur", "@licence", "0",
     "Clé de cursus invalide : ", "cursus", "cursus", "Échec de l'ajout de la rubrique au cursus",
     "Échec du retrait de la rubrique du cursus"},
    {"Module", "AModule", "RubriqueDuModuleDeFamille", "AjouterUneRubriqueAuModule", "EnleverUneRubriqueAuModule",
     "AccederFamilleDeModuleParLibelle", GF_Modules, "@fam_modules", "@rub_mod", "@ue1", "0",
     "Clé de module invalide : ", "module", "module", "Échec de l'ajout de la rubrique au module",
     "Échec du retrait de la rubrique du module"},
};

}  // namespace

// The whole list is built before any of its rows runs, so the values computed here describe the
// replica before the creations, and what later rows change has to be written out by hand.
TQ_TABLE_CAS_VREX(Familles) {
  const std::string p = "Familles", s = kServeurFamillesCas;
  // A row gives the port, the operation, the arguments, the answer and the fault, at least one of
  // the last two being empty. The valid and invalid filters keep the order sent and the
  // duplicates: 999999|@fam_enseignants|0|999999 gives 999999|0|999999. Key and label orders must
  // differ for the sorts to be told apart, which @rub_b and @rub_a ensure: the first has the lower
  // key, yet "Alpha" comes before "beta". A label of 31 characters is one over the limit of 30.
  std::vector<TCasVrex> cas = {
      // Keys: any family or rubrique, whatever its kinds.
      {p, "CleFamilleEstValide", {FamilleCas("@fam_mixte")}, "true", ""},
      {p, "CleFamilleEstValide", {FamilleCas("@fam_modules2")}, "true", ""},
      {p, "CleFamilleEstValide", {FamilleCas("0")}, "false", ""},
      {p, "CleFamilleEstValide", {FamilleCas("999999")}, "false", ""},
      {p, "ClesFamillesValidesTableauDeFamilles", {TableauFamillesCas("@fam_enseignants|0|@fam_mixte|@fam_enseignants")},
       "@fam_enseignants|@fam_mixte|@fam_enseignants", ""},
      {p, "ClesFamillesInvalidesTableauDeFamilles", {TableauFamillesCas("999999|@fam_enseignants|0|999999")},
       "999999|0|999999", ""},
      {p, "CleRubriqueEstValide", {RubriqueCas("@rub_ens")}, "true", ""},
      {p, "CleRubriqueEstValide", {RubriqueCas("0")}, "false", ""},
      {p, "ClesRubriquesValidesTableauDeRubriques", {TableauFamillesCas("@rub_a|999999|@rub_b")}, "@rub_a|@rub_b", ""},
      {p, "ClesRubriquesInvalidesTableauDeRubriques", {TableauFamillesCas("@rub_a|999999|@rub_b")}, "999999", ""},
      // The rubriques of a family by label ignoring case; an unknown family has none.
      {p, "NombreRubriquesDeLaFamille", {FamilleCas("@fam_mixte")}, "2", ""},
      {p, "NombreRubriquesDeLaFamille", {FamilleCas("999999")}, "0", ""},
      {p, "ToutesLesRubriquesDeLaFamille", {FamilleCas("@fam_mixte")}, "@rub_a|@rub_b", ""},
      {p, "ToutesLesRubriquesDeLaFamille", {FamilleCas("@fam_modules2")}, "", ""},
      {p, "ToutesLesRubriquesDeLaFamille", {FamilleCas("999999")}, "", ""},
      // Lookups by label ignoring case, found only in a family of the kind.
      {p, "AccederFamilleDeSalleParLibelle", {LibelleFamilleCas("essai MIXTE")}, "@fam_mixte", ""},
      {p, "AccederFamilleDeMatiereParLibelle", {LibelleFamilleCas("Essai mixte")}, "@fam_mixte", ""},
      {p, "AccederFamilleDeSalleParLibelle", {LibelleFamilleCas("Essai matières")}, "",
       "Aucune famille ne porte le libellé « Essai matières » (genre « salle »)."},
      {p, "AccederFamilleDeModuleParLibelle", {LibelleFamilleCas("Essai mixte")}, "",
       "Aucune famille ne porte le libellé « Essai mixte » (genre « module »)."},
      {p, "AccederFamilleDeCursusParLibelle", {LibelleFamilleCas("")}, "", "Le libellé ne doit pas être vide."},
      {p, "AccederFamilleDeCursusParLibelle", {LibelleFamilleCas("Essai cursus ")}, "",
       "Le libellé ne doit ni commencer ni finir par un espace."},
      {p, "AccederRubriqueDeLaFamilleParLibelle", {FamilleCas("@fam_mixte"), LibelleFamilleCas("ALPHA")}, "@rub_a", ""},
      {p, "AccederRubriqueDeLaFamilleParLibelle", {FamilleCas("@fam_matieres"), LibelleFamilleCas("Alpha")}, "",
       "Aucune rubrique ne porte le libellé « Alpha » dans la famille @fam_matieres."},
      {p, "AccederRubriqueDeLaFamilleParLibelle", {FamilleCas("999999"), LibelleFamilleCas("Alpha")}, "",
       "Aucune rubrique ne porte le libellé « Alpha » dans la famille 999999."},
      {p, "AccederRubriqueDeLaFamilleParLibelle", {FamilleCas("@fam_mixte"), LibelleFamilleCas(std::string(31, 'r'))},
       "", "Le libellé de la rubrique ne doit pas dépasser 30 caractères."},
      // Labels.
      {p, "LibelleFamille", {FamilleCas("@fam_matieres")}, "Essai matières", ""},
      {p, "LibelleFamille", {FamilleCas("999999")}, "", "Clé de famille invalide : 999999."},
      {p, "LibellesTableauDeFamilles", {TableauFamillesCas("@fam_enseignants|@fam_modules2")}, "Essai enseignants|autres modules", ""},
      {p, "LibellesTableauDeFamilles", {TableauFamillesCas("@fam_enseignants|0|999999")}, "",
       "Clés de familles invalides : 0 et 999999."},
      {p, "LibelleRubrique", {RubriqueCas("@rub_m")}, "Niveau 1", ""},
      {p, "LibellesTableauDeRubriques", {TableauFamillesCas("@rub_b|@rub_a")}, "beta|Alpha", ""},
      {p, "LibelleRubrique", {RubriqueCas("0")}, "", "Clé de rubrique invalide : 0."},
      // Sorts: by key, by label ignoring case; rubriques by family, then label.
      {p, "TrierTableauDeFamillesParCle", {TableauFamillesCas("@fam_enseignants|@fam_mixte|@fam_matieres")},
       "@fam_mixte|@fam_matieres|@fam_enseignants", ""},
      {p, "TrierTableauDeFamillesParLibelle", {TableauFamillesCas("@fam_mixte|@fam_modules|@fam_modules2|@fam_enseignants")},
       "@fam_modules2|@fam_enseignants|@fam_mixte|@fam_modules", ""},
      {p, "TrierTableauDeFamillesParLibelle", {TableauFamillesCas("@fam_mixte|0")}, "",
       "Clé de famille invalide : 0."},
      {p, "TrierTableauDeRubriquesParCle", {TableauFamillesCas("@rub_m|@rub_a|@rub_b")}, "@rub_b|@rub_a|@rub_m", ""},
      {p, "TrierTableauDeRubriquesParLibelle", {TableauFamillesCas("@rub_ens|@rub_m|@rub_b|@rub_a")},
       "@rub_a|@rub_b|@rub_m|@rub_ens", ""},
      {p, "TrierTableauDeRubriquesParLibelle", {TableauFamillesCas("@rub_m|999999|0|@rub_a|1000000")}, "",
       "Clés de rubriques invalides : 999999, 0 et 1000000."},
      // The rubriques an element holds in a family, ascending by key.
      {p, "RubriqueDeLaMatiereDeFamille", {FamilleCas("@fam_mixte"), {"AMatiere", "unsignedInt", "@maths"}},
       "@rub_b|@rub_a", ""},
      {p, "RubriqueDeLaSalleDeFamille", {FamilleCas("@fam_mixte"), {"ASalle", "unsignedInt", "@salle_simple"}},
       "@rub_b", ""},
      {p, "RubriqueDeLaSalleDeFamille", {FamilleCas("999999"), {"ASalle", "unsignedInt", "@salle_simple"}}, "",
       "Clé de famille invalide : 999999."},
  };
  // Counts and lists by kind; a family of two kinds is in both, promotions
  // and diplomas are one kind, modules are listed ignoring case.
  for (const TGenreFamillesCas& g : kGenresFamillesCas) {
    // The expected value comes from the scan of the replica, so the fixture may gain families
    // without this row changing.
    cas.push_back({p, std::string("NombreFamillesDuGenre") + g.Mot, {}, NombreFamillesDuGenreCas(g.Genre), ""});
    cas.push_back({p, std::string("ToutesLesFamillesDuGenre") + g.Mot, {}, FamillesDuGenreCas(g.Genre), ""});
  }
  // Written out and not computed, so that the order does not rest on the scan alone: "autres
  // modules" comes first, although a byte comparison would put capital letters before its small
  // "a".
  cas.push_back({p, "ToutesLesFamillesDuGenreModule", {}, "@fam_modules2|@fam_modules", ""});
  cas.push_back({p, "NombreFamillesDuGenreCursus", {}, "1", ""});
  // Bars on both sides make the search match a whole key: without them key 2 would be found in
  // "12|21".
  const std::string mixte = "|" + std::to_string(TableFamilleCourante()->NumeroFamilleDeNom("Essai mixte")) + "|";
  // Checked while the table is built and not by a call: it makes sure that the scan itself puts
  // the family of two kinds in both lists, or the rows computed above would expect a wrong answer.
  for (TypeGenreFamilles genre : {GF_Matieres, GF_Salles})
    EXPECT_NE(("|" + FamillesDuGenreCas(genre) + "|").find(mixte), std::string::npos) << genre;
  // Per kind: giving, reading, taking back (twice: a rubrique not held goes
  // without error), an element the server refuses, an invalid element.
  for (const TGenreFamillesCas& g : kGenresFamillesCas) {
    const auto element = [&](const std::string& v) { return TArgumentCasVrex{g.Partie, "unsignedInt", v}; };
    const std::string rub = g.Rubrique, fam = g.Famille, e = g.Element;
    // These four rows go together: the rubrique is given, read back as the only one held, taken
    // back, then read as an empty list. The element ends as it began, so later rows that use
    // @maths or @salle_a1 start from the fixture's state.
    cas.push_back({p, g.Ajouter, {RubriqueCas(rub), element(e)}, "", ""});
    cas.push_back({p, g.Lister, {FamilleCas(fam), element(e)}, rub, ""});
    cas.push_back({p, g.Enlever, {RubriqueCas(rub), element(e)}, "", ""});
    cas.push_back({p, g.Lister, {FamilleCas(fam), element(e)}, "", ""});
    cas.push_back({p, g.Enlever, {RubriqueCas(rub), element(e)}, "", ""});
    cas.push_back({p, g.Lister, {FamilleCas(fam), element(g.Invalide)}, "",
                   g.Phrase + std::string(g.Invalide) + "."});
    // An unknown element is refused as the server would, before anything
    // is sent.
    cas.push_back({p, g.Ajouter, {RubriqueCas(rub), element("999999")}, "",
                   std::string(g.EchecAjout) + (g.Genre == GF_Matieres ? rub + " et 999999." : " (clés " + rub +
                   " et 999999).") + s});
    // A bad rubrique key gives its own sentence without the server's second line, unlike the
    // unknown element above. The element is valid here, so that only the rubrique is at fault.
    cas.push_back({p, g.Ajouter, {RubriqueCas("0"), element(e)}, "", "Clé de rubrique invalide : 0."});
    cas.push_back({p, g.Enlever, {RubriqueCas("999999"), element(e)}, "", "Clé de rubrique invalide : 999999."});
  }
  // A rubrique whose family is not of the element's kind: the server refuses.
  cas.push_back({p, "AjouterUneRubriqueALaSalle", {RubriqueCas("@rub_m"), {"ASalle", "unsignedInt", "@salle_a1"}}, "",
                 "Échec de l'ajout de la rubrique à la salle (clés @rub_m et @salle_a1)." + s, {},
                 "=IServiceFamille.AjouterSousFamilleAElement"});
  // A rubrique held already is sent, and refused.
  cas.push_back({p, "AjouterUneRubriqueALaMatiere", {RubriqueCas("@rub_a"), {"AMatiere", "unsignedInt", "@maths"}}, "",
                 "Échec de l'ajout de l'incompatibilité entre les rubriques @rub_a et @maths." + s, {},
                 "=IServiceFamille.AjouterSousFamilleAElement"});
  // The element's key check is the server's: the nameless room, no room to
  // the port, is a resource it takes.
  cas.push_back({p, "AjouterUneRubriqueALaSalle", {RubriqueCas("@rub_a"), {"ASalle", "unsignedInt", "@salle_vide"}},
                 "", ""});
  // Takes back what the row above gave, so that @salle_vide does not keep @rub_a.
  cas.push_back({p, "EnleverUneRubriqueALaSalle", {RubriqueCas("@rub_a"), {"ASalle", "unsignedInt", "@salle_vide"}},
                 "", ""});
  // Creations: one per kind, the label checked first, the server judging
  // whether it is taken.
  std::string creees;
  for (const TGenreFamillesCas& g : kGenresFamillesCas) {
    const std::string nom = std::string("nouvelle_") + g.Mot;
    // The key is not known in advance: "=@" and the symbol name the answer, and later rows use it
    // as "@nouvelle_Module", for example.
    cas.push_back({p, std::string("CreerFamilleDuGenre") + g.Mot, {LibelleFamilleCas(std::string("Nouvelle ") + g.Mot)},
                   "=@" + nom, ""});
    // The small "n" differs from the label created, so the lookup must ignore case, and it must
    // give the very key named just before.
    cas.push_back({p, g.Acceder, {LibelleFamilleCas(std::string("nouvelle ") + g.Mot)}, "@" + nom, ""});
    // The label differs from "Essai mixte" by case alone and is refused for each kind, even one
    // that family does not have, such as Cursus: a label is taken for all kinds together.
    cas.push_back({p, std::string("CreerFamilleDuGenre") + g.Mot, {LibelleFamilleCas("ESSAI MIXTE")}, "",
                   "Impossible de créer la famille « ESSAI MIXTE » (genre « " + std::string(g.MotCreation) + " »)." + s,
                   {}, "=IServiceFamille.Creer"});
    // Gathers the symbols in creation order for the array deletion at the end, which has to cover
    // all that this loop created.
    creees += (creees.empty() ? "@" : "|@") + nom;
  }
  // From here on the order of the rows carries the state. @nouvelle_Salle receives Gamma and
  // delta; Gamma becomes Epsilon, so DELTA is then refused because of delta. Once @rub_g is
  // deleted, the array @rub_d|@rub_g is refused as a whole, and the row that deletes @rub_d alone
  // shows that it was still there. With key 999999 and an empty label, it is the key that is
  // reported, so it is checked first. Last, the families of the loop go in one call and the cursus
  // count returns from 2 to 1.
  cas.insert(cas.end(), {
      {p, "NombreFamillesDuGenreCursus", {}, "2", ""},
      {p, "ToutesLesFamillesDuGenreModule", {}, "@fam_modules2|@fam_modules|@nouvelle_Module", ""},
      {p, "CreerFamilleDuGenreModule", {LibelleFamilleCas("")}, "", "Le libellé ne doit pas être vide."},
      {p, "CreerFamilleDuGenreModule", {LibelleFamilleCas(std::string(31, 'm'))}, "",
       "Le libellé ne doit pas dépasser 30 caractères."},
      {p, "CreerFamilleDuGenreModule", {LibelleFamilleCas(" Modules")}, "",
       "Le libellé ne doit ni commencer ni finir par un espace."},
      // Rubriques: the family is left to the server.
      {p, "CreerRubriqueDeFamille", {FamilleCas("@nouvelle_Salle"), LibelleFamilleCas("Gamma")}, "=@rub_g", ""},
      {p, "CreerRubriqueDeFamille", {FamilleCas("@nouvelle_Salle"), LibelleFamilleCas("delta")}, "=@rub_d", ""},
      {p, "ToutesLesRubriquesDeLaFamille", {FamilleCas("@nouvelle_Salle")}, "@rub_d|@rub_g", ""},
      {p, "CreerRubriqueDeFamille", {FamilleCas("@nouvelle_Salle"), LibelleFamilleCas("GAMMA")}, "",
       "Impossible de créer la rubrique « GAMMA » de la famille @nouvelle_Salle." + s, {},
       "=IServiceSousFamille.Creer"},
      {p, "CreerRubriqueDeFamille", {FamilleCas("999999"), LibelleFamilleCas("Gamma")}, "",
       "Impossible de créer la rubrique « Gamma » de la famille 999999." + s, {}, "=IServiceSousFamille.Creer"},
      {p, "CreerRubriqueDeFamille", {FamilleCas("@nouvelle_Salle"), LibelleFamilleCas("")}, "",
       "Le libellé de la rubrique ne doit pas être vide."},
      {p, "CreerRubriqueDeFamille", {FamilleCas("@nouvelle_Salle"), LibelleFamilleCas("Gamma\t")}, "",
       "Le libellé de la rubrique ne doit ni commencer ni finir par un espace."},
      // Label writes: unchanged, changed, refused by the server, invalid.
      {p, "ModifierLibelleFamille", {FamilleCas("@nouvelle_Cursus"), LibelleFamilleCas("Nouvelle Cursus")}, "", ""},
      {p, "ModifierLibelleFamille", {FamilleCas("@nouvelle_Cursus"), LibelleFamilleCas("Renommée")}, "", ""},
      {p, "LibelleFamille", {FamilleCas("@nouvelle_Cursus")}, "Renommée", ""},
      {p, "ModifierLibelleFamille", {FamilleCas("@nouvelle_Cursus"), LibelleFamilleCas("essai mixte")}, "",
       "Échec de la modification du libellé de la famille @nouvelle_Cursus." + s, {}, "=IServiceFamille.ModifierNom"},
      {p, "ModifierLibelleFamille", {FamilleCas("@nouvelle_Cursus"), LibelleFamilleCas(std::string(31, 'c'))}, "",
       "Le libellé ne doit pas dépasser 30 caractères."},
      {p, "ModifierLibelleFamille", {FamilleCas("999999"), LibelleFamilleCas("")}, "",
       "Clé de famille invalide : 999999."},
      {p, "ModifierLibelleRubrique", {RubriqueCas("@rub_ens"), LibelleFamilleCas("Titulaire")}, "", ""},
      {p, "ModifierLibelleRubrique", {RubriqueCas("@rub_g"), LibelleFamilleCas("Epsilon")}, "", ""},
      {p, "LibelleRubrique", {RubriqueCas("@rub_g")}, "Epsilon", ""},
      {p, "ModifierLibelleRubrique", {RubriqueCas("@rub_g"), LibelleFamilleCas("DELTA")}, "",
       "Échec de la modification du libellé de la rubrique @rub_g." + s, {}, "=IServiceSousFamille.ModifierNom"},
      {p, "ModifierLibelleRubrique", {RubriqueCas("@rub_g"), LibelleFamilleCas("")}, "",
       "Le libellé de la rubrique ne doit pas être vide."},
      {p, "ModifierLibelleRubrique", {RubriqueCas("0"), LibelleFamilleCas("x")}, "", "Clé de rubrique invalide : 0."},
      // Deletions: an unknown key is refused before anything is sent; what
      // the server does not delete is reported.
      {p, "SupprimerRubrique", {RubriqueCas("@rub_g")}, "", ""},
      {p, "CleRubriqueEstValide", {RubriqueCas("@rub_g")}, "false", ""},
      {p, "SupprimerTableauDeRubriques", {TableauFamillesCas("@rub_d|@rub_g")}, "",
       "Clé de rubrique invalide : @rub_g.", {"IServiceSousFamille"}},
      {p, "SupprimerFamille", {FamilleCas("3000000000")}, "", "Clé de famille invalide : 3000000000.",
       {"IServiceFamille"}},
      {p, "SupprimerTableauDeRubriques", {TableauFamillesCas("@rub_d")}, "", ""},
      {p, "CleRubriqueEstValide", {RubriqueCas("@rub_d")}, "false", ""},
      {p, "SupprimerTableauDeRubriques", {TableauFamillesCas("")}, "", ""},
      {p, "SupprimerTableauDeFamilles", {TableauFamillesCas(creees)}, "", ""},
      {p, "ClesFamillesValidesTableauDeFamilles", {TableauFamillesCas(creees)}, "", ""},
      {p, "SupprimerFamille", {FamilleCas("@nouvelle_Salle")}, "", "Clé de famille invalide : @nouvelle_Salle.",
       {"IServiceFamille"}},
      {p, "NombreFamillesDuGenreCursus", {}, "1", ""},
  });
  return cas;
}

}  // namespace tq
