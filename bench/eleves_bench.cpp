// The students at a university's size: a base of n students and 4 n
// memberships read again from the data server's stream value (eleven
// indexes with collated names on the students, three on the memberships;
// the peak resident memory of the read reported), the count of loaded and
// extracted students from index positions, the insertion check of a
// student of 3 classes and 6 TD groups; and their visibility: the visibility
// computed after the user parameters are loaded (the missing preferences,
// every subject, resource and student record from its creator, then the
// filtered flag of every course) for n courses, n / 20 resources and n / 2
// students, the filter switched on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/base/sup_net_base.h"
#include "model/entities/civilite.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/matiere.h"
#include "model/entities/partition.h"
#include "model/entities/pays.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/visibilite.h"
#include "model/entities/visibilite_eleves.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_utilisateur.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {
namespace {

using mesure::TApplicationModeleEnCours;
using mesure::TBaseModeleMesure;
using mesure::ValeurEcrite;

// The supervisor and three users, two of them in two groups on the current
// server profile.
void AjouterUtilisateursVisibilite() {
  // The user base is shared by the whole process, so the static initialiser fills it once; later
  // benchmark sizes find the accounts already there instead of adding them twice.
  static const bool fait = [] {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    const char* logins[] = {"RGK", "ABC", "DEF", "GHI"};
    // Numbers follow the array, starting at 1: RGK is 1 and the supervisor, ABC 2, DEF 3, GHI 4.
    // The assignments below refer to these numbers.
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
    // Each triple is the assignment's own number, the group and the user: ABC goes into group 11
    // and DEF into group 12, both on profile 5. GHI has no group.
    for (auto [numero, groupe, utilisateur] : {std::tuple{21u, 11u, 2u}, {22u, 12u, 3u}}) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = numero;
      a.ProfilServeur = 5;
      a.GroupeUtilisateurs = groupe;
      a.Utilisateur = utilisateur;
      u.AjouterAffectation(a);
    }
    // Profile 5 must exist and be current for the two assignments to be those of the current
    // profile. ABC, a standard user, becomes the current one, so about three quarters of the
    // records created below have another owner.
    u.SetNumeroProfilServeurCourant(5);
    u.DefinirUtilisateurCourant(CrypterIdentifiant("ABC"));
    return true;
  }();
  (void)fait;
}

// n courses of 200 subjects, each with a class or a TD group, a teacher
// and a room over a few weeks; n / 20 resources.
void RemplirPlanningVisibilite(TSupNetBase& b, int64_t n) {
  // The accounts come first because the owners are set below by login name.
  AjouterUtilisateursVisibilite();
  const char* createurs[] = {"RGK", "ABC", "DEF", "GHI"};
  // A constant seed: mt19937 gives the same sequence everywhere, so a given n draws the same
  // owners and courses on each run.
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
  // Creates one resource with a random owner and returns its article. Kinds that belong to no
  // partition pass 0.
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
  // Each turn below makes a class, a TD group, a teacher and a room, hence the division by 4: n =
  // 1000 gives 50, then 12 turns and 48 resources. The minimum of 20 guarantees five turns, so the
  // draws modulo the list sizes never divide by zero.
  const int64_t nombreRessources = std::max<int64_t>(n / 20, 20);
  for (int64_t i = 0; i < nombreRessources / 4; ++i) {
    const uint32_t classe = ressource(GenreClasse, "C" + std::to_string(i), 0);
    classes.push_back(classe);
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(i));
    p.Classe = classe;
    uint32_t partition = 0;
    Ref<IResultat>(partitions->CreerArticle(&p, partition));
    // The TD group needs its partition's article, which needs the class's, so the three are
    // created in that order. Groups go into the same list as classes, so that a course draws
    // either one.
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
    // Eight consecutive weeks starting at bit 1 to 40; the highest draw covers bits 40 to 47. The
    // mask drops whatever is not a valid week.
    const uint64_t semaines = (uint64_t{0xFF} << (1 + alea() % 40)) & MASQUE_SEMAINES_VALIDES;
    // A braced list is evaluated from left to right, so the three random draws keep a fixed order
    // and the planning stays reproducible.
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

// Built once for each run of the function; the loop then brings the same base back to its state
// before the computation, outside the measured time, and computes everything again.
void BM_VisibiliteApresChargement(benchmark::State& state) {
  const int64_t n = state.range(0);
  TApplicationModeleEnCours application;
  TSupNetBase& b = *application.base;
  RemplirPlanningVisibilite(b, n);
  GetParametresUtilisateur().SetReglage24(1);
  if (XiNombreArticles(TableElevesDe(&b)->GetXi()) != static_cast<uint32_t>(n / 2)) state.SkipWithError("students lost");
  TNetCours* cours = TableCoursDe(&b);
  // The base was just filled and nothing was deleted, so the number of articles also serves as the
  // highest article number. The reads in the loops are still tested.
  const uint32_t nombre = XiNombreArticles(cours->GetXi());
  for (auto _ : state) {
    // As read: no record, no course filtered in.
    state.PauseTiming();
    // Without this reset, passes after the first would start from records and flags already
    // computed. Only the courses whose flag is set are written back.
    CreerCachesModules(&b);
    for (uint32_t c = 1; c <= nombre; ++c) {
      TypeCoursMemoire lu{};
      if (cours->LireCours(c, lu) && lu.Filtre) {
        lu.Filtre = 0;
        XiModifier(cours->GetXi(), c, &lu);
      }
    }
    state.ResumeTiming();
    // The calls follow the loading order: the preferences, then subjects, resources and students,
    // and the courses last.
    CompleterPreferencesVisibilite(&b);
    CalculerVisibiliteToutesMatieres(&b);
    CalculerVisibiliteToutesRessources(&b);
    CalculerVisibiliteTousEleves(&b);
    // XiLire makes course c the current record, the one the update works on; an article that
    // cannot be read is passed over.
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

// The peak resident set (kB), and its reset to the current one.
long PicMemoireElevesKo() {
  // Reads the VmHWM line of the Linux process status; atol skips the blanks after the
  // six-character label. The result is 0 if the file cannot be opened or has no such line.
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char ligne[256];
  long ko = 0;
  while (std::fgets(ligne, sizeof ligne, f))
    if (std::strncmp(ligne, "VmHWM:", 6) == 0) ko = std::atol(ligne + 6);
  std::fclose(f);
  return ko;
}
// Writing 5 to clear_refs makes Linux lower the peak to the present resident size. If the file
// cannot be opened nothing happens, and the peak remains the highest since the start or the last
// reset.
void RemettrePicMemoireEleves() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The temporary Ref holds the creation's result until the end of the statement. The caller only
// gets the article number, which is 0 unless CreerArticle sets it.
template <class T>
uint32_t CreerEleveBench(TNetXi* t, T& r) {
  uint32_t article = 0;
  Ref<IResultat>(t->CreerArticle(&r, article));
  return article;
}

struct TPlanningElevesBench {
  // The two lists are parallel: class k owns tds[6k] to tds[6k + 5], the first three in its first
  // partition and the last three in its second. The benchmarks compute their indexes from this
  // layout.
  std::vector<uint32_t> classes, tds, eleves;
};

// n / 25 classes of two partitions of 3 TD groups each; n students, each in
// one class and two of its TD groups and in one TD group of another class
// (4 memberships).
TPlanningElevesBench RemplirEleves(TSupNetBase& b, int64_t n) {
  TPlanningElevesBench p;
  TypeCiviliteMemoire c{};
  SetNomCivilite(c, "");
  const uint32_t civilite = CreerEleveBench(b.ChercherTable("CIVILITE"), c);
  TNetRessource* ressources = TableRessourcesDe(&b);
  TNetPartition* partitions = TablePartitionsDe(&b);
  TNetRelationRessources* contenance = TableRelationsRessourcesDe(&b);
  TNetEleve* eleves = TableElevesDe(&b);
  TNetRelationRessourceEleve* relations = TableRelationsRessourceEleveDe(&b);
  // Records that resource a contains resource x. It is called below for each resource with itself
  // and for each class with its groups, which makes 13 relations per class: 1 + 6 + 6.
  const auto contenir = [&](uint32_t a, uint32_t x) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = a;
    r.Ressource2 = x;
    CreerEleveBench(contenance, r);
  };
  // At least four classes, whatever n is: the insertion benchmark needs a fourth class, and the
  // wrap to the next class in the memberships needs more than one.
  const int64_t nombreClasses = std::max<int64_t>(n / 25, 4);
  for (int64_t i = 0; i < nombreClasses; ++i) {
    TypeRessourceMemoire classe{};
    classe.Genre = GenreClasse;
    classe.Nom = Type_ChaineCourte30::DepuisTexte("Classe " + std::to_string(i));
    classe.Eleves.LiensSelonEleves = 1;
    const uint32_t ca = CreerEleveBench(ressources, classe);
    p.classes.push_back(ca);
    contenir(ca, ca);
    for (int k = 0; k < 2; ++k) {
      TypePartitionMemoire pa{};
      pa.Nom = Type_ChaineCourte30::DepuisTexte("P" + std::to_string(i) + "-" + std::to_string(k));
      pa.Classe = ca;
      const uint32_t partition = CreerEleveBench(partitions, pa);
      for (int j = 0; j < 3; ++j) {
        TypeRessourceMemoire td{};
        td.Genre = GenreTD;
        // Groups are numbered 0 to 5 within the class, over both partitions: k = 1, j = 2 gives 5.
        td.Nom = Type_ChaineCourte30::DepuisTexte("TD " + std::to_string(i) + "-" + std::to_string(k * 3 + j));
        td.Partition = partition;
        const uint32_t t = CreerEleveBench(ressources, td);
        p.tds.push_back(t);
        contenir(t, t);
        contenir(ca, t);
      }
    }
  }
  const char* noms[] = {"Dupont", "Martin", "Bernard", "Petit", "Durand", "Leroy", "Moreau", "Lefèvre"};
  std::mt19937 alea(47);
  // The membership repeats the kind of its resource, so it is read from the resource table rather
  // than passed by the caller.
  const auto membre = [&](uint32_t r, uint32_t e) {
    TypeRelationRessourceEleveMemoire m;
    InitialiserRelationRessourceEleve(m);
    m.Genre = ressources->Genre(r);
    m.Ressource = r;
    m.Eleve = e;
    CreerEleveBench(relations, m);
  };
  for (int64_t i = 0; i < n; ++i) {
    TypeEleveMemoire e;
    // Clears the whole record, padding included, so that no indeterminate byte is left in the
    // fields not set below.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    // Eight surnames followed by a unique number: many names share a long prefix, so comparisons
    // have to go past it, yet no two names are equal. First names, drawn among 500, do repeat.
    e.Nom = ChaineVersNomCourt(std::string(noms[alea() % 8]) + " " + std::to_string(i));
    e.Prenom = ChaineVersNomCourt("Prénom " + std::to_string(alea() % 500));
    e.NaissanceDate = 36000 + static_cast<double>(alea() % 3000);
    e.NumeroNational = Type_ChaineCourte16::DepuisTexte("N" + std::to_string(i));
    e.Identifiant = Type_ChaineCourte80::DepuisTexte("ETU-" + std::to_string(i));
    e.Email = Type_ChaineCourte60::DepuisTexte("e" + std::to_string(i) + "@exemple.fr");
    e.MotDePasse = CrypterMotDePasse("x");
    e.Civilite = civilite;
    e.EstPublie = 1;
    e.EstCharge = 1;
    const uint32_t eleve = CreerEleveBench(eleves, e);
    p.eleves.push_back(eleve);
    // k is drawn once and used by all four memberships, which ties the groups to the student's own
    // class.
    const size_t k = alea() % p.classes.size();
    membre(p.classes[k], eleve);
    membre(p.tds[k * 6 + alea() % 3], eleve);
    membre(p.tds[k * 6 + 3 + alea() % 3], eleve);
    // A group of the following class, wrapping after the last: with 4 classes and k = 3 the index
    // falls in 0 to 5, the groups of class 0.
    membre(p.tds[((k + 1) % p.classes.size()) * 6 + alea() % 6], eleve);
  }
  return p;
}

void BM_RelireEleves(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string valeur;
  {
    // The source base lives only in this block. It is destroyed before the memory is measured, and
    // only its written value is kept.
    TBaseModeleMesure b;
    RemplirEleves(b, n);
    valeur = ValeurEcrite(b);
  }
  TBaseModeleMesure b;
  TMemoryStream flux;
  flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
  long pic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The peak is lowered first and read as the baseline, so the difference taken after the read
    // is the growth due to this pass alone.
    RemettrePicMemoireEleves();
    const long avant = PicMemoireElevesKo();
    state.ResumeTiming();
    // The same stream serves every pass, so it is rewound, and a new formatter starts on it.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.Relire(&f, nullptr));
    state.PauseTiming();
    // The largest growth is kept: from the second pass on, b already holds the students of the
    // previous read, and the growth may be smaller.
    pic = std::max(pic, PicMemoireElevesKo() - avant);
    // RemplirEleves gives each student four memberships, hence 4 n. The check runs while the timer
    // is stopped.
    if (TableElevesDe(&b)->NombreArticles() != static_cast<uint32_t>(n) ||
        TableRelationsRessourceEleveDe(&b)->NombreArticles() != static_cast<uint32_t>(4 * n))
      state.SkipWithError("students or memberships lost");
    // The timer has to be running again when the loop decides on its next pass.
    state.ResumeTiming();
  }
  // The peak is in kB, so a single division by 1024 suffices; the stream size below is in bytes
  // and takes two.
  state.counters["pic_Mo"] = static_cast<double>(pic) / 1024.0;
  state.counters["flux_Mo"] = static_cast<double>(valeur.size()) / (1024.0 * 1024.0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_RelireEleves)->Arg(5000)->Arg(20000)->Arg(50000)->Complexity()->Unit(benchmark::kMillisecond);

// Kind 2: the loaded and extracted students, a tenth of them extracted.
void BM_NombreEleves(benchmark::State& state) {
  const int64_t n = state.range(0);
  mesure::TApplicationModeleEnCours application;
  TPlanningElevesBench p = RemplirEleves(*application.base, n);
  TNetEleve* t = TableElevesDe(application.base);
  for (size_t i = 0; i < p.eleves.size(); i += 10) {
    // The setter has no student argument: it marks the current record, which XiLire has just
    // positioned.
    XiLire(t->GetXi(), p.eleves[i]);
    SetEleveCourantExtrait(true);
  }
  uint32_t nombre = 0;
  for (auto _ : state) benchmark::DoNotOptimize(nombre = NombreEleves(2));
  // Marking indexes 0, 10, 20 and so on gives the size divided by 10, rounded up: 5000 students
  // give 5009 / 10 = 500.
  if (nombre != (p.eleves.size() + 9) / 10) state.SkipWithError("wrong count");
  state.SetComplexityN(n);
}
BENCHMARK(BM_NombreEleves)->Arg(5000)->Arg(20000)->Arg(50000)->Complexity(benchmark::oLogN)->Unit(benchmark::kMicrosecond);

// A student of 3 classes and 6 TD groups put into a TD group of a fourth
// class, every resource of another class concerning the insertion.
void BM_PreparerInsertionEleveDansRessource(benchmark::State& state) {
  const int64_t n = state.range(0);
  mesure::TApplicationModeleEnCours application;
  TPlanningElevesBench p = RemplirEleves(*application.base, n);
  // The cast yields null if the parameter set is absent or of another type; the setting is then
  // left alone.
  auto* cfg = dynamic_cast<TParametresConfiguration*>(
      application.base->EnsembleParametres(TParametresConfiguration::kNom));
  if (cfg) cfg->SetLienSelonAutresClasses(true);
  TypeEleveMemoire e;
  std::memset(static_cast<void*>(&e), 0, sizeof e);
  e.Nom = ChaineVersNomCourt("Inscrit partout");
  e.EstCharge = 1;
  const uint32_t eleve = CreerEleveBench(TableElevesDe(application.base), e);
  TNetRessource* ressources = TableRessourcesDe(application.base);
  for (size_t k = 0; k < 3; ++k) {
    // For each of the first three classes: the class itself, the first group of its first
    // partition (k * 6) and the first of its second (k * 6 + 3). For k = 1 these are class 1 and
    // groups 6 and 9.
    for (uint32_t r : {p.classes[k], p.tds[k * 6], p.tds[k * 6 + 3]}) {
      TypeRelationRessourceEleveMemoire m;
      InitialiserRelationRessourceEleve(m);
      m.Genre = ressources->Genre(r);
      m.Ressource = r;
      m.Eleve = eleve;
      CreerEleveBench(TableRelationsRessourceEleveDe(application.base), m);
    }
  }
  // Index 19, the second group of the fourth class. The student belongs to nothing in that class,
  // so the nine existing memberships are all in other classes.
  const uint32_t cible = p.tds[3 * 6 + 1];
  std::vector<uint32_t> liste;
  bool accepte = false;
  // The list is reused from pass to pass, so the size tested below also shows that each call fills
  // it afresh instead of adding to it.
  for (auto _ : state) benchmark::DoNotOptimize(accepte = PreparerInsertionEleveDansRessource(eleve, cible, liste));
  state.counters["concernees"] = static_cast<double>(liste.size());
  // Nine is three classes with two groups each, all the resources the student was put in above.
  if (!accepte || liste.size() != 9) state.SkipWithError("unexpected answer");
  state.SetComplexityN(n);
}
BENCHMARK(BM_PreparerInsertionEleveDansRessource)
    ->Arg(5000)
    ->Arg(50000)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
