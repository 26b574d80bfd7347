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
  // A text node holding blanks only (indentation), or a comment.
  bool EstIgnorable() const;
  // The local name of an element; "#text", "#comment"... for other nodes.
  std::string NomLocal() const;

  bool AAttribut(std::string_view nom) const;
  // Empty when absent.
  std::string Attribut(std::string_view nom) const;
  void DefinirAttribut(std::string_view nom, std::string_view valeur);
  // The text content of the node and its descendants.
  std::string Texte() const;
  // Replaces the content with one text node (escaped when written).
  void DefinirTexte(std::string_view texte);
  TNoeudXml AjouterElement(std::string_view nom);

  TNoeudXml PremierEnfant() const;
  TNoeudXml Suivant() const;

 private:
  friend class TDocumentXml;
  explicit TNoeudXml(void* noeud) : noeud_(noeud) {}
  void* noeud_ = nullptr;  // xmlNodePtr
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

 private:
  void* doc_;  // xmlDocPtr
};

}  // namespace tq
