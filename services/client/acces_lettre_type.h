// The letter-template getters: unlike the other services', they may take the
// base's list of server proxies itself rather than the list the base chooses.
#pragma once

#include <cstdint>

#include "services/client/acces_services.h"
#include "services/interfaces/service_lettre_type.h"

namespace tq {

inline void GetServiceLettreTypeDeBase(int32_t AIndexBase, bool AListeServeur, Ref<IServiceLettreType>& AService) {
  AService = ServiceDeListe<IServiceLettreType>(ListeProxiesDeBase(AIndexBase, AListeServeur));
}
inline void GetServiceLettreType(bool AListeServeur, Ref<IServiceLettreType>& AService) {
  GetServiceLettreTypeDeBase(IndexBaseServices(), AListeServeur, AService);
}

}  // namespace tq
