/*
 * Sends the creation, editing, deletion and resource membership of pupils to IServiceEleve, and
 * creates countries and admission modes through their own services. The edits come in pairs: one
 * routine takes a pupil number and makes the service call, its Courant twin reads the number of
 * the current pupil in the local table and hands over to the first. Creations look the new record
 * up in the matching local table. Values are not checked here; apart from the conversion of texts
 * and owner references they reach the service as given.
 */
#include "services/client/routines_eleves.h"

#include "model/entities/eleve.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/entities/relation_ressource_eleve.h"
#include "services/client/routine_client.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_modalite_admission.h"
#include "services/interfaces/service_pays.h"

namespace tq {

namespace {
// The one place where the Courant routines learn their target. It is read anew at each call, so
// moving the current pupil between two edits sends the second to another pupil. The number is
// passed on untested.
uint32_t EleveCourantClient() { return ArticleCourantTable(TableElevesCourante()); }
}  // namespace

// The service writes the new number into cree and the helper looks it up in the pupil table. Once
// found, the new pupil is the current one, so the Courant routines can then complete the record.
// ANom and APrenom have the same type, so only their order keeps them apart.
bool CreerEleveParService(const TChaineCourte<25>& ANom, const TChaineCourte<25>& APrenom, double ADate) {
  return RoutineCreationClient<IServiceEleve>(TableElevesCourante(), [&](IServiceEleve& s, uint32_t& cree) {
    return s.Creer(ANom.Texte(), APrenom.Texte(), ADate, cree);
  });
}

// One country record holds both the country's name and its nationality, which is why pupils refer
// to either by the same number. The two texts share a type, so a swap would compile.
bool CreerPaysParService(const TChaineCourte<30>& ANom, const TChaineCourte<30>& ANationalite,
                         const TChaineCourte<3>& ACode) {
  return RoutineCreationClient<IServicePays>(TablePaysCourante(), [&](IServicePays& s, uint32_t& cree) {
    return s.Creer(ANom.Texte(), ANationalite.Texte(), ACode.Texte(), cree);
  });
}

// Moves the current record of the admission modes, not that of the pupils. To give the new mode to
// a pupil, pass its number to ModifierModaliteAdmissionEleveParService.
bool CreerModaliteAdmissionParService(const TChaineCourte<60>& ALibelle) {
  return RoutineCreationClient<IServiceModaliteAdmission>(
      TableModalitesAdmissionCourante(),
      [&](IServiceModaliteAdmission& s, uint32_t& cree) { return s.Creer(ALibelle.Texte(), cree); });
}

// cree is the number of the link between pupil and resource, so it is looked up in the relations
// table. Passing the pupil table would search for a link number among pupils.
bool InsererEleveDansLaRessourceParService(uint32_t ANumeroEleve, uint32_t ANumeroRessource) {
  return RoutineCreationClient<IServiceEleve>(
      TableRelationsRessourceEleveCourante(),
      [&](IServiceEleve& s, uint32_t& cree) { return s.InsererDansLaRessource(ANumeroEleve, ANumeroRessource, cree); });
}

// The array form returns no link numbers, so unlike the single insertion it makes no new link
// current. The option asks the service to go on past a pupil in error.
bool InsererTableauElevesDansLaRessourceParService(const std::vector<uint32_t>& ATableauEleves,
                                                   uint32_t ANumeroRessource) {
  return RoutineTableauClient<IServiceEleve>(ATableauEleves.empty(), [&](IServiceEleve& s) {
    return s.InsererTableauDansLaRessource(ATableauEleves, ANumeroRessource, OOT_ContinuerSiErreur);
  });
}

// Names the link by its two ends, so the caller needs no relation number. ASupprimerLiensAuto goes
// to the service as given.
bool RetirerEleveDeLaRessourceParService(uint32_t ANumeroEleve, uint32_t ANumeroRessource, bool ASupprimerLiensAuto) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.RetirerDeLaRessource(ANumeroEleve, ANumeroRessource, ASupprimerLiensAuto); });
}

// Uses the same option as the array insertion: one pupil in error is not meant to stop the others.
bool SupprimerTableauEleveParService(const std::vector<uint32_t>& ATableauEleves) {
  return RoutineTableauClient<IServiceEleve>(ATableauEleves.empty(), [&](IServiceEleve& s) {
    return s.SupprimerTableau(ATableauEleves, OOT_ContinuerSiErreur);
  });
}

// Model for the edits that follow: the short string is turned into text inside the call, and the
// boolean tells the service's outcome. The local record is not written here.
bool ModifierNomEleveParService(uint32_t ANumeroEleve, const TChaineCourte<25>& ANom) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierNom(ANumeroEleve, ANom.Texte()); });
}
// Holds no service call of its own, so a change to the numbered routine is enough for both. The
// twins below follow the same rule.
bool ModifierNomEleveCourantParService(const TChaineCourte<25>& ANom) {
  return ModifierNomEleveParService(EleveCourantClient(), ANom);
}
// A field separate from the one set by ModifierNomEleveParService, with the same signature;
// changing one does not send the other.
bool ModifierNomJFEleveParService(uint32_t ANumeroEleve, const TChaineCourte<25>& ANom) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierNomJF(ANumeroEleve, ANom.Texte()); });
}
bool ModifierNomJFEleveCourantParService(const TChaineCourte<25>& ANom) {
  return ModifierNomJFEleveParService(EleveCourantClient(), ANom);
}
bool ModifierPrenomEleveParService(uint32_t ANumeroEleve, const TChaineCourte<25>& APrenom) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierPrenom(ANumeroEleve, APrenom.Texte()); });
}
bool ModifierPrenomEleveCourantParService(const TChaineCourte<25>& APrenom) {
  return ModifierPrenomEleveParService(EleveCourantClient(), APrenom);
}
// The parameter type bounds the text to 16 characters; its form is not checked before it is sent.
bool ModifierNumeroNationalEleveParService(uint32_t ANumeroEleve, const TChaineCourte<16>& ANumeroNational) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierNumeroNational(ANumeroEleve, ANumeroNational.Texte()); });
}
bool ModifierNumeroNationalEleveCourantParService(const TChaineCourte<16>& ANumeroNational) {
  return ModifierNumeroNationalEleveParService(EleveCourantClient(), ANumeroNational);
}
// The date travels as a bare double, in the same form as in CreerEleveParService, with no
// conversion or range test.
bool ModifierDateEleveParService(uint32_t ANumeroEleve, double ADate) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierDate(ANumeroEleve, ADate); });
}
bool ModifierDateEleveCourantParService(double ADate) {
  return ModifierDateEleveParService(EleveCourantClient(), ADate);
}
// Takes the number of a civility record, not its wording. The place, country, admission mode and
// town below are also given by number.
bool ModifierCiviliteEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroCivilite) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierCivilite(ANumeroEleve, ANumeroCivilite); });
}
bool ModifierCiviliteEleveCourantParService(uint32_t ANumeroCivilite) {
  return ModifierCiviliteEleveParService(EleveCourantClient(), ANumeroCivilite);
}
bool ModifierLieuEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroLieu) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierLieu(ANumeroEleve, ANumeroLieu); });
}
bool ModifierLieuEleveCourantParService(uint32_t ANumeroLieu) {
  return ModifierLieuEleveParService(EleveCourantClient(), ANumeroLieu);
}
// The nationality is given as the number of a country record, since CreerPaysParService stores
// both in one record. There is no separate call for the nationality.
bool ModifierPaysEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroNationalite) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierPays(ANumeroEleve, ANumeroNationalite); });
}
bool ModifierPaysEleveCourantParService(uint32_t ANumeroNationalite) {
  return ModifierPaysEleveParService(EleveCourantClient(), ANumeroNationalite);
}
bool ModifierSexeEleveParService(uint32_t ANumeroEleve, bool ASexe) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierSexe(ANumeroEleve, ASexe); });
}
bool ModifierSexeEleveCourantParService(bool ASexe) { return ModifierSexeEleveParService(EleveCourantClient(), ASexe); }
// Free text of at most 60 characters, unlike the neighbouring fields that refer to another record
// by number.
bool ModifierCursusEleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& ACursus) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierCursus(ANumeroEleve, ACursus.Texte()); });
}
bool ModifierCursusEleveCourantParService(const TChaineCourte<60>& ACursus) {
  return ModifierCursusEleveParService(EleveCourantClient(), ACursus);
}
bool ModifierRedoublantEleveParService(uint32_t ANumeroEleve, bool ARedoublant) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierRedoublant(ANumeroEleve, ARedoublant); });
}
bool ModifierRedoublantEleveCourantParService(bool ARedoublant) {
  return ModifierRedoublantEleveParService(EleveCourantClient(), ARedoublant);
}
// Expects the number of an existing admission mode; the label itself is set when the mode is
// created.
bool ModifierModaliteAdmissionEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierModaliteAdmission(ANumeroEleve, ANumeroModaliteAdmission); });
}
bool ModifierModaliteAdmissionEleveCourantParService(uint32_t ANumeroModaliteAdmission) {
  return ModifierModaliteAdmissionEleveParService(EleveCourantClient(), ANumeroModaliteAdmission);
}
bool ModifierEmailEleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& AEmail) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierEmail(ANumeroEleve, AEmail.Texte()); });
}
bool ModifierEmailEleveCourantParService(const TChaineCourte<60>& AEmail) {
  return ModifierEmailEleveParService(EleveCourantClient(), AEmail);
}
// Each address line is its own service call. Changing both takes two calls, and the first stays
// applied if the second fails, so test each result.
bool ModifierAdresse1EleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& AAdresse1) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierAdresse1(ANumeroEleve, AAdresse1.Texte()); });
}
bool ModifierAdresse1EleveCourantParService(const TChaineCourte<60>& AAdresse1) {
  return ModifierAdresse1EleveParService(EleveCourantClient(), AAdresse1);
}
bool ModifierAdresse2EleveParService(uint32_t ANumeroEleve, const TChaineCourte<60>& AAdresse2) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierAdresse2(ANumeroEleve, AAdresse2.Texte()); });
}
bool ModifierAdresse2EleveCourantParService(const TChaineCourte<60>& AAdresse2) {
  return ModifierAdresse2EleveParService(EleveCourantClient(), AAdresse2);
}
// Five characters at most, so 75001 just fits. Postcode and town are sent separately: changing one
// does not adjust the other here.
bool ModifierCodePostalEleveParService(uint32_t ANumeroEleve, const TChaineCourte<5>& ACodePostal) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierCodePostal(ANumeroEleve, ACodePostal.Texte()); });
}
bool ModifierCodePostalEleveCourantParService(const TChaineCourte<5>& ACodePostal) {
  return ModifierCodePostalEleveParService(EleveCourantClient(), ACodePostal);
}
// The town is a record number while the address lines and postcode are texts, so a new address
// takes several calls of both sorts.
bool ModifierVilleEleveParService(uint32_t ANumeroEleve, uint32_t ANumeroVille) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) { return s.ModifierVille(ANumeroEleve, ANumeroVille); });
}
bool ModifierVilleEleveCourantParService(uint32_t ANumeroVille) {
  return ModifierVilleEleveParService(EleveCourantClient(), ANumeroVille);
}
// The landline and mobile routines have the same signature and the same 20-character limit; only
// the service method called tells them apart.
bool ModifierTelephoneFixeEleveParService(uint32_t ANumeroEleve, const TChaineCourte<20>& ATelephone) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierTelephoneFixe(ANumeroEleve, ATelephone.Texte()); });
}
bool ModifierTelephoneFixeEleveCourantParService(const TChaineCourte<20>& ATelephone) {
  return ModifierTelephoneFixeEleveParService(EleveCourantClient(), ATelephone);
}
bool ModifierTelephonePortableEleveParService(uint32_t ANumeroEleve, const TChaineCourte<20>& ATelephone) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierTelephonePortable(ANumeroEleve, ATelephone.Texte()); });
}
bool ModifierTelephonePortableEleveCourantParService(const TChaineCourte<20>& ATelephone) {
  return ModifierTelephonePortableEleveParService(EleveCourantClient(), ATelephone);
}
// The service takes the owner as text, so the structured reference is converted first. The
// conversion runs inside the lambda, and thus under the same error handling as the call itself.
bool ModifierProprioEleveParService(uint32_t ANumeroEleve, const TypeReferenceUtilisateur& AProprietaire) {
  return RoutineClient<IServiceEleve>([&](IServiceEleve& s) {
    return s.ModifierProprio(ANumeroEleve, ConvertirReferenceUtilisateurEnTexte(AProprietaire));
  });
}
bool ModifierProprioEleveCourantParService(const TypeReferenceUtilisateur& AProprietaire) {
  return ModifierProprioEleveParService(EleveCourantClient(), AProprietaire);
}
// The widest text of the pupil edits, at 80 characters. Whether the identifier is already used by
// another pupil is not tested here.
bool ModifierIdentifiantEleveParService(uint32_t ANumeroEleve, const TChaineCourte<80>& AIdentifiant) {
  return RoutineClient<IServiceEleve>(
      [&](IServiceEleve& s) { return s.ModifierIdentifiant(ANumeroEleve, AIdentifiant.Texte()); });
}
// Acts on whichever pupil is current at this moment; a caller that already holds a number should
// use the numbered form.
bool ModifierIdentifiantEleveCourantParService(const TChaineCourte<80>& AIdentifiant) {
  return ModifierIdentifiantEleveParService(EleveCourantClient(), AIdentifiant);
}

}  // namespace tq
