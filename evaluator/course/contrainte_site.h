// Sites: a course takes place on its own site or on its rooms' sites, and a
// teacher or a class moving between sites needs the journey's time. The
// base of the site kinds finds the sites of a course per week; the journey
// kinds record, per start, the cousins that leave too little time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "evaluator/engine/contrainte.h"
#include "model/entities/sites.h"

namespace tq {

class TJoursOuvres;

// Site -> weeks, in the order the sites were met.
using TSitesCours = std::vector<std::pair<uint32_t, TypeDomaine>>;

// The weeks union of the sites, and per week (lane w - 1) the site, 0 for
// none, -1 for several.
struct TSitesParSemaine {
  TypeDomaine Semaines;
  std::array<int64_t, 52> Site{};
};
TSitesParSemaine SitesParSemaine(const TSitesCours& sites);

// A week offset and a grid day.
struct TJourDecale {
  int32_t Semaines = 0;
  int32_t Jour = 0;
};
// Day h (1 to 7) moved by n days, kept on a working day (or on h).
TJourDecale DecalerJour(const TJoursOuvres& jours, int h, int32_t n);

class TContrainteSite : public TContrainteCousins {
 public:
  TQ_CLASSE(TContrainteSite, TContrainteCousins)
  bool AvecCousins(TContexteEvalCours& contexte) override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void RetirerCousin(const TCousinageTQ&) override {}

  // The sites of a course over the weeks semaines: its own site for all of
  // them, its rooms' sites for their relations' weeks (with the weeks it
  // does not wish when it is the evaluated course).
  bool CollecterSites(uint32_t cours, const TypeDomaine& semaines, bool propre, TSitesCours& sites);

  const TSitesCours& SitesPropres() const { return propres_; }
  const TSitesCours& SitesCousin() const { return cousin_; }

 protected:
  TSites* sites_ = nullptr;

 private:
  struct TSiteRelation {
    uint32_t Site;
    TypeDomaine Semaines;
  };
  struct TSitesConnus {
    uint32_t Site = 0;
    std::vector<TSiteRelation> Salles;
  };
  const TSitesConnus& Connus(uint32_t cours);
  bool EstSite(uint32_t site) const;

  TSitesCours propres_;
  TSitesCours cousin_;
  std::unordered_map<uint32_t, TSitesConnus> connus_;
};

// The journey between two sites, in slots: per start, the cousins too near.
class TContrainteSiteTrajet : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSiteTrajet, TContrainteSite)
  void ReinitialiserCousins() override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

 private:
  void Enregistrer(const TypePlace& p, const TCousinageTQ& cousin, uint64_t semaines);
  struct TNoeud {
    const TCousinageTQ* Cousin;
    uint64_t Semaines;
  };
  std::vector<std::vector<TNoeud>> places_;
};

// Journeys of days or weeks: the days they forbid around each cousin.
class TContrainteSiteTrajetLong : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSiteTrajetLong, TContrainteSite)
  static bool RequiertClasse(TContexteEvalCours* contexte);
  bool Requiert(TContexteEvalCours* contexte) const override { return RequiertClasse(contexte); }
  bool AvecCousins(TContexteEvalCours& contexte) override;
  void ReinitialiserCousins() override { interdictions_.clear(); }
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

  struct TypeInterdictions {
    int32_t Semaine;
    int32_t PremierJour;
    int32_t DernierJour;
    const TCousinageTQ* Cousin;
  };
  const std::vector<TypeInterdictions>& Interdictions() const { return interdictions_; }

 private:
  std::vector<TypeInterdictions> interdictions_;
};

}  // namespace tq
