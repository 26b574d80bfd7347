// The Etudiants port: the student key kind, its check (which the Familles
// port calls), and the readers and properties its catalogue rows name. The
// port serves only a base that manages students: its constructor refuses
// the call otherwise. The operations that differ from their family are in
// etudiants_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/eleve.h"
#include "platform/soap/types_soap.h"
#include "soap/catalogue/messages_vrex.h"  // the failure keys its catalogue rows name
#include "soap/familles/familles_vrex.h"
#include "soap/ports/ressources_vrex.h"

namespace tq {

// Every readable student is a key; there is no unnamed student.
struct TCleEtudiantVrex {
  using Enregistrement = TypeEleveMemoire;
  static void* Tampon() { return TamponTableVrex(TableElevesCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
  static bool EstArticleVide(const TypeEleveMemoire&) { return false; }
  static uint8_t& Extrait(TypeEleveMemoire& e) { return e.EstExtrait; }
  // Written in place, never for the table's default record.
  static void Extraire(bool extrait) { SetEleveCourantExtrait(extrait); }
};

// Whether the current base manages students (true without a base: every
// key is then invalid).
bool GestionParElevesVrex();

bool EstCleEtudiantValide(uint32_t etudiant);
// The invalid-student sentence with no key yet.
void InitialiserEtudiantsInvalides(TypeChaineComposee& chaine);
// Raises the one-key sentence; else the student is current.
void VerifierCleEtudiant(uint32_t etudiant);

// The deletion's service: its answer is not looked at, every key is
// checked again afterwards.
bool SupprimerEtudiantsVrex(const std::vector<uint32_t>& cles, std::vector<uint32_t>& restes);

// Reads of the current student, as stored.
std::string LireNomEtudiantVrex(const TypeEleveMemoire& e);
std::string LirePrenomEtudiantVrex(const TypeEleveMemoire& e);
std::string LireIdentifiantEtudiantVrex(const TypeEleveMemoire& e);
std::string LireEMailEtudiantVrex(const TypeEleveMemoire& e);
std::string LireNumeroNationalEtudiantVrex(const TypeEleveMemoire& e);
std::string LireNomJeuneFilleEtudiantVrex(const TypeEleveMemoire& e);
std::string LireAdresse1EtudiantVrex(const TypeEleveMemoire& e);
std::string LireAdresse2EtudiantVrex(const TypeEleveMemoire& e);
std::string LireCodePostalEtudiantVrex(const TypeEleveMemoire& e);
std::string LireTelephoneFixeEtudiantVrex(const TypeEleveMemoire& e);
std::string LireTelephonePortableEtudiantVrex(const TypeEleveMemoire& e);
std::string LireCursusAnterieurEtudiantVrex(const TypeEleveMemoire& e);
TDateXsd LireDateDeNaissanceEtudiantVrex(const TypeEleveMemoire& e);
bool LireRedoublantEtudiantVrex(const TypeEleveMemoire& e);
std::string LireProprietaireEtudiantVrex(const TypeEleveMemoire& e);
// The translated short form of the sex.
std::string LireSexeEtudiantVrex(const TypeEleveMemoire& e);
// The named entities' texts, empty for none.
std::string LireCiviliteEtudiantVrex(const TypeEleveMemoire& e);
std::string LireLieuDeNaissanceEtudiantVrex(const TypeEleveMemoire& e);
std::string LireNationaliteEtudiantVrex(const TypeEleveMemoire& e);
std::string LireVilleEtudiantVrex(const TypeEleveMemoire& e);
std::string LireModaliteDAdmissionEtudiantVrex(const TypeEleveMemoire& e);
bool EstEtudiantCourantExtraitVrex(const TypeEleveMemoire& e);

extern const TProprieteVrex<TCleEtudiantVrex, std::string> kNomEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kPrenomEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kIdentifiantEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kEMailEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kNumeroNationalEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kNomJeuneFilleEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kAdresse1EtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kAdresse2EtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kCodePostalEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kTelephoneFixeEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kTelephonePortableEtudiantVrex;
extern const TProprieteVrex<TCleEtudiantVrex, std::string> kCursusAnterieurEtudiantVrex;

// Enrolments. The walks answer in any order: the families sort them.
void RegroupementsEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& regroupements);
void PromotionsEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& promotions);
void TDOptionsEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& ressources);
// The courses of the student's promotions only, over the year's weeks.
void CoursEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& cours);
// The students enrolled in the promotion, TD group or option.
void EtudiantsRessourceVrex(uint32_t ressource, std::vector<uint32_t>& etudiants);
bool EstInscritEtudiantVrex(uint32_t etudiant, uint32_t ressource);
// Removals are sent without looking first: the service decides.
bool ToujoursInscritEtudiantVrex(uint32_t etudiant, uint32_t ressource);
bool InscrireEtudiantTDOptionVrex(uint32_t etudiant, uint32_t ressource);
bool RetirerEtudiantVrex(uint32_t etudiant, uint32_t ressource);

}  // namespace tq
