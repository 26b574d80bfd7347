#include "tools/essai_vrex/tests/cas_vrex.h"

#include <gtest/gtest.h>

#include <set>

#include "base/text/conversion.h"
#include "platform/xml/document_xml.h"

namespace tq {

namespace {

std::map<std::string, TTableCasVrex>& RegistreCasVrex() {
  static std::map<std::string, TTableCasVrex> tables;
  return tables;
}

std::string EchapperCasVrex(const std::string& texte) {
  std::string r;
  for (char c : texte) {
    switch (c) {
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '&': r += "&amp;"; break;
      case '\r': r += "&#13;"; break;
      default: r += c;
    }
  }
  return r;
}

}  // namespace

bool InscrireTableCasVrex(const char* port, TTableCasVrex table) {
  return RegistreCasVrex().emplace(port, table).second;
}

const std::map<std::string, TTableCasVrex>& TablesCasVrex() { return RegistreCasVrex(); }

std::string EnveloppeCasVrex(const TCasVrex& cas, const std::string& espace, TModeVrex mode,
                             const std::map<std::string, uint32_t>& articles) {
  const bool encode = mode != TModeVrex::Litteral;
  std::string r =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><s:Body";
  if (encode) r += " s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
  r += "><p:" + cas.Operation + " xmlns:p=\"" + espace + "\">";
  for (const TArgumentCasVrex& a : cas.Arguments) {
    std::string valeur = a.Valeur;
    if (valeur.starts_with("@")) {
      auto i = articles.find(valeur.substr(1));
      if (i == articles.end()) ADD_FAILURE() << cas.Operation << ": no article " << valeur << " in the fixture";
      valeur = i == articles.end() ? "0" : std::to_string(i->second);
    }
    r += "<" + a.Nom;
    if (encode) r += " xsi:type=\"xsd:" + a.Type + "\"";
    r += ">" + Cp1252VersUtf8(EchapperCasVrex(valeur)) + "</" + a.Nom + ">";
  }
  r += "</p:" + cas.Operation + "></s:Body></s:Envelope>";
  return r;
}

TReponseCasVrex LireReponseCasVrex(const std::string& corps) {
  TReponseCasVrex r;
  TDocumentXml document;
  if (!document.Charger(corps)) return r;
  constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
  // Prefixes declared for XML Schema anywhere in the answer, and no other URI.
  std::map<std::string, std::set<std::string>> espaces;
  TSelectionXml ns = document.Selectionner("//namespace::*");
  for (size_t i = 0; i < ns.Nombre(); ++i) espaces[ns.Noeud(i).NomLocal()].insert(ns.Noeud(i).Texte());
  TSelectionXml types = document.Selectionner("//@*[local-name()='type']");
  for (size_t i = 0; i < types.Nombre(); ++i) {
    const std::string valeur = types.Noeud(i).Texte();
    const size_t deux = valeur.find(':');
    const auto e = espaces.find(deux == std::string::npos ? "" : valeur.substr(0, deux));
    if (e == espaces.end() || e->second != std::set<std::string>{kXsd}) r.TypesNonXsd.push_back(valeur);
  }
  TSelectionXml faute = document.Selectionner("/*[local-name()='Envelope']/*[local-name()='Body']/*[local-name()='Fault']/faultstring");
  if (faute.Nombre() == 1) {
    r.Lue = r.EstFaute = true;
    r.Texte = Utf8VersCp1252(faute.Noeud(0).Texte());
    return r;
  }
  TSelectionXml retour = document.Selectionner("/*[local-name()='Envelope']/*[local-name()='Body']/*/*[local-name()='return']");
  if (retour.Nombre() == 1) {
    r.Lue = true;
    r.Texte = Utf8VersCp1252(retour.Noeud(0).Texte());
  } else {
    // An operation without result answers its empty response element.
    r.Lue = document.Selectionner("/*[local-name()='Envelope']/*[local-name()='Body']/*").Nombre() == 1;
  }
  return r;
}

}  // namespace tq
