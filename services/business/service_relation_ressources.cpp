/*
 * Creates the relation of a resource with itself and deletes relations of any sort. Both ends of a
 * relation carry a copy of the resource's kind, code and name next to its number. Deletion works
 * from a copy of the record read beforehand, then asks the resource service to recount the ends
 * that have a computed head count, all in one transaction.
 */
#include "services/business/service_relation_ressources.h"

#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

Ref<IResultat> TServiceRelationRessources::Creer(uint32_t ANumeroRessource, uint32_t& ANumeroCree,
                                                 bool AObligatoire) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireArticle(GetNetRessource(), ANumeroRessource, 0, &r);
  TypeRelationRessourcesMemoire relation;
  InitialiserRelationRessources(relation);
  // Both ends are the same resource, so each pair of fields receives one value.
  relation.Ressource1 = relation.Ressource2 = ANumeroRessource;
  relation.Genre1 = relation.Genre2 = r.Genre;
  relation.Code1 = relation.Code2 = r.Code;
  relation.Nom1 = relation.Nom2 = r.Nom;
  relation.Obligatoire = AObligatoire;
  // True for every kind but TD groups and options: a class gets true, an option false.
  relation.Extrait = r.Genre != GenreTD && r.Genre != GenreOption;
  relation.Visible = 1;
  CreerArticle(GetNetRelationRessources(), &relation, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceRelationRessources::Supprimer(uint32_t ANumeroRelationRessources) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRelationRessources* relations = GetNetRelationRessources();
  TypeRelationRessourcesMemoire relation;
  // Kept in memory because the two resource numbers are still needed once the record is gone.
  LireArticle(relations, ANumeroRelationRessources, 0, &relation);
  // Deleted before the recount, so that the new head counts no longer see this relation.
  SupprimerArticle(relations, ANumeroRelationRessources);
  Ref<IServiceRessource> ressources;
  for (uint32_t r : {relation.Ressource1, relation.Ressource2}) {
    const uint8_t genre = TRessource::GetGenre(r);
    // The kinds with a computed head count are taken as one range of values, from GenreGroupe to
    // GenreOption, so this test depends on the order of those constants. An end whose resource no
    // longer exists is skipped.
    if (!TRessource::Existe(r) || genre < GenreGroupe || genre > GenreOption) continue;
    // Fetched at the first end that needs it and reused for the second; a relation between other
    // kinds does not ask for the service.
    if (!ressources) GetServiceRessourceDeListe(ListeProxies(), ressources);
    ressources->MettreAJourEffectifCalcule(r);
  }
  return resultat;
}

Ref<IResultat> TServiceRelationRessources::SupprimerTableau(const std::vector<uint32_t>& ATableauRelationsRessources,
                                                            TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetRelationRessources(), ATableauRelationsRessources, AOption,
      [this](uint32_t a, uint32_t&) { return Supprimer(a); }, options);
}

void TServiceRelationRessources::DeclarerProxies() {
  DeclarerProxy(IServiceRelationRessources::IID, NouveauProxyArticles(InfoInterface<IServiceRelationRessources>()));
}

TQ_DECLARER_CLASSE(TServiceRelationRessources);

namespace {
const bool gRelationRessourcesRecense = RecenserService(34, &FabriquerService<TServiceRelationRessources>);
}  // namespace

}  // namespace tq
