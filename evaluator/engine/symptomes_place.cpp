/*
 * Turns symptom kinds, alone or as a set holding bit k for kind k, into text, and checks at
 * compile time that the header's groups fit together.
 */
#include "evaluator/engine/symptomes_place.h"

namespace tq {

static_assert((kSymptomesGroupeCours & kSymptomesGroupeRessource) == 0);
// Together the groups must cover every kind, so a kind that belongs to none of them stops the
// build.
static_assert((kSymptomesGroupeCours | kSymptomesGroupeRessource | kSymptomesGroupeFerie | kSymptomesNonBloquants) ==
              kSymptomesValides);

const char* NomSymptome(TypeSymptome s) {
  // Indexed by the kind's numeric value: the order must follow the enum, and too few names would
  // leave null pointers at the end.
  static const char* const kNoms[kNombreSymptomes] = {
      "DAucune",           "DOccupe",           "DOccupeVerrouille",      "DOccupeVerrouilleSouple",
      "DOccupeProtege",    "DGroupeSature",     "DEspacementCours",       "DIndispoCours",
      "DIndispoRessource", "DVoeuCours",        "DVoeuRessource",         "DMatieresIncompatibles",
      "DMaxHeureJourMatiere", "DMaxHeureHebdoMatiere", "DDemiPension",    "DJourFerie",
      "DMaxHeureJourRessource", "DMaxHeureHebdoRessource", "DHorsGrille", "DSitesHeureTransition",
      "DSitesDureeTrajet", "DSitesNbTransitions", "DSitesInterdiction",   "DSitesIncoherence",
      "DMaxJoursAnnuelsRessource", "DMaxJoursTravailles", "DMaxDemiJoursTravailles", "DPauses"};
  return EstSymptomeValide(s) ? kNoms[static_cast<unsigned>(s)] : "";
}

std::string TexteSymptomes(TypeSymptomes symptomes) {
  std::string t = "[";
  for (int k = 0; k < kNombreSymptomes; ++k) {
    if (!(symptomes >> k & 1)) continue;
    // A length above 1 means a name already follows the bracket: 0x3 gives "[DAucune, DOccupe]"
    // and 0 gives "[]".
    if (t.size() > 1) t += ", ";
    t += NomSymptome(static_cast<TypeSymptome>(k));
  }
  return t + "]";
}

}  // namespace tq
