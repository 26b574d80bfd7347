// gSOAP client of the service's test host, compiled by client_vrex.py
// against the code that wsdl2h and soapcpp2 generate from the served
// description (test only: gSOAP never links into our programs).
//   client_vrex BASE < calls
// A call per line: case, then "user:password" or "-" for none. Prints
// "case\tJSON" per call: Version's answer as a JSON text, {"faute": [code,
// text]} or {"http": status}.
#include <iostream>
#include <string>

#include "BindingAdmin.nsmap"
#include "soapH.h"

namespace {

std::string TexteJson(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string admin = std::string(argv[1]) + "/Admin";
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    const size_t tab = ligne.find('\t');
    const std::string cas = ligne.substr(0, tab), identification = ligne.substr(tab + 1);
    soap* s = soap_new1(SOAP_C_UTFSTRING);
    const size_t sep = identification.find(':');
    const std::string utilisateur = identification.substr(0, sep);
    const std::string motDePasse = sep == std::string::npos ? "" : identification.substr(sep + 1);
    if (identification != "-") {
      s->userid = utilisateur.c_str();
      s->passwd = motDePasse.c_str();
    }
    ns13__VersionResponse rep;
    std::string r;
    const int e = soap_call_ns13__Version(s, admin.c_str(), nullptr, rep);
    if (e == SOAP_OK) {
      r = TexteJson(rep.return_);
    } else if (s->status >= 300 && s->status != 500) {
      r = "{\"http\":" + std::to_string(s->status) + "}";
    } else {
      const char* code = *soap_faultcode(s);
      const char* texte = *soap_faultstring(s);
      std::string c = code ? code : "";
      r = "{\"faute\":[" + TexteJson(c.substr(c.find(':') + 1)) + "," + TexteJson(texte ? texte : "") + "]}";
    }
    std::cout << cas << '\t' << r << '\n';
    soap_destroy(s);
    soap_end(s);
    soap_free(s);
  }
  return 0;
}
