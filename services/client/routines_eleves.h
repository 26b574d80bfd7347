// The client routines of the students, and the creation of the countries
// and admission modes that a student's data may name. The current-article
// forms use the current student.
#pragma once

#include <cstdint>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

// Creations and memberships: true only when the new article is in its
// table, which makes it current.
bool CreerEleveParService(const TChaineCourte<25>& ANom, const TChaineCourte<25>& APrenom, double ADate);
// ANom and ANationalite have the same type, so the compiler does not notice them swapped; the name
// comes first.
bool CreerPaysParService(const TChaineCourte<30>& ANom, const TChaineCourte<30>& ANationalite,
                         const TChaineCourte<3>& ACode);
// The result is a bool, not the new number: a caller that goes on to give this mode to a student
// reads the number from the current article.
bool CreerModaliteAdmissionParService(const TChaineCourte<60>& ALibelle);
// Both numbers are uint32_t, so their order matters: student first, resource second. The array
// form below keeps it, with the array in the student's place.
bool InsererEleveDansLaRessourceParService(uint32_t ANumeroEleve, uint32_t ANumeroRessource);
// An empty array: true, no call.
bool InsererTableauElevesDansLaRessourceParService(const std::vector<uint32_t>& ATableauEleves,
                                                   uint32_t ANumeroRessource);
// ASupprimerLiensAuto has no default value, so the caller has to state its choice at each call.
bool RetirerEleveDeLaRessourceParService(uint32_t ANumeroEleve, uint32_t ANumeroRessource, bool ASupprimerLiensAuto);
// An empty array: true, no call.
bool SupprimerTableauEleveParService(const std::vector<uint32_t>& ATableauEleves);

// From here on the setters come in pairs with the same value type: one takes the student's number,
// the other leaves it out.
bool ModifierNomEleveParService(uint32_t ANumeroEleve, const TChaineCourte<25>& ANom);
// Called right after a successful CreerEleveParService, this form renames the student just
// created, since the creation has moved the current article. Code that may have moved it in
// between needs the numbered form.
bool ModifierNomEleveCourantParService(const TChaineCourte<25>& ANom);
bool ModifierNomJFEleveParService(uint32_t ANumeroEleve, const TChaineCourte<25>& ANom);
bool ModifierNomJFEleveCourantParService(const TChaineCourte<25>& ANom);
bool ModifierPrenomEleveParService(uint32_t ANumeroEleve, const TChaineCourte<25>& APrenom);
bool ModifierPrenomEleveCourantParService(const TChaineCourte<25>& APrenom);
bool ModifierNumeroNationalEleveParService(uint32_t ANumeroEleve, const TChaineCourte<16>& ANumeroNational);
bool ModifierNumeroNationalEleveCourantParService(const TChaineCourte<16>& ANumeroNational);
// The date is a double, as in CreerEleveParService, so the value used for the creation can be
// given here unconverted.
bool ModifierDateEleveParService(uint32_t ANumeroEleve, double ADate);
bool ModifierDateEleveCourantParService(double ADate);
bool ModifierCiviliteEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroCivilite);
bool ModifierCiviliteEleveCourantParService(uint32_t ANumeroCivilite);
bool ModifierLieuEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroLieu);
bool ModifierLieuEleveCourantParService(uint32_t ANumeroLieu);
// The parameter is called a nationality though the routine speaks of the country:
// CreerPaysParService takes both texts for one article.
bool ModifierPaysEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroNationalite);
bool ModifierPaysEleveCourantParService(uint32_t ANumeroNationalite);
bool ModifierSexeEleveParService(uint32_t ANumeroEleve, bool ASexe);
bool ModifierSexeEleveCourantParService(bool ASexe);
// A text up to 60 wide, unlike ModifierCursusRessourceParService in routines_ressources.cpp, which
// takes a curriculum's number.
bool ModifierCursusEleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& ACursus);
bool ModifierCursusEleveCourantParService(const TChaineCourte<60>& ACursus);
bool ModifierRedoublantEleveParService(uint32_t ANumeroEleve, bool ARedoublant);
bool ModifierRedoublantEleveCourantParService(bool ARedoublant);
// Takes the number of a mode, not its label; CreerModaliteAdmissionParService makes one that is
// still missing.
bool ModifierModaliteAdmissionEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission);
bool ModifierModaliteAdmissionEleveCourantParService(uint32_t ANumeroModaliteAdmission);
bool ModifierEmailEleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& AEmail);
bool ModifierEmailEleveCourantParService(const TChaineCourte<60>& AEmail);
bool ModifierAdresse1EleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& AAdresse1);
bool ModifierAdresse1EleveCourantParService(const TChaineCourte<60>& AAdresse1);
bool ModifierAdresse2EleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& AAdresse2);
bool ModifierAdresse2EleveCourantParService(const TChaineCourte<60>& AAdresse2);
// Text and not a number, so a leading zero is kept: 01000 stays five characters long instead of
// becoming 1000.
bool ModifierCodePostalEleveParService(uint32_t ANumeroEleve, const TChaineCourte<5>& ACodePostal);
bool ModifierCodePostalEleveCourantParService(const TChaineCourte<5>& ACodePostal);
// The town is given by number, while the address lines and the postal code are texts.
bool ModifierVilleEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroVille);
bool ModifierVilleEleveCourantParService(uint32_t ANumeroVille);
bool ModifierTelephoneFixeEleveParService(uint32_t ANumeroEleve, const TChaineCourte<20>& ATelephone);
bool ModifierTelephoneFixeEleveCourantParService(const TChaineCourte<20>& ATelephone);
bool ModifierTelephonePortableEleveParService(uint32_t ANumeroEleve, const TChaineCourte<20>& ATelephone);
bool ModifierTelephonePortableEleveCourantParService(const TChaineCourte<20>& ATelephone);
bool ModifierProprioEleveParService(uint32_t ANumeroEleve, const TypeReferenceUtilisateur& AProprietaire);
bool ModifierProprioEleveCourantParService(const TypeReferenceUtilisateur& AProprietaire);
bool ModifierIdentifiantEleveParService(uint32_t ANumeroEleve, const TChaineCourte<80>& AIdentifiant);
bool ModifierIdentifiantEleveCourantParService(const TChaineCourte<80>& AIdentifiant);

}  // namespace tq
