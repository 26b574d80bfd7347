// TApplicationQuorv: the one application object of the process. It owns the
// run of the program (Executer: Initialiser, the message loop, Finaliser),
// runs the application services from that loop, and lets the same program
// run in the foreground or as the system service (the switch "svc" with a
// service name set).
//
// The message loop is the main thread's run loop (platform/boucle): each
// time its queue drains the services of group 0 run (the garbage collector
// collects there), then the idle handler SurIdle and the services of group
// 1, then it waits for the next event. SIGTERM and SIGINT end it cleanly;
// SIGHUP never ends the program.
//
// The host derives its application class (declared with
// TQ_CLASSE_APPLICATION) and makes it the application class before the
// first GetApplicationQuorv. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/core/assertion.h"
#include "base/core/exception.h"
#include "base/evenements/objet_event.h"
#include "base/meta/classes_finalisables.h"
#include "base/meta/meta_info.h"
#include "base/core/ressources.h"
#include "base/version/version.h"
#include "platform/service/service_nt.h"

namespace tq {

class TApplicationQuorv;
class TSignauxArret;

TQ_RESSOURCE(ApplicationQuorv, RS_DossierNonConfigure, "Aucun dossier de données n'est configuré : ni XDG_DATA_HOME ni HOME ne donne un chemin absolu.");
TQ_RESSOURCE(ApplicationQuorv, RS_DossierImpossible, "Impossible de créer le dossier de l'application %s : %s");

// The data or temporary folder cannot be had.
class EDossierApplication : public Exception {
 public:
  using Exception::Exception;
};

// The virtual constructor of the application classes.
class TMetaClasseApplication : public TMetaClasse {
 public:
  virtual TApplicationQuorv* Create() const = 0;

 protected:
  ~TMetaClasseApplication() = default;
};

template <class T>
class TMetaClasseApplicationDe : public TMetaClasseDe<T, TMetaClasseApplication> {
 public:
  TApplicationQuorv* Create() const override { return Nouveau<T>(); }
};

#define TQ_CLASSE_APPLICATION(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseApplicationDe<Nom>)

// The idle event: sender, and the done flag (true on entry; false asks to be
// called again before the loop waits).
using TEvenementIdle = std::function<void(TObject* sender, bool& fait)>;

class TApplicationQuorv : public TObjetAbonne {
 public:
  TQ_CLASSE_APPLICATION(TApplicationQuorv, TObjetAbonne)

  // Not freed at zero: TInstanceApplicationQuorv frees it.
  TApplicationQuorv();
  ~TApplicationQuorv() override;
  // InitialiserNomsService, then the service-mode decision.
  void ApresConstruction() override;

  // The host sets the service's names here (the four setters below).
  virtual void InitialiserNomsService() {}
  virtual void AfficherMessage(const std::string& titre, const std::string& texte);
  virtual void AfficherMessageAttente(const std::string& titre, const std::string& texte);
  virtual void EditerTraduction(const std::string& cle) {}
  virtual std::string LireTitreFiche(const std::string& nom) { return {}; }
  // Initialiser, TraiterMessages, Finaliser (always); nothing escapes.
  virtual void Executer();
  // Only the first of nested calls does the work; subclasses call it first.
  virtual void Initialiser();
  // Only the last of nested calls does the work; the service is reported
  // stopped at its very end, so subclasses call it last.
  virtual void Finaliser();
  // The message loop, until the quit message.
  virtual void TraiterMessages();
  // Here the empty version.
  virtual TypeVersion GetVersion() { return {}; }
  virtual std::string GetTitreVersion(const TypeVersion& version, int n, const std::string& nom);

  // Texts in code page 1252.
  void SetNomService(const std::string& s);
  void SetNomAffichageService(const std::string& s);
  void SetDescriptionService(const std::string& s);
  void SetParametresService(const std::string& s);

  // "<base>/QuorvMentorade/<name>-<major>-<class name>/", created when
  // missing: the base is $XDG_DATA_HOME (or ~/.local/share), the service's
  // state folder in service mode, $TMPDIR (or /tmp) for the temporary one.
  // EDossierApplication when no base is configured or a level cannot be made.
  std::string GetRepertoireDonnees();
  std::string GetRepertoireTemporaire();

  bool EstModeService() const { return service_.ModeService; }
  // In service mode only.
  void DemarrerService();
  void ArreterService();
  // The service as a systemd unit; false when created in service mode.
  bool EnregistrerServiceNT();
  bool DesenregistrerServiceNT();
  int GetEtatServiceNT();

  // The idle step of the message loop: SurIdle, then the services of group 1,
  // while EnMarche is on.
  void TraiterIdle(TObject* sender, bool& fait);

  const std::string& Nom() const { return nom_; }
  bool EnMarche() const { return enMarche_; }
  void SetEnMarche(bool b) { enMarche_ = b; }
  const TEvenementIdle& SurIdle() const { return surIdle_; }
  void SetSurIdle(TEvenementIdle e) { surIdle_ = std::move(e); }
  TServiceNTQuorv& ServiceNT() { return service_; }
  int NombreInitialisations() const { return initialisations_; }

 protected:
  // An exception that escaped one iteration of the loop: shown, and the
  // loop goes on.
  virtual void TraiterException(std::exception_ptr e);

 private:
  std::string DossierApplication(const std::string& base, bool partage);

  std::string nom_;
  bool enMarche_ = true;
  TServiceNTQuorv service_;
  int initialisations_ = 0;
  bool idleInstalle_ = false;
  TEvenementIdle surIdle_;
  std::unique_ptr<TSignauxArret> signaux_;
};

// The single application object, created on first use from the application
// class and freed at class finalisation.
class TInstanceApplicationQuorv : public TClasseFinalisable<TInstanceApplicationQuorv> {
 public:
  static TApplicationQuorv* GetInstance();
  static void Finaliser();
  static bool Existe();
};

TApplicationQuorv* GetApplicationQuorv();

// The class GetInstance creates: TApplicationQuorv until the host sets its
// own. False, nothing changed, for a class not declared with
// TQ_CLASSE_APPLICATION.
TClasse ClasseApplication();
bool DefinirClasseApplication(TClasse classe);

// Assertions while the application runs: a failed assertion stops in the
// debugger when one is attached and the library option asks for it,
// otherwise it goes to the handler that was in place before.
using TLecteurOptionAssertion = bool (*)();
// Replaces how the option "assertions.asm_int_3" is read (tests); with none,
// it is read from the library's option set.
void InstallerLecteurOptionAssertion(TLecteurOptionAssertion lecteur);
void InstallerGestionnaireAssertion();
void RestaurerGestionnaireAssertion();
void AppelerGestionnaireAssertion(const std::string& message, const char* fichier, int ligne, const void* adresse);
TGestionnaireAssertion ChoisirGestionnaireAssertion();
// "Assertion non valide : " and the message, the file, " ligne " and the line
// on the standard error, then a breakpoint.
void TraiterAssertion(const std::string& message, const char* fichier, int ligne, const void* adresse);

}  // namespace tq
