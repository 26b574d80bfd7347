// The C++ side of the values that SOAP messages carry: each C++ type an
// operation takes or answers has one static descriptor, TypeCpp<T>(), which
// the reader and the writer use to reach the value without knowing its type.
//
// Supported C++ types:
//   std::string, bool, int32_t, uint32_t, uint16_t, double   XML Schema simple types
//   TDateXsd, TDateHeureXsd                                   xsd:date, xsd:dateTime
//   enumerations (enum or enum class)                         registered as a restriction
//                                                             of a base type or as an
//                                                             enumeration of names
//   std::vector<T> of a supported T                           arrays
//   any other class                                           structures (written only)
// The names under which they travel come from TRegistreTypes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "base/temps/date_heure.h"

namespace tq {

// xsd:date: the date part of a TDateTime, told apart from a double.
struct TDateXsd {
  TDateTime Valeur = 0;
  TDateXsd() = default;
  TDateXsd(TDateTime v) : Valeur(v) {}
  operator TDateTime() const { return Valeur; }
};

// xsd:dateTime: a local date and time.
struct TDateHeureXsd {
  TDateTime Valeur = 0;
  TDateHeureXsd() = default;
  TDateHeureXsd(TDateTime v) : Valeur(v) {}
  operator TDateTime() const { return Valeur; }
};

enum class TBaseXsd : uint8_t { String, Boolean, Int, UnsignedInt, UnsignedShort, Double, Date, DateTime };
enum class TGenreCpp : uint8_t { Simple, Enumere, Tableau, Structure };

struct TTypeCpp {
  std::type_index Id;
  TGenreCpp Genre;
  // Simple: the value's kind (the C++ type is the one listed above). Enumere:
  // the kind of its underlying integer (Int for one that is none of the three).
  TBaseXsd Base = TBaseXsd::Int;
  const TTypeCpp* TypeElement = nullptr;  // Tableau
  // Enumere: the value as an integer.
  int64_t (*LireEntier)(const void*) = nullptr;
  void (*EcrireEntier)(void*, int64_t) = nullptr;
  // Tableau. Element is null for std::vector<bool>, reached through the
  // two Booleen accessors instead.
  size_t (*Taille)(const void*) = nullptr;
  void (*Redimensionner)(void*, size_t) = nullptr;
  void* (*Element)(void*, size_t) = nullptr;
  const void* (*ElementConst)(const void*, size_t) = nullptr;
  bool (*LireBooleen)(const void*, size_t) = nullptr;
  void (*EcrireBooleen)(void*, size_t, bool) = nullptr;
};

namespace detail_soap {

template <class T>
struct EstVecteur : std::false_type {};
template <class T>
struct EstVecteur<std::vector<T>> : std::true_type {};

template <class T>
constexpr bool EstSimple = std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                           std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                           std::is_same_v<T, uint16_t> || std::is_same_v<T, double> ||
                           std::is_same_v<T, TDateXsd> || std::is_same_v<T, TDateHeureXsd>;

template <class T>
constexpr TBaseXsd BaseDe() {
  if constexpr (std::is_same_v<T, std::string>) return TBaseXsd::String;
  else if constexpr (std::is_same_v<T, bool>) return TBaseXsd::Boolean;
  else if constexpr (std::is_same_v<T, int32_t>) return TBaseXsd::Int;
  else if constexpr (std::is_same_v<T, uint32_t>) return TBaseXsd::UnsignedInt;
  else if constexpr (std::is_same_v<T, uint16_t>) return TBaseXsd::UnsignedShort;
  else if constexpr (std::is_same_v<T, double>) return TBaseXsd::Double;
  else if constexpr (std::is_same_v<T, TDateXsd>) return TBaseXsd::Date;
  else if constexpr (std::is_same_v<T, TDateHeureXsd>) return TBaseXsd::DateTime;
  else return TBaseXsd::Int;
}

template <class T>
TTypeCpp Construire();

}  // namespace detail_soap

// The descriptor of T (one per type, built at first use).
template <class T>
const TTypeCpp& TypeCpp() {
  static const TTypeCpp type = detail_soap::Construire<T>();
  return type;
}

namespace detail_soap {

template <class T>
TTypeCpp Construire() {
  static_assert(!std::is_reference_v<T> && !std::is_const_v<T>);
  TTypeCpp t{std::type_index(typeid(T)), TGenreCpp::Structure};
  if constexpr (EstSimple<T>) {
    t.Genre = TGenreCpp::Simple;
    t.Base = BaseDe<T>();
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    t.Genre = TGenreCpp::Enumere;
    t.Base = BaseDe<U>();
    t.LireEntier = [](const void* v) { return static_cast<int64_t>(static_cast<U>(*static_cast<const T*>(v))); };
    t.EcrireEntier = [](void* v, int64_t e) { *static_cast<T*>(v) = static_cast<T>(static_cast<U>(e)); };
  } else if constexpr (EstVecteur<T>::value) {
    using E = typename T::value_type;
    t.Genre = TGenreCpp::Tableau;
    t.TypeElement = &TypeCpp<E>();
    t.Taille = [](const void* v) { return static_cast<const T*>(v)->size(); };
    t.Redimensionner = [](void* v, size_t n) {
      static_cast<T*>(v)->clear();
      static_cast<T*>(v)->resize(n);
    };
    if constexpr (std::is_same_v<E, bool>) {
      t.LireBooleen = [](const void* v, size_t i) -> bool { return (*static_cast<const T*>(v))[i]; };
      t.EcrireBooleen = [](void* v, size_t i, bool b) { (*static_cast<T*>(v))[i] = b; };
    } else {
      t.Element = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
      t.ElementConst = [](const void* v, size_t i) -> const void* { return &(*static_cast<const T*>(v))[i]; };
    }
  } else {
    static_assert(std::is_class_v<T>, "type not carried by SOAP messages");
  }
  return t;
}

}  // namespace detail_soap

}  // namespace tq
