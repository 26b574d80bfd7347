/*
 * Keeps the process-wide table from GUID to live network object, and the formats that write such
 * objects by identifier, with their content or as a description. An object enters the table after
 * its construction, receiving a GUID if it has none, and leaves it in its destructor; in between,
 * Chercher turns a GUID back into the object. Each format asks the object for one interface and
 * falls back on TFSComplet when the object lacks it. Writing and reading test the same interface,
 * so both ends follow the same branch.
 */
#include "net/objets/objet_reseau.h"

#include "base/containers/associations.h"
#include "base/core/fabrique_guid.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(ObjetReseau, RS_SansIdentifiant, "Aucun identifiant réseau ne peut être créé : le système ne fournit pas d'octets aléatoires.");

namespace {

// Holds plain pointers, so an object must be withdrawn before it is freed.
TAssociationGuidObjet* gTable = nullptr;

IIdentificationReseau* Identification(TObject* objet) {
  // No query: the object may be under construction or destruction, where a
  // counted reference must not be taken.
  return dynamic_cast<IIdentificationReseau*>(objet);
}

TGUID NouvelIdentifiant() {
  TGUID g;
  // Text that does not parse as a GUID raises here, so no object is registered under a null
  // identifier.
  if (!TGUID::DepuisChaine(TWZFactoryGUID::NouveauGUID(), g))
    throw Exception(ChargerRessource(ObjetReseau_RS_SansIdentifiant));
  return g;
}

}  // namespace

// --------------------------------------------------------------- TObjetReseau

TObjetReseau::~TObjetReseau() { TGestionnaireIdentificationReseau::Retirer(this); }

void TObjetReseau::ApresConstruction() {
  TSerializable::ApresConstruction();
  try {
    TGestionnaireIdentificationReseau::Enregistrer(this);
  } catch (...) {
    // Nouveau never hands the object out.
    delete this;
    // The delete above ran the destructor, and with it Retirer, so nothing may touch the object
    // between that point and this rethrow.
    throw;
  }
}

void TObjetReseau::EcrireIdentifiant(IFormatter* formatter, TClasseFormat) { formatter->EcrireGuid(identifiant_); }

void TObjetReseau::LireIdentifiant(IFormatter* formatter, TClasseFormat) {
  // Read into a local, so identifiant_ keeps its value if the check raises.
  TGUID g;
  VerifierLecture(formatter->LireGuid(g));
  // The table is left alone. An object registered under A that reads B here is still found by
  // Chercher(A), not by Chercher(B); enregistre_ keeps A for Retirer.
  identifiant_ = g;
}

void TObjetReseau::EcrireContenu(IFormatter* formatter, TClasseFormat format) {
  // No count is written: the reader must have the same parameters in the same order, or the values
  // that follow are misread.
  for (int32_t i = 0; i < NombreParametres(); ++i) format->EcrireObjet(static_cast<IParametre*>(Parametre(i)), formatter);
}

void TObjetReseau::LireContenu(IFormatter* formatter, TClasseFormat format) {
  for (int32_t i = 0; i < NombreParametres(); ++i) format->LireObjet(static_cast<IParametre*>(Parametre(i)), formatter);
}

// ------------------------------------------ TGestionnaireIdentificationReseau

bool TGestionnaireIdentificationReseau::Enregistrer(TObject* objet) {
  IIdentificationReseau* id = Identification(objet);
  if (!id) return false;
  TGUID g = id->GetIdentifiant();
  // An identifier set beforehand is kept; only a null one is replaced.
  if (g == GUID_NULL) {
    g = NouvelIdentifiant();
    id->SetIdentifiant(g);
  }
  if (!gTable) {
    gTable = new TAssociationGuidObjet(false);
    AjouterAFinaliser();
  }
  gTable->Associer(g, objet);
  // Only TObjetReseau has this field; for other implementers Retirer can rely on the current
  // identifier alone.
  if (auto* o = dynamic_cast<TObjetReseau*>(objet)) o->enregistre_ = g;
  return true;
}

bool TGestionnaireIdentificationReseau::Retirer(TObject* objet) {
  // When called from the destructor of TObjetReseau, the object still has that type, so this cast
  // and the one below succeed.
  IIdentificationReseau* id = Identification(objet);
  if (!gTable || !id) return false;
  const TGUID g = id->GetIdentifiant();
  bool retire = false;
  if (g != GUID_NULL) {
    // Another object may have been registered under the same GUID since; its entry must stay.
    if (gTable->Valeur(g) == objet) retire = gTable->SupprimerClef(g) > 0;
    id->SetIdentifiant(GUID_NULL);
  }
  // An identifier changed after registration (read from a stream) must not
  // leave the table pointing at a freed object.
  if (auto* o = dynamic_cast<TObjetReseau*>(objet); o && o->enregistre_ != GUID_NULL) {
    // For an object registered under A whose field now says B, the test above looked up B, and
    // this one removes A. When the field did not change, the entry is already gone and nothing
    // happens here. The answer reflects the first removal only.
    if (gTable->Valeur(o->enregistre_) == objet) gTable->SupprimerClef(o->enregistre_);
    o->enregistre_ = GUID_NULL;
  }
  return retire;
}

TObject* TGestionnaireIdentificationReseau::Chercher(const TGUID& guid) {
  return gTable ? gTable->Valeur(guid) : nullptr;
}

int32_t TGestionnaireIdentificationReseau::Nombre() { return gTable ? gTable->NombreCouples() : 0; }

void TGestionnaireIdentificationReseau::Finaliser() {
  delete gTable;
  // Objects destroyed after this point still call Retirer, which sees null and returns at once.
  gTable = nullptr;
}

// -------------------------------------------------------------------- formats

TClasseFormat TFSDeclarationObjet::Format() {
  // One shared instance, made on the first call and kept until the program ends, so the pointer
  // stays valid for callers that store it.
  static const TFSDeclarationObjet format;
  return &format;
}

void TFSDeclarationObjet::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  // this is passed along so that the object can write its nested objects with the format in use.
  if (!AppliquerSiSupporte(&IDeclarationObjet::EcrireDeclaration, objet, formatter, this))
    TFSComplet::EcrireObjet(objet, formatter);
}

void TFSDeclarationObjet::LireObjet(IInterface* objet, IFormatter* formatter) const {
  if (!AppliquerSiSupporte(&IDeclarationObjet::LireDeclaration, objet, formatter, this))
    TFSComplet::LireObjet(objet, formatter);
}

TClasseFormat TFSObjetParReference::Format() {
  static const TFSObjetParReference format;
  return &format;
}

void TFSObjetParReference::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  if (!AppliquerSiSupporte(&IObjetParReference::EcrireReference, objet, formatter, this))
    TFSComplet::EcrireObjet(objet, formatter);
}

void TFSObjetParReference::LireObjet(IInterface* objet, IFormatter* formatter) const {
  if (!AppliquerSiSupporte(&IObjetParReference::LireReference, objet, formatter, this))
    TFSComplet::LireObjet(objet, formatter);
}

TClasseFormat TFSContenuObjet::Format() {
  static const TFSContenuObjet format;
  return &format;
}

void TFSContenuObjet::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  TFSObjetParReference::EcrireObjet(objet, formatter);
  // The content follows the identifier, and LireObjet must keep that order. EcrireContenu gets
  // this format, so nested parameters go through this method too. An object without IContenuObjet
  // adds nothing here.
  AppliquerSiSupporte(&IContenuObjet::EcrireContenu, objet, formatter, this);
}

void TFSContenuObjet::LireObjet(IInterface* objet, IFormatter* formatter) const {
  TFSObjetParReference::LireObjet(objet, formatter);
  // The content is read into the existing object; no object is created or looked up from the
  // identifier just read.
  AppliquerSiSupporte(&IContenuObjet::LireContenu, objet, formatter, this);
}

TClasseFormat TFSTraceInfoInvocation::Format() {
  static const TFSTraceInfoInvocation format;
  return &format;
}

void TFSTraceInfoInvocation::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  // A description has no matching read, since this format's LireObjet does nothing.
  if (!AppliquerSiSupporte(&IDescriptible::Decrire, objet, formatter, this))
    TFSComplet::EcrireObjet(objet, formatter);
}

namespace {
// The formats can be named in streams from the first read.
const bool gObjetsReseauDeclares = [] {
  // Runs during static initialisation; the constant exists only to trigger these calls.
  TracerMessageModule("Initialisation du module ObjetReseau.");
  ObtenirMetaInfo(TObjetReseau::ClasseStatique());
  ObtenirMetaInfo(TFSDeclarationObjet::ClasseStatique());
  ObtenirMetaInfo(TFSObjetParReference::ClasseStatique());
  ObtenirMetaInfo(TFSContenuObjet::ClasseStatique());
  ObtenirMetaInfo(TFSTraceInfoInvocation::ClasseStatique());
  return true;
}();
}  // namespace

}  // namespace tq
