/*
 * Creates students and changes their fields, for one student or a list, and registers the service
 * at program start. A single change opens a TOperationService, then usually goes through
 * ChangerEleve, which checks the right and has a lambda edit the student's record.
 * ChangerReference adds a check of the record pointed to, inside that lambda. The list methods
 * hand the matching single method to ExecuterTableau, so the right and the reference are checked
 * again for each student.
 */
#include "services/business/service_eleve.h"

#include "base/resultats/catalogue.h"
#include "model/entities/civilite.h"
#include "model/entities/eleve.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "replica/parameters/designation_utilisateur.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

constexpr int kDroitCreerEleves = 24;

}  // namespace

Ref<IResultat> TServiceEleve::Creer(const std::string& ANom, const std::string& APrenom, double ADate,
                                    uint32_t& ANumeroCree) {
  // Declared first so that it spans the right check and the writing; the single-student methods
  // below all start the same way.
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCreerEleves);
  TypeEleveMemoire e;
  // The defaults go in first; set afterwards, they could overwrite the names and the date.
  InitialiserEnregistrementEleve(e);
  e.Nom = ChaineVersNomCourt(ANom);
  e.Prenom = ChaineVersNomCourt(APrenom);
  e.NaissanceDate = ADate;
  CreerArticle(GetNetEleve(), &e, ANumeroCree);
  return nullptr;
}

// Opens no TOperationService itself, so each caller must have one in place. The right is checked
// before the student is touched.
void TServiceEleve::ChangerEleve(uint32_t eleve, const TChangementEleve& changer) {
  TOperationService::VerifierDroit(kDroitModifierEleves);
  ChangerArticle<TypeEleveMemoire>(GetNetEleve(), eleve, 0, changer);
}

// The member pointer says which field receives the number, so one routine serves every reference.
void TServiceEleve::ChangerReference(uint32_t eleve, TNetXi* table, uint32_t article, uint32_t options,
                                     uint32_t TypeEleveMemoire::*champ) {
  ChangerEleve(eleve, [&](TypeEleveMemoire& e) {
    // Being inside the lambda, this check runs after the right check, and if it raises, the field
    // is not assigned.
    VerifierArticle(table, article, options);
    e.*champ = article;
  });
}

Ref<IResultat> TServiceEleve::ChangerEleves(const std::vector<uint32_t>& eleves, TypeOptionOperationTableau option,
                                            const std::function<Ref<IResultat>(uint32_t)>& changer) {
  // The lambda drops the second argument, which the field changes have no use for. It holds
  // changer by reference, so it must be run before this method returns.
  return ExecuterTableau(GetNetEleve(), eleves, option, [&](uint32_t e, uint32_t&) { return changer(e); });
}

// Writes out a whole method for one text field. Type must be the string type of Champ, as its
// DepuisTexte converts the value before it is assigned.
#define TQ_CHAMP_TEXTE_ELEVE(Operation, Champ, Type)                                                \
  Ref<IResultat> TServiceEleve::Operation(uint32_t ANumeroEleve, const std::string& AValeur) {   \
    TOperationService operation;                                                                 \
    ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.Champ = Type::DepuisTexte(AValeur); }); \
    return nullptr;                                                                              \
  }

// Operation and field share their name except for ModifierTelephonePortable, which writes
// TelephonePortableNumero; its dialling prefix is a separate field.
TQ_CHAMP_TEXTE_ELEVE(ModifierNumeroNational, NumeroNational, Type_ChaineCourte16)
TQ_CHAMP_TEXTE_ELEVE(ModifierCursus, Cursus, Type_ChaineCourte60)
TQ_CHAMP_TEXTE_ELEVE(ModifierEmail, Email, Type_ChaineCourte60)
TQ_CHAMP_TEXTE_ELEVE(ModifierAdresse1, Adresse1, Type_ChaineCourte60)
TQ_CHAMP_TEXTE_ELEVE(ModifierAdresse2, Adresse2, Type_ChaineCourte60)
TQ_CHAMP_TEXTE_ELEVE(ModifierCodePostal, CodePostal, Type_ChaineCourte5)
TQ_CHAMP_TEXTE_ELEVE(ModifierTelephoneFixe, TelephoneFixe, Type_ChaineCourte20)
TQ_CHAMP_TEXTE_ELEVE(ModifierTelephonePortable, TelephonePortableNumero, Type_ChaineCourte20)
TQ_CHAMP_TEXTE_ELEVE(ModifierTelephonePortableIndicatif, TelephonePortableIndicatif, Type_ChaineCourte20)
TQ_CHAMP_TEXTE_ELEVE(ModifierIdentifiant, Identifiant, Type_ChaineCourte80)
#undef TQ_CHAMP_TEXTE_ELEVE

Ref<IResultat> TServiceEleve::ModifierNom(uint32_t ANumeroEleve, const std::string& ANom) {
  TOperationService operation;
  // The names go through ChaineVersNomCourt as in Creer, so a renamed student gets the same cut as
  // a new one.
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.Nom = ChaineVersNomCourt(ANom); });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierNomJF(uint32_t ANumeroEleve, const std::string& ANom) {
  TOperationService operation;
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.NomJF = ChaineVersNomCourt(ANom); });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierPrenom(uint32_t ANumeroEleve, const std::string& APrenom) {
  TOperationService operation;
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.Prenom = ChaineVersNomCourt(APrenom); });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierDate(uint32_t ANumeroEleve, double ADate) {
  TOperationService operation;
  // The date is stored as received; no range is tested here.
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.NaissanceDate = ADate; });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierSexe(uint32_t ANumeroEleve, bool ASexe) {
  TOperationService operation;
  // The flag is stored as 1 for true and 0 for false, as for the repeat and publication flags
  // below.
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.NaissanceSexe = ASexe ? 1 : 0; });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierRedoublant(uint32_t ANumeroEleve, bool ARedoublant) {
  TOperationService operation;
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.Redoublant = ARedoublant ? 1 : 0; });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierPublication(uint32_t ANumeroEleve, bool AEstPublie) {
  TOperationService operation;
  ChangerEleve(ANumeroEleve, [&](TypeEleveMemoire& e) { e.EstPublie = AEstPublie ? 1 : 0; });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierProprio(uint32_t ANumeroEleve, const std::string& AProprietaire) {
  TOperationService operation;
  // The helper receives the owner field itself and fills it from the user's name, within the
  // lambda and so after the right check.
  ChangerEleve(ANumeroEleve,
               [&](TypeEleveMemoire& e) { AffecterReferenceUtilisateurParNom(e.Proprietaire, AProprietaire); });
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierCivilite(uint32_t ANumeroEleve, uint32_t ANumeroCivilite) {
  TOperationService operation;
  // The options are 0 here, where the other references pass kAccepterNul: the civility is the one
  // reference not given leave to be cleared with number 0.
  ChangerReference(ANumeroEleve, GetNetCivilite(), ANumeroCivilite, 0, &TypeEleveMemoire::Civilite);
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierLieu(uint32_t ANumeroEleve, uint32_t ANumeroLieu) {
  TOperationService operation;
  // Birth place and town are both checked in the GetNetLieu table; this one goes to NaissanceLieu,
  // the town to Lieu.
  ChangerReference(ANumeroEleve, GetNetLieu(), ANumeroLieu, kAccepterNul, &TypeEleveMemoire::NaissanceLieu);
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierPays(uint32_t ANumeroEleve, uint32_t ANumeroNationalite) {
  TOperationService operation;
  // Despite the parameter's name, the number is checked as a country and stored as the country of
  // birth.
  ChangerReference(ANumeroEleve, GetNetPays(), ANumeroNationalite, kAccepterNul, &TypeEleveMemoire::NaissancePays);
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierModaliteAdmission(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission) {
  TOperationService operation;
  ChangerReference(ANumeroEleve, GetNetModaliteAdmission(), ANumeroModaliteAdmission, kAccepterNul,
                   &TypeEleveMemoire::ModaliteAdmission);
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierVille(uint32_t ANumeroEleve, uint32_t ANumeroVille) {
  TOperationService operation;
  // Lieu is the town of the address; writing NaissanceLieu here would replace the birth place.
  ChangerReference(ANumeroEleve, GetNetLieu(), ANumeroVille, kAccepterNul, &TypeEleveMemoire::Lieu);
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierReceptionSMS(uint32_t ANumeroEleve, bool AAvecReceptionSMS) {
  TOperationService operation;
  // This method does not use ChangerEleve, so it must check the right itself. As this comes before
  // the comparison, a caller without the right is refused even when the flag would not change.
  TOperationService::VerifierDroit(kDroitModifierEleves);
  TypeEleveMemoire e;
  LireArticle(GetNetEleve(), ANumeroEleve, 0, &e);
  // Any stored value other than 0 counts as true: with 1 stored and true asked, the method ends
  // before ModifierArticle.
  if ((e.AvecReceptionSMS != 0) == AAvecReceptionSMS) return nullptr;
  e.AvecReceptionSMS = AAvecReceptionSMS ? 1 : 0;
  ModifierArticle(GetNetEleve(), ANumeroEleve, &e);
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierCiviliteTableau(const std::vector<uint32_t>& ATableauEleves,
                                                      uint32_t ANumeroCivilite, TypeOptionOperationTableau AOption) {
  // Calling the public method opens an operation for each student and checks the civility each
  // time, not once for the list.
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierCivilite(e, ANumeroCivilite); });
}

Ref<IResultat> TServiceEleve::ModifierLieuTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroLieu,
                                                  TypeOptionOperationTableau AOption) {
  // A place number of 0 clears the birth place of every student treated, since ModifierLieu
  // accepts it.
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierLieu(e, ANumeroLieu); });
}

Ref<IResultat> TServiceEleve::ModifierPaysTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroPays,
                                                  TypeOptionOperationTableau AOption) {
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierPays(e, ANumeroPays); });
}

Ref<IResultat> TServiceEleve::ModifierSexeTableau(const std::vector<uint32_t>& ATableauEleves, bool ASexe,
                                                  TypeOptionOperationTableau AOption) {
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierSexe(e, ASexe); });
}

Ref<IResultat> TServiceEleve::ModifierModaliteAdmissionTableau(const std::vector<uint32_t>& ATableauEleves,
                                                               uint32_t ANumeroModalite,
                                                               TypeOptionOperationTableau AOption) {
  return ChangerEleves(ATableauEleves, AOption,
                       [&](uint32_t e) { return ModifierModaliteAdmission(e, ANumeroModalite); });
}

Ref<IResultat> TServiceEleve::ModifierVilleTableau(const std::vector<uint32_t>& ATableauEleves, uint32_t ANumeroVille,
                                                   TypeOptionOperationTableau AOption) {
  // Goes to the address town through ModifierVille, not to the birth place.
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierVille(e, ANumeroVille); });
}

Ref<IResultat> TServiceEleve::ModifierTelephonePortableIndicatifTableau(const std::vector<uint32_t>& ATableauEleves,
                                                                       const std::string& AIndicatif,
                                                                       TypeOptionOperationTableau AOption) {
  // The called method comes from the macro above, so the prefix is converted to the field's type
  // again for each student.
  return ChangerEleves(ATableauEleves, AOption,
                       [&](uint32_t e) { return ModifierTelephonePortableIndicatif(e, AIndicatif); });
}

Ref<IResultat> TServiceEleve::ModifierProprioTableau(const std::vector<uint32_t>& ATableauEleves,
                                                     const std::string& ACodeUtilisateur,
                                                     TypeOptionOperationTableau AOption) {
  // The user code is passed on as the name that ModifierProprio looks up.
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierProprio(e, ACodeUtilisateur); });
}

Ref<IResultat> TServiceEleve::EffacerIdentifiantTableau(const std::vector<uint32_t>& ATableauEleves,
                                                        TypeOptionOperationTableau AOption) {
  // Erasing is an ordinary change of the identifier, with the same right check as setting one.
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierIdentifiant(e, ""); });
}

Ref<IResultat> TServiceEleve::ModifierPublicationTableau(const std::vector<uint32_t>& ATableauEleves, bool AEstPublie,
                                                         TypeOptionOperationTableau AOption) {
  return ChangerEleves(ATableauEleves, AOption, [&](uint32_t e) { return ModifierPublication(e, AEstPublie); });
}

Ref<IResultat> TServiceEleve::ModifierReceptionSMSTableau(const std::vector<uint32_t>& ATableauEleves,
                                                          bool AAvecReceptionSMS, TypeOptionOperationTableau AOption) {
  // Students whose flag already has the wanted value are not written; the others in the list are.
  return ChangerEleves(ATableauEleves, AOption,
                       [&](uint32_t e) { return ModifierReceptionSMS(e, AAvecReceptionSMS); });
}

void TServiceEleve::DeclarerProxies() {
  // The identifier and the interface description must name the same interface, as callers reach
  // the service through the proxy declared under that IID.
  DeclarerProxy(IServiceEleve::IID, NouveauProxyArticles(InfoInterface<IServiceEleve>()));
}

TQ_DECLARER_CLASSE(TServiceEleve);

namespace {
// The bool exists for its initialiser, which hands the service's factory to RecenserService during
// static initialisation. If the linker left this object file out, the registration would not run.
const bool gEleveRecense = RecenserService(15, &FabriquerService<TServiceEleve>);
}  // namespace

}  // namespace tq
