// A client of the stand-in timetable server for its tests and benchmark:
// the client/server component over a TCP client, the three login steps
// through the TCP client's handshake primitives, and every record it
// receives kept in arrival order. Test support only; main thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/application/krw_timer.h"
#include "base/flux/flux.h"
#include "net/autorisation/autorisation.h"
#include "net/client_serveur/client_serveur.h"
#include "net/commun/octets.h"
#include "net/cryptage/cryptage.h"
#include "net/cryptage/cryptage_client_serveur.h"
#include "net/ordres/interlocuteurs.h"
#include "net/protocole/codes_messages.h"
#include "platform/boucle/boucle.h"

namespace tq {

struct TRecu {
  uint32_t Code;
  std::vector<uint8_t> Donnees;
};

// n bytes that do not compress, the same for one seed.
inline std::string OctetsPseudoAleatoires(size_t n, uint32_t graine) {
  std::mt19937 g(graine);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g());
  return s;
}

// A configuration of n users for the benchmarks: user i is "U<i>", password
// "P<i>", assigned on the one planning (base file "b.base") with a
// modification profile; user 1 administers.
inline std::string ConfigurationBancSubstitut(int utilisateurs) {
  std::string x = "<serveur-substitut><profils-serveur><profil numero=\"1\" nom=\"P\" port-tcp=\"1\" "
                  "chemin-base=\"b.base\" charge=\"1\" publie=\"1\"/></profils-serveur><utilisateurs>";
  for (int i = 1; i <= utilisateurs; ++i) {
    const TypeMotDePasseCrypte m = CrypterMotDePasse("P" + std::to_string(i));
    x += "<utilisateur numero=\"" + std::to_string(i) + "\" identifiant=\"U" + std::to_string(i) +
         "\" administrateur=\"" + (i == 1 ? "1" : "0") + "\" mot-de-passe=\"" + BinaireVersHexa(m.data(), m.size()) +
         "\"/>";
  }
  x += "</utilisateurs><profils-utilisateurs><profil numero=\"1\" nom=\"M\" genre=\"1\"/></profils-utilisateurs>"
       "<affectations>";
  for (int i = 1; i <= utilisateurs; ++i)
    x += "<affectation numero=\"" + std::to_string(i) + "\" profil-serveur=\"1\" profil-utilisateur=\"1\" "
         "utilisateur=\"" + std::to_string(i) + "\"/>";
  return x + "</affectations></serveur-substitut>";
}

// Waits on the run loop until fini, for at most 20 s.
inline bool AttendreQue(const std::function<bool()>& fini) {
  bool garde = false;
  TKrwTimer t;
  t.SetInterval(20000);
  t.SetOnTimer([&](TObject*) { garde = true; });
  TBoucle::Principale().Attendre([&] { return fini() || garde; });
  return fini();
}

// One client of the stand-in: the component over a TCP client, with the
// records it receives kept in order.
class TClientSubstitutEssai {
 public:
  TClientSubstitutEssai() {
    auto tcp = std::make_unique<TCommunicationTcpClient>();
    tcp->AdresseServeur = "127.0.0.1";
    tcp_ = tcp.get();
    client_.SetCommunicationTcp(std::move(tcp));
    client_.SurCommunicationPrete = [this](TWzClientServeur&, int32_t) { pret_ = true; };
    tcp_->SurReceptionHostServeur = [this](TCommunicationIp&, int32_t, const TypeEnvoiHostServeur& h) {
      Host.assign(h.begin(), h.end());
      return true;
    };
    for (uint32_t code : {CM_ENVOYER_PROFIL_SRV, CM_FIN_ENVOI_PROFILS_SRV, CM_REPONDRE_IDENTIFICATION,
                          CM_REPONDRE_AUTHENTIFICATION, CM_REPONDRE_LOGIN, CM_ENVOYER_UTILISATEUR,
                          CM_ENVOYER_PROFIL_UTIL, CM_ENVOYER_AFFECTATION_UTIL, CM_FIN_ENVOI_INFOS_UTILISATEURS,
                          CM_ENVOYER_ORDRE_MODIF, CM_ENVOYER_ORDRES_MODIFS, CM_ENVOYER_ORDRE_MODIF_UTIL,
                          CM_RECONNEXION})
      tcp_->EnregistrerMessage(
          code, tcp_->NomMessage(code),
          [this](const TypeAdresseSocket&, const TypeInfosEchange&, uint32_t n, const uint8_t* d, uint32_t c) {
            Recus.push_back({c, std::vector<uint8_t>(d, d + n)});
            if (c == CM_FIN_ENVOI_PROFILS_SRV || c == CM_FIN_ENVOI_INFOS_UTILISATEURS) tcp_->FinAttente(c, true);
            return true;
          },
          -1, 0);
    tcp_->SurReponseOrdreUtil = [this](TCommunicationTcpClient&, const TypeInfosEchange&, const uint8_t* d,
                                       uint32_t n) { Recus.push_back({CM_REPONDRE_ORDRE_UTIL, {d, d + n}}); };
    tcp_->OnDeconnexionApplicatif = [this](TCommunicationTcp&, int32_t, TypeModeDeconnexionApplicatif cause,
                                           TDateTime) { Cause = cause; };
    // The answers to orders, by class, on their way to the component.
    auto reponse = tcp_->OnReceptionReponseOrdre;
    tcp_->OnReceptionReponseOrdre = [this, reponse](const TypeInfosEchange& a, const TypeNomOrdreReseau& nom,
                                                    const uint8_t* d, uint32_t n) {
      Reponses.push_back(nom.Texte());
      DonneesReponses.emplace_back(d, d + n);
      reponse(a, nom, d, n);
    };
    client_.SurLireStream = [this](TWzClientServeur&, TStream* flux, uint8_t genre, const TypeIdentifiantCrypte&) {
      std::string s;
      char b[65536];
      for (int32_t n; (n = flux->Read(b, sizeof b)) > 0;) s.append(b, static_cast<size_t>(n));
      Flux.emplace_back(genre, std::move(s));
      return true;
    };
    client_.SurStreamRefuse = [this](TWzClientServeur&, TStream*, uint8_t genre, const TypeIdentifiantCrypte&) {
      Refus.push_back(genre);
      return true;
    };
  }
  ~TClientSubstitutEssai() { interlocuteur_.reset(); }

  bool Connecter(uint16_t port) {
    tcp_->PortServeur = std::to_string(port);
    client_.Activer({TModeCommunication::Tcp});
    return AttendreQue([&] { return pret_ && !Host.empty(); });
  }

  // The three steps; the login answer (granted status, result), or {255,
  // status} when the identification or the authentication refused.
  std::pair<uint8_t, uint8_t> Loguer(const std::string& login, const std::string& mdp, uint32_t profil = 1,
                                     uint32_t demande = DemandeModif) {
    tcp_->DemanderIdentification(0, CrypterIdentifiant(login), CrypterIdentifiant(""));
    const std::vector<uint8_t> id = Attendre(CM_REPONDRE_IDENTIFICATION);
    if (id.size() < 45 || id[40] != 0) return {255, id.size() > 40 ? id[40] : 254};
    // The challenge under the four-value key (of the plain texts as they are
    // scrambled); a wrong password gives garbage.
    const std::string cle = TexteCleAuthentification(DecrypterIdentifiant(CrypterIdentifiant(login)),
                                                     DecrypterMotDePasse(CrypterMotDePasse(mdp)), "", "");
    std::array<uint8_t, 16> defi{};
    Decrypter(cle, id.data() + 41, id.size() - 41, defi.data(), defi.size());
    std::array<uint8_t, 32> bloc{};
    tcp_->MasquerDefi(defi, bloc);
    tcp_->DemanderAuthentification(0, bloc, CrypterMotDePasse(""), CrypterIdentifiant(""), CrypterMotDePasse(mdp),
                                   CrypterIdentifiant(login));
    const std::vector<uint8_t> au = Attendre(CM_REPONDRE_AUTHENTIFICATION);
    if (au.size() < 100 || au[0] != 0) return {255, au.empty() ? 254 : au[0]};
    Type_ChaineCourte60 session;
    if (!Decrypter(cle, au.data() + 100, LireCardinalLE(au.data() + 96), session.Octets, sizeof session.Octets))
      return {255, 253};
    TypeParametresCryptage p;
    p.Mode = MC_Crypte;
    p.TexteCle = session;
    tcp_->EcrireParametresCryptage(p, p);
    CleSession = session.Texte();
    tcp_->DemanderLogin(profil, 0, demande);
    const std::vector<uint8_t> lo = Attendre(CM_REPONDRE_LOGIN);
    return lo.size() == 2 ? std::pair<uint8_t, uint8_t>{lo[0], lo[1]} : std::pair<uint8_t, uint8_t>{255, 252};
  }

  // The data of the first record of code not taken yet (empty after 20 s).
  std::vector<uint8_t> Attendre(uint32_t code) {
    std::vector<uint8_t> r;
    bool trouve = false;
    // The wait asks once more at its end: take one record only.
    AttendreQue([&] {
      for (size_t i = pris_; !trouve && i < Recus.size(); ++i)
        if (Recus[i].Code == code) {
          r = Recus[i].Donnees;
          pris_ = i + 1;
          trouve = true;
        }
      return trouve;
    });
    return r;
  }
  std::vector<std::vector<uint8_t>> Tous(uint32_t code) const {
    std::vector<std::vector<uint8_t>> r;
    for (const TRecu& x : Recus)
      if (x.Code == code) r.push_back(x.Donnees);
    return r;
  }

  size_t Nombre(uint32_t code) const {
    size_t n = 0;
    for (const TRecu& x : Recus) n += x.Code == code;
    return n;
  }

  TInterlocuteurServeur* Interlocuteur() {
    if (!interlocuteur_) interlocuteur_.reset(Nouveau<TInterlocuteurServeur>(&client_, 0));
    return interlocuteur_.get();
  }

  // The orders the server sends are kept (class name and request part),
  // never run.
  void GarderOrdres() {
    tcp_->ExecuterOrdreReseau = [this](TCommunicationTcp&, const TypeInfosEchange&, const TypeNomOrdreReseau& nom,
                                       int32_t, const uint8_t* d, uint32_t n) {
      OrdresRecus.emplace_back(nom.Texte(), std::string(reinterpret_cast<const char*>(d), n));
    };
  }

  TWzClientServeur& Composant() { return client_; }
  TCommunicationTcpClient& Tcp() { return *tcp_; }
  TypeInfosEchange Adresse() { return tcp_->AdresseConnexion(0); }

  std::vector<uint8_t> Host;
  std::vector<TRecu> Recus;
  std::vector<std::string> Reponses;
  std::vector<std::vector<uint8_t>> DonneesReponses;
  std::vector<std::pair<std::string, std::string>> OrdresRecus;
  std::vector<std::pair<uint8_t, std::string>> Flux;
  std::vector<uint8_t> Refus;
  std::string CleSession;
  int Cause = -1;

 private:
  static bool Decrypter(const std::string& cle, const uint8_t* d, size_t n, uint8_t* sortie, size_t taille) {
    TClassCryptageClientServeur c;
    c.Sens = TClassCryptageClientServeur::kSensDecrypter;
    c.TexteCle = cle;
    c.DefinirEntree(d, n);
    std::vector<uint8_t> clair(c.TailleSortie());
    const bool ok = !clair.empty() && c.Traiter(clair.data());
    std::memcpy(sortie, clair.data(), std::min(taille, clair.size()));
    return ok && clair.size() == taille;
  }

  struct TLiberer {
    void operator()(TInterlocuteur* i) const { i->Liberer(); }
  };
  TWzClientServeur client_;
  TCommunicationTcpClient* tcp_ = nullptr;
  std::unique_ptr<TInterlocuteurServeur, TLiberer> interlocuteur_;
  bool pret_ = false;
  size_t pris_ = 0;
};

}  // namespace tq
