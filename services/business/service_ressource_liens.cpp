// The resource service's relations and partial links.
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/liens_partie.h"
#include "model/entities/relation_professeur_diplome.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"
#include "services/interfaces/service_relation_ressources.h"

namespace tq {

namespace {

bool EstTDOuOptionLien(uint8_t genre) { return genre == GenreTD || genre == GenreOption; }

// The rights of a link: 20 when one side is a class, 23 when one is a TD
// group or an option.
void VerifierDroitsLien(uint32_t ressource1, uint32_t ressource2) {
  // The two tests are independent, so one pair can need both rights. A class with a TD group asks
  // for 20 and 23, two classes ask for 20 alone, a TD group with an option asks for 23 alone, and
  // a pair with none of these kinds passes without a check.
  const uint8_t g1 = TRessource::GetGenre(ressource1), g2 = TRessource::GetGenre(ressource2);
  if (g1 == GenreClasse || g2 == GenreClasse) TOperationService::VerifierDroit(20);
  if (EstTDOuOptionLien(g1) || EstTDOuOptionLien(g2)) TOperationService::VerifierDroit(23);
}

// Applies the same kind-to-right mapping as VerifierDroitsLien, but through the caller's operation
// object, which must therefore be open already. A change to one mapping has to be made in the
// other as well.
void VerifierDroitsLienAjoutes(const TOperationService& operation, uint32_t ressource1, uint32_t ressource2) {
  const uint8_t g1 = TRessource::GetGenre(ressource1), g2 = TRessource::GetGenre(ressource2);
  if (g1 == GenreClasse || g2 == GenreClasse) operation.VerifierDroitAjoute(20);
  if (EstTDOuOptionLien(g1) || EstTDOuOptionLien(g2)) operation.VerifierDroitAjoute(23);
}

}  // namespace

// Writes one directed relation, from resource 1 to resource 2, in contrast to the partial links
// below, which are stored as two mirrored rows. Exchanging the arguments is not neutral: the TD
// test and the headcount update look at the first resource.
Ref<IResultat> TServiceRessource::CreerRelationRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                                          uint32_t& ANumeroCree, bool AObligatoire) {
  TOperationService operation;
  Ref<IResultat> resultat;
  // The guard is declared after resultat, so it is destroyed first and resultat is still alive
  // while the guard closes. The other transactional methods here keep the same order.
  TGardeTransaction transaction(*this, resultat);
  // With the same number on both sides there is no pair to compare, so the relation service gets
  // the single number and the kind checks below are skipped.
  if (ANumeroRessource1 == ANumeroRessource2) {
    Ref<IServiceRelationRessources> relations;
    GetServiceRelationRessourcesDeListe(ListeProxies(), relations);
    relations->Creer(ANumeroRessource1, ANumeroCree, AObligatoire);
    return resultat;
  }
  TypeRessourceMemoire r1, r2;
  LireRessource(ANumeroRessource1, 0, r1);
  LireRessource(ANumeroRessource2, 0, r2);
  // Both orders are tested because the caller may pass the teacher on either side; a teacher and a
  // pupil kind are refused either way.
  if ((r1.Genre == GenreProfesseur && EstGenreEleves(r2.Genre)) ||
      (r2.Genre == GenreProfesseur && EstGenreEleves(r1.Genre)))
    RefuserAvec<TResultatBaseContexteIncorrect>();
  // When the first resource is a TD group or an option, no row is written: a second one of these
  // kinds is refused, and with another kind the call succeeds and leaves ANumeroCree as the caller
  // set it.
  if (EstTDOuOptionLien(r1.Genre)) {
    if (EstTDOuOptionLien(r2.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
    return resultat;
  }
  TypeRelationRessourcesMemoire relation;
  InitialiserRelationRessources(relation);
  // The row carries its own copy of the kind, code and name of both sides, taken from the records
  // read above in the same transaction.
  relation.Ressource1 = ANumeroRessource1;
  relation.Genre1 = r1.Genre;
  relation.Code1 = r1.Code;
  relation.Nom1 = r1.Nom;
  relation.Ressource2 = ANumeroRessource2;
  relation.Genre2 = r2.Genre;
  relation.Code2 = r2.Code;
  relation.Nom2 = r2.Nom;
  relation.Obligatoire = AObligatoire;
  relation.Extrait = 0;
  relation.Visible = 1;
  CreerArticle(GetNetRelationRessources(), &relation, ANumeroCree);
  // Runs after the creation, so the new relation already exists when the headcount is brought up
  // to date. It concerns the first resource only, and only when that is a group or a class.
  if (r1.Genre == GenreGroupe || r1.Genre == GenreClasse) MettreAJourEffectifCalcule(ANumeroRessource1);
  return resultat;
}

// A link is two mirrored rows, and this method creates both in one transaction or keeps an
// existing pair. Rights are checked before anything else, then the refusals, then the search for
// an existing link, so a refused pair has written nothing.
Ref<IResultat> TServiceRessource::AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, bool AObligatoire,
                                              uint32_t& ANumeroCree) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  VerifierDroitsLien(ANumeroRessource1, ANumeroRessource2);
  if (ANumeroRessource1 == ANumeroRessource2) RefuserAvec<TResultatBaseCreationImpossible>();
  const uint8_t g1 = TRessource::GetGenre(ANumeroRessource1), g2 = TRessource::GetGenre(ANumeroRessource2);
  // The owner test applies as soon as one side is a class. Two TD groups, or a TD group and an
  // option, pass it even with a common owner.
  if ((g1 == GenreClasse || g2 == GenreClasse) &&
      GetProprietaireRessource(ANumeroRessource1) == GetProprietaireRessource(ANumeroRessource2))
    RefuserAvec<TResultatBaseLiensPartieEntreClasseEtTDOption>();
  // A link with an option is never mandatory.
  if (g1 == GenreOption || g2 == GenreOption) AObligatoire = false;
  // The refusing cases have no break and count on RefuserAvec not returning. A value without its
  // own case falls to default and is refused, so a new kind of incompatibility blocks the link
  // until it is handled here.
  switch (VerifierLienPartie(ANumeroRessource1, ANumeroRessource2)) {
    case kLienPartiePossible:
      break;
    case kLienPartieContexteIncorrect:
      RefuserAvec<TResultatBaseContexteIncorrect>();
    case kLienPartieIncompatibiliteAffiliation:
      RefuserAvec<TResultatBaseIncompatibiliteAffiliationLiensPartie>();
    case kLienPartieIncompatibiliteEmploiDuTemps:
      RefuserAvec<TResultatBaseIncompatibiliteKrwLiensPartie>();
    default:
      RefuserAvec<TResultatBaseCreationImpossible>();
  }
  // An existing link counts as success, not as a duplicate. It can only be raised from optional to
  // mandatory: asking for an optional link leaves a mandatory one mandatory. ANumeroCree is not
  // written on this path. AObligatoire was already cleared for options above, so a link with an
  // option is not raised here.
  if (uint8_t obligatoire = 0; ChercherLienPartieMutuel(ANumeroRessource1, ANumeroRessource2, obligatoire)) {
    if (AObligatoire && !obligatoire)
      ModifierObligatoireLiensEntreLesRessources(ANumeroRessource1, ANumeroRessource2, true);
    return resultat;
  }
  TNetRessource* ressources = GetNetRessource();
  VerifierArticle(ressources, ANumeroRessource1, 0);
  VerifierArticle(ressources, ANumeroRessource2, 0);
  TNetLiensPartie* liens = GetNetLiensPartie();
  // For resources 5 and 9 this writes the row (5, 9), then (9, 5), both with the same mandatory
  // flag. ANumeroCree is overwritten on the second turn and ends up as the number of the (9, 5)
  // row.
  for (const auto& [a, b] :
       {std::pair{ANumeroRessource1, ANumeroRessource2}, std::pair{ANumeroRessource2, ANumeroRessource1}}) {
    TypeLienPartieMemoire lien;
    InitialiserLienPartie(lien);
    lien.Ressource1 = a;
    lien.Ressource2 = b;
    lien.Obligatoire = AObligatoire;
    CreerArticle(liens, &lien, ANumeroCree);
  }
  return resultat;
}

Ref<IResultat> TServiceRessource::AjouterLiensAvecTableauRessources(uint32_t ANumeroRessource,
                                                                    const std::vector<uint32_t>& ATableauRessources,
                                                                    uint32_t& ANbLiensCrees,
                                                                    TypeOptionOperationTableau AOption,
                                                                    bool AObligatoire) {
  TOperationService operation;
  // The common resource is checked once before the loop, so a bad number fails the whole call
  // instead of being reported for each item.
  VerifierArticle(GetNetRessource(), ANumeroRessource, 0);
  return ExecuterTableau(GetNetRessource(), ATableauRessources, AOption, [&](uint32_t a, uint32_t&) {
    uint32_t cree = 0;
    Ref<IResultat> r = AjouterLien(ANumeroRessource, a, AObligatoire, cree);
    // Reached only when AjouterLien returns, so a refusal that throws is not counted, while a pair
    // that was already linked is. The count is added to the caller's starting value, which is not
    // reset here.
    ++ANbLiensCrees;
    return r;
  });
}

// Keeps the two rows of a link in agreement by writing the flag to both in one transaction.
// AjouterLien and RendreObligatoireSiElevesCommuns both rely on it to raise a link.
Ref<IResultat> TServiceRessource::ModifierObligatoireLiensEntreLesRessources(uint32_t ANumeroRessource1,
                                                                             uint32_t ANumeroRessource2,
                                                                             bool AObligatoire) {
  TOperationService operation;
  VerifierDroitsLienAjoutes(operation, ANumeroRessource1, ANumeroRessource2);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRessource* ressources = GetNetRessource();
  VerifierArticle(ressources, ANumeroRessource1, 0);
  VerifierArticle(ressources, ANumeroRessource2, 0);
  TypeLienPartieMemoire l12, l21;
  const uint32_t a12 = ChercherLienPartie(ANumeroRessource1, ANumeroRessource2, true, l12);
  const uint32_t a21 = ChercherLienPartie(ANumeroRessource2, ANumeroRessource1, true, l21);
  // Both directions must exist; a link found in one direction only is refused like a missing one,
  // before any row is changed.
  if (!a12 || !a21) RefuserAvec<TResultatBaseArticleInexistant>();
  TNetLiensPartie* liens = GetNetLiensPartie();
  // The pairs hold pointers to l12 and l21, so the loop changes the records read above and writes
  // each back whole, with its other fields as they were read.
  for (auto& [article, lien] : {std::pair{a12, &l12}, std::pair{a21, &l21}}) {
    // The conversion makes any nonzero stored value count as mandatory. A row that already has the
    // wanted value is not rewritten, so repeating the call writes nothing.
    if (bool(lien->Obligatoire) == AObligatoire) continue;
    lien->Obligatoire = AObligatoire;
    ModifierArticle(liens, article, lien);
  }
  return resultat;
}

Ref<IResultat> TServiceRessource::TransformerLiensObligatoiresEnFacultatifs() {
  TOperationService operation;
  // Both rights are asked before the list is read, because the links are not sorted by the kinds
  // they join.
  operation.VerifierDroitAjoute(20);
  operation.VerifierDroitAjoute(23);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  std::vector<uint32_t> tous;
  ListerLiensPartie(tous);
  TNetLiensPartie* liens = GetNetLiensPartie();
  // Each direction is a row of its own in the list, so clearing the flag row by row covers both
  // sides without looking up the mirror.
  for (uint32_t l : tous) {
    TypeLienPartieMemoire lien;
    LireArticle(liens, l, 0, &lien);
    if (!lien.Obligatoire) continue;
    lien.Obligatoire = 0;
    ModifierArticle(liens, l, &lien);
  }
  return resultat;
}

// Only raises an existing link: a pair without one stays unlinked, and a pair without common
// pupils keeps its current flag. The link is looked up first, so pupils are not compared for
// unlinked pairs.
void TServiceRessource::RendreObligatoireSiElevesCommuns(uint32_t a, uint32_t b) {
  TypeLienPartieMemoire lien;
  std::vector<uint32_t> elevesA, elevesB;
  if (ChercherLienPartie(a, b, true, lien) && OntElevesCommuns(a, b, elevesA, elevesB))
    ModifierObligatoireLiensEntreLesRessources(a, b, true);
}

// Works in two passes: the pairs of TD groups inside the class, then the links to other classes if
// the configuration allows it. The class's own LiensSelonEleves setting governs both, so when it
// is off neither runs.
void TServiceRessource::RendreObligatoiresLiensClasse(uint32_t classe) {
  TypeRessourceMemoire c;
  LireRessource(classe, kRefuserArticleParDefaut, c);
  if (!c.Eleves.LiensSelonEleves) return;
  std::vector<uint32_t> tds;
  ListerTDDeClasse(classe, tds);
  // Starting j after i visits each unordered pair once: three groups give (0,1), (0,2) and (1,2).
  // That is enough because the flag is written in both directions. With fewer than two groups
  // nothing is compared.
  for (size_t i = 0; i < tds.size(); ++i)
    for (size_t j = i + 1; j < tds.size(); ++j) RendreObligatoireSiElevesCommuns(tds[i], tds[j]);
  const TParametresConfiguration* cfg = GetParametresConfiguration();
  // A missing configuration is treated like one with the option off.
  if (!cfg || !cfg->LienSelonAutresClasses()) return;
  std::vector<uint32_t> liees;
  ListerRessourcesLieesParLiensPartie(classe, false, false, liees);
  for (uint32_t autre : liees)
    if (TRessource::GetGenre(autre) == GenreClasse) RendreObligatoireSiElevesCommuns(classe, autre);
}

// If both directions of a link are in the list, the pair is examined twice; the second turn finds
// the flag already set and writes nothing.
void TServiceRessource::RendreObligatoiresLiensEntreClasses() {
  std::vector<uint32_t> externes;
  ListerLiensPartieExternes(externes);
  TNetLiensPartie* liens = GetNetLiensPartie();
  for (uint32_t l : externes) {
    TypeLienPartieMemoire lien;
    LireArticle(liens, l, 0, &lien);
    RendreObligatoireSiElevesCommuns(lien.Ressource1, lien.Ressource2);
  }
}

// One transaction spans all the classes and the external links. The second pass goes through links
// by row rather than by class, so it does not consult LiensSelonEleves.
Ref<IResultat> TServiceRessource::TransformerLiensFacultatifsEnObligatoirePourPartiesAvecElevesCommuns() {
  TOperationService operation;
  operation.VerifierDroitAjoute(20);
  operation.VerifierDroitAjoute(23);
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  std::vector<uint32_t> classes;
  ListerRessourcesNonParDefaut(GenreClasse, classes);
  for (uint32_t classe : classes) RendreObligatoiresLiensClasse(classe);
  const TParametresConfiguration* cfg = GetParametresConfiguration();
  if (cfg && cfg->LienSelonAutresClasses()) RendreObligatoiresLiensEntreClasses();
  return resultat;
}

Ref<IResultat> TServiceRessource::SupprimerRelationsEntreLesRessources(uint32_t ANumeroRessource1,
                                                                       uint32_t ANumeroRessource2) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRessource* ressources = GetNetRessource();
  VerifierArticle(ressources, ANumeroRessource1, 0);
  VerifierArticle(ressources, ANumeroRessource2, 0);
  // Each variable receives the relation of one direction and stays 0 when there is none. One
  // direction is enough to go on; only a pair with no relation at all is refused.
  uint32_t ab = 0, ba = 0;
  if (!ChercherRelationsRessources(ANumeroRessource1, ANumeroRessource2, ab, ba))
    RefuserAvec<TResultatBaseArticleInexistant>();
  Ref<IServiceRelationRessources> relations;
  GetServiceRelationRessourcesDeListe(ListeProxies(), relations);
  for (uint32_t r : {ab, ba})
    if (r) relations->Supprimer(r);
  return resultat;
}

// Removes both rows of a link. Unlike SupprimerRelationsEntreLesRessources, it treats a missing
// link as success, so callers can ask for a removal without looking first.
Ref<IResultat> TServiceRessource::SupprimerLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                                bool AMemeObligatoire) {
  TOperationService operation;
  Ref<IResultat> resultat;
  TGardeTransaction transaction(*this, resultat);
  TNetRessource* ressources = GetNetRessource();
  VerifierArticle(ressources, ANumeroRessource1, 0);
  VerifierArticle(ressources, ANumeroRessource2, 0);
  VerifierDroitsLien(ANumeroRessource1, ANumeroRessource2);
  TypeLienPartieMemoire l12, l21;
  // The row from 1 to 2 decides: if it is absent nothing is removed, and its flag is the one
  // compared with AMemeObligatoire. The reverse row is only deleted along with it, when found.
  const uint32_t a12 = ChercherLienPartie(ANumeroRessource1, ANumeroRessource2, false, l12);
  const uint32_t a21 = ChercherLienPartie(ANumeroRessource2, ANumeroRessource1, false, l21);
  // A mandatory link stays, silently, unless asked for.
  if (!a12 || (l12.Obligatoire && !AMemeObligatoire)) return resultat;
  TNetLiensPartie* liens = GetNetLiensPartie();
  SupprimerArticle(liens, a12);
  if (a21) SupprimerArticle(liens, a21);
  return resultat;
}

Ref<IResultat> TServiceRessource::SupprimerLiensTableau(uint32_t ANumeroRessource1,
                                                        const std::vector<uint32_t>& ATableauRessources,
                                                        bool AMemeObligatoire, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  VerifierArticle(GetNetRessource(), ANumeroRessource1, 0);
  return ExecuterTableau(GetNetRessource(), ATableauRessources, AOption,
                         [&](uint32_t a, uint32_t&) { return SupprimerLien(ANumeroRessource1, a, AMemeObligatoire); });
}

Ref<IResultat> TServiceRessource::SupprimerTousLesLiens(uint32_t ANumeroRessource, bool AMemeObligatoire,
                                                        TypeOptionOperationTableau AOption) {
  TOperationService operation;
  VerifierArticle(GetNetRessource(), ANumeroRessource, 0);
  // The linked resources are collected before the first deletion, so removing rows does not
  // disturb the loop. With no link the method ends at once with a null result.
  std::vector<uint32_t> liees;
  if (ListerRessourcesLieesParLiensPartie(ANumeroRessource, false, false, liees) == 0) return nullptr;
  return ExecuterTableau(GetNetRessource(), liees, AOption,
                         [&](uint32_t a, uint32_t&) { return SupprimerLien(ANumeroRessource, a, AMemeObligatoire); });
}

void TServiceRessource::VerifierGenreDiplome(const TypeRessourceMemoire& diplome) {
  // As the links are made both ways: a grouping is never one, and an
  // option's link must be removable.
  if (diplome.Genre != GenreClasse && diplome.Genre != GenreTD && diplome.Genre != GenreOption)
    RefuserAvec<TResultatBaseContexteIncorrect>();
}

// Checks the right, then the kinds of both sides, before searching. An absent relation is not an
// error: the call then ends without deleting anything.
void TServiceRessource::SupprimerLienDiplomePreferentiel(uint32_t professeur, uint32_t diplome) {
  TOperationService::VerifierDroit(17);
  TypeRessourceMemoire p, d;
  LireRessource(professeur, kRefuserArticleParDefaut, p);
  if (p.Genre != GenreProfesseur) RefuserAvec<TResultatBaseContexteIncorrect>();
  LireRessource(diplome, kRefuserArticleParDefaut, d);
  VerifierGenreDiplome(d);
  if (const uint32_t lien = ChercherRelationProfesseurDiplome(professeur, diplome))
    SupprimerArticle(GetNetRelationProfesseurDiplome(), lien);
}

}  // namespace tq
