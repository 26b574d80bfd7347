#include "evaluator/course/contrainte_site.h"

#include <algorithm>
#include <bit>

#include "evaluator/engine/evaluation.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq {

namespace {

bool EstGenreSite(uint8_t genre) {
  return genre == GenreProfesseur || genre == GenreClasse || genre == GenreTD || genre == GenreOption;
}

void AjouterSemainesSite(TSitesCours& sites, uint32_t site, uint64_t semaines) {
  semaines &= kSemainesValides;
  if (!semaines) return;
  for (auto& [s, w] : sites)
    if (s == site) {
      w.Bits |= semaines;
      return;
    }
  sites.push_back({site, TypeDomaine{semaines}});
}

std::unique_ptr<TContrainteEval> CreerContrainteSiteTrajet() { return std::make_unique<TContrainteSiteTrajet>(); }
std::unique_ptr<TContrainteEval> CreerContrainteSiteTrajetLong() {
  return std::make_unique<TContrainteSiteTrajetLong>();
}
const TClasseContrainte kClasseSiteTrajet{"TContrainteSiteTrajet", &CreerContrainteSiteTrajet, nullptr};
const TClasseContrainte kClasseSiteTrajetLong{"TContrainteSiteTrajetLong", &CreerContrainteSiteTrajetLong,
                                              &TContrainteSiteTrajetLong::RequiertClasse};

const TJoursOuvres& JoursOuvresEvaluation() {
  static const TJoursOuvres parDefaut;
  const TJoursOuvres* j = JoursOuvresDe(BaseCouranteExistante());
  return j ? *j : parDefaut;
}

}  // namespace

TSitesParSemaine SitesParSemaine(const TSitesCours& sites) {
  TSitesParSemaine r;
  for (const auto& [site, w] : sites) {
    r.Semaines.Bits |= BitsValides(w);
    for (uint64_t b = BitsValides(w); b; b &= b - 1) {
      int64_t& v = r.Site[static_cast<size_t>(std::countr_zero(b) - 1)];
      if (v == 0)
        v = site;
      else if (v != int64_t{site})
        v = -1;
    }
  }
  return r;
}

TJourDecale DecalerJour(const TJoursOuvres& jours, int h, int32_t n) {
  const int64_t o = int64_t{h} - 1 + n;
  int64_t semaines = o / 7, r = o % 7;
  if (r < 0) {
    r += 7;
    --semaines;
  }
  if (n <= 0)
    while (r < h - 1 && !jours.EstJourOuvre(static_cast<int>(r) + 1)) ++r;
  else
    while (r > h - 1 && !jours.EstJourOuvre(static_cast<int>(r) + 1)) --r;
  return {static_cast<int32_t>(semaines), jours.GetIndiceJourOuvre(static_cast<int>(r) + 1, 1)};
}

// ------------------------------------------------------------ TContrainteSite

bool TContrainteSite::EstSite(uint32_t site) const {
  const TNetXi* t = sites_ ? sites_->GetTableSites() : nullptr;
  return site != 0 && t && t->ExisteArticle(site);
}

const TContrainteSite::TSitesConnus& TContrainteSite::Connus(uint32_t cours) {
  auto [it, nouveau] = connus_.try_emplace(cours);
  if (!nouveau) return it->second;
  TSitesConnus& c = it->second;
  TypeCoursMemoire k;
  if (TCours::Lire(cours, k) && EstSite(k.Site)) c.Site = k.Site;
  std::vector<uint32_t> relations;
  if (cours) TRelationCours::GetRessourcesCours(cours, relations);
  for (uint32_t a : relations) {
    TypeRelationCoursMemoire r;
    if (!TRelationCours::Lire(a, r) || r.GenreRessource != GenreSalle) continue;
    const TRessourceTQ* salle = contexte_->GetRessource(r.Ressource);
    if (salle && EstSite(salle->Enregistrement.Salle.Site))
      c.Salles.push_back({salle->Enregistrement.Salle.Site, r.Semaines});
  }
  return c;
}

bool TContrainteSite::CollecterSites(uint32_t cours, const TypeDomaine& semaines, bool propre, TSitesCours& sites) {
  sites.clear();
  const uint64_t w = BitsValides(semaines);
  const uint64_t e = propre ? w & ~contexte_->EnregistrementCours.DomainePotentiel.Bits : 0;
  const TSitesConnus& c = Connus(cours);
  if (c.Site) AjouterSemainesSite(sites, c.Site, w);
  for (const TSiteRelation& s : c.Salles)
    if (const uint64_t v = s.Semaines.Bits & w & kSemainesValides) AjouterSemainesSite(sites, s.Site, v | e);
  return !sites.empty();
}

bool TContrainteSite::AvecCousins(TContexteEvalCours& contexte) {
  sites_ = &GetSites();
  contexte_ = &contexte;
  return sites_->EstActivationActive() && CollecterSites(contexte.Cours, contexte.Domaine, true, propres_);
}

bool TContrainteSite::EstCousinPertinent(const TCousinageTQ& cousin) {
  return TContrainteCousins::EstCousinPertinent(cousin) && cousin.RelationTQ &&
         EstGenreSite(cousin.RelationTQ->Enregistrement.GenreRessource) &&
         CollecterSites(cousin.CoursCousin, cousin.Domaine, false, cousin_);
}

// ------------------------------------------------------------ journeys in slots

void TContrainteSiteTrajet::ReinitialiserCousins() {
  places_.assign(static_cast<size_t>(NombrePlacesRectangle(contexte_->GetRectangleGrille())), {});
}

bool TContrainteSiteTrajet::EstCousinPertinent(const TCousinageTQ& cousin) {
  return DansJours(cousin) && TContrainteSite::EstCousinPertinent(cousin);
}

void TContrainteSiteTrajet::Enregistrer(const TypePlace& p, const TCousinageTQ& cousin, uint64_t semaines) {
  const int32_t i = IndicePlaceRectangle(contexte_->GetRectangleGrille(), p);
  if (i < 0 || !RectangleContient(contexte_->RectangleDebuts, p)) return;
  std::vector<TNoeud>& l = places_[static_cast<size_t>(i)];
  // One node per cousin and place: its weeks are ORed.
  if (!l.empty() && l.back().Cousin == &cousin)
    l.back().Semaines |= semaines;
  else
    l.push_back({&cousin, semaines});
}

void TContrainteSiteTrajet::AjouterCousin(const TCousinageTQ& cousin) {
  TContrainteTrajet avant[52] = {}, apres[52] = {};
  uint64_t u = 0;
  for (const auto& [s2, w2] : SitesCousin())
    for (const auto& [s1, w1] : SitesPropres()) {
      const uint64_t w = w1.Bits & w2.Bits & kSemainesValides;
      if (s1 == s2 || !w) continue;
      u |= w;
      TContrainteTrajet tout, tin;
      sites_->DureeTrajet(s1, s2, tout);
      sites_->DureeTrajet(s2, s1, tin);
      if (tout.Genre != 1 && tin.Genre != 1) continue;
      for (uint64_t b = w; b; b &= b - 1) {
        const int i = std::countr_zero(b) - 1;
        if (tout.Genre == 1) FusionnerContrainteTrajet(avant[i], tout);
        if (tin.Genre == 1) FusionnerContrainteTrajet(apres[i], tin);
      }
    }
  const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
  const int64_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = cousin.Duree, d = contexte_->Duree;
  // Weeks of equal journeys share their ranges of starts.
  while (u) {
    const int i = std::countr_zero(u) - 1;
    const int32_t a = avant[i].Valeur, b = apres[i].Valeur;
    uint64_t groupe = 0;
    for (uint64_t k = u; k; k &= k - 1) {
      const int j = std::countr_zero(k) - 1;
      if (avant[j].Valeur == a && apres[j].Valeur == b) groupe |= k & -k;
    }
    u &= ~groupe;
    for (int64_t p = std::max<int64_t>(r.Premiere.Heure, y + 1 - d - a); p <= y - d; ++p)
      Enregistrer({static_cast<int32_t>(x), static_cast<int32_t>(p)}, cousin, groupe);
    for (int64_t p = y + dc, fin = std::min<int64_t>(r.Derniere.Heure, y + dc + b - 1); p <= fin; ++p)
      Enregistrer({static_cast<int32_t>(x), static_cast<int32_t>(p)}, cousin, groupe);
  }
}

void TContrainteSiteTrajet::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  const int32_t i = IndicePlaceRectangle(contexte_->GetRectangleGrille(), p);
  if (i < 0) return;
  for (const TNoeud& n : places_[static_cast<size_t>(i)])
    if (const uint64_t w = n.Semaines & diagnostic.DomaineDiagnostic.Bits & kSemainesValides)
      AjouterDiagnosticCousinSemaines(diagnostic, TypeSymptome::DSitesDureeTrajet, *n.Cousin, TypeDomaine{w});
}

// ------------------------------------------------------------ long journeys

bool TContrainteSiteTrajetLong::RequiertClasse(TContexteEvalCours* contexte) {
  if (contexte)
    for (TRelationCoursTQ* r : contexte->Relations())
      if (EstGenreSite(r->Enregistrement.GenreRessource)) r->Requise = true;
  return true;
}

bool TContrainteSiteTrajetLong::AvecCousins(TContexteEvalCours& contexte) {
  return TContrainteSite::AvecCousins(contexte) && sites_->AvecTrajetsLongs();
}

void TContrainteSiteTrajetLong::AjouterCousin(const TCousinageTQ& cousin) {
  const TJoursOuvres& jours = JoursOuvresEvaluation();
  const int32_t d = cousin.Place.Jour;
  // A grid day beyond the working days lies on no day of the week.
  if (d < 0 || d >= jours.GetNombreJoursOuvres()) return;
  const int h = jours.GetJourOuvreDIndice(d);
  for (const auto& [s2, w2] : SitesCousin())
    for (const auto& [s1, w1] : SitesPropres()) {
      if (s1 == s2) continue;
      TContrainteTrajet aller, retour;
      sites_->DureeTrajet(s1, s2, aller);
      sites_->DureeTrajet(s2, s1, retour);
      int64_t a = aller.Genre == 2 ? aller.Valeur : 0, c = retour.Genre == 2 ? retour.Valeur : 0;
      const int64_t f = aller.Genre == 3 ? aller.Valeur : 0, e = retour.Genre == 3 ? retour.Valeur : 0;
      if (f > 0) a = std::max<int64_t>(a, d + 7 * f - 6);
      if (e > 0) c = std::max<int64_t>(c, 7 * e - d - 1);
      if (a == 0 && c == 0) continue;
      const auto borne = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -400, 400)); };
      const TJourDecale fin = c <= 0 ? TJourDecale{0, d} : DecalerJour(jours, h, borne(c - 1));
      const TJourDecale debut = a <= 0 ? TJourDecale{0, d} : DecalerJour(jours, h, borne(1 - a));
      const uint64_t dans = w1.Bits & kSemainesValides;
      const auto interdire = [&](int64_t semaine, int32_t premier, int32_t dernier) {
        if (semaine >= 1 && semaine <= 52 && (dans >> semaine & 1))
          interdictions_.push_back({static_cast<int32_t>(semaine), premier, dernier, &cousin});
      };
      for (uint64_t b = w2.Bits & kSemainesValides; b; b &= b - 1) {
        const int64_t i = std::countr_zero(b), j = i + debut.Semaines, k = i + fin.Semaines;
        if (debut.Semaines == fin.Semaines) {
          interdire(j, debut.Jour, fin.Jour);
          continue;
        }
        interdire(j, debut.Jour, 6);
        for (int64_t m = std::max<int64_t>(j + 1, 1), n = std::min<int64_t>(k - 1, 52); m <= n; ++m) interdire(m, 0, 6);
        interdire(k, 0, fin.Jour);
      }
    }
}

void TContrainteSiteTrajetLong::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  for (const TypeInterdictions& t : interdictions_)
    if ((diagnostic.DomaineDiagnostic.Bits >> t.Semaine & 1) && t.PremierJour <= p.Jour && p.Jour <= t.DernierJour)
      AjouterDiagnosticCousinSemaines(diagnostic, TypeSymptome::DSitesDureeTrajet, *t.Cousin,
                                      TypeDomaine{uint64_t{1} << t.Semaine});
}

TQ_DECLARER_CLASSE(TContrainteSiteTrajet);
TQ_DECLARER_CLASSE(TContrainteSiteTrajetLong);

namespace {
[[maybe_unused]] const bool gDeclareesSitesTrajets =
    (DeclarerClasseContrainte(11, &kClasseSiteTrajet), DeclarerClasseContrainte(12, &kClasseSiteTrajetLong), true);
}  // namespace

}  // namespace tq
