// The planning display choices: made with the base parameters, their
// defaults, the raw list written and read back, the items added to streams
// older than 4.0.99, and damaged lists.
#include "model/settings/choix_affichage_planning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/tests/octets_hex.h"
#include "base/xi/curseur_xi.h"
#include "model/tests/application_modele_essai.h"

namespace tq {
namespace {

// Works on the base supplied by the parent fixture. Lists are made as raw bytes by Liste, read
// into the base by Lire, and compared as text through Choix.
class ChoixAffichagePlanning : public essai::EssaiBaseCouranteModele {
 protected:
  // "genre,information,shown,rank" in display order.
  std::vector<std::string> Choix() {
    std::vector<std::string> r;
    TypeChoixAffichagePlanning* table = TableChoixAffichagePlanning(base);
    // A missing table and an empty one give the same result here, so tests that care about the
    // difference check the table pointer themselves.
    if (!table) return r;
    TypeIterateurXi it;
    // This index orders by genre, then by rank, whatever order the records were added in.
    XiIterateurDepuisDebut(it, table, kIndexChoixRang);
    const void* adresse = nullptr;
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const auto* c = static_cast<const TypeChoixAffichagePlanning*>(adresse);
      r.push_back(std::to_string(c->Genre) + "," + std::to_string(c->Information) + "," +
                  std::to_string(c->Affichee) + "," + std::to_string(c->Rang));
    }
    return r;
  }
  // A raw list: count, size, then (genre, information, shown, rank) records
  // with a non-zero reserved byte.
  static std::string Liste(int32_t nombre, int32_t taille, const std::vector<std::vector<int>>& choix) {
    std::string o;
    auto cellule = [&](int32_t v) {
      // Little-endian bytes. The cast to unsigned makes the shifts well defined for negative
      // values: -1 gives four 0xFF bytes.
      for (int i = 0; i < 4; ++i) o += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    // Written as given, without looking at how many records follow, so a test can announce a false
    // count or size.
    cellule(nombre);
    cellule(taille);
    for (const auto& c : choix) {
      o += static_cast<char>(c[0]);
      o += static_cast<char>(c[1]);
      o += static_cast<char>(c[2]);
      o += '\x77';
      cellule(c[3]);
    }
    return o;
  }
  // Returns the reader's own result; position, when asked for, shows how far the stream was
  // consumed.
  bool Lire(const std::string& octets, TypeVersion version, int64_t* position = nullptr) {
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux.SetPosition(0);
    const bool lu = LireChoixAffichagePlanning(base, flux, version);
    if (position) *position = flux.Position();
    return lu;
  }
  static TypeVersion Version(uint32_t majeur, uint32_t mineur, uint32_t release) {
    TypeVersion v;
    v.Majeur = majeur;
    v.Mineur = mineur;
    v.Release = release;
    return v;
  }
  // Thirty choices: 7 for genre 0, 8 each for genres 1 and 2, and 7 for genre 5. Information 7
  // comes before 4 in each genre, so rank doesn't follow the information number.
  std::vector<std::string> Defauts() {
    return {"0,0,1,1", "0,2,1,2", "0,3,1,3", "0,7,1,4", "0,4,1,5", "0,5,1,6", "0,6,1,7",
            "1,0,1,1", "1,1,1,2", "1,2,1,3", "1,3,1,4", "1,7,1,5", "1,4,1,6", "1,5,1,7", "1,6,1,8",
            "2,0,1,1", "2,1,1,2", "2,2,1,3", "2,3,1,4", "2,7,1,5", "2,4,1,6", "2,5,1,7", "2,6,1,8",
            "5,0,1,1", "5,1,1,2", "5,2,1,3", "5,7,1,4", "5,4,1,5", "5,5,1,6", "5,6,1,7"};
  }
};

TEST_F(ChoixAffichagePlanning, MadeEmptyWithTheBaseParametersThenDefaults) {
  ASSERT_NE(TableChoixAffichagePlanning(base), nullptr);
  EXPECT_TRUE(Choix().empty());
  InitialiserChoixAffichagePlanning(base);
  EXPECT_EQ(Choix(), Defauts());
  // Creating over an existing table empties it.
  CreerTableChoixAffichagePlanning(base);
  EXPECT_TRUE(Choix().empty());
  DetruireTableChoixAffichagePlanning(base);
  EXPECT_EQ(TableChoixAffichagePlanning(base), nullptr);
  // Works without a table too: it is made again before the defaults go in.
  InitialiserChoixAffichagePlanning(base);
  EXPECT_EQ(Choix().size(), 30u);
}

TEST_F(ChoixAffichagePlanning, WrittenInDisplayOrderAndReadBack) {
  // Given out of order on purpose: genre 0 must come first, and in genre 5 rank 1 must come before
  // rank 2.
  ASSERT_TRUE(Lire(Liste(3, 8, {{5, 1, 0, 2}, {0, 3, 1, 9}, {5, 0, 1, 1}}), Version(7, 0, 7)));
  EXPECT_EQ(Choix(), (std::vector<std::string>{"0,3,1,9", "5,0,1,1", "5,1,0,2"}));
  TMemoryStream flux;
  ASSERT_TRUE(EcrireChoixAffichagePlanning(base, flux));
  const std::string ecrit(flux.Memory(), static_cast<size_t>(flux.GetSize()));
  // The reserved byte goes out as 0.
  EXPECT_EQ(Hex(ecrit), "03 00 00 00 08 00 00 00 00 03 01 00 09 00 00 00 05 00 01 00 01 00 00 00 05 01 00 00 02 00 00 00");
  // Puts other content in the table, so the comparison shows that reading replaces it.
  InitialiserChoixAffichagePlanning(base);
  ASSERT_TRUE(Lire(ecrit, Version(7, 0, 7)));
  EXPECT_EQ(Choix(), (std::vector<std::string>{"0,3,1,9", "5,0,1,1", "5,1,0,2"}));
}

TEST_F(ChoixAffichagePlanning, DamagedAndEmptyLists) {
  const std::vector<std::string> lus = {"0,3,1,9", "5,0,1,1"};
  // A bad header refuses the list and leaves the table alone. Once the header is accepted the old
  // choices are gone and the read succeeds with the records that were good: 8 + 8 + 3 bytes hold
  // one whole record and a piece of the next. After a duplicate the third record isn't added, yet
  // the position still moves past all three, to 8 + 24 = 32, in front of "next".
  struct Cas {
    const char* nom;
    std::string octets;
    bool lu;
    std::vector<std::string> choix;  // after a read of lus first
    int64_t position;                // -1: the end of octets
  } cas[] = {
      {"count 0: the defaults", Liste(0, 8, {}), true, Defauts(), -1},
      {"record size 12: nothing changed", Liste(2, 12, {{1, 1, 1, 1}}), false, lus, 8},
      {"negative count", Liste(-1, 8, {}), false, lus, 8},
      {"short header", std::string("\x01\x00\x00\x00\x08", 5), false, lus, -1},
      {"cut in a record", Liste(3, 8, {{2, 1, 1, 1}, {2, 2, 1, 2}}).substr(0, 8 + 8 + 3), true, {"2,1,1,1"}, -1},
      {"count beyond the stream", Liste(1000000, 8, {{2, 1, 1, 1}}), true, {"2,1,1,1"}, -1},
      {"a refused duplicate ends the list",
       Liste(3, 8, {{2, 1, 1, 1}, {2, 1, 0, 5}, {2, 3, 1, 2}}) + "next", true, {"2,1,1,1"}, 8 + 24},
  };
  for (const Cas& c : cas) {
    // Restores the same two choices before each case, so that an unchanged table can be
    // recognised.
    ASSERT_TRUE(Lire(Liste(2, 8, {{0, 3, 1, 9}, {5, 0, 1, 1}}), Version(7, 0, 7)));
    int64_t position = 0;
    EXPECT_EQ(Lire(c.octets, Version(7, 0, 7), &position), c.lu) << c.nom;
    EXPECT_EQ(Choix(), c.choix) << c.nom;
    EXPECT_EQ(position, c.position < 0 ? static_cast<int64_t>(c.octets.size()) : c.position) << c.nom;
  }
}

TEST_F(ChoixAffichagePlanning, OlderStreamsGetTheItemsAddedSince) {
  const std::string liste = Liste(9, 8,
                                  {{0, 0, 1, 1},
                                   {0, 2, 1, 2},
                                   {1, 0, 1, 1},
                                   {1, 1, 0, 2},
                                   {1, 2, 1, 3},
                                   {1, 3, 1, 4},
                                   {2, 0, 1, 1},
                                   {2, 1, 1, 2},
                                   {5, 0, 1, 1}});
  // Information 7 is added to each genre, at rank 7 for genres 0 and 5 and 8 for genres 1 and 2,
  // even if that leaves a gap. In genres 1 and 2, information 2 goes to rank 1: in genre 1 it
  // moves up from 3, pushing 0 and 1 to ranks 2 and 3 while 3 stays at 4; in genre 2 it is new and
  // the others shift by one. The hidden choice 1,1 stays hidden.
  ASSERT_TRUE(Lire(liste, Version(4, 0, 5)));
  EXPECT_EQ(Choix(), (std::vector<std::string>{"0,0,1,1", "0,2,1,2", "0,7,1,7", "1,2,1,1", "1,0,1,2", "1,1,0,3",
                                               "1,3,1,4", "1,7,1,8", "2,2,1,1", "2,0,1,2", "2,1,1,3", "2,7,1,8",
                                               "5,0,1,1", "5,7,1,7"}));
  // From 4.0.99 on the list is taken as it stands: nine records in, nine choices out.
  ASSERT_TRUE(Lire(liste, Version(4, 0, 99)));
  EXPECT_EQ(Choix().size(), 9u);
}

}  // namespace
}  // namespace tq
