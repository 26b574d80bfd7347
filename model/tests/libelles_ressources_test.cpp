// The class and room labels: their layouts against the Python codec, one
// label per resource, the verification that removes a label of a deleted
// resource, the label of the current resource, the SQL descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;
using LibelleEssai = TypeLibelleRessourceMemoire;

// Creates a published resource and answers its article number. The record starts zeroed, so fields
// not set here have a defined value. CreerArticle answers no result on success; a failure is
// reported here, in the helper, and not left to the caller.
uint32_t RessourceLibelle(TNetBase* b, uint8_t genre, const std::string& nom) {
  TypeRessourceMemoire r{};
  r.Genre = genre;
  r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
  r.EstPublie = 1;
  uint32_t article = 0;
  Ref<IResultat> echec(b->ChercherTable("RESSOURCE")->CreerArticle(&r, article));
  EXPECT_FALSE(echec);
  return article;
}

// Answers 0 when the table refuses the label, without failing the test, because a refusal is what
// one of the tests expects. Callers that need the label have to check the number themselves.
uint32_t AjouterLibelle(TNetLibelleRessource* t, uint32_t ressource, const std::string& texte) {
  LibelleEssai l;
  InitialiserLibelle(l);
  l.Ressource = ressource;
  l.Libelle = ChaineCourte73DeTexte(texte);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&l, article));
  return echec ? 0 : article;
}

// One row per label table. Both tables are driven through the common class TNetLibelleRessource,
// so the same checks run on each and just the expected names differ.
struct TTableLibelles {
  const char* nom;
  // The line number under which TableModele finds the table.
  int ligne;
  uint8_t genre;
  const char* classe;
  const char* ancienne;
  const char* message;
};
const TTableLibelles kTables[] = {
    {"LIBELLECLASSE", 24, GenreClasse, "TNetLibelleClasse", "TNetLibelleClasseAvant7_0_0", "NumeroClasse incorrect"},
    {"LIBELLESALLE", 37, GenreSalle, "TNetLibelleSalle", "TNetLibelleSalleAvant7_0_0", "NumeroSalle incorrect"}};

TEST(LibellesRessources, ConversionsOfLabels) {
  const std::string long80(80, 'x');
  // 81 characters are cut to the 73 that fit. Octets[0] holds the length and the text starts at
  // Octets[1].
  const Type_ChaineCourte73 c = ChaineCourte73DeTexte(long80 + "y");
  EXPECT_EQ(TexteDeChaineCourte(c), std::string(73, 'x'));
  EXPECT_EQ(c.Octets[0], 73);
  // The source is full, 3 + 77 = 80 characters, so the copy keeps the first 73: "abc" and 70 of
  // the z.
  const Type_ChaineCourte80 source = Type_ChaineCourte80::DepuisTexte("abc" + std::string(77, 'z'));
  const Type_ChaineCourte73 copie = CopierVersChaineCourte73(source);
  EXPECT_EQ(TexteDeChaineCourte(copie), "abc" + std::string(70, 'z'));
  const Type_ChaineCourte73 court = CopierVersChaineCourte73(Type_ChaineCourte5::DepuisTexte("Lab"));
  EXPECT_EQ(TexteDeChaineCourte(court), "Lab");
  // "Lab" takes the bytes 1 to 3. The rest must be zero, because the whole array goes into a
  // record and leftovers would make equal labels differ.
  for (int i = 4; i <= 73; ++i) EXPECT_EQ(court.Octets[i], 0) << "zero-filled";
}

TEST(LibellesRessources, LayoutsAgainstTheCodec) {
  for (const TTableLibelles& k : kTables) {
    SCOPED_TRACE(k.nom);
    TBaseModeleConnectee b;
    auto* t = dynamic_cast<TNetLibelleRessource*>(b.base->TableModele(k.ligne));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Nom(), k.nom);
    EXPECT_EQ(t->NomClasse(), k.classe);
    // 4 bytes of ident, 4 of resource, 1 of length and 73 of text make 82.
    EXPECT_EQ(t->GetTailleEnregistrement(), 82);
    // A first resource is created so that the labelled one is not the first of its table; a
    // reference fixed to the first resource would be noticed.
    RessourceLibelle(b.base.get(), k.genre, "Avant");
    const uint32_t r = RessourceLibelle(b.base.get(), k.genre, "Objet");
    const uint32_t article = AjouterLibelle(t, r, "Terminale scientifique, groupe de l'après-midi");
    LibelleEssai l{};
    ASSERT_TRUE(t->GetArticle(article, &l));
    // The buffer starts filled with 0xEE, so a byte that the writer leaves alone shows up in the
    // decoded record instead of passing for zero.
    std::vector<uint8_t> s(82, 0xEE);
    ASSERT_FALSE(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&l), s.data(), 0, article)));
    // In memory the label refers to its resource by article number, but the stored record carries
    // the ident of the resource. The expected text therefore needs this translation.
    uint32_t identRessource = 0;
    b.base->ChercherTable("RESSOURCE")->GetIdentArticle(r, identRessource);
    EXPECT_EQ(LignePythonModele("tables_ressources.py", "decode libelle", ChaineEnHexa(std::string(s.begin(), s.end())) + "\n"),
              "{\"ident\": " + std::to_string(l.Ident) + ", \"label\": \"Terminale scientifique, groupe de l'apr\\u00e8s-midi\", "
              "\"resource\": " + std::to_string(identRessource) + "}");

    // An older base: the resource by its Numero, a 75-character label cut to 73.
    TBaseModeleConnectee ancienne(VersionModeleEssai(6, 0, 5, 0));
    auto* a = dynamic_cast<TNetLibelleRessource*>(ancienne.base->TableModele(k.ligne));
    EXPECT_EQ(a->NomClasse(), k.ancienne);
    EXPECT_EQ(a->GetTailleEnregistrement(), 80);
    const uint32_t ra = RessourceLibelle(ancienne.base.get(), k.genre, "Ancienne");
    TypeRessourceMemoire rm{};
    ancienne.base->ChercherTable("RESSOURCE")->GetArticle(ra, &rm);
    // The resource's Numero: its place in the file that it came from.
    rm.Numero = 4321;
    // The number has to be written back to the table, since reading the old label below looks the
    // resource up by it: 4321 must lead to article ra.
    ASSERT_FALSE(Ref<IResultat>(ancienne.base->ChercherTable("RESSOURCE")->ModifierArticle(ra, &rm)));
    const std::string octets = HexaEnChaine(LignePythonModele(
        "tables_ressources.py", "encode libelle 80",
        "{\"resource\": 4321, \"label\": \"" + std::string(75, 'L') + "\", \"filler\": 0}\n"));
    // The reader gets a bare pointer without a length, so a shorter record must stop the test
    // here.
    ASSERT_EQ(octets.size(), 80u);
    LibelleEssai lu{};
    EXPECT_FALSE(Ref<IResultat>(
        a->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()), reinterpret_cast<uint8_t*>(&lu), 0)));
    EXPECT_EQ(lu.Ressource, ra);
    EXPECT_EQ(TexteDeChaineCourte(lu.Libelle), std::string(73, 'L'));
    // The encoded record is given no ident, yet the label read from it must have one.
    EXPECT_NE(lu.Ident, 0u);
  }
}

TEST(LibellesRessources, OneLabelPerResourceAndTheVerification) {
  for (const TTableLibelles& k : kTables) {
    SCOPED_TRACE(k.nom);
    TBaseModeleConnectee b;
    auto* t = dynamic_cast<TNetLibelleRessource*>(b.base->TableModele(k.ligne));
    const uint32_t r1 = RessourceLibelle(b.base.get(), k.genre, "Un");
    const uint32_t r2 = RessourceLibelle(b.base.get(), k.genre, "Deux");
    const uint32_t l1 = AjouterLibelle(t, r1, "Premier");
    const uint32_t l2 = AjouterLibelle(t, r2, "Second");
    // The refusal comes from the second label on r1; r2 was free to take its own.
    EXPECT_EQ(AjouterLibelle(t, r1, "Encore"), 0u) << "one label per resource";
    EXPECT_EQ(t->ChercherLibelleRessource(r1), l1);
    EXPECT_EQ(t->LibelleDeRessource(r2), "Second");
    EXPECT_EQ(t->LibelleDeRessource(0), "");

    // Deleting the resource leaves its label in the table. It is the verification below that finds
    // the dangling reference, reports it and removes the label.
    ASSERT_FALSE(Ref<IResultat>(b.base->ChercherTable("RESSOURCE")->SupprimerArticle(r1)));
    // The checks are declared before Verifier runs them.
    t->DeclarerVerificateurs();
    TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
    Ref<IResultat> erreurs(t->Verifier(&options));
    ASSERT_TRUE(erreurs);
    const std::string texte = TexteResultatDetaille(erreurs.get());
    EXPECT_NE(texte.find(k.message), std::string::npos) << texte;
    EXPECT_FALSE(t->ExisteArticle(l1));
    EXPECT_TRUE(t->ExisteArticle(l2));
  }
}

// The functions under test take no base as argument and work on the current one, which the parent
// fixture sets up.
class LibellesBaseCourante : public EssaiBaseCouranteModele {};

TEST_F(LibellesBaseCourante, LabelOfTheCurrentResource) {
  const uint32_t classe = RessourceLibelle(base, GenreClasse, "6A");
  const uint32_t salle = RessourceLibelle(base, GenreSalle, "B12");
  AjouterLibelle(TableLibelleClasseCourante(), classe, "Sixième A");
  const uint32_t ls = AjouterLibelle(TableLibelleSalleCourante(), salle, "Salle des sciences");
  TNetXi* ressources = base->ChercherTable("RESSOURCE");
  // The cursor of the label table is put on a known record first, to prove further down that the
  // lookups do not move it.
  XiLire(TableLibelleSalleCourante()->GetXi(), ls);
  XiLire(ressources->GetXi(), classe);
  EXPECT_EQ(GetLibelleClasseCourant(), "Sixième A");
  // The current resource is a class, so the room table has no label for it and the text is empty.
  EXPECT_EQ(GetLibelleSalleCourant(), "");
  XiLire(ressources->GetXi(), salle);
  EXPECT_EQ(GetLibelleSalleCourant(), "Salle des sciences");
  EXPECT_EQ(XiArticleCourant(TableLibelleSalleCourante()->GetXi()), ls) << "cursor kept";
  EXPECT_EQ(ChercherLibelleSalle(salle), ls);
  // A room's article number finds nothing in the table of class labels, and a failed search
  // answers 0.
  EXPECT_EQ(ChercherLibelleClasse(salle), 0u);
}

TEST(LibellesRessources, SqlDescriptions) {
  struct Cas {
    int ligne;
    const char* table;
    const char* colonne;
    const char* pk;
    const char* fk;
    const char* index;
  } cas[] = {{24, "TVQ_LIBELLECLASSE", "IDENTCLASSE", "PK_TVQ_LIBELLECLASSE", "FK_LibelleClasseRESSOURCE",
              "IX_TVQ_LIBELLECLASSE"},
             {37, "TVQ_LIBELLESALLE", "IDENTSALLE", "PK_TVQ_LIBELLESALLE", "FK_LIBELLESALLERESSOURCE",
              "IX_TVQ_LIBELLESALLE"}};
  for (const Cas& c : cas) {
    TBaseModeleConnectee b;
    auto* t = dynamic_cast<TNetLibelleRessource*>(b.base->TableModele(c.ligne));
    TStructureTable ressources;
    // The structure of RESSOURCE is described first because the foreign key of the label table
    // points to it. It is held by address, so it must outlive the structure that refers to it.
    ASSERT_TRUE(dynamic_cast<ITableDescriptibleSQL*>(b.base->ChercherTable("RESSOURCE"))
                    ->DecrireStructureSQL({}, ressources));
    TStructureTable sql;
    ASSERT_TRUE(t->DecrireStructureSQL({{"TVQ_RESSOURCE", &ressources}}, sql));
    EXPECT_EQ(sql.Nom(), c.table);
    std::string colonnes;
    for (const auto& ch : sql.Champs()) colonnes += ch->Nom() + " ";
    EXPECT_EQ(colonnes, std::string("IDENT ") + c.colonne + " NOMCOMPLET ");
    EXPECT_EQ(sql.ContraintePK()->Nom(), c.pk);
    ASSERT_EQ(sql.ContraintesFK().size(), 1u);
    EXPECT_EQ(sql.ContraintesFK()[0]->Nom(), c.fk);
    EXPECT_EQ(sql.ContraintesFK()[0]->TableReference(), &ressources);
    ASSERT_EQ(sql.Index().size(), 1u);
    EXPECT_EQ(sql.Index()[0]->Nom(), c.index);
    // A stored record written by hand: ident 5 and resource 9 as little-endian 32-bit numbers,
    // then the length 3 and the text "L12".
    uint8_t s[82] = {5, 0, 0, 0, 9, 0, 0, 0, 3, 'L', '1', '2'};
    t->RemplirLigneSQL(sql, s);
    std::string v;
    // The column receives the stored ident as it is. No resource was created in this base, so 9
    // cannot come from a lookup.
    sql.ChercherChamp(c.colonne)->GetValeurSQL(v);
    EXPECT_EQ(v, "9");
    sql.ChercherChamp("NOMCOMPLET")->GetValeurSQL(v);
    EXPECT_EQ(v, "'L12'");
  }
}

}  // namespace
}  // namespace tq
