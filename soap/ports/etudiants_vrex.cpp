/*
 * Carries out the student calls of the port around one shared notion, the current student: a key
 * check makes the student current, and the readers, comparisons and services that follow work on
 * that record without being given a key. A text change runs through a property row, which joins a
 * reader, a check, a conversion, a comparison, a sender and a failure message. A change of
 * civility, town, nationality or admission mode first finds or creates the entity in its own
 * table, then makes the student current again and sends the reference. Promotions, TD groups and
 * options are the student's resources sorted out by genre, and promotions and diplomas share the
 * same numbers. Refusals are raised as faults, so a step is reached only when the ones before it
 * went through.
 */
#include "soap/ports/etudiants_vrex.h"

#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/civilite.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/settings/parametres_configuration.h"
#include "model/walks/compteurs_cfa.h"
#include "services/client/routines_eleves.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/diplomes_vrex.h"
#include "soap/ports/ressources_vrex.h"

namespace tq {

// The three forms are for one, two, and three or more keys; the port's key kind carries them so
// that the shared templates can raise the right sentence.
const TFormesVrex TCleEtudiantVrex::Invalides{SupVrexEtudiantsUnEtudiantInvalide,
                                              SupVrexEtudiantsDeuxEtudiantsInvalides,
                                              SupVrexEtudiantsTroisEtudiantsInvalides};
const TFormesVrex TCleEtudiantVrex::NonSupprimables{SupVrexEtudiantsUnEtudiantNonSupprimable,
                                                    SupVrexEtudiantsDeuxEtudiantsNonSupprimables,
                                                    SupVrexEtudiantsTroisEtudiantsNonSupprimables};

// Answers yes unless a configuration is found that says no: with no current base, or with a
// parameter set that is missing or of another type, the pointer is null and the port stays open.
// The constructor of TVrexEtudiants relies on this answer.
bool GestionParElevesVrex() {
  TSupNetBase* base = GetBaseCourante();
  const auto* configuration =
      base ? dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom))
           : nullptr;
  return !configuration || configuration->GestionParEleves();
}

bool EstCleEtudiantValide(uint32_t etudiant) { return EstCleValideVrex<TCleEtudiantVrex>(etudiant); }
void InitialiserEtudiantsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleEtudiantVrex::Invalides, chaine);
}
void VerifierCleEtudiant(uint32_t etudiant) { VerifierCleVrex<TCleEtudiantVrex>(etudiant); }

// The service's outcome is not read here. Every requested key is handed back in restes and the
// result is true, so a caller must find out for itself which students are still there. An empty
// list sends nothing.
bool SupprimerEtudiantsVrex(const std::vector<uint32_t>& cles, std::vector<uint32_t>& restes) {
  if (!cles.empty()) SupprimerTableauEleveParService(cles);
  restes = cles;
  return true;
}

namespace {

// A rule holds, in order, the message for an empty text, the message for blanks, the greatest
// length and the message for a longer text; a null pointer stands where the field has no such
// message. The lengths match the short strings the senders build (25 here, TChaineCourte<25> in
// EnvoyerNomEtudiant), so a limit raised here alone would let through a text that its sender
// cannot hold.
const TRegleTexteVrex kRegleNomEtudiant{&SupVrexEtudiantsNomVide, &SupVrexEtudiantsNomAvecEspaces, 25,
                                        &SupVrexEtudiantsNomTropLong_D};
const TRegleTexteVrex kReglePrenomEtudiant{nullptr, &SupVrexEtudiantsPrenomAvecEspaces, 25,
                                           &SupVrexEtudiantsPrenomTropLong_D};
const TRegleTexteVrex kRegleIdentifiantEtudiant{nullptr, &SupVrexEtudiantsIdentifiantAvecEspaces, 80,
                                                &SupVrexEtudiantsIdentifiantTropLong_D};
const TRegleTexteVrex kRegleEMailEtudiant{nullptr, &SupVrexEtudiantsEMailAvecEspaces, 60,
                                          &SupVrexEtudiantsEMailTropLong_D};
const TRegleTexteVrex kRegleNumeroNationalEtudiant{nullptr, nullptr, 16, &SupVrexEtudiantsNumeroNationalTropLong_D};
// The maiden name has the name's keys.
const TRegleTexteVrex kRegleNomJeuneFilleEtudiant{nullptr, &SupVrexEtudiantsNomAvecEspaces, 25,
                                                  &SupVrexEtudiantsNomTropLong_D};
const TRegleTexteVrex kRegleAdresseEtudiant{nullptr, nullptr, 60, &SupVrexEtudiantsAdresseTropLong_D};
const TRegleTexteVrex kRegleCodePostalEtudiant{nullptr, nullptr, 5, &SupVrexEtudiantsCodePostalTropLong_D};
// Shared by the town of birth and the town of residence, which therefore answer the same message.
const TRegleTexteVrex kRegleVilleEtudiant{nullptr, nullptr, 30, &SupVrexEtudiantsVilleTropLongue_D};
const TRegleTexteVrex kRegleNationaliteEtudiant{nullptr, nullptr, 30, &SupVrexEtudiantsNationaliteTropLongue_D};
const TRegleTexteVrex kRegleModaliteEtudiant{nullptr, nullptr, 60, &SupVrexEtudiantsModaliteTropLongue_D};
const TRegleTexteVrex kRegleCursusEtudiant{nullptr, nullptr, 60, &SupVrexEtudiantsCursusTropLongue_D};
const TRegleTexteVrex kRegleTelephoneEtudiant{nullptr, nullptr, 20, &SupVrexEtudiantsTelephoneTropLong_D};
const TRegleTexteVrex kRegleCiviliteEtudiant{nullptr, &SupVrexEtudiantsCiviliteAvecEspaces, 5,
                                             &SupVrexEtudiantsCiviliteTropLongue_D};

// These small functions give each rule the signature that a property row expects. They return
// nothing: a refused text is raised as a fault, and a plain return means that the text is
// accepted.
void ValiderNomEtudiant(std::string_view v) { VerifierTexteVrex(kRegleNomEtudiant, v); }
void ValiderPrenomEtudiant(std::string_view v) { VerifierTexteVrex(kReglePrenomEtudiant, v); }
void ValiderIdentifiantEtudiant(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantEtudiant, v); }
void ValiderEMailEtudiant(std::string_view v) { VerifierTexteVrex(kRegleEMailEtudiant, v); }
void ValiderNomJeuneFilleEtudiant(std::string_view v) { VerifierTexteVrex(kRegleNomJeuneFilleEtudiant, v); }
void ValiderAdresseEtudiant(std::string_view v) { VerifierTexteVrex(kRegleAdresseEtudiant, v); }
void ValiderCodePostalEtudiant(std::string_view v) { VerifierTexteVrex(kRegleCodePostalEtudiant, v); }
void ValiderCursusEtudiant(std::string_view v) { VerifierTexteVrex(kRegleCursusEtudiant, v); }
void ValiderTelephoneEtudiant(std::string_view v) { VerifierTexteVrex(kRegleTelephoneEtudiant, v); }

// Runs once the student being changed is current, and leaves it current: a
// non-empty number that another student holds is refused; any number of
// students may have none, and a student may be given its own again.
void ValiderNumeroNationalEtudiant(std::string_view v) {
  // The length is checked before the search, since the search key is a 16-character short string
  // and a longer text could not be compared whole.
  VerifierTexteVrex(kRegleNumeroNationalEtudiant, v);
  void* t = TCleEtudiantVrex::Tampon();
  if (v.empty() || !t) return;
  // The search moves the current student and its key is written over the current record, so the
  // position is saved first and restored whatever the search finds.
  SauverPositionEleves();
  const uint32_t note = XiArticleCourant(t);
  // The index search takes its key from the current record itself. Until the position is restored,
  // the student in memory therefore carries the new number, and nothing may be read from it or
  // sent.
  CourantVrex<TCleEtudiantVrex>().NumeroNational = Type_ChaineCourte16::DepuisTexte(v);
  const uint32_t trouve = ChercherExactVrex(t, kIndexEleveNumeroNational);
  // Restoring comes before the fault is raised; in the other order the exception would skip it and
  // leave the wrong student current.
  RestaurerPositionEleves();
  // 0 means that nobody holds the number. With student 12 being changed, finding 12 is accepted as
  // its own number, while finding 15 raises the fault.
  if (trouve != 0 && trouve != note) LeverEchecVrex(SupVrexEtudiantsNumeroNationalExisteDeja);
}

// The senders name no student: they act on the current one, so the key check must have run just
// before. They report a refusal by returning false, and the property row holds the message for
// that case.
bool EnvoyerNomEtudiant(const std::string& v) {
  return ModifierNomEleveCourantParService(TChaineCourte<25>::DepuisTexte(v));
}
bool EnvoyerPrenomEtudiant(const std::string& v) {
  return ModifierPrenomEleveCourantParService(TChaineCourte<25>::DepuisTexte(v));
}
bool EnvoyerIdentifiantEtudiant(const std::string& v) {
  return ModifierIdentifiantEleveCourantParService(TChaineCourte<80>::DepuisTexte(v));
}
bool EnvoyerEMailEtudiant(const std::string& v) {
  return ModifierEmailEleveCourantParService(TChaineCourte<60>::DepuisTexte(v));
}
bool EnvoyerNumeroNationalEtudiant(const std::string& v) {
  return ModifierNumeroNationalEleveCourantParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerNomJeuneFilleEtudiant(const std::string& v) {
  return ModifierNomJFEleveCourantParService(TChaineCourte<25>::DepuisTexte(v));
}
bool EnvoyerAdresse1Etudiant(const std::string& v) {
  return ModifierAdresse1EleveCourantParService(TChaineCourte<60>::DepuisTexte(v));
}
bool EnvoyerAdresse2Etudiant(const std::string& v) {
  return ModifierAdresse2EleveCourantParService(TChaineCourte<60>::DepuisTexte(v));
}
bool EnvoyerCodePostalEtudiant(const std::string& v) {
  return ModifierCodePostalEleveCourantParService(TChaineCourte<5>::DepuisTexte(v));
}
bool EnvoyerTelephoneFixeEtudiant(const std::string& v) {
  return ModifierTelephoneFixeEleveCourantParService(TChaineCourte<20>::DepuisTexte(v));
}
bool EnvoyerTelephonePortableEtudiant(const std::string& v) {
  return ModifierTelephonePortableEleveCourantParService(TChaineCourte<20>::DepuisTexte(v));
}
bool EnvoyerCursusEtudiant(const std::string& v) {
  return ModifierCursusEleveCourantParService(TChaineCourte<60>::DepuisTexte(v));
}

// Gives a reference into the current record, not a copy, so what it shows changes as soon as
// another student becomes current.
const TypeReferenceUtilisateur& ProprietaireEtudiantCourant() { return CourantVrex<TCleEtudiantVrex>().Proprietaire; }

// The country of that nationality, created when missing with a one-blank
// code and the text as its name.
uint32_t TrouverOuCreerPaysEtudiant(const std::string& nationalite) {
  TNetPays* pays = TablePaysCourante();
  // Without a table or its buffer the search is skipped and the creation is tried directly.
  if (pays && pays->GetXi()) {
    // The nationality is written into the current country record because the search reads its key
    // there; whatever country was current before is lost.
    pays->Courant()->Nationalite = Type_ChaineCourte30::DepuisTexte(nationalite);
    if (const uint32_t trouve = ChercherExactVrex(pays->GetXi(), kIndexPaysNationalite)) return trouve;
  }
  const auto texte = TChaineCourte<30>::DepuisTexte(nationalite);
  // The creation is asked for first, then the table is tested, since the number of the new country
  // can only be read through it. Either failure raises the fault with the text as it was received.
  if (!CreerPaysParService(texte, texte, TChaineCourte<3>::DepuisTexte(" ")) || !pays)
    LeverEchecServiceVrex(SupVrexEtudiantsEchecCreationNationnalite_S, nationalite);
  // Relies on the creation leaving the new country current, so no other country may be read
  // between the two steps.
  return XiArticleCourant(pays->GetXi());
}

// Works like the country search: the label is put in the current record as the search key, a match
// is returned at once, and otherwise the mode is created and its number read from the current
// position.
uint32_t TrouverOuCreerModaliteEtudiant(const std::string& libelle) {
  TNetModaliteAdmission* modalites = TableModalitesAdmissionCourante();
  if (modalites && modalites->GetXi()) {
    // The label is cut to the same 60 characters here and at creation, so that a mode created once
    // is found again by the next call with the same text.
    modalites->Courant()->Libelle = Type_ChaineCourte60::DepuisTexte(libelle);
    if (const uint32_t trouve = ChercherExactVrex(modalites->GetXi(), kIndexModaliteAdmissionLibelle)) return trouve;
  }
  if (!CreerModaliteAdmissionParService(TChaineCourte<60>::DepuisTexte(libelle)) || !modalites)
    LeverEchecServiceVrex(SupVrexEtudiantsEchecCreationModalite_S, libelle);
  return XiArticleCourant(modalites->GetXi());
}

// The student made current again (the lookups and creations before moved
// other tables only), then the reference sent unless it is the stored one.
void ChangerReferenceEtudiant(uint32_t cle, uint32_t entite, uint32_t TypeEleveMemoire::*champ,
                              bool (*envoyer)(uint32_t), const TCleMessageVrex<'D'>& echec) {
  // Needed before both the comparison and the sending, because each of them reads or changes
  // whichever student is current.
  VerifierCleEtudiant(cle);
  // The member pointer chooses which reference is compared, so one function serves the civility,
  // the towns, the country and the admission mode. With 7 stored, 7 sends nothing, 9 sends 9, and
  // 0, the value for an empty text, sends 0 to take the reference away.
  if (CourantVrex<TCleEtudiantVrex>().*champ == entite) return;
  if (!envoyer(entite)) LeverEchecServiceVrex(echec, cle);
}

// An empty text names no entity; any other is checked, then found or made.
template <class Trouver>
uint32_t EntiteNommeeEtudiant(const std::string& texte, const TRegleTexteVrex& regle, Trouver&& trouver) {
  // Tested before the rule and the search, so an empty text never creates an entity with an empty
  // name; 0 is the stored value for no reference.
  if (texte.empty()) return 0;
  VerifierTexteVrex(regle, texte);
  return trouver(texte);
}

// Does not validate: callers check both names first. On success the new student is current, and
// its number is read from that position.
uint32_t CreerEtudiantVrex(const std::string& nom, const std::string& prenom, TDateTime date) {
  if (!CreerEleveParService(TChaineCourte<25>::DepuisTexte(nom), TChaineCourte<25>::DepuisTexte(prenom), date))
    LeverEchecServiceVrex(SupVrexEtudiantsCreationImpossible_SSS, nom, prenom, DateLongueCours(date));
  return XiArticleCourant(TCleEtudiantVrex::Tampon());
}

}  // namespace

// The readers take their values from the record they are given and change nothing, so they can
// serve any student record that the caller has loaded, except where noted below.
std::string LireNomEtudiantVrex(const TypeEleveMemoire& e) { return e.Nom.Texte(); }
std::string LirePrenomEtudiantVrex(const TypeEleveMemoire& e) { return e.Prenom.Texte(); }
std::string LireIdentifiantEtudiantVrex(const TypeEleveMemoire& e) { return e.Identifiant.Texte(); }
std::string LireEMailEtudiantVrex(const TypeEleveMemoire& e) { return e.Email.Texte(); }
std::string LireNumeroNationalEtudiantVrex(const TypeEleveMemoire& e) { return e.NumeroNational.Texte(); }
std::string LireNomJeuneFilleEtudiantVrex(const TypeEleveMemoire& e) { return e.NomJF.Texte(); }
std::string LireAdresse1EtudiantVrex(const TypeEleveMemoire& e) { return e.Adresse1.Texte(); }
std::string LireAdresse2EtudiantVrex(const TypeEleveMemoire& e) { return e.Adresse2.Texte(); }
std::string LireCodePostalEtudiantVrex(const TypeEleveMemoire& e) { return e.CodePostal.Texte(); }
std::string LireTelephoneFixeEtudiantVrex(const TypeEleveMemoire& e) { return e.TelephoneFixe.Texte(); }
std::string LireTelephonePortableEtudiantVrex(const TypeEleveMemoire& e) { return e.TelephonePortableNumero.Texte(); }
std::string LireCursusAnterieurEtudiantVrex(const TypeEleveMemoire& e) { return e.Cursus.Texte(); }
TDateXsd LireDateDeNaissanceEtudiantVrex(const TypeEleveMemoire& e) { return TDateXsd(e.NaissanceDate); }
bool LireRedoublantEtudiantVrex(const TypeEleveMemoire& e) { return e.Redoublant != 0; }
std::string LireProprietaireEtudiantVrex(const TypeEleveMemoire& e) {
  return ConvertirReferenceUtilisateurEnTexte(e.Proprietaire);
}
// The record passed is ignored: the text comes from the current student. The student asked about
// must therefore be current, or the answer belongs to another one.
std::string LireSexeEtudiantVrex(const TypeEleveMemoire&) { return GetTexteSexeEleveCourant(false); }
// A reference of 0 means no civility and gives an empty text without a lookup. The town, country
// and admission mode readers below keep the same rule.
std::string LireCiviliteEtudiantVrex(const TypeEleveMemoire& e) {
  std::string libelle;
  if (e.Civilite != 0) LibelleCiviliteArticle(e.Civilite, libelle);
  return libelle;
}
std::string LireLieuDeNaissanceEtudiantVrex(const TypeEleveMemoire& e) {
  return e.NaissanceLieu ? GetNomLieu(e.NaissanceLieu) : "";
}
// The nationality has no text field in the student: it is read from the country referenced by
// NaissancePays, the same field that ModifierNationaliteEtudiant changes.
std::string LireNationaliteEtudiantVrex(const TypeEleveMemoire& e) {
  return e.NaissancePays ? GetNationalitePays(e.NaissancePays) : "";
}
std::string LireVilleEtudiantVrex(const TypeEleveMemoire& e) { return e.Lieu ? GetNomLieu(e.Lieu) : ""; }
std::string LireModaliteDAdmissionEtudiantVrex(const TypeEleveMemoire& e) {
  return e.ModaliteAdmission ? GetLibelleModaliteAdmission(e.ModaliteAdmission) : "";
}
bool EstEtudiantCourantExtraitVrex(const TypeEleveMemoire& e) { return e.EstExtrait != 0; }

// Each row gives, in order, the reader, the check, the conversion of the requested text, the
// comparison with the stored text, the sender and the failure message. Reader and sender must
// concern the same field, or the comparison would skip or send the wrong change.
const TProprieteVrex<TCleEtudiantVrex, std::string> kNomEtudiantVrex{
    &LireNomEtudiantVrex,        &ValiderNomEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomEtudiant, SupVrexEtudiantsEchecModificationNom_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kPrenomEtudiantVrex{
    &LirePrenomEtudiantVrex,     &ValiderPrenomEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerPrenomEtudiant, SupVrexEtudiantsEchecModificationPrenom_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kIdentifiantEtudiantVrex{
    &LireIdentifiantEtudiantVrex, &ValiderIdentifiantEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,  &EnvoyerIdentifiantEtudiant, SupVrexEtudiantsEchecModificationIdentifiant_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kEMailEtudiantVrex{
    &LireEMailEtudiantVrex,      &ValiderEMailEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerEMailEtudiant, SupVrexEtudiantsEchecModificationEmailPrenom_D};
// The only check in these rows that searches the table; it can be used here because it puts the
// student being changed back as the current one before the later steps.
const TProprieteVrex<TCleEtudiantVrex, std::string> kNumeroNationalEtudiantVrex{
    &LireNumeroNationalEtudiantVrex, &ValiderNumeroNationalEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,     &EnvoyerNumeroNationalEtudiant, SupVrexEtudiantsEchecModificationNumeroNational_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kNomJeuneFilleEtudiantVrex{
    &LireNomJeuneFilleEtudiantVrex, &ValiderNomJeuneFilleEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,    &EnvoyerNomJeuneFilleEtudiant, SupVrexEtudiantsEchecModificationNomJF_D};
// Both address lines share one check and so the same length message; the reader, the sender and
// the failure message tell them apart. The two telephones are arranged the same way.
const TProprieteVrex<TCleEtudiantVrex, std::string> kAdresse1EtudiantVrex{
    &LireAdresse1EtudiantVrex,   &ValiderAdresseEtudiant,  &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerAdresse1Etudiant, SupVrexEtudiantsEchecModificationAdresse1_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kAdresse2EtudiantVrex{
    &LireAdresse2EtudiantVrex,   &ValiderAdresseEtudiant,  &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerAdresse2Etudiant, SupVrexEtudiantsEchecModificationAdresse2_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kCodePostalEtudiantVrex{
    &LireCodePostalEtudiantVrex, &ValiderCodePostalEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerCodePostalEtudiant, SupVrexEtudiantsEchecModificationCodePostal_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kTelephoneFixeEtudiantVrex{
    &LireTelephoneFixeEtudiantVrex, &ValiderTelephoneEtudiant,     &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,    &EnvoyerTelephoneFixeEtudiant, SupVrexEtudiantsEchecModificationTelephoneFixe_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kTelephonePortableEtudiantVrex{
    &LireTelephonePortableEtudiantVrex, &ValiderTelephoneEtudiant,
    &TexteDemandeRessourceVrex,         &EgalesChainesRessourceVrex,
    &EnvoyerTelephonePortableEtudiant,  SupVrexEtudiantsEchecModificationTelephonePortable_D};
const TProprieteVrex<TCleEtudiantVrex, std::string> kCursusAnterieurEtudiantVrex{
    &LireCursusAnterieurEtudiantVrex, &ValiderCursusEtudiant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,      &EnvoyerCursusEtudiant, SupVrexEtudiantsEchecModificationCursusAnterieur_D};

namespace {

// The student's resources of that genre, in index order.
std::vector<uint32_t> RessourcesEtudiantGenre(uint32_t etudiant, uint8_t genre) {
  std::vector<uint32_t> toutes, r;
  CollecterRessourcesDeEleve(GetBaseCourante(), etudiant, toutes);
  void* ressources = TamponTableVrex(TableRessourcesCourante());
  // Each resource is read into this local record, so looking at its genre does not overwrite the
  // table's current record.
  TypeRessourceMemoire lue;
  // A resource that cannot be read is left out silently, as is one of another genre.
  for (uint32_t ressource : toutes)
    if (XiLireDans(ressources, ressource, &lue) && lue.Genre == genre) r.push_back(ressource);
  return r;
}

// Callers count the result to tell one promotion from several, so duplicates must go: {8, 8}
// becomes {8} and is a single promotion, while {8, 11} is two.
std::vector<uint32_t> PromotionsDeLEtudiant(uint32_t etudiant) {
  return TriesUniquesVrex(RessourcesEtudiantGenre(etudiant, GenreClasse));
}

// 0 stands for a resource that cannot be read. Callers pass the genre on without testing it.
uint8_t GenreRessourceEtudiant(uint32_t ressource) {
  TypeRessourceMemoire lue;
  return XiLireDans(TamponTableVrex(TableRessourcesCourante()), ressource, &lue) ? lue.Genre : 0;
}

// The addition to a promotion, nothing sent when the student has it.
void AjouterEtudiantPromotion(uint32_t etudiant, uint32_t promotion) {
  // Both keys are checked before anything is looked up or sent, and the student's key is reported
  // first when both are invalid.
  VerifierCleEtudiant(etudiant);
  VerifierCleDiplome(promotion);
  if (ChercherRelationRessourceEleve(etudiant, promotion)) return;
  if (!InsererTableauElevesDansLaRessourceParService({etudiant}, promotion))
    LeverEchecServiceVrex(SupVrexEtudiantsEchecModificationDiplome_D, etudiant);
}

void EnleverEtudiantPromotion(uint32_t etudiant, uint32_t promotion) {
  // The false asks for a removal. The enrolment test handed over says yes for every pair, so that
  // test never holds the removal back, and the outcome rests on the service.
  ChangerRelationVrex<TCleEtudiantVrex, TCleDiplomeVrex>(etudiant, promotion, false, &ToujoursInscritEtudiantVrex,
                                                         &RetirerEtudiantVrex,
                                                         SupVrexEtudiantsEchecRetraitEtudiantDuDiplome_DD);
}

// None: 0; one: it; more: the service form.
uint32_t PromotionUniqueEtudiant(uint32_t etudiant) {
  // A student without a promotion is a normal case and gives key 0, so a caller must not take the
  // answer for a valid key without testing it.
  VerifierCleEtudiant(etudiant);
  const std::vector<uint32_t> promotions = PromotionsDeLEtudiant(etudiant);
  if (promotions.size() > 1)
    LeverEchecServiceVrex(SupVrexEtudiantsEchecDiplomeEtudiant_D, etudiant);
  return promotions.empty() ? 0 : promotions.front();
}

// Refused for a student of several promotions; nothing sent for its own.
// A refused addition after the removal puts the old promotion back before
// the failure is raised, so that the student is not left without one.
void ChangerPromotionEtudiant(uint32_t etudiant, uint32_t promotion) {
  VerifierCleEtudiant(etudiant);
  VerifierCleDiplome(promotion);
  const std::vector<uint32_t> promotions = PromotionsDeLEtudiant(etudiant);
  // The count is tested before the equality, so a student of promotions 5 and 6 is refused even
  // when 5 is asked for. With only 5, asking for 5 does nothing and asking for 9 removes 5 and
  // adds 9; with none, 9 is simply added.
  if (promotions.size() > 1)
    LeverEchecServiceVrex(SupVrexEtudiantsEchecModificationDiplome_D, etudiant);
  if (!promotions.empty() && promotions.front() == promotion) return;
  if (promotions.empty()) return AjouterEtudiantPromotion(etudiant, promotion);
  const uint32_t ancienne = promotions.front();
  // Stands outside the try block: when the removal itself is refused, its fault goes straight to
  // the caller and there is nothing to put back.
  EnleverEtudiantPromotion(etudiant, ancienne);
  try {
    AjouterEtudiantPromotion(etudiant, promotion);
  } catch (...) {
    // The relation is looked up first so that the old promotion is not inserted twice. The result
    // of the insertion is not read, and the bare throw passes on the original failure, which is
    // the one that concerns the caller.
    if (!ChercherRelationRessourceEleve(etudiant, ancienne))
      InsererTableauElevesDansLaRessourceParService({etudiant}, ancienne);
    throw;
  }
}

}  // namespace

// Adds to what the vector already holds and keeps duplicates: a grouping listed for two of the
// student's resources appears twice.
void RegroupementsEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& regroupements) {
  std::vector<uint32_t> ressources, groupes;
  CollecterRessourcesDeEleve(GetBaseCourante(), etudiant, ressources);
  for (uint32_t ressource : ressources) {
    ListerRegroupementsDeRessource(GenreRessourceEtudiant(ressource), ressource, groupes);
    regroupements.insert(regroupements.end(), groupes.begin(), groupes.end());
  }
}

// Replaces the caller's vector, in index order and without removing duplicates, unlike the sorted
// list that the promotion changes use.
void PromotionsEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& promotions) {
  promotions = RessourcesEtudiantGenre(etudiant, GenreClasse);
}

// The TD groups come first, then the options, each in index order. The first assignment drops
// whatever the vector held.
void TDOptionsEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& ressources) {
  ressources = RessourcesEtudiantGenre(etudiant, GenreTD);
  for (uint32_t option : RessourcesEtudiantGenre(etudiant, GenreOption)) ressources.push_back(option);
}

// Adds to the caller's vector. A course shared by two of the student's promotions is added twice;
// a caller that needs each once must sort it out.
void CoursEtudiantVrex(uint32_t etudiant, std::vector<uint32_t>& cours) {
  std::vector<uint32_t> deLaPromotion;
  for (uint32_t promotion : PromotionsDeLEtudiant(etudiant)) {
    // Emptied for each promotion so that the courses of the one before cannot be inserted again.
    deLaPromotion.clear();
    CoursDeRessourceVrex(promotion, deLaPromotion);
    cours.insert(cours.end(), deLaPromotion.begin(), deLaPromotion.end());
  }
}

// Adds without clearing, which EtudiantsCours depends on: it calls this once per resource with the
// same vector.
void EtudiantsRessourceVrex(uint32_t ressource, std::vector<uint32_t>& etudiants) {
  std::vector<uint32_t> inscrits;
  CollecterElevesDeRessource(GetBaseCourante(), ressource, GenreRessourceEtudiant(ressource), inscrits);
  etudiants.insert(etudiants.end(), inscrits.begin(), inscrits.end());
}

bool EstInscritEtudiantVrex(uint32_t etudiant, uint32_t ressource) {
  return ExisteInscriptionEleve(GenreRessourceEtudiant(ressource), ressource, etudiant);
}
// Fills the place of an enrolment test where the relation change requires one but the answer
// should not decide; EnleverEtudiantPromotion uses it.
bool ToujoursInscritEtudiantVrex(uint32_t, uint32_t) { return true; }
bool InscrireEtudiantTDOptionVrex(uint32_t etudiant, uint32_t ressource) {
  return InsererEleveDansLaRessourceParService(etudiant, ressource);
}
bool RetirerEtudiantVrex(uint32_t etudiant, uint32_t ressource) {
  return RetirerEleveDeLaRessourceParService(etudiant, ressource, false);
}

// ------------------------------------------------- the operations of their own

// Every call of the port, the key check included, answers this fault while
// the base does not manage students.
TVrexEtudiants::TVrexEtudiants() {
  // Raising from the constructor means that no port object exists while students are not managed,
  // so the methods do not repeat the test.
  if (!GestionParElevesVrex()) LeverEchecVrex(SupVrexEtudiantsGestionDesactivee);
}

// The date is not checked: the service decides.
TTqVrexCleEtudiant TVrexEtudiants::CreerEtudiant(const std::string& ANom, const std::string& APrenom,
                                                 TDateXsd ADateDeNaissance) {
  // Both names are checked before the creation, so a refused text leaves no student behind.
  ValiderNomEtudiant(ANom);
  ValiderPrenomEtudiant(APrenom);
  return static_cast<TTqVrexCleEtudiant>(CreerEtudiantVrex(ANom, APrenom, static_cast<TDateTime>(ADateDeNaissance)));
}

// The student stays when its identifier is refused.
TTqVrexCleEtudiant TVrexEtudiants::CreerEtudiantAvecIdentifiant(const std::string& ANom, const std::string& APrenom,
                                                                TDateXsd ADateDeNaissance,
                                                                const std::string& AIdentifiant) {
  ValiderNomEtudiant(ANom);
  ValiderPrenomEtudiant(APrenom);
  // The identifier's form is checked along with the names, before the creation. Only a refusal by
  // the service, further down, can therefore leave a student created without the identifier.
  ValiderIdentifiantEtudiant(AIdentifiant);
  const TDateTime date = static_cast<TDateTime>(ADateDeNaissance);
  const uint32_t cree = CreerEtudiantVrex(ANom, APrenom, date);
  // Uses the service that takes a key, so it does not depend on which student the creation left
  // current.
  if (!ModifierIdentifiantEleveParService(cree, TChaineCourte<80>::DepuisTexte(AIdentifiant)))
    LeverEchecServiceVrex(SupVrexEtudiantCreationIdentifiantImpossible_SSSS, AIdentifiant, ANom, APrenom,
                          DateLongueCours(date));
  return static_cast<TTqVrexCleEtudiant>(cree);
}

// When nothing matches, the student current before is current again.
TTqVrexCleEtudiant TVrexEtudiants::AccederEtudiantParNomPrenomEtDateDeNaissance(const std::string& ANom,
                                                                                const std::string& APrenom,
                                                                                TDateXsd ADateDeNaissance) {
  ValiderNomEtudiant(ANom);
  ValiderPrenomEtudiant(APrenom);
  const TDateTime date = static_cast<TDateTime>(ADateDeNaissance);
  // A match becomes the current student, and that position is where the returned key is read from.
  // All three values form the search, so a student with the same names and another date is not
  // returned.
  if (!ChercherEleveParNomPrenomEtDate(Type_ChaineCourte25::DepuisTexte(ANom),
                                       Type_ChaineCourte25::DepuisTexte(APrenom), date))
    LeverEchecVrex(SupVrexEtudiantsIntrouvable_SSS, ANom, APrenom, DateLongueCours(date));
  return static_cast<TTqVrexCleEtudiant>(XiArticleCourant(TCleEtudiantVrex::Tampon()));
}

TTqVrexCleEtudiant TVrexEtudiants::AccederEtudiantParIdentifiant(const std::string& AIdentifiant) {
  ValiderIdentifiantEtudiant(AIdentifiant);
  // Raises and never returns, which lets it serve both as the answer for a missing table just
  // below and as the one for an identifier that no student holds.
  const auto introuvable = [&] { LeverEchecVrex(SupVrexEtudiantIdentifiantIntrouvable_S, AIdentifiant); };
  if (!TCleEtudiantVrex::Tampon()) introuvable();
  // The inner function writes the identifier into the record as the search key for the index, as
  // the other exact searches do.
  return static_cast<TTqVrexCleEtudiant>(AccederVrex<TCleEtudiantVrex>(
      kIndexEleveIdentifiant,
      [&](TypeEleveMemoire& e) { e.Identifiant = Type_ChaineCourte80::DepuisTexte(AIdentifiant); }, introuvable));
}

void TVrexEtudiants::ModifierDateDeNaissanceEtudiant(TTqVrexCleEtudiant AEtudiant, TDateXsd ADateDeNaissance) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  // Compared as doubles for exact equality: a stored value that differs only by its fraction
  // counts as another date and is sent.
  const double date = static_cast<TDateTime>(ADateDeNaissance);
  if (CourantVrex<TCleEtudiantVrex>().NaissanceDate == date) return;
  if (!ModifierDateEleveCourantParService(date))
    LeverEchecServiceVrex(SupVrexEtudiantsEchecModificationDateDeNaissance_D, cle);
}

// The empty text names the civility whose label is empty, found or made
// like any other.
void TVrexEtudiants::ModifierCiviliteEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& ACivilite) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  VerifierTexteVrex(kRegleCiviliteEtudiant, ACivilite);
  TNetCivilite* civilites = TableCiviliteCourante();
  // 0 means either no table or no such label; both lead to the creation below.
  uint32_t civilite = civilites ? civilites->ChercherCivilite(ACivilite) : 0;
  if (civilite == 0) {
    // The order of the tests matters: create, make sure there is a table, then search again by
    // label, which gives the number. A label still missing after a successful creation counts as a
    // failure too.
    if (!CreerCiviliteParService(ACivilite) || !civilites || (civilite = civilites->ChercherCivilite(ACivilite)) == 0)
      LeverEchecServiceVrex(SupVrexEnseignantsEchecCreationCivilite_S, ACivilite);
  }
  ChangerReferenceEtudiant(cle, civilite, &TypeEleveMemoire::Civilite, &ModifierCiviliteEleveCourantParService,
                           SupVrexEtudiantsEchecModificationCivilite_D);
}

void TVrexEtudiants::ModifierLieuDeNaissanceEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& AVille) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  // Checked before the town is looked for, so an invalid student key cannot cause a town to be
  // created. The other reference changes begin the same way.
  VerifierCleEtudiant(cle);
  // The town is found or created while the arguments are evaluated, before the student is touched.
  // A town created on the way stays even if the student's change is then refused.
  ChangerReferenceEtudiant(cle, EntiteNommeeEtudiant(AVille, kRegleVilleEtudiant, &TrouverOuCreerLieuVrex),
                           &TypeEleveMemoire::NaissanceLieu, &ModifierLieuEleveCourantParService,
                           SupVrexEtudiantsEchecModificationLieu_D);
}

void TVrexEtudiants::ModifierVilleEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& AVille) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  // Differs from the town of birth only in the field, the service and the message; both use the
  // same table of places, so one town can serve both.
  ChangerReferenceEtudiant(cle, EntiteNommeeEtudiant(AVille, kRegleVilleEtudiant, &TrouverOuCreerLieuVrex),
                           &TypeEleveMemoire::Lieu, &ModifierVilleEleveCourantParService,
                           SupVrexEtudiantsEchecModificationVille_D);
}

void TVrexEtudiants::ModifierNationaliteEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& ANationalite) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  // The text is turned into a country reference, so two students given the same nationality share
  // one country record.
  ChangerReferenceEtudiant(cle,
                           EntiteNommeeEtudiant(ANationalite, kRegleNationaliteEtudiant, &TrouverOuCreerPaysEtudiant),
                           &TypeEleveMemoire::NaissancePays, &ModifierPaysEleveCourantParService,
                           SupVrexEtudiantsEchecModificationNationalite_D);
}

void TVrexEtudiants::ModifierModaliteDAdmissionEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& AModalite) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  ChangerReferenceEtudiant(cle,
                           EntiteNommeeEtudiant(AModalite, kRegleModaliteEtudiant, &TrouverOuCreerModaliteEtudiant),
                           &TypeEleveMemoire::ModaliteAdmission, &ModifierModaliteAdmissionEleveCourantParService,
                           SupVrexEtudiantsEchecModificationModaliteAdmission_D);
}

// Sent even when unchanged.
void TVrexEtudiants::ModifierSexeEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& ASexe) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  // Exactly these four one-letter texts pass; an empty text or a whole word is malformed.
  if (ASexe != "F" && ASexe != "M" && ASexe != "f" && ASexe != "m") LeverEchecVrex(SupVrexEtudiantsSexeMalforme);
  // The service takes true for the F letters: "f" sends true and "M" sends false.
  if (!ModifierSexeEleveCourantParService(ASexe == "F" || ASexe == "f"))
    LeverEchecServiceVrex(SupVrexEtudiantsEchecModificationSexe_D, cle);
}

void TVrexEtudiants::ModifierRedoublantEtudiant(TTqVrexCleEtudiant AEtudiant, bool ARedoublant) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  // The stored number is first reduced to yes or no, so any non-zero value equals true and an
  // unchanged state sends nothing.
  if ((CourantVrex<TCleEtudiantVrex>().Redoublant != 0) == ARedoublant) return;
  if (!ModifierRedoublantEleveCourantParService(ARedoublant))
    LeverEchecServiceVrex(SupVrexEtudiantsEchecModificationRedoublant_D, cle);
}

void TVrexEtudiants::ModifierProprietaireEtudiant(TTqVrexCleEtudiant AEtudiant, const std::string& AProprietaire) {
  // The key check is passed as a function so that the shared routine can make the student current;
  // the reader and the sender in the last argument both depend on that.
  ModifierProprietaireVrex(static_cast<uint32_t>(AEtudiant), &VerifierCleEtudiant, AProprietaire,
                           SupVrexEtudiantsEchecModificationProprietaireNonAdmin,
                           SupVrexEtudiantsEchecModificationProprietaire_D,
                           {&ProprietaireEtudiantCourant, &ModifierProprioEleveCourantParService});
}

// Promotion and diploma are two key types over the same number, so each pair of operations here
// and below ends in one shared function and behaves the same.
TTqVrexClePromotion TVrexEtudiants::PromotionEtudiant(TTqVrexCleEtudiant AEtudiant) {
  return static_cast<TTqVrexClePromotion>(PromotionUniqueEtudiant(static_cast<uint32_t>(AEtudiant)));
}
TTqVrexCleDiplome TVrexEtudiants::DiplomeEtudiant(TTqVrexCleEtudiant AEtudiant) {
  return static_cast<TTqVrexCleDiplome>(PromotionUniqueEtudiant(static_cast<uint32_t>(AEtudiant)));
}
void TVrexEtudiants::ModifierPromotionEtudiant(TTqVrexCleEtudiant AEtudiant, TTqVrexClePromotion APromotion) {
  ChangerPromotionEtudiant(static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(APromotion));
}
void TVrexEtudiants::ModifierDiplomeEtudiant(TTqVrexCleEtudiant AEtudiant, TTqVrexCleDiplome ADiplome) {
  ChangerPromotionEtudiant(static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(ADiplome));
}
void TVrexEtudiants::AjouterEtudiantALaPromotion(TTqVrexCleEtudiant AEtudiant, TTqVrexClePromotion APromotion) {
  AjouterEtudiantPromotion(static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(APromotion));
}
void TVrexEtudiants::AjouterEtudiantAuDiplome(TTqVrexCleEtudiant AEtudiant, TTqVrexCleDiplome ADiplome) {
  AjouterEtudiantPromotion(static_cast<uint32_t>(AEtudiant), static_cast<uint32_t>(ADiplome));
}

ArrayOfTTqVrexCleCours TVrexEtudiants::CoursEtudiantEntre2Dates(TTqVrexCleEtudiant AEtudiant, TDateXsd ADate1,
                                                                TDateXsd ADate2) {
  const uint32_t cle = static_cast<uint32_t>(AEtudiant);
  VerifierCleEtudiant(cle);
  std::vector<uint32_t> cours;
  // A promotion that cannot be read is passed over, and the courses of the others are still
  // returned.
  for (uint32_t promotion : PromotionsDeLEtudiant(cle)) {
    // The walk runs on the current resource.
    if (!XiLire(TamponTableVrex(TableRessourcesCourante()), promotion)) continue;
    const std::vector<uint32_t> c =
        CoursDeRessourceEntreDatesVrex(promotion, static_cast<TDateTime>(ADate1), static_cast<TDateTime>(ADate2));
    cours.insert(cours.end(), c.begin(), c.end());
  }
  // Two promotions may share a course: {14, 9} and {9, 20} give 9, 14, 20. No promotion gives an
  // empty list, not a fault.
  return ClesDeNumerosVrex<TTqVrexCleCours>(TriesUniquesVrex(std::move(cours)));
}

// The students of the course's promotions, TD groups and options.
ArrayOfTTqVrexCleEtudiant TVrexEtudiants::EtudiantsCours(TTqVrexCleCours ACours) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  std::vector<uint32_t> etudiants;
  // A student can be reached through the promotion and again through a TD group or an option of
  // the same course, so the list gathered here may hold repeats until it is sorted and made unique
  // below.
  for (uint8_t genre : {GenreClasse, GenreTD, GenreOption})
    for (uint32_t ressource : RessourcesDuCoursVrex(cours, genre)) EtudiantsRessourceVrex(ressource, etudiants);
  return ClesDeNumerosVrex<TTqVrexCleEtudiant>(TriesUniquesVrex(std::move(etudiants)));
}

}  // namespace tq
