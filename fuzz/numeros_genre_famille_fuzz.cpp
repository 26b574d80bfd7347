// A family-typed article number (first byte even) or an array of them (odd)
// read from a stream through the binary formatter, with no base: every
// IDENT reads as no article. Damaged input ends in an error of ours, and an
// array read never holds more elements than its bytes could carry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/core/exception.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "model/entities/numero_genre_famille.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  TStringStream flux(std::string_view(reinterpret_cast<const char*>(donnees) + 1, taille - 1));
  TBinaryFormatter f(&flux, false, nullptr);
  try {
    if (donnees[0] & 1) {
      Ref<TTableauNumerosEtGenreFamille> t(Nouveau<TTableauNumerosEtGenreFamille>());
      t->Deserialiser(&f, TClasseFormat{});
      if (!t->Numeros || static_cast<size_t>(t->Numeros->GetNombreElements()) * 4 > taille) std::abort();
    } else {
      Ref<TNumeroEtGenreFamille> n(Nouveau<TNumeroEtGenreFamille>());
      n->Deserialiser(&f, TClasseFormat{});
      if (n->Genre >= kNombreGenresFamilles) std::abort();
    }
  } catch (const Exception&) {
  }
  return 0;
}
