// The students and their visibility at a university's size: the visibility
// computed after the user parameters are loaded (the missing preferences,
// every subject, resource and student record from its creator, then the
// filtered flag of every course) for n courses, n / 20 resources and n / 2
// students, the filter switched on.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/visibilite.h"
#include "model/entities/visibilite_eleves.h"
#include "model/settings/parametres_utilisateur.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {
namespace {

using mesure::TApplicationModeleEnCours;

// The supervisor and three users, two of them in two groups on the current
// server profile.
void AjouterUtilisateursVisibilite() {
  static const bool fait = [] {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    const char* logins[] = {"RGK", "ABC", "DEF", "GHI"};
    for (uint32_t i = 0; i < 4; ++i) {
      TypeUtilisateur x;
      InitialiserEnregistrementUtilisateur(x);
      x.Numero = i + 1;
      x.Nom = Type_ChaineCourte32::DepuisTexte(logins[i]);
      x.Identifiant = CrypterIdentifiant(logins[i]);
      x.Genre = i == 0 ? GU_Superviseur : GU_Standard;
      u.AjouterUtilisateur(x);
    }
    for (uint32_t g : {11u, 12u}) {
      TypeGroupeUtilisateurs x;
      InitialiserEnregistrementGroupe(x);
      x.Numero = g;
      x.Nom = Type_ChaineCourte32::DepuisTexte("Groupe " + std::to_string(g));
      u.AjouterGroupe(x);
    }
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = 5;
    p.Nom = Type_ChaineCourte32::DepuisTexte("P5");
    u.AjouterProfilServeur(p);
    for (auto [numero, groupe, utilisateur] : {std::tuple{21u, 11u, 2u}, {22u, 12u, 3u}}) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = numero;
      a.ProfilServeur = 5;
      a.GroupeUtilisateurs = groupe;
      a.Utilisateur = utilisateur;
      u.AjouterAffectation(a);
    }
    u.SetNumeroProfilServeurCourant(5);
    u.DefinirUtilisateurCourant(CrypterIdentifiant("ABC"));
    return true;
  }();
  (void)fait;
}

// n courses of 200 subjects, each with a class or a TD group, a teacher
// and a room over a few weeks; n / 20 resources.
void RemplirPlanningVisibilite(TSupNetBase& b, int64_t n) {
  AjouterUtilisateursVisibilite();
  const char* createurs[] = {"RGK", "ABC", "DEF", "GHI"};
  std::mt19937 alea(47);
  std::vector<uint32_t> matieres;
  TNetXi* tableMatieres = b.ChercherTable("MATIERE");
  for (int i = 0; i < 200; ++i) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetLibelleMatiere(m, "Matière " + std::to_string(i));
    AffecterReferenceUtilisateurParNom(m.Proprietaire, createurs[alea() % 4]);
    uint32_t article = 0;
    Ref<IResultat>(tableMatieres->CreerArticle(&m, article));
    matieres.push_back(article);
  }
  TNetRessource* ressources = TableRessourcesDe(&b);
  TNetPartition* partitions = TablePartitionsDe(&b);
  std::vector<uint32_t> classes, professeurs, salles;
  auto ressource = [&](uint8_t genre, const std::string& nom, uint32_t partition) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    r.Partition = partition;
    if (genre == GenreSalle) r.Salle.NombreSalles = 1;
    AffecterReferenceUtilisateurParNom(r.Proprietaire, createurs[alea() % 4]);
    uint32_t article = 0;
    Ref<IResultat>(ressources->CreerArticle(&r, article));
    return article;
  };
  const int64_t nombreRessources = std::max<int64_t>(n / 20, 20);
  for (int64_t i = 0; i < nombreRessources / 4; ++i) {
    const uint32_t classe = ressource(GenreClasse, "C" + std::to_string(i), 0);
    classes.push_back(classe);
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(i));
    p.Classe = classe;
    uint32_t partition = 0;
    Ref<IResultat>(partitions->CreerArticle(&p, partition));
    classes.push_back(ressource(GenreTD, "T" + std::to_string(i), partition));
    professeurs.push_back(ressource(GenreProfesseur, "P" + std::to_string(i), 0));
    salles.push_back(ressource(GenreSalle, "S" + std::to_string(i), 0));
  }
  TNetEleve* tableEleves = TableElevesDe(&b);
  for (int64_t i = 0; i < n / 2; ++i) {
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte("Eleve " + std::to_string(i));
    AffecterReferenceUtilisateurParNom(e.Proprietaire, createurs[alea() % 4]);
    uint32_t article = 0;
    Ref<IResultat>(tableEleves->CreerArticle(&e, article));
  }
  TNetCours* cours = TableCoursDe(&b);
  auto* relations = dynamic_cast<TNetRelationCours*>(b.ChercherTable("RELATIONCOURS"));
  for (int64_t i = 0; i < n; ++i) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = APoser;
    c.Matiere = matieres[alea() % matieres.size()];
    uint32_t article = 0;
    Ref<IResultat>(cours->CreerArticle(&c, article));
    const uint64_t semaines = (uint64_t{0xFF} << (1 + alea() % 40)) & MASQUE_SEMAINES_VALIDES;
    for (uint32_t r : {classes[alea() % classes.size()], professeurs[alea() % professeurs.size()],
                       salles[alea() % salles.size()]}) {
      TypeRelationCoursMemoire l{};
      l.Cours = article;
      l.Ressource = r;
      l.Semaines.Bits = semaines;
      uint32_t relation = 0;
      Ref<IResultat>(relations->CreerArticle(&l, relation));
    }
  }
}

void BM_VisibiliteApresChargement(benchmark::State& state) {
  const int64_t n = state.range(0);
  TApplicationModeleEnCours application;
  TSupNetBase& b = *application.base;
  RemplirPlanningVisibilite(b, n);
  GetParametresUtilisateur().SetReglage24(1);
  if (XiNombreArticles(TableElevesDe(&b)->GetXi()) != static_cast<uint32_t>(n / 2)) state.SkipWithError("students lost");
  TNetCours* cours = TableCoursDe(&b);
  const uint32_t nombre = XiNombreArticles(cours->GetXi());
  for (auto _ : state) {
    // As read: no record, no course filtered in.
    state.PauseTiming();
    CreerCachesModules(&b);
    for (uint32_t c = 1; c <= nombre; ++c) {
      TypeCoursMemoire lu{};
      if (cours->LireCours(c, lu) && lu.Filtre) {
        lu.Filtre = 0;
        XiModifier(cours->GetXi(), c, &lu);
      }
    }
    state.ResumeTiming();
    CompleterPreferencesVisibilite(&b);
    CalculerVisibiliteToutesMatieres(&b);
    CalculerVisibiliteToutesRessources(&b);
    CalculerVisibiliteTousEleves(&b);
    for (uint32_t c = 1; c <= nombre; ++c)
      if (XiLire(cours->GetXi(), c)) MettreAJourVisibiliteCoursCourant(&b);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_VisibiliteApresChargement)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
