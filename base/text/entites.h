// Character entities and tagged text: the SGML/HTML entity tables with the
// conversions between named and numeric references, text fragments that keep
// entity references in a code page, XML escaping, and the bracketed text of
// a set of up to 256 members.
//
// Texts are in the given code page (those of base/text/conversion.h); wide
// texts are UTF-16. Numeric references go up to 10FFFF; a supplementary
// character is written as one reference, and a pair of surrogate references
// reads as one character. Malformed references raise EConvertError.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/exception.h"
#include "base/text/chaine_unicode.h"
#include "base/core/ressources.h"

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
  std::u16string NumeriquesVersNommeesUnicode(std::u16string_view texte) const;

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

// Named references become characters, numeric ones above 127 too; the four
// XML references stay (named), other ASCII references stay numeric.
std::u16string DecoderFragmentVersUnicode(const TEntitesSgml* table, std::string_view texte, uint32_t page);
std::string DecoderFragmentVersUtf8(const TEntitesSgml* table, std::string_view texte, uint32_t page);
// Characters the page lacks become references (named where the table has one).
std::string EncoderFragmentDepuisUnicode(const TEntitesSgml* table, std::u16string_view texte, uint32_t page);
std::string EncoderFragmentDepuisUtf8(const TEntitesSgml* table, std::string_view texte, uint32_t page);

std::string EchapperXml(std::string_view texte, bool echapperGuillemet);
std::string DesechapperXml(std::string_view texte);

// Replace every c at or after debut (0-based) in texte.
void RemplacerCaractere(char16_t c, std::u16string_view remplacement, size_t debut, std::u16string& texte);
void RemplacerParEntiteNumerique(char16_t c, std::u16string& texte, size_t debut);

// A text whose code-page form holds entity references and whose UTF-8 and
// wide forms are the decoded text (in which the four XML special characters
// stay escaped). The table is not owned and must outlive the fragment;
// nullptr: the four XML entities only.
class TFragmentSgml : public TChaineUnicode {
 public:
  TQ_CLASSE(TFragmentSgml, TChaineUnicode)
  explicit TFragmentSgml(const TEntitesSgml* table) : table_(table) {}

  // The UTF-8 form with the four XML references decoded.
  std::string LireTexteSgml() { return DesechapperXml(GetUtf8()); }
  // LireTexteSgml converted plainly to a code page.
  std::string LireTexte(uint32_t page);

 protected:
  std::u16string AnsiVersWide(std::string_view texte, uint32_t page) override;
  std::string WideVersAnsi(std::u16string_view large, uint32_t page) override;
  std::string AnsiVersUtf8(std::string_view texte, uint32_t page) override;
  std::string Utf8VersAnsi(std::string_view utf8, uint32_t page) override;

 private:
  const TEntitesSgml* table_;
};

// A text node: DefinirTexte escapes a plain text (and the double quote for an
// attribute value) into the code-page form.
class TNoeudTexteSgml : public TFragmentSgml {
 public:
  TQ_CLASSE(TNoeudTexteSgml, TFragmentSgml)
  TNoeudTexteSgml(const TEntitesSgml* table, bool echapperGuillemet)
      : TFragmentSgml(table), echapperGuillemet_(echapperGuillemet) {}
  void DefinirTexte(uint32_t page, std::string_view texte);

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
