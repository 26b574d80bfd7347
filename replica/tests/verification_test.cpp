// Verification of the articles of a base: verifiers, corrections, stops,
// exemptions, the list of articles to verify, the base's verifiable and the
// verifiables service.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/verification/service_verifiables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/application_netlib.h"
#include "replica/base/verification_article.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {
namespace {

// Asks for the trace alone: faults are reported and the articles stay as they are.
const TypeOptionsVerification kSansCorrection{OV_AvecTrace};
const TypeOptionsVerification kAvecCorrection{OV_AvecCorrection};
const TypeOptionsVerification kArret{OV_ArretSurErreur};

// Unchecked cast: valid only in a verifier whose table keeps TypeRefMemoire records, and only
// while an article is current.
const TypeRefMemoire& RefCourante(const TVerificationArticle& v) {
  return *static_cast<const TypeRefMemoire*>(v.EnregistrementCourant());
}

// A reference to a name that no longer exists; corrected by deletion.
class TVerificateurNomDeRef : public TVerificationArticleCorrectionSuppression {
 public:
  using TVerificationArticleCorrectionSuppression::TVerificationArticleCorrectionSuppression;
  // Zero stands for "no reference" and passes. Any other number is looked up in NOMS through the
  // verifier's own table and base, so the verifier must already be attached to a table. A null
  // return means the article is correct.
  TErreur* Verifier(TOptionsVerification*) override {
    ++appels;
    const uint32_t nom = RefCourante(*this).Nom;
    if (nom == 0 || Table()->Base()->ChercherTable("NOMS")->ExisteArticle(nom)) return nullptr;
    return CreerErreur("Nom inexistant");
  }
  int appels = 0;
};

// Faulty when the predicate says so; counts its runs; no correction of its own.
class TVerificateurEssai : public TVerificationArticle {
 public:
  // The predicate receives the article number, not the record, so a test can choose its faulty
  // articles by number.
  TVerificateurEssai(std::string texte, std::function<bool(uint32_t)> fautif)
      : texte_(std::move(texte)), fautif_(std::move(fautif)) {}
  TErreur* Verifier(TOptionsVerification*) override {
    ++appels;
    // Throws after counting, so a run cut short still shows in appels.
    if (leve) throw Exception("panne");
    return fautif_(ArticleCourant()) ? CreerErreur(texte_) : nullptr;
  }
  int appels = 0;
  bool leve = false;

 private:
  std::string texte_;
  std::function<bool(uint32_t)> fautif_;
};

// Renames the current name; the write fails when the new name is taken.
class TVerificateurRenommer : public TVerificationArticleCorrectionModification {
 public:
  explicit TVerificateurRenommer(std::string nouveau) : nouveau_(std::move(nouveau)) {}
  TErreur* Verifier(TOptionsVerification*) override {
    // The cast holds only on the table of names, whose memory records are TypeNomMemoire.
    const auto* r = static_cast<const TypeNomMemoire*>(EnregistrementCourant());
    return LireNom(r->Nom) == "Faux" ? CreerErreur("Nom faux") : nullptr;
  }
  // Changes only the record in memory that it is handed; the write comes afterwards, and its
  // outcome decides which correction message is added.
  void CorrigerEnregistrement(void* enregistrement) override {
    EcrireNom(static_cast<TypeNomMemoire*>(enregistrement)->Nom, nouveau_);
  }

 private:
  std::string nouveau_;
};

// Exempts one article by its number; the record is not looked at.
class TIgnorerArticle : public TIgnorerVerificationArticle {
 public:
  explicit TIgnorerArticle(uint32_t article) : article_(article) {}
  bool AIgnorer(uint32_t article, const void*) override { return article == article_; }

 private:
  uint32_t article_;
};

// The reference table declaring its verifier, named as the entity would be.
class TNetRefsVerifiees : public TNetRefs {
 public:
  TQ_CLASSE(TNetRefsVerifiees, TNetRefs)
  TNetRefsVerifiees(TNetBase* base, TNetXi* noms) : TNetRefs(base, noms) { SetNomClasse("TNetRefs"); }
  // The inherited declaration comes first because it empties the table's list of verifiers; called
  // last, it would drop the one just added. Each call makes a new verifier, so a second
  // declaration leaves one in the list, with its count back at 0.
  void DeclarerVerificateurs() override {
    TNetRefs::DeclarerVerificateurs();
    verificateur = new TVerificateurNomDeRef;
    AjouterVerificateur(verificateur);
  }
  // Points at the verifier of the latest declaration; read it again after DeclarerVerificateurs.
  TVerificateurNomDeRef* verificateur = nullptr;
};

// A base of two tables that keeps, after each verification, the indexes of the tables found in
// error.
class TBaseVerifiee : public TBaseEssai {
 public:
  TQ_CLASSE(TBaseVerifiee, TBaseEssai)
  void CreerTables() override {
    // The names come first because the references take that table in their constructor. The order
    // also fixes the indexes the tests expect in tablesEnErreur: 0 for the names, 1 for the
    // references.
    ++creations;
    noms = new TNetNoms(this);
    noms->SetNomClasse("TNetNoms");
    refs = refsVerifiees = new TNetRefsVerifiees(this, noms);
  }
  // Copies the indexes while the run's options still exist, since the tests read them after the
  // run. The null return adds no result of its own.
  TResultat* TraiterApresVerifier(TOptionsVerification* options) override {
    tablesEnErreur = static_cast<TOptionsVerificationBase*>(options)->TablesEnErreur();
    return nullptr;
  }
  TNetRefsVerifiees* refsVerifiees = nullptr;
  std::vector<int32_t> tablesEnErreur;
};

std::unique_ptr<TBaseVerifiee> BaseVerifiee() {
  auto b = std::make_unique<TBaseVerifiee>();
  b->SetVersionBase(Version(7, 0, 1, 0), true);
  b->CreerParametresBase();
  return b;
}

// Returns the new article's number, or 0 when the creation gives back a failure, which the Ref
// releases.
uint32_t CreerRef(TNetXi* refs, uint32_t nom) {
  TypeRefMemoire r{};
  r.Nom = nom;
  uint32_t article = 0;
  Ref<IResultat> echec(refs->CreerArticle(&r, article));
  return echec ? 0 : article;
}

// Names "A", "B", "C" and one reference to each; then "B" is deleted, so
// that the second reference dangles.
struct Fixture {
  // Members are initialised in the order they are declared: the base, the names, then the
  // references that store the names' numbers. Each table numbers from 1, so ra, rb and rc are 1, 2
  // and 3, and messages about the dangling reference say 2.
  std::unique_ptr<TBaseVerifiee> base = BaseVerifiee();
  uint32_t a = CreerNom(base->noms, "A"), b = CreerNom(base->noms, "B"), c = CreerNom(base->noms, "C");
  uint32_t ra = CreerRef(base->refs, a), rb = CreerRef(base->refs, b), rc = CreerRef(base->refs, c);
  Fixture() { Ref<IResultat>(base->noms->SupprimerArticle(b)); }

  // Options that the objects lack by default go to the base and its tables.
  void AjouterOptions(TypeOptionsVerification options) {
    // Options asked for a run count only if the base and the table hold them too, so a test that
    // needs one they lack, such as kArret, must call this first.
    base->GetVerifiable()->AjouterOptions(OV_Globale, options);
    base->noms->GetVerifiable()->AjouterOptions(OV_Globale, options);
    base->refs->GetVerifiable()->AjouterOptions(OV_Globale, options);
  }

  // The run of the base with those options, as text: every table's messages.
  std::string Verifier(TypeOptionsVerification options, TypeGenreVerification genre = OV_Globale) {
    // An empty string means the run returned no error. Otherwise there is one result per faulty
    // table, joined by "|", and the messages within a table are already separated by line ends.
    // The text is copied before the error is released.
    TOptionsVerification o(false, genre, options);
    TErreur* e = base->Verifier(&o);
    if (!e) return {};
    std::string texte;
    for (const auto& t : e->GetResultats()) texte += (texte.empty() ? "" : "|") + t->GetMessage();
    EXPECT_EQ(e->GetMessage(), "TNetBase.Verifier : Erreur de vérification");
    e->Liberer();
    return texte;
  }
};

// The references are taken as 1, 2, 3. Article 2 fails the first verifier and is deleted at once,
// so the second verifier sees 1 and 3 only, hence two calls.
TEST(Verification, SuppressionDUneReferencePendanteEtVerificateursSuivantsSautes) {
  Fixture f;
  auto* second = new TVerificateurEssai("Second", [](uint32_t) { return false; });
  f.base->refs->AjouterVerificateur(second);
  EXPECT_EQ(f.Verifier(kAvecCorrection),
            "Nom inexistant (Table TNetRefs ArticleNumero 2)\r\n"
            "Suppression article effectuée (Table TNetRefs ArticleNumero 2)");
  EXPECT_FALSE(f.base->refs->ExisteArticle(f.rb));
  EXPECT_TRUE(f.base->refs->ExisteArticle(f.ra));
  // The deleted article's second verifier did not run; the others' did.
  EXPECT_EQ(second->appels, 2);
  EXPECT_EQ(f.base->tablesEnErreur, std::vector<int32_t>{1});
}

// With nothing corrected, article 2 goes on to the second verifier, which also faults it because 2
// is even. Both messages therefore name the same article.
TEST(Verification, SansCorrectionChaqueVerificateurSignaleUneFoisParArticle) {
  Fixture f;
  f.base->refs->AjouterVerificateur(new TVerificateurEssai("Pair", [](uint32_t a) { return a % 2 == 0; }));
  EXPECT_EQ(f.Verifier(kSansCorrection),
            "Nom inexistant (Table TNetRefs ArticleNumero 2)\r\n"
            "Pair (Table TNetRefs ArticleNumero 2)");
  EXPECT_TRUE(f.base->refs->ExisteArticle(f.rb));
  // Errors switched the base's verification off until someone switches it on.
  EXPECT_FALSE(f.base->GetVerifiable()->GetVerificationActive());
  // Empty although the dangling reference is still there: the previous run's errors left the base
  // switched off, so this one verifies nothing.
  EXPECT_EQ(f.Verifier(kSansCorrection), "");
  f.base->GetVerifiable()->SetVerificationActive(true);
  EXPECT_NE(f.Verifier(kSansCorrection), "");
}

TEST(Verification, ArretSurErreurALaTableEtALaBase) {
  // The first faulty article stops its table.
  {
    Fixture f;
    // The stop option has to be held by the base and the tables as well as asked for, or the run
    // would not stop.
    f.AjouterOptions(kArret);
    f.base->refs->AjouterVerificateur(new TVerificateurEssai("Tout", [](uint32_t) { return true; }));
    // Article 1 passes the reference verifier and fails "Tout", which ends the table. Article 2 is
    // not reached, so its dangling reference survives even though correction was asked.
    EXPECT_EQ(f.Verifier(kArret + kAvecCorrection), "Tout (Table TNetRefs ArticleNumero 1)");
    EXPECT_TRUE(f.base->refs->ExisteArticle(f.rb));
  }
  // A faulty table stops the base: the next table is not verified.
  {
    Fixture f;
    f.AjouterOptions(kArret);
    // Name 3 is "C", the last one left after "B" went. Its fault stops the base at table 0, before
    // the references, whose verifier therefore counts no call.
    auto* noms = new TVerificateurEssai("Nom", [](uint32_t a) { return a == 3; });
    f.base->noms->AjouterVerificateur(noms);
    EXPECT_EQ(f.Verifier(kArret), "Nom (Table TNetNoms ArticleNumero 3)");
    EXPECT_EQ(f.base->refsVerifiees->verificateur->appels, 0);
    EXPECT_EQ(f.base->tablesEnErreur, std::vector<int32_t>{0});
  }
}

// What takes effect is the part common to the options asked, the base's and the table's. Asking
// for correction and trace with a base that lacks correction leaves the trace: a message and no
// deletion. Those two cases ask for both because correction alone would leave an empty set, which,
// as in the last case, produces no message.
TEST(Verification, LesOptionsEffectivesSontCellesDeLaBaseEtDeLaTable) {
  struct Cas {
    const char* nom;
    std::function<void(Fixture&)> regler;
    TypeOptionsVerification demandees;
    bool supprime;
    bool message;
  };
  const Cas cas[] = {
      {"asked", [](Fixture&) {}, kAvecCorrection, true, true},
      {"not asked", [](Fixture&) {}, kSansCorrection, false, true},
      {"base without correction",
       [](Fixture& f) { f.base->GetVerifiable()->RetirerOptions(OV_Globale, {OV_AvecCorrection}); },
       kAvecCorrection + kSansCorrection, false, true},
      {"table without correction",
       [](Fixture& f) { f.base->refs->GetVerifiable()->RetirerOptions(OV_Globale, {OV_AvecCorrection}); },
       kAvecCorrection + kSansCorrection, false, true},
      {"table switched off", [](Fixture& f) { f.base->refs->GetVerifiable()->SetVerificationActive(false); },
       kAvecCorrection, false, false},
      {"verifier switched off",
       [](Fixture& f) { f.base->refsVerifiees->verificateur->SetVerificationActive(false); }, kAvecCorrection,
       false, false},
      {"other kind's options", [](Fixture& f) { f.base->GetVerifiable()->SetOptions(OV_Globale, {}); },
       kAvecCorrection, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new base for each case, since a run may delete the reference and switch the verification
    // off.
    Fixture f;
    c.regler(f);
    EXPECT_EQ(!f.Verifier(c.demandees).empty(), c.message);
    EXPECT_EQ(!f.base->refs->ExisteArticle(f.rb), c.supprime);
  }
}

TEST(Verification, UnArticleExempteNeProduitPasDeMessage) {
  Fixture f;
  Ref<IIgnorerVerificationArticle> ignorer(Nouveau<TIgnorerArticle>(f.rb));
  auto* exempte = new TVerificateurNomDeRef(ignorer.get());
  // The qualified call bypasses the override, which would empty the list and then add its own
  // verifier again. That one would report article 2 and spoil the empty result expected below.
  f.base->refs->TNetXi::DeclarerVerificateurs();  // the table's own verifier goes
  f.base->refs->AjouterVerificateur(exempte);
  EXPECT_EQ(f.Verifier(kAvecCorrection), "");
  EXPECT_TRUE(f.base->refs->ExisteArticle(f.rb));
  // The other articles were verified.
  EXPECT_EQ(exempte->appels, 2);
}

// The corrected record is written back through the table, so the index on names can still refuse
// it: "Juste" is free and is stored, while "A" belongs to article 1 and leaves "Faux" in place.
TEST(Verification, CorrectionParModification) {
  struct Cas {
    const char* nouveau;
    const char* message;
    const char* nomFinal;
  };
  const Cas cas[] = {
      {"Juste", "Modification article effectuée", "Juste"},
      // The unique name index refuses the write.
      {"A", "Modification article impossible", "Faux"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nouveau);
    Fixture f;
    const uint32_t faux = CreerNom(f.base->noms, "Faux");
    f.base->noms->AjouterVerificateur(new TVerificateurRenommer(c.nouveau));
    // Keeps the dangling reference out of the text, which is compared whole.
    f.base->refs->GetVerifiable()->SetVerificationActive(false);
    // The number is taken from the creation rather than assumed, as "B" was deleted before it.
    const std::string n = std::to_string(faux);
    EXPECT_EQ(f.Verifier(kAvecCorrection), "Nom faux (Table TNetNoms ArticleNumero " + n + ")\r\n" + c.message +
                                               " (Table TNetNoms ArticleNumero " + n + ")");
    EXPECT_EQ(NomDe(f.base->noms, faux), c.nomFinal);
  }
}

TEST(Verification, LesPositionsSontRestaureesMemeSurException) {
  Fixture f;
  auto* v = new TVerificateurEssai("Panne", [](uint32_t) { return false; });
  f.base->refs->AjouterVerificateur(v);
  // Puts each table on a known article, so that a run that moved the position without restoring it
  // would show.
  XiLire(f.base->noms->GetXi(), f.c);
  XiLire(f.base->refs->GetXi(), f.ra);
  EXPECT_EQ(f.Verifier(kSansCorrection), "Nom inexistant (Table TNetRefs ArticleNumero 2)");
  EXPECT_EQ(XiArticleCourant(f.base->refs->GetXi()), f.ra);
  // The errors of the first run switched the base off; without this the next run would verify
  // nothing and would not throw.
  f.base->GetVerifiable()->SetVerificationActive(true);
  v->leve = true;
  TOptionsVerification o(false, OV_Globale, kSansCorrection);
  EXPECT_THROW(f.base->Verifier(&o), Exception);
  EXPECT_EQ(XiArticleCourant(f.base->noms->GetXi()), f.c);
  EXPECT_EQ(XiArticleCourant(f.base->refs->GetXi()), f.ra);
  // The next run starts afresh.
  v->leve = false;
  // No switching on is needed here: the run that threw left the verification active.
  EXPECT_EQ(f.Verifier(kSansCorrection), "Nom inexistant (Table TNetRefs ArticleNumero 2)");
}

// The runs do not correct, so the dangling reference stays available to show which of them looks
// at it. A null list means that the articles have yet to be gathered; an empty one means that none
// is left to verify.
TEST(Verification, ListeDesArticlesAVerifier) {
  Fixture f;
  TNetXi* refs = f.base->refs;
  EXPECT_EQ(refs->ArticlesAVerifier(), nullptr);
  // A partial run verifies every article once, then keeps an empty list.
  EXPECT_NE(f.Verifier(kSansCorrection, OV_Partielle), "");
  ASSERT_NE(refs->ArticlesAVerifier(), nullptr);
  EXPECT_TRUE(refs->ArticlesAVerifier()->empty());
  f.base->GetVerifiable()->SetVerificationActive(true);
  // The base is active again, yet nothing is reported because the list is empty. Without errors
  // the base also stays active, so the global run below needs no switching on.
  EXPECT_EQ(f.Verifier(kSansCorrection, OV_Partielle), "");
  // A global run takes every article again and frees the list.
  EXPECT_NE(f.Verifier(kSansCorrection), "");
  EXPECT_EQ(refs->ArticlesAVerifier(), nullptr);
  // Then a partial run builds it again.
  f.base->GetVerifiable()->SetVerificationActive(true);
  EXPECT_NE(f.Verifier(kSansCorrection, OV_Partielle), "");
  // Declaring the verifiers again forgets the list and the old verifiers.
  refs->DeclarerVerificateurs();
  EXPECT_EQ(refs->ArticlesAVerifier(), nullptr);
  EXPECT_EQ(refs->NombreVerificateurs(), 1);
  // The pointer now leads to the verifier just declared, which has not run yet.
  EXPECT_EQ(f.base->refsVerifiees->verificateur->appels, 0);
}

TEST(Verification, NomDeClasseParDefaut) {
  auto b = BaseOuverte();
  TVerificateurEssai* v = new TVerificateurEssai("Tout", [](uint32_t) { return true; });
  b->noms->AjouterVerificateur(v);
  const uint32_t a = CreerNom(b->noms, "A");
  // No verification is running here: CreerErreur takes the article number from the table's current
  // position, so the position is set first.
  XiLire(b->noms->GetXi(), a);
  TErreur* e = v->CreerErreur("Texte");
  EXPECT_EQ(e->GetMessage(), "Texte (Table TNetNoms ArticleNumero 1)");
  e->Liberer();
  EXPECT_EQ(v->GetBase(), b.get());
}

// ---- the base's verifiable and the verifiables service

class TApplicationVerifiee : public TApplicationNetlib {
 public:
  // Records what the verifiables service reports to the application: errors with their text and
  // origin, and the other events as a plain count.
  TQ_CLASSE_APPLICATION(TApplicationVerifiee, TApplicationNetlib)
  void TraiterErreurVerification(IInterface* verifiable, TErreur* erreur) override {
    ++erreurs;
    texte = erreur ? erreur->GetMessage() : "";
    // The service is compared through its IVerifiable side, the interface the call passes.
    deLaService = verifiable == static_cast<IVerifiable*>(TSingletonVerifiables::Service(false));
  }
  void TraiterEvenementVerifiables(IInterface*) override { ++autres; }
  int erreurs = 0, autres = 0;
  bool deLaService = false;
  std::string texte;
};

TEST(Verification, LaBaseRepondIVerifiableEtSInscritAuServiceDesVerifiables) {
  std::unique_ptr<TApplicationVerifiee> app(Nouveau<TApplicationVerifiee>());
  TServiceVerifiables* service = TSingletonVerifiables::Service(false);
  ASSERT_NE(service, nullptr);
  {
    // The inner block destroys the base before the service is asked again. v is declared after f,
    // so it is released before the base goes.
    Fixture f;
    Ref<IVerifiable> v = Interroger<IVerifiable>(static_cast<IBaseDeDonnees*>(f.base.get()));
    ASSERT_TRUE(v);
    EXPECT_EQ(v.get(), f.base->GetVerifiable());
    EXPECT_TRUE(Interroger<IVerifiable>(static_cast<IObjetAbonne*>(f.base->refs)));
    // A second registration is refused: the base is already there.
    EXPECT_FALSE(TSingletonVerifiables::AjouterInterface(v.get()));

    TOptionsVerification o(false, OV_Globale, kAvecCorrection + kSansCorrection);
    service->SetActif(true);
    // The application is told of the error, but the caller still receives it and has to release
    // it.
    TErreur* e = service->Verifier(&o);
    ASSERT_NE(e, nullptr);
    e->Liberer();
    EXPECT_FALSE(f.base->refs->ExisteArticle(f.rb));
    EXPECT_EQ(app->erreurs, 1);
    EXPECT_TRUE(app->deLaService);
    // The text reported is the service's own, not the message of the base that failed.
    EXPECT_EQ(app->texte, "TServiceVerifiables.Verifier");
  }
  // The base left the service with its destruction.
  TOptionsVerification o(false, OV_Globale, kAvecCorrection);
  EXPECT_EQ(service->Verifier(&o), nullptr);
  service->SetActif(false);
  EXPECT_GE(app->autres, 1);  // the switch events
  // The service outlives the application: it can still be switched with none left, and remains the
  // same object.
  app.reset();
  service->SetActif(true);
  service->SetActif(false);
  EXPECT_EQ(TSingletonVerifiables::Service(false), service);
}

}  // namespace
}  // namespace tq::essai
