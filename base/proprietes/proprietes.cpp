/*
 * Stores typed values in a tree addressed by dotted paths, and converts between C++ values and the
 * tagged record that carries them. A tree keeps its entries sorted by ComparerTextes, without
 * equal names. A sub-tree is itself a value, so a path is followed one name at a time through
 * DecouperChemin and Position. Ownership hangs on the Owned flag: a sub-tree in a record with the
 * flag set belongs to someone else and is duplicated when stored, while one without it is taken
 * over. The exchange methods copy variables in or out, and the enumerator flattens the tree to its
 * leaves.
 */
#include "base/proprietes/proprietes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/core/format.h"
#include "base/text/collation.h"

namespace tq {

TQ_RESSOURCE(Proprietes, RS_PasSousArbre, "Path invalide : sous-propriété de type %d et non %d (tvProprietes)");
TQ_RESSOURCE(Proprietes, RS_PasSousArbreSansAccent, "Path invalide : sous-propriete de type %d et non %d (tvProprietes)");
TQ_RESSOURCE(Proprietes, RS_SeparateurMalPlace, "Séparateur \".\" mal placé dans \"%s\"");
TQ_RESSOURCE(Proprietes, RS_TypeMismatch, "Type mismatch : %d attendu %d trouvé");
TQ_RESSOURCE(Proprietes, RS_Doublon, "La liste de chaînes n'autorise pas les doublons");
TQ_RESSOURCE(Proprietes, RS_NonTrouvee, "Propriété non trouvée : %s");
TQ_RESSOURCE(Proprietes, RS_IndexListe, "Index de liste hors limites (%d)");
TQ_RESSOURCE(Proprietes, RS_IndexPropriete, "Index propriété hors limites (%d)");

namespace {

// Copies the bytes of v to the start of Contenu, which holds 32 bytes; the assertion rejects a
// larger type.
template <class T>
TypeValeurProp Nombre(TypeGenreValeurProp genre, T v) {
  static_assert(sizeof(T) <= 32);
  TypeValeurProp r;
  r.Genre = genre;
  std::memcpy(r.Contenu.data(), &v, sizeof(T));
  return r;
}

// Does not look at the kind, so callers check it first; otherwise the bytes of another type would
// be reinterpreted.
template <class T>
T LireValeur(const TypeValeurProp& v) {
  T r;
  std::memcpy(&r, v.Contenu.data(), sizeof(T));
  return r;
}

// An intermediate entry that is not a sub-tree. Placer words it without the
// accent, the readers with it.
[[noreturn]] void PasSousArbre(int genre, bool accent) {
  throw EExceptionProprietePathInvalide(Formater(
      ChargerRessource(accent ? Proprietes_RS_PasSousArbre : Proprietes_RS_PasSousArbreSansAccent),
      {genre, static_cast<int>(tvProprietes)}));
}

// The tolerance is 1E-16 times the smaller magnitude, but at least 1E-16. Around 1000 it is 1E-13,
// so a difference of 5E-14 counts as equal; 0 and 5E-17 are equal through the floor, 0 and 1E-15
// are not. The direct comparison also covers equal infinities, whose difference is not a number.
bool ExtendedEgaux(Extended a, Extended b) {
  const Extended resolution = 1E-16L;
  Extended tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * resolution, resolution);
  return a == b || std::fabs(a - b) <= tolerance;
}

}  // namespace

// Splits at the first dot: "xi.debugxi" gives "xi" and "debugxi". An empty reste tells the callers
// they are at the last name. A leading dot raises, so "a..b" fails at the second step, where ".b"
// is left. Both results are views into chemin and must not outlive its text.
void DecouperChemin(std::string_view chemin, std::string_view& premier, std::string_view& reste) {
  size_t p = chemin.find('.');
  if (p == 0)
    throw EExceptionProprietePathInvalide(Formater(ChargerRessource(Proprietes_RS_SeparateurMalPlace), {chemin}));
  if (p == std::string_view::npos) {
    premier = chemin;
    reste = {};
  } else {
    premier = chemin.substr(0, p);
    reste = chemin.substr(p + 1);
  }
}

TypeValeurProp IntegerVersValeurProp(int32_t v) { return Nombre(tvInteger, v); }
TypeValeurProp CardinalVersValeurProp(uint32_t v) { return Nombre(tvCardinal, v); }
TypeValeurProp Int64VersValeurProp(int64_t v) { return Nombre(tvInt64, v); }
TypeValeurProp ExtendedVersValeurProp(Extended v) {
  TypeValeurProp r;
  r.Genre = tvExtended;
  // Only the 10 significant bytes: the padding of a long double is undefined.
  std::memcpy(r.Contenu.data(), &v, 10);
  return r;
}
TypeValeurProp DateTimeVersValeurProp(TDateTime v) { return Nombre(tvDateTime, v); }
// Stored as exactly 0 or 1, so that ValeursPropEgales can compare the byte directly.
TypeValeurProp BooleenVersValeurProp(bool v) { return Nombre<uint8_t>(tvBoolean, v ? 1 : 0); }
TypeValeurProp ChaineVersValeurProp(std::string_view v) {
  TypeValeurProp r;
  r.Genre = tvString;
  r.Chaine = std::string(v);
  return r;
}
// The record now carries the tree as a raw pointer; a TValeurProp has to take it over, or
// LibererValeurProp has to free it.
TypeValeurProp ProprietesVersValeurProp(std::unique_ptr<TProprietes> arbre) {
  TypeValeurProp r;
  r.Genre = tvProprietes;
  r.Proprietes = arbre.release();
  return r;
}

// There is no conversion between kinds: a Cardinal read as an Integer raises, even if the number
// would fit. The message gives the expected kind first.
void VerifierTypeValeurProp(TypeGenreValeurProp genre, TypeGenreValeurProp attendu) {
  if (genre != attendu)
    throw EExceptionProprieteTypeMismatch(
        Formater(ChargerRessource(Proprietes_RS_TypeMismatch), {static_cast<int>(attendu), static_cast<int>(genre)}));
}

int32_t ValeurPropVersInteger(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvInteger);
  return LireValeur<int32_t>(v);
}
uint32_t ValeurPropVersCardinal(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvCardinal);
  return LireValeur<uint32_t>(v);
}
int64_t ValeurPropVersInt64(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvInt64);
  return LireValeur<int64_t>(v);
}
Extended ValeurPropVersExtended(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvExtended);
  // Starts from zero so that the bytes beyond the ten copied have a defined value.
  Extended r = 0;
  std::memcpy(&r, v.Contenu.data(), 10);
  return r;
}
TDateTime ValeurPropVersDateTime(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvDateTime);
  return LireValeur<TDateTime>(v);
}
std::string ValeurPropVersChaine(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvString);
  return v.Chaine;
}
bool ValeurPropVersBooleen(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvBoolean);
  return v.Contenu[0] != 0;
}
// Hands out the pointer without passing on ownership.
TProprietes* ValeurPropVersProprietes(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvProprietes);
  return v.Proprietes;
}
std::array<uint8_t, 32> ValeurPropVersBloc(const TypeValeurProp& v) {
  VerifierTypeValeurProp(v.Genre, tvSet);
  return v.Contenu;
}

// Compares and also consumes: a record without Owned is freed before returning, so its text, blob
// or sub-tree is gone afterwards. That is why the parameters are not const. Different kinds are
// unequal even for the same number.
bool ValeursPropEgales(TypeValeurProp& a, TypeValeurProp& b) {
  bool egales = false;
  if (a.Genre == b.Genre) {
    switch (a.Genre) {
      case tvInteger:
      // Equality of 32 bits does not depend on the sign, so both kinds share the unsigned
      // comparison.
      case tvCardinal:
        egales = LireValeur<uint32_t>(a) == LireValeur<uint32_t>(b);
        break;
      case tvProprietes:
        // Sub-trees are equal when they are the same object; their contents are not compared.
        egales = a.Proprietes == b.Proprietes;
        break;
      case tvInt64:
        egales = LireValeur<int64_t>(a) == LireValeur<int64_t>(b);
        break;
      case tvExtended: {
        Extended x = 0, y = 0;
        std::memcpy(&x, a.Contenu.data(), 10);
        std::memcpy(&y, b.Contenu.data(), 10);
        egales = ExtendedEgaux(x, y);
        break;
      }
      case tvString:
        egales = a.Chaine == b.Chaine;
        break;
      case tvBoolean:
        egales = a.Contenu[0] == b.Contenu[0];
        break;
      case tvSet:
        egales = a.Contenu == b.Contenu;
        break;
      case tvBlob:
        egales = a.Blob == b.Blob;
        break;
      case tvDateTime:
        // Dates are compared exactly, without the tolerance used for tvExtended.
        egales = LireValeur<double>(a) == LireValeur<double>(b);
        break;
    }
  }
  if (!a.Owned) LibererValeurProp(a);
  // The address test keeps a record compared with itself from being freed twice.
  if (!b.Owned && &b != &a) LibererValeurProp(b);
  return egales;
}

void LibererValeurProp(TypeValeurProp& v) {
  v.Chaine.clear();
  v.Blob.clear();
  delete v.Proprietes;
  // Cleared so that a second call deletes nothing; the kind and the fixed content stay.
  v.Proprietes = nullptr;
}

// --- TValeurProp

TProprietes::TValeurProp::TValeurProp(TypeValeurProp v) : valeur_(std::move(v)) {
  if (valeur_.Genre == tvProprietes) {
    if (valeur_.Owned)
      valeur_.Proprietes = valeur_.Proprietes ? valeur_.Proprietes->Dupliquer().release() : nullptr;
    // A tree always holds a sub-tree behind a kind 6 value.
    if (!valeur_.Proprietes) valeur_.Proprietes = new TProprietes;
  }
  valeur_.Owned = true;
}

// Takes at most 32 bytes and ignores the rest. A size of 0 does not touch tampon, which may then
// be null.
std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBloc(const void* tampon, size_t taille) {
  TypeValeurProp v;
  v.Genre = tvSet;
  if (taille > 0) std::memcpy(v.Contenu.data(), tampon, std::min<size_t>(taille, 32));
  return std::make_unique<TValeurProp>(std::move(v));
}

// Unlike a set, a blob keeps its full length.
std::unique_ptr<TProprietes::TValeurProp> TProprietes::TValeurProp::CreateBlob(const void* tampon, size_t taille) {
  TypeValeurProp v;
  v.Genre = tvBlob;
  if (taille > 0) v.Blob.assign(static_cast<const char*>(tampon), taille);
  return std::make_unique<TValeurProp>(std::move(v));
}

// Frees a sub-tree with its own entries, so destroying one value can take down a whole branch.
TProprietes::TValeurProp::~TValeurProp() { LibererValeurProp(valeur_); }

// --- TProprietes

void TProprietes::Vider() { entrees_.clear(); }

size_t TProprietes::Position(std::string_view nom, bool& trouve) const {
  // A tree read or built in its order gets each name after the last one.
  if (!entrees_.empty()) {
    // Testing the last entry first avoids the binary search when names arrive in order. With
    // entries a and c, "d" gives 2 and not found, "c" gives 1 and found, and "b" goes on to the
    // search, which gives 1 and not found.
    const int r = ComparerTextes(entrees_.back().Nom, nom);
    if (r <= 0) {
      trouve = r == 0;
      return entrees_.size() - (trouve ? 1 : 0);
    }
  }
  auto it = std::lower_bound(entrees_.begin(), entrees_.end(), nom,
                             [](const Entree& e, std::string_view n) { return ComparerTextes(e.Nom, n) < 0; });
  trouve = it != entrees_.end() && ComparerTextes(it->Nom, nom) == 0;
  // When the name is absent, this is the index at which inserting it keeps the entries sorted.
  return static_cast<size_t>(it - entrees_.begin());
}

// Looks for one name at this level; a dotted path has to be split by the caller.
TProprietes::TValeurProp* TProprietes::Trouver(std::string_view nom) const {
  bool trouve;
  size_t i = Position(nom, trouve);
  return trouve ? entrees_[i].Valeur.get() : nullptr;
}

// Walks down the path and creates missing sub-trees on the way. On an empty tree, "xi.debugxi"
// first inserts an empty "xi", then places "debugxi" inside it. With remplacer false, an existing
// last name raises; intermediate names may exist in either case.
void TProprietes::Placer(std::string_view chemin, std::unique_ptr<TValeurProp> valeur, bool remplacer) {
  TProprietes* arbre = this;
  for (;;) {
    std::string_view premier, reste;
    DecouperChemin(chemin, premier, reste);
    bool trouve;
    size_t i = arbre->Position(premier, trouve);
    if (reste.empty()) {
      if (trouve && remplacer) {
        // Destroys the old value, including a whole sub-tree if it was one, so pointers obtained
        // from GetSousProprietes for it become invalid.
        arbre->entrees_[i].Valeur = std::move(valeur);
        return;
      }
      if (trouve) throw EStringListError(ChargerRessource(Proprietes_RS_Doublon));
      arbre->entrees_.insert(arbre->entrees_.begin() + static_cast<ptrdiff_t>(i),
                             Entree{std::string(premier), std::move(valeur)});
      return;
    }
    if (trouve) {
      const TypeValeurProp& v = arbre->entrees_[i].Valeur->Valeur();
      // Going on through a plain value would follow a pointer that does not lead to a sub-tree.
      if (v.Genre != tvProprietes) PasSousArbre(v.Genre, false);
    } else {
      arbre->entrees_.insert(arbre->entrees_.begin() + static_cast<ptrdiff_t>(i),
                             Entree{std::string(premier), std::make_unique<TValeurProp>(
                                                              ProprietesVersValeurProp(std::make_unique<TProprietes>()))});
    }
    // Fetched again by index, because an insertion may have moved the entries in memory. The
    // pointer is not null: the TValeurProp constructor supplies an empty tree if needed.
    arbre = arbre->entrees_[i].Valeur->Valeur().Proprietes;
    chemin = reste;
  }
}

// Takes over a sub-tree passed without Owned, as Remplacer does, but refuses a path that already
// exists.
void TProprietes::Ajouter(std::string_view chemin, TypeValeurProp valeur) {
  Placer(chemin, std::make_unique<TValeurProp>(std::move(valeur)), false);
}

void TProprietes::Remplacer(std::string_view chemin, TypeValeurProp valeur) {
  Placer(chemin, std::make_unique<TValeurProp>(std::move(valeur)), true);
}

void TProprietes::AjouterBloc(std::string_view chemin, const void* tampon, size_t taille) {
  Placer(chemin, TValeurProp::CreateBloc(tampon, taille), false);
}

// Answers false and leaves valeur untouched when a name on the path is absent, but raises when the
// path runs through a value that is not a sub-tree.
bool TProprietes::Chercher(std::string_view chemin, TypeValeurProp& valeur) const {
  const TProprietes* arbre = this;
  for (;;) {
    std::string_view premier, reste;
    DecouperChemin(chemin, premier, reste);
    const TValeurProp* v = arbre->Trouver(premier);
    if (!v) return false;
    if (reste.empty()) {
      valeur = v->Valeur();
      // Tells users that a sub-tree in the result belongs to this tree: TValeurProp duplicates it
      // instead of adopting it, and ValeursPropEgales does not free it.
      valeur.Owned = true;
      return true;
    }
    if (v->Valeur().Genre != tvProprietes) PasSousArbre(v->Valeur().Genre, true);
    arbre = v->Valeur().Proprietes;
    chemin = reste;
  }
}

void TProprietes::GetValeur(std::string_view chemin, TypeValeurProp& valeur) const {
  if (!Chercher(chemin, valeur))
    throw EExceptionProprieteInexistante(Formater(ChargerRessource(Proprietes_RS_NonTrouvee), {chemin}));
}

// Unlike Chercher, a plain value in the middle of the path gives false instead of raising. A
// misplaced dot still raises.
bool TProprietes::Existe(std::string_view chemin) const {
  const TProprietes* arbre = this;
  for (;;) {
    std::string_view premier, reste;
    DecouperChemin(chemin, premier, reste);
    const TValeurProp* v = arbre->Trouver(premier);
    if (!v) return false;
    if (reste.empty()) return true;
    if (v->Valeur().Genre != tvProprietes) return false;
    arbre = v->Valeur().Proprietes;
    chemin = reste;
  }
}

// Detaches a branch and hands it to the caller. The result is nullptr when a name is absent or the
// last one is not a sub-tree, and the tree is then unchanged.
std::unique_ptr<TProprietes> TProprietes::ExtraireSousProprietes(std::string_view chemin) {
  TProprietes* arbre = this;
  for (;;) {
    std::string_view premier, reste;
    DecouperChemin(chemin, premier, reste);
    bool trouve;
    size_t i = arbre->Position(premier, trouve);
    if (!trouve) return nullptr;
    TypeValeurProp& v = arbre->entrees_[i].Valeur->Valeur();
    if (reste.empty()) {
      if (v.Genre != tvProprietes) return nullptr;
      std::unique_ptr<TProprietes> sous(v.Proprietes);
      // Cleared before the erase, because the entry's destructor would otherwise delete the tree
      // being handed over.
      v.Proprietes = nullptr;
      arbre->entrees_.erase(arbre->entrees_.begin() + static_cast<ptrdiff_t>(i));
      return sous;
    }
    if (v.Genre != tvProprietes) PasSousArbre(v.Genre, true);
    arbre = v.Proprietes;
    chemin = reste;
  }
}

// The result still belongs to this tree and lasts until its entry is replaced, extracted or
// cleared.
TProprietes* TProprietes::GetSousProprietes(std::string_view chemin) const {
  TypeValeurProp v;
  if (!Chercher(chemin, v) || v.Genre != tvProprietes) return nullptr;
  return v.Proprietes;
}

void TProprietes::GetCouple(int index, std::string& nom, TypeValeurProp& valeur) const {
  // A negative index and one past the end raise different exception classes, so a caller that
  // catches one does not catch the other by name.
  if (index < 0) throw EStringListError(Formater(ChargerRessource(Proprietes_RS_IndexListe), {index}));
  if (index >= GetNombre())
    throw EExceptionProprieteInexistante(Formater(ChargerRessource(Proprietes_RS_IndexPropriete), {index}));
  const Entree& e = entrees_[static_cast<size_t>(index)];
  // The name within this level, without a prefix; the enumerator adds that.
  nom = e.Nom;
  valeur = e.Valeur->Valeur();
  valeur.Owned = true;
}

std::unique_ptr<TProprietes> TProprietes::Dupliquer() const {
  auto copie = std::make_unique<TProprietes>();
  // The source is already sorted, so entries are appended in order without a search.
  copie->entrees_.reserve(entrees_.size());
  // An owned record is copied deeply by TValeurProp (texts, blocks, sub-trees).
  for (const Entree& e : entrees_)
    copie->entrees_.push_back(Entree{e.Nom, std::make_unique<TValeurProp>(e.Valeur->Valeur())});
  return copie;
}

// The enumerator refers to this tree without owning it, so the tree must outlive it and should not
// change during the walk. Suivant must return true before Courant is called.
std::unique_ptr<TProprietes::TEnumerateurProprietes> TProprietes::CreerEnumerateur() const {
  return std::make_unique<TEnumerateurProprietes>(this, std::string());
}

// --- exchanges

namespace {

// Mode 1 adds v and raises if the path exists; mode 0 reads it back. Another mode does nothing.
template <class T, class VersValeur, class DepuisValeur>
void Echanger(TProprietes& p, std::string_view chemin, T& v, int mode, VersValeur vers, DepuisValeur depuis) {
  if (mode == 1) {
    p.Ajouter(chemin, vers(v));
  } else if (mode == 0) {
    TypeValeurProp r;
    // An absent path keeps the variable's value, while a value of another kind raises in depuis.
    if (p.Chercher(chemin, r)) v = depuis(r);
  }
}

}  // namespace

void TProprietes::EchangerInteger(std::string_view chemin, int32_t& v, int mode) {
  Echanger(*this, chemin, v, mode, IntegerVersValeurProp, ValeurPropVersInteger);
}
void TProprietes::EchangerCardinal(std::string_view chemin, uint32_t& v, int mode) {
  Echanger(*this, chemin, v, mode, CardinalVersValeurProp, ValeurPropVersCardinal);
}
void TProprietes::EchangerInt64(std::string_view chemin, int64_t& v, int mode) {
  Echanger(*this, chemin, v, mode, Int64VersValeurProp, ValeurPropVersInt64);
}
void TProprietes::EchangerExtended(std::string_view chemin, Extended& v, int mode) {
  Echanger(*this, chemin, v, mode, ExtendedVersValeurProp, ValeurPropVersExtended);
}
void TProprietes::EchangerDateTime(std::string_view chemin, TDateTime& v, int mode) {
  Echanger(*this, chemin, v, mode, DateTimeVersValeurProp, ValeurPropVersDateTime);
}
void TProprietes::EchangerChaine(std::string_view chemin, std::string& v, int mode) {
  Echanger(*this, chemin, v, mode, ChaineVersValeurProp, ValeurPropVersChaine);
}
void TProprietes::EchangerBooleen(std::string_view chemin, bool& v, int mode) {
  Echanger(*this, chemin, v, mode, BooleenVersValeurProp, ValeurPropVersBooleen);
}
// TOptionsWrapper::DeclarerEnumere goes through EchangerInteger instead, and so gets the kind
// check that this one leaves out.
void TProprietes::EchangerEnumere(std::string_view chemin, uint8_t& v, int mode) {
  // Read back without a kind check: the low byte of the 32-bit content.
  Echanger(
      *this, chemin, v, mode, [](uint8_t x) { return IntegerVersValeurProp(x); },
      [](const TypeValeurProp& r) { return r.Contenu[0]; });
}

// The result of LireBloc is dropped: an absent path leaves tampon as it was.
void TProprietes::EchangerBloc(std::string_view chemin, void* tampon, int mode, size_t taille) {
  if (mode == 1)
    AjouterBloc(chemin, tampon, taille);
  else if (mode == 0)
    LireBloc(chemin, tampon, taille);
}

bool TProprietes::LireBloc(std::string_view chemin, void* tampon, size_t nombre) const {
  TypeValeurProp r;
  if (!Chercher(chemin, r)) return false;
  // Copies at most 32 bytes without checking the kind; if nombre is larger, the rest of tampon is
  // not written.
  if (nombre > 0) std::memcpy(tampon, r.Contenu.data(), std::min<size_t>(nombre, 32));
  return true;
}

// --- enumeration

bool TProprietes::TEnumerateurProprietes::Suivant() {
  // An open sub-tree is finished before this level moves on, which gives the depth-first order.
  if (sous_) {
    if (sous_->Suivant()) return true;
    sous_.reset();
  }
  while (position_ < arbre_->GetNombre() - 1) {
    ++position_;
    const Entree& e = arbre_->entrees_[static_cast<size_t>(position_)];
    const TypeValeurProp& v = e.Valeur->Valeur();
    if (v.Genre != tvProprietes) return true;
    // The inner enumerator receives the full path so far, so deeper levels build on a complete
    // prefix.
    sous_ = std::make_unique<TEnumerateurProprietes>(v.Proprietes, prefixe_.empty() ? e.Nom : prefixe_ + "." + e.Nom);
    // A sub-tree without leaves is skipped: with a holding x, an empty b and a plain c, the walk
    // gives "a.x" and then "c".
    if (sous_->Suivant()) return true;
    sous_.reset();
  }
  return false;
}

void TProprietes::TEnumerateurProprietes::Courant(TypeCoupleEnumere& couple) const {
  // The innermost enumerator already carries the whole prefix, so nothing is added on the way
  // back.
  if (sous_) return sous_->Courant(couple);
  arbre_->GetCouple(position_, couple.Nom, couple.Valeur);
  if (!prefixe_.empty()) couple.Nom = prefixe_ + "." + couple.Nom;
}

}  // namespace tq
