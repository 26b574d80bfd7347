// The SMS templates and the SMS sent: their stored layouts against the
// Python codec, the recipients by kind (and the kinds that name no table),
// the gateway identifier's uniqueness, the lists, the example template
// through a fake service, the verifiers and the SQL descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The example's texts in a language that has them, long enough to be cut.
struct TTraducteurSMS : ITraducteur {
  // Installs itself for the life of the object and keeps the translator it replaces, which the
  // destructor puts back even when an assertion leaves the test early.
  TTraducteurSMS() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurSMS() override { InstallerTraducteur(avant); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle == "SupSMSTypeExemple") t = "Modèle d'exemple pour les enseignants";
    else if (cle == "SupSMSTypeExempleTexte") t = std::string(200, 'x');
    else if (cle == "SupBalisePublipostage_CiviliteNomProfesseur") t = "CiviliteNomProf";
    else return false;
    return true;
  }
  ITraducteur* avant;
};

// Encodes a memory record with the table's own writer and returns the bytes in hexadecimal for the
// codec. The buffer starts at 0xEE, so a byte the writer leaves untouched does not pass for a
// zero.
std::string StockeSMS(TNetXiTQ* t, const void* memoire) {
  std::vector<uint8_t> s(static_cast<size_t>(t->GetTailleEnregistrement()), 0xEE);
  Ref<IResultat> r(t->EcrireEnregistrement(static_cast<const uint8_t*>(memoire), s.data(), 0, 0));
  EXPECT_FALSE(r) << TexteResultatDetaille(r.get());
  return ChaineEnHexa(std::string(s.begin(), s.end()));
}

std::string CodecSMS(const std::string& commande, const std::string& ligne) {
  return LignePythonModele("courriers_sms.py", commande, ligne + "\n");
}

// Joins the columns as "NAME TYPE;" so that one comparison covers their names, types and order.
std::string ColonnesSMS(TStructureTable& sql) {
  std::string colonnes, type;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetTypeSQL(type);
    colonnes += sql.Champ(i)->Nom() + " " + type + ";";
  }
  return colonnes;
}

TEST(SMS, RegisteredInTheBaseFileWithLayout7) {
  auto b = std::make_unique<TBaseModeleEssai>();
  b->SetVersionBase(VersionModeleEssai(7, 0, 7, 5), true);
  b->CreerParametresBase();
  auto* types = TableSMSTypesDe(b.get());
  auto* sms = TableSMSDe(b.get());
  ASSERT_TRUE(types && sms);
  EXPECT_EQ(types->GetTailleEnregistrement(), 195);
  EXPECT_EQ(sms->GetTailleEnregistrement(), 335);
  EXPECT_EQ(types->NomClasse(), "TNetSMSType");
  EXPECT_EQ(sms->NomClasse(), "TNetSMS");
  for (TNetXiTQ* t : std::initializer_list<TNetXiTQ*>{types, sms}) {
    const TypeVersion& v = t->VersionDonnee();
    EXPECT_EQ(std::vector<uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}), std::vector<uint32_t>({7, 0, 0, 0}));
  }
  // With 2 as argument both records are larger than in the base above: 400 against 195, and 704
  // against 335.
  EXPECT_EQ(TailleEnregistrementSMSType(2), 400);
  EXPECT_EQ(TailleEnregistrementSMS(2), 704);
  TypeSMSMemoire nouveau;
  // The record is filled with 0x5A first, so a field that the initialisation forgot would not be
  // zero by luck.
  std::memset(static_cast<void*>(&nouveau), 0x5A, sizeof nouveau);
  InitialiserSMS(nouveau);
  EXPECT_EQ(nouveau.CodeStatut, -1);
  EXPECT_EQ(nouveau.Destinataire, 0u);
  EXPECT_EQ(nouveau.PNSMID.Longueur(), 0);
  EXPECT_EQ(nouveau.Cout, 0.0);
}

// Opens a current base for each test and keeps pointers to the four tables involved. The creation
// helpers return the new article number, or 0 when the table refuses the record, so a test can
// check a refusal without handling the result itself.
class SMSCourants : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp returns only from that function; without this check
    // the lookups below would run on a base that may not be there.
    if (HasFatalFailure()) return;
    types = TableSMSTypesCourante();
    sms = TableSMSCourante();
    ressources = base->ChercherTable("RESSOURCE");
    eleves = base->ChercherTable("ELEVE");
    ASSERT_TRUE(types && sms && ressources && eleves);
  }
  void TearDown() override {
    // The hook is global and may capture locals of the test that has just ended, so it is cleared
    // here, where it also runs after a failed assertion.
    CrochetsModele().Client.CreerSMSTypeSurModele = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  template <class M>
  static uint32_t Creer(TNetXi* t, M m) {
    // The record is a copy, so whatever the table writes into it does not reach the caller. Any
    // result at all counts as a refusal.
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&m, article));
    return echec ? 0 : article;
  }
  // The three arguments are the fields of the unique key; the text is the same for each template
  // and plays no part in it.
  uint32_t Type(const std::string& libelle, int32_t destinataire = 0, int32_t categorie = 0) {
    TypeSMSTypeMemoire t;
    InitialiserSMSType(t);
    t.Libelle = ChaineVersChaineCourte20(libelle);
    t.Texte = ChaineVersChaineCourte160("Bonjour");
    t.Destinataire = destinataire;
    t.Categorie = categorie;
    return Creer(types, t);
  }
  // Builds the record without storing it, for the tests that encode it directly. The optional
  // fields are filled too, with an accent and a line break in the texts, so that the codec has
  // something to compare in each.
  TypeSMSMemoire Enregistrement(const std::string& id, int32_t genre, uint32_t destinataire, uint32_t type = 0) {
    TypeSMSMemoire s;
    InitialiserSMS(s);
    s.PNSMID = ChaineVersChaineCourte15(id);
    s.DateEnvoi = 46010.5;
    s.GenreDestinataire = genre;
    s.Destinataire = destinataire;
    s.SMSType = type;
    s.Telephone = ChaineVersChaineCourte20("+33 6 12 34 56 78");
    s.Erreur = ChaineVersChaineCourte100("Numéro inconnu");
    s.Cout = 0.075;
    s.Texte = ChaineVersChaineCourte160("Cours annulé\r\ndemain");
    return s;
  }
  uint32_t SMS(const std::string& id, int32_t genre, uint32_t destinataire, uint32_t type = 0) {
    return Creer(sms, Enregistrement(id, genre, destinataire, type));
  }
  uint32_t Ressource(const std::string& nom) {
    TypeRessourceMemoire r{};
    r.Genre = GenreProfesseur;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    return Creer(ressources, r);
  }
  // Each student its own name: name, first name and birth date are unique.
  uint32_t Eleve() {
    TypeEleveMemoire e;
    InitialiserEleveParDefaut(e);
    // The counter goes up even if the creation then fails, so a name is not tried twice.
    e.Nom = Type_ChaineCourte25::DepuisTexte("Eleve" + std::to_string(++elevesCrees));
    uint32_t article = 0;
    Ref<IResultat> echec(eleves->CreerArticle(&e, article));
    return echec ? 0 : article;
  }
  int elevesCrees = 0;

  // Every template deleted.
  void ViderTypes() {
    // The article numbers are collected first and deleted afterwards, so that no record disappears
    // under the running iterator.
    std::vector<uint32_t> articles;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, types->GetXi(), 0);
    while (XiIterateurSuivant(it)) articles.push_back(it.Article);
    for (uint32_t a : articles) Ref<IResultat>(types->SupprimerArticle(a));
    ASSERT_EQ(types->NombreArticles(), 0u);
  }

  TNetSMSType* types = nullptr;
  TNetSMS* sms = nullptr;
  TNetXi* ressources = nullptr;
  TNetXi* eleves = nullptr;
};

TEST_F(SMSCourants, StoredRecordsAsTheCodecReadsThem) {
  TypeSMSTypeMemoire t;
  InitialiserSMSType(t);
  t.Destinataire = 1;
  t.Categorie = 4;
  t.Libelle = ChaineVersChaineCourte20("Absence de l'enseignant");  // cut to 20
  // The bytes 0xAB and 0xBB are written raw and come out of the codec unchanged, while the
  // accented letter is stored as the single byte 0xe9.
  t.Texte = ChaineVersChaineCourte160("\xAB" "Nom\xBB\r\nvotre cours est annulé");
  t.EstDefaut = 1;
  const uint32_t type = Creer(types, t);
  ASSERT_NE(type, 0u);
  const std::string stockeType = StockeSMS(types, &t);
  EXPECT_EQ(CodecSMS("decode smt", stockeType),
            R"(category=4 default=1 ident=0 label=Absence de l'enseign recipient_kind=1 tail= )"
            R"(text=\xabNom\xbb\r\nvotre cours est annul\xe9)");

  const uint32_t professeur = Ressource("DURAND");
  // This extra student moves the next one to article 2 while the teacher is article 1, so looking
  // a recipient up in the wrong table would show.
  ASSERT_NE(Eleve(), 0u);
  const uint32_t eleve = Eleve();
  struct Cas {
    int32_t genre;
    uint32_t destinataire;
    std::string stocke;  // the recipient's IDENT
  } cas[] = {
      {0, professeur, std::to_string(IdentArticleEssai(ressources, professeur))},
      {1, eleve, std::to_string(IdentArticleEssai(eleves, eleve))},
      // Another kind stores no recipient, whatever the record held.
      {2, 5, "0"},
      {-3, 5, "0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.genre);
    // Memory holds article numbers, the stored form holds identifiers: recipient and template are
    // both translated on writing and translated back by the read further down.
    TypeSMSMemoire s = Enregistrement("PN-0042", c.genre, c.destinataire, type);
    const std::string stocke = StockeSMS(sms, &s);
    EXPECT_EQ(CodecSMS("decode sms", stocke),
              R"(cost=0.075 date=46010.5 error=Num\xe9ro inconnu gateway_id=PN-0042 ident=0 recipient=)" + c.stocke +
                  " recipient_kind=" + std::to_string(c.genre) + " status=-1 tail= telephone=+33 6 12 34 56 78 " +
                  "template=" + std::to_string(IdentArticleEssai(types, type)) + R"( text=Cours annul\xe9\r\ndemain)");
    TypeSMSMemoire lu;
    const std::string erreurs = LireEnregistrementEssai(sms, stocke, lu);
    EXPECT_EQ(lu.SMSType, type);
    EXPECT_EQ(lu.Texte.Texte(), "Cours annulé\r\ndemain");
    if (c.genre == 0 || c.genre == 1) {
      EXPECT_EQ(erreurs, "");
      EXPECT_EQ(lu.Destinataire, c.destinataire);
    } else {
      // Reading a kind that names no table reports an error and leaves the recipient at 0, yet
      // keeps the kind as stored, -3 included.
      EXPECT_NE(erreurs.find("Genre destinataire inexistant"), std::string::npos) << erreurs;
      EXPECT_EQ(lu.Destinataire, 0u);
      EXPECT_EQ(lu.GenreDestinataire, c.genre);
    }
  }
}

// The records come from the Python encoder, so the reader is tested without relying on the C++
// writer.
TEST_F(SMSCourants, ReadingResolvesTheRecipientAndTheTemplate) {
  const uint32_t professeur = Ressource("P");
  const std::string r = std::to_string(IdentArticleEssai(ressources, professeur));
  // An identifier of 0 means none and is no error; an unknown one such as 4242 is named in the
  // error and read as 0. Kind 2 is an error even with a recipient of 0, because the kind itself is
  // wrong.
  struct Cas {
    std::string json;
    const char* erreur;  // part of the read errors, "" for none
    uint32_t destinataire;
  } cas[] = {
      {R"({"ident": 1, "recipient_kind": 0, "recipient": )" + r + "}", "", professeur},
      {R"({"ident": 2, "recipient_kind": 1, "recipient": 0})", "", 0},
      {R"({"ident": 3, "recipient_kind": 0, "recipient": 0})", "", 0},
      {R"({"ident": 4, "recipient_kind": 0, "recipient": 4242})", "4242", 0},
      {R"({"ident": 5, "recipient_kind": 1, "recipient": 4242})", "4242", 0},
      {R"({"ident": 6, "recipient_kind": 2, "recipient": 0})", "Genre destinataire inexistant", 0},
      {R"({"ident": 7, "recipient_kind": 0, "recipient": 0, "template": 9999})", "9999", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.json);
    TypeSMSMemoire lu;
    const std::string erreurs = LireEnregistrementEssai(sms, CodecSMS("encode sms", c.json), lu);
    if (*c.erreur) {
      EXPECT_NE(erreurs.find(c.erreur), std::string::npos) << erreurs;
    } else {
      EXPECT_EQ(erreurs, "");
    }
    EXPECT_EQ(lu.Destinataire, c.destinataire);
    // Holds for each row: the template is either absent or 9999, which does not exist.
    EXPECT_EQ(lu.SMSType, 0u);
  }
}

TEST_F(SMSCourants, GatewayIdentifiersAreUniqueIgnoringCaseAndListsFollowTheKind) {
  ASSERT_NE(SMS("AbC-123", 0, 0), 0u);
  // The kind differs from the first SMS as well, which shows that it is not part of the unique
  // key.
  EXPECT_EQ(SMS("abc-123", 1, 0), 0u);
  EXPECT_EQ(SMS("ABC-123", 0, 0), 0u);
  // One more character makes another identifier: the comparison is on the whole text, not on a
  // prefix.
  EXPECT_NE(SMS("ABC-1234", 0, 0), 0u);
  TypeSMSMemoire cle;
  InitialiserSMS(cle);
  cle.PNSMID = ChaineVersChaineCourte15("abc-123");
  // The lower-case key finds article 1, stored as "AbC-123", so the search follows the same rule
  // as the uniqueness check.
  EXPECT_EQ(XiChercherNumero(sms->GetXi(), TNetSMS::kIndexPNSMID, &cle), 1u);

  // Seven of each give a resource and a student that share article number 7, so the lists below
  // can only tell them apart by the kind.
  uint32_t r7 = 0, e7 = 0;
  for (int i = 0; i < 7; ++i) {
    r7 = Ressource("R" + std::to_string(i));
    e7 = Eleve();
  }
  ASSERT_EQ(r7, 7u);
  ASSERT_EQ(e7, 7u);
  const uint32_t modele = Type("Absence"), autre = Type("Retard");
  const uint32_t aEleve1 = SMS("E1", 1, e7, modele), aRessource = SMS("R1", 0, r7, autre);
  // The second SMS to the student has no template, and the one of kind 2 has a template but no
  // recipient: each must appear in one list and be missing from the other.
  const uint32_t aEleve2 = SMS("E2", 1, e7), genre2 = SMS("G2", 2, 0, modele);
  std::vector<uint32_t> liste;
  ListerSMSDeDestinataire(kDestinataireEleve, 7, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aEleve1, aEleve2}));
  ListerSMSDeRessource(kDestinataireRessource, 7, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aRessource}));
  ListerSMSDeSMSType(modele, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aEleve1, genre2}));
  ListerSMSDuType(autre, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aRessource}));
  // Template 0 is not a search for SMS without a template: several exist here, and the list is
  // still empty. It also clears what the previous call had left.
  ListerSMSDeSMSType(0, liste);
  EXPECT_TRUE(liste.empty());

  // Templates unique on (kind, category, label ignoring case).
  EXPECT_EQ(Type("ABSENCE"), 0u);
  // Changing the kind alone, or the category alone, is enough for the same label to be accepted
  // again.
  EXPECT_NE(Type("Absence", 1), 0u);
  EXPECT_NE(Type("Absence", 0, 1), 0u);
}

TEST_F(SMSCourants, TheExampleTemplateOnlyIntoAnEmptyTable) {
  std::vector<TypeSMSTypeMemoire> demandes;
  // The fake service records the request and really creates the template. Without that creation
  // the table would stay empty and the second load would ask again.
  CrochetsModele().Client.CreerSMSTypeSurModele = [&](const TypeSMSTypeMemoire& modele) {
    demandes.push_back(modele);
    return Creer(types, modele) != 0;
  };
  {
    // French texts when the language has none.
    types->ApresChargement();
    ASSERT_EQ(demandes.size(), 1u);
    const TypeSMSTypeMemoire& m = demandes[0];
    EXPECT_EQ(m.Destinataire, 0);
    EXPECT_EQ(m.Categorie, 0);
    EXPECT_EQ(m.EstDefaut, 0);
    EXPECT_EQ(m.Libelle.Texte(), "Exemple");
    // The literal is split after the escape because C is a hexadecimal digit: written together,
    // the compiler would read \xABC as one escape.
    EXPECT_EQ(m.Texte.Texte(), "\xAB" "Civilité et nom du professeur\xBB\r\nCeci est un exemple de SMS.");
    EXPECT_EQ(types->NombreArticles(), 1u);
    types->ApresChargement();
    EXPECT_EQ(demandes.size(), 1u) << "a template is there";
  }
  // Installed only now, so that the first load above used the French fallback texts; it stays in
  // place until the test ends.
  TTraducteurSMS traducteur;
  ViderTypes();
  types->ApresChargement();
  ASSERT_EQ(demandes.size(), 2u);
  const TypeSMSTypeMemoire& m = demandes[1];
  // The label is cut to its 20 characters, in the middle of "pour".
  EXPECT_EQ(m.Libelle.Texte(), "Modèle d'exemple pou");
  const std::string debut = "\xAB" "CiviliteNomProf\xBB\r\n";
  // The opening takes 19 bytes: two markers, 15 letters and the line break. That leaves 160 - 19 =
  // 141 of the 200 x's.
  EXPECT_EQ(m.Texte.Texte(), debut + std::string(160 - debut.size(), 'x'));

  // Any template stops it, whatever its kind; without the service nothing.
  ViderTypes();
  ASSERT_NE(Type("Autre", 1, 7), 0u);
  types->ApresChargement();
  EXPECT_EQ(demandes.size(), 2u);
  ViderTypes();
  CrochetsModele().Client.CreerSMSTypeSurModele = nullptr;
  types->ApresChargement();
  EXPECT_EQ(types->NombreArticles(), 0u);
}

// Four SMS: one sound, one that will lose its template, one that will lose its resource, and one
// of kind 2 without recipient. The first and the last are controls that must be neither reported
// nor changed.
TEST_F(SMSCourants, VerifiersClearTheTemplateOrDeleteTheSMS) {
  const uint32_t garde = Type("Garde"), parti = Type("Parti");
  const uint32_t present = Ressource("PRESENT"), absent = Ressource("ABSENT");
  const uint32_t eleve = Eleve();
  const uint32_t bon = SMS("1", 0, present, garde), modelePerdu = SMS("2", 1, eleve, parti);
  const uint32_t sansRessource = SMS("3", 0, absent), autreGenre = SMS("4", 2, 0);
  // Deleting these two leaves the SMS pointing at articles that no longer exist, which is the
  // state the verifiers have to find.
  Ref<IResultat>(types->SupprimerArticle(parti));
  Ref<IResultat>(ressources->SupprimerArticle(absent));
  sms->DeclarerVerificateurs();
  // The correction option makes the run repair what it reports; the checks after it rely on those
  // repairs.
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(sms->Verifier(&options));
  const std::string texte = erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
  EXPECT_NE(texte.find("NumeroSMSType incorrect (Table TNetSMS ArticleNumero " + std::to_string(modelePerdu) + ")"),
            std::string::npos)
      << texte;
  EXPECT_NE(
      texte.find("NumeroDestinataire incorrect (Table TNetSMS ArticleNumero " + std::to_string(sansRessource) + ")"),
      std::string::npos)
      << texte;
  TypeSMSMemoire s;
  ASSERT_TRUE(sms->GetArticle(modelePerdu, &s));
  // A lost template costs only the reference and the SMS stays, whereas a lost recipient removes
  // the SMS itself.
  EXPECT_EQ(s.SMSType, 0u);
  EXPECT_FALSE(sms->ExisteArticle(sansRessource));
  for (uint32_t a : {bon, autreGenre}) {
    EXPECT_TRUE(sms->ExisteArticle(a));
    // The closing parenthesis is part of the text searched, so article 1 is not mistaken for 10 or
    // 12.
    EXPECT_EQ(texte.find("ArticleNumero " + std::to_string(a) + ")"), std::string::npos) << texte;
  }
}

TEST_F(SMSCourants, SqlDescriptionsAndRows) {
  TStructureTable sqlTypes, sql;
  ASSERT_TRUE(types->DecrireStructureSQL({}, sqlTypes));
  EXPECT_EQ(sqlTypes.Nom(), "TVQ_SMSTYPE");
  EXPECT_EQ(ColonnesSMS(sqlTypes),
            "IDENT INTEGER NOT NULL;GENREDESTINATAIRE INTEGER NOT NULL;CATEGORIE INTEGER NOT NULL;LIBELLE VARCHAR (20) "
            "NOT NULL;TEXTE VARCHAR (160);ESTDEFAUT VARCHAR (3);");
  ASSERT_EQ(sqlTypes.Index().size(), 1u);
  EXPECT_EQ(sqlTypes.Index()[0]->Nom(), "IX_TVQ_SMSTYPE");
  std::string champs;
  for (const TStructureChamp* c : sqlTypes.Index()[0]->Champs()) champs += c->Nom() + ",";
  // The index order is not the column order: the label comes before the category, although its
  // column comes after.
  EXPECT_EQ(champs, "GENREDESTINATAIRE,LIBELLE,CATEGORIE,");

  // The template table's description is passed in by name, which lets the foreign key refer to it.
  ASSERT_TRUE(sms->DecrireStructureSQL({{sqlTypes.Nom(), &sqlTypes}}, sql));
  EXPECT_EQ(ColonnesSMS(sql),
            "IDENT INTEGER NOT NULL;PNSMID VARCHAR (15) NOT NULL;DATEENVOI DATETIME;GENREDESTINATAIRE INTEGER;"
            "IDENTDESTINATAIRE INTEGER NOT NULL;IDENTSMSTYPE INTEGER NOT NULL;TELEPHONE VARCHAR (20);CODESTATUT "
            "INTEGER;ERREUR VARCHAR (100);COUT DOUBLE PRECISION;TEXTE VARCHAR (160);");
  // Only the template has a foreign key. The recipient's identifier can belong to either of two
  // tables depending on the kind, so one key could not describe it.
  ASSERT_EQ(sql.ContraintesFK().size(), 1u);
  EXPECT_EQ(sql.ContraintesFK()[0]->Nom(), "FK_SMSSMSType");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_SMS");

  // Builds a row straight from encoded bytes. The string is kept in a local because the table is
  // given a pointer into it.
  auto ligne = [](TNetXiTQ* t, const std::string& hexa) {
    TStructureTable l;
    EXPECT_TRUE(t->DecrireStructureSQL({}, l));
    const std::string s = HexaEnChaine(hexa);
    t->RemplirLigneSQL(l, reinterpret_cast<const uint8_t*>(s.data()));
    std::string valeurs, v;
    for (int32_t i = 0; i < l.NombreChamps(); ++i) {
      l.Champ(i)->GetValeurSQL(v);
      valeurs += (i ? "|" : "") + v;
    }
    return valeurs;
  };
  // The apostrophe is doubled inside the SQL literal, and the default flag 1 is written as the
  // word 'oui', which fits its column of 3 characters.
  EXPECT_EQ(ligne(types, CodecSMS("encode smt", R"({"ident": 3, "recipient_kind": 1, "category": 2, "label": )"
                                               R"("Retard", "text": "D'accord", "default": 1})")),
            "3|1|2|'Retard'|'D''accord'|'oui'");
  // The date counts days, and the fraction is the time: .25 of a day is 06:00:00. Recipient 4 and
  // template 3 come out as stored although neither record exists here, so the row is filled
  // without looking them up. An empty error is written as '' and not as NULL.
  EXPECT_EQ(ligne(sms, CodecSMS("encode sms", R"({"ident": 8, "gateway_id": "X1", "date": 45658.25, )"
                                             R"("recipient_kind": 0, "recipient": 4, "template": 3, "telephone": )"
                                             R"("0601", "status": -1, "error": "", "cost": 0.5, "text": "Bonjour"})")),
            "8|'X1'|'2025-01-01 06:00:00'|0|4|3|'0601'|-1|''|0.5|'Bonjour'");
}

}  // namespace
}  // namespace tq
