// The option and interface types of progress indicators, which the wait
// windows implement.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/core/interface.h"

namespace tq {

enum TWZPatienceOption : uint8_t {
  WZPOAvecInterruption,        // may be interrupted
  WZPOInfinie,                 // endless
  WZPODecroissant,             // counts down
  WZPOInfoSecondaire,          // shows a secondary information line
  WZPOActualisationSurTimer,   // refreshes on a timer
  WZPOProgressionSouple,       // progresses smoothly
  WZPOPourcentageProgression,  // shows a percentage
  WZPOChiffreProgression,      // shows the figures
  WZPOAfficherRestant,         // shows what remains
};

class TWZPatienceOptions {
 public:
  constexpr TWZPatienceOptions() = default;
  constexpr TWZPatienceOptions(std::initializer_list<TWZPatienceOption> options) {
    for (TWZPatienceOption o : options) Inclure(o);
  }
  constexpr bool Contient(TWZPatienceOption o) const { return (bits_ >> o) & 1u; }
  constexpr void Inclure(TWZPatienceOption o) { bits_ = static_cast<uint16_t>(bits_ | (1u << o)); }
  constexpr void Exclure(TWZPatienceOption o) { bits_ = static_cast<uint16_t>(bits_ & ~(1u << o)); }
  constexpr bool EstVide() const { return bits_ == 0; }
  friend constexpr bool operator==(TWZPatienceOptions, TWZPatienceOptions) = default;

 private:
  uint16_t bits_ = 0;
};

// Implemented by the wait windows. A synchronous network wait shows one
// when the answer is slow and hides it at the end; long reads and writes set
// its texts and gauge. The gauge operations do nothing unless implemented.
struct IProgression : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6690DAC9-3298-4B0B-85A8-3BD4688EC613}");
  virtual bool EstInterrompu() { return false; }
  virtual void SetTexte(const std::string& texte) {}
  virtual void SetTexteInfoProgression(const std::string& texte) {}
  virtual void SetValeur(int32_t valeur) {}
  virtual void SetValeurMin(int32_t valeur) {}
  virtual void SetValeurMax(int32_t valeur) {}
  // Counts n steps.
  virtual void Avancer(int32_t n) {}
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;
};

}  // namespace tq
