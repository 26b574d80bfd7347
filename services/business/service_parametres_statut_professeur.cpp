/*
 * Changes the default values that apply to teachers' statuses, held in the settings object of the
 * current base. Switching the contribution between weekly and yearly is the one operation that
 * touches two values: it computes and checks the converted amount first, then writes flag and
 * amount under one transaction guard. The others are one setter call followed by a null result.
 */
#include "services/business/service_parametres_statut_professeur.h"

#include <cstdint>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"

namespace tq {

TQ_RESSOURCE(ServiceParametresStatutProfesseur, RS_ApportAnnuelTropGrand_D,
             "L'apport annuel de l'apport par défaut %d dépasse la capacité d'un entier.");

namespace {
constexpr int64_t kSemainesAnnee = 52;
}  // namespace

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierApportEnAnnuel(bool AApportEnAnnuel) {
  TParametresStatutProfesseur* stpr = GetParametresStatutProfesseur();
  // Without this test, a repeated call would convert an already converted amount: 10 a week gives
  // 520 a year, and a second pass 27040.
  if (AApportEnAnnuel == stpr->ApportEnAnnuel()) return nullptr;
  // Widened to 64 bits so that the product with 52 is exact. A yearly 530 becomes 10 a week, and
  // going back gives 520: the remainder is lost.
  const int64_t apport = stpr->ApportParDefaut();
  // Integer division truncates toward zero, as the weekly amount is kept.
  const int64_t converti = AApportEnAnnuel ? apport * kSemainesAnnee : apport / kSemainesAnnee;
  // The largest weekly amount that converts is 41297762, giving 2147483624; 41297763 would give
  // 2147483676 and is refused.
  if (converti > INT32_MAX || converti < INT32_MIN)
    RefuserOperation(
        Formater(ChargerRessource(ServiceParametresStatutProfesseur_RS_ApportAnnuelTropGrand_D), {apport}));
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  stpr->SetApportEnAnnuel(AApportEnAnnuel);
  stpr->SetApportParDefaut(static_cast<int32_t>(converti));
  return resultat;
}

// The amount is stored without conversion, so it must be given in the unit of the current flag,
// weekly or yearly.
Ref<IResultat> TServiceParametresStatutProfesseur::ModifierApportParDefaut(int32_t AApport) {
  GetParametresStatutProfesseur()->SetApportParDefaut(AApport);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierNbMoisParDefaut(int32_t ANbMois) {
  GetParametresStatutProfesseur()->SetNbMoisParDefaut(ANbMois);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierT3MinParDefaut(int32_t AT3Min) {
  GetParametresStatutProfesseur()->SetT3Min(AT3Min);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierCycleT1(int32_t ACycleT1) {
  GetParametresStatutProfesseur()->SetCycleT1(ACycleT1);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierSeuilHSS(int32_t ASeuil) {
  GetParametresStatutProfesseur()->SetSeuilHSS(ASeuil);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierMaxHSS(int32_t ASeuil) {
  GetParametresStatutProfesseur()->SetMaxHSS(ASeuil);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierSeuilHSA(int32_t ASeuil) {
  GetParametresStatutProfesseur()->SetSeuilHSA(ASeuil);
  return nullptr;
}

Ref<IResultat> TServiceParametresStatutProfesseur::ModifierMaxHSA(int32_t ASeuil) {
  GetParametresStatutProfesseur()->SetMaxHSA(ASeuil);
  return nullptr;
}

void TServiceParametresStatutProfesseur::DeclarerProxies() {
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceParametresStatutProfesseur>());
  DeclarerProxy(IServiceParametresStatutProfesseur::IID, proxy);
}

TQ_DECLARER_CLASSE(TServiceParametresStatutProfesseur);

namespace {
const bool gParametresStatutProfesseurRecense =
    RecenserService(4, &FabriquerService<TServiceParametresStatutProfesseur>);
}  // namespace

}  // namespace tq
