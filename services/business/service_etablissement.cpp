/*
 * Creates establishments and changes their fields, each change being a read, an edit in memory and
 * a write of the whole article. The public setters only supply the edit, as a lambda, and the
 * private Modifier does the rest, so the refusal of the default establishment is kept in one
 * place. The kind is the one field checked against another table before the edit. Calls return a
 * null result on success, and refusals come from the article helpers. The end of the file
 * registers the service with the framework.
 */
#include "services/business/service_etablissement.h"

#include "model/entities/etablissements.h"
#include "replica/base/net_xi.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"

namespace tq {

Ref<IResultat> TServiceEtablissement::Creer(uint32_t ARangEtablissement, const std::string& ANumeroRNE,
                                            uint32_t& ANumeroCree) {
  TOperationService operation;
  TNetEtablissement* etablissements = GetNetEtablissement();
  TypeEtablissementMemoire e;
  // The article is initialised first, so fields the caller does not supply have defined values
  // when it is stored.
  TEtablissement::Initialiser(e);
  e.Rang = ARangEtablissement;
  e.NumeroRNE = Type_ChaineCourte8::DepuisTexte(ANumeroRNE);
  CreerArticle(etablissements, &e, ANumeroCree);
  return nullptr;
}

// The callback receives the article as just read and must touch only its own field, since
// everything in it is written back. It runs synchronously, which is why the setters may capture
// their parameters by reference.
Ref<IResultat> TServiceEtablissement::Modifier(uint32_t etablissement,
                                               const std::function<void(TypeEtablissementMemoire&)>& changer) {
  TOperationService operation;
  TNetEtablissement* etablissements = GetNetEtablissement();
  TypeEtablissementMemoire e;
  // The refusal happens at the read, before the callback runs, so a default establishment is never
  // edited even in memory.
  LireArticle(etablissements, etablissement, kRefuserArticleParDefaut, &e);
  changer(e);
  ModifierArticle(etablissements, etablissement, &e);
  return nullptr;
}

Ref<IResultat> TServiceEtablissement::ModifierNom(uint32_t ANumeroEtablissement, const std::string& ANom) {
  return Modifier(ANumeroEtablissement, [&](TypeEtablissementMemoire& e) { e.Nom = Type_ChaineCourte255::DepuisTexte(ANom); });
}

Ref<IResultat> TServiceEtablissement::ModifierRangEtablissement(uint32_t ANumeroEtablissement,
                                                                uint32_t ARangEtablissement) {
  return Modifier(ANumeroEtablissement, [&](TypeEtablissementMemoire& e) { e.Rang = ARangEtablissement; });
}

Ref<IResultat> TServiceEtablissement::ModifierAdresse(uint32_t ANumeroEtablissement, const std::string& AAdresse) {
  return Modifier(ANumeroEtablissement,
                  [&](TypeEtablissementMemoire& e) { e.Adresse = Type_ChaineCourte255::DepuisTexte(AAdresse); });
}

Ref<IResultat> TServiceEtablissement::ModifierGenreEtablissement(uint32_t ANumeroEtablissement,
                                                                 uint32_t ANumeroGenreEtablissement) {
  TOperationService operation;
  // The kind is verified before the establishment is read, so an unknown kind is refused with
  // nothing touched. kAccepterNul is what lets 0 through as "no kind".
  VerifierArticle(GetNetGenreEtablissement(), ANumeroGenreEtablissement, kAccepterNul);
  return Modifier(ANumeroEtablissement, [&](TypeEtablissementMemoire& e) { e.Genre = ANumeroGenreEtablissement; });
}

Ref<IResultat> TServiceEtablissement::ModifierNumeroRNE(uint32_t ANumeroEtablissement, const std::string& ANumeroRNE) {
  return Modifier(ANumeroEtablissement,
                  [&](TypeEtablissementMemoire& e) { e.NumeroRNE = Type_ChaineCourte8::DepuisTexte(ANumeroRNE); });
}

Ref<IResultat> TServiceEtablissement::ModifierCP(uint32_t ANumeroEtablissement, const std::string& ACodePostal) {
  return Modifier(ANumeroEtablissement,
                  [&](TypeEtablissementMemoire& e) { e.CodePostal = Type_ChaineCourte5::DepuisTexte(ACodePostal); });
}

Ref<IResultat> TServiceEtablissement::ModifierVille(uint32_t ANumeroEtablissement, const std::string& AVille) {
  return Modifier(ANumeroEtablissement,
                  [&](TypeEtablissementMemoire& e) { e.Ville = Type_ChaineCourte30::DepuisTexte(AVille); });
}

Ref<IResultat> TServiceEtablissement::ModifierTelSecretariat(uint32_t ANumeroEtablissement,
                                                             const std::string& ATelSecretariat) {
  return Modifier(ANumeroEtablissement, [&](TypeEtablissementMemoire& e) {
    e.TelSecretariat = Type_ChaineCourte20::DepuisTexte(ATelSecretariat);
  });
}

Ref<IResultat> TServiceEtablissement::ModifierFax(uint32_t ANumeroEtablissement, const std::string& AFax) {
  return Modifier(ANumeroEtablissement,
                  [&](TypeEtablissementMemoire& e) { e.Fax = Type_ChaineCourte20::DepuisTexte(AFax); });
}

Ref<IResultat> TServiceEtablissement::ModifierOrigineConstruction(uint32_t ANumeroEtablissement,
                                                                  uint8_t AOrigineConstruction) {
  return Modifier(ANumeroEtablissement,
                  [&](TypeEtablissementMemoire& e) { e.OrigineConstruction = AOrigineConstruction; });
}

Ref<IResultat> TServiceEtablissement::ModifierCheminExportVornexa(uint32_t ANumeroEtablissement, const std::string&) {
  return Modifier(ANumeroEtablissement, [](TypeEtablissementMemoire&) {});
}

void TServiceEtablissement::DeclarerProxies() {
  DeclarerProxy(IServiceEtablissement::IID, NouveauProxyArticles(InfoInterface<IServiceEtablissement>()));
}

TQ_DECLARER_CLASSE(TServiceEtablissement);

namespace {
// The constant exists for its initialiser, which runs during static initialisation and registers
// the factory under number 49. That number has to stay distinct from those of the other services.
const bool gEtablissementRecense = RecenserService(49, &FabriquerService<TServiceEtablissement>);
}  // namespace

}  // namespace tq
