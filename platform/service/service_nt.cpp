/*
 * Decides whether the program runs as a service and keeps its state, which it reports to systemd
 * as datagrams. Demarrer reports readiness, DemanderArret only marks a pending stop, and the stop
 * control reports the end.
 */
#include "platform/service/service_nt.h"

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tq {

namespace {

bool EstSwitchService(const std::string& a) {
  if (a.size() != 4 || (a[0] != '-' && a[0] != '/')) return false;
  // Setting bit 0x20 folds case: "S" (0x53) becomes "s" (0x73).
  for (size_t i = 1; i < 4; ++i)
    if ((a[i] | 0x20) != "svc"[i - 1]) return false;
  return true;
}

}  // namespace

bool NotifierSystemd(const std::string& message) {
  const char* nom = std::getenv("NOTIFY_SOCKET");
  if (!nom || !*nom) return false;
  size_t n = std::strlen(nom);
  struct sockaddr_un adresse {};
  if ((nom[0] != '/' && nom[0] != '@') || n >= sizeof adresse.sun_path) return false;
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, nom, n);
  if (nom[0] == '@') adresse.sun_path[0] = '\0';
  int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  // The length leaves out any terminator, because in an abstract name trailing zero bytes would
  // count as part of the name.
  socklen_t taille = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + n);
  bool ok = ::sendto(s, message.data(), message.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&adresse),
                     taille) == static_cast<ssize_t>(message.size());
  ::close(s);
  return ok;
}

void TServiceNTQuorv::DeterminerModeService(const std::vector<std::string>& arguments) {
  bool svc = false;
  for (const std::string& a : arguments) svc = svc || EstSwitchService(a);
  ModeService = (!NomService.empty() || !NomAffichage.empty()) && svc;
}

void TServiceNTQuorv::Demarrer() {
  etat_ = kServiceDemarrageEnCours;
  etat_ = kServiceEnMarche;
  NotifierSystemd("READY=1");
}

void TServiceNTQuorv::DemanderArret() {
  // A stop already reported is not turned back into a pending one.
  if (!Arrete()) etat_ = kServiceArretEnCours;
}

void TServiceNTQuorv::TraiterControle(uint32_t code) {
  if (code != kControleServiceArret) return;
  // The flag is set last, so whoever sees it set also finds the stopped state.
  etat_ = kServiceArrete;
  NotifierSystemd("STOPPING=1");
  arrete_ = true;
}

}  // namespace tq
