// The requests of the port benchmarks: an encoded envelope around an
// operation's parts, and an encoded array of keys; the resources of a genre
// that the resource ports' benchmarks send; the application and the invoker
// the port benchmarks call through. Measurement support only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "bench/modele_base_mesure.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "platform/soap/invocateur_soap.h"
#include "soap/enregistrement_ports.h"

namespace tq {

inline std::string EnveloppeMesureVrex(const std::string& espace, const std::string& operation, const std::string& corps) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope "
         "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body "
         "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><p:" +
         operation + " xmlns:p=\"" + espace + "\">" + corps + "</p:" + operation + "></s:Body></s:Envelope>";
}

inline std::string TableauMesureVrex(const char* nom, const std::vector<uint32_t>& cles) {
  std::string r = std::string("<") + nom + " xsi:type=\"enc:Array\" enc:arrayType=\"xsd:unsignedInt[" +
                  std::to_string(cles.size()) + "]\">";
  for (uint32_t c : cles) r += "<item xsi:type=\"xsd:unsignedInt\">" + std::to_string(c) + "</item>";
  return r + "</" + nom + ">";
}

// The named resources of the genre in number order; chargee, the one with
// the most courses.
inline std::vector<uint32_t> RessourcesMesureVrex(TNetBase* base, uint8_t genre, uint32_t& chargee) {
  void* t = TableRessourcesCourante()->GetXi();
  const uint32_t sansNom = ChercherRessourceSansCurseur(genre);
  std::vector<uint32_t> r;
  TypeRessourceMemoire e;
  size_t plusDeCours = 0;
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    if (!XiLireDans(t, a, &e) || e.Genre != genre || a == sansNom) continue;
    r.push_back(a);
    std::vector<uint32_t> cours;
    CollecterCoursDeRessource(base, a, cours);
    if (cours.size() > plusDeCours) {
      plusDeCours = cours.size();
      chargee = a;
    }
  }
  return r;
}

// The application whose base a benchmark's planning is generated in, and the
// service's ports registered on the invoker once it stands.
struct TPortsMesureVrex {
  TPortsMesureVrex() : invocateur(invocables, types) {}
  void EnregistrerPorts() {
    EnregistrerPortsService(invocables, types, std::string(TInvocateurSoap::kEncodage), ioHasNamespace);
  }
  // The answer's size, so that a failure (a short fault) shows in the counters.
  size_t Appeler(const std::string& port, const std::string& operation, const std::string& corps) {
    const std::string espace = "urn:TqVrexDonnees-Port" + port;
    invocateur.Invoquer(espace + "#" + operation, EnveloppeMesureVrex(espace, operation, corps), reponse);
    return reponse.size();
  }

  mesure::TApplicationModeleEnCours application;
  TRegistreInvocables invocables;
  TRegistreTypes types;
  TInvocateurSoap invocateur;
  std::string reponse;
};

}  // namespace tq
