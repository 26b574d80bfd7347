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
#include "model/entities/calendrier.h"
#include "model/entities/liens_partie.h"
#include "model/entities/ressource.h"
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

// Drives the parameter services through the base's local proxies and checks two things: the values
// held by the base's parameter sets, and the calls that reach the services further down the
// cascade. Those services are fakes that record each call as text and can be told to refuse, which
// shows whether a failure midway undoes the setting. Some tests also use the real link table or a
// replaced clock.
class ParametresDeBase : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    groupes = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceGroupe>());
    ressources = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceRessource>());
    joursFeries = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceJourFerie>());
    reservations = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceDemandeReservation>());
    ASSERT_TRUE(groupes && ressources && joursFeries && reservations);
    // This is the set held by the base itself, not a copy, so the tests see the services' changes
    // through it without fetching it again.
    temps = dynamic_cast<TParametresTemps*>(base->EnsembleParametres(TParametresTemps::kNom));
    ASSERT_NE(temps, nullptr);
  }
  template <class I>
  Ref<I> Service() {
    return ServiceDeListe<I>(base->ProxiesLocaux());
  }
  // One character per week, week 1 first, so that a failure prints a readable map: week 3 alone
  // gives "0010" followed by 48 zeros.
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

// Switching either setting must trigger a recount of all groups, and a failed recount must undo
// the switch.
TEST_F(ParametresDeBase, ManagingByStudentsOrHeadCountsRecountsTheGroups) {
  auto configuration = Service<IServiceParametresConfiguration>();
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  configuration->ModifierGestionParEleves(true);
  configuration->ModifierGestionParEleves(false);
  configuration->ModifierGestionEffectif(true);
  // Three changes give three identical calls, so turning the management by students off recounts
  // the groups just as turning it on does.
  EXPECT_EQ(groupes->Appels(), std::vector<std::string>(3, "MettreAJourEffectifCalculeTousLesGroupes(1)"));
  // No part link between resources of different owners: none to remove.
  EXPECT_TRUE(ressources->Appels().empty());
  // A refusal of the groups' service rolls the setting back.
  const bool avant = cfg->GestionEffectifSaisi();
  groupes->Repondre("MettreAJourEffectifCalculeTousLesGroupes", [](uint32_t&) -> Ref<IResultat> {
    RefuserOperation("refus");
  });
  // Asking for the opposite of the current value makes the change real; otherwise an unchanged
  // setting would prove no rollback.
  EXPECT_THROW(configuration->ModifierGestionEffectif(!avant), EResultat);
  EXPECT_EQ(cfg->GestionEffectifSaisi(), avant);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  // Nothing is checked afterwards: the call passes if it returns without raising.
  configuration->SupprimerLesJournauxInutiles();
}

// Classes C1 and C2 are their own owners, TD1 and TD2 have none: C1-C2 and
// TD1-C2 join two owners, TD1-TD2 does not.
TEST_F(ParametresDeBase, ManagingWithoutStudentsRemovesThePartLinksBetweenOwners) {
  auto configuration = Service<IServiceParametresConfiguration>();
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  // The real link table is used beside the fake resource service, because the cascade reads its
  // links there.
  TNetLiensPartie* liens = TableLiensPartieDe(base);
  // The classes' calendar, for the base to be written.
  TypeCalendrierMemoire calendrier;
  InitialiserCalendrier(calendrier);
  uint32_t parDefaut = 0;
  ASSERT_EQ(Ref<IResultat>(TableEntiteDe<TNetCalendrier>(base)->CreerArticle(&calendrier, parDefaut)).get(), nullptr);
  const uint32_t c1 = RessourceEssai(base, GenreClasse, "C1"), c2 = RessourceEssai(base, GenreClasse, "C2");
  const uint32_t td1 = RessourceEssai(base, GenreTD, "TD1"), td2 = RessourceEssai(base, GenreTD, "TD2");
  // Adds a link directly to the table, without going through the resource service, so nothing is
  // recorded in the fake's calls.
  auto lier = [&](uint32_t a, uint32_t b) {
    TypeLienPartieMemoire l;
    InitialiserLienPartie(l);
    l.Ressource1 = a;
    l.Ressource2 = b;
    uint32_t article = 0;
    EXPECT_EQ(Ref<IResultat>(liens->CreerArticle(&l, article)).get(), nullptr);
  };
  // The link to keep, TD1-TD2, is created between the two to remove, so the loop has to pass over
  // it and still find the last one after the first removal.
  for (auto [a, b] : {std::pair{c1, c2}, {td1, td2}, {td1, c2}}) lier(a, b);
  // The fake removes the link as the resource service does, which renumbers
  // the table under the loop; the second removal is refused when asked.
  bool refuser = false;
  // Counts removals only while refuser is set, because && stops at the first false operand. The
  // first, successful pass therefore leaves it at 0.
  int vus = 0;
  ressources->Repondre("SupprimerLien", [&](uint32_t&) -> Ref<IResultat> {
    // "SupprimerLien(a, b, 1)"
    const std::string& appel = ressources->Appels().back();
    // The arguments are read back from the recorded text: in "SupprimerLien(12, 15, 1)" the first
    // number starts after the parenthesis and the second after the first comma. stoul skips the
    // space and stops at the next comma.
    const auto a = static_cast<uint32_t>(std::stoul(appel.substr(appel.find('(') + 1)));
    const auto b = static_cast<uint32_t>(std::stoul(appel.substr(appel.find(',') + 1)));
    // The refusal comes before the table is touched, so at that moment the first link is gone and
    // the second is still there.
    if (refuser && ++vus == 2) RefuserOperation("refus");
    return Ref<IResultat>(liens->SupprimerArticle(liens->Chercher(a, b)));
  });
  // Turning the management by students on must remove no link; the cascade belongs to turning it
  // off.
  configuration->ModifierGestionParEleves(true);
  EXPECT_TRUE(ressources->Appels().empty());

  configuration->ModifierGestionParEleves(false);
  const std::string premier = "SupprimerLien(" + std::to_string(c1) + ", " + std::to_string(c2) + ", 1)";
  const std::string second = "SupprimerLien(" + std::to_string(td1) + ", " + std::to_string(c2) + ", 1)";
  // The exact list shows that TD1-TD2 was never submitted, and that the second removal was neither
  // skipped nor repeated after the table was renumbered.
  ASSERT_EQ(ressources->Appels(), (std::vector<std::string>{premier, second}));
  EXPECT_EQ(liens->NombreArticles(), 1);
  EXPECT_NE(liens->Chercher(td1, td2), 0u);
  EXPECT_FALSE(cfg->GestionParEleves());

  // With the links back, a refusal of the second removal leaves the base
  // byte for byte as it was, the first link and the setting included.
  configuration->ModifierGestionParEleves(true);
  // Restores C1-C2 and TD1-C2, which brings the table back to three links before the snapshot is
  // taken.
  for (uint32_t a : {c1, td1}) lier(a, c2);
  const std::string avant = EcrireBaseModele(*base);
  refuser = true;
  EXPECT_THROW(configuration->ModifierGestionParEleves(false), EResultat);
  // Two attempts prove that the first removal had really taken place and was then undone, not that
  // the cascade stopped at once.
  EXPECT_EQ(vus, 2);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  EXPECT_TRUE(cfg->GestionParEleves());
  EXPECT_EQ(liens->NombreArticles(), 3);
  EXPECT_TRUE(EcrireBaseModele(*base) == avant);
}

// Changing the first date clears the locked weeks and asks two other services to drop what lies
// outside the new year. All of it must hold together: if one step is refused, the date and the
// locks stay as they were.
TEST_F(ParametresDeBase, ANewFirstDateUnlocksTheWeeksAndClearsTheYearsOutside) {
  auto service = Service<IServiceParametresTemps>();
  const TDateTime premiere = EncoderDate(2026, 8, 31);
  TypeDomaineHebdomadaire verrouillees;
  verrouillees.Inclure(3);
  // Locks week 3 beforehand, so the empty domain checked below can come only from the change of
  // date.
  service->ModifierDomaineVerrouillage(verrouillees);
  service->ModifierPremiereDate(premiere);
  EXPECT_EQ(temps->PremiereDate(), premiere);
  EXPECT_EQ(Semaines(temps->DomaineVerrouillage()), std::string(52, '0'));
  // The same date again runs the cascade again.
  service->ModifierPremiereDate(premiere);
  // The year runs from the first date to 364 days later, that is 52 * 7. The fake records dates as
  // plain numbers, so the expected text is built the same way.
  const std::string horsDates =
      "SupprimerHorsDates(" + std::to_string(premiere) + ", " + std::to_string(premiere + 364) + ")";
  // Two identical calls: setting the same date a second time is not a shortcut that skips the
  // cascade.
  EXPECT_EQ(joursFeries->Appels(), std::vector<std::string>(2, horsDates));
  // The deletion of reservations is called even when its list of articles is empty.
  EXPECT_EQ(reservations->Appels(), std::vector<std::string>(2, "SupprimerTableau([], 1, 1)"));
  // A refusal in the cascade leaves the set as it was.
  service->ModifierDomaineVerrouillage(verrouillees);
  joursFeries->Repondre("SupprimerHorsDates", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  // One week later is a different date, so both the date and the lock on week 3 would have changed
  // had the call succeeded.
  EXPECT_THROW(service->ModifierPremiereDate(premiere + 7), EResultat);
  EXPECT_EQ(temps->PremiereDate(), premiere);
  EXPECT_TRUE(temps->DomaineVerrouillage().Contient(3));
}

// Closing locks the weeks that are over before today and keeps the locks already set. The cases
// place today before the year, in its first week, on a week boundary and after its end.
TEST_F(ParametresDeBase, ClosingLocksTheWeeksBeforeTodays) {
  auto service = Service<IServiceParametresTemps>();
  const TDateTime premiere = EncoderDate(2026, 8, 31);
  service->ModifierPremiereDate(premiere);
  struct Cas {
    int jours;  // today, after the first date
    std::string verrouillees;
  };
  // Day 63 is 63 / 7 = 9 full weeks after the start: weeks 1 to 9 are locked, and week 10, which
  // begins that day, stays open. Day 3 is still in week 1, so only the earlier lock remains. Day
  // 400 is past the 52 weeks and locks them all.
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
    // Sets the starting lock again for each case, so that week 3 shows whether existing locks are
    // kept when no week is over.
    service->ModifierDomaineVerrouillage(semaine3);
    // The clock must exist before the closing call, which reads today from it; it lasts until the
    // end of the iteration.
    THorlogeModeleEssai horloge(premiere + c.jours);
    service->CloturerLesSemainesEcoulees();
    EXPECT_EQ(Semaines(temps->DomaineVerrouillage()), c.verrouillees);
  }
}

// Checks the bounds of the line numbers, then the logo: a valid picture is stored, and a refused
// one must leave the previous logo in place.
TEST_F(ParametresDeBase, HeaderLinesAreOneToFiveAndTheLogoIsAPicture) {
  auto service = Service<IServiceParametresEtablissementEntete>();
  auto* entete =
      dynamic_cast<TParametresEtablissementEntete*>(base->EnsembleParametres(TParametresEtablissementEntete::kNom));
  ASSERT_NE(entete, nullptr);
  service->ModifierTexte(5, "Lycée");
  EXPECT_EQ(entete->Ligne(5).Texte, "Lycée");
  // The values just outside 1 to 5, plus the largest one, which would become -1 if it were handled
  // as a signed 32-bit number.
  for (uint32_t ligne : {0u, 6u, 0xFFFFFFFFu}) {
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierTexte(ligne, "x"); }), "TResultatBaseContexteIncorrect");
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierCouleur(ligne, 1); }), "TResultatBaseContexteIncorrect");
  }
  TBitmap image;
  image.SetTaille(3, 2, {10, 20, 30});
  const std::vector<uint8_t> bmp = image.EnregistrerEnOctets();
  TFluxSerialisable flux;
  // The stream is handed over with its position at the end of what was written; the test does not
  // rewind it.
  flux.Write(bmp.data(), static_cast<int32_t>(bmp.size()));
  service->ModifierBitmapLogo(&flux);
  TBitmap attendu;
  // The expected picture is rebuilt from the same bytes, so the stored logo is compared after an
  // equal pass through the file format.
  ASSERT_TRUE(attendu.ChargerDepuisOctets(bmp));
  EXPECT_EQ(entete->BitmapLogo(), attendu);
  // Bytes that are no picture, or too many, leave the logo.
  TFluxSerialisable illisible;
  illisible.Write("pas une image", 13);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierBitmapLogo(&illisible); }), "TErreur");
  TFluxSerialisable enorme;
  // One byte over the limit. Only the size is set, as no valid picture is needed to meet this
  // refusal.
  enorme.SetSize(TServiceParametresEtablissementEntete::kTailleMaximaleLogo + 1);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierBitmapLogo(&enorme); }), "TErreur");
  // Compared once after both refusals, so neither of them may have replaced or emptied the logo.
  EXPECT_EQ(entete->BitmapLogo(), attendu);
}

}  // namespace
}  // namespace tq
