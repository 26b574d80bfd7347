// Request handlers: the server (TWzServeurHttp) finds one through its router
// and calls Executer, which checks access and then fills in the answer. One
// handler object serves every request of its route: handlers hold no
// per-request state.
#pragma once

#include <string>
#include <string_view>

#include "base/flux/flux_fichier.h"
#include "base/temps/date_heure.h"
#include "platform/http/serveur_http.h"

namespace tq {

class TWzConnexionHttp;
class TReponseHttp;

class TTraitementRequeteHttp {
 public:
  virtual ~TTraitementRequeteHttp() = default;
  // True here. A refusal sets the answer (401, 403...) and the flags.
  virtual bool VerifierAcces(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r);
  // Fills in the answer and sets the flags to hgWillSendMySelf.
  virtual void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) = 0;
  virtual std::string ComposerMessageErreur(std::string_view message, std::string_view detail);
  // Traiter when VerifierAcces lets the request in.
  virtual void Executer(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r);
};

// Answers with the content of a file: 404 when it is missing, 304 when the
// client's copy (If-Modified-Since) is current.
class TTraitementRequeteHttpFichier : public TTraitementRequeteHttp {
 public:
  void Traiter(TWzConnexionHttp& c, THttpGetFlag& flags, TReponseHttp& r) override;
  virtual std::string GetNomFichier(TWzConnexionHttp& c) = 0;
  virtual bool EstModifie(TWzConnexionHttp& c, TFileStream& fichier);
  // By extension without its dot, case counts; "application/binary" for any other.
  virtual std::string GetTypeMime(std::string_view extension);

  // A file's last-write date at the precision of an HTTP date (the second),
  // so that a client's copy dated from our Last-Modified compares equal.
  static TDateTime DateFichierHttp(const std::string& nom);
};

// The common base of the page and service-description handlers.
class TTraitementRequeteServiceWeb : public TTraitementRequeteHttp {};

}  // namespace tq
