#include "host/application/application_service_web.h"

#include "host/http/compression_http.h"
#include "host/http/serveur_wz_http.h"
#include "host/journaux/consultation_journal_http.h"
#include "host/journaux/journal_http_commun.h"
#include "host/publication/fiche_vrex_principal.h"
#include "host/publication/traitement_requete_service_web.h"

namespace tq {

TApplicationServiceWeb::TApplicationServiceWeb() {
  TParametresServeurHttp p;
  p.Adresse = "0.0.0.0";
  p.Port = 8080;  // the front sets the port of the settings at each start
  serveur_ = std::make_unique<TWzServeurHttp>(std::move(p));
  serveur_->SetClasseConnexion<TConnexionServiceWeb>();
  CreerJournaux();
  CreerAiguillages();
  CreerCompresseurs();
}

TApplicationServiceWeb::~TApplicationServiceWeb() {
  LibererFiches();
  serveur_->Desactiver();
}

void TApplicationServiceWeb::CreerJournaux() {
  log_ = Nouveau<TLogHttpCommun>();
  trace_ = Nouveau<TTraceHttpCommun>();
  serveur_->Journaux().Ajouter(Ref<IJournalHttp>(log_.get()));
  serveur_->Journaux().Ajouter(Ref<IJournalHttp>(trace_.get()));
}

void TApplicationServiceWeb::CreerAiguillages() {
  auto wsdl = std::make_unique<TTraitementRequeteWsdlServiceWeb>();
  auto log = std::make_unique<TTraitementRequeteConsultationJournalHttp>(*log_, "text/html");
  auto trace = std::make_unique<TTraitementRequeteConsultationJournalHttp>(*trace_, "text/plain");
  wsdl_ = wsdl.get();
  consultationLog_ = log.get();
  consultationTrace_ = trace.get();
  TAiguilleurHttp& a = serveur_->Aiguilleur();
  constexpr uint8_t get = TAiguilleurHttp::kMethodeGet;
  a.AjouterLienUrl(get, "", std::make_unique<TTraitementRequeteAccueilServiceWeb>());
  a.AjouterLienUrl(get, "manuel", std::make_unique<TTraitementRequeteAideServiceWeb>());
  a.AjouterLienUrl(get, "appels", std::make_unique<TTraitementRequetePrimitiveServiceWeb>());
  a.AjouterLienUrl(get, "wsdl", std::move(wsdl));
  a.AjouterLienUrl(get, "log.html", std::move(log));
  a.AjouterLienUrl(get, "trace.html", std::move(trace));
  a.SetTraitementParDefaut(get, std::make_unique<TTraitementRequeteAccueilServiceWeb>());
}

void TApplicationServiceWeb::CreerCompresseurs() {
  serveur_->Compresseurs().Ajouter(Ref<ICompresseurHttp>(Nouveau<TZCompresseurHttp>()));
}

void TApplicationServiceWeb::CreerFiches() {
  if (ficheVrex_) return;
  ficheVrex_ = std::make_unique<TFicheVrexPrincipal>(*serveur_, *wsdl_, [this] { return autorisationSoap_; });
  ficheVrex_->SetJournaux(log_.get(), trace_.get());
}

void TApplicationServiceWeb::LibererFiches() {
  if (!ficheVrex_) return;
  // Stopping removes the SOAP handler, which refers to the front's invoker.
  ficheVrex_->ArreterServeurHttp();
  ficheVrex_.reset();
}

void TApplicationServiceWeb::Finaliser() {
  LibererFiches();
  TApplicationNetlib::Finaliser();
}

}  // namespace tq
