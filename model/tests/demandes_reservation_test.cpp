// The reservation requests and their resources, recipients and sub-families:
// the stored records against the Python codec both ways, a designation kind
// out of bounds, the unique indexes, the lists by flag, state, weeks, genre
// and kind, the recipients that resources and rooms give, the verifiers with
// their corrections, the SQL descriptions and rows, and a whole base written
// and read again.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/demande_reservation.h"
#include "model/entities/demande_reservation_destinataire.h"
#include "model/entities/demande_reservation_famille.h"
#include "model/entities/demande_reservation_ressource.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/sql/structure_table.h"

namespace tq {
namespace {

using namespace essai;

// The table codes are rsa for requests, rsr for their resources, rsd for recipients and rsf for
// sub-families. The script answers with one line of name=value pairs in alphabetical order, so the
// tests can compare it whole with a text they build.
std::string DecoderDemandes(const std::string& table, const std::string& hexa) {
  return LignePythonModele("demandes_reservation.py", "decode " + table, hexa + "\n");
}

// The way back from DecoderDemandes: the codec turns a JSON object into stored bytes, handed over
// as hexadecimal text. A field left out of the JSON comes out as zero, which the tests use for
// references that are not given.
std::vector<uint8_t> EncoderDemandes(const std::string& table, const std::string& json) {
  const std::string s = HexaEnChaine(LignePythonModele("demandes_reservation.py", "encode " + table, json + "\n"));
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Reads stored bytes into m with that genre (0 a file or a creation, 1 a
// modification); the errors' text.
template <class M>
std::string LireDemandes(TNetXiTQ* t, const std::vector<uint8_t>& s, M& m, int genre = 0) {
  // The size is checked with EXPECT because an ASSERT cannot stand in a function that returns a
  // value; a wrong size is reported and the read still goes on. M has to be the memory record of
  // table t, since m is filled through a raw byte pointer.
  EXPECT_EQ(s.size(), static_cast<size_t>(t->GetTailleEnregistrement()));
  Ref<IResultat> r(t->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), genre));
  return r ? TexteResultatDetaille(r.get()) : std::string();
}

// One bit per week, bit s for week s: {1, 2, 52} gives 0x10000000000006. The shifted 1 is 64 bits
// wide because a plain int could not reach week 52, and s has to stay between 0 and 63.
TypeDomaine SemainesDemandes(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.Bits |= uint64_t{1} << s;
  return d;
}

// Genre 0 names a group and genre 1 a user. A name that is refused fails the test here but still
// returns d, so look at this failure before those that follow it.
TypeDesignationUtilisateur DesignationDemandes(uint8_t genre, std::string_view nom) {
  TypeDesignationUtilisateur d;
  Ref<IResultat> e(CreerDesignationDepuisNom(genre, nom, d));
  EXPECT_EQ(e.get(), nullptr);
  return d;
}

// The row of stored bytes, its values joined by "|".
std::string LigneDemandes(TNetXiTQ* t, const std::vector<uint8_t>& s) {
  // The row is filled from the stored bytes and not from a memory record. References therefore
  // appear as the IDENTs written in the bytes, and the records they name need not exist in the
  // base.
  TStructureTable sql;
  EXPECT_TRUE(t->DecrireStructureSQL({}, sql));
  t->RemplirLigneSQL(sql, s.data());
  std::string valeurs, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    valeurs += (i ? "|" : "") + v;
  }
  return valeurs;
}

TEST(DemandesReservation, RegisteredInLayoutSevenWhateverTheVersion) {
  // The sizes are those of the stored records. A resource line has three 4-byte numbers, a state
  // byte and 4 unused bytes, so 17; a sub-family line has no state, so 16. A field added to a
  // record changes its size and breaks this table.
  struct Cas {
    const char* table;
    int32_t taille;
    const char* classe;
  } cas[] = {{"DEMRESERVATION", 102, "TNetDemandeReservation"},
             {"DEMRESERVATIONRESSOURCE", 17, "TNetDemandeReservationRessource"},
             {"DEMRESERVATIONDESTINATAIRE", 49, "TNetDemandeReservationDestinataire"},
             {"DEMRESERVATIONFAMILLE", 16, "TNetDemandeReservationFamille"}};
  for (const TypeVersion& version : {VersionModeleEssai(7, 0, 7, 5), VersionModeleEssai(6, 0, 5, 0)}) {
    auto b = std::make_unique<TBaseModeleEssai>();
    b->SetVersionBase(version, true);
    b->CreerParametresBase();
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.table) + " " + std::to_string(version.Majeur));
      auto* t = dynamic_cast<TNetXiTQ*>(b->ChercherTable(c.table));
      // An ASSERT, as the lines below go through the pointer; a table that is missing or of
      // another type ends the test instead of crashing it.
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->GetTailleEnregistrement(), c.taille);
      EXPECT_EQ(t->NomClasse(), c.classe);
      const TypeVersion& v = t->VersionDonnee();
      // Comparing the four parts as one vector makes a failure print the whole version at once.
      EXPECT_EQ(std::vector<uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}),
                std::vector<uint32_t>({7, 0, 0, 0}));
    }
  }
}

// ---------------------------------------------------------- the current base

// The current base with resources, a course, a subject, a typology, a
// sub-family and the four request tables.
class DemandesReservationBase : public EssaiBaseCouranteModele {
 protected:
  // A fatal failure in the parent's SetUp leaves only that function, so it has to be looked for
  // here before the current base is used. The table pointers belong to that base and are not to be
  // deleted by the fixture.
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    if (HasFatalFailure()) return;
    demandes = TableDemandesReservationCourante();
    lignes = TableDemandesReservationRessourcesCourante();
    destinataires = TableDemandesReservationDestinatairesCourante();
    familles = TableDemandesReservationFamillesCourante();
    ressources = TableRessourcesCourante();
    cours = TableCoursCourante();
    ASSERT_TRUE(demandes && lignes && destinataires && familles && ressources && cours);
  }
  // Returns the article number in the table, which is what memory records hold as a reference; the
  // IDENT is a different number, got through IdentArticleEssai. An owner is given as a plain login
  // and stored encrypted.
  uint32_t Ressource(uint8_t genre, std::string_view proprietaire = "") {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    // The counter moves on here and is read again for the code, so the first resource is R1 in
    // both fields and the next one R2. Swapping the two lines would give a resource two different
    // numbers.
    r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(++numero));
    r.Code = Type_ChaineCourte16::DepuisTexte("R" + std::to_string(numero));
    if (genre == GenreSalle) r.Salle.NombreSalles = 1;
    if (!proprietaire.empty()) AffecterReferenceUtilisateur(r.Proprietaire, CrypterIdentifiant(proprietaire));
    const uint32_t article = CreerArticleEssai(ressources, r);
    EXPECT_NE(article, 0u);
    return article;
  }
  uint32_t Cours() {
    TypeCoursMemoire c{};
    c.Etat = APoser;
    return CreerArticleEssai(cours, c);
  }
  // The code is the first three characters of the label, so "Chimie" gets "Chi" and "Latin" gets
  // "Lat".
  uint32_t Matiere(const std::string& libelle) {
    TypeMatiereMemoire m;
    InitialiserMatiere(m);
    SetCodeMatiere(m, libelle.substr(0, 3));
    SetLibelleMatiere(m, libelle);
    return CreerArticleEssai(TableMatiereCourante(), m);
  }
  uint32_t SousFamille(const std::string& nom) {
    // The parent family is made on the first call and kept in famille, so all sub-families of a
    // test share the one family, which is open to rooms.
    if (!famille) {
      TypeFamilleMemoire f;
      InitialiserFamille(f);
      SetNomFamille(f, "Equipements");
      f.Genres = GenresFamilles(GF_Salles);
      famille = CreerArticleEssai(base->ChercherTable("FAMILLE"), f);
    }
    TypeSousFamilleMemoire s;
    InitialiserSousFamille(s);
    s.Famille = famille;
    s.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    return CreerArticleEssai(TableSousFamillesCourante(), s);
  }
  // A waiting, loaded request unless told otherwise. The record is initialised first and then
  // overwritten, so the fields not named here keep the initial values, among them today's date as
  // the date asked.
  uint32_t Demande(uint32_t demandeur, const TypeDomaine& semaines, uint8_t etat = tdrDemandeAttente,
                   uint8_t chargee = 1) {
    TypeDemandeReservationMemoire d;
    InitialiserDemandeReservation(d);
    d.Demandeur = demandeur;
    d.Domaine = semaines;
    d.EtatDemande = etat;
    d.EstChargee = chargee;
    return CreerArticleEssai(demandes, d);
  }
  // The table accepts the same resource twice for one request, so two calls with equal arguments
  // give two lines. Recipients and sub-families behave otherwise.
  uint32_t Ligne(uint32_t demande, uint32_t ressource, uint8_t etat) {
    TypeDemandeReservationRessourceMemoire l;
    ViderEnregistrementDemandeRessource(l);
    l.Demande = demande;
    l.Ressource = ressource;
    l.Etat = etat;
    return CreerArticleEssai(lignes, l);
  }
  // Returns 0 when the request already has that designation, as the unique index refuses the
  // record. The tests rely on this 0, so it is not checked here.
  uint32_t Destinataire(uint32_t demande, uint8_t genre, std::string_view nom) {
    TypeDemandeReservationDestinataireMemoire r;
    InitialiserDemandeReservationDestinataire(r);
    r.Demande = demande;
    r.Designation = DesignationDemandes(genre, nom);
    return CreerArticleEssai(destinataires, r);
  }
  // Returns 0 when the request already has that sub-family, again through a unique index.
  uint32_t Famille(uint32_t demande, uint32_t sousFamille) {
    TypeDemandeReservationFamilleMemoire f;
    InitialiserDemandeReservationFamille(f);
    f.Demande = demande;
    f.SousFamille = sousFamille;
    return CreerArticleEssai(familles, f);
  }
  // Runs with correction, so this call changes the table: a wrong optional reference is set to 0
  // and a record without a required one is deleted. The text tells what was found; an empty text
  // means that there was nothing to report.
  std::string Verifier(TNetXiTQ* t) {
    t->DeclarerVerificateurs();
    TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
    Ref<IResultat> erreurs(t->Verifier(&options));
    return erreurs ? TexteResultatDetaille(erreurs.get()) : std::string();
  }

  TTraducteurModeleEssai traducteur;
  TNetDemandeReservation* demandes = nullptr;
  TNetDemandeReservationRessource* lignes = nullptr;
  TNetDemandeReservationDestinataire* destinataires = nullptr;
  TNetDemandeReservationFamille* familles = nullptr;
  TNetRessource* ressources = nullptr;
  TNetCours* cours = nullptr;
  // Article of the shared family, 0 as long as SousFamille has not been called. GoogleTest builds
  // a new fixture for each test, so this and numero start again at 0 every time.
  uint32_t famille = 0;
  int numero = 0;
};

// Both ways for a full request. In memory the references are article numbers and in the stored
// bytes they are IDENTs, so each expected text goes through IdentArticleEssai and a mix-up of the
// two would show.
TEST_F(DemandesReservationBase, RequestsAsTheCodecReadsThemAndBack) {
  const uint32_t professeur = Ressource(GenreProfesseur), c = Cours(), matiere = Matiere("Chimie");
  TypeTypologieCoursMemoire ty;
  InitialiserTypologie(ty);
  ty.Nom = ChaineCourte13DeTexte("TP");
  const uint32_t typologie = CreerArticleEssai(TableTypologieCoursCourante(), ty);
  ASSERT_TRUE(c && matiere && typologie);

  TypeDemandeReservationMemoire d;
  InitialiserDemandeReservation(d);
  d.Demandeur = professeur;
  d.Duree = 3;
  d.Domaine = SemainesDemandes({1, 2, 52});
  d.Typologie = typologie;
  d.Matiere = matiere;
  d.Effectif = 25;
  d.Place = 17;
  d.EtatLorsDemande = eld_Problemes;
  // Dates are days since 1899-12-30 with the time as the fraction: 46000.0 is 2025-12-09 at
  // midnight and 46001.5 is noon on the next day.
  d.DateDemande = 46000.0;
  d.EtatDemande = tdrDemandeValidee;
  d.DateReponse = 46001.5;
  d.Repondant = CrypterIdentifiant("ABC");
  d.Cours = c;
  const uint32_t demande = CreerArticleEssai(demandes, d);
  ASSERT_NE(demande, 0u);
  const std::string repondant = ChaineEnHexa(std::string(d.Repondant.begin(), d.Repondant.end()));
  // The codec prints bytes in small letters, so the comparison needs a lower-case copy. The JSON
  // further down takes the text as ChaineEnHexa gave it.
  std::string minuscules = repondant;
  // The step through unsigned char is needed because std::tolower has no defined result for a
  // negative char.
  for (char& ch : minuscules) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Everything set above must come back, with the enumerations as numbers: state=2 is the
  // validated state and place_state=1 is eld_Problemes. The site was not set and shows as 0.
  EXPECT_EQ(DecoderDemandes("rsa", StockerArticleEnHexa(demandes, demande)),
            "answered=46001.5 answerer=" + minuscules + " asked=46000.0 course=" +
                std::to_string(IdentArticleEssai(cours, c)) + " duration=3 ident=" +
                std::to_string(IdentArticleEssai(demandes, demande)) + " place=17 place_state=1 requester=" +
                std::to_string(IdentArticleEssai(ressources, professeur)) + " site=0 state=2 students=25 subject=" +
                std::to_string(IdentArticleEssai(TableMatiereCourante(), matiere)) + " typology=" +
                std::to_string(IdentArticleEssai(TableTypologieCoursCourante(), typologie)) +
                " unused=00000000 weeks=1+2+52");

  // From the codec, the unused bytes ignored: references by IDENT, loaded.
  const std::string json = "{\"unused\": \"DEADBEEF\", \"ident\": 777, \"requester\": " +
                           std::to_string(IdentArticleEssai(ressources, professeur)) +
                           ", \"duration\": 4, \"weeks\": [3, 40], \"subject\": " +
                           std::to_string(IdentArticleEssai(TableMatiereCourante(), matiere)) +
                           ", \"students\": 12, \"place\": 5, \"asked\": 45999.0, \"state\": 3, \"answerer\": \"" +
                           repondant + "\", \"course\": " + std::to_string(IdentArticleEssai(cours, c)) + "}";
  // Starts from zeros, so that a value found after the read was put there by the read.
  TypeDemandeReservationMemoire lu{};
  EXPECT_EQ(LireDemandes(demandes, EncoderDemandes("rsa", json), lu), "");
  EXPECT_EQ(lu.Ident, 777u);
  EXPECT_EQ(lu.Demandeur, professeur);
  EXPECT_EQ(lu.Duree, 4u);
  EXPECT_EQ(lu.Domaine.Bits, SemainesDemandes({3, 40}).Bits);
  // The JSON gives no typology. That reference is optional and reads as 0 without an error, unlike
  // the requester at the end of this test.
  EXPECT_EQ(lu.Typologie, 0u);
  EXPECT_EQ(lu.Matiere, matiere);
  EXPECT_EQ(lu.Effectif, 12u);
  EXPECT_EQ(lu.Place, 5u);
  EXPECT_EQ(lu.DateDemande, 45999.0);
  // State 3 in the stored bytes is the refused state.
  EXPECT_EQ(lu.EtatDemande, tdrDemandeRefusee);
  EXPECT_EQ(lu.Repondant, d.Repondant);
  EXPECT_EQ(lu.Cours, c);
  // The flag is not among the fields the codec knows. The read sets it itself for genre 0,
  // although the record started with 0.
  EXPECT_EQ(lu.EstChargee, 1);
  // A modification order leaves the flag as it was.
  lu.EstChargee = 0;
  // The same bytes with genre 1. The flag was put to 0 just before because it was 1 after the
  // first read, and a read that set it again could not have been told from one that left it alone.
  EXPECT_EQ(LireDemandes(demandes, EncoderDemandes("rsa", json), lu, 1), "");
  EXPECT_EQ(lu.EstChargee, 0);
  // A requester that is none is an error; an unknown course too.
  TypeDemandeReservationMemoire sans{};
  EXPECT_NE(LireDemandes(demandes, EncoderDemandes("rsa", "{\"ident\": 778, \"course\": 999999}"), sans), "");
}

// The same check for the three tables that hang on a request. They are all tied to one request, so
// its IDENT is worked out once and used in the expected texts and in the JSON.
TEST_F(DemandesReservationBase, LinesRecipientsAndFamiliesAsTheCodecReadsThemAndBack) {
  const uint32_t demande = Demande(Ressource(GenreProfesseur), SemainesDemandes({1}));
  const uint32_t salle = Ressource(GenreSalle), sousFamille = SousFamille("Vidéo");
  const std::string identDemande = std::to_string(IdentArticleEssai(demandes, demande));
  const uint32_t ligne = Ligne(demande, salle, erd_Affectes);
  EXPECT_EQ(DecoderDemandes("rsr", StockerArticleEnHexa(lignes, ligne)),
            "ident=" + std::to_string(IdentArticleEssai(lignes, ligne)) + " request=" + identDemande +
                " resource=" + std::to_string(IdentArticleEssai(ressources, salle)) + " state=2 unused=00000000");
  // One recipient of each kind, as the layout of the designation depends on the kind: a group
  // shows its name and three padding bytes, a user shows an encrypted identifier and no padding.
  const uint32_t groupe = Destinataire(demande, 0, "Enseignants"), utilisateur = Destinataire(demande, 1, "LST");
  EXPECT_EQ(DecoderDemandes("rsd", StockerArticleEnHexa(destinataires, groupe)),
            "group=Enseignants ident=" + std::to_string(IdentArticleEssai(destinataires, groupe)) +
                " kind=0 padding=000000 request=" + identDemande + " unused=00000000");
  TypeDemandeReservationDestinataireMemoire memoire;
  // The identifier expected from the codec is taken out of the record that was stored, so the
  // comparison covers what is in the table and not a second encryption of "LST".
  ASSERT_TRUE(TDemandeReservationDestinataire::Lire(utilisateur, memoire));
  TypeIdentifiantCrypte lst;
  CopierIdentifiantDesignation(memoire.Designation, lst);
  std::string hexaLst = ChaineEnHexa(std::string(lst.begin(), lst.end()));
  for (char& ch : hexaLst) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(DecoderDemandes("rsd", StockerArticleEnHexa(destinataires, utilisateur)),
            "ident=" + std::to_string(IdentArticleEssai(destinataires, utilisateur)) + " kind=1 request=" + identDemande +
                " unused=00000000 user=" + hexaLst);
  // This record is two references and nothing else, so its decoded line has no state and no kind.
  const uint32_t f = Famille(demande, sousFamille);
  EXPECT_EQ(DecoderDemandes("rsf", StockerArticleEnHexa(familles, f)),
            "ident=" + std::to_string(IdentArticleEssai(familles, f)) + " request=" + identDemande + " subfamily=" +
                std::to_string(IdentArticleEssai(TableSousFamillesCourante(), sousFamille)) + " unused=00000000");

  // The unused bytes are filled with FF to show that they neither cause an error nor reach a field
  // of the memory record.
  TypeDemandeReservationRessourceMemoire l{};
  EXPECT_EQ(LireDemandes(lignes,
                         EncoderDemandes("rsr", "{\"unused\": \"FFFFFFFF\", \"ident\": 91, \"request\": " + identDemande +
                                                    ", \"resource\": " +
                                                    std::to_string(IdentArticleEssai(ressources, salle)) +
                                                    ", \"state\": 1}"),
                         l),
            "");
  EXPECT_EQ(std::vector<uint32_t>({l.Ident, l.Demande, l.Ressource, l.Etat}),
            std::vector<uint32_t>({91, demande, salle, 1}));
  TypeDemandeReservationDestinataireMemoire r{};
  EXPECT_EQ(LireDemandes(destinataires,
                         EncoderDemandes("rsd", "{\"ident\": 92, \"request\": " + identDemande +
                                                    ", \"kind\": 1, \"user\": \"" + hexaLst + "\"}"),
                         r),
            "");
  EXPECT_EQ(r.Demande, demande);
  // Reading the designation back as text proves that the identifier in the bytes still gives the
  // login, and that kind 1 was understood as a user.
  EXPECT_EQ(ConvertirDesignationUtilisateurEnTexte(r.Designation), "LST");
  TypeDemandeReservationFamilleMemoire lf{};
  EXPECT_EQ(LireDemandes(familles,
                         EncoderDemandes("rsf", "{\"ident\": 93, \"request\": " + identDemande + ", \"subfamily\": " +
                                                    std::to_string(IdentArticleEssai(TableSousFamillesCourante(),
                                                                                 sousFamille)) +
                                                    "}"),
                         lf),
            "");
  EXPECT_EQ(std::vector<uint32_t>({lf.Ident, lf.Demande, lf.SousFamille}),
            std::vector<uint32_t>({93, demande, sousFamille}));

  // A designation of kind 2 fails the read.
  const std::vector<uint8_t> mauvais = EncoderDemandes(
      "rsd", "{\"ident\": 94, \"request\": " + identDemande + ", \"kind\": 2, \"user\": \"" + hexaLst + "\"}");
  // Only kinds 0 and 1 exist. The value found is part of the message, so the search covers the
  // "(2)" as well, and the whole text is printed if it is missing.
  const std::string erreurs = LireDemandes(destinataires, mauvais, r);
  EXPECT_NE(erreurs.find("Valeur hors bornes TypeGenreAdministre (2)"), std::string::npos) << erreurs;
}

// The unique index is on the request and the designation together, compared without regard to
// case. The lists and the search must follow the same rule.
TEST_F(DemandesReservationBase, OneRecipientPerDesignationWhateverTheCase) {
  const uint32_t professeur = Ressource(GenreProfesseur);
  const uint32_t a = Demande(professeur, SemainesDemandes({1})), b = Demande(professeur, SemainesDemandes({1}));
  const uint32_t enseignants = Destinataire(a, 0, "Enseignants");
  // Differs from the first recipient only by its capitals and is refused, so no article is made.
  EXPECT_EQ(Destinataire(a, 0, "ENSEIGNANTS"), 0u);
  const uint32_t autres = Destinataire(a, 0, "Autres"), lst = Destinataire(a, 1, "LST");
  // The same group in small letters is accepted here because it belongs to the other request.
  const uint32_t ailleurs = Destinataire(b, 0, "enseignants");
  ASSERT_TRUE(enseignants && autres && lst && ailleurs);
  // Five creations, of which one was refused, leave four records.
  EXPECT_EQ(destinataires->NombreArticles(), 4u);

  std::vector<uint32_t> liste;
  // The second argument is a mask with one bit per kind: bit 0 for groups and bit 1 for users. The
  // list comes in the order of creation, "Enseignants" before "Autres", and not in that of the
  // alphabet.
  TDemandeReservationDestinataire::ListerDestinataires(a, kGenresAdministreTous, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({enseignants, autres, lst}));
  TDemandeReservationDestinataire::ListerDestinataires(a, 1u << 0, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({enseignants, autres}));
  // The list still holds two articles from the call before, so an empty result also shows that the
  // method clears it first.
  TDemandeReservationDestinataire::ListerDestinataires(b, 1u << 1, liste);
  EXPECT_TRUE(liste.empty());
  std::vector<std::string> textes;
  TDemandeReservationDestinataire::ListerTextesDestinataires(a, kGenresAdministreTous, textes);
  EXPECT_EQ(textes, std::vector<std::string>({"Enseignants", "Autres", "LST"}));

  // The search ignores case too, and it stays within the request given: request b has the group
  // but not the user LST, which gives 0.
  EXPECT_EQ(TDemandeReservationDestinataire::Chercher(a, DesignationDemandes(0, "enseignants")), enseignants);
  EXPECT_EQ(TDemandeReservationDestinataire::Chercher(b, DesignationDemandes(0, "ENSEIGNANTS")), ailleurs);
  EXPECT_EQ(TDemandeReservationDestinataire::Chercher(a, DesignationDemandes(1, "lst")), lst);
  EXPECT_EQ(TDemandeReservationDestinataire::Chercher(b, DesignationDemandes(1, "LST")), 0u);
  TypeDemandeReservationDestinataireMemoire r;
  EXPECT_TRUE(TDemandeReservationDestinataire::Lire(autres, r));
  EXPECT_EQ(r.Demande, a);
  // The record still holds the recipient read just before, with request a. A read that fails must
  // empty it, so that a caller who overlooks the false does not go on with old values.
  EXPECT_FALSE(TDemandeReservationDestinataire::Lire(99999, r));
  EXPECT_EQ(r.Demande, 0u);
}

// Five requests that differ in flag, state and weeks, looked for through combinations of the
// three. The lists come in the order of creation.
TEST_F(DemandesReservationBase, RequestsByLoadedFlagStateAndWeeks) {
  const uint32_t p = Ressource(GenreProfesseur);
  const uint32_t attente = Demande(p, SemainesDemandes({1, 2}));
  const uint32_t validee = Demande(p, SemainesDemandes({2, 30}), tdrDemandeValidee);
  const uint32_t nonChargee = Demande(p, SemainesDemandes({30}), tdrDemandeAttente, 0);
  const uint32_t refusee = Demande(p, SemainesDemandes({52}), tdrDemandeRefusee, 0);
  // Weeks 0 and 53 are no weeks.
  Demande(p, SemainesDemandes({0, 53}));
  // A state is chosen by the bit of its number: the validated state is 2, so its mask is 4. A mask
  // of 0 accepts no state and gives an empty list.
  constexpr uint8_t kAttente = 1u << tdrDemandeAttente, kValidee = 1u << tdrDemandeValidee;
  // A request is kept if its flag and state fit and it shares at least one week with those asked.
  // For loaded, waiting or validated, weeks 2 and 30: attente shares week 2, validee shares both,
  // nonChargee has week 30 but the wrong flag, and refusee fails on all three.
  struct Cas {
    int chargee;  // -1: both
    uint8_t etats;
    TypeDomaine semaines;
    std::vector<uint32_t> attendues;
  } cas[] = {
      {1, kTousEtatsDemandeReservation, SemainesDemandes({}), {}},
      {1, kTousEtatsDemandeReservation, SemainesDemandes({0, 53}), {}},
      {1, kTousEtatsDemandeReservation, DomaineDepuisHebdomadaire(DOMAINE_COMPLET), {attente, validee}},
      {1, kAttente, SemainesDemandes({2}), {attente}},
      {1, kAttente | kValidee, SemainesDemandes({2, 30}), {attente, validee}},
      {0, kTousEtatsDemandeReservation, SemainesDemandes({30, 52}), {nonChargee, refusee}},
      {0, kValidee, SemainesDemandes({30, 52}), {}},
      {-1, kTousEtatsDemandeReservation, SemainesDemandes({30}), {validee, nonChargee}},
      {-1, kAttente, DomaineDepuisHebdomadaire(DOMAINE_COMPLET), {attente, nonChargee}},
      {-1, kTousEtatsDemandeReservation, SemainesDemandes({}), {}},
      {-1, 0, DomaineDepuisHebdomadaire(DOMAINE_COMPLET), {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.chargee) + " " + std::to_string(c.etats) + " " + std::to_string(c.semaines.Bits));
    // The list starts with a number that is no request, so the cases that expect nothing fail if
    // the method does not clear it.
    std::vector<uint32_t> liste{12345};
    // A negative flag goes through the method that takes no flag. ListerDemandesDesSemaines must
    // give the same list for the same arguments.
    if (c.chargee < 0) {
      TDemandeReservation::ListerToutesDemandes(c.etats, c.semaines, liste);
      std::vector<uint32_t> alias;
      TDemandeReservation::ListerDemandesDesSemaines(c.etats, c.semaines, alias);
      EXPECT_EQ(alias, liste);
    } else {
      TDemandeReservation::ListerDemandes(static_cast<uint8_t>(c.chargee), c.etats, c.semaines, liste);
    }
    EXPECT_EQ(liste, c.attendues);
  }
}

// ListerLignes gives the lines and ListerRessources the resources behind them. Both filter by a
// mask of resource kinds and a mask of line states, with one bit for each value.
TEST_F(DemandesReservationBase, ResourcesOfARequestByGenreAndState) {
  const uint32_t p = Ressource(GenreProfesseur);
  const uint32_t a = Demande(p, SemainesDemandes({1})), b = Demande(p, SemainesDemandes({1}));
  const uint32_t s1 = Ressource(GenreSalle), s2 = Ressource(GenreSalle), s3 = Ressource(GenreSalle);
  const uint32_t perdue = Ressource(GenreSalle);
  // The same room twice on request a, in two states. Both lines fit the mask 0x03, so the lines
  // are listed twice and the room once.
  const uint32_t l1 = Ligne(a, s1, erd_InitialLibre), l1bis = Ligne(a, s1, erd_InitialProblemes);
  const uint32_t l2 = Ligne(a, s2, erd_InitialProblemes), l3 = Ligne(a, s3, erd_Affectes);
  const uint32_t lp = Ligne(a, p, erd_InitialLibre);
  Ligne(a, perdue, erd_InitialLibre);
  Ligne(b, s3, erd_InitialLibre);
  // Deleted after its line was made, which leaves a line whose resource no longer exists. Neither
  // list may show it, even with a mask that takes its state. The Ref is there to release the
  // result of the deletion.
  Ref<IResultat>(ressources->SupprimerArticle(perdue));
  constexpr uint8_t kSalles = 1u << GenreSalle, kProfesseurs = 1u << GenreProfesseur;
  std::vector<uint32_t> liste;
  // 0x03 is bits 0 and 1, the two initial states. Room s3 has state 2, erd_Affectes, and stays out
  // until the mask is 0x07.
  TDemandeReservationRessource::ListerRessources(a, kSalles, liste, 0x03);
  EXPECT_EQ(liste, std::vector<uint32_t>({s1, s2}));
  TDemandeReservationRessource::ListerLignes(a, kSalles, liste, 0x03);
  EXPECT_EQ(liste, std::vector<uint32_t>({l1, l1bis, l2}));
  // With both kinds asked for, the professor's line comes last because it was made last; the lines
  // are not grouped by kind.
  TDemandeReservationRessource::ListerLignes(a, kSalles | kProfesseurs, liste, 0x07);
  EXPECT_EQ(liste, std::vector<uint32_t>({l1, l1bis, l2, l3, lp}));
  // The professor is on the request, but in an initial state, so the state mask alone empties the
  // list.
  TDemandeReservationRessource::ListerRessources(a, kProfesseurs, liste, 1u << erd_Affectes);
  EXPECT_TRUE(liste.empty());
  TDemandeReservationRessource::ListerRessources(b, kSalles, liste, 0x07);
  EXPECT_EQ(liste, std::vector<uint32_t>({s3}));
}

// The pair of request and sub-family is unique. The same sub-family on another request is a
// different pair and is accepted.
TEST_F(DemandesReservationBase, SubFamiliesOfARequestOnceEach) {
  const uint32_t p = Ressource(GenreProfesseur);
  const uint32_t a = Demande(p, SemainesDemandes({1})), b = Demande(p, SemainesDemandes({1}));
  const uint32_t video = SousFamille("Vidéo"), son = SousFamille("Son");
  const uint32_t av = Famille(a, video), as = Famille(a, son), bv = Famille(b, video);
  ASSERT_TRUE(av && as && bv);
  EXPECT_EQ(Famille(a, video), 0u);
  std::vector<uint32_t> liste;
  // What is listed are the articles of the link records, not those of the sub-families themselves.
  ListerFamillesDeDemande(a, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({av, as}));
  ListerFamillesDeDemande(b, liste);
  EXPECT_EQ(liste, std::vector<uint32_t>({bv}));
  // Request 0 means no request. The list from the call before has to be cleared all the same.
  ListerFamillesDeDemande(0, liste);
  EXPECT_TRUE(liste.empty());
}

// The course of a request is optional and its requester is not. Losing the first sets the field to
// 0, losing the second deletes the request. In the three other tables both references are
// required, so losing either deletes the record.
TEST_F(DemandesReservationBase, VerificationKeepsARequestWithoutItsCourseAndDeletesTheOrphans) {
  const uint32_t p = Ressource(GenreProfesseur), parti = Ressource(GenreProfesseur);
  const uint32_t c = Cours(), garde = Cours();
  const uint32_t sansCours = Demande(p, SemainesDemandes({1})), orpheline = Demande(parti, SemainesDemandes({1}));
  const uint32_t avecCours = Demande(p, SemainesDemandes({2}));
  // The course is added by reading the whole record, changing one field and writing it back; a
  // record not read first would overwrite the other fields. The result may be null or hold
  // something other than an error, and just an error stops the test.
  for (auto [demande, leCours] : {std::pair{sansCours, c}, {avecCours, garde}}) {
    TypeDemandeReservationMemoire d;
    ASSERT_TRUE(demandes->GetArticle(demande, &d));
    d.Cours = leCours;
    Ref<IResultat> r(demandes->ModifierArticle(demande, &d));
    ASSERT_FALSE(r && r->EstErreur());
  }
  const uint32_t salle = Ressource(GenreSalle), sortie = Ressource(GenreSalle);
  const uint32_t video = SousFamille("Vidéo"), son = SousFamille("Son");
  // The next lines give each dependent table a good record beside those that will lose their
  // request or their other reference, so that the verification is seen to keep as well as to
  // delete.
  const uint32_t bonneLigne = Ligne(sansCours, salle, 0), ligneOrpheline = Ligne(orpheline, salle, 0);
  const uint32_t ligneSortie = Ligne(sansCours, sortie, 0);
  const uint32_t bonDestinataire = Destinataire(sansCours, 0, "A"), destinataireOrphelin = Destinataire(orpheline, 0, "A");
  const uint32_t bonneFamille = Famille(sansCours, video), familleOrpheline = Famille(orpheline, video);
  const uint32_t familleSansSousFamille = Famille(sansCours, son);
  // The deletions come last, as the records above need valid references when they are made. From
  // here on four references point to articles that are gone.
  for (auto [t, a] : {std::pair<TNetXi*, uint32_t>{cours, c}, {ressources, parti}, {ressources, sortie},
                      {TableSousFamillesCourante(), son}})
    Ref<IResultat>(t->SupprimerArticle(a));

  // The requests have to be verified first. This pass deletes orpheline, and only then do the
  // line, the recipient and the sub-family attached to it have a wrong request for their own
  // verifiers to find.
  const std::string texteDemandes = Verifier(demandes);
  EXPECT_NE(texteDemandes.find("NumeroCours incorrect"), std::string::npos) << texteDemandes;
  EXPECT_NE(texteDemandes.find("NumeroRessourceDemandeur incorrect"), std::string::npos) << texteDemandes;
  EXPECT_TRUE(demandes->ExisteArticle(sansCours));
  EXPECT_FALSE(demandes->ExisteArticle(orpheline));
  TypeDemandeReservationMemoire d;
  ASSERT_TRUE(demandes->GetArticle(sansCours, &d));
  EXPECT_EQ(d.Cours, 0u);
  ASSERT_TRUE(demandes->GetArticle(avecCours, &d));
  // The second request checks that a course which still exists is left alone, so the correction is
  // not simply clearing the field.
  EXPECT_EQ(d.Cours, garde);

  // For each table, the texts its first pass must contain, the articles that stay and those that
  // go. A line is lost by its request in one case and by its room in the other.
  struct Cas {
    TNetXiTQ* table;
    std::vector<const char*> textes;
    std::vector<uint32_t> gardes, supprimes;
  } cas[] = {
      {lignes, {"NumeroDemandeReservation incorrect", "NumeroRessource incorrect"}, {bonneLigne},
       {ligneOrpheline, ligneSortie}},
      {destinataires, {"NumeroDemandeReservation incorrect"}, {bonDestinataire}, {destinataireOrphelin}},
      {familles, {"NumeroDemandeFamille incorrect", "NumeroSousFamille incorrect"}, {bonneFamille},
       {familleOrpheline, familleSansSousFamille}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.table->Nom());
    const std::string texte = Verifier(c.table);
    for (const char* attendu : c.textes) EXPECT_NE(texte.find(attendu), std::string::npos) << texte;
    for (uint32_t a : c.gardes) EXPECT_TRUE(c.table->ExisteArticle(a)) << a;
    for (uint32_t a : c.supprimes) EXPECT_FALSE(c.table->ExisteArticle(a)) << a;
    // A second pass has nothing left to say, which shows that the corrections were written to the
    // table and not just reported.
    EXPECT_EQ(Verifier(c.table), "");
  }
}

// The descriptions are compared as text with their columns, keys and indexes, then rows are made
// from encoded bytes. A column that is renamed, moved or retyped shows here.
TEST_F(DemandesReservationBase, SqlDescriptionsAndRows) {
  TStructureTable ressourcesSql, cours, matieres, typologies, sites, demandesSql, sousFamilles;
  for (auto [t, nom] : {std::pair{&ressourcesSql, "TVQ_RESSOURCE"}, {&cours, "TVQ_COURS"}, {&matieres, "TVQ_MATIERE"},
                        {&typologies, "TVQ_TYPOLOGIECOURS"}, {&sites, "TVQ_SITE"}, {&demandesSql, "TVQ_DEMANDERESERVATION"},
                        {&sousFamilles, "TVQ_SOUSFAMILLE"}}) {
    t->SetNom(nom);
    t->AjouterChamp<TStructureChampCardinal>("IDENT");
  }
  // The map holds plain pointers to the local structures above, which have to live as long as it
  // is used.
  const TStructuresParNom decrites{{"TVQ_RESSOURCE", &ressourcesSql},       {"TVQ_COURS", &cours},
                                   {"TVQ_MATIERE", &matieres},             {"TVQ_TYPOLOGIECOURS", &typologies},
                                   {"TVQ_SITE", &sites},                   {"TVQ_DEMANDERESERVATION", &demandesSql},
                                   {"TVQ_SOUSFAMILLE", &sousFamilles}};
  EXPECT_EQ(DescriptionSQLEssai(demandes, decrites),
            "TVQ_DEMANDERESERVATION: IDENT INTEGER NOT NULL; IDENTRESSOURCEDEMANDEUR INTEGER NOT NULL; DUREEDEMANDE "
            "INTEGER; DOMAINEDEMANDE VARCHAR (160); IDENTTYPOLOGIE INTEGER; IDENTMATIERE INTEGER; EFFECTIF INTEGER; "
            "IDENTSITE INTEGER; PLACE INTEGER; ETATLORSDEMANDE VARCHAR (50); DATEDEMANDE DATETIME; ETATDEMANDE "
            "VARCHAR (50); DATEREPONSE DATETIME; IDENTCOURS INTEGER; PK PK_TVQ_DEMANDERESERVATION(IDENT) FK "
            "FK_DEMANDERESRESSDEMANDEUR(IDENTRESSOURCEDEMANDEUR>TVQ_RESSOURCE) FK "
            "FK_DEMANDERESERVATIONTYPO(IDENTTYPOLOGIE>TVQ_TYPOLOGIECOURS) FK "
            "FK_DEMANDERESERVATIONMATIERE(IDENTMATIERE>TVQ_MATIERE) FK FK_DEMANDERESERVATIONSITE(IDENTSITE>TVQ_SITE) "
            "FK FK_DEMANDERESERVATIONCOURS(IDENTCOURS>TVQ_COURS)");
  EXPECT_EQ(DescriptionSQLEssai(lignes, decrites),
            "TVQ_DEMANDERESERVATIONRESS: IDENT INTEGER NOT NULL; IDENTDEMANDERESERVATION INTEGER NOT NULL; "
            "IDENTRESSOURCE INTEGER NOT NULL; ETATRESSOURCEDEMANDE VARCHAR (50); PK "
            "PK_TVQ_DEMANDERESERVATIONRESS(IDENT) FK "
            "FK_DEMANDERESRESSEDEMANDERES(IDENTDEMANDERESERVATION>TVQ_DEMANDERESERVATION) FK "
            "FK_DEMANDERESERVATIONRESSRESS(IDENTRESSOURCE>TVQ_RESSOURCE)");
  // The sub-families are the one description of the three with a unique index, on the same pair
  // that the base itself keeps unique.
  EXPECT_EQ(DescriptionSQLEssai(familles, decrites),
            "TVQ_DEMANDERESERVATIONFAMILLE: IDENT INTEGER NOT NULL; IDENTDEMANDERESERVATION INTEGER NOT NULL; "
            "IDENTSOUSFAMILLE INTEGER NOT NULL; PK PK_TVQ_DEMRESFAMILLE(IDENT) IXU "
            "IX_TVQ_DEMRESFAMILLE(IDENTDEMANDERESERVATION,IDENTSOUSFAMILLE) FK "
            "FK_DEMRESFAMILLEDEMRES(IDENTDEMANDERESERVATION>TVQ_DEMANDERESERVATION) FK "
            "FK_DEMRESFAMILLESOUSFAMILLE(IDENTSOUSFAMILLE>TVQ_SOUSFAMILLE)");
  TStructureTable aucune;
  // Recipients have no SQL form: the description answers false, and for that reason no row of
  // theirs appears in the cases below.
  EXPECT_FALSE(destinataires->DecrireStructureSQL(decrites, aucune));

  // The first row shows the conversions: weeks 1, 2, 3 and 10 become '01,02,03,10', and 45659.5
  // becomes noon on 2025-01-02. The second shows what is absent: a reference gives NULL, a number
  // 0, no weeks an empty text and date 0 the day 1899-12-30. States without a name, such as 4 for
  // a request or 3 for a line, give an empty text.
  struct Cas {
    TNetXiTQ* table;
    std::string table_codec, json, ligne;
  } cas[] = {
      {demandes, "rsa",
       "{\"ident\": 7, \"requester\": 8, \"duration\": 3, \"weeks\": [1, 2, 3, 10], \"typology\": 9, \"subject\": "
       "10, \"students\": 25, \"site\": 11, \"place\": 17, \"place_state\": 1, \"asked\": 45658.0, \"state\": 2, "
       "\"answered\": 45659.5, \"course\": 12}",
       "7|8|3|'01,02,03,10'|9|10|25|11|17|'eld_Problemes'|'2025-01-01 00:00:00'|'tdrDemandeValidee'|'2025-01-02 "
       "12:00:00'|12"},
      {demandes, "rsa", "{\"ident\": 7, \"requester\": 8, \"place_state\": 2, \"state\": 4, \"asked\": 45658.0}",
       "7|8|0|''|NULL|NULL|0|NULL|0|''|'2025-01-01 00:00:00'|''|'1899-12-30 00:00:00'|NULL"},
      {lignes, "rsr", "{\"ident\": 5, \"request\": 6, \"resource\": 7, \"state\": 1}", "5|6|7|'erd_InitialProblemes'"},
      {lignes, "rsr", "{\"ident\": 5, \"request\": 6, \"resource\": 7, \"state\": 3}", "5|6|7|''"},
      {familles, "rsf", "{\"ident\": 5, \"request\": 6, \"subfamily\": 7}", "5|6|7"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(LigneDemandes(c.table, EncoderDemandes(c.table_codec, c.json)), c.ligne);
  }
}

// Shows what InitialiserDemandeReservation promises to the callers that fill in the remaining
// fields.
TEST_F(DemandesReservationBase, InitialisedRequestIsWaitingAskedTodayAndLoaded) {
  // The clock stands at six in the evening and must be set before the record is initialised. The
  // date asked is expected as 46000.0, so the time of day is dropped.
  THorlogeModeleEssai horloge(46000.75);
  TypeDemandeReservationMemoire d;
  // The record is filled with a pattern other than zero, so that a field the initialisation
  // forgets cannot pass for a field it set to 0.
  std::memset(static_cast<void*>(&d), 0xAB, sizeof d);
  InitialiserDemandeReservation(d);
  EXPECT_EQ(d.EtatDemande, tdrDemandeAttente);
  EXPECT_EQ(d.DateDemande, 46000.0);
  EXPECT_EQ(d.EstChargee, 1);
  // The bitwise or of the four is 0 just when all of them are 0.
  EXPECT_EQ(d.Demandeur | d.Cours | d.Matiere | d.Place, 0u);
  EXPECT_EQ(d.DateReponse, 0.0);
  EXPECT_EQ(d.Repondant, TypeIdentifiantCrypte{});
  EXPECT_EQ(TexteEtatDemande(tdrDemandeAnnulee), "tdrDemandeAnnulee");
  EXPECT_EQ(TexteEtatLorsDemande(eld_Libre), "eld_Libre");
  // Value 2 has no name among these states and gives an empty text instead of an error. The SQL
  // rows depend on this.
  EXPECT_EQ(TexteEtatLorsDemande(2), "");
  EXPECT_EQ(TexteEtatRessourceDemande(erd_Affectes), "erd_Affectes");
}

// The subject named by a request must count as used even though no other record refers to it. The
// second subject is the counter-check.
TEST_F(DemandesReservationBase, ASubjectThatOnlyARequestNamesIsUsed) {
  const uint32_t demandee = Matiere("Physique"), libre = Matiere("Latin");
  TypeDemandeReservationMemoire d;
  InitialiserDemandeReservation(d);
  d.Demandeur = Ressource(GenreProfesseur);
  d.Domaine = SemainesDemandes({1});
  d.Matiere = demandee;
  ASSERT_NE(CreerArticleEssai(demandes, d), 0u);
  EXPECT_TRUE(TDemandeReservation::ExisteDemandePourMatiere(demandee));
  EXPECT_FALSE(TDemandeReservation::ExisteDemandePourMatiere(libre));
  // Subject 0 stands for no subject and is not to be found as one, although a request without a
  // subject holds 0 in that field.
  EXPECT_FALSE(TDemandeReservation::ExisteDemandePourMatiere(0));
  TNetMatiere* matieres = TableMatiereCourante();
  // EstMatiereCouranteUtilisee takes no argument and looks at the current record of the subject
  // table, so the record has to be read first to make it current.
  XiLire(matieres->GetXi(), demandee);
  EXPECT_TRUE(EstMatiereCouranteUtilisee());
  XiLire(matieres->GetXi(), libre);
  EXPECT_FALSE(EstMatiereCouranteUtilisee());
  // Asked by article number while the other subject is the current one, so the answer cannot come
  // from the current record.
  EXPECT_TRUE(EstMatiereUtilisee(demandee));
}

// The four tables go out with the whole base and come back in a second one. Both bases then exist
// side by side and are compared record by record.
TEST_F(DemandesReservationBase, AWholeBaseReadAgainKeepsEveryRecord) {
  const uint32_t p = Ressource(GenreProfesseur), salle = Ressource(GenreSalle);
  const uint32_t a = Demande(p, SemainesDemandes({4, 5}), tdrDemandeValidee);
  Ligne(a, salle, erd_Affectes);
  Destinataire(a, 0, "Enseignants");
  Destinataire(a, 1, "LST");
  Famille(a, SousFamille("Vidéo"));
  const std::string valeur = EcrireBaseModele(*base);
  TBaseModeleEssai lue(1);
  Ref<IResultat> r = RelireBaseModele(lue, valeur);
  ASSERT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  for (TNetXiTQ* t : std::initializer_list<TNetXiTQ*>{demandes, lignes, destinataires, familles}) {
    SCOPED_TRACE(t->Nom());
    // Looked up by name in the second base, as the pointers of the fixture lead to the tables of
    // the first.
    auto* relue = dynamic_cast<TNetXiTQ*>(lue.ChercherTable(t->Nom()));
    ASSERT_NE(relue, nullptr);
    // Equal counts are needed besides the loop below, which goes through the first base and would
    // not notice extra records in the second.
    ASSERT_EQ(relue->NombreArticles(), t->NombreArticles());
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, t->GetXi(), 0);
    while (XiIterateurSuivant(it)) {
      uint32_t article = 0;
      // The record is found by its IDENT, which is kept in the file; nothing says that it has the
      // same article number in the second base. The stored bytes hold IDENTs too and can be
      // compared as they are.
      ASSERT_TRUE(relue->ChercherArticleIdent(IdentArticleEssai(t, it.Article), article));
      // The same IDENTs of the same references.
      EXPECT_EQ(StockerArticleEnHexa(relue, article), StockerArticleEnHexa(t, it.Article));
    }
  }
  TypeDemandeReservationMemoire d;
  uint32_t relue = 0;
  auto* t = dynamic_cast<TNetDemandeReservation*>(lue.ChercherTable("DEMRESERVATION"));
  // The conditions run from left to right, so each one is tried only if those before it held: the
  // table exists, the IDENT is found, the record is read.
  ASSERT_TRUE(t && t->ChercherArticleIdent(IdentArticleEssai(demandes, a), relue) && t->GetArticle(relue, &d));
  // The loaded flag is not among the stored fields, so comparing bytes above cannot cover it.
  // Reading the base has to set it.
  EXPECT_EQ(d.EstChargee, 1);
}

// ------------------------------------------------------------- recipients

// In the client's user base, on server profile 200 (current): PRF in the
// group "Profs", SAL in the group "Logistique"; "Direction" is the only
// administration group, the default one. All taken back after.
class DestinatairesDemandes : public DemandesReservationBase {
 protected:
  void SetUp() override {
    DemandesReservationBase::SetUp();
    if (HasFatalFailure()) return;
    TBaseUtilisateurs& u = BaseUtilisateurs();
    // SEUL gets no assignment further down, so this user belongs to no group; the tests need such
    // an owner.
    for (auto [numero, login] : {std::pair{61u, "PRF"}, {62u, "SAL"}, {63u, "SEUL"}}) {
      TypeUtilisateur x;
      InitialiserEnregistrementUtilisateur(x);
      x.Numero = numero;
      x.Nom = Type_ChaineCourte32::DepuisTexte(login);
      x.Identifiant = CrypterIdentifiant(login);
      x.Genre = GU_Standard;
      ASSERT_TRUE(u.AjouterUtilisateur(x)) << login;
    }
    for (auto [numero, nom, genre] : {std::tuple{71u, "Profs", GG_Modification},
                                      {72u, "Logistique", GG_Consultation}, {73u, "Direction", GG_Administration}}) {
      TypeGroupeUtilisateurs g;
      InitialiserEnregistrementGroupe(g);
      g.Numero = numero;
      g.Nom = Type_ChaineCourte32::DepuisTexte(nom);
      g.Genre = genre;
      ASSERT_TRUE(u.AjouterGroupe(g)) << nom;
    }
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = 200;
    p.Nom = Type_ChaineCourte32::DepuisTexte("P200");
    ASSERT_TRUE(u.AjouterProfilServeur(p));
    // An assignment ties a user to a group for one server profile, so users, groups and the
    // profile are made before it. PRF goes to group 71 and SAL to group 72.
    for (auto [numero, groupe, utilisateur] : {std::tuple{81u, 71u, 61u}, {82u, 72u, 62u}}) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = numero;
      a.ProfilServeur = 200;
      a.GroupeUtilisateurs = groupe;
      a.Utilisateur = utilisateur;
      ASSERT_TRUE(u.AjouterAffectation(a));
    }
    // Assignments hold for one profile, so 200 must be the current one for the groups of PRF and
    // SAL to be found.
    u.SetNumeroProfilServeurCourant(200);
  }
  // The user base outlives the test, so whatever stays behind would meet the same numbers in the
  // next SetUp. GoogleTest calls this even when SetUp failed halfway, and a test may have deleted
  // a group itself, hence the search before each deletion; the search also makes the record
  // current for it.
  void TearDown() override {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    u.SetNumeroProfilServeurCourant(0);
    // Assignments go first, as they refer to the profile, the groups and the users that are
    // deleted after them.
    for (uint32_t n : {81u, 82u})
      if (u.ChercherAffectation(n)) u.SupprimerAffectationCourante();
    if (u.ChercherProfilServeur(200)) u.SupprimerProfilServeurCourant();
    for (uint32_t n : {71u, 72u, 73u})
      if (u.ChercherGroupe(n)) u.SupprimerGroupeCourant();
    for (uint32_t n : {61u, 62u, 63u})
      if (u.ChercherUtilisateur(n)) u.SupprimerUtilisateurCourant();
    DemandesReservationBase::TearDown();
  }
  // Protects a resource for a group (genreDesignation 0) or a user (1). The parameter genre is the
  // kind of the resource and has to match the one it was created with.
  uint32_t Proteger(uint32_t ressource, uint8_t genre, uint8_t genreDesignation, std::string_view nom) {
    TypeProtectionRessourceMemoire p{};
    p.Genre = genre;
    p.Ressource = ressource;
    p.Designation = DesignationDemandes(genreDesignation, nom);
    return CreerArticleEssai(TableProtectionsRessourceCourante(), p);
  }
};

// A professor gives the group of the owner and not the owner. A resource of kind GenreGroupe gives
// its owner as a user, and the groups and users of its protections. A class gives nobody, even
// with an owner.
TEST_F(DestinatairesDemandes, FromTheResourcesOfARequest) {
  const uint32_t affecte = Ressource(GenreProfesseur, "PRF"), seul = Ressource(GenreProfesseur, "SEUL");
  const uint32_t groupement = Ressource(GenreGroupe, "SAL");
  // Two protections, one for a group and one for a user, so that both result sets get something
  // from this resource beside its owner SAL.
  ASSERT_TRUE(Proteger(groupement, GenreGroupe, 0, "Direction") && Proteger(groupement, GenreGroupe, 1, "SEUL"));
  const uint32_t classe = Ressource(GenreClasse, "PRF");
  // Article 99999 does not exist and must be passed over. In the last case seul adds nothing as a
  // professor, since its owner has no group; the SEUL expected there comes from the protection of
  // the third resource.
  struct Cas {
    std::vector<uint32_t> ressources;
    std::set<std::string> groupes, utilisateurs;
  } cas[] = {
      {{affecte}, {"Profs"}, {}},
      {{seul}, {}, {}},
      {{classe, 99999}, {}, {}},
      {{groupement}, {"Direction"}, {"SAL", "SEUL"}},
      {{seul, affecte, groupement}, {"Direction", "Profs"}, {"SAL", "SEUL"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ressources.size());
    std::set<std::string> groupes, utilisateurs;
    // The answer tells whether anyone was found, so it has to agree with the two sets.
    EXPECT_EQ(TDemandeReservation::CollecterDestinatairesRessources(c.ressources, groupes, utilisateurs),
              !c.groupes.empty() || !c.utilisateurs.empty());
    EXPECT_EQ(groupes, c.groupes);
    EXPECT_EQ(utilisateurs, c.utilisateurs);
  }
  // The sets are added to and not cleared. The resource given finds nobody, and the answer is
  // still true because of the name that was already there.
  std::set<std::string> groupes{"Déjà"}, utilisateurs;
  EXPECT_TRUE(TDemandeReservation::ListerDestinatairesSalles({seul}, groupes, utilisateurs));
  EXPECT_EQ(groupes, std::set<std::string>({"Déjà"}));
}

// A room gives the group of its owner. If there is still nobody after that, the administration
// group is taken instead.
TEST_F(DestinatairesDemandes, FromTheRoomElseTheDefaultGroup) {
  TBaseUtilisateurs& u = BaseUtilisateurs();
  const uint32_t salleAffectee = Ressource(GenreSalle, "SAL"), salleSeule = Ressource(GenreSalle, "SEUL");
  // Makes group 71 current, so that the checks below can tell whether the methods put the current
  // group back after their own searches.
  ASSERT_TRUE(u.ChercherGroupe(71));
  std::set<std::string> groupes, utilisateurs;
  EXPECT_TRUE(TDemandeReservation::CollecterDestinatairesSalle(salleAffectee, groupes, utilisateurs));
  EXPECT_EQ(groupes, std::set<std::string>({"Logistique"}));
  EXPECT_TRUE(utilisateurs.empty());
  EXPECT_EQ(u.Groupe()->Numero, 71u);

  groupes.clear();
  // SEUL belongs to no group, so the room gives nobody and the default group "Direction" is used.
  EXPECT_TRUE(TDemandeReservation::ListerDestinatairesParDefaut(salleSeule, groupes, utilisateurs));
  EXPECT_EQ(groupes, std::set<std::string>({"Direction"}));
  EXPECT_EQ(u.Groupe()->Numero, 71u);

  // A user already found: no default group.
  groupes.clear();
  // The default depends on both sets together: a user already present is enough to hold it back.
  // The answer is true although the room itself added nothing.
  utilisateurs = {"LST"};
  EXPECT_TRUE(TDemandeReservation::CollecterDestinatairesSalle(salleSeule, groupes, utilisateurs));
  EXPECT_TRUE(groupes.empty());

  // Without an administration group, nobody.
  ASSERT_TRUE(u.ChercherGroupe(73));
  // Deletes the current group, which is why group 73 is searched just before. TearDown copes with
  // its absence.
  u.SupprimerGroupeCourant();
  utilisateurs.clear();
  // Nobody from the room and no default group left: the answer is false and both sets stay empty,
  // so a caller has to be ready for a request without recipients.
  EXPECT_FALSE(TDemandeReservation::CollecterDestinatairesSalle(salleSeule, groupes, utilisateurs));
  EXPECT_TRUE(groupes.empty() && utilisateurs.empty());
}

}  // namespace
}  // namespace tq
