// The resources, subjects and periods of courses, and what the resources
// are told when the weeks of a course change.
#include <algorithm>
#include <cmath>

#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/walks/parcours_relations.h"
#include "model/walks/ressources_associees.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/walks/totaux_occupation.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jour_tq.h"
#include "replica/parameters/parametres_temps.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

namespace {

// Finds which resources, subjects and dates belong to a course, and passes changed weeks on to the
// resources concerned. Resource queries gather by kind and week into sorted sets supplied by the
// caller. The subject and period tests work on the current records of the tables, so those must be
// positioned beforehand. Notifications go from a course to its relations, then from each relation
// to its resource and the resources associated with it, with the mode choosing which weeks are
// reported.
TypeDomaine DomaineDeSemaine(int semaine) {
  TypeDomaine d;
  if (semaine >= 1 && semaine <= 52) d.Bits = uint64_t{1} << semaine;
  return d;
}

// ensemble must already be in ascending order, because the insertion point is found by binary
// search; it stays sorted and free of new duplicates. Adding {5, 3} to {2, 5} gives {2, 3, 5}.
// ajout may be in any order.
void Fusionner(std::vector<uint32_t>& ensemble, const std::vector<uint32_t>& ajout) {
  for (uint32_t a : ajout) {
    auto it = std::lower_bound(ensemble.begin(), ensemble.end(), a);
    if (it == ensemble.end() || *it != a) ensemble.insert(it, a);
  }
}

// Adds to ensemble without clearing it, so several kinds can be gathered in turn. An unknown
// course leaves it unchanged.
void RessourcesDeGenre(uint32_t cours, int semaine, TypeGenreRessource genre, std::vector<uint32_t>& ensemble) {
  TSupNetBase* base = GetBaseCourante();
  if (!base || !TCours::Existe(cours)) return;
  std::vector<uint32_t> r;
  CollecterRessourcesDuCoursSelonGenre(base, cours, static_cast<uint8_t>(genre), DomaineDeSemaine(semaine), r);
  Fusionner(ensemble, r);
}

// The current course of the table (none: 0).
uint32_t ArticleCoursCourant(TNetCours*& table) {
  // table is set even when the result is 0 and may then be null; a non-zero result guarantees that
  // it is usable.
  table = TableCoursCourante();
  return table ? XiArticleCourant(table->GetXi()) : 0;
}

}  // namespace

void TCours::GetGroupesDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble) {
  RessourcesDeGenre(cours, semaine, TypeGenreRessource::Groupe, ensemble);
}
void TCours::GetSallesDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble) {
  RessourcesDeGenre(cours, semaine, TypeGenreRessource::Salle, ensemble);
}
void TCours::GetProfesseursDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble) {
  RessourcesDeGenre(cours, semaine, TypeGenreRessource::Professeur, ensemble);
}

// Merges the classes, TDs and options attached directly to the course with those reached through
// its groups. The groups are held in a separate list so that they do not enter the result
// themselves.
void TCours::GetClassesDeSemaine(uint32_t cours, int semaine, std::vector<uint32_t>& ensemble) {
  for (TypeGenreRessource g : {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option})
    RessourcesDeGenre(cours, semaine, g, ensemble);
  std::vector<uint32_t> groupes;
  GetGroupesDeSemaine(cours, semaine, groupes);
  for (uint32_t groupe : groupes) {
    std::vector<uint32_t> classes;
    GetRessourcesAssocieesSelon(groupe, true, false, classes);
    // The group itself is none of its classes.
    classes.erase(std::remove(classes.begin(), classes.end(), groupe), classes.end());
    Fusionner(ensemble, classes);
  }
}

// The second parameter is ignored, and mode counts only as zero or non-zero. A course that cannot
// be read or is marked Local triggers no recount.
void TCours::ActualiserRessourcesCours(uint32_t cours, uint8_t, const TypeDomaine& semaines, int mode) {
  TypeCoursMemoire c{};
  if (!Lire(cours, c) || c.Local) return;
  TSupNetBase* base = GetBaseCourante();
  std::vector<uint32_t> ressources;
  CollecterRessourcesDuCoursDomaine(base, cours, mode != 0, semaines, ressources);
  AjouterRessourcesARecompter(ressources);
}

void ActualiserCoursDeSalle(uint32_t salle) {
  TSupNetBase* base = GetBaseCourante();
  std::vector<uint32_t> cours;
  CollecterCoursDeRessource(base, salle, cours);
  for (uint32_t c : cours) TCours::ActualiserRessourcesCours(c, 0, TypeDomaine{}, 1);
}

// Looks up the courses by subject through a key where only Matiere is filled, then keeps those
// with at least one week in common with the resource. A course linked for three weeks still counts
// once.
uint32_t CompterCoursMatiereRessource(uint32_t ressource, uint32_t matiere) {
  TNetCours* table = TableCoursCourante();
  if (!table || !table->GetXi()) return 0;
  TypeCoursMemoire cle{};
  cle.Matiere = matiere;
  std::vector<uint32_t> cours;
  XiChercherTous(table->GetXi(), 4, &cle, cours);
  uint32_t n = 0;
  for (uint32_t c : cours)
    if (!GetDomaineRelationCoursRessource(table->Base(), c, ressource).EstVide()) ++n;
  return n;
}

bool MatiereUniqueDesCoursFils() {
  TNetCours* table = nullptr;
  const uint32_t courant = ArticleCoursCourant(table);
  if (!courant) return false;
  const TypeCoursMemoire c = *table->Courant();
  // The shift binds before the mask, so this tests the NonEvaluable bit. When it is clear, the
  // answer is true without reading the sons.
  if (!(c.Compactabilite >> NonEvaluable & 1)) return true;
  for (uint32_t fils : ListerCoursFils(table->Base(), courant)) {
    TypeCoursMemoire f{};
    // One son with another subject is enough to refuse; sons that cannot be read are passed over,
    // and a father without sons gives true.
    if (table->LireCours(fils, f) && f.Matiere != c.Matiere) return false;
  }
  return true;
}

bool EstCoursDeMatiereCourante() {
  TNetCours* table = nullptr;
  if (!ArticleCoursCourant(table)) return false;
  TNetXi* matieres = table->Base() ? table->Base()->ChercherTable("MATIERE") : nullptr;
  const uint32_t matiere = matieres ? XiArticleCourant(matieres->GetXi()) : 0;
  if (!matiere || table->Courant()->Matiere != matiere) return false;
  // For a father, its own subject is not enough: the sons must pass the check as well.
  return table->Courant()->Parente != CoursPere || MatiereUniqueDesCoursFils();
}

bool EstCoursDeMatiereEtRessourceCourantes() {
  // This must come first: success proves that there is a current course and a base, which the
  // lines below use without testing again.
  if (!EstCoursDeMatiereCourante()) return false;
  TNetCours* table = nullptr;
  const uint32_t courant = ArticleCoursCourant(table);
  TNetXi* ressources = table->Base()->ChercherTable("RESSOURCE");
  const uint32_t ressource = ressources ? XiArticleCourant(ressources->GetXi()) : 0;
  return ressource && !GetDomaineRelationCoursRessource(table->Base(), courant, ressource).EstVide();
}

// Both bounds are included and compared by whole days. A father course is never in a period by
// itself.
bool EstCoursDansPeriode(TDateTime debut, TDateTime fin) {
  TNetCours* table = nullptr;
  if (!ArticleCoursCourant(table)) return false;
  const TypeCoursMemoire c = *table->Courant();
  if (c.Parente == CoursPere) return false;
  TSupNetBase* base = GetBaseCourante();
  const TParametresTemps* temps = base ? base->ParametresTemps() : nullptr;
  const TJoursOuvres* jours = base ? JoursOuvresDe(base) : nullptr;
  const TGrille* grille = base ? GrilleDe(base) : nullptr;
  if (!temps || !jours || !grille) return false;
  const TDateTime premiere = temps->PremiereDate();
  auto dans = [&](int jour, int semaine) {
    // Rounding down drops the time of day, so a period starting at 100.75 still includes a course
    // dated 100.
    const double date = std::floor(TJourTQ::GetDateJourSemaine(jour, semaine, premiere));
    return date >= std::floor(debut) && date <= std::floor(fin);
  };
  const bool place = EstCoursPlace(c.Etat) && c.Place < GetPlaceNonPlace(base);
  // A placed course is tested on the weeks it occupies, an unplaced one on the weeks it could
  // take. Week s is bit s, and bit 0 is not used.
  const uint64_t semaines = (place ? c.DomaineCours.Bits : c.DomainePotentiel.Bits) & MASQUE_SEMAINES_VALIDES;
  for (int s = 1; s <= 52; ++s) {
    if (!(semaines >> s & 1)) continue;
    if (place) {
      // The place divided by the places per day gives the index of the open day, counted from 0:
      // place 23 with 10 a day gives 2. The index is then turned into a day of the week.
      if (dans(jours->GetJourOuvreDIndice(static_cast<int32_t>(c.Place) / std::max(1, grille->NbPlacesParJour())), s))
        return true;
      continue;
    }
    // Without a place, a single open day of a potential week inside the period is enough.
    for (int j = 1; j <= 7; ++j)
      if (jours->EstJourOuvre(j) && dans(j, s)) return true;
  }
  return false;
}

void AjouterCoursDansPeriode(TDateTime debut, TDateTime fin, std::vector<uint32_t>& liste) {
  TNetCours* table = nullptr;
  const uint32_t courant = ArticleCoursCourant(table);
  if (!courant) return;
  const TypeCoursMemoire& c = *table->Courant();
  const bool place = EstCoursPlace(c.Etat) && c.Place < GetPlaceNonPlace(table->Base());
  // An unplaced course is added whatever the period. A placed father is left out, since the period
  // test refuses fathers.
  if (!place || EstCoursDansPeriode(debut, fin)) liste.push_back(courant);
}

// ------------------------------------------------------- changed weeks

namespace {

// Mode 1 reports the relation's weeks, mode 0 those it shares with semaines, any other mode
// semaines unchanged. For a relation on weeks 3 and 4 and semaines 4 and 5, that gives 3 and 4,
// then 4, then 4 and 5.
void NotifierRelation(TNetBase*, uint32_t ressource, const TypeDomaine& domaineRelation, int mode,
                      const TypeDomaine& semaines) {
  TypeDomaine d = semaines;
  if (mode == 1) d = domaineRelation;
  else if (mode == 0) d.Bits = domaineRelation.Bits & semaines.Bits;
  std::vector<uint32_t> associees;
  GetRessourcesAssocieesSelon(ressource, true, false, associees);
  // Each once, the relation's resource first.
  std::vector<uint32_t> notifiees{ressource};
  // Starting the list with the resource itself also drops it if it appears among its associates.
  // The linear search keeps the order of notification.
  for (uint32_t a : associees)
    if (std::find(notifiees.begin(), notifiees.end(), a) == notifiees.end()) notifiees.push_back(a);
  for (uint32_t a : notifiees) MettreAJourDomaineModifieRessourceParService(a, 1, d);
}

}  // namespace

// Unplaced courses are skipped unless force is set. Duplicates are removed within one relation
// only, so a resource associated with two of the course's resources is notified once for each.
void NotifierDomaineModifieRessourcesDuCours(uint32_t cours, int mode, const TypeDomaine& semaines, bool force) {
  TypeCoursMemoire c{};
  if (!TCours::Lire(cours, c) || (!force && !EstCoursPlace(c.Etat))) return;
  TSupNetBase* base = GetBaseCourante();
  std::vector<uint32_t> ressources;
  CollecterRessourcesDuCoursDomaine(base, cours, false, c.DomaineCours, ressources);
  for (uint32_t r : ressources)
    NotifierRelation(base, r, GetDomaineRelationCoursRessource(base, cours, r), mode, semaines);
}

void NotifierDomaineModifieRessourcesDesCours(const std::vector<uint32_t>& cours) {
  // Mode 1 replaces the weeks passed here with those of each relation, so the full mask does not
  // widen what is reported.
  for (uint32_t c : cours) NotifierDomaineModifieRessourcesDuCours(c, 1, TypeDomaine{MASQUE_SEMAINES_VALIDES}, false);
}

// Does the same for a single relation, using the weeks stored in it. The course is still read,
// because its state decides whether to notify; if either read fails, nothing is sent.
void NotifierDomaineModifieRessourceDeRelation(uint32_t relation, int mode, const TypeDomaine& semaines, bool force) {
  TSupNetBase* base = GetBaseCourante();
  uint32_t cours = 0, ressource = 0;
  TypeDomaine domaine;
  if (!LireRelationCours(base, relation, cours, ressource, domaine)) return;
  TypeCoursMemoire c{};
  if (!TCours::Lire(cours, c) || (!force && !EstCoursPlace(c.Etat))) return;
  NotifierRelation(base, ressource, domaine, mode, semaines);
}

}  // namespace tq
