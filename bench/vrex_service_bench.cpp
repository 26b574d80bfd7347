// The whole service through HTTP on a university's planning (10^5 courses,
// 5 x 10^4 students, and a few hundred families of every kind with their
// rubriques, every element of a kind in one of them), the test host serving
// on its loop in another thread: per port, read family and key type, one
// read over all the keys of that type (p50, p99 of one call, over one
// kept-alive connection);
// CleMatiereEstValide calls per second with a new connection each, beside
// a scalar call of the sample server (the floor of HTTP and the engine);
// the remote road: a subject created through the host whose base 0 is the
// stand-in's planning, its order applied before the answer (p50, p99).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/fichiers/ressource_texte.h"
#include "bench/base_hebergee_mesure.h"
#include "bench/modele_base_mesure.h"
#include "bench/substitut_genere_banc.h"
#include "bench/vrex_mesure.h"
#include "model/entities/famille.h"
#include "model/entities/relation_famille.h"
#include "model/entities/sous_famille.h"
#include "model/walks/totaux_occupation.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/serveur_http_essai.h"
#include "soap/familles/familles_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/etudiants_vrex.h"
#include "soap/ports/familles_rubriques_vrex.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/modules_cursus_vrex.h"
#include "soap/ports/ressources_vrex.h"
#include "soap/ports/tdoptions_vrex.h"
#include "tools/essai_soap/port_essai.h"
#include "tools/essai_soap/serveur_essai.h"
#include "tools/essai_vrex/serveur_vrex.h"
#include "tools/generateur_planning/generateur_planning.h"

namespace tq {
namespace {

constexpr uint32_t kCoursServiceVrex = 100000;
constexpr uint32_t kEtudiantsServiceVrex = 50000;
// Families added to the generated planning's few, per kind of element, and
// the rubriques of each.
constexpr uint32_t kFamillesParGenreServiceVrex = 40;
constexpr uint32_t kRubriquesParFamilleServiceVrex = 4;

// The read families of the catalogue: each takes no key, one key, or the
// array of all keys, and changes nothing.
const char* const kFamillesLectureVrex[] = {
    "cle", "cles_valides", "cles_invalides", "nombre", "liste", "lecture",
    "lecture_tableau", "relation", "extraction", "restriction", "tri"};

struct TPartieVrex {
  std::string Nom, Type;
};
struct TOperationVrex {
  std::string Port, Espace, Nom, Famille, Resultat;
  std::vector<TPartieVrex> Parties;
};

std::string SansEspacesVrex(std::string s) {
  const size_t d = s.find_first_not_of(' ');
  if (d == std::string::npos) return {};
  return s.substr(d, s.find_last_not_of(' ') - d + 1);
}

std::vector<std::string> ColonnesVrex(const std::string& ligne) {
  std::vector<std::string> c;
  std::stringstream flux(ligne);
  for (std::string morceau; std::getline(flux, morceau, '|');) c.push_back(SansEspacesVrex(morceau));
  return c;
}

// Every operation of the catalogue's ports, in file and row order.
std::vector<TOperationVrex> LireCatalogueVrex() {
  std::vector<std::filesystem::path> fichiers;
  for (const auto& f : std::filesystem::directory_iterator(TQ_CATALOGUE_SOURCE))
    if (f.path().extension() == ".vrex") fichiers.push_back(f.path());
  std::sort(fichiers.begin(), fichiers.end());
  std::vector<TOperationVrex> operations;
  for (const auto& f : fichiers) {
    std::ifstream flux(f);
    std::string port, espace;
    for (std::string ligne; std::getline(flux, ligne);) {
      if (ligne.empty() || ligne[0] == '#') continue;
      const std::vector<std::string> c = ColonnesVrex(ligne);
      if (c.size() > 4 && c[0] == "port") {
        port = c[1];
        espace = c[4];
        continue;
      }
      if (port.empty() || c.size() < 5) continue;
      TOperationVrex o{port, espace, c[1], c[4], c[3], {}};
      std::stringstream parties(c[2]);
      for (std::string p; std::getline(parties, p, ',');) {
        const size_t deuxPoints = p.find(':');
        if (deuxPoints != std::string::npos)
          o.Parties.push_back({SansEspacesVrex(p.substr(0, deuxPoints)), SansEspacesVrex(p.substr(deuxPoints + 1))});
      }
      operations.push_back(std::move(o));
    }
  }
  return operations;
}
const std::vector<TOperationVrex>& CatalogueVrex() {
  static const std::vector<TOperationVrex> operations = LireCatalogueVrex();
  return operations;
}

std::string EnveloppeHttpVrex(const std::string& espace, const std::string& action, const std::string& corps,
                              bool fermer) {
  return "POST /" + espace.substr(espace.rfind('-') + 1) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         (fermer ? "Connection: close\r\n" : "Connection: keep-alive\r\n") + "Content-Type: text/xml\r\nSOAPAction: \"" + action +
         "\"\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
}

// The call of an operation of the service: the action names the version.
std::string RequeteVrex(const TOperationVrex& o, const std::string& corps, bool fermer = false) {
  return EnveloppeHttpVrex(o.Espace, "urn:TqVrex2009:" + o.Espace.substr(4) + "#" + o.Nom,
                           EnveloppeMesureVrex(o.Espace, o.Nom, corps), fermer);
}

bool ReponseReussieVrex(const std::string& r) { return r.rfind("HTTP/1.1 200", 0) == 0; }

// One exchange on a kept-alive connection, a new one when the server has
// closed the last.
std::string EchangerVrex(std::unique_ptr<TClientEssai>& client, uint16_t port, const std::string& requete) {
  if (!client) client = std::make_unique<TClientEssai>(port);
  client->Envoyer(requete);
  std::string r = client->LireReponse();
  const size_t entete = r.find("\r\n\r\n");
  if (r.empty() || r.substr(0, entete).find("Connection: close") != std::string::npos) client.reset();
  return r;
}

// The service's test host and the sample server on base 0 as it stands,
// served on the main loop in a thread of its own while the object lives.
struct THotesVrexMesure {
  THotesVrexMesure() {
    TParametresServeurHttp parametres;
    parametres.Adresse = "127.0.0.1";
    parametres.Port = 0;
    parametres.ClientsMax = 0;
    vrex = std::make_unique<TServeurEssaiVrex>(parametres, TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(),
                                               false, std::string(), false);
    // Its description is never asked here.
    essai = std::make_unique<TServeurEssaiSoap>(parametres, std::string_view(), false, std::string());
    std::string erreur;
    if (!vrex->Demarrer(erreur) || !essai->Demarrer(erreur)) std::abort();
    boucle = std::thread([] { TBoucle::Principale().Executer({}); });
  }
  ~THotesVrexMesure() {
    TBoucle::Principale().Terminer();
    boucle.join();
    vrex->Arreter();
    essai->Arreter();
  }
  THotesVrexMesure(const THotesVrexMesure&) = delete;
  THotesVrexMesure& operator=(const THotesVrexMesure&) = delete;

  std::unique_ptr<TServeurEssaiVrex> vrex;
  std::unique_ptr<TServeurEssaiSoap> essai;
  std::thread boucle;
};

// The keys of a key kind: its table's articles that the service takes as
// keys, the kind's empty article left out as its full list leaves it out.
template <class A>
std::vector<uint32_t> ClesModeleVrex() {
  std::vector<uint32_t> cles;
  if constexpr (requires { A::Tous(cles); }) {
    A::Tous(cles);
    return cles;
  } else {
    void* t = A::Tampon();
    for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
      if (!XiAllerAPosition(t, 0, p)) continue;
      if constexpr (requires(const typename A::Enregistrement& e) { A::EstArticleVide(e); })
        if (A::EstArticleVide(CourantVrex<A>())) continue;
      cles.push_back(XiArticleCourant(t));
    }
    std::erase_if(cles, [](uint32_t c) { return !EstCleValideVrex<A>(c); });
    return cles;
  }
}

// Every key type of the catalogue and the keys the planning holds of it.
std::map<std::string, std::vector<uint32_t>> ClesServiceVrex() {
  return {{"TTqVrexCleMatiere", ClesModeleVrex<TCleMatiereVrex>()},
          {"TTqVrexCleMatiereType", ClesModeleVrex<TCleMatiereTypeVrex>()},
          {"TTqVrexCleModule", ClesModeleVrex<TCleModuleVrex>()},
          {"TTqVrexCleCursus", ClesModeleVrex<TCleCursusVrex>()},
          {"TTqVrexCleEnseignant", ClesModeleVrex<TCleEnseignantVrex>()},
          {"TTqVrexClePromotion", ClesModeleVrex<TCleDiplomeVrex>()},
          {"TTqVrexCleDiplome", ClesModeleVrex<TCleDiplomeVrex>()},
          {"TTqVrexClePartition", ClesModeleVrex<TClePartitionVrex>()},
          {"TTqVrexCleTDOption", ClesModeleVrex<TCleTDOptionVrex>()},
          {"TTqVrexCleEtudiant", ClesModeleVrex<TCleEtudiantVrex>()},
          {"TTqVrexCleRegroupement", ClesModeleVrex<TCleRegroupementVrex>()},
          {"TTqVrexCleSalle", ClesModeleVrex<TCleSalleVrex>()},
          {"TTqVrexCleCours", ClesModeleVrex<TCleCoursVrex>()},
          {"TTqVrexClePonderation", ClesModeleVrex<TClePonderationVrex>()},
          {"TTqVrexCleFamille", ClesModeleVrex<TCleFamilleVrex>()},
          {"TTqVrexCleRubrique", ClesModeleVrex<TCleRubriqueVrex>()}};
}

template <class Table>
void CreerServiceVrex(Table* table, void* enregistrement, uint32_t& article) {
  if (Ref<IResultat>(table->CreerArticle(enregistrement, article))) std::abort();
}

// Per kind of element, families of that kind, each with its rubriques, and
// every element of the kind in one family and one of its rubriques, as a
// school files its subjects, staff, classes, students, rooms, curricula and
// modules.
void AjouterFamillesServiceVrex() {
  const std::pair<TypeGenreFamilles, std::vector<uint32_t>> genres[] = {
      {GF_Matieres, ClesModeleVrex<TCleMatiereVrex>()},   {GF_Professeurs, ClesModeleVrex<TCleEnseignantVrex>()},
      {GF_Classes, ClesModeleVrex<TCleDiplomeVrex>()},    {GF_Eleves, ClesModeleVrex<TCleEtudiantVrex>()},
      {GF_Salles, ClesModeleVrex<TCleSalleVrex>()},       {GF_Cursus, ClesModeleVrex<TCleCursusVrex>()},
      {GF_Modules, ClesModeleVrex<TCleModuleVrex>()}};
  for (const auto& [genre, elements] : genres) {
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> familles(kFamillesParGenreServiceVrex);
    for (uint32_t i = 0; i < kFamillesParGenreServiceVrex; ++i) {
      TypeFamilleMemoire f;
      InitialiserFamille(f);
      f.Genres = GenresFamilles(genre);
      SetNomFamille(f, "Famille " + std::to_string(genre) + "-" + std::to_string(i + 1));
      CreerServiceVrex(TableFamilleCourante(), &f, familles[i].first);
      for (uint32_t j = 0; j < kRubriquesParFamilleServiceVrex; ++j) {
        TypeSousFamilleMemoire s;
        InitialiserSousFamille(s);
        s.Famille = familles[i].first;
        s.Nom = Type_ChaineCourte30::DepuisTexte("Rubrique " + std::to_string(j + 1));
        CreerServiceVrex(TableSousFamillesCourante(), &s, familles[i].second.emplace_back());
      }
    }
    for (size_t e = 0; e < elements.size(); ++e) {
      const auto& [famille, rubriques] = familles[e % familles.size()];
      TypeRelationFamilleMemoire l{};
      l.Element = elements[e];
      l.Genre = genre;
      l.Famille = famille;
      l.SousFamille = rubriques[e / familles.size() % rubriques.size()];
      uint32_t article = 0;
      CreerServiceVrex(TableRelationsFamilleCourante(), &l, article);
    }
  }
}

// The generated planning, its families added, and the hosts on it; the
// keys of every key type.
struct TServiceVrexMesure {
  TServiceVrexMesure() {
    GenererPlanning(*application.base, {.NombreCours = kCoursServiceVrex,
                                        .Graine = 103,
                                        .NombreEleves = kEtudiantsServiceVrex});
    AjouterFamillesServiceVrex();
    RecompterToutesRessources();
    InitialiserPlacesExclues();
    // Read before the hosts serve: the tables' cursors are theirs then.
    cles = ClesServiceVrex();
    hotes = std::make_unique<THotesVrexMesure>();
    vrex = hotes->vrex.get();
    essai = hotes->essai.get();
  }

  mesure::TApplicationModeleEnCours application;
  std::unique_ptr<THotesVrexMesure> hotes;
  TServeurEssaiVrex* vrex = nullptr;
  TServeurEssaiSoap* essai = nullptr;
  std::map<std::string, std::vector<uint32_t>> cles;
};

TServiceVrexMesure& ServiceVrexMesure() { return mesure::FixtureGardee<TServiceVrexMesure>(); }

// The part's text for a key type's key or keys; false for a part that a
// read of all keys cannot fill.
bool PartieVrex(const TPartieVrex& p, const std::string& typeCle, uint32_t cle, const std::vector<uint32_t>& cles,
                std::string& texte) {
  if (p.Type == typeCle) {
    texte += "<" + p.Nom + " xsi:type=\"xsd:unsignedInt\">" + std::to_string(cle) + "</" + p.Nom + ">";
  } else if (p.Type == "ArrayOf" + typeCle) {
    texte += TableauMesureVrex(p.Nom.c_str(), cles);
  } else if (p.Type == "string") {
    texte += "<" + p.Nom + " xsi:type=\"xsd:string\">;</" + p.Nom + ">";
  } else {
    return false;
  }
  return true;
}

// The key type an operation reads by ("" for none); false when its parts
// do not all come from one key type's keys.
bool TypeCleVrex(const TOperationVrex& o, std::string& type, bool& parCle) {
  type.clear();
  parCle = false;
  int cles = 0;
  for (const TPartieVrex& p : o.Parties) {
    if (p.Type == "string") continue;
    const bool tableau = p.Type.rfind("ArrayOf", 0) == 0;
    const std::string t = tableau ? p.Type.substr(7) : p.Type;
    if (t.rfind("TTqVrexCle", 0) != 0 || ++cles > 1) return false;
    type = t;
    parCle = !tableau;
  }
  return true;
}

void LireFamilleVrex(benchmark::State& state, const TOperationVrex* o) {
  TServiceVrexMesure& f = ServiceVrexMesure();
  std::string typeCle;
  bool parCle = false;
  TypeCleVrex(*o, typeCle, parCle);
  const std::vector<uint32_t>& cles = typeCle.empty() ? std::vector<uint32_t>{} : f.cles[typeCle];
  if (!typeCle.empty() && cles.empty()) {
    state.SkipWithError("the planning has none of these keys");
    return;
  }
  const size_t appels = parCle ? cles.size() : 1;
  std::vector<double> durees;
  size_t octets = 0, echecs = 0;
  std::unique_ptr<TClientEssai> client;
  for (auto _ : state) {
    for (size_t i = 0; i < appels; ++i) {
      std::string corps;
      for (const TPartieVrex& p : o->Parties) PartieVrex(p, typeCle, parCle ? cles[i] : 0, cles, corps);
      const std::string requete = RequeteVrex(*o, corps);
      const auto debut = std::chrono::steady_clock::now();
      const std::string r = EchangerVrex(client, f.vrex->Port(), requete);
      durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
      octets += r.size();
      if (!ReponseReussieVrex(r)) ++echecs;
    }
  }
  if (echecs == durees.size()) state.SkipWithError("every call failed");
  std::sort(durees.begin(), durees.end());
  state.counters["p50_us"] = durees[durees.size() / 2];
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.counters["appels"] = static_cast<double>(appels);
  state.counters["echecs"] = static_cast<double>(echecs);
  state.counters["octets_par_appel"] = static_cast<double>(octets) / static_cast<double>(durees.size());
}

// Per port, read family and key type, the family's first operation that
// all keys of that type (or none) can fill.
bool EnregistrerLecturesVrex() {
  std::map<std::string, bool> vues;
  for (const char* famille : kFamillesLectureVrex)
    for (const TOperationVrex& o : CatalogueVrex()) {
      std::string type;
      bool parCle = false;
      if (o.Famille != famille || o.Resultat.empty() || !TypeCleVrex(o, type, parCle)) continue;
      if (std::exchange(vues[o.Port + "/" + famille + "/" + type], true)) continue;
      auto* b = benchmark::RegisterBenchmark(("BM_LireServiceVrex/" + o.Port + "/" + famille + "/" + o.Nom).c_str(),
                                             LireFamilleVrex, &o)
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
      // One pass over every key is the measure.
      if (parCle) b->Iterations(1);
    }
  return true;
}
const bool kLecturesVrexEnregistrees = EnregistrerLecturesVrex();

// One call per connection: the request, its whole answer, the close.
template <class Requete>
void ConnexionsNeuvesVrex(benchmark::State& state, uint16_t port, Requete requete) {
  std::vector<double> durees;
  size_t echecs = 0;
  int64_t i = 0;
  for (auto _ : state) {
    const std::string r = requete(i++);
    const auto debut = std::chrono::steady_clock::now();
    TClientEssai client(port);
    client.Envoyer(r);
    if (!ReponseReussieVrex(client.LireReponse())) ++echecs;
    durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
  }
  if (echecs) state.SkipWithError("a call failed");
  std::sort(durees.begin(), durees.end());
  state.counters["p50_us"] = durees[durees.size() / 2];
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.SetItemsProcessed(state.iterations());
}

void BM_CleMatiereEstValideConnexionNeuveVrex(benchmark::State& state) {
  TServiceVrexMesure& f = ServiceVrexMesure();
  const auto o = std::find_if(CatalogueVrex().begin(), CatalogueVrex().end(),
                              [](const TOperationVrex& x) { return x.Nom == "CleMatiereEstValide"; });
  const std::vector<uint32_t>& matieres = f.cles["TTqVrexCleMatiere"];
  if (o == CatalogueVrex().end() || matieres.empty()) {
    state.SkipWithError("no subject");
    return;
  }
  ConnexionsNeuvesVrex(state, f.vrex->Port(), [&](int64_t i) {
    const uint32_t cle = matieres[static_cast<size_t>(i) % matieres.size()];
    return RequeteVrex(*o, "<AMatiere xsi:type=\"xsd:unsignedInt\">" + std::to_string(cle) + "</AMatiere>", true);
  });
}
BENCHMARK(BM_CleMatiereEstValideConnexionNeuveVrex)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The sample server's Additionner: two integers in, one out.
void BM_AdditionnerServeurEssaiConnexionNeuveVrex(benchmark::State& state) {
  TServiceVrexMesure& f = ServiceVrexMesure();
  ConnexionsNeuvesVrex(state, f.essai->Port(), [](int64_t i) {
    const std::string espace = kEspacePortEssai;
    return EnveloppeHttpVrex(espace, espace + "#Additionner",
                             EnveloppeMesureVrex(espace, "Additionner",
                                                 "<A xsi:type=\"xsd:int\">" + std::to_string(i) +
                                                     "</A><B xsi:type=\"xsd:int\">1</B>"),
                             true);
  });
}
BENCHMARK(BM_AdditionnerServeurEssaiConnexionNeuveVrex)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The stand-in on a generated planning of the same size, base 0 read from
// it, and the hosts on base 0. Made for one run of fixed length, so that the
// stand-in stops with it.
struct TServiceDistantVrexMesure {
  TSubstitutGenereBanc substitut{kCoursServiceVrex, "vrex_service_bench"};
  mesure::TBaseHebergeeMesure base{substitut.Donnees()};
  THotesVrexMesure hotes;
};

// A subject created through the Matieres port: the host's services send the
// creation to the stand-in and apply its order to base 0 before answering.
void BM_CreerMatiereDistanteVrex(benchmark::State& state) {
  TServiceDistantVrexMesure f;
  const auto o = std::find_if(CatalogueVrex().begin(), CatalogueVrex().end(),
                              [](const TOperationVrex& x) { return x.Nom == "CreerMatiere"; });
  if (o == CatalogueVrex().end()) {
    state.SkipWithError("no CreerMatiere");
    return;
  }
  int64_t numero = 0;
  std::vector<double> durees;
  size_t echecs = 0;
  std::unique_ptr<TClientEssai> client;
  for (auto _ : state) {
    const std::string n = std::to_string(++numero);
    const std::string requete = RequeteVrex(*o, "<ALibelle xsi:type=\"xsd:string\">Mesure " + n +
                                                    "</ALibelle><ACode xsi:type=\"xsd:string\">M" + n + "</ACode>");
    const size_t avant = f.base.Executions();
    const auto debut = std::chrono::steady_clock::now();
    const std::string r = EchangerVrex(client, f.hotes.vrex->Port(), requete);
    durees.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count());
    // Its order came before the answer.
    if (!ReponseReussieVrex(r) || f.base.Executions() == avant) ++echecs;
  }
  if (echecs) state.SkipWithError("a creation failed or came back before its order");
  std::sort(durees.begin(), durees.end());
  state.counters["p50_us"] = durees[durees.size() / 2];
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreerMatiereDistanteVrex)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);

}  // namespace
}  // namespace tq
