/*
 * Checks the binary TLV form of a property tree against bytes assembled by hand, so that the
 * writer and the reader cannot agree on a shared mistake. Small helpers build integers and
 * entries; two more wrap the saver around in-memory streams. The tests go from exact layout to
 * skipped entries, corrupt input and refused names. Random trees are then written to a file,
 * dumped by a Python script and read back. Enumeration and set texts are checked last, apart from
 * the streams.
 */
#include "base/proprietes/sauvegardeur_tlv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "base/tests/reference_python.h"
#include "base/tests/vidage_arbre.h"

namespace tq {
namespace {

// Takes the bytes as a list of integers because a C string literal would end at the first zero
// byte.
std::string OctetsSauvegardeurTlv(std::initializer_list<int> o) {
  std::string r;
  for (int b : o) r += static_cast<char>(b);
  return r;
}

const std::string kEntete = "TLVtlv";
// Lowest byte first. The cast to unsigned makes the shifts well defined for negative values: -4
// becomes FC FF FF FF, which the corrupt cases rely on.
std::string Entier32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return OctetsSauvegardeurTlv({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
}
// Layout: name length, name, one tag byte, value size, value. Entries with tag 6 cannot be built
// here, since a sub-tree has no size field and starts directly with its own header.
std::string Entree(const std::string& nom, int tag, const std::string& valeur) {
  return Entier32(int32_t(nom.size())) + nom + char(tag) + Entier32(int32_t(valeur.size())) + valeur;
}

std::string EcrireSauvegardeurTlv(const TProprietes& p) {
  TMemoryStream flux;
  TSauvegardeurTLV::EcrireTLV(&p, flux);
  return std::string(flux.Contenu());
}

// Returns the number of entries skipped for an unknown tag. The end position is stored only when
// the reader returns; if it throws, fin keeps its old value.
int LireSauvegardeurTlv(TProprietes& p, const std::string& octets, size_t* fin = nullptr) {
  TStringStream flux(octets);
  int r = TSauvegardeurTLV::LireTLV(p, flux);
  if (fin) *fin = static_cast<size_t>(flux.Position());
  return r;
}

TEST(SauvegardeurTlv, ByteLayout) {
  TProprietes vide;
  EXPECT_EQ(EcrireSauvegardeurTlv(vide), kEntete + OctetsSauvegardeurTlv({0, 0, 0, 0}));
  TypeValeurProp v;
  TProprietes relu;
  relu.Ajouter("x", IntegerVersValeurProp(1));
  size_t fin;
  // Reading replaces the content, so "x" must be gone afterwards. The reader stops at 10, six
  // header bytes plus a four-byte count, and leaves the trailing "reste" unread.
  EXPECT_EQ(LireSauvegardeurTlv(relu, EcrireSauvegardeurTlv(vide) + "reste", &fin), 0);
  EXPECT_EQ(relu.GetNombre(), 0);
  EXPECT_EQ(fin, 10u);

  TProprietes a;
  a.Ajouter("A", IntegerVersValeurProp(1));
  EXPECT_EQ(EcrireSauvegardeurTlv(a), kEntete + OctetsSauvegardeurTlv({1, 0, 0, 0, 1, 0, 0, 0, 0x41, 0, 4, 0, 0, 0, 1, 0, 0, 0}));

  TProprietes t;
  t.Ajouter("s", ChaineVersValeurProp(""));
  t.Ajouter("t", ProprietesVersValeurProp(std::make_unique<TProprietes>()));
  // The empty string still carries a size of zero, while the empty sub-tree is a full header
  // followed by a zero count.
  std::string attendu = kEntete + Entier32(2) + Entree("s", 4, "") + Entier32(1) + "t" + char(6) + kEntete + Entier32(0);
  EXPECT_EQ(EcrireSauvegardeurTlv(t), attendu);
  EXPECT_EQ(LireSauvegardeurTlv(relu, attendu), 0);
  relu.GetValeur("s", v);
  EXPECT_EQ(ValeurPropVersChaine(v), "");
  relu.GetValeur("t", v);
  EXPECT_EQ(ValeurPropVersProprietes(v)->GetNombre(), 0);

  // A null tree writes nothing at all, unlike an empty tree, which writes ten bytes.
  TMemoryStream rien;
  TSauvegardeurTLV::EcrireTLV(nullptr, rien);
  EXPECT_EQ(rien.Size(), 0);
}

TEST(SauvegardeurTlv, SkipsOtherSizesAndUnknownTags) {
  // Only "c" is kept. "a" and "d" have known tags with a size that does not fit and are dropped
  // without being counted; "b" has the unknown tag 12 and accounts for the returned 1.
  std::string flux = kEntete + Entier32(4) + Entree("a", 0, std::string(8, '\x07')) + Entree("b", 12, "xyz") +
                     Entree("c", 5, OctetsSauvegardeurTlv({1})) + Entree("d", 3, std::string(12, '\0'));
  TProprietes p;
  size_t fin;
  EXPECT_EQ(LireSauvegardeurTlv(p, flux, &fin), 1);
  // Dropped entries are passed over by their declared size, so the next one is still read from the
  // right place.
  EXPECT_EQ(fin, flux.size());
  EXPECT_EQ(p.GetNombre(), 1);
  TypeValeurProp v;
  p.GetValeur("c", v);
  EXPECT_TRUE(ValeurPropVersBooleen(v));
  // Unknown tags inside sub-trees count too.
  std::string imbrique = kEntete + Entier32(2) + Entier32(1) + "s" + char(6) + kEntete + Entier32(1) +
                         Entree("x", 200, "") + Entree("y", 77, "12");
  EXPECT_EQ(LireSauvegardeurTlv(p, imbrique), 2);
  // The sub-tree is kept even though both of its entries were skipped.
  EXPECT_TRUE(p.Existe("s"));
}

TEST(SauvegardeurTlv, CorruptInput) {
  struct Cas {
    std::string flux;
    std::string message;  // empty: a read error
  };
  // Cases with a message are inconsistent data and raise the saver's own exception. Cases with an
  // empty message end too early, or declare more bytes than follow, such as 1000 announced for
  // "abc", and must surface as a stream read error.
  const Cas cas[] = {
      {"TLVTLV" + Entier32(0), "Header \"TLVtlv\" non respecté, trouvé $544C56544C56"},
      {"TLV", ""},
      {kEntete + Entier32(-1), "Corruption : header indique -1 propriétés"},
      {kEntete + Entier32(1) + Entier32(0), "Corruption : nom de propriété vide"},
      {kEntete + Entier32(1) + Entier32(1) + "a" + char(0) + Entier32(-4), "Corruption : taille de propriété vide"},
      {kEntete + Entier32(1) + Entier32(1) + "a" + char(4) + Entier32(1000) + "abc", ""},
      {kEntete + Entier32(1) + Entier32(0x7FFFFFFF) + "a", ""},
      {kEntete + Entier32(2) + Entree("a", 0, "1234"), ""},
      {kEntete + Entier32(1) + Entier32(1) + "a" + char(6), ""},
  };
  for (const Cas& c : cas) {
    TProprietes p;
    try {
      LireSauvegardeurTlv(p, c.flux);
      // Reached only if the reader accepted the corrupt bytes.
      ADD_FAILURE() << c.message;
    } catch (const EExceptionSauvegardeurTLV& e) {
      EXPECT_EQ(e.Message(), c.message);
    } catch (const EReadError& e) {
      EXPECT_EQ(c.message, "") << e.Message();
      EXPECT_EQ(e.Message(), "Erreur de lecture du flux");
    }
  }
  // What was read before the fault stays.
  TProprietes p;
  // The count announces two entries but one follows: "a" is stored before the second read fails.
  EXPECT_THROW(LireSauvegardeurTlv(p, kEntete + Entier32(2) + Entree("a", 0, "1234")), EReadError);
  EXPECT_TRUE(p.Existe("a"));
  // "a" and "A" collide because names are compared without regard to case.
  EXPECT_THROW(LireSauvegardeurTlv(p, kEntete + Entier32(2) + Entree("a", 0, "1234") + Entree("A", 0, "1234")), EStringListError);
  // Nesting is bounded, by sub-trees and by dotted names alike.
  std::string profond;
  // Each turn adds a header, a count of one and an entry "p" with tag 6, whose value is the header
  // of the next turn. The result is 1000 nested trees.
  for (int i = 0; i < 1000; ++i) profond += kEntete + Entier32(1) + Entier32(1) + "p" + char(6);
  EXPECT_THROW(LireSauvegardeurTlv(p, profond + kEntete + Entier32(0)), EExceptionSauvegardeurTLV);
  std::string points;
  for (int i = 0; i < 1000; ++i) points += "a.";
  EXPECT_THROW(LireSauvegardeurTlv(p, kEntete + Entier32(1) + Entree(points + "b", 0, "1234")), EExceptionSauvegardeurTLV);
}

TEST(SauvegardeurTlv, RefusesEmptyNames) {
  TProprietes p;
  // The tree itself accepts an empty name; the refusal comes from the writer.
  p.Ajouter("", IntegerVersValeurProp(1));
  p.Ajouter("b", IntegerVersValeurProp(1));
  TMemoryStream flux;
  try {
    TSauvegardeurTLV::EcrireTLV(&p, flux);
    ADD_FAILURE();
  } catch (const EExceptionSauvegardeurTLV& e) {
    EXPECT_EQ(e.Message(), "EcrireTLV : écriture d'une propriété de nom vide");
  }
  // The failure leaves the stream untouched, without even the header.
  EXPECT_EQ(flux.Size(), 0);
}

// Adds up to five random entries to the tree. Sub-trees are filled by recursion, and a call at
// depth 4 adds none, which bounds the size.
void Remplir(TProprietes& p, std::mt19937& alea, int profondeur) {
  int n = alea() % 6;
  for (int i = 0; i < n; ++i) {
    std::string nom;
    int longueur = 1 + alea() % 6;
    for (int k = 0; k < longueur; ++k) {
      char c = static_cast<char>(alea() % 256);
      // A dot would be taken as a path separator and create sub-trees instead of one entry.
      nom += c == '.' ? '_' : c;
    }
    if (p.Existe(nom)) continue;
    std::string octets;
    for (int k = 0, m = alea() % 40; k < m; ++k) octets += static_cast<char>(alea() % 256);
    switch (alea() % 10) {
      case 0: p.Ajouter(nom, IntegerVersValeurProp(static_cast<int32_t>(alea()))); break;
      case 1: p.Ajouter(nom, CardinalVersValeurProp(alea())); break;
      case 2: p.Ajouter(nom, Int64VersValeurProp((int64_t(alea()) << 32) | alea())); break;
      // Quarters are exact in binary, so the comparison with the Python dump cannot fail on
      // rounding. The dates below use eighths for the same reason.
      case 3: p.Ajouter(nom, ExtendedVersValeurProp((int(alea() % 8000) - 4000) / 4.0L)); break;
      case 4: p.Ajouter(nom, ChaineVersValeurProp(octets)); break;
      case 5: p.Ajouter(nom, BooleenVersValeurProp(alea() % 2)); break;
      case 6:
        if (profondeur < 4) {
          auto sous = std::make_unique<TProprietes>();
          Remplir(*sous, alea, profondeur + 1);
          p.Ajouter(nom, ProprietesVersValeurProp(std::move(sous)));
        }
        break;
      case 7: p.AjouterBloc(nom, octets.data(), octets.size()); break;
      case 8: p.Placer(nom, TProprietes::TValeurProp::CreateBlob(octets.data(), octets.size()), false); break;
      case 9: p.Ajouter(nom, DateTimeVersValeurProp((alea() % 400000) / 8.0)); break;
    }
  }
}

TEST(SauvegardeurTlv, RandomTreesReadByTheReference) {
  std::mt19937 alea(135);
  // The process number keeps test runs that go on at the same time from sharing a file.
  std::string chemin =
      (std::filesystem::temp_directory_path() / ("tq_tlv_" + std::to_string(getpid()) + ".tlv")).string();
  for (int essai = 0; essai < 8; ++essai) {
    TProprietes p;
    // Four calls on one tree give up to 20 top-level entries; names already present are passed
    // over.
    for (int i = 0; i < 4; ++i) Remplir(p, alea, 0);
    std::string erreur;
    ASSERT_TRUE(TSauvegardeurTLV::EcrireFichier(p, chemin, &erreur)) << erreur;
    EXPECT_EQ(LignesPython("tlv.py", "'" + chemin + "'"), VidageArbre(p, false));

    TProprietes relu;
    // Starts at -1 so that the zero expected below proves that the reader set it.
    int ignorees = -1;
    ASSERT_TRUE(TSauvegardeurTLV::LireFichier(relu, chemin, ignorees, &erreur)) << erreur;
    EXPECT_EQ(ignorees, 0);
    // Writing the reread tree must give the same bytes, which also covers entry order and kinds.
    EXPECT_EQ(EcrireSauvegardeurTlv(relu), EcrireSauvegardeurTlv(p));
  }
  std::filesystem::remove(chemin);
  TProprietes p;
  int ignorees;
  std::string erreur;
  // The file has just been removed: the failure is reported by the result and the error text, not
  // by an exception.
  EXPECT_FALSE(TSauvegardeurTLV::LireFichier(p, chemin, ignorees, &erreur));
  EXPECT_FALSE(erreur.empty());
}

TEST(SauvegardeurTlv, EnumerationTexts) {
  static const TInfoType couleur{"TCouleur", TGenreInfoType::Enumeration, {"Rouge", "Vert", "Bleu"}, nullptr};
  // A set has no names of its own; it takes them from the enumeration it points to.
  static const TInfoType couleurs{"TCouleurs", TGenreInfoType::Ensemble, {}, &couleur};
  static const TInfoType entier{"Integer", TGenreInfoType::Autre, {}, nullptr};
  std::string t;
  uint8_t valeur = 2;
  EnumereVersTexte(&valeur, &couleur, t);
  EXPECT_EQ(t, "Bleu");
  // Bits 0 and 2 are set, which select "Rouge" and "Bleu" and leave out "Vert".
  valeur = 0b101;
  EnumereVersTexte(&valeur, &couleurs, t);
  EXPECT_EQ(t, "[Rouge, Bleu]");
  valeur = 0;
  EnumereVersTexte(&valeur, &couleurs, t);
  EXPECT_EQ(t, "[]");
  EnumereVersTexte(&valeur, &entier, t);
  EXPECT_EQ(t, "Unknown type");
  // A null type gives an empty text, replacing the "Unknown type" left by the call before.
  EnumereVersTexte(&valeur, nullptr, t);
  EXPECT_EQ(t, "");
}

}  // namespace
}  // namespace tq
