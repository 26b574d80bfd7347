// gSOAP client of the sample server, compiled by client_gsoap.py against the
// code that wsdl2h and soapcpp2 generate from the served description (test
// only: gSOAP never links into our programs).
//   client_gsoap BASE USER PASSWORD < calls
// A call per line: case, operation, then its arguments, separated by tabs; an
// argument starting with "[" is an array whose items follow, separated by
// the byte 0x1F. A line "case\tRien\t-" or "case\tRien\tuser:password" makes
// the call without credentials or with those.
// Prints "case\tJSON\tA" per call: the result, {"faute": [code, text]} or
// {"http": status}; A is 1 when the request carried an arrayType.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BindingEssai.nsmap"
#include "soapH.h"

namespace {

// Bytes from 0x20 up pass unchanged, apart from the quote and backslash, so UTF-8 text stays
// UTF-8. The loop variable is unsigned on purpose: as a signed char, 0xC3 would be negative and
// fall in the control character branch.
std::string Json(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

// 17 significant digits let the reader get the same double back: 0.1 is printed as
// 0.10000000000000001.
std::string Json(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%.17g", d);
  return b;
}

// Callers cast int and unsigned int results to long long, because those types convert equally well
// to double, long long and bool and the call would be ambiguous.
std::string Json(long long n) { return std::to_string(n); }

// A plain const char* would choose this overload, since pointer to bool is a standard conversion
// and beats the one to std::string. C strings are therefore wrapped in std::string before they
// reach Json.
std::string Json(bool b) { return b ? "true" : "false"; }

// gSOAP formats the date in a buffer of the context, so the text is copied at once.
std::string JsonDateHeure(soap* s, time_t t) { return Json(std::string(soap_dateTime2s(s, t))); }

// A null array gives "[]", like an array of size 0, since the loop tests the pointer before
// reading the size.
std::string Json(ArrayOfTTqEssaiCle* a) {
  std::string r = "[";
  for (int i = 0; a && i < a->__size; ++i) r += (i ? "," : "") + Json(static_cast<long long>(a->__ptritem[i]));
  return r + "]";
}

// "[5", 0x1F, "1", 0x1F, "9" gives 5, 1 and 9. "[" alone gives no item, as does an argument
// without the bracket, while a separator at the end adds an empty last item.
std::vector<std::string> Elements(const std::string& argument) {
  std::vector<std::string> r;
  if (argument.empty() || argument[0] != '[') return r;
  std::string reste = argument.substr(1);
  if (reste.empty()) return r;
  size_t debut = 0;
  for (size_t i = reste.find('\x1f'); i != std::string::npos; i = reste.find('\x1f', debut)) {
    r.push_back(reste.substr(debut, i - debut));
    debut = i + 1;
  }
  r.push_back(reste.substr(debut));
  return r;
}

// The bytes of the request, kept on their way to the socket.
std::string envoye;
// The send function gSOAP had put in the context, saved by main for each call before Capturer
// takes its place.
int (*envoiOrigine)(soap*, const char*, size_t) = nullptr;

// gSOAP may send a request in several pieces, hence the append. The result of the real send is
// returned as it is, so that gSOAP still sees a socket error.
int Capturer(soap* s, const char* donnees, size_t n) {
  envoye.append(donnees, n);
  return envoiOrigine(s, donnees, n);
}

// The JSON of a failed call.
std::string Echec(soap* s) {
  // Three outcomes are told apart: a SOAP fault from the server, an HTTP status that gSOAP keeps
  // as its error number (401 gives {"http":401}), and everything else, such as a refused
  // connection, as gSOAP's own text under "client".
  if (s->error == SOAP_FAULT) {
    const char** code = soap_faultcode(s);
    const char** texte = soap_faultstring(s);
    std::string c = code && *code ? *code : "";
    // The prefix goes, as it is only a namespace binding: "SOAP-ENV:Server" becomes "Server".
    const size_t deux_points = c.rfind(':');
    if (deux_points != std::string::npos) c.erase(0, deux_points + 1);
    return "{\"faute\":[" + Json(c) + "," + Json(std::string(texte && *texte ? *texte : "")) + "]}";
  }
  if (s->error >= 100 && s->error < 600) return "{\"http\":" + std::to_string(s->error) + "}";
  std::ostringstream o;
  soap_stream_fault(s, o);
  return "{\"client\":" + Json(o.str()) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: client_gsoap BASE USER PASSWORD < calls\n");
    return 2;
  }
  const std::string essai = std::string(argv[1]) + "/Essai";
  const std::string admin = std::string(argv[1]) + "/AdminEssai";
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    std::vector<std::string> champs;
    std::stringstream flux(ligne);
    for (std::string c; std::getline(flux, c, '\t');) champs.push_back(c);
    if (champs.size() < 2) continue;
    const std::string& cas = champs[0];
    const std::string& op = champs[1];
    auto arg = [&](size_t i) -> const std::string& { return champs.at(i + 2); };
    // A new context per call keeps the error, credentials and connection of one call from reaching
    // the next.
    soap* s = soap_new1(SOAP_C_UTFSTRING);
    envoye.clear();
    // The original must be saved first: after the replacement, Capturer would be saved and would
    // call itself without end.
    envoiOrigine = s->fsend;
    s->fsend = Capturer;
    // These strings live until the end of the iteration because the context only receives pointers
    // to their characters.
    std::string utilisateur = argv[2], motDePasse = argv[3];
    // The split is at the first colon, so "a:b:c" is user "a" with password "b:c". Without a
    // colon, as in "-", both are empty and userid stays unset.
    if (op == "Rien" && champs.size() > 2) {
      const size_t sep = arg(0).find(':');
      utilisateur = sep == std::string::npos ? "" : arg(0).substr(0, sep);
      motDePasse = sep == std::string::npos ? "" : arg(0).substr(sep + 1);
    }
    if (!utilisateur.empty()) {
      s->userid = utilisateur.c_str();
      s->passwd = motDePasse.c_str();
    }
    const char* ep = essai.c_str();
    std::string r;
    int e = SOAP_OK;
    if (op == "Renverser") {
      ns2__RenverserResponse rep;
      if (!(e = soap_call_ns2__Renverser(s, ep, nullptr, arg(0), rep))) r = Json(rep.return_);
    } else if (op == "Additionner") {
      ns2__AdditionnerResponse rep;
      if (!(e = soap_call_ns2__Additionner(s, ep, nullptr, std::stoi(arg(0)), std::stoi(arg(1)), rep)))
        r = Json(static_cast<long long>(rep.return_));
    } else if (op == "TousLesCles") {
      ns2__TousLesClesResponse rep;
      if (!(e = soap_call_ns2__TousLesCles(s, ep, nullptr, std::stoi(arg(0)), rep))) r = Json(rep.return_);
    } else if (op == "FiltrerCles") {
      std::vector<std::string> el = Elements(arg(0));
      ArrayOfTTqEssaiCle tableau;
      tableau.__size = static_cast<int>(el.size());
      // The extra element avoids a request for zero bytes when the array is empty. The memory
      // belongs to the context and goes with soap_end.
      tableau.__ptritem = static_cast<unsigned int*>(soap_malloc(s, (el.size() + 1) * sizeof(unsigned int)));
      for (size_t i = 0; i < el.size(); ++i) tableau.__ptritem[i] = static_cast<unsigned int>(std::stoul(el[i]));
      // The key bound goes as text: 4294967296 must reach the server as
      // written, beyond what the generated unsigned int can hold.
      const unsigned long long minimum = std::stoull(arg(1));
      ns2__FiltrerClesResponse rep;
      // 4294967295 is still sent. 4294967296 is answered here without a request, and the negative
      // e lets the final test keep this text.
      if (minimum > 0xFFFFFFFFull) {
        r = "{\"client\":\"out of range for unsigned int\"}";
        e = -1;
      } else if (!(e = soap_call_ns2__FiltrerCles(s, ep, nullptr, &tableau, static_cast<unsigned int>(minimum), rep))) {
        r = Json(rep.return_);
      }
    } else if (op == "SemaineSuivante") {
      ns2__SemaineSuivanteResponse rep;
      if (!(e = soap_call_ns2__SemaineSuivante(s, ep, nullptr, static_cast<unsigned short>(std::stoi(arg(0))), rep)))
        r = Json(static_cast<long long>(rep.return_));
    } else if (op == "Doubler") {
      ns2__DoublerResponse rep;
      if (!(e = soap_call_ns2__Doubler(s, ep, nullptr, std::stod(arg(0)), rep))) r = Json(rep.return_);
    } else if (op == "Lendemain") {
      ns2__LendemainResponse rep;
      if (!(e = soap_call_ns2__Lendemain(s, ep, nullptr, arg(0), rep))) r = Json(rep.return_);
    } else if (op == "PlusUneHeure") {
      time_t t = 0;
      ns2__PlusUneHeureResponse rep;
      // A date that gSOAP cannot read leaves its error in e, and the call is not made.
      if ((e = soap_s2dateTime(s, arg(0).c_str(), &t)) == SOAP_OK &&
          !(e = soap_call_ns2__PlusUneHeure(s, ep, nullptr, t, rep)))
        r = JsonDateHeure(s, rep.return_);
    } else if (op == "Inverser") {
      ns2__InverserResponse rep;
      if (!(e = soap_call_ns2__Inverser(s, ep, nullptr, arg(0) == "true", rep))) r = Json(rep.return_);
    } else if (op == "PlacementSuivant") {
      ns1__TTqEssaiPlacement p{};
      ns2__PlacementSuivantResponse rep;
      if ((e = soap_s2ns1__TTqEssaiPlacement(s, arg(0).c_str(), &p)) == SOAP_OK &&
          !(e = soap_call_ns2__PlacementSuivant(s, ep, nullptr, p, rep)))
        r = Json(std::string(soap_ns1__TTqEssaiPlacement2s(s, rep.return_)));
    } else if (op == "Seances") {
      ns2__SeancesResponse rep;
      if (!(e = soap_call_ns2__Seances(s, ep, nullptr, std::stoi(arg(0)), rep))) {
        r = "[";
        for (int i = 0; rep.return_ && i < rep.return_->__size; ++i) {
          const ns1__TTqEssaiSeance* x = rep.return_->__ptritem[i];
          r += std::string(i ? "," : "") + "{\"Matiere\":" + Json(static_cast<long long>(x->Matiere)) +
               ",\"Duree\":" + Json(x->Duree) + ",\"TableauSalle\":" + Json(x->TableauSalle) +
               ",\"TypeCours\":" + Json(x->TypeCours) + ",\"JourEtHeureDebut\":" + JsonDateHeure(s, x->JourEtHeureDebut) +
               "}";
        }
        r += "]";
      }
    } else if (op == "Diviser") {
      ns2__DiviserResponse rep;
      if (!(e = soap_call_ns2__Diviser(s, ep, nullptr, std::stoi(arg(0)), std::stoi(arg(1)), rep)))
        r = "{\"return\":" + Json(static_cast<long long>(rep.return_)) + ",\"AReste\":" +
            Json(static_cast<long long>(rep.AReste)) + "}";
    } else if (op == "Echouer") {
      ns2__EchouerResponse rep;
      if (!(e = soap_call_ns2__Echouer(s, ep, nullptr, arg(0), rep))) r = "null";
    } else if (op == "Rien") {
      ns2__RienResponse rep;
      if (!(e = soap_call_ns2__Rien(s, ep, nullptr, rep))) r = "null";
    } else if (op == "CompterTextes") {
      std::vector<std::string> el = Elements(arg(0));
      ArrayOfstring textes;
      textes.__size = static_cast<int>(el.size());
      // The items stay the property of el, which must outlive the call; nothing here is allocated
      // in the context.
      textes.__ptritem = el.empty() ? nullptr : el.data();
      ns2__CompterTextesResponse rep;
      if (!(e = soap_call_ns2__CompterTextes(s, ep, nullptr, &textes, rep))) r = Json(static_cast<long long>(rep.return_));
    } else if (op == "Version") {
      ns3__VersionResponse rep;
      if (!(e = soap_call_ns3__Version(s, admin.c_str(), nullptr, rep))) r = Json(rep.return_);
    } else {
      r = "{\"client\":\"unknown operation\"}";
    }
    // A negative e can be the refusal made above, whose text is already in r, or gSOAP's SOAP_EOF,
    // which leaves r empty and is described by Echec. Echec needs the context, so this comes
    // before the release below.
    if (e > 0 || (e < 0 && r.empty())) r = Echec(s);
    std::cout << cas << '\t' << r << '\t' << (envoye.find("arrayType=") != std::string::npos) << '\n';
    // gSOAP's order of release: the C++ objects, then the other data of the context, then the
    // context itself.
    soap_destroy(s);
    soap_end(s);
    soap_free(s);
  }
  return 0;
}
