// Sorted indexes of a record table defined by a list of record fields, and
// the standard field comparisons.
//
// Entries are article numbers ordered by key, then by ascending article
// number, so every entry has one exact place. A unique index refuses two
// records with equal keys. A non-unique index keeps added or re-keyed
// articles pending and sorts them in, all at once, before its next read.
// Entries are shared with saved copies until either side changes. Inside a
// run of additions a unique index keeps its new entries pending too and
// refuses a duplicate by a hash of the record's sort key. A unique index
// with sort keys that is searched for equal records often enough keeps a
// hash of every entry's key, in step with each change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/sequence_cardinaux.h"
#include "base/xi/xi.h"

namespace tq {

class TIndexComparaison : public TIndexXi {
 public:
  TQ_CLASSE(TIndexComparaison, TIndexXi)
  TIndexComparaison(TXi* table, bool unique);
  ~TIndexComparaison() override;

  bool AccepterAjout(uint32_t article, const void* enregistrement) override;
  void ApresAjout(uint32_t article) override;
  bool AccepterModification(uint32_t article, const void* ancien, const void* nouveau) override;
  void ApresModification(uint32_t article) override;
  bool AccepterSuppression(uint32_t article, const void* enregistrement) override;
  void ApresSuppression(uint32_t article) override;
  bool DebutAjoutsEnBloc(uint32_t prevus) override;
  void ReprendreEtapes() override;
  void FinAjoutsEnBloc() override;
  std::unique_ptr<TIndexXi> Sauvegarder() override;
  void Restaurer(const TIndexXi& sauvegarde) override;
  uint32_t ArticleALaPosition(uint32_t position) override;
  uint32_t PositionDeLArticle(uint32_t article) override;
  uint32_t ChercherPosition(const void* cle, uint32_t article) override;
  uint32_t ChercherArticleEgal(const void* cle) override;
  void ListerArticles(std::vector<uint32_t>& liste) override;
  void Vider() override;
  // Compares neighbouring entries; changes nothing. False when out of order.
  bool OrdreCorrect();
  void VerifierOrdre() override { OrdreCorrect(); }

  // First entry not below (cle, article), 1-based; sets TrouveEgal when an
  // entry has a key equal to cle. Pending entries are not looked at.
  uint32_t ChercherBorneInf(const void* cle, uint32_t article);
  // Position of the entry of article (whose record is enregistrement), 0 when absent.
  uint32_t ChercherArticle(const void* enregistrement, uint32_t article);
  void IntegrerEnAttente();
  // Entries not sorted in yet (EnAttente and those of a run).
  uint32_t NombreEnAttente() const;
  // Whether records have sort keys: keys that compare as bytes (memcmp, then
  // the shorter first) exactly as Comparer compares the records.
  virtual bool ACleDeTri() const { return false; }
  // Appends the sort key of enregistrement to cle (ACleDeTri only).
  virtual void AjouterCleDeTri(const void* enregistrement, std::string& cle) const {}

  bool TrouveEgal = false;
  bool Unique;
  uint32_t AnciennePosition = 0;
  uint32_t NouvellePosition = 0;
  TSequenceCardinaux EnAttente;  // ascending article numbers
  TSequenceCardinaux Entrees;

 protected:
  // The article between the accept and the after step of a re-keying.
  uint32_t enModification_ = 0;

  const void* Enregistrement(uint32_t article) const { return Table->AdresseArticle(article); }
  // The pending entries of a run of additions into EnAttente (before a copy).
  void VerserAttente();
  // (a, na) before (b, nb).
  bool Avant(const void* a, uint32_t na, const void* b, uint32_t nb) {
    int c = Comparer(a, b);
    return c < 0 || (c == 0 && na < nb);
  }

 private:
  struct TEmpreintesArticles;
  struct TAjoutsEnBloc;
  // The hash of every entry's key, built after enough searches for equal
  // records (none inside a run of additions); dropped when the entries are
  // replaced whole.
  void OublierHachage();
  uint32_t EmpreinteDe(const void* enregistrement);
  // The run of additions ends for this index (something else than an addition came).
  void QuitterAjoutsEnBloc();
  // A non-unique index takes no step in a run: the table's additions that it
  // has not taken yet become pending.
  void PrendreAjoutsDuBloc();
  // The two steps of an addition inside a run (a unique index's accept step).
  bool AccepterAjoutEnBloc(const void* enregistrement);
  void ApresAjoutEnBloc(uint32_t article);
  // Sorts articles in entry order.
  void Trier(std::vector<uint32_t>& articles);
  // The same by their sort keys: that of articles[i] is cles from debuts[i]
  // to the next start (or the end).
  void TrierSelonCles(std::vector<uint32_t>& articles, std::string_view cles, const std::vector<uint32_t>& debuts);

  std::unique_ptr<TAjoutsEnBloc> bloc_;
  // Without steps in the current run; how many of its additions were taken.
  bool sansEtapes_ = false;
  size_t ajoutsPris_ = 0;
  std::unique_ptr<TEmpreintesArticles> hachage_;
  uint32_t recherchesEgales_ = 0;
  // The key hash of the record that a re-keying or a deletion under way leaves.
  uint32_t empreinteQuittee_ = 0;
  std::string cleHachage_;
};

// A field comparison: the addresses of the two fields and the descriptor's
// parameter; negative, 0 or positive.
using TRoutineComparaisonChamp = int (*)(const void* a, const void* b, uint32_t parametre);

// A descriptor's parameter (a length in bytes for most routines). Its own type
// keeps it from being passed where a field address or a routine is expected.
struct TParametreChamp {
  constexpr explicit TParametreChamp(uint32_t v) : Valeur(v) {}
  uint32_t Valeur;
};
inline constexpr TParametreChamp SansParametre{0};

int ComparerOctets(const void* a, const void* b, uint32_t longueur);
// A short string (length byte, then the characters) of width parametre;
// case-insensitive in the user's locale.
int ComparerChainesCourtes(const void* a, const void* b, uint32_t largeur);
int ComparerOctet(const void* a, const void* b, uint32_t);
int ComparerOctetInverse(const void* a, const void* b, uint32_t);
int ComparerCardinal(const void* a, const void* b, uint32_t);
int ComparerEntier(const void* a, const void* b, uint32_t);
int ComparerCardinaux(const void* a, const void* b, uint32_t longueur);
int ComparerReels(const void* a, const void* b, uint32_t longueur);

class TIndexComparaisonChamps : public TIndexComparaison {
 public:
  TQ_CLASSE(TIndexComparaisonChamps, TIndexComparaison)
  struct TypeChamp {
    TRoutineComparaisonChamp Routine = nullptr;
    uint32_t Decalage = 0;
    uint32_t Parametre = 0;
  };

  TIndexComparaisonChamps(TXi* table, int numero, int nombreChamps, bool unique);

  // Field k (from 1). False, and nothing defined, when k is out of range or
  // the field does not lie inside the record.
  bool DefinirChamp(int k, uint32_t decalage, TParametreChamp parametre, TRoutineComparaisonChamp routine);
  int Comparer(const void* a, const void* b) final;
  bool ACleDeTri() const override;
  void AjouterCleDeTri(const void* enregistrement, std::string& cle) const override;
  std::unique_ptr<TIndexXi> Copier(TXi* table) override;
  int Numero() const override { return numero_; }
  const std::vector<TypeChamp>& Champs() const { return champs_; }

 private:
  int numero_;
  std::vector<TypeChamp> champs_;
};

}  // namespace tq
