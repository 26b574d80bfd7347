// The students' membership in resources, and their deletion.
#include <algorithm>
#include <set>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/courriers.h"
#include "model/entities/eleve.h"
#include "model/entities/famille.h"
#include "model/entities/liens_partie.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/sms.h"
#include "services/business/cascades.h"
#include "services/business/service_eleve.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_courrier_envoye.h"
#include "services/interfaces/service_ressource.h"
#include "services/interfaces/service_sms.h"

namespace tq {

namespace {

constexpr int kDroitSupprimerEleves = 25;

// The right an insertion into a resource of that genre asks; 0 for none.
int DroitInsertion(uint8_t genre) {
  // A group yields 0 and callers then skip the check, so insertion into a group and removal from
  // it ask no right of their own here. Any other genre asks the right that modifying such a
  // resource asks.
  return genre == GenreGroupe ? 0 : TServiceRessource::DroitModification(genre);
}

Ref<IServiceRessource> ServiceRessources(TListeProxiesServicesInvocables* liste) {
  Ref<IServiceRessource> service;
  GetServiceRessourceDeListe(liste, service);
  return service;
}

}  // namespace

// The resource is read before any right is tested because its genre decides which right applies.
// The insertion check both decides whether the student may enter and fills the list of resources
// to link. The membership is then created, the headcount recalculated and the links added.
// ANumeroCree receives the number of the membership, not of the student or the resource.
Ref<IResultat> TServiceEleve::InsererDansLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                     uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // Locals are destroyed in reverse order, so resultat has to be declared before the guard to
  // which it is given. Everything from here to the return belongs to one transaction, and a
  // refusal leaves no membership without its links.
  TGardeTransaction transaction(*this, resultat);
  TypeRessourceMemoire r;
  LireArticle(GetNetRessource(), ANumeroRessource, 0, &r);
  VerifierArticle(GetNetEleve(), ANumeroEleve, 0);
  if (const int droit = DroitInsertion(r.Genre)) TOperationService::VerifierDroit(droit);
  std::vector<uint32_t> aLier;
  if (!VerifierInsertionEleveDansRessource(ANumeroEleve, ANumeroRessource, aLier))
    RefuserAvec<TResultatBaseCreationImpossible>();
  TypeRelationRessourceEleveMemoire lien;
  InitialiserRelationRessourceEleve(lien);
  // The genre is copied into the membership, which lets RetirerDeLaRessource choose its right and
  // its branch without reading the resource.
  lien.Genre = r.Genre;
  lien.Ressource = ANumeroRessource;
  lien.Eleve = ANumeroEleve;
  CreerArticle(GetNetRelationRessourceEleve(), &lien, ANumeroCree);
  Ref<IServiceRessource> ressources = ServiceRessources(ListeProxies());
  // The recalculation comes after the creation, otherwise the new member would not be counted.
  ressources->MettreAJourEffectifCalcule(ANumeroRessource);
  uint32_t liens = 0;
  // aLier was filled by the insertion check above. With OOT_AnnulerSiErreur a failed link is not
  // tolerated as a partial success.
  ressources->AjouterLiensAvecTableauRessources(ANumeroRessource, aLier, liens, OOT_AnnulerSiErreur, true);
  return resultat;
}

Ref<IResultat> TServiceEleve::InsererTableauDansLaRessource(const std::vector<uint32_t>& ATableauEleves,
                                                            uint32_t ANumeroRessource,
                                                            TypeOptionOperationTableau AOption) {
  // Each student goes through a full insertion with its own checks and transaction. The number of
  // the created membership stays in a local and is not passed on to the caller.
  return ExecuterTableau(GetNetEleve(), ATableauEleves, AOption, [&](uint32_t e, uint32_t&) {
    uint32_t lien = 0;
    return InsererDansLaRessource(e, ANumeroRessource, lien);
  });
}

// A nonzero resource means insertion, and 0 means leaving the class. For a student in class 12 and
// group 30, a call with 0 removes only 12, along with the class parts that RetirerDeLaRessource
// removes with it.
Ref<IResultat> TServiceEleve::ModifierDiplome(uint32_t ANumeroEleve, uint32_t ANumeroRessource) {
  TOperationService operation;
  // This right is asked on both branches; the insertion or removal below may ask for the genre's
  // right as well.
  TOperationService::VerifierDroit(kDroitModifierEleves);
  TypeEleveMemoire e;
  LireArticle(GetNetEleve(), ANumeroEleve, 0, &e);
  if (ANumeroRessource) {
    VerifierArticle(GetNetRessource(), ANumeroRessource, 0);
    uint32_t lien = 0;
    InsererDansLaRessource(ANumeroEleve, ANumeroRessource, lien);
    return nullptr;
  }
  if (!EstEleveDansUneClasse(ANumeroEleve)) return nullptr;
  std::vector<uint32_t> ressources;
  ListerRessourcesDeEleve(ANumeroEleve, ressources);
  for (const uint32_t r : ressources) {
    TypeRessourceMemoire res;
    LireArticle(GetNetRessource(), r, 0, &res);
    // Passing false keeps the links between parts and only makes them non-mandatory where no other
    // student justifies them.
    if (res.Genre == GenreClasse) RetirerDeLaRessource(ANumeroEleve, r, false);
  }
  return nullptr;
}

Ref<IResultat> TServiceEleve::ModifierDiplomeDuTableau(const std::vector<uint32_t>& ATableauEleves,
                                                       uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) {
  return ExecuterTableau(GetNetEleve(), ATableauEleves, AOption,
                         [&](uint32_t e, uint32_t&) { return ModifierDiplome(e, ANumeroRessource); });
}

// Tells whether some student other than the given one belongs to both resources, by walking the
// two sorted lists together. With {3, 5, 9} and {5, 9} and student 5, 3 is passed over, the match
// on 5 is ignored and the match on 9 returns true. Without the 9s the answer is false.
bool TServiceEleve::ExisteAutreEleveDansLesDeuxRessources(uint32_t ressource1, uint32_t ressource2, uint32_t eleve) {
  std::vector<uint32_t> a, b;
  ListerElevesDeRessource(ressource1, a);
  ListerElevesDeRessource(ressource2, b);
  // The walk advances the side with the smaller number, which finds the common ones only if both
  // lists are ascending.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end();) {
    if (*i < *j) {
      ++i;
    } else if (*j < *i) {
      ++j;
    } else {
      // The given student is still a member while his removal is being prepared, so his own match
      // must not count.
      if (*i != eleve) return true;
      ++i;
      ++j;
    }
  }
  return false;
}

// Loosens the link between two parts once the departing student was the last to need it. The link
// may be stored in either direction, so both are searched, and lien holds whichever was found. If
// another common student remains, nothing changes.
void TServiceEleve::RelacherLienPartie(uint32_t ressource, uint32_t liee, bool supprimerLiensAuto, uint32_t eleve) {
  TypeLienPartieMemoire lien;
  if (!ChercherLienPartie(ressource, liee, false, lien) && !ChercherLienPartie(liee, ressource, false, lien)) return;
  if (ExisteAutreEleveCommun(ressource, liee, eleve)) return;
  Ref<IServiceRessource> ressources = ServiceRessources(ListeProxies());
  // Without automatic deletion the link survives but is no longer mandatory. With it, only a
  // mandatory link is deleted, and an optional one stays as it is.
  if (!supprimerLiensAuto)
    ressources->ModifierObligatoireLiensEntreLesRessources(ressource, liee, false);
  else if (lien.Obligatoire)
    ressources->SupprimerLien(ressource, liee, true);
}

// Leaving a class first takes the student out of its TDs and options by recursion, whereas leaving
// a TD or an option loosens its links to other parts. The links listed as external are then
// refused, kept or deleted, and only after that does the membership itself go. A refusal at any
// point undoes the whole removal, including the parts already left.
Ref<IResultat> TServiceEleve::RetirerDeLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                   bool ASupprimerLiensAuto) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRelationRessourceEleve* table = GetNetRelationRessourceEleve();
  const uint32_t numeroLien = GetRelationRessourceEleve(ANumeroRessource, ANumeroEleve);
  TypeRelationRessourceEleveMemoire lien;
  LireArticle(table, numeroLien, 0, &lien);
  // The insertion's right, which the removal named none of.
  if (const int droit = DroitInsertion(lien.Genre)) operation.VerifierDroitAjoute(droit);
  if (lien.Genre == GenreClasse) {
    std::vector<uint32_t> parties;
    ListerTDsEleveDeClasse(ANumeroRessource, ANumeroEleve, parties);
    // A membership of genre TD or option takes the other branch, so the recursion stops one level
    // down.
    for (const uint32_t td : parties) RetirerDeLaRessource(ANumeroEleve, td, ASupprimerLiensAuto);
    ListerOptionsEleveDeClasse(ANumeroRessource, ANumeroEleve, parties);
    for (const uint32_t o : parties) RetirerDeLaRessource(ANumeroEleve, o, ASupprimerLiensAuto);
  } else if (lien.Genre == GenreTD || lien.Genre == GenreOption) {
    std::vector<uint32_t> liees;
    ListerRessourcesLieesParLiensPartie(ANumeroRessource, false, false, liees);
    for (const uint32_t l : liees) RelacherLienPartie(ANumeroRessource, l, ASupprimerLiensAuto, ANumeroEleve);
  }
  std::vector<uint32_t> externes;
  ListerLiensPartieDeRessource(ANumeroRessource, true, externes);
  TNetLiensPartie* liensPartie = GetNetLiensPartie();
  Ref<IServiceRessource> ressources;
  for (const uint32_t l : externes) {
    // A link deleted with its reverse one before its turn.
    if (!liensPartie->ExisteArticle(l)) continue;
    TypeLienPartieMemoire lp;
    LireArticle(liensPartie, l, 0, &lp);
    // A listed link whose two resources share an owner blocks the removal altogether, instead of
    // being deleted like the others.
    if (GetProprietaireRessource(lp.Ressource1) == GetProprietaireRessource(lp.Ressource2))
      RefuserAvec<TResultatBaseSuppressionImpossible>();
    // The link stays as long as one other student belongs to both sides.
    if (ExisteAutreEleveDansLesDeuxRessources(lp.Ressource1, lp.Ressource2, ANumeroEleve)) continue;
    if (!ressources) ressources = ServiceRessources(ListeProxies());
    ressources->SupprimerLien(lp.Ressource1, lp.Ressource2, true);
  }
  // The membership goes last, and the headcount is recalculated after it so that it no longer
  // includes the student.
  SupprimerArticle(table, numeroLien);
  if (!ressources) ressources = ServiceRessources(ListeProxies());
  ressources->MettreAJourEffectifCalcule(ANumeroRessource);
  return resultat;
}

Ref<IResultat> TServiceEleve::RetirerTableauDeLaRessource(const std::vector<uint32_t>& ATableauEleves,
                                                          uint32_t ANumeroRessource,
                                                          TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetEleve(), ATableauEleves, AOption,
      [&](uint32_t e, uint32_t&) { return RetirerDeLaRessource(e, ANumeroRessource, false); }, options);
}

// Turns the two arrays into one list of actual members per resource, then removes resource by
// resource. With students {4, 7} and resources {10, 11}, if only 7 is in 11, concernees is {11}
// and elevesDe is {{7}}. Pairs without a membership are thus left out and do not count as
// failures.
Ref<IResultat> TServiceEleve::RetirerTableauDuTableauRessources(const std::vector<uint32_t>& ATableauEleves,
                                                                const std::vector<uint32_t>& ATableauRessources,
                                                                TypeOptionOperationTableau AOption) {
  // Around the whole array; the collector decides what a failure undoes.
  Ref<IResultat> aucun;
  TGardeTransaction transaction(*this, aucun);
  std::vector<uint32_t> concernees;
  std::vector<std::vector<uint32_t>> elevesDe;
  for (const uint32_t r : ATableauRessources) {
    // The set drops a student given twice, whose second removal would find no membership left.
    std::set<uint32_t> dedans;
    for (const uint32_t e : ATableauEleves)
      if (GetRelationRessourceEleve(r, e)) dedans.insert(e);
    if (dedans.empty()) continue;
    concernees.push_back(r);
    elevesDe.emplace_back(dedans.begin(), dedans.end());
  }
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  // rang pairs each call with its list of students, so the callback must run exactly once per
  // entry of concernees and in that order.
  size_t rang = 0;
  return ExecuterTableau(
      GetNetRessource(), concernees, AOption,
      [&](uint32_t r, uint32_t&) { return RetirerTableauDeLaRessource(elevesDe[rang++], r, AOption); }, options);
}

// Clears what hangs on the student before the student: class, TD and option memberships, then the
// remaining ones, then sub-families, letters and text messages. The article goes last, so none of
// these steps works on a student already deleted. One transaction covers it all, and a failure in
// any step keeps the student whole.
Ref<IResultat> TServiceEleve::Supprimer(uint32_t ANumeroEleve) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TOperationService::VerifierDroit(kDroitSupprimerEleves);
  VerifierArticle(GetNetEleve(), ANumeroEleve, 0);
  std::vector<uint32_t> ressources;
  ListerRessourcesDeEleve(ANumeroEleve, ressources);
  for (const uint32_t r : ressources) {
    const uint8_t genre = TRessource::GetGenre(r);
    // The list was taken before the loop, and leaving a class also leaves its TDs and options. For
    // class 10 followed by its TD 11, the turn of 11 comes when the membership is already gone,
    // hence the test before each removal.
    if (((genre == GenreTD || genre == GenreOption) && ExisteRelationTDOuOptionEleve(ANumeroEleve, r)) ||
        (genre == GenreClasse && ChercherRelationRessourceEleve(ANumeroEleve, r)))
      RetirerDeLaRessource(ANumeroEleve, r, false);
  }
  // Its memberships of other genres would outlive it.
  std::vector<uint32_t> restantes;
  ListerRelationsDeEleve(ANumeroEleve, restantes);
  TNetRelationRessourceEleve* liens = GetNetRelationRessourceEleve();
  for (const uint32_t l : restantes) {
    // A removal earlier in this loop may have deleted this membership too.
    if (!liens->ExisteArticle(l)) continue;
    TypeRelationRessourceEleveMemoire lien;
    LireArticle(liens, l, 0, &lien);
    // Going through the removal, and not deleting the row directly, keeps headcounts and links up
    // to date.
    RetirerDeLaRessource(ANumeroEleve, lien.Ressource, false);
  }
  TListeProxiesServicesInvocables* liste = ListeProxies();
  EnleverSousFamillesDeLElement(liste, ANumeroEleve, GF_Eleves);
  std::vector<uint32_t> courriers;
  ListerCourriersDeRessource(kDestinataireEleve, ANumeroEleve, courriers);
  if (!courriers.empty()) {
    Ref<IServiceCourrierEnvoye> service;
    GetServiceCourrierEnvoyeDeListe(liste, service);
    // A letter that cannot be deleted fails the whole deletion of the student; the text messages
    // below follow the same rule.
    service->SupprimerTableau(courriers, OOT_AnnulerSiErreur);
  }
  std::vector<uint32_t> sms;
  ListerSMSDeRessource(kDestinataireEleve, ANumeroEleve, sms);
  if (!sms.empty()) {
    Ref<IServiceSMS> service;
    GetServiceSMSDeListe(liste, service);
    service->SupprimerTableau(sms, OOT_AnnulerSiErreur);
  }
  SupprimerArticle(GetNetEleve(), ANumeroEleve);
  return resultat;
}

Ref<IResultat> TServiceEleve::SupprimerTableau(const std::vector<uint32_t>& ATableauEleves,
                                               TypeOptionOperationTableau AOption) {
  TOptionsExecutionTableau options;
  options.genre = TGenreOperationTableau::Suppression;
  return ExecuterTableau(
      GetNetEleve(), ATableauEleves, AOption, [this](uint32_t e, uint32_t&) { return Supprimer(e); }, options);
}

// The list is taken once, before the first deletion, so the deletions do not disturb the
// iteration.
Ref<IResultat> TServiceEleve::SupprimerTous(TypeOptionOperationTableau AOption) {
  std::vector<uint32_t> eleves;
  ListerTousLesEleves(eleves);
  return SupprimerTableau(eleves, AOption);
}

}  // namespace tq
