// Owning what a test creates, a binary formatter over its own memory stream,
// and the wire form of a string, for the tests of what is written. Test
// support only.
#pragma once

#include <memory>
#include <string>

#include "base/core/objet_interfacable.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {

// Frees an interfaced object the test owns (a std::unique_ptr deleter).
struct Liberateur {
  void operator()(TObjetInterfacable* o) const { o->Liberer(); }
};
template <class T>
using Possede = std::unique_ptr<T, Liberateur>;

// A formatter of class F over its own memory stream.
template <class F>
struct TBancFormatter {
  TMemoryStream* flux = new TMemoryStream;
  F* f = Nouveau<F>(flux, true);
  // These tests read whatever class they wrote.
  TBancFormatter() { f->SetClassesPermises({TObject::ClasseStatique()}); }
  ~TBancFormatter() { delete f; }
  TBancFormatter(const TBancFormatter&) = delete;
  TBancFormatter& operator=(const TBancFormatter&) = delete;
  std::string Octets() const { return std::string(flux->Contenu()); }
  void Rembobiner() { flux->SetPosition(0); }
  // The stream holds octets instead, read from the start.
  void Remplacer(const std::string& octets) {
    flux->Clear();
    flux->Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux->SetPosition(0);
  }
};
using Banc = TBancFormatter<TBinaryFormatter>;

// The four-byte size and the bytes of a string.
inline std::string Chaine(const std::string& s) {
  std::string r(4, '\0');
  for (int i = 0; i < 4; ++i) r[i] = static_cast<char>(s.size() >> (8 * i));
  return r + s;
}

}  // namespace tq
