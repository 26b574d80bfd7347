/*
 * Makes the control objects of ".tvq" base files and hands their parameter section to the model's
 * stream routines. Both the read and the write answer -1, with the stream untouched, when the file
 * base is not a TNetBase.
 */
#include "model/base/controle_base_tq.h"

#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/base/net_base.h"

namespace tq {

TSupNetControleBase::TSupNetControleBase(TBaseDesFichiers* base, TClasse classeFlux)
    : TNetControleBase(base, ".tvq", classeFlux) {
  SetConnecte(0);
}

TNetControleBase* TSupNetControleBase::Fabriquer(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TSupNetControleBase>(base, classeFlux);
}

TNetControleBase* TSupNetControleBaseAvecParametres::Fabriquer(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TSupNetControleBaseAvecParametres>(base, classeFlux);
}

int32_t TSupNetControleBaseAvecParametres::LireParametres(IFormatter* formatter) {
  auto* base = dynamic_cast<TNetBase*>(BaseDesFichiers());
  if (!base) return -1;
  const bool etat0 = base->EstDansEtat(0);
  // Entered only if the base was not already in state 0, so that a state set by the caller
  // outlasts the read.
  if (!etat0) base->EntrerDansEtat(0);
  try {
    LireParametresBase(base, formatter);
  } catch (...) {
    // The state is left on the failure path too, before the exception goes on to the caller.
    if (!etat0) base->SortirDeEtat(0);
    throw;
  }
  if (!etat0) base->SortirDeEtat(0);
  // Reached only when the read raised nothing, and after the state has been put back.
  CreerObjetsEvaluation(BaseModeleDe(base));
  return 0;
}

int32_t TSupNetControleBaseAvecParametres::EcrireParametres(IFormatter* formatter) {
  auto* base = dynamic_cast<TNetBase*>(BaseDesFichiers());
  if (!base) return -1;
  EcrireParametresBase(base, formatter);
  return 0;
}

}  // namespace tq
