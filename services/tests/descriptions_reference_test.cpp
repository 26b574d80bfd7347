// Descriptions against the Python reference (base/tests/tools/flux_objets.py,
// written from the layouts): what Python writes of every serialiser kind is
// read and written back byte for byte, what the declarations give is what
// Python writes of the same methods, and damaged descriptions end in an
// error of the stream family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/octets_hex.h"
#include "base/tests/reference_python.h"
#include "services/framework/info_methode.h"
#include "services/tests/descriptions_essai.h"
#include "services/tests/service_essai.h"
#include "services/tests/types_essai.h"

namespace tq {
namespace {

using namespace essai;

// Reads one description object of octets and writes it back; the bytes.
std::string RelireEtReecrire(const std::string& octets) {
  Banc b;
  b.Remplacer(octets);
  // Tells the reader which classes it may build from the names in the stream; this must be set
  // before the object is read.
  b.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
  b.f->SetLeverExceptions(true);
  Ref<IInterface> lu = b.f->LireObjet(TFSComplet::Format());
  // The object comes back as a bare interface. It is asked for its serialisable interface first,
  // and only then cast to the concrete class, which gives null for any other object.
  auto* m = dynamic_cast<TInfoMethode*>(static_cast<IObjetSerialisable*>(Interroger<IObjetSerialisable>(lu).get()));
  EXPECT_NE(m, nullptr);
  // The whole input must be consumed; bytes left over would mean that a field was skipped.
  EXPECT_EQ(OctetsRestants(b.f), 0);
  // An ASSERT can't be used in a function that returns a value, so the failure is noted above and
  // the empty text makes the caller's comparison fail as well.
  if (!m) return {};
  Possede<TInfoMethode> possede(m);
  Banc r;
  r.f->EcrireObjet(static_cast<IObjetSerialisable*>(m), TFSComplet::Format());
  return r.Octets();
}

// Uses the same format as RelireEtReecrire, so the bytes of both can be compared with Python's.
std::string OctetsMethode(TInfoMethode* m) {
  Banc b;
  b.f->EcrireObjet(static_cast<IObjetSerialisable*>(m), TFSComplet::Format());
  return b.Octets();
}

TEST(DescriptionsReference, PythonsDescriptionsReadAndWrittenBack) {
  std::vector<std::string> lignes = LignesPython("flux_objets.py", "--ecrire-descriptions");
  ASSERT_EQ(lignes.size(), 3u);
  for (const std::string& l : lignes) {
    const std::string octets = OctetsDeHex(l);
    EXPECT_EQ(Hex(RelireEtReecrire(octets)), Hex(octets));
  }
  // The C++ descriptions of the same methods are Python's.
  auto proxy = ProxyDe(InfoInterface<IServiceEssai>());
  EXPECT_EQ(Hex(OctetsMethode(proxy->GetMethode(0))), Hex(OctetsDeHex(lignes[0])));
  EXPECT_EQ(Hex(OctetsMethode(proxy->ChercherMethode("Basculer"))), Hex(OctetsDeHex(lignes[2])));
}

TEST(DescriptionsReference, EveryDeclaredMethodDecodesInPython) {
  auto proxy = ProxyDe(InfoInterface<IServiceEssai>());
  std::string octets;
  // All methods go to Python as one run of bytes. A description of the wrong length would throw
  // off those after it, and the count of lines below would no longer match.
  for (int32_t i = 0; i < proxy->NombreMethodes(); ++i) octets += OctetsMethode(proxy->GetMethode(i));
  std::vector<std::string> lignes = LignesPython("flux_objets.py", "", octets);
  ASSERT_EQ(lignes.size(), static_cast<size_t>(proxy->NombreMethodes()));
  // Python prints one line per method in the order written, so the index of a line is the index of
  // the method: 3 is Creer.
  EXPECT_NE(lignes[3].find("nom='Creer', taille=20, registre=0, indicateurs=0"), std::string::npos) << lignes[3];
  EXPECT_NE(lignes[3].find("TINFOPARAMETRE(temporaire=0, nom='ANumeroCree', decalage=24, direction=6, "
                           "serialisateur=TSERIALISATEURPARAMETRECARDINAL(temporaire=0))"),
            std::string::npos)
      << lignes[3];
  EXPECT_NE(lignes[8].find("TSERIALISATEURPARAMETREDYNARRAY(temporaire=0, elements="
                           "TSERIALISATEURPARAMETRERAW(temporaire=0, taille=1))"),
            std::string::npos)
      << lignes[8];
  EXPECT_NE(lignes[3].find("guid={AC15BF1D-9D54-4066-8558-52E28EF62EC8}"), std::string::npos) << lignes[3];
  for (const std::string& l : lignes) EXPECT_EQ(l.find("damaged"), std::string::npos) << l;
}

// A parameter description up to its serialiser.
std::string TeteParametre() { return Chaine("TINFOPARAMETRE") + '\0' + Chaine("A") + std::string("\x0C\0\0\0\x01", 5); }

TEST(DescriptionsReference, DamagedDescriptionsAreRefused) {
  const std::string lignes = LignesPython("flux_objets.py", "--ecrire-descriptions")[1];
  const std::string tout = OctetsDeHex(lignes);
  const std::string raw = Chaine("TSERIALISATEURPARAMETRERAW") + '\0';
  const std::string tableau = Chaine("TSERIALISATEURTABLEAUNUMEROSARTICLES") + '\0';
  // The numbers are little-endian. 01 00 01 00 is 65537, one above 64 KiB; four FF bytes are -1;
  // 00 00 00 40 announces a name of 1073741824 bytes. Literals with zero bytes are given an
  // explicit length, since they would otherwise end at the first zero.
  struct Cas {
    const char* quoi;
    std::string octets;
    bool lecture;  // EReadError rather than EFluxEndommage
  } cas[] = {
      {"cut short", tout.substr(0, tout.size() - 3), true},
      {"cut in a name", tout.substr(0, 6), true},
      {"a size above 64 KiB", TeteParametre() + raw + std::string("\x01\x00\x01\x00", 4), false},
      {"a negative size", TeteParametre() + raw + std::string("\xFF\xFF\xFF\xFF", 4), false},
      {"a description where a serialiser goes", TeteParametre() + Chaine("TINFOPARAMETRE") + '\0' + Chaine("B") +
                                                     std::string("\x0C\0\0\0\x01", 5) + Chaine("NIL"), false},
      {"an unknown class", TeteParametre() + Chaine("TSERIALISATEURINCONNU") + '\0', false},
      {"a table name beyond the stream", TeteParametre() + tableau + std::string("\x00\x00\x00\x40", 4), true},
      {"an element serialiser that is not one",
       TeteParametre() + Chaine("TSERIALISATEURPARAMETREDYNARRAY") + '\0' + Chaine("TARRAYOFNUMERO"), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    b.Remplacer(c.octets);
    b.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
    b.f->SetLeverExceptions(true);
    // The two kinds of error must stay apart: EReadError when the input ends before what it
    // announces, EFluxEndommage when a value was read but can't be accepted.
    if (c.lecture)
      EXPECT_THROW(b.f->LireObjet(TFSComplet::Format()), EReadError);
    else
      EXPECT_THROW(b.f->LireObjet(TFSComplet::Format()), EFluxEndommage);
  }
  // A method whose parameters hold something else than descriptions.
  Possede<TArrayOfObject> autres(TArrayOfObject::CreateAvecTaille(0, 100));
  autres->SetLibererElements(true);
  // A serialiser is a valid object that the stream can build, but it is not a parameter
  // description, so only a check of the element's type can refuse it.
  autres->Ajouter(TSerialisateurParametreRaw::Creer(1));
  Banc etat;
  // Serialiser is called directly, so that the array's state can be joined to a method head made
  // by hand.
  autres->Serialiser(etat.f, TFSComplet::Format());
  Banc b;
  b.Remplacer(Chaine("TINFOMETHODE") + '\0' + Chaine("M") + std::string("\x08\0\0\0\0\0\0", 7) + etat.Octets());
  // This reader is not set to raise its errors, yet the refusal must still throw.
  b.f->SetClassesPermises({TObjetSerialisable::ClasseStatique()});
  EXPECT_THROW(b.f->LireObjet(TFSComplet::Format()), EFluxEndommage);
}

TEST(DescriptionsReference, DamagedValuesAreRefusedBeforeAnythingIsAllocated) {
  Possede<TSerialisateurParametreDynArray> chaines(
      TSerialisateurParametreDynArray::Creer(Nouveau<TSerialisateurParametreString>(false, nullptr, false)));
  Possede<TSerialisateurParametreRaw> brut(TSerialisateurParametreRaw::Creer(7));
  Possede<TSerialisateurParametreStream> flux(Nouveau<TSerialisateurParametreStream>(false, nullptr, false));
  Possede<TSerialisateurTableauNumerosArticles> numeros(TSerialisateurTableauNumerosArticles::Creer("CALENDRIER"));
  Possede<TSerialisateurDynArrayNumerosArticles> articles(TSerialisateurDynArrayNumerosArticles::Creer("CALENDRIER"));
  // Counts come first, as four little-endian bytes: FF FF FF 7F is 2147483647 strings, 08 is one
  // more than the raw size of 7, FE FF FF FF is -2, and 00 00 00 01 is 16777216 numbers with two
  // bytes left. In the array cut short, the count of 2 is plausible and the first string is whole;
  // the second announces five bytes and has two, so the error comes from reading. The raw value
  // cut short is instead refused as damaged.
  struct Cas {
    const char* quoi;
    TSerialisateurParametre* s;
    std::string octets;
    bool lecture;
  } cas[] = {
      {"an array count beyond the stream", chaines.get(), std::string("\xFF\xFF\xFF\x7F", 4) + Chaine("a"), false},
      {"an array cut short", chaines.get(), std::string("\x02\0\0\0", 4) + Chaine("a") + std::string("\x05\0\0\0ab", 6),
       true},
      {"a raw count other than its size", brut.get(), std::string("\x08\0\0\0", 4) + std::string(8, '\0'), false},
      {"a raw value cut short", brut.get(), std::string("\x07\0\0\0", 4) + std::string(3, '\0'), false},
      {"a negative stream position", flux.get(), std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8), false},
      {"a stream size beyond the stream", flux.get(), std::string("\0\0\0\0\xFF\xFF\xFF\x0F", 8), true},
      {"a count of numbers below -1", numeros.get(), std::string("\xFE\xFF\xFF\xFF\0\0", 6), false},
      {"a count of numbers beyond the stream", numeros.get(), std::string("\x00\x00\x00\x01\0\0", 6), false},
      {"a negative count of articles", articles.get(), std::string("\xFF\xFF\xFF\xFF", 4), false},
      {"a count of articles beyond the stream", articles.get(), std::string("\x03\0\0\0\0\0\0\0", 8), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Banc b;
    b.Remplacer(c.octets);
    b.f->SetLeverExceptions(true);
    // Each serialiser makes the kind of parameter it can fill, and p frees it at the end of the
    // round.
    TParametrePossede p(c.s->CreerParametre());
    // A dynamic array parameter may be created without a type, and it needs one before values are
    // read into it. The other kinds of parameter fail the cast and are left as they are.
    if (auto* d = dynamic_cast<TParametreDynArray*>(p.get()); d && !d->GetValeur().Type()) d->Typer(&kTypeChainesEssai);
    if (c.lecture)
      EXPECT_THROW(c.s->DeserialiserValeur(p.get(), b.f, false), EReadError);
    else
      EXPECT_THROW(c.s->DeserialiserValeur(p.get(), b.f, false), EFluxEndommage);
  }
}

}  // namespace
}  // namespace tq
