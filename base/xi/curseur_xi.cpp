/*
 * Implements a cursor over an in-memory record table whose handle is the address of a one-record
 * buffer. Most routines turn that address back into the owning table, answer 0 or false when there
 * is none, then delegate to the table or one of its indexes. Loading funnels through
 * ChargerArticle, which fills the buffer and sets XiStatut. The cursor state is the current
 * article plus a position that counts for just one index; additions, modifications, deletions and
 * rollbacks drop that index, and XiPosition finds the position again on demand. Iterators keep
 * their own place and leave the cursor alone, while the callback walks drive it.
 */
#include "base/xi/curseur_xi.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/core/assertion.h"

namespace tq {

namespace {
// Keeps the buffer aligned for any field.
constexpr size_t kTailleEnteteTampon = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                                 : sizeof(void*);
}  // namespace

// ---- stack

void EmpilerCardinal(TypePile& pile, uint32_t valeur) {
  // Slots beyond Nombre are spare room, so the vector grows only when they run out: 0 to 10, then
  // 10 + 5 + 1 = 16, then 25.
  if (pile.Nombre >= pile.Valeurs.size())
    pile.Valeurs.resize(pile.Valeurs.empty() ? 10 : pile.Nombre + pile.Nombre / 2 + 1);
  pile.Valeurs[pile.Nombre++] = valeur;
}

// The vector keeps its size and the freed slot is reused. On an empty stack Nombre would wrap
// around, which is why XiDepilerPosition tests it first.
uint32_t DepilerCardinal(TypePile& pile) { return pile.Valeurs[--pile.Nombre]; }

void CopierPile(const TypePile& source, TypePile& destination) { destination = source; }

void ViderPile(TypePile& pile) {
  pile.Valeurs.clear();
  pile.Nombre = 0;
}

// ---- table

TOldXi::TOldXi(int32_t maximum, int32_t tailleArticle, int nombreIndex, TRoutineCopieArticle copie,
               TRoutineFinalisationArticle finalisation)
    : TXi(maximum, tailleArticle, copie, finalisation), parNumero_(static_cast<size_t>(std::max(nombreIndex, 0))) {
  // One zero-filled block holds header and buffer: with a 16-byte header and a 24-byte record, 40
  // bytes. The base class is already constructed, so TailleArticle() can be used here.
  bloc_ = static_cast<uint8_t*>(std::calloc(1, kTailleEnteteTampon + static_cast<size_t>(TailleArticle())));
  if (!bloc_) throw std::bad_alloc();
  TOldXi* self = this;
  // XiObjet reads this address back, so the object must stay where it was built; moving it would
  // leave the header pointing at the old place.
  std::memcpy(bloc_, &self, sizeof self);
  tampon_ = bloc_ + kTailleEnteteTampon;
}

TOldXi::~TOldXi() {
  // The buffer lies inside bloc_, so its record has to be cleared before the block is freed.
  ViderArticle(tampon_);
  std::free(bloc_);
}

TOldXi* XiObjet(const void* tampon) {
  if (!tampon) return nullptr;
  TOldXi* t;
  // Works only for the exact address that Tampon() gives. For any other record, or a field inside
  // the buffer, the bytes before it would be taken for a table address.
  std::memcpy(&t, static_cast<const uint8_t*>(tampon) - kTailleEnteteTampon, sizeof t);
  return t;
}

TIndexXi* TOldXi::IndexNumero(int n) const {
  if (n == 0) return Index0();
  return IndexComparaison(n);
}

TIndexComparaisonChamps* TOldXi::IndexComparaison(int n) const {
  if (n < 1 || n > NombreIndex()) return nullptr;
  return parNumero_[static_cast<size_t>(n - 1)];
}

bool TOldXi::CreerIndex(int n, int nombreChamps, bool unique) {
  // A number already in use is refused, so an existing index is not replaced.
  if (n < 1 || n > NombreIndex() || parNumero_[static_cast<size_t>(n - 1)]) return false;
  auto index = std::make_unique<TIndexComparaisonChamps>(this, n, nombreChamps, unique);
  // The plain pointer is taken before the move: the table owns the index from then on, and
  // parNumero_ is just a lookup by number that frees nothing.
  parNumero_[static_cast<size_t>(n - 1)] = index.get();
  AjouterIndex(std::move(index));
  return true;
}

int TOldXi::ComparerSelonIndex(int n, const void* a, const void* b) const {
  TIndexComparaisonChamps* index = IndexComparaison(n);
  // Without a comparison index the records count as equal. Index 0 lands here too, so a load
  // through it gives XiStatut 1, not 2.
  return index ? index->Comparer(a, b) : 0;
}

void TOldXi::ChargerArticle(uint32_t n) {
  if (!EstArticleValide(n)) {
    ArticleCourant = 0;
    XiStatut = 0;
    ViderArticle(tampon_);
    return;
  }
  ArticleCourant = n;
  const uint8_t* enregistrement = AdresseArticle(n);
  // Must come before the copy below, while the buffer still holds the key the caller searched. If
  // it held 25 and the article found has 30, the status is 2.
  XiStatut = IndexCourant < 0 || ComparerSelonIndex(IndexCourant, tampon_, enregistrement) == 0 ? 1 : 2;
  CopierArticle(enregistrement, tampon_);
}

uint32_t TOldXi::Ajouter(const void* article) {
  // An insertion can shift positions in every index. With no current index, XiPosition computes
  // the position afresh instead of returning the remembered one.
  IndexCourant = -1;
  return TXi::Ajouter(article);
}

bool TOldXi::Modifier(uint32_t n, const void* article) {
  IndexCourant = -1;
  return TXi::Modifier(n, article);
}

bool TOldXi::Supprimer(uint32_t n) {
  // A refused deletion returns before the cursor or the buffer is touched.
  if (!TXi::Supprimer(n)) return false;
  // Positions after n have moved.
  IndexCourant = -1;
  if (n == ArticleCourant) {
    ViderArticle(tampon_);
    ArticleCourant = 0;
  }
  return true;
}

void TOldXi::AnnulerTransaction() {
  // The records are restored first, so the reload below reads their old contents. If the current
  // article was added during the transaction, the reload finds it invalid and leaves no current
  // article.
  TXi::AnnulerTransaction();
  PositionCourante = 0;
  IndexCourant = -1;
  ChargerArticle(ArticleCourant);
}

std::unique_ptr<TXi> TOldXi::CreerSemblable() const {
  // The new table has room for the same index numbers but no index behind them yet; Dupliquer
  // fills in that lookup.
  return std::make_unique<TOldXi>(Maximum(), TailleArticle(), NombreIndex(), RoutineCopie(), RoutineFinalisation());
}

std::unique_ptr<TXi> TOldXi::Dupliquer() const {
  std::unique_ptr<TXi> copie = TXi::Dupliquer();
  TOldXi* t = static_cast<TOldXi*>(copie.get());
  // The lookup must point at the copy's own indexes, so it is rebuilt from the number each one
  // carries. Entries without an index stay null.
  std::fill(t->parNumero_.begin(), t->parNumero_.end(), nullptr);
  for (const auto& index : t->Indexes()) {
    auto* c = dynamic_cast<TIndexComparaisonChamps*>(index.get());
    if (c && c->Numero() >= 1 && c->Numero() <= t->NombreIndex()) t->parNumero_[static_cast<size_t>(c->Numero() - 1)] = c;
  }
  CopierPile(Pile, t->Pile);
  return copie;
}

// ---- creation

void XiVerifierArticle(int32_t tailleArticle, size_t tailleType, size_t alignement, bool copiable,
                       TRoutineCopieArticle copie) {
  // Developer text, not translated: the caller's record type.
  TQ_ASSERT(tailleArticle >= 0 && static_cast<size_t>(tailleArticle) >= tailleType,
            "XiCreer : taille d'article inférieure à celle du type");
  // An alignment of 0 skips the test and avoids a division by zero. A 20-byte record aligned on 8
  // fails (20 % 8 = 4): the second slot would start at byte 20.
  TQ_ASSERT(alignement == 0 || static_cast<size_t>(tailleArticle) % alignement == 0,
            "XiCreer : taille d'article non multiple de l'alignement du type");
  TQ_ASSERT(copiable || copie, "XiCreer : article non copiable octet à octet sans routine de copie");
}

void XiCreer(void*& tampon, int32_t maximum, int32_t tailleArticle, int nombreIndex, TRoutineCopieArticle copie,
             TRoutineFinalisationArticle finalisation) {
  // The exact size: a record one byte longer than its caller's would be
  // read and written past the caller's end.
  TOldXi* t = new TOldXi(maximum, tailleArticle, nombreIndex, copie, finalisation);
  tampon = t->Tampon();
  XiStatut = 0;
}

bool XiCreerIndex(void* tampon, int n, int nombreChamps, bool unique) {
  TOldXi* t = XiObjet(tampon);
  return t && t->CreerIndex(n, nombreChamps, unique);
}

bool XiDefinirChampIndex(void* tampon, int n, int champ, const void* adresseChamp, TParametreChamp parametre,
                         TRoutineComparaisonChamp routine) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  TIndexComparaisonChamps* index = t->IndexComparaison(n);
  const uint8_t* a = static_cast<const uint8_t*>(adresseChamp);
  const uint8_t* b = static_cast<const uint8_t*>(tampon);
  // A field before the buffer would give a negative difference, hence a huge unsigned offset. The
  // upper end is checked by DefinirChamp: offset 12 with 4 bytes just fits a 16-byte record.
  if (!index || a < b) return false;
  return index->DefinirChamp(champ, static_cast<uint32_t>(a - b), parametre, routine);
}

void XiDetruire(void*& tampon) {
  // The destructor also frees the buffer, so the caller's pointer is dead from here and is set to
  // null. A null buffer makes this a no-op.
  delete XiObjet(tampon);
  tampon = nullptr;
}

void XiDupliquer(const void* tampon, void*& nouveau) {
  nouveau = nullptr;
  TOldXi* t = XiObjet(tampon);
  // Ownership leaves the unique_ptr: the new buffer address is now the handle, and XiDetruire has
  // to be called on it.
  if (t) nouveau = static_cast<TOldXi*>(t->Dupliquer().release())->Tampon();
  XiStatut = 0;
}

// ---- reading

int32_t XiTailleArticle(const void* tampon) {
  TOldXi* t = XiObjet(tampon);
  return t ? t->TailleArticle() : 0;
}

uint32_t XiNombreArticles(const void* tampon) {
  TOldXi* t = XiObjet(tampon);
  return t ? t->Nombre() : 0;
}

bool XiExiste(const void* tampon, uint32_t n) {
  TOldXi* t = XiObjet(tampon);
  return t && t->EstArticleValide(n);
}

bool XiLire(void* tampon, uint32_t n) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  // Dropping the index before the load means no key is compared, so XiStatut ends as 1 or 0.
  t->IndexCourant = -1;
  t->PositionCourante = 0;
  t->ChargerArticle(n);
  return t->ArticleCourant != 0;
}

// Reads into the caller's record without moving the cursor, changing the buffer or setting
// XiStatut.
bool XiLireDans(const void* tampon, uint32_t n, void* enregistrement) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  if (!t->EstArticleValide(n)) {
    t->ViderArticle(enregistrement);
    return false;
  }
  t->CopierArticle(t->AdresseArticle(n), enregistrement);
  return true;
}

bool XiLireOctets(const void* tampon, uint32_t n, void* zone, uint32_t longueur) {
  TOldXi* t = XiObjet(tampon);
  const bool valide = t && t->EstArticleValide(n);
  // With a 24-byte record and longueur 32, 24 bytes are copied and 8 zeroed; for a missing article
  // all 32 are zeroed. The copy is bitwise and does not go through CopierArticle.
  const uint32_t copies = valide ? std::min<uint32_t>(longueur, static_cast<uint32_t>(t->TailleArticle())) : 0;
  if (copies) std::memcpy(zone, t->AdresseArticle(n), copies);
  if (longueur > copies) std::memset(static_cast<uint8_t*>(zone) + copies, 0, longueur - copies);
  return valide;
}

bool XiRelire(void* tampon) {
  TOldXi* t = XiObjet(tampon);
  return t && XiLire(tampon, t->ArticleCourant);
}

uint32_t XiArticleCourant(const void* tampon) {
  TOldXi* t = XiObjet(tampon);
  return t ? t->ArticleCourant : 0;
}

// ---- positioning

bool XiAllerAPosition(void* tampon, int n, uint32_t position) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  TIndexXi* index = t->IndexNumero(n);
  uint32_t article = 0;
  if (!index) {
    t->IndexCourant = -1;
    t->PositionCourante = 0;
  } else {
    // Set before the load so that ChargerArticle compares keys through this index. It stays
    // current even when the position is out of range: with 3 articles, XiSuivant from 3 asks for
    // 4, fails and leaves position 0, and the next XiSuivant starts again at 1.
    t->IndexCourant = n;
    if (position != 0 && position <= t->Nombre()) {
      t->PositionCourante = position;
      // A hint for PositionDeLArticle: a comparison index tries this place first and checks which
      // article is there before using it.
      index->PositionCache = position;
      article = index->ArticleALaPosition(position);
    } else {
      t->PositionCourante = 0;
      index->PositionCache = 0;
    }
  }
  t->ChargerArticle(article);
  return t->ArticleCourant != 0;
}

bool XiPremier(void* tampon, int n) { return XiAllerAPosition(tampon, n, 1); }

bool XiDernier(void* tampon, int n) { return XiAllerAPosition(tampon, n, XiNombreArticles(tampon)); }

bool XiSuivant(void* tampon, int n) { return XiAllerAPosition(tampon, n, XiPosition(tampon, n) + 1); }

bool XiPrecedent(void* tampon, int n) {
  const uint32_t p = XiPosition(tampon, n);
  // From position 1 this asks for position 0, which clears the buffer and answers false; the next
  // call, now at 0, goes to the last article.
  return p > 0 ? XiAllerAPosition(tampon, n, p - 1) : XiDernier(tampon, n);
}

uint32_t XiChercher(void* tampon, int n) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return 0;
  TIndexXi* index = t->IndexNumero(n);
  // Article number 0 sorts before any real one, so the first of several equal keys is found. For
  // keys 10, 20, 20, 30 in a comparison index, 20 gives position 2 with status 1, 25 gives 4 with
  // status 2, and 40 gives 5, past the end, so 0.
  const uint32_t p = index ? index->ChercherPosition(tampon, 0) : 0;
  return XiAllerAPosition(tampon, n, p) ? p : 0;
}

uint32_t XiPosition(void* tampon, int n) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return 0;
  // The remembered position belongs to IndexCourant alone. For another index it is looked up from
  // the current article and that index becomes current, so this query changes the cursor.
  if (n == t->IndexCourant) return t->PositionCourante;
  TIndexXi* index = t->IndexNumero(n);
  if (!index) return 0;
  t->PositionCourante = t->ArticleCourant ? index->PositionDeLArticle(t->ArticleCourant) : 0;
  t->IndexCourant = n;
  return t->PositionCourante;
}

uint32_t XiPositionArticle(const void* tampon, uint32_t article, int n) {
  TOldXi* t = XiObjet(tampon);
  TIndexXi* index = t ? t->IndexNumero(n) : nullptr;
  if (!index || !t->EstArticleValide(article)) return 0;
  return index->PositionDeLArticle(article);
}

uint32_t XiArticleALaPosition(const void* tampon, uint32_t position, int n) {
  TOldXi* t = XiObjet(tampon);
  TIndexXi* index = t ? t->IndexNumero(n) : nullptr;
  if (!index || position == 0 || position > t->Nombre()) return 0;
  return index->ArticleALaPosition(position);
}

uint32_t XiChercherNumero(const void* tampon, int n, const void* cle) {
  TOldXi* t = XiObjet(tampon);
  TIndexXi* index = t ? t->IndexNumero(n) : nullptr;
  // Index 0 orders by number and has no key to compare.
  if (!index || n == 0) return 0;
  return index->ChercherArticleEgal(cle);
}

uint32_t XiChercherEtLire(const void* tampon, int n, void* cle) {
  const uint32_t article = XiChercherNumero(tampon, n, cle);
  // cle is both the key searched and the destination, so it must have room for a whole record. It
  // is left as it was when nothing matches.
  if (article) XiObjet(tampon)->CopierArticle(XiObjet(tampon)->AdresseArticle(article), cle);
  return article;
}

void XiChercherTous(const void* tampon, int n, const void* cle, std::vector<uint32_t>& liste) {
  TOldXi* t = XiObjet(tampon);
  TIndexXi* index = t ? t->IndexNumero(n) : nullptr;
  if (!index || n == 0) return;
  // Equal keys are neighbours in the index: the walk starts at the first and stops at the first
  // different key or past the end. For 20 among 10, 20, 20, 30 it takes positions 2 and 3. Results
  // are appended to liste, which is not emptied.
  for (uint32_t p = index->ChercherPosition(cle, 0);; ++p) {
    const uint32_t article = index->ArticleALaPosition(p);
    if (!article || index->Comparer(cle, t->AdresseArticle(article)) != 0) break;
    liste.push_back(article);
  }
}

// ---- changes

bool XiAjouterTampon(void* tampon) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  const uint32_t n = t->Ajouter(tampon);
  XiStatut = t->Statut();
  if (!n) return false;
  // On success the buffer already holds the new article, so it becomes current without a load;
  // after a refusal the former article stays current.
  t->ArticleCourant = n;
  t->PositionCourante = 0;
  return true;
}

// Unlike XiAjouterTampon, leaves the current article and the buffer as they were.
uint32_t XiAjouterDepuis(void* tampon, const void* enregistrement) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return 0;
  const uint32_t n = t->Ajouter(enregistrement);
  XiStatut = t->Statut();
  return n;
}

bool XiModifierCourant(void* tampon) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  const bool fait = t->Modifier(t->ArticleCourant, tampon);
  XiStatut = t->Statut();
  return fait;
}

bool XiModifier(void* tampon, uint32_t n, const void* enregistrement) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  const bool fait = t->Modifier(n, enregistrement);
  XiStatut = t->Statut();
  // Keeps the buffer in step when the current article was changed from another record. When the
  // buffer was itself the source, there is nothing to copy.
  if (fait && n == t->ArticleCourant && enregistrement != tampon) t->CopierArticle(t->AdresseArticle(n), tampon);
  return fait;
}

bool XiSupprimerCourant(void* tampon) {
  TOldXi* t = XiObjet(tampon);
  return t && XiSupprimer(tampon, t->ArticleCourant);
}

bool XiSupprimer(void* tampon, uint32_t n) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  const bool fait = t->Supprimer(n);
  XiStatut = t->Statut();
  return fait;
}

void XiEmpilerPosition(const void* tampon) {
  TOldXi* t = XiObjet(tampon);
  // Saves the article number alone, not the index or position. 0 is pushed as well when no article
  // is current, and restoring it leaves none.
  if (t) EmpilerCardinal(t->Pile, t->ArticleCourant);
}

bool XiDepilerPosition(void* tampon) {
  TOldXi* t = XiObjet(tampon);
  if (!t || t->Pile.Nombre == 0) return false;
  // True means an entry was popped, not that its article still exists: a deleted one leaves the
  // buffer cleared. The reload also overwrites XiStatut and any unsaved edits in the buffer.
  XiLire(tampon, DepilerCardinal(t->Pile));
  return true;
}

TOldXi* XiDebutTransaction(const void* tampon) {
  TOldXi* t = XiObjet(tampon);
  if (t) t->DebutTransaction();
  return t;
}

void XiValiderTransaction(TOldXi*& table) {
  if (table) table->ValiderTransaction();
  // Clearing the handle makes a later validation or cancellation through the same variable do
  // nothing.
  table = nullptr;
}

void XiAnnulerTransaction(TOldXi*& table) {
  if (table) table->AnnulerTransaction();
  table = nullptr;
}

// ---- iterators

namespace {
// A fresh iterator at position, or a finished one when there is no such index.
template <class Position>
void PlacerIterateur(TypeIterateurXi& it, const void* tampon, int n, Position position) {
  TOldXi* t = XiObjet(tampon);
  // The default state is finished, so a missing table or index leaves an iterator that ends at its
  // first step.
  it = TypeIterateurXi{};
  it.Tampon = tampon;
  it.NumeroIndex = n;
  it.Index = t ? t->IndexNumero(n) : nullptr;
  if (!it.Index) return;
  it.Position = position(it.Index);
  it.Article = it.Index->ArticleALaPosition(it.Position);
  it.Etat = 0;
}
}  // namespace

void XiIterateurDepuisDebut(TypeIterateurXi& it, const void* tampon, int n) {
  PlacerIterateur(it, tampon, n, [](TIndexXi*) { return 1u; });
}

void XiIterateurDepuisCle(TypeIterateurXi& it, const void* tampon, int n, const void* cle) {
  // Starts at the first entry not below the key and then runs to the end of the index; it does not
  // stop where the key changes.
  PlacerIterateur(it, tampon, n, [cle](TIndexXi* index) { return index->ChercherPosition(cle, 0); });
}

bool XiIterateurSuivant(TypeIterateurXi& it) {
  TOldXi* t = XiObjet(it.Tampon);
  if (t && it.Index) {
    if (it.Etat == 0) {
      // The first step reports the starting article without moving. It ends at once if there was
      // none, or if it was deleted in the meantime.
      if (t->EstArticleValide(it.Article)) {
        it.Etat = 1;
        return true;
      }
    } else if (it.Etat == 1 && t->Nombre() > 0) {
      // Where the iterator's article is now; before the stored place when it vanished or moved back.
      const uint32_t c = it.Index->ArticleALaPosition(it.Position) == it.Article
                             ? it.Position
                             : it.Index->PositionDeLArticle(it.Article);
      // Suppose the iterator is at 3 on article 7. If an insertion pushed 7 to 4, the walk goes on
      // at 5. If 7 was deleted (c = 0) or moved back to 2, the walk ends, so deleting the article
      // just visited stops it.
      if (c >= it.Position && it.Position < t->Nombre()) {
        it.Position = c + 1;
        it.Article = it.Index->ArticleALaPosition(c + 1);
        if (it.Article) return true;
      }
    }
  }
  it.Etat = 2;
  return false;
}

bool XiIterateurSuivantDans(TypeIterateurXi& it, void* enregistrement) {
  if (!XiIterateurSuivant(it)) return false;
  TOldXi* t = XiObjet(it.Tampon);
  t->CopierArticle(t->AdresseArticle(it.Article), enregistrement);
  return true;
}

bool XiIterateurSuivantAdresse(TypeIterateurXi& it, const void*& adresse) {
  adresse = nullptr;
  if (!XiIterateurSuivant(it)) return false;
  // Gives the address of the table's own record, not a copy.
  adresse = XiObjet(it.Tampon)->AdresseArticle(it.Article);
  return true;
}

// ---- walks

namespace {

// Works in two passes: the article numbers are collected first, then each is loaded and acted on.
// Actions can therefore add, change or delete articles without disturbing the list being walked.
template <class Action, class Filtre>
bool PourChaque(void* tampon, int n, Action action, Filtre filtre, bool avecFiltre, bool garderPosition) {
  TOldXi* t = XiObjet(tampon);
  if (!t) return false;
  if (garderPosition) XiEmpilerPosition(tampon);
  std::vector<uint32_t> candidats;
  if (TIndexXi* index = t->IndexNumero(n)) {
    if (!avecFiltre) {
      index->ListerArticles(candidats);
    } else {
      // The filter looks at the buffer, so each article has to be loaded through the cursor;
      // without a filter the index lists the numbers directly.
      for (bool sur = XiPremier(tampon, n); sur; sur = XiSuivant(tampon, n))
        if (filtre()) candidats.push_back(t->ArticleCourant);
    }
  }
  bool resultat = false;
  for (uint32_t c : candidats) {
    if (resultat) break;
    // An earlier action may have deleted this article or changed it, so it is read and filtered
    // again. A filter thus runs twice for an article it keeps, which matters if it has side
    // effects.
    if (XiLire(tampon, c) && (!avecFiltre || filtre())) resultat = action();
  }
  // Pops the entry pushed at the start, so an action that pushes positions must pop them itself.
  if (garderPosition) XiDepilerPosition(tampon);
  return resultat;
}

}  // namespace

bool XiPourChaque(void* tampon, int n, TRoutineXi action, void* argumentAction, TRoutineXi filtre,
                  void* argumentFiltre, bool garderPosition) {
  // The filter wrapper is called only when avecFiltre is true, so a null filter is not invoked. A
  // null action answers false and the walk runs to its end.
  return PourChaque(
      tampon, n, [&] { return action ? action(argumentAction) : false; },
      [&] { return filtre(argumentFiltre); }, filtre != nullptr, garderPosition);
}

bool XiPourChaqueMethode(void* tampon, int n, TMethodeXi action, void* argumentAction, TMethodeXi filtre,
                         void* argumentFiltre, bool garderPosition) {
  return PourChaque(
      tampon, n, [&] { return action.Code ? action.Code(action.Objet, argumentAction) : false; },
      [&] { return filtre.Code(filtre.Objet, argumentFiltre); }, filtre.Code != nullptr, garderPosition);
}

// As an action it stops at the first article, so the walk's answer tells whether there is one; as
// a filter it keeps everything.
bool ToujoursVrai(void*) { return true; }

bool IncrementerCompteur(void* argument) {
  // Answering false lets the walk continue, so as an action this counts the articles. The counter
  // is not reset here.
  ++*static_cast<uint32_t*>(argument);
  return false;
}

void TAppelRoutine::GetMethode(TMethodeXi& methode) {
  // The lambda captures nothing, so it converts to a plain function pointer; the object travels in
  // Objet. The method is usable only as long as this object lives.
  methode.Code = [](void* objet, void* argument) { return static_cast<TAppelRoutine*>(objet)->Appeler(argument); };
  methode.Objet = this;
}

bool AppelerMethodeMemorisee(const TMethodeMemorisee& m) {
  return m.Methode.Code ? m.Methode.Code(m.Methode.Objet, m.Argument) : false;
}

}  // namespace tq
