// The stand-in timetable server, data-server and controller roles:
//   tq_serveur_substitut --config FICHIER [--adresse A] [--port-donnees N]
//                        [--port-controleur N] [--port-udp N]
//                        [--connexions-max N] [--delai-trame S]
//                        [--delai-login S] [--trame-avant-login N]
//                        [--sauvegarde S] [--journal 0|1] [--journal-max MO]
//                        [--niveau-journal N] [svc]
// It listens on A (127.0.0.1 by default): the data server at --port-donnees
// (0, the default: a free port), the controller at --port-controleur and the
// discovery at --port-udp (49300 each by default, 0: a free one). Each TCP
// role keeps --connexions-max connections at most (256; at the cap a
// newcomer takes the place of the oldest one not logged in), closes one
// whose frame has not arrived whole --delai-trame seconds after it began
// (120) and one not logged in --delai-login seconds after it came (30; 0
// for any: no limit), and takes frames of --trame-avant-login bytes at
// most before the login (8192). It hosts each loaded planning whose file
// reads as a base, saved at the stop and, once changed, every --sauvegarde
// seconds at most (60; 0: at the stop only). Each keeps a journal of its
// changes, durable before any answer (--journal 0: none), and is saved early
// once the journal passes --journal-max MiB (64; 0: no bound). Once it
// does it prints one line "listening donnees=A:P controleur=A:P udp=A:P",
// and runs until SIGTERM or SIGINT. Errors go to the standard error with
// exit code 1 (2 for a bad command line).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/application/application_quorv.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/application_netlib.h"
#include "base/text/conversion.h"
#include "net/protocole/trace_simple.h"
#include "platform/boucle/boucle.h"
#include "platform/dossiers/programme.h"
#include "tools/serveur_substitut/serveur_substitut.h"

namespace tq {
namespace {

struct TOptionsSubstitut {
  std::string Config;
  std::string Adresse = "127.0.0.1";
  TServeurSubstitut::TPorts Ports;
  int NiveauJournal = 0;
  unsigned long MaxConnexions = 256;
  unsigned long DelaiTrame = 120;  // seconds
  unsigned long DelaiLogin = 30;   // seconds
  unsigned long TrameAvantLogin = 8192;
  unsigned long Sauvegarde = 60;   // seconds
  bool Journal = true;
  unsigned long JournalMax = 64;  // MiB
};

bool LireNombre(const char* texte, unsigned long maximum, unsigned long& valeur) {
  char* fin = nullptr;
  valeur = std::strtoul(texte, &fin, 10);
  return *texte && !*fin && valeur <= maximum;
}

bool LireOptions(int argc, char** argv, TOptionsSubstitut& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    unsigned long n = 0;
    if (a == "--config" && i + 1 < argc) {
      o.Config = argv[++i];
    } else if (a == "--adresse" && i + 1 < argc) {
      o.Adresse = argv[++i];
    } else if ((a == "--port-donnees" || a == "--port-controleur" || a == "--port-udp") && i + 1 < argc &&
               LireNombre(argv[i + 1], 65535, n)) {
      uint16_t& port = a == "--port-donnees" ? o.Ports.Donnees : a == "--port-controleur" ? o.Ports.Controleur : o.Ports.Udp;
      port = static_cast<uint16_t>(n);
      ++i;
    } else if (a == "--connexions-max" && i + 1 < argc && LireNombre(argv[i + 1], 1000000, n)) {
      o.MaxConnexions = n;
      ++i;
    } else if (a == "--delai-trame" && i + 1 < argc && LireNombre(argv[i + 1], 86400, n)) {
      o.DelaiTrame = n;
      ++i;
    } else if (a == "--delai-login" && i + 1 < argc && LireNombre(argv[i + 1], 86400, n)) {
      o.DelaiLogin = n;
      ++i;
    } else if (a == "--trame-avant-login" && i + 1 < argc && LireNombre(argv[i + 1], 10485760, n) && n >= 1024) {
      o.TrameAvantLogin = n;
      ++i;
    } else if (a == "--sauvegarde" && i + 1 < argc && LireNombre(argv[i + 1], 86400, n)) {
      o.Sauvegarde = n;
      ++i;
    } else if (a == "--journal" && i + 1 < argc && LireNombre(argv[i + 1], 1, n)) {
      o.Journal = n == 1;
      ++i;
    } else if (a == "--journal-max" && i + 1 < argc && LireNombre(argv[i + 1], 1u << 20, n)) {
      o.JournalMax = n;
      ++i;
    } else if (a == "--niveau-journal" && i + 1 < argc && LireNombre(argv[i + 1], 3, n)) {
      o.NiveauJournal = static_cast<int>(n);
      ++i;
    } else if (a != "svc" && a != "-svc" && a != "/svc") {
      return false;
    }
  }
  return !o.Config.empty();
}

TOptionsSubstitut gOptions;
int gCodeSortie = 0;

// Its bases are the hosted plannings.
class TApplicationServeurSubstitut : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationServeurSubstitut, TApplicationNetlib)

  void InitialiserNomsService() override {
    SetNomService("TqServeurSubstitut");
    SetNomAffichageService("Serveur d'emplois du temps de substitution");
    SetDescriptionService("Contrôleur et serveur de données de substitution pour les clients TAVERNOQUILIX");
  }

  void Initialiser() override {
    TApplicationNetlib::Initialiser();
    if (NombreInitialisations() != 1) return;
    // Hosted bases work locally, which would keep every right.
    InstallerBaseCouranteLocale(&BasesHebergeesLocales);
    try {
      config_.Charger(gOptions.Config);
      serveur_ = std::make_unique<TServeurSubstitut>(config_);
      serveur_->NiveauJournal = gOptions.NiveauJournal;
      serveur_->MaxConnexions = gOptions.MaxConnexions;
      serveur_->DelaiTrame = std::chrono::seconds(gOptions.DelaiTrame);
      serveur_->DelaiLogin = std::chrono::seconds(gOptions.DelaiLogin);
      serveur_->TailleMaxAvantLogin = static_cast<uint32_t>(gOptions.TrameAvantLogin);
      serveur_->Sauvegarde = std::chrono::seconds(gOptions.Sauvegarde);
      serveur_->JournalActif = gOptions.Journal;
      serveur_->JournalMax = static_cast<uint64_t>(gOptions.JournalMax) << 20;
      if (gOptions.NiveauJournal > 0) TraceReseau().Activer(gOptions.NiveauJournal);
      std::string erreur;
      if (!serveur_->Demarrer(gOptions.Adresse, gOptions.Ports, erreur)) throw Exception(erreur);
      const char* a = gOptions.Adresse.c_str();
      std::printf("listening donnees=%s:%u controleur=%s:%u udp=%s:%u\n", a, serveur_->PortDonnees(), a,
                  serveur_->PortControleur(), a, serveur_->PortUdp());
      std::fflush(stdout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tq_serveur_substitut: %s\n", Cp1252VersUtf8(e.what()).c_str());
      gCodeSortie = 1;
      TBoucle::Principale().Terminer();
    }
  }

  void Finaliser() override {
    if (NombreInitialisations() == 1 && serveur_) {
      serveur_->Arreter();
      serveur_.reset();
    }
    TApplicationNetlib::Finaliser();
  }

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return CreerBaseHebergee(index); }

 private:
  // The rights read the program's user base: the configuration's users.
  TConfigurationSubstitut config_{BaseUtilisateurs()};
  std::unique_ptr<TServeurSubstitut> serveur_;
};

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
  using namespace tq;
  if (!LireOptions(argc, argv, gOptions)) {
    std::fprintf(stderr,
                 "usage: tq_serveur_substitut --config FICHIER [--adresse A] [--port-donnees N] "
                 "[--port-controleur N] [--port-udp N] [--connexions-max N] [--delai-trame S] "
                 "[--delai-login S] [--trame-avant-login N] [--sauvegarde S] [--journal 0|1] [--journal-max MO] "
                 "[--niveau-journal 0-3] [svc]\n");
    return 2;
  }
  DefinirLigneDeCommande(argc, argv);
  DefinirClasseApplication(TApplicationServeurSubstitut::ClasseStatique());
  GetApplicationQuorv()->Executer();
  return gCodeSortie;
}
