// The place, admission-mode and holiday services on the current base, with
// a fake standing for the student service: the students cleared before a
// deletion, and the holiday periods checked against the reference model of
// day sets (services/tests/tools/jours_feries.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/tests/reference_python.h"
#include "model/base/sup_net_base.h"
#include "model/entities/eleve.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_jour_ferie.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_modalite_admission.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Covers three services on one base: holidays kept as periods of whole days, places, and modes of
// admission. The holiday tests drive the operations by a one-letter code and compare the stored
// periods as text, first on hand-made cases and then on a random run checked against a Python
// model. For places and modes the student service is replaced by a fake that records its calls,
// which shows that students are detached as part of a deletion and that a refusal keeps the
// record. The last test repeats some calls through the loopback client.
class ServiceLieu : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    eleves = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceEleve>());
    ASSERT_NE(eleves, nullptr);
    lieux = ServiceDeListe<IServiceLieu>(base->ProxiesLocaux());
    modalites = ServiceDeListe<IServiceModaliteAdmission>(base->ProxiesLocaux());
    jours = ServiceDeListe<IServiceJourFerie>(base->ProxiesLocaux());
    ASSERT_TRUE(lieux && modalites && jours);
  }
  // The birthplace and the town of residence are both articles of the place table, with 0 for
  // none. They are cleared by different calls of the student service, so the tests set them apart.
  uint32_t Eleve(const std::string& nom, uint32_t naissance, uint32_t ville, uint32_t modalite) {
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte(nom);
    e.NaissanceLieu = naissance;
    e.Lieu = ville;
    e.ModaliteAdmission = modalite;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableEntiteDe<TNetEleve>(base)->CreerArticle(&e, article)));
    return article;
  }
  // "d-f" of each holiday in first-day order.
  std::string Periodes() {
    std::string s;
    TNetJourFerie* t = TableEntiteDe<TNetJourFerie>(base);
    std::vector<std::pair<int, int>> p;
    // Holidays are found by trying article numbers 1 to 4096; one numbered higher would be missing
    // from the text.
    for (uint32_t a = 1; a <= 4096; ++a) {
      TypeJourFerieMemoire j;
      if (t->GetArticle(a, &j)) p.emplace_back(static_cast<int>(j.DateDebut), static_cast<int>(j.DateFin));
    }
    // Sorting makes the text independent of the article numbers, which depend on how periods were
    // merged and cut.
    std::sort(p.begin(), p.end());
    // Both ends are included, so "10-12" is three days. A table without holidays gives the empty
    // string.
    for (const auto& [d, f] : p) s += (s.empty() ? "" : " ") + std::to_string(d) + "-" + std::to_string(f);
    return s;
  }
  // A adds a period, P removes its days, and any other letter, H in these tests, removes the days
  // outside it. The operation must succeed, so refusals are tested by calling the service
  // directly.
  void Operation(char op, int d, int f) {
    uint32_t cree = 0;
    Ref<IResultat> r;
    if (op == 'A')
      r = jours->Ajouter(d, f, cree);
    else if (op == 'P')
      r = jours->SupprimerPeriode(d, f);
    else
      r = jours->SupprimerHorsDates(d, f);
    EXPECT_EQ(r, nullptr);
  }

  TFauxService* eleves = nullptr;
  Ref<IServiceLieu> lieux;
  Ref<IServiceModaliteAdmission> modalites;
  Ref<IServiceJourFerie> jours;
};

TEST_F(ServiceLieu, AHolidayMergesWithWhatItTouchesAndDaysAreCutAway) {
  // Periods merge when no free day lies between them: adding 10-12 to 13-20 gives 10-20, while
  // 14-20 stays apart because day 13 is free. Removing 12-13 from 10-20 splits it into 10-11 and
  // 14-20. Keeping 12-18 cuts 15-25 down to 15-18.
  struct Cas {
    std::vector<std::pair<int, int>> avant;
    char op;
    int d, f;
    std::string apres;
  } cas[] = {
      {{{13, 20}}, 'A', 10, 12, "10-20"},
      {{{14, 20}}, 'A', 10, 12, "10-12 14-20"},
      {{{12, 13}, {15, 16}}, 'A', 10, 20, "10-20"},
      {{{1, 3}, {5, 8}}, 'A', 4, 4, "1-8"},
      {{{10, 20}}, 'P', 12, 13, "10-11 14-20"},
      {{{10, 20}}, 'P', 5, 12, "13-20"},
      {{{10, 20}}, 'P', 18, 30, "10-17"},
      {{{10, 20}, {22, 23}}, 'P', 10, 22, "23-23"},
      {{{10, 20}}, 'H', 12, 18, "12-18"},
      {{{15, 25}}, 'H', 12, 18, "15-18"},
      {{{1, 5}}, 'H', 12, 18, ""},
      {{{1, 5}, {12, 12}, {18, 30}}, 'H', 12, 18, "12-12 18-18"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(1, c.op) + " " + std::to_string(c.d) + " " + std::to_string(c.f));
    // These two calls empty the table whatever the previous case left: the first keeps day 0 at
    // most and the second removes it.
    Operation('H', 0, 0);
    Operation('P', 0, 0);
    ASSERT_EQ(Periodes(), "");
    for (const auto& [d, f] : c.avant) Operation('A', d, f);
    Operation(c.op, c.d, c.f);
    EXPECT_EQ(Periodes(), c.apres);
  }
  // A start after the end, or no date at all: refused, nothing changed.
  uint32_t cree = 7;
  EXPECT_EQ(ClasseResultatLeve([&] { jours->Ajouter(12, 10, cree); }), "TResultatBaseContexteIncorrect");
  // The 7 it started with is gone: the output number is reset even when the addition is refused.
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(ClasseResultatLeve([&] { jours->SupprimerPeriode(12, 10); }), "TResultatBaseContexteIncorrect");
  // NaN compares false with any number, so a check for a start greater than the end would not
  // catch it.
  EXPECT_EQ(ClasseResultatLeve([&] { jours->SupprimerHorsDates(std::nan(""), 10); }), "TResultatBaseContexteIncorrect");
  // Still the outcome of the last case: 1-5 dropped, 12-12 kept and 18-30 cut to day 18.
  EXPECT_EQ(Periodes(), "12-12 18-18");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceLieu, RandomHolidayOperationsAgreeWithTheModelOfDaySets) {
  // The fixed seed gives the same 300 operations on each run, so a failing index can be looked at
  // again.
  std::mt19937 alea(80);
  std::string entree;
  std::vector<std::string> obtenus;
  for (int i = 0; i < 300; ++i) {
    // Three letters in five are additions, so periods build up between the removals.
    const char op = "AAAPH"[alea() % 5];
    // Starts fall on days 0 to 149. A and P span 1 to 12 days, which makes touching and
    // overlapping periods likely; H keeps up to 120 days, since a short range would often wipe out
    // nearly all of them.
    const int d = static_cast<int>(alea() % 150), f = d + static_cast<int>(alea() % (op == 'H' ? 120 : 12));
    Operation(op, d, f);
    entree += std::string(1, op) + " " + std::to_string(d) + " " + std::to_string(f) + "\n";
    // The state after each operation is kept, not just the final one, so the first mismatch points
    // at the operation that caused it.
    obtenus.push_back(Periodes());
  }
  const std::vector<std::string> attendus = LignesPython("jours_feries.py", "", entree, "services/tests/tools");
  // The sizes must agree before the loop indexes both lists with one counter.
  ASSERT_EQ(attendus.size(), obtenus.size());
  for (size_t i = 0; i < attendus.size(); ++i) ASSERT_EQ(obtenus[i], attendus[i]) << "operation " << i;
}

TEST_F(ServiceLieu, APlaceOrAnAdmissionModeLeavesItsStudentsFirst) {
  TypePaysMemoire p;
  InitialiserPays(p);
  p.Nom = Type_ChaineCourte30::DepuisTexte("France");
  uint32_t pays = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetPays>(base)->CreerArticle(&p, pays)));
  uint32_t lyon = 0, sansPays = 0, cree = 0;
  ASSERT_EQ(lieux->Creer("Lyon", pays, lyon), nullptr);
  // A country of 0 means none and is accepted, while 0xFFFF below names a country that does not
  // exist.
  ASSERT_EQ(lieux->Creer("Nulle part", 0, sansPays), nullptr);
  EXPECT_EQ(ClasseResultatLeve([&] { lieux->Creer("Ailleurs", 0xFFFF, cree); }), "TResultatBaseArticleInexistant");
  // The unknown place makes the result non-null, yet the option lets the other place get its
  // country.
  Ref<IResultat> r = lieux->ModifierPaysTableau({sansPays, 0xFFFF}, pays, OOT_ContinuerSiErreur);
  ASSERT_NE(r, nullptr);
  TypeLieuMemoire l;
  ASSERT_TRUE(TableEntiteDe<TNetLieu>(base)->GetArticle(sansPays, &l));
  EXPECT_EQ(l.Pays, pays);
  uint32_t modalite = 0;
  ASSERT_EQ(modalites->Creer("Concours", modalite), nullptr);
  EXPECT_EQ(modalites->ModifierLibelle(modalite, "Sur dossier"), nullptr);
  // NE is tied to Lyon by birth and to the admission mode, HABITANT to Lyon by residence, so each
  // call to the fake should list a single student.
  const uint32_t ne = Eleve("NE", lyon, 0, modalite), habitant = Eleve("HABITANT", 0, lyon, 0);
  // A refusal of the students' change keeps the place.
  eleves->Repondre("ModifierVilleTableau", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  // The birthplace change goes through and the residence change is refused, so the deletion fails
  // halfway and must keep the place.
  EXPECT_THROW(lieux->Supprimer(lyon), EResultat);
  EXPECT_TRUE(TableEntiteDe<TNetLieu>(base)->ExisteArticle(lyon));
  eleves->Repondre("ModifierVilleTableau", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_EQ(lieux->Supprimer(lyon), nullptr);
  EXPECT_FALSE(TableEntiteDe<TNetLieu>(base)->ExisteArticle(lyon));
  EXPECT_EQ(modalites->Supprimer(modalite), nullptr);
  EXPECT_FALSE(TableEntiteDe<TNetModaliteAdmission>(base)->ExisteArticle(modalite));
  const std::string n = std::to_string(ne), h = std::to_string(habitant);
  // The first pair comes from the refused deletion and the second from the accepted one. Both list
  // the same students, because the fake records the calls without changing the student records.
  EXPECT_EQ(eleves->Appels(), (std::vector<std::string>{
                                  "ModifierLieuTableau([" + n + "], 0, 0)", "ModifierVilleTableau([" + h + "], 0, 0)",
                                  "ModifierLieuTableau([" + n + "], 0, 0)", "ModifierVilleTableau([" + h + "], 0, 0)",
                                  "ModifierModaliteAdmissionTableau([" + n + "], 0, 0)"}));
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceLieu, OverTheLoopbackTheHolidayAndThePlaceAreTheSame) {
  TClientBoucle<IServiceJourFerie> distantJours(base->ProxiesLocaux());
  TClientBoucle<IServiceLieu> distantLieux(base->ProxiesLocaux());
  ASSERT_TRUE(distantJours.service && distantLieux.service);
  uint32_t j = 0, l = 0;
  // Added through the client, then read by Periodes from the fixture's own table, which shows that
  // both dates arrived unchanged.
  ASSERT_EQ(distantJours.service->Ajouter(46000, 46006, j), nullptr);
  ASSERT_NE(j, 0u);
  EXPECT_EQ(Periodes(), "46000-46006");
  EXPECT_EQ(ClasseResultatLeve([&] { distantJours.service->SupprimerPeriode(3, 1); }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(distantJours.service->Supprimer(j), nullptr);
  EXPECT_EQ(Periodes(), "");
  ASSERT_EQ(distantLieux.service->Creer("Lyon", 0, l), nullptr);
  EXPECT_EQ(distantLieux.service->ModifierLibelle(l, "Lille"), nullptr);
  TypeLieuMemoire lu;
  ASSERT_TRUE(TableEntiteDe<TNetLieu>(base)->GetArticle(l, &lu));
  EXPECT_EQ(lu.Libelle.Texte(), "Lille");
}

}  // namespace
}  // namespace tq
