// TSauvegardeurXML: a property tree written under a node of an XML document
// and read back. One child element per entry, named after the value's kind
// ("Integer", "String", "Proprietes"...), its name in the attribute "nom",
// its value in "val" or in the element's text.
//
// Texts are code page 1252 in the tree and UTF-8 in the document; characters
// outside code page 1252 read back as "?". Reading is depth-bounded; blank
// text nodes (indentation) and comments are ignored.
#pragma once

#include <string_view>

#include "base/proprietes/proprietes.h"
#include "platform/xml/document_xml.h"

namespace tq {

class EExceptionSauvegardeurXML : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};

class TSauvegardeurXML {
 public:
  // Appends the tree's entries under noeud.
  static void Ecrire(const TProprietes& arbre, TNoeudXml noeud);
  // Empties the tree and fills it from noeud's children. Raises
  // EExceptionSauvegardeurXML for an unknown element, EConvertError for a
  // malformed value, the tree's errors for a bad or duplicate name; the tree
  // then holds what was read before.
  static void Lire(TProprietes& arbre, TNoeudXml noeud);
  // The kind of an element name (exact match).
  static TypeGenreValeurProp TypeDeTag(std::string_view nom);
};

}  // namespace tq
