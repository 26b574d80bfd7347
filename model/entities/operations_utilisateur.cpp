/*
 * Names the user operations, converts older operation codes and brackets a running operation on
 * the courses table. Names go from code to translation key to translated text, with unknown codes
 * falling back to entry 0. Older codes are found by binary search in a sorted table of ranges
 * whose order is checked at compile time. The notifier starts the operation in its constructor and
 * ends it in its destructor, so the operation lasts as long as that object.
 */
#include "model/entities/operations_utilisateur.h"

#include <algorithm>
#include <iterator>

#include "base/core/ressources.h"
#include "model/entities/cours.h"
#include "replica/base/net_base.h"

namespace tq {

namespace {

// The position is the operation code: entry 5 is the key of code 5. A new code goes at the end
// together with a higher kDerniereOperationUtilisateur; raising the constant alone would leave a
// null key.
constexpr const char* kClesOperations[kDerniereOperationUtilisateur + 1] = {
    "SupTraitementInconnu",
    "SupTraitementInconnu",
    "SupTraitementChangementVersion",
    "SupTraitementCreation",
    "SupTraitementDuplication",
    "SupTraitementModification",
    "SupTraitementModificationPonderation",
    "SupTraitementModificationPonderationT2",
    "SupTraitementModificationType",
    "SupTraitementFractionnement",
    "SupTraitementModifDroitsAcces",
    "SupTraitementModificationMemo",
    "SupTraitementModificationMatiere",
    "SupTraitementModificationDuree",
    "SupTraitementPlacement",
    "SupTraitementModificationMobilite",
    "SupTraitementModificationEffectif",
    "SupTraitementModificationNoGroupe",
    "SupTraitementGenerationNoGroupe",
    "SupTraitementModifStatutPlace",
    "SupTraitementModificationSite",
    "SupTraitementDepositionnement",
    "SupTraitementVerrouillage",
    "SupTraitementDeverrouillage",
    "SupTraitementRenduPlacable",
    "SupTraitementRenduNonPlacable",
    "SupTraitementVerrouillageSouple",
    "SupTraitementSuppression",
    "SupTraitementCompactage",
    "SupTraitementAjoutRessources",
    "SupTraitementRemplacementRessources",
    "SupTraitementRetraitRessources",
    "SupTraitementModifPresenceRessources",
    "SupTraitementPlacamentAutomatique",
    "SupTraitementResolutionEchecs",
    "SupTraitementModificationPeriode",
    "SupTraitementModifVerificationBase",
    "SupTraitementModifIndispo",
    "SupTraitementModificationPeriodeRessource",
    "SupTraitementPermutationsPossibles",
    "SupTraitementModificationExportVornexa",
    "SupTraitementPlacerAmenager",
    "SupTraitementRespecterPauses",
};

// Old codes from Premier to Dernier (both included) give Code; sorted by
// Premier, no two ranges overlapping.
struct TPlageAncienneOperation {
  uint32_t Premier, Dernier;
  uint8_t Code;
};

// A single code is a range whose two ends are equal. Different ranges may give the same code
// (0x80190207 and 0x80190402 both give 9), so the conversion cannot be reversed. A new range goes
// in at its sorted place, with Premier not above Dernier.
constexpr TPlageAncienneOperation kAnciennesOperations[] = {
    {0x800100FF, 0x800100FF, 2},  {0x80190000, 0x80190000, 3},  {0x80190100, 0x80190100, 3},
    {0x80190101, 0x80190102, 4},  {0x80190200, 0x80190200, 5},  {0x80190201, 0x80190202, 6},
    {0x80190203, 0x80190204, 7},  {0x80190205, 0x80190206, 8},  {0x80190207, 0x80190208, 9},
    {0x80190209, 0x8019020A, 10}, {0x8019020B, 0x8019020C, 11}, {0x8019020D, 0x80190210, 12},
    {0x80190211, 0x80190212, 13}, {0x80190213, 0x80190213, 14}, {0x80190214, 0x80190215, 15},
    {0x80190216, 0x80190217, 16}, {0x80190218, 0x80190219, 17}, {0x8019021A, 0x8019021A, 18},
    {0x8019021B, 0x8019021C, 19}, {0x8019021D, 0x8019021E, 20}, {0x80190280, 0x80190281, 21},
    {0x80190282, 0x80190283, 22}, {0x80190284, 0x80190285, 23}, {0x80190286, 0x80190287, 24},
    {0x80190288, 0x80190289, 25}, {0x8019028A, 0x8019028B, 26}, {0x80190300, 0x80190302, 27},
    {0x80190400, 0x80190401, 28}, {0x80190402, 0x80190402, 9},  {0x80190501, 0x80190501, 29},
    {0x80190502, 0x80190502, 30}, {0x80190503, 0x80190503, 31}, {0x80191000, 0x80191000, 33},
    {0x80191001, 0x80191001, 34}, {0x801A0000, 0x801A0000, 29}, {0x801A0100, 0x801A0100, 29},
    {0x801A0102, 0x801A0102, 4},  {0x801A0200, 0x801A0200, 32}, {0x801A0300, 0x801A0302, 31},
    {0x801A0400, 0x801A0400, 29}, {0x801A0500, 0x801A0500, 31}, {0x801B0000, 0x801B0000, 9},
    {0x801B0100, 0x801B0100, 9},  {0x801B0300, 0x801B0301, 28}, {0x801B0303, 0x801B0303, 28},
    {0x801C0200, 0x801C0202, 35}, {0x801D0000, 0x801D0004, 37}, {0x801E0000, 0x801E0004, 37},
    {0x801F0100, 0x801F0101, 37}, {0x801F0300, 0x801F0303, 37}, {0x80260000, 0x80260000, 36},
    {0x80260400, 0x80260400, 36}, {0x80270000, 0x80270003, 11},
};

// Comparing neighbours is enough, since each range must end before the next begins. Equality is
// refused too, because a shared bound would belong to two ranges.
constexpr bool PlagesTriees() {
  for (size_t i = 1; i < std::size(kAnciennesOperations); ++i)
    if (kAnciennesOperations[i - 1].Dernier >= kAnciennesOperations[i].Premier) return false;
  return true;
}
// ConvertirAncienneOperation relies on this order for its binary search; a misplaced range stops
// the build instead of giving wrong codes.
static_assert(PlagesTriees());

}  // namespace

// Without a courses table pris_ keeps its initial false and nothing is started. The pointer is
// kept for the destructor, so the table must outlive the notifier.
TNotifieurDebutFinOperationCours::TNotifieurDebutFinOperationCours(TNetCours* cours, uint8_t operation)
    : cours_(cours), operation_(operation) {
  if (cours_) pris_ = cours_->DebuterOperation(operation_);
}

// TerminerOperation is called even when the code was not taken; passing pris_ lets the table tell
// a nested operation from the one that holds the code.
TNotifieurDebutFinOperationCours::~TNotifieurDebutFinOperationCours() {
  if (cours_) cours_->TerminerOperation(pris_);
}

// The cast gives null when the table found is not a TNetCours. A notifier is still made then, so
// callers get an object in both cases.
Ref<INotifieurDebutFinOperationCours> TOperationUtilisateur::CreerNotifieurOperation(uint8_t operation, TNetBase* base) {
  TNetCours* cours = base ? dynamic_cast<TNetCours*>(base->ChercherTable(TNetCours::Description().Nom)) : nullptr;
  return CreerNotifieurOperationTable(operation, cours);
}

Ref<INotifieurDebutFinOperationCours> TOperationUtilisateur::CreerNotifieurOperationTable(uint8_t operation,
                                                                                           TNetCours* cours) {
  return Ref<INotifieurDebutFinOperationCours>(Nouveau<TNotifieurDebutFinOperationCours>(cours, operation));
}

// The parameter is unsigned, so one upper bound is enough: 43 and above use entry 0, the unknown
// key.
const char* TOperationUtilisateur::CleOperation(uint32_t operation) {
  return kClesOperations[operation <= kDerniereOperationUtilisateur ? operation : 0];
}

std::string TOperationUtilisateur::NomOperation(uint32_t operation) { return TraduireDefaut(CleOperation(operation)); }

// The search finds the first range that starts after the old code, and the one before it is the
// only candidate. For 0x8019020E it stops at 0x80190211 and steps back to 0x8019020D-0x80190210,
// which gives 12. For 0x80190220 it steps back to 0x8019021D-0x8019021E, which ends too early, so
// the answer is 1.
uint32_t TOperationUtilisateur::ConvertirAncienneOperation(uint32_t ancienne) {
  const auto* fin = std::end(kAnciennesOperations);
  const auto* p = std::upper_bound(std::begin(kAnciennesOperations), fin, ancienne,
                                   [](uint32_t v, const TPlageAncienneOperation& plage) { return v < plage.Premier; });
  // A code below the first range has no candidate, and stepping back would leave the array.
  if (p == std::begin(kAnciennesOperations)) return 1;
  --p;
  return ancienne <= p->Dernier ? p->Code : 1;
}

}  // namespace tq
