// Occupation totals on a planning of 10^5 courses held by 3,000 teachers
// (with 1,000 classes and 1,000 rooms, one of each per course, weighted,
// a tenth left unplaced and mobile, one availability block per teacher,
// ten holiday periods):
// the recount of every resource after a load, and the yearly occupation
// rates of every teacher (each one's capacity over the 52 weeks). The
// planning size is the range (courses; teachers in proportion).
//
// Also: conflict tests and week checks on the generated 10^5-course planning, to
// which the measure adds its own resources: whether no course of one teacher
// falls on an occupation of another (each holding up to 300 courses, half of
// them on the other's places), and the week editing check of a mobile course
// asked to change 1 to 52 of its weeks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/temps/date_heure.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/walks/compteurs_familles.h"
#include "model/walks/semaines_cours.h"
#include "model/walks/totaux_occupation.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {


constexpr uint64_t kAnneeTotaux = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

// A planning of that many courses on the current base of the benchmarks'
// application.
struct TPlanningTotaux {
  explicit TPlanningTotaux(uint32_t nombreCours) {
    const uint32_t professeurs = std::max<uint32_t>(1, nombreCours * 3 / 100);
    const uint32_t classes = std::max<uint32_t>(1, nombreCours / 100);
    const uint32_t salles = classes;
    std::vector<uint32_t> ponderations;
    for (uint32_t v : {18000u, 36000u, 45000u, 54000u}) {
      TypePonderationMemoire p{};
      p.Valeur = v;
      if (TNetPonderation* t = TablePonderationDe(base); t && !t->ArticleDeValeur(v))
        ponderations.push_back(CreerArticlePlanning(t, &p));
      else if (t)
        ponderations.push_back(t->ArticleDeValeur(v));
    }
    // Monday 31 August 2026, and a holiday period every five weeks.
    base->ParametresTemps()->SetPremiereDate(EncoderDate(2026, 8, 31));
    for (int k = 0; k < 10; ++k) {
      TypeJourFerieMemoire j{};
      j.DateDebut = EncoderDate(2026, 8, 31) + 35.0 * k + 2;
      j.DateFin = j.DateDebut + k % 3;
      CreerArticlePlanning(TableJoursFeriesDe(base), &j);
    }
    if (auto* dp = dynamic_cast<TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom)))
      dp->SetGenresRessources(static_cast<TypeListeGenreRessource>(1u << GenreProfesseur | 1u << GenreClasse));
    const auto ressource = [&](uint8_t genre, const std::string& nom) {
      TypeRessourceMemoire r{};
      TRessource::InitialiserEnregistrement(r, genre, 30);
      r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
      r.Code = Type_ChaineCourte16::DepuisTexte(nom.substr(0, 16));
      return CreerRessourcePlanning(*base, r);
    };
    for (uint32_t i = 0; i < professeurs; ++i) {
      profs.push_back(ressource(GenreProfesseur, "P" + std::to_string(i)));
      TypeDisponibiliteMemoire d{};
      d.Genre = GRDisponibilite;
      d.Article = profs.back();
      d.PlaceDebut = (i * 13) % 80;
      d.PlaceFin = d.PlaceDebut + 6;
      d.Semaines.Bits = kAnneeTotaux & ~(uint64_t{0xFF} << (1 + i % 40));
      CreerArticlePlanning(TableDisponibilitesRessourcesDe(base), &d);
    }
    std::vector<uint32_t> cl, sa;
    for (uint32_t i = 0; i < classes; ++i) cl.push_back(ressource(GenreClasse, "C" + std::to_string(i)));
    for (uint32_t i = 0; i < salles; ++i) sa.push_back(ressource(GenreSalle, "S" + std::to_string(i)));
    const uint32_t places = static_cast<uint32_t>(NombrePlacesParSemaine());
    for (uint32_t i = 0; i < nombreCours; ++i) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      const bool place = i % 10 != 0;
      c.Etat = place ? Pose : APoser;
      c.Place = place ? (i * 7) % places : places;
      c.Duree = 1 + i % 4;
      c.DomaineCours.Bits = place ? kAnneeTotaux & ~(uint64_t{0xF} << (1 + i % 48)) : 0;
      c.DomainePotentiel.Bits = place ? c.DomaineCours.Bits : kAnneeTotaux & (uint64_t{0xFFFF} << (1 + i % 36));
      c.NombreSemaines = 10 + i % 7;
      c.Mobile = place ? 0 : 1;
      c.Ponderation = ponderations[i % ponderations.size()];
      c.PonderationT2 = ponderations[(i / 4) % ponderations.size()];
      const uint32_t cours = CreerArticlePlanning(TableCoursDe(base), &c);
      for (uint32_t r : {profs[i % professeurs], cl[i % classes], sa[(i / 3) % salles]}) {
        TypeRelationCoursMemoire x{};
        x.Ressource = r;
        x.Cours = cours;
        x.Semaines.Bits = kAnneeTotaux;
        CreerArticlePlanning(TableRelationsCoursDe(base), &x);
      }
    }
    CreerCompteursFamille();
  }

  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  std::vector<uint32_t> profs;
};

// Made again only when the size changes.
TPlanningTotaux& Planning(uint32_t cours) { return mesure::FixtureGardee<TPlanningTotaux>(cours); }

void BM_RecompterToutesRessources(benchmark::State& state) {
  TPlanningTotaux& p = Planning(static_cast<uint32_t>(state.range(0)));
  // The first walk sorts the tables' indexes: left out of the measure.
  RecompterToutesRessources();
  for (auto _ : state) benchmark::DoNotOptimize(RecompterToutesRessources());
  state.counters["professeurs"] = static_cast<double>(p.profs.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecompterToutesRessources)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_TauxAnnuelsProfesseurs(benchmark::State& state) {
  TPlanningTotaux& p = Planning(static_cast<uint32_t>(state.range(0)));
  RecompterToutesRessources();
  TNetRessource* t = TableRessourcesDe(p.base);
  std::string texte;
  for (auto _ : state) {
    for (uint32_t prof : p.profs) {
      XiLire(t->GetXi(), prof);
      FormaterDureeEnPlaces(static_cast<int32_t>(t->Courant()->CompteurA), TypeDomaine{kAnneeTotaux}, 1, false, false,
                            "", texte);
    }
    benchmark::DoNotOptimize(texte.data());
  }
  state.counters["professeurs"] = static_cast<double>(p.profs.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TauxAnnuelsProfesseurs)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);


// ---- conflict tests and week checks
namespace conflits {


constexpr uint32_t kCoursPlanningTotaux = 100000;
constexpr uint64_t kToutesSemainesTotaux = static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);

struct TPlanningTotaux {
  TPlanningTotaux() {
    GenererPlanning(*base, {.NombreCours = kCoursPlanningTotaux, .Graine = 48});
    places = static_cast<uint32_t>(NombrePlacesParSemaine());
  }
  uint32_t Professeur() {
    TypeRessourceMemoire r{};
    TRessource::InitialiserEnregistrement(r, GenreProfesseur, 0);
    const std::string nom = "Totaux" + std::to_string(++numero);
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    return CreerRessourcePlanning(*base, r);
  }
  uint32_t Cours(uint32_t place, uint64_t semaines, uint8_t mobile = 0) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = place % places;
    c.Duree = 2;
    c.DomaineCours.Bits = semaines;
    c.DomainePotentiel.Bits = mobile ? kToutesSemainesTotaux : semaines;
    c.Mobile = mobile;
    c.NombreSemaines = static_cast<uint32_t>(__builtin_popcountll(semaines));
    return CreerArticlePlanning(TableCoursDe(base), &c);
  }
  void Relier(uint32_t ressource, uint32_t cours, uint64_t semaines) {
    TypeRelationCoursMemoire r{};
    r.Ressource = ressource;
    r.Cours = cours;
    r.Semaines.Bits = semaines;
    CreerArticlePlanning(TableRelationsCoursDe(base), &r);
  }

  mesure::TApplicationModeleEnCours application;
  TSupNetBase* base = application.base;
  uint32_t places = 0;
  uint32_t numero = 0;
};

TPlanningTotaux& Planning() { return mesure::FixtureGardee<TPlanningTotaux>(); }

// Two teachers of n courses each, on weeks that never meet: no conflict, so
// that every course of A is examined.
void BM_RessourcesSansConflit(benchmark::State& state) {
  TPlanningTotaux& p = Planning();
  const auto n = static_cast<uint32_t>(state.range(0));
  const uint32_t a = p.Professeur(), b = p.Professeur();
  for (uint32_t i = 0; i < n; ++i) {
    const uint64_t pair = uint64_t{1} << (2 + 2 * (i % 26)), impair = pair >> 1;
    p.Relier(a, p.Cours(i * 3, pair), kToutesSemainesTotaux);
    p.Relier(b, p.Cours(i * 3, impair), kToutesSemainesTotaux);
  }
  bool libres = RessourcesSansConflit(a, b, true);
  for (auto _ : state) {
    libres = RessourcesSansConflit(a, b, true);
    benchmark::DoNotOptimize(libres);
  }
  state.counters["sans_conflit"] = libres;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RessourcesSansConflit)->RangeMultiplier(10)->Range(3, 300)->Complexity()->Unit(benchmark::kMillisecond);

// A mobile course of 26 placed weeks asked to remove w of them and add as
// many wished weeks it lacks, and to take 20 weeks.
void BM_VerifierModificationSemainesCours(benchmark::State& state) {
  TPlanningTotaux& p = Planning();
  const auto w = static_cast<int>(state.range(0));
  static const uint32_t prof = p.Professeur();
  uint64_t placees = 0;
  for (int s = 1; s <= 52; s += 2) placees |= uint64_t{1} << s;
  const uint32_t k = p.Cours(5, placees, 1);
  p.Relier(prof, k, placees);
  TypeModificationSemainesCours demande{};
  for (int s = 1; s <= 52 && w > 0; ++s) {
    if (__builtin_popcountll(demande.PlaceesARetirer.Bits) < w && (placees >> s & 1))
      demande.PlaceesARetirer.Bits |= uint64_t{1} << s;
  }
  demande.NombreSemaines = 20;
  XiLire(TableCoursDe(p.base)->GetXi(), k);
  int32_t code = 0;
  for (auto _ : state) {
    TypeModificationSemainesCours q = demande;
    code = VerifierModificationSemainesCours(q, 0);
    benchmark::DoNotOptimize(code);
  }
  state.counters["code"] = code;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VerifierModificationSemainesCours)
    ->RangeMultiplier(4)
    ->Range(1, 52)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);


}  // namespace conflits
}  // namespace
}  // namespace tq
