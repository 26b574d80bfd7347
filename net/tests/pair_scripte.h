// A scripted peer for the client component's tests: the accepting side of a
// TCP connection on 127.0.0.1 (port chosen by the system), in the test
// program's own loop. By default it speaks the login as a server would; each
// step can be replaced by what a test wants sent. Test support only.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/application/krw_timer.h"
#include "net/client_serveur/client_serveur.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/protocole/codes_messages.h"
#include "net/transport/serveur_tcp.h"
#include "platform/boucle/boucle.h"

namespace tq {

inline std::vector<uint8_t> CrypterPaquetEssai(const std::vector<uint8_t>& clair, const std::string& cle) {
  TClassCryptageClientServeur c;
  c.AesActif = true;
  c.Sens = TClassCryptageClientServeur::kSensCrypter;
  c.TexteCle = cle;
  c.DefinirEntree(clair.data(), clair.size());
  std::vector<uint8_t> paquet(c.TailleSortie());
  c.Traiter(paquet.data());
  return paquet;
}

inline std::vector<uint8_t> DecrypterPaquetEssai(const uint8_t* d, size_t n, const std::string& cle) {
  TClassCryptageClientServeur c;
  c.AesActif = true;
  c.Sens = TClassCryptageClientServeur::kSensDecrypter;
  c.TexteCle = cle;
  c.DefinirEntree(d, n);
  std::vector<uint8_t> clair(c.TailleSortie());
  if (clair.empty() || !c.Traiter(clair.data())) return {};
  return clair;
}

// Runs the loop until fini or a guard of a few seconds (a fault, not a
// measure: the test then fails on its own check).
inline bool AttendreQue(const std::function<bool()>& fini, uint32_t gardeMs = 10000) {
  bool expire = false;
  TKrwTimer garde;
  garde.SetInterval(gardeMs);
  garde.SetOnTimer([&](TObject*) { expire = true; });
  garde.SetEnabled(true);
  TBoucle::Principale().Attendre([&] { return fini() || expire; });
  return fini();
}

class TPairScripte {
 public:
  using TOctets = std::vector<uint8_t>;
  // The answer to a step: the records to send (code, data); none: silence.
  using TReponse = std::vector<std::pair<uint32_t, TOctets>>;

  std::string Identifiant = "DUPONT", MotDePasse = "SECRET";
  std::string CleSession = "cle de session de l'essai";
  uint32_t IdentEtendu = 77;
  uint32_t NumeroProfil = 5;
  uint8_t StatutAccorde = 0;   // AutoriseModif
  uint8_t ResultatLogin = 0;   // LoginOk
  bool Silencieux = false;     // no answer to the identification
  // Replace a step's answer when set.
  std::function<TReponse(const TOctets& requete)> Identification, Authentification, Login;
  // What CM_DEMANDER_INFOS_UTILISATEURS and CM_DEMANDER_PROFILS_SRV get
  // before their end message.
  TReponse InfosUtilisateurs, ProfilsServeurs;
  // The server's version in its host record.
  uint32_t Version[4] = {0, 0, 0, 0};

  std::map<uint32_t, int> Recus;  // messages received, by code
  std::vector<TOctets> Requetes;  // data of the CM_ENVOYER_OrdreReseau received
  int32_t Ident = 0;

  TPairScripte() {
    serveur_.PortLocal = "0";
    serveur_.AdresseServeur = "127.0.0.1";
    serveur_.SurConnexionClient = [this](TCommunicationIp&, int32_t ident, int32_t) { Ident = ident; };
    serveur_.SurReceptionHostClient = [this](TCommunicationTcpServeur&, int32_t ident, const TypeEnvoiHostClient&) {
      TypeEnvoiHostServeur h{};
      EcrireMotLE(h.data() + 83, 1);
      for (int i = 0; i < 4; ++i) EcrireCardinalLE(h.data() + 85 + 256 + 4 * i, Version[i]);
      EcrireCardinalLE(h.data() + 357, NumeroProfil);
      Envoyer(CM_ENVOYER_HOST, TOctets(h.begin(), h.end()));
    };
    Enregistrer(CM_DEMANDER_IDENTIFICATION, [this](const TOctets& d) {
      if (Identification) return Identification(d);
      if (Silencieux) return TReponse{};
      TOctets positions = DecrypterPaquetEssai(d.data(), d.size(), TexteCleIdentification(Identifiant, ""));
      positions_ = positions;
      TOctets r(41);
      const TypeIdentifiantCrypte id = CrypterIdentifiant(Identifiant);
      std::memcpy(r.data(), id.data(), 36);
      EcrireCardinalLE(r.data() + 36, IdentEtendu);
      r[40] = 0;
      defi_.assign(16, 0);
      for (int i = 0; i < 16; ++i) defi_[i] = static_cast<uint8_t>(0xA0 + i);
      const TOctets p = CrypterPaquetEssai(defi_, CleQuatre());
      r.insert(r.end(), p.begin(), p.end());
      return TReponse{{CM_REPONDRE_IDENTIFICATION, r}};
    });
    Enregistrer(CM_DEMANDER_AUTHENTIFICATION, [this](const TOctets& d) {
      if (Authentification) return Authentification(d);
      TOctets clair = DecrypterPaquetEssai(d.data(), d.size(), CleQuatre());
      DefiRetrouve = clair.size() == 48 && positions_.size() == 16;
      for (int i = 0; DefiRetrouve && i < 16; ++i) DefiRetrouve = clair[positions_[i] & 0x1F] == defi_[i];
      // A challenge not found: the client's password is wrong.
      if (!DefiRetrouve) return TReponse{{CM_REPONDRE_AUTHENTIFICATION, ReponseAuthentification(3, TOctets(61))}};
      return TReponse{{CM_REPONDRE_AUTHENTIFICATION, ReponseAuthentification(0, CleCourte(CleSession))}};
    });
    Enregistrer(CM_DEMANDER_LOGIN, [this](const TOctets& d) {
      LoginDemande = d;
      if (Login) return Login(d);
      return TReponse{{CM_REPONDRE_LOGIN, TOctets{StatutAccorde, ResultatLogin}}};
    });
    Enregistrer(CM_DEMANDER_INFOS_UTILISATEURS, [this](const TOctets&) {
      TReponse r = InfosUtilisateurs;
      r.push_back({CM_FIN_ENVOI_INFOS_UTILISATEURS, {}});
      return r;
    });
    Enregistrer(CM_DEMANDER_PROFILS_SRV, [this](const TOctets&) {
      TReponse r = ProfilsServeurs;
      r.push_back({CM_FIN_ENVOI_PROFILS_SRV, {}});
      return r;
    });
    Enregistrer(CM_FERMER_LOGIN, [](const TOctets&) { return TReponse{}; });
    Enregistrer(CM_SIGNALER_ETAT_BASE, [](const TOctets&) {
      return TReponse{{CM_REPONDRE_ORDRE_UTIL, TOctets{1, 0, 0, 0, 0}}};
    });
    serveur_.ExecuterOrdreReseau = [this](TCommunicationTcp&, const TypeInfosEchange&, const TypeNomOrdreReseau&,
                                          int32_t, const uint8_t*, uint32_t) {};
    serveur_.OnReceptionReponseOrdre = [this](const TypeInfosEchange&, const TypeNomOrdreReseau& nom,
                                              const uint8_t* d, uint32_t n) {
      ReponsesOrdres.push_back(nom.Texte());
      (void)d;
      (void)n;
    };
    serveur_.Activer();
  }

  uint16_t Port() const { return serveur_.Port(); }
  // What a request of code gets (each code once per peer).
  void Repondre(uint32_t code, std::function<TReponse(const TOctets&)> etape) { Enregistrer(code, std::move(etape)); }
  TCommunicationTcpServeur& Serveur() { return serveur_; }
  bool DefiRetrouve = false;
  TOctets LoginDemande;
  std::vector<std::string> ReponsesOrdres;

  std::string CleQuatre() const { return TexteCleAuthentification(Identifiant, MotDePasse, "", ""); }
  static TOctets CleCourte(const std::string& texte) {
    TOctets c(61, 0);
    c[0] = static_cast<uint8_t>(texte.size());
    std::memcpy(c.data() + 1, texte.data(), texte.size());
    return c;
  }
  TOctets ReponseAuthentification(uint8_t statut, const TOctets& clair) const {
    TOctets r(100, 0);
    r[0] = statut;
    const TOctets p = CrypterPaquetEssai(clair, CleQuatre());
    EcrireCardinalLE(r.data() + 96, static_cast<uint32_t>(p.size()));
    r.insert(r.end(), p.begin(), p.end());
    return r;
  }

  void Envoyer(uint32_t code, const TOctets& d) {
    serveur_.EnvoyerOrdre(serveur_.AdresseReponse(Ident), code, 1, static_cast<uint32_t>(d.size()), d.data());
  }
  void Envoyer(const TReponse& r) {
    for (const auto& [code, d] : r) Envoyer(code, d);
  }
  // A network order of class nom, whose request part is donnees.
  void EnvoyerOrdreReseau(const std::string& nom, const std::string_view donnees) {
    serveur_.EnvoyerOrdreReseau(serveur_.AdresseReponse(Ident), nom, static_cast<uint32_t>(donnees.size()),
                                donnees.data(), 0);
  }

 private:
  void Enregistrer(uint32_t code, std::function<TReponse(const TOctets&)> etape) {
    serveur_.EnregistrerMessage(
        code, "ESSAI",
        [this, code, etape](const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t n, const uint8_t* d,
                            uint32_t) {
          ++Recus[code];
          const TReponse r = etape(TOctets(d, d + n));
          Envoyer(r);
          // After the authentication answer both directions are enciphered.
          if (code == CM_DEMANDER_AUTHENTIFICATION && !r.empty() && r[0].second.size() > 0 && r[0].second[0] == 0 &&
              !Authentification) {
            for (TypeParametresCryptage* p : {serveur_.ParametresEnvoi(Ident), serveur_.ParametresReception(Ident)}) {
              p->Mode = MC_Crypte;
              p->TexteCle = Type_ChaineCourte60::DepuisTexte(CleSession);
            }
          }
          return true;
        },
        -1, 0);
  }

  TCommunicationTcpServeur serveur_;
  TOctets positions_, defi_;
};

// Connects a client (TWzClient or a subclass) to the peer and logs it in with
// the peer's identifier; true once the LoginOk answer has arrived.
template <class TClient>
bool LoguerAupresDuPair(TClient& client, TPairScripte& pair, uint32_t gardeMs = 10000) {
  client.OnVerifierVersionServeur = [](const auto&) { return true; };
  client.GetTcp()->AdresseServeur = "127.0.0.1";
  client.GetTcp()->PortServeur = std::to_string(pair.Port());
  client.Activer({TModeCommunication::Tcp});
  if (!AttendreQue([&] { return client.NumeroProfilServeur() == pair.NumeroProfil; }, gardeMs)) return false;
  // The answer comes once the nested fetch of the users has ended.
  bool repondu = false;
  auto avant = std::move(client.SurReponseLogin);
  client.SurReponseLogin = [&repondu](auto&&...) { repondu = true; };
  client.Identifier(client.GetIdentConnexion(), CrypterIdentifiant(pair.Identifiant), CrypterMotDePasse(pair.MotDePasse),
                    CrypterIdentifiant(""), CrypterMotDePasse(""));
  const bool fini = AttendreQue([&] { return repondu; }, gardeMs);
  client.SurReponseLogin = std::move(avant);
  return fini && client.EstLogue();
}

}  // namespace tq
