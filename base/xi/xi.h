// TXi: the in-memory table of fixed-size records on which the local replica
// rests. Records are numbered from 1 (the smallest free number is reused
// first), every index is told of each change in table order and may refuse
// it, and nested transactions are saved lazily: the first change after a
// start moves the table's state into a snapshot and later changes go into a
// layer of their own.
//
// Records are blocks of bytes in which all zeros is a valid empty record. The
// copy routine is an assignment (it releases what the destination owned); the
// finalise routine releases what a record owns. Records may be moved in
// memory bitwise. A table is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/core/objet.h"
#include "base/containers/sequence_cardinaux.h"

namespace tq {

class TXi;

using TRoutineCopieArticle = void (*)(const void* source, void* destination);
using TRoutineFinalisationArticle = void (*)(void* article);

// The storage of one table or of one transaction layer: slot k (from 1) lies
// at (k - 1) x TailleArticle.
struct TypeBlocArticles {
  int32_t TailleArticle = 0;
  uint32_t Alloue = 0;
  uint8_t* Bloc = nullptr;
};

// An index of a table. Accept steps may refuse a change; after steps follow
// it. Positions are 1-based, 0 meaning none.
class TIndexXi : public TObject {
 public:
  TQ_CLASSE(TIndexXi, TObject)
  explicit TIndexXi(TXi* table) : Table(table) {}

  virtual void VerifierOrdre() {}
  virtual int Numero() const { return 0; }
  virtual bool AccepterAjout(uint32_t article, const void* enregistrement) { return true; }
  virtual void ApresAjout(uint32_t article) {}
  virtual bool AccepterModification(uint32_t article, const void* ancien, const void* nouveau) { return true; }
  virtual void ApresModification(uint32_t article) {}
  // Asked before a deletion; the answer is not a veto.
  virtual bool AccepterSuppression(uint32_t article, const void* enregistrement) { return true; }
  virtual void ApresSuppression(uint32_t article) {}
  // A run of additions (a table read whole; about prevus of them) begins or
  // ends: the index may put their entries in place all at once, at its next
  // read or at the end. It accepts and refuses each addition as it would one
  // by one. True: the index refuses none and takes no step per addition; it
  // finds the run's additions in Table->AjoutsDuBloc() until ReprendreEtapes,
  // after which it takes the steps again for the rest of the run.
  virtual bool DebutAjoutsEnBloc(uint32_t prevus) { return false; }
  virtual void ReprendreEtapes() {}
  virtual void FinAjoutsEnBloc() {}
  // A copy of the entries for a snapshot (none when the index keeps none).
  virtual std::unique_ptr<TIndexXi> Sauvegarder() = 0;
  virtual void Restaurer(const TIndexXi& sauvegarde) = 0;
  virtual int Comparer(const void* a, const void* b) = 0;
  virtual std::unique_ptr<TIndexXi> Copier(TXi* table) = 0;
  virtual uint32_t ArticleALaPosition(uint32_t position) = 0;
  virtual uint32_t PositionDeLArticle(uint32_t article) = 0;
  // Position of the first entry not below (cle, article).
  virtual uint32_t ChercherPosition(const void* cle, uint32_t article) = 0;
  // The first article in index order whose record equals cle, 0 when none.
  virtual uint32_t ChercherArticleEgal(const void* cle);
  virtual void ListerArticles(std::vector<uint32_t>& liste) = 0;
  virtual void Vider() = 0;

  TXi* Table;
  uint32_t PositionCache = 0;
};

// Index 0: the order of article numbers, read from the table's numbering.
class TIndexCreation : public TIndexXi {
 public:
  TQ_CLASSE(TIndexCreation, TIndexXi)
  using TIndexXi::TIndexXi;

  std::unique_ptr<TIndexXi> Sauvegarder() override { return nullptr; }
  void Restaurer(const TIndexXi&) override {}
  int Comparer(const void*, const void*) override { return 0; }
  std::unique_ptr<TIndexXi> Copier(TXi* table) override { return std::make_unique<TIndexCreation>(table); }
  uint32_t ArticleALaPosition(uint32_t position) override;
  uint32_t PositionDeLArticle(uint32_t article) override;
  uint32_t ChercherPosition(const void*, uint32_t article) override { return PositionDeLArticle(article); }
  void ListerArticles(std::vector<uint32_t>& liste) override;
  void Vider() override {}
};

class TXi : public TObject {
 public:
  TQ_CLASSE(TXi, TObject)
  using TIndexes = std::vector<std::unique_ptr<TIndexXi>>;

  // maximum: largest count allowed, 0 or -1 for none. tailleArticle > 0.
  TXi(int32_t maximum, int32_t tailleArticle, TRoutineCopieArticle copie = nullptr,
      TRoutineFinalisationArticle finalisation = nullptr);
  // Open transactions are rolled back first.
  ~TXi() override;

  // This table's indexes become copies of autre's, attached to this table.
  virtual void CopierIndex(const TXi& autre);
  // A table of the same class holding this table's current articles under the
  // same numbers, with copies of its indexes and no transaction.
  virtual std::unique_ptr<TXi> Dupliquer() const;

  void DebutTransaction() { ++debutsEnAttente_; }
  // Both end the innermost start; with none they do nothing.
  void ValiderTransaction();
  virtual void AnnulerTransaction();

  // Status 0, or -3 when n is not an article.
  virtual bool Supprimer(uint32_t n);
  // Status 0, -4 (invalid n) or -5 (an index refused).
  virtual bool Modifier(uint32_t n, const void* article);
  // The new number, 0 when refused: status 1, -1 (full) or -2 (an index refused).
  virtual uint32_t Ajouter(const void* article);
  // Room for articles numbered up to nombre (not past the maximum), so that a
  // known number of additions does not grow the storage step by step.
  void Reserver(uint32_t nombre);
  // Around a run of additions, for the indexes (see TIndexXi); runs may nest.
  void DebutAjoutsEnBloc(uint32_t prevus = 0);
  void FinAjoutsEnBloc();
  // The numbers added in the current run, in order, while some index takes
  // no step per addition.
  const std::vector<uint32_t>& AjoutsDuBloc() const { return ajoutsDuBloc_; }

  bool EstArticleValide(uint32_t n) const {
    return n >= 1 && n <= PlusGrandNumero() && !libres_.Contient(n);
  }
  // The current version of article n for reading; valid until the next change.
  const uint8_t* AdresseArticle(uint32_t n) const {
    if (sauvegarde_) return AdresseDansCouches(n);
    if (n == 0 || n > stockage_.Alloue) return nullptr;
    return stockage_.Bloc + static_cast<size_t>(n - 1) * static_cast<size_t>(stockage_.TailleArticle);
  }
  // Finalise routine, then zero-fill.
  void ViderArticle(void* article) const;
  // Copy routine, or a byte copy.
  void CopierArticle(const void* source, void* destination) const;

  // Appends an index (to an empty table: it is told of later changes only).
  void AjouterIndex(std::unique_ptr<TIndexXi> index) {
    ReprendreEtapesEnBloc();
    index_.push_back(std::move(index));
    ++changements_;
  }
  void LibererIndex() {
    ReprendreEtapesEnBloc();
    index_.clear();
    ++changements_;
  }
  const TIndexes& Indexes() const { return index_; }
  TIndexXi* Index0() const { return index0_; }
  TIndexXi* IndexRefus() const { return indexRefus_; }

  uint32_t Nombre() const { return nombre_; }
  int32_t Maximum() const { return maximum_; }
  int32_t TailleArticle() const { return stockage_.TailleArticle; }
  uint32_t Pas() const { return pas_; }
  int32_t Statut() const { return statut_; }
  // The highest number in use.
  uint32_t PlusGrandNumero() const { return nombre_ + libres_.Taille(); }
  const TSequenceCardinaux& Libres() const { return libres_; }
  uint32_t DebutsEnAttente() const { return debutsEnAttente_; }
  const TXi* Sauvegarde() const { return sauvegarde_; }
  TRoutineCopieArticle RoutineCopie() const { return copie_; }
  TRoutineFinalisationArticle RoutineFinalisation() const { return finalisation_; }
  // For caches of what a table holds: no two tables of the process share an
  // identity, and the count of changes moves whenever the articles or the
  // indexes change.
  uint64_t Identite() const { return identite_; }
  uint64_t Changements() const { return changements_; }

 protected:
  // An empty table of the same class and settings, for Dupliquer.
  virtual std::unique_ptr<TXi> CreerSemblable() const;

  uint8_t* AdresseArticlePourEcriture(uint32_t n);
  void SupprimerArticle(uint32_t n);
  void PreparerModification() {
    if (debutsEnAttente_ > 0) CreerSauvegarde();
  }
  // Anything but an addition comes inside a run: every index takes the run's
  // additions so far and its steps again.
  void ReprendreEtapesEnBloc();

 private:
  struct Coquille {};
  explicit TXi(Coquille);  // a snapshot: owns nothing until given a state

  void CreerSauvegarde();
  void ReporterModifications(TXi& destination) const;
  void LibererStockage();
  // Takes autre's state; its layer map and retained deletions are moved.
  void Assigner(TXi& autre);
  static void LibererObjetSeul(TXi* sauvegarde);
  // A source record that lies in this layer's block (which a write may move)
  // is first copied into tampon.
  const void* HorsStockage(const void* article, std::vector<uint8_t>& tampon) const;
  const uint8_t* AdresseDansCouches(uint32_t n) const;

  TypeBlocArticles stockage_;
  int32_t maximum_ = -1;
  uint32_t nombre_ = 0;
  uint32_t pas_ = 1;
  TIndexes index_;
  TIndexCreation* index0_ = nullptr;
  TIndexXi* indexRefus_ = nullptr;
  TSequenceCardinaux libres_;
  uint32_t debutsEnAttente_ = 0;
  TXi* sauvegarde_ = nullptr;
  std::unordered_map<uint32_t, uint32_t> couche_;  // article -> slot of this layer
  // Articles deleted in this layer whose bytes the snapshot chain still holds;
  // finalised when a commit reaches the storage that owns them.
  std::vector<uint32_t> supprimesRetenus_;
  TRoutineCopieArticle copie_ = nullptr;
  TRoutineFinalisationArticle finalisation_ = nullptr;
  int32_t statut_ = 0;
  bool coquille_ = false;
  uint32_t ajoutsEnBloc_ = 0;
  // While some index of the run takes no step: the others, in table order.
  bool sansEtapes_ = false;
  std::vector<TIndexXi*> avecEtapes_;
  std::vector<uint32_t> ajoutsDuBloc_;
  uint64_t identite_ = 0;
  uint64_t changements_ = 0;
};

}  // namespace tq
