// Named streams that travel with the entries of a form: sorted by name,
// names unique, the streams owned.
#pragma once

#include <memory>
#include <string>

#include "base/containers/associations.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {

class TMemoryStream;

class TDictionnaireFlux : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TDictionnaireFlux, TObjetSerialisable)
  explicit TDictionnaireFlux(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true);

  int32_t Nombre() const { return flux_->NombreCouples(); }
  // Replaces (and frees) a stream of the same name; the dictionary owns it.
  void Ajouter(const std::string& nom, TMemoryStream* flux);
  // None for a name it lacks.
  TMemoryStream* Flux(const std::string& nom) const;
  std::string Nom(int32_t position) const { return flux_->ClefALaPosition(position); }
  void Vider() { flux_->Vider(); }

  // The Temporaire flag, the count, then per name in order the name and the
  // stream (size and bytes). Needs a binary formatter. Reading refuses a
  // name given twice and a count beyond the bytes left.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  std::unique_ptr<TAssociationStringObject> flux_;
};

}  // namespace tq
