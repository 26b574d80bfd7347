/*
 * Carries out the operations on rooms and room groups: changing a room count, moving rooms to
 * another site, labelling them, and filling or emptying a group. The usual path reads the stored
 * record, refuses by raising a result object, then changes the copy in memory and writes it back,
 * so the lines after a refusal count on not being reached. The table variants hand the single-room
 * method to ModifierTableau as a lambda. The site move and the two group operations open a
 * TGardeTransaction, because they write several articles that must agree.
 */
#include "services/business/service_salle.h"

#include "base/core/ressources.h"
#include "base/resultats/catalogue.h"
#include "model/entities/cours.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/walks/compteurs_salles.h"
#include "services/framework/creation_services.h"
#include "services/framework/operation_service.h"
#include "services/framework/protection_salle.h"
#include "services/framework/proxy_auto.h"

namespace tq {

namespace {

constexpr int kDroitSalles = 29;

// A count of 1 is a plain room, so the smallest group has a count of 2.
bool EstSalleGroupe(const TypeRessourceMemoire& r) { return r.Salle.NombreSalles > 1; }

// The refusal of each code of EvaluerModificationNombreSalles that refuses.
void RefuserNombreSalles(int32_t code) {
  // The cases need no break because RefuserAvec raises instead of returning; if it returned,
  // control would run on into the next refusal. A code without a case counts as accepted, and
  // ModifierNombreSalles goes on to write the new count.
  switch (code) {
    case kNombreSallesRessourceDansGroupe:
      RefuserAvec<TResultatBaseRessourceDansGroupe>();
    case kNombreSallesRessourceErronee:
      RefuserAvec<TResultatBaseRessourceErronnee>();
    case kNombreSallesTropFaible:
      RefuserAvec<TResultatBaseNombreSallesTropFaible>();
    case kNombreSallesPlusDUneSalleUtilisee:
      RefuserAvec<TResultatBasePlusDUneSalleUtilisee>();
    case kNombreSallesPlusDUneSalleSimultanee:
      RefuserAvec<TResultatBasePlusDUneSalleSimultanee>();
    case kNombreSallesGroupeNonVide:
      RefuserAvec<TResultatBaseGroupeDeSalleNonVide>();
    default:
      return;
  }
}

}  // namespace

void TServiceSalle::LireSalle(uint32_t salle, uint32_t options, TypeRessourceMemoire& r) {
  LireRessource(salle, options, r);
  if (r.Genre != GenreSalle) RefuserAvec<TResultatBaseContexteIncorrect>();
}

Ref<IResultat> TServiceSalle::Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                                    uint32_t& ANumeroCree) {
  TOperationService operation;
  // Its failures are raised; what it returns is not the caller's.
  Ref<IResultat> ignore = CreerRessource(TypeGenreRessource::Salle, ACode, ANom, "", 0, true, AEffectif, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSalle::ModifierNombreSalles(uint32_t ANumeroRessource, uint32_t ANombreSalles) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitSalles);
  if (EstSalleProtegeePourService(ANumeroRessource)) RefuserAvec<TResultatBaseArticleProtege>();
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, kRefuserArticleParDefaut, r);
  // This comes before the genre test, so a count of 0 on a resource that is not a room is reported
  // as an impossible modification, not as a wrong context.
  if (ANombreSalles == 0) RefuserAvec<TResultatBaseModificationImpossible>();
  if (r.Genre != GenreSalle) RefuserAvec<TResultatBaseContexteIncorrect>();
  const int32_t code = EvaluerModificationNombreSalles(ANumeroRessource, ANombreSalles);
  // Codes above kNombreSallesGroupeNonVide end the call quietly, with neither a refusal nor a
  // write. The test must stay ahead of RefuserNombreSalles, whose default branch would let such a
  // code through to ModifierArticle.
  if (code > kNombreSallesGroupeNonVide) return nullptr;
  RefuserNombreSalles(code);
  r.Salle.NombreSalles = ANombreSalles;
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

Ref<IResultat> TServiceSalle::ModifierNBSalleDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                       uint32_t ANbSalle, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption,
                         [&](uint32_t a) { return ModifierNombreSalles(a, ANbSalle); }, true);
}

// Depth-first walk from a room down through the groups it contains. The set is shared by reference
// across the whole recursion, so the first caller must pass it empty; it also ends the walk if
// groups contain each other.
void TServiceSalle::DeplacerSalle(uint32_t salle, uint32_t site, std::set<uint32_t>& visitees) {
  // A group reached again through another is not walked twice.
  if (!visitees.insert(salle).second) return;
  TypeRessourceMemoire r;
  LireSalle(salle, 0, r);
  // A room already on the site is not rewritten, and the walk goes no deeper from it. If group 10
  // holds rooms 11 and 12 and a table lists all three, the call for 10 moves them all, and the
  // calls for 11 and 12 stop here.
  if (r.Salle.Site == site) return;
  r.Salle.Site = site;
  ModifierArticle(GetNetRessource(), salle, &r);
  // Only the room's number is passed, not r, so the new site has to be stored before this call.
  ActualiserCoursDeSalle(salle);
  if (!EstSalleGroupe(r)) return;
  std::vector<uint32_t> salles;
  ListerSallesDuGroupe(salle, salles);
  for (uint32_t s : salles) DeplacerSalle(s, site, visitees);
}

Ref<IResultat> TServiceSalle::ModifierSite(uint32_t ANumeroRessource, uint32_t ANumeroSite) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitSalles);
  // Checked once for the whole walk, since DeplacerSalle writes the site number without looking at
  // it.
  VerifierArticle(GetNetSite(), ANumeroSite, 0);
  std::set<uint32_t> visitees;
  DeplacerSalle(ANumeroRessource, ANumeroSite, visitees);
  return resultat;
}

Ref<IResultat> TServiceSalle::ModifierSiteDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                    uint32_t ANumeroSite, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ModifierTableau(ATableauRessources, AOption, [&](uint32_t a) { return ModifierSite(a, ANumeroSite); }, true);
}

Ref<IResultat> TServiceSalle::AjouterLibelleSalle(uint32_t ANumeroRessource, const std::string& ALibelle,
                                                  uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireSalle(ANumeroRessource, 0, r);
  // The room is read first, so a resource of another genre is refused as a wrong context whether
  // or not the user holds the right.
  TOperationService::VerifierDroit(kDroitSalles);
  TNetLibelleSalle* libelles = GetNetLibelleSalle();
  TypeLibelleSalleMemoire l;
  InitialiserLibelle(l);
  l.Ressource = ANumeroRessource;
  if (const uint32_t existant = ChercherLibelleSalle(ANumeroRessource)) {
    // The stored label replaces the initialised one in l, so only its text changes and its other
    // fields are written back as they were. ANumeroCree then receives the existing number: if the
    // room's label is article 40, the caller gets 40 and no article is created.
    LireArticle(libelles, existant, 0, &l);
    l.Libelle = ChaineCourte73DeTexte(ALibelle);
    ModifierArticle(libelles, existant, &l);
    ANumeroCree = existant;
    return nullptr;
  }
  l.Libelle = ChaineCourte73DeTexte(ALibelle);
  CreerArticle(libelles, &l, ANumeroCree);
  return nullptr;
}

Ref<IResultat> TServiceSalle::EffacerLibelleSalle(uint32_t ANumeroRessource) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  // Read through LireRessource, not LireSalle, so resources of other genres are accepted too; the
  // room right is asked only when the resource is a room. Without a label the call succeeds and
  // deletes nothing.
  if (r.Genre == GenreSalle) TOperationService::VerifierDroit(kDroitSalles);
  if (const uint32_t libelle = ChercherLibelleSalle(ANumeroRessource))
    SupprimerArticle(GetNetLibelleSalle(), libelle);
  return nullptr;
}

Ref<IResultat> TServiceSalle::ModifierGroupeDeSalleDuTableau(const std::vector<uint32_t>& ATableauSalles,
                                                             uint32_t ANumeroGroupe, TypeOptionOperationTableau) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  operation.VerifierDroitAjoute(kDroitSalles);
  if (ANumeroGroupe) {
    TypeRessourceMemoire g;
    LireSalle(ANumeroGroupe, 0, g);
    if (!EstSalleGroupe(g)) RefuserAvec<TResultatBaseNombreSallesTropFaible>();
    // For a group of 5 with 3 rooms linked, 2 places are free and a table of 3 rooms is refused.
    // With 6 linked, the unsigned subtraction 5 - 6 would wrap to a huge value, which is why the
    // count is also compared directly in the next test.
    const uint64_t libres = g.Salle.NombreSalles - static_cast<uint64_t>(CompterSallesDuGroupe(ANumeroGroupe));
    if (g.Salle.NombreSalles < CompterSallesDuGroupe(ANumeroGroupe) || libres < ATableauSalles.size())
      RefuserAvec<TResultatBaseNombreSallesTropFaible>();
  }
  for (uint32_t salle : ATableauSalles) {
    uint32_t ancien = 0;
    // The old link goes before the new one is made, so a room passing from one group to another is
    // not linked to both.
    if (ChercherContenantUniqueMemeGenre(salle, GenreSalle, ancien))
      Ref<IResultat> ignore = SupprimerRelationsEntreLesRessources(ancien, salle);
    if (ANumeroGroupe) {
      uint32_t cree = 0;
      Ref<IResultat> ignore = CreerRelationRessources(ANumeroGroupe, salle, cree, false);
    }
  }
  return resultat;
}

Ref<IResultat> TServiceSalle::DissocierLesSallesDuGroupe(uint32_t ANumeroGroupeDeSalles) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  operation.VerifierDroitAjoute(kDroitSalles);
  TypeRessourceMemoire g;
  LireSalle(ANumeroGroupeDeSalles, 0, g);
  if (g.Salle.NombreSalles == 1) RefuserAvec<TResultatBaseModificationImpossible>();
  std::vector<uint32_t> salles;
  salles.reserve(100);
  // The rooms are copied into a local list before the first relation is deleted, so the loop does
  // not depend on relations it is removing. The 100 reserved above is only a starting capacity;
  // the vector grows past it if needed.
  ListerSallesDuGroupe(ANumeroGroupeDeSalles, salles);
  for (uint32_t s : salles) Ref<IResultat> ignore = SupprimerRelationsEntreLesRessources(ANumeroGroupeDeSalles, s);
  return resultat;
}

Ref<IResultat> TServiceSalle::ModifierEmailResponsable(uint32_t ANumeroRessource, const std::string& AEmail) {
  TOperationService operation;
  TOperationService::VerifierDroit(kDroitSalles);
  if (EstSalleProtegeePourService(ANumeroRessource)) RefuserAvec<TResultatBaseArticleProtege>();
  TypeRessourceMemoire r;
  LireSalle(ANumeroRessource, kRefuserArticleParDefaut, r);
  r.Salle.EmailResponsable = Type_ChaineCourte50::DepuisTexte(AEmail);
  ModifierArticle(GetNetRessource(), ANumeroRessource, &r);
  return nullptr;
}

void TServiceSalle::DeclarerProxies() {
  DeclarerProxy(IServiceSalle::IID, NouveauProxyArticles(InfoInterface<IServiceSalle>()));
}

TQ_DECLARER_CLASSE(TServiceSalle);

namespace {
// The constant exists for its initialiser, which registers the service's factory during static
// initialisation.
const bool gSalleRecense = RecenserService(36, &FabriquerService<TServiceSalle>);
}  // namespace

}  // namespace tq
