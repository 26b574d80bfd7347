// The base library's own option set, "Options librairies": its debugging
// switches, in one record of program variables read by the indexed record
// tables, the application's assertion handling and the base object.
#pragma once

#include <cstdint>

#include "base/options/options_wrapper.h"

namespace tq {

struct TOptionsLibrairies {
  bool Debug = false;
  bool AsmInt3 = false;
  bool TraceActif = false;
  bool DebugXi = false;
  bool VerifXiModifie = false;
  bool CheckIndexes = false;
  bool IgnoreCheckCurrent = true;
  bool NetBaseAffichageTrace = false;
  bool ResultatBaseTracer = false;
  bool ResultatBaseTracerPileAppel = false;
  int32_t ResultatBaseProfondeurPileAppels = -1;

  // The debug presets, taken when "debug" is on.
  void PrendrePreReglagesDebug();
};

// The record, set up on first use: the built-in defaults, and when "debug"
// is on there, the debug presets and then the set's file.
TOptionsLibrairies& OptionsLibrairies();

class TOptionsWrapperLibrairies : public TOptionsWrapper {
 public:
  TQ_CLASSE(TOptionsWrapperLibrairies, TOptionsWrapper)
  // Binds the set to options (the process record by default).
  explicit TOptionsWrapperLibrairies(TOptionsLibrairies& options = OptionsLibrairies())
      : TOptionsWrapper("Options librairies"), options_(options) {}
  void Declarer(bool lecture) override;

 private:
  TOptionsLibrairies& options_;
};

}  // namespace tq
