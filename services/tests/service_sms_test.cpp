// The SMS template and SMS services on the current base and over the
// loopback: the refused creations, the texts cut to their fields, the
// creations from a carried record, a deleted template that first leaves
// its SMS, and the array forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "model/tests/application_modele_essai.h"
#include "services/client/acces_services.h"
#include "services/framework/objet_net_article.h"
#include "services/interfaces/service_sms.h"
#include "services/interfaces/service_sms_type.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/tableaux_essai.h"

namespace tq {
namespace {

using namespace essai;

// Drives the SMS and SMS template services through their interfaces, then reads the stored records
// straight from the two tables, so that what a service reports and what it keeps are checked
// apart. SetUp must fetch both services and tables before creating the teacher and the student,
// whose numbers serve as recipients. The small helpers create a template or an SMS through a
// service and read one back from its table. Refusals are raised, not returned, and are compared by
// the name of their result class.
class ServiceSMS : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    service = ServiceDeListe<IServiceSMS>(base->ProxiesLocaux());
    types = ServiceDeListe<IServiceSMSType>(base->ProxiesLocaux());
    ASSERT_TRUE(service && types);
    tableSMS = TableEntiteDe<TNetSMS>(base);
    tableTypes = TableEntiteDe<TNetSMSType>(base);
    ressource = RessourceEssai(base, GenreProfesseur, "DUPONT");
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte("Eleve");
    ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetEleve>(base)->CreerArticle(&e, eleve)));
  }
  // Creates a template for resource recipients with category 2, the value the carried record test
  // later expects in its copy. A refusal returned by the service fails the test but does not stop
  // it.
  uint32_t Type(const std::string& libelle) {
    uint32_t t = 0;
    EXPECT_EQ(types->Creer(kDestinataireRessource, 2, libelle, t), nullptr) << libelle;
    return t;
  }
  // The teacher is the recipient and the student number stays 0, since giving both is a refused
  // case. Type 0 means no template, so a bare call makes an SMS without a link.
  uint32_t Envoyer(const std::string& id, uint32_t type = 0, const std::string& texte = "Bonjour") {
    uint32_t s = 0;
    EXPECT_EQ(service->Creer(id, 46000.0, ressource, 0, kDestinataireRessource, type, "0601020304", texte, s), nullptr)
        << id;
    return s;
  }
  // Reads from the table and not through the service, so a wrong write cannot be hidden by the
  // service's own answer. A missing article fails the test without stopping it.
  TypeSMSMemoire Lu(uint32_t s) {
    TypeSMSMemoire l{};
    EXPECT_TRUE(tableSMS->GetArticle(s, &l));
    return l;
  }
  TypeSMSTypeMemoire LuType(uint32_t t) {
    TypeSMSTypeMemoire l{};
    EXPECT_TRUE(tableTypes->GetArticle(t, &l));
    return l;
  }

  Ref<IServiceSMS> service;
  Ref<IServiceSMSType> types;
  TNetSMS* tableSMS = nullptr;
  TNetSMSType* tableTypes = nullptr;
  uint32_t ressource = 0, eleve = 0;
};

TEST_F(ServiceSMS, CreationsRefusedAndTextsCutToTheirFields) {
  // Each row breaks one rule: two recipients at once, an empty telephone, a student that does not
  // exist, a template that does not exist. The other fields are valid or left at 0, so the class
  // raised points to that rule.
  struct Cas {
    uint32_t ressource, eleve, type;
    std::string telephone, refus;
  } cas[] = {
      {ressource, eleve, 0, "06", "TResultatBaseAnnulationTraitementAvecErreur"},
      {ressource, 0, 0, "", "TResultatBaseContexteIncorrect"},
      {0, 9999, 0, "06", "TResultatBaseArticleInexistant"},
      {ressource, 0, 9999, "06", "TResultatBaseArticleInexistant"},
  };
  for (const Cas& c : cas) {
    uint32_t s = 0;
    EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("x", 0, c.ressource, c.eleve, 0, c.type, c.telephone, "t", s); }),
              c.refus);
  }
  // The four refusals must come before anything is written, hence an empty table.
  EXPECT_EQ(tableSMS->NombreArticles(), 0u);
  const std::string long160(160, 'a');
  // The text field holds 160 characters: exactly 160 are kept whole, the 161st is dropped without
  // an error, and an empty text is accepted.
  struct Texte {
    std::string texte, stocke;
  } textes[] = {{long160, long160}, {long160 + "b", long160}, {"", ""}};
  int n = 0;
  for (const Texte& t : textes) EXPECT_EQ(Lu(Envoyer("id" + std::to_string(++n), 0, t.texte)).Texte.Texte(), t.stocke);
  uint32_t s = 0;
  // With a student as the only recipient, the single Destinataire field receives the student's
  // number and the status starts as new.
  ASSERT_EQ(service->Creer("e", 1, 0, eleve, kDestinataireEleve, 0, "07", "x", s), nullptr);
  EXPECT_EQ(Lu(s).Destinataire, eleve);
  EXPECT_EQ(Lu(s).CodeStatut, kCodeStatutSMSNouveau);
  // The error text has a shorter field than the message: 120 characters go in and 100 are kept,
  // while the status and the cost are stored as given.
  ASSERT_EQ(service->ModifierEtat(s, 3, std::string(120, 'e'), 0.08), nullptr);
  EXPECT_EQ(Lu(s).CodeStatut, 3);
  EXPECT_EQ(Lu(s).Erreur.Texte(), std::string(100, 'e'));
  EXPECT_EQ(Lu(s).Cout, 0.08);
  const uint32_t t = Type("Absence");
  ASSERT_EQ(types->ModifierTexte(t, long160 + "c"), nullptr);
  EXPECT_EQ(LuType(t).Texte.Texte(), long160);
  // The label field holds 20 characters, so the cut falls right after "d'une" and " heure" is
  // lost.
  ASSERT_EQ(types->ModifierLibelle(t, "Retard de plus d'une heure"), nullptr);
  EXPECT_EQ(LuType(t).Libelle.Texte(), "Retard de plus d'une");
}

TEST_F(ServiceSMS, ADeletedTemplateFirstLeavesItsSMS) {
  const uint32_t t = Type("Absence"), autre = Type("Retard");
  // Three SMS share the template to be deleted and the fourth uses another one, which shows that
  // only the matching links are cleared.
  const std::vector<uint32_t> sms{Envoyer("a", t), Envoyer("b", t), Envoyer("c", t), Envoyer("d", autre)};
  ASSERT_EQ(types->Supprimer(t, false), nullptr);
  EXPECT_FALSE(tableTypes->ExisteArticle(t));
  for (size_t i = 0; i < 3; ++i) {
    // The SMS outlives its template: its link goes back to 0 and its text stays, so no SMS points
    // to a deleted article.
    EXPECT_EQ(Lu(sms[i]).SMSType, 0u);
    EXPECT_EQ(Lu(sms[i]).Texte.Texte(), "Bonjour");
  }
  EXPECT_EQ(Lu(sms[3]).SMSType, autre);
  // Deleting the same number again is refused as an unknown article and is not taken as already
  // done.
  EXPECT_EQ(ClasseResultatLeve([&] { types->Supprimer(t, false); }), "TResultatBaseArticleInexistant");
}

TEST_F(ServiceSMS, ACarriedRecordOfItsOwnTableMakesANewArticleOverTheLoopback) {
  // These clients pass their calls through the loopback, while the fixture's own service and types
  // call the local proxies directly. Both reach the same base, so the tables show the effect of
  // either.
  TClientBoucle<IServiceSMSType> distantTypes(base->ProxiesLocaux());
  TClientBoucle<IServiceSMS> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service && distantTypes.service);
  const uint32_t t = Type("Absence");
  TypeSMSTypeMemoire modele = LuType(t);
  modele.Libelle = Type_ChaineCourte20::DepuisTexte("Copie");
  uint32_t copie = 0;
  // The temporary Ref owns the carried record until the end of the whole expression, so the raw
  // pointer from get() stays valid during the call.
  ASSERT_EQ(distantTypes.service->CreerSurModele(Ref<TObjetNetArticle>(TObjetNetArticle::Creer("SMSTYPE", &modele)).get(), copie),
            nullptr);
  EXPECT_NE(copie, t);
  // The model still carries the identifier of the template it was read from. The new article must
  // get its own, or two templates would share one.
  EXPECT_NE(LuType(copie).Ident, LuType(t).Ident);
  EXPECT_EQ(LuType(copie).Libelle.Texte(), "Copie");
  EXPECT_EQ(LuType(copie).Categorie, 2);

  // The record is read back from a stored SMS, so it already holds a valid recipient and template.
  // Only PNSMID is changed, to tell the copy from its source.
  TypeSMSMemoire envoye = Lu(Envoyer("a", t));
  envoye.PNSMID = Type_ChaineCourte15::DepuisTexte("b");
  uint32_t s = 0;
  ASSERT_EQ(distant.service->CreerSurModele(Ref<TObjetNetArticle>(TObjetNetArticle::Creer("SMS", &envoye)).get(), s),
            nullptr);
  EXPECT_EQ(Lu(s).SMSType, t);
  EXPECT_EQ(Lu(s).PNSMID.Texte(), "b");
  // A record of another table, or one whose template is gone, is refused.
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->CreerSurModele(Ref<TObjetNetArticle>(TObjetNetArticle::Creer("SMSTYPE", &modele)).get(), s);
            }),
            "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { service->CreerSurModele(nullptr, s); }), "TResultatBaseContexteIncorrect");
  // Only the template number is made wrong here; the record is otherwise the one accepted above,
  // so the refusal comes from the missing template.
  envoye.SMSType = 9999;
  envoye.PNSMID = Type_ChaineCourte15::DepuisTexte("c");
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->CreerSurModele(Ref<TObjetNetArticle>(TObjetNetArticle::Creer("SMS", &envoye)).get(), s);
            }),
            "TResultatBaseArticleInexistant");
  // Two SMS remain, the one sent as "a" and its accepted copy. The three refused calls added none.
  EXPECT_EQ(tableSMS->NombreArticles(), 2u);
}

TEST_F(ServiceSMS, TheArrayFormsFollowTheirOption) {
  // The counter runs on through the three blocks, so each created article gets its own identifier
  // or label.
  int n = 0;
  const uint32_t t = Type("Absence");
  // The helper is given a way to make an article, the array call, a test that an article was
  // treated, the number 9999 that no article bears here, and the class expected for a partial
  // result.
  VerifierSecondDeTroisEnEchec([&] { return Envoyer("s" + std::to_string(++n)); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return service->SupprimerTableau(a, o);
                               },
                               [&](uint32_t s) { return !tableSMS->ExisteArticle(s); }, 9999,
                               "TResultatBaseSuppressionTableauPartielle");
  VerifierSecondDeTroisEnEchec([&] { return Envoyer("m" + std::to_string(++n)); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 // The SMS are created with template 0, so finding t in a record
                                 // proves that the array call changed it.
                                 return service->ModifierSMSTypeTableau(a, t, o);
                               },
                               [&](uint32_t s) { return Lu(s).SMSType == t; }, 9999,
                               "TResultatBaseModificationTableauPartielle");
  VerifierSecondDeTroisEnEchec([&] { return Type("t" + std::to_string(++n)); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return types->ModifierEstDefautTableau(a, true, o);
                               },
                               [&](uint32_t x) { return LuType(x).EstDefaut != 0; }, 9999,
                               "TResultatBaseModificationTableauPartielle");
}

}  // namespace
}  // namespace tq
