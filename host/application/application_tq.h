// The application classes between the base library's and the web-service
// program's: TApplicationCommuneQuorv (the translation check, the service
// registration and its result flags), TApplicationTQ (the product's title,
// version and language, the program-folder check, the journal's categories)
// and TApplicationTQBase.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/core/ressources.h"
#include "replica/base/application_netlib.h"

namespace tq {

TQ_RESSOURCE(ApplicationCommuneQuorv, RS_CreationService, "Création du service Windows en cours ...");
TQ_RESSOURCE(ApplicationCommuneQuorv, RS_SuppressionServices, "Suppression de services Windows en cours ...");
TQ_RESSOURCE(ApplicationTQ, RS_CategorieBase, "Base de données");
TQ_RESSOURCE(ApplicationTQ, RS_CategorieArchivage, "Archivage");
TQ_RESSOURCE(ApplicationTQ, RS_CategorieSauvegarde, "Sauvegarde");

class TApplicationCommuneQuorv : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationCommuneQuorv, TApplicationNetlib)

  // The inherited start, then the translation check: without a language
  // module the message and an exception with its text.
  void Initialiser() override;

  // The result of each is kept in its flag.
  bool EnregistrerServiceNT();
  bool DesenregistrerServiceNT();
  bool EnregistrerServiceNTAvecAttente();
  bool DesenregistrerServiceNTAvecAttente();
  // Removes this program's services whose display name contains filtre.
  bool SupprimerServicesNTProduit();
  bool SupprimerServicesNTProduitAvecAttente(const std::string& filtre);

  // The program's own title; none here.
  virtual std::string GetTitreApplication() const { return {}; }

  bool ServiceCree() const { return serviceCree_; }
  bool ServiceSupprime() const { return serviceSupprime_; }
  bool ServicesProduitSupprimes() const { return servicesProduitSupprimes_; }

 private:
  bool serviceCree_ = false;
  bool serviceSupprime_ = false;
  bool servicesProduitSupprimes_ = false;
  std::string filtreSuppression_;
};

// A feature setting of the product, 0 at creation.
struct TFonctionnaliteTQ {
  int32_t Valeur = 0;
};

class TApplicationTQ : public TApplicationCommuneQuorv {
 public:
  TQ_CLASSE_APPLICATION(TApplicationTQ, TApplicationCommuneQuorv)

  // The product title, the program-folder check, the system check, the
  // inherited start, the journal's three categories.
  void Initialiser() override;

  // The product's version record.
  TypeVersion GetVersion() override;
  // The level-4 title of a record, with the product name and no label.
  std::string GetTitreVersion(const TypeVersion& version, int n, const std::string& nom) override;
  std::string GetCodeLangue() const { return "it"; }
  // Every Linux system is accepted (the check was of Windows versions).
  void VerifierCompatibiliteOS() {}
  // Each program its own; none here.
  virtual std::string GetCodeApplication() const { return {}; }

  // The product title at detail level 1 without label ("TAVERNOQUILIX 2009").
  const std::string& Titre() const { return titre_; }
  // The program folder is not on a network file system.
  bool PasSurLecteurReseau() const { return pasSurLecteurReseau_; }
  TFonctionnaliteTQ& Fonctionnalite() { return fonctionnalite_; }

  static TApplicationTQ* GetInstance();

 private:
  std::string titre_;
  bool pasSurLecteurReseau_ = false;
  TFonctionnaliteTQ fonctionnalite_;
};

class TApplicationTQBase : public TApplicationTQ {
 public:
  TQ_CLASSE_APPLICATION(TApplicationTQBase, TApplicationTQ)
  // The bracket of one request of the data server: the objects it touches
  // are gathered, then processed once it ends.
  virtual int DebutRequete();
  virtual int FinRequete();
  static TApplicationTQBase* GetInstance();
};

// The singleton as each class; EInvalidCast when it is of another class.
TApplicationCommuneQuorv* GetApplicationCommuneQuorv();
TApplicationTQ* GetApplicationTQ();
TApplicationTQBase* GetApplicationTQBase();

// The folder lies on a network file system (NFS, SMB, AFS, FUSE-mounted
// remote file systems and the like).
bool EstSurSystemeFichiersReseau(const std::string& dossier);

// Runs travail while the user is told what happens (no window here: the
// work just runs).
void FairePatienter(const std::string& texte, const std::function<void()>& travail);
// No message box is ever up, and there is no secondary window to close,
// until the program has windows.
inline bool EstMessageAffiche() { return false; }
inline bool FermerFenetresSecondaires() { return false; }

}  // namespace tq
