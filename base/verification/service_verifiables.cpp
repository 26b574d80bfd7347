#include "base/verification/service_verifiables.h"

#include "base/application/services_application.h"
#include "base/resultats/chainage_erreurs.h"

namespace tq {

TypeEventId EvenementErreursVerification() {
  static const TypeEventId id = NouvelEventId();
  return id;
}

namespace {
[[maybe_unused]] const TypeEventId gIdPris = EvenementErreursVerification();

TServiceVerifiables* gService = nullptr;
TStockageVerifiablesParThread* gStockage = nullptr;
}  // namespace

bool TServiceVerifiables::Ajouter(IInterface* intf) {
  return Supporte(intf, IVerifiable::IID) && TServiceInterfaces::Ajouter(intf);
}

bool TServiceVerifiables::Retirer(IInterface* intf) {
  return Supporte(intf, IVerifiable::IID) && TServiceInterfaces::Retirer(intf);
}

void TServiceVerifiables::TraiterErreurs(TOptionsVerification*, TErreur* erreurs) {
  Notifier(EvenementErreursVerification(), erreurs);
}

void TServiceVerifiables::AjouterOptions(TypeGenreVerification genre, TypeOptionsVerification options) {
  if (TListeInterfaces* l = GetListe())
    for (const Ref<IInterface>& i : l->Copie())
      if (auto v = Interroger<IVerifiable>(i)) v->AjouterOptions(genre, options);
}

void TServiceVerifiables::RetirerOptions(TypeGenreVerification genre, TypeOptionsVerification options) {
  if (TListeInterfaces* l = GetListe())
    for (const Ref<IInterface>& i : l->Copie())
      if (auto v = Interroger<IVerifiable>(i)) v->RetirerOptions(genre, options);
}

TErreur* TServiceVerifiables::Verifier(TOptionsVerification* options) {
  if (!options || !GetActif()) return nullptr;
  const TypeOptionsVerification communes = options_[options->Genre()] * options->Options();
  if (communes.EstVide()) return nullptr;
  auto* run = Nouveau<TOptionsVerification>(true, options->Genre(), communes);
  TErreur* chaine = nullptr;
  if (TListeInterfaces* l = GetListe())
    for (const Ref<IInterface>& i : l->Copie())
      if (auto v = Interroger<IVerifiable>(i)) ChainerErreur(v->Verifier(run), chaine, "TServiceVerifiables.Verifier");
  if (chaine) TraiterErreurs(options, chaine);
  return chaine;
}

void* TServiceVerifiables::Executer() {
  auto* run = Nouveau<TOptionsVerification>(true, genre_, options_[genre_]);
  Verifier(run);
  return nullptr;
}

void TSingletonVerifiables::Initialiser() {
  if (gService) return;
  gStockage = new TStockageVerifiablesParThread;
  gService = Nouveau<TServiceVerifiables>("TSingletonVerifiables", gStockage, OV_Globale);
  TServicesApplication::AjouterService(gService, 0, 0, false);
  AjouterAFinaliser();
}

TServiceVerifiables* TSingletonVerifiables::Service(bool creer) {
  if (!gService && creer) Initialiser();
  return gService;
}

Ref<IServiceQuorv> TSingletonVerifiables::GetService(bool creer) { return Ref<IServiceQuorv>(Service(creer)); }

TypeGenreVerification TSingletonVerifiables::GetGenre() { return Service(true)->Genre(); }

TypeOptionsVerification TSingletonVerifiables::GetOptions(TypeGenreVerification genre) {
  return Service(true)->GetOptions(genre);
}

void TSingletonVerifiables::SetOptions(TypeGenreVerification genre, TypeOptionsVerification options) {
  Service(true)->SetOptions(genre, options);
}

void TSingletonVerifiables::Finaliser() {
  TServiceVerifiables* s = gService;
  TStockageVerifiablesParThread* st = gStockage;
  if (!s) return;
  TServicesApplication::SupprimerService(s);
  gService = nullptr;
  gStockage = nullptr;
  delete s;
  delete st;
}

}  // namespace tq
