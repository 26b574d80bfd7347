// IXMLExportable: what the tables, indexes, columns, bases and articles of
// the engine offer to write themselves into an XML document.
#pragma once

#include <cstdint>

#include "base/core/interface.h"
#include "platform/xml/document_xml.h"

namespace tq {

struct IXMLExportable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{1B27371E-5703-4E17-93EA-891D3BC3D737}");
  // Writes under parent; noeud is the node written, none when nothing was.
  virtual void EcrireXML(TNoeudXml parent, int32_t mode, TNoeudXml& noeud) = 0;
};

}  // namespace tq
