// Typed values and parameters through the binary formatter: from 16 384 to a
// million cardinals by their value methods, and trees of 110 to 111 110
// parameters (nodes of ten parameters, two to five levels, leaves of mixed
// value types).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/serialisation/binary_formatter.h"
#include "base/valeurs/parametres.h"

namespace tq {
namespace {

// Measures the binary formatter at two scales: bare cardinals through their value methods, and
// whole trees of parameters as native objects. Arbre builds a tree recursively, with Feuille
// supplying the last level, and each TNoeudEssai owns its parameters. Every iteration rewrites the
// same stream from the start, rewinds it and reads everything back.
constexpr TypeDomaine kSemaines{0x0000'0F0F'0F0F'0F0Eull};

// A node of the tree: a list of owned parameters.
class TNoeudEssai : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TNoeudEssai, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
  ~TNoeudEssai() override {
    for (TCustomParametre* p : parametres) delete p;
  }
  // The inherited part comes first, then the count, then the parameters; Deserialiser must read in
  // exactly this order.
  void Serialiser(IFormatter* f, TClasseFormat format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(static_cast<int32_t>(parametres.size()));
    for (TCustomParametre* p : parametres) f->EcrireObjetNatif(p, format);
  }
  void Deserialiser(IFormatter* f, TClasseFormat format) override {
    TObjetSerialisable::Deserialiser(f, format);
    int32_t n = 0;
    f->LireInteger(n);
    for (int32_t i = 0; i < n; ++i) {
      TObject* o = f->LireObjetNatif(format);
      // An object of another class is freed rather than kept, so the list may end up shorter than
      // the count read. Parameters are appended without clearing the list, which suits a newly
      // created node.
      if (auto* p = Comme<TCustomParametre>(o))
        parametres.push_back(p);
      else
        delete o;
    }
  }
  std::vector<TCustomParametre*> parametres;
};

// The type follows i modulo 5, so the ten leaves of a node hold two of each type. For i = 7 the
// remainder is 2, which gives a real of 10.5; the booleans are true for 4 and false for 9.
TCustomParametre* Feuille(int i) {
  switch (i % 5) {
    case 0: {
      auto* p = TParametreCardinal::CreateAvecNom("Numero", false);
      p->SetValeur(static_cast<uint32_t>(i));
      return p;
    }
    case 1: {
      auto* p = TParametreString::CreateAvecNom("Libelle", false);
      p->SetValeur("Salle de travaux dirigés");
      return p;
    }
    case 2: {
      auto* p = TParametreReal::CreateAvecNom("Duree", false);
      p->SetValeur(1.5 * i);
      return p;
    }
    case 3: {
      auto* p = TParametreDomaine::CreateAvecNom("Semaines", false);
      p->SetValeur(kSemaines);
      return p;
    }
    default: {
      auto* p = TParametreBooleen::CreateAvecNom("Actif", false);
      p->SetValeur(i % 2 == 0);
      return p;
    }
  }
}

// niveau counts down to 1, where the leaves are made, so it must be at least 1. Arbre(2) gives ten
// object parameters, each holding a node of ten leaves.
TNoeudEssai* Arbre(int niveau) {
  auto* noeud = Nouveau<TNoeudEssai>(false, nullptr, false);
  for (int i = 0; i < 10; ++i) {
    if (niveau == 1) {
      noeud->parametres.push_back(Feuille(i));
      continue;
    }
    auto* p = TParametreObject::CreateAvecNom("Enfant", false);
    p->SetValeur(Arbre(niveau - 1));
    // The parameter then frees its child node, so deleting the root releases the whole tree.
    p->SetLibererValeur(true);
    noeud->parametres.push_back(p);
  }
  return noeud;
}

void BM_CardinauxEcritsEtRelus(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>());
  for (auto _ : state) {
    f->GetFlux()->SetSize(0);
    for (uint32_t i = 0; i < n; ++i) TMethodesCardinal::Ecrire(i, f.get(), TFSComplet::Format());
    f->GetFlux()->SetPosition(0);
    uint64_t somme = 0;
    for (uint32_t i = 0; i < n; ++i) somme += TMethodesCardinal::Lire(f.get(), TFSComplet::Format());
    // Using the sum keeps the compiler from dropping the reads as unused.
    benchmark::DoNotOptimize(somme);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_CardinauxEcritsEtRelus)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ArbreDeParametres(benchmark::State& state) {
  // The meta information of each class in the tree is requested before the loop, so that a first
  // request is not timed.
  ObtenirMetaInfo(TNoeudEssai::ClasseStatique());
  for (TClasse c : {TParametreCardinal::ClasseStatique(), TParametreString::ClasseStatique(),
                    TParametreReal::ClasseStatique(), TParametreDomaine::ClasseStatique(),
                    TParametreBooleen::ClasseStatique(), TParametreObject::ClasseStatique()})
    ObtenirMetaInfo(c);
  const int niveaux = static_cast<int>(state.range(0));
  std::unique_ptr<TNoeudEssai> arbre(Arbre(niveaux));
  int64_t parametres = 0;
  // Adds ten to the power of each level: two levels give 10 + 100 = 110, five give 111110.
  for (int64_t k = 10, i = 0; i < niveaux; ++i, k *= 10) parametres += k;
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>());
  // A reader creates only the classes it is told it may.
  f->SetClassesPermises({TNoeudEssai::ClasseStatique(), TCustomParametre::ClasseStatique()});
  for (auto _ : state) {
    f->GetFlux()->SetSize(0);
    f->EcrireObjetNatif(arbre.get(), TFSComplet::Format());
    f->GetFlux()->SetPosition(0);
    // The tree read back is destroyed within the iteration, so its release counts in the time.
    std::unique_ptr<TObject> relu(f->LireObjetNatif(TFSComplet::Format()));
    benchmark::DoNotOptimize(relu.get());
  }
  state.SetItemsProcessed(state.iterations() * parametres);
  state.SetComplexityN(parametres);
}
BENCHMARK(BM_ArbreDeParametres)->DenseRange(2, 5)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
