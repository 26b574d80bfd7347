// TDocumentXml: the XML document of the system (in place of the platform's
// DOM), over libxml2. Texts are UTF-8 at this level; the callers convert.
//
// Loading is safe for outside input: no DTD (a document that declares one is
// refused), no external entity, no network, libxml2's default depth and size
// limits. TNoeudXml is a handle to a node of its document and must not
// outlive it.
#pragma once

#include <string>
#include <string_view>

namespace tq {

class TNoeudXml {
 public:
  TNoeudXml() = default;
  explicit operator bool() const { return noeud_ != nullptr; }

  bool EstElement() const;
  bool EstAttribut() const;
  // A namespace node of a selection: NomLocal is its prefix, Texte its URI.
  bool EstEspaceDeNoms() const;
  // A text node holding blanks only (indentation), or a comment.
  bool EstIgnorable() const;
  // The local name of an element; "#text", "#comment"... for other nodes.
  std::string NomLocal() const;

  bool AAttribut(std::string_view nom) const;
  // Empty when absent.
  std::string Attribut(std::string_view nom) const;
  void DefinirAttribut(std::string_view nom, std::string_view valeur);
  // The value of an attribute node (taken as it stands, no entity reading).
  void DefinirValeur(std::string_view valeur);
  // The text content of the node and its descendants.
  std::string Texte() const;
  // Replaces the content with one text node (escaped when written).
  void DefinirTexte(std::string_view texte);
  TNoeudXml AjouterElement(std::string_view nom);

  TNoeudXml PremierEnfant() const;
  TNoeudXml Suivant() const;
  // An element's first attribute; Suivant goes on to the next one. The
  // namespace declarations are not attributes.
  TNoeudXml PremierAttribut() const;
  // The prefix under which this element itself declares uri ("" for the
  // default namespace); false when it declares no such prefix.
  bool DeclareEspace(std::string_view uri, std::string& prefixe) const;

 private:
  friend class TDocumentXml;
  friend class TSelectionXml;
  explicit TNoeudXml(void* noeud) : noeud_(noeud) {}
  void* noeud_ = nullptr;  // xmlNodePtr
};

// The nodes an XPath query selected, in document order. Valid while its
// document lives; a change of attribute values keeps it valid.
class TSelectionXml {
 public:
  TSelectionXml() = default;
  ~TSelectionXml();
  TSelectionXml(TSelectionXml&& autre) noexcept : objet_(autre.objet_) { autre.objet_ = nullptr; }
  TSelectionXml& operator=(TSelectionXml&& autre) noexcept;
  TSelectionXml(const TSelectionXml&) = delete;
  TSelectionXml& operator=(const TSelectionXml&) = delete;

  size_t Nombre() const;
  TNoeudXml Noeud(size_t i) const;

 private:
  friend class TDocumentXml;
  void* objet_ = nullptr;  // xmlXPathObjectPtr
};

class TDocumentXml {
 public:
  TDocumentXml();
  ~TDocumentXml();
  TDocumentXml(const TDocumentXml&) = delete;
  TDocumentXml& operator=(const TDocumentXml&) = delete;

  // Replaces the document element (or creates it).
  TNoeudXml CreerRacine(std::string_view nom);
  TNoeudXml Racine() const;

  // Parses contenu; false with the parser's message in erreur (the document
  // is then empty).
  bool Charger(std::string_view contenu, std::string* erreur = nullptr);
  // Reads the whole file, then Charger.
  bool ChargerFichier(const std::string& chemin, std::string* erreur = nullptr);
  // The document in UTF-8 with its declaration; indented when asked.
  std::string Texte(bool indente) const;
  // The document in another encoding ("ISO-8859-1"); characters it lacks are
  // written as character references.
  std::string Texte(std::string_view encodage, bool indente) const;

  // The nodes an XPath 1.0 expression selects (elements, attributes,
  // namespace nodes...); empty with the reason in erreur when the expression
  // is invalid or does not answer a node set.
  TSelectionXml Selectionner(std::string_view xpath, std::string* erreur = nullptr) const;

 private:
  void* doc_;  // xmlDocPtr
};

}  // namespace tq
