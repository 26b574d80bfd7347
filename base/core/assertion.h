// Assertions of the system's code. TQ_ASSERT(condition, message) hands a
// false condition to the process's assertion handler; the default handler
// raises EAssertionFailed, and the application object puts its own in place
// while it runs. Handlers are installed from the main thread.
#pragma once

#include <string>

#include "base/core/exception.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(Assertion, RS_AssertionFausse, "%s (%s, ligne %d)");

class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// adresse: where the failed assertion is in the code.
using TGestionnaireAssertion = void (*)(const std::string& message, const char* fichier, int ligne,
                                        const void* adresse);

TGestionnaireAssertion GestionnaireAssertion();
// Installs h (nullptr: the default handler); answers the handler it replaces.
TGestionnaireAssertion DefinirGestionnaireAssertion(TGestionnaireAssertion h);
// Raises EAssertionFailed with "message (fichier, ligne n)".
void GestionnaireAssertionParDefaut(const std::string& message, const char* fichier, int ligne,
                                    const void* adresse);

// Calls the current handler with the caller's address.
[[gnu::noinline]] void EchecAssertion(const std::string& message, const char* fichier, int ligne);

}  // namespace tq

#define TQ_ASSERT(condition, message) \
  do {                                \
    if (!(condition)) ::tq::EchecAssertion((message), __FILE__, __LINE__); \
  } while (0)
