// The replica's busy/free signal reaches the data client registered by the
// host: the server's raw orders wait while a base is busy, and the hold of a
// base stream and that of a busy base never end each other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/tests/pair_scripte.h"
#include "replica/base/application_netlib.h"
#include "replica/tests/entites_trans_essai.h"

namespace tq {
namespace {

using namespace essai;

class TApplicationRetenueEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationRetenueEssai, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override { return BaseTransOuverte(index).release(); }
};

class RetenueClientReplique : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationRetenueEssai::ClasseStatique()));
    ASSERT_NE(dynamic_cast<TApplicationRetenueEssai*>(GetApplicationQuorv()), nullptr);
    base = dynamic_cast<TBaseTransEssai*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
    InstallerSignalClientDonnees(true);
    client = std::make_unique<TWzClientDonnees>();
    client->TraiterOrdreModif = [this](TWzClient&, const uint8_t* d, uint32_t n) {
      recus.emplace_back(reinterpret_cast<const char*>(d), n);
    };
    EnregistrerClientsReseau(nullptr, client.get());
    ASSERT_TRUE(LoguerAupresDuPair(*client, pair));
  }
  void TearDown() override {
    EnregistrerClientsReseau(nullptr, nullptr);
    client.reset();
    InstallerSignalClientDonnees(false);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  void Envoyer(const std::string& ordre) {
    pair.Envoyer(CM_ENVOYER_ORDRE_MODIF, std::vector<uint8_t>(ordre.begin(), ordre.end()));
  }
  // A round trip: what the peer sent before has been handled.
  void Synchroniser() {
    const int avant = pair.Recus[CM_SIGNALER_ETAT_BASE];
    client->SignalerEtatBase(1);
    ASSERT_EQ(pair.Recus[CM_SIGNALER_ETAT_BASE], avant + 1);
  }
  using TOrdres = std::vector<std::string>;

  TPairScripte pair;
  std::unique_ptr<TWzClientDonnees> client;
  TBaseTransEssai* base = nullptr;
  TOrdres recus;
};

TEST_F(RetenueClientReplique, OrdersWaitForTheOutermostTransaction) {
  Envoyer("avant");
  Synchroniser();
  TNetTransaction* t = base->DebuterTransaction();
  EXPECT_TRUE(client->EstRetenueEnCours());
  Envoyer("o1");
  Envoyer("o2");
  base->DebuterTransaction()->Valider();
  Synchroniser();
  EXPECT_EQ(recus, TOrdres{"avant"});
  EXPECT_EQ(client->NombreOrdresRetenus(), 2);
  t->Annuler();
  EXPECT_EQ(recus, (TOrdres{"avant", "o1", "o2"}));
  EXPECT_FALSE(client->EstRetenueEnCours());
  Envoyer("apres");
  Synchroniser();
  EXPECT_EQ(recus.back(), "apres");
}

// A transaction opened during a base stream: whichever ends first, the
// orders wait for the other and keep their order.
TEST_F(RetenueClientReplique, ABaseStreamAndATransactionEndInEitherOrder) {
  TCommunicationTcpClient* tcp = client->GetTcp();
  for (const bool transactionDabord : {true, false}) {
    SCOPED_TRACE(transactionDabord ? "transaction first" : "stream first");
    recus.clear();
    tcp->DebutStreamBase();  // as the request of the base does
    Envoyer("s1");
    Synchroniser();
    TNetTransaction* t = base->DebuterTransaction();
    Envoyer("s2");
    Synchroniser();
    if (transactionDabord) {
      t->Valider();
    } else {
      tcp->FinStreamBase();  // as the end of the user information does
    }
    Envoyer("s3");
    Synchroniser();
    EXPECT_TRUE(recus.empty());
    EXPECT_TRUE(client->EstRetenueEnCours());
    EXPECT_EQ(client->NombreOrdresRetenus(), 3);
    if (transactionDabord) {
      tcp->FinStreamBase();
    } else {
      t->Valider();
    }
    EXPECT_EQ(recus, (TOrdres{"s1", "s2", "s3"}));
    EXPECT_FALSE(client->EstRetenueEnCours());
  }
}

TEST_F(RetenueClientReplique, EveryBusyBaseKeepsTheHoldAndAFreedOneLetsItGo) {
  TNetBase* autre = GetNetBaseApplication(1);
  ASSERT_NE(autre, nullptr);
  base->SetDisponible(false);
  autre->SetDisponible(false);  // as a read of that base does
  Envoyer("b1");
  Synchroniser();
  base->SetDisponible(true);
  EXPECT_TRUE(client->EstRetenueEnCours());
  EXPECT_TRUE(recus.empty());
  // Freed while busy: nothing is left waiting for it.
  EXPECT_EQ(LibererNetBaseApplication(1), nullptr);
  EXPECT_EQ(recus, TOrdres{"b1"});
  EXPECT_FALSE(client->EstRetenueEnCours());
}

}  // namespace
}  // namespace tq
