/*
 * Checks what registering the web service's ports leaves in two registries, one of interfaces with
 * their operations and one of types. Each test fills its own local registries, so nothing passes
 * from one test to the next. The first pins names, order, counts and namespaces, the second
 * registers twice over foreign entries, and the third compares the service's order with the
 * description's by content alone. The last one sends a SOAP envelope through an invoker built on
 * the filled registries, and so covers the path from the operation's name to its written answer.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/soap/invocateur_soap.h"
#include "platform/soap/remotable_exception.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

// Exists only to give the second-start test a C++ type of its own, whose typeid can be looked up
// once the registries have been replaced.
enum class TCleAncienne : uint32_t {};

// Compared as a vector, so a changed order fails as surely as a missing or doubled name.
const std::vector<std::string> kInterfacesEnregistrement = {
    "ITqVrexMatieres", "ITqVrexModulesCursus", "ITqVrexEnseignants", "ITqVrexDiplomes",
    "ITqVrexPromotions", "ITqVrexTDOptions", "ITqVrexEtudiants", "ITqVrexRegroupements",
    "ITqVrexSalles", "ITqVrexCours", "ITqVrexFamilles", "ITqVrexAdmin"};

std::vector<std::string> Interfaces(const TRegistreInvocables& r) {
  std::vector<std::string> noms;
  for (size_t i = 0; i < r.NombreInterfaces(); ++i) noms.push_back(r.Interface(i).Nom);
  return noms;
}

// Entries of the XML Schema namespace are skipped, which leaves the service's own types in
// registration order. The C++ double counts among them, because the registration binds it to
// TTqVrexDuree.
std::vector<std::string> TypesHorsXsd(const TRegistreTypes& t) {
  std::vector<std::string> noms;
  for (size_t i = 0; i < t.Nombre(); ++i)
    if (t.Entree(i).EspaceDeNoms != kEspaceXsd) noms.push_back(t.Entree(i).Nom);
  return noms;
}

TEST(EnregistrementPorts, RegistersTheTwelvePortsInOrderWithTheirNamespacesAndOptions) {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  EnregistrerPortsService(invocables, types, "iso-8859-1", 32);
  EXPECT_EQ(Interfaces(invocables), kInterfacesEnregistrement);
  const std::map<std::string, size_t> nombres = {
      {"ITqVrexMatieres", 47}, {"ITqVrexModulesCursus", 71}, {"ITqVrexEnseignants", 98}, {"ITqVrexDiplomes", 75},
      {"ITqVrexPromotions", 75}, {"ITqVrexTDOptions", 113}, {"ITqVrexEtudiants", 101},
      {"ITqVrexRegroupements", 44}, {"ITqVrexSalles", 64}, {"ITqVrexCours", 75}, {"ITqVrexFamilles", 80},
      {"ITqVrexAdmin", 1}};
  size_t total = 0;
  for (size_t i = 0; i < invocables.NombreInterfaces(); ++i) {
    const TDescriptionInterface& itf = invocables.Interface(i);
    SCOPED_TRACE(itf.Nom);
    // at() throws on an interface missing from the table, so a port added without its count here
    // fails the test.
    EXPECT_EQ(itf.NombreOperations(), nombres.at(itf.Nom));
    EXPECT_EQ(itf.Encodage, "iso-8859-1");
    EXPECT_EQ(itf.Options, 32);
    EXPECT_TRUE(invocables.AClasse(itf.Nom));
    // "ITqVrex" is seven characters long: "ITqVrexMatieres" leaves "Matieres", hence
    // "urn:TqVrexDonnees-PortMatieres". Admin is the one port under another prefix.
    const std::string port = itf.Nom.substr(7);
    EXPECT_EQ(itf.EspaceDeNoms, port == "Admin" ? "urn:TqVrexAdmin-PortAdmin" : "urn:TqVrexDonnees-Port" + port);
    total += itf.NombreOperations();
  }
  // The counts above add up to 843 for the eleven data ports, plus one for Admin.
  EXPECT_EQ(total, 844u);
  // The shared types first, each port's before its interface would use them.
  const std::vector<std::string> noms = TypesHorsXsd(types);
  // An ASSERT, because the next statement advances nine places from begin() and must not run on a
  // shorter list.
  ASSERT_GE(noms.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(noms.begin(), noms.begin() + 9),
            (std::vector<std::string>{"TTqVrexDuree", "ArrayOfTTqVrexDuree", "TTqVrexSemaine", "ArrayOfTTqVrexSemaine",
                                      "ArrayOfstring", "ArrayOfunsignedInt", "ArrayOfdateTime", "ArrayOfboolean",
                                      "ArrayOfdate"}));
  // The nine shared types and 36 more, of which the subject key comes first.
  EXPECT_EQ(noms.size(), 45u);
  EXPECT_EQ(noms[9], "TTqVrexCleMatiere");
  EXPECT_EQ(types.Chercher(typeid(double))->Nom, "TTqVrexDuree");
  EXPECT_EQ(types.Chercher(typeid(TTqVrexCleMatiere))->Sorte, TSorteType::Restriction);
  EXPECT_EQ(types.Chercher(typeid(TTqVrexSemaine))->Sorte, TSorteType::Restriction);
  EXPECT_EQ(types.Chercher(typeid(TTqVrexPlacementSeances))->Valeurs.size(), 5u);
}

TEST(EnregistrementPorts, ASecondStartReplacesEverythingAnEarlierOneRegistered) {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  // One foreign type and one foreign interface, there before the first registration: both must be
  // gone afterwards.
  types.RegistrerRestriction<TCleAncienne>("TCleAncienne", "urn:Ancien");
  invocables.RegistrerInterface("IAncienne", "urn:Ancien-Port", "utf-8");
  EnregistrerPortsService(invocables, types, "iso-8859-1", 32);
  // Encoding and options both differ from the first call, so a value kept from it would show in
  // the loop below.
  EnregistrerPortsService(invocables, types, "utf-8", 34);
  EXPECT_EQ(Interfaces(invocables), kInterfacesEnregistrement);
  for (size_t i = 0; i < invocables.NombreInterfaces(); ++i) {
    EXPECT_EQ(invocables.Interface(i).Options, 34);
    EXPECT_EQ(invocables.Interface(i).Encodage, "utf-8");
  }
  EXPECT_EQ(types.Chercher(typeid(TCleAncienne)), nullptr);
  const std::vector<std::string> noms = TypesHorsXsd(types);
  // A set drops repeated names, so equal sizes mean that no type was registered twice.
  EXPECT_EQ(std::set<std::string>(noms.begin(), noms.end()).size(), noms.size());
  EXPECT_EQ(noms.size(), 45u);
  // The XML Schema types other than the double stay as they were.
  for (const char* xsd : {"string", "boolean", "int", "unsignedInt", "unsignedShort", "date", "dateTime"})
    EXPECT_NE(types.Chercher(xsd, kEspaceXsd), nullptr) << xsd;
  // Gone because the C++ double now stands for TTqVrexDuree.
  EXPECT_EQ(types.Chercher("double", kEspaceXsd), nullptr);
}

// What a registry holds, whatever the order: interfaces with their
// operations, parts and part types, and types with their kind.
std::set<std::string> Contenu(const TRegistreInvocables& invocables, const TRegistreTypes& types) {
  // The set forgets the order of interfaces and types. The order of operations still counts, since
  // the index k is part of each text, and so does the order of parts, which are appended in turn.
  std::set<std::string> faits;
  // A null type is written "-". Any other type must be in the registry passed along, since the
  // entry found is dereferenced without a test.
  auto nom = [&](const TTypeCpp* t) { return t ? types.Chercher(t->Id)->Nom : std::string("-"); };
  for (size_t i = 0; i < invocables.NombreInterfaces(); ++i) {
    const TDescriptionInterface& itf = invocables.Interface(i);
    for (size_t k = 0; k < itf.NombreOperations(); ++k) {
      const TDescriptionOperation& op = itf.Operation(k);
      std::string f = itf.Nom + "#" + std::to_string(k) + " " + op.Nom + " -> " + nom(op.Retour);
      for (const TDescriptionPartie& p : op.Parties) f += " " + p.Nom + ":" + nom(p.Type) + (p.Sortie ? "!" : "");
      faits.insert(f);
    }
  }
  for (size_t i = 0; i < types.Nombre(); ++i)
    faits.insert(types.Entree(i).Nom + "@" + types.Entree(i).EspaceDeNoms + " " +
                 std::to_string(static_cast<int>(types.Entree(i).Sorte)));
  return faits;
}

TEST(EnregistrementPorts, TheDescriptionOrderHoldsTheSameInterfacesOperationsPartsAndTypes) {
  TRegistreInvocables service, description;
  TRegistreTypes typesService, typesDescription;
  EnregistrerPortsService(service, typesService, "iso-8859-1", 32);
  // The service registration ends without the XML Schema double, as the previous test checks. Here
  // it is taken out by hand first, so that the two contents can be equal.
  typesDescription.Desenregistrer<double>();
  EnregistrerPortsOrdreDescription(description, typesDescription, kEspaceServiceVrex, "iso-8859-1", 32);
  EXPECT_EQ(Contenu(service, typesService), Contenu(description, typesDescription));
  std::vector<std::string> ordre = Interfaces(description);
  // The service order has Diplomes at 3 and Promotions at 4; the description order swaps them.
  EXPECT_EQ(ordre[3], "ITqVrexPromotions");
  EXPECT_EQ(ordre[4], "ITqVrexDiplomes");
  // In the service order this type comes tenth, after the shared ones.
  EXPECT_EQ(TypesHorsXsd(typesDescription).front(), "TTqVrexCleMatiere");
}

// Without a base loaded, a written port counts nothing and finds every key
// invalid.
TEST(EnregistrementPorts, AWrittenPortWithoutABaseAnswersNothingValid) {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  EnregistrerPortsService(invocables, types, "iso-8859-1", 32);
  TInvocateurSoap invocateur(invocables, types);
  // Wraps corps as it stands in an envelope, so the caller must pass well-formed XML. The action
  // repeats the namespace and operation of the body's element.
  const auto appeler = [&](const std::string& operation, const std::string& corps) {
    const std::string requete =
        "<?xml version=\"1.0\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><m:" + operation + " xmlns:m=\"urn:TqVrexDonnees-PortMatieres\">" + corps + "</m:" +
        operation + "></soapenv:Body></soapenv:Envelope>";
    std::string reponse;
    invocateur.Invoquer("urn:TqVrexDonnees-PortMatieres#" + operation, requete, reponse);
    return reponse;
  };
  // The leading ">" makes the whole value match: "10</return>" would not pass for 0.
  EXPECT_NE(appeler("NombreMatieres", "").find(">0</return>"), std::string::npos);
  EXPECT_NE(appeler("CleMatiereEstValide", "<AMatiere>1</AMatiere>").find(">false</return>"), std::string::npos);
}

}  // namespace
}  // namespace tq
