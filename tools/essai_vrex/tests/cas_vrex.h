// The SOAP-path case runner: one table of cases per port, each case posted
// over HTTP to the test host in process (Basic credentials, the versioned
// SOAPAction) in three modes, its answer read back by a DOM reader, not the
// runtime's. A port's test file declares its table once:
//
//   TQ_TABLE_CAS_VREX(Matieres) { return {{"Matieres", "CleMatiereEstValide",
//       {{"AMatiere", "unsignedInt", "@maths"}}, "true"}}; }
//
// An argument value "@name" is an article of the fixture, resolved before the
// run. An argument of type "T[]" is an array of T, its items separated by
// "|"; an array answer reads as its items' texts joined by "|". An answer
// expected as "=@name" is a key, bound to that name for the cases that
// follow.
//
// A change case lists calls the business services must receive
// ("IServiceMatiere.ModifierLibelle(@maths, 'X')", "@?" any number): every
// service the case names is compared, all its calls in order, those the
// port makes and those the services make of one another. A service named
// alone ("IServiceMatiere") must receive no call. The services are
// the real local ones. Refuser names the method that refuses for that case
// ("IServiceMatiere.ModifierLibelle"): with "=" first, the state the case
// sets up is one the service's own rules refuse (that method must have been
// called); without it the case runs without the hosted base's rights, which
// the services check. Test support only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tq {

struct TArgumentCasVrex {
  std::string Nom;
  std::string Type;    // XML Schema type of the encoded form
  std::string Valeur;  // text, or "@article"
};

struct TCasVrex {
  std::string Port;
  std::string Operation;
  std::vector<TArgumentCasVrex> Arguments;
  std::string Attendu;  // the answer's "return" text (code page 1252), or
  std::string Faute;    // the exact fault string; a fault is expected when not empty
  std::vector<std::string> Envois = {};
  std::string Refuser = {};
};

using TTableCasVrex = std::vector<TCasVrex> (*)();
// Registers a port's table; the runner runs every table registered.
bool InscrireTableCasVrex(const char* port, TTableCasVrex table);
const std::map<std::string, TTableCasVrex>& TablesCasVrex();

#define TQ_TABLE_CAS_VREX(port)                                                          \
  std::vector<::tq::TCasVrex> TableCasVrex##port();                                        \
  [[maybe_unused]] static const bool inscrite##port = ::tq::InscrireTableCasVrex(#port, TableCasVrex##port); \
  std::vector<::tq::TCasVrex> TableCasVrex##port()

enum class TModeVrex { Encode, Litteral, TypesSimples };
// "encoded", "literal", "simple types": in the failures.
const char* NomModeVrex(TModeVrex mode);
inline void PrintTo(TModeVrex mode, std::ostream* os) { *os << NomModeVrex(mode); }

// The request of a case in a mode, its symbolic articles resolved.
std::string EnveloppeCasVrex(const TCasVrex& cas, const std::string& espace, TModeVrex mode,
                             const std::map<std::string, uint32_t>& articles);

// "@name" in a text replaced by the article's number.
std::string ResoudreArticlesCasVrex(const std::string& texte, const std::map<std::string, uint32_t>& articles);

// Whether a recorded call is the one expected, where "@?" stands for any
// number (an article made during the case).
bool AppelCorrespondCasVrex(const std::string& attendu, const std::string& obtenu);

// What an answer says: its "return" text or its fault string (code page
// 1252), and the type attributes that name no XML Schema type (the SOAP
// encoding's Array aside).
struct TReponseCasVrex {
  bool Lue = false;
  bool EstFaute = false;
  std::string Texte;
  std::vector<std::string> TypesNonXsd;
};
TReponseCasVrex LireReponseCasVrex(const std::string& corps);

class TServeurEssaiVrex;

// The test host in process on a free port of the loopback, in that mode,
// with the cases' credentials; none (a failure added) when it does not start.
std::unique_ptr<TServeurEssaiVrex> ServeurCasVrex(TModeVrex mode);
// The namespace of a port's operations ("urn:TqVrexDonnees-PortMatieres").
std::string EspaceCasVrex(const std::string& port);
// The HTTP request of a case in that mode, with the cases' credentials and
// the versioned SOAPAction.
std::string RequeteCasVrex(const TCasVrex& cas, TModeVrex mode, const std::map<std::string, uint32_t>& articles);
// The body of an HTTP answer read whole.
std::string CorpsHttpCasVrex(const std::string& reponse);
// The case posted to the host listening on port, in that mode: the body of
// its answer.
std::string PosterCasVrex(uint16_t port, const TCasVrex& cas, TModeVrex mode,
                          const std::map<std::string, uint32_t>& articles);
// The answer's body checked against what the case expects in that mode: a
// key expected as "=@name" is bound to the name. What it read.
TReponseCasVrex VerifierReponseCasVrex(const TCasVrex& cas, const std::string& corps, TModeVrex mode,
                                       std::map<std::string, uint32_t>& articles);

// The day as the encoded form of a date ("2026-09-01").
std::string DateXsdCasVrex(double jour);
// The resources of a genre but its unnamed one, in number order, and the
// same joined as an array answer.
std::vector<uint32_t> RessourcesGenreCasVrex(uint8_t genre);
std::string TexteRessourcesGenreCasVrex(uint8_t genre);

}  // namespace tq
