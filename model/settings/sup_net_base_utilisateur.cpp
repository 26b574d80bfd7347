/*
 * Forwards the three user-parameter operations of a base to free functions of the same names,
 * which the leading :: selects in place of the methods themselves.
 */
#include "model/settings/sup_net_base_utilisateur.h"

#include "base/core/ressources.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/formatter.h"
#include "model/settings/flux_parametres_utilisateur.h"

namespace tq {

TQ_RESSOURCE(SupNetBaseUtilisateur, RS_EcritureParametres, "Erreur d'écriture des paramètres utilisateur");

TResultat* TSupNetBaseUtilisateur::InitialiserParametresUtilisateur() {
  ::tq::InitialiserParametresUtilisateur(this);
  return nullptr;
}

TResultat* TSupNetBaseUtilisateur::LireParametresUtilisateur(IFormatter* reader, IProgression* progression) {
  TStream* flux = reader ? reader->GetFlux() : nullptr;
  // Without a formatter or a stream the defaults are set, and the null result still reports
  // success.
  if (!flux) {
    ::tq::InitialiserParametresUtilisateur(this);
    return nullptr;
  }
  ::tq::LireParametresUtilisateur(this, *flux, progression);
  return nullptr;
}

TResultat* TSupNetBaseUtilisateur::EcrireParametresUtilisateur(IFormatter* writer) {
  TStream* flux = writer ? writer->GetFlux() : nullptr;
  // Null means success, so a missing stream and a failed write both reach the error below.
  if (flux && ::tq::EcrireParametresUtilisateur(this, *flux)) return nullptr;
  return TErreur::Create(ChargerRessource(SupNetBaseUtilisateur_RS_EcritureParametres));
}

}  // namespace tq
