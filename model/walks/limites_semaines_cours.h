// The week limits of a course: the counts and week sets against which the
// week editing of a course checks a change of its placed weeks, its wished
// weeks or its number of weeks. In consultation mode the editable sets stay
// empty. Every set holds weeks 1 to 52 only.
#pragma once

#include <cstdint>

#include "base/domaines/type_domaine.h"

namespace tq {

// A maximum of weeks that sets no limit.
inline constexpr uint32_t kSemainesSansLimite = 999;

struct TypeLimitesSemainesCours {
  // 1 for a mobile course, the number of children of a mobile father.
  uint32_t CoursMobiles = 0;
  // The courses of the family that have placed weeks.
  uint32_t CoursPlaces = 0;
  // The same value as CoursMobiles.
  uint32_t CoursMobilesBis = 0;
  uint32_t SemainesMinimum = 0;
  // kSemainesSansLimite for no limit.
  uint32_t SemainesMaximum = 0;
  // The family's number of weeks of reference, at least 1.
  uint32_t SemainesReference = 0;
  // -1, or NOMBRESEMAINES of a mobile course.
  int32_t NombreSemaines = 0;
  TypeDomaine Souhaitees{};
  TypeDomaine AjoutablesAuxSouhaitees{};
  TypeDomaine SouhaiteesRetirablesDuPere{};
  TypeDomaine Placees{};
  TypeDomaine PlaceesModifiables{};
  TypeDomaine PlaceesRetirablesDuPere{};
  TypeDomaine SouhaiteesHorsVerrouillage{};
};

// The limits of the current course of the current base's courses table;
// cleared when there is none. The table's cursor is kept.
void CalculerLimitesSemainesCours(TypeLimitesSemainesCours& limites);

// The kinds of IntersecterDomainesFils.
inline constexpr int kDomainesPlaces = 1;
inline constexpr int kDomainesSouhaites = 2;
// The placed (kind 1) or wished (kind 2) weeks of the current course that it
// shares with every one of its children, within weeks 1 to 52; the walk of
// the children stops once nothing remains. Another kind leaves semaines as
// it is.
void IntersecterDomainesFils(int genre, TypeDomaine& semaines);

}  // namespace tq
