/*
 * Checks that the users' tables follow the transactions of a web-service base, that its work
 * session tracks changes, and that its parameters can be released with no client present. Each
 * test makes its own base, whereas the users' base and the client connection are reached through
 * free functions.
 */
#include "host/client/sup_net_base_service_web.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/verification/verifiable.h"
#include "net/client/etat_connexion.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {
namespace {

// A user and its assignment-free record, added inside a base transaction.
TypeUtilisateur UtilisateurBaseServiceWeb(uint32_t numero) {
  TypeUtilisateur u{};
  u.Numero = numero;
  u.Nom = ChaineVersChaineCourte32("U" + std::to_string(numero));
  u.Identifiant = CrypterIdentifiant("U" + std::to_string(numero));
  return u;
}

TEST(SupNetBaseServiceWeb, TheBasesTransactionsCarryTheUsersTables) {
  auto base = std::make_unique<TSupNetBaseServiceWeb>(0);
  TBaseUtilisateurs& u = BaseUtilisateurs();
  struct Cas {
    uint32_t numero;
    bool valider;
  };
  // 901 is added and then cancelled, so it must not be found; 902 is added and then committed, so
  // it must be. The expected result of the search is therefore c.valider itself.
  for (const Cas& c : {Cas{901, false}, Cas{902, true}}) {
    SCOPED_TRACE(c.numero);
    TNetTransaction* t = base->DebuterTransaction();
    ASSERT_NE(t->ChercherInfos(TSupInfosTransactionSupplementaireClient::kNom), nullptr);
    ASSERT_TRUE(u.AjouterUtilisateur(UtilisateurBaseServiceWeb(c.numero)));
    c.valider ? t->Valider() : t->Annuler();
    EXPECT_EQ(u.ChercherUtilisateur(c.numero), c.valider);
  }
  // The deletion takes no number and acts on the current user, so 902 has to be searched for
  // first.
  ASSERT_TRUE(u.ChercherUtilisateur(902));
  u.SupprimerUtilisateurCourant();
  // The correction option is off for both kinds.
  for (TypeGenreVerification g : {OV_Globale, OV_Partielle})
    EXPECT_FALSE(base->GetVerifiable()->GetOptions(g).Contient(OV_AvecCorrection));
}

TEST(SupNetBaseServiceWeb, ItsWorkSessionRecordsChanges) {
  auto base = std::make_unique<TSupNetBaseServiceWeb>(0);
  TNetSessionDeTravail* session = base->GetSessionDeTravail();
  ASSERT_FALSE(session->EstModifiee());
  session->MarquerModifiee();
  EXPECT_TRUE(session->EstModifiee());
  session->MarquerEnregistree();
  EXPECT_FALSE(session->EstModifiee());
}

TEST(SupNetBaseServiceWeb, ReleasingTheParametersWithoutAConnectionSendsNothing) {
  // The release below proves something only if no client exists beforehand.
  ASSERT_EQ(ClientReseauDonnees(), nullptr);
  auto base = std::make_unique<TSupNetBaseServiceWeb>(0);
  base->CreerParametresBase();
  base->LibererParametresBase();
  EXPECT_EQ(base->Parametres(), nullptr);
}

}  // namespace
}  // namespace tq
