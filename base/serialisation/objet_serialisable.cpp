/*
 * Links serialisable classes to the factories that recreate them, and moves the base state of
 * objects and exceptions through a formatter. A meta-class attaches factories built on its class
 * to the meta-information; a factory later goes from that class back to the meta-class and calls
 * its Create. Deserialiser then fills the new instance, reading in the order Serialiser wrote.
 */
#include "base/serialisation/objet_serialisable.h"

namespace tq {

void TMetaClasseSerialisable::DeclarerInstanciateurs(IMetaInfo* meta) const {
  // Two separate instances of one factory class, so that a lookup by either identifier finds a
  // factory.
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurObjetSerialisable>(Classe()));
  meta->AjouterInterface(IInstanciateurObjetSerialisable::IID, Nouveau<TInstanciateurObjetSerialisable>(Classe()));
}

void TObjetSerialisable::Serialiser(IFormatter* formatter, TClasseFormat) {
  formatter->EcrireBooleen(GetTemporaire());
}

void TObjetSerialisable::Deserialiser(IFormatter* formatter, TClasseFormat) {
  bool temporaire = false;
  formatter->LireBooleen(temporaire);
  SetTemporaire(temporaire);
}

TObjetSerialisable* TInstanciateurObjetSerialisable::InstancierSerialisable(bool temporaire, IInterface* conteneur,
                                                                            bool libererAZero) {
  // The result is null when the class's meta-class is of another family, and also when Create
  // meets an abstract class, so callers must test it.
  auto* meta = dynamic_cast<const TMetaClasseSerialisable*>(GetClasse()->Meta);
  return meta ? meta->Create(temporaire, conteneur, libererAZero) : nullptr;
}

// ------------------------------------------------------------------ exceptions

void TMetaClasseExceptionSerialisable::DeclarerInstanciateurs(IMetaInfo* meta) const {
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurExceptionSerialisable>(Classe()));
}

int32_t EExceptionSerialisable::QueryInterface(const TGUID& iid, void** out) {
  if (ChercherParmi<IObjetSerialisable, IAvecMetaInfo, IInterface>(this, iid, out)) return S_OK;
  *out = nullptr;
  return E_NOINTERFACE;
}

void EExceptionSerialisable::Serialiser(IFormatter* formatter, TClasseFormat) { formatter->EcrireChaine(Message()); }

void EExceptionSerialisable::Deserialiser(IFormatter* formatter, TClasseFormat) {
  std::string message;
  formatter->LireChaine(message);
  SetMessage(std::move(message));
}

TObject* TInstanciateurExceptionSerialisable::Instancier() {
  auto* meta = dynamic_cast<const TMetaClasseExceptionSerialisable*>(GetClasse()->Meta);
  // The empty message is a placeholder until Deserialiser sets the stored one.
  return meta ? meta->Create(std::string()) : nullptr;
}

TQ_DECLARER_CLASSE(EExceptionSerialisable);

namespace {
const bool gExceptionTracee = (TracerMessageModule("Initialisation du module ExceptionSerialisable."), true);
}  // namespace

}  // namespace tq
