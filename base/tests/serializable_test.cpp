/*
 * Tests objects whose properties are declared by macros and held as numbered parameters. Small
 * classes cover inheritance, an object reference, a date and a type that has no parameter class.
 * Values set through typed accessors are written by a binary formatter, compared with literal
 * bytes and read back, either into a new object or over an existing one. Other tests check that
 * the declaration is shared between instances while the parameters are not.
 */
#include "base/publication/serializable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/publication/proprietes_publiees.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/banc_formatter.h"

namespace tq {
namespace {

class TBaseEssai : public TSerializable {
 public:
  TQ_CLASSE_SERIALISABLE(TBaseEssai, TSerializable)
  TQ_PROPRIETES_PUBLIEES(TSerializable, Publier<std::string>("Nom", 0))
  using TSerializable::TSerializable;
};

// Inherited properties come first, so "Nom" is parameter 0, "X" is 1 and "Y" is 2. The tests
// address them by these numbers.
class TPoint3 : public TBaseEssai {
 public:
  TQ_CLASSE_SERIALISABLE(TPoint3, TBaseEssai)
  TQ_PROPRIETES_PUBLIEES(TBaseEssai, Publier<uint32_t>("X", 1), Publier<int32_t>("Y", 2))
  using TBaseEssai::TBaseEssai;
};

// An object property of a class without a parameter class of its own.
class TPorteur : public TSerializable {
 public:
  TQ_CLASSE_SERIALISABLE(TPorteur, TSerializable)
  TQ_PROPRIETES_PUBLIEES(TSerializable, Publier<TBaseEssai*>("Cible", 0), PublierDateTime("Quand", 1))
  using TSerializable::TSerializable;
};

class TMauvais : public TSerializable {
 public:
  // The property description is built by hand because its type name must match no parameter class.
  TQ_CLASSE_SERIALISABLE(TMauvais, TSerializable)
  TQ_PROPRIETES_PUBLIEES(TSerializable, TInfoPropriete{"Truc", "TTypeInconnu", tkRecord, nullptr, true, 0})
  using TSerializable::TSerializable;
};

// TPoint3 is the class that a formatter creates from the name found in a stream; the other test
// classes are made directly.
TQ_DECLARER_CLASSE(TPoint3);

template <class T>
Possede<T> Creer() {
  return Possede<T>(Nouveau<T>(false, nullptr, false));
}

TEST(Serializable, ThreePropertiesWrittenReadBackAndTraced) {
  Possede<TPoint3> p = Creer<TPoint3>();
  ASSERT_EQ(p->NombreParametres(), 3);
  EXPECT_EQ(p->Parametre(0)->Nom(), "Nom");
  EXPECT_EQ(p->Parametre(1)->Nom(), "X");
  EXPECT_EQ(p->Parametre(2)->Nom(), "Y");
  p->SetChaine(0, "Été");
  p->SetCardinal(1, 7);
  p->SetInteger(2, -3);

  TMemoryStream* flux = new TMemoryStream;
  // The formatter takes over the stream, so the test never deletes it and uses the raw pointer
  // only while the formatter lives.
  Possede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(flux, true));
  f->SetClassesPermises({TPoint3::ClasseStatique()});
  f->EcrireObjetNatif(p.get(), TFSComplet::Format());
  // Each parameter: Temporaire, name, LibererValeur, reserved integer, value.
  const std::string z(1, '\0'), zero4(4, '\0');
  // The class name is stored in capitals and followed by one byte of the object's own, before the
  // first parameter. Integers are stored lowest byte first, so -3 ends as FD FF FF FF.
  EXPECT_EQ(std::string(flux->Contenu()), Chaine("TPOINT3") + z + z + Chaine("Nom") + z + zero4 + Chaine("Été") +
                                               z + Chaine("X") + z + zero4 + std::string("\x07\0\0\0", 4) + z +
                                               Chaine("Y") + z + zero4 + std::string("\xFD\xFF\xFF\xFF", 4));

  // Writing left the position at the end of the shared stream; reading has to start at the class
  // name.
  flux->SetPosition(0);
  Possede<TPoint3> lu(dynamic_cast<TPoint3*>(f->LireObjetNatif(TFSComplet::Format())));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetChaine(0), "Été");
  EXPECT_EQ(lu->GetCardinal(1), 7u);
  EXPECT_EQ(lu->GetInteger(2), -3);

  TCustomTraceur traceur;
  EXPECT_EQ(p->Tracer(0, &traceur),
            "TPoint3\r\n"
            "  TParametreString\r\n    STRING\r\n    Valeur = Été\r\n"
            "  TParametreCardinal\r\n    CARDINAL\r\n    Valeur = 7\r\n"
            "  TParametreInteger\r\n    INTEGER\r\n    Valeur = -3\r\n");
  EXPECT_EQ(p->TracerDonnees(&traceur), "");
  // Switching tracing off empties the three trace texts, not just the main one.
  p->SetTracable(false);
  EXPECT_EQ(p->Tracer(0, &traceur), "");
  EXPECT_EQ(p->TracerElements(0, &traceur), "");
  EXPECT_EQ(p->GetTrace(), "");
}

TEST(Serializable, ReadingReplacesValuesInTheSameParameters) {
  Possede<TPoint3> p = Creer<TPoint3>();
  p->SetChaine(0, "a");
  p->SetCardinal(1, 1);
  Possede<TPoint3> q = Creer<TPoint3>();
  q->SetChaine(0, "b");
  q->SetInteger(2, 9);
  // Remembers the parameter objects, because code holding such a pointer must still see the right
  // one after a read.
  TCustomParametre* avant[3] = {q->Parametre(0), q->Parametre(1), q->Parametre(2)};
  Possede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>());
  // This call writes the object without its class name, so the target must already exist and have
  // the same parameters.
  TFSComplet::Format()->EcrireObjet(static_cast<IObjetSerialisable*>(p.get()), f.get());
  f->GetFlux()->SetPosition(0);
  TFSComplet::Format()->LireObjet(static_cast<IObjetSerialisable*>(q.get()), f.get());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(q->Parametre(i), avant[i]);
  EXPECT_EQ(q->GetChaine(0), "a");
  EXPECT_EQ(q->GetCardinal(1), 1u);
  // "Y" was never set in the source, and its default of 0 must overwrite the 9. Reading does not
  // merge the two objects.
  EXPECT_EQ(q->GetInteger(2), 0);
}

TEST(Serializable, OneDeclarationPerClass) {
  Possede<TPoint3> p = Creer<TPoint3>();
  Ref<IInstanciateurParametres> d1 = Interroger<IInstanciateurParametres>(p->GetMetaInfo());
  Possede<TPoint3> q = Creer<TPoint3>();
  Ref<IInstanciateurParametres> d2 = Interroger<IInstanciateurParametres>(q->GetMetaInfo());
  ASSERT_TRUE(d1);
  // Both instances refer to one declaration object, whereas the parameters compared below belong
  // to each instance.
  EXPECT_EQ(d1.get(), d2.get());
  EXPECT_EQ(dynamic_cast<TInstanciateurParametres*>(d1.get())->NombreParametres(), 3);
  EXPECT_NE(p->Parametre(0), q->Parametre(0));
  // The parent's own declaration holds its one property.
  EXPECT_EQ(Creer<TBaseEssai>()->NombreParametres(), 1);
  Possede<TSerializable> nu = Creer<TSerializable>();
  EXPECT_EQ(nu->NombreParametres(), 0);
  Possede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>());
  TFSComplet::Format()->EcrireObjet(static_cast<IObjetSerialisable*>(nu.get()), f.get());
  // Without parameters, the object's own single byte is all that is written.
  EXPECT_EQ(f->GetFlux()->Size(), 1);
}

TEST(Serializable, AccessorsCheckNumberAndClass) {
  Possede<TPoint3> p = Creer<TPoint3>();
  // Parameter 0 holds a string and parameter 1 a cardinal, so the access fails on the kind. The
  // calls below fail on the number, whose valid range is 0 to 2.
  EXPECT_THROW(p->GetCardinal(0), EInvalidCast);
  EXPECT_THROW(p->SetBooleen(1, true), EInvalidCast);
  EXPECT_THROW(p->GetChaine(3), ERangeError);
  EXPECT_THROW(p->GetChaine(-1), ERangeError);
}

TEST(Serializable, ObjectPropertyTakesTheNearestParameterClass) {
  Possede<TPorteur> p = Creer<TPorteur>();
  ASSERT_EQ(p->NombreParametres(), 2);
  // No parameter class exists for TBaseEssai itself, so the search ends at the one for general
  // objects.
  EXPECT_EQ(p->Parametre(0)->ClassType(), TParametreObject::ClasseStatique());
  EXPECT_EQ(p->Parametre(1)->ClassType(), TParametreDateTime::ClasseStatique());
  Possede<TBaseEssai> cible = Creer<TBaseEssai>();
  p->SetObjet(0, cible.get());
  EXPECT_EQ(p->GetObjet(0), cible.get());
  p->SetDateTime(1, 2.5);
  EXPECT_EQ(p->GetDateTime(1), 2.5);
}

TEST(Serializable, PropertyWithoutParameterClassFailsEveryConstruction) {
  // The second turn matters: a first failure must not leave a partly built declaration that a
  // later construction would accept.
  for (int i = 0; i < 2; ++i) {
    try {
      // The result can be ignored, because a constructor that throws leaves no object to free.
      Nouveau<TMauvais>(false, nullptr, false);
      ADD_FAILURE() << "constructed";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Les méta-informations de nom \"TTYPEINCONNU\" sont incomplètes ou manquantes.");
    }
  }
}

}  // namespace
}  // namespace tq
