// The meta-information registry: one process-wide registry of meta-information
// objects, one per class or declared value type, found by upper-case name
// (with aliases) or by GUID. Factories and type links are attached to a
// meta-information object as extensions, so creating an object of a named kind
// is a name lookup followed by a query for IInstanciateur.
//
// The registry operations do not lock: a caller that may run beside another
// thread, or needs several steps to be atomic, holds TVerrouMetaInfo (or
// brackets with TSingletonMetaInfo::Verrouiller / Deverrouiller). Lookups
// never raise; they answer none.
//
// Classes are registered lazily from their class reference; a class that must
// be readable from streams before anything asks for it is declared at start-up
// in its .cpp with TQ_DECLARER_CLASSE(TFoo). The build gathers a library's
// declarations into its registration function, tq_declarer_classes_<library>,
// which every program linking the library references and calls at start-up:
// a static library would otherwise drop the object files nothing else uses,
// and their classes with them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/objet_extensible.h"
#include "base/meta/classes_finalisables.h"
#include "base/meta/section_critique.h"

namespace tq {

inline constexpr uint8_t GenreMetaInfoClasse = 0;
inline constexpr uint8_t GenreMetaInfoType = 1;

struct IMetaInfoClasse;

struct IMetaInfo : virtual IInterfaceExtensible {
  static constexpr TGUID IID = TGUID::Lire("{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}");
  virtual std::string GetNom() = 0;
};

struct IMetaInfoGuid : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}");
  virtual TGUID GetGuid() = 0;
  virtual void SetGuid(const TGUID& g) = 0;
  virtual uint8_t GetGenre() = 0;
  virtual void SetGenre(uint8_t g) = 0;
};

struct IMetaInfoClasse : virtual IMetaInfo {
  static constexpr TGUID IID = TGUID::Lire("{1032C9E9-1AF3-4EB9-BB34-476839E930CA}");
  virtual TClasse GetClasse() = 0;
  // None for the root class.
  virtual Ref<IMetaInfoClasse> GetParent() = 0;
};

// An object that names its kind by a meta-information object.
struct IAvecMetaInfo : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{754F21B9-99BF-4CA4-99E3-26A933E11CAA}");
  virtual Ref<IMetaInfoClasse> GetMetaInfo() = 0;
};

struct IInstanciateur : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}");
  // A new object of the factory's class, or none. The caller owns it.
  virtual TObject* Instancier() = 0;
  // The new object's basic interface, or none when nothing was created.
  virtual Ref<IInterface> InstancierInterface() = 0;
  // The class whose instances this factory creates.
  virtual TClasse GetClasse() = 0;
};

// Class-level virtual operations of a class, shared by every registrable
// family. A family derives its own (with its virtual constructor) and gives a
// template deriving from TMetaClasseDe that the class's macro instantiates.
class TMetaClasse {
 public:
  virtual TClasse Classe() const = 0;
  // The class's meta-information; its factories are declared the first time
  // (when it does not yet answer IInstanciateur). Under the registry lock.
  virtual Ref<IMetaInfoClasse> GetMetaInfo() const;
  // Attaches the class's factories to meta; none here.
  virtual void DeclarerInstanciateurs(IMetaInfo* meta) const {}

 protected:
  ~TMetaClasse() = default;
};

template <class T, class Base>
class TMetaClasseDe : public Base {
 public:
  TClasse Classe() const override { return T::ClasseStatique(); }
};

class TMetaInfo : public TObjetInterfacableExtensible,
                  public virtual IMetaInfo,
                  public virtual IMetaInfoGuid,
                  public virtual IAvecMetaInfo {
 public:
  TQ_CLASSE(TMetaInfo, TObjetInterfacableExtensible)
  TQ_INTERFACES(TObjetInterfacableExtensible, IMetaInfo, IMetaInfoGuid, IAvecMetaInfo)

  // Without container, free-at-zero: lives while the registry or a user holds it.
  TMetaInfo(const TGUID& guid, std::string nom, uint8_t genre);

  std::string GetNom() override { return nom_; }
  TGUID GetGuid() override { return guid_; }
  void SetGuid(const TGUID& g) override { guid_ = g; }
  uint8_t GetGenre() override { return genre_; }
  void SetGenre(uint8_t g) override { genre_ = g; }
  // The meta-information of this object's own class.
  Ref<IMetaInfoClasse> GetMetaInfo() override;

 private:
  TGUID guid_;
  uint8_t genre_;
  std::string nom_;
};

class TMetaInfoClasse : public TMetaInfo, public virtual IMetaInfoClasse {
 public:
  TQ_CLASSE(TMetaInfoClasse, TMetaInfo)
  TQ_INTERFACES(TMetaInfo, IMetaInfoClasse)

  TMetaInfoClasse(std::string nom, Ref<IMetaInfoClasse> parent, TClasse classe);

  TClasse GetClasse() override { return classe_; }
  Ref<IMetaInfoClasse> GetParent() override { return parent_; }

 private:
  TClasse classe_;
  Ref<IMetaInfoClasse> parent_;
};

class TListeMetaInfo : public TObject {
 public:
  TQ_CLASSE(TListeMetaInfo, TObject)

  // The meta-information of guid when it is declared (nom and alias are then
  // ignored); otherwise a new value type registered under guid, under nom and
  // under each alias, in upper case.
  Ref<IMetaInfo> Declarer(const TGUID& guid, std::string_view nom,
                          const std::vector<std::string>& alias = {});
  // The meta-information of exactly this class, registering it and its
  // ancestors (under their upper-case names) on first use; none for none.
  Ref<IMetaInfoClasse> MetaInfoDeClasse(TClasse classe);
  // The one meta-information registered under nom (any case); none when there
  // is none or several.
  Ref<IMetaInfo> MetaInfoDeNom(std::string_view nom);
  Ref<IMetaInfo> MetaInfoDeGuid(const TGUID& guid);
  // Every registered meta-information once, in name order.
  std::vector<Ref<IMetaInfo>> MetaInfos() const;

 private:
  struct TOrdreGuid {
    bool operator()(const TGUID& a, const TGUID& b) const { return GuidInferieur(a, b); }
  };
  std::multimap<std::string, Ref<IMetaInfo>, std::less<>> noms_;
  std::map<TGUID, Ref<IMetaInfo>, TOrdreGuid> guids_;
};

class TSingletonMetaInfo : public TClasseFinalisable<TSingletonMetaInfo> {
 public:
  // The registry, created on first use (which registers the class for finalisation).
  static TListeMetaInfo& GetListe();
  static void Verrouiller();
  static void Deverrouiller();
  static Ref<IMetaInfo> Declarer(const TGUID& guid, std::string_view nom,
                                 const std::vector<std::string>& alias = {}) {
    return GetListe().Declarer(guid, nom, alias);
  }
  static Ref<IMetaInfoClasse> MetaInfoDeClasse(TClasse classe) {
    return GetListe().MetaInfoDeClasse(classe);
  }
  static Ref<IMetaInfo> MetaInfoDeNom(std::string_view nom) { return GetListe().MetaInfoDeNom(nom); }
  static Ref<IMetaInfo> MetaInfoDeGuid(const TGUID& guid) { return GetListe().MetaInfoDeGuid(guid); }
  static std::vector<Ref<IMetaInfo>> MetaInfos() { return GetListe().MetaInfos(); }
  static void MarquerFin();
  // Frees the registry (and with it every meta-information no one else
  // holds) and flags the lock; a later use builds a new registry.
  static void Finaliser();
  static const TypeSectionCritiqueGlobale& Verrou();
};

// Holds the registry lock for its lifetime.
class TVerrouMetaInfo {
 public:
  TVerrouMetaInfo() { TSingletonMetaInfo::Verrouiller(); }
  ~TVerrouMetaInfo() { TSingletonMetaInfo::Deverrouiller(); }
  TVerrouMetaInfo(const TVerrouMetaInfo&) = delete;
  TVerrouMetaInfo& operator=(const TVerrouMetaInfo&) = delete;
};

class TCustomInstanciateur : public TObjetInterfacable, public virtual IInstanciateur {
 public:
  TQ_CLASSE(TCustomInstanciateur, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IInstanciateur)

  // Without container, free-at-zero.
  explicit TCustomInstanciateur(TClasse classe) : TObjetInterfacable(nullptr, true), classe_(classe) {}

  Ref<IInterface> InstancierInterface() override;
  TClasse GetClasse() override { return classe_; }

 private:
  TClasse classe_;
};

// The meta-information of a class through its class-level operations (so
// with its factories), or from the registry when it has none. Takes the lock.
Ref<IMetaInfoClasse> ObtenirMetaInfo(TClasse classe);

// A new object of the kind registered under nom, or none when the name is
// unknown, ambiguous or has no factory. Takes the lock. The caller owns it.
TObject* CreerObjetDeNom(std::string_view nom);

}  // namespace tq

#define TQ_CONCAT_(a, b) a##b
#define TQ_CONCAT(a, b) TQ_CONCAT_(a, b)
// In a .cpp, one per line: registers the class (and its factories) when the
// program starts, so that it can be read from streams from the first read.
// In a library it stands at the scope of namespace tq, where the library's
// registration function finds it; a test program may use it in any namespace.
#define TQ_DECLARER_CLASSE(Nom)                                                  \
  void tqDeclarerClasse_##Nom() { ::tq::ObtenirMetaInfo(Nom::ClasseStatique()); } \
  [[maybe_unused]] static const bool tqClasseDeclaree_##Nom = (tqDeclarerClasse_##Nom(), true)
