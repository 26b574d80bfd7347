// The resources table "RESSOURCE": every resource a course can use, by
// genre (teachers, groupings, classes, TD groups, options, rooms; a room of
// more than one room is a room group). Stored in 678 bytes; older bases in
// 656, 560, 480 and 268 bytes, whose genre fields share variant words and
// whose references are Numeros below 6.0.99. Each genre has one default
// article (empty code and name), made after a load when missing.
//
// The helpers work on the current base's table and keep its cursor unless
// they say otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/domaines/type_domaine.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

inline constexpr uint8_t GenreProfesseur = static_cast<uint8_t>(TypeGenreRessource::Professeur);
inline constexpr uint8_t GenreGroupe = static_cast<uint8_t>(TypeGenreRessource::Groupe);
inline constexpr uint8_t GenreClasse = static_cast<uint8_t>(TypeGenreRessource::Classe);
inline constexpr uint8_t GenreTD = static_cast<uint8_t>(TypeGenreRessource::TD);
inline constexpr uint8_t GenreOption = static_cast<uint8_t>(TypeGenreRessource::Option);
inline constexpr uint8_t GenreSalle = static_cast<uint8_t>(TypeGenreRessource::Salle);
// The genres whose members are students: class, TD group, option.
inline constexpr bool EstGenreEleves(uint8_t genre) { return genre >= GenreClasse && genre <= GenreOption; }

enum TypeModeCalculHS : uint8_t { AvecT3Min = 0, CalculReel = 1 };

// The memory records are not packed: their fields stay aligned, so that
// they may be read through references; the stored layouts are converted
// field by field.

// The genre part of a teacher (genre 0).
struct TypeRessourceProfesseur {
  uint32_t Civilite;  // CIVILITE
  uint32_t Statut;    // STATUTPROFESSEUR
  uint32_t QuotiteService;  // hundredths of an hour
  int32_t QuotiteT1;
  int32_t QuotiteT1MaxHebdo;
  int32_t QuotiteT1MaxCycle;
  int32_t QuotiteT2;
  int32_t QuotiteT3;
  int32_t NombreMoisDeTravail;
  int32_t QuotiteMensuelle;
  uint8_t ModeCalculHS;  // TypeModeCalculHS
  uint8_t Reserve[3];
  // Occupation totals' working values, not stored.
  uint32_t TotalPondereA;
  uint32_t TotalPondereB;
};
// Of a grouping, class, TD group or option (genres 1 to 4).
struct TypeRessourceEleves {
  uint32_t Calendrier;  // CALENDRIER
  uint32_t Cursus;      // CURSUS
  uint8_t LiensSelonEleves;
};
// Of a room (genre 5).
struct TypeRessourceSalle {
  uint32_t NombreSalles;  // above 1: a room group
  uint8_t Protection;     // 0 AccesLibre, 1 AccesProtege
  uint8_t Reserve[3];
  uint32_t Site;  // SITE
  Type_ChaineCourte50 EmailResponsable;
};

struct TypeRessourceMemoire {
  uint32_t Numero;
  uint32_t Ident;
  Type_ChaineCourte80 Identifiant;
  Type_ChaineCourte16 Code;
  Type_ChaineCourte30 Nom;
  uint8_t Reserve1[3];
  // PARTITION, of a TD group or option; while a base is read, the stored
  // value (the partitions are read after the resources).
  uint32_t Partition;
  // Occupation computations' working values, not stored.
  uint32_t CompteurA;
  uint32_t CompteurB;
  uint32_t MaxHeuresJour;   // grid slots
  uint32_t MaxHeuresHebdo;  // grid slots
  uint32_t EffectifSaisi;   // a room's capacity
  uint32_t EffectifCalcule;
  uint8_t EstPublie;
  uint8_t HorsEnseignement;  // TD groups only
  TypeDomaine DomaineModifie;
  uint8_t Anomalies[5];  // the base tests' codes 0 to 39, not stored
  uint8_t Reserve2[3];
  // At a multiple of 4: its byte-aligned number is then aligned.
  TypeReferenceUtilisateur Proprietaire;
  uint8_t Genre;  // TypeGenreRessource; any byte as stored
  uint8_t Reserve3[3];
  // Zero-filled: the room part is the widest.
  union {
    uint8_t PartieGenre[64];
    TypeRessourceProfesseur Professeur;
    TypeRessourceEleves Eleves;
    TypeRessourceSalle Salle{};
  };
  Type_ChaineCourte30 MotDePasse;  // teachers only; never traced nor exported
  Type_ChaineCourte30 Prenom;
  Type_ChaineCourte50 Email;
  Type_ChaineCourte30 NomJF;
  uint8_t Reserve4;
  Type_ChaineCourte60 Adresse1;
  Type_ChaineCourte60 Adresse2;
  Type_ChaineCourte5 CodePostal;
  uint32_t Lieu;  // LIEU
  Type_ChaineCourte20 TelephoneFixe;
  Type_ChaineCourte20 TelephonePortableIndicatif;
  Type_ChaineCourte20 TelephonePortableNumero;
  uint8_t Reserve5;
  double InfoNaissanceDate;
  int32_t JoursParAnMaximum;
  int32_t JoursParSemaineMaximum;
  int32_t DemiJoursParSemaineMaximum;
  uint8_t AvecReceptionSMS;
  uint8_t Reserve6[3];
  // Stored, kept so that a save or a received change writes them back.
  int32_t TauxOccupation;
  uint32_t Famille;
};
static_assert(sizeof(TypeRessourceProfesseur) == 52);
static_assert(sizeof(TypeRessourceSalle) == 64);
static_assert(offsetof(TypeRessourceMemoire, Code) == 89);
static_assert(offsetof(TypeRessourceMemoire, Nom) == 106);
static_assert(offsetof(TypeRessourceMemoire, Partition) == 140);
static_assert(offsetof(TypeRessourceMemoire, DomaineModifie) == 176);
static_assert(offsetof(TypeRessourceMemoire, Proprietaire) == 192);
static_assert(offsetof(TypeRessourceMemoire, Genre) == 232);
static_assert(offsetof(TypeRessourceMemoire, PartieGenre) == 236);
static_assert(offsetof(TypeRessourceMemoire, MotDePasse) == 300);
static_assert(offsetof(TypeRessourceMemoire, Adresse1) == 445);
static_assert(offsetof(TypeRessourceMemoire, Lieu) == 576);
static_assert(offsetof(TypeRessourceMemoire, InfoNaissanceDate) == 648);
static_assert(offsetof(TypeRessourceMemoire, AvecReceptionSMS) == 668);
static_assert(offsetof(TypeRessourceMemoire, TauxOccupation) == 672);
// Side by side: the older layouts clear both with one constant field.
static_assert(offsetof(TypeRessourceMemoire, Famille) == 676);
static_assert(sizeof(TypeRessourceMemoire) == 680);

inline constexpr int32_t kTailleRessourceStockee = 678;
inline constexpr int32_t kTailleRessourceStockeeAvant7_0_2 = 656;
inline constexpr int32_t kTailleRessourceStockeeAvant6_0_99 = 560;
inline constexpr int32_t kTailleRessourceStockeeAvant4_0_9 = 480;
inline constexpr int32_t kTailleRessourceStockeeAvant4_0_3 = 268;

// The indexes of the table (1 and 2: the record table's own).
inline constexpr int kIndexRessourceIdent = 1;
inline constexpr int kIndexRessourceNumero = 2;
inline constexpr int kIndexRessourceGenrePartitionNomPrenomCode = 3;  // unique
inline constexpr int kIndexRessourceGenrePartitionCodeNom = 4;
inline constexpr int kIndexRessourceGenrePrenomNom = 5;
inline constexpr int kIndexRessourceGenreEmail = 6;
inline constexpr int kIndexRessourcePartitionNom = 7;
inline constexpr int kIndexRessourceNom = 8;
inline constexpr int kIndexRessourceGenreNom = 9;
inline constexpr int kIndexRessourceGenreNomCodePartition = 10;
inline constexpr int kIndexRessourceGenreIdent = 11;
inline constexpr int kIndexRessourceGenreCode = 12;
inline constexpr int kIndexRessourceIdentifiant = 13;
inline constexpr int kIndexRessourceGenreIdentifiant = 14;
inline constexpr int kIndexRessourceProprietaire = 15;
inline constexpr int kIndexRessourceGenreEmailResponsable = 16;

class TNetRessource : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRessource, TNetXiTQ)
  TNetRessource(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // The default articles of every genre, created when missing.
  void ApresChargement() override;
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  void ApresModification(int genre, uint32_t article) override;
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // The table's current record (its cursor buffer).
  TypeRessourceMemoire* Courant() const { return static_cast<TypeRessourceMemoire*>(GetXi()); }
  // A copy of the resource; false and a cleared record when it is none.
  bool LireRessource(uint32_t ressource, TypeRessourceMemoire& enregistrement) const;
  // The fields of an article; 0 or empty when it is none.
  uint8_t Genre(uint32_t ressource) const;
  uint32_t IdentDe(uint32_t ressource) const;
  std::string Code(uint32_t ressource) const;
  std::string NomDe(uint32_t ressource) const;
  std::string Prenom(uint32_t ressource) const;
  uint32_t Partition(uint32_t ressource) const;
  // The record of an article in the table, none when it is no article.
  const TypeRessourceMemoire* Adresse(uint32_t ressource) const;
  // The default article of the genre: the first of index 9 with the genre
  // and empty name and code; 0 when none.
  uint32_t ArticleParDefaut(uint8_t genre) const;
  // The room group that contains the room; 0 for no room, none or several.
  uint32_t GroupeDeSalle(uint32_t salle) const;

  void CreerRessourcesParDefaut();
  // Once every table of a base is read: the partitions that the read kept
  // as stored values become articles; the absent ones are reported and
  // left empty.
  TResultat* ResoudrePartitionsEnAttente();

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;

 private:
  // The genre, code and name of the article before its modification.
  struct TCleAvant {
    uint32_t Article = 0;
    uint8_t Genre = 0;
    Type_ChaineCourte16 Code;
    Type_ChaineCourte30 Nom;
  };
  TCleAvant avant_;
  bool partitionsEnAttente_ = false;

  // A partition stored by IDENT, or by Numero in the layouts below 6.0.99.
  uint32_t ResoudrePartition(uint32_t valeur, TErreur*& erreurs);
};

// Registers "RESSOURCE" in base with the layout of that stored version.
TNetRessource* DeclarerTableRessource(TNetBase* base, const TypeVersion& version);
// The resources table of base / of the current base; none without one.
TNetRessource* TableRessourcesDe(TNetBase* base);
TNetRessource* TableRessourcesCourante();

// A room whose site differs from its room group's.
class TVerificateurSiteDeSalle : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurSiteDeSalle, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Verifier(TOptionsVerification* options) override;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
};

class TRessource : public TClasseNonInstanciable {
 public:
  static bool Lire(uint32_t ressource, TypeRessourceMemoire& enregistrement);
  static bool LireCopie(uint32_t ressource, TypeRessourceMemoire& enregistrement) {
    return Lire(ressource, enregistrement);
  }
  static bool Existe(uint32_t ressource);
  // Genre at most 5 with empty code and name.
  static bool EstRessourceParDefaut(const TypeRessourceMemoire& enregistrement);
  // A TD group or option: its partition's owner (0 without partition); a
  // room: its room group, or itself; another: itself; 0 when none.
  static uint32_t GetRessourcePrincipale(uint32_t ressource);
  static uint8_t GetGenre(uint32_t ressource);
  // The rooms of a room group / the classes, TD groups and options of a
  // grouping (sorted); empty for any other resource.
  static void GetSallesDuGroupe(uint32_t ressource, std::vector<uint32_t>& salles);
  static void GetMembresDuGroupe(uint32_t ressource, std::vector<uint32_t>& membres);
  // A new record of the genre (valeur: the head count of a class, the
  // capacity of a room).
  static void InitialiserEnregistrement(TypeRessourceMemoire& enregistrement, uint8_t genre, uint32_t valeur);
  static uint32_t GetEffectif(uint32_t ressource);
  // ListerRessourcesNonParDefaut.
  static int32_t ListerRessourcesDuGenre(uint8_t genre, std::vector<uint32_t>& articles);
};

class TSalle : public TClasseNonInstanciable {
 public:
  // The room group containing the room; 0 for no room, none or several.
  static uint32_t GetGroupeDeSalle(uint32_t salle);
  static bool EstGroupeDeSalles(const TypeRessourceMemoire& enregistrement);
  static uint32_t GetNombreSalles(uint32_t salle);
  static uint32_t NombreSallesDuGroupe(uint32_t salle) { return GetNombreSalles(salle); }
  // ChercherSallesCompatibles under the name callers use.
  static void ListerSallesPourDemande(uint32_t site, uint32_t effectifMinimum, const std::vector<uint32_t>& familles,
                                      std::vector<uint32_t>& salles);
};

// The article is a room group.
bool VerifierRessource(uint32_t ressource);
// The default article of the genre (empty name, index 9), or 0.
uint32_t ChercherRessourceSansCurseur(uint8_t genre);
void SauverPositionRessources();
void RestaurerPositionRessources();
uint32_t EffectifRessourceCourante();
uint32_t EffectifRessource(uint32_t ressource);
bool LireRessourceParDefautGenre(uint8_t genre, TypeRessourceMemoire& enregistrement);
// What the room protections read of a resource: its genre, a room's
// protection byte (AccesProtege 1; 0 for the other genres) and its owner's
// identifier; false when it is none.
struct TRessourcePourProtection {
  uint8_t Genre = 0;
  uint8_t Protection = 0;
  TypeIdentifiantCrypte Proprietaire{};
};
bool LireRessourcePourProtection(TNetBase* base, uint32_t ressource, TRessourcePourProtection& lue);
uint32_t GetRessourceParDefautGenre(uint8_t genre);
uint32_t ChercherRessourceParIdentifiant(uint8_t genre, const std::string& identifiant);

// Empty articles, then append the matching articles; their number.
int32_t ListerRessourcesDuCalendrier(uint32_t calendrier, std::vector<uint32_t>& articles);
int32_t ListerProfesseursDeCivilite(uint32_t civilite, std::vector<uint32_t>& articles);
int32_t ListerRessourcesDuCursus(uint32_t cursus, std::vector<uint32_t>& articles);
int32_t ListerRessourcesDeEleve(uint32_t eleve, std::vector<uint32_t>& articles);
int32_t ListerRessourcesDeLaPartition(uint32_t partition, std::vector<uint32_t>& articles);
int32_t ListerSallesDuSite(uint32_t site, std::vector<uint32_t>& articles);
int32_t ListerProfesseursDuStatut(uint32_t statut, std::vector<uint32_t>& articles);
int32_t ListerTDDeClasse(uint32_t classe, std::vector<uint32_t>& articles);
int32_t ListerOptionsDeClasse(uint32_t classe, std::vector<uint32_t>& articles);
// In index 9 order (genre, name).
int32_t ListerRessourcesNonParDefaut(uint8_t genre, std::vector<uint32_t>& articles);

// The first non-zero extraction flag of the relations with the resources
// that the resource contains; 0 when none.
uint8_t GetExtractionRessource(uint32_t ressource);
uint8_t GetExtractionRessourceCourante();
bool EstGroupeDeSallesCourant();

// The codes of VerifierNombreSalles.
inline constexpr int32_t kNombreSallesAccepte = 0;
inline constexpr int32_t kNombreSallesDevientGroupe = 1;
inline constexpr int32_t kNombreSallesAugmente = 2;
inline constexpr int32_t kNombreSallesDiminue = 3;
inline constexpr int32_t kNombreSallesDevientSalle = 4;
inline constexpr int32_t kNombreSallesRessourceDansGroupe = 5;
inline constexpr int32_t kNombreSallesRessourceErronee = 6;
inline constexpr int32_t kNombreSallesTropFaible = 7;
inline constexpr int32_t kNombreSallesPlusDUneSalleUtilisee = 8;
inline constexpr int32_t kNombreSallesPlusDUneSalleSimultanee = 9;
inline constexpr int32_t kNombreSallesGroupeNonVide = 10;
// Whether the room may get nombre rooms; the room becomes current.
int32_t VerifierNombreSalles(uint32_t ressource, uint32_t nombre);
inline int32_t EvaluerModificationNombreSalles(uint32_t ressource, uint32_t nombre) {
  return VerifierNombreSalles(ressource, nombre);
}

// Walks: each article made current in turn until the routine answers true;
// that answer. The genre walks leave out the genre's default article.
using TRoutineRessource = std::function<bool()>;
bool PourChaqueRessource(const TRoutineRessource& routine);
bool PourChaqueRessourceDuGenre(uint8_t genre, const TRoutineRessource& routine);
inline bool PourChaqueRessourceMethode(uint8_t genre, const TRoutineRessource& routine) {
  return PourChaqueRessourceDuGenre(genre, routine);
}
// Codes compare byte for byte.
bool PourChaqueRessourceDuCode(uint8_t genre, const std::string& code, const TRoutineRessource& routine);
inline bool PourChaqueRessourceDuCodeMethode(uint8_t genre, const std::string& code,
                                             const TRoutineRessource& routine) {
  return PourChaqueRessourceDuCode(genre, code, routine);
}
uint32_t NombreRessourcesDeNom(uint8_t genre, const std::string& nom);
// The classes of the cursus table's current article.
bool PourChaqueClasseDuCursus(const TRoutineRessource& routine);

// 0 when the article does not exist.
uint8_t GetGenreArticleRessource(uint32_t ressource);
inline uint8_t GetNumeroArticleRessource(uint32_t ressource) { return GetGenreArticleRessource(ressource); }
// A room group or a room without group: its site; a room of a group: the
// group's; 0 for other genres.
uint32_t GetSiteRessourceCourante();
uint32_t GetSiteRessource(uint32_t ressource);

// Callbacks of walks on the current article; lists stay sorted without
// duplicates where they are sets.
bool RessourceCouranteDansListe(const std::vector<uint32_t>& liste);
void AjouterRessourceCouranteAListe(std::vector<uint32_t>& liste);
void AjouterRessourceCouranteAEnsemble(std::vector<uint32_t>& ensemble);
void AjouterClasseTDOptionCouranteAListe(std::vector<uint32_t>& liste);
void AjouterClasseCouranteAListe(std::vector<uint32_t>& liste);

// "Professeur" ... "Salle" (bit 7 ignored); empty beyond.
std::string TexteGenreRessource(uint8_t genre);
std::string TexteModeCalculHS(uint8_t mode);
std::string TexteProtection(uint8_t protection);

// A number of grid places as a duration (places x 3600 / places per hour of
// the current base's grid, in seconds): decimal form ("," separator), with a
// leading digit, or hours and minutes with unite (the translation of
// "SupConstH" when empty).
std::string TexteDureeCreneaux(uint32_t creneaux, bool decimal, bool chiffreEnTete, const std::string& unite);
// Duration texts of the current resource: decimal form ("," separator),
// with a leading digit, or hours and minutes with unite (the translation of
// "SupConstH" when empty).
std::string TexteMHJRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite);
std::string TexteMHHRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite);
// "-" when the quota is 0.
std::string TexteQuotiteServiceRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite);
// The current teacher recounted first.
std::string TexteTotalServiceRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite);
inline std::string TextePonderationRessourceCourante(bool decimal, bool chiffreEnTete, const std::string& unite) {
  return TexteTotalServiceRessourceCourante(decimal, chiffreEnTete, unite);
}
std::string TexteCalendrierRessourceCourante();

// The courses of the resource without site, handed to the course update.
void TraiterCoursSansSiteDeRessource(uint32_t ressource);

// familles: the sub-families a reservation asks for; none: any room.
bool EstSalleCompatible(uint32_t salle, uint32_t site, uint32_t effectifMinimum, const std::vector<uint32_t>& familles);
void ChercherSallesCompatibles(uint32_t site, uint32_t effectifMinimum, const std::vector<uint32_t>& familles,
                               std::vector<uint32_t>& salles);

}  // namespace tq
