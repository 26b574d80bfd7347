// The establishment-kind and establishment services on the current base,
// through the base's own proxies, and the article serialisers that the
// business services' proxies attach to the parameters their declarations
// annotate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/etablissements.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/info_methode.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/serialisateurs_articles.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_civilite.h"
#include "services/interfaces/service_etablissement.h"
#include "services/interfaces/service_genre_etablissement.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Checks two linked services by calling them and then reading the tables directly. An
// establishment holds the number of its kind, with 0 for none, so work on kinds has to be checked
// in the establishment records too. SetUp takes both services and both tables from one base, and
// the helpers create a kind or read an establishment's record. The last test in the file does not
// use this fixture and looks only at how the interfaces describe their parameters.
class ServicesEtablissements : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    genres = ServiceDeListe<IServiceGenreEtablissement>(base->ProxiesLocaux());
    etablissements = ServiceDeListe<IServiceEtablissement>(base->ProxiesLocaux());
    tableGenres = TableEntiteDe<TNetGenreEtablissement>(base);
    tableEtablissements = TableEntiteDe<TNetEtablissement>(base);
  }
  // Returns a copy taken at the time of the call, so a test must read again to see a later change.
  // The record is zeroed first, which keeps its contents defined if the read fails.
  TypeEtablissementMemoire Etablissement(uint32_t article) {
    TypeEtablissementMemoire e{};
    EXPECT_TRUE(tableEtablissements->GetArticle(article, &e));
    return e;
  }
  // Gives back 0 if the creation did not set a number; for an establishment that same value means
  // no kind.
  uint32_t Genre(const std::string& libelle) {
    uint32_t g = 0;
    genres->Creer(libelle, g);
    return g;
  }

  Ref<IServiceGenreEtablissement> genres;
  Ref<IServiceEtablissement> etablissements;
  TNetGenreEtablissement* tableGenres = nullptr;
  TNetEtablissement* tableEtablissements = nullptr;
};

TEST_F(ServicesEtablissements, EachFieldIsSetAndCutToItsWidth) {
  uint32_t e = 0;
  ASSERT_EQ(etablissements->Creer(kRangEtablissementSecondaire, "0123456789", e), nullptr);
  EXPECT_EQ(Etablissement(e).Rang, kRangEtablissementSecondaire);
  // Ten characters are given and the first eight are kept, without any error.
  EXPECT_EQ(Etablissement(e).NumeroRNE.Texte(), "01234567");
  const std::string longue(300, 'a');
  etablissements->ModifierNom(e, "Lycée");
  etablissements->ModifierAdresse(e, longue);
  etablissements->ModifierNumeroRNE(e, "9876543210");
  etablissements->ModifierCP(e, "750010");
  etablissements->ModifierVille(e, "Paris");
  etablissements->ModifierTelSecretariat(e, "01 02");
  etablissements->ModifierFax(e, "01 03");
  etablissements->ModifierOrigineConstruction(e, 1);
  etablissements->ModifierRangEtablissement(e, kRangEtablissementPrincipal);
  // Read once after all the changes, so the test also shows that no setter disturbed another's
  // field. The postal code "750010" is expected as "75001", and the address of 300 letters as 255.
  const TypeEtablissementMemoire lu = Etablissement(e);
  EXPECT_EQ(lu.Nom.Texte(), "Lycée");
  EXPECT_EQ(lu.Adresse.Texte(), std::string(255, 'a'));
  EXPECT_EQ(lu.NumeroRNE.Texte(), "98765432");
  EXPECT_EQ(lu.CodePostal.Texte(), "75001");
  EXPECT_EQ(lu.Ville.Texte() + lu.TelSecretariat.Texte() + lu.Fax.Texte(), "Paris01 0201 03");
  EXPECT_EQ(lu.OrigineConstruction, 1);
  EXPECT_EQ(lu.Rang, kRangEtablissementPrincipal);
  // The export path changes nothing, but the establishment must exist.
  EXPECT_EQ(etablissements->ModifierCheminExportVornexa(e, "/tmp"), nullptr);
  const TypeEtablissementMemoire apres = Etablissement(e);
  // Compares the whole records byte for byte, so a change in a field not named in this test would
  // show as well.
  EXPECT_EQ(std::memcmp(&lu, &apres, sizeof lu), 0);
  EXPECT_EQ(ClasseResultatLeve([&] { etablissements->ModifierCheminExportVornexa(0xFFFF, "/tmp"); }),
            "TResultatBaseArticleInexistant");
}

TEST_F(ServicesEtablissements, TheKindMustExistOrBeNone) {
  uint32_t e = 0;
  etablissements->Creer(kRangEtablissementPrincipal, "RNE", e);
  const uint32_t prive = Genre("Privé");
  etablissements->ModifierGenreEtablissement(e, prive);
  EXPECT_EQ(Etablissement(e).Genre, prive);
  EXPECT_EQ(ClasseResultatLeve([&] { etablissements->ModifierGenreEtablissement(e, 0xFFFF); }), "TResultatBaseArticleInexistant");
  // The refused number must not have replaced the kind set before it.
  EXPECT_EQ(Etablissement(e).Genre, prive);
  etablissements->ModifierGenreEtablissement(e, 0);
  EXPECT_EQ(Etablissement(e).Genre, 0u);
}

TEST_F(ServicesEtablissements, DeletingAKindMovesItsEstablishmentsToTheEmptyKind) {
  // The kind with an empty label is where establishments go when their own kind is deleted, so it
  // has to exist before the deletion below.
  const uint32_t vide = Genre("");
  const uint32_t prive = Genre("Privé");
  const uint32_t public_ = Genre("Public");
  std::vector<uint32_t> e(3);
  for (int i = 0; i < 3; ++i) etablissements->Creer(kRangEtablissementSecondaire, "R" + std::to_string(i), e[i]);
  etablissements->ModifierGenreEtablissement(e[0], prive);
  etablissements->ModifierGenreEtablissement(e[1], prive);
  etablissements->ModifierGenreEtablissement(e[2], public_);
  // The first two establishments had the deleted kind and must move to the empty one. The third
  // has another kind and must not be touched.
  EXPECT_EQ(genres->Supprimer(prive, false), nullptr);
  EXPECT_FALSE(tableGenres->ExisteArticle(prive));
  EXPECT_EQ(Etablissement(e[0]).Genre, vide);
  EXPECT_EQ(Etablissement(e[1]).Genre, vide);
  EXPECT_EQ(Etablissement(e[2]).Genre, public_);
  // When the empty kind goes, its establishments have none.
  genres->Supprimer(vide, false);
  EXPECT_EQ(Etablissement(e[0]).Genre, 0u);
  EXPECT_EQ(Etablissement(e[2]).Genre, public_);
  // The kind is already gone, so deleting it again is raised as a missing article. The next check
  // makes sure that no transaction stays open after that.
  EXPECT_EQ(ClasseResultatLeve([&] { genres->Supprimer(vide, false); }), "TResultatBaseArticleInexistant");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServicesEtablissements, AKindIsRenamedOrMadeOnAKindsRecordOnly) {
  const uint32_t g = Genre("Agricole");
  genres->ModifierLibelle(g, std::string(30, 'b'));
  TypeGenreEtablissementMemoire lu{};
  ASSERT_TRUE(tableGenres->GetArticle(g, &lu));
  EXPECT_EQ(lu.Libelle.Texte(), std::string(25, 'b'));
  // lu is a local copy, so giving it a new label does not touch the kind it was read from. It then
  // serves as the model for a second kind.
  lu.Libelle = Type_ChaineCourte25::DepuisTexte("Copie");
  // The object carries the name of the table along with the record. Below, a model built under the
  // establishment table's name is refused, as is a null one.
  Ref<TObjetNetArticle> modele(TObjetNetArticle::Creer(TNetGenreEtablissement::Description().Nom, &lu));
  uint32_t copie = 0;
  ASSERT_EQ(genres->CreerSurModele(modele.get(), copie), nullptr);
  TypeGenreEtablissementMemoire relu{};
  ASSERT_TRUE(tableGenres->GetArticle(copie, &relu));
  EXPECT_EQ(relu.Libelle.Texte(), "Copie");
  // An establishment's record is no kind's.
  TypeEtablissementMemoire e{};
  Ref<TObjetNetArticle> autre(TObjetNetArticle::Creer(TNetEtablissement::Description().Nom, &e));
  EXPECT_EQ(ClasseResultatLeve([&] { genres->CreerSurModele(autre.get(), copie); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { genres->CreerSurModele(nullptr, copie); }), "TResultatBaseContexteIncorrect");
}

// Works from the interface descriptions alone, so it needs neither a base nor the fixture above.
TEST(ProxiesArticles, AnnotatedParametersTravelAsTheirTablesIdents) {
  // Each row names one parameter of one method, the serialiser class expected on it and the table
  // its numbers refer to. The last row is a rank and not an article number, so it expects the
  // plain cardinal serialiser and no table.
  struct Cas {
    const TInfoInterfaceService& info;
    const char* methode;
    const char* parametre;
    const char* classe;
    const char* table;
  };
  const Cas cas[] = {
      {InfoInterface<IServiceCivilite>(), "Creer", "ANumeroCree", "TSerialisateurNumeroArticle", "CIVILITE"},
      {InfoInterface<IServiceCivilite>(), "SupprimerTableau", "ATableauCivilites",
       "TSerialisateurDynArrayNumerosArticles", "CIVILITE"},
      {InfoInterface<IServiceCalendrier>(), "Creer", "ANumeroModele", "TSerialisateurNumeroArticle", "CALENDRIER"},
      {InfoInterface<IServiceEtablissement>(), "ModifierGenreEtablissement", "ANumeroGenreEtablissement",
       "TSerialisateurNumeroArticle", "GENREETABLISSEMENT"},
      {InfoInterface<IServiceEtablissement>(), "ModifierGenreEtablissement", "ANumeroEtablissement",
       "TSerialisateurNumeroArticle", "ETABLISSEMENT"},
      {InfoInterface<IServiceEtablissement>(), "Creer", "ARangEtablissement", "TSerialisateurParametreCardinal", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.methode) + " " + c.parametre);
    Possede<TProxyServiceInvocable> proxy(NouveauProxyArticles(c.info));
    // p points to the object that proxy owns, so it is valid only within this turn of the loop.
    auto* p = dynamic_cast<TProxyAutoServiceInvocable*>(proxy.get());
    TSerialisateurParametre* s = p->ChercherMethode(c.methode)->ChercherParametre(c.parametre)->Serialisateur();
    EXPECT_EQ(s->ClassName(), c.classe);
    // The table name can be read only from the serialisers that carry one, so the cast decides
    // which checks apply. Single article numbers must also have exactly the kAccepterNul option;
    // for the array form only the table is compared.
    if (auto* n = dynamic_cast<TSerialisateurNumeroArticle*>(s)) {
      EXPECT_EQ(n->NomNetTable(), c.table);
      EXPECT_EQ(n->Options(), kAccepterNul);
    }
    if (auto* t = dynamic_cast<TSerialisateurDynArrayNumerosArticles*>(s)) {
      EXPECT_EQ(t->NomNetTable(), c.table);
    }
  }
}

}  // namespace
}  // namespace tq
