/*
 * Scrambles a text into hexadecimal and back under one installation key, cached in memory for the
 * process. The key comes from a setter or, at first use, from a file that is created with random
 * digits when it cannot be opened. Scrambling seals the text, completes it to whole AES blocks and
 * runs it through the passes; unscrambling undoes them in reverse and lets the seal decide whether
 * the result is genuine. One mutex guards the cached key and the file path.
 */
#include "base/digests/brouillage.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/fichiers/chemins.h"
#include "base/core/exception.h"
#include "base/core/format.h"
#include "base/digests/empreintes.h"
#include "base/digests/hexa.h"
#include "platform/crypto/crypto.h"
#include "platform/dossiers/dossiers.h"
#include "platform/fichiers/ecriture_atomique.h"

namespace tq {

TQ_RESSOURCE(Brouillage, RS_SansDossier, "aucun dossier de configuration");
TQ_RESSOURCE(Brouillage, RS_SansHasard, "pas de source aléatoire");
TQ_RESSOURCE(Brouillage, RS_CleIncorrecte, "La clé de brouillage doit compter 17 chiffres hexadécimaux majuscules");
TQ_RESSOURCE(Brouillage, RS_CleIllisible, "La clé de brouillage \"%s\" est illisible ou invalide.");
TQ_RESSOURCE(Brouillage, RS_CleNonCreee, "Impossible de créer la clé de brouillage \"%s\" : %s");

namespace {

// The constants of the scrambler: a text scrambled with other values (or
// another K) does not unscramble.
constexpr int kPasses = 16;
constexpr std::string_view kBourrage = "Tq#7Wz";  // makes 42 + 32n + 6 a multiple of 16
constexpr size_t kLongueurCle = 17;

// The character that pass r adds to the previous key.
char CaracterePasse(int r) { return static_cast<char>(0x21 + (r * 37 + 5) % 94); }

std::mutex verrou;
std::string cleDefinie;  // empty until set or read
std::string fichierCle;  // empty: the default

bool EstCle(std::string_view cle) {
  if (cle.size() != kLongueurCle) return false;
  for (char c : cle)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string Texte(const TChaineRessource& r, const std::string& a, const std::string& b = {}) {
  return Formater(ChargerRessource(r), {a, b});
}

std::string CheminParDefaut() {
  std::string d = DossierConfigurationUtilisateur();
  return d.empty() ? std::string() : d + "/cle_brouillage";
}

// Strips trailing line breaks because CleDuFichier ends the file with one; a blank or a lower-case
// digit still makes the key invalid. The message names the path, not the content.
std::string LireCle(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  std::string cle = s.str();
  while (!cle.empty() && (cle.back() == '\n' || cle.back() == '\r')) cle.pop_back();
  if (!f || !EstCle(cle)) throw Exception(Texte(Brouillage_RS_CleIllisible, chemin));
  return cle;
}

// The file's key, or a new one written to it when there is no file.
std::string CleDuFichier(const std::string& chemin) {
  if (chemin.empty()) throw Exception(Texte(Brouillage_RS_CleNonCreee, "", ChargerRessource(Brouillage_RS_SansDossier)));
  std::ifstream present(chemin);
  if (present) return LireCle(chemin);
  uint8_t hasard[9];
  if (!OctetsAleatoires(hasard, sizeof hasard))
    throw Exception(Texte(Brouillage_RS_CleNonCreee, chemin, ChargerRessource(Brouillage_RS_SansHasard)));
  // Nine bytes give 18 digits, one more than a key needs, so the last is dropped.
  std::string cle = ChaineEnHexa(std::string_view(reinterpret_cast<char*>(hasard), sizeof hasard)).substr(0, kLongueurCle);
  EffacerSecret(hasard, sizeof hasard);
  std::string erreur;
  std::string dossier = DossierDe(chemin);
  if (dossier != "." && dossier != "/" && !CreerDossiers(dossier, &erreur))
    throw Exception(Texte(Brouillage_RS_CleNonCreee, chemin, erreur));
  bool existait = false;
  if (!CreerFichierExclusif(chemin, cle + "\n", &existait, &erreur)) {
    if (existait) return LireCle(chemin);  // another process was first: its key holds
    throw Exception(Texte(Brouillage_RS_CleNonCreee, chemin, erreur));
  }
  return cle;
}

// k(0) = K; k(r) = Md5Hexa(k(r - 1) + one character of r) + K.
std::vector<std::string> ClesDesPasses(const std::string& k) {
  // Holds kPasses + 1 keys, indexes 0 to 16, since pass r uses both key r - 1 and key r.
  std::vector<std::string> cles{k};
  for (int r = 1; r <= kPasses; ++r) cles.push_back(Md5Hexa(cles.back() + CaracterePasse(r)) + k);
  return cles;
}

}  // namespace

// Also drops a key given to DefinirCleBrouillage, so set the file first and the key second. An
// empty path brings back the default.
void DefinirFichierCleBrouillage(std::string chemin) {
  std::lock_guard<std::mutex> l(verrou);
  fichierCle = std::move(chemin);
  cleDefinie.clear();
}

std::string FichierCleBrouillage() {
  std::lock_guard<std::mutex> l(verrou);
  return fichierCle.empty() ? CheminParDefaut() : fichierCle;
}

void DefinirCleBrouillage(std::string_view cle) {
  if (!EstCle(cle)) throw EConvertError(ChargerRessource(Brouillage_RS_CleIncorrecte));
  std::lock_guard<std::mutex> l(verrou);
  cleDefinie = cle;
}

std::string CleBrouillage() {
  std::lock_guard<std::mutex> l(verrou);
  // The lock stays held while the file is read or created, so two threads cannot each generate a
  // key. FichierCleBrouillage must not be called here: it takes the same non-recursive mutex. If
  // this raises, the cache stays empty and the next call tries again.
  if (cleDefinie.empty()) cleDefinie = CleDuFichier(fichierCle.empty() ? CheminParDefaut() : fichierCle);
  return cleDefinie;
}

std::string BrouillerChaine(std::string_view texte, bool brouiller) {
  const std::string k = CleBrouillage();
  const std::vector<std::string> cles = ClesDesPasses(k);
  if (brouiller) {
    std::string x = ScellerTexte(texte, k) + std::string(kBourrage);
    // Enciphering doubles the length and deciphering halves it, so x keeps its size: 5 characters
    // seal to 42 + 32 = 74, become 80 with kBourrage, and come out as 160 digits.
    for (int r = 1; r <= kPasses; ++r) x = DechiffrerBlocsHexa(ChiffrerBlocsHexa(x, cles[r - 1]), cles[r]);
    return ChaineEnHexa(x);
  }
  std::string x = HexaEnChaine(texte);
  // The exact inverse of the pass above: the two keys swap roles and r runs downwards.
  for (int r = kPasses; r >= 1; --r) x = DechiffrerBlocsHexa(ChiffrerBlocsHexa(x, cles[r]), cles[r - 1]);
  // Reached with an empty x when the input has fewer than two characters; without this test the
  // subtraction below would wrap around.
  if (x.size() < kBourrage.size()) return {};
  x.resize(x.size() - kBourrage.size());
  return OuvrirTexteScelle(x, k);
}

}  // namespace tq
