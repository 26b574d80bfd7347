// The components of a group (its classes, TD groups and options, linked
// under it in the resource relations) and the group check of a course: a
// course carries at most one group, whose components are exactly the
// course's classes, TD groups and options, and within the course's wished
// weeks the group relation lies only on weeks that every one of those
// relations shares. The check can send its corrections through the course
// client routines; one that fails is logged and changes no answer.
//
// Everything works on the current base, keeps no state between calls and
// gives back the cursors it moves (the check leaves the courses table's
// cursor where it was).
#pragma once

#include <cstdint>
#include <vector>

#include "base/domaines/type_domaine.h"

namespace tq {

// The codes of VerifierAjoutComposante, the first refusal found.
inline constexpr uint8_t kComposanteAcceptee = 0;
// The group is no group, or the component no class, TD group or option.
inline constexpr uint8_t kComposanteGenresIncorrects = 1;
// The component, a class that contains it or a resource linked to it is a
// component already.
inline constexpr uint8_t kComposanteDejaDansGroupe = 2;
// A course of the component falls on an occupation of the group.
inline constexpr uint8_t kComposanteConflitOccupation = 3;
// A placed course of the group falls on an unavailability of the component
// (of its class for a TD group or option).
inline constexpr uint8_t kComposanteIndisponible = 4;
// The group or the component does not exist, or both are one resource.
inline constexpr uint8_t kComposanteInexistante = 5;

// Whether composante may become a component of groupe. A missing group
// answers 5 and a group of another genre 1 whatever the component.
uint8_t VerifierAjoutComposante(uint32_t composante, uint32_t groupe);
// False when the group has exactly one component and at least one course on
// a valid week; true otherwise, and for a group that does not exist.
bool PeutSoustraireComposante(uint32_t groupe);
// The current resource is a class, TD group or option linked directly under
// groupe; false at once for another genre.
bool EstComposanteDuGroupe(uint32_t groupe);
// total += the resource's head count.
void AjouterEffectifRessource(uint32_t ressource, int32_t& total);

// The group check of the current course: true when its group relations are
// not consistent (the corrections then sent when corriger); false when they
// are, for a father course, or without a current course.
bool EstGroupeCoursIncoherent(bool corriger);
// The same on the course, made current for the check; false for a course
// that does not exist.
bool EstGroupeCoursIncoherentArticle(uint32_t cours, bool corriger);

// The first group, in the order of the groups by name (the genre's default
// group left out, and exclu), whose classes, TD groups and options are
// exactly liste (sorted, no duplicates); false and 0 when none.
bool ChercherGroupeEquivalent(const std::vector<uint32_t>& liste, uint32_t exclu, uint32_t& groupe);
// The same for the classes, TD groups and options of the course whose
// relations meet its wished weeks.
bool ChercherGroupeEquivalentCours(uint32_t cours, uint32_t& groupe);
// The classes, TD groups and options linked under the group are liste.
bool ComposantesEgalesListe(const std::vector<uint32_t>& liste, uint32_t groupe);
// Every resource linked under each group, whatever its genre: the same.
bool ComposantesIdentiques(uint32_t groupe1, uint32_t groupe2);
// A course relation walk's routine; data: a TypeDomaine. A class, TD group
// or option relation that meets its course's wished weeks restricts the set
// to its weeks. Always false.
bool RestreindreDomaineAuxComposantes(void* domaine);

}  // namespace tq
