/*
 * Checks a dictionary of named, typed parameters through its two kinds of reader and through a
 * binary round trip. The fixture refills the dictionary with six entries, one per value type,
 * before each test, so a test may add entries without affecting the others. Strict readers throw
 * on an unknown name, while the searching ones return false; both throw when the stored type
 * differs.
 */
#include "base/parametres/dictionnaire_parametres.h"

#include <gtest/gtest.h>

#include "base/collecteur/ramasse_miettes.h"
#include "base/resultats/exceptions_net.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {
namespace {

// P cannot be deduced from P::TypeValeur, so callers name it, and a plain literal such as 7
// converts to that parameter's own value type.
template <class P>
P* Param(const std::string& nom, typename P::TypeValeur v) {
  P* p = P::CreateAvecNom(nom, false);
  p->SetValeur(std::move(v));
  return p;
}

class DictionnaireParametres : public ::testing::Test {
 protected:
  void SetUp() override {
    d.Ajouter(Param<TParametreInteger>("Duree", 90));
    d.Ajouter(Param<TParametreString>("Nom", "Salle é"));
    d.Ajouter(Param<TParametreBooleen>("Actif", true));
    d.Ajouter(Param<TParametreCardinal>("Numero", 7));
    d.Ajouter(Param<TParametreDateTime>("Date", 45000.5));
    d.Ajouter(Param<TParametreDomaine>("Semaines", TypeDomaine{0x1E}));
  }
  // Runs while d still exists, since the fixture's members are destroyed only after TearDown.
  void TearDown() override { TSingletonRamasseMiettes::Collecter(); }
  TDictionnaireParametres d;
};

TEST_F(DictionnaireParametres, StrictAndLenientReaders) {
  EXPECT_EQ(d.LireInteger("Duree"), 90);
  EXPECT_EQ(d.LireChaine("Nom"), "Salle é");
  EXPECT_TRUE(d.LireBooleen("Actif"));
  EXPECT_EQ(d.LireCardinal("Numero"), 7u);
  EXPECT_EQ(d.LireDateTime("Date"), 45000.5);
  EXPECT_EQ(d.LireDomaine("Semaines").Bits, 0x1Eu);
  int32_t v = -1;
  EXPECT_TRUE(d.ChercherInteger("Duree", v));
  EXPECT_EQ(v, 90);
  // Reset so that the next check shows a failed search leaves the output untouched.
  v = -1;
  EXPECT_FALSE(d.ChercherInteger("DUREE", v));  // names are case-sensitive
  EXPECT_EQ(v, -1);
  EXPECT_EQ(d.Parametre("Absent"), nullptr);
}

TEST_F(DictionnaireParametres, AbsentNameRaisesWithItsResult) {
  try {
    d.LireInteger("DUREE");
    FAIL();
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_EQ(e.Message(), "Nom de paramètres inconnu");
    ASSERT_TRUE(const_cast<EExceptionLectureFichier&>(e).GetResultat());
    EXPECT_TRUE(const_cast<EExceptionLectureFichier&>(e).GetResultat()->EstErreur());
  }
}

TEST_F(DictionnaireParametres, ParameterOfAnotherTypeIsAnInvalidCast) {
  EXPECT_THROW(d.LireChaine("Duree"), EInvalidCast);
  std::string s;
  EXPECT_THROW(d.ChercherChaine("Duree", s), EInvalidCast);
  // A bare TObject is no parameter: looking it up throws, whereas an absent name gives null.
  d.Associer("Objet", new TObject);
  EXPECT_THROW(d.Parametre("Objet"), EInvalidCast);
}

TEST_F(DictionnaireParametres, StoredFormReadsBackAndDamageIsRefused) {
  TMemoryStream* flux = new TMemoryStream;
  TBinaryFormatter* f = Nouveau<TBinaryFormatter>(flux, true);
  f->SetClassesPermises({TObject::ClasseStatique()});
  d.Ecrire(f);
  flux->SetPosition(0);
  TDictionnaireParametres* lu = TDictionnaireParametres::Lire(f);
  EXPECT_EQ(lu->NombreCouples(), 6);
  EXPECT_EQ(lu->LireChaine("Nom"), "Salle é");
  EXPECT_EQ(lu->Parametre("Nom")->Nom(), "Nom");
  EXPECT_EQ(lu->LireDomaine("Semaines").Bits, 0x1Eu);
  delete lu;

  // Copied out because the loop clears the stream. The first four bytes hold the entry count, low
  // byte first: the damaged versions claim 2147483647 and 7 entries over data for 6.
  const std::string octets(flux->Contenu());
  // A count far beyond the stream; one entry more than written.
  for (const std::string& abime :
       {std::string("\xff\xff\xff\x7f", 4) + octets.substr(4), std::string("\x07\0\0\0", 4) + octets.substr(4)}) {
    flux->Clear();
    flux->Write(abime.data(), static_cast<int32_t>(abime.size()));
    flux->SetPosition(0);
    EXPECT_ANY_THROW(delete TDictionnaireParametres::Lire(f));
  }
  delete f;
}

}  // namespace
}  // namespace tq
