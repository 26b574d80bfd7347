// The Matieres port: the subject key kind, which the other ports use for
// their subject arguments, and the readers and properties its catalogue rows
// name. The operations that differ from their family are in
// matieres_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/matiere.h"
#include "soap/familles/familles_vrex.h"
#include "soap/familles/validateurs_vrex.h"

namespace tq {

// Subjects: the empty subject (no code, no label) is never a valid key.
struct TCleMatiereVrex {
  using Enregistrement = TypeMatiereMemoire;
  // None without a base: every key is then invalid.
  static void* Tampon() { return TamponTableVrex(TableMatiereCourante()); }
  static uint32_t ArticleExclu() { return NumeroMatiereVide(); }
  static const TFormesVrex Invalides, NonSupprimables;
  static bool EstArticleVide(const TypeMatiereMemoire& m);
  static uint8_t& Extrait(TypeMatiereMemoire& m) { return m.Extrait; }
};

bool EstCleMatiereValide(uint32_t matiere);
// Raises the one-key sentence; else the subject is current.
void VerifierCleMatiere(uint32_t matiere);
// The invalid-subject sentence with no key yet.
void InitialiserMatieresInvalides(TypeChaineComposee& chaine);

// Reads of the current record.
std::string LireLibelleMatiereVrex(const TypeMatiereMemoire& m);
std::string LireCodeMatiereVrex(const TypeMatiereMemoire& m);
std::string LireLibelleLongMatiereVrex(const TypeMatiereMemoire& m);
std::string LireIdentifiantMatiereVrex(const TypeMatiereMemoire& m);
std::string LireCoefficientMatiereVrex(const TypeMatiereMemoire& m);
std::string LireProprietaireMatiereVrex(const TypeMatiereMemoire& m);
bool EstMatiereExtraiteVrex(const TypeMatiereMemoire& m);

// A maximum of hours as hours, the separator and two-digit minutes (an empty
// separator is the translated "SupConstH").
struct TLireMaximumMatiereVrex {
  uint32_t TypeMatiereMemoire::*Champ;
  std::string Separateur;
  std::string operator()(const TypeMatiereMemoire& m) const;
};
inline TLireMaximumMatiereVrex MHJVrex(const std::string& separateur) {
  return {&TypeMatiereMemoire::MaxHeuresJour, separateur};
}
inline TLireMaximumMatiereVrex MHHVrex(const std::string& separateur) {
  return {&TypeMatiereMemoire::MaxHeuresHebdo, separateur};
}
// A maximum typed by a request, as places of the grid: 0 to the places of a
// day (a week); the day's message for both bounds. The resource ports share them.
extern const TRegleDureeVrex kRegleMHJVrex;
extern const TRegleDureeVrex kRegleMHHVrex;
// Places times 3600 over the places per hour, as hours and minutes.
std::string PlacesEnHeuresMatiereVrex(uint32_t places, const std::string& separateur);

// The coefficient as a request writes it: an empty text is 0; the decimal
// separator of the settings; 0 to 100; answered as hundredths (halves to
// even). Raises the validator's messages.
uint32_t LireCoefficientDemandeVrex(std::string_view texte);

extern const TProprieteVrex<TCleMatiereVrex, std::string> kLibelleMatiereVrex;
extern const TProprieteVrex<TCleMatiereVrex, std::string> kCodeMatiereVrex;
extern const TProprieteVrex<TCleMatiereVrex, std::string> kLibelleLongMatiereVrex;
extern const TProprieteVrex<TCleMatiereVrex, std::string> kIdentifiantMatiereVrex;
extern const TProprieteVrex<TCleMatiereVrex, uint32_t> kMHJMatiereVrex;
extern const TProprieteVrex<TCleMatiereVrex, uint32_t> kMHHMatiereVrex;
extern const TProprieteVrex<TCleMatiereVrex, uint32_t> kCoefficientMatiereVrex;

// The subjects incompatible with the current one: index 3 of the relation
// table from (matiere, 0), its position kept.
void IncompatibilitesMatiereVrex(uint32_t matiere, std::vector<uint32_t>& autres);

// Variant A's service: the numbers it did not delete into restes.
bool SupprimerMatieresVrex(const std::vector<uint32_t>& cles, std::vector<uint32_t>& restes);

}  // namespace tq
