/*
 * Implements the tree of results and the exception that carries one. A parent holds counted
 * references to its children, and AjouterResultat is where a child passes to its parent, whether
 * added by code or read from a stream. Writing and reading use the same order: published
 * properties, number of children, children.
 */
#include "base/resultats/resultat.h"

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/resultats/catalogue.h"

namespace tq {

TQ_RESSOURCE(Resultat, RS_NombreIncorrect, "Nombre de résultats incorrect : %d");


TResultat::~TResultat() { enfants_.clear(); }

void TResultat::Declencher() {
  // Tested first, so a result that is both error and cancellation raises EResultatAnnulation. The
  // Ref keeps the result alive while the exception travels.
  if (EstAnnulation()) throw EResultatAnnulation(Ref<IResultat>(this));
  throw EResultat(Ref<IResultat>(this));
}

IResultats TResultat::GetTousLesResultats() {
  IResultats tous;
  // Pre-order without recursion: each node's children are visited before
  // its next sibling.
  struct Position {
    const IResultats* enfants;
    size_t suivant;
  };
  // For children B and D, where B has a child C, the walk gives B, C, D.
  std::vector<Position> pile{{&enfants_, 0}};
  while (!pile.empty()) {
    Position& p = pile.back();
    if (p.suivant == p.enfants->size()) {
      pile.pop_back();
      continue;
    }
    const Ref<IResultat>& r = (*p.enfants)[p.suivant++];
    tous.push_back(r);
    // The push may move the stack's storage, so p must not be used after it. r refers to an
    // element of a children list and stays valid.
    if (r->NombreResultats() > 0) pile.push_back({&r->GetResultats(), 0});
  }
  return tous;
}

void TResultat::AjouterResultat(IResultat* enfant) {
  if (!enfant) return;
  // The reference must come first: the next two steps end the child's temporary state and its
  // creator's hold, after which this reference keeps it alive.
  enfants_.emplace_back(enfant);
  if (auto t = Interroger<ITemporaire>(enfant)) t->SetTemporaire(false);
  if (auto l = Interroger<ILiberable>(enfant)) l->Liberer();
}

void TResultat::AjouterAuResultat(IResultat* parent) {
  if (parent) parent->AjouterResultat(this);
}

void TResultat::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TSerializable::Serialiser(formatter, format);
  formatter->EcrireInteger(static_cast<int32_t>(enfants_.size()));
  for (const Ref<IResultat>& e : enfants_) formatter->EcrireObjet(e.get(), format);
}

void TResultat::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TSerializable::Deserialiser(formatter, format);
  int32_t n = 0;
  // With 10 bytes left in the stream, a count of 11 raises and 10 goes on, so a damaged count
  // cannot start a huge loop.
  formatter->LireInteger(n);
  if (n <= 0) return;
  // Each child takes at least one byte.
  if (TStream* flux = formatter->GetFlux(); flux && n > flux->Size() - flux->Position())
    throw EFluxEndommage(Formater(ChargerRessource(Resultat_RS_NombreIncorrect), {n}));
  // Children that are not results are dropped; the caller's roots bound
  // which classes they may be.
  for (int32_t i = 0; i < n; ++i) {
    Ref<IInterface> o = formatter->LireObjet(format);
    if (auto r = Interroger<IResultat>(o))
      AjouterResultat(r.get());
    else
      LibererObjetLu(o);
  }
}

void LibererObjetLu(Ref<IInterface>& objet) {
  auto* o = dynamic_cast<TObject*>(objet.get());
  if (!o) {
    objet.Vider();
    return;
  }
  if (auto* i = dynamic_cast<TObjetInterfacable*>(o)) {
    // Freed when the reference goes below, else at once.
    if (auto* t = dynamic_cast<TObjetTemporaire*>(o)) t->SetTemporaire(false);
    i->Liberer();
    objet.Vider();
  } else {
    objet.Detacher();  // it counts nothing: a release after the delete would touch freed memory
    delete o;
  }
}

// ---------------------------------------------------------------- EResultat

EResultat::EResultat(Ref<IResultat> resultat) : EExceptionSerialisable(std::string()), resultat_(std::move(resultat)) {
  // The base starts with an empty message, which remains when there is no result.
  if (resultat_) SetMessage(resultat_->GetMessage());
}

int32_t EResultat::QueryInterface(const TGUID& iid, void** out) {
  if (ChercherParmi<IExceptionResultat>(this, iid, out)) return S_OK;
  return EExceptionSerialisable::QueryInterface(iid, out);
}

void EResultat::SetResultat(IResultat* nouveau) {
  if (!nouveau) return;
  // Holds a new result that nobody references yet during the calls below.
  Ref<IResultat> garde(nouveau);
  // The old result becomes a child of the new one: holding A, then given B, the exception carries
  // B above A with B's message.
  nouveau->AjouterResultat(resultat_.get());
  resultat_ = std::move(garde);
  SetMessage(resultat_->GetMessage());
}

void EResultat::Serialiser(IFormatter* formatter, TClasseFormat format) {
  EExceptionSerialisable::Serialiser(formatter, format);
  formatter->EcrireObjet(resultat_.get(), format);
}

void EResultat::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  EExceptionSerialisable::Deserialiser(formatter, format);
  Ref<IInterface> o;
  {
    // The block ends the restriction right after this one read.
    TRestrictionClasses restriction(formatter, {TResultat::ClasseStatique()});
    o = formatter->LireObjet(format);
  }
  // A null object read leaves the present result and message unchanged.
  if (!o) return;
  resultat_.Vider();
  if (auto r = Interroger<IResultat>(o)) {
    // The exception's reference keeps it: free-at-zero from now on.
    if (auto t = Interroger<ITemporaire>(r)) t->SetTemporaire(false);
    if (auto l = Interroger<ILiberable>(r)) l->Liberer();
    resultat_ = std::move(r);
    SetMessage(resultat_->GetMessage());
  } else {
    LibererObjetLu(o);
  }
}

TQ_DECLARER_CLASSE(EResultat);
TQ_DECLARER_CLASSE(EResultatAnnulation);
TQ_DECLARER_CLASSE(TResultat);
TQ_DECLARER_CLASSE(TErreur);
TQ_DECLARER_CLASSE(TErreurAnnulation);

namespace {
// The lambda runs once, during static initialisation, to write the trace; the constant gives it
// something to initialise.
const bool gResultatsDeclares = [] {
  TracerMessageModule("Initialisation du module Resultat.");
  return true;
}();
}  // namespace

}  // namespace tq
