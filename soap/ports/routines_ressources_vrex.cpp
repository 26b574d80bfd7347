/*
 * Puts the resource ports' requests to the server into plain calls that answer true or false. A
 * routine wraps one service method in a lambda and hands it to a client helper, which supplies the
 * service interface; the creation helper also gets the table that is to hold the new article. The
 * relation routines serve two sides: ports call them directly, and the model reaches them through
 * the hooks filled in by InstallerRoutinesServeurVrex. That installation runs during static
 * initialisation, so the hooks are in place before main starts.
 */
#include "soap/ports/routines_ressources_vrex.h"

#include "base/resultats/resultat_operation_tableau.h"
#include "model/base/crochets_modele.h"
#include "model/entities/lieu.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/relations_ressources.h"
#include "services/client/routine_client.h"
#include "services/interfaces/service_lieu.h"
#include "services/interfaces/service_relation_ressources.h"
#include "services/interfaces/service_ressource.h"
#include "soap/ports/diplomes_vrex.h"
#include "soap/ports/ressources_vrex.h"

namespace tq {

bool EstCleEnseignantValide(uint32_t enseignant) { return EstCleValideVrex<TCleEnseignantVrex>(enseignant); }

bool CreerLieuParNom(const TChaineCourte<30>& nom) {
  return RoutineCreationClient<IServiceLieu>(TableLieuxCourante(), [&](IServiceLieu& s, uint32_t& cree) {
    // The service writes the new key into cree, which the helper supplies, so this lambda has
    // nothing to look up itself.
    return s.Creer(nom.Texte(), 0, cree);
  });
}

bool AjouterMatiereRessourceParService(uint32_t ressource, uint32_t matiere, uint8_t genre) {
  return RoutineCreationClient<IServiceRessource>(
      TableRelationsRessourceMatiereCourante(), [&](IServiceRessource& s, uint32_t& cree) {
        return s.AjouterMatiere(ressource, matiere, static_cast<TypeGenreRessource>(genre), cree, 0);
      });
}

// The genre comes before the subject here but after it in AjouterMatiereRessourceParService. Both
// are integers that convert silently, so swapped arguments would still compile.
bool EnleverMatiereRessourceParService(uint32_t ressource, uint8_t genre, uint32_t matiere) {
  return RoutineClient<IServiceRessource>([&](IServiceRessource& s) {
    return s.EnleverMatiere(ressource, static_cast<TypeGenreRessource>(genre), matiere);
  });
}

bool ModifierPersonnalisationMatiereParService(const std::vector<uint32_t>& ressources, uint32_t matiere,
                                               uint32_t matierePerso, bool uniquement) {
  // The emptiness is worked out here and passed ahead of the lambda, so the helper can settle an
  // empty array without calling the service.
  return RoutineTableauClient<IServiceRessource>(ressources.empty(), [&](IServiceRessource& s) {
    return s.ModifierMatierePersoDuTableau(ressources, matiere, matierePerso, uniquement, OOT_AnnulerSiErreur);
  });
}

bool EstCleRegroupementValide(uint32_t regroupement) { return EstCleValideVrex<TCleRegroupementVrex>(regroupement); }
void InitialiserRegroupementsInvalides(TypeChaineComposee& chaine) {
  InitialiserFormesVrex(TCleRegroupementVrex::Invalides, chaine);
}
void VerifierCleRegroupement(uint32_t regroupement) { VerifierCleVrex<TCleRegroupementVrex>(regroupement); }

bool TraiterRegroupementRessourcesServeur(uint32_t ressource1, uint32_t ressource2, bool obligatoire) {
  return ExecuterRoutineClient<IServiceRessource>(false, [&](IServiceRessource& s) {
    // Stays 0 unless the service fills it in; it is read back only when a result came.
    uint32_t creee = 0;
    const Ref<IResultat> r = s.CreerRelationRessources(ressource1, ressource2, creee, obligatoire);
    if (!r) return true;
    void* relations = CurseurTable(TableRelationsRessourcesCourante());
    // The order of the tests matters: the relation is looked up only after a successful result and
    // with a cursor at hand. A success whose relation cannot be read locally still answers false.
    return ResultatSucces(r) && relations && XiLire(relations, creee);
  });
}

bool TraiterRegroupementServeur(uint32_t relation) {
  return RoutineClient<IServiceRelationRessources>(
      [&](IServiceRelationRessources& s) { return s.Supprimer(relation); });
}

bool TraiterRegroupementCourantServeurVrex() {
  // The key is taken from the table's cursor at the moment of the call, so nothing may move that
  // table between the caller's positioning and this line.
  return TraiterRegroupementServeur(ArticleCourantTable(TableRelationsRessourcesCourante()));
}

bool TraiterRessourceRegroupementServeurVrex(uint32_t ressource1, uint32_t ressource2) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.SupprimerRelationsEntreLesRessources(ressource1, ressource2); });
}

void InstallerRoutinesServeurVrex(TRoutinesServeur& routines) {
  // The hook has only the two resources as parameters, so this lambda fixes the third argument,
  // obligatoire, to false.
  routines.TraiterRegroupementRessources = [](uint32_t ressource1, uint32_t ressource2) {
    return TraiterRegroupementRessourcesServeur(ressource1, ressource2, false);
  };
  routines.TraiterRegroupementCourant = &TraiterRegroupementCourantServeurVrex;
  routines.TraiterRessourceRegroupement = &TraiterRessourceRegroupementServeurVrex;
  // Adapts the hook's std::string to the 30-character short string that the Promotions routine
  // takes.
  routines.TraiterPromotion = [](const std::string& nom, uint32_t promotion) {
    return TraiterPromotionServeurVrex(TChaineCourte<30>::DepuisTexte(nom), promotion);
  };
}

// Kept by the link of every program of the library (soap/CMakeLists.txt),
// so that the model's repairs reach the server before main.
extern "C" bool tq_routines_serveur_vrex_installees;
// The value itself is of no interest: initialising it runs the lambda, once. The C linkage keeps
// the symbol's name unmangled, so that a link option can name it.
bool tq_routines_serveur_vrex_installees = [] {
  InstallerRoutinesServeurVrex(CrochetsModele().Serveur);
  return true;
}();

}  // namespace tq
