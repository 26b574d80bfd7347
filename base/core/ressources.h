// Resource strings and keyed texts: the entry points through which every text
// shown to a user is translated.
//
// A resource string is declared once, where its unit needs it, with its
// French default text:
//
//   TQ_RESSOURCE(Resultats, RS_Detail, "Détail :");
//   ... ChargerRessource(Resultats_RS_Detail) ...
//
// Its name is "Resultats_RS_Detail". The build collects every declaration to
// give each one its identifier, so a declaration must stay on one line.
//
// Without a translator a resource string answers its default text and a keyed
// text answers empty; so does the translation dictionary without a language
// module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct TChaineRessource {
  const char* Nom;     // unit, underscore, identifier
  const char* Defaut;  // French, code page 1252
};

class ITraducteur {
 public:
  virtual ~ITraducteur() = default;
  // The translated text of a resource string; false when it has none.
  virtual bool TraduireRessource(const TChaineRessource& r, std::string& texte) = 0;
  // The text of a key in code page 1252; false when the key is unknown.
  virtual bool TraduireCle(std::string_view cle, std::string& texte) = 0;
};

// Installs (or, with nullptr, removes) the translator; it must outlive its use.
// Answers the one it replaces. The translation dictionary installs itself.
ITraducteur* InstallerTraducteur(ITraducteur* t);

// Changes whenever the texts may have (a translator installed, another
// language applied): what keeps translated texts compares it.
uint64_t GenerationTextes();
void SignalerChangementTextes();

// The text of a resource string, in code page 1252.
std::string ChargerRessource(const TChaineRessource& r);
// The text of a keyed text in code page 1252; empty for an unknown key.
std::string TraduireDefaut(std::string_view cle);

}  // namespace tq

#define TQ_RESSOURCE(unite, nom, defaut) \
  inline constexpr ::tq::TChaineRessource unite##_##nom { #unite "_" #nom, defaut }
