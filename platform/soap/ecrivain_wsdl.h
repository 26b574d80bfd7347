// TEcrivainWsdl: the WSDL 1.1 service description of what the registries
// hold, as the host stores and serves it: ISO-8859-1, CR LF line ends, an
// opening comment carrying "{DateCopyright}", service addresses at
// "http://{RequestHost}/<port>".
//
// The encoded form writes each soap:body as
//   <soap:body use="encoded" encodingStyle="<SOAP encoding>"CR LF
//   <19 blanks>namespace="..."/>
// so that removing the encodingStyle attribute with its CR LF and blanks,
// then turning use="encoded" into use="literal", gives the literal form byte
// for byte; and each <xsd:restriction after a blank, where the reader of the
// simple types' bases looks for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

// Where the description imports the schema of the SOAP encoding from,
// relative to its own address: the server serves it there (the resource
// "SchemaEncodageSoap").
inline constexpr std::string_view kCheminSchemaEncodageSoap = "soapenc.xsd";
inline constexpr std::string_view kRessourceSchemaEncodageSoap = "SchemaEncodageSoap";

struct TParametresWsdl {
  struct TPort {
    std::string Nom;        // "Matieres": port "PortMatieres", binding "BindingMatieres", address /Matieres
    std::string Interface;  // the registered interface it serves
  };
  struct TService {
    std::string Nom;
    std::string Documentation;
    std::vector<TPort> Ports;
  };
  struct TDocumentation {
    std::string Interface;
    std::string Operation;  // empty: the port type itself
    std::string Texte;
  };
  struct TBornes {
    std::string Type;  // a restriction registered in the target namespace
    int64_t Minimum;
    int64_t Maximum;
  };

  std::string Nom;           // of wsdl:definitions
  std::string EspaceDeNoms;  // target namespace, prefix tq
  std::string Commentaire;   // of the opening comment; "{DateCopyright}" follows it
  // Inserted between the first two colons of every SOAP action
  // ("urn:V:Espace-Port#Op"); empty: the runtime's own action.
  std::string Version;
  bool Litteral = false;
  std::vector<TService> Services;
  std::vector<TDocumentation> Documentations;
  std::vector<TBornes> Bornes;
};

class TEcrivainWsdl {
 public:
  TEcrivainWsdl(const TRegistreTypes& types, const TRegistreInvocables& invocables)
      : types_(types), invocables_(invocables) {}

  // Every type outside the XML Schema namespace must be in the target
  // namespace, every interface reached by exactly one port, and every type
  // of an operation registered: otherwise Exception.
  std::string Ecrire(const TParametresWsdl& parametres) const;

 private:
  const TRegistreTypes& types_;
  const TRegistreInvocables& invocables_;
};

// The literal form of an encoded description, as the host derives it: every
// encodingStyle of the SOAP encoding with the CR LF and 19 blanks after it
// removed, then every use="encoded" made use="literal".
std::string DescriptionLitterale(std::string_view encodee);

}  // namespace tq
