/*
 * Stores week data per place in flat tables, object grids and linked lists, plus cousins per day
 * in lists sorted by start. A place becomes an index through the container's rectangle; a negative
 * index means outside, where reads give zero, empty or null and writes are dropped. Object grids
 * circulate: Liberer empties one and files it in a process-wide pool, and SortirDuPool hands it
 * out again for the same class and size, until FinaliserPool destroys the pool. List nodes come
 * from each container's own block allocator, with heads and lengths kept in parallel vectors that
 * must change together.
 */
#include "evaluator/tests/reference/par_place_reference.h"

#include <algorithm>
#include <memory>

namespace tq::reference {

// ---------------------------------------------------------------- dense tables

TIntegerParSemaineParPlace::TIntegerParSemaineParPlace(const TypeRectanglePlaces& rectangle)
    : rectangle_(rectangle), valeurs_(static_cast<size_t>(NombrePlacesRectangle(rectangle)) * 52) {}

void TIntegerParSemaineParPlace::Vider() { std::fill(valeurs_.begin(), valeurs_.end(), 0); }

void TIntegerParSemaineParPlace::GetValeurs(const TypePlace& p, int32_t (&valeurs)[52]) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  // Week w, counted from 0, sits at i * 52 + w: the fourth week of place 2 is at 107. Outside the
  // rectangle all 52 outputs are still written, as 0.
  for (int w = 0; w < 52; ++w) valeurs[w] = i < 0 ? 0 : valeurs_[static_cast<size_t>(i) * 52 + w];
}

void TIntegerParSemaineParPlace::SetValeurs(const TypePlace& p, const int32_t (&valeurs)[52]) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return;
  for (int w = 0; w < 52; ++w) valeurs_[static_cast<size_t>(i) * 52 + w] = valeurs[w];
}

void TIntegerParSemaineParPlace::Ajouter(const TypePlace& p, const TypeDomaine& semaines, int32_t n) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return;
  BoucleSemaines(semaines, [&](int w) {
    // BoucleSemaines numbers weeks from 1 and the table from 0, hence the - 1: week 1 of place 2
    // is at 104.
    int32_t& v = valeurs_[static_cast<size_t>(i) * 52 + w - 1];
    // Added as unsigned so that a total too large wraps; signed overflow would be undefined
    // behaviour.
    v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(n));
  });
}

void TypeDomaineParPlace::Initialiser(const TypeRectanglePlaces& rectangle) {
  Rectangle = rectangle;
  Domaines.assign(static_cast<size_t>(NombrePlacesRectangle(rectangle)), TypeDomaine{});
}

TypeDomaine TypeDomaineParPlace::GetDomaine(const TypePlace& p) const {
  const int32_t i = IndicePlaceRectangle(Rectangle, p);
  return i < 0 ? TypeDomaine{} : Domaines[static_cast<size_t>(i)];
}

void TypeDomaineParPlace::SetDomaine(const TypePlace& p, const TypeDomaine& semaines) {
  const int32_t i = IndicePlaceRectangle(Rectangle, p);
  // Masked on the way in, so that GetDomaine can return the stored set as it is.
  if (i >= 0) Domaines[static_cast<size_t>(i)] = TypeDomaine{semaines.Bits & kSemainesValides};
}

// ---------------------------------------------------------------- pooled objects

namespace {

// Sorted by key, duplicates accepted.
using TPoolObjets = std::multimap<std::string, TObjetParPlace*>;

// Built at the first call, so static initialisers can use the pool whatever their order. The
// pointer is null once finalised, which is why callers test it.
std::unique_ptr<TPoolObjets>& PoolObjets() {
  static std::unique_ptr<TPoolObjets> pool = std::make_unique<TPoolObjets>();
  return pool;
}

// The unit's finalisation at exit.
struct TFinPoolObjets {
  // The pool made first, so that it outlives this object.
  TFinPoolObjets() { PoolObjets(); }
  ~TFinPoolObjets() { TObjetParPlace::FinaliserPool(); }
} gFinPoolObjets;

}  // namespace

TObjetParPlace::TObjetParPlace(const TypeRectanglePlaces& rectangle)
    : Rectangle(rectangle), objets_(static_cast<size_t>(NombrePlacesRectangle(rectangle)), nullptr) {}

TObjetParPlace::~TObjetParPlace() {
  for (TObject*& o : objets_) {
    delete o;
    o = nullptr;
  }
}

void TObjetParPlace::Vider() {
  for (TObject* o : objets_)
    if (o) ViderObjet(o);
}

TObject* TObjetParPlace::GetObjet(const TypePlace& p, bool creer) {
  const int32_t i = IndicePlaceRectangle(Rectangle, p);
  // Rectangle is public and can change after objets_ was sized, so the index is checked against
  // the vector as well.
  if (i < 0 || static_cast<size_t>(i) >= objets_.size()) return nullptr;
  TObject*& o = objets_[static_cast<size_t>(i)];
  // o refers to the slot itself: the new object is stored there and belongs to this instance until
  // its destructor.
  if (!o && creer) o = CreerObjet(p);
  return o;
}

void TObjetParPlace::Liberer(TObjetParPlace* o) {
  if (!o) return;
  o->Vider();
  if (o->Recyclable && PoolObjets()) {
    // Keyed by the size Obtenir recorded, which still matches objets_ if Rectangle has changed
    // since. The size must match on reuse, because Obtenir replaces Rectangle without resizing
    // objets_.
    PoolObjets()->emplace(Cle(o->ClassType()->Nom, o->largeurPool_, o->hauteurPool_), o);
    return;
  }
  delete o;
}

TObjetParPlace* TObjetParPlace::SortirDuPool(const std::string& cle) {
  if (!PoolObjets()) return nullptr;
  auto it = PoolObjets()->find(cle);
  if (it == PoolObjets()->end()) return nullptr;
  TObjetParPlace* o = it->second;
  // Erased by iterator, to remove this entry alone; erasing by key would also lose the other
  // instances of the same class and size.
  PoolObjets()->erase(it);
  return o;
}

int32_t TObjetParPlace::NombreEnPool() {
  return PoolObjets() ? static_cast<int32_t>(PoolObjets()->size()) : 0;
}

void TObjetParPlace::FinaliserPool() {
  // The pool is detached before anything is deleted, so a Liberer called from a destructor finds
  // no pool and deletes its object instead of inserting into the map being walked.
  std::unique_ptr<TPoolObjets> pool = std::move(PoolObjets());
  if (!pool) return;
  for (auto& [cle, o] : *pool) delete o;
}

void TObjetParPlace::InitialiserPool() {
  if (!PoolObjets()) PoolObjets() = std::make_unique<TPoolObjets>();
}

// ---------------------------------------------------------------- numbered week sets

TInfosParPlace::TInfosParPlace(const TypeRectanglePlaces& rectangle)
    : rectangle_(rectangle),
      tetes_(static_cast<size_t>(NombrePlacesRectangle(rectangle)), nullptr),
      longueurs_(tetes_.size(), 0) {}

TInfoParPlace* TInfosParPlace::Noeud(uint32_t numero, const TypeDomaine& semaines, TInfoParPlace* suivant) {
  TInfoParPlace* n = allocateur_.Nouveau();
  n->Numero = numero;
  n->Domaine = semaines.Bits & kSemainesValides;
  n->Suivant = suivant;
  return n;
}

// Neither sorts nor merges: adding 3 then 7 gives the list 7, 3. Fusionner and GetDomaineNumero
// rely on ascending numbers, so they suit a place filled this way only if its numbers came in
// descending order.
void TInfosParPlace::Ajouter(const TypePlace& p, uint32_t numero, const TypeDomaine& semaines) {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return;
  tetes_[static_cast<size_t>(i)] = Noeud(numero, semaines, tetes_[static_cast<size_t>(i)]);
  ++longueurs_[static_cast<size_t>(i)];
}

TInfoParPlace* TInfosParPlace::GetPremier(const TypePlace& p) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  return i < 0 ? nullptr : tetes_[static_cast<size_t>(i)];
}

int32_t TInfosParPlace::Nombre(const TypePlace& p) const {
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  return i < 0 ? 0 : longueurs_[static_cast<size_t>(i)];
}

void TInfosParPlace::Fusionner(const TypePlace& p, uint32_t numero, const TypeDomaine& semaines, TypeDomaine& sortie) {
  sortie = semaines;
  const int32_t i = IndicePlaceRectangle(rectangle_, p);
  if (i < 0) return;
  TInfoParPlace*& tete = tetes_[static_cast<size_t>(i)];
  if (!tete || tete->Numero > numero) {
    tete = Noeud(numero, semaines, tete);
    ++longueurs_[static_cast<size_t>(i)];
    return;
  }
  TInfoParPlace* precedent = nullptr;
  TInfoParPlace* n = tete;
  while (n && n->Numero < numero) {
    precedent = n;
    n = n->Suivant;
  }
  if (n && n->Numero == numero) {
    n->Domaine = (n->Domaine | semaines.Bits) & kSemainesValides;
    sortie = TypeDomaine{n->Domaine};
    return;
  }
  // precedent cannot be null here: the head's number is neither greater nor equal, so the loop
  // advanced at least once. Merging 5 into 3, 7 stops with precedent on 3 and n on 7.
  precedent->Suivant = Noeud(numero, semaines, n);
  ++longueurs_[static_cast<size_t>(i)];
}

TypeDomaine TInfosParPlace::GetDomaineNumero(const TypePlace& p, uint32_t numero) const {
  // Stops at the first greater number, which is valid only on an ascending list.
  for (const TInfoParPlace* n = GetPremier(p); n && n->Numero <= numero; n = n->Suivant)
    if (n->Numero == numero) return TypeDomaine{n->Domaine};
  return {};
}

void TInfosParPlace::GetListe(const TypePlace& p, TypeNumerosEtDomaines& liste) const {
  liste.clear();
  for (const TInfoParPlace* n = GetPremier(p); n; n = n->Suivant) {
    TypeNumeroEtDomaine e{};
    e.Numero = n->Numero;
    e.Domaine = DomaineVersHebdomadaire(TypeDomaine{n->Domaine});
    e.Genre = 1;
    liste.push_back(e);
  }
}

// ---------------------------------------------------------------- cousins per day

TCousinagesParJour::TCousinagesParJour(const TypeRectanglePlaces& rectangle)
    : tetes_(static_cast<size_t>(std::max(rectangle.Derniere.Jour + 1, 0)), nullptr), longueurs_(tetes_.size(), 0) {}

void TCousinagesParJour::Ajouter(const TCousinage* cousin, const TypeDomaine& semaines) {
  if (!cousin) return;
  const int32_t jour = cousin->Place.Jour;
  if (jour < 0 || static_cast<size_t>(jour) >= tetes_.size()) return;
  TCousinageParJour* n = allocateur_.Nouveau();
  n->Cousin = cousin;
  n->Domaine = semaines.Bits & kSemainesValides;
  TCousinageParJour*& tete = tetes_[static_cast<size_t>(jour)];
  ++longueurs_[static_cast<size_t>(jour)];
  // Past this case the head starts strictly earlier than the cousin, so the search below can begin
  // on it without a null test.
  if (!tete || tete->Cousin->Debut() >= cousin->Debut()) {
    n->Suivant = tete;
    if (tete) tete->Precedent = n;
    tete = n;
    return;
  }
  TCousinageParJour* apres = tete;
  while (apres->Suivant && apres->Suivant->Cousin->Debut() <= cousin->Debut()) apres = apres->Suivant;
  n->Precedent = apres;
  // The rest of the list is attached to n before apres->Suivant is overwritten, otherwise it would
  // be lost.
  n->Suivant = apres->Suivant;
  if (apres->Suivant) apres->Suivant->Precedent = n;
  apres->Suivant = n;
}

int32_t TCousinagesParJour::Nombre(int32_t jour) const {
  return jour < 0 || static_cast<size_t>(jour) >= longueurs_.size() ? 0 : longueurs_[static_cast<size_t>(jour)];
}

TCousinageParJour* TCousinagesParJour::Premier(int32_t jour) const {
  return jour < 0 || static_cast<size_t>(jour) >= tetes_.size() ? nullptr : tetes_[static_cast<size_t>(jour)];
}

}  // namespace tq::reference
