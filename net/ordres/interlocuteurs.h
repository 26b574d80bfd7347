// Network interlocutors: the peer at the other end of a client/server
// connection, reached through the communicant (the client/server component)
// that sends orders there. A network interlocutor sends only while the TCP
// communication is active; otherwise the order is neither sent nor executed
// and the answer is an error result.
#pragma once

#include <cstdint>

#include "net/ordres/comportements.h"
#include "net/protocole/types_echange.h"

namespace tq {

// What sends orders to a peer (implemented by the client/server component).
// The interface never frees the component.
struct ICommuniquantReseau : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{9ED433DF-DEEB-47A2-A762-50FB163D5590}");
  // Sends and waits for the answer: its result, or the failure it carries.
  virtual Ref<IResultat> EnvoyerOrdreReseauSynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                                     int32_t autorisations) = 0;
  // Sends without waiting; 0 when sent.
  virtual int32_t EnvoyerOrdreReseauAsynchrone(const TypeInfosEchange& infos, TOrdreReseau* ordre,
                                               int32_t autorisations) = 0;
  virtual bool EstUdpActif() = 0;
  virtual bool EstTcpActif() = 0;
  // True while the connection is in exclusive mode.
  virtual bool EstModeSessionTcp() = 0;
};

class TInterlocuteurReseau : public TInterlocuteur,
                             public virtual ITraitementSynchrone,
                             public virtual ITraitementAsynchrone {
 public:
  TQ_CLASSE(TInterlocuteurReseau, TInterlocuteur)
  TQ_INTERFACES(TInterlocuteur, ITraitementSynchrone, ITraitementAsynchrone)

  // Holds a counted reference to communiquant for its whole life.
  TInterlocuteurReseau(TClasse comportement, ICommuniquantReseau* communiquant)
      : TInterlocuteur(comportement), communiquant_(communiquant) {}
  ~TInterlocuteurReseau() override;

  ICommuniquantReseau* Communiquant() const { return communiquant_.get(); }
  // The communicant's TCP communication is active.
  bool EstConnecte();
  bool EstModeExclusif();
  // The address of the peer in the records.
  virtual TypeInfosEchange GetInfosEchange() = 0;

  Ref<IResultat> TraiterSynchrone(TOrdreReseau* ordre, int32_t autorisations) override;
  // Nil once sent: nothing waits for an answer.
  Ref<IResultat> TraiterAsynchrone(TOrdreReseau* ordre, int32_t autorisations) override;

 private:
  Ref<ICommuniquantReseau> communiquant_;
};

// The timetable server: one connection, named by its ident.
class TInterlocuteurServeur : public TInterlocuteurReseau {
 public:
  TQ_CLASSE(TInterlocuteurServeur, TInterlocuteurReseau)
  // Sent and awaited by default.
  TInterlocuteurServeur(ICommuniquantReseau* communiquant, uint32_t numero)
      : TInterlocuteurReseau(TComportementSynchrone::ClasseStatique(), communiquant), numero_(numero) {}

  uint32_t Numero() const { return numero_; }
  void SetNumero(uint32_t n) { numero_ = n; }
  // Ident Numero, kind 2 (the connection named by the ident).
  TypeInfosEchange GetInfosEchange() override;

 private:
  uint32_t numero_;
};

}  // namespace tq
