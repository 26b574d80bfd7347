/*
 * Lets callers report operations unconditionally; the arguments are ignored.
 */
#include "services/client/journal_operations.h"

namespace tq {

void JournaliserOperation(uint8_t, bool, uint32_t) {}

void JournaliserMessage(const std::string&, bool, uint32_t) {}

}  // namespace tq
