// gSOAP client of the published service, on the proxy classes that
// soapcpp2 -j generates from the served description (test only: gSOAP never
// links into our programs), at the addresses the description gives.
//   client_hote USER PASSWORD
// wsdl2h (-w: every answer in its response structure) names the ports'
// namespaces in the description's order: ns2 Matieres, ns8 Etudiants, ns13
// Admin. Prints "case\tJSON" per call: version (Version), toutes
// (ToutesLesMatieres), libelles (LibellesTableauDeMatieres of the first three
// subjects), libelles_vide (of none), lieux (LieuxDeNaissanceTableauDEtudiants
// of every student), creation (CreerMatiere) and toutes_apres. A failure is
// {"faute": [code, text]} or {"http": status}.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "BindingAdmin.nsmap"
#include "soapBindingAdminProxy.h"
#include "soapBindingEtudiantsProxy.h"
#include "soapBindingMatieresProxy.h"

namespace {

std::string Texte(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      r += u;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

std::string Faute(soap* s) {
  if (s->status >= 300 && s->status != 500) return "{\"http\":" + std::to_string(s->status) + "}";
  const char* code = *soap_faultcode(s);
  const char* texte = *soap_faultstring(s);
  std::string c = code ? code : "";
  return "{\"faute\":[" + Texte(c.substr(c.find(':') + 1)) + "," + Texte(texte ? texte : "") + "]}";
}

template <class T>
std::string Nombres(const T* tableau) {
  std::string r = "[";
  for (int i = 0; tableau && i < tableau->__size; ++i) r += (i ? "," : "") + std::to_string(tableau->__ptritem[i]);
  return r + "]";
}

template <class T>
std::string Textes(const T* tableau) {
  std::string r = "[";
  for (int i = 0; tableau && i < tableau->__size; ++i) r += (i ? "," : "") + Texte(tableau->__ptritem[i]);
  return r + "]";
}

void Ecrire(const char* cas, const std::string& json) { std::cout << cas << '\t' << json << '\n'; }


}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string utilisateur = argv[1], motDePasse = argv[2];
  BindingAdminProxy admin;
  BindingMatieresProxy matieres;
  BindingEtudiantsProxy etudiants;
  // The proxy forgets the credentials after each call (gSOAP's own way):
  // they are given before each one.
  const auto identifier = [&](soap* s) {
    s->userid = utilisateur.c_str();
    s->passwd = motDePasse.c_str();
  };

  ns13__VersionResponse version;
  identifier(admin.soap);
  Ecrire("version", admin.Version(version) == SOAP_OK ? Texte(version.return_) : Faute(admin.soap));

  ns2__ToutesLesMatieresResponse toutes;
  identifier(matieres.soap);
  std::vector<unsigned int> cles;
  if (matieres.ToutesLesMatieres(toutes) == SOAP_OK && toutes.return_) {
    cles.assign(toutes.return_->__ptritem, toutes.return_->__ptritem + toutes.return_->__size);
    Ecrire("toutes", Nombres(toutes.return_));
  } else {
    Ecrire("toutes", Faute(matieres.soap));
  }

  std::vector<unsigned int> trois(cles.begin(), cles.begin() + std::min<size_t>(cles.size(), 3));
  for (const char* cas : {"libelles", "libelles_vide"}) {
    ArrayOfTTqVrexCleMatiere tableau;
    tableau.__ptritem = cas == std::string("libelles") ? trois.data() : nullptr;
    tableau.__size = tableau.__ptritem ? static_cast<int>(trois.size()) : 0;
    ns2__LibellesTableauDeMatieresResponse libelles;
    identifier(matieres.soap);
    Ecrire(cas, matieres.LibellesTableauDeMatieres(&tableau, libelles) == SOAP_OK ? Textes(libelles.return_)
                                                                                  : Faute(matieres.soap));
  }

  ns8__TousLesEtudiantsResponse tous;
  identifier(etudiants.soap);
  if (etudiants.TousLesEtudiants(tous) == SOAP_OK && tous.return_) {
    ns8__LieuxDeNaissanceTableauDEtudiantsResponse lieux;
    identifier(etudiants.soap);
    Ecrire("lieux", etudiants.LieuxDeNaissanceTableauDEtudiants(tous.return_, lieux) == SOAP_OK
                        ? Textes(lieux.return_)
                        : Faute(etudiants.soap));
  } else {
    Ecrire("lieux", Faute(etudiants.soap));
  }

  ns2__CreerMatiereResponse creation;
  identifier(matieres.soap);
  Ecrire("creation", matieres.CreerMatiere("Creee par gSOAP", "GSP", creation) == SOAP_OK
                         ? std::to_string(creation.return_)
                         : Faute(matieres.soap));
  ns2__ToutesLesMatieresResponse apres;
  identifier(matieres.soap);
  Ecrire("toutes_apres", matieres.ToutesLesMatieres(apres) == SOAP_OK ? Nombres(apres.return_) : Faute(matieres.soap));
  return 0;
}
