// The business services every base creates, in their fixed order: row 0 the
// proxy-management service (only when asked), rows 1 to 50 the services of
// the timetable. A service file registers the factory of its row; a row
// without factory is skipped, so its GUID stays unknown to the base's list.
// The hook CrochetsModele().CreerServices is installed at start-up.
#pragma once

#include <cstdint>

#include "base/core/objet_interfacable.h"

namespace tq {

class TListeProxiesServicesInvocables;
class TNetBase;

inline constexpr int32_t kNombreLignesServices = 51;

using TFabriqueService = void (*)(TListeProxiesServicesInvocables* proxies, TNetBase* base);

// Rows 1 to kNombreLignesServices - 1; a row registered twice or out of
// range is a programming error (raises).
bool RecenserService(int32_t ligne, TFabriqueService fabrique);
TFabriqueService FabriqueService(int32_t ligne);

// Row 0 unless options holds kServicesSansGestionProxies, then rows 1 to 50
// in order; each service declares its proxy in proxies (the first proxy of a
// GUID stays).
void CreerTousServices(TNetBase* base, TListeProxiesServicesInvocables* proxies, uint32_t options);

// The factory of a service built on (list, base): the proxy it declares
// keeps it; a refused one is freed here.
template <class S>
void FabriquerService(TListeProxiesServicesInvocables* proxies, TNetBase* base) {
  Ref<S> garde(Nouveau<S>(proxies, base));
}

}  // namespace tq
