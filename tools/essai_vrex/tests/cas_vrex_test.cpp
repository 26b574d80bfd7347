#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "base/fichiers/ressource_texte.h"
#include "base/text/conversion.h"
#include "model/entities/eleve.h"
#include "model/settings/parametres_configuration.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "platform/boucle/boucle.h"
#include "platform/tests/serveur_http_essai.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/titre_version.h"
#include "tools/essai_vrex/serveur_vrex.h"
#include "tools/essai_vrex/tests/cas_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {

TQ_TABLE_CAS_VREX(Admin) {
  std::string version;
  GetTitreVersionApplication(4, true, true, version, 0);
  return {{"Admin", "Version", {}, version, ""}};
}

namespace {

// Each mode on a planning of its own: the change cases of one mode do not
// see another's.
class CasVrex : public essai::EssaiPlanningVrex, public ::testing::WithParamInterface<TModeVrex> {
 protected:
  // The calls the services received since the mark, against those the case
  // states.
  void ComparerEnvois(const TCasVrex& cas, const std::map<std::string, size_t>& marque) {
    std::map<std::string, std::vector<std::string>> attendus;
    std::set<std::string> muets;
    for (const std::string& e : cas.Envois) {
      const std::string service = e.substr(0, e.find('.'));
      EXPECT_TRUE(services.Enregistre(service)) << e << ": not a service of the list";
      // A service named alone receives nothing.
      if (service == e) {
        muets.insert(service);
        attendus[service];
      } else {
        attendus[service].push_back(ResoudreArticlesCasVrex(e, articles));
      }
    }
    for (const std::string& service : muets)
      EXPECT_TRUE(attendus[service].empty()) << service << " named alone and with calls";
    // Each service the case names: all its calls, in order.
    const auto obtenus = services.Depuis(marque);
    for (const auto& [service, a] : attendus) {
      const std::vector<std::string> vide;
      const auto& o = obtenus.count(service) ? obtenus.at(service) : vide;
      bool egaux = o.size() == a.size();
      for (size_t i = 0; egaux && i < o.size(); ++i) egaux = AppelCorrespondCasVrex(a[i], o[i]);
      EXPECT_TRUE(egaux) << ::testing::PrintToString(o) << " sent, expected " << ::testing::PrintToString(a);
    }
  }

  // A refusal: the service's own rules ("=" first), or for want of rights.
  void PreparerRefus(const TCasVrex& cas) {
    if (!cas.Refuser.empty() && !cas.Refuser.starts_with("=")) InstallerBaseCouranteLocale(nullptr);
  }
  void LeverRefus(const TCasVrex& cas) {
    if (!cas.Refuser.empty() && !cas.Refuser.starts_with("=")) InstallerBaseCouranteLocale(&PlanningVrexLocal);
  }
  // The sends since the mark against the case's, and the state a case sets
  // up must reach the method it says refuses.
  void VerifierEnvois(const TCasVrex& cas, const std::map<std::string, size_t>& marque) {
    ComparerEnvois(cas, marque);
    if (!cas.Refuser.starts_with("=")) return;
    const std::string refuser = cas.Refuser.substr(1);
    bool appele = false;
    const auto recus = services.Depuis(marque);
    for (const auto& [service, appels] : recus)
      for (const std::string& a : appels) appele = appele || a.starts_with(refuser);
    EXPECT_TRUE(appele) << refuser << " was not called: " << ::testing::PrintToString(recus);
  }

  // The case posted to the host, its answer compared and the key it makes
  // bound; the answer read.
  TReponseCasVrex JouerCas(uint16_t port, const TCasVrex& cas, TModeVrex mode) {
    PreparerRefus(cas);
    const auto marque = services.Marque();
    const std::string corps = PosterCasVrex(port, cas, mode, articles);
    LeverRefus(cas);
    const TReponseCasVrex r = VerifierReponseCasVrex(cas, corps, mode, articles);
    VerifierEnvois(cas, marque);
    return r;
  }
};

TEST_P(CasVrex, EveryCaseAndEveryWrittenRowCalled) {
  const TModeVrex mode = GetParam();
  std::set<std::pair<std::string, std::string>> appelees;
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  for (const auto& [port, table] : TablesCasVrex()) {
    for (const TCasVrex& cas : table()) {
      SCOPED_TRACE(cas.Port + "." + cas.Operation + ", " + NomModeVrex(mode) + ", local road");
      if (!JouerCas(serveur->Port(), cas, mode).Lue) return;
      appelees.emplace(cas.Port, cas.Operation);
    }
  }
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i) {
    const TLigneCatalogueVrex& l = kLignesCatalogueVrex[i];
    if (l.Ecrite && !appelees.count({l.Port, l.Operation}))
      ADD_FAILURE() << "no case calls " << l.Port << "." << l.Operation;
  }
}

// A text of code page 1252 as a JSON string.
std::string JsonCasVrex(const std::string& texte) {
  std::string r = "\"";
  for (const char c : Cp1252VersUtf8(texte)) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char echappe[8];
      std::snprintf(echappe, sizeof echappe, "\\u%04x", c);
      r += echappe;
    } else {
      r += c;
    }
  }
  return r + "\"";
}

// The host the interop drivers replay every registered table against
// (tests/interop/rejouer_cas_vrex.py): the fixture's planning served in the
// mode, one line "@@ {port, tables, operations}" written, then one command a
// line on the input, each answered by a line "@@ ...":
//   "table NOM"            that table's cases read now, and the articles;
//   "avant I"              the table's case I's refusal set up, the services' calls marked;
//   "apres I nom=cle ..."  the keys the driver bound, the refusal lifted, the
//                          sends compared: {"ecarts": ""} or what differs.
TEST_P(CasVrex, DISABLED_EnfantInterop) {
  const TModeVrex mode = GetParam();
  std::map<std::string, std::string> espaces;
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i)
    espaces[kLignesCatalogueVrex[i].Port] = kLignesCatalogueVrex[i].Espace;
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  const auto textesArticles = [&] {
    std::string r = "{";
    for (const auto& [nom, cle] : articles)
      r += (r.size() > 1 ? "," : "") + JsonCasVrex(nom) + ":" + std::to_string(cle);
    return r + "}";
  };
  // The operations the tables name, for the client generated from them; a
  // table's cases are read when the driver reaches it, as the runner does,
  // their expected answers made from the planning as the earlier ones left it.
  std::set<std::string> operations;
  std::string tete = "@@ {\"port\":" + std::to_string(serveur->Port()) + ",\"tables\":[";
  for (const auto& [port, table] : TablesCasVrex()) {
    tete += (tete.back() == '[' ? "" : ",") + JsonCasVrex(port);
    for (const TCasVrex& cas : table()) operations.insert(cas.Port + "." + cas.Operation);
  }
  tete += "],\"operations\":[";
  for (const std::string& o : operations) tete += (tete.back() == '[' ? "" : ",") + JsonCasVrex(o);
  std::cout << tete << "]}" << std::endl;
  std::vector<TCasVrex> tous;
  std::map<std::string, size_t> marque;
  const auto executer = [&](const std::string& ligne) {
    std::istringstream mots(ligne);
    std::string commande;
    size_t i = 0;
    if (commande = ligne.substr(0, ligne.find(' ')); commande == "table") {
      const auto table = TablesCasVrex().find(ligne.substr(6));
      tous = table == TablesCasVrex().end() ? std::vector<TCasVrex>{} : table->second();
      std::string r = "@@ {\"articles\":" + textesArticles() + ",\"cas\":[";
      for (const TCasVrex& cas : tous) {
        r += (r.back() == '[' ? "{" : ",{") + std::string("\"port\":") + JsonCasVrex(cas.Port) +
             ",\"espace\":" + JsonCasVrex(espaces[cas.Port]) + ",\"operation\":" + JsonCasVrex(cas.Operation) +
             ",\"arguments\":[";
        for (size_t a = 0; a < cas.Arguments.size(); ++a)
          r += (a ? ",[" : "[") + JsonCasVrex(cas.Arguments[a].Nom) + "," + JsonCasVrex(cas.Arguments[a].Type) +
               "," + JsonCasVrex(cas.Arguments[a].Valeur) + "]";
        r += "],\"attendu\":" + JsonCasVrex(cas.Attendu) + ",\"faute\":" + JsonCasVrex(cas.Faute) +
             ",\"refuser\":" + JsonCasVrex(cas.Refuser) + "}";
      }
      std::cout << r << "]}" << std::endl;
      return;
    }
    mots >> commande >> i;
    if (i >= tous.size()) {
      std::cout << "@@ {\"erreur\":\"no case " << i << "\"}" << std::endl;
      return;
    }
    const TCasVrex& cas = tous[i];
    if (commande == "avant") {
      PreparerRefus(cas);
      marque = services.Marque();
      std::cout << "@@ {}" << std::endl;
      return;
    }
    for (std::string lien; mots >> lien;)
      if (const size_t egal = lien.find('='); egal != std::string::npos)
        articles[lien.substr(0, egal)] = static_cast<uint32_t>(std::stoul("0" + lien.substr(egal + 1)));
    // The driver names the case, the client and the mode of what differs.
    ::testing::TestPartResultArray parties;
    {
      const ::testing::ScopedFakeTestPartResultReporter intercepte(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parties);
      LeverRefus(cas);
      VerifierEnvois(cas, marque);
    }
    std::string ecarts;
    for (int p = 0; p < parties.size(); ++p) ecarts += parties.GetTestPartResult(p).message();
    std::cout << "@@ {\"ecarts\":" << JsonCasVrex(ecarts) << "}" << std::endl;
  };
  std::atomic<bool> fini{false};
  std::thread lecteur([&] {
    for (std::string ligne; std::getline(std::cin, ligne);)
      TBoucle::Principale().Poster([&executer, ligne] { executer(ligne); });
    TBoucle::Principale().Poster([&fini] { fini = true; });
  });
  TBoucle::Principale().Attendre([&] { return fini.load(); });
  lecteur.join();
}

// While the base does not manage students, each case of the Etudiants
// table, the key checks included, answers the one fault and changes nothing.
TEST_P(CasVrex, StudentsNotManagedAnswerTheOneFault) {
  const TModeVrex mode = GetParam();
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  auto* configuration =
      dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(configuration, nullptr);
  configuration->SetGestionParEleves(false);
  const uint32_t eleves = XiNombreArticles(TableElevesCourante()->GetXi());
  const std::vector<TCasVrex> table = TablesCasVrex().at("Etudiants")();
  ASSERT_FALSE(table.empty());
  for (const TCasVrex& cas : table) {
    SCOPED_TRACE(cas.Operation);
    const TReponseCasVrex r = LireReponseCasVrex(PosterCasVrex(serveur->Port(), cas, mode, articles));
    ASSERT_TRUE(r.Lue);
    EXPECT_TRUE(r.EstFaute);
    EXPECT_EQ(r.Texte, "La base ne g\xe8re pas les \xe9tudiants.");
    // Nothing is created: a key the case would bind names no student.
    if (cas.Attendu.starts_with("=@")) articles[cas.Attendu.substr(2)] = 0;
  }
  EXPECT_EQ(XiNombreArticles(TableElevesCourante()->GetXi()), eleves);
}

INSTANTIATE_TEST_SUITE_P(Modes, CasVrex,
                         ::testing::Values(TModeVrex::Encode, TModeVrex::Litteral, TModeVrex::TypesSimples),
                         [](const ::testing::TestParamInfo<TModeVrex>& i) {
                           switch (i.param) {
                             case TModeVrex::Encode: return "Encode";
                             case TModeVrex::Litteral: return "Litteral";
                             case TModeVrex::TypesSimples: break;
                           }
                           return "TypesSimples";
                         });

// The reader of answers: a type attribute is checked against the namespace
// its prefix names, not its spelling.
TEST(LecteurCasVrex, TypesMustNameXmlSchema) {
  const std::string tete =
      "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:x=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:ns=\"urn:TqVrexDonnees-PortMatieres\"><e:Body><ns:R>";
  const std::string fin = "</ns:R></e:Body></e:Envelope>";
  TReponseCasVrex r = LireReponseCasVrex(tete + "<return i:type=\"x:string\">a &lt; b&#13;</return>" + fin);
  EXPECT_TRUE(r.Lue);
  EXPECT_FALSE(r.EstFaute);
  EXPECT_EQ(r.Texte, "a < b\r");
  EXPECT_TRUE(r.TypesNonXsd.empty());
  r = LireReponseCasVrex(tete + "<return i:type=\"ns:TTqVrexCleMatiere\">3</return>" + fin);
  EXPECT_EQ(r.TypesNonXsd, std::vector<std::string>{"ns:TTqVrexCleMatiere"});
  r = LireReponseCasVrex(
      "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><e:Fault><faultcode>e:Server"
      "</faultcode><faultstring>Cl\xC3\xA9 invalide</faultstring></e:Fault></e:Body></e:Envelope>");
  EXPECT_TRUE(r.EstFaute);
  EXPECT_EQ(r.Texte, "Clé invalide");
}

}  // namespace
}  // namespace tq
