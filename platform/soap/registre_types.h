// TRegistreTypes: the names and namespaces under which C++ types travel in
// SOAP messages (the remotable type registry). A C++ type has at most one
// entry; registering it again replaces the entry. The XML Schema simple types
// are registered at creation in the XML Schema namespace.
//
// The registry is an object: its owner fills it before the invoker uses it
// and changes it only while no call is running.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/soap/types_soap.h"

namespace tq {

inline constexpr std::string_view kEspaceXsd = "http://www.w3.org/2001/XMLSchema";

enum class TSorteType : uint8_t { Base, Restriction, Enumeration, Tableau, Structure };

struct TChampStructure {
  std::string Nom;
  const TTypeCpp* Type;
  std::function<const void*(const void*)> Acces;  // the field of a structure
};

struct TTypeEnregistre {
  std::string Nom;
  std::string EspaceDeNoms;
  const TTypeCpp* Type;
  TSorteType Sorte;
  std::vector<std::string> Valeurs;     // Enumeration: the names, by ordinal
  std::vector<TChampStructure> Champs;  // Structure: in the order written
};

class TRegistreTypes {
 public:
  TRegistreTypes();
  TRegistreTypes(const TRegistreTypes&) = delete;
  TRegistreTypes& operator=(const TRegistreTypes&) = delete;

  // A simple C++ type of types_soap.h under another name (the double of the
  // service under its own name once the XML Schema one is unregistered).
  template <class T>
  void RegistrerBase(std::string nom, std::string espace) {
    static_assert(TGenreOf<T>() == TGenreCpp::Simple);
    Ajouter({std::move(nom), std::move(espace), &TypeCpp<T>(), TSorteType::Base, {}, {}});
  }
  // An enumeration type standing for a restriction of the XML Schema type of
  // its underlying integer (int32_t int, uint32_t unsignedInt, uint16_t
  // unsignedShort). Facets are the ports' to check.
  template <class E>
  void RegistrerRestriction(std::string nom, std::string espace) {
    static_assert(std::is_enum_v<E>);
    using U = std::underlying_type_t<E>;
    static_assert(std::is_same_v<U, int32_t> || std::is_same_v<U, uint32_t> || std::is_same_v<U, uint16_t>);
    Ajouter({std::move(nom), std::move(espace), &TypeCpp<E>(), TSorteType::Restriction, {}, {}});
  }
  // An enumeration whose values 0, 1, ... travel as the given names.
  template <class E>
  void RegistrerEnumeration(std::string nom, std::string espace, std::vector<std::string> valeurs) {
    static_assert(std::is_enum_v<E>);
    Ajouter({std::move(nom), std::move(espace), &TypeCpp<E>(), TSorteType::Enumeration, std::move(valeurs), {}});
  }
  // An array, std::vector<T>.
  template <class V>
  void RegistrerTableau(std::string nom, std::string espace) {
    static_assert(TGenreOf<V>() == TGenreCpp::Tableau);
    Ajouter({std::move(nom), std::move(espace), &TypeCpp<V>(), TSorteType::Tableau, {}, {}});
  }

  template <class S>
  class TConstructeurStructure {
   public:
    // Adds a field, written in the order added.
    template <class C>
    TConstructeurStructure& Champ(std::string nom, C S::*membre) {
      entree_->Champs.push_back({std::move(nom), &TypeCpp<C>(), [membre](const void* s) -> const void* {
                                   return &(static_cast<const S*>(s)->*membre);
                                 }});
      return *this;
    }

   private:
    friend class TRegistreTypes;
    explicit TConstructeurStructure(TTypeEnregistre* e) : entree_(e) {}
    TTypeEnregistre* entree_;
  };
  // A structure (written only: no operation takes one).
  template <class S>
  TConstructeurStructure<S> RegistrerStructure(std::string nom, std::string espace) {
    static_assert(TGenreOf<S>() == TGenreCpp::Structure);
    return TConstructeurStructure<S>(
        &Ajouter({std::move(nom), std::move(espace), &TypeCpp<S>(), TSorteType::Structure, {}, {}}));
  }

  // False when the type has no entry.
  bool Desenregistrer(std::type_index type);
  template <class T>
  bool Desenregistrer() {
    return Desenregistrer(std::type_index(typeid(T)));
  }

  // The entries in the order of registration.
  size_t Nombre() const { return entrees_.size(); }
  const TTypeEnregistre& Entree(size_t i) const { return *entrees_[i]; }

  const TTypeEnregistre* Chercher(std::type_index type) const;
  const TTypeEnregistre* Chercher(std::string_view nom, std::string_view espace) const;

 private:
  template <class T>
  static constexpr TGenreCpp TGenreOf() {
    if constexpr (detail_soap::EstSimple<T>) return TGenreCpp::Simple;
    else if constexpr (std::is_enum_v<T>) return TGenreCpp::Enumere;
    else if constexpr (detail_soap::EstVecteur<T>::value) return TGenreCpp::Tableau;
    else return TGenreCpp::Structure;
  }
  TTypeEnregistre& Ajouter(TTypeEnregistre entree);

  std::vector<std::unique_ptr<TTypeEnregistre>> entrees_;
  std::unordered_map<std::type_index, TTypeEnregistre*> parType_;
};

}  // namespace tq
