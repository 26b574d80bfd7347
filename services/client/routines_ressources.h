// The client routines of the resource services (every kind of resource,
// then classes, groups, TDs, teachers and rooms). The model declares those
// it calls itself (model/base/crochets_modele.h); they are installed in its
// hooks and not declared again here. The current-article forms use the
// current resource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

// Declares the client-side calls that create resources and change them field by field, plus the
// routine that installs the model's hooks. Many changes come in two forms: one takes the resource
// number first, the other drops it and acts on the current resource. Since a successful creation
// can make its resource current, the short forms can follow it directly, whereas a caller holding
// a number should use the long ones. Creations give back a number, with 0 for failure, and changes
// give back a bool.
struct TRoutinesParService;

// Creations: the new resource becomes current when the table has it; its
// number, 0 on failure.
uint32_t CreerRessourceParService(TypeGenreRessource AGenre, const TChaineCourte<16>& ACode,
                                  const TChaineCourte<30>& ANom, const TChaineCourte<30>& APrenom,
                                  uint32_t ANumeroPartition, bool ACreerRelationsTDs, uint32_t AEffectif);
// Takes std::string where CreerRessourceParService takes TChaineCourte<16> and TChaineCourte<30>,
// so this signature does not show those bounds to the caller.
uint32_t CreerClasseParService(const std::string& ACode, const std::string& ANom, uint32_t AEffectif);
uint32_t CreerGroupeParService(const std::string& ACode, const std::string& ANom, uint32_t AEffectif);
// The partition number and the headcount are adjacent and both uint32_t, so swapping them still
// compiles; the partition comes first.
uint32_t CreerOptionParService(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                               uint32_t AEffectif);
// The three texts share one type, so only their order tells them apart: code, name, then first
// name. This creation takes no headcount.
uint32_t CreerProfesseurParService(const std::string& ACode, const std::string& ANom, const std::string& APrenom);
uint32_t CreerSalleParService(const std::string& ACode, const std::string& ANom, uint32_t AEffectif);
// The flag sits between two integers, and integers convert silently to bool, so a misplaced
// argument is not caught by the compiler.
uint32_t CreerTDParService(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                           bool ACreerRelationsTDs, uint32_t AEffectif);

// The name has the same TChaineCourte<30> type as in CreerRessourceParService, so a name accepted
// there fits here unchanged.
bool ModifierNomRessourceParService(uint32_t ANumeroRessource, const TChaineCourte<30>& ANom);
bool ModifierNomRessourceCouranteParService(const TChaineCourte<30>& ANom);
bool ModifierCodeRessourceParService(uint32_t ANumeroRessource, const TChaineCourte<16>& ACode);
bool ModifierCodeRessourceCouranteParService(const TChaineCourte<16>& ACode);
// Both arguments are uint32_t, with the resource first: (12, 6) sets 6 hours on resource 12, while
// (6, 12) would compile and address resource 6 instead.
bool ModifierMaxHeuresJourRessourceParService(uint32_t ANumeroRessource, uint32_t AMaxHeuresJour);
bool ModifierMaxHeuresJourRessourceCouranteParService(uint32_t AMaxHeuresJour);
bool ModifierMaxHeuresHebdoRessourceParService(uint32_t ANumeroRessource, uint32_t AMaxHeuresHebdo);
bool ModifierMaxHeuresHebdoRessourceCouranteParService(uint32_t AMaxHeuresHebdo);
bool ModifierEffectifSaisiRessourceParService(uint32_t ANumeroRessource, uint32_t AEffectif);
bool ModifierEffectifSaisiRessourceCouranteParService(uint32_t AEffectif);
// The curriculum is given by its number, after the resource number; the two have the same type and
// must not be exchanged.
bool ModifierCursusRessourceParService(uint32_t ANumeroRessource, uint32_t ANumeroCursus);
bool ModifierCursusRessourceCouranteParService(uint32_t ANumeroCursus);
// The owner is a TypeReferenceUtilisateur rather than a bare number, so it cannot be confused with
// the resource number.
bool ModifierProprioRessourceParService(uint32_t ANumeroRessource, const TypeReferenceUtilisateur& AProprietaire);
bool ModifierProprioRessourceCouranteParService(const TypeReferenceUtilisateur& AProprietaire);
bool ModifierIdentifiantRessourceParService(uint32_t ANumeroRessource, const TChaineCourte<80>& AIdentifiant);
bool ModifierIdentifiantRessourceCouranteParService(const TChaineCourte<80>& AIdentifiant);
// An addition is sent only while the base follows changes for the HTML
// publication; false otherwise.
bool MettreAJourDomaineModifieRessourceParService(uint32_t ANumeroRessource, bool AAjout,
                                                  const TypeDomaineHebdomadaire& ADomaine);
// True only when the new label is in its table.
bool AjouterLibelleClasseParService(uint32_t ANumeroRessource, const std::string& ALibelle);
// The TD is addressed by its resource number, like the other kinds of resource here.
bool ModifierHorsEnseignementTDParService(uint32_t ANumeroRessource, bool AHorsEnseignement);
bool ModifierHorsEnseignementTDCourantParService(bool AHorsEnseignement);
// False without a call unless classes are managed by their students.
bool ModifierLiensClasseSelonElevesParService(uint32_t ANumeroRessource, bool ALiensSelonEleves);
bool ModifierLiensClasseSelonElevesClasseCouranteParService(bool ALiensSelonEleves);
// Both numbers are uint32_t: the resource comes first, the group second. There is no
// current-resource form, so the caller must supply both.
bool AjouterComposanteGroupeParService(uint32_t ANumeroRessource, uint32_t ANumeroGroupe);
bool ModifierCiviliteProfesseurParService(uint32_t ANumeroRessource, uint32_t ANumeroCivilite);
bool ModifierCiviliteProfesseurCourantParService(uint32_t ANumeroCivilite);
bool ModifierMotDePasseProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<30>& AMotDePasse);
bool ModifierMotDePasseProfesseurCourantParService(const TChaineCourte<30>& AMotDePasse);
bool ModifierPrenomProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<30>& APrenom);
bool ModifierPrenomProfesseurCourantParService(const TChaineCourte<30>& APrenom);
bool ModifierNomJFProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<30>& ANom);
bool ModifierNomJFProfesseurCourantParService(const TChaineCourte<30>& ANom);
bool ModifierEmailProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<50>& AEmail);
bool ModifierEmailProfesseurCourantParService(const TChaineCourte<50>& AEmail);
// The date travels as a double, and an integer passed by mistake converts silently.
bool ModifierDateProfesseurParService(uint32_t ANumeroRessource, double ADate);
bool ModifierDateProfesseurCourantParService(double ADate);
bool ModifierAdresse1ProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<60>& AAdresse);
bool ModifierAdresse1ProfesseurCourantParService(const TChaineCourte<60>& AAdresse);
bool ModifierAdresse2ProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<60>& AAdresse);
bool ModifierAdresse2ProfesseurCourantParService(const TChaineCourte<60>& AAdresse);
// The parameter type is TChaineCourte<5>, the shortest text in these declarations, so longer codes
// need attention before the call.
bool ModifierCodePostalProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<5>& ACodePostal);
bool ModifierCodePostalProfesseurCourantParService(const TChaineCourte<5>& ACodePostal);
// Unlike the two address lines, the town is passed as a number and not as text.
bool ModifierVilleProfesseurParService(uint32_t ANumeroRessource, uint32_t ANumeroVille);
bool ModifierVilleProfesseurCourantParService(uint32_t ANumeroVille);
bool ModifierTelephonePortableProfesseurParService(uint32_t ANumeroRessource,
                                                   const TChaineCourte<20>& ATelephonePortable);
bool ModifierTelephonePortableProfesseurCourantParService(const TChaineCourte<20>& ATelephonePortable);
bool ModifierTelephoneFixeProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<20>& ATelephoneFixe);
bool ModifierTelephoneFixeProfesseurCourantParService(const TChaineCourte<20>& ATelephoneFixe);
// The quota is signed, unlike the other integer values in these declarations, so the type itself
// does not rule out a negative one.
bool ModifierQuotiteServiceProfesseurParService(uint32_t ANumeroRessource, int32_t AQuotite);
bool ModifierQuotiteServiceProfesseurCourantParService(int32_t AQuotite);
bool ModifierNombreSallesParService(uint32_t ANumeroRessource, uint32_t ANombreSalles);
bool ModifierNombreSallesSalleCouranteParService(uint32_t ANombreSalles);
// The site is a number placed after the room's resource number, and there is no form for the
// current room.
bool ModifierSiteSalleParService(uint32_t ANumeroRessource, uint32_t ANumeroSite);
// True only when the new label is in its table.
bool AjouterLibelleSalleParService(uint32_t ANumeroRessource, const std::string& ALibelle);
// An empty array: true, no call.
bool ModifierGroupeDeSalleDuTableauParService(const std::vector<uint32_t>& ATableauSalles, uint32_t ANumeroGroupe);

// The model's resource routines, into its hooks.
void InstallerRoutinesRessources(TRoutinesParService& routines);

}  // namespace tq
