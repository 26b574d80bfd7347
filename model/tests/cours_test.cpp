// The courses table: stored records of the three layouts against the Python
// codec, the owner, subject and site rules of reading, local courses, the
// index-3 counts against brute force, the names and the SQL row, the
// verifiers that need no later unit, and the operation code of the table.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/operations_utilisateur.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/modele_essai.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Row of the table register that the fixture passes to TableModele. The result is cast to
// TNetCours, so a row holding another class would leave the fixture's cours pointer null.
constexpr int kLigneCoursRegistre = 27;

// Builds a user whose encrypted identifier comes from the login. Stored courses name their owner
// and modifier by that identifier, so reading one back leads to this user and its Numero.
TypeUtilisateur UtilisateurCours(uint32_t numero, std::string_view login, uint8_t genre = GU_Standard) {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Nom = Type_ChaineCourte32::DepuisTexte(login);
  u.Identifiant = CrypterIdentifiant(login);
  u.Genre = genre;
  return u;
}

// Users RGK (the supervisor, 1), ABC (7) and XYZ (8) in the client's user
// base, and a base of that version with its courses table.
struct TBaseCours {
  explicit TBaseCours(TypeVersion version = VersionModeleEssai(7, 0, 7, 5))
      : base(std::make_unique<TBaseModeleEssai>()) {
    // The users go into the shared user base, not into this object, and must be there before
    // Nouveau looks up "ABC" by name. The destructor takes them out again, so the tests keep one
    // fixture alive at a time.
    for (auto [n, login, genre] : {std::tuple{1u, "RGK", GU_Superviseur}, {7u, "ABC", GU_Standard},
                                   {8u, "XYZ", GU_Standard}})
      EXPECT_TRUE(BaseUtilisateurs().AjouterUtilisateur(UtilisateurCours(n, login, genre)));
    // The version comes first: it decides which courses class, and so which record size,
    // TableModele gives a few lines below.
    base->SetVersionBase(version, true);
    base->CreerParametresBase();
    cours = dynamic_cast<TNetCours*>(base->TableModele(kLigneCoursRegistre));
    // The Numeros 1000 and 2000 are what the older records in the tests below name as subject and
    // weighting.
    matiere = Creer("MATIERE", 1000);
    ponderation = Creer("PONDERATION", 2000);
  }
  ~TBaseCours() {
    // ChercherUtilisateur has to come before the deletion, which takes no number and acts on the
    // current user. A user that is not found is skipped, so a failed insertion does no further
    // harm here.
    for (uint32_t n : {1u, 7u, 8u})
      if (BaseUtilisateurs().ChercherUtilisateur(n)) BaseUtilisateurs().SupprimerUtilisateurCourant();
  }
  // An article of a stand-in table, with that Numero; its article number.
  uint32_t Creer(const char* table, uint32_t numero = 0) {
    // The record is sized from the table itself and zeroed, then the Numero goes into its first
    // four bytes. The article number comes back through the second argument of CreerArticle, and a
    // null result means success.
    TNetXi* t = base->ChercherTable(table);
    std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
    std::memcpy(r.data(), &numero, 4);
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(r.data(), article));
    EXPECT_EQ(echec.get(), nullptr) << table;
    return article;
  }
  // Turns an article number, which memory records hold, into the IDENT, which current stored
  // records hold. Expected values for stored bytes must pass through here; 0 comes back if the
  // table sets nothing.
  uint32_t Ident(const char* table, uint32_t article) {
    uint32_t ident = 0;
    base->ChercherTable(table)->GetIdentArticle(article, ident);
    return ident;
  }
  // The smallest valid course: simple, still to be placed, with a subject, the same weighting
  // twice and ABC as owner. Every other field is zero, so a test sets just what it is about.
  TypeCoursMemoire Nouveau() {
    TypeCoursMemoire c{};
    c.Parente = CoursSimple;
    c.Etat = APoser;
    c.Matiere = matiere;
    c.Ponderation = c.PonderationT2 = ponderation;
    AffecterReferenceUtilisateurParNom(c.Proprietaire, "ABC");
    return c;
  }
  // Takes the course by value, so whatever CreerArticle changes in the record stays out of the
  // caller's copy. A test that needs the record as the table holds it reads it back with
  // GetArticle.
  uint32_t Ajouter(TypeCoursMemoire c) {
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // Reads the course from the table and converts it to stored bytes. The buffer starts as 0xEE, so
  // a byte the writer skips shows up instead of passing for a zero. Its size is that of the
  // current layout, so this suits a base of the default version.
  std::vector<uint8_t> Stocker(uint32_t article) {
    TypeCoursMemoire c{};
    cours->GetArticle(article, &c);
    std::vector<uint8_t> s(kTailleCoursStocke, 0xEE);
    Ref<IResultat> r(cours->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&c), s.data(), 0, article));
    EXPECT_EQ(r.get(), nullptr) << (r ? r->GetMessage() : "");
    return s;
  }
  // Reads stored bytes as a file read does (genre 0); the errors' text.
  std::string Lire(const std::vector<uint8_t>& stocke, TypeCoursMemoire& c, int genre = 0) {
    // A file read starts from a cleared record. For other genres the caller's record is kept,
    // because a modification merges the stored bytes into what is already there.
    if (genre == 0) c = TypeCoursMemoire{};
    Ref<IResultat> r(cours->LireEnregistrement(stocke.data(), reinterpret_cast<uint8_t*>(&c), genre));
    return r ? TexteResultatDetaille(r.get()) : std::string();
  }

  // Declared before the base, so it is built first and destroyed last.
  TTraducteurModeleEssai traducteur;
  std::unique_ptr<TBaseModeleEssai> base;
  // Belongs to the base; null if the register row holds another class.
  TNetCours* cours = nullptr;
  uint32_t matiere = 0;
  uint32_t ponderation = 0;
};

std::string Hexa(const std::vector<uint8_t>& o) { return ChaineEnHexa(std::string(o.begin(), o.end())); }

std::vector<uint8_t> Octets(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Joins the pairs in the map's key order, that is alphabetical, whatever order the test lists them
// in: "breaks=1 colour=-123456 ...". The codec's line is compared whole, so it must follow the
// same order.
std::string Paires(const std::map<std::string, std::string>& valeurs) {
  std::string r;
  for (const auto& [k, v] : valeurs) r += (r.empty() ? "" : " ") + k + "=" + v;
  return r;
}

// Gives the first n bytes of the domain as they lie in memory, low byte first on a little-endian
// machine: 0x0000123456789AB6 becomes "b69a785634120000". The digits are lowered to match the
// codec's output.
std::string HexaDomaine(uint64_t bits, size_t n = 8) {
  std::string s(reinterpret_cast<const char*>(&bits), n);
  std::string h = ChaineEnHexa(s);
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

// Same lower-case form as HexaDomaine, for the encrypted identifiers of owner and modifier.
std::string HexaMinuscule(const TypeIdentifiantCrypte& i) {
  std::string h = ChaineEnHexa(std::string(reinterpret_cast<const char*>(i.data()), i.size()));
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

// The sizes do not grow with the version: the 4.0.98 record takes 103 bytes and the 6.0.98 one
// 102, so a size cannot be used to order the layouts.
TEST(Cours, RegisteredByVersionInPlaceOfTheStandIn) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 166, "TNetCours"},
             {VersionModeleEssai(6, 0, 98, 0), 102, "TNetCoursAvant7_0_0"},
             {VersionModeleEssai(4, 0, 98, 0), 103, "TNetCoursAvant4_0_99"}};
  for (const Cas& c : cas) {
    // Built inside the loop, so each version gets a new base and the three users are removed
    // before the next turn adds them again.
    TBaseCours b(c.version);
    ASSERT_NE(b.cours, nullptr);
    EXPECT_EQ(b.cours->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(b.cours->NomClasse(), c.classe);
    EXPECT_EQ(b.cours->Nom(), "COURS");
    EXPECT_EQ(b.cours->OperationEnCours(), 0);
  }
}

// Sets nearly every stored field to a value of its own, so that two swapped fields or a wrong
// offset change the decoded line. The Python codec checks the bytes first; the C++ reader is
// checked afterwards on the same bytes.
TEST(Cours, CurrentLayoutWrittenAsTheCodecReadsIt) {
  TBaseCours b;
  const uint32_t typologie = b.Creer("TYPOLOGIECOURS");
  const uint32_t regroupement = b.Creer("REGROUPEMENTCOURS");
  const uint32_t memo = b.Creer("MEMOCOURS");
  const uint32_t site = b.Creer("SITE");  // the real site table
  TypeCoursMemoire c = b.Nouveau();
  c.Parente = CoursFils;
  c.Etat = Pose;
  c.DomaineCours.Bits = 0x0000'1234'5678'9AB6ull;
  // Bits 1 to 52 set and bit 0 clear. The older layouts below hold the same domain in seven bytes.
  c.DomainePotentiel.Bits = 0x001F'FFFF'FFFF'FFFEull;
  c.Mobile = 1;
  c.Compactabilite = 5;
  c.Fractionnement = Superposable;
  c.Place = 77;
  c.Duree = 3;
  c.NombreSemaines = 36;
  c.Typologie = typologie;
  c.Regroupement = regroupement;
  // A negative colour shows that the sign survives storage and decoding.
  c.Couleur = -123456;
  c.Protection = AccesProtege;
  c.Memo = memo;
  c.Effectif = 31;
  AffecterReferenceUtilisateurParNom(c.DernierModificateur, "XYZ");
  c.DateModif = 46000.5;
  c.DerniereModif = 14;
  c.Site = site;
  c.StatusExportation = SPN_NonExporte;
  c.RespecterPauses = 1;
  // Memory only: never written.
  c.Extrait = c.Filtre = c.DrapeauUtilisateur = 1;
  // Set here so that the read further down can show it back at 0.
  c.Tri[2] = 9;
  const uint32_t article = b.Ajouter(c);
  const std::vector<uint8_t> stocke = b.Stocker(article);
  // The record is fetched again because the expected owner and modifier are compared by the
  // encrypted identifiers the table really holds.
  TypeCoursMemoire ecrit{};
  b.cours->GetArticle(article, &ecrit);

  // Keys are the codec's field names. References are expected as IDENTs, not as the article
  // numbers set above, and enumerations as their stored numbers: Pose is 2, Superposable is 2.
  std::map<std::string, std::string> attendu = {
      {"ident", std::to_string(b.Ident("COURS", article))},
      {"parentage", "1"}, {"state", "2"},
      {"placed", HexaDomaine(c.DomaineCours.Bits)}, {"wished", HexaDomaine(c.DomainePotentiel.Bits)},
      {"mobile", "1"}, {"compactability", "5"}, {"splitting", "2"},
      {"place", "77"}, {"duration", "3"}, {"weeks", "36"},
      {"subject", std::to_string(b.Ident("MATIERE", b.matiere))},
      {"weighting", std::to_string(b.Ident("PONDERATION", b.ponderation))},
      {"weighting2", std::to_string(b.Ident("PONDERATION", b.ponderation))},
      {"typology", std::to_string(b.Ident("TYPOLOGIECOURS", typologie))},
      {"reserved", "00000000"}, {"grouping", std::to_string(b.Ident("REGROUPEMENTCOURS", regroupement))},
      {"reason", "0"}, {"colour", "-123456"}, {"reserved2", "0"}, {"protection", "1"},
      {"owner", HexaMinuscule(ecrit.Proprietaire.Identifiant)},
      {"memo", std::to_string(b.Ident("MEMOCOURS", memo))}, {"headcount", "31"},
      {"modifier", HexaMinuscule(ecrit.DernierModificateur.Identifiant)}, {"date", "46000.5"}, {"operation", "14"},
      {"site", std::to_string(b.Ident("SITE", site))}, {"export", "2"}, {"breaks", "1"}};
  // The comparison covers the whole line, so an extra, missing or changed field fails it.
  EXPECT_EQ(LignePythonModele("cours.py", "decode", Hexa(stocke) + "\n"), Paires(attendu));

  // Read back as a file read: the stored fields, the memory-only ones cleared.
  TypeCoursMemoire lu{};
  // Reading turns each IDENT back into an article number, which is why the references are now
  // compared with the values set in c.
  EXPECT_EQ(b.Lire(stocke, lu), "");
  EXPECT_EQ(lu.Ident, b.Ident("COURS", article));
  EXPECT_EQ(lu.Parente, c.Parente);
  EXPECT_EQ(lu.Etat, c.Etat);
  EXPECT_EQ(lu.DomaineCours.Bits, c.DomaineCours.Bits);
  EXPECT_EQ(lu.DomainePotentiel.Bits, c.DomainePotentiel.Bits);
  EXPECT_EQ(lu.Place, 77u);
  // The test never set PlaceReference: a file read copies the stored place, 77, into it.
  EXPECT_EQ(lu.PlaceReference, 77u);
  EXPECT_EQ(lu.Typologie, typologie);
  EXPECT_EQ(lu.Regroupement, regroupement);
  EXPECT_EQ(lu.Memo, memo);
  EXPECT_EQ(lu.Site, site);
  EXPECT_EQ(lu.Proprietaire.Numero, 7u);
  EXPECT_EQ(lu.DernierModificateur.Numero, 8u);
  EXPECT_EQ(lu.DateModif, 46000.5);
  EXPECT_EQ(lu.Extrait, 0);
  EXPECT_EQ(lu.Tri[2], 0);
  EXPECT_EQ(lu.RespecterPauses, 1);

  // A received modification keeps the extracted flag and the reference place.
  lu.Extrait = 1;
  // 5 differs from the stored 77, so a reference place that was overwritten would be seen.
  lu.PlaceReference = 5;
  EXPECT_EQ(b.Lire(stocke, lu, 1), "");
  EXPECT_EQ(lu.Extrait, 1);
  EXPECT_EQ(lu.PlaceReference, 5u);
}

// Starts from one valid stored course and damages its references one at a time. Some absent
// references are replaced silently, while others are cleared and reported; the owner is replaced
// and reported too.
TEST(Cours, ReadingRulesOfTheCurrentLayout) {
  TBaseCours b;
  TypeCoursMemoire c = b.Nouveau();
  std::vector<uint8_t> s = b.Stocker(b.Ajouter(c));
  // Writes a 32-bit value at a byte offset of the stored record. The offsets are not aligned (37,
  // 41, 45...), hence memcpy rather than a cast. Here 37 is the subject, 41 and 45 the weightings,
  // 49 the typology, 104 the memo and 160 the site.
  auto poser32 = [&](size_t o, uint32_t v) { std::memcpy(s.data() + o, &v, 4); };

  // Subject, weightings and typology absent: article 1 (typology: none), no error.
  poser32(37, 999);
  // An IDENT of 0 is treated like an unknown one: the weighting becomes article 1 without an
  // error.
  poser32(41, 0);
  poser32(49, 4242);
  TypeCoursMemoire lu{};
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Matiere, 1u);
  EXPECT_EQ(lu.Ponderation, 1u);
  EXPECT_EQ(lu.PonderationT2, b.ponderation);  // another IDENT than the first's
  EXPECT_EQ(lu.Typologie, 0u);
  // The second weighting follows the same rule by itself. Its valid IDENT is put back afterwards.
  poser32(45, 998);
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.PonderationT2, 1u);
  poser32(45, b.Ident("PONDERATION", b.ponderation));

  // An absent site: none and the error; an absent memo the same.
  poser32(160, 555);
  std::string erreurs = b.Lire(s, lu);
  EXPECT_NE(erreurs.find("IDENT = 555"), std::string::npos) << erreurs;
  EXPECT_EQ(lu.Site, 0u);
  // The site goes back to 0 before the memo is broken, so the next error text comes from the memo
  // alone.
  poser32(160, 0);
  poser32(104, 556);
  erreurs = b.Lire(s, lu);
  EXPECT_NE(erreurs.find("IDENT = 556"), std::string::npos) << erreurs;
  EXPECT_EQ(lu.Memo, 0u);
  poser32(104, 0);

  // An owner who is no user: the supervisor, and the error under its title.
  const TypeIdentifiantCrypte inconnu = CrypterIdentifiant("QQQ");
  // The owner's identifier takes 36 bytes from offset 68, ending at 104 where the memo's IDENT
  // begins. No user of the fixture has the login it is made from.
  std::memcpy(s.data() + 68, inconnu.data(), 36);
  erreurs = b.Lire(s, lu);
  EXPECT_NE(erreurs.find("Deserialiser TNetCours"), std::string::npos) << erreurs;
  EXPECT_NE(erreurs.find("Propriètaire du cours vide"), std::string::npos) << erreurs;
  EXPECT_EQ(lu.Proprietaire.Numero, 1u);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(lu.Proprietaire), "RGK");
}

// The bytes come from the Python codec, so the readers of the 102 and 103 byte records are checked
// without relying on a C++ writer.
TEST(Cours, OlderLayoutsFromTheCodec) {
  for (int taille : {kTailleCoursStockeAvant4_0_99, kTailleCoursStockeAvant7}) {
    SCOPED_TRACE(taille);
    TBaseCours b(taille == kTailleCoursStockeAvant7 ? VersionModeleEssai(6, 0, 98, 0) : VersionModeleEssai(4, 0, 98, 0));
    // Numeros 3000 and 4000 match the JSON: these layouts name the subject, weightings, typology
    // and grouping by Numero. The memo and site are named by IDENT, so they need no Numero.
    const uint32_t typologie = b.Creer("TYPOLOGIECOURS", 3000);
    const uint32_t regroupement = b.Creer("REGROUPEMENTCOURS", 4000);
    const uint32_t memo = b.Creer("MEMOCOURS");
    const uint32_t site = b.Creer("SITE");
    // The domains are given as seven bytes, low byte first. The same JSON serves both sizes,
    // although the shorter record alone yields a site when read.
    const std::string json =
        "{\"parentage\": 2, \"state\": 5, \"placed\": \"0600000000000a\", \"wished\": \"feffffffffff1f\", "
        "\"mobile\": 1, \"compactability\": 2, \"splitting\": 1, \"place\": 61, \"duration\": 2, \"weeks\": 33, "
        "\"subject\": 1000, \"weighting\": 2000, \"weighting2\": 2000, \"typology\": 3000, \"grouping\": 4000, "
        "\"colour\": 255, \"protection\": 1, \"owner\": \"ABC\", \"memo\": " +
        std::to_string(b.Ident("MEMOCOURS", memo)) + ", \"headcount\": 28, \"modifier\": \"XYZ\", "
        "\"date\": 40000.25, \"operation\": 2149123074, \"site\": " + std::to_string(b.Ident("SITE", site)) + "}\n";
    const std::string hexa = LignePythonModele("cours.py", "encode " + std::to_string(taille), json);
    const std::vector<uint8_t> s = Octets(hexa);
    // A wrong length stops the test here, before the reader runs over a buffer of another size.
    ASSERT_EQ(s.size(), static_cast<size_t>(taille)) << hexa;
    TypeCoursMemoire lu{};
    EXPECT_EQ(b.Lire(s, lu), "");
    EXPECT_NE(lu.Ident, 0u);  // a new one
    EXPECT_EQ(lu.Parente, CoursSimple);
    // The older state codes are translated on reading: stored 5 becomes Pose, which the current
    // layout stores as 2.
    EXPECT_EQ(lu.Etat, Pose);  // stored 5
    // Bytes 06 00 00 00 00 00 0a read low byte first give 0x0A000000000006; the eighth byte of the
    // domain in memory is 0.
    EXPECT_EQ(lu.DomaineCours.Bits, 0x0A00'0000'0000'06ull);
    EXPECT_EQ(lu.DomainePotentiel.Bits, 0x001F'FFFF'FFFF'FFFEull);
    EXPECT_EQ(lu.Mobile, 1);
    EXPECT_EQ(lu.Compactabilite, 2);
    EXPECT_EQ(lu.Fractionnement, 1);
    EXPECT_EQ(lu.Place, 61u);
    EXPECT_EQ(lu.PlaceReference, 61u);
    EXPECT_EQ(lu.Duree, 2u);
    EXPECT_EQ(lu.NombreSemaines, 33u);
    EXPECT_EQ(lu.Matiere, b.matiere);
    EXPECT_EQ(lu.Ponderation, b.ponderation);
    EXPECT_EQ(lu.PonderationT2, b.ponderation);
    EXPECT_EQ(lu.Typologie, typologie);
    EXPECT_EQ(lu.Regroupement, regroupement);
    EXPECT_EQ(lu.Couleur, 255);
    EXPECT_EQ(lu.Protection, 1);
    EXPECT_EQ(lu.Proprietaire.Numero, 7u);
    EXPECT_EQ(lu.DernierModificateur.Numero, 8u);
    EXPECT_EQ(lu.Memo, memo);
    EXPECT_EQ(lu.Effectif, 28u);
    EXPECT_EQ(lu.DateModif, 40000.25);
    // The old operation codes are translated too: 2149123074 is 0x80190402 and becomes 9.
    EXPECT_EQ(lu.DerniereModif, 9u);  // 0x80190402
    // The 103 byte record gives no site, even though the JSON names one. The export status and the
    // breaks flag below come out as 0 in both layouts.
    EXPECT_EQ(lu.Site, taille == kTailleCoursStockeAvant7 ? site : 0u);
    EXPECT_EQ(lu.StatusExportation, 0);
    EXPECT_EQ(lu.RespecterPauses, 0);
  }
}

// The two layouts treat bad references differently. With 103 bytes, typology 0, -4 or 77 gives the
// "Aucun" typology silently and an unknown memo is reported. With 102 bytes, typology 77 is
// reported and left at 0, while an unknown memo passes without error.
TEST(Cours, OlderLayoutsTypologyAndMemoRules) {
  struct Cas {
    int taille;
    int32_t typologie;
    uint32_t memo;
    bool typologieAucune, erreurTypologie, erreurMemo;
  } cas[] = {
      {103, 0, 0, true, false, false},   {103, -4, 0, true, false, false}, {103, 77, 0, true, false, false},
      {102, 77, 0, false, true, false},  {103, 0, 9999, true, false, true}, {102, 0, 9999, true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.taille) + " " + std::to_string(c.typologie) + " " + std::to_string(c.memo));
    TBaseCours b(c.taille == 102 ? VersionModeleEssai(6, 0, 98, 0) : VersionModeleEssai(4, 0, 98, 0));
    const std::string json = "{\"parentage\": 2, \"state\": 3, \"placed\": \"00\", \"wished\": \"00\", \"mobile\": 0, "
                             "\"compactability\": 0, \"splitting\": 0, \"place\": 0, \"duration\": 1, \"weeks\": 1, "
                             "\"subject\": 1000, \"weighting\": 2000, \"weighting2\": 2000, \"typology\": " +
                             std::to_string(c.typologie) + ", \"grouping\": 0, \"colour\": 0, \"protection\": 0, "
                             "\"owner\": \"ABC\", \"memo\": " + std::to_string(c.memo) +
                             ", \"headcount\": 0, \"modifier\": \"\", \"date\": 0, \"operation\": 0}\n";
    const std::vector<uint8_t> s = Octets(LignePythonModele("cours.py", "encode " + std::to_string(c.taille), json));
    ASSERT_EQ(s.size(), static_cast<size_t>(c.taille));
    // The "Aucun" typology must exist before Lire, because the silent cases expect the reader to
    // find its article.
    TypeTypologieCoursMemoire t;
    InitialiserTypologie(t);
    t.Nom = ChaineCourte13DeTexte("Aucun");
    uint32_t aucun = 0;
    // The result is dropped at once; the check on the article number stands in for it.
    Ref<IResultat>(b.base->ChercherTable("TYPOLOGIECOURS")->CreerArticle(&t, aucun));
    ASSERT_NE(aucun, 0u);
    TypeCoursMemoire lu{};
    const std::string erreurs = b.Lire(s, lu);
    EXPECT_EQ(lu.Typologie, c.typologieAucune ? aucun : 0u);
    // Each error is checked both ways: the text must appear where the case expects it and be
    // absent where it does not.
    EXPECT_EQ(erreurs.find("Position = 77") != std::string::npos, c.erreurTypologie) << erreurs;
    EXPECT_EQ(erreurs.find("IDENT = 9999") != std::string::npos, c.erreurMemo) << erreurs;
    EXPECT_EQ(lu.Memo, 0u);
    EXPECT_EQ(lu.DerniereModif, 1u);  // old code 0
  }
}

// The record writer refuses a local course by throwing, while the table's article writer turns
// this into a returned error and still fills the record's place.
TEST(Cours, LocalCourseIsNeverWritten) {
  TBaseCours b;
  TypeCoursMemoire c = b.Nouveau();
  c.Local = 1;
  std::vector<uint8_t> s(kTailleCoursStocke);
  try {
    Ref<IResultat>(b.cours->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&c), s.data(), 0, 1));
    // Reached when no exception was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "written";
  } catch (EExceptionSerialisationArticle& e) {
    ASSERT_TRUE(e.GetResultat());
    EXPECT_EQ(e.GetResultat()->GetMessage(), "Cours local");
  }

  // Through the table's writer: a record of 0xFF and the error.
  const uint32_t local = b.Ajouter(c);
  const uint32_t autre = b.Ajouter(b.Nouveau());
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  // The error comes back as a result, not as an exception, so a caller can go on to the next
  // article with the same formatter.
  Ref<IResultat> r1(b.cours->EcrireArticle(&f, local));
  ASSERT_TRUE(r1);
  EXPECT_NE(TexteResultatDetaille(r1.get()).find("Cours local"), std::string::npos);
  Ref<IResultat> r2(b.cours->EcrireArticle(&f, autre));
  EXPECT_FALSE(r2);
  // The refused course still takes a full record, so the course written after it starts exactly
  // one record length further.
  ASSERT_EQ(flux.GetSize(), 2 * kTailleCoursStocke);
  const auto* o = reinterpret_cast<const uint8_t*>(flux.Memory());
  EXPECT_TRUE(TNetXi::EstZoneVide(o, kTailleCoursStocke));
  EXPECT_FALSE(TNetXi::EstZoneVide(o + kTailleCoursStocke, kTailleCoursStocke));
}

// Compares the counts read through the index with counts kept while adding random courses. The
// seed is fixed, so each run uses the same courses.
TEST(Cours, CountsOfIndexThreeMatchBruteForce) {
  TBaseCours b;
  std::mt19937 alea(37);
  TComptesCoursNonPeres attendu;
  for (int i = 0; i < 10000; ++i) {
    TypeCoursMemoire c = b.Nouveau();
    c.Filtre = alea() % 2;
    c.Travail = alea() % 2;
    c.Extrait = alea() % 2;
    c.Etat = static_cast<uint8_t>(alea() % 7);  // 5 and 6: bad input, counted nowhere
    c.Parente = static_cast<uint8_t>(alea() % 3);
    // Added before the filter below, so that parent courses and bad states are really in the table
    // and the count has to leave them out.
    b.Ajouter(c);
    if (c.Parente == CoursPere || c.Etat > NonPlacable) continue;
    ++attendu.Tous;
    // The marks are nested: a working course that is not filtered counts in Tous alone, and an
    // extracted one needs all three marks to reach the last count.
    if (c.Filtre) ++attendu.Filtres;
    if (c.Filtre && c.Travail) ++attendu.FiltresEtTravail;
    if (c.Filtre && c.Travail && c.Extrait) ++attendu.FiltresTravailEtExtraits;
  }
  const TComptesCoursNonPeres n = CompterCoursNonPeresParMarques(b.cours);
  EXPECT_EQ(n.Tous, attendu.Tous);
  EXPECT_EQ(n.Filtres, attendu.Filtres);
  EXPECT_EQ(n.FiltresEtTravail, attendu.FiltresEtTravail);
  EXPECT_EQ(n.FiltresTravailEtExtraits, attendu.FiltresTravailEtExtraits);
  // Guards against equal but empty counts. About 10000 x 2/3 x 5/7 x 1/8, near 595 courses, are
  // expected in the innermost count.
  EXPECT_GT(n.FiltresTravailEtExtraits, 0u);
  // A null table is accepted and gives zero counts.
  const TComptesCoursNonPeres vide = CompterCoursNonPeresParMarques(nullptr);
  EXPECT_EQ(vide.Tous, 0u);
}

TEST(Cours, NamesAndSqlRow) {
  // The set is a bit mask and the names come out from the lowest bit up: 7 gives all three, 0
  // gives an empty text.
  EXPECT_EQ(TexteEnsembleCompactabilite(1 << NonIdentique | 1 << NonEvaluable), "NonIdentique, NonEvaluable");
  EXPECT_EQ(TexteEnsembleCompactabilite(0), "");
  EXPECT_EQ(TexteEnsembleCompactabilite(7), "NonIdentique, NonCompactable, NonEvaluable");
  // 0x82 still names Pose, which is 2: the high bit does not hide the state. Values without a name
  // give an empty text rather than an error.
  EXPECT_EQ(NomEtatCours(0x82), "Pose");
  EXPECT_EQ(NomEtatCours(5), "");
  EXPECT_EQ(NomRaisonEchec(8), "TropDeCoursMemeMatiere");
  EXPECT_EQ(NomRaisonEchec(0x89), "");
  EXPECT_EQ(NomParenteCours(3), "");
  EXPECT_EQ(NomStatusExportationVornexa(3), "SPN_ExporterSeulementNotation");
  EXPECT_EQ(NomFractionnementCours(1), "SansSuperposition");
  EXPECT_EQ(NomProtectionAcces(1), "AccesProtege");

  TBaseCours b;
  TStructureTable matiere;
  matiere.SetNom("TVQ_MATIERE");
  // IDENT is enough here: it is the column the foreign key of the courses refers to.
  matiere.AjouterChamp<TStructureChampCardinal>("IDENT");
  TStructureTable t;
  ASSERT_TRUE(b.cours->DecrireStructureSQL({{"TVQ_MATIERE", &matiere}}, t));
  EXPECT_EQ(t.Nom(), "TVQ_COURS");
  std::string colonnes;
  // An exclamation mark after a name stands for NOT NULL. The expected list has no column for the
  // owner or for the last modifier.
  for (const auto& c : t.Champs()) colonnes += c->Nom() + (c->NonNul() ? "! " : " ");
  EXPECT_EQ(colonnes,
            "IDENT! PARENTECOURS ETAT DOMAINECOURS DOMAINEPOTENTIEL COURSMOBILE COMPACTABILITE FRACTIONNEMENT PLACE "
            "DUREE NOMBRESEMAINES IDENTMATIERE! IDENTPONDERATION! IDENTPONDERATIONT2! IDENTTYPOLOGIE! "
            "IDENTREGROUPEMENT RAISONECHEC COULEUR PROTECTION IDENTMEMO EFFECTIFCOURS DATEMODIF DERNIEREMODIF "
            "IDENTSITE STATUSEXPORTATIONVORNEXA RESPECTERPAUSES ");
  ASSERT_NE(t.ContraintePK(), nullptr);
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_COURS");
  // Only the described table gets its foreign key.
  ASSERT_EQ(t.ContraintesFK().size(), 1u);
  EXPECT_EQ(t.ContraintesFK()[0]->Nom(), "FK_COURSMATIERE");
  EXPECT_EQ(t.ContraintesFK()[0]->Champ()->Nom(), "IDENTMATIERE");
  EXPECT_TRUE(t.Index().empty());

  TypeCoursMemoire c = b.Nouveau();
  c.Etat = Impose;
  // 3 is bits 0 and 1, hence the two names expected below.
  c.Compactabilite = 3;
  c.Place = 12;
  const std::vector<uint8_t> s = b.Stocker(b.Ajouter(c));
  // The row is filled from stored bytes, not from the memory record, so the course has to go
  // through Stocker first. Enumerations come out as quoted names and numbers as plain digits.
  b.cours->RemplirLigneSQL(t, s.data());
  std::string texte;
  t.ChercherChamp("ETAT")->GetValeurSQL(texte);
  EXPECT_EQ(texte, "'Impose'");
  t.ChercherChamp("COMPACTABILITE")->GetValeurSQL(texte);
  EXPECT_EQ(texte, "'NonIdentique, NonCompactable'");
  t.ChercherChamp("PLACE")->GetValeurSQL(texte);
  EXPECT_EQ(texte, "12");
  t.ChercherChamp("PARENTECOURS")->GetValeurSQL(texte);
  EXPECT_EQ(texte, "'CoursSimple'");
}

// Four courses share one record that is changed between insertions: a bad state without a place, a
// bad state with a place, a missing memo, and a local course with a bad state and a missing memo.
TEST(Cours, StateAndMemoVerifiersAndTheirCorrections) {
  TBaseCours b;
  const uint32_t memo = b.Creer("MEMOCOURS");
  // The place value that means "not placed". It decides how a bad state is corrected: to APoser
  // with this place, to Pose with another one such as 3.
  const uint32_t placeNon = GetPlaceNonPlace(b.base.get());
  TypeCoursMemoire c = b.Nouveau();
  c.Etat = 7;
  c.Place = placeNon;
  const uint32_t nonPlace = b.Ajouter(c);
  c.Place = 3;
  const uint32_t place = b.Ajouter(c);
  c.Etat = Pose;
  c.Memo = memo;
  const uint32_t avecMemo = b.Ajouter(c);
  c.Etat = 9;
  c.Local = 1;
  const uint32_t local = b.Ajouter(c);
  // Deleted after the courses were added, so the reference was valid when stored and points to
  // nothing when verified.
  Ref<IResultat>(b.base->ChercherTable("MEMOCOURS")->SupprimerArticle(memo));

  b.cours->DeclarerVerificateurs();
  // OV_AvecCorrection lets Verifier change the records. The errors are still returned, which is
  // why both the text and the corrected courses are checked.
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(b.cours->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  EXPECT_NE(texte.find("Problème avec l'état du cours n° = " + std::to_string(nonPlace)), std::string::npos) << texte;
  EXPECT_NE(texte.find("Impossible d'accèder au mémo cours n° = " + std::to_string(memo)), std::string::npos) << texte;
  EXPECT_EQ(texte.find("n° = " + std::to_string(local)), std::string::npos) << texte;
  TypeCoursMemoire lu{};
  b.cours->GetArticle(nonPlace, &lu);
  EXPECT_EQ(lu.Etat, APoser);
  b.cours->GetArticle(place, &lu);
  EXPECT_EQ(lu.Etat, Pose);
  b.cours->GetArticle(avecMemo, &lu);
  EXPECT_EQ(lu.Memo, 0u);
  b.cours->GetArticle(local, &lu);
  EXPECT_EQ(lu.Etat, 9);  // local courses are not verified
}

// Orders reach TraiterCommande as stored bytes with a genre, 1 for a modification and 2 for a
// deletion, and an IDENT rather than an article number.
TEST(Cours, ReceivedCoursesListedThenProcessed) {
  TBaseCours b;
  const uint32_t article = b.Ajouter(b.Nouveau());
  std::vector<uint8_t> s = b.Stocker(article);
  const uint32_t ident = b.Ident("COURS", article);
  // Offset 25 is the low byte of the place. It was 0 in the stored course, so the place becomes 9.
  s[25] = 9;  // a new place
  Ref<IResultat> r(b.cours->TraiterCommande(s.data(), 1, ident));
  EXPECT_FALSE(r && r->EstErreur());
  // The same order a second time: the article must still be listed once.
  Ref<IResultat>(b.cours->TraiterCommande(s.data(), 1, ident));
  EXPECT_EQ(b.base->Contexte().CoursRecus(), std::vector<uint32_t>{article});
  TypeCoursMemoire lu{};
  ASSERT_TRUE(b.cours->LireCours(article, lu));
  EXPECT_EQ(lu.Place, 9u);
  EXPECT_EQ(lu.PlaceReference, 0u);  // kept by a modification
  // Processing the received courses also empties the list.
  TraiterCoursRecus(b.base.get());
  EXPECT_TRUE(b.base->Contexte().CoursRecus().empty());
  // A deletion lists nothing.
  Ref<IResultat>(b.cours->TraiterCommande(s.data(), 2, ident));
  EXPECT_TRUE(b.base->Contexte().CoursRecus().empty());
}

// A refused start leaves the running code alone: 14 remains after the attempt with 5. Ending with
// false keeps it as well; ending with true resets it to 0, which means no operation.
TEST(Cours, OneOperationAtATime) {
  TBaseCours b;
  EXPECT_TRUE(b.cours->DebuterOperation(14));
  EXPECT_FALSE(b.cours->DebuterOperation(5));
  EXPECT_EQ(b.cours->OperationEnCours(), 14);
  b.cours->TerminerOperation(false);
  EXPECT_EQ(b.cours->OperationEnCours(), 14);
  b.cours->TerminerOperation(true);
  EXPECT_EQ(b.cours->OperationEnCours(), 0);
}

TEST(Cours, StatesHelpers) {
  // The choice does not follow the order of the arguments: the second wins over Pose and over
  // NonPlacable, the first wins when APoser meets Impose.
  EXPECT_EQ(ChoisirEtatPrioritaire(Pose, EnEchec), EnEchec);
  EXPECT_EQ(ChoisirEtatPrioritaire(APoser, Impose), APoser);
  EXPECT_EQ(ChoisirEtatPrioritaire(NonPlacable, Impose), Impose);
  EXPECT_EQ(ChoisirEtatPrioritaire(Pose, Pose), Pose);
  TypeCoursMemoire c{};
  // Different bits in the two domains show which one is returned: the wished domain (4) while the
  // course is still to be placed, the placed one (2) for Pose and Impose.
  c.DomaineCours.Bits = 2;
  c.DomainePotentiel.Bits = 4;
  c.Etat = APoser;
  EXPECT_EQ(GetDomaineEffectif(c).Bits, 4u);
  c.Etat = Pose;
  EXPECT_EQ(GetDomaineEffectif(c).Bits, 2u);
  c.Etat = Impose;
  EXPECT_EQ(GetDomaineEffectif(c).Bits, 2u);
}

}  // namespace
}  // namespace tq
