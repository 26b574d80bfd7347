// The packet cipher of the frames and of the login handshake: AES-128 in
// counter mode under the MD5 of a key text, with the MD5 of the plaintext
// carried in the packet and checked on receipt.
//
// Packet (little-endian): counter block (16), plaintext digest (16), total
// size T (4), plaintext size P (4), then T - 40 enciphered bytes: the
// plaintext and random padding up to the next multiple of 16 (a whole block
// when P already is one), so T = P + 56 - (P mod 16).
//
// The digest is no MAC and the key texts are weak: the protocol is meant for
// a trusted network. Peers must speak it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class TChiffreurAesCtr128;

inline constexpr size_t kTailleEnteteCryptage = 40;

class TClassCryptageClientServeur {
 public:
  static constexpr uint8_t kSensCrypter = 0;
  static constexpr uint8_t kSensDecrypter = 1;

  TClassCryptageClientServeur();
  ~TClassCryptageClientServeur();
  TClassCryptageClientServeur(const TClassCryptageClientServeur&) = delete;
  TClassCryptageClientServeur& operator=(const TClassCryptageClientServeur&) = delete;

  // The block must stay valid until Traiter.
  void DefinirEntree(const uint8_t* bloc, size_t taille);
  // Encipher: T for the input size. Decipher: P read from the packet, or 0
  // for a packet that Traiter would refuse.
  size_t TailleSortie() const;
  // sortie holds TailleSortie() bytes. Encipher answers true (false only if
  // the system's cryptographic library fails); decipher answers whether the
  // packet is well formed and its digest matches, and reads nothing past it.
  bool Traiter(uint8_t* sortie);

  // Set by the caller before each use. Every creator sets AesActif; the
  // cipher is applied whatever its value.
  bool AesActif = true;
  std::string TexteCle;
  uint8_t Sens = kSensCrypter;

  // The work buffer's current size (kept between calls).
  size_t TailleTampon() const { return tampon_.size(); }

 private:
  bool PaquetValide() const;
  void PreparerTampon(size_t besoin);
  bool Crypter(uint8_t* sortie);
  bool Decrypter(uint8_t* sortie);

  std::unique_ptr<TChiffreurAesCtr128> aes_;
  std::vector<uint8_t> tampon_;
  int utilisationsPlusPetites_ = 0;
  static constexpr int kLimiteUtilisationsPlusPetites = 50;
  const uint8_t* entree_ = nullptr;
  size_t tailleEntree_ = 0;
};

// Key texts of the login handshake, built from the plain login fields at run
// time and never stored.
std::string TexteCleIdentification(std::string_view identifiant1, std::string_view identifiant2);
std::string TexteCleAuthentification(std::string_view identifiant1, std::string_view motDePasse1,
                                     std::string_view identifiant2, std::string_view motDePasse2);

}  // namespace tq
