/*
 * Creates, relabels and deletes the records that classify establishments. Creation fills a local
 * record, from a model or from a label, and hands it to CreerArticle; relabelling reads the whole
 * record, changes one field and writes it back. Deletion also rewrites the establishments that use
 * the kind, so it alone opens a transaction.
 */
#include "services/business/service_genre_etablissement.h"

#include <cstring>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/etablissements.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/objet_net_article.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceGenreEtablissement::CreerSurModele(TObjetNetArticle* AGenreEtablissement,
                                                          uint32_t& ANumeroCree) {
  TOperationService operation;
  TNetGenreEtablissement* genres = GetNetGenreEtablissement();
  // Another table's record would be copied over a kind's.
  if (!AGenreEtablissement || !AGenreEtablissement->Enregistrement() ||
      AGenreEtablissement->NomTable() != TNetGenreEtablissement::Description().Nom)
    Ref<IResultat>(Nouveau<TResultatBaseContexteIncorrect>())->Declencher();
  // The copy relies on the tests above: the table's name vouches for the record's layout, and the
  // model itself is left untouched.
  TypeGenreEtablissementMemoire g;
  std::memcpy(&g, AGenreEtablissement->Enregistrement(), sizeof g);
  CreerArticle(genres, &g, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceGenreEtablissement::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeGenreEtablissementMemoire g;
  // Every field gets its starting value first, since the caller supplies a label and nothing else.
  TGenreEtablissement::Initialiser(g);
  g.Libelle = Type_ChaineCourte25::DepuisTexte(ALibelle);
  CreerArticle(GetNetGenreEtablissement(), &g, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceGenreEtablissement::Supprimer(uint32_t ANumeroGenreEtablissement, bool) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetGenreEtablissement* genres = GetNetGenreEtablissement();
  // kRefuserArticleParDefaut is not passed here, unlike in ModifierLibelle, and the unnamed bool
  // has no effect.
  VerifierArticle(genres, ANumeroGenreEtablissement, 0);
  // Its establishments go to the kind of empty label first.
  const uint32_t vide = NumeroGenreEtablissementVide();
  // If the kind of empty label is 7, deleting 3 moves its establishments to 7, while deleting 7
  // itself leaves them with 0, since they cannot be sent to the article about to go.
  const uint32_t remplacant = vide == ANumeroGenreEtablissement ? 0 : vide;
  TNetEtablissement* etablissements = GetNetEtablissement();
  // The numbers are gathered before anything is written, so that the index is not walked while its
  // articles are being modified. Without an index the list stays empty and the deletion still goes
  // on.
  std::vector<uint32_t> concernes;
  if (etablissements->GetXi()) {
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, etablissements->GetXi(), TNetEtablissement::kIndexRang);
    for (const void* adresse = nullptr; XiIterateurSuivantAdresse(it, adresse);)
      if (static_cast<const TypeEtablissementMemoire*>(adresse)->Genre == ANumeroGenreEtablissement)
        concernes.push_back(it.Article);
  }
  for (uint32_t e : concernes) {
    TypeEtablissementMemoire lu;
    // The full record is read again because ModifierArticle is given a full record: only Genre
    // must differ.
    LireArticle(etablissements, e, 0, &lu);
    lu.Genre = remplacant;
    ModifierArticle(etablissements, e, &lu);
  }
  // Comes last, once the establishments found no longer refer to the kind.
  SupprimerArticle(genres, ANumeroGenreEtablissement);
  return resultat;
}

Ref<IResultat> TServiceGenreEtablissement::ModifierLibelle(uint32_t ANumeroGenreEtablissement,
                                                           const std::string& ALibelle) {
  TOperationService operation;
  TNetGenreEtablissement* genres = GetNetGenreEtablissement();
  TypeGenreEtablissementMemoire g;
  LireArticle(genres, ANumeroGenreEtablissement, kRefuserArticleParDefaut, &g);
  g.Libelle = Type_ChaineCourte25::DepuisTexte(ALibelle);
  ModifierArticle(genres, ANumeroGenreEtablissement, &g);
  return nullptr;
}

void TServiceGenreEtablissement::DeclarerProxies() {
  DeclarerProxy(IServiceGenreEtablissement::IID, NouveauProxyArticles(InfoInterface<IServiceGenreEtablissement>()));
}

TQ_DECLARER_CLASSE(TServiceGenreEtablissement);

namespace {
// The constant exists for its initialiser, which registers the service's factory under number 48
// when the program's statics are set up.
const bool gGenreEtablissementRecense = RecenserService(48, &FabriquerService<TServiceGenreEtablissement>);
}  // namespace

}  // namespace tq
