// The data objects of a base: named pieces stored in the base's files
// (TCustomNetDonnee), and the abstract table of articles (TCustomNetTable).
// A data object attaches itself to its base and file object when created;
// the base owns it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/evenements/objet_event.h"
#include "base/resultats/resultat.h"
#include "base/version/version.h"
#include "replica/files/net_fichier.h"

namespace tq {

class TNetBase;
class TCommandeModification;
class TCustomNetTable;
struct TTableBase;
class TCustomVerifiable;
struct IVerifiable;
class TOptionsVerification;

// Frees the verifiable of a base or a data object (verification_article.cpp).
struct TLibererVerifiable {
  void operator()(TCustomVerifiable* verifiable) const;
};

// The data-object interface: the partial writing of the object (only the
// articles listed since it began are written).
struct INetDonnee : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{3D9A61F2-5C07-4B8E-A1D4-7E2F0B6C9A53}");
  virtual void DebuterEcriturePartielle() = 0;
  virtual void TerminerEcriturePartielle() = 0;
  virtual bool GetEcriturePartielle() = 0;
  // Setting the current value again does nothing.
  virtual void SetEcriturePartielle(bool valeur) = 0;
};

// What a merge of one table into another carries: the mode, the chain of the
// merge's errors, the table merged in and the table whose per-article merge
// is used (the merged table itself when none).
struct TOptionsFusion {
  int32_t Mode = 0;
  TErreur* Resultat = nullptr;
  TCustomNetTable* Source = nullptr;
  TCustomNetTable* TableFusion = nullptr;
};

// Extra information of a table kept across a rebuild of the tables.
class TInfoTable {
 public:
  virtual ~TInfoTable() = default;
};
using TAssociationInfos = std::map<std::string, std::unique_ptr<TInfoTable>>;

class TCustomNetDonnee : public TObjetEvent, public TDonneeFichier, public virtual INetDonnee {
 public:
  TQ_CLASSE(TCustomNetDonnee, TObjetEvent)
  TQ_INTERFACES(TObjetEvent, INetDonnee)
  // Attaches itself to base under nom, in the file object named fichier.
  TCustomNetDonnee(TNetBase* base, std::string nom, const std::string& fichier);
  ~TCustomNetDonnee() override;

  const std::string& NomDonnee() const override { return nom_; }
  const TypeVersion& VersionDonnee() const override { return version_; }
  IInterface* InterfaceDonnee() override { return static_cast<INetDonnee*>(this); }
  // Its registered class name; a table's declared class name.
  std::string NomClasseDonnee() const override { return ClassName(); }
  void EcrireContenu(IFormatter* writer) override { Ecrire(writer); }
  void LireContenu(IFormatter* reader) override { Lire(reader); }
  const std::string& Nom() const { return nom_; }
  TNetBase* Base() const { return base_; }
  TNetFichier* Fichier() const { return fichier_; }
  void SetVersion(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build);

  bool GetEcriturePartielle() override { return ecriturePartielle_; }
  void SetEcriturePartielle(bool valeur) override;

  // The write and read sequences: every step runs, errors are chained under
  // the object's name and raised together (EExceptionSerializationNetDonnee,
  // EExceptionDeserializationNetDonnee).
  virtual void Ecrire(IFormatter* writer);
  virtual void Lire(IFormatter* reader);

  // Called when the flag is switched on, or off.
  void DebuterEcriturePartielle() override {}
  void TerminerEcriturePartielle() override {}
  virtual TResultat* LireEntete(IFormatter* reader) = 0;
  virtual void LireDonnees(IFormatter* reader, TResultat*& resultat) = 0;
  virtual TResultat* AvantLecture();
  virtual TResultat* ApresLecture();
  virtual TResultat* EcrireEntete(IFormatter* writer) = 0;
  virtual void EcrireDonnees(IFormatter* writer, TResultat*& resultat) = 0;
  virtual TResultat* AvantEcriture();
  virtual TResultat* ApresEcriture();
  virtual void DeclarerVerificateurs() {}
  // A modification command received for this object; nothing here.
  virtual TResultat* AppliquerCommande(TCommandeModification* commande) { return nullptr; }
  // The base's parameter dictionary, given by the base when it creates its
  // parameters and taken back (none) when it frees them; only the
  // parameters' data object keeps it.
  virtual void SetDictionnaireParametres(TDictionnaireParametresBase* dictionnaire) {}

  // ---- verification (verification_article.cpp)
  // Answers IVerifiable through a verifiable made on first use.
  int32_t QueryInterface(const TGUID& iid, void** out) override;
  IVerifiable* GetVerifiable();
  // The object's check: the chained errors, none when there are none.
  virtual TErreur* Verifier(TOptionsVerification* options) { return nullptr; }
  // Switches the object's verification off.
  virtual void TraiterErreursVerification(TOptionsVerification* options, TErreur* erreurs);

  static TypeEventId EventAvantLecture();
  static TypeEventId EventApresLecture();
  static TypeEventId EventAvantEcriture();
  static TypeEventId EventApresEcriture();
  // The order-to-send event, re-notified by the base.
  static TypeEventId EventOrdreAEnvoyer();

 protected:
  // Called by the base once the object is attached.
  virtual void Attacher() {}

 private:
  friend class TNetBase;
  std::string nom_;
  TNetBase* base_;
  TNetFichier* fichier_ = nullptr;
  TypeVersion version_{};
  bool ecriturePartielle_ = false;
  std::unique_ptr<TCustomVerifiable, TLibererVerifiable> verifiable_;
};

class TCustomNetTable : public TCustomNetDonnee {
 public:
  TQ_CLASSE(TCustomNetTable, TCustomNetDonnee)
  // tailleStockee: the size of one stored record.
  TCustomNetTable(TNetBase* base, std::string nom, const std::string& fichier, int32_t tailleStockee);
  ~TCustomNetTable() override;

  int32_t Numero() const { return numero_; }
  int32_t TailleEnregistrementStocke() const { return static_cast<int32_t>(stocke_.size()); }
  uint8_t* TamponStocke() { return stocke_.data(); }
  // The handle that the results of the base carry.
  TTableBase* Handle() { return reinterpret_cast<TTableBase*>(this); }
  static TCustomNetTable* DepuisHandle(TTableBase* h) { return reinterpret_cast<TCustomNetTable*>(h); }

  TResultat* ApresLecture() override;

  // ---- merges: nothing in this system starts one
  // By article (mode not 0) or globally (mode 0) when the mode is accepted;
  // the options' chain, or none.
  virtual TResultat* Fusionner(void* argument, TOptionsFusion& options);
  bool AccepteModeFusion(int32_t mode) const { return mode >= 0 && mode < 32 && (modesFusion_ >> mode & 1) != 0; }
  void SetModesFusion(uint32_t modes) { modesFusion_ = modes; }
  virtual int32_t NotifierModification() { return 0; }
  // Merges one record of the source into this table: an error code, 0 here.
  virtual int32_t FusionnerArticle(const void* enregistrement, TOptionsFusion& options) { return 0; }
  virtual TResultat* NotifierFusion(void* argument, TOptionsFusion& options) { return options.Resultat; }
  virtual TResultat* FusionnerGlobal(void* argument, TOptionsFusion& options) { return options.Resultat; }
  virtual TResultat* FusionnerParArticle(void* argument, TOptionsFusion& options) { return options.Resultat; }
  virtual TResultat* TerminerFusion(void* argument, TOptionsFusion& options) { return options.Resultat; }
  int32_t IndexReserve() const { return indexReserve_; }

  virtual void AvantAppliquerModification(int genre, uint32_t article) {}
  virtual void ApresAppliquerModification(int genre, uint32_t article) {}
  virtual void SauverInfo(TInfoTable& info) {}
  virtual void RestaurerInfo(const TInfoTable& info) {}
  virtual std::unique_ptr<TInfoTable> GetInfo() { return nullptr; }
  virtual uint32_t NombreArticles() = 0;
  virtual void EntrerDansEtat(int etat) {}
  virtual void SortirDeEtat(int etat) {}
  // Unless genre 2, the record part of the order goes into the stored buffer.
  virtual int32_t AppliquerOrdreModification(int genre, const uint8_t* enregistrement, size_t taille);
  virtual TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre) = 0;
  virtual TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau, uint32_t article) = 0;
  virtual void ApresChargement() {}
  virtual void SauverPosition() {}
  virtual void RestaurerPosition() {}
  virtual bool GetIdentDeNumero(uint32_t numero, uint32_t& ident) = 0;
  virtual bool GetIdentArticle(uint32_t article, uint32_t& ident) = 0;
  virtual bool ChercherArticleIdent(uint32_t ident, uint32_t& article) = 0;
  // The conversions of the elements found, in order (missing ones skipped).
  virtual void ConvertirIdentsEnArticles(const std::vector<uint32_t>& idents, std::vector<uint32_t>& articles) = 0;
  virtual void ConvertirArticlesEnIdents(const std::vector<uint32_t>& articles, std::vector<uint32_t>& idents) = 0;
  // The checked conversions of the article-number serialisers.
  virtual uint32_t GetIdentArticleControle(uint32_t article, uint32_t options) = 0;
  virtual uint32_t GetArticleIdentControle(uint32_t ident, uint32_t options) = 0;
  virtual int32_t MemoriserEtat() { return OublierEtat(); }
  virtual int32_t RestaurerEtat(bool garder) { return 0; }
  virtual int32_t OublierEtat() { return 0; }
  virtual int32_t CreerTableXi() = 0;
  virtual int32_t ViderTable() = 0;
  virtual TResultat* TraiterArticleLu(const uint8_t* stocke, uint32_t article, const uint8_t* memoire) {
    return nullptr;
  }

  void SauverInfoDans(TAssociationInfos& infos);
  void RestaurerInfoDepuis(const TAssociationInfos& infos);

 protected:
  // A table that reads another layout than the one it was made with.
  void SetTailleEnregistrementStocke(int32_t taille) { stocke_.assign(static_cast<size_t>(taille > 0 ? taille : 0), 0); }

 private:
  friend class TNetBase;
  std::vector<uint8_t> stocke_;
  int32_t numero_ = -1;
  int32_t indexReserve_ = -1;
  uint32_t modesFusion_ = (1u << 1) | (1u << 3);
};

}  // namespace tq
