// The update's FTP listing on any bytes: the first three bytes are the
// application code and the next two its language, the rest the listing,
// read line by line as the update reads FTPDIR.TXT (Windows or Unix style):
// the updater's size, then, on a line naming one of the application's
// archives, its version number, date and size. Every value comes from the
// line's own bytes and stays within its widths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/miseajour/mise_a_jour_ftp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille < 5) return 0;
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  const std::string_view code = texte.substr(0, 3), langue = texte.substr(3, 2);
  std::string_view reste = texte.substr(5);
  while (!reste.empty()) {
    const size_t fin = reste.find('\n');
    std::string_view ligne = reste.substr(0, fin);
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    if (TEcranMaj::LireTailleMajFtp(ligne) < -1) __builtin_trap();
    const size_t p = TEcranMaj::PositionArchive(ligne, code, langue);
    if (p == 0) continue;
    if (p > ligne.size() || TEcranMaj::LireNumeroVersionFichier(ligne, p) < 0) __builtin_trap();
    std::string date, taille;
    TEcranMaj::LireDateListeFtp(ligne, p, date, taille);
    // "dd/mm", the month's number or nothing; at most ten characters of size.
    if (date.size() > 5 || taille.size() > 10) __builtin_trap();
  }
  return 0;
}
