/*
 * Sends changes to subjects, contributions, curricula, modules, personalisations and calendars to
 * their service interfaces and returns the outcome as a bool. A routine that changes an article by
 * number wraps one service call in RoutineClient; its current-article form reads the number from
 * the current table and delegates to it. Creations go through RoutineCreationClient with the table
 * in which the new article becomes current, so a current-article call made afterwards acts on the
 * new article. Array deletions go through RoutineTableauClient, which is first told whether the
 * array is empty. InstallerRoutinesMatieres fills the model's hooks and has to run before the
 * model uses them.
 */
#include "services/client/routines_matieres.h"

#include "base/containers/arrays.h"
#include "model/base/crochets_modele.h"
#include "model/entities/apport_matiere.h"
#include "model/entities/calendrier.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "services/client/routine_client.h"
#include "services/interfaces/service_apport_matiere.h"
#include "services/interfaces/service_calendrier.h"
#include "services/interfaces/service_cursus.h"
#include "services/interfaces/service_matiere.h"
#include "services/interfaces/service_module.h"
#include "services/interfaces/service_personnalisation_cursus.h"

namespace tq {

namespace {
// The table is looked up at each call, so the number is that of the current article at that moment
// and is not remembered between calls.
uint32_t MatiereCouranteClient() { return ArticleCourantTable(TableMatiereCourante()); }
uint32_t ApportMatiereCourantClient() { return ArticleCourantTable(TableApportMatiereCourante()); }
uint32_t CursusCourantClient() { return ArticleCourantTable(TableCursusCourante()); }
uint32_t ModuleCourantClient() { return ArticleCourantTable(TableModulesCourante()); }
// A personalisation is an article of the contribution and period relation table. The hook that
// ticks or unticks one names the same table, so the reset and delete hooks find it here.
uint32_t PersonnalisationCursusCouranteClient() { return ArticleCourantTable(TableRelationApportPeriodeCourante()); }
}  // namespace

// The callback captures the arguments by reference; that holds because its result is the routine's
// own, so it has run before the arguments go away.
bool ModifierCodeMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<16>& ACode) {
  return RoutineClient<IServiceMatiere>(
      [&](IServiceMatiere& s) { return s.ModifierCode(ANumeroMatiere, ACode.Texte()); });
}
// The number is read once, before the numbered routine is entered: a later move of the current
// article does not redirect the change.
bool ModifierCodeMatiereCouranteParService(const TChaineCourte<16>& ACode) {
  return ModifierCodeMatiereParService(MatiereCouranteClient(), ACode);
}
bool ModifierLibelleMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<30>& ALibelle) {
  return RoutineClient<IServiceMatiere>(
      [&](IServiceMatiere& s) { return s.ModifierLibelle(ANumeroMatiere, ALibelle.Texte()); });
}
bool ModifierLibelleMatiereCouranteParService(const TChaineCourte<30>& ALibelle) {
  return ModifierLibelleMatiereParService(MatiereCouranteClient(), ALibelle);
}
bool ModifierNomCompletMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<65>& ANomComplet) {
  return RoutineClient<IServiceMatiere>(
      [&](IServiceMatiere& s) { return s.ModifierNomComplet(ANumeroMatiere, ANomComplet.Texte()); });
}
bool ModifierNomCompletMatiereCouranteParService(const TChaineCourte<65>& ANomComplet) {
  return ModifierNomCompletMatiereParService(MatiereCouranteClient(), ANomComplet);
}
bool ModifierIdentifiantMatiereParService(uint32_t ANumeroMatiere, const TChaineCourte<80>& AIdentifiant) {
  return RoutineClient<IServiceMatiere>(
      [&](IServiceMatiere& s) { return s.ModifierIdentifiant(ANumeroMatiere, AIdentifiant.Texte()); });
}
bool ModifierIdentifiantMatiereCouranteParService(const TChaineCourte<80>& AIdentifiant) {
  return ModifierIdentifiantMatiereParService(MatiereCouranteClient(), AIdentifiant);
}
// The coefficient is passed as given, without a range check here; refusing a value is left to the
// service.
bool ModifierCoeffMatiereParService(uint32_t ANumeroMatiere, uint32_t ACoeff) {
  return RoutineClient<IServiceMatiere>([&](IServiceMatiere& s) { return s.ModifierCoeff(ANumeroMatiere, ACoeff); });
}
bool ModifierCoeffMatiereCouranteParService(uint32_t ACoeff) {
  return ModifierCoeffMatiereParService(MatiereCouranteClient(), ACoeff);
}
// The daily and weekly maxima are set by separate calls and are not compared here, so a caller
// changing both makes two calls that can succeed or fail independently.
bool ModifierMaxHeuresJourMatiereParService(uint32_t ANumeroMatiere, uint32_t AMaxHeuresJour) {
  return RoutineClient<IServiceMatiere>(
      [&](IServiceMatiere& s) { return s.ModifierMaxHeuresJour(ANumeroMatiere, AMaxHeuresJour); });
}
bool ModifierMaxHeuresJourMatiereCouranteParService(uint32_t AMaxHeuresJour) {
  return ModifierMaxHeuresJourMatiereParService(MatiereCouranteClient(), AMaxHeuresJour);
}
bool ModifierMaxHeuresHebdoMatiereParService(uint32_t ANumeroMatiere, uint32_t AMaxHeuresHebdo) {
  return RoutineClient<IServiceMatiere>(
      [&](IServiceMatiere& s) { return s.ModifierMaxHeuresHebdo(ANumeroMatiere, AMaxHeuresHebdo); });
}
bool ModifierMaxHeuresHebdoMatiereCouranteParService(uint32_t AMaxHeuresHebdo) {
  return ModifierMaxHeuresHebdoMatiereParService(MatiereCouranteClient(), AMaxHeuresHebdo);
}
bool ModifierProprioMatiereParService(uint32_t ANumeroMatiere, const TypeReferenceUtilisateur& AProprietaire) {
  return RoutineClient<IServiceMatiere>([&](IServiceMatiere& s) {
    // The interface takes the owner as text, so the structured reference is converted inside the
    // callback, just for this call.
    return s.ModifierProprio(ANumeroMatiere, ConvertirReferenceUtilisateurEnTexte(AProprietaire));
  });
}
bool ModifierProprioMatiereCouranteParService(const TypeReferenceUtilisateur& AProprietaire) {
  return ModifierProprioMatiereParService(MatiereCouranteClient(), AProprietaire);
}
// ADuree is handed to ModifierQuotite unchanged and is signed, like AQuotite when the contribution
// is created.
bool ModifierQuotiteApportMatiereParService(uint32_t ANumeroApportMatiere, int32_t ADuree) {
  return RoutineClient<IServiceApportMatiere>(
      [&](IServiceApportMatiere& s) { return s.ModifierQuotite(ANumeroApportMatiere, ADuree); });
}
bool ModifierQuotiteApportMatiereCourantParService(int32_t ADuree) {
  return ModifierQuotiteApportMatiereParService(ApportMatiereCourantClient(), ADuree);
}
bool ModifierTypeApportMatiereParService(uint32_t ANumeroApportMatiere, uint32_t ANumeroType) {
  return RoutineClient<IServiceApportMatiere>(
      [&](IServiceApportMatiere& s) { return s.ModifierType(ANumeroApportMatiere, ANumeroType); });
}
bool ModifierTypeApportMatiereCourantParService(uint32_t ANumeroType) {
  return ModifierTypeApportMatiereParService(ApportMatiereCourantClient(), ANumeroType);
}
// Keeps the contribution and moves it to another subject. The contribution's number comes first;
// both are uint32_t, so a swap would compile.
bool ModifierMatiereApportMatiereParService(uint32_t ANumeroApportMatiere, uint32_t ANumeroMatiere) {
  return RoutineClient<IServiceApportMatiere>(
      [&](IServiceApportMatiere& s) { return s.ModifierMatiere(ANumeroApportMatiere, ANumeroMatiere); });
}
bool ModifierMatiereApportMatiereCourantParService(uint32_t ANumeroMatiere) {
  return ModifierMatiereApportMatiereParService(ApportMatiereCourantClient(), ANumeroMatiere);
}
// There is no current-article form beside it: the model's hook supplies the current contribution's
// number itself.
bool SupprimerApportMatiereParService(uint32_t ANumeroApportMatiere) {
  return RoutineClient<IServiceApportMatiere>(
      [&](IServiceApportMatiere& s) { return s.Supprimer(ANumeroApportMatiere); });
}
bool ModifierLibelleCursusParService(uint32_t ANumeroCursus, const TChaineCourte<50>& ALibelle) {
  return RoutineClient<IServiceCursus>(
      [&](IServiceCursus& s) { return s.ModifierLibelle(ANumeroCursus, ALibelle.Texte()); });
}
bool ModifierLibelleCursusCourantParService(const TChaineCourte<50>& ALibelle) {
  return ModifierLibelleCursusParService(CursusCourantClient(), ALibelle);
}
bool ModifierCodeCursusParService(uint32_t ANumeroCursus, const TChaineCourte<20>& ACode) {
  return RoutineClient<IServiceCursus>([&](IServiceCursus& s) { return s.ModifierCode(ANumeroCursus, ACode.Texte()); });
}
bool ModifierCodeCursusCourantParService(const TChaineCourte<20>& ACode) {
  return ModifierCodeCursusParService(CursusCourantClient(), ACode);
}
// The link is named by its two ends, curriculum then module, and not by the number
// AjouterModuleCursusParService obtained for it.
bool EnleverModuleCursusParService(uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  return RoutineClient<IServiceCursus>(
      [&](IServiceCursus& s) { return s.EnleverModule(ANumeroCursus, ANumeroModule); });
}
bool ModifierLibelleModuleParService(uint32_t ANumeroModule, const TChaineCourte<50>& ALibelle) {
  return RoutineClient<IServiceModule>(
      [&](IServiceModule& s) { return s.ModifierLibelle(ANumeroModule, ALibelle.Texte()); });
}
bool ModifierLibelleModuleCourantParService(const TChaineCourte<50>& ALibelle) {
  return ModifierLibelleModuleParService(ModuleCourantClient(), ALibelle);
}
bool ModifierCodeModuleParService(uint32_t ANumeroModule, const TChaineCourte<20>& ACode) {
  return RoutineClient<IServiceModule>([&](IServiceModule& s) { return s.ModifierCode(ANumeroModule, ACode.Texte()); });
}
bool ModifierCodeModuleCourantParService(const TChaineCourte<20>& ACode) {
  return ModifierCodeModuleParService(ModuleCourantClient(), ACode);
}
// Acts on the personalisation's calendar and takes the personalisation's number, not a calendar's.
bool MettreA0CalendrierPersonnalisationCursusParService(uint32_t ANumeroPersonnalisationCursus) {
  return RoutineClient<IServicePersonnalisationCursus>(
      [&](IServicePersonnalisationCursus& s) { return s.MettreA0Calendrier(ANumeroPersonnalisationCursus); });
}
bool SupprimerPersonnalisationCursusParService(uint32_t ANumeroPersonnalisationCursus) {
  return RoutineClient<IServicePersonnalisationCursus>(
      [&](IServicePersonnalisationCursus& s) { return s.Supprimer(ANumeroPersonnalisationCursus); });
}

bool SupprimerTableauMatiereParService(const std::vector<uint32_t>& ATableauMatieres,
                                       TArrayOfNumero* AArticlesEnErreur) {
  // With an empty array the callback does not run, so AArticlesEnErreur is left as it was; a
  // caller that reuses a list must not read old entries as new errors.
  return RoutineTableauClient<IServiceMatiere>(ATableauMatieres.empty(), [&](IServiceMatiere& s) {
    // OOT_ContinuerSiErreur asks the service to go on past an article in error, so false does not
    // mean that nothing was deleted. CopierArticlesEnErreur turns the array result into the bool
    // and fills the list.
    return CopierArticlesEnErreur(s.SupprimerTableau(ATableauMatieres, OOT_ContinuerSiErreur), AArticlesEnErreur);
  });
}

bool AjouterApportALaMatierePourLElementDuGenreParService(int32_t AQuotite, uint32_t ANumeroMatiere,
                                                          uint32_t ANumeroElement, uint8_t AGenre, uint32_t ANumeroType,
                                                          bool AAvecAjout) {
  // The table given is that of the contributions, so ModifierQuotiteApportMatiereCourantParService
  // and its like can follow on the new article.
  return RoutineCreationClient<IServiceApportMatiere>(
      TableApportMatiereCourante(), [&](IServiceApportMatiere& s, uint32_t& cree) {
        // Held by the routine alone: freed on every path.
        Ref<TNumeroEtGenreApport> element(Nouveau<TNumeroEtGenreApport>());
        // The service takes the element as one object, so the number and the genre have to be
        // filled in before the call; the number alone does not tell which kind of element it
        // belongs to.
        element->Numero = ANumeroElement;
        element->Genre = AGenre;
        // The service gets a bare pointer that is good for the call: element is released after the
        // result has been computed. Mind the order, which differs from the routine's own:
        // AAvecAjout, then cree, then ANumeroType last.
        return s.AjouterApportALaMatierePourLElementDuGenre(AQuotite, ANumeroMatiere, element.get(), AAvecAjout, cree,
                                                            ANumeroType);
      });
}

// The label comes before the code here, whereas the CreerMatiere hook takes the code first.
bool CreerCursusParService(const TChaineCourte<50>& ALibelle, const TChaineCourte<20>& ACode) {
  return RoutineCreationClient<IServiceCursus>(TableCursusCourante(), [&](IServiceCursus& s, uint32_t& cree) {
    return s.Creer(ALibelle.Texte(), ACode.Texte(), cree);
  });
}

// Takes no list for the articles in error, unlike the deletion of subjects: after a partial
// failure the caller knows just that something failed.
bool SupprimerTableauCursusParService(const std::vector<uint32_t>& ATableauCursus) {
  return RoutineTableauClient<IServiceCursus>(ATableauCursus.empty(), [&](IServiceCursus& s) {
    return s.SupprimerTableau(ATableauCursus, OOT_ContinuerSiErreur);
  });
}

bool AjouterModuleCursusParService(uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  // The table is that of the links, so the article made current is the new link and not the module
  // or the curriculum.
  return RoutineCreationClient<IServiceCursus>(
      TableRelationsCursusModuleCourante(),
      [&](IServiceCursus& s, uint32_t& cree) { return s.AjouterModule(ANumeroCursus, ANumeroModule, cree); });
}

bool CreerModuleAvecCodeParService(const TChaineCourte<50>& ALibelle, const TChaineCourte<20>& ACode) {
  return RoutineCreationClient<IServiceModule>(TableModulesCourante(), [&](IServiceModule& s, uint32_t& cree) {
    return s.CreerAvecCode(ALibelle.Texte(), ACode.Texte(), cree);
  });
}

// Same rule as for the curricula: an empty array succeeds without a call, and a failure does not
// name the modules concerned.
bool SupprimerTableauModuleParService(const std::vector<uint32_t>& ATableauModules) {
  return RoutineTableauClient<IServiceModule>(ATableauModules.empty(), [&](IServiceModule& s) {
    return s.SupprimerTableau(ATableauModules, OOT_ContinuerSiErreur);
  });
}

// The hooks capture nothing, so they depend neither on r nor on this function's frame once
// installed. The current numbers they need are read when a hook is called, not at installation.
void InstallerRoutinesMatieres(TRoutinesParService& r) {
  // The model's texts are cut to their fields' widths.
  r.CreerMatiere = [](const std::string& code, const std::string& libelle) {
    return RoutineCreationClient<IServiceMatiere>(TableMatiereCourante(), [&](IServiceMatiere& s, uint32_t& cree) {
      // The widths are those of ModifierCodeMatiereParService and
      // ModifierLibelleMatiereParService, so a text given at creation and one given later obey the
      // same limit: a 20-letter code arrives with 16 letters. The cut texts are temporaries that
      // live until the call returns.
      return s.Creer(TChaineCourte<16>::DepuisTexte(code).Texte(), TChaineCourte<30>::DepuisTexte(libelle).Texte(),
                     cree);
    });
  };
  r.CreerCalendrier = [](const std::string& libelle, uint32_t modele) {
    return RoutineCreationClient<IServiceCalendrier>(
        TableCalendrierCourante(), [&](IServiceCalendrier& s, uint32_t& cree) {
          // The label is cut to 30, while modele goes through as a number without being looked up
          // here.
          return s.Creer(TChaineCourte<30>::DepuisTexte(libelle).Texte(), modele, cree);
        });
  };
  // A hook without arguments: the model has to make the intended contribution current before
  // calling it.
  r.SupprimerApportMatiereCourant = [] { return SupprimerApportMatiereParService(ApportMatiereCourantClient()); };
  r.SupprimerPersonnalisationCursusCourante = [] {
    return SupprimerPersonnalisationCursusParService(PersonnalisationCursusCouranteClient());
  };
  r.MettreA0CalendrierPersonnalisationCursusCourante = [] {
    return MettreA0CalendrierPersonnalisationCursusParService(PersonnalisationCursusCouranteClient());
  };
  // Serves both for a new personalisation and for an existing one, and the caller need not know
  // which. It takes the creation path because the service may have to add an article and gives its
  // number through cree.
  r.CreerOuModifierCochePersonnalisationCursus = [](uint32_t ressource, uint32_t apport, bool coche) {
    return RoutineCreationClient<IServicePersonnalisationCursus>(
        TableRelationApportPeriodeCourante(), [&](IServicePersonnalisationCursus& s, uint32_t& cree) {
          return s.CreerOuModifierCoche(ressource, apport, coche, cree);
        });
  };
}

}  // namespace tq
