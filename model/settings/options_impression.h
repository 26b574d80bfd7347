// The option set "Options TQ Impression" of the printing, kept like every
// option set in the user's configuration folder. Off the base library's
// "debug" switch the two options keep their defaults and no file is read.
#pragma once

#include "base/options/options_wrapper.h"

namespace tq {

struct TOptionsImpressionTQ {
  // The frames of a print are drawn.
  bool TraceCadre = false;
  // Every print form starts from its defaults.
  bool ReinitialisationParametres = false;
};

// The record, set up on first use.
TOptionsImpressionTQ& OptionsImpressionTQ();

class TOptionsWrapperImpressionTQ : public TOptionsWrapper {
 public:
  TQ_CLASSE(TOptionsWrapperImpressionTQ, TOptionsWrapper)
  // Binds the set to options (the process record by default).
  explicit TOptionsWrapperImpressionTQ(TOptionsImpressionTQ& options = OptionsImpressionTQ())
      : TOptionsWrapper("Options TQ Impression"), options_(options) {}
  void Declarer(bool lecture) override;

 private:
  TOptionsImpressionTQ& options_;
};

}  // namespace tq
