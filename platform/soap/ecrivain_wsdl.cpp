/*
 * Builds the text of the service description from the two registries and the caller's parameters.
 * Ecrire first checks that ports and interfaces pair one to one, then has a TRedaction append the
 * document in order: types, messages, port types, bindings, services. The sections refer to each
 * other by names put together on the spot (Requete, Reponse, Binding and a name), so a changed
 * spelling must change wherever it is written. A type that cannot be named raises Exception
 * midway, and no text is returned. DescriptionLitterale works on finished text alone and relies on
 * the exact bytes that Corps writes.
 */
#include "platform/soap/ecrivain_wsdl.h"

#include <unordered_map>

#include "base/core/exception.h"
#include "platform/soap/ecrivain_soap.h"

namespace tq {

namespace {

// DescriptionLitterale searches for this CR LF after the encodingStyle attribute, so another line
// end would stop it from matching.
constexpr const char* kFin = "\r\n";
constexpr const char* kEncodageSoap = "http://schemas.xmlsoap.org/soap/encoding/";
// The column of namespace= under use= in the encoded soap:body.
constexpr const char* kRetraitNamespace = "                   ";

// Gathers the document in Texte, one line at a time. It keeps references to the registry and the
// parameters, which must both outlive it.
class TRedaction {
 public:
  TRedaction(const TRegistreTypes& types, const TParametresWsdl& p) : types_(types), p_(p) {}

  std::string Texte;

  // Appends texte as given, without escaping: callers pass names and free text through Attr or
  // Echappe first.
  void Ligne(int retrait, std::string_view texte) {
    Texte.append(static_cast<size_t>(retrait), ' ');
    Texte += texte;
    Texte += kFin;
  }
  // An escaped attribute value or text.
  static std::string Echappe(std::string_view texte, bool attribut) {
    std::string s;
    TEcrivainSoap::AjouterTexteLatin1(s, texte, attribut);
    return s;
  }
  static std::string Attr(std::string_view texte) { return Echappe(texte, true); }

  // Only the xsd and tq prefixes can name a type here, so a type of a third namespace is refused
  // instead of being written with a prefix that nobody declared. The result is not escaped;
  // callers that write it pass it through Attr.
  std::string Qualifie(const TTypeEnregistre& t) const {
    if (t.EspaceDeNoms == kEspaceXsd) return "xsd:" + t.Nom;
    if (t.EspaceDeNoms == p_.EspaceDeNoms) return "tq:" + t.Nom;
    throw Exception("Le type " + t.Nom + " n'est pas dans l'espace de noms " + p_.EspaceDeNoms);
  }
  // Element, field and part types are looked up by their C++ type identity, so each must have its
  // own registration even when the array or structure that holds it is registered.
  std::string Qualifie(const TTypeCpp& type) const {
    const TTypeEnregistre* t = types_.Chercher(type.Id);
    if (!t) throw Exception(std::string("Type non enregistré : ") + type.Id.name());
    return Qualifie(*t);
  }
  std::string BaseXsd(const TTypeCpp& type) const {
    switch (type.Base) {
      case TBaseXsd::String: return "xsd:string";
      case TBaseXsd::Boolean: return "xsd:boolean";
      case TBaseXsd::Int: return "xsd:int";
      case TBaseXsd::UnsignedInt: return "xsd:unsignedInt";
      case TBaseXsd::UnsignedShort: return "xsd:unsignedShort";
      case TBaseXsd::Double: return "xsd:double";
      case TBaseXsd::Date: return "xsd:date";
      case TBaseXsd::DateTime: return "xsd:dateTime";
    }
    // Reached when Base matches no case above: such a type is described as an integer.
    return "xsd:int";
  }

  // Names are compared raw, so callers pass them as registered and not in the escaped form. No
  // match writes nothing.
  void Documentation(int retrait, const std::string& interface, const std::string& operation) {
    for (const TParametresWsdl::TDocumentation& d : p_.Documentations)
      if (d.Interface == interface && d.Operation == operation)
        Ligne(retrait, "<wsdl:documentation>" + Echappe(d.Texte, false) + "</wsdl:documentation>");
  }

  // Writes the schema definition that suits the kind of the type. The name goes out without a
  // prefix, which places it in the schema's target namespace; Ecrire therefore has Qualifie check
  // the namespace before calling this.
  void Type(const TTypeEnregistre& t) {
    const std::string nom = Attr(t.Nom);
    switch (t.Sorte) {
      case TSorteType::Base:
      case TSorteType::Restriction: {
        // Bounds are matched by the bare type name, and the last matching entry wins. With none
        // the restriction closes on its own line; with Minimum 1 and Maximum 12 it holds
        // minInclusive 1 and maxInclusive 12, both ends allowed.
        const TParametresWsdl::TBornes* bornes = nullptr;
        for (const TParametresWsdl::TBornes& b : p_.Bornes)
          if (b.Type == t.Nom) bornes = &b;
        Ligne(6, "<xsd:simpleType name=\"" + nom + "\">");
        const std::string base = "<xsd:restriction base=\"" + BaseXsd(*t.Type) + "\"";
        if (!bornes) {
          Ligne(8, base + "/>");
        } else {
          Ligne(8, base + ">");
          Ligne(10, "<xsd:minInclusive value=\"" + std::to_string(bornes->Minimum) + "\"/>");
          Ligne(10, "<xsd:maxInclusive value=\"" + std::to_string(bornes->Maximum) + "\"/>");
          Ligne(8, "</xsd:restriction>");
        }
        Ligne(6, "</xsd:simpleType>");
        break;
      }
      case TSorteType::Enumeration:
        Ligne(6, "<xsd:simpleType name=\"" + nom + "\">");
        // The values are described as NMTOKEN, a base that admits no blank inside a value.
        Ligne(8, "<xsd:restriction base=\"xsd:NMTOKEN\">");
        for (const std::string& v : t.Valeurs) Ligne(10, "<xsd:enumeration value=\"" + Attr(v) + "\"/>");
        Ligne(8, "</xsd:restriction>");
        Ligne(6, "</xsd:simpleType>");
        break;
      case TSorteType::Tableau: {
        // Serves both as the item's type and as the array type: elements of xsd:int give
        // type="xsd:int" and wsdl:arrayType="xsd:int[]". TypeElement must be set for every array.
        const std::string element = Attr(Qualifie(*t.Type->TypeElement));
        Ligne(6, "<xsd:complexType name=\"" + nom + "\">");
        Ligne(8, "<xsd:complexContent>");
        // The items named as the messages write them, any number of them:
        // clients that read the content model take and give plain lists.
        Ligne(10, "<xsd:restriction base=\"soapenc:Array\">");
        Ligne(12, "<xsd:sequence>");
        Ligne(14, "<xsd:element name=\"item\" type=\"" + element + "\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>");
        Ligne(12, "</xsd:sequence>");
        Ligne(12, "<xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"" + element + "[]\"/>");
        Ligne(10, "</xsd:restriction>");
        Ligne(8, "</xsd:complexContent>");
        Ligne(6, "</xsd:complexType>");
        break;
      }
      case TSorteType::Structure:
        Ligne(6, "<xsd:complexType name=\"" + nom + "\">");
        // Under xsd:all the fields may come in any order, and each is expected exactly once since
        // no minOccurs is written.
        Ligne(8, "<xsd:all>");
        for (const TChampStructure& c : t.Champs)
          Ligne(10, "<xsd:element name=\"" + Attr(c.Nom) + "\" type=\"" + Attr(Qualifie(*c.Type)) + "\"/>");
        Ligne(8, "</xsd:all>");
        Ligne(6, "</xsd:complexType>");
        break;
    }
  }

  // Parts keep the order of the vector. A message without parts is still written, as an empty
  // element, because the port type names it in any case.
  void Message(const std::string& nom, const std::vector<std::pair<std::string, const TTypeCpp*>>& parties) {
    if (parties.empty()) {
      Ligne(2, "<wsdl:message name=\"" + Attr(nom) + "\"/>");
      return;
    }
    Ligne(2, "<wsdl:message name=\"" + Attr(nom) + "\">");
    for (const auto& [n, t] : parties) Ligne(4, "<wsdl:part name=\"" + Attr(n) + "\" type=\"" + Attr(Qualifie(*t)) + "\"/>");
    Ligne(2, "</wsdl:message>");
  }

  // Writes the soap:body of an input or an output, with the namespace of the interface. The
  // encoded form breaks the line right after encodingStyle so that DescriptionLitterale can cut
  // from that attribute up to namespace= and land on the bytes of the literal branch.
  void Corps(const std::string& espace) {
    if (p_.Litteral) {
      Ligne(8, "<soap:body use=\"literal\" namespace=\"" + Attr(espace) + "\"/>");
    } else {
      Ligne(8, "<soap:body use=\"encoded\" encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"");
      std::string suite = kRetraitNamespace;
      suite += "namespace=\"";
      suite += Attr(espace);
      suite += "\"/>";
      // No indent here: suite already begins with its own blanks, whose number
      // DescriptionLitterale counts on.
      Ligne(0, suite);
    }
  }

  // Joins namespace and operation with "#", then inserts the version after the first colon. With
  // espace "urn:Tq-Notes", operation "Lire" and version "2", the colon is at 3, "2:" goes in at 4,
  // and the result is "urn:2:Tq-Notes#Lire". Without a colon the version is left out.
  std::string Action(const std::string& espace, const std::string& operation) const {
    std::string action = espace + "#" + operation;
    const size_t deuxPoints = action.find(':');
    if (!p_.Version.empty() && deuxPoints != std::string::npos) action.insert(deuxPoints + 1, p_.Version + ":");
    return action;
  }

 private:
  const TRegistreTypes& types_;
  const TParametresWsdl& p_;
};

}  // namespace

std::string TEcrivainWsdl::Ecrire(const TParametresWsdl& p) const {
  // XML forbids "--" inside a comment, so such a text would make the whole description malformed.
  if (p.Commentaire.find("--") != std::string::npos)
    throw Exception("Le commentaire de la description ne peut contenir \"--\"");
  // The port of each interface.
  std::unordered_map<std::string, const TParametresWsdl::TPort*> ports;
  for (const TParametresWsdl::TService& s : p.Services)
    for (const TParametresWsdl::TPort& port : s.Ports) {
      bool connue = false;
      for (size_t i = 0; i < invocables_.NombreInterfaces(); ++i) connue |= invocables_.Interface(i).Nom == port.Interface;
      if (!connue)
        throw Exception("Port " + port.Nom + " : interface " + port.Interface + " non enregistrée");
      // emplace fails when the interface already has an entry, so a second port is refused even in
      // another service. The map points into p.Services, which stays in place for the whole call.
      if (!ports.emplace(port.Interface, &port).second)
        throw Exception("L'interface " + port.Interface + " a plusieurs ports");
    }
  // The converse check: with it every interface has its port, and ports.at in the bindings cannot
  // fail.
  for (size_t i = 0; i < invocables_.NombreInterfaces(); ++i)
    if (!ports.count(invocables_.Interface(i).Nom))
      throw Exception("L'interface " + invocables_.Interface(i).Nom + " n'a pas de port");

  TRedaction r(types_, p);
  // Escaped once here, then inserted as it stands; escaping it again would double the entities.
  const std::string espace = TRedaction::Attr(p.EspaceDeNoms);
  r.Texte.reserve(4096 + 2048 * invocables_.NombreInterfaces());
  r.Ligne(0, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  // The placeholder is added after the escaping and stays as written. An empty comment gives "<!--
  // {DateCopyright} -->", without a second blank.
  r.Ligne(0, "<!-- " + (p.Commentaire.empty() ? std::string() : TRedaction::Echappe(p.Commentaire, false) + " ") +
                 "{DateCopyright} -->");
  r.Ligne(0, "<wsdl:definitions name=\"" + TRedaction::Attr(p.Nom) + "\" targetNamespace=\"" + espace + "\"");
  const std::pair<const char*, std::string> prefixes[] = {
      {"tq", espace},
      {"wsdl", "http://schemas.xmlsoap.org/wsdl/"},
      {"soap", "http://schemas.xmlsoap.org/wsdl/soap/"},
      {"http", "http://schemas.xmlsoap.org/wsdl/http/"},
      {"mime", "http://schemas.xmlsoap.org/wsdl/mime/"},
      {"soapenc", kEncodageSoap},
      {"soapenv", "http://schemas.xmlsoap.org/soap/envelope/"},
      {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
      {"xsd", std::string(kEspaceXsd)},
  };
  // Only the last declaration closes the opening tag. The indent of 18 is the length of
  // "<wsdl:definitions ", which aligns the declarations under name=.
  for (size_t i = 0; i < std::size(prefixes); ++i)
    r.Ligne(18, std::string("xmlns:") + prefixes[i].first + "=\"" + prefixes[i].second + "\"" +
                    (i + 1 == std::size(prefixes) ? ">" : ""));

  r.Ligne(2, "<!-- Types -->");
  r.Ligne(2, "<wsdl:types>");
  r.Ligne(4, "<xsd:schema targetNamespace=\"" + espace + "\">");
  // Relative to the description's own address: every client reads the
  // schema from the service that served the description.
  r.Ligne(6, std::string("<xsd:import namespace=\"") + kEncodageSoap + "\" schemaLocation=\"" +
                 std::string(kCheminSchemaEncodageSoap) + "\"/>");
  for (size_t i = 0; i < types_.Nombre(); ++i) {
    const TTypeEnregistre& t = types_.Entree(i);
    // The types of XML Schema itself are known to every reader and get no definition.
    if (t.EspaceDeNoms == kEspaceXsd) continue;
    r.Qualifie(t);  // refuses another namespace
    r.Type(t);
  }
  r.Ligne(4, "</xsd:schema>");
  r.Ligne(2, "</wsdl:types>");

  r.Ligne(2, "<!-- Messages -->");
  for (size_t i = 0; i < invocables_.NombreInterfaces(); ++i) {
    const TDescriptionInterface& itf = invocables_.Interface(i);
    for (size_t k = 0; k < itf.NombreOperations(); ++k) {
      const TDescriptionOperation& op = itf.Operation(k);
      std::vector<std::pair<std::string, const TTypeCpp*>> requete, reponse;
      // The return value comes first in the answer, before the output parts in their declared
      // order. An operation with a result, an input A and an output B gives a request of A and an
      // answer of return, B.
      if (op.Retour) reponse.emplace_back("return", op.Retour);
      for (const TDescriptionPartie& partie : op.Parties)
        (partie.Sortie ? reponse : requete).emplace_back(partie.Nom, partie.Type);
      r.Message("Requete" + op.Nom, requete);
      r.Message("Reponse" + op.Nom, reponse);
    }
  }

  r.Ligne(2, "<!-- Port types -->");
  for (size_t i = 0; i < invocables_.NombreInterfaces(); ++i) {
    const TDescriptionInterface& itf = invocables_.Interface(i);
    r.Ligne(2, "<wsdl:portType name=\"" + TRedaction::Attr(itf.Nom) + "\">");
    r.Documentation(4, itf.Nom, "");
    for (size_t k = 0; k < itf.NombreOperations(); ++k) {
      // The escaped name is for the attributes; Documentation below takes the raw one, since it
      // compares names.
      const std::string nom = TRedaction::Attr(itf.Operation(k).Nom);
      r.Ligne(4, "<wsdl:operation name=\"" + nom + "\">");
      r.Documentation(6, itf.Nom, itf.Operation(k).Nom);
      // These references must spell the names given to Message above, prefix included.
      r.Ligne(6, "<wsdl:input message=\"tq:Requete" + nom + "\"/>");
      r.Ligne(6, "<wsdl:output message=\"tq:Reponse" + nom + "\"/>");
      r.Ligne(4, "</wsdl:operation>");
    }
    r.Ligne(2, "</wsdl:portType>");
  }

  r.Ligne(2, "<!-- Bindings -->");
  for (size_t i = 0; i < invocables_.NombreInterfaces(); ++i) {
    const TDescriptionInterface& itf = invocables_.Interface(i);
    // The binding is named after the port but typed by the interface, two names that may differ.
    r.Ligne(2, "<wsdl:binding name=\"Binding" + TRedaction::Attr(ports.at(itf.Nom)->Nom) + "\" type=\"tq:" +
                   TRedaction::Attr(itf.Nom) + "\">");
    r.Ligne(4, "<soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>");
    for (size_t k = 0; k < itf.NombreOperations(); ++k) {
      const std::string& op = itf.Operation(k).Nom;
      r.Ligne(4, "<wsdl:operation name=\"" + TRedaction::Attr(op) + "\">");
      r.Ligne(6, "<soap:operation soapAction=\"" + TRedaction::Attr(r.Action(itf.EspaceDeNoms, op)) +
                     "\" style=\"rpc\"/>");
      r.Ligne(6, "<wsdl:input>");
      // The interface's own namespace is announced, not the target one: by it
      // TInvocateurSoap::Invoquer first finds the port of a request.
      r.Corps(itf.EspaceDeNoms);
      r.Ligne(6, "</wsdl:input>");
      r.Ligne(6, "<wsdl:output>");
      r.Corps(itf.EspaceDeNoms);
      r.Ligne(6, "</wsdl:output>");
      r.Ligne(4, "</wsdl:operation>");
    }
    r.Ligne(2, "</wsdl:binding>");
  }

  r.Ligne(2, "<!-- Services -->");
  for (const TParametresWsdl::TService& s : p.Services) {
    r.Ligne(2, "<wsdl:service name=\"" + TRedaction::Attr(s.Nom) + "\">");
    if (!s.Documentation.empty())
      r.Ligne(4, "<wsdl:documentation>" + TRedaction::Echappe(s.Documentation, false) + "</wsdl:documentation>");
    for (const TParametresWsdl::TPort& port : s.Ports) {
      // One name yields the port, the path of its address and the reference to the binding, which
      // must match the binding written above.
      const std::string nom = TRedaction::Attr(port.Nom);
      r.Ligne(4, "<wsdl:port name=\"Port" + nom + "\" binding=\"tq:Binding" + nom + "\">");
      r.Ligne(6, "<soap:address location=\"http://{RequestHost}/" + nom + "\"/>");
      r.Ligne(4, "</wsdl:port>");
    }
    r.Ligne(2, "</wsdl:service>");
  }
  r.Ligne(0, "</wsdl:definitions>");
  // Texte is a member, so a plain return would copy the whole document; the move hands its buffer
  // over.
  return std::move(r.Texte);
}

// Cuts the style attribute wherever it stands, then rewrites the use. For instance use="encoded"
// encodingStyle=... CR LF, blanks, namespace="urn:A" becomes use="encoded" namespace="urn:A", then
// use="literal" namespace="urn:A".
std::string DescriptionLitterale(std::string_view encodee) {
  // Must equal, byte for byte, what Corps writes between the blank after use="encoded" and
  // namespace=. If the two differ, the attribute stays in the literal form.
  constexpr std::string_view style =
      "encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"\r\n                   ";  // 19 blanks
  constexpr std::string_view encode = "use=\"encoded\"";
  std::string texte;
  texte.reserve(encodee.size());
  for (size_t i = 0;;) {
    const size_t j = encodee.find(style, i);
    // Copies what precedes the match, or the whole rest when there is none, which also ends the
    // loop.
    texte += encodee.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    if (j == std::string_view::npos) break;
    i = j + style.size();
  }
  // Both spellings have 13 characters, so nothing shifts, and the new text cannot match again when
  // the search resumes at i + 1.
  for (size_t i = texte.find(encode); i != std::string::npos; i = texte.find(encode, i + 1))
    texte.replace(i, encode.size(), "use=\"literal\"");
  return texte;
}

}  // namespace tq
