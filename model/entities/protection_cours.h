// The course protections "PROTECTIONCOURS": the users and user groups
// besides its owner who may change a protected course. A course lists a
// designation at most once; protections belong to father and simple
// courses, and a child course is judged by its father. Stored in 45 bytes
// (older bases: 40 bytes, the course as a Numero and the designation as a
// kind and a name).
//
// The routines work on the current base's tables and on the courses table's
// current article unless they take a course; they keep the cursors of the
// tables they do not say they move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replica/base/net_xi_tq.h"
#include "replica/parameters/designation_utilisateur.h"

namespace tq {

// Not packed: the designation is byte-aligned, the numbers stay aligned.
struct TypeProtectionCoursMemoire {
  int32_t Numero;
  uint32_t Ident;
  uint32_t Cours;  // article of "COURS"
  TypeDesignationUtilisateur Designation;
};
static_assert(offsetof(TypeProtectionCoursMemoire, Designation) == 12);

inline constexpr int32_t kTailleProtectionCoursStocke = 45;
inline constexpr int32_t kTailleProtectionCoursStockeAvant7 = 40;

class TNetProtectionCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetProtectionCours, TNetXiTQ)
  // Index 3 (course, designation), unique.
  static constexpr int kIndexCoursDesignation = 3;

  TNetProtectionCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;

  // ChercherProtectionCoursCourant for the group of the current user group
  // (the user base's current one).
  static bool ChercherProtectionGroupeCourant();

 protected:
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
  void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                 TErreur*& erreurs) override;
};

// Registers "PROTECTIONCOURS" in base with the layout of that stored version.
TNetProtectionCours* DeclarerTableProtectionCours(TNetBase* base, const TypeVersion& version);
TNetProtectionCours* TableProtectionsCoursCourante();

void ViderEnregistrementProtectionCours(TypeProtectionCoursMemoire& protection);
void SauverPositionProtectionsCours();
void RestaurerPositionProtectionsCours();
// The protections of a course in designation order.
void GetProtectionsDuCours(uint32_t cours, std::vector<uint32_t>& protections);
inline void ListerProtectionsCours(uint32_t cours, std::vector<uint32_t>& protections) {
  GetProtectionsDuCours(cours, protections);
}
// (current course, designation) is listed; the protections table is then on it.
bool ChercherProtectionCoursCourant(const TypeDesignationUtilisateur& designation);

// The designation may change the current course: the course (its father for
// a child) is not protected, or the designation is a user without
// restriction on the current server profile, or the owner, or is listed, or
// the group of the user's assignment to the current server profile is listed.
bool EstCoursAccessible(const TypeDesignationUtilisateur& designation);
bool EstCoursProtegePourReference(const TypeReferenceUtilisateur& reference);
// False for a missing course; the courses cursor is kept.
bool EstCoursProtegePourReferenceDuCours(uint32_t cours, const TypeReferenceUtilisateur& reference);
inline bool EstCoursInaccessiblePourUtilisateur(uint32_t cours, const TypeReferenceUtilisateur& reference) {
  return EstCoursProtegePourReferenceDuCours(cours, reference);
}
// The current course is protected against the current user.
bool ExisteProtectionsCours();
// The same for a course (false when missing); the courses cursor is kept.
bool EstCoursProtegePourUtilisateur(uint32_t cours);

}  // namespace tq
