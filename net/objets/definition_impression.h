// TDefinitionImpression: the base of print definitions. The application
// names the class to use; the data model's print settings derive from it.
// Its printing operation first checks that a printer exists, telling the
// user when none does.
//
// The printers come from a hook that the printing layer installs; without
// one the list is empty (a headless server has no printer).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/core/objet.h"
#include "base/meta/meta_info.h"

namespace tq {

class TDefinitionImpression;

class TMetaClasseDefinitionImpression : public TMetaClasse {
 public:
  // The virtual constructor.
  virtual TDefinitionImpression* Create() const = 0;

 protected:
  ~TMetaClasseDefinitionImpression() = default;
};

template <class T, class Base = TMetaClasseDefinitionImpression>
class TMetaClasseDefinitionImpressionDe : public TMetaClasseDe<T, Base> {
 public:
  TDefinitionImpression* Create() const override { return new T(); }
};

class TDefinitionImpression : public TObject {
 public:
  TQ_CLASSE_META(TDefinitionImpression, TObject, ::tq::TMetaClasseDefinitionImpressionDe<TDefinitionImpression>)

  TDefinitionImpression() = default;

  virtual void Initialiser() {}
  virtual bool EstModifiee() { return false; }
  virtual bool ChoisirImprimante() { return false; }
  virtual TObject* GetApercu() { return nullptr; }
  // Checks that a printer exists (VerifierImprimanteDisponible); prints
  // nothing here and answers none.
  virtual TObject* Imprimer(TObject* source, const std::string& titre, int32_t options);
};

// A definition of classe (TDefinitionImpression or a class derived from it
// with its own meta-class); none for another class. The caller owns it.
TDefinitionImpression* CreerDefinitionImpression(TClasse classe);

// The names of the printers the platform offers.
using TListeImprimantes = std::function<std::vector<std::string>()>;
// An empty function restores the default (no printer).
void InstallerListeImprimantes(TListeImprimantes liste);

// True when at least one printer exists; otherwise tells the user through
// the message-box service (close-only, modal) and answers false.
bool VerifierImprimanteDisponible();

}  // namespace tq
