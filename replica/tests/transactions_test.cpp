/*
 * Checks transactions over the tables and parameters of a base: nesting, rollback, locality, and
 * the commands recorded for sending. Each transaction opened becomes the current one, and nested
 * ones are closed before the one that holds them. Committing an inner transaction hands its
 * changes and commands to the outer one, which can still undo them; commands reach the emitter
 * when the outermost commits, or at once when none is open. The last part goes past the emitter
 * and drives the sending itself, with a file write that fails on demand.
 */
#include <gtest/gtest.h>

#include "net/ordres/exceptions_reseau.h"
#include "net/ordres/notifiant_reseau.h"
#include "replica/base/application_netlib.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq {
namespace {

using namespace essai;

// Rolling back the outer transaction must also undo what the inner one had already committed.
TEST(Transactions, NestedRollbackRestoresTablesCountersAndParameters) {
  auto b = BaseTransOuverte();
  ASSERT_EQ(CreerPays(b->pays, 10), 1u);
  b->temps->SetDuree(5);
  TNetTransaction* exterieure = b->DebuterTransaction();
  ASSERT_NE(CreerPays(b->pays, 11), 0u);
  b->temps->SetDuree(6);
  TNetTransaction* interieure = b->DebuterTransaction();
  EXPECT_EQ(b->TransactionCourante(), interieure);
  // REGIONS is touched only inside: the outer one holds its counter too.
  ASSERT_NE(CreerPays(b->regions, 20), 0u);
  b->temps->SetDuree(7);
  uint32_t compteur = 99;
  // The REGIONS counter was 0 before the inner creation, and the outer transaction must hold that
  // value, or its own rollback could not bring the counter back.
  ASSERT_TRUE(exterieure->CompteurEnrole(b->regions, compteur));
  EXPECT_EQ(compteur, 0u);
  interieure->Valider();
  EXPECT_EQ(b->TransactionCourante(), exterieure);
  EXPECT_EQ(b->regions->NombreArticles(), 1u);
  exterieure->Annuler();
  EXPECT_FALSE(b->EstEnTransaction());
  // The country created before the transaction stays, with IDENT 1; the one added inside is gone.
  EXPECT_EQ(b->pays->NombreArticles(), 1u);
  EXPECT_EQ(b->regions->NombreArticles(), 0u);
  EXPECT_EQ(b->pays->PlusGrandIdent(), 1u);
  EXPECT_EQ(b->regions->PlusGrandIdent(), 0u);
  // The value before the first change of the outermost transaction.
  EXPECT_EQ(b->temps->Duree(), 5);
  // The rolled-back IDENT is given again.
  uint32_t a = CreerPays(b->pays, 12);
  uint32_t ident = 0;
  // IDENT 2 had gone to the country that was rolled back. With the counter back at 1, the next
  // creation gets 2 again.
  b->pays->GetIdentArticle(a, ident);
  EXPECT_EQ(ident, 2u);
}

// Rolling back the inner transaction returns to the state at its start, not to that of the outer
// one.
TEST(Transactions, InnerRollbackKeepsOuterChanges) {
  auto b = BaseTransOuverte();
  TNetTransaction* exterieure = b->DebuterTransaction();
  CreerPays(b->pays, 1);
  b->temps->SetLibelle("avant");
  TNetTransaction* interieure = b->DebuterTransaction();
  CreerPays(b->pays, 2);
  b->temps->SetLibelle("pendant");
  // A second change of the same parameter: the rollback must return to "avant", the value before
  // the first inner change, and not to "pendant".
  b->temps->SetLibelle("après");
  interieure->Annuler();
  EXPECT_EQ(b->pays->NombreArticles(), 1u);
  EXPECT_EQ(b->pays->PlusGrandIdent(), 1u);
  EXPECT_EQ(b->temps->Libelle(), "avant");
  exterieure->Valider();
  EXPECT_EQ(b->pays->NombreArticles(), 1u);
  EXPECT_EQ(b->temps->Libelle(), "avant");
}

// A base counts as local when its transaction is, or by its own index: index 2 is local even under
// a transaction that is not.
TEST(Transactions, LocalityOfTheBase) {
  struct Cas {
    int32_t index;
    bool transactionLocale;
    bool locale;
  } cas[] = {{0, false, false}, {0, true, true}, {2, false, true}};
  for (const Cas& c : cas) {
    auto b = BaseTransOuverte(c.index);
    TNetTransaction* t = b->DebuterTransaction(c.transactionLocale);
    // Inherited by a nested transaction.
    TNetTransaction* n = b->DebuterTransaction();
    // No argument was passed for n, so this value comes from the enclosing transaction.
    EXPECT_EQ(n->Locale(), c.transactionLocale) << c.index;
    EXPECT_EQ(b->EstLocale(), c.locale) << c.index;
    // A change is transmitted exactly when the base is not local.
    EXPECT_EQ(b->DoitTransmettre(), !c.locale) << c.index;
    n->Valider();
    t->Valider();
  }
}

// A rollback step that fails: the transaction is freed all the same.
class TInfosEnEchec : public TInfosTransactionSupplementaire {
 public:
  TInfosEnEchec() : TInfosTransactionSupplementaire("ECHEC") {}
  void Annuler(TNetBaseTrans*) override { throw Exception("échec"); }
};

TEST(Transactions, FailedRollbackStepStillEndsTheTransaction) {
  auto b = BaseTransOuverte();
  TNetTransaction* t = b->DebuterTransaction();
  CreerPays(b->pays, 1);
  // The transaction takes ownership of the step and finds it again by its name, "ECHEC".
  t->AjouterInfos(std::make_unique<TInfosEnEchec>());
  EXPECT_NE(t->ChercherInfos("ECHEC"), nullptr);
  // The step that restores parameters is present although the test changed none and added only its
  // own.
  EXPECT_NE(t->ChercherInfos(TInfosRollbackParametresBase::kNom), nullptr);
  // The exception reaches the caller, yet the tables are restored and the transaction is closed,
  // as the checks below show.
  EXPECT_THROW(t->Annuler(), Exception);
  EXPECT_FALSE(b->EstEnTransaction());
  EXPECT_EQ(b->pays->NombreArticles(), 0u);
  // The base is usable again.
  TNetTransaction* u = b->DebuterTransaction();
  CreerPays(b->pays, 2);
  u->Valider();
  EXPECT_EQ(b->pays->NombreArticles(), 1u);
}

// Two transactions are left open on purpose; ending the group undoes both, so neither country
// remains.
TEST(Transactions, ClosingANotificationGroupRollsBackWhatIsLeftOpen) {
  auto b = BaseTransOuverte();
  ASSERT_TRUE(b->DebuterGroupeNotifications());
  b->DebuterTransaction();
  CreerPays(b->pays, 1);
  b->DebuterTransaction();
  CreerPays(b->pays, 2);
  b->TerminerGroupeNotifications();
  EXPECT_FALSE(b->EstEnTransaction());
  EXPECT_EQ(b->pays->NombreArticles(), 0u);
}

TEST(Transactions, RecorderPassesCommandsUpAndSendsThemAtTheTop) {
  auto b = BaseTransOuverte();
  b->SetEnregistrementCommandes(true);
  std::vector<std::string> recues;
  // Turns every command sent into one line of text: data name, kind, IDENT and size for an
  // article; parameter set, index and changed names for a parameter. Comparing the lines checks
  // content and order together.
  b->SetEmetteurCommandes([&](TNetBaseTrans&, TListeCommandes& commandes) {
    for (auto& c : commandes) {
      std::string texte = c->NomDonnee();
      if (auto* ma = dynamic_cast<TCommandeModificationArticle*>(c.get()))
        texte += " " + std::to_string(ma->Genre()) + " " + std::to_string(ma->Ident()) + " " +
                 std::to_string(ma->Taille());
      if (auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(c.get())) {
        texte += " " + mp->NomParametres() + " " + std::to_string(mp->IndexParametre());
        for (const std::string& n : mp->Ordre()) texte += " " + n;
      }
      recues.push_back(texte);
    }
  });
  TNetTransaction* exterieure = b->DebuterTransaction();
  uint32_t a = CreerPays(b->pays, 1);
  TNetTransaction* interieure = b->DebuterTransaction();
  TypePaysMemoire r = Pays(3, "Trois");
  // The replacement record has to carry the article's own IDENT, since it overwrites the whole
  // record.
  r.Ident = 1;
  Ref<IResultat>(b->pays->ModifierArticle(a, &r));
  b->temps->SetLibelle("été");
  interieure->Valider();
  // Moved to the outer transaction: nothing sent yet.
  EXPECT_TRUE(recues.empty());
  // The creation made outside, then the modification and the parameter change passed up from the
  // inner transaction.
  EXPECT_EQ(exterieure->Commandes().size(), 3u);
  TNetTransaction* annulee = b->DebuterTransaction();
  CreerPays(b->regions, 5);
  // A rollback drops its commands too, so no REGIONS line appears in what is sent.
  annulee->Annuler();
  Ref<IResultat>(b->pays->SupprimerArticle(a));
  exterieure->Valider();
  // Order of the changes, across both levels. A deletion carries no record, hence size 0 against
  // 29 for the others.
  const std::vector<std::string> attendues = {"PAYS 0 1 29", "PAYS 1 1 29", "PARAMBASE Temps 1 Libelle EstVide",
                                              "PAYS 2 1 0"};
  EXPECT_EQ(recues, attendues);
  // Without a transaction a change goes at once; the recorder off records nothing.
  recues.clear();
  CreerPays(b->pays, 7);
  // With no transaction open there is nothing to wait for: the creation was sent immediately.
  EXPECT_EQ(recues.size(), 1u);
  b->SetEnregistrementCommandes(false);
  CreerPays(b->pays, 8);
  b->temps->SetDuree(3);
  EXPECT_EQ(recues.size(), 1u);
}

TEST(Transactions, CommittedCommandsCarryTheNewStoredRecord) {
  auto b = BaseTransOuverte();
  b->SetEnregistrementCommandes(true);
  TListeCommandes gardees;
  b->SetEmetteurCommandes([&](TNetBaseTrans&, TListeCommandes& c) {
    // Moves the commands out of the list so that they can be examined after the send has ended.
    for (auto& x : c) gardees.push_back(std::move(x));
  });
  TNetTransaction* t = b->DebuterTransaction();
  CreerPays(b->pays, 42, "Pérou");
  t->Valider();
  ASSERT_EQ(gardees.size(), 1u);
  auto* ma = dynamic_cast<TCommandeModificationArticle*>(gardees[0].get());
  ASSERT_NE(ma, nullptr);
  // The record is in stored form and already holds IDENT 1, given by the creation.
  EXPECT_EQ(ma->Enregistrement(), PaysStocke(1, 42, "Pérou"));
}

// A base whose command file fails to write once.
class TBaseEcritureEnEchec : public TBaseTransEssai {
 public:
  int ecritures = 0;
  int reinitialisations = 0;
  int echecs = 1;

 protected:
  // Counts the attempt before failing, so failed writes are included in ecritures. With echecs at
  // 1 the first call throws and leaves 0, and the second goes through.
  void EcrireCommandesFichier(TNetFichier*, const TListeCommandes&) override {
    ++ecritures;
    if (echecs-- > 0) throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create("disque plein")));
  }
  void ReinitialiserFichierCommandes(TNetFichier*) override { ++reinitialisations; }
};

// Commands join the notifier's queue after a successful write, so a failure that reaches the
// caller leaves nothing queued.
TEST(Transactions, SendingCommandsRetriesAFailedWriteOnce) {
  struct Cas {
    int echecs;
    bool reessayer;
    uint8_t connecte;
    bool leve;
    int ecritures;
    int32_t enFile;
  } cas[] = {
      {0, true, 1, false, 1, 2},   // written and queued
      {1, true, 1, false, 2, 2},   // rewritten after a reset; queued once
      {1, false, 1, true, 1, 0},   // no retry: the failure goes to the caller
      {2, true, 1, true, 2, 0},    // the second failure goes to the caller
      {0, true, 0, false, 0, 0},   // not connected: dropped
  };
  for (const Cas& c : cas) {
    TBaseEcritureEnEchec b;
    b.SetVersionBase(Version(7, 0, 1, 0), true);
    b.CreerParametresBase();
    b.CreerNotifiantReseau(100, 50);
    // The write and the reset are both overridden and ignore their argument, so the control file
    // can serve as the command file.
    b.SetFichierCommandes(b.Controle());
    b.SetConnecte(c.connecte);
    b.echecs = c.echecs;
    TListeCommandes commandes;
    commandes.push_back(NouvelleCommande<TCommandeModificationArticle>());
    commandes.push_back(NouvelleCommande<TCommandeModificationArticle>());
    if (c.leve) {
      EXPECT_THROW(b.EnvoyerCommandes(commandes, c.reessayer, false), EExceptionEcritureFichier);
    } else {
      EXPECT_NO_THROW(b.EnvoyerCommandes(commandes, c.reessayer, false));
    }
    EXPECT_EQ(b.ecritures, c.ecritures) << c.echecs << c.reessayer;
    // One reset at most, and just between a first failure and its retry; it happens even if the
    // retry fails as well.
    EXPECT_EQ(b.reinitialisations, c.echecs > 0 && c.reessayer ? 1 : 0);
    // Two commands were given. After a retry the queue holds 2 and not 4.
    EXPECT_EQ(b.NotifiantReseau()->Nombre(), c.enFile) << c.echecs << c.reessayer;
  }
}

}  // namespace
}  // namespace tq
