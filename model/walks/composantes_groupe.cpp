/*
 * Decides whether a component may join or leave a group, finds an existing group with given
 * components, and checks that the group of a course still matches the components of that course.
 * Contents are compared as sorted lists without duplicates. Several functions take the current row
 * of a table as a hidden argument, so the caller must position it first. The course check builds
 * the component list, looks for an equivalent group, then narrows the weeks of the group's
 * relation; its corrections go through the service calls.
 */
#include "model/walks/composantes_groupe.h"

#include <algorithm>
#include <limits>

#include "base/containers/listes.h"
#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/journal/journal_evenements.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/semaines_cours.h"
#include "replica/base/net_xi.h"

namespace tq {

TQ_RESSOURCE(SupGroup, RS_CorrectionRefusee, "Correction du groupe d'un cours refusée par le service des cours");

namespace {

using MemRelationCours = TypeRelationCoursMemoire;

bool EstGenreComposante(uint8_t genre) { return genre == GenreClasse || genre == GenreTD || genre == GenreOption; }

// The list must already be sorted, or the binary search can miss an element that is there.
bool Contient(const std::vector<uint32_t>& trie, uint32_t x) { return std::binary_search(trie.begin(), trie.end(), x); }

// Every resource linked under the resource, sorted; with composantesSeulement
// its classes, TD groups and options only.
std::vector<uint32_t> RessourcesContenuesLiees(TNetBase* base, uint32_t ressource, bool composantesSeulement) {
  std::vector<uint32_t> liees;
  GetRessourcesContenues(base, ressource, false, liees);
  if (composantesSeulement) {
    const TNetRessource* t = TableRessourcesDe(base);
    // Without a resource table no kind can be read, so everything is dropped and the list comes
    // back empty.
    std::erase_if(liees, [t](uint32_t r) { return !t || !EstGenreComposante(t->Genre(r)); });
  }
  // Contient needs this order, and the comparisons with == need it together with the removal of
  // duplicates.
  TrierSansDoublons(liees);
  return liees;
}

// The answer of the check never depends on a correction: a refused one is
// only written to the journal.
void NoterCorrection(bool envoyee, uint32_t cours, uint32_t article, const char* quoi) {
  if (envoyee) return;
  TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur),
                                                ChargerRessource(SupGroup_RS_CorrectionRefusee),
                                                Formater("Cours %d : %s %d", {cours, quoi, article}), 1);
}

void RetirerGroupe(uint32_t cours, uint32_t groupe) {
  NoterCorrection(SupprimerRelationCoursCoursEtRessourceParService(cours, groupe), cours, groupe, "groupe");
}

}  // namespace

// --------------------------------------------------------------- components

uint8_t VerifierAjoutComposante(uint32_t composante, uint32_t groupe) {
  TNetRessource* t = TableRessourcesCourante();
  if (!t || !t->GetXi()) return kComposanteInexistante;
  TPositionGardee garde(t);
  TNetBase* base = t->Base();
  uint8_t r = kComposanteInexistante;
  if (const TypeRessourceMemoire* c = t->Adresse(composante)) {
    if (!EstGenreComposante(c->Genre))
      r = kComposanteGenresIncorrects;
    else
      r = composante == groupe ? kComposanteInexistante : kComposanteAcceptee;
  }
  // The verdict on the group comes second and replaces the one on the component: an unknown group
  // answers kComposanteInexistante even when the component has a wrong kind.
  const TypeRessourceMemoire* g = t->Adresse(groupe);
  if (!g)
    r = kComposanteInexistante;
  else if (g->Genre != GenreGroupe)
    r = kComposanteGenresIncorrects;
  if (r == kComposanteAcceptee) {
    // A component counts as already present in three ways: it is in the group itself, a class
    // linked to it is, or a resource it contains is. Each wider search runs only when the previous
    // one found nothing.
    const std::vector<uint32_t> liees = RessourcesContenuesLiees(base, groupe, false);
    bool dedans = Contient(liees, composante);
    std::vector<uint32_t> autres;
    if (!dedans) {
      GetRessourcesLiees(base, composante, GenreClasse, autres);
      dedans = std::any_of(autres.begin(), autres.end(), [&](uint32_t x) { return Contient(liees, x); });
    }
    if (!dedans) {
      GetRessourcesContenues(base, composante, true, autres);
      dedans = std::any_of(autres.begin(), autres.end(), [&](uint32_t x) { return Contient(liees, x); });
    }
    if (dedans) r = kComposanteDejaDansGroupe;
  }
  // The first refusal wins, so a component failing both this test and the next one is reported as
  // an occupation conflict.
  if (r == kComposanteAcceptee && !ComposanteCompatibleAvecGroupe(composante, groupe, true))
    r = kComposanteConflitOccupation;
  if (r == kComposanteAcceptee && !GroupeCompatibleAvecComposante(composante, groupe)) r = kComposanteIndisponible;
  return r;
}

// Refuses only when the group holds exactly one resource and at least one course uses it in the
// valid weeks. With 0 or 2 resources the courses are not even collected, and an unknown group
// answers true.
bool PeutSoustraireComposante(uint32_t groupe) {
  TNetRessource* t = TableRessourcesCourante();
  if (!t || !t->Adresse(groupe)) return true;
  TPositionGardee garde(t);
  if (NombreRessourcesContenues(groupe) != 1) return true;
  std::vector<uint32_t> cours;
  CollecterCoursDeRessourceDomaine(t->Base(), groupe, TypeDomaine{kSemainesValides}, cours);
  return cours.empty();
}

// The component tested is the current row of the resource table. The link is searched with the
// group first, and its two stored kinds must agree with that order.
bool EstComposanteDuGroupe(uint32_t groupe) {
  TNetRessource* t = TableRessourcesCourante();
  TNetRelationRessources* relations = TableRelationsRessourcesCourante();
  if (!t || !t->GetXi() || !relations) return false;
  const uint32_t ressource = XiArticleCourant(t->GetXi());
  const TypeRessourceMemoire* r = t->Adresse(ressource);
  if (!r || !EstGenreComposante(r->Genre)) return false;
  const TypeRelationRessourcesMemoire* lien = relations->Adresse(relations->Chercher(groupe, ressource));
  return lien && lien->Genre1 == GenreGroupe && lien->Genre2 == r->Genre;
}

// Adds to total without resetting it, so the caller chooses the starting value.
void AjouterEffectifRessource(uint32_t ressource, int32_t& total) {
  total += static_cast<int32_t>(TRessource::GetEffectif(ressource));
}

// --------------------------------------------------------- equivalent groups

bool ComposantesEgalesListe(const std::vector<uint32_t>& liste, uint32_t groupe) {
  // Order and repeats in the list do not matter: {5, 3, 5} is compared as {3, 5}. A group with one
  // more component is not equal.
  std::vector<uint32_t> attendue = liste;
  TrierSansDoublons(attendue);
  return RessourcesContenuesLiees(GetBaseCourante(), groupe, true) == attendue;
}

// Compares everything the groups contain, not only classes, TD groups and options, so it is
// stricter than ComposantesEgalesListe.
bool ComposantesIdentiques(uint32_t groupe1, uint32_t groupe2) {
  TNetBase* base = GetBaseCourante();
  return RessourcesContenuesLiees(base, groupe1, false) == RessourcesContenuesLiees(base, groupe2, false);
}

bool ChercherGroupeEquivalent(const std::vector<uint32_t>& liste, uint32_t exclu, uint32_t& groupe) {
  groupe = 0;
  TNetRessource* t = TableRessourcesCourante();
  if (!t || !t->GetXi()) return false;
  std::vector<uint32_t> attendue = liste;
  TrierSansDoublons(attendue);
  // A group with those components contains the first of them: only the
  // groups that do are compared, the first by name wins as if every group
  // had been walked.
  std::vector<uint32_t> candidats;
  // An empty list has no first element to search from, so the non-default groups are all
  // candidates and one without components can match.
  if (attendue.empty())
    ListerRessourcesNonParDefaut(GenreGroupe, candidats);
  else
    GetRessourcesLiees(t->Base(), attendue.front(), GenreGroupe, candidats);
  const uint32_t defaut = t->ArticleParDefaut(GenreGroupe);
  uint32_t meilleurePosition = std::numeric_limits<uint32_t>::max();
  for (uint32_t g : candidats) {
    if (g == defaut || g == exclu || t->Genre(g) != GenreGroupe) continue;
    if (!ComposantesEgalesListe(attendue, g)) continue;
    const uint32_t position = XiPositionArticle(t->GetXi(), g, kIndexRessourceGenreNom);
    // Keeps the lowest position in the kind and name index: of two matches at positions 12 and 7,
    // the second is returned whatever the order of the candidates.
    if (position < meilleurePosition) {
      meilleurePosition = position;
      groupe = g;
    }
  }
  return groupe != 0;
}

bool ChercherGroupeEquivalentCours(uint32_t cours, uint32_t& groupe) {
  groupe = 0;
  TypeCoursMemoire c{};
  if (!TCours::Lire(cours, c)) return false;
  std::vector<uint32_t> liste;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, GenreClasse,
                            [&](uint32_t, const MemRelationCours& r) {
                              if (!EstGenreComposante(r.GenreRessource)) return true;
                              // A component whose weeks never meet the potential domain of the
                              // course is left out of the list.
                              if (DomainesSeRencontrent(r.Semaines, c.DomainePotentiel)) liste.push_back(r.Ressource);
                              return false;
                            });
  TrierSansDoublons(liste);
  // Passing 0 as the excluded group lets the course's own group be found.
  return ChercherGroupeEquivalent(liste, 0, groupe);
}

// Callback for a walk over the relations of a course: it reads the current relation, and domaine
// must point to a TypeDomaine. It narrows that domain in place and returns false on every path.
bool RestreindreDomaineAuxComposantes(void* domaine) {
  const TNetRelationCours* relations = TableRelationsCoursCourante();
  const MemRelationCours* r = relations && relations->GetXi() ? relations->Courant() : nullptr;
  if (!domaine || !r || !EstGenreComposante(r->GenreRessource)) return false;
  TypeCoursMemoire c{};
  // A component outside the course's potential domain is ignored; intersecting with it would
  // wrongly remove weeks the other components share.
  if (TCours::Lire(r->Cours, c) && DomainesSeRencontrent(r->Semaines, c.DomainePotentiel))
    static_cast<TypeDomaine*>(domaine)->Bits &= r->Semaines.Bits;
  return false;
}

// ----------------------------------------------------------- the group check

bool EstGroupeCoursIncoherent(bool corriger) {
  // Works on the current course and answers true when its group is inconsistent. The answer is the
  // same with or without corriger, even if the service refuses the correction.
  TNetCours* tableCours = TableCoursCourante();
  TNetRelationCours* relations = TableRelationsCoursCourante();
  if (!tableCours || !tableCours->GetXi() || !relations || !relations->GetXi()) return false;
  const uint32_t k = XiArticleCourant(tableCours->GetXi());
  if (!k) return false;
  const TypeCoursMemoire cours = *tableCours->Courant();
  if (cours.Parente == CoursPere) return false;
  TNetBase* base = tableCours->Base();
  TPositionGardee garde(relations);
  const uint64_t d = BitsValides(cours.DomainePotentiel);

  bool avecGroupe = false;
  uint32_t composantes = 0;
  ParcourirRelationsDuCours(relations, k, GenreGroupe, [&](uint32_t, const MemRelationCours& r) {
    if (r.GenreRessource == GenreGroupe) avecGroupe = true;
    // Any valid week is enough here, even one outside d.
    if (EstGenreComposante(r.GenreRessource) && BitsValides(r.Semaines)) ++composantes;
    return r.GenreRessource > GenreOption;
  });
  if (!avecGroupe) return false;

  std::vector<uint32_t> groupes;
  CollecterRessourcesDuCoursSelonGenre(base, k, GenreGroupe, TypeDomaine{d}, groupes);
  if (groupes.size() >= 2) {
    // Nothing tells which group is the right one, so all of those found in d are removed.
    if (corriger)
      for (uint32_t g : groupes) RetirerGroupe(k, g);
    return true;
  }
  if (composantes == 0) {
    if (corriger) {
      // Collected again over all valid weeks, because the first list stops at d and would leave
      // the groups used outside it.
      CollecterRessourcesDuCoursSelonGenre(base, k, GenreGroupe, TypeDomaine{kSemainesValides}, groupes);
      for (uint32_t g : groupes) RetirerGroupe(k, g);
    }
    return true;
  }
  if (groupes.empty()) return false;

  const uint32_t g = groupes.front();
  uint32_t equivalent = 0;
  // The search returns the first match by name, so g may be another group with the same content;
  // that one is accepted too. The failed search is tested first, as equivalent is then 0.
  if (!ChercherGroupeEquivalentCours(k, equivalent) || (g != equivalent && !ComposantesIdentiques(g, equivalent))) {
    if (corriger) RetirerGroupe(k, g);
    return true;
  }
  // Starts from all valid weeks and loses, relation by relation, those that a component does not
  // attend.
  TypeDomaine communes{kSemainesValides};
  ParcourirRelationsCours(k, &RestreindreDomaineAuxComposantes, &communes);
  TPositionGardee gardeRelation(relations);
  if (!TRelationCours::PositionnerRelationCoursIndice(k, g, 1)) return false;
  const uint32_t relation = XiArticleCourant(relations->GetXi());
  const uint64_t w = BitsValides(relations->Courant()->Semaines);
  const uint64_t dansD = w & d;
  // With w = 1111, d = 0111 and communes = 0011 in binary, dansD is 0111 and reduites 0011. They
  // differ, so the relation becomes 1000 | 0011 = 1011: the week outside d is kept.
  const uint64_t reduites = dansD & BitsValides(communes);
  if (dansD == reduites) return false;
  if (corriger)
    NoterCorrection(ModifierRelationCoursParService(relation, TypeDomaine{(w & ~d) | reduites}), k, relation,
                    "relation");
  return true;
}

// Positions the course table for EstGroupeCoursIncoherent, with the guard taken before the move. A
// course that cannot be read answers false, like a consistent one.
bool EstGroupeCoursIncoherentArticle(uint32_t cours, bool corriger) {
  TNetCours* tableCours = TableCoursCourante();
  if (!tableCours || !tableCours->GetXi()) return false;
  TPositionGardee garde(tableCours);
  if (!XiLire(tableCours->GetXi(), cours)) return false;
  return EstGroupeCoursIncoherent(corriger);
}

}  // namespace tq
