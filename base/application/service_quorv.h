// Application services: named background jobs that the application runs
// from its message loop. A service can be switched on and off (announced by
// EvenementActivationService), its processing is guarded against re-entrance
// and, when it gives a result, announced by EvenementServiceTraite with the
// result as data. Its data lives in a storage, shared or per thread.
//
// Services are used from the main thread. A service is not freed at zero: its
// singleton frees it.
#pragma once

#include <string>

#include "base/application/stockage_donnees.h"
#include "base/evenements/objet_event.h"

namespace tq {

TypeEventId EvenementActivationService();
TypeEventId EvenementServiceTraite();

struct IServiceQuorv : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}");
  virtual std::string GetNom() = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool b) = 0;
  virtual bool GetDesactiverApresTraitement() = 0;
  virtual void SetDesactiverApresTraitement(bool b) = 0;
  // The result of the processing; nullptr when there is nothing to announce
  // or when a processing of this service is already running.
  virtual void* Traiter() = 0;
};

struct IServiceObjets : virtual IServiceQuorv {
  static constexpr TGUID IID = TGUID::Lire("{18A42DF6-FD3A-42BE-91E2-A95F1291FFD6}");
  // True when objet was not there and has been appended.
  virtual bool Ajouter(TObject* objet) = 0;
  // Takes objet out without freeing it; true when it was there.
  virtual bool Retirer(TObject* objet) = 0;
  virtual int IndexDe(TObject* objet) = 0;
};

struct IServiceInterfaces : virtual IServiceQuorv {
  static constexpr TGUID IID = TGUID::Lire("{F8BCB4C7-9BA5-4079-A002-0A0301413796}");
  virtual bool Ajouter(IInterface* intf) = 0;
  virtual bool Retirer(IInterface* intf) = 0;
};

class TServiceQuorv : public TObjetAbonnant, public virtual IServiceQuorv {
 public:
  TQ_CLASSE(TServiceQuorv, TObjetAbonnant)
  TQ_INTERFACES(TObjetAbonnant, IServiceQuorv)

  // stockage may be none; it is freed with the service when the service is
  // its owner (TStockageDonnees::SetProprietaire(service)).
  TServiceQuorv(std::string nom, TStockageDonnees* stockage);
  // Switches the service off (subscribers are told), leaves the registry of
  // application services, frees an owned storage.
  ~TServiceQuorv() override;

  std::string GetNom() override { return nom_; }
  bool GetActif() override { return actif_; }
  void SetActif(bool b) override;
  bool GetDesactiverApresTraitement() override { return desactiverApresTraitement_; }
  void SetDesactiverApresTraitement(bool b) override { desactiverApresTraitement_ = b; }
  void* Traiter() override;

  // The calling thread's data; none without a storage.
  TObject* GetDonnees() { return stockage_ ? stockage_->GetDonnees() : nullptr; }
  TStockageDonnees* Stockage() const { return stockage_; }

 protected:
  // The job; nullptr when there is nothing to announce.
  virtual void* Executer() { return nullptr; }

 private:
  std::string nom_;
  bool desactiverApresTraitement_ = false;
  bool occupe_ = false;
  bool actif_ = false;
  TStockageDonnees* stockage_;
};

// A service whose data is an object list (TListeObjets).
class TServiceObjets : public TServiceQuorv, public virtual IServiceObjets {
 public:
  TQ_CLASSE(TServiceObjets, TServiceQuorv)
  TQ_INTERFACES(TServiceQuorv, IServiceObjets)

  using TServiceQuorv::TServiceQuorv;

  TListeObjets* GetListe() { return static_cast<TListeObjets*>(GetDonnees()); }
  bool Ajouter(TObject* objet) override;
  bool Retirer(TObject* objet) override;
  int IndexDe(TObject* objet) override;
};

// A service whose data is an interface list (TListeInterfaces).
class TServiceInterfaces : public TServiceQuorv, public virtual IServiceInterfaces {
 public:
  TQ_CLASSE(TServiceInterfaces, TServiceQuorv)
  TQ_INTERFACES(TServiceQuorv, IServiceInterfaces)

  // Without a storage, one TStockageInterfaces owned by the service.
  explicit TServiceInterfaces(std::string nom, TStockageDonnees* stockage = nullptr);

  TListeInterfaces* GetListe() { return static_cast<TListeInterfaces*>(GetDonnees()); }
  bool Ajouter(IInterface* intf) override;
  bool Retirer(IInterface* intf) override;
};

}  // namespace tq
