// The services' room protection: the same answer on the served planning
// and on a hosted one, the resources cursor kept.
#include <gtest/gtest.h>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/designation_utilisateur.h"
#include "services/framework/protection_salle.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// A standard user whose group on the current server profile is listed by
// no room.
class ProtectionSalle : public EssaiBaseCouranteModele {
 protected:
  // Assignment 42 ties user 24 to group 32 on profile 100, so the three rows are added before it.
  // Making the profile and the user current comes last, once those rows exist.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    TBaseUtilisateurs& u = BaseUtilisateurs();
    TypeUtilisateur x;
    InitialiserEnregistrementUtilisateur(x);
    x.Numero = 24;
    x.Nom = Type_ChaineCourte32::DepuisTexte("ETR");
    x.Identifiant = CrypterIdentifiant("ETR");
    x.Genre = GU_Standard;
    ASSERT_TRUE(u.AjouterUtilisateur(x));
    TypeGroupeUtilisateurs g;
    InitialiserEnregistrementGroupe(g);
    g.Numero = 32;
    g.Nom = Type_ChaineCourte32::DepuisTexte("Autres");
    g.Genre = GG_Modification;
    ASSERT_TRUE(u.AjouterGroupe(g));
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = 100;
    p.Nom = Type_ChaineCourte32::DepuisTexte("P100");
    ASSERT_TRUE(u.AjouterProfilServeur(p));
    TypeAffectationUtilisateur a;
    InitialiserEnregistrementAffectation(a);
    a.Numero = 42;
    a.ProfilServeur = 100;
    a.GroupeUtilisateurs = 32;
    a.Utilisateur = 24;
    ASSERT_TRUE(u.AjouterAffectation(a));
    u.SetNumeroProfilServeurCourant(100);
    u.DefinirUtilisateurCourant(CrypterIdentifiant("ETR"));
  }
  // The current user and profile are cleared before their rows go. Each search makes its row the
  // current one, which the deletion then acts on; testing the search first lets the cleanup work
  // after a SetUp that stopped halfway.
  void TearDown() override {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    u.EffacerUtilisateurCourant();
    u.SetNumeroProfilServeurCourant(0);
    if (u.ChercherAffectation(42)) u.SupprimerAffectationCourante();
    if (u.ChercherProfilServeur(100)) u.SupprimerProfilServeurCourant();
    if (u.ChercherGroupe(32)) u.SupprimerGroupeCourant();
    if (u.ChercherUtilisateur(24)) u.SupprimerUtilisateurCourant();
    EssaiBaseCouranteModele::TearDown();
  }
  // Makes a room in the current base. Its owner is another user than the current one, so ownership
  // cannot explain a room being let through.
  uint32_t Salle(uint8_t protection) {
    return RessourceEssai(GetBaseCourante(), GenreSalle, "S" + std::to_string(++numero), [&](TypeRessourceMemoire& r) {
      r.Salle.NombreSalles = 1;
      r.Salle.Protection = protection;
      AffecterReferenceUtilisateur(r.Proprietaire, CrypterIdentifiant("ABC"));
    });
  }
  // Keeps counting over both passes of the loop: S1 and S2 in the first base, S3 and S4 in the
  // second.
  int numero = 0;
};

TEST_F(ProtectionSalle, AProtectedRoomIsRefusedOnTheServedAndOnAHostedPlanning) {
  for (uint32_t index : {0u, 1u}) {
    SCOPED_TRACE(index);
    ASSERT_NE(GetNetBaseApplication(index), nullptr);
    // Must come before the rooms are made, since Salle writes into whichever base is current.
    SetIndexBaseCourante(index);
    const uint32_t protegee = Salle(1);
    const uint32_t libre = Salle(0);
    TNetXi* ressources = TableRessourcesCourante();
    // Puts the cursor on the free room before asking about the protected one, so a lookup that
    // failed to restore it would show.
    ASSERT_TRUE(XiLire(ressources->GetXi(), libre));
    EXPECT_TRUE(EstSalleProtegeePourService(protegee));
    EXPECT_EQ(XiArticleCourant(ressources->GetXi()), libre);
    EXPECT_FALSE(EstSalleProtegeePourService(libre));
    // Article 0 and an article that does not exist are answered as not protected, without raising.
    EXPECT_FALSE(EstSalleProtegeePourService(0));
    EXPECT_FALSE(EstSalleProtegeePourService(9999));
    // The model's own test lets a hosted planning's rooms pass.
    EXPECT_EQ(EstRessourceProtegee(protegee), index == 0);
  }
}

}  // namespace
}  // namespace tq
