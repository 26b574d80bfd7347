// The saving of a base's parameters, as the parameter file of the replica
// runs it from its Ecrire (tolererEchec, reessayer): the whole file when the
// file says so, else the parameter section rewritten in place by the file's
// write formatter class, with one reopening and retry when asked.
//
// A failure always comes back as an error result. A failed write of the file
// (EExceptionEcritureFichier) also raises EExceptionArretServeurNecessaire,
// carrying the failure's message, unless tolererEchec or the file's base
// (through IControleBase) says that such a failure need not stop the server.
#pragma once

#include "base/resultats/resultat.h"

namespace tq {

struct INetFichierParametres;

// None when the parameters were written.
Ref<IResultat> EcrireFichierParametres(INetFichierParametres* fichier, bool tolererEchec, bool reessayer);

}  // namespace tq
