/*
 * Counts the operations nested on the current base, tests user rights and applies one operation to
 * a list of articles. A TOperationService holds the base's counter one higher for its lifetime,
 * and VerifierDroitAjoute reads that counter to test at the outermost level only. ExecuterTableau
 * runs Boucle, inside a transaction when asked, and Boucle feeds results and EResultat failures to
 * a collector whose Retour gives the final result. The last functions build a service proxy from
 * an interface description, then set the serialisers its annotations ask for.
 */
#include "services/framework/operation_service.h"

#include <algorithm>
#include <memory>

#include "base/containers/arrays.h"
#include "base/resultats/catalogue.h"
#include "model/base/sup_net_base.h"
#include "net/utilisateurs/droits_utilisateur.h"
#include "replica/base/net_xi.h"
#include "services/framework/info_methode.h"
#include "services/framework/info_type.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/serialisateurs.h"
#include "services/framework/serialisateurs_articles.h"
#include "services/framework/services_base.h"
#include "services/framework/services_tq.h"

namespace tq {

TQ_RESSOURCE(OperationService, RS_SansBaseCourante, "Aucune base courante pour l'opération.");

TOperationService::TOperationService() : base_(GetBaseCourante()) {
  // Raising before the increment keeps the count right, because the destructor does not run for an
  // object whose constructor raised.
  if (!base_) RefuserOperation(ChargerRessource(OperationService_RS_SansBaseCourante));
  ++base_->Contexte().ProfondeurOperations();
}

// base_ is the base found at construction, so the decrement reaches the counter that was raised
// even if another base has become current since.
TOperationService::~TOperationService() { --base_->Contexte().ProfondeurOperations(); }

uint32_t TOperationService::Profondeur() const { return base_->Contexte().ProfondeurOperations(); }

bool AvecDroitOperation(int droit) {
  return droit == 30 ? AvecDroitCreerCours() : AvecDroitUtilisateurCourant(droit);
}

void TOperationService::VerifierDroit(int droit) {
  if (AvecDroitOperation(droit)) return;
  throw EResultat(Ref<IResultat>(Nouveau<TResultatBaseDroitsInsuffisants>()));
}

void TOperationService::VerifierDroitAjoute(int droit) const {
  // An operation started from within another runs at depth 2 or more and skips the test.
  if (Profondeur() == 1) VerifierDroit(droit);
}

void AjouterEchecAuCollecteur(TResultatOperationTableau& collecteur, const EResultat& e, uint32_t article,
                              TypeOptionOperationTableau option) {
  // An exception without a result is still the article's failure.
  if (const_cast<EResultat&>(e).GetResultat())
    collecteur.AjouterResultatDe(e, article, option);
  else
    collecteur.AjouterResultat(TErreur::Create(e.Message()), article, option);
}

namespace {

TResultatOperationTableau* NouveauCollecteur(TGenreOperationTableau genre) {
  switch (genre) {
    case TGenreOperationTableau::Suppression:
      return Nouveau<TResultatBaseSuppressionTableauPartielle>();
    case TGenreOperationTableau::Creation:
      return Nouveau<TResultatBaseCreationTableauPartielle>();
    case TGenreOperationTableau::Modification:
      break;
  }
  return Nouveau<TResultatBaseModificationTableauPartielle>();
}

Ref<IResultat> Boucle(TNetXi* table, const std::vector<uint32_t>& articles, TypeOptionOperationTableau option,
                      const TOperationArticle& operation, const TOptionsExecutionTableau& options) {
  TResultatOperationTableau* collecteur = NouveauCollecteur(options.genre);
  // Holds the collector until it is handed back or raised; any other way
  // out releases it.
  Ref<IResultat> garde(collecteur);
  if (table) collecteur->SetTable(table->Handle());
  std::vector<uint32_t> crees;
  for (uint32_t article : articles) {
    Ref<IResultat> resultat;
    uint32_t cree = 0;
    // Only the operation is inside the try. What the collector itself raises, from the handler or
    // from the end of the loop body, leaves the loop instead of being recorded as an article's
    // failure.
    try {
      resultat = operation(article, cree);
    } catch (const EResultat& e) {
      if (Ref<IResultat> r = const_cast<EResultat&>(e).GetResultat();
          options.refusSansErreur && r && r->EstAnnulation()) {
        // The qualified call adds the result through TResultat, without the article and the
        // option. The option is not consulted in this branch, so the loop goes on even under
        // OOT_AnnulerSiErreur.
        collecteur->TResultat::AjouterResultat(r.get());
        collecteur->AjouterArticleRefuse(article);
        continue;
      }
      AjouterEchecAuCollecteur(*collecteur, e, article, option);
      continue;
    }
    // 0 means that no article was made. An operation that raises adds nothing here, whatever it
    // had set.
    if (cree) crees.push_back(cree);
    collecteur->AjouterResultat(resultat.get(), article, option);
  }
  if (options.crees) {
    // Sorting puts equal numbers side by side, which unique needs: 7, 3, 7 becomes 3, 7.
    std::sort(crees.begin(), crees.end());
    crees.erase(std::unique(crees.begin(), crees.end()), crees.end());
    *options.crees = std::move(crees);
  }
  Ref<IResultat> retour;
  collecteur->Retour(retour, option);
  return retour;
}

}  // namespace

Ref<IResultat> ExecuterTableau(TNetXi* table, const std::vector<uint32_t>& articles,
                               TypeOptionOperationTableau option, const TOperationArticle& operation,
                               const TOptionsExecutionTableau& options) {
  // A transaction needs both a service and OOT_AnnulerSiErreur; under another option the loop runs
  // without opening one here.
  if (!options.transactionAutour || option != OOT_AnnulerSiErreur)
    return Boucle(table, articles, option, operation, options);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*options.transactionAutour, resultat);
  resultat = Boucle(table, articles, option, operation, options);
  return resultat;
}

std::vector<uint32_t> ArticlesDuTableau(const TArrayOfNumero* tableau) {
  std::vector<uint32_t> articles;
  if (!tableau) return articles;
  articles.reserve(static_cast<size_t>(tableau->GetNombreElements()));
  for (int32_t i = 0; i < tableau->GetNombreElements(); ++i) articles.push_back(tableau->GetElements(i));
  return articles;
}

void DeclarerSerialisateursArticles(TProxyAutoServiceInvocable* proxy, const TInfoInterfaceService& info) {
  for (const TInfoMethodeInterface& m : info.Methodes) {
    TInfoMethode* methode = proxy->ChercherMethode(m.Nom);
    // Flags of 0 leave those the method already has.
    if (methode && m.IndicateursAppel) methode->SetIndicateursAppel(m.IndicateursAppel);
    for (const TInfoParametreInterface& p : m.Parametres) {
      // Without an annotation the parameter keeps the serialiser it already has.
      if (p.Annotation == TypeAnnotationParametre::Aucune) continue;
      TInfoParametre* parametre = methode ? methode->ChercherParametre(p.Nom) : nullptr;
      if (!parametre) continue;
      if (p.Annotation == TypeAnnotationParametre::Flux)
        parametre->SetSerialisateur(Nouveau<TSerialisateurParametreStream>(false, nullptr, false));
      else if (p.Annotation == TypeAnnotationParametre::Numero)
        parametre->SetSerialisateur(TSerialisateurNumeroArticle::Creer(p.Table, kAccepterNul));
      else if (p.Type && p.Type->Tableau)
        parametre->SetSerialisateur(TSerialisateurDynArrayNumerosArticles::Creer(p.Table));
      else
        parametre->SetSerialisateur(TSerialisateurTableauNumerosArticles::Creer(p.Table));
    }
  }
}

TProxyServiceInvocable* NouveauProxyArticles(const TInfoInterfaceService& info) {
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(info);
  // DeclarerInterface rebuilds the method list, so it must run before the serialisers are set. The
  // loop climbs through the parents because each call handles the methods of one interface only.
  for (const TInfoInterfaceService* i = &info; i; i = i->Parent) DeclarerSerialisateursArticles(proxy, *i);
  return proxy;
}

}  // namespace tq
