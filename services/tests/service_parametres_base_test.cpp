// The configuration, calendar and establishment-header parameter services on
// the current base's sets, through the base's own proxies, with fakes for
// the services their cascades call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/serialisation/flux_serialisable.h"
#include "base/temps/date_heure.h"
#include "model/base/sup_net_base.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "platform/images/bitmap.h"
#include "replica/base/transactions.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_temps.h"
#include "services/business/service_parametres_etablissement_entete.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_parametres_configuration.h"
#include "services/interfaces/service_parametres_etablissement_entete.h"
#include "services/interfaces/service_parametres_temps.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

class ParametresDeBase : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    groupes = EnregistrerFauxService(base->ProxiesLocaux(), InfoInterface<IServiceGroupe>());
    ressources = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceRessource>());
    joursFeries = EnregistrerFauxService(base->ProxiesLocaux(), InfoInterface<IServiceJourFerie>());
    reservations = EnregistrerFauxService(base->ProxiesLocaux(), InfoInterface<IServiceDemandeReservation>());
    ASSERT_TRUE(groupes && ressources && joursFeries && reservations);
    temps = dynamic_cast<TParametresTemps*>(base->EnsembleParametres(TParametresTemps::kNom));
    ASSERT_NE(temps, nullptr);
  }
  template <class I>
  Ref<I> Service() {
    return ServiceDeListe<I>(base->ProxiesLocaux());
  }
  static std::string Semaines(const TypeDomaineHebdomadaire& d) {
    std::string s;
    for (int w = 1; w <= 52; ++w) s += d.Contient(w) ? '1' : '0';
    return s;
  }

  TFauxService* groupes = nullptr;
  TFauxService* ressources = nullptr;
  TFauxService* joursFeries = nullptr;
  TFauxService* reservations = nullptr;
  TParametresTemps* temps = nullptr;
};

TEST_F(ParametresDeBase, ManagingByStudentsOrHeadCountsRecountsTheGroups) {
  auto configuration = Service<IServiceParametresConfiguration>();
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  configuration->ModifierGestionParEleves(true);
  configuration->ModifierGestionParEleves(false);
  configuration->ModifierGestionEffectif(true);
  EXPECT_EQ(groupes->Appels(), std::vector<std::string>(3, "MettreAJourEffectifCalculeTousLesGroupes(1)"));
  // No part link between resources of different owners: none to remove.
  EXPECT_TRUE(ressources->Appels().empty());
  // A refusal of the groups' service rolls the setting back.
  const bool avant = cfg->GestionEffectifSaisi();
  groupes->Repondre("MettreAJourEffectifCalculeTousLesGroupes", [](uint32_t&) -> Ref<IResultat> {
    RefuserOperation("refus");
  });
  EXPECT_THROW(configuration->ModifierGestionEffectif(!avant), EResultat);
  EXPECT_EQ(cfg->GestionEffectifSaisi(), avant);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  configuration->SupprimerLesJournauxInutiles();
}

TEST_F(ParametresDeBase, ANewFirstDateUnlocksTheWeeksAndClearsTheYearsOutside) {
  auto service = Service<IServiceParametresTemps>();
  const TDateTime premiere = EncoderDate(2026, 8, 31);
  TypeDomaineHebdomadaire verrouillees;
  verrouillees.Inclure(3);
  service->ModifierDomaineVerrouillage(verrouillees);
  service->ModifierPremiereDate(premiere);
  EXPECT_EQ(temps->PremiereDate(), premiere);
  EXPECT_EQ(Semaines(temps->DomaineVerrouillage()), std::string(52, '0'));
  // The same date again runs the cascade again.
  service->ModifierPremiereDate(premiere);
  const std::string horsDates =
      "SupprimerHorsDates(" + std::to_string(premiere) + ", " + std::to_string(premiere + 364) + ")";
  EXPECT_EQ(joursFeries->Appels(), std::vector<std::string>(2, horsDates));
  EXPECT_EQ(reservations->Appels(), std::vector<std::string>(2, "SupprimerTableau([], 1, 1)"));
  // A refusal in the cascade leaves the set as it was.
  service->ModifierDomaineVerrouillage(verrouillees);
  joursFeries->Repondre("SupprimerHorsDates", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  EXPECT_THROW(service->ModifierPremiereDate(premiere + 7), EResultat);
  EXPECT_EQ(temps->PremiereDate(), premiere);
  EXPECT_TRUE(temps->DomaineVerrouillage().Contient(3));
}

TEST_F(ParametresDeBase, ClosingLocksTheWeeksBeforeTodays) {
  auto service = Service<IServiceParametresTemps>();
  const TDateTime premiere = EncoderDate(2026, 8, 31);
  service->ModifierPremiereDate(premiere);
  struct Cas {
    int jours;  // today, after the first date
    std::string verrouillees;
  };
  const Cas cas[] = {
      {-10, "0010" + std::string(48, '0')},
      {3, "0010" + std::string(48, '0')},
      {63, std::string(9, '1') + std::string(43, '0')},
      {400, std::string(52, '1')},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.jours);
    TypeDomaineHebdomadaire semaine3;
    semaine3.Inclure(3);
    service->ModifierDomaineVerrouillage(semaine3);
    THorlogeModeleEssai horloge(premiere + c.jours);
    service->CloturerLesSemainesEcoulees();
    EXPECT_EQ(Semaines(temps->DomaineVerrouillage()), c.verrouillees);
  }
}

TEST_F(ParametresDeBase, HeaderLinesAreOneToFiveAndTheLogoIsAPicture) {
  auto service = Service<IServiceParametresEtablissementEntete>();
  auto* entete =
      dynamic_cast<TParametresEtablissementEntete*>(base->EnsembleParametres(TParametresEtablissementEntete::kNom));
  ASSERT_NE(entete, nullptr);
  service->ModifierTexte(5, "Lycée");
  EXPECT_EQ(entete->Ligne(5).Texte, "Lycée");
  for (uint32_t ligne : {0u, 6u, 0xFFFFFFFFu}) {
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierTexte(ligne, "x"); }), "TResultatBaseContexteIncorrect");
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierCouleur(ligne, 1); }), "TResultatBaseContexteIncorrect");
  }
  TBitmap image;
  image.SetTaille(3, 2, {10, 20, 30});
  const std::vector<uint8_t> bmp = image.EnregistrerEnOctets();
  TFluxSerialisable flux;
  flux.Write(bmp.data(), static_cast<int32_t>(bmp.size()));
  service->ModifierBitmapLogo(&flux);
  TBitmap attendu;
  ASSERT_TRUE(attendu.ChargerDepuisOctets(bmp));
  EXPECT_EQ(entete->BitmapLogo(), attendu);
  // Bytes that are no picture, or too many, leave the logo.
  TFluxSerialisable illisible;
  illisible.Write("pas une image", 13);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierBitmapLogo(&illisible); }), "TErreur");
  TFluxSerialisable enorme;
  enorme.SetSize(TServiceParametresEtablissementEntete::kTailleMaximaleLogo + 1);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierBitmapLogo(&enorme); }), "TErreur");
  EXPECT_EQ(entete->BitmapLogo(), attendu);
}

}  // namespace
}  // namespace tq
