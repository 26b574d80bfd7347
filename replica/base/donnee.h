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
struct TTableBase;
class TCustomVerifiable;
struct IVerifiable;
class TOptionsVerification;

// Frees the verifiable of a base or a data object (verification_article.cpp).
struct TLibererVerifiable {
  void operator()(TCustomVerifiable* verifiable) const;
};

// Extra information of a table kept across a rebuild of the tables.
class TInfoTable {
 public:
  virtual ~TInfoTable() = default;
};
using TAssociationInfos = std::map<std::string, std::unique_ptr<TInfoTable>>;

class TCustomNetDonnee : public TObjetEvent, public TDonneeFichier {
 public:
  TQ_CLASSE(TCustomNetDonnee, TObjetEvent)
  // Attaches itself to base under nom, in the file object named fichier.
  TCustomNetDonnee(TNetBase* base, std::string nom, const std::string& fichier);
  ~TCustomNetDonnee() override;

  const std::string& NomDonnee() const override { return nom_; }
  const TypeVersion& VersionDonnee() const override { return version_; }
  const std::string& Nom() const { return nom_; }
  TNetBase* Base() const { return base_; }
  TNetFichier* Fichier() const { return fichier_; }
  void SetVersion(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build);

  // Setting the current value again does nothing.
  bool GetEcriturePartielle() const { return ecriturePartielle_; }
  void SetEcriturePartielle(bool valeur);

  // The write and read sequences: every step runs, errors are chained under
  // the object's name and raised together (EExceptionSerializationNetDonnee,
  // EExceptionDeserializationNetDonnee).
  virtual void Ecrire(IFormatter* writer);
  virtual void Lire(IFormatter* reader);

  virtual void DebuterEcriturePartielle() {}
  virtual void TerminerEcriturePartielle() {}
  virtual TResultat* LireEntete(IFormatter* reader) = 0;
  virtual void LireDonnees(IFormatter* reader, TResultat*& resultat) = 0;
  virtual TResultat* AvantLecture();
  virtual TResultat* ApresLecture();
  virtual TResultat* EcrireEntete(IFormatter* writer) = 0;
  virtual void EcrireDonnees(IFormatter* writer, TResultat*& resultat) = 0;
  virtual TResultat* AvantEcriture();
  virtual TResultat* ApresEcriture();
  virtual void DeclarerVerificateurs() {}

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

 private:
  friend class TNetBase;
  std::vector<uint8_t> stocke_;
  int32_t numero_ = -1;
};

}  // namespace tq
