// TDictionnaireParametres: named typed parameters (case-sensitive names),
// read back by name and type. The strict readers raise for an absent name
// (EExceptionLectureFichier carrying "Nom de paramètres inconnu"); the lenient
// ones answer false and leave the value untouched. Both raise EInvalidCast
// for a parameter of another type.
//
// The dictionary owns its parameters: they are freed with it or when replaced.
#pragma once

#include <string>

#include "base/containers/associations.h"
#include "base/domaines/type_domaine.h"
#include "base/valeurs/parametres.h"
#include "base/core/ressources.h"

namespace tq {

class TDictionnaireParametres : public TAssociationStringObject {
 public:
  TQ_CLASSE(TDictionnaireParametres, TAssociationStringObject)

  TDictionnaireParametres() : TAssociationStringObject(true) {}

  // Stores p under its name, replacing (and freeing) what was there.
  void Ajouter(TCustomParametre* p);
  // None when the name is absent; EInvalidCast for an object that is not a parameter.
  TCustomParametre* Parametre(const std::string& nom) const;

  bool LireBooleen(const std::string& nom) const { return Lire<TParametreBooleen>(nom); }
  int32_t LireInteger(const std::string& nom) const { return Lire<TParametreInteger>(nom); }
  uint32_t LireCardinal(const std::string& nom) const { return Lire<TParametreCardinal>(nom); }
  std::string LireChaine(const std::string& nom) const { return Lire<TParametreString>(nom); }
  TDateTime LireDateTime(const std::string& nom) const { return Lire<TParametreDateTime>(nom); }
  TypeDomaine LireDomaine(const std::string& nom) const { return Lire<TParametreDomaine>(nom); }

  bool ChercherBooleen(const std::string& nom, bool& v) const { return Chercher<TParametreBooleen>(nom, v); }
  bool ChercherInteger(const std::string& nom, int32_t& v) const { return Chercher<TParametreInteger>(nom, v); }
  bool ChercherCardinal(const std::string& nom, uint32_t& v) const { return Chercher<TParametreCardinal>(nom, v); }
  bool ChercherChaine(const std::string& nom, std::string& v) const { return Chercher<TParametreString>(nom, v); }
  bool ChercherDateTime(const std::string& nom, TDateTime& v) const { return Chercher<TParametreDateTime>(nom, v); }
  bool ChercherDomaine(const std::string& nom, TypeDomaine& v) const { return Chercher<TParametreDomaine>(nom, v); }

  [[noreturn]] static void ErreurNomInconnu();

  // The stored form: the count, then per parameter in key order its name and
  // the parameter in the elements format.
  void Ecrire(IFormatter* formatter) const;
  // A new dictionary read from that form. A count beyond the stream, a
  // duplicate name or an object that is not a parameter raises EFluxEndommage.
  static TDictionnaireParametres* Lire(IFormatter* formatter);

 private:
  template <class P>
  static P* Typer(TCustomParametre* p);
  template <class P>
  typename P::TypeValeur Lire(const std::string& nom) const {
    TCustomParametre* p = Parametre(nom);
    if (!p) ErreurNomInconnu();
    return Typer<P>(p)->GetValeur();
  }
  template <class P, class V>
  bool Chercher(const std::string& nom, V& v) const {
    TCustomParametre* p = Parametre(nom);
    if (!p) return false;
    v = Typer<P>(p)->GetValeur();
    return true;
  }
};

[[noreturn]] void ErreurTranstypageParametre();

template <class P>
P* TDictionnaireParametres::Typer(TCustomParametre* p) {
  auto* t = dynamic_cast<P*>(p);
  if (!t) ErreurTranstypageParametre();
  return t;
}

}  // namespace tq
