// Resources compiled into the program (the build's tq_embarquer_ressources
// turns a folder of files into them), read whole as text. Names and types
// compare ignoring case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/core/exception.h"
#include "base/flux/flux.h"

namespace tq {

struct TRessourceEmbarquee {
  const char* Type;
  const char* Nom;
  const unsigned char* Octets;
  size_t Taille;
};

// Called by the generated code at start-up; the table must live for ever.
void EnregistrerRessourcesEmbarquees(const TRessourceEmbarquee* table, size_t nombre);

class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

class TRessourceTexte {
 public:
  // EResNotFound when the program holds no such resource.
  TRessourceTexte(std::string_view nom, std::string_view type);
  static bool Existe(std::string_view nom, std::string_view type);
  // The whole resource, byte for byte.
  std::string LireTexte() const { return std::string(octets_); }

 private:
  std::string_view octets_;
};

// The stream's whole content from its start, whatever its position; answers
// its size.
inline int64_t LireFluxEnChaine(const TMemoryStream& flux, std::string& texte) {
  texte.assign(flux.Contenu());
  return static_cast<int64_t>(texte.size());
}

}  // namespace tq
