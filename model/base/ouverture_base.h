// What the timetable base decides when a base file is opened or saved under a
// new name: the older formats it accepts, what happens when files of the
// base are missing, and how the new name is chosen.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet.h"
#include "base/version/version.h"

namespace tq {

class TErreur;

// The formatter classes of ".smp" bases, by name (they belong to the readers
// of older bases).
inline constexpr const char* kFormatterSMPMultiFichier = "TSupFormatterSMPMultiFichier";
inline constexpr const char* kFormatterSMPMonoFichier = "TSupFormatterSMPMonoFichier";
// The extension of a base file.
inline constexpr const char* kExtensionBase = ".tvq";

// After the generic check: a multi-file ".smp" base below 4.0.0.0 is
// refused (-1, erreur made), from 4.0.0.0 accepted (1); a single-file
// ".smp" base accepted (1); any other format left to the caller (0).
int32_t VerifierVersionLectureTQ(TClasse classeFormatter, const TypeVersion& stockee, const TypeVersion& programme,
                                 TErreur*& erreur);
// "SupNetBasesVersionNonRelue" with the program's title, the stored base's
// (without product name) and that of the program's previous major version.
std::string TexteVersionNonRelue(const TypeVersion& programme, const TypeVersion& stockee);

// With at least one missing file, asks whether to go on; any answer but yes
// raises EExceptionAbandonLecture (code 6, no result).
void ConfirmerFichiersManquants(int32_t nombre);

// The save dialog (title "SupFichiEnregistrerSous", the base's name with
// ".tvq", dossier or else the file component's folder); ".tvq" added to a
// name without extension; an existing file needs an explicit yes (ecraser
// then set). False when cancelled or refused.
bool ChoisirNomFichierTQ(const std::string& dossier, const std::string& nomFichierBase,
                         const std::string& repertoireParDefaut, std::string& nom, bool& ecraser);

}  // namespace tq
