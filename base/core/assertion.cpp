/*
 * Routes failed assertions through one process-wide handler pointer, which EchecAssertion calls
 * and DefinirGestionnaireAssertion swaps.
 */
#include "base/core/assertion.h"

#include "base/core/format.h"

namespace tq {

namespace {

// Never null, since nullptr is replaced on installation; EchecAssertion therefore calls it
// unchecked.
TGestionnaireAssertion gGestionnaire = &GestionnaireAssertionParDefaut;

}  // namespace

TGestionnaireAssertion GestionnaireAssertion() { return gGestionnaire; }

TGestionnaireAssertion DefinirGestionnaireAssertion(TGestionnaireAssertion h) {
  TGestionnaireAssertion ancien = gGestionnaire;
  gGestionnaire = h ? h : &GestionnaireAssertionParDefaut;
  return ancien;
}

void GestionnaireAssertionParDefaut(const std::string& message, const char* fichier, int ligne, const void*) {
  throw EAssertionFailed(
      Formater(ChargerRessource(Assertion_RS_AssertionFausse), {message, fichier ? fichier : "", ligne}));
}

void EchecAssertion(const std::string& message, const char* fichier, int ligne) {
  // Level 0 is this function's own return address, inside the asserting code; inlined, it would
  // name that code's caller instead. A handler that returns lets execution continue past the
  // failed assertion.
  gGestionnaire(message, fichier, ligne, __builtin_return_address(0));
}

}  // namespace tq
