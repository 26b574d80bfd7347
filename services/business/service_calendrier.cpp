/*
 * Calendars are handled here as whole records: an operation checks the right, reads the article
 * into a local record, changes it there and writes it back through the table. Deletion differs,
 * because other data refers to a calendar: it runs under a transaction guard and calls the
 * resource and personalisation services before the article goes. The array form repeats the single
 * deletion for each number. The last lines declare the proxy and register the factory through
 * which the service is obtained.
 */
#include "services/business/service_calendrier.h"

#include <cstring>

#include "base/resultats/catalogue.h"
#include "model/entities/calendrier.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

namespace {
constexpr int kDroitCalendriers = 48;
}  // namespace

Ref<IResultat> TServiceCalendrier::Creer(const std::string& ALibelle, uint32_t ANumeroModele,
                                         uint32_t& ANumeroCree) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCalendriers);
  TNetCalendrier* calendriers = GetNetCalendrier();
  TypeCalendrierMemoire c;
  // Number 0 stands for no model. With a model its whole record is the starting point, so what the
  // new calendar does not override below comes from it.
  if (ANumeroModele)
    LireArticle(calendriers, ANumeroModele, 0, &c);
  else
    InitialiserCalendrier(c);
  SetLibelleCalendrier(c, ALibelle);
  CreerArticle(calendriers, &c, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceCalendrier::Modifier(uint32_t ANumeroCalendrier, TObjetNetArticle* ACalendrier) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCalendriers);
  TNetCalendrier* calendriers = GetNetCalendrier();
  // Another table's record would be copied over a calendar's.
  if (!ACalendrier || !ACalendrier->Enregistrement() || ACalendrier->NomTable() != TNetCalendrier::Description().Nom)
    Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  TypeCalendrierMemoire c;
  LireArticle(calendriers, ANumeroCalendrier, 0, &c);
  // The copy below covers the whole record, these two fields included, so they are set aside and
  // put back: if the stored Numero is 7 and the received one 3, 7 is written.
  const int32_t numero = c.Numero;
  const uint32_t ident = c.Ident;
  std::memcpy(&c, ACalendrier->Enregistrement(), sizeof c);
  c.Numero = numero;
  c.Ident = ident;
  ModifierArticle(calendriers, ANumeroCalendrier, &c);
  return nullptr;
}

Ref<IResultat> TServiceCalendrier::ModifierLibelle(uint32_t ANumeroCalendrier, const std::string& ALibelle) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCalendriers);
  TNetCalendrier* calendriers = GetNetCalendrier();
  TypeCalendrierMemoire c;
  LireArticle(calendriers, ANumeroCalendrier, kRefuserArticleParDefaut, &c);
  SetLibelleCalendrier(c, ALibelle);
  ModifierArticle(calendriers, ANumeroCalendrier, &c);
  return nullptr;
}

Ref<IResultat> TServiceCalendrier::Supprimer(uint32_t ANumeroCalendrier) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCalendriers);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetCalendrier* calendriers = GetNetCalendrier();
  // Checked ahead of the reassignments, so a refusal comes before any resource has been touched.
  VerifierArticle(calendriers, ANumeroCalendrier, kRefuserArticleParDefaut);
  // The users move to the default calendar while the old one still exists; afterwards they would
  // refer to a deleted number. With no user, the resource service is not even asked for.
  if (std::vector<uint32_t> ressources; ListerRessourcesDuCalendrier(ANumeroCalendrier, ressources) > 0) {
    const uint32_t parDefaut = calendriers->NumeroCalendrierParDefaut();
    Ref<IServiceRessource> service;
    GetServiceRessourceDeListe(ListeProxies(), service);
    for (uint32_t r : ressources) service->ModifierCalendrier(r, parDefaut);
  }
  Ref<IServicePersonnalisationCursus> personnalisations;
  GetServicePersonnalisationCursusDeListe(ListeProxies(), personnalisations);
  personnalisations->EnleverTousDeCalendrier(ANumeroCalendrier, OOT_AnnulerSiErreur);
  SupprimerArticle(calendriers, ANumeroCalendrier);
  return resultat;
}

Ref<IResultat> TServiceCalendrier::SupprimerTableau(const std::vector<uint32_t>& ATableauCalendriers,
                                                    TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitCalendriers);
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // The second argument of the callback is ignored, since a deletion yields no other number.
  return ExecuterTableau(
      GetNetCalendrier(), ATableauCalendriers, AOption, [this](uint32_t a, uint32_t&) { return Supprimer(a); },
      options);
}

void TServiceCalendrier::DeclarerProxies() {
  DeclarerProxy(IServiceCalendrier::IID, NouveauProxyArticles(InfoInterface<IServiceCalendrier>()));
}

TQ_DECLARER_CLASSE(TServiceCalendrier);

namespace {
// Initialised for its side effect: the factory is registered under 9 while static objects are
// built.
const bool gCalendrierRecense = RecenserService(9, &FabriquerService<TServiceCalendrier>);
}  // namespace

}  // namespace tq
