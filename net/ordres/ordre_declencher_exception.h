// TOrdreDeclencherException: the answer that carries an exception raised
// while a received order ran back to its requester, which gets the carried
// failure as the order's result (or has it raised when the command itself
// is executed). It never answers success.
//
// Its answer part holds the result, the error made of the exception's class
// name, " : " and its message, and the exception itself when it is
// serialisable ("NIL" otherwise).
#pragma once

#include <exception>

#include "base/resultats/resultat.h"
#include "net/ordres/ordre_reseau.h"

namespace tq {

class EExceptionSerialisable;

// A result that answers for another one (held by a counted reference).
class TWrapperResultat : public TResultat {
 public:
  TQ_CLASSE_SERIALISABLE(TWrapperResultat, TResultat)
  using TResultat::TResultat;
  // Temporary, free-at-zero clear, no container.
  explicit TWrapperResultat(Ref<IResultat> resultat) : TResultat(true, nullptr, false), resultat_(std::move(resultat)) {}

  std::string GetMessage() override { return resultat_ ? resultat_->GetMessage() : std::string(); }
  bool EstErreur() override { return resultat_ && resultat_->EstErreur(); }
  bool EstAnnulation() override { return resultat_ && resultat_->EstAnnulation(); }
  const Ref<IResultat>& Resultat() const { return resultat_; }

 private:
  Ref<IResultat> resultat_;
};

class TOrdreDeclencherException : public TCommandeReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreDeclencherException, TCommandeReseau)
  TQ_PROPRIETES_PUBLIEES(TCommandeReseau, Publier<TErreur*>("ErreurPourException", 1),
                         Publier<EExceptionSerialisable*>("ExceptionSerialisable", 2))
  using TCommandeReseau::TCommandeReseau;

  // Made from exception, which it borrows: the caller (or the exception
  // handling) keeps it alive while the order is written, and frees it.
  static TOrdreDeclencherException* Create(const std::exception& exception, TInterlocuteur* interlocuteur);
  ~TOrdreDeclencherException() override;

  bool ExceptionEmpruntee() const { return exceptionEmpruntee_; }
  Ref<IResultat> ErreurPourException() const;
  EExceptionSerialisable* ExceptionSerialisable() const;

  // The result, the error and the exception.
  bool EstParametreReponse(int32_t index, TClasseFormat& format) override {
    return index == 1 || index == 2 || TCommandeReseau::EstParametreReponse(index, format);
  }
  // The carried failure: the coded result of an exception of results by
  // code, the result of an exception carrying one, else the error; always
  // an error.
  virtual Ref<IResultat> GetResultat();
  // Raise the carried failure.
  Ref<IResultat> Executer() override;
  void TraiterReponse() override;

 private:
  bool exceptionEmpruntee_ = false;
};

// The class name of an exception as the peer sees it: the system's class
// name, or the C++ type name without its namespace.
std::string NomClasseException(const std::exception& exception);

}  // namespace tq
