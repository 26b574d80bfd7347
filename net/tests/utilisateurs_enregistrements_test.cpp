// The user-base records and the sent forms of users and user profiles, read
// back by the independent Python decoder; short sent records are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/tests/reference_python.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"
#include "net/utilisateurs/types_utilisateurs.h"

namespace tq {
namespace {

// Dumps the record's memory as it stands, so the Python decoder checks the real layout, including
// field offsets and any padding. A field moved or resized here breaks the comparison.
template <class T>
std::string HexaUtilisateursEnregistrements(const T& e) {
  return BinaireVersHexa(&e, sizeof e);
}
// Text goes as hexadecimal so that spaces and accented letters cannot upset the space-separated
// lines.
std::string TexteUtilisateursEnregistrements(std::string_view s) { return BinaireVersHexa(s.data(), s.size()); }

// The four bytes of Numero all differ, so a wrong byte order would show. Administrateur is set to
// false because initialisation leaves it true.
TypeUtilisateur Utilisateur() {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = 0x01020304;
  u.Nom = Type_ChaineCourte32::DepuisTexte("Émile Dupré");
  u.Identifiant = CrypterIdentifiant("edu");
  u.MotDePasse = CrypterMotDePasse("secret");
  u.MotDePasseModifiable = true;
  u.Administrateur = false;
  u.Genre = GU_Standard;
  return u;
}

// The rights are emptied first, since a new group starts with bits 1 to 255. The chosen bits take
// in both ends of the range, and bit 0 is there to show that the sent form drops it.
TypeGroupeUtilisateurs GroupeUtilisateursEnregistrements() {
  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  g.Numero = 77;
  g.Nom = Type_ChaineCourte32::DepuisTexte("Secrétariat");
  g.Genre = GG_Consultation;
  g.Droits = TypeEnsembleDroits{};
  for (int b : {0, 1, 54, 100, 255}) g.Droits.Inclure(b);
  g.DeconnexionAutomatique = true;
  g.DelaiDeconnexion = 1200;
  return g;
}

// Builds the line expected from the decoder. With local false it leaves out Recu and Genre, which
// the sent form of a user does not carry.
std::string ChampsUtilisateur(const TypeUtilisateur& u, bool local) {
  std::string r = "Numero=" + std::to_string(u.Numero) + " Nom=" + TexteUtilisateursEnregistrements(u.Nom.Vue()) +
                  " Identifiant=" + BinaireVersHexa(u.Identifiant.data(), 36) +
                  " MotDePasse=" + BinaireVersHexa(u.MotDePasse.data(), 16) +
                  " MotDePasseModifiable=" + std::to_string(u.MotDePasseModifiable) +
                  " Administrateur=" + std::to_string(u.Administrateur);
  if (local) r += " Recu=" + std::to_string(u.Recu) + " Genre=" + std::to_string(u.Genre);
  return r;
}

// Sends seven tagged lines to the decoder and expects seven back in the same order: four records
// as they lie in memory, two sent forms, and a user cut to 90 bytes.
TEST(EnregistrementsUtilisateurs, LusParLaReference) {
  const TypeUtilisateur u = Utilisateur();
  const TypeGroupeUtilisateurs g = GroupeUtilisateursEnregistrements();
  TypeProfilServeur p;
  InitialiserProfilServeur(p);
  p.Numero = 9;
  p.Nom = Type_ChaineCourte32::DepuisTexte("Planning 2026");
  p.PortTcp = Type_ChaineCourte30::DepuisTexte("5020");
  // 255 characters fill this short string to its limit, the highest length one byte can hold.
  p.CheminBase = Type_ChaineCourte255::DepuisTexte(std::string(255, 'c'));
  p.NomPoste = Type_ChaineCourte30::DepuisTexte("serveur-edt");
  const uint8_t adresse[16] = {2, 0, 0x13, 0x9C, 10, 1, 2, 3};
  std::memcpy(p.AdressePoste, adresse, sizeof adresse);
  p.Publie = true;
  TypeAffectationUtilisateur a;
  InitialiserEnregistrementAffectation(a);
  a.Numero = 5;
  a.ProfilServeur = 9;
  a.GroupeUtilisateurs = 77;
  a.Utilisateur = 0x01020304;

  std::string entree = "U " + HexaUtilisateursEnregistrements(u) + "\nG " + HexaUtilisateursEnregistrements(g) + "\nP " + HexaUtilisateursEnregistrements(p) + "\nA " + HexaUtilisateursEnregistrements(a) + "\nSU " +
                       TexteUtilisateursEnregistrements(TSerializationTypeUtilisateur::VersOctets(u)) + "\nSG " +
                       TexteUtilisateursEnregistrements(TSerializationTypeGroupeUtilisateurs::VersOctets(g)) + "\nSU " +
                       TexteUtilisateursEnregistrements(TSerializationTypeUtilisateur::VersOctets(u).substr(0, 90)) + "\n";
  const auto lignes = LignesPython("utilisateurs.py", "", entree, "net/tests/tools");
  ASSERT_EQ(lignes.size(), 7u);
  EXPECT_EQ(lignes[0], ChampsUtilisateur(u, true));
  EXPECT_EQ(lignes[1], "Numero=77 Nom=" + TexteUtilisateursEnregistrements("Secrétariat") +
                           " Genre=2 Droits=0,1,54,100,255 DeconnexionAutomatique=1 DelaiDeconnexion=1200 Recu=1");
  // The decoder prints the port as a low-byte-first number: bytes 13 9C read as 0x9C13, which is
  // 39955, the same port as 5020 in network order.
  EXPECT_EQ(lignes[2], "Numero=9 Nom=" + TexteUtilisateursEnregistrements("Planning 2026") + " PortTcp=" + TexteUtilisateursEnregistrements("5020") +
                           " CheminBase=" + TexteUtilisateursEnregistrements(std::string(255, 'c')) + " NomPoste=" + TexteUtilisateursEnregistrements("serveur-edt") +
                           " Famille=2 Port=39955 Ip=10.1.2.3 Charge=0 Publie=1 Options=01010000 Octet656=1");
  // 16909060 is 0x01020304, the user's number in decimal.
  EXPECT_EQ(lignes[3], "Numero=5 ProfilServeur=9 GroupeUtilisateurs=77 Utilisateur=16909060 Recu=1");
  EXPECT_EQ(lignes[4], ChampsUtilisateur(u, false));
  // Bit 0 never travels.
  EXPECT_EQ(lignes[5], "Numero=77 Nom=" + TexteUtilisateursEnregistrements("Secrétariat") +
                           " Genre=2 Droits=1,54,100,255 Octet0=0 DeconnexionAutomatique=1 DelaiDeconnexion=1200");
  // One byte short of the full 91, the sent user is reported by its size instead of being decoded.
  EXPECT_EQ(lignes[6], "TAILLE");
}

TEST(EnregistrementsUtilisateurs, NouveauxEnregistrements) {
  TypeUtilisateur u;
  InitialiserEnregistrementUtilisateur(u);
  EXPECT_TRUE(u.Administrateur && u.Recu);
  EXPECT_EQ(u.Genre, GU_Standard);
  EXPECT_EQ(DecrypterIdentifiant(u.Identifiant), "");
  EXPECT_EQ(DecrypterMotDePasse(u.MotDePasse), "");

  TypeGroupeUtilisateurs g;
  InitialiserEnregistrementGroupe(g);
  EXPECT_EQ(g.Genre, GG_Modification);
  EXPECT_EQ(g.DelaiDeconnexion, 900u);
  EXPECT_FALSE(g.Droits.Contient(0));
  // A new group has every right except bit 0, which is checked just above.
  for (int b = 1; b < 256; ++b) EXPECT_TRUE(g.Droits.Contient(b)) << b;
}

TEST(EnregistrementsUtilisateurs, AllerRetourDesFormesEnvoyees) {
  const TypeUtilisateur u = Utilisateur();
  const std::string octets = TSerializationTypeUtilisateur::VersOctets(u);
  // 4 bytes of number, 33 of name (length byte and 32 characters), 36 of identifier, 16 of
  // password and two one-byte flags make 91.
  ASSERT_EQ(octets.size(), 91u);
  TypeUtilisateur lu;
  TSerializationTypeUtilisateur::VersEnregistrement(octets.data(), octets.size(), lu);
  EXPECT_EQ(ChampsUtilisateur(lu, false), ChampsUtilisateur(u, false));
  // The source user has Recu set by initialisation, but it is not sent, so the user read back has
  // it false.
  EXPECT_EQ(lu.Recu, false);

  TypeGroupeUtilisateurs g = GroupeUtilisateursEnregistrements();
  std::string og = TSerializationTypeGroupeUtilisateurs::VersOctets(g);
  // 4 bytes of number and 33 of name put the kind at 37 on two bytes, and the rights at 39 with
  // one byte per bit, 256 in all. The flag and the four-byte delay bring the total to 300.
  ASSERT_EQ(og.size(), 300u);
  // Only the value 1 sets a bit on reading; byte 0 never does.
  og[39 + 0] = 1;
  og[39 + 2] = 2;
  TypeGroupeUtilisateurs lg;
  TSerializationTypeGroupeUtilisateurs::VersEnregistrement(og.data(), og.size(), lg);
  // The source group still holds bit 0, so it is removed before comparing. Bit 2 was not in the
  // group, so taking the value 2 for a set bit would make the two differ.
  g.Droits.Exclure(0);
  EXPECT_TRUE(lg.Droits == g.Droits);
  EXPECT_EQ(lg.Genre, g.Genre);
  EXPECT_EQ(lg.DelaiDeconnexion, 1200u);
  EXPECT_TRUE(lg.DeconnexionAutomatique);
  EXPECT_TRUE(lg.Nom.Egale(g.Nom));
}

TEST(EnregistrementsUtilisateurs, FormeCourteRefuseeSansRienChanger) {
  const std::string octets = TSerializationTypeUtilisateur::VersOctets(Utilisateur());
  const std::string og = TSerializationTypeGroupeUtilisateurs::VersOctets(GroupeUtilisateursEnregistrements());
  for (size_t n : {size_t{0}, size_t{3}, size_t{60}, size_t{90}}) {
    TypeUtilisateur u = Utilisateur();
    // 42 differs from the number in the sent bytes, so a read that stored its first field before
    // finding the data too short would be caught.
    u.Numero = 42;
    EXPECT_THROW(TSerializationTypeUtilisateur::VersEnregistrement(octets.data(), n, u), EReadError) << n;
    EXPECT_EQ(u.Numero, 42u);
  }
  TypeGroupeUtilisateurs g = GroupeUtilisateursEnregistrements();
  EXPECT_THROW(TSerializationTypeGroupeUtilisateurs::VersEnregistrement(og.data(), 299, g), EReadError);
  std::string genreFaux = og;
  // The length is right here but the kind is not: bytes 0 and 1 make 256, low byte first. A reader
  // keeping just the low byte would see 0, so the two bytes must be checked together.
  genreFaux[37] = 0;
  genreFaux[38] = 1;  // 256
  EXPECT_THROW(TSerializationTypeGroupeUtilisateurs::VersEnregistrement(genreFaux.data(), 300, g), EReadError);
  EXPECT_EQ(g.Numero, 77u);
}

}  // namespace
}  // namespace tq
