// Serialisable objects and exceptions: written through a formatter with their
// meta-information name, and recreated from that name by the factory attached
// to the meta-information.
//
//   class TPoint : public TObjetSerialisable {
//    public:
//     TQ_CLASSE_SERIALISABLE(TPoint, TObjetSerialisable)
//     using TObjetSerialisable::TObjetSerialisable;   // the virtual constructor
//     void Serialiser(IFormatter* f, TClasseFormat format) override {
//       TObjetSerialisable::Serialiser(f, format);     // parent's state first
//       f->EcrireInteger(x);
//     }
//     void Deserialiser(IFormatter* f, TClasseFormat format) override { ... same order ... }
//     int32_t x = 0;
//   };
//   TQ_DECLARER_CLASSE(TPoint);   // in the .cpp, when readable before first written
//
// Every class of the family keeps the constructor (temporaire, conteneur,
// libererAZero). A family that changes the class-level operations (factories,
// type links) derives its meta-class from TMetaClasseSerialisable and names it
// in its root class: `using MetaClasse = TMaMetaClasse;`.
#pragma once

#include <string>
#include <type_traits>

#include "base/core/exception.h"
#include "base/core/objet_temporaire.h"
#include "base/meta/meta_info.h"
#include "base/serialisation/formatter.h"

namespace tq {

struct IObjetSerialisable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{F6766612-2D48-4121-A057-46E58AF0585A}");
  virtual void Serialiser(IFormatter* formatter, TClasseFormat format) = 0;
  virtual void Deserialiser(IFormatter* formatter, TClasseFormat format) = 0;
};

class TObjetSerialisable;

// Class-level operations of serialisable objects.
class TMetaClasseSerialisable : public TMetaClasse {
 public:
  // The virtual constructor; none for an abstract class.
  virtual TObjetSerialisable* Create(bool temporaire, IInterface* conteneur, bool libererAZero) const = 0;
  // Two TInstanciateurObjetSerialisable: as IInstanciateur and as IInstanciateurObjetSerialisable.
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;

 protected:
  ~TMetaClasseSerialisable() = default;
};

template <class T, class Base>
class TMetaClasseSerialisableDe : public TMetaClasseDe<T, Base> {
 public:
  TObjetSerialisable* Create(bool temporaire, IInterface* conteneur, bool libererAZero) const override {
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return Nouveau<T>(temporaire, conteneur, libererAZero);
  }
};

class TObjetSerialisable : public TObjetTemporaire,
                           public virtual IObjetSerialisable,
                           public virtual IAvecMetaInfo {
 public:
  using MetaClasse = TMetaClasseSerialisable;
  TQ_CLASSE_META(TObjetSerialisable, TObjetTemporaire,
                 ::tq::TMetaClasseSerialisableDe<TObjetSerialisable, TMetaClasseSerialisable>)
  TQ_INTERFACES(TObjetTemporaire, IObjetSerialisable, IAvecMetaInfo)

  explicit TObjetSerialisable(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TObjetTemporaire(temporaire, conteneur, libererAZero) {}

  // Writes the Temporaire flag; descendants write their state after it.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // Reads the flag back (a temporary object goes to the reading thread's collector).
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  // The meta-information of the object's class, its factories declared on first use.
  Ref<IMetaInfoClasse> GetMetaInfo() override { return ObtenirMetaInfo(ClassType()); }
};

struct IInstanciateurObjetSerialisable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{A664AAF8-770B-407F-A93F-BDA33DEF5137}");
  virtual TObjetSerialisable* InstancierSerialisable(bool temporaire, IInterface* conteneur, bool libererAZero) = 0;
};

class TInstanciateurObjetSerialisable : public TCustomInstanciateur, public virtual IInstanciateurObjetSerialisable {
 public:
  TQ_CLASSE(TInstanciateurObjetSerialisable, TCustomInstanciateur)
  TQ_INTERFACES(TCustomInstanciateur, IInstanciateurObjetSerialisable)
  using TCustomInstanciateur::TCustomInstanciateur;

  // Not temporary, no container, free-at-zero clear.
  TObject* Instancier() override { return InstancierSerialisable(false, nullptr, false); }
  TObjetSerialisable* InstancierSerialisable(bool temporaire, IInterface* conteneur, bool libererAZero) override;
};

// ---------------------------------------------------------------- exceptions

class EExceptionSerialisable;

class TMetaClasseExceptionSerialisable : public TMetaClasse {
 public:
  virtual EExceptionSerialisable* Create(const std::string& message) const = 0;
  // One TInstanciateurExceptionSerialisable as IInstanciateur.
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;

 protected:
  ~TMetaClasseExceptionSerialisable() = default;
};

template <class T, class Base>
class TMetaClasseExceptionSerialisableDe : public TMetaClasseDe<T, Base> {
 public:
  EExceptionSerialisable* Create(const std::string& message) const override {
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return new T(message);
  }
};

// An exception whose state is its message. Queries never change its lifetime:
// it counts no reference and is freed by the exception handling (or by whoever
// created it from a stream). Every class of the family keeps the constructor
// (message).
class EExceptionSerialisable : public Exception,
                               public TObject,
                               public virtual IObjetSerialisable,
                               public virtual IAvecMetaInfo {
 public:
  using MetaClasse = TMetaClasseExceptionSerialisable;
  TQ_CLASSE_META(EExceptionSerialisable, TObject,
                 ::tq::TMetaClasseExceptionSerialisableDe<EExceptionSerialisable, TMetaClasseExceptionSerialisable>)

  explicit EExceptionSerialisable(const std::string& message = {}) : Exception(message) {}
  EExceptionSerialisable(const EExceptionSerialisable& autre) : Exception(autre), TObject() {}

  int32_t QueryInterface(const TGUID& iid, void** out) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;
  Ref<IMetaInfoClasse> GetMetaInfo() override { return ObtenirMetaInfo(ClassType()); }
};

class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
 public:
  TQ_CLASSE(TInstanciateurExceptionSerialisable, TCustomInstanciateur)
  using TCustomInstanciateur::TCustomInstanciateur;
  // With an empty message.
  TObject* Instancier() override;
};

}  // namespace tq

// In the public section of each class of the serialisable families.
#define TQ_CLASSE_SERIALISABLE(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseSerialisableDe<Nom, Nom::MetaClasse>)
#define TQ_EXCEPTION_SERIALISABLE(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseExceptionSerialisableDe<Nom, Nom::MetaClasse>)
