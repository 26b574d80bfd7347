/*
 * Carries an order through its life: choosing where it runs, running it here, writing or reading
 * the part of its parameters that travels, and rebuilding it from a class name in a stream.
 * Traiter settles the behaviour class, then calls ExecuterLocalement or hands the order to
 * TraiterComportement. The two mode formats lead back to the order's own write and read methods,
 * which walk the parameter list with a selector. Counted references in gardes_ keep interfaced
 * parameter values alive.
 */
#include "net/ordres/ordre_reseau.h"

#include "base/core/format.h"
#include "base/core/objet_temporaire.h"
#include "base/valeurs/parametres.h"
#include "net/objets/objet_reseau.h"
#include "net/ordres/base_de_donnees.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/comportements.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/ordre_declencher_exception.h"

namespace tq {

TQ_RESSOURCE(OrdreReseau, RS_SansComportement, "L'ordre %s n'a ni comportement ni interlocuteur : il n'est pas traité.");
TQ_RESSOURCE(OrdreReseau, RS_PasUnOrdre, "Flux endommagé : \"%s\" ne désigne pas un ordre réseau.");

void TMetaClasseOrdreReseau::DeclarerInstanciateurs(IMetaInfo* meta) const {
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurOrdreReseau>(Classe()));
}

TObject* TInstanciateurOrdreReseau::Instancier() {
  auto* meta = GetClasse() ? dynamic_cast<const TMetaClasseOrdreReseau*>(GetClasse()->Meta) : nullptr;
  // The null interlocutor makes the constructor pick the default one. An abstract order class
  // gives null here, which LireOrdreReseau turns into an exception.
  return meta ? meta->CreateOrdre(nullptr) : nullptr;
}

// --------------------------------------------------------------- TOrdreReseau

TOrdreReseau::TOrdreReseau(TInterlocuteur* interlocuteur)
    : TSerializable(true, nullptr, false),
      interlocuteur_(interlocuteur ? interlocuteur : TGestionnaireInterlocuteurs::InterlocuteurParDefaut()),
      attendReponse_(true) {}

TOrdreReseau::~TOrdreReseau() = default;

Ref<IResultat> TOrdreReseau::ResultatTraiter() const {
  return Interroger<IResultat>(dynamic_cast<IInterface*>(GetObjet(0)));
}

void TOrdreReseau::SetResultatTraiter(IResultat* resultat) {
  // Counts the result for the whole call, so swapping parameter 0 and its entry in gardes_ cannot
  // drop its last reference midway. Nil clears both, which records success.
  Ref<IResultat> garde(resultat);
  Parametre(0)->SetLibererValeur(false);
  SetObjet(0, dynamic_cast<TObject*>(resultat));
  Retenir(0, resultat);
}

void TOrdreReseau::Retenir(int32_t index, IInterface* objet) {
  // Entries share the parameter's index: keeping index 2 in an empty list makes three entries,
  // with 0 and 1 empty. Assigning over an entry drops the reference held before.
  if (gardes_.size() <= static_cast<size_t>(index)) gardes_.resize(static_cast<size_t>(index) + 1);
  gardes_[static_cast<size_t>(index)] = Ref<IInterface>(objet);
}

void TOrdreReseau::AdopterObjetLu(int32_t index) {
  auto* p = dynamic_cast<TParametreObject*>(Parametre(index));
  if (!p) return;
  TObject* o = p->GetValeur();
  auto* oi = dynamic_cast<TObjetInterfacable*>(o);
  if (!oi) {
    // A plain object (an exception): the parameter frees it.
    p->SetLibererValeur(o != nullptr);
    Retenir(index, nullptr);
    return;
  }
  // An interfaced object lives by its count, so the parameter must not free it as well. The
  // reference is taken before Liberer, so the object already has a holder when the count starts to
  // decide its life.
  p->SetLibererValeur(false);
  Retenir(index, static_cast<IAvecConteneur*>(oi));
  if (auto* t = dynamic_cast<TObjetTemporaire*>(oi)) t->SetTemporaire(false);
  // Counted from now on: freed by its last reference.
  oi->Liberer();
}

void TOrdreReseau::EcrireSelection(IFormatter* formatter, TClasseFormat format,
                                   bool (TOrdreReseau::*selectionner)(int32_t, TClasseFormat&)) {
  for (int32_t i = 0; i < NombreParametres(); ++i) {
    // A fresh copy for each parameter, since the selector may replace the format and that choice
    // must not reach the next parameter.
    TClasseFormat f = format;
    // No index is written, so the reader has to accept the same parameters in the same order; a
    // selector that answered differently on the two sides would shift the values after it.
    if ((this->*selectionner)(i, f)) f->EcrireObjet(static_cast<IParametre*>(Parametre(i)), formatter);
  }
}

void TOrdreReseau::LireSelection(IFormatter* formatter, TClasseFormat format,
                                 bool (TOrdreReseau::*selectionner)(int32_t, TClasseFormat&)) {
  for (int32_t i = 0; i < NombreParametres(); ++i) {
    TClasseFormat f = format;
    if (!(this->*selectionner)(i, f)) continue;
    f->LireObjet(static_cast<IParametre*>(Parametre(i)), formatter);
    // Adopted at once rather than after the loop: if a later parameter fails to read, the values
    // before it already go with the order.
    AdopterObjetLu(i);
  }
}

void TOrdreReseau::EcrireParametres(IFormatter* formatter, TClasseFormat format) {
  formatter->EcrireBooleen(synchrone_);
  EcrireSelection(formatter, format, &TOrdreReseau::EstParametreRequete);
}

void TOrdreReseau::LireParametres(IFormatter* formatter, TClasseFormat format) {
  bool s = false;
  VerifierLecture(formatter->LireBooleen(s));
  synchrone_ = s;
  LireSelection(formatter, format, &TOrdreReseau::EstParametreRequete);
}

void TOrdreReseau::EcrireResultat(IFormatter* formatter, TClasseFormat format) {
  EcrireSelection(formatter, format, &TOrdreReseau::EstParametreReponse);
}

void TOrdreReseau::LireResultat(IFormatter* formatter, TClasseFormat format) {
  LireSelection(formatter, format, &TOrdreReseau::EstParametreReponse);
}

Ref<IResultat> TOrdreReseau::ExecuterLocalement() {
  AvantExecution();
  Ref<IResultat> r = Executer();
  // Stored before ApresExecution, so an override can read it through ResultatTraiter. An exception
  // from Executer skips both steps.
  SetResultatTraiter(r.get());
  ApresExecution();
  return r;
}

TClasse TOrdreReseau::GetComportement(TClasse comportement) const {
  if (comportement) return comportement;
  return interlocuteur_ ? interlocuteur_->Comportement() : nullptr;
}

Ref<IResultat> TOrdreReseau::Traiter(TClasse comportement, int32_t autorisations) {
  TClasse b = GetComportement(comportement);
  if (!b) return Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(OrdreReseau_RS_SansComportement), {ClassName()})));
  // Set before the order is handed on, because EcrireParametres writes it into the request. A
  // command has attendReponse_ false, so for it the behaviour class alone decides.
  synchrone_ = attendReponse_ || ClasseHeriteDe(b, TComportementSynchrone::ClasseStatique());
  if (ClasseHeriteDe(b, TComportementLocal::ClasseStatique())) return ExecuterLocalement();
  return TraiterComportement(b, this, interlocuteur_, autorisations);
}

// ------------------------------------------------------------- TRequeteReseau

Ref<IResultat> TRequeteReseau::Traiter(TClasse comportement, int32_t autorisations) {
  // A behaviour named by the caller wins even over a local base. Filling it in here also keeps
  // GetComportement from asking the interlocutor.
  if (!comportement)
    if (Ref<IBaseDeDonnees> base = GetBaseDeDonnees(); base && base->EstLocale())
      comportement = TComportementLocal::ClasseStatique();
  return TOrdreReseau::Traiter(comportement, autorisations);
}

// -------------------------------------------------------------------- formats

TClasseFormat TFSModeRequete::Format() {
  // One shared instance, built at the first call, so callers can keep the pointer without owning
  // it.
  static const TFSModeRequete format;
  return &format;
}

void TFSModeRequete::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  // LireObjet makes the same test on the object, so both sides settle on the same layout for it.
  if (!AppliquerSiSupporte(&IOrdreReseauRequete::EcrireParametres, objet, formatter, this))
    TFSComplet::EcrireObjet(objet, formatter);
}

void TFSModeRequete::LireObjet(IInterface* objet, IFormatter* formatter) const {
  if (!AppliquerSiSupporte(&IOrdreReseauRequete::LireParametres, objet, formatter, this))
    TFSComplet::LireObjet(objet, formatter);
}

TClasseFormat TFSModeReponse::Format() {
  static const TFSModeReponse format;
  return &format;
}

void TFSModeReponse::EcrireObjet(IInterface* objet, IFormatter* formatter) const {
  if (!AppliquerSiSupporte(&IOrdreReseauReponse::EcrireResultat, objet, formatter, this))
    TFSComplet::EcrireObjet(objet, formatter);
}

void TFSModeReponse::LireObjet(IInterface* objet, IFormatter* formatter) const {
  if (!AppliquerSiSupporte(&IOrdreReseauReponse::LireResultat, objet, formatter, this))
    TFSComplet::LireObjet(objet, formatter);
}

int32_t EExceptionArretServeurNecessaire::QueryInterface(const TGUID& iid, void** out) {
  if (ChercherParmi<IArretServeurNecessaire>(this, iid, out)) return S_OK;
  return EExceptionNet::QueryInterface(iid, out);
}

// ---------------------------------------------------------------- reading

TOrdreReseau* LireOrdreReseau(IFormatter* formatter, TClasseFormat format) {
  std::string nom;
  VerifierLecture(formatter->LireChaine(nom));
  // Declared outside the block so that the reference outlives the lock: the order is built once
  // the lock is released.
  Ref<IInstanciateur> fabrique;
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> meta = Interroger<IMetaInfoClasse>(TSingletonMetaInfo::MetaInfoDeNom(nom));
    if (!meta || !ClasseHeriteDe(meta->GetClasse(), TOrdreReseau::ClasseStatique()))
      throw EFluxEndommage(Formater(ChargerRessource(OrdreReseau_RS_PasUnOrdre), {nom}));
    // Through the class, so that its factory is declared.
    fabrique = Interroger<IInstanciateur>(ObtenirMetaInfo(meta->GetClasse()));
  }
  TObject* o = fabrique ? fabrique->Instancier() : nullptr;
  auto* ordre = dynamic_cast<TOrdreReseau*>(o);
  if (!ordre) {
    // Reached with a null o for an abstract order class, which passes the check above but cannot
    // be built; deleting null does nothing.
    delete o;
    throw EFluxEndommage(Formater(ChargerRessource(OrdreReseau_RS_PasUnOrdre), {nom}));
  }
  try {
    // An order holds its parameters' values and its result, whose classes
    // their own readers narrow.
    TRestrictionClasses attendues(formatter, {TObject::ClasseStatique()});
    format->LireObjet(static_cast<IOrdreReseauRequete*>(ordre), formatter);
  } catch (...) {
    delete ordre;
    throw;
  }
  return ordre;
}

namespace {
// Whatever the peer sends can be recreated from its name before any such
// object was built here; every user of orders links this file.
const bool gOrdresDeclares = [] {
  TracerMessageModule("Initialisation du module OrdreReseau.");
  // Runs during static initialisation for its effect on the metadata, so that MetaInfoDeNom can
  // find these names. Exceptions are listed too because one can travel as parameter 2 of a
  // TOrdreDeclencherException.
  for (TClasse c : {TOrdreDeclencherException::ClasseStatique(), TCommandeReseauComposee::ClasseStatique(),
                    TNotificationsReseau::ClasseStatique(), TFSModeRequete::ClasseStatique(),
                    TFSModeReponse::ClasseStatique(), EExceptionNet::ClasseStatique(),
                    EExceptionLectureFichier::ClasseStatique(), EExceptionAbandonUtilisateur::ClasseStatique(),
                    EExceptionDeserializationNetDonnee::ClasseStatique(),
                    EExceptionSerializationNetDonnee::ClasseStatique(), EExceptionLectureStream::ClasseStatique(),
                    EExceptionFormatFichierInconnu::ClasseStatique(), EExceptionFichierManquant::ClasseStatique(),
                    EExceptionEcritureFichier::ClasseStatique(), EExceptionEcritureFichierPhysique::ClasseStatique(),
                    EExceptionEcritureCommande::ClasseStatique(), EExceptionSerialisationArticle::ClasseStatique(),
                    EExceptionDeserialization::ClasseStatique(), EExceptionAbandonLecture::ClasseStatique(),
                    EExceptionArretServeurNecessaire::ClasseStatique()})
    ObtenirMetaInfo(c);
  return true;
}();
}  // namespace

// Gives a caller that cannot go on something to return in place of nil, which would read as
// success.
Ref<IResultat> ErreurFormatee(const TChaineRessource& texte, std::initializer_list<TArgFormat> args) {
  return Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(texte), args)));
}

}  // namespace tq
