// The program-wide check: verifiables register with one application service
// (group 0, level 0, switched off until someone switches it on); running it
// verifies every registered object with the service's kind and options and
// publishes the errors found to its subscribers (EvenementErreursVerification,
// with the chained errors as data).
#pragma once

#include "base/application/service_quorv.h"
#include "base/application/singleton_service.h"
#include "base/verification/verifiable.h"

namespace tq {

TypeEventId EvenementErreursVerification();

// The per-thread lists of registered verifiables.
class TStockageVerifiablesParThread : public TStockageInterfacesParThread {
 public:
  TQ_CLASSE(TStockageVerifiablesParThread, TStockageInterfacesParThread)
};

class TServiceVerifiables : public TServiceInterfaces, public virtual IVerifiable {
 public:
  TQ_CLASSE(TServiceVerifiables, TServiceInterfaces)
  TQ_INTERFACES(TServiceInterfaces, IVerifiable)

  // stockage is freed by whoever made it.
  TServiceVerifiables(std::string nom, TStockageDonnees* stockage, TypeGenreVerification genre = OV_Globale)
      : TServiceInterfaces(std::move(nom), stockage), genre_(genre) {}

  // Refuse an interface that is not a verifiable.
  bool Ajouter(IInterface* intf) override;
  bool Retirer(IInterface* intf) override;

  // Publishes the errors to the subscribers.
  void TraiterErreurs(TOptionsVerification* options, TErreur* erreurs) override;
  TypeOptionsVerification GetOptions(TypeGenreVerification genre) override { return options_[genre]; }
  void SetOptions(TypeGenreVerification genre, TypeOptionsVerification options) override { options_[genre] = options; }
  // The service's own switch.
  bool GetVerificationActive() override { return GetActif(); }
  void SetVerificationActive(bool b) override { SetActif(b); }
  // On every registered verifiable (the service's own options stay).
  void AjouterOptions(TypeGenreVerification genre, TypeOptionsVerification options) override;
  void RetirerOptions(TypeGenreVerification genre, TypeOptionsVerification options) override;
  // Every registered verifiable, in order, without stopping at errors.
  TErreur* Verifier(TOptionsVerification* options) override;

  TypeGenreVerification Genre() const { return genre_; }

 protected:
  // Verifier with a run of the service's kind and its options for it.
  void* Executer() override;

 private:
  TypeGenreVerification genre_;
  TOptionsParGenre options_;
};

class TSingletonVerifiables : public TSingletonServiceInterfaces<TSingletonVerifiables> {
 public:
  // Creates the service once (registered in group 0, level 0, switched off).
  static void Initialiser();
  static Ref<IServiceQuorv> GetService(bool creer);
  static TServiceVerifiables* Service(bool creer);
  // The kind of the service's runs; GetNombre is the same value under the
  // name some callers use.
  static TypeGenreVerification GetGenre();
  static TypeGenreVerification GetNombre() { return GetGenre(); }
  static TypeOptionsVerification GetOptions(TypeGenreVerification genre);
  static void SetOptions(TypeGenreVerification genre, TypeOptionsVerification options);
  // Unregisters and frees the service.
  static void Finaliser();
};

}  // namespace tq
