// The sent-letter service on the current base and over the loopback: the
// addressee, the letter's file of kind 3 read back, the template changed
// once, the obsolete files and the array forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/ressource.h"
#include "services/client/acces_services.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_lettre_type.h"
#include "services/tests/fichiers_services_essai.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/tableaux_essai.h"

namespace tq {
namespace {

using namespace essai;

// Fixture with one possible addressee of each kind, a teacher and a student, and one letter
// template. Tests create letters through the service and read them back from the table or from
// their files.
class ServiceCourrierEnvoye : public EssaiServicesFichiers {
 protected:
  void SetUp() override {
    EssaiServicesFichiers::SetUp();
    service = ServiceDeListe<IServiceCourrierEnvoye>(base->ProxiesLocaux());
    lettresTypes = ServiceDeListe<IServiceLettreType>(base->ProxiesLocaux());
    ASSERT_TRUE(service && lettresTypes);
    courriers = TableEntiteDe<TNetCourrierEnvoye>(base);
    ressource = RessourceEssai(base, GenreProfesseur, "DUPONT");
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte("Eleve");
    ASSERT_FALSE(Ref<IResultat>(TableEntiteDe<TNetEleve>(base)->CreerArticle(&e, eleve)));
    // The template brings its own file, so a test that counts files has to take its starting
    // figure after this point.
    ASSERT_EQ(lettresTypes->Creer("modele.odt", Flux("modele").get(), "Modèle", 1, 0, 45000.0, true, false, modele),
              nullptr);
  }
  // The kind of addressee follows from e: non-zero means a student, zero a resource. The file's
  // content is "lettre " and the name, so each letter can be recognised when its file is read
  // back.
  uint32_t Creer(const std::string& nom, uint32_t r, uint32_t e, uint32_t lettre = 0) {
    uint32_t c = 0;
    EXPECT_EQ(service->Creer(nom, Flux("lettre " + nom).get(), r, e, e ? kDestinataireEleve : kDestinataireRessource,
                             46000.5, "Rappel", lettre, c),
              nullptr)
        << nom;
    return c;
  }
  TypeCourrierEnvoyeMemoire Lu(uint32_t c) {
    // Zeroed first, so a missing article fails the expectation and then reads as zeros rather than
    // as leftover memory.
    TypeCourrierEnvoyeMemoire l{};
    EXPECT_TRUE(courriers->GetArticle(c, &l));
    return l;
  }

  Ref<IServiceCourrierEnvoye> service;
  Ref<IServiceLettreType> lettresTypes;
  TNetCourrierEnvoye* courriers = nullptr;
  uint32_t ressource = 0, eleve = 0, modele = 0;
};

TEST_F(ServiceCourrierEnvoye, ALetterGoesToAResourceOrToAStudentNeverBoth) {
  const uint32_t fichiersAvant = NombreFichiers();
  // The refused addressees: both at once, a student who does not exist, and a resource that does
  // not exist. Zero means that no addressee of that kind is given.
  struct Cas {
    uint32_t ressource, eleve;
    std::string refus;
  } refus[] = {
      {ressource, eleve, "TResultatBaseAnnulationTraitementAvecErreur"},
      {0, 9999, "TResultatBaseArticleInexistant"},
      {9999, 0, "TResultatBaseArticleInexistant"},
  };
  for (const Cas& c : refus) {
    uint32_t cree = 0;
    EXPECT_EQ(ClasseResultatLeve([&] {
                service->Creer("x.odt", Flux("x").get(), c.ressource, c.eleve, 0, 0, "", 0, cree);
              }),
              c.refus);
  }
  uint32_t cree = 0;
  // An empty name and names holding a path separator, backward or forward, must be refused. The
  // test asks for some refusal and does not fix its class.
  for (const std::string& nom : {std::string(), std::string("..\\x"), std::string("a/b")})
    EXPECT_NE(ClasseResultatLeve([&] { service->Creer(nom, Flux("x").get(), ressource, 0, 0, 0, "", 0, cree); }), "")
        << nom;
  EXPECT_EQ(ClasseResultatLeve([&] { service->Creer("x.odt", nullptr, ressource, 0, 0, 0, "", 0, cree); }),
            "TResultatBaseContexteIncorrect");
  // Whatever the reason for the refusal, neither a row nor a file may remain. A file left alone on
  // the disk would belong to no letter.
  EXPECT_EQ(courriers->NombreArticles(), 0u);
  EXPECT_EQ(NombreFichiers(), fichiersAvant);

  const uint32_t aEleve = Creer("eleve.odt", 0, eleve, modele);
  const uint32_t aRessource = Creer("prof.odt", ressource, 0);
  EXPECT_EQ(Lu(aEleve).Destinataire, eleve);
  EXPECT_EQ(Lu(aEleve).GenreDestinataire, kDestinataireEleve);
  EXPECT_EQ(Lu(aEleve).LettreType, modele);
  EXPECT_EQ(Lu(aRessource).Destinataire, ressource);
  EXPECT_EQ(Lu(aRessource).Commentaire.Texte(), "Rappel");
  // 46000.5 has an exact binary form, so an exact comparison is right here.
  EXPECT_EQ(Lu(aRessource).Date, 46000.5);
  TMemoryStream* lu = nullptr;
  ASSERT_EQ(service->RecupererStreamFichier(aEleve, lu), nullptr);
  EXPECT_EQ(Texte(lu), "lettre eleve.odt");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceCourrierEnvoye, TheTemplateIsWrittenOnlyWhenItChanges) {
  const uint32_t c = Creer("a.odt", ressource, 0, modele);
  // Giving the template the letter already has is a success, not an error.
  ASSERT_EQ(service->ModifierLettreType(c, modele), nullptr);
  EXPECT_EQ(Lu(c).LettreType, modele);
  // Zero takes the template off the letter. Unlike 9999 below, it is not looked up as an article.
  ASSERT_EQ(service->ModifierLettreType(c, 0), nullptr);
  EXPECT_EQ(Lu(c).LettreType, 0u);
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierLettreType(c, 9999); }), "TResultatBaseArticleInexistant");
}

TEST_F(ServiceCourrierEnvoye, OverTheLoopbackTheFileAndTheObsoleteListTravel) {
  // The client calls the service through a proxy whose invoker loops back to the same base.
  // Arguments and results make the trip, and the tables can still be read directly.
  TClientBoucle<IServiceCourrierEnvoye> distant(base->ProxiesLocaux());
  ASSERT_TRUE(distant.service);
  uint32_t c = 0, d = 0, e = 0;
  ASSERT_EQ(distant.service->Creer("b.odt", Flux("bonjour").get(), 0, eleve, kDestinataireEleve, 1, "", modele, c),
            nullptr);
  ASSERT_EQ(distant.service->Creer("c.odt", Flux("c").get(), ressource, 0, 0, 1, "", 0, d), nullptr);
  ASSERT_EQ(distant.service->Creer("d.odt", Flux("d").get(), ressource, 0, 0, 1, "", 0, e), nullptr);
  EXPECT_EQ(Lu(c).Destinataire, eleve);
  // The invoker is reached by its concrete type because the test reads indicateurs, which must be
  // 6 after the file's return and after the list's.
  auto* boucle = dynamic_cast<TInvocateurBoucle*>(distant.proxy->Invocateur().get());
  TMemoryStream* lu = nullptr;
  ASSERT_EQ(distant.service->RecupererStreamFichier(c, lu), nullptr);
  EXPECT_EQ(Texte(lu), "bonjour");
  EXPECT_EQ(boucle->indicateurs, 6u);
  // The files are removed behind the service's back, e before c, while the rows stay. The answer
  // must come in ascending order, not in the order of removal, and must leave out d, whose file is
  // still there.
  for (const uint32_t x : {e, c}) std::filesystem::remove(CheminDisque(Lu(x).FichierExterne));
  // The 77 must not survive the call: the list is replaced, not extended.
  std::vector<uint32_t> obsoletes{77};
  ASSERT_EQ(distant.service->RecupererFichiersObsoletesDuGenre(kGenreCourrierEnvoye, obsoletes), nullptr);
  // The letters whose files are gone, as letters: each once, ascending.
  EXPECT_EQ(obsoletes, (std::vector<uint32_t>{c, e}));
  EXPECT_EQ(boucle->indicateurs, 6u);
  // The template's file was not touched, so this kind has nothing obsolete. The same vector is
  // passed again and must lose the two letters found before.
  ASSERT_EQ(distant.service->RecupererFichiersObsoletesDuGenre(kGenreLettreType, obsoletes), nullptr);
  EXPECT_TRUE(obsoletes.empty());
  ASSERT_EQ(distant.service->Supprimer(d, false), nullptr);
  EXPECT_FALSE(courriers->ExisteArticle(d));
}

TEST_F(ServiceCourrierEnvoye, TheArrayFormsFollowTheirOption) {
  // Shared by both checks below, so that each letter gets a file name of its own.
  int n = 0;
  // The arguments are, in order, how to make a letter, the array operation, how to tell that a
  // letter was handled, an article that does not exist and the class of the expected collector.
  VerifierSecondDeTroisEnEchec([&] { return Creer("s" + std::to_string(++n) + ".odt", ressource, 0); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 return service->SupprimerTableau(a, o);
                               },
                               [&](uint32_t c) { return !courriers->ExisteArticle(c); }, 9999,
                               "TResultatBaseSuppressionTableauPartielle");
  VerifierSecondDeTroisEnEchec([&] { return Creer("m" + std::to_string(++n) + ".odt", ressource, 0); },
                               [&](const std::vector<uint32_t>& a, TypeOptionOperationTableau o) {
                                 // The letters are created without a template, so finding modele
                                 // afterwards proves that the change was made.
                                 return service->ModifierLettreTypeTableau(a, modele, o);
                               },
                               [&](uint32_t c) { return Lu(c).LettreType == modele; }, 9999,
                               "TResultatBaseModificationTableauPartielle");
}

}  // namespace
}  // namespace tq
