/*
 * Courses and their relations with resources are created and changed here, with fathers and
 * children kept in step. A relation says in which weeks a resource takes part in a course; when a
 * child's relation changes, those of its father are rebuilt as the union of the children's. An
 * attribute can also be set on some weeks only, which splits the course and writes on the
 * fraction. Public operations nest freely, each opening its own operation, and the ones that write
 * relations add a transaction guard. Several array operations only refuse with a message.
 */
#include "services/business/service_cours.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <set>
#include <utility>

#include "base/core/format.h"
#include "base/debogage/journal_debug.h"
#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/placement_cours.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/walks/tests_base.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "services/client/journal_operations.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/protection_salle.h"

namespace tq {

// The %s takes the name of the refused method.
TQ_RESSOURCE(ServiceCours, RS_OperationAVenir_S, "L'opération %s du service des cours n'est pas encore disponible.");

namespace {

constexpr int kDroitCreerCours = 30;
constexpr int kDroitModifierCours = 32;
// These codes name an operation to the notifier; creation and adding resources also pass theirs to
// the operations journal.
constexpr uint8_t kOperationCreation = 3;
constexpr uint8_t kOperationAjoutRessources = 29;
constexpr uint8_t kOperationModificationPeriode = 35;

// As this is declared noreturn, the methods that call it need no return statement. It must
// therefore keep ending in a call that does not come back.
[[noreturn]] void OperationAVenir(const char* nom) {
  RefuserOperation(Formater(ChargerRessource(ServiceCours_RS_OperationAVenir_S), {std::string(nom)}));
}

// A null result counts as success, since many operations return null when all went well. A
// cancellation is not an error, yet it is not a success either.
bool EstSucces(IResultat* r) { return !r || (!r->EstErreur() && !r->EstAnnulation()); }

// A room resource standing for exactly one room is a single room; with any other count it is
// treated as a group.
bool EstGroupeDeSalles(const TypeRessourceMemoire& r) { return r.Genre == GenreSalle && r.Salle.NombreSalles != 1; }

// A course's relations with a resource in rank order (ascending articles).
std::vector<std::pair<uint32_t, TypeDomaine>> RelationsParRang(TNetRelationCours* t, uint32_t cours,
                                                               uint32_t ressource) {
  std::vector<std::pair<uint32_t, TypeDomaine>> v;
  ParcourirRelationsDeRessource(t, ressource, cours, [&](uint32_t a, const TypeRelationCoursMemoire& r) {
    v.emplace_back(a, r.Semaines);
    return false;
  });
  // Callers use the index in this list as the relation's rank, so the order must not depend on how
  // the walk meets the articles.
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return v;
}

}  // namespace

// Entry and exit are tied to the object's life, so the section is also left when an exception
// passes through.
TSectionTraitementCours::TSectionTraitementCours() { EntrerSectionTraitementCours(); }
TSectionTraitementCours::~TSectionTraitementCours() { SortirSectionTraitementCours(); }
// The same pairing for the course position: saved on construction, restored on every way out of
// the scope.
TGardeCurseurCours::TGardeCurseurCours() { SauverPositionCours(); }
TGardeCurseurCours::~TGardeCurseurCours() { RestaurerPositionCours(); }

// Does not return normally: should Declencher come back, the throw still ends the operation.
// Callers count on this and go straight on to use what they have just tested.
void TServiceCours::Lever(TResultat* resultat) {
  Ref<IResultat> r(resultat);
  r->Declencher();
  throw EResultat(r);
}

// Callers keep the returned reference in a local variable, so that the notifier lives until their
// operation ends.
Ref<INotifieurDebutFinOperationCours> TServiceCours::Notifieur(uint8_t code) {
  return TOperationUtilisateur::CreerNotifieurOperation(code, &BaseCouranteTQ());
}

// ------------------------------------------------------------ frames

Ref<IResultat> TServiceCours::ExecuterTableauCours(uint8_t code, const std::vector<uint32_t>& cours,
                                                   TypeOptionOperationTableau option, const TTravailCours& travail,
                                                   std::vector<uint32_t>* destination, bool journaliser) {
  // Not an operation of its own: a right added to a worker is asked per
  // course when the array is called directly.
  const auto notifieur = Notifieur(code);
  // The vector is emptied before the courses are read, so it must not be the same one as cours.
  if (destination) {
    destination->clear();
    destination->reserve(cours.size());
  }
  return ExecuterTableau(GetNetCours(), cours, option, [&](uint32_t c, uint32_t&) -> Ref<IResultat> {
    // The course's own number goes in before the work and is replaced only on success, so the
    // entries follow the courses handled. With courses 5 and 8, where 5 ends as 12 and 8 returns
    // an error, the vector holds 12 and 8.
    if (destination) destination->push_back(c);
    uint32_t dest = c;
    Ref<IResultat> r = travail(c, dest);
    if (EstSucces(r.get())) {
      if (destination) destination->back() = dest;
      // The journal gets the number received, not the one the work may have put in its place.
      if (journaliser) JournaliserOperation(code, true, c);
    }
    return r;
  });
}

Ref<IResultat> TServiceCours::ModifierAttributSurDomaine(uint32_t cours, const TypeDomaine& semaines,
                                                         const TAttributCours& attribut, uint32_t& destination) {
  TOperationService operation;
  // Set at once, so the early return below still gives the caller a valid number.
  destination = cours;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitModifierCours);
  // An attribute without a table has a value that is not an article number, so there is nothing to
  // look up.
  if (attribut.table) VerifierArticle(attribut.table, attribut.valeur, 0);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  // A course that is not a father is skipped when it already holds the value. A father is handled
  // through its children, unless its set of compactability flags contains NonEvaluable; the
  // enumerator is a bit position there, so a value of 3 would test mask 8.
  if (c.Parente != CoursPere) {
    if (attribut.tient(c)) return resultat;
    EtapeDomaine(cours, semaines, attribut);
  } else if (!(c.Compactabilite & (1u << NonEvaluable))) {
    for (uint32_t fils : TCours::GetCoursFils(cours)) EtapeDomaine(fils, semaines, attribut);
  }
  // Splitting may have left pieces that can be joined again. The number that comes out can differ
  // from the one passed in, hence the output parameter.
  destination = CompacterCours(cours);
  return resultat;
}

// Sets the attribute on one simple or child course, for the given weeks only. A father is refused,
// since its children carry the change.
void TServiceCours::EtapeDomaine(uint32_t cours, const TypeDomaine& semaines, const TAttributCours& attribut) {
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), cours, 0, &c);
  if (c.Parente == CoursPere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  // Refused rather than skipped: for a father, one child with no week in common ends the whole
  // change.
  if (!DomainesSeRencontrent(TCours::GetDomaineCours(cours), semaines))
    Lever(Nouveau<TResultatBaseModificationImpossible>());
  // A movable course that has no place yet is not split: the attribute goes on the whole of it.
  if (c.Mobile && c.Place == GetPlaceNonPlace(&BaseCouranteTQ())) {
    EtapeEcriture(cours, attribut);
    return;
  }
  // A movable course past the APoser state is judged on the weeks it occupies; a fixed one, or one
  // still to be placed, on its potential weeks.
  const TypeDomaine& requis = (c.Etat != APoser && c.Mobile) ? c.DomaineCours : c.DomainePotentiel;
  if (!DomainesSeRencontrent(requis, semaines)) Lever(Nouveau<TResultatBaseModificationImpossible>());
  uint32_t dans = 0, hors = 0;
  // The size of the fraction is the number of valid weeks asked for: bits 1, 2 and 5, if all
  // valid, give 3.
  const auto nombre = static_cast<uint32_t>(std::popcount(SemainesValides(semaines).Bits));
  Ref<IResultat> r = FractionnerSurDomaine(cours, semaines, nombre, dans, hors);
  // After a successful split only the fraction inside the weeks is written. If the split comes
  // back with an error, the attribute is written on the whole course.
  EtapeEcriture(!r || !r->EstErreur() ? dans : cours, attribut);
}

void TServiceCours::EtapeEcriture(uint32_t cours, const TAttributCours& attribut) {
  // Upwards, a child's father then its own father.
  for (uint32_t k = cours; k;) {
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), k, 0, &c);
    attribut.affecter(c);
    ModifierArticle(GetNetCours(), k, &c);
    // The climb ends at the first course that is not a child: from child 20 of a simple father 9,
    // the loop writes 20, then 9, then gets 0.
    k = c.Parente == CoursFils ? TCours::GetCoursPere(k) : 0;
  }
}

Ref<IResultat> TServiceCours::FractionnerSurDomaine(uint32_t cours, const TypeDomaine& semaines, uint32_t nombre,
                                                    uint32_t& dansFraction, uint32_t& horsFraction) {
  // Turns a raised result into a returned one, because EtapeDomaine has a fallback for a split
  // that fails. Other kinds of exception still pass through.
  try {
    return Fractionner(cours, DomaineVersHebdomadaire(semaines), nombre, dansFraction, horsFraction);
  } catch (EResultat& e) {
    return e.GetResultat();
  }
}

// ------------------------------------------------------------ creation

Ref<IResultat> TServiceCours::Creer(uint32_t ANumeroMatiere, uint32_t ADuree,
                                    const std::vector<uint32_t>& AListeRessource, const TDomaineDynArray& AListeDomaine,
                                    bool AEstVariable, const TypeDomaineHebdomadaire& ADomaineCours,
                                    const TypeDomaineHebdomadaire& ADomainePotentiel, int32_t ANombreSemaine,
                                    bool AEstMobile, bool AEstCumulable, uint32_t& ANumeroCree) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationCreation);
  // The two lists run in parallel, the weeks at index i belonging to the resource at index i. A
  // course without any resource is refused.
  if (AListeRessource.empty() || AListeRessource.size() != AListeDomaine.size())
    Lever(Nouveau<TResultatBaseContexteIncorrect>());
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitCreerCours);
  VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
  const uint32_t nonPlace = GetPlaceNonPlace(&BaseCouranteTQ());
  // Value-initialised, so the fields not set below are zero rather than indeterminate.
  TypeCoursMemoire c{};
  c.Parente = CoursSimple;
  c.Etat = APoser;
  c.Travail = 1;
  c.Extrait = 1;
  // The place and the reference place both start on the special "not placed" value, in keeping
  // with the state APoser.
  c.Place = nonPlace;
  c.PlaceReference = nonPlace;
  c.Ponderation = c.PonderationT2 = GetPonderationParDefaut();
  c.Typologie = ArticleTypologieAucun();
  c.Protection = AccesLibre;
  AffecterReferenceUtilisateur(c.Proprietaire, BaseUtilisateurs().GetIdentifiantUtilisateurCourant());
  c.Site = 0;
  c.DomaineCours = DomaineDepuisHebdomadaire(ADomaineCours);
  c.DomainePotentiel = DomaineDepuisHebdomadaire(ADomainePotentiel);
  c.Mobile = AEstMobile ? 1 : 0;
  // AEstCumulable counts only for a variable course: variable and cumulable gives Superposable,
  // variable alone SansSuperposition, and not variable NonFractionnable whatever the other flag
  // says.
  c.Fractionnement = !AEstVariable ? NonFractionnable : AEstCumulable ? Superposable : SansSuperposition;
  c.Duree = ADuree;
  c.NombreSemaines = static_cast<uint32_t>(ANombreSemaine);
  c.Matiere = ANumeroMatiere;
  uint32_t cree = 0;
  // The course has to exist before its relations: they store its number, and CreerRelationCours
  // reads it back to limit their weeks.
  CreerArticle(GetNetCours(), &c, cree);
  for (size_t i = 0; i < AListeRessource.size(); ++i) {
    uint32_t relation = 0;
    CreerRelationCours(cree, AListeRessource[i], AListeDomaine[i], true, relation);
  }
  // Run once all the relations are in place, as it judges the finished course; a failure is raised
  // while the transaction is still open.
  if (!VerifierCours(cree, 0)) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  JournaliserOperation(kOperationCreation, true, cree);
  // Given to the caller last, so a refused creation leaves its variable as it was.
  ANumeroCree = cree;
  return resultat;
}

// ------------------------------------------------------------ relations

Ref<IResultat> TServiceCours::CreerRelationCours(const uint32_t& ANumeroCours, const uint32_t& ANumeroRessource,
                                                 const TypeDomaineHebdomadaire& ADomaine,
                                                 const bool& ATesterSiRessourceProtegee, uint32_t& ANumeroCree) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModificationPeriode);
  operation.VerifierDroitAjoute(kDroitModifierCours);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // A protected room is refused only when the caller asks for the test.
  if (ATesterSiRessourceProtegee && EstSalleProtegeePourService(ANumeroRessource))
    Lever(Nouveau<TResultatBaseDroitsInsuffisants>());
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), ANumeroCours, 0, &c);
  TypeRessourceMemoire r;
  LireArticle(GetNetRessource(), ANumeroRessource, kRefuserArticleParDefaut, &r);
  TNetRelationCours* relations = GetNetRelationCours();
  // Several relations between one course and one group of rooms are allowed, each counting for one
  // more room. Any other resource may have a single relation with a course.
  if (!EstGroupeDeSalles(r) && TRelationCours::ChercherRelationRessourceCours(ANumeroRessource, ANumeroCours))
    Lever(Nouveau<TResultatBaseContexteIncorrect>());
  // The weeks a relation may cover depend on the course: its own weeks if it is fixed, its
  // potential weeks if it is movable, and the father's potential weeks if it is a movable child.
  TypeDomaine limite = c.DomainePotentiel;
  if (!c.Mobile) {
    limite = c.DomaineCours;
  } else if (c.Parente == CoursFils) {
    TypeCoursMemoire pere;
    LireArticle(GetNetCours(), TCours::GetCoursPere(ANumeroCours), 0, &pere);
    limite = pere.DomainePotentiel;
  }
  // Weeks outside the limit are dropped without an error: bits 1110 asked under a limit of 0111
  // leave 0110.
  const TypeDomaine semaines = SemainesValides(TypeDomaine{DomaineDepuisHebdomadaire(ADomaine).Bits & limite.Bits});
  // With no week left nothing is created and ANumeroCree is not written, so a caller must give it
  // a value beforehand if it wants to tell the cases apart.
  if (semaines.EstVide()) return resultat;
  TypeRelationCoursMemoire nouvelle{};
  nouvelle.Ressource = ANumeroRessource;
  nouvelle.Cours = ANumeroCours;
  nouvelle.Semaines = semaines;
  nouvelle.GenreRessource = r.Genre;
  uint32_t cree = 0;
  CreerArticle(relations, &nouvelle, cree);
  // Must follow the creation, since it works from the relation's number.
  TRelationCours::ActualiserRessource(cree);
  ANumeroCree = cree;
  return resultat;
}

Ref<IResultat> TServiceCours::ModifierRelationCours(const uint32_t& ANumeroRelationCours,
                                                    const TypeDomaineHebdomadaire& ADomaine) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModificationPeriode);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitModifierCours);
  TNetRelationCours* relations = GetNetRelationCours();
  TypeRelationCoursMemoire rel;
  LireArticle(relations, ANumeroRelationCours, 0, &rel);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), rel.Cours, 0, &c);
  VerifierArticle(GetNetRessource(), rel.Ressource, kRefuserArticleParDefaut);
  TypeDomaine semaines = DomaineDepuisHebdomadaire(ADomaine);
  // Only a fixed course narrows the weeks here, to those it occupies.
  if (!c.Mobile) semaines.Bits &= c.DomaineCours.Bits;
  semaines = SemainesValides(semaines);
  // A relation without weeks is not kept: emptying it amounts to deleting it.
  if (semaines.EstVide()) {
    SupprimerRelationCours(ANumeroRelationCours, false);
  } else {
    rel.Semaines = semaines;
    ModifierArticle(relations, ANumeroRelationCours, &rel);
  }
  // The father's relations are derived from its children's, so a change on a child rebuilds them.
  // The rebuild comes back through this method for the father, but a father is not a child, so the
  // recursion stops there.
  if (c.Parente == CoursFils) {
    // The work on the father may move the current course, which the guard puts back at the end of
    // this block.
    TGardeCurseurCours position;
    const uint32_t pere = TCours::GetCoursPere(rel.Cours);
    if (pere && TCours::GetNombreCoursFils(pere) > 0) MAJRelationsCoursPourPereNumero(pere);
  }
  return resultat;
}

void TServiceCours::SupprimerRelationCoursFils(uint32_t fils, uint32_t ressource, uint32_t rang) {
  const auto relations = RelationsParRang(GetNetRelationCours(), fils, ressource);
  // A child may have fewer relations than its father. With relations 31 and 40, rank 1 removes 40
  // and rank 2 removes nothing.
  if (rang < relations.size()) SupprimerRelationCours(relations[rang].first, false);
}

Ref<IResultat> TServiceCours::SupprimerRelationCours(const uint32_t& ANumeroRelationCours, const bool& AAussiLesFils) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModificationPeriode);
  operation.VerifierDroitAjoute(kDroitModifierCours);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRelationCours* relations = GetNetRelationCours();
  TypeRelationCoursMemoire rel;
  LireArticle(relations, ANumeroRelationCours, 0, &rel);
  // Tells the handler below whether the failure came before or after the article was removed, so
  // that it is not deleted twice.
  bool supprimee = false;
  try {
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), rel.Cours, 0, &c);
    // Has to come while the relation still exists, as it is found by its number.
    TRelationCours::ActualiserRessource(ANumeroRelationCours);
    if (c.Parente == CoursPere && AAussiLesFils) {
      // Father and child relations share no number; they correspond by rank. If the father has
      // relations 10 and 14 with a group of rooms, deleting 14 (rank 1) removes the second
      // relation of each child with that group. The rank is taken before the deletion, which would
      // shift it.
      const auto rangs = RelationsParRang(relations, rel.Cours, rel.Ressource);
      const auto it = std::find_if(rangs.begin(), rangs.end(),
                                   [&](const auto& p) { return p.first == ANumeroRelationCours; });
      const auto rang = static_cast<uint32_t>(it - rangs.begin());
      for (uint32_t fils : TCours::GetCoursFils(rel.Cours)) SupprimerRelationCoursFils(fils, rel.Ressource, rang);
    }
    SupprimerArticle(relations, ANumeroRelationCours);
    supprimee = true;
    // Recomputed only after the deletion, so that the result reflects the relations that remain.
    if (c.Parente == CoursPere) CalculerCompactabiliteCoursPere(rel.Cours);
  } catch (std::exception& e) {
    // The deletions of courses and resources count on the relation going.
    EcrireJournalDebug(std::string("SupprimerRelationCours ") + std::to_string(ANumeroRelationCours) + " : " +
                       e.what());
    if (!supprimee) SupprimerArticle(relations, ANumeroRelationCours);
  }
  return resultat;
}

Ref<IResultat> TServiceCours::SupprimerRelationCoursCoursEtRessource(const uint32_t& ANumeroCours,
                                                                     const uint32_t& ANumeroRessource) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModificationPeriode);
  operation.VerifierDroitAjoute(kDroitModifierCours);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetCours(), ANumeroCours, 0);
  VerifierArticle(GetNetRessource(), ANumeroRessource, kRefuserArticleParDefaut);
  // The list is complete before the first deletion, so removing relations does not disturb the
  // walk. With no relation between the two, nothing happens.
  for (const auto& [relation, semaines] : RelationsParRang(GetNetRelationCours(), ANumeroCours, ANumeroRessource))
    SupprimerRelationCours(relation, false);
  return resultat;
}

Ref<IResultat> TServiceCours::MAJRelationsCoursPourPereNumero(const uint32_t& ANumeroCours) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), ANumeroCours, 0, &c);
  if (c.Parente != CoursPere) Lever(Nouveau<TResultatBaseContexteIncorrect>());
  const std::vector<uint32_t> fils = TCours::GetCoursFils(ANumeroCours);
  // A set, because several children often share a resource and each must be rebuilt once. It is
  // filled before anything is written, so no relation changes during the walk.
  std::set<uint32_t> ressources;
  for (uint32_t f : fils)
    ParcourirRelationsDuCours(GetNetRelationCours(), f, 0, [&](uint32_t, const TypeRelationCoursMemoire& r) {
      ressources.insert(r.Ressource);
      return false;
    });
  for (uint32_t r : ressources) MAJRelationsCoursPereRessource(ANumeroCours, fils, r);
  return resultat;
}

// Rebuilds the father's relations with one resource, rank by rank: the relation of rank n gets the
// union of the weeks the children have at rank n. If one child has weeks {1,2} and {2} and another
// {3}, the father gets {1,2,3} and {2}.
void TServiceCours::MAJRelationsCoursPereRessource(uint32_t pere, const std::vector<uint32_t>& fils,
                                                   uint32_t ressource) {
  TNetRelationCours* relations = GetNetRelationCours();
  // The ranks are those before the rebuild: a relation deleted on the way
  // shifts nobody's occurrence.
  const auto duPere = RelationsParRang(relations, pere, ressource);
  std::vector<std::vector<std::pair<uint32_t, TypeDomaine>>> desFils;
  desFils.reserve(fils.size());
  for (uint32_t f : fils) desFils.push_back(RelationsParRang(relations, f, ressource));
  // The loop has no bound of its own: it runs through all the father's relations, then goes on
  // while some child still has weeks at that rank.
  for (size_t n = 0;; ++n) {
    TypeDomaine w{};
    for (const auto& v : desFils)
      if (n < v.size()) w.Bits |= v[n].second.Bits;
    w = SemainesValides(w);
    if (n < duPere.size()) {
      // When no child has weeks at this rank, w is empty and ModifierRelationCours deletes the
      // father's surplus relation.
      ModifierRelationCours(duPere[n].first, DomaineVersHebdomadaire(w));
    } else if (w.EstVide()) {
      break;
    } else {
      uint32_t cree = 0;
      CreerRelationCours(pere, ressource, DomaineVersHebdomadaire(w), true, cree);
    }
  }
}

Ref<IResultat> TServiceCours::AjouterGroupeDeSalles(const uint32_t& ANumero, const uint32_t& ANumeroGroupeDeSalles,
                                                    const TypeDomaineHebdomadaire& ADomaine) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationAjoutRessources);
  operation.VerifierDroitAjoute(kDroitModifierCours);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // Each relation with the group stands for one room per week, so adding a room means finding, for
  // each week, a relation that does not have it yet.
  const auto existantes = RelationsParRang(GetNetRelationCours(), ANumero, ANumeroGroupeDeSalles);
  TypeDomaine x = SemainesValides(DomaineDepuisHebdomadaire(ADomaine));
  if (!existantes.empty()) {
    VerifierArticle(GetNetRessource(), ANumeroGroupeDeSalles, 0);
    // Each week of the set gains one more room of the group.
    for (const auto& [relation, semaines] : existantes) {
      // Each relation takes the weeks it lacks, and those it already had go on to the next. Adding
      // {1,2} to relations {1} and {3} turns the first into {1,2}, passes {1} on, and turns the
      // second into {1,3}.
      if (x.EstVide()) break;
      ModifierRelationCours(relation, DomaineVersHebdomadaire(TypeDomaine{semaines.Bits | x.Bits}));
      x.Bits &= semaines.Bits;
    }
  }
  // The weeks left here were already in every existing relation, or there was none, so they need a
  // new one.
  if (!x.EstVide()) {
    uint32_t cree = 0;
    CreerRelationCours(ANumero, ANumeroGroupeDeSalles, DomaineVersHebdomadaire(x), true, cree);
  }
  JournaliserOperation(kOperationAjoutRessources, true, ANumero);
  return resultat;
}

// ------------------------------------------------------------ not built yet

Ref<IResultat> TServiceCours::DupliquerTableau(const std::vector<uint32_t>&, const TypeDomaineHebdomadaire&,
                                               std::vector<uint32_t>&, TypeOptionOperationTableau) {
  // From here to the proxies, the methods refuse at once with their own name in the message; they
  // read no argument and write no output.
  OperationAVenir("DupliquerTableau");
}
Ref<IResultat> TServiceCours::ModifierPonderationTableau(const std::vector<uint32_t>&, uint32_t,
                                                         const TypeDomaineHebdomadaire&, std::vector<uint32_t>&,
                                                         TypeOptionOperationTableau) {
  OperationAVenir("ModifierPonderationTableau");
}
Ref<IResultat> TServiceCours::ModifierPonderationT2Tableau(const std::vector<uint32_t>&, uint32_t,
                                                           const TypeDomaineHebdomadaire&, std::vector<uint32_t>&,
                                                           TypeOptionOperationTableau) {
  OperationAVenir("ModifierPonderationT2Tableau");
}
Ref<IResultat> TServiceCours::ModifierTypologieTableau(const std::vector<uint32_t>&, uint32_t,
                                                       const TypeDomaineHebdomadaire&, std::vector<uint32_t>&,
                                                       TypeOptionOperationTableau) {
  OperationAVenir("ModifierTypologieTableau");
}
Ref<IResultat> TServiceCours::ModifierSiteTableau(const std::vector<uint32_t>&, uint32_t,
                                                  const TypeDomaineHebdomadaire&, std::vector<uint32_t>&,
                                                  TypeOptionOperationTableau) {
  OperationAVenir("ModifierSiteTableau");
}
Ref<IResultat> TServiceCours::ModifierMemoTableau(const std::vector<uint32_t>&, const std::string&,
                                                  const TypeDomaineHebdomadaire&, std::vector<uint32_t>&,
                                                  TypeOptionOperationTableau) {
  OperationAVenir("ModifierMemoTableau");
}
Ref<IResultat> TServiceCours::ModifierMatiereTableauPere(const std::vector<uint32_t>&, uint32_t,
                                                         TypeOptionOperationTableau) {
  OperationAVenir("ModifierMatiereTableauPere");
}
Ref<IResultat> TServiceCours::ModifierMatiere(uint32_t, uint32_t, const TypeDomaineHebdomadaire&, uint32_t&) {
  OperationAVenir("ModifierMatiere");
}
Ref<IResultat> TServiceCours::ModifierDureeTableau(const std::vector<uint32_t>&, uint32_t, bool, bool,
                                                   const TypeDomaineHebdomadaire&, std::vector<uint32_t>&,
                                                   TypeOptionOperationTableau) {
  OperationAVenir("ModifierDureeTableau");
}
Ref<IResultat> TServiceCours::RemplacerRessourcesPourTableau(const std::vector<uint32_t>&, std::vector<uint32_t>&,
                                                             uint32_t, const std::vector<uint32_t>&,
                                                             const TypeDomaineHebdomadaire&, bool,
                                                             TypeOptionOperationTableau) {
  OperationAVenir("RemplacerRessourcesPourTableau");
}
Ref<IResultat> TServiceCours::AjouterRessourceNumero(uint32_t, uint32_t, const TypeDomaineHebdomadaire&, bool) {
  OperationAVenir("AjouterRessourceNumero");
}
Ref<IResultat> TServiceCours::SoustraireRessourceNumero(uint32_t, uint32_t, const TypeDomaineHebdomadaire&,
                                                        const TypeDomaineHebdomadaire&, uint32_t, bool) {
  OperationAVenir("SoustraireRessourceNumero");
}
Ref<IResultat> TServiceCours::ModifierEffectifTableau(const std::vector<uint32_t>&, uint32_t,
                                                      TypeOptionOperationTableau) {
  OperationAVenir("ModifierEffectifTableau");
}
Ref<IResultat> TServiceCours::ModifierStatusExportVornexaTableau(const std::vector<uint32_t>&,
                                                                 TypeStatusExportationVornexa,
                                                                 TypeOptionOperationTableau) {
  OperationAVenir("ModifierStatusExportVornexaTableau");
}
Ref<IResultat> TServiceCours::ModifierRegroupementDuTableau(const std::vector<uint32_t>&, uint32_t,
                                                            TypeOptionOperationTableau) {
  OperationAVenir("ModifierRegroupementDuTableau");
}
Ref<IResultat> TServiceCours::ModifierRespecterPausesTableau(const std::vector<uint32_t>&, bool,
                                                             TypeOptionOperationTableau) {
  OperationAVenir("ModifierRespecterPausesTableau");
}
Ref<IResultat> TServiceCours::SupprimerTableau(const std::vector<uint32_t>&, const TypeDomaineHebdomadaire&,
                                               TypeEnsembleEtatCours, TypeOptionOperationTableau) {
  OperationAVenir("SupprimerTableau");
}
Ref<IResultat> TServiceCours::ModifierProprietesPlacementTableau(const std::vector<uint32_t>&, const bool&,
                                                                 const TypeMobiliteCours&,
                                                                 TypeOptionOperationTableau) {
  OperationAVenir("ModifierProprietesPlacementTableau");
}
Ref<IResultat> TServiceCours::ModifierDomaineRessourceNumeroTableau(const uint32_t&, const std::vector<uint32_t>&,
                                                                    const TypeDomaineHebdomadaire&,
                                                                    const TypeDomaineHebdomadaire&, const bool&,
                                                                    const bool&, const bool&, uint32_t&,
                                                                    TypeOptionOperationTableau) {
  OperationAVenir("ModifierDomaineRessourceNumeroTableau");
}

void TServiceCours::DeclarerProxies() {
  DeclarerProxy(IServiceCours::IID, NouveauProxyArticles(InfoInterface<IServiceCours>()));
}

TQ_DECLARER_CLASSE(TServiceCours);

namespace {
// The initialiser is there for its effect, registering the factory under 12; this number has to
// differ from those of the other services.
const bool gCoursRecense = RecenserService(12, &FabriquerService<TServiceCours>);
}  // namespace

}  // namespace tq
