// The Enseignants port beside its case table, on the fixture's teachers
// dupont and martin: the CFA counters with the configuration's CFA on and
// off, recomputed for each key; the password and the owner once the
// service's own account is authorised; the civility and town creations that
// the server refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/resultats/resultat_base.h"
#include "model/entities/famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/settings/parametres_configuration.h"
#include "model/walks/compteurs_familles.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/tests/faute_vrex_essai.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

using essai::FauteVrex;

const std::string kServeurEnseignantsEssai =
    "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

class EnseignantsVrex : public essai::EssaiPlanningVrex {
 protected:
  void SetUp() override {
    EssaiPlanningVrex::SetUp();
    dupont = static_cast<TTqVrexCleEnseignant>(articles.at("dupont"));
    martin = static_cast<TTqVrexCleEnseignant>(articles.at("martin"));
  }
  TParametresConfiguration& Configuration() {
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  }
  // The supervisor, authorised on every profile, as the service's account.
  void Autoriser() {
    AjouterUtilisateursEssai();
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(kIdentifiantSuperviseur));
  }
  static TypeRessourceMemoire Lire(TTqVrexCleEnseignant professeur) {
    TypeRessourceMemoire r{};
    EXPECT_TRUE(XiLireDans(TableRessourcesCourante()->GetXi(), static_cast<uint32_t>(professeur), &r));
    return r;
  }

  TVrexEnseignants port;
  TTqVrexCleEnseignant dupont{}, martin{};
};

TEST_F(EnseignantsVrex, CfaCountersAreRecomputedForEachKey) {
  // Off: nothing is computed.
  EXPECT_EQ(port.T1TableauDEnseignants({dupont, martin}), (std::vector<std::string>{"", ""}));
  Configuration().SetActivationCFA(true);
  TypeFamilleMemoire f;
  InitialiserFamille(f);
  SetNomFamille(f, kNomFamilleCFA);
  f.Genres = GenresFamilles(GF_Matieres);
  uint32_t cfa = 0, periodes[5] = {};
  ASSERT_EQ(Ref<IResultat>(TableFamilleCourante()->CreerArticle(&f, cfa)).get(), nullptr);
  for (int p = 0; p < 5; ++p) {
    TypeSousFamilleMemoire s;
    InitialiserSousFamille(s);
    s.Famille = cfa;
    s.Nom = Type_ChaineCourte30::DepuisTexte(kPeriodesCFA[p]);
    ASSERT_EQ(Ref<IResultat>(TableSousFamillesCourante()->CreerArticle(&s, periodes[p])).get(), nullptr);
  }
  CreerCompteursFamille();
  // dupont: 1 h 30 of T1 in week 1 and 10 h of T3 in week 2.
  bool cree = false;
  TCompteursFamille* compteurs = CompteursFamilleDe(base);
  compteurs->Obtenir({kCompteurProfesseur, articles["dupont"], cfa, periodes[0]}, cree).HebdomadaireA.SetValeur(1, 90);
  compteurs->Obtenir({kCompteurProfesseur, articles["dupont"], cfa, periodes[2]}, cree).HebdomadaireA.SetValeur(2, 600);
  // martin after dupont: his own counters, not dupont's left over.
  EXPECT_EQ(port.T1TableauDEnseignants({dupont, martin, dupont}), (std::vector<std::string>{"1.30", "", "1.30"}));
  EXPECT_EQ(port.T3TableauDEnseignants({martin, dupont}), (std::vector<std::string>{"", "10.00"}));
  EXPECT_EQ(port.T2ConvEnseignant(martin), "");
  EXPECT_EQ(FauteVrex([&] { port.T2RealEnseignant(static_cast<TTqVrexCleEnseignant>(articles["salle"])); }),
            "Clé d'enseignant invalide : " + std::to_string(articles["salle"]) + ".");
  LibererCompteursFamille();
}

// On the teacher service itself: a password shorter than its rule's 12
// characters would be refused, so one that passes was never sent.
TEST_F(EnseignantsVrex, PasswordComparedThenSentOnceAuthorised) {
  EXPECT_EQ(FauteVrex([&] { port.ModifierMotDePasseEnseignant(dupont, "nouveau mot de passe"); }),
            "Seul un administrateur peut modifier le mot de passe de l'enseignant " +
                std::to_string(articles["dupont"]) + "." + kServeurEnseignantsEssai);
  Autoriser();
  // The stored password: nothing sent; blanks are kept as typed.
  port.ModifierMotDePasseEnseignant(dupont, "secret");
  EXPECT_EQ(Lire(dupont).MotDePasse.Texte(), "secret");
  port.ModifierMotDePasseEnseignant(dupont, " nouveau passe ");
  EXPECT_EQ(Lire(dupont).MotDePasse.Texte(), " nouveau passe ");
  // The service's own length rule refuses.
  EXPECT_EQ(FauteVrex([&] { port.ModifierMotDePasseEnseignant(martin, "court"); }),
            "Échec de la modification du mot de passe de l'enseignant " + std::to_string(articles["martin"]) + "." +
                kServeurEnseignantsEssai);
  EXPECT_EQ(Lire(martin).MotDePasse.Texte(), "");
}

TEST_F(EnseignantsVrex, OwnerOnceAuthorised) {
  Autoriser();
  EXPECT_EQ(FauteVrex([&] { port.ModifierProprietaireEnseignant(dupont, "PERSONNE"); }),
            "Aucun utilisateur ne se nomme « PERSONNE ».");
  port.ModifierProprietaireEnseignant(dupont, "DUPONT");
  EXPECT_EQ(port.ProprietaireEnseignant(dupont), "DUPONT");
  EXPECT_EQ(port.ProprietairesTableauDEnseignants({martin, dupont}), (std::vector<std::string>{"", "DUPONT"}));
}

TEST_F(EnseignantsVrex, RefusedCivilityAndTownCreations) {
  essai::TFauxService* civilites = essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceCivilite>());
  essai::TFauxService* lieux = essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceLieu>());
  ASSERT_TRUE(civilites && lieux);
  const auto refus = [](uint32_t&) { return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>()); };
  civilites->Repondre("Creer", refus);
  lieux->Repondre("Creer", refus);
  const TypeRessourceMemoire avant = Lire(dupont);
  EXPECT_EQ(FauteVrex([&] { port.ModifierCiviliteEnseignant(dupont, "Pr"); }),
            "Impossible de créer la civilité « Pr »." + kServeurEnseignantsEssai);
  EXPECT_EQ(FauteVrex([&] { port.ModifierVilleEnseignant(dupont, "Nice essai"); }),
            "Impossible de créer la ville « Nice essai »." + kServeurEnseignantsEssai);
  EXPECT_EQ(Lire(dupont).Professeur.Civilite, avant.Professeur.Civilite);
  EXPECT_EQ(Lire(dupont).Lieu, avant.Lieu);
  // A known one is taken without a creation, whatever its case.
  const size_t creations = lieux->Appels().size();
  port.ModifierVilleEnseignant(martin, "PARIS ESSAI");
  EXPECT_EQ(Lire(martin).Lieu, articles["paris"]);
  EXPECT_EQ(lieux->Appels().size(), creations);
}

// The deletion on the resource service itself: the valid keys as one set,
// the teachers' relations going with them; an invalid key first stops
// everything. The fixture's teachers get the quota articles the teacher
// service's creation gives, which the cascade removes.
TEST_F(EnseignantsVrex, DeletionSendsTheValidKeysOnce) {
  Autoriser();
  const uint32_t d = articles["dupont"];
  Ref<IServiceProfesseur> professeurs;
  GetServiceProfesseurDeListe(base->ProxiesLocaux(), professeurs);
  for (uint32_t prof : {d, articles["martin"]}) {
    uint32_t quotites = 0;
    ASSERT_EQ(professeurs->AjouterQuotites(prof, quotites), nullptr);
  }
  std::vector<uint32_t> relations;
  ListerRelationsDeRessource(d, relations);
  ASSERT_FALSE(relations.empty());
  EXPECT_EQ(FauteVrex([&] { port.SupprimerTableauDEnseignants({martin, static_cast<TTqVrexCleEnseignant>(0)}); }),
            "Clé d'enseignant invalide : 0.");
  EXPECT_TRUE(port.CleEnseignantEstValide(martin));
  port.SupprimerTableauDEnseignants({martin, dupont, martin});
  EXPECT_FALSE(port.CleEnseignantEstValide(dupont));
  EXPECT_FALSE(port.CleEnseignantEstValide(martin));
  for (uint32_t r : relations) EXPECT_FALSE(XiExiste(TableRelationsRessourcesCourante()->GetXi(), r)) << r;
  EXPECT_EQ(port.EnseignantsCours(static_cast<TTqVrexCleCours>(articles["simple"])), ArrayOfTTqVrexCleEnseignant{});
}

}  // namespace
}  // namespace tq
