// The local user base at a university's size: 10^4 users, 200 user profiles,
// 50 server profiles, 10 assignments per user (10^5): the full transfer that
// replaces it, the rights asked before each business operation, and the
// look-up by identifier.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"

using namespace tq;

namespace {

// Builds a synthetic user base and times three uses of it: a full transfer, the questions about
// rights and the look-up by identifier. Generer makes the records as plain vectors with computed,
// repeatable links, and RemplirBaseUtilisateurs loads them into a new base. The benchmarks rely on
// the numbering and login names set by Generer, so a change there must be followed in Droits and
// in the look-up keys.
constexpr uint32_t kGroupes = 200;
constexpr uint32_t kProfils = 50;
constexpr uint32_t kAffectationsParUtilisateur = 10;

struct Donnees {
  std::vector<TypeUtilisateur> utilisateurs;
  std::vector<TypeGroupeUtilisateurs> groupes;
  std::vector<TypeAffectationUtilisateur> affectations;
};

Donnees Generer(uint32_t nombreUtilisateurs) {
  Donnees d;
  for (uint32_t i = 1; i <= nombreUtilisateurs; ++i) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = i;
    // User 1 has the login that the supervisor benchmark uses; the others are U2, U3 and so on,
    // which the remaining benchmarks rebuild from the number.
    u.Identifiant = CrypterIdentifiant(i == 1 ? std::string("RGK") : "U" + std::to_string(i));
    u.Nom = Type_ChaineCourte32::DepuisTexte("Utilisateur " + std::to_string(i));
    u.MotDePasse = CrypterMotDePasse("mdp");
    d.utilisateurs.push_back(u);
  }
  for (uint32_t i = 1; i <= kGroupes; ++i) {
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = i;
    g.Genre = static_cast<uint8_t>(i % 3);
    g.Nom = Type_ChaineCourte32::DepuisTexte("Profil " + std::to_string(i));
    d.groupes.push_back(g);
  }
  uint32_t n = 1;
  for (uint32_t u = 1; u <= nombreUtilisateurs; ++u)
    for (uint32_t k = 0; k < kAffectationsParUtilisateur; ++k) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = n++;
      // The ten server profiles of a user are distinct, because 7 and 50 share no factor: user 1
      // gets 2, 9, 16 and so on. The groups of the next line are ten neighbours, wrapping after
      // 200: 14 to 23 for user 1.
      a.ProfilServeur = 1 + (u + k * 7) % kProfils;
      a.GroupeUtilisateurs = 1 + (u * 13 + k) % kGroupes;
      a.Utilisateur = u;
      d.affectations.push_back(a);
    }
  return d;
}

std::unique_ptr<TBaseUtilisateurs> RemplirBaseUtilisateurs(const Donnees& d) {
  auto b = std::make_unique<TBaseUtilisateurs>();
  for (const auto& u : d.utilisateurs) b->AjouterUtilisateur(u);
  for (const auto& g : d.groupes) b->AjouterGroupe(g);
  for (uint32_t i = 1; i <= kProfils; ++i) {
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = i;
    p.Nom = Type_ChaineCourte32::DepuisTexte("Planning " + std::to_string(i));
    b->AjouterProfilServeur(p);
  }
  // Assignments go in last, since they refer to users, groups and server profiles by number.
  for (const auto& a : d.affectations) b->AjouterAffectation(a);
  return b;
}

}  // namespace

// Mark every record, receive all but one user in a hundred again, delete the rest.
static void BM_BaseUtilisateurs_TransfertComplet(benchmark::State& state) {
  const Donnees d = Generer(static_cast<uint32_t>(state.range(0)));
  auto b = RemplirBaseUtilisateurs(d);
  for (auto _ : state) {
    state.PauseTiming();
    // The pass below deletes users, so each iteration starts from a full base, rebuilt off the
    // clock.
    b = RemplirBaseUtilisateurs(d);
    state.ResumeTiming();
    b->MarquerUtilisateursNonRecus();
    b->MarquerGroupesNonRecus();
    b->MarquerAffectationsNonRecues();
    // Users 50, 150, 250 and so on are not received again: 100 of 10,000, left for the deletion
    // step.
    for (const auto& u : d.utilisateurs)
      if (u.Numero % 100 != 50) b->ModifierUtilisateur(u);
    for (const auto& g : d.groupes) b->ModifierGroupe(g);
    for (const auto& a : d.affectations) b->ModifierAffectation(a);
    // Assignments are removed before the users and groups that they name.
    b->SupprimerAffectationsNonRecues();
    b->SupprimerUtilisateursNonRecus();
    b->SupprimerGroupesNonRecus();
    benchmark::DoNotOptimize(XiNombreArticles(b->TamponUtilisateurs()));
  }
  state.SetComplexityN(state.range(0));
}
// The sizes are 625, 1,024, 4,096 and 10,000: the two bounds and the powers of 4 between them.
BENCHMARK(BM_BaseUtilisateurs_TransfertComplet)
    ->RangeMultiplier(4)
    ->Range(625, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

static void Droits(benchmark::State& state, const char* login) {
  const Donnees d = Generer(static_cast<uint32_t>(state.range(0)));
  auto b = RemplirBaseUtilisateurs(d);
  b->DefinirUtilisateurCourant(CrypterIdentifiant(login));
  // Matches the first assignment (k = 0) of user n / 2, the one the assigned-user benchmark logs
  // in. For n = 625, user 312 has server profile 1 + 312 % 50 = 13, and 13 is made current here.
  b->SetNumeroProfilServeurCourant(1 + (state.range(0) / 2) % kProfils);
  TypeDroitsUtilisateur droits;
  for (auto _ : state) {
    GetDroitsUtilisateurCourant(droits, *b);
    benchmark::DoNotOptimize(droits);
    benchmark::DoNotOptimize(AvecDroitUtilisateurCourant(32, *b));
  }
  state.SetComplexityN(state.range(0));
}
static void BM_BaseUtilisateurs_DroitsUtilisateurAffecte(benchmark::State& state) {
  // The temporary string lives until the end of the full expression, so the pointer stays valid
  // during the whole call to Droits.
  Droits(state, ("U" + std::to_string(state.range(0) / 2)).c_str());
}
static void BM_BaseUtilisateurs_DroitsSuperviseur(benchmark::State& state) { Droits(state, "RGK"); }
BENCHMARK(BM_BaseUtilisateurs_DroitsUtilisateurAffecte)->RangeMultiplier(4)->Range(625, 10000)->Complexity();
BENCHMARK(BM_BaseUtilisateurs_DroitsSuperviseur)->RangeMultiplier(4)->Range(625, 10000)->Complexity();

static void BM_BaseUtilisateurs_ChercherParIdentifiant(benchmark::State& state) {
  const uint32_t n = static_cast<uint32_t>(state.range(0));
  auto b = RemplirBaseUtilisateurs(Generer(n));
  std::vector<TypeIdentifiantCrypte> cles;
  // Starts at 2 because user 1 has another login. The step is n / 64, so n must be at least 64 or
  // the loop would not advance; 10,000 users give a step of 156 and 65 keys.
  for (uint32_t i = 2; i <= n; i += n / 64) cles.push_back(CrypterIdentifiant("u" + std::to_string(i)));
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b->ChercherUtilisateurParIdentifiant(cles[k]));
    // Goes round the keys, so that successive look-ups ask for different users.
    k = (k + 1) % cles.size();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BaseUtilisateurs_ChercherParIdentifiant)->RangeMultiplier(4)->Range(625, 10000)->Complexity();
