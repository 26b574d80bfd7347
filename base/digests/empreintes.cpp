/*
 * Computes MD5 digests and AES-128 ECB encipherments as hexadecimal text, and combines them into
 * sealed texts. A key text is hashed to the 16 bytes that key the cipher, which then works on
 * whole blocks in place. Sealing joins a digest of text and key, the text length and the
 * enciphered blocks; opening checks the shape, deciphers, cuts to the length and compares the
 * digest. The block functions take the key last, ChiffrerHexa and DechiffrerHexa take it first,
 * and the compiler cannot notice a swap.
 */
#include "base/digests/empreintes.h"

#include <cstdio>
#include <vector>

#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "base/digests/hexa.h"
#include "base/text/casse.h"

namespace tq {

TQ_RESSOURCE(Empreintes, RS_EchecAes, "Échec du chiffrement AES");
TQ_RESSOURCE(Empreintes, RS_FluxNonPositionnable, "Flux non positionnable");
TQ_RESSOURCE(Empreintes, RS_ErreurLecture, "Erreur de lecture du flux");
TQ_RESSOURCE(Empreintes, RS_Bloc16, "Bloc de 16 octets attendu");
TQ_RESSOURCE(Empreintes, RS_Bloc32Hexa, "Bloc de 32 chiffres hexadécimaux attendu");

namespace {

std::string EnHexa(const uint8_t* o, size_t n) {
  return ChaineEnHexa(std::string_view(reinterpret_cast<const char*>(o), n));
}

// The cipher of a key text: AES-128 keyed with its MD5; the key bytes are
// wiped once the cipher holds them.
class Chiffreur {
 public:
  // The comma operator runs Md5 first, which fills cle_, and only then hands cle_ to the
  // constructor of aes_.
  explicit Chiffreur(std::string_view cle) : aes_((Md5(cle.data(), cle.size(), cle_), cle_)) {
    EffacerSecret(cle_, sizeof cle_);
  }
  TChiffreurAes128& Aes() { return aes_; }

  // Expects a multiple of 16 bytes: n is rounded down, so bytes after the last whole block would
  // come back unprocessed.
  std::string Traiter(std::string_view blocs, bool chiffrer) {
    std::string r(blocs);
    auto* p = reinterpret_cast<uint8_t*>(r.data());
    size_t n = r.size() / kTailleBlocAes;
    if (!(chiffrer ? aes_.Chiffrer(p, n, p) : aes_.Dechiffrer(p, n, p))) throw Exception(ChargerRessource(Empreintes_RS_EchecAes));
    return r;
  }

 private:
  uint8_t cle_[kTailleMd5];  // before aes_: filled while aes_ is built
  TChiffreurAes128 aes_;
};

}  // namespace

std::string Md5Hexa(std::string_view texte) {
  uint8_t e[kTailleMd5];
  Md5(texte.data(), texte.size(), e);
  return EnHexa(e, sizeof e);
}

std::string Md5HexaFlux(std::istream& flux) {
  // A stream already read to its end would otherwise report position -1 and be refused.
  flux.clear();
  std::streampos position = flux.tellg();
  if (position == std::streampos(-1) || !flux.seekg(0, std::ios::beg)) throw Exception(ChargerRessource(Empreintes_RS_FluxNonPositionnable));
  TContexteMd5 md5;
  std::vector<char> tampon(64 * 1024);
  // The last, short read sets the fail state but still delivers bytes, hence the gcount test: 100
  // 000 bytes arrive as 65 536, then 34 464, then none.
  while (flux.read(tampon.data(), static_cast<std::streamsize>(tampon.size())) || flux.gcount() > 0)
    md5.Ajouter(tampon.data(), static_cast<size_t>(flux.gcount()));
  // Noted before clear() erases the flags; the position is put back before any error is raised.
  bool lu = flux.eof() && !flux.bad();
  flux.clear();
  flux.seekg(position);
  if (!lu) throw Exception(ChargerRessource(Empreintes_RS_ErreurLecture));
  uint8_t e[kTailleMd5];
  md5.Terminer(e);
  return EnHexa(e, sizeof e);
}

std::string ChiffrerBlocECB(TChiffreurAes128& chiffreur, std::string_view bloc) {
  if (bloc.size() != kTailleBlocAes) throw EConvertError(ChargerRessource(Empreintes_RS_Bloc16));
  std::string r(bloc);
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  if (!chiffreur.Chiffrer(p, 1, p)) throw Exception(ChargerRessource(Empreintes_RS_EchecAes));
  return r;
}

std::string ChiffrerHexa(std::string_view cle, std::string_view texte) {
  Chiffreur c(cle);
  return ChaineEnHexa(ChiffrerBlocECB(c.Aes(), texte));
}

std::string DechiffrerHexa(std::string_view cle, std::string_view hexa) {
  if (hexa.size() != 2 * kTailleBlocAes) throw EConvertError(ChargerRessource(Empreintes_RS_Bloc32Hexa));
  std::string bloc = HexaEnChaine(hexa);
  return ChaineEnHexa(Chiffreur(cle).Traiter(bloc, false));
}

// One cipher for all blocks: in ECB each block is enciphered on its own, as
// ChiffrerHexa would do one by one.
std::string ChiffrerBlocsHexa(std::string_view texte, std::string_view cle) {
  if (texte.empty()) return {};
  std::string blocs(texte);
  // 20 characters get 12 zeros; the outer modulo keeps 16 characters from getting a whole extra
  // block. Deciphering cannot tell these zeros from text, which is why ScellerTexte records the
  // length.
  blocs.append((kTailleBlocAes - blocs.size() % kTailleBlocAes) % kTailleBlocAes, '0');
  return ChaineEnHexa(Chiffreur(cle).Traiter(blocs, true));
}

std::string DechiffrerBlocsHexa(std::string_view hexa, std::string_view cle) {
  if (hexa.empty() || hexa.size() % (2 * kTailleBlocAes) != 0) return {};
  return Chiffreur(cle).Traiter(HexaEnChaine(MajusculesAnsi(hexa)), false);
}

namespace {
constexpr size_t kTailleEmpreinte = 32;
constexpr size_t kTailleLongueur = 10;
constexpr size_t kTailleEntete = kTailleEmpreinte + kTailleLongueur;
}  // namespace

// "Bonjour" gives 32 digest digits, "0000000007" and one block of 32 digits, 74 characters in all.
// An empty text gives the 42-character header alone.
std::string ScellerTexte(std::string_view texte, std::string_view cle) {
  std::string r = Md5Hexa(std::string(texte).append(cle));
  char longueur[32];
  std::snprintf(longueur, sizeof longueur, "%010zu", texte.size());
  r += longueur;
  r += ChiffrerBlocsHexa(texte, cle);
  return r;
}

std::string OuvrirTexteScelle(std::string_view scelle, std::string_view cle) {
  // A sealed empty text stops here too, so an empty result does not tell it from a refused one.
  if (scelle.size() <= kTailleEntete || (scelle.size() - kTailleEntete) % (2 * kTailleBlocAes) != 0) return {};
  std::string s = MajusculesAnsi(scelle);
  std::string_view vue(s);
  std::string_view empreinte = vue.substr(0, kTailleEmpreinte);
  size_t n = 0;
  for (char c : vue.substr(kTailleEmpreinte, kTailleLongueur)) {
    if (c < '0' || c > '9') {
      n = 0;
      break;
    }
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  // A length holding a non-digit was set to 0 above and is refused here. Testing the digits first
  // keeps HexaEnChaine from raising, so malformed blocks give an empty result instead.
  if (n == 0 || !EstChaineHexa(vue.substr(kTailleEntete))) return {};
  std::string texte = DechiffrerBlocsHexa(vue.substr(kTailleEntete), cle);
  // Removes the "0" completion before the digest is taken, since the digest covers the text alone:
  // with a length of 7, 16 deciphered bytes become 7.
  if (texte.size() > n) texte.resize(n);
  if (Md5Hexa(texte + std::string(cle)) != empreinte) return {};
  return texte;
}

}  // namespace tq
