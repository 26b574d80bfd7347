/*
 * Adds up the cousins' weights per week and reports the weeks that go beyond the constraint's
 * threshold. Ajouter puts each cousin in the row of its key and notes apart the starts where some
 * of its weeks do not count. Evaluer takes the rows, corrects them for the start asked for, and
 * writes one entry per key in excess with the obstructing courses. Cousins are kept by address, so
 * they must outlive the counters.
 */
#include "evaluator/course/cumul_semaine.h"

#include <algorithm>

namespace tq {

TCumulSemaine::TCumulSemaine(TContrainteSeuilStd& contrainte, std::pmr::memory_resource* arene)
    : contrainte_(contrainte),
      arene_(arene),
      rectangle_(contrainte.Contexte()->RectangleDebuts),
      cles_(arene),
      corrections_(arene) {}

void TCumulSemaine::Ajouter(const TCousinageTQ& cousin, int32_t poids, bool parJour) {
  const uint64_t semaines = cousin.Domaine.Bits & kSemainesValides;
  const int32_t jour = parJour ? cousin.Place.Jour : -1;
  if (parJour && !RectangleContientJour(rectangle_, jour)) return;
  // The number of starts this cousin reaches: one day's column, or the whole rectangle.
  const int32_t places = parJour ? rectangle_.Hauteur : NombrePlacesRectangle(rectangle_);
  if (!semaines || places <= 0) return;
  // The starts where the course is recorded on some of the cousin's weeks.
  enAttente_.clear();
  // Counts the starts where all the cousin's weeks are withdrawn. If that is every start it
  // reaches, it is dropped before a key is made, which keeps Vide exact.
  int32_t toutRetire = 0;
  for (const TypePlace& p : contrainte_.Contexte()->PlacesOccupation(cousin.CoursCousin)) {
    if (!RectangleContient(rectangle_, p) || (parJour && p.Jour != jour)) continue;
    const uint64_t r = semaines & contrainte_.DomaineEnregistre(p, cousin).Bits;
    if (!r) continue;
    enAttente_.push_back({IndicePlaceRectangle(rectangle_, p), 0, r});
    toutRetire += r == semaines;
  }
  // Counted nowhere: no key, as no counter would have received it.
  if (toutRetire == places) return;
  auto it = std::find_if(cles_.begin(), cles_.end(),
                         [&](const TCle& k) { return k.Id == cousin.Relation && k.Jour == jour; });
  if (it == cles_.end()) {
    cles_.push_back({cousin.Relation, jour, 0, {}, std::pmr::vector<TCousinPoids>(arene_)});
    it = cles_.end() - 1;
  }
  // Corrections refer to keys and cousins by index, as the vectors may move their elements when
  // they grow.
  const int32_t cle = static_cast<int32_t>(it - cles_.begin());
  it->Domaine |= semaines;
  VoiesAjouter(it->Base.Voie, semaines, poids);
  const int32_t rang = static_cast<int32_t>(it->Cousins.size());
  it->Cousins.push_back({&cousin, poids});
  if (enAttente_.empty()) return;
  // Allocated at the first correction only; Evaluer takes an empty vector to mean that no start
  // needs any.
  if (corrections_.empty())
    corrections_.assign(static_cast<size_t>(NombrePlacesRectangle(rectangle_)), std::pmr::vector<TCorrection>(arene_));
  for (const TCorrection& c : enAttente_)
    corrections_[static_cast<size_t>(c.Cle)].push_back({cle, rang, c.Retirees});
}

void TCumulSemaine::Evaluer(const TypePlace& p, TDiagnosticPlace& diagnostic) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  // A place outside the start rectangle has no counters.
  if (i < 0) return;
  const std::pmr::vector<TCorrection>* ici = corrections_.empty() ? nullptr : &corrections_[static_cast<size_t>(i)];
  if (ici && ici->empty()) ici = nullptr;
  TypeVoies corrigees;
  for (int32_t k = 0; k < static_cast<int32_t>(cles_.size()); ++k) {
    const TCle& cle = cles_[static_cast<size_t>(k)];
    // A row with day -1 serves every day.
    if (cle.Jour >= 0 && cle.Jour != p.Jour) continue;
    // The weeks taken away from each cousin of the key at this start.
    auto retirees = [&](int32_t rang) {
      uint64_t r = 0;
      if (ici)
        for (const TCorrection& c : *ici)
          if (c.Cle == k && c.Cousin == rang) r |= c.Retirees;
      return r;
    };
    const int32_t* voies = cle.Base.Voie;
    uint64_t domaine = cle.Domaine;
    const bool corrigee = ici && std::any_of(ici->begin(), ici->end(), [&](const TCorrection& c) { return c.Cle == k; });
    // Works on a copy, as the base row serves the other starts. With weights 2 and 3 on the same
    // week the base holds 5; if the second cousin is withdrawn here, 2 remains. The domain is
    // rebuilt from the remaining weeks, so a week with no cousin left drops out.
    if (corrigee) {
      corrigees = cle.Base;
      domaine = 0;
      for (int32_t r = 0; r < static_cast<int32_t>(cle.Cousins.size()); ++r) {
        const uint64_t w = cle.Cousins[static_cast<size_t>(r)].Cousin->Domaine.Bits & kSemainesValides;
        const uint64_t x = retirees(r);
        if (x) VoiesAjouter(corrigees.Voie, x, -cle.Cousins[static_cast<size_t>(r)].Poids);
        domaine |= w & ~x;
      }
      voies = corrigees.Voie;
    }
    const uint64_t w = diagnostic.DomaineDiagnostic.Bits & domaine;
    if (!w) continue;
    // A negative threshold, from a course longer than its limit, becomes 0.
    const int32_t seuil = std::max(0, contrainte_.Seuil(cle.Id, *contrainte_.Contexte()));
    const TypeDomaine x{VoiesAuDela(voies, w, seuil)};
    if (x.EstVide()) continue;
    const int32_t entree = diagnostic.Ajouter({cle.Id, contrainte_.Symptome(), x, 0});
    // Goes from the last cousin added to the first. Each is listed with all the weeks it still
    // counts on at this start, not just those in excess; one with no week left is passed over.
    for (int32_t r = static_cast<int32_t>(cle.Cousins.size()) - 1; r >= 0; --r) {
      const TCousinPoids& c = cle.Cousins[static_cast<size_t>(r)];
      const uint64_t d = c.Cousin->Domaine.Bits & kSemainesValides & ~(corrigee ? retirees(r) : 0);
      if (d) diagnostic.AjouterGenant(entree, c.Cousin->CoursCousin, c.Poids, TypeDomaine{d});
    }
  }
}

}  // namespace tq
