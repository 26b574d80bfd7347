// The course service's deletion: courses removed with everything that hangs
// on them, or only some of their weeks; the weeks locked by the time
// parameters are never removed from a placed course, and the families are
// compacted afterwards.
#include <algorithm>
#include <bit>
#include <exception>
#include <set>

#include "base/debogage/journal_debug.h"
#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "evaluator/course/placement_cours.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/memo_cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "replica/parameters/parametres_temps.h"
#include "services/business/service_cours.h"
#include "services/client/journal_operations.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_demande_reservation.h"

namespace tq {

TQ_RESSOURCE(ServiceCoursSuppression, SuccesSuppression, "Succès de la suppression");
TQ_RESSOURCE(ServiceCoursSuppression, EchecSuppression, "Echec de la suppression");

namespace {

constexpr uint8_t kOperationSuppressionCours = 27;
constexpr int kDisponibilitesDuCours = 0;

bool Couvre(const TypeDomaine& x, const TypeDomaine& d) { return (SemainesValides(d).Bits & ~x.Bits) == 0; }

TypeDomaine Moins(const TypeDomaine& a, const TypeDomaine& b) { return SemainesValides(TypeDomaine{a.Bits & ~b.Bits}); }

uint32_t NombreDe(const TypeDomaine& d) { return static_cast<uint32_t>(std::popcount(SemainesValides(d).Bits)); }

// The session count a partial deletion leaves: for a mobile course still to
// place that is not cumulable, no more than its wished weeks left; 0 keeps
// the count.
uint32_t SeancesRestantes(const TypeCoursMemoire& c, const TypeDomaine& x) {
  const bool aPlacer = c.Etat == EnEchec || c.Etat == APoser || c.Etat == NonPlacable;
  if (!c.Mobile || !aPlacer || c.Fractionnement == Superposable) return 0;
  return std::min(c.NombreSemaines, NombreDe(Moins(c.DomainePotentiel, x)));
}

// A reservation request was made for the course.
bool EstCoursDemande(TNetDemandeReservation* demandes, uint32_t cours) {
  if (!demandes || !demandes->GetXi()) return false;
  TypeDemandeReservationMemoire cle{};
  cle.Cours = cours;
  return XiChercherNumero(demandes->GetXi(), TNetDemandeReservation::kIndexCours, &cle) != 0;
}

}  // namespace

Ref<IResultat> TServiceCours::SupprimerTableau(const std::vector<uint32_t>& ATableauCours,
                                               const TypeDomaineHebdomadaire& ADomaineTraitement,
                                               TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActifEnMono,
                                               TypeOptionOperationTableau AOption) {
  // Opened first, so that the relations' deletion inside asks no right.
  TOperationService operation;
  const TypeDomaine semaines = SemainesValides(DomaineDepuisHebdomadaire(ADomaineTraitement));
  const std::vector<uint32_t> tetes = ListerPeresOuSoi(ATableauCours, true);
  Ref<IResultat> resultat;
  std::exception_ptr echec;
  {
    TSectionTraitementCours section;
    try {
      resultat = ExecuterTableauCours(
          kOperationSuppressionCours, ATableauCours, AOption,
          [&](uint32_t k, uint32_t&) -> Ref<IResultat> {
            JournaliserOperation(kOperationSuppressionCours, true, k);
            Ref<IResultat> r;
            try {
              r = SupprimerCoursSurDomaine(k, semaines, AEtatsouLeVerrouillageEstActifEnMono, false);
            } catch (EResultat&) {
              JournaliserMessage(ChargerRessource(ServiceCoursSuppression_EchecSuppression), true, k);
              throw;
            }
            JournaliserMessage(ChargerRessource(ServiceCoursSuppression_SuccesSuppression), true, k);
            return r;
          },
          nullptr, false);
    } catch (EResultat&) {
      echec = std::current_exception();
    }
    // A father left without children goes too, whatever became of the array.
    for (uint32_t t : tetes) {
      if (!TCours::Existe(t) || !TCours::EstCoursPere(t) || TCours::GetNombreCoursFils(t) != 0) continue;
      try {
        SupprimerCoursSurDomaine(t, TypeDomaine{kSemainesValides}, EnsembleEtat(Impose), false);
      } catch (EResultat& e) {
        EcrireJournalDebug("SupprimerTableau " + std::to_string(t) + " : " + e.what());
      }
    }
  }
  for (uint32_t t : tetes) {
    if (!TCours::Existe(t)) continue;
    try {
      CompacterCours(t);
    } catch (EResultat&) {
      // A compaction that fails leaves the family as it is.
    }
  }
  if (echec) std::rethrow_exception(echec);
  return resultat;
}

Ref<IResultat> TServiceCours::SupprimerCoursSurDomaine(uint32_t cours, TypeDomaine semaines,
                                                       TypeEnsembleEtatCours verrouilles, bool force) {
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetCours* table = GetNetCours();
  TypeCoursMemoire c;
  LireArticle(table, cours, 0, &c);
  const TypeDomaine verrou = SemainesValides(DomaineDepuisHebdomadaire(GetParametresTemps()->DomaineVerrouillage()));
  semaines = SemainesValides(semaines);
  const std::vector<uint32_t> fils = c.Parente == CoursPere ? TCours::GetCoursFils(cours) : std::vector<uint32_t>{};
  bool filsImpose = false;
  for (uint32_t f : fils) {
    TypeCoursMemoire k;
    LireArticle(table, f, 0, &k);
    filsImpose = filsImpose || k.Etat == Impose;
    if (EstCoursPlace(k.Etat) && DomainesSeRencontrent(k.DomainePotentiel, semaines))
      semaines = Moins(semaines, InterDomaines(k.DomaineCours, verrou));
  }
  if (c.Etat == Impose || c.Etat == Pose || c.Etat == NonPlacable) semaines = Moins(semaines, verrou);
  if (c.Parente != CoursPere && c.Etat == Impose && (verrouilles & EnsembleEtat(Impose))) return resultat;

  bool entier = force;
  if (!entier) {
    if (c.Parente == CoursPere) {
      entier = !(verrouilles == EnsembleEtat(Impose) && filsImpose) && Couvre(semaines, c.DomainePotentiel) &&
               !DomainesSeRencontrent(c.DomaineCours, verrou);
    } else if (c.Mobile) {
      // Judged on its wished weeks placed or not: an unplaced mobile course
      // has no course weeks, which any week set would cover.
      entier = Couvre(semaines, c.DomainePotentiel);
    } else {
      entier = Couvre(semaines, c.DomaineCours);
    }
  }

  if (entier) {
    uint32_t pere = 0;
    if (c.Parente == CoursPere) {
      for (uint32_t f : fils) SupprimerCoursSurDomaine(f, semaines, verrouilles, true);
    } else {
      if (c.Parente == CoursFils) pere = TCours::GetCoursPere(cours);
      TSectionTraitementCours section;
      TypeResultatPlacement place;
      TPlacementParServiceEnCours parService;
      PlacerCours(cours, APoser, static_cast<int32_t>(GetPlaceNonPlace(&BaseCouranteTQ())), c.DomainePotentiel, true,
                  verrouilles, semaines, false, place);
    }
    SupprimerArticleCours(cours, true);
    if (pere && TCours::Existe(pere)) {
      RecalculerDomainesPere(pere);
      TypeCoursMemoire p;
      LireArticle(table, pere, 0, &p);
      if (!p.Mobile) {
        RestreindreRelationsCours(pere, p.DomaineCours);
        for (uint32_t f : TCours::GetCoursFils(pere)) {
          TypeCoursMemoire k;
          LireArticle(table, f, 0, &k);
          RestreindreRelationsCours(f, k.DomaineCours);
        }
      }
      if (!force) CompacterCours(pere);
    }
    return resultat;
  }

  // What is left goes through the change of the course's week sets.
  const auto retirer = [&](const TypeDomaine& potentielles, const TypeDomaine& placees, uint32_t seances) {
    TParametresDomainesCours d;
    d.DPAEnlever = potentielles;
    d.DCAEnlever = placees;
    d.NouvNbSeances = static_cast<int32_t>(seances);
    uint32_t destination = cours;
    ModifierDomainesCours(cours, d, destination);
    // Unforced, that change leaves the relations their weeks: the deleted
    // weeks would stay booked for the course's resources.
    for (uint32_t k : {cours, destination}) {
      if (!TCours::Existe(k)) continue;
      TypeCoursMemoire m;
      LireArticle(table, k, 0, &m);
      if (m.Parente != CoursPere) RestreindreRelationsCours(k, m.Mobile ? m.DomainePotentiel : m.DomaineCours);
    }
  };
  if (c.Parente == CoursFils) {
    const TypeDomaine y = InterDomaines(c.DomaineCours, semaines);
    const uint32_t n = SeancesRestantes(c, semaines);
    if (y.EstVide() && (n == 0 || n == c.NombreSemaines)) Lever(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>());
    retirer(TypeDomaine{}, y, n);
  } else {
    bool filsChange = false;
    if (c.Parente == CoursPere) {
      for (uint32_t f : fils) {
        try {
          SupprimerCoursSurDomaine(f, semaines, verrouilles, false);
          filsChange = true;
        } catch (EResultat&) {
          // A child with nothing to remove keeps its weeks.
        }
      }
      if (!TCours::Existe(cours)) return resultat;
      LireArticle(table, cours, 0, &c);
    }
    const TypeDomaine p = InterDomaines(c.DomainePotentiel, semaines);
    const TypeDomaine y = InterDomaines(c.DomaineCours, semaines);
    if (p.EstVide() && y.EstVide()) {
      // The children took the weeks: the father, rebuilt from them, has
      // nothing left to lose.
      if (filsChange) return resultat;
      return Ref<IResultat>(Nouveau<TResultatBaseSuppressionElementImpossible>());
    }
    retirer(p, y, SeancesRestantes(c, semaines));
  }
  if (c.Parente != CoursSimple && !force && TCours::Existe(cours)) CompacterCours(cours);
  return resultat;
}

void TServiceCours::SupprimerLiensDemandesCours(uint32_t cours) {
  if (!EstCoursDemande(GetNetDemandeReservation(), cours)) return;
  Ref<IServiceDemandeReservation> demandes;
  GetServiceDemandeReservationDeListe(ListeProxies(), demandes);
  demandes->SupprimerLienDuCours(cours);
}

}  // namespace tq
