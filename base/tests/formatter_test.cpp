/*
 * Checks how objects travel through a TCustomFormatter: each is written as its class name followed
 * by its own fields, then created again from that name when read. TFormatterEssai supplies an
 * encoding simple enough for the tests to compare a stream with bytes built by hand, and a count
 * of living objects shows whether a failed reading left anything behind. Reading obeys a list of
 * permitted classes, which the helpers open to every TObject and some tests narrow. The last tests
 * cover the streams underneath, in memory, over a string or as a view.
 */
#include "base/serialisation/custom_formatter.h"

#include <gtest/gtest.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/collecteur_essai.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/flux/flux_fichier.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {
namespace {

// A trivial encoding: fixed-width little-endian values, strings as a 4-byte
// length and their bytes; short reads answer -1 or raise EReadError.
class TFormatterEssai : public TCustomFormatter {
 public:
  TQ_CLASSE_FORMATTER(TFormatterEssai, TCustomFormatter)
  using TCustomFormatter::TCustomFormatter;

  int32_t EcrireBooleen(bool v) override { return Ecrire(uint8_t(v ? 1 : 0)); }
  // Any byte other than 0 reads as true; on a short read without exceptions, v becomes false and
  // the answer is -1.
  int32_t LireBooleen(bool& v) override {
    uint8_t o = 0;
    int32_t n = Lire(o);
    v = o != 0;
    return n;
  }
  int32_t EcrireCaractere(char v) override { return Ecrire(v); }
  int32_t LireCaractere(char& v) override { return Lire(v); }
  int32_t EcrireShortInt(int8_t v) override { return Ecrire(v); }
  int32_t LireShortInt(int8_t& v) override { return Lire(v); }
  int32_t EcrireSmallInt(int16_t v) override { return Ecrire(v); }
  int32_t LireSmallInt(int16_t& v) override { return Lire(v); }
  int32_t EcrireInteger(int32_t v) override { return Ecrire(v); }
  int32_t LireInteger(int32_t& v) override { return Lire(v); }
  int32_t EcrireInt64(int64_t v) override { return Ecrire(v); }
  int32_t LireInt64(int64_t& v) override { return Lire(v); }
  int32_t EcrireOctet(uint8_t v) override { return Ecrire(v); }
  int32_t LireOctet(uint8_t& v) override { return Lire(v); }
  int32_t EcrireWord(uint16_t v) override { return Ecrire(v); }
  int32_t LireWord(uint16_t& v) override { return Lire(v); }
  int32_t EcrireCardinal(uint32_t v) override { return Ecrire(v); }
  int32_t LireCardinal(uint32_t& v) override { return Lire(v); }
  int32_t EcrireDouble(double v) override { return Ecrire(v); }
  int32_t LireDouble(double& v) override { return Lire(v); }
  // Goes through a double, so the precision a long double has beyond it is lost.
  int32_t EcrireExtended(long double v) override { return Ecrire(static_cast<double>(v)); }
  int32_t LireExtended(long double& v) override {
    double d = 0;
    int32_t n = Lire(d);
    v = d;
    return n;
  }
  // Answers the total written, 4 bytes of length plus the text ("abc" gives 7), or -1; when the
  // length cannot be written, the text is not attempted.
  int32_t EcrireChaine(const std::string& v) override {
    int32_t n = Ecrire(static_cast<int32_t>(v.size()));
    return n < 0 || Octets(v.data(), static_cast<int32_t>(v.size())) < 0 ? -1 : n + static_cast<int32_t>(v.size());
  }
  int32_t LireChaine(std::string& v) override {
    v.clear();
    int32_t taille = 0;
    if (Lire(taille) < 0) return -1;
    // A zero or negative length gives an empty string, and only the four bytes of the length are
    // consumed.
    if (taille <= 0) return 4;
    // The announced length is compared with what is left before the string is resized, so a
    // damaged one such as 0x7FFFFFFF allocates nothing.
    if (taille > GetFlux()->Size() - GetFlux()->Position()) return Court();
    v.resize(static_cast<size_t>(taille));
    return Octets(v.data(), taille) < 0 ? -1 : 4 + taille;
  }
  int32_t EcrireWideString(const std::u16string&) override { return -1; }
  int32_t LireWideString(std::u16string&) override { return -1; }
  int32_t EcrireGuid(const TGUID& v) override { return Ecrire(v); }
  int32_t LireGuid(TGUID& v) override { return Lire(v); }
  // Blocks leave no trace in this encoding, so the expected bytes in the tests hold names and
  // fields only.
  int32_t EcrireDebutBloc(const std::string&) override { return 0; }
  int32_t LireDebutBloc(std::string& nom) override {
    nom.clear();
    return 0;
  }
  int32_t EcrireFinBloc() override { return 0; }
  int32_t LireFinBloc() override { return 0; }

 private:
  // The common end of every incomplete transfer: an exception or -1, depending on the formatter's
  // setting.
  int32_t Court() {
    if (LeverExceptions()) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
    return -1;
  }
  // The two overloads differ only by const: a pointer to constant bytes writes them, the other
  // reads into them. The casts in Ecrire and Lire choose between them, so removing const from a
  // caller would turn a write into a read.
  int32_t Octets(const void* p, int32_t n) { return GetFlux()->Write(p, n) == n ? n : Court(); }
  int32_t Octets(void* p, int32_t n) { return GetFlux()->Read(p, n) == n ? n : Court(); }
  template <class T>
  int32_t Ecrire(const T& v) {
    return Octets(static_cast<const void*>(&v), sizeof v);
  }
  template <class T>
  int32_t Lire(T& v) {
    return Octets(static_cast<void*>(&v), sizeof v);
  }
};

// The TPointEssai objects alive, raised by the three-argument constructor and lowered by the
// destructor. SetUp clears it and TearDown requires 0, so each test must free the objects it makes
// or reads.
int gVivants = 0;

// A serialisable object with fields and an optional nested object.
class TPointEssai : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TPointEssai, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
  TPointEssai(bool t, IInterface* c, bool l) : TObjetSerialisable(t, c, l) { ++gVivants; }
  // Frees the nested object, which does the same in turn: freeing the root frees the whole chain.
  ~TPointEssai() override {
    --gVivants;
    if (enfant) enfant->Liberer();
  }
  // The order is base class, x, nom, then the nested object, and Deserialiser must follow it
  // exactly, since nothing in the stream marks where a field starts. A null enfant is written as
  // "NIL".
  void Serialiser(IFormatter* f, TClasseFormat format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(x);
    f->EcrireChaine(nom);
    f->EcrireObjetNatif(enfant, format);
  }
  void Deserialiser(IFormatter* f, TClasseFormat format) override {
    TObjetSerialisable::Deserialiser(f, format);
    f->LireInteger(x);
    f->LireChaine(nom);
    // Narrows the permitted classes while the nested object is read, which is what makes the
    // static_cast below valid; the former list is back when the method ends.
    TRestrictionClasses seulement(f, {TPointEssai::ClasseStatique()});
    enfant = static_cast<TPointEssai*>(f->LireObjetNatif(format));
  }
  int32_t x = 0;
  std::string nom;
  TPointEssai* enfant = nullptr;
};
TQ_DECLARER_CLASSE(TPointEssai);

class TAutreEssai : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TAutreEssai, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
};
TQ_DECLARER_CLASSE(TAutreEssai);

// Seen by TFSElements as a typed parameter.
class TParametreEssai : public TObjetSerialisable, public virtual IParametre {
 public:
  TQ_CLASSE_SERIALISABLE(TParametreEssai, TObjetSerialisable)
  TQ_INTERFACES(TObjetSerialisable, IParametre)
  using TObjetSerialisable::TObjetSerialisable;
  void Serialiser(IFormatter* f, TClasseFormat format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireChaine("nom");
    SerialiserValeur(f, format);
  }
  // With TFSElements only this part is written after the class name: neither the flag nor "nom",
  // which come from Serialiser.
  void SerialiserValeur(IFormatter* f, TClasseFormat) override { f->EcrireCardinal(valeur); }
  void DeserialiserValeur(IFormatter* f, TClasseFormat) override { f->LireCardinal(valeur); }
  uint32_t valeur = 0;
};

class Formatter : public ::testing::Test {
 protected:
  void SetUp() override { gVivants = 0; }
  void TearDown() override { EXPECT_EQ(gVivants, 0) << "objects left behind"; }
  TFormatterEssai* Nouveau_() {
    auto* f = Nouveau<TFormatterEssai>();
    f->SetClassesPermises({TObject::ClasseStatique()});  // whatever the test wrote
    return f;
  }
  // Valid only when the formatter's stream is a TMemoryStream, as for those of Nouveau_, because
  // the cast checks nothing. The bytes are copied, so they outlive the formatter.
  std::string Octets(TFormatterEssai& f) {
    return std::string(static_cast<TMemoryStream*>(f.GetFlux())->Contenu());
  }
  // A reader over the given bytes.
  std::unique_ptr<TFormatterEssai, void (*)(TFormatterEssai*)> Lecteur(const std::string& octets) {
    auto* f = Nouveau<TFormatterEssai>(new TStringStream(octets), true);
    f->SetClassesPermises({TObject::ClasseStatique()});  // whatever the test wrote
    // The deleter calls Liberer, so the reader is freed even when a fatal assertion leaves the
    // test early.
    return {f, [](TFormatterEssai* p) { p->Liberer(); }};
  }
};

TEST_F(Formatter, ObjectCreatedByNameFromTheStream) {
  auto* racine = Nouveau<TPointEssai>(false, nullptr, false);
  racine->x = 7;
  racine->nom = "élève";
  racine->enfant = Nouveau<TPointEssai>(false, nullptr, false);
  racine->enfant->x = -3;

  auto* f = Nouveau_();
  f->EcrireObjetNatif(racine, TFSComplet::Format());
  std::string octets = Octets(*f);
  f->Liberer();
  racine->Liberer();
  // Name in upper case, Temporaire flag, fields, nested object, its "NIL" child.
  std::string attendu = Chaine("TPOINTESSAI") + '\0' + std::string("\x07\0\0\0", 4) + Chaine("\xE9l\xE8ve") +
                        Chaine("TPOINTESSAI") + '\0' + std::string("\xFD\xFF\xFF\xFF", 4) + Chaine("") +
                        Chaine("NIL");
  // The numbers are low byte first: 7 is 07 00 00 00 and -3 is FD FF FF FF. Their literals carry
  // an explicit length, without which they would stop at the first zero.
  EXPECT_EQ(octets, attendu);

  auto lecteur = Lecteur(octets);
  TObject* o = lecteur->LireObjetNatif(TFSComplet::Format());
  auto* lu = dynamic_cast<TPointEssai*>(o);
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->x, 7);
  EXPECT_EQ(lu->nom, "élève");
  ASSERT_NE(lu->enfant, nullptr);
  EXPECT_EQ(lu->enfant->x, -3);
  EXPECT_EQ(lu->enfant->enfant, nullptr);
  EXPECT_FALSE(lu->LibererAZero());  // the reader owns it
  // Nothing is left over: the reading consumed exactly what the writing produced.
  EXPECT_EQ(lecteur->GetFlux()->Position(), lecteur->GetFlux()->Size());
  lu->Liberer();
}

TEST_F(Formatter, NilAndTheBareSerialisableObject) {
  auto* f = Nouveau_();
  f->EcrireObjet(nullptr, TFSComplet::Format());
  EXPECT_EQ(Octets(*f), Chaine("NIL"));
  Ref<IInterface> nu(Nouveau<TObjetSerialisable>());
  f->EcrireObjet(nu.get(), TFSComplet::Format());
  EXPECT_EQ(Octets(*f), Chaine("NIL") + Chaine("TOBJETSERIALISABLE") + '\0');
  f->Liberer();

  // The class name is accepted in mixed case although it is written in capitals.
  auto lecteur = Lecteur(Chaine("NIL") + Chaine("TObjetSerialisable") + '\0');
  EXPECT_EQ(lecteur->LireObjetNatif(TFSComplet::Format()), nullptr);
  // Four bytes of length and the three letters.
  EXPECT_EQ(lecteur->GetFlux()->Position(), 7);  // nothing more read for "NIL"
  TObject* o = lecteur->LireObjetNatif(TFSComplet::Format());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ClassType(), TObjetSerialisable::ClasseStatique());
  static_cast<TObjetInterfacable*>(o)->Liberer();
}

TEST_F(Formatter, DamagedStreamsRaiseAndLeaveNothingBuilt) {
  // A flag at 0, x at 0 and an empty name: a whole TPointEssai except for its nested object, which
  // each case adds or leaves out.
  std::string corps = std::string(1, '\0') + std::string(4, '\0') + Chaine("");
  std::string profond;
  for (int i = 0; i < kProfondeurMaxObjets + 1; ++i) profond += Chaine("TPOINTESSAI") + corps;
  // Closes the chain properly, so that only its depth, one more than the limit, can be the reason
  // for the refusal.
  profond += Chaine("NIL");
  struct Cas {
    const char* quoi;
    std::string octets;
    bool exception_lecture;  // EReadError rather than EFluxEndommage
  } cas[] = {
      {"unknown name", Chaine("TINCONNUE") + corps, false},
      {"nil in lower case is a name", Chaine("nil"), false},
      {"value type (no factory)", Chaine("CARDINALESSAI"), false},
      {"class without factory", Chaine("TMETAINFO"), false},
      {"class not allowed", Chaine("TPOINTESSAI") + corps + Chaine("NIL"), false},
      {"nested class not allowed", Chaine("TPOINTESSAI") + corps + Chaine("TAUTREESSAI") + '\0', false},
      {"too deep", profond, false},
      {"truncated name", Chaine("TPOINTESSAI").substr(0, 8), true},
      {"truncated nested object", Chaine("TPOINTESSAI") + corps + Chaine("TPOINTESSAI") + '\0', true},
      {"announced length beyond the end", std::string("\xFF\xFF\xFF\x7F", 4), true},
  };
  // Declares a name without any class behind it, for the value type case; it must be known before
  // the loop reads it.
  TSingletonMetaInfo::Declarer(TGUID::Lire("{6C1A3E10-0000-4000-8000-0000000000D1}"), "CARDINALESSAI");
  for (const Cas& c : cas) {
    auto lecteur = Lecteur(c.octets);
    // Without this a short read would answer -1 instead of raising the EReadError that the
    // truncated cases expect.
    lecteur->SetLeverExceptions(true);
    if (std::string(c.quoi) == "class not allowed") lecteur->SetClassesPermises({TAutreEssai::ClasseStatique()});
    if (c.exception_lecture)
      EXPECT_THROW(lecteur->LireObjetNatif(TFSComplet::Format()), EReadError) << c.quoi;
    else
      EXPECT_THROW(lecteur->LireObjetNatif(TFSComplet::Format()), EFluxEndommage) << c.quoi;
    // When a nested object fails, the outer one already exists: the exception must not leave it
    // behind.
    EXPECT_EQ(gVivants, 0) << c.quoi;
  }
}

TEST_F(Formatter, NarrowingHoldsInsideAFieldOnly) {
  std::string octets = Chaine("TPOINTESSAI") + '\0' + std::string(4, '\0') + Chaine("") + Chaine("NIL");
  auto lecteur = Lecteur(octets + octets);
  {
    TRestrictionClasses r(lecteur.get(), {TAutreEssai::ClasseStatique()});
    EXPECT_THROW(lecteur->LireObjetNatif(TFSComplet::Format()), EFluxEndommage);
  }
  // The refused reading had already consumed the name, so the same bytes are read again from the
  // start; they pass now that the narrowing has ended with its block.
  lecteur->GetFlux()->SetPosition(0);
  TObject* o = lecteur->LireObjetNatif(TFSComplet::Format());
  ASSERT_NE(o, nullptr);
  static_cast<TObjetInterfacable*>(o)->Liberer();
}

TEST_F(Formatter, ClassReferences) {
  auto* f = Nouveau_();
  f->EcrireClasse(TPointEssai::ClasseStatique());
  f->EcrireClasse(nullptr);
  EXPECT_EQ(Octets(*f), Chaine("TPOINTESSAI") + Chaine("NIL"));
  f->Liberer();

  TSingletonMetaInfo::Declarer(TGUID::Lire("{6C1A3E10-0000-4000-8000-0000000000D2}"), "ENTIERESSAI");
  auto lecteur = Lecteur(Chaine("tpointessai") + Chaine("NIL") + Chaine("EntierEssai"));
  TClasse c = nullptr;
  // 4 bytes of length and the 11 letters of the name.
  EXPECT_EQ(lecteur->LireClasse(c), 15);
  EXPECT_EQ(c, TPointEssai::ClasseStatique());
  lecteur->LireClasse(c);
  EXPECT_EQ(c, nullptr);
  // Set to a class first, so that the null found afterwards proves that LireClasse cleared it.
  c = TPointEssai::ClasseStatique();
  lecteur->LireClasse(c);  // a value type's name gives no class
  EXPECT_EQ(c, nullptr);
}

TEST_F(Formatter, ExceptionRoundTripWithoutCounting) {
  EExceptionSerialisable e("Échec du calcul");
  // Both calls answer 1, so passing this local object through interfaces cannot free it.
  EXPECT_EQ(e._AddRef(), 1);
  EXPECT_EQ(e._Release(), 1);
  auto* f = Nouveau_();
  f->EcrireObjet(static_cast<IObjetSerialisable*>(&e), TFSComplet::Format());
  // No flag byte stands between the name and the message, unlike the other serialisable objects.
  // The literal is cut after \xC9 because the c that follows is itself a hexadecimal digit.
  EXPECT_EQ(Octets(*f), Chaine("EEXCEPTIONSERIALISABLE") + Chaine("\xC9" "chec du calcul"));
  f->GetFlux()->SetPosition(0);
  // Not counted, so the object read back is simply deleted by its owner.
  std::unique_ptr<TObject> lu(f->LireObjetNatif(TFSComplet::Format()));
  f->Liberer();
  auto* ex = dynamic_cast<EExceptionSerialisable*>(lu.get());
  ASSERT_NE(ex, nullptr);
  EXPECT_EQ(ex->Message(), "Échec du calcul");
  EXPECT_THROW(throw *ex, Exception);
}

TEST_F(Formatter, ElementsFormatWritesAParameterValueOnly) {
  Ref<TParametreEssai> p(Nouveau<TParametreEssai>());
  p->valeur = 5;
  auto* f = Nouveau_();
  f->EcrireObjet(static_cast<IParametre*>(p.get()), TFSElements::Format());
  EXPECT_EQ(Octets(*f), Chaine("TPARAMETREESSAI") + std::string("\x05\0\0\0", 4));
  // Empties the stream, so that the second comparison sees only the complete format.
  f->GetFlux()->SetSize(0);
  f->EcrireObjet(static_cast<IParametre*>(p.get()), TFSComplet::Format());
  EXPECT_EQ(Octets(*f), Chaine("TPARAMETREESSAI") + '\0' + Chaine("nom") + std::string("\x05\0\0\0", 4));
  f->Liberer();
}

TEST_F(Formatter, ObjectWithoutMetaInformationIsNotWritten) {
  auto* f = Nouveau_();
  TObjetInterfacable* o = Nouveau<TObjetInterfacable>(nullptr, false);
  EXPECT_THROW(f->EcrireObjetNatif(o, TFSComplet::Format()), Exception);
  // The refusal comes before the first byte, so the stream is not left with half an object.
  EXPECT_EQ(f->GetFlux()->Size(), 0);
  o->Liberer();
  f->Liberer();
}

TEST_F(Formatter, TemporaryObjectComesBackTemporary) {
  TCollecteurEssai collecteur;
  InstallerCollecteurTemporaires(&collecteur);
  // The byte after the name is 1 here instead of 0: the object returns marked temporary and is
  // handed to the collector.
  auto lecteur = Lecteur(Chaine("TPOINTESSAI") + '\x01' + std::string(4, '\0') + Chaine("") + Chaine("NIL"));
  TObject* o = lecteur->LireObjetNatif(TFSComplet::Format());
  ASSERT_EQ(collecteur.objets.size(), 1u);
  EXPECT_EQ(collecteur.objets[0], o);
  EXPECT_TRUE(static_cast<TPointEssai*>(o)->GetTemporaire());
  // Frees the object through the collector's path, as TearDown expects none left.
  TObjetTemporaire::Collecter(collecteur.objets[0]);
  // The collector of this test is a local, so another is installed before it disappears.
  InstallerRamasseMiettes();
}

TEST_F(Formatter, FormatterCreatedFromItsClass) {
  TCustomFormatter* f = CreerFormatter(TFormatterEssai::ClasseStatique(), nullptr, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ClassType(), TFormatterEssai::ClasseStatique());
  // Works although no stream was given: the formatter has one of its own.
  EXPECT_EQ(f->EcrireInteger(1), 4);
  f->Liberer();
  // The base class cannot be created by itself, and that gives null, not an exception.
  EXPECT_EQ(CreerFormatter(TCustomFormatter::ClasseStatique(), nullptr, false), nullptr);
}

TEST_F(Formatter, OverAFile) {
  // A writable array, since mkdtemp replaces the X characters in place.
  char modele[] = "/tmp/tq_formatter_XXXXXX";
  std::string dossier = mkdtemp(modele);
  std::string nom = dossier + "/donnees.bin";
  // Opening for reading does not create a missing file, whereas the read-write opening below does.
  EXPECT_THROW(Nouveau<TFormatterEssai>(nom, TModeFichier(fmOpenRead | fmShareDenyWrite)), EFOpenError);
  {
    auto* f = Nouveau<TFormatterEssai>(nom, TModeFichier(fmOpenReadWrite | fmShareDenyWrite));
    f->EcrireChaine("abc");
    // Another writer is refused while it is open.
    EXPECT_THROW(TFileStream(nom, fmOpenReadWrite | fmShareDenyWrite), EFOpenError);
    // Closes the file, which must happen before it is opened again for reading.
    f->Liberer();
  }
  auto* f = Nouveau<TFormatterEssai>(nom, TModeFichier(fmOpenRead | fmShareDenyWrite));
  std::string s;
  EXPECT_EQ(f->LireChaine(s), 7);
  EXPECT_EQ(s, "abc");
  f->Liberer();
  std::system(("rm -rf " + dossier).c_str());
}

TEST(Flux, MemoryAndStringStreams) {
  TMemoryStream m;
  EXPECT_EQ(m.Write("abcdef", 6), 6);
  // Two bytes before the end of six, so only "ef" remains: Read answers what it could give, while
  // ReadBuffer raises when anything is missing.
  m.Seek(-2, soEnd);
  char b[8] = {};
  EXPECT_EQ(m.Read(b, 8), 2);
  EXPECT_STREQ(b, "ef");
  EXPECT_EQ(m.Read(b, 1), 0);
  EXPECT_THROW(m.ReadBuffer(b, 1), EReadError);
  // Two bytes past the end: the gap at positions 6 and 7 is filled with zeros and z lands at 8,
  // for nine bytes in all.
  m.SetPosition(8);
  m.Write("z", 1);
  EXPECT_EQ(m.Contenu(), std::string_view("abcdef\0\0z", 9));

  // Over the end: the bytes inside replace, the rest is appended.
  m.SetPosition(7);
  m.Write("WXYZ", 4);
  EXPECT_EQ(m.Contenu(), std::string_view("abcdef\0WXYZ", 11));
  m.Reserver(4096);
  // Reserving changes neither the size nor the position.
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Position(), 11);

  TStringStream s("xyz");
  TMemoryStream copie;
  s.Seek(0, soEnd);
  EXPECT_EQ(copie.CopyFrom(s, 0), 3);  // the whole source, whatever its position
  EXPECT_EQ(copie.Contenu(), "xyz");
  s.SetPosition(2);
  // Only z is left and two bytes are asked for. The copy receives nothing from the failed call, as
  // the "xyzy" expected below shows.
  EXPECT_THROW(copie.CopyFrom(s, 2), EReadError);
  // From inside the source: what follows its position, which moves past it.
  s.SetPosition(1);
  EXPECT_EQ(copie.CopyFrom(s, 1), 1);
  EXPECT_EQ(copie.Contenu(), "xyzy");
  EXPECT_EQ(s.Position(), 2);
}

// A view reads its owner's bytes where they are and refuses every change;
// a copy from it takes them from there.
TEST(Flux, AViewReadsItsOwnersBytesAndRefusesChanges) {
  const std::string octets = "abcdef";
  // The view points at b inside octets and copies nothing, so the string must outlive it and stay
  // unchanged.
  TFluxVue vue(octets.data() + 1, 4);
  EXPECT_EQ(vue.Size(), 4);
  EXPECT_EQ(vue.OctetsEnMemoire(), octets.data() + 1);
  char b[8] = {};
  EXPECT_EQ(vue.Read(b, 8), 4);
  EXPECT_EQ(std::string(b, 4), "bcde");
  EXPECT_EQ(vue.Read(b, 1), 0);
  vue.Seek(-2, soEnd);
  EXPECT_EQ(vue.Read(b, 8), 2);
  EXPECT_EQ(std::string(b, 2), "de");
  // A position past the end is accepted, and reading there gives 0 bytes.
  vue.SetPosition(10);
  EXPECT_EQ(vue.Read(b, 1), 0);
  vue.SetPosition(1);
  EXPECT_THROW(vue.Write("x", 1), EWriteError);
  // Writing zero bytes changes nothing and is not refused.
  EXPECT_EQ(vue.Write("x", 0), 0);
  EXPECT_THROW(vue.SetSize(0), EWriteError);
  EXPECT_EQ(octets, "abcdef");
  TMemoryStream copie;
  EXPECT_EQ(copie.CopyFrom(vue, 2), 2);
  EXPECT_EQ(copie.Contenu(), "cd");
  EXPECT_EQ(vue.Position(), 3);
  // One byte is left after position 3 and two are asked for.
  EXPECT_THROW(copie.CopyFrom(vue, 2), EReadError);
  EXPECT_EQ(TFluxVue(nullptr, -1).Size(), 0);
}

// Grown to megabytes a piece at a time (as a save composes a whole base
// file), past a gap, and made room for beyond: every byte stays.
TEST(Flux, AMemoryStreamGrownToMegabytesKeepsItsBytes) {
  TMemoryStream m;
  std::string attendu;
  std::string morceau(100000, '\0');
  for (int i = 0; i < 120; ++i) {
    // Depends on both the piece and the place in it. 31 is odd, so i * 31 differs modulo 256 for
    // each of the 120 pieces, and a piece copied to the wrong place would show.
    for (size_t k = 0; k < morceau.size(); ++k) morceau[k] = static_cast<char>(i * 31 + k % 251);
    if (i == 60) {
      // A gap before the bytes reads as zeros.
      m.SetPosition(m.Size() + 3);
      attendu.append(3, '\0');
    }
    ASSERT_EQ(m.Write(morceau.data(), static_cast<int32_t>(morceau.size())), static_cast<int32_t>(morceau.size()));
    attendu += morceau;
  }
  m.SetPosition(m.Size() - 2);
  m.Write("ABCD", 4);
  // Two bytes replaced by four: the write above overlaps the last two and appends the rest.
  attendu.replace(attendu.size() - 2, 2, "ABCD");
  m.Reserver(static_cast<int64_t>(attendu.size()) * 2);
  EXPECT_EQ(m.Position(), static_cast<int64_t>(attendu.size()));
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both twelve-megabyte contents on a
  // failure.
  EXPECT_TRUE(m.Contenu() == attendu);
}

}  // namespace
}  // namespace tq
