// The subjects table "MATIERE": one article per subject taught (code,
// label, long name, external identifier, colour, coefficient in hundredths,
// daily and weekly maxima in places, publication and printing flags, owner).
// The pair (label, code) is unique; the subject whose code and label are
// both empty is the default subject, created locally after a load from own
// files. Stored in 253 bytes; older bases in 228, 232, 152 and 148 bytes with
// a 5-character owner login.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/meta/classes_finalisables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

// Not packed: its numbers stay aligned, so that they may be read through
// references.
struct TypeMatiereMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint8_t Code[17];          // string[16]
  uint8_t Identifiant[81];   // string[80]
  uint8_t Libelle[31];       // string[30]
  uint8_t NomComplet[66];    // string[65]
  uint32_t Coefficient;      // hundredths
  uint32_t MaxHeuresJour;    // places; 0: no maximum
  uint32_t MaxHeuresHebdo;
  int32_t Couleur;           // high byte 0xFF: the system colour of the low byte
  int32_t ValeurTravail;     // not stored: a sort key of indexes 5 and 6
  uint8_t EstPublie;
  uint8_t NonImprimable;
  uint8_t Extrait;           // not stored: in the current extraction
  uint8_t Travail;           // not stored: the second working flag
  TypeReferenceUtilisateur Proprietaire;
};
static_assert(offsetof(TypeMatiereMemoire, Coefficient) == 204 && sizeof(TypeMatiereMemoire) == 268);

inline constexpr int32_t kTailleMatiereStockee = 253;
inline constexpr int32_t kTailleMatiereStockeeAvant7_0_0 = 228;
inline constexpr int32_t kTailleMatiereStockeeAvant5_0_99 = 228;
inline constexpr int32_t kTailleMatiereStockeeAvant4_0_99 = 232;
inline constexpr int32_t kTailleMatiereStockeeAvant4_0_9 = 152;
inline constexpr int32_t kTailleMatiereStockeeAvant4_0_6 = 152;
inline constexpr int32_t kTailleMatiereStockeeAvant4_0_5 = 148;
// A new subject's colour: the system colour 15 (buttons' face).
inline constexpr int32_t kCouleurMatiereParDefaut = static_cast<int32_t>(0xFF00000F);

class TNetMatiere : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetMatiere, TNetXiTQ)
  // Index 3 (label, code), unique.
  static constexpr int kIndexLibelleCode = 3;

  TNetMatiere(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // The default subject, created locally; refused (nothing left current)
  // when one exists.
  void ApresChargement() override;
  bool EstEnregistrementParDefaut(const void* enregistrement) override;
  bool EstArticleParDefaut(uint32_t article) override;
  // Local deletion and creation: the subject's visibility entry follows.
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeMatiereMemoire* Courant() const { return static_cast<TypeMatiereMemoire*>(GetXi()); }
  // A copy of the subject; false and a cleared record when it is none.
  bool LireMatiere(uint32_t matiere, TypeMatiereMemoire& enregistrement) const;
  // The default subject's article (exact search in index 3), 0 when none;
  // the cursor does not move.
  uint32_t NumeroMatiereVide() const;

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

// The four flags hold 0 or 1; the correction makes every non-zero flag 1.
class TVerificateurMatiereBoolean : public TVerificationArticle {
 public:
  TQ_CLASSE(TVerificateurMatiereBoolean, TVerificationArticle)
  using TVerificationArticle::TVerificationArticle;
  TErreur* Verifier(TOptionsVerification* options) override;
  TErreur* Corriger(TOptionsVerificationArticle* options) override;
};

// Registers "MATIERE" in base with the layout of that stored version.
TNetMatiere* DeclarerTableMatiere(TNetBase* base, const TypeVersion& version);
// The subjects table of base, of the current base; none without one.
TNetMatiere* TableMatiereDe(TNetBase* base);
TNetMatiere* TableMatiereCourante();

// Every field zero, then published, extracted and the working flag 1, the
// current user as owner, the system colour 15.
void InitialiserMatiere(TypeMatiereMemoire& matiere);
std::string CodeMatiere(const TypeMatiereMemoire& matiere);
std::string LibelleMatiere(const TypeMatiereMemoire& matiere);
// Cut to string[16] and string[30].
void SetCodeMatiere(TypeMatiereMemoire& matiere, const std::string& code);
void SetLibelleMatiere(TypeMatiereMemoire& matiere, const std::string& libelle);
// Cut to string[65] and string[80].
void SetNomCompletMatiere(TypeMatiereMemoire& matiere, const std::string& nom);
void SetIdentifiantMatiere(TypeMatiereMemoire& matiere, const std::string& identifiant);

// The translations of "SupMatiereMatiereAPreciser" and
// "SupMatiereRéservationSalles", or the French texts without one.
std::string GetLibelleMatiereAPreciser();
std::string GetLibelleReservationSalles();

// On the current base's table; "current" is the table's current article.
bool ChercherMatiereVide();
// The subject holding that identifier (cut to 80), 0 when none or for the
// empty one; the cursor does not move.
uint32_t ChercherMatiereParIdentifiant(const std::string& identifiant);
uint32_t NumeroMatiereVide();
void SauverPositionMatieres();
void RestaurerPositionMatieres();
// The default subject, a subject of a course (courses' index 4) or one that
// a reservation request names.
bool EstMatiereCouranteUtilisee();
// The same for a subject; the cursor does not move.
bool EstMatiereUtilisee(uint32_t matiere);
inline bool EstMatiereNonSupprimable(uint32_t matiere) { return EstMatiereUtilisee(matiere); }
// Makes the subject of that label and code current; when absent the
// previous current article is restored.
bool ChercherMatiereParLibelleEtCode(const std::string& code, const std::string& libelle);
// Empty label: defaut. Else the subject of that label and an empty code,
// created through the subject service when absent; defaut when that fails.
uint32_t ChercherOuCreerMatiere(const std::string& libelle, uint32_t defaut);
// The routine sees each course of the current subject as the courses
// table's current article, until it answers true; the courses' cursor is
// kept.
bool PourChaqueCoursDeMatiere(TRoutineXi routine, void* argument);
// The routine sees each subject but the default one, in (label, code) order,
// as the current article, until it answers true; the cursor is kept.
bool PourChaqueMatiere(TRoutineXi routine, void* argument);

class TMatiere : public TClasseNonInstanciable {
 public:
  // A copy of the subject; a cleared record and false when it is none.
  static bool Lire(uint32_t matiere, TypeMatiereMemoire& enregistrement);
  // The subjects that matiere may not meet, in the order of the subject
  // relations' index 3; itself only while it has no daily maximum.
  static std::vector<uint32_t> ListerMatieresIncompatibles(uint32_t matiere);
  static std::vector<uint32_t> GetMatieresIncompatibles(uint32_t matiere) {
    return ListerMatieresIncompatibles(matiere);
  }
};

}  // namespace tq
