// The courses table "COURS": one article per course, with its place in the
// weekly grid, its duration and weeks, subject, weightings, typology,
// grouping, memo and site, its placement state, owner and the trace of its
// last modification. Stored in 166 bytes (older bases: 102 and 103 bytes,
// references as Numeros). A local course exists only in this replica: it is
// never written and the verifiers skip it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/temps/date_heure.h"
#include "model/entities/etats_cours.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

class TSupNetBase;
struct TypeModificationSemainesCours;

enum TypeParenteCours : uint8_t { CoursPere = 0, CoursFils = 1, CoursSimple = 2 };
constexpr TypeEnsembleEtatCours EnsembleEtat(TypeEtatCours e) { return static_cast<TypeEnsembleEtatCours>(1u << e); }
enum TypeFractionnementCours : uint8_t { NonFractionnable = 0, SansSuperposition = 1, Superposable = 2 };
// Bits 0, 1, 2 of TypeEnsembleCompactabilite.
enum TypeCompactabiliteCours : uint8_t { NonIdentique = 0, NonCompactable = 1, NonEvaluable = 2 };
using TypeEnsembleCompactabilite = uint8_t;
enum TypeRaisonEchec : uint8_t {
  Indetermine = 0,
  AucuneSolution,
  TropDIndisponibilites,
  PasAssezPlacesDisponibles,
  DebordementMHH,
  DebordementMHJ,
  DebordementMMH,
  DebordementMMJ,
  TropDeCoursMemeMatiere
};
enum TypeProtectionAcces : uint8_t { AccesLibre = 0, AccesProtege = 1 };
enum TypeStatusExportationVornexa : uint8_t {
  SPN_ExporterNotation = 0,
  SPN_ExporterKRW,
  SPN_NonExporte,
  SPN_ExporterSeulementNotation
};

// Bit 0x20 of DrapeauxPlacement: the course moved since the reference place.
inline constexpr uint8_t kCoursModifieDepuisReference = 0x20;

// Not packed: the fields stay aligned, so that they may be read through
// references; the stored layouts are converted field by field.
struct TypeCoursMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Parente;  // TypeParenteCours
  uint8_t Etat;     // TypeEtatCours
  TypeDomaine DomaineCours;      // placed weeks
  TypeDomaine DomainePotentiel;  // wished weeks
  uint8_t Travail;   // not stored
  uint8_t Extrait;   // not stored
  uint8_t Filtre;    // not stored
  uint8_t Mobile;
  uint8_t Compactabilite;  // TypeEnsembleCompactabilite
  uint8_t Fractionnement;  // TypeFractionnementCours
  uint32_t Place;
  uint32_t Duree;
  uint32_t NombreSemaines;
  uint32_t Matiere;
  uint32_t Ponderation;
  uint32_t PonderationT2;
  uint32_t Typologie;
  uint32_t Regroupement;
  int32_t Tri[5];  // not stored
  int32_t Couleur;
  uint8_t DrapeauUtilisateur;  // not stored
  uint8_t Protection;          // TypeProtectionAcces
  uint8_t Reserve[2];
  // Both at multiples of 4: their byte-aligned numbers are then aligned.
  TypeReferenceUtilisateur Proprietaire;
  uint32_t Memo;
  uint32_t Effectif;
  TypeReferenceUtilisateur DernierModificateur;
  double DateModif;
  uint32_t DerniereModif;  // TOperationUtilisateur code
  uint32_t Site;
  uint8_t Local;           // not stored
  uint32_t ValeurTravail;  // not stored
  uint8_t StatusExportation;  // TypeStatusExportationVornexa
  uint8_t RespecterPauses;
  // Placement only, not stored: the place when the timetable was last
  // accepted, an integer cleared at each placement, the flags byte.
  uint32_t PlaceReference;
  uint32_t EntierPlacement;
  uint8_t DrapeauxPlacement;
  uint8_t Anomalies[5];  // the base tests' codes 0 to 39, not stored
};
static_assert(offsetof(TypeCoursMemoire, DomaineCours) == 16 && offsetof(TypeCoursMemoire, DateModif) == 192);
static_assert(offsetof(TypeCoursMemoire, Proprietaire) % 4 == 0 && offsetof(TypeCoursMemoire, DernierModificateur) % 4 == 0);
static_assert(sizeof(TypeCoursMemoire) == 240);

inline constexpr int32_t kTailleCoursStocke = 166;
inline constexpr int32_t kTailleCoursStockeAvant7 = 102;
inline constexpr int32_t kTailleCoursStockeAvant4_0_99 = 103;

class TNetCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetCours, TNetXiTQ)
  TNetCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  // A local course raises EExceptionSerialisationArticle ("Cours local").
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau, uint32_t article) override;
  void DeclarerVerificateurs() override;
  void ApresAppliquerModification(int genre, uint32_t article) override;
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  // One user operation at a time: true when the code was free and is now
  // taken; TerminerOperation(true) frees it.
  bool DebuterOperation(uint8_t operation);
  void TerminerOperation(bool pris);
  uint8_t OperationEnCours() const { return operation_; }

  // The table's current record (its cursor buffer).
  TypeCoursMemoire* Courant() const { return static_cast<TypeCoursMemoire*>(GetXi()); }
  // A copy of the course; false and a cleared record when it is none.
  bool LireCours(uint32_t cours, TypeCoursMemoire& enregistrement) const;

  class TVerificateurMemoCours : public TVerificationArticle {
   public:
    TQ_CLASSE(TVerificateurMemoCours, TVerificationArticle)
    using TVerificationArticle::TVerificationArticle;
    TErreur* Verifier(TOptionsVerification* options) override;
    TErreur* Corriger(TOptionsVerificationArticle* options) override;
  };

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;

 public:
  // A read of the table's records begins: the user numbers found are
  // kept for that read only.
  TResultat* LireEntete(IFormatter* reader) override;
  int32_t CreerTableXi() override;

 private:
  // The user of an identifier; while a base is read, kept by identifier.
  void AffecterUtilisateur(TypeReferenceUtilisateur& reference, const TypeIdentifiantCrypte& identifiant);

  uint8_t operation_ = 0;
  std::map<TypeIdentifiantCrypte, uint32_t> numerosLus_;
  // The supervisor given to the courses of that read that have no owner.
  std::optional<TypeReferenceUtilisateur> superviseurLu_;
};

// Registers "COURS" in base with the layout of that stored version; no
// operation is in progress.
TNetCours* DeclarerTableCours(TNetBase* base, const TypeVersion& version);
// The courses table of the current base; none without one.
TNetCours* TableCoursDe(TNetBase* base);
TNetCours* TableCoursCourante();
// The received courses that the context lists, once a batch of received
// modifications is applied: the extracted flags of each course and its
// children, then its filtered flag; the list is emptied.
void TraiterCoursRecus(TSupNetBase* base);

// Verifiers skip local courses.
class TCoursAIgnorerCoursLocal : public TIgnorerVerificationArticle {
 public:
  TQ_CLASSE(TCoursAIgnorerCoursLocal, TIgnorerVerificationArticle)
  using TIgnorerVerificationArticle::TIgnorerVerificationArticle;
  bool AIgnorer(uint32_t article, const void* enregistrement) override;
};

class TVerificateurTypologieCours : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurTypologieCours, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Verifier(TOptionsVerification* options) override;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
};

class TVerificateurEtatCours : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurEtatCours, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Verifier(TOptionsVerification* options) override;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
};

class TVerificateurRespecterPausesCours : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurRespecterPausesCours, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Verifier(TOptionsVerification* options) override;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
};

// The names of the enumerations; empty outside their lists (the state and
// the reason of failure by their low 7 bits).
std::string NomParenteCours(uint8_t parente);
std::string NomEtatCours(uint8_t etat);
std::string NomFractionnementCours(uint8_t fractionnement);
std::string NomRaisonEchec(uint8_t raison);
std::string NomProtectionAcces(uint8_t protection);
std::string NomStatusExportationVornexa(uint8_t status);
std::string NomCompactabilite(uint8_t compactabilite);
// The members' names in bit order joined by ", ".
std::string TexteEnsembleCompactabilite(TypeEnsembleCompactabilite ensemble);

// The no-place value of the base's grid (places per week).
uint32_t GetPlaceNonPlace(TNetBase* base);
// Inline: the course comparison reads it without a branch.
inline bool EstCoursPlace(uint8_t etat) { return (etat == Impose) | (etat == Pose); }
// Placed weeks for a placed course, else wished weeks.
TypeDomaine GetDomaineEffectif(const TypeCoursMemoire& cours);
// Of two states, the one of higher rank (EnEchec 5, APoser 4, Pose 3,
// Impose 2, NonPlacable 1); on equal ranks the second.
TypeEtatCours ChoisirEtatPrioritaire(TypeEtatCours a, TypeEtatCours b);

// The four counts of CompterCoursNonPeresParMarques.
struct TComptesCoursNonPeres {
  uint32_t Tous = 0;
  uint32_t Filtres = 0;
  uint32_t FiltresEtTravail = 0;
  uint32_t FiltresTravailEtExtraits = 0;
};
// From positions in index 3 (two searches per key), never a walk.
TComptesCoursNonPeres CompterCoursNonPeresParMarques(TNetCours* cours);
TComptesCoursNonPeres CompterCoursNonPeresParMarques();
inline TComptesCoursNonPeres CompterCoursSaufPere() { return CompterCoursNonPeresParMarques(); }

// The courses of the current base's table that take part in one of the
// lists (every call keeps the table's cursor).
class TCours : public TClasseNonInstanciable {
 public:
  static bool Lire(uint32_t cours, TypeCoursMemoire& enregistrement);
  static bool LireCopie(uint32_t cours, TypeCoursMemoire& enregistrement) { return Lire(cours, enregistrement); }
  static bool Existe(uint32_t cours);
  // A missing course is no father course.
  static bool EstCoursPere(uint32_t cours);
  // The week editing check of the current course refuses the change (code
  // 2 or 3 of VerifierModificationSemainesCours, model/walks/semaines_cours.h).
  static bool TesterModificationDomaines(TypeModificationSemainesCours& demande, int mode);
  static uint32_t GetCoursPere(uint32_t cours);
  static uint32_t GetCoursPereOuSoi(uint32_t cours);
  static std::vector<uint32_t> GetCoursFils(uint32_t pere);
  static std::vector<uint32_t> GetCoursFreres(uint32_t cours);
  static std::vector<uint32_t> GetCoursFilsSelonEtatEtDomaine(uint32_t pere, TypeEnsembleEtatCours etats,
                                                              const TypeDomaine& semaines);
  static uint32_t GetNombreCoursFils(uint32_t pere);
  static TypeDomaine GetDomaineEffectif(uint32_t cours) { return GetDomaineCours(cours); }
  static TypeDomaine GetDomaineCours(uint32_t cours);
  // Add to ensemble (sorted, no duplicates) the resources of the course of
  // genre group, room or teacher whose relation holds the week; the classes
  // also take the TD groups and options, and the classes of each group of
  // the course holding the week (cours_parcours.cpp).
  static void GetGroupesDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble);
  static void GetSallesDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble);
  static void GetProfesseursDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble);
  static void GetClassesDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble);
  // The resources of the course onto the list of resources to recount (a
  // local course excepted).
  static void ActualiserRessourcesCours(uint32_t cours, uint8_t drapeau, const TypeDomaine& semaines, int mode);
  // PeutModifierMobiliteCours and GetMobilitesAutorisees (placement_cours.h).
  static bool TesterProprietesPlacement(uint32_t cours, bool fractionne, uint8_t mobilite);
  static uint8_t GetMobilitesPossibles(uint32_t cours);
};

void SauverPositionCours();
void RestaurerPositionCours();
// The effective weeks of the current course / of a course (empty when none).
TypeDomaine GetDomaineCoursCourant();
TypeDomaine GetDomaineCours(uint32_t cours);

// Empty articles, then append every course (in article-number order)
// whose field is reference; their number.
int32_t ListerCoursDePonderation(uint32_t ponderation, std::vector<uint32_t>& articles);
int32_t ListerCoursDePonderationT2(uint32_t ponderation, std::vector<uint32_t>& articles);
int32_t ListerCoursDeRegroupement(uint32_t regroupement, std::vector<uint32_t>& articles);
int32_t ListerCoursDeSite(uint32_t site, std::vector<uint32_t>& articles);
int32_t ListerCoursDeTypologie(uint32_t typologie, std::vector<uint32_t>& articles);

// Each course replaced by its father when it is a child; with trier, sorted
// and without duplicates.
std::vector<uint32_t> ListerPeresOuSoi(const std::vector<uint32_t>& cours, bool trier);
inline std::vector<uint32_t> AjouterPeresOuSoi(const std::vector<uint32_t>& cours, bool trier) {
  return ListerPeresOuSoi(cours, trier);
}

// Filters of walks over the courses table: they read its current course.
bool EstCoursExtraitEtFiltre();
bool EstCoursNonPereImpose();
// Append the current course to a sorted list without duplicates / at its end.
void AjouterCoursCourantTrie(std::vector<uint32_t>& liste);
void AjouterCoursCourant(std::vector<uint32_t>& liste);

// ---- Changes of duration, free extent, memo text, typology label
// (cours_modifications.cpp).

// How the free extent judges a place: by the diagnosis of the place
// (symptoms 1 to 4), or by the per-place values (the course allowed on
// unavailabilities).
enum class TypeModeEtendueLibre : uint8_t { Diagnostic = 0, ValeursParPlace = 1 };

// The free extent around the current course in its day: the duration plus
// the consecutive free places before it / after it, lowered over the
// children of a father course; both start at the places per day. Without
// the evaluator, a placed course answers its duration for both.
struct TEtendueLibre {
  uint32_t Avant = 0;
  uint32_t Apres = 0;
};
TEtendueLibre GetEtendueLibreCours(const TypeDomaine& semaines, TypeModeEtendueLibre mode);
// The before value when avant, else the after value.
uint32_t GetEtendueLibreMaxCours(bool avant, TypeModeEtendueLibre mode, const TypeDomaine& semaines);

// The codes of VerifierModificationDureeCours.
inline constexpr int32_t kDureeAutorisee = 0;
inline constexpr int32_t kDureeSemainesHorsDomaine = 1;
inline constexpr int32_t kDureeAuDelaEtendueLibre = 2;
inline constexpr int32_t kDureeCoursProtege = 4;
inline constexpr int32_t kDureeIncorrecte = 14;
inline constexpr int32_t kDureeCoursInexistant = 15;
inline constexpr int32_t kDureeSansDroit = 16;
// Whether the course's duration may become duree on the weeks (the first
// failing test's code); versLeHaut: the course grows upwards (towards the
// day's start). The table's cursor is kept.
int32_t VerifierModificationDureeCours(uint32_t cours, uint32_t duree, bool versLeHaut, const TypeDomaine& semaines,
                                       TypeModeEtendueLibre mode = TypeModeEtendueLibre::Diagnostic);
// 0 or 1 accept the new duration.
int32_t TesterModificationDuree(uint32_t cours, uint32_t duree, bool versLeHaut, const TypeDomaine& semaines,
                                bool autoriseSurIndisponibilite);

// The memo text of the current course by mode: 1 line breaks replaced by
// the separator ("\r\n" first, then "\n\r", "\n", "\r"), 2 cut before the
// first break (tronque set), 3 only the line of that index when it exists,
// another mode the text; at most 255 characters.
std::string ExtraireTexteMemoCours(int mode, int ligne, const std::string& separateur, bool& tronque);
std::string ExtraireTexteMemo(const std::string& texte, int mode, int ligne, const std::string& separateur,
                              bool& tronque);
// In one line, " " as separator; the second makes the course current first.
std::string GetTexteMemoCoursCourant(int mode);
std::string GetTexteMemoCours(uint32_t cours, int mode);
inline std::string GetLibelleCours(int mode) { return GetTexteMemoCoursCourant(mode); }

// The label of a typology (the translations of the built-in ones); empty
// for a missing typology, and for "Aucun" when aucunVide. The typology
// table's cursor is kept.
std::string GetLibelleTypologie(uint32_t typologie, bool aucunVide);
std::string GetLibelleTypologieCoursCourant();

// ---- Resources, subjects and periods of courses (cours_parcours.cpp).

// The number of courses of the subject that the resource attends.
uint32_t CompterCoursMatiereRessource(uint32_t ressource, uint32_t matiere);
inline bool ExisteCoursDeMatiere(uint32_t matiere, uint32_t ressource) {
  return CompterCoursMatiereRessource(ressource, matiere) > 0;
}
// The current course: its compactability lacks NonEvaluable, or every
// child has its subject.
bool MatiereUniqueDesCoursFils();
// The current course's subject is the subject table's current article (a
// father only when MatiereUniqueDesCoursFils); and, for the second, it is
// related to the resource table's current article on some week.
bool EstCoursDeMatiereCourante();
bool EstCoursDeMatiereEtRessourceCourantes();
// The current course meets the period (both dates included): a placed
// course on one of its placed weeks at the weekday of its place, an
// unplaced one on any working day of its wished weeks; never a father.
bool EstCoursDansPeriode(TDateTime debut, TDateTime fin);
inline bool EstCoursEntreDates(TDateTime debut, TDateTime fin) { return EstCoursDansPeriode(debut, fin); }
// Appends the current course when it is unplaced or meets the period.
void AjouterCoursDansPeriode(TDateTime debut, TDateTime fin, std::vector<uint32_t>& liste);

// Tell the resource service that the weeks of the resources concerned
// changed: mode 1 the relation's weeks, 0 those within semaines, another
// mode semaines; a course only when placed, unless force.
void NotifierDomaineModifieRessourcesDuCours(uint32_t cours, int mode, const TypeDomaine& semaines, bool force);
void NotifierDomaineModifieRessourcesDesCours(const std::vector<uint32_t>& cours);
void NotifierDomaineModifieRessourceDeRelation(uint32_t relation, int mode, const TypeDomaine& semaines, bool force);

// The resources of a course, or of every course of a room, onto the list
// of resources to recount (local courses excepted).
void ActualiserCoursDeSalle(uint32_t salle);
// The base holds no deposed-by relations: nothing to hand over.
inline void TransfererRelationsDeposePar(uint32_t, uint32_t) {}

}  // namespace tq
