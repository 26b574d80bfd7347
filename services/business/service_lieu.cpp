#include "services/business/service_lieu.h"

#include <cmath>

#include "base/resultats/catalogue.h"
#include "model/entities/eleve.h"
#include "model/entities/jour_ferie.h"
#include "model/entities/lieu.h"
#include "model/entities/modalite_admission.h"
#include "model/entities/pays.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_eleve.h"

namespace tq {

namespace {

// A period must be a pair of dates, the first not after the last.
void VerifierPeriode(double debut, double fin) {
  if (!std::isfinite(debut) || !std::isfinite(fin) || debut > fin)
    Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
}

}  // namespace

// --------------------------------------------------------------- the places

Ref<IResultat> TServiceLieu::Creer(const std::string& ALibelle, uint32_t ANumeroPays, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeLieuMemoire l;
  InitialiserLieu(l);
  l.Libelle = Type_ChaineCourte30::DepuisTexte(ALibelle);
  VerifierArticle(GetNetPays(), ANumeroPays, kAccepterNul);
  l.Pays = ANumeroPays;
  CreerArticle(GetNetLieu(), &l, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceLieu::ModifierLibelle(uint32_t ANumeroLieu, const std::string& ALibelle) {
  TOperationService operation;
  ChangerArticle<TypeLieuMemoire>(GetNetLieu(), ANumeroLieu, 0,
                                  [&](TypeLieuMemoire& l) { l.Libelle = Type_ChaineCourte30::DepuisTexte(ALibelle); });
  return nullptr;
}

Ref<IResultat> TServiceLieu::ModifierPays(uint32_t ANumeroLieu, uint32_t ANumeroPays) {
  TOperationService operation;
  ChangerArticle<TypeLieuMemoire>(GetNetLieu(), ANumeroLieu, 0, [&](TypeLieuMemoire& l) {
    VerifierArticle(GetNetPays(), ANumeroPays, kAccepterNul);
    l.Pays = ANumeroPays;
  });
  return nullptr;
}

Ref<IResultat> TServiceLieu::ModifierPaysTableau(const std::vector<uint32_t>& ATableauLieux, uint32_t ANumeroPays,
                                                 TypeOptionOperationTableau AOption) {
  return ExecuterTableau(GetNetLieu(), ATableauLieux, AOption,
                         [this, ANumeroPays](uint32_t l, uint32_t&) { return ModifierPays(l, ANumeroPays); });
}

Ref<IResultat> TServiceLieu::Supprimer(uint32_t ANumeroLieu) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetLieu* lieux = GetNetLieu();
  VerifierArticle(lieux, ANumeroLieu, 0);
  std::vector<uint32_t> nes, habitants;
  ListerElevesNesALieu(ANumeroLieu, nes);
  ListerElevesDeVille(ANumeroLieu, habitants);
  if (!nes.empty() || !habitants.empty()) {
    Ref<IServiceEleve> eleves;
    GetServiceEleveDeListe(ListeProxies(), eleves);
    if (!nes.empty()) eleves->ModifierLieuTableau(nes, 0, OOT_AnnulerSiErreur);
    if (!habitants.empty()) eleves->ModifierVilleTableau(habitants, 0, OOT_AnnulerSiErreur);
  }
  SupprimerArticle(lieux, ANumeroLieu);
  return resultat;
}

void TServiceLieu::DeclarerProxies() {
  DeclarerProxy(IServiceLieu::IID, NouveauProxyArticles(InfoInterface<IServiceLieu>()));
}

// ------------------------------------------------------ the admission modes

Ref<IResultat> TServiceModaliteAdmission::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeModaliteAdmissionMemoire m;
  InitialiserModaliteAdmission(m);
  m.Libelle = Type_ChaineCourte60::DepuisTexte(ALibelle);
  CreerArticle(GetNetModaliteAdmission(), &m, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceModaliteAdmission::ModifierLibelle(uint32_t ANumeroModaliteAdmission,
                                                          const std::string& ALibelleModalite) {
  TOperationService operation;
  ChangerArticle<TypeModaliteAdmissionMemoire>(
      GetNetModaliteAdmission(), ANumeroModaliteAdmission, 0,
      [&](TypeModaliteAdmissionMemoire& m) { m.Libelle = Type_ChaineCourte60::DepuisTexte(ALibelleModalite); });
  return nullptr;
}

Ref<IResultat> TServiceModaliteAdmission::Supprimer(uint32_t ANumeroModaliteAdmission) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetModaliteAdmission* modalites = GetNetModaliteAdmission();
  VerifierArticle(modalites, ANumeroModaliteAdmission, 0);
  if (std::vector<uint32_t> eleves; ListerElevesDeModaliteAdmission(ANumeroModaliteAdmission, eleves) > 0) {
    Ref<IServiceEleve> service;
    GetServiceEleveDeListe(ListeProxies(), service);
    service->ModifierModaliteAdmissionTableau(eleves, 0, OOT_AnnulerSiErreur);
  }
  SupprimerArticle(modalites, ANumeroModaliteAdmission);
  return resultat;
}

void TServiceModaliteAdmission::DeclarerProxies() {
  DeclarerProxy(IServiceModaliteAdmission::IID, NouveauProxyArticles(InfoInterface<IServiceModaliteAdmission>()));
}

// ------------------------------------------------------------- the holidays

Ref<IResultat> TServiceJourFerie::Ajouter(double ADebut, double AFin, uint32_t& ANumeroCree) {
  TOperationService operation;
  ANumeroCree = 0;
  VerifierPeriode(ADebut, AFin);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetJourFerie* jours = GetNetJourFerie();
  std::vector<uint32_t> touches;
  TypeJourFerieMemoire j;
  ViderEnregistrementJourFerie(j);
  jours->FusionnerPeriode(ADebut, AFin, touches, j.DateDebut, j.DateFin);
  for (const uint32_t t : touches) SupprimerArticle(jours, t);
  CreerArticle(jours, &j, ANumeroCree);
  return resultat;
}

Ref<IResultat> TServiceJourFerie::Supprimer(uint32_t ANumeroJourFerie) {
  TOperationService operation;
  TNetJourFerie* jours = GetNetJourFerie();
  VerifierArticle(jours, ANumeroJourFerie, kRefuserArticleParDefaut);
  SupprimerArticle(jours, ANumeroJourFerie);
  return nullptr;
}

Ref<IResultat> TServiceJourFerie::AppliquerCalcul(double debut, double fin, double finCalcul, TCalculJours calcul) {
  TOperationService operation;
  VerifierPeriode(debut, fin);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetJourFerie* jours = GetNetJourFerie();
  std::vector<uint32_t> supprimes;
  TypeListeModifsJours modifs;
  (jours->*calcul)(debut, finCalcul, supprimes, modifs);
  // The deletions first, then the changes in their order (a new period for
  // article 0).
  for (const uint32_t s : supprimes) SupprimerArticle(jours, s);
  for (TypeModifJour& m : modifs) {
    if (m.Article) {
      ModifierArticle(jours, m.Article, &m.Enregistrement);
    } else {
      uint32_t cree = 0;
      CreerArticle(jours, &m.Enregistrement, cree);
    }
  }
  return resultat;
}

Ref<IResultat> TServiceJourFerie::SupprimerPeriode(double ADebut, double AFin) {
  return AppliquerCalcul(ADebut, AFin, AFin, &TNetJourFerie::CalculerSuppressionPeriode);
}

Ref<IResultat> TServiceJourFerie::SupprimerHorsDates(double ADebut, double AFin) {
  // The computation takes the day after the last one kept.
  return AppliquerCalcul(ADebut, AFin, AFin + 1, &TNetJourFerie::CalculerSuppressionHorsDates);
}

void TServiceJourFerie::DeclarerProxies() {
  DeclarerProxy(IServiceJourFerie::IID, NouveauProxyArticles(InfoInterface<IServiceJourFerie>()));
}

TQ_DECLARER_CLASSE(TServiceLieu);
TQ_DECLARER_CLASSE(TServiceModaliteAdmission);
TQ_DECLARER_CLASSE(TServiceJourFerie);

namespace {
const bool gLieuRecense = RecenserService(20, &FabriquerService<TServiceLieu>);
const bool gModaliteAdmissionRecense = RecenserService(22, &FabriquerService<TServiceModaliteAdmission>);
const bool gJourFerieRecense = RecenserService(19, &FabriquerService<TServiceJourFerie>);
}  // namespace

}  // namespace tq
