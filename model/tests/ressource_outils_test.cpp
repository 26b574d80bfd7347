// The helpers of the resources table on the current base: a small planning
// (default articles, teachers, classes, a TD group and an option, rooms and
// a room group) walked, listed and looked up; the head count by the
// configuration; the number of rooms as one table of codes; compatible
// rooms; the new records; the duration and calendar texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/calendrier.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

using namespace essai;

// A fresh copy of this planning is built for each test, since gtest runs SetUp on a new fixture
// object every time. Records go in through the table's own creation call and their article numbers
// are kept in the members, so the tests compare article numbers and are free to change or delete
// records.
class RessourcesBaseCourante : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check the
    // lines below would run on a base that is not ready.
    if (HasFatalFailure()) return;
    table = TableRessourcesCourante();
    ASSERT_NE(table, nullptr);
    // The first letter of the name picks the member that receives the article number. "Site
    // principal" is created first, and NewRecordsByGenre expects a new room to come out with that
    // site.
    for (const char* nom : {"Site principal", "Annexe"}) {
      TypeSiteMemoire s{};
      SetNomSite(s, nom);
      uint32_t article = 0;
      Ref<IResultat> echec(base->ChercherTable("SITE")->CreerArticle(&s, article));
      (nom[0] == 'S' ? sitePrincipal : annexe) = article;
    }
    // One unnamed article per genre, created before the named ones. GenreGroupe is left out on
    // purpose of the tests that need a genre without a default article.
    for (uint8_t genre : {GenreProfesseur, GenreClasse, GenreTD, GenreOption, GenreSalle})
      defauts[genre] = Ajouter(Ressource(genre, ""));
    // Durand and Zola share the code "DUR" while Martin has "dur", which sets up the byte-for-byte
    // lookup; Durand alone has an identifier.
    durand = Ajouter(Ressource(GenreProfesseur, "Durand", "DUR", "ext-1"));
    martin = Ajouter(Ressource(GenreProfesseur, "Martin", "dur"));
    zola = Ajouter(Ressource(GenreProfesseur, "Zola", "DUR"));
    TypeRessourceMemoire c = Ressource(GenreClasse, "6B");
    c.Eleves.Calendrier = 3;
    c.Eleves.Cursus = 4;
    // 6B is created before 6A so that creation order and name order differ: a list sorted by name
    // gives 6A, 6B and one in article order gives 6B, 6A.
    c6b = Ajouter(c);
    // The rest of the record is reused, so 6A also has calendar 3 and cursus 4.
    c.Nom = Type_ChaineCourte30::DepuisTexte("6A");
    c6a = Ajouter(c);
    TypeRessourceMemoire td = Ressource(GenreTD, "TD1");
    td.Partition = 9;
    td.Eleves.Calendrier = 3;
    td1 = Ajouter(td);
    option = Ajouter(Ressource(GenreOption, "Latin"));
    // Two rooms are in the annexe and one on the main site. B13 has no capacity, and the 3 rooms
    // of Amphis make it a group.
    b12 = Ajouter(Salle("B12", 30, annexe, 1));
    b13 = Ajouter(Salle("B13", 0, sitePrincipal, 1));
    groupe = Ajouter(Salle("Amphis", 200, annexe, 3));
  }
  void TearDown() override {
    EssaiBaseCouranteModele::TearDown();
  }
  static TypeRessourceMemoire Ressource(uint8_t genre, const std::string& nom, const std::string& code = "",
                                        const std::string& identifiant = "") {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(code);
    r.Identifiant = Type_ChaineCourte80::DepuisTexte(identifiant);
    return r;
  }
  static TypeRessourceMemoire Salle(const std::string& nom, uint32_t capacite, uint32_t site, uint32_t salles) {
    TypeRessourceMemoire r = Ressource(GenreSalle, nom);
    r.EffectifSaisi = capacite;
    r.Salle.Site = site;
    r.Salle.NombreSalles = salles;
    return r;
  }
  // The record is taken by value, so whatever the creation writes into it stays out of the
  // caller's copy, which SetUp reuses for the second class. The check is an EXPECT because gtest's
  // ASSERT macros cannot be used in a function that returns a value.
  uint32_t Ajouter(TypeRessourceMemoire r) {
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << r.Nom.Texte();
    return article;
  }
  // The callback gets no argument: during the walk the table's cursor stands on the resource, and
  // the add helper reads it from there. Returning false lets the walk go on to the end.
  std::vector<uint32_t> Parcours(uint8_t genre) {
    std::vector<uint32_t> vus;
    PourChaqueRessourceDuGenre(genre, [&] {
      AjouterRessourceCouranteAListe(vus);
      return false;
    });
    return vus;
  }
  TParametresConfiguration& Configuration() {
    // A reference is returned, so a setter called on it is seen by the next helper that reads the
    // configuration.
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres("CFG"));
  }
  // Reads the whole record, lets the caller change some fields, then writes it all back, so the
  // untouched fields keep their values. A failed ASSERT leaves this helper but not the test that
  // called it.
  void Modifier(uint32_t article, const std::function<void(TypeRessourceMemoire&)>& changer) {
    TypeRessourceMemoire r{};
    ASSERT_TRUE(TRessource::Lire(article, r));
    changer(r);
    Ref<IResultat> echec(table->ModifierArticle(article, &r));
    ASSERT_EQ(echec.get(), nullptr);
  }

  TTraducteurModeleEssai traducteur;
  TNetRessource* table = nullptr;
  uint32_t sitePrincipal = 0, annexe = 0;
  // Indexed by genre; an entry left at 0 means the genre has no default article.
  uint32_t defauts[6] = {};
  uint32_t durand = 0, martin = 0, zola = 0, c6a = 0, c6b = 0, td1 = 0, option = 0, b12 = 0, b13 = 0, groupe = 0;
};

TEST_F(RessourcesBaseCourante, WalksByGenreAndCodeLeaveOutTheDefaultArticle) {
  // The option belongs to neither genre walked below, so finding the cursor still on it shows that
  // the walks put it back.
  ASSERT_TRUE(XiLire(table->GetXi(), option));
  EXPECT_EQ(Parcours(GenreProfesseur), (std::vector<uint32_t>{durand, martin, zola}));
  EXPECT_EQ(Parcours(GenreClasse), (std::vector<uint32_t>{c6a, c6b}));
  // The walk kept the cursor.
  EXPECT_EQ(XiArticleCourant(table->GetXi()), option);
  // Without a default article no resource is left out.
  const uint32_t g1 = Ajouter(Ressource(GenreGroupe, "G1")), g2 = Ajouter(Ressource(GenreGroupe, "G2"));
  EXPECT_EQ(Parcours(GenreGroupe), (std::vector<uint32_t>{g1, g2}));
  // A routine answering true stops the walk.
  int appels = 0;
  // The first teacher answers false and the second true, so the third is not reached, and the walk
  // itself returns true to tell it was stopped.
  EXPECT_TRUE(PourChaqueRessourceDuGenre(GenreProfesseur, [&] { return ++appels == 2; }));
  EXPECT_EQ(appels, 2);

  // Codes byte for byte: "dur" is another code than "DUR".
  std::vector<uint32_t> vus;
  PourChaqueRessourceDuCode(GenreProfesseur, "DUR", [&] {
    AjouterRessourceCouranteAEnsemble(vus);
    return false;
  });
  EXPECT_EQ(vus, (std::vector<uint32_t>{durand, zola}));

  std::vector<uint32_t> tous;
  // This walk covers all genres and keeps the default articles; the add helper does the filtering,
  // dropping teachers and rooms. The order is that of creation, hence 6B before 6A.
  PourChaqueRessource([&] {
    AjouterClasseTDOptionCouranteAListe(tous);
    return false;
  });
  EXPECT_EQ(tous, (std::vector<uint32_t>{defauts[GenreClasse], defauts[GenreTD], defauts[GenreOption], c6b, c6a,
                                         td1, option}));
}

TEST_F(RessourcesBaseCourante, LookupsAndLists) {
  EXPECT_EQ(ChercherRessourceSansCurseur(GenreSalle), defauts[GenreSalle]);
  EXPECT_EQ(GetRessourceParDefautGenre(GenreGroupe), 0u);
  TypeRessourceMemoire r;
  EXPECT_TRUE(LireRessourceParDefautGenre(GenreTD, r));
  EXPECT_EQ(r.Ident, table->IdentDe(defauts[GenreTD]));
  EXPECT_EQ(ChercherRessourceParIdentifiant(GenreProfesseur, "ext-1"), durand);
  // The genre is part of the search: "ext-1" exists, but on a teacher.
  EXPECT_EQ(ChercherRessourceParIdentifiant(GenreClasse, "ext-1"), 0u);
  // Most resources have no identifier: the empty one names none.
  EXPECT_EQ(ChercherRessourceParIdentifiant(GenreProfesseur, ""), 0u);
  // Names are matched without regard to case, unlike codes: "6a" finds "6A".
  EXPECT_EQ(NombreRessourcesDeNom(GenreClasse, "6a"), 1u);
  EXPECT_EQ(NombreRessourcesDeNom(GenreClasse, "6C"), 0u);
  EXPECT_EQ(GetGenreArticleRessource(groupe), GenreSalle);
  EXPECT_EQ(GetGenreArticleRessource(9999), 0);
  EXPECT_EQ(table->Code(durand), "DUR");
  EXPECT_EQ(table->NomDe(c6a), "6A");

  std::vector<uint32_t> a;
  // Each list helper returns the count and replaces the contents of the vector: the three entries
  // found here are gone when the rooms of the annexe are compared below.
  EXPECT_EQ(ListerRessourcesDuCalendrier(3, a), 3);
  EXPECT_EQ(a, (std::vector<uint32_t>{c6b, c6a, td1}));
  EXPECT_EQ(ListerRessourcesDuCursus(4, a), 2);
  EXPECT_EQ(ListerSallesDuSite(annexe, a), 2);
  EXPECT_EQ(a, (std::vector<uint32_t>{b12, groupe}));
  EXPECT_EQ(ListerRessourcesDeLaPartition(9, a), 1);
  EXPECT_EQ(a, (std::vector<uint32_t>{td1}));
  // Partition 0 stands for none. Most records here hold 0, yet they are not listed.
  EXPECT_EQ(ListerRessourcesDeLaPartition(0, a), 0);
  // Four records have this genre; the default room is the one left out.
  EXPECT_EQ(ListerRessourcesNonParDefaut(GenreSalle, a), 3);
  EXPECT_EQ(a, (std::vector<uint32_t>{groupe, b12, b13}));  // by name
  EXPECT_EQ(TRessource::ListerRessourcesDuGenre(GenreClasse, a), 2);
  EXPECT_EQ(a, (std::vector<uint32_t>{c6a, c6b}));
  EXPECT_EQ(ListerTDDeClasse(durand, a), 0);

  // The main resource.
  EXPECT_EQ(TRessource::GetRessourcePrincipale(durand), durand);
  EXPECT_EQ(TRessource::GetRessourcePrincipale(b12), b12);  // in no group
  EXPECT_EQ(TRessource::GetRessourcePrincipale(option), 0u);  // no partition
  EXPECT_EQ(TRessource::GetRessourcePrincipale(9999), 0u);

  // Rooms: a group by its number of rooms; sites.
  EXPECT_TRUE(VerifierRessource(groupe));
  EXPECT_FALSE(VerifierRessource(b12));
  EXPECT_EQ(TSalle::GetNombreSalles(groupe), 3u);
  EXPECT_EQ(TSalle::GetNombreSalles(durand), 0u);
  EXPECT_EQ(TSalle::GetGroupeDeSalle(b12), 0u);
  EXPECT_EQ(GetSiteRessource(groupe), annexe);
  EXPECT_EQ(GetSiteRessource(b13), sitePrincipal);
  EXPECT_EQ(GetSiteRessource(durand), 0u);
  // The helpers named "Courant" or "Courante" take no article: they read the record under the
  // cursor, which must be placed first.
  ASSERT_TRUE(XiLire(table->GetXi(), groupe));
  EXPECT_TRUE(EstGroupeDeSallesCourant());
  EXPECT_EQ(GetSiteRessourceCourante(), annexe);
  std::vector<uint32_t> liste = {c6a, groupe};
  EXPECT_TRUE(RessourceCouranteDansListe(liste));
}

// A deleted article keeps its record in the table's block, below and at the
// highest number alike: the helpers must answer none for it.
TEST_F(RessourcesBaseCourante, DeletedResourcesAreNone) {
  // B13 goes first, while the group still stands above it; the group, created last, then covers
  // the highest number.
  for (uint32_t article : {b13, groupe}) {
    Ref<IResultat> echec(table->SupprimerArticle(article));
    ASSERT_EQ(echec.get(), nullptr);
    EXPECT_FALSE(TRessource::Existe(article));
    EXPECT_EQ(table->Adresse(article), nullptr);
    EXPECT_EQ(GetGenreArticleRessource(article), 0);
    EXPECT_EQ(table->NomDe(article), "");
    EXPECT_EQ(GetSiteRessource(article), 0u);
    EXPECT_EQ(TRessource::GetRessourcePrincipale(article), 0u);
  }
  EXPECT_FALSE(VerifierRessource(groupe));
  EXPECT_EQ(TSalle::GetNombreSalles(groupe), 0u);
  EXPECT_TRUE(TRessource::Existe(b12));
}

TEST_F(RessourcesBaseCourante, HeadCountByGenreAndConfiguration) {
  // The room keeps its capacity of 30, which is stored in the same field as the entered head count
  // of the other genres.
  for (uint32_t a : {durand, c6a, b12})
    Modifier(a, [](TypeRessourceMemoire& r) {
      if (r.Genre != GenreSalle) r.EffectifSaisi = 20;
      r.EffectifCalcule = 25;
    });
  Modifier(c6b, [](TypeRessourceMemoire& r) { r.EffectifCalcule = 25; });  // none entered
  const uint32_t g = Ajouter(Ressource(GenreGroupe, "G"));
  Modifier(g, [](TypeRessourceMemoire& r) {
    r.EffectifSaisi = 20;
    r.EffectifCalcule = 25;
  });
  // Teachers and rooms give the entered figure in all four settings. With management by pupils, a
  // class gives its entered 20 if that has priority and is not zero, otherwise the computed 25;
  // without it, a class gives the entered figure even when it is 0. A group follows the priority
  // setting alone: 20 or 25.
  struct Cas {
    bool parEleves, saisiPrioritaire;
    uint32_t prof, salle, classe, classeSansSaisie, groupement;
  } cas[] = {{true, true, 20, 30, 20, 25, 20},
             {true, false, 20, 30, 25, 25, 25},
             {false, false, 20, 30, 20, 0, 25},
             {false, true, 20, 30, 20, 0, 20}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.parEleves) + std::to_string(c.saisiPrioritaire));
    Configuration().SetGestionParEleves(c.parEleves);
    Configuration().SetGestionEffectifSaisi(c.saisiPrioritaire);
    EXPECT_EQ(EffectifRessource(durand), c.prof);
    EXPECT_EQ(EffectifRessource(b12), c.salle);
    EXPECT_EQ(EffectifRessource(c6a), c.classe);
    EXPECT_EQ(TRessource::GetEffectif(c6b), c.classeSansSaisie);
    EXPECT_EQ(EffectifRessource(g), c.groupement);
  }
  ASSERT_TRUE(XiLire(table->GetXi(), b12));
  EXPECT_EQ(EffectifRessourceCourante(), 30u);
}

// The codes that rest on the contents of a room group and on the courses
// of the room (1 or more rooms in the group, used at once) come with the
// relation tables.
TEST_F(RessourcesBaseCourante, NumberOfRoomsCodes) {
  // A teacher and an unknown article give the same error code. For a single room, 0 and 1 are both
  // accepted and 3 would make it a group. For the group of 3, asking for 4 is an increase, 2 a
  // decrease, and 1 turns it back into a single room.
  struct Cas {
    uint32_t ressource;
    uint32_t nombre;
    int32_t code;
  } cas[] = {{durand, 2, kNombreSallesRessourceErronee}, {9999, 2, kNombreSallesRessourceErronee},
             {b12, 1, kNombreSallesAccepte},             {b12, 0, kNombreSallesAccepte},
             {b12, 3, kNombreSallesDevientGroupe},       {groupe, 4, kNombreSallesAugmente},
             {groupe, 3, kNombreSallesAccepte},          {groupe, 2, kNombreSallesDiminue},
             {groupe, 1, kNombreSallesDevientSalle}};
  for (const Cas& c : cas) {
    EXPECT_EQ(VerifierNombreSalles(c.ressource, c.nombre), c.code) << c.ressource << " " << c.nombre;
    // Unlike the walks, this check leaves the cursor on the resource it was given, except when
    // that resource is wrong.
    if (c.code != kNombreSallesRessourceErronee) {
      EXPECT_EQ(XiArticleCourant(table->GetXi()), c.ressource);
    }
  }
}

TEST_F(RessourcesBaseCourante, CompatibleRooms) {
  const std::vector<uint32_t> aucune;
  // Site 0 means any site. The minimum must stay strictly under the capacity: B12 holds 30, so 29
  // passes and 30 does not.
  struct Cas {
    uint32_t salle, site, minimum;
    bool compatible;
  } cas[] = {{b12, 0, 0, true},          {b12, annexe, 29, true},   {b12, annexe, 30, false},
             {b12, sitePrincipal, 0, false}, {b13, sitePrincipal, 500, true},  // no capacity: any head count
             {durand, 0, 0, false},     {9999, 0, 0, false}};
  for (const Cas& c : cas)
    EXPECT_EQ(EstSalleCompatible(c.salle, c.site, c.minimum, aucune), c.compatible) << c.salle << " " << c.minimum;
  // A required sub-family the room is not in.
  EXPECT_FALSE(EstSalleCompatible(b12, 0, 0, {7}));
  std::vector<uint32_t> salles;
  ChercherSallesCompatibles(annexe, 10, aucune, salles);
  EXPECT_EQ(salles, (std::vector<uint32_t>{groupe, b12}));  // by name
  // With no criteria the default room is listed too, and its empty name sorts first.
  TSalle::ListerSallesPourDemande(0, 0, aucune, salles);
  EXPECT_EQ(salles, (std::vector<uint32_t>{defauts[GenreSalle], groupe, b12, b13}));
}

// The same record is reused from genre to genre, which shows that each call resets it: the 40 of
// the room does not survive into the teacher. The last argument becomes the head count of a class
// or a room, but the 12 given for the TD group is dropped.
TEST_F(RessourcesBaseCourante, NewRecordsByGenre) {
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, GenreClasse, 28);
  EXPECT_EQ(r.Genre, GenreClasse);
  EXPECT_EQ(r.EstPublie, 1);
  EXPECT_EQ(r.DomaineModifie.Bits, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES));
  EXPECT_EQ(r.Eleves.Calendrier, 1u);
  EXPECT_EQ(r.Eleves.LiensSelonEleves, 1);
  EXPECT_EQ(r.EffectifSaisi, 28u);
  TRessource::InitialiserEnregistrement(r, GenreSalle, 40);
  EXPECT_EQ(r.Salle.NombreSalles, 1u);
  EXPECT_EQ(r.EffectifSaisi, 40u);
  EXPECT_EQ(r.Salle.Site, sitePrincipal);
  // The prefix has to be set before the call, because it is copied into the record when the record
  // is initialised.
  Configuration().SetIndicatifSMSDefaut("+33");
  TRessource::InitialiserEnregistrement(r, GenreProfesseur, 0);
  EXPECT_EQ(r.TelephonePortableIndicatif.Texte(), "+33");
  EXPECT_EQ(r.AvecReceptionSMS, 0);
  EXPECT_EQ(r.EffectifSaisi, 0u);
  TRessource::InitialiserEnregistrement(r, GenreTD, 12);
  EXPECT_EQ(r.EffectifSaisi, 0u);
  EXPECT_EQ(r.Eleves.Calendrier, 0u);
}

// The owner is the logged-in user wherever the users table's cursor stands.
TEST_F(RessourcesBaseCourante, ANewRecordIsOwnedByTheLoggedInUser) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  for (uint32_t numero : {901u, 902u}) {
    TypeUtilisateur u;
    InitialiserEnregistrementUtilisateur(u);
    u.Numero = numero;
    // Identifiers are stored encrypted, so the login below must pass the same name through the
    // same function to match.
    u.Identifiant = CrypterIdentifiant("PROPRIO" + std::to_string(numero));
    ASSERT_TRUE(b.AjouterUtilisateur(u));
  }
  b.DefinirUtilisateurCourant(CrypterIdentifiant("PROPRIO901"));
  // Moves the cursor to the other user after the login. An owner taken from the cursor would read
  // PROPRIO902.
  ASSERT_TRUE(b.ChercherUtilisateur(902));
  TypeRessourceMemoire r;
  TRessource::InitialiserEnregistrement(r, GenreGroupe, 0);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(r.Proprietaire), "PROPRIO901");
  // The users base is reached through a global function and not through the fixture, so the test
  // logs out and deletes its own two users. The lookup places the cursor that the deletion relies
  // on.
  b.EffacerUtilisateurCourant();
  for (uint32_t numero : {901u, 902u})
    if (b.ChercherUtilisateur(numero)) b.SupprimerUtilisateurCourant();
}

TEST_F(RessourcesBaseCourante, DurationTexts) {
  // 2 places an hour: 12 places are 6 hours.
  Modifier(durand, [](TypeRessourceMemoire& r) {
    // At 2 places an hour, the 45 places a week are 22.5 hours, shown as 22:30. The service quota
    // is in hundredths of an hour: 1850 is 18.50 hours.
    r.MaxHeuresJour = 12;
    r.MaxHeuresHebdo = 45;
    r.Professeur.QuotiteService = 1850;
  });
  ASSERT_TRUE(XiLire(table->GetXi(), durand));
  // The first argument chooses decimal hours over hours and minutes. The last one is the
  // separator; when it is empty each text falls back on its own, "h" here and "." for the service
  // quota, where "18.30" therefore means 18 hours 30 minutes.
  EXPECT_EQ(TexteMHJRessourceCourante(true, false, ""), "6,00");
  EXPECT_EQ(TexteMHJRessourceCourante(false, false, ""), "6h00");
  EXPECT_EQ(TexteMHHRessourceCourante(false, false, ":"), "22:30");
  EXPECT_EQ(TexteQuotiteServiceRessourceCourante(true, false, ""), "18,50");
  EXPECT_EQ(TexteQuotiteServiceRessourceCourante(false, false, ""), "18.30");
  ASSERT_TRUE(XiLire(table->GetXi(), martin));
  // Martin has no service quota, and zero is shown as a dash.
  EXPECT_EQ(TexteQuotiteServiceRessourceCourante(false, false, ""), "-");
}

TEST_F(RessourcesBaseCourante, TheCalendarTextNamesTheCalendar) {
  TypeCalendrierMemoire c;
  InitialiserCalendrier(c);
  SetLibelleCalendrier(c, "Semestres");
  uint32_t semestres = 0;
  // The creation returns null on success and fills in the article number, which is then the
  // calendar reference stored in the class.
  ASSERT_EQ(Ref<IResultat>(TableCalendrierCourante()->CreerArticle(&c, semestres)).get(), nullptr);
  Modifier(c6a, [semestres](TypeRessourceMemoire& r) { r.Eleves.Calendrier = semestres; });
  Modifier(c6b, [](TypeRessourceMemoire& r) { r.Eleves.Calendrier = 0; });
  ASSERT_TRUE(XiLire(table->GetXi(), c6b));
  // The text for calendar 0 is taken from the helper itself, so the comparison with the teacher
  // does not depend on its wording.
  const std::string sansCalendrier = TexteCalendrierRessourceCourante();
  ASSERT_TRUE(XiLire(table->GetXi(), c6a));
  EXPECT_EQ(TexteCalendrierRessourceCourante(), "Semestres");
  // A teacher has no calendar.
  ASSERT_TRUE(XiLire(table->GetXi(), durand));
  EXPECT_EQ(TexteCalendrierRessourceCourante(), sansCalendrier);
}

}  // namespace
}  // namespace tq
