// The exceptions of the network and base-file layers that the base library
// raises itself: general failures of base files and the base object, and
// failures of file readers. Both carry a result like every EResultat.
#pragma once

#include "base/resultats/resultat.h"

namespace tq {

class EExceptionNet : public EResultat {
 public:
  TQ_EXCEPTION_SERIALISABLE(EExceptionNet, EResultat)
  using EResultat::EResultat;
};

class EExceptionLectureFichier : public EExceptionNet {
 public:
  TQ_EXCEPTION_SERIALISABLE(EExceptionLectureFichier, EExceptionNet)
  using EExceptionNet::EExceptionNet;
};

}  // namespace tq
