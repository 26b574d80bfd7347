// Answers every GET and POST with the same text/xml body of SIZE bytes
// (2,226 by default, the size of a typical SOAP answer), kept alive when the
// request asks for it. Listens on 127.0.0.1:PORT until SIGTERM or SIGINT.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/boucle/boucle.h"
#include "platform/boucle/signaux.h"
#include "platform/http/serveur_http.h"

namespace {

class TServeurExemple : public tq::TServeurHttp {
 public:
  TServeurExemple(tq::TParametresServeurHttp p, size_t taille)
      : TServeurHttp(std::move(p)), corps_(taille, 'x') {
    if (taille >= 2) corps_.front() = '<', corps_.back() = '>';
  }
  void TraiterGet(tq::TConnexionHttp& c, tq::THttpGetFlag& flags) override {
    flags = tq::hgWillSendMySelf;
    Repondre(c);
  }
  void TraiterEntetePost(tq::TConnexionHttp& c, tq::THttpGetFlag& flags) override { flags = tq::hgAcceptData; }
  void TraiterDonneesPost(tq::TConnexionHttp& c) override { Repondre(c); }

 private:
  void Repondre(tq::TConnexionHttp& c) {
    bool garder = c.Requete().GarderOuverte;
    std::string entete(c.Requete().Version);
    entete += " 200 OK\r\nContent-Type: text/xml; charset=ISO-8859-1\r\nContent-Length: ";
    entete += std::to_string(corps_.size());
    entete += garder ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
    tq::TCorpsHttp corps;
    corps.AjouterVue(corps_);  // the same bytes for every answer, never copied
    c.Envoyer(std::move(entete), std::move(corps), garder);
  }
  std::string corps_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PORT [SIZE]\n", argv[0]);
    return 2;
  }
  tq::TParametresServeurHttp p;
  p.Adresse = "127.0.0.1";
  p.Port = static_cast<uint16_t>(std::atoi(argv[1]));
  TServeurExemple serveur(p, argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2226);
  std::string erreur;
  if (!serveur.Demarrer(erreur)) {
    std::fprintf(stderr, "%s\n", erreur.c_str());
    return 1;
  }
  tq::TBoucle& boucle = tq::TBoucle::Principale();
  tq::TSignauxArret signaux(boucle, [&](int) { boucle.Terminer(); });
  std::printf("listening on 127.0.0.1:%u\n", serveur.Port());
  std::fflush(stdout);
  boucle.Executer({});
  serveur.Arreter();
  return 0;
}
