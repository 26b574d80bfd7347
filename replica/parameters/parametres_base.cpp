/*
 * Implements the named parameter sets of a base and the path their changes take. A setter saves
 * the set for rollback, stores the value and, unless the change is local, sends parameters through
 * EnvoyerModification to the "PARAMBASE" object, which records them as a command. In the other
 * direction, AppliquerCommande finds the named set in the dictionary and lets it apply the values.
 * Parameters travel as raw owning pointers, so whichever step ends their journey must free them.
 */
#include "replica/parameters/parametres_base.h"

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/resultats/exceptions_net.h"
#include "base/text/collation.h"
#include "platform/dossiers/programme.h"
#include "replica/base/net_base.h"

namespace tq {

TQ_RESSOURCE(ParametresBase, RS_NomIncorrect, "Nom de paramètres de base incorrect (décalage ?)");
TQ_RESSOURCE(ParametresBase, RS_CanariIncorrect, "Canary non vérifié (décalage ?)");
TQ_RESSOURCE(ParametresBase, RS_CommandeRefusee, "Commande de paramètres de base refusée");

namespace {

[[noreturn]] void ErreurLecture(const TChaineRessource& texte) {
  throw EExceptionLectureFichier(Ref<IResultat>(TErreur::Create(ChargerRessource(texte))));
}

// The caller owns the returned parameter until it hands it on.
template <class P, class V>
TCustomParametre* CreerParametre(const V& valeur, const std::string& nom) {
  P* p = P::CreateAvecNom(nom, false);
  p->SetValeur(valeur);
  return p;
}

}  // namespace

// ---------------------------------------------------------------- TParametresBase

TParametresBase::TParametresBase(std::string nom, TNetBase* base)
    : TObjetInterfacable(nullptr, false), nom_(std::move(nom)), base_(base) {
  // The registry stays locked while the classes are declared; the catch releases it before
  // rethrowing, since a lock left held would block later users.
  TSingletonMetaInfo::Verrouiller();
  try {
    DeclarerTypesParametres();
  } catch (...) {
    TSingletonMetaInfo::Deverrouiller();
    throw;
  }
  TSingletonMetaInfo::Deverrouiller();
}

void TParametresBase::DeclarerTypesParametres() {
  // Called for its effect on the registry; the result is not needed.
  for (TClasse c : TCommandeModificationParametreBase::ClassesParametres()) ObtenirMetaInfo(c);
}

void TParametresBase::Lire(IFormatter* reader) {
  std::string nom;
  VerifierLecture(reader->LireChaine(nom));
  if (!TextesEgaux(nom, nom_)) ErreurLecture(ParametresBase_RS_NomIncorrect);
}

void TParametresBase::Ecrire(IFormatter* writer) { writer->EcrireChaine(nom_); }

// Refuses by default, so a set that can be copied must override this.
void TParametresBase::RecopierValeurs(const TParametresBase&) { ErreurRecopie(); }

void TParametresBase::ErreurRecopie() const {
  throw EInvalidCast("Recopie impossible des paramètres " + nom_);  // Developer text, not translated.
}

// Must run before the new value is stored, as Modifier does, or the rollback would bring back the
// changed value.
void TParametresBase::MemoriserPourAnnulation() {
  auto* base = dynamic_cast<TNetBaseTrans*>(base_);
  if (!base || !base->EstEnTransaction()) return;
  // Goes from the innermost transaction outward, so that each level holding rollback information
  // for parameters can restore the set by itself.
  for (TNetTransaction* t = base->TransactionCourante(); t; t = t->Englobante())
    if (auto* infos = dynamic_cast<TInfosRollbackParametresBase*>(t->ChercherInfos(TInfosRollbackParametresBase::kNom)))
      infos->Memoriser(this);
}

// Connected: false, so the change is sent. Not connected and being read: true, and the session is
// not marked as modified. Not connected otherwise: the session is marked, and the result is false
// only when the base records commands.
bool TParametresBase::EstModificationLocale() {
  if (!base_) return true;
  if (base_->GetConnecte() != 0) return false;
  const bool lecture = base_->EstDansEtat(0);
  if (!lecture) base_->GetSessionDeTravail()->MarquerModifiee();
  // A base that records its changes for its clients (a hosted planning)
  // hands them on too, but never what a read sets.
  auto* base = dynamic_cast<TNetBaseTrans*>(base_);
  return lecture || !(base && base->EnregistrementCommandes());
}

void TParametresBase::EnvoyerModification(int32_t index, std::vector<TCustomParametre*> parametres) {
  auto* donnee = base_ ? dynamic_cast<TNetParametresBase*>(base_->ChercherDonnee(TNetParametresBase::kNom)) : nullptr;
  if (donnee) {
    donnee->EnvoyerModification(nom_, index, std::move(parametres));
  } else {
    // Without a "PARAMBASE" object nobody takes the parameters, so they are freed here.
    for (TCustomParametre* p : parametres) delete p;
  }
}

void TParametresBase::AjouterParametre(std::vector<TCustomParametre*>& tableau, int32_t& nombre,
                                       TCustomParametre* parametre) {
  // Grows only when the slot is lacking: an array sized beforehand is filled in place, with nombre
  // as the next free index.
  if (tableau.size() <= static_cast<size_t>(nombre)) tableau.resize(static_cast<size_t>(nombre) + 1);
  tableau[static_cast<size_t>(nombre)] = parametre;
  ++nombre;
}

void TParametresBase::EcrireCanari(IFormatter* writer) { writer->EcrireCardinal(kCanari); }

void TParametresBase::LireCanari(IFormatter* reader) {
  uint32_t v = 0;
  // A failed read counts as a wrong canary, so a truncated file raises the same error as shifted
  // data.
  if (reader->LireCardinal(v) < 0 || v != kCanari) ErreurLecture(ParametresBase_RS_CanariIncorrect);
}

TCustomParametre* TParametresBase::CreerParametreBooleen(bool valeur, const std::string& nom) {
  return CreerParametre<TParametreBooleen>(valeur, nom);
}
TCustomParametre* TParametresBase::CreerParametreInteger(int32_t valeur, const std::string& nom) {
  return CreerParametre<TParametreInteger>(valeur, nom);
}
TCustomParametre* TParametresBase::CreerParametreCardinal(uint32_t valeur, const std::string& nom) {
  return CreerParametre<TParametreCardinal>(valeur, nom);
}
TCustomParametre* TParametresBase::CreerParametreString(const std::string& valeur, const std::string& nom) {
  return CreerParametre<TParametreString>(valeur, nom);
}
TCustomParametre* TParametresBase::CreerParametreDateTime(const std::string& nom, TDateTime valeur) {
  return CreerParametre<TParametreDateTime>(valeur, nom);
}
TCustomParametre* TParametresBase::CreerParametreDomaine(const TypeDomaine& domaine, const std::string& nom) {
  return CreerParametre<TParametreDomaine>(domaine, nom);
}

// ---------------------------------------------------------------- TNetParametresBase

TNetParametresBase::TNetParametresBase(TNetBase* base)
    : TCustomNetDonnee(base, kNom, base ? base->Controle()->GetNomFichier() : std::string()) {}

TResultat* TNetParametresBase::AppliquerCommande(TCommandeModification* commande) {
  auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(commande);
  // A null command also fails this cast and is logged as "NIL".
  if (!mp) {
    JournaliserAnomalieBase(ChargerRessource(ParametresBase_RS_CommandeRefusee),
                            "classe " + std::string(commande ? commande->ClassName() : "NIL"));
    return nullptr;
  }
  // A command naming a set that is not in the dictionary is passed over without a log entry.
  if (auto* ensemble =
          dictionnaire_ ? dynamic_cast<TParametresBase*>(dictionnaire_->Chercher(mp->NomParametres())) : nullptr)
    ensemble->AppliquerModification(mp->IndexParametre(), mp->Parametres());
  return nullptr;
}

void TNetParametresBase::EnvoyerModification(const std::string& ensemble, int32_t index,
                                             std::vector<TCustomParametre*> parametres) {
  auto* base = dynamic_cast<TNetBaseTrans*>(Base());
  // With no recorder the change goes no further, and ownership taken from the caller ends here.
  if (!base || !base->EnregistrementCommandes()) {
    for (TCustomParametre* p : parametres) delete p;
    return;
  }
  auto commande = NouvelleCommande<TCommandeModificationParametreBase>();
  commande->SetNomDonnee(kNom);
  commande->SetNomParametres(ensemble);
  commande->SetIndexParametre(index);
  // The order is kept, since the receiving set gets the parameters as one list with a single
  // index.
  for (TCustomParametre* p : parametres) commande->AjouterParametre(p);
  base->EnregistrerCommande(std::move(commande));
}

const std::string& GetRepertoireApplication() { return DossierProgramme(); }

}  // namespace tq
