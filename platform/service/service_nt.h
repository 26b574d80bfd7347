// The program's own system service: its names and command-line parameters
// (what the service manager needs to register it), the service-mode
// decision, and the state reported to systemd while the program runs as
// that service.
//
// The service's work is done by the main thread's run loop; there is no
// dispatcher thread. The state is reported with the sd_notify protocol when
// systemd handed a notification socket ($NOTIFY_SOCKET): READY=1 once
// running, STOPPING=1 once stopped (the process's end follows).
// Texts are UTF-8 (the application object converts).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// The states a service reports, and the one control the service accepts.
inline constexpr uint32_t kServiceArrete = 1;
inline constexpr uint32_t kServiceDemarrageEnCours = 2;
inline constexpr uint32_t kServiceArretEnCours = 3;
inline constexpr uint32_t kServiceEnMarche = 4;
inline constexpr uint32_t kControleServiceArret = 1;

struct TServiceNTQuorv {
  std::string NomService;
  std::string NomAffichage;
  std::string Description;
  // Arguments for the service's command line, separated by blanks; double
  // quotes group an argument holding blanks.
  std::string Parametres;
  // The login the service starts with. Never on a command line nor in the
  // unit: it reaches the service as a systemd credential.
  std::string Identification;
  bool ModeService = false;

  // Service mode: a service or display name is set and the command line
  // (arguments after the program's) holds "svc" after "-" or "/", in any case.
  void DeterminerModeService(const std::vector<std::string>& arguments);
  // Start pending, then running, reported.
  void Demarrer();
  // A stop has been asked (a signal): stop pending, not reported; the run
  // loop ends and the program finalises before Arreter reports the stop.
  void DemanderArret();
  // Reports the stop unless it was reported already.
  void Arreter() {
    if (!Arrete()) TraiterControle(kControleServiceArret);
  }
  // The stop control: state stopped, reported, stopped flag set. Every other
  // code is ignored (no change, no report).
  void TraiterControle(uint32_t code);

  uint32_t Etat() const { return etat_.load(); }
  bool Arrete() const { return arrete_.load(); }

 private:
  std::atomic<uint32_t> etat_{0};
  std::atomic<bool> arrete_{false};
};

// Sends one sd_notify message to the socket named by $NOTIFY_SOCKET (a path,
// or "@" for the abstract namespace). False when there is none or it failed.
bool NotifierSystemd(const std::string& message);

// In the service: the login passed at its creation, read from the credential
// systemd hands over; empty when none.
std::string LireIdentificationService();

}  // namespace tq
