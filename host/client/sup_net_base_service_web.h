// The base of the web-service host: the timetable base with the user
// parameters, which also rolls back the users' tables of the client in the
// base's transactions, and tells the data server when its parameters go.
#pragma once

#include <array>

#include "model/settings/sup_net_base_utilisateur.h"
#include "replica/base/session_de_travail.h"
#include "replica/base/transactions.h"

namespace tq {

class TOldXi;

// Transactions of the users and assignments tables the client keeps, begun
// with the base's and ended with it.
class TSupInfosTransactionSupplementaireClient : public TInfosTransactionSupplementaire {
 public:
  static constexpr const char* kNom = "INFOSTRANSCLIENT";
  TSupInfosTransactionSupplementaireClient();
  // A transaction ended neither way is rolled back.
  ~TSupInfosTransactionSupplementaireClient() override;
  void Annuler(TNetBaseTrans* base) override;
  void Valider(TNetBaseTrans* base) override;

 private:
  std::array<TOldXi*, 2> transactions_{};
};

// The host's work session records changes, so that an order received from
// the server marks the open base modified.
class TSessionDeTravailServiceWeb : public TNetSessionDeTravail {
 public:
  TQ_CLASSE(TSessionDeTravailServiceWeb, TNetSessionDeTravail)
  static TNetSessionDeTravail* Fabriquer();
  bool SuivreModifications() override { return true; }
};

class TSupNetBaseServiceWeb : public TSupNetBaseUtilisateur {
 public:
  TQ_CLASSE(TSupNetBaseServiceWeb, TSupNetBaseUtilisateur)
  // The control files with parameters by default; the correction option
  // off for both kinds of verification (the server's base is the reference).
  explicit TSupNetBaseServiceWeb(int32_t index, TNetControleBase::TFabrique fabriqueControle = nullptr);

  TNetBase* CreerSemblable() override;
  TNetTransaction* DebuterTransaction(bool locale = false) override;
  // After the inherited steps, the list columns are built again with every
  // position at zero and the occupation cache is recomputed, for this base.
  TResultat* TraiterApresLecture() override;
  // While connected and free to send, the data server is told first that
  // the base goes (state 1).
  void LibererParametresBase() override;
};

}  // namespace tq
