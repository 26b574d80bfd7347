// TNetXi: the table of articles of a base. Its records live in a record
// table (the cell below, owned by the table so that several bases can be
// open); every memory record begins with its Numero (offset 0, the stored
// position) and its IDENT (offset 4); index 1 orders IDENTs, index 2 Numeros.
// The table converts records between their stored and memory forms, reads and
// writes itself, keeps the IDENT counter, makes local changes with typed
// failure results and applies the modifications that the server sends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "replica/base/donnee.h"

namespace tq {

class TOldXi;
class TVerificationArticle;
struct IBinaryFormatter;
// The verifiers, the articles to verify and the result of a run (verification_article.cpp).
struct TVerificationsTable;
struct TLibererVerificationsTable {
  void operator()(TVerificationsTable* v) const;
};
class TArrayOfNumero;

// The formatter's binary access, none without one; garde holds it when it
// had to be asked for. Found once per table read or written: the cast costs
// more than a record.
IBinaryFormatter* AccesBinaire(IFormatter* f, Ref<IBinaryFormatter>& garde);

class TInfoNetXi : public TInfoTable {
 public:
  uint32_t PlusGrandIdent = 0;
};

// Options of the checked conversions.
inline constexpr uint32_t kRefuserArticleParDefaut = 1;
inline constexpr uint32_t kAccepterNul = 2;

class TNetXi : public TCustomNetTable {
 public:
  TQ_CLASSE(TNetXi, TCustomNetTable)
  // The virtual constructor of a table class (base, name, file identifier),
  // through which the base declares its tables.
  using TFabrique = TNetXi* (*)(TNetBase* base, const std::string& nom, const std::string& fichier);
  template <class T>
  static TNetXi* Fabriquer(TNetBase* base, const std::string& nom, const std::string& fichier) {
    return Nouveau<T>(base, nom, fichier);
  }
  // The class that reads the stored layout of version (the class itself here).
  static TFabrique ChoisirClasseSelonVersion(TFabrique classe, const TypeVersion& version) { return classe; }

  TNetXi(TNetBase* base, std::string nom, const std::string& fichier, int32_t tailleStockee);
  ~TNetXi() override;

  // The record table (a cursor buffer), none before CreerTableXi.
  void* GetXi() const { return xi_; }
  void** GetAdresseXi() { return &xi_; }
  // Another base's storage used in place of the table's own, never freed here.
  void EmprunterXi(void* xi);
  // The table's own storage handed over (none when borrowed or absent), and
  // taken back by the table that replaces it when the base rebuilds its tables.
  void* DetacherXi();
  void AttacherXi(void* xi);

  bool ExisteArticle(uint32_t article) const;
  bool GetArticle(uint32_t article, void* enregistrement) const;
  uint32_t GenererIdent() { return ++plusGrandIdent_; }
  uint32_t PlusGrandIdent() const { return plusGrandIdent_; }
  void SetPlusGrandIdent(uint32_t v) { plusGrandIdent_ = v; }
  // The number of records to read (from the header), or written.
  uint32_t NombreEnregistrements() const { return nombreEnregistrements_; }
  void SetNombreEnregistrements(uint32_t n) { nombreEnregistrements_ = n; }
  const std::vector<uint32_t>* ListeEcriturePartielle() const { return listePartielle_.get(); }
  void AjouterAEcriturePartielle(uint32_t ident);

  // Local changes: a failure result, or none.
  virtual TResultat* CreerArticle(void* enregistrement, uint32_t& article);
  virtual TResultat* ModifierArticle(uint32_t article, void* enregistrement);
  virtual TResultat* SupprimerArticle(uint32_t article);
  TResultat* CreerArticleCourant();
  TResultat* ModifierArticleCourant();
  TResultat* SupprimerArticleCourant();
  // A modification received (genre 0 creates, 1 modifies, 2 deletes).
  TResultat* TraiterCommande(const uint8_t* stocke, int genre, uint32_t ident);

  TResultat* LireArticle(IFormatter* reader);
  TResultat* EcrireArticle(IFormatter* writer, uint32_t article);

  // ---- data object and table
  void Ecrire(IFormatter* writer) override;
  void DebuterEcriturePartielle() override;
  void TerminerEcriturePartielle() override;
  TResultat* LireEntete(IFormatter*) override { return nullptr; }
  TResultat* EcrireEntete(IFormatter*) override { return nullptr; }
  void LireDonnees(IFormatter* reader, TResultat*& resultat) override;
  void EcrireDonnees(IFormatter* writer, TResultat*& resultat) override;
  void SauverInfo(TInfoTable& info) override;
  void RestaurerInfo(const TInfoTable& info) override;
  std::unique_ptr<TInfoTable> GetInfo() override { return std::make_unique<TInfoNetXi>(); }
  uint32_t NombreArticles() override;
  void SauverPosition() override;
  void RestaurerPosition() override;
  bool GetIdentDeNumero(uint32_t numero, uint32_t& ident) override;
  bool GetIdentArticle(uint32_t article, uint32_t& ident) override;
  bool ChercherArticleIdent(uint32_t ident, uint32_t& article) override;
  void ConvertirIdentsEnArticles(const std::vector<uint32_t>& idents, std::vector<uint32_t>& articles) override;
  void ConvertirArticlesEnIdents(const std::vector<uint32_t>& articles, std::vector<uint32_t>& idents) override;
  // Raise EResultat carrying TResultatBaseArticleInexistant or
  // TResultatBaseArticleParDefaut.
  uint32_t GetIdentArticleControle(uint32_t article, uint32_t options) override;
  uint32_t GetArticleIdentControle(uint32_t ident, uint32_t options) override;
  // Walks this table in the merge index and merges each record through the
  // options' merge table; each refusal is chained into the options' result.
  TResultat* FusionnerParArticle(void* argument, TOptionsFusion& options) override;
  int IndexFusion() const { return indexFusion_; }
  void SetIndexFusion(int index) { indexFusion_ = index; }
  int32_t MemoriserEtat() override;
  int32_t RestaurerEtat(bool garder) override;
  int32_t OublierEtat() override;
  bool ASnapshot() const { return snapshot_ != nullptr; }
  int32_t CreerTableXi() override { return ViderTable(); }
  int32_t ViderTable() override;

  static bool EstZoneVide(const uint8_t* octets, size_t nombre);
  virtual void LibererEnregistrement(void* enregistrement) {}
  virtual void AvantModification(int genre, uint32_t article, const void* enregistrement) {}
  virtual void ApresModification(int genre, uint32_t article) {}
  virtual bool EstFormatVersion7() { return false; }
  virtual bool DoitTransmettre(int genre, uint32_t article) { return false; }
  virtual void InitialiserEnregistrement(void* enregistrement);
  virtual bool EstEnregistrementParDefaut(const void* enregistrement) { return false; }
  virtual bool EstArticleParDefaut(uint32_t article) { return false; }
  virtual int IndexEcriture() { return 1; }
  // Leave the table positioned on the record found.
  bool ChercherParNumero(uint32_t numero);
  bool ChercherParIdent(uint32_t ident);
  std::string GetLibelleArticleInexistant();

  // ---- verification (verification_article.cpp)
  // Owns verificateur and links it to the table.
  void AjouterVerificateur(TVerificationArticle* verificateur);
  int32_t NombreVerificateurs() const;
  // Built by the first verification; none before it and after a global one.
  const std::vector<uint32_t>* ArticlesAVerifier() const;
  // Frees the verifiers and the articles to verify (entities then add theirs).
  void DeclarerVerificateurs() override;
  TErreur* Verifier(TOptionsVerification* options) override;
  // The class name that verification messages give ("TNetPays"), declared
  // with the table; its registered class name when none was declared.
  std::string NomClasse() const;
  std::string NomClasseDonnee() const override { return NomClasse(); }
  void SetNomClasse(std::string nom) { nomClasse_ = std::move(nom); }
  // A reference read from a stored record: the article of ident. Ident 0 is
  // no reference (0) unless zeroErreur. Not found: articleDefaut with
  // retournerDefaut, else 0 and an error chained into erreurs under the
  // calling table's name.
  uint32_t ResoudreReferenceIdent(uint32_t ident, bool zeroErreur, TCustomNetTable* appelante, TErreur*& erreurs,
                                  bool retournerDefaut, uint32_t articleDefaut);
  // The same for writing: the IDENT of article.
  uint32_t GetIdentReference(uint32_t article, bool zeroErreur, TCustomNetTable* appelante, TErreur*& erreurs,
                             bool retournerDefaut, uint32_t identDefaut);
  // About nombre look-ups by IDENT (or by Numero) are coming with no change
  // of this table between them (the references of a table being read): the
  // table that answers them is built at the first.
  void AnnoncerRecherches(bool parIdent, uint32_t nombre);
  // New arrays (the caller's) of the conversions found; false when one is missing.
  bool CreerTableauArticlesDIdents(const TArrayOfNumero& idents, TArrayOfNumero*& articles);
  bool CreerTableauIdentsDArticles(const TArrayOfNumero& articles, TArrayOfNumero*& idents);
  // A new array of every article in index 0 order.
  TArrayOfNumero* CreerTableauTousArticles();

  static uint32_t NumeroDe(const void* enregistrement);
  static uint32_t IdentDe(const void* enregistrement);
  static void SetNumeroDe(void* enregistrement, uint32_t numero);
  static void SetIdentDe(void* enregistrement, uint32_t ident);

 protected:
  uint8_t* EnregistrementMemoire();
  // The article whose IDENT (index 1) or Numero (index 2) is valeur; 0 when none.
  uint32_t ChercherArticleDeCle(int index, uint32_t valeur);
  // ChercherArticleDeCle(2, numero), from a table kept as for IDENTs.
  uint32_t ChercherArticleNumero(uint32_t numero);
  // Called a few articles before article is written, so that a table can
  // have the memory its conversion will read brought in meanwhile.
  virtual void AnnoncerEcriture(uint32_t article) {}
  // True when EcrireEnregistrement sets every byte of the stored record, so
  // that writing need not zero it first.
  virtual bool EcritEnregistrementEntier() const { return false; }

 private:
  TResultat* EchecIndex(TResultat* echec);
  // One stored record read through binaire, the reader's binary access
  // (none: nothing read); vide is set for a record of 0xFF filler, skipped.
  TResultat* LireArticleDe(IFormatter* reader, IBinaryFormatter* binaire, bool& vide);
  // The stored record at stocke, read from the stream at position.
  TResultat* LireArticleStocke(const uint8_t* stocke, int64_t position, bool& vide);
  // One article written through binaire (none: EExceptionEcritureFichier).
  TResultat* EcrireArticleDe(IFormatter* writer, IBinaryFormatter* binaire, uint32_t article);
  // The stored record of a valid article into stocke, its place being
  // position in the stream written to.
  TResultat* ConvertirArticle(uint32_t article, uint8_t* stocke, int64_t position);
  // The class name of a table's messages; this table's when none.
  std::string NomClasseDe(TCustomNetTable* table) const;
  void MarquerModifiee();
  // IDENT -> article (0: none), kept while the record table does not change;
  // none while it is not worth building.
  const std::vector<uint32_t>* ArticlesParIdent();
  // Builds cacheIdents_ from the table as it is: false when its IDENTs do
  // not suit an array.
  bool ConstruireArticlesParIdent(TOldXi& t);
  // Index 2's entries as (Numero, article), in its order; none as above.
  const std::vector<std::pair<int32_t, uint32_t>>* ArticlesParNumero();

  // A look-up table of the record table, built after 16 + n / 16 look-ups
  // (or those announced) with no change in between, dropped at a change.
  struct TCacheTable {
    uint64_t Table = 0;
    uint64_t Changements = 0;
    uint32_t Recherches = 0;
    bool Construit = false;
    // False while the table is not worth building; resets on a change.
    bool AConstruire(const TOldXi& t);
    void Annoncer(const TOldXi& t, uint32_t nombre);
    // Forgets what was counted or built when the table changed.
    void Suivre(const TOldXi& t);
  };
  struct TCacheIdents : TCacheTable {
    std::vector<uint32_t> Articles;
    // The table Articles was built from, on its unique IDENT index: after a
    // change, an article it names still answers once it holds the IDENT.
    uint64_t TableUnique = 0;
    // Look-ups without such a table, changes or not.
    uint32_t RecherchesSansTable = 0;
  };
  struct TCacheNumeros : TCacheTable {
    std::vector<std::pair<int32_t, uint32_t>> Entrees;
  };

  void* xi_ = nullptr;
  bool emprunte_ = false;
  void* snapshot_ = nullptr;
  std::vector<uint8_t> memoire_;
  std::unique_ptr<std::vector<uint32_t>> listePartielle_;
  uint32_t nombreEnregistrements_ = 0;
  uint32_t plusGrandIdent_ = 0;
  std::string nomClasse_;
  std::unique_ptr<TVerificationsTable, TLibererVerificationsTable> verifications_;
  int indexFusion_ = 0;
  TCacheIdents cacheIdents_;
  TCacheNumeros cacheNumeros_;
};

// The table's cursor pushed for the lifetime of the object and popped at its
// end. A table without its records at the start (or sauver false) is left
// alone, so that nothing is popped that was not pushed.
class TPositionGardee {
 public:
  explicit TPositionGardee(TNetXi* t, bool sauver = true) : t_(sauver && t && t->GetXi() ? t : nullptr) {
    if (t_) t_->SauverPosition();
  }
  ~TPositionGardee() {
    if (t_) t_->RestaurerPosition();
  }
  TPositionGardee(const TPositionGardee&) = delete;
  TPositionGardee& operator=(const TPositionGardee&) = delete;

 private:
  TNetXi* t_;
};

// The article under t's cursor; 0 without a table or a cursor.
uint32_t ArticleCourantDe(const TNetXi* t);
// Reads article into t's cursor when it exists (not 0); false otherwise.
bool ChargerArticle(TNetXi* t, uint32_t article);
// The memory record of article (not 0) when it is a valid article of t;
// none otherwise.
const void* AdresseArticleValide(const TNetXi* t, uint32_t article);
template <class R>
const R* AdresseArticleDans(const TNetXi* t, uint32_t article) {
  return static_cast<const R*>(AdresseArticleValide(t, article));
}
// Whether article (not 0) exists in the table of that name of base.
bool ExisteArticleDans(TNetBase* base, const char* table, uint32_t article);

}  // namespace tq
