// A binary formatter over its own memory stream, and the wire form of a
// string, for the tests of what the protocol writes. Test support only.
#pragma once

#include <string>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {

// A binary formatter over its own memory stream.
struct Banc {
  TMemoryStream* flux = new TMemoryStream;
  TBinaryFormatter* f = Nouveau<TBinaryFormatter>(flux, true);
  // These tests read whatever class they wrote.
  Banc() { f->SetClassesPermises({TObject::ClasseStatique()}); }
  ~Banc() { delete f; }
  std::string Octets() const { return std::string(flux->Contenu()); }
  void Rembobiner() { flux->SetPosition(0); }
};

// The four-byte size and the bytes of a string.
inline std::string Chaine(const std::string& s) {
  std::string r(4, '\0');
  for (int i = 0; i < 4; ++i) r[i] = static_cast<char>(s.size() >> (8 * i));
  return r + s;
}

}  // namespace tq
