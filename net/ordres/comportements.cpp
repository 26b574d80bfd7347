/*
 * Carries an order from a behaviour class to its execution. TraiterComportement finds the class
 * operation through the metaclass, which calls the static Traiter of that behaviour. The two
 * sending behaviours share Envoyer, which asks the interlocutor for the matching interface, while
 * the local one executes the order directly. Wrong arguments come back as error results, and only
 * the abstract behaviour raises.
 */
#include "net/ordres/comportements.h"

#include "base/core/format.h"
#include "net/ordres/ordre_reseau.h"

namespace tq {

TQ_RESSOURCE(Comportement, RS_NonImplemente, "Le comportement client serveur %s n'est pas implémenté par la classe %s");
TQ_RESSOURCE(Comportement, RS_PasUnOrdre, "L'objet de classe %s n'est pas un TOrdreReseau");
TQ_RESSOURCE(Comportement, RS_SansInterlocuteur, "L'ordre %s n'a pas d'interlocuteur : il n'est pas envoyé.");
TQ_RESSOURCE(Comportement, RS_PasUnComportement, "La classe %s n'est pas un comportement client serveur.");
TQ_RESSOURCE(Comportement, RS_Abstrait, "Le comportement client serveur abstrait ne traite aucun ordre.");

namespace {

std::string NomDe(TObject* o) { return o ? o->ClassName() : std::string("NIL"); }

// The common steps of the two sending behaviours.
template <class I, class F>
Ref<IResultat> Envoyer(TClasse comportement, TObject* objet, TInterlocuteur* interlocuteur, F envoyer) {
  // A null object fails this cast as well, and is then named NIL in the error.
  auto* ordre = dynamic_cast<TOrdreReseau*>(objet);
  if (!ordre) return ErreurFormatee(Comportement_RS_PasUnOrdre, {NomDe(objet)});
  if (!interlocuteur) return ErreurFormatee(Comportement_RS_SansInterlocuteur, {ordre->ClassName()});
  // The interlocutor decides what it supports by the interfaces it exposes. TInterlocuteurLocal
  // exposes only the synchronous one, so an asynchronous send to it ends in the error below. The
  // reference is held until the call returns.
  if (Ref<I> traitement = Interroger<I>(static_cast<IAvecConteneur*>(interlocuteur)))
    return envoyer(traitement.get(), ordre);
  return ErreurFormatee(Comportement_RS_NonImplemente, {comportement->Nom, interlocuteur->ClassName()});
}

}  // namespace

Ref<IResultat> TComportementCS::Traiter(TObject*, TInterlocuteur*, int32_t) {
  throw Exception(ChargerRessource(Comportement_RS_Abstrait));
}

Ref<IResultat> TComportementSynchrone::Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations) {
  return Envoyer<ITraitementSynchrone>(ClasseStatique(), ordre, interlocuteur,
                                       [&](ITraitementSynchrone* t, TOrdreReseau* o) {
                                         return t->TraiterSynchrone(o, autorisations);
                                       });
}

Ref<IResultat> TComportementAsynchrone::Traiter(TObject* ordre, TInterlocuteur* interlocuteur, int32_t autorisations) {
  return Envoyer<ITraitementAsynchrone>(ClasseStatique(), ordre, interlocuteur,
                                        [&](ITraitementAsynchrone* t, TOrdreReseau* o) {
                                          return t->TraiterAsynchrone(o, autorisations);
                                        });
}

// Interlocutor and authorisations are ignored, so an order without an interlocutor can still be
// executed this way.
Ref<IResultat> TComportementLocal::Traiter(TObject* objet, TInterlocuteur*, int32_t) {
  if (auto* ordre = dynamic_cast<TOrdreReseau*>(objet)) return ordre->ExecuterLocalement();
  return ErreurFormatee(Comportement_RS_PasUnOrdre, {NomDe(objet)});
}

Ref<IResultat> TraiterComportement(TClasse comportement, TObject* ordre, TInterlocuteur* interlocuteur,
                                   int32_t autorisations) {
  // The cast tells behaviours from other classes: only their metaclass derives from
  // TMetaClasseComportement. A null class skips it and is reported as NIL.
  auto* meta = comportement ? dynamic_cast<const TMetaClasseComportement*>(comportement->Meta) : nullptr;
  if (!meta) return ErreurFormatee(Comportement_RS_PasUnComportement, {comportement ? comportement->Nom : "NIL"});
  return meta->Traiter(ordre, interlocuteur, autorisations);
}

// Reached when the synchronous behaviour is used with the local interlocutor: the order runs here
// and its result returns as an answer would. Envoyer has already ruled out a null order.
Ref<IResultat> TInterlocuteurLocal::TraiterSynchrone(TOrdreReseau* ordre, int32_t) {
  return ordre->ExecuterLocalement();
}

}  // namespace tq
