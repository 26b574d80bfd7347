// The business services' bench on its two roads: the planning read locally
// at index 1, and the same planning hosted by the stand-in, reached through
// base 0 of a host connected over loopback, each change coming back to
// base 0 as "MA"/"MP" before the answer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/resultats/affichage_resultat.h"
#include "model/base/sup_net_base.h"
#include "net/commun/octets.h"
#include "net/tests/substitut_heberge_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/application_netlib.h"
#include "services/tests/banc_services_essai.h"
#include "services/tests/cas_banc_services_essai.h"
#include "tools/serveur_substitut/tests/client_heberge_essai.h"

namespace tq {
namespace {

using namespace essai;

// The stand-in's users are the local road's (the same logins, scrambled as
// the same bytes), with profiles of the same kind and rights, on the hosted
// planning (profile 1).
const char* MotDePasseDistant(TActeurBanc a) { return a == TActeurBanc::Administrateur ? "admin" : "sans"; }

// The number n, one plus the actor's rank, serves at once for the user, its user profile and its
// assignment, so each actor gets exactly the rights of its own profile on server profile 1.
std::string ConfigurationBancDistant() {
  auto mdp = [](const std::string& m) {
    const TypeMotDePasseCrypte c = CrypterMotDePasse(m);
    return BinaireVersHexa(c.data(), c.size());
  };
  std::string x =
      "<serveur-substitut><nom>Banc</nom><dossier-donnees>donnees</dossier-donnees><profils-serveur>"
      "<profil numero=\"1\" nom=\"Planning\" port-tcp=\"49320\" chemin-base=\"planning.tvq\" charge=\"1\" "
      "publie=\"1\"/></profils-serveur><utilisateurs>";
  // One loop feeds three sections: the users go straight into x, whose section is still open,
  // while the profiles and assignments wait here until that section is closed.
  std::string profils, affectations;
  for (TActeurBanc a : {TActeurBanc::Administrateur, TActeurBanc::SansDroit}) {
    const std::string n = std::to_string(1 + static_cast<int>(a));
    const TypeEnsembleDroits d = DroitsActeurBanc(a);
    x += "<utilisateur numero=\"" + n + "\" identifiant=\"" + IdentifiantActeurBanc(a) + "\" identifiant-crypte=\"" +
         BinaireVersHexa(IdentifiantCrypteActeurBanc(a).data(), kTailleIdentifiantCrypte) + "\" mot-de-passe=\"" +
         mdp(MotDePasseDistant(a)) + "\" administrateur=\"" + (a == TActeurBanc::Administrateur ? "1" : "0") +
         "\"/>";
    profils += "<profil numero=\"" + n + "\" nom=\"" + IdentifiantActeurBanc(a) + "\" genre=\"" +
               std::to_string(GenreGroupeActeurBanc(a)) + "\" droits=\"" +
               BinaireVersHexa(d.Octets, sizeof d.Octets) + "\"/>";
    affectations += "<affectation numero=\"" + n + "\" profil-serveur=\"1\" profil-utilisateur=\"" + n +
                    "\" utilisateur=\"" + n + "\"/>";
  }
  return x + "</utilisateurs><profils-utilisateurs>" + profils + "</profils-utilisateurs><affectations>" +
         affectations + "</affectations></serveur-substitut>";
}

// Read in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, which SetUp turns into a failure.
std::string LireFichierBanc(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The remote road: the stand-in started on the planning's file as it
// started, base 0 read from its stream, the acting user logged in; the bases
// are the stand-in's planning (its stream read again) and base 0.
class TRouteDistante : public TRouteServices {
 public:
  // The daemon is held by reference and must outlive the route; the planning's bytes are kept as a
  // copy, to be written again at each opening.
  TRouteDistante(TSubstitutHebergeEssai& daemon, std::string fichier) : daemon_(daemon), fichier_(std::move(fichier)) {}

  std::string Nom() const override { return "stand-in"; }
  // The planning passed in is ignored in favour of fichier_. The file is written again before the
  // start, so each opening begins from the same planning whatever an earlier case saved in it.
  void Ouvrir(const std::string&, TActeurBanc acteur) override {
    RemplirFichier(daemon_.Planning(), fichier_);
    ASSERT_TRUE(daemon_.Demarrer());
    // A base 0 left by an earlier opening is dropped first, so that the client loads into one
    // without old content.
    if (ExisteNetBaseApplication(0)) LibererNetBaseApplication(0);
    SetIndexBaseCourante(0);
    base_ = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(0));
    ASSERT_NE(base_, nullptr);
    client_ = std::make_unique<TClientHeberge>(daemon_.Donnees);
    ASSERT_TRUE(client_->Loguer(IdentifiantActeurBanc(acteur), MotDePasseDistant(acteur)));
    // A fatal assertion inside Charger only leaves Charger; this wrapper makes it end Ouvrir too.
    ASSERT_NO_FATAL_FAILURE(client_->Charger(base_));
  }
  TListeProxiesServicesInvocables* Services() override { return base_->GetListeProxiesServices(); }
  std::vector<std::string> BasesEcrites() override { return {client_->LireFluxBase(), EcrireBaseModele(*base_)}; }
  void Fermer() override {
    // The client goes first, while the daemon still runs, and base 0, which it loaded, is freed
    // last. The user and server numbers in between are process-wide and would otherwise reach the
    // next case.
    client_.reset();
    // This is a wait status, not an exit code: the daemon must have ended by itself with code 0,
    // so an end by a signal fails as well.
    const int statut = daemon_.Arreter();
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
    BaseUtilisateurs().EffacerUtilisateurCourant();
    SetNumeroServeurCourant(0);
    SetIndexBaseCourante(0);
    LibererNetBaseApplication(0);
    base_ = nullptr;
  }

 private:
  TSubstitutHebergeEssai& daemon_;
  std::string fichier_;
  TSupNetBase* base_ = nullptr;
  std::unique_ptr<TClientHeberge> client_;
};

class BancServicesDistant : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationClientHeberge::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    // The bench's planning saved as the stand-in's file (its folder laid
    // out so that the stand-in generates none).
    const std::string d = daemon.Dossier.Chemin();
    RemplirFichier(d + "/config.xml", ConfigurationBancDistant());
    ::chmod((d + "/config.xml").c_str(), 0600);
    ::mkdir((d + "/donnees").c_str(), 0700);
    // The planning is built at index 2, clear of index 1, where the local road reads, and of base
    // 0, which the remote road fills.
    constexpr int32_t kIndexFichier = 2;
    auto* base = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(kIndexFichier));
    ASSERT_NE(base, nullptr);
    SetIndexBaseCourante(kIndexFichier);
    base->CreerBase(daemon.Planning(), {GOF_LectureEcriture}, nullptr);
    planning = RemplirPlanningBanc(base);
    Ref<IResultat> r(base->Enregistrer(nullptr));
    // Saving may return no result at all, which counts as success; only a result that is an error
    // stops the set-up.
    ASSERT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
    base->Fermer(false, nullptr);
    SetIndexBaseCourante(0);
    LibererNetBaseApplication(kIndexFichier);
    // Read once the base is saved, closed and freed, so these are the final bytes on disk.
    fichier = LireFichierBanc(daemon.Planning());
    ASSERT_FALSE(fichier.empty());
  }
  void TearDown() override {
    BaseUtilisateurs().EffacerUtilisateurCourant();
    InstallerBaseCouranteLocale(nullptr);
    SetNumeroServeurCourant(0);
    SetIndexBaseCourante(0);
    // The application instance is ended before the default class is put back, so that the next
    // test does not go on with this one's application.
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  TSubstitutHebergeEssai daemon;
  TPlanningBanc planning;
  std::string fichier;
};

TEST_F(BancServicesDistant, BothRoadsOpenedOnThePlanningWriteItBackAsItWas) {
  TRouteLocale locale;
  TRouteDistante distante(daemon, fichier);
  for (TRouteServices* route : std::vector<TRouteServices*>{&locale, &distante}) {
    SCOPED_TRACE(route->Nom());
    route->Ouvrir(planning.octets, TActeurBanc::Administrateur);
    const std::vector<std::string> ecrites = route->BasesEcrites();
    route->Fermer();
    // Without this check an empty list would skip the loop below and pass.
    ASSERT_FALSE(ecrites.empty());
    // The strings are compared inside EXPECT_TRUE so that a difference prints the base's rank and
    // not two whole plannings. On the remote road, rank 0 is the hosted planning and rank 1 is
    // base 0.
    for (size_t i = 0; i < ecrites.size(); ++i) EXPECT_TRUE(ecrites[i] == planning.octets) << "base " << i;
  }
}

TEST_F(BancServicesDistant, TheBuiltServicesCasesGiveTheSameOnBothRoads) {
  TRouteLocale locale;
  TRouteDistante distante(daemon, fichier);
  // The cases are built once from the planning filled in SetUp, so both roads are given the same
  // list and the same starting bytes.
  PasserCasBanc(planning.octets, CasBancServices(planning), {&locale, &distante});
}

}  // namespace
}  // namespace tq
