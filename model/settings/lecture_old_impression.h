// The print settings that user parameters streams older than 5.0.0 carry in
// three places: no longer used, they are read past so that the items after
// them are found. Nothing read is kept.
#pragma once

#include "base/meta/classes_finalisables.h"
#include "base/version/version.h"

namespace tq {

class TStream;

class TLectureOldImpression : public TClasseNonInstanciable {
 public:
  // version: the stored version of the user parameters. True when every
  // block had its expected size.
  static bool LirePartie1(TStream& flux, const TypeVersion& version);
  // A raw list of records of 1004 bytes (below 4.0.4) or 2004 bytes. A
  // header of another record size stops there; a list cut short leaves the
  // stream at its stored end (at most the stream's end).
  static bool LirePartie2(TStream& flux, const TypeVersion& version);
  static void LirePartie3(TStream& flux, const TypeVersion& version);
};

}  // namespace tq
