/*
 * Stores a set of named memory streams through a binary formatter and loads it back. Both
 * directions obtain the binary interface first, so a formatter of another kind is refused before
 * the dictionary is touched. Loading empties the dictionary and then adds the entries one at a
 * time, so a failure midway leaves those already read in place.
 */
#include "services/framework/dictionnaire_flux.h"

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/serialisation/formatter.h"
#include "base/core/format.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(DictionnaireFlux, RS_NomRepete_S, "Flux nommé deux fois : %s");
TQ_RESSOURCE(DictionnaireFlux, RS_NombreIncorrect_D, "Nombre de flux incorrect : %d");
TQ_RESSOURCE(DictionnaireFlux, RS_FormatterBinaire, "Le dictionnaire de flux demande un formatter binaire");

TDictionnaireFlux::TDictionnaireFlux(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TObjetSerialisable(temporaire, conteneur, libererAZero), flux_(new TAssociationStringObject(true)) {}

void TDictionnaireFlux::Ajouter(const std::string& nom, TMemoryStream* flux) { flux_->Associer(nom, flux); }

TMemoryStream* TDictionnaireFlux::Flux(const std::string& nom) const {
  return static_cast<TMemoryStream*>(flux_->Valeur(nom));
}

namespace {
Ref<IBinaryFormatter> FormatterBinaire(IFormatter* formatter) {
  Ref<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(formatter);
  if (!binaire) throw EFluxEndommage(ChargerRessource(DictionnaireFlux_RS_FormatterBinaire));
  return binaire;
}
}  // namespace

void TDictionnaireFlux::Serialiser(IFormatter* formatter, TClasseFormat format) {
  Ref<IBinaryFormatter> binaire = FormatterBinaire(formatter);
  TObjetSerialisable::Serialiser(formatter, format);
  const int32_t n = Nombre();
  binaire->EcrireInteger(n);
  for (int32_t i = 0; i < n; ++i) {
    const std::string nom = flux_->ClefALaPosition(i);
    binaire->EcrireChaine(nom);
    binaire->EcrireFlux(*Flux(nom));
  }
}

void TDictionnaireFlux::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  Ref<IBinaryFormatter> binaire = FormatterBinaire(formatter);
  TObjetSerialisable::Deserialiser(formatter, format);
  Vider();
  // The limit is found by division, as n * 8 could overflow: with 80 bytes left, a count of 10
  // passes and 11 is refused before a stream is allocated.
  int32_t n = 0;
  VerifierLecture(binaire->LireInteger(n));
  // Each entry takes at least a name's length and a stream's size.
  if (n < 0 || n > OctetsRestants(formatter) / 8)
    throw EFluxEndommage(Formater(ChargerRessource(DictionnaireFlux_RS_NombreIncorrect_D), {n}));
  for (int32_t i = 0; i < n; ++i) {
    std::string nom;
    VerifierLecture(binaire->LireChaine(nom));
    // Associer would replace the earlier stream, so a repeated name has to be caught before it.
    if (flux_->ExisteClef(nom))
      throw EFluxEndommage(Formater(ChargerRessource(DictionnaireFlux_RS_NomRepete_S), {nom}));
    auto* flux = new TMemoryStream;
    // Until Associer takes the stream nothing else owns it, so a failed read must free it here.
    try {
      VerifierLecture(binaire->LireFlux(*flux));
    } catch (...) {
      delete flux;
      throw;
    }
    // Rewound so that whoever fetches the entry reads from its first byte.
    flux->SetPosition(0);
    flux_->Associer(nom, flux);
  }
}

TQ_DECLARER_CLASSE(TDictionnaireFlux);

}  // namespace tq
