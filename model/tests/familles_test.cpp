// The families table: the stored layouts against the Python codec (the old
// genre codes and the copy names of old names that meet), the "CFA" family
// after a load, the walks by genre and the client routines through a fake
// family service.
#include <gtest/gtest.h>

#include <cstring>

#include "base/application/application_quorv.h"
#include "base/containers/arrays.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_operation_tableau.h"
#include "base/text/conversion.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/famille.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Index under which the base hands out the families table. If it changed, FamillesEssai would get
// another table, its cast would give null and the tests would stop on that.
constexpr int kLigneFamilles = 9;

TNetFamille* FamillesEssai(TBaseModeleConnectee& b) {
  return dynamic_cast<TNetFamille*>(b.base->TableModele(kLigneFamilles));
}

// Adds a family straight into the table, past the service. A refused record, such as a name
// already taken, gives 0 and no failure, because the uniqueness check below expects exactly that;
// the fake service uses it as well.
uint32_t AjouterFamilleEssai(TNetFamille* t, const std::string& nom, TypeGenresFamilles genres) {
  TypeFamilleMemoire f;
  // Has to come first: f is declared without an initialiser, and name and genres are not its only
  // fields.
  InitialiserFamille(f);
  SetNomFamille(f, nom);
  f.Genres = genres;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&f, article));
  return echec ? 0 : article;
}

std::vector<uint8_t> OctetsFam(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The three older layouts have the same 15 bytes, so the size cannot tell them apart; the class
// name shows which reader was chosen, and with it the meaning of the genre codes.
TEST(Familles, RegisteredByVersion) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 36, "TNetFamille"},
             {VersionModeleEssai(6, 0, 98, 0), 15, "TNetFamilleAvant7_0_0"},
             {VersionModeleEssai(4, 0, 98, 0), 15, "TNetFamilleAvant4_0_6"},
             {VersionModeleEssai(4, 0, 2, 0), 15, "TNetFamilleAvant4_0_2"}};
  for (const Cas& c : cas) {
    TBaseModeleConnectee b(c.version);
    TNetFamille* t = FamillesEssai(b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
    EXPECT_EQ(t->Nom(), "FAMILLE");
  }
}

// Takes one family through its stored form, the Python decoder, the read back and the SQL row.
// Genres are a set of bits, one per genre: GF_Matieres is code 0 and GF_Modules code 6, so the
// pair is stored as 1 + 64 = 65.
TEST(Familles, CurrentLayoutAndSqlRow) {
  TBaseModeleConnectee b;
  TNetFamille* t = FamillesEssai(b);
  const uint32_t f = AjouterFamilleEssai(t, "Langues étrangères", GenresFamilles(GF_Matieres) | GenresFamilles(GF_Modules));
  ASSERT_NE(f, 0u);
  // The name is refused although its genres differ and its case too, accented letters included:
  // uniqueness rests on the name alone.
  EXPECT_EQ(AjouterFamilleEssai(t, "LANGUES ÉTRANGÈRES", 0), 0u) << "not unique";
  TypeFamilleMemoire m;
  ASSERT_TRUE(t->LireFamille(f, m));
  // The 0xEE filling reveals a byte the write did not set, such as one after the end of the name.
  std::vector<uint8_t> s(36, 0xEE);
  ASSERT_EQ(Ref<IResultat>(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m), s.data(), 0, f)).get(),
            nullptr);
  uint32_t ident = 0;
  t->GetIdentArticle(f, ident);
  // The tool's output is compared in UTF-8, so the expected line is converted before the
  // comparison.
  EXPECT_EQ(LignePythonModele("familles.py", "decode", ChaineEnHexa(std::string(s.begin(), s.end())) + "\n"),
            Cp1252VersUtf8(std::to_string(ident) + " 65 Langues étrangères"));
  TypeFamilleMemoire lu{};
  Ref<IResultat> r(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&lu), 0));
  EXPECT_FALSE(r);
  // Compares the whole memory record, so a field the read forgot to fill counts as a difference
  // even if no line here names it.
  EXPECT_EQ(std::memcmp(&lu, &m, sizeof m), 0);

  TStructureTable sql;
  // No other table's structure is passed in, since a family refers to none.
  ASSERT_TRUE(t->DecrireStructureSQL({}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_FAMILLE");
  ASSERT_EQ(sql.Champs().size(), 3u);
  EXPECT_TRUE(sql.ChercherChamp("NOM")->NonNul());
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_FAMILLE");
  t->RemplirLigneSQL(sql, s.data());
  std::string v;
  sql.ChercherChamp("GENRES")->GetValeurSQL(v);
  EXPECT_EQ(v, "'GF_Matieres, GF_Modules'");
  // 0x7F sets bits 0 to 6, which gives the seven genres in code order.
  EXPECT_EQ(TexteGenresFamilles(0x7F),
            "GF_Matieres, GF_Professeurs, GF_Classes, GF_Eleves, GF_Salles, GF_Cursus, GF_Modules");
  EXPECT_EQ(NomGenreFamille(GF_Eleves), "GF_Eleves");
  // One past the last genre: an unknown code gives an empty name.
  EXPECT_EQ(NomGenreFamille(7), "");
}

// The records read one after the other into the table, as a file read does.
struct TLectureFamilles {
  explicit TLectureFamilles(TypeVersion version) : b(version), t(FamillesEssai(b)) {}
  // Reads one record, adds it to the table and returns the text of the read's errors, empty when
  // there were none. Adding it matters: the next read looks at the names and IDENTs already there
  // to choose its own.
  std::string Lire(const std::string& hexa, TypeFamilleMemoire& f) {
    std::memset(&f, 0, sizeof f);
    const std::vector<uint8_t> s = OctetsFam(hexa);
    Ref<IResultat> r(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&f), 0));
    uint32_t article = 0;
    // The record is added even when the read reported an error. It must be accepted, which for
    // names that meet holds only if the read has already made them distinct.
    Ref<IResultat> refus(t->CreerArticle(&f, article));
    EXPECT_FALSE(refus) << NomFamille(f);
    return r ? TexteResultatDetaille(r.get()) : std::string();
  }
  // Must stay declared before t: members are initialised in declaration order, and t is found in
  // b.
  TBaseModeleConnectee b;
  TNetFamille* t;
};

// The same stored code changes meaning with the version: 4 is a rooms family in the oldest layout,
// a teachers' family in the next and rooms again in 6.x. A record must therefore be read by the
// class of its file's version.
TEST(Familles, OlderLayoutsGenresByVersion) {
  struct Cas {
    TypeVersion version;
    // 0xFF marks a code that has no genre in that version; it is a sign for the loop below and not
    // a stored value.
    uint8_t genres[8];  // of the codes 0 to 7
  } cas[] = {
      {VersionModeleEssai(4, 0, 2, 0),
       {GF_Matieres, GF_Professeurs, GF_Classes, GF_Classes, GF_Salles, GF_Salles, GF_Professeurs, GF_Matieres}},
      {VersionModeleEssai(4, 0, 98, 0),
       {GF_Matieres, GF_Professeurs, GF_Classes, GF_Eleves, GF_Professeurs, GF_Salles, GF_Professeurs, GF_Matieres}},
      {VersionModeleEssai(6, 0, 98, 0),
       {GF_Matieres, GF_Professeurs, GF_Classes, GF_Eleves, GF_Salles, GF_Cursus, GF_Modules, 0xFF}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.version.Majeur * 1000 + c.version.Release);
    // A new base for each version, because the same eight names come back and would otherwise
    // receive copy names.
    TLectureFamilles l(c.version);
    std::string entree;
    // One input line per code, the code followed by a name that no other line uses.
    for (int code = 0; code < 8; ++code) entree += std::to_string(code) + " Famille " + std::to_string(code) + "\n";
    const std::vector<std::string> hexa = LignesPython("familles.py", "encode", entree, "model/tests/tools");
    ASSERT_EQ(hexa.size(), 8u);
    uint32_t ident = 0;
    for (int code = 0; code < 8; ++code) {
      TypeFamilleMemoire f;
      const std::string erreurs = l.Lire(hexa[static_cast<size_t>(code)], f);
      EXPECT_EQ(NomFamille(f), "Famille " + std::to_string(code));
      EXPECT_GT(f.Ident, ident);  // new, in reading order
      ident = f.Ident;
      if (c.genres[code] == 0xFF) {
        // A 6.x genre that names none: no genre, and said.
        EXPECT_EQ(f.Genres, 0);
        EXPECT_NE(erreurs.find("genre 7 inconnu"), std::string::npos) << erreurs;
      } else {
        EXPECT_EQ(f.Genres, GenresFamilles(static_cast<TypeGenreFamilles>(c.genres[code]))) << code;
        EXPECT_EQ(erreurs, "");
      }
    }
  }
}

// Names are compared without regard to case. SALLE meets Salle and becomes "SALLE (1)"; salle
// meets Salle, then the copy name (1), and takes (2). Each keeps its own spelling and its own
// genre, so the families are not merged.
TEST(Familles, OldNamesThatMeetTakeCopyNames) {
  TLectureFamilles l(VersionModeleEssai(4, 0, 2, 0));
  const std::vector<std::string> hexa =
      LignesPython("familles.py", "encode", "3 Salle\n4 SALLE\n5 salle\n1 Nom de treize car\n", "model/tests/tools");
  ASSERT_EQ(hexa.size(), 4u);
  TypeFamilleMemoire f;
  l.Lire(hexa[0], f);
  EXPECT_EQ(NomFamille(f), "Salle");
  EXPECT_EQ(f.Genres, GenresFamilles(GF_Classes));
  l.Lire(hexa[1], f);
  EXPECT_EQ(NomFamille(f), "SALLE (1)");
  EXPECT_EQ(f.Genres, GenresFamilles(GF_Salles));
  l.Lire(hexa[2], f);
  EXPECT_EQ(NomFamille(f), "salle (2)");
  l.Lire(hexa[3], f);
  // The input has 17 characters; the older layout keeps the first 13.
  EXPECT_EQ(NomFamille(f), "Nom de treize");  // 13 characters
}

// ------------------------------------------------------- the current base

struct TAppelsServiceFamille {
  // Each call as one line of text: the function's name, then its arguments, in the order received.
  std::vector<std::string> appels;
  // echec makes the fake service answer with an error, exception makes it throw; a test sets them
  // between calls.
  bool echec = false;
  bool exception = false;
};

class FamillesBaseCourante : public EssaiBaseCouranteModele {
 protected:
  // Installs a fake service in the hooks shared by the whole program. The lambdas hold this
  // fixture's address, so they may not outlive it; TearDown removes them.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    familles = TableFamilleCourante();
    ASSERT_NE(familles, nullptr);
    TServiceFamilleModele& s = CrochetsModele().ServiceFamille;
    // Really adds the family on success, because the code under test and the tests look it up by
    // name afterwards. On a refusal the number given back is 0.
    s.Creer = [this](uint8_t genres, const std::string& nom, uint32_t& creee) -> IResultat* {
      Noter("Creer " + std::to_string(genres) + " " + nom);
      creee = service.echec ? 0 : AjouterFamilleEssai(familles, nom, genres);
      return service.echec ? TErreur::Create("refus") : nullptr;
    };
    // Notes the request but leaves the table alone, so a family keeps its old name after a
    // successful call.
    s.ModifierNom = [this](uint32_t famille, const std::string& nom) -> IResultat* {
      Noter("ModifierNom " + std::to_string(famille) + " " + nom);
      return service.echec ? TErreur::Create("refus") : nullptr;
    };
    // Refuses each time, to show that the work after a load carries on in spite of it.
    s.AjouterGenre = [this](uint32_t famille, uint8_t genre) -> IResultat* {
      Noter("AjouterGenre " + std::to_string(famille) + " " + std::to_string(genre));
      return TErreur::Create("refus ignoré");
    };
    // On failure the result names the last family of the list as the one refused. back() needs a
    // list that is not empty, which holds because the client routine does not call the service for
    // an empty one.
    s.SupprimerTableau = [this](const std::vector<uint32_t>& liste, uint8_t option) -> IResultat* {
      std::string texte = "SupprimerTableau " + std::to_string(option);
      for (uint32_t f : liste) texte += " " + std::to_string(f);
      Noter(texte);
      if (!service.echec) return nullptr;
      auto* r = Nouveau<TResultatOperationTableau>();
      r->AjouterArticleEnErreur(liste.back());
      return r;
    };
  }
  // The hooks are emptied before the base is taken down, so that nothing done there can reach this
  // fixture through them.
  void TearDown() override {
    CrochetsModele().ServiceFamille = {};
    EssaiBaseCouranteModele::TearDown();
  }
  // Notes the call before throwing, so a failed call is still on record.
  void Noter(const std::string& appel) {
    service.appels.push_back(appel);
    if (service.exception) throw Exception("service absent");
  }
  // Switches the setting in the current base's own parameters; ApresChargement and
  // EstArticleParDefaut then answer according to it.
  void ActiverCFA(bool valeur) {
    auto* cfg = dynamic_cast<TParametresConfiguration*>(GetBaseCourante()->EnsembleParametres("CFG"));
    ASSERT_NE(cfg, nullptr);
    cfg->SetActivationCFA(valeur);
  }
  uint32_t Courante() const { return XiArticleCourant(familles->GetXi()); }

  TTraducteurModeleEssai traducteur;
  TNetFamille* familles = nullptr;
  TAppelsServiceFamille service;
};

// Calls ApresChargement again and again on the same table and compares the service calls it makes.
// The list is cleared between steps, so each comparison covers one step.
TEST_F(FamillesBaseCourante, TheCFAFamilyAfterALoad) {
  // CFA counters off: nothing but the rename of "CCCA" holding subjects.
  familles->ApresChargement();
  EXPECT_TRUE(service.appels.empty());
  // Written "Ccca" to show that the old name is recognised whatever its case; holding the
  // subjects' genre is what makes it eligible for the rename.
  const uint32_t ccca = AjouterFamilleEssai(familles, "Ccca", GenresFamilles(GF_Matieres));
  familles->ApresChargement();
  EXPECT_EQ(service.appels, std::vector<std::string>{"ModifierNom " + std::to_string(ccca) + " CFA"});

  // On: made with the subjects' genre when missing...
  Ref<IResultat>(familles->SupprimerArticle(ccca));
  // The earlier family had to go first, since the fake rename left it its name and the two would
  // clash. Under the rooms genre this one must cause no ModifierNom call.
  AjouterFamilleEssai(familles, "CCCA", GenresFamilles(GF_Salles));  // not a subjects' family: kept
  ActiverCFA(true);
  service.appels.clear();
  familles->ApresChargement();
  // The 1 is the set of genres with the bit of GF_Matieres alone.
  EXPECT_EQ(service.appels, std::vector<std::string>{"Creer 1 CFA"});
  const uint32_t cfa = familles->NumeroFamilleDeNom("cfa");
  ASSERT_NE(cfa, 0u);
  EXPECT_TRUE(familles->EstArticleParDefaut(cfa));
  // ... kept when it holds it, given it otherwise (a refusal ignored).
  service.appels.clear();
  familles->ApresChargement();
  EXPECT_TRUE(service.appels.empty());
  TypeFamilleMemoire f;
  familles->LireFamille(cfa, f);
  // Replaces the genres, so the family no longer holds subjects and the next pass must ask for
  // that genre.
  f.Genres = GenresFamilles(GF_Eleves);
  Ref<IResultat>(familles->ModifierArticle(cfa, &f));
  familles->ApresChargement();
  // The last 0 is the code of GF_Matieres, not a set of bits: AjouterGenre takes one genre, where
  // Creer takes the set and received 1.
  EXPECT_EQ(service.appels, std::vector<std::string>{"AjouterGenre " + std::to_string(cfa) + " 0"});

  // Off, "CFA" is an ordinary family.
  ActiverCFA(false);
  EXPECT_FALSE(familles->EstArticleParDefaut(cfa));
}

// Routine for the walk: it reads the table's current record, so the walk must have placed the
// cursor on the family before the call. Answering false lets the walk go on.
bool NoterFamille(void* argument) {
  static_cast<std::vector<std::string>*>(argument)->push_back(NomFamille(*TableFamilleCourante()->Courant()));
  return false;
}

// The families are created out of alphabetical order, so name order (arts, Musique, Zoologie) and
// article order (Zoologie, arts, Musique) give different lists.
TEST_F(FamillesBaseCourante, WalksCountsAndRanksByGenre) {
  const uint32_t z = AjouterFamilleEssai(familles, "Zoologie", GenresFamilles(GF_Matieres));
  const uint32_t a = AjouterFamilleEssai(familles, "arts", GenresFamilles(GF_Matieres) | GenresFamilles(GF_Salles));
  const uint32_t sans = AjouterFamilleEssai(familles, "Aucun genre", 0);
  const uint32_t m = AjouterFamilleEssai(familles, "Musique", GenresFamilles(GF_Matieres));
  std::vector<std::string> noms;
  // The cursor starts on a family without the genre, which the walk does not visit, so finding it
  // there afterwards shows that it was put back.
  XiLire(familles->GetXi(), sans);
  EXPECT_FALSE(PourChaqueFamilleDeGenre(GF_Matieres, &NoterFamille, &noms, true));
  EXPECT_EQ(noms, (std::vector<std::string>{"arts", "Musique", "Zoologie"}));
  EXPECT_EQ(Courante(), sans);
  EXPECT_EQ(CompterFamillesDeGenre(GF_Matieres), 3u);
  EXPECT_EQ(CompterFamillesDeGenre(GF_Salles), 1u);
  EXPECT_EQ(CompterFamillesDeGenre(GF_Cursus), 0u);
  // The 42 must disappear: the list is replaced, and the count returned is its new size.
  std::vector<uint32_t> liste{42};
  EXPECT_EQ(ListerFamillesDeGenre(GF_Matieres, liste), 3);
  EXPECT_EQ(liste, (std::vector<uint32_t>{z, a, m}));  // article order
  EXPECT_EQ(GetRangFamilleDeGenre(GF_Matieres), 0u);   // "Aucun genre" is current
  XiLire(familles->GetXi(), z);
  // Ranks start at 1 and follow the names: Zoologie is third although it was created first. 0
  // means that the current family lacks the genre, as for the rooms below.
  EXPECT_EQ(GetRangFamilleDeGenre(GF_Matieres), 3u);
  EXPECT_EQ(GetRangFamilleDeGenre(GF_Salles), 0u);

  // Searches: exactly the name, ignoring case; never "Musique" for "Mus".
  EXPECT_EQ(ChercherFamilleParNom("ARTS", GF_Salles), a);
  // The name exists but not with this genre, which counts as not found. Searches by
  // ChercherFamilleParNom leave the cursor alone.
  EXPECT_EQ(ChercherFamilleParNom("arts", GF_Eleves), 0u);
  EXPECT_EQ(Courante(), z);
  // This form moves the cursor when it finds the family and leaves it in place when it does not.
  EXPECT_FALSE(ChercherFamilleDeGenre("Mus", GF_Matieres));
  EXPECT_EQ(Courante(), z);
  EXPECT_TRUE(ChercherFamilleDeGenre("musique", GF_Matieres));
  EXPECT_EQ(Courante(), m);
  // Searches without regard to genre, returns the article and makes the family current.
  EXPECT_EQ(ChercherFamilleDeNom("aucun GENRE"), sans);
  EXPECT_EQ(Courante(), sans);
  EXPECT_EQ(ChercherFamilleDeNom("Absente"), 0u);
}

// The client routines turn what the service does into a plain yes or no: an error result, an
// exception and an absent service all come back as false.
TEST_F(FamillesBaseCourante, ClientRoutines) {
  EXPECT_TRUE(CreerFamilleParService(GenresFamilles(GF_Eleves), "Internes"));
  const uint32_t internes = familles->NumeroFamilleDeNom("Internes");
  // A created family becomes the current one, which is what lets the next call rename it without
  // naming it.
  EXPECT_EQ(Courante(), internes);
  EXPECT_TRUE(ModifierNomFamilleCouranteParService("Pensionnaires"));
  EXPECT_EQ(service.appels.back(), "ModifierNom " + std::to_string(internes) + " Pensionnaires");

  std::vector<uint32_t> refus;
  service.appels.clear();
  // Nothing to delete counts as success, and the service is not called.
  EXPECT_TRUE(SupprimerFamillesParService({}, refus));
  EXPECT_TRUE(service.appels.empty());
  EXPECT_TRUE(SupprimerFamillesParService({internes}, refus));
  EXPECT_EQ(service.appels.back(), "SupprimerTableau 1 " + std::to_string(internes));
  service.echec = true;
  // The fake blames the last of the list, so 77 must arrive in refus and internes must not. 77
  // need not exist, as the fake does not look it up.
  EXPECT_FALSE(SupprimerFamillesParService({internes, 77}, refus));
  EXPECT_EQ(refus, std::vector<uint32_t>{77});
  EXPECT_FALSE(CreerFamilleParService(GenresFamilles(GF_Eleves), "Refusée"));
  EXPECT_FALSE(ModifierNomFamilleParService(internes, "X"));
  service.echec = false;
  // Now the fake throws instead of answering; the exception may not leave the client routines.
  service.exception = true;
  EXPECT_FALSE(CreerFamilleParService(GenresFamilles(GF_Eleves), "Levée"));
  EXPECT_FALSE(ModifierNomFamilleParService(internes, "X"));
  EXPECT_FALSE(SupprimerFamillesParService({internes}, refus));
  // No service: false.
  CrochetsModele().ServiceFamille = {};
  // With the hooks emptied there is no function to call, and the routine must notice this before
  // trying.
  EXPECT_FALSE(CreerFamilleParService(GenresFamilles(GF_Eleves), "Sans service"));
}

}  // namespace
}  // namespace tq
