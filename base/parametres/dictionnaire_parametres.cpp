/*
 * Stores named parameters in an owning dictionary and moves it to and from a stream. Parametre is
 * the common lookup behind the typed readers in the header, which then check the parameter's
 * class. Ecrire and Lire must stay mirror images: a count, then a name and an object for each
 * entry.
 */
#include "base/parametres/dictionnaire_parametres.h"

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/resultats/exceptions_net.h"
#include "base/valeurs/parametre.h"

namespace tq {

TQ_RESSOURCE(DictionnaireParametres, RS_NomInconnu, "Nom de paramètres inconnu");
TQ_RESSOURCE(DictionnaireParametres, RS_NombreIncorrect, "Nombre de paramètres incorrect : %d");
TQ_RESSOURCE(DictionnaireParametres, RS_ParametreIncorrect, "Paramètre incorrect : %s");

// Lets the Typer template raise the cast error without naming TAccesParametre in the header. It is
// declared noreturn, so the call must throw.
void ErreurTranstypageParametre() { TAccesParametre::ErreurTranstypage(); }

// A null p is ignored. The key is the name p has now, so it should not be renamed once stored.
void TDictionnaireParametres::Ajouter(TCustomParametre* p) {
  if (p) Associer(p->Nom(), p);
}

TCustomParametre* TDictionnaireParametres::Parametre(const std::string& nom) const {
  TObject* o = Valeur(nom);
  if (!o) return nullptr;
  auto* p = dynamic_cast<TCustomParametre*>(o);
  if (!p) ErreurTranstypageParametre();
  return p;
}

void TDictionnaireParametres::ErreurNomInconnu() {
  throw EExceptionLectureFichier(Ref<IResultat>(TErreur::Create(ChargerRessource(DictionnaireParametres_RS_NomInconnu))));
}

void TDictionnaireParametres::Ecrire(IFormatter* formatter) const {
  formatter->EcrireInteger(NombreCouples());
  for (int i = 0; i < NombreCouples(); ++i) {
    formatter->EcrireChaine(ClefA(i));
    formatter->EcrireObjetNatif(ValeurA(i), TFSElements::Format());
  }
}

TDictionnaireParametres* TDictionnaireParametres::Lire(IFormatter* formatter) {
  auto* d = Nouveau<TDictionnaireParametres>();
  try {
    int32_t n = 0;
    formatter->LireInteger(n);
    // Each entry takes at least its name's length and the object's name.
    if (TStream* flux = formatter->GetFlux(); flux && n > (flux->Size() - flux->Position()) / 8)
      throw EFluxEndommage(Formater(ChargerRessource(DictionnaireParametres_RS_NombreIncorrect), {n}));
    for (int32_t i = 0; i < n; ++i) {
      std::string nom;
      formatter->LireChaine(nom);
      TObject* o;
      {
        // The inner block ends the restriction as soon as the object is read.
        TRestrictionClasses restriction(formatter, {TCustomParametre::ClasseStatique()});
        o = formatter->LireObjetNatif(TFSElements::Format());
      }
      auto* p = dynamic_cast<TCustomParametre*>(o);
      // The object is not yet in d, so it is freed here; d frees those already stored. A repeated
      // name is refused because Associer would replace the earlier parameter.
      if (!p || d->ExisteClef(nom)) {
        delete o;
        throw EFluxEndommage(Formater(ChargerRessource(DictionnaireParametres_RS_ParametreIncorrect), {nom}));
      }
      // The object's own name is set to the key it is filed under, so the two agree whatever the
      // object held.
      p->SetNom(nom);
      d->Associer(nom, p);
    }
  } catch (...) {
    delete d;
    throw;
  }
  return d;
}

}  // namespace tq
