// The course service's availabilities and protections.
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/protection_cours.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "services/business/service_cours.h"
#include "services/client/journal_operations.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// The one right number in this file: the protection methods check it as well as the availability
// ones, so changing it moves both groups.
constexpr int kDroitDisponibilites = 32;
// The operation numbers are handed to Notifieur, and this one to JournaliserOperation too, so the
// notice and the journal entry of a protection change carry the same number.
constexpr uint8_t kOperationModifDroitsAcces = 10;
constexpr uint8_t kOperationModifIndispo = 37;
// Any owner kind but a resource's.
constexpr int kDisponibilitesCours = 0;

// Both bounds are included and count places across the whole week: day times places per day, plus
// the place in the day. With 10 places a day, place 4 of day 2 is 24.
struct TRectangle {
  uint32_t premiere;
  uint32_t derniere;
};

// The rectangles of a day range in day order: one over whole days or a
// single day, else one per day; none when the last day comes first.
std::vector<TRectangle> RectanglesJours(uint32_t premierJour, uint32_t dernierJour, uint32_t debut, uint32_t fin) {
  // The places per day and the open days come from the current parameters, so the same arguments
  // can give other rectangles under another grid. If s were 0 the test below would raise, which
  // keeps s - 1 from wrapping further down.
  const auto s = static_cast<uint32_t>(NombrePlacesParJour());
  const auto jours = static_cast<uint32_t>(JoursOuvresCourants().GetNombreJoursOuvres());
  // Outside the grid a place would land on another day or beyond the week.
  if (premierJour >= jours || dernierJour >= jours || debut >= s || fin >= s || debut > fin)
    TServiceCours::Lever(Nouveau<TResultatBaseContexteIncorrect>());
  std::vector<TRectangle> v;
  // The bounds are tested first, so a reversed range raises if a day lies outside the week and
  // gives no rectangle otherwise.
  if (dernierJour < premierJour) return v;
  // Whole days touch one another in week numbering, so one rectangle covers them. With 10 places a
  // day, days 1 to 3 over places 0 to 9 give 10 to 39.
  if (premierJour == dernierJour || (debut == 0 && fin == s - 1)) {
    v.push_back({premierJour * s + debut, dernierJour * s + fin});
  } else {
    // Part days leave gaps, so each day needs its own rectangle. With 10 places a day, days 1 to 3
    // over places 2 to 4 give 12 to 14, 22 to 24 and 32 to 34; a single 12 to 34 would also cover
    // the hours between.
    for (uint32_t d = premierJour; d <= dernierJour; ++d) v.push_back({d * s + debut, d * s + fin});
  }
  return v;
}

}  // namespace

// Changes one course over a range of days: right, protection, owner, then one base call per
// rectangle. The state in resultatDispo is kept up to date along the way because a raise leaves
// without a returned result, and the table variant still has to count the course.
Ref<IResultat> TServiceCours::ChangerDisponibiliteJours(bool ajout, uint32_t cours, uint8_t genre,
                                                        const TypeDomaine& semaines, uint32_t premierJour,
                                                        uint32_t dernierJour, uint32_t debut, uint32_t fin,
                                                        TypeResultatModificationDisponibilite& resultatDispo) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModifIndispo);
  // Set before the first check, so that a refused right, an unreadable course or bad bounds leave
  // an error and not the caller's old value.
  resultatDispo = RMI_Erreur;
  // Declared before the guard that takes it, so it is still alive when the guard is destroyed.
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitDisponibilites);
  if (EstCoursProtegePourUtilisateur(cours)) {
    // Written before the raise, since nothing after it runs; ChangerDisponibiliteTableau reads it
    // in its catch to count a protected course.
    resultatDispo = RMI_Protege;
    TServiceCours::Lever(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>());
  }
  // Availabilities are written under the father: with child 12 of father 7, both adding and
  // removing act on 7. A course that is not a child is its own owner.
  uint32_t proprietaire = 0;
  if (ajout) {
    TypeCoursMemoire c;
    LireArticle(GetNetCours(), cours, 0, &c);
    proprietaire = c.Parente == CoursFils ? TCours::GetCoursPere(cours) : cours;
  } else {
    proprietaire = TCours::GetCoursPereOuSoi(cours);
  }
  // The rectangles are computed once, after the right and the protection, so those refusals come
  // before one for bad bounds. Note the argument order of the base calls: the last place goes
  // before the first.
  for (const TRectangle& r : RectanglesJours(premierJour, dernierJour, debut, fin)) {
    Ref<IResultat> sans;
    if (ajout)
      TServiceDonnee::AjouterDisponibilite(kDisponibilitesCours, proprietaire, sans, genre, semaines, r.derniere,
                                           r.premiere);
    else
      TServiceDonnee::EnleverDisponibilite(kDisponibilitesCours, proprietaire, sans, genre, semaines, r.derniere,
                                           r.premiere);
  }
  // Reached when no rectangle raised; a range without rectangles ends here as well.
  resultatDispo = RMI_OK;
  return resultat;
}

// Runs the change on each course that ExecuterTableau hands over and counts the outcomes. Each
// course goes through ChangerDisponibiliteJours with its own operation and transaction guard, and
// option is left to ExecuterTableau.
Ref<IResultat> TServiceCours::ChangerDisponibiliteTableau(bool ajout, const std::vector<uint32_t>& cours,
                                                          uint8_t genre, const TypeDomaine& semaines,
                                                          uint32_t premierJour, uint32_t dernierJour, uint32_t debut,
                                                          uint32_t fin, uint32_t& totalementTraites,
                                                          uint32_t& traitesPartiellement, uint32_t& proteges,
                                                          TypeOptionOperationTableau option) {
  // The counters are only incremented afterwards, so the caller's earlier values must be cleared
  // here.
  totalementTraites = traitesPartiellement = proteges = 0;
  const auto notifieur = Notifieur(kOperationModifIndispo);
  // An error falls in none of the three counters, so their sum can be below the number of courses.
  // If courses 5, 6 and 7 are run and only 6 is protected, the counts are 2, 0 and 1.
  const auto compter = [&](TypeResultatModificationDisponibilite r) {
    if (r == RMI_OK) ++totalementTraites;
    if (r == RMI_Partielle) ++traitesPartiellement;
    if (r == RMI_Protege) ++proteges;
  };
  return ExecuterTableau(GetNetCours(), cours, option, [&](uint32_t c, uint32_t&) -> Ref<IResultat> {
    TypeResultatModificationDisponibilite r = RMI_Erreur;
    Ref<IResultat> resultat;
    // A protected course leaves by exception, with r already filled through the reference. It is
    // counted here and the exception passed on, so that ExecuterTableau still sees the failure.
    // Dropping the rethrow would turn a refusal into a null result.
    try {
      resultat = ChangerDisponibiliteJours(ajout, c, genre, semaines, premierJour, dernierJour, debut, fin, r);
    } catch (EResultat&) {
      compter(r);
      throw;
    }
    compter(r);
    return resultat;
  });
}

// The four methods from here on differ in the ajout flag and in one course or a table; they turn
// the weekly domain into a week set and leave the checks to the shared methods.
Ref<IResultat> TServiceCours::AjouterUneDisponibilite(const uint32_t& ANumeroCours,
                                                      const TypeGenreDisponibilite& AGenreDispo,
                                                      const TypeDomaineHebdomadaire& ADomaine,
                                                      const uint32_t& APremierJour, const uint32_t& ADernierJour,
                                                      const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin,
                                                      TypeResultatModificationDisponibilite& AResultat) {
  return ChangerDisponibiliteJours(true, ANumeroCours, AGenreDispo, DomaineDepuisHebdomadaire(ADomaine),
                                   APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin, AResultat);
}

Ref<IResultat> TServiceCours::EnleverUneDisponibilite(const uint32_t& ANumeroCours,
                                                      const TypeGenreDisponibilite& AGenreDispo,
                                                      const TypeDomaineHebdomadaire& ADomaine,
                                                      const uint32_t& APremierJour, const uint32_t& ADernierJour,
                                                      const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin,
                                                      TypeResultatModificationDisponibilite& AResultat) {
  return ChangerDisponibiliteJours(false, ANumeroCours, AGenreDispo, DomaineDepuisHebdomadaire(ADomaine),
                                   APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin, AResultat);
}

// The three counters are output only: the shared method resets them before the run.
Ref<IResultat> TServiceCours::AjouterUneDisponibiliteDuTableau(
    const std::vector<uint32_t>& ATableauCours, const TypeGenreDisponibilite& AGenreDispo,
    const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
    const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
    uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges, const TypeOptionOperationTableau& AOption) {
  return ChangerDisponibiliteTableau(true, ATableauCours, AGenreDispo, DomaineDepuisHebdomadaire(ADomaine),
                                     APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin,
                                     ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption);
}

Ref<IResultat> TServiceCours::EnleverUneDisponibiliteDuTableau(
    const std::vector<uint32_t>& ATableauCours, const TypeGenreDisponibilite& AGenreDispo,
    const TypeDomaineHebdomadaire& ADomaine, const uint32_t& APremierJour, const uint32_t& ADernierJour,
    const uint32_t& APlaceJourDebut, const uint32_t& APlaceJourFin, uint32_t& ANbTotalementTraites,
    uint32_t& ANbTraitesPartiellement, uint32_t& ANbProteges, TypeOptionOperationTableau AOption) {
  return ChangerDisponibiliteTableau(false, ATableauCours, AGenreDispo, DomaineDepuisHebdomadaire(ADomaine),
                                     APremierJour, ADernierJour, APlaceJourDebut, APlaceJourFin,
                                     ANbTotalementTraites, ANbTraitesPartiellement, ANbProteges, AOption);
}

// Takes the bounds as one rectangle, with no split by day, and uses ANumeroCours itself as owner.
// ChangerDisponibiliteJours is the way that starts from days and resolves a child to its father.
Ref<IResultat> TServiceCours::AjouterDisponibilite(const uint32_t& ANumeroCours, const uint32_t& ADebut,
                                                   const uint32_t& AFin, const TypeDomaineHebdomadaire& ADomaine,
                                                   const TypeGenreDisponibilite& AGenre) {
  TOperationService operation;
  operation.VerifierDroitAjoute(kDroitDisponibilites);
  Ref<IResultat> sans;
  TServiceDonnee::AjouterDisponibilite(kDisponibilitesCours, ANumeroCours, sans, AGenre,
                                       DomaineDepuisHebdomadaire(ADomaine), AFin, ADebut);
  return nullptr;
}

// The counterpart of AjouterDisponibilite, with the same owner and the same reading of the bounds;
// here too the last place is passed before the first.
Ref<IResultat> TServiceCours::EnleverDisponibilite(const uint32_t& ANumeroCours, const uint32_t& ADebut,
                                                   const uint32_t& AFin, const TypeDomaineHebdomadaire& ADomaine,
                                                   const TypeGenreDisponibilite& AGenre) {
  TOperationService operation;
  operation.VerifierDroitAjoute(kDroitDisponibilites);
  Ref<IResultat> sans;
  TServiceDonnee::EnleverDisponibilite(kDisponibilitesCours, ANumeroCours, sans, AGenre,
                                       DomaineDepuisHebdomadaire(ADomaine), AFin, ADebut);
  return nullptr;
}

// Works on the whole kind: no weeks or places narrow it, unlike the removals above.
Ref<IResultat> TServiceCours::SupprimerDisponibilitesDuGenre(const uint32_t& ANumeroCours,
                                                             const TypeGenreDisponibilite& AGenre) {
  TOperationService operation;
  operation.VerifierDroitAjoute(kDroitDisponibilites);
  Ref<IResultat> sans;
  TServiceDonnee::SupprimerDisponibilitesDuGenre(kDisponibilitesCours, ANumeroCours, AGenre, sans);
  return nullptr;
}

// ------------------------------------------------------------ protections

Ref<IResultat> TServiceCours::ModifierProtection(uint32_t ANumeroCours, TypeProtectionAcces AProtection,
                                                 const std::string& AProprietaire) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModifDroitsAcces);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitDisponibilites);
  TNetCours* table = GetNetCours();
  // The record is written back whole, so it must come from a fresh read of the same course; only
  // the protection and the owner change in it.
  const auto changer = [&](uint32_t cours, TypeCoursMemoire& c) {
    c.Protection = AProtection;
    AffecterReferenceUtilisateurParNom(c.Proprietaire, AProprietaire);
    ModifierArticle(table, cours, &c);
  };
  TypeCoursMemoire c;
  LireArticle(table, ANumeroCours, 0, &c);
  changer(ANumeroCours, c);
  // A father hands the same protection and owner down to its children. Any other course, a child
  // included, is changed alone.
  if (c.Parente == CoursPere) {
    for (uint32_t fils : TCours::GetCoursFils(ANumeroCours)) {
      // A record of its own for each child: reusing the father's would copy the father's other
      // fields over the child.
      TypeCoursMemoire f;
      LireArticle(table, fils, 0, &f);
      changer(fils, f);
    }
  }
  // One journal entry for the whole change, under the course asked for and not one per child.
  JournaliserOperation(kOperationModifDroitsAcces, true, ANumeroCours);
  return resultat;
}

Ref<IResultat> TServiceCours::CreerProtection(const uint32_t& ANumeroCours,
                                              const TypeGenreAdministre& AGenreAdministre,
                                              const std::string& ANomAdministre) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModifDroitsAcces);
  operation.VerifierDroitAjoute(kDroitDisponibilites);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TypeCoursMemoire c;
  LireArticle(GetNetCours(), ANumeroCours, 0, &c);
  // A child is judged by its father's protections.
  if (c.Parente == CoursFils) TServiceCours::Lever(Nouveau<TResultatBaseContexteIncorrect>());
  // Cleared first, so that the fields not set below hold the empty record's values and not stack
  // contents.
  TypeProtectionCoursMemoire p;
  ViderEnregistrementProtectionCours(p);
  p.Cours = ANumeroCours;
  // The kind goes in before the name, so the designation already carries it when
  // AffecterDesignationUtilisateur receives it.
  p.Designation.Genre = AGenreAdministre;
  AffecterDesignationUtilisateur(p.Designation, ANomAdministre);
  uint32_t cree = 0;
  CreerArticle(GetNetProtectionCours(), &p, cree);
  JournaliserOperation(kOperationModifDroitsAcces, true, ANumeroCours);
  return resultat;
}

Ref<IResultat> TServiceCours::SupprimerProtectionNumero(const uint32_t& ANumeroProtectionCours) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModifDroitsAcces);
  operation.VerifierDroitAjoute(kDroitDisponibilites);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  SupprimerArticle(GetNetProtectionCours(), ANumeroProtectionCours);
  return resultat;
}

Ref<IResultat> TServiceCours::SupprimerProtections(const uint32_t& ANumeroCours) {
  TOperationService operation;
  const auto notifieur = Notifieur(kOperationModifDroitsAcces);
  operation.VerifierDroitAjoute(kDroitDisponibilites);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  // The numbers are collected before the first deletion, so the table is not changed while it is
  // being walked. Each deletion goes through SupprimerProtectionNumero, which opens its own
  // operation and guard inside this one and checks the right again. A course without protections
  // simply falls through.
  std::vector<uint32_t> protections;
  ListerProtectionsCours(ANumeroCours, protections);
  for (uint32_t p : protections) SupprimerProtectionNumero(p);
  return resultat;
}

}  // namespace tq
