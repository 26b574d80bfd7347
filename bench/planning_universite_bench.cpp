// A university's planning beside the physical limits of its bytes, at 10^4,
// 10^5 and 4x10^5 courses in one run: the load of the generated base file
// next to reading its bytes and inflating them compressed at zlib's default
// level (rapport_octets_zlib, the load's time over that one), the resident
// memory that the load adds at its peak and once settled, over the file's
// size (pic_sur_fichier, tables_sur_fichier); "MA" commands changing one
// field of courses, applied with the model's reactions; and the framing of
// a record of 15 bytes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/planning_complet_mesure.h"
#include "model/entities/cours.h"
#include "net/protocole/communication_ip.h"
#include "platform/compression/compression.h"
#include "replica/base/commandes_modification.h"

namespace tq {
namespace {

using mesure::TPlanningSurDisque;
using Horloge = std::chrono::steady_clock;

// A field of /proc/self/status ("VmRSS:", "VmHWM:") in bytes, -1 if unread.
int64_t ChampStatut(const char* champ) {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  const size_t n = std::strlen(champ);
  while (std::getline(statut, ligne))
    if (ligne.compare(0, n, champ) == 0) return std::stoll(ligne.substr(n)) * 1024;
  return -1;
}

// From here on, VmHWM is the peak from now.
void RemettrePicMemoire() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string OctetsDuFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::string octets(static_cast<size_t>(std::filesystem::file_size(chemin)), '\0');
  f.read(octets.data(), static_cast<std::streamsize>(octets.size()));
  return octets;
}

// Seconds to read the file's bytes, then inflate them as zlib compresses
// them, on average over a few rounds.
double SecondesOctetsZlib(const std::string& chemin) {
  std::vector<uint8_t> z, clair;
  {
    const std::string octets = OctetsDuFichier(chemin);
    if (!Deflater(octets.data(), octets.size(), z)) return 0;
  }
  constexpr int kTours = 3;
  const auto debut = Horloge::now();
  for (int i = 0; i < kTours; ++i) {
    const std::string octets = OctetsDuFichier(chemin);
    benchmark::DoNotOptimize(octets.data());
    if (!Inflater(z.data(), z.size(), octets.size(), clair) || clair.size() != octets.size()) return 0;
  }
  return std::chrono::duration<double>(Horloge::now() - debut).count() / kTours;
}

// The base closed and opened again on its file: it holds nothing.
bool RouvrirPlanning(TPlanningSurDisque& p, const std::string& fichier) {
  p.base->Fermer(false, nullptr);
  p.base->FermerFichiers();
  p.base->CreerParametresBase();
  // What the generation and the last load freed goes back to the system, so
  // that the next load's peak is its own.
  malloc_trim(0);
  if (!p.base->SetNomFichier(fichier)) return false;
  p.base->OuvrirFichiers({GOF_LectureEcriture}, 0);
  return true;
}

bool ChargerPlanning(TSupNetBase* base, int64_t n) {
  Ref<IResultat> r(base->Lire(nullptr, nullptr));
  return !(r && r->EstErreur()) && TableCoursDe(base)->NombreArticles() == static_cast<uint32_t>(n);
}

// The planning of n courses generated and saved, its owners among the
// users; false (the benchmark skipped) when it could not be saved.
bool PlanningUniversite(TPlanningSurDisque& p, int64_t n, benchmark::State& state) {
  if (!p.GenererEtEnregistrer(n)) {
    state.SkipWithError("planning not saved");
    return false;
  }
  AjouterSuperviseurPlanning();
  return true;
}

void BM_ChargerPlanningUniversite(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningSurDisque p;
  if (!PlanningUniversite(p, n, state)) return;
  const std::string fichier = p.dossier + "/Planning.tvq";
  const double taille = static_cast<double>(std::filesystem::file_size(fichier));
  double secondes = 0, pic = 0, tables = 0;
  int64_t charges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!RouvrirPlanning(p, fichier)) state.SkipWithError("base file not opened");
    const int64_t avant = ChampStatut("VmRSS:");
    RemettrePicMemoire();
    state.ResumeTiming();
    const auto debut = Horloge::now();
    if (!ChargerPlanning(p.base, n)) state.SkipWithError("load error");
    secondes += std::chrono::duration<double>(Horloge::now() - debut).count();
    state.PauseTiming();
    pic = std::max(pic, static_cast<double>(ChampStatut("VmHWM:") - avant) / taille);
    tables = static_cast<double>(ChampStatut("VmRSS:") - avant) / taille;
    ++charges;
    state.ResumeTiming();
  }
  const double reference = SecondesOctetsZlib(fichier);
  if (charges && reference > 0) state.counters["rapport_octets_zlib"] = secondes / static_cast<double>(charges) / reference;
  state.counters["pic_sur_fichier"] = pic;
  state.counters["tables_sur_fichier"] = tables;
  state.counters["fichier_Mio"] = taille / (1 << 20);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ChargerPlanningUniversite)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Arg(400000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// 10^4 commands, each a new colour for a course spread over the table, in
// the table's stored layout as a change made elsewhere sends it. Two sets
// of colours, applied in turn: each command changes its course.
void BM_ModifierCoursUniversite(benchmark::State& state) {
  const int64_t n = state.range(0);
  TPlanningSurDisque p;
  if (!PlanningUniversite(p, n, state)) return;
  TNetCours* cours = TableCoursDe(p.base);
  constexpr int kCommandes = 10000;
  std::vector<std::unique_ptr<TCommandeModificationArticle>> commandes[2];
  std::vector<uint8_t> stocke(static_cast<size_t>(cours->GetTailleEnregistrement()));
  for (int jeu = 0; jeu < 2; ++jeu) {
    for (int k = 0; k < kCommandes; ++k) {
      const uint32_t article = static_cast<uint32_t>(1 + (static_cast<int64_t>(k) * 104729) % n);
      TypeCoursMemoire c{};
      if (!cours->LireCours(article, c)) continue;
      c.Couleur = 2 * k + jeu + 1;
      Ref<IResultat> e(cours->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&c), stocke.data(), 1, article));
      if (e && e->EstErreur()) continue;
      auto ma = NouvelleCommande<TCommandeModificationArticle>();
      ma->SetNomDonnee(cours->Nom());
      ma->SetGenre(1);
      ma->SetIdent(c.Ident);
      ma->SetEnregistrement(stocke.data(), stocke.size());
      commandes[jeu].push_back(std::move(ma));
    }
  }
  if (commandes[0].size() != kCommandes || commandes[1].size() != kCommandes) {
    state.SkipWithError("courses not found");
    return;
  }
  bool refusee = false;
  auto appliquer = [&](int jeu) {
    for (auto& ma : commandes[jeu]) {
      Ref<IResultat> r(ma->Appliquer(p.base));
      refusee = refusee || (r && r->EstErreur());
    }
  };
  // Once before: the owners' numbers, unknown when the planning was made,
  // are the users' from then on.
  appliquer(1);
  int jeu = 0;
  for (auto _ : state) {
    appliquer(jeu);
    jeu = 1 - jeu;
  }
  if (refusee) state.SkipWithError("command refused");
  state.SetItemsProcessed(state.iterations() * kCommandes);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ModifierCoursUniversite)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Arg(400000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Frames counted, never sent.
class TTramesComptees : public TCommunicationIp {
 public:
  std::string LirePortServeur() override { return {}; }
  void EnvoyerTrame(const TypeInfosEchange&, const std::vector<uint8_t>& trame) override { Octets += trame.size(); }
  size_t Octets = 0;
};

// A record of its 15-byte header alone, framed and compressed, n at a time.
void BM_TramerEnregistrement15Octets(benchmark::State& state) {
  const int64_t n = state.range(0);
  TTramesComptees c;
  for (auto _ : state)
    for (int64_t i = 0; i < n; ++i) c.EnvoyerOrdre({1, GIE_Connexion}, 0x4001);
  benchmark::DoNotOptimize(c.Octets);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_TramerEnregistrement15Octets)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
