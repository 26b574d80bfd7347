// What the order routine and the component share to put an order into bytes
// and back: a binary formatter over its own memory stream, and the interface
// by which formatters see an order. Internal to this folder.
#pragma once

#include <cstddef>
#include <memory>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "net/ordres/ordre_reseau.h"

namespace tq {

inline IInterface* Objet(TOrdreReseau* o) { return static_cast<IOrdreReseauRequete*>(o); }

struct TFormatterMemoire {
  TMemoryStream* flux = new TMemoryStream;
  std::unique_ptr<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(flux, true)};

  // Holds the n bytes, positioned at their start.
  void Charger(const void* octets, size_t n) {
    flux->Write(octets, static_cast<int32_t>(n));
    flux->SetPosition(0);
  }
};

}  // namespace tq
