// The global verification of a whole base, for the generator's tests.
#pragma once

#include <cstdint>
#include <string>

#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/verification/verifiable.h"
#include "replica/base/net_base.h"

namespace tq {

// Every table's verifiers over the whole base, without correction: their
// messages, empty when none fails. verificateurs counts the verifiers run.
inline std::string ErreursVerification(TNetBase& b, int32_t& verificateurs) {
  verificateurs = 0;
  for (int32_t i = 0; i < b.NombreTables(); ++i) {
    b.GetTable(i)->DeclarerVerificateurs();
    verificateurs += b.GetTable(i)->NombreVerificateurs();
  }
  TOptionsVerification options(false, OV_Globale, {OV_AvecMessage});
  Ref<IResultat> erreurs(b.Verifier(&options));
  return erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
}

}  // namespace tq
