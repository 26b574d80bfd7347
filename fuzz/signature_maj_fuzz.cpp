// The update's signature reader on any bytes. First byte even: the rest is
// a signature (64 bytes) then the signed bytes, checked against a fixed
// Ed25519 key; no such input is ever accepted but the one the key's owner
// signed. Odd: the rest up to the first zero byte is taken as the PEM key,
// then a signature and the signed bytes; any key, of any kind, that reads
// or not, ends in a verdict.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/miseajour/mise_a_jour_ftp.h"

namespace {

constexpr const char* kClePublique =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEACuqMYk/MqhIFqU9zNUcikxtsOcXvn5vVMxX8KU/Lvig=\n"
    "-----END PUBLIC KEY-----\n";
// The only bytes the key's owner signed for this target (seed "signee").
constexpr std::string_view kSignes = "majftp.dll contenu";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  std::string_view reste(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  std::string cle = kClePublique;
  if (donnees[0] & 1) {
    const size_t zero = reste.find('\0');
    cle.assign(reste.substr(0, zero));
    reste = zero == std::string_view::npos ? std::string_view() : reste.substr(zero + 1);
  }
  const std::string signature(reste.substr(0, 64));
  const std::string signes(reste.substr(std::min<size_t>(64, reste.size())));
  const bool valide = SignatureMiseAJourValide(cle, signes, signature);
  if (valide && !(donnees[0] & 1) && signes != kSignes) __builtin_trap();
  return 0;
}
