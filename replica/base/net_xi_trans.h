// TNetXiTrans: the article table of a base with transactions. Every local
// change publishes its before and after events (keeping the table's cursor)
// and enlists the table in the current transaction; with the base's command
// recorder on, each change becomes one "MA" (the new stored record) pending
// in that transaction. Modification commands received apply to it; raw
// modification orders are accepted and ignored.
#pragma once

#include "replica/base/net_xi.h"

namespace tq {

class TNetBaseTrans;

class TNetXiTrans : public TNetXi {
 public:
  TQ_CLASSE(TNetXiTrans, TNetXi)
  // base is a TNetBaseTrans (or none).
  TNetXiTrans(TNetBase* base, std::string nom, const std::string& fichier, int32_t tailleStockee);

  TNetBaseTrans* BaseTrans() const { return baseTrans_; }

  TResultat* CreerArticle(void* enregistrement, uint32_t& article) override;
  TResultat* ModifierArticle(uint32_t article, void* enregistrement) override;
  TResultat* SupprimerArticle(uint32_t article) override;

  bool DoitTransmettre(int genre, uint32_t article) override;
  int32_t AppliquerOrdreModification(int genre, const uint8_t* enregistrement, size_t taille) override { return 0; }
  // An "MA" whose record has exactly the stored size (any for a deletion);
  // anything else is refused with a journal line and changes nothing.
  TResultat* AppliquerCommande(TCommandeModification* commande) override;
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  void ApresModification(int genre, uint32_t article) override;

 private:
  void Publier(int32_t evenement, uint32_t article, void* donnees);
  void EnregistrerChangement(int genre, uint32_t article, uint32_t ident);

  TNetBaseTrans* baseTrans_;
};

}  // namespace tq
