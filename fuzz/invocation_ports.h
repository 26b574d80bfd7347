// What the SOAP fuzz targets share: the ports registered once in each form,
// kept from input to input as a server keeps its invoker and its reader, and
// one request an input, the encoded form for an even first byte, the literal
// one for an odd one. Every input ends in an answer or an
// ERemotableException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/soap/invocateur_soap.h"

namespace tq {

struct TPortsFuzz {
  // enregistrer(invocables, types, options) registers the ports of one form.
  template <class Enregistrer>
  TPortsFuzz(TOptionsInvocation options, TOptionsInvocateur reglages, Enregistrer enregistrer)
      : invocateur(invocables, types, reglages) {
    enregistrer(invocables, types, options);
  }
  TRegistreInvocables invocables;
  TRegistreTypes types;
  TInvocateurSoap invocateur;
};

inline void InvoquerPortsFuzz(TPortsFuzz& encode, TPortsFuzz& litteral, const uint8_t* donnees, size_t taille) {
  if (taille == 0) return;
  TPortsFuzz& ports = donnees[0] % 2 ? litteral : encode;
  const std::string_view requete(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  std::string reponse;
  try {
    ports.invocateur.Invoquer("", requete, reponse);
  } catch (const ERemotableException&) {
  }
}

}  // namespace tq
