// The civilities table: its layouts against the Python codec, the default
// civilities asked of the service, the default names and the unique name;
// the family-typed article numbers and their arrays on streams.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/civilite.h"
#include "model/entities/numero_genre_famille.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The position given to TableModele to reach the table; the other tests find it by name through
// CivilitesEssai.
constexpr int kLigneCivilites = 1;

// The cast gives null when the table is absent or of another class, and most callers use the
// result without a check.
TNetCivilite* CivilitesEssai(TNetBase* b) { return dynamic_cast<TNetCivilite*>(b->ChercherTable("CIVILITE")); }

// Returns 0 when the table refuses the record, so tests can read 0 as "not created", for instance
// for a duplicate name. The record is emptied before the name is set, so that no field is left
// uninitialised.
uint32_t AjouterCivilite(TNetCivilite* t, const std::string& nom) {
  TypeCiviliteMemoire c;
  ViderEnregistrementCivilite(c);
  SetNomCivilite(c, nom);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&c, article));
  return echec ? 0 : article;
}

// The service creates the civility in the table, as the server's answer would.
struct TServiceCivilitesEssai {
  // The hook is shared by the whole process and captures this, so the object must stay alive and
  // in place while it is installed. The name is recorded before the creation, so a refused request
  // is listed too.
  explicit TServiceCivilitesEssai(TNetCivilite* t) {
    CrochetsModele().Client.CreerCivilite = [this, t](const std::string& nom) {
      demandes.push_back(nom);
      return AjouterCivilite(t, nom) != 0;
    };
  }
  // Clears the hook instead of restoring an earlier one. WithoutTheServiceNothingIsMade relies on
  // finding it empty.
  ~TServiceCivilitesEssai() { CrochetsModele().Client.CreerCivilite = nullptr; }
  std::vector<std::string> demandes;
};

TEST(Civilites, RegisteredByVersionWithTheirLayouts) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 10, "TNetCivilite"},
             {VersionModeleEssai(6, 0, 99, 0), 10, "TNetCivilite"},
             {VersionModeleEssai(6, 0, 98, 0), 6, "TNetCiviliteAvant7_0_0"}};
  for (const Cas& c : cas) {
    TBaseModeleConnectee b(c.version);
    // The older class has to derive from TNetCivilite for this cast to succeed in the third case.
    auto* t = dynamic_cast<TNetCivilite*>(b.base->TableModele(kLigneCivilites));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Nom(), "CIVILITE");
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
  }
}

TEST(Civilites, CurrentLayoutDecodedAndOlderLayoutRead) {
  TBaseModeleConnectee b;
  TNetCivilite* t = CivilitesEssai(b.base.get());
  const uint32_t article = AjouterCivilite(t, "Mgr");
  TypeCiviliteMemoire c{};
  ASSERT_TRUE(t->GetArticle(article, &c));
  // Filled with 0xEE so that a byte the writer skips does not pass for a written zero.
  std::vector<uint8_t> s(kTailleCiviliteStockee, 0xEE);
  ASSERT_FALSE(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&c), s.data(), 0, article)));
  // The stored bytes go to the Python codec as one line of hexadecimal, and its JSON answer must
  // give back the same IDENT and name.
  EXPECT_EQ(LignePythonModele("tables_ressources.py", "decode civilite", ChaineEnHexa(std::string(s.begin(), s.end())) + "\n"),
            "{\"ident\": " + std::to_string(c.Ident) + ", \"name\": \"Mgr\"}");

  TBaseModeleConnectee ancienne(VersionModeleEssai(6, 0, 5, 0));
  TNetCivilite* a = CivilitesEssai(ancienne.base.get());
  // One JSON record per input line gives one hexadecimal line per record, in the same order.
  const std::vector<std::string> hexa = LignesPython("tables_ressources.py", "encode civilite 6",
                                                     "{\"name\": \"Dr\"}\n{\"name\": \"Madame\"}\n", "model/tests/tools");
  ASSERT_EQ(hexa.size(), 2u);
  uint32_t ident = 0;
  // "Madame" has six characters and the stored name holds five, hence "Madam".
  const char* attendus[] = {"Dr", "Madam"};
  for (size_t i = 0; i < hexa.size(); ++i) {
    const std::string octets = HexaEnChaine(hexa[i]);
    // Six bytes are one for the length and five for the characters, with no room for an IDENT.
    ASSERT_EQ(octets.size(), 6u);
    TypeCiviliteMemoire lu{};
    EXPECT_FALSE(Ref<IResultat>(
        a->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()), reinterpret_cast<uint8_t*>(&lu), 0)));
    EXPECT_EQ(NomCivilite(lu), attendus[i]);
    // As the stored record has no IDENT, the reader must assign one. Starting from 0 also makes
    // the first one non-zero.
    EXPECT_GT(lu.Ident, ident) << "a new IDENT in reading order";
    ident = lu.Ident;
  }
}

// Each case fills the table, runs the step that follows loading, and compares the names requested
// from the recording service, in order. "Dr" is not a default, so its presence spares no request;
// a default already there is skipped.
TEST(Civilites, DefaultsAskedOfTheServiceOnlyWhenMissing) {
  struct Cas {
    std::vector<std::string> presentes;
    std::vector<std::string> demandees;
  } cas[] = {
      {{}, {"", "M.", "Mlle", "Mme"}},
      {{"Dr"}, {"", "M.", "Mlle", "Mme"}},
      // Found ignoring case: "mme" stands for "Mme".
      {{"mme", ""}, {"M.", "Mlle"}},
      {{"", "M.", "Mlle", "Mme"}, {}},
  };
  for (const Cas& c : cas) {
    TBaseModeleConnectee b;
    TNetCivilite* t = CivilitesEssai(b.base.get());
    for (const std::string& nom : c.presentes) ASSERT_NE(AjouterCivilite(t, nom), 0u) << nom;
    TServiceCivilitesEssai service(t);
    // Moves the cursor before the call, so that the 0 expected below is the work of
    // ApresChargement where the table has rows.
    XiLire(t->GetXi(), 1);
    t->ApresChargement();
    EXPECT_EQ(service.demandes, c.demandees);
    EXPECT_EQ(XiArticleCourant(t->GetXi()), 0u) << "left without a current article";
    // The service really adds what it is asked for. In the third case two rows present and two
    // requested make 4; in the second, 1 + 4 = 5.
    EXPECT_EQ(XiNombreArticles(t->GetXi()), c.presentes.size() + c.demandees.size());
    EXPECT_NE(t->GetCiviliteParDefaut(), 0u);
    // A second load asks nothing more.
    service.demandes.clear();
    // The first call created the missing names, so this one finds all four.
    t->ApresChargement();
    EXPECT_TRUE(service.demandes.empty());
  }
}

TEST(Civilites, WithoutTheServiceNothingIsMade) {
  TBaseModeleConnectee b;
  TNetCivilite* t = CivilitesEssai(b.base.get());
  // Checks the precondition: a hook left by an earlier test would create rows and make the rest
  // meaningless.
  ASSERT_FALSE(CrochetsModele().Client.CreerCivilite);
  // Called twice to show that a first pass that could create nothing leaves the second just as
  // quiet.
  t->ApresChargement();
  t->ApresChargement();
  EXPECT_EQ(XiNombreArticles(t->GetXi()), 0u);
  EXPECT_EQ(t->GetCiviliteParDefaut(), 0u);
}

// The rows are chosen to separate the two comparisons: "MLLE" differs from a default in case
// alone, and "MM." resembles "M." without being it.
TEST(Civilites, DefaultNamesUniqueNamesAndTranslatedTitles) {
  TBaseModeleConnectee b;
  TNetCivilite* t = CivilitesEssai(b.base.get());
  const uint32_t vide = AjouterCivilite(t, "");
  const uint32_t m = AjouterCivilite(t, "M.");
  const uint32_t mm = AjouterCivilite(t, "MM.");
  const uint32_t mlle = AjouterCivilite(t, "MLLE");
  EXPECT_TRUE(t->EstArticleParDefaut(vide));
  EXPECT_TRUE(t->EstArticleParDefaut(m));
  EXPECT_FALSE(t->EstArticleParDefaut(mm));
  // Exact comparison for the defaults, ignoring case for the unique index.
  EXPECT_FALSE(t->EstArticleParDefaut(mlle));
  // Refused because "MLLE" is already in the unique index; likewise "m." below because of "M.".
  EXPECT_EQ(AjouterCivilite(t, "Mlle"), 0u);
  EXPECT_EQ(AjouterCivilite(t, "m."), 0u);
  EXPECT_EQ(t->ChercherCivilite("mlle"), mlle);
  EXPECT_EQ(t->ChercherCivilite("Mme"), 0u);
  // The default civility is the row with the empty name, not the first title.
  EXPECT_EQ(t->GetCiviliteParDefaut(), vide);
  EXPECT_FALSE(t->EstArticleParDefaut(0));

  // A language module's titles, cut to 5 characters, are the defaults.
  struct TTraducteur : ITraducteur {
    // Installs itself and keeps the previous translator, which the destructor puts back, so the
    // change ends with this test.
    TTraducteur() : avant(InstallerTraducteur(this)) {}
    ~TTraducteur() override { InstallerTraducteur(avant); }
    bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
    bool TraduireCle(std::string_view cle, std::string& texte) override {
      // Answering false for the other keys leaves their built-in names, which is why default 3 is
      // still "Mme" below.
      if (cle != "SupCivilite/DefautM") return false;
      texte = "Monsieur";
      return true;
    }
    ITraducteur* avant;
  } traducteur;
  // Default 1 is "M." without a translator; here "Monsieur" is cut to its first five characters.
  EXPECT_EQ(NomCiviliteParDefaut(1), "Monsi");
  EXPECT_EQ(NomCiviliteParDefaut(3), "Mme");
  // The stored name is cut in the same way, so the row holds "Monsi" and equals the translated
  // default.
  const uint32_t monsieur = AjouterCivilite(t, "Monsieur");
  EXPECT_TRUE(t->EstArticleParDefaut(monsieur));
  // The same article was a default earlier in this test: the names are compared with the
  // translator in force at the time of the call, so the answer must not be kept.
  EXPECT_FALSE(t->EstArticleParDefaut(m));
}

TEST(Civilites, SqlDescriptionAndRow) {
  TBaseModeleConnectee b;
  TNetCivilite* t = CivilitesEssai(b.base.get());
  TStructureTable sql;
  ASSERT_TRUE(t->DecrireStructureSQL({}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_CIVILITE");
  std::string colonnes;
  // Joins the column names in order, each followed by a space, so one comparison checks both names
  // and order.
  for (const auto& c : sql.Champs()) colonnes += c->Nom() + " ";
  EXPECT_EQ(colonnes, "IDENT NOM ");
  ASSERT_NE(sql.ContraintePK(), nullptr);
  EXPECT_EQ(sql.ContraintePK()->Nom(), "PK_TVQ_CIVILITE");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_CIVILITE");
  // A stored row: IDENT 7 on four bytes, low byte first, then the length 3, the letters "Mme" and
  // two unused bytes.
  const uint8_t s[10] = {7, 0, 0, 0, 3, 'M', 'm', 'e', 0, 0};
  t->RemplirLigneSQL(sql, s);
  std::string v;
  sql.ChercherChamp("IDENT")->GetValeurSQL(v);
  EXPECT_EQ(v, "7");
  sql.ChercherChamp("NOM")->GetValeurSQL(v);
  // Text comes out between quotes and stops at its stored length, without the two trailing zeros;
  // the number above has no quotes.
  EXPECT_EQ(v, "'Mme'");
}

// ------------------------------------------------ family-typed numbers

class NumerosGenreFamille : public EssaiBaseCouranteModele {
 protected:
  // Uses EXPECT because a fatal assertion needs a function returning void; a refusal is reported
  // but the test goes on.
  uint32_t Ressource(uint8_t genre, const std::string& nom) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.EstPublie = 1;
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("RESSOURCE")->CreerArticle(&r, article));
    EXPECT_FALSE(echec);
    return article;
  }
  // Gives the IDENT of an article, the value that travels on the stream in place of the article
  // number.
  uint32_t Ident(const char* table, uint32_t article) {
    uint32_t ident = 0;
    base->ChercherTable(table)->GetIdentArticle(article, ident);
    return ident;
  }
  // Serialises into memory and returns a copy of the bytes, which tests can then inspect or
  // damage.
  template <class T>
  static std::string Ecrire(T& objet) {
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    objet.Serialiser(&f, TClasseFormat{});
    return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
  }
  // Reads the bytes into a new object. The position must return to 0, since writing leaves it at
  // the end. An exception from Deserialiser passes through to the caller, as EXPECT_THROW needs.
  template <class T>
  static Ref<T> Lire(const std::string& octets) {
    Ref<T> objet(Nouveau<T>());
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    objet->Deserialiser(&f, TClasseFormat{});
    return objet;
  }
};

TEST_F(NumerosGenreFamille, GenresNameTheirTables) {
  const char* attendus[] = {"MATIERE", "RESSOURCE", "RESSOURCE", "ELEVE", "RESSOURCE", "CURSUS", "MODULE"};
  // The number of genres must not exceed the seven names above, or the loop would read past the
  // array.
  for (uint8_t g = 0; g < kNombreGenresFamilles; ++g) EXPECT_STREQ(NomTableGenreFamille(g), attendus[g]);
  EXPECT_EQ(NomTableGenreFamille(7), nullptr);
}

TEST_F(NumerosGenreFamille, ANumberTravelsAsTheIdentOfItsGenresTable) {
  // The room takes the freed article 1, with IDENT 2.
  ASSERT_FALSE(Ref<IResultat>(base->ChercherTable("RESSOURCE")->SupprimerArticle(Ressource(GenreProfesseur, "Avant"))));
  const uint32_t salle = Ressource(GenreSalle, "B12");
  // If both numbers were equal, a writer that put the article on the stream unchanged would pass
  // unnoticed.
  ASSERT_NE(Ident("RESSOURCE", salle), salle) << "the test needs an IDENT other than the article";
  Ref<TNumeroEtGenreFamille> p(Nouveau<TNumeroEtGenreFamille>());
  p->Numero = salle;
  p->Genre = GF_Salles;
  std::string octets = Ecrire(*p);
  ASSERT_GE(octets.size(), 8u);
  uint32_t ident = 0, genre = 0;
  // The last eight bytes are the IDENT and then the genre; what precedes them is not examined
  // here.
  std::memcpy(&ident, octets.data() + octets.size() - 8, 4);
  std::memcpy(&genre, octets.data() + octets.size() - 4, 4);
  EXPECT_EQ(ident, Ident("RESSOURCE", salle));
  EXPECT_EQ(genre, static_cast<uint32_t>(GF_Salles));
  Ref<TNumeroEtGenreFamille> lu = Lire<TNumeroEtGenreFamille>(octets);
  EXPECT_EQ(lu->Numero, salle);
  EXPECT_EQ(lu->Genre, GF_Salles);

  // The same IDENT in the subjects' table names nothing there.
  octets[octets.size() - 4] = GF_Matieres;
  // A known genre with an unknown IDENT is not an error: the number reads as 0.
  EXPECT_EQ(Lire<TNumeroEtGenreFamille>(octets)->Numero, 0u);
  // Overwriting the low byte is enough, the other three being zero. 7 is the first value past the
  // known genres and is refused with an exception, unlike the unknown IDENT.
  octets[octets.size() - 4] = 7;
  EXPECT_THROW(Lire<TNumeroEtGenreFamille>(octets), EFluxEndommage);
}

TEST_F(NumerosGenreFamille, AnArrayKeepsItsOptionsAndOrder) {
  const uint32_t a = Ressource(GenreClasse, "6A"), c = Ressource(GenreClasse, "6C");
  TTableauNumerosEtGenreFamille t;
  // Duplicates allowed and no sorting. Adding c, a, c then shows both options: sorting would move
  // a, and refusing duplicates would drop the last c.
  t.Numeros.reset(TArrayOfNumero::CreateAvecOptions(true, false));
  t.Numeros->Ajouter(c);
  t.Numeros->Ajouter(a);
  t.Numeros->Ajouter(c);
  t.Genre = GF_Classes;
  const std::string octets = Ecrire(t);
  Ref<TTableauNumerosEtGenreFamille> lu = Lire<TTableauNumerosEtGenreFamille>(octets);
  ASSERT_TRUE(lu->Numeros);
  EXPECT_EQ(lu->Genre, GF_Classes);
  EXPECT_TRUE(lu->Numeros->DoublonsAutorises());
  EXPECT_FALSE(lu->Numeros->ToujoursTrie());
  ASSERT_EQ(lu->Numeros->GetNombreElements(), 3);
  EXPECT_EQ(lu->Numeros->GetElements(0), c);
  EXPECT_EQ(lu->Numeros->GetElements(1), a);
  EXPECT_EQ(lu->Numeros->GetElements(2), c);

  // No array: an empty one on the stream.
  TTableauNumerosEtGenreFamille vide;
  Ref<TTableauNumerosEtGenreFamille> luVide = Lire<TTableauNumerosEtGenreFamille>(Ecrire(vide));
  // The difference between no array and an empty one is lost on the way: the reader always builds
  // an array here.
  ASSERT_TRUE(luVide->Numeros);
  EXPECT_EQ(luVide->Numeros->GetNombreElements(), 0);
}

TEST_F(NumerosGenreFamille, DamagedArraysAreRefusedBeforeAnyAllocation) {
  const uint32_t a = Ressource(GenreClasse, "6A");
  TTableauNumerosEtGenreFamille t;
  t.Numeros.reset(TArrayOfNumero::CreateAvecOptions(false, true));
  t.Numeros->Ajouter(a);
  t.Numeros->Ajouter(Ressource(GenreClasse, "6B"));
  t.Genre = GF_Classes;
  const std::string octets = Ecrire(t);
  // After the base class's part: count (4), two booleans, the genre (4),
  // then the IDENTs.
  const size_t debut = octets.size() - 2 * 4 - 4 - 2 - 4;
  // The counts are negative, far too large, or just one more than the two IDENTs present. The last
  // case has the right count but the unknown genre 7.
  struct Cas {
    int32_t nombre;
    uint32_t genre;
  // INT32_MIN: 2^31 from a writer that counts unsigned.
  } cas[] = {{-1, GF_Classes}, {INT32_MIN, GF_Classes}, {INT32_MAX, GF_Classes}, {3, GF_Classes}, {2, 7}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nombre);
    std::string abime = octets;
    std::memcpy(abime.data() + debut, &c.nombre, 4);
    // The genre lies six bytes after the count: four for the count and two for the booleans.
    std::memcpy(abime.data() + debut + 6, &c.genre, 4);
    // Lire is not used because the object must remain reachable after the exception, to check that
    // it received no array.
    Ref<TTableauNumerosEtGenreFamille> lu(Nouveau<TTableauNumerosEtGenreFamille>());
    TMemoryStream flux;
    flux.Write(abime.data(), static_cast<int32_t>(abime.size()));
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    EXPECT_THROW(lu->Deserialiser(&f, TClasseFormat{}), EFluxEndommage);
    EXPECT_FALSE(lu->Numeros) << "nothing changed";
  }
  // The intact bytes read.
  Ref<TTableauNumerosEtGenreFamille> lu = Lire<TTableauNumerosEtGenreFamille>(octets);
  // Shows that the refusals above come from the altered bytes and not from the way they were
  // written.
  ASSERT_EQ(lu->Numeros->GetNombreElements(), 2);
  EXPECT_EQ(lu->Numeros->GetElements(0), a);
}

}  // namespace
}  // namespace tq
