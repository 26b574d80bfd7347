// The XML property reader on any document: an error of ours or a tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/core/exception.h"
#include "base/proprietes/proprietes.h"
#include "base/proprietes/sauvegardeur_xml.h"
#include "platform/xml/document_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  TDocumentXml document;
  if (!document.Charger(std::string_view(reinterpret_cast<const char*>(donnees), taille))) return 0;
  TProprietes arbre;
  try {
    TSauvegardeurXML::Lire(arbre, document.Racine());
  } catch (const Exception&) {
  }
  return 0;
}
