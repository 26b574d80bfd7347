// TCustomChamp: one column of a table of the engine. It stores one value per
// row, at the position the table's numbering gives the row's external number
// (TGestionnaireIndicesExternes); every public operation takes external
// numbers, only the row maintenance the table drives takes positions.
//
// TTableDesChamps is what a column asks of its table; TCustomTable (tables/)
// is its one implementation. A column is created and freed by its table and
// lives no longer than it.
//
// A computed column takes its values along an access path: on the first
// read of a row it asks its computed-column object for the articles reached
// and keeps the value in its storage as a cache, until the object reports a
// change on the path.
//
// The column class of a value type is found from the type's name: each
// column class's meta-information carries its factory (IInstanciateurChamp)
// and its value type (IAvecMetaInfoTypeValeurs), and the value type's carries
// its column class (IAvecClasseChamp), linked on the first request for the
// column class's meta-information.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/evenements/objet_event.h"
#include "base/trace/tracable.h"
#include "base/valeurs/parametres.h"
#include "tables/noyau/gestionnaire_indices_externes.h"
#include "tables/noyau/type_db_noyau.h"
#include "tables/noyau/xml_exportable.h"

namespace tq {

class TCustomChamp;

// The computed-column object of a column whose property has an access path:
// what the column asks of it.
class TCalculChamp {
 public:
  virtual ~TCalculChamp() = default;
  // A column the path reads has changed since the last computation.
  virtual bool Invalide() const = 0;
  // The references reached from reference along the path, in order; the
  // computation clears Invalide.
  virtual void Calculer(const TypeReferenceArticle& reference, std::vector<TypeReferenceArticle>& atteints) = 0;
  // The column index the path's last step reads.
  virtual int32_t IndiceChampFinal() const = 0;
};

class TTableDesChamps : public TObjetAbonnant {
 public:
  TQ_CLASSE(TTableDesChamps, TObjetAbonnant)
  TTableDesChamps() : TObjetAbonnant(false, nullptr, false) {}

  virtual TClasse ClasseArticle() const = 0;
  virtual bool EstTransitoire() const = 0;
  virtual int32_t NombreChamps() const = 0;
  // The column of that index; none out of range.
  virtual TCustomChamp* GetChamp(int32_t indice) const = 0;
  virtual void GetReference(int32_t n, TypeReferenceArticle& reference) = 0;
  virtual TGestionnaireIndicesExternes* Gestionnaire() const = 0;
  // The column of that index in the table of the reference; none without table.
  virtual TCustomChamp* ChampDeReference(const TypeReferenceArticle& reference, int32_t indice) const = 0;
  // The computed-column object of the column of that index, none for a plain
  // column (the caller owns it). Asked by each column as it is made, the
  // "Articles" column too (index 0, before any other): it is never
  // computed, so the answer is none while the table has no such column yet.
  virtual std::unique_ptr<TCalculChamp> CreerCalculChamp(int32_t indice) { return nullptr; }
};

// Class-level operations of the column classes.
class TMetaClasseChamp : public TMetaClasseSerialisable {
 public:
  // The virtual constructor; none for an abstract class. The caller owns it.
  virtual TCustomChamp* CreateChamp(const std::string& nom, TTableDesChamps* table,
                                    TGestionnaireIndicesExternes* gestionnaire, bool libererValeurs) const = 0;
  // The value type's meta-information; none for the abstract classes.
  virtual Ref<IMetaInfo> MetaInfoTypeValeurs() const = 0;
  // Columns are not read from streams: no factory but IInstanciateurChamp.
  TObjetSerialisable* Create(bool, IInterface*, bool) const override { return nullptr; }
  void DeclarerInstanciateurs(IMetaInfo*) const override {}
  // With the links to the value type, made once.
  Ref<IMetaInfoClasse> GetMetaInfo() const override;

 protected:
  ~TMetaClasseChamp() = default;
};

template <class T, class Base>
class TMetaClasseChampDe : public TMetaClasseDe<T, Base> {
 public:
  TCustomChamp* CreateChamp(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire,
                            bool libererValeurs) const override {
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return Nouveau<T>(nom, table, gestionnaire, libererValeurs);
  }
  Ref<IMetaInfo> MetaInfoTypeValeurs() const override {
    if constexpr (requires { typename T::Methodes; }) return T::Methodes::MetaInfo();
    else return {};
  }
};

struct IInstanciateurChamp : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{FFEB1EA7-1277-4935-914A-4B0495D1096E}");
  // A new column (the caller owns it).
  virtual TCustomChamp* Instancier(const std::string& nom, TTableDesChamps* table,
                                   TGestionnaireIndicesExternes* gestionnaire, bool libererValeurs) = 0;
};

struct IAvecMetaInfoTypeValeurs : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{8D5A896A-4B19-42BC-9568-AD8DA5B8C74E}");
  virtual Ref<IMetaInfo> GetMetaInfoTypeValeurs() = 0;
  virtual void SetMetaInfoTypeValeurs(IMetaInfo* meta) = 0;
};

struct IAvecClasseChamp : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{5BB09CBC-14F3-4437-A8D2-95F5BF9E7B91}");
  virtual Ref<IMetaInfoClasse> GetMetaInfoClasseChamp() = 0;
  virtual void SetMetaInfoClasseChamp(IMetaInfoClasse* meta) = 0;
};

class TInstanciateurChamp : public TObjetInterfacable, public virtual IInstanciateurChamp {
 public:
  TQ_CLASSE(TInstanciateurChamp, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IInstanciateurChamp)
  explicit TInstanciateurChamp(TClasse classe) : TObjetInterfacable(nullptr, true), classe_(classe) {}

  TCustomChamp* Instancier(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire,
                           bool libererValeurs) override;

 private:
  TClasse classe_;
};

// On a column class's meta-information: its value type, counted.
class TAvecMetaInfoTypeValeurs : public TObjetInterfacable, public virtual IAvecMetaInfoTypeValeurs {
 public:
  TQ_CLASSE(TAvecMetaInfoTypeValeurs, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IAvecMetaInfoTypeValeurs)
  TAvecMetaInfoTypeValeurs(Ref<IMetaInfo> type, IMetaInfoClasse* hote)
      : TObjetInterfacable(nullptr, true), type_(std::move(type)), hote_(hote) {}
  // Clears the value type's link back when it names the host.
  ~TAvecMetaInfoTypeValeurs() override;

  Ref<IMetaInfo> GetMetaInfoTypeValeurs() override { return type_; }
  void SetMetaInfoTypeValeurs(IMetaInfo* meta) override { type_ = Ref<IMetaInfo>(meta); }

 private:
  Ref<IMetaInfo> type_;
  IMetaInfoClasse* hote_;
};

// On a value type's meta-information: its column class, not counted, so
// that the two links never keep each other alive.
class TAvecClasseChamp : public TObjetInterfacable, public virtual IAvecClasseChamp {
 public:
  TQ_CLASSE(TAvecClasseChamp, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IAvecClasseChamp)
  explicit TAvecClasseChamp(IMetaInfoClasse* classe) : TObjetInterfacable(nullptr, true), classe_(classe) {}

  Ref<IMetaInfoClasse> GetMetaInfoClasseChamp() override { return classe_; }
  void SetMetaInfoClasseChamp(IMetaInfoClasse* meta) override { classe_ = meta; }
  bool Designe(const IMetaInfoClasse* meta) const { return classe_ == meta; }

 private:
  IMetaInfoClasse* classe_;
};

class TCustomChamp : public TObjetAbonnant, public virtual IXMLExportable, public virtual ITracable {
 public:
  using MetaClasse = TMetaClasseChamp;
  TQ_CLASSE_META(TCustomChamp, TObjetAbonnant, ::tq::TMetaClasseChampDe<TCustomChamp, TMetaClasseChamp>)
  TQ_INTERFACES(TObjetAbonnant, IXMLExportable, ITracable)

  // table: its current column count is this column's index, as the table
  // appends the column once the constructor returns.
  TCustomChamp(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire);
  ~TCustomChamp() override;

  const std::string& Nom() const { return nom_; }
  TTableDesChamps* Table() const { return table_; }
  int32_t IndiceChamp() const { return indiceChamp_; }
  TGestionnaireIndicesExternes* Gestionnaire() const { return gestionnaire_; }
  TypeEventId IdEvenement() const { return idEvenement_; }
  TCustomArray* Stockage() const { return stockage_; }
  // Numbers whose computed value the storage holds.
  TArrayOfInteger* NumerosEnCache() const { return numerosEnCache_; }
  TCalculChamp* InfosAcces() const { return infosAcces_.get(); }
  bool EstCalcule() const { return infosAcces_ != nullptr; }
  bool EstCacheInvalide() const { return infosAcces_ && infosAcces_->Invalide(); }
  bool EstHorsCache(int32_t n) const { return !numerosEnCache_->Contient(n); }
  // The row of n leaves the cache (the table deletes it).
  void OublierCache(int32_t n) { numerosEnCache_->SupprimerValeur(n); }

  virtual int32_t GetNombreValeurs() const = 0;
  virtual bool EstReference() const { return false; }
  // The other column's values (same class), as the array copy does.
  virtual void CopierValeurs(const TCustomChamp& autre);
  virtual bool EstValeurVide(int32_t n) const = 0;
  virtual void ReinitialiserValeur(int32_t position) = 0;
  virtual void InsererValeurDefaut(int32_t position) = 0;
  // -1, 0, 1: the other's value of nAutre against this one's of n.
  virtual int ComparerAvec(const TCustomChamp& autre, int32_t nAutre, int32_t n, TObject* parametre,
                           int32_t mode) const = 0;
  // Stores the other's value of nSource at nCible, then notifies IdEvenement.
  virtual void CopierValeurDe(const TCustomChamp& autre, int32_t nSource, int32_t nCible) = 0;
  virtual bool IndexerArticle(int32_t n) { return true; }
  virtual void DesindexerArticle(int32_t n, bool definitif) {}
  virtual void GetReferenceArticle(int32_t n, TypeReferenceArticle& reference) { reference = ReferenceArticleNulle; }
  // Empties the storage (values released as it owns them) and the cache.
  virtual void Vider();
  virtual void LireDansParametre(int32_t n, TCustomParametre* parametre) const = 0;
  virtual void EcrireDepuisParametre(int32_t n, const TCustomParametre* parametre) = 0;
  // A new array of the column's value type, step 100 (the caller owns it).
  virtual TCustomArray* CreerStockage(int32_t capacite) const = 0;
  virtual void CopierVersTableau(int32_t n, TCustomArray* tableau, int32_t indice) const = 0;
  // Capacity shrunk to the count; the cache emptied.
  virtual void Compacter();

  // Removes the value at the position and notifies IdEvenement.
  void SupprimerValeur(int32_t position);

  // A child "champ" with "nom"; the values are never written.
  void EcrireXML(TNoeudXml parent, int32_t mode, TNoeudXml& noeud) override;

  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  std::string TracerDonnees(TCustomTraceur*) override { return {}; }
  std::string TracerElements(uint8_t, TCustomTraceur*) override { return {}; }
  // The section "classe" with the class name, data and elements one level deeper.
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return tracable_ ? Tracer(0, nullptr) : std::string(); }

 protected:
  // The storage, created by the typed constructor; freed with the column.
  void SetStockage(TCustomArray* stockage) { stockage_ = stockage; }
  // The position of n; false when n is not allocated.
  bool Position(int32_t n, int32_t& position) const { return gestionnaire_->GetPosition(n, position); }
  [[noreturn]] static void ErreurTranstypage();

 private:
  std::string nom_;
  TTableDesChamps* table_;
  int32_t indiceChamp_;
  TCustomArray* stockage_ = nullptr;
  TGestionnaireIndicesExternes* gestionnaire_;
  std::unique_ptr<TCalculChamp> infosAcces_;
  TArrayOfInteger* numerosEnCache_;
  TypeEventId idEvenement_;
  bool tracable_ = true;
};

}  // namespace tq
