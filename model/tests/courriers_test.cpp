// The letter templates and the letters sent: their stored layouts against
// the Python codec, the recipients by kind, the verifiers with their
// corrections, the lists, the built-in template from the program's folder
// through a fake service, the stored file names and the SQL descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/fichier_externe.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The built-in template's label when the language module has it.
struct TTraducteurCourriers : ITraducteur {
  // Installing returns the translator that was in place; it is kept so that the destructor can put
  // it back. Translators nested this way must be destroyed in the reverse order of their making.
  TTraducteurCourriers() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurCourriers() override { InstallerTraducteur(avant); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  // Knows a single key, and leaves the text untouched for others. The tests of the built-in
  // template compare against this exact label.
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle != "SupLettreTypeDefautMotDePasse") return false;
    t = "Mot de passe des enseignants";
    return true;
  }
  ITraducteur* avant;
};

// Hands one command and one line to the Python module and returns the line it answers. "decode"
// goes from stored bytes in hexadecimal to readable fields, "encode" from JSON to bytes.
std::string CodecCourriers(const std::string& commande, const std::string& ligne) {
  return LignePythonModele("courriers_sms.py", commande, ligne + "\n");
}

// Turns a stored record, given in hexadecimal, into its SQL values joined by "|". The structure
// must be described first, because the filling writes into its fields. No other table is passed,
// so foreign keys play no part.
std::string LigneCourriers(TNetXiTQ* t, const std::string& hexa) {
  TStructureTable sql;
  EXPECT_TRUE(t->DecrireStructureSQL({}, sql));
  // Named rather than temporary: the filling below reads the bytes through a pointer into this
  // string.
  const std::string s = HexaEnChaine(hexa);
  t->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(s.data()));
  std::string valeurs, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    valeurs += (i ? "|" : "") + v;
  }
  return valeurs;
}

TEST(Courriers, RegisteredInTheBaseFileWithLayout7) {
  for (TypeVersion version : {VersionModeleEssai(7, 0, 7, 5), VersionModeleEssai(7, 0, 0, 2)}) {
    auto b = std::make_unique<TBaseModeleEssai>();
    b->SetVersionBase(version, true);
    b->CreerParametresBase();
    struct Cas {
      const char* table;
      int32_t taille;
    } cas[] = {{"LETTRETYPE", 67}, {"COURRIERENVOYE", 79}};
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.table);
      auto* t = dynamic_cast<TNetXiTQ*>(b->ChercherTable(c.table));
      ASSERT_NE(t, nullptr);
      // The record size tells the two rows apart: 67 is the template table, so 79 must be the
      // letters sent.
      EXPECT_EQ(t->NomClasse(), std::string("TNet") + (c.taille == 67 ? "LettreType" : "CourrierEnvoye"));
      EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
      const TypeVersion& v = t->VersionDonnee();
      EXPECT_EQ(std::vector<uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}), std::vector<uint32_t>({7, 0, 0, 0}));
    }
    EXPECT_NE(TableLettresTypesDe(b.get()), nullptr);
    EXPECT_NE(TableCourriersEnvoyesDe(b.get()), nullptr);
  }
  EXPECT_EQ(TailleEnregistrementLettreType(3), 240);
  EXPECT_EQ(TailleEnregistrementCourrierEnvoye(3), 264);
}

// ------------------------------------------------------- the current base

class CourriersCourants : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    lettres = TableLettresTypesCourante();
    courriers = TableCourriersEnvoyesCourante();
    // These three tables are found by name and used through the general table type; the test needs
    // no more than creating, deleting and describing.
    fichiers = base->ChercherTable("FICHIEREXTERNE");
    ressources = base->ChercherTable("RESSOURCE");
    eleves = base->ChercherTable("ELEVE");
    // The helpers dereference these pointers without a check, so the test stops here if one is
    // missing.
    ASSERT_TRUE(lettres && courriers && fichiers && ressources && eleves);
  }
  void TearDown() override {
    // The hook is global, and the fake service of the derived fixture captures that fixture. Left
    // in place, it would point to a destroyed object in the next test.
    CrochetsModele().Client.CreerLettreType = nullptr;
    EssaiBaseCouranteModele::TearDown();
  }
  template <class M>
  static uint32_t Creer(TNetXi* t, M m) {
    // Takes the record by value because CreerArticle wants a pointer it can write through. A
    // refused creation gives 0, which the tests use as their sign of failure, for instance for a
    // duplicate label.
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&m, article));
    return echec ? 0 : article;
  }
  // The kind is stored beside the path. FichierExiste depends on both, so a test can get a miss by
  // changing either.
  uint32_t Fichier(uint32_t genre, const std::string& chemin) {
    TypeFichierExterneMemoire f{};
    f.Genre = genre;
    f.CheminRelatif = TChaineCourte<255>::DepuisTexte(chemin);
    return Creer(fichiers, f);
  }
  // By default the template is modifiable and not the default one. The category and the file are
  // stored unchecked: a file number of 0 or of a deleted file is accepted, and the verifier tests
  // need that.
  uint32_t Lettre(const std::string& libelle, int32_t destinataire, int32_t categorie, uint32_t fichier,
                  bool modifiable = true, bool defaut = false) {
    TypeLettreTypeMemoire l;
    InitialiserLettreType(l);
    l.Libelle = Type_ChaineCourte40::DepuisTexte(libelle);
    l.Destinataire = destinataire;
    l.Categorie = categorie;
    l.FichierExterne = fichier;
    l.DateCreation = 46000.5;
    l.EstModifiable = modifiable;
    l.EstDefaut = defaut;
    return Creer(lettres, l);
  }
  // The recipient is an article number whose table depends on the kind: 0 for the resources, 1 for
  // the students. The same number can therefore mean two different recipients.
  uint32_t Courrier(int32_t genre, uint32_t destinataire, uint32_t fichier, uint32_t lettre, double date = 46001.25) {
    TypeCourrierEnvoyeMemoire c;
    InitialiserCourrierEnvoye(c);
    c.GenreDestinataire = genre;
    c.Destinataire = destinataire;
    c.Date = date;
    c.Commentaire = Type_ChaineCourte50::DepuisTexte("Envoyé à la rentrée");
    c.FichierExterne = fichier;
    c.LettreType = lettre;
    return Creer(courriers, c);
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
    // The counter goes up before it is used, so the names run from "Eleve1".
    e.Nom = Type_ChaineCourte25::DepuisTexte("Eleve" + std::to_string(++elevesCrees));
    uint32_t article = 0;
    Ref<IResultat> echec(eleves->CreerArticle(&e, article));
    return echec ? 0 : article;
  }
  int elevesCrees = 0;
  // Runs the table's verifiers with corrections switched on, so a call changes the table as well
  // as reporting on it. An empty text means nothing was found.
  std::string Verifier(TNetXiTQ* t) {
    t->DeclarerVerificateurs();
    TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
    Ref<IResultat> erreurs(t->Verifier(&options));
    return erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
  }

  // Found in the base by SetUp and not freed here.
  TNetLettreType* lettres = nullptr;
  TNetCourrierEnvoye* courriers = nullptr;
  TNetXi* fichiers = nullptr;
  TNetXi* ressources = nullptr;
  TNetXi* eleves = nullptr;
};

TEST_F(CourriersCourants, StoredRecordsAsTheCodecReadsThem) {
  const uint32_t fichier = Fichier(kGenreLettreType, "Modèles\\Convocation.cou");
  const uint32_t lettre = Lettre("Convocation à la réunion de rentrée des enseignants", 1, 3, fichier, false, true);
  ASSERT_NE(lettre, 0u);
  // The stored record holds IDENTs, not article numbers, so the expected text converts the file
  // and the template. Accented letters take one byte each, and the label stops after 40
  // characters, just past "des ".
  EXPECT_EQ(CodecCourriers("decode lty", StockerArticleEnHexa(lettres, lettre)),
            "category=3 date=46000.5 default=1 file=" + std::to_string(IdentArticleEssai(fichiers, fichier)) +
                " ident=" + std::to_string(IdentArticleEssai(lettres, lettre)) +
                R"( label=Convocation \xe0 la r\xe9union de rentr\xe9e des  modifiable=0 recipient_kind=1 tail=)");

  const uint32_t envoi = Fichier(kGenreCourrierEnvoye, "DUPONT.cou");
  const uint32_t professeur = Ressource("DUPONT");
  // Two students are made and left aside, so that the third has another article number than the
  // only teacher. A recipient looked up in the wrong table would then show.
  ASSERT_TRUE(Eleve() && Eleve());
  const uint32_t eleve = Eleve();
  struct Cas {
    int32_t genre;
    uint32_t destinataire;
    uint32_t lettre;
    std::string attendu;  // the recipient and template IDENTs stored
  } cas[] = {
      {0, professeur, lettre,
       " recipient=" + std::to_string(IdentArticleEssai(ressources, professeur)) + " recipient_kind=0 tail= template=" +
           std::to_string(IdentArticleEssai(lettres, lettre))},
      {1, eleve, 0, " recipient=" + std::to_string(IdentArticleEssai(eleves, eleve)) + " recipient_kind=1 tail= template=0"},
      // Another kind names no table: nothing is stored for the recipient.
      {2, 0, 0, " recipient=0 recipient_kind=2 tail= template=0"},
  };
  // Each case makes the round trip: article numbers to IDENTs on storing, checked by the codec,
  // then back to article numbers on reading.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.genre);
    const uint32_t courrier = Courrier(c.genre, c.destinataire, envoi, c.lettre);
    ASSERT_NE(courrier, 0u);
    const std::string stocke = StockerArticleEnHexa(courriers, courrier);
    EXPECT_EQ(CodecCourriers("decode cen", stocke),
              R"(comment=Envoy\xe9 \xe0 la rentr\xe9e date=46001.25 file=)" +
                  std::to_string(IdentArticleEssai(fichiers, envoi)) + " ident=" +
                  std::to_string(IdentArticleEssai(courriers, courrier)) + c.attendu);
    // Read back through the IDENTs of the recipient's table.
    TypeCourrierEnvoyeMemoire lu;
    // The reading returns its errors as text, so an empty string means every reference was
    // resolved.
    EXPECT_EQ(LireEnregistrementEssai(courriers, stocke, lu), "");
    EXPECT_EQ(lu.GenreDestinataire, c.genre);
    EXPECT_EQ(lu.Destinataire, c.destinataire);
    EXPECT_EQ(lu.LettreType, c.lettre);
    EXPECT_EQ(lu.FichierExterne, envoi);
  }
  TypeLettreTypeMemoire lue;
  EXPECT_EQ(LireEnregistrementEssai(lettres, StockerArticleEnHexa(lettres, lettre), lue), "");
  EXPECT_EQ(lue.FichierExterne, fichier);
  EXPECT_EQ(lue.Libelle.Texte(), "Convocation à la réunion de rentrée des ");
}

// The records are written by the codec with chosen IDENTs and then read by the table. A reference
// that cannot be resolved is reported and read as 0. The file is compulsory, so 0 is an error
// there, while template 0 simply means none.
TEST_F(CourriersCourants, ReadingResolvesByKindAndReportsWhatIsMissing) {
  const uint32_t fichier = Fichier(kGenreCourrierEnvoye, "a.cou");
  const uint32_t professeur = Ressource("P");
  const uint32_t lettre = Lettre("Modèle", 0, 1, Fichier(kGenreLettreType, "m.cou"));
  const std::string f = std::to_string(IdentArticleEssai(fichiers, fichier));
  // The expected numbers are articles, not the IDENTs written in the JSON. They stay 0 in the
  // failing cases.
  struct Cas {
    std::string json;
    bool erreur;
    uint32_t destinataire, lettre;
  } cas[] = {
      {R"({"ident": 70, "recipient_kind": 0, "recipient": )" + std::to_string(IdentArticleEssai(ressources, professeur)) +
           R"(, "file": )" + f + R"(, "template": )" + std::to_string(IdentArticleEssai(lettres, lettre)) + "}",
       false, professeur, lettre},
      // Template 0: none, and no error.
      {R"({"ident": 71, "recipient_kind": 0, "recipient": 0, "file": )" + f + "}", false, 0, 0},
      // A deleted template, a missing teacher or student, a missing file.
      {R"({"ident": 72, "recipient_kind": 0, "recipient": 0, "file": )" + f + R"(, "template": 999})", true, 0, 0},
      {R"({"ident": 73, "recipient_kind": 0, "recipient": 999, "file": )" + f + "}", true, 0, 0},
      {R"({"ident": 74, "recipient_kind": 1, "recipient": 999, "file": )" + f + "}", true, 0, 0},
      {R"({"ident": 75, "recipient_kind": 0, "recipient": 0, "file": 999})", true, 0, 0},
      {R"({"ident": 76, "recipient_kind": 0, "recipient": 0, "file": 0})", true, 0, 0},
      // Kinds that name no table keep no recipient, without an error.
      {R"({"ident": 77, "recipient_kind": 2, "recipient": 999, "file": )" + f + "}", false, 0, 0},
      {R"({"ident": 78, "recipient_kind": -1, "recipient": 5, "file": )" + f + "}", false, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.json);
    TypeCourrierEnvoyeMemoire lu;
    const std::string erreurs = LireEnregistrementEssai(courriers, CodecCourriers("encode cen", c.json), lu);
    EXPECT_EQ(!erreurs.empty(), c.erreur) << erreurs;
    if (c.erreur) {
      // The report must name the table, so that an error can be traced to the letters sent.
      EXPECT_NE(erreurs.find("COURRIERENVOYE"), std::string::npos) << erreurs;
    }
    // A missing reference must not keep the number that was stored: in case 73 the recipient 999
    // comes back as 0.
    EXPECT_EQ(lu.Destinataire, c.destinataire);
    EXPECT_EQ(lu.LettreType, c.lettre);
  }
}

// Apart from those meant to stay, each record gets a single broken link, so that a report or a
// deletion can be put down to one cause.
TEST_F(CourriersCourants, VerifiersDeleteOrClearWhatTheyReport) {
  const uint32_t gardee = Lettre("Gardée", 0, 1, Fichier(kGenreLettreType, "g.cou"));
  const uint32_t fichierPerdu = Fichier(kGenreLettreType, "p.cou");
  const uint32_t sansFichier = Lettre("Sans fichier", 0, 1, fichierPerdu);
  const uint32_t perdue = Lettre("Perdue", 0, 1, Fichier(kGenreLettreType, "q.cou"));
  const uint32_t envoi = Fichier(kGenreCourrierEnvoye, "e.cou"), envoiPerdu = Fichier(kGenreCourrierEnvoye, "f.cou");
  const uint32_t present = Ressource("PRESENT"), parti = Ressource("PARTI");
  const uint32_t eleve = Eleve(), elevePartie = Eleve();
  const uint32_t bon = Courrier(0, present, envoi, gardee);
  const uint32_t modeleSupprime = Courrier(1, eleve, envoi, perdue);
  const uint32_t fichierSupprime = Courrier(0, present, envoiPerdu, 0);
  const uint32_t ressourcePartie = Courrier(0, parti, envoi, 0);
  const uint32_t eleveParti = Courrier(1, elevePartie, envoi, 0);
  const uint32_t autreGenre = Courrier(2, 0, envoi, 0);
  ASSERT_TRUE(bon && modeleSupprime && fichierSupprime && ressourcePartie && eleveParti && autreGenre);
  // The targets go only after the letters pointing to them exist. These deletions leave the
  // letters in place, which is the state the verifiers have to find. The temporary Ref drops the
  // result.
  Ref<IResultat>(fichiers->SupprimerArticle(fichierPerdu));
  Ref<IResultat>(fichiers->SupprimerArticle(envoiPerdu));
  Ref<IResultat>(lettres->SupprimerArticle(perdue));
  Ref<IResultat>(ressources->SupprimerArticle(parti));
  Ref<IResultat>(eleves->SupprimerArticle(elevePartie));

  // The templates are verified before the letters sent. The letters here use "Gardée" or "Perdue",
  // so deleting the template without a file does not add a broken link.
  const std::string texteLettres = Verifier(lettres);
  EXPECT_NE(texteLettres.find("NumeroFichierExterne incorrect (Table TNetLettreType ArticleNumero " +
                              std::to_string(sansFichier) + ")"),
            std::string::npos)
      << texteLettres;
  EXPECT_FALSE(lettres->ExisteArticle(sansFichier));
  EXPECT_TRUE(lettres->ExisteArticle(gardee));

  const std::string texte = Verifier(courriers);
  // Looks for the message together with its article number. The closing bracket matters: without
  // it, article 1 would also match article 12.
  auto signale = [&](const char* message, uint32_t article) {
    return texte.find(std::string(message) + " (Table TNetCourrierEnvoye ArticleNumero " + std::to_string(article) +
                      ")") != std::string::npos;
  };
  EXPECT_TRUE(signale("NumeroLettreType incorrect", modeleSupprime)) << texte;
  EXPECT_TRUE(signale("NumeroFichierExterne incorrect", fichierSupprime)) << texte;
  EXPECT_TRUE(signale("NumeroRessource incorrect", ressourcePartie)) << texte;
  // A missing student is reported with the same message as a missing resource.
  EXPECT_TRUE(signale("NumeroRessource incorrect", eleveParti)) << texte;
  EXPECT_TRUE(signale("Modification article effectuée", modeleSupprime)) << texte;
  for (uint32_t a : {bon, autreGenre}) EXPECT_EQ(texte.find("ArticleNumero " + std::to_string(a) + ")"), std::string::npos);
  TypeCourrierEnvoyeMemoire c;
  ASSERT_TRUE(courriers->GetArticle(modeleSupprime, &c));
  EXPECT_EQ(c.LettreType, 0u) << "kept, without its template";
  // A lost file or recipient costs the whole letter, whereas a lost template is merely cleared.
  for (uint32_t a : {fichierSupprime, ressourcePartie, eleveParti}) EXPECT_FALSE(courriers->ExisteArticle(a)) << a;
  for (uint32_t a : {bon, modeleSupprime, autreGenre}) EXPECT_TRUE(courriers->ExisteArticle(a)) << a;
  // A second pass finds nothing, which shows that the corrections reached the table.
  EXPECT_EQ(Verifier(courriers), "");
}

TEST_F(CourriersCourants, ListsByTemplateByRecipientKindAndByCategory) {
  // Resource 7 and student 7.
  uint32_t r7 = 0, e7 = 0;
  // Fills both tables up to article 7, so that the number 7 names a resource and a student at once
  // and only the kind can separate them.
  for (int i = 0; i < 7; ++i) {
    r7 = Ressource("R" + std::to_string(i));
    e7 = Eleve();
  }
  ASSERT_EQ(r7, 7u);
  ASSERT_EQ(e7, 7u);
  const uint32_t f = Fichier(kGenreCourrierEnvoye, "x.cou");
  const uint32_t m1 = Lettre("Un", 0, 1, Fichier(kGenreLettreType, "1.cou"));
  const uint32_t m2 = Lettre("Deux", 1, 1, Fichier(kGenreLettreType, "2.cou"));
  // The dates 3, 1 and 2 run against the order of creation. The lists expected below follow the
  // creation, so a sort by date would show.
  const uint32_t aEleve1 = Courrier(1, e7, f, m1, 3), aRessource = Courrier(0, r7, f, m2, 1);
  const uint32_t aEleve2 = Courrier(1, e7, f, m2, 2), autre = Courrier(1, 3, f, m1);
  std::vector<uint32_t> liste;
  ListerCourriersDeDestinataire(kDestinataireEleve, 7, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aEleve1, aEleve2}));
  ListerCourriersDeRessource(kDestinataireRessource, 7, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aRessource}));
  // Kind 2 belongs to no table. The list still holds the previous answer at this point and must
  // come back empty.
  ListerCourriersDeDestinataire(2, 7, liste);
  EXPECT_TRUE(liste.empty());
  ListerCourriersDeLettreType(m1, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({aEleve1, autre}));
  ListerCourriersDeLettreType(m2, liste);
  // The letters of a template are listed across recipient kinds: here one to a resource and one to
  // a student.
  EXPECT_EQ(liste, std::vector<uint32_t>({aRessource, aEleve2}));

  // Index 4 order: label (ignoring case), then modifiable first.
  const uint32_t b = Lettre("b", 0, 2, Fichier(kGenreLettreType, "b.cou"), false);
  const uint32_t a = Lettre("A", 0, 2, Fichier(kGenreLettreType, "a.cou"));
  const uint32_t bModifiable = Lettre("B", 0, 2, Fichier(kGenreLettreType, "b2.cou"), true);
  // These two share the label "A" but differ from the request, one by its recipient kind and one
  // by its category. Neither may appear in the list.
  Lettre("A", 1, 2, Fichier(kGenreLettreType, "a1.cou"));
  Lettre("A", 0, 3, Fichier(kGenreLettreType, "a3.cou"));
  TLettreType::ListerLettresTypes(0, 2, liste);
  // "b" and "B" count as the same label, and the one that is not modifiable comes before the
  // other. "A" comes first although it was created after "b".
  EXPECT_EQ(liste, std::vector<uint32_t>({a, b, bModifiable}));
  TLettreType::ListerLettresTypes(5, 2, liste);
  EXPECT_TRUE(liste.empty());
  // Unique on (label, recipient kind, modifiable).
  EXPECT_EQ(Lettre("a", 0, 9, Fichier(kGenreLettreType, "c.cou")), 0u);

  // True because of "b", which is not modifiable, and despite the different case. "A" exists but
  // is modifiable, and "b" has no template of kind 1.
  EXPECT_TRUE(TLettreType::ExisteNonModifiable("B", 0));
  EXPECT_FALSE(TLettreType::ExisteNonModifiable("A", 0));
  EXPECT_FALSE(TLettreType::ExisteNonModifiable("b", 1));
  TypeLettreTypeMemoire l;
  EXPECT_TRUE(TLettreType::Lire(b, l));
  EXPECT_EQ(l.Categorie, 2);
  // The record still holds "b" from the successful read. A failed one must clear it, as the empty
  // label shows.
  EXPECT_FALSE(TLettreType::Lire(999, l));
  EXPECT_EQ(l.Libelle.Longueur(), 0);
}

TEST_F(CourriersCourants, FileNamesAndTheirExistenceInTheStore) {
  const uint32_t fichier = Fichier(kGenreLettreType, "Modèles\\Réunion.cou");
  const uint32_t lettre = Lettre("Réunion", 0, 1, fichier);
  // What follows the last backslash of the stored path is the name. The lookup can start from the
  // template or from the file itself.
  EXPECT_EQ(TLettreType::GetNomFichier(lettre), "Réunion.cou");
  EXPECT_EQ(TLettreType::GetNomFichierExterne(fichier), "Réunion.cou");
  EXPECT_EQ(TLettreType::GetNomFichier(999), "");
  // The store holds "Modèles\Réunion.cou", not "Réunion.cou" of kind 2.
  EXPECT_FALSE(TLettreType::FichierExiste(lettre));
  // This path has no folder, so the name taken from it is the whole path and the file is found.
  const uint32_t racine = Lettre("Racine", 0, 1, Fichier(kGenreLettreType, "Racine.cou"));
  EXPECT_TRUE(TLettreType::FichierExiste(racine));
  EXPECT_FALSE(TLettreType::FichierExiste(999));
  // A file of the same name under another kind does not count.
  const uint32_t autreGenre = Lettre("Autre", 0, 1, Fichier(kGenreCourrierEnvoye, "Autre.cou"));
  EXPECT_FALSE(TLettreType::FichierExiste(autreGenre));

  // Accepted names come back unchanged, with their case, inner spaces and leading dot.
  for (const char* bon : {"Lettre.cou", "ENS_MOTDEPASSE.COU", "a b.doc", ".cache"}) {
    EXPECT_EQ(TNetLettreType::GetNomFichierStocke(bon), bon);
    EXPECT_EQ(TNetCourrierEnvoye::GetNomFichierStocke(bon), bon);
  }
  // A refusal throws instead of returning a repaired name. The list holds an empty name, both
  // kinds of slash, a colon, two dots in a row even inside a name, and a zero byte; that last
  // string is given its length so that it does not end at the zero.
  for (const std::string& refuse : {std::string(), std::string("/etc/passwd"), std::string("a/b.cou"),
                                    std::string("a\\b.cou"), std::string(".."), std::string("..\\x"),
                                    std::string("x..cou"), std::string("C:x.cou"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(refuse);
    EXPECT_THROW(TNetLettreType::GetNomFichierStocke(refuse), EResultat);
    EXPECT_THROW(TNetCourrierEnvoye::GetNomFichierStocke(refuse), EResultat);
  }
}

// ------------------------------------------------------ built-in template

class LettreTypeParDefaut : public CourriersCourants {
 protected:
  // The arguments of one call to the fake service, kept so that a test can check what was asked
  // for and how many times.
  struct TDemande {
    std::string nomFichier, contenu, libelle;
    int32_t categorie, destinataire;
    double date;
    bool modifiable, defaut;
  };
  void SetUp() override {
    CourriersCourants::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(dossier.Chemin().empty());
    // The paths are made by plain joining, so the folder has to end with a slash.
    programme = dossier.Chemin() + "/";
    // Stands in for the service that makes a template. It records the request, then really creates
    // the file and the template in the base, which lets a second call find them there.
    CrochetsModele().Client.CreerLettreType = [this](const std::string& nomFichier, TStream& contenu,
                                                      const std::string& libelle, int32_t categorie,
                                                      int32_t destinataire, double date, bool modifiable, bool defaut,
                                                      uint32_t& article) {
      // Reads from the stream's current position to its end. A stream handed over already partly
      // read would give a shorter content and fail the comparison.
      std::string octets(static_cast<size_t>(contenu.Size() - contenu.Position()), '\0');
      contenu.ReadBuffer(octets.data(), static_cast<int32_t>(octets.size()));
      // Recorded before the creation, so a request counts even if the base then refuses the
      // template.
      demandes.push_back({nomFichier, octets, libelle, categorie, destinataire, date, modifiable, defaut});
      // The helper gives the template its own fixed date. The date asked for is therefore checked
      // in the recorded request, not in the table.
      article = Lettre(libelle, destinataire, categorie, Fichier(kGenreLettreType, nomFichier), modifiable, defaut);
      return article != 0;
    };
  }
  // The default path is the one the program's template is expected under. Passing another lets a
  // test put a file where it must not be found.
  void Modele(const std::string& contenu, const std::string& chemin = "Courrier/ENS_MOTDEPASSE.COU") {
    std::filesystem::create_directories(std::filesystem::path(programme + chemin).parent_path());
    RemplirFichier(programme + chemin, contenu);
  }

  TTraducteurCourriers traducteur;
  TDossierTemporaire dossier{"lettre_type"};
  std::string programme;
  std::vector<TDemande> demandes;
};

TEST_F(LettreTypeParDefaut, MadeFromTheProgramsFileAsTheDefault) {
  const std::string contenu = std::string("{\\rtf1 Mot de passe : \xAB MotDePasse \xBB}\0fin", 35);
  Modele(contenu);
  // The template's date is taken from the clock during the call, so it is checked against a time
  // read before and one read after.
  const double avant = Maintenant();
  lettres->CreerLettreTypeParDefaut(programme);
  ASSERT_EQ(demandes.size(), 1u);
  const TDemande& d = demandes[0];
  // Just the file name reaches the service, without the "Courrier" folder it was read from.
  EXPECT_EQ(d.nomFichier, "ENS_MOTDEPASSE.COU");
  // Compared byte for byte: the content must not be converted on the way, as a byte such as \xAB
  // would reveal.
  EXPECT_EQ(d.contenu, contenu);
  EXPECT_EQ(d.libelle, "Mot de passe des enseignants");
  EXPECT_EQ(d.categorie, 1);
  EXPECT_EQ(d.destinataire, 0);
  EXPECT_GE(d.date, avant);
  EXPECT_LE(d.date, Maintenant());
  EXPECT_FALSE(d.modifiable);
  // It becomes the default because the base holds no other template yet.
  EXPECT_TRUE(d.defaut);
  EXPECT_EQ(ContenuFichier(programme + "Courrier/ENS_MOTDEPASSE.COU"), contenu) << "read only";
  // Once there, nothing more.
  lettres->CreerLettreTypeParDefaut(programme);
  // The first call left a non-modifiable template with this label, and that is what stops the
  // second.
  EXPECT_EQ(demandes.size(), 1u);
}

TEST_F(LettreTypeParDefaut, NothingWithoutTheFileOrWhenTheTemplateIsThere) {
  // No folder, no file, another case, an empty program folder.
  lettres->CreerLettreTypeParDefaut(programme);
  // The folder name and the file name are each tried in the wrong case. This needs a file system
  // that distinguishes case.
  Modele("x", "courrier/ENS_MOTDEPASSE.COU");
  Modele("x", "Courrier/ens_motdepasse.cou");
  lettres->CreerLettreTypeParDefaut(programme);
  lettres->CreerLettreTypeParDefaut("");
  // A folder in the file's place cannot be read.
  std::filesystem::create_directories(programme + "Courrier/ENS_MOTDEPASSE.COU");
  lettres->CreerLettreTypeParDefaut(programme);
  EXPECT_TRUE(demandes.empty());
  EXPECT_EQ(lettres->NombreArticles(), 0u);
  // The folder has to go before Modele can write a real file under the same name.
  std::filesystem::remove(programme + "Courrier/ENS_MOTDEPASSE.COU");

  // A non-modifiable template of the label (ignoring case), its file missing.
  Modele("contenu");
  // Neither the other category nor the missing file matters: a template that is not modifiable and
  // has this label is enough to prevent a second one.
  ASSERT_NE(Lettre("MOT DE PASSE DES ENSEIGNANTS", 0, 4, 0, false), 0u);
  lettres->CreerLettreTypeParDefaut(programme);
  EXPECT_TRUE(demandes.empty());
}

// In all the cases the template is made; what varies is whether it becomes the default. An
// existing default counts only in the same category and with its file in the store, whether or not
// it is modifiable.
TEST_F(LettreTypeParDefaut, NotTheDefaultWhenAnExistingTemplateWithItsFileIs) {
  Modele("contenu");
  struct Cas {
    bool defautExistant, fichierExistant, modifiable;
    int32_t categorie;
    bool attendu;
  } cas[] = {
      {true, true, true, 1, false},
      {true, false, true, 1, true},  // its file is not in the store
      {false, true, true, 1, true},
      {true, true, true, 2, true},  // another category
      {true, true, false, 1, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.defautExistant << c.fichierExistant << c.modifiable << c.categorie);
    // The articles are collected first and deleted afterwards, so that the index does not change
    // under the iterator.
    std::vector<uint32_t> tout;
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, lettres->GetXi(), 0);
    while (XiIterateurSuivant(it)) tout.push_back(it.Article);
    // Clears what the previous case left. The template made there has the same label and is not
    // modifiable, so it would prevent any new request.
    for (uint32_t a : tout) Ref<IResultat>(lettres->SupprimerArticle(a));
    // Files stay from one case to the next, so the number of requests so far makes each path
    // different.
    const uint32_t fichier = Fichier(kGenreLettreType, "existant" + std::to_string(demandes.size()) + ".cou");
    // Deleting the file before the template is made leaves the template pointing to an article
    // that no longer exists.
    if (!c.fichierExistant) Ref<IResultat>(fichiers->SupprimerArticle(fichier));
    ASSERT_NE(Lettre("Existant", 0, c.categorie, fichier, c.modifiable, c.defautExistant), 0u);
    const size_t avant = demandes.size();
    lettres->CreerLettreTypeParDefaut(programme);
    // An exact count, because the test reads the last request: without a new one it would judge
    // the previous case again.
    ASSERT_EQ(demandes.size(), avant + 1);
    EXPECT_EQ(demandes.back().defaut, c.attendu);
  }
}

TEST_F(LettreTypeParDefaut, WithoutTheServiceNothingIsMade) {
  Modele("contenu");
  // The program's file is present, so the missing service is the sole reason why nothing is made.
  CrochetsModele().Client.CreerLettreType = nullptr;
  lettres->CreerLettreTypeParDefaut(programme);
  EXPECT_EQ(lettres->NombreArticles(), 0u);
  // Starts at 99 to show that the call resets the number to 0 when it fails.
  uint32_t article = 99;
  TMemoryStream vide;
  EXPECT_FALSE(CreerLettreTypeParService("a", vide, "l", 1, 0, 0, false, false, article));
  EXPECT_EQ(article, 0u);
}

// -------------------------------------------------------------------- SQL

TEST_F(CourriersCourants, SqlDescriptionsAndRows) {
  TStructureTable sqlFichiers, sqlLettres;
  ASSERT_TRUE(dynamic_cast<TNetXiTQ*>(fichiers)->DecrireStructureSQL({}, sqlFichiers));
  ASSERT_TRUE(lettres->DecrireStructureSQL({}, sqlLettres));
  // A foreign key can be written only towards a table described here, and the map holds pointers,
  // so both structures must outlive the calls that use it.
  const TStructuresParNom decrites{{sqlFichiers.Nom(), &sqlFichiers}, {sqlLettres.Nom(), &sqlLettres}};
  EXPECT_EQ(DescriptionSQLEssai(lettres, decrites),
            "TVQ_LETTRETYPE: IDENT INTEGER NOT NULL; LIBELLE VARCHAR (40) NOT NULL; CATEGORIE INTEGER; DESTINATAIRE "
            "INTEGER NOT NULL; IDENTFICHIEREXTERNE INTEGER NOT NULL; DATECREATION DATETIME; ESTMODIFIABLE VARCHAR (3); "
            "ESTDEFAUT VARCHAR (3); PK PK_TVQ_LETTRETYPE(IDENT) IXU IX_TVQ_LETTRETYPE(LIBELLE,DESTINATAIRE,ESTMODIFIABLE) "
            "FK FK_LETTRETYPEFICHIEREXTERNE(IDENTFICHIEREXTERNE>TVQ_FICHIEREXTERNE)");
  EXPECT_EQ(DescriptionSQLEssai(courriers, decrites),
            "TVQ_COURRIERENVOYE: IDENT INTEGER NOT NULL; GENREDESTINATAIRE INTEGER; IDENTRESSOURCE INTEGER; DATECE "
            "DATETIME; COMMENTAIRE VARCHAR (50); IDENTFICHIEREXTERNE INTEGER NOT NULL; IDENTLETTRETYPE INTEGER NOT NULL; "
            "PK PK_TVQ_COURRIERENVOYE(IDENT) FK FK_COURRIERENVOYEFICHIEREXT(IDENTFICHIEREXTERNE>TVQ_FICHIEREXTERNE) FK "
            "FK_COURRIERENVOYELETTRETYPE(IDENTLETTRETYPE>TVQ_LETTRETYPE)");
  // Without the described tables the foreign keys are left out of the text.
  EXPECT_EQ(DescriptionSQLEssai(courriers).find(" FK "), std::string::npos);

  // The quote in the label is doubled, the flags become 'non' and 'oui', and the date counts days
  // with the time as a fraction: 45658.75 is 18:00 on that day.
  EXPECT_EQ(LigneCourriers(lettres, CodecCourriers("encode lty", R"({"ident": 12, "label": "L'\u00e9t\u00e9", "category": -2, )"
                                                                  R"("recipient_kind": 1, "file": 40, "date": 45658.75, )"
                                                                  R"("modifiable": 0, "default": 1})")),
            "12|'L''été'|-2|1|40|'2025-01-01 18:00:00'|'non'|'oui'");
  // Template 0 comes out as NULL, whereas the recipient's IDENT is written as stored, 8. Half a
  // day, 45658.5, gives noon.
  EXPECT_EQ(LigneCourriers(courriers, CodecCourriers("encode cen", R"({"ident": 5, "recipient_kind": 1, )"
                                                                    R"("recipient": 8, "date": 45658.5, "comment": )"
                                                                    R"("Relance", "file": 9, "template": 0})")),
            "5|1|8|'2025-01-01 12:00:00'|'Relance'|9|NULL");
}

}  // namespace
}  // namespace tq
