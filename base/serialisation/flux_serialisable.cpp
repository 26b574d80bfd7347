/*
 * Lets a stream be stored as an object whose body is its size and bytes, written through the
 * binary formatter. The instantiator attached to the meta-information creates the stream that
 * Deserialiser then fills.
 */
#include "base/serialisation/flux_serialisable.h"

#include "base/serialisation/binary_formatter.h"

namespace tq {

TQ_RESSOURCE(FluxSerialisable, RS_SansFormatterBinaire, "Interface non supportée");

namespace {

IBinaryFormatter* FormatterBinaire(IFormatter* formatter) {
  auto* b = dynamic_cast<IBinaryFormatter*>(formatter);
  // EcrireFlux and LireFlux belong to IBinaryFormatter, so another kind of formatter is refused
  // before any of the body moves.
  if (!b) throw EIntfCastError(ChargerRessource(FluxSerialisable_RS_SansFormatterBinaire));
  return b;
}

}  // namespace

void TMetaClasseFluxSerialisable::DeclarerInstanciateurs(IMetaInfo* meta) const {
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurFluxSerialisable>(Classe()));
}

int32_t TFluxSerialisable::QueryInterface(const TGUID& iid, void** out) {
  if (ChercherParmi<IObjetSerialisable, IAvecMetaInfo, IInterface>(this, iid, out)) return S_OK;
  *out = nullptr;
  return E_NOINTERFACE;
}

void TFluxSerialisable::Serialiser(IFormatter* formatter, TClasseFormat) { FormatterBinaire(formatter)->EcrireFlux(*this); }

void TFluxSerialisable::Deserialiser(IFormatter* formatter, TClasseFormat) {
  FormatterBinaire(formatter)->LireFlux(*this);
}

TObject* TInstanciateurFluxSerialisable::Instancier() {
  auto* meta = dynamic_cast<const TMetaClasseFluxSerialisable*>(GetClasse()->Meta);
  return meta ? meta->Create() : nullptr;
}

TQ_DECLARER_CLASSE(TFluxSerialisable);

namespace {
// The comma operator runs the trace during static initialisation and leaves true as the value,
// whatever the trace returns.
const bool gFluxTrace = (TracerMessageModule("Initialisation du module FluxSerialisable."), true);
}  // namespace

}  // namespace tq
