// The Diplomes and Promotions ports: one implementation over the classes,
// behind the two port types. Their keys are the same numbers; both raise the
// Diplomes messages. Beside the key check that TDOptions, Etudiants and
// Familles call, the readers, properties and walks their catalogue rows
// name; the operations of their own are in diplomes_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "soap/catalogue/messages_vrex.h"  // the failure keys its relation rows name
#include "soap/ports/ressources_vrex.h"

namespace tq {

bool EstCleDiplomeValide(uint32_t diplome);
// The invalid-diploma sentence with no key yet.
void InitialiserDiplomesInvalides(TypeChaineComposee& chaine);
// Raises the one-key sentence; else the class is current.
void VerifierCleDiplome(uint32_t diplome);

// Reads of the current class.
std::string LireLibelleLongDiplomeVrex(const TypeRessourceMemoire& r);
uint32_t LireEffectifSaisiDiplomeVrex(const TypeRessourceMemoire& r);
uint32_t LireCursusDiplomeVrex(const TypeRessourceMemoire& r);
uint32_t LireNombreEtudiantsDiplomeVrex(const TypeRessourceMemoire& r);
// The calendar's name, the default's text for none.
std::string LireCalendrierDiplomeVrex(const TypeRessourceMemoire& r);
bool LireLiensAutomatiquesDiplomeVrex(const TypeRessourceMemoire& r);
bool LireLiensManuelsDiplomeVrex(const TypeRessourceMemoire& r);

// The subject that replaces Matiere for the current class; the subject
// itself when none replaces it. The subject is not checked.
struct TLirePersonnalisationDiplomeVrex {
  uint32_t Matiere;
  uint32_t operator()(const TypeRessourceMemoire& r) const;
};
template <class M>
TLirePersonnalisationDiplomeVrex PersonnalisationMatiereDiplomeVrex(M matiere) {
  return {static_cast<uint32_t>(matiere)};
}
// The personalised subject of any resource number, the subject itself when
// none (nor any resource).
uint32_t MatierePersonnaliseeDiplomeVrex(uint32_t ressource, uint32_t matiere);
// Checks the replacing subject, the resource (verifier), then the subject;
// nothing is sent for the current replacement; echec with the three keys.
void ModifierPersonnalisationMatiereRessourceVrex(uint32_t ressource, uint32_t matiere, uint32_t matierePerso,
                                                  void (*verifier)(uint32_t),
                                                  const TCleMessageVrex<'D', 'D', 'D'>& echec);

extern const TProprieteVrex<TCleDiplomeVrex, std::string> kNomDiplomeVrex;
// Codes compare ignoring case for diplomas, byte for byte for promotions.
extern const TProprieteVrex<TCleDiplomeVrex, std::string> kCodeDiplomeVrex;
extern const TProprieteVrex<TCleDiplomeVrex, std::string> kCodePromotionVrex;
extern const TProprieteVrex<TCleDiplomeVrex, std::string> kIdentifiantDiplomeVrex;
extern const TProprieteVrex<TCleDiplomeVrex, std::string> kLibelleLongDiplomeVrex;
extern const TProprieteVrex<TCleDiplomeVrex, uint32_t> kMHJDiplomeVrex;
extern const TProprieteVrex<TCleDiplomeVrex, uint32_t> kMHHDiplomeVrex;

// Walks of the relation rows.
void RegroupementsDiplomeVrex(uint32_t diplome, std::vector<uint32_t>& regroupements);
void DiplomesRegroupementVrex(uint32_t regroupement, std::vector<uint32_t>& diplomes);
void MatieresPersonnaliseesDiplomeVrex(uint32_t diplome, std::vector<uint32_t>& matieres);
bool EstDiplomeDansRegroupementVrex(uint32_t diplome, uint32_t regroupement);
bool AjouterDiplomeAuRegroupementVrex(uint32_t diplome, uint32_t regroupement);
bool EnleverDiplomeDuRegroupementVrex(uint32_t diplome, uint32_t regroupement);

// The operations of their own, shared by the two port types.
std::vector<uint32_t> DiplomesDeCodeVrex(const std::string& code);
uint32_t CreerDiplomeVrex(const std::string& nom, const std::string& code);
uint32_t CreerDiplomeAvecIdentifiantVrex(const std::string& nom, const std::string& code,
                                         const std::string& identifiant);
uint32_t AccederDiplomeParNomEtCodeVrex(const std::string& nom, const std::string& code);
uint32_t AccederDiplomeParIdentifiantVrex(const std::string& identifiant);
void ModifierEffectifSaisiDiplomeVrex(uint32_t diplome, uint32_t effectif);
void ModifierCursusDiplomeVrex(uint32_t diplome, uint32_t cursus);
void ModifierProprietaireDiplomeVrex(uint32_t diplome, const std::string& proprietaire);
void ModifierPersonnalisationMatiereDiplomeVrex(uint32_t diplome, uint32_t matiere, uint32_t matierePerso);
std::vector<uint32_t> PersonnalisationTableauDeMatieresDiplomeVrex(uint32_t diplome,
                                                                   const std::vector<uint32_t>& matieres);
void RendreGestionDesLiensAutomatiqueDiplomeVrex(uint32_t diplome, bool automatique);
std::vector<uint32_t> CoursDiplomeEntre2DatesVrex(uint32_t diplome, TDateTime date1, TDateTime date2);
std::vector<uint32_t> DiplomesCoursVrex(uint32_t cours);
std::vector<uint16_t> DomaineDiplomeDansLeCoursVrex(uint32_t diplome, uint32_t cours);
void ModifierDomaineDiplomeDansLeCoursVrex(uint32_t diplome, uint32_t cours, const std::vector<uint16_t>& semaines);

// A partition of that name made on the server for the class; true only when
// the replica holds it. Never raises. The model's repair hook calls it too.
bool TraiterPromotionServeurVrex(const TChaineCourte<30>& nom, uint32_t promotion);

}  // namespace tq
