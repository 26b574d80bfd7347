/*
 * Compares the WSDL embedded as a resource with the one the writer produces from the registered
 * ports, then checks counts and samples of its content. The text is generated afresh on each call
 * from new registries, so a change to the catalogue that is not carried into the resource fails
 * here. The literal variant is also derived from the encoded text, and both ways must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/fichiers/ressource_texte.h"
#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/enregistrement_ports.h"

namespace tq {
namespace {

std::string Ecrite(bool litteral) {
  TRegistreInvocables invocables;
  TRegistreTypes types;
  types.Desenregistrer<double>();
  EnregistrerPortsOrdreDescription(invocables, types, kEspaceServiceVrex, std::string(TInvocateurSoap::kEncodage),
                                   litteral ? ioHasNamespace | ioDocument : ioHasNamespace);
  return TEcrivainWsdl(types, invocables).Ecrire(ParametresDescriptionVrex(litteral));
}

// Advances by one character, so overlapping occurrences would count separately.
size_t Compter(const std::string& texte, const std::string& motif) {
  size_t n = 0;
  for (size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
  return n;
}

TEST(DescriptionVrex, TheEmbeddedTextIsTheWritersAndTheLiteralOneDiffersOnlyInItsBodies) {
  const std::string encodee = Ecrite(false);
  EXPECT_EQ(TRessourceTexte("VrexDocumentWSDL", "RCDATA").LireTexte(), encodee);
  const std::string litterale = Ecrite(true);
  EXPECT_EQ(DescriptionLitterale(encodee), litterale);
  // 1688 is two messages, request and answer, for each of 844 operations: the 843 of the data
  // ports and the one of the Admin port counted in the next test.
  EXPECT_EQ(Compter(encodee, "<soap:body use=\"encoded\""), 1688u);
  EXPECT_EQ(Compter(litterale, "<soap:body use=\"literal\""), 1688u);
  EXPECT_EQ(Compter(encodee, "<wsdl:message name="), 1688u);
  EXPECT_EQ(Compter(encodee, "<wsdl:part name=\"return\""), 637u);
}

TEST(DescriptionVrex, ActionsCarryTheVersionAndAddressesThePortsPaths) {
  const std::string d = Ecrite(false);
  EXPECT_EQ(Compter(d, "soapAction=\"urn:TqVrex2009:TqVrexDonnees-Port"), 843u);
  EXPECT_EQ(Compter(d, "soapAction=\"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\""), 1u);
  EXPECT_NE(d.find("soapAction=\"urn:TqVrex2009:TqVrexDonnees-PortMatieres#CreerMatiere\""), std::string::npos);
  EXPECT_EQ(Compter(d, "<soap:address location=\"http://{RequestHost}/"), 12u);
  for (const char* chemin : {"Matieres", "ModulesCursus", "Enseignants", "Promotions", "Diplomes", "TDOptions",
                             "Etudiants", "Regroupements", "Salles", "Cours", "Familles", "Admin"})
    EXPECT_EQ(Compter(d, std::string("\"http://{RequestHost}/") + chemin + "\""), 1u) << chemin;
  EXPECT_NE(d.find("<xsd:minInclusive value=\"1\"/>"), std::string::npos);
  EXPECT_NE(d.find("<xsd:maxInclusive value=\"52\"/>"), std::string::npos);
  // Documentation in ISO-8859-1, as the document declares.
  EXPECT_NE(d.find("Service d'acc\xE8s aux donn\xE9""es"), std::string::npos);
}

}  // namespace
}  // namespace tq
