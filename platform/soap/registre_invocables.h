// TRegistreInvocables: the interfaces that SOAP calls reach (the invokable
// registry). An interface is described by its name, the namespace of its
// port, the encoding of its description, its invoke options and its
// operations in port-type order; a class deriving from TInvokableClass
// implements it and is created for each call.
//
//   TDescriptionInterface& i = registre.RegistrerInterface("IPort", "urn:Port", "iso-8859-1");
//   i.Options = ioHasNamespace;
//   TQ_OPERATION_SOAP(i, TPort, Renverser, "ATexte");
//   registre.RegistrerClasse<TPort>("IPort");
//
// An operation's parts and their types come from the method's signature: a
// parameter taken by value or const reference is an input part, one taken by
// non-const reference an output part (answered after "return", not read);
// a non-void result is the "return" part. Every type must be one of
// types_soap.h and be registered in the TRegistreTypes of the invoker.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/soap/remotable_exception.h"
#include "platform/soap/types_soap.h"

namespace tq {

// The interface invoke options, 16 bits: 32 is RPC with SOAP encoding, 34
// adds the document option, whose messages are literal.
using TOptionsInvocation = uint16_t;
inline constexpr TOptionsInvocation ioDocument = 1 << 1;
inline constexpr TOptionsInvocation ioLiteral = 1 << 2;
inline constexpr TOptionsInvocation ioHasNamespace = 1 << 5;

inline bool EstLitteral(TOptionsInvocation o) { return (o & (ioDocument | ioLiteral)) != 0; }

// The base of the classes that implement an interface; one is created per
// call and destroyed after it, so it holds no state between calls.
class TInvokableClass {
 public:
  virtual ~TInvokableClass() = default;
};

// What an operation asks of the invoker during a call.
class IAppelSoap {
 public:
  virtual ~IAppelSoap() = default;
  // Decodes input part i into valeur, an object of the part's C++ type.
  virtual void LireArgument(size_t partie, void* valeur) = 0;
  // The answer: the result (null without one) and every part's value by
  // index (only the output parts are read).
  virtual void Repondre(const void* retour, const void* const* valeurs) = 0;
};

struct TDescriptionPartie {
  std::string Nom;
  const TTypeCpp* Type;
  bool Sortie;
};

struct TDescriptionOperation {
  std::string Nom;
  std::vector<TDescriptionPartie> Parties;  // in the order of the arguments
  const TTypeCpp* Retour = nullptr;         // null: no "return" part
  std::function<void(TInvokableClass&, IAppelSoap&)> Executer;
};

namespace detail_soap {

template <class A>
constexpr bool EstSortie = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class A>
using Valeur = std::remove_cvref_t<A>;

template <class A>
constexpr void VerifierPartie() {
  static_assert(!std::is_rvalue_reference_v<A> && !std::is_pointer_v<Valeur<A>>);
  if constexpr (!EstSortie<A>)
    static_assert(!std::is_class_v<Valeur<A>> || EstSimple<Valeur<A>> || EstVecteur<Valeur<A>>::value,
                  "structures are answered only");
}

[[noreturn]] void ClasseIncompatible(const std::string& operation);

template <class C, class Objet, class M, class R, class... A>
std::function<void(TInvokableClass&, IAppelSoap&)> Executeur(M methode, std::string nom) {
  return [methode, nom = std::move(nom)](TInvokableClass& o, IAppelSoap& appel) {
    Objet* objet = dynamic_cast<Objet*>(&o);
    if (!objet) ClasseIncompatible(nom);
    std::tuple<Valeur<A>...> args{};
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((EstSortie<A> ? void() : appel.LireArgument(I, &std::get<I>(args))), ...);
      const std::array<const void*, sizeof...(A) + 1> adresses{&std::get<I>(args)..., nullptr};
      auto argument = [&]<size_t K>() -> decltype(auto) {
        using P = std::tuple_element_t<K, std::tuple<A...>>;
        if constexpr (std::is_reference_v<P>) return (std::get<K>(args));
        else return std::move(std::get<K>(args));
      };
      if constexpr (std::is_void_v<R>) {
        (objet->*methode)(argument.template operator()<I>()...);
        appel.Repondre(nullptr, adresses.data());
      } else {
        const R r = (objet->*methode)(argument.template operator()<I>()...);
        appel.Repondre(&r, adresses.data());
      }
    }(std::index_sequence_for<A...>{});
  };
}

}  // namespace detail_soap

class TDescriptionInterface {
 public:
  TDescriptionInterface(std::string nom, std::string espace, std::string encodage)
      : Nom(std::move(nom)), EspaceDeNoms(std::move(espace)), Encodage(std::move(encodage)) {}

  std::string Nom;
  std::string EspaceDeNoms;
  std::string Encodage;
  TOptionsInvocation Options = ioHasNamespace;

  // Adds an operation after the others; parties names its parameters in order.
  // A second operation of the same name, or a count of names that differs
  // from the parameters', is a programming error (Exception).
  template <class C, class R, class... A>
  TDescriptionOperation& AjouterOperation(std::string nom, R (C::*methode)(A...),
                                          std::initializer_list<const char*> parties) {
    return Ajouter<C, R, A...>(std::move(nom), methode, parties);
  }
  template <class C, class R, class... A>
  TDescriptionOperation& AjouterOperation(std::string nom, R (C::*methode)(A...) const,
                                          std::initializer_list<const char*> parties) {
    return Ajouter<C, R, A...>(std::move(nom), methode, parties);
  }

  size_t NombreOperations() const { return operations_.size(); }
  const TDescriptionOperation& Operation(size_t i) const { return *operations_[i]; }
  const TDescriptionOperation* ChercherOperation(std::string_view nom) const;

 private:
  template <class C, class R, class... A, class M>
  TDescriptionOperation& Ajouter(std::string nom, M methode, std::initializer_list<const char*> parties) {
    (detail_soap::VerifierPartie<A>(), ...);
    static_assert(!std::is_reference_v<R>);
    auto op = std::make_unique<TDescriptionOperation>();
    op->Nom = nom;
    if (parties.size() != sizeof...(A)) PartiesIncorrectes(nom);
    auto p = parties.begin();
    (op->Parties.push_back({*p++, &TypeCpp<detail_soap::Valeur<A>>(), detail_soap::EstSortie<A>}), ...);
    if constexpr (!std::is_void_v<R>) op->Retour = &TypeCpp<std::remove_cv_t<R>>();
    op->Executer = detail_soap::Executeur<C, C, M, R, A...>(methode, nom);
    return Inserer(std::move(op));
  }
  [[noreturn]] static void PartiesIncorrectes(const std::string& nom);
  TDescriptionOperation& Inserer(std::unique_ptr<TDescriptionOperation> op);

  std::vector<std::unique_ptr<TDescriptionOperation>> operations_;
  std::unordered_map<std::string, size_t> parNom_;
};

// Adds Classe::Methode as the operation Methode of the interface.
#define TQ_OPERATION_SOAP(interface, Classe, Methode, ...) \
  (interface).AjouterOperation(#Methode, &Classe::Methode, {__VA_ARGS__})

class TRegistreInvocables {
 public:
  using TFabrique = std::function<std::unique_ptr<TInvokableClass>()>;

  TRegistreInvocables() = default;
  TRegistreInvocables(const TRegistreInvocables&) = delete;
  TRegistreInvocables& operator=(const TRegistreInvocables&) = delete;

  // A new interface after the others; one of the same name is replaced
  // (with its class).
  TDescriptionInterface& RegistrerInterface(std::string nom, std::string espace, std::string encodage);
  // The class created for each call of the interface's operations.
  template <class C>
  void RegistrerClasse(std::string_view interface) {
    static_assert(std::is_base_of_v<TInvokableClass, C>);
    DefinirClasse(interface, [] { return std::unique_ptr<TInvokableClass>(new C()); });
  }
  // False when nothing of that name is registered.
  bool DesenregistrerClasse(std::string_view interface);
  bool DesenregistrerInterface(std::string_view interface);

  // The interfaces in the order of registration.
  size_t NombreInterfaces() const { return interfaces_.size(); }
  TDescriptionInterface& Interface(size_t i) { return interfaces_[i]->Description; }
  const TDescriptionInterface& Interface(size_t i) const { return interfaces_[i]->Description; }
  bool AClasse(std::string_view interface) const;

  TDescriptionInterface* Chercher(std::string_view interface);
  // The first interface whose port has that namespace.
  const TDescriptionInterface* ChercherParEspace(std::string_view espace) const;
  // A new object of the interface's class; null without a class.
  std::unique_ptr<TInvokableClass> Creer(const TDescriptionInterface& interface) const;

 private:
  struct TEntree {
    TDescriptionInterface Description;
    TFabrique Fabrique;
  };
  void DefinirClasse(std::string_view interface, TFabrique fabrique);
  TEntree* Entree(std::string_view interface);
  const TEntree* Entree(const TDescriptionInterface& interface) const;

  std::vector<std::unique_ptr<TEntree>> interfaces_;
};

}  // namespace tq
