// What the remote service framework knows of a C++ value that a call
// carries: its kind, its size and what the kind needs (ordinal bounds, set
// bounds, an interface GUID, a class, an element type), with the operations
// that reach the value behind its address without knowing its C++ type. The
// service declarations generate one description per type of the type table
// (services/interfaces/types.idl).
//
// A call is a TTrameAppel: the address and the type of each of its values in
// marshalling order. The serialisers check that a value is of a kind they
// know before touching it, since their descriptions may come from the server.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/core/guid.h"
#include "base/core/interface.h"
#include "base/core/objet.h"

namespace tq {

enum class TypeGenreType : uint8_t {
  Entier,       // an ordinal of 1, 2 or 4 bytes
  Enumeration,  // one byte, ordinals Minimum..Maximum (bool: 0..1)
  Reel,         // double
  Ensemble,     // a set of Taille bytes, elements Minimum..Maximum
  Classe,       // a pointer to an object of Classe()
  Chaine,       // std::string (code page 1252)
  ChaineLarge,  // std::u16string
  Interface,    // Ref<I> of the GUID
  Int64,
  Tableau,      // std::vector of Element
  Brut,         // Taille bytes without type information (array elements)
};

// A std::vector seen through its address.
struct TOperationsTableau {
  void* (*Creer)();
  void (*Detruire)(void* tableau);
  int32_t (*Longueur)(const void* tableau);
  // Elements beyond n are destroyed, new ones value-initialised (zeroed).
  void (*Redimensionner)(void* tableau, int32_t n);
  void* (*Element)(void* tableau, int32_t i);
  // dest := source, both of this type.
  void (*Affecter)(void* dest, const void* source);
};

struct TInfoType {
  const char* Nom;
  TypeGenreType Genre;
  int32_t Taille = 4;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  TGUID Guid{};
  // None for a class that this program does not define yet.
  TClasse (*Classe)() = nullptr;
  const TInfoType* Element = nullptr;
  const TOperationsTableau* Tableau = nullptr;
  // Classes and interfaces: between the C++ variable and the base types. The
  // writers refuse (false) an object of another class or interface.
  TObject* (*LireObjet)(const void* adresse) = nullptr;
  bool (*EcrireObjet)(void* adresse, TObject* objet) = nullptr;
  Ref<IInterface> (*LireInterface)(const void* adresse) = nullptr;
  bool (*EcrireInterface)(void* adresse, IInterface* i) = nullptr;
  // A value-initialised C++ value of the type, and its destruction (the
  // executing side's arguments).
  void* (*CreerValeur)() = nullptr;
  void (*DetruireValeur)(void* valeur) = nullptr;
};

// One value of a call.
struct TValeurTrame {
  void* Adresse = nullptr;
  const TInfoType* Type = nullptr;
};

// The values of one call in marshalling order (Part of the method's
// parameters), the interface pointer apart.
struct TTrameAppel {
  std::vector<TValeurTrame> Valeurs;
  IInterface* Interface = nullptr;
};

// -------------------------------------------------- interface type information

// Parameter flags of the declarations.
inline constexpr uint8_t kParamVar = 1;
inline constexpr uint8_t kParamConst = 2;
// A class instance passed by value.
inline constexpr uint8_t kParamAdresse = 8;
inline constexpr uint8_t kParamOut = 32;

enum class TypeConventionAppel : uint8_t { Stdcall, Safecall, Autre };

// What a declaration says of a parameter for the services' proxies: it holds
// article numbers of a table (one, or an array), or a stream.
enum class TypeAnnotationParametre : uint8_t { Aucune, Numero, Tableau, Flux };

struct TInfoParametreInterface {
  const char* Nom;
  uint8_t Indicateurs;
  // None: a parameter without type information.
  const TInfoType* Type;
  TypeAnnotationParametre Annotation = TypeAnnotationParametre::Aucune;
  // The table of Numero and Tableau.
  const char* Table = nullptr;
};

struct TInfoMethodeInterface {
  const char* Nom;
  TypeConventionAppel Convention;
  // None for a procedure.
  const TInfoType* Resultat;
  std::span<const TInfoParametreInterface> Parametres;
  // The call flags a service declares for the method.
  uint32_t IndicateursAppel = 0;
};

class TConcentrateurServiceInvocable;
class TProxyAutoServiceInvocable;

struct TInfoInterfaceService {
  const char* Nom;
  const char* Unite;
  TGUID Guid;
  // None below IInterface.
  const TInfoInterfaceService* Parent;
  // False for an interface without method information.
  bool AvecMethodes;
  std::span<const TInfoMethodeInterface> Methodes;
  // The generated forwarder of a proxy, and the call of method index
  // (interface slot) of an implementation on the values of a call.
  TConcentrateurServiceInvocable* (*CreerConcentrateur)(TProxyAutoServiceInvocable* proxy) = nullptr;
  void (*Executer)(IInterface* implementation, int32_t index, TTrameAppel& trame) = nullptr;
};

// The type information of interface I (generated with its declaration).
template <class I>
const TInfoInterfaceService& InfoInterface();

// ------------------------------------------ operations of the generated types

// Constants, so that the generated descriptions need no initialisation at
// start-up (one per vector type in the program).
template <class V>
inline constexpr TOperationsTableau kOperationsTableau{
    [] { return static_cast<void*>(new V); },
    [](void* t) { delete static_cast<V*>(t); },
    [](const void* t) { return static_cast<int32_t>(static_cast<const V*>(t)->size()); },
    [](void* t, int32_t n) { static_cast<V*>(t)->resize(static_cast<size_t>(n)); },
    [](void* t, int32_t i) { return static_cast<void*>(&(*static_cast<V*>(t))[static_cast<size_t>(i)]); },
    [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); },
};

template <class T>
void* CreerValeurDe() {
  return new T{};
}
template <class T>
void DetruireValeurDe(void* v) {
  delete static_cast<T*>(v);
}

template <class T>
TClasse ClasseDe() {
  return T::ClasseStatique();
}

template <class T>
TObject* LireObjetDe(const void* adresse) {
  return *static_cast<T* const*>(adresse);
}
template <class T>
bool EcrireObjetDe(void* adresse, TObject* objet) {
  T* t = dynamic_cast<T*>(objet);
  if (objet && !t) return false;
  *static_cast<T**>(adresse) = t;
  return true;
}

template <class I>
Ref<IInterface> LireInterfaceDe(const void* adresse) {
  return Ref<IInterface>(static_cast<IInterface*>(static_cast<const Ref<I>*>(adresse)->get()));
}
template <class I>
bool EcrireInterfaceDe(void* adresse, IInterface* i) {
  Ref<I> r = i ? Interroger<I>(i) : Ref<I>();
  if (i && !r) return false;
  *static_cast<Ref<I>*>(adresse) = std::move(r);
  return true;
}

}  // namespace tq
