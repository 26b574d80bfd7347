/*
 * Checks the per-type method classes that give each value type its comparison, emptiness, release,
 * text, declared type and binary encoding. Comparisons run from a table in both orders, while the
 * types that depart from the common pattern have tests of their own. The object tests share a
 * destructor counter, reset by each test that reads it, to show who frees what. The encoding tests
 * write through a formatter, rewind its stream and read back in the same order.
 */
#include "base/valeurs/methodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/serialisation/binary_formatter.h"
#include "base/serialisation/objet_serialisable.h"
#include "base/tests/banc_formatter.h"
#include "base/valeurs/comparable.h"

namespace tq {
namespace {

constexpr auto Croissant = TypeModeComparaison::MC_Croissant;
constexpr auto Decroissant = TypeModeComparaison::MC_Decroissant;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One comparison: its ascending result; the descending one must be its opposite.
struct CasComparaison {
  const char* nom;
  // Holds both operands and leaves the mode open, so one row can be run in both orders. It also
  // hides the operand type, which changes from row to row.
  std::function<int(TypeModeComparaison)> comparer;
  int croissant;
};

// GCC 12 takes the copy of a short char16_t literal into a string for one
// out of bounds, a false positive; the copies are in bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
std::vector<CasComparaison> CasMethodes() {
  // The first argument serves just to name the method class through decltype. The operands are
  // captured by copy because the function is called long after this call has returned.
  auto C = [](auto m, auto a, auto b) {
    using M = decltype(m);
    return [a, b](TypeModeComparaison mode) { return M::Comparer(a, b, mode); };
  };
  TMethodesCardinal c;
  TMethodesInteger i;
  TMethodesInt64 l;
  TMethodesBooleen o;
  TMethodesReal r;
  TMethodesSingle s;
  TMethodesDateTime d;
  TMethodesString t;
  TMethodesWideString w;
  TMethodesClass k;
  TMethodesTypeDomaine m;
  // Week 1 is bit 1, hence the value 2. Bit 63 is the top bit of byte 7 and makes the mask
  // negative when read as a signed integer.
  const TypeDomaine semaine1{2}, semaine52{1ull << 52}, octet7{1ull << 63};
  // Rows come in pairs on either side of a limit. For reals, 1 and 1 + 1e-13 are equal but 1 +
  // 3e-12 is not; at 1e9 a gap of 5e-4 still counts as equal, so the tolerance scales with the
  // values, while near 0 an absolute one applies. The pair 1 and 4294967295 against 1 and -1 has
  // the same bits and opposite results. Domains put the larger signed integer first: week 52
  // precedes week 1, but a mask with bit 63 is negative and follows it.
  return {
      {"cardinal unsigned", C(c, 1u, 4294967295u), -1},
      {"integer same bits signed", C(i, 1, -1), 1},
      {"cardinal equal", C(c, 7u, 7u), 0},
      {"int64 signed", C(l, int64_t{-5}, int64_t{3}), -1},
      {"false before true", C(o, false, true), -1},
      {"real within 1e-13", C(r, 1.0, 1.0 + 1e-13), 0},
      {"real beyond relative tolerance", C(r, 1.0, 1.0 + 3e-12), -1},
      {"real large within relative", C(r, 1e9, 1e9 * (1 + 5e-13)), 0},
      {"real absolute tolerance near 0", C(r, 0.0, 1e-12), 0},
      {"real beyond absolute tolerance", C(r, 0.0, 2e-12), -1},
      {"real NaN equals NaN", C(r, NaN, NaN), 0},
      {"real NaN before numbers", C(r, NaN, -Inf), -1},
      {"real infinity equals only itself", C(r, Inf, 1e308), 1},
      {"single within 1e-4", C(s, 1.0f, 1.00005f), 0},
      {"single beyond 1e-4", C(s, 1.0f, 1.0003f), -1},
      {"datetime as real", C(d, 45000.5, 45000.5 + 1e-6), -1},
      {"string ignores case", C(t, std::string("abc"), std::string("ABC")), 0},
      {"string accents after letters", C(t, std::string("cote"), std::string("côte")), -1},
      {"string collation not bytes", C(t, std::string("élan"), std::string("emu")), -1},
      {"widestring ignores case", C(w, std::u16string(u"Été"), std::u16string(u"éTÉ")), 0},
      {"widestring outside 1252 by units", C(w, std::u16string(u"x\u4E2D"), std::u16string(u"X\u56FD")), -1},
      {"class by name", C(k, TObject::ClasseStatique(), TObjetInterfacable::ClasseStatique()), -1},
      {"domain larger integer first", C(m, semaine52, semaine1), -1},
      {"domain byte 7 is the sign", C(m, octet7, semaine1), 1},
      {"domain equal", C(m, semaine1, semaine1), 0},
  };
}
#pragma GCC diagnostic pop

TEST(MethodesValeurs, ComparisonsInBothOrders) {
  for (const CasComparaison& cas : CasMethodes()) {
    EXPECT_EQ(cas.comparer(Croissant), cas.croissant) << cas.nom;
    // The negation leaves 0 as it is, so equal values must be equal in both orders.
    EXPECT_EQ(cas.comparer(Decroissant), -cas.croissant) << cas.nom;
  }
}

TEST(MethodesValeurs, DurationIgnoresTheMode) {
  TypeDureeStockee a, b;
  a.Valeur = 1;
  b.Valeur = 2;
  EXPECT_EQ(TMethodesDuree::Comparer(a, b, Croissant), -1);
  // The same -1 as in ascending order. A duration therefore cannot join the table above, whose
  // loop expects the opposite sign.
  EXPECT_EQ(TMethodesDuree::Comparer(a, b, Decroissant), -1);
}

TEST(MethodesValeurs, OnlyNotANumberIsEmpty) {
  EXPECT_TRUE(TMethodesReal::EstVide(NaN));
  EXPECT_FALSE(TMethodesReal::EstVide(0.0));
  EXPECT_TRUE(TMethodesSingle::EstVide(std::nanf("")));
  EXPECT_TRUE(TMethodesDateTime::EstVide(NaN));
  TypeDureeStockee duree;
  duree.Valeur = NaN;
  EXPECT_TRUE(TMethodesDuree::EstVide(duree));
  // Liberer gives 0.0, which is not empty.
  double v = 5;
  TMethodesReal::Liberer(v, true);
  // Releasing a real does not make it empty: emptiness is NaN, and 0.0 is an ordinary value.
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(TMethodesReal::EstVide(v));

  // Zero is a normal cardinal, whereas an empty string and a set with no week from 1 to 52 do
  // count as empty.
  EXPECT_FALSE(TMethodesCardinal::EstVide(0));
  EXPECT_TRUE(TMethodesString::EstVide(""));
  EXPECT_TRUE(TMethodesTypeDomaine::EstVide(TypeDomaine{1}));  // bit 0 is no week
  EXPECT_TRUE(TMethodesTypeDomaine::EstVide(TypeDomaine{1ull << 53}));
  EXPECT_FALSE(TMethodesTypeDomaine::EstVide(TypeDomaine{1ull << 52}));
}

template <class M, class... A>
concept Appelable = requires(typename M::TypeValeur v, A... a) { M::Comparer(v, v, a...); };

TEST(MethodesValeurs, SwappedModeAndParameterDoNotCompile) {
  // These are settled at compile time. An overload or conversion that let the swapped arguments
  // through would break the build, not a test run.
  static_assert(Appelable<TMethodesCardinal, TypeModeComparaison, TObject*>);
  static_assert(!Appelable<TMethodesCardinal, TObject*, TypeModeComparaison>);
  static_assert(!Appelable<TMethodesCardinal, int>);
  static_assert(!Appelable<TMethodesObject, TObject*, TypeModeComparaison>);
  static_assert(!Appelable<TMethodesDuree, std::nullptr_t, TypeModeComparaison>);
}

// ------------------------------------------------------------ objects

int gDetruitsMethodes = 0;

class TObjetCompte : public TObjetInterfacable {
 public:
  TQ_CLASSE(TObjetCompte, TObjetInterfacable)
  using TObjetInterfacable::TObjetInterfacable;
  ~TObjetCompte() override { ++gDetruitsMethodes; }
};

// Orders by a rank; remembers the calls.
class TRang : public TCustomComparable {
 public:
  TQ_CLASSE(TRang, TCustomComparable)
  explicit TRang(int rang) : TCustomComparable(nullptr, true), rang_(rang) {}
  int Comparer(TObject* autre, TypeModeComparaison mode) override {
    auto* r = dynamic_cast<TRang*>(autre);
    // Anything that is not a TRang, null included, ranks as 0. A TRang of rank 2 therefore comes
    // after a plain object.
    const int autreRang = r ? r->rang_ : 0;
    return AppliquerMode(rang_ < autreRang ? -1 : rang_ > autreRang ? 1 : 0, mode);
  }

 private:
  int rang_;
};

TEST(MethodesValeurs, ObjectsCompareThroughIComparableElseByAddress) {
  gDetruitsMethodes = 0;
  // Free-at-zero and unreferenced: a comparison must not free them.
  TRang* petit = Nouveau<TRang>(1);
  TRang* grand = Nouveau<TRang>(2);
  TObjetCompte* simple = Nouveau<TObjetCompte>();
  EXPECT_EQ(TMethodesObject::Comparer(petit, grand, Croissant), -1);
  EXPECT_EQ(TMethodesObject::Comparer(petit, grand, Decroissant), 1);
  // Only b is comparable: the opposite of b's comparison with a (rank 0).
  EXPECT_EQ(TMethodesObject::Comparer(simple, grand, Croissant), -1);
  // Here the comparable object is on the left and answers directly: 2 against 0 gives 1. In the
  // line above it is on the right, so its answer is negated.
  EXPECT_EQ(TMethodesObject::Comparer(grand, simple, Croissant), 1);

  TObjetCompte* autre = Nouveau<TObjetCompte>();
  // The allocator decides which address is lower, so the expected sign is worked out at run time.
  const int parAdresse = simple < autre ? -1 : 1;
  EXPECT_EQ(TMethodesObject::Comparer(simple, autre, Croissant), parAdresse);
  EXPECT_EQ(TMethodesObject::Comparer(simple, autre, Decroissant), -parAdresse);
  EXPECT_EQ(TMethodesObject::Comparer(nullptr, nullptr, Croissant), 0);
  // Taking and dropping an interface during a comparison could bring an unreferenced object to
  // zero and free it. The explicit deletes below rely on that not having happened.
  EXPECT_EQ(gDetruitsMethodes, 0);
  delete petit;
  delete grand;
  delete simple;
  delete autre;
}

TEST(MethodesValeurs, ObjectReleaseFreesOnlyWhenAsked) {
  gDetruitsMethodes = 0;
  TObject* o = Nouveau<TObjetCompte>(nullptr, false);
  TObject* v = o;
  // With false the variable is set to null but the object lives on, which is why o keeps its
  // address for the second round.
  TMethodesObject::Liberer(v, false);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(gDetruitsMethodes, 0);
  v = o;
  TMethodesObject::Liberer(v, true);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(gDetruitsMethodes, 1);

  // A referenced object goes at its last release.
  Ref<IInterface> r(static_cast<IInterface*>(Nouveau<TObjetCompte>(nullptr, false)));
  v = dynamic_cast<TObject*>(r.get());
  // r still holds the object, so the request to free cannot destroy it at once. It takes effect
  // when r lets go, even though the object was built with false.
  TMethodesObject::Liberer(v, true);
  EXPECT_EQ(gDetruitsMethodes, 1);
  r.Vider();
  EXPECT_EQ(gDetruitsMethodes, 2);
}

TEST(MethodesValeurs, ValueTexts) {
  EXPECT_EQ(TMethodesCardinal::TexteValeur(4294967295u), "4294967295");
  EXPECT_EQ(TMethodesInteger::TexteValeur(-12), "-12");
  EXPECT_EQ(TMethodesBooleen::TexteValeur(true), "TRUE");
  EXPECT_EQ(TMethodesReal::TexteValeur(1.5), "1.5");
  // The sum is stored as 0.30000000000000004, so the text has to be rounded to fewer digits than
  // the double holds.
  EXPECT_EQ(TMethodesReal::TexteValeur(0.1 + 0.2), "0.3");
  // The whole part counts days and the fraction is the time of day, so .5 is noon. At exactly
  // midnight the time is left out.
  EXPECT_EQ(TMethodesDateTime::TexteValeur(45000.0), "15/03/2023");
  EXPECT_EQ(TMethodesDateTime::TexteValeur(45000.5), "15/03/2023 12:00:00");
  // A character that the target text cannot hold becomes a question mark.
  EXPECT_EQ(TMethodesWideString::TexteValeur(u"é\u4E2D"), "é?");
  EXPECT_EQ(TMethodesClass::TexteValeur(TObject::ClasseStatique()), "TObject");
  EXPECT_EQ(TMethodesObject::TexteValeur(nullptr), "$0000000000000000");
  // An invented address with no object behind it. The text must come from the pointer alone, since
  // reading through it would be invalid. It is padded to 16 hexadecimal digits.
  TObject* o = reinterpret_cast<TObject*>(uintptr_t{0x12345678ABCDull});
  EXPECT_EQ(TMethodesObject::TexteValeur(o), "$000012345678ABCD");
  // Weeks 1, 2, 3 and 5: a run is shortened to its two ends, a lone week stands alone.
  TypeDomaine d{(1ull << 1) | (1ull << 2) | (1ull << 3) | (1ull << 5)};
  EXPECT_EQ(TMethodesTypeDomaine::TexteValeur(d), "[1..3,5]");
}

TEST(MethodesValeurs, DeclaredTypesByNameAliasAndGuid) {
  struct CasMethodes {
    Ref<IMetaInfo> meta;
    const char* nom;
    std::vector<const char*> alias;
  };
  // Building the table calls MetaInfo for every row, so the types are declared before the loop
  // looks up their names.
  const CasMethodes cas[] = {
      {TMethodesCardinal::MetaInfo(), "CARDINAL", {"LONGWORD", "LONGCARD", "UINT32"}},
      {TMethodesInteger::MetaInfo(), "INTEGER", {"LONGINT"}},
      {TMethodesInt64::MetaInfo(), "INT64", {}},
      {TMethodesBooleen::MetaInfo(), "BOOLEAN", {}},
      {TMethodesReal::MetaInfo(), "REAL", {"DOUBLE"}},
      {TMethodesSingle::MetaInfo(), "SINGLE", {}},
      {TMethodesString::MetaInfo(), "STRING", {}},
      {TMethodesWideString::MetaInfo(), "WIDESTRING", {}},
      {TMethodesDateTime::MetaInfo(), "TDateTime", {}},
      {TMethodesDuree::MetaInfo(), "TypeDureeStockee", {}},
      {TMethodesInterface::MetaInfo(), "IINTERFACE", {}},
      {TMethodesClass::MetaInfo(), "TCLASS", {}},
      {TMethodesTypeDomaine::MetaInfo(), "TypeDomaine", {}},
      {TMethodesObject::MetaInfo(), "TOBJECT", {}},
  };
  for (const CasMethodes& c : cas) {
    ASSERT_TRUE(c.meta) << c.nom;
    // Compares the exact spelling, so this pins the case used in the declaration. The lookup by
    // name ignores it.
    EXPECT_EQ(c.meta->GetNom(), c.nom);
    EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeNom(c.nom), c.meta) << c.nom;
    for (const char* a : c.alias) EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeNom(a), c.meta) << a;
  }
  EXPECT_EQ(TSingletonMetaInfo::MetaInfoDeGuid(IInterface::IID), TMethodesInterface::MetaInfo());
  // Declaring twice answers the same object; the class reference answers it too.
  EXPECT_EQ(TMethodesCardinal::MetaInfo(), TMethodesCardinal::Classe().MetaInfoType());
  // TObject is described by a class entry, although it is reached through a value type's methods.
  EXPECT_TRUE(Supporte(TMethodesObject::MetaInfo().get(), IMetaInfoClasse::IID));
}

// ------------------------------------------------------------ encoding

TEST(MethodesValeurs, EncodingThroughTheFormatter) {
  auto* flux = new TMemoryStream;
  // The test deletes just the formatter at the end, so the stream is left to it and must not be
  // deleted here.
  auto* f = Nouveau<TBinaryFormatter>(flux, true);
  const TClasseFormat fmt = TFSComplet::Format();
  TMethodesSingle::Ecrire(1.5f, f, fmt);
  TMethodesTypeDomaine::Ecrire(TypeDomaine{0x0102030405060708ull}, f, fmt);
  TMethodesOptionsAccesArticle::Ecrire(3, f, fmt);
  TMethodesWideString::Ecrire(u"é", f, fmt);
  TMethodesClass::Ecrire(nullptr, f, fmt);
  // The length is given because the text contains zero bytes, at which a C string would end: 8 + 8
  // + 4 + 6 + 7 = 33. Numbers are stored low byte first, a Single is widened to a double, and
  // texts carry their length in bytes, hence 2 for é. A null class is written as the text NIL.
  const std::string attendu(
      "\x00\x00\x00\x00\x00\x00\xF8\x3F"          // 1.5 as a double
      "\x08\x07\x06\x05\x04\x03\x02\x01"          // the 8 bytes
      "\x03\x00\x00\x00"                          // a Cardinal
      "\x02\x00\x00\x00\xC3\xA9"                  // UTF-8
      "\x03\x00\x00\x00NIL",
      33);
  EXPECT_EQ(std::string(flux->Contenu()), attendu);

  // The options keep the low byte of what is read.
  flux->Clear();
  f->EcrireCardinal(0x1234);
  flux->SetPosition(0);
  EXPECT_EQ(TMethodesOptionsAccesArticle::Lire(f, fmt), 0x34);

  flux->SetPosition(0);
  flux->Write(attendu.data(), static_cast<int32_t>(attendu.size()));
  flux->SetPosition(0);
  // The stream holds no type marks, so the reads must follow the order of the writes exactly.
  EXPECT_EQ(TMethodesSingle::Lire(f, fmt), 1.5f);
  EXPECT_EQ(TMethodesTypeDomaine::Lire(f, fmt).Bits, 0x0102030405060708ull);
  EXPECT_EQ(TMethodesOptionsAccesArticle::Lire(f, fmt), 3);
  EXPECT_EQ(TMethodesWideString::Lire(f, fmt), u"é");
  EXPECT_EQ(TMethodesClass::Lire(f, fmt), nullptr);
  // A short read leaves the empty value.
  EXPECT_EQ(TMethodesCardinal::Lire(f, fmt), 0u);
  delete f;
}

TEST(MethodesValeurs, SingleBeyondItsRangeReadsAsInfinity) {
  auto* f = Nouveau<TBinaryFormatter>();
  // The stored form is a double, so it can hold values far above the largest float, about 3.4e38.
  // Reading narrows them to an infinity that keeps the sign.
  f->EcrireDouble(1e300);
  f->EcrireDouble(-1e300);
  f->GetFlux()->SetPosition(0);
  EXPECT_EQ(TMethodesSingle::Lire(f, TFSComplet::Format()), std::numeric_limits<float>::infinity());
  EXPECT_EQ(TMethodesSingle::Lire(f, TFSComplet::Format()), -std::numeric_limits<float>::infinity());
  delete f;
}

TEST(MethodesValeurs, AnObjectThatCountsNoReferenceIsNoValue) {
  // A serialisable exception counts no reference: held by a value it would
  // never be freed (the sanitizer run sees the leak), so it is refused.
  Banc b;
  EExceptionSerialisable exception("x");
  // Writing the exception is allowed. The refusal comes when an interface value is read back from
  // the stream.
  b.f->EcrireObjetNatif(&exception, TFSComplet::Format());
  b.Rembobiner();
  EXPECT_THROW(TMethodesInterface::Lire(b.f, TFSComplet::Format()), EFluxEndommage);
}

}  // namespace
}  // namespace tq
