/*
 * Ties column classes to their value types through meta-information, and implements the part of a
 * column that does not depend on its value type. GetMetaInfo attaches the factory and the two
 * links on the first request; the factory later goes back through the class to build a column. The
 * typed subclass must set the storage before values are copied, cleared or removed here, while the
 * base creates and frees the set of cached row numbers.
 */
#include "tables/champs/custom_champ.h"

#include "base/core/exception.h"
#include "base/text/conversion.h"
#include "base/valeurs/parametre.h"

namespace tq {

// ------------------------------------------------------------ meta-classes

Ref<IMetaInfoClasse> TMetaClasseChamp::GetMetaInfo() const {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> meta = TSingletonMetaInfo::MetaInfoDeClasse(Classe());
  // The factory doubles as the mark that this class is already set up, so later requests stop here
  // and attach nothing twice.
  if (!meta || Supporte(meta.get(), IInstanciateurChamp::IID)) return meta;
  meta->AjouterInterface(IInstanciateurChamp::IID, Nouveau<TInstanciateurChamp>(Classe()));
  Ref<IMetaInfo> type = MetaInfoTypeValeurs();
  if (!type) return meta;
  meta->AjouterInterface(IAvecMetaInfoTypeValeurs::IID, Nouveau<TAvecMetaInfoTypeValeurs>(type, meta.get()));
  // A value type keeps the first column class linked to it.
  if (!Supporte(type.get(), IAvecClasseChamp::IID))
    type->AjouterInterface(IAvecClasseChamp::IID, Nouveau<TAvecClasseChamp>(meta.get()));
  return meta;
}

TCustomChamp* TInstanciateurChamp::Instancier(const std::string& nom, TTableDesChamps* table,
                                             TGestionnaireIndicesExternes* gestionnaire, bool libererValeurs) {
  // A class whose class-level operations are not those of a column gives null, as an abstract
  // column class does.
  auto* meta = dynamic_cast<const TMetaClasseChamp*>(classe_->Meta);
  return meta ? meta->CreateChamp(nom, table, gestionnaire, libererValeurs) : nullptr;
}

TAvecMetaInfoTypeValeurs::~TAvecMetaInfoTypeValeurs() {
  if (!type_) return;
  Ref<IAvecClasseChamp> lien = Interroger<IAvecClasseChamp>(type_);
  // The value type's link is an uncounted pointer and would dangle once the host is gone; a link
  // naming another column class stays.
  if (auto* l = dynamic_cast<TAvecClasseChamp*>(lien.get()); l && l->Designe(hote_)) l->SetMetaInfoClasseChamp(nullptr);
}

// ---------------------------------------------------------------- the column

TCustomChamp::TCustomChamp(const std::string& nom, TTableDesChamps* table, TGestionnaireIndicesExternes* gestionnaire)
    : TObjetAbonnant(false, nullptr, false),
      nom_(nom),
      table_(table),
      indiceChamp_(table ? table->NombreChamps() : 0),
      gestionnaire_(gestionnaire),
      infosAcces_(table ? table->CreerCalculChamp(indiceChamp_) : nullptr),
      numerosEnCache_(TCustomArray::CreerAvecTaille<TArrayOfInteger>(0, 100)),
      idEvenement_(table && table->EstTransitoire() ? -2 : NouvelEventId()) {
  // The array serves as a set: a row number is either cached or not.
  numerosEnCache_->SetDoublonsAutorises(false);
}

TCustomChamp::~TCustomChamp() {
  infosAcces_.reset();
  numerosEnCache_->Liberer();
  if (stockage_) stockage_->Liberer();
}

void TCustomChamp::CopierValeurs(const TCustomChamp& autre) { stockage_->Copier(*autre.stockage_); }

void TCustomChamp::Vider() {
  stockage_->Vider();
  // A number handed out again must not read the old row's cached value.
  numerosEnCache_->Vider();
}

void TCustomChamp::Compacter() {
  stockage_->AjusterTaille();
  // In a computed column every row now counts as uncached and is computed again at its next read.
  numerosEnCache_->Vider();
}

void TCustomChamp::SupprimerValeur(int32_t position) {
  // Only the position is known here, so the row's cached number stays until OublierCache is called
  // with it.
  stockage_->SupprimerElement(position);
  Notifier(idEvenement_, nullptr);
}

void TCustomChamp::EcrireXML(TNoeudXml parent, int32_t, TNoeudXml& noeud) {
  noeud = parent.AjouterElement("champ");
  noeud.DefinirAttribut("nom", Cp1252VersUtf8(nom_));
}

std::string TCustomChamp::Tracer(uint8_t option, TCustomTraceur* traceur) {
  if (!tracable_) return {};
  if (!traceur) traceur = TTraceurParDefaut::GetTraceur();
  std::string texte = traceur->Debut("classe", ClassName());
  traceur->SetNiveau(traceur->Niveau() + 1);
  texte += TracerDonnees(traceur);
  texte += TracerElements(option, traceur);
  traceur->SetNiveau(traceur->Niveau() - 1);
  texte += traceur->Fin("classe");
  return texte;
}

void TCustomChamp::ErreurTranstypage() { TAccesParametre::ErreurTranstypage(); }

}  // namespace tq
