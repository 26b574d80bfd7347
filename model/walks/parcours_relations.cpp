/*
 * Walks the links between courses and resources in both directions, either calling a routine with
 * the tables placed on each match or collecting article numbers. Relations are listed before a
 * routine runs and looked up again at their turn, so a routine may delete some on the way.
 * SelectionnerCours holds the week tests shared by the calling and collecting walks of a resource,
 * and the room walk repeats the calling one for each room of a group. A routine that answers true
 * stops its walk, and that answer travels up to the caller. The count by genre at the end works
 * from index positions without visiting the articles.
 */
#include "model/walks/parcours_relations.h"

#include <algorithm>

#include "base/containers/listes.h"
#include "base/xi/xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"

namespace tq {

namespace {

using MemRelationCours = TypeRelationCoursMemoire;

// A method without code answers false, so the walk runs to its end without doing anything.
bool Appeler(const TMethodeXi& m, void* donnees) { return m.Code && m.Code(m.Objet, donnees); }

// Marks the resources whose successive relations with one course are treated as a single run. A
// room record standing for just one room does not qualify.
bool EstMultiSalle(const TypeRessourceMemoire* r) { return r && r->Genre == GenreSalle && r->Salle.NombreSalles > 1; }

// A course's record in place, none when it is no course.
const TypeCoursMemoire* CoursExistant(const TNetCours* t, uint32_t cours) {
  const TOldXi* xi = t ? XiObjet(t->GetXi()) : nullptr;
  return xi && cours && t->ExisteArticle(cours) ? reinterpret_cast<const TypeCoursMemoire*>(xi->AdresseArticle(cours))
                                                : nullptr;
}

// The selection of the course walk of a resource: f(relation, course) for
// each relation (or last relation of a merged run) whose course passes;
// true from f stops. The list is taken first; each relation is read again
// when its turn comes, so that one the routine deleted or gave another
// resource is left out.
template <class F>
bool SelectionnerCours(TNetBase* base, uint32_t ressource, const TOptionsParcoursCours& o, const TypeDomaine& d,
                       F&& f) {
  if (!o.TousDomaines && !o.AvecRelationsSansSemaines && SemainesValides(d).EstVide()) return false;
  const TNetRelationCours* relations = TableRelationsCoursDe(base);
  const TNetCours* tableCours = TableCoursDe(base);
  const TypeRessourceMemoire* r = RessourceExistante(TableRessourcesDe(base), ressource);
  if (!relations || !tableCours || !relations->GetXi() || !r) return false;
  // Merging concerns only a resource standing for several rooms, and asking for relations one by
  // one turns it off.
  const bool fusion = EstMultiSalle(r) && !o.ParRelation;
  // (relation, course) in index 3 order.
  std::vector<std::pair<uint32_t, uint32_t>> liste;
  // The course key 0 makes the walk begin at the resource's first relation. Only numbers are kept,
  // since a record may change or vanish while f runs.
  ParcourirRelationsDeRessource(relations, ressource, 0, [&](uint32_t a, const MemRelationCours& x) {
    liste.emplace_back(a, x.Cours);
    return false;
  });
  const auto lisible = [&](size_t i) {
    const MemRelationCours* x = relations->Adresse(liste[i].first);
    return x && x->Ressource == ressource ? x : nullptr;
  };
  for (size_t i = 0; i < liste.size(); ++i) {
    // rel: the relation left loaded, the last one of a run still there.
    const MemRelationCours* rel = lisible(i);
    uint32_t article = liste[i].first;
    uint64_t w = rel ? rel->Semaines.Bits : 0;
    if (fusion) {
      w &= kSemainesValides;
      const uint32_t coursDuRun = liste[i].second;
      // Relies on the relations of one course being adjacent in the list. Relations 5 (weeks 1 to
      // 3) and 8 (weeks 10 to 12) of course 40 give one call, with relation 8 and the weeks of
      // both.
      while (i + 1 < liste.size() && liste[i + 1].second == coursDuRun) {
        // The index moves on even when the relation can no longer be read, so a deleted one is
        // passed over and adds no weeks.
        if (const MemRelationCours* x = lisible(++i)) {
          w |= x->Semaines.Bits & kSemainesValides;
          rel = x;
          article = liste[i].first;
        }
      }
    }
    // Nothing is left of this relation, or of the whole run when merging.
    if (!rel) continue;
    // Taken from the record as it is now, since an earlier call of f may have changed it after the
    // list was made.
    const uint32_t c = rel->Cours;
    const TypeDomaine W{w};
    if (!(o.TousDomaines || DomainesSeRencontrent(W, d) ||
          (o.AvecRelationsSansSemaines && SemainesValides(W).EstVide())))
      continue;
    // The course itself may have been deleted by an earlier call.
    const TypeCoursMemoire* cours = CoursExistant(tableCours, c);
    if (!cours) continue;
    // One same week has to be in all three sets. A relation on weeks 1 to 10, a course on 8 to 20
    // and a domain of 1 to 7 meet two by two in part, yet share no week, so the course is left
    // out.
    if (!o.TousDomaines && (w & d.Bits & cours->DomaineCours.Bits & kSemainesValides) == 0) continue;
    if (f(article, c)) return true;
  }
  return false;
}

// The position of the three tables pushed for the lifetime of the object.
class TGardeTables {
 public:
  explicit TGardeTables(std::initializer_list<TNetXi*> tables) {
    // Missing tables, and those without an Xi, are passed over, so callers can hand over what they
    // have without testing. Only the tables really pushed are remembered, which keeps pushes and
    // pops paired.
    for (TNetXi* t : tables)
      if (t && t->GetXi()) {
        t->SauverPosition();
        tables_.push_back(t);
      }
  }
  // Pops in the reverse order of the pushes. Being a destructor, it also runs on the early returns
  // of the walks.
  ~TGardeTables() {
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) (*it)->RestaurerPosition();
  }
  // A copy would pop the same positions a second time.
  TGardeTables(const TGardeTables&) = delete;
  TGardeTables& operator=(const TGardeTables&) = delete;

 private:
  std::vector<TNetXi*> tables_;
};

// The first article at or after the key in index n (0: none); no cursor moves.
uint32_t PremierDepuisCle(const void* xi, int n, const void* cle) {
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, xi, n, cle);
  return XiIterateurSuivant(it) ? it.Article : 0;
}

// Existence is tested before the read, so for a deleted article the answer is false and no load is
// tried.
bool LireArticleExistant(TNetXi* t, uint32_t article) {
  return t && t->GetXi() && t->ExisteArticle(article) && XiLire(t->GetXi(), article);
}

}  // namespace

// ------------------------------------------------------- courses of a resource

bool PourChaqueCoursDeRessourceMethode(const TMethodeXi& methode, void* donnees, bool parRelation, bool tousDomaines,
                                       bool avecRelationsSansSemaines, const TypeDomaine& semaines) {
  const TOptionsParcoursCours o{parRelation, tousDomaines, avecRelationsSansSemaines};
  // The same test as in SelectionnerCours, made here before any table position is pushed.
  if (!o.TousDomaines && !o.AvecRelationsSansSemaines && SemainesValides(semaines).EstVide()) return false;
  TSupNetBase* base = GetBaseCourante();
  TNetRelationCours* relations = TableRelationsCoursDe(base);
  TNetCours* cours = TableCoursDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  // Noted before the walk, because the routine is free to move the resources cursor.
  const uint32_t ressource = ArticleCourantDe(ressources);
  TGardeTables garde({relations, cours, ressources});
  bool resultat = false;
  SelectionnerCours(base, ressource, o, semaines, [&](uint32_t relation, uint32_t c) {
    // The routine finds its relation and course through the tables' current articles, so both have
    // to be loaded before the call.
    LireArticleExistant(relations, relation);
    LireArticleExistant(cours, c);
    resultat = Appeler(methode, donnees);
    // Puts the walked resource back as the current one for the next call, whatever the routine did
    // with the cursor. The position the caller had comes back when garde is destroyed.
    LireArticleExistant(ressources, ressource);
    return resultat;
  });
  return resultat;
}

void CollecterCoursDeRessourceDomaine(TNetBase* base, uint32_t ressource, const TOptionsParcoursCours& options,
                                      std::vector<uint32_t>& cours, const TypeDomaine& semaines) {
  cours.clear();
  const TNetCours* tableCours = TableCoursDe(base);
  // The value that means "not placed" depends on the base, and is read once, only when the filter
  // needs it.
  const uint32_t nonPlace = options.PlacesSeulement ? GetPlaceNonPlace(base) : 0;
  SelectionnerCours(base, ressource, options, semaines, [&](uint32_t, uint32_t c) {
    const TypeCoursMemoire* x = options.PlacesSeulement ? CoursExistant(tableCours, c) : nullptr;
    // Without the filter the course goes in as selected. Nothing removes duplicates here, so a
    // course with several unmerged relations appears once for each.
    if (!options.PlacesSeulement || (x && x->Place != nonPlace)) cours.push_back(c);
    return false;
  });
}

void CollecterCoursDeRessourceDomaine(TNetBase* base, uint32_t ressource, bool parRelation, bool tousDomaines,
                                      bool avecRelationsSansSemaines, const TypeDomaine& semaines, bool placesSeulement,
                                      std::vector<uint32_t>& cours) {
  CollecterCoursDeRessourceDomaine(base, ressource,
                                   {parRelation, tousDomaines, avecRelationsSansSemaines, placesSeulement}, cours,
                                   semaines);
}

void CollecterCoursDeRessourceDomaine(TNetBase* base, uint32_t ressource, const TypeDomaine& semaines,
                                      std::vector<uint32_t>& cours) {
  CollecterCoursDeRessourceDomaine(base, ressource, false, false, false, semaines, false, cours);
  // The walk gives one entry per relation, so a course linked twice would be there twice without
  // this. The order of the index is lost in exchange for article order.
  TrierSansDoublons(cours);
}

void CollecterCoursDeRessource(TNetBase* base, uint32_t ressource, std::vector<uint32_t>& cours) {
  cours.clear();
  // No week test at all: a relation with no week still brings its course in.
  ParcourirRelationsDeRessource(TableRelationsCoursDe(base), ressource, 0, [&](uint32_t, const MemRelationCours& r) {
    cours.push_back(r.Cours);
    return false;
  });
  TrierSansDoublons(cours);
}

// ------------------------------------------------------- resources of a course

void CollecterRessourcesDuCoursDomaine(TNetBase* base, uint32_t cours, bool tousDomaines, const TypeDomaine& semaines,
                                       std::vector<uint32_t>& ressources) {
  ressources.clear();
  ParcourirRelationsDuCours(TableRelationsCoursDe(base), cours, 0, [&](uint32_t, const MemRelationCours& r) {
    // A resource with several matching relations is added for each of them, and the sort below
    // reduces it to one entry.
    if (tousDomaines || DomainesSeRencontrent(r.Semaines, semaines)) ressources.push_back(r.Ressource);
    return false;
  });
  TrierSansDoublons(ressources);
}

void CollecterRessourcesDuCoursSelonGenre(TNetBase* base, uint32_t cours, uint8_t genre, const TypeDomaine& semaines,
                                          std::vector<uint32_t>& ressources) {
  ressources.clear();
  ParcourirRelationsDuCours(TableRelationsCoursDe(base), cours, genre, [&](uint32_t, const MemRelationCours& r) {
    // The walk starts at the asked genre, and true ends it at the first relation of another one.
    // This depends on a course's relations being ordered by genre.
    if (r.GenreRessource != genre) return true;
    if (DomainesSeRencontrent(r.Semaines, semaines)) ressources.push_back(r.Ressource);
    return false;
  });
  TrierSansDoublons(ressources);
}

TypeDomaine GetDomaineRelationCoursRessource(TNetBase* base, uint32_t cours, uint32_t ressource) {
  uint64_t bits = 0;
  // Elsewhere 0 as the course key means starting from the first course of the resource, so course
  // 0 is kept out and gives an empty set.
  if (cours)
    ParcourirRelationsDeRessource(TableRelationsCoursDe(base), ressource, cours,
                                  [&](uint32_t, const MemRelationCours& r) {
                                    // Several relations may link the same pair, and their weeks
                                    // are united: weeks 1 to 4 and 9 to 10 give all six.
                                    bits |= r.Semaines.Bits;
                                    return false;
                                  });
  return TypeDomaine{bits & kSemainesValides};
}

bool LireRelationCours(TNetBase* base, uint32_t relation, uint32_t& cours, uint32_t& ressource,
                       TypeDomaine& semaines) {
  const TNetRelationCours* t = TableRelationsCoursDe(base);
  const MemRelationCours* r = t ? t->Adresse(relation) : nullptr;
  // The three outputs are written in every case, as 0, 0 and no week when the relation does not
  // exist, so the caller never keeps stale values.
  cours = r ? r->Cours : 0;
  ressource = r ? r->Ressource : 0;
  semaines = r ? r->Semaines : TypeDomaine{};
  return r != nullptr;
}

bool PourChaqueRessourceDuCoursCourant(const TMethodeXi& methode, void* donnees, bool parRelation,
                                       const TypeDomaine& semaines, bool tousDomaines) {
  if (!tousDomaines && SemainesValides(semaines).EstVide()) return false;
  TSupNetBase* base = GetBaseCourante();
  TNetRelationCours* relations = TableRelationsCoursDe(base);
  TNetCours* tableCours = TableCoursDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  const uint32_t cours = ArticleCourantDe(tableCours);
  if (!relations || !ressources || !cours) return false;
  // Holds copies of the records, so the choice below does not depend on the table once the walk is
  // over.
  std::vector<std::pair<uint32_t, MemRelationCours>> toutes;
  ParcourirRelationsDuCours(relations, cours, 0, [&](uint32_t a, const MemRelationCours& r) {
    toutes.emplace_back(a, r);
    return false;
  });
  std::vector<std::pair<uint32_t, uint32_t>> listees;  // (relation, resource)
  for (size_t i = 0; i < toutes.size(); ++i) {
    const MemRelationCours& r = toutes[i].second;
    if (!tousDomaines && !DomainesSeRencontrent(r.Semaines, semaines)) continue;
    // For a resource of several rooms, adjacent relations form one run. Relations 5 and 8 of such
    // a resource give the entry 8 alone, or 5 and 8 with parRelation; any other resource gets an
    // entry per relation.
    if (EstMultiSalle(RessourceExistante(ressources, r.Ressource))) {
      if (parRelation) listees.emplace_back(toutes[i].first, r.Ressource);
      while (i + 1 < toutes.size() && toutes[i + 1].second.Ressource == r.Ressource) {
        ++i;
        if (parRelation) listees.emplace_back(toutes[i].first, r.Ressource);
      }
      if (!parRelation) listees.emplace_back(toutes[i].first, r.Ressource);
    } else {
      listees.emplace_back(toutes[i].first, r.Ressource);
    }
  }
  // The courses table is not pushed here; it is put back on the course after each call instead.
  TGardeTables garde({relations, ressources});
  for (const auto& [relation, ressource] : listees) {
    // An earlier call may have deleted this relation; its turn is then skipped and the walk goes
    // on.
    if (!LireArticleExistant(relations, relation)) continue;
    LireArticleExistant(ressources, ressource);
    const bool fin = Appeler(methode, donnees);
    // Done before the stop is tested, so the course is current again even when the routine ends
    // the walk.
    LireArticleExistant(tableCours, cours);
    if (fin) return true;
  }
  return false;
}

bool PourChaqueRessourceDuCoursMethode(uint8_t genre, const TMethodeXi& methode, void* donnees,
                                       const TypeDomaine& semaines, bool tousDomaines) {
  TSupNetBase* base = GetBaseCourante();
  TNetRelationCours* relations = TableRelationsCoursDe(base);
  TNetCours* tableCours = TableCoursDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  const uint32_t cours = ArticleCourantDe(tableCours);
  if (!relations || !ressources || !cours) return false;
  // Listed first: the routine may change the relations.
  std::vector<std::pair<uint32_t, MemRelationCours>> liste;
  ParcourirRelationsDuCours(relations, cours, genre, [&](uint32_t a, const MemRelationCours& r) {
    // Ends the listing at the first relation of another genre, as the walk began at the asked one.
    if (r.GenreRessource != genre) return true;
    liste.emplace_back(a, r);
    return false;
  });
  TGardeTables garde({relations, tableCours, ressources});
  for (size_t i = 0; i < liste.size(); ++i) {
    const MemRelationCours& r = liste[i].second;
    // The resource is loaded before the weeks are tested, so a relation whose resource has gone is
    // dropped whatever its weeks.
    if (!LireArticleExistant(ressources, r.Ressource)) continue;
    if (!tousDomaines && !DomainesSeRencontrent(r.Semaines, semaines)) continue;
    // Moves i to the last relation of the run, which is the one loaded next. r still refers to the
    // first, which is harmless because both name the same resource and the list no longer changes.
    if (genre == GenreSalle && EstMultiSalle(RessourceExistante(ressources, r.Ressource)))
      while (i + 1 < liste.size() && liste[i + 1].second.Ressource == r.Ressource) ++i;
    if (!LireArticleExistant(relations, liste[i].first)) continue;
    if (Appeler(methode, donnees)) return true;
  }
  return false;
}

// ------------------------------------------------------------------- rooms

bool PourChaqueSalleDuCoursCourant(const TMethodeXi& methode, void* donnees, bool parRelation, bool tousDomaines,
                                   bool avecRelationsSansSemaines, const TypeDomaine& semaines) {
  TSupNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesDe(base);
  const uint32_t salle = ArticleCourantDe(ressources);
  const TypeRessourceMemoire* r = RessourceExistante(ressources, salle);
  if (!r || r->Genre != GenreSalle) return false;
  // R itself and the rooms whose one group it is, in the order of the genre
  // index. A room's group contains it, so the candidates are R's contained
  // rooms, not every room of the base.
  std::vector<uint32_t> salles;
  ListerSallesDuGroupe(salle, salles);
  // Being contained in the group is not enough: the room's own group, as GroupeDeSalle gives it,
  // has to be this one. Articles that are missing or are not rooms go out as well.
  std::erase_if(salles, [&](uint32_t x) {
    const TypeRessourceMemoire* s = RessourceExistante(ressources, x);
    return !s || s->Genre != GenreSalle || ressources->GroupeDeSalle(x) != salle;
  });
  // Added after the filter, which tests for membership of this group and is not meant for the
  // group itself.
  salles.push_back(salle);
  const void* xi = ressources->GetXi();
  std::vector<std::pair<uint32_t, uint32_t>> rangs;
  rangs.reserve(salles.size());
  // Pairs each room with its position in the index so that a plain sort gives index order: room 3
  // at position 7 and room 9 at position 2 come out as 9, 3. A room listed twice gives two equal
  // pairs, adjacent after the sort, and one is erased.
  for (uint32_t x : salles) rangs.emplace_back(XiPositionArticle(xi, x, kIndexRessourceGenreNom), x);
  std::sort(rangs.begin(), rangs.end());
  rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
  salles.clear();
  for (const auto& [rang, x] : rangs) salles.push_back(x);
  TGardeTables garde({ressources});
  for (uint32_t s : salles) {
    // The course walk starts from the current resource, so each room has to be made current first.
    // A room deleted by an earlier call is skipped.
    if (!LireArticleExistant(ressources, s)) continue;
    if (PourChaqueCoursDeRessourceMethode(methode, donnees, parRelation, tousDomaines, avecRelationsSansSemaines,
                                          semaines))
      return true;
  }
  return false;
}

bool PourChaqueSalleContenueDansSalleCourante(const TMethodeXi& methode, void* donnees) {
  TNetRessource* ressources = TableRessourcesCourante();
  const uint32_t salle = ArticleCourantDe(ressources);
  // The genre comes from the article number, so with no current room the walk ends before anything
  // is listed or pushed.
  if (TRessource::GetGenre(salle) != GenreSalle) return false;
  std::vector<uint32_t> salles;
  ListerSallesDuGroupe(salle, salles);
  // Both tables get their positions back at the end, including when the routine stops the walk.
  TGardeTables garde({TableRelationsRessourcesCourante(), ressources});
  for (uint32_t s : salles)
    if (LireArticleExistant(ressources, s) && Appeler(methode, donnees)) return true;
  return false;
}

// ----------------------------------------------------------------- counts

uint32_t CompterRelationsCours(uint32_t cours) { return TRelationCours::CompterRelationsDuCours(cours); }

uint32_t CompterRelationsRessourcesGenre(uint8_t genre, int kind) {
  TSupNetBase* base = GetBaseCourante();
  if (kind == 0) {
    TNetRessource* t = TableRessourcesDe(base);
    // No table or a genre above GenreSalle counts as nothing.
    if (!t || !t->GetXi() || genre > GenreSalle) return 0;
    // First of the genre in the (genre, name) index; last of the genre.
    TypeRessourceMemoire cle{};
    // Every other field stays zero, so that the search begins at the start of the genre in the
    // index.
    cle.Genre = genre;
    const uint32_t premier = PremierDepuisCle(t->GetXi(), kIndexRessourceGenreNom, &cle);
    // The search gives the first article at or after the key, which belongs to a later genre when
    // this one has no article.
    if (!premier || t->Genre(premier) != genre) return 0;
    uint32_t dernier = 0;
    if (genre == GenreSalle) {
      const uint32_t n = XiNombreArticles(t->GetXi());
      dernier = n ? XiArticleALaPosition(t->GetXi(), n, kIndexRessourceGenrePartitionNomPrenomCode) : 0;
    } else {
      cle.Genre = static_cast<uint8_t>(genre + 1);
      const uint32_t suivant = PremierDepuisCle(t->GetXi(), kIndexRessourceGenreNom, &cle);
      const uint32_t p = suivant && t->Genre(suivant) == genre + 1
                             ? XiPositionArticle(t->GetXi(), suivant, kIndexRessourceGenrePartitionNomPrenomCode)
                             : XiNombreArticles(t->GetXi()) + 1;
      dernier = p > 1 ? XiArticleALaPosition(t->GetXi(), p - 1, kIndexRessourceGenrePartitionNomPrenomCode) : 0;
    }
    if (!dernier || t->Genre(dernier) != genre) return 0;
    const uint32_t p1 = XiPositionArticle(t->GetXi(), premier, kIndexRessourceGenrePartitionNomPrenomCode);
    const uint32_t p2 = XiPositionArticle(t->GetXi(), dernier, kIndexRessourceGenrePartitionNomPrenomCode);
    return p2 > p1 ? p2 - p1 : 0;
  }
  // Kinds other than 0, 1 and 2 count nothing. Both remaining kinds count relations between
  // resources, and kind 2 narrows them to those with Extrait set.
  if (kind != 1 && kind != 2) return 0;
  TNetRelationRessources* t = TableRelationsRessourcesDe(base);
  if (!t || !t->GetXi()) return 0;
  // GenreTD and GenreOption are counted inside GenreClasse; any other genre is counted inside
  // itself.
  const uint8_t contenant = genre == GenreTD || genre == GenreOption ? GenreClasse : genre;
  TypeRelationRessourcesMemoire cle{};
  cle.Genre1 = contenant;
  cle.Genre2 = genre;
  cle.Visible = 1;
  cle.Extrait = kind == 2 ? 1 : 0;
  const int index = kIndexRelationRessourcesGenresVisibleExtrait;
  const uint32_t premiere =
      kind == 2 ? XiChercherNumero(t->GetXi(), index, &cle) : PremierDepuisCle(t->GetXi(), index, &cle);
  const TypeRelationRessourcesMemoire* r = t->Adresse(premiere);
  // Confirms that the article found has the wanted genres and is visible, and for kind 2 that
  // Extrait is 1. Otherwise there is nothing to count. An absent article is caught by the null
  // test.
  if (!r || r->Genre1 != contenant || r->Genre2 != genre || r->Visible != 1 || (kind == 2 && r->Extrait != 1)) return 0;
  const uint32_t p1 = XiPositionArticle(t->GetXi(), premiere, index);
  // One past the last position, which holds when nothing follows the wanted pair of genres in the
  // index.
  uint32_t fin = XiNombreArticles(t->GetXi()) + 1;
  if (genre != GenreSalle) {
    TypeRelationRessourcesMemoire suivante{};
    suivante.Genre1 = contenant;
    // With the remaining fields at zero, this key stands just after the last relation of the
    // wanted pair, so the first article from there marks the exclusive end.
    suivante.Genre2 = static_cast<uint8_t>(genre + 1);
    const uint32_t s = PremierDepuisCle(t->GetXi(), index, &suivante);
    const TypeRelationRessourcesMemoire* x = t->Adresse(s);
    if (x) fin = XiPositionArticle(t->GetXi(), s, index);
  }
  // fin is exclusive, so the difference is the count itself: a first relation at position 12 and a
  // next pair starting at 20 give 8.
  return fin > p1 ? fin - p1 : 0;
}

}  // namespace tq
