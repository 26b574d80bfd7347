// TSupNetBaseUtilisateur: the timetable base whose user information is the
// user parameters stream (flux_parametres_utilisateur.h): its three virtual
// operations reset, read and write it. The base of the web-service host
// derives from it.
#pragma once

#include "model/base/sup_net_base.h"

namespace tq {

class TSupNetBaseUtilisateur : public TSupNetBase {
 public:
  TQ_CLASSE(TSupNetBaseUtilisateur, TSupNetBase)
  using TSupNetBase::TSupNetBase;

  TResultat* InitialiserParametresUtilisateur() override;
  // The formatter's stream from its position; an exception of the reader
  // reaches the caller (LireInfosUtilisateurDansStream reports it and
  // resets).
  TResultat* LireParametresUtilisateur(IFormatter* reader, IProgression* progression) override;
  // An error result when the stream took fewer bytes.
  TResultat* EcrireParametresUtilisateur(IFormatter* writer) override;
};

}  // namespace tq
