// The stand-in timetable server started as a program on a generated
// planning, in a folder of its own, on free ports: for the tests that reach
// a hosted planning and its services over loopback. The test program needs
// the paths "programme_substitut" and "programme_generateur"
// (tq_chemin_essai); its configuration: configuration_heberge_essai.h.
// Test support only.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/tests/configuration_heberge_essai.h"
#include "net/tests/processus_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq::essai {

class TSubstitutHebergeEssai {
 public:
  TDossierTemporaire Dossier{"substitut_heberge"};
  TProcessusEssai Processus;
  uint16_t Donnees = 0, Controleur = 0, Udp = 0;

  std::string Planning() const { return Dossier.Chemin() + "/donnees/planning.tvq"; }

  // Its configuration and data folder, for a planning written there
  // before the start.
  void Preparer() {
    const std::string d = Dossier.Chemin();
    RemplirFichier(d + "/config.xml", ConfigurationSubstitutHeberge());
    ::chmod((d + "/config.xml").c_str(), 0600);
    ::mkdir((d + "/donnees").c_str(), 0700);
  }

  // A planning of that many courses generated (when none is there yet),
  // then the daemon started with the options added to its command line
  // and the variables to its environment.
  bool Demarrer(uint32_t cours = 200, const std::vector<std::string>& options = {},
                const std::vector<std::string>& variables = {}) {
    const std::string d = Dossier.Chemin();
    struct stat st;
    if (::stat(Planning().c_str(), &st) != 0) {
      Preparer();
      TProcessusEssai generateur;
      if (!generateur.Lancer({CheminEssai("programme_generateur"), "--cours", std::to_string(cours), "--graine", "7",
                              Planning()}))
        return false;
      const int statut = generateur.Attendre();
      if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return false;
    }
    std::vector<std::string> args{CheminEssai("programme_substitut"), "--config", d + "/config.xml", "--port-donnees",
                                  "0", "--port-controleur", "0", "--port-udp", "0"};
    args.insert(args.end(), options.begin(), options.end());
    if (!Processus.Lancer(args, variables)) return false;
    std::string ligne;
    Processus.LireLigne(ligne);
    return std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu controleur=127.0.0.1:%hu udp=127.0.0.1:%hu",
                       &Donnees, &Controleur, &Udp) == 3;
  }

  // SIGTERM; the exit status.
  int Arreter() { return Processus.Arreter(); }
};

// The generator's records name their owner, the supervisor: a client that
// reads the hosted planning needs it in its user base.
inline void AjouterSuperviseurGenerateur() {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  if (b.ChercherSuperviseur()) return;
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 1;
  u.Identifiant = CrypterIdentifiant(kIdentifiantSuperviseur);
  u.Genre = GU_Superviseur;
  b.AjouterUtilisateur(u);
}

}  // namespace tq::essai
