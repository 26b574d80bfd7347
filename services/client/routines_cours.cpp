/*
 * Carries the course operations of the client to IServiceCours and turns each service result into
 * what its caller expects: a success flag, the number of the course that now carries the change,
 * or an array of courses. Week sets are copied into locals inside each call, and single-course
 * operations often go through the service's array methods with an array of one. The first argument
 * of ExecuterRoutineClient is the value given back when the call raises, so it is chosen to match
 * the failure value of each routine. The routines of the unnamed namespace serve the public ones
 * or are reached through the hooks, which point here only once InstallerRoutinesCours has filled
 * them.
 */
#include "services/client/routines_cours.h"

#include "base/containers/association_domaine.h"
#include "base/containers/listes.h"
#include "model/base/crochets_modele.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "services/client/routine_client.h"
#include "services/interfaces/service_cours.h"

namespace tq {

namespace {

// Passed where one course is changed and a failure must give the source course back: typology and
// duration.
constexpr auto kOptionCoursAnnuler = OOT_AnnulerSiErreur;
// Passed by compaction, deletion, placement properties and week-set changes, even when the array
// holds a single course.
constexpr auto kOptionCoursContinuer = OOT_ContinuerSiErreurRetourSucces;

// A course's resources in key order with their weeks in the same order.
void ListesRessourcesCours(const TAssociationCardinalDomaine& ressources, std::vector<uint32_t>& numeros,
                           TDomaineDynArray& domaines) {
  // Entry i of both arrays must describe the same resource, so one pass fills them together. With
  // keys 12 and 40, numeros becomes {12, 40} and domaines[1] holds the weeks of 40. The arrays are
  // appended to, not cleared, so the caller hands over empty ones.
  const int n = ressources.NombreCouples();
  numeros.reserve(static_cast<size_t>(n));
  domaines.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const uint32_t clef = ressources.ClefALaPosition(i);
    numeros.push_back(clef);
    domaines.push_back(ressources.Valeur(clef));
  }
}

// Common body of the two creation routines, which differ only in the course's own weeks, its
// potential weeks, the week count and the two last flags. The service writes the new number into
// cree, and RoutineCreationClient looks that number up in the course table given to it.
bool CreerCoursDeGenre(uint32_t matiere, uint32_t duree, const TAssociationCardinalDomaine& ressources, bool variable,
                       const TypeDomaineHebdomadaire& domaineCours, const TypeDomaineHebdomadaire& potentiel,
                       int32_t semaines, bool mobile, bool cumulable) {
  return RoutineCreationClient<IServiceCours>(TableCoursCourante(), [&](IServiceCours& s, uint32_t& cree) {
    std::vector<uint32_t> numeros;
    TDomaineDynArray domaines;
    ListesRessourcesCours(ressources, numeros, domaines);
    TypeDomaineHebdomadaire cours, domainePotentiel;
    // CopierDomaine takes the source first and the destination second. The service works on these
    // locals, so nothing it does to its arguments reaches the caller's week sets.
    CopierDomaine(domaineCours, cours);
    CopierDomaine(potentiel, domainePotentiel);
    return s.Creer(matiere, duree, numeros, domaines, variable, cours, domainePotentiel, semaines, mobile, cumulable,
                   cree);
  });
}

// The change may be carried by another course than the one given: if the service puts 15 first in
// dest for course 7, the caller receives 15 and must go on with it. A raised call, a failed result
// or no destination all give cours back.
uint32_t TypologieCoursClient(uint32_t cours, uint32_t typologie, const TypeDomaineHebdomadaire& traitement) {
  return ExecuterRoutineClient<IServiceCours>(cours, [&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(traitement, domaine);
    std::vector<uint32_t> dest;
    if (!ResultatSucces(
            s.ModifierTypologieTableau(TableauCardinaux({cours}), typologie, domaine, dest, kOptionCoursAnnuler)))
      return cours;
    return PremierElement(dest, cours);
  });
}

// Outside a batch the service is called whatever the kind of course. The number returned may
// differ from the one given, so the caller must continue with the returned one.
uint32_t CompacterCoursClient(uint32_t cours) {
  if (EstDansSectionTraitementCours()) {
    // Inside a batch only a child course is compacted at once.
    TypeCoursMemoire c{};
    // Lire must succeed before Parente is looked at; a course that cannot be read is returned
    // unchanged, like one that is not a child.
    if (!TCours::Lire(cours, c) || c.Parente != CoursFils) return cours;
  }
  return ExecuterRoutineClient<IServiceCours>(cours, [&](IServiceCours& s) {
    std::vector<uint32_t> dest;
    // The result is only logged and does not steer the return value: the first entry of dest
    // counts, and cours stands in when there is none.
    JournaliserEchecIgnore("CompacterCoursParService",
                           s.CompacterTableau(TableauCardinaux({cours}), dest, kOptionCoursContinuer));
    return PremierElement(dest, cours);
  });
}

// Inside a course treatment section the destination is the source, with no
// call; on any failure too.
void CompacterTableauCoursClient(const std::vector<uint32_t>& ATableauCours, std::vector<uint32_t>& ATableauCoursDest) {
  // Unlike the single-course routine, this one makes no exception for child courses: the entire
  // array is left as it is.
  if (EstDansSectionTraitementCours()) {
    ATableauCoursDest = ATableauCours;
    return;
  }
  if (ATableauCours.empty()) return;
  // The source is copied first: the caller may give one array for both.
  const std::vector<uint32_t> source = ATableauCours;
  const bool appele = ExecuterRoutineClient<IServiceCours>(false, [&](IServiceCours& s) {
    // When both parameters are the same array, say {3, 5}, this clear empties ATableauCours too.
    // The call must therefore read source, never the parameter.
    ATableauCoursDest.clear();
    JournaliserEchecIgnore("CompacterTableauCoursParService",
                           s.CompacterTableau(source, ATableauCoursDest, kOptionCoursContinuer));
    return true;
  });
  // appele is false only when the lambda did not reach its end. Whatever the service wrote before
  // raising is then replaced by the source numbers, so the caller still holds usable courses.
  if (!appele) ATableauCoursDest = source;
}

// Both output numbers are written by the service alone and get no default here, so they are to be
// read only after a true return.
bool FractionnerCoursClient(uint32_t ANumeroCours, const TypeDomaine& ADomaineScission, uint32_t ANbSemainesScission,
                            uint32_t& ANoCoursDansFraction, uint32_t& ANoCoursHorsFraction) {
  return RoutineClient<IServiceCours>([&](IServiceCours& s) {
    const TypeDomaineHebdomadaire domaine = DomaineVersHebdomadaire(ADomaineScission);
    return s.Fractionner(ANumeroCours, domaine, ANbSemainesScission, ANoCoursDansFraction, ANoCoursHorsFraction);
  });
}

// The deletion is limited to the weeks of traitement and takes the array method with one course,
// the same one SupprimerTableauCoursParService uses, so both follow the same option.
bool SupprimerCoursClient(uint32_t cours, const TypeDomaineHebdomadaire& traitement, TypeEnsembleEtatCours etats) {
  return RoutineClient<IServiceCours>([&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(traitement, domaine);
    return s.SupprimerTableau(TableauCardinaux({cours}), domaine, etats, kOptionCoursContinuer);
  });
}

// Adding and removing take identical arguments, so one body serves both hooks and ajout alone
// picks the service method.
bool DisponibiliteCoursClient(bool ajout, uint32_t cours, uint32_t debut, uint32_t fin,
                              const TypeDomaineHebdomadaire& semaines, TypeGenreDisponibilite genre) {
  return RoutineClient<IServiceCours>([&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(semaines, domaine);
    return ajout ? s.AjouterDisponibilite(cours, debut, fin, domaine, genre)
                 : s.EnleverDisponibilite(cours, debut, fin, domaine, genre);
  });
}

bool ModifierRelationCoursClient(uint32_t relation, const TypeDomaineHebdomadaire& semaines) {
  return RoutineClient<IServiceCours>([&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(semaines, domaine);
    return s.ModifierRelationCours(relation, domaine);
  });
}

}  // namespace

// The course's own weeks and its potential weeks are the same set here, and the week count is
// derived from it: a set of 10 weeks sends 10. Keeping the three in step is why the caller gives
// only one set.
bool CreerCoursParService(uint32_t ANumeroMatiere, uint32_t ADuree, const TAssociationCardinalDomaine& ARessources,
                          bool AEstVariable, const TypeDomaineHebdomadaire& ADomaine) {
  return CreerCoursDeGenre(ANumeroMatiere, ADuree, ARessources, AEstVariable, ADomaine, ADomaine,
                           NombreSemainesDomaine(ADomaine), false, false);
}

// A mobile course starts with no weeks of its own, only potential ones. The count cannot be
// derived from an empty set, so the caller supplies it: for example 10 weeks to be found among 30
// potential ones.
bool CreerCoursMobileParService(uint32_t ANumeroMatiere, uint32_t ADuree,
                                const TAssociationCardinalDomaine& ARessources, bool AEstVariable,
                                const TypeDomaineHebdomadaire& ADomainePotentiel, int32_t ANombreSemaine,
                                bool AEstCumulable) {
  return CreerCoursDeGenre(ANumeroMatiere, ADuree, ARessources, AEstVariable, DOMAINE_VIDE, ADomainePotentiel,
                           ANombreSemaine, true, AEstCumulable);
}

uint32_t ModifierMatiereCoursParService(uint32_t ANumeroCours, uint32_t ANumeroMatiere,
                                        const TypeDomaineHebdomadaire& ADomaineTraitement) {
  return ExecuterRoutineClient<IServiceCours>(uint32_t{0}, [&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(ADomaineTraitement, domaine);
    // Stays 0 unless the service writes it, so a failure that writes nothing gives the caller the
    // same 0 as a call that raises.
    uint32_t dest = 0;
    // Callers take the course given back as the outcome.
    JournaliserEchecIgnore("ModifierMatiereCoursParService",
                           s.ModifierMatiere(ANumeroCours, ANumeroMatiere, domaine, dest));
    return dest;
  });
}

// Getting ANumeroCours back can mean a failure as well as a change made on the course itself, so
// the number alone does not tell the two apart.
uint32_t ModifierDureeCoursParService(uint32_t ANumeroCours, uint32_t ADuree, bool AParLeHaut, bool AAutoriseSurIndisp,
                                      const TypeDomaineHebdomadaire& ADomaineTraitement) {
  return ExecuterRoutineClient<IServiceCours>(ANumeroCours, [&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(ADomaineTraitement, domaine);
    std::vector<uint32_t> dest;
    if (!ResultatSucces(s.ModifierDureeTableau(TableauCardinaux({ANumeroCours}), ADuree, AParLeHaut, AAutoriseSurIndisp,
                                               domaine, dest, kOptionCoursAnnuler)))
      return ANumeroCours;
    return PremierElement(dest, ANumeroCours);
  });
}

uint32_t ModifierPlaceCoursSurDomaineParService(uint32_t ANumeroCours, uint32_t APlace, TypeEtatCours AEtat,
                                                const TypeDomaineHebdomadaire& ADomaine, bool AForcerSurBleu,
                                                bool AForcerSurRouge, bool APlacementSurJourFerie,
                                                TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActif, bool,
                                                const TypeDomaineHebdomadaire& ADomaineTraitement) {
  return ExecuterRoutineClient<IServiceCours>(uint32_t{0}, [&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine, traitement;
    // Both sets have the same type and a swap would compile: domaine holds the weeks to place on
    // and follows the state in the call, while traitement goes last.
    CopierDomaine(ADomaine, domaine);
    CopierDomaine(ADomaineTraitement, traitement);
    uint32_t dest = 0;
    // On failure dest is dropped even if the service wrote it. Zero, rather than the source
    // number, lets the caller tell a refused placement from one made on the same course.
    if (!ResultatSucces(s.ModifierPlaceSurDomaine(ANumeroCours, dest, APlace, AEtat, domaine, AForcerSurBleu,
                                                  AForcerSurRouge, APlacementSurJourFerie,
                                                  AEtatsouLeVerrouillageEstActif, traitement)))
      return uint32_t{0};
    return dest;
  });
}

bool SupprimerTableauCoursParService(const std::vector<uint32_t>& ATableauCours, int32_t& ANombreEchecs,
                                     const TypeDomaineHebdomadaire& ADomaineTraitement,
                                     TypeEnsembleEtatCours AEtatsouLeVerrouillageEstActifEnMono) {
  // Zeroed before anything else, so the count is defined even when the service is not called or
  // raises.
  ANombreEchecs = 0;
  return RoutineTableauClient<IServiceCours>(ATableauCours.empty(), [&](IServiceCours& s) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(ADomaineTraitement, domaine);
    Ref<IResultat> r =
        s.SupprimerTableau(ATableauCours, domaine, AEtatsouLeVerrouillageEstActifEnMono, kOptionCoursContinuer);
    // Counted here because the result object does not leave the routine; the caller gets only the
    // boolean.
    ANombreEchecs = NombreArticlesEnErreur(r);
    return r;
  });
}

bool ModifierProprietesPlacementCoursParService(uint32_t ANumeroCours, bool AFractionnable,
                                                TypeMobiliteCours AMobilite) {
  return RoutineClient<IServiceCours>([&](IServiceCours& s) {
    return s.ModifierProprietesPlacementTableau(TableauCardinaux({ANumeroCours}), AFractionnable, AMobilite,
                                                kOptionCoursContinuer);
  });
}

void ModifierDomainesCoursParService(
    const std::vector<uint32_t>& ATableauCours, const TypeDomaineHebdomadaire& ADPAAjouter,
    const TypeDomaineHebdomadaire& ADPAEnlever, const TypeDomaineHebdomadaire& ADCAAjouter,
    const TypeDomaineHebdomadaire& ADCAEnlever, bool ADAffecteViaPeriode, int32_t ANouvNbSeances, bool AOnForce,
    TypeEnsembleEtatCours AEtatsOuLeVerrouillageEstActifEnMono, bool APlacementSurJourFerie, uint32_t APlaceFutur,
    bool AOnForcePlacementCours, bool ADeplacementDomaineAEnleverVersDomaineAJouter,
    const TypeDomaineHebdomadaire& APeriodeAffichage, std::vector<uint32_t>& ATableauCoursDest) {
  // The source is copied first: the caller may give one array for both.
  const std::vector<uint32_t> source = ATableauCours;
  // Cleared before the early return below, so a request with nothing to do also leaves an empty
  // destination. This has to follow the copy, or a shared array would lose its courses.
  ATableauCoursDest.clear();
  const bool rien = DomainesEgaux(ADPAAjouter, DOMAINE_VIDE) && DomainesEgaux(ADPAEnlever, DOMAINE_VIDE) &&
                    DomainesEgaux(ADCAAjouter, DOMAINE_VIDE) && DomainesEgaux(ADCAEnlever, DOMAINE_VIDE);
  // A session count alone is enough to make the call: four empty sets with 3 sessions go through,
  // with 0 or a negative count they do not. One non-empty set goes through whatever the count.
  if ((rien && ANouvNbSeances <= 0) || source.empty()) return;
  const bool appele = ExecuterRoutineClient<IServiceCours>(false, [&](IServiceCours& s) {
    // The four change sets share one type, so only their order in the call keeps them apart: DPA
    // to add, DPA to remove, DCA to add, DCA to remove.
    TypeDomaineHebdomadaire dpaAjouter, dpaEnlever, dcaAjouter, dcaEnlever, periode;
    CopierDomaine(ADPAAjouter, dpaAjouter);
    CopierDomaine(ADPAEnlever, dpaEnlever);
    CopierDomaine(ADCAAjouter, dcaAjouter);
    CopierDomaine(ADCAEnlever, dcaEnlever);
    CopierDomaine(APeriodeAffichage, periode);
    JournaliserEchecIgnore(
        "ModifierDomainesCoursParService",
        s.ModifierDomainesTableau(
            source, dpaAjouter, dpaEnlever, dcaAjouter, dcaEnlever, ADAffecteViaPeriode, ANouvNbSeances, AOnForce,
            AEtatsOuLeVerrouillageEstActifEnMono, APlacementSurJourFerie, APlaceFutur, AOnForcePlacementCours,
            ADeplacementDomaineAEnleverVersDomaineAJouter, periode, ATableauCoursDest, kOptionCoursContinuer));
    return true;
  });
  // Drops entries the service may have written before the call raised, so a partial list is not
  // taken for the outcome.
  if (!appele) ATableauCoursDest.clear();
}

// cree is the number of a relation, not of a course, hence the lookup in the relations table. The
// current course is not what this creation moves.
bool CreerRelationCoursParService(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                  const TypeDomaineHebdomadaire& ADomaine) {
  return RoutineCreationClient<IServiceCours>(TableRelationsCoursCourante(), [&](IServiceCours& s, uint32_t& cree) {
    TypeDomaineHebdomadaire domaine;
    CopierDomaine(ADomaine, domaine);
    return s.CreerRelationCours(ANumeroCours, ANumeroRessource, domaine, true, cree);
  });
}

// Also serves the model's hook, which passes false for AAussiLesFils.
bool SupprimerRelationCoursParService(uint32_t ANumeroRelationCours, bool AAussiLesFils) {
  return RoutineClient<IServiceCours>(
      [&](IServiceCours& s) { return s.SupprimerRelationCours(ANumeroRelationCours, AAussiLesFils); });
}

// The hooks speak the model's types, TypeDomaine and plain bytes, so most lambdas only convert to
// weekly sets and enumerations before calling a routine above. Hooks whose signature already
// matches take the function's address directly.
void InstallerRoutinesCours(TRoutinesParService& r) {
  r.ModifierTypologieCours = [](uint32_t cours, uint32_t typologie, const TypeDomaine& semaines) {
    return TypologieCoursClient(cours, typologie, DomaineVersHebdomadaire(semaines));
  };
  r.MAJRelationsCoursPourPere = [](uint32_t cours) {
    return RoutineClient<IServiceCours>([&](IServiceCours& s) { return s.MAJRelationsCoursPourPereNumero(cours); });
  };
  // The bounds are signed in the hook and unsigned in the service, so they must not be negative:
  // -1 would be sent as 4294967295. The kind is cast without a check and must be a value of
  // TypeGenreDisponibilite.
  r.AjouterDisponibiliteCours = [](uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre,
                                   const TypeDomaine& semaines) {
    return DisponibiliteCoursClient(true, cours, static_cast<uint32_t>(premiere), static_cast<uint32_t>(derniere),
                                    DomaineVersHebdomadaire(semaines), static_cast<TypeGenreDisponibilite>(genre));
  };
  r.EnleverDisponibiliteCours = [](uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre,
                                   const TypeDomaine& semaines) {
    return DisponibiliteCoursClient(false, cours, static_cast<uint32_t>(premiere), static_cast<uint32_t>(derniere),
                                    DomaineVersHebdomadaire(semaines), static_cast<TypeGenreDisponibilite>(genre));
  };
  r.SupprimerDisponibilitesCoursDuGenre = [](uint32_t cours, uint8_t genre) {
    return RoutineClient<IServiceCours>([&](IServiceCours& s) {
      return s.SupprimerDisponibilitesDuGenre(cours, static_cast<TypeGenreDisponibilite>(genre));
    });
  };
  r.SupprimerCours = [](uint32_t cours, const TypeDomaine& semaines, uint8_t etats) {
    return SupprimerCoursClient(cours, DomaineVersHebdomadaire(semaines), etats);
  };
  r.CompacterCours = &CompacterCoursClient;
  r.CompacterTableauCours = &CompacterTableauCoursClient;
  r.FractionnerCours = &FractionnerCoursClient;
  r.ModifierRelationCours = [](uint32_t relation, const TypeDomaine& semaines) {
    return ModifierRelationCoursClient(relation, DomaineVersHebdomadaire(semaines));
  };
  // The model deletes the relation it names only.
  r.SupprimerRelationCours = [](uint32_t relation) { return SupprimerRelationCoursParService(relation, false); };
  // For a caller that knows the two ends of the link but not the relation's number.
  r.SupprimerRelationCoursCoursEtRessource = [](uint32_t cours, uint32_t ressource) {
    return RoutineClient<IServiceCours>(
        [&](IServiceCours& s) { return s.SupprimerRelationCoursCoursEtRessource(cours, ressource); });
  };
}

}  // namespace tq
