// Character entities and tagged text: the SGML/HTML entity tables with the
// conversions between named and numeric references, text fragments that keep
// entity references in a code page, XML escaping, and the bracketed text of
// a set of up to 256 members.
//
// Texts are in the given code page (0 = the system's, 1252; also 28591,
// 20127 and 65001); wide texts are sequences of Unicode characters. Numeric
// references go up to 10FFFF; a supplementary character is written as one
// reference. Malformed references raise EConvertError.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/traduction/ressources.h"

namespace tq {

TQ_RESSOURCE(EntiteSgml, RS_EntiteNonTerminee_SD, "Une entité n'est pas terminée dans la chaîne '%0:s' à la position %1:d");
TQ_RESSOURCE(EntiteSgml, RS_EntiteHorsBorne_SSD, "L'entité '&#%0:s;' est invalide, chaîne '%1:s', position %2:d");
TQ_RESSOURCE(EntiteSgml, RS_EntiteInconnue_S, "L'entité '%s' est inconnue");

// Character code to full entity text ("&amp;"); holds the four XML entities.
class TEntitesSgml {
 public:
  TEntitesSgml();
  virtual ~TEntitesSgml() = default;

  void Ajouter(uint32_t code, std::string entite);
  // The entity text of a code, or nullptr.
  const std::string* Nom(uint32_t code) const;
  // The code of an entity text (case-sensitive); false when unknown.
  bool Code(std::string_view entite, uint32_t& code) const;
  int Nombre() const { return static_cast<int>(parCode_.size()); }
  const std::map<uint32_t, std::string>& Entrees() const { return parCode_; }

  std::string NommeesVersNumeriques(std::string_view texte) const;
  std::string NumeriquesVersNommees(std::string_view texte) const;
  std::u32string NumeriquesVersNommeesUnicode(std::u32string_view texte) const;

 private:
  std::map<uint32_t, std::string> parCode_;
  std::map<std::string, uint32_t, std::less<>> parNom_;
};

// The 252 character entity references of HTML 4.01.
class TEntitesHtml : public TEntitesSgml {
 public:
  TEntitesHtml();
};

class TEntitesHtmlParDefaut {
 public:
  // Shared, created on first use, lives until the end of the program.
  static const TEntitesHtml& Instance();
};

// Code page conversions of the fragments (characters a page lacks become "?").
std::u32string PageVersUnicode(std::string_view texte, int page);
std::string UnicodeVersPage(std::u32string_view texte, int page);
std::u32string Utf8VersUnicode(std::string_view texte);
std::string UnicodeVersUtf8(std::u32string_view texte);

// Named references become characters, numeric ones above 127 too; the four
// XML references stay (named), other ASCII references stay numeric.
std::u32string DecoderFragmentVersUnicode(const TEntitesSgml* table, std::string_view texte, int page);
std::string DecoderFragmentVersUtf8(const TEntitesSgml* table, std::string_view texte, int page);
// Characters the page lacks become references (named where the table has one).
std::string EncoderFragmentDepuisUnicode(const TEntitesSgml* table, std::u32string_view texte, int page);
std::string EncoderFragmentDepuisUtf8(const TEntitesSgml* table, std::string_view texte, int page);

std::string EchapperXml(std::string_view texte, bool echapperGuillemet);
std::string DesechapperXml(std::string_view texte);

// Replace every c at or after debut (0-based) in texte.
void RemplacerCaractere(char32_t c, std::u32string_view remplacement, size_t debut, std::u32string& texte);
void RemplacerParEntiteNumerique(char32_t c, std::u32string& texte, size_t debut);

// A text with entity references in a code page (its ANSI form), seen also as
// the decoded text (in which the four XML special characters stay escaped).
// The table is not owned and must outlive the fragment; nullptr: no names.
class TFragmentSgml {
 public:
  explicit TFragmentSgml(const TEntitesSgml* table, int page = 0) : table_(table), page_(page) {}
  virtual ~TFragmentSgml() = default;

  int Page() const { return page_; }
  const std::string& Ansi() const { return ansi_; }
  void DefinirAnsi(int page, std::string texte) {
    page_ = page;
    ansi_ = std::move(texte);
  }
  std::u32string Unicode() const { return DecoderFragmentVersUnicode(table_, ansi_, page_); }
  void DefinirUnicode(std::u32string_view texte) { ansi_ = EncoderFragmentDepuisUnicode(table_, texte, page_); }
  std::string Utf8() const { return DecoderFragmentVersUtf8(table_, ansi_, page_); }
  void DefinirUtf8(std::string_view texte) { ansi_ = EncoderFragmentDepuisUtf8(table_, texte, page_); }

  // The UTF-8 form with the four XML references decoded.
  std::string LireTexteSgml() const { return DesechapperXml(Utf8()); }
  // LireTexteSgml converted plainly to a code page.
  std::string LireTexte(int page) const;

 protected:
  const TEntitesSgml* table_;

 private:
  int page_;
  std::string ansi_;
};

// A text node: DefinirTexte escapes a plain text (and the double quote for an
// attribute value) into the ANSI form.
class TNoeudTexteSgml : public TFragmentSgml {
 public:
  TNoeudTexteSgml(const TEntitesSgml* table, bool echapperGuillemet)
      : TFragmentSgml(table), echapperGuillemet_(echapperGuillemet) {}
  void DefinirTexte(int page, std::string_view texte);

 private:
  bool echapperGuillemet_;
};

// A set of up to 256 members as "[1,3..5]".
class TEncodageSetOf {
 public:
  using Ensemble = std::array<uint8_t, 32>;
  static std::string VersTexte(const Ensemble& ensemble);
  // False (the set then holds what was read before) for a malformed text.
  static bool DepuisTexte(std::string_view texte, Ensemble& ensemble);
  static void Decouper(std::string_view texte, std::string_view separateur, std::vector<std::string>& parties);
};

}  // namespace tq
