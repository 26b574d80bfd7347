// The parameter serialisers: each value form from a C++ value to the wire
// and back, checked against the Python reference's bytes; dynamic arrays
// element by element, streams with their position, objects and interfaces
// of the classes allowed, complete mode, and the values refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "services/framework/serialisateurs.h"
#include "services/tests/types_essai.h"

namespace tq {
namespace {

using namespace essai;

template <class S>
Possede<S> Serialiseur() {
  return Possede<S>(Nouveau<S>(false, nullptr, false));
}

// valeur through the holder to the wire, read back into relu; the bytes.
template <class T>
std::string AllerRetour(TSerialisateurParametre& s, const TInfoType& type, T valeur, T& relu) {
  // Two holders are used: p takes the value to the wire and q starts empty, so what reaches relu
  // can only come from the bytes. Callers give relu a starting value other than the one expected,
  // or the check after it would prove nothing.
  TParametrePossede p(s.CreerParametre());
  s.LireValeur(ValeurEssai(valeur, type), p.get());
  Banc b;
  s.SerialiserValeur(p.get(), b.f, false);
  b.Rembobiner();
  b.f->SetLeverExceptions(true);
  TParametrePossede q(s.CreerParametre());
  // q never goes through LireValeur, so a dynamic array holder has to be given its type here,
  // before the read.
  if (auto* d = dynamic_cast<TParametreDynArray*>(q.get())) d->Typer(&type);
  s.DeserialiserValeur(q.get(), b.f, false);
  // The read must consume exactly what was written; a byte left over would shift whatever followed
  // it in a longer stream.
  EXPECT_EQ(OctetsRestants(b.f), 0);
  s.EcrireValeur(ValeurEssai(relu, type), q.get(), false);
  return b.Octets();
}

// Each line is a name, a blank, then bytes in hexadecimal. They are decoded and put through Hex
// again so that the comparison does not depend on how the script spaces or cases its digits.
std::map<std::string, std::string> FormesPython() {
  std::map<std::string, std::string> formes;
  for (const std::string& l : LignesPython("flux_objets.py", "--ecrire-valeurs")) {
    const size_t blanc = l.find(' ');
    formes[l.substr(0, blanc)] = Hex(OctetsDeHex(l.substr(blanc + 1)));
  }
  return formes;
}

TEST(Serialisateurs, ValueFormsAgainstTheReference) {
  // The map is read with operator[], so a name the script did not print yields an empty string and
  // fails the comparison instead of throwing.
  std::map<std::string, std::string> python = FormesPython();
  {
    auto s = Serialiseur<TSerialisateurParametreCardinal>();
    uint32_t relu = 0;
    // Four different bytes, so that a wrong byte order cannot pass unnoticed.
    EXPECT_EQ(Hex(AllerRetour<uint32_t>(*s, kTypeCardinalEssai, 0x01020304u, relu)), python["cardinal"]);
    EXPECT_EQ(relu, 0x01020304u);
    // A Word travels as a Cardinal.
    uint16_t mot = 0;
    // The two bytes are widened with zeros to four, low byte first, and narrowed again on the way
    // back into mot.
    EXPECT_EQ(Hex(AllerRetour<uint16_t>(*s, kTypeWordEssai, 0xBEEF, mot)), "EF BE 00 00");
    EXPECT_EQ(mot, 0xBEEF);
  }
  {
    auto s = Serialiseur<TSerialisateurParametreInt64>();
    int64_t relu = 0;
    EXPECT_EQ(Hex(AllerRetour<int64_t>(*s, kTypeInt64Essai, -2, relu)), python["int64"]);
    EXPECT_EQ(relu, -2);
  }
  {
    auto s = Serialiseur<TSerialisateurParametreReal>();
    double relu = 0;
    // 1.5 is exact in binary, so the value read back can be compared with plain equality.
    EXPECT_EQ(Hex(AllerRetour<double>(*s, kTypeReelEssai, 1.5, relu)), python["reel"]);
    EXPECT_EQ(relu, 1.5);
  }
  {
    auto s = Serialiseur<TSerialisateurParametreString>();
    std::string relu;
    EXPECT_EQ(Hex(AllerRetour<std::string>(*s, kTypeChaineEssai, "déjà", relu)), python["chaine"]);
    EXPECT_EQ(relu, "déjà");
  }
  {
    auto s = Serialiseur<TSerialisateurParametreWideString>();
    // "déjà Ω", its last character outside code page 1252.
    const std::u16string large{0x64, 0xE9, 0x6A, 0xE0, 0x20, 0x3A9};
    std::u16string relu;
    EXPECT_EQ(Hex(AllerRetour<std::u16string>(*s, kTypeChaineLargeEssai, large, relu)), python["chaine_large"]);
    EXPECT_EQ(relu, large);
  }
  {
    Possede<TSerialisateurParametreRaw> s(TSerialisateurParametreRaw::Creer(1));
    bool relu = false;
    EXPECT_EQ(Hex(AllerRetour<bool>(*s, kTypeBooleenEssai, true, relu)), python["booleen"]);
    EXPECT_TRUE(relu);
    // The size given to Creer is that of the value. Only the first and the last of the seven bytes
    // are set, which would reveal a truncated or shifted copy.
    Possede<TSerialisateurParametreRaw> s7(TSerialisateurParametreRaw::Creer(7));
    TypeDomaineHebdomadaire semaines{}, relues{};
    semaines.Octets[0] = 0x02;
    semaines.Octets[6] = 0x10;
    EXPECT_EQ(Hex(AllerRetour(*s7, kTypeSemainesEssai, semaines, relues)), python["semaines"]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&relues), 7),
              std::string(reinterpret_cast<const char*>(&semaines), 7));
  }
  {
    Possede<TSerialisateurParametreDynArray> s(
        TSerialisateurParametreDynArray::Creer(Nouveau<TSerialisateurParametreString>(false, nullptr, false)));
    std::vector<std::string> relu;
    // The empty string in the middle checks that an element without content still keeps its place.
    EXPECT_EQ(Hex(AllerRetour<std::vector<std::string>>(*s, kTypeChainesEssai, {"un", "", "trois"}, relu)),
              python["chaines"]);
    EXPECT_EQ(relu, (std::vector<std::string>{"un", "", "trois"}));
  }
  {
    Possede<TSerialisateurParametreInterface> s(TSerialisateurParametreInterface::Creer(IResultat::IID));
    // Starts with a result in it, so that reading nil has to clear it.
    Ref<IResultat> relu(Nouveau<TResultat>());
    EXPECT_EQ(Hex(AllerRetour<Ref<IResultat>>(*s, kTypeResultatEssai, nullptr, relu)), python["resultat_nil"]);
    EXPECT_FALSE(relu);
    Banc b;
    // Here the serialiser writes itself, not a value: the bytes are compared with the reference's
    // form for the interface's GUID.
    s->Serialiser(b.f, TFSComplet::Format());
    EXPECT_EQ(Hex(b.Octets()), python["guid_resultat"]);
  }
}

TEST(Serialisateurs, ArrayOfThreeStringsReadIntoFiveReleasesTheLastTwo) {
  Possede<TSerialisateurParametreDynArray> s(
      TSerialisateurParametreDynArray::Creer(Nouveau<TSerialisateurParametreString>(false, nullptr, false)));
  Banc b;
  // The count 3 on four bytes, low byte first, then the three strings. The length 4 is passed
  // because the literal contains zero bytes, at which a plain C string would stop.
  b.Remplacer(std::string("\x03\0\0\0", 4) + Chaine("a") + Chaine("bb") + Chaine("ccc"));
  TParametrePossede p(s->CreerParametre());
  std::vector<std::string> cinq{"1", "2", "3", "4", "5"};
  // The holder first takes the five strings, so the read that follows has to replace a longer
  // content, not fill an empty holder.
  s->LireValeur(ValeurEssai(cinq, kTypeChainesEssai), p.get());
  s->DeserialiserValeur(p.get(), b.f, false);
  EXPECT_EQ(static_cast<TParametreDynArray*>(p.get())->Longueur(), 3);
  // The length of the holder decides: the vector goes from five to three and its first three
  // strings are replaced.
  s->EcrireValeur(ValeurEssai(cinq, kTypeChainesEssai), p.get(), false);
  EXPECT_EQ(cinq, (std::vector<std::string>{"a", "bb", "ccc"}));
  // An empty array travels as Cardinal 0 and empties the caller's.
  Banc vide;
  vide.Remplacer(std::string(4, '\0'));
  s->DeserialiserValeur(p.get(), vide.f, false);
  s->EcrireValeur(ValeurEssai(cinq, kTypeChainesEssai), p.get(), false);
  EXPECT_TRUE(cinq.empty());
}

// The input is 19 bytes: a count of 3 on four bytes, then three elements each made of a length of
// 1 on four bytes and its single byte, so 4 + 3 * 5.
TEST(Serialisateurs, BooleanBytesOfAnArrayAreTrueOrFalse) {
  Possede<TSerialisateurParametreDynArray> s(TSerialisateurParametreDynArray::Creer(TSerialisateurParametreRaw::Creer(1)));
  Banc b;
  // Each element a Raw of one byte; 2 is true.
  b.Remplacer(std::string("\x03\0\0\0\x01\0\0\0\x01\x01\0\0\0\x00\x01\0\0\0\x02", 19));
  TParametrePossede p(s->CreerParametre());
  // No LireValeur comes before the read, so the holder learns from Typer that its elements are
  // Booleans.
  static_cast<TParametreDynArray*>(p.get())->Typer(&kTypeBooleensEssai);
  s->DeserialiserValeur(p.get(), b.f, false);
  // One byte per Boolean: std::vector<bool> packs its elements and has no such bytes. The 2
  // received must come out as 1, not be copied as it is.
  std::vector<uint8_t> marques;
  s->EcrireValeur(ValeurEssai(marques, kTypeBooleensEssai), p.get(), false);
  EXPECT_EQ(marques, (std::vector<uint8_t>{1, 0, 1}));
}

TEST(Serialisateurs, StreamTravelsWithItsPosition) {
  auto s = Serialiseur<TSerialisateurParametreStream>();
  TMemoryStream flux;
  // The bytes 0 to 9. Writing leaves the position at 10, so 4 is neither the start nor the end and
  // must really have been carried.
  for (char c = 0; c < 10; ++c) flux.Write(&c, 1);
  flux.SetPosition(4);
  TStream* valeur = &flux;
  TParametrePossede p(s->CreerParametre());
  s->LireValeur(ValeurEssai(valeur, kTypeFluxEssai), p.get());
  Banc b;
  s->SerialiserValeur(p.get(), b.f, false);
  EXPECT_EQ(Hex(b.Octets()), FormesPython()["flux"]);
  // Read back: a new stream the holder owns, positioned at 4.
  b.Rembobiner();
  TParametrePossede q(s->CreerParametre());
  s->DeserialiserValeur(q.get(), b.f, false);
  auto* relu = dynamic_cast<TMemoryStream*>(static_cast<TParametreObject*>(q.get())->GetValeur());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->Position(), 4);
  EXPECT_EQ(relu->Contenu(), flux.Contenu());
  // Complete mode reads into the caller's stream, emptied first.
  TMemoryStream appelant;
  // 24 bytes against the 10 to be read: without emptying the stream first, 14 old bytes would
  // remain at its end.
  appelant.Write("ancien contenu plus long", 24);
  TStream* a = &appelant;
  TParametrePossede c(s->CreerParametre());
  // In complete mode the target has to be in the holder before the read, as the bytes go into that
  // stream and no EcrireValeur follows.
  s->LireValeur(ValeurEssai(a, kTypeFluxEssai), c.get());
  b.Rembobiner();
  s->DeserialiserValeur(c.get(), b.f, true);
  EXPECT_EQ(appelant.Contenu(), flux.Contenu());
  EXPECT_EQ(appelant.Position(), 4);
}

TEST(Serialisateurs, ObjectsAndInterfacesOfTheAllowedClassesOnly) {
  Banc b;
  Ref<IResultat> resultat(Nouveau<TResultat>());
  // octets will hold two objects in a row, a result then an array, and the order matters: each
  // bench below starts on the result.
  b.f->EcrireObjet(resultat.get(), TFSElements::Format());
  Possede<TArrayOfNumero> tableau(TArrayOfNumero::CreateAvecOptions(true, false));
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(tableau.get()), TFSElements::Format());
  const std::string octets = b.Octets();

  Possede<TSerialisateurParametreInterface> i(TSerialisateurParametreInterface::Creer(IResultat::IID));
  {
    // A result reads back as the interface.
    Banc l;
    l.Remplacer(octets);
    TParametrePossede p(i->CreerParametre());
    // Consumes the result and leaves l on the array, which the second read below then meets.
    i->DeserialiserValeur(p.get(), l.f, false);
    Ref<IResultat> relu;
    i->EcrireValeur(ValeurEssai(relu, kTypeResultatEssai), p.get(), false);
    EXPECT_TRUE(relu);
    // An array where a result is expected is not created.
    EXPECT_THROW(i->DeserialiserValeur(p.get(), l.f, false), EFluxEndommage);
  }
  {
    // An interface without known classes creates nothing.
    Possede<TSerialisateurParametreInterface> autre(TSerialisateurParametreInterface::Creer(TGUID::Lire(
        "{01234567-89AB-CDEF-0123-456789ABCDEF}")));
    Banc l;
    l.Remplacer(octets);
    TParametrePossede p(autre->CreerParametre());
    EXPECT_THROW(autre->DeserialiserValeur(p.get(), l.f, false), EFluxEndommage);
  }
  Possede<TSerialisateurParametreObject> o(TSerialisateurParametreObject::Creer(TArrayOfNumero::ClasseStatique()));
  {
    Banc l;
    l.Remplacer(octets);
    TParametrePossede p(o->CreerParametre());
    // The serialiser allows TArrayOfNumero only and the first object is a result, so it is refused
    // before the array is reached.
    EXPECT_THROW(o->DeserialiserValeur(p.get(), l.f, false), EFluxEndommage);
    // The array alone, read with the same holder: the refusal above does not prevent p from being
    // used again.
    Banc seul;
    seul.f->EcrireObjet(static_cast<IObjetSerialisable*>(tableau.get()), TFSElements::Format());
    seul.Rembobiner();
    o->DeserialiserValeur(p.get(), seul.f, false);
    TArrayOfNumero* relu = nullptr;
    // relu receives a pointer to the object that p owns; it must not be freed here, nor used once
    // p is gone.
    o->EcrireValeur(ValeurEssai(relu, kTypeNumerosEssai), p.get(), false);
    EXPECT_NE(relu, nullptr);
    // The holder owns what it read.
    EXPECT_TRUE(static_cast<TParametreObject*>(p.get())->LibererValeur());
  }
}

TEST(Serialisateurs, CompleteModeCarriesOnlyTheObjectsState) {
  Possede<TSerialisateurParametreObject> o(TSerialisateurParametreObject::Creer(TArrayOfNumero::ClasseStatique()));
  Possede<TArrayOfNumero> envoye(TArrayOfNumero::CreateAvecOptions(false, true));
  // This array is kept sorted, so 5 then 2 are stored as 2, 5.
  envoye->Ajouter(5);
  envoye->Ajouter(2);
  TArrayOfNumero* v = envoye.get();
  TParametrePossede p(o->CreerParametre());
  o->LireValeur(ValeurEssai(v, kTypeNumerosEssai), p.get());
  Banc b;
  o->SerialiserValeur(p.get(), b.f, true);
  Banc etat;
  envoye->Serialiser(etat.f, TFSComplet::Format());
  // The same bytes as the array writing its own state: complete mode adds nothing before or after,
  // so the reader must already have an object of the right class.
  EXPECT_EQ(Hex(b.Octets()), Hex(etat.Octets()));

  Possede<TArrayOfNumero> appelant(TArrayOfNumero::CreateAvecOptions(true, false));
  // Created with the opposite flags and empty; the holder q refers to it so that the read can fill
  // it.
  TArrayOfNumero* a = appelant.get();
  TParametrePossede q(o->CreerParametre());
  o->LireValeur(ValeurEssai(a, kTypeNumerosEssai), q.get());
  b.Rembobiner();
  o->DeserialiserValeur(q.get(), b.f, true);
  // The array itself is examined, without EcrireValeur, because the read filled it in place.
  EXPECT_EQ(appelant->GetNombreElements(), 2);
  EXPECT_EQ(appelant->GetElements(0), 2u);
  // Nothing at all for none.
  TArrayOfNumero* aucun = nullptr;
  o->LireValeur(ValeurEssai(aucun, kTypeNumerosEssai), q.get());
  Banc vide;
  // With no object there is no state to write, so not a single byte goes out, not even a mark for
  // nil.
  o->SerialiserValeur(q.get(), vide.f, true);
  EXPECT_EQ(vide.Octets(), "");
}

TEST(Serialisateurs, ValuesOfAnotherKindOrOutsideTheirTypeAreRefused) {
  auto chaine = Serialiseur<TSerialisateurParametreString>();
  Possede<TSerialisateurParametreRaw> brut(TSerialisateurParametreRaw::Creer(1));
  Possede<TSerialisateurParametreRaw> brut7(TSerialisateurParametreRaw::Creer(7));
  uint32_t nombre = 0;
  TypeOptionOperationTableau option{};
  bool booleen = false;
  TParametrePossede pc(chaine->CreerParametre());
  TParametrePossede pb(brut->CreerParametre());
  // A description that does not fit the call's value.
  EXPECT_THROW(chaine->LireValeur(ValeurEssai(nombre, kTypeCardinalEssai), pc.get()), EFluxEndommage);
  // A Boolean takes one byte where brut7 expects seven: the size is checked against the type
  // described.
  EXPECT_THROW(brut7->LireValeur(ValeurEssai(booleen, kTypeBooleenEssai), pb.get()), EFluxEndommage);
  EXPECT_THROW(brut->LireValeur(TValeurTrame{}, pb.get()), EFluxEndommage);
  // An ordinal beyond its enumeration; a Boolean byte other than 0 is true.
  struct Cas {
    uint8_t octet;
    bool refuse;
  } cas[] = {{0, false}, {2, false}, {3, true}, {255, true}};
  // 2 and 3 are the two sides of the limit: the enumeration takes up to 2. The same byte then goes
  // to a Boolean, where 3 and 255 are accepted and read as true.
  for (const Cas& c : cas) {
    // The byte is put directly into the holder, as a read from the wire would leave it, so the
    // check exercised is that of EcrireValeur.
    static_cast<TParametreByteDynArray*>(pb.get())->SetValeur({c.octet});
    if (c.refuse) {
      EXPECT_THROW(brut->EcrireValeur(ValeurEssai(option, kTypeOptionEssai), pb.get(), false), EFluxEndommage);
    } else {
      brut->EcrireValeur(ValeurEssai(option, kTypeOptionEssai), pb.get(), false);
      EXPECT_EQ(static_cast<uint8_t>(option), c.octet);
    }
    brut->EcrireValeur(ValeurEssai(booleen, kTypeBooleenEssai), pb.get(), false);
    EXPECT_EQ(booleen, c.octet != 0);
  }
  // A holder of another class.
  std::string texte;
  // The value does fit its type this time; what is wrong is pb, a holder of raw bytes where the
  // string serialiser expects its own, hence a cast error and not EFluxEndommage.
  EXPECT_THROW(chaine->LireValeur(ValeurEssai(texte, kTypeChaineEssai), pb.get()), EInvalidCast);
}

}  // namespace
}  // namespace tq
