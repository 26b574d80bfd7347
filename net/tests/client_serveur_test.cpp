#include "net/client_serveur/client_serveur.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "net/client_serveur/routine_ordres.h"
#include "net/commun/octets.h"
#include "net/ordres/ordre_declencher_exception.h"
#include "net/tests/banc_formatter.h"
#include "net/tests/processus_essai.h"
#include "net/transport/serveur_tcp.h"
#include "platform/boucle/boucle.h"

namespace tq {

// Doubles its number where it runs; a negative number fails.
class TOrdreDoubler : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreDoubler, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<int32_t>("Nombre", 1), Publier<std::string>("Charge", 2))
  using TOrdreReseau::TOrdreReseau;
  bool EstParametreReponse(int32_t index, TClasseFormat& format) override { return index <= 1; }
  Ref<IResultat> Executer() override {
    if (GetInteger(1) < 0) throw Exception("nombre négatif");
    SetInteger(1, GetInteger(1) * 2);
    return {};
  }
  // The answers of orders sent without waiting, in their order of arrival.
  static std::vector<int32_t>& Reponses() {
    static std::vector<int32_t> r;
    return r;
  }
  void TraiterReponse() override { Reponses().push_back(GetInteger(1)); }
};

// The peer never answers it.
class TOrdreSilence : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreSilence, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer closes the connection when it receives it.
class TOrdreCoupure : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreCoupure, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer answers it with the answer of another class.
class TOrdreEtranger : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreEtranger, TOrdreReseau)
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer answers it after DelaiMs.
class TOrdreLent : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreLent, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<int32_t>("DelaiMs", 1))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// The peer sends the client an order of an unknown class awaiting an answer,
// the same without awaiting one, then a known one, and answers this order
// with the class names of the client's answers, as they came.
class TOrdreSonde : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreSonde, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<std::string>("Texte", 1))
  using TOrdreReseau::TOrdreReseau;
  bool EstParametreReponse(int32_t index, TClasseFormat& format) override { return index <= 1; }
  Ref<IResultat> Executer() override { return {}; }
};

namespace {

TQ_DECLARER_CLASSE(TOrdreDoubler);
TQ_DECLARER_CLASSE(TOrdreSilence);
TQ_DECLARER_CLASSE(TOrdreCoupure);
TQ_DECLARER_CLASSE(TOrdreLent);
TQ_DECLARER_CLASSE(TOrdreEtranger);
TQ_DECLARER_CLASSE(TOrdreSonde);

std::vector<uint8_t> RequeteBrute(const std::string& nom, bool synchrone) {
  std::string s = Chaine(nom) + std::string(1, synchrone ? '\1' : '\0');
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The peer: the accepting side serving orders with the one routine, plus the
// behaviours the tests ask by class name.
class TPairClientServeur {
 public:
  TPairClientServeur() {
    serveur_.AdresseLocale = "127.0.0.1";
    serveur_.PortLocal = "0";
    serveur_.ExecuterOrdreReseau = [this](TCommunicationTcp&, const TypeInfosEchange& a, const TypeNomOrdreReseau& nom,
                                          int32_t autorisations, const uint8_t* d, uint32_t n) {
      Recevoir(static_cast<int32_t>(a.Ident), nom.Texte(), autorisations, std::vector<uint8_t>(d, d + n));
    };
    serveur_.OnReceptionReponseOrdre = [this](const TypeInfosEchange&, const TypeNomOrdreReseau& nom, const uint8_t*,
                                              uint32_t) { ReponseDuClient(nom.Texte()); };
  }
  bool Activer() { return serveur_.Activer(); }
  uint16_t Port() const { return serveur_.Port(); }

 private:
  void Recevoir(int32_t ident, const std::string& nom, int32_t autorisations, std::vector<uint8_t> d) {
    if (nom == "TOrdreSilence") return;
    if (nom == "TOrdreCoupure") {
      serveur_.Fermer(ident);
      return;
    }
    if (nom == "TOrdreEtranger") {
      std::unique_ptr<TOrdreDoubler> autre(Nouveau<TOrdreDoubler>(nullptr));
      RepondreOrdreReseau(serveur_, autre.get(), ident);
      return;
    }
    if (nom == "TOrdreLent") {
      Banc b;
      b.flux->Write(d.data(), static_cast<int32_t>(d.size()));
      b.Rembobiner();
      std::unique_ptr<TOrdreReseau> o(LireOrdreReseau(b.f, TFSModeRequete::Format()));
      auto t = std::make_shared<TKrwTimer>();
      t->SetInterval(static_cast<uint32_t>(o->GetInteger(1)));
      t->SetOnTimer([this, t, ident, autorisations, d](TObject*) mutable {
        t->SetEnabled(false);
        ServirOrdreReseau(serveur_, ident, d.data(), static_cast<uint32_t>(d.size()), autorisations);
        TBoucle::Principale().Poster([t] {});  // frees the timer outside its own event
        t.reset();
      });
      return;
    }
    if (nom == "TOrdreSonde") {
      Banc b;
      b.flux->Write(d.data(), static_cast<int32_t>(d.size()));
      b.Rembobiner();
      sonde_.reset(LireOrdreReseau(b.f, TFSModeRequete::Format()));
      identSonde_ = ident;
      reponses_.clear();
      const TypeInfosEchange a{static_cast<uint32_t>(ident), GIE_Connexion};
      for (bool synchrone : {true, false}) {
        const auto r = RequeteBrute("TORDREINCONNU", synchrone);
        serveur_.EnvoyerOrdreReseau(a, "TOrdreInconnu", static_cast<uint32_t>(r.size()), r.data(), 0);
      }
      std::unique_ptr<TOrdreDoubler> connu(Nouveau<TOrdreDoubler>(nullptr));
      connu->SetInteger(1, 5);
      connu->Traiter(TComportementSynchrone::ClasseStatique(), 0);
      Banc e;
      e.f->EcrireObjet(static_cast<IOrdreReseauRequete*>(connu.get()), TFSModeRequete::Format());
      const std::string octets = e.Octets();
      serveur_.EnvoyerOrdreReseau(a, "TOrdreDoubler", static_cast<uint32_t>(octets.size()), octets.data(), 0);
      return;
    }
    ServirOrdreReseau(serveur_, ident, d.data(), static_cast<uint32_t>(d.size()), autorisations);
  }

  void ReponseDuClient(const std::string& nom) {
    if (!sonde_) return;
    reponses_ += (reponses_.empty() ? "" : ",") + nom;
    if (nom != "TOrdreDoubler") return;
    sonde_->SetChaine(1, reponses_);
    RepondreOrdreReseau(serveur_, sonde_.get(), identSonde_);
    sonde_.reset();
  }

  TCommunicationTcpServeur serveur_;
  std::unique_ptr<TOrdreReseau> sonde_;
  int32_t identSonde_ = 0;
  std::string reponses_;
};

// A wait indicator that counts what it is asked.
class TProgressionEssai : public TObjetInterfacable, public virtual IProgression {
 public:
  TQ_CLASSE(TProgressionEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IProgression)
  TProgressionEssai(int& affichee, int& masquee) : TObjetInterfacable(nullptr, true), a_(affichee), m_(masquee) {}
  void Afficher() override { ++a_; }
  void Masquer() override { ++m_; }

 private:
  int& a_;
  int& m_;
};

class TClientEssai : public TWzClientServeur {
 public:
  int Affichee = 0, Masquee = 0;

 protected:
  bool AvecProgressionAttente() override { return true; }
  Ref<IProgression> GetProgressionAttente() override {
    return Ref<IProgression>(Nouveau<TProgressionEssai>(Affichee, Masquee));
  }
};

struct TLiberer {
  void operator()(TInterlocuteur* i) const { i->Liberer(); }
};

template <class T>
using Possede = std::unique_ptr<T>;

}  // namespace

// The peer's process: prints its port, serves until it is stopped.
TEST(PairClientServeurEssai, Serveur) {
  if (!std::getenv("TQ_PAIR_CS_ESSAI")) GTEST_SKIP() << "the peer of the client/server tests";
  TPairClientServeur pair;
  ASSERT_TRUE(pair.Activer());
  std::printf("PORT %u\n", pair.Port());
  std::fflush(stdout);
  TKrwTimer garde;  // never outlives a test that went wrong
  garde.SetInterval(120000);
  garde.SetOnTimer([](TObject*) { TBoucle::Principale().Terminer(); });
  TBoucle::Principale().Executer({});
}

namespace {

class ClientServeur : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair_.Lancer({"/proc/self/exe", "--gtest_filter=PairClientServeurEssai.Serveur"},
                             {"TQ_PAIR_CS_ESSAI=1"}));
    for (std::string ligne; pair_.LireLigne(ligne);)
      if (std::sscanf(ligne.c_str(), "PORT %hu", &port_) == 1) break;
    ASSERT_NE(port_, 0);
    auto tcp = std::make_unique<TCommunicationTcpClient>();
    tcp->AdresseServeur = "127.0.0.1";
    tcp->PortServeur = std::to_string(port_);
    client_.SetCommunicationTcp(std::move(tcp));
    client_.SurCommunicationPrete = [this](TWzClientServeur&, int32_t) { pret_ = true; };
    serveur_.reset(Nouveau<TInterlocuteurServeur>(&client_, 0));
    Connecter();
    TOrdreDoubler::Reponses().clear();
  }
  void TearDown() override {
    serveur_.reset();
    pair_.Arreter();
  }

  void Connecter() {
    pret_ = false;
    client_.Activer({TModeCommunication::Tcp});
    bool garde = false;
    TKrwTimer t;
    t.SetInterval(10000);
    t.SetOnTimer([&](TObject*) { garde = true; });
    TBoucle::Principale().Attendre([&] { return pret_ || garde; });
    ASSERT_TRUE(pret_);
  }

  template <class T>
  Possede<T> Ordre() {
    return Possede<T>(Nouveau<T>(serveur_.get()));
  }

  // Sends a doubling order and waits: its result and the number it came back with.
  std::pair<Ref<IResultat>, int32_t> Doubler(int32_t n, const std::string& charge = {}) {
    auto o = Ordre<TOrdreDoubler>();
    o->SetInteger(1, n);
    o->SetChaine(2, charge);
    Ref<IResultat> r = o->Traiter(nullptr, 0);
    return {r, o->GetInteger(1)};
  }

  TProcessusEssai pair_;
  uint16_t port_ = 0;
  TClientEssai client_;
  std::unique_ptr<TInterlocuteurServeur, TLiberer> serveur_;
  bool pret_ = false;
};

TEST_F(ClientServeur, MilleOrdresSynchronesDeSuite) {
  for (int32_t i = 0; i < 1000; ++i) {
    auto [r, n] = Doubler(i);
    ASSERT_FALSE(r) << i << " : " << r->GetMessage();
    ASSERT_EQ(n, 2 * i);
  }
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
  EXPECT_EQ(client_.Affichee, 0);  // every answer came within the indicator's delay
}

TEST_F(ClientServeur, EchecDistantDevientLeResultat) {
  auto [r, n] = Doubler(-1);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_NE(r->GetMessage().find("nombre négatif"), std::string::npos) << r->GetMessage();
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(Doubler(4).first);
}

TEST_F(ClientServeur, AsynchronesPuisSynchroneDansLOrdre) {
  for (int32_t n : {1, 2}) {
    auto o = Ordre<TOrdreDoubler>();
    o->SetInteger(1, n);
    EXPECT_FALSE(o->Traiter(TComportementAsynchrone::ClasseStatique(), 0));
  }
  ASSERT_EQ(client_.OrdresEnAttente().size(), 2u);
  EXPECT_EQ(client_.OrdresEnAttente()[0].NomClasse, "TORDREDOUBLER");
  auto [r, n] = Doubler(3);
  EXPECT_FALSE(r);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(TOrdreDoubler::Reponses(), (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
}

TEST_F(ClientServeur, DeconnexionPendantLAttentePuisNouvelOrdre) {
  auto o = Ordre<TOrdreDoubler>();
  o->SetInteger(1, 1);
  o->Traiter(TComportementAsynchrone::ClasseStatique(), 0);
  auto c = Ordre<TOrdreCoupure>();
  Ref<IResultat> r = c->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "TWzClientServeur.EnvoyerOrdreReseauSynchrone : BufferReponse = NIL");
  EXPECT_FALSE(client_.EstTcpActif());
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
  EXPECT_FALSE(client_.EnvoiSynchroneEnCours());
  Connecter();
  auto [r2, n] = Doubler(21);
  EXPECT_FALSE(r2);
  EXPECT_EQ(n, 42);
}

TEST_F(ClientServeur, AttenteSansReponseExpireEtFerme) {
  client_.DelaiAttenteMs = 300;
  auto s = Ordre<TOrdreSilence>();
  Ref<IResultat> r = s->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_NE(r->GetMessage().find("TOrdreSilence"), std::string::npos) << r->GetMessage();
  EXPECT_FALSE(client_.EstTcpActif());
  EXPECT_TRUE(client_.OrdresEnAttente().empty());
  Connecter();
  EXPECT_FALSE(Doubler(1).first);
}

TEST_F(ClientServeur, IndicateurDAttenteApresLeDelai) {
  client_.DelaiProgressionMs = 100;
  auto o = Ordre<TOrdreLent>();
  o->SetInteger(1, 600);
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  EXPECT_EQ(client_.Affichee, 1);
  EXPECT_EQ(client_.Masquee, 1);
}

TEST_F(ClientServeur, UnOrdreEnAttenteALaFois) {
  // An order sent from inside the wait of another is not sent.
  Ref<IResultat> interieur;
  auto lent = Ordre<TOrdreLent>();
  lent->SetInteger(1, 400);
  TKrwTimer t;
  t.SetInterval(100);
  t.SetOnTimer([&](TObject*) {
    t.SetEnabled(false);
    interieur = Doubler(1).first;
  });
  EXPECT_FALSE(lent->Traiter(nullptr, 0));
  ASSERT_TRUE(interieur);
  EXPECT_TRUE(interieur->EstErreur());
  EXPECT_FALSE(Doubler(2).first);
}

TEST_F(ClientServeur, ChaqueOrdreRecuAttendantReponseEnAUneSeule) {
  auto o = Ordre<TOrdreSonde>();
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  // Unknown class awaiting an answer: an exception answer; without awaiting
  // one: nothing; the known order: its own answer.
  EXPECT_EQ(o->GetChaine(1), "TOrdreDeclencherException,TOrdreDoubler");
}

TEST_F(ClientServeur, ReponseDUneAutreClasseFermeLaConnexion) {
  auto o = Ordre<TOrdreEtranger>();
  Ref<IResultat> r = o->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_NE(r->GetMessage().find("TOrdreDoubler"), std::string::npos) << r->GetMessage();
  EXPECT_FALSE(client_.EstTcpActif());
  Connecter();
  EXPECT_FALSE(Doubler(1).first);
}

TEST_F(ClientServeur, GrandsParametres) {
  const std::string charge(100 * 1024, 'x');
  auto [r, n] = Doubler(7, charge);
  EXPECT_FALSE(r);
  EXPECT_EQ(n, 14);
}

}  // namespace
}  // namespace tq
