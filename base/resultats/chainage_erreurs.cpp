#include "base/resultats/chainage_erreurs.h"

namespace tq {

void ChainerErreur(TResultat* echec, TErreur*& entete, const std::string& message) {
  if (!echec) return;
  if (!entete) entete = TErreur::Create(message);
  entete->AjouterResultat(echec);
}

void ChainerResultat(IResultat* echec, TResultat*& entete, const std::string& message) {
  if (!echec) return;
  if (!entete) entete = TErreur::Create(message);
  entete->AjouterResultat(echec);
}

void ChainerErreurFmt(TResultat* echec, TErreur*& entete, const std::string& format,
                      std::initializer_list<TArgFormat> arguments) {
  if (!echec) return;
  if (!entete) entete = TErreur::Create(Formater(format, arguments));
  entete->AjouterResultat(echec);
}

void ChainerErreurFmtIntf(TResultat* echec, Ref<IResultat>& entete, const std::string& format,
                          std::initializer_list<TArgFormat> arguments) {
  if (!echec) return;
  if (!entete) entete = Ref<IResultat>(TErreur::Create(Formater(format, arguments)));
  entete->AjouterResultat(echec);
}

void ChainerResultatFmt(IResultat* echec, TResultat*& entete, const std::string& format,
                        std::initializer_list<TArgFormat> arguments) {
  if (!echec) return;
  if (!entete) entete = TErreur::Create(Formater(format, arguments));
  entete->AjouterResultat(echec);
}

}  // namespace tq
