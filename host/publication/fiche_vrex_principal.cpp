#include "host/publication/fiche_vrex_principal.h"

#include <algorithm>

#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/dialogue/message.h"
#include "host/http/serveur_wz_http.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/publication/traitement_requete_service_web.h"
#include "host/publication/traitement_requete_soap.h"
#include "host/publication/utilisateur_connecte.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "platform/boucle/boucle.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/compatibilite/compatibilite_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {

namespace {

// The first hive's value overridden by the user's, as the settings frame writes it.
constexpr int kPrioriteMachineUtilisateur = 0;

}  // namespace

TFicheVrexPrincipal::TFicheVrexPrincipal(TWzServeurHttp& serveur, TTraitementRequeteWsdlServiceWeb& wsdl,
                                         TSourceAutorisation autorisation)
    : serveur_(serveur),
      wsdl_(wsdl),
      autorisation_(std::move(autorisation)),
      invocateur_(std::make_unique<TInvocateurSoap>(invocables_, types_,
                                                    TOptionsInvocateur{.EspaceDescription = kEspaceServiceVrex})),
      droit_([] { return AvecDroitServeurCourant35(); }) {
  registre_.SetRacine(kRacine);
  // SOAP calls wait while the program waits synchronously or reloads its base.
  serveur_.SetOccupe([this] {
    return TBoucle::Principale().AttenteEnCours() || (rechargement_ && rechargement_());
  });
  LireParametres();
}

TFicheVrexPrincipal::~TFicheVrexPrincipal() {
  // The handler refers to the invoker and the converter, which go with the front.
  serveur_.Aiguilleur().SetTraitementParDefaut(TAiguilleurHttp::kMethodePost, nullptr);
  serveur_.SetOccupe(nullptr);
}

void TFicheVrexPrincipal::LireParametres() {
  const TParametres d;
  auto entier = [&](const char* nom, int32_t defaut) {
    return registre_.LireEntier(nom, defaut, kPrioriteMachineUtilisateur);
  };
  auto interrupteur = [&](const char* nom, bool defaut) { return entier(nom, defaut ? 1 : 0) != 0; };
  parametres_.PortIp = entier("PortIp", d.PortIp);
  parametres_.RpcLiteral = interrupteur("RPCLiteral", d.RpcLiteral);
  parametres_.TailleLimite = entier("TailleLimite", d.TailleLimite);
  parametres_.AppliquerTailleLimite = interrupteur("AppliquerTailleLimite", d.AppliquerTailleLimite);
  parametres_.DiffererTraitementSoap = interrupteur("DiffererTraitementSoap", d.DiffererTraitementSoap);
  parametres_.DiffererErreur401 = interrupteur("DiffererErreur401", d.DiffererErreur401);
  parametres_.UniquementTypesSimples = interrupteur("UniquementTypesSimples", d.UniquementTypesSimples);
}

void TFicheVrexPrincipal::EcrireParametres() {
  registre_.EcrireEntier("PortIp", parametres_.PortIp);
  registre_.EcrireEntier("RPCLiteral", parametres_.RpcLiteral);
  registre_.EcrireEntier("TailleLimite", parametres_.TailleLimite);
  registre_.EcrireEntier("AppliquerTailleLimite", parametres_.AppliquerTailleLimite);
  registre_.EcrireEntier("DiffererTraitementSoap", parametres_.DiffererTraitementSoap);
  registre_.EcrireEntier("DiffererErreur401", parametres_.DiffererErreur401);
  registre_.EcrireEntier("UniquementTypesSimples", parametres_.UniquementTypesSimples);
}

void TFicheVrexPrincipal::LireInterrupteurs() {
  auto interrupteur = [&](const char* nom, bool defaut) {
    return registre_.LireEntier(nom, defaut ? 1 : 0, kPrioriteMachineUtilisateur) != 0;
  };
  interrupteurs_.Log = interrupteur("Log", false);
  interrupteurs_.Trace = interrupteur("Trace", false);
  interrupteurs_.Compresseur = interrupteur("Compresseur", false);
  interrupteurs_.TestNewHttp = interrupteur("TestNewHttp", true);
  registre_.LireChaine("IpAutorisee", "127.0.0.1", interrupteurs_.IpAutorisee, kPrioriteMachineUtilisateur);
  registre_.LireChaine("AdresseIp", "0.0.0.0", interrupteurs_.AdresseIp, kPrioriteMachineUtilisateur);
  for (TTraitementRequeteConsultationJournalHttp* c : {consultationLog_, consultationTrace_})
    if (c) c->PlagesAutorisees().Analyser(interrupteurs_.IpAutorisee);
}

void TFicheVrexPrincipal::DemarrerServeurHttp() {
  if (!DroitPublication()) {
    AfficherMessage(true, TraduireDefaut("SupRessourceSuppressionImpossibleDroitUtilisateur"), "",
                    TGenreMessage::Alerte, kBoutonsFermer);
    return;
  }
  EcrireParametres();
  EnregistrerPortsService(invocables_, types_, std::string(TInvocateurSoap::kEncodage),
                          parametres_.RpcLiteral ? ioHasNamespace | ioDocument : ioHasNamespace);
  if (parametres_.RpcLiteral)
    wsdl_.UtiliserLitteral();
  else
    wsdl_.UtiliserEncode();
  LireInterrupteurs();
  if (log_) log_->SetActif(interrupteurs_.Log);
  if (trace_) trace_->SetActif(interrupteurs_.Trace);
  serveur_.Compresseurs().SetActif(interrupteurs_.Compresseur);
  if (parametres_.PortIp < 0 || parametres_.PortIp > 65535)
    throw EServeurHttp(Formater(ChargerRessource(FicheVrexPrincipal_RS_PortIncorrect), {parametres_.PortIp}));
  serveur_.Parametres().Port = static_cast<uint16_t>(parametres_.PortIp);
  serveur_.Parametres().Adresse = interrupteurs_.AdresseIp;
  serveur_.Activer();
  TraiterServerStarted();
}

void TFicheVrexPrincipal::TraiterServerStarted() {
  const std::string& description = wsdl_.Litteral() ? wsdl_.DescriptionLitteraleServie() : wsdl_.DescriptionEncodee();
  auto convertisseur = std::make_unique<TCompatibiliteVrexTq>(description, parametres_.UniquementTypesSimples);
  serveur_.Aiguilleur().SetTraitementParDefaut(
      TAiguilleurHttp::kMethodePost,
      std::make_unique<TTraitementRequeteSoapServiceWeb>(*invocateur_, *convertisseur, autorisation_));
  convertisseur_ = std::move(convertisseur);
  serveurActif_ = true;
}

void TFicheVrexPrincipal::TraiterServerStopped() {
  serveurActif_ = false;
  serveur_.Aiguilleur().SetTraitementParDefaut(TAiguilleurHttp::kMethodePost, nullptr);
  convertisseur_.reset();
}

void TFicheVrexPrincipal::ArreterServeurHttp() {
  const bool actif = serveurActif_;
  serveur_.Desactiver();
  if (actif) TraiterServerStopped();
  connecteServeurDonnees_ = false;
}

void TFicheVrexPrincipal::cmdActiverDesactiverClick() {
  SetTraitementEnCours(true);
  if (!VerifierLogin(true)) return;
  if (serveurActif_) {
    ArreterServeurHttp();
    nomPlanning_.fill(0);
  } else {
    DemarrerServeurHttp();
  }
}

bool TFicheVrexPrincipal::VerifierLogin(bool nomFige) {
  if (!traitementEnCours_) return true;
  traitementEnCours_ = false;
  const TypeUtilisateur* connecte = utilisateurConnecte_ ? utilisateurConnecte_->GetUtilisateurConnecte() : nullptr;
  if (!connecte) return dialogue_ && dialogue_(nomFige);
  TBaseUtilisateurs& base = BaseUtilisateurs();
  const uint32_t position = base.Utilisateur()->Numero;
  // A user removed from the table since is refused too.
  const bool meme = base.ChercherUtilisateur(connecte->Numero) &&
                    SontEgauxIdentifiantsCryptes(base.Utilisateur()->Identifiant,
                                                 utilisateurConnecte_->GetIdentiteUtilisateurConnecte());
  base.ChercherUtilisateur(position);
  if (!meme)
    AfficherMessage(true, TraduireDefaut("EslPrincipalVosDroitsInsuff"), TraduireDefaut("EslPrincipalAccesImpossible"),
                    TGenreMessage::Alerte, kBoutonsFermer);
  return meme;
}

void TFicheVrexPrincipal::TraiterRequetesDifferees(bool&) {
  // The server runs its POSTs as they come: no request waits here.
  if (actualisationMenus_) actualisationMenus_();
  if (changementExclusif_) changementExclusif_();
}

void TFicheVrexPrincipal::SetNomPlanning(std::string_view nom) {
  nomPlanning_.fill(0);
  std::copy_n(nom.begin(), std::min(nom.size(), nomPlanning_.size()), nomPlanning_.begin());
}

std::string TFicheVrexPrincipal::NomPlanningTexte() const {
  const auto fin = std::find(nomPlanning_.begin(), nomPlanning_.end(), '\0');
  return std::string(nomPlanning_.begin(), fin);
}

}  // namespace tq
