/*
 * Checks the catalogue of list columns against expected values and against a Python reference for
 * its binary blocks. Records written here as JSON become blocks through the Python writer,
 * LireColonnes applies them to a catalogue, and what EcrireColonnes produces is decoded by Python
 * or compared byte for byte with another catalogue's block. A search selects the column that
 * Courante then returns, so a lookup and the use of its result belong together. The consultation
 * hook, the translator and the process catalogue are global state, reset by scoped helpers or by
 * closing calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/core/ressources.h"
#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/famille.h"
#include "model/settings/catalogue_colonnes.h"
#include "model/settings/colonnes_declarees.h"
#include "model/tests/modele_essai.h"
#include "net/commun/octets.h"

namespace tq {
namespace {

using essai::TBaseModeleConnectee;
using essai::VersionModeleEssai;

// The record as the Python reference prints it (keys sorted, non-ASCII
// characters escaped).
std::string JsonTexteColonne(const std::string& cp1252) {
  std::string s = "\"";
  for (unsigned char c : cp1252) {
    // Adds just the backslash; the quote or backslash itself is below 0x80 and is appended by the
    // next branch.
    if (c == '"' || c == '\\') s += '\\';
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(Cp1252VersUnicode(c)));
      s += u;
    }
  }
  return s + "\"";
}

// Compared as plain text with the decoder's lines, so key order, spaces and separators must match
// them exactly. The family is a separate argument because the record's Famille is an article
// number, whereas the stream carries the family's IDENT.
std::string JsonColonne(const TypeColonne& c, uint32_t famille) {
  std::string t;
  for (int i = 0; i < 8; ++i) t += (i ? ", " : "") + std::to_string(c.Tailles[i]);
  return "{\"famille\": " + std::to_string(famille) + ", \"indicateurs\": " + std::to_string(c.Indicateurs) +
         ", \"liste\": " + std::to_string(c.Liste) + ", \"nom\": " + JsonTexteColonne(c.Nom.Texte()) +
         ", \"position\": " + std::to_string(c.Position) + ", \"tailles\": [" + t +
         "], \"titre\": " + JsonTexteColonne(c.Titre.Texte()) +
         ", \"titre_court\": " + JsonTexteColonne(c.TitreCourt.Texte()) +
         ", \"variante\": " + std::to_string(c.Variante) + "}";
}

// A record for the Python writer: the given fields, titles "x" / "stored title".
std::string JsonEcrit(int liste, const std::string& nom, int indicateurs, int position, uint32_t famille = 0,
                      const std::vector<int>& tailles = {1, 2, 3, 4, 5, 6, 7, 8}, int variante = 0) {
  // Zeroed first, so that whatever the arguments don't set goes out as 0. The int arguments are
  // narrowed to bytes: a list of 99 still fits and serves as an unknown list.
  TypeColonne c{};
  c.Variante = static_cast<uint8_t>(variante);
  c.Liste = static_cast<uint8_t>(liste);
  c.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  c.Indicateurs = static_cast<uint8_t>(indicateurs);
  SetTitreCourt(c, "x");
  SetTitre(c, "stored title");
  c.Position = position;
  // Reads eight elements without a bounds check, so a caller's tailles must hold at least 8
  // values.
  for (int i = 0; i < 8; ++i) c.Tailles[i] = tailles[static_cast<size_t>(i)];
  return JsonColonne(c, famille) + "\n";
}

// Sends one JSON line per record to the writer and turns the hex line it answers into bytes.
// taille picks the record layout: 92, 96, 108 or 124 bytes in these tests.
std::string BlocPython(int taille, const std::string& records, const std::string& compte = "") {
  return HexaEnChaine(essai::LignePythonModele("catalogue_colonnes.py",
                                               "encode " + std::to_string(taille) + " " + compte, records));
}

// The block travels as one line of hex. The answer starts with a "count size" line such as "544
// 124", followed by one JSON line per record, so record i is at index i + 1.
std::vector<std::string> DecoderPython(const std::string& bloc) {
  return LignesPython("catalogue_colonnes.py", "decode", ChaineEnHexa(bloc) + "\n", "model/tests/tools");
}

// A memory stream holding octets, read from the start.
struct TFluxColonnes {
  TMemoryStream flux;
  explicit TFluxColonnes(const std::string& octets = "") {
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    // Writing leaves the position at the end; without this the first read would find nothing.
    flux.SetPosition(0);
  }
  std::string Octets() const { return std::string(flux.Contenu()); }
};

// Serialising gives the tests a cheap way to compare two catalogues: equal strings mean equal
// records in equal order. A failed write is reported, but the bytes written so far are still
// returned.
std::string EcrireCatalogue(const TCatalogueColonnes& catalogue, TNetXi* familles = nullptr) {
  TFluxColonnes f;
  EXPECT_TRUE(catalogue.EcrireColonnes(f.flux, familles));
  return f.Octets();
}

// The result is the catalogue's current column, so it must be read, or copied, before the next
// search. If the search fails the test is marked failed and carries on with a blank record.
const TypeColonne& ColonneDe(TCatalogueColonnes& catalogue, uint8_t liste, const char* nom) {
  EXPECT_TRUE(catalogue.ChercherColonne(liste, nom)) << int(liste) << " " << nom;
  return catalogue.Courante();
}

// The consultation mode of the host for one scope.
struct TModeConsultationEssai {
  // Installs the hook even for false, in which case it answers false. The destructor clears the
  // hook instead of restoring an earlier one, so two of these objects must not be nested.
  explicit TModeConsultationEssai(bool actif) { CrochetsModele().ModeConsultation = [actif] { return actif; }; }
  ~TModeConsultationEssai() { CrochetsModele().ModeConsultation = nullptr; }
};

// A declaration gives one set of columns to several lists, so names and records are counted apart:
// 5 columns declared for 2 lists would add 5 names but 10 records.
TEST(CatalogueColonnes, DeclarationsAndTheirCounts) {
  std::set<std::string> noms, bidons;
  size_t records = 0;
  for (const TDeclarationListes& d : kDeclarationsListes) {
    ASSERT_FALSE(d.Colonnes.empty());
    // The first column of a declaration has to be its dummy column; the renumbering test further
    // down relies on meeting it first in a list.
    EXPECT_TRUE(EstNomColonneBidon(d.Colonnes[0].Nom)) << d.Colonnes[0].Nom;
    bidons.insert(d.Colonnes[0].Nom);
    for (const TDeclarationColonne& c : d.Colonnes) {
      noms.insert(c.Nom);
      // 30 characters is what the record's Type_ChaineCourte30 name can hold.
      EXPECT_LE(std::string_view(c.Nom).size(), 30u);
      for (int k = 0; k < d.Nombre; ++k) EXPECT_TRUE(EstColonneConnue(d.Listes[k], c.Nom)) << c.Nom;
    }
    records += d.Colonnes.size() * d.Nombre;
  }
  EXPECT_EQ(noms.size(), 286u);
  EXPECT_EQ(records, 544u);
  EXPECT_EQ(bidons.size(), 17u);
  EXPECT_EQ(kColonnesConsultation.size(), 52u);
  // Going through a set would shrink the count if a name were listed twice, so equal sizes prove
  // the table has no duplicates.
  EXPECT_EQ(std::set<std::string>(kColonnesConsultation.begin(), kColonnesConsultation.end()).size(), 52u);
  // Every rule names a declared column of each of its lists.
  for (auto regles : {kColonnesNonMasquables, kColonnesNonMasquablesSiParametre17, kColonnesAfficheesParDefaut})
    for (const TColonneDeListes& r : regles)
      for (int liste = 0; liste < 32; ++liste)
        if (r.Listes >> liste & 1) {
          EXPECT_TRUE(EstColonneConnue(liste, r.Nom)) << liste << " " << r.Nom;
        }
  for (const char* nom : kColonnesConsultation) EXPECT_EQ(noms.count(nom), 1u) << nom;

  // Lookup ignores case. The refusals that follow cover a real list without this column, then list
  // numbers past the end and below zero, which must answer false instead of reading outside the
  // tables.
  EXPECT_TRUE(EstColonneConnue(4, "colprofnom"));
  EXPECT_FALSE(EstColonneConnue(5, "ColMatiereCode"));
  EXPECT_FALSE(EstColonneConnue(30, "ColMatiereCode"));
  EXPECT_FALSE(EstColonneConnue(-1, "ColMatiereCode"));
  EXPECT_FALSE(EstNomColonneBidon("ColMatiereCode"));
}

TEST(CatalogueColonnes, BuiltInRecords) {
  TCatalogueColonnes catalogue;
  EXPECT_EQ(catalogue.Nombre(), 0u);
  catalogue.Construire(false, {});
  ASSERT_EQ(catalogue.Nombre(), 544u);

  struct Cas {
    uint8_t liste;
    const char* nom;
    uint8_t variante, indicateurs;
    int32_t position;
    const char* titreCourt;
    const char* titre;
    int32_t tailles[8];
  };
  // Indicateurs is a set of bits: 1 offered, 2 shown, 4 offered in consultation mode, 8 hideable.
  // So 15 is a column with all four, 13 (8 + 4 + 1) is offered but not shown at first, and 7 can't
  // be hidden. Where one declaration serves two lists, Variante tells them apart:
  // ColMatiereCouleur has 0 in list 0 and 1 in list 1.
  const Cas cas[] = {
      {0, "ColMatiereBidon", 0, 13, 0, "", "", {40, 40, 40, 40, 40, 40, 40, 100}},
      {0, "ColMatiereCouleur", 0, 15, 1, "Coul.", "Couleur", {18, 22, 22, 30, 30, 30, 30, 80}},
      {1, "ColMatiereCouleur", 1, 15, 1, "Coul.", "Couleur", {18, 22, 22, 30, 30, 30, 30, 80}},
      // Not hideable in list 0 only.
      {0, "ColMatiereLibelle", 0, 7, 3, "Libellé", "Libellé", {120, 130, 150, 170, 170, 170, 170, 750}},
      {1, "ColMatiereLibelle", 1, 15, 3, "Libellé", "Libellé", {120, 130, 150, 170, 170, 170, 170, 750}},
      {0, "ColMatiereLibelleLong", 0, 13, 9, "Lib.long", "Libellé long", {270, 230, 300, 490, 490, 490, 490, 500}},
      {8, "ColClasseNom", 0, 7, 2, "Nom", "Nom", {150, 170, 205, 250, 250, 250, 250, 750}},
      {14, "ColCoursBidon", 0, 0, 0, "Cours", "Cours", {40, 40, 40, 40, 40, 40, 40, 100}},
      {15, "ColCoursBidon", 1, 0, 0, "Cours", "Cours", {40, 40, 40, 40, 40, 40, 40, 100}},
      {4, "ColProfT2ThRealise", 0, 15, 33, "T2 r", "T2 réal.", {50, 55, 60, 70, 70, 70, 70, 150}},
      {16, "ColBidonSM", 0, 15, 0, "", "", {0, 0, 0, 0, 0, 0, 0, 0}},
      {17, "ColDureeSurFeriesSM", 1, 15, 6, "Fériés", "Durée sur les jours fériés", {70, 80, 90, 110, 110, 110, 110, 40}},
      {17, "ColDureeEnseigneeSM", 1, 7, 5, "Enseign.", "Durée enseignée", {70, 80, 90, 110, 110, 110, 110, 40}},
      {16, "ColDureeEnseigneeSM", 0, 15, 5, "Enseign.", "Durée enseignée", {70, 80, 90, 110, 110, 110, 110, 40}},
      {24, "ColSiteDR", 0, 15, 11, "Site", "Site", {100, 110, 130, 150, 150, 150, 150, 500}},
      {25, "ColSiteDR", 1, 13, 11, "Site", "Site", {100, 110, 130, 150, 150, 150, 150, 500}},
      {27, "ColArcCourrierClasse", 0, 7, 1, "Classe", "Classe", {120, 130, 150, 170, 170, 170, 170, 750}},
      {27, "ColArcCourrierDate", 0, 7, 3, "Date", "Date", {70, 80, 90, 100, 100, 100, 100, 200}},
      {28, "ColMatiereDC", 1, 3, 2, "Mat.", "Matière", {120, 130, 150, 170, 170, 170, 170, 750}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.liste) + " " + c.nom);
    const TypeColonne& r = ColonneDe(catalogue, c.liste, c.nom);
    EXPECT_EQ(r.Variante, c.variante);
    EXPECT_EQ(r.Indicateurs, c.indicateurs);
    EXPECT_EQ(r.Position, c.position);
    // A family is attached by reading a stream; a fresh build leaves it at 0.
    EXPECT_EQ(r.Famille, 0u);
    EXPECT_EQ(r.TitreCourt.Texte(), c.titreCourt);
    EXPECT_EQ(r.Titre.Texte(), c.titre);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.Tailles[i], c.tailles[i]) << i;
  }
  // Names are found ignoring case; a name of another list is not there.
  EXPECT_TRUE(catalogue.ChercherColonne(0, "COLMATIERECODE"));
  // Answers for the column selected by the search just before.
  EXPECT_FALSE(catalogue.EstColonneBidon());
  EXPECT_TRUE(catalogue.ChercherColonne(22, "ColBidonSS"));
  EXPECT_TRUE(catalogue.EstColonneBidon());
  EXPECT_FALSE(catalogue.ChercherColonne(1, "ColProfNom"));
  // A failed search doesn't leave the previous column selected: the current record becomes blank,
  // which is what callers see if they ignore the result.
  EXPECT_EQ(catalogue.Courante().Nom.Texte(), "");

  int bidons = 0;
  for (const TypeColonne& c : catalogue.Colonnes()) bidons += EstNomColonneBidon(c.Nom.Vue());
  EXPECT_EQ(bidons, 30);  // one per list

  // Starting from 15, clearing shown (2) and offered (1) leaves 12; setting offered alone then
  // gives 13. Bits outside the mask are untouched.
  catalogue.ModifierIndicateurColonne(0, "ColMatiereCode", false, kColonneAffichee | kColonneProposee);
  EXPECT_EQ(ColonneDe(catalogue, 0, "ColMatiereCode").Indicateurs, 12);
  catalogue.ModifierIndicateurColonne(0, "ColMatiereCode", true, kColonneProposee);
  EXPECT_EQ(ColonneDe(catalogue, 0, "ColMatiereCode").Indicateurs, 13);
}

TEST(CatalogueColonnes, OptionsAndConsultationMode) {
  struct Cas {
    TOptionsCatalogueColonnes options;
    bool consultation, positionsAZero;
    uint32_t records;
  };
  // The options are AvecColonneMatiereSM, then Parametre17. Turning the first off removes
  // ColMatiereSM from list 16 but not from list 17, hence 543 records instead of 544.
  const Cas cas[] = {
      {{true, false}, false, false, 544}, {{false, false}, false, false, 543},
      {{true, true}, false, true, 544},   {{true, false}, true, false, 544},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.options.AvecColonneMatiereSM) + std::to_string(c.options.Parametre17) +
                 std::to_string(c.consultation) + std::to_string(c.positionsAZero));
    // Must exist before Construire, since the consultation bits are settled during the build.
    TModeConsultationEssai mode(c.consultation);
    TCatalogueColonnes catalogue;
    catalogue.Construire(c.positionsAZero, c.options);
    EXPECT_EQ(catalogue.Nombre(), c.records);
    EXPECT_EQ(catalogue.ChercherColonne(16, "ColMatiereSM"), c.options.AvecColonneMatiereSM);
    EXPECT_TRUE(catalogue.ChercherColonne(17, "ColMatiereSM"));
    // Parametre17 makes this column impossible to hide in list 17, so 15 loses 8 and becomes 7.
    // List 16 has the same column and keeps 15.
    EXPECT_EQ(ColonneDe(catalogue, 17, "ColDureeSurFeriesSM").Indicateurs, c.options.Parametre17 ? 7 : 15);
    EXPECT_EQ(ColonneDe(catalogue, 16, "ColDureeSurFeriesSM").Indicateurs, 15);
    // Collects names and not records, because one column can appear in several lists; the total
    // can then be compared with the 52 names of kColonnesConsultation.
    std::set<std::string> consultees;
    for (const TypeColonne& r : catalogue.Colonnes()) {
      if (c.positionsAZero) {
        EXPECT_EQ(r.Position, 0) << r.Nom.Texte();
      }
      if (r.Indicateurs & kColonneProposeeEnConsultation) consultees.insert(r.Nom.Texte());
    }
    if (c.consultation) {
      EXPECT_EQ(consultees.size(), 52u);
      EXPECT_EQ(ColonneDe(catalogue, 0, "ColMatiereVisible").Indicateurs, 13);
      // Not among the consultation names, so 15 loses bit 4 and becomes 11. ColMatiereVisible
      // keeps that bit and stays at 13.
      EXPECT_EQ(ColonneDe(catalogue, 0, "ColMatiereCode").Indicateurs, 11);
      EXPECT_EQ(ColonneDe(catalogue, 26, "ColCourrierLibelle").Indicateurs, 7);
    } else {
      EXPECT_GT(consultees.size(), 200u);
      EXPECT_EQ(ColonneDe(catalogue, 0, "ColMatiereCode").Indicateurs, 15);
    }
  }
}

// Every resource string answers one text.
struct TTraducteurColonnes : ITraducteur {
  // The translator in place before this one, handed back by InstallerTraducteur and reinstalled by
  // the destructor. Objects of this type must therefore end in the reverse order of their
  // creation.
  ITraducteur* avant;
  TTraducteurColonnes() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurColonnes() override { InstallerTraducteur(avant); }
  // Returning true tells the caller that texte holds the translation, so titles no longer come
  // from the built-in strings.
  bool TraduireRessource(const TChaineRessource&, std::string& texte) override {
    texte = "Traduit";
    return true;
  }
  bool TraduireCle(std::string_view, std::string&) override { return false; }
};

TEST(CatalogueColonnes, BuiltAgainItIsWhatAFreshCatalogueBuilds) {
  const auto enEtat = [](const TCatalogueColonnes& c) { return EcrireCatalogue(c); };
  TCatalogueColonnes catalogue;
  catalogue.Construire(false, {});
  // The user's changes of the built catalogue are not kept by the next build.
  catalogue.ModifierIndicateurColonne(0, "ColMatiereCode", false, kColonneProposee);
  catalogue.RenumeroterListes();
  // The cases run in order on one catalogue, so each build starts from what the previous one left.
  // The last repeats the first settings to show that neither the translated titles nor the earlier
  // options linger.
  struct Cas {
    const char* quoi;
    bool positionsAZero;
    TOptionsCatalogueColonnes options;
    bool consultation, traduit;
  } cas[] = {{"the same", false, {}, false, false},         {"positions at zero", true, {}, false, false},
             {"without ColMatiereSM", false, {false, false}, false, false},
             {"parameter 17", false, {true, true}, false, false},
             {"consultation", false, {}, true, false},      {"another language", false, {}, false, true},
             {"back to the first", false, {}, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    TModeConsultationEssai mode(c.consultation);
    // Constructed only for the translated case, and destroyed at the end of the iteration, which
    // brings the former translator back before the next build.
    std::optional<TTraducteurColonnes> traducteur;
    if (c.traduit) traducteur.emplace();
    catalogue.Construire(c.positionsAZero, c.options);
    TCatalogueColonnes neuf;
    neuf.Construire(c.positionsAZero, c.options);
    EXPECT_EQ(enEtat(catalogue), enEtat(neuf));
    // A build also drops the selection, so no column stays current from before it.
    EXPECT_EQ(catalogue.Courante().Nom.Longueur(), 0);
    // Compares two booleans: the title must be "Traduit" in the translated case and must differ
    // from it in the others.
    EXPECT_EQ(ColonneDe(catalogue, 0, "ColMatiereCode").Titre.Texte() == "Traduit", c.traduit);
  }
}

TEST(CatalogueColonnes, ReadsTheFourRecordSizes) {
  TBaseModeleConnectee b;
  // A table's number is its row's distance from the start of the registry.
  TNetXi* familles = b.base->TableModele(static_cast<int>(ChercherLigneRegistre("FAMILLE") - kRegistreTables));
  ASSERT_NE(familles, nullptr);
  // A zeroed article of the size the table itself reports, so the test doesn't depend on the
  // layout of a family.
  std::vector<uint8_t> f(static_cast<size_t>(XiTailleArticle(familles->GetXi())));
  uint32_t famille = 0, ident = 0;
  ASSERT_EQ(Ref<IResultat>(familles->CreerArticle(f.data(), famille)).get(), nullptr);
  // The two numbers play different roles: ident is what the stream carries, famille is the article
  // number expected in the catalogue after the read.
  ASSERT_TRUE(familles->GetIdentArticle(famille, ident));

  // Seven records, of which three can change a column fully. Bit 64 in ColMatiereCode's flags is
  // noise that must not get through, ident + 99 belongs to no family, and the last two records
  // name an unknown column and an unknown list.
  const std::string records =
      // Not hideable in list 4: shown whatever the stream says; position 0
      // keeps the built-in one.
      JsonEcrit(4, "ColProfNom", 0, 0) +
      // Hideable in list 5.
      JsonEcrit(5, "colprofnom", 0, 40) +
      // The statistics lists are not read.
      JsonEcrit(16, "ColFamilleSM", 0, 9) +
      JsonEcrit(0, "ColMatiereCode", 2 | 64, 20, ident) +
      JsonEcrit(0, "ColMatiereFamille", 0, 21, ident + 99) +
      JsonEcrit(0, "ColInconnue", 15, 3) + JsonEcrit(99, "ColMatiereCode", 15, 3);
  struct Cas {
    int taille;
    TypeVersion version;
    int32_t tailles[8];
  };
  // Expected widths per record size and version, with -1 where the built-in width stays. In the
  // two smaller layouts the fourth width also fills the fifth to seventh. Size 108 appears twice
  // because the version decides too: its last width is ignored for 6.0.5 and taken for 7.0.0.
  const Cas cas[] = {
      {92, VersionModeleEssai(7, 0, 7, 5), {1, 2, 3, 4, 4, 4, 4, 8}},
      {96, VersionModeleEssai(4, 0, 5, 0), {1, 2, 3, 4, 4, 4, 4, -1}},
      {108, VersionModeleEssai(6, 0, 5, 0), {1, 2, 3, 4, 5, 6, 7, -1}},
      {108, VersionModeleEssai(7, 0, 0, 0), {1, 2, 3, 4, 5, 6, 7, 8}},
      {124, VersionModeleEssai(7, 0, 7, 5), {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.taille) + " " + VersionVersChaine(c.version, false, 3, ""));
    TCatalogueColonnes catalogue;
    catalogue.Construire(false, {});
    // Copied, not referenced, as it must survive the read and the searches that follow.
    const TypeColonne avant16 = ColonneDe(catalogue, 16, "ColFamilleSM");
    // The trailing "suite" shows that the read stops exactly at the end of the block, leaving the
    // stream ready for what comes next.
    TFluxColonnes flux(BlocPython(c.taille, records) + "suite");
    ASSERT_TRUE(catalogue.LireColonnes(flux.flux, c.version, familles));
    char suite[5] = {};
    EXPECT_EQ(flux.flux.Read(suite, 5), 5);
    EXPECT_EQ(std::string(suite, 5), "suite");
    // Unknown columns and lists are skipped without adding records.
    EXPECT_EQ(catalogue.Nombre(), 544u);

    const TypeColonne& nom4 = ColonneDe(catalogue, 4, "ColProfNom");
    EXPECT_EQ(nom4.Indicateurs, 7);
    EXPECT_EQ(nom4.Position, 3);
    EXPECT_EQ(nom4.TitreCourt.Texte(), "Nom");
    // The stream's 0 clears the shown bit and nothing else: 15 becomes 13.
    EXPECT_EQ(ColonneDe(catalogue, 5, "ColProfNom").Indicateurs, 13);
    EXPECT_EQ(ColonneDe(catalogue, 5, "ColProfNom").Position, 40);
    const TypeColonne& fm = ColonneDe(catalogue, 16, "ColFamilleSM");
    EXPECT_EQ(fm.Indicateurs, avant16.Indicateurs);
    EXPECT_EQ(fm.Position, avant16.Position);

    const TypeColonne& code = ColonneDe(catalogue, 0, "ColMatiereCode");
    // Only the shown bit comes from the stream.
    EXPECT_EQ(code.Indicateurs, 15);
    EXPECT_EQ(code.Position, 20);
    // The IDENT in the stream has been resolved to the article number.
    EXPECT_EQ(code.Famille, famille);
    EXPECT_EQ(code.Titre.Texte(), "Code");
    // The built-in last width of this column is 300.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(code.Tailles[i], c.tailles[i] < 0 ? 300 : c.tailles[i]) << i;
    const TypeColonne& fam = ColonneDe(catalogue, 0, "ColMatiereFamille");
    EXPECT_EQ(fam.Indicateurs, 13);
    // An IDENT that matches no family gives 0, and the rest of the record is still applied.
    EXPECT_EQ(fam.Famille, 0u);
    EXPECT_FALSE(catalogue.ChercherColonne(0, "ColInconnue"));
  }
}

TEST(CatalogueColonnes, AnEmptyCatalogueTakesKnownRecordsAsTheyAre) {
  // One byte per character is assumed here: the expected titles are cut with substr, which counts
  // bytes.
  const std::string titre = "Un titre de quarante caractères, exactement";  // cut to 40, or 20 / 24
  TypeColonne c{};
  c.Liste = 2;
  c.Variante = 1;
  c.Nom = Type_ChaineCourte30::DepuisTexte("ColModuleDuree");
  // Offered and hideable, but not shown. An empty catalogue keeps these flags whole, whereas a
  // built one takes just the shown bit from the stream.
  c.Indicateurs = 9;
  SetTitreCourt(c, "Durée longue");
  SetTitre(c, titre);
  c.Position = 0;
  for (int i = 0; i < 8; ++i) c.Tailles[i] = 10 * (i + 1);
  // The second record names a column that isn't declared for list 2, so one record is expected
  // from two.
  const std::string record = JsonColonne(c, 0) + "\n" + JsonEcrit(2, "ColModuleInconnue", 15, 2);
  for (int taille : {92, 96, 108, 124}) {
    SCOPED_TRACE(taille);
    TCatalogueColonnes catalogue;
    TFluxColonnes flux(BlocPython(taille, record));
    ASSERT_TRUE(catalogue.LireColonnes(flux.flux, VersionModeleEssai(7, 0, 7, 5), nullptr));
    ASSERT_EQ(catalogue.Nombre(), 1u);
    const TypeColonne& lu = ColonneDe(catalogue, 2, "ColModuleDuree");
    EXPECT_EQ(lu.Variante, 1);
    EXPECT_EQ(lu.Indicateurs, 9);
    // The short title holds 8 characters, whatever the record size.
    EXPECT_EQ(lu.TitreCourt.Texte(), "Durée lo");
    // Title width by layout: 20 for 92 bytes, 40 for 124, and 24 for both 96 and 108.
    const size_t largeur = taille == 92 ? 20 : taille == 124 ? 40 : 24;
    EXPECT_EQ(lu.Titre.Texte(), titre.substr(0, largeur));
    EXPECT_EQ(lu.Position, 1);  // renumbered after the highest (0)
    EXPECT_EQ(lu.Tailles[0], 10);
    EXPECT_EQ(lu.Tailles[7], 80);
    // Puts the declared titles in place of those read from the stream and leaves the flags alone.
    catalogue.RemplirTitresColonnes();
    EXPECT_EQ(ColonneDe(catalogue, 2, "ColModuleDuree").Titre.Texte(), "Durée");
    EXPECT_EQ(catalogue.Courante().Indicateurs, 9);
  }
}

TEST(CatalogueColonnes, DamagedBlocksAreRefused) {
  const std::string deux = JsonEcrit(0, "ColMatiereCode", 0, 30) + JsonEcrit(0, "ColMatiereFamille", 0, 31);
  // The block's header: record count, then record size, as two little-endian 32-bit numbers. The
  // signed parameters let a case ask for a negative count or size.
  auto entete = [](int32_t nombre, int32_t taille) {
    std::string s(8, '\0');
    EcrireCardinalLE(reinterpret_cast<uint8_t*>(s.data()), static_cast<uint32_t>(nombre));
    EcrireCardinalLE(reinterpret_cast<uint8_t*>(s.data()) + 4, static_cast<uint32_t>(taille));
    return s;
  };
  // The same two records without their 8-byte header, ready to be put behind a false one.
  const std::string records124 = BlocPython(124, deux).substr(8);
  struct Cas {
    const char* nom;
    std::string octets;
    int64_t position;  // after the read; -1: the stream's end
  };
  // A wrong record size is skipped over when the stream is long enough: 8 + 2 * 100 = 208, just
  // before "suite". When the announced length runs past the stream, or is negative, the position
  // ends at the stream's end. The short header is built with an explicit length because it
  // contains zero bytes.
  const Cas cas[] = {
      {"short header", std::string("\x02\x00\x00\x00\x7C\x00", 6), -1},
      {"record size 100", entete(2, 100) + std::string(200, 'z') + "suite", 208},
      {"record size 100, beyond the stream", entete(3, 100) + std::string(200, 'z'), -1},
      {"record size 0", entete(2, 0) + "suite", 8},
      {"count beyond the stream", entete(3, 124) + records124 + "suite", -1},
      {"huge count", entete(0x7FFFFFFF, 124) + records124, -1},
      {"negative count", entete(-2, 124) + records124, -1},
      {"negative size", entete(2, -124) + records124, -1},
  };
  TCatalogueColonnes reference;
  reference.Construire(false, {});
  const std::string attendu = EcrireCatalogue(reference);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TCatalogueColonnes catalogue;
    catalogue.Construire(false, {});
    TFluxColonnes flux(c.octets);
    EXPECT_FALSE(catalogue.LireColonnes(flux.flux, VersionModeleEssai(7, 0, 7, 5), nullptr));
    EXPECT_EQ(flux.flux.Position(), c.position < 0 ? flux.flux.Size() : c.position);
    // Nothing applied.
    EXPECT_EQ(EcrireCatalogue(catalogue), attendu);
  }
  // The reader of the user parameters then rebuilds the catalogue.
  TCatalogueColonnes catalogue;
  // Built with positions at zero, which differs from attendu, so the comparison passes only if the
  // refused read is followed by the rebuild.
  catalogue.Construire(true, {});
  TFluxColonnes flux(entete(2, 100) + std::string(200, 'z'));
  if (!catalogue.LireColonnes(flux.flux, VersionModeleEssai(7, 0, 7, 5), nullptr)) catalogue.Construire(false, {});
  EXPECT_EQ(EcrireCatalogue(catalogue), attendu);

  // An empty block is read.
  TFluxColonnes vide(entete(0, 124));
  // A count of 0 is a success that changes nothing, unlike the damaged blocks.
  EXPECT_TRUE(catalogue.LireColonnes(vide.flux, VersionModeleEssai(7, 0, 7, 5), nullptr));
  EXPECT_EQ(EcrireCatalogue(catalogue), attendu);
}

TEST(CatalogueColonnes, WritesTheCurrentLayout) {
  TBaseModeleConnectee b;
  TNetXi* familles = b.base->TableModele(static_cast<int>(ChercherLigneRegistre("FAMILLE") - kRegistreTables));
  TypeFamilleMemoire f{};
  uint32_t gardee = 0, supprimee = 0, identGardee = 0, identSupprimee = 0;
  SetNomFamille(f, "Gardée");
  ASSERT_EQ(Ref<IResultat>(familles->CreerArticle(&f, gardee)).get(), nullptr);
  // Family names are unique.
  SetNomFamille(f, "Supprimée");
  ASSERT_EQ(Ref<IResultat>(familles->CreerArticle(&f, supprimee)).get(), nullptr);
  familles->GetIdentArticle(gardee, identGardee);
  familles->GetIdentArticle(supprimee, identSupprimee);

  TCatalogueColonnes catalogue;
  catalogue.Construire(false, {});
  // List 2 shows all its columns: Code moves to Famille's position 3.
  TFluxColonnes lu(BlocPython(124, JsonEcrit(2, "ColModuleCode", 2, 3, identGardee) +
                                       JsonEcrit(2, "ColModuleLibelle", 2, 0, identSupprimee)));
  ASSERT_TRUE(catalogue.LireColonnes(lu.flux, VersionModeleEssai(7, 0, 7, 5), familles));
  // Deleted after the read, so the catalogue still holds the number of an article that is gone
  // when it is written.
  ASSERT_EQ(Ref<IResultat>(familles->SupprimerArticle(supprimee)).get(), nullptr);

  const std::vector<TypeColonne> colonnes = catalogue.Colonnes();
  const std::string bloc = EcrireCatalogue(catalogue, familles);
  // A header of 8 bytes and 544 records of 124, or 67464 bytes.
  ASSERT_EQ(bloc.size(), 8u + 544u * 124u);
  const std::vector<std::string> lignes = DecoderPython(bloc);
  ASSERT_EQ(lignes.size(), 545u);
  EXPECT_EQ(lignes[0], "544 124");

  // In (list, position) order, the family as its IDENT, two shown columns of
  // a list never at one position.
  std::vector<std::string> module;
  int precedente = -1;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    // A copy, as the positions are adjusted below to what the writer should produce, not to what
    // the catalogue holds.
    TypeColonne c = colonnes[i];
    EXPECT_GE(c.Liste, precedente);
    precedente = c.Liste;
    // Stays 0 for ColModuleLibelle, whose family was deleted, and for the columns that have none.
    uint32_t ident = 0;
    if (c.Liste == 2) {
      module.push_back(c.Nom.Texte() + " " + std::to_string(c.Position));
      if (c.Nom.Texte() == "ColModuleCode") ident = identGardee;
      // Code and Famille both sit at 3. The writer leaves Code there and pushes Famille to 4,
      // which is Duree's place, so Duree goes to 5.
      if (c.Nom.Texte() == "ColModuleFamille") c.Position = 4;
      if (c.Nom.Texte() == "ColModuleDuree") c.Position = 5;
    }
    EXPECT_EQ(lignes[i + 1], JsonColonne(c, ident));
  }
  // The catalogue itself keeps its positions.
  EXPECT_EQ(module, (std::vector<std::string>{"ColModuleBidon 0", "ColModuleLibelle 2", "ColModuleCode 3",
                                              "ColModuleFamille 3", "ColModuleDuree 4"}));
  // Writing the missing family as 0 doesn't clean the catalogue, which keeps the old article
  // number.
  EXPECT_EQ(ColonneDe(catalogue, 2, "ColModuleLibelle").Famille, supprimee);

  // Written and read back: the same block.
  TCatalogueColonnes relu;
  // Starting with positions at zero, the second catalogue can only get the right ones from the
  // block.
  relu.Construire(true, {});
  TFluxColonnes flux(bloc);
  ASSERT_TRUE(relu.LireColonnes(flux.flux, VersionModeleEssai(7, 0, 7, 5), familles));
  EXPECT_EQ(EcrireCatalogue(relu, familles), bloc);

  // A stream that takes nothing.
  struct TFluxPlein : TMemoryStream {
    // Reports 0 bytes written, which EcrireColonnes must turn into a failure.
    int32_t Write(const void*, int32_t) override { return 0; }
  } plein;
  EXPECT_FALSE(catalogue.EcrireColonnes(plein, familles));
}

TEST(CatalogueColonnes, UnplacedColumnsFollowTheHighestPosition) {
  TCatalogueColonnes catalogue;
  // With every position at zero, the order of the index alone decides the numbering.
  catalogue.Construire(true, {});
  catalogue.RenumeroterListes();
  int32_t attendue = 0;
  for (const TypeColonne& c : catalogue.Colonnes()) {
    if (EstNomColonneBidon(c.Nom.Vue())) {
      EXPECT_EQ(c.Position, 0) << c.Nom.Texte();
      // Restarts the count for a new list. This works because the columns come list by list with
      // the dummy column first: 0, then 1, 2, 3 and so on.
      attendue = 0;
      continue;
    }
    EXPECT_EQ(c.Position, ++attendue) << int(c.Liste) << " " << c.Nom.Texte();
  }
  // Read: the unplaced columns of a list follow its highest position in
  // index order.
  TFluxColonnes flux(BlocPython(124, JsonEcrit(26, "ColCourrierCategorie", 2, 7)));
  TCatalogueColonnes autre;
  autre.Construire(true, {});
  ASSERT_TRUE(autre.LireColonnes(flux.flux, VersionModeleEssai(7, 0, 7, 5), nullptr));
  EXPECT_EQ(ColonneDe(autre, 26, "ColCourrierBidon").Position, 0);
  EXPECT_EQ(ColonneDe(autre, 26, "ColCourrierLibelle").Position, 8);
  EXPECT_EQ(ColonneDe(autre, 26, "ColCourrierCategorie").Position, 7);
  EXPECT_EQ(ColonneDe(autre, 26, "ColCourrierDefaut").Position, 9);
}

TEST(CatalogueColonnes, TheProcessCatalogue) {
  ReconstruireColonnesListes(false, {});
  EXPECT_EQ(CatalogueColonnes().Nombre(), 544u);
  TFluxColonnes f;
  ASSERT_TRUE(EcrireColonnes(f.flux, nullptr));
  // Creating replaces the built catalogue with an empty one; the block saved in f is what gets
  // read after the next build.
  CreerCatalogueColonnes();
  EXPECT_EQ(CatalogueColonnes().Nombre(), 0u);
  ConstruireCatalogueColonnes(false, {});
  // The write left the position at the end of the block.
  f.flux.SetPosition(0);
  EXPECT_TRUE(LireColonnes(f.flux, VersionModeleEssai(7, 0, 7, 5), nullptr));
  LibererCatalogueColonnes();
  EXPECT_EQ(CatalogueColonnes().Nombre(), 0u);
  // After the release, searches and Courante still answer, with nothing found and a blank record.
  EXPECT_FALSE(CatalogueColonnes().ChercherColonne(0, "ColMatiereCode"));
  EXPECT_EQ(CatalogueColonnes().Courante().Liste, 0);
  // The catalogue belongs to the whole process, so it is created again for whatever runs later.
  CreerCatalogueColonnes();
}

}  // namespace
}  // namespace tq
