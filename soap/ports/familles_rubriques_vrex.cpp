/*
 * Creates, finds, renames and deletes families and their rubriques, and attaches rubriques to
 * elements such as subjects, rooms or students. Two macros generate the operations of each kind as
 * thin casts around shared helpers, and a constant TGenreElementFamilles row tells the helper
 * which kind, key check and messages apply. Labels and keys are checked first, then the change
 * goes out through a ParService call, and a failure is raised as a translated message. Renaming
 * relies on the key check having made the article current, because its service call takes no key.
 */
#include "soap/ports/familles_rubriques_vrex.h"

#include <memory>

#include "base/chaines/chaine_courte.h"
#include "base/containers/arrays.h"
#include "base/core/ressources.h"
#include "model/entities/relation_famille.h"
#include "services/client/routines_autres.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/familles/validateurs_vrex.h"
#include "soap/ports/diplomes_vrex.h"
#include "soap/ports/enseignants_vrex.h"
#include "soap/ports/etudiants_vrex.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/modules_cursus_vrex.h"
#include "soap/ports/salles_vrex.h"

namespace tq {

// The entries are the wordings for one, two and three keys, in that order. They are filled by
// position and share one type, so two swapped entries would compile and give the wrong sentence.
const TFormesVrex TCleFamilleVrex::Invalides{SupVrexFamillesUneFamilleInvalide, SupVrexFamillesDeuxFamillesInvalides,
                                             SupVrexFamillesTroisFamillesInvalides};
const TFormesVrex TCleFamilleVrex::NonSupprimables{SupVrexFamillesUneFamilleNonSupprimable,
                                                   SupVrexFamillesDeuxFamillesNonSupprimables,
                                                   SupVrexFamillesTroisFamillesNonSupprimables};
const TFormesVrex TCleRubriqueVrex::Invalides{SupVrexFamillesUneRubriqueInvalide,
                                              SupVrexFamillesDeuxRubriquesInvalides,
                                              SupVrexFamillesTroisRubriquesInvalides};
const TFormesVrex TCleRubriqueVrex::NonSupprimables{SupVrexFamillesUneRubriqueNonSupprimable,
                                                    SupVrexFamillesDeuxRubriquesNonSupprimables,
                                                    SupVrexFamillesTroisRubriquesNonSupprimables};

// The template is the same for both checks; the key kind supplies the table buffer and the
// sentences to raise.
void VerifierCleFamille(uint32_t famille) { VerifierCleVrex<TCleFamilleVrex>(famille); }
void VerifierCleRubrique(uint32_t rubrique) { VerifierCleVrex<TCleRubriqueVrex>(rubrique); }

std::string LireLibelleFamilleVrex(const TypeFamilleMemoire& f) { return NomFamille(f); }
std::string LireLibelleRubriqueVrex(const TypeSousFamilleMemoire& s) { return s.Nom.Texte(); }

// Without a family table the count is 0, which agrees with FamillesDuGenreVrex leaving its list
// untouched in that case.
uint32_t NombreFamillesDuGenreVrex(TypeGenreFamilles genre) {
  return TableFamilleCourante() ? CompterFamillesDeGenre(genre) : 0;
}

namespace {

// Called once for each family of the walk in FamillesDuGenreVrex, whose vector arrives through the
// untyped argument. It reads the article number from the table's current position, so it makes
// sense only while that walk is positioned on a family. The answer is false for every family
// alike, as the full list needs the walk to reach its end.
bool RangerFamilleDuGenre(void* argument) {
  static_cast<std::vector<uint32_t>*>(argument)->push_back(XiArticleCourant(TCleFamilleVrex::Tampon()));
  return false;
}

}  // namespace

// Appends to the caller's vector without clearing it. The walk moves the cursor of the family
// table, so the position is saved before and restored after, and a caller that had a family
// current finds it again.
void FamillesDuGenreVrex(TypeGenreFamilles genre, std::vector<uint32_t>& familles) {
  // This return stands before the save, so that a saved position is matched by one restore.
  if (!TableFamilleCourante()) return;
  // The walk is in label order: each family lands at its rank in its kind.
  SauverPositionFamilles();
  PourChaqueFamilleDeGenre(genre, &RangerFamilleDuGenre, &familles, true);
  RestaurerPositionFamilles();
}

namespace {

// The limit of 30 goes with the TChaineCourte<30> that labels are converted to before a search or
// a service call. Raising it here alone would let through labels that the short string cannot
// hold.
const TRegleTexteVrex kRegleLibelleFamille{&SupVrexFamillesLibelleVide, &SupVrexFamillesLibelleAvecEspaces, 30,
                                           &SupVrexFamillesLibelleTropLong_D};
const TRegleTexteVrex kRegleLibelleRubrique{&SupVrexFamillesLibelleRubriqueVide,
                                            &SupVrexFamillesLibelleRubriqueAvecEspaces, 30,
                                            &SupVrexFamillesLibelleRubriqueTropLong_D};

void VerifierLibelleFamille(std::string_view v) { VerifierTexteVrex(kRegleLibelleFamille, v); }
void VerifierLibelleRubrique(std::string_view v) { VerifierTexteVrex(kRegleLibelleRubrique, v); }

// A label as the tables store it.
std::string LibelleStockeFamilles(const std::string& libelle) { return TChaineCourte<30>::DepuisTexte(libelle).Texte(); }

// For refusals decided here without a call but worded like a server error: the resource key is
// translated, then wrapped by AvecErreurServeurVrex. It does not return, so the callers put
// nothing after it to leave the operation.
[[noreturn]] void LeverServiceFamilles(const char* cle) { LeverMessageVrex(AvecErreurServeurVrex(TraduireDefaut(cle))); }

// What differs between the kinds an element may be of.
struct TGenreElementFamilles {
  // One single kind. Creation turns it into a set with GenresFamilles, while searches and
  // relations use it as it is.
  TypeGenreFamilles Genre;
  // Raises for an invalid element key. RubriquesDeLElement calls it; adding a rubrique makes its
  // own existence test instead, and removing one does not check the element.
  void (*VerifierElement)(uint32_t);
  // Both words are resource keys, not texts: TraduireDefaut is applied when the message is raised.
  const char* MotCreation;
  const char* MotRecherche;
  // Takes two numbers, the rubrique and then the element. The removal message below takes them in
  // the same order.
  TCleMessageVrex<'D', 'D'> EchecAjout;
  TCleMessageVrex<'D', 'D'> EchecRetrait;
};

const TGenreElementFamilles kMatiereFamilles{GF_Matieres,
                                             &VerifierCleMatiere,
                                             "SupConstMatiereMin",
                                             "SupConstMatiereMin",
                                             SupVrexFamillesEchecAjoutImcompatibilite_DD,
                                             SupVrexFamillesEchecSuppressionRubriqueMatiere_DD};
const TGenreElementFamilles kEnseignantFamilles{GF_Professeurs,
                                                &VerifierCleEnseignant,
                                                "SupConstEnseignantMin",
                                                "SupConstEnseignantMin",
                                                SupVrexFamillesEchecAjoutRubriqueEnseignant_DD,
                                                SupVrexFamillesEchecSuppressionRubriqueEnseignant_DD};
// Promotions and diplomas are both classes.
const TGenreElementFamilles kClasseFamilles{GF_Classes,
                                            &VerifierCleDiplome,
                                            "SupConstDiplome1",
                                            "SupConstDiplome1",
                                            SupVrexFamillesEchecAjoutRubriqueDiplome_DD,
                                            SupVrexFamillesEchecSuppressionRubriqueDiplome_DD};
// The Etudiants key kind treats no record as empty, so a student without a name is accepted as an
// element too.
const TGenreElementFamilles kEtudiantFamilles{GF_Eleves,
                                              &VerifierCleEtudiant,
                                              "SupConstEtudiant",
                                              "SupConstEtudiant",
                                              SupVrexFamillesEchecAjoutRubriqueEtudiant_DD,
                                              SupVrexFamillesEchecSuppressionRubriqueEtudiant_DD};
const TGenreElementFamilles kSalleFamilles{GF_Salles,
                                           &VerifierCleSalle,
                                           "SupConstSalle",
                                           "SupConstSalle",
                                           SupVrexFamillesEchecAjoutRubriqueSalle_DD,
                                           SupVrexFamillesEchecSuppressionRubriqueSalle_DD};
const TGenreElementFamilles kCursusFamilles{GF_Cursus,
                                            &VerifierCleCursus,
                                            "SupConstCursus",
                                            "SupConstCursus",
                                            SupVrexFamillesEchecAjoutRubriqueCursus_DD,
                                            SupVrexFamillesEchecSuppressionRubriqueCursus_DD};
// The one row whose two words differ: a failed creation is worded with SupConstModule, a failed
// search with SupConstModuleMin.
const TGenreElementFamilles kModuleFamilles{GF_Modules,
                                            &VerifierCleModule,
                                            "SupConstModule",
                                            "SupConstModuleMin",
                                            SupVrexFamillesEchecAjoutRubriqueModule_DD,
                                            SupVrexFamillesEchecSuppressionRubriqueModule_DD};

// CreerVrex receives two actions: the first sends the creation and the second raises when it
// fails. The label is sent in its stored form, but the message repeats it as the caller wrote it.
// The family is created for the single kind of the row.
uint32_t CreerFamilleDuGenre(const TGenreElementFamilles& g, const std::string& libelle) {
  VerifierLibelleFamille(libelle);
  // Whether the label is taken is the server's affair.
  return CreerVrex<TCleFamilleVrex>(
      [&] { return CreerFamilleParService(GenresFamilles(g.Genre), LibelleStockeFamilles(libelle)); },
      [&] { LeverEchecServiceVrex(SupVrexFamillesCreationImpossible_SS, libelle, TraduireDefaut(g.MotCreation)); });
}

// Searches with the label in stored form, since that is what the table holds, and returns the
// article number of the family found for this kind.
uint32_t AccederFamilleDuGenre(const TGenreElementFamilles& g, const std::string& libelle) {
  VerifierLibelleFamille(libelle);
  // A family of that label that applies to other kinds only is not found.
  const uint32_t famille = ChercherFamilleParNom(LibelleStockeFamilles(libelle), g.Genre);
  // Article 0 means nothing was found. The plain failure is raised rather than the service one,
  // because no request has been sent.
  if (famille == 0) LeverEchecVrex(SupVrexFamillesIntrouvable_SS, libelle, TraduireDefaut(g.MotRecherche));
  return famille;
}

// The element's rubriques in the family, ascending.
std::vector<uint32_t> RubriquesDeLElement(const TGenreElementFamilles& g, uint32_t famille, uint32_t element) {
  // The order decides the message: when both keys are wrong, the family's sentence is the one
  // raised.
  VerifierCleFamille(famille);
  g.VerifierElement(element);
  std::vector<uint32_t> rubriques;
  TNetRelationFamille* relations = TableRelationsFamilleCourante();
  // A missing relation table answers like an element without rubriques: an empty list and no
  // error.
  if (!relations || !relations->GetXi()) return rubriques;
  // The key starts zeroed and its SousFamille stays 0, so the iterator begins before the first
  // rubrique of the element, family and kind. For element 12 and family 3 holding rubriques 4 and
  // 9, it starts at (12, 3, kind, 0), then gives 4 and 9.
  TypeRelationFamilleMemoire cle{};
  cle.Element = element;
  cle.Famille = famille;
  cle.Genre = g.Genre;
  // The iterator leaves the table's cursor where it was.
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, relations->GetXi(), TNetRelationFamille::kIndexElementFamilleGenreSousFamille, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* r = static_cast<const TypeRelationFamilleMemoire*>(adresse);
    // Entries that share element, family and kind are adjacent in this index, so the first
    // mismatch ends the list. Without this test the loop would run on into the rubriques of other
    // families and elements.
    if (r->Element != element || r->Famille != famille || r->Genre != g.Genre) break;
    rubriques.push_back(r->SousFamille);
  }
  // Sorted and stripped of duplicates, so the answer does not depend on the index order.
  return TriesUniquesVrex(std::move(rubriques));
}

// The element's key check, whether the rubrique's family applies to the
// kind and whether the element holds it already are the server's. The
// server does not look the element up, though: a number that names no
// article of the kind's table would leave a membership of nothing, so it
// is refused here as the server would.
void AjouterRubriqueALElement(const TGenreElementFamilles& g, uint32_t rubrique, uint32_t element) {
  // An invalid rubrique raises its own key sentence; what fails after this line raises the kind's
  // EchecAjout.
  VerifierCleRubrique(rubrique);
  TNetRelationFamille* relations = TableRelationsFamilleCourante();
  // A missing relation table, a missing table for the kind, an unknown element and a refusal by
  // the service all end in the same message. The tests run from left to right, so the request is
  // sent only once the element is known to exist.
  TNetXi* elements = relations ? relations->TableElements(g.Genre) : nullptr;
  if (!elements || !XiExiste(elements->GetXi(), element) ||
      !AjouterSousFamilleAElementParService(rubrique, element, g.Genre))
    LeverEchecServiceVrex(g.EchecAjout, rubrique, element);
}

// Judged by the replica after the call: a rubrique the element does not
// hold is taken back without error.
void EnleverRubriqueALElement(const TGenreElementFamilles& g, uint32_t rubrique, uint32_t element) {
  VerifierCleRubrique(rubrique);
  // The result of the call is dropped, as the lookup that follows decides. A relation still found
  // there, hence a non-zero article, is the failure.
  EnleverSousFamilleAElementParService(rubrique, element, g.Genre);
  if (ChercherRelationElementSousFamille(rubrique, element, g.Genre) != 0)
    LeverEchecServiceVrex(g.EchecRetrait, rubrique, element);
}

// The default test reads each requested key: one default family (rubrique)
// refuses the whole request before anything is sent.
template <class Table>
void RefuserSiParDefaut(Table* table, const std::vector<uint32_t>& cles, const char* cle) {
  // Without a table nothing is refused here, and the request goes on to the key checks of the
  // deletion.
  if (!table) return;
  for (uint32_t c : cles)
    if (table->EstArticleParDefaut(c)) LeverServiceFamilles(cle);
}

// Has the form SupprimerVarianteAVrex expects of a deletion service: the keys go in, and the
// service fills restes. Families can pass their vectors straight through, whereas the rubrique
// service below needs array objects.
bool SupprimerFamillesVrex(const std::vector<uint32_t>& familles, std::vector<uint32_t>& restes) {
  return SupprimerTableauFamilleParService(familles, restes);
}

bool SupprimerRubriquesVrex(const std::vector<uint32_t>& rubriques, std::vector<uint32_t>& restes) {
  // An empty request is a success without any call, and restes is left as it was.
  if (rubriques.empty()) return true;
  // Not freed at a count of 0: owned here.
  std::unique_ptr<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
  // Receives the keys the service reports in error. They are copied to restes whether the call
  // succeeded or not, before both arrays are freed on return.
  std::unique_ptr<TArrayOfNumero> enErreur(TArrayOfNumero::CreateAvecOptions(true, false));
  tableau->SetTableau(rubriques);
  const bool ok = SupprimerTableauSousFamilleParService(tableau.get(), enErreur.get());
  enErreur->GetTableau(restes);
  return ok;
}

}  // namespace

// ------------------------------------------------- the operations of their own

// Neither reads the family: an unknown one has no rubrique.
uint32_t TVrexFamilles::NombreRubriquesDeLaFamille(TTqVrexCleFamille AFamille) {
  // Without a rubrique table the answer is 0, the same as for a family that has no rubrique.
  return TableSousFamillesCourante() ? CompterSousFamillesDeFamille(static_cast<uint32_t>(AFamille)) : 0;
}

// The rubriques keep the order in which the listing gives them; unlike RubriquesDeLElement,
// nothing is sorted here.
ArrayOfTTqVrexCleRubrique TVrexFamilles::ToutesLesRubriquesDeLaFamille(TTqVrexCleFamille AFamille) {
  std::vector<uint32_t> rubriques;
  ListerSousFamillesDeFamille(static_cast<uint32_t>(AFamille), rubriques);
  return ClesDeNumerosVrex<TTqVrexCleRubrique>(rubriques);
}

// Defines the creation and the search by label for one kind. Both only convert between the port's
// typed key and the plain number, so a rule common to the kinds belongs in the two helpers.
#define TQ_CREER_ACCEDER_FAMILLE_VREX(creer, acceder, genre)                                \
  TTqVrexCleFamille TVrexFamilles::creer(const std::string& ALibelle) {                    \
    return static_cast<TTqVrexCleFamille>(CreerFamilleDuGenre(genre, ALibelle));            \
  }                                                                                         \
  TTqVrexCleFamille TVrexFamilles::acceder(const std::string& ALibelle) {                  \
    return static_cast<TTqVrexCleFamille>(AccederFamilleDuGenre(genre, ALibelle));          \
  }

// The promotion and diploma lines pass the same row, so a family created through one can be found
// through the other.
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreMatiere, AccederFamilleDeMatiereParLibelle, kMatiereFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreEnseignant, AccederFamilleDEnseignantParLibelle, kEnseignantFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenrePromotion, AccederFamilleDePromotionParLibelle, kClasseFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreDiplome, AccederFamilleDeDiplomeParLibelle, kClasseFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreEtudiant, AccederFamilleDEtudiantParLibelle, kEtudiantFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreSalle, AccederFamilleDeSalleParLibelle, kSalleFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreCursus, AccederFamilleDeCursusParLibelle, kCursusFamilles)
TQ_CREER_ACCEDER_FAMILLE_VREX(CreerFamilleDuGenreModule, AccederFamilleDeModuleParLibelle, kModuleFamilles)
#undef TQ_CREER_ACCEDER_FAMILLE_VREX

// The family is not checked: the server refuses an unknown one.
TTqVrexCleRubrique TVrexFamilles::CreerRubriqueDeFamille(TTqVrexCleFamille AFamille, const std::string& ALibelle) {
  const uint32_t famille = static_cast<uint32_t>(AFamille);
  // The label is the only thing checked before the request is sent.
  VerifierLibelleRubrique(ALibelle);
  return static_cast<TTqVrexCleRubrique>(CreerVrex<TCleRubriqueVrex>(
      [&] { return CreerSousFamilleParService(TChaineCourte<30>::DepuisTexte(ALibelle), famille); },
      [&] {
        // The message takes the label as received, then the number of the family.
        LeverEchecServiceVrex(SupVrexFamillesCreationRubriqueImpossible_SD, ALibelle, famille);
      }));
}

// Unknown keys are refused before anything is sent; a failure that names
// none reports the families still there.
void TVrexFamilles::SupprimerTableauDeFamilles(const ArrayOfTTqVrexCleFamille& ATableau) {
  const std::vector<uint32_t> cles = NumerosVrex(ATableau);
  // Runs before the key check made by the deletion, so a request holding both a default family and
  // an unknown one is refused for the default one.
  RefuserSiParDefaut(TableFamilleCourante(), cles, "EcrFamilleNonSupprimable");
  SupprimerVarianteAVrex<TCleFamilleVrex>(cles, &SupprimerFamillesVrex);
}

// A single deletion is a list of one, and so gets the same refusals and messages as the array
// form.
void TVrexFamilles::SupprimerFamille(TTqVrexCleFamille AFamille) { SupprimerTableauDeFamilles({AFamille}); }

void TVrexFamilles::SupprimerTableauDeRubriques(const ArrayOfTTqVrexCleRubrique& ATableau) {
  const std::vector<uint32_t> cles = NumerosVrex(ATableau);
  // Same order as for families, but with the rubrique table and its own sentence.
  RefuserSiParDefaut(TableSousFamillesCourante(), cles, "EcrFamilleRubriqueNonSupprimable");
  SupprimerVarianteAVrex<TCleRubriqueVrex>(cles, &SupprimerRubriquesVrex);
}

void TVrexFamilles::SupprimerRubrique(TTqVrexCleRubrique ARubrique) { SupprimerTableauDeRubriques({ARubrique}); }

// The family is not checked.
TTqVrexCleRubrique TVrexFamilles::AccederRubriqueDeLaFamilleParLibelle(TTqVrexCleFamille AFamille,
                                                                       const std::string& ALibelle) {
  const uint32_t famille = static_cast<uint32_t>(AFamille);
  VerifierLibelleRubrique(ALibelle);
  // The family narrows the search: if families 3 and 5 both hold a rubrique of this label, asking
  // with 5 gives the one of family 5. An unknown family therefore ends in the same not-found
  // message as an unknown label.
  const uint32_t rubrique = ChercherSousFamilleParNom(LibelleStockeFamilles(ALibelle), famille);
  if (rubrique == 0) LeverEchecVrex(SupVrexFamillesRubriquesIntrouvable_SD, ALibelle, famille);
  return static_cast<TTqVrexCleRubrique>(rubrique);
}

// A default family is refused before its new label is looked at; nothing
// is sent for the same label.
void TVrexFamilles::ModifierLibelleFamille(TTqVrexCleFamille AFamille, const std::string& ALibelle) {
  const uint32_t famille = static_cast<uint32_t>(AFamille);
  // Must come first: it makes the family current, and both the label comparison and the service
  // call below work on the current family.
  VerifierCleFamille(famille);
  if (TableFamilleCourante()->EstArticleParDefaut(famille)) LeverServiceFamilles("EcrFamilleNonEditable");
  VerifierLibelleFamille(ALibelle);
  // The comparison is exact, so a change of case alone still counts as a new label and is sent.
  if (NomFamille(CourantVrex<TCleFamilleVrex>()) == ALibelle) return;
  if (!ModifierNomFamilleCouranteParService(LibelleStockeFamilles(ALibelle)))
    LeverEchecServiceVrex(SupVrexFamillesEchecModificationLibelle_D, famille);
}

// Refusals come in the same order as for a family: invalid key, default rubrique, malformed label.
// The rubrique made current by the key check is the one compared and then renamed.
void TVrexFamilles::ModifierLibelleRubrique(TTqVrexCleRubrique ARubrique, const std::string& ALibelle) {
  const uint32_t rubrique = static_cast<uint32_t>(ARubrique);
  VerifierCleRubrique(rubrique);
  if (TableSousFamillesCourante()->EstArticleParDefaut(rubrique))
    LeverServiceFamilles("EcrFamilleRubriqueNonEditable");
  VerifierLibelleRubrique(ALibelle);
  if (CourantVrex<TCleRubriqueVrex>().Nom.Texte() == ALibelle) return;
  if (!ModifierNomSousFamilleCouranteParService(TChaineCourte<30>::DepuisTexte(ALibelle)))
    LeverEchecServiceVrex(SupVrexFamillesEchecModificationLibelleRubrique_D, rubrique);
}

// Defines the listing, the addition and the removal for one kind. TCle is the typed key of the
// element in the port's interface and becomes a plain number here. The listing takes a family as
// its first key, the other two take a rubrique.
#define TQ_RELATIONS_FAMILLES_VREX(lister, ajouter, enlever, TCle, genre)                                 \
  ArrayOfTTqVrexCleRubrique TVrexFamilles::lister(TTqVrexCleFamille AFamille, TCle AElement) {            \
    return ClesDeNumerosVrex<TTqVrexCleRubrique>(                                                         \
        RubriquesDeLElement(genre, static_cast<uint32_t>(AFamille), static_cast<uint32_t>(AElement)));     \
  }                                                                                                       \
  void TVrexFamilles::ajouter(TTqVrexCleRubrique ARubrique, TCle AElement) {                              \
    AjouterRubriqueALElement(genre, static_cast<uint32_t>(ARubrique), static_cast<uint32_t>(AElement));   \
  }                                                                                                       \
  void TVrexFamilles::enlever(TTqVrexCleRubrique ARubrique, TCle AElement) {                              \
    EnleverRubriqueALElement(genre, static_cast<uint32_t>(ARubrique), static_cast<uint32_t>(AElement));   \
  }

// The promotion and diploma lines differ in key type but share kClasseFamilles, so a promotion
// listed here is checked by VerifierCleDiplome.
TQ_RELATIONS_FAMILLES_VREX(RubriqueDeLaMatiereDeFamille, AjouterUneRubriqueALaMatiere, EnleverUneRubriqueALaMatiere,
                           TTqVrexCleMatiere, kMatiereFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDeLEnseignantDeFamille, AjouterUneRubriqueALEnseignant,
                           EnleverUneRubriqueALEnseignant, TTqVrexCleEnseignant, kEnseignantFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDeLaPromotionDeFamille, AjouterUneRubriqueALaPromotion,
                           EnleverUneRubriqueALaPromotion, TTqVrexClePromotion, kClasseFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDuDiplomeDeFamille, AjouterUneRubriqueAuDiplome, EnleverUneRubriqueAuDiplome,
                           TTqVrexCleDiplome, kClasseFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDeLEtudiantDeFamille, AjouterUneRubriqueALEtudiant, EnleverUneRubriqueALEtudiant,
                           TTqVrexCleEtudiant, kEtudiantFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDeLaSalleDeFamille, AjouterUneRubriqueALaSalle, EnleverUneRubriqueALaSalle,
                           TTqVrexCleSalle, kSalleFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDuCursusDeFamille, AjouterUneRubriqueAuCursus, EnleverUneRubriqueAuCursus,
                           TTqVrexCleCursus, kCursusFamilles)
TQ_RELATIONS_FAMILLES_VREX(RubriqueDuModuleDeFamille, AjouterUneRubriqueAuModule, EnleverUneRubriqueAuModule,
                           TTqVrexCleModule, kModuleFamilles)
#undef TQ_RELATIONS_FAMILLES_VREX

}  // namespace tq
