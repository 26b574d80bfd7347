/*
 * Holds the process-wide pointer to the replica's hook, exchanged and read atomically, and adds
 * the index number to the stream form of the index results.
 */
#include "base/resultats/resultat_base.h"

#include <atomic>

namespace tq {

namespace {
std::atomic<IAccesBaseReplique*> gAcces{nullptr};
}  // namespace

IAccesBaseReplique* InstallerAccesBaseReplique(IAccesBaseReplique* acces) { return gAcces.exchange(acces); }
IAccesBaseReplique* AccesBaseReplique() { return gAcces.load(); }

void TResultatBaseInfosIndex::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TResultatBaseOperationTable::Serialiser(formatter, format);
  formatter->EcrireInteger(index_);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TResultatBaseOperationTable::Deserialiser(formatter, format);
  // Read after the inherited part, in the order Serialiser wrote it.
  formatter->LireInteger(index_);
}

}  // namespace tq
