/*
 * Wraps OpenSSL's EVP contexts, held as void pointers so that the header needs no OpenSSL type. A
 * constructor whose setup fails leaves a null pointer, which later calls test: the ciphers answer
 * false and the digest comes out as zeros. The ECB class keeps two contexts, keyed once at
 * construction; the counter-mode class keeps one, which takes its key and counter at each call and
 * is overwritten before that call returns.
 */
#include "platform/crypto/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace tq {

void Md5(const void* donnees, size_t taille, uint8_t (&empreinte)[kTailleMd5]) {
  TContexteMd5 c;
  c.Ajouter(donnees, taille);
  c.Terminer(empreinte);
}

TContexteMd5::TContexteMd5() : ctx_(EVP_MD_CTX_new()) {
  auto* c = static_cast<EVP_MD_CTX*>(ctx_);
  if (c && EVP_DigestInit_ex(c, EVP_md5(), nullptr) != 1) {
    EVP_MD_CTX_free(c);
    ctx_ = nullptr;
  }
}

TContexteMd5::~TContexteMd5() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void TContexteMd5::Ajouter(const void* donnees, size_t taille) {
  if (ctx_ && taille) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), donnees, taille);
}

void TContexteMd5::Terminer(uint8_t (&empreinte)[kTailleMd5]) {
  unsigned n = 0;
  if (!ctx_ || EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), empreinte, &n) != 1 || n != kTailleMd5) {
    // Only on a broken library: an all-zero digest never matches a real one.
    for (auto& o : empreinte) o = 0;
  }
}

namespace {

EVP_CIPHER_CTX* Contexte(const uint8_t (&cle)[16], int chiffrer) {
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  if (!c) return nullptr;
  // With padding left on, deciphering would hold back the last block until a final call; Traiter
  // makes none and would find lu 16 bytes short.
  if (EVP_CipherInit_ex(c, EVP_aes_128_ecb(), nullptr, cle, nullptr, chiffrer) != 1 ||
      EVP_CIPHER_CTX_set_padding(c, 0) != 1) {
    EVP_CIPHER_CTX_free(c);
    return nullptr;
  }
  return c;
}

}  // namespace

TChiffreurAes128::TChiffreurAes128(const uint8_t (&cle)[16])
    : chiffrer_(Contexte(cle, 1)), dechiffrer_(Contexte(cle, 0)) {}

TChiffreurAes128::~TChiffreurAes128() {
  // Freeing a cipher context clears its key schedule.
  EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(chiffrer_));
  EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(dechiffrer_));
}

bool TChiffreurAes128::Chiffrer(const uint8_t* entree, size_t nbBlocs, uint8_t* sortie) {
  return Traiter(chiffrer_, entree, nbBlocs, sortie);
}

bool TChiffreurAes128::Dechiffrer(const uint8_t* entree, size_t nbBlocs, uint8_t* sortie) {
  return Traiter(dechiffrer_, entree, nbBlocs, sortie);
}

bool TChiffreurAes128::Traiter(void* contexte, const uint8_t* entree, size_t nbBlocs, uint8_t* sortie) {
  auto* c = static_cast<EVP_CIPHER_CTX*>(contexte);
  if (!c) return false;
  // EVP takes the length as an int: 2147483647 / 16 gives 134217727 whole blocks, or 2147483632
  // bytes, per call.
  constexpr size_t kBlocsParAppel = INT_MAX / kTailleBlocAes;
  while (nbBlocs > 0) {
    size_t n = nbBlocs < kBlocsParAppel ? nbBlocs : kBlocsParAppel;
    int lu = 0;
    // Whole blocks in give as many bytes out, so nothing stays buffered and the context serves the
    // next call without a new init.
    if (EVP_CipherUpdate(c, sortie, &lu, entree, static_cast<int>(n * kTailleBlocAes)) != 1 ||
        static_cast<size_t>(lu) != n * kTailleBlocAes)
      return false;
    entree += n * kTailleBlocAes;
    sortie += n * kTailleBlocAes;
    nbBlocs -= n;
  }
  return true;
}

TChiffreurAesCtr128::TChiffreurAesCtr128() : ctx_(EVP_CIPHER_CTX_new()) {
  auto* c = static_cast<EVP_CIPHER_CTX*>(ctx_);
  const uint8_t zero[16] = {};
  // The cipher is chosen here once; later inits pass a null cipher and replace only the key and
  // the counter.
  if (c && EVP_CipherInit_ex(c, EVP_aes_128_ctr(), nullptr, zero, zero, 1) != 1) {
    EVP_CIPHER_CTX_free(c);
    ctx_ = nullptr;
  }
}

TChiffreurAesCtr128::~TChiffreurAesCtr128() { EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(ctx_)); }

void TChiffreurAesCtr128::Effacer() {
  // A zero key replaces the schedule in place, without freeing the context.
  const uint8_t zero[16] = {};
  EVP_CipherInit_ex(static_cast<EVP_CIPHER_CTX*>(ctx_), nullptr, nullptr, zero, zero, 1);
}

bool TChiffreurAesCtr128::Traiter(const uint8_t (&cle)[16], const uint8_t (&compteur)[kTailleBlocAes],
                                  const uint8_t* entree, size_t taille, uint8_t* sortie) {
  auto* c = static_cast<EVP_CIPHER_CTX*>(ctx_);
  if (!c) return false;
  // Setting the counter again also drops keystream left over from a call that ended inside a
  // block.
  bool ok = EVP_CipherInit_ex(c, nullptr, nullptr, cle, compteur, 1) == 1;
  constexpr size_t kParAppel = (INT_MAX / kTailleBlocAes) * kTailleBlocAes;
  // The counter runs on in the context from one slice to the next, so slicing does not change the
  // output.
  while (ok && taille > 0) {
    size_t n = taille < kParAppel ? taille : kParAppel;
    int lu = 0;
    ok = EVP_CipherUpdate(c, sortie, &lu, entree, static_cast<int>(n)) == 1 && static_cast<size_t>(lu) == n;
    entree += n;
    sortie += n;
    taille -= n;
  }
  // Reached after a failure too, which is why the loop ends through ok and not by an early return.
  Effacer();
  return ok;
}

bool OctetsAleatoires(void* tampon, size_t taille) {
  // RAND_bytes takes an int, so a larger size is refused before the cast could change its value.
  return taille <= INT_MAX && RAND_bytes(static_cast<unsigned char*>(tampon), static_cast<int>(taille)) == 1;
}

void EffacerSecret(void* tampon, size_t taille) { OPENSSL_cleanse(tampon, taille); }

}  // namespace tq
