// TChaineUnicode: one text held in a code page and in UTF-8, each form
// computed from the other only when it is asked for and stale. Conversions
// that fail (a code page that is not installed) raise EConvertError and leave
// the object as it was. Not reference-counted: freed by its owner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/objet.h"
#include "base/text/fins_de_ligne.h"

namespace tq {

// Assigns source only when it differs (byte comparison).
inline void AffecterSiDifferent(std::string& destination, std::string_view source) {
  if (destination != source) destination.assign(source);
}

class TChaineUnicode : public TObject {
 public:
  TQ_CLASSE(TChaineUnicode, TObject)

  // Which forms are valid.
  static constexpr uint8_t kEtatAnsi = 0;
  static constexpr uint8_t kEtatUtf8 = 1;
  static constexpr uint8_t kEtatLesDeux = 2;

  // Both forms empty and valid, code page 0.
  TChaineUnicode() = default;

  void SetChaine(uint32_t page, std::string_view texte);
  // The text in code page page (which becomes the object's page).
  const std::string& GetChaine(uint32_t page);
  void SetUtf8(std::string_view utf8);
  const std::string& GetUtf8();
  void SetPageDeCode(uint32_t page);
  // Converts the line ends of the valid form or forms.
  void ConvertirFinsDeLigne(TypeModeFinDeLigne mode);

  uint32_t PageDeCode() const { return page_; }
  uint8_t Etat() const { return etat_; }

 protected:
  // The conversions; a descendant may replace them.
  virtual std::u16string AnsiVersWide(std::string_view texte, uint32_t page);
  virtual std::string WideVersAnsi(std::u16string_view large, uint32_t page);
  virtual std::string AnsiVersUtf8(std::string_view texte, uint32_t page);
  virtual std::string Utf8VersAnsi(std::string_view utf8, uint32_t page);

 private:
  std::string ansi_;
  std::string utf8_;
  uint32_t page_ = 0;
  uint8_t etat_ = kEtatLesDeux;
};

}  // namespace tq
