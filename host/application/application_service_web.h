// TApplicationServiceWeb: the web-service program's application object. Its
// construction makes the HTTP server with its journals, GET routes and
// compressor; CreerFiches makes the SOAP front, which installs the SOAP
// handler while the server runs.
#pragma once

#include <memory>
#include <string>

#include "replica/base/application_netlib.h"

namespace tq {

class TWzServeurHttp;
class TLogHttpCommun;
class TTraceHttpCommun;
class TTraitementRequeteWsdlServiceWeb;
class TTraitementRequeteConsultationJournalHttp;
class TFicheVrexPrincipal;

class TApplicationServiceWeb : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationServiceWeb, TApplicationNetlib)
  TApplicationServiceWeb();
  ~TApplicationServiceWeb() override;

  TWzServeurHttp& ServeurHttp() { return *serveur_; }
  TLogHttpCommun& LogHttp() { return *log_; }
  TTraceHttpCommun& TraceHttp() { return *trace_; }
  TTraitementRequeteWsdlServiceWeb& Wsdl() { return *wsdl_; }
  TTraitementRequeteConsultationJournalHttp& ConsultationLog() { return *consultationLog_; }
  TTraitementRequeteConsultationJournalHttp& ConsultationTrace() { return *consultationTrace_; }

  // The program's data modules, first to last; freed in the reverse order.
  void CreerFiches();
  void LibererFiches();
  // Null outside CreerFiches .. LibererFiches.
  TFicheVrexPrincipal* FicheVrexPrincipal() { return ficheVrex_.get(); }

  // The Authorization value the SOAP calls must carry ("Basic " and the
  // Base64 of the server's own login); empty, every call is refused.
  void SetAutorisationSoap(std::string autorisation) { autorisationSoap_ = std::move(autorisation); }

  // The data modules go before the bases.
  void Finaliser() override;

 private:
  void CreerJournaux();
  void CreerAiguillages();
  void CreerCompresseurs();

  std::unique_ptr<TWzServeurHttp> serveur_;
  Ref<TLogHttpCommun> log_;
  Ref<TTraceHttpCommun> trace_;
  // Routes of the server, which owns them.
  TTraitementRequeteWsdlServiceWeb* wsdl_ = nullptr;
  TTraitementRequeteConsultationJournalHttp* consultationLog_ = nullptr;
  TTraitementRequeteConsultationJournalHttp* consultationTrace_ = nullptr;
  std::unique_ptr<TFicheVrexPrincipal> ficheVrex_;
  std::string autorisationSoap_;
};

}  // namespace tq
