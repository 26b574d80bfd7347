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

// A course's own site and its rooms' sites with their relations' weeks, as
// read once for all the site kinds of an evaluation (in its context).
struct TSiteRelation {
  uint32_t Site;
  TypeDomaine Semaines;
};
struct TSitesConnus {
  uint32_t Site = 0;
  std::vector<TSiteRelation> Salles;
};
struct TSitesDesCours : TObject {
  std::unordered_map<uint32_t, TSitesConnus> Cours;
  std::unordered_map<uint32_t, uint32_t> Salles;  // room -> its site, 0 for none
};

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
  const TSitesConnus& Connus(uint32_t cours);
  bool EstSite(uint32_t site) const;

  TSitesCours propres_;
  TSitesCours cousin_;
  TSitesDesCours* connus_ = nullptr;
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
  void ReinitialiserCousins() override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

 private:
  void Interdire(int64_t semaine, int32_t premier, int32_t dernier, const TCousinageTQ& cousin);
  // Per grid day, the cousins with the weeks they forbid that day: one
  // entry a cousin, whatever its number of weeks.
  struct TInterdits {
    const TCousinageTQ* Cousin;
    uint64_t Semaines;
  };
  std::vector<std::vector<TInterdits>> parJour_;
};

// Site changes only during pauses: per start, the nearest cousin before and
// after the course (per key and week: the gap in slots, negative when the
// course's site differs from the cousin's).
class TContrainteSitePauses : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSitePauses, TContrainteSite)
  bool AvecCousins(TContexteEvalCours& contexte) override;
  void ReinitialiserCousins() override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

  // 16-bit lanes, eight weeks at a time; lanes 52 to 55 stay 0.
  static constexpr int kVoiesEcarts = 56;
  struct TEcarts {
    uint32_t Relation;
    uint8_t Genre;
    uint32_t Ressource;
    alignas(16) int16_t Ecart[kVoiesEcarts];
  };
  // Per cousin and site: the lanes of its weeks, and those where the
  // course's site differs from it (all ones, else 0).
  struct TMasquesEcarts {
    alignas(16) int16_t Semaines[kVoiesEcarts];
    alignas(16) int16_t Change[kVoiesEcarts];
    uint64_t Bits;
  };

 private:
  void Noter(std::vector<TEcarts>& table, const TCousinageTQ& cousin, const TMasquesEcarts& m, int64_t g);

  TSitesParSemaine sitesCours_;
  std::vector<int32_t> pauses_;
  // Per place of the grid: before the cousin [0], after it [1].
  std::vector<std::vector<TEcarts>> tables_[2];
};

// The number of site changes a day of a teacher or a class.
class TContrainteSiteNbChangements : public TContrainteSite {
 public:
  TQ_CLASSE(TContrainteSiteNbChangements, TContrainteSite)
  bool AvecCousins(TContexteEvalCours& contexte) override;
  void ReinitialiserCousins() override;
  bool EstCousinPertinent(const TCousinageTQ& cousin) override;
  void AjouterCousin(const TCousinageTQ& cousin) override;
  void Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) override;

 private:
  bool EstLimite(uint8_t genre) const;
  int32_t Limite(uint8_t genre) const;

  // A day's sites of one relation, per week (row w - 1 of heures + 1):
  // the changes among the slots before j, the next slot from j and the
  // last slot before j that hold a site. A start joins the part before
  // it, its own site and the part after it in a few steps a week.
  struct TJourSites {
    bool Fait = false;
    // The weeks whose slots hold one site and no other, and that site.
    uint64_t Uniformes = 0;
    std::array<int32_t, 52> Unique{};
    // Per week, the first week whose slots hold the same sites.
    std::array<int8_t, 52> Colonne{};
    std::vector<int32_t> Sites;
    std::vector<int32_t> Changements, Suivant, Precedent;
  };
  struct TSitesRelation {
    uint32_t Relation;
    uint8_t Genre;
    uint32_t Ressource;
    // Per place of the grid and week: the site's index, -1 for several,
    // 0 none;
    // rows only for the places that hold a cousin (LigneSites, -1 none).
    std::vector<int32_t> LigneSites;
    std::vector<std::array<int32_t, 52>> Sites;
    // Per start, the span [debut, fin) of the cousins that it overlaps;
    // rows only for the starts that overlap one (LigneBornes, -1 none).
    std::vector<int32_t> LigneBornes;
    std::vector<std::array<int32_t, 52>> Debuts, Fins;
    std::vector<TJourSites> Jours;
    // Per start, the weeks that fail (bit 0: computed), over every week
    // with a course site: a place is asked again and again.
    std::vector<uint64_t> Echecs;
  };
  TSitesRelation& Relation(const TCousinageTQ& cousin);
  const TJourSites& Jour(TSitesRelation& r, int32_t jour) const;
  uint64_t Echecs(TSitesRelation& r, const TypePlace& p, int32_t ici);
  // Sites are counted by small indexes from 1, in the order met.
  int32_t IndiceSite(uint32_t site);

  TSitesParSemaine sitesCours_;
  std::array<int32_t, 52> siteCours_{};  // per week, as in TSitesRelation::Sites
  std::vector<uint32_t> indicesSites_;
  bool professeurs_ = false, eleves_ = false;
  std::vector<int32_t> cousinsParJour_;
  // The first nombreRelations_ are this evaluation's; the others keep
  // their room for the next one.
  std::vector<TSitesRelation> relations_;
  size_t nombreRelations_ = 0;
};

}  // namespace tq
