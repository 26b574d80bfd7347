// Holidays, availabilities and attached files at a university's size: 10^6
// holiday tests among up to 200 holidays, the walk over the availabilities
// of every resource (20 each), the read of a 100 MB attached file beside
// reading and hashing the same bytes, and the search for missing files among
// up to 10^4 files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/ressource.h"
#include "platform/crypto/crypto.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;

// The application's current base, with its name under a private folder.
struct TBaseCouranteBench {
  // The application class is set before the application is first asked for. The base belongs to
  // the application: base is only a borrowed pointer, which the destructor does not delete.
  TBaseCouranteBench() {
    DefinirClasseApplication(mesure::TApplicationModeleMesure::ClasseStatique());
    GetApplicationQuorv();
    base = dynamic_cast<TBaseModeleMesure*>(GetNetBaseApplication(0));
    std::string modele = (std::filesystem::temp_directory_path() / "dispo_bench_XXXXXX").string();
    // mkdtemp writes the unique suffix into modele itself, so the name is copied to dossier only
    // after the call succeeds.
    if (::mkdtemp(modele.data())) dossier = modele;
    base->SetNomFichier(dossier + "/Plan.tvq");
  }
  // The application is ended before its class is put back and its folder removed. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  ~TBaseCouranteBench() {
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
    std::error_code e;
    std::filesystem::remove_all(dossier, e);
  }
  TBaseModeleMesure* base = nullptr;
  std::string dossier;
};

constexpr double kPremierJour = 45901;

// Holiday i starts 3 i days after kPremierJour and ends the next day, leaving a free day before
// the following one: i = 1 gives 45904 to 45905.
void BM_EstJourFerie(benchmark::State& state) {
  TBaseCouranteBench b;
  TNetJourFerie* t = TableJoursFeriesDe(b.base);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    TypeJourFerieMemoire j{};
    j.DateDebut = kPremierJour + 3 * i;
    j.DateFin = j.DateDebut + 1;
    uint32_t article = 0;
    Ref<IResultat>(t->CreerArticle(&j, article));
  }
  std::mt19937 alea(45);
  // The dates are drawn before timing. Their number, 65,536, is a power of two, so the mask 0xFFFF
  // below wraps the index; a million tests go through the table about 15 times.
  std::vector<double> dates(1 << 16);
  // The dates overrun both ends of the holidays: with 12 of them they run from 45891 to 45947,
  // while the last holiday ends on 45935.
  for (double& d : dates) d = kPremierJour - 10 + std::uniform_int_distribution<int>(0, 3 * n + 20)(alea);
  // A first test outside the timing loop, so that what the first use costs is not measured.
  int64_t feries = EstJourFerie(kPremierJour);
  for (auto _ : state) {
    for (int k = 0; k < 1000000; ++k) feries += EstJourFerie(dates[static_cast<size_t>(k) & 0xFFFF]);
    benchmark::DoNotOptimize(feries);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EstJourFerie)->RangeMultiplier(4)->Range(12, 200)->Complexity()->Unit(benchmark::kMillisecond);

// donnees must point to an int64_t, as the walk passes it untyped. The answer false lets the walk
// continue to the next availability.
bool CompterDispo(void* donnees) {
  ++*static_cast<int64_t*>(donnees);
  return false;
}

void BM_PourChaqueDisponibilite(benchmark::State& state) {
  TBaseCouranteBench b;
  TNetRessource* ressources = TableRessourcesDe(b.base);
  TNetDisponibiliteRessource* t = TableDisponibilitesRessourcesDe(b.base);
  const int n = static_cast<int>(state.range(0));
  std::vector<uint32_t> articles;
  for (int i = 0; i < n; ++i) {
    TypeRessourceMemoire r{};
    r.Genre = GenreProfesseur;
    r.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(i));
    uint32_t article = 0;
    Ref<IResultat>(ressources->CreerArticle(&r, article));
    articles.push_back(article);
    for (int k = 0; k < 20; ++k) {
      TypeDisponibiliteMemoire d{};
      d.Article = article;
      // k = 0, 4, 8, 12 and 16 give GRVoeu, so each resource has 5 of that kind and 15 of
      // GRDisponibilite, the kind the walk asks for.
      d.Genre = k % 4 ? GRDisponibilite : GRVoeu;
      d.PlaceDebut = static_cast<uint32_t>(k);
      d.PlaceFin = static_cast<uint32_t>(k + 2);
      // Two neighbouring weeks, starting one bit further for each k: k = 0 sets bits 1 and 2, k =
      // 19 sets bits 20 and 21.
      d.Semaines.Bits = uint64_t{0x3} << (1 + k % 50);
      uint32_t a = 0;
      Ref<IResultat>(t->CreerArticle(&d, a));
    }
  }
  const TypeDomaine semaines{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  // The indexes sort what was added on their first search: not measured.
  int64_t avant = 0;
  // The walk takes no resource argument: it works on the current record of the resource table,
  // which XiLire must position first, here and in the timed loop.
  XiLire(ressources->GetXi(), articles.front());
  PourChaqueDisponibilite(&CompterDispo, &avant, GRDisponibilite, false, semaines);
  for (auto _ : state) {
    int64_t vus = 0;
    for (uint32_t r : articles) {
      XiLire(ressources->GetXi(), r);
      PourChaqueDisponibilite(&CompterDispo, &vus, GRDisponibilite, false, semaines);
    }
    benchmark::DoNotOptimize(vus);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_PourChaqueDisponibilite)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_LireFichierExterne(benchmark::State& state) {
  TBaseCouranteBench b;
  TNetFichierExterne* t = TableFichiersExternesDe(b.base);
  // The argument is in units of 2^20 bytes: 100 gives 104,857,600.
  const int64_t taille = state.range(0) << 20;
  TMemoryStream contenu;
  contenu.SetSize(taille);
  // i * 131 alone would repeat every 256 bytes; the second term shifts the pattern by one in each
  // block of 4096. BM_LireEtHacherOctets writes the same bytes.
  for (int64_t i = 0; i < taille; ++i) contenu.Memory()[i] = static_cast<char>(i * 131 + (i >> 12));
  uint32_t article = 0;
  t->AjouterFichier("gros.bin", kGenreDocumentJoint, article, contenu);
  for (auto _ : state) {
    // Declared inside the loop, so that each pass obtains and frees its buffer, as the vector does
    // in BM_LireEtHacherOctets.
    std::unique_ptr<TMemoryStream> lu;
    t->LireFichier(article, lu);
    benchmark::DoNotOptimize(lu->Memory());
  }
  state.SetBytesProcessed(state.iterations() * taille);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireFichierExterne)->RangeMultiplier(10)->Range(1, 100)->Complexity()->Unit(benchmark::kMillisecond);

// What LireFichier is measured against: the same file read whole into
// memory and hashed.
void BM_LireEtHacherOctets(benchmark::State& state) {
  // Only the private folder is used here; the base's destructor removes it with the file.
  TBaseCouranteBench b;
  const int64_t taille = state.range(0) << 20;
  const std::string chemin = b.dossier + "/gros.bin";
  {
    std::vector<char> o(static_cast<size_t>(taille));
    for (int64_t i = 0; i < taille; ++i) o[static_cast<size_t>(i)] = static_cast<char>(i * 131 + (i >> 12));
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the first read opens the file.
    std::ofstream(chemin, std::ios::binary).write(o.data(), taille);
  }
  for (auto _ : state) {
    std::vector<char> o(static_cast<size_t>(taille));
    std::ifstream(chemin, std::ios::binary).read(o.data(), taille);
    uint8_t e[kTailleMd5];
    Md5(o.data(), o.size(), e);
    benchmark::DoNotOptimize(e);
  }
  state.SetBytesProcessed(state.iterations() * taille);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireEtHacherOctets)->RangeMultiplier(10)->Range(1, 100)->Complexity()->Unit(benchmark::kMillisecond);

void BM_GetFichiersObsoletesDuGenre(benchmark::State& state) {
  TBaseCouranteBench b;
  TNetFichierExterne* t = TableFichiersExternesDe(b.base);
  const int n = static_cast<int>(state.range(0));
  std::string dossier;
  t->GetDossierGenre(kGenreDocumentJoint, dossier);
  // n articles in 100 folders; one in 10 files missing from disk.
  for (int i = 0; i < n; ++i) {
    TMemoryStream c;
    c.Write("x", 1);
    uint32_t article = 0;
    // The article's name is given with a backslash, the path on disk with a slash: i = 120 gives
    // 20\f120.txt here and 20/f120.txt in the removal.
    const std::string relatif = std::to_string(i % 100) + "\\f" + std::to_string(i) + ".txt";
    t->AjouterFichier(relatif, kGenreDocumentJoint, article, c);
    // Since i and i % 100 have the same last digit, the files removed are all those of folders 0,
    // 10, 20 up to 90: these end up empty and the other folders stay complete.
    if (i % 10 == 0) std::filesystem::remove(dossier + "/" + std::to_string(i % 100) + "/f" + std::to_string(i) + ".txt");
  }
  // A listing before the timing loop, so that the cost of the first search is left out.
  std::vector<uint32_t> avant;
  t->GetFichiersDuGenre(kGenreDocumentJoint, avant);
  for (auto _ : state) {
    std::vector<uint32_t> obsoletes;
    t->GetFichiersObsoletesDuGenre(kGenreDocumentJoint, obsoletes);
    benchmark::DoNotOptimize(obsoletes.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GetFichiersObsoletesDuGenre)->RangeMultiplier(10)->Range(100, 10000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
