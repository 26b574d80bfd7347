/*
 * Classes are resources of one genre, so these operations work on resource records and test the
 * genre themselves. The main work is keeping the links between parts in step with a class setting:
 * turning it on makes links compulsory, turning it off lists the links concerned and makes them
 * optional through one shared helper. Links inside a class and links between classes follow the
 * same pattern in two separate methods. Removing a teacher's preferred diplomas is independent of
 * this.
 */
#include "services/business/service_classe.h"

#include "base/resultats/catalogue.h"
#include "model/entities/liens_partie.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/ressource.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"

namespace tq {

namespace {

constexpr int kDroitLiensClasses = 20;

}  // namespace

// Hands over to the resource creation with the genre Classe. The new number comes back through
// ANumeroCree, and the returned result is null.
Ref<IResultat> TServiceClasse::Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                                     uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> ignore = CreerRessource(TypeGenreRessource::Classe, ACode, ANom, "", 0, true, AEffectif, ANumeroCree);
  return nullptr;
}

void TServiceClasse::RendreFacultatifs(const std::vector<uint32_t>& liensPartie) {
  TNetLiensPartie* liens = GetNetLiensPartie();
  for (uint32_t l : liensPartie) {
    TypeLienPartieMemoire lien;
    // The link is read only to learn its two resources: the change is made by that pair, not by
    // the link's number.
    LireArticle(liens, l, 0, &lien);
    ModifierObligatoireLiensEntreLesRessources(lien.Ressource1, lien.Ressource2, false);
  }
}

Ref<IResultat> TServiceClasse::ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitLiensClasses);
  TypeRessourceMemoire c;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, c);
  // Any resource number can be read by the line above, so the genre is tested before the class
  // fields of the record are used.
  if (c.Genre != GenreClasse) RefuserAvec<TResultatBaseContexteIncorrect>();
  // Asking for the value already stored ends here, with neither the record nor the links written.
  if (bool(c.Eleves.LiensSelonEleves) == ALiensSelonEleves) return resultat;
  c.Eleves.LiensSelonEleves = ALiensSelonEleves;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &c);
  if (ALiensSelonEleves) {
    RendreObligatoiresLiensClasse(ANumeroRessource);
    return resultat;
  }
  std::vector<uint32_t> internes;
  ListerLiensPartieInternes(ANumeroRessource, internes);
  RendreFacultatifs(internes);
  return resultat;
}

Ref<IResultat> TServiceClasse::ModifierLiensSelonElevesDuTableauDeClasses(const std::vector<uint32_t>& ATableauClasses,
                                                                          bool ALiensSelonEleves,
                                                                          TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // Each class goes through the single operation, with its own right check and transaction guard.
  return ModifierTableau(
      ATableauClasses, AOption, [&](uint32_t c) { return ModifierLiensSelonEleves(c, ALiensSelonEleves); }, true);
}

Ref<IResultat> TServiceClasse::ModifierLiensAutresClasses(bool ALiensSelonEleves) {
  TOperationService operation;
  // The right of class links, which a caller could otherwise go round.
  operation.VerifierDroitAjoute(kDroitLiensClasses);
  if (ALiensSelonEleves) {
    RendreObligatoiresLiensEntreClasses();
    return nullptr;
  }
  std::vector<uint32_t> externes;
  ListerLiensPartieExternes(externes);
  RendreFacultatifs(externes);
  return nullptr;
}

Ref<IResultat> TServiceClasse::SupprimerDiplomePreferentiel(uint32_t ANumeroProfesseur) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // A failure half way would leave some links removed.
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire p;
  LireRessource(ANumeroProfesseur, kRefuserArticleParDefaut, p);
  if (p.Genre != GenreProfesseur) RefuserAvec<TResultatBaseContexteIncorrect>();
  // The numbers are gathered before the first removal, so the loop does not walk the links it is
  // removing.
  std::vector<uint32_t> diplomes;
  DiplomesDuProfesseur(ANumeroProfesseur, diplomes);
  for (uint32_t d : diplomes) SupprimerLienDiplomePreferentiel(ANumeroProfesseur, d);
  return resultat;
}

void TServiceClasse::DeclarerProxies() {
  DeclarerProxy(IServiceClasse::IID, NouveauProxyArticles(InfoInterface<IServiceClasse>()));
}

TQ_DECLARER_CLASSE(TServiceClasse);

namespace {
const bool gClasseRecense = RecenserService(11, &FabriquerService<TServiceClasse>);
}  // namespace

}  // namespace tq
