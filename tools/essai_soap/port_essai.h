// The sample ports of the SOAP runtime: PortEssai, one operation per shape of
// value the runtime carries, and PortAdminEssai. The tests and the
// benchmark call them through TInvocateurSoap; subsystem 9's ports are
// registered the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soap/ecrivain_wsdl.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

inline constexpr const char* kEspaceEssai = "urn:TqEssai";
inline constexpr const char* kEspacePortEssai = "urn:TqEssai-PortEssai";
inline constexpr const char* kEspacePortAdminEssai = "urn:TqEssai-PortAdminEssai";

enum class TTqEssaiCle : uint32_t {};
enum class TTqEssaiSemaine : uint16_t {};
enum class TTqEssaiPlacement : uint8_t { PlaceFixe, PlaceVariable, PlaceVariableCumulable };

struct TTqEssaiSeance {
  TTqEssaiCle Matiere{};
  double Duree = 0;
  std::vector<TTqEssaiCle> TableauSalle;
  std::string TypeCours;
  TDateHeureXsd JourEtHeureDebut;
};

class TPortEssai : public TInvokableClass {
 public:
  // The keys 1 to n.
  std::vector<TTqEssaiCle> TousLesCles(int32_t n);
  std::string Renverser(const std::string& ATexte);
  int32_t Additionner(int32_t A, int32_t B);
  // Weeks 1 to 52; week 52 is followed by week 1.
  TTqEssaiSemaine SemaineSuivante(TTqEssaiSemaine ASemaine);
  double Doubler(double ADuree);
  TDateXsd Lendemain(TDateXsd ADate);
  TDateHeureXsd PlusUneHeure(TDateHeureXsd ADateHeure);
  bool Inverser(bool AValeur);
  TTqEssaiPlacement PlacementSuivant(TTqEssaiPlacement APlacement);
  // The keys of ATableau not below AMinimum, in order.
  std::vector<TTqEssaiCle> FiltrerCles(const std::vector<TTqEssaiCle>& ATableau, TTqEssaiCle AMinimum);
  std::vector<TTqEssaiSeance> Seances(int32_t n);
  int32_t Diviser(int32_t ADividende, int32_t ADiviseur, int32_t& AReste);
  void Echouer(const std::string& AMessage);
  void Rien();
  // The number of texts and their total length, for the text arrays.
  uint32_t CompterTextes(const std::vector<std::string>& ATextes);
};

class TPortAdminEssai : public TInvokableClass {
 public:
  std::string Version();
};

// Empties both registries of what an earlier call registered (every
// interface and class; every type outside the XML Schema namespace, and the
// double), then registers the shared types and the two ports with the
// encoding text and the invoke options (32 encoded, 34 literal).
void EnregistrerPortsEssai(TRegistreInvocables& invocables, TRegistreTypes& types, const std::string& encodage,
                           TOptionsInvocation options);

// The description's parameters for the sample ports: ports "Essai" and
// "AdminEssai", week bounds, a few documentation texts; no version segment,
// as the sample server hands the action to the invoker as it comes.
TParametresWsdl ParametresWsdlEssai(bool litteral);

}  // namespace tq
