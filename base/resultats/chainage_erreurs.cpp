/*
 * Collects failures under one heading error. The public functions differ in the heading's pointer
 * type and in how the message is made; they all end in Chainer, which ignores a null failure,
 * creates the heading if there is none and adds the failure to it.
 */
#include "base/resultats/chainage_erreurs.h"

#include "base/resultats/exceptions_net.h"

namespace tq {

namespace {

// The heading is made, with the message that texte() gives, only when a
// failure comes.
template <class Entete, class Texte>
void Chainer(IResultat* echec, Entete& entete, Texte texte) {
  if (!echec) return;
  // With an existing heading texte() is not called, so the first failure's message stays: three
  // failures give one heading with three children.
  if (!entete) entete = Entete(TErreur::Create(texte()));
  entete->AjouterResultat(echec);
}

}  // namespace

void ChainerErreur(TResultat* echec, TErreur*& entete, const std::string& message) {
  Chainer(echec, entete, [&] { return message; });
}

void ChainerResultat(IResultat* echec, TResultat*& entete, const std::string& message) {
  Chainer(echec, entete, [&] { return message; });
}

// The arguments are formatted inside the lambda, so a step without failure costs no formatting.
void ChainerErreurFmt(TResultat* echec, TErreur*& entete, const std::string& format,
                      std::initializer_list<TArgFormat> arguments) {
  Chainer(echec, entete, [&] { return Formater(format, arguments); });
}

void ChainerErreurFmtIntf(TResultat* echec, Ref<IResultat>& entete, const std::string& format,
                          std::initializer_list<TArgFormat> arguments) {
  Chainer(echec, entete, [&] { return Formater(format, arguments); });
}

void ChainerResultatFmt(IResultat* echec, TResultat*& entete, const std::string& format,
                        std::initializer_list<TArgFormat> arguments) {
  Chainer(echec, entete, [&] { return Formater(format, arguments); });
}

void ChainerException(EExceptionNet& e, TResultat*& entete, const std::string& message) {
  Ref<IResultat> r = e.GetResultat();
  // The result itself is chained, which keeps its class and its own children.
  if (r) ChainerResultat(r.get(), entete, message);
  else ChainerResultat(TErreur::Create(e.Message()), entete, message);
}

}  // namespace tq
