// TObject: the root of the system's classes, with the class reference that
// stands for the platform's run-time class information (name, ancestor).
//
// Every class whose name is seen (streams, traces, registries) declares itself
// with TQ_CLASSE(Name, Parent) in its public section:
//
//   class TFoo : public TObjetInterfacable {
//    public:
//     TQ_CLASSE(TFoo, TObjetInterfacable)
//     ...
//   };
//
// A class whose instances are created from its class reference (readers of
// streams, factories) declares its class-level operations with
// TQ_CLASSE_META(Name, Parent, MetaClass) instead; its family gives a shorter
// macro (TQ_CLASSE_SERIALISABLE...).
#pragma once

#include <cstdint>
#include <string>

namespace tq {

// The class-level ("class of") virtual operations of a class: one constant
// object per class, of a type given by the class's family (base/meta/).
class TMetaClasse;

struct TClasseInfo {
  const char* Nom;
  const TClasseInfo* Parent;
  const TMetaClasse* Meta = nullptr;  // none: the class has no class-level operations
};
// A class reference ("class of"): identity by address, none = nullptr.
using TClasse = const TClasseInfo*;

// True when c is ancetre or derives from it.
bool ClasseHeriteDe(TClasse c, TClasse ancetre);

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClasse ClasseStatique() {
    static const TClasseInfo info{"TObject", nullptr, nullptr};
    return &info;
  }
  virtual TClasse ClassType() const { return ClasseStatique(); }
  std::string ClassName() const { return ClassType()->Nom; }
  bool InheritsFrom(TClasse c) const { return ClasseHeriteDe(ClassType(), c); }

  // Hooks of the collector of temporary objects, so that it needs no type
  // query per object. EntreeCollecteur(true) when the object joins a list of
  // temporaries, (false) when it leaves one without being freed; nothing here.
  virtual void EntreeCollecteur(bool entre) {}
  // At a collection (TObjetTemporaire::Collecter): deleted here; interfaced
  // objects free themselves when nothing references them.
  virtual void LibererParCollecteur() { delete this; }

 private:
  friend class TListeObjetsADetruire;
  // The object's slot in the list of temporaries that holds it, so that the
  // collector adds and takes out in constant time without a map.
  int64_t emplacementTemporaire_ = -1;
};

// Checked downcast of an object by its dynamic type; nullptr when it is not one.
template <class T>
T* Comme(TObject* o) {
  return dynamic_cast<T*>(o);
}

}  // namespace tq

#define TQ_CLASSE(Nom, ParentClasse)                                          \
  static ::tq::TClasse ClasseStatique() {                                     \
    static const ::tq::TClasseInfo info{#Nom, ParentClasse::ClasseStatique(), nullptr}; \
    return &info;                                                             \
  }                                                                           \
  ::tq::TClasse ClassType() const override { return ClasseStatique(); }

// MetaClasse: a type derived from TMetaClasse, default-constructible, whose
// Classe() answers Nom's class reference.
#define TQ_CLASSE_META(Nom, ParentClasse, ...)                                 \
  static ::tq::TClasse ClasseStatique() {                                     \
    static const __VA_ARGS__ meta;                                            \
    static const ::tq::TClasseInfo info{#Nom, ParentClasse::ClasseStatique(), &meta}; \
    return &info;                                                             \
  }                                                                           \
  ::tq::TClasse ClassType() const override { return ClasseStatique(); }
