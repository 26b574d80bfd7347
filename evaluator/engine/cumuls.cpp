/*
 * Adds up amounts week by week, per place of a rectangle or per key, and answers which weeks pass
 * a threshold. The per-place classes turn a place into a rectangle index, then read a vector where
 * -1 means that nothing has been made there yet. The keyed classes map a key to a position in a
 * store that grows by appending, so map and store must be filled and emptied together. Reading an
 * absent key gives zeros, while writing makes the record first.
 */
#include "evaluator/engine/cumuls.h"

#include <algorithm>

#include "evaluator/engine/cousinage.h"

namespace tq {

// ---------------------------------------------------------------- TCumulParPlace

TCumulParPlace::TCumulParPlace(uint32_t id, bool avecDetails, const TypeRectanglePlaces& rectangle,
                               std::pmr::memory_resource* arene)
    : id_(id),
      avecDetails_(avecDetails),
      rectangle_(rectangle),
      indices_(static_cast<size_t>(NombrePlacesRectangle(rectangle)), -1, arene),
      cumuls_(arene),
      details_(arene) {}

// Goes from place to rectangle index, then from that index to the counter; a negative answer at
// either step gives null. Nothing is created here, unlike in ObtenirCumul.
const TCumul* TCumulParPlace::GetCumul(const TypePlace& p) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0 || indices_[static_cast<size_t>(i)] < 0) return nullptr;
  return &cumuls_[static_cast<size_t>(indices_[static_cast<size_t>(i)])];
}

TCumul* TCumulParPlace::ObtenirCumul(const TypePlace& p) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return nullptr;
  // k is a reference into indices_, so assigning it below records the new counter for the place.
  int32_t& k = indices_[static_cast<size_t>(i)];
  if (k < 0) {
    // At most one counter per place: reserved once, addresses stay.
    if (cumuls_.empty()) cumuls_.reserve(indices_.size());
    // The size read before the append is the position the new counter takes: 0 for the first place
    // that receives something, 1 for the second.
    k = static_cast<int32_t>(cumuls_.size());
    cumuls_.emplace_back();
  }
  return &cumuls_[static_cast<size_t>(k)];
}

void TCumulParPlace::Ajouter(const TypePlace& p, const TCousinage* cousin, int32_t v, const TypeDomaine& semaines,
                             uint32_t relation) {
  // Must come before the detail is stored: it fills the place's entry in indices_, which the
  // detail copies as its link to the counter. In the other order a first addition would be filed
  // under -1 and Details would miss it.
  TCumul* c = ObtenirCumul(p);
  if (!c) return;
  const uint64_t w = BitsValides(semaines);
  if (avecDetails_)
    details_.push_back({indices_[static_cast<size_t>(IndicePlaceRectangle(rectangle_, p))],
                        {cousin, relation, TypeDomaine{w}, v}});
  // Relation 7 twice leaves Source at 7; a 9 then turns it to -1, and a further 7 keeps -1 because
  // the two differ. Nombre has to hold the count before this addition, so it is incremented last.
  const int32_t r = static_cast<int32_t>(relation);
  if (c->Nombre == 0)
    c->Source = r;
  else if (c->Source != r)
    c->Source = -1;
  c->Domaine.Bits |= w;
  // The earlier Max goes in as well, so the bound also covers the weeks that this addition leaves
  // alone.
  c->Max = VoiesAjouterMax(c->Compteurs.Voie, w, v, c->Max);
  ++c->Nombre;
}

void TCumulParPlace::AjouterBits(const TypePlace& p, const TCousinage* cousin, int32_t bits,
                                 const TypeDomaine& semaines) {
  TCumul* c = ObtenirCumul(p);
  if (!c) return;
  const uint64_t w = BitsValides(semaines);
  if (avecDetails_)
    details_.push_back({indices_[static_cast<size_t>(IndicePlaceRectangle(rectangle_, p))],
                        {cousin, 0, TypeDomaine{w}, bits}});
  c->Source = 0;
  // Max and AvecBits change together. With -1 alone, SemainesAuDela would leave early for a seuil
  // of 0, since -1 <= 0, and lose weeks whose bits are set.
  c->Max = -1;
  c->AvecBits = true;
  c->Domaine.Bits |= w;
  VoiesOu(c->Compteurs.Voie, w, bits);
  ++c->Nombre;
}

std::vector<TDetailCumul> TCumulParPlace::Details(const TypePlace& p) const {
  std::vector<TDetailCumul> r;
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return r;
  const int32_t k = indices_[static_cast<size_t>(i)];
  // One list holds the details of the whole rectangle in order of arrival, so this walk costs as
  // much as all its additions. A place without a counter has k = -1, which no detail carries, and
  // gets an empty result.
  for (auto it = details_.rbegin(); it != details_.rend(); ++it)
    if (it->Cumul == k) r.push_back(it->Detail);
  return r;
}

// ---------------------------------------------------------------- TCumulParPlaceParId

TCumulParPlaceParId::TCumulParPlaceParId(const TypeRectanglePlaces& rectangle, bool avecDetails,
                                         std::pmr::memory_resource* arene)
    : rectangle_(rectangle), avecDetails_(avecDetails), arene_(arene), liste_(arene), parId_(arene) {}

TCumulParPlace& TCumulParPlaceParId::Obtenir(uint32_t id) {
  // The map receives the position that the next element will take, and the append follows only for
  // a new key. Since liste_ is a deque, references returned earlier stay valid when it grows.
  auto [it, nouveau] = parId_.try_emplace(id, static_cast<int32_t>(liste_.size()));
  if (nouveau) liste_.emplace_back(id, avecDetails_, rectangle_, arene_);
  return liste_[static_cast<size_t>(it->second)];
}

TCumulParPlace* TCumulParPlaceParId::Chercher(uint32_t id) {
  auto it = parId_.find(id);
  return it == parId_.end() ? nullptr : &liste_[static_cast<size_t>(it->second)];
}

// ---------------------------------------------------------------- TCumuls

size_t TCumuls::THachage::operator()(const TCle& c) const noexcept {
  // Id and SousCle fill the two halves of the word, so different pairs stay different before the
  // multiplication. The shift then folds high bits into the low ones. Keys with equal hashes only
  // cost time, as TCle is compared whole.
  uint64_t h = (uint64_t(static_cast<uint32_t>(c.Id)) << 32 | c.SousCle) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 29) ^ (uint64_t{c.Genre} * 0xC2B2AE3D27D4EB4Full));
}

TCumuls::TCumuls(std::pmr::memory_resource* arene) : enregistrements_(arene), index_(arene) {}

// Both go together: a number left in index_ would point at a record that no longer exists.
void TCumuls::Vider() {
  enregistrements_.clear();
  index_.clear();
}

// 0 can mean absent because record numbers start at 1.
int32_t TCumuls::Chercher(const TCle& c) const {
  auto it = index_.find(c);
  return it == index_.end() ? 0 : it->second;
}

void TCumuls::GetValeurs(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&valeurs)[52]) const {
  const int32_t i = Chercher({id, genre, sousCle});
  if (i)
    std::copy_n(Enregistrement(i).Valeurs.Voie, 52, valeurs);
  else
    std::fill(valeurs, valeurs + 52, 0);
}

int32_t TCumuls::GetBornes(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&fins)[52],
                           int32_t (&debuts)[52]) const {
  const int32_t i = Chercher({id, genre, sousCle});
  if (!i) {
    std::fill(fins, fins + 52, 0);
    std::fill(debuts, debuts + 52, 0);
    return 0;
  }
  std::copy_n(Enregistrement(i).Fins.Voie, 52, fins);
  std::copy_n(Enregistrement(i).Debuts.Voie, 52, debuts);
  // This number can be passed to SemainesAuDela or SemainesAuDelaSeuils, which answer an empty set
  // for the 0 returned above.
  return i;
}

int32_t TCumuls::ObtenirIndice(int32_t id, uint8_t genre, uint32_t sousCle) {
  // In an empty table the first key gets number 1 while its record sits at position 0, hence the i
  // - 1 in the callers.
  auto [it, nouveau] = index_.try_emplace(TCle{id, genre, sousCle}, static_cast<int32_t>(enregistrements_.size()) + 1);
  if (nouveau) {
    TypeCumul& e = enregistrements_.emplace_back();
    e.Id = id;
    e.Genre = genre;
    e.SousCle = sousCle;
  }
  return it->second;
}

void TCumuls::Ajouter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t n, const TypeDomaine& semaines) {
  // The record is reached by its number after this call, because the append may move the vector's
  // elements and a reference taken earlier would dangle.
  const int32_t i = ObtenirIndice(id, genre, sousCle);
  VoiesAjouter(enregistrements_[static_cast<size_t>(i - 1)].Valeurs.Voie, semaines.Bits, n);
}

void TCumuls::Affecter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t valeur, int semaine) {
  const int32_t i = ObtenirIndice(id, genre, sousCle);
  // Replaces the value where Ajouter adds to it. Week 1 is lane 0 and week 52 is lane 51.
  if (semaine >= 1 && semaine <= 52) enregistrements_[static_cast<size_t>(i - 1)].Valeurs.Voie[semaine - 1] = valeur;
}

TypeDomaine TCumuls::SemainesAuDelaSeuils(int32_t indice, const int32_t (&seuils)[52],
                                          const TypeDomaine& semaines) const {
  if (indice < 1 || indice > Nombre()) return {};
  return TypeDomaine{VoiesAuDelaSeuils(Enregistrement(indice).Valeurs.Voie, seuils, semaines.Bits)};
}

TypeDomaine TCumuls::SemainesAuDela(int32_t indice, int32_t seuil, const TypeDomaine& semaines) const {
  if (indice < 1 || indice > Nombre()) return {};
  return TypeDomaine{VoiesAuDela(Enregistrement(indice).Valeurs.Voie, semaines.Bits, seuil)};
}

void TCumuls::EtendreBornes(const TCousinage& cousin, uint8_t genre, const TypeDomaine& semaines, uint32_t sousCle) {
  const int32_t i = ObtenirIndice(static_cast<int32_t>(cousin.Relation), genre, sousCle);
  TypeCumul& e = enregistrements_[static_cast<size_t>(i - 1)];
  // Only weeks common to the cousin and semaines are touched. A cousin starting at slot 10 for 4
  // slots gives the bounds 10 and 14, slot 14 being outside the span.
  VoiesEtendreBornes(e.Debuts.Voie, e.Fins.Voie, cousin.Domaine.Bits & semaines.Bits, cousin.Debut(), cousin.Fin());
}

// ---------------------------------------------------------------- TCumulsParPlace

TCumulsParPlace::TCumulsParPlace(const TypeRectanglePlaces& rectangle, std::pmr::memory_resource* arene)
    : rectangle_(rectangle),
      arene_(arene),
      indices_(static_cast<size_t>(NombrePlacesRectangle(rectangle)), -1, arene),
      tables_(arene) {}

TCumuls* TCumulsParPlace::GetObjet(const TypePlace& p, bool creer) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return nullptr;
  int32_t& k = indices_[static_cast<size_t>(i)];
  if (k < 0) {
    if (!creer) return nullptr;
    k = static_cast<int32_t>(tables_.size());
    // The deque keeps the tables already handed out at their addresses when another place gets its
    // own.
    tables_.emplace_back(arene_);
  }
  return &tables_[static_cast<size_t>(k)];
}

void TCumulsParPlace::Vider() {
  // indices_ is kept so that the tables are reused. After this, GetObjet returns an emptied table
  // for a place already seen, even with creer false.
  for (TCumuls& t : tables_) t.Vider();
}

// ---------------------------------------------------------------- TCumulsSynchrones

size_t TCumulsSynchrones::THachage::operator()(const TCle& c) const noexcept {
  uint64_t h = (uint64_t(static_cast<uint32_t>(c.Decalage)) << 32 | c.Id) * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t(c.SousCle) << 8 | c.Genre) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h ^ (h >> 31));
}

TCumulsSynchrones::TCumulsSynchrones(std::pmr::memory_resource* arene) : valeurs_(arene), index_(arene) {}

void TCumulsSynchrones::Vider() {
  valeurs_.clear();
  index_.clear();
}

void TCumulsSynchrones::GetValeurs(int32_t decalage, uint32_t id, uint32_t sousCle, uint8_t genre,
                                   int32_t (&valeurs)[52]) const {
  auto it = index_.find(TCle{decalage, id, genre, sousCle});
  if (it == index_.end())
    std::fill(valeurs, valeurs + 52, 0);
  else
    std::copy_n(valeurs_[static_cast<size_t>(it->second)].Voie, 52, valeurs);
}

void TCumulsSynchrones::Ajouter(int32_t decalage, uint32_t id, int32_t n, const TypeDomaine& semaines,
                                uint32_t sousCle, uint8_t genre) {
  // Leaving before the insertion keeps Nombre from counting keys that were given nothing but
  // zeros.
  if (n == 0) return;
  // Positions start at 0 here, unlike in TCumuls, since GetValeurs recognises absence by the
  // iterator.
  auto [it, nouveau] = index_.try_emplace(TCle{decalage, id, genre, sousCle}, static_cast<int32_t>(valeurs_.size()));
  if (nouveau) valeurs_.emplace_back();
  VoiesAjouter(valeurs_[static_cast<size_t>(it->second)].Voie, semaines.Bits, n);
}

}  // namespace tq
