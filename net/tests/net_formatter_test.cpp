/*
 * Checks how a formatter class is chosen for a file and how the file's version is read through it.
 * Classes enter a global list, and the choice walks it in order, asking each one whether it
 * accepts the signature and extension, or the file to be written, until one says yes. The version
 * functions make the same choice, then let the chosen class read the record. The fixture empties
 * the list around each test, since a leftover class could answer first.
 */
#include "net/fichiers/net_formatter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "net/tests/essais_fichiers.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// Questions asked during a choice for reading, in order. TFormatterTout adds to it directly and
// TFormatterSigneEssai through its Demandes pointer, so the contents show where the search
// stopped.
std::vector<std::string> demandes;

// Reads and writes everything; keeps no version.
class TFormatterTout : public TNetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TFormatterTout, TNetFormatter)
  using TNetFormatter::TNetFormatter;
  static bool AccepteLecture(uint16_t signature, const std::string&, IFormatter*) {
    demandes.push_back("Tout " + std::to_string(signature));
    return true;
  }
  static bool AccepteEcriture(INetFichier*) { return true; }
  int32_t LireVersion(TypeVersion&) override { return -4; }
};

// Inherits the acceptance of TFormatterTout, so its questions are logged as "Tout" as well. Its
// exception lets the tests see how a failed reading is turned into a return code.
class TFormatterCasse : public TFormatterTout {
 public:
  TQ_CLASSE_NET_FORMATTER(TFormatterCasse, TFormatterTout)
  using TFormatterTout::TFormatterTout;
  int32_t LireVersion(TypeVersion&) override { throw EReadError("illisible"); }
};

class NetFormatter : public ::testing::Test {
 protected:
  void SetUp() override {
    TGestionnaireListeClasses::Finaliser();
    demandes.clear();
    TFormatterSigneEssai::Demandes = &demandes;
  }
  void TearDown() override {
    // The pointer is static and outlasts the fixture, so it is cleared to keep later uses from
    // writing to this log.
    TFormatterSigneEssai::Demandes = nullptr;
    TGestionnaireListeClasses::Finaliser();
  }
};

// 0xABBD, a byte, a byte, then the version record of "essai" 7.1.2.3.
std::string FichierSigne() {
  TypeVersion v{};
  v.Nom = Type_ChaineCourte255::DepuisTexte("essai");
  v.Majeur = 7;
  v.Mineur = 1;
  v.Release = 2;
  v.Build = 3;
  uint8_t octets[kTailleVersion];
  VersionVersOctets(v, octets);
  // The length is given because the fourth byte is zero: without it, the text would stop after
  // three bytes and shift the version record.
  return std::string("\xBD\xAB\x01\x00", 4) + std::string(reinterpret_cast<char*>(octets), sizeof octets);
}

// Both ways of registering feed the same list, and a repeated class is kept: three calls give
// three entries, the first and last being equal. An index outside the list gives null.
TEST_F(NetFormatter, ClassListInRegistrationOrder) {
  EXPECT_EQ(TGestionnaireListeClasses::Nombre(), 0);
  EXPECT_EQ(TGestionnaireListeClasses::Classe(0), nullptr);
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  TNetFormatter::DeclarerClasse(TFormatterTout::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  ASSERT_EQ(TGestionnaireListeClasses::Nombre(), 3);
  EXPECT_EQ(TGestionnaireListeClasses::Classe(1), TFormatterTout::ClasseStatique());
  EXPECT_EQ(TGestionnaireListeClasses::Classe(2), TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(TGestionnaireListeClasses::Classe(3), nullptr);
  EXPECT_EQ(TGestionnaireListeClasses::Classe(-1), nullptr);
}

TEST_F(NetFormatter, ClassOperationsAskedOfAClassReference) {
  EXPECT_EQ(TNetFormatter::GetTailleEntete(TFormatterSigneEssai::ClasseStatique()), 316);
  EXPECT_EQ(TNetFormatter::GetTailleEntete(TFormatterTout::ClasseStatique()), 0);
  // The root class accepts nothing by itself, whereas TFormatterCasse answers through the function
  // it inherits.
  EXPECT_FALSE(TNetFormatter::AccepteFichier(TNetFormatter::ClasseStatique(), 0xABBD, ".tvq", nullptr));
  EXPECT_TRUE(TNetFormatter::AccepteFichier(TFormatterCasse::ClasseStatique(), 0, "", nullptr));
  // Not a formatter of base files.
  EXPECT_FALSE(TNetFormatter::EstFormatEcriture(TBinaryFormatter::ClasseStatique(), nullptr));
  EXPECT_EQ(TNetFormatter::CreateSurFormatter(TBinaryFormatter::ClasseStatique(), nullptr), nullptr);
}

// The order of registration decides between two classes that would both accept. The same file is
// tried with the list in one order, then in the other.
TEST_F(NetFormatter, FirstRegisteredOfTwoAcceptingClassesReadsTheFile) {
  std::unique_ptr<TFichierReseau> f(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  const std::string octets = FichierSigne();
  f->GetFlux()->Write(octets.data(), static_cast<int32_t>(octets.size()));
  // Any position but the start will do: the signature must be read from the beginning of the
  // stream, and the position put back afterwards.
  f->GetFlux()->SetPosition(9);
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterTout::ClasseStatique());
  EXPECT_EQ(TNetFormatter::ChoisirClasseLecture(f.get(), ".tvq"), TFormatterSigneEssai::ClasseStatique());
  // The bytes BD AB, lowest first, make 0xABBD, or 43965. There is one entry because the search
  // ends at the first class that accepts, so TFormatterTout is not asked.
  EXPECT_EQ(demandes, std::vector<std::string>{"Signature 43965 .tvq"});
  EXPECT_EQ(f->GetFlux()->Position(), 9);
  TGestionnaireListeClasses::Finaliser();
  TNetFormatter::EnregistrerClasse(TFormatterTout::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(TNetFormatter::ChoisirClasseLecture(f.get(), ".tvq"), TFormatterTout::ClasseStatique());
}

// A signature needs two bytes. With none or one, the classes are still asked, with 0 and the
// extension, and the lone BD must not pass for the value 189.
TEST_F(NetFormatter, ShortStreamIsAskedWithSignatureZero) {
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  for (int taille : {0, 1}) {
    demandes.clear();
    std::unique_ptr<TFichierReseau> f(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
    f->GetFlux()->Write("\xBD", taille);
    EXPECT_EQ(TNetFormatter::ChoisirClasseLecture(f.get(), ".x"), nullptr);
    EXPECT_EQ(demandes, std::vector<std::string>{"Signature 0 .x"}) << taille;
  }
}

TEST_F(NetFormatter, WriteClassIsTheFirstThatAcceptsTheFile) {
  std::unique_ptr<TFichierEssai> fichier(Nouveau<TFichierEssai>());
  TNetFormatter::EnregistrerClasse(TNetFormatter::ClasseStatique());
  EXPECT_EQ(TNetFormatter::ChoisirClasseEcriture(fichier.get()), nullptr);
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterTout::ClasseStatique());
  EXPECT_EQ(TNetFormatter::ChoisirClasseEcriture(fichier.get()), TFormatterSigneEssai::ClasseStatique());
  // The extension alone changes the answer: the first class now refuses, and the search goes on to
  // the next.
  fichier->extension = ".prm";
  EXPECT_EQ(TNetFormatter::ChoisirClasseEcriture(fichier.get()), TFormatterTout::ClasseStatique());
}

TEST_F(NetFormatter, RegistrationOrderOfTheDataModelDecides) {
  // Four classes standing for the data model's, registered in its order,
  // each one accepting what the later ones also accept.
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterCasse::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterTout::ClasseStatique());
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  std::unique_ptr<TFichierReseau> f(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  f->GetFlux()->Write("\x0E\x0D", 2);
  EXPECT_EQ(TNetFormatter::ChoisirClasseLecture(f.get(), ".tvq"), TFormatterCasse::ClasseStatique());
  // The bytes 0E 0D make 0x0D0E, or 3342. The signed class refuses, then TFormatterCasse accepts
  // under the inherited "Tout" label, and the last two are not asked. The label fits two classes,
  // so the check above is what tells them apart.
  EXPECT_EQ(demandes, (std::vector<std::string>{"Signature 3342 .tvq", "Tout 3342"}));
}

TEST_F(NetFormatter, FormatterOverAFileSharesItsStream) {
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  std::unique_ptr<TFichierEssai> fichier(Nouveau<TFichierEssai>());
  // The file is not open yet and has no stream to share, so the result is null.
  EXPECT_EQ(TNetFormatter::Create(TFormatterSigneEssai::ClasseStatique(), fichier.get()), nullptr);
  fichier->OuvrirEnMemoire();
  {
    std::unique_ptr<TNetFormatter> f(TNetFormatter::Create(TFormatterSigneEssai::ClasseStatique(), fichier.get()));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Fichier(), static_cast<INetFichier*>(fichier.get()));
    EXPECT_EQ(f->GetFlux(), fichier->ouvert->GetFlux());
    // The stream is still empty, so the signature is 0 and the class refuses. The word written
    // next through the formatter makes the same call succeed, which shows that both use one
    // stream.
    EXPECT_EQ(TNetFormatter::ChoisirClasseLecture(fichier.get()), nullptr);
    f->EcrireWord(0xABBD);
    EXPECT_EQ(TNetFormatter::ChoisirClasseLecture(fichier.get()), TFormatterSigneEssai::ClasseStatique());
    Ref<INetFormatter> net = Interroger<INetFormatter>(static_cast<IFormatter*>(f.get()));
    EXPECT_TRUE(net);
    EXPECT_FALSE(net->LireDonnees());
    // A formatter built over another one has no file of its own but works on the same stream. It
    // is declared after f, so it is destroyed before it.
    std::unique_ptr<TNetFormatter> sur(TNetFormatter::CreateSurFormatter(TFormatterTout::ClasseStatique(), f.get()));
    EXPECT_EQ(sur->Fichier(), nullptr);
    EXPECT_EQ(sur->GetFlux(), f->GetFlux());
  }
  // The stream is the file's: still there.
  EXPECT_EQ(fichier->ouvert->GetFlux()->Size(), 2);
}

TEST_F(NetFormatter, VersionOfAStreamKeepsItsPosition) {
  std::unique_ptr<TFichierReseau> f(Nouveau<TFichierReseau>(nullptr, false, TBinaryFormatter::ClasseStatique()));
  const std::string octets = FichierSigne();
  f->GetFlux()->Write(octets.data(), static_cast<int32_t>(octets.size()));
  f->GetFlux()->SetPosition(7);
  TypeVersion v{};
  // The version and the class start with stale values, to show that both are reset when no class
  // accepts the file.
  v.Majeur = 42;
  TClasse classe = TBinaryFormatter::ClasseStatique();
  // The return value is 1 even though no class was found. A caller has to look at the class to
  // know whether a version was read.
  EXPECT_EQ(TNetFormatter::LireVersionFlux(f.get(), ".tvq", v, classe), 1);
  EXPECT_EQ(classe, nullptr);
  EXPECT_EQ(v.Majeur, 0u);
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(TNetFormatter::LireVersionFlux(f.get(), ".tvq", v, classe), 1);
  EXPECT_EQ(classe, TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(v.Nom.Texte(), "essai");
  EXPECT_EQ(v.Majeur, 7u);
  EXPECT_EQ(v.Build, 3u);
  EXPECT_EQ(f->GetFlux()->Position(), 7);
  // A header cut short.
  f->GetFlux()->SetSize(100);
  EXPECT_EQ(TNetFormatter::LireVersionFlux(f.get(), ".tvq", v, classe), -1);
  EXPECT_EQ(f->GetFlux()->Position(), 7);
}

// The return codes for a file opened by name: -3 when it does not exist, 1 when it was read, -2
// when it cannot be opened or the reading raises.
TEST_F(NetFormatter, VersionOfAFileByName) {
  TDossierTemporaire dossier("net_formatter");
  const std::string nom = dossier.Chemin() + "/base.tvq";
  TypeVersion v{};
  TClasse classe = nullptr;
  EXPECT_EQ(TNetFormatter::LireVersionFichier(nom, classe, v), -3);
  RemplirFichier(nom, FichierSigne());
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(TNetFormatter::LireVersionFichier(nom, classe, v), 1);
  EXPECT_EQ(classe, TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(v.Mineur, 1u);
  // Read while another holds it for writing, denying writes only.
  std::unique_ptr<TFichierReseau> ouvert(
      TFichierReseau::CreateFichier(nom, GOF_LectureEcriture, TBinaryFormatter::ClasseStatique(), false, false, false));
  EXPECT_EQ(TNetFormatter::LireVersionFichier(nom, classe, v), 1);
  // Released here because reset evaluates its argument first: the exclusive opening below would
  // otherwise take place while this handle was still open.
  ouvert.reset();
  // A reading that raises.
  TGestionnaireListeClasses::Finaliser();
  TNetFormatter::EnregistrerClasse(TFormatterCasse::ClasseStatique());
  EXPECT_EQ(TNetFormatter::LireVersionFichier(nom, classe, v), -2);
  // The earlier reading left 1 here, so a failure also clears the version instead of leaving the
  // old one.
  EXPECT_EQ(v.Mineur, 0u);
  // Held exclusively elsewhere.
  ouvert.reset(TFichierReseau::CreateFichier(nom, GOF_LectureEcritureExclusive, TBinaryFormatter::ClasseStatique(),
                                             false, false, false));
  // Puts back a class that can read this file, so that -2 comes from the lock and not from the
  // class that throws.
  TGestionnaireListeClasses::Finaliser();
  TNetFormatter::EnregistrerClasse(TFormatterSigneEssai::ClasseStatique());
  EXPECT_EQ(TNetFormatter::LireVersionFichier(nom, classe, v), -2);
}

}  // namespace
}  // namespace tq
