// The students table: its eight layouts against the Python codec (civility
// defaults, the "+39" prefix, old passwords scrambled again, owners from
// login names), the extraction flags under server orders, the counts from
// index positions, the lists and texts, the new student, the SQL
// description and row.
#include <gtest/gtest.h>

#include <cstring>

#include "base/digests/hexa.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/civilite.h"
#include "model/entities/eleve.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "model/settings/parametres_configuration.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/eleves_essai.h"
#include "model/tests/modele_essai.h"
#include "net/cryptage/cryptage.h"

namespace tq {
namespace {

using namespace essai;

// A base with a default civility "" and "Mme", two places in a country and
// a modality.
struct TBaseEleves {
  // The country is created before the places because both place lambdas copy its article number
  // into their Pays field. The base is borrowed, not owned, so it has to outlive this object.
  explicit TBaseEleves(TNetBase* b) : base(b) {
    eleves = TableElevesDe(base);
    civilites = dynamic_cast<TNetCivilite*>(base->ChercherTable("CIVILITE"));
    pays = TablePaysDe(base);
    lieux = TableLieuxDe(base);
    modalites = TableModalitesAdmissionDe(base);
    defaut = Creer(civilites, [](TypeCiviliteMemoire& c) { SetNomCivilite(c, ""); });
    mme = Creer(civilites, [](TypeCiviliteMemoire& c) { SetNomCivilite(c, "Mme"); });
    france = Creer(pays, [](TypePaysMemoire& p) {
      p.Code = ChaineVersCodePays("FRA");
      p.Nom = Type_ChaineCourte30::DepuisTexte("France");
      p.Nationalite = Type_ChaineCourte30::DepuisTexte("Française");
    });
    lyon = Creer(lieux, [&](TypeLieuMemoire& l) {
      l.Libelle = Type_ChaineCourte30::DepuisTexte("Lyon");
      l.Pays = france;
    });
    nice = Creer(lieux, [&](TypeLieuMemoire& l) {
      l.Libelle = Type_ChaineCourte30::DepuisTexte("Nice");
      l.Pays = france;
    });
    dossier = Creer(modalites, [](TypeModaliteAdmissionMemoire& m) { m.Libelle = Type_ChaineCourte60::DepuisTexte("Dossier"); });
  }
  // The record is zeroed before remplir runs, so a field the caller doesn't mention is 0 or an
  // empty text. A refused creation is recorded with EXPECT, which fails the test but lets it run
  // on, so a later failure in the same test may be only a consequence of this one.
  template <class T, class F>
  uint32_t Creer(TNetXi* t, F&& remplir) {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    remplir(r);
    uint32_t article = 0;
    Ref<IResultat> echec(t->CreerArticle(&r, article));
    EXPECT_EQ(echec.get(), nullptr) << t->Nom();
    return article;
  }
  // The defaults are set before remplir is called, so a caller can override them: one test puts
  // Civilite back to 0, another clears EstCharge. EstExtrait is not set here and stays 0 from the
  // zeroed record.
  template <class F>
  uint32_t Eleve(const std::string& nom, const std::string& prenom, double date, F&& remplir) {
    return Creer<TypeEleveMemoire>(eleves, [&](TypeEleveMemoire& e) {
      e.Nom = ChaineVersNomCourt(nom);
      e.Prenom = ChaineVersNomCourt(prenom);
      e.NaissanceDate = date;
      e.Civilite = defaut;
      e.EstCharge = 1;
      remplir(e);
    });
  }
  uint32_t Eleve(const std::string& nom, const std::string& prenom = "", double date = 0) {
    return Eleve(nom, prenom, date, [](TypeEleveMemoire&) {});
  }
  template <class T>
  uint32_t Creer(TNetXi* t, void (*remplir)(T&)) {
    return Creer<T>(t, [remplir](T& r) { remplir(r); });
  }
  // A record type can't be deduced from a lambda, so this overload and the three below choose it
  // from the static type of the table pointer. The explicit template argument sends the call to
  // the general Creer rather than back to the same overload.
  template <class F>
  uint32_t Creer(TNetCivilite* t, F&& f) { return Creer<TypeCiviliteMemoire>(t, f); }
  template <class F>
  uint32_t Creer(TNetPays* t, F&& f) { return Creer<TypePaysMemoire>(t, f); }
  template <class F>
  uint32_t Creer(TNetLieu* t, F&& f) { return Creer<TypeLieuMemoire>(t, f); }
  template <class F>
  uint32_t Creer(TNetModaliteAdmission* t, F&& f) { return Creer<TypeModaliteAdmissionMemoire>(t, f); }
  // Records in memory refer to each other by article number, while the stored bytes carry the
  // IDENT. The tests use this to turn the first into the second when they build or compare codec
  // JSON.
  uint32_t Ident(TNetXi* t, uint32_t article) const {
    uint32_t ident = 0;
    t->GetIdentArticle(article, ident);
    return ident;
  }
  // The Numero that a record of an old base names the article by.
  void DonnerNumero(TNetXi* t, uint32_t article, int32_t numero) {
    // The buffer takes its size from the table, so one routine serves places, countries and
    // modalities without knowing their types. It relies on the number occupying the first four
    // bytes of the record. Reading the article first keeps its other fields when it is written
    // back.
    std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(t->GetXi())));
    ASSERT_TRUE(t->GetArticle(article, r.data()));
    std::memcpy(r.data(), &numero, 4);
    ASSERT_EQ(Ref<IResultat>(t->ModifierArticle(article, r.data())).get(), nullptr);
  }
  // This is a reference into the table's own record, not a copy, and the pointer is dereferenced
  // without a test, so the article must exist.
  const TypeEleveMemoire& Lu(uint32_t eleve) const { return *eleves->Adresse(eleve); }

  TNetBase* base;
  TNetEleve* eleves;
  TNetCivilite* civilites;
  TNetPays* pays;
  TNetLieu* lieux;
  TNetModaliteAdmission* modalites;
  // These are article numbers, not IDENTs; pass them through Ident before comparing them with
  // stored data.
  uint32_t defaut, mme, france, lyon, nice, dossier;
};

TEST(Eleves, RegisteredByVersionWithTheReaderOfItsLayout) {
  struct Cas {
    TypeVersion version;
    int32_t taille;
    const char* classe;
  } cas[] = {{VersionModeleEssai(7, 0, 7, 5), 577, "TNetEleve"},
             {VersionModeleEssai(7, 0, 5, 0), 577, "TNetEleve"},
             {VersionModeleEssai(7, 0, 3, 0), 573, "TNetEleveAvant7_0_5"},
             {VersionModeleEssai(7, 0, 1, 0), 551, "TNetEleveAvant7_0_2"},
             {VersionModeleEssai(6, 0, 99, 0), 551, "TNetEleveAvant7_0_2"},
             {VersionModeleEssai(6, 0, 5, 0), 536, "TNetEleveAvant7_0_0"},
             {VersionModeleEssai(5, 0, 5, 0), 536, "TNetEleveAvant5_0_9"},
             {VersionModeleEssai(4, 0, 7, 0), 456, "TNetEleveAvant4_0_9"},
             {VersionModeleEssai(4, 0, 5, 0), 448, "TNetEleveAvant4_0_5"},
             {VersionModeleEssai(4, 0, 0, 0), 184, "TNetEleveAvant4_0_0"}};
  // The version is fixed when a base is built, so each case needs its own. The size alone does not
  // tell the layouts apart: 551 bytes covers both 7.0.1 and 6.0.99, and 536 bytes is shared by two
  // different classes. That is why the class name is compared too.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.classe);
    TBaseModeleConnectee b(c.version);
    TNetEleve* t = TableElevesDe(b.base.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
    EXPECT_EQ(t->NomClasse(), c.classe);
    EXPECT_EQ(t->Nom(), "ELEVE");
    EXPECT_EQ(b.base->TableModele(8), t);
  }
}

TEST(Eleves, CurrentLayoutWrittenAsTheCodecReadsItAndReadBack) {
  TBaseModeleConnectee bc;
  TBaseEleves b(bc.base.get());
  const TypeMotDePasseCrypte mdp = CrypterMotDePasse("secret");
  const TypeIdentifiantCrypte proprietaire = CrypterIdentifiant("DUPONT");
  const uint32_t e = b.Eleve("Durand", "Léa", 37000.25, [&](TypeEleveMemoire& x) {
    x.Identifiant = Type_ChaineCourte80::DepuisTexte("ext-9");
    x.Civilite = b.mme;
    x.NomJF = ChaineVersNomCourt("Martin");
    x.Adresse1 = Type_ChaineCourte60::DepuisTexte("1 rue des Écoles");
    x.Adresse2 = Type_ChaineCourte60::DepuisTexte("bât. B");
    x.CodePostal = Type_ChaineCourte5::DepuisTexte("69001");
    x.Lieu = b.lyon;
    x.TelephoneFixe = Type_ChaineCourte20::DepuisTexte("0400000000");
    x.TelephonePortableIndicatif = Type_ChaineCourte20::DepuisTexte("+33");
    x.TelephonePortableNumero = Type_ChaineCourte20::DepuisTexte("612345678");
    // Seventeen characters go into a sixteen-character field. The final G is dropped, and the JSON
    // below expects "1234567890ABCDEF".
    x.NumeroNational = Type_ChaineCourte16::DepuisTexte("1234567890ABCDEFG");
    x.NaissanceLieu = b.nice;
    x.NaissancePays = b.france;
    x.NaissanceSexe = 1;
    x.Redoublant = 1;
    x.Cursus = Type_ChaineCourte60::DepuisTexte("L1");
    x.ModaliteAdmission = b.dossier;
    x.Email = Type_ChaineCourte60::DepuisTexte("lea@exemple.fr");
    x.EstPublie = 1;
    x.MotDePasse = mdp;
    // The owner is kept as a scrambled identifier rather than an article number, so it is compared
    // as hexadecimal in the JSON and as plain text after reading.
    AffecterReferenceUtilisateur(x.Proprietaire, proprietaire);
    x.AvecReceptionSMS = 1;
  });
  std::string erreur;
  const std::string hexa = StockerEleveEssai(b.eleves, e, &erreur);
  EXPECT_EQ(erreur, "");
  const auto id = [&](TNetXi* t, uint32_t a) { return std::to_string(b.Ident(t, a)); };
  EXPECT_EQ(DecoderEleveEssai("eleve", hexa),
            "{\"adresse1\": \"1 rue des \\u00c9coles\", \"adresse2\": \"b\\u00e2t. B\", \"civilite\": " +
                id(b.civilites, b.mme) + ", \"cp\": \"69001\", \"cursus\": \"L1\", \"date\": 37000.25, \"email\": "
                "\"lea@exemple.fr\", \"ident\": " + id(b.eleves, e) +
                ", \"identifiant\": \"ext-9\", \"indicatif\": \"+33\", \"lieu\": " + id(b.lieux, b.lyon) +
                ", \"modalite\": " + id(b.modalites, b.dossier) + ", \"national\": \"1234567890ABCDEF\", \"nlieu\": " +
                id(b.lieux, b.nice) + ", \"nom\": \"Durand\", \"nomjf\": \"Martin\", \"npays\": " +
                id(b.pays, b.france) + ", \"owner\": \"" +
                ChaineEnHexa(std::string(proprietaire.begin(), proprietaire.end())) + "\", \"password\": \"" +
                ChaineEnHexa(std::string(mdp.begin(), mdp.end())) +
                "\", \"portable\": \"612345678\", \"prenom\": \"L\\u00e9a\", \"publie\": 1, \"redoublant\": 1, "
                "\"sexe\": 1, \"sms\": 1, \"tel\": \"0400000000\"}");
  // Read back: the same record, loaded and not extracted.
  TypeEleveMemoire lu{};
  // Reading makes the reverse trip: the IDENTs in the bytes must come back as the article numbers
  // of this base, which is why the references are compared with b.mme, b.lyon and the others
  // directly.
  EXPECT_EQ(LireEleveEssai(b.eleves, hexa, &lu), "");
  const TypeEleveMemoire& avant = b.Lu(e);
  EXPECT_EQ(lu.Ident, avant.Ident);
  EXPECT_EQ(lu.Civilite, b.mme);
  EXPECT_EQ(lu.Lieu, b.lyon);
  EXPECT_EQ(lu.NaissanceLieu, b.nice);
  EXPECT_EQ(lu.NaissancePays, b.france);
  EXPECT_EQ(lu.ModaliteAdmission, b.dossier);
  EXPECT_EQ(lu.MotDePasse, mdp);
  EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(lu.Proprietaire), "DUPONT");
  EXPECT_EQ(lu.NaissanceDate, 37000.25);
  EXPECT_EQ(lu.EstExtrait, 0);
  EXPECT_EQ(lu.EstCharge, 1);
  EXPECT_EQ(lu.AvecReceptionSMS, 1);
}

// The older layouts: the codec writes them (unused bytes 0xCC), the
// readers convert them.
TEST(Eleves, OlderLayoutsReadWithTheirDefaults) {
  struct Cas {
    const char* disposition;
    TypeVersion version;
    // numeros marks the layouts that name other records by Numero instead of IDENT; it also
    // selects the short password field. sansIndicatif covers more than the dialling prefix: in
    // 4.0.0 the maiden name, address, post code, course, place of residence and mobile number are
    // expected empty as well. The remaining flags say whether a value given in the JSON survives
    // the reading or is replaced by its default.
    bool numeros, identifiant, indicatif39, sansIndicatif, publieStocke, modalite, sms;
  } cas[] = {
      {"7.0.3", VersionModeleEssai(7, 0, 3, 0), false, true, false, false, true, true, true},
      {"7.0.1", VersionModeleEssai(7, 0, 1, 0), false, true, true, false, true, true, false},
      {"6.0.5", VersionModeleEssai(6, 0, 5, 0), true, true, true, false, true, true, false},
      {"5.0.5", VersionModeleEssai(5, 0, 5, 0), true, true, true, false, false, true, false},
      {"4.0.7", VersionModeleEssai(4, 0, 7, 0), true, false, true, false, false, true, false},
      {"4.0.5", VersionModeleEssai(4, 0, 5, 0), true, false, true, false, false, false, false},
      {"4.0.0", VersionModeleEssai(4, 0, 0, 0), true, false, false, true, false, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.disposition);
    TBaseModeleConnectee bc(c.version);
    TBaseEleves b(bc.base.get());
    const bool ancien = c.numeros;
    if (ancien) {
      // The four numbers differ, so a reference looked up in the wrong table or taken from the
      // wrong field cannot match by accident.
      b.DonnerNumero(b.lieux, b.lyon, 1100);
      b.DonnerNumero(b.lieux, b.nice, 1200);
      b.DonnerNumero(b.pays, b.france, 1300);
      b.DonnerNumero(b.modalites, b.dossier, 1400);
    }
    // Gives the reference in the form the layout stores: for Lyon, 1100 in an old base and its
    // IDENT in a newer one.
    const auto ref = [&](TNetXi* t, uint32_t a, int numero) {
      return std::to_string(ancien ? numero : b.Ident(t, a));
    };
    // One JSON text serves all the layouts, including fields that some of them lack; the checks
    // below settle what each keeps. The filler 204 is the 0xCC of the unused bytes. The login
    // "abc" is what the owner is found from when no "owner" key is added.
    std::string json = "{\"ident\": 77, \"filler\": 204, \"identifiant\": \"ext\", \"civilite\": 9, \"nom\": \"Petit\", "
                       "\"nomjf\": \"Grand\", \"prenom\": \"Jean\", \"adresse1\": \"a1\", \"adresse2\": \"a2\", "
                       "\"cp\": \"06000\", \"tel\": \"04\", \"indicatif\": \"+41\", \"portable\": \"06\", "
                       "\"national\": \"N1\", \"date\": 30000.5, \"sexe\": 1, \"redoublant\": 1, \"cursus\": \"c\", "
                       "\"email\": \"e@x\", \"publie\": 0, \"sms\": 1, \"login\": \"abc\", \"lieu\": " +
                       ref(b.lieux, b.lyon, 1100) + ", \"nlieu\": " + ref(b.lieux, b.nice, 1200) +
                       ", \"npays\": " + ref(b.pays, b.france, 1300) + ", \"modalite\": " +
                       ref(b.modalites, b.dossier, 1400);
    // Declared outside the branch because the newer layouts compare the password read with this
    // very value at the end of the loop.
    TypeMotDePasseCrypte mdp16 = CrypterMotDePasse("secret");
    if (ancien) {
      // The old layouts hold the password in a 13-byte field, so it is scrambled at that size here
      // and passed to the codec as 26 hexadecimal digits.
      uint8_t champ[13];
      CrypterChaine("secret", champ, sizeof champ);
      json += ", \"password\": \"" + ChaineEnHexa(std::string(reinterpret_cast<char*>(champ), 13)) + "\"";
    } else {
      const TypeIdentifiantCrypte p = CrypterIdentifiant("abc");
      json += ", \"password\": \"" + ChaineEnHexa(std::string(mdp16.begin(), mdp16.end())) + "\", \"owner\": \"" +
              ChaineEnHexa(std::string(p.begin(), p.end())) + "\"";
    }
    const std::vector<std::string> hexa = EncoderEleveEssai("eleve", c.disposition, json + "}\n");
    // A fatal check, since hexa[0] is used just below and would not exist if the codec had written
    // nothing.
    ASSERT_EQ(hexa.size(), 1u);
    TypeEleveMemoire e{};
    EXPECT_EQ(LireEleveEssai(b.eleves, hexa[0], &e), "");
    EXPECT_EQ(e.Ident, 77u) << "the stored IDENT is kept";
    EXPECT_EQ(e.Civilite, b.defaut);
    EXPECT_EQ(e.Nom.Texte(), "Petit");
    EXPECT_EQ(e.Prenom.Texte(), "Jean");
    EXPECT_EQ(e.NumeroNational.Texte(), "N1");
    EXPECT_EQ(e.NaissanceDate, 30000.5);
    EXPECT_EQ(e.NaissanceLieu, b.nice);
    EXPECT_EQ(e.NaissancePays, b.france);
    EXPECT_EQ(e.NaissanceSexe, 1);
    EXPECT_EQ(e.Redoublant, 1);
    EXPECT_EQ(e.Email.Texte(), "e@x");
    EXPECT_EQ(e.Identifiant.Texte(), c.identifiant ? "ext" : "");
    EXPECT_EQ(e.NomJF.Texte(), c.sansIndicatif ? "" : "Grand");
    EXPECT_EQ(e.Adresse1.Texte(), c.sansIndicatif ? "" : "a1");
    EXPECT_EQ(e.CodePostal.Texte(), c.sansIndicatif ? "" : "06000");
    EXPECT_EQ(e.Cursus.Texte(), c.sansIndicatif ? "" : "c");
    EXPECT_EQ(e.Lieu, c.sansIndicatif ? 0u : b.lyon);
    EXPECT_EQ(e.TelephonePortableNumero.Texte(), c.sansIndicatif ? "" : "06");
    // The JSON gives "+41" in every case. Layout 7.0.3 keeps it, 4.0.0 yields an empty prefix, and
    // those between them yield "+39" whatever was supplied.
    EXPECT_EQ(e.TelephonePortableIndicatif.Texte(), c.indicatif39 ? "+39" : c.sansIndicatif ? "" : "+41");
    // The JSON says 0. A layout that stores the flag gives 0 back, while 5.0.5 and older ones give
    // 1, so a student from such a base counts as published.
    EXPECT_EQ(e.EstPublie, c.publieStocke ? 0 : 1);
    EXPECT_EQ(e.ModaliteAdmission, c.modalite ? b.dossier : 0u);
    EXPECT_EQ(e.AvecReceptionSMS, c.sms ? 1 : 0);
    // Scrambled again (a new head), upper-cased, into 16 bytes.
    EXPECT_EQ(DecrypterMotDePasse(e.MotDePasse), "SECRET");
    if (!ancien) {
      EXPECT_EQ(e.MotDePasse, mdp16) << "kept as stored";
    }
    // Both routes must lead to the same owner: the scrambled identifier in the newer layouts and
    // the plain login in the older ones. The lower-case "abc" comes out as "ABC".
    EXPECT_EQ(ConvertirReferenceUtilisateurEnTexte(e.Proprietaire), "ABC");
    EXPECT_EQ(e.EstExtrait, 0);
    EXPECT_EQ(e.EstCharge, 1);
  }
}

// Unknown references never fail a read: the civility becomes the default
// one, the others none; writing a student without civility is an error.
TEST(Eleves, UnknownReferencesOnReadingAndAMissingCivilityOnWriting) {
  TBaseModeleConnectee bc;
  TBaseEleves b(bc.base.get());
  // Zero stands for no reference at all and 4242 for one that matches no civility; both must take
  // the same default.
  for (const char* civilite : {"0", "4242"}) {
    const std::vector<std::string> hexa = EncoderEleveEssai(
        "eleve", "current",
        std::string("{\"ident\": 5, \"nom\": \"A\", \"civilite\": ") + civilite +
            ", \"lieu\": 999, \"nlieu\": 998, \"npays\": 997, \"modalite\": 996}\n");
    TypeEleveMemoire e{};
    EXPECT_EQ(LireEleveEssai(b.eleves, hexa[0], &e), "") << civilite;
    EXPECT_EQ(e.Civilite, b.defaut);
    // The references are unsigned, so a single comparison of their sum with 0 checks that all four
    // are unset.
    EXPECT_EQ(e.Lieu + e.NaissanceLieu + e.NaissancePays + e.ModaliteAdmission, 0u);
    uint32_t article = 0;
    ASSERT_EQ(Ref<IResultat>(b.eleves->CreerArticle(&e, article)).get(), nullptr);
    // The comma at the end of the searched text matters: without it, an expected IDENT of 3 would
    // also match 31.
    EXPECT_NE(DecoderEleveEssai("eleve", StockerEleveEssai(b.eleves, article))
                  .find("\"civilite\": " + std::to_string(b.Ident(b.civilites, b.defaut)) + ","),
              std::string::npos);
    // The second turn creates a student with the same name, first name and date, which the unique
    // key of index 3 would refuse if this one were still there.
    ASSERT_EQ(Ref<IResultat>(b.eleves->SupprimerArticle(article)).get(), nullptr);
  }
  // The table accepts a student without civility in memory; the refusal comes when the record is
  // converted to its stored form, so the error is looked for there.
  const uint32_t sans = b.Eleve("B", "", 0, [](TypeEleveMemoire& x) { x.Civilite = 0; });
  std::string erreur;
  StockerEleveEssai(b.eleves, sans, &erreur);
  EXPECT_NE(erreur.find("Numero = 0"), std::string::npos) << erreur;
}

TEST(Eleves, ServerOrdersAndTheExtractionFlags) {
  TBaseModeleConnectee bc;
  TBaseEleves b(bc.base.get());
  const uint32_t e = b.Eleve("Extrait", "A", 1, [](TypeEleveMemoire& x) { x.EstExtrait = 1; });
  const uint32_t ident = b.Ident(b.eleves, e);
  std::string stocke = HexaEnChaine(StockerEleveEssai(b.eleves, e));
  // The +1 steps over the byte that precedes the letters of the name. Only the initial changes, so
  // the length stays right and "Extrait" becomes "Zxtrait".
  stocke[89 + 1] = 'Z';  // a changed name
  // The second argument is the kind of order: 1 modifies the student with this IDENT, and 0, used
  // further down, creates one.
  Ref<IResultat> r(b.eleves->TraiterCommande(reinterpret_cast<const uint8_t*>(stocke.data()), 1, ident));
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(b.Lu(e).Nom.Texte(), "Zxtrait");
  EXPECT_EQ(b.Lu(e).EstExtrait, 1) << "a modification keeps the flag";
  // This JSON has no civility, so the order must go through the same default as an ordinary read.
  // A student created this way starts loaded and not extracted, whereas the modification above
  // left the existing flag alone.
  const std::string cree =
      HexaEnChaine(EncoderUnEleveEssai("eleve", "current", "{\"ident\": 900, \"nom\": \"Neuf\"}\n"));
  r = Ref<IResultat>(b.eleves->TraiterCommande(reinterpret_cast<const uint8_t*>(cree.data()), 0, 900));
  EXPECT_EQ(r.get(), nullptr);
  uint32_t neuf = 0;
  ASSERT_TRUE(b.eleves->ChercherArticleIdent(900, neuf));
  EXPECT_EQ(b.Lu(neuf).EstExtrait, 0);
  EXPECT_EQ(b.Lu(neuf).EstCharge, 1);
  EXPECT_EQ(b.Lu(neuf).Civilite, b.defaut);
}

class ElevesCourants : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // A fatal failure in the parent's SetUp only returns from that function. Without this test,
    // the next line would go on to use a base that may not have been set up.
    if (HasFatalFailure()) return;
    b = std::make_unique<TBaseEleves>(base);
  }
  // Held by pointer because it can be built only once SetUp has provided the base, after the
  // fixture's own constructor has run.
  std::unique_ptr<TBaseEleves> b;
};

// The counts come from positions in index 4 (loaded first, then extracted).
TEST_F(ElevesCourants, CountsOfLoadedAndExtractedStudents) {
  struct Cas {
    std::vector<std::pair<uint8_t, uint8_t>> drapeaux;  // (loaded, extracted)
    // An extracted student counts in extraits only if also loaded. For (0,1), (1,1), (0,0) the
    // total is 3 with 1 loaded and 1 extracted: the first student is extracted but not loaded, so
    // it is left out of both.
    uint32_t tous, charges, extraits;
  } cas[] = {
      {{}, 0, 0, 0},
      {{{1, 0}, {1, 0}}, 2, 2, 0},
      {{{1, 1}, {1, 0}, {1, 1}}, 3, 3, 2},
      {{{0, 1}, {1, 1}, {0, 0}}, 3, 1, 1},
      {{{0, 0}, {0, 1}}, 2, 0, 0},
      {{{1, 1}, {1, 1}}, 2, 2, 2},
      {{{1, 0}, {0, 1}, {1, 1}, {0, 0}}, 4, 2, 1},
  };
  for (const Cas& c : cas) {
    // All cases share one base, so the students of the previous case are removed first. They are
    // listed in full beforehand, so the deletions don't disturb the walk that finds them.
    std::vector<uint32_t> avant;
    ListerTousLesEleves(avant);
    for (uint32_t e : avant) ASSERT_EQ(Ref<IResultat>(b->eleves->SupprimerArticle(e)).get(), nullptr);
    int i = 0;
    // The numbered names E0, E1 and so on keep the keys of index 3 distinct; with no first name
    // and a date of 0, equal names would be refused.
    for (auto [charge, extrait] : c.drapeaux)
      b->Eleve("E" + std::to_string(i++), "", 0, [&](TypeEleveMemoire& x) {
        x.EstCharge = charge;
        x.EstExtrait = extrait;
      });
    SCOPED_TRACE(c.drapeaux.size());
    // The argument selects the count: 0 for everyone, 1 for the loaded, 2 for the loaded and
    // extracted. A value outside that range, tried here with 3 and -1, gives 0 rather than an
    // error.
    EXPECT_EQ(NombreEleves(0), c.tous);
    EXPECT_EQ(CompterEleves(), c.tous);
    EXPECT_EQ(NombreEleves(1), c.charges);
    EXPECT_EQ(NombreEleves(2), c.extraits);
    EXPECT_EQ(NombreEleves(3), 0u);
    EXPECT_EQ(NombreEleves(-1), 0u);
  }
}

TEST_F(ElevesCourants, ExtractionRewrittenInPlace) {
  EXPECT_EQ(NombreEleves(2), 0u);
  for (int i = 0; i < 5; ++i) b->Eleve("N" + std::to_string(i));
  EXPECT_EQ(NombreEleves(0), 5u);
  EXPECT_EQ(NombreEleves(1), 5u);
  EXPECT_EQ(NombreEleves(2), 0u) << "nobody extracted";
  std::vector<uint32_t> tous;
  ListerTousLesEleves(tous);
  for (uint32_t e : {tous[1], tous[3]}) {
    // The function that sets the flag takes no student and acts on the current one, so the cursor
    // has to be placed first.
    ASSERT_TRUE(XiLire(b->eleves->GetXi(), e));
    SetEleveCourantExtrait(true);
  }
  EXPECT_EQ(NombreEleves(2), 2u);
  ASSERT_TRUE(XiLire(b->eleves->GetXi(), tous[3]));
  ExtraireEleveCourant(false);
  EXPECT_EQ(NombreEleves(2), 1u);
  EXPECT_EQ(b->Lu(tous[3]).EstExtrait, 0);
  // Changing the flag affects the position in index 4, yet the cursor must still be on the same
  // student afterwards, so that a caller can go on working with it.
  EXPECT_EQ(XiArticleCourant(b->eleves->GetXi()), tous[3]);
}

TEST_F(ElevesCourants, SearchesListsAndTexts) {
  const uint32_t a = b->Eleve("Martin", "Paul", 100, [&](TypeEleveMemoire& x) {
    x.NaissanceLieu = b->lyon;
    x.NaissancePays = b->france;
    x.Lieu = b->nice;
    x.Civilite = b->mme;
    x.NaissanceSexe = 1;
  });
  const uint32_t c = b->Eleve("Bernard", "Zoé", 200, [&](TypeEleveMemoire& x) {
    x.NaissancePays = b->france;
    x.ModaliteAdmission = b->dossier;
  });
  // Albert has a birth place but no birth country, and Bernard the reverse. The pair shows how the
  // lists by place and by country treat a half-filled birth.
  const uint32_t d = b->Eleve("Albert", "", 300, [&](TypeEleveMemoire& x) { x.NaissanceLieu = b->lyon; });
  // Same name and first name as the first student; the date, 101 against 100, is enough to make
  // the key of index 3 different.
  const uint32_t e = b->Eleve("Martin", "Paul", 101);
  // One of index 3's keys only once.
  TypeEleveMemoire doublon{};
  ASSERT_TRUE(b->eleves->GetArticle(a, &doublon));
  doublon.Nom = ChaineVersNomCourt("MARTIN");
  uint32_t article = 0;
  EXPECT_NE(Ref<IResultat>(b->eleves->CreerArticle(&doublon, article)).get(), nullptr);

  using L = std::vector<uint32_t>;
  // The leftover 42 shows that a list function empties the vector before filling it, since the
  // result must hold the four students and nothing else.
  L l{42};
  EXPECT_EQ(ListerTousLesEleves(l), 4);
  EXPECT_EQ(l, (L{a, c, d, e}));
  // The first Martin is "Mme", which leaves Albert, Bernard and the second Martin, sorted by name.
  EXPECT_EQ(ListerElevesDeLaCivilite(b->defaut, l), 3);
  EXPECT_EQ(l, (L{d, c, e})) << "index 3 order";
  EXPECT_EQ(ListerElevesNesALieu(b->lyon, l), 2);
  EXPECT_EQ(l, (L{d, a})) << "index 9 order: no birth country first";
  // Born in France without a birth place: not the one born in Lyon.
  EXPECT_EQ(ListerElevesDuPays(b->france, l), 1);
  EXPECT_EQ(l, (L{c}));
  EXPECT_EQ(ListerElevesDeVille(b->nice, l), 1);
  EXPECT_EQ(l, (L{a}));
  EXPECT_EQ(ListerElevesDeModaliteAdmission(b->dossier, l), 1);
  EXPECT_EQ(l, (L{c}));
  EXPECT_EQ(ListerElevesDeLieu(b->lyon, l), 0);
  EXPECT_TRUE(l.empty());

  // The cursor is put on Bernard so that the search has to move it. Names match whatever their
  // case, and the date 101 picks the second Martin, not the first. The failed search for 102 then
  // has to leave the cursor where it was.
  ASSERT_TRUE(XiLire(b->eleves->GetXi(), c));
  EXPECT_TRUE(ChercherEleveParNomPrenomDate(ChaineVersNomCourt("martin"), ChaineVersNomCourt("PAUL"), 101));
  EXPECT_EQ(XiArticleCourant(b->eleves->GetXi()), e);
  EXPECT_FALSE(ChercherEleveParNomPrenomEtDate(ChaineVersNomCourt("Martin"), ChaineVersNomCourt("Paul"), 102));
  EXPECT_EQ(XiArticleCourant(b->eleves->GetXi()), e) << "the former student again";

  ASSERT_TRUE(XiLire(b->eleves->GetXi(), a));
  // The argument chooses between the full word and its initial. Sex 1 gives the feminine; Bernard,
  // whose sex was left at 0, gives the masculine.
  EXPECT_EQ(GetTexteSexeEleveCourant(true), "Féminin");
  EXPECT_EQ(TexteSexeEleveCourant(false), "F");
  EXPECT_EQ(GetLieuEleveCourant(), "Nice");
  EXPECT_EQ(GetLieuDeNaissanceEleveCourant(), "Lyon");
  // The nationality comes from the record of the birth country, not from a field of the student.
  EXPECT_EQ(GetNationaliteEleveCourant(), "Française");
  EXPECT_EQ(GetLibelleModaliteAdmissionEleveCourant(), "");
  ASSERT_TRUE(XiLire(b->eleves->GetXi(), c));
  EXPECT_EQ(GetTexteSexeEleveCourant(true), "Masculin");
  EXPECT_EQ(GetTexteSexeEleveCourant(false), "M");
  EXPECT_EQ(GetLieuEleveCourant(), "");
  EXPECT_EQ(GetLibelleModaliteAdmissionEleveCourant(), "Dossier");

  L vus;
  EXPECT_TRUE(PourChaqueEleve(kIndexEleveNomPrenomDate, [&] {
    vus.push_back(XiArticleCourant(b->eleves->GetXi()));
    // Returning true stops the walk, and PourChaqueEleve reports that stop by returning true
    // itself. Three of the four students are seen, in the order of name, first name and date, so
    // the second Martin is not reached.
    return vus.size() == 3;
  }));
  EXPECT_EQ(vus, (L{d, c, a}));
  EXPECT_EQ(XiArticleCourant(b->eleves->GetXi()), c) << "the cursor kept";
}

TEST_F(ElevesCourants, ANewStudentRecord) {
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  // This prefix has 23 characters and the field holds 20, so the new student gets it cut after the
  // second 7.
  cfg->SetIndicatifSMSDefaut("+3312345678901234567890");
  TypeEleveMemoire e;
  // The record is filled with a non-zero byte first, so a field that the initialisation forgets
  // shows up as rubbish instead of passing for an empty one.
  std::memset(static_cast<void*>(&e), 0x5A, sizeof e);
  InitialiserEnregistrementEleve(e);
  EXPECT_EQ(e.Civilite, b->defaut);
  EXPECT_EQ(e.EstCharge, 1);
  // Unlike a student read from stored bytes, a new one starts out extracted.
  EXPECT_EQ(e.EstExtrait, 1);
  EXPECT_EQ(e.EstPublie, 1);
  EXPECT_EQ(e.AvecReceptionSMS, 0);
  EXPECT_EQ(e.NaissanceLieu + e.NaissancePays + e.Lieu + e.ModaliteAdmission, 0u);
  EXPECT_EQ(e.TelephonePortableIndicatif.Texte(), "+3312345678901234567");
  EXPECT_EQ(e.Nom.Longueur(), 0);
  EXPECT_EQ(e.NaissanceDate, 0.0);
}

TEST(Eleves, SqlDescriptionAndRowWithoutThePassword) {
  TBaseModeleConnectee bc;
  TBaseEleves b(bc.base.get());
  TStructureTable civ, pays, lieux, mod, t;
  // The tables are described in order of dependence: a table with foreign keys needs the
  // structures it points to, passed under their SQL names. Places need countries, and students
  // need all four.
  ASSERT_TRUE(b.civilites->DecrireStructureSQL({}, civ));
  ASSERT_TRUE(b.pays->DecrireStructureSQL({}, pays));
  ASSERT_TRUE(b.lieux->DecrireStructureSQL({{"TVQ_PAYS", &pays}}, lieux));
  ASSERT_TRUE(b.modalites->DecrireStructureSQL({}, mod));
  ASSERT_TRUE(b.eleves->DecrireStructureSQL(
      {{"TVQ_CIVILITE", &civ}, {"TVQ_PAYS", &pays}, {"TVQ_LIEU", &lieux}, {"TVQ_MODALITEADMISSION", &mod}}, t));
  EXPECT_EQ(t.Nom(), "TVQ_ETUDIANT");
  EXPECT_EQ(ColonnesSqlEssai(t),
            "IDENT! IDENTIFIANT IDENTCIVILITE! NOM! NOMJF PRENOM ADRESSE1 ADRESSE2 CODEPOSTAL IDENTLIEU "
            "TELEPHONEFIXE TELEPHONEPORTABLEINDICATIF TELEPHONEPORTABLENUMERO NUMERONATIONAL NAISSANCEDATE "
            "NAISSANCEIDENTLIEU NAISSANCEIDENTPAYS NAISSANCESEXE REDOUBLANT CURSUS IDENTMODALITEADMISSION EMAIL "
            "ESTPUBLIE AVECRECEPTIONSMS ");
  EXPECT_EQ(t.ContraintePK()->Nom(), "PK_TVQ_ETUDIANT");
  std::string fks;
  for (const auto& fk : t.ContraintesFK()) fks += fk->Nom() + " ";
  EXPECT_EQ(fks, "FK_ETUDIANTCIVILITE FK_ETUDIANTLIEU FK_ETUDIANTNAISSANCELIEU FK_ETUDIANTNAISSANCEPAYS "
                 "FK_ETUDIANTMODALITEADMISSION ");
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_ETUDIANT");
  EXPECT_TRUE(t.Index()[0]->Unique());
  const TypeMotDePasseCrypte mdp = CrypterMotDePasse("secret");
  const std::string ligne = LigneSqlEssai(
      b.eleves, t,
      EncoderUnEleveEssai("eleve", "current",
                        "{\"ident\": 12, \"civilite\": 3, \"nom\": \"O'Neil\", \"date\": 36526, \"sexe\": 1, "
                        "\"redoublant\": 0, \"publie\": 1, \"lieu\": 8, \"password\": \"" +
                            ChaineEnHexa(std::string(mdp.begin(), mdp.end())) + "\"}\n"));
  // These 24 characters cover the first six columns, from IDENT to PRENOM. The apostrophe in the
  // name is doubled for SQL, and the civility appears as the stored number 3.
  EXPECT_EQ(ligne.substr(0, 24), "12|''|3|'O''Neil'|''|''|");
  // Sex 1, not repeating, no course, no modality, no e-mail, published, no SMS. An unset reference
  // becomes NULL, while an empty text stays a pair of quotes.
  EXPECT_NE(ligne.find("|'Feminin'|'non'|''|NULL|''|'oui'|'non'"), std::string::npos) << ligne;
  EXPECT_NE(ligne.find("|8|"), std::string::npos) << ligne;
  EXPECT_EQ(ligne.find(ChaineEnHexa(std::string(mdp.begin(), mdp.end()))), std::string::npos);
}

}  // namespace
}  // namespace tq
