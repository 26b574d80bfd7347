#include "net/fichiers/ecriture_parametres.h"

#include <memory>

#include "base/core/format.h"
#include "net/fichiers/interfaces_fichier.h"
#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"

namespace tq {

TQ_RESSOURCE(EcritureParametres, RS_ErreurEcriture, "TNetFichier.Ecrire : Erreur sur écriture %s");
TQ_RESSOURCE(EcritureParametres, RS_PasDeFichier, "Pas de fichier dans lequel écrire !!");

namespace {

Ref<IResultat> ErreurEcriture(INetFichierParametres* fichier) {
  return Ref<IResultat>(
      TErreur::Create(Formater(ChargerRessource(EcritureParametres_RS_ErreurEcriture), {fichier->GetNomFichier()})));
}

// The write itself; its failures are judged by the caller.
Ref<IResultat> Ecrire(INetFichierParametres* fichier, bool tolererEchec, bool reessayer) {
  if (!fichier->GetFichierOuvert()) throw EExceptionEcritureFichier(ErreurEcriture(fichier));
  if (fichier->GetEcrireComplet()) return fichier->Ecrire(nullptr, nullptr, true);
  TClasse classe = fichier->ClasseEcriture();
  if (!classe) throw EExceptionEcritureFichier(ErreurEcriture(fichier));
  std::unique_ptr<TNetFormatter> formatter(TNetFormatter::Create(classe, fichier));
  if (!formatter) return Ref<IResultat>(TErreur::Create(ChargerRessource(EcritureParametres_RS_PasDeFichier)));
  Ref<IResultat> resultat;
  try {
    resultat = formatter->ReecrireParametres();
  } catch (const EExceptionArretServeurNecessaire&) {
    throw;
  } catch (...) {
    // Without a retry the failure is judged like any other, never dropped.
    if (!reessayer) throw;
    // The formatter shares the stream of the open file, which may be replaced.
    formatter.reset();
    fichier->VerifierFichierOuvert(true);
    return fichier->Ecrire(tolererEchec, false);
  }
  // A rewrite that answers an error did not write the parameters.
  if (resultat && !resultat->EstErreur()) resultat.Vider();
  return resultat;
}

bool ArretDemande(INetFichierParametres* fichier) {
  Ref<IControleBase> controle = Interroger<IControleBase>(fichier->GetBase());
  // Stopping is the setting unless the base says otherwise.
  return !controle || controle->ArretServeurSurEchecEcriture();
}

}  // namespace

Ref<IResultat> EcrireFichierParametres(INetFichierParametres* fichier, bool tolererEchec, bool reessayer) {
  try {
    return Ecrire(fichier, tolererEchec, reessayer);
  } catch (const EExceptionArretServeurNecessaire&) {
    throw;  // decided by a retry
  } catch (EExceptionEcritureFichier& e) {
    if (!tolererEchec && ArretDemande(fichier))
      throw EExceptionArretServeurNecessaire(Ref<IResultat>(TErreur::Create(e.what())));
    Ref<IResultat> porte = e.GetResultat();
    if (porte && porte->EstErreur()) return porte;
    return Ref<IResultat>(TErreur::Create(e.what()));
  } catch (...) {
    return ErreurEcriture(fichier);
  }
}

}  // namespace tq
