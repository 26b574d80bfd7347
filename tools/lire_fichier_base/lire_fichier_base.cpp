// Prints what a single base file holds: its header (identifier, product and
// version), the size of its parameter section, each DATA block (name, class,
// size, and for a table its IDENT counter and record count) and each CMD
// block (size and class). Every size is checked against what is left; a
// damaged file is reported where it stops making sense (exit status 1).
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/flux/flux_fichier.h"
#include "base/serialisation/binary_formatter.h"
#include "base/text/conversion.h"
#include "base/version/version.h"

namespace {

// Reads the file's basic items from one shared stream: integers go through the formatter and text
// bytes come straight from the stream. Both members are references, so the stream and the
// formatter must outlive it.
struct TLecteurStructure {
  tq::TBinaryFormatter& f;
  tq::TStream& flux;

  int64_t Reste() { return flux.Size() - flux.Position(); }
  // With fewer than four bytes left it returns false before reading, so the position does not
  // move.
  bool Entier(int32_t& v) { return Reste() >= 4 && f.LireInteger(v) == 4; }
  // Reads a four-byte length and then that many bytes, so "PARAM" takes 4 + 5 = 9 bytes. A length
  // that is negative or larger than what is left puts the position back to where the string began.
  bool Chaine(std::string& s) {
    int64_t avant = flux.Position();
    int32_t n = 0;
    if (!Entier(n) || n < 0 || n > Reste()) {
      flux.SetPosition(avant);
      return false;
    }
    s.resize(static_cast<size_t>(n));
    // An empty string is a valid result and needs no read.
    return n == 0 || flux.Read(s.data(), n) == n;
  }
};

// Texts of this program and of the file are code page 1252; the terminal
// takes UTF-8.
std::string Ecran(const std::string& texte) { return tq::Cp1252VersUtf8(texte); }

// Returns the exit status, so that main can report and leave in one statement.
int Echec(const char* quoi, int64_t position) {
  std::printf("%s\n", Ecran(std::string("fichier endommagé : ") + quoi + " (position " + std::to_string(position) + ")").c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FICHIER\n", argv[0]);
    return 2;
  }
  try {
    tq::TFileStream flux(argv[1], tq::fmOpenRead | tq::fmShareDenyNone);
    tq::TBinaryFormatter f(&flux, false, nullptr);
    TLecteurStructure l{f, flux};
    uint8_t entete[276];
    if (flux.Read(entete, sizeof entete) != static_cast<int32_t>(sizeof entete)) return Echec("entête", 0);
    uint8_t octets[tq::kTailleVersion];
    // The version bytes follow the four identifier bytes.
    for (size_t i = 0; i < tq::kTailleVersion; ++i) octets[i] = entete[4 + i];
    tq::TypeVersion v = tq::VersionDepuisOctets(octets);
    std::printf("identifiant %02X %02X %02X %02X\n", entete[0], entete[1], entete[2], entete[3]);
    std::printf("produit \"%s\" version %u.%u.%u.%u\n", Ecran(tq::ChaineCourteVersChaine(v.Nom)).c_str(), v.Majeur,
                v.Mineur, v.Release, v.Build);
    int32_t nombre = 0;
    if (!l.Entier(nombre)) return Echec("nombre de données", flux.Position());
    std::printf("%s %d\n", Ecran("données").c_str(), nombre);
    // The PARAM section is optional. The test for it consumes a string that may be the kind of the
    // first block, so the position is kept for going back.
    const int64_t apresNombre = flux.Position();
    std::string nom;
    if (l.Chaine(nom) && nom == "PARAM") {
      int32_t s = 0;
      if (!l.Entier(s) || s < 0 || s > l.Reste()) return Echec("taille PARAM", flux.Position());
      std::printf("PARAM %d octets\n", s);
      flux.SetPosition(flux.Position() + s);
    } else {
      flux.SetPosition(apresNombre);
      std::printf("pas de section PARAM\n");
    }
    // Counts DATA blocks alone, for the comparison with the announced number. The loop itself runs
    // to the end of the stream, whatever that number says.
    int32_t blocs = 0;
    while (l.Reste() > 0) {
      // Errors give the start of the block, not the field where the reading failed.
      const int64_t debut = flux.Position();
      std::string genre;
      if (!l.Chaine(genre)) return Echec("bloc", debut);
      if (genre == "DATA") {
        std::string classe;
        int32_t s = 0;
        if (!l.Chaine(nom) || !l.Chaine(classe) || !l.Entier(s) || s < 0 || s > l.Reste())
          return Echec("bloc DATA", debut);
        const int64_t contenu = flux.Position();
        std::printf("DATA %s (%s) %d octets", Ecran(nom).c_str(), Ecran(classe).c_str(), s);
        int32_t compteur = 0, enregistrements = 0;
        // A block shorter than 8 bytes cannot hold both counters; reading them would run into the
        // next block.
        if (s >= 8 && l.Entier(compteur) && l.Entier(enregistrements))
          std::printf(", compteur IDENT %d, %d enregistrements", compteur, enregistrements);
        std::printf("\n");
        // Goes to the end given by the size, however much of the content was read.
        flux.SetPosition(contenu + s);
        ++blocs;
      } else if (genre == "CMD") {
        int32_t s = 0;
        // Here the size comes before the class and includes it, whereas in a DATA block it follows
        // the class and covers the content alone.
        if (!l.Entier(s) || s < 0 || s > l.Reste()) return Echec("bloc CMD tronqué", debut);
        const int64_t contenu = flux.Position();
        std::string classe;
        l.Chaine(classe);
        std::printf("CMD %s %d octets\n", Ecran(classe).c_str(), s);
        flux.SetPosition(contenu + s);
      } else {
        return Echec("bloc inconnu", debut);
      }
    }
    // A wrong count is reported after the whole file has been listed, and still gives status 1.
    if (blocs != nombre)
      std::printf("%s\n", Ecran("attention : " + std::to_string(blocs) + " blocs DATA pour " + std::to_string(nombre) +
                                 " données").c_str());
    return blocs == nombre ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", Ecran(e.what()).c_str());
    return 1;
  }
}
