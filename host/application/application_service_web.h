// TApplicationServiceWeb: the web-service program's application object. Its
// construction makes the HTTP server with its journals, GET routes and
// compressor; Initialiser checks the installation and the single instance,
// makes the SOAP front (CreerFiches), takes the service's login and installs
// the idle step; CreerFiches' front installs the SOAP handler while the
// server runs. It composes the service's names and holds the login record.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/core/ressources.h"
#include "host/application/application_tq.h"
#include "host/application/identifiants_service.h"

namespace tq {

class TWzServeurHttp;
class TLogHttpCommun;
class TTraceHttpCommun;
class TTraitementRequeteWsdlServiceWeb;
class TTraitementRequeteConsultationJournalHttp;
class TTraitementRequeteHttp;
class TFicheVrexPrincipal;
class TEcranClientNouveau;
class TFicheGlobales;
class TFicheNetClient;
class TVerrouPartage;

TQ_RESSOURCE(ApplicationServiceWeb, RS_DejaLancee, "Application déjà lancée");
TQ_RESSOURCE(ApplicationServiceWeb, RS_Titre, "Service Web TAVERNOQUILIX");
TQ_RESSOURCE(ApplicationServiceWeb, RS_CreationImpossible, "Création du service Windows impossible");
TQ_RESSOURCE(ApplicationServiceWeb, RS_CreationTerminee, "Création du service Windows terminée");
TQ_RESSOURCE(ApplicationServiceWeb, RS_CreationReussie, "Au prochain démarrage de l'ordinateur %s sera exécuté comme un service Windows.");
TQ_RESSOURCE(ApplicationServiceWeb, RS_Renouveler, "Veuillez renouveler l'opération plus tard.");
TQ_RESSOURCE(ApplicationServiceWeb, RS_SuppressionImpossible, "Suppression de services Windows impossible");
TQ_RESSOURCE(ApplicationServiceWeb, RS_SuppressionTerminee, "Suppression de services Windows terminée");
TQ_RESSOURCE(ApplicationServiceWeb, RS_SuppressionReussie, "Au prochain démarrage de l'ordinateur %s ne sera plus exécuté comme un service Windows.");
TQ_RESSOURCE(ApplicationServiceWeb, RS_PasEnService, "Cette commande nécessite que %0:s ne soit pas démarré en tant que service Windows. Lancez %0:s à partir du menu Démarrer > Programmes > ... et réactivez la commande.");

class TApplicationServiceWeb : public TApplicationTQBase {
 public:
  TQ_CLASSE_APPLICATION(TApplicationServiceWeb, TApplicationTQBase)
  TApplicationServiceWeb();
  ~TApplicationServiceWeb() override;

  TWzServeurHttp& ServeurHttp() { return *serveur_; }
  TLogHttpCommun& LogHttp() { return *log_; }
  TTraceHttpCommun& TraceHttp() { return *trace_; }
  TTraitementRequeteWsdlServiceWeb& Wsdl() { return *wsdl_; }
  TTraitementRequeteConsultationJournalHttp& ConsultationLog() { return *consultationLog_; }
  TTraitementRequeteConsultationJournalHttp& ConsultationTrace() { return *consultationTrace_; }

  // The program's data modules, first to last; freed in the reverse order.
  void CreerFiches();
  void LibererFiches();
  // Null outside CreerFiches .. LibererFiches.
  TFicheVrexPrincipal* FicheVrexPrincipal() { return ficheVrex_.get(); }
  TFicheGlobales* FicheGlobales() { return ficheGlobales_.get(); }
  TFicheNetClient* FicheNetClient() { return ficheNetClient_.get(); }
  TEcranClientNouveau* EcranClient() { return ecran_.get(); }
  // The router's default POST handler, unless it is already; none removes it.
  void SetTraitementSoap(std::unique_ptr<TTraitementRequeteHttp> traitement);

  // The Authorization value the SOAP calls must carry ("Basic " and the
  // Base64 of the server's own login); empty, every call is refused.
  void SetAutorisationSoap(std::string autorisation) { autorisationSoap_ = std::move(autorisation); }
  const std::string& AutorisationSoap() const { return autorisationSoap_; }

  // The installation and system checks, the single instance ("Application
  // déjà lancée" before anything connects), the front, the service's login
  // and the idle step.
  void Initialiser() override;
  // The base of each index: the web-service timetable base.
  TNetBase* CreerNetBase(int32_t index) override;
  // Why the last Initialiser failed; empty when it did not.
  const std::string& ErreurDemarrage() const { return erreurDemarrage_; }
  // The data modules go before the bases.
  void Finaliser() override;

  // The service's name, display name, description and parameters.
  void InitialiserNomsService() override;
  std::string ComposerNomServiceNT() const;
  std::string ComposerNomAffichageServiceNT() const;
  std::string ComposerDescriptionServiceNT() const;
  std::string ComposerParametresServiceNT() const;

  // The data server the network client is logged in to (0: none); its
  // connection options for the service's command line.
  void SetServeurDonnees(uint32_t numero, std::string optionsConnexion = {});
  bool EstConnecteAuServeurDonnees() const;

  std::string GetCodeApplication() const override { return "tqw"; }
  std::string GetTitreApplication() const override { return ChargerRessource(ApplicationServiceWeb_RS_Titre); }
  // The title the platform shows: level 0 with the web-service label.
  const std::string& TitreApplication() const { return titreApplication_; }

  // Fills the main window's login record (scrambled).
  void InstallerLogin(const TIdentifiantsService& identifiants);
  // Given before Initialiser: the login of the command line's file.
  void SetIdentifiantsLigneCommande(std::optional<TIdentifiantsService> identifiants) {
    identifiantsLigne_ = std::move(identifiants);
  }

  // The front's service commands (the front sits below the application
  // object and cannot reach it). They show their messages, never raise, and
  // tell whether they did what was asked.
  bool CmdEnregistrerServiceNTClick();
  bool CmdDesenregistrerServiceNTClick();
  bool CmdDesenregistrerServicesNTTQClick();
  // Given before Initialiser: the program connects and logs in, runs that
  // command instead of publishing, and ends (0 when done, else 1; 1 too when
  // the data server cannot be reached, without waiting to reconnect).
  void SetCommandeService(TCommandeService c) { commande_ = c; }
  // What the three commands' menu items would allow; no menu here, so
  // nothing is asked of systemd at each idle pass.
  void ActualiserMenusService() {}

  // The idle step: the pages are served from the first pass (without the
  // SOAP handler), then the client state machine runs, which publishes in
  // state 29.
  void TraiterEtatClient(TObject* sender, bool& fait);
  // State 29: the pages' server gives way to the publication; without the
  // right or a port to listen on the program ends (77, 69).
  void DemarrerPublication();
  // The exit code asked by the state machine (0: none).
  int CodeSortie() const { return codeSortie_; }
  // Told the address once the publication runs ("http://ADRESSE:PORT/").
  std::function<void(const std::string& adresse)> SurPublication;

  // Another instance of this program holds the data folder's lock.
  bool ApplicationDejaLancee();

 private:
  void InitialiserEtapes();
  void ExecuterCommandeService();
  void BrancherNetClient();
  void CreerJournaux();
  void CreerAiguillages();
  void CreerCompresseurs();

  std::unique_ptr<TWzServeurHttp> serveur_;
  Ref<TLogHttpCommun> log_;
  Ref<TTraceHttpCommun> trace_;
  // Routes of the server, which owns them.
  TTraitementRequeteWsdlServiceWeb* wsdl_ = nullptr;
  TTraitementRequeteConsultationJournalHttp* consultationLog_ = nullptr;
  TTraitementRequeteConsultationJournalHttp* consultationTrace_ = nullptr;
  std::unique_ptr<TFicheVrexPrincipal> ficheVrex_;
  std::unique_ptr<TEcranClientNouveau> ecran_;
  std::unique_ptr<TFicheGlobales> ficheGlobales_;
  std::unique_ptr<TFicheNetClient> ficheNetClient_;
  std::string autorisationSoap_;
  std::string titreApplication_;
  uint32_t numeroServeurDonnees_ = 0;
  std::string optionsConnexion_;
  std::optional<TIdentifiantsService> identifiantsLigne_;
  std::unique_ptr<TVerrouPartage> instance_;
  bool pagesEssayees_ = false;
  TCommandeService commande_ = TCommandeService::Aucune;
  bool commandeEnRoute_ = false;  // the command's road reached the data server
  int codeSortie_ = 0;
  std::string erreurDemarrage_;
};

TApplicationServiceWeb* GetApplicationServiceWeb();

}  // namespace tq
