// The courses table at a university's size: a base of n courses read again
// from the data server's stream value (conversion of every record, ten
// indexes), the counts of the courses that are no father courses, and a
// look-up by IDENT.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/ponderation.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {
namespace {

using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

// Owners among a few users of the client's user base.
void AjouterUtilisateursBench() {
  // The static initialiser runs once per process, so filling several bases does not add the same
  // four users again.
  static const bool fait = [] {
    const char* logins[] = {"RGK", "ABC", "DEF", "GHI"};
    for (uint32_t i = 0; i < 4; ++i) {
      TypeUtilisateur u;
      InitialiserEnregistrementUtilisateur(u);
      // Numbers run from 1 to 4; only the first login is a supervisor, and RemplirCours gives it
      // no course.
      u.Numero = i + 1;
      u.Nom = Type_ChaineCourte32::DepuisTexte(logins[i]);
      u.Identifiant = CrypterIdentifiant(logins[i]);
      u.Genre = i == 0 ? GU_Superviseur : GU_Standard;
      BaseUtilisateurs().AjouterUtilisateur(u);
    }
    return true;
  }();
  (void)fait;
}

// n courses with random flags, states, places and references.
void RemplirCours(TBaseModeleMesure& b, int64_t n) {
  AjouterUtilisateursBench();
  // The article numbers returned by the two tables are kept, because the courses refer to their
  // subject and weighting by them.
  std::vector<uint32_t> matieres, ponderations;
  TNetXi* tableMatieres = b.ChercherTable("MATIERE");
  for (int i = 0; i < 200; ++i) {
    // Labels are unique.
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, "Matière " + std::to_string(i));
    uint32_t article = 0;
    Ref<IResultat>(tableMatieres->CreerArticle(&m, article));
    matieres.push_back(article);
  }
  // Weightings of distinct values.
  TNetXi* tablePonderations = b.ChercherTable("PONDERATION");
  for (uint32_t i = 0; i < 10; ++i) {
    TypePonderationMemoire p{};
    // Ten values from 0 to 81000, in steps of 9000.
    p.Valeur = 9000 * i;
    uint32_t article = 0;
    Ref<IResultat>(tablePonderations->CreerArticle(&p, article));
    ponderations.push_back(article);
  }
  // As a session gives them: the current user's identifier, the same bytes
  // for every course it makes.
  const TypeIdentifiantCrypte identifiants[] = {CrypterIdentifiant("ABC"), CrypterIdentifiant("DEF"),
                                                CrypterIdentifiant("GHI")};
  // A fixed seed, so that a given n is filled from the same sequence of draws each time.
  std::mt19937 alea(37);
  TNetCours* cours = TableCoursDe(&b);
  for (int64_t i = 0; i < n; ++i) {
    TypeCoursMemoire c{};
    c.Parente = static_cast<uint8_t>(alea() % 3);
    c.Etat = static_cast<uint8_t>(alea() % 5);
    // One draw has 32 bits, so two are joined for a 64-bit set of weeks; the cast comes before the
    // shift to keep the high half. The mask then drops the bits outside the valid weeks.
    c.DomaineCours.Bits = (uint64_t{alea()} << 32 | alea()) & MASQUE_SEMAINES_VALIDES;
    c.DomainePotentiel = c.DomaineCours;
    c.Filtre = alea() % 2;
    c.Extrait = alea() % 2;
    c.Place = alea() % 120;
    // From 1 to 4, never a zero length.
    c.Duree = 1 + alea() % 4;
    c.Matiere = matieres[alea() % matieres.size()];
    c.Ponderation = c.PonderationT2 = ponderations[alea() % ponderations.size()];
    // The 3 is the number of identifiers in the array above and must follow it.
    AffecterReferenceUtilisateur(c.Proprietaire, identifiants[alea() % 3]);
    c.DernierModificateur = c.Proprietaire;
    uint32_t article = 0;
    Ref<IResultat>(cours->CreerArticle(&c, article));
  }
}

// The filled base lives only for this call; the caller keeps just its written value and reads it
// into another base.
std::string ValeurBaseCours(int64_t n) {
  TBaseModeleMesure b;
  RemplirCours(b, n);
  return ValeurEcrite(b);
}

void BM_RelireCours(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string valeur = ValeurBaseCours(n);
  TBaseModeleMesure b;
  TMemoryStream flux;
  // Written once, before the timed loop; the length is passed as an int32_t, which bounds the size
  // of base this can measure.
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  for (auto _ : state) {
    // The write, and then each reading, leaves the position past the data, so every pass goes back
    // to the start.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    // From the second pass on, the base already holds n courses. The count therefore also catches
    // a reading that adds to them instead of replacing them: 2000 for n = 1000.
    if (TableCoursDe(&b)->NombreArticles() != static_cast<uint32_t>(n)) state.SkipWithError("courses lost");
  }
  state.SetComplexityN(n);
}
// Runs at 1000, 10000 and 100000 courses; with no order given, the library picks the curve that
// fits best.
BENCHMARK(BM_RelireCours)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_CompterCoursNonPeresParMarques(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseModeleMesure b;
  RemplirCours(b, n);
  // The base is filled before the loop, so only the counting is timed; handing over the total
  // keeps the call from being optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(CompterCoursNonPeresParMarques(TableCoursDe(&b)).Tous);
  state.SetComplexityN(n);
}
// The times are fitted to log n, so a count that walked every course would show as a poor fit.
BENCHMARK(BM_CompterCoursNonPeresParMarques)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

void BM_ChercherCoursParIdent(benchmark::State& state) {
  const int64_t n = state.range(0);
  TBaseModeleMesure b;
  RemplirCours(b, n);
  TNetCours* cours = TableCoursDe(&b);
  // A generator apart from the one that filled the base.
  std::mt19937 alea(38);
  for (auto _ : state) {
    uint32_t article = 0;
    // The remainder plus one stays within 1 to n: with n = 1000, a draw of 2500 looks up 501. The
    // draw is inside the timed loop, so its small cost is part of the figure.
    benchmark::DoNotOptimize(cours->ChercherArticleIdent(1 + alea() % static_cast<uint32_t>(n), article));
    benchmark::DoNotOptimize(article);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ChercherCoursParIdent)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tq
