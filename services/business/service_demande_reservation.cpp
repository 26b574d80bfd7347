/*
 * Manages room reservation requests: their resource, family and recipient rows, their answer, and
 * the course made for them. Creer writes a request with its rows in one transaction, then has
 * CreerCoursDepuisDemande make the course and store its number in the request, where the other
 * methods find it. Recipients are mirrored as protections on that course, rebuilt from the rows
 * after a change. ModifierEtatDemande takes a request out of the waiting state once and cuts its
 * link to the course; after that, the group changes of recipients, the room copy and the course
 * creation refuse it. The array methods pass through ExecuterSurDemandes.
 */
#include "services/business/service_demande_reservation.h"

#include <algorithm>
#include <exception>
#include <set>

#include "base/debogage/journal_debug.h"
#include "base/domaines/domaine_hebdomadaire.h"
#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/sous_famille.h"
#include "model/entities/typologie_cours.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "net/utilisateurs/types_utilisateurs.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/parameters/parametres_temps.h"
#include "services/client/acces_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_cours.h"

namespace tq {

namespace {

// Genres are handled as bit masks with one bit per genre. This mask and the next share no bit: the
// course is created with the resources of the second, and CopierSallesDansCours brings in those of
// the first.
constexpr TypeListeGenreRessource kGenreSalle = 1u << GenreSalle;
// The six low bits less the room's bit. If GenreSalle were 3, the result would be 0x3F & ~0x08 =
// 0x37.
constexpr TypeListeGenreRessource kGenresSaufSalle = 0x3F & ~kGenreSalle;
// The two states that Creer gives to its rows. Validation adds rows in the state erd_Affectes, and
// this mask keeps them out when the requested resources are listed.
constexpr TypeEnsembleEtatsRessourceDemande kEtatsInitiaux = (1u << erd_InitialLibre) | (1u << erd_InitialProblemes);

// A user who may not use the current server profile is refused (a locally
// run base has every right).
void VerifierAutoriseSurServeur() {
  // The local test comes first, so a locally run base does not consult the user base at all.
  if (!BaseCouranteLocale() && !BaseUtilisateurs().EstUtilisateurCourantAutoriseSurServeur())
    RefuserAvec<TResultatBaseDroitsInsuffisants>();
}

// The answering user: the hexadecimal login must be the current user's.
TypeIdentifiantCrypte IdentifiantRepondant(const std::string& loginHexa) {
  TypeIdentifiantCrypte identifiant{};
  try {
    identifiant = HexaVersIdentifiantCrypte(loginHexa);
  } catch (const EConvertError&) {
    // A text that is not a valid hexadecimal login gets the same refusal as another user's login,
    // so the conversion error does not reach the caller.
    RefuserAvec<TResultatBaseDroitsInsuffisants>();
  }
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  // The presence of a current user is tested before the identifier is asked for. On a local base
  // the comparison is skipped, but the text must still have been converted.
  if (!BaseCouranteLocale() && (!utilisateurs.AvecUtilisateurCourant() ||
                                !SontEgauxIdentifiantsCryptes(identifiant, utilisateurs.GetIdentifiantUtilisateurCourant())))
    RefuserAvec<TResultatBaseDroitsInsuffisants>();
  return identifiant;
}

// A failure the operation goes on after, kept in the debug log.
void NoterEchecIgnore(const std::string& etape, const std::exception& e) {
  try {
    EcrireJournalDebug("TServiceDemandeReservation." + etape + " : " + e.what() + "\r\n");
  } catch (const std::exception&) {
    // The log is a witness only: its failure never stops the operation.
  }
}

// True when no requested week is left outside the locked ones. With weeks 0b0110 requested and
// 0b0010 locked, 0b0100 remains and the answer is false. An empty request leaves nothing either,
// so it counts as fully locked and the callers refuse it; without time parameters that is the only
// case that gives true.
bool SemainesToutesVerrouillees(TParametresTemps* temps, const TypeDomaine& semaines) {
  const uint64_t demandees = BitsValides(semaines);
  const uint64_t verrouillees = temps ? DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()).Bits : 0;
  return (demandees & ~verrouillees) == 0;
}

// Both the creation and the deletion of a recipient build their designation here, so the same
// genre and text lead to the same search key.
TypeDesignationUtilisateur DesignationDestinataire(TypeGenreAdministre genre, const std::string& texte) {
  TypeDesignationUtilisateur d{};
  d.Genre = genre;
  AffecterDesignationUtilisateur(d, texte);
  return d;
}

Ref<IServiceCours> ServiceCours(TListeProxiesServicesInvocables* liste) {
  Ref<IServiceCours> service;
  GetServiceCoursDeListe(liste, service);
  return service;
}

}  // namespace

// Returns a copy. A caller that changes it has to write it back with ModifierArticle, and a copy
// taken before another write would put the old values back.
TypeDemandeReservationMemoire TServiceDemandeReservation::LireDemande(uint32_t demande) {
  TypeDemandeReservationMemoire d{};
  LireArticle(GetNetDemandeReservation(), demande, 0, &d);
  return d;
}

// For a father course the children stand in for it and its own number is not in the list; for
// another course the list is the course alone. Callers can therefore loop without asking which
// kind they have.
std::vector<uint32_t> TServiceDemandeReservation::CoursDeDemande(uint32_t cours) {
  if (TCours::EstCoursPere(cours)) return ListerCoursFils(&BaseCouranteTQ(), cours);
  return {cours};
}

// Common path of the array methods. The user check runs when this is the outermost operation, so a
// call made from inside another service operation is not checked again. SupprimerTableau turns it
// off because SupprimerDemande makes the check for each request.
Ref<IResultat> TServiceDemandeReservation::ExecuterSurDemandes(const std::vector<uint32_t>& demandes,
                                                               TypeOptionOperationTableau option,
                                                               TGenreOperationTableau genre,
                                                               const std::function<Ref<IResultat>(uint32_t)>& operation,
                                                               bool verifierAutorise) {
  TOperationService garde;
  if (verifierAutorise && garde.Profondeur() == 1) VerifierAutoriseSurServeur();
  TOptionsExecutionTableau options;
  options.genre = genre;
  // Passes this service to the array runner as the owner of a transaction around the array.
  options.transactionAutour = this;
  return ExecuterTableau(
      GetNetDemandeReservation(), demandes, option, [&](uint32_t d, uint32_t&) { return operation(d); }, options);
}

// ------------------------------------------------------------ creation

Ref<IResultat> TServiceDemandeReservation::Creer(
    uint32_t ANumeroRessourceDemandeur, uint32_t ADureeDemande, const TypeDomaineHebdomadaire& ADomaineDemande,
    uint32_t ANumeroMatiere, uint32_t ANumeroSite, uint32_t ANumeroTypologie, uint32_t AEffectif, uint32_t APlace,
    TypeEtatLorsDemande AEtatLorsDemande, const std::vector<uint32_t>& ATableauRessource,
    const std::vector<uint32_t>& ATableauRessourceProbleme, const std::vector<uint32_t>& ATableauSousFamille,
    uint32_t& ANumeroCoursCree, uint32_t& ANumeroCree) {
  // Checks the whole input first, then writes the request, its resources, families and recipients
  // in one transaction, and makes the course once that transaction has closed. Nothing is written
  // before the checks have passed.
  TOperationService operation;
  if (operation.Profondeur() == 1) VerifierAutoriseSurServeur();
  TNetRessource* ressources = GetNetRessource();
  TypeRessourceMemoire demandeur{};
  LireArticle(ressources, ANumeroRessourceDemandeur, 0, &demandeur);
  // The requester has to be a teacher, and the request has to name at least one resource.
  if (demandeur.Genre != GenreProfesseur || ATableauRessource.empty())
    RefuserAvec<TResultatBaseContexteIncorrect>();
  // A place outside the grid would make a course that no grid holds.
  if (APlace >= static_cast<uint32_t>(std::max(NombrePlacesParSemaine(), 0)))
    RefuserAvec<TResultatBaseContexteIncorrect>();
  // A site or typology of 0 means that none was given, so only other values are looked up.
  if (ANumeroSite) VerifierArticle(GetNetSite(), ANumeroSite, 0);
  if (ANumeroTypologie) VerifierArticle(GetNetTypologieCours(), ANumeroTypologie, 0);
  const TypeDomaine semaines = DomaineDepuisHebdomadaire(ADomaineDemande);
  if (SemainesToutesVerrouillees(GetParametresTemps(), semaines))
    RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  // The rooms named by the caller are sorted out here because they decide later who receives the
  // request.
  std::vector<uint32_t> sallesVoulues;
  for (const uint32_t r : ATableauRessource) {
    TypeRessourceMemoire lue{};
    LireArticle(ressources, r, 0, &lue);
    if (lue.Genre == GenreSalle) sallesVoulues.push_back(r);
  }

  ANumeroCoursCree = 0;
  ANumeroCree = 0;
  {
    Ref<IResultat> resultat;
    TGardeTransaction transaction(*this, resultat);
    TypeDemandeReservationMemoire d;
    InitialiserDemandeReservation(d);
    d.DateDemande = MaintenantParametres();
    d.Demandeur = ANumeroRessourceDemandeur;
    d.Duree = ADureeDemande;
    d.Domaine = semaines;
    d.Typologie = ANumeroTypologie;
    d.Matiere = ANumeroMatiere;
    d.Effectif = AEffectif;
    d.Site = ANumeroSite;
    d.Place = APlace;
    d.EtatLorsDemande = AEtatLorsDemande;
    // No course yet: CreerCoursDepuisDemande fills this in, and it would refuse a request whose
    // course already exists.
    d.Cours = 0;
    uint32_t demande = 0;
    CreerArticle(GetNetDemandeReservation(), &d, demande);
    // Serves only as a lookup for the row's state. With resources {4, 9} and problems {9}, row 4
    // starts as free and row 9 with problems; a problem number absent from the resources creates
    // no row.
    const std::set<uint32_t> problemes(ATableauRessourceProbleme.begin(), ATableauRessourceProbleme.end());
    for (const uint32_t r : ATableauRessource) {
      VerifierArticle(ressources, r, 0);
      TypeDemandeReservationRessourceMemoire ligne;
      ViderEnregistrementDemandeRessource(ligne);
      ligne.Demande = demande;
      ligne.Ressource = r;
      ligne.Etat = problemes.count(r) ? erd_InitialProblemes : erd_InitialLibre;
      uint32_t cree = 0;
      CreerArticle(GetNetDemandeReservationRessource(), &ligne, cree);
    }
    for (const uint32_t f : ATableauSousFamille) {
      VerifierArticle(GetNetSousFamille(), f, 0);
      TypeDemandeReservationFamilleMemoire ligne;
      InitialiserDemandeReservationFamille(ligne);
      ligne.Demande = demande;
      ligne.SousFamille = f;
      uint32_t cree = 0;
      CreerArticle(GetNetDemandeReservationFamille(), &ligne, cree);
    }
    // Named rooms take precedence. Without one, the rooms matching the site, headcount and
    // subfamilies are searched, so that the request still reaches the people in charge of suitable
    // rooms.
    std::vector<uint32_t> salles = sallesVoulues;
    if (salles.empty()) TSalle::ListerSallesPourDemande(ANumeroSite, AEffectif, ATableauSousFamille, salles);
    // Sets, because several rooms can share a group or a login, which must then be added once.
    std::set<std::string> groupes, logins;
    if (!TDemandeReservation::ListerDestinatairesSalles(salles, groupes, logins))
      TDemandeReservation::ListerDestinatairesParDefaut(ANumeroRessourceDemandeur, groupes, logins);
    // Logins go first here, while the listing calls above take the groups first; both are
    // collections of strings, so a swap would go unnoticed by the compiler. The request has no
    // course yet, so this call sets no protection; the course creation does that.
    AjouterDestinataires(demande, {logins.begin(), logins.end()}, {groupes.begin(), groupes.end()});
    // Set before the course is attempted, so the number of the request is already in place if that
    // step fails.
    ANumeroCree = demande;
  }
  // The request stays when its course cannot be made: CreerCoursTableau
  // completes it later.
  CreerCoursDepuisDemande(ANumeroCree, ANumeroCoursCree);
  return nullptr;
}

// ------------------------------------------------------------ recipients

void TServiceDemandeReservation::AjouterDestinataire(uint32_t demande, TypeGenreAdministre genre,
                                                     const std::string& texte) {
  VerifierArticle(GetNetDemandeReservation(), demande, 0);
  TypeDemandeReservationDestinataireMemoire r;
  InitialiserDemandeReservationDestinataire(r);
  r.Demande = demande;
  r.Designation = DesignationDestinataire(genre, texte);
  // Adding a recipient who is already there is not an error and leaves a single row.
  if (TDemandeReservationDestinataire::Chercher(demande, r.Designation)) return;
  uint32_t cree = 0;
  CreerArticle(GetNetDemandeReservationDestinataire(), &r, cree);
}

void TServiceDemandeReservation::AjouterDestinataires(uint32_t demande, const std::vector<std::string>& logins,
                                                      const std::vector<std::string>& groupes) {
  // Once answered, a request no longer accepts recipients.
  if (LireDemande(demande).EtatDemande != tdrDemandeAttente)
    RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  // Each recipient is tried separately: one that fails is logged and the others are still added.
  // The deletion works the other way, where a failure goes up to the caller.
  auto ajouter = [&](TypeGenreAdministre genre, const std::string& texte) {
    try {
      AjouterDestinataire(demande, genre, texte);
    } catch (const std::exception& e) {
      NoterEchecIgnore("AjouterDestinataire", e);
    }
  };
  for (const std::string& l : logins) ajouter(TypeGenreAdministre::User, l);
  for (const std::string& g : groupes) ajouter(TypeGenreAdministre::Grp, g);
  // Done once after both loops, since it rebuilds the protections from all the rows and not just
  // from the new ones.
  AppliquerProtectionsDemande(demande);
}

void TServiceDemandeReservation::SupprimerDestinataire(uint32_t demande, TypeGenreAdministre genre,
                                                       const std::string& texte) {
  // Removes one recipient but never the last. An unknown recipient is ignored, even when a single
  // one is left.
  VerifierArticle(GetNetDemandeReservation(), demande, 0);
  const uint32_t trouve = TDemandeReservationDestinataire::Chercher(demande, DesignationDestinataire(genre, texte));
  std::vector<uint32_t> tous;
  TDemandeReservationDestinataire::ListerDestinataires(demande, kGenresAdministreTous, tous);
  // Users and groups count together. If a request has two recipients and both are to be removed,
  // the first goes, the second finds a list of one and is refused, and that refusal ends
  // SupprimerDestinataires inside its transaction.
  if (trouve && tous.size() <= 1) RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  if (trouve) SupprimerArticle(GetNetDemandeReservationDestinataire(), trouve);
}

Ref<IResultat> TServiceDemandeReservation::SupprimerDestinataires(uint32_t demande,
                                                                  const std::vector<std::string>& logins,
                                                                  const std::vector<std::string>& groupes) {
  if (LireDemande(demande).EtatDemande != tdrDemandeAttente)
    RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  for (const std::string& l : logins) SupprimerDestinataire(demande, TypeGenreAdministre::User, l);
  for (const std::string& g : groupes) SupprimerDestinataire(demande, TypeGenreAdministre::Grp, g);
  AppliquerProtectionsDemande(demande);
  return resultat;
}

// Makes the course's protections match the recipient rows by removing the old ones and creating
// one for each user and group. It reads the request again from the table, so the course number
// must have been written before the call. Without an existing course it does nothing.
void TServiceDemandeReservation::AppliquerProtectionsDemande(uint32_t demande) {
  const uint32_t cours = LireDemande(demande).Cours;
  if (!cours || !TCours::Existe(cours)) return;
  Ref<IServiceCours> service = ServiceCours(ListeProxies());
  service->SupprimerProtections(cours);
  // Each genre is paired with the mask bit that selects it in the listing, 2 for users and 1 for
  // groups; the two halves of a pair have to agree.
  for (const auto& [genre, bit] : {std::pair{TypeGenreAdministre::User, 1u << 1}, {TypeGenreAdministre::Grp, 1u << 0}}) {
    std::vector<std::string> textes;
    TDemandeReservationDestinataire::ListerTextesDestinataires(demande, static_cast<TypeEnsembleGenresAdministre>(bit),
                                                               textes);
    for (const std::string& t : textes) service->CreerProtection(cours, genre, t);
  }
}

Ref<IResultat> TServiceDemandeReservation::AjouterDemandeReservationDestinatairesTableau(
    const std::vector<uint32_t>& ATableauDemandeReservation, const std::vector<std::string>& ATableauLoginUtilisateur,
    const std::vector<std::string>& ATableauNomGroupeUtilisateurs, TypeOptionOperationTableau AOption) {
  return ExecuterSurDemandes(ATableauDemandeReservation, AOption, TGenreOperationTableau::Modification,
                             [&](uint32_t d) {
                               AjouterDestinataires(d, ATableauLoginUtilisateur, ATableauNomGroupeUtilisateurs);
                               return Ref<IResultat>();
                             });
}

Ref<IResultat> TServiceDemandeReservation::SupprimerDemandeReservationDestinatairesTableau(
    const std::vector<uint32_t>& ATableauDemandeReservation, const std::vector<std::string>& ATableauLoginUtilisateur,
    const std::vector<std::string>& ATableauNomGroupeUtilisateurs, TypeOptionOperationTableau AOption) {
  return ExecuterSurDemandes(ATableauDemandeReservation, AOption, TGenreOperationTableau::Suppression,
                             [&](uint32_t d) {
                               return SupprimerDestinataires(d, ATableauLoginUtilisateur, ATableauNomGroupeUtilisateurs);
                             });
}

// ------------------------------------------------------------ answers

Ref<IResultat> TServiceDemandeReservation::ModifierEtatDemande(uint32_t demande, TypeEtatDemandeReservation etat,
                                                               const std::string& loginHexa) {
  // The waiting state is where a request starts and cannot be set again; tdrDemandeRefusee is the
  // highest value accepted.
  if (etat == tdrDemandeAttente || etat > tdrDemandeRefusee) RefuserAvec<TResultatBaseContexteIncorrect>();
  TypeDemandeReservationMemoire d = LireDemande(demande);
  // Tested before the general refusal of answered requests, so that repeating the same answer is
  // reported as a cancellation without error and not as a failure.
  if (d.EtatDemande == etat) RefuserAvec<TResultatBaseAnnulationTraitementSansErreur>();
  if (SemainesToutesVerrouillees(GetParametresTemps(), d.Domaine))
    RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  if (d.EtatDemande != tdrDemandeAttente) RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  // Validation and refusal are answers, so they need the current user's login. For a cancellation
  // the login text is not even read.
  const bool repond = etat == tdrDemandeValidee || etat == tdrDemandeRefusee;
  const TypeIdentifiantCrypte repondant = repond ? IdentifiantRepondant(loginHexa) : TypeIdentifiantCrypte{};

  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  Ref<IServiceCours> service = ServiceCours(ListeProxies());
  // Cancelling or refusing gives the booked time back by deleting the course; a request whose
  // course is already gone goes straight on to the state change.
  if (etat == tdrDemandeAnnulee || etat == tdrDemandeRefusee) {
    if (d.Cours && TCours::Existe(d.Cours)) {
      try {
        // The empty state set matters: the course was placed as Impose, and a set containing that
        // state would make the course service leave such a course in place.
        Ref<IResultat> suppression =
            service->SupprimerTableau({d.Cours}, DOMAINE_COMPLET, TypeEnsembleEtatCours{0}, OOT_AnnulerSiErreur);
      } catch (const std::exception&) {
        RefuserAvec<TResultatBaseSuppressionElementImpossible>();
      }
    }
  } else {
    TypeCoursMemoire cours{};
    // A request can be validated only while it still has a course to read the rooms from.
    if (!d.Cours || !TCours::LireCopie(d.Cours, cours)) RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
    const std::string login = DecrypterIdentifiant(repondant);
    bool note = false;
    for (const uint32_t k : CoursDeDemande(d.Cours)) {
      TypeCoursMemoire c{};
      // Children that are not placed hold no room at a definite time, so they bring nothing to the
      // record.
      if (!TCours::Lire(k, c) || !EstCoursPlace(c.Etat)) continue;
      std::vector<uint32_t> relations;
      // Only the rooms held during the requested weeks are taken.
      TRelationCours::ListerRelationsCoursGenreSemaines(k, GenreSalle, d.Domaine, relations);
      for (const uint32_t r : relations) {
        TypeRelationCoursMemoire rel{};
        if (!TRelationCours::Lire(r, rel)) continue;
        TypeDemandeReservationRessourceMemoire ligne;
        ViderEnregistrementDemandeRessource(ligne);
        ligne.Demande = demande;
        ligne.Ressource = rel.Ressource;
        // The assigned rooms are added beside the rows made at creation, so the request keeps both
        // what was asked for and what was granted.
        ligne.Etat = erd_Affectes;
        uint32_t cree = 0;
        CreerArticle(GetNetDemandeReservationRessource(), &ligne, cree);
        note = true;
      }
      service->ModifierProtection(d.Cours, static_cast<TypeProtectionAcces>(c.Protection), login);
    }
    // A validation that found no room on any placed course is refused; the refusal is raised
    // inside the transaction opened above.
    if (!note) RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  }
  // The whole record read at the start is written back below, so without this line the old course
  // number would return to the table. After a validation the course lives on, but the request no
  // longer leads to it.
  d.Cours = 0;
  d.EtatDemande = etat;
  d.DateReponse = MaintenantParametres();
  // A cancellation leaves this field alone, although it does set the answer date.
  if (repond) d.Repondant = repondant;
  ModifierArticle(GetNetDemandeReservation(), demande, &d);
  return resultat;
}

Ref<IResultat> TServiceDemandeReservation::ModifierEtatDemandeTableau(
    const std::vector<uint32_t>& ATableauDemandeReservation, TypeEtatDemandeReservation AEtatDemande,
    const std::string& ALoginUtilisateurEnHexa, TypeOptionOperationTableau AOption) {
  return ExecuterSurDemandes(ATableauDemandeReservation, AOption, TGenreOperationTableau::Modification,
                             [&](uint32_t d) { return ModifierEtatDemande(d, AEtatDemande, ALoginUtilisateurEnHexa); });
}

// ------------------------------------------------------------ rooms into the course

void TServiceDemandeReservation::CopierSallesDansCours(uint32_t demande) {
  // Needs a waiting request that is still linked to an existing course, since the rooms go into
  // that course.
  const TypeDemandeReservationMemoire d = LireDemande(demande);
  TypeCoursMemoire cours{};
  if (d.EtatDemande != tdrDemandeAttente || !d.Cours || !TCours::LireCopie(d.Cours, cours))
    RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  std::vector<uint32_t> salles;
  // Both initial states are listed, so rooms that had problems when the request was made are
  // copied like the free ones.
  TDemandeReservationRessource::ListerRessources(demande, kGenreSalle, salles, kEtatsInitiaux);
  Ref<IServiceCours> service = ServiceCours(ListeProxies());
  for (const uint32_t k : CoursDeDemande(d.Cours)) {
    // A fresh list for each course: the call below continues after errors and reports success, so
    // an empty destination is the sign that this course was not changed.
    std::vector<uint32_t> destination;
    Ref<IResultat> r = service->RemplacerRessourcesPourTableau({k}, destination, 0, salles,
                                                              DomaineVersHebdomadaire(d.Domaine), false,
                                                              OOT_ContinuerSiErreurRetourSucces);
    if (destination.empty()) RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  }
}

Ref<IResultat> TServiceDemandeReservation::CopierSallesDemandeReservationDansCoursAssocie(
    const std::vector<uint32_t>& ATableauDemandeReservation, TypeOptionOperationTableau AOption) {
  return ExecuterSurDemandes(ATableauDemandeReservation, AOption, TGenreOperationTableau::Suppression,
                             [&](uint32_t d) {
                               CopierSallesDansCours(d);
                               return Ref<IResultat>();
                             });
}

// ------------------------------------------------------------ deletion

Ref<IResultat> TServiceDemandeReservation::SupprimerDemande(uint32_t demande, bool force) {
  // Deletes a request with its rows; a waiting one goes only when forced. The user check is made
  // at any depth here, unlike in Creer. Nothing in this method deletes a course.
  const TypeDemandeReservationMemoire d = LireDemande(demande);
  VerifierAutoriseSurServeur();
  if (d.EtatDemande == tdrDemandeAttente && !force) RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  std::vector<uint32_t> lignes;
  ListerFamillesDeDemande(demande, lignes);
  for (const uint32_t f : lignes) SupprimerArticle(GetNetDemandeReservationFamille(), f);
  // Cleared between the listings, so that a row number from one table is never used to delete from
  // the next.
  lignes.clear();
  TDemandeReservationDestinataire::ListerDestinataires(demande, kGenresAdministreTous, lignes);
  for (const uint32_t r : lignes) SupprimerArticle(GetNetDemandeReservationDestinataire(), r);
  lignes.clear();
  // The masks are wide on purpose: the six genre bits, and eight state bits where kEtatsInitiaux
  // sets two, so that the rows added by a validation are not left out.
  TDemandeReservationRessource::ListerLignes(demande, 0x3F, lignes, 0xFF);
  for (const uint32_t l : lignes) SupprimerArticle(GetNetDemandeReservationRessource(), l);
  // Last, because the rows above name the request by its number.
  SupprimerArticle(GetNetDemandeReservation(), demande);
  return resultat;
}

Ref<IResultat> TServiceDemandeReservation::SupprimerTableau(const std::vector<uint32_t>& ATableauDemandeReservation,
                                                            bool AOnForce, TypeOptionOperationTableau AOption) {
  // (each deletion checks the user itself)
  return ExecuterSurDemandes(ATableauDemandeReservation, AOption, TGenreOperationTableau::Suppression,
                             [&](uint32_t d) { return SupprimerDemande(d, AOnForce); }, false);
}

// Called for a course about to disappear: the course must still exist, so the link has to be cut
// before the deletion. The request itself stays, and if it is still waiting CreerCoursTableau can
// give it a new course.
Ref<IResultat> TServiceDemandeReservation::SupprimerLienDuCours(uint32_t ANumeroCours) {
  TOperationService operation;
  if (operation.Profondeur() == 1) VerifierAutoriseSurServeur();
  if (!TCours::Existe(ANumeroCours)) RefuserAvec<TResultatBaseContexteIncorrect>();
  TNetDemandeReservation* demandes = GetNetDemandeReservation();
  // The index is searched with a zeroed key in which only the course is set. A result of 0 means
  // that no request leads to this course, which is an ordinary case and returns without error.
  TypeDemandeReservationMemoire cle{};
  cle.Cours = ANumeroCours;
  const uint32_t demande = XiChercherNumero(demandes->GetXi(), TNetDemandeReservation::kIndexCours, &cle);
  if (!demande) return nullptr;
  TypeDemandeReservationMemoire d = LireDemande(demande);
  d.Cours = 0;
  ModifierArticle(demandes, demande, &d);
  return nullptr;
}

// ------------------------------------------------------------ the course

Ref<IResultat> TServiceDemandeReservation::CreerCoursDepuisDemande(uint32_t demande, uint32_t& cours) {
  cours = 0;
  TypeDemandeReservationMemoire d = LireDemande(demande);
  // A stored number whose course no longer exists does not block the call, so a lost course can be
  // made again.
  if ((d.Cours && TCours::Existe(d.Cours)) || d.EtatDemande != tdrDemandeAttente)
    RefuserAvec<TResultatBaseAnnulationTraitementAvecErreur>();
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  const TypeDomaineHebdomadaire semaines = DomaineVersHebdomadaire(d.Domaine);
  uint32_t matiere = d.Matiere;
  // Without a subject the course gets a general one named by the room reservation label, cut to 30
  // characters, which is looked up and created if missing.
  if (!matiere) matiere = ChercherOuCreerMatiere(GetLibelleReservationSalles().substr(0, 30), 0);
  std::vector<uint32_t> ressources;
  // Rooms are left out: they enter the course later through CopierSallesDansCours.
  TDemandeReservationRessource::ListerRessources(demande, kGenresSaufSalle, ressources, kEtatsInitiaux);
  // One week set for each resource, all alike, because the creation takes the two arrays side by
  // side.
  const TDomaineDynArray domaines(ressources.size(), semaines);
  Ref<IServiceCours> service = ServiceCours(ListeProxies());
  Ref<IResultat> r = service->Creer(matiere, d.Duree, ressources, domaines, false, semaines, semaines,
                                    NombreSemainesDomaine(semaines), false, false, cours);
  // The built-in owner is the supervisor.
  r = service->CreerProtection(cours, TypeGenreAdministre::User, std::string(kIdentifiantSuperviseur));
  std::vector<uint32_t> destination;
  if (d.Typologie)
    r = service->ModifierTypologieTableau({cours}, d.Typologie, semaines, destination, OOT_ContinuerSiErreurRetourSucces);
  try {
    uint32_t place = 0;
    // The course goes to the exact place asked for, in the state Impose.
    r = service->ModifierPlaceSurDomaine(cours, place, d.Place, Impose, semaines, true, false, false,
                                         TypeEnsembleEtatCours{1u << Impose}, semaines);
  } catch (const std::exception& e) {
    // The course stays, to be placed by hand.
    NoterEchecIgnore("CreerCoursDepuisDemande", e);
  }
  // Like the typology and the site, the headcount is applied with the option that goes on after
  // errors, so a detail that cannot be set does not undo the course.
  if (d.Effectif) r = service->ModifierEffectifTableau({cours}, d.Effectif, OOT_ContinuerSiErreurRetourSucces);
  if (d.Site) {
    destination.clear();
    r = service->ModifierSiteTableau({cours}, d.Site, semaines, destination, OOT_ContinuerSiErreurRetourSucces);
  }
  // Stored before the protections are applied, because AppliquerProtectionsDemande reads the
  // request again and would find no course.
  d.Cours = cours;
  ModifierArticle(GetNetDemandeReservation(), demande, &d);
  AppliquerProtectionsDemande(demande);
  return resultat;
}

Ref<IResultat> TServiceDemandeReservation::CreerCoursTableau(const std::vector<uint32_t>& ATableauDemandeReservation,
                                                             std::vector<uint32_t>& ATableauCoursCrees,
                                                             TypeOptionOperationTableau AOption) {
  ATableauCoursCrees.clear();
  // A set, so the numbers come back in ascending order and not in the order of the requests.
  std::set<uint32_t> crees;
  Ref<IResultat> resultat = ExecuterSurDemandes(ATableauDemandeReservation, AOption, TGenreOperationTableau::Creation,
                                                [&](uint32_t d) {
                                                  uint32_t cours = 0;
                                                  Ref<IResultat> r = CreerCoursDepuisDemande(d, cours);
                                                  // Reached only when the creation did not throw, so a
                                                  // refused request leaves no 0 among the created
                                                  // courses.
                                                  crees.insert(cours);
                                                  return r;
                                                });
  ATableauCoursCrees.assign(crees.begin(), crees.end());
  return resultat;
}

void TServiceDemandeReservation::DeclarerProxies() {
  DeclarerProxy(IServiceDemandeReservation::IID, NouveauProxyArticles(InfoInterface<IServiceDemandeReservation>()));
}

TQ_DECLARER_CLASSE(TServiceDemandeReservation);

namespace {
// The initialiser registers the factory during static initialisation; the constant itself is not
// read here.
const bool gDemandeReservationRecense = RecenserService(43, &FabriquerService<TServiceDemandeReservation>);
}  // namespace

}  // namespace tq
