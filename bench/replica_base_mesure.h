// What the benchmarks of base files share: a temporary folder, a
// single-file base of n articles in two tables, the second referring to the
// first, and the floor of its writes (its bytes written and synced).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "platform/fichiers/ecriture_atomique.h"
#include "replica/tests/entites_decrites_essai.h"

namespace tq::essai {

// A temporary folder removed at the end.
class TDossierMesure {
 public:
  TDossierMesure() {
    std::string modele = (std::filesystem::temp_directory_path() / "bench_fichier_base_XXXXXX").string();
    if (::mkdtemp(modele.data())) chemin_ = modele;
  }
  ~TDossierMesure() {
    std::error_code ec;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, ec);
  }
  TDossierMesure(const TDossierMesure&) = delete;
  TDossierMesure& operator=(const TDossierMesure&) = delete;
  const std::string& Chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

// n / 2 places and n / 2 towns, each town in one place; created as the base
// file nom when one is given.
inline std::unique_ptr<TBaseFichierEssai> BaseRemplieFichier(int64_t n, const std::string& nom = "") {
  auto b = nom.empty() ? BaseFichierVide() : BaseFichierCreee(nom);
  std::vector<uint32_t> lieux;
  for (int64_t i = 0; i < n / 2; ++i) lieux.push_back(CreerLieu(b->lieux, "Lieu " + std::to_string(i), static_cast<uint32_t>(i)));
  for (int64_t i = 0; i < n / 2; ++i)
    CreerBourg(b->bourgs, lieux[static_cast<size_t>(i * 7919 % (n / 2))], static_cast<int32_t>(i), "Bourg " + std::to_string(i));
  return b;
}

// The bytes of the base file of BaseRemplieFichier(n).
inline std::string OctetsBaseRemplie(int64_t n) {
  auto b = BaseRemplieFichier(n);
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> r(b->Ecrire(&f, nullptr));
  // After the stream value's size.
  return std::string(flux.Contenu().substr(4));
}

// The floor of a save or a copy of BaseRemplieFichier(range(0)): the same
// bytes written and synced atomically.
inline void MesurerEcritureOctetsBase(benchmark::State& state) {
  const int64_t n = state.range(0);
  TDossierMesure dossier;
  const std::string octets = OctetsBaseRemplie(n);
  const std::string nom = dossier.Chemin() + "/Octets.tvq";
  for (auto _ : state) benchmark::DoNotOptimize(EcrireFichierAtomique(nom, octets));
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

}  // namespace tq::essai
