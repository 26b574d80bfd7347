/*
 * Implements the operations of two sample SOAP services and describes them to the SOAP runtime.
 * EnregistrerPortsEssai empties the registries, then declares the value types, the interfaces with
 * their operations, and the classes that carry them out. ParametresWsdlEssai gives the names,
 * texts and bounds for the service description, and refers to the interfaces by the names
 * registered here. The operations keep no state between calls, and they report bad input by
 * throwing ERemotableException, whose message the sample server turns into a fault.
 */
#include "tools/essai_soap/port_essai.h"

#include <algorithm>
#include <cmath>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "platform/soap/remotable_exception.h"
#include "platform/soap/vidage_registres.h"

namespace tq {

// The limit is written out in the text, so it must change together with kMaximumCles; the same
// goes for the next text and kMaximumSeances.
TQ_RESSOURCE(PortEssai, RS_NombreIncorrect_D, "Le nombre %d n'est pas compris entre 0 et 1000000");
TQ_RESSOURCE(PortEssai, RS_NombreSeancesIncorrect_D, "Le nombre %d n'est pas compris entre 0 et 10000");
TQ_RESSOURCE(PortEssai, RS_SemaineHorsLimites_D, "La semaine doit être comprise entre 1 et %d");
TQ_RESSOURCE(PortEssai, RS_Depassement, "Le résultat dépasse les entiers de 32 bits");
TQ_RESSOURCE(PortEssai, RS_DivisionParZero, "Division par zéro");

namespace {
constexpr int32_t kMaximumCles = 1000000;
// A session is about 500 bytes of XML: a million would make a 500 MB answer.
constexpr int32_t kMaximumSeances = 10000;
}

std::vector<TTqEssaiCle> TPortEssai::TousLesCles(int32_t n) {
  // Checked before the vector is sized: a negative n cast to size_t would ask for a huge
  // allocation.
  if (n < 0 || n > kMaximumCles) throw ERemotableException(Formater(ChargerRessource(PortEssai_RS_NombreIncorrect_D), {n}));
  std::vector<TTqEssaiCle> r(static_cast<size_t>(n));
  // Keys start at 1: n = 3 gives 1, 2, 3, and n = 0 gives an empty list.
  for (int32_t i = 0; i < n; ++i) r[static_cast<size_t>(i)] = static_cast<TTqEssaiCle>(i + 1);
  return r;
}

// Works byte by byte: "abc" gives "cba".
std::string TPortEssai::Renverser(const std::string& ATexte) { return std::string(ATexte.rbegin(), ATexte.rend()); }

int32_t TPortEssai::Additionner(int32_t A, int32_t B) {
  // Adding in 64 bits cannot overflow, so the range test sees the true sum: 2147483647 + 1 gives
  // 2147483648 and is refused.
  const int64_t r = static_cast<int64_t>(A) + B;
  if (r < INT32_MIN || r > INT32_MAX) throw ERemotableException(ChargerRessource(PortEssai_RS_Depassement));
  return static_cast<int32_t>(r);
}

TTqEssaiSemaine TPortEssai::SemaineSuivante(TTqEssaiSemaine ASemaine) {
  // The type has no named values and admits any 16-bit number, so the range has to be tested here.
  const uint16_t s = static_cast<uint16_t>(ASemaine);
  if (s < 1 || s > 52) throw ERemotableException(Formater(ChargerRessource(PortEssai_RS_SemaineHorsLimites_D), {52}));
  // The remainder is taken before adding 1, which keeps the result in 1 to 52: 51 gives 52, and 52
  // gives 0 + 1 = 1.
  return static_cast<TTqEssaiSemaine>(s % 52 + 1);
}

double TPortEssai::Doubler(double ADuree) { return 2 * ADuree; }

TDateXsd TPortEssai::Lendemain(TDateXsd ADate) { return TDateXsd(ADate.Valeur + 1); }

TDateHeureXsd TPortEssai::PlusUneHeure(TDateHeureXsd ADateHeure) {
  // The value counts in days, so an hour is 1/24, and adding it at 23:30 moves on to the next day.
  return TDateHeureXsd(ADateHeure.Valeur + 1.0 / 24);
}

bool TPortEssai::Inverser(bool AValeur) { return !AValeur; }

TTqEssaiPlacement TPortEssai::PlacementSuivant(TTqEssaiPlacement APlacement) {
  // 3 is the number of placements, so the last one, 2, goes back to 0. Adding a placement means
  // changing it.
  return static_cast<TTqEssaiPlacement>((static_cast<int>(APlacement) + 1) % 3);
}

std::vector<TTqEssaiCle> TPortEssai::FiltrerCles(const std::vector<TTqEssaiCle>& ATableau, TTqEssaiCle AMinimum) {
  std::vector<TTqEssaiCle> r;
  // Keys compare as unsigned numbers, and duplicates are kept.
  std::copy_if(ATableau.begin(), ATableau.end(), std::back_inserter(r), [&](TTqEssaiCle c) { return c >= AMinimum; });
  return r;
}

// Builds sessions from their index alone, so the same n gives the same answer each time.
std::vector<TTqEssaiSeance> TPortEssai::Seances(int32_t n) {
  if (n < 0 || n > kMaximumSeances)
    throw ERemotableException(Formater(ChargerRessource(PortEssai_RS_NombreSeancesIncorrect_D), {n}));
  std::vector<TTqEssaiSeance> r(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    TTqEssaiSeance& s = r[static_cast<size_t>(i)];
    s.Matiere = static_cast<TTqEssaiCle>(i + 1);
    // Steps of 1/48, which is half an hour when counted in days like the start below: i = 0 gives
    // 30 minutes, i = 47 a full day.
    s.Duree = (i + 1) / 48.0;
    s.TableauSalle = {static_cast<TTqEssaiCle>(100 + i), static_cast<TTqEssaiCle>(200 + i)};
    s.TypeCours = i % 2 ? "TD" : "Cours magistral";
    // One session a day at 08:00 from 7 September 2009; i = 2 falls on 9 September.
    s.JourEtHeureDebut = EncoderDate(2009, 9, 7) + i + 8.0 / 24;
  }
  return r;
}

// Division truncates towards zero and the remainder takes the sign of the dividend: -7 by 2 gives
// -3, remainder -1. AReste is left untouched when the call throws.
int32_t TPortEssai::Diviser(int32_t ADividende, int32_t ADiviseur, int32_t& AReste) {
  if (ADiviseur == 0) throw ERemotableException(ChargerRessource(PortEssai_RS_DivisionParZero));
  // The quotient would be 2147483648, which does not fit. The test must precede the % as well,
  // since both operators are undefined for this pair.
  if (ADividende == INT32_MIN && ADiviseur == -1) throw ERemotableException(ChargerRessource(PortEssai_RS_Depassement));
  AReste = ADividende % ADiviseur;
  return ADividende / ADiviseur;
}

void TPortEssai::Echouer(const std::string& AMessage) { throw ERemotableException(AMessage); }

void TPortEssai::Rien() {}

uint32_t TPortEssai::CompterTextes(const std::vector<std::string>& ATextes) {
  // Adds up lengths in bytes: {"ab", "c"} gives 3, and an empty array gives 0.
  size_t n = 0;
  for (const std::string& t : ATextes) n += t.size();
  return static_cast<uint32_t>(n);
}

std::string TPortAdminEssai::Version() { return "Essai SOAP 1.0"; }

void EnregistrerPortsEssai(TRegistreInvocables& invocables, TRegistreTypes& types, const std::string& encodage,
                           TOptionsInvocation options) {
  // Has to come first, as it would also remove what is registered below. It lets the function be
  // called again on the same registries.
  ViderRegistresSoap(invocables, types);
  const std::string ns = kEspaceEssai;
  types.RegistrerBase<double>("TTqEssaiDuree", ns);
  types.RegistrerTableau<std::vector<double>>("ArrayOfTTqEssaiDuree", ns);
  types.RegistrerRestriction<TTqEssaiSemaine>("TTqEssaiSemaine", ns);
  types.RegistrerTableau<std::vector<std::string>>("ArrayOfstring", ns);
  types.RegistrerTableau<std::vector<TDateHeureXsd>>("ArrayOfdateTime", ns);

  types.RegistrerRestriction<TTqEssaiCle>("TTqEssaiCle", ns);
  types.RegistrerTableau<std::vector<TTqEssaiCle>>("ArrayOfTTqEssaiCle", ns);
  // The texts match the enumerators by position, PlaceFixe being "mcPlaceFixe", so both lists must
  // keep the same order.
  types.RegistrerEnumeration<TTqEssaiPlacement>("TTqEssaiPlacement", ns,
                                                {"mcPlaceFixe", "mcPlaceVariable", "mcPlaceVariableCumulable"});
  // Each XML name is tied to a member here; a field added to the structure needs its own entry.
  types.RegistrerStructure<TTqEssaiSeance>("TTqEssaiSeance", ns)
      .Champ("Matiere", &TTqEssaiSeance::Matiere)
      .Champ("Duree", &TTqEssaiSeance::Duree)
      .Champ("TableauSalle", &TTqEssaiSeance::TableauSalle)
      .Champ("TypeCours", &TTqEssaiSeance::TypeCours)
      .Champ("JourEtHeureDebut", &TTqEssaiSeance::JourEtHeureDebut);
  types.RegistrerTableau<std::vector<TTqEssaiSeance>>("ArrayOfTTqEssaiSeance", ns);
  TDescriptionInterface& p = invocables.RegistrerInterface("ITqEssaiPort", kEspacePortEssai, encodage);
  p.Options = options;
  // Parameter names do not exist at run time, so they are given here in the order of the
  // declaration.
  TQ_OPERATION_SOAP(p, TPortEssai, TousLesCles, "n");
  TQ_OPERATION_SOAP(p, TPortEssai, Renverser, "ATexte");
  TQ_OPERATION_SOAP(p, TPortEssai, Additionner, "A", "B");
  TQ_OPERATION_SOAP(p, TPortEssai, SemaineSuivante, "ASemaine");
  TQ_OPERATION_SOAP(p, TPortEssai, Doubler, "ADuree");
  TQ_OPERATION_SOAP(p, TPortEssai, Lendemain, "ADate");
  TQ_OPERATION_SOAP(p, TPortEssai, PlusUneHeure, "ADateHeure");
  TQ_OPERATION_SOAP(p, TPortEssai, Inverser, "AValeur");
  TQ_OPERATION_SOAP(p, TPortEssai, PlacementSuivant, "APlacement");
  TQ_OPERATION_SOAP(p, TPortEssai, FiltrerCles, "ATableau", "AMinimum");
  TQ_OPERATION_SOAP(p, TPortEssai, Seances, "n");
  // AReste is the reference through which the remainder comes back, and it is named like the
  // inputs.
  TQ_OPERATION_SOAP(p, TPortEssai, Diviser, "ADividende", "ADiviseur", "AReste");
  TQ_OPERATION_SOAP(p, TPortEssai, Echouer, "AMessage");
  p.AjouterOperation("Rien", &TPortEssai::Rien, {});
  TQ_OPERATION_SOAP(p, TPortEssai, CompterTextes, "ATextes");
  // The name must be the one given to RegistrerInterface above, as it links the class to its
  // operations.
  invocables.RegistrerClasse<TPortEssai>("ITqEssaiPort");

  TDescriptionInterface& a = invocables.RegistrerInterface("ITqEssaiAdmin", kEspacePortAdminEssai, encodage);
  a.Options = options;
  a.AjouterOperation("Version", &TPortAdminEssai::Version, {});
  invocables.RegistrerClasse<TPortAdminEssai>("ITqEssaiAdmin");
}

TParametresWsdl ParametresWsdlEssai(bool litteral) {
  TParametresWsdl p;
  p.Nom = "TqEssaiFR";
  p.EspaceDeNoms = kEspaceEssai;
  p.Commentaire = "Service d'essai du moteur SOAP";
  p.Litteral = litteral;
  p.Services = {{"TqEssai", "Service d'essai", {{"Essai", "ITqEssaiPort"}}},
                {"TqEssaiAdmin", "Service d'administration", {{"AdminEssai", "ITqEssaiAdmin"}}}};
  // An empty operation name attaches the text to the interface itself.
  p.Documentations = {
      {"ITqEssaiPort", "", "Une opération par forme de valeur que le moteur transporte"},
      {"ITqEssaiPort", "SemaineSuivante", "La semaine 52 est suivie de la semaine 1"},
      {"ITqEssaiPort", "Echouer", "Échoue avec le message donné"},
  };
  // Tells clients the range that SemaineSuivante enforces; the two must agree.
  p.Bornes = {{"TTqEssaiSemaine", 1, 52}};
  return p;
}

}  // namespace tq
