/*
 * Enciphers or deciphers one packet at a time. The caller sets Sens and TexteCle, gives the input
 * with DefinirEntree, sizes its output with TailleSortie, then calls Traiter. Both directions
 * share the AES object and a work buffer kept between calls, where the padded plaintext stands:
 * before the cipher when enciphering, after it when deciphering. PaquetValide backs both the size
 * answered for a received packet and its deciphering, so the two agree. The functions at the end
 * build key texts for TexteCle.
 */
#include "net/cryptage/cryptage_client_serveur.h"

#include <cstring>

#include "net/commun/octets.h"
#include "net/cryptage/constantes_cryptage.h"
#include "platform/crypto/crypto.h"

namespace tq {

namespace {

// 56 bytes: an empty plaintext still carries a whole block of padding.
constexpr size_t kTailleMinimale = kTailleEnteteCryptage + 16;

// The key of a key text, wiped by its destructor.
struct TCle {
  uint8_t octets[kTailleMd5];
  explicit TCle(const std::string& texte) { Md5(texte.data(), texte.size(), octets); }
  ~TCle() { EffacerSecret(octets, sizeof octets); }
};

}  // namespace

TClassCryptageClientServeur::TClassCryptageClientServeur() : aes_(std::make_unique<TChiffreurAesCtr128>()) {}

TClassCryptageClientServeur::~TClassCryptageClientServeur() {
  if (!tampon_.empty()) EffacerSecret(tampon_.data(), tampon_.size());
}

void TClassCryptageClientServeur::DefinirEntree(const uint8_t* bloc, size_t taille) {
  entree_ = bloc;
  tailleEntree_ = taille;
}

bool TClassCryptageClientServeur::PaquetValide() const {
  // Must come first: the two sizes are read from bytes 32 to 39.
  if (tailleEntree_ < kTailleMinimale) return false;
  const size_t t = LireCardinalLE(entree_ + 32);
  const size_t p = LireCardinalLE(entree_ + 36);
  // Together the tests on p allow 1 to 16 bytes of padding: for t = 72, p must lie between 16 and
  // 31.
  return t == tailleEntree_ && (t - kTailleEnteteCryptage) % 16 == 0 && p + kTailleMinimale >= t &&
         p + kTailleEnteteCryptage + 1 <= t;
}

size_t TClassCryptageClientServeur::TailleSortie() const {
  // 0 also stands for a valid packet with an empty plaintext; only the answer of Traiter tells the
  // two apart.
  if (Sens == kSensDecrypter) return PaquetValide() ? LireCardinalLE(entree_ + 36) : 0;
  // The total must fit the packet's 32-bit size field; Crypter takes the 0 as a refusal.
  if (tailleEntree_ > UINT32_MAX - kTailleMinimale) return 0;
  // For 20 bytes, 20 + 56 - 4 = 72; for 16 bytes, 16 + 56 - 0 = 72 as well.
  return tailleEntree_ + kTailleMinimale - tailleEntree_ % 16;
}

// The buffer may stay larger than besoin, so callers work with their own n and not with its size.
// Uses of exactly the current size neither count as smaller nor reset the count; the 51st smaller
// use since the last resizing shrinks the buffer.
void TClassCryptageClientServeur::PreparerTampon(size_t besoin) {
  if (besoin > tampon_.size()) {
    if (!tampon_.empty()) EffacerSecret(tampon_.data(), tampon_.size());
    tampon_.assign(besoin, 0);
    tampon_.shrink_to_fit();
    utilisationsPlusPetites_ = 0;
  } else if (besoin < tampon_.size() && ++utilisationsPlusPetites_ > kLimiteUtilisationsPlusPetites) {
    // Forgotten after a run of smaller uses: a large frame does not pin its
    // buffer for ever.
    EffacerSecret(tampon_.data(), tampon_.size());
    // The swap hands the large block to a temporary that frees it at once; resize would keep the
    // capacity.
    std::vector<uint8_t>(besoin).swap(tampon_);
    utilisationsPlusPetites_ = 0;
  }
}

bool TClassCryptageClientServeur::Traiter(uint8_t* sortie) {
  return Sens == kSensDecrypter ? Decrypter(sortie) : Crypter(sortie);
}

bool TClassCryptageClientServeur::Crypter(uint8_t* sortie) {
  const size_t t = TailleSortie();
  if (t == 0) return false;
  const size_t p = tailleEntree_;
  const size_t n = t - kTailleEnteteCryptage;
  PreparerTampon(n);
  uint8_t bourrage[16];
  uint8_t compteur[kTailleBlocAes];
  // The counter block is drawn anew for each packet, since repeating one under the same key would
  // repeat the key stream.
  if (!OctetsAleatoires(bourrage, sizeof bourrage) || !OctetsAleatoires(compteur, sizeof compteur)) return false;
  uint8_t empreinte[kTailleMd5];
  Md5(entree_, p, empreinte);
  std::memcpy(sortie, compteur, 16);
  std::memcpy(sortie + 16, empreinte, 16);
  EcrireCardinalLE(sortie + 32, static_cast<uint32_t>(t));
  EcrireCardinalLE(sortie + 36, static_cast<uint32_t>(p));
  // Goes in before the plaintext, which then covers what it needs. With p = 20 and n = 32, padding
  // fills 16 to 31, the plaintext takes 0 to 19, and 20 to 31 stay random.
  std::memcpy(tampon_.data() + n - 16, bourrage, 16);
  if (p) std::memcpy(tampon_.data(), entree_, p);
  TCle cle(TexteCle);
  bool ok = aes_->Traiter(cle.octets, compteur, tampon_.data(), n, sortie + kTailleEnteteCryptage);
  EffacerSecret(tampon_.data(), n);
  return ok;
}

bool TClassCryptageClientServeur::Decrypter(uint8_t* sortie) {
  if (!PaquetValide()) return false;
  const size_t t = tailleEntree_;
  const size_t p = LireCardinalLE(entree_ + 36);
  const size_t n = t - kTailleEnteteCryptage;
  uint8_t compteur[kTailleBlocAes];
  std::memcpy(compteur, entree_, 16);
  PreparerTampon(n);
  TCle cle(TexteCle);
  if (!aes_->Traiter(cle.octets, compteur, entree_ + kTailleEnteteCryptage, n, tampon_.data())) return false;
  // Only p bytes go to the caller, whose buffer has no room for the padding.
  if (p) std::memcpy(sortie, tampon_.data(), p);
  EffacerSecret(tampon_.data(), n);
  uint8_t empreinte[kTailleMd5];
  Md5(sortie, p, empreinte);
  // sortie is already filled when the digest is checked, so after false the caller must discard
  // its content.
  return std::memcmp(empreinte, entree_ + 16, kTailleMd5) == 0;
}

// The order of the identifiers matters: swapped, they give another text and so another key.
std::string TexteCleIdentification(std::string_view identifiant1, std::string_view identifiant2) {
  std::string r;
  r.reserve(identifiant1.size() + identifiant2.size() + 3);
  r += kCleDelimiteur;
  r += identifiant1;
  r += kCleSeparateur;
  r += identifiant2;
  r += kCleDelimiteur;
  return r;
}

std::string TexteCleAuthentification(std::string_view identifiant1, std::string_view motDePasse1,
                                     std::string_view identifiant2, std::string_view motDePasse2) {
  std::string r;
  r += kCleDelimiteur;
  r += identifiant1;
  r += kCleSeparateurMotDePasse;
  r += motDePasse1;
  r += kCleSeparateur;
  r += identifiant2;
  r += kCleSeparateurMotDePasse;
  r += motDePasse2;
  r += kCleDelimiteur;
  return r;
}

}  // namespace tq
