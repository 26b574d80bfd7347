#include "model/base/routines_en_attente.h"

#include <cstring>

#include "base/core/exception.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

void LibererObjetsEvaluation() {}
void RecreerTableImpressions(TNetBase*) {}
void LibererTableImpressions(TNetBase*) {}
void ReconstruireFamillesCFA(TNetBase*) {}
void PurgerDossiersFichiersExternes(TNetBase*) {}

// ---- The courses table's.
uint32_t ArticleTypologieAucun(TNetBase*) { return 0; }
void CollecterRessourcesDuCoursDomaine(TNetBase*, uint32_t, bool, const TypeDomaine&, std::vector<uint32_t>& ressources) {
  ressources.clear();
}
void CollecterRessourcesDuCoursSelonGenre(TNetBase*, uint32_t, uint8_t, const TypeDomaine&,
                                          std::vector<uint32_t>& ressources) {
  ressources.clear();
}
void CollecterCoursDeRessource(TNetBase*, uint32_t, std::vector<uint32_t>& cours) { cours.clear(); }
TypeDomaine GetDomaineRelationCoursRessource(TNetBase*, uint32_t, uint32_t) { return {}; }
bool LireRelationCours(TNetBase*, uint32_t, uint32_t& cours, uint32_t& ressource, TypeDomaine& semaines) {
  cours = ressource = 0;
  semaines = {};
  return false;
}
void GetRessourcesAssocieesSelon(TNetBase*, uint32_t, bool, bool, std::vector<uint32_t>& associees) {
  associees.clear();
}
void AjouterRessourcesARecompter(TNetBase*, const std::vector<uint32_t>&) {}
void MettreAJourVisibiliteCoursCourant(TNetBase*) {}
void SetExtractionCoursEtFils(TNetBase*, uint32_t, bool) {}
bool ExisteMemoCours(TNetBase* base, uint32_t memo) {
  TNetXi* memos = base ? base->ChercherTable("MEMOCOURS") : nullptr;
  return memos && memo && memos->ExisteArticle(memo);
}
bool LireRessourcePourProtection(TNetBase* base, uint32_t ressource, TRessourcePourProtection& lue) {
  constexpr int32_t kTailleStockee = 678;
  lue = TRessourcePourProtection{};
  auto* table = base ? dynamic_cast<TNetXiTQ*>(base->ChercherTable("RESSOURCE")) : nullptr;
  // Only the current layout can be written back.
  if (!table || !table->GetXi() || !ressource || table->IndiceDisposition() != 0 ||
      table->GetTailleEnregistrement() != kTailleStockee)
    return false;
  std::vector<uint8_t> memoire(static_cast<size_t>(XiTailleArticle(table->GetXi())));
  std::vector<uint8_t> stocke(kTailleStockee);
  if (!table->GetArticle(ressource, memoire.data())) return false;
  try {
    Ref<IResultat> erreurs(table->EcrireEnregistrement(memoire.data(), stocke.data(), 0, ressource));
  } catch (const Exception&) {
    return false;
  }
  lue.Genre = stocke[207];
  lue.Protection = stocke[609];
  std::memcpy(lue.Proprietaire.data(), stocke.data() + 171, lue.Proprietaire.size());
  return true;
}
std::string TexteMemoCours(TNetBase*, uint32_t) { return {}; }
bool LibelleTypologieCours(TNetBase*, uint32_t, std::string& libelle) {
  libelle.clear();
  return false;
}

}  // namespace tq
