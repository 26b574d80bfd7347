#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "base/fichiers/ressource_texte.h"
#include "model/entities/eleve.h"
#include "model/settings/parametres_configuration.h"
#include "net/utilisateurs/droits_utilisateur.h"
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

constexpr const char* kIdentificationCasVrex = "Basic ZXNzYWk6bTB0";  // essai:m0t

std::string PosterCasVrex(uint16_t port, const std::string& chemin, const std::string& action,
                          const std::string& corps) {
  std::string requete = "POST /" + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n";
  requete += "SOAPAction: \"" + action + "\"\r\nAuthorization: " + kIdentificationCasVrex + "\r\n";
  requete += "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer(requete);
    r = c.LireTout();
  });
  const size_t i = r.find("\r\n\r\n");
  return i == std::string::npos ? std::string() : r.substr(i + 4);
}

// The test host on a free port in that mode; none when it does not start.
std::unique_ptr<TServeurEssaiVrex> ServeurCasVrex(TModeVrex mode) {
  const std::string description = TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte();
  TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = 0;
  auto serveur = std::make_unique<TServeurEssaiVrex>(p, description, mode == TModeVrex::Litteral,
                                                     kIdentificationCasVrex, mode == TModeVrex::TypesSimples);
  std::string erreur;
  if (!serveur->Demarrer(erreur)) {
    ADD_FAILURE() << erreur;
    return nullptr;
  }
  return serveur;
}

const char* NomModeVrex(TModeVrex mode) {
  switch (mode) {
    case TModeVrex::Encode: return "Encode";
    case TModeVrex::Litteral: return "Litteral";
    case TModeVrex::TypesSimples: return "TypesSimples";
  }
  return "?";
}

// Each mode on a planning of its own: the change cases of one mode do not
// see another's.
class CasVrex : public essai::EssaiPlanningVrex, public ::testing::WithParamInterface<TModeVrex> {
 protected:
  // The calls the services received since the mark, against those the case
  // states.
  void ComparerEnvois(const TCasVrex& cas, const std::map<std::string, size_t>& marque) {
    std::map<std::string, std::vector<std::string>> attendus;
    for (const std::string& e : cas.Envois) {
      const std::string service = e.substr(0, e.find('.'));
      EXPECT_TRUE(services.Enregistre(service)) << e << ": not a service of the list";
      attendus[service].push_back(ResoudreArticlesCasVrex(e, articles));
    }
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
};

TEST_P(CasVrex, EveryCaseAndEveryWrittenRowCalled) {
  const TModeVrex mode = GetParam();
  std::map<std::string, std::string> espaces;
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i)
    espaces[kLignesCatalogueVrex[i].Port] = kLignesCatalogueVrex[i].Espace;
  std::set<std::pair<std::string, std::string>> appelees;
  const std::unique_ptr<TServeurEssaiVrex> serveur = ServeurCasVrex(mode);
  ASSERT_NE(serveur, nullptr);
  for (const auto& [port, table] : TablesCasVrex()) {
    for (const TCasVrex& cas : table()) {
      SCOPED_TRACE(cas.Port + "." + cas.Operation + " (" + NomModeVrex(mode) + ")");
      ASSERT_EQ(espaces.count(cas.Port), 1u);
      // A refusal: the service's own rules ("=" first), or for want of
      // rights.
      const bool parSesRegles = cas.Refuser.starts_with("=");
      const std::string refuser = cas.Refuser.substr(parSesRegles ? 1 : 0);
      if (!refuser.empty() && !parSesRegles) InstallerBaseCouranteLocale(nullptr);
      const auto marque = services.Marque();
      const std::string& espace = espaces[cas.Port];
      const std::string action = "urn:TqVrex2009:" + espace.substr(4) + "#" + cas.Operation;
      const std::string corps =
          PosterCasVrex(serveur->Port(), cas.Port, action, EnveloppeCasVrex(cas, espace, mode, articles));
      if (!refuser.empty() && !parSesRegles) InstallerBaseCouranteLocale(&PlanningVrexLocal);
      const TReponseCasVrex r = LireReponseCasVrex(corps);
      ASSERT_TRUE(r.Lue) << corps;
      EXPECT_EQ(r.EstFaute, !cas.Faute.empty()) << corps;
      if (cas.Faute.empty() && cas.Attendu.starts_with("=@")) {
        const uint32_t cle = r.EstFaute ? 0 : static_cast<uint32_t>(std::stoul("0" + r.Texte));
        EXPECT_NE(cle, 0u) << corps;
        articles[cas.Attendu.substr(2)] = cle;
      } else {
        EXPECT_EQ(r.Texte, ResoudreArticlesCasVrex(cas.Faute.empty() ? cas.Attendu : cas.Faute, articles));
      }
      ComparerEnvois(cas, marque);
      // The state a case sets up must reach the method it says refuses.
      if (parSesRegles) {
        bool appele = false;
        const auto recus = services.Depuis(marque);
        for (const auto& [service, appels] : recus)
          for (const std::string& a : appels) appele = appele || a.starts_with(refuser);
        EXPECT_TRUE(appele) << refuser << " was not called: " << ::testing::PrintToString(recus);
      }
      if (mode == TModeVrex::TypesSimples) EXPECT_EQ(r.TypesNonXsd, std::vector<std::string>{}) << corps;
      appelees.emplace(cas.Port, cas.Operation);
    }
  }
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i) {
    const TLigneCatalogueVrex& l = kLignesCatalogueVrex[i];
    if (l.Ecrite && !appelees.count({l.Port, l.Operation}))
      ADD_FAILURE() << "no case calls " << l.Port << "." << l.Operation;
  }
}

// While the base does not manage students, each case of the Etudiants
// table, the key checks included, answers the one fault and changes nothing.
TEST_P(CasVrex, StudentsNotManagedAnswerTheOneFault) {
  const TModeVrex mode = GetParam();
  std::string espace;
  for (size_t i = 0; i < kNombreLignesCatalogueVrex; ++i)
    if (std::string(kLignesCatalogueVrex[i].Port) == "Etudiants") espace = kLignesCatalogueVrex[i].Espace;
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
    SCOPED_TRACE(cas.Port + "." + cas.Operation + " (" + NomModeVrex(mode) + ")");
    const std::string action = "urn:TqVrex2009:" + espace.substr(4) + "#" + cas.Operation;
    const TReponseCasVrex r = LireReponseCasVrex(
        PosterCasVrex(serveur->Port(), cas.Port, action, EnveloppeCasVrex(cas, espace, mode, articles)));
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
                         [](const ::testing::TestParamInfo<TModeVrex>& i) { return NomModeVrex(i.param); });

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
