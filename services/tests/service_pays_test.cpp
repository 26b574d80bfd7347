// The country, curriculum-personalisation and web-publication services on
// the current base, with a fake standing for the student service: a
// country's places and students left without one, the personalisations by
// the structure of the contribution's typology, and the variables' flags.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/eleve.h"
#include "model/entities/lieu.h"
#include "model/entities/pays.h"
#include "model/entities/publication_internet.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/transactions.h"
#include "services/client/acces_services.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_eleve.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_pays.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_publication_sur_internet.h"
#include "services/tests/essai/faux_service.h"
#include "services/tests/invocateur_boucle_essai.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Fixture in which only the student service is a fake. The country, personalisation and
// publication services are the real ones, and most records they work on are written directly into
// the tables by the helpers.
class ServicePays : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    eleves = RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<IServiceEleve>());
    ASSERT_NE(eleves, nullptr);
    pays = ServiceDeListe<IServicePays>(base->ProxiesLocaux());
    personnalisations = ServiceDeListe<IServicePersonnalisationCursus>(base->ProxiesLocaux());
    publication = ServiceDeListe<IServicePublicationSurInternet>(base->ProxiesLocaux());
    ASSERT_TRUE(pays && personnalisations && publication);
    table = TableEntiteDe<TNetRelationApportPeriode>(base);
  }
  // Writes a record into the given table without going through a service. A null result means
  // success, and the new article number is returned.
  static uint32_t Creer(TNetXi* t, void* enregistrement) {
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(t->CreerArticle(enregistrement, article)));
    return article;
  }
  // Makes a resource of the given curriculum and, when classe is not 0, links it to that class.
  // The class goes in Ressource1 and the resource in Ressource2; the structure test relies on this
  // link to reach a class's TDs and options.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& code, uint32_t cursus, uint32_t classe = 0) {
    const uint32_t r = RessourceEssai(base, static_cast<uint8_t>(genre), code,
                                      [&](TypeRessourceMemoire& m) { m.Eleves.Cursus = cursus; });
    if (classe) {
      TypeRelationRessourcesMemoire l;
      InitialiserRelationRessources(l);
      l.Ressource1 = classe;
      l.Ressource2 = r;
      Creer(TableEntiteDe<TNetRelationRessources>(base), &l);
    }
    return r;
  }
  // Each call makes a typology with the wanted structure and a contribution that points to it. The
  // element counter gives every contribution a different Element, so two of them in one test stay
  // distinct.
  uint32_t Apport(TypeStructureTypologie structure, const std::string& nom) {
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = Type_ChaineCourte13::DepuisTexte(nom);
    t.Structure = structure;
    TypeApportMatiereMemoire a;
    InitialiserApportMatiere(a);
    a.Typologie = Creer(TableEntiteDe<TNetTypologieCours>(base), &t);
    a.Element = ++element;
    return Creer(TableEntiteDe<TNetApportMatiere>(base), &a);
  }
  // The resources personalised for the contribution, with "calendar/period/tick".
  std::string Personnalisees(uint32_t apport) {
    std::vector<uint32_t> liste;
    ListerRelationsApportPeriodeDApport(apport, liste);
    // Entries are separated by one space: resource 12 with no calendar, period 2 and no tick reads
    // "12:0/2/0". A contribution without personalisation gives an empty string.
    std::string s;
    for (uint32_t p : liste) {
      TypeRelationApportPeriodeMemoire r;
      EXPECT_TRUE(table->GetArticle(p, &r));
      s += (s.empty() ? "" : " ") + std::to_string(r.Ressource) + ":" + std::to_string(r.Calendrier) + "/" +
           std::to_string(r.Periode) + "/" + std::to_string(r.Coche);
    }
    return s;
  }

  TFauxService* eleves = nullptr;
  Ref<IServicePays> pays;
  Ref<IServicePersonnalisationCursus> personnalisations;
  Ref<IServicePublicationSurInternet> publication;
  TNetRelationApportPeriode* table = nullptr;
  uint32_t element = 0;
};

TEST_F(ServicePays, ADeletedCountryLeavesItsPlacesAndStudentsWithoutOne) {
  uint32_t france = 0, espagne = 0, cree = 0;
  ASSERT_EQ(pays->Creer("France", "Francaise", "FRA", france), nullptr);
  // The code is given with five characters on purpose: it is kept as its first three, "ESP".
  ASSERT_EQ(pays->Creer("Espagne", "Espagnole", "ESPAG", espagne), nullptr);
  TypePaysMemoire p;
  ASSERT_TRUE(TableEntiteDe<TNetPays>(base)->GetArticle(espagne, &p));
  EXPECT_EQ(p.Code.Texte(), "ESP");
  // Names and nationalities are unique, codes are not.
  EXPECT_EQ(ClasseResultatLeve([&] { pays->Creer("FRANCE", "Autre", "FRA", cree); }),
            "TResultatBaseCreationImpossible");
  // "FRA" already belongs to France, yet Spain may take it.
  EXPECT_EQ(pays->ModifierCode(espagne, "FRA"), nullptr);
  EXPECT_EQ(pays->ModifierNationalite(espagne, "Espagnol"), nullptr);
  // Renaming obeys the same uniqueness rule as creation but reports a modification error.
  EXPECT_EQ(ClasseResultatLeve([&] { pays->ModifierNom(espagne, "france"); }), "TResultatBaseModificationImpossible");
  Ref<IServiceLieu> lieux = ServiceDeListe<IServiceLieu>(base->ProxiesLocaux());
  uint32_t lyon = 0, lille = 0;
  ASSERT_EQ(lieux->Creer("Lyon", france, lyon), nullptr);
  ASSERT_EQ(lieux->Creer("Lille", france, lille), nullptr);
  std::vector<uint32_t> nes;
  // Three students born in France are written directly in the table, so the country service has to
  // find them by itself.
  for (const char* nom : {"A", "B", "C"}) {
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    e.Nom = Type_ChaineCourte25::DepuisTexte(nom);
    e.NaissancePays = france;
    nes.push_back(Creer(TableEntiteDe<TNetEleve>(base), &e));
  }
  EXPECT_EQ(pays->Supprimer(france), nullptr);
  EXPECT_FALSE(TableEntiteDe<TNetPays>(base)->ExisteArticle(france));
  // The places survive the deletion of their country; only their link is set back to 0.
  for (uint32_t l : {lyon, lille}) {
    TypeLieuMemoire lu;
    ASSERT_TRUE(TableEntiteDe<TNetLieu>(base)->GetArticle(l, &lu));
    EXPECT_EQ(lu.Pays, 0u);
  }
  // The students are handed over in one array call, in the order they were made, and not in one
  // call each.
  ASSERT_EQ(eleves->Appels().size(), 1u);
  EXPECT_EQ(eleves->Appels()[0], "ModifierPaysTableau([" + std::to_string(nes[0]) + " " + std::to_string(nes[1]) + " " +
                                     std::to_string(nes[2]) + "], 0, 0)");
  // A refused cascade keeps the country.
  eleves->Repondre("ModifierPaysTableau", [](uint32_t&) -> Ref<IResultat> { RefuserOperation("refus"); });
  TypeEleveMemoire e;
  InitialiserEleveParDefaut(e);
  e.Nom = Type_ChaineCourte25::DepuisTexte("D");
  // Spain needs a student of its own, otherwise the deletion would have nobody to pass to the
  // refusing fake.
  e.NaissancePays = espagne;
  Creer(TableEntiteDe<TNetEleve>(base), &e);
  EXPECT_THROW(pays->Supprimer(espagne), EResultat);
  EXPECT_TRUE(TableEntiteDe<TNetPays>(base)->ExisteArticle(espagne));
  // The exception must not leave a transaction open on the base, or later operations would run
  // inside it.
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

// One class with two TDs and one option is enough to tell the structures apart by the resources
// they reach.
TEST_F(ServicePays, APersonalisationGoesWhereTheTypologysStructureSays) {
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "6A", 5);
  const uint32_t td1 = Ressource(TypeGenreRessource::TD, "TD1", 5, classe);
  const uint32_t td2 = Ressource(TypeGenreRessource::TD, "TD2", 5, classe);
  const uint32_t option = Ressource(TypeGenreRessource::Option, "LATIN", 5, classe);
  // Expected entry for a personalisation made with calendar 0 and period 2, and without a tick.
  const auto c = [](uint32_t r) { return std::to_string(r) + ":0/2/0"; };
  // Given a class, ST_Td reaches its two TDs, ST_Classe the class itself, and ST_Option or
  // ST_Aucune its option. Given a TD, the personalisation stays on that TD, as the ST_Classe and
  // ST_Aucune cases show.
  struct Cas {
    TypeStructureTypologie structure;
    uint32_t ressource;
    std::string attendu;
  } cas[] = {
      {ST_Td, classe, c(td1) + " " + c(td2)}, {ST_Classe, classe, c(classe)}, {ST_Aucune, classe, c(option)},
      {ST_Option, classe, c(option)},         {ST_Classe, td1, c(td1)},       {ST_Aucune, td2, c(td2)},
  };
  int i = 0;
  for (const Cas& k : cas) {
    SCOPED_TRACE(i);
    // A fresh contribution for each case keeps the personalisations of one out of the list read by
    // the next.
    const uint32_t apport = Apport(k.structure, "T" + std::to_string(i++));
    uint32_t cree = 0;
    ASSERT_EQ(personnalisations->CreerOuModifier(k.ressource, apport, 0, 2, cree), nullptr);
    EXPECT_EQ(Personnalisees(apport), k.attendu);
    // A number comes back even when the call made several personalisations, as it does for the two
    // TDs.
    EXPECT_NE(cree, 0u);
  }
  // A TD of another curriculum: refused, every personalisation of the call undone.
  Ressource(TypeGenreRessource::TD, "TD3", 6, classe);
  const uint32_t apport = Apport(ST_Td, "TDX");
  uint32_t cree = 0;
  EXPECT_EQ(ClasseResultatLeve([&] { personnalisations->CreerOuModifier(classe, apport, 0, 2, cree); }),
            "TResultatBaseRessourceErronnee");
  // An empty list proves that nothing is kept for the TDs of the right curriculum either.
  EXPECT_EQ(Personnalisees(apport), "");
  // The calendar 0xFFFF does not exist. TD3 is still linked to the class, yet the result is about
  // the missing article, so the calendar is looked up before the curricula are compared.
  EXPECT_EQ(ClasseResultatLeve([&] { personnalisations->CreerOuModifier(classe, apport, 0xFFFF, 2, cree); }),
            "TResultatBaseArticleInexistant");
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

// A tick and a calendar with its period share one relation between resource and contribution, and
// each can be set or cleared without losing the other.
TEST_F(ServicePays, ATickAndACalendarLiveSideBySide) {
  TypeCalendrierMemoire cal;
  InitialiserCalendrier(cal);
  const uint32_t calendrier = Creer(TableEntiteDe<TNetCalendrier>(base), &cal);
  const uint32_t td = Ressource(TypeGenreRessource::TD, "TD1", 0);
  const uint32_t apport = Apport(ST_Td, "TD");
  uint32_t p = 0, q = 0;
  ASSERT_EQ(personnalisations->CreerOuModifierCoche(td, apport, true, p), nullptr);
  // The tick alone makes the relation, with calendar and period at 0.
  EXPECT_EQ(Personnalisees(apport), std::to_string(td) + ":0/0/1");
  ASSERT_EQ(personnalisations->CreerOuModifier(td, apport, calendrier, 3, q), nullptr);
  // The second call finds the existing relation and completes it, so the same article number comes
  // back and the tick stays at 1.
  EXPECT_EQ(q, p);
  EXPECT_EQ(Personnalisees(apport), std::to_string(td) + ":" + std::to_string(calendrier) + "/3/1");
  // Removing the calendar clears calendar and period, but the relation is kept because it still
  // carries a tick.
  EXPECT_EQ(personnalisations->EnleverTousDeCalendrier(calendrier, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Personnalisees(apport), std::to_string(td) + ":0/0/1");
  const uint32_t seule = Ressource(TypeGenreRessource::TD, "TD2", 0);
  // A resource that exists but has no personalisation is a success with nothing to do, hence the
  // null result.
  EXPECT_EQ(personnalisations->EnleverTousDeRessource(seule, OOT_ContinuerSiErreurRetourSucces), nullptr);
  // An unknown resource is an error, unlike a known one with nothing to remove.
  EXPECT_EQ(ClasseResultatLeve([&] { personnalisations->EnleverTousDeRessource(0xFFFF, OOT_AnnulerSiErreur); }),
            "TResultatBaseArticleInexistant");
  // Here there is something to remove, and this option then returns a result object even though
  // all went well.
  EXPECT_NE(personnalisations->EnleverTousDApport(apport, OOT_ContinuerSiErreurRetourSucces), nullptr);
  // Removal by contribution takes the whole relation, tick included.
  EXPECT_EQ(Personnalisees(apport), "");
}

TEST_F(ServicePays, AVariableIsWrittenOnlyWhenItChanges) {
  TNetPublicationSurInternet* variables = TableEntiteDe<TNetPublicationSurInternet>(base);
  uint32_t v = 0;
  // The variable is created at index 1 and published, with its value also serving as default.
  ASSERT_EQ(publication->Creer(0, "Couleur", 1, "rouge", TypeHttpString, v, true, false), nullptr);
  TypePublicationSurInternetMemoire lu;
  ASSERT_TRUE(variables->LireVariable(v, lu));
  EXPECT_TRUE(variables->EstDeclaree(lu.Ident));
  // Rereads the variable and shows value, default, published and modified flags, then index.
  // "rouge/rouge/10/1" means published, not modified, index 1.
  const auto etat = [&] {
    EXPECT_TRUE(variables->LireVariable(v, lu));
    return lu.Valeur.Texte() + "/" + lu.ValeurParDefaut.Texte() + "/" + std::to_string(lu.Publie) +
           std::to_string(lu.Modifie) + "/" + std::to_string(lu.Indice);
  };
  EXPECT_EQ(etat(), "rouge/rouge/10/1");
  // The steps act on one variable in turn, so each starts from the state the step before left;
  // their order matters. A step that repeats the present value or publication leaves the modified
  // flag alone, even when it passes another flag.
  struct Cas {
    const char* quoi;
    std::function<Ref<IResultat>()> appel;
    std::string apres;
  } cas[] = {
      {"a user's value keeps the default", [&] { return publication->ModifierValeur(v, "bleu", true); },
       "bleu/rouge/11/1"},
      {"the same value and flag: nothing", [&] { return publication->ModifierValeur(v, "bleu", true); },
       "bleu/rouge/11/1"},
      {"a reset makes both equal", [&] { return publication->ModifierValeur(v, "bleu", false); }, "bleu/bleu/10/1"},
      {"the same publication, another flag: nothing", [&] { return publication->ModifierPublie(v, true, true); },
       "bleu/bleu/10/1"},
      {"unpublished", [&] { return publication->ModifierPublie(v, false, true); }, "bleu/bleu/01/1"},
      {"another index", [&] { return publication->ModifierIndice(v, 4); }, "bleu/bleu/01/4"},
  };
  for (const Cas& c : cas) {
    // A step that changes nothing also returns null, so the caller cannot tell it from a write;
    // only the state shows it.
    EXPECT_EQ(c.appel(), nullptr) << c.quoi;
    EXPECT_EQ(etat(), c.apres) << c.quoi;
  }
  // The same parent, name and index again: refused by the table.
  uint32_t encore = 0;
  // Index 4 is used because the last step moved the variable there; with index 1 the creation
  // would not clash. "couleur" against "Couleur" shows that case does not count.
  EXPECT_EQ(ClasseResultatLeve([&] { publication->Creer(0, "couleur", 4, "x", TypeHttpString, encore, true, false); }),
            "TResultatBaseCreationImpossible");
  EXPECT_EQ(publication->Supprimer(v), nullptr);
  EXPECT_FALSE(variables->ExisteArticle(v));
}

// The services are called through loopback clients, and the article numbers they return must still
// be valid in the local tables.
TEST_F(ServicePays, OverTheLoopbackTheNumbersTravelAsIdents) {
  TClientBoucle<IServicePays> distantPays(base->ProxiesLocaux());
  TClientBoucle<IServicePersonnalisationCursus> distantPerso(base->ProxiesLocaux());
  ASSERT_TRUE(distantPays.service && distantPerso.service);
  uint32_t france = 0;
  ASSERT_EQ(distantPays.service->Creer("France", "Francaise", "FRA", france), nullptr);
  // The number that came back is looked up directly in the base, which checks its conversion on
  // the return path.
  EXPECT_TRUE(TableEntiteDe<TNetPays>(base)->ExisteArticle(france));
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "6A", 0);
  const uint32_t apport = Apport(ST_Classe, "CM");
  uint32_t p = 0;
  ASSERT_EQ(distantPerso.service->CreerOuModifier(classe, apport, 0, 1, p), nullptr);
  // The class and the contribution travel out and the new relation travels back; a direct search
  // by the two must find the same article.
  EXPECT_EQ(p, ChercherPersonnalisationCursus(classe, apport));
  EXPECT_EQ(distantPays.service->Supprimer(france), nullptr);
}

}  // namespace
}  // namespace tq
