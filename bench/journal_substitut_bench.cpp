// The stand-in's journal, measured: subjects created through CreerMatiere
// by 1, 8 and 50 concurrent callers of the test host, whose base 0 is the
// stand-in's hosted planning, with the journal on and off (creations/s, the
// journal's bytes per change); the journal of those creations applied again
// at hosting (orders/s); and the kill loop: the stand-in killed (SIGKILL) at
// a random moment 0.5-3 s into 50 callers, restarted, stopped, and every
// acknowledged subject looked up in its file (counters "acquittes",
// "perdus", "doubles"; bench/coupures_substitut.sh runs it 30 times).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/fichiers/ressource_texte.h"
#include "model/entities/matiere.h"
#include "net/ordres/commande_composee.h"
#include "net/tests/processus_essai.h"
#include "net/tests/substitut_heberge_essai.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/serveur_http_essai.h"
#include "replica/base/application_netlib.h"
#include "tools/essai_vrex/serveur_vrex.h"
#include "tools/serveur_substitut/journal_planning.h"
#include "tools/serveur_substitut/planning_heberge.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"

namespace tq {
namespace {

[[noreturn]] void Arret(const char* raison) {
  std::fprintf(stderr, "journal_substitut_bench: %s\n", raison);
  std::abort();
}

// The stand-in as a program on a generated planning of 200 courses, in a
// folder of its own removed at the end; started again on the same folder.
class TSubstitutJournalMesure {
 public:
  explicit TSubstitutJournalMesure(std::vector<std::string> options, std::vector<std::string> generation = {"--cours",
                                                                                                           "200"})
      : options_(std::move(options)) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/journal_substitut_bench_XXXXXX";
    if (!::mkdtemp(modele.data())) Arret("no temporary folder");
    dossier_ = modele;
    std::ofstream(dossier_ + "/config.xml") << essai::ConfigurationSubstitutHeberge();
    ::chmod((dossier_ + "/config.xml").c_str(), 0600);
    std::filesystem::create_directory(dossier_ + "/donnees");
    TProcessusEssai generateur;
    generation.insert(generation.begin(), TQ_PROGRAMME_GENERATEUR);
    for (const char* a : {"--graine", "7"}) generation.push_back(a);
    generation.push_back(Planning());
    if (!generateur.Lancer(generation) || generateur.Attendre() != 0) Arret("the planning was not generated");
    Demarrer();
  }
  ~TSubstitutJournalMesure() {
    processus_.Arreter();
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }

  void Demarrer() {
    std::vector<std::string> args{TQ_PROGRAMME_SUBSTITUT, "--config", dossier_ + "/config.xml", "--port-donnees", "0",
                                  "--port-controleur",    "0",        "--port-udp",             "0"};
    args.insert(args.end(), options_.begin(), options_.end());
    uint16_t controleur = 0, udp = 0;
    std::string ligne;
    if (!processus_.Lancer(args) || !processus_.LireLigne(ligne) ||
        std::sscanf(ligne.c_str(), "listening donnees=127.0.0.1:%hu controleur=127.0.0.1:%hu udp=127.0.0.1:%hu",
                    &donnees_, &controleur, &udp) != 3)
      Arret("the stand-in did not start");
  }
  void Tuer() {
    ::kill(processus_.Pid(), SIGKILL);
    processus_.Attendre();
  }
  int Arreter() { return processus_.Arreter(); }

  std::string Planning() const { return dossier_ + "/donnees/planning.tvq"; }
  uint16_t Donnees() const { return donnees_; }

 private:
  std::string dossier_;
  std::vector<std::string> options_;
  TProcessusEssai processus_;
  uint16_t donnees_ = 0;
};

// Base 0 loaded from the stand-in and connected as the administrator, the
// test host serving it (encoded form, no credentials), its loop on a thread
// of its own while the callers run.
class THoteMesure {
 public:
  explicit THoteMesure(uint16_t donnees) {
    DefinirClasseApplication(essai::TApplicationClientHeberge::ClasseStatique());
    GetApplicationQuorv();
    essai::AjouterSuperviseurGenerateur();
    auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    client_ = std::make_unique<essai::TClientHeberge>(donnees);
    if (!base || !client_->Loguer("ADMIN", "admin") || !client_->Charger(base)) Arret("base 0 was not loaded");
    SetIndexBaseCourante(0);
    TParametresServeurHttp p;
    p.Adresse = "127.0.0.1";
    p.Port = 0;
    serveur_ = std::make_unique<TServeurEssaiVrex>(p, TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(),
                                                    false, std::string(), false);
    std::string erreur;
    if (!serveur_->Demarrer(erreur)) Arret("the test host did not start");
    boucle_ = std::thread([] { TBoucle::Principale().Executer({}); });
  }
  ~THoteMesure() {
    TBoucle::Principale().Terminer();
    boucle_.join();
    serveur_->Arreter();
    serveur_.reset();
    client_.reset();
    SetNumeroServeurCourant(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }
  uint16_t Port() const { return serveur_->Port(); }

 private:
  std::unique_ptr<essai::TClientHeberge> client_;
  std::unique_ptr<TServeurEssaiVrex> serveur_;
  std::thread boucle_;
};

std::string RequeteCreerMatiere(const std::string& code) {
  const std::string corps =
      "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<s:Body><p:CreerMatiere xmlns:p=\"urn:TqVrexDonnees-PortMatieres\"><ALibelle xsi:type=\"xsd:string\">Mesure " +
      code + "</ALibelle><ACode xsi:type=\"xsd:string\">" + code + "</ACode></p:CreerMatiere></s:Body></s:Envelope>";
  return "POST /Matieres HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
         "SOAPAction: \"urn:TqVrex2009:TqVrexDonnees-PortMatieres#CreerMatiere\"\r\nContent-Length: " +
         std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

// One subject created; whether it was acknowledged.
bool CreerMatiere(uint16_t port, const std::string& code) {
  TClientEssai client(port);
  if (!client.Envoyer(RequeteCreerMatiere(code))) return false;
  const std::string reponse = client.LireTout();
  return reponse.find("Fault>") == std::string::npos && reponse.find("return") != std::string::npos;
}

// Codes of 16 characters at most: caller (2 letters) and rank.
std::string Code(int appelant, int64_t rang) {
  return std::string{static_cast<char>('A' + appelant / 26), static_cast<char>('A' + appelant % 26)} +
         std::to_string(rang);
}

uint64_t TailleFichier(const std::string& chemin) {
  struct stat st;
  return ::stat(chemin.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

void BM_Journal_CreationsConcurrentes(benchmark::State& state) {
  const bool journal = state.range(0) != 0;
  const int appelants = static_cast<int>(state.range(1));
  TSubstitutJournalMesure substitut({"--sauvegarde", "0", "--journal", journal ? "1" : "0"});
  const std::string nomJournal = CheminJournal(substitut.Planning());
  THoteMesure hote(substitut.Donnees());
  const uint64_t avant = TailleFichier(nomJournal);
  constexpr int kParAppelant = 10;
  int64_t rang = 0, creees = 0;
  std::atomic<bool> refus{false};
  for (auto _ : state) {
    std::vector<std::thread> t;
    for (int a = 0; a < appelants; ++a)
      t.emplace_back([&, a, debut = rang] {
        for (int i = 0; i < kParAppelant; ++i)
          if (!CreerMatiere(hote.Port(), Code(a, debut + i))) refus = true;
      });
    for (auto& x : t) x.join();
    rang += kParAppelant;
    creees += static_cast<int64_t>(appelants) * kParAppelant;
  }
  if (refus) {
    state.SkipWithError("a creation was refused");
    return;
  }
  state.SetItemsProcessed(creees);
  if (journal) state.counters["octets_par_changement"] = static_cast<double>(TailleFichier(nomJournal) - avant) / creees;
}
BENCHMARK(BM_Journal_CreationsConcurrentes)
    ->ArgsProduct({{0, 1}, {1, 8, 50}})
    ->ArgNames({"journal", "appelants"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// The journal of n creations applied again as the planning is hosted: the
// hosting with the journal, less the hosting without it.
void BM_Journal_Rejeu(benchmark::State& state) {
  const int64_t n = state.range(0);
  TSubstitutJournalMesure substitut({"--sauvegarde", "0"});
  {
    THoteMesure hote(substitut.Donnees());
    std::vector<std::thread> t;
    for (int a = 0; a < 8; ++a)
      t.emplace_back([&, a] {
        for (int64_t i = a; i < n; i += 8) CreerMatiere(hote.Port(), Code(a, i));
      });
    for (auto& x : t) x.join();
  }
  substitut.Tuer();
  const std::string nomJournal = CheminJournal(substitut.Planning());
  std::string contenu;
  {
    std::ifstream f(nomJournal, std::ios::binary);
    contenu.assign(std::istreambuf_iterator<char>(f), {});
  }
  TLectureJournal lu;
  if (!LireJournal(contenu, lu)) Arret("the journal did not read");
  DefinirClasseApplication(essai::TApplicationClientHeberge::ClasseStatique());
  GetApplicationQuorv();
  essai::AjouterSuperviseurGenerateur();
  auto heberger = [&](bool avecJournal) {
    {
      std::ofstream f(nomJournal, std::ios::binary | std::ios::trunc);
      const std::string octets = avecJournal ? contenu : contenu.substr(0, kTailleEnteteJournal);
      f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    }
    TPlanningHeberge::TRejeu rejeu;
    std::string raison;
    const auto debut = std::chrono::steady_clock::now();
    auto p = TPlanningHeberge::Heberger(1, 1, substitut.Planning(), true, rejeu, raison);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    if (!p || rejeu.Lots != (avecJournal ? lu.Enregistrements.size() : 0)) Arret("the journal was not applied");
    p.reset();
    SetIndexBaseCourante(0);
    return s;
  };
  double rejeu = 0;
  for (auto _ : state) {
    const double sans = heberger(false), avec = heberger(true);
    rejeu += avec - sans;
    state.SetIterationTime(std::max(avec - sans, 1e-9));
  }
  // Each creation is one batch of its orders.
  size_t ordres = 0;
  for (const TEnregistrementJournal& e : lu.Enregistrements) {
    TFluxVue vue(e.Donnees.data(), static_cast<int64_t>(e.Donnees.size()));
    TBinaryFormatter f(&vue, false, nullptr);
    std::unique_ptr<TOrdreReseau> o(LireOrdreReseau(&f, TFSModeRequete::Format()));
    if (auto* c = dynamic_cast<TCommandeReseauComposee*>(o.get())) ordres += c->Ordres().size();
  }
  state.counters["lots"] = static_cast<double>(lu.Enregistrements.size());
  state.counters["ordres"] = static_cast<double>(ordres);
  state.counters["ordres_par_s"] = static_cast<double>(ordres) * state.iterations() / rejeu;
  state.counters["octets"] = static_cast<double>(contenu.size());
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
}
BENCHMARK(BM_Journal_Rejeu)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One caller creating subjects for 5 s on a planning of about 30 MB saved
// every second (each save's image built on the loop, written by a thread),
// or never (sauvegarde:0): the calls' latencies (p50, p99, p99.9, max).
void BM_Journal_AppelsPendantSauvegarde(benchmark::State& state) {
  TSubstitutJournalMesure substitut({"--sauvegarde", std::to_string(state.range(0))},
                                    {"--cours", "40000", "--eleves", "8000"});
  std::vector<double> durees;
  {
    THoteMesure hote(substitut.Donnees());
    for (auto _ : state) {
      const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      for (int64_t i = 0; std::chrono::steady_clock::now() < fin; ++i) {
        const auto debut = std::chrono::steady_clock::now();
        if (!CreerMatiere(hote.Port(), Code(0, i))) {
          state.SkipWithError("a creation was refused");
          return;
        }
        durees.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
      }
    }
  }
  std::sort(durees.begin(), durees.end());
  state.counters["p50_ms"] = durees[durees.size() / 2];
  state.counters["p99_ms"] = durees[durees.size() * 99 / 100];
  state.counters["p999_ms"] = durees[durees.size() * 999 / 1000];
  state.counters["max_ms"] = durees.back();
  state.counters["appels"] = static_cast<double>(durees.size());
  state.counters["mo"] = static_cast<double>(TailleFichier(substitut.Planning())) / (1 << 20);
}
BENCHMARK(BM_Journal_AppelsPendantSauvegarde)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sauvegarde")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The codes of the subjects of the planning file, hosted in this process.
std::multiset<std::string> CodesMatieres(const std::string& chemin) {
  DefinirClasseApplication(essai::TApplicationClientHeberge::ClasseStatique());
  GetApplicationQuorv();
  essai::AjouterSuperviseurGenerateur();
  std::multiset<std::string> codes;
  {
    TPlanningHeberge::TRejeu rejeu;
    std::string raison;
    auto p = TPlanningHeberge::Heberger(1, 1, chemin, true, rejeu, raison);
    if (!p) Arret(("the planning was not hosted: " + raison).c_str());
    auto* t = TableEntiteDe<TNetMatiere>(p->Base());
    for (uint32_t article = 1; t && article <= t->NombreArticles(); ++article) {
      TypeMatiereMemoire m{};
      if (t->GetArticle(article, &m)) codes.emplace(reinterpret_cast<const char*>(m.Code + 1), m.Code[0]);
    }
    p.reset();
    SetIndexBaseCourante(0);
  }
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  return codes;
}

void BM_Journal_Coupures(benchmark::State& state) {
  std::mt19937 aleatoire(std::random_device{}());
  int64_t acquittes = 0, perdus = 0, doubles = 0;
  for (auto _ : state) {
    TSubstitutJournalMesure substitut({"--sauvegarde", "1"});
    std::mutex verrou;
    std::vector<std::string> codes;
    {
      THoteMesure hote(substitut.Donnees());
      std::atomic<bool> fin{false};
      std::vector<std::thread> t;
      for (int a = 0; a < 50; ++a)
        t.emplace_back([&, a] {
          for (int64_t i = 0; !fin; ++i)
            if (CreerMatiere(hote.Port(), Code(a, i))) {
              std::lock_guard<std::mutex> g(verrou);
              codes.push_back(Code(a, i));
            }
        });
      std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(500, 3000)(aleatoire)));
      substitut.Tuer();
      fin = true;
      for (auto& x : t) x.join();
    }
    // Restarted (the journal applied), then stopped (saved).
    substitut.Demarrer();
    if (substitut.Arreter() != 0) Arret("the restarted stand-in did not stop cleanly");
    const std::multiset<std::string> presents = CodesMatieres(substitut.Planning());
    acquittes += static_cast<int64_t>(codes.size());
    for (const std::string& c : codes) {
      const size_t n = presents.count(c);
      perdus += n == 0;
      doubles += n > 1;
    }
  }
  state.counters["acquittes"] = static_cast<double>(acquittes);
  state.counters["perdus"] = static_cast<double>(perdus);
  state.counters["doubles"] = static_cast<double>(doubles);
}
BENCHMARK(BM_Journal_Coupures)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tq
