/*
 * Turns a C++ exception into an order, and that order back into a failed result. Create stores a
 * text error as parameter 1 and, when the exception is serialisable, a borrowed pointer to it as
 * parameter 2. GetResultat then picks the most precise failure those two parameters give, and both
 * Executer and TraiterReponse raise it.
 */
#include "net/ordres/ordre_declencher_exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "base/resultats/resultat_par_code.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {

TQ_RESSOURCE(OrdreDeclencherException, RS_SansErreur, "Le pair a signalé une exception sans la décrire.");

std::string NomClasseException(const std::exception& exception) {
  if (auto* o = dynamic_cast<const TObject*>(&exception)) return o->ClassName();
  int etat = 0;
  char* clair = abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &etat);
  // The demangled text is allocated with malloc, hence the copy into nom before the free; when
  // demangling fails, the raw type name serves instead.
  std::string nom = etat == 0 && clair ? clair : typeid(exception).name();
  std::free(clair);
  // "tq::ERangeError" -> "ERangeError"; template arguments are kept whole.
  const size_t fin = nom.find('<');
  // In "tq::TBoite<std::string>" the search starts at the '<' and goes left, so it finds the "::"
  // at 2 and leaves "TBoite<std::string>".
  const size_t separateur = nom.rfind("::", fin);
  if (separateur != std::string::npos) nom.erase(0, separateur + 2);
  return nom;
}

TOrdreDeclencherException* TOrdreDeclencherException::Create(const std::exception& exception,
                                                               TInterlocuteur* interlocuteur) {
  auto* o = Nouveau<TOrdreDeclencherException>(interlocuteur);
  o->exceptionEmpruntee_ = true;
  TErreur* erreur = TErreur::Create(NomClasseException(exception) + " : " + exception.what());
  o->SetObjet(1, erreur);
  o->Retenir(1, static_cast<IResultat*>(erreur));
  // Queries on a serialisable exception count nothing: the pointer is kept
  // as it is, uncounted and not owned.
  auto* serialisable = dynamic_cast<EExceptionSerialisable*>(const_cast<std::exception*>(&exception));
  o->Parametre(2)->SetLibererValeur(false);
  o->SetObjet(2, serialisable);
  return o;
}

TOrdreDeclencherException::~TOrdreDeclencherException() {
  // The borrowed exception is its owner's to free.
  if (exceptionEmpruntee_) {
    // Create alone sets the flag: an exception read from a stream leaves it false and stays its
    // parameter's to free, as AdopterObjetLu arranged.
    Parametre(2)->SetLibererValeur(false);
    SetObjet(2, nullptr);
  }
}

Ref<IResultat> TOrdreDeclencherException::ErreurPourException() const {
  return Interroger<IResultat>(dynamic_cast<IInterface*>(GetObjet(1)));
}

EExceptionSerialisable* TOrdreDeclencherException::ExceptionSerialisable() const {
  return dynamic_cast<EExceptionSerialisable*>(GetObjet(2));
}

Ref<IResultat> TOrdreDeclencherException::GetResultat() {
  Ref<IResultat> r;
  if (EExceptionSerialisable* e = ExceptionSerialisable()) {
    if (Ref<IExceptionResultatParCode> c = Interroger<IExceptionResultatParCode>(static_cast<IObjetSerialisable*>(e))) {
      // A coded exception without a result object leaves r empty; the second interface is not
      // tried, and the fallbacks below answer.
      if (TResultatParCode* rc = c->GetObjetResultat()) r = Ref<IResultat>(static_cast<IResultat*>(rc));
    } else if (Ref<IExceptionResultat> x = Interroger<IExceptionResultat>(static_cast<IObjetSerialisable*>(e))) {
      if (Ref<IResultat> porte = x->GetResultat()) r = Ref<IResultat>(Nouveau<TWrapperResultat>(porte));
    }
  }
  // Whatever the peer sent, the requester never sees success.
  if (!r || !r->EstErreur()) r = ErreurPourException();
  if (!r || !r->EstErreur()) r = Ref<IResultat>(TErreur::Create(ChargerRessource(OrdreDeclencherException_RS_SansErreur)));
  return r;
}

Ref<IResultat> TOrdreDeclencherException::Executer() {
  GetResultat()->Declencher();
  return {};
}

void TOrdreDeclencherException::TraiterReponse() { GetResultat()->Declencher(); }

}  // namespace tq
