/*
 * Gives each serialisation format its behaviour and supplies small helpers for code that reads
 * streams. A format asks the object for an interface, then hands it the formatter and the format
 * itself, so that the object can pass the same format on to what it contains. An object that
 * answers none of the interfaces asked for is passed over: nothing is written or read, and no
 * error is raised.
 */
#include "base/serialisation/formatter.h"

#include "base/flux/flux.h"
#include "base/meta/meta_info.h"
#include "base/serialisation/objet_serialisable.h"
#include "base/temps/duree.h"

namespace tq {

void TracerMessageModule(const std::string&) {}

int64_t OctetsRestants(IFormatter* formatter) {
  TStream* flux = formatter->GetFlux();
  if (!flux) return 0;
  const int64_t reste = flux->Size() - flux->Position();
  // A position past the end counts as nothing left: size 10 at position 12 gives -2, answered as
  // 0.
  return reste < 0 ? 0 : reste;
}

void VerifierLecture(int32_t lus) {
  if (lus < 0) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
}

void TCustomFormatSerialisation::LireDansObjet(TObject* objet, IFormatter* formatter) const {
  if (auto* i = dynamic_cast<IInterface*>(objet)) LireObjet(i, formatter);
}

TClasseFormat TFSComplet::Format() {
  static const TFSComplet format;
  return &format;
}

void TFSComplet::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  if (Ref<IObjetSerialisable> s = Interroger<IObjetSerialisable>(objet)) s->Serialiser(formatter, this);
}

void TFSComplet::LireObjet(IInterface* objet, IFormatter* formatter) const {
  if (Ref<IObjetSerialisable> s = Interroger<IObjetSerialisable>(objet)) s->Deserialiser(formatter, this);
}

TClasseFormat TFSElements::Format() {
  static const TFSElements format;
  return &format;
}

// The qualified fallback call keeps this, so the object still receives the TFSElements format, not
// TFSComplet's instance.
void TFSElements::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  if (Ref<IParametre> p = Interroger<IParametre>(objet))
    p->SerialiserValeur(formatter, this);
  else
    TFSComplet::EcrireObjet(objet, formatter);
}

void TFSElements::LireObjet(IInterface* objet, IFormatter* formatter) const {
  if (Ref<IParametre> p = Interroger<IParametre>(objet))
    p->DeserialiserValeur(formatter, this);
  else
    TFSComplet::LireObjet(objet, formatter);
}

// The formats can be named in streams from the first read.
TQ_DECLARER_CLASSE(TFSComplet);
TQ_DECLARER_CLASSE(TFSElements);

namespace {
const bool gFormatsTraces = [] {
  TracerMessageModule("Initialisation du module FSComplet.");
  TracerMessageModule("Initialisation du module FSElements.");
  return true;
}();
}  // namespace

int32_t EcrireDuree(IFormatter* formatter, const TypeDureeStockee& d) {
  return formatter->EcrireDouble(d.Valeur);
}

int32_t LireDuree(IFormatter* formatter, TypeDureeStockee& d) {
  double v = 0;
  const int32_t n = formatter->LireDouble(v);
  // d is assigned only after a good read; v is still 0 or undefined otherwise.
  if (n >= 0) d.Affecter(v);
  return n;
}

}  // namespace tq
