/*
 * Sends changes to resources (classes, groups, options, teachers, rooms and TDs) to the service
 * interface of their kind or to the general one. These kinds share one current table, so one
 * helper supplies the number for the current-article forms and the caller must have a resource of
 * the right kind current. The resource creations return the new number, with 0 for failure; the
 * changes and the label creations return a bool. Two routines first consult the current base's
 * configuration and can return false without calling the service. InstallerRoutinesRessources
 * adapts the model's plain argument types and fills its hooks.
 */
#include "services/client/routines_ressources.h"

#include "base/containers/listes.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "services/client/routine_client.h"
#include "services/interfaces/service_classe.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_option.h"
#include "services/interfaces/service_professeur.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_salle.h"
#include "services/interfaces/service_td.h"

namespace tq {

namespace {

// Gives a resource number without its kind: a class, a teacher or a room may be current. The
// teacher, room and TD forms below rely on the caller for that.
uint32_t RessourceCouranteClient() { return ArticleCourantTable(TableRessourcesCourante()); }

// The current base's configuration; none outside a timetable base.
const TParametresConfiguration* ConfigurationClient() {
  // Fetched at each call, since the current base can change between two calls.
  TSupNetBase* base = GetBaseCourante();
  // Null stands for two cases: no current base, or a parameter set that is absent or of another
  // type, for which dynamic_cast gives null. Callers have to test it. The pointer is borrowed;
  // both callers read one setting from it and let it go.
  return base ? dynamic_cast<const TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom))
              : nullptr;
}

// Joins the creations of all kinds to the resource table; the caller names the interface and the
// callback's type is deduced. Being noexcept, it would end the program if an exception came out of
// it, so errors have to come back as the number 0.
template <class I, class F>
uint32_t CreationRessourceClient(F&& appel) noexcept {
  return RoutineCreationNumeroClient<I>(TableRessourcesCourante(), std::forward<F>(appel));
}

}  // namespace

// Takes texts already held to their widths, while the creations by kind below take std::string and
// pass it on at full length.
uint32_t CreerRessourceParService(TypeGenreRessource AGenre, const TChaineCourte<16>& ACode,
                                  const TChaineCourte<30>& ANom, const TChaineCourte<30>& APrenom,
                                  uint32_t ANumeroPartition, bool ACreerRelationsTDs, uint32_t AEffectif) {
  // The service writes the new number into cree and returns its own result; the wrapper turns the
  // two into the single number returned.
  return CreationRessourceClient<IServiceRessource>([&](IServiceRessource& s, uint32_t& cree) {
    return s.CreerRessource(AGenre, ACode.Texte(), ANom.Texte(), APrenom.Texte(), ANumeroPartition, ACreerRelationsTDs,
                            AEffectif, cree);
  });
}

// No genre is passed: the choice of IServiceClasse decides the kind. This holds for the other
// creations by kind too.
uint32_t CreerClasseParService(const std::string& ACode, const std::string& ANom, uint32_t AEffectif) {
  return CreationRessourceClient<IServiceClasse>(
      [&](IServiceClasse& s, uint32_t& cree) { return s.Creer(ACode, ANom, AEffectif, cree); });
}

uint32_t CreerGroupeParService(const std::string& ACode, const std::string& ANom, uint32_t AEffectif) {
  return CreationRessourceClient<IServiceGroupe>(
      [&](IServiceGroupe& s, uint32_t& cree) { return s.Creer(ACode, ANom, AEffectif, cree); });
}

// An option is created within a partition, so its number comes between the name and the head
// count; a class or a group takes none. Both numbers are uint32_t, so a swap would compile.
uint32_t CreerOptionParService(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                               uint32_t AEffectif) {
  return CreationRessourceClient<IServiceOption>(
      [&](IServiceOption& s, uint32_t& cree) { return s.Creer(ACode, ANom, ANumeroPartition, AEffectif, cree); });
}

// A teacher has a first name where the other kinds have a head count. The three texts share one
// type: code, name, first name.
uint32_t CreerProfesseurParService(const std::string& ACode, const std::string& ANom, const std::string& APrenom) {
  return CreationRessourceClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s, uint32_t& cree) { return s.Creer(ACode, ANom, APrenom, cree); });
}

uint32_t CreerSalleParService(const std::string& ACode, const std::string& ANom, uint32_t AEffectif) {
  return CreationRessourceClient<IServiceSalle>(
      [&](IServiceSalle& s, uint32_t& cree) { return s.Creer(ACode, ANom, AEffectif, cree); });
}

// Takes both a partition and the choice of making TD relations, in the same order as
// CreerRessourceParService.
uint32_t CreerTDParService(const std::string& ACode, const std::string& ANom, uint32_t ANumeroPartition,
                           bool ACreerRelationsTDs, uint32_t AEffectif) {
  return CreationRessourceClient<IServiceTD>([&](IServiceTD& s, uint32_t& cree) {
    return s.Creer(ACode, ANom, ANumeroPartition, ACreerRelationsTDs, AEffectif, cree);
  });
}

// Goes to the general interface, so it serves any kind of resource; the routines named after a
// kind go to that kind's interface.
bool ModifierNomRessourceParService(uint32_t ANumeroRessource, const TChaineCourte<30>& ANom) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierNom(ANumeroRessource, ANom.Texte()); });
}
// After a successful creation above, the new resource is the current one and this form acts on it.
bool ModifierNomRessourceCouranteParService(const TChaineCourte<30>& ANom) {
  return ModifierNomRessourceParService(RessourceCouranteClient(), ANom);
}
bool ModifierCodeRessourceParService(uint32_t ANumeroRessource, const TChaineCourte<16>& ACode) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierCode(ANumeroRessource, ACode.Texte()); });
}
bool ModifierCodeRessourceCouranteParService(const TChaineCourte<16>& ACode) {
  return ModifierCodeRessourceParService(RessourceCouranteClient(), ACode);
}
bool ModifierMaxHeuresJourRessourceParService(uint32_t ANumeroRessource, uint32_t AMaxHeuresJour) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierMaxHeuresJour(ANumeroRessource, AMaxHeuresJour); });
}
bool ModifierMaxHeuresJourRessourceCouranteParService(uint32_t AMaxHeuresJour) {
  return ModifierMaxHeuresJourRessourceParService(RessourceCouranteClient(), AMaxHeuresJour);
}
// Set apart from the daily maximum and not compared with it here; a caller changing both must
// check two results.
bool ModifierMaxHeuresHebdoRessourceParService(uint32_t ANumeroRessource, uint32_t AMaxHeuresHebdo) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierMaxHeuresHebdo(ANumeroRessource, AMaxHeuresHebdo); });
}
bool ModifierMaxHeuresHebdoRessourceCouranteParService(uint32_t AMaxHeuresHebdo) {
  return ModifierMaxHeuresHebdoRessourceParService(RessourceCouranteClient(), AMaxHeuresHebdo);
}
bool ModifierEffectifSaisiRessourceParService(uint32_t ANumeroRessource, uint32_t AEffectif) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierEffectifSaisi(ANumeroRessource, AEffectif); });
}
bool ModifierEffectifSaisiRessourceCouranteParService(uint32_t AEffectif) {
  return ModifierEffectifSaisiRessourceParService(RessourceCouranteClient(), AEffectif);
}
// Takes the curriculum's number, which CreerCursusParService does not return: it is the current
// curriculum after that creation.
bool ModifierCursusRessourceParService(uint32_t ANumeroRessource, uint32_t ANumeroCursus) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierCursus(ANumeroRessource, ANumeroCursus); });
}
bool ModifierCursusRessourceCouranteParService(uint32_t ANumeroCursus) {
  return ModifierCursusRessourceParService(RessourceCouranteClient(), ANumeroCursus);
}
bool ModifierProprioRessourceParService(uint32_t ANumeroRessource, const TypeReferenceUtilisateur& AProprietaire) {
  return RoutineClient<IServiceRessource>([&](IServiceRessource& s) {
    // The service receives the owner as text, by the same conversion as for a subject's owner.
    return s.ModifierProprio(ANumeroRessource, ConvertirReferenceUtilisateurEnTexte(AProprietaire));
  });
}
bool ModifierProprioRessourceCouranteParService(const TypeReferenceUtilisateur& AProprietaire) {
  return ModifierProprioRessourceParService(RessourceCouranteClient(), AProprietaire);
}
bool ModifierIdentifiantRessourceParService(uint32_t ANumeroRessource, const TChaineCourte<80>& AIdentifiant) {
  return RoutineClient<IServiceRessource>(
      [&](IServiceRessource& s) { return s.ModifierIdentifiant(ANumeroRessource, AIdentifiant.Texte()); });
}
bool ModifierIdentifiantRessourceCouranteParService(const TChaineCourte<80>& AIdentifiant) {
  return ModifierIdentifiantRessourceParService(RessourceCouranteClient(), AIdentifiant);
}
// The number is that of the resource, though the call goes to the TD interface: a TD has no
// separate numbering here.
bool ModifierHorsEnseignementTDParService(uint32_t ANumeroRessource, bool AHorsEnseignement) {
  return RoutineClient<IServiceTD>(
      [&](IServiceTD& s) { return s.ModifierHorsEnseignement(ANumeroRessource, AHorsEnseignement); });
}
bool ModifierHorsEnseignementTDCourantParService(bool AHorsEnseignement) {
  return ModifierHorsEnseignementTDParService(RessourceCouranteClient(), AHorsEnseignement);
}
// The component comes first and the group second, both as uint32_t. No table is given, so unlike a
// creation this routine does not itself make a new article current.
bool AjouterComposanteGroupeParService(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) {
  return RoutineClient<IServiceGroupe>(
      [&](IServiceGroupe& s) { return s.AjouterComposante(ANumeroRessource, ANumeroGroupe); });
}
// Needs a teacher's resource number; the kind is not checked on this side before the call.
bool ModifierCiviliteProfesseurParService(uint32_t ANumeroRessource, uint32_t ANumeroCivilite) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierCivilite(ANumeroRessource, ANumeroCivilite); });
}
bool ModifierCiviliteProfesseurCourantParService(uint32_t ANumeroCivilite) {
  return ModifierCiviliteProfesseurParService(RessourceCouranteClient(), ANumeroCivilite);
}
bool ModifierMotDePasseProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<30>& AMotDePasse) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierMotDePasse(ANumeroRessource, AMotDePasse.Texte()); });
}
bool ModifierMotDePasseProfesseurCourantParService(const TChaineCourte<30>& AMotDePasse) {
  return ModifierMotDePasseProfesseurParService(RessourceCouranteClient(), AMotDePasse);
}
bool ModifierPrenomProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<30>& APrenom) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierPrenom(ANumeroRessource, APrenom.Texte()); });
}
bool ModifierPrenomProfesseurCourantParService(const TChaineCourte<30>& APrenom) {
  return ModifierPrenomProfesseurParService(RessourceCouranteClient(), APrenom);
}
bool ModifierNomJFProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<30>& ANom) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierNomJF(ANumeroRessource, ANom.Texte()); });
}
bool ModifierNomJFProfesseurCourantParService(const TChaineCourte<30>& ANom) {
  return ModifierNomJFProfesseurParService(RessourceCouranteClient(), ANom);
}
// The width is 50 here but 60 for a student's e-mail in routines_eleves.h, so an address that fits
// a student may be too long for a teacher.
bool ModifierEmailProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<50>& AEmail) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierEmail(ANumeroRessource, AEmail.Texte()); });
}
bool ModifierEmailProfesseurCourantParService(const TChaineCourte<50>& AEmail) {
  return ModifierEmailProfesseurParService(RessourceCouranteClient(), AEmail);
}
bool ModifierDateProfesseurParService(uint32_t ANumeroRessource, double ADate) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierDate(ANumeroRessource, ADate); });
}
bool ModifierDateProfesseurCourantParService(double ADate) {
  return ModifierDateProfesseurParService(RessourceCouranteClient(), ADate);
}
bool ModifierAdresse1ProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<60>& AAdresse) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierAdresse1(ANumeroRessource, AAdresse.Texte()); });
}
bool ModifierAdresse1ProfesseurCourantParService(const TChaineCourte<60>& AAdresse) {
  return ModifierAdresse1ProfesseurParService(RessourceCouranteClient(), AAdresse);
}
bool ModifierAdresse2ProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<60>& AAdresse) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierAdresse2(ANumeroRessource, AAdresse.Texte()); });
}
bool ModifierAdresse2ProfesseurCourantParService(const TChaineCourte<60>& AAdresse) {
  return ModifierAdresse2ProfesseurParService(RessourceCouranteClient(), AAdresse);
}
// Text of width 5, which keeps a leading zero that a number would lose: 01000 would become 1000.
bool ModifierCodePostalProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<5>& ACodePostal) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierCodePostal(ANumeroRessource, ACodePostal.Texte()); });
}
bool ModifierCodePostalProfesseurCourantParService(const TChaineCourte<5>& ACodePostal) {
  return ModifierCodePostalProfesseurParService(RessourceCouranteClient(), ACodePostal);
}
// The town is a number, unlike the postal code, and the two are set by separate calls: changing
// one does not send the other.
bool ModifierVilleProfesseurParService(uint32_t ANumeroRessource, uint32_t ANumeroVille) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierVille(ANumeroRessource, ANumeroVille); });
}
bool ModifierVilleProfesseurCourantParService(uint32_t ANumeroVille) {
  return ModifierVilleProfesseurParService(RessourceCouranteClient(), ANumeroVille);
}
bool ModifierTelephonePortableProfesseurParService(uint32_t ANumeroRessource,
                                                   const TChaineCourte<20>& ATelephonePortable) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierTelephonePortable(ANumeroRessource, ATelephonePortable.Texte()); });
}
bool ModifierTelephonePortableProfesseurCourantParService(const TChaineCourte<20>& ATelephonePortable) {
  return ModifierTelephonePortableProfesseurParService(RessourceCouranteClient(), ATelephonePortable);
}
bool ModifierTelephoneFixeProfesseurParService(uint32_t ANumeroRessource, const TChaineCourte<20>& ATelephoneFixe) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierTelephoneFixe(ANumeroRessource, ATelephoneFixe.Texte()); });
}
bool ModifierTelephoneFixeProfesseurCourantParService(const TChaineCourte<20>& ATelephoneFixe) {
  return ModifierTelephoneFixeProfesseurParService(RessourceCouranteClient(), ATelephoneFixe);
}
// Signed, like a contribution's quotite; the value goes to the service as given.
bool ModifierQuotiteServiceProfesseurParService(uint32_t ANumeroRessource, int32_t AQuotite) {
  return RoutineClient<IServiceProfesseur>(
      [&](IServiceProfesseur& s) { return s.ModifierQuotiteService(ANumeroRessource, AQuotite); });
}
bool ModifierQuotiteServiceProfesseurCourantParService(int32_t AQuotite) {
  return ModifierQuotiteServiceProfesseurParService(RessourceCouranteClient(), AQuotite);
}
// Meant for a resource of the room kind, as the call goes to IServiceSalle.
bool ModifierNombreSallesParService(uint32_t ANumeroRessource, uint32_t ANombreSalles) {
  return RoutineClient<IServiceSalle>(
      [&](IServiceSalle& s) { return s.ModifierNombreSalles(ANumeroRessource, ANombreSalles); });
}
bool ModifierNombreSallesSalleCouranteParService(uint32_t ANombreSalles) {
  return ModifierNombreSallesParService(RessourceCouranteClient(), ANombreSalles);
}
// Has no current-article form beside it: the model's hook installed below adds the current room's
// number.
bool ModifierSiteSalleParService(uint32_t ANumeroRessource, uint32_t ANumeroSite) {
  return RoutineClient<IServiceSalle>([&](IServiceSalle& s) { return s.ModifierSite(ANumeroRessource, ANumeroSite); });
}

// Adds or removes weeks in the record of a resource's modified domain. False can mean that an
// addition was not wanted by the configuration as well as that the service call failed.
bool MettreAJourDomaineModifieRessourceParService(uint32_t ANumeroRessource, bool AAjout,
                                                  const TypeDomaineHebdomadaire& ADomaine) {
  // The setting is consulted for additions alone. With the tracking off, AAjout true returns false
  // without a call, while AAjout false still reaches the service, so earlier marks can be removed.
  if (AAjout) {
    const TParametresConfiguration* cfg = ConfigurationClient();
    // Outside a timetable base cfg is null, which counts as tracking switched off; the null test
    // has to come first.
    if (!cfg || !cfg->SuiviModificationPageHTML()) return false;
  }
  return RoutineClient<IServiceRessource>([&](IServiceRessource& s) {
    TypeDomaineHebdomadaire domaine;
    // The service is given a local copy, so the caller's domain is not exposed to what the call
    // does with its argument.
    CopierDomaine(ADomaine, domaine);
    return s.MettreAJourDomaineModifie(ANumeroRessource, AAjout, domaine);
  });
}

// Labels have their own table: the new label becomes current there, and the class is named by
// number. The call goes to the general interface, whereas a room's label goes to IServiceSalle.
bool AjouterLibelleClasseParService(uint32_t ANumeroRessource, const std::string& ALibelle) {
  return RoutineCreationClient<IServiceRessource>(
      TableLibelleClasseCourante(),
      [&](IServiceRessource& s, uint32_t& cree) { return s.AjouterLibelleClasse(ANumeroRessource, ALibelle, cree); });
}

// Here the setting is required for both values: without management by students, switching the
// links on and switching them off both return false without a call. This differs from the modified
// domain, where removal is exempt.
bool ModifierLiensClasseSelonElevesParService(uint32_t ANumeroRessource, bool ALiensSelonEleves) {
  const TParametresConfiguration* cfg = ConfigurationClient();
  if (!cfg || !cfg->GestionParEleves()) return false;
  return RoutineClient<IServiceClasse>(
      [&](IServiceClasse& s) { return s.ModifierLiensSelonEleves(ANumeroRessource, ALiensSelonEleves); });
}
// Delegates to the numbered form, so the configuration test applies here too.
bool ModifierLiensClasseSelonElevesClasseCouranteParService(bool ALiensSelonEleves) {
  return ModifierLiensClasseSelonElevesParService(RessourceCouranteClient(), ALiensSelonEleves);
}

// The label is passed at full length as a std::string, and the new one becomes current in the room
// label table.
bool AjouterLibelleSalleParService(uint32_t ANumeroRessource, const std::string& ALibelle) {
  return RoutineCreationClient<IServiceSalle>(TableLibelleSalleCourante(), [&](IServiceSalle& s, uint32_t& cree) {
    return s.AjouterLibelleSalle(ANumeroRessource, ALibelle, cree);
  });
}

// Gives one group number to all the rooms of the array in a single call. An empty array succeeds
// without a call.
bool ModifierGroupeDeSalleDuTableauParService(const std::vector<uint32_t>& ATableauSalles, uint32_t ANumeroGroupe) {
  return RoutineTableauClient<IServiceSalle>(ATableauSalles.empty(), [&](IServiceSalle& s) {
    // The service is asked to go on past a room in error, so after false some rooms may already
    // have the new group. The routine does not say which ones.
    return s.ModifierGroupeDeSalleDuTableau(ATableauSalles, ANumeroGroupe, OOT_ContinuerSiErreur);
  });
}

// Must run before the model uses these hooks. The lambdas put in r capture nothing and read the
// current resource when called.
void InstallerRoutinesRessources(TRoutinesParService& r) {
  // The model's flag is an addition when not 0.
  r.MettreAJourDomaineModifieRessource = [](uint32_t ressource, int32_t drapeau, const TypeDomaine& semaines) {
    // Any value but 0 counts, so 1 and -1 are both additions and meet the configuration test,
    // while 0 is a removal and skips it. The model's weeks are converted to the service's form for
    // this call.
    return MettreAJourDomaineModifieRessourceParService(ressource, drapeau != 0, DomaineVersHebdomadaire(semaines));
  };
  // The model gives the partition, whether TD relations are made (not 0)
  // and the head count; its texts are cut to their fields' widths.
  r.CreerRessource = [](uint8_t genre, const std::string& code, const std::string& nom, const std::string& prenom,
                        int32_t partition, int32_t relationsTDs, int32_t effectif) {
    // The genre must already be a TypeGenreRessource value, as the cast does not check it.
    // Partition and head count must not be negative: -1 would become 4294967295. The hook answers
    // a bool, so the number returned is compared with 0, the mark of failure.
    return CreerRessourceParService(static_cast<TypeGenreRessource>(genre), TChaineCourte<16>::DepuisTexte(code),
                                    TChaineCourte<30>::DepuisTexte(nom), TChaineCourte<30>::DepuisTexte(prenom),
                                    static_cast<uint32_t>(partition), relationsTDs != 0,
                                    static_cast<uint32_t>(effectif)) != 0;
  };
  // The model gives the site alone; the room is whichever resource is current when the hook is
  // called, so the model has to select it first.
  r.ModifierSiteSalleCourante = [](uint32_t site) {
    return ModifierSiteSalleParService(RessourceCouranteClient(), site);
  };
  r.SupprimerTableauRessource = [](const std::vector<uint32_t>& ressources, std::vector<uint32_t>* enErreur) {
    // The hook calls the service directly, with no named routine in between. For an empty list it
    // succeeds without touching enErreur, so old entries stay there.
    return RoutineTableauClient<IServiceRessource>(ressources.empty(), [&](IServiceRessource& s) {
      // Deletion goes on past a resource in error, and the numbers that failed are copied for the
      // model, which can then tell them from those deleted.
      return CopierArticlesEnErreur(s.SupprimerTableau(ressources, OOT_ContinuerSiErreur), enErreur);
    });
  };
}

}  // namespace tq
