// The SOAP-path case runner: one table of cases per port, each case posted
// over HTTP to the test host in process (Basic credentials, the versioned
// SOAPAction) in three modes, its answer read back by a DOM reader, not the
// runtime's. A port's test file declares its table once:
//
//   TQ_TABLE_CAS_VREX(Matieres) { return {{"Matieres", "CleMatiereEstValide",
//       {{"AMatiere", "unsignedInt", "@maths"}}, "true"}}; }
//
// An argument value "@name" is an article of the fixture, resolved before the
// run. Test support only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

// The request of a case in a mode, its symbolic articles resolved.
std::string EnveloppeCasVrex(const TCasVrex& cas, const std::string& espace, TModeVrex mode,
                             const std::map<std::string, uint32_t>& articles);

// What an answer says: its "return" text or its fault string (code page
// 1252), and the type attributes that name no XML Schema type.
struct TReponseCasVrex {
  bool Lue = false;
  bool EstFaute = false;
  std::string Texte;
  std::vector<std::string> TypesNonXsd;
};
TReponseCasVrex LireReponseCasVrex(const std::string& corps);

}  // namespace tq
