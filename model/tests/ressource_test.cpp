// The resources table: its stored layouts against the Python codec (the
// current one both ways, the older ones written by Python and read here),
// the reading rules and defaults, the unique index, the default articles,
// the SQL description and row, and the helpers over a small planning.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/settings/parametres_configuration.h"
#include "model/entities/partition.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/parameters/grille.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// Position of the resources table in the base's register, as TableModele expects it; the other
// tables are reached by name through ChercherTable.
constexpr int kLigneRessourceRegistre = 19;

// Builds a user whose Identifiant is derived from the login with CrypterIdentifiant.
// OlderLayoutsFromTheCodec repeats this derivation to write the owner of the 7.0.2 layout, so the
// two must stay in step or the owner no longer resolves to its number.
TypeUtilisateur UtilisateurRessource(uint32_t numero, std::string_view login) {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Nom = Type_ChaineCourte32::DepuisTexte(login);
  u.Identifiant = CrypterIdentifiant(login);
  return u;
}

// Users ABC (7) and XYZ (8), and a base of that version with its resources
// table, the default site and a second site.
struct TBaseRessources {
  // A test may hold several of these fixtures at once, and the users live outside the base, so
  // each user is added only when absent. The default version is the one that selects the current
  // layout.
  explicit TBaseRessources(TypeVersion version = VersionModeleEssai(7, 0, 7, 5))
      : base(std::make_unique<TBaseModeleEssai>()) {
    for (auto [n, login] : {std::pair{7u, "ABC"}, {8u, "XYZ"}}) {
      if (!BaseUtilisateurs().ChercherUtilisateur(n)) {
        EXPECT_TRUE(BaseUtilisateurs().AjouterUtilisateur(UtilisateurRessource(n, login)));
      }
    }
    // The version comes before the parameters and before the table is fetched, because it decides
    // which reader class the base registers; RegisteredByVersionWithTheReaderOfItsLayout relies on
    // this. The cast leaves table null if the registered class does not derive from TNetRessource.
    base->SetVersionBase(version, true);
    base->CreerParametresBase();
    table = dynamic_cast<TNetRessource*>(base->TableModele(kLigneRessourceRegistre));
    // Rooms read from a layout that stores no site are expected to land on this one, and a stored
    // site on the second, so the two must remain distinct.
    siteDefaut = CreerSite("Site principal");
    autreSite = CreerSite("Annexe");
  }
  // The search makes the found user the current one, which the deletion then removes. When
  // fixtures overlap, the first one destroyed takes the users away and the later ones find nothing
  // to delete.
  ~TBaseRessources() {
    for (uint32_t n : {7u, 8u})
      if (BaseUtilisateurs().ChercherUtilisateur(n)) BaseUtilisateurs().SupprimerUtilisateurCourant();
  }
  // Creation reports failure through a returned result, null on success. The check is an EXPECT
  // because ASSERT needs a function returning void; after a failure the test goes on with whatever
  // number was set, 0 at the start.
  uint32_t CreerSite(const std::string& nom) {
    TypeSiteMemoire s{};
    SetNomSite(s, nom);
    uint32_t article = 0;
    Ref<IResultat> echec(base->ChercherTable("SITE")->CreerArticle(&s, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // An article of a stand-in table, with that Numero; its article number.
  uint32_t Creer(const char* nomTable, uint32_t numero = 0) {
    TNetXi* t = base->ChercherTable(nomTable);
    // The record size is asked of the table, so one helper serves tables with different records.
    // Everything except the Numero stays zero.
    std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
    // The Numero goes into the first four bytes, so this helper suits only tables whose memory
    // record begins with it.
    std::memcpy(r.data(), &numero, 4);
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(r.data(), article));
    EXPECT_EQ(echec.get(), nullptr) << nomTable;
    return article;
  }
  // Memory records point to other tables by article number, while current stored records hold the
  // IDENT. This converts the first into the second for the expected values; it gives 0 if the
  // table sets nothing.
  uint32_t Ident(const char* nomTable, uint32_t article) {
    uint32_t ident = 0;
    base->ChercherTable(nomTable)->GetIdentArticle(article, ident);
    return ident;
  }
  // A minimal published resource owned by ABC. The owner is assigned by login, so a fixture must
  // already have registered the users; the reference then carries number 7, which the read-back
  // checks.
  static TypeRessourceMemoire Nouvelle(uint8_t genre, const std::string& nom, const std::string& code = "") {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(code);
    r.EstPublie = 1;
    AffecterReferenceUtilisateurParNom(r.Proprietaire, "ABC");
    return r;
  }
  // Takes the record by value because CreerArticle receives a writable pointer and callers reuse
  // their own record, as when one TD group is added twice with a different partition.
  uint32_t Ajouter(TypeRessourceMemoire r) {
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << r.Nom.Texte();
    return article;
  }
  std::vector<uint8_t> Stocker(uint32_t article) {
    TypeRessourceMemoire r{};
    table->GetArticle(article, &r);
    // The filler is not zero, so a byte the writer forgets decodes as a wrong value instead of
    // passing for an empty field. The size is that of the current layout, so this helper belongs
    // with bases of the default version.
    std::vector<uint8_t> s(kTailleRessourceStockee, 0xEE);
    Ref<IResultat> e(table->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r), s.data(), 0, article));
    EXPECT_EQ(e.get(), nullptr) << (e ? e->GetMessage() : "");
    return s;
  }
  // Reads stored bytes as a file read does; the errors' text.
  std::string Lire(const std::vector<uint8_t>& stocke, TypeRessourceMemoire& r) {
    // Clears the record first, since tests reuse one variable for several reads and a field the
    // reader skips must not show the previous value.
    r = TypeRessourceMemoire{};
    Ref<IResultat> e(table->LireEnregistrement(stocke.data(), reinterpret_cast<uint8_t*>(&r), 0));
    return e ? TexteResultatDetaille(e.get()) : std::string();
  }
  // Returned by reference so that a test can change a setting between two reads of the same bytes,
  // as the 4.0.2 test does.
  TParametresConfiguration& Configuration() {
    return *dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres("CFG"));
  }

  // Declared before the base, hence built before it and destroyed after it; keep this order so the
  // translator outlives the base.
  TTraducteurModeleEssai traducteur;
  std::unique_ptr<TBaseModeleEssai> base;
  // Belongs to the base and must not be used once the base is gone.
  TNetRessource* table = nullptr;
  uint32_t siteDefaut = 0;
  uint32_t autreSite = 0;
};

// Goes through iterators rather than a C string, so zero bytes inside a record are kept and the
// length stays exact.
std::vector<uint8_t> OctetsRessource(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::string HexaRessource(const std::vector<uint8_t>& o) { return ChaineEnHexa(std::string(o.begin(), o.end())); }

// The codec prints binary fields such as the owner in lowercase, so expected values are lowered to
// match. The cast to unsigned char is required because tolower is undefined for negative values.
std::string HexaMinusculeRessource(const void* p, size_t n) {
  std::string h = ChaineEnHexa(std::string(static_cast<const char*>(p), n));
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

// The decoded pairs of a stored record, by key.
std::map<std::string, std::string> DecoderRessource(const std::vector<uint8_t>& stocke) {
  const std::string ligne = LignePythonModele("ressources.py", "decode", HexaRessource(stocke) + "\n");
  std::map<std::string, std::string> r;
  // "key=value" pairs separated by single spaces; values hold no "=".
  size_t debut = 0;
  // A value may contain spaces, so it ends at the last space before the next "=". With "nom=Durand
  // code=DUR", the signs are at 3 and 15, the space at 10: the value is the 6 characters from 4,
  // "Durand", and the next key starts at 11. The last pair has no following sign and runs to the
  // end of the line.
  while (debut < ligne.size()) {
    const size_t egal = ligne.find('=', debut);
    if (egal == std::string::npos) break;
    size_t fin = ligne.find('=', egal + 1);
    fin = fin == std::string::npos ? ligne.size() : ligne.rfind(' ', fin);
    r[ligne.substr(debut, egal - debut)] = ligne.substr(egal + 1, fin - egal - 1);
    debut = fin + 1;
  }
  return r;
}

TEST(Ressource, RegisteredByVersionWithTheReaderOfItsLayout) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 678, "TNetRessource"},
             {VersionModeleEssai(7, 0, 1, 0), 656, "TNetRessourceAvant7_0_2"},
             {VersionModeleEssai(6, 0, 98, 0), 560, "TNetRessourceAvant7_0_0"},
             {VersionModeleEssai(5, 0, 98, 0), 560, "TNetRessourceAvant5_0_99"},
             {VersionModeleEssai(4, 0, 98, 0), 560, "TNetRessourceAvant4_0_99"},
             {VersionModeleEssai(4, 0, 8, 0), 480, "TNetRessourceAvant4_0_9"},
             {VersionModeleEssai(4, 0, 5, 0), 480, "TNetRessourceAvant4_0_5"},
             {VersionModeleEssai(4, 0, 2, 0), 268, "TNetRessourceAvant4_0_2"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.classe);
    TBaseRessources b(c.version);
    ASSERT_NE(b.table, nullptr);
    EXPECT_EQ(b.table->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(b.table->NomClasse(), c.classe);
    EXPECT_EQ(b.table->Nom(), "RESSOURCE");
  }
}

// Takes a teacher, a room and a TD group through the same path: memory record, stored bytes,
// Python decoding, then reading back. The three genres are needed because the fields written
// depend on the genre.
TEST(Ressource, CurrentLayoutWrittenAsTheCodecReadsItAndReadBack) {
  TBaseRessources b;
  const uint32_t civilite = b.Creer("CIVILITE"), statut = b.Creer("STATUTPROFESSEUR"), lieu = b.Creer("LIEU");
  const uint32_t calendrier = b.Creer("CALENDRIER"), cursus = b.Creer("CURSUS"), partition = b.Creer("PARTITION");

  TypeRessourceMemoire prof = TBaseRessources::Nouvelle(GenreProfesseur, "Durand", "DUR");
  prof.Identifiant = Type_ChaineCourte80::DepuisTexte("ext-1");
  prof.Prenom = Type_ChaineCourte30::DepuisTexte("Anne");
  prof.MotDePasse = Type_ChaineCourte30::DepuisTexte("secret");
  prof.Email = Type_ChaineCourte50::DepuisTexte("a.durand@exemple.fr");
  prof.NomJF = Type_ChaineCourte30::DepuisTexte("Martin");
  prof.Adresse1 = Type_ChaineCourte60::DepuisTexte("1 rue des Écoles");
  prof.CodePostal = Type_ChaineCourte5::DepuisTexte("75005");
  prof.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte("+33");
  prof.TelephonePortableNumero = Type_ChaineCourte20::DepuisTexte("612345678");
  prof.InfoNaissanceDate = 29000.0;
  prof.MaxHeuresJour = 12;
  prof.MaxHeuresHebdo = 40;
  // The mask is stored least significant byte first: 0x0FF0 gives the bytes F0 and 0F followed by
  // six zeros, hence the expected "f00f000000000000".
  prof.DomaineModifie.Bits = 0x0000'0000'0000'0FF0ull;
  prof.TauxOccupation = -3;
  prof.Famille = 44;
  prof.EffectifSaisi = 9;
  // Initialised by position, so the values follow the member order: after the two references come
  // the service 1800, then 100, 200 and 300 for t1 and its weekly and cycle maxima, 400 and 500
  // for t2 and t3, 10 months and the monthly 150. The trailing 77 and 88 have no key among the
  // expected pairs.
  prof.Professeur = {civilite, statut, 1800, 100, 200, 300, 400, 500, 10, 150, CalculReel, {}, 77, 88};
  prof.Lieu = lieu;
  prof.JoursParAnMaximum = 180;
  prof.JoursParSemaineMaximum = 4;
  prof.DemiJoursParSemaineMaximum = 7;
  prof.AvecReceptionSMS = 1;
  prof.CompteurA = 5;  // memory only
  const uint32_t p = b.Ajouter(prof);
  std::vector<uint8_t> s = b.Stocker(p);
  // Read back from the table so that the owner's identifier is compared with the one the article
  // really holds.
  TypeRessourceMemoire ecrit{};
  b.table->GetArticle(p, &ecrit);
  std::map<std::string, std::string> d = DecoderRessource(s);
  const std::map<std::string, std::string> attendus = {
      {"ident", std::to_string(b.Ident("RESSOURCE", p))}, {"identifiant", "ext-1"}, {"nom", "Durand"},
      {"code", "DUR"}, {"genre", "0"}, {"taux", "-3"}, {"famille", "44"}, {"saisi", "9"}, {"publie", "1"},
      {"mhj", "12"}, {"mhh", "40"}, {"weeks", "f00f000000000000"},
      {"owner", HexaMinusculeRessource(ecrit.Proprietaire.Identifiant.data(), 36)}, {"service", "1800"},
      {"t1", "100"}, {"t1_max_hebdo", "200"}, {"t1_max_cycle", "300"}, {"t2", "400"}, {"t3", "500"},
      {"mois", "10"}, {"mensuelle", "150"}, {"mode", "1"}, {"civilite", std::to_string(b.Ident("CIVILITE", civilite))},
      {"statut", std::to_string(b.Ident("STATUTPROFESSEUR", statut))}, {"password", "secret"}, {"prenom", "Anne"},
      {"email", "a.durand@exemple.fr"}, {"nomjf", "Martin"}, {"cp", "75005"},
      {"lieu", std::to_string(b.Ident("LIEU", lieu))}, {"indicatif", "+33"}, {"portable", "612345678"},
      {"naissance", "29000.0"}, {"jours_an", "180"}, {"jours_semaine", "4"}, {"demi_jours", "7"}, {"sms", "1"},
      // Another genre's fields stay empty.
      {"calendrier", "0"}, {"cursus", "0"}, {"salles", "0"}, {"protection", "0"}, {"site", "0"}, {"hors", "0"}};
  // Asking the map for a key the codec did not print yields an empty string; as no expected value
  // here is empty, a missing key fails and is named by the message.
  for (const auto& [k, v] : attendus) EXPECT_EQ(d[k], v) << k;
  // Code page 1252 in the record, UTF-8 from the codec.
  EXPECT_EQ(d["adresse1"], "1 rue des \xC3\x89" "coles");

  TypeRessourceMemoire lu;
  // The reader does the reverse conversions: each stored IDENT becomes an article number of this
  // base again, and the owner's identifier becomes user number 7. Fields that live only in memory
  // come back as zero.
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Ident, b.Ident("RESSOURCE", p));
  EXPECT_EQ(lu.Professeur.Civilite, civilite);
  EXPECT_EQ(lu.Professeur.Statut, statut);
  EXPECT_EQ(lu.Professeur.QuotiteService, 1800u);
  EXPECT_EQ(lu.Professeur.QuotiteMensuelle, 150);
  EXPECT_EQ(lu.Professeur.ModeCalculHS, CalculReel);
  EXPECT_EQ(lu.Professeur.TotalPondereA, 0u);
  EXPECT_EQ(lu.Lieu, lieu);
  EXPECT_EQ(lu.Proprietaire.Numero, 7u);
  EXPECT_EQ(lu.MotDePasse.Texte(), "secret");
  EXPECT_EQ(lu.TelephonePortableIndicatif.Texte(), "+33");
  EXPECT_EQ(lu.TauxOccupation, -3);
  EXPECT_EQ(lu.Famille, 44u);
  EXPECT_EQ(lu.CompteurA, 0u);
  EXPECT_EQ(lu.DomaineModifie.Bits, prof.DomaineModifie.Bits);

  // A room: its site and e-mail; no teacher field, no first name.
  TypeRessourceMemoire salle = TBaseRessources::Nouvelle(GenreSalle, "B12");
  salle.Salle.NombreSalles = 3;
  salle.Salle.Protection = 1;
  salle.Salle.Site = b.autreSite;
  salle.Salle.EmailResponsable = Type_ChaineCourte50::DepuisTexte("resp@exemple.fr");
  // The first name, e-mail and teaching flag are filled on purpose, to show that writing a room
  // drops them instead of storing what the memory record happens to hold.
  salle.Prenom = Type_ChaineCourte30::DepuisTexte("Ignoré");
  salle.Email = Type_ChaineCourte50::DepuisTexte("ignore@exemple.fr");
  salle.HorsEnseignement = 1;
  s = b.Stocker(b.Ajouter(salle));
  d = DecoderRessource(s);
  EXPECT_EQ(d["salles"], "3");
  EXPECT_EQ(d["protection"], "1");
  EXPECT_EQ(d["site"], std::to_string(b.Ident("SITE", b.autreSite)));
  EXPECT_EQ(d["responsable"], "resp@exemple.fr");
  EXPECT_EQ(d["prenom"], "");
  EXPECT_EQ(d["email"], "");
  EXPECT_EQ(d["hors"], "0");
  EXPECT_EQ(d["indicatif"], "");
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Salle.Site, b.autreSite);
  EXPECT_EQ(lu.Salle.EmailResponsable.Texte(), "resp@exemple.fr");

  // A TD group keeps its flag; its calendar, cursus, partition and links.
  TypeRessourceMemoire td = TBaseRessources::Nouvelle(GenreTD, "TD1");
  td.Partition = partition;
  td.HorsEnseignement = 1;
  // By position: calendar, cursus, then the flag that the codec calls "liens".
  td.Eleves = {calendrier, cursus, 1};
  s = b.Stocker(b.Ajouter(td));
  d = DecoderRessource(s);
  // The same flag was dropped for the room above; among the genres tried in these tests, only the
  // TD group keeps it.
  EXPECT_EQ(d["hors"], "1");
  EXPECT_EQ(d["partition"], std::to_string(b.Ident("PARTITION", partition)));
  EXPECT_EQ(d["calendrier"], std::to_string(b.Ident("CALENDRIER", calendrier)));
  EXPECT_EQ(d["cursus"], std::to_string(b.Ident("CURSUS", cursus)));
  EXPECT_EQ(d["liens"], "1");
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Partition, partition);
  EXPECT_EQ(lu.Eleves.Calendrier, calendrier);
  EXPECT_EQ(lu.HorsEnseignement, 1);
}

// The records come from the codec rather than from the table, which makes it possible to store
// references to articles that do not exist. What happens then depends on the field: a replacement,
// an empty reference, or an error.
TEST(Ressource, ReadingRulesOfTheCurrentLayout) {
  TBaseRessources b;
  const uint32_t calendrier = b.Creer("CALENDRIER");
  // Turns one JSON object into the bytes of a current record. The tests give only the keys they
  // care about.
  auto encoder = [](const std::string& json) {
    return OctetsRessource(LignePythonModele("ressources.py", "encode current", json + "\n"));
  };
  TypeRessourceMemoire lu;
  // A missing calendar is article 1, a missing cursus none: no error.
  std::vector<uint8_t> s = encoder("{\"ident\": 40, \"genre\": 2, \"nom\": \"6A\", \"calendrier\": 999, "
                                   "\"cursus\": 998, \"hors\": 1, \"publie\": 0}");
  EXPECT_EQ(b.Lire(s, lu), "");
  // The replacement is an article number, not an IDENT: 999 exists nowhere, and the reader settles
  // on 1 without reporting anything.
  EXPECT_EQ(lu.Eleves.Calendrier, 1u);
  EXPECT_EQ(lu.Eleves.Cursus, 0u);
  EXPECT_EQ(lu.HorsEnseignement, 0);  // a class
  EXPECT_EQ(lu.EstPublie, 0);
  s = encoder("{\"ident\": 40, \"genre\": 3, \"calendrier\": " + std::to_string(b.Ident("CALENDRIER", calendrier)) +
              ", \"hors\": 1}");
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Eleves.Calendrier, calendrier);
  EXPECT_EQ(lu.HorsEnseignement, 1);
  // A missing site or place stays empty.
  s = encoder("{\"ident\": 41, \"genre\": 5, \"site\": 777}");
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Salle.Site, 0u);
  s = encoder("{\"ident\": 42, \"genre\": 0, \"lieu\": 777}");
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Lieu, 0u);
  // An absent partition chains the contract's error.
  s = encoder("{\"ident\": 43, \"genre\": 4, \"partition\": 555}");
  // Unlike the calendar, site and place above, the missing partition must be reported with its
  // IDENT. The field still ends at 0 rather than keeping the unresolved 555.
  const std::string erreurs = b.Lire(s, lu);
  EXPECT_NE(erreurs.find("IDENT = 555"), std::string::npos) << erreurs;
  EXPECT_EQ(lu.Partition, 0u);
  // A genre above 5 loads as stored, without genre fields.
  s = encoder("{\"ident\": 44, \"genre\": 32, \"nom\": \"X\", \"salles\": 4, \"calendrier\": 5}");
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.Genre, 32);
  EXPECT_EQ(lu.Salle.NombreSalles, 0u);
  EXPECT_EQ(lu.Nom.Texte(), "X");
}

// A received modification re-reads the genre fields: a TD group that
// becomes a room keeps nothing of its calendar, and the working counters
// of the record stay.
TEST(Ressource, AReceivedModificationOfTheGenre) {
  TBaseRessources b;
  const uint32_t calendrier = b.Creer("CALENDRIER");
  TypeRessourceMemoire td = TBaseRessources::Nouvelle(GenreTD, "TD1");
  td.Eleves = {calendrier, 0, 1};
  td.HorsEnseignement = 1;
  const uint32_t article = b.Ajouter(td);
  TypeRessourceMemoire avant{};
  b.table->GetArticle(article, &avant);
  // The counter is not part of the stored record, so the incoming bytes cannot carry it. Finding
  // 12 afterwards proves that the modification starts from the existing article instead of
  // replacing it with a freshly read record.
  avant.CompteurA = 12;
  Ref<IResultat> echec(b.table->ModifierArticle(article, &avant));
  ASSERT_EQ(echec.get(), nullptr);
  const uint32_t ident = b.table->IdentDe(article);
  const std::vector<uint8_t> s = OctetsRessource(LignePythonModele(
      "ressources.py", "encode current",
      "{\"ident\": " + std::to_string(ident) + ", \"genre\": 5, \"nom\": \"TD1\", \"salles\": 2, \"hors\": 1}\n"));
  // Here 1 applies the bytes to the existing article with this IDENT; the base-reading test below
  // passes 0 to add a record.
  Ref<IResultat> r(b.table->TraiterCommande(s.data(), 1, ident));
  // A result may exist without being an error, hence the double condition. The message is
  // evaluated only when the check fails, and r is then not null.
  ASSERT_FALSE(r && r->EstErreur()) << r->GetMessage();
  TypeRessourceMemoire apres{};
  ASSERT_TRUE(b.table->GetArticle(article, &apres));
  EXPECT_EQ(apres.Genre, GenreSalle);
  EXPECT_EQ(apres.Salle.NombreSalles, 2u);
  EXPECT_EQ(apres.Salle.Site, 0u);
  EXPECT_EQ(apres.Salle.Protection, 0);
  EXPECT_EQ(apres.HorsEnseignement, 0);
  EXPECT_EQ(apres.CompteurA, 12u);
  // Asks the table itself, so its own view of the genre must have followed the modification and
  // not just the copied record.
  EXPECT_EQ(b.table->Genre(article), GenreSalle);
}

// A whole base written and read again: the partitions are read after the
// resources, and the TD groups still find theirs; an absent one is reported.
TEST(Ressource, ABaseReadAgainKeepsThePartitionsOfItsTDGroups) {
  TBaseRessources b;
  // Two partitions of one class, which a base written must name.
  const uint32_t classe = b.Ajouter(TBaseRessources::Nouvelle(GenreClasse, "6A"));
  // Goes through the real partition record, with a name and a class, because two partitions of one
  // class must be named before the base can be written; the zeroed record of Creer would not do.
  auto partition = [&](const char* nom) {
    TypePartitionMemoire p{};
    p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    p.Classe = classe;
    uint32_t article = 0;
    Ref<IResultat> echec(TablePartitionsDe(b.base.get())->CreerArticle(&p, article));
    EXPECT_EQ(echec.get(), nullptr) << nom;
    return article;
  };
  const uint32_t p1 = partition("G1"), p2 = partition("G2");
  TypeRessourceMemoire td = TBaseRessources::Nouvelle(GenreTD, "TD1");
  td.Partition = p1;
  const uint32_t td1 = b.Ajouter(td);
  td.Partition = p2;
  const uint32_t td1bis = b.Ajouter(td);  // the same name in another partition
  TMemoryStream flux;
  {
    // The formatter lives in its own block and is destroyed before the bytes are taken from the
    // stream.
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b.base->Ecrire(&f, nullptr));
    ASSERT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  }
  const std::string valeur(flux.Memory(), static_cast<size_t>(flux.GetSize()));
  auto relire = [&](TBaseRessources& lue, const std::string& octets) {
    TMemoryStream entree;
    entree.Write(octets.data(), static_cast<int32_t>(octets.size()));
    // Writing leaves the position at the end of the stream, so it is moved back to the start or
    // the read would find nothing.
    entree.SetPosition(0);
    TBinaryFormatter f(&entree, false, nullptr);
    Ref<IResultat> r(lue.base->Relire(&f, nullptr));
    return r ? TexteResultatDetaille(r.get()) : std::string();
  };
  TBaseRessources lue;
  EXPECT_EQ(relire(lue, valeur), "");
  TNetRessource* t = TableRessourcesDe(lue.base.get());
  // The class 6A and the two TD groups named TD1.
  ASSERT_EQ(t->NombreArticles(), 3u);
  // Article numbers belong to one base and may differ after the read, whereas the IDENT is written
  // with the record. Both the groups and their partitions are therefore found again by IDENT
  // before being compared.
  uint32_t a1 = 0, a2 = 0;
  ASSERT_TRUE(t->ChercherArticleIdent(b.table->IdentDe(td1), a1));
  ASSERT_TRUE(t->ChercherArticleIdent(b.table->IdentDe(td1bis), a2));
  TNetXi* partitions = lue.base->ChercherTable("PARTITION");
  uint32_t q1 = 0, q2 = 0;
  ASSERT_TRUE(partitions->ChercherArticleIdent(b.Ident("PARTITION", p1), q1));
  ASSERT_TRUE(partitions->ChercherArticleIdent(b.Ident("PARTITION", p2), q2));
  EXPECT_EQ(t->Partition(a1), q1);
  EXPECT_EQ(t->Partition(a2), q2);
  // The partition index follows.
  TypeRessourceMemoire cle{};
  cle.Partition = q2;
  cle.Nom = Type_ChaineCourte30::DepuisTexte("TD1");
  EXPECT_EQ(XiChercherNumero(t->GetXi(), kIndexRessourcePartitionNom, &cle), a2);

  // Records read as a base read does: partitions absent from the base are
  // reported once every table is read, and left empty; of two records that
  // then have the same key, the second is left out.
  TBaseRessources lecture;
  const uint32_t p = lecture.Creer("PARTITION");
  const uint32_t identP = lecture.Ident("PARTITION", p);
  // Between entering and leaving state 0, a record with an unknown partition is accepted and its
  // reference waits. ReadingRulesOfTheCurrentLayout, which does not enter this state, gets the
  // error from the read itself.
  lecture.base->EntrerDansEtat(0);
  uint32_t ident = 100;
  // The IDENT is incremented before use, giving 101 with the existing partition, 102 with 900 and
  // 103 with 901. The last two have no partition to find.
  for (uint32_t partition : {identP, 900u, 901u}) {
    const std::vector<uint8_t> s = OctetsRessource(LignePythonModele(
        "ressources.py", "encode current",
        "{\"ident\": " + std::to_string(++ident) + ", \"genre\": 3, \"nom\": \"TD1\", \"partition\": " +
            std::to_string(partition) + "}\n"));
    Ref<IResultat> r(lecture.table->TraiterCommande(s.data(), 0, ident));
    EXPECT_FALSE(r && r->EstErreur()) << r->GetMessage();
  }
  lecture.base->SortirDeEtat(0);
  // The three records share genre and name, yet they coexist while the absent partitions are still
  // pending.
  EXPECT_EQ(lecture.table->NombreArticles(), 3u);
  // Once 900 and 901 prove absent, 102 and 103 both fall to partition 0 with the same genre and
  // name. The first keeps the key and 103 is removed, which leaves two articles and one message
  // for the removal besides the two for the partitions.
  Ref<IResultat> erreurs(lecture.table->ResoudrePartitionsEnAttente());
  const std::string texte = erreurs ? TexteResultatDetaille(erreurs.get()) : "";
  EXPECT_NE(texte.find("IDENT = 900"), std::string::npos) << texte;
  EXPECT_NE(texte.find("IDENT = 901"), std::string::npos) << texte;
  EXPECT_NE(texte.find("IDENT = 103) sans sa partition"), std::string::npos) << texte;
  ASSERT_EQ(lecture.table->NombreArticles(), 2u);
  uint32_t article = 0;
  ASSERT_TRUE(lecture.table->ChercherArticleIdent(101, article));
  EXPECT_EQ(lecture.table->Partition(article), p);
  ASSERT_TRUE(lecture.table->ChercherArticleIdent(102, article));
  EXPECT_EQ(lecture.table->Partition(article), 0u);
  // Done once.
  EXPECT_EQ(Ref<IResultat>(lecture.table->ResoudrePartitionsEnAttente()).get(), nullptr);
}

// Column A to E written by the codec: the same teacher, TD group, class
// and room in every layout.
TEST(Ressource, OlderLayoutsFromTheCodec) {
  // The codec's layout name, a base version that selects the matching reader, and a letter for the
  // group of fields present. The letters are ordered, so the checks can compare them: addresses
  // from B, the external identifier from C, the site from D, IDENT references and the yearly days
  // from E.
  struct Cas {
    const char* disposition;
    TypeVersion version;
    char colonne;
  } cas[] = {{"4.0.2", VersionModeleEssai(4, 0, 2, 0), 'A'},    {"4.0.5", VersionModeleEssai(4, 0, 5, 0), 'B'},
             {"4.0.9", VersionModeleEssai(4, 0, 8, 0), 'B'},    {"4.0.99", VersionModeleEssai(4, 0, 98, 0), 'C'},
             {"5.0.99", VersionModeleEssai(5, 0, 98, 0), 'D'},  {"7.0.0", VersionModeleEssai(6, 0, 98, 0), 'D'},
             {"7.0.2", VersionModeleEssai(7, 0, 1, 0), 'E'}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.disposition);
    TBaseRessources b(c.version);
    const bool numeros = c.colonne != 'E';
    // References by Numero below 6.0.99, else by IDENT.
    auto ref = [&](const char* table, uint32_t article, uint32_t numero) {
      return std::to_string(numeros ? numero : b.Ident(table, article));
    };
    // A different Numero for each table, so that a reference taken from the wrong field finds no
    // article instead of resolving by chance.
    const uint32_t civilite = b.Creer("CIVILITE", 110), statut = b.Creer("STATUTPROFESSEUR", 120);
    const uint32_t lieu = b.Creer("LIEU", 130), calendrier = b.Creer("CALENDRIER", 140);
    const uint32_t cursus = b.Creer("CURSUS", 150), partition = b.Creer("PARTITION", 160);
    const std::string communs = "\"identifiant\": \"id9\", \"code\": \"C1\", \"saisi\": 25, \"calcule\": 24, "
                                "\"mhj\": 6, \"mhh\": 30, \"weeks\": \"0600000000000a\", \"publie\": 0, \"hors\": 1, ";
    // The layouts that refer by Numero hold the owner as a login, the last one as the 36-byte
    // identifier. Both forms must lead to user 8.
    const std::string proprietaire =
        numeros ? "\"owner\": \"XYZ\""
                : "\"owner\": \"" + HexaMinusculeRessource(CrypterIdentifiant("XYZ").data(), 36) + "\"";
    // One JSON object per line, in the order in which lu is indexed: teacher, TD group, class,
    // room. The second and third differ only by genre, so any difference after reading comes from
    // the genre rules. The same text serves each layout, and the checks below say which keys that
    // layout can hold.
    const std::string json =
        // teacher
        "{" + communs + proprietaire + ", \"ident\": 51, \"genre\": 0, \"nom\": \"Durand\", \"prenom\": \"Anne\", "
        "\"service\": 1800, \"t1\": 1, \"t1_max_hebdo\": 2, \"t1_max_cycle\": 3, \"t2\": 4, \"t3\": 5, \"mois\": 6, "
        "\"mensuelle\": 7, \"mode\": 1, \"civilite\": " + ref("CIVILITE", civilite, 110) + ", \"statut\": " +
        ref("STATUTPROFESSEUR", statut, 120) + ", \"password\": \"pw\", \"email\": \"d@x.fr\", \"nomjf\": \"M\", "
        "\"adresse1\": \"a1\", \"adresse2\": \"a2\", \"cp\": \"75001\", \"lieu\": " + ref("LIEU", lieu, 130) +
        ", \"fixe\": \"0102\", \"portable\": \"0607\", \"naissance\": 30000.5, \"jours_an\": 9, \"responsable\": \"r\"}\n"
        // TD group, then a class from the same bytes
        "{" + communs + proprietaire + ", \"ident\": 52, \"genre\": 3, \"nom\": \"TD1\", \"partition\": " +
        ref("PARTITION", partition, 160) + ", \"calendrier\": " + ref("CALENDRIER", calendrier, 140) +
        ", \"cursus\": " + ref("CURSUS", cursus, 150) + ", \"liens\": 0}\n"
        "{" + communs + proprietaire + ", \"ident\": 52, \"genre\": 2, \"nom\": \"TD1\", \"partition\": " +
        ref("PARTITION", partition, 160) + ", \"calendrier\": " + ref("CALENDRIER", calendrier, 140) +
        ", \"cursus\": " + ref("CURSUS", cursus, 150) + ", \"liens\": 0}\n"
        // room
        "{" + communs + proprietaire + ", \"ident\": 53, \"genre\": 5, \"nom\": \"B12\", \"salles\": 2, "
        "\"protection\": 1, \"site\": " + std::to_string(b.Ident("SITE", b.autreSite)) + ", \"responsable\": \"r\"}\n";
    const std::vector<std::string> hexas =
        LignesPython("ressources.py", std::string("encode ") + c.disposition, json, "model/tests/tools");
    // Fatal, because the four lines are indexed just after.
    ASSERT_EQ(hexas.size(), 4u);
    TypeRessourceMemoire lu[4];
    for (int i = 0; i < 4; ++i) {
      const std::vector<uint8_t> s = OctetsRessource(hexas[static_cast<size_t>(i)]);
      // Fatal as well: the reader receives a bare pointer with no length, so a record that is too
      // short would be read past its end.
      ASSERT_EQ(static_cast<int32_t>(s.size()), b.table->GetTailleEnregistrement());
      EXPECT_EQ(b.Lire(s, lu[i]), "") << i;
    }
    // The letter does not settle everything: 5.0.99 and 7.0.0 share D but only the second stores
    // the published flag, and 4.0.5 and 4.0.9 share B but only the second stores the links flag.
    // Those two cases are decided by the layout name.
    const bool avecIdentifiant = c.colonne >= 'C', avecAdresses = c.colonne != 'A';
    for (const TypeRessourceMemoire& r : lu) {
      EXPECT_EQ(r.Identifiant.Texte(), avecIdentifiant ? "id9" : "");
      EXPECT_EQ(r.Code.Texte(), "C1");
      EXPECT_EQ(r.EffectifSaisi, 25u);
      EXPECT_EQ(r.EffectifCalcule, 24u);
      EXPECT_EQ(r.MaxHeuresJour, 6u);
      EXPECT_EQ(r.MaxHeuresHebdo, 30u);
      // The seven bytes of "weeks" are read lowest first: 06 fills bits 0 to 7 and the final 0a
      // fills bits 48 to 55.
      EXPECT_EQ(r.DomaineModifie.Bits, 0x0A00'0000'0000'06ull);
      // Stored from 7.0.0 on, true before.
      EXPECT_EQ(r.EstPublie, std::string(c.disposition) == "4.0.99" || c.colonne < 'D' ||
                                         std::string(c.disposition) == "5.0.99"
                                     ? 1
                                     : 0);
      EXPECT_EQ(r.Proprietaire.Numero, 8u);
    }
    const TypeRessourceMemoire& prof = lu[0];
    EXPECT_EQ(prof.Ident, 51u);
    EXPECT_EQ(prof.Prenom.Texte(), "Anne");
    EXPECT_EQ(prof.Professeur.QuotiteService, 1800u);
    EXPECT_EQ(prof.Professeur.QuotiteT1, 1);
    EXPECT_EQ(prof.Professeur.QuotiteMensuelle, 7);
    EXPECT_EQ(prof.Professeur.ModeCalculHS, 1);
    EXPECT_EQ(prof.Professeur.Civilite, civilite);
    EXPECT_EQ(prof.Professeur.Statut, statut);
    EXPECT_EQ(prof.MotDePasse.Texte(), "pw");
    EXPECT_EQ(prof.Email.Texte(), "d@x.fr");
    EXPECT_EQ(prof.HorsEnseignement, 0);
    // The JSON gives no dialling code, so this value is supplied by the reader for these layouts.
    EXPECT_EQ(prof.TelephonePortableIndicatif.Texte(), "+39");
    EXPECT_EQ(prof.AvecReceptionSMS, 0);
    EXPECT_EQ(prof.NomJF.Texte(), avecAdresses ? "M" : "");
    EXPECT_EQ(prof.Adresse2.Texte(), avecAdresses ? "a2" : "");
    EXPECT_EQ(prof.CodePostal.Texte(), avecAdresses ? "75001" : "");
    EXPECT_EQ(prof.Lieu, avecAdresses ? lieu : 0u);
    EXPECT_EQ(prof.TelephoneFixe.Texte(), avecAdresses ? "0102" : "");
    EXPECT_EQ(prof.TelephonePortableNumero.Texte(), avecAdresses ? "0607" : "");
    EXPECT_EQ(prof.InfoNaissanceDate, avecAdresses ? 30000.5 : 0.0);
    EXPECT_EQ(prof.JoursParAnMaximum, c.colonne == 'E' ? 9 : 0);

    const TypeRessourceMemoire &td = lu[1], &classe = lu[2], &salle = lu[3];
    EXPECT_EQ(td.HorsEnseignement, 1);
    // The stored flag is 1 for both records; the class loses it and the TD group keeps it.
    EXPECT_EQ(classe.HorsEnseignement, 0);
    for (const TypeRessourceMemoire* r : {&td, &classe}) {
      EXPECT_EQ(r->Partition, partition);
      EXPECT_EQ(r->Eleves.Calendrier, calendrier);
      EXPECT_EQ(r->Eleves.Cursus, cursus);
      EXPECT_EQ(r->Prenom.Texte(), "");
      // No flag before 4.0.6: true.
      EXPECT_EQ(r->Eleves.LiensSelonEleves, c.colonne == 'A' || std::string(c.disposition) == "4.0.5" ? 1 : 0);
    }
    EXPECT_EQ(salle.Salle.NombreSalles, 2u);
    EXPECT_EQ(salle.Salle.Protection, 1);
    // The default site until a layout holds the site.
    EXPECT_EQ(salle.Salle.Site, c.colonne >= 'D' ? b.autreSite : b.siteDefaut);
    EXPECT_EQ(salle.Salle.EmailResponsable.Texte(), c.colonne == 'E' ? "r" : "");
  }
}

// The 4.0.2 layout: the entered head count at 60 when the head counts are
// computed by students, at 56 otherwise; an unnamed teacher.
TEST(Ressource, TheOldestLayoutReadsTheConfiguration) {
  TBaseRessources b(VersionModeleEssai(4, 0, 2, 0));
  const std::vector<uint8_t> s = OctetsRessource(LignePythonModele(
      "ressources.py", "encode 4.0.2",
      "{\"ident\": 5, \"genre\": 2, \"nom\": \"6A\", \"saisi\": 31, \"saisi_60\": 32, \"calendrier\": 999}\n"));
  TypeRessourceMemoire lu;
  // Checks the starting setting, since the first expected value depends on it.
  ASSERT_TRUE(b.Configuration().GestionParEleves());
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.EffectifSaisi, 32u);
  EXPECT_EQ(lu.Eleves.Calendrier, 1u);  // missing
  // The same bytes are read again with the setting reversed: 32 becomes 31, so the configuration
  // is consulted at reading time and not fixed when the table is created.
  b.Configuration().SetGestionParEleves(false);
  EXPECT_EQ(b.Lire(s, lu), "");
  EXPECT_EQ(lu.EffectifSaisi, 31u);
}

TEST(Ressource, UniqueByGenrePartitionNamesAndCode) {
  TBaseRessources b;
  b.Ajouter(TBaseRessources::Nouvelle(GenreClasse, "6A"));
  TypeRessourceMemoire meme = TBaseRessources::Nouvelle(GenreClasse, "6a");  // names compare ignoring case
  uint32_t article = 0;
  // The refusal comes back as a result and leaves the article number at 0.
  Ref<IResultat> refus(b.table->CreerArticle(&meme, article));
  EXPECT_NE(refus.get(), nullptr);
  EXPECT_EQ(article, 0u);
  // Another code, genre or first name makes it another resource.
  b.Ajouter(TBaseRessources::Nouvelle(GenreClasse, "6A", "X"));
  b.Ajouter(TBaseRessources::Nouvelle(GenreTD, "6A"));
  TypeRessourceMemoire prenom = TBaseRessources::Nouvelle(GenreClasse, "6A");
  prenom.Prenom = Type_ChaineCourte30::DepuisTexte("bis");
  b.Ajouter(prenom);
  // The first class, the one with code X, the TD group and the one with a first name; the refused
  // record is not counted.
  EXPECT_EQ(b.table->NombreArticles(), 4u);
}

// Watches which default resources are requested after a load, then how an article is recognised as
// a default one.
TEST(Ressource, DefaultArticlesCreatedAfterALoadAndToldApartInTheBaseTests) {
  TBaseRessources b;
  std::vector<std::tuple<uint8_t, std::string, int32_t, int32_t, int32_t>> appels;
  // The hook is shared by the whole program and captures a local list, so it must be set back to
  // null before this test ends. It answers true without creating anything, which leaves the table
  // as the test built it.
  CrochetsModele().Client.CreerRessource = [&](uint8_t genre, const std::string& code, const std::string& nom,
                                               const std::string& prenom, int32_t a, int32_t b2, int32_t c) {
    appels.emplace_back(genre, code + nom + prenom, a, b2, c);
    return true;
  };
  // A room without a name counts as the default of its genre, so genre 5 is not requested below.
  // The teacher with only a code does not count, and genre 0 still is.
  const uint32_t salle = b.Ajouter(TBaseRessources::Nouvelle(GenreSalle, ""));
  // A teacher with a code but no name is no default article.
  const uint32_t codeSeul = b.Ajouter(TBaseRessources::Nouvelle(GenreProfesseur, "", "P1"));
  b.table->ApresChargement();
  CrochetsModele().Client.CreerRessource = nullptr;
  ASSERT_EQ(appels.size(), 5u);
  const uint8_t genres[] = {0, 1, 2, 3, 4};
  for (size_t i = 0; i < appels.size(); ++i) {
    EXPECT_EQ(std::get<0>(appels[i]), genres[i]);
    EXPECT_EQ(std::get<1>(appels[i]), "");
    EXPECT_EQ(std::get<2>(appels[i]), 0);
    EXPECT_EQ(std::get<3>(appels[i]), 1);
    EXPECT_EQ(std::get<4>(appels[i]), 0);
  }
  // No article remains current once the loading step is over.
  EXPECT_EQ(XiArticleCourant(b.table->GetXi()), 0u);
  EXPECT_TRUE(b.table->EstArticleParDefaut(salle));
  EXPECT_FALSE(b.table->EstArticleParDefaut(codeSeul));

  // A second unnamed room: default by its fields, but while the base tests
  // run only the first of index 9.
  TypeRessourceMemoire deuxieme = TBaseRessources::Nouvelle(GenreSalle, "");
  // The first name is there to get past the unique index. It does not stop the room from being a
  // default one, unlike the code of the teacher above.
  deuxieme.Prenom = Type_ChaineCourte30::DepuisTexte("2");
  const uint32_t autre = b.Ajouter(deuxieme);
  EXPECT_TRUE(b.table->EstArticleParDefaut(autre));
  // With this setting on, the answer depends on the position in the index and no longer on the
  // fields alone: the first room stays the default and the second does not.
  b.base->Contexte().SetTestsDeBaseEnCours(true);
  EXPECT_TRUE(b.table->EstArticleParDefaut(salle));
  EXPECT_FALSE(b.table->EstArticleParDefaut(autre));
  b.base->Contexte().SetTestsDeBaseEnCours(false);
  // A genre above 5 has none.
  TypeRessourceMemoire hors = TBaseRessources::Nouvelle(32, "");
  EXPECT_FALSE(b.table->EstEnregistrementParDefaut(&hors));
}

// Checks the texts of the enumerated values, then the table description with and without its
// neighbours, and finally a row filled from stored bytes using that same description.
TEST(Ressource, SqlDescriptionAndRow) {
  EXPECT_EQ(TexteGenreRessource(GenreTD), "TD");
  // 0x85 is 5 with the high bit set and still gives the text of a room, while 6, just past the
  // last genre, gives an empty text.
  EXPECT_EQ(TexteGenreRessource(0x85), "Salle");
  EXPECT_EQ(TexteGenreRessource(6), "");
  EXPECT_EQ(TexteModeCalculHS(1), "CalculReel");
  EXPECT_EQ(TexteProtection(0), "AccesLibre");

  TBaseRessources b;
  // Owns the described tables, while parNom holds plain pointers to them. Both are declared before
  // the description under test and therefore outlive it. One IDENT column in each is enough as the
  // target of a foreign key.
  std::map<std::string, std::unique_ptr<TStructureTable>> decrites;
  TStructuresParNom parNom;
  for (const char* nom : {"TVQ_CIVILITE", "TVQ_STATUTPROFESSEUR", "TVQ_LIEU", "TVQ_CALENDRIER", "TVQ_CURSUS",
                          "TVQ_SITE"}) {
    auto& t = decrites[nom] = std::make_unique<TStructureTable>();
    t->SetNom(nom);
    t->AjouterChamp<TStructureChampCardinal>("IDENT");
    parNom[nom] = t.get();
  }
  TStructureTable t;
  ASSERT_TRUE(b.table->DecrireStructureSQL(parNom, t));
  EXPECT_EQ(t.Nom(), "TVQ_RESSOURCE");
  std::string colonnes;
  // The "!" marks a column that refuses null. The order matters as much as the names, since the
  // row check below relies on neighbouring columns.
  for (const auto& c : t.Champs()) colonnes += c->Nom() + (c->NonNul() ? "! " : " ");
  EXPECT_EQ(colonnes,
            "IDENT! IDENTIFIANT NOM CODE IDENTPARTITION TAUXOCCUPATION EFFECTIFSAISI EFFECTIFCALCULE FAMILLE "
            "ESTPUBLIE HORSENSEIGNEMENT MAXHEURESJOUR MAXHEURESHEBDO DOMAINEMODIFIE GENRE QUOTITESERVICE QUOTITET1 "
            "QUOTITET1MAXHEBDO QUOTITET1MAXCYCLE QUOTITET2 QUOTITET3 NOMBREMOISDETRAVAIL QUOTITEMENSUELLE "
            "MODECALCULHS IDENTCIVILITE! IDENTSTATUT! PRENOM EMAIL NOMJF ADRESSE1 ADRESSE2 CODEPOSTAL IDENTLIEU "
            "TELEPHONEFIXE TELEPHONEPORTABLEINDICATIF TELEPHONEPORTABLENUMERO INFONAISSANCEDATE IDENTCALENDRIER "
            "IDENTCURSUS LIENSSELONELEVES NOMBRESALLES PROTECTION IDENTSITE EMAILRESPONSABLE JOURSPARANMAXIMUM "
            "JOURSPARSEMAINEMAXIMUM DEMIJOURSPARSEMAINEMAXIMUM AVECRECEPTIONSMS ");
  ASSERT_NE(t.ContraintePK(), nullptr);
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_RESSOURCE");
  std::string fk;
  // Each key is shown with the column that carries it. IDENTPARTITION has none here, and no
  // partition table was described in parNom.
  for (const auto& c : t.ContraintesFK()) fk += c->Nom() + ":" + c->Champ()->Nom() + " ";
  EXPECT_EQ(fk, "FK_RESSOURCECIVILITE:IDENTCIVILITE FK_RESSOURCESTATUT:IDENTSTATUT FK_RESSOURCELIEU:IDENTLIEU "
                "FK_RESSOURCECALENDRIER:IDENTCALENDRIER FK_RESSOURCECURSUS:IDENTCURSUS FK_RESSOURCESITE:IDENTSITE ");
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_RESSOURCE");
  // Without the referenced tables, no foreign key.
  TStructureTable seule;
  ASSERT_TRUE(b.table->DecrireStructureSQL({}, seule));
  EXPECT_TRUE(seule.ContraintesFK().empty());

  TypeRessourceMemoire prof = TBaseRessources::Nouvelle(GenreProfesseur, "D'Artagnan");
  prof.MotDePasse = Type_ChaineCourte30::DepuisTexte("motdepasse");
  prof.Professeur.ModeCalculHS = CalculReel;
  prof.Professeur.QuotiteService = 1800;
  const std::vector<uint8_t> s = b.Stocker(b.Ajouter(prof));
  // Fills the columns from the stored record, not from the memory one, which is why the teacher is
  // first added and written out.
  b.table->RemplirLigneSQL(t, s.data());
  std::string ligne, v;
  for (const auto& c : t.Champs()) {
    c->GetValeurSQL(v);
    ligne += v + "|";
  }
  // GENRE is directly followed by QUOTITESERVICE in the column list, so the two values must be
  // adjacent in the row.
  EXPECT_NE(ligne.find("'Professeur'|1800|"), std::string::npos) << ligne;
  EXPECT_NE(ligne.find("'CalculReel'"), std::string::npos) << ligne;
  // The teacher has no protection of its own: the column gets the text of value 0.
  EXPECT_NE(ligne.find("'AccesLibre'"), std::string::npos) << ligne;
  // The password is in the stored bytes, but no column carries it, so it must not appear in the
  // row.
  EXPECT_EQ(ligne.find("motdepasse"), std::string::npos) << ligne;
}

}  // namespace
}  // namespace tq
