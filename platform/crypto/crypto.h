// Digest and cipher helpers on the system's cryptographic library (OpenSSL
// libcrypto): MD5, AES-128 over single 16-byte blocks (ECB, no padding) and in
// counter mode, and random bytes. Failures of the library answer false; nothing is thrown.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tq {

inline constexpr size_t kTailleMd5 = 16;
inline constexpr size_t kTailleBlocAes = 16;

void Md5(const void* donnees, size_t taille, uint8_t (&empreinte)[kTailleMd5]);

// An MD5 computed piece by piece.
class TContexteMd5 {
 public:
  TContexteMd5();
  ~TContexteMd5();
  TContexteMd5(const TContexteMd5&) = delete;
  TContexteMd5& operator=(const TContexteMd5&) = delete;

  void Ajouter(const void* donnees, size_t taille);
  // The digest of everything added; the context is then spent.
  void Terminer(uint8_t (&empreinte)[kTailleMd5]);

 private:
  void* ctx_;
};

// AES-128 with one key, block by block. The key schedule is wiped when the
// object goes.
class TChiffreurAes128 {
 public:
  explicit TChiffreurAes128(const uint8_t (&cle)[16]);
  ~TChiffreurAes128();
  TChiffreurAes128(const TChiffreurAes128&) = delete;
  TChiffreurAes128& operator=(const TChiffreurAes128&) = delete;

  // nbBlocs blocks of 16 bytes, each on its own (ECB); sortie may be entree.
  bool Chiffrer(const uint8_t* entree, size_t nbBlocs, uint8_t* sortie);
  bool Dechiffrer(const uint8_t* entree, size_t nbBlocs, uint8_t* sortie);

 private:
  bool Traiter(void* contexte, const uint8_t* entree, size_t nbBlocs, uint8_t* sortie);
  void* chiffrer_;
  void* dechiffrer_;
};

// AES-128 in counter mode: keystream block i is AES(compteur + i), the counter
// taken as a 128-bit big-endian number. One context serves every call (no
// allocation once built); the key is overwritten in it after each call.
class TChiffreurAesCtr128 {
 public:
  TChiffreurAesCtr128();
  ~TChiffreurAesCtr128();
  TChiffreurAesCtr128(const TChiffreurAesCtr128&) = delete;
  TChiffreurAesCtr128& operator=(const TChiffreurAesCtr128&) = delete;

  // Enciphers and deciphers alike (XOR with the keystream); any length;
  // sortie may be entree.
  bool Traiter(const uint8_t (&cle)[16], const uint8_t (&compteur)[kTailleBlocAes], const uint8_t* entree,
               size_t taille, uint8_t* sortie);

 private:
  void Effacer();
  void* ctx_;
};

// Bytes from the system's secure random generator.
bool OctetsAleatoires(void* tampon, size_t taille);

// Clears memory that held a secret (not optimised away).
void EffacerSecret(void* tampon, size_t taille);

}  // namespace tq
