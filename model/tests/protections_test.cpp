// The protections of courses and rooms: their stored records against the
// Python codec (both layouts, designations from login names, a kind out of
// bounds), the unique index, the course verifier, and who may change a
// protected course or use a protected room, each as one table of cases.
#include <gtest/gtest.h>

#include <cstring>

#include "base/application/application_quorv.h"
#include "base/digests/hexa.h"
#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/protection_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/ressource.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/modele_essai.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

using namespace essai;

// Answers yes whatever the base. InstallerBaseCouranteLocale() takes it as a function, and a null
// pointer there takes it out again.
bool BaseLocaleProtections() { return true; }

// Two hexadecimal digits make one byte, so 80 digits give the 40 bytes of an older course
// protection. The callers check the length.
std::vector<uint8_t> OctetsProtection(const std::string& hexa) {
  const std::string s = HexaEnChaine(hexa);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Lower case is asked for when the text is compared with what the Python codec prints; for its
// input the digits are passed as they come.
std::string HexaProtection(const uint8_t* o, size_t n, bool minuscules = false) {
  std::string h = ChaineEnHexa(std::string(reinterpret_cast<const char*>(o), n));
  if (minuscules)
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}

// Kind 0 designates a group and kind 1 a user. An error fails the test without stopping it, and is
// then handed to garde so that it is released. The empty name is accepted too: the tables of cases
// use it for nobody.
TypeDesignationUtilisateur Designe(uint8_t genre, std::string_view nom) {
  TypeDesignationUtilisateur d;
  TErreur* e = CreerDesignationDepuisNom(genre, nom, d);
  EXPECT_EQ(e, nullptr);
  Ref<IResultat> garde(e);
  return d;
}

// The user's side alone, without a kind: the functions that judge a reference know no groups, so
// the cases call this for kind 1 only.
TypeReferenceUtilisateur ReferenceDe(std::string_view login) {
  TypeReferenceUtilisateur r;
  AffecterReferenceUtilisateurParNom(r, login);
  return r;
}

// In the client's user base, on server profile 100 (current): RGK the
// supervisor, ABC the owner, LST listed by name, GRP in the listed group
// "Enseignants", ETR in the unlisted group "Autres", ADM in an
// administration group; all taken back after.
struct TUtilisateursProtections {
  // Users, groups and the profile are added before the assignments, which refer to them by number.
  // The user base is shared by the whole process, hence the destructor that takes everything out
  // again.
  TUtilisateursProtections() {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    struct {
      uint32_t numero;
      const char* login;
      uint8_t genre;
    } utilisateurs[] = {{1, "RGK", GU_Superviseur}, {21, "ABC", GU_Standard}, {22, "LST", GU_Standard},
                        {23, "GRP", GU_Standard},   {24, "ETR", GU_Standard}, {25, "ADM", GU_Standard}};
    for (const auto& d : utilisateurs) {
      TypeUtilisateur x;
      InitialiserEnregistrementUtilisateur(x);
      x.Numero = d.numero;
      x.Nom = Type_ChaineCourte32::DepuisTexte(d.login);
      // The identifier comes from the login by the same function that the tests use to log a user
      // in and to name a room's owner, so the two can be matched.
      x.Identifiant = CrypterIdentifiant(d.login);
      x.Genre = d.genre;
      // ADM alone carries the flag; the assignments below also put this user in the administration
      // group.
      x.Administrateur = d.numero == 25;
      EXPECT_TRUE(u.AjouterUtilisateur(x)) << d.login;
    }
    struct {
      uint32_t numero;
      const char* nom;
      TypeGenreGroupe genre;
    } groupes[] = {{31, "Enseignants", GG_Modification}, {32, "Autres", GG_Modification},
                   {33, "Direction", GG_Administration}};
    for (const auto& d : groupes) {
      TypeGroupeUtilisateurs g;
      InitialiserEnregistrementGroupe(g);
      g.Numero = d.numero;
      g.Nom = Type_ChaineCourte32::DepuisTexte(d.nom);
      g.Genre = d.genre;
      EXPECT_TRUE(u.AjouterGroupe(g)) << d.nom;
    }
    TypeProfilServeur p;
    InitialiserProfilServeur(p);
    p.Numero = 100;
    p.Nom = Type_ChaineCourte32::DepuisTexte("P100");
    EXPECT_TRUE(u.AjouterProfilServeur(p));
    // Assignment 41 puts user 23 in group 31, 42 puts 24 in 32 and 43 puts 25 in 33. LST has none,
    // so this user can be reached by name only.
    for (auto [numero, groupe, utilisateur] : {std::tuple{41u, 31u, 23u}, {42u, 32u, 24u}, {43u, 33u, 25u}}) {
      TypeAffectationUtilisateur a;
      InitialiserEnregistrementAffectation(a);
      a.Numero = numero;
      a.ProfilServeur = 100;
      a.GroupeUtilisateurs = groupe;
      a.Utilisateur = utilisateur;
      EXPECT_TRUE(u.AjouterAffectation(a));
    }
    u.SetNumeroProfilServeurCourant(100);
  }
  // The current user and profile are dropped first, then the assignments go before the profile,
  // groups and users they refer to. Each search makes its record current and the deletion acts on
  // the current one, so without the test a missing number could cost another record.
  ~TUtilisateursProtections() {
    TBaseUtilisateurs& u = BaseUtilisateurs();
    u.EffacerUtilisateurCourant();
    u.SetNumeroProfilServeurCourant(0);
    for (uint32_t n : {41u, 42u, 43u})
      if (u.ChercherAffectation(n)) u.SupprimerAffectationCourante();
    if (u.ChercherProfilServeur(100)) u.SupprimerProfilServeurCourant();
    for (uint32_t n : {31u, 32u, 33u})
      if (u.ChercherGroupe(n)) u.SupprimerGroupeCourant();
    for (uint32_t n : {1u, 21u, 22u, 23u, 24u, 25u})
      if (u.ChercherUtilisateur(n)) u.SupprimerUtilisateurCourant();
  }
};

// The current base (index 0) with its courses, resources and protections.
class Protections : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    // After a fatal failure in the inherited part, base may not be usable and the lookups below
    // would dereference it.
    if (HasFatalFailure()) return;
    cours = TableCoursCourante();
    protectionsCours = TableProtectionsCoursCourante();
    protectionsRessource = TableProtectionsRessourceCourante();
    ressources = base->ChercherTable("RESSOURCE");
    ASSERT_TRUE(cours && protectionsCours && protectionsRessource && ressources);
  }
  void TearDown() override {
    // One test installs a local base answer; taking it out here covers a test that stopped
    // halfway, and does no harm to the others.
    InstallerBaseCouranteLocale(nullptr);
    EssaiBaseCouranteModele::TearDown();
  }
  // The protection flag and the owner are stored in the course itself. The flag lists nobody: the
  // designations are separate records, added by ProtegerCours().
  uint32_t Cours(uint8_t parente, uint8_t protection, std::string_view proprietaire = "ABC") {
    TypeCoursMemoire c{};
    c.Parente = parente;
    c.Etat = APoser;
    c.Protection = protection;
    AffecterReferenceUtilisateurParNom(c.Proprietaire, proprietaire);
    uint32_t article = 0;
    Ref<IResultat> echec(cours->CreerArticle(&c, article));
    EXPECT_EQ(echec.get(), nullptr);
    return article;
  }
  // The protection's article; 0 when refused.
  uint32_t ProtegerCours(uint32_t c, const TypeDesignationUtilisateur& d) {
    TypeProtectionCoursMemoire p{};
    p.Cours = c;
    p.Designation = d;
    uint32_t article = 0;
    // No expectation here, because several tests provoke a refusal on purpose. Any result handed
    // back counts as one, and the caller reads it as article 0.
    Ref<IResultat> echec(protectionsCours->CreerArticle(&p, article));
    return echec ? 0 : article;
  }
  // A resource of its own name, of that genre, owner and (rooms) protection.
  uint32_t Ressource(TNetXi* table, uint8_t genre, uint8_t protection, std::string_view proprietaire) {
    TypeRessourceMemoire r{};
    r.Genre = genre;
    // The counter grows before use, so the names run R5001, R5002 and so on, and no two resources
    // of a test collide by name.
    r.Nom = Type_ChaineCourte30::DepuisTexte("R" + std::to_string(++identRessource));
    // Another genre leaves the protection argument unused, which WhoMayUseARoom relies on for its
    // teacher.
    if (genre == GenreSalle) {
      r.Salle.NombreSalles = 1;
      r.Salle.Protection = protection;
    }
    AffecterReferenceUtilisateur(r.Proprietaire, CrypterIdentifiant(proprietaire));
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&r, article));
    // Unlike for courses, a result that is not an error is let through here; its text is printed
    // if it is one.
    EXPECT_FALSE(echec && echec->EstErreur()) << TexteResultatDetaille(echec.get());
    return article;
  }
  // The genre is stored beside the resource, so the caller passes the one the resource was created
  // with. A refusal gives 0, as with ProtegerCours().
  uint32_t ProtegerRessource(TNetXi* table, uint8_t genre, uint32_t r, const TypeDesignationUtilisateur& d) {
    TypeProtectionRessourceMemoire p{};
    p.Genre = genre;
    p.Ressource = r;
    p.Designation = d;
    uint32_t article = 0;
    Ref<IResultat> echec(table->CreerArticle(&p, article));
    return echec ? 0 : article;
  }
  // An article is a record's place in the table, while stored records refer to each other by
  // IDENT; this turns the first into the second for the expected texts.
  uint32_t Ident(TNetXi* table, uint32_t article) {
    uint32_t ident = 0;
    table->GetIdentArticle(article, ident);
    return ident;
  }
  // Reads the article in its memory form and writes it in its stored form. With erreurs the caller
  // receives the text of any result and judges it; without it any result fails the test.
  std::vector<uint8_t> Stocker(TNetXiTQ* table, uint32_t article, int32_t taille, std::string* erreurs = nullptr) {
    std::vector<uint8_t> memoire(static_cast<size_t>(XiTailleArticle(table->GetXi())));
    EXPECT_TRUE(table->GetArticle(article, memoire.data()));
    // The buffer is filled with 0xEE so that a byte the writing leaves out shows: padding expected
    // as 000000 would come out as eeeeee.
    std::vector<uint8_t> s(static_cast<size_t>(taille), 0xEE);
    Ref<IResultat> r(table->EcrireEnregistrement(memoire.data(), s.data(), 0, article));
    if (erreurs) *erreurs = r ? TexteResultatDetaille(r.get()) : "";
    else EXPECT_EQ(r.get(), nullptr);
    return s;
  }
  template <class Memoire>
  std::string Lire(TNetXiTQ* table, const std::vector<uint8_t>& s, Memoire& m) {
    // The record is cleared first, so a field that the reading leaves alone cannot keep the value
    // of an earlier read into the same variable. An empty text means that no result came back.
    m = Memoire{};
    Ref<IResultat> r(table->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
    return r ? TexteResultatDetaille(r.get()) : std::string();
  }

  // As members, the translator and the users exist before SetUp() runs and are destroyed after
  // TearDown(), so they cover the whole life of the current base.
  TTraducteurModeleEssai traducteur;
  TUtilisateursProtections utilisateurs;
  TNetCours* cours = nullptr;
  TNetProtectionCours* protectionsCours = nullptr;
  TNetProtectionRessource* protectionsRessource = nullptr;
  TNetXi* ressources = nullptr;
  uint32_t identRessource = 5000;
};

// Writes one protection by group and one by user, has the Python codec decode both, then reads
// them back here and damages them.
TEST_F(Protections, CourseProtectionsAgainstTheCodec) {
  const uint32_t c = Cours(CoursSimple, AccesProtege);
  const uint32_t groupe = ProtegerCours(c, Designe(0, "Enseignants"));
  const uint32_t utilisateur = ProtegerCours(c, Designe(1, "LST"));
  ASSERT_TRUE(groupe && utilisateur);
  // The stored record names the course by IDENT, not by article, so the expected text is built
  // from Ident().
  const std::string prefixe = "course=" + std::to_string(Ident(cours, c)) + " ";
  const std::vector<uint8_t> sg = Stocker(protectionsCours, groupe, kTailleProtectionCoursStocke);
  const std::vector<uint8_t> su = Stocker(protectionsCours, utilisateur, kTailleProtectionCoursStocke);
  TypeProtectionCoursMemoire memoire{};
  ASSERT_TRUE(protectionsCours->GetArticle(utilisateur, &memoire));
  const TypeIdentifiantCrypte& lst = memoire.Designation.Reference.Identifiant;
  // The whole line is compared, so a field too many fails as well. A group is stored under its
  // name; the user below is stored under the identifier, printed in lower case.
  EXPECT_EQ(LignePythonModele("familles_protections.py", "decode", HexaProtection(sg.data(), sg.size()) + "\n"),
            prefixe + "group=Enseignants ident=" + std::to_string(Ident(protectionsCours, groupe)) +
                " kind=0 padding=000000");
  EXPECT_EQ(LignePythonModele("familles_protections.py", "decode", HexaProtection(su.data(), su.size()) + "\n"),
            prefixe + "ident=" + std::to_string(Ident(protectionsCours, utilisateur)) +
                " kind=1 user=" + HexaProtection(lst.data(), lst.size(), true));

  // Read back; a kind out of bounds and an unknown course are errors.
  TypeProtectionCoursMemoire lu;
  EXPECT_EQ(Lire(protectionsCours, su, lu), "");
  EXPECT_EQ(lu.Cours, c);
  EXPECT_EQ(lu.Designation.Genre, TypeGenreAdministre::User);
  // The decoded record shows an identifier and no user number; 22 is found again from the user
  // base when reading.
  EXPECT_EQ(+lu.Designation.Reference.Numero, 22u);
  EXPECT_EQ(Lire(protectionsCours, sg, lu), "");
  EXPECT_EQ(GetNomGroupeDesignation(lu.Designation), "Enseignants");
  std::vector<uint8_t> mauvais = sg;
  // Byte 8 holds the kind and bytes 4 to 7 the course's IDENT. 2 is the first value past the two
  // kinds, 0 and 1. Both faults are put in one record to show that the first does not hide the
  // second.
  mauvais[8] = 2;
  const uint32_t inconnu = 4242;
  std::memcpy(mauvais.data() + 4, &inconnu, 4);
  const std::string erreurs = Lire(protectionsCours, mauvais, lu);
  EXPECT_NE(erreurs.find("Valeur hors bornes TypeGenreAdministre (2)"), std::string::npos) << erreurs;
  EXPECT_NE(erreurs.find("IDENT = 4242"), std::string::npos) << erreurs;

  // A memory designation of another kind is refused on writing.
  TypeProtectionCoursMemoire p{};
  ASSERT_TRUE(protectionsCours->GetArticle(groupe, &p));
  p.Designation.Genre = static_cast<TypeGenreAdministre>(3);
  std::vector<uint8_t> s(kTailleProtectionCoursStocke);
  // Written directly, since Stocker() takes its record from the table and would not see the kind
  // changed in p.
  Ref<IResultat> e(protectionsCours->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&p), s.data(), 0, groupe));
  ASSERT_TRUE(e);
  EXPECT_NE(TexteResultatDetaille(e.get()).find("Valeur hors bornes TypeGenreAdministre (3)"), std::string::npos);

  // A course lists a designation once, whatever the case.
  EXPECT_EQ(ProtegerCours(c, Designe(1, "lst")), 0u);
  // The stored designation was spelled "Enseignants", so case does not count in the index. The
  // next line gives the same name as a user and is accepted, hence the kind is part of the key.
  EXPECT_EQ(ProtegerCours(c, Designe(0, "ENSEIGNANTS")), 0u);
  EXPECT_NE(ProtegerCours(c, Designe(1, "Enseignants")), 0u);  // another kind
}

// Runs on a base of its own instead of the fixture's, so it creates the translator and the users
// itself. The codec encodes older records, which are then read without being added to the tables.
TEST(FamillesEtProtections, OlderProtectionsFromTheCodec) {
  TTraducteurModeleEssai traducteur;
  TUtilisateursProtections utilisateurs;
  TBaseModeleEssai base;
  // With this version the tables read the older layout: 40 bytes for a course protection, 44 for a
  // resource one, and a plain name for users as well as groups.
  base.SetVersionBase(VersionModeleEssai(6, 0, 98, 0), true);
  base.CreerParametresBase();
  auto* cours = dynamic_cast<TNetCours*>(base.ChercherTable("COURS"));
  auto* pc = dynamic_cast<TNetProtectionCours*>(base.ChercherTable("PROTECTIONCOURS"));
  auto* pr = dynamic_cast<TNetProtectionRessource*>(base.ChercherTable("PROTECTIONRESSOURCE"));
  TNetXi* ressources = base.ChercherTable("RESSOURCE");
  ASSERT_TRUE(cours && pc && pr && ressources);
  TypeCoursMemoire c{};
  // The records below name their course by this number; reading has to turn 500 into the article
  // leCours.
  c.Numero = 500;
  uint32_t leCours = 0;
  Ref<IResultat>(cours->CreerArticle(&c, leCours));
  // A zeroed record of the table's own size, with 900 in its first four bytes, is all the resource
  // these cases need. A failed creation is caught by the assertion on salle.
  std::vector<uint8_t> r(static_cast<size_t>(XiTailleArticle(ressources->GetXi())), 0);
  const int32_t numero = 900;
  std::memcpy(r.data(), &numero, 4);
  uint32_t salle = 0;
  Ref<IResultat>(ressources->CreerArticle(r.data(), salle));
  ASSERT_TRUE(leCours && salle);

  // Two characters more than a name keeps: the expected value is the first 32.
  const std::string long34(34, 'n');
  // An empty erreur asks for a read without any result and the right link. A case with both an
  // error and kind 0 or 1 has an unknown course or resource, and its designation must still be
  // read.
  struct Cas {
    const char* table;
    std::string json;
    uint8_t genre;  // 9: the read fails
    std::string nom, erreur;
  } cas[] = {
      {"prc 40", "{\"course\": 500, \"kind\": 0, \"name\": \"Enseignants\"}", 0, "Enseignants", ""},
      {"prc 40", "{\"course\": 500, \"kind\": 1, \"name\": \"lst\"}", 1, "LST", ""},
      {"prc 40", "{\"course\": 500, \"kind\": 0, \"name\": \"" + long34 + "\"}", 0, long34.substr(0, 32), ""},
      {"prc 40", "{\"course\": 500, \"kind\": 2, \"name\": \"x\"}", 9, "", "Valeur hors bornes TypeGenreAdministre (2)"},
      {"prc 40", "{\"course\": 501, \"kind\": 1, \"name\": \"x\"}", 1, "X", "Position = 501"},
      {"rru 44", "{\"genre\": 5, \"resource\": 900, \"kind\": 1, \"name\": \"lst\"}", 1, "LST", ""},
      {"rru 44", "{\"genre\": 5, \"resource\": 900, \"kind\": 0, \"name\": \"Enseignants\"}", 0, "Enseignants", ""},
      {"rru 44", "{\"genre\": 5, \"resource\": 900, \"kind\": 2, \"name\": \"x\"}", 9, "",
       "Valeur hors bornes TypeGenreAdministre (2)"},
      {"rru 44", "{\"genre\": 5, \"resource\": 901, \"kind\": 0, \"name\": \"x\"}", 0, "x", "Position = 901"},
  };
  uint32_t identPrecedent = 0;
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.json);
    // The first word of the table text chooses the reader, and its number is the record size
    // asserted below.
    const bool deCours = std::string(k.table) == "prc 40";
    const std::vector<uint8_t> s = OctetsProtection(
        LignePythonModele("familles_protections.py", std::string("encode ") + k.table, k.json + "\n"));
    ASSERT_EQ(s.size(), deCours ? 40u : 44u);
    TypeDesignationUtilisateur d;
    uint32_t ident = 0, article = 0;
    std::string erreurs;
    // Both branches fill the same four variables, so the checks that follow serve courses and
    // resources alike.
    if (deCours) {
      TypeProtectionCoursMemoire m{};
      Ref<IResultat> e(pc->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
      erreurs = e ? TexteResultatDetaille(e.get()) : "";
      d = m.Designation;
      ident = m.Ident;
      article = m.Cours;
    } else {
      TypeProtectionRessourceMemoire m{};
      Ref<IResultat> e(pr->LireEnregistrement(s.data(), reinterpret_cast<uint8_t*>(&m), 0));
      erreurs = e ? TexteResultatDetaille(e.get()) : "";
      d = m.Designation;
      ident = m.Ident;
      article = m.Ressource;
      EXPECT_EQ(m.Genre, 5);
    }
    if (k.erreur.empty()) {
      EXPECT_EQ(erreurs, "");
      // The numbers 500 and 900 of the stored records must have become articles of this base.
      EXPECT_EQ(article, deCours ? leCours : salle);
    } else {
      EXPECT_NE(erreurs.find(k.erreur), std::string::npos) << erreurs;
    }
    // A fresh IDENT each time.
    EXPECT_NE(ident, 0u);
    // Compared with the read just before, whichever table it came from and whether or not it
    // failed; for the first case that is the initial 0.
    EXPECT_NE(ident, identPrecedent);
    identPrecedent = ident;
    // With a kind out of bounds there is no designation to compare, but the error and the IDENT
    // have been checked by now.
    if (k.genre == 9) continue;
    EXPECT_EQ(static_cast<uint8_t>(d.Genre), k.genre);
    // A user's name comes back in upper case, "lst" as "LST" and "x" as "X", while the group "x"
    // keeps its case.
    EXPECT_EQ(ConvertirDesignationUtilisateurEnTexte(d), k.nom);
    // A user by the identifier made from the login name (logins are upper case).
    if (k.genre == 1) {
      // LST is known to the user base as 22. No user is called X, so the designation is kept with
      // number 0.
      EXPECT_EQ(+d.Reference.Numero, k.nom == "LST" ? 22u : 0u);
    }
  }
}

// One sound protection, one on a child course and one whose course is gone: the verification must
// report the last two, delete them and leave the first.
TEST_F(Protections, TheCourseVerifier) {
  const uint32_t pere = Cours(CoursPere, AccesProtege);
  const uint32_t fils = Cours(CoursFils, AccesProtege);
  const uint32_t perdu = Cours(CoursSimple, AccesProtege);
  const uint32_t bonne = ProtegerCours(pere, Designe(1, "LST"));
  // Creating the record does not refuse a child course; it is the verification that does.
  const uint32_t deFils = ProtegerCours(fils, Designe(1, "LST"));
  const uint32_t dePerdu = ProtegerCours(perdu, Designe(1, "LST"));
  // Deleted after its protection was created, so that the record is left pointing at a missing
  // course.
  Ref<IResultat>(cours->SupprimerArticle(perdu));
  protectionsCours->DeclarerVerificateurs();
  // Correction is asked for, so the faulty records are deleted and not merely reported, as the
  // last two expectations check.
  TOptionsVerification options(false, OV_Globale, {OV_AvecCorrection});
  Ref<IResultat> erreurs(protectionsCours->Verifier(&options));
  ASSERT_TRUE(erreurs);
  const std::string texte = TexteResultatDetaille(erreurs.get());
  EXPECT_NE(texte.find("NumeroCours incorrect"), std::string::npos) << texte;
  EXPECT_NE(texte.find("NumeroCours est cours fils"), std::string::npos) << texte;
  EXPECT_TRUE(protectionsCours->ExisteArticle(bonne));
  EXPECT_FALSE(protectionsCours->ExisteArticle(deFils));
  EXPECT_FALSE(protectionsCours->ExisteArticle(dePerdu));
}

// Each case asks the same question in up to three ways: by designation and by reference on the
// current course, then by course number with another course current.
TEST_F(Protections, WhoMayChangeACourse) {
  const uint32_t pere = Cours(CoursPere, AccesProtege);
  const uint32_t filsLibre = Cours(CoursFils, AccesLibre);  // judged by its protected father
  const uint32_t filsProtege = Cours(CoursFils, AccesProtege);
  const uint32_t libre = Cours(CoursSimple, AccesLibre);
  const uint32_t sansListe = Cours(CoursSimple, AccesProtege);
  const uint32_t orphelin = Cours(CoursFils, AccesProtege);  // no father: judged by itself
  auto* relations = TableRelationsParenteCoursCourante();
  // The orphan is left out of this loop on purpose: without a relation it falls back on its own
  // flag and owner.
  for (uint32_t f : {filsLibre, filsProtege}) {
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = f;
    uint32_t article = 0;
    Ref<IResultat>(relations->CreerArticle(&r, article));
  }
  // The father alone receives a list. LST and GRP can therefore reach the children through the
  // father only.
  ASSERT_NE(ProtegerCours(pere, Designe(1, "lst")), 0u);
  ASSERT_NE(ProtegerCours(pere, Designe(0, "Enseignants")), 0u);

  struct Cas {
    uint32_t cours;
    uint8_t genre;
    const char* nom;
    bool accessible;
  } cas[] = {
      {libre, 1, "ETR", true},          // a free course: everybody
      {pere, 1, "RGK", true},           // the supervisor
      {pere, 1, "ADM", true},           // administration on the current server profile
      {pere, 1, "ABC", true},           // the owner
      {pere, 1, "LST", true},           // listed as "lst"
      {pere, 1, "GRP", true},           // through the listed group
      {pere, 1, "ETR", false},          // a stranger
      {pere, 1, "", false},             // nobody
      {pere, 0, "enseignants", true},   // the group itself
      {pere, 0, "Autres", false},
      {filsLibre, 1, "ETR", false},     // a child by its father, flag included
      {filsLibre, 1, "LST", true},
      {filsProtege, 1, "GRP", true},
      {filsProtege, 1, "ETR", false},
      {sansListe, 1, "LST", false},
      {sansListe, 1, "ABC", true},
      {orphelin, 1, "ETR", false},
      {orphelin, 1, "ABC", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.cours) + " " + c.nom);
    // The next two functions take no course and judge the current one, so it is set again for each
    // case.
    ASSERT_TRUE(XiLire(cours->GetXi(), c.cours));
    EXPECT_EQ(EstCoursAccessible(Designe(c.genre, c.nom)), c.accessible);
    // A reference can name a user but not a group, so the two group cases stop at the designation
    // check.
    if (c.genre == 1) {
      EXPECT_EQ(EstCoursProtegePourReference(ReferenceDe(c.nom)), !c.accessible);
      // Another course is made current first. The answer must then come from the number passed,
      // and the current course must be libre again afterwards.
      ASSERT_TRUE(XiLire(cours->GetXi(), libre));
      EXPECT_EQ(EstCoursInaccessiblePourUtilisateur(c.cours, ReferenceDe(c.nom)), !c.accessible);
      EXPECT_EQ(XiArticleCourant(cours->GetXi()), libre);
    }
  }
  // An unknown course counts as not protected, even for the stranger ETR.
  EXPECT_FALSE(EstCoursProtegePourReferenceDuCours(999, ReferenceDe("ETR")));

  // The protections of a course, and the searches of the current course.
  std::vector<uint32_t> liste;
  ListerProtectionsCours(pere, liste);
  EXPECT_EQ(liste.size(), 2u);
  // The list still holds the father's two protections, so this also checks that the call empties
  // it.
  GetProtectionsDuCours(libre, liste);
  EXPECT_TRUE(liste.empty());
  ASSERT_TRUE(XiLire(cours->GetXi(), pere));
  EXPECT_TRUE(ChercherProtectionCoursCourant(Designe(1, "LST")));
  TypeProtectionCoursMemoire p{};
  // A successful search leaves the protection it found current, and reading that record back shows
  // it is the right one.
  ASSERT_TRUE(protectionsCours->GetArticle(XiArticleCourant(protectionsCours->GetXi()), &p));
  EXPECT_EQ(ConvertirDesignationUtilisateurEnTexte(p.Designation), "LST");
  EXPECT_FALSE(ChercherProtectionCoursCourant(Designe(1, "ETR")));
  // Two current records decide here: the group in the user base and the father course set above.
  // Group 31 is on its list, group 32 is not.
  ASSERT_TRUE(BaseUtilisateurs().ChercherGroupe(31));
  EXPECT_TRUE(TNetProtectionCours::ChercherProtectionGroupeCourant());
  ASSERT_TRUE(BaseUtilisateurs().ChercherGroupe(32));
  EXPECT_FALSE(TNetProtectionCours::ChercherProtectionGroupeCourant());
}

// The same rights judged for the logged-in user, then seen through the duration check, which must
// report a protected course by its own code.
TEST_F(Protections, TheCurrentUserAndTheDurationCheck) {
  InstallerBaseCouranteLocale(BaseLocaleProtections);  // every right
  const uint32_t protege = Cours(CoursSimple, AccesProtege);
  const uint32_t libre = Cours(CoursSimple, AccesLibre);
  ASSERT_NE(ProtegerCours(protege, Designe(1, "LST")), 0u);
  // Bit 1 alone, hence week 1.
  const TypeDomaine semaines{0x2};
  struct Cas {
    const char* login;  // nullptr: nobody logged in
    // ABC gets in as the owner and LST through the list. With nobody logged in the course counts
    // as protected.
    bool protege;
  } cas[] = {{"ETR", true}, {"LST", false}, {"ABC", false}, {nullptr, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.login ? c.login : "nobody");
    if (c.login) BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(c.login));
    else BaseUtilisateurs().EffacerUtilisateurCourant();
    // The free course is made current so that the check after the three questions shows that none
    // of them moved it, not even the one about the unknown course 999.
    ASSERT_TRUE(XiLire(cours->GetXi(), libre));
    EXPECT_EQ(EstCoursProtegePourUtilisateur(protege), c.protege);
    EXPECT_FALSE(EstCoursProtegePourUtilisateur(libre));
    EXPECT_FALSE(EstCoursProtegePourUtilisateur(999));
    EXPECT_EQ(XiArticleCourant(cours->GetXi()), libre);
    const int32_t code = VerifierModificationDureeCours(protege, 1, false, semaines);
    // Compares two truths: a protected course must give this code and another must not. Any other
    // code for an allowed user is left unjudged.
    EXPECT_EQ(code == kDureeCoursProtege, c.protege) << code;
  }
}

// The room counterpart of the first test: the codec decodes a stored protection, which is then
// read back intact and damaged.
TEST_F(Protections, RoomProtectionsAgainstTheCodec) {
  // In these tests 5 is the genre of a room, and 1 marks it as protected.
  const uint32_t salle = Ressource(ressources, 5, 1, "ABC");
  const uint32_t p = ProtegerRessource(protectionsRessource, 5, salle, Designe(0, "Enseignants"));
  ASSERT_NE(p, 0u);
  const std::vector<uint8_t> s = Stocker(protectionsRessource, p, kTailleProtectionRessourceStocke);
  // The expected text has the genre besides the resource's IDENT, which a course protection does
  // not need.
  EXPECT_EQ(LignePythonModele("familles_protections.py", "decode", HexaProtection(s.data(), s.size()) + "\n"),
            "genre=5 group=Enseignants ident=" + std::to_string(Ident(protectionsRessource, p)) +
                " kind=0 padding=000000 resource=" + std::to_string(Ident(ressources, salle)));
  TypeProtectionRessourceMemoire lu;
  EXPECT_EQ(Lire(protectionsRessource, s, lu), "");
  EXPECT_EQ(lu.Genre, 5);
  EXPECT_EQ(lu.Ressource, salle);
  EXPECT_EQ(GetNomGroupeDesignation(lu.Designation), "Enseignants");
  std::vector<uint8_t> mauvais = s;
  // Kind and IDENT sit one byte further than in a course protection, at 9 and at 5 to 8. Again
  // both errors must be reported from one read.
  mauvais[9] = 2;
  const uint32_t inconnu = 4343;
  std::memcpy(mauvais.data() + 5, &inconnu, 4);
  const std::string erreurs = Lire(protectionsRessource, mauvais, lu);
  EXPECT_NE(erreurs.find("Valeur hors bornes TypeGenreAdministre (2)"), std::string::npos) << erreurs;
  EXPECT_NE(erreurs.find("IDENT = 4343"), std::string::npos) << erreurs;
  // Listed once per resource, whatever the case.
  EXPECT_EQ(ProtegerRessource(protectionsRessource, 5, salle, Designe(0, "enseignants")), 0u);
}

// Follows the course test for rooms, then covers the current user, a second base, the lists of
// names and the searches.
TEST_F(Protections, WhoMayUseARoom) {
  const uint32_t salle = Ressource(ressources, 5, 1, "ABC");
  const uint32_t libre = Ressource(ressources, 5, 0, "ABC");
  // Ressource() stores a protection for rooms only, so the 1 is dropped and the stranger ETR is
  // expected to have access.
  const uint32_t professeur = Ressource(ressources, 0, 1, "ABC");  // not a room
  const uint32_t lst = ProtegerRessource(protectionsRessource, 5, salle, Designe(1, "lst"));
  const uint32_t enseignants = ProtegerRessource(protectionsRessource, 5, salle, Designe(0, "Enseignants"));
  // A user nobody knows, whose name sorts first.
  const uint32_t aaa = ProtegerRessource(protectionsRessource, 5, salle, Designe(1, "AAA"));
  // The searches further down compare their results with these articles, so a refusal, which is 0,
  // must stop the test here.
  ASSERT_TRUE(lst && enseignants && aaa);
  struct Cas {
    uint32_t ressource;
    uint8_t genre;
    const char* nom;
    bool accessible;
  } cas[] = {
      {libre, 1, "ETR", true},         {professeur, 1, "ETR", true}, {salle, 1, "RGK", true},
      {salle, 1, "ADM", true},         {salle, 1, "ABC", true},      {salle, 1, "LST", true},
      {salle, 1, "GRP", true},         {salle, 1, "ETR", false},     {salle, 1, "", false},
      {salle, 0, "ENSEIGNANTS", true}, {salle, 0, "Autres", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.ressource) + " " + c.nom);
    // Both functions judge the current room, as their course counterparts judge the current
    // course.
    ASSERT_TRUE(XiLire(ressources->GetXi(), c.ressource));
    EXPECT_EQ(EstSalleCouranteAccessible(Designe(c.genre, c.nom)), c.accessible);
    if (c.genre == 1) {
      // The same answer turned round: forbidden for the reference wherever the designation has no
      // access.
      EXPECT_EQ(EstSalleCouranteInterditePourReference(ReferenceDe(c.nom)), !c.accessible);
    }
  }

  // Against the current user; never on a local working base.
  for (auto [login, protegee] : {std::pair{"ETR", true}, {"LST", false}}) {
    BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant(login));
    // The free room is current while the protected one is asked about by number: the answer must
    // follow the number and leave the current room in place. The room is then made current for the
    // form that takes no number.
    ASSERT_TRUE(XiLire(ressources->GetXi(), libre));
    EXPECT_EQ(EstRessourceProtegee(salle), protegee) << login;
    EXPECT_EQ(XiArticleCourant(ressources->GetXi()), libre);
    ASSERT_TRUE(XiLire(ressources->GetXi(), salle));
    EXPECT_EQ(EstSalleCouranteProtegee(), protegee) << login;
  }
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("ETR"));
  EXPECT_FALSE(EstRessourceProtegee(libre));
  // An unknown resource is not protected, like an unknown course.
  EXPECT_FALSE(EstRessourceProtegee(999));
  ASSERT_NE(GetNetBaseApplication(1), nullptr);
  // The question is put to the current base. ETR is still logged in and this room is protected and
  // owned by ABC, as on base 0, yet here the answer must be no.
  SetIndexBaseCourante(1);
  TNetXi* ressourcesLocales = GetBaseCourante()->ChercherTable("RESSOURCE");
  const uint32_t salleLocale = Ressource(ressourcesLocales, 5, 1, "ABC");
  EXPECT_FALSE(EstRessourceProtegee(salleLocale));
  // The article numbers used below belong to base 0, so it has to be current again before they are
  // looked up.
  SetIndexBaseCourante(0);

  // The names, the searches.
  std::set<std::string> noms = {"x"};
  ListerDesignationsProtection(salle, TypeGenreAdministre::Grp, noms);
  EXPECT_EQ(noms, std::set<std::string>{"Enseignants"});
  ListerDesignationsProtection(salle, TypeGenreAdministre::User, noms);
  EXPECT_EQ(noms, (std::set<std::string>{"AAA", "LST"}));
  ListerDesignationsProtection(libre, TypeGenreAdministre::User, noms);
  EXPECT_TRUE(noms.empty());
  EXPECT_EQ(ChercherProtectionRessource(salle, Designe(0, "ENSEIGNANTS")), enseignants);
  EXPECT_EQ(ChercherProtectionRessource(salle, Designe(1, "LST")), lst);
  // The name is that of a listed group but the kind asked for is a user, so nothing matches.
  EXPECT_EQ(ChercherProtectionRessource(salle, Designe(1, "Enseignants")), 0u);
  EXPECT_EQ(ChercherProtectionRessource(libre, Designe(1, "LST")), 0u);
  ASSERT_TRUE(XiLire(ressources->GetXi(), salle));
  EXPECT_TRUE(ChercherProtectionSalleCourante(Designe(1, "LST")));
  // This search answers yes or no and leaves the protection it found current, where
  // ChercherProtectionRessource() returns the article.
  EXPECT_EQ(XiArticleCourant(protectionsRessource->GetXi()), lst);
  ASSERT_TRUE(BaseUtilisateurs().ChercherGroupe(31));
  // Takes no argument: it joins the current group of the user base with the room made current
  // above.
  EXPECT_TRUE(TNetProtectionRessource::ChercherProtectionGroupeCourant());
  ASSERT_TRUE(BaseUtilisateurs().ChercherGroupe(32));
  EXPECT_FALSE(TNetProtectionRessource::ChercherProtectionGroupeCourant());
}

// Builds a father, a child, their relation and protections of a course and a room, writes the base
// to a string, reads it into another base and checks that every link leads to the matching record.
TEST_F(Protections, FamiliesAndProtectionsSurviveTheBaseStream) {
  const uint32_t pere = Cours(CoursPere, AccesProtege);
  const uint32_t fils = Cours(CoursFils, AccesLibre);
  // A course is written with its subject and weightings.
  auto enAttente = [&](const char* table) {
    TNetXi* t = base->ChercherTable(table);
    // A zeroed record of the table's own size is enough here: the courses need an article to refer
    // to, not its content.
    std::vector<uint8_t> e(static_cast<size_t>(XiTailleArticle(t->GetXi())), 0);
    uint32_t article = 0;
    Ref<IResultat>(t->CreerArticle(e.data(), article));
    return article;
  };
  const uint32_t matiere = enAttente("MATIERE"), ponderation = enAttente("PONDERATION");
  // The courses were created without these links, so each is read whole, completed and written
  // back; the other fields keep their values.
  for (uint32_t c : {pere, fils}) {
    TypeCoursMemoire m{};
    ASSERT_TRUE(cours->LireCours(c, m));
    m.Matiere = matiere;
    m.Ponderation = m.PonderationT2 = ponderation;
    Ref<IResultat>(cours->ModifierArticle(c, &m));
  }
  TypeRelationParenteCoursMemoire r{};
  r.CoursPere = pere;
  r.CoursFils = fils;
  uint32_t relation = 0;
  Ref<IResultat>(TableRelationsParenteCoursCourante()->CreerArticle(&r, relation));
  ASSERT_NE(relation, 0u);
  ASSERT_NE(ProtegerCours(pere, Designe(1, "LST")), 0u);
  ASSERT_NE(ProtegerCours(pere, Designe(0, "Enseignants")), 0u);
  const uint32_t salle = Ressource(ressources, 5, 1, "ABC");
  ASSERT_NE(ProtegerRessource(protectionsRessource, 5, salle, Designe(1, "GRP")), 0u);
  // Noted before writing, because articles are places in a table and may differ in the base read
  // back. The IDENT is what finds the same record there.
  const uint32_t identPere = Ident(cours, pere), identFils = Ident(cours, fils), identSalle = Ident(ressources, salle);

  const std::string valeur = EcrireBaseModele(*base);
  TBaseModeleEssai lue;
  Ref<IResultat> resultat = RelireBaseModele(lue, valeur);
  EXPECT_FALSE(resultat && resultat->EstErreur()) << TexteResultatDetaille(resultat.get());
  TNetXi* coursLus = lue.ChercherTable("COURS");
  TNetXi* salles = lue.ChercherTable("RESSOURCE");
  uint32_t pereLu = 0, filsLu = 0, salleLue = 0;
  ASSERT_TRUE(coursLus->ChercherArticleIdent(identPere, pereLu));
  ASSERT_TRUE(coursLus->ChercherArticleIdent(identFils, filsLu));
  ASSERT_TRUE(salles->ChercherArticleIdent(identSalle, salleLue));
  // The base is passed explicitly, since the one read back is not the current base.
  EXPECT_EQ(ChercherCoursPere(&lue, filsLu), pereLu);
  EXPECT_EQ(ListerCoursFils(&lue, pereLu), std::vector<uint32_t>{filsLu});

  std::vector<std::string> protections;
  TypeIterateurXi it;
  // The index runs by course, then designation, so the order is fixed and the group, kind 0, comes
  // before the user, kind 1.
  XiIterateurDepuisDebut(it, lue.ChercherTable("PROTECTIONCOURS")->GetXi(), TNetProtectionCours::kIndexCoursDesignation);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& p = *static_cast<const TypeProtectionCoursMemoire*>(adresse);
    EXPECT_EQ(p.Cours, pereLu);
    // Each text is kind, name and user number. A group has no number, hence "0:Enseignants:0",
    // while LST must be linked to user 22 again.
    protections.push_back(std::to_string(static_cast<int>(p.Designation.Genre)) + ":" +
                          ConvertirDesignationUtilisateurEnTexte(p.Designation) + ":" +
                          std::to_string(p.Designation.Reference.Numero));
  }
  EXPECT_EQ(protections, (std::vector<std::string>{"0:Enseignants:0", "1:LST:22"}));
  TypeProtectionRessourceMemoire pr{};
  // One room protection was written, so it is the first article of its table.
  ASSERT_TRUE(lue.ChercherTable("PROTECTIONRESSOURCE")->GetArticle(1, &pr));
  EXPECT_EQ(pr.Genre, 5);
  EXPECT_EQ(pr.Ressource, salleLue);
  EXPECT_EQ(ConvertirDesignationUtilisateurEnTexte(pr.Designation), "GRP");
  // 23 is GRP's number in the user base, which both bases share.
  EXPECT_EQ(+pr.Designation.Reference.Numero, 23u);
}

}  // namespace
}  // namespace tq
