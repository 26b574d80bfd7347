// The resource availabilities "DISPONIBILITERESSOURCE": for one resource, a
// block of places of the weekly grid over a set of weeks, a wish (GRVoeu) or
// a block on which the resource cannot teach (GRDisponibilite). Every change
// puts its resource on the recount list.
//
// The routines work on the current base's tables.
#pragma once

#include <cstdint>
#include <vector>

#include "model/entities/disponibilites.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

class TNetDisponibiliteRessource : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDisponibiliteRessource, TNetXiTQ)
  TNetDisponibiliteRessource(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // Before a deletion, after a creation or a modification: the resource as
  // stored then onto the recount list.
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The record of an article, none when it is no article.
  const TypeDisponibiliteMemoire* Adresse(uint32_t article) const;
};

// Registers "DISPONIBILITERESSOURCE" in base with the layout of that stored
// version.
TNetDisponibiliteRessource* DeclarerTableDisponibiliteRessource(TNetBase* base, const TypeVersion& version);
TNetDisponibiliteRessource* TableDisponibilitesRessourcesDe(TNetBase* base);
TNetDisponibiliteRessource* TableDisponibilitesRessourcesCourante();

// The availabilities of genre of the current resource of "RESSOURCE", in
// index 3 order; unless tous, those whose weeks meet semaines. The
// availability is current during each call; the cursors of both tables are
// restored after each call and at the end. The first true answer stops it.
bool PourChaqueDisponibilite(TRoutineXi routine, void* donnees, TypeGenreDisponibilite genre, bool tous,
                             const TypeDomaine& semaines);
// The availabilities of the resource (both genres) whose weeks meet
// semaines, in index 3 order.
void ListerDisponibilitesSemaines(uint32_t ressource, const TypeDomaine& semaines, std::vector<uint32_t>& liste);
inline void ListerDisponibilitesRessource(uint32_t ressource, const TypeDomaine& semaines,
                                          std::vector<uint32_t>& liste) {
  ListerDisponibilitesSemaines(ressource, semaines, liste);
}
void SauverPositionDisponibilites();
void RestaurerPositionDisponibilites();

}  // namespace tq
