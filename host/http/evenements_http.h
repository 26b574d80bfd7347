// The events that the HTTP server sends at each step of a request and when it
// starts or stops, the journal interface, and the manager that hands every
// event to the registered journals. Events point at what they describe and
// own none of it. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/objet_interfacable.h"

namespace tq {

class TWzServeurHttp;
class TWzConnexionHttp;
class TReponseHttp;

enum TTypeEvenementHttp : uint8_t {
  kActivationHttp = 0,
  kErreurActivationHttp = 1,
  kDesactivationHttp = 2,
  kLigneEnteteLue = 3,
  kReceptionEnteteRequeteHttp = 4,
  kReceptionDonneesRequeteHttp = 5,
  kEnvoiReponseHttp = 6,
};

class TEvenementHttp {
 public:
  explicit TEvenementHttp(uint8_t type) : type_(type) {}
  virtual ~TEvenementHttp() = default;
  uint8_t Type() const { return type_; }

 private:
  uint8_t type_;
};

class TEvenementServeur : public TEvenementHttp {
 public:
  TEvenementServeur(uint8_t type, TWzServeurHttp& serveur) : TEvenementHttp(type), Serveur(serveur) {}
  TWzServeurHttp& Serveur;
};

class TActivationHttp : public TEvenementServeur {
 public:
  explicit TActivationHttp(TWzServeurHttp& s) : TEvenementServeur(kActivationHttp, s) {}
};

class TErreurActivationHttp : public TEvenementServeur {
 public:
  TErreurActivationHttp(TWzServeurHttp& s, std::exception_ptr e) : TEvenementServeur(kErreurActivationHttp, s), Erreur(e) {}
  std::exception_ptr Erreur;
};

class TDesactivationHttp : public TEvenementServeur {
 public:
  explicit TDesactivationHttp(TWzServeurHttp& s) : TEvenementServeur(kDesactivationHttp, s) {}
};

class TEvenementConnexion : public TEvenementHttp {
 public:
  TEvenementConnexion(uint8_t type, TWzConnexionHttp& c) : TEvenementHttp(type), Connexion(c) {}
  TWzConnexionHttp& Connexion;
};

class TLigneEnteteLue : public TEvenementConnexion {
 public:
  TLigneEnteteLue(TWzConnexionHttp& c, std::string_view ligne) : TEvenementConnexion(kLigneEnteteLue, c), Ligne(ligne) {}
  std::string Ligne;
};

class TReceptionEnteteRequeteHttp : public TEvenementConnexion {
 public:
  explicit TReceptionEnteteRequeteHttp(TWzConnexionHttp& c) : TEvenementConnexion(kReceptionEnteteRequeteHttp, c) {}
};

class TReceptionDonneesRequeteHttp : public TEvenementConnexion {
 public:
  explicit TReceptionDonneesRequeteHttp(TWzConnexionHttp& c) : TEvenementConnexion(kReceptionDonneesRequeteHttp, c) {}
};

class TEnvoiReponseHttp : public TEvenementConnexion {
 public:
  TEnvoiReponseHttp(TWzConnexionHttp& c, const TReponseHttp& r, const std::string& entete)
      : TEvenementConnexion(kEnvoiReponseHttp, c), Reponse(r), Entete(entete) {}
  const TReponseHttp& Reponse;
  const std::string& Entete;  // the header text as sent, its empty line included
};

struct IJournalHttp : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6C1E0B7A-3F52-4D8E-9A41-2B7D5E90C3F4}");
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  virtual bool Accepte(const TEvenementHttp& e) = 0;
  virtual void Ecrire(const TEvenementHttp& e) = 0;
};

class TGestionnaireJournauxHttp {
 public:
  void Ajouter(Ref<IJournalHttp> journal);
  size_t Nombre() const { return journaux_.size(); }
  IJournalHttp* Journal(size_t i) const { return journaux_[i].journal.get(); }
  // Some journal writes: without one the server makes no events at all.
  bool UnActif() const;
  // Each active journal that accepts the event writes it, in registration
  // order; then the event is freed. A journal that raises is skipped (the
  // request goes on) and reported once to the program's log.
  void Notifier(std::unique_ptr<TEvenementHttp> e);

 private:
  struct TEntree {
    Ref<IJournalHttp> journal;
    bool signale = false;
  };
  std::vector<TEntree> journaux_;
};

// A notable event of the HTTP server in the program's log (only when that
// log exists).
void JournaliserServeurHttp(const std::string& description, const std::string& detail);

}  // namespace tq
