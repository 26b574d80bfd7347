// The program's HTTP server on loopback for the host's tests: routes that
// answer fixed texts, a journal that records what it is told, and the
// blocking clients of the connection layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/core/exception.h"
#include "host/http/serveur_wz_http.h"
#include "platform/tests/serveur_http_essai.h"

namespace tq {

// Answers a fixed text with "text/html", or raises with that text.
class TTraitementTexteEssai : public TTraitementRequeteServiceWeb {
 public:
  explicit TTraitementTexteEssai(std::string texte, bool echec = false) : texte_(std::move(texte)), echec_(echec) {}
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override {
    flags = hgWillSendMySelf;
    if (echec_) throw Exception(texte_);
    r.Corps = texte_;
  }

 private:
  std::string texte_;
  bool echec_;
};

// Echoes "<path>:<length>:<body>".
class TTraitementEchoEssai : public TTraitementRequeteHttp {
 public:
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override {
    flags = hgWillSendMySelf;
    r.TypeContenu = "text/plain";
    r.Corps = std::string(c.Chemin()) + ":" + std::to_string(c.LongueurCorpsRecue()) + ":" + c.Corps();
  }
};

// What a journal was told: the type codes, and for each answer sent its
// connection's path, status and header.
class TJournalEssai : public TObjetInterfacable, public virtual IJournalHttp {
 public:
  TQ_CLASSE(TJournalEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IJournalHttp)
  bool GetActif() override { return actif; }
  void SetActif(bool v) override { actif = v; }
  bool Accepte(const TEvenementHttp& e) override { return true; }
  void Ecrire(const TEvenementHttp& e) override {
    types.push_back(e.Type());
    if (auto* l = dynamic_cast<const TLigneEnteteLue*>(&e)) lignes.push_back(l->Ligne);
    if (auto* r = dynamic_cast<const TEnvoiReponseHttp*>(&e)) {
      chemins.emplace_back(r->Connexion.Chemin());
      statuts.push_back(r->Reponse.Statut);
      entetes.push_back(r->Entete);
    }
    if (echec) throw Exception("journal plein");
  }
  void Vider() {
    types.clear();
    lignes.clear();
    chemins.clear();
    statuts.clear();
    entetes.clear();
  }
  bool actif = true, echec = false;
  std::vector<int> types;
  std::vector<std::string> lignes, chemins, entetes;
  std::vector<int> statuts;
};

// Admin.Version as a client sends it, its SOAPAction header line, and the
// Basic credentials "essai:m0t".
inline const std::string kCorpsVersionHote =
    "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
    "<p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>";
inline const std::string kActionVersionHote = "SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"\r\n";
inline const std::string kIdentificationHote = "Basic ZXNzYWk6bTB0";

// The whole answer to one request on a connection of its own.
inline std::string EchangerHote(uint16_t port, const std::string& requete) {
  std::string r;
  AvecClient([&] {
    TClientEssai c(port);
    c.Envoyer(requete);
    r = c.LireTout();
  });
  return r;
}

// The routes of the program's table with fixed texts in place of the pages,
// "echec" raising, "vide" answering an empty body, the home page as the GET
// default and the echo as the POST default.
class TServeurHoteEssai {
 public:
  TServeurHoteEssai() : serveur(Parametres()) {
    serveur.SetClasseConnexion<TConnexionServiceWeb>();
    TAiguilleurHttp& a = serveur.Aiguilleur();
    a.AjouterLienUrl(0, "", std::make_unique<TTraitementTexteEssai>("Accueil"));
    a.AjouterLienUrl(0, "manuel", std::make_unique<TTraitementTexteEssai>("Manuel"));
    a.AjouterLienUrl(0, "appels", std::make_unique<TTraitementTexteEssai>("Appels"));
    a.AjouterLienUrl(0, "wsdl", std::make_unique<TTraitementTexteEssai>("WSDL"));
    a.AjouterLienUrl(0, "echec", std::make_unique<TTraitementTexteEssai>("<b>x</b> & \"y\"", true));
    a.AjouterLienUrl(0, "vide", std::make_unique<TTraitementTexteEssai>(""));
    a.SetTraitementParDefaut(0, std::make_unique<TTraitementTexteEssai>("Accueil"));
    a.SetTraitementParDefaut(1, std::make_unique<TTraitementEchoEssai>());
    journal = Nouveau<TJournalEssai>();
    serveur.Journaux().Ajouter(journal);
    serveur.Compresseurs().Ajouter(Ref<ICompresseurHttp>(Nouveau<TZCompresseurHttp>()));
    serveur.Activer();
    port = serveur.Port();
  }
  static TParametresServeurHttp Parametres() {
    TParametresServeurHttp p;
    p.Adresse = "127.0.0.1";
    p.Port = 0;
    return p;
  }
  std::string Echanger(const std::string& requete) { return EchangerHote(port, requete); }

  TWzServeurHttp serveur;
  Ref<TJournalEssai> journal;
  uint16_t port = 0;
};

inline std::string CorpsReponseHote(const std::string& reponse) {
  size_t f = reponse.find("\r\n\r\n");
  return f == std::string::npos ? std::string() : reponse.substr(f + 4);
}
inline std::string EnteteReponseHote(const std::string& reponse) {
  size_t f = reponse.find("\r\n\r\n");
  return f == std::string::npos ? reponse : reponse.substr(0, f + 4);
}

}  // namespace tq
