/*
 * Keeps numbered fixed-size records in one growable block and lets changes be undone in nested
 * steps. An addition or change first asks the indexes, then PreparerModification turns a waiting
 * start into a snapshot, then the record is written and the indexes are told. Under a snapshot,
 * writes go to a layer (couche_ maps article to slot) and reads fall through the layers to the
 * base block. A commit copies the layer into the snapshot and takes over its storage; a rollback
 * takes the snapshot's state back. nombre_ and libres_ together define the numbering and must
 * change in step.
 */
#include "base/xi/xi.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/core/exception.h"
#include "platform/memoire/grandes_pages.h"

namespace tq {

namespace {

constexpr uint32_t PasMaximalOctets = 262144;
// From this size a block is grown through a new advised block.
constexpr size_t kTailleGrandBloc = size_t{4} << 20;

std::atomic<uint64_t> derniereIdentite{0};

// n counts from 1: 0 would wrap to a huge offset. Widening before the product keeps large blocks
// from overflowing 32 bits.
uint8_t* AdresseDansBloc(const TypeBlocArticles& b, uint32_t n) {
  return b.Bloc + static_cast<size_t>(n - 1) * static_cast<size_t>(b.TailleArticle);
}

// Makes slot n exist. The block grows by at least the step (geometrically
// beyond it), never past limite records when there is one; new slots are zero.
void AgrandirBloc(TypeBlocArticles& b, uint32_t n, uint32_t pas, int32_t limite) {
  if (n <= b.Alloue) return;
  // With a step of 1024, 1000 slots grow to 2024, but 4000 grow to 6000, since half the size then
  // exceeds the step. The last max lets n win over limite, so the slot asked for always exists on
  // return.
  uint64_t nouveau = static_cast<uint64_t>(b.Alloue) + std::max<uint64_t>(pas, b.Alloue / 2);
  if (limite > 0) nouveau = std::min<uint64_t>(nouveau, static_cast<uint64_t>(limite));
  nouveau = std::max<uint64_t>(nouveau, n);
  const size_t taille = static_cast<size_t>(b.TailleArticle);
  const size_t avant = static_cast<size_t>(b.Alloue) * taille, apres = static_cast<size_t>(nouveau) * taille;
  void* p = nullptr;
  if (!b.Bloc) {
    // A first block comes zeroed (fresh pages are not written twice).
    p = std::calloc(static_cast<size_t>(nouveau), taille);
    if (!p) throw std::bad_alloc();
    ConseillerGrandesPages(p, apres);
  } else if (apres < kTailleGrandBloc) {
    // The result goes to p first: when realloc fails, b still owns its old block and its count is
    // unchanged.
    p = std::realloc(b.Bloc, apres);
    if (!p) throw std::bad_alloc();
  } else {
    // The new block is advised before the records are copied into it: a
    // copy by realloc would first write it page by page. It comes zeroed, as
    // fresh pages are, so its new slots are not written twice.
    p = std::calloc(static_cast<size_t>(nouveau), taille);
    if (!p) throw std::bad_alloc();
    ConseillerGrandesPages(p, apres);
    std::memcpy(p, b.Bloc, avant);
    std::free(b.Bloc);
  }
  // Only the realloc branch leaves new slots with undefined bytes; they must read as empty
  // records, because the copy routine releases what its destination owned.
  if (b.Bloc && apres < kTailleGrandBloc) std::memset(static_cast<uint8_t*>(p) + avant, 0, apres - avant);
  b.Bloc = static_cast<uint8_t*>(p);
  b.Alloue = static_cast<uint32_t>(nouveau);
}

// Does not finalise the records: whoever calls it must have done so. TailleArticle stays, so the
// block can grow again from nothing.
void LibererBloc(TypeBlocArticles& b) {
  std::free(b.Bloc);
  b.Bloc = nullptr;
  b.Alloue = 0;
}

}  // namespace

uint32_t TIndexXi::ChercherArticleEgal(const void* cle) {
  // Article 0 sorts below real numbers, so the search lands on the first entry with this key. That
  // entry may also be the next greater one, hence the comparison.
  const uint32_t article = ArticleALaPosition(ChercherPosition(cle, 0));
  return article && Comparer(cle, Table->AdresseArticle(article)) == 0 ? article : 0;
}

// ---- index 0

uint32_t TIndexCreation::ArticleALaPosition(uint32_t position) {
  if (position == 0 || position > Table->Nombre()) return 0;
  // The p-th live number is p plus the free numbers f_i (i from 1) below it,
  // which are those with f_i - i < p.
  uint32_t libresAvant = Table->Libres().BorneInf(
      [position](uint32_t f, uint32_t i) { return f - (i + 1) < position; });
  // Example: 2 and 5 free, 1, 3, 4 and 6 live. For position 3, 2 - 1 = 1 is below 3 but 5 - 2 = 3
  // is not, so one free number is skipped and the answer is 4.
  return position + libresAvant;
}

uint32_t TIndexCreation::PositionDeLArticle(uint32_t article) {
  if (!Table->EstArticleValide(article)) return 0;
  // The inverse step: with 2 and 5 free, article 6 has two free numbers below it and stands at
  // position 4.
  return article - Table->Libres().RangDe(article);
}

void TIndexCreation::ListerArticles(std::vector<uint32_t>& liste) {
  std::vector<uint32_t> libres;
  Table->Libres().Lister(libres);
  const uint32_t haut = Table->PlusGrandNumero();
  liste.reserve(liste.size() + Table->Nombre());
  size_t k = 0;
  // Walks the numbers and the free list side by side, which needs the free list in ascending
  // order. Results are appended; liste is not cleared.
  for (uint32_t n = 1; n <= haut; ++n) {
    if (k < libres.size() && libres[k] == n) {
      ++k;
      continue;
    }
    liste.push_back(n);
  }
}

// ---- table

TXi::TXi(int32_t maximum, int32_t tailleArticle, TRoutineCopieArticle copie,
         TRoutineFinalisationArticle finalisation)
    : copie_(copie), finalisation_(finalisation), identite_(++derniereIdentite) {
  // Developer text, not translated: a table declared wrongly.
  if (tailleArticle <= 0) throw ERangeError("TXi : taille d'article invalide");
  stockage_.TailleArticle = tailleArticle;
  maximum_ = maximum > 0 ? maximum : -1;
  const uint64_t c = maximum_ > 0 ? static_cast<uint64_t>(maximum_) : 1024;
  // The step is the maximum, or 1024 records without one, cut to what fits the byte cap. Records
  // of 100 bytes get 1024; records of 1000 bytes get 262144 / 1000 = 262; a record larger than the
  // cap still gets 1.
  const uint64_t octets = std::min<uint64_t>(static_cast<uint64_t>(tailleArticle) * c, PasMaximalOctets);
  pas_ = std::max<uint32_t>(1, static_cast<uint32_t>(octets / static_cast<uint64_t>(tailleArticle)));
  index0_ = new TIndexCreation(this);
}

TXi::TXi(Coquille) : coquille_(true) {}

TXi::~TXi() {
  // A shell's block, snapshot and index 0 belong to the table that took them over, so it must free
  // none of them.
  if (coquille_) return;
  while (sauvegarde_ || debutsEnAttente_ > 0) TXi::AnnulerTransaction();
  delete index0_;
  index_.clear();
  libres_.Vider();
  LibererStockage();
}

void TXi::CopierIndex(const TXi& autre) {
  // The old indexes go first, so autre must be another table: its own would be gone before being
  // copied.
  LibererIndex();
  for (const auto& index : autre.index_) index_.push_back(index->Copier(this));
  ++changements_;
}

std::unique_ptr<TXi> TXi::CreerSemblable() const {
  return std::make_unique<TXi>(maximum_, stockage_.TailleArticle, copie_, finalisation_);
}

std::unique_ptr<TXi> TXi::Dupliquer() const {
  std::unique_ptr<TXi> t = CreerSemblable();
  t->pas_ = pas_;
  const uint32_t haut = PlusGrandNumero();
  // Exactly haut slots are made, and slots of free numbers stay zero. An empty table allocates
  // nothing.
  AgrandirBloc(t->stockage_, haut, haut, -1);
  std::vector<uint32_t> libres;
  libres_.Lister(libres);
  size_t k = 0;
  for (uint32_t n = 1; n <= haut; ++n) {
    if (k < libres.size() && libres[k] == n) {
      ++k;
      continue;
    }
    CopierArticle(AdresseArticle(n), AdresseDansBloc(t->stockage_, n));
  }
  t->nombre_ = nombre_;
  t->libres_ = libres_;
  // Indexes come last, when the copy's records and numbering are complete for them to read.
  t->CopierIndex(*this);
  return t;
}

const uint8_t* TXi::AdresseDansCouches(uint32_t n) const {
  const TXi* t = this;
  // The newest layer holding n wins; the object without a snapshot is the base, where slot and
  // number coincide. A deleted article may still give an address here, so validity is a separate
  // question for EstArticleValide.
  while (t->sauvegarde_) {
    auto it = t->couche_.find(n);
    if (it != t->couche_.end()) return AdresseDansBloc(t->stockage_, it->second);
    t = t->sauvegarde_;
  }
  if (n == 0 || n > t->stockage_.Alloue) return nullptr;
  return AdresseDansBloc(t->stockage_, n);
}

uint8_t* TXi::AdresseArticlePourEcriture(uint32_t n) {
  if (!sauvegarde_) {
    AgrandirBloc(stockage_, n, pas_, maximum_);
    return AdresseDansBloc(stockage_, n);
  }
  const uint32_t place = static_cast<uint32_t>(couche_.size()) + 1;
  // An article already in this layer keeps its slot. A new slot is zeroed and does not receive the
  // older version, so the caller must write the whole record. Growth may move the block and void
  // earlier addresses.
  auto [it, nouveau] = couche_.try_emplace(n, place);
  if (nouveau) AgrandirBloc(stockage_, place, pas_, maximum_);
  return AdresseDansBloc(stockage_, it->second);
}

void TXi::ViderArticle(void* article) const {
  if (finalisation_) finalisation_(article);
  // Zeroing after the finaliser matters: LibererStockage finalises this slot again later and must
  // find an empty record.
  std::memset(article, 0, static_cast<size_t>(stockage_.TailleArticle));
}

void TXi::CopierArticle(const void* source, void* destination) const {
  if (source == destination) return;
  if (copie_)
    copie_(source, destination);
  else
    std::memmove(destination, source, static_cast<size_t>(stockage_.TailleArticle));
}

const void* TXi::HorsStockage(const void* article, std::vector<uint8_t>& tampon) const {
  const uint8_t* o = static_cast<const uint8_t*>(article);
  const size_t taille = static_cast<size_t>(stockage_.TailleArticle);
  if (!stockage_.Bloc || o < stockage_.Bloc || o >= stockage_.Bloc + static_cast<size_t>(stockage_.Alloue) * taille)
    return article;
  // A plain byte copy: what the record owns still belongs to its slot, so the buffer is never
  // finalised.
  tampon.assign(o, o + taille);
  return tampon.data();
}

void TXi::Reserver(uint32_t nombre) {
  // A transaction's layer holds only its changes: nothing to make room for.
  if (sauvegarde_ || debutsEnAttente_ > 0 || nombre == 0) return;
  if (maximum_ > 0) nombre = std::min(nombre, static_cast<uint32_t>(maximum_));
  AgrandirBloc(stockage_, nombre, 0, maximum_);
}

void TXi::DebutAjoutsEnBloc(uint32_t prevus) {
  // Only the outermost run reaches the indexes; the prevus of a nested one is ignored.
  if (ajoutsEnBloc_++ != 0) return;
  avecEtapes_.clear();
  for (const auto& index : index_) {
    if (index->DebutAjoutsEnBloc(prevus)) sansEtapes_ = true;
    else avecEtapes_.push_back(index.get());
  }
  // A transaction's first change saves the indexes: they take their steps
  // from the start.
  if (sansEtapes_ && debutsEnAttente_ > 0) ReprendreEtapesEnBloc();
  if (sansEtapes_) ajoutsDuBloc_.reserve(prevus);
}

void TXi::FinAjoutsEnBloc() {
  if (ajoutsEnBloc_ == 0 || --ajoutsEnBloc_ > 0) return;
  // The indexes finish while ajoutsDuBloc_ is still filled, since they may only now read it. The
  // swap then gives its memory back, which clear() would not.
  for (const auto& index : index_) index->FinAjoutsEnBloc();
  sansEtapes_ = false;
  avecEtapes_.clear();
  std::vector<uint32_t>().swap(ajoutsDuBloc_);
}

void TXi::ReprendreEtapesEnBloc() {
  if (!sansEtapes_) return;
  for (const auto& index : index_) index->ReprendreEtapes();
  sansEtapes_ = false;
  avecEtapes_.clear();
  std::vector<uint32_t>().swap(ajoutsDuBloc_);
}

uint32_t TXi::Ajouter(const void* article) {
  indexRefus_ = nullptr;
  if (maximum_ > 0 && nombre_ >= static_cast<uint32_t>(maximum_)) {
    statut_ = -1;
    return 0;
  }
  const bool libre = !libres_.EstVide();
  // Without free numbers the live ones are exactly 1 to nombre_, so the next is nombre_ + 1.
  const uint32_t candidat = libre ? libres_.A(0) : nombre_ + 1;
  if (debutsEnAttente_ > 0) ReprendreEtapesEnBloc();
  if (sansEtapes_) {
    for (TIndexXi* index : avecEtapes_) {
      if (!index->AccepterAjout(candidat, article)) {
        indexRefus_ = index;
        statut_ = -2;
        return 0;
      }
    }
  } else {
    for (const auto& index : index_) {
      if (!index->AccepterAjout(candidat, article)) {
        indexRefus_ = index.get();
        statut_ = -2;
        return 0;
      }
    }
  }
  // Comes after the last possible refusal, so a refused addition makes no snapshot, and before
  // libres_ changes, so the snapshot keeps the old numbering.
  PreparerModification();
  if (libre) libres_.Supprimer(0);
  std::vector<uint8_t> tampon;
  article = HorsStockage(article, tampon);
  CopierArticle(article, AdresseArticlePourEcriture(candidat));
  ++nombre_;
  ++changements_;
  if (sansEtapes_) {
    ajoutsDuBloc_.push_back(candidat);
    for (TIndexXi* index : avecEtapes_) index->ApresAjout(candidat);
  } else {
    for (const auto& index : index_) index->ApresAjout(candidat);
  }
  statut_ = 1;
  return candidat;
}

bool TXi::Modifier(uint32_t n, const void* article) {
  indexRefus_ = nullptr;
  ReprendreEtapesEnBloc();
  if (!EstArticleValide(n)) {
    statut_ = -4;
    return false;
  }
  const uint8_t* ancien = AdresseArticle(n);
  for (const auto& index : index_) {
    if (!index->AccepterModification(n, ancien, article)) {
      indexRefus_ = index.get();
      statut_ = -5;
      return false;
    }
  }
  PreparerModification();
  std::vector<uint8_t> tampon;
  article = HorsStockage(article, tampon);
  CopierArticle(article, AdresseArticlePourEcriture(n));
  ++changements_;
  for (const auto& index : index_) index->ApresModification(n);
  statut_ = 0;
  return true;
}

bool TXi::Supprimer(uint32_t n) {
  indexRefus_ = nullptr;
  if (!EstArticleValide(n)) {
    statut_ = -3;
    return false;
  }
  SupprimerArticle(n);
  statut_ = 0;
  return true;
}

// n must be a live article. Its bytes are cleared last, so the indexes can still read the record
// in both calls; Nombre() still counts it then.
void TXi::SupprimerArticle(uint32_t n) {
  ReprendreEtapesEnBloc();
  PreparerModification();
  ++changements_;
  const uint8_t* enregistrement = AdresseArticle(n);
  for (const auto& index : index_) index->AccepterSuppression(n, enregistrement);
  if (n < PlusGrandNumero()) {
    libres_.InsererTrie(n);
  } else {
    // n was the highest: the free numbers right below it are no longer below the highest.
    uint32_t haut = n - 1;
    // Example: 1, 2, 3 and 6 live, 4 and 5 free. Deleting 6 drops 5 and 4 from the list, leaving a
    // highest number of 3 + 0; kept there, they would make it 5.
    while (!libres_.EstVide() && libres_.Dernier() == haut) {
      libres_.Supprimer(libres_.Taille() - 1);
      --haut;
    }
  }
  for (const auto& index : index_) index->ApresSuppression(n);
  --nombre_;
  // The bytes are released only where this layer owns them; a snapshot that
  // holds them may need them for a rollback.
  if (!sauvegarde_) {
    ViderArticle(AdresseDansBloc(stockage_, n));
  } else if (auto it = couche_.find(n); it != couche_.end()) {
    ViderArticle(AdresseDansBloc(stockage_, it->second));
  } else {
    supprimesRetenus_.push_back(n);
  }
}

void TXi::Assigner(TXi& autre) {
  // Both objects now point to the same block, so the caller must detach or discard one. Indexes,
  // identity and change count are left out: they stay with their object.
  stockage_ = autre.stockage_;
  maximum_ = autre.maximum_;
  nombre_ = autre.nombre_;
  pas_ = autre.pas_;
  index0_ = autre.index0_;
  libres_ = autre.libres_;
  debutsEnAttente_ = autre.debutsEnAttente_;
  sauvegarde_ = autre.sauvegarde_;
  couche_ = std::move(autre.couche_);
  autre.couche_.clear();
  supprimesRetenus_ = std::move(autre.supprimesRetenus_);
  autre.supprimesRetenus_.clear();
  copie_ = autre.copie_;
  finalisation_ = autre.finalisation_;
}

void TXi::CreerSauvegarde() {
  ReprendreEtapesEnBloc();
  --debutsEnAttente_;
  TXi* s = new TXi(Coquille{});
  // Indexes save themselves while the table still reads as it stands.
  for (const auto& index : index_) s->index_.push_back(index ? index->Sauvegarder() : nullptr);
  // The remaining starts go with the snapshot: of three waiting, one is used here and two wait in
  // s.
  s->Assigner(*this);
  sauvegarde_ = s;
  stockage_.Bloc = nullptr;
  stockage_.Alloue = 0;
  debutsEnAttente_ = 0;
}

void TXi::ReporterModifications(TXi& destination) const {
  std::vector<std::pair<uint32_t, uint32_t>> changes(couche_.begin(), couche_.end());
  // Map order is unspecified; sorting gives the destination its slots in article order.
  std::sort(changes.begin(), changes.end());
  for (const auto& [article, place] : changes) {
    if (!EstArticleValide(article)) continue;
    CopierArticle(AdresseDansBloc(stockage_, place), destination.AdresseArticlePourEcriture(article));
  }
}

void TXi::LibererStockage() {
  if (finalisation_ && stockage_.Bloc) {
    if (sauvegarde_) {
      for (const auto& [article, place] : couche_) finalisation_(AdresseDansBloc(stockage_, place));
    } else {
      // Covers free and unused slots too, so the finaliser must accept an all-zero record.
      for (uint32_t k = 1; k <= stockage_.Alloue; ++k) finalisation_(AdresseDansBloc(stockage_, k));
    }
  }
  LibererBloc(stockage_);
}

void TXi::LibererObjetSeul(TXi* sauvegarde) {
  sauvegarde->index_.clear();
  delete sauvegarde;  // a shell: its storage, snapshot and index 0 were handed on
}

void TXi::ValiderTransaction() {
  if (debutsEnAttente_ > 0) {
    --debutsEnAttente_;
    return;
  }
  TXi* s = sauvegarde_;
  if (!s) return;
  // An enclosing transaction started at the same moment keeps its own snapshot.
  if (s->debutsEnAttente_ > 0) s->CreerSauvegarde();
  ReporterModifications(*s);
  std::vector<uint32_t> retenus = std::move(s->supprimesRetenus_);
  for (uint32_t n : supprimesRetenus_) {
    if (EstArticleValide(n)) continue;  // added again in this layer and copied back
    if (!s->sauvegarde_) {
      if (n <= s->stockage_.Alloue) ViderArticle(AdresseDansBloc(s->stockage_, n));
    } else if (auto it = s->couche_.find(n); it != s->couche_.end()) {
      ViderArticle(AdresseDansBloc(s->stockage_, it->second));
    } else {
      retenus.push_back(n);
    }
  }
  LibererStockage();
  // Count, free numbers and indexes are already current in this object; only the storage and its
  // layers are taken from s.
  stockage_ = s->stockage_;
  sauvegarde_ = s->sauvegarde_;
  couche_ = std::move(s->couche_);
  supprimesRetenus_ = std::move(retenus);
  LibererObjetSeul(s);
}

void TXi::AnnulerTransaction() {
  if (debutsEnAttente_ > 0) {
    --debutsEnAttente_;
    return;
  }
  TXi* s = sauvegarde_;
  if (!s) return;
  ReprendreEtapesEnBloc();
  const size_t n = std::min(index_.size(), s->index_.size());
  for (size_t i = 0; i < n; ++i)
    if (s->index_[i]) index_[i]->Restaurer(*s->index_[i]);
  // The layer's records are finalised before Assigner overwrites the block pointer and the map
  // that locate them.
  LibererStockage();
  Assigner(*s);
  LibererObjetSeul(s);
  // The count moves forward even though old content returns, so caches filled during the
  // transaction are seen as stale.
  ++changements_;
}

}  // namespace tq
