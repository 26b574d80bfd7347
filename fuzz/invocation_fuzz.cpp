// Service invocation requests read from any bytes, as a peer sends them, and
// run against an exported list that holds the proxy-management service (the
// bytes' identification and method are taken as they come; the first byte
// even puts the list's own identification in place, so that inputs reach
// the call). Damaged input ends in an error of ours.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "net/ordres/ordre_reseau.h"
#include "services/framework/invocation.h"
#include "services/framework/service_gestion_proxies.h"

namespace {

using namespace tq;

struct TListeFuzz {
  TListeProxiesServicesInvocables* liste = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
  TGUID identification;
  TListeFuzz() {
    Nouveau<TServiceGestionProxies>(liste);
    identification = ExporterListeProxies(liste);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 1) return 0;
  static TListeFuzz* l = new TListeFuzz;
  std::string octets(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  // After the name "TORDREINVOCATIONSERVICE" (4 + 23 bytes) and the flag.
  if ((donnees[0] & 1) == 0 && octets.size() >= 28 + 16)
    std::memcpy(&octets[28], &l->identification, 16);
  auto* flux = new TStringStream(octets);
  std::unique_ptr<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
  f->SetClassesPermises({TObject::ClasseStatique()});
  try {
    std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(f.get(), TFSModeRequete::Format()));
    if (!dynamic_cast<TOrdreInvocationService*>(ordre.get())) return 0;
    ordre->ExecuterLocalement();
    TMemoryStream sortie;
    TBinaryFormatter e(&sortie, false);
    e.EcrireObjet(static_cast<IObjetSerialisable*>(ordre.get()), TFSModeReponse::Format());
  } catch (const Exception&) {
  }
  return 0;
}
