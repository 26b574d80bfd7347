/*
 * Carries the part of a parameter that does not depend on its value type: creation through the
 * metaclass, the stream layout, and the links between the meta-information of a parameter class
 * and of its value type. The value itself goes through SerialiserValeur and DeserialiserValeur,
 * which the typed classes supply. Links are made when a class's meta-information is asked for, and
 * the back link is cleared when the forward one is destroyed.
 */
#include "base/valeurs/parametre.h"

#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(Parametre, RS_TranstypageIncorrect, "Transtypage de classe incorrect");

// ------------------------------------------------------ TMetaClasseParametre

void TMetaClasseParametre::DeclarerInstanciateurs(IMetaInfo* meta) const {
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurParametre>(Classe()));
  meta->AjouterInterface(IInstanciateurParametre::IID, Nouveau<TInstanciateurParametre>(Classe()));
}

Ref<IMetaInfoClasse> TMetaClasseParametre::GetMetaInfo() const {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> meta = TMetaClasseSerialisable::GetMetaInfo();
  // The forward link doubles as the mark that both links were made, so later calls stop here.
  if (!meta || Supporte(meta.get(), IAvecMetaInfoTypeDonnee::IID)) return meta;
  Ref<IMetaInfo> type = MetaInfoTypeDonnee();
  if (!type) return meta;
  // The host is passed as a plain pointer, since a counted one would make a cycle with the
  // meta-information carrying this object.
  meta->AjouterInterface(IAvecMetaInfoTypeDonnee::IID, Nouveau<TAvecMetaInfoTypeDonnee>(type, meta.get()));
  // The first parameter class of a value type stays its parameter class.
  if (Ref<IAvecClasseParametre> lien = Interroger<IAvecClasseParametre>(type))
    lien->ProposerClasseParametre(Classe());
  else
    type->AjouterInterface(IAvecClasseParametre::IID, Nouveau<TAvecClasseParametre>(meta.get()));
  return meta;
}

// --------------------------------------------------- TAvecMetaInfoTypeDonnee

TAvecMetaInfoTypeDonnee::~TAvecMetaInfoTypeDonnee() {
  if (!type_) return;
  // The host is being destroyed: its back link is compared, never counted.
  Ref<IAvecClasseParametre> lien = Interroger<IAvecClasseParametre>(type_);
  // With two classes on one value type, destroying the second must leave the link to the first.
  if (auto* l = dynamic_cast<TAvecClasseParametre*>(lien.get()); l && l->Designe(hote_))
    l->SetClasseParametre(nullptr);
}

// ---------------------------------------------------------- TCustomParametre

TCustomParametre* TCustomParametre::CreerDeClasse(TClasse classe, const std::string& nom, bool temporaire) {
  auto* meta = classe ? dynamic_cast<const TMetaClasseParametre*>(classe->Meta) : nullptr;
  return meta ? meta->CreateAvecNom(nom, temporaire) : nullptr;
}

// Deserialiser reads in this same order, so the two change together.
void TCustomParametre::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  formatter->EcrireChaine(nom_);
  formatter->EcrireBooleen(libererValeur_);
  formatter->EcrireInteger(reserve_);
  SerialiserValeur(formatter, format);
}

void TCustomParametre::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  // The value about to be replaced is released as it was owned before the
  // read, whatever flag the stream brings.
  const bool possedait = libererValeur_;
  TObjetSerialisable::Deserialiser(formatter, format);
  // Read into locals first: if one of these reads throws, name, flag and reserved integer keep
  // their values.
  std::string nom;
  bool liberer = false;
  int32_t reserve = 0;
  formatter->LireChaine(nom);
  formatter->LireBooleen(liberer);
  formatter->LireInteger(reserve);
  nom_ = std::move(nom);
  reserve_ = reserve;
  libererValeur_ = possedait;
  DeserialiserValeur(formatter, format);
  // An object read with a false flag gives false || true, so it is owned; a null one stays
  // unowned.
  libererValeur_ = liberer || ValeurLueSansProprietaire();
}

void TCustomParametre::Copier(const TCustomParametre& source) {
  nom_ = source.nom_;
  // Overwrites the old flag, which is why the typed Copier saves it before calling this.
  libererValeur_ = source.libererValeur_;
}

Ref<IMetaInfo> TCustomParametre::MetaInfoTypeDonnee() const {
  auto* meta = dynamic_cast<const TMetaClasseParametre*>(ClassType()->Meta);
  return meta ? meta->MetaInfoTypeDonnee() : Ref<IMetaInfo>();
}

void TCustomParametre::ErreurTranstypage() { throw EInvalidCast(ChargerRessource(Parametre_RS_TranstypageIncorrect)); }

}  // namespace tq
