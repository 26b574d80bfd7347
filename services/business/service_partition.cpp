/*
 * Creates, copies, renames and deletes the partitions of a class, and keeps their TD groups and
 * options in step. Names are cut to the stored length both when they are written and before they
 * are searched for, so the two forms match. The array methods run the single-item ones through
 * ExecuterTableau, and those working on classes share SurChaqueClasse. Creation and deletion end
 * by assigning the colours of the class's partitions again, which is why both need the class
 * number.
 */
#include "services/business/service_partition.h"

#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/partition.h"
#include "model/entities/ressource.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/proxy_auto.h"
#include "services/interfaces/service_ressource.h"

namespace tq {

namespace {

// Must stay equal to the capacity of Type_ChaineCourte30, since numbered names are cut with this
// constant and plain ones by that type.
constexpr size_t kLongueurNomPartition = 30;

// The round trip through the short string gives the name exactly as a record would hold it.
std::string NomPartitionCoupe(const std::string& nom) { return Type_ChaineCourte30::DepuisTexte(nom).Texte(); }

}  // namespace

// The digits replace the end of a long name instead of being cut off: for a 30-character name and
// k = 12, the first 28 characters are kept and "12" follows. A short name is kept whole, so "TD"
// with k = 2 gives "TD2".
std::string TServicePartition::NomCopiePartition(const std::string& nom, uint32_t k) {
  const std::string coupe = NomPartitionCoupe(nom);
  if (k <= 1) return coupe;
  const std::string chiffres = std::to_string(k);
  return coupe.substr(0, kLongueurNomPartition - chiffres.size()) + chiffres;
}

Ref<IResultat> TServicePartition::Creer(const std::string& ANom, uint32_t ANumeroClasse, uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // The guard is given resultat, which is declared before it and therefore outlives it.
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire classe;
  LireArticle(GetNetRessource(), ANumeroClasse, kRefuserArticleParDefaut, &classe);
  // Only a resource of genre GenreClasse can own a partition; a TD group or an option is refused
  // here, before anything is written.
  if (classe.Genre != GenreClasse) RefuserAvec<TResultatBaseContexteIncorrect>();
  TypePartitionMemoire p;
  InitialiserPartition(p);
  p.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  p.Classe = ANumeroClasse;
  CreerArticle(GetNetPartition(), &p, ANumeroCree);
  // Runs after the creation so that the new partition is among those given a colour.
  AttribuerCouleursPartitions(ANumeroClasse);
  return resultat;
}

Ref<IResultat> TServicePartition::SurChaqueClasse(TArrayOfNumero* classes, TypeOptionOperationTableau option,
                                                  const std::function<Ref<IResultat>(uint32_t)>& operation) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  options.transactionAutour = this;
  // The items are classes: the collector names their table.
  return ExecuterTableau(
      GetNetRessource(), ArticlesDuTableau(classes), option, [&](uint32_t c, uint32_t&) { return operation(c); },
      options);
}

Ref<IResultat> TServicePartition::CreerPourTableauClasse(const std::string& ANom, TArrayOfNumero* ATableauClasse,
                                                         TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return SurChaqueClasse(ATableauClasse, AOption, [&](uint32_t classe) {
    // The number of each new partition is dropped: the array form reports only the overall result.
    uint32_t cree = 0;
    return Creer(ANom, classe, cree);
  });
}

Ref<IResultat> TServicePartition::DupliquerPourLaClasseNumero(uint32_t ANumeroPartition, uint32_t ANumeroClasse,
                                                              uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // A failed copy of a TD leaves no half-copied partition.
  TGardeTransaction transaction(*this, resultat);
  VerifierArticle(GetNetRessource(), ANumeroClasse, 0);
  TypePartitionMemoire source;
  LireArticle(GetNetPartition(), ANumeroPartition, 0, &source);
  const std::string nom = source.Nom.Texte();
  ANumeroCree = 0;
  // An existing partition of the name is taken as it is; a failed creation
  // is raised at once (the names would be tried for ever).
  for (uint32_t k = 1;; ++k) {
    // The search ignores case. If the class already has "A" and "a2", a copy of "A" tries k = 1
    // and 2, finds both taken and is created as "A3". Only an unnamed source reuses the partition
    // it finds, instead of going on to a numbered name.
    const std::string candidat = NomCopiePartition(nom, k);
    ANumeroCree = ChercherPartitionParNomSansCasse(ANumeroClasse, candidat);
    if (ANumeroCree) {
      if (nom.empty()) break;
      continue;
    }
    resultat = Creer(candidat, ANumeroClasse, ANumeroCree);
    break;
  }
  Ref<IServiceRessource> ressources;
  GetServiceRessourceDeListe(ListeProxies(), ressources);
  // Both lists are complete before the first copy is made, so the new groups cannot lengthen the
  // loop, even if the target is the source partition itself.
  std::vector<uint32_t> tds, options;
  ListerTDsDePartition(ANumeroPartition, tds);
  ListerOptionsDePartition(ANumeroPartition, options);
  for (const std::vector<uint32_t>* liste : {&tds, &options})
    for (uint32_t r : *liste) {
      uint32_t copie = 0;
      Ref<IResultat> ignore = ressources->Dupliquer(r, ANumeroCree, copie);
    }
  return resultat;
}

Ref<IResultat> TServicePartition::ModifierNom(uint32_t ANumeroPartition, const std::string& ANom) {
  TOperationService operation;
  TypePartitionMemoire p;
  LireArticle(GetNetPartition(), ANumeroPartition, 0, &p);
  p.Nom = Type_ChaineCourte30::DepuisTexte(ANom);
  ModifierArticle(GetNetPartition(), ANumeroPartition, &p);
  return nullptr;
}

Ref<IResultat> TServicePartition::ModifierNomPourTableauClasses(TArrayOfNumero* ATableauClasse,
                                                                const std::string& AAncienNom,
                                                                const std::string& ANouveauNom,
                                                                TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return SurChaqueClasse(ATableauClasse, AOption, [&](uint32_t classe) {
    // The old name is cut like the stored ones, so a 35-character name still finds the partition
    // saved under its first 30 characters.
    const uint32_t p = ChercherPartitionParNomSansCasse(classe, NomPartitionCoupe(AAncienNom));
    // A class without a partition of the old name counts as a failed item, and AOption decides
    // what that means for the others.
    if (!p) RefuserAvec<TResultatBaseArticleInexistant>();
    return ModifierNom(p, ANouveauNom);
  });
}

Ref<IResultat> TServicePartition::Supprimer(uint32_t ANumeroPartition) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // TD groups deleted before a failure come back with it.
  TGardeTransaction transaction(*this, resultat);
  // The record is read before the deletion because its class number is still needed afterwards for
  // the colours.
  TypePartitionMemoire p;
  LireArticle(GetNetPartition(), ANumeroPartition, 0, &p);
  Ref<IServiceRessource> ressources;
  GetServiceRessourceDeListe(ListeProxies(), ressources);
  std::vector<uint32_t> tds, options;
  ListerTDsDePartition(ANumeroPartition, tds);
  ressources->SupprimerTableau(tds, OOT_AnnulerSiErreur);
  // The options are listed only once the TD groups are gone, so the list shows what that deletion
  // left.
  ListerOptionsDePartition(ANumeroPartition, options);
  ressources->SupprimerTableau(options, OOT_AnnulerSiErreur);
  SupprimerArticle(GetNetPartition(), ANumeroPartition);
  AttribuerCouleursPartitions(p.Classe);
  return resultat;
}

Ref<IResultat> TServicePartition::SupprimerTableau(TArrayOfNumero* ATableauPartitions,
                                                   TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // No surrounding transaction is set in the options here, unlike in SurChaqueClasse; each
  // Supprimer opens its own guard.
  return ExecuterTableau(
      GetNetPartition(), ArticlesDuTableau(ATableauPartitions), AOption,
      [&](uint32_t p, uint32_t&) { return Supprimer(p); }, options);
}

void TServicePartition::DeclarerProxies() {
  DeclarerProxy(IServicePartition::IID, NouveauProxyArticles(InfoInterface<IServicePartition>()));
}

TQ_DECLARER_CLASSE(TServicePartition);

namespace {
// The constant exists for its initialiser, which registers the factory with number 25 when the
// program loads.
const bool gPartitionRecense = RecenserService(25, &FabriquerService<TServicePartition>);
}  // namespace

}  // namespace tq
