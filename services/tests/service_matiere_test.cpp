// The subject and subject-incompatibility services on the current base,
// with fakes standing for the family, resource and programme services:
// the self-incompatibility at creation, both directions of a pair, the
// field changes, the array forms and the deletion's cascade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_matieres.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_famille.h"
#include "services/interfaces/service_incompatibilite_matieres.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_programme.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks creation, field changes, pairing and deletion of subjects against a real test base, while
// the family, resource and cursus services are replaced by fakes that record their calls. SetUp
// installs this function as the local-base hook; the tests that remove it midway then expect
// refusals for lack of rights. Operations go through the services, or through loopback clients in
// the last test, and their effects are read straight from the tables. Rows that the tested
// services would refuse or complete on their own are inserted directly into the tables.
bool MatieresEnLocal() { return true; }

class ServiceMatiere : public EssaiBaseCouranteModele {
 protected:
  // The parent builds the base first, since the hook, the fakes and the services all depend on it.
  // The fakes replace their services in the base's local proxies before the tested services are
  // fetched from that same list.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    InstallerBaseCouranteLocale(&MatieresEnLocal);
    for (const TInfoInterfaceService* info :
         {&InfoInterface<IServiceFamille>(), &InfoInterface<IServiceRessource>(),
          &InfoInterface<IServicePersonnalisationCursus>()})
      faux.push_back(RemplacerParFauxService(base->ProxiesLocaux(), *info));
    // A null entry means that a service could not be replaced. Stopping here avoids a null
    // dereference later, in Familles or Ressources.
    for (TFauxService* f : faux) ASSERT_NE(f, nullptr);
    service = ServiceDeListe<IServiceMatiere>(base->ProxiesLocaux());
    incompatibilites = ServiceDeListe<IServiceIncompatibiliteMatieres>(base->ProxiesLocaux());
    ASSERT_TRUE(service && incompatibilites);
    matieres = TableEntiteDe<TNetMatiere>(base);
    relations = TableEntiteDe<TNetRelationMatieres>(base);
  }
  // The hook is installed outside the fixture object, so it is cleared here to keep it from
  // reaching the next test. Clearing it again after a test has already done so is harmless.
  void TearDown() override {
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  // The index follows the order of the list in SetUp: families first, resources second. Reordering
  // that list would silently swap the fakes.
  TFauxService* Familles() { return faux[0]; }
  TFauxService* Ressources() { return faux[1]; }
  // Creates through the service, so the subject also gets its incompatibility with itself unless
  // its label is reserved. A null result is success, and the number comes back through the output
  // parameter.
  uint32_t Matiere(const std::string& code, const std::string& libelle) {
    uint32_t cree = 0;
    EXPECT_EQ(service->Creer(code, libelle, cree), nullptr);
    return cree;
  }
  // "a-b" for each incompatibility, in table order.
  std::string Paires() {
    std::string s;
    // Article numbers are probed from 1 to 64 and the gaps left by deletions are skipped. A test
    // that creates more articles than that would need a higher bound, or the later pairs would go
    // unseen.
    for (uint32_t a = 1; a <= 64; ++a) {
      TypeRelationMatieresMemoire r;
      if (relations->GetArticle(a, &r)) s += (s.empty() ? "" : " ") + Code(r.Matiere1) + "-" + Code(r.Matiere2);
    }
    return s;
  }
  // A pair whose subject no longer exists shows as "?", so a link left behind by a deletion stands
  // out in the text that Paires returns.
  std::string Code(uint32_t matiere) {
    TypeMatiereMemoire m;
    return matieres->GetArticle(matiere, &m) ? CodeMatiere(m) : "?";
  }
  // Returns a copy taken at the time of the call, so it has to be called again after a change. A
  // missing article marks the test as failed but does not stop it.
  TypeMatiereMemoire Lue(uint32_t matiere) {
    TypeMatiereMemoire m;
    EXPECT_TRUE(matieres->GetArticle(matiere, &m));
    return m;
  }

  Ref<IServiceMatiere> service;
  Ref<IServiceIncompatibiliteMatieres> incompatibilites;
  // Raw pointers to the fakes, filled in the order that Familles and Ressources rely on.
  std::vector<TFauxService*> faux;
  TNetMatiere* matieres = nullptr;
  TNetRelationMatieres* relations = nullptr;
};

// Creates one subject per label and looks for the pair that joins it to itself. The two reserved
// labels must give none, while a label that differs from a reserved one by its first letter must
// give one.
TEST_F(ServiceMatiere, ANewSubjectIsIncompatibleWithItselfUnlessItsLabelIsReserved) {
  struct Cas {
    std::string libelle;
    bool avecSoi;
  } cas[] = {{"Mathematiques", true},
             {GetLibelleReservationSalles(), false},
             {GetLibelleMatiereAPreciser(), false},
             // Compared byte for byte: another case is another label.
             {"réservation de salles", true}};
  int i = 0;
  for (const Cas& c : cas) {
    // The codes M0 to M3 follow the order of the cases, which lets the pair list below name the
    // cases that got a pair.
    const std::string code = "M" + std::to_string(i++);
    const uint32_t m = Matiere(code, c.libelle);
    ASSERT_NE(m, 0u) << c.libelle;
    EXPECT_EQ(SontMatieresIncompatibles(m, m), c.avecSoi) << c.libelle;
  }
  // M1 and M2, the reserved labels, are absent. The whole list is compared, so a stray pair
  // between two different subjects would fail too.
  EXPECT_EQ(Paires(), "M0-M0 M3-M3");
  // Without right 12 nothing is made.
  InstallerBaseCouranteLocale(nullptr);
  uint32_t cree = 0;
  // ClasseResultatLeve gives the class name of the result raised by the call. The next check makes
  // sure that the refusal leaves no transaction open.
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("X", "X", cree); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

// An incompatibility is stored as two articles, one per direction. The service must create and
// remove them together, and must refuse to work on half a pair.
TEST_F(ServiceMatiere, APairIsKeptBothWaysAndRemovedBothWays) {
  const uint32_t a = Matiere("A", "A"), b = Matiere("B", "B");
  uint32_t ab = 0;
  // One call writes both a-b and b-a, and the number returned is that of a-b, as the check on
  // Matiere1 shows.
  ASSERT_EQ(incompatibilites->Creer(a, b, ab), nullptr);
  EXPECT_EQ(Paires(), "A-A B-B A-B B-A");
  TypeRelationMatieresMemoire r;
  ASSERT_TRUE(relations->GetArticle(ab, &r));
  EXPECT_EQ(r.Matiere1, a);
  // The same pair again is refused by the table and leaves nothing.
  uint32_t encore = 0;
  // Asked in the other order, the pair still counts as a duplicate. The list is compared
  // afterwards because a refusal must not leave one of the two directions behind.
  EXPECT_THROW(incompatibilites->Creer(b, a, encore), EResultat);
  EXPECT_EQ(Paires(), "A-A B-B A-B B-A");
  // The pair was created as a, b and is removed as b, a: the order of the arguments does not
  // matter.
  EXPECT_EQ(incompatibilites->RendreCompatible(b, a), nullptr);
  EXPECT_EQ(Paires(), "A-A B-B");
  // One direction alone: refused, nothing removed.
  TypeRelationMatieresMemoire seule;
  InitialiserRelationMatieres(seule);
  seule.Matiere1 = a;
  seule.Matiere2 = b;
  uint32_t s = 0;
  // Goes straight to the table because the service would write the opposite direction as well.
  // Table calls return a null result on success, hence ASSERT_FALSE.
  ASSERT_FALSE(Ref<IResultat>(relations->CreerArticle(&seule, s)));
  EXPECT_EQ(ClasseResultatLeve([&] { incompatibilites->RendreCompatible(a, b); }),
            "TResultatBaseSuppressionImpossible");
  // The half pair is refused from either side, whether the article that exists is the one named or
  // its opposite.
  EXPECT_EQ(ClasseResultatLeve([&] { incompatibilites->RendreCompatible(b, a); }),
            "TResultatBaseSuppressionImpossible");
  EXPECT_EQ(Paires(), "A-A B-B A-B");
  // No subject has the number 0xFFFF in this base, so the creation is refused for a missing
  // article instead of storing a dangling link.
  EXPECT_EQ(ClasseResultatLeve([&] { incompatibilites->Creer(a, 0xFFFF, encore); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

// Removing a-b also removes b-a, so when the array reaches b-a the article is already gone. A
// caller that passes both directions must expect one success and one error, although both articles
// end up deleted.
TEST_F(ServiceMatiere, AnArrayHoldingBothArticlesOfAPairFailsOnTheSecond) {
  const uint32_t a = Matiere("A", "A"), b = Matiere("B", "B");
  uint32_t ab = 0;
  ASSERT_EQ(incompatibilites->Creer(a, b, ab), nullptr);
  uint32_t ba = 0;
  ASSERT_TRUE(ChercherRelationMatieres(b, a, ba));
  // The continuing option matters here: it returns a partial result that can be inspected and
  // keeps the first removal.
  Ref<IResultat> res = incompatibilites->SupprimerTableau({ab, ba}, OOT_ContinuerSiErreur);
  auto* t = dynamic_cast<TResultatBaseSuppressionTableauPartielle*>(res.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNombreSucces(), 1);
  ASSERT_EQ(t->GetArticlesEnErreur()->GetNombreElements(), 1);
  // The article reported is the second of the array, which confirms that the items are handled in
  // the order given.
  EXPECT_EQ(t->GetArticlesEnErreur()->GetElements(0), ba);
  EXPECT_EQ(Paires(), "A-A B-B");
}

// Goes through the single-field setters in sequence on two subjects, so later checks depend on
// values set earlier. It ends with the refusals for the default subject and for missing rights.
TEST_F(ServiceMatiere, FieldChangesRefuseTheDefaultSubjectAndTakenIdentifiers) {
  const uint32_t a = Matiere("MATHS", "Maths"), b = Matiere("FRANC", "Francais");
  EXPECT_EQ(service->ModifierCode(a, "maths"), nullptr);
  EXPECT_EQ(CodeMatiere(Lue(a)), "maths");
  // Giving a subject the code it already has is accepted, unlike its identifier further down.
  EXPECT_EQ(service->ModifierCode(a, "maths"), nullptr);
  // A code that is too long is cut, not refused: of these 18 characters the first 16 are kept,
  // which drops the final "16".
  EXPECT_EQ(service->ModifierCode(a, "CODE-DE-PLUS-DE-16"), nullptr);
  EXPECT_EQ(CodeMatiere(Lue(a)), "CODE-DE-PLUS-DE-");
  EXPECT_EQ(service->ModifierNomComplet(a, "Mathematiques"), nullptr);
  EXPECT_EQ(ChaineStockee(Lue(a).NomComplet, 65), "Mathematiques");
  EXPECT_EQ(service->ModifierIdentifiant(a, "ID-1"), nullptr);
  EXPECT_EQ(ChaineStockee(Lue(a).Identifiant, 80), "ID-1");
  // Its own identifier too is refused; the empty one clears.
  for (uint32_t m : {a, b})
    EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierIdentifiant(m, "ID-1"); }),
              "TResultatBaseIdentifiantDejaAffecte");
  // Clearing must really free the field, as the empty string read back shows.
  EXPECT_EQ(service->EffacerIdentifiantTableau({a}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(ChaineStockee(Lue(a).Identifiant, 80), "");
  // The import form sets code, label, full name, the two hour limits and the identifier in one
  // call. ID-2 is used nowhere else, so the check for a taken identifier lets it through.
  EXPECT_EQ(service->ModifierChampsImportation(b, "FR", "Fr", "Francais", 4, 20, "ID-2"), nullptr);
  const TypeMatiereMemoire lu = Lue(b);
  EXPECT_EQ(CodeMatiere(lu) + LibelleMatiere(lu) + ChaineStockee(lu.Identifiant, 80), "FRFrID-2");
  // Two fields in one comparison: 4 * 100 + 20 = 420.
  EXPECT_EQ(lu.MaxHeuresJour * 100 + lu.MaxHeuresHebdo, 420u);
  EXPECT_EQ(service->ModifierPublication(b, false), nullptr);
  EXPECT_EQ(service->ModifierNonImprimable(b, true), nullptr);
  EXPECT_EQ(service->ModifierCoeff(b, 150), nullptr);
  // Three fields in one number: not published gives 0, not printable gives 1000 and the
  // coefficient 150, so 1150. A wrong value in any of them changes the sum.
  EXPECT_EQ(Lue(b).EstPublie * 10000 + Lue(b).NonImprimable * 1000 + Lue(b).Coefficient, 1150u);
  // The default subject: empty code and label.
  TypeMatiereMemoire vide;
  InitialiserMatiere(vide);
  uint32_t defaut = 0;
  // Inserted through the table to get a subject whose code and label are both empty, which is what
  // makes it the default one.
  ASSERT_FALSE(Ref<IResultat>(matieres->CreerArticle(&vide, defaut)));
  // A field change and a deletion are both refused for this subject, but with different result
  // classes.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierCouleur(defaut, 5); }), "TResultatBaseArticleParDefaut");
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(defaut); }), "TResultatBaseSuppressionElementImpossible");
  // From here the hook no longer applies, and the same calls on an ordinary subject are refused
  // for rights.
  InstallerBaseCouranteLocale(nullptr);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierLibelle(a, "X"); }), "TResultatBaseDroitsInsuffisants");
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(a); }), "TResultatBaseDroitsInsuffisants");
}

// Puts a missing article between two valid ones, so the colours show what happens before and after
// the failure. Under OOT_AnnulerSiErreur the call raises, yet the first subject keeps its new
// colour 7 and the second is never reached. The two continuing options change both subjects and
// return a non-null result without raising.
TEST_F(ServiceMatiere, ArrayFormsWithOneFailingItemUnderEachOption) {
  struct Cas {
    TypeOptionOperationTableau option;
    bool leve;
    bool resultat;
    std::string couleurs;
  } cas[] = {{OOT_AnnulerSiErreur, true, false, "7 0"},
             {OOT_ContinuerSiErreur, false, true, "7 7"},
             {OOT_ContinuerSiErreurRetourSucces, false, true, "7 7"}};
  const uint32_t a = Matiere("A", "A"), b = Matiere("B", "B");
  for (const Cas& c : cas) {
    // Puts both colours back to 0 before each case; otherwise the 7 left by the previous one would
    // hide an item that was not reached.
    ASSERT_EQ(service->ModifierCouleurTableau({a, b}, 0, OOT_AnnulerSiErreur), nullptr);
    Ref<IResultat> r;
    bool leve = false;
    try {
      r = service->ModifierCouleurTableau({a, 0xFFFF, b}, 7, c.option);
    } catch (EResultat&) {
      leve = true;
    }
    EXPECT_EQ(leve, c.leve) << static_cast<int>(c.option);
    EXPECT_EQ(r != nullptr, c.resultat) << static_cast<int>(c.option);
    EXPECT_EQ(std::to_string(Lue(a).Couleur) + " " + std::to_string(Lue(b).Couleur), c.couleurs)
        << static_cast<int>(c.option);
  }
  // Every array form reaches its field.
  EXPECT_EQ(service->ModifierMHJDuTableau({a, b}, 3, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(service->ModifierMHHDuTableau({a, b}, 9, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(service->ModifierPublicationTableau({a, b}, false, OOT_AnnulerSiErreur), nullptr);
  // 3 hours a day, 9 a week and not published give 300 + 90 + 0 = 390 for both subjects.
  for (uint32_t m : {a, b}) EXPECT_EQ(Lue(m).MaxHeuresJour * 100 + Lue(m).MaxHeuresHebdo * 10 + Lue(m).EstPublie, 390u);
}

// Builds a subject with a pair, a resource link and a contribution, then deletes it twice: first
// with the family step refusing, to prove the rollback, then with that step accepting, to prove
// the cascade. A last part shows that a course blocks the deletion of its subject.
TEST_F(ServiceMatiere, ADeletionRemovesItsPairsContributionsFamiliesAndLinks) {
  const uint32_t a = Matiere("A", "A"), b = Matiere("B", "B");
  uint32_t ab = 0;
  ASSERT_EQ(incompatibilites->Creer(a, b, ab), nullptr);
  TypeCalendrierMemoire calendrier;
  InitialiserCalendrier(calendrier);
  uint32_t cal = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCalendrier>(base)->CreerArticle(&calendrier, cal)));
  // The class needs a valid calendar for the base to be written out below, so the calendar is
  // created first and its number set while the resource is built.
  const uint32_t classe = RessourceEssai(base, static_cast<uint8_t>(TypeGenreRessource::Classe), "6A",
                                         [&](TypeRessourceMemoire& r) { r.Eleves.Calendrier = cal; });
  TypeRelationRessourceMatiereMemoire lien{};
  lien.Genre = static_cast<uint8_t>(TypeGenreRessource::Classe);
  lien.Ressource = classe;
  lien.Matiere = a;
  uint32_t l = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetRelationRessourceMatiere>(base)->CreerArticle(&lien, l)));
  TypeApportMatiereMemoire apport;
  InitialiserApportMatiere(apport);
  apport.Matiere = a;
  apport.Element = classe;
  apport.Genre = ApportClasse;
  uint32_t ap = 0;
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetApportMatiere>(base)->CreerArticle(&apport, ap)));
  // The whole base is written to a string, so the comparison after the refusal covers all the
  // tables written, not just those of the subject.
  const std::string avant = EcrireBaseModele(*base);
  // A refusal at the family step leaves the base as it was.
  Familles()->Repondre("EnleverSousFamillesAElementDuGenre",
                       [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  EXPECT_THROW(service->Supprimer(a), EResultat);
  EXPECT_EQ(base->TransactionCourante(), nullptr);
  EXPECT_TRUE(EcrireBaseModele(*base) == avant);
  // Replaces the refusing answer. An empty Ref means success, so the same deletion can now run to
  // its end.
  Familles()->Repondre("EnleverSousFamillesAElementDuGenre", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_EQ(service->Supprimer(a), nullptr);
  EXPECT_EQ(Paires(), "B-B");
  EXPECT_FALSE(TableEntiteDe<TNetApportMatiere>(base)->ExisteArticle(ap));
  EXPECT_FALSE(matieres->ExisteArticle(a));
  // The last call is read because the refused attempt may also have been recorded.
  EXPECT_EQ(Familles()->Appels().back(), "EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille, 0)");
  // The complete list holds a single call although Supprimer ran twice: the refused attempt
  // stopped at the family step before reaching the resource service.
  EXPECT_EQ(Ressources()->Appels(),
            (std::vector<std::string>{"EnleverMatiere(" + std::to_string(classe) + ", " +
                                      std::to_string(static_cast<int>(TypeGenreRessource::Classe)) + ", " +
                                      std::to_string(a) + ")"}));
  // A subject that a course uses is kept whole.
  TypeCoursMemoire c{};
  c.Matiere = b;
  uint32_t cours = 0;
  // The course is written directly into its table, as a row with nothing but its subject filled
  // in.
  ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetCours>(base)->CreerArticle(&c, cours)));
  // With the continuing option the failure comes back as a result with a general message, while
  // the single form below raises.
  Ref<IResultat> r = service->SupprimerTableau({b}, OOT_ContinuerSiErreur);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetMessage(), "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_EQ(ClasseResultatLeve([&] { service->Supprimer(b); }), "TResultatBaseSuppressionElementImpossible");
  // B keeps its pair with itself, so the failed deletions removed nothing from the cascade.
  EXPECT_EQ(Paires(), "B-B");
}

// Repeats the main cases through clients that reach the same local proxies by the loopback. Output
// numbers, null results and raised classes must come back as they do from a direct call.
TEST_F(ServiceMatiere, OverTheLoopbackPairsAndRefusalsAreTheSame) {
  TClientBoucle<IServiceMatiere> distant(base->ProxiesLocaux());
  TClientBoucle<IServiceIncompatibiliteMatieres> paires(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service && paires.service);
  uint32_t a = 0, b = 0, ab = 0;
  ASSERT_EQ(distant.service->Creer("A", "A", a), nullptr);
  ASSERT_EQ(distant.service->Creer("B", "B", b), nullptr);
  ASSERT_EQ(paires.service->Creer(a, b, ab), nullptr);
  uint32_t attendu = 0;
  ASSERT_TRUE(ChercherRelationMatieres(a, b, attendu));
  // The number that came back through the output parameter is compared with the one found by a
  // direct search in the table.
  EXPECT_EQ(ab, attendu);
  EXPECT_EQ(Paires(), "A-A B-B A-B B-A");
  EXPECT_EQ(paires.service->RendreCompatible(b, a), nullptr);
  // The pair went with the previous call, so a second removal is refused, and the class of the
  // refusal survives the trip.
  EXPECT_EQ(ClasseResultatLeve([&] { paires.service->RendreCompatible(a, b); }), "TResultatBaseSuppressionImpossible");
  EXPECT_EQ(ClasseResultatLeve([&] { distant.service->ModifierIdentifiant(0xFFFF, "X"); }),
            "TResultatBaseArticleInexistant");
  Familles()->Repondre("EnleverSousFamillesAElementDuGenre", [](uint32_t&) { return Ref<IResultat>(); });
  // Both subjects go in one call. No pair remains, those of each subject with itself included.
  EXPECT_EQ(distant.service->SupprimerTableau({a, b}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Paires(), "");
  EXPECT_FALSE(matieres->ExisteArticle(a) || matieres->ExisteArticle(b));
}

}  // namespace
}  // namespace tq
