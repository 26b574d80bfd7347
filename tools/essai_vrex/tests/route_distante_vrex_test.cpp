// The remote road: the fixture's planning written as the base file of the
// stand-in daemon, which hosts it; base 0 of this process read from it over
// loopback with its services connected, as the web-service host wires them;
// the test host serving base 0. The business services run on the stand-in's
// side, and their orders come back into base 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/tests/reference_python.h"
#include "host/http/evenements_http.h"
#include "model/tests/modele_essai.h"
#include "net/client/etat_connexion.h"
#include "net/tests/substitut_heberge_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/dossier_temporaire.h"
#include "model/entities/partition.h"
#include "model/entities/ressource.h"
#include "platform/tests/serveur_http_essai.h"
#include "soap/catalogue/ports_vrex.h"
#include "tools/essai_vrex/serveur_vrex.h"
#include "tools/essai_vrex/tests/cas_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"

namespace tq {
namespace {

// What the test host went through, with the orders base 0 had run by then:
// a body received ('q') and an answer sent ('r').
class TJournalRouteDistante : public TObjetInterfacable, public virtual IJournalHttp {
 public:
  TQ_CLASSE(TJournalRouteDistante, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IJournalHttp)
  explicit TJournalRouteDistante(const std::vector<std::string>* ordres = nullptr) : ordres_(ordres) {}
  bool GetActif() override { return true; }
  void SetActif(bool) override {}
  bool Accepte(const TEvenementHttp&) override { return true; }
  void Ecrire(const TEvenementHttp& e) override {
    if (e.Type() != kReceptionDonneesRequeteHttp && e.Type() != kEnvoiReponseHttp) return;
    if (e.Type() == kReceptionDonneesRequeteHttp) ++corps;
    Etapes.push_back({e.Type() == kReceptionDonneesRequeteHttp ? 'q' : 'r', ordres_ ? ordres_->size() : 0});
  }
  std::vector<std::pair<char, size_t>> Etapes;
  std::atomic<int> corps{0};

 private:
  const std::vector<std::string>* ordres_;
};

// The fixture's planning hosted by the stand-in, base 0 its replica, the
// current base.
class RouteDistanteVrex : public essai::EssaiPlanningVrex {
 protected:
  void SetUp() override {
    essai::EssaiPlanningVrex::SetUp();
    if (HasFatalFailure()) return;
    daemon.Preparer();
    {
      Ref<IResultat> e(base->EnregistrerUneCopieSous(daemon.Planning(), {}, false, false));
      ASSERT_FALSE(e && e->EstErreur()) << TexteResultatDetaille(e.get());
    }
    // The process's bases become timetable bases, as the host's are; the
    // fixture's own base goes with its application.
    InstallerBaseCouranteLocale(nullptr);
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    ASSERT_TRUE(DefinirClasseApplication(essai::TApplicationClientHeberge::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
    services = {};
    essai::AjouterSuperviseurGenerateur();
    ASSERT_TRUE(daemon.Demarrer());
    client = std::make_unique<essai::TClientHeberge>(daemon.Donnees);
    ASSERT_TRUE(client->Loguer("ADMIN", "admin"));
    ASSERT_TRUE(client->Charger(base)) << client->erreur;
    // The ports' client routines call the stand-in's services.
    ASSERT_EQ(base->GetListeProxiesServices(), base->ProxiesServeur());
    ASSERT_FALSE(BaseCouranteLocale());
  }

  void TearDown() override {
    client.reset();
    // (a test that stopped it may have failed before it went on)
    if (daemon.Processus.Pid() > 0) ::kill(daemon.Processus.Pid(), SIGCONT);
    daemon.Arreter();
    SetNumeroServeurCourant(0);
    essai::EssaiPlanningVrex::TearDown();
  }

  // A round trip to the stand-in: whatever it sent before is handled.
  void Synchroniser() { EXPECT_TRUE(client->donnees.DemanderProfilsServeurs()); }

  essai::TSubstitutHebergeEssai daemon;
  std::unique_ptr<essai::TClientHeberge> client;
};

class RouteDistanteVrexModes : public RouteDistanteVrex, public ::testing::WithParamInterface<TModeVrex> {};

// The catalogue family of a port's operation.
std::string FamilleCasVrex(const TCasVrex& cas) {
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i)
    if (cas.Port == kLignesCatalogueVrex[i].Port && cas.Operation == kLignesCatalogueVrex[i].Operation)
      return kLignesCatalogueVrex[i].Famille;
  return "";
}

// The names "@x" a case uses, in its arguments and its expected answer.
std::set<std::string> NomsCasVrex(const TCasVrex& cas) {
  std::set<std::string> noms;
  const auto lire = [&](const std::string& texte) {
    for (size_t i = texte.find('@'); i != std::string::npos; i = texte.find('@', i + 1)) {
      size_t fin = i + 1;
      while (fin < texte.size() && (std::isalnum(static_cast<unsigned char>(texte[fin])) || texte[fin] == '_')) ++fin;
      if (fin > i + 1) noms.insert(texte.substr(i + 1, fin - i - 1));
    }
  };
  for (const TArgumentCasVrex& a : cas.Arguments) lire(a.Valeur);
  lire(cas.Attendu.starts_with("=@") ? "" : cas.Attendu);
  lire(cas.Faute);
  return noms;
}

// Whether the case runs as it stands: nothing scripted refuses for it (a
// refusal by the service's own rules is its own).
bool SansScriptCasVrex(const TCasVrex& c) { return c.Refuser.empty() || c.Refuser.starts_with("="); }

// The earlier cases that case i needs, added to besoins: those binding the
// names it uses and, for a name a lookup binds, the latest earlier case
// given one of the lookup's texts (the one that made what it finds). False
// when the case or one it needs is scripted.
bool PrealablesCasVrex(const std::vector<TCasVrex>& table, size_t i, std::set<size_t>& besoins) {
  if (!SansScriptCasVrex(table[i])) return false;
  const auto ajouter = [&](size_t j) {
    if (besoins.count(j)) return true;
    if (!PrealablesCasVrex(table, j, besoins)) return false;
    besoins.insert(j);
    return true;
  };
  for (const std::string& nom : NomsCasVrex(table[i])) {
    size_t j = i;
    while (j > 0 && table[j - 1].Attendu != "=@" + nom) --j;
    if (j == 0) continue;  // an article of the fixture
    if (!ajouter(--j)) return false;
    if (FamilleCasVrex(table[j]) == "creation") continue;
    std::set<std::string> textes;
    for (const TArgumentCasVrex& a : table[j].Arguments)
      if (!a.Valeur.empty() && !a.Valeur.starts_with("@")) textes.insert(a.Valeur);
    for (size_t k = j; k-- > 0;) {
      bool donne = false;
      for (const TArgumentCasVrex& a : table[k].Arguments) donne = donne || textes.count(a.Valeur);
      if (!donne) continue;
      if (!ajouter(k)) return false;
      break;
    }
  }
  return true;
}

// The kinds of change the remote road runs per port.
constexpr const char* kChangesRouteDistante[] = {"creation", "ecriture", "suppression"};

// Per port of a table, the cases the remote road runs, in table order: its
// first creation and its first deletion that answer without a fault, a run
// of cases on one key that writes it (see below), and the earlier cases
// they need; a port with none of these, its first case. A port whose
// deletions all need a scripted case deletes what its creation made,
// through its first deletion's arguments, last. The kinds found are added
// to trouvees per port.
std::vector<TCasVrex> SelectionRouteDistante(const std::vector<TCasVrex>& table,
                                             std::map<std::string, std::set<std::string>>& trouvees) {
  const auto retenu = [&](size_t i, std::set<size_t>& besoins) {
    std::set<size_t> siens = besoins;
    if (!table[i].Faute.empty() || !PrealablesCasVrex(table, i, siens)) return false;
    besoins = siens;
    besoins.insert(i);
    return true;
  };
  const auto memeCle = [&](size_t i, size_t j) {
    return table[j].Port == table[i].Port && !table[j].Arguments.empty() && !table[i].Arguments.empty() &&
           table[j].Arguments[0].Valeur == table[i].Arguments[0].Valeur;
  };
  std::set<size_t> choisis;
  std::vector<TCasVrex> ajoutes;
  std::set<std::string> ports;
  for (const TCasVrex& c : table) ports.insert(c.Port);
  for (const std::string& port : ports) {
    std::set<size_t> siens;
    std::set<std::string>& faites = trouvees[port];
    std::string creee;
    for (size_t i = 0; i < table.size(); ++i) {
      const std::string famille = FamilleCasVrex(table[i]);
      if (table[i].Port != port || faites.count(famille)) continue;
      if (famille == "creation" || famille == "suppression") {
        if (!retenu(i, siens)) continue;
        faites.insert(famille);
        if (famille == "creation" && table[i].Attendu.starts_with("=@")) creee = table[i].Attendu.substr(1);
      }
    }
    // A value write: the first run of cases on one key that writes it and
    // puts it back, else the first that writes it and writes or reads it
    // again (a fault of a validator may stand between).
    for (bool remise : {true, false}) {
      for (size_t i = 0; i < table.size() && !faites.count("ecriture"); ++i) {
        if (table[i].Port != port || FamilleCasVrex(table[i]) != "ecriture" || !table[i].Faute.empty()) continue;
        std::vector<size_t> suite{i};
        for (size_t j = i + 1; j < table.size() && memeCle(i, j) && SansScriptCasVrex(table[j]); ++j) {
          if (table[j].Operation != table[i].Operation && FamilleCasVrex(table[j]) == "ecriture") break;
          suite.push_back(j);
        }
        const auto remet = [&] {
          const auto& premiers = table[i].Arguments;
          size_t ecritures = 0;
          for (size_t j : suite) ecritures += table[j].Operation == table[i].Operation;
          const TCasVrex& dernier = table[suite.back()];
          return ecritures >= 3 && dernier.Operation == table[i].Operation && dernier.Faute.empty() &&
                 dernier.Arguments.size() == premiers.size() &&
                 std::equal(premiers.begin(), premiers.end(), dernier.Arguments.begin(),
                            [](const TArgumentCasVrex& x, const TArgumentCasVrex& y) { return x.Valeur == y.Valeur; });
        };
        if (suite.size() < 2 || (remise && !remet())) continue;
        std::set<size_t> essai = siens;
        bool tous = true;
        for (size_t j : suite) {
          tous = tous && PrealablesCasVrex(table, j, essai);
          essai.insert(j);
        }
        if (!tous) continue;
        siens = essai;
        faites.insert("ecriture");
      }
    }
    if (!faites.count("suppression") && !creee.empty()) {
      for (const TCasVrex& c : table) {
        if (c.Port != port || FamilleCasVrex(c) != "suppression" || c.Arguments.empty()) continue;
        TCasVrex d{c.Port, c.Operation, c.Arguments, "", ""};
        d.Arguments[0].Valeur = creee;
        ajoutes.push_back(d);
        faites.insert("suppression");
        break;
      }
    }
    for (size_t i = 0; i < table.size() && faites.empty() && siens.empty(); ++i)
      if (table[i].Port == port) retenu(i, siens);
    choisis.insert(siens.begin(), siens.end());
  }
  std::vector<TCasVrex> r;
  for (size_t i : choisis) r.push_back(table[i]);
  r.insert(r.end(), ajoutes.begin(), ajoutes.end());
  return r;
}

// Per port, a creation, a value write and a deletion answer as in local
// mode, the business service running on the stand-in's side; the orders of
// each change reach base 0 before its answer, none after it.
TEST_P(RouteDistanteVrexModes, ChangesAnswerAsLocallyTheirOrdersFirst) {
  const TModeVrex mode = GetParam();
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  Ref<TJournalRouteDistante> journal(Nouveau<TJournalRouteDistante>(&client->donnees.Executions));
  serveur->Journaux().Ajouter(Ref<IJournalHttp>(journal.get()));
  std::map<std::string, std::set<std::string>> trouvees, envoyees;
  for (const auto& [nom, table] : TablesCasVrex()) {
    for (const TCasVrex& c : SelectionRouteDistante(table(), trouvees)) {
      SCOPED_TRACE(c.Port + "." + c.Operation + ", " + NomModeVrex(mode) + ", remote road");
      const size_t avant = journal->Etapes.size();
      const std::string corps = PosterCasVrex(serveur->Port(), c, mode, articles);
      Synchroniser();
      if (!VerifierReponseCasVrex(c, corps, mode, articles).Lue) continue;
      ASSERT_EQ(journal->Etapes.size(), avant + 2);
      const auto [q, recus] = journal->Etapes[avant];
      const auto [r, repondus] = journal->Etapes[avant + 1];
      EXPECT_EQ(q, 'q');
      EXPECT_EQ(r, 'r');
      // Nothing came after the answer.
      EXPECT_EQ(client->donnees.Executions.size(), repondus) << "orders after the answer";
      if (repondus > recus) envoyees[c.Port].insert(FamilleCasVrex(c));
    }
  }
  // Base 0 holds what the stand-in holds.
  EXPECT_TRUE(client->LireFluxBase() == essai::EcrireBaseModele(*base)) << "base 0 differs from the stand-in's planning";
  // Each port that has them made a creation, a value write and a deletion
  // on the stand-in, their orders before their answers.
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i) {
    const TLigneCatalogueVrex& l = kLignesCatalogueVrex[i];
    for (const char* genre : kChangesRouteDistante)
      if (l.Ecrite && l.Famille == std::string(genre) && trouvees.count(l.Port) &&
          !envoyees[l.Port].count(genre)) {
        ADD_FAILURE() << l.Port << ": no " << genre << " reached the stand-in on the remote road ("
                      << NomModeVrex(mode) << ")" << (trouvees[l.Port].count(genre) ? "" : ": no case runs there");
        envoyees[l.Port].insert(genre);
      }
  }
}

// A request arriving while another waits for the stand-in's answer is held
// until that wait ends, then answered from what it left: the record buffers
// the ports share are never entered by a second request meanwhile. GETs
// are served all the while.
TEST_F(RouteDistanteVrex, RequestsDuringAWaitAreHeldUntilItEnds) {
  constexpr TModeVrex mode = TModeVrex::Encode;
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  Ref<TJournalRouteDistante> journal(Nouveau<TJournalRouteDistante>(&client->donnees.Executions));
  serveur->Journaux().Ajouter(Ref<IJournalHttp>(journal.get()));
  const TCasVrex compter{"Matieres", "NombreMatieres", {}, "", ""};
  const TReponseCasVrex avant = LireReponseCasVrex(PosterCasVrex(serveur->Port(), compter, mode, articles));
  ASSERT_TRUE(avant.Lue && !avant.EstFaute);
  const TCasVrex creer{"Matieres", "CreerMatiere",
                       {{"ALibelle", "string", "Tenue"}, {"ACode", "string", "TN"}}, "=@tenue", ""};
  const TCasVrex apres{"Matieres", "NombreMatieres", {}, std::to_string(std::stoul(avant.Texte) + 1), ""};
  const TCasVrex lire{"Matieres", "LibelleMatiere", {{"AMatiere", "unsignedInt", "@maths"}}, "Essai math\xe9matiques", ""};
  const TCasVrex relire{"Matieres", "LibelleMatiere", {{"AMatiere", "unsignedInt", "@tenue"}}, "Tenue", ""};
  journal->Etapes.clear();
  journal->corps = 0;
  const size_t ordres = client->donnees.Executions.size();
  // The stand-in stopped: the creation waits for its answer.
  ASSERT_EQ(::kill(daemon.Processus.Pid(), SIGSTOP), 0);
  std::string reponses[3], wsdl;
  std::atomic<size_t> enAttente{99}, etapes{99};
  std::atomic<bool> vu{false};
  const auto attendre = [](const std::function<bool()>& fait) {
    for (int i = 0; i < 4000 && !fait(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return fait();
  };
  AvecClient([&] {
    TClientEssai a(serveur->Port()), b(serveur->Port()), c(serveur->Port()), g(serveur->Port());
    a.Envoyer(RequeteCasVrex(creer, mode, articles));
    bool recus = attendre([&] { return journal->corps.load() == 1; });
    b.Envoyer(RequeteCasVrex(apres, mode, articles));
    recus = recus && attendre([&] { return journal->corps.load() == 2; });
    c.Envoyer(RequeteCasVrex(lire, mode, articles));
    recus = recus && attendre([&] { return journal->corps.load() == 3; });
    g.Envoyer("GET /wsdl HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    wsdl = g.LireReponse();
    TBoucle::Principale().Poster([&] {
      enAttente = serveur->PostsEnAttente();
      etapes = journal->Etapes.size();
      vu = true;
    });
    attendre([&] { return vu.load(); });
    ::kill(daemon.Processus.Pid(), SIGCONT);
    EXPECT_TRUE(recus);
    reponses[0] = a.LireTout();
    reponses[1] = b.LireTout();
    reponses[2] = c.LireTout();
  });
  EXPECT_EQ(enAttente.load(), 2u);
  // Three bodies in, nothing answered but the GET.
  EXPECT_EQ(etapes.load(), 4u);
  EXPECT_NE(wsdl.find("definitions"), std::string::npos);
  VerifierReponseCasVrex(creer, CorpsHttpCasVrex(reponses[0]), mode, articles);
  VerifierReponseCasVrex(apres, CorpsHttpCasVrex(reponses[1]), mode, articles);
  VerifierReponseCasVrex(lire, CorpsHttpCasVrex(reponses[2]), mode, articles);
  VerifierReponseCasVrex(relire, PosterCasVrex(serveur->Port(), relire, mode, articles), mode, articles);
  // The held requests started once the creation had answered, its orders
  // run before.
  std::string suite;
  for (const auto& [etape, n] : journal->Etapes) suite += etape;
  EXPECT_EQ(suite.substr(0, 9), "qqqrrrrqr");
  ASSERT_GE(journal->Etapes.size(), 5u);
  EXPECT_GT(journal->Etapes[4].second, ordres);
}

// The head counts of the generated classes, TD groups and options (their
// codes begin "C0"; the fixture's own are made with counts of their own) as
// the reference decoder reads the enrolments of a base file: article in
// base 0, genre, count.
std::vector<std::array<uint32_t, 3>> EffectifsFichierVrex(const std::string& fichier) {
  std::vector<std::array<uint32_t, 3>> r;
  for (const std::string& l : LignesPython("effectifs.py", "'" + fichier + "'", "", "model/tests/tools")) {
    uint32_t ident = 0, genre = 0, n = 0;
    int lus = 0;
    if (std::sscanf(l.c_str(), "%u %u %u %n", &ident, &genre, &n, &lus) != 3 || l.compare(lus, 2, "C0") != 0)
      continue;
    uint32_t article = 0;
    EXPECT_TRUE(TableRessourcesCourante()->ChercherArticleIdent(ident, article)) << l;
    r.push_back({article, genre, n});
  }
  return r;
}

// Every count the ports answer agrees with the enrolments of the planning's
// records: loaded from the stand-in's file, after a student is added and
// taken out through the service, and once loaded again.
TEST_F(RouteDistanteVrex, HeadCountsAgreeWithTheEnrolments) {
  constexpr TModeVrex mode = TModeVrex::Encode;
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  const TDossierTemporaire dossier("effectifs_vrex");
  int etape = 0;
  const auto comparer = [&](const std::string& fichier, const std::string& quand) {
    SCOPED_TRACE(quand);
    std::string classes, comptesClasses, tds, comptesTds;
    size_t nombreClasses = 0, inscrits = 0;
    for (const auto& [article, genre, n] : EffectifsFichierVrex(fichier)) {
      inscrits += n;
      std::string& cles = genre == GenreClasse ? classes : tds;
      std::string& comptes = genre == GenreClasse ? comptesClasses : comptesTds;
      cles += (cles.empty() ? "" : "|") + std::to_string(article);
      comptes += (comptes.empty() ? "" : "|") + std::to_string(n);
      nombreClasses += genre == GenreClasse;
    }
    // A planning with students in its classes and groups.
    ASSERT_GT(nombreClasses, 2u);
    ASSERT_GE(inscrits, 60u);
    for (const TCasVrex& c : {TCasVrex{"Promotions", "NombresEtudiantsTableauDePromotions",
                                       {{"ATableau", "unsignedInt[]", classes}}, comptesClasses, ""},
                              TCasVrex{"Diplomes", "NombresEtudiantsTableauDeDiplomes",
                                       {{"ATableau", "unsignedInt[]", classes}}, comptesClasses, ""},
                              TCasVrex{"TDOptions", "NombresEtudiantsTableauDeTDOptions",
                                       {{"ATableau", "unsignedInt[]", tds}}, comptesTds, ""}}) {
      SCOPED_TRACE(c.Port + "." + c.Operation);
      VerifierReponseCasVrex(c, PosterCasVrex(serveur->Port(), c, mode, articles), mode, articles);
    }
  };
  // Base 0 written out as it stands, for the decoder.
  const auto ecrire = [&] {
    Synchroniser();
    const std::string fichier = dossier.Chemin() + "/etape" + std::to_string(++etape) + ".tvq";
    Ref<IResultat> e(base->EnregistrerUneCopieSous(fichier, {}, false, false));
    EXPECT_FALSE(e && e->EstErreur()) << TexteResultatDetaille(e.get());
    return fichier;
  };
  comparer(daemon.Planning(), "loaded from the file");
  // A generated TD group and its class.
  uint32_t classe = 0, td = 0;
  for (const auto& [article, genre, n] : EffectifsFichierVrex(daemon.Planning())) {
    TypeRessourceMemoire r;
    if (genre != GenreTD || td || !TRessource::Lire(article, r)) continue;
    classe = GetClasseDePartition(r.Partition);
    if (classe) td = article;
  }
  ASSERT_NE(td, 0u);
  articles["classe_effectifs"] = classe;
  articles["td_effectifs"] = td;
  const auto appeler = [&](const char* operation, const char* ressource, const char* partie) {
    const TCasVrex c{"Etudiants", operation, {{"AEtudiant", "unsignedInt", "@paul"}, {partie, "unsignedInt", ressource}},
                     "", ""};
    SCOPED_TRACE(c.Operation);
    VerifierReponseCasVrex(c, PosterCasVrex(serveur->Port(), c, mode, articles), mode, articles);
  };
  appeler("AjouterEtudiantALaPromotion", "@classe_effectifs", "APromotion");
  appeler("AjouterEtudiantATDOption", "@td_effectifs", "ATDOption");
  comparer(ecrire(), "after a student is added");
  appeler("EnleverEtudiantDeLaPromotion", "@classe_effectifs", "APromotion");
  const std::string dernier = ecrire();
  comparer(dernier, "after the student is taken out");
  // The planning loaded again from the stand-in.
  ASSERT_TRUE(client->Charger(base)) << client->erreur;
  comparer(dernier, "loaded again");
}

INSTANTIATE_TEST_SUITE_P(Modes, RouteDistanteVrexModes,
                         ::testing::Values(TModeVrex::Encode, TModeVrex::Litteral, TModeVrex::TypesSimples));

}  // namespace
}  // namespace tq
