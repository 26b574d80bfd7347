/*
 * Decides what the current user sees of a base and stores the answer as flags. Two in-memory
 * tables, held in the context of the base and created on first use, give one flag per subject and
 * per resource, keyed by IDENT; they are computed from the owner of the record or read from a
 * stream. The flags of relations and courses are then derived from them. A table pointer is also
 * its record buffer: writers zero it, fill it and call AjouterTampon, which files the record. When
 * Reglage24 is 0, the derived answers mostly skip the tables and say visible.
 */
#include "model/entities/visibilite.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/entities/visibilite_eleves.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/walks/parcours_relations.h"
#include "net/commun/octets.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

namespace {

using VM = TypeVisibiliteMatiere;
using VR = TypeVisibiliteRessource;

// The IDENT index of the entity tables.
constexpr int kIndexIdent = 1;

// Gives null for a null base or one of another class. TablesVisibiliteDe then gives null too, and
// the functions below do nothing or return false for such a base.
TSupNetBase* Sup(TNetBase* base) { return dynamic_cast<TSupNetBase*>(base); }

TTablesVisibilite* TablesVisibiliteDe(TNetBase* base) {
  TSupNetBase* b = Sup(base);
  return b ? &b->Contexte().TablesVisibilite() : nullptr;
}

uint8_t Reglage24(TNetBase* base) { return ParametresUtilisateurDe(Sup(base)).GetReglage24(); }

bool EnLecture(TNetBase* base) { return base && base->EstDansEtat(0); }

void CreerTableMatieres(void*& table) {
  // Destroying first lets the same function create and empty the table. Pointers obtained earlier
  // from VisibiliteMatieres must not be used afterwards.
  XiDetruire(table);
  VM* v = nullptr;
  XiCreer(v, 0, sizeof(VM), 1);
  XiCreerIndex(v, 1, 1, true);
  // The address of the field inside the record buffer tells the index where the key lies, so this
  // can only come after XiCreer has set v.
  XiDefinirChampIndex(v, 1, 1, &v->Matiere, TParametreChamp(4), ComparerOctets);
  table = v;
}

void CreerTableRessources(void*& table) {
  XiDetruire(table);
  VR* v = nullptr;
  XiCreer(v, 0, sizeof(VR), 1);
  XiCreerIndex(v, 1, 2, true);
  // The kind comes before the IDENT in this two-field key, so a lookup must fill in both, as
  // ArticleVisibiliteRessource does.
  XiDefinirChampIndex(v, 1, 1, &v->Genre, SansParametre, ComparerOctet);
  XiDefinirChampIndex(v, 1, 2, &v->Ressource, SansParametre, ComparerCardinal);
  table = v;
}

// Adds the buffer's record; on a refusal the previous current record is
// loaded again.
bool AjouterTampon(void* table) {
  if (XiAjouterTampon(table)) return true;
  XiRelire(table);
  return false;
}

// Returns the record where it lies in the table, without making it current. The pointer is meant
// for immediate use, before the subjects are changed.
const TypeMatiereMemoire* MatiereExistante(TNetMatiere* t, uint32_t matiere) {
  const TOldXi* xi = t ? XiObjet(t->GetXi()) : nullptr;
  return xi && xi->EstArticleValide(matiere) ? reinterpret_cast<const TypeMatiereMemoire*>(xi->AdresseArticle(matiere))
                                             : nullptr;
}

// The record of the subject / resource in the visibility table; 0 when none.
uint32_t ArticleVisibiliteMatiere(VM* v, uint32_t ident) {
  VM cle{};
  cle.Matiere = ident;
  return v ? XiChercherNumero(v, 1, &cle) : 0;
}

uint32_t ArticleVisibiliteRessource(VR* v, uint8_t genre, uint32_t ident) {
  VR cle{};
  cle.Genre = genre;
  cle.Ressource = ident;
  return v ? XiChercherNumero(v, 1, &cle) : 0;
}

// The visible byte of a record of the table, false for none.
template <class V>
bool Visible(V* v, uint32_t article) {
  // A record that is absent or cannot be read counts as not visible, so callers cannot tell
  // "hidden" from "unknown" with this alone.
  V lu{};
  return article && XiLireDans(v, article, &lu) && lu.Visible != 0;
}

}  // namespace

// ------------------------------------------------------------------ subjects

TypeVisibiliteMatiere* VisibiliteMatieres(TNetBase* base) {
  TTablesVisibilite* tables = TablesVisibiliteDe(base);
  if (!tables) return nullptr;
  // Created on first use, so callers do not have to call CreerVisibiliteMatieres before; that one
  // serves to start again with an empty table.
  if (!tables->Matieres) CreerTableMatieres(tables->Matieres);
  return static_cast<VM*>(tables->Matieres);
}

void CreerVisibiliteMatieres(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteDe(base)) CreerTableMatieres(tables->Matieres);
}

void LibererVisibiliteMatieres(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteDe(base)) XiDetruire(tables->Matieres);
}

void InitialiserVisibiliteMatiere(TNetBase* base) {
  // Clears the record buffer only; the records already in the table stay.
  if (VM* v = VisibiliteMatieres(base)) std::memset(static_cast<void*>(v), 0, sizeof(VM));
}

// Adds the stored flags to those already in the table: for a subject already recorded the unique
// index refuses the new one and the old flag stays.
bool LireVisibiliteMatieres(TNetBase* base, TStream& flux) {
  VM* v = VisibiliteMatieres(base);
  TNetMatiere* matieres = TableMatiereDe(base);
  return LireBlocVisibilite(flux, kTailleVisibilite, [&](const uint8_t* stocke) {
    uint32_t article = 0;
    // A stored IDENT that no longer matches a subject is skipped and the reading goes on. The
    // tables are tested here rather than before the call, so that the block is still read from the
    // stream when one is missing.
    if (!v || !matieres || !matieres->ChercherArticleIdent(LireCardinalLE(stocke), article) || !article) return;
    std::memset(static_cast<void*>(v), 0, sizeof(VM));
    v->Matiere = LireCardinalLE(stocke);
    v->Visible = stocke[4] != 0;
    AjouterTampon(v);
  });
}

bool EcrireVisibiliteMatieres(TNetBase* base, TStream& flux) {
  return EcrireBlocVisibilite(flux, VisibiliteMatieres(base), kTailleVisibilite, [](const void* a, uint8_t* stocke) {
    const VM& v = *static_cast<const VM*>(a);
    // Same layout as in LireVisibiliteMatieres: IDENT 258, visible, gives the bytes 02 01 00 00
    // 01.
    EcrireCardinalLE(stocke, v.Matiere);
    stocke[4] = v.Visible ? 1 : 0;
  });
}

bool AjouterVisibiliteMatiere(TNetBase* base, uint32_t matiere, bool visible) {
  VM* v = VisibiliteMatieres(base);
  const TypeMatiereMemoire* m = MatiereExistante(TableMatiereDe(base), matiere);
  if (!v || !m) return false;
  std::memset(static_cast<void*>(v), 0, sizeof(VM));
  // The record carries the IDENT and not the article number, as the stream does, so the caller's
  // article has to be translated first.
  v->Matiere = m->Ident;
  v->Visible = visible ? 1 : 0;
  // False also means that the subject already has a record, whose flag is then unchanged. To
  // replace it, call SupprimerVisibiliteMatiere first.
  return AjouterTampon(v);
}

bool ChercherVisibiliteMatiereCourante(TNetBase* base) {
  TNetMatiere* matieres = TableMatiereDe(base);
  VM* v = VisibiliteMatieres(base);
  if (!v || !matieres || !matieres->GetXi() || !XiArticleCourant(matieres->GetXi())) return false;
  VM cle{};
  cle.Matiere = matieres->Courant()->Ident;
  // Only the IDENT is searched for; the flag itself is not looked at here, unlike in
  // EstVisibiliteMatiereCourante.
  return ChercherVisibiliteExacte(v, &cle);
}

bool EstVisibiliteMatiereConnue(TNetBase* base, uint32_t matiere) {
  const TypeMatiereMemoire* m = MatiereExistante(TableMatiereDe(base), matiere);
  // Known means recorded, with either flag.
  return m && ArticleVisibiliteMatiere(VisibiliteMatieres(base), m->Ident) != 0;
}

bool EstVisibiliteMatiereCourante(TNetBase* base) {
  TNetMatiere* matieres = TableMatiereDe(base);
  VM* v = VisibiliteMatieres(base);
  if (!v || !matieres || !matieres->GetXi() || !XiArticleCourant(matieres->GetXi())) return false;
  return Visible(v, ArticleVisibiliteMatiere(v, matieres->Courant()->Ident));
}

// With the setting at 0 the answer is true without reading the tables, even when no subject is
// current.
bool EstMatiereCouranteVisible(TNetBase* base) { return Reglage24(base) == 0 || EstVisibiliteMatiereCourante(base); }

bool CalculerVisibiliteMatiere(TNetBase* base, uint32_t matiere) {
  // While the base is in state 0 nothing is computed or added, and the call still reports success.
  if (EnLecture(base)) return true;
  VM* v = VisibiliteMatieres(base);
  const TypeMatiereMemoire* m = MatiereExistante(TableMatiereDe(base), matiere);
  // A flag already recorded, by hand or from the stream, is kept: only subjects without one are
  // computed, and the result is then false.
  if (!v || !m || ArticleVisibiliteMatiere(v, m->Ident)) return false;
  // The IDENT is copied out before VisibiliteSelonCreateur runs, so that m, which points into the
  // subjects' table, is not used after that call.
  const uint32_t ident = m->Ident;
  const uint8_t visible = VisibiliteSelonCreateur(base, m->Proprietaire);
  std::memset(static_cast<void*>(v), 0, sizeof(VM));
  v->Matiere = ident;
  v->Visible = visible;
  return AjouterTampon(v);
}

bool SupprimerVisibiliteMatiere(TNetBase* base, uint32_t matiere) {
  VM* v = VisibiliteMatieres(base);
  const TypeMatiereMemoire* m = MatiereExistante(TableMatiereDe(base), matiere);
  // The IDENT is found through the subject's own record, so the visibility must be removed while
  // the subject still exists; afterwards this finds nothing and returns false.
  const uint32_t article = m ? ArticleVisibiliteMatiere(v, m->Ident) : 0;
  return article && XiSupprimer(v, article);
}

void CalculerVisibiliteToutesMatieres(TNetBase* base) {
  TNetMatiere* matieres = TableMatiereDe(base);
  VM* v = VisibiliteMatieres(base);
  if (!matieres || !matieres->GetXi() || !v) return;
  // The subjects' position comes back at the end of the scope, while that of the visibility table
  // is pushed and popped by hand: a return added between the two calls would have to pop it as
  // well.
  TPositionGardee garde(matieres);
  XiEmpilerPosition(v);
  // The articles are collected first, so that no iteration is under way while the computation
  // works on the tables.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, matieres->GetXi(), kIndexIdent);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  for (uint32_t article : articles) CalculerVisibiliteMatiere(base, article);
  XiDepilerPosition(v);
}

// ----------------------------------------------------------------- resources

TypeVisibiliteRessource* VisibiliteRessources(TNetBase* base) {
  TTablesVisibilite* tables = TablesVisibiliteDe(base);
  if (!tables) return nullptr;
  // Same creation on first use as for the subjects; the pointer returned is both the table and its
  // record buffer.
  if (!tables->Ressources) CreerTableRessources(tables->Ressources);
  return static_cast<VR*>(tables->Ressources);
}

void CreerVisibiliteRessources(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteDe(base)) CreerTableRessources(tables->Ressources);
}

void LibererVisibiliteRessources(TNetBase* base) {
  if (TTablesVisibilite* tables = TablesVisibiliteDe(base)) XiDetruire(tables->Ressources);
}

void InitialiserVisibiliteRessource(TNetBase* base) {
  if (VR* v = VisibiliteRessources(base)) std::memset(static_cast<void*>(v), 0, sizeof(VR));
}

bool LireVisibiliteRessources(TNetBase* base, TStream& flux) {
  VR* v = VisibiliteRessources(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  return LireBlocVisibilite(flux, kTailleVisibilite, [&](const uint8_t* stocke) {
    const uint32_t ident = LireCardinalLE(stocke);
    uint32_t article = 0;
    if (!v || !ressources || !ressources->ChercherArticleIdent(ident, article) || !article) return;
    const TypeRessourceMemoire* r = ressources->Adresse(article);
    // The kind is part of the key, so a stored record whose kind differs from that of the resource
    // found under this IDENT is dropped.
    if (!r || r->Genre != stocke[4]) return;
    std::memset(static_cast<void*>(v), 0, sizeof(VR));
    v->Ressource = ident;
    v->Genre = stocke[4];
    v->Visible = stocke[5] != 0;
    AjouterTampon(v);
  });
}

bool EcrireVisibiliteRessources(TNetBase* base, TStream& flux) {
  return EcrireBlocVisibilite(flux, VisibiliteRessources(base), kTailleVisibilite,
                              [](const void* a, uint8_t* stocke) {
                                const VR& v = *static_cast<const VR*>(a);
                                // Here byte 4 holds the kind and byte 5 the flag, whereas for
                                // subjects byte 4 is the flag. LireVisibiliteRessources depends on
                                // this order.
                                EcrireCardinalLE(stocke, v.Ressource);
                                stocke[4] = v.Genre;
                                stocke[5] = v.Visible ? 1 : 0;
                              });
}

bool AjouterVisibiliteRessource(TNetBase* base, uint32_t ressource, bool visible) {
  VR* v = VisibiliteRessources(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  if (!v || !r) return false;
  std::memset(static_cast<void*>(v), 0, sizeof(VR));
  v->Ressource = r->Ident;
  v->Genre = r->Genre;
  v->Visible = visible ? 1 : 0;
  // As for subjects, a resource that already has a record is refused and keeps its flag.
  return AjouterTampon(v);
}

bool ChercherVisibiliteRessourceCourante(TNetBase* base) {
  TNetRessource* ressources = TableRessourcesDe(base);
  VR* v = VisibiliteRessources(base);
  if (!v || !ressources || !ressources->GetXi() || !XiArticleCourant(ressources->GetXi())) return false;
  VR cle{};
  // Both parts of the key come from the current resource; with the kind left at 0 the search would
  // not meet its record.
  cle.Genre = ressources->Courant()->Genre;
  cle.Ressource = ressources->Courant()->Ident;
  return ChercherVisibiliteExacte(v, &cle);
}

bool EstVisibiliteRessourceConnue(TNetBase* base, uint32_t ressource) {
  TNetRessource* ressources = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  return r && ArticleVisibiliteRessource(VisibiliteRessources(base), r->Genre, r->Ident) != 0;
}

bool EstRessourceCouranteVisible(TNetBase* base) {
  TNetRessource* ressources = TableRessourcesDe(base);
  VR* v = VisibiliteRessources(base);
  if (!v || !ressources || !ressources->GetXi() || !XiArticleCourant(ressources->GetXi())) return false;
  const TypeRessourceMemoire& r = *ressources->Courant();
  // Reads the flag alone: neither Reglage24 nor the owner counts here.
  // EstRessourceCouranteVisibleSelonProprietaire adds both.
  return Visible(v, ArticleVisibiliteRessource(v, r.Genre, r.Ident));
}

bool EstRessourceVisible(TNetBase* base, uint32_t ressource) {
  TNetRessource* ressources = TableRessourcesDe(base);
  VR* v = VisibiliteRessources(base);
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  return v && r && Visible(v, ArticleVisibiliteRessource(v, r->Genre, r->Ident));
}

bool CalculerVisibiliteRessource(TNetBase* base, uint32_t ressource) {
  if (EnLecture(base)) return true;
  VR* v = VisibiliteRessources(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  // An existing flag is kept, as in CalculerVisibiliteMatiere, so a full computation only
  // completes the table.
  if (!v || !r || ArticleVisibiliteRessource(v, r->Genre, r->Ident)) return false;
  const uint32_t ident = r->Ident;
  const uint8_t genre = r->Genre;
  const uint8_t visible = VisibiliteSelonCreateur(base, r->Proprietaire);
  std::memset(static_cast<void*>(v), 0, sizeof(VR));
  v->Ressource = ident;
  v->Genre = genre;
  v->Visible = visible;
  return AjouterTampon(v);
}

bool SupprimerVisibiliteRessource(TNetBase* base, uint32_t ressource) {
  VR* v = VisibiliteRessources(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  // To be called before the resource itself is deleted, since its kind and IDENT are read from its
  // record.
  const uint32_t article = r ? ArticleVisibiliteRessource(v, r->Genre, r->Ident) : 0;
  return article && XiSupprimer(v, article);
}

void CalculerVisibiliteToutesRessources(TNetBase* base) {
  TNetRessource* ressources = TableRessourcesDe(base);
  VR* v = VisibiliteRessources(base);
  if (!ressources || !ressources->GetXi() || !v) return;
  TPositionGardee garde(ressources);
  // Must be matched by the XiDepilerPosition at the end; each computation below writes through the
  // buffer of this table and would otherwise leave another record current.
  XiEmpilerPosition(v);
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, ressources->GetXi(), kIndexRessourceIdent);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  for (uint32_t article : articles) CalculerVisibiliteRessource(base, article);
  XiDepilerPosition(v);
}

// ------------------------------------------------------------- derived flags

void MettreAJourVisibiliteRelationRessources(TNetBase* base, uint8_t reglage24) {
  TNetRelationRessources* relations = TableRelationsRessourcesDe(base);
  void* xi = relations ? relations->GetXi() : nullptr;
  const uint32_t article = xi ? XiArticleCourant(xi) : 0;
  if (!article) return;
  // Works on a copy, because the walk over linked resources further down may move cursors and the
  // flag must reach the table through XiModifier.
  TypeRelationRessourcesMemoire r = *relations->Courant();
  const uint8_t g1 = r.Genre1, g2 = r.Genre2;
  auto visible = [base](uint32_t ressource) { return EstRessourceVisible(base, ressource); };
  bool v = false;
  // Tested before the setting, so a relation from a TD, an option or a room to a different
  // resource is hidden even when Reglage24 is 0. A relation of a resource with itself goes on to
  // the next cases.
  if (r.Ressource1 != r.Ressource2 && (g1 == GenreTD || g1 == GenreOption || g1 == GenreSalle)) {
    v = false;
  } else if (reglage24 == 0) {
    v = true;
  } else if (g2 == GenreClasse) {
    // Between a group and a class the group decides; with any other first kind, the class does.
    v = visible(g1 == GenreGroupe ? r.Ressource1 : r.Ressource2);
  } else if (g2 == GenreTD || g2 == GenreOption) {
    // A class and its TD must both be visible: a hidden class hides the relation even if the TD is
    // visible. With a group, only the group counts. Otherwise the TD is judged together with its
    // class, looked up from the TD.
    if (g1 == GenreClasse) v = visible(r.Ressource1) && visible(r.Ressource2);
    else if (g1 == GenreGroupe) v = visible(r.Ressource1);
    else v = visible(GetClasseDeRessource(r.Ressource2)) && visible(r.Ressource2);
  } else if (g2 == GenreSalle) {
    v = visible(r.Ressource2);
    TNetRessource* ressources = TableRessourcesDe(base);
    // A room that is not visible itself may still be a group of rooms; its linked resources are
    // then asked.
    if (!v && ressources && ressources->GetXi()) {
      // The walk judges the current resource, so the cursor has to be moved to the room. The guard
      // puts it back for the caller.
      TPositionGardee garde(ressources);
      if (XiLire(ressources->GetXi(), r.Ressource2) && EstGroupeDeSallesCourant())
        v = PourChaqueRessourceLieeMethode(false, [base] { return EstRessourceCouranteVisible(base); });
    }
  } else {
    v = visible(r.Ressource2);
  }
  r.Visible = v ? 1 : 0;
  // Through the record table: the flag is a key of the relations' indexes,
  // and no change of the base.
  XiModifier(xi, article, &r);
  // The change was made through the copy, so the relation is read again to leave it current with
  // its new flag.
  XiLire(xi, article);
}

// Takes a void pointer because it serves as a callback of the resource walks; the argument must be
// the TNetBase whose current resource is judged.
bool EstRessourceCouranteVisibleSelonProprietaire(void* argument) {
  auto* base = static_cast<TNetBase*>(argument);
  if (Reglage24(base) == 0) return true;
  if (!EstRessourceCouranteVisible(base)) return false;
  TNetRessource* ressources = TableRessourcesDe(base);
  const uint8_t genre = ressources && ressources->Courant() ? ressources->Courant()->Genre : 0;
  // Only a TD or an option depends on its owner as well; any other kind is settled by its own
  // flag.
  if (genre != GenreTD && genre != GenreOption) return true;
  TPositionGardee garde(ressources);
  // The owner becomes the current resource for the second test, which the guard undoes. Without an
  // owner the answer is true, since the resource's own flag has already been found visible.
  return PositionnerSurProprietaire() ? EstRessourceCouranteVisible(base) : true;
}

bool EstCoursCourantVisible(TNetBase* base) {
  TNetCours* cours = TableCoursDe(base);
  if (!cours || !cours->GetXi() || !XiArticleCourant(cours->GetXi())) return false;
  // The subject judged where it lies: the subjects' cursor does not move.
  if (const TypeMatiereMemoire* m = MatiereExistante(TableMatiereDe(base), cours->Courant()->Matiere)) {
    VM* v = VisibiliteMatieres(base);
    // A visible subject is enough. A hidden or unrecorded one does not hide the course: its
    // resources are asked next.
    if (Reglage24(base) == 0 || Visible(v, ArticleVisibiliteMatiere(v, m->Ident))) return true;
  }
  TypeDomaine semaines;
  // The resources are asked over the weeks of the processing domain, not over the whole life of
  // the course.
  ParametresTraitementDe(Sup(base)).GetDomaineTraitement(true, semaines);
  TMethodeXi methode;
  // The lambda adapts the signature: the first argument is not used, and the base arrives through
  // the second.
  methode.Code = [](void*, void* argument) { return EstRessourceCouranteVisibleSelonProprietaire(argument); };
  return PourChaqueRessourceDuCoursCourant(methode, base, true, semaines, false);
}

// Returns false in each case, written or not, so the result says nothing about a change. It has no
// base argument and works on the course table of the current base.
bool SetVisibiliteCours(void* valeur) {
  TNetCours* cours = TableCoursCourante();
  void* xi = cours ? cours->GetXi() : nullptr;
  const uint32_t article = xi ? XiArticleCourant(xi) : 0;
  if (!article) return false;
  const uint8_t filtre = *static_cast<const bool*>(valeur) ? 1 : 0;
  // Filtre holds 1 for a visible course. An unchanged flag ends here, which spares an update of
  // the indexes.
  if (cours->Courant()->Filtre == filtre) return false;
  TypeCoursMemoire c = *cours->Courant();
  c.Filtre = filtre;
  // Through the record table: the flag is a key of the courses' indexes.
  XiModifier(xi, article, &c);
  return false;
}

void MettreAJourVisibiliteCoursCourant(TNetBase* base) {
  TNetCours* cours = TableCoursDe(base);
  void* xi = cours ? cours->GetXi() : nullptr;
  if (!xi || !XiArticleCourant(xi)) return;
  // A course without family is judged and written at once, with no cursor to restore.
  if (cours->Courant()->Parente == CoursSimple) {
    bool visible = EstCoursCourantVisible(base);
    SetVisibiliteCours(&visible);
    return;
  }
  // The walks over the children move the courses' cursor; the guard brings it back to the course
  // the caller was on.
  TPositionGardee garde(cours);
  // A child without its father is judged alone.
  if (!EstCoursPereAvecFils()) {
    bool visible = EstCoursCourantVisible(base);
    SetVisibiliteCours(&visible);
    return;
  }
  // The children get one common flag, so two walks are needed: the first asks them and gives a
  // single result, the second writes it to them. Writing during the first would use an answer that
  // is not final.
  bool visible = PourChaqueCoursFils([](void* b) { return EstCoursCourantVisible(static_cast<TNetBase*>(b)); },
                                     base, false);
  PourChaqueCoursFils(SetVisibiliteCours, &visible, true);
}

// ---------------------------------------------------- with the base parameters

void CreerCachesModules(TNetBase* base) {
  // Each call replaces its table, so flags and preferences held from before are lost.
  CreerVisibiliteMatieres(base);
  CreerVisibiliteRessources(base);
  CreerVisibiliteEleves(base);
  CreerPreferencesVisibilite(base);
}

void LibererCachesModules(TNetBase* base) {
  LibererVisibiliteEleves(base);
  LibererPreferencesVisibilite(base);
  LibererVisibiliteMatieres(base);
  LibererVisibiliteRessources(base);
  // The states waiting for RafraichirEtatsUtilisateurs belong to the same context and go with the
  // tables.
  if (TTablesVisibilite* tables = TablesVisibiliteDe(base)) tables->EtatsUtilisateurs.clear();
}

bool EnregistrerEtatUtilisateur(TNetBase* base, uint8_t table, uint32_t numero, int32_t valeur) {
  TTablesVisibilite* tables = TablesVisibiliteDe(base);
  // Table 1 stands for users and 0 for groups; a higher value is refused before any search.
  if (!tables || table > 1) return false;
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  void* tampon = table == 1 ? utilisateurs.TamponUtilisateurs() : utilisateurs.TamponGroupes();
  XiEmpilerPosition(tampon);
  const bool existe = table == 1 ? utilisateurs.ChercherUtilisateur(numero) : utilisateurs.ChercherGroupe(numero);
  // The search moves the cursor of the buffer. Restoring it before the test covers both outcomes.
  XiDepilerPosition(tampon);
  if (!existe) return false;
  // The state is only queued here, with no check for duplicates; RafraichirEtatsUtilisateurs uses
  // it later.
  tables->EtatsUtilisateurs.push_back({table, numero, valeur});
  return true;
}

bool RafraichirEtatsUtilisateurs(TNetBase* base, int32_t valeur) {
  TTablesVisibilite* tables = TablesVisibiliteDe(base);
  // Outside state 13 nothing is consumed, so the queued states wait for a later call. A null base
  // has no tables and is stopped by the first test.
  if (!tables || !base->EstDansEtat(13)) return false;
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  TypePreferenceVisibilite* p = PreferencesVisibilite(base);
  // Both positions are restored in reverse order at the end, as the searches below move these
  // cursors.
  XiEmpilerPosition(utilisateurs.TamponUtilisateurs());
  XiEmpilerPosition(utilisateurs.TamponGroupes());
  // Whether a new group is visible: the supervisor, no group on the
  // current server profile, or a member of that group.
  const uint32_t courant = utilisateurs.AvecUtilisateurCourant() ? utilisateurs.GetNumeroUtilisateurCourant() : 0;
  bool superviseur = false;
  // Stays 0 for a supervisor, without a current user, or when the user has no group on the
  // profile; in these cases each new group is shown. With group 5, a new group 5 is visible and a
  // new group 8 is not.
  uint32_t groupeCourant = 0;
  if (courant && utilisateurs.ChercherUtilisateur(courant)) {
    superviseur = utilisateurs.EstUtilisateurCourantSuperviseur();
    if (!superviseur &&
        utilisateurs.EstUtilisateurAffecteAuProfilServeur(courant, utilisateurs.GetNumeroProfilServeurCourant()))
      groupeCourant = utilisateurs.Groupe()->Numero;
  }
  auto& etats = tables->EtatsUtilisateurs;
  for (const auto& e : etats) {
    // Keeps only the groups queued under this value that still exist. ChercherGroupe also makes
    // the group current, which XiArticleCourant needs just below.
    if (e.Valeur != valeur || e.Table != 0 || !utilisateurs.ChercherGroupe(e.Numero)) continue;
    // A preference already there is left alone, so a choice made by the user is not reset.
    if (!ChercherPreferenceVisibiliteDe(base, kPreferenceGroupe, e.Numero))
      AjouterPreferenceVisibilite(base, kPreferenceGroupe, XiArticleCourant(utilisateurs.TamponGroupes()),
                                  superviseur || groupeCourant == 0 || groupeCourant == e.Numero);
  }
  // Removes the entries of this value whether or not they led to a preference, users included;
  // those of other values stay queued.
  etats.erase(std::remove_if(etats.begin(), etats.end(), [valeur](const auto& e) { return e.Valeur == valeur; }),
              etats.end());
  // The preferences of groups and users that left the local copy.
  std::vector<uint32_t> disparues;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, p, 1);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& pref = *static_cast<const TypePreferenceVisibilite*>(adresse);
    // A preference that is not for a group is taken as one for a user.
    const bool existe = pref.Genre == kPreferenceGroupe ? utilisateurs.ChercherGroupe(pref.Numero)
                                                        : utilisateurs.ExisteUtilisateur(pref.Numero);
    // Only noted during the iteration and deleted afterwards, so that the index being walked does
    // not change underneath.
    if (!existe) disparues.push_back(it.Article);
  }
  // From the last: the numbers below stay valid.
  for (auto a = disparues.rbegin(); a != disparues.rend(); ++a) XiSupprimer(p, *a);
  // The current preference may be among those deleted, so none is left current.
  if (!disparues.empty()) XiLire(p, 0);
  XiDepilerPosition(utilisateurs.TamponGroupes());
  XiDepilerPosition(utilisateurs.TamponUtilisateurs());
  return true;
}

}  // namespace tq
