// The partitions: the three stored layouts against the Python codec (names
// of 15 characters, stored IDENTs kept, classes by Numero, an absent class),
// the unique index, the SQL description, the class verifier, the lookups,
// lists and walks of a small class, the colours, and the main resource of a
// TD group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/application/application_quorv.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/partition.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Turns the hexadecimal text printed by the Python script into the raw bytes that
// LireEnregistrement takes; HexaPartition goes the opposite way.
std::vector<uint8_t> OctetsPartition(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::string HexaPartition(const std::vector<uint8_t>& s) { return ChaineEnHexa(std::string(s.begin(), s.end())); }

TEST(Partitions, RegisteredByVersion) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 43, "TNetPartition"},
             {VersionModeleEssai(6, 0, 98, 0), 44, "TNetPartitionAvant7_0_0"},
             {VersionModeleEssai(4, 0, 8, 0), 44, "TNetPartitionAvant7_0_0"},
             {VersionModeleEssai(4, 0, 7, 9), 28, "TNetPartitionAvant4_0_8"}};
  for (const Cas& c : cas) {
    TBaseModeleConnectee b(c.version);
    TNetPartition* t = TablePartitionsDe(b.base.get());
    // A null table must end the test here, as the next lines dereference it.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
    EXPECT_EQ(t->Nom(), "PARTITION");
  }
}

// A class of the resources table of base with that Numero.
uint32_t ClassePourPartitions(TNetBase* base, const std::string& nom, int32_t numero = 0) {
  // Value-initialised, so the fields not set below are zero.
  TypeRessourceMemoire r{};
  r.Genre = GenreClasse;
  r.Numero = static_cast<uint32_t>(numero);
  r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  uint32_t article = 0;
  // A null result means success, and the Ref takes over the returned object. EXPECT is used
  // because ASSERT cannot appear in a function that returns a value.
  Ref<IResultat> echec(TableRessourcesDe(base)->CreerArticle(&r, article));
  EXPECT_EQ(echec.get(), nullptr);
  return article;
}

// Returns the new article, or 0 when the table refuses the record, so a caller can test for a
// refused duplicate without handling the error object. No failure is reported here: callers must
// check for 0 themselves.
uint32_t NouvellePartition(TNetPartition* t, uint32_t classe, const std::string& nom, uint32_t couleur = 0) {
  TypePartitionMemoire p;
  // p is declared without an initialiser, so this call has to come before the fields are set.
  InitialiserPartition(p);
  p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  p.Classe = classe;
  p.CouleurParties = couleur;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&p, article));
  return echec ? 0 : article;
}

TEST(Partitions, CurrentLayoutUniqueIndexAndSql) {
  TBaseModeleConnectee b;
  TNetPartition* t = TablePartitionsDe(b.base.get());
  const uint32_t c6a = ClassePourPartitions(b.base.get(), "6A"), c6b = ClassePourPartitions(b.base.get(), "6B");
  const uint32_t p = NouvellePartition(t, c6a, "Demi-groupes é", 0x123456);
  ASSERT_NE(p, 0u);
  // (class, name) is unique ignoring case; another class may use the name.
  EXPECT_EQ(NouvellePartition(t, c6a, "DEMI-GROUPES É"), 0u);
  // The same name is accepted under 6B, which shows that the class is part of the unique key.
  EXPECT_NE(NouvellePartition(t, c6b, "Demi-groupes é"), 0u);

  TypePartitionMemoire m{};
  ASSERT_TRUE(t->GetArticle(p, &m));
  // Filled with 0xEE so that a field the write leaves untouched shows up as a wrong value and does
  // not pass for zero.
  std::vector<uint8_t> s(kTaillePartitionStockee, 0xEE);
  ASSERT_EQ(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m), s.data(), 0, p)).get(),
            nullptr);
  // The stored record refers to its class by IDENT and the memory record by article number, so
  // both IDENTs are fetched to build the expected line.
  uint32_t ident = 0, identClasse = 0;
  t->GetIdentArticle(p, ident);
  TableRessourcesDe(b.base.get())->GetIdentArticle(c6a, identClasse);
  // The Python codec decodes the bytes independently of the C++ reader, so an error made
  // symmetrically in the write and the read would still be seen. The expected text is converted
  // from code page 1252 to UTF-8 before the comparison.
  EXPECT_EQ(LignePythonModele("partitions_familles.py", "decode", HexaPartition(s) + "\n"),
            Cp1252VersUtf8("colour=123456 ident=" + std::to_string(ident) + " klass=" + std::to_string(identClasse) +
                           " name=Demi-groupes é"));
  TypePartitionMemoire lu{};
  EXPECT_FALSE(Ref<IResultat>(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0)));
  EXPECT_EQ(lu.Ident, ident);
  // The read turns the stored IDENT back into the article of the class, so the value here is c6a
  // and not identClasse.
  EXPECT_EQ(lu.Classe, c6a);
  EXPECT_EQ(lu.Nom.Texte(), m.Nom.Texte());
  EXPECT_EQ(lu.CouleurParties, 0x123456u);

  // Without its class: the write's error, and the read's by IDENT.
  TypePartitionMemoire sansClasse = m;
  sansClasse.Classe = 0;
  // The same buffer is reused: what this failing write leaves in s is what the read and the SQL
  // row below start from.
  Ref<IResultat> e(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&sansClasse), s.data(), 0, p));
  ASSERT_TRUE(e);
  EXPECT_NE(TexteResultatDetaille(e.get()).find("Numero = 0"), std::string::npos) << TexteResultatDetaille(e.get());
  const uint32_t inconnu = 4242;
  // The class IDENT takes the four bytes at offset 35 of the stored record. 4242 belongs to no
  // resource here, so the read has to report that it cannot resolve it.
  std::memcpy(s.data() + 35, &inconnu, 4);
  e = Ref<IResultat>(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0));
  ASSERT_TRUE(e);
  EXPECT_NE(TexteResultatDetaille(e.get()).find("IDENT = 4242"), std::string::npos);

  TStructureTable ressources, sql;
  // The description of the partitions receives that of the resources under its table name, so the
  // resources have to be described first.
  ASSERT_TRUE(TableRessourcesDe(b.base.get())->DecrireStructureSQL({}, ressources));
  ASSERT_TRUE(t->DecrireStructureSQL({{"TVQ_RESSOURCE", &ressources}}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_PARTITION");
  ASSERT_EQ(sql.Champs().size(), 4u);
  // A row must name its class, whereas its name may be null.
  EXPECT_TRUE(sql.ChercherChamp("IDENTCLASSE")->NonNul());
  EXPECT_FALSE(sql.ChercherChamp("NOM")->NonNul());
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_PARTITION");
  EXPECT_EQ(sql.Index()[0]->Champs()[0]->Nom(), "NOM");
  EXPECT_TRUE(sql.Index()[0]->Unique());
  // Replaces the 4242 written above by the real IDENT, so that the row is filled from a record
  // with a valid class.
  std::memcpy(s.data() + 35, &identClasse, 4);
  t->RemplirLigneSQL(sql, s.data());
  std::string v;
  sql.ChercherChamp("NOM")->GetValeurSQL(v);
  EXPECT_EQ(v, "'Demi-groupes é'");
  // The column carries the IDENT of the class, as the stored record does, and not its article
  // number.
  sql.ChercherChamp("IDENTCLASSE")->GetValeurSQL(v);
  EXPECT_EQ(v, std::to_string(identClasse));
  // A colour that is no system colour is its own RGB value.
  sql.ChercherChamp("COULEURPARTIES")->GetValeurSQL(v);
  // The SQL text is decimal: 0x123456 gives 1193046.
  EXPECT_EQ(v, std::to_string(0x123456));
}

// Each case encodes a record with the Python script in an older layout, then reads it with the
// table of that version. These layouts name the class by its Numero: 160 matches the class created
// in the loop, while 161, 0 and 900 match nothing and give an error quoting the position. In the
// 28-byte layout a name of 17 characters comes back with its first 15.
TEST(Partitions, OlderLayoutsFromTheCodec) {
  struct Cas {
    const char* disposition;
    TypeVersion version;
    std::string nom, lu;  // lu: the name read back
    uint32_t numeroClasse;
    const char* erreur;
  } cas[] = {
      {"prt 28", VersionModeleEssai(4, 0, 5, 0), "Quinze lettres!", "Quinze lettres!", 160, ""},
      {"prt 28", VersionModeleEssai(4, 0, 5, 0), "Seize lettres ici", "Seize lettres i", 160, ""},
      {"prt 28", VersionModeleEssai(4, 0, 5, 0), "", "", 161, "Position = 161"},
      {"prt 44", VersionModeleEssai(6, 0, 98, 0), std::string(30, 'n'), std::string(30, 'n'), 160, ""},
      {"prt 44", VersionModeleEssai(4, 0, 8, 0), "Options", "Options", 0, "Position = 0"},
      {"prt 44", VersionModeleEssai(4, 0, 8, 0), "", "", 900, "Position = 900"},
  };
  // Incremented before use, so the first record carries 71 and no two cases share an IDENT.
  uint32_t ident = 70;
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.disposition) + " " + c.nom);
    TBaseModeleConnectee b(c.version);
    TNetPartition* t = TablePartitionsDe(b.base.get());
    // Created with Numero 160, the value the valid cases store in klass; the read must return the
    // article of this class, not 160.
    const uint32_t classe = ClassePourPartitions(b.base.get(), "6A", 160);
    // The colour 8421376 sent to the script is 0x808000, the value expected after the read.
    const std::vector<uint8_t> s = OctetsPartition(LignePythonModele(
        "partitions_familles.py", std::string("encode ") + c.disposition,
        "{\"name\": \"" + c.nom + "\", \"ident\": " + std::to_string(++ident) + ", \"klass\": " +
            std::to_string(c.numeroClasse) + ", \"colour\": 8421376}\n"));
    // Checked before the read, which gets a bare pointer and no length: a shorter buffer would be
    // read past its end.
    ASSERT_EQ(static_cast<int32_t>(s.size()), t->GetTailleEnregistrement());
    TypePartitionMemoire m{};
    // An unresolved class does not stop the rest of the record from being filled: IDENT, name and
    // colour are checked below for the failing cases too.
    Ref<IResultat> e(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
    const std::string erreurs = e ? TexteResultatDetaille(e.get()) : "";
    // The stored IDENT is kept in every layout.
    EXPECT_EQ(m.Ident, ident);
    EXPECT_EQ(m.Nom.Texte(), c.lu);
    EXPECT_EQ(m.CouleurParties, 0x808000u);
    // An empty erreur marks a case that must be read without error; otherwise it is a fragment to
    // find in the message, and the class must be left at 0.
    if (*c.erreur) {
      EXPECT_NE(erreurs.find(c.erreur), std::string::npos) << erreurs;
      EXPECT_EQ(m.Classe, 0u);
    } else {
      EXPECT_EQ(erreurs, "");
      EXPECT_EQ(m.Classe, classe);
    }
  }
}

// A class 6A with two named partitions of TD groups, an empty named one
// and its unnamed partition of options; a class 6B with its own.
class PartitionsBaseCourante : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this test the
    // code below would run on a base that was not opened properly.
    if (HasFatalFailure()) return;
    t = TablePartitionsCourante();
    ressources = TableRessourcesCourante();
    ASSERT_TRUE(t && ressources);
    c6a = ClassePourPartitions(base, "6A");
    c6b = ClassePourPartitions(base, "6B");
    // The creation order matters: Walks expects these five in this storage order. The colours 1 to
    // 5 differ, so a test can tell a colour left alone from one that was assigned.
    groupes = NouvellePartition(t, c6a, "Groupes", 1);
    langues = NouvellePartition(t, c6a, "Langues", 2);
    vide = NouvellePartition(t, c6a, "Ateliers", 3);
    // The empty name is what makes this the unnamed partition of 6A.
    options = NouvellePartition(t, c6a, "", 4);
    // Same name as the first partition but in 6B, so a lookup that ignored the class could return
    // the wrong one.
    autre = NouvellePartition(t, c6b, "Groupes", 5);
    ASSERT_TRUE(groupes && langues && vide && options && autre);
    td1 = Membre(GenreTD, "TD1", groupes);
    td2 = Membre(GenreTD, "TD2", groupes);
    tdLv = Membre(GenreTD, "LV2", langues);
    latin = Membre(GenreOption, "Latin", options);
    grec = Membre(GenreOption, "Grec", groupes);  // an option in a named partition
    tdB = Membre(GenreTD, "TD1", autre);
  }
  // Adds a resource attached to a partition by article number and returns its article. A refusal
  // is reported with the name of the resource, and the set-up goes on.
  uint32_t Membre(uint8_t genre, const std::string& nom, uint32_t partition) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Partition = partition;
    uint32_t article = 0;
    Ref<IResultat> echec(ressources->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  }
  // Reads the colour straight from the table's record; p must be an existing partition, as the
  // address is not tested.
  uint32_t Couleur(uint32_t p) { return t->Adresse(p)->CouleurParties; }

  TNetPartition* t = nullptr;
  TNetRessource* ressources = nullptr;
  // Zero stands for no article, which lets SetUp check the five partitions with a single
  // ASSERT_TRUE.
  uint32_t c6a = 0, c6b = 0, groupes = 0, langues = 0, vide = 0, options = 0, autre = 0;
  uint32_t td1 = 0, td2 = 0, tdLv = 0, latin = 0, grec = 0, tdB = 0;
};

using ListePartitions = std::vector<uint32_t>;

TEST_F(PartitionsBaseCourante, LookupsAndLists) {
  // Places the cursor on a partition that none of the next four lookups should return, so that any
  // movement would be seen.
  ASSERT_TRUE(XiLire(t->GetXi(), autre));
  EXPECT_EQ(GetPartitionSansNom(c6a), options);
  EXPECT_EQ(GetPartitionSansNom(c6b), 0u);
  EXPECT_EQ(ChercherPartitionParNomSansCasse(c6a, "LANGUES"), langues);
  EXPECT_EQ(ChercherPartitionParNomSansCasse(c6b, "langues"), 0u);
  EXPECT_EQ(XiArticleCourant(t->GetXi()), autre);  // none of these moves
  // Unlike the lookups above, this one leaves the cursor on the partition it finds. It ignores
  // case as well: "groupes" finds Groupes of 6A.
  EXPECT_TRUE(ChercherPartitionParNom(c6a, "groupes"));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), groupes);
  EXPECT_TRUE(ChercherPartitionSansNom(c6a));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), options);
  EXPECT_FALSE(ChercherPartitionSansNom(c6b));
  // Class 0 is no class, so even the empty name finds nothing.
  EXPECT_FALSE(ChercherPartitionParNom(0, ""));

  const uint32_t ident = GetIdentPartition(langues);
  EXPECT_NE(ident, 0u);
  EXPECT_EQ(GetIdentPartition(9999), 0u);
  EXPECT_EQ(GetPartitionDeIdent(ident), langues);
  EXPECT_EQ(GetPartitionDeIdent(0), 0u);
  uint32_t trouvee = 0;
  EXPECT_TRUE(TPartition::ChercherParIdent(ident, trouvee));
  EXPECT_EQ(trouvee, langues);
  EXPECT_TRUE(TPartition::ExisteIdent(ident));
  // An IDENT well above those of the five partitions, hence held by none of them.
  EXPECT_FALSE(TPartition::ExisteIdent(ident + 1000));
  EXPECT_EQ(GetClasseDePartition(autre), c6b);

  ListePartitions l;
  EXPECT_EQ(ListerPartitionsDeClasse(c6a, l), 4);
  EXPECT_EQ(l, (ListePartitions{options, vide, groupes, langues}));  // by name, the empty one first
  struct Cas {
    uint8_t genre;
    ListePartitions attendues;
  } cas[] = {{GenreTD, {vide, groupes, langues}}, {GenreOption, {options}}, {GenreClasse, {}}, {GenreSalle, {}}};
  // The genre selects partitions by their name, not by their contents: TD groups get the named
  // ones, the empty Ateliers included, and options get the unnamed one, although Grec sits in
  // Groupes. The same list is passed each time and must hold just the new answer, so a call that
  // finds nothing has to empty it.
  for (const Cas& c : cas) {
    EXPECT_EQ(ListerPartitionsDeClasseSelonGenre(c6a, c.genre, l), static_cast<int32_t>(c.attendues.size()));
    EXPECT_EQ(l, c.attendues) << +c.genre;
  }
  EXPECT_EQ(ListerPartitionsDeClasse(9999, l), 0);

  EXPECT_EQ(ListerTDsDePartition(groupes, l), 2);
  EXPECT_EQ(l, (ListePartitions{td1, td2}));
  EXPECT_EQ(ListerOptionsDePartition(groupes, l), 1);
  EXPECT_EQ(l, ListePartitions{grec});
  EXPECT_EQ(ListerOptionsDePartition(vide, l), 0);
  // This list is asked for by the IDENT of the partition, whereas the two above take its article
  // number.
  EXPECT_EQ(TPartition::ListerRessourcesDePartition(GetIdentPartition(groupes), l), 3);
  EXPECT_EQ(l, (ListePartitions{grec, td1, td2}));  // by name
  EXPECT_EQ(TPartition::ListerRessourcesDePartition(0, l), 0);
  EXPECT_EQ(CompterRessourcesDePartition(groupes), 3u);
  EXPECT_EQ(CompterRessourcesDePartition(vide), 0u);
}

// Routine for the partition walks. The walk passes no article, so the partition is read from the
// table's cursor; returning true stops the walk, which happens here when the list reaches 99
// entries.
bool NoterPartitionCourante(void* donnees) {
  auto* vus = static_cast<ListePartitions*>(donnees);
  vus->push_back(XiArticleCourant(TablePartitionsCourante()->GetXi()));
  return vus->size() == 99;
}

// Same principle for resources, read from the cursor of their own table; returning false lets the
// walk run to its end.
bool NoterRessourceDePartition(void* donnees) {
  static_cast<ListePartitions*>(donnees)->push_back(XiArticleCourant(TableRessourcesCourante()->GetXi()));
  return false;
}

bool SupprimerRessourceDePartition(void* donnees) {
  TNetRessource* r = TableRessourcesCourante();
  // The article is noted before the deletion, while the cursor still designates it.
  static_cast<ListePartitions*>(donnees)->push_back(XiArticleCourant(r->GetXi()));
  // The temporary Ref takes the result and releases it at once; the count at the end of the test
  // shows whether the deletions worked.
  Ref<IResultat>(r->SupprimerArticleCourant());
  return false;
}

TEST_F(PartitionsBaseCourante, Walks) {
  // The cursor is placed on a known partition because the walks move it and must put it back.
  ASSERT_TRUE(XiLire(t->GetXi(), vide));
  ListePartitions vus;
  EXPECT_FALSE(PourChaquePartition(&NoterPartitionCourante, &vus));
  EXPECT_EQ(vus, (ListePartitions{groupes, langues, vide, options, autre}));  // storage order
  EXPECT_EQ(XiArticleCourant(t->GetXi()), vide);
  // With 97 entries already there, Groupes makes 98 and Langues 99, at which the routine returns
  // true. The walk returns true in turn to say it was interrupted.
  vus.assign(97, 0);
  EXPECT_TRUE(PourChaquePartition(&NoterPartitionCourante, &vus));  // stopped at the second
  EXPECT_EQ(vus.back(), langues);
  vus.clear();
  EXPECT_FALSE(PourChaquePartitionNommeeDeClasse(c6a, &NoterPartitionCourante, &vus));
  // The unnamed partition is left out, and the order is by name, not by storage as above.
  EXPECT_EQ(vus, (ListePartitions{vide, groupes, langues}));
  EXPECT_EQ(XiArticleCourant(t->GetXi()), vide);

  // The TD groups and options of the current partition, by genre then name.
  ASSERT_TRUE(XiLire(ressources->GetXi(), c6b));
  ASSERT_TRUE(XiLire(t->GetXi(), groupes));
  vus.clear();
  EXPECT_FALSE(PourChaqueRessourceDePartitionCourante(&NoterRessourceDePartition, &vus));
  EXPECT_EQ(vus, (ListePartitions{td1, td2, grec}));
  EXPECT_EQ(XiArticleCourant(ressources->GetXi()), c6b);
  EXPECT_EQ(XiArticleCourant(t->GetXi()), groupes);
  // A routine may delete the resource it is given.
  vus.clear();
  EXPECT_FALSE(PourChaqueRessourceDePartitionCourante(&SupprimerRessourceDePartition, &vus));
  // The list is the same as without deletion, so removing the current resource makes the walk
  // neither skip nor repeat one.
  EXPECT_EQ(vus, (ListePartitions{td1, td2, grec}));
  EXPECT_EQ(CompterRessourcesDePartition(groupes), 0u);
}

TEST_F(PartitionsBaseCourante, ColoursOfTheClassPartitions) {
  const uint32_t troisieme = NouvellePartition(t, c6a, "Sport", 6);
  // Gives Sport a resource; left empty, it would keep its colour 6, as Ateliers keeps its 3.
  Membre(GenreTD, "Foot", troisieme);
  ASSERT_TRUE(AttribuerCouleursPartitions(c6a));
  // Two colours alternate over the named partitions that have resources: Groupes gets 0x808000,
  // Langues 0x800080, and Sport the first again. The empty Ateliers uses up no turn, and the
  // unnamed partition gets 0xFFFF.
  struct Cas {
    uint32_t partition, couleur;
  } cas[] = {{groupes, 0x808000}, {langues, 0x800080}, {troisieme, 0x808000},
             {vide, 3},  // no resource: its colour stays
             {options, 0xFFFF},
             {autre, 5}};  // another class
  for (const Cas& c : cas) EXPECT_EQ(Couleur(c.partition), c.couleur) << c.partition;
  // The unnamed partition comes last: the running colour does not carry to
  // a second class.
  ASSERT_TRUE(AttribuerCouleursPartitions(c6b));
  EXPECT_EQ(Couleur(autre), 0x808000u);
  // A class without partitions is a success with nothing to do.
  EXPECT_TRUE(AttribuerCouleursPartitions(9999));
}

TEST_F(PartitionsBaseCourante, AClassNumberTakenByAnotherResourceIsNoOwner) {
  // Deleting the class leaves its partition and TD group in place, and autre still holds the
  // article number c6b.
  ASSERT_EQ(Ref<IResultat>(ressources->SupprimerArticle(c6b)).get(), nullptr);
  // The next resource takes the class's number: a teacher, or a class
  // created again under the same name.
  for (uint8_t genre : {GenreProfesseur, GenreClasse}) {
    SCOPED_TRACE(static_cast<int>(genre));
    TypeRessourceMemoire venue{};
    venue.Genre = genre;
    venue.Nom = Type_ChaineCourte30::DepuisTexte("6B");
    uint32_t numero = 0;
    ASSERT_EQ(Ref<IResultat>(ressources->CreerArticle(&venue, numero)).get(), nullptr);
    // The test rests on this reuse: were the newcomer given another number, the checks below would
    // pass without proving anything.
    ASSERT_EQ(numero, c6b);
    EXPECT_EQ(TRessource::GetRessourcePrincipale(tdB), 0u);
    EXPECT_EQ(GetClasseDeRessource(tdB), 0u);
    EXPECT_EQ(ProprietairePartition(base, autre), 0u);
    EXPECT_EQ(GetClasseDePartition(autre), 0u);
    // The lists and lookups by class must agree with the owner: the number c6b alone does not give
    // the newcomer the old partition.
    ListePartitions l;
    EXPECT_EQ(ListerPartitionsDeClasse(c6b, l), 0);
    EXPECT_EQ(ChercherPartitionParNomSansCasse(c6b, "Groupes"), 0u);
    // A change of the partition that keeps its class article keeps its owner.
    TypePartitionMemoire p{};
    ASSERT_TRUE(t->GetArticle(autre, &p));
    p.CouleurParties = 7;
    // The record is written back with the same Classe and another colour, which must not make the
    // newcomer its owner.
    ASSERT_EQ(Ref<IResultat>(t->ModifierArticle(autre, &p)).get(), nullptr);
    EXPECT_EQ(GetClasseDePartition(autre), 0u);
    // Written, it is a partition without class, never one of the newcomer.
    ASSERT_TRUE(t->GetArticle(autre, &p));
    std::vector<uint8_t> s(kTaillePartitionStockee, 0xEE);
    Ref<IResultat> e(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&p), s.data(), 0, autre));
    ASSERT_TRUE(e);
    EXPECT_NE(TexteResultatDetaille(e.get()).find("Numero = " + std::to_string(c6b)), std::string::npos)
        << TexteResultatDetaille(e.get());
    // The buffer held 0xEE, so a zero here was really written, even though the write reports an
    // error.
    EXPECT_EQ(Lire32(s.data() + 35), 0u);
    // Frees the number again so that the next round's resource can take it.
    ASSERT_EQ(Ref<IResultat>(ressources->SupprimerArticle(numero)).get(), nullptr);
  }
  // The live class still owns its groups.
  EXPECT_EQ(TRessource::GetRessourcePrincipale(td1), c6a);
  EXPECT_EQ(GetClasseDeRessource(latin), c6a);
}

TEST_F(PartitionsBaseCourante, TheOwnerIsTheStoredClassOnceReadAndWhenGivenAnotherClass) {
  // A stored record read names its class by IDENT: the class is its owner.
  TypePartitionMemoire p{};
  ASSERT_TRUE(t->GetArticle(autre, &p));
  std::vector<uint8_t> s(kTaillePartitionStockee, 0);
  ASSERT_EQ(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&p), s.data(), 0, autre)).get(),
            nullptr);
  EXPECT_EQ(Lire32(s.data() + 35), ressources->IdentDe(c6b));
  // The partition is removed and then brought back from its stored bytes, so its owner can come
  // from nothing but the IDENT in the record.
  ASSERT_EQ(Ref<IResultat>(t->SupprimerArticle(autre)).get(), nullptr);
  ASSERT_EQ(Ref<IResultat>(t->TraiterCommande(s.data(), 0, p.Ident)).get(), nullptr);
  uint32_t lue = 0;
  // Found again by IDENT, as the article number may differ after the record is recreated.
  ASSERT_TRUE(TPartition::ChercherParIdent(p.Ident, lue));
  EXPECT_EQ(GetClasseDePartition(lue), c6b);
  EXPECT_EQ(t->Adresse(lue)->IdentClasse, ressources->IdentDe(c6b));

  // Moved to another class, whatever the record said, the owner is that class.
  ASSERT_TRUE(t->GetArticle(lue, &p));
  // Changing the class article is what resets the owner, in contrast with the previous test, where
  // Classe stayed the same.
  p.Classe = c6a;
  // A new name is required: 6A already has a partition called Groupes, and the unique index would
  // refuse a second one.
  p.Nom = Type_ChaineCourte30::DepuisTexte("Moitiés");
  // A deliberately false IDENT: the owner must come from the new Classe and not from this field.
  p.IdentClasse = 12345;
  ASSERT_EQ(Ref<IResultat>(t->ModifierArticle(lue, &p)).get(), nullptr);
  EXPECT_EQ(GetClasseDePartition(lue), c6a);
  ListePartitions l;
  ListerPartitionsDeClasse(c6a, l);
  EXPECT_NE(std::find(l.begin(), l.end(), lue), l.end());
}

TEST_F(PartitionsBaseCourante, TheClassVerifierAndTheMainResource) {
  // A TD group's or an option's main resource is its partition's class.
  struct Cas {
    // The last case gives a class itself as its own main resource.
    uint32_t ressource, principale;
  } cas[] = {{td1, c6a}, {latin, c6a}, {tdB, c6b}, {c6a, c6a}};
  for (const Cas& c : cas) {
    EXPECT_EQ(TRessource::GetRessourcePrincipale(c.ressource), c.principale) << c.ressource;
    EXPECT_EQ(GetClasseDeRessource(c.ressource), c.principale) << c.ressource;
  }
  EXPECT_EQ(ProprietairePartition(base, groupes), c6a);
  EXPECT_EQ(ProprietairePartition(base, 9999), 0u);

  // Deleted, then another class at its article: neither is the partition's class.
  ASSERT_EQ(Ref<IResultat>(ressources->SupprimerArticle(c6b)).get(), nullptr);
  // The new class must land on the same article with the same name, so that number and name alone
  // cannot tell it from the deleted one.
  ASSERT_EQ(ClassePourPartitions(base, "6B"), c6b);
  // The verifiers are declared before Verifier is called, which runs them.
  t->DeclarerVerificateurs();
  // This local hides the fixture's partition of the same name for the rest of the test. With the
  // correction option, the verification also removes the faulty partition, as the checks below
  // show.
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(t->Verifier(&options));
  ASSERT_TRUE(erreurs);
  EXPECT_NE(TexteResultatDetaille(erreurs.get()).find("NumeroClasse incorrect"), std::string::npos);
  EXPECT_FALSE(t->ExisteArticle(autre));
  EXPECT_TRUE(t->ExisteArticle(groupes));
  // Of the five partitions made by SetUp, just the one of the deleted class is gone.
  EXPECT_EQ(t->NombreArticles(), 4u);
}

}  // namespace
}  // namespace tq
