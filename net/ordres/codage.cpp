/*
 * Builds an alphabet from the options, then draws a code from it one character at a time. TTirage
 * supplies the indexes from a buffer of random bytes that it refills when used up, and a refill
 * that fails raises out of the generation.
 */
#include "net/ordres/codage.h"

#include <cstring>

#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "platform/crypto/crypto.h"

namespace tq {

TQ_RESSOURCE(Codage, RS_SansAleatoire, "Aucun code ne peut être tiré : le système ne fournit pas d'octets aléatoires.");

namespace {

// Uniform indexes below n (n <= 256) by rejection of the bytes that would
// favour the first values.
class TTirage {
 public:
  // For the 22 capitals, 256 % 22 is 14, so the limit is 242 and bytes 242 to 255 are drawn again.
  explicit TTirage(size_t n) : n_(n), limite_(256 - 256 % n) {}
  size_t Suivant() {
    for (;;) {
      if (position_ == sizeof tampon_) Remplir();
      const unsigned b = tampon_[position_++];
      if (b < limite_) return b % n_;
    }
  }

 private:
  void Remplir() {
    if (!OctetsAleatoires(tampon_, sizeof tampon_)) throw Exception(ChargerRessource(Codage_RS_SansAleatoire));
    position_ = 0;
  }
  size_t n_;
  unsigned limite_;
  unsigned char tampon_[64] = {};
  // Starting at the end makes the first draw fill the buffer.
  size_t position_ = sizeof tampon_;
};

}  // namespace

std::string TCustomCodage::GenererCode(int32_t longueur, const TOptionsCode& options) {
  std::string alphabet = "ABCDEFHJKMNPQRSTUVWXYZ";
  if (options.AvecChiffres) alphabet += "2345789";
  if (options.AvecMinuscules) alphabet += "abcdefhjkmnpqrstuvwxyz";
  std::string code;
  if (longueur <= 0) return code;
  code.reserve(static_cast<size_t>(longueur));
  // A code longer than the alphabet would run out of unused characters and the redraw loop below
  // would not end. With 22 characters, length 21 excludes repeats and length 22 allows them.
  const bool sansDoublon = options.SansDoublon && alphabet.size() > static_cast<size_t>(longueur);
  TTirage tirage(alphabet.size());
  while (code.size() < static_cast<size_t>(longueur)) {
    char c = alphabet[tirage.Suivant()];
    while (sansDoublon && code.find(c) != std::string::npos) c = alphabet[tirage.Suivant()];
    code += c;
  }
  return code;
}

}  // namespace tq
