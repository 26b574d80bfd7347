// Registering the program as a system service: a systemd unit written into a
// unit folder and enabled (the service starts with the system), removed on
// unregistering; its state is asked from systemctl. systemctl is run with an
// argument vector, never through a shell.
//
// The service runs under an unprivileged account (User=). A login given with
// the service goes to a 0600 file that systemd hands to the service as the
// credential "identification".
#pragma once

#include <string>
#include <vector>

#include "platform/service/service_nt.h"

namespace tq {

struct TReglagesServices {
  std::string DossierUnites;        // TQ_DOSSIER_UNITES, else /etc/systemd/system
  std::string DossierIdentifiants;  // TQ_DOSSIER_IDENTIFIANTS, else /etc/tavernoquilix
  std::string Systemctl;            // TQ_SYSTEMCTL, else "systemctl" from PATH
  std::string Compte;               // TQ_COMPTE_SERVICE, else "tavernoquilix"
  std::string Programme;            // TQ_PROGRAMME_SERVICE, else this program's file
  int AttenteSuppressionMs = 1000;  // before a removed service's state is read

  static TReglagesServices ParDefaut();
};

// A service of this program's kind, as its unit file says.
struct TServiceTrouve {
  std::string NomService;  // the unit's name without ".service"
  std::string NomAffichage;  // with the maker prefix
  std::string LigneCommande;  // ExecStart's first argument: the program
};

// A removed service and its state read after the removal (0: gone).
struct TServiceSupprime {
  std::string NomAffichage;
  int Etat = 0;
};

class TServiceControlManager {
 public:
  explicit TServiceControlManager(TReglagesServices reglages = TReglagesServices::ParDefaut())
      : reglages_(std::move(reglages)) {}

  // False in service mode, for an unusable name or account, when the service
  // exists already or when systemctl fails (nothing is left behind then).
  bool CreerService(const TServiceNTQuorv& service);
  // False when the service does not exist or could not be removed.
  bool SupprimerService(const TServiceNTQuorv& service);
  // 0 when the service does not exist (or systemctl cannot tell), else 1
  // stopped, 2 start pending, 3 stop pending, 4 running.
  int GetEtatServiceNT(const TServiceNTQuorv& service);
  // The same of a unit by its file name.
  int EtatUnite(const std::string& unite) const;

  // The units of the unit folder that this class wrote (a description that
  // begins with "Quorv -" and the program's mark), in name order; with a
  // filter, those whose display name contains it; with a program, those that
  // run it. Other units are never read as ours.
  std::vector<TServiceTrouve> ChercherServices(const std::string& filtre, const std::string& programme) const;
  bool ListerServices(const std::string& filtre, const std::string& programme) const {
    return !ChercherServices(filtre, programme).empty();
  }
  // Removes every service ChercherServices finds for the filter; each one's
  // state after a second's wait. Nothing in service mode is checked here:
  // the caller refuses.
  std::vector<TServiceSupprime> SupprimerServices(const std::string& filtre);

  // The unit's file name ("<escaped name>.service") and its text.
  static std::string NomUnite(const std::string& nomService);
  std::string TexteUnite(const TServiceNTQuorv& service) const;
  // A state from systemd's ActiveState value.
  static int EtatDepuisSystemd(const std::string& etatActif);
  // Splits the parameters by the Windows command-line rules.
  static std::vector<std::string> DecouperParametres(const std::string& parametres);

 private:
  bool Systemctl(const std::vector<std::string>& arguments, std::string* sortie = nullptr) const;
  bool SupprimerUnite(const std::string& unite, const std::string& fichierIdentification);
  std::string FichierUnite(const TServiceNTQuorv& s) const;
  std::string FichierIdentification(const std::string& unite) const;

  TReglagesServices reglages_;
};

// The services of this program's kind, as ChercherServices reads them, each
// with its state.
class TListeServices {
 public:
  struct TEntree {
    TServiceTrouve Service;
    int Etat = 0;
  };
  explicit TListeServices(TReglagesServices reglages = TReglagesServices::ParDefaut())
      : reglages_(std::move(reglages)) {}
  // False when the unit folder cannot be read (the list is then empty).
  bool Lire();
  size_t Nombre() const { return entrees_.size(); }
  // Counted from 1; null for 0 and past the end.
  const TEntree* GetService(size_t i) const { return i >= 1 && i <= entrees_.size() ? &entrees_[i - 1] : nullptr; }

 private:
  TReglagesServices reglages_;
  std::vector<TEntree> entrees_;
};

}  // namespace tq
