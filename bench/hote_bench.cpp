// The web-service program published beside the sample SOAP server, both run
// as programs over loopback, one connection per request (their SOAP answers
// close): the host connected to the stand-in hosting n courses answers
// Cours.TousLesCours (n keys) and the sample server TousLesCles(n), in turns
// within the same run; then Admin.Version beside the sample's scalar call.
// Each prints its requests/s and the ratio host/sample (aim: at least 0.8).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/client_http_banc.h"
#include "bench/substitut_genere_banc.h"
#include "host/http/outils_http.h"
#include "net/tests/processus_essai.h"

namespace tq {
namespace {

// The stand-in on a generated planning of n courses and the web-service
// program connected to it, in the stand-in's folder.
class TProgrammesHoteBanc {
 public:
  explicit TProgrammesHoteBanc(int64_t cours) : substitut_(cours, "hote_bench") {
    const std::string& d = substitut_.Dossier();
    // Port 0: the kernel picks, the ready line tells.
    std::ofstream(d + "/machine.xml")
        << "<registre><cle chemin=\"Software\\Quorv Mentorade\\TavernoQuilix\\Service web\">"
           "<valeur nom=\"AdresseIp\" type=\"chaine\">127.0.0.1</valeur>"
           "<valeur nom=\"PortIp\" type=\"entier\">0</valeur></cle></registre>";
    const std::string login = d + "/login";
    std::ofstream(login) << "ADMIN:admin\n";
    ::chmod(login.c_str(), 0600);
    if (!hote_.Lancer({TQ_PROGRAMME_SERVICE_WEB, "--identifiants", login, "-P", "Planning", "-ST",
                       std::to_string(substitut_.Donnees()), "-SA", "127.0.0.1"},
                      {"TQ_REGISTRE_MACHINE=" + d + "/machine.xml", "TQ_REGISTRE_UTILISATEUR=" + d + "/utilisateur.xml",
                       "TQ_REGISTRE_DEFAUTS=" + d + "/defauts.xml", "XDG_DATA_HOME=" + d + "/xdg",
                       "XDG_CONFIG_HOME=" + d + "/config"}))
      std::abort();
    std::string ligne;
    while (hote_.LireLigne(ligne))
      if (std::sscanf(ligne.c_str(), "publishing on http://127.0.0.1:%hu/", &port_) == 1) return;
    std::abort();
  }
  ~TProgrammesHoteBanc() { hote_.Arreter(); }
  uint16_t Port() const { return port_; }

 private:
  TSubstitutGenereBanc substitut_;
  TProcessusEssai hote_;
  uint16_t port_ = 0;
};

// The sample server, once for the whole run.
class TEssaiSoapBanc {
 public:
  TEssaiSoapBanc() {
    std::string ligne;
    if (!processus_.Lancer({TQ_PROGRAMME_ESSAI_SOAP, "--port", "0"}) || !processus_.LireLigne(ligne) ||
        std::sscanf(ligne.c_str(), "listening on 127.0.0.1:%hu", &port_) != 1)
      std::abort();
  }
  uint16_t Port() const { return port_; }

 private:
  TProcessusEssai processus_;
  uint16_t port_ = 0;
};

TProgrammesHoteBanc& ProgrammesHoteBanc(int64_t cours) {
  static std::map<int64_t, std::unique_ptr<TProgrammesHoteBanc>> programmes;
  auto& p = programmes[cours];
  if (!p) p = std::make_unique<TProgrammesHoteBanc>(cours);
  return *p;
}

TEssaiSoapBanc& EssaiSoapBanc() {
  static TEssaiSoapBanc essai;
  return essai;
}

std::string RequeteHoteBanc(const std::string& chemin, const std::string& action, const std::string& corps,
                            const std::string& autorisation) {
  const std::string enveloppe =
      "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<s:Body>" + corps + "</s:Body></s:Envelope>";
  std::string r = "POST " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nSOAPAction: \"" +
                  action + "\"\r\n";
  if (!autorisation.empty()) r += "Authorization: Basic " + EncoderBase64(autorisation) + "\r\n";
  return r + "Content-Length: " + std::to_string(enveloppe.size()) + "\r\n\r\n" + enveloppe;
}

// One request on a connection of its own, the answer read to its close;
// the answer's size, 0 unless it is 200.
size_t EchangerHoteBanc(uint16_t port, const std::string& requete, std::string& tampon) {
  const int fd = ConnecterHttpBanc(port);
  for (size_t envoye = 0; envoye < requete.size();) {
    const ssize_t n = ::send(fd, requete.data() + envoye, requete.size() - envoye, MSG_NOSIGNAL);
    if (n <= 0) std::abort();
    envoye += static_cast<size_t>(n);
  }
  tampon.clear();
  char t[65536];
  for (ssize_t n; (n = ::recv(fd, t, sizeof t, 0)) > 0;) tampon.append(t, static_cast<size_t>(n));
  ::close(fd);
  return tampon.rfind("HTTP/1.1 200 ", 0) == 0 ? tampon.size() : 0;
}

using THorlogeHoteBanc = std::chrono::steady_clock;

// One call to each server per iteration, each timed apart: the requests/s
// of each and their ratio.
void MesurerHoteEtEssai(benchmark::State& state, uint16_t hote, const std::string& requeteHote, uint16_t essai,
                        const std::string& requeteEssai) {
  std::string tampon;
  THorlogeHoteBanc::duration tempsHote{}, tempsEssai{};
  size_t octets = 0;
  for (auto _ : state) {
    const auto t0 = THorlogeHoteBanc::now();
    const size_t h = EchangerHoteBanc(hote, requeteHote, tampon);
    const auto t1 = THorlogeHoteBanc::now();
    const size_t e = EchangerHoteBanc(essai, requeteEssai, tampon);
    tempsEssai += THorlogeHoteBanc::now() - t1;
    tempsHote += t1 - t0;
    if (h == 0 || e == 0) {
      state.SkipWithError("an answer other than 200");
      return;
    }
    octets += h;
  }
  const double n = static_cast<double>(state.iterations());
  const double parHote = n / std::chrono::duration<double>(tempsHote).count();
  const double parEssai = n / std::chrono::duration<double>(tempsEssai).count();
  state.counters["hote_req_s"] = parHote;
  state.counters["essai_req_s"] = parEssai;
  state.counters["hote_sur_essai"] = parHote / parEssai;
  state.counters["octets_hote"] = benchmark::Counter(static_cast<double>(octets) / n);
}

void BM_HoteTousLesCoursBesideTousLesCles(benchmark::State& state) {
  const int64_t n = state.range(0);
  const uint16_t hote = ProgrammesHoteBanc(n).Port();
  const std::string requeteHote =
      RequeteHoteBanc("/Cours", "urn:TqVrex2009:TqVrexDonnees-PortCours#TousLesCours",
                      "<p:TousLesCours xmlns:p=\"urn:TqVrexDonnees-PortCours\"/>", "ADMIN:ADMIN");
  const std::string requeteEssai = RequeteHoteBanc(
      "/Essai", "", "<p:TousLesCles xmlns:p=\"urn:TqEssai-PortEssai\"><n xsi:type=\"xsd:int\">" + std::to_string(n) +
                        "</n></p:TousLesCles>", "");
  MesurerHoteEtEssai(state, hote, requeteHote, EssaiSoapBanc().Port(), requeteEssai);
  state.SetComplexityN(n);
}
BENCHMARK(BM_HoteTousLesCoursBesideTousLesCles)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_HoteVersionBesideTheSamplesScalar(benchmark::State& state) {
  const uint16_t hote = ProgrammesHoteBanc(100).Port();
  const std::string requeteHote =
      RequeteHoteBanc("/Admin", "urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version",
                      "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/>", "ADMIN:ADMIN");
  const std::string requeteEssai = RequeteHoteBanc(
      "/Essai", "", "<p:Additionner xmlns:p=\"urn:TqEssai-PortEssai\"><A xsi:type=\"xsd:int\">2</A>"
                    "<B xsi:type=\"xsd:int\">3</B></p:Additionner>", "");
  MesurerHoteEtEssai(state, hote, requeteHote, EssaiSoapBanc().Port(), requeteEssai);
}
BENCHMARK(BM_HoteVersionBesideTheSamplesScalar)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tq
