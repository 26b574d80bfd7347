// The hooks through which the model reaches the layers above it: the client
// routines of the business services, the course evaluator, the repairs that
// the published service asks of the server, the resource service's repairs,
// the creation of a base's
// services, the host's save dialog and its colour schemes. Those layers install them at start-up; until then each is
// absent: a client routine answers false (as a service that is not
// registered would), a repair false, the others do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/core/interface.h"
#include "base/domaines/type_domaine.h"

namespace tq {

class TNetBase;
class TSupNetBase;
class TListeProxiesServicesInvocables;
class TStream;
struct IResultat;
struct TypeSMSTypeMemoire;

// Each calls one operation of a business service through the current
// base's proxy, catches every exception and answers whether no failure came
// back; a created article becomes current in its local table.
struct TRoutinesParService {
  std::function<bool(const std::string& nom)> CreerCivilite;
  std::function<bool(const std::string& nom, int32_t tempsAnnuel, int32_t t1, int32_t t3)> CreerStatutProfesseur;
  std::function<bool(uint32_t statut, bool defaut)> ModifierDefautStatutProfesseur;
  std::function<bool(bool defaut)> ModifierDefautStatutProfesseurCourant;
  std::function<bool(int32_t valeur)> CreerPonderation;
  std::function<bool(int32_t position, bool avecInversion)> ModifierNoOrdreProgrammeContenuCourant;
  std::function<bool(const std::string& nom, int32_t structure)> CreerTypologieCours;
  std::function<bool(uint32_t relation)> SupprimerRelationCours;
  std::function<bool(uint32_t cours, uint32_t ressource)> SupprimerRelationCoursCoursEtRessource;
  std::function<bool(const std::string& code, const std::string& libelle)> CreerMatiere;
  std::function<bool(const std::string& libelle, uint32_t modele)> CreerCalendrier;
  std::function<bool()> SupprimerApportMatiereCourant;
  std::function<bool()> SupprimerPersonnalisationCursusCourante;
  std::function<bool()> MettreA0CalendrierPersonnalisationCursusCourante;
  std::function<bool(uint32_t ressource, uint32_t apport, bool coche)> CreerOuModifierCochePersonnalisationCursus;
  std::function<bool(uint32_t ressource, int32_t drapeau, const TypeDomaine& semaines)>
      MettreAJourDomaineModifieRessource;
  // The first course of the service's answer.
  std::function<uint32_t(uint32_t cours, uint32_t typologie, const TypeDomaine& semaines)> ModifierTypologieCours;
  // The site rules, through the site service (pause 1 to 3).
  std::function<bool(uint8_t activation)> ModifierActivationSite;
  std::function<bool(int32_t pause, bool active)> ModifierActivationPauseSite;
  std::function<bool(int32_t pause, int32_t place)> ModifierPositionPauseSite;
  std::function<bool(uint32_t maximum)> ModifierMaxChangementsProfSite;
  std::function<bool(uint32_t maximum)> ModifierMaxChangementsElevesSite;
  // A resource of the genre with its code, name and first name, then the
  // resource service's three further arguments.
  std::function<bool(uint8_t genre, const std::string& code, const std::string& nom, const std::string& prenom,
                     int32_t argument1, int32_t argument2, int32_t argument3)>
      CreerRessource;
  // The current room takes that site.
  std::function<bool(uint32_t site)> ModifierSiteSalleCourante;
  // The course availabilities of a course (genre: a TypeGenreDisponibilite):
  // one block added; a genre's blocks taken off a place range on some weeks;
  // every block of a genre deleted.
  std::function<bool(uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre, const TypeDomaine& semaines)>
      AjouterDisponibiliteCours;
  std::function<bool(uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre, const TypeDomaine& semaines)>
      EnleverDisponibiliteCours;
  std::function<bool(uint32_t cours, uint8_t genre)> SupprimerDisponibilitesCoursDuGenre;
  // A letter template of that file (its name and content), label, category,
  // recipient kind, creation date and flags; article: the new template.
  std::function<bool(const std::string& nomFichier, TStream& contenu, const std::string& libelle, int32_t categorie,
                     int32_t destinataire, double dateCreation, bool modifiable, bool defaut, uint32_t& article)>
      CreerLettreType;
  // An SMS template made on that record.
  std::function<bool(const TypeSMSTypeMemoire& modele)> CreerSMSTypeSurModele;
  // A web-publication variable (type: a TypeHttpVariable); the current
  // variable's value, its published flag, the current variable deleted.
  std::function<bool(uint32_t identPere, const std::string& nom, uint32_t indice, const std::string& valeur,
                     uint8_t type, bool publie, bool modifie)>
      CreerPublicationSurInternet;
  std::function<bool(const std::string& valeur, bool modifie)> ModifierValeurPublicationSurInternetCourante;
  std::function<bool(bool publie, bool modifie)> ModifierPubliePublicationSurInternetCourante;
  std::function<bool()> SupprimerPublicationSurInternetCourante;
  // The course after compaction (0: none came back).
  std::function<uint32_t(uint32_t cours)> CompacterCours;
  // The course split so that one course holds the weeks (nombre of them
  // taken from the course's own): that one and the one keeping the others.
  std::function<bool(uint32_t cours, const TypeDomaine& semaines, uint32_t nombre, uint32_t& dansFraction,
                     uint32_t& horsFraction)>
      FractionnerCours;
  // The courses after compaction into destination.
  std::function<void(const std::vector<uint32_t>& cours, std::vector<uint32_t>& destination)> CompacterTableauCours;
  std::function<bool(uint32_t cours)> MAJRelationsCoursPourPere;
  std::function<bool(uint32_t relation, const TypeDomaine& semaines)> ModifierRelationCours;
  // The course's weeks within semaines; etats: the states whose lock holds.
  std::function<bool(uint32_t cours, const TypeDomaine& semaines, uint8_t etats)> SupprimerCours;
  // Called only with at least one element.
  std::function<bool(const std::vector<uint32_t>& relations)> SupprimerTableauRelationsFamille;
  // enErreur (may be none): the articles the service refused.
  std::function<bool(const std::vector<uint32_t>& ressources, std::vector<uint32_t>* enErreur)>
      SupprimerTableauRessource;
};

// Operations of the resource service of the current base (IServiceRessource)
// that the base tests' repairs use; each answers whether no failure came back.
struct TServiceRessourceModele {
  std::function<bool(uint32_t ressource1, uint32_t ressource2, bool memeObligatoire)> SupprimerLien;
  // The protections of those rooms given to those groups and those users
  // (their login names).
  std::function<bool(const std::vector<uint32_t>& ressources, const std::vector<std::string>& groupes,
                     const std::vector<std::string>& utilisateurs)>
      EnleverProtectionsAuTableau;
};

// Repairs of the base tests carried out by the server's resource service;
// each answers true when the server's answer exists locally / no error came.
struct TRoutinesServeur {
  std::function<bool(uint32_t ressource1, uint32_t ressource2)> TraiterRegroupementRessources;
  std::function<bool()> TraiterRegroupementCourant;
  std::function<bool(uint32_t ressource, uint32_t classe)> TraiterRessourceRegroupement;
  std::function<bool(const std::string& identite, uint32_t classe)> TraiterPromotion;
};

// The family service of the current base (IServiceFamille). Each answers
// the operation's result as a counted reference (none: success), and may
// raise. Genres: a set of family genres, bit n for genre n.
struct TServiceFamilleModele {
  // creee: the new family's article (0: none).
  std::function<Ref<IResultat>(uint8_t genres, const std::string& nom, uint32_t& creee)> Creer;
  std::function<Ref<IResultat>(uint32_t famille, const std::string& nom)> ModifierNom;
  // option: a TypeOptionOperationTableau.
  std::function<Ref<IResultat>(const std::vector<uint32_t>& familles, uint8_t option)> SupprimerTableau;
  std::function<Ref<IResultat>(uint32_t famille, uint8_t genre)> AjouterGenre;
};

struct TCrochetsEvaluateur {
  // Empties the evaluator's set of evaluated courses of the base (which may
  // not be the current one).
  std::function<void(TSupNetBase* base)> ViderCoursEvalues;
  // Evaluates the course over every place of the week on the weeks given,
  // into per-place values (parPlace) or a per-place diagnosis, and answers
  // for each place whether it is free (its week set, or its symptoms 1 to 4,
  // shares nothing with the weeks); false when nothing was evaluated.
  std::function<bool(uint32_t cours, const TypeDomaine& semaines, bool parPlace, std::vector<uint8_t>& libres)>
      PlacesLibresCours;
  // The weeks of semaines on which the resource is not free at the
  // course's places (its other courses, its unavailabilities).
  std::function<TypeDomaine(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines)>
      SemainesNonLibresRessource;
  // Places the course on its wished weeks; the course that results (0: not
  // placed).
  std::function<uint32_t(uint32_t cours)> PlacerCours;
};

// The save dialog of the global data module: shown with its title, file
// name and initial folder; answers false when cancelled, else the chosen
// folder and file name.
struct TDialogueEnregistrement {
  std::string Titre;
  std::string NomFichier;
  std::string Dossier;
};

// CreerServices' options.
inline constexpr uint32_t kServicesSansGestionProxies = 1;

struct TCrochetsModele {
  TRoutinesParService Client;
  TRoutinesServeur Serveur;
  TServiceFamilleModele ServiceFamille;
  TServiceRessourceModele ServiceRessource;
  TCrochetsEvaluateur Evaluateur;
  // Whether the data-server login entered consultation mode; none: it did not.
  std::function<bool()> ModeConsultation;
  // The local implementations of the business services of a base, into its
  // list of local proxies.
  std::function<void(TNetBase* base, TListeProxiesServicesInvocables* proxies, uint32_t options)> CreerServices;
  // None: every save under a new name is cancelled.
  std::function<bool(TDialogueEnregistrement& dialogue)> DialogueEnregistrement;
  // Looks nom up (exact name) in the application's named colour schemes and,
  // when found, gives the skin data of number numeroSkin its colours.
  std::function<void(uint8_t numeroSkin, const std::string& nom)> AppliquerJeuCouleurs;
  // The name of the application's colour scheme of that skinned area (0 to
  // 2), the default of the user's choice.
  std::function<std::string(int zone)> NomJeuCouleursApplication;
  // Tells the application that its display must be refreshed.
  std::function<void()> RafraichirAffichage;
};

// Installed by the layers above (assign the members they provide).
TCrochetsModele& CrochetsModele();

// ---- the routines, absent: false
bool CreerCiviliteParService(const std::string& nom);
bool CreerStatutProfesseurParService(const std::string& nom, int32_t tempsAnnuel, int32_t t1, int32_t t3);
bool ModifierDefautStatutProfesseurParService(uint32_t statut, bool defaut);
bool ModifierDefautStatutProfesseurCourantParService(bool defaut);
bool CreerPonderationParService(int32_t valeur);
bool ModifierNoOrdreProgrammeContenuCourantParService(int32_t position, bool avecInversion);
bool CreerTypologieCoursParService(const std::string& nom, int32_t structure);
bool SupprimerRelationCoursParService(uint32_t relation);
bool SupprimerRelationCoursCoursEtRessourceParService(uint32_t cours, uint32_t ressource);
// code is a string[16], libelle a string[30].
bool CreerMatiereParService(const std::string& code, const std::string& libelle);
// modele: a calendar article, 0 for none.
bool CreerCalendrierParService(const std::string& libelle, uint32_t modele);
bool SupprimerApportMatiereCourantParService();
bool SupprimerPersonnalisationCursusCouranteParService();
bool MettreA0CalendrierPersonnalisationCursusCouranteParService();
bool CreerOuModifierCochePersonnalisationCursusParService(uint32_t ressource, uint32_t apport, bool coche);
bool MettreAJourDomaineModifieRessourceParService(uint32_t ressource, int32_t drapeau, const TypeDomaine& semaines);
// Absent: the given course.
uint32_t ModifierTypologieCoursParService(uint32_t cours, uint32_t typologie, const TypeDomaine& semaines);
bool ModifierActivationSiteParService(uint8_t activation);
bool ModifierActivationPauseSiteParService(int32_t pause, bool active);
bool ModifierPositionPauseSiteParService(int32_t pause, int32_t place);
bool ModifierMaxChangementsProfSiteParService(uint32_t maximum);
bool ModifierMaxChangementsElevesSiteParService(uint32_t maximum);
bool CreerRessourceParService(uint8_t genre, const std::string& code, const std::string& nom,
                              const std::string& prenom, int32_t argument1, int32_t argument2, int32_t argument3);
bool ModifierSiteSalleCouranteParService(uint32_t site);
bool AjouterDisponibiliteCoursParService(uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre,
                                         const TypeDomaine& semaines);
bool EnleverDisponibiliteCoursParService(uint32_t cours, int32_t premiere, int32_t derniere, uint8_t genre,
                                         const TypeDomaine& semaines);
bool SupprimerDisponibilitesCoursDuGenreParService(uint32_t cours, uint8_t genre);
// article is 0 unless the template was made.
bool CreerLettreTypeParService(const std::string& nomFichier, TStream& contenu, const std::string& libelle,
                               int32_t categorie, int32_t destinataire, double dateCreation, bool modifiable,
                               bool defaut, uint32_t& article);
bool CreerSMSTypeSurModeleParService(const TypeSMSTypeMemoire& modele);
// nom is a string[30], valeur a string[255].
bool CreerPublicationSurInternetParService(uint32_t identPere, const std::string& nom, uint32_t indice,
                                           const std::string& valeur, uint8_t type, bool publie, bool modifie);
bool ModifierValeurPublicationSurInternetCouranteParService(const std::string& valeur, bool modifie);
bool ModifierPubliePublicationSurInternetCouranteParService(bool publie, bool modifie);
bool SupprimerPublicationSurInternetCouranteParService();
// Absent: 0.
uint32_t CompacterCoursParService(uint32_t cours);
// Absent: false.
bool FractionnerCoursParService(uint32_t cours, const TypeDomaine& semaines, uint32_t nombre, uint32_t& dansFraction,
                                uint32_t& horsFraction);
// Absent: the destination is the source.
void CompacterTableauCoursParService(const std::vector<uint32_t>& cours, std::vector<uint32_t>& destination);
bool MAJRelationsCoursPourPereParService(uint32_t cours);
bool ModifierRelationCoursParService(uint32_t relation, const TypeDomaine& semaines);
bool SupprimerCoursParService(uint32_t cours, const TypeDomaine& semaines, uint8_t etats);
// Both: an empty array succeeds without a call.
bool SupprimerTableauRelationsFamilleParService(const std::vector<uint32_t>& relations);
bool SupprimerTableauRessourceParService(const std::vector<uint32_t>& ressources,
                                         std::vector<uint32_t>* enErreur = nullptr);

bool SupprimerLienParServiceRessource(uint32_t ressource1, uint32_t ressource2, bool memeObligatoire);
bool EnleverProtectionsAuTableauParServiceRessource(const std::vector<uint32_t>& ressources,
                                                    const std::vector<std::string>& groupes,
                                                    const std::vector<std::string>& utilisateurs);

bool TraiterRegroupementRessourcesServeur(uint32_t ressource1, uint32_t ressource2);
bool TraiterRegroupementCourantServeur();
bool TraiterRessourceRegroupementServeur(uint32_t ressource, uint32_t classe);
bool TraiterPromotionServeur(const std::string& identite, uint32_t classe);

void ViderCoursEvalues(TSupNetBase* base);
// Absent: every week free / nothing placed.
TypeDomaine SemainesNonLibresRessource(uint32_t cours, uint32_t ressource, const TypeDomaine& semaines);
uint32_t PlacerCoursParEvaluateur(uint32_t cours);
bool EstModeConsultation();
void CreerServices(TNetBase* base, TListeProxiesServicesInvocables* proxies, uint32_t options);
void AppliquerJeuCouleurs(uint8_t numeroSkin, const std::string& nom);
// Absent: empty.
std::string NomJeuCouleursApplication(int zone);
void DemanderRafraichissementAffichage();

}  // namespace tq
