// The teacher service's creation, identity and contact fields, password and
// SMS setting.
#include "services/business/service_professeur.h"

#include <algorithm>

#include "base/resultats/catalogue.h"
#include "model/entities/civilite.h"
#include "model/entities/lieu.h"
#include "model/entities/publication_internet.h"
#include "model/entities/ressource.h"
#include "net/ordres/codage.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"

namespace tq {

namespace {

constexpr int kDroitProfesseurs = 17;
// Under no length setting, the shortest password a teacher may be given.
constexpr size_t kLongueurMotDePasseSansReglage = 12;
// The width of the stored password.
constexpr uint32_t kLongueurMotDePasseStockee = 30;

}  // namespace

// Teachers share the resource table with other kinds, so a number that exists is not enough: Genre
// is tested once the record has been read.
void TServiceProfesseur::LireProfesseur(uint32_t professeur, TypeRessourceMemoire& r) {
  LireRessource(professeur, kRefuserArticleParDefaut, r);
  if (r.Genre != GenreProfesseur) RefuserAvec<TResultatBaseContexteIncorrect>();
}

// The common path of the single-field changes. changer edits a local copy, so a refusal raised
// inside it, or an answer of false, leaves the table as it was. No TOperationService is opened
// here: the public operations do that before they call.
Ref<IResultat> TServiceProfesseur::ChangerProfesseur(uint32_t professeur,
                                                     const std::function<bool(TypeRessourceMemoire&)>& changer) {
  TOperationService::VerifierDroit(kDroitProfesseurs);
  TypeRessourceMemoire r;
  LireProfesseur(professeur, r);
  if (changer(r)) ModifierArticle(GetNetRessource(), professeur, &r);
  return nullptr;
}

Ref<IResultat> TServiceProfesseur::Creer(const std::string& ACode, const std::string& ANom, const std::string& APrenom,
                                         uint32_t& ANumeroCree) {
  TOperationService operation;
  // Zeroed first, so that a refused creation does not leave the caller's old number looking like a
  // new one.
  ANumeroCree = 0;
  Ref<IResultat> ignore =
      CreerRessource(TypeGenreRessource::Professeur, ACode, ANom, APrenom, 0, true, 0, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceProfesseur::ModifierCivilite(uint32_t ANumeroRessource, uint32_t ANumeroCivilite) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitProfesseurs);
  // Verified before the teacher is read, so an unknown civility is refused whatever the teacher
  // already holds.
  VerifierArticle(GetNetCivilite(), ANumeroCivilite, 0);
  return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {
    // An unchanged value answers false, which makes ChangerProfesseur skip the write.
    if (r.Professeur.Civilite == ANumeroCivilite) return false;
    r.Professeur.Civilite = ANumeroCivilite;
    return true;
  });
}

Ref<IResultat> TServiceProfesseur::ModifierCiviliteDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                             uint32_t ANumeroCivilite,
                                                             TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // Each teacher goes through the single operation, so the right, the civility and the kind of
  // resource are tested again for each element.
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t p) { return ModifierCivilite(p, ANumeroCivilite); });
}

Ref<IResultat> TServiceProfesseur::ModifierMotDePasse(uint32_t ANumeroRessource, const std::string& AMotDePasse) {
  TOperationService operation;
  return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {
    const int32_t reglage = THttpParametres::GetLongueurMotDePasse();
    const size_t longueur = AMotDePasse.size();
    // A positive setting is the shortest length allowed; zero or a negative one falls back to the
    // constant. With a setting of 8, a length of 7 is refused and 8 passes; with 0, 11 is refused
    // and 12 passes. size() counts bytes, so a character coded on two bytes counts twice.
    if ((reglage > 0 && static_cast<size_t>(reglage) > longueur) ||
        (reglage <= 0 && longueur < kLongueurMotDePasseSansReglage))
      RefuserAvec<TResultatBaseModificationElementImpossible>();
    r.MotDePasse = Type_ChaineCourte30::DepuisTexte(AMotDePasse);
    return true;
  });
}

Ref<IResultat> TServiceProfesseur::ModifierMotDePasseDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                               const std::string& AMotDePasse,
                                                               TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // One password known to many accounts is no secret of any: each teacher
  // gets a password of its own (GenererAutomatiquementMotDePasseTableau).
  std::vector<uint32_t> distincts(ATableauRessources);
  // The copy is sorted so that unique can count distinct teachers: {5, 5} leaves one and passes,
  // {5, 8} leaves two and is refused, and an empty array leaves none and passes. The caller's
  // array, with its order and repeats, is what goes on to ModifierTableau.
  std::sort(distincts.begin(), distincts.end());
  if (std::unique(distincts.begin(), distincts.end()) - distincts.begin() > 1)
    RefuserAvec<TResultatBaseModificationElementImpossible>();
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t p) { return ModifierMotDePasse(p, AMotDePasse); });
}

// Replaces the teacher's password with a drawn one, whatever was stored before. The drawn text is
// not handed back: it is found in the teacher's record only. The length is not tested here, so the
// caller must have kept it between 1 and the stored width.
void TServiceProfesseur::GenererMotDePasse(uint32_t professeur, uint32_t longueur) {
  Ref<IResultat> ignore = ChangerProfesseur(professeur, [&](TypeRessourceMemoire& r) {
    TOptionsCode options;
    options.SansDoublon = true;
    options.AvecChiffres = true;
    options.AvecMinuscules = true;
    r.MotDePasse =
        Type_ChaineCourte30::DepuisTexte(TCustomCodage::GenererMotDePasse(static_cast<int32_t>(longueur), options));
    return true;
  });
}

Ref<IResultat> TServiceProfesseur::GenererAutomatiquementMotDePasseTableau(const std::vector<uint32_t>& ATableau,
                                                                           uint32_t ANbCarcateres,
                                                                           TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // An empty password, or one longer than the field keeps, is no password
  // the teacher could be told.
  if (ANbCarcateres == 0 || ANbCarcateres > kLongueurMotDePasseStockee) RefuserAvec<TResultatBaseContexteIncorrect>();
  // The draw takes place inside the lambda, once for each element; a password drawn before the
  // call would be shared by the whole array.
  return ModifierTableau(ATableau, AOption, [&](uint32_t p) -> Ref<IResultat> {
    GenererMotDePasse(p, ANbCarcateres);
    return nullptr;
  });
}

Ref<IResultat> TServiceProfesseur::ModifierPrenom(uint32_t ANumeroRessource, const std::string& APrenom) {
  TOperationService operation;
  return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {
    // The new name is put in its stored form before the comparison, so what is compared is exactly
    // what would be written, even if the conversion alters the text.
    const Type_ChaineCourte30 prenom = Type_ChaineCourte30::DepuisTexte(APrenom);
    if (prenom.Texte() == r.Prenom.Texte()) return false;
    r.Prenom = prenom;
    return true;
  });
}

// The fields written whatever their stored value.
#define TQ_CHAMP_PROFESSEUR(Operation, Parametre, Champ, Type)                                       \
  Ref<IResultat> TServiceProfesseur::Operation(uint32_t ANumeroRessource, const std::string& Parametre) { \
    TOperationService operation;                                                                     \
    return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {                        \
      r.Champ = Type::DepuisTexte(Parametre);                                                        \
      return true;                                                                                   \
    });                                                                                              \
  }
// Each use defines one public method from its name, its parameter, the record's field and the
// field's type. The type must be that of the field, since the result of DepuisTexte is assigned to
// it. The lambda answers true in every case, so giving the same value again still writes the
// record.
TQ_CHAMP_PROFESSEUR(ModifierEmail, AEmail, Email, Type_ChaineCourte50)
TQ_CHAMP_PROFESSEUR(ModifierNomJF, ANom, NomJF, Type_ChaineCourte30)
TQ_CHAMP_PROFESSEUR(ModifierAdresse1, AAdresse, Adresse1, Type_ChaineCourte60)
TQ_CHAMP_PROFESSEUR(ModifierAdresse2, AAdresse, Adresse2, Type_ChaineCourte60)
TQ_CHAMP_PROFESSEUR(ModifierCodePostal, ACodePostal, CodePostal, Type_ChaineCourte5)
TQ_CHAMP_PROFESSEUR(ModifierTelephonePortable, ATelephonePortable, TelephonePortableNumero, Type_ChaineCourte20)
TQ_CHAMP_PROFESSEUR(ModifierTelephonePortableIndicatif, AIndicatifPortable, TelephonePortableIndicatif,
                    Type_ChaineCourte20)
TQ_CHAMP_PROFESSEUR(ModifierTelephoneFixe, ATelephoneFixe, TelephoneFixe, Type_ChaineCourte20)
#undef TQ_CHAMP_PROFESSEUR

Ref<IResultat> TServiceProfesseur::ModifierDate(uint32_t ANumeroRessource, double ADate) {
  TOperationService operation;
  return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {
    // The double is stored unconverted, so the caller must pass the date in the form the field
    // keeps.
    r.InfoNaissanceDate = ADate;
    return true;
  });
}

Ref<IResultat> TServiceProfesseur::ModifierVille(uint32_t ANumeroRessource, uint32_t ANumeroVille) {
  TOperationService operation;
  return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {
    // kAccepterNul lets a teacher be left without a town. The check runs inside changer, after the
    // right and the teacher have been verified and before the field is touched.
    VerifierArticle(GetNetLieu(), ANumeroVille, kAccepterNul);
    r.Lieu = ANumeroVille;
    return true;
  });
}

Ref<IResultat> TServiceProfesseur::ModifierTelephonePortableIndicatifTableau(
    const std::vector<uint32_t>& ATableauRessources, const std::string& AIndicatif,
    TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t p) { return ModifierTelephonePortableIndicatif(p, AIndicatif); });
}

Ref<IResultat> TServiceProfesseur::ModifierReceptionSMS(uint32_t ANumeroRessource, bool AAvecReceptionSMS) {
  TOperationService operation;
  // Only a teacher has the setting: another kind is the wrong context.
  return ChangerProfesseur(ANumeroRessource, [&](TypeRessourceMemoire& r) {
    // The stored setting is reduced to true or false before the comparison, so any nonzero value
    // counts as on and is not rewritten when the caller asks for on.
    if (bool(r.AvecReceptionSMS) == AAvecReceptionSMS) return false;
    r.AvecReceptionSMS = AAvecReceptionSMS;
    return true;
  });
}

Ref<IResultat> TServiceProfesseur::ModifierReceptionSMSTableau(const std::vector<uint32_t>& ATableauRessources,
                                                               bool AAvecReceptionSMS,
                                                               TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // Teachers whose setting already has the asked value pass through without a write, since the
  // single operation makes that comparison for each.
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t p) { return ModifierReceptionSMS(p, AAvecReceptionSMS); });
}

void TServiceProfesseur::DeclarerProxies() {
  DeclarerProxy(IServiceProfesseur::IID, NouveauProxyArticles(InfoInterface<IServiceProfesseur>()));
}

TQ_DECLARER_CLASSE(TServiceProfesseur);

namespace {
// Static initialisation registers the teacher service under 29, next to the weighting service's
// 28.
const bool gProfesseurRecense = RecenserService(29, &FabriquerService<TServiceProfesseur>);
}  // namespace

}  // namespace tq
