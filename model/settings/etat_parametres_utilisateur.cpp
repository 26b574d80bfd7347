/*
 * Keeps one state record per base in a map keyed by the base's address, made at the first request
 * and erased with the base, so that a later base at the same address does not inherit old state.
 */
#include "model/settings/etat_parametres_utilisateur.h"

#include <unordered_map>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"

namespace tq {

namespace {

// By base, while it lives; the main thread only.
std::unordered_map<const TSupNetBase*, std::unique_ptr<TEtatParametresUtilisateur>>& Etats() {
  // The map is never deleted, so it stays usable while other static objects are destroyed at
  // program exit.
  static auto* etats = new std::unordered_map<const TSupNetBase*, std::unique_ptr<TEtatParametresUtilisateur>>;
  return *etats;
}

}  // namespace

TEtatParametresUtilisateur::TEtatParametresUtilisateur() = default;

// The record owns this buffer, which is why its copying is deleted: two records would release it
// twice.
TEtatParametresUtilisateur::~TEtatParametresUtilisateur() { XiDetruire(ChoixAffichagePlanning); }

TEtatParametresUtilisateur& EtatParametresUtilisateurDe(TSupNetBase* base) {
  if (!base) {
    static TEtatParametresUtilisateur* sansBase = new TEtatParametresUtilisateur;
    return *sansBase;
  }
  auto& etat = Etats()[base];
  if (!etat) etat = std::make_unique<TEtatParametresUtilisateur>();
  return *etat;
}

TEtatParametresUtilisateur& GetEtatParametresUtilisateur() { return EtatParametresUtilisateurDe(GetBaseCourante()); }

void LibererEtatParametresUtilisateur(TSupNetBase* base) { Etats().erase(base); }

}  // namespace tq
