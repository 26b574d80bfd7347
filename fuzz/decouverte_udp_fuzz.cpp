// The stand-in's UDP discovery on any datagram, as if 127.0.0.1:9 sent it:
// one plain frame holding one record is answered (a search with the
// presence, a host request with the host record) at most once; anything
// else gets nothing. The socket is bound once, to a free loopback port.
#include <cstddef>
#include <cstdint>

#include "tools/serveur_substitut/decouverte_udp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  static TCommunicationUdpServeur* udp = [] {
    auto* u = new TCommunicationUdpServeur();
    u->AdresseLocale = "127.0.0.1";
    u->PortLocal = "0";
    u->RemplirHostServeur = [](TypeEnvoiHostServeur& host) { host.fill(0x41); };
    if (!u->Activer()) __builtin_trap();
    return u;
  }();
  const uint64_t ignores = udp->DatagrammesIgnores();
  udp->Datagramme(donnees, taille, TPointIPv4{0x0100007Fu, 9});
  if (udp->DatagrammesIgnores() > ignores + 1) __builtin_trap();
  return 0;
}
