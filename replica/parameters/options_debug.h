// The debug option set "Options TQ Debug" of the timetable layer, kept like
// every option set in the user's configuration folder. Off the base
// library's "debug" switch, the options keep their defaults and no file is
// read; on it, they start from the debug presets and the file goes over them.
#pragma once

#include <cstdint>

#include "base/options/options_wrapper.h"

namespace tq {

struct TOptionsDebug {
  bool NumeroCoursDansColonne = false;
  bool NumeroCoursDansBloc = false;
  bool NumeroCoursDansFicheCours = false;
  // The backup frequencies count minutes instead of hours.
  bool SauvegardeEnMinutes = false;
  bool NouveauCalculateurPermutationsEtCreationManuelle = true;
  int32_t LimiteNbMessagesNouveauCalculateur = 0;
  bool NumeroMemoCours = false;

  void PrendrePreReglagesDebug();
};

// The record, set up on first use.
TOptionsDebug& OptionsDebug();

class TOptionsWrapperDebug : public TOptionsWrapper {
 public:
  TQ_CLASSE(TOptionsWrapperDebug, TOptionsWrapper)
  // Binds the set to options (the process record by default).
  explicit TOptionsWrapperDebug(TOptionsDebug& options = OptionsDebug())
      : TOptionsWrapper("Options TQ Debug"), options_(options) {}
  void Declarer(bool lecture) override;

 private:
  TOptionsDebug& options_;
};

}  // namespace tq
