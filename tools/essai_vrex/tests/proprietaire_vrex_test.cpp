// A subject's owner through the Matieres port on the subject service: the
// service's own account must be authorised on the server profile, then the
// login must name a user, which becomes the stored owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soap/catalogue/ports_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

class ProprietaireVrex : public essai::EssaiPlanningVrex {
 protected:
  void SetUp() override {
    EssaiPlanningVrex::SetUp();
    AjouterUtilisateursEssai();
  }
  TVrexMatieres port;
};

TEST_F(ProprietaireVrex, AuthorisedAccountThenAnExistingLogin) {
  const auto maths = static_cast<TTqVrexCleMatiere>(articles.at("maths"));
  const std::string serveur = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";
  // No current user: the account is not authorised, whatever the login.
  EXPECT_EQ(FauteVrex([&] { port.ModifierProprietaireMatiere(maths, "DUPONT"); }),
            "Seul un administrateur peut modifier le propriétaire de la matière." + serveur);
  // The supervisor is authorised on every profile.
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(kIdentifiantSuperviseur));
  EXPECT_EQ(FauteVrex([&] { port.ModifierProprietaireMatiere(maths, "PERSONNE"); }),
            "Aucun utilisateur ne se nomme « PERSONNE ».");
  port.ModifierProprietaireMatiere(maths, "DUPONT");
  EXPECT_EQ(port.ProprietaireMatiere(maths), "DUPONT");
  port.ModifierProprietaireMatiere(maths, "DUPONT");
  port.ModifierProprietaireMatiere(maths, std::string(kIdentifiantSuperviseur));
  EXPECT_EQ(port.ProprietaireMatiere(maths), kIdentifiantSuperviseur);
}

}  // namespace
}  // namespace tq
