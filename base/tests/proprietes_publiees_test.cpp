/*
 * Checks how lists of published properties are built from a class hierarchy. Small classes publish
 * properties, or none, and the tests build a list from an object or from a class, then read its
 * descriptors back by position. Inherited properties take the first positions, so an explicit
 * index has to count them too. The last test covers the text that a descriptor gives when traced.
 */
#include "base/publication/proprietes_publiees.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/tests/banc_formatter.h"

namespace tq {
namespace {

// Both properties come without an index, so they take positions 0 and 1. The tests below count on
// there being exactly two.
class TForme : public TObjetInterfacable {
 public:
  TQ_CLASSE(TForme, TObjetInterfacable)
  TQ_PROPRIETES_PUBLIEES(TObjetInterfacable, Publier<int32_t>("Largeur"), Publier<std::string>("Nom"))
};

// Publishes nothing of its own.
class TFormeSimple : public TForme {
 public:
  TQ_CLASSE(TFormeSimple, TForme)
};

// The direct parent publishes nothing, so "Legende" lands at position 2, right after the two of
// TForme. The false is what Stocke() gives back for it.
class TCarre : public TFormeSimple {
 public:
  TQ_CLASSE(TCarre, TFormeSimple)
  TQ_PROPRIETES_PUBLIEES(TFormeSimple, Publier<TParametreString*>("Legende", kSansIndex, false))
};

// With nothing inherited, index 5 leaves positions 0 to 4 to be padded. "Date" then comes at 6
// without a gap, and "Libre", which has no index, takes the next position, 7.
class TEspace : public TObjetInterfacable {
 public:
  TQ_CLASSE(TEspace, TObjetInterfacable)
  TQ_PROPRIETES_PUBLIEES(TObjetInterfacable, Publier<bool>("Visible", 5), PublierDateTime("Date", 6),
                         Publier<uint32_t>("Libre"))
};

using ListeProprietesPubliees = Possede<TListeProprietesPubliees>;

// A descriptor class of a user of the lists.
class TChampEssai : public TProprietePubliee {
 public:
  TQ_CLASSE_PROPRIETE_PUBLIEE(TChampEssai, TProprietePubliee)
  using TProprietePubliee::TProprietePubliee;
};

TEST(ProprietesPubliees, InheritedPropertiesComeFirst) {
  TCarre carre;
  ListeProprietesPubliees l(TListeProprietesPubliees::Create(&carre));
  ASSERT_EQ(l->GetNombreElements(), 3);
  EXPECT_TRUE(l->LibererElements());
  EXPECT_EQ(l->Objet(), &carre);
  EXPECT_EQ(l->Propriete(0)->Libelle(), "Largeur");
  EXPECT_EQ(l->Propriete(0)->NomDuType(), "INTEGER");
  EXPECT_EQ(l->Propriete(0)->Type(), tkInteger);
  // A property whose type is not a class answers TObject here, not null.
  EXPECT_EQ(l->Propriete(0)->Classe(), TObject::ClasseStatique());
  EXPECT_TRUE(l->Propriete(0)->Stocke());
  EXPECT_EQ(l->Propriete(1)->NomDuType(), "STRING");
  TProprietePubliee* legende = l->Propriete(2);
  EXPECT_EQ(legende->Libelle(), "Legende");
  EXPECT_EQ(legende->Type(), 7);
  EXPECT_EQ(legende->Classe(), TParametreString::ClasseStatique());
  EXPECT_EQ(legende->NomDuType(), "TPARAMETRESTRING");
  EXPECT_FALSE(legende->Stocke());
  EXPECT_EQ(legende->Objet(), &carre);

  // A class that publishes nothing has its ancestors' list.
  ListeProprietesPubliees simple(TListeProprietesPubliees::CreatePourClasse(TFormeSimple::ClasseStatique()));
  EXPECT_EQ(simple->GetNombreElements(), 2);
  ListeProprietesPubliees rien(TListeProprietesPubliees::CreatePourClasse(TObjetInterfacable::ClasseStatique()));
  EXPECT_EQ(rien->GetNombreElements(), 0);
  // A null object with no class given yields an empty list, not an exception.
  ListeProprietesPubliees sansObjet(TListeProprietesPubliees::Create(nullptr));
  EXPECT_EQ(sansObjet->GetNombreElements(), 0);
}

TEST(ProprietesPubliees, AnIndexIsAPositionAfterPadding) {
  // The second argument is the class of the descriptors to create; the padding entries are made
  // from it too.
  ListeProprietesPubliees l(TListeProprietesPubliees::CreatePourClasse(TEspace::ClasseStatique(), TChampEssai::ClasseStatique()));
  ASSERT_EQ(l->GetNombreElements(), 8);
  for (int i = 0; i < 5; ++i) {
    TProprietePubliee* vide = l->Propriete(i);
    EXPECT_EQ(vide->ClassType(), TChampEssai::ClasseStatique());
    EXPECT_EQ(vide->Libelle(), "");
    EXPECT_EQ(vide->NomDuType(), "");
    EXPECT_EQ(vide->Type(), 0);
    EXPECT_EQ(vide->Classe(), TObject::ClasseStatique());
    EXPECT_FALSE(vide->Stocke());
  }
  EXPECT_EQ(l->Propriete(5)->Libelle(), "Visible");
  EXPECT_EQ(l->Propriete(5)->NomDuType(), "BOOLEAN");
  EXPECT_EQ(l->Propriete(6)->NomDuType(), "TDATETIME");
  EXPECT_EQ(l->Propriete(7)->Libelle(), "Libre");
  // TForme is not a descriptor class, so it is refused even though a null object has no property
  // to describe.
  EXPECT_THROW(TListeProprietesPubliees::Create(nullptr, TForme::ClasseStatique()), EInvalidCast);
}

TEST(ProprietesPubliees, AnIndexBelowItsPositionIsRefused) {
  struct Cas {
    // The table is built as an aggregate, which keeps the backing arrays of these lists alive as
    // long as the table. A constructor taking the list would leave it dangling.
    std::initializer_list<TInfoPropriete> proprietes;
    bool accepte;
  };
  const TProprietesClasse* parent = ProprietesDe<TForme>();  // two properties
  // The class's own properties start at position 2. In the second case "a" at 4 pads positions 2
  // and 3, and "b" follows at 5. In the third, "a" takes 2, so "b" comes at 3, above its index 2.
  // In the last, the second 5 comes at position 6.
  const Cas cas[] = {
      {{Publier<int32_t>("a", 2), Publier<int32_t>("b", 3)}, true},
      {{Publier<int32_t>("a", 4), Publier<int32_t>("b")}, true},
      {{Publier<int32_t>("a"), Publier<int32_t>("b", 2)}, false},
      {{Publier<int32_t>("a", 1)}, false},
      {{Publier<int32_t>("a", 5), Publier<int32_t>("b", 5)}, false},
  };
  for (const Cas& c : cas) {
    if (c.accepte)
      EXPECT_NO_THROW(TProprietesClasse(TCarre::ClasseStatique(), parent, c.proprietes));
    else
      EXPECT_THROW(TProprietesClasse(TCarre::ClasseStatique(), parent, c.proprietes), EProprietesPubliees);
  }
  try {
    TProprietesClasse(TCarre::ClasseStatique(), parent, {Publier<int32_t>("Cote", 0)});
  } catch (const EProprietesPubliees& e) {
    EXPECT_EQ(e.Message(), "La propriété publiée \"Cote\" de la classe \"TCarre\" porte l'index 0 mais vient à la "
                           "position 2.");
  }
}

TEST(ProprietesPubliees, DescriptorTrace) {
  EXPECT_EQ(TProprietePubliee::GetTraceDe(nullptr), "NULL");
  TCarre carre;
  ListeProprietesPubliees l(TListeProprietesPubliees::Create(&carre));
  TCustomTraceur traceur;
  EXPECT_EQ(l->Propriete(2)->Tracer(0, &traceur),
            "TProprietePubliee\r\n  Libelle = Legende\r\n  NomDuType = TPARAMETRESTRING\r\n  Type = tkClass\r\n"
            "  Classe = TParametreString\r\n");
  // The data alone has no class name line and no indent, and an integer property has no "Classe"
  // line.
  EXPECT_EQ(l->Propriete(0)->TracerDonnees(&traceur),
            "Libelle = Largeur\r\nNomDuType = INTEGER\r\nType = tkInteger\r\n");
  l->Propriete(0)->SetTracable(false);
  EXPECT_EQ(l->Propriete(0)->GetTrace(), "");
}

}  // namespace
}  // namespace tq
