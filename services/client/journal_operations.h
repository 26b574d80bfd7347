// The journal of the course service's operations. This program keeps none:
// both hooks do nothing.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

// Once per course an operation changed, with the user operation's code.
void JournaliserOperation(uint8_t AOperation, bool ASucces, uint32_t ANumero);
// After each deleted course.
void JournaliserMessage(const std::string& AMessage, bool ASucces, uint32_t ANumero);

}  // namespace tq
