/*
 * Runs the check of the whole base in two layers and writes a report of the outcome. VerifierBase
 * first runs the generic verification under temporary settings, restored as soon as that layer
 * ends, then the course tests, which fill the list of repaired courses.
 * EcrireInfosVerificationsBase formats the anomaly bits kept in the state of the course tests, so
 * it is meaningful after a run.
 */
#include "services/business/service_tests.h"

#include <filesystem>

#include "base/core/format.h"
#include "base/debogage/journal_debug.h"
#include "base/resultats/catalogue.h"
#include "base/temps/date_heure.h"
#include "base/verification/service_verifiables.h"
#include "model/base/sup_net_base.h"
#include "model/entities/operations_utilisateur.h"
#include "model/walks/tests_base.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/files/version_produit.h"
#include "replica/parameters/horloge_parametres.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

constexpr uint8_t kSupTraitementModifVerificationBase = 36;
// Both the size of the name table and the last bit the report loop reads, so a new anomaly bit
// needs this raised and a name added at the matching index.
constexpr int kDernierBitRapport = 36;

// The names of the anomaly bits in the report; empty for the unnamed ones.
constexpr const char* kNomsAnomalies[kDernierBitRapport + 1] = {
    "ParenteInvalide",        "PlaceInvalide",          "PlacePereInvalide",
    "DureeInvalide",          "EtatInvalide",           "EtatPereInvalide",
    "CompactageInvalide",     "CompactabiliteInvalide", "DomaineHorsPlein",
    "DomaineCoursInvalide",   "DomainePotentielInvalide", "MobiliteInvalide",
    "FractionnementInvalide", "NombreSeancesInvalide",  "MatiereCoursInvalide",
    "ProtectionInvalide",     "CoursSansRessource",     "CoursPereMonoFils",
    "Superposition",          "DomaineRelationInvalide", "DomaineRelationFilsInvalide",
    "RelationFilsManquante",  "RelationRessourceInvalide", "RelationParenteInvalide",
    "DoublonRelationCours",   "NumeroPartitionInvalide", "NomRessourceVide",
    "",                       "RelationCoursInvalide",  "NumeroCoursPereNul",
    "NumeroCoursPereInvalide", "",                      "GenreInvalide",
    "",                       "",                       "",
    ""};

// Everything the generic verification changes, put back in the reverse
// order on every path.
class TReglagesVerification {
 public:
  // Each setting is saved just before it is overwritten. A null base is accepted: its part is
  // skipped here and, by the same test, in the destructor.
  TReglagesVerification(TServiceVerifiables& service, IVerifiable* base, TypeOptionsVerification options)
      : service_(service), base_(base), genre_(service.Genre()) {
    actif_ = service_.GetActif();
    service_.SetActif(true);
    optionsService_ = service_.GetOptions(genre_);
    service_.SetOptions(genre_, options);
    if (base_) {
      optionsBase_ = base_->GetOptions(OV_Globale);
      base_->SetOptions(OV_Globale, options);
      activeBase_ = base_->GetVerificationActive();
      base_->SetVerificationActive(true);
    }
  }
  ~TReglagesVerification() {
    if (base_) {
      base_->SetOptions(OV_Globale, optionsBase_);
      base_->SetVerificationActive(activeBase_);
    }
    service_.SetOptions(genre_, optionsService_);
    service_.SetActif(actif_);
  }
  // A copy would restore the settings a second time, possibly over values set since.
  TReglagesVerification(const TReglagesVerification&) = delete;
  TReglagesVerification& operator=(const TReglagesVerification&) = delete;

 private:
  TServiceVerifiables& service_;
  IVerifiable* base_;
  TypeGenreVerification genre_;
  bool actif_ = false;
  TypeOptionsVerification optionsService_;
  TypeOptionsVerification optionsBase_;
  bool activeBase_ = false;
};

// Pads to two digits: 7 gives "07" and 12 gives "12". Meant for values from 0 to 99.
std::string DeuxChiffres(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

uint8_t TServiceTests::OptionsVerification(TypeGenreVerificationBase genre) {
  // 0x17 has bits 0, 1, 2 and 4 set. Bit 0 survives only for AvecReparation and bit 1 only for
  // AvecArret, which gives 0x15 for the first, 0x16 for the second and 0x14 for any other kind.
  uint8_t options = 0x17;
  if (genre != AvecReparation) options &= ~0x01;
  if (genre != AvecArret) options &= ~0x02;
  return options;
}

Ref<IResultat> TServiceTests::VerifierBase(TypeGenreVerificationBase AGenreVerification,
                                           std::vector<uint32_t>& ATableauCoursRepares, bool& AResult) {
  // The outputs are reset before any check, so a refused call leaves an empty list and false, not
  // the values of an earlier run.
  ATableauCoursRepares.clear();
  AResult = false;
  TOperationService operation;
  TSupNetBase& base = BaseCouranteTQ();
  // Held in a local until the method returns, so it spans both layers of the check.
  const Ref<INotifieurDebutFinOperationCours> notifieur =
      TOperationUtilisateur::CreerNotifieurOperation(kSupTraitementModifVerificationBase, &base);
  // A missing or unassigned user counts as consultation too.
  if (GetModeUtilisateurCourant() == GG_Consultation)
    Ref<IResultat>(Nouveau<TResultatBaseDroitsInsuffisants>())->Declencher();
  // An unknown kind would leave the switches as the last run set them; the
  // course tests take only the three kinds.
  if (AGenreVerification > AvecArret) Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();

  bool trouve = false;
  {
    TServiceVerifiables& service = *TSingletonVerifiables::Service(true);
    const TypeOptionsVerification options = TypeOptionsVerification::DepuisOctet(OptionsVerification(AGenreVerification));
    // Must be built before run, which reads its options back from the service. The enclosing block
    // ends its life before the course tests start, so they run under the original settings.
    TReglagesVerification reglages(service, base.GetVerifiable(), options);
    auto* run = Nouveau<TOptionsVerification>(true, service.Genre(), service.GetOptions(service.Genre()));
    trouve = service.Verifier(run) != nullptr;
  }
  // The repaired courses reach the caller also when the tests raise.
  std::vector<uint32_t> repares;
  // The destructor moves the list to the caller on a normal return and during an exception alike.
  // rendre is declared after repares and so destroyed first, while the list still exists.
  struct TRendreRepares {
    std::vector<uint32_t>& de;
    std::vector<uint32_t>& vers;
    ~TRendreRepares() { vers = std::move(de); }
  } rendre{repares, ATableauCoursRepares};
  repares.reserve(5);
  // The call is made whatever the first layer found, and can only turn trouve to true, never back
  // to false.
  if (ExecuterTestsBase(AGenreVerification, &repares, MaintenantParametres())) trouve = true;
  AResult = trouve;
  return nullptr;
}

std::string TServiceTests::TexteInfosVerifications(const std::string& entete, uint64_t trouvees) {
  std::string texte = entete + "\r\n" + std::string(entete.size(), '-') + "\r\n";
  // Names come out in bit order, each after a tab. With trouvees equal to 9, bits 0 and 3 give
  // ParenteInvalide and DureeInvalide; a set bit without a name, such as 27, adds a bare tab. With
  // 0, only the underlined header remains.
  for (int bit = 0; bit <= kDernierBitRapport; ++bit)
    if (trouvees >> bit & 1) texte.append("\t").append(kNomsAnomalies[bit]);
  return texte + "\r\n";
}

Ref<IResultat> TServiceTests::EcrireInfosVerificationsBase() {
  TOperationService operation;
  TSupNetBase& base = BaseCouranteTQ();
  TypeVersion versionBase, versionProgramme;
  base.GetVersionBase(versionBase);
  RemplirVersionProduit(versionProgramme);
  // The clock is read once, so the date and the time in the header belong to the same instant,
  // even around midnight. It is the moment of writing, not that of the check.
  const TDateTime maintenant = MaintenantParametres();
  int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0, ms = 0;
  DecoderDate(maintenant, annee, mois, jour);
  DecoderTemps(maintenant, heure, minute, seconde, ms);
  const std::string date = DeuxChiffres(jour) + "/" + DeuxChiffres(mois) + "/" + std::to_string(annee);
  const std::string temps = DeuxChiffres(heure) + ":" + DeuxChiffres(minute) + ":" + DeuxChiffres(seconde);
  // The five values fill the %s marks in order. stem() keeps the file name of the base without its
  // folder or last extension.
  const std::string entete =
      Formater("Réparation de la base \"%s\" (v.%s) par %s effectuée le %s à %s :",
               {std::filesystem::path(base.GetNomFichier()).stem().string(), ComposerTitreVersion(versionBase, 4, false),
                ComposerTitreVersion(versionProgramme, 4, true), date, temps});
  EcrireJournalDebug(TexteInfosVerifications(entete, EtatTestsBase().Trouvees));
  return nullptr;
}

void TServiceTests::DeclarerProxies() {
  DeclarerProxy(IServiceTests::IID, NouveauProxyArticles(InfoInterface<IServiceTests>()));
}

TQ_DECLARER_CLASSE(TServiceTests);

namespace {
const bool gTestsRecense = RecenserService(41, &FabriquerService<TServiceTests>);
}  // namespace

}  // namespace tq
