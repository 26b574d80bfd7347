// The placement properties of courses (split, mobile, cumulable) and which
// of them may change, the mobile father's wished weeks handed to its
// children, the nesting counter of course treatments, the comparison of two
// courses field group by field group, and the memory-only extraction flags
// of courses, resources, subjects, modules and curricula.
//
// The routines work on the current base and give back the cursors they
// move. An extraction flag is rewritten in place through the record table:
// no event, nothing sent.
#pragma once

#include <cstdint>

#include "model/entities/cours.h"

namespace tq {

class TNetBase;

enum TypeMobiliteCours : uint8_t { Determine = 0, Mobile = 1, Cumulable = 2 };
// Bit m for mobility m.
using TypeEnsembleMobilites = uint8_t;
constexpr TypeEnsembleMobilites EnsembleMobilite(TypeMobiliteCours m) {
  return static_cast<TypeEnsembleMobilites>(1u << m);
}

// "FRACTIONNEMENT" is not 0.
bool EstCoursFractionne(const TypeCoursMemoire& cours);
inline bool EstCoursFractionnable(const TypeCoursMemoire& cours) { return EstCoursFractionne(cours); }
// "COURSMOBILE", plus 1 when "FRACTIONNEMENT" is 2.
TypeMobiliteCours GetMobiliteCours(const TypeCoursMemoire& cours);
inline TypeMobiliteCours GetNiveauMobiliteCours(const TypeCoursMemoire& cours) { return GetMobiliteCours(cours); }

// Whether the course may become split (fractionne) with that mobility;
// false when nothing would change or the course does not exist.
bool PeutModifierMobiliteCours(uint32_t cours, bool fractionne, TypeMobiliteCours mobilite);
// The mobilities the course may take; none for a missing course.
TypeEnsembleMobilites GetMobilitesAutorisees(uint32_t cours);

// The nesting counter of course treatments (of the current base).
void EntrerSectionTraitementCours();
// Never below 0.
void SortirSectionTraitementCours();
bool EstDansSectionTraitementCours();

// A mobile course: every child of its family gets, as wished weeks, its
// placed weeks plus the father's wished weeks that no placed child holds;
// a changed child is rewritten (a local modification). Nothing for a
// course that is not mobile.
void PropagerDomaineAuxCoursFils(uint32_t cours);

// The bits of the comparison mask.
inline constexpr uint16_t kComparerDuree = 1u << 0;
inline constexpr uint16_t kComparerMatiere = 1u << 1;
inline constexpr uint16_t kComparerTypologie = 1u << 2;
inline constexpr uint16_t kComparerPonderation = 1u << 3;
inline constexpr uint16_t kComparerPonderationT2 = 1u << 4;
inline constexpr uint16_t kComparerProtection = 1u << 5;
inline constexpr uint16_t kComparerProprietaire = 1u << 6;
inline constexpr uint16_t kComparerLibelle = 1u << 7;
inline constexpr uint16_t kComparerEtat = 1u << 8;
inline constexpr uint16_t kComparerMobile = 1u << 9;
inline constexpr uint16_t kComparerFractionnement = 1u << 10;
inline constexpr uint16_t kComparerPlace = 1u << 11;
inline constexpr uint16_t kComparerDomaine = 1u << 12;
inline constexpr uint16_t kComparerRelations = 1u << 13;
inline constexpr uint16_t kComparerSite = 1u << 14;
// How two courses differ under the mask, as a compactability set: the
// first differing field group's answer (NonIdentique 1; NonCompactable 2;
// NonCompactable and NonEvaluable 6), then, with kComparerRelations and a
// mobile b, 6 joined when their resources differ and the answer lacks
// NonEvaluable. 0 when either course is missing.
TypeEnsembleCompactabilite ComparerCours(uint32_t a, uint32_t b, uint16_t masque);

// The current course's family (the father when it is a child, with its
// children when a father, else the course) gets the extraction flag;
// nothing when not forced and the course has it already.
void SetExtractionCoursEtFils(bool extrait, bool force);
inline void SetEtatCoursEtFils(bool extrait, bool force) { SetExtractionCoursEtFils(extrait, force); }
// The same for a course of base's courses table (the courses' reactions).
void SetExtractionCoursEtFilsDe(TNetBase* base, uint32_t cours, bool extrait, bool force);

// The current resource (with extrait, a TD group or option: the owner of
// its partition) gets the flag on its relation with itself, then each
// relation with what it contains; a room group's rooms on their own
// relations too.
void ExtraireRessourceCourante(bool extrait);
inline void TraiterRessourceCourante(bool extrait) { ExtraireRessourceCourante(extrait); }

// The current subject, module or curriculum gets the flag.
void SetExtractionMatiereCourante(bool extrait);
void SetExtractionModuleCourant(bool extrait);
void SetExtractionCursusCourant(bool extrait);
inline void ExtraireMatiereCourante(bool extrait) { SetExtractionMatiereCourante(extrait); }
inline void ExtraireModuleCourant(bool extrait) { SetExtractionModuleCourant(extrait); }
inline void ExtraireCursusCourant(bool extrait) { SetExtractionCursusCourant(extrait); }

}  // namespace tq
