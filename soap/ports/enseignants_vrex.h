// The Enseignants port: the teacher key kind's check, which the Familles
// port calls, and the readers and properties its catalogue rows name. The
// operations that differ from their family are in enseignants_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soap/types_soap.h"
#include "soap/ports/ressources_vrex.h"

namespace tq {

// The invalid-teacher sentence with no key yet.
void InitialiserEnseignantsInvalides(TypeChaineComposee& chaine);
// Raises the one-key sentence; else the teacher is current.
void VerifierCleEnseignant(uint32_t enseignant);

// Reads of the current teacher, as stored.
std::string LireEMailEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireNomJeuneFilleEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireAdresse1EnseignantVrex(const TypeRessourceMemoire& r);
std::string LireAdresse2EnseignantVrex(const TypeRessourceMemoire& r);
std::string LireCodePostalEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireTelephoneFixeEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireTelephonePortableEnseignantVrex(const TypeRessourceMemoire& r);
// The civility's text and the town's label, empty for none.
std::string LireCiviliteEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireVilleEnseignantVrex(const TypeRessourceMemoire& r);
TDateXsd LireDateDeNaissanceEnseignantVrex(const TypeRessourceMemoire& r);
// The weighted service, brought up to date first.
std::string LirePonderationEnseignantVrex(const TypeRessourceMemoire& r);
// The CFA counters, recomputed for the teacher; empty at 0 minutes or less.
std::string LireT1EnseignantVrex(const TypeRessourceMemoire& r);
std::string LireT2ConvEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireT2RealEnseignantVrex(const TypeRessourceMemoire& r);
std::string LireT3EnseignantVrex(const TypeRessourceMemoire& r);

// The service quota in hundredths of an hour: "-" for none, else hours, the
// separator ("." when empty) and two-digit minutes, signed.
struct TLireApportAnnuelVrex {
  std::string Separateur;
  std::string operator()(const TypeRessourceMemoire& r) const;
};
inline TLireApportAnnuelVrex ApportAnnuelEnseignantVrex(const std::string& separateur) { return {separateur}; }

extern const TProprieteVrex<TCleEnseignantVrex, std::string> kNomEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kPrenomEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kCodeEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kIdentifiantEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kEMailEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kNomJeuneFilleEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kAdresse1EnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kAdresse2EnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kCodePostalEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kTelephoneFixeEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, std::string> kTelephonePortableEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, uint32_t> kMHJEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, uint32_t> kMHHEnseignantVrex;
extern const TProprieteVrex<TCleEnseignantVrex, int32_t> kApportAnnuelEnseignantVrex;

// The subjects a teacher teaches.
void MatieresEnseignantVrex(uint32_t enseignant, std::vector<uint32_t>& matieres);

}  // namespace tq
