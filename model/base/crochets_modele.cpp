/*
 * Holds the single table of hooks and the wrappers through which the model calls them. A wrapper
 * looks its hook up at each call, so a hook installed or replaced later is used from the next call
 * on. When the hook is empty the wrapper gives a neutral answer instead of calling it, since
 * calling an empty std::function raises. The family service, PlacesLibresCours and
 * DialogueEnregistrement have no wrapper here: code that takes them from the table must test them
 * itself.
 */
#include "model/base/crochets_modele.h"

#include <utility>

namespace tq {

namespace {

// False means either that the hook is absent or that it ran and answered false; the caller can't
// tell which. Arguments are forwarded, so an output reference such as article reaches the hook as
// the caller's own variable, not a copy. The hook is held by reference: it must not be reassigned
// while it runs.
template <class F, class... A>
bool AppelerOuFaux(const F& routine, A&&... arguments) {
  return routine ? routine(std::forward<A>(arguments)...) : false;
}

}  // namespace

// The table is built on the first call, so a layer may install its hooks even during static
// initialisation, whatever the order of the source files. Its construction is protected against
// concurrent first calls, but later assignments to its members are not.
TCrochetsModele& CrochetsModele() {
  static TCrochetsModele crochets;
  return crochets;
}

bool CreerCiviliteParService(const std::string& nom) { return AppelerOuFaux(CrochetsModele().Client.CreerCivilite, nom); }
bool CreerStatutProfesseurParService(const std::string& nom, int32_t tempsAnnuel, int32_t t1, int32_t t3) {
  return AppelerOuFaux(CrochetsModele().Client.CreerStatutProfesseur, nom, tempsAnnuel, t1, t3);
}
bool ModifierDefautStatutProfesseurParService(uint32_t statut, bool defaut) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierDefautStatutProfesseur, statut, defaut);
}
// Takes no article: the hook works on the current one, so the caller must have positioned the
// table beforehand. The same holds for the other wrappers whose name says Courant or Courante.
bool ModifierDefautStatutProfesseurCourantParService(bool defaut) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierDefautStatutProfesseurCourant, defaut);
}
bool CreerPonderationParService(int32_t valeur) { return AppelerOuFaux(CrochetsModele().Client.CreerPonderation, valeur); }
bool ModifierNoOrdreProgrammeContenuCourantParService(int32_t position, bool avecInversion) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierNoOrdreProgrammeContenuCourant, position, avecInversion);
}
bool CreerTypologieCoursParService(const std::string& nom, int32_t structure) {
  return AppelerOuFaux(CrochetsModele().Client.CreerTypologieCours, nom, structure);
}
bool SupprimerRelationCoursParService(uint32_t relation) {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerRelationCours, relation);
}
bool SupprimerRelationCoursCoursEtRessourceParService(uint32_t cours, uint32_t ressource) {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerRelationCoursCoursEtRessource, cours, ressource);
}
bool CreerMatiereParService(const std::string& code, const std::string& libelle) {
  return AppelerOuFaux(CrochetsModele().Client.CreerMatiere, code, libelle);
}
bool CreerCalendrierParService(const std::string& libelle, uint32_t modele) {
  return AppelerOuFaux(CrochetsModele().Client.CreerCalendrier, libelle, modele);
}
bool SupprimerApportMatiereCourantParService() {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerApportMatiereCourant);
}
bool SupprimerPersonnalisationCursusCouranteParService() {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerPersonnalisationCursusCourante);
}
bool MettreA0CalendrierPersonnalisationCursusCouranteParService() {
  return AppelerOuFaux(CrochetsModele().Client.MettreA0CalendrierPersonnalisationCursusCourante);
}
bool CreerOuModifierCochePersonnalisationCursusParService(uint32_t ressource, uint32_t apport, bool coche) {
  return AppelerOuFaux(CrochetsModele().Client.CreerOuModifierCochePersonnalisationCursus, ressource, apport, coche);
}
bool MettreAJourDomaineModifieRessourceParService(uint32_t ressource, int32_t drapeau, const TypeDomaine& semaines) {
  return AppelerOuFaux(CrochetsModele().Client.MettreAJourDomaineModifieRessource, ressource, drapeau, semaines);
}
// Not built on AppelerOuFaux, because the answer is a course and not a success flag. With no hook
// the given course comes back, so a caller that goes on with the result keeps a usable number: 12
// gives 12. An unchanged number is thus no proof that the typology was changed.
uint32_t ModifierTypologieCoursParService(uint32_t cours, uint32_t typologie, const TypeDomaine& semaines) {
  const auto& routine = CrochetsModele().Client.ModifierTypologieCours;
  return routine ? routine(cours, typologie, semaines) : cours;
}

bool ModifierActivationSiteParService(uint8_t activation) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierActivationSite, activation);
}
bool ModifierActivationPauseSiteParService(int32_t pause, bool active) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierActivationPauseSite, pause, active);
}
bool ModifierPositionPauseSiteParService(int32_t pause, int32_t place) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierPositionPauseSite, pause, place);
}
bool ModifierMaxChangementsProfSiteParService(uint32_t maximum) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierMaxChangementsProfSite, maximum);
}
bool ModifierMaxChangementsElevesSiteParService(uint32_t maximum) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierMaxChangementsElevesSite, maximum);
}
// The three last arguments pass through in their order, with no check or conversion here.
bool CreerRessourceParService(uint8_t genre, const std::string& code, const std::string& nom,
                              const std::string& prenom, int32_t argument1, int32_t argument2, int32_t argument3) {
  return AppelerOuFaux(CrochetsModele().Client.CreerRessource, genre, code, nom, prenom, argument1, argument2,
                       argument3);
}
bool ModifierSiteSalleCouranteParService(uint32_t site) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierSiteSalleCourante, site);
}
// The place range and the weeks are passed on as given; nothing here checks that premiere comes
// before derniere.
bool AjouterDisponibiliteCoursParService(uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre,
                                         const TypeDomaine& semaines) {
  return AppelerOuFaux(CrochetsModele().Client.AjouterDisponibiliteCours, cours, premiere, derniere, genre, semaines);
}
bool EnleverDisponibiliteCoursParService(uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre,
                                         const TypeDomaine& semaines) {
  return AppelerOuFaux(CrochetsModele().Client.EnleverDisponibiliteCours, cours, premiere, derniere, genre, semaines);
}
bool SupprimerDisponibilitesCoursDuGenreParService(uint32_t cours, uint8_t genre) {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerDisponibilitesCoursDuGenre, cours, genre);
}
bool CreerLettreTypeParService(const std::string& nomFichier, TStream& contenu, const std::string& libelle,
                               int32_t categorie, int32_t destinataire, double dateCreation, bool modifiable,
                               bool defaut, uint32_t& article) {
  // Cleared before the hook is tested, so that a value left from an earlier call can't be taken
  // for a new template when the hook is absent.
  article = 0;
  return AppelerOuFaux(CrochetsModele().Client.CreerLettreType, nomFichier, contenu, libelle, categorie, destinataire,
                       dateCreation, modifiable, defaut, article);
}
bool CreerSMSTypeSurModeleParService(const TypeSMSTypeMemoire& modele) {
  return AppelerOuFaux(CrochetsModele().Client.CreerSMSTypeSurModele, modele);
}
bool CreerPublicationSurInternetParService(uint32_t identPere, const std::string& nom, uint32_t indice,
                                           const std::string& valeur, uint8_t type, bool publie, bool modifie) {
  return AppelerOuFaux(CrochetsModele().Client.CreerPublicationSurInternet, identPere, nom, indice, valeur, type,
                       publie, modifie);
}
bool ModifierValeurPublicationSurInternetCouranteParService(const std::string& valeur, bool modifie) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierValeurPublicationSurInternetCourante, valeur, modifie);
}
bool ModifierPubliePublicationSurInternetCouranteParService(bool publie, bool modifie) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierPubliePublicationSurInternetCourante, publie, modifie);
}
bool SupprimerPublicationSurInternetCouranteParService() {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerPublicationSurInternetCourante);
}
// 0 stands both for an absent hook and for a compaction that gave no course, so the result must be
// tested before it replaces the caller's number. This differs from
// ModifierTypologieCoursParService, which falls back on the given course.
uint32_t CompacterCoursParService(uint32_t cours) {
  const auto& routine = CrochetsModele().Client.CompacterCours;
  return routine ? routine(cours) : 0;
}
// The two outputs are not cleared here: with no hook they keep the caller's values, so they may be
// read only after a true answer.
bool FractionnerCoursParService(uint32_t cours, const TypeDomaine& semaines, uint32_t nombre, uint32_t& dansFraction,
                                uint32_t& horsFraction) {
  return AppelerOuFaux(CrochetsModele().Client.FractionnerCours, cours, semaines, nombre, dansFraction, horsFraction);
}
// With no hook the list comes through uncompacted: {5, 7} gives {5, 7}, and whatever destination
// held is replaced.
void CompacterTableauCoursParService(const std::vector<uint32_t>& cours, std::vector<uint32_t>& destination) {
  if (const auto& routine = CrochetsModele().Client.CompacterTableauCours) {
    // The hook receives both references as they are. If the caller gave one array for both, the
    // hook must itself cope with writing to the list it reads.
    routine(cours, destination);
    return;
  }
  // A copy first: the caller may give one array for both.
  const std::vector<uint32_t> source = cours;
  destination = source;
}
bool MAJRelationsCoursPourPereParService(uint32_t cours) {
  return AppelerOuFaux(CrochetsModele().Client.MAJRelationsCoursPourPere, cours);
}
bool ModifierRelationCoursParService(uint32_t relation, const TypeDomaine& semaines) {
  return AppelerOuFaux(CrochetsModele().Client.ModifierRelationCours, relation, semaines);
}
bool SupprimerCoursParService(uint32_t cours, const TypeDomaine& semaines, uint8_t etats) {
  return AppelerOuFaux(CrochetsModele().Client.SupprimerCours, cours, semaines, etats);
}
bool SupprimerTableauRelationsFamilleParService(const std::vector<uint32_t>& relations) {
  // Tested before the hook, so an empty list succeeds even when none is installed, whereas a list
  // of one relation then answers false.
  if (relations.empty()) return true;
  return AppelerOuFaux(CrochetsModele().Client.SupprimerTableauRelationsFamille, relations);
}
bool SupprimerTableauRessourceParService(const std::vector<uint32_t>& ressources, std::vector<uint32_t>* enErreur) {
  // On this path enErreur is left as it was: a caller that reuses its list must empty it first.
  // The same goes for an absent hook, where false comes back with no refused article listed.
  if (ressources.empty()) return true;
  return AppelerOuFaux(CrochetsModele().Client.SupprimerTableauRessource, ressources, enErreur);
}

// This wrapper and the next draw on the ServiceRessource group of the table, which is filled
// separately from Client: installing one group does not make the other available.
bool SupprimerLienParServiceRessource(uint32_t ressource1, uint32_t ressource2, bool memeObligatoire) {
  return AppelerOuFaux(CrochetsModele().ServiceRessource.SupprimerLien, ressource1, ressource2, memeObligatoire);
}
bool EnleverProtectionsAuTableauParServiceRessource(const std::vector<uint32_t>& ressources,
                                                    const std::vector<std::string>& groupes,
                                                    const std::vector<std::string>& utilisateurs) {
  return AppelerOuFaux(CrochetsModele().ServiceRessource.EnleverProtectionsAuTableau, ressources, groupes,
                       utilisateurs);
}

// The four server repairs use the Serveur group. A false answer may simply mean that no server
// layer is installed, so it does not prove that a repair was tried.
bool TraiterRegroupementRessourcesServeur(uint32_t ressource1, uint32_t ressource2) {
  return AppelerOuFaux(CrochetsModele().Serveur.TraiterRegroupementRessources, ressource1, ressource2);
}
bool TraiterRegroupementCourantServeur() { return AppelerOuFaux(CrochetsModele().Serveur.TraiterRegroupementCourant); }
bool TraiterRessourceRegroupementServeur(uint32_t ressource, uint32_t classe) {
  return AppelerOuFaux(CrochetsModele().Serveur.TraiterRessourceRegroupement, ressource, classe);
}
bool TraiterPromotionServeur(const std::string& identite, uint32_t classe) {
  return AppelerOuFaux(CrochetsModele().Serveur.TraiterPromotion, identite, classe);
}

// The base is passed explicitly, and nothing tells the caller whether an evaluator was there to
// empty its set.
void ViderCoursEvalues(TSupNetBase* base) {
  if (const auto& routine = CrochetsModele().Evaluateur.ViderCoursEvalues) routine(base);
}

// The result lists the weeks that are not free, so the empty domain given when no evaluator is
// installed reads as no conflict found, not as a failure.
TypeDomaine SemainesNonLibresRessource(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines) {
  const auto& routine = CrochetsModele().Evaluateur.SemainesNonLibresRessource;
  return routine ? routine(cours, ressource, semaines) : TypeDomaine{};
}
// 0 covers both a course that could not be placed and an absent evaluator.
uint32_t PlacerCoursParEvaluateur(uint32_t cours) {
  const auto& routine = CrochetsModele().Evaluateur.PlacerCours;
  return routine ? routine(cours) : 0;
}

// With no hook installed the application counts as not being in consultation mode.
bool EstModeConsultation() { return AppelerOuFaux(CrochetsModele().ModeConsultation); }

// With no hook the list of proxies is left unchanged, and the caller gets no sign of it.
void CreerServices(TNetBase* base, TListeProxiesServicesInvocables* proxies, uint32_t options) {
  if (const auto& routine = CrochetsModele().CreerServices) routine(base, proxies, options);
}

void AppliquerJeuCouleurs(uint8_t numeroSkin, const std::string& nom) {
  if (const auto& routine = CrochetsModele().AppliquerJeuCouleurs) routine(numeroSkin, nom);
}

// An absent hook gives an empty name, which a caller should be ready to receive before passing it
// to AppliquerJeuCouleurs.
std::string NomJeuCouleursApplication(int zone) {
  const auto& routine = CrochetsModele().NomJeuCouleursApplication;
  return routine ? routine(zone) : std::string();
}

// Does nothing without a display layer, so model code may call it without first testing for one.
void DemanderRafraichissementAffichage() {
  if (const auto& routine = CrochetsModele().RafraichirAffichage) routine();
}

}  // namespace tq
