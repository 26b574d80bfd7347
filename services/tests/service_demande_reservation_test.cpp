// The room reservation request service on the current base, its course
// service a recording fake whose course creation adds a placed course to
// the table: a request with its lines, recipients and course; the refusals
// before anything is made; the answers (validation recording the rooms of
// the placed course or children, repeated answers, another user's login);
// recipients, deletion, the course link and the array options; once with
// the base's own course service, the imposed and protected course.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/matiere.h"
#include "model/entities/protection_cours.h"
#include "model/entities/sous_famille.h"
#include "model/tests/planning_occupations_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/parameters/parametres_temps.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_demande_reservation.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/operations_essai.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

const TDateTime kMaintenantDemandes = EncoderDate(2026, 12, 19) + EncoderTemps(9, 30, 0, 0);

// The week numbers go through the same domain as the occupations and come out in the weekly form
// the service takes. An empty list gives a domain without any week, which one refusal case and the
// unlocking rely on.
TypeDomaineHebdomadaire SemainesDemande(std::initializer_list<int> semaines) {
  return DomaineVersHebdomadaire(SemainesOccupation(semaines));
}

// The service takes the answering login as the hexadecimal text of its encrypted bytes; the tests
// use this both to build that argument and to read Repondant back.
std::string HexaLogin(const TypeIdentifiantCrypte& i) { return BinaireVersHexa(i.data(), i.size()); }

// The course service is a fake, but the reply set for its Creer writes a real course row and room
// link, because validation has to find placed rooms in the base. The fake's calls are recorded as
// text, which the tests compare. The requests, their lines and recipients are real rows.
class ServiceDemandeReservation : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    // A fatal assertion in the parent's SetUp only leaves that function, so without this test the
    // lines below would go on with a base that was not set up.
    if (HasFatalFailure()) return;
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    InstallerHorlogeParametres([] { return kMaintenantDemandes; });
    service = ServiceDeListe<IServiceDemandeReservation>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    faux = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceCours>());
    ASSERT_NE(faux, nullptr);
    // The course made is placed on the request's weeks, holding its room.
    faux->Repondre("Creer", [this](uint32_t& cree) {
      cree = Cours({.place = 3, .duree = 2, .etat = Impose, .semaines = SemainesOccupation({1, 2})});
      // salle is read when the course is created, not when the reply is set, so it may be assigned
      // further down in SetUp.
      Relation(salle, cree, SemainesOccupation({1, 2}));
      return Ref<IResultat>();
    });
    prof = Ressource(GenreProfesseur, "Prof");
    salle = Ressource(GenreSalle, "B12");
    td = Ressource(GenreTD, "TD1");
    demandes = TableDemandesReservationCourante();
  }
  // The clock, the local base and the current user are set outside the fixture object and could
  // carry over to the next test; they are reset before the parent takes the base down.
  void TearDown() override {
    InstallerHorlogeParametres({});
    InstallerBaseCouranteLocale(nullptr);
    BaseUtilisateurs().EffacerUtilisateurCourant();
    EssaiPlanningOccupations::TearDown();
  }
  uint32_t SousFamille(const std::string& nom) {
    TypeSousFamilleMemoire f{};
    f.Famille = 0;
    f.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    uint32_t a = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetSousFamille>(base)->CreerArticle(&f, a)));
    return a;
  }
  // A request of the teacher for the room and the TD on weeks 1 and 2 at
  // place 3, then the recipient "Gestion".
  uint32_t Demande(uint32_t* cours = nullptr) {
    uint32_t c = 0, d = 0;
    // 2 is the duration, 25 the headcount and 3 the place. The TD is in both resource lists, the
    // second being those with problems. The output arguments give the course first, then the
    // request.
    EXPECT_EQ(service->Creer(prof, 2, SemainesDemande({1, 2}), 0, 0, 0, 25, 3, eld_Libre, {salle, td}, {td}, {}, c, d),
              nullptr);
    EXPECT_EQ(service->AjouterDemandeReservationDestinatairesTableau({d}, {}, {"Gestion"}, OOT_AnnulerSiErreur),
              nullptr);
    if (cours) *cours = c;
    return d;
  }
  TypeDemandeReservationMemoire Lue(uint32_t d) {
    TypeDemandeReservationMemoire r{};
    EXPECT_TRUE(demandes->GetArticle(d, &r)) << d;
    return r;
  }
  // etats is a mask with one bit for each line state, so callers pass 1u << state.
  std::vector<uint32_t> Lignes(uint32_t d, uint8_t etats) {
    std::vector<uint32_t> r;
    TDemandeReservationRessource::ListerRessources(d, 0x3F, r, etats);
    return r;
  }
  std::vector<std::string> Destinataires(uint32_t d) {
    std::vector<std::string> t;
    TDemandeReservationDestinataire::ListerTextesDestinataires(d, kGenresAdministreTous, t);
    return t;
  }
  // The calls of the fake whose name starts so.
  std::vector<std::string> Appels(const std::string& debut) {
    std::vector<std::string> r;
    // rfind from position 0 tests the prefix only. Callers end the name with a parenthesis,
    // otherwise "Creer" would also pick up the CreerProtection calls.
    for (const std::string& a : faux->Appels())
      if (a.rfind(debut, 0) == 0) r.push_back(a);
    return r;
  }
  // The class of the first failure in the collector an array call raised.
  template <class F>
  std::string EchecLeve(F&& f) {
    // The raised array result holds the individual failures, and the first of these carries the
    // reason. When it holds none, the raised result itself is named. ClasseResultatLeve gives the
    // outer class instead, such as TResultatBaseSuppressionTableauPartielle.
    try {
      f();
    } catch (EResultat& e) {
      Ref<IResultat> r = e.GetResultat();
      return r && !r->GetResultats().empty() ? Classe(r->GetResultats()[0]) : Classe(r);
    }
    return "";
  }
  // The class name comes from TObject, reached by a cast across from the interface. A null result
  // gives "nil", which is also what a call that succeeded without a report would show.
  std::string Classe(const Ref<IResultat>& r) {
    auto* o = dynamic_cast<TObject*>(r.get());
    return o ? o->ClassName() : "nil";
  }

  Ref<IServiceDemandeReservation> service;
  TFauxService* faux = nullptr;
  TNetDemandeReservation* demandes = nullptr;
  uint32_t prof = 0, salle = 0, td = 0;
};

TEST_F(ServiceDemandeReservation, ARequestGetsItsLinesAndAnImposedCourseProtectedForItsRecipients) {
  const uint32_t fam = SousFamille("Amphi");
  uint32_t cours = 0, d = 0;
  ASSERT_EQ(service->Creer(prof, 2, SemainesDemande({1, 2}), 0, 0, 0, 25, 3, eld_Problemes, {salle, td}, {td}, {fam}, cours,
                           d),
            nullptr);
  ASSERT_NE(d, 0u);
  ASSERT_NE(cours, 0u);
  const TypeDemandeReservationMemoire r = Lue(d);
  EXPECT_EQ(r.Demandeur, prof);
  EXPECT_EQ(r.Duree, 2u);
  EXPECT_EQ(r.Domaine.Bits, SemainesOccupation({1, 2}).Bits);
  EXPECT_EQ(r.Place, 3u);
  EXPECT_EQ(r.Effectif, 25u);
  EXPECT_EQ(r.EtatLorsDemande, eld_Problemes);
  EXPECT_EQ(r.EtatDemande, tdrDemandeAttente);
  EXPECT_EQ(r.DateDemande, kMaintenantDemandes);
  EXPECT_EQ(r.Cours, cours);
  // The two starting states come from the second resource list given to Creer: td is in it, salle
  // is not.
  EXPECT_EQ(Lignes(d, 1u << erd_InitialLibre), std::vector<uint32_t>{salle});
  EXPECT_EQ(Lignes(d, 1u << erd_InitialProblemes), std::vector<uint32_t>{td});
  std::vector<uint32_t> familles;
  ListerFamillesDeDemande(d, familles);
  EXPECT_EQ(familles.size(), 1u);
  // The course holds the other resources; the supervisor owns it; it is
  // imposed at the place on the weeks, with the reserved subject.
  const std::vector<std::string> creation = Appels("Creer(");
  ASSERT_EQ(creation.size(), 1u);
  // The brackets are part of the test: a list holding td alone means the room was kept out of it
  // when the course was created.
  EXPECT_NE(creation[0].find("[" + std::to_string(td) + "]"), std::string::npos) << creation[0];
  const std::string c = std::to_string(cours);
  // The middle argument is 1 for a login and 0 for a group, as the later calls for 'DUPONT' and
  // 'Gestion' show. at(0) fails the test by exception if no protection was made.
  EXPECT_EQ(Appels("CreerProtection(").at(0), "CreerProtection(" + c + ", 1, 'RGK')");
  const std::vector<std::string> place = Appels("ModifierPlaceSurDomaine(");
  ASSERT_EQ(place.size(), 1u);
  EXPECT_EQ(place[0].rfind("ModifierPlaceSurDomaine(" + c + ", 3, 1, ", 0), 0u) << place[0];
  EXPECT_EQ(Appels("ModifierEffectifTableau("), std::vector<std::string>{"ModifierEffectifTableau([" + c + "], 25, 2)"});
  EXPECT_TRUE(Appels("ModifierSiteTableau(").empty());
  // A recipient added later: the protections are made again for all.
  const size_t avant = faux->Appels().size();
  ASSERT_EQ(service->AjouterDemandeReservationDestinatairesTableau({d}, {"DUPONT"}, {"Gestion"}, OOT_AnnulerSiErreur),
            nullptr);
  // The calls recorded earlier are skipped, so the slice holds only what adding the recipients
  // caused.
  const std::vector<std::string> apres(faux->Appels().begin() + static_cast<long>(avant), faux->Appels().end());
  ASSERT_FALSE(apres.empty());
  // The old protections must go first: this call names only the course, so made after the new
  // protections it would take those with them.
  EXPECT_EQ(apres.front(), "SupprimerProtections(" + c + ")");
  EXPECT_NE(std::find(apres.begin(), apres.end(), "CreerProtection(" + c + ", 1, 'DUPONT')"), apres.end());
  EXPECT_NE(std::find(apres.begin(), apres.end(), "CreerProtection(" + c + ", 0, 'Gestion')"), apres.end());
}

TEST_F(ServiceDemandeReservation, RefusalsBeforeAnythingIsMade) {
  const uint32_t fam = SousFamille("Labo");
  auto* temps = dynamic_cast<TParametresTemps*>(base->EnsembleParametres(TParametresTemps::kNom));
  ASSERT_NE(temps, nullptr);
  temps->SetDomaineVerrouillage(SemainesDemande({5, 6}));
  // With n places the valid ones are 0 to n - 1, so n is the nearest value to be refused.
  const uint32_t horsGrille = static_cast<uint32_t>(NombrePlacesParSemaine());
  struct TCas {
    const char* nom;
    uint32_t demandeur;
    TypeDomaineHebdomadaire semaines;
    uint32_t place;
    std::vector<uint32_t> ressources, familles;
    const char* attendu;
  } cas[] = {
      {"a room as requester", salle, SemainesDemande({1}), 3, {salle}, {}, "TResultatBaseContexteIncorrect"},
      {"no resource", prof, SemainesDemande({1}), 3, {}, {}, "TResultatBaseContexteIncorrect"},
      {"a place beyond the grid", prof, SemainesDemande({1}), horsGrille, {salle}, {}, "TResultatBaseContexteIncorrect"},
      {"only locked weeks", prof, SemainesDemande({5, 6}), 3, {salle}, {}, "TResultatBaseAnnulationTraitementAvecErreur"},
      {"no week", prof, SemainesDemande({}), 3, {salle}, {}, "TResultatBaseAnnulationTraitementAvecErreur"},
      {"a sub-family twice", prof, SemainesDemande({1}), 3, {salle}, {fam, fam}, "TResultatBaseCreationImpossible"},
  };
  // The tables are not emptied between cases, so a row left by one refusal would also fail those
  // after it. The sub-family given twice must likewise leave no request, no line and no call to
  // the course service.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    uint32_t cours = 7, d = 7;
    EXPECT_EQ(ClasseResultatLeve([&] {
                service->Creer(c.demandeur, 1, c.semaines, 0, 0, 0, 0, c.place, eld_Libre, c.ressources, {}, c.familles,
                               cours, d);
              }),
              c.attendu);
    EXPECT_EQ(demandes->NombreArticles(), 0);
    EXPECT_EQ(TableDemandesReservationRessourcesCourante()->NombreArticles(), 0);
    EXPECT_EQ(TableDemandesReservationFamillesCourante()->NombreArticles(), 0);
    EXPECT_TRUE(faux->Appels().empty());
  }
}

TEST_F(ServiceDemandeReservation, ValidationRecordsThePlacedRoomsAndAnswersAreCountedOnce) {
  uint32_t cours = 0;
  const uint32_t d = Demande(&cours);
  const std::string moi = HexaLogin(CrypterIdentifiant("GESTION1"));
  ASSERT_EQ(service->ModifierEtatDemandeTableau({d}, tdrDemandeValidee, moi, OOT_AnnulerSiErreur), nullptr);
  const TypeDemandeReservationMemoire r = Lue(d);
  EXPECT_EQ(r.EtatDemande, tdrDemandeValidee);
  // Validation detaches the course: the link goes back to 0, and the request keeps the rooms as
  // lines in the erd_Affectes state.
  EXPECT_EQ(r.Cours, 0u);
  EXPECT_EQ(r.DateReponse, kMaintenantDemandes);
  EXPECT_EQ(HexaLogin(r.Repondant), moi);
  EXPECT_EQ(Lignes(d, 1u << erd_Affectes), std::vector<uint32_t>{salle});
  // The hexadecimal login given with the answer arrives here in clear text. The protection of the
  // course is changed, although the request no longer points to that course.
  EXPECT_EQ(Appels("ModifierProtection("),
            std::vector<std::string>{"ModifierProtection(" + std::to_string(cours) + ", 0, 'GESTION1')"});
  // Again: no failure; refused now: a failure; waiting is no answer.
  auto echecs = [&](TypeEtatDemandeReservation e) {
    // This option returns a table result even when nothing failed, so 0 means no error; -1 is kept
    // for a missing result or error list and cannot pass for a success.
    Ref<IResultat> res = service->ModifierEtatDemandeTableau({d}, e, moi, OOT_ContinuerSiErreurRetourSucces);
    auto* t = dynamic_cast<TResultatOperationTableau*>(res.get());
    return t && t->GetArticlesEnErreur() ? t->GetArticlesEnErreur()->GetNombreElements() : -1;
  };
  EXPECT_EQ(echecs(tdrDemandeValidee), 0);
  EXPECT_EQ(echecs(tdrDemandeRefusee), 1);
  EXPECT_EQ(echecs(tdrDemandeAttente), 1);
  EXPECT_EQ(Lue(d).EtatDemande, tdrDemandeValidee);
}

TEST_F(ServiceDemandeReservation, AFathersValidationRecordsItsPlacedChildrensRooms) {
  const uint32_t autreSalle = Ressource(GenreSalle, "C1");
  // Replaces the reply set in SetUp, so it must come before Demande(), which triggers the
  // creation.
  faux->Repondre("Creer", [&](uint32_t& cree) {
    cree = Cours({.place = 3, .duree = 2, .etat = Pose, .semaines = SemainesOccupation({1, 2}), .parente = CoursPere});
    const uint32_t f1 = Cours({.place = 3, .duree = 2, .etat = Pose, .semaines = SemainesOccupation({1}),
                               .parente = CoursFils});
    // f2 holds room C1 but is still to be placed (APoser), so C1 must not appear among the
    // recorded rooms; f1 is placed and gives B12. The father gets no room link here, so the result
    // can come only from the children.
    const uint32_t f2 = Cours({.place = 4, .duree = 2, .etat = APoser, .semaines = SemainesOccupation({2}),
                               .parente = CoursFils});
    Fils(cree, f1);
    Fils(cree, f2);
    Relation(salle, f1, SemainesOccupation({1}));
    Relation(autreSalle, f2, SemainesOccupation({2}));
    return Ref<IResultat>();
  });
  const uint32_t d = Demande();
  ASSERT_EQ(service->ModifierEtatDemandeTableau({d}, tdrDemandeValidee, HexaLogin(CrypterIdentifiant("X")),
                                                OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(Lignes(d, 1u << erd_Affectes), std::vector<uint32_t>{salle});
}

TEST_F(ServiceDemandeReservation, AnAnswerNeedsTheCurrentUsersLoginAndAnOpenWeek) {
  uint32_t cours = 0;
  const uint32_t d = Demande(&cours);
  // The request is made before this user is connected; from here on the login given with an answer
  // has to be the current user's.
  ConnecterAvecDroits({});
  const std::string moi = HexaLogin(BaseUtilisateurs().GetIdentifiantUtilisateurCourant());
  for (const std::string& autre : {HexaLogin(CrypterIdentifiant("AUTRE")), std::string("00"), std::string()}) {
    // EchecLeve rather than ClasseResultatLeve: under OOT_AnnulerSiErreur the reason sits inside
    // the raised array result.
    EXPECT_EQ(EchecLeve([&] { service->ModifierEtatDemandeTableau({d}, tdrDemandeRefusee, autre, OOT_AnnulerSiErreur); }),
              "TResultatBaseDroitsInsuffisants");
  }
  EXPECT_EQ(Lue(d).EtatDemande, tdrDemandeAttente);
  // All its weeks locked: no answer.
  auto* temps = dynamic_cast<TParametresTemps*>(base->EnsembleParametres(TParametresTemps::kNom));
  temps->SetDomaineVerrouillage(SemainesDemande({1, 2}));
  EXPECT_EQ(EchecLeve([&] { service->ModifierEtatDemandeTableau({d}, tdrDemandeRefusee, moi, OOT_AnnulerSiErreur); }),
            "TResultatBaseAnnulationTraitementAvecErreur");
  temps->SetDomaineVerrouillage(SemainesDemande({}));
  // Refused by the current user: the course goes.
  ASSERT_EQ(service->ModifierEtatDemandeTableau({d}, tdrDemandeRefusee, moi, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lue(d).EtatDemande, tdrDemandeRefusee);
  EXPECT_EQ(HexaLogin(Lue(d).Repondant), moi);
  // Every week, no lock state.
  std::string semaines = "{";
  // Builds the text the fake records for a set of weeks, "{1 2 3" and so on up to 52, the closing
  // brace being added below. The request covers weeks 1 and 2 only, yet the deletion of its course
  // names the 52 weeks.
  for (int w = 1; w <= 52; ++w) semaines += (w > 1 ? " " : "") + std::to_string(w);
  EXPECT_EQ(Appels("SupprimerTableau("),
            std::vector<std::string>{"SupprimerTableau([" + std::to_string(cours) + "], " + semaines + "}, {}, 0)"});
}

TEST_F(ServiceDemandeReservation, ThreeRequestsTheSecondFailingUnderEachOption) {
  // The array is passed as a, b, c with b failing in the middle, so a shows whether work already
  // done is undone and c whether the loop went on.
  const uint32_t a = Demande(), b = Demande(), c = Demande();
  const std::string moi = HexaLogin(CrypterIdentifiant("X"));
  // b answered already: refusing it fails.
  ASSERT_EQ(service->ModifierEtatDemandeTableau({b}, tdrDemandeAnnulee, moi, OOT_AnnulerSiErreur), nullptr);
  // resultat starts with "! " when the array result was raised; otherwise it is the class followed
  // by the number of successes. Cancelling leaves a and c waiting; continuing refuses both, hence
  // the 2.
  struct TCas {
    TypeOptionOperationTableau option;
    std::string resultat;
    uint8_t etatA, etatC;
  } cas[] = {
      {OOT_AnnulerSiErreur, "! TResultatBaseModificationTableauPartielle", tdrDemandeAttente, tdrDemandeAttente},
      {OOT_ContinuerSiErreur, "TResultatBaseModificationTableauPartielle 2", tdrDemandeRefusee, tdrDemandeRefusee},
      {OOT_ContinuerSiErreurRetourSucces, "TResultatBaseModificationTableauPartielle 2", tdrDemandeRefusee,
       tdrDemandeRefusee},
  };
  for (const TCas& k : cas) {
    SCOPED_TRACE(static_cast<int>(k.option));
    // (each case on requests waiting again)
    for (uint32_t d : {a, c}) {
      // Written straight into the table, since the service counts a return to waiting as an error.
      // Only the state is put back; the other fields keep what the previous case left.
      TypeDemandeReservationMemoire r = Lue(d);
      r.EtatDemande = tdrDemandeAttente;
      ASSERT_FALSE(Ref<IResultat>(demandes->ModifierArticle(d, &r)));
    }
    std::string obtenu;
    try {
      Ref<IResultat> r = service->ModifierEtatDemandeTableau({a, b, c}, tdrDemandeRefusee, moi, k.option);
      auto* t = dynamic_cast<TResultatOperationTableau*>(r.get());
      obtenu = Classe(r) + (t ? " " + std::to_string(t->GetNombreSucces()) : "");
    } catch (EResultat& e) {
      obtenu = "! " + Classe(e.GetResultat());
    }
    EXPECT_EQ(obtenu, k.resultat);
    EXPECT_EQ(Lue(a).EtatDemande, k.etatA);
    EXPECT_EQ(Lue(b).EtatDemande, tdrDemandeAnnulee);
    EXPECT_EQ(Lue(c).EtatDemande, k.etatC);
  }
}

TEST_F(ServiceDemandeReservation, RecipientsTheLastOneKept) {
  const uint32_t d = Demande();
  // The list is read back rather than assumed to be just Gestion, so the steps below work for
  // whatever number of recipients the request has.
  const std::vector<std::string> avant = Destinataires(d);
  ASSERT_FALSE(avant.empty());
  // One that the request does not have: nothing.
  EXPECT_EQ(service->SupprimerDemandeReservationDestinatairesTableau({d}, {"PERSONNE"}, {}, OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(Destinataires(d), avant);
  // Each one in turn: the last stays.
  std::vector<std::string> groupes(avant.begin(), avant.end());
  // With the recipients all named in one call, the request refuses it whole: the list is unchanged
  // rather than cut down to one, even with an option that continues after errors.
  Ref<IResultat> r =
      service->SupprimerDemandeReservationDestinatairesTableau({d}, {}, groupes, OOT_ContinuerSiErreurRetourSucces);
  EXPECT_EQ(Classe(r), "TResultatBaseSuppressionTableauPartielle");
  EXPECT_EQ(Destinataires(d), avant);
  // i + 1 < size() stops before the last recipient and, size_t being unsigned, also holds for an
  // empty list, where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < groupes.size(); ++i)
    ASSERT_EQ(service->SupprimerDemandeReservationDestinatairesTableau({d}, {}, {groupes[i]}, OOT_AnnulerSiErreur),
              nullptr);
  EXPECT_EQ(Destinataires(d), std::vector<std::string>{groupes.back()});
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->SupprimerDemandeReservationDestinatairesTableau({d}, {}, {groupes.back()}, OOT_AnnulerSiErreur);
            }),
            "TResultatBaseSuppressionTableauPartielle");
}

TEST_F(ServiceDemandeReservation, DeletionCourseLinkAndCourseRemaking) {
  uint32_t cours = 0;
  const uint32_t d = Demande(&cours);
  // Waiting: only when forced; its lines and recipients go with it.
  EXPECT_EQ(ClasseResultatLeve([&] { service->SupprimerTableau({d}, false, OOT_AnnulerSiErreur); }),
            "TResultatBaseSuppressionTableauPartielle");
  // A course already made: no second one.
  std::vector<uint32_t> crees{9};
  Ref<IResultat> r = service->CreerCoursTableau({d}, crees, OOT_ContinuerSiErreur);
  EXPECT_EQ(Classe(r), "TResultatBaseCreationTableauPartielle");
  // crees started with a 9 in it: the service empties the list it is given instead of adding to
  // it.
  EXPECT_TRUE(crees.empty());
  // The link taken off: the course can be made again.
  EXPECT_EQ(ClasseResultatLeve([&] { service->SupprimerLienDuCours(cours + 100); }), "TResultatBaseContexteIncorrect");
  // cours + 100 above is a number the request is not linked to, hence the refusal. The right
  // number clears the link, and a cleared link is what lets CreerCoursTableau succeed below.
  ASSERT_EQ(service->SupprimerLienDuCours(cours), nullptr);
  EXPECT_EQ(Lue(d).Cours, 0u);
  ASSERT_EQ(service->CreerCoursTableau({d}, crees, OOT_AnnulerSiErreur), nullptr);
  ASSERT_EQ(crees.size(), 1u);
  EXPECT_EQ(Lue(d).Cours, crees[0]);
  // Forced this time, the deletion passes on a waiting request. It is the only request at this
  // point, so the line and recipient tables must be empty too.
  ASSERT_EQ(service->SupprimerTableau({d}, true, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(demandes->NombreArticles(), 0);
  EXPECT_EQ(TableDemandesReservationRessourcesCourante()->NombreArticles(), 0);
  EXPECT_EQ(TableDemandesReservationDestinatairesCourante()->NombreArticles(), 0);
  // Answered: deleted without force.
  const uint32_t e = Demande();
  ASSERT_EQ(service->ModifierEtatDemandeTableau({e}, tdrDemandeAnnulee, "", OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(service->SupprimerTableau({e}, false, OOT_AnnulerSiErreur), nullptr);
}

TEST_F(ServiceDemandeReservation, AUserNotAllowedOnTheServerIsRefused) {
  const uint32_t d = Demande();
  ConnecterAvecDroits({});
  // ConnecterAvecDroits({}) alone still lets a user answer a request, as an earlier test does;
  // with the server profile set to 1 as well, the calls below are refused.
  BaseUtilisateurs().SetNumeroProfilServeurCourant(1);
  uint32_t cours = 0, cree = 0;
  std::vector<uint32_t> crees;
  const std::vector<std::function<void()>> appels = {
      [&] { service->Creer(prof, 1, SemainesDemande({1}), 0, 0, 0, 0, 3, eld_Libre, {salle}, {}, {}, cours, cree); },
      [&] { service->SupprimerTableau({d}, true, OOT_AnnulerSiErreur); },
      [&] { service->AjouterDemandeReservationDestinatairesTableau({d}, {"A"}, {}, OOT_ContinuerSiErreur); },
      [&] { service->CreerCoursTableau({d}, crees, OOT_ContinuerSiErreur); },
  };
  for (size_t i = 0; i < appels.size(); ++i) {
    SCOPED_TRACE(i);
    // The deletion, index 1, raises an array result with the refusal inside; the other three raise
    // the refusal directly, even with the option that continues after errors.
    EXPECT_EQ(i == 1 ? EchecLeve(appels[i]) : ClasseResultatLeve(appels[i]), "TResultatBaseDroitsInsuffisants");
  }
  EXPECT_EQ(demandes->NombreArticles(), 1);
}

// The same service with the course service of the base's own list.
class DemandeReservationCoursReel : public EssaiPlanningOccupations {
 protected:
  void SetUp() override {
    EssaiPlanningOccupations::SetUp();
    if (HasFatalFailure()) return;
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    service = ServiceDeListe<IServiceDemandeReservation>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiPlanningOccupations::TearDown();
  }
  Ref<IServiceDemandeReservation> service;
};

TEST_F(DemandeReservationCoursReel, TheRequestsCourseIsImposedAtThePlaceAndProtectedForItsRecipients) {
  const uint32_t prof = Ressource(GenreProfesseur, "Prof");
  const uint32_t salle = Ressource(GenreSalle, "B12");
  const uint32_t matiere = [&] {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, "RES");
    SetLibelleMatiere(m, "Reservation");
    uint32_t a = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetMatiere>(base)->CreerArticle(&m, a)));
    return a;
  }();
  uint32_t cours = 0, d = 0;
  ASSERT_EQ(service->Creer(prof, 2, DomaineVersHebdomadaire(SemainesOccupation({1, 2})), matiere, 0, 0, 0, 3,
                           eld_Libre, {prof, salle}, {}, {}, cours, d),
            nullptr);
  ASSERT_NE(cours, 0u);
  // DUPONT and Gestion are added once the course exists, so its protections have to be brought up
  // to date by the real course service.
  ASSERT_EQ(service->AjouterDemandeReservationDestinatairesTableau({d}, {"DUPONT"}, {"Gestion"}, OOT_AnnulerSiErreur),
            nullptr);
  TypeCoursMemoire c{};
  ASSERT_TRUE(TCours::Lire(cours, c));
  EXPECT_EQ(c.Etat, Impose);
  EXPECT_EQ(c.Place, 3u);
  EXPECT_EQ(c.Duree, 2u);
  EXPECT_EQ(c.Matiere, matiere);
  std::vector<uint32_t> protections;
  ListerProtectionsCours(cours, protections);
  std::vector<std::string> textes;
  for (const uint32_t p : protections) {
    TypeProtectionCoursMemoire r{};
    ASSERT_TRUE(TableProtectionsCoursCourante()->GetArticle(p, &r));
    textes.push_back(ConvertirDesignationUtilisateurEnTexte(r.Designation));
  }
  // Both lists are sorted because the order of the protections need not follow that of the
  // recipients. Equality of the full lists means one protection for each recipient and no leftover
  // from before the addition.
  std::sort(textes.begin(), textes.end());
  std::vector<std::string> destinataires;
  TDemandeReservationDestinataire::ListerTextesDestinataires(d, kGenresAdministreTous, destinataires);
  std::sort(destinataires.begin(), destinataires.end());
  EXPECT_EQ(textes, destinataires);
  // Two empty lists would also be equal, so the presence of DUPONT is checked apart.
  EXPECT_NE(std::find(textes.begin(), textes.end(), "DUPONT"), textes.end());
}

}  // namespace
}  // namespace tq
