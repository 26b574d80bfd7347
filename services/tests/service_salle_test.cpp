// The room and site services on the current base, run locally: room counts,
// site moves through groups, group membership, labels, the responsible's
// e-mail; sites with their journeys, their deletion's cascades and the site
// settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/sites.h"
#include "model/entities/trajet_site.h"
#include "replica/base/transactions.h"
#include "services/interfaces/service_cours.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_site.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

class ServiceSalle : public EssaiBaseCouranteModele {
 protected:
  // The order matters: the parent makes the base, the local base is installed, and only then are
  // services and tables taken from it.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    salles = ServiceDeListe<IServiceSalle>(base->ProxiesLocaux());
    sites = ServiceDeListe<IServiceSite>(base->ProxiesLocaux());
    // A fatal check, since the tests call through both references without testing them again.
    ASSERT_TRUE(salles && sites);
    cours = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceCours>());
    ressources = TableEntiteDe<TNetRessource>(base);
    tableSites = TableEntiteDe<TNetSite>(base);
    trajets = TableEntiteDe<TNetTrajetSite>(base);
    // The site must exist before its number is looked up; rooms made later are compared with that
    // number.
    GetSites().CreerSiteParDefaut();
    defaut = GetArticleSiteParDefaut(tableSites);
    ASSERT_NE(defaut, 0u);
  }
  // Undoes the setup in reverse: the local base is taken away and the connected user forgotten
  // before the parent releases its own part. Otherwise the limited user of one test would still be
  // connected in the next.
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    BaseUtilisateurs().EffacerUtilisateurCourant();
    EssaiBaseCouranteModele::TearDown();
  }

  // Makes a room whose two text arguments are the same code, with a head count of 20. The check is
  // not fatal, so after a failure the test goes on with the number it has, 0 at first.
  uint32_t Salle(const std::string& code) {
    uint32_t s = 0;
    EXPECT_EQ(salles->Creer(code, code, 20, s), nullptr);
    return s;
  }
  // A group of that count holding those rooms.
  uint32_t Groupe(const std::string& code, uint32_t nombre, const std::vector<uint32_t>& membres) {
    // A group is an ordinary room whose count has been raised. The count is set before the members
    // are added, because membership is refused when the group has too few places.
    const uint32_t g = Salle(code);
    EXPECT_EQ(salles->ModifierNombreSalles(g, nombre), nullptr);
    EXPECT_EQ(salles->ModifierGroupeDeSalleDuTableau(membres, g, OOT_AnnulerSiErreur), nullptr);
    return g;
  }
  uint32_t Site(const std::string& nom) {
    uint32_t s = 0;
    EXPECT_EQ(sites->Creer(nom, 0x00FF00, s), nullptr);
    return s;
  }
  // Starts from a zeroed record, so a failed read gives zeros and a message with the number, not
  // leftover memory.
  TypeRessourceMemoire Lue(uint32_t r) {
    TypeRessourceMemoire e{};
    EXPECT_TRUE(ressources->GetArticle(r, &e)) << r;
    return e;
  }
  // Reads the table again at each call, so it sees sites changed by a group's move or a site's
  // deletion.
  uint32_t SiteDe(uint32_t salle) { return Lue(salle).Salle.Site; }
  std::vector<uint32_t> SallesDe(uint32_t groupe) {
    std::vector<uint32_t> l;
    ListerSallesDuGroupe(groupe, l);
    return l;
  }
  // Journeys go both ways between two sites, so n sites have n times (n - 1) of them: 2 for two
  // sites, 6 for three, 12 for four.
  int32_t NombreTrajets() { return trajets->NombreArticles(); }

  Ref<IServiceSalle> salles;
  Ref<IServiceSite> sites;
  TFauxService* cours = nullptr;
  TNetRessource* ressources = nullptr;
  TNetSite* tableSites = nullptr;
  TNetTrajetSite* trajets = nullptr;
  // Article number of the default site, the value expected in Salle.Site for a new room.
  uint32_t defaut = 0;
};

TEST_F(ServiceSalle, ARoomIsMadeOnTheDefaultSiteWithOneLabel) {
  const uint32_t s = Salle("S1");
  const TypeRessourceMemoire r = Lue(s);
  EXPECT_EQ(r.Genre, GenreSalle);
  EXPECT_EQ(r.Salle.NombreSalles, 1u);
  EXPECT_EQ(r.Salle.Site, defaut);
  EXPECT_EQ(r.EffectifSaisi, 20u);
  const uint32_t libelle = ChercherLibelleSalle(s);
  EXPECT_NE(libelle, 0u);
  uint32_t encore = 0;
  // The room already has a label, so the call rewrites that one and gives back its number instead
  // of making a second. The 80 characters sent are cut to 73.
  EXPECT_EQ(salles->AjouterLibelleSalle(s, std::string(80, 'L'), encore), nullptr);
  EXPECT_EQ(encore, libelle);
  TypeLibelleSalleMemoire l{};
  ASSERT_TRUE(TableEntiteDe<TNetLibelleSalle>(base)->GetArticle(libelle, &l));
  EXPECT_EQ(l.Libelle.Texte(), std::string(73, 'L'));
  EXPECT_EQ(salles->EffacerLibelleSalle(s), nullptr);
  EXPECT_EQ(ChercherLibelleSalle(s), 0u);
  // No label left: nothing to do.
  EXPECT_EQ(salles->EffacerLibelleSalle(s), nullptr);
}

TEST_F(ServiceSalle, RoomCountsAcceptedAndRefusedInOrder) {
  const uint32_t seule = Salle("S1");
  const uint32_t membre = Salle("S2");
  const uint32_t autre = Salle("S3");
  // Three places for two rooms, which leaves the table below space to lower the count to exactly
  // the number of rooms held.
  const uint32_t groupe = Groupe("G", 3, {membre, autre});
  const uint32_t prof = RessourceEssai(base, GenreProfesseur, "P");
  // One row is one call: the room, the count asked, the result class expected, and the count
  // stored afterwards. An apres of 0 means that the record is not read, for the missing number and
  // for the teacher. Rows share their records: the group stays at 3 after its refusal, goes to 5,
  // then to 2, which its two rooms still allow.
  struct Cas {
    uint32_t salle, nombre;
    std::string classe;
    uint32_t apres;
  } cas[] = {
      {seule, 0, "TResultatBaseModificationImpossible", 1},
      {0xFFFF, 0, "TResultatBaseArticleInexistant", 0},
      {prof, 2, "TResultatBaseContexteIncorrect", 0},
      {seule, 1, "", 1},                                        // 0: unchanged
      {membre, 2, "TResultatBaseRessourceDansGroupe", 1},       // 5
      {groupe, 1, "TResultatBaseGroupeDeSalleNonVide", 3},      // 10
      {groupe, 5, "", 5},                                       // 2
      {groupe, 2, "", 2},                                       // 3
      {seule, 4, "", 4},                                        // 1
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.salle) + " " + std::to_string(c.nombre));
    // The inner check covers the calls that return normally and must give no result; a refusal
    // leaves the lambda before it is evaluated.
    EXPECT_EQ(ClasseResultatLeve([&] { EXPECT_EQ(salles->ModifierNombreSalles(c.salle, c.nombre), nullptr); }),
              c.classe);
    if (c.apres) { EXPECT_EQ(Lue(c.salle).Salle.NombreSalles, c.apres); }
  }
  // The array form gathers each room's refusal.
  Ref<IResultat> r = salles->ModifierNBSalleDuTableau({membre, seule}, 6, OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatBaseModificationTableauPartielle*>(r.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 1);
  EXPECT_EQ(Lue(seule).Salle.NombreSalles, 6u);
}

// The codes a group's count meets through its courses and rooms.
TEST_F(ServiceSalle, AGroupsCountAgainstItsRoomsAndCourses) {
  TNetCours* tableCours = TableEntiteDe<TNetCours>(base);
  TNetRelationCours* relations = TableEntiteDe<TNetRelationCours>(base);
  // A placed course of the group on place 0, with that many of its rooms.
  auto coursDuGroupe = [&](uint32_t groupe, int salles) {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = Pose;
    c.Place = 0;
    c.Duree = 1;
    // The mask 0x2 sets one bit. Courses and relations use the same one, and the place is the same
    // too, so two courses made by this helper fall at the same time.
    c.DomaineCours = TypeDomaine{0x2};
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(tableCours->CreerArticle(&c, article)));
    // Here salles is the lambda's parameter, a number, and hides the fixture's service of the same
    // name. One relation to the group is written per room the course uses.
    for (int i = 0; i < salles; ++i) {
      TypeRelationCoursMemoire r{};
      r.Ressource = groupe;
      r.Cours = article;
      r.Semaines = TypeDomaine{0x2};
      r.GenreRessource = GenreSalle;
      uint32_t relation = 0;
      EXPECT_FALSE(Ref<IResultat>(relations->CreerArticle(&r, relation)));
    }
  };
  // Full from the start, three rooms for three places, so lowering it to 2 would leave a room
  // without place.
  const uint32_t plein = Groupe("GP", 3, {Salle("A"), Salle("B"), Salle("C")});
  const uint32_t vide = Groupe("GV", 2, {});
  const uint32_t double_ = Groupe("GD", 2, {});
  // One course that needs two rooms by itself; with a count of 1 the group could not serve it.
  coursDuGroupe(double_, 2);
  // Two courses of one room each at the same time: neither needs two rooms, but together they do.
  // This is what separates this case from the one before it.
  const uint32_t simultane = Groupe("GS", 2, {});
  coursDuGroupe(simultane, 1);
  coursDuGroupe(simultane, 1);
  struct Cas {
    uint32_t groupe, nombre;
    std::string classe;
    uint32_t apres;
  } cas[] = {
      {plein, 2, "TResultatBaseNombreSallesTropFaible", 3},   // 7: three rooms held
      {vide, 1, "", 1},                                       // 4: a room again
      {double_, 1, "TResultatBasePlusDUneSalleUtilisee", 2},  // 8
      // 9: two courses of one room each on the same place and week.
      {simultane, 1, "TResultatBasePlusDUneSalleSimultanee", 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.groupe);
    EXPECT_EQ(ClasseResultatLeve([&] { EXPECT_EQ(salles->ModifierNombreSalles(c.groupe, c.nombre), nullptr); }),
              c.classe);
    // A refused count must leave the stored one as it was: 3 for the full group, 2 for the two
    // groups with courses. The empty group is the one that changes.
    EXPECT_EQ(Lue(c.groupe).Salle.NombreSalles, c.apres);
  }
  // 6, a resource that is no room, is refused by the service before the
  // count is weighed.
  EXPECT_EQ(VerifierNombreSalles(RessourceEssai(base, GenreGroupe, "G"), 2), kNombreSallesRessourceErronee);
}

TEST_F(ServiceSalle, TheRoomRightAndTheRoomProtection) {
  // The rooms and the site are made before the limited user connects, so that the refusals below
  // concern the changes and not the setup.
  const uint32_t s = Salle("S1");
  const uint32_t g = Salle("G");
  const uint32_t site = Site("Nord");
  ConnecterAvecDroits({27});
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierNombreSalles(s, 2); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierSite(s, site); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierEmailResponsable(s, "a@b"); }),
            "TResultatBaseDroitsInsuffisants");
  // Added where the operation named none: a caller's direct call only.
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierGroupeDeSalleDuTableau({s}, 0, OOT_AnnulerSiErreur); }),
            "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { salles->DissocierLesSallesDuGroupe(g); }), "TResultatBaseDroitsInsuffisants");
  uint32_t l = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { salles->AjouterLibelleSalle(s, "x", l); }), "TResultatBaseDroitsInsuffisants");
  // After this run of refusals the room is still on its first site and no transaction is left
  // open.
  EXPECT_EQ(SiteDe(s), defaut);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceSalle, TheResponsibleEMailIsCutAt50) {
  const uint32_t s = Salle("S1");
  // Sixty characters are accepted without a refusal and stored as fifty.
  EXPECT_EQ(salles->ModifierEmailResponsable(s, std::string(60, 'm')), nullptr);
  EXPECT_EQ(Lue(s).Salle.EmailResponsable.Texte(), std::string(50, 'm'));
  const uint32_t prof = RessourceEssai(base, GenreProfesseur, "P");
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierEmailResponsable(prof, "x"); }),
            "TResultatBaseContexteIncorrect");
}

TEST_F(ServiceSalle, AGroupTakesItsSiteToItsRoomsEachOnce) {
  const uint32_t a = Salle("A"), b = Salle("B"), c = Salle("C");
  // A group inside a group: the outer one holds A and the inner one, which holds B and C. A move
  // of the outer group has to go down two levels.
  const uint32_t interieur = Groupe("GI", 2, {b, c});
  const uint32_t exterieur = Groupe("GE", 2, {a, interieur});
  // A group reached again through its own room: each walked once.
  uint32_t cree = 0;
  // This closes a loop, since the inner group now also leads back to the outer one. A walk that
  // did not remember the rooms already seen would go round without end.
  ASSERT_EQ(salles->CreerRelationRessources(interieur, exterieur, cree, false), nullptr);
  const uint32_t nord = Site("Nord");
  EXPECT_EQ(salles->ModifierSite(exterieur, nord), nullptr);
  for (uint32_t s : {a, b, c, interieur, exterieur}) EXPECT_EQ(SiteDe(s), nord) << s;
  // Site 0 is not accepted as a destination here; it is treated as a site that does not exist.
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierSite(a, 0); }), "TResultatBaseArticleInexistant");
  const uint32_t prof = RessourceEssai(base, GenreProfesseur, "P");
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierSite(prof, nord); }), "TResultatBaseContexteIncorrect");
  // The group already there: its rooms are not walked.
  EXPECT_EQ(salles->ModifierSite(b, defaut), nullptr);
  EXPECT_EQ(salles->ModifierSite(interieur, nord), nullptr);
  EXPECT_EQ(SiteDe(b), defaut);
  // The first refusal cancels the rooms before it.
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierSiteDuTableau({b, prof}, nord, OOT_AnnulerSiErreur); }),
            "TResultatBaseModificationTableauPartielle");
  EXPECT_EQ(SiteDe(b), defaut);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceSalle, GroupMembershipWithinTheGroupsCount) {
  const uint32_t a = Salle("A"), b = Salle("B"), c = Salle("C"), d = Salle("D");
  const uint32_t g = Groupe("G", 3, {a, b});
  const uint32_t h = Groupe("H", 2, {});
  // One place left: two rooms are refused before any change.
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierGroupeDeSalleDuTableau({c, d}, g, OOT_AnnulerSiErreur); }),
            "TResultatBaseNombreSallesTropFaible");
  EXPECT_EQ(SallesDe(g), (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(salles->ModifierGroupeDeSalleDuTableau({c}, g, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(SallesDe(g).size(), 3u);
  // A room changes group; group 0 takes rooms out of theirs.
  EXPECT_EQ(salles->ModifierGroupeDeSalleDuTableau({a}, h, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(SallesDe(h), (std::vector<uint32_t>{a}));
  EXPECT_EQ(SallesDe(g), (std::vector<uint32_t>{b, c}));
  // B leaves G, while D, which is in no group, is accepted without a refusal.
  EXPECT_EQ(salles->ModifierGroupeDeSalleDuTableau({b, d}, 0, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(SallesDe(g), (std::vector<uint32_t>{c}));
  // D is a single room, with a count of 1, so it cannot receive members, and it cannot be emptied
  // as a group either.
  EXPECT_EQ(ClasseResultatLeve([&] { salles->ModifierGroupeDeSalleDuTableau({b}, d, OOT_AnnulerSiErreur); }),
            "TResultatBaseNombreSallesTropFaible");
  EXPECT_EQ(ClasseResultatLeve([&] { salles->DissocierLesSallesDuGroupe(d); }),
            "TResultatBaseModificationImpossible");
  // G still holds C at this point, so there is a room to take out.
  EXPECT_EQ(salles->DissocierLesSallesDuGroupe(g), nullptr);
  EXPECT_TRUE(SallesDe(g).empty());
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceSalle, SitesAreMadeWithTheirJourneysBothWays) {
  // With the default site this makes three sites, hence 3 times 2 journeys.
  Site("Nord");
  Site("Sud");
  EXPECT_EQ(NombreTrajets(), 6);
  const int32_t avant = tableSites->NombreArticles();
  // The fourth site brings the journeys to 4 times 3, and its name of 40 characters is cut to 30.
  const uint32_t est = Site(std::string(40, 'E'));
  EXPECT_EQ(NombreTrajets(), 12);
  TypeSiteMemoire s{};
  ASSERT_TRUE(tableSites->GetArticle(est, &s));
  EXPECT_EQ(NomSite(s), std::string(30, 'E'));
  // Set to -1 so that the 0 checked below must come from the journey and not from the variable's
  // first value.
  int32_t duree = -1;
  ASSERT_TRUE(ChercherDureeTrajetSite(trajets, est, defaut, duree));
  EXPECT_EQ(duree, 0);
  // A name taken, case aside: nothing made, journeys included.
  uint32_t double_ = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { sites->Creer("NORD", 0, double_); }), "TResultatBaseCreationImpossible");
  // Only the long-named site was added since the count was taken, and the refused one left neither
  // a record nor journeys.
  EXPECT_EQ(tableSites->NombreArticles(), avant + 1);
  EXPECT_EQ(NombreTrajets(), 12);
  EXPECT_EQ(ClasseResultatLeve([&] { sites->ModifierNom(est, "sud"); }), "TResultatBaseModificationImpossible");
  EXPECT_EQ(ClasseResultatLeve([&] { sites->ModifierNom(defaut, "X"); }), "TResultatBaseArticleParDefaut");
  // The default site refuses a new name but accepts a new colour.
  EXPECT_EQ(sites->ModifierCouleur(defaut, 7), nullptr);
  // One direction only.
  std::vector<uint32_t> deEst;
  ListerTrajetsDuSite(trajets, est, deEst);
  // Three other sites, and a journey each way with each of them.
  ASSERT_EQ(deEst.size(), 6u);
  TypeTrajetSiteMemoire t{};
  // The journey is read to learn its two ends, because the list does not tell in which direction
  // its first entry goes.
  ASSERT_TRUE(trajets->GetArticle(deEst[0], &t));
  EXPECT_EQ(sites->ModifierDureeTrajet(deEst[0], 15), nullptr);
  // The duration is changed from SiteA to SiteB; the way back is a record of its own and keeps 0.
  ASSERT_TRUE(ChercherDureeTrajetSite(trajets, t.SiteA, t.SiteB, duree));
  EXPECT_EQ(duree, 15);
  ASSERT_TRUE(ChercherDureeTrajetSite(trajets, t.SiteB, t.SiteA, duree));
  EXPECT_EQ(duree, 0);
}

TEST_F(ServiceSalle, ADeletedSiteSendsItsRoomsAndCoursesAway) {
  const uint32_t nord = Site("Nord");
  const uint32_t sud = Site("Sud");
  const uint32_t a = Salle("A"), b = Salle("B");
  ASSERT_EQ(salles->ModifierSite(a, nord), nullptr);
  // Without forcing, the site's rooms are sent to the default site. Nord's journeys go with it,
  // which leaves the two between the default site and Sud.
  EXPECT_EQ(sites->Supprimer(nord, false), nullptr);
  EXPECT_EQ(SiteDe(a), defaut);
  EXPECT_FALSE(tableSites->ExisteArticle(nord));
  EXPECT_EQ(NombreTrajets(), 2);
  // No course on the site: the course service is not asked.
  EXPECT_TRUE(cours->Appels().empty());
  EXPECT_EQ(ClasseResultatLeve([&] { sites->Supprimer(defaut, false); }), "TResultatBaseArticleParDefaut");
  // Forced, the default site leaves its rooms without site.
  ASSERT_EQ(salles->ModifierSite(b, sud), nullptr);
  EXPECT_EQ(sites->Supprimer(defaut, true), nullptr);
  EXPECT_EQ(SiteDe(a), 0u);
  EXPECT_EQ(SiteDe(b), sud);
  EXPECT_EQ(NombreTrajets(), 0);
  // No default site any more: the rooms cannot move and nothing goes.
  EXPECT_EQ(ClasseResultatLeve([&] { sites->Supprimer(sud, false); }), "TResultatBaseModificationTableauPartielle");
  EXPECT_TRUE(tableSites->ExisteArticle(sud));
  EXPECT_EQ(SiteDe(b), sud);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceSalle, ASiteDeletionAsksTheCourseServiceToTakeItsCoursesOff) {
  const uint32_t nord = Site("Nord");
  TypeCoursMemoire c{};
  // The course is written straight to its table with its site set, which is enough for the
  // deletion to find it.
  c.Site = nord;
  uint32_t unCours = 0;
  Ref<IResultat> echec(TableEntiteDe<TNetCours>(base)->CreerArticle(&c, unCours));
  ASSERT_FALSE(echec);
  EXPECT_EQ(sites->Supprimer(nord, false), nullptr);
  ASSERT_EQ(cours->Appels().size(), 1u);
  // Only the start of the call is compared, since its further arguments do not matter here: for
  // course 7 it must begin with ModifierSiteTableau([7], 0, where 0 takes the course off its site.
  EXPECT_EQ(cours->Appels()[0].rfind("ModifierSiteTableau([" + std::to_string(unCours) + "], 0,", 0), 0u)
      << cours->Appels()[0];
  // Its refusal keeps the site.
  const uint32_t sud = Site("Sud");
  c.Site = sud;
  echec = TableEntiteDe<TNetCours>(base)->CreerArticle(&c, unCours);
  ASSERT_FALSE(echec);
  cours->Repondre("ModifierSiteTableau", [](uint32_t&) -> Ref<IResultat> {
    Ref<IResultat> r(Nouveau<TResultatBaseModificationImpossible>());
    r->Declencher();
    return nullptr;
  });
  // The course service's refusal comes through with its own class, and the site's deletion stops
  // there.
  EXPECT_EQ(ClasseResultatLeve([&] { sites->Supprimer(sud, false); }), "TResultatBaseModificationImpossible");
  EXPECT_TRUE(tableSites->ExisteArticle(sud));
  // The default site and Sud remain with their journey each way, so Sud's journeys were kept along
  // with the site.
  EXPECT_EQ(NombreTrajets(), 2);
}

TEST_F(ServiceSalle, TheSiteSettingsReachTheSites) {
  // The settings are written through the service and read back from the shared object given by
  // GetSites(), the one that made the default site in the setup. The two limits differ, 3 and 4,
  // so that a mix-up between teachers and classes would show.
  sites->ModifierActivation(SurPauses);
  sites->ModifierActivationPause(2, true);
  sites->ModifierPositionPause(2, 5);
  sites->ModifierMaxChangementsProf(3);
  sites->ModifierMaxChangementsEleves(4);
  TSites& s = GetSites();
  EXPECT_EQ(s.GetActivation(), SurPauses);
  EXPECT_TRUE(s.EstPauseActive(2));
  EXPECT_EQ(s.GetPositionPause(2), 5);
  EXPECT_EQ(s.GetMaxChangements(GenreProfesseur), 3);
  EXPECT_EQ(s.GetMaxChangements(GenreClasse), 4);
}

}  // namespace
}  // namespace tq
