// The automatic update over FTP: the update server's folder is listed, the
// archive of the asked version chosen and offered through the message
// service, and on "Oui" the updater "majftp.dll" is fetched when it changed,
// proved by its detached Ed25519 signature against the pinned public key,
// and started with its four words. Nothing starts unproven, and there is no
// built-in host, account or key: until the settings give them, there is no
// update. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(MajFtp, WinMajFtpMiseAJourAutomatique, "Mise à jour automatique");
TQ_RESSOURCE(MajFtp, WinMajFtpModeTest,
             "La mise à jour automatique fonctionne en configuration de test. Pour en sortir, mettez la "
             "valeur de registre TestMAJAuto à 0.");
TQ_RESSOURCE(MajFtp, WinMajFtpVerifiezLEtat,
             "Vérifiez l'état de votre connexion à Internet et les réglages de la mise à jour.");
TQ_RESSOURCE(MajFtp, WinMajFtpImpossibleAccederServeur, "Impossible d'accéder au serveur de mise à jour");
TQ_RESSOURCE(MajFtp, FicMajFtpMiseAJaourDisponible, "Mise à jour disponible : ");
TQ_RESSOURCE(MajFtp, WinMajFtpUneNouvelleMiseAJourEstDisponible, "Une nouvelle mise à jour est disponible depuis le ");
TQ_RESSOURCE(MajFtp, WinMajFtpSurLeSite, " sur le site.");
TQ_RESSOURCE(MajFtp, WinMajFtpInstallerLaMAJ, "Installer la mise à jour ?");
TQ_RESSOURCE(MajFtp, WinMajFtpVousEtesDejaEnPossession, "Vous êtes déjà en possession de la dernière version (%s).");
TQ_RESSOURCE(MajFtp, WinMajFtpEchecVerification,
             "Le programme de mise à jour n'a pas été lancé : %s");
TQ_RESSOURCE(MajFtp, WinMajFtpSansCle, "aucune clé publique de mise à jour n'est configurée.");
TQ_RESSOURCE(MajFtp, WinMajFtpSansSignature, "sa signature est absente.");
TQ_RESSOURCE(MajFtp, WinMajFtpSignatureInvalide, "sa signature ne correspond pas à la clé publique configurée.");
TQ_RESSOURCE(MajFtp, WinMajFtpTelechargementImpossible, "il n'a pas pu être téléchargé.");
TQ_RESSOURCE(MajFtp, WinMajFtpLancementImpossible, "il n'a pas pu être démarré.");
TQ_RESSOURCE(MajFtp, WinMajFtpDossierPrive, "son dossier privé n'a pas pu être préparé.");

inline constexpr const char* kNomMajFtp = "majftp.dll";
inline constexpr const char* kNomSignatureMajFtp = "majftp.dll.sig";
inline constexpr const char* kNomListeFtp = "FTPDIR.TXT";

// Where the update reads its settings (all under the application's
// "Session" key): no value has a default but the port.
struct TReglagesMiseAJour {
  std::string Hote;                 // "MAJ Serveur"
  std::string HoteSecours;          // "MAJ Serveur Secours"
  std::string Port = "21";          // "MAJ Port"
  std::string Utilisateur;          // "MAJ Utilisateur"
  std::string FichierMotDePasse;    // "MAJ Fichier Mot De Passe": only its owner may read it
  std::string ClePublique;          // "MAJ Cle Publique": the updater's Ed25519 key, PEM
  std::string HotePageAmeliorations;  // "MAJ Page Ameliorations"
};
TReglagesMiseAJour LireReglagesMiseAJour();

// What the update takes from the program and the system; the tests give
// their own.
struct TEnvironnementMiseAJour {
  std::function<TReglagesMiseAJour()> Reglages;
  std::function<std::string()> DossierDonnees;      // the updater's private folder is made in it
  std::function<std::string()> DossierTemporaire;   // the listing's private folder is made in it
  std::function<std::string()> NomProgramme;        // file name, without folder
  std::function<bool()> SurDisqueFixe;
  std::function<bool()> ModeTest;
};
TEnvironnementMiseAJour EnvironnementMiseAJourParDefaut();
// An empty environment restores the default.
void InstallerEnvironnementMiseAJour(TEnvironnementMiseAJour e);

// The update switch "MAJ Automatique" under "Session": any text but "0" is on.
bool EstMiseAJourAutomatiqueActive();
// Writes "1" or "0", then calls the hook when one is set.
void SetMiseAJourAutomatique(bool actif);
// Follows changes of the update switch; an empty function removes it.
void DefinirCrochetMiseAJourAutomatique(std::function<void()> crochet);
// The program folder lies on a local file system (not NFS, SMB or FUSE).
bool EstProgrammeSurDisqueFixe();
// "TestMAJAuto" under the machine key "Software\Quorv Mentorade\UsageInterne\" is "1".
bool EstModeTestMiseAJour();
// 0 when absent.
int64_t GetTailleFichier(const std::string& chemin);
// Whether signature is the Ed25519 signature of donnees under the PEM public
// key clePem (false for a key that does not read or is of another kind).
bool SignatureMiseAJourValide(const std::string& clePem, const std::string& donnees, const std::string& signature);

// mode bit 1: a version above the given one; bit 2: exactly the given one.
// True when the updater was started (the caller then ends the program).
bool VerifierMiseAJourAutomatique(bool respecterReglage, const std::string& codeApplication, int mode,
                                  uint32_t build, uint32_t release, uint32_t mineur, uint32_t majeur,
                                  const std::string& codeLangue);

// The update dialogue without its window: its construction runs the whole
// flow.
class TEcranMaj {
 public:
  enum Etape { Recherche = 0, OffreAutomatique = 1, OffreManuelle = 2, RienDeNouveau = 3 };

  TEcranMaj(bool respecterReglage, const std::string& codeApplication, int mode, uint32_t build,
            uint32_t release, uint32_t mineur, uint32_t majeur, const std::string& codeLangue);

  bool Lance() const { return lance_; }
  int EtapeAffichage() const { return etape_; }
  int64_t MeilleurNumero() const { return meilleur_; }
  const std::string& DateMaj() const { return date_; }
  const std::string& TailleMaj() const { return taille_; }
  const std::string& DossierDistant() const { return dossierDistant_; }
  const std::string& Trace() const { return trace_; }  // the FTP dialogue, one line each
  // The maker's page about the offered version's improvements; empty
  // without its host setting.
  std::string AdressePageAmeliorations() const;

  // 7.0.7.5 gives 700705.
  static int64_t ComposerNumeroVersion(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build);
  static void DecomposerNumeroVersion(int64_t numero, uint32_t& majeur, uint32_t& mineur, uint32_t& release,
                                      uint32_t& build);
  // The 7 characters 5 places after the 1-based position; 0 when no number.
  static int64_t LireNumeroVersionFichier(std::string_view ligne, size_t position);
  // The date "dd/mm" and the size text of the archive named at the 1-based
  // position (56 in the Unix style, else the Windows style).
  static void LireDateListeFtp(std::string_view ligne, size_t position, std::string& date, std::string& taille);
  // The updater's size on its listing line; -1 when the line does not name it.
  static int64_t LireTailleMajFtp(std::string_view ligne);
  // The 1-based position of the application code when the line names one of
  // its archives in that language, else 0.
  static size_t PositionArchive(std::string_view ligne, std::string_view code, std::string_view langue);
  static std::string GetTitreVersionNumero(int64_t numero);

  void AjouterTrace(const std::string& ligne);
  void TraiterAffichageFtp(const std::string& texte);
  // Adds the lines around the command and answers its result.
  bool TracerCommandeFtp(const std::function<bool()>& commande);

 private:
  bool LireListe(const std::string& fichier, bool& chercherMajFtp);
  bool LancerMajFtp(bool chercherMajFtp);
  bool Echec(const std::string& raison);

  TEnvironnementMiseAJour env_;
  TReglagesMiseAJour reglages_;
  std::string code_, langue_, produit_, prefixe_, dossierDistant_;
  int mode_;
  int etape_ = Recherche;
  int64_t demande_ = 0;
  int64_t meilleur_ = 0;
  std::string date_, taille_;
  std::string dossierMaj_;
  std::string trace_;
  std::vector<size_t> debutsLignes_;
  bool lance_ = false;
};

}  // namespace tq
