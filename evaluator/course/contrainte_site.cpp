/*
 * Keeps a course and its cousins compatible when they take place on different sites: journeys
 * counted in slots, journeys counted in days or weeks, changes of site allowed at pauses only, and
 * a maximum of changes a day. A common base finds the sites of a course week by week, from the
 * course itself and from its rooms, and caches what it reads. For the four constraints AvecCousins
 * comes first, then ReinitialiserCousins sizes the tables; each relevant cousin is then recorded,
 * and Evaluer reads the tables for a place. The test of a cousin also collects its sites, so
 * AjouterCousin must follow it before another cousin is tested.
 */
#include "evaluator/course/contrainte_site.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "evaluator/course/contraintes_communes.h"
#include "evaluator/engine/evaluation.h"
#include "evaluator/engine/voies.h"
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

// Keeps one entry per site, its weeks ORed. An empty mask adds no entry, which lets CollecterSites
// take an empty list to mean no site at all.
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

const TClasseContrainte kClasseSiteTrajet{"TContrainteSiteTrajet", &CreerContrainte<TContrainteSiteTrajet>, nullptr};
const TClasseContrainte kClasseSiteTrajetLong{"TContrainteSiteTrajetLong", &CreerContrainte<TContrainteSiteTrajetLong>,
                                              &TContrainteSiteTrajetLong::RequiertClasse};

const TClasseContrainte kClasseSitePauses{"TContrainteSitePauses", &CreerContrainte<TContrainteSitePauses>, nullptr};
const TClasseContrainte kClasseSiteNbChangements{"TContrainteSiteNbChangements",
                                                 &CreerContrainte<TContrainteSiteNbChangements>, nullptr};

const TJoursOuvres& JoursOuvresEvaluation() {
  // The default table stands in when the current base yields none, so callers can hold a reference
  // without testing it.
  static const TJoursOuvres parDefaut;
  const TJoursOuvres* j = JoursOuvresDe(BaseCouranteExistante());
  return j ? *j : parDefaut;
}

}  // namespace

// Sums up a list of sites as one value per week: 0 for no site, -1 for several, otherwise the
// site. Site 5 in weeks 1 and 2 with site 7 in week 2 gives Site[0] = 5 and Site[1] = -1. The
// values are 64 bits wide so that -1 cannot meet a 32-bit site number.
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

// Moves n days from weekday h (1 to 7) and returns the shift in weeks with the index of the
// working day reached. From h = 5, n = 3 gives o = 7, hence one week later, first weekday.
TJourDecale DecalerJour(const TJoursOuvres& jours, int h, int32_t n) {
  const int64_t o = int64_t{h} - 1 + n;
  int64_t semaines = o / 7, r = o % 7;
  // Division truncates towards zero, so a negative remainder is brought back into 0 to 6 and the
  // week lowered: h = 1 with n = -1 gives r = 6 in the week before.
  if (r < 0) {
    r += 7;
    --semaines;
  }
  // A landing on a closed day slides back towards the starting weekday, forwards for a move into
  // the past and backwards for one into the future, and stops there at the latest. The range of
  // days thus shrinks rather than grows.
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

// Reads a course's own site and its rooms' sites once, then answers from the cache. The cache
// belongs to the context's Partage, where another holder of the context can find it again; connus_
// merely points to it.
const TSitesConnus& TContrainteSite::Connus(uint32_t cours) {
  if (!connus_) {
    std::unique_ptr<TObject>& partage = contexte_->Partage;
    // Whatever else Partage held is replaced, which is what makes the static_cast below valid.
    if (!dynamic_cast<TSitesDesCours*>(partage.get())) partage = std::make_unique<TSitesDesCours>();
    connus_ = static_cast<TSitesDesCours*>(partage.get());
  }
  auto [it, nouveau] = connus_->Cours.try_emplace(cours);
  // A course that could not be read, or has no site, keeps its empty entry and is not read again.
  if (!nouveau) return it->second;
  TSitesConnus& c = it->second;
  TypeCoursMemoire k;
  if (TCours::Lire(cours, k) && EstSite(k.Site)) c.Site = k.Site;
  std::vector<uint32_t> relations;
  if (cours) TRelationCours::ListerRelationsCoursGenre(cours, GenreSalle, relations);
  for (uint32_t a : relations) {
    TypeRelationCoursMemoire r;
    if (!TRelationCours::Lire(a, r) || r.GenreRessource != GenreSalle) continue;
    // Rooms are cached across courses, and a room without a valid site stays at 0, so it too is
    // read once.
    auto [s, nouvelle] = connus_->Salles.try_emplace(r.Ressource, 0);
    if (nouvelle) {
      TypeRessourceMemoire salle;
      if (TRessource::Lire(r.Ressource, salle) && EstSite(salle.Salle.Site)) s->second = salle.Salle.Site;
    }
    if (s->second) c.Salles.push_back({s->second, r.Semaines});
  }
  return c;
}

// Fills sites with the sites held in the given weeks and returns false if there are none. The
// course's own site holds in all of them, a room's site in the weeks of its relation.
bool TContrainteSite::CollecterSites(uint32_t cours, const TypeDomaine& semaines, bool propre, TSitesCours& sites) {
  sites.clear();
  const uint64_t w = BitsValides(semaines);
  // For the course under evaluation, the weeks outside its potential domain go to the site of
  // every room that has at least one of the weeks asked. With weeks 1 to 4 asked, a potential
  // domain of 1 and 2 and a room in week 1, that room's site gets weeks 1, 3 and 4.
  const uint64_t e = propre ? w & ~contexte_->EnregistrementCours.DomainePotentiel.Bits : 0;
  const TSitesConnus& c = Connus(cours);
  if (c.Site) AjouterSemainesSite(sites, c.Site, w);
  for (const TSiteRelation& s : c.Salles)
    if (const uint64_t v = s.Semaines.Bits & w & kSemainesValides) AjouterSemainesSite(sites, s.Site, v | e);
  return !sites.empty();
}

bool TContrainteSite::AvecCousins(TContexteEvalCours& contexte) {
  // Both pointers must be set before CollecterSites runs: EstSite reads sites_, and Connus reaches
  // the cache through contexte_.
  sites_ = &GetSites();
  contexte_ = &contexte;
  return sites_->EstActivationActive() && CollecterSites(contexte.Cours, contexte.Domaine, true, propres_);
}

// Also fills cousin_ with the sites of the cousin, overwriting those of the one before.
// CollecterSites stands last because it may have to read the database.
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

// Places outside the grid or the allowed starts are dropped here, so callers may pass ranges that
// run past them. The node keeps the address of the cousin, which must stay valid until Evaluer.
// Looking at the last node is enough, because cousins are recorded one after the other.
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

// Works out, per week, the slots needed from the course to the cousin (avant) and from the cousin
// to the course (apres), then records the starts that leave too few free slots on either side.
// Starts that overlap the cousin are not recorded.
void TContrainteSiteTrajet::AjouterCousin(const TCousinageTQ& cousin) {
  TContrainteTrajet avant[52] = {}, apres[52] = {};
  uint64_t u = 0;
  for (const auto& [s2, w2] : SitesCousin())
    for (const auto& [s1, w1] : SitesPropres()) {
      const uint64_t w = w1.Bits & w2.Bits & kSemainesValides;
      // The same site needs no journey, and sites held in different weeks never meet.
      if (s1 == s2 || !w) continue;
      u |= w;
      TContrainteTrajet tout, tin;
      sites_->DureeTrajet(s1, s2, tout);
      sites_->DureeTrajet(s2, s1, tin);
      // Only journeys of kind 1 count in slots; kinds 2 and 3 belong to the long journeys.
      if (tout.Genre != 1 && tin.Genre != 1) continue;
      for (uint64_t b = w; b; b &= b - 1) {
        const int i = std::countr_zero(b) - 1;
        // A week can have several pairs of sites, so their journeys are merged into one value per
        // direction.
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
    // The mask always takes in week i + 1 itself, so u loses at least one bit on each turn and the
    // loop ends.
    for (uint64_t k = u; k; k &= k - 1) {
      const int j = std::countr_zero(k) - 1;
      if (avant[j].Valeur == a && apres[j].Valeur == b) groupe |= k & -k;
    }
    u &= ~groupe;
    // The free slots between the two are y - (p + d), and a start is refused when they are fewer
    // than a. With y = 6, d = 2 and a = 1, start 4 ends right before the cousin and is refused,
    // while start 3 leaves slot 5 free. When a is 0 the range is empty.
    for (int64_t p = std::max<int64_t>(r.Premiere.Heure, y + 1 - d - a); p <= y - d; ++p)
      Enregistrer({static_cast<int32_t>(x), static_cast<int32_t>(p)}, cousin, groupe);
    // The mirror case: with a cousin at 6 lasting 1 slot and b = 2, starts 7 and 8 are refused and
    // 9 is the first that passes.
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
  // Without a context nothing can be marked, and the answer is still true.
  if (contexte)
    for (TRelationCoursTQ* r : contexte->Relations())
      if (EstGenreSite(r->Enregistrement.GenreRessource)) r->Requise = true;
  return true;
}

bool TContrainteSiteTrajetLong::AvecCousins(TContexteEvalCours& contexte) {
  return TContrainteSite::AvecCousins(contexte) && sites_->AvecTrajetsLongs();
}

// Turns each journey into a span of forbidden days around the cousin, from debut to fin, and
// records it in each week of the cousin. Here a and c are the least distances in days before and
// after it: a = 1 forbids the cousin's day alone, a = 2 the day before as well.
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
      // Kind 2 gives the distance directly in days.
      int64_t a = aller.Genre == 2 ? aller.Valeur : 0, c = retour.Genre == 2 ? retour.Valeur : 0;
      const int64_t f = aller.Genre == 3 ? aller.Valeur : 0, e = retour.Genre == 3 ? retour.Valeur : 0;
      // Kind 3 counts in weeks, so its distance depends on the day of the cousin. With d = 2 and f
      // = 1, a is 3 and the span starts 1 - 3 = -2 days away, on day 0 of the same week; f = 2
      // reaches back seven days more.
      if (f > 0) a = std::max<int64_t>(a, d + 7 * f - 6);
      if (e > 0) c = std::max<int64_t>(c, 7 * e - d - 1);
      if (a == 0 && c == 0) continue;
      // Clamping keeps the shift within 32 bits and loses nothing, since 400 days exceed the 364
      // of the 52 weeks.
      const auto borne = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -400, 400)); };
      // A side without a journey ends at the cousin's day, so that day is forbidden as soon as one
      // direction needs a journey.
      const TJourDecale fin = c <= 0 ? TJourDecale{0, d} : DecalerJour(jours, h, borne(c - 1));
      const TJourDecale debut = a <= 0 ? TJourDecale{0, d} : DecalerJour(jours, h, borne(1 - a));
      const uint64_t dans = w1.Bits & kSemainesValides;
      // The span may run into weeks before 1 or after 52, or in which the course does not hold
      // this site; those are left out here. Testing the range first also keeps the shift valid.
      const auto interdire = [&](int64_t semaine, int32_t premier, int32_t dernier) {
        if (semaine >= 1 && semaine <= 52 && (dans >> semaine & 1)) Interdire(semaine, premier, dernier, cousin);
      };
      for (uint64_t b = w2.Bits & kSemainesValides; b; b &= b - 1) {
        const int64_t i = std::countr_zero(b), j = i + debut.Semaines, k = i + fin.Semaines;
        if (debut.Semaines == fin.Semaines) {
          interdire(j, debut.Jour, fin.Jour);
          continue;
        }
        // A span over several weeks is cut into the end of the first, the full weeks between and
        // the start of the last. For a cousin in week 5 with shifts -1 and 0, week 4 is forbidden
        // from debut.Jour on and week 5 up to fin.Jour.
        interdire(j, debut.Jour, 6);
        for (int64_t m = std::max<int64_t>(j + 1, 1), n = std::min<int64_t>(k - 1, 52); m <= n; ++m) interdire(m, 0, 6);
        interdire(k, 0, fin.Jour);
      }
    }
}

void TContrainteSiteTrajetLong::ReinitialiserCousins() {
  // One list per grid day, seven at most, since the spans are built on weekdays 0 to 6.
  parJour_.assign(static_cast<size_t>(std::clamp(contexte_->GetRectangleGrille().Largeur, 0, 7)), {});
}

// Expects a week from 1 to 52, as interdire ensures. Days past the width of the grid are cut off,
// so the caller can pass 6 for the end of any week. As for the journeys in slots, a cousin keeps
// one node per day and the last node is the one to extend.
void TContrainteSiteTrajetLong::Interdire(int64_t semaine, int32_t premier, int32_t dernier,
                                          const TCousinageTQ& cousin) {
  const uint64_t bit = uint64_t{1} << semaine;
  for (int32_t j = std::max(premier, 0), fin = std::min<int32_t>(dernier, int32_t(parJour_.size()) - 1); j <= fin;
       ++j) {
    std::vector<TInterdits>& l = parJour_[size_t(j)];
    if (!l.empty() && l.back().Cousin == &cousin)
      l.back().Semaines |= bit;
    else
      l.push_back({&cousin, bit});
  }
}

void TContrainteSiteTrajetLong::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  if (p.Jour < 0 || p.Jour >= static_cast<int32_t>(parJour_.size())) return;
  // The hour plays no part: a forbidden day is closed at all its slots.
  for (const TInterdits& t : parJour_[size_t(p.Jour)])
    if (const uint64_t w = t.Semaines & diagnostic.DomaineDiagnostic.Bits & kSemainesValides)
      AjouterDiagnosticCousinSemaines(diagnostic, TypeSymptome::DSitesDureeTrajet, *t.Cousin, TypeDomaine{w});
}

// ------------------------------------------------------------ changes at pauses

bool TContrainteSitePauses::AvecCousins(TContexteEvalCours& contexte) {
  return GetSites().EstActivationSurPauses() && TContrainteSite::AvecCousins(contexte);
}

void TContrainteSitePauses::ReinitialiserCousins() {
  const size_t n = static_cast<size_t>(NombrePlacesRectangle(contexte_->GetRectangleGrille()));
  // The rows keep their room from one evaluation to the next.
  for (auto& t : tables_) {
    t.resize(n);
    for (auto& l : t) l.clear();
  }
  // Needed before the first AjouterCousin, which compares the course's site of each week with the
  // cousin's.
  sitesCours_ = SitesParSemaine(SitesPropres());
  pauses_.clear();
  for (int32_t pause = 1; pause <= 3; ++pause)
    if (sites_->GetActivationPause(pause)) pauses_.push_back(sites_->GetPositionPause(pause));
}

bool TContrainteSitePauses::EstCousinPertinent(const TCousinageTQ& cousin) {
  return DansJours(cousin) && TContrainteSite::EstCousinPertinent(cousin);
}

namespace {

// The weeks of semaines whose 16-bit gap is greater than seuil.
uint64_t EcartsAuDela(const int16_t* v, uint64_t semaines, int64_t seuil) {
  semaines &= kSemainesValides;
  // Clamped rather than cut, so that a large distance cannot wrap round to the other sign.
  const int16_t s = static_cast<int16_t>(std::clamp<int64_t>(seuil, INT16_MIN, INT16_MAX));
  uint64_t r = 0;
#if defined(__SSE2__)
  const __m128i ss = _mm_set1_epi16(s), zero = _mm_setzero_si128();
  // Lane i stands for week i + 1, so block k covers weeks 8k + 1 to 8k + 8; blocks without a
  // requested week are skipped. The aligned loads require the gaps to lie on a 16-byte boundary.
  for (int k = 0; k < TContrainteSitePauses::kVoiesEcarts / 8; ++k) {
    if (!((semaines >> (8 * k + 1)) & 0xFF)) continue;
    const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(v + 8 * k));
    // Packing turns the eight 16-bit results into bytes, of which the mask then takes one bit
    // each.
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(x, ss), zero)));
    r |= uint64_t{bits & 0xFF} << (8 * k + 1);
  }
#else
  for (int i = 0; i < kNombreVoies; ++i)
    if (v[i] > s) r |= uint64_t{1} << (i + 1);
#endif
  return r & semaines;
}

}  // namespace

// Keeps, per relation and resource, the nearest cousin on one side of the place in each week. The
// size of a value is the gap, its sign tells whether the site changes, and 0 means no cousin yet;
// the gap g must therefore be at least 1, as both callers ensure.
void TContrainteSitePauses::Noter(std::vector<TEcarts>& table, const TCousinageTQ& cousin, const TMasquesEcarts& m,
                                  int64_t g) {
  const TRelationCoursTQ& r = *cousin.RelationTQ;
  const uint8_t genre = r.Enregistrement.GenreRessource;
  const uint32_t ressource = r.Enregistrement.Ressource;
  auto it = std::find_if(table.begin(), table.end(), [&](const TEcarts& e) {
    return e.Relation == cousin.Relation && e.Genre == genre && e.Ressource == ressource;
  });
  if (it == table.end()) it = table.insert(table.end(), TEcarts{cousin.Relation, genre, ressource, {}});
  // Per week: a gap nearer than the one kept replaces it, an equal one
  // replaces it when it changes site; a change keeps its gap negative.
  const int16_t g16 = static_cast<int16_t>(std::min<int64_t>(g, INT16_MAX));
  int16_t* h = it->Ecart;
#if defined(__SSE2__)
  const __m128i gg = _mm_set1_epi16(g16), zero = _mm_setzero_si128();
  for (int k = 0; k < kVoiesEcarts / 8; ++k) {
    if (!((m.Bits >> (8 * k + 1)) & 0xFF)) continue;
    __m128i* p = reinterpret_cast<__m128i*>(h + 8 * k);
    const __m128i x = _mm_load_si128(p);
    const __m128i choisi = _mm_load_si128(reinterpret_cast<const __m128i*>(m.Semaines + 8 * k));
    const __m128i change = _mm_load_si128(reinterpret_cast<const __m128i*>(m.Change + 8 * k));
    const __m128i a = _mm_max_epi16(x, _mm_sub_epi16(zero, x));
    __m128i remplacer = _mm_or_si128(_mm_cmpeq_epi16(x, zero), _mm_cmpgt_epi16(a, gg));
    // At equal gaps a change wins whatever the order of the cousins: -3 replaces 3, but 3 does not
    // replace -3.
    remplacer = _mm_and_si128(choisi, _mm_or_si128(remplacer, _mm_and_si128(_mm_cmpeq_epi16(a, gg), change)));
    // Negates where change is -1 and leaves the value where it is 0: for g = 3, (3 xor -1) + 1 =
    // -3.
    const __m128i valeur = _mm_sub_epi16(_mm_xor_si128(gg, change), change);
    _mm_store_si128(p, _mm_or_si128(_mm_and_si128(remplacer, valeur), _mm_andnot_si128(remplacer, x)));
  }
#else
  for (int i = 0; i < kNombreVoies; ++i) {
    const int16_t x = h[i], a = static_cast<int16_t>(x < 0 ? -x : x);
    if (m.Semaines[i] && (x == 0 || a > g16 || (a == g16 && m.Change[i])))
      h[i] = static_cast<int16_t>(m.Change[i] ? -g16 : g16);
  }
#endif
}

void TContrainteSitePauses::AjouterCousin(const TCousinageTQ& cousin) {
  const TypeRectanglePlaces& r = contexte_->RectangleDebuts;
  const TypeRectanglePlaces& grille = contexte_->GetRectangleGrille();
  const int64_t x = cousin.Place.Jour, y = cousin.Place.Heure, dc = cousin.Duree, d = contexte_->Duree;
  TMasquesEcarts m{};
  for (const auto& [site, w] : SitesCousin()) {
    const uint64_t semaines = w.Bits & cousin.Domaine.Bits & kSemainesValides;
    if (!semaines) continue;
    m.Bits = semaines;
    for (int i = 0; i < kNombreVoies; ++i) {
      const int64_t s = sitesCours_.Site[static_cast<size_t>(i)];
      // The masks are -1 or 0, that is all bits or none, because Noter combines them bitwise with
      // the gaps.
      m.Semaines[i] = static_cast<int16_t>((semaines >> (i + 1)) & 1 ? -1 : 0);
      m.Change[i] = static_cast<int16_t>(s != int64_t{site} || s == -1 ? -1 : 0);
    }
    // Table 0 holds the starts before the cousin, table 1 those after it. The gap is the number of
    // free slots plus one: with y = 6 and d = 2, start 4 gives 1 and start 2 gives 3.
    for (int64_t p = r.Premiere.Heure; p <= y - d; ++p) {
      const int32_t i = IndicePlaceRectangle(grille, {static_cast<int32_t>(x), static_cast<int32_t>(p)});
      if (i >= 0) Noter(tables_[0][static_cast<size_t>(i)], cousin, m, y - p - d + 1);
    }
    for (int64_t p = y + dc; p <= r.Derniere.Heure; ++p) {
      const int32_t i = IndicePlaceRectangle(grille, {static_cast<int32_t>(x), static_cast<int32_t>(p)});
      if (i >= 0) Noter(tables_[1][static_cast<size_t>(i)], cousin, m, p - y - dc + 1);
    }
  }
}

// Refuses the weeks in which the nearest cousin on one side is on another site and no active pause
// lies between. A pause at m falls before slot m, hence the strict test after the course and the
// non-strict one before it.
void TContrainteSitePauses::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  const int32_t i = IndicePlaceRectangle(contexte_->GetRectangleGrille(), p);
  if (i < 0) return;
  const int64_t fin = int64_t{p.Heure} + contexte_->Duree - 1;
  const uint64_t domaine = BitsValides(diagnostic.DomaineDiagnostic);
  for (int k = 0; k < 2; ++k)
    for (const TEcarts& e : tables_[k][static_cast<size_t>(i)]) {
      // The weeks of a change (a negative gap), less those whose gap holds
      // a pause between the course and the cousin (-gap >= its distance).
      uint64_t b = domaine & ~EcartsAuDela(e.Ecart, domaine, -1);
      for (const int32_t m : pauses_) {
        if (!b) break;
        const bool avant = k == 0 && m > fin, apres = k == 1 && m <= p.Heure;
        if (!avant && !apres) continue;
        // The gap at which a cousin first lies beyond the pause. For a course ending at 3 and a
        // cousin at 6 the gap is -3: a pause at 5 gives 2 and clears the week, a pause at 7 gives
        // 4 and leaves it refused.
        const int64_t seuil = avant ? m - fin : int64_t{p.Heure} - m + 1;
        // A pause right against the course separates it from all cousins on that side.
        if (seuil <= 1) {
          b = 0;
          break;
        }
        b &= EcartsAuDela(e.Ecart, b, -seuil);
      }
      if (b) diagnostic.Ajouter({e.Relation, TypeSymptome::DSitesHeureTransition, TypeDomaine{b}, 0});
    }
}

// ------------------------------------------------------------ changes a day

int32_t TContrainteSiteNbChangements::Limite(uint8_t genre) const {
  return sites_->GetMaxChangements(genre == GenreProfesseur ? 0 : genre);
}

bool TContrainteSiteNbChangements::EstLimite(uint8_t genre) const {
  return genre == GenreProfesseur ? professeurs_ : EstGenreSite(genre) && eleves_;
}

bool TContrainteSiteNbChangements::AvecCousins(TContexteEvalCours& contexte) {
  if (!TContrainteSite::AvecCousins(contexte)) return false;
  const int32_t heures = contexte.GetRectangleGrille().Hauteur;
  // A day of H slots has at most H - 1 changes, so a limit of H or more can never be exceeded and
  // needs no check.
  professeurs_ = sites_->GetMaxChangements(0) < heures;
  eleves_ = sites_->GetMaxChangements(GenreClasse) < heures;
  return professeurs_ || eleves_;
}

void TContrainteSiteNbChangements::ReinitialiserCousins() {
  // Counts the cousins of each day, which lets Evaluer leave at once on days without any.
  cousinsParJour_.assign(static_cast<size_t>(std::max(contexte_->GetRectangleGrille().Largeur, 0)), 0);
  // The count alone is reset; the entries of relations_ stay, so their buffers are reused.
  nombreRelations_ = 0;
  sitesCours_ = SitesParSemaine(SitesPropres());
  // Must be emptied before the loop below, which gives out the first numbers for this evaluation.
  // siteCours_ keeps 0 for no site and -1 for several.
  indicesSites_.clear();
  for (size_t i = 0; i < siteCours_.size(); ++i) {
    const int64_t v = sitesCours_.Site[i];
    siteCours_[i] = v <= 0 ? static_cast<int32_t>(v) : IndiceSite(static_cast<uint32_t>(v));
  }
}

// Gives a site a small number for this evaluation, starting at 1 because 0 means no site in the
// day tables.
int32_t TContrainteSiteNbChangements::IndiceSite(uint32_t site) {
  const auto it = std::find(indicesSites_.begin(), indicesSites_.end(), site);
  if (it != indicesSites_.end()) return static_cast<int32_t>(it - indicesSites_.begin()) + 1;
  indicesSites_.push_back(site);
  return static_cast<int32_t>(indicesSites_.size());
}

bool TContrainteSiteNbChangements::EstCousinPertinent(const TCousinageTQ& cousin) {
  // The sites are read last: the other tests cost less.
  return cousin.RelationTQ && DansJours(cousin) && EstLimite(cousin.RelationTQ->Enregistrement.GenreRessource) &&
         TContrainteSite::EstCousinPertinent(cousin);
}

// Finds the entry of the cousin's relation or opens one, reusing an old entry if there is one. All
// that the former evaluation left must be reset here: rows at -1 for places without data, Fait at
// false and the cached failures emptied.
TContrainteSiteNbChangements::TSitesRelation& TContrainteSiteNbChangements::Relation(const TCousinageTQ& cousin) {
  for (size_t k = 0; k < nombreRelations_; ++k)
    if (relations_[k].Relation == cousin.Relation) return relations_[k];
  const size_t n = static_cast<size_t>(NombrePlacesRectangle(contexte_->GetRectangleGrille()));
  if (nombreRelations_ == relations_.size()) relations_.emplace_back();
  TSitesRelation& r = relations_[nombreRelations_++];
  r.Relation = cousin.Relation;
  r.Genre = cousin.RelationTQ->Enregistrement.GenreRessource;
  r.Ressource = cousin.RelationTQ->Enregistrement.Ressource;
  r.LigneSites.assign(n, -1);
  r.Sites.clear();
  r.LigneBornes.assign(n, -1);
  r.Debuts.clear();
  r.Fins.clear();
  r.Jours.resize(static_cast<size_t>(std::max(contexte_->GetRectangleGrille().Largeur, 0)));
  for (TJourSites& j : r.Jours) j.Fait = false;
  r.Echecs.clear();
  return r;
}

// Records two things per relation: the site of the cousin at its first slot, and the span of the
// cousins overlapped from each start. Neither Fait nor the cached failures are reset here, so all
// cousins must be in before the first Evaluer.
void TContrainteSiteNbChangements::AjouterCousin(const TCousinageTQ& cousin) {
  const int32_t x = cousin.Place.Jour;
  if (!RectangleContientJour(contexte_->RectangleDebuts, x)) return;
  ++cousinsParJour_[static_cast<size_t>(x)];
  TSitesRelation& r = Relation(cousin);
  const TypeRectanglePlaces& grille = contexte_->GetRectangleGrille();
  const int32_t i = IndicePlaceRectangle(grille, cousin.Place);
  if (i >= 0) {
    int32_t& ligne = r.LigneSites[static_cast<size_t>(i)];
    if (ligne < 0) {
      ligne = static_cast<int32_t>(r.Sites.size());
      r.Sites.emplace_back();
    }
    std::array<int32_t, 52>& s = r.Sites[static_cast<size_t>(ligne)];
    for (const auto& [site, w] : SitesCousin()) {
      const int32_t indice = IndiceSite(site);
      for (uint64_t b = BitsValides(w); b; b &= b - 1) {
        int32_t& v = s[static_cast<size_t>(std::countr_zero(b) - 1)];
        // Two different sites in the same slot and week become -1, which then stays.
        v = v == 0 || v == indice ? indice : -1;
      }
    }
  }
  // The span of the cousins each start overlaps, as TCumuls extends it.
  const uint64_t semaines = cousin.Domaine.Bits & contexte_->Domaine.Bits & kSemainesValides;
  for (int32_t h = PremierDebut(cousin), fin = DernierDebut(cousin); h <= fin; ++h) {
    const int32_t k = IndicePlaceRectangle(grille, {x, h});
    if (k < 0) continue;
    int32_t& ligne = r.LigneBornes[static_cast<size_t>(k)];
    if (ligne < 0) {
      ligne = static_cast<int32_t>(r.Debuts.size());
      r.Debuts.emplace_back();
      r.Fins.emplace_back();
    }
    VoiesEtendreBornes(r.Debuts[static_cast<size_t>(ligne)].data(), r.Fins[static_cast<size_t>(ligne)].data(),
                       semaines, cousin.Debut(), cousin.Fin());
  }
}

namespace {

// A change between two sites met in turn (0: none met yet).
inline int32_t ChangementSites(int64_t avant, int64_t apres) {
  // A slot with several sites (-1) counts as a change even next to another such slot.
  return avant != 0 && apres != 0 && (avant != apres || apres == -1) ? 1 : 0;
}

}  // namespace

// Builds, on first use, the tables that let Echecs read any stretch of a day without walking
// through it. For slots 0, 1, 0, 2 a week gets Changements 0, 0, 0, 0, 1, Precedent -1, -1, 1, 1,
// 3 and Suivant 1, 1, 3, 3, 4.
const TContrainteSiteNbChangements::TJourSites& TContrainteSiteNbChangements::Jour(TSitesRelation& r,
                                                                                   int32_t jour) const {
  const TypeRectanglePlaces& grille = contexte_->GetRectangleGrille();
  // One column more than there are slots, so that index heures holds the values for the whole day.
  const int32_t heures = grille.Hauteur, ligne = heures + 1;
  if (r.Jours.empty()) r.Jours.resize(static_cast<size_t>(grille.Largeur));
  TJourSites& j = r.Jours[static_cast<size_t>(jour)];
  if (j.Fait) return j;
  j.Fait = true;
  j.Uniformes = 0;
  const size_t n = size_t(52) * size_t(ligne);
  j.Sites.assign(n, 0);
  j.Changements.assign(n, 0);
  j.Suivant.assign(n, heures);
  j.Precedent.assign(n, -1);
  for (int32_t h = 0; h < heures; ++h) {
    const int32_t k = IndicePlaceRectangle(grille, {jour, h});
    if (k < 0 || r.LigneSites[size_t(k)] < 0) continue;
    const std::array<int32_t, 52>& sites = r.Sites[size_t(r.LigneSites[size_t(k)])];
    for (int w = 0; w < 52; ++w) j.Sites[size_t(w) * ligne + size_t(h)] = sites[size_t(w)];
  }
  for (int w = 0; w < 52; ++w) {
    const size_t o = size_t(w) * size_t(ligne);
    int32_t dernier = 0;
    int32_t n2 = 0, precedent = -1;
    bool uniforme = true;
    for (int32_t h = 0; h < heures; ++h) {
      // Written before the slot is read, so both tables tell what lies strictly before h.
      j.Changements[o + size_t(h)] = n2;
      j.Precedent[o + size_t(h)] = precedent;
      if (const int32_t s = j.Sites[o + size_t(h)]) {
        uniforme &= s != -1 && (dernier == 0 || dernier == s);
        n2 += ChangementSites(dernier, s);
        dernier = s;
        precedent = h;
      }
    }
    if (uniforme) {
      // Bit w + 1, as weeks are numbered from 1. An empty day is uniform too, with 0 as its site.
      j.Uniformes |= uint64_t{2} << w;
      j.Unique[size_t(w)] = dernier;
    }
    j.Changements[o + size_t(heures)] = n2;
    j.Precedent[o + size_t(heures)] = precedent;
    for (int32_t h = heures - 1, suivant = heures; h >= 0; --h) {
      if (j.Sites[o + size_t(h)]) suivant = h;
      j.Suivant[o + size_t(h)] = suivant;
    }
    // Colonne names the first week with the same sites all day, so Echecs can compare two weeks by
    // one number.
    j.Colonne[size_t(w)] = static_cast<int8_t>(w);
    for (int v = 0; v < w; ++v)
      if (j.Colonne[size_t(v)] == v &&
          std::equal(j.Sites.begin() + std::ptrdiff_t(o), j.Sites.begin() + std::ptrdiff_t(o) + heures,
                     j.Sites.begin() + std::ptrdiff_t(size_t(v) * size_t(ligne)))) {
        j.Colonne[size_t(w)] = static_cast<int8_t>(v);
        break;
      }
  }
  return j;
}

// Returns the weeks in which starting at p would bring the relation over its limit. The result is
// cached per place; bit 0, which is no week, marks it as computed even when no week fails.
uint64_t TContrainteSiteNbChangements::Echecs(TSitesRelation& r, const TypePlace& p, int32_t ici) {
  if (r.Echecs.empty()) r.Echecs.assign(r.LigneBornes.size(), 0);
  uint64_t& echecs = r.Echecs[static_cast<size_t>(ici)];
  if (echecs & 1) return echecs;
  echecs = 1;
  const int32_t heures = contexte_->GetRectangleGrille().Hauteur, ligne = heures + 1, y = p.Heure;
  const int32_t limite = Limite(r.Genre);
  // The other kind of resource may be what keeps the constraint active, so the limit is tested
  // again for this relation.
  if (limite >= heures) return echecs;
  const TJourSites& jour = Jour(r, p.Jour);
  static const std::array<int32_t, 52> kAucuneBorne{};
  const int32_t bornes = r.LigneBornes[static_cast<size_t>(ici)];
  const auto& debuts = bornes < 0 ? kAucuneBorne : r.Debuts[static_cast<size_t>(bornes)];
  const auto& fins = bornes < 0 ? kAucuneBorne : r.Fins[static_cast<size_t>(bornes)];
  // Weeks of the same sites, span and course site answer alike.
  struct TDeja {
    int32_t Colonne, Debut, Fin;
    int32_t Site;
    bool Echec;
  };
  // A small memory of answers; from the ninth distinct case on, weeks are computed again with the
  // same result.
  TDeja deja[8];
  int nombreDeja = 0;
  for (uint64_t w = sitesCours_.Semaines.Bits & kSemainesValides; w; w &= w - 1) {
    const int i = std::countr_zero(w) - 1;
    const int32_t s = siteCours_[size_t(i)];
    // One site all day, the course's or none: no change can come.
    if ((jour.Uniformes & (w & -w)) && (jour.Unique[size_t(i)] == 0 || jour.Unique[size_t(i)] == s) && s != -1)
      continue;
    const TDeja cle{jour.Colonne[size_t(i)], debuts[size_t(i)], fins[size_t(i)], s, false};
    const TDeja* trouve = std::find_if(deja, deja + nombreDeja, [&](const TDeja& d) {
      return d.Colonne == cle.Colonne && d.Debut == cle.Debut && d.Fin == cle.Fin && d.Site == cle.Site;
    });
    if (trouve != deja + nombreDeja) {
      if (trouve->Echec) echecs |= w & -w;
      continue;
    }
    const size_t o = size_t(i) * size_t(ligne);
    const int32_t* t = &jour.Sites[o];
    const int32_t* pre = &jour.Changements[o];
    const int32_t* suivant = &jour.Suivant[o];
    const int32_t* precedent = &jour.Precedent[o];
    // The slots of the cousins the course overlaps count no site.
    int32_t a = debuts[size_t(i)], b = fins[size_t(i)];
    // An empty span is moved to the end of the day, where it cuts nothing out.
    if (a >= b) a = b = heures;
    int32_t dernier = 0;
    int32_t avec = 0;
    // The slots [l, r) of the day as they are, after what was met.
    const auto joindre = [&](int32_t l, int32_t r) {
      l = std::max(l, 0);
      r = std::min(r, heures);
      if (l >= r || suivant[l] >= r) return;
      const int32_t premier = t[suivant[l]];
      const int32_t dedans = pre[r] - pre[l] - ChangementSites(precedent[l] >= 0 ? t[precedent[l]] : 0, premier);
      avec += ChangementSites(dernier, premier) + dedans;
      dernier = t[precedent[r]];
    };
    // The stretches must be joined in the order of the day, since dernier carries the last site
    // met. The course stands at its first slot y alone, like the cousins, and replaces what was
    // there.
    joindre(0, std::min(y, a));
    if (b < y) joindre(b, y);
    if (s) {
      avec += ChangementSites(dernier, s);
      dernier = s;
    }
    joindre(y + 1, std::max(a, y + 1));
    joindre(std::max(b, y + 1), heures);
    // A start that adds no change is accepted even on a day already over the limit. With sites 1,
    // 0, 1 and the course on site 2 in the middle, the count goes from 0 to 2: refused for a limit
    // of 1, accepted for 2.
    const bool echec = avec > pre[heures] && avec > limite;
    if (echec) echecs |= w & -w;
    if (nombreDeja < 8) {
      deja[nombreDeja] = cle;
      deja[nombreDeja++].Echec = echec;
    }
  }
  return echecs;
}

void TContrainteSiteNbChangements::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  if (p.Jour < 0 || p.Jour >= static_cast<int32_t>(cousinsParJour_.size()) || !cousinsParJour_[size_t(p.Jour)]) return;
  const int32_t ici = IndicePlaceRectangle(contexte_->GetRectangleGrille(), p);
  if (ici < 0) return;
  for (size_t k = 0; k < nombreRelations_; ++k)
    if (const uint64_t w = Echecs(relations_[k], p, ici) & diagnostic.DomaineDiagnostic.Bits & kSemainesValides)
      diagnostic.Ajouter({relations_[k].Relation, TypeSymptome::DSitesNbTransitions, TypeDomaine{w}, 0});
}

TQ_DECLARER_CLASSE(TContrainteSiteTrajet);
TQ_DECLARER_CLASSE(TContrainteSiteTrajetLong);
TQ_DECLARER_CLASSE(TContrainteSitePauses);
TQ_DECLARER_CLASSE(TContrainteSiteNbChangements);

namespace {
// The comma expression registers the four classes while the program initialises; the flag itself
// carries no information.
[[maybe_unused]] const bool gDeclareesSitesTrajets =
    (DeclarerClasseContrainte(11, &kClasseSiteTrajet), DeclarerClasseContrainte(12, &kClasseSiteTrajetLong),
     DeclarerClasseContrainte(13, &kClasseSitePauses), DeclarerClasseContrainte(14, &kClasseSiteNbChangements), true);
}  // namespace

}  // namespace tq
