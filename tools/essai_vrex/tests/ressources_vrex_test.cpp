// The resource ports' shared pieces on the fixture's planning: the key kinds
// of the six genres, the routines about subjects, places and resource
// relations (false for a refusal and for an exception, never raising), and
// the base tests' repairs through the hooks those routines fill.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "base/resultats/resultat_base.h"
#include "model/base/crochets_modele.h"
#include "model/entities/lieu.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "model/walks/tests_base.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_ressource.h"
#include "platform/soap/remotable_exception.h"
#include "soap/catalogue/ports_vrex.h"
#include "soap/ports/ressources_vrex.h"
#include "soap/ports/routines_ressources_vrex.h"
#include "tools/essai_vrex/tests/planning_vrex_essai.h"

namespace tq {
namespace {

// Prepares one named and one unnamed resource per genre, then runs the key kinds, the counts, the
// service routines and the repair hooks on them. The two arrays filled by SetUp are indexed by
// genre and supply the keys the tests use. Tests that need a refusal or an exception first swap a
// service for a scripted fake; the others go through to the landed services and look at the
// replica afterwards. Several checks read a table's current record, so they must directly follow
// the call that positioned it.
class RessourcesVrex : public essai::EssaiPlanningVrex {
 protected:
  // The base class goes first, because the table walked here belongs to the planning it sets up.
  // The walk sorts the existing resources into the two arrays, and the second loop fills the gaps.
  void SetUp() override {
    EssaiPlanningVrex::SetUp();
    void* t = TableRessourcesCourante()->GetXi();
    TypeRessourceMemoire r;
    // Positions run from 1 to the count inclusive, and each is turned into an article number
    // before reading.
    for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
      const uint32_t a = XiArticleALaPosition(t, p, 0);
      // The genre indexes arrays of six, so a record of a higher genre must be skipped before it
      // is used.
      if (!XiLireDans(t, a, &r) || r.Genre > GenreSalle) continue;
      // The unnamed resource is recognised by its number, not by an empty name. Among the named
      // ones, the first met is kept.
      if (a == ChercherRessourceSansCurseur(r.Genre))
        sansNom[r.Genre] = a;
      else if (!nomme[r.Genre])
        nomme[r.Genre] = a;
    }
    for (uint8_t g = 0; g <= GenreSalle; ++g) {
      // The generated planning may have none of a genre.
      if (!nomme[g]) {
        // The record still holds the last resource read by the walk, so it is reset for this genre
        // before the name is set.
        TRessource::InitialiserEnregistrement(r, g, 0);
        r.Nom = Type_ChaineCourte30::DepuisTexte("Essai " + std::to_string(g));
        // A null result means success, and the creation writes the new number straight into the
        // array.
        EXPECT_EQ(Ref<IResultat>(TableRessourcesCourante()->CreerArticle(&r, nomme[g])).get(), nullptr);
      }
      // A fatal failure here keeps the test body from running with key 0. The cast prints the
      // genre as a number, not as a character.
      ASSERT_NE(sansNom[g], 0u) << int(g);
      ASSERT_NE(nomme[g], 0u) << int(g);
    }
  }

  // The fake of a landed service, for the refusals and exceptions it is scripted to give.
  template <class I>
  essai::TFauxService* Remplacer() {
    // May give a null pointer, so callers assert it before scripting answers. The replacement has
    // to precede the calls meant to reach the fake.
    return essai::RemplacerParFauxService(base->ProxiesLocaux(), InfoInterface<I>());
  }

  // Zero stands for "not found yet", which both the walk and the creation loop rely on.
  uint32_t sansNom[6] = {}, nomme[6] = {};
};

// Returns the genres whose named resource the key kind accepts, in ascending order, for the caller
// to compare with a list. It checks on the way that unnamed resources, 0 and an unknown number are
// refused.
template <class A>
std::vector<uint8_t> GenresValidesVrex(const uint32_t (&nomme)[6], const uint32_t (&sansNom)[6]) {
  std::vector<uint8_t> genres;
  for (uint8_t g = 0; g <= GenreSalle; ++g) {
    // Tried for every genre, including those the kind accepts when named.
    EXPECT_FALSE(EstCleValideVrex<A>(sansNom[g])) << "unnamed resource of genre " << int(g);
    if (EstCleValideVrex<A>(nomme[g])) genres.push_back(g);
  }
  EXPECT_FALSE(EstCleValideVrex<A>(0));
  EXPECT_FALSE(EstCleValideVrex<A>(987654));
  return genres;
}

// The expected lists must be in ascending genre order, as the helper collects them. The list of
// two genres needs its outer parentheses, or the macro would split it at the comma.
TEST_F(RessourcesVrex, EachKindTakesItsGenresButNeverAnUnnamedResource) {
  EXPECT_EQ((GenresValidesVrex<TCleEnseignantVrex>(nomme, sansNom)), std::vector<uint8_t>{GenreProfesseur});
  EXPECT_EQ((GenresValidesVrex<TCleRegroupementVrex>(nomme, sansNom)), std::vector<uint8_t>{GenreGroupe});
  EXPECT_EQ((GenresValidesVrex<TCleDiplomeVrex>(nomme, sansNom)), std::vector<uint8_t>{GenreClasse});
  EXPECT_EQ((GenresValidesVrex<TCleTDOptionVrex>(nomme, sansNom)), (std::vector<uint8_t>{GenreTD, GenreOption}));
  EXPECT_EQ((GenresValidesVrex<TCleSalleVrex>(nomme, sansNom)), std::vector<uint8_t>{GenreSalle});
  // The shared checks of the teachers and groupings, and the grouping's sentence.
  EXPECT_TRUE(EstCleEnseignantValide(nomme[GenreProfesseur]));
  EXPECT_FALSE(EstCleEnseignantValide(nomme[GenreSalle]));
  EXPECT_TRUE(EstCleRegroupementValide(nomme[GenreGroupe]));
  // Two different reasons to refuse: a resource of another genre, and a grouping that is unnamed.
  for (uint32_t cle : {nomme[GenreClasse], sansNom[GenreGroupe]}) {
    try {
      VerifierCleRegroupement(cle);
      ADD_FAILURE() << cle << " taken as a grouping";
    } catch (const std::exception& e) {
      // The key appears in decimal: 12 would give "Clé de regroupement invalide : 12.".
      EXPECT_EQ(std::string(e.what()), "Clé de regroupement invalide : " + std::to_string(cle) + ".");
    }
  }
  EXPECT_NO_THROW(VerifierCleRegroupement(nomme[GenreGroupe]));
}

// Compares the port's list and count with a separate walk of the table over the genres from
// premier to dernier, both included.
template <class A>
void CompterEtListerVrex(uint8_t premier, uint8_t dernier) {
  // The count passed in does not limit the list: for rooms it can be smaller than the number of
  // keys expected back.
  const std::vector<uint32_t> tous = TousLesVrex<A>(NombreVrex<A>(true));
  EXPECT_TRUE(std::is_sorted(tous.begin(), tous.end()));
  TypeRessourceMemoire r;
  size_t attendus = 0, simples = 0;
  void* t = TableRessourcesCourante()->GetXi();
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    if (XiLireDans(t, a, &r) && r.Genre >= premier && r.Genre <= dernier && a != ChercherRessourceSansCurseur(r.Genre)) {
      ++attendus;
      // Adds one for a resource that is not a room, or for a room whose NombreSalles is 1. With
      // two rooms, of 1 and 3, attendus is 2 and simples is 1; for other genres the two stay
      // equal.
      simples += r.Genre != GenreSalle || r.Salle.NombreSalles == 1;
    }
  }
  EXPECT_EQ(tous.size(), attendus);
  // The rooms' count leaves the groups out; their list has them.
  EXPECT_EQ(NombreVrex<A>(true), simples);
}

TEST_F(RessourcesVrex, CountsAndListsLeaveTheUnnamedOut) {
  CompterEtListerVrex<TCleEnseignantVrex>(GenreProfesseur, GenreProfesseur);
  CompterEtListerVrex<TCleRegroupementVrex>(GenreGroupe, GenreGroupe);
  CompterEtListerVrex<TCleDiplomeVrex>(GenreClasse, GenreClasse);
  CompterEtListerVrex<TCleTDOptionVrex>(GenreTD, GenreOption);
  CompterEtListerVrex<TCleSalleVrex>(GenreSalle, GenreSalle);
}

TEST_F(RessourcesVrex, SubjectRoutinesOnTheResourceService) {
  const uint32_t prof = nomme[GenreProfesseur], maths = articles["maths"];
  ASSERT_TRUE(AjouterMatiereRessourceParService(prof, maths, GenreProfesseur));
  // Read before any other call, since the routine must leave the table on the relation it has just
  // added.
  const TypeRelationRessourceMatiereMemoire* courante = TableRelationsRessourceMatiereCourante()->Courant();
  EXPECT_EQ(courante->Ressource, prof);
  EXPECT_EQ(courante->Matiere, maths);
  std::vector<uint32_t> matieres;
  MatieresDeRessourceVrex(GenreProfesseur, prof, matieres);
  EXPECT_TRUE(std::count(matieres.begin(), matieres.end(), maths));
  // The genre and the subject come in the opposite order to the adding routine.
  EXPECT_TRUE(EnleverMatiereRessourceParService(prof, GenreProfesseur, maths));
  // Emptied so that the subject found by the first read cannot be taken for a result of the
  // second.
  matieres.clear();
  MatieresDeRessourceVrex(GenreProfesseur, prof, matieres);
  EXPECT_FALSE(std::count(matieres.begin(), matieres.end(), maths));
}

TEST_F(RessourcesVrex, ServiceRoutinesAnswerFalseForRefusalsAndExceptions) {
  essai::TFauxService* ressource = Remplacer<IServiceRessource>();
  essai::TFauxService* lieu = Remplacer<IServiceLieu>();
  essai::TFauxService* relation = Remplacer<IServiceRelationRessources>();
  ASSERT_TRUE(ressource && lieu && relation);
  const uint32_t prof = nomme[GenreProfesseur], groupe = nomme[GenreGroupe], classe = nomme[GenreClasse];
  const uint32_t maths = articles["maths"];
  // Pairs each service method with the fake that must answer for it, so one loop can script them
  // all.
  const std::pair<essai::TFauxService*, const char*> methodes[] = {
      {ressource, "AjouterMatiere"},         {ressource, "EnleverMatiere"},
      {ressource, "ModifierMatierePersoDuTableau"}, {ressource, "CreerRelationRessources"},
      {ressource, "SupprimerRelationsEntreLesRessources"}, {lieu, "Creer"},
      {relation, "Supprimer"}};
  // Maps a service method to the routine that calls it. The last return serves "Supprimer" and
  // would also catch a name without a branch, so a new row above needs its own test here.
  const auto appeler = [&](const std::string& methode) {
    if (methode == "AjouterMatiere") return AjouterMatiereRessourceParService(prof, maths, GenreProfesseur);
    if (methode == "EnleverMatiere") return EnleverMatiereRessourceParService(prof, GenreProfesseur, maths);
    if (methode == "ModifierMatierePersoDuTableau")
      return ModifierPersonnalisationMatiereParService({prof}, maths, articles["physique"], true);
    if (methode == "CreerRelationRessources") return TraiterRegroupementRessourcesServeur(groupe, classe, true);
    if (methode == "SupprimerRelationsEntreLesRessources") return TraiterRessourceRegroupementServeurVrex(groupe, classe);
    if (methode == "Creer") return CreerLieuParNom(TChaineCourte<30>::DepuisTexte("Essai-sur-Mer"));
    return TraiterRegroupementServeur(4);
  };
  for (const auto& [faux, methode] : methodes) {
    SCOPED_TRACE(methode);
    // A non-null result is a refusal, whatever the routine.
    faux->Repondre(methode, [](uint32_t&) { return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>()); });
    EXPECT_FALSE(appeler(methode));
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void.
    faux->Repondre(methode, [](uint32_t&) -> Ref<IResultat> { throw std::runtime_error("coupure"); });
    EXPECT_FALSE(appeler(methode));
  }
  // No result: a success, but a creation's number the replica does not hold
  // is none.
  lieu->Repondre("Creer", [](uint32_t& cree) {
    // The service reports success but names a place absent from the replica, so the routine must
    // look the number up before answering true.
    cree = 987654;
    return Ref<IResultat>();
  });
  EXPECT_FALSE(CreerLieuParNom(TChaineCourte<30>::DepuisTexte("Essai-sur-Mer")));
  relation->Repondre("Supprimer", [](uint32_t&) { return Ref<IResultat>(); });
  // A deletion has no new number to check, so the empty result is enough for true.
  EXPECT_TRUE(TraiterRegroupementServeur(4));
  ressource->Repondre("CreerRelationRessources", [](uint32_t&) { return Ref<IResultat>(); });
  EXPECT_TRUE(TraiterRegroupementRessourcesServeur(groupe, classe, true));
  // The flag true is recorded as 1 in the text of the call.
  EXPECT_EQ(ressource->Appels().back(),
            "CreerRelationRessources(" + std::to_string(groupe) + ", " + std::to_string(classe) + ", 1)");
  // An empty array asks nothing.
  const size_t appels = ressource->Appels().size();
  EXPECT_TRUE(ModifierPersonnalisationMatiereParService({}, maths, 0, false));
  // The call count must not move, which shows that true was answered without asking the service.
  EXPECT_EQ(ressource->Appels().size(), appels);
}

TEST_F(RessourcesVrex, PlacesAndRelationsOnTheLandedServices) {
  ASSERT_TRUE(CreerLieuParNom(TChaineCourte<30>::DepuisTexte("Essai-sur-Mer")));
  EXPECT_EQ(TableLieuxCourante()->Courant()->Libelle.Texte(), "Essai-sur-Mer");
  // A relation the server refuses to delete.
  EXPECT_FALSE(TraiterRegroupementServeur(987654));
  const uint32_t prof = nomme[GenreProfesseur];
  // Finding the relation also makes it current, and the next two steps depend on that.
  ASSERT_TRUE(ExisteRelationRessources(prof, prof));
  // Kept before the deletion, as the number is needed afterwards to check that the relation has
  // gone.
  const uint32_t propre = XiArticleCourant(TableRelationsRessourcesCourante()->GetXi());
  EXPECT_TRUE(TraiterRegroupementCourantServeurVrex());
  EXPECT_FALSE(XiExiste(TableRelationsRessourcesCourante()->GetXi(), propre));
  // Puts back the teacher's relation to itself that was just deleted.
  EXPECT_TRUE(TraiterRegroupementRessourcesServeur(prof, prof, false));
  EXPECT_TRUE(ExisteRelationRessources(prof, prof));
}

// A teacher that lost its relation to itself gets it back from the server
// when the base tests repair, through the hook the routines fill.
TEST_F(RessourcesVrex, TheBaseTestsRepairThroughTheHooks) {
  // Without these hooks the repairs would have no route to the server, so the test stops here if
  // one is unset.
  ASSERT_TRUE(CrochetsModele().Serveur.TraiterRegroupementRessources);
  ASSERT_TRUE(CrochetsModele().Serveur.TraiterRegroupementCourant);
  ASSERT_TRUE(CrochetsModele().Serveur.TraiterRessourceRegroupement);
  const uint32_t prof = nomme[GenreProfesseur];
  ASSERT_TRUE(ExisteRelationRessources(prof, prof));
  TNetRelationRessources* relations = TableRelationsRessourcesCourante();
  // Deleted directly in the replica, without the service, to create the damage. The number comes
  // from the relation made current by the check above.
  ASSERT_EQ(Ref<IResultat>(relations->SupprimerArticle(XiArticleCourant(relations->GetXi()))).get(), nullptr);
  ASSERT_FALSE(ExisteRelationRessources(prof, prof));
  // A teacher that contains a room: a relation of genres that may not be
  // related, deleted by the server.
  TypeRelationRessourcesMemoire interdite;
  // Sets the whole record first, so that only the two ends need filling in.
  InitialiserRelationRessources(interdite);
  interdite.Ressource1 = prof;
  interdite.Ressource2 = nomme[GenreSalle];
  uint32_t numero = 0;
  ASSERT_EQ(Ref<IResultat>(relations->CreerArticle(&interdite, numero)).get(), nullptr);
  // The flag is shared state, so it is raised just for the two walks and lowered before the
  // checks.
  EtatTestsBase().Reparation = true;
  TesterRessources();
  TesterRelationsRessources();
  EtatTestsBase().Reparation = false;
  EXPECT_TRUE(ExisteRelationRessources(prof, prof));
  EXPECT_FALSE(XiExiste(relations->GetXi(), numero));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The grouping's changes refused by the resource service: each reports its
// key, the grouping's number and the server's line. No right of the landed
// service refuses a grouping, so its fake does.
TEST_F(RessourcesVrex, AGroupingsRefusedChangesReportTheirKeys) {
  // Must come before the port is used, so that its changes meet the refusals scripted below.
  essai::TFauxService* ressource = Remplacer<IServiceRessource>();
  ASSERT_TRUE(ressource);
  for (const char* methode : {"ModifierNom", "ModifierCode", "ModifierEffectifSaisi"})
    ressource->Repondre(methode, [](uint32_t&) { return Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>()); });
  const uint32_t cle = nomme[GenreGroupe];
  const auto cleGroupe = static_cast<TTqVrexCleRegroupement>(cle);
  TVrexRegroupements port;
  const std::string serveur = "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";
  const std::string n = std::to_string(cle);
  // The lambdas have distinct types, hence std::function. The values sent must differ from those
  // stored, since an equal one sends nothing and would raise no fault.
  const std::pair<std::function<void()>, std::string> cas[] = {
      {[&] { port.ModifierNomRegroupement(cleGroupe, "Autre nom"); },
       "Échec de la modification du nom du regroupement " + n + "." + serveur},
      {[&] { port.ModifierCodeRegroupement(cleGroupe, "AUTRE"); },
       "Échec de la modification du code du regroupement " + n + "." + serveur},
      {[&] { port.ModifierEffectifSaisiRegroupement(cleGroupe, 10); },
       "Échec de la modification de l'effectif du regroupement " + n + "." + serveur},
  };
  for (const auto& [appel, attendu] : cas) {
    try {
      appel();
      ADD_FAILURE() << "no failure for " << attendu;
    } catch (const ERemotableException& e) {
      // The whole text is compared, so the sentence, the key and the server's line must all match.
      // An exception of another type is not caught here and fails the test.
      EXPECT_EQ(std::string(e.what()), attendu);
    }
  }
}

}  // namespace
}  // namespace tq
