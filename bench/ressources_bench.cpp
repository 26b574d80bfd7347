// The resources table at a university's size: a base of n resources read
// again from the data server's stream value (conversion of every record by
// genre, sixteen indexes with collated names), the look-up by external
// identifier, and a walk of every teacher in name order on the current base.
// A quarter of the resources are TD groups and options with a partition,
// resolved once the whole base is read.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/civilite.h"
#include "model/entities/partition.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

void AjouterUtilisateursRessourcesBench() {
  static const bool fait = [] {
    const char* logins[] = {"ABC", "DEF", "GHI"};
    for (uint32_t i = 0; i < 3; ++i) {
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      u.Numero = i + 1;
      u.Nom = Type_ChaineCourte32::DepuisTexte(logins[i]);
      u.Identifiant = CrypterIdentifiant(logins[i]);
      BaseUtilisateurs().AjouterUtilisateur(u);
    }
    return true;
  }();
  (void)fait;
}

uint32_t CreerEnAttenteRessources(TNetBase& b, const char* table) {
  TNetXi* t = b.ChercherTable(table);
  std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
  uint32_t article = 0;
  Ref<IResultat>(t->CreerArticle(r.data(), article));
  return article;
}

// n resources: 40% teachers, then classes, TD groups, options and rooms,
// with names, first names, codes, identifiers, owners and references.
void RemplirRessources(TSupNetBase& b, int64_t n) {
  AjouterUtilisateursRessourcesBench();
  std::vector<uint32_t> calendriers, cursus, civilites, partitions;
  for (int i = 0; i < 5; ++i) calendriers.push_back(CreerEnAttenteRessources(b, "CALENDRIER"));
  for (int i = 0; i < 20; ++i) cursus.push_back(CreerEnAttenteRessources(b, "CURSUS"));
  // Civility names are unique: the empty one, then two others.
  for (const char* nom : {"", "M.", "Mme"}) {
    TypeCiviliteMemoire c{};
    SetNomCivilite(c, nom);
    uint32_t civilite = 0;
    Ref<IResultat>(b.ChercherTable("CIVILITE")->CreerArticle(&c, civilite));
    civilites.push_back(civilite);
  }
  // The partitions of one class, each of its own name.
  TypeRessourceMemoire classe{};
  classe.Genre = GenreClasse;
  classe.Nom = Type_ChaineCourte30::DepuisTexte("Classe des partitions");
  uint32_t proprietaire = 0;
  Ref<IResultat>(TableRessourcesDe(&b)->CreerArticle(&classe, proprietaire));
  for (int i = 0; i < 100; ++i) {
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(i));
    p.Classe = proprietaire;
    uint32_t article = 0;
    Ref<IResultat>(TablePartitionsDe(&b)->CreerArticle(&p, article));
    partitions.push_back(article);
  }
  TypeSiteMemoire s{};
  SetNomSite(s, "Campus");
  uint32_t site = 0;
  Ref<IResultat>(b.ChercherTable("SITE")->CreerArticle(&s, site));
  const TypeIdentifiantCrypte proprietaires[] = {CrypterIdentifiant("ABC"), CrypterIdentifiant("DEF"),
                                                 CrypterIdentifiant("GHI")};
  const uint8_t genres[10] = {0, 0, 0, 0, 2, 2, 3, 3, 4, 5};
  const char* noms[] = {"Dupont", "Martin", "Bernard", "Petit", "Durand", "Leroy", "Moreau", "Lefèvre"};
  std::mt19937 alea(41);
  TNetRessource* t = TableRessourcesDe(&b);
  for (int64_t i = 0; i < n; ++i) {
    TypeRessourceMemoire r{};
    r.Genre = genres[alea() % 10];
    r.Nom = Type_ChaineCourte30::DepuisTexte(std::string(noms[alea() % 8]) + " " + std::to_string(i));
    r.Code = Type_ChaineCourte16::DepuisTexte("C" + std::to_string(i % 5000));
    r.Identifiant = Type_ChaineCourte80::DepuisTexte("ID-" + std::to_string(i));
    r.EstPublie = 1;
    r.EffectifSaisi = alea() % 40;
    r.DomaineModifie.Bits = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
    AffecterReferenceUtilisateur(r.Proprietaire, proprietaires[alea() % 3]);
    if (r.Genre == GenreProfesseur) {
      r.Prenom = Type_ChaineCourte30::DepuisTexte("Prénom " + std::to_string(alea() % 300));
      r.Email = Type_ChaineCourte50::DepuisTexte("p" + std::to_string(i) + "@exemple.fr");
      r.Professeur.Civilite = civilites[alea() % civilites.size()];
      r.Professeur.QuotiteService = 19200;
      r.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte("+33");
    } else if (r.Genre == GenreSalle) {
      r.Salle.NombreSalles = 1;
      r.Salle.Site = site;
    } else {
      r.Eleves.Calendrier = calendriers[alea() % calendriers.size()];
      r.Eleves.Cursus = cursus[alea() % cursus.size()];
      r.Eleves.LiensSelonEleves = 1;
      if (r.Genre == GenreTD || r.Genre == GenreOption) r.Partition = partitions[alea() % partitions.size()];
    }
    uint32_t article = 0;
    Ref<IResultat>(t->CreerArticle(&r, article));
  }
}

std::string ValeurBaseRessources(int64_t n) {
  TBaseModeleMesure b;
  RemplirRessources(b, n);
  return ValeurEcrite(b);
}

void BM_RelireRessources(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string valeur = ValeurBaseRessources(n);
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    // The n resources and the class of the partitions.
    if (TableRessourcesDe(&b)->NombreArticles() != static_cast<uint32_t>(n + 1)) state.SkipWithError("resources lost");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireRessources)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ChercherRessourceParIdentifiant(benchmark::State& state) {
  const int64_t n = state.range(0);
  mesure::TApplicationModeleEnCours application;
  RemplirRessources(*application.base, n);
  std::vector<std::string> identifiants;
  for (int64_t i = 0; i < n; ++i) identifiants.push_back("ID-" + std::to_string(i));
  std::mt19937 alea(42);
  for (auto _ : state) {
    const std::string& identifiant = identifiants[alea() % identifiants.size()];
    for (uint8_t genre : {GenreProfesseur, GenreClasse}) benchmark::DoNotOptimize(ChercherRessourceParIdentifiant(genre, identifiant));
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ChercherRessourceParIdentifiant)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

// n teachers among 2.5 n resources, each made current and counted.
void BM_ParcourirProfesseurs(benchmark::State& state) {
  const int64_t n = state.range(0);
  mesure::TApplicationModeleEnCours application;
  RemplirRessources(*application.base, n * 5 / 2);
  uint32_t vus = 0;
  for (auto _ : state) {
    vus = 0;
    PourChaqueRessourceDuGenre(GenreProfesseur, [&] {
      ++vus;
      return false;
    });
    benchmark::DoNotOptimize(vus);
  }
  state.counters["professeurs"] = vus;
  state.SetComplexityN(n);
}
BENCHMARK(BM_ParcourirProfesseurs)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// ---- The resource relations: n of them over n / 5 resources read again
// (the copies of both sides, eleven indexes), and the members of a grouping
// of 40 classes.

// n / 5 resources with their relations with themselves, a grouping of 40
// classes, then random containments (groupings of classes, TD groups and
// options, classes of their TD groups and options, rooms of rooms) up to n
// relations. The grouping's article.
uint32_t RemplirRelationsRessources(TSupNetBase& b, int64_t n) {
  RemplirRessources(b, n / 5 - 101);
  TNetRessource* ressources = TableRessourcesDe(&b);
  TNetRelationRessources* relations = TableRelationsRessourcesDe(&b);
  auto relation = [&](uint32_t a, uint32_t c) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = a;
    r.Ressource2 = c;
    uint32_t article = 0;
    Ref<IResultat> refus(relations->CreerArticle(&r, article));
  };
  std::vector<uint32_t> parGenre[6];
  for (uint32_t r = 1; r <= ressources->NombreArticles(); ++r) parGenre[ressources->Genre(r)].push_back(r);
  for (int i = 0; i <= 100; ++i) {
    TypeRessourceMemoire g{};
    g.Genre = GenreGroupe;
    g.Nom = Type_ChaineCourte30::DepuisTexte("Regroupement " + std::to_string(i));
    uint32_t article = 0;
    Ref<IResultat>(ressources->CreerArticle(&g, article));
    parGenre[GenreGroupe].push_back(article);
  }
  for (uint32_t r = 1; r <= ressources->NombreArticles(); ++r) relation(r, r);
  const uint32_t groupe = parGenre[GenreGroupe][0];
  for (size_t i = 0; i < 40; ++i) relation(groupe, parGenre[GenreClasse][i]);
  // Its members stay those 40.
  parGenre[GenreGroupe].erase(parGenre[GenreGroupe].begin());
  std::mt19937 alea(43);
  auto parmi = [&](uint8_t genre) {
    const std::vector<uint32_t>& v = parGenre[genre];
    return v[alea() % v.size()];
  };
  while (relations->NombreArticles() < static_cast<uint32_t>(n)) {
    switch (alea() % 4) {
      case 0: relation(parmi(GenreGroupe), parmi(static_cast<uint8_t>(GenreClasse + alea() % 3))); break;
      case 1: relation(parmi(GenreClasse), parmi(GenreTD)); break;
      case 2: relation(parmi(GenreClasse), parmi(GenreOption)); break;
      default: relation(parmi(GenreSalle), parmi(GenreSalle)); break;
    }
  }
  return groupe;
}

// Resources and relations together: 5 x 10^4 relations over 10^4 resources.
void BM_RelireRelationsRessources(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    TBaseModeleMesure source;
    RemplirRelationsRessources(source, n);
    valeur = ValeurEcrite(source);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    TNetRelationRessources* relations = TableRelationsRessourcesDe(&b);
    if (relations->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("relations lost");
    else if (relations->Adresse(static_cast<uint32_t>(n))->Nom2.Longueur() == 0) state.SkipWithError("no copies");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireRelationsRessources)
    ->RangeMultiplier(10)
    ->Range(5000, 50000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ListerMembresDeRegroupement(benchmark::State& state) {
  const int64_t n = state.range(0);
  mesure::TApplicationModeleEnCours application;
  const uint32_t groupe = RemplirRelationsRessources(*application.base, n);
  std::vector<uint32_t> membres;
  for (auto _ : state) {
    if (ListerMembresDeRegroupement(groupe, membres) != 40) state.SkipWithError("members lost");
    benchmark::DoNotOptimize(membres.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ListerMembresDeRegroupement)
    ->RangeMultiplier(10)
    ->Range(5000, 50000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
