/*
 * Tests a self-update over FTP, from version arithmetic and listing parsing up to launching a
 * signed updater. The plain tests call helpers on fixed inputs; the fixture tests fork an FTP
 * server on the loopback address, publish archives and an updater in its folder, and mostly run
 * the whole check through Verifier. Settings, folders and message boxes reach the code under test
 * through installed callbacks that read the fixture's fields, so a test changes a field and checks
 * again. Results come back as recorded messages, a count of offers, and lance.txt, which the
 * updater writes once started.
 */
#include "host/miseajour/mise_a_jour_ftp.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/dialogue/message.h"
#include "base/systeme/registre.h"
#include "base/systeme/registre_application.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

TEST(NumeroMaj, BothWaysAndFileDigits) {
  struct Cas {
    uint32_t ma, mi, re, bu;
    int64_t numero;
  };
  for (const Cas& c : {Cas{7, 0, 7, 5, 700705}, Cas{7, 0, 12, 34, 701234}, Cas{7, 1, 0, 0, 710000},
                       Cas{10, 2, 3, 4, 1020304}}) {
    EXPECT_EQ(TEcranMaj::ComposerNumeroVersion(c.ma, c.mi, c.re, c.bu), c.numero);
    uint32_t ma, mi, re, bu;
    TEcranMaj::DecomposerNumeroVersion(c.numero, ma, mi, re, bu);
    EXPECT_EQ(std::vector<uint32_t>({ma, mi, re, bu}), std::vector<uint32_t>({c.ma, c.mi, c.re, c.bu})) << c.numero;
  }
  // Positions count from 1, so 3 is the first 't'. The seven digits 0700706 read as 700706, and a
  // letter among them gives 0 rather than a partial number.
  EXPECT_EQ(TEcranMaj::LireNumeroVersionFichier("x tqwit0700706.zip", 3), 700706);
  EXPECT_EQ(TEcranMaj::LireNumeroVersionFichier("x tqwit07a0706.zip", 3), 0);
}

// A Unix-style line (name at column 56) and a Windows-style one.
std::string LigneUnix(const std::string& mois, const std::string& taille, const std::string& nom) {
  char t[200];
  // Padding the size to 8 characters keeps the name in the same column for sizes of up to 8
  // digits.
  std::snprintf(t, sizeof t, "-rw-r--r--   1 ftp      ftp      %8s %s 07 10:37 %s", taille.c_str(), mois.c_str(),
                nom.c_str());
  return t;
}
std::string LigneWindows(const std::string& taille, const std::string& nom) {
  char t[200];
  // The date is month-day-year here, and 8 + 2 + 7 + 1 + 20 + 1 = 39 characters come before the
  // name, which puts it at column 40 counting from 1.
  std::snprintf(t, sizeof t, "12-19-26  10:37AM %20s %s", taille.c_str(), nom.c_str());
  return t;
}

TEST(ListeMaj, DatesSizesAndArchiveLines) {
  const char* mois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) {
    const std::string l = LigneUnix(mois[i], "1234", "tqwit0700706.zip");
    // Asserted rather than expected, because the next call passes 56 on as a fixed position.
    ASSERT_EQ(TEcranMaj::PositionArchive(l, "tqw", "it"), 56u) << l;
    std::string date, taille;
    TEcranMaj::LireDateListeFtp(l, 56, date, taille);
    char attendu[16];
    // Dates come out as day/month with the month name turned into a number: "Dec 07" gives
    // "07/12".
    std::snprintf(attendu, sizeof attendu, "07/%02d", i + 1);
    EXPECT_EQ(date, attendu);
    // The size is right-aligned in 10 characters, here six spaces and four digits.
    EXPECT_EQ(taille, "      1234");
  }
  const std::string w = LigneWindows("98765", "tqwit0700706.zip");
  const size_t p = TEcranMaj::PositionArchive(w, "tqw", "it");
  ASSERT_EQ(p, 40u);
  std::string date, taille;
  TEcranMaj::LireDateListeFtp(w, p, date, taille);
  // "12-19-26" has the month first, so the two fields change places to match the day/month form of
  // the other style.
  EXPECT_EQ(date, "19/12");
  EXPECT_EQ(taille, "     98765");

  EXPECT_EQ(TEcranMaj::LireTailleMajFtp(LigneUnix("Dec", "123456", "majftp.dll")), 123456);
  EXPECT_EQ(TEcranMaj::LireTailleMajFtp(LigneWindows("654321", "majftp.dll")), 654321);
  // -1 marks a line about some other file. The .sig line must give it too, although its name
  // begins with the updater's, or the signature's size could pass for the updater's.
  EXPECT_EQ(TEcranMaj::LireTailleMajFtp(LigneUnix("Dec", "1", "autre.dll")), -1);
  EXPECT_EQ(TEcranMaj::LireTailleMajFtp(LigneUnix("Dec", "64", "majftp.dll.sig")), -1);

  struct Cas {
    std::string ligne;
    bool archive;
  };
  // The rejected names each break one part: language, extension, product prefix, then digit count
  // (six instead of seven). PositionArchive returns 0 for them, which is free to mean "none"
  // because real positions start at 1.
  for (const Cas& c : {Cas{LigneUnix("Dec", "1", "tqwen0700706.zip"), false},
                       Cas{LigneUnix("Dec", "1", "tqwit0700706.rar"), false},
                       Cas{LigneUnix("Dec", "1", "tqait0700706.zip"), false},
                       Cas{LigneUnix("Dec", "1", "tqwit070070.zip"), false},
                       Cas{LigneWindows("1", "tqwit0700799.zip"), true}})
    EXPECT_EQ(TEcranMaj::PositionArchive(c.ligne, "tqw", "it") != 0, c.archive) << c.ligne;
}

// An Ed25519 key pair of the test's.
struct Cle {
  Cle() {
    EVP_PKEY_CTX* c = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(c);
    EVP_PKEY_keygen(c, &cle);
    EVP_PKEY_CTX_free(c);
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(b, cle);
    char* d = nullptr;
    // d points into the BIO's own memory, so the PEM text has to be copied before BIO_free.
    const long n = BIO_get_mem_data(b, &d);
    pem.assign(d, static_cast<size_t>(n));
    BIO_free(b);
  }
  ~Cle() { EVP_PKEY_free(cle); }
  std::string Signer(const std::string& octets) const {
    EVP_MD_CTX* c = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, hence the null digest argument, and it signs the whole
    // message in a single EVP_DigestSign call.
    EVP_DigestSignInit(c, nullptr, nullptr, nullptr, cle);
    // n goes in as the buffer's capacity and comes back as the length written; an Ed25519
    // signature is 64 bytes.
    size_t n = 64;
    std::string s(n, '\0');
    EVP_DigestSign(c, reinterpret_cast<unsigned char*>(s.data()), &n,
                   reinterpret_cast<const unsigned char*>(octets.data()), octets.size());
    EVP_MD_CTX_free(c);
    s.resize(n);
    return s;
  }
  // Must be null before the constructor body runs: EVP_PKEY_keygen allocates a key only when it
  // finds a null pointer here.
  EVP_PKEY* cle = nullptr;
  std::string pem;
};

// Replaces an existing file, and the temporary stream closes at the end of the statement, so the
// octets can be read as soon as this returns.
void Ecrire(const std::string& chemin, const std::string& octets) {
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin, std::ios::binary) << octets;
}

// A loopback FTP server over a folder of the test's, an updater that records
// its arguments, and a presentation that answers offers as told.
struct MiseAJourFtp : ::testing::Test {
  void SetUp() override {
    ASSERT_FALSE(d.empty());
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    int sortie[2];
    ASSERT_EQ(::pipe(sortie), 0);
    fs::create_directories(d + "/ftp");
    serveur = ::fork();
    // The child takes one pipe as its input and the other as its output. It closes its copy of the
    // input pipe's write end, since otherwise it would never see end of input when the parent
    // closes its own.
    if (serveur == 0) {
      ::dup2(tube[0], 0);
      ::dup2(sortie[1], 1);
      ::close(tube[1]);
      ::close(sortie[0]);
      const std::string script = std::string(DossierSource()) + "/host/tests/tools/serveur_ftp_essai.py";
      const std::string racine = d + "/ftp";
      ::execl("/usr/bin/python3", "python3", script.c_str(), racine.c_str(), "maj", "secret", nullptr);
      ::_exit(127);
    }
    ::close(tube[0]);
    ::close(sortie[1]);
    // Kept open for the length of the test; TearDown closes it to tell the server to stop.
    entree = tube[1];
    // The server's first output line is its port, so reading it also waits until the server has
    // started. If the exec fails, the child exits, the read meets end of file and the line stays
    // empty, which the assertion below reports.
    std::string ligne;
    char c;
    while (::read(sortie[0], &c, 1) == 1 && c != '\n') ligne += c;
    ::close(sortie[0]);
    ASSERT_FALSE(ligne.empty()) << "no FTP server (python3-pyftpdlib)";
    port = ligne;

    // Mode 0600 is part of the setup: a password file that others can read makes the check fail,
    // as a later test shows.
    Ecrire(d + "/mdp", "secret\n");
    ::chmod((d + "/mdp").c_str(), 0600);
    fs::create_directories(d + "/donnees");
    fs::create_directories(d + "/tmp");
    // The updater is a shell script under the .dll name. It writes each argument on its own line,
    // so the existence of lance.txt proves a start and its content shows the arguments.
    majftp = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + d + "/lance.txt'\n";
    Publier("tq/v7.0", majftp, cle.Signer(majftp));

    reglages.Hote = "127.0.0.1";
    reglages.HoteSecours = "127.0.0.1";
    reglages.Port = port;
    reglages.Utilisateur = "maj";
    reglages.FichierMotDePasse = d + "/mdp";
    reglages.ClePublique = cle.pem;
    reglages.HotePageAmeliorations = "exemple.invalid";
    Installer();
    // Every message is kept as "title|text". Only a Yes/No box counts as an offer and gets the
    // answer in reponse; other boxes get OK.
    InstallerPresentationMessage([this](bool, std::string_view texte, std::string_view titre, TGenreMessage,
                                        TBoutonsMessage boutons, IControle*, int, int, int, bool) {
      messages.push_back(std::string(titre) + "|" + std::string(texte));
      if (boutons == kBoutonsOuiNon) {
        ++offres;
        return reponse;
      }
      return kResultatOk;
    });
  }
  // The callbacks capture this fixture, so they are removed before it goes away. No signal is sent
  // to the server: closing its input must come before waitpid, or the wait would not end.
  void TearDown() override {
    InstallerPresentationMessage({});
    InstallerEnvironnementMiseAJour({});
    ::close(entree);
    int statut;
    ::waitpid(serveur, &statut, 0);
  }
  // The lambdas read the fields at each call, so a test can change reglages, disqueFixe or
  // modeTest without installing again.
  void Installer() {
    TEnvironnementMiseAJour e;
    e.Reglages = [this] { return reglages; };
    e.DossierDonnees = [this] { return d + "/donnees"; };
    e.DossierTemporaire = [this] { return d + "/tmp"; };
    e.NomProgramme = [] { return std::string("tq_service_web"); };
    e.SurDisqueFixe = [this] { return disqueFixe; };
    e.ModeTest = [this] { return modeTest; };
    InstallerEnvironnementMiseAJour(e);
  }
  // An empty signature writes no .sig file but leaves an earlier one in place; a test that needs
  // it absent has to remove it first.
  void Publier(const std::string& dossier, const std::string& octets, const std::string& signature) {
    Ecrire(d + "/ftp/" + dossier + "/majftp.dll", octets);
    if (!signature.empty()) Ecrire(d + "/ftp/" + dossier + "/majftp.dll.sig", signature);
  }
  // Each number is the seven-digit form used in file names, such as "0700706" for 7.0.7.6.
  void Archives(const std::string& dossier, const std::vector<std::string>& numeros) {
    for (const std::string& n : numeros) Ecrire(d + "/ftp/" + dossier + "/tqwit" + n + ".zip", "archive");
  }
  // The updater's arguments, once it has written them.
  std::vector<std::string> Lancement() {
    // Waits at most 200 * 25 ms = 5 s, and returns an empty list if nothing started.
    for (int i = 0; i < 200 && !fs::exists(d + "/lance.txt"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The shell creates lance.txt before printf fills it, so a short pause avoids reading it half
    // written.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream f(d + "/lance.txt");
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }
  // The function under test takes build before release, then minor 0 and major 7, the reverse of
  // this helper's order. Messages and offers are reset, so later checks concern the last call
  // only; lance.txt is not removed.
  bool Verifier(bool respecter, int mode, uint32_t release, uint32_t build) {
    messages.clear();
    offres = 0;
    return VerifierMiseAJourAutomatique(respecter, "tqw", mode, build, release, 0, 7, "it");
  }
  bool Message(const std::string& morceau) const {
    for (const std::string& m : messages)
      if (m.find(morceau) != std::string::npos) return true;
    return false;
  }

  TDossierTemporaire temporaire{"majftp"};
  // Has to be declared after temporaire, because members are initialised in declaration order.
  const std::string d = temporaire.Chemin();
  pid_t serveur = -1;
  int entree = -1;
  std::string port;
  Cle cle;
  std::string majftp;
  TReglagesMiseAJour reglages;
  bool disqueFixe = true;
  bool modeTest = false;
  int reponse = kResultatOui;
  int offres = 0;
  std::vector<std::string> messages;
};

TEST_F(MiseAJourFtp, NewerBuildOfferedVerifiedAndStartedWithItsFourWords) {
  // The running version is 700705: the first archive equals it, 700706 is newer and 600999 is
  // older, which leaves one candidate.
  Archives("tq/v7.0", {"0700705", "0700706", "0600999"});
  ASSERT_TRUE(Verifier(false, 1, 7, 5));
  EXPECT_EQ(offres, 1);
  const std::vector<std::string> mots = Lancement();
  // (the shell puts the updater's path first)
  EXPECT_EQ(mots, (std::vector<std::string>{"tqwit0700706", "7", "tq_service_web"}));
  const std::string kept = d + "/donnees/miseajour/majftp.dll";
  struct stat st {};
  ASSERT_EQ(::stat((d + "/donnees/miseajour").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::exists(d + "/donnees/miseajour/majftp.dll.sig"));
  EXPECT_TRUE(fs::is_empty(d + "/tmp")) << "the listing is left behind";

  // An unchanged size is not fetched again: the server's other bytes of the
  // same size never arrive, and the kept updater starts.
  fs::remove(d + "/lance.txt");
  std::string autre = majftp;
  // The last character is the newline, so this changes the closing quote before it and keeps the
  // size equal. The signature published earlier stays on the server.
  autre[autre.size() - 2] = 'X';
  Publier("tq/v7.0", autre, "");
  ASSERT_TRUE(Verifier(false, 1, 7, 5));
  EXPECT_EQ(Lancement().size(), 3u);
  std::ifstream f(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), majftp);
}

TEST_F(MiseAJourFtp, ModesChooseTheArchive) {
  // Mode 2 wants exactly the asked version, even with newer ones listed.
  Archives("tq/v7.0", {"0700705", "0700706", "0700710"});
  // Asks for 700709, which is not listed yet; 700710 must not be taken in its place.
  EXPECT_FALSE(Verifier(true, 2, 7, 9));
  EXPECT_EQ(offres, 0);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(messages.empty()) << messages.front();
  Archives("tq/v7.0", {"0700709"});
  reponse = kResultatNon;
  EXPECT_FALSE(Verifier(true, 2, 7, 9));
  EXPECT_EQ(offres, 1);
  EXPECT_FALSE(fs::exists(d + "/lance.txt"));
  EXPECT_FALSE(fs::exists(d + "/donnees/miseajour/majftp.dll")) << "Non fetched the updater";

  // Mode 1 with nothing newer: on the manual road it says so, on the
  // automatic road nothing.
  EXPECT_FALSE(Verifier(false, 1, 7, 10));
  EXPECT_EQ(offres, 0);
  EXPECT_TRUE(Message("dernière version"));
  EXPECT_FALSE(Verifier(true, 1, 7, 10));
  EXPECT_TRUE(messages.empty());

  // The headless presentation answers Non: a daemon never installs by itself.
  InstallerPresentationMessage({});
  InstallerJournalMessages([](const TMessagePresente&) {});
  EXPECT_FALSE(Verifier(true, 2, 7, 9));
  InstallerJournalMessages({});
  EXPECT_FALSE(fs::exists(d + "/lance.txt"));
}

TEST_F(MiseAJourFtp, NothingStartsUnproven) {
  Archives("tq/v7.0", {"0700706"});
  Cle autreCle;
  std::string change = majftp;
  // Turns "#!/bin/sh" into "#!/Xin/sh", the same length as the signed script, so only the
  // signature can reveal the change.
  change[3] = 'X';
  struct Cas {
    const char* nom;
    std::string octets, signature, clePem, raison;
  };
  for (const Cas& c : {Cas{"changed byte", change, cle.Signer(majftp), cle.pem, "signature ne correspond"},
                       Cas{"another key", majftp, autreCle.Signer(majftp), cle.pem, "signature ne correspond"},
                       Cas{"no key", majftp, cle.Signer(majftp), "", "aucune clé"},
                       Cas{"no signature", majftp, "", cle.pem, "signature est absente"},
                       Cas{"not a key", majftp, cle.Signer(majftp), "-----BEGIN PUBLIC KEY-----\nxx\n", "ne correspond"}}) {
    // Each case starts without a kept updater, since one of unchanged size would be reused instead
    // of fetched. The .sig goes too, or the "no signature" case would find the previous one.
    fs::remove_all(d + "/donnees/miseajour");
    fs::remove(d + "/ftp/tq/v7.0/majftp.dll.sig");
    Publier("tq/v7.0", c.octets, c.signature);
    reglages.ClePublique = c.clePem;
    EXPECT_FALSE(Verifier(false, 1, 7, 5)) << c.nom;
    EXPECT_TRUE(Message(c.raison)) << c.nom;
    // Leaves time for an updater started by mistake to write its file; checking at once could miss
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(d + "/lance.txt")) << c.nom;
  }
}

// The signing steps the operator's guide gives, with the openssl command.
TEST_F(MiseAJourFtp, UpdaterSignedWithTheOpensslCommandStarts) {
  Archives("tq/v7.0", {"0700706"});
  const std::string privee = d + "/privee.pem", publique = d + "/publique.pem", fichier = d + "/majftp.dll";
  Ecrire(fichier, majftp);
  // -rawin makes pkeyutl sign the file's bytes themselves, as Ed25519 requires, rather than treat
  // them as a ready-made digest. The && chain makes one zero status stand for all three steps.
  const std::string commandes = "openssl genpkey -algorithm ed25519 -out '" + privee + "' && openssl pkey -in '" +
                                privee + "' -pubout -out '" + publique + "' && openssl pkeyutl -sign -rawin -inkey '" +
                                privee + "' -in '" + fichier + "' -out '" + fichier + ".sig'";
  ASSERT_EQ(std::system(commandes.c_str()), 0);
  std::ifstream sig(fichier + ".sig", std::ios::binary), pem(publique);
  Publier("tq/v7.0", majftp, std::string(std::istreambuf_iterator<char>(sig), {}));
  reglages.ClePublique.assign(std::istreambuf_iterator<char>(pem), {});
  ASSERT_TRUE(Verifier(false, 1, 7, 5));
  EXPECT_EQ(Lancement().front(), "tqwit0700706");
}

TEST_F(MiseAJourFtp, TestFolderFallbackHostAndUnreachableServer) {
  modeTest = true;
  // Test mode reads below tests/, where SetUp published nothing, so both the archive and the
  // signed updater are put there.
  Archives("tests/tq/v7.0", {"0700706"});
  Publier("tests/tq/v7.0", majftp, cle.Signer(majftp));
  reglages.Hote = "127.0.0.2";  // nothing listens there
  ASSERT_TRUE(Verifier(false, 1, 7, 5));
  EXPECT_TRUE(Message("TestMAJAuto"));
  EXPECT_EQ(Lancement().front(), "tqwit0700706");

  modeTest = false;
  // Now neither host answers. The manual road reports it and the automatic road stays silent.
  reglages.HoteSecours = "127.0.0.2";
  EXPECT_FALSE(Verifier(false, 1, 7, 5));
  EXPECT_TRUE(Message("Impossible d'accéder"));
  EXPECT_FALSE(Verifier(true, 1, 7, 5));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MiseAJourFtp, PasswordFileReadableByOthersOrNoFoldersStopTheUpdate) {
  Archives("tq/v7.0", {"0700706"});
  ::chmod((d + "/mdp").c_str(), 0644);
  // The refusal comes before any offer, with the same message as for an unreachable server.
  EXPECT_FALSE(Verifier(false, 1, 7, 5));
  EXPECT_EQ(offres, 0);
  EXPECT_TRUE(Message("Impossible d'accéder"));
  ::chmod((d + "/mdp").c_str(), 0600);

  // A program without a data folder lists, offers, and starts nothing.
  TEnvironnementMiseAJour e;
  e.Reglages = [this] { return reglages; };
  // The data folder is needed only after the user accepts, hence one offer before the failure. The
  // temporary folder is needed earlier, for the listing, so its absence further down ends in the
  // access message instead.
  e.DossierDonnees = []() -> std::string { throw std::runtime_error("no data folder"); };
  e.DossierTemporaire = [this] { return d + "/tmp"; };
  e.NomProgramme = [] { return std::string("tq_service_web"); };
  e.SurDisqueFixe = [] { return true; };
  e.ModeTest = [] { return false; };
  InstallerEnvironnementMiseAJour(e);
  EXPECT_FALSE(Verifier(false, 1, 7, 5));
  EXPECT_EQ(offres, 1);
  EXPECT_TRUE(Message("dossier privé"));
  e.DossierTemporaire = []() -> std::string { throw std::runtime_error("no temporary folder"); };
  InstallerEnvironnementMiseAJour(e);
  EXPECT_FALSE(Verifier(false, 1, 7, 5));
  EXPECT_TRUE(Message("Impossible d'accéder"));
}

TEST_F(MiseAJourFtp, NetworkDriveAndSwitchOffAnswerAtOnce) {
  Archives("tq/v7.0", {"0700706"});
  disqueFixe = false;
  // A program on a network drive gets no message even on the manual road.
  EXPECT_FALSE(Verifier(false, 1, 7, 5));
  EXPECT_TRUE(messages.empty());
  disqueFixe = true;

  TEmplacementsRegistre ancien = EmplacementsRegistre();
  // Registry files in the temporary folder keep the test away from the real settings; the former
  // locations are put back at the end, after the registry is released.
  DefinirEmplacementsRegistre({d + "/machine.xml", "", d + "/utilisateur.xml"});
  InitialiserRegistre(
      [] {
        TypeVersion v;
        v.Nom = ChaineVersChaineCourte("Essai");
        v.Majeur = 7;
        return v;
      },
      10);
  int appels = 0;
  DefinirCrochetMiseAJourAutomatique([&] { ++appels; });
  // With nothing stored yet, automatic updating counts as on.
  EXPECT_TRUE(EstMiseAJourAutomatiqueActive());
  SetMiseAJourAutomatique(false);
  EXPECT_FALSE(EstMiseAJourAutomatiqueActive());
  EXPECT_EQ(appels, 1);
  EXPECT_FALSE(Verifier(true, 1, 7, 5));
  EXPECT_TRUE(messages.empty());
  SetMiseAJourAutomatique(true);
  std::string t;
  LireValeurSession("MAJ Automatique", t);
  EXPECT_EQ(t, "1");
  // The hook refers to the local appels, so it is removed before that variable goes out of scope.
  DefinirCrochetMiseAJourAutomatique({});

  // The settings and the test switch as the program reads them.
  EcrireValeurSession("MAJ Serveur", "maj.exemple.invalid");
  EcrireValeurSession("MAJ Cle Publique", cle.pem);
  const TReglagesMiseAJour lus = LireReglagesMiseAJour();
  EXPECT_EQ(lus.Hote, "maj.exemple.invalid");
  // Nothing was stored for the port, so this is the default; the other unset values read as empty.
  EXPECT_EQ(lus.Port, "21");
  EXPECT_EQ(lus.ClePublique, cle.pem);
  EXPECT_TRUE(lus.HoteSecours.empty() && lus.Utilisateur.empty() && lus.FichierMotDePasse.empty());
  EXPECT_FALSE(EstModeTestMiseAJour());
  TRegistre r;
  r.SetRacine("Software\\Quorv Mentorade\\UsageInterne");
  r.EcrireChaineMachine("TestMAJAuto", "1");
  EXPECT_TRUE(EstModeTestMiseAJour());
  LibererRegistre();
  DefinirEmplacementsRegistre(ancien);
}

TEST(DisqueMaj, LocalProgramFolderAndFileSizes) {
  EXPECT_TRUE(EstProgrammeSurDisqueFixe());  // the build lies on a local disk
  TDossierTemporaire t{"taille_maj"};
  Ecrire(t.Chemin() + "/f", "12345");
  EXPECT_EQ(GetTailleFichier(t.Chemin() + "/f"), 5);
  // A missing file reads as size 0 rather than raising an error.
  EXPECT_EQ(GetTailleFichier(t.Chemin() + "/absent"), 0);
}

TEST_F(MiseAJourFtp, TraceKeepsItsLastLinesAndTheImprovementsAddress) {
  Archives("tq/v7.0", {"0700706"});
  reponse = kResultatNon;
  // Arguments run mode 1, build 5, release 7, minor 0, major 7. Only the language's case differs
  // from the next object, which shows that archive names are matched case-sensitively.
  TEcranMaj e(false, "tqw", 1, 5, 7, 0, 7, "IT");
  EXPECT_EQ(e.DossierDistant(), "tq/v7.0");
  EXPECT_EQ(e.MeilleurNumero(), 700705);  // "IT" names no archive: the running one stays best
  TEcranMaj o(false, "tqw", 1, 5, 7, 0, 7, "it");
  EXPECT_EQ(o.MeilleurNumero(), 700706);
  EXPECT_EQ(o.AdressePageAmeliorations(), "https://exemple.invalid/ameliorations-tq.php?lg=it&version=7.0.7.6");
  EXPECT_NE(o.Trace().find("Command Success"), std::string::npos);
  EXPECT_EQ(o.Trace().find("secret"), std::string::npos);
  // 260 lines exceed what the trace keeps, so the FTP dialogue is pushed out from the front: the
  // first line left is already one of these, and the newest stays last.
  for (int i = 0; i < 260; ++i) o.AjouterTrace("ligne " + std::to_string(i));
  std::vector<std::string> lignes;
  std::istringstream s(o.Trace());
  for (std::string l; std::getline(s, l);) lignes.push_back(l);
  EXPECT_LE(lignes.size(), 201u);
  EXPECT_EQ(lignes.back(), "ligne 259");
  EXPECT_EQ(lignes.front().rfind("ligne ", 0), 0u);
}

}  // namespace
}  // namespace tq
