/*
 * Parses, edits, queries and writes XML trees through libxml2, casting the untyped pointers of the
 * wrappers back to its types. The document owns the tree; a node handle merely points into it, and
 * a selection owns the XPath result but not the tree nodes it lists. Charger builds a separate
 * tree, then puts it, or an empty one on failure, in place of the current tree. Handles and
 * selections taken before that call are therefore dead whatever it answers.
 */
#include "platform/xml/document_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tq {
namespace {

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }
// The pointer lasts as long as s. A temporary passed here lives to the end of the full expression,
// which covers the libxml2 call it is made for.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// Takes over a string allocated by libxml2: copies it, then releases it with the library's own
// xmlFree. Null gives an empty string.
std::string Prendre(xmlChar* s) {
  std::string r = s ? reinterpret_cast<const char*>(s) : "";
  xmlFree(s);
  return r;
}

// Option files and settings are small; a larger file is refused unread.
constexpr std::streamoff kTailleMaximale = 64 << 20;

}  // namespace

bool TNoeudXml::EstElement() const { return noeud_ && N(noeud_)->type == XML_ELEMENT_NODE; }

bool TNoeudXml::EstAttribut() const { return noeud_ && N(noeud_)->type == XML_ATTRIBUTE_NODE; }
bool TNoeudXml::EstEspaceDeNoms() const { return noeud_ && N(noeud_)->type == XML_NAMESPACE_DECL; }

bool TNoeudXml::EstIgnorable() const {
  if (!noeud_) return false;
  xmlNodePtr n = N(noeud_);
  if (n->type == XML_COMMENT_NODE) return true;
  // xmlIsBlankNode also accepts CDATA sections; the type test keeps a blank one from being
  // ignorable.
  return n->type == XML_TEXT_NODE && xmlIsBlankNode(n);
}

std::string TNoeudXml::NomLocal() const {
  if (!noeud_) return {};
  xmlNodePtr n = N(noeud_);
  switch (n->type) {
    case XML_ELEMENT_NODE:
      return reinterpret_cast<const char*>(n->name);
    case XML_TEXT_NODE:
      return "#text";
    case XML_CDATA_SECTION_NODE:
      return "#cdata-section";
    case XML_COMMENT_NODE:
      return "#comment";
    case XML_NAMESPACE_DECL: {
      // A namespace node is really an xmlNs. Its type field sits where xmlNode has its own, so the
      // switch works, but the name must be read through the right structure.
      const xmlNs* ns = reinterpret_cast<const xmlNs*>(n);
      return ns->prefix ? reinterpret_cast<const char*>(ns->prefix) : "";
    }
    default:
      return n->name ? reinterpret_cast<const char*>(n->name) : "#node";
  }
}

// Tells an absent attribute from an empty one, which Attribut cannot do: it answers "" for both.
bool TNoeudXml::AAttribut(std::string_view nom) const {
  return EstElement() && xmlHasProp(N(noeud_), X(std::string(nom))) != nullptr;
}

std::string TNoeudXml::Attribut(std::string_view nom) const {
  if (!EstElement()) return {};
  return Prendre(xmlGetProp(N(noeud_), X(std::string(nom))));
}

void TNoeudXml::DefinirAttribut(std::string_view nom, std::string_view valeur) {
  xmlSetProp(N(noeud_), X(std::string(nom)), X(std::string(valeur)));
}

void TNoeudXml::DefinirValeur(std::string_view valeur) {
  if (!EstAttribut()) return;
  xmlAttrPtr a = reinterpret_cast<xmlAttrPtr>(noeud_);
  // Going through the parent with the same namespace and name changes the existing attribute in
  // place, so this handle and any selection listing it stay valid.
  xmlSetNsProp(a->parent, a->ns, a->name, X(std::string(valeur)));
}

std::string TNoeudXml::Texte() const {
  if (!noeud_) return {};
  return Prendre(xmlNodeGetContent(N(noeud_)));
}

void TNoeudXml::DefinirTexte(std::string_view texte) {
  xmlNodePtr n = N(noeud_);
  // xmlFreeNode does not detach a node from its siblings, so each child is unlinked first, which
  // also moves n->children on to the next. Handles to the removed descendants die here.
  while (n->children) {
    xmlNodePtr c = n->children;
    xmlUnlinkNode(c);
    xmlFreeNode(c);
  }
  std::string t(texte);
  xmlAddChild(n, xmlNewTextLen(X(t), static_cast<int>(t.size())));
}

TNoeudXml TNoeudXml::AjouterElement(std::string_view nom) {
  // With a null namespace, xmlNewChild gives the new element the namespace of its parent.
  return TNoeudXml(xmlNewChild(N(noeud_), nullptr, X(std::string(nom)), nullptr));
}

TNoeudXml TNoeudXml::PremierEnfant() const { return TNoeudXml(noeud_ ? N(noeud_)->children : nullptr); }
TNoeudXml TNoeudXml::Suivant() const { return TNoeudXml(noeud_ ? N(noeud_)->next : nullptr); }

TNoeudXml TNoeudXml::PremierAttribut() const {
  // xmlAttr begins with the same fields as xmlNode, next included, which lets Suivant walk the
  // attributes.
  return TNoeudXml(EstElement() ? reinterpret_cast<xmlNodePtr>(N(noeud_)->properties) : nullptr);
}

bool TNoeudXml::DeclareEspace(std::string_view uri, std::string& prefixe) const {
  if (!EstElement()) return false;
  // nsDef lists this element's own declarations, not those of its ancestors. If two prefixes are
  // bound to uri, the first declared wins; prefixe is left alone when none matches.
  for (xmlNsPtr ns = N(noeud_)->nsDef; ns; ns = ns->next) {
    const char* h = reinterpret_cast<const char*>(ns->href);
    if (h && uri == h) {
      prefixe = ns->prefix ? reinterpret_cast<const char*>(ns->prefix) : "";
      return true;
    }
  }
  return false;
}

TDocumentXml::TDocumentXml() : doc_(xmlNewDoc(BAD_CAST "1.0")) {}

TDocumentXml::~TDocumentXml() { xmlFreeDoc(static_cast<xmlDocPtr>(doc_)); }

TNoeudXml TDocumentXml::CreerRacine(std::string_view nom) {
  xmlNodePtr racine = xmlNewDocNode(static_cast<xmlDocPtr>(doc_), nullptr, X(std::string(nom)), nullptr);
  // The former root comes back detached, so the document will no longer free it.
  xmlNodePtr ancienne = xmlDocSetRootElement(static_cast<xmlDocPtr>(doc_), racine);
  if (ancienne) xmlFreeNode(ancienne);
  return TNoeudXml(racine);
}

TNoeudXml TDocumentXml::Racine() const { return TNoeudXml(xmlDocGetRootElement(static_cast<xmlDocPtr>(doc_))); }

bool TDocumentXml::Charger(std::string_view contenu, std::string* erreur) {
  xmlParserCtxtPtr ctx = xmlNewParserCtxt();
  if (!ctx) {
    if (erreur) *erreur = "XML : mémoire insuffisante";
    return false;
  }
  // No entity substitution, no DTD loading, no network; errors are ours to report.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctx, contenu.data(), static_cast<int>(contenu.size()), nullptr, nullptr, options);
  std::string message;
  // From here on, a non-empty message is what marks the load as failed.
  if (!doc) {
    const xmlError* e = xmlCtxtGetLastError(ctx);
    message = e && e->message ? e->message : "document XML invalide";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (e) message = "ligne " + std::to_string(e->line) + " : " + message;
  } else if (doc->intSubset || doc->extSubset) {
    // Any DOCTYPE gives the tree an internal subset, even one that declares nothing.
    message = "déclaration DOCTYPE refusée";
  } else if (!xmlDocGetRootElement(doc)) {
    message = "document XML sans élément racine";
  }
  // The parser's error belongs to the context, so its text had to be copied before this call.
  xmlFreeParserCtxt(ctx);
  if (!message.empty()) {
    if (doc) xmlFreeDoc(doc);
    if (erreur) *erreur = message;
    xmlFreeDoc(static_cast<xmlDocPtr>(doc_));
    doc_ = xmlNewDoc(BAD_CAST "1.0");
    return false;
  }
  xmlFreeDoc(static_cast<xmlDocPtr>(doc_));
  doc_ = doc;
  return true;
}

// A failure before Charger is reached leaves the current document as it was, whereas a parsing
// failure empties it.
bool TDocumentXml::ChargerFichier(const std::string& chemin, std::string* erreur) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    if (erreur) *erreur = chemin + " : " + std::strerror(errno);
    return false;
  }
  f.seekg(0, std::ios::end);
  std::streamoff taille = f.tellg();
  // The limit is 64 MiB, 67108864 bytes, itself accepted. A failed tellg gives -1 and is stopped
  // here, before the cast to size_t.
  if (taille < 0 || taille > kTailleMaximale) {
    if (erreur) *erreur = chemin + " : fichier trop grand";
    return false;
  }
  f.seekg(0);
  std::string contenu(static_cast<size_t>(taille), '\0');
  if (!f.read(contenu.data(), taille)) {
    if (erreur) *erreur = chemin + " : erreur de lecture";
    return false;
  }
  return Charger(contenu, erreur);
}

std::string TDocumentXml::Texte(bool indente) const { return Texte("UTF-8", indente); }

std::string TDocumentXml::Texte(std::string_view encodage, bool indente) const {
  xmlChar* tampon = nullptr;
  int taille = 0;
  xmlDocDumpFormatMemoryEnc(static_cast<xmlDocPtr>(doc_), &tampon, &taille, std::string(encodage).c_str(),
                            indente ? 1 : 0);
  if (!tampon) return {};
  // Built from the length, since an encoding such as UTF-16 puts zero bytes inside the text.
  std::string r(reinterpret_cast<const char*>(tampon), static_cast<size_t>(taille));
  xmlFree(tampon);
  return r;
}

TSelectionXml::~TSelectionXml() { xmlXPathFreeObject(static_cast<xmlXPathObjectPtr>(objet_)); }

TSelectionXml& TSelectionXml::operator=(TSelectionXml&& autre) noexcept {
  if (this != &autre) {
    xmlXPathFreeObject(static_cast<xmlXPathObjectPtr>(objet_));
    objet_ = autre.objet_;
    autre.objet_ = nullptr;
  }
  return *this;
}

size_t TSelectionXml::Nombre() const {
  const auto* o = static_cast<xmlXPathObjectPtr>(objet_);
  // libxml2 may represent an empty result by a null node set.
  return o && o->nodesetval ? static_cast<size_t>(o->nodesetval->nodeNr) : 0;
}

TNoeudXml TSelectionXml::Noeud(size_t i) const {
  // A namespace node is a copy held by the XPath result, so its handle lasts no longer than this
  // selection; other nodes last as long as the tree.
  return i < Nombre() ? TNoeudXml(static_cast<xmlXPathObjectPtr>(objet_)->nodesetval->nodeTab[i]) : TNoeudXml();
}

TSelectionXml TDocumentXml::Selectionner(std::string_view xpath, std::string* erreur) const {
  TSelectionXml r;
  xmlXPathContextPtr ctx = xmlXPathNewContext(static_cast<xmlDocPtr>(doc_));
  if (!ctx) {
    if (erreur) *erreur = "XPath : mémoire insuffisante";
    return r;
  }
  // No prefix is registered in the context: apart from the built-in xml, an expression using one
  // fails. local-name() can reach namespaced elements.
  xmlXPathObjectPtr o = xmlXPathEvalExpression(X(std::string(xpath)), ctx);
  xmlXPathFreeContext(ctx);
  // count(//a) answers a number and is refused. A valid path that matches nothing is no error:
  // Nombre is 0 and erreur is untouched.
  if (!o || o->type != XPATH_NODESET) {
    xmlXPathFreeObject(o);
    if (erreur) *erreur = "expression XPath incorrecte : " + std::string(xpath);
    return r;
  }
  r.objet_ = o;
  return r;
}

}  // namespace tq
