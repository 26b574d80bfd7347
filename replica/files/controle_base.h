// The control object of a base: its first file object, with two state bytes
// that the rest of the system reads through the base (available, connected).
#pragma once

#include <cstdint>

#include "replica/files/net_fichier.h"

namespace tq {

// Told when a base becomes busy (false) or free again (true); the
// application of the bases installs the one that reaches the data
// connection client (none: nobody told).
using TSignalDisponibiliteBase = void (*)(bool libre);
TSignalDisponibiliteBase InstallerSignalDisponibiliteBase(TSignalDisponibiliteBase signal);

class TNetControleBase : public TNetFichierParametres {
 public:
  TQ_CLASSE(TNetControleBase, TNetFichierParametres)
  // The virtual constructor through which a base creates its control object;
  // a base class must supply it (none here).
  using TFabrique = TNetControleBase* (*)(TBaseDesFichiers* base, TClasse classeFlux);

  // Both bytes 1.
  TNetControleBase(TBaseDesFichiers* base, std::string extension, TClasse classeFlux);
  // A base freed while busy tells that it is free: nothing waits for it.
  ~TNetControleBase() override;

  bool GetDisponible() const { return disponible_ != 0; }
  // A change tells the data connection client; the same value does nothing.
  void SetDisponible(bool valeur);
  uint8_t GetConnecte() const { return connecte_; }
  void SetConnecte(uint8_t valeur) { connecte_ = valeur; }
  // Whether a failed write must stop the server: true unless configured.
  bool ArretServeurSurEchecEcriture() const { return arretSurEchec_; }
  void SetArretServeurSurEchecEcriture(bool valeur) { arretSurEchec_ = valeur; }

 private:
  uint8_t disponible_ = 1;
  uint8_t connecte_ = 1;
  bool arretSurEchec_ = true;
};

}  // namespace tq
