// The program tq_service_web run as a child process (its messages are
// UTF-8, the literals here code page 1252): it serves its pages,
// refuses a second instance and a login on its command line, and ends
// cleanly on SIGTERM.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "base/systeme/registre.h"
#include "base/text/conversion.h"
#include "host/http/outils_http.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/tests/serveur_hote_essai.h"
#include "net/tests/processus_essai.h"
#include "net/tests/substitut_heberge_essai.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "platform/tests/programme_essai.h"

namespace tq {
namespace {

// A loopback port free a moment ago.
uint16_t PortLibre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  // sin_port is left at zero, which asks the system to pick a free port at bind; getsockname then
  // reads back the one chosen. The socket is closed before returning, so another process could
  // take the port before the program does.
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

// Tells whether something accepts connections on the port by making one and closing it at once.
// Each probe is therefore a real connection to the server, one that sends no request.
bool PortOuvert(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// Prepares a registry on disk for the child process. The test's own registry is redirected only
// while the port and address are written, then restored; the child finds the same files through
// the environment built by Variables.
struct ProgrammeServiceWeb : ::testing::Test {
  void SetUp() override {
    ancien = EmplacementsRegistre();
    DefinirEmplacementsRegistre({d + "/machine.xml", "", d + "/utilisateur.xml"});
    TRegistre r;
    r.SetRacine(TFicheVrexPrincipal::kRacine);
    r.EcrireEntier("PortIp", port);
    r.EcrireChaine("AdresseIp", "127.0.0.1");
    // Restored straight away and not in a TearDown: from here on only the child reads those files.
    DefinirEmplacementsRegistre(ancien);
  }
  std::vector<std::string> Variables() const {
    return {"HOME=" + d, "TQ_REGISTRE_MACHINE=" + d + "/machine.xml", "TQ_REGISTRE_UTILISATEUR=" + d + "/utilisateur.xml",
            "TQ_REGISTRE_DEFAUTS=" + d + "/defauts.xml"};
  }

  // Order matters here: d is initialised from temporaire, and port is chosen during construction,
  // before SetUp writes it to the registry.
  TDossierTemporaire temporaire{"programme"};
  const std::string d = temporaire.Chemin();
  const uint16_t port = PortLibre();
  TEmplacementsRegistre ancien;
};

TEST_F(ProgrammeServiceWeb, ServesItsPagesRefusesASecondInstanceAndEndsOnSigterm) {
  const std::string f = d + "/login";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its mode is changed and the child reads it. The 0600 set next is required: another test shows
  // that 0644 is refused.
  std::ofstream(f) << "essai:m0t\n";
  ::chmod(f.c_str(), 0600);
  TProcessusEssai premier;
  ASSERT_TRUE(premier.Lancer({CheminEssai("service_web"), "--identifiants", f, "Planning"}, Variables()));
  // Waits up to 200 times 50 ms, or 10 seconds, and stops at the first successful connection.
  for (int i = 0; i < 200 && !PortOuvert(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(PortOuvert(port));
  // The Host sent, "h:1", must come back in the description's addresses, which shows that they are
  // built from the request and not from the listening address.
  const std::string r = EchangerHote(port, "GET /wsdl HTTP/1.1\r\nHost: h:1\r\n\r\n");
  EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r.substr(0, 200);
  EXPECT_NE(r.find("http://h:1/"), std::string::npos);
  // No SOAP handler before the publication.
  EXPECT_EQ(EchangerHote(port, "POST /soap HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\n\r\nx").rfind("HTTP/1.1 404 ", 0),
            0u);
  const TSortieProgramme second = ExecuterProgramme({CheminEssai("service_web")}, d);
  EXPECT_EQ(second.statut, 1);
  EXPECT_NE(second.texte.find(Cp1252VersUtf8("Application déjà lancée")), std::string::npos) << second.texte;
  EXPECT_TRUE(PortOuvert(port));  // the first goes on
  const int statut = premier.Arreter();
  // A process killed by the signal would not count as exited, so this also proves that the program
  // handled SIGTERM and returned by itself.
  ASSERT_TRUE(WIFEXITED(statut)) << statut;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  EXPECT_FALSE(PortOuvert(port));
}

TEST_F(ProgrammeServiceWeb, RefusesALoginOnTheCommandLineAndAnOpenCredentialsFile) {
  const std::string ouvert = d + "/ouvert";
  std::ofstream(ouvert) << "essai:m0t\n";
  ::chmod(ouvert.c_str(), 0644);
  struct Cas {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Each refusal gives status 2 and a message saying why: an option no longer accepted, a file
  // others can read, a missing file.
  const Cas cas[] = {
      {{"-L", "abc"}, "L'option -L n'est plus acceptée"},
      {{"--identifiants", ouvert}, "doit n'être lisible et modifiable que par son propriétaire"},
      {{"--identifiants", d + "/absent"}, "introuvable"},
  };
  for (const Cas& c : cas) {
    std::vector<std::string> argv = {CheminEssai("service_web")};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const TSortieProgramme s = ExecuterProgramme(argv, d);
    EXPECT_EQ(s.statut, 2) << c.message;
    EXPECT_NE(s.texte.find(Cp1252VersUtf8(c.message)), std::string::npos) << s.texte;
  }
  EXPECT_FALSE(PortOuvert(port));
}

TEST_F(ProgrammeServiceWeb, AsAServiceTheLoginIsTheCredential) {
  ::mkdir((d + "/etat").c_str(), 0700);
  ::mkdir((d + "/credits").c_str(), 0700);
  std::vector<std::string> v = Variables();
  // These are the two variables systemd sets for a service with a state directory and credentials.
  // The login is read from the file "identification" in the second, with no option naming it on
  // the command line.
  v.push_back("STATE_DIRECTORY=" + d + "/etat");
  v.push_back("CREDENTIALS_DIRECTORY=" + d + "/credits");
  struct Cas {
    const char* credit;
    bool demarre;
  };
  // The first credential has no colon, hence no split between name and password, and must stop the
  // service with status 1. The second starts it.
  for (const Cas& c : {Cas{"sans deux points\n", false}, Cas{"essai:m0t\n", true}}) {
    SCOPED_TRACE(c.credit);
    std::ofstream(d + "/credits/identification") << c.credit;
    TProcessusEssai service;
    ASSERT_TRUE(service.Lancer({CheminEssai("service_web"), "-svc"}, v));
    if (c.demarre) {
      for (int i = 0; i < 200 && !PortOuvert(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_TRUE(PortOuvert(port));
    }
    std::string ligne;
    // Reads until the output ends, so the failing service has finished by itself before Arreter is
    // called and its own status is collected. The loop is skipped when the service starts, since a
    // running one would keep its output open.
    while (!c.demarre && service.LireLigne(ligne)) {
    }
    const int statut = service.Arreter();
    ASSERT_TRUE(WIFEXITED(statut)) << statut;
    EXPECT_EQ(WEXITSTATUS(statut), c.demarre ? 0 : 1);
  }
}

TEST_F(ProgrammeServiceWeb, PublishesTheHostedPlanningOrEndsWithWhyNot) {
  essai::TSubstitutHebergeEssai daemon;
  ASSERT_TRUE(daemon.Demarrer());
  // Built before the request, because Content-Length is computed from its size.
  const std::string corps =
      "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
      "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
  // The caller sends the password in capitals while the login file holds it in lower case; the
  // publishing case must still answer 200.
  const std::string version = "POST /soap HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml\r\n"
                              "SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\n"
                              "Authorization: Basic " +
                              EncoderBase64("ADMIN:ADMIN") + "\r\nContent-Length: " + std::to_string(corps.size()) +
                              "\r\n\r\n" + corps;
  struct Cas {
    const char* login;
    std::vector<std::string> route;
    int fin;  // 0: publishes
  };
  const std::string donnees = std::to_string(daemon.Donnees);
  // Same planning throughout, one thing changed at a time: a wrong password must end with 77, and
  // port 99999, above 65535, with 64.
  const Cas cas[] = {
      {"ADMIN:admin\n", {"-P", "Planning", "-ST", donnees, "-SA", "127.0.0.1"}, 0},
      {"ADMIN:faux\n", {"-P", "Planning", "-ST", donnees, "-SA", "127.0.0.1"}, 77},
      {"ADMIN:admin\n", {"-P", "Planning", "-ST", "99999", "-SA", "127.0.0.1"}, 64},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.login + c.route[3]);
    const std::string f = d + "/login";
    std::ofstream(f) << c.login;
    ::chmod(f.c_str(), 0600);
    std::vector<std::string> argv = {CheminEssai("service_web"), "--identifiants", f};
    argv.insert(argv.end(), c.route.begin(), c.route.end());
    TProcessusEssai programme;
    ASSERT_TRUE(programme.Lancer(argv, Variables()));
    if (c.fin == 0) {
      std::string r;
      // An open port is not enough: the web server listens before the planning is published and
      // answers SOAP calls with 404 until then. The whole call is repeated until it succeeds, for
      // at most 400 rounds of 50 ms plus the time of the calls.
      for (int i = 0; i < 400 && r.rfind("HTTP/1.1 200 ", 0) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (PortOuvert(port)) r = EchangerHote(port, version);
      }
      EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r.substr(0, 300);
      EXPECT_NE(r.find("VersionResponse"), std::string::npos);
    } else {
      std::string ligne;
      // Waits for the end of the output, so the status read below is the program's own and not the
      // effect of being stopped.
      while (programme.LireLigne(ligne)) {
      }
    }
    const int statut = programme.Arreter();
    ASSERT_TRUE(WIFEXITED(statut)) << statut;
    EXPECT_EQ(WEXITSTATUS(statut), c.fin);
  }
}

}  // namespace
}  // namespace tq
