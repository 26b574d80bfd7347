/*
 * Hands the stored name to SetNomArchive, which is pure virtual and so out of the constructor's
 * reach.
 */
#include "net/objets/compresseur_zip.h"

namespace tq {

void TCompresseurZip::ApresConstruction() {
  TObjetTemporaire::ApresConstruction();
  SetNomArchive(nomInitial_);
}

}  // namespace tq
