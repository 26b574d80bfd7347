/*
 * Keeps one text in two cached forms, with etat_ telling which of them is current. Setters
 * overwrite one form and mark the other stale; getters convert, through the virtual conversions,
 * only when the form asked for is stale or in another page. UTF-8 is the pivot whenever the page
 * changes.
 */
#include "base/text/chaine_unicode.h"

#include "base/text/conversion.h"

namespace tq {

void TChaineUnicode::SetChaine(uint32_t page, std::string_view texte) {
  // In state kEtatUtf8 ansi_ is stale, so matching it proves nothing. Otherwise setting an
  // identical text and page keeps the cached UTF-8.
  if (etat_ == kEtatUtf8 || page != page_ || texte != ansi_) {
    page_ = page;
    AffecterSiDifferent(ansi_, texte);
    etat_ = kEtatAnsi;
  }
}

// Every conversion is done before anything is changed, so that a failure
// leaves the object as it was.
const std::string& TChaineUnicode::GetChaine(uint32_t page) {
  if (page == page_) {
    if (etat_ == kEtatUtf8) {
      std::string ansi = Utf8VersAnsi(utf8_, page_);
      AffecterSiDifferent(ansi_, ansi);
      etat_ = kEtatLesDeux;
    }
    return ansi_;
  }
  // There is no direct path between pages: 1252 to 850 goes through UTF-8, which is kept as a
  // valid form.
  if (etat_ == kEtatAnsi) {
    std::string utf8 = AnsiVersUtf8(ansi_, page_);
    std::string ansi = Utf8VersAnsi(utf8, page);
    AffecterSiDifferent(utf8_, utf8);
    AffecterSiDifferent(ansi_, ansi);
  } else {
    std::string ansi = Utf8VersAnsi(utf8_, page);
    AffecterSiDifferent(ansi_, ansi);
  }
  page_ = page;
  etat_ = kEtatLesDeux;
  return ansi_;
}

void TChaineUnicode::SetUtf8(std::string_view utf8) {
  if (etat_ == kEtatAnsi || utf8 != utf8_) {
    AffecterSiDifferent(utf8_, utf8);
    etat_ = kEtatUtf8;
  }
}

const std::string& TChaineUnicode::GetUtf8() {
  if (etat_ == kEtatAnsi) {
    std::string utf8 = AnsiVersUtf8(ansi_, page_);
    AffecterSiDifferent(utf8_, utf8);
    etat_ = kEtatLesDeux;
  }
  return utf8_;
}

void TChaineUnicode::SetPageDeCode(uint32_t page) {
  if (page == page_) return;
  // ansi_ is still in the old page, so it must be decoded before page_ changes.
  if (etat_ == kEtatAnsi) {
    std::string utf8 = AnsiVersUtf8(ansi_, page_);
    AffecterSiDifferent(utf8_, utf8);
  }
  etat_ = kEtatUtf8;
  page_ = page;
}

void TChaineUnicode::ConvertirFinsDeLigne(TypeModeFinDeLigne mode) {
  // A stale form is skipped, since it will be recomputed from the converted one.
  if (etat_ != kEtatUtf8) AffecterSiDifferent(ansi_, tq::ConvertirFinsDeLigne(ansi_, mode));
  if (etat_ != kEtatAnsi) AffecterSiDifferent(utf8_, tq::ConvertirFinsDeLigne(utf8_, mode));
}

std::u16string TChaineUnicode::AnsiVersWide(std::string_view texte, uint32_t page) {
  return PageVersUtf16(texte, page);
}

std::string TChaineUnicode::WideVersAnsi(std::u16string_view large, uint32_t page) {
  return Utf16VersPage(large, page);
}

std::string TChaineUnicode::AnsiVersUtf8(std::string_view texte, uint32_t page) {
  if (page == kPageUtf8) return std::string(texte);
  return Utf16VersUtf8(AnsiVersWide(texte, page));
}

std::string TChaineUnicode::Utf8VersAnsi(std::string_view utf8, uint32_t page) {
  if (page == kPageUtf8) return std::string(utf8);
  return WideVersAnsi(Utf8VersUtf16(utf8), page);
}

}  // namespace tq
