// The application objects of a program with bases: TApplicationDBQuorv and
// TApplicationNetlib, which keeps the bases by index and creates them on
// demand; the index of the current base; the hooks through which the lower
// layers reach the current base.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"

namespace tq {

class TNetBase;
class TErreur;

// Subscribed to every event of the verifiables service while it exists.
class TApplicationDBQuorv : public TApplicationQuorv {
 public:
  TQ_CLASSE_APPLICATION(TApplicationDBQuorv, TApplicationQuorv)
  // Subscribes to every event of the verifiables service, and leaves it
  // (application_verification.cpp).
  TApplicationDBQuorv();
  ~TApplicationDBQuorv() override;

  // The verifiables service's events go to the two hooks below; the answer
  // is always "continue".
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override;
  // A verification error (hook without body here).
  virtual void TraiterErreurVerification(IInterface* verifiable, TErreur* erreur) {}
  // The service's other events, with the service (hook without body here).
  virtual void TraiterEvenementVerifiables(IInterface* emetteur) {}
};

class TApplicationNetlib : public TApplicationDBQuorv {
 public:
  TQ_CLASSE_APPLICATION(TApplicationNetlib, TApplicationDBQuorv)
  TApplicationNetlib();
  ~TApplicationNetlib() override;

  // Creates the base of that index when missing (entries below stay empty).
  virtual TNetBase* GetNetBase(int32_t index);
  bool ExisteNetBase(int32_t index) const;
  // "NetBase déjà libérée" when there is none of that index.
  TErreur* LibererNetBase(int32_t index);
  int32_t NombreEntrees() const { return static_cast<int32_t>(bases_.size()); }
  // Installs the hooks of the current base and the bases' busy/free signal.
  void Initialiser() override;
  // Frees every base, then the inherited finalisation.
  void Finaliser() override;
  virtual bool TravailSansServeur() { return false; }

 protected:
  // The base of that index (none here: the program's class makes it).
  virtual TNetBase* CreerNetBase(int32_t index) { return nullptr; }

 private:
  void LibererBases();
  std::vector<std::unique_ptr<TNetBase>> bases_;
};

TApplicationNetlib* GetApplicationNetlib();
TNetBase* GetNetBaseApplication(int32_t index);
bool ExisteNetBaseApplication(int32_t index);
TErreur* LibererNetBaseApplication(int32_t index);

// The base to which the server's commands and orders apply (0 by default).
int32_t IndexBaseCourante();
void SetIndexBaseCourante(int32_t index);
// The current base when it exists (never created here).
TNetBase* BaseCouranteExistante();

// Installs, or with false removes, the hooks of the lower layers that read
// the current base: its tables for the results, its file for the debug log,
// its locality for the rights.
void InstallerCrochetsBaseCourante(bool installer);
// Installs, or with false removes, the bases' busy/free signal toward the
// data client registered by the host (EnregistrerClientsReseau): it holds the
// server's orders while any base is busy.
void InstallerSignalClientDonnees(bool installer);

}  // namespace tq
