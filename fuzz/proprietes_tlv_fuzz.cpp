// The TLV property reader on any bytes: an error of ours or a tree, nothing else.
#include <cstddef>
#include <cstdint>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/proprietes/proprietes.h"
#include "base/proprietes/sauvegardeur_tlv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  TStringStream flux(std::string_view(reinterpret_cast<const char*>(donnees), taille));
  TProprietes arbre;
  try {
    TSauvegardeurTLV::LireTLV(arbre, flux);
  } catch (const Exception&) {
  }
  return 0;
}
