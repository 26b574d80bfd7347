/*
 * Checks where an order ends up: run in this process, sent to a server, or refused with an error.
 * The route depends on the behaviour class passed to Traiter and on the interlocutor the order
 * holds; a null behaviour leaves the choice to the interlocutor. A test communicator records what
 * would be sent, and each test order counts its executions, so the two figures together show the
 * route. The manager keeps the known interlocutors in shared state, which ServeurEssai changes for
 * as long as it lives.
 */
#include "net/ordres/interlocuteurs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/tests/essais_ordres.h"

namespace tq {
namespace {

// Owns what Nouveau returns, so that orders and interlocutors are deleted at the end of their
// scope.
template <class T>
using PossedeInterlocuteurs = std::unique_ptr<T>;

TClasse Local() { return TComportementLocal::ClasseStatique(); }
TClasse Synchrone() { return TComportementSynchrone::ClasseStatique(); }
TClasse Asynchrone() { return TComportementAsynchrone::ClasseStatique(); }

TEST(Interlocuteurs, RoutesSelonComportementEtInterlocuteur) {
  ServeurEssai s(3);
  TInterlocuteur* local = TGestionnaireInterlocuteurs::GetInterlocuteurLocal();
  struct Cas {
    TClasse comportement;
    bool versServeur;
    int executions;
    int envois;
    bool erreur;
  };
  // The local behaviour runs the order here whatever the interlocutor. The synchronous one sends
  // to a server but runs here for the local interlocutor. The asynchronous one sends to a server
  // and has no local form, so it neither runs nor sends and returns an error.
  const Cas cas[] = {
      {Local(), true, 1, 0, false},      {Local(), false, 1, 0, false},
      {Synchrone(), true, 0, 1, false},  {Synchrone(), false, 1, 0, false},
      {Asynchrone(), true, 0, 1, false}, {Asynchrone(), false, 0, 0, true},
  };
  for (const Cas& c : cas) {
    // The communicator is shared by all the cases, so its record is emptied to make the count
    // belong to this order.
    s.communiquant.envois.clear();
    PossedeInterlocuteurs<TOrdreEssai> o(Nouveau<TOrdreEssai>(c.versServeur ? static_cast<TInterlocuteur*>(s.serveur) : local));
    Ref<IResultat> r = o->Traiter(c.comportement, 9);
    SCOPED_TRACE(std::string(c.comportement->Nom) + (c.versServeur ? " serveur" : " local"));
    EXPECT_EQ(o->executions, c.executions);
    ASSERT_EQ(static_cast<int>(s.communiquant.envois.size()), c.envois);
    // An empty result means success, so a result is expected here in the error case alone.
    EXPECT_EQ(bool(r), c.erreur);
    if (c.envois) {
      // The 3 is the number given to ServeurEssai above, and the 9 is the second argument of
      // Traiter, carried through to the communicator.
      EXPECT_EQ(s.communiquant.envois[0].Infos, (TypeInfosEchange{3, GIE_Connexion}));
      EXPECT_EQ(s.communiquant.envois[0].Autorisations, 9);
      EXPECT_EQ(s.communiquant.envois[0].Synchrone, c.comportement == Synchrone());
    }
    if (c.erreur) {
      EXPECT_EQ(r->GetMessage(),
                "Le comportement client serveur TComportementAsynchrone n'est pas implémenté par la classe "
                "TInterlocuteurLocal");
    }
  }
  // The server's answer comes back as the order's result.
  s.communiquant.reponse = Ref<IResultat>(TErreur::Create("refusé"));
  // With no interlocutor given, the order takes the default one, here the server. With no
  // behaviour given, it follows the server's own, which is synchronous, and so can wait for the
  // answer.
  PossedeInterlocuteurs<TOrdreEssai> o(Nouveau<TOrdreEssai>(nullptr));
  Ref<IResultat> r = o->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "refusé");
}

// A broken link gives an error result. The order must not fall back on running here, or work meant
// for the server would be done in the wrong place.
TEST(Interlocuteurs, RienNEstEnvoyeSansConnexion) {
  ServeurEssai s;
  s.communiquant.tcpActif = false;
  for (TClasse c : {Synchrone(), Asynchrone()}) {
    PossedeInterlocuteurs<TOrdreEssai> o(Nouveau<TOrdreEssai>(s.serveur));
    Ref<IResultat> r = o->Traiter(c, 0);
    ASSERT_TRUE(r) << c->Nom;
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(o->executions, 0);
  }
  EXPECT_TRUE(s.communiquant.envois.empty());
}

TEST(Interlocuteurs, SansComportementNiInterlocuteur) {
  PossedeInterlocuteurs<TOrdreEssai> o(Nouveau<TOrdreEssai>(nullptr));
  // The constructor replaces a null interlocutor by the default one, so it has to be cleared
  // afterwards to leave the order with none.
  o->SetInterlocuteur(nullptr);
  Ref<IResultat> r = o->Traiter(nullptr, 0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(o->executions, 0);
  r = o->Traiter(Synchrone(), 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(o->executions, 0);
}

TEST(Interlocuteurs, InterlocuteurParDefaut) {
  // No server: new orders go to this process and run here.
  PossedeInterlocuteurs<TOrdreEssai> o(Nouveau<TOrdreEssai>(nullptr));
  EXPECT_EQ(o->Interlocuteur(), TGestionnaireInterlocuteurs::GetInterlocuteurLocal());
  EXPECT_FALSE(o->Traiter(nullptr, 0));
  EXPECT_EQ(o->executions, 1);

  ServeurEssai s;
  EXPECT_EQ(TGestionnaireInterlocuteurs::InterlocuteurParDefaut(), s.serveur);
  // An exclusive communicator takes the server out of the default choice while it stays
  // registered, so orders created from now on run here.
  s.communiquant.exclusif = true;
  EXPECT_EQ(TGestionnaireInterlocuteurs::InterlocuteurParDefaut(), TGestionnaireInterlocuteurs::GetInterlocuteurLocal());
  PossedeInterlocuteurs<TOrdreEssai> exclusif(Nouveau<TOrdreEssai>(nullptr));
  EXPECT_FALSE(exclusif->Traiter(nullptr, 0));
  EXPECT_EQ(exclusif->executions, 1);
  EXPECT_TRUE(s.communiquant.envois.empty());
}

// The second server is used when there is no main one, even with its link down. With a main server
// present, it comes first only once its own link is up.
TEST(Interlocuteurs, ServeurActif) {
  EXPECT_EQ(TGestionnaireInterlocuteurs::InterlocuteurServeurActif(), TGestionnaireInterlocuteurs::GetInterlocuteurLocal());
  TCommuniquantEssai c;
  c.tcpActif = false;
  // The manager receives a plain pointer, so this object must outlive its registration. It also
  // refers to c, which is declared first and therefore destroyed last.
  PossedeInterlocuteurs<TInterlocuteurServeur> bis(Nouveau<TInterlocuteurServeur>(&c, 0));
  TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(bis.get());
  EXPECT_EQ(TGestionnaireInterlocuteurs::InterlocuteurServeurActif(), bis.get());
  {
    ServeurEssai s;
    EXPECT_EQ(TGestionnaireInterlocuteurs::InterlocuteurServeurActif(), s.serveur);
    TGestionnaireInterlocuteurs::SetInterlocuteurServeurBis(bis.get());
    c.tcpActif = true;
    EXPECT_EQ(TGestionnaireInterlocuteurs::InterlocuteurServeurActif(), bis.get());
  }
  // The end of ServeurEssai clears the second server too, although that object still exists here.
  EXPECT_EQ(TGestionnaireInterlocuteurs::GetInterlocuteurServeurBis(), nullptr);
  EXPECT_EQ(TGestionnaireInterlocuteurs::GetInterlocuteurNotifications(), nullptr);
  EXPECT_EQ(TGestionnaireInterlocuteurs::GetInterlocuteurAutre(), nullptr);
}

TEST(Interlocuteurs, AdresseDuServeur) {
  TCommuniquantEssai c;
  PossedeInterlocuteurs<TInterlocuteurServeur> s(Nouveau<TInterlocuteurServeur>(&c, 7));
  uint8_t o[TypeInfosEchange::Taille];
  s->GetInfosEchange().Ecrire(o);
  // The number takes four bytes, lowest first, so 7 gives 7, 0, 0, 0; the kind of exchange follows
  // in the fifth.
  EXPECT_EQ(std::vector<uint8_t>(o, o + 5), (std::vector<uint8_t>{7, 0, 0, 0, 2}));
  EXPECT_EQ(s->Comportement(), Synchrone());
  s->SetNumero(8);
  EXPECT_EQ(s->GetInfosEchange().Ident, 8u);
}

// Lives on the test's stack while requests hand out references to it, so releasing a reference
// must not delete it.
class TBaseDonneesEssai : public TObjetInterfacable, public virtual IBaseDeDonnees {
 public:
  TQ_CLASSE(TBaseDonneesEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IBaseDeDonnees)
  TBaseDonneesEssai() : TObjetInterfacable(nullptr, false) {}
  bool EstLocale() override { return locale; }
  bool EstEnTransaction() override { return false; }
  bool locale = true;
};

// Supplies the database on which the route depends. The base pointer must be set before Traiter,
// and the empty result of Executer stands for success.
class TRequeteEssai : public TRequeteReseau {
 public:
  TQ_CLASSE_ORDRE(TRequeteEssai, TRequeteReseau)
  using TRequeteReseau::TRequeteReseau;
  Ref<IBaseDeDonnees> GetBaseDeDonnees() override { return Ref<IBaseDeDonnees>(base); }
  Ref<IResultat> Executer() override {
    ++executions;
    return {};
  }
  TBaseDonneesEssai* base = nullptr;
  int executions = 0;
};

TEST(Interlocuteurs, RequeteSurBaseLocaleExecuteeIci) {
  ServeurEssai s;
  TBaseDonneesEssai base;
  // The local pass comes first and sends nothing, so the single sending seen in the second pass
  // belongs to the request on the remote database.
  for (bool locale : {true, false}) {
    base.locale = locale;
    PossedeInterlocuteurs<TRequeteEssai> r(Nouveau<TRequeteEssai>(nullptr));
    r->base = &base;
    EXPECT_FALSE(r->Traiter(nullptr, 0));
    EXPECT_EQ(r->executions, locale ? 1 : 0);
    EXPECT_EQ(s.communiquant.envois.size(), locale ? 0u : 1u);
  }
}

}  // namespace
}  // namespace tq
