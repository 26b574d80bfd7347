// The exceptions of the base files, the base object and their readers and
// writers, all carrying a result (EExceptionNet and EExceptionLectureFichier
// come from the base library). None adds behaviour, except the code of an
// abandoned read.
#pragma once

#include <cstdint>

#include "base/resultats/exceptions_net.h"
#include "net/protocole/arret_serveur.h"

namespace tq {

#define TQ_EXCEPTION_NET(Nom, Parent)             \
  class Nom : public Parent {                     \
   public:                                        \
    TQ_EXCEPTION_SERIALISABLE(Nom, Parent)        \
    using Parent::Parent;                         \
  };

// The user abandoned a load.
TQ_EXCEPTION_NET(EExceptionAbandonUtilisateur, EExceptionNet)
// A data object that does not read back.
TQ_EXCEPTION_NET(EExceptionDeserializationNetDonnee, EExceptionNet)
TQ_EXCEPTION_NET(EExceptionSerializationNetDonnee, EExceptionNet)
// A stream that ends early or holds the wrong section.
TQ_EXCEPTION_NET(EExceptionLectureStream, EExceptionNet)
// No formatter accepts the file.
TQ_EXCEPTION_NET(EExceptionFormatFichierInconnu, EExceptionNet)
TQ_EXCEPTION_NET(EExceptionFichierManquant, EExceptionNet)
TQ_EXCEPTION_NET(EExceptionEcritureFichier, EExceptionNet)
// The disk write itself failed.
TQ_EXCEPTION_NET(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier)
TQ_EXCEPTION_NET(EExceptionEcritureCommande, EExceptionNet)
TQ_EXCEPTION_NET(EExceptionSerialisationArticle, EExceptionNet)
TQ_EXCEPTION_NET(EExceptionDeserialization, EExceptionNet)

#undef TQ_EXCEPTION_NET

// A read of base files or base parameters abandoned, with the reason's code.
// The code does not travel: one recreated from a stream has code 0.
class EExceptionAbandonLecture : public EExceptionNet {
 public:
  TQ_EXCEPTION_SERIALISABLE(EExceptionAbandonLecture, EExceptionNet)
  explicit EExceptionAbandonLecture(const std::string& message = {}) : EExceptionNet(message) {}
  EExceptionAbandonLecture(int32_t code, Ref<IResultat> resultat)
      : EExceptionNet(std::move(resultat)), code_(code) {}

  int32_t Code() const { return code_; }

 private:
  int32_t code_ = 0;
};

// A failure after which the server must stop; tagged so that the readers of
// received records let it reach the run loop.
class EExceptionArretServeurNecessaire : public EExceptionNet, public virtual IArretServeurNecessaire {
 public:
  TQ_EXCEPTION_SERIALISABLE(EExceptionArretServeurNecessaire, EExceptionNet)
  using EExceptionNet::EExceptionNet;
  int32_t QueryInterface(const TGUID& iid, void** out) override;
};

}  // namespace tq
