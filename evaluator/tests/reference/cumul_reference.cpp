/*
 * Accumulates 32-bit amounts per week in three shapes: per place with the list of contributors,
 * per key in an indexed table, and per key with a Decalage in tables recycled through a pool. Week
 * w, counted from 1, is bit w of a week set but slot w - 1 of an array, and the loops depend on
 * that shift. In the tables, record number 0 means not found. Table records are changed by copying
 * one, editing the copy and giving it back to Modifier.
 */
#include "evaluator/tests/reference/cumul_reference.h"

#include <algorithm>
#include <list>

namespace tq::reference {

namespace {

// Adds as unsigned because signed overflow is undefined; the sum wraps instead, so 2147483647 + 1
// gives -2147483648.
int32_t Additionne32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Compares rather than subtracts, as a difference could overflow or lose its sign on unsigned
// keys.
template <class A, class B>
int ComparerValeurs(A a, B b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Orders by Id, then Genre, then SousCle, and ignores the amounts. That is what lets a record
// holding only its keys find the full one.
int ComparerClesCumul(const TypeCumul& a, const TypeCumul& b) {
  if (int c = ComparerValeurs(a.Id, b.Id)) return c;
  if (int c = ComparerValeurs(a.Genre, b.Genre)) return c;
  return ComparerValeurs(a.SousCle, b.SousCle);
}

// Same principle with Decalage as the leading key, so equal Ids under different Decalage values
// are separate records.
int ComparerClesSynchrones(const TypeCumulSynchrone& a, const TypeCumulSynchrone& b) {
  if (int c = ComparerValeurs(a.Decalage, b.Decalage)) return c;
  if (int c = ComparerValeurs(a.Id, b.Id)) return c;
  if (int c = ComparerValeurs(a.Genre, b.Genre)) return c;
  return ComparerValeurs(a.SousCle, b.SousCle);
}

// A record holding only its keys.
TypeCumul CleCumul(int32_t id, uint8_t genre, uint32_t sousCle) {
  TypeCumul e;
  e.Id = id;
  e.Genre = genre;
  e.SousCle = sousCle;
  return e;
}

}  // namespace

// ---------------------------------------------------------------- TCumul

TypeDomaine TCumul::SemainesAuDela(int32_t seuil, const TypeDomaine& semaines) const {
  // Only weeks both asked for and present in the counter are tested, and the comparison is strict:
  // with a threshold of 4, a week at 4 is left out and a week at 6 is kept.
  TypeDomaine r;
  BoucleSemaines(TypeDomaine{semaines.Bits & Domaine}, [&](int w) {
    if (Compteurs[w - 1] > seuil) r.Bits |= uint64_t{1} << w;
  });
  return r;
}

// The allocators get a size of at least 1 even when the rectangle has no place, while parPlace_
// may well be empty; lookups then find no index and return null.
TCumulParPlace::TCumulParPlace(uint32_t id, bool avecDetails, const TypeRectanglePlaces& rectangle)
    : id_(id),
      rectangle_(rectangle),
      avecDetails_(avecDetails),
      cumuls_(static_cast<uint32_t>(std::max(NombrePlacesRectangle(rectangle), 1))),
      details_(static_cast<uint32_t>(std::max(NombrePlacesRectangle(rectangle), 1))),
      parPlace_(static_cast<size_t>(NombrePlacesRectangle(rectangle)), nullptr) {}

// Null has two meanings here: the place lies outside the rectangle, or nothing was added there
// yet.
TCumul* TCumulParPlace::GetCumul(const TypePlace& p) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  return i < 0 ? nullptr : parPlace_[static_cast<size_t>(i)];
}

TCumul* TCumulParPlace::ObtenirCumul(const TypePlace& p) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return nullptr;
  // Taken by reference so that the new cell is stored in the table; with a plain copy, the next
  // call would make another one.
  TCumul*& c = parPlace_[static_cast<size_t>(i)];
  if (!c) c = cumuls_.Nouveau();
  return c;
}

void TCumulParPlace::AjouterDetail(TCumul* c, const TCousinage* cousin, uint32_t relation,
                                   const TypeDomaine& semaines, int32_t valeur) {
  if (!avecDetails_) return;
  TDetailCumul* d = details_.Nouveau();
  d->Cousin = cousin;
  d->Relation = relation;
  d->Domaine = semaines.Bits & kSemainesValides;
  d->Valeur = valeur;
  // New details go to the head, so the list reads from the latest contribution to the oldest.
  d->Suivant = c->Details;
  c->Details = d;
}

// Adds v to the given weeks of the place; a place outside the rectangle is ignored. Nombre counts
// calls, including one with no weeks.
void TCumulParPlace::Ajouter(const TypePlace& p, const TCousinage* cousin, int32_t v, const TypeDomaine& semaines,
                             uint32_t relation) {
  TCumul* c = ObtenirCumul(p);
  if (!c) return;
  AjouterDetail(c, cousin, relation, semaines, v);
  // Source keeps the relation while it is the only contributor and becomes -1 once they differ: 7,
  // 7 gives 7, then 9 gives -1, and another 7 leaves -1. The test needs Nombre before its
  // increment below.
  if (c->Nombre == 0)
    c->Source = static_cast<int32_t>(relation);
  else if (c->Source != static_cast<int32_t>(relation))
    c->Source = -1;
  c->Domaine = (c->Domaine | semaines.Bits) & kSemainesValides;
  BoucleSemaines(semaines, [&](int w) {
    c->Compteurs[w - 1] = Additionne32(c->Compteurs[w - 1], v);
    // Max only rises. A negative v lowers the counter but not Max, which stays an upper bound that
    // is good enough for a quick rejection.
    c->Max = std::max(c->Max, c->Compteurs[w - 1]);
  });
  ++c->Nombre;
}

// Uses the counters as bit masks instead of sums: adding 1 and then 4 to a week gives 5, and
// adding 4 again changes nothing.
void TCumulParPlace::AjouterBits(const TypePlace& p, const TCousinage* cousin, int32_t bits,
                                 const TypeDomaine& semaines) {
  TCumul* c = ObtenirCumul(p);
  if (!c) return;
  AjouterDetail(c, cousin, 0, semaines, bits);
  c->Source = 0;
  // Masks have no meaningful maximum. With -1, a check of Max against a threshold of 0 or more
  // finds nothing to report.
  c->Max = -1;
  c->Domaine = (c->Domaine | semaines.Bits) & kSemainesValides;
  BoucleSemaines(semaines, [&](int w) { c->Compteurs[w - 1] |= bits; });
  ++c->Nombre;
}

// ---------------------------------------------------------------- TCumulParPlaceParId

TCumulParPlaceParId::TCumulParPlaceParId(const TypeRectanglePlaces& rectangle, bool avecDetails)
    : rectangle_(rectangle), avecDetails_(avecDetails) {}

// Returns a new object that the caller must own; Obtenir hands it straight to liste_.
TCumulParPlace* TCumulParPlaceParId::CreerCumulParPlace(uint32_t id) {
  return new TCumulParPlace(id, avecDetails_, rectangle_);
}

TCumulParPlace* TCumulParPlaceParId::Obtenir(uint32_t id) {
  if (TCumulParPlace* c = Chercher(id)) return c;
  liste_.emplace_back(CreerCumulParPlace(id));
  // Stores the position plus one, taken after the insertion: the first id gets 1 and is read back
  // from liste_[0]. Zero is thus free to mean absent in Chercher.
  parId_.Associer(static_cast<int32_t>(id), static_cast<int32_t>(liste_.size()));
  return liste_.back().get();
}

TCumulParPlace* TCumulParPlaceParId::Chercher(uint32_t id) const {
  const int32_t i = parId_.GetValeur(static_cast<int32_t>(id));
  return i > 0 ? liste_[static_cast<size_t>(i - 1)].get() : nullptr;
}

// ---------------------------------------------------------------- TCumuls

TCumuls::TCumuls() : index_(CreerIndex(true, ComparerClesCumul, false)) {}

// Returns the record number, or 0 when the key is unknown, and creates nothing.
uint32_t TCumuls::Trouver(int32_t id, uint8_t genre, uint32_t sousCle) {
  uint32_t numero = 0;
  index_->Chercher(CleCumul(id, genre, sousCle), numero);
  return numero;
}

// An unknown key gives 52 zeros, so the caller's array is filled in both cases.
void TCumuls::GetValeurs(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&valeurs)[52]) {
  const uint32_t n = Trouver(id, genre, sousCle);
  for (int w = 0; w < 52; ++w) valeurs[w] = n ? Enregistrement(n).Valeurs.Voie[w] : 0;
}

// Returns the record number along with the bounds, which spares EtendreBornes a second search. The
// ends come before the starts in the parameters, and both arrays have the same type, so swapped
// arguments would compile.
int32_t TCumuls::GetBornes(int32_t id, uint8_t genre, uint32_t sousCle, int32_t (&fins)[52], int32_t (&debuts)[52]) {
  const uint32_t n = Trouver(id, genre, sousCle);
  for (int w = 0; w < 52; ++w) {
    fins[w] = n ? Enregistrement(n).Fins.Voie[w] : 0;
    debuts[w] = n ? Enregistrement(n).Debuts.Voie[w] : 0;
  }
  return static_cast<int32_t>(n);
}

int32_t TCumuls::ObtenirIndice(int32_t id, uint8_t genre, uint32_t sousCle) {
  uint32_t n = Trouver(id, genre, sousCle);
  if (n) return static_cast<int32_t>(n);
  // The qualified name is needed because this class's own Ajouter hides the one of the table.
  TEMPLATE_TABLE<TypeCumul>::Ajouter(CleCumul(id, genre, sousCle), n);
  return static_cast<int32_t>(n);
}

// Creates the record if needed, then adds n to the given weeks with wrapping; the bounds in the
// same record are carried over unchanged.
void TCumuls::Ajouter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t n, const TypeDomaine& semaines) {
  const uint32_t i = static_cast<uint32_t>(ObtenirIndice(id, genre, sousCle));
  TypeCumul e = Enregistrement(i);
  BoucleSemaines(semaines, [&](int w) { e.Valeurs.Voie[w - 1] = Additionne32(e.Valeurs.Voie[w - 1], n); });
  Modifier(i, e);
}

void TCumuls::Affecter(int32_t id, uint8_t genre, uint32_t sousCle, int32_t valeur, int semaine) {
  const uint32_t i = static_cast<uint32_t>(ObtenirIndice(id, genre, sousCle));
  // Guards the array write below. The record has already been created by then, so an out-of-range
  // week still leaves one with the key.
  if (semaine < 1 || semaine > 52) return;
  TypeCumul e = Enregistrement(i);
  e.Valeurs.Voie[semaine - 1] = valeur;
  Modifier(i, e);
}

// Compares week by week with a threshold of its own, strictly above. An invalid index, such as the
// 0 of a missing record, gives an empty set.
TypeDomaine TCumuls::SemainesAuDelaSeuils(int32_t indice, const int32_t (&seuils)[52],
                                          const TypeDomaine& semaines) const {
  TypeDomaine r;
  if (!EstValide(static_cast<uint32_t>(indice))) return r;
  const TypeCumul& e = Enregistrement(static_cast<uint32_t>(indice));
  BoucleSemaines(semaines, [&](int w) {
    if (e.Valeurs.Voie[w - 1] > seuils[w - 1]) r.Bits |= uint64_t{1} << w;
  });
  return r;
}

// Same test with a single threshold for the weeks asked for.
TypeDomaine TCumuls::SemainesAuDela(int32_t indice, int32_t seuil, const TypeDomaine& semaines) const {
  TypeDomaine r;
  if (!EstValide(static_cast<uint32_t>(indice))) return r;
  const TypeCumul& e = Enregistrement(static_cast<uint32_t>(indice));
  BoucleSemaines(semaines, [&](int w) {
    if (e.Valeurs.Voie[w - 1] > seuil) r.Bits |= uint64_t{1} << w;
  });
  return r;
}

// Updates the start and end bounds kept for the cousin's relation, only in weeks shared by the
// cousin and the argument. It works on local arrays and writes both back at the end, leaving the
// amounts of the record as they were.
void TCumuls::EtendreBornes(const TCousinage& cousin, uint8_t genre, const TypeDomaine& semaines, uint32_t sousCle) {
  int32_t fins[52], debuts[52];
  uint32_t n = static_cast<uint32_t>(GetBornes(static_cast<int32_t>(cousin.Relation), genre, sousCle, fins, debuts));
  BoucleSemaines(TypeDomaine{cousin.Domaine.Bits & semaines.Bits}, [&](int w) {
    int32_t& d = debuts[w - 1];
    int32_t& f = fins[w - 1];
    // A start below the end marks bounds already set; a missing record reads as 0 and 0 and so
    // counts as unset.
    if (d < f) {
      if (cousin.Debut() < d)
        d = cousin.Debut();
      else if (cousin.Fin() > f)
        f = cousin.Fin();
    } else {
      // First cousin of the week: 0 and 0 become 8 and 10 for one with Debut 8 and Fin 10.
      d = cousin.Debut();
      f = cousin.Fin();
    }
  });
  // The record is created even when no week was shared, as Modifier needs a valid number.
  if (!n) n = static_cast<uint32_t>(ObtenirIndice(static_cast<int32_t>(cousin.Relation), genre, sousCle));
  TypeCumul e = Enregistrement(n);
  std::copy_n(debuts, 52, e.Debuts.Voie);
  std::copy_n(fins, 52, e.Fins.Voie);
  Modifier(n, e);
}

// ---------------------------------------------------------------- TCumulsSynchrones

namespace {

// Owns the pooled instances.
std::unique_ptr<std::list<TCumulsSynchrones*>>& PoolSynchrones() {
  // The pointer becomes null once FinaliserPool has run, so users of the pool test it before the
  // list.
  static std::unique_ptr<std::list<TCumulsSynchrones*>> pool = std::make_unique<std::list<TCumulsSynchrones*>>();
  return pool;
}

// A record holding only its keys.
TypeCumulSynchrone CleSynchrone(int32_t decalage, uint32_t id, uint8_t genre, uint32_t sousCle) {
  // Ajouter stores this same record after writing some weeks, so the other weeks must start out
  // initialised.
  TypeCumulSynchrone e{};
  e.Decalage = decalage;
  e.Id = id;
  e.Genre = genre;
  e.SousCle = sousCle;
  return e;
}

// The constructor touches the pool so that the static inside PoolSynchrones is built first and
// therefore destroyed last. Without that call, the destructor could reach a pool that no longer
// exists.
struct TFinPoolSynchrones {
  TFinPoolSynchrones() { PoolSynchrones(); }
  ~TFinPoolSynchrones() { TCumulsSynchrones::FinaliserPool(); }
} gFinPoolSynchrones;

}  // namespace

TCumulsSynchrones::TCumulsSynchrones() : index_(CreerIndex(true, ComparerClesSynchrones, false)) {}

// Leaves 52 zeros for an unknown key and adds no record.
void TCumulsSynchrones::GetValeurs(int32_t decalage, uint32_t id, uint32_t sousCle, uint8_t genre,
                                   int32_t (&valeurs)[52]) {
  uint32_t n = 0;
  index_->Chercher(CleSynchrone(decalage, id, genre, sousCle), n);
  for (int w = 0; w < 52; ++w) valeurs[w] = n ? Enregistrement(n).Valeurs[w] : 0;
}

void TCumulsSynchrones::Ajouter(int32_t decalage, uint32_t id, int32_t n, const TypeDomaine& semaines,
                                uint32_t sousCle, uint8_t genre) {
  // A zero amount would change no total, and stopping here avoids creating a record for it.
  if (n == 0) return;
  TypeCumulSynchrone e = CleSynchrone(decalage, id, genre, sousCle);
  uint32_t numero = 0;
  if (index_->Chercher(e, numero)) {
    // The key-only record is replaced by the stored one before adding; otherwise Modifier would
    // erase the totals of the other weeks.
    e = Enregistrement(numero);
    BoucleSemaines(semaines, [&](int w) { e.Valeurs[w - 1] = Additionne32(e.Valeurs[w - 1], n); });
    Modifier(numero, e);
    return;
  }
  // For a new key, the amount is assigned directly, as there is no earlier total.
  BoucleSemaines(semaines, [&](int w) { e.Valeurs[w - 1] = n; });
  TEMPLATE_TABLE<TypeCumulSynchrone>::Ajouter(e);
}

// Reuses the instance that has waited longest, or makes one when the pool is empty or finalised.
// Return it through Liberer, once only, since a second release would put it in the pool twice.
TCumulsSynchrones* TCumulsSynchrones::Obtenir() {
  auto& pool = PoolSynchrones();
  if (pool && !pool->empty()) {
    TCumulsSynchrones* c = pool->front();
    pool->pop_front();
    return c;
  }
  auto* c = new TCumulsSynchrones;
  // Marks the instance as one that Liberer may keep for reuse instead of deleting.
  c->Recyclable = true;
  return c;
}

void TCumulsSynchrones::Liberer(TCumulsSynchrones* c) {
  if (!c) return;
  if (c->Recyclable && PoolSynchrones()) {
    // Emptied on the way in, so the next Obtenir does not inherit old totals.
    c->Vider();
    PoolSynchrones()->push_back(c);
    return;
  }
  // Reached by instances not marked recyclable, and by recyclable ones released after the pool was
  // finalised.
  delete c;
}

int32_t TCumulsSynchrones::NombreEnPool() {
  return PoolSynchrones() ? static_cast<int32_t>(PoolSynchrones()->size()) : 0;
}

void TCumulsSynchrones::FinaliserPool() {
  // Moving the pointer out leaves the shared one null before the deletions, so a second call
  // returns at once and later releases delete directly.
  std::unique_ptr<std::list<TCumulsSynchrones*>> pool = std::move(PoolSynchrones());
  if (!pool) return;
  for (TCumulsSynchrones* c : *pool) delete c;
}

// Makes a pool again after FinaliserPool; an existing one is kept with its instances.
void TCumulsSynchrones::InitialiserPool() {
  if (!PoolSynchrones()) PoolSynchrones() = std::make_unique<std::list<TCumulsSynchrones*>>();
}

}  // namespace tq::reference
