/*
 * Reads a teacher's stored fields for the SOAP port, checks the texts a caller sends and passes
 * changes on to the client services. Plain fields go through property tables, each tying a reader,
 * a check, a conversion, a comparison, a sender and a failure key; changes that need more steps
 * are methods of TVrexEnseignants. Both depend on one shared state, the current resource: the key
 * check raises or makes the teacher current, and CourantVrex and the services named Courant then
 * work on that record. A step that may move the current record must be followed by a new key
 * check.
 */
#include "soap/ports/enseignants_vrex.h"

#include <cstring>

#include "base/core/ressources.h"
#include "base/temps/custom_time.h"
#include "base/text/collation.h"
#include "model/entities/civilite.h"
#include "model/entities/lieu.h"
#include "model/walks/compteurs_cfa.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "services/client/routine_client.h"
#include "services/client/routines_ressources.h"
#include "soap/catalogue/messages_vrex.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/cours_vrex.h"
#include "soap/ports/matieres_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"

namespace tq {

void InitialiserEnseignantsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleEnseignantVrex::Invalides, chaine);
}
// Must run before CourantVrex or a Courant service is used: those take no key, so without this
// call they would read or change whichever teacher was current before.
void VerifierCleEnseignant(uint32_t enseignant) { VerifierCleVrex<TCleEnseignantVrex>(enseignant); }

namespace {

// A rule holds the message for empty text, the one for blanks at the ends, the greatest length and
// the message for longer text; a null message leaves that check out. The lengths of texts sent as
// short strings match the capacity used in their sender, 30 here and in EnvoyerNomEnseignant, so
// change both together.
const TRegleTexteVrex kRegleNomEnseignant{&SupVrexEnseignantsNomVide, &SupVrexEnseignantsNomAvecEspaces, 30,
                                          &SupVrexEnseignantsNomTropLong_D};
// With no message for empty text, a teacher may have no first name; the code and identifier rules
// below allow the same.
const TRegleTexteVrex kReglePrenomEnseignant{nullptr, &SupVrexEnseignantsPrenomAvecEspaces, 30,
                                             &SupVrexEnseignantsPrenomTropLong_D};
const TRegleTexteVrex kRegleCodeEnseignant{nullptr, &SupVrexEnseignantsCodeAvecEspaces, 16,
                                           &SupVrexEnseignantsACodeTropLong_D};
// Length is the one thing refused: a blank at either end may be part of a password, so it is not
// reported.
const TRegleTexteVrex kRegleMotDePasseEnseignant{nullptr, nullptr, 30, &SupVrexEnseignantsAMDPTropLong_D};
const TRegleTexteVrex kRegleCiviliteEnseignant{nullptr, &SupVrexEnseignantsCiviliteAvecEspaces, 5,
                                               &SupVrexEnseignantsCiviliteTropLongue_D};
// Reached with non-empty text alone, since ModifierVilleEnseignant treats an empty town as a
// request to clear it.
const TRegleTexteVrex kRegleVilleEnseignant{nullptr, nullptr, 30, &SupVrexEnseignantsVilleTropLongue_D};
const TRegleTexteVrex kRegleIdentifiantEnseignant{nullptr, &SupVrexEnseignantsIdentifiantAvecEspaces, 80,
                                                  &SupVrexEnseignantsAIdentifiantTropLong_D};
const TRegleTexteVrex kRegleEMailEnseignant{nullptr, &SupVrexEnseignantsEMailAvecEspaces, 50,
                                            &SupVrexEnseignantsEMailTropLong_D};
// The maiden name has the name's keys.
const TRegleTexteVrex kRegleNomJeuneFilleEnseignant{nullptr, &SupVrexEnseignantsNomAvecEspaces, 30,
                                                    &SupVrexEnseignantsNomTropLong_D};
const TRegleTexteVrex kRegleAdresseEnseignant{nullptr, nullptr, 60, &SupVrexEnseignantsAdresseTropLong_D};
const TRegleTexteVrex kRegleCodePostalEnseignant{nullptr, nullptr, 5, &SupVrexEnseignantsCodePostalTropLong_D};
const TRegleTexteVrex kRegleTelephoneEnseignant{nullptr, nullptr, 20, &SupVrexEnseignantsTelephoneTropLong_D};

// These wrappers give each rule the plain function shape that the property tables store. The
// creation and search operations call some of them directly, so a text is held to the same rule
// whichever way it comes in.
void ValiderNomEnseignant(std::string_view v) { VerifierTexteVrex(kRegleNomEnseignant, v); }
void ValiderPrenomEnseignant(std::string_view v) { VerifierTexteVrex(kReglePrenomEnseignant, v); }
void ValiderCodeEnseignant(std::string_view v) { VerifierTexteVrex(kRegleCodeEnseignant, v); }
void ValiderIdentifiantEnseignant(std::string_view v) { VerifierTexteVrex(kRegleIdentifiantEnseignant, v); }
void ValiderEMailEnseignant(std::string_view v) { VerifierTexteVrex(kRegleEMailEnseignant, v); }
void ValiderNomJeuneFilleEnseignant(std::string_view v) { VerifierTexteVrex(kRegleNomJeuneFilleEnseignant, v); }
void ValiderAdresseEnseignant(std::string_view v) { VerifierTexteVrex(kRegleAdresseEnseignant, v); }
void ValiderCodePostalEnseignant(std::string_view v) { VerifierTexteVrex(kRegleCodePostalEnseignant, v); }
void ValiderTelephoneEnseignant(std::string_view v) { VerifierTexteVrex(kRegleTelephoneEnseignant, v); }

// Codes compare ignoring case: changing only the case sends nothing.
bool EgauxCodesEnseignant(const std::string& a, const std::string& b) { return TextesEgaux(a, b); }
// Both arguments are hundredths of an hour, not minutes: one comes from
// StockeApportAnnuelEnseignant, the other from LireApportDemandeEnseignant, which has converted
// the request by then.
bool EgalesMinutesEnseignant(const int32_t& a, const int32_t& b) { return a == b; }

// The senders take no key and act on the current teacher. They do no length check of their own;
// the matching validator has to refuse text beyond the short string's capacity beforehand. A false
// result leads to the failure key of the property.
bool EnvoyerNomEnseignant(const std::string& v) {
  return ModifierNomRessourceCouranteParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerPrenomEnseignant(const std::string& v) {
  return ModifierPrenomProfesseurCourantParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerCodeEnseignant(const std::string& v) {
  return ModifierCodeRessourceCouranteParService(TChaineCourte<16>::DepuisTexte(v));
}
bool EnvoyerIdentifiantEnseignant(const std::string& v) {
  return ModifierIdentifiantRessourceCouranteParService(TChaineCourte<80>::DepuisTexte(v));
}
bool EnvoyerEMailEnseignant(const std::string& v) {
  return ModifierEmailProfesseurCourantParService(TChaineCourte<50>::DepuisTexte(v));
}
bool EnvoyerNomJeuneFilleEnseignant(const std::string& v) {
  return ModifierNomJFProfesseurCourantParService(TChaineCourte<30>::DepuisTexte(v));
}
bool EnvoyerAdresse1Enseignant(const std::string& v) {
  return ModifierAdresse1ProfesseurCourantParService(TChaineCourte<60>::DepuisTexte(v));
}
bool EnvoyerAdresse2Enseignant(const std::string& v) {
  return ModifierAdresse2ProfesseurCourantParService(TChaineCourte<60>::DepuisTexte(v));
}
bool EnvoyerCodePostalEnseignant(const std::string& v) {
  return ModifierCodePostalProfesseurCourantParService(TChaineCourte<5>::DepuisTexte(v));
}
bool EnvoyerTelephoneFixeEnseignant(const std::string& v) {
  return ModifierTelephoneFixeProfesseurCourantParService(TChaineCourte<20>::DepuisTexte(v));
}
bool EnvoyerTelephonePortableEnseignant(const std::string& v) {
  return ModifierTelephonePortableProfesseurCourantParService(TChaineCourte<20>::DepuisTexte(v));
}
// Takes hundredths of an hour, already converted by LireApportDemandeEnseignant; passing minutes
// here would store 90 for an hour and a half instead of 150.
bool EnvoyerApportAnnuelEnseignant(const int32_t& centiemes) {
  return ModifierQuotiteServiceProfesseurCourantParService(centiemes);
}

// The cast to a signed number matters because a contribution may be below zero;
// TLireApportAnnuelVrex reads the field in the same way.
int32_t StockeApportAnnuelEnseignant(const TypeRessourceMemoire& r) {
  return static_cast<int32_t>(r.Professeur.QuotiteService);
}
// Signed minutes, a blank at either end refused first; stored as hundredths.
int32_t LireApportDemandeEnseignant(std::string_view texte) {
  // Tested before the parse so that a stray blank gets its own sentence rather than the
  // malformed-field one.
  if (AEspacesAuxBordsVrex(texte)) LeverMessageVrex(TraduireDefaut("SupSvcEnseigantsApportAvecEspaces"));
  const int32_t minutes = LireMinutesValideesVrex(nullptr, &SupVrexMatieresMHChampMalForme, texte);
  // The parser answers minutes while the record holds hundredths of an hour: 90 minutes become
  // 150. Converting here lets the comparison and the sender work in the stored unit.
  return static_cast<int32_t>(TCustomTime::MinutesEnCentiemes(minutes));
}

// The text functions receive nothing but the output string, so their figures come from counters
// kept elsewhere. The recalculation has to come first, or the text could show figures worked out
// earlier. Each of the four counter readers below pays for its own recalculation.
std::string TexteCompteurEnseignant(void (*texte)(std::string&)) {
  RecalculerCompteursCFA(true);
  std::string r;
  texte(r);
  return r;
}

TNetCivilite* CivilitesEnseignant() { return TableCiviliteCourante(); }

// Expects texts already validated by the caller. The service wants the code first, while the
// failure sentence lists name, first name, code; keep the two orders apart when editing. A result
// of 0 means nothing was created and is raised here, so callers get a usable number.
uint32_t CreerEnseignantVrex(const std::string& nom, const std::string& prenom, const std::string& code) {
  const uint32_t cree = CreerProfesseurParService(code, nom, prenom);
  if (cree == 0) LeverEchecServiceVrex(SupVrexEnseignantsCreationImpossible_SSS, nom, prenom, code);
  return cree;
}

}  // namespace

std::string LireEMailEnseignantVrex(const TypeRessourceMemoire& r) { return r.Email.Texte(); }
std::string LireNomJeuneFilleEnseignantVrex(const TypeRessourceMemoire& r) { return r.NomJF.Texte(); }
std::string LireAdresse1EnseignantVrex(const TypeRessourceMemoire& r) { return r.Adresse1.Texte(); }
std::string LireAdresse2EnseignantVrex(const TypeRessourceMemoire& r) { return r.Adresse2.Texte(); }
std::string LireCodePostalEnseignantVrex(const TypeRessourceMemoire& r) { return r.CodePostal.Texte(); }
std::string LireTelephoneFixeEnseignantVrex(const TypeRessourceMemoire& r) { return r.TelephoneFixe.Texte(); }
std::string LireTelephonePortableEnseignantVrex(const TypeRessourceMemoire& r) {
  return r.TelephonePortableNumero.Texte();
}
// Civility 0 means none, and the label is then left empty without consulting the civility table.
std::string LireCiviliteEnseignantVrex(const TypeRessourceMemoire& r) {
  std::string libelle;
  if (r.Professeur.Civilite != 0) LibelleCiviliteArticle(r.Professeur.Civilite, libelle);
  return libelle;
}
// Town 0 means none and reads as empty text, the counterpart of ModifierVilleEnseignant, which
// stores 0 for an empty text.
std::string LireVilleEnseignantVrex(const TypeRessourceMemoire& r) { return r.Lieu ? GetNomLieu(r.Lieu) : ""; }
TDateXsd LireDateDeNaissanceEnseignantVrex(const TypeRessourceMemoire& r) { return TDateXsd(r.InfoNaissanceDate); }
// Ignores the record it is given: the text is built from the current resource, so the teacher has
// to be current when this reader is called.
std::string LirePonderationEnseignantVrex(const TypeRessourceMemoire&) {
  return TextePonderationRessourceCourante(false, true, ".");
}
// The record argument is unused in the T1, T2 and T3 readers, which rely on the counters that
// TexteCompteurEnseignant has just refreshed.
std::string LireT1EnseignantVrex(const TypeRessourceMemoire&) { return TexteCompteurEnseignant(&TexteCompteurCFAT1); }
std::string LireT2ConvEnseignantVrex(const TypeRessourceMemoire&) {
  return TexteCompteurEnseignant(&TexteCompteurCFAT2Conv);
}
std::string LireT2RealEnseignantVrex(const TypeRessourceMemoire&) {
  return TexteCompteurEnseignant(&TexteCompteurCFAT2Real);
}
std::string LireT3EnseignantVrex(const TypeRessourceMemoire&) { return TexteCompteurEnseignant(&TexteCompteurCFAT3); }

// Turns the stored hundredths of an hour into hours and minutes. Zero gives a lone dash instead of
// a zero duration, and an empty Separateur falls back to a dot.
std::string TLireApportAnnuelVrex::operator()(const TypeRessourceMemoire& r) const {
  const int32_t centiemes = static_cast<int32_t>(r.Professeur.QuotiteService);
  if (centiemes == 0) return "-";
  // To the nearest minute, the sign in front.
  const int64_t absolus = centiemes < 0 ? -int64_t{centiemes} : centiemes;
  // One hundredth of an hour is 36 seconds, and the extra 30 seconds round to the nearest minute.
  // For example 33 hundredths give 1188 seconds, or 19 min 48 s; with 30 more they give 1218,
  // shown as 20 minutes. So a request for 20 minutes, stored as 33, reads back as 20. The 64-bit
  // absolute value keeps both the negation and the product from overflowing for any 32-bit input.
  const std::string texte = TCustomTime::SecondesEnChaine(TModeSecondes::HeuresMinutes,
                                                          Separateur.empty() ? "." : Separateur, absolus * 36 + 30,
                                                          "0", "00", "");
  // The smallest non-zero value, one hundredth, gives 36 + 30 = 66 seconds and so one minute; a
  // minus sign is therefore not put before a zero duration.
  return centiemes < 0 ? "-" + texte : texte;
}

// The slots are, in order: stored value, check of the raw text, conversion, comparison with the
// stored value, sender, failure key. Reader and sender must concern the same field, since the
// comparison decides from the reader's value whether the sender is needed.
const TProprieteVrex<TCleEnseignantVrex, std::string> kNomEnseignantVrex{
    &LireNomRessourceVrex,       &ValiderNomEnseignant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerNomEnseignant, SupVrexEnseignantsEchecModificationNom_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kPrenomEnseignantVrex{
    &LirePrenomRessourceVrex,    &ValiderPrenomEnseignant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerPrenomEnseignant, SupVrexEnseignantsEchecModificationPrenom_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kCodeEnseignantVrex{
    &LireCodeRessourceVrex, &ValiderCodeEnseignant, &TexteDemandeRessourceVrex,
    &EgauxCodesEnseignant,  &EnvoyerCodeEnseignant, SupVrexEnseignantsEchecModificationCode_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kIdentifiantEnseignantVrex{
    &LireIdentifiantRessourceVrex, &ValiderIdentifiantEnseignant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,   &EnvoyerIdentifiantEnseignant, SupVrexEnseignantsEchecModificationIdentifiant_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kEMailEnseignantVrex{
    &LireEMailEnseignantVrex,    &ValiderEMailEnseignant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerEMailEnseignant, SupVrexEnseignantsEchecModificationEmail_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kNomJeuneFilleEnseignantVrex{
    &LireNomJeuneFilleEnseignantVrex, &ValiderNomJeuneFilleEnseignant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,      &EnvoyerNomJeuneFilleEnseignant, SupVrexEnseignantsEchecModificationNomJF_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kAdresse1EnseignantVrex{
    &LireAdresse1EnseignantVrex, &ValiderAdresseEnseignant,  &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerAdresse1Enseignant, SupVrexEnseignantsEchecModificationNomAdresse1_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kAdresse2EnseignantVrex{
    &LireAdresse2EnseignantVrex, &ValiderAdresseEnseignant,  &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex, &EnvoyerAdresse2Enseignant, SupVrexEnseignantsEchecModificationNomAdresse2_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kCodePostalEnseignantVrex{
    &LireCodePostalEnseignantVrex, &ValiderCodePostalEnseignant, &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,   &EnvoyerCodePostalEnseignant, SupVrexEnseignantsEchecModificationCodePostal_D};
// Fixed and mobile numbers follow the same 20-character rule; what separates them is the reader,
// the sender and the failure key.
const TProprieteVrex<TCleEnseignantVrex, std::string> kTelephoneFixeEnseignantVrex{
    &LireTelephoneFixeEnseignantVrex, &ValiderTelephoneEnseignant,     &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,      &EnvoyerTelephoneFixeEnseignant, SupVrexEnseignantsEchecModificationTelephoneFixe_D};
const TProprieteVrex<TCleEnseignantVrex, std::string> kTelephonePortableEnseignantVrex{
    &LireTelephonePortableEnseignantVrex,
    &ValiderTelephoneEnseignant,
    &TexteDemandeRessourceVrex,
    &EgalesChainesRessourceVrex,
    &EnvoyerTelephonePortableEnseignant,
    SupVrexEnseignantsEchecModificationTelephonePortable_D};
// The functions here and in the next table are the ones common to all resources; the failure key
// is what belongs to teachers.
const TProprieteVrex<TCleEnseignantVrex, uint32_t> kMHJEnseignantVrex{
    &StockeMHJRessourceVrex,    &SansValidationRessourceVrex, &LireMHJDemandeRessourceVrex,
    &EgauxNombresRessourceVrex, &EnvoyerMHJRessourceVrex,     SupVrexEnseignantsEchecModificationMHJ_D};
const TProprieteVrex<TCleEnseignantVrex, uint32_t> kMHHEnseignantVrex{
    &StockeMHHRessourceVrex,    &SansValidationRessourceVrex, &LireMHHDemandeRessourceVrex,
    &EgauxNombresRessourceVrex, &EnvoyerMHHRessourceVrex,     SupVrexEnseignantsEchecModificationMHH_D};
// No separate check is set because LireApportDemandeEnseignant raises its own refusals while
// converting. The comparison is made in hundredths: with 150 stored, a request for 90 minutes
// converts to 150 and nothing has to be sent.
const TProprieteVrex<TCleEnseignantVrex, int32_t> kApportAnnuelEnseignantVrex{
    &StockeApportAnnuelEnseignant, &SansValidationRessourceVrex,   &LireApportDemandeEnseignant,
    &EgalesMinutesEnseignant,      &EnvoyerApportAnnuelEnseignant, SupVrexEnseignantsEchecModificationApportAnnuel_D};

void MatieresEnseignantVrex(uint32_t enseignant, std::vector<uint32_t>& matieres) {
  MatieresDeRessourceVrex(GenreProfesseur, enseignant, matieres);
}

// ------------------------------------------------- the operations of their own

TTqVrexCleEnseignant TVrexEnseignants::CreerEnseignant(const std::string& ANom, const std::string& APrenom,
                                                       const std::string& ACode) {
  // The three checks run before the service call, so a refused text creates nothing. When several
  // texts are wrong, the first in the order name, first name, code decides the message.
  ValiderNomEnseignant(ANom);
  ValiderPrenomEnseignant(APrenom);
  ValiderCodeEnseignant(ACode);
  return static_cast<TTqVrexCleEnseignant>(CreerEnseignantVrex(ANom, APrenom, ACode));
}

// The identifier is checked last and set last; the teacher stays when that
// step fails.
TTqVrexCleEnseignant TVrexEnseignants::CreerEnseignantAvecIdentifiant(const std::string& ANom,
                                                                      const std::string& APrenom,
                                                                      const std::string& ACode,
                                                                      const std::string& AIdentifiant) {
  // The identifier is checked here, ahead of the creation, because nothing below removes the
  // teacher again: checked later, a badly formed identifier would leave a teacher behind.
  ValiderNomEnseignant(ANom);
  ValiderPrenomEnseignant(APrenom);
  ValiderCodeEnseignant(ACode);
  ValiderIdentifiantEnseignant(AIdentifiant);
  const uint32_t cree = CreerEnseignantVrex(ANom, APrenom, ACode);
  // This service takes the new number, so the teacher need not be made current first. An empty
  // identifier passes the rule and is sent like any other.
  if (!ModifierIdentifiantRessourceParService(cree, TChaineCourte<80>::DepuisTexte(AIdentifiant)))
    LeverEchecServiceVrex(SupVrexEnseignantCreationIdentifiantImpossible_SSSS, AIdentifiant, ANom, APrenom, ACode);
  return static_cast<TTqVrexCleEnseignant>(cree);
}

TTqVrexCleEnseignant TVrexEnseignants::AccederEnseignantParNomPrenomEtCode(const std::string& ANom,
                                                                           const std::string& APrenom,
                                                                           const std::string& ACode) {
  // The searched texts obey the creation rules because they are copied into the same short
  // strings; text too long for a field is refused instead of being searched in another form.
  ValiderNomEnseignant(ANom);
  ValiderPrenomEnseignant(APrenom);
  ValiderCodeEnseignant(ACode);
  return static_cast<TTqVrexCleEnseignant>(AccederVrex<TCleEnseignantVrex>(
      kIndexRessourceGenrePartitionNomPrenomCode,
      [&](TypeRessourceMemoire& r) {
        // Fills the fields the index is built on, in its order: genre, partition, name, first
        // name, code. An empty first name or code goes into the key as empty text and is not
        // skipped, so the caller must give the values as stored.
        r.Genre = GenreProfesseur;
        r.Partition = 0;
        r.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
        r.Prenom = Type_ChaineCourte30::DepuisTexte(APrenom);
        r.Code = Type_ChaineCourte16::DepuisTexte(ACode);
      },
      [&] { LeverEchecVrex(SupVrexEnseignantsIntrouvable_SSS, ANom, APrenom, ACode); }));
}

TTqVrexCleEnseignant TVrexEnseignants::AccederEnseignantParIdentifiant(const std::string& AIdentifiant) {
  ValiderIdentifiantEnseignant(AIdentifiant);
  // The unnamed teacher, which every other operation refuses, is never the
  // answer: the next teacher of the same identifier is.
  const uint32_t article = RessourceDIdentifiantVrex(GenreProfesseur, AIdentifiant);
  // 0 stands for no match and must be raised here, or the caller would receive it as a key.
  if (article == 0) LeverEchecVrex(SupVrexEnseignantsIdentifiantIntrouvable_S, AIdentifiant);
  return static_cast<TTqVrexCleEnseignant>(article);
}

// The password is compared and sent as the 30-character string, which is
// wiped once used; no operation answers it.
void TVrexEnseignants::ModifierMotDePasseEnseignant(TTqVrexCleEnseignant AEnseignant, const std::string& AMotDePasse) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant);
  // Checked first so that a bad key is reported before a bad password or missing rights.
  VerifierCleEnseignant(cle);
  VerifierTexteVrex(kRegleMotDePasseEnseignant, AMotDePasse);
  // Rights are asked for before the password is copied or compared, so a user without them gets
  // the same refusal whether or not the password matches the stored one.
  if (!BaseUtilisateurs().EstUtilisateurCourantAutoriseSurServeur())
    LeverEchecServiceVrex(SupVrexEnseignantsEchecModificationMdPNonAdmin, cle);
  // The comparison and the sender below act on the current teacher, which the rights test may have
  // moved; the second check puts it back and raises if the key has stopped being valid.
  VerifierCleEnseignant(cle);
  struct TMotDePasse {
    TChaineCourte<30> Valeur;
    // A destructor does the wiping so that it covers each way out: the early return for an
    // unchanged password, the normal end and a raised failure.
    ~TMotDePasse() {
      // Through a volatile pointer the writes must be carried out; plain writes to an object about
      // to disappear could be optimised away. The loop covers the whole buffer, not just the
      // characters in use.
      volatile uint8_t* p = Valeur.Octets;
      for (size_t i = 0; i < sizeof Valeur.Octets; ++i) p[i] = 0;
    }
  } mdp{TChaineCourte<30>::DepuisTexte(AMotDePasse)};
  // An unchanged password ends here without a service call, and the caller sees a normal success.
  if (mdp.Valeur.Egale(CourantVrex<TCleEnseignantVrex>().MotDePasse)) return;
  if (!ModifierMotDePasseProfesseurCourantParService(mdp.Valeur))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecModificationMdP_D, cle);
}

void TVrexEnseignants::ModifierCiviliteEnseignant(TTqVrexCleEnseignant AEnseignant, const std::string& ACivilite) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant);
  VerifierCleEnseignant(cle);
  VerifierTexteVrex(kRegleCiviliteEnseignant, ACivilite);
  TNetCivilite* civilites = CivilitesEnseignant();
  // Without a table the search counts as not found, which leads to the creation branch and its
  // failure message rather than a null access.
  uint32_t civilite = civilites ? civilites->ChercherCivilite(ACivilite) : 0;
  // The empty text is looked up and created like any other.
  if (civilite == 0) {
    // The creation service tells success but gives no number, hence the second search. The order
    // of the tests matters: the null test protects the search, and the assignment inside the
    // condition sets the number used below.
    if (!CreerCiviliteParService(ACivilite) || !civilites || (civilite = civilites->ChercherCivilite(ACivilite)) == 0)
      LeverEchecServiceVrex(SupVrexEnseignantsEchecCreationCivilite_S, ACivilite);
  }
  // Creating a civility may have moved the current record, so the teacher is made current again
  // before the comparison and the change.
  VerifierCleEnseignant(cle);
  if (CourantVrex<TCleEnseignantVrex>().Professeur.Civilite == civilite) return;
  if (!ModifierCiviliteProfesseurCourantParService(civilite))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecModificationCivilite_D, cle);
}

void TVrexEnseignants::ModifierVilleEnseignant(TTqVrexCleEnseignant AEnseignant, const std::string& AVille) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant);
  VerifierCleEnseignant(cle);
  // 0 is the stored value for no town, so clearing takes the same path as setting: compared first,
  // then sent when different.
  uint32_t ville = 0;
  // An empty text clears the town.
  if (!AVille.empty()) {
    VerifierTexteVrex(kRegleVilleEnseignant, AVille);
    // May create the town before the teacher is changed. If the change is then refused, this
    // method does not remove the new town.
    ville = TrouverOuCreerLieuVrex(AVille);
  }
  // Repeated because the town search or creation may have moved the current record, which the next
  // two steps use without a key.
  VerifierCleEnseignant(cle);
  if (CourantVrex<TCleEnseignantVrex>().Lieu == ville) return;
  if (!ModifierVilleProfesseurCourantParService(ville))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecModificationVille_D, cle);
}

void TVrexEnseignants::ModifierDateDeNaissanceEnseignant(TTqVrexCleEnseignant AEnseignant, TDateXsd ADateDeNaissance) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant);
  VerifierCleEnseignant(cle);
  // Converted to the number the record holds, so the comparison is an exact one between two dates
  // in the same form. One key check is enough here: only this conversion stands between it and the
  // use of the current teacher.
  const double date = static_cast<TDateTime>(ADateDeNaissance);
  if (CourantVrex<TCleEnseignantVrex>().InfoNaissanceDate == date) return;
  if (!ModifierDateProfesseurCourantParService(date))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecModificationDateDeNaissance_D, cle);
}

void TVrexEnseignants::ModifierProprietaireEnseignant(TTqVrexCleEnseignant AEnseignant,
                                                      const std::string& AProprietaire) {
  // The key check is handed over as a function for the shared routine to use, with two failure
  // keys: the first for a user without administrator rights, the second for a change that fails.
  ModifierProprietaireRessourceVrex(static_cast<uint32_t>(AEnseignant), &VerifierCleEnseignant, AProprietaire,
                                    SupVrexEnseignantsEchecModificationProprietaireNonAdmin,
                                    SupVrexEnseignantsEchecModificationProprietaire_D);
}

// No lookup first: a subject the teacher has already is sent again.
void TVrexEnseignants::AjouterMatiereEnseignant(TTqVrexCleEnseignant AEnseignant, TTqVrexCleMatiere AMatiere) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant), matiere = static_cast<uint32_t>(AMatiere);
  // The teacher is checked before the subject, so with two bad keys the teacher's message is the
  // one raised. The service takes both numbers, so it does not matter which record the subject
  // check leaves current.
  VerifierCleEnseignant(cle);
  VerifierCleMatiere(matiere);
  if (!AjouterMatiereRessourceParService(cle, matiere, GenreProfesseur))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecAjoutMatiere_DD, cle,
                          matiere);
}

void TVrexEnseignants::EnleverMatiereEnseignant(TTqVrexCleEnseignant AEnseignant, TTqVrexCleMatiere AMatiere) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant), matiere = static_cast<uint32_t>(AMatiere);
  VerifierCleEnseignant(cle);
  VerifierCleMatiere(matiere);
  // The genre comes before the subject here, the reverse of AjouterMatiereRessourceParService;
  // copying the arguments from one call to the other would mix up a genre and a subject number.
  if (!EnleverMatiereRessourceParService(cle, GenreProfesseur, matiere))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecSuppressionMAtiere_DD, cle,
                          matiere);
}

ArrayOfTTqVrexCleCours TVrexEnseignants::CoursEnseignantEntre2Dates(TTqVrexCleEnseignant AEnseignant, TDateXsd ADate1,
                                                                   TDateXsd ADate2) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant);
  VerifierCleEnseignant(cle);
  // The dates are passed on in the order received; this method neither compares nor swaps them.
  return ClesDeNumerosVrex<TTqVrexCleCours>(
      CoursDeRessourceEntreDatesVrex(cle, static_cast<TDateTime>(ADate1), static_cast<TDateTime>(ADate2)));
}

// Not filtered by the teacher key check.
ArrayOfTTqVrexCleEnseignant TVrexEnseignants::EnseignantsCours(TTqVrexCleCours ACours) {
  const uint32_t cours = static_cast<uint32_t>(ACours);
  VerifierCleCours(cours);
  // The genre keeps the answer to teachers, leaving out the course's other kinds of resource.
  return ClesDeNumerosVrex<TTqVrexCleEnseignant>(RessourcesDuCoursVrex(cours, GenreProfesseur));
}

ArrayOfTTqVrexSemaine TVrexEnseignants::DomaineEnseignantDansLeCours(TTqVrexCleEnseignant AEnseignant,
                                                                      TTqVrexCleCours ACours) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant), cours = static_cast<uint32_t>(ACours);
  // Both keys are checked before the weeks are read, the teacher first, so an unknown key raises
  // instead of looking like an empty list of weeks.
  VerifierCleEnseignant(cle);
  VerifierCleCours(cours);
  ArrayOfTTqVrexSemaine r;
  for (uint16_t w : DomaineRessourceDansCoursVrex(cle, cours)) r.push_back(static_cast<TTqVrexSemaine>(w));
  return r;
}

// A refusal is reported: answering normally would tell the caller that the
// teacher's weeks changed when they did not.
void TVrexEnseignants::ModifierDomaineEnseignantDansLeCours(TTqVrexCleEnseignant AEnseignant, TTqVrexCleCours ACours,
                                                             const ArrayOfTTqVrexSemaine& ADomaine) {
  const uint32_t cle = static_cast<uint32_t>(AEnseignant), cours = static_cast<uint32_t>(ACours);
  VerifierCleEnseignant(cle);
  VerifierCleCours(cours);
  // Weeks are narrowed to the 16-bit form the shared routine takes, keeping the caller's order and
  // any duplicates. An empty list is not refused here; it is passed on as it is.
  std::vector<uint16_t> semaines;
  for (TTqVrexSemaine w : ADomaine) semaines.push_back(static_cast<uint16_t>(w));
  if (!ModifierDomaineRessourceDansCoursVrex(cle, cours, semaines))
    LeverEchecServiceVrex(SupVrexEnseignantsEchecModificationDomaineDansLeCours_DD, cle,
                          cours);
}

}  // namespace tq
