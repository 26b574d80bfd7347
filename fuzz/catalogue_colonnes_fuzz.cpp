// The stored block of the list-column catalogue on any bytes, read over a
// catalogue kept from input to input, as the user parameters keep it. First
// byte: bits 0-1 the stream's version (7.0.7, 7.0.0, 6.0.5, 4.0.5). A
// refused block leaves the catalogue as it was; after any read it holds at
// most the 544 declared columns.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/flux/flux.h"
#include "base/version/version.h"
#include "model/settings/catalogue_colonnes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  static TCatalogueColonnes* catalogue = [] {
    auto* c = new TCatalogueColonnes;
    c->Construire(false, {});
    return c;
  }();
  static const uint32_t versions[4][3] = {{7, 0, 7}, {7, 0, 0}, {6, 0, 5}, {4, 0, 5}};
  const uint32_t* v = versions[donnees[0] & 3];
  TypeVersion version{};
  version.Majeur = v[0];
  version.Mineur = v[1];
  version.Release = v[2];
  const std::vector<TypeColonne> avant = catalogue->Colonnes();
  TMemoryStream flux;
  flux.Write(donnees + 1, static_cast<int32_t>(taille - 1));
  flux.SetPosition(0);
  if (!catalogue->LireColonnes(flux, version, nullptr)) {
    const std::vector<TypeColonne> apres = catalogue->Colonnes();
    if (apres.size() != avant.size() || std::memcmp(apres.data(), avant.data(), avant.size() * sizeof(TypeColonne)))
      __builtin_trap();
  }
  // Only declared columns are ever added, once each.
  if (flux.Position() > flux.Size() || catalogue->Nombre() > 544) __builtin_trap();
  return 0;
}
