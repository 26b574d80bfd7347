// Copies and older bases at a university's size. EnregistrerUneCopieSous of a
// base of n articles with its sync, against writing and syncing the same
// bytes atomically; reading an older base stored one file per table (n
// records, the towns referring to their places by Numero).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/replica_base_mesure.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "replica/base/format_multi_fichier.h"
#include "replica/tests/base_ancienne_essai.h"

namespace tq::essai {
namespace {

void BM_EnregistrerUneCopieSous(benchmark::State& state) {
  const int64_t n = state.range(0);
  TDossierMesure dossier;
  auto b = BaseRemplieFichier(n, dossier.Chemin() + "/Planning.tvq");
  Ref<IResultat> enregistre(b->Enregistrer(nullptr));
  const std::string copie = dossier.Chemin() + "/Copie.tvq";
  for (auto _ : state) {
    Ref<IResultat> e(b->EnregistrerUneCopieSous(copie, {}, false, false));
    if (e) state.SkipWithError(e->GetMessage().c_str());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_EnregistrerUneCopieSous)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The floor: the bytes of the copy written and synced atomically.
void BM_EcrireEtSynchroniserLaCopie(benchmark::State& state) { MesurerEcritureOctetsBase(state); }
BENCHMARK(BM_EcrireEtSynchroniserLaCopie)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void Ecrire16(std::string& o, uint16_t v) { o.append(reinterpret_cast<const char*>(&v), 2); }
void Ecrire32(std::string& o, uint32_t v) { o.append(reinterpret_cast<const char*>(&v), 4); }
void EcrireChaine20(std::string& o, const std::string& t) {
  std::string z(21, '\0');
  z[0] = static_cast<char>(std::min<size_t>(t.size(), 20));
  z.replace(1, std::min<size_t>(t.size(), 20), t.substr(0, 20));
  o += z;
}

// An older base (5.0.0.3) of n / 2 places and n / 2 towns in headerless files.
void EcrireBaseAncienneMesure(const std::string& base, int64_t n) {
  std::string controle(24, '\0');
  const uint16_t mots[] = {5, 0, 0};
  std::memcpy(controle.data(), mots, sizeof mots);
  controle[22] = 3;
  std::string lieux(kTailleLieuAncien, '\xFF'), bourgs(kTailleBourgAncien, '\xFF');
  for (int64_t i = 0; i < n / 2; ++i) {
    EcrireChaine20(lieux, "Lieu " + std::to_string(i));
    Ecrire16(lieux, static_cast<uint16_t>(i));
  }
  for (int64_t i = 0; i < n / 2; ++i) {
    Ecrire32(bourgs, static_cast<uint32_t>(i + 1));
    // The place's Numero: the position of its record in its file.
    Ecrire32(bourgs, static_cast<uint32_t>(kTailleLieuAncien * (1 + i * 7919 % (n / 2))));
    Ecrire16(bourgs, static_cast<uint16_t>(i));
    EcrireChaine20(bourgs, "Bourg " + std::to_string(i));
  }
  EcrireFichierAtomique(base + ".smp", controle);
  EcrireFichierAtomique(base + ".LIE", lieux);
  EcrireFichierAtomique(base + ".BRG", bourgs);
}

void BM_LireBaseAncienneParTable(benchmark::State& state) {
  const int64_t n = state.range(0);
  TDossierMesure dossier;
  EcrireBaseAncienneMesure(dossier.Chemin() + "/Plan", n);
  EnregistrerFormattersFichiersBase();
  TBaseAncienneEssai b;
  TypeVersion v{};
  v.Majeur = 5;
  v.Build = 3;
  b.SetVersionBase(v, true);
  b.SetNomFichier(dossier.Chemin() + "/Plan.smp");
  b.OuvrirFichiers({GOF_LectureSeule}, 0);
  for (auto _ : state) {
    b.CreerParametresBase();
    Ref<IResultat> r(b.Lire(nullptr, nullptr));
    if (r && r->EstErreur()) state.SkipWithError(r->GetMessage().c_str());
    benchmark::DoNotOptimize(b.bourgs->NombreArticles());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_LireBaseAncienneParTable)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq::essai
