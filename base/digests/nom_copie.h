// Names of copies: a base name followed by a mention and a number
// ("Cours - Copie de", "Cours - Copie de (2)", ... or "Cours (1)" without the
// mention), kept within a maximum length.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

struct TNomCopie {
  std::string Nom;
  std::string Complement1;  // kept, not used by the naming
  std::string Complement2;
  int32_t Compteur = 0;
  std::string Mention;
  int32_t LongueurMaximale = 0;
  int32_t NombreMaximal = 0;

  // The mention is " - " + the keyed text "SupConstCopieDe" + " ", or empty
  // sansMention.
  void Initialiser(std::string nom, std::string complement1, std::string complement2, bool sansMention,
                   int32_t nombreMaximal, int32_t longueurMaximale);
  // The next name (the counter advances); empty when no name fits.
  std::string NomSuivant();
  bool EstEpuise() const { return Compteur >= NombreMaximal; }
};

}  // namespace tq
