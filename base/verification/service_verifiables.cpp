/*
 * Runs one verification over the registered objects and broadcasts what it finds. A run reaches
 * the objects only with the options that the caller and the service share; their errors are
 * chained, sent to the subscribers, then returned. The singleton half creates the service together
 * with its storage on first demand and later takes both down in the reverse order.
 */
#include "base/verification/service_verifiables.h"

#include "base/application/services_application.h"
#include "base/resultats/chainage_erreurs.h"

namespace tq {

// The local static draws the id on the first call and returns the same one afterwards, so
// publisher and subscribers agree whichever asks first.
TypeEventId EvenementErreursVerification() {
  static const TypeEventId id = NouvelEventId();
  return id;
}

namespace {
// Forces the id to be drawn while this file's globals are initialised instead of at the first
// notification. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const TypeEventId gIdPris = EvenementErreursVerification();

// Both pointers are set by Initialiser and cleared by Finaliser; the service pointer alone tells
// whether the pair exists.
TServiceVerifiables* gServiceVerifiables = nullptr;
TStockageVerifiablesParThread* gStockageVerifiables = nullptr;
}  // namespace

// The interface test comes first, so a refused object never reaches the base list.
bool TServiceVerifiables::Ajouter(IInterface* intf) {
  return Supporte(intf, IVerifiable::IID) && TServiceInterfaces::Ajouter(intf);
}

bool TServiceVerifiables::Retirer(IInterface* intf) {
  return Supporte(intf, IVerifiable::IID) && TServiceInterfaces::Retirer(intf);
}

// Unlike TCustomVerifiable, the service stays switched on after errors.
void TServiceVerifiables::TraiterErreurs(TOptionsVerification*, TErreur* erreurs) {
  Notifier(EvenementErreursVerification(), erreurs);
}

// The loop walks the result of Copie, so an object that registers or unregisters during the call
// does not disturb it.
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
  // The product is an intersection: a caller's {OV_ArretSurErreur, OV_AvecTrace} against the
  // default set leaves {OV_AvecTrace}. An empty result ends the run with null, the same answer as
  // no errors.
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
  // Intersected with itself in Verifier, the set stays whole. The returned chain is dropped
  // because the subscribers have already received it.
  auto* run = Nouveau<TOptionsVerification>(true, genre_, options_[genre_]);
  Verifier(run);
  return nullptr;
}

void TSingletonVerifiables::Initialiser() {
  if (gServiceVerifiables) return;
  gStockageVerifiables = new TStockageVerifiablesParThread;
  gServiceVerifiables = Nouveau<TServiceVerifiables>("TSingletonVerifiables", gStockageVerifiables, OV_Globale);
  TServicesApplication::AjouterService(gServiceVerifiables, 0, 0, false);
  AjouterAFinaliser();
}

TServiceVerifiables* TSingletonVerifiables::Service(bool creer) {
  if (!gServiceVerifiables && creer) Initialiser();
  return gServiceVerifiables;
}

Ref<IServiceQuorv> TSingletonVerifiables::GetService(bool creer) { return Ref<IServiceQuorv>(Service(creer)); }

// Even this read creates the service when there is none, as do the two option accessors below.
TypeGenreVerification TSingletonVerifiables::GetGenre() { return Service(true)->Genre(); }

TypeOptionsVerification TSingletonVerifiables::GetOptions(TypeGenreVerification genre) {
  return Service(true)->GetOptions(genre);
}

void TSingletonVerifiables::SetOptions(TypeGenreVerification genre, TypeOptionsVerification options) {
  Service(true)->SetOptions(genre, options);
}

void TSingletonVerifiables::Finaliser() {
  TServiceVerifiables* s = gServiceVerifiables;
  TStockageVerifiablesParThread* st = gStockageVerifiables;
  if (!s) return;
  // Unregistering comes before the deletes so the application no longer lists a dying service. The
  // globals are cleared first too, and the storage goes last because the service was built on it.
  TServicesApplication::SupprimerService(s);
  gServiceVerifiables = nullptr;
  gStockageVerifiables = nullptr;
  delete s;
  delete st;
}

}  // namespace tq
