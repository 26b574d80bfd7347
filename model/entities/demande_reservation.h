// The reservation requests "DEMRESERVATION": a requesting resource asks for
// a duration at a wished place over a set of weeks, with an optional
// typology, subject and site, and the state of its answer. The requests
// exist from layout 7.0.0.0 on (stored in 102 bytes: 4 unused bytes, then
// the IDENT; no older reader). A request whose requester is missing is
// deleted by its verifier; one whose course is missing loses its course.
//
// The routines work on the current base's tables and keep the cursors of
// the tables they do not say they move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/temps/date_heure.h"
#include "net/cryptage/cryptage.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

enum TypeEtatDemandeReservation : uint8_t {
  tdrDemandeAttente = 0,
  tdrDemandeAnnulee = 1,
  tdrDemandeValidee = 2,
  tdrDemandeRefusee = 3,
};
// Bit n for the state n.
using TypeEnsembleEtatsDemandeReservation = uint8_t;
inline constexpr TypeEnsembleEtatsDemandeReservation kTousEtatsDemandeReservation = 0x0F;

// The state of the wished place when the request was made.
enum TypeEtatLorsDemande : uint8_t { eld_Libre = 0, eld_Problemes = 1 };

struct TypeDemandeReservationMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Demandeur;  // article of "RESSOURCE"
  uint32_t Duree;      // in places
  TypeDomaine Domaine;
  uint32_t Typologie;  // article of "TYPOLOGIECOURS", 0: none
  uint32_t Matiere;    // article of "MATIERE", 0: none
  uint32_t Effectif;
  uint32_t Site;   // article of "SITE", 0: none
  uint32_t Place;  // the wished place of the weekly grid
  uint8_t EtatLorsDemande;
  TDateTime DateDemande;
  uint8_t EtatDemande;
  TDateTime DateReponse;
  // The scrambled identifier of the user who answered; zero until then.
  TypeIdentifiantCrypte Repondant;
  uint32_t Cours;       // article of "COURS" made for the request, 0: none
  uint8_t EstChargee;   // memory only
};
static_assert(offsetof(TypeDemandeReservationMemoire, Domaine) == 16 &&
              offsetof(TypeDemandeReservationMemoire, Repondant) == 72 &&
              sizeof(TypeDemandeReservationMemoire) == 120);

inline constexpr int32_t kTailleDemandeReservationStockee = 102;

class TNetDemandeReservation : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetDemandeReservation, TNetXiTQ)
  static constexpr int kIndexEstChargee = 3;
  static constexpr int kIndexDemandeur = 4;
  static constexpr int kIndexCours = 5;
  static constexpr int kIndexMatiere = 6;

  TNetDemandeReservation(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  const TypeDemandeReservationMemoire* Adresse(uint32_t article) const;

 protected:
  // A record read from a file or created by an order is loaded; a
  // modification leaves the flag.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

// The requesting resource must exist; corrected by deleting the request.
class TVerificateurRessourceDemandeurDeDemandeReservation : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceDemandeurDeDemandeReservation, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// A course, when there is one, must exist; corrected by leaving the request
// without course.
class TVerificateurCoursDeDemandeReservation : public TVerificationArticleCorrectionModification {
 public:
  TQ_CLASSE(TVerificateurCoursDeDemandeReservation, TVerificationArticleCorrectionModification)
  TErreur* Verifier(TOptionsVerification* options) override;
  void CorrigerEnregistrement(void* enregistrement) override;
};

// Registers "DEMRESERVATION" in base (one layout whatever the version).
TNetDemandeReservation* DeclarerTableDemandeReservation(TNetBase* base, const TypeVersion& version);
TNetDemandeReservation* TableDemandesReservationDe(TNetBase* base);
TNetDemandeReservation* TableDemandesReservationCourante();

// Zero-filled, waiting, asked today, loaded.
void InitialiserDemandeReservation(TypeDemandeReservationMemoire& demande);
void SauverPositionDemandesReservation();
void RestaurerPositionDemandesReservation();
// The names of the values; empty for a value out of range.
std::string TexteEtatLorsDemande(uint8_t etat);
std::string TexteEtatDemande(uint8_t etat);
// A request of base names the subject.
bool ExisteDemandeReservationPourMatiere(TNetBase* base, uint32_t matiere);

class TDemandeReservation : public TClasseNonInstanciable {
 public:
  // The requests whose loaded flag is estChargee, whose state is in etats
  // and whose weeks meet semaines (weeks 1 to 52), sorted.
  static void ListerDemandes(uint8_t estChargee, TypeEnsembleEtatsDemandeReservation etats,
                             const TypeDomaine& semaines, std::vector<uint32_t>& demandes);
  // The same whatever the loaded flag.
  static void ListerToutesDemandes(TypeEnsembleEtatsDemandeReservation etats, const TypeDomaine& semaines,
                                   std::vector<uint32_t>& demandes);
  static void ListerDemandesDesSemaines(TypeEnsembleEtatsDemandeReservation etats, const TypeDomaine& semaines,
                                        std::vector<uint32_t>& demandes) {
    ListerToutesDemandes(etats, semaines, demandes);
  }
  // The recipients that the resources give, added to the two sets: a
  // teacher, the group of its user's assignment to the current server
  // profile; a grouping, the groups and users of its protections and its own
  // user. True when either set is not empty.
  static bool CollecterDestinatairesRessources(const std::vector<uint32_t>& ressources, std::set<std::string>& groupes,
                                               std::set<std::string>& utilisateurs);
  static bool ListerDestinatairesSalles(const std::vector<uint32_t>& ressources, std::set<std::string>& groupes,
                                        std::set<std::string>& utilisateurs) {
    return CollecterDestinatairesRessources(ressources, groupes, utilisateurs);
  }
  // The recipients of a room when its resources gave none: the group of the
  // assignment of the room's user to the current server profile; then, both
  // sets still empty, the user base's default group. The groups' cursor is
  // kept. True when either set is not empty.
  static bool CollecterDestinatairesSalle(uint32_t salle, std::set<std::string>& groupes,
                                          std::set<std::string>& utilisateurs);
  static bool ListerDestinatairesParDefaut(uint32_t salle, std::set<std::string>& groupes,
                                           std::set<std::string>& utilisateurs) {
    return CollecterDestinatairesSalle(salle, groupes, utilisateurs);
  }
  static bool ExisteDemandePourMatiere(uint32_t matiere);
};

}  // namespace tq
