// Error chaining: a loop collects the failures of its steps under one heading
// error, created (as a TErreur with the message, or the format applied to its
// arguments) when the first failure comes. A failure that is none changes
// nothing, not even the heading. The failure becomes a child of the heading:
// it leaves its collector and is owned by the heading from then on.
#pragma once

#include <initializer_list>
#include <string>

#include "base/resultats/resultat.h"
#include "base/core/format.h"

namespace tq {

class EExceptionNet;

void ChainerErreur(TResultat* echec, TErreur*& entete, const std::string& message);
void ChainerResultat(IResultat* echec, TResultat*& entete, const std::string& message);
void ChainerErreurFmt(TResultat* echec, TErreur*& entete, const std::string& format,
                      std::initializer_list<TArgFormat> arguments);
void ChainerErreurFmtIntf(TResultat* echec, Ref<IResultat>& entete, const std::string& format,
                          std::initializer_list<TArgFormat> arguments);
// The exception's result under the heading; without one, an error of its message.
void ChainerException(EExceptionNet& e, TResultat*& entete, const std::string& message);
void ChainerResultatFmt(IResultat* echec, TResultat*& entete, const std::string& format,
                        std::initializer_list<TArgFormat> arguments);

}  // namespace tq
