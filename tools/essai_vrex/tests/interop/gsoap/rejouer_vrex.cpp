// gSOAP client of the case replay (rejouer_cas_vrex.py), built against the
// code that wsdl2h and soapcpp2 generate from the served description and
// the calls generer_appels.py writes for the operations the cases name.
//   rejouer_vrex BASE USER PASSWORD
// A call per line: "Port.Operation", then its arguments, tab-separated
// ("\t", "\n", "\r", "\\" escaped with a backslash; an array "[" then its
// items separated by \x1f). Answers a line per call: {"ok": value},
// {"faute": [code, text]} or {"http": status}.
#include <cstring>
#include <iostream>

#include "BindingAdmin.nsmap"
#include "rejouer_vrex.h"

namespace {

std::vector<std::string> Champs(const std::string& ligne) {
  std::vector<std::string> r(1);
  for (size_t i = 0; i < ligne.size(); ++i) {
    const char c = ligne[i];
    if (c == '\t') {
      r.emplace_back();
    } else if (c == '\\' && i + 1 < ligne.size()) {
      const char s = ligne[++i];
      r.back() += s == 't' ? '\t' : s == 'n' ? '\n' : s == 'r' ? '\r' : s;
    } else {
      r.back() += c;
    }
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string base = argv[1];
  for (std::string ligne; std::getline(std::cin, ligne);) {
    std::vector<std::string> champs = Champs(ligne);
    const std::string nom = champs[0];
    champs.erase(champs.begin());
    const rejouer::Operation* op = nullptr;
    for (size_t i = 0; i < rejouer::kNombreOperations && !op; ++i)
      if (nom == rejouer::kOperations[i].nom) op = &rejouer::kOperations[i];
    if (!op) {
      std::cout << "{\"client\":" << rejouer::Texte("no generated call " + nom) << "}" << std::endl;
      continue;
    }
    soap* s = soap_new1(SOAP_C_UTFSTRING);
    s->userid = argv[2];
    s->passwd = argv[3];
    const std::string adresse = base + "/" + nom.substr(0, nom.find('.'));
    std::cout << op->appel(s, adresse.c_str(), champs) << std::endl;
    soap_destroy(s);
    soap_end(s);
    soap_free(s);
  }
  return 0;
}
