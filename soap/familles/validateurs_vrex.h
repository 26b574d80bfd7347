// The validators of the operations' arguments, as data: a rule per text
// (empty, blanks at either end, longest) and a rule per typed duration over
// the duration readers. Each raises the argument form of its first failing
// check; a check without key is not made.
#pragma once

#include <cstdint>
#include <string_view>

#include "soap/messages/cles_messages_vrex.h"

namespace tq {

struct TRegleTexteVrex {
  const TCleMessageVrex<>* Vide = nullptr;     // an empty text
  const TCleMessageVrex<>* Espaces = nullptr;  // a character of code 32 or less at either end
  int32_t Longueur = 0;                        // 0: no longest
  const TCleMessageVrex<'D'>* TropLong = nullptr;  // formatted with Longueur
};

// Checks in the order empty, blanks, longest.
void VerifierTexteVrex(const TRegleTexteVrex& regle, std::string_view texte);
// True when the text begins or ends with a character of code 32 or less.
bool AEspacesAuxBordsVrex(std::string_view texte);

// A duration typed as places of the grid (LireDureeEnPlaces) between two
// bounds; each result code of the reader may raise its key. A code without
// key keeps the reader's clamped or truncated value.
struct TRegleDureeVrex {
  const TCleMessageVrex<>* Espaces = nullptr;
  int32_t (*Minimum)() = nullptr;  // bounds of the current base
  int32_t (*Maximum)() = nullptr;
  const TCleMessageVrex<>* SousMinimum = nullptr;      // code 1
  const TCleMessageVrex<>* AuDessusMaximum = nullptr;  // code 2
  const TCleMessageVrex<>* MalFormee = nullptr;        // code 3
  const TCleMessageVrex<>* NonEntiere = nullptr;       // code 4
};

// The places read, starting from depart (the value an empty text keeps).
int32_t LireDureeValideeVrex(const TRegleDureeVrex& regle, std::string_view texte, int32_t depart = 0);
// The same as signed minutes (LireDureeEnMinutes): only a malformed text raises.
int32_t LireMinutesValideesVrex(const TCleMessageVrex<>* espaces, const TCleMessageVrex<>* malFormee,
                                std::string_view texte, int32_t depart = 0);

}  // namespace tq
