// The remote service framework's descriptions and article-number
// serialisers: a synthetic table of 51 proxies of 11 methods each (about
// 560 method descriptions) written and read back (aim: under 5 ms), and
// arrays of n articles converted to IDENTs and back through a table of 10^5
// articles of the current base, n = 10 to 10^5 (aim: 10 million IDENTs a
// second or more, n log n at most).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/containers/arrays.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/civilite.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/serialisateurs_articles.h"

namespace tq {
namespace {

// Times two kinds of round trip through a TMemoryStream and a TBinaryFormatter. The first declares
// one synthetic interface, described by the constants below, on a list of proxies, then writes
// their method descriptions and reads them back as objects. The other two take article numbers
// from a shared CIVILITE table, serialise them and deserialise them into a fresh parameter, once
// from a TArrayOfNumero and once from a plain vector. Setup stays outside the timed loops, the
// stream has to be rewound between writing and reading, and the reading must follow the order of
// the writing.
constexpr TInfoType kCardinalBench{.Nom = "Cardinal", .Genre = TypeGenreType::Entier};
constexpr TInfoType kChaineBench{.Nom = "string", .Genre = TypeGenreType::Chaine};
// Values 1 to 52 held as a set of bits: 52 bits fill six bytes and half of a seventh, which gives
// Taille 7. The size has to follow if the range grows.
constexpr TInfoType kSemainesBench{
    .Nom = "TypeDomaineHebdomadaire", .Genre = TypeGenreType::Ensemble, .Taille = 7, .Minimum = 1, .Maximum = 52};
constexpr TInfoType kResultatBench{.Nom = "IResultat", .Genre = TypeGenreType::Interface, .Guid = IResultat::IID};
// Element and Tableau describe the same element type from two sides, so they must change together.
constexpr TInfoType kCardinauxBench{.Nom = "TCardinalDynArray",
                                    .Genre = TypeGenreType::Tableau,
                                    .Element = &kCardinalBench,
                                    .Tableau = &kOperationsTableau<std::vector<uint32_t>>};
// The methods below take slices of this list by position, so inserting or moving an entry changes
// their signatures without a compile error. For example, subspan(1, 4) gives Creer the entries
// ALibelle to ANumeroCree, and subspan(3, 1) is ATableau alone.
constexpr TInfoParametreInterface kParametresBench[] = {
    {"ANumero", 0, &kCardinalBench},
    {"ALibelle", kParamConst, &kChaineBench},
    {"ASemaines", kParamConst, &kSemainesBench},
    {"ATableau", kParamConst, &kCardinauxBench},
    {"ANumeroCree", kParamOut, &kCardinalBench},
};
constexpr TInfoMethodeInterface kMethodesBench[] = {
    {"Creer", TypeConventionAppel::Stdcall, &kResultatBench, std::span(kParametresBench).subspan(1, 4)},
    {"Modifier", TypeConventionAppel::Stdcall, &kResultatBench, std::span(kParametresBench).first(2)},
    {"ModifierSemaines", TypeConventionAppel::Stdcall, &kResultatBench, std::span(kParametresBench).first(3)},
    {"Supprimer", TypeConventionAppel::Stdcall, &kResultatBench, std::span(kParametresBench).first(1)},
    {"SupprimerTableau", TypeConventionAppel::Stdcall, &kResultatBench, std::span(kParametresBench).subspan(3, 1)},
    {"Dupliquer", TypeConventionAppel::Stdcall, &kResultatBench, kParametresBench},
    {"Lire", TypeConventionAppel::Safecall, &kChaineBench, std::span(kParametresBench).first(1)},
    {"Compter", TypeConventionAppel::Stdcall, &kCardinalBench, std::span(kParametresBench).subspan(3, 1)},
};
constexpr TInfoInterfaceService kInterfaceBench{"IServiceBench", "ServiceTQ_Bench", TGUID{}, nullptr, true,
                                                kMethodesBench};

void BM_DescriptionsProxies(benchmark::State& state) {
  std::vector<std::unique_ptr<TProxyAutoServiceInvocable, void (*)(TProxyAutoServiceInvocable*)>> proxies;
  int32_t methodes = 0;
  for (int i = 0; i < 51; ++i) {
    // The proxy is given up through Liberer, not delete, so the unique_ptr carries its own
    // deleter.
    proxies.emplace_back(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false),
                         [](TProxyAutoServiceInvocable* p) { p->Liberer(); });
    proxies.back()->DeclarerInterface(kInterfaceBench);
    // Has to come after DeclarerInterface, which gives the proxy the method that is looked up
    // here.
    proxies.back()->ChercherMethode("Supprimer")->AffecterSerialisateur(
        "ANumero", TSerialisateurNumeroArticle::Creer("CIVILITE", kAccepterNul));
    methodes += proxies.back()->NombreMethodes();
  }
  for (auto _ : state) {
    TMemoryStream flux;
    {
      // The inner block ends the writer's life before the stream is rewound, so the writer and the
      // reader never share the stream.
      TBinaryFormatter f(&flux, false);
      for (const auto& p : proxies) {
        // The count precedes the descriptions because the reading loop relies on it: it reads n,
        // then exactly n objects. Both loops must change together.
        f.EcrireInteger(p->NombreMethodes());
        for (int32_t m = 0; m < p->NombreMethodes(); ++m)
          f.EcrireObjet(static_cast<IObjetSerialisable*>(p->GetMethode(m)), TFSComplet::Format());
      }
    }
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false);
    f.SetClassesPermises({TObjetSerialisable::ClasseStatique()});
    // Failures are asked for as exceptions because nothing in the loop tests what LireObjet
    // returns.
    f.SetLeverExceptions(true);
    int32_t lues = 0;
    for (size_t p = 0; p < proxies.size(); ++p) {
      int32_t n = 0;
      f.LireInteger(n);
      for (int32_t m = 0; m < n; ++m) {
        Ref<IInterface> lu = f.LireObjet(TFSComplet::Format());
        LibererObjetLu(lu);
        ++lues;
      }
    }
    benchmark::DoNotOptimize(lues);
  }
  // Summed once during setup, so it is the number of descriptions per iteration, not a total over
  // the run.
  state.counters["methodes"] = methodes;
}
BENCHMARK(BM_DescriptionsProxies)->Unit(benchmark::kMillisecond);

// The current base with 10^5 civilities; their articles in random order.
struct TTableCivilitesBench {
  mesure::TApplicationModeleEnCours application;
  std::vector<uint32_t> articles;
  TTableCivilitesBench() {
    TNetXi* t = application.base->ChercherTable("CIVILITE");
    for (int i = 0; i < 100000; ++i) {
      TypeCiviliteMemoire c;
      ViderEnregistrementCivilite(c);
      std::string nom(5, '0');
      // Writes i in base 36 on five digits, from the right: 35 gives "0000Z", 36 gives "00010" and
      // 99,999 gives "0255R". Five digits allow over 60 million values, so the 100,000 names are
      // all different.
      for (int k = 4, v = i; k >= 0; --k, v /= 36) nom[static_cast<size_t>(k)] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
      SetNomCivilite(c, nom);
      uint32_t article = 0;
      // The returned result is dropped at once; success is judged by article no longer being 0.
      // The benchmarks index the first n entries of articles, so the run at n = 100,000 needs
      // every creation to have succeeded.
      Ref<IResultat>(t->CreerArticle(&c, article));
      if (article) articles.push_back(article);
    }
    // The fixed seed gives the same order on each run with a given standard library, so timings
    // can be compared.
    std::shuffle(articles.begin(), articles.end(), std::mt19937(7));
  }
};

TTableCivilitesBench& CivilitesBench() {
  return mesure::FixtureGardee<TTableCivilitesBench>();
}

void BM_TableauNumerosArticles(benchmark::State& state) {
  TTableCivilitesBench& t = CivilitesBench();
  const auto n = static_cast<size_t>(state.range(0));
  std::unique_ptr<TSerialisateurTableauNumerosArticles, void (*)(TSerialisateurTableauNumerosArticles*)> s(
      TSerialisateurTableauNumerosArticles::Creer("CIVILITE"), [](TSerialisateurTableauNumerosArticles* x) { x->Liberer(); });
  TArrayOfNumero* tableau = TArrayOfNumero::CreateAvecOptions(false, false);
  for (size_t i = 0; i < n; ++i) tableau->Ajouter(t.articles[i]);
  TParametrePossede envoye(s->CreerParametre());
  static_cast<TParametreObject*>(envoye.get())->SetValeur(tableau);
  // Nothing else here frees tableau: this flag leaves it to the parameter.
  static_cast<TParametreObject*>(envoye.get())->SetLibererValeur(true);
  for (auto _ : state) {
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false);
    s->SerialiserValeur(envoye.get(), &f, false);
    flux.SetPosition(0);
    // Received sorted without duplicates: the sort is n log n.
    flux.Seek(4, soBeginning);
    // Overwrites bytes 4 and 5 of the value just written, in place, so the articles after them are
    // kept. This relies on the serialiser's layout: if the two flags move, the offset must move
    // too.
    const char drapeaux[2] = {1, 0};
    flux.Write(drapeaux, 2);
    flux.SetPosition(0);
    TParametrePossede recu(s->CreerParametre());
    s->DeserialiserValeur(recu.get(), &f, false);
    benchmark::DoNotOptimize(recu.get());
  }
  // An item is one article number written and read back, so the rate covers both directions.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableauNumerosArticles)->RangeMultiplier(10)->Range(10, 100000)->Complexity();

void BM_DynArrayNumerosArticles(benchmark::State& state) {
  TTableCivilitesBench& t = CivilitesBench();
  const auto n = static_cast<size_t>(state.range(0));
  std::unique_ptr<TSerialisateurDynArrayNumerosArticles, void (*)(TSerialisateurDynArrayNumerosArticles*)> s(
      TSerialisateurDynArrayNumerosArticles::Creer("CIVILITE"), [](TSerialisateurDynArrayNumerosArticles* x) { x->Liberer(); });
  std::vector<uint32_t> articles(t.articles.begin(), t.articles.begin() + static_cast<std::ptrdiff_t>(n));
  TParametrePossede envoye(s->CreerParametre());
  // The vector is declared before envoye and so outlives it.
  s->LireValeur({&articles, &InfoTypeCardinalDynArray()}, envoye.get());
  for (auto _ : state) {
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false);
    s->SerialiserValeur(envoye.get(), &f, false);
    flux.SetPosition(0);
    TParametrePossede recu(s->CreerParametre());
    s->DeserialiserValeur(recu.get(), &f, false);
    benchmark::DoNotOptimize(recu.get());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DynArrayNumerosArticles)->RangeMultiplier(10)->Range(10, 100000)->Complexity();

}  // namespace
}  // namespace tq
