// The teacher service on the current base, run locally: identity and
// contact fields, the password rule, generated passwords, the service quota
// and its shares after the status, the weekly quotas, the day maxima and
// the preferred diplomas.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/civilite.h"
#include "model/entities/publication_internet.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/statut_professeur.h"
#include "model/settings/parametres_configuration.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "services/business/service_professeur.h"
#include "services/interfaces/service_professeur.h"
#include "model/tests/modele_essai.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// Fixture for the real teacher service, with the two parameter sets that steer its calculations.
// The helpers make teachers through the service, but write statuses and the password length
// setting directly into their tables.
class ServiceProfesseur : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&RessourcesEnLocal);
    service = ServiceDeListe<IServiceProfesseur>(base->ProxiesLocaux());
    ASSERT_TRUE(service);
    ressources = TableEntiteDe<TNetRessource>(base);
    // The parameter sets are found by name and cast to their types. A missing set or one of
    // another type gives null, which the assertion below stops before a test can use it.
    statutsProf = dynamic_cast<TParametresStatutProfesseur*>(base->EnsembleParametres(TParametresStatutProfesseur::kNom));
    configuration = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
    ASSERT_TRUE(statutsProf && configuration);
  }
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    // Some tests connect a user with few or no rights; this undoes it before the base is taken
    // down.
    BaseUtilisateurs().EffacerUtilisateurCourant();
    EssaiBaseCouranteModele::TearDown();
  }
  // The code also serves as the name, and the first name is the same for all, so only the code
  // tells the teachers of a test apart.
  uint32_t Professeur(const std::string& code) {
    uint32_t p = 0;
    EXPECT_EQ(service->Creer(code, code, "Jean", p), nullptr);
    return p;
  }
  // Writes a status directly into its table, with a name made unique by the counter. The optional
  // function runs last, just before the write, so it can fill or override any field.
  uint32_t Statut(int32_t annuel, int32_t t1, int32_t t3, int32_t t2Forfait = 0,
                  const std::function<void(TypeStatutProfesseurMemoire&)>& completer = {}) {
    TypeStatutProfesseurMemoire s;
    ViderEnregistrementStatut(s);
    SetNomStatut(s, "S" + std::to_string(++statuts));
    s.QuotiteAnnuelle = annuel;
    s.T1 = t1;
    s.T3 = t3;
    s.T2Forfait = t2Forfait;
    if (completer) completer(s);
    uint32_t article = 0;
    Ref<IResultat> echec(TableEntiteDe<TNetStatutProfesseur>(base)->CreerArticle(&s, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  TypeRessourceMemoire Lue(uint32_t r) {
    TypeRessourceMemoire e{};
    EXPECT_TRUE(ressources->GetArticle(r, &e)) << r;
    return e;
  }
  // The weekly values of the teacher's quota article, week 1 first.
  std::vector<int32_t> Semaines(uint32_t p) {
    const TFixedArrayOfValeurHebdomadaire* q =
        TableEntiteDe<TNetQuotitesProfesseur>(base)->QuotitesDe(ChercherQuotitesProfesseur(p));
    std::vector<int32_t> v;
    // The loop also tests q: a teacher without a quota article gives an empty list, which fails a
    // comparison with 52 values instead of reading through a null pointer. Week w lands at index w
    // - 1.
    for (int w = 1; q && w <= 52; ++w) v.push_back(q->GetValeur(w));
    return v;
  }
  // The publication setting of the password length, made on first use.
  void LongueurMotDePasse(const std::string& valeur) {
    TNetPublicationSurInternet* t = TablePublicationSurInternetCourante();
    // An assertion that fails in a helper leaves only the helper; the test that called it goes on,
    // already marked as failed.
    ASSERT_NE(t, nullptr);
    // Finds a variable by parent and name, or creates it. The record is read again after a
    // creation because the caller needs the Ident it has in the table.
    auto variable = [&](uint32_t pere, const char* nom, TypeHttpVariable type) {
      TypePublicationSurInternetMemoire v;
      uint32_t article = t->ChercherVariable(pere, nom, 0);
      if (!t->GetArticle(article, &v)) {
        THttpParametres::ViderEnregistrement(v);
        v.IdentPere = pere;
        v.Nom = Type_ChaineCourte30::DepuisTexte(nom);
        v.TypeVariable = type;
        v.Publie = 1;
        EXPECT_EQ(Ref<IResultat>(t->CreerArticle(&v, article)).get(), nullptr);
        EXPECT_TRUE(t->GetArticle(article, &v));
      }
      return std::pair{article, v};
    };
    // The category must come first, since its Ident is the parent under which the length setting
    // is looked up or made.
    const uint32_t espace = variable(0, "Espace", TypeHttpCategorie).second.Ident;
    auto [article, v] = variable(espace, "LongueurMotDePasse", TypeHttpCardinal);
    v.Valeur = Type_ChaineCourte255::DepuisTexte(valeur);
    ASSERT_EQ(Ref<IResultat>(t->ModifierArticle(article, &v)).get(), nullptr);
    // Reads the setting back through the accessor, which proves that the variable was put under
    // the parent and name where that accessor looks.
    ASSERT_EQ(THttpParametres::GetLongueurMotDePasse(), std::stoi(valeur));
  }

  Ref<IServiceProfesseur> service;
  TNetRessource* ressources = nullptr;
  TParametresStatutProfesseur* statutsProf = nullptr;
  TParametresConfiguration* configuration = nullptr;
  int statuts = 0;
};

TEST_F(ServiceProfesseur, ATeacherIsMadeWithItsFirstNamePasswordAndQuotaArticle) {
  const uint32_t p = Professeur("DUR");
  EXPECT_EQ(Lue(p).Genre, GenreProfesseur);
  EXPECT_EQ(Lue(p).Prenom.Texte(), "Jean");
  // Creation is given no password, yet the teacher has one.
  EXPECT_FALSE(Lue(p).MotDePasse.Texte().empty());
  EXPECT_NE(ChercherQuotitesProfesseur(p), 0u);
  ASSERT_EQ(service->EnleverQuotites(p), nullptr);
  // The first removal took the only quota article, so a second one has nothing to remove and is an
  // error, not a silent success.
  EXPECT_EQ(ClasseResultatLeve([&] { service->EnleverQuotites(p); }), "TResultatBaseArticleInexistant");
}

TEST_F(ServiceProfesseur, ATeacherIsDeletedWithOrWithoutItsQuotaArticle) {
  Ref<IServiceRessource> ressourcesService = ServiceDeListe<IServiceRessource>(base->ProxiesLocaux());
  ASSERT_TRUE(ressourcesService);
  const uint32_t avec = Professeur("AVEC"), sans = Professeur("SANS");
  // One teacher keeps the quota article made at creation and the other loses it, so the deletion
  // is tried both ways.
  ASSERT_EQ(service->EnleverQuotites(sans), nullptr);
  for (const uint32_t p : {avec, sans}) {
    SCOPED_TRACE(p);
    // An empty class name means that nothing was raised, so the deletion has to succeed without an
    // exception and also return null.
    EXPECT_EQ(ClasseResultatLeve([&] { EXPECT_EQ(ressourcesService->Supprimer(p), nullptr); }), "");
    EXPECT_FALSE(ressources->ExisteArticle(p));
    EXPECT_EQ(ChercherQuotitesProfesseur(p), 0u);
  }
}

TEST_F(ServiceProfesseur, ThePasswordRuleFollowsTheLengthSetting) {
  const uint32_t p = Professeur("DUR");
  // With the setting at 8, seven characters are refused and eight accepted. With 0 the rule does
  // not vanish: eleven are refused and twelve accepted.
  struct Cas {
    std::string reglage, motDePasse;
    bool accepte;
  };
  const std::string long40(40, 'k');
  for (const Cas& c : std::vector<Cas>{{"8", "abcdefg", false},
                                       {"8", "abcdefgh", true},
                                       {"0", "abcdefghijk", false},
                                       {"0", "abcdefghijkl", true},
                                       {"0", long40, true}}) {
    SCOPED_TRACE(c.reglage + " " + c.motDePasse);
    LongueurMotDePasse(c.reglage);
    // The password is read before each attempt, as the teacher already has one from creation or
    // from the case before.
    const std::string avant = Lue(p).MotDePasse.Texte();
    if (!c.accepte) {
      EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierMotDePasse(p, c.motDePasse); }),
                "TResultatBaseModificationElementImpossible");
      // A refused password leaves the previous one in place.
      EXPECT_EQ(Lue(p).MotDePasse.Texte(), avant);
      continue;
    }
    ASSERT_EQ(service->ModifierMotDePasse(p, c.motDePasse), nullptr);
    // Only the first 30 characters are stored, so the password of 40 is accepted but cut; the
    // shorter ones are compared whole.
    EXPECT_EQ(Lue(p).MotDePasse.Texte(), c.motDePasse.substr(0, 30));
  }
}

TEST_F(ServiceProfesseur, GeneratedPasswordsAreEachTeachersOwn) {
  const uint32_t a = Professeur("A"), b = Professeur("B");
  ASSERT_EQ(service->GenererAutomatiquementMotDePasseTableau({a, b}, 10, OOT_AnnulerSiErreur), nullptr);
  const std::string pa = Lue(a).MotDePasse.Texte(), pb = Lue(b).MotDePasse.Texte();
  EXPECT_EQ(pa.size(), 10u);
  EXPECT_EQ(pb.size(), 10u);
  EXPECT_NE(pa, pb);
  // A set drops duplicates, so ten distinct characters out of ten means that none is repeated.
  EXPECT_EQ(std::set<char>(pa.begin(), pa.end()).size(), 10u) << "no character twice";
  // Both ends of the range are tried: 0, and 31, which is one more than the stored password can
  // hold.
  for (uint32_t n : {0u, 31u})
    EXPECT_EQ(ClasseResultatLeve([&] { service->GenererAutomatiquementMotDePasseTableau({a}, n, OOT_AnnulerSiErreur); }),
              "TResultatBaseContexteIncorrect");
  // The two refused lengths must not have replaced the password made before.
  EXPECT_EQ(Lue(a).MotDePasse.Texte(), pa);
  // One password is never given to several teachers; one teacher, even
  // named twice, may be given it.
  for (auto option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur})
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierMotDePasseDuTableau({a, b}, "motdepasse-commun", option); }),
              "TResultatBaseModificationElementImpossible");
  EXPECT_EQ(Lue(a).MotDePasse.Texte(), pa);
  EXPECT_EQ(Lue(b).MotDePasse.Texte(), pb);
  // Two entries but a single teacher, so the password is not shared and the call goes through.
  ASSERT_EQ(service->ModifierMotDePasseDuTableau({a, a}, "motdepasse-seul", OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lue(a).MotDePasse.Texte(), "motdepasse-seul");
  EXPECT_EQ(Lue(b).MotDePasse.Texte(), pb);
}

TEST_F(ServiceProfesseur, IdentityFieldsAreCutToTheirWidthsOnTeachersOnly) {
  const uint32_t p = Professeur("DUR");
  const uint32_t groupe = RessourceEssai(base, GenreGroupe, "G");
  // Text that is too long is cut without an error: 60 characters of e-mail become 50, and the
  // postal code "6900112" becomes "69001".
  ASSERT_EQ(service->ModifierEmail(p, std::string(60, 'e')), nullptr);
  EXPECT_EQ(Lue(p).Email.Texte(), std::string(50, 'e'));
  ASSERT_EQ(service->ModifierCodePostal(p, "6900112"), nullptr);
  EXPECT_EQ(Lue(p).CodePostal.Texte(), "69001");
  ASSERT_EQ(service->ModifierAdresse1(p, "1 rue de la Paix"), nullptr);
  ASSERT_EQ(service->ModifierTelephonePortableIndicatifTableau({p}, "+33", OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lue(p).TelephonePortableIndicatif.Texte(), "+33");
  // The date is a floating-point number and its fraction is kept.
  ASSERT_EQ(service->ModifierDate(p, 30000.5), nullptr);
  EXPECT_EQ(Lue(p).InfoNaissanceDate, 30000.5);
  // 0 is accepted as no town, whereas an unknown number such as 999 is refused below.
  ASSERT_EQ(service->ModifierVille(p, 0), nullptr);
  ASSERT_EQ(service->ModifierReceptionSMS(p, true), nullptr);
  EXPECT_TRUE(Lue(p).AvecReceptionSMS);
  // The group is an existing resource of another kind, so these calls are refused because it is
  // not a teacher.
  for (auto f : std::vector<std::function<void()>>{[&] { service->ModifierEmail(groupe, "x@y"); },
                                                   [&] { service->ModifierReceptionSMS(groupe, true); },
                                                   [&] { service->ModifierPrenom(groupe, "X"); }})
    EXPECT_EQ(ClasseResultatLeve(f), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierVille(p, 999); }), "TResultatBaseArticleInexistant");
  // A missing civility is reported before the teacher is read.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierCivilite(999, 0); }), "TResultatBaseArticleInexistant");
  // With no rights at all the call that worked above is refused; with right 17 alone a change of
  // identity passes.
  ConnecterAvecDroits({});
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierEmail(p, "x@y"); }), "TResultatBaseDroitsInsuffisants");
  ConnecterAvecDroits({17});
  EXPECT_EQ(service->ModifierNomJF(p, "Martin"), nullptr);
  EXPECT_EQ(Lue(p).NomJF.Texte(), "Martin");
}

TEST_F(ServiceProfesseur, TheServiceQuotaIsSplitAfterTheStatus) {
  // With the T3 minimum at 0 and statuses whose T3 is 0, the service is shared between T1 and T2
  // only.
  statutsProf->SetT3Min(0);
  const uint32_t p = Professeur("DUR");
  // An annual quota of 1800 with a T1 of 1500 gives T1 five sixths of the service.
  const uint32_t s = Statut(1800, 1500, 0);
  ASSERT_EQ(service->ModifierStatut(p, s, false), nullptr);
  struct Cas {
    int32_t service, t1, t2, t3;
  };
  // 900 x 1500 / 1800 = 750 for T1, which leaves 150 for T2. At 50000000 the exact T1 is
  // 41666666.67, stored as 41666667, and T2 takes 8333333 so that the sum still equals the
  // service. The product 50000000 x 1500 does not fit in 32 bits, so it needs a wider type.
  for (const Cas& c : std::vector<Cas>{{900, 750, 150, 0}, {50000000, 41666667, 8333333, 0}}) {
    SCOPED_TRACE(c.service);
    ASSERT_EQ(service->ModifierQuotiteService(p, c.service), nullptr);
    const TypeRessourceProfesseur q = Lue(p).Professeur;
    EXPECT_EQ(q.QuotiteService, static_cast<uint32_t>(c.service));
    EXPECT_EQ(q.QuotiteT1, c.t1);
    EXPECT_EQ(q.QuotiteT2, c.t2);
    EXPECT_EQ(q.QuotiteT3, c.t3);
  }
  // 50000000 was accepted just above, so the bound is inclusive and one more is refused.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotiteService(p, 50000001); }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(Lue(p).Professeur.QuotiteService, 50000000u);

  // A status without T1 gives no T2, and no division by zero is stored.
  const uint32_t sansT1 = Statut(1800, 0, 0);
  ASSERT_EQ(service->ModifierStatut(p, sansT1, false), nullptr);
  EXPECT_EQ(Lue(p).Professeur.QuotiteT2, 0);
  // Setting T1 by hand also leaves T2 at 0, since this status gives no ratio between the two.
  ASSERT_EQ(service->ModifierQuotiteT1(p, 500), nullptr);
  EXPECT_EQ(Lue(p).Professeur.QuotiteT2, 0);
  const uint32_t vide = Statut(0, 0, 0);
  // The empty status itself can be assigned; it is the next quota change that fails, for want of
  // an annual quota to divide by.
  ASSERT_EQ(service->ModifierStatut(p, vide, false), nullptr);
  // A copy of the whole record, to check that the refused change altered neither the share nor the
  // service.
  const TypeRessourceMemoire avant = Lue(p);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotiteService(p, 900); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(Lue(p).Professeur.QuotiteT1, avant.Professeur.QuotiteT1);
  EXPECT_EQ(Lue(p).Professeur.QuotiteService, avant.Professeur.QuotiteService);
  // Nor a share that 32 bits cannot hold.
  ASSERT_EQ(service->ModifierStatut(p, Statut(1, 1, 0), false), nullptr);
  // The minimum is raised only after the status has been given, so the refusal can come from the
  // quota change alone. With an annual quota of 1, a service of 900 then leads to a share beyond
  // 2147483647.
  statutsProf->SetT3Min(2000000000);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotiteService(p, 900); }), "TResultatBaseContexteIncorrect");
  // The service is not stored when one of its shares cannot be, so record and shares stay in step.
  EXPECT_NE(Lue(p).Professeur.QuotiteService, 900u);
}

TEST_F(ServiceProfesseur, TheServiceIsSpreadOverTheWeeksByTheSettings) {
  struct Cas {
    bool annuel, cfa;
    int32_t attendu;
  };
  // With annual contributions, 5200 over 52 weeks gives 100 a week, or 126 once the CFA setting is
  // on. Without them the 5200 goes unchanged into every week.
  for (const Cas& c : std::vector<Cas>{{true, false, 100}, {true, true, 126}, {false, false, 5200}}) {
    SCOPED_TRACE(std::to_string(c.annuel) + std::to_string(c.cfa));
    statutsProf->SetApportEnAnnuel(c.annuel);
    // The settings outlive a pass of the loop, so the CFA is switched off again before the next
    // teacher is prepared.
    configuration->SetActivationCFA(false);
    // The expected value makes the code different in each case, so every pass works on a new
    // teacher: P100, P126, P5200.
    const uint32_t p = Professeur("P" + std::to_string(c.attendu));
    ASSERT_EQ(service->ModifierStatut(p, Statut(1800, 1500, 0), false), nullptr);
    // A service that was 0 is spread, CFA or not.
    ASSERT_EQ(service->ModifierQuotiteService(p, 0), nullptr);
    // The CFA is switched on only once the service stands at 0, so the change to 5200 starts from
    // 0 in every case.
    configuration->SetActivationCFA(c.cfa);
    ASSERT_EQ(service->ModifierQuotiteService(p, 5200), nullptr);
    EXPECT_EQ(Semaines(p), std::vector<int32_t>(52, c.attendu));
    // With the CFA counters a service that was not 0 leaves the weeks.
    if (c.cfa) {
      ASSERT_EQ(service->ModifierQuotiteService(p, 4100), nullptr);
      // The weeks still hold the value spread for 5200, although the service has moved to 4100.
      EXPECT_EQ(Semaines(p), std::vector<int32_t>(52, c.attendu));
    }
  }
}

TEST_F(ServiceProfesseur, AStatusSetsItsWeeklyQuotaOnItsApplicationWeeks) {
  statutsProf->SetApportEnAnnuel(false);
  const uint32_t p = Professeur("DUR");
  // The function completes the status with a weekly quota and the weeks it applies to, which the
  // plain helper leaves out.
  const uint32_t s = Statut(1800, 1500, 0, 0, [](TypeStatutProfesseurMemoire& st) {
    st.QuotiteHebdomadaire = 3500;
    // Bit n of the domain stands for week n, so this selects weeks 2 and 40.
    st.DomaineApplication.Bits = (uint64_t{1} << 2) | (uint64_t{1} << 40);
  });
  // The last argument is true here, where the other tests pass false; with it the weekly quota of
  // the status is written into the teacher's weeks.
  ASSERT_EQ(service->ModifierStatut(p, s, true), nullptr);
  std::vector<int32_t> attendu(52, 0);
  // Weeks count from 1 and the vector from 0, so weeks 2 and 40 are at indexes 1 and 39. All the
  // others must be 0.
  attendu[1] = attendu[39] = 3500;
  EXPECT_EQ(Semaines(p), attendu);
}

TEST_F(ServiceProfesseur, AWeeklyQuotaBeyondTheBoundTakesItsNewArticleBack) {
  const uint32_t p = Professeur("DUR");
  // Without a quota article the next change has to create one, which must disappear again if the
  // value is refused.
  ASSERT_EQ(service->EnleverQuotites(p), nullptr);
  TNetQuotitesProfesseur* quotites = TableEntiteDe<TNetQuotitesProfesseur>(base);
  const int32_t avant = quotites->NombreArticles();
  // The whole base is written to a string, so that any trace left by the refused call would show,
  // not just a different number of articles.
  const std::string octets = EcrireBaseModele(*base);
  TypeDomaineHebdomadaire d{};
  d.Inclure(5);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotiteHebdomadaire(p, 50000001, d); }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(quotites->NombreArticles(), avant);
  // The comparison is wrapped in a truth test so that a failure prints the message and not the
  // full contents of the base.
  EXPECT_TRUE(EcrireBaseModele(*base) == octets) << "the base is written as it was";
  ASSERT_EQ(service->ModifierQuotiteHebdomadaire(p, 700, d), nullptr);
  // The domain holds only week 5, found at index 4; its neighbour, week 6, must still equal week
  // 1.
  EXPECT_EQ(Semaines(p)[4], 700);
  EXPECT_EQ(Semaines(p)[5], Semaines(p)[0]);
  // Called directly, the weekly operations ask the teachers' right.
  ConnecterAvecDroits({});
  // The value 1 is well within the bound, so only the missing right can cause the refusal.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierQuotiteHebdomadaire(p, 1, d); }),
            "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { service->AffecterQuotites(p, 1); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { service->EnleverQuotites(p); }), "TResultatBaseDroitsInsuffisants");
}

TEST_F(ServiceProfesseur, DayMaximaAreBoundedAndWrittenWhenChanged) {
  const uint32_t p = Professeur("DUR");
  const int32_t jours = TServiceProfesseur::NombreMaxJoursParSemaine();
  struct Cas {
    // Each case pairs a setter with its upper bound and a pointer to the field it writes, so one
    // loop can check all three. The half-days are bounded by twice the days of a week.
    std::function<Ref<IResultat>(int32_t)> modifier;
    int32_t borne;
    int32_t TypeRessourceMemoire::*champ;
  };
  for (const Cas& c : std::vector<Cas>{
           {[&](int32_t v) { return service->ModifierJoursParAnMaximum(p, v); }, 364,
            &TypeRessourceMemoire::JoursParAnMaximum},
           {[&](int32_t v) { return service->ModifierJoursParSemaineMaximum(p, v); }, jours,
            &TypeRessourceMemoire::JoursParSemaineMaximum},
           {[&](int32_t v) { return service->ModifierDemiJoursParSemaineMaximum(p, v); }, 2 * jours,
            &TypeRessourceMemoire::DemiJoursParSemaineMaximum}}) {
    // The bound itself is allowed. One more is refused, and the field then keeps the bound written
    // just before.
    ASSERT_EQ(c.modifier(c.borne), nullptr);
    EXPECT_EQ(Lue(p).*c.champ, c.borne);
    EXPECT_EQ(ClasseResultatLeve([&] { c.modifier(c.borne + 1); }), "TResultatBaseContexteIncorrect");
    EXPECT_EQ(Lue(p).*c.champ, c.borne);
  }
  // The room is not a teacher, so with the continuing option the collector counts a single success
  // and the teacher still gets the 200.
  Ref<IResultat> r = service->ModifierJoursParAnMaximumTableau({p, RessourceEssai(base, GenreSalle, "S")}, 200,
                                                               OOT_ContinuerSiErreur);
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  EXPECT_EQ(collecteur->GetNombreSucces(), 1);
  EXPECT_EQ(Lue(p).JoursParAnMaximum, 200);
}

TEST_F(ServiceProfesseur, PreferredDiplomasAreClassesTDsOrOptions) {
  const uint32_t a = Professeur("A"), b = Professeur("B");
  const uint32_t classe = RessourceEssai(base, GenreClasse, "6A");
  const uint32_t option = RessourceEssai(base, GenreOption, "ESP");
  const uint32_t groupe = RessourceEssai(base, GenreGroupe, "G");
  TNetRelationProfesseurDiplome* liens = TableEntiteDe<TNetRelationProfesseurDiplome>(base);
  // The second pass adds the same links again: this must succeed without doubling them. Two
  // teachers with the option and one with the class make three links, not six.
  for (int fois = 0; fois < 2; ++fois) {
    ASSERT_EQ(service->AjouterDiplomePreferentielTableau({a, b}, option, OOT_AnnulerSiErreur), nullptr);
    ASSERT_EQ(service->AjouterDiplomePreferentielTableau({a}, classe, OOT_AnnulerSiErreur), nullptr);
  }
  EXPECT_EQ(liens->NombreArticles(), 3);
  // A group is none of the accepted kinds, so nothing is added, and the collector names the
  // resource table as the one its articles belong to.
  Ref<IResultat> r = service->AjouterDiplomePreferentielTableau({a}, groupe, OOT_ContinuerSiErreur);
  auto* collecteur = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_TRUE(collecteur);
  EXPECT_EQ(collecteur->Table(), ressources->Handle());
  EXPECT_EQ(ClasseResultatLeve([&] { service->SupprimerDiplomePreferentiel(groupe); }),
            "TResultatBaseContexteIncorrect");
  // An option is removed as a class is.
  ASSERT_EQ(service->SupprimerDiplomePreferentiel(option), nullptr);
  EXPECT_EQ(liens->NombreArticles(), 1);
  // This form removes the diploma for the listed teachers only; A holds the last link, so the
  // table ends empty.
  ASSERT_EQ(service->SupprimerDiplomePreferentielTableau({a}, classe, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(liens->NombreArticles(), 0);
}

}  // namespace
}  // namespace tq
