// The web-publication settings: the stored layout against the Python codec
// (both readers), the value texts, the built-in tree, its pass through a
// recording service (built once, then nothing; user changes kept, defaults
// restored, strangers and changed types deleted, a refused creation), the
// pass after a load of the base (the establishment read after the table, a
// damaged table left alone), the look-ups and the SQL rows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/etablissements.h"
#include "model/entities/publication_internet.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;
using V = TypePublicationSurInternetMemoire;

// Gives the Python codec one command and one input line; the newline is added here, so callers
// pass the hex or JSON text without it.
std::string CodecPublication(const std::string& commande, const std::string& ligne) {
  return LignePythonModele("publication_internet.py", commande, ligne + "\n");
}

// Encodes a memory record through the table's own writer and returns the stored bytes as hex for
// the codec. The buffer starts filled with 0xEE so that a byte the writer skips would show up as
// EE instead of passing for a zero.
std::string StockePublication(TNetXiTQ* t, const V& v) {
  std::vector<uint8_t> s(static_cast<size_t>(t->GetTailleEnregistrement()), 0xEE);
  // An empty Ref<IResultat> means success throughout these tests; a non-empty one carries the
  // error text.
  Ref<IResultat> r(t->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&v), s.data(), 0, 0));
  EXPECT_FALSE(r) << TexteResultatDetaille(r.get());
  return ChaineEnHexa(std::string(s.begin(), s.end()));
}

TEST(PublicationSurInternet, RegisteredWithTheReaderOfTheStoredVersion) {
  struct Cas {
    TypeVersion version;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), "TNetPublicationSurInternet"},
             {VersionModeleEssai(6, 0, 99, 0), "TNetPublicationSurInternet"},
             {VersionModeleEssai(6, 0, 5, 0), "TNetPublicationSurInternetAvant7_0_0"}};
  for (const Cas& c : cas) {
    auto b = std::make_unique<TBaseModeleEssai>();
    b->SetVersionBase(c.version, true);
    b->CreerParametresBase();
    TNetPublicationSurInternet* t = TablePublicationSurInternetDe(b.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Nom(), "PUBLICATIONSURINTERNET");
    EXPECT_EQ(t->GetTailleEnregistrement(), 560);
    EXPECT_EQ(t->NomClasse(), c.classe);
  }
}

TEST(PublicationSurInternet, ValueTexts) {
  // The colour integer holds red in its low byte, so the text reverses the byte order: 0x00ABCDEF
  // gives EF, CD, AB.
  EXPECT_EQ(THttpChaine::CouleurEnChaine(0x000099), "#990000");
  EXPECT_EQ(THttpChaine::CouleurEnChaine(0x00ABCDEF), "#EFCDAB");
  EXPECT_EQ(THttpChaine::CouleurEnChaine(0x7F000000), "#000000") << "the high byte is no colour";
  EXPECT_EQ(THttpChaine::BooleenEnChaine(true), "true");
  EXPECT_EQ(THttpChaine::BooleenEnChaine(false), "false");
  // The second number is a minimum width: 7 over 3 is padded to "007", while 1234 over 2 keeps its
  // four digits.
  struct CasEntier {
    int64_t valeur;
    int longueur;
    const char* texte;
  } entiers[] = {{7, 3, "007"}, {7, 0, "7"}, {1234, 2, "1234"}, {0, 1, "0"}, {-5, 0, "-5"}};
  for (const CasEntier& c : entiers) EXPECT_EQ(THttpChaine::EntierEnChaine(c.valeur, c.longueur), c.texte);
  // Parsing is all or nothing: a trailing letter, a blank on either side, a hex prefix or a value
  // above 2147483647 gives 0. A result of 0 therefore does not tell a real zero from a refused
  // text.
  struct CasTexte {
    const char* texte;
    int32_t valeur;
  } textes[] = {{"12a", 0},  {"12", 12}, {"-12", -12}, {"+3", 3},         {"", 0},
                {" 12", 0},  {"12 ", 0}, {"0x10", 0},  {"2147483647", 2147483647}, {"2147483648", 0}};
  for (const CasTexte& c : textes) EXPECT_EQ(THttpChaine::ChaineEnEntier(c.texte), c.valeur) << c.texte;

  // Week n is character n-1 of a text of 52 characters, so weeks 1 and 52 give a 1 at each end
  // with 50 zeros between.
  TypeDomaineHebdomadaire semaines{};
  semaines.Inclure(1);
  semaines.Inclure(52);
  const std::string domaine = THttpChaine::DomaineEnChaine(semaines);
  EXPECT_EQ(domaine, "1" + std::string(50, '0') + "1");
  EXPECT_EQ(THttpChaine::DomaineEnChaine(DOMAINE_COMPLET), std::string(52, '1'));

  // Element n is character n-1, and the length asked cuts the text. Over 80, element 87 falls
  // outside; over 90, the 2 characters "01" and 84 zeros put it at character 87, followed by three
  // zeros.
  TypeChampsDeBits champs;
  champs.set(0);  // element 0 is never written
  champs.set(2);
  champs.set(87);
  EXPECT_EQ(THttpChaine::ChampsDeBitsEnChaine(champs, 80), "01" + std::string(78, '0'));
  EXPECT_EQ(THttpChaine::ChampsDeBitsEnChaine(champs, 90), "01" + std::string(84, '0') + "1000")
      << "elements 88 and above are absent";
  EXPECT_EQ(THttpChaine::ChampsDeBitsEnChaine(champs, 0), "");
}

// Checks the rules that the building pass relies on. Parent is an index into this same vector,
// negative for a root, and not an IDENT of the table.
TEST(PublicationSurInternet, TheBuiltInTreeHolds1046VariablesUnderCategories) {
  const std::vector<TVariableParDefaut>& arbre = ArbreParDefaut();
  EXPECT_EQ(arbre.size(), 1046u);
  // The key of a variable is its parent, name and index. Two entries sharing it could not be told
  // apart by ChercherVariable, which looks up by these three.
  std::set<std::tuple<int32_t, std::string, uint32_t>> cles;
  std::map<std::string, int> racines;
  int racine = -1;
  for (size_t i = 0; i < arbre.size(); ++i) {
    const TVariableParDefaut& v = arbre[i];
    SCOPED_TRACE(v.Nom + "[" + std::to_string(v.Indice) + "] at " + std::to_string(i));
    if (v.Parent < 0) {
      racine = static_cast<int>(i);
      ++racines[v.Nom];
      EXPECT_EQ(v.Type, TypeHttpCategorie);
      EXPECT_TRUE(v.Publie);
    } else {
      // A parent stands before its children, so a single forward walk can create the tree with
      // each parent's IDENT already known. This is an ASSERT because the next line uses the value
      // as an index.
      ASSERT_LT(v.Parent, static_cast<int32_t>(i));
      EXPECT_EQ(arbre[static_cast<size_t>(v.Parent)].Type, TypeHttpCategorie);
    }
    EXPECT_FALSE(v.Nom.empty());
    // The limits of 30 and 255 are the capacities of the short-string fields Nom and Valeur that
    // receive these texts.
    EXPECT_LE(v.Nom.size(), 30u);
    EXPECT_LE(v.Valeur.size(), 255u);
    EXPECT_TRUE(cles.insert({v.Parent, v.Nom, v.Indice}).second) << "declared twice";
    // LongueurMotDePasse is the one entry created with the modified flag already set, which keeps
    // later passes from putting its value back.
    EXPECT_EQ(v.Modifie, v.Nom == "LongueurMotDePasse");
    if (v.Type == TypeHttpCategorie) { EXPECT_EQ(v.Valeur, ""); }
    if (v.Type == TypeHttpBoolean) { EXPECT_TRUE(v.Valeur == "true" || v.Valeur == "false") << v.Valeur; }
    if (v.Type == TypeHttpColor) { EXPECT_EQ(v.Valeur.size(), 7u); }
    if (v.Type == TypeHttpDomaine) { EXPECT_EQ(v.Valeur, std::string(52, '1')); }
    if (v.Type == TypeHttpEnsemble) { EXPECT_EQ(v.Valeur, "01" + std::string(78, '0')); }
    if (v.Nom == "MotDePasse") { EXPECT_FALSE(v.Publie); }
  }
  (void)racine;
  // Counts the roots by name: the same name may appear several times at the top, told apart by its
  // index, as with the four Espace entries.
  EXPECT_EQ(racines, (std::map<std::string, int>{{"Divers", 1},
                                                 {"PageAccueil", 1},
                                                 {"Espace", 4},
                                                 {"PlanningGeneral", 1},
                                                 {"Ressource", 4},
                                                 {"OngletGeneral", 6},
                                                 {"RechercheGenerale", 2},
                                                 {"TraductionGenerale", 1}}));
}

// ------------------------------------------------------------ the service

// The publication service as the client routines reach it, applied to the
// local table and counted.
class PublicationCourante : public EssaiBaseCouranteModele {
 protected:
  // Installs lambdas in the shared client hooks, so that what CreerArbreParDefaut asks of the
  // service lands in the local table and is recorded. A fatal failure in the base class's SetUp
  // only leaves that function, hence the explicit check before the table is used.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    table = TablePublicationSurInternetCourante();
    ASSERT_NE(table, nullptr);
    TRoutinesParService& c = CrochetsModele().Client;
    // Counted before the refusal test, so creations holds the requests made and not the records
    // created. On success XiLire makes the new article the current one; a failed creation, or an
    // article number of 0, is reported as false.
    c.CreerPublicationSurInternet = [this](uint32_t pere, const std::string& nom, uint32_t indice,
                                           const std::string& valeur, uint8_t type, bool publie, bool modifie) {
      ++creations;
      if (refuser && refuser(nom, indice)) return false;
      V v =
          THttpParametres::EnregistrementDeCreation(pere, nom, indice, valeur, type, publie, modifie);
      uint32_t article = 0;
      Ref<IResultat> echec(table->CreerArticle(&v, article));
      return !echec && article && XiLire(table->GetXi(), article);
    };
    // Works on the article under the table's cursor, so the caller must have placed it there
    // first. When modifie is false the default follows the value, which leaves both fields equal
    // after a default is restored.
    c.ModifierValeurPublicationSurInternetCourante = [this](const std::string& valeur, bool modifie) {
      V v;
      if (!Courante(v, "valeur ")) return false;
      v.Valeur = Type_ChaineCourte255::DepuisTexte(valeur);
      if (!modifie) v.ValeurParDefaut = v.Valeur;
      v.Modifie = modifie;
      return !Ref<IResultat>(table->ModifierArticle(XiArticleCourant(table->GetXi()), &v));
    };
    // Touches the published flag and the modified flag only; the value and its default are written
    // back as they were read.
    c.ModifierPubliePublicationSurInternetCourante = [this](bool publie, bool modifie) {
      V v;
      if (!Courante(v, "publie ")) return false;
      v.Publie = publie;
      v.Modifie = modifie;
      return !Ref<IResultat>(table->ModifierArticle(XiArticleCourant(table->GetXi()), &v));
    };
    // The record is read before the deletion because its name is what goes into the log.
    c.SupprimerPublicationSurInternetCourante = [this] {
      V v;
      if (!Courante(v, "supprimer ")) return false;
      return !Ref<IResultat>(table->SupprimerArticle(XiArticleCourant(table->GetXi())));
    };
  }
  // The hooks outlive the fixture and their lambdas capture this, so they are emptied before the
  // fixture goes away.
  void TearDown() override {
    TRoutinesParService& c = CrochetsModele().Client;
    c.CreerPublicationSurInternet = nullptr;
    c.ModifierValeurPublicationSurInternetCourante = nullptr;
    c.ModifierPubliePublicationSurInternetCourante = nullptr;
    c.SupprimerPublicationSurInternetCourante = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  // Reads the record under the cursor and logs the call as verb plus variable name, such as
  // "publie AdresseLogoEtablissement". Nothing is logged when there is no such record, but a call
  // whose later write fails stays in the log.
  bool Courante(V& v, const std::string& appel) {
    const uint32_t article = XiArticleCourant(table->GetXi());
    if (!table->GetArticle(article, &v)) return false;
    appels.push_back(appel + v.Nom.Texte());
    return true;
  }
  // Called before a pass so that the counts that follow belong to that pass alone. It leaves
  // refuser in place.
  void Oublier() {
    creations = 0;
    appels.clear();
  }
  // The article of a path of (name, index) from a root; 0 when absent.
  uint32_t Chemin(std::initializer_list<std::pair<const char*, uint32_t>> chemin) {
    // Walks down one level at a time. Children name their parent by IDENT, not by article number,
    // so each record found has to be read to get the IDENT for the next step. The search starts
    // from 0, the parent of the roots.
    uint32_t pere = 0, article = 0;
    for (const auto& [nom, indice] : chemin) {
      article = table->ChercherVariable(pere, nom, indice);
      V v;
      if (!table->GetArticle(article, &v)) return 0;
      pere = v.Ident;
    }
    return article;
  }
  // A failed read marks the test as failed but does not stop it; starting from a zeroed record
  // gives the caller's comparisons defined bytes to work on.
  V Lue(uint32_t article) {
    V v{};
    EXPECT_TRUE(table->GetArticle(article, &v));
    return v;
  }
  // Writes straight to the table, bypassing the hooks, so appels does not move. Modifie changes
  // only if the callback sets it, which is how a test simulates a change with or without the user
  // flag.
  void Changer(uint32_t article, const std::function<void(V&)>& changement) {
    V v = Lue(article);
    changement(v);
    ASSERT_FALSE(Ref<IResultat>(table->ModifierArticle(article, &v)));
  }
  // Plants a record without the service, so creations does not count it. The parent is an IDENT, 0
  // for a root, and the result is an article number, 0 on failure.
  uint32_t Creer(uint32_t pere, const std::string& nom, uint32_t indice, TypeHttpVariable type,
                 const std::string& valeur) {
    V v;
    THttpParametres::ViderEnregistrement(v);
    v.IdentPere = pere;
    v.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    v.Indice = indice;
    v.TypeVariable = type;
    v.Valeur = v.ValeurParDefaut = Type_ChaineCourte255::DepuisTexte(valeur);
    v.Publie = 1;
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&v, article));
    return echec ? 0 : article;
  }
  // The base written as the data server's stream and read back from those
  // bytes as from its own files (the after-load reactions run).
  Ref<IResultat> Recharger(const std::function<void(std::string&)>& abimer = nullptr) {
    // The bytes are taken before CreerParametresBase resets the base, and abimer alters this copy
    // only, after the base has been written out whole.
    std::string octets = EcrireBaseModele(*base);
    if (abimer) abimer(octets);
    base->CreerParametresBase();
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    // Back to the start, as writing has left the position at the end of the data.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    // Cleared just before the load, so the counts afterwards show what the after-load pass asked
    // for.
    Oublier();
    Ref<IResultat> r(base->Lire(&f, nullptr));
    table = TablePublicationSurInternetCourante();
    return r;
  }
  // Every variable deleted, without the service.
  void ViderPublications() {
    // The article numbers are gathered first and deleted afterwards, so the iterator does not run
    // over a table that is changing under it.
    std::vector<uint32_t> articles;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, table->GetXi(), 0);
    while (XiIterateurSuivant(it)) articles.push_back(it.Article);
    for (uint32_t a : articles) Ref<IResultat>(table->SupprimerArticle(a));
    ASSERT_EQ(table->NombreArticles(), 0u);
  }
  // Turns an article number into the IDENT that children store in IdentPere; Creer and
  // GetIdentCategorie work with the latter.
  uint32_t Ident(uint32_t article) {
    uint32_t ident = 0;
    table->GetIdentArticle(article, ident);
    return ident;
  }

  TNetPublicationSurInternet* table = nullptr;
  // Number of creations asked of the service since the last Oublier, refused ones included.
  int creations = 0;
  // The modifications and deletions asked since the last Oublier, in order, each as verb and name.
  std::vector<std::string> appels;
  // Returns true to refuse the creation of that name and index; when empty, no creation is refused
  // this way.
  std::function<bool(const std::string& nom, uint32_t indice)> refuser;
};

TEST_F(PublicationCourante, StoredRecordsAsTheCodecReadsThemAndBack) {
  V v;
  THttpParametres::ViderEnregistrement(v);
  v.IdentPere = 77;
  v.Nom = Type_ChaineCourte30::DepuisTexte("Entete.CouleurFond");
  v.Indice = 3;
  v.TypeVariable = TypeHttpColor;
  v.Valeur = Type_ChaineCourte255::DepuisTexte("#FDDBBA");
  // The accented letter is stored as the single byte 0xC9, which the codec prints as \xc9.
  v.ValeurParDefaut = Type_ChaineCourte255::DepuisTexte("Éa");
  v.Publie = 1;
  v.Modifie = 1;
  uint32_t article = 0;
  ASSERT_FALSE(Ref<IResultat>(table->CreerArticle(&v, article)));
  // Read back because the creation gives the record its Ident, which the expected text and the
  // comparison need.
  ASSERT_TRUE(table->GetArticle(article, &v));
  const std::string stocke = StockePublication(table, v);
  EXPECT_EQ(CodecPublication("decode", stocke),
            R"(default=\xc9a ident=)" + std::to_string(v.Ident) +
                " index=3 modified=1 name=Entete.CouleurFond parent=77 published=1 tail= type=4 "
                "type_name=TypeHttpColor value=#FDDBBA");
  V lu;
  EXPECT_EQ(LireEnregistrementEssai(table, stocke, lu), "");
  // Numero is copied over because it is not compared here. The memcmp then covers every other byte
  // of the structure, including those behind the end of each short text, so reader and creation
  // must leave the same bytes there.
  lu.Numero = v.Numero;
  EXPECT_EQ(std::memcmp(&lu, &v, sizeof v), 0);
}

TEST_F(PublicationCourante, AnOldBaseRecordAndStringsWiderThanTheirFieldsAreCut) {
  // A name whose length byte says 200 for a field of 30, every byte not
  // written filled.
  const std::string json = R"({"ident": 12, "parent": 4, "name": ")" + std::string(40, 'N') +
                           R"(", "name_length": 200, "index": 2, "value": ")" + std::string(255, 'v') +
                           R"(", "default": "d", "type": 3, "published": 1, "modified": 0, "filler": 170})";
  const std::string stocke = CodecPublication("encode", json);
  // A second base of an older version supplies the older reader; both readers then get the same
  // stored bytes and must give the same record.
  auto ancienne = std::make_unique<TBaseModeleEssai>();
  ancienne->SetVersionBase(VersionModeleEssai(6, 0, 5, 0), true);
  ancienne->CreerParametresBase();
  TNetPublicationSurInternet* avant7 = TablePublicationSurInternetDe(ancienne.get());
  ASSERT_NE(avant7, nullptr);
  for (TNetXiTQ* t : std::initializer_list<TNetXiTQ*>{table, avant7}) {
    SCOPED_TRACE(t->NomClasse());
    V lu;
    EXPECT_EQ(LireEnregistrementEssai(t, stocke, lu), "");
    EXPECT_EQ(lu.Ident, 12u);
    EXPECT_EQ(lu.IdentPere, 4u);
    // The stored length of 200 is brought down to the field's capacity, and the 40 letters N to
    // the 30 that fit.
    EXPECT_EQ(lu.Nom.Octets[0], 30);
    EXPECT_EQ(lu.Nom.Texte(), std::string(30, 'N'));
    EXPECT_EQ(lu.Indice, 2u);
    EXPECT_EQ(lu.Valeur.Texte(), std::string(255, 'v'));
    EXPECT_EQ(lu.ValeurParDefaut.Texte(), "d");
    // Octets[0] is the length and Octets[1] the letter d, so Octets[2] is the first byte after the
    // text. It was filler 170 in the stored record and must come out as 0.
    EXPECT_EQ(lu.ValeurParDefaut.Octets[2], 0) << "zero-filled after the text";
    EXPECT_EQ(lu.TypeVariable, TypeHttpString);
    EXPECT_EQ(lu.Publie, 1);
    EXPECT_EQ(lu.Modifie, 0);
    // Written back in the current layout: the cut text, zeros elsewhere.
    EXPECT_EQ(CodecPublication("decode", StockePublication(table, lu)),
              "default=d ident=12 index=2 modified=0 name=" + std::string(30, 'N') +
                  " parent=4 published=1 tail= type=3 type_name=TypeHttpString value=" + std::string(255, 'v'));
  }
  // A type that no variable has: an error of the record.
  V lu;
  // LireEnregistrementEssai returns the error text, empty on success, so both readers are expected
  // to name the faulty type instead of accepting it.
  const std::string inconnu = CodecPublication("encode", R"({"ident": 13, "name": "X", "type": 16})");
  EXPECT_NE(LireEnregistrementEssai(table, inconnu, lu).find("TypeVariable 16 incorrect"), std::string::npos);
  EXPECT_NE(LireEnregistrementEssai(avant7, inconnu, lu).find("TypeVariable 16 incorrect"), std::string::npos);
}

TEST_F(PublicationCourante, TheTreeIsBuiltOnceThroughTheServiceThenNothingIsCalled) {
  table->CreerArbreParDefaut();
  // On an empty table each entry of the tree costs exactly one creation and no correction
  // afterwards.
  EXPECT_EQ(creations, 1046);
  // The message is evaluated only when the check fails, that is when the list has an element, so
  // front() is not called on an empty vector.
  EXPECT_TRUE(appels.empty()) << appels.front();
  EXPECT_EQ(table->NombreArticles(), 1046u);
  const uint32_t nom = Chemin({{"Divers", 0}, {"NomEtablissement", 0}});
  ASSERT_NE(nom, 0u);
  // This value comes from the establishment and not from a constant of the tree, which is why a
  // renamed establishment leads to a correction on a later pass.
  EXPECT_EQ(Lue(nom).Valeur.Texte(), TEtablissement::GetNomPrincipal());
  const uint32_t entete = Chemin({{"PageAccueil", 0}, {"Entete.CouleurFond", 0}});
  ASSERT_NE(entete, 0u);
  EXPECT_EQ(Lue(entete).Valeur.Texte(), "#990000");
  EXPECT_EQ(Lue(entete).TypeVariable, TypeHttpColor);
  const uint32_t motDePasse = Chemin({{"Espace", 0}, {"Onglet", 2}, {"MotDePasse", 0}});
  ASSERT_NE(motDePasse, 0u);
  EXPECT_EQ(Lue(motDePasse).Publie, 0);
  EXPECT_EQ(Lue(Chemin({{"Ressource", 1}, {"Affichage", 1}})).Publie, 0);
  EXPECT_EQ(Lue(Chemin({{"Ressource", 1}, {"Affichage", 2}, {"Genre", 9}, {"Position", 0}})).Valeur.Texte(), "1");
  EXPECT_EQ(THttpParametres::GetLongueurMotDePasse(), 12);
  EXPECT_TRUE(Lue(Chemin({{"Espace", 0}, {"LongueurMotDePasse", 0}})).Modifie);

  // A second pass over an unchanged tree must ask nothing, otherwise every load would send
  // needless calls to the service.
  Oublier();
  table->CreerArbreParDefaut();
  EXPECT_EQ(creations, 0);
  EXPECT_TRUE(appels.empty()) << appels.front();
  EXPECT_EQ(table->NombreArticles(), 1046u);
}

TEST_F(PublicationCourante, UserChangesKeptDefaultsRestoredOthersDeleted) {
  table->CreerArbreParDefaut();
  const uint32_t accueil = Chemin({{"PageAccueil", 0}});
  const uint32_t espace = Chemin({{"Espace", 0}});
  const uint32_t garde = Chemin({{"Espace", 0}, {"CouleurFond", 0}});
  const uint32_t valeur = Chemin({{"PageAccueil", 0}, {"EnteteHauteurPourcentage", 0}});
  const uint32_t publie = Chemin({{"PageAccueil", 0}, {"AdresseLogoEtablissement", 0}});
  const uint32_t hauteur = Chemin({{"PageAccueil", 0}, {"EnteteHauteurFixe", 0}});
  ASSERT_TRUE(accueil && espace && garde && valeur && publie && hauteur);
  // A user's colour, a value and a published flag changed without the flag.
  Changer(garde, [](V& v) {
    v.Valeur = Type_ChaineCourte255::DepuisTexte("#000000");
    v.Publie = 0;
    v.Modifie = 1;
  });
  // Without Modifie, a difference from the built-in tree is undone: 55 goes back to 10.
  Changer(valeur, [](V& v) { v.Valeur = Type_ChaineCourte255::DepuisTexte("55"); });
  Changer(publie, [](V& v) { v.Publie = 0; });
  // A stranger under Espace[0], a category stranger with its content, and
  // EnteteHauteurFixe stored as a string.
  const uint32_t etranger = Creer(Ident(espace), "Disparue", 0, TypeHttpBoolean, "true");
  // The pass must delete the unknown category and also the variable below it, not just the top
  // record.
  const uint32_t categorie = Creer(0, "Ancienne", 0, TypeHttpCategorie, "");
  const uint32_t contenu = Creer(Ident(categorie), "Contenu", 0, TypeHttpCardinal, "1");
  // Replaced by a record of the same key but another type. The key exists, so no creation is asked
  // in this pass, and the wrong type only leads to a deletion.
  ASSERT_FALSE(Ref<IResultat>(table->SupprimerArticle(hauteur)));
  const uint32_t texte = Creer(Ident(accueil), "EnteteHauteurFixe", 0, TypeHttpString, "150");
  ASSERT_TRUE(etranger && categorie && contenu && texte);

  Oublier();
  table->CreerArbreParDefaut();
  EXPECT_EQ(creations, 0) << "a variable of that key exists, whatever its type";
  // Compared as a multiset: the order of the calls is left free, but a call made twice would still
  // show.
  std::multiset<std::string> faits(appels.begin(), appels.end());
  EXPECT_EQ(faits, (std::multiset<std::string>{"valeur EnteteHauteurPourcentage", "publie AdresseLogoEtablissement",
                                               "supprimer Disparue", "supprimer Ancienne", "supprimer Contenu",
                                               "supprimer EnteteHauteurFixe"}));
  EXPECT_EQ(Lue(garde).Valeur.Texte(), "#000000");
  EXPECT_EQ(Lue(garde).Publie, 0);
  EXPECT_EQ(Lue(valeur).Valeur.Texte(), "10");
  EXPECT_EQ(Lue(valeur).ValeurParDefaut.Texte(), "10");
  EXPECT_EQ(Lue(publie).Publie, 1);
  for (uint32_t a : {etranger, categorie, contenu, texte}) EXPECT_FALSE(table->ExisteArticle(a));
  // The table held 1046 plus three strangers, the retyped record having replaced the original.
  // Four deletions from 1049 leave 1045, so EnteteHauteurFixe is missing until the next pass.
  EXPECT_EQ(table->NombreArticles(), 1045u);

  // The next pass makes EnteteHauteurFixe again, of its own type.
  Oublier();
  table->CreerArbreParDefaut();
  EXPECT_EQ(creations, 1);
  EXPECT_TRUE(appels.empty());
  const uint32_t refaite = Chemin({{"PageAccueil", 0}, {"EnteteHauteurFixe", 0}});
  ASSERT_NE(refaite, 0u);
  EXPECT_EQ(Lue(refaite).TypeVariable, TypeHttpCardinal);
  EXPECT_EQ(Lue(refaite).Valeur.Texte(), "150");
}

TEST_F(PublicationCourante, ARefusedCreationEndsNothing) {
  // The variables below the root TraductionGenerale.
  const std::vector<TVariableParDefaut>& arbre = ArbreParDefaut();
  std::vector<bool> dessous(arbre.size(), false);
  int contenu = 0;
  for (size_t i = 0; i < arbre.size(); ++i) {
    const int32_t p = arbre[i].Parent;
    // One forward walk is enough, as parents come first: an entry is below the root if its parent
    // is that root or is itself already marked.
    dessous[i] = p >= 0 && (dessous[static_cast<size_t>(p)] || arbre[static_cast<size_t>(p)].Nom == "TraductionGenerale");
    contenu += dessous[i];
  }
  // Fixes the figures of the second case: 1046 - 38 = 1008 creations asked, of which the category
  // itself is refused, leaving 1007 records.
  ASSERT_EQ(contenu, 38);
  struct Cas {
    const char* nom;
    uint32_t indice;
    int tentees;  // creations asked
    uint32_t faites;
  } cas[] = {
      // A leaf: everything else is made.
      {"NomEtablissement", 0, 1046, 1045},
      // A category: its content has nowhere to go and is not asked.
      {"TraductionGenerale", 0, 1046 - contenu, static_cast<uint32_t>(1046 - contenu - 1)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ViderPublications();
    // The lambda holds a reference to the loop's case, so it is valid for this iteration only; it
    // is dropped below before the second pass.
    refuser = [&c](const std::string& nom, uint32_t indice) { return nom == c.nom && indice == c.indice; };
    Oublier();
    table->CreerArbreParDefaut();
    EXPECT_EQ(creations, c.tentees);
    EXPECT_EQ(table->NombreArticles(), c.faites);
    // A variable four levels deep in another branch shows that the pass went on after the refusal.
    EXPECT_NE(Chemin({{"Ressource", 3}, {"Affichage", 3}, {"Genre", 11}, {"NumeroGenre", 0}}), 0u);
    // Accepted at the next pass: only what is missing.
    refuser = nullptr;
    Oublier();
    table->CreerArbreParDefaut();
    // The leaf needs 1 creation, the category 39: itself and its 38 descendants.
    EXPECT_EQ(creations, static_cast<int>(1046 - c.faites));
    EXPECT_TRUE(appels.empty());
    EXPECT_EQ(table->NombreArticles(), 1046u);
  }
}

TEST_F(PublicationCourante, ThePasswordLengthFollowsTheVersionThatMadeTheBase) {
  struct Cas {
    TypeVersion version;
    int32_t longueur;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 12}, {VersionModeleEssai(6, 0, 0, 0), 12},
             {VersionModeleEssai(5, 2, 9, 0), 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.longueur);
    // Each case starts from an empty table made for its version. The length is therefore 0 before
    // the pass, and the pass gives 12 or 0 according to the version of the base.
    base->SetVersionBase(c.version, true);
    base->CreerParametresBase();
    table = TablePublicationSurInternetCourante();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(THttpParametres::GetLongueurMotDePasse(), 0) << "no tree yet";
    table->CreerArbreParDefaut();
    EXPECT_EQ(THttpParametres::GetLongueurMotDePasse(), c.longueur);
  }
  // Created with the modified flag: the next passes keep what a user set.
  const uint32_t longueur = Chemin({{"Espace", 0}, {"LongueurMotDePasse", 0}});
  // Modifie is not set by this change; it was set when the variable was created. That is why 8
  // survives here, while the same kind of change to EnteteHauteurPourcentage is undone.
  Changer(longueur, [](V& v) { v.Valeur = Type_ChaineCourte255::DepuisTexte("8"); });
  Oublier();
  table->CreerArbreParDefaut();
  EXPECT_TRUE(appels.empty());
  EXPECT_EQ(THttpParametres::GetLongueurMotDePasse(), 8);
}

TEST_F(PublicationCourante, AfterALoadTheTreeTakesTheEstablishmentReadAfterIt) {
  TNetEtablissement* etablissements = TableEtablissementsCourante();
  ASSERT_NE(etablissements, nullptr);
  TypeEtablissementMemoire e;
  TEtablissement::Initialiser(e);
  e.Nom = Type_ChaineCourte255::DepuisTexte("Lycée Victor Hugo");
  uint32_t principal = 0;
  // The main establishment must exist before the tree is built, so that NomEtablissement is
  // created with its name.
  ASSERT_FALSE(Ref<IResultat>(etablissements->CreerArticle(&e, principal)));
  table->CreerArbreParDefaut();
  ASSERT_EQ(Lue(Chemin({{"Divers", 0}, {"NomEtablissement", 0}})).Valeur.Texte(), "Lycée Victor Hugo");

  // Read again: nothing asked.
  Ref<IResultat> r = Recharger();
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(table->NombreArticles(), 1046u);
  EXPECT_EQ(creations, 0);
  EXPECT_TRUE(appels.empty()) << appels.front();

  // Renamed: the name that the establishment's table holds once read.
  etablissements = TableEtablissementsCourante();
  ASSERT_TRUE(TEtablissement::ChercherPrincipal(principal));
  ASSERT_TRUE(TEtablissement::Lire(principal, e));
  e.Nom = Type_ChaineCourte255::DepuisTexte("Lycée Jean Moulin");
  // Changed without a pass, so the stream carries the old name in the publication table and the
  // new one in the establishment's. The pass after the load has exactly that one difference to
  // settle.
  ASSERT_FALSE(Ref<IResultat>(etablissements->ModifierArticle(principal, &e)));
  r = Recharger();
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_EQ(appels, std::vector<std::string>({"valeur NomEtablissement"}));
  EXPECT_EQ(Lue(Chemin({{"Divers", 0}, {"NomEtablissement", 0}})).Valeur.Texte(), "Lycée Jean Moulin");
}

TEST_F(PublicationCourante, ADamagedTableNeverReachesThePass) {
  table->CreerArbreParDefaut();
  // The record of NomEtablissementCouleurTexte in the stream.
  const std::string nom = "NomEtablissementCouleurTexte";
  auto enregistrement = [&nom](std::string& octets) {
    // A short string is stored as a length byte and its characters, so searching for both avoids a
    // match inside a longer name. The name field begins 8 bytes into the record, hence the
    // subtraction.
    const size_t p = octets.find(static_cast<char>(nom.size()) + nom);
    EXPECT_NE(p, std::string::npos);
    return p == std::string::npos ? std::string::npos : p - 8;
  };
  // abimer receives the bytes and the offset of the record. The first case overwrites the type at
  // byte 556 of the 560, the second clears the IDENT in the first four; erreur is a part of the
  // message expected from the load.
  struct Cas {
    const char* quoi;
    std::function<void(std::string&, size_t)> abimer;
    const char* erreur;
  } cas[] = {
      {"unknown type", [](std::string& o, size_t p) { o[p + 556] = 99; }, "TypeVariable 99 incorrect"},
      {"IDENT 0", [](std::string& o, size_t p) { std::memset(o.data() + p, 0, 4); }, "Ident = 0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Ref<IResultat> r = Recharger([&](std::string& octets) {
      const size_t p = enregistrement(octets);
      if (p != std::string::npos) c.abimer(octets, p);
    });
    ASSERT_TRUE(r);
    EXPECT_NE(TexteResultatDetaille(r.get()).find(c.erreur), std::string::npos) << TexteResultatDetaille(r.get());
    // A pass run on a partly read table would take unread variables for missing ones and create
    // them again; no request may reach the service after a failed load.
    EXPECT_EQ(creations, 0);
    EXPECT_TRUE(appels.empty()) << appels.front();
    // At most the damaged record itself may be missing from the 1046.
    EXPECT_GE(table->NombreArticles(), 1045u) << "what was read stays";
    // Made whole again for the next case.
    table->CreerArbreParDefaut();
    table->CreerArbreParDefaut();
    Ref<IResultat> propre = Recharger();
    EXPECT_FALSE(propre && propre->EstErreur()) << TexteResultatDetaille(propre.get());
    EXPECT_EQ(creations, 0);
    EXPECT_TRUE(appels.empty());
    EXPECT_EQ(table->NombreArticles(), 1046u);
  }
}

TEST_F(PublicationCourante, LookUpsByKeyAndByIdent) {
  table->CreerArbreParDefaut();
  // Returns the IDENT of the category and not its article number, so it can serve as parent in the
  // calls that follow.
  const uint32_t espace = THttpParametres::GetIdentCategorie(0, "Espace", 0);
  ASSERT_NE(espace, 0u);
  // With an empty name the first argument changes meaning: it is the IDENT of the category itself
  // and no longer that of its parent.
  EXPECT_EQ(THttpParametres::GetIdentCategorie(espace, "", 0), espace) << "by IDENT";
  EXPECT_EQ(THttpParametres::GetIdentCategorie(987654, "", 0), 0u);
  EXPECT_EQ(THttpParametres::GetIdentCategorie(espace, "CouleurFond", 0), 0u) << "not a category";
  EXPECT_EQ(THttpParametres::GetIdentCategorie(0, "ESPACE", 0), 0u) << "the name exactly";
  EXPECT_EQ(THttpParametres::ChercherVariable(0, "espace", 0), 0u);
  // The indices of a name need not follow one another: Espace has an index 4 but no 3.
  EXPECT_NE(THttpParametres::ChercherVariable(0, "Espace", 4), 0u);
  EXPECT_EQ(THttpParametres::ChercherVariable(0, "Espace", 3), 0u);
  std::string valeur = "x";
  THttpParametres::GetValeur(TypeHttpColor, espace, "CouleurFond", valeur, 0);
  EXPECT_EQ(valeur, "#FDDBBA");
  // The value starts out as the colour found just before, so the empty result shows that a type
  // mismatch clears the output instead of leaving it.
  THttpParametres::GetValeur(TypeHttpString, espace, "CouleurFond", valeur, 0);
  EXPECT_EQ(valeur, "") << "another type";
  const uint32_t couleur = Chemin({{"Espace", 0}, {"CouleurFond", 0}});
  THttpParametres::GetValeur(TypeHttpString, Ident(couleur), "", valeur, 0);
  EXPECT_EQ(valeur, "#FDDBBA") << "by IDENT, whatever the type";
  EXPECT_EQ(THttpParametres::GetValeurCardinal(espace, "NombreOnglets", 0), 5);
  EXPECT_EQ(THttpParametres::GetValeurCardinal(espace, "CouleurFond", 0), 0);

  // Each text starts as "avant", so a page name that is not known, such as Espace 3 or Divers,
  // shows as an output left untouched. PageAccueil answers even for genre 7.
  struct Page {
    const char* nom;
    int32_t genre;
    const char* texte;
  } pages[] = {{"PageAccueil", 7, "PageAccueil"}, {"Espace", 0, "EspaceEnseignants"}, {"Espace", 1, "EspaceEtudiants"},
               {"Espace", 2, "EspaceInvites"},   {"Espace", 3, "avant"},             {"PlanningGeneral", 0, "Plannings"},
               {"Ressource", 0, "Enseignants"},  {"Ressource", 3, "Salles"},         {"Ressource", 4, "avant"},
               {"Divers", 0, "avant"}};
  for (const Page& p : pages) {
    std::string texte = "avant";
    THttpParametres::GetNomPage(p.nom, p.genre, texte);
    EXPECT_EQ(texte, p.texte) << p.nom << " " << p.genre;
  }
  std::string type;
  THttpParametres::TexteTypeHttpVariable(TypeHttpEnsemble, type);
  EXPECT_EQ(type, "TypeHttpEnsemble");
  THttpParametres::TexteTypeHttpVariable(16, type);
  // Unlike GetNomPage, an unknown type clears the output, which still held the name of the
  // previous type.
  EXPECT_EQ(type, "");

  // The cursor is where it was; the walk may delete what it sees and stops
  // at the first true.
  XiLire(table->GetXi(), couleur);
  int vues = 0;
  // The callback deletes the article it is given and returns true on the 1000th call, which ends
  // the walk and makes it return true: 1046 - 1000 leaves 46. The second walk is not stopped by
  // its callback and returns false.
  EXPECT_TRUE(THttpParametres::ParcourirVariables([&](uint32_t article) {
    ++vues;
    Ref<IResultat>(table->SupprimerArticle(article));
    return vues == 1000;
  }));
  EXPECT_EQ(vues, 1000);
  EXPECT_EQ(table->NombreArticles(), 46u);
  EXPECT_FALSE(THttpParametres::ParcourirVariables([&](uint32_t) { return false; }));
}

TEST_F(PublicationCourante, SqlDescriptionAndRowsWithoutPasswords) {
  TStructureTable sql;
  ASSERT_TRUE(table->DecrireStructureSQL({}, sql));
  EXPECT_EQ(sql.Nom(), "TVQ_PUBLICATIONSURINTERNET");
  std::string colonnes, type;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetTypeSQL(type);
    colonnes += sql.Champ(i)->Nom() + " " + type + ";";
  }
  // TYPEVARIABLE is text because rows carry the name of the type, and the two flags have three
  // characters for 'oui' and 'non'.
  EXPECT_EQ(colonnes,
            "IDENT INTEGER NOT NULL;IDENTPERE INTEGER;NOM VARCHAR (30) NOT NULL;INDICE INTEGER NOT NULL;VALEUR "
            "VARCHAR (255);VALEURPARDEFAUT VARCHAR (255);TYPEVARIABLE VARCHAR (50);PUBLIE VARCHAR (3);MODIFIE "
            "VARCHAR (3);");
  ASSERT_NE(sql.ContraintePK(), nullptr);
  EXPECT_EQ(sql.ContraintePK()->Nom(), "PK_TVQ_PUBLICATIONSURINTERNET");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_PUBLICATIONSURINTERNET");
  std::string champs;
  for (const TStructureChamp* c : sql.Index()[0]->Champs()) champs += c->Nom() + ",";
  // The index covers the same three fields as the key of a variable, with the name first.
  EXPECT_EQ(champs, "NOM,IDENTPERE,INDICE,");

  // Builds a row from stored bytes: the codec's hex is turned back into raw bytes, which go to
  // RemplirLigneSQL without passing through the record reader. A new structure for each row keeps
  // values of an earlier one out.
  auto ligne = [this](const std::string& json) {
    TStructureTable l;
    EXPECT_TRUE(table->DecrireStructureSQL({}, l));
    const std::string s = HexaEnChaine(CodecPublication("encode", json));
    table->RemplirLigneSQL(l, reinterpret_cast<const uint8_t*>(s.data()));
    std::string valeurs, v;
    for (int32_t i = 0; i < l.NombreChamps(); ++i) {
      l.Champ(i)->GetValeurSQL(v);
      valeurs += (i ? "|" : "") + v;
    }
    return valeurs;
  };
  // An apostrophe inside a text is doubled: L'accueil becomes 'L''accueil'.
  EXPECT_EQ(ligne(R"({"ident": 5, "parent": 2, "name": "TexteIntroductif", "index": 1, "value": "L'accueil", )"
                  R"("default": "Bienvenue", "type": 3, "published": 1, "modified": 1})"),
            "5|2|'TexteIntroductif'|1|'L''accueil'|'Bienvenue'|'TypeHttpString'|'oui'|'oui'");
  EXPECT_EQ(ligne(R"({"ident": 6, "parent": 0, "name": "Espace", "type": 0})"),
            "6|NULL|'Espace'|0|''|''|'TypeHttpCategorie'|'non'|'non'")
      << "a root has no parent";
  // Both the value and the default are left out of the row, whatever the case of the name,
  // although look-ups by name do distinguish case.
  for (const char* nom : {"MotDePasse", "motdepasse"})
    EXPECT_EQ(ligne(R"({"ident": 7, "parent": 3, "name": ")" + std::string(nom) +
                    R"(", "value": "s3cret", "default": "s3cret", "type": 3})"),
              "7|3|'" + std::string(nom) + "'|0|''|''|'TypeHttpString'|'non'|'non'");
  // Type 99, which the record reader refuses, does not stop the row here: its type is written as
  // an empty text.
  EXPECT_EQ(ligne(R"({"ident": 8, "name": "X", "type": 99})"), "8|NULL|'X'|0|''|''|''|'non'|'non'");
}

}  // namespace
}  // namespace tq
