// The resource service's class labels, subjects and access protections.
#include <set>
#include <vector>

#include "base/resultats/catalogue.h"
#include "model/entities/cours.h"
#include "model/entities/libelle_ressource.h"
#include "model/entities/matiere.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/relation_ressource_matiere.h"
#include "model/entities/ressource.h"
#include "services/business/service_ressource.h"
#include "services/framework/operation_service.h"

namespace tq {

namespace {

// The kinds that carry subjects: teachers, classes, TD groups, options.
void VerifierGenreMatiere(TypeGenreRessource genre, const TypeRessourceMemoire& r) {
  // The kind announced by the caller must be one that carries subjects and must also be the
  // resource's real kind. Announcing a class for a teacher's number is refused, although both
  // kinds are accepted separately.
  const uint8_t g = static_cast<uint8_t>(genre);
  if ((g != GenreProfesseur && !EstGenreEleves(g)) || g != r.Genre) RefuserAvec<TResultatBaseContexteIncorrect>();
}

}  // namespace

// Creates the label or replaces the existing one, so repeated calls keep reusing the row that
// ChercherLibelleClasse finds. ANumeroCree receives a valid number either way: the existing row's
// on replacement, the new one's on creation.
Ref<IResultat> TServiceRessource::AjouterLibelleClasse(uint32_t ANumeroRessource, const std::string& ALibelle,
                                                       uint32_t& ANumeroCree) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  if (!EstGenreEleves(r.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
  // Needs the record read above, so the kind is settled before the right to modify it is checked.
  VerifierDroitModification(r);
  TNetLibelleClasse* libelles = GetNetLibelleClasse();
  TypeLibelleRessourceMemoire l;
  if (const uint32_t existant = ChercherLibelleClasse(ANumeroRessource)) {
    // The stored record is read in full before the label is replaced, because ModifierArticle
    // writes the whole record back; without this read the other fields would be lost.
    LireArticle(libelles, existant, 0, &l);
    l.Libelle = Type_ChaineCourte73::DepuisTexte(ALibelle);
    ModifierArticle(libelles, existant, &l);
    ANumeroCree = existant;
    return nullptr;
  }
  InitialiserLibelle(l);
  l.Ressource = ANumeroRessource;
  l.Libelle = Type_ChaineCourte73::DepuisTexte(ALibelle);
  CreerArticle(libelles, &l, ANumeroCree);
  return nullptr;
}

// A resource without a label is a success, which lets SupprimerRessource call this for any pupil
// kind without looking first. Other kinds are refused, so the caller has to test the kind.
Ref<IResultat> TServiceRessource::EffacerLibelleClasse(uint32_t ANumeroRessource) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  if (!EstGenreEleves(r.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
  VerifierDroitModification(r);
  if (const uint32_t existant = ChercherLibelleClasse(ANumeroRessource))
    SupprimerArticle(GetNetLibelleClasse(), existant);
  return nullptr;
}

// Stores one relation per resource and subject. An existing one is refused, not updated; changing
// the personalised subject of an existing relation is the work of ModifierMatierePerso.
Ref<IResultat> TServiceRessource::AjouterMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere,
                                                 TypeGenreRessource AGenreRessource, uint32_t& ANumeroCree,
                                                 uint32_t ANumeroMatierePerso) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  VerifierGenreMatiere(AGenreRessource, r);
  // A zero from DroitModification means there is no right to ask for this kind, and the check is
  // skipped.
  if (const int droit = DroitModification(r.Genre)) operation.VerifierDroitAjoute(droit);
  TypeRelationRessourceMatiereMemoire rel;
  if (ChercherRelationRessourceMatiere(r.Genre, ANumeroRessource, ANumeroMatiere, rel))
    RefuserAvec<TResultatBaseCreationImpossible>();
  // The search above used rel as its output, so it is emptied before being filled for the new row.
  ViderEnregistrementRelationRessourceMatiere(rel);
  rel.Genre = r.Genre;
  rel.Ressource = ANumeroRessource;
  rel.Matiere = ANumeroMatiere;
  rel.MatierePerso = ANumeroMatierePerso;
  CreerArticle(GetNetRelationRessourceMatiere(), &rel, ANumeroCree);
  return nullptr;
}

// A subject the resource does not have is refused, unlike in EffacerLibelleClasse. Callers that
// are not sure must look the relation up first, as ModifierMatierePerso does.
Ref<IResultat> TServiceRessource::EnleverMatiere(uint32_t ANumeroRessource, TypeGenreRessource AGenreRessource,
                                                 uint32_t ANumeroMatiere) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  VerifierGenreMatiere(AGenreRessource, r);
  if (const int droit = DroitModification(r.Genre)) operation.VerifierDroitAjoute(droit);
  VerifierArticle(GetNetMatiere(), ANumeroMatiere, 0);
  TypeRelationRessourceMatiereMemoire rel;
  const uint32_t article = ChercherRelationRessourceMatiere(r.Genre, ANumeroRessource, ANumeroMatiere, rel);
  if (!article) RefuserAvec<TResultatBaseArticleInexistant>();
  SupprimerArticle(GetNetRelationRessourceMatiere(), article);
  return nullptr;
}

// Ends in one of four ways: the relation is removed, updated or created, or nothing changes. The
// cases where the request does not apply return null like a success, so a table run does not
// report them as failures.
Ref<IResultat> TServiceRessource::ModifierMatierePerso(uint32_t ANumeroRessource, uint32_t ANumeroMatiere,
                                                       uint32_t ANumeroMatierePerso, bool AUniquement) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  if (!EstGenreEleves(r.Genre)) RefuserAvec<TResultatBaseContexteIncorrect>();
  if (const int droit = DroitModification(r.Genre)) operation.VerifierDroitAjoute(droit);
  // With AUniquement, only resources that have a course in this subject are touched; the others
  // are passed over without an error.
  if (AUniquement && !ExisteCoursDeMatiere(ANumeroMatiere, ANumeroRessource)) return nullptr;
  const TypeGenreRessource genre = static_cast<TypeGenreRessource>(r.Genre);
  TypeRelationRessourceMatiereMemoire rel;
  const uint32_t article = ChercherRelationRessourceMatiere(r.Genre, ANumeroRessource, ANumeroMatiere, rel);
  // No personalised subject, or the subject itself, means the personalisation ends. For subject
  // 12, passing 0 or 12 removes the whole relation row, not just its MatierePerso field, and does
  // nothing if there is no row.
  if (!ANumeroMatierePerso || ANumeroMatierePerso == ANumeroMatiere) {
    if (article) EnleverMatiere(ANumeroRessource, genre, ANumeroMatiere);
    return nullptr;
  }
  // Neither a subject that personalises another nor one personalised itself.
  if (EstMatierePersoDeRessource(ANumeroMatiere, ANumeroRessource) ||
      TRelationRessourceMatiere::GetMatierePerso(ANumeroRessource, ANumeroMatierePerso, false))
    return nullptr;
  // rel still holds the record filled by the search above, so changing one field and writing it
  // back keeps the rest.
  if (article) {
    rel.MatierePerso = ANumeroMatierePerso;
    ModifierArticle(GetNetRelationRessourceMatiere(), article, &rel);
  } else {
    uint32_t cree = 0;
    // The kind comes from the record itself, so the kind check in AjouterMatiere finds a match,
    // and article being zero means its duplicate test finds no row. The new number is dropped
    // because this method has no output for it.
    AjouterMatiere(ANumeroRessource, ANumeroMatiere, genre, cree, ANumeroMatierePerso);
  }
  return nullptr;
}

Ref<IResultat> TServiceRessource::EnleverToutesLesMatieres(uint32_t ANumeroRessource,
                                                           TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  std::vector<uint32_t> relations;
  // The rows are listed before any is removed, so the deletions do not affect the loop.
  GetRelationsDeRessource(ANumeroRessource, relations);
  TNetRelationRessourceMatiere* table = GetNetRelationRessourceMatiere();
  // The items here are relation numbers, so the collector is given the relation table, where the
  // other table methods of this class pass the resource table.
  return ExecuterTableau(table, relations, AOption, [&](uint32_t a, uint32_t&) -> Ref<IResultat> {
    SupprimerArticle(table, a);
    return nullptr;
  });
}

// One announced kind serves the whole table, and AjouterMatiere compares it with each resource. In
// a mixed table the resources of another kind are therefore refused item by item, and AOption
// governs what follows.
Ref<IResultat> TServiceRessource::AjouterMatiereAuxRessources(const std::vector<uint32_t>& ATableauRessources,
                                                              uint32_t ANumeroMatiere,
                                                              TypeGenreRessource AGenreRessource,
                                                              TypeOptionOperationTableau AOption,
                                                              uint32_t ANumeroMatierePerso) {
  TOperationService operation;
  return ExecuterTableau(GetNetRessource(), ATableauRessources, AOption, [&](uint32_t a, uint32_t&) {
    uint32_t cree = 0;
    return AjouterMatiere(a, ANumeroMatiere, AGenreRessource, cree, ANumeroMatierePerso);
  });
}

Ref<IResultat> TServiceRessource::ModifierMatierePersoDuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                                uint32_t ANumeroMatiere, uint32_t ANumeroMatierePerso,
                                                                bool AUniquement, TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ExecuterTableau(GetNetRessource(), ATableauRessources, AOption, [&](uint32_t a, uint32_t&) {
    return ModifierMatierePerso(a, ANumeroMatiere, ANumeroMatierePerso, AUniquement);
  });
}

Ref<IResultat> TServiceRessource::EnleverMatieresDesRessources(const std::vector<uint32_t>& ATabMatieres,
                                                               const std::vector<uint32_t>& ATabRessources,
                                                               TypeOptionOperationTableau AOption) {
  TOperationService operation;
  // One item per (resource, subject), recorded against the resource.
  std::vector<uint32_t> items;
  // Repeats each resource once per subject. Resources 5 and 6 with subjects 10, 11 and 12 give the
  // items 5, 5, 5, 6, 6, 6.
  for (uint32_t r : ATabRessources) items.insert(items.end(), ATabMatieres.size(), r);
  size_t rang = 0;
  return ExecuterTableau(GetNetRessource(), items, AOption, [&](uint32_t a, uint32_t&) {
    // Recovers the subject from the position of the item: in the example, position 4 is resource
    // 6, and 4 % 3 = 1 gives subject 11. This requires the callback to run exactly once per item
    // and in order. With no subjects the item list is empty, so the division by zero is not
    // reached.
    const uint32_t matiere = ATabMatieres[rang++ % ATabMatieres.size()];
    TypeRessourceMemoire r;
    // The resource is read to pass its own kind to EnleverMatiere, so teachers and classes can be
    // mixed in one call.
    LireRessource(a, 0, r);
    return EnleverMatiere(a, static_cast<TypeGenreRessource>(r.Genre), matiere);
  });
}

// ------------------------------------------------------------ protections

namespace {

// Joins a name with its kind, so the same text given as a group and as a user yields two distinct
// designations.
TypeDesignationUtilisateur Designation(TypeGenreAdministre genre, const std::string& nom) {
  TypeDesignationUtilisateur d;
  d.Genre = genre;
  AffecterDesignationUtilisateur(d, nom);
  return d;
}

}  // namespace

// Creates a row for each name on each resource: two groups and one user on three resources give
// nine rows. The work is grouped by resource, not by name.
Ref<IResultat> TServiceRessource::AjouterProtectionsAuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                              const std::vector<std::string>& ATableauGroupes,
                                                              const std::vector<std::string>& ATableauUsers,
                                                              TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TNetProtectionRessource* protections = GetNetProtectionRessource();
  // The collector lists resources: it names them by the resources' IDENTs.
  return ExecuterTableau(GetNetRessource(), ATableauRessources, AOption, [&](uint32_t a, uint32_t&) -> Ref<IResultat> {
    TypeRessourceMemoire r;
    LireRessource(a, 0, r);
    // The right is checked per resource, inside the callback, because the table can mix kinds that
    // call for different rights.
    if (const int droit = DroitModification(r.Genre)) operation.VerifierDroitAjoute(droit);
    Ref<IResultat> resultat;
    // The transaction is opened inside the callback, so it covers the names of one resource: a
    // failure on the third name also undoes the first two for that resource.
    TGardeTransaction transaction(*this, resultat);
    // Groups are written before users. The pairs point to the caller's vectors instead of copying
    // them, and an empty list simply adds no row.
    for (const auto& [genre, noms] :
         {std::pair{TypeGenreAdministre::Grp, &ATableauGroupes}, std::pair{TypeGenreAdministre::User, &ATableauUsers}})
      for (const std::string& nom : *noms) {
        TypeProtectionRessourceMemoire p;
        InitialiserProtectionRessource(p);
        p.Genre = r.Genre;
        p.Ressource = a;
        p.Designation = Designation(genre, nom);
        uint32_t cree = 0;
        CreerArticle(protections, &p, cree);
      }
    return resultat;
  });
}

// Turns the two lists of names into one list of designations, then removes them one by one. A name
// without a protection on this resource is refused, so callers should pass only names that are
// there, as EnleverToutesLesProtections does.
Ref<IResultat> TServiceRessource::EnleverProtections(uint32_t ANumeroRessource,
                                                     const std::vector<std::string>& ATableauGroupes,
                                                     const std::vector<std::string>& ATableauUsers,
                                                     TypeOptionOperationTableau AOption) {
  TOperationService operation;
  TypeRessourceMemoire r;
  LireRessource(ANumeroRessource, 0, r);
  if (const int droit = DroitModification(r.Genre)) operation.VerifierDroitAjoute(droit);
  TNetProtectionRessource* protections = GetNetProtectionRessource();
  // Every name is one item, recorded against the resource.
  std::vector<TypeDesignationUtilisateur> designations;
  for (const std::string& nom : ATableauGroupes) designations.push_back(Designation(TypeGenreAdministre::Grp, nom));
  for (const std::string& nom : ATableauUsers) designations.push_back(Designation(TypeGenreAdministre::User, nom));
  // The same resource number is repeated once per designation so that a failure is recorded
  // against the resource. With groups A and B and user C there are three equal items, and rang
  // tells them apart.
  const std::vector<uint32_t> items(designations.size(), ANumeroRessource);
  size_t rang = 0;
  // Rolled back when the collector is raised; the failures it only records
  // leave the other names removed.
  Ref<IResultat> sansEchec;
  TGardeTransaction transaction(*this, sansEchec);
  return ExecuterTableau(GetNetRessource(), items, AOption, [&](uint32_t, uint32_t&) -> Ref<IResultat> {
    // rang advances before the refusal below can throw, so after a failure the next item still
    // gets its own designation. This holds only if items are run once each and in order.
    const uint32_t p = ChercherProtectionRessource(ANumeroRessource, designations[rang++]);
    if (!p) RefuserAvec<TResultatBaseArticleInexistant>();
    SupprimerArticle(protections, p);
    return nullptr;
  });
}

// AOption acts at two levels: over the resources here and over the names of each resource in
// EnleverProtections.
Ref<IResultat> TServiceRessource::EnleverProtectionsAuTableau(const std::vector<uint32_t>& ATableauRessources,
                                                              const std::vector<std::string>& ATableauGroupes,
                                                              const std::vector<std::string>& ATableauUsers,
                                                              TypeOptionOperationTableau AOption) {
  TOperationService operation;
  return ExecuterTableau(GetNetRessource(), ATableauRessources, AOption, [&](uint32_t a, uint32_t&) {
    return EnleverProtections(a, ATableauGroupes, ATableauUsers, AOption);
  });
}

// Reads the names actually protected on the resource and hands them to EnleverProtections. The
// sets hold each name once; a repeated name would be looked up again after its removal and
// refused.
Ref<IResultat> TServiceRessource::EnleverToutesLesProtections(uint32_t ANumeroRessource,
                                                              TypeOptionOperationTableau AOption) {
  TOperationService operation;
  std::set<std::string> groupes, utilisateurs;
  ListerDesignationsProtection(ANumeroRessource, TypeGenreAdministre::Grp, groupes);
  ListerDesignationsProtection(ANumeroRessource, TypeGenreAdministre::User, utilisateurs);
  // An unprotected resource ends here with a null result, which is the plain success that a
  // deletion cascade needs.
  if (groupes.empty() && utilisateurs.empty()) return nullptr;
  return EnleverProtections(ANumeroRessource, {groupes.begin(), groupes.end()},
                            {utilisateurs.begin(), utilisateurs.end()}, AOption);
}

}  // namespace tq
