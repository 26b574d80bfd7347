// Published properties: what a class declares of its state so that generic
// code (the parameter lists of TSerializable, the object table engine) can
// list it: per property its name, its type's name and kind, its class for an
// object-valued one, whether it is stored, and an optional index.
//
// A class publishes its own properties in its public section; those of its
// ancestors come first:
//
//   class TResultatParCode : public TResultat {
//    public:
//     TQ_CLASSE_SERIALISABLE(TResultatParCode, TResultat)
//     TQ_PROPRIETES_PUBLIEES(TResultat,
//                            Publier<uint32_t>("Code", 0),
//                            Publier<uint32_t>("CodeSecondaire", 1))
//   };
//
// An index n places the property at position n of the list, after empty
// descriptors when fewer than n precede it; an index below the property's
// position is an error (EProprietesPubliees) raised when the class registers
// (at start-up), so an order mistake stops the program at once.
//
// TListeProprietesPubliees is the list of descriptors (TProprietePubliee) of
// an object's or a class's published properties, in that order.
#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "base/containers/arrays.h"
#include "base/temps/duree.h"

namespace tq {

// Kinds of property types (the platform's codes; 7 is the class kind).
enum : uint8_t {
  tkUnknown = 0, tkInteger = 1, tkChar = 2, tkEnumeration = 3, tkFloat = 4, tkString = 5, tkSet = 6,
  tkClass = 7, tkMethod = 8, tkWChar = 9, tkLString = 10, tkWString = 11, tkVariant = 12, tkArray = 13,
  tkRecord = 14, tkInterface = 15, tkInt64 = 16, tkDynArray = 17
};
// "tkInteger"...; "tkUnknown" for a code outside the list.
const char* NomGenre(uint8_t genre);

inline constexpr int32_t kSansIndex = INT32_MIN;

// The published information of one property.
struct TInfoPropriete {
  const char* Nom = "";
  const char* NomDuType = "";
  uint8_t Type = tkUnknown;
  TClasse Classe = nullptr;  // the class of a class-kind property
  bool Stocke = true;
  int32_t Index = kSansIndex;
};

class EProprietesPubliees : public Exception {
 public:
  using Exception::Exception;
};

template <class T>
struct TTypePublie;
template <> struct TTypePublie<uint32_t> { static constexpr const char* Nom = "Cardinal"; static constexpr uint8_t Genre = tkInteger; };
template <> struct TTypePublie<int32_t> { static constexpr const char* Nom = "Integer"; static constexpr uint8_t Genre = tkInteger; };
template <> struct TTypePublie<int64_t> { static constexpr const char* Nom = "Int64"; static constexpr uint8_t Genre = tkInt64; };
template <> struct TTypePublie<bool> { static constexpr const char* Nom = "Boolean"; static constexpr uint8_t Genre = tkEnumeration; };
template <> struct TTypePublie<double> { static constexpr const char* Nom = "Double"; static constexpr uint8_t Genre = tkFloat; };
template <> struct TTypePublie<float> { static constexpr const char* Nom = "Single"; static constexpr uint8_t Genre = tkFloat; };
template <> struct TTypePublie<std::string> { static constexpr const char* Nom = "string"; static constexpr uint8_t Genre = tkLString; };
template <> struct TTypePublie<std::u16string> { static constexpr const char* Nom = "WideString"; static constexpr uint8_t Genre = tkWString; };
template <> struct TTypePublie<TypeDureeStockee> { static constexpr const char* Nom = "TypeDureeStockee"; static constexpr uint8_t Genre = tkFloat; };

// A property of C++ type T: a value type above, or C* for an object of class C.
template <class T>
TInfoPropriete Publier(const char* nom, int32_t index = kSansIndex, bool stocke = true) {
  if constexpr (std::is_pointer_v<T>) {
    TClasse c = std::remove_pointer_t<T>::ClasseStatique();
    return {nom, c->Nom, tkClass, c, stocke, index};
  } else {
    return {nom, TTypePublie<T>::Nom, TTypePublie<T>::Genre, nullptr, stocke, index};
  }
}
// A date and time (a double named TDateTime).
inline TInfoPropriete PublierDateTime(const char* nom, int32_t index = kSansIndex, bool stocke = true) {
  return {nom, "TDateTime", tkFloat, nullptr, stocke, index};
}

// The published properties of one class, its ancestors' first.
class TProprietesClasse {
 public:
  // EProprietesPubliees when an index is below the property's position.
  TProprietesClasse(TClasse classe, const TProprietesClasse* parent, std::initializer_list<TInfoPropriete> propres);
  TProprietesClasse(const TProprietesClasse&) = delete;
  TProprietesClasse& operator=(const TProprietesClasse&) = delete;

  TClasse Classe() const { return classe_; }
  const std::vector<TInfoPropriete>& Infos() const { return infos_; }

 private:
  TClasse classe_;
  std::vector<TInfoPropriete> infos_;
};

// Records p as its class's list (the first record of a class stays); p
// lives to the end of the program.
void InscrireProprietes(const TProprietesClasse& p);
// The list of classe's nearest publishing class (itself or an ancestor); none when none publishes.
const TProprietesClasse* ProprietesPublieesDe(TClasse classe);

template <class T>
const TProprietesClasse* ProprietesDe() {
  if constexpr (requires { T::ProprietesPubliees(); }) return &T::ProprietesPubliees();
  else return nullptr;
}

class TProprietePubliee;

// Class-level operations of descriptor classes.
class TMetaClasseProprietePubliee : public TMetaClasse {
 public:
  virtual TProprietePubliee* Create(TObject* objet, const std::string& libelle, const std::string& nomDuType,
                                    uint8_t type, TClasse classe, bool stocke) const = 0;
  // Create with the property's information (the root class when it has none).
  virtual TProprietePubliee* CreateDepuisInfo(TObject* objet, const TInfoPropriete& info) const;

 protected:
  ~TMetaClasseProprietePubliee() = default;
};

template <class T, class Base>
class TMetaClasseProprietePublieeDe : public TMetaClasseDe<T, Base> {
 public:
  TProprietePubliee* Create(TObject* objet, const std::string& libelle, const std::string& nomDuType, uint8_t type,
                            TClasse classe, bool stocke) const override {
    return Nouveau<T>(objet, libelle, nomDuType, type, classe, stocke);
  }
};

// One descriptor, owned by its list (free-at-zero clear).
class TProprietePubliee : public TObjetInterfacable, public virtual ITracable {
 public:
  using MetaClasse = TMetaClasseProprietePubliee;
  TQ_CLASSE_META(TProprietePubliee, TObjetInterfacable,
                 ::tq::TMetaClasseProprietePublieeDe<TProprietePubliee, TMetaClasseProprietePubliee>)
  TQ_INTERFACES(TObjetInterfacable, ITracable)

  // The type name is kept in upper case; no class means the root class.
  TProprietePubliee(TObject* objet, const std::string& libelle, const std::string& nomDuType, uint8_t type,
                    TClasse classe, bool stocke);

  TObject* Objet() const { return objet_; }
  const std::string& Libelle() const { return libelle_; }
  const std::string& NomDuType() const { return nomDuType_; }
  uint8_t Type() const { return type_; }
  TClasse Classe() const { return classe_; }
  bool Stocke() const { return stocke_; }

  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  // "Libelle", "NomDuType", "Type" (the kind's name), and "Classe" for the class kind.
  std::string TracerDonnees(TCustomTraceur* traceur) override;
  std::string TracerElements(uint8_t, TCustomTraceur*) override { return {}; }
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return Tracer(0, nullptr); }
  // "NULL" for no descriptor.
  static std::string GetTraceDe(TProprietePubliee* p) { return p ? p->GetTrace() : "NULL"; }

 private:
  TObject* objet_;
  std::string libelle_;
  std::string nomDuType_;
  uint8_t type_;
  TClasse classe_;
  bool stocke_;
  bool tracable_ = true;
};

// The descriptors of the published properties of an object or a class, in
// order: a property with index n is at position n. Owns its descriptors.
class TListeProprietesPubliees : public TArrayOfObject {
 public:
  TQ_CLASSE_ARRAY(TListeProprietesPubliees, TArrayOfObject)
  using TArrayOfObject::TArrayOfObject;

  // Capacity 0, step 100; the descriptors are of classeDescripteur (a
  // descriptor class, TProprietePubliee when none; another class raises
  // EInvalidCast). Empty for no object.
  static TListeProprietesPubliees* Create(TObject* objet, TClasse classeDescripteur = nullptr);
  // The same for a class, without an object.
  static TListeProprietesPubliees* CreatePourClasse(TClasse classe, TClasse classeDescripteur = nullptr);

  TObject* Objet() const { return objet_; }
  TClasse ClasseDecrite() const { return classe_; }
  TClasse ClasseDescripteur() const { return classeDescripteur_; }
  TProprietePubliee* Propriete(int32_t i) const { return static_cast<TProprietePubliee*>(GetElements(i)); }

 private:
  static TListeProprietesPubliees* Creer(TClasse classe, TObject* objet, TClasse classeDescripteur);

  TObject* objet_ = nullptr;
  TClasse classe_ = nullptr;
  TClasse classeDescripteur_ = nullptr;
};

}  // namespace tq

// In the public section of a class that publishes properties: Parent is its
// direct parent class, the arguments its own properties (Publier...).
#define TQ_PROPRIETES_PUBLIEES(Parent, ...)                                                      \
  static const ::tq::TProprietesClasse& ProprietesPubliees() {                                  \
    static const ::tq::TProprietesClasse p(ClasseStatique(), ::tq::ProprietesDe<Parent>(), {__VA_ARGS__}); \
    static const bool inscrit = (::tq::InscrireProprietes(p), true);                            \
    (void)inscrit;                                                                               \
    return p;                                                                                    \
  }                                                                                              \
  static inline const bool tqProprietesInscrites_ = (ProprietesPubliees(), true);

// In the public section of a descriptor class derived from TProprietePubliee.
#define TQ_CLASSE_PROPRIETE_PUBLIEE(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseProprietePublieeDe<Nom, Nom::MetaClasse>)
