/*
 * Keeps the table of ordered pairs in which resource 1 contains resource 2, and answers what a
 * resource contains, what contains it and who owns it. The memory record carries copies of each
 * side's genre, code and name for the indexes; they are filled at load, creation and change, and
 * ActualiserRessource renews them when a resource changes. Searches take the genres from the
 * resources table, so a stale copy would hide a relation. Classes, TD groups and options are also
 * joined through partial links. The walks at the end first collect article numbers, then make each
 * resource current for the caller's routine.
 */
#include "model/entities/relations_ressources.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "base/domaines/calendrier.h"
#include "base/domaines/methodes_domaine.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "model/entities/liens_partie.h"
#include "model/entities/noms_tables.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/partition.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/visibilite.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/walks/parcours_relations.h"
#include "replica/base/octets_stockes.h"
#include "replica/parameters/parametres_temps.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationRessources = TypeRelationRessourcesMemoire;

TCleIndex CleGenre1() { return CleOctet(Off(offsetof(MemRelationRessources, Genre1))); }
TCleIndex CleGenre2() { return CleOctet(Off(offsetof(MemRelationRessources, Genre2))); }
TCleIndex CleRessource1() { return CleCardinal(Off(offsetof(MemRelationRessources, Ressource1))); }
TCleIndex CleRessource2() { return CleCardinal(Off(offsetof(MemRelationRessources, Ressource2))); }
TCleIndex CleNom1() { return CleChaine(Off(offsetof(MemRelationRessources, Nom1)), 30); }
TCleIndex CleNom2() { return CleChaine(Off(offsetof(MemRelationRessources, Nom2)), 30); }
TCleIndex CleVisible() { return CleOctet(Off(offsetof(MemRelationRessources, Visible))); }
TCleIndex CleExtrait() { return CleOctet(Off(offsetof(MemRelationRessources, Extrait))); }

// The keys in order, the four sort values last one first where tri stands.
std::vector<TCleIndex> Cles(std::initializer_list<TCleIndex> avant, bool tri, std::initializer_list<TCleIndex> apres) {
  std::vector<TCleIndex> c(avant);
  // i = 3 gives offset +12 and i = 0 offset +0: ValeursTri[3] weighs most in the order and
  // ValeursTri[0] breaks the ties left by the three others.
  if (tri)
    for (int i = 3; i >= 0; --i)
      c.push_back(CleEntier(Off(offsetof(MemRelationRessources, ValeursTri) + 4 * static_cast<size_t>(i))));
  c.insert(c.end(), apres);
  return c;
}

// Element by element: the packed record's array is not aligned.
void DonnerValeursTri(MemRelationRessources& r, int32_t valeur) {
  for (int i = 0; i < 4; ++i) r.ValeursTri[i] = valeur;
}

// These two genres find their companions through partial links and their class through their
// partition, not through containment relations.
bool EstTDOuOption(uint8_t genre) { return genre == GenreTD || genre == GenreOption; }

// The relations of index n from the key while garder holds; each existing
// record is handed to prendre (which answers true to stop).
template <class G, class P>
void ParcourirRelationsRessources(const TNetRelationRessources* t, int index, const MemRelationRessources& cle,
                                  G garder, P prendre) {
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    // r is the record at the iterator's address, not a copy. The callbacks here gather numbers,
    // and changes to the table wait until the walk is over.
    const auto& r = *static_cast<const MemRelationRessources*>(adresse);
    // Tested before prendre, so the record that ends the run is not handed over. garder must hold
    // for one unbroken run from the key.
    if (!garder(r)) break;
    if (prendre(r, it.Article)) break;
  }
}

MemRelationRessources CleRelationRessources(uint8_t genre1, uint32_t ressource1, uint8_t genre2, uint32_t ressource2) {
  // Fields not given stay 0 and serve as the lower bound of a walk: (genre, r, 0, 0) sorts before
  // the relations whose side 1 is r. The arguments are in side order whatever the index used.
  MemRelationRessources cle{};
  cle.Genre1 = genre1;
  cle.Ressource1 = ressource1;
  cle.Genre2 = genre2;
  cle.Ressource2 = ressource2;
  return cle;
}

// The two tables the containment walks read, looked up once.
struct TTablesContenance {
  // Relations is null when the base has no such table; the walk tests for it and then yields
  // nothing.
  explicit TTablesContenance(TNetBase* base)
      : Ressources(TableRessourcesDe(base)), Relations(TableRelationsRessourcesDe(base)) {}
  TNetRessource* Ressources;
  TNetRelationRessources* Relations;
};

// The contained resources of index 3 from (genre of r, r, genre, 0) while
// resource 1 is r, and of that genre only when seulGenre.
void AjouterContenues(const TTablesContenance& t, uint32_t ressource, uint8_t genre, bool seulGenre,
                      std::vector<uint32_t>& contenues) {
  const TypeRessourceMemoire* r = RessourceExistante(t.Ressources, ressource);
  if (!r) return;
  const uint8_t genreR = r->Genre;
  ParcourirRelationsRessources(
      t.Relations, kIndexRelationRessourcesContenance, CleRelationRessources(genreR, ressource, genre, 0),
      [&](const MemRelationRessources& x) {
        // Without seulGenre the walk runs on through the higher genres of side 2; with it, the
        // walk stops when that genre ends.
        return x.Genre1 == genreR && x.Ressource1 == ressource && (!seulGenre || x.Genre2 == genre);
      },
      [&](const MemRelationRessources& x, uint32_t) {
        // The relation of a resource to itself is skipped, as are relations whose other side no
        // longer exists. The braces below make a value of the packed field, to which push_back
        // could not bind a reference.
        if (x.Ressource2 != ressource && RessourceExistante(t.Ressources, x.Ressource2))
          contenues.push_back(uint32_t{x.Ressource2});
        return false;
      });
}

// The resources of that genre that contain the resource, in index 4 order.
void AjouterContenants(const TTablesContenance& t, uint32_t ressource, uint8_t genre,
                       std::vector<uint32_t>& contenants) {
  const TypeRessourceMemoire* r = RessourceExistante(t.Ressources, ressource);
  if (!r) return;
  const uint8_t genreR = r->Genre;
  // This index begins with side 2, so the fixed part of the key is genreR and ressource, and the
  // walk starts at the first container of the asked genre.
  ParcourirRelationsRessources(
      t.Relations, kIndexRelationRessourcesContenants, CleRelationRessources(genre, 0, genreR, ressource),
      [&](const MemRelationRessources& x) {
        return x.Genre2 == genreR && x.Ressource2 == ressource && x.Genre1 == genre;
      },
      [&](const MemRelationRessources& x, uint32_t) {
        if (x.Ressource1 != ressource && RessourceExistante(t.Ressources, x.Ressource1))
          contenants.push_back(uint32_t{x.Ressource1});
        return false;
      });
}

// Each article once, in its first place.
void SansDoublons(std::vector<uint32_t>& v) {
  std::unordered_set<uint32_t> vus;
  // insert reports false for a value already seen, which marks it for removal: {7, 3, 7} becomes
  // {7, 3}. Sorting would lose the order of the links.
  std::erase_if(v, [&](uint32_t x) { return !vus.insert(x).second; });
}

// The existing classes, TD groups and options joined to r by a partial link
// either way, in the order of the links (r, x) then (x, r), each once, r
// left out.
void AjouterLiesParLiensPartie(TNetBase* base, uint32_t ressource, std::vector<uint32_t>& lies) {
  TNetLiensPartie* liens = TableLiensPartieDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  if (!liens || !liens->GetXi() || !ressources) return;
  std::vector<uint32_t> trouves;
  // A link may hold the resource on either side, so both indexes are walked, each led by the side
  // that is fixed.
  for (int index : {kIndexLiensPartie12, kIndexLiensPartie21}) {
    TypeLienPartieMemoire cle{};
    // The other side stays 0, which starts the walk at the resource's first link.
    if (index == kIndexLiensPartie12) cle.Ressource1 = ressource;
    else cle.Ressource2 = ressource;
    TypeIterateurXi it;
    XiIterateurDepuisCle(it, liens->GetXi(), index, &cle);
    const void* adresse = nullptr;
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const auto& l = *static_cast<const TypeLienPartieMemoire*>(adresse);
      const uint32_t un = l.Ressource1, deux = l.Ressource2;
      // moi is the side the index is led by, and autre the one looked for; the walk ends once moi
      // changes.
      const uint32_t moi = index == kIndexLiensPartie12 ? un : deux;
      const uint32_t autre = index == kIndexLiensPartie12 ? deux : un;
      if (moi != ressource) break;
      const TypeRessourceMemoire* x = autre != ressource ? RessourceExistante(ressources, autre) : nullptr;
      if (x && EstGenreEleves(x->Genre)) trouves.push_back(autre);
    }
  }
  // A pair linked both ways is found twice. Duplicates are removed among the links found here, not
  // against what lies already held.
  SansDoublons(trouves);
  lies.insert(lies.end(), trouves.begin(), trouves.end());
}

// Each article made current in turn (its partition too with partitions)
// until the routine answers true; the cursors are given back.
bool ParcourirRessources(TNetBase* base, const std::vector<uint32_t>& articles, bool partitions,
                         const TRoutineRessource& routine) {
  TNetRessource* t = TableRessourcesDe(base);
  if (!t || !t->GetXi()) return false;
  // Restored on each way out, including the early return when the routine stops the walk.
  TPositionGardee garde(t);
  TNetXi* tablePartitions = partitions ? TablePartitionsDe(base) : nullptr;
  TPositionGardee gardePartitions(tablePartitions);
  for (uint32_t article : articles) {
    // The list was made beforehand, so an article that can no longer be loaded is passed over and
    // the walk goes on.
    if (!XiLire(t->GetXi(), article)) continue;
    // Has to follow the reading of the resource, whose freshly loaded buffer gives the partition
    // number.
    if (tablePartitions && tablePartitions->GetXi()) XiLire(tablePartitions->GetXi(), t->Courant()->Partition);
    if (routine()) return true;
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetRelationRessources::Description() {
  // The first index leads with side 1 and serves the search for what a resource contains; the
  // second leads with side 2 and serves the search for its containers. The stored layout holds the
  // two resources and Obligatoire, plus an ident in the current form. Genres, codes, names,
  // Visible, Extrait and sort values exist in memory alone, and ApresLireEnregistrement has to
  // supply them.
  static const TDescriptionTable d{
      .Nom = "RELATIONRESSOURCES",
      .Fichier = ".RLR",
      .NomClasse = "TNetRelationRessources",
      .TailleMemoire = sizeof(MemRelationRessources),
      .Index =
          {
              {.Cles = {CleGenre1(), CleRessource1(), CleGenre2(), CleRessource2()}, .Unique = true},
              {.Cles = {CleGenre2(), CleRessource2(), CleGenre1(), CleRessource1()}},
              {.Cles = Cles({CleVisible(), CleExtrait(), CleGenre1()}, true, {CleNom1(), CleGenre2(), CleNom2()})},
              {.Cles = {CleGenre1(), CleNom1(), CleGenre2(), CleNom2()}},
              {.Cles = Cles({CleGenre1()}, true, {CleNom1(), CleGenre2(), CleNom2()})},
              {.Cles = {CleGenre1(), CleGenre2(), CleVisible(), CleExtrait()}},
              {.Cles = Cles({CleGenre1(), CleGenre2()}, true, {})},
              {.Cles = Cles({CleVisible(), CleGenre1()}, true, {CleNom1(), CleGenre2(), CleNom2()})},
              {.Cles = Cles({CleVisible(), CleGenre1(), CleGenre2()}, true, {})},
          },
      .Courante = {.Taille = kTailleRelationRessourcesStockee,
                   .Champs = ChampsPaireRessources(false, Off(offsetof(MemRelationRessources, Ressource1)),
                                                   Off(offsetof(MemRelationRessources, Ressource2)),
                                                   Off(offsetof(MemRelationRessources, Obligatoire)))},
      .Anciennes = {{.Taille = kTailleRelationRessourcesStockeeAvant7_0_0,
                     .Champs = ChampsPaireRessources(true, Off(offsetof(MemRelationRessources, Ressource1)),
                                                     Off(offsetof(MemRelationRessources, Ressource2)),
                                                     Off(offsetof(MemRelationRessources, Obligatoire))),
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationRessourcesAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetRelationRessources* DeclarerTableRelationRessources(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationRessources>(base, version);
}

TNetXi* DeclarerTableRelationRessourcesModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationRessources(base, version);
}

TNetRelationRessources* TableRelationsRessourcesDe(TNetBase* base) {
  static const std::string nom = TNetRelationRessources::Description().Nom;
  // A missing base, a missing table and a table of another class under this name all give null.
  return base ? dynamic_cast<TNetRelationRessources*>(base->ChercherTable(nom)) : nullptr;
}

TNetRelationRessources* TableRelationsRessourcesCourante() { return TableRelationsRessourcesDe(GetBaseCourante()); }

const TypeRelationRessourcesMemoire* TNetRelationRessources::Adresse(uint32_t relation) const {
  const TOldXi* xi = XiObjet(GetXi());
  // Gives the address of the record instead of loading it into the buffer. A number without an
  // article gives null, which LireExtractionRelationRessources needs when Chercher has answered 0.
  return xi && ExisteArticle(relation) ? reinterpret_cast<const MemRelationRessources*>(xi->AdresseArticle(relation))
                                       : nullptr;
}

uint32_t TNetRelationRessources::Chercher(uint32_t a, uint32_t b) const {
  TNetRessource* ressources = TableRessourcesDe(Base());
  if (!GetXi() || !ressources) return 0;
  // The genres come from the resources table because the index begins with them. The order of the
  // arguments counts: (a, b) asks whether a contains b, and (b, a) is a different relation.
  const MemRelationRessources cle = CleRelationRessources(ressources->Genre(a), a, ressources->Genre(b), b);
  return XiChercherNumero(GetXi(), kIndexRelationRessourcesContenance, &cle);
}

namespace {

// The copies of both sides' genre, code and name, taken from the resources
// table without moving its cursor.
void CopierCotes(TNetBase* base, MemRelationRessources& r) {
  const TNetRessource* ressources = TableRessourcesDe(base);
  auto copier = [&](uint32_t ressource, uint8_t& g, Type_ChaineCourte16& code, Type_ChaineCourte30& nom) {
    const TypeRessourceMemoire* x = RessourceExistante(ressources, ressource);
    // A side whose resource is missing gets genre 0 and empty texts, so no earlier copy survives.
    // Both resource numbers must be set before this is called.
    g = x ? x->Genre : 0;
    code = x ? x->Code : Type_ChaineCourte16{};
    nom = x ? x->Nom : Type_ChaineCourte30{};
  };
  copier(r.Ressource1, r.Genre1, r.Code1, r.Nom1);
  copier(r.Ressource2, r.Genre2, r.Code2, r.Nom2);
}

}  // namespace

void TNetRelationRessources::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int genre, int,
                                                     TErreur*&) {
  auto& r = *reinterpret_cast<MemRelationRessources*>(memoire);
  // The stored record has no genre, code or name, so the copies reflect the resources table as it
  // stands at this moment.
  CopierCotes(Base(), r);
  // genre is not a resource genre here. For the value 0 the fields kept in memory alone get their
  // starting values, which differ from those of InitialiserRelationRessources: Extrait is 0 here
  // and 1 there.
  if (genre == 0) {
    r.Extrait = 0;
    r.Visible = 1;
    DonnerValeursTri(r, 0);
  }
}

void TNetRelationRessources::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  if (genre != 0 || !GetXi()) return;
  // The visibility update is given no article number, so the relation is made current first. The
  // cursor stays on it afterwards.
  XiLire(GetXi(), article);
  const uint8_t reglage24 = ParametresUtilisateurDe(dynamic_cast<TSupNetBase*>(Base())).GetReglage24();
  MettreAJourVisibiliteRelationRessources(Base(), reglage24);
}

// A local change gives the sides; their copies are the resources table's
// before the unique index sees the record.
TResultat* TNetRelationRessources::CreerArticle(void* enregistrement, uint32_t& article) {
  // The copies are written into the caller's own record, so a caller needs to fill in just the two
  // resources, and whatever it put in the copied fields is replaced.
  if (enregistrement) CopierCotes(Base(), *static_cast<MemRelationRessources*>(enregistrement));
  return TNetXiTQ::CreerArticle(enregistrement, article);
}

TResultat* TNetRelationRessources::ModifierArticle(uint32_t article, void* enregistrement) {
  // Also covers a change of side: the copies follow the new resource numbers before the indexes
  // are updated.
  if (enregistrement) CopierCotes(Base(), *static_cast<MemRelationRessources*>(enregistrement));
  return TNetXiTQ::ModifierArticle(article, enregistrement);
}

void TNetRelationRessources::ActualiserRessource(uint32_t ressource) {
  const TNetRessource* ressources = TableRessourcesDe(Base());
  const TypeRessourceMemoire* x = RessourceExistante(ressources, ressource);
  // Nothing is done for a resource that is gone, since there is nothing to copy from.
  if (!GetXi() || !x) return;
  // The copies hold the genre from before the change: every genre is looked at.
  std::vector<uint32_t> relations;
  for (int index : {kIndexRelationRessourcesContenance, kIndexRelationRessourcesContenants})
    for (int g = 0; g <= 255; ++g) {
      const auto genre = static_cast<uint8_t>(g);
      const MemRelationRessources cle = index == kIndexRelationRessourcesContenance
                                            ? CleRelationRessources(genre, ressource, 0, 0)
                                            : CleRelationRessources(0, 0, genre, ressource);
      ParcourirRelationsRessources(
          this, index, cle,
          [&](const MemRelationRessources& r) {
            return index == kIndexRelationRessourcesContenance ? r.Genre1 == genre && r.Ressource1 == ressource
                                                               : r.Genre2 == genre && r.Ressource2 == ressource;
          },
          [&](const MemRelationRessources&, uint32_t article) {
            // Numbers are collected first: XiModifier changes the genre and name keys, which would
            // move entries within the very indexes being walked.
            relations.push_back(article);
            return false;
          });
    }
  // A relation of the resource to itself is found through both indexes and must be handled once.
  std::sort(relations.begin(), relations.end());
  relations.erase(std::unique(relations.begin(), relations.end()), relations.end());
  for (uint32_t relation : relations) {
    // Works on a local copy, so the table's buffer is not used for the changes.
    MemRelationRessources r{};
    if (!XiLireDans(GetXi(), relation, &r)) continue;
    if (r.Ressource1 == ressource) {
      r.Genre1 = x->Genre;
      r.Code1 = x->Code;
      r.Nom1 = x->Nom;
    }
    // A second test rather than an else, because both sides need the new copies when a resource is
    // related to itself.
    if (r.Ressource2 == ressource) {
      r.Genre2 = x->Genre;
      r.Code2 = x->Code;
      r.Nom2 = x->Nom;
    }
    XiModifier(GetXi(), relation, &r);
  }
}

// --------------------------------------------------------------- verifiers

namespace {

TErreur* VerifierCoteRelation(const TVerificationArticle& v, bool premier, const char* message) {
  const auto* r = static_cast<const MemRelationRessources*>(v.EnregistrementCourant());
  TNetRessource* ressources = TableRessourcesDe(v.GetBase());
  // A missing record counts as resource 0 and so ends in the error, as does a missing resources
  // table below.
  const uint32_t ressource = r ? (premier ? r->Ressource1 : r->Ressource2) : 0;
  if (ressources && RessourceExistante(ressources, ressource)) return nullptr;
  return v.CreerErreur(message);
}

}  // namespace

TErreur* TVerificateurRessource1DeRelationRessources::Verifier(TOptionsVerification*) {
  return VerifierCoteRelation(*this, true, "NumeroRessource1 incorrect");
}
TErreur* TVerificateurRessource2DeRelationRessources::Verifier(TOptionsVerification*) {
  return VerifierCoteRelation(*this, false, "NumeroRessource2 incorrect");
}

void TNetRelationRessources::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurRessource1DeRelationRessources);
  AjouterVerificateur(new TVerificateurRessource2DeRelationRessources);
}

// ---------------------------------------------------------------------- SQL

std::vector<TChampStocke> ChampsPaireRessources(bool avant7_0_0, uint16_t ressource1, uint16_t ressource2,
                                                uint16_t obligatoire) {
  // Both layouts of a pair of resources. The current one has the ident at 0, the resources at 4
  // and 8 and the flag at 12; the former one has no ident, which puts them at 0, 4 and 8. The
  // three offsets passed in are those of the memory record, so another record with the same three
  // fields can share the layout.
  if (avant7_0_0)
    return {ChampReferenceNumero(0, ressource1, kTableRessources, kReferenceZeroErreur),
            ChampReferenceNumero(4, ressource2, kTableRessources, kReferenceZeroErreur),
            ChampOctets(8, 1, obligatoire)};
  return {ChampIdent(0), ChampReference(4, ressource1, kTableRessources, kReferenceZeroErreur),
          ChampReference(8, ressource2, kTableRessources, kReferenceZeroErreur), ChampOctets(12, 1, obligatoire)};
}

void DecrireStructurePaireRessources(const TStructuresParNom& decrites, TStructureTable& t,
                                     const TNomsSQLPaireRessources& noms) {
  const std::string table = noms.Table;
  t.SetNom(table);
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* r1 = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE1");
  r1->SetNonNul(true);
  auto* r2 = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE2");
  r2->SetNonNul(true);
  // Left without SetNonNul, unlike the three columns before it.
  t.AjouterChamp<TStructureChampBoolean>("OBLIGATOIRE");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_" + table, std::vector<TStructureChamp*>{ident}));
  // Towards the resources when they are described.
  auto ressources = decrites.find("TVQ_RESSOURCE");
  // Without a described resources table the columns and the index are still made, and just the two
  // foreign keys are missing.
  if (ressources != decrites.end() && ressources->second) {
    TStructureChamp* identRessource = ressources->second->ChercherChamp("IDENT");
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(noms.Cle1, r1, ressources->second, identRessource));
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(noms.Cle2, r2, ressources->second, identRessource));
  }
  // Unique on the ordered pair, so (a, b) and (b, a) may both exist. The memory index has the
  // genres too, but as they follow from the resources they do not change what counts as a
  // duplicate.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_" + table, std::vector<TStructureChamp*>{r1, r2}, true));
}

void RemplirLignePaireRessources(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  // The offsets 0, 4, 8 and 12 are those of the current layout in ChampsPaireRessources; a change
  // there must be made here as well. Bytes in the former layout would be misread.
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTRESSOURCE1", Lire32(s + 4));
  r.Cardinal("IDENTRESSOURCE2", Lire32(s + 8));
  r.Booleen("OBLIGATOIRE", s[12] != 0);
}

bool TNetRelationRessources::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  DecrireStructurePaireRessources(decrites, t,
                                  {"TVQ_RELATIONRESSOURCES", "FK_RELATIONRESSOURCESRESS1", "FK_RELATIONRESSOURCESRESS2"});
  return true;
}

void TNetRelationRessources::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  RemplirLignePaireRessources(ligne, stocke);
}

// ------------------------------------------------------------------ helpers

void InitialiserRelationRessources(TypeRelationRessourcesMemoire& relation) {
  // Everything is zeroed first, including both resource numbers, so call this before setting the
  // sides.
  relation = MemRelationRessources{};
  relation.Extrait = 1;
  relation.Visible = 1;
  DonnerValeursTri(relation, kValeurTriNouvelleRelation);
}

void SauverPositionRelationsRessources() {
  if (TNetRelationRessources* t = TableRelationsRessourcesCourante()) t->SauverPosition();
}
void RestaurerPositionRelationsRessources() {
  if (TNetRelationRessources* t = TableRelationsRessourcesCourante()) t->RestaurerPosition();
}

// More than a test: on success the relation is current and loaded. Chercher answers the same
// question by number, without using the buffer.
bool ExisteRelationRessources(uint32_t a, uint32_t b) {
  TNetRelationRessources* t = TableRelationsRessourcesCourante();
  TNetRessource* ressources = TableRessourcesCourante();
  if (!t || !t->GetXi() || !ressources) return false;
  MemRelationRessources* tampon = t->Courant();
  *tampon = CleRelationRessources(ressources->Genre(a), a, ressources->Genre(b), b);
  // The search works on the buffer and may replace its content, so the key is kept aside for the
  // comparison below.
  const MemRelationRessources cle = *tampon;
  if (!XiChercher(tampon, kIndexRelationRessourcesContenance) || !XiArticleCourant(tampon)) return false;
  const MemRelationRessources& r = *t->Courant();
  // Compared field by field with the key, so that a search ending on another record is not taken
  // for a match.
  return r.Genre1 == cle.Genre1 && r.Ressource1 == a && r.Genre2 == cle.Genre2 && r.Ressource2 == b;
}

bool ChercherRelationPropre(uint32_t ressource) {
  // An unknown resource is refused first, which leaves the cursor and the buffer as they were.
  return RessourceExistante(TableRessourcesCourante(), ressource) && ExisteRelationRessources(ressource, ressource);
}

bool ChercherRelationsRessources(uint32_t a, uint32_t b, uint32_t& ab, uint32_t& ba) {
  TNetRelationRessources* t = TableRelationsRessourcesCourante();
  // Both directions are looked up whatever the first one gives, so the caller can rely on ab and
  // ba, each 0 when that relation is missing.
  ab = t ? t->Chercher(a, b) : 0;
  ba = t ? t->Chercher(b, a) : 0;
  return ab || ba;
}

bool SontRessourcesLiees(uint32_t a, uint32_t b) {
  uint32_t ab = 0, ba = 0;
  // The partial link is looked up just when no relation exists in either direction.
  return ChercherRelationsRessources(a, b, ab, ba) || ExisteLienPartie(a, b);
}

void ListerRelationsDeRessource(uint32_t ressource, std::vector<uint32_t>& relations) {
  relations.clear();
  TNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesDe(base);
  if (!ressources) return;
  // The current genre is enough here because ActualiserRessource keeps the copies in step; that
  // method itself has to try the 256 values.
  const uint8_t genre = ressources->Genre(ressource);
  auto prendre = [&](const MemRelationRessources&, uint32_t article) {
    relations.push_back(article);
    return false;
  };
  ParcourirRelationsRessources(
      TableRelationsRessourcesDe(base), kIndexRelationRessourcesContenance,
      CleRelationRessources(genre, ressource, 0, 0),
      [&](const MemRelationRessources& r) { return r.Genre1 == genre && r.Ressource1 == ressource; }, prendre);
  ParcourirRelationsRessources(
      TableRelationsRessourcesDe(base), kIndexRelationRessourcesContenants,
      CleRelationRessources(0, 0, genre, ressource),
      [&](const MemRelationRessources& r) { return r.Genre2 == genre && r.Ressource2 == ressource; }, prendre);
  // A relation of the resource to itself comes from both walks. The result is in article order,
  // and the order of the indexes is lost.
  std::sort(relations.begin(), relations.end());
  relations.erase(std::unique(relations.begin(), relations.end()), relations.end());
}

void GetRessourcesContenues(TNetBase* base, uint32_t ressource, bool tous, std::vector<uint32_t>& contenues) {
  contenues.clear();
  TNetRessource* ressources = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = RessourceExistante(ressources, ressource);
  if (!r) return;
  const uint8_t genre = r->Genre;
  // Groups and classes start at the next genre and take in the higher ones. A room starts at its
  // own genre because rooms contain rooms; its relation to itself is dropped in AjouterContenues.
  if (genre == GenreGroupe || genre == GenreClasse || genre == GenreSalle) {
    // The relations of r with a lower genre, its own among them, sort before.
    AjouterContenues(TTablesContenance(base), ressource, genre == GenreSalle ? GenreSalle : static_cast<uint8_t>(genre + 1), false,
                     contenues);
    // With tous, a class also gets the resources linked to it whose principal resource is another
    // one. Something both contained and linked would appear twice, hence the removal of
    // duplicates.
    if (genre == GenreClasse && tous) {
      std::vector<uint32_t> lies;
      AjouterLiesParLiensPartie(base, ressource, lies);
      for (uint32_t x : lies)
        if (TRessource::GetRessourcePrincipale(x) != ressource) contenues.push_back(x);
      SansDoublons(contenues);
    }
  } else if (EstTDOuOption(genre)) {
    // A TD group or option counts itself, in first place, so its list is not empty even without
    // links.
    contenues.push_back(ressource);
    std::vector<uint32_t> lies;
    AjouterLiesParLiensPartie(base, ressource, lies);
    // Say TD group 20 has principal 5 and is linked to 21 (principal 5) and 30 (principal 6).
    // Without tous the result is {20, 21}, with it {20, 21, 30}.
    const uint32_t proprietaire = TRessource::GetRessourcePrincipale(ressource);
    for (uint32_t x : lies)
      if (tous || TRessource::GetRessourcePrincipale(x) == proprietaire) contenues.push_back(x);
  }
}

void GetRessourcesContenues(uint32_t ressource, bool tous, std::vector<uint32_t>& contenues) {
  GetRessourcesContenues(GetBaseCourante(), ressource, tous, contenues);
}

void GetRessourcesLiees(TNetBase* base, uint32_t ressource, uint8_t genre, std::vector<uint32_t>& liees) {
  liees.clear();
  // genre is that of the containers wanted; the genre of the resource itself is looked up in
  // AjouterContenants.
  AjouterContenants(TTablesContenance(base), ressource, genre, liees);
}

void GetRessourcesLiees(uint32_t ressource, uint8_t genre, std::vector<uint32_t>& liees) {
  GetRessourcesLiees(GetBaseCourante(), ressource, genre, liees);
}

bool LireExtractionRelationRessources(TNetBase* base, uint32_t a, uint32_t b, uint8_t& extraction) {
  // Set to 0 when there is no relation, so the return value is needed to tell that from a relation
  // whose Extrait is 0.
  extraction = 0;
  TNetRelationRessources* t = TableRelationsRessourcesDe(base);
  const MemRelationRessources* r = t ? t->Adresse(t->Chercher(a, b)) : nullptr;
  if (!r) return false;
  extraction = r->Extrait;
  return true;
}

void ActualiserRelationsDeRessource(TNetBase* base, uint32_t ressource) {
  // To be called once the resources table holds the new values, since they are copied from there.
  if (TNetRelationRessources* t = TableRelationsRessourcesDe(base)) t->ActualiserRessource(ressource);
}

int32_t ListerRegroupementsDeRessource(uint8_t genre, uint32_t ressource, std::vector<uint32_t>& groupes) {
  groupes.clear();
  TNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesDe(base);
  if (!ressources || !RessourceExistante(ressources, ressource)) return 0;
  // genre has to be the resource's own: it is part of the key and is not looked up here, so
  // another value finds nothing.
  ParcourirRelationsRessources(
      TableRelationsRessourcesDe(base), kIndexRelationRessourcesContenants,
      CleRelationRessources(GenreGroupe, 0, genre, ressource),
      [&](const MemRelationRessources& r) {
        return r.Genre2 == genre && r.Ressource2 == ressource && r.Genre1 == GenreGroupe;
      },
      [&](const MemRelationRessources& r, uint32_t) {
        if (r.Ressource1 != ressource && RessourceExistante(ressources, r.Ressource1))
          groupes.push_back(uint32_t{r.Ressource1});
        return false;
      });
  return static_cast<int32_t>(groupes.size());
}

int32_t ListerMembresDeRegroupement(uint32_t groupe, std::vector<uint32_t>& membres) {
  membres.clear();
  const TTablesContenance t(GetBaseCourante());
  const TypeRessourceMemoire* g = RessourceExistante(t.Ressources, groupe);
  if (!g || g->Genre != GenreGroupe) return 0;
  // One walk for each genre gives the members by genre, then by resource. The loop depends on the
  // genres from GenreClasse to GenreOption being consecutive.
  for (uint8_t genre = GenreClasse; genre <= GenreOption; ++genre) AjouterContenues(t, groupe, genre, true, membres);
  return static_cast<int32_t>(membres.size());
}

int32_t ListerSallesDuGroupe(uint32_t groupe, std::vector<uint32_t>& salles) {
  salles.clear();
  // A group of rooms and its rooms share one genre, so this test does not tell them apart; a room
  // that contains no other gives 0.
  if (TRessource::GetGenre(groupe) != GenreSalle) return 0;
  AjouterContenues(TTablesContenance(GetBaseCourante()), groupe, GenreSalle, true, salles);
  return static_cast<int32_t>(salles.size());
}

int32_t ListerRessourcesContenuesDuGenre(uint32_t ressource, uint8_t genre, uint32_t partitionExclue,
                                         std::vector<uint32_t>& contenues) {
  contenues.clear();
  TNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesDe(base);
  const TypeRessourceMemoire* r = RessourceExistante(ressources, ressource);
  // A resource can be asked for contents of its own genre, and a class for any genre; other
  // combinations give an empty list.
  if (!r || (r->Genre != GenreClasse && r->Genre != genre)) return 0;
  AjouterContenues(TTablesContenance(base), ressource, genre, true, contenues);
  // Partition 0 excludes nothing. If 8, 9 and 10 are contained and 9 belongs to the excluded
  // partition, 8 and 10 remain and 2 is returned.
  if (partitionExclue)
    std::erase_if(contenues, [&](uint32_t x) { return ressources->Partition(x) == partitionExclue; });
  return static_cast<int32_t>(contenues.size());
}

bool ChercherContenantUniqueMemeGenre(uint32_t ressource, uint8_t genre, uint32_t& contenant) {
  contenant = 0;
  if (!RessourceExistante(TableRessourcesCourante(), ressource) || TRessource::GetGenre(ressource) != genre) return false;
  std::vector<uint32_t> contenants;
  GetRessourcesLiees(ressource, genre, contenants);
  SansDoublons(contenants);
  // No container and several containers both give false, with contenant left at 0.
  if (contenants.size() != 1) return false;
  contenant = contenants[0];
  return true;
}

uint32_t NombreRessourcesContenues(uint32_t ressource) {
  std::vector<uint32_t> contenues;
  // Counts with tous false. A TD group or option includes itself and so gives at least 1, while a
  // class does not count itself.
  GetRessourcesContenues(ressource, false, contenues);
  return static_cast<uint32_t>(contenues.size());
}

uint32_t NombreRessourcesContenuesCourante() {
  return NombreRessourcesContenues(ArticleCourantDe(TableRessourcesCourante()));
}

// -------------------------------------------------------------------- walks

bool PourChaqueRessourceContenue(bool tous, const TRoutineRessource& routine) {
  std::vector<uint32_t> contenues;
  // The list is complete before the walk starts, because the walk changes the current resource
  // from which it is worked out.
  GetRessourcesContenues(ArticleCourantDe(TableRessourcesCourante()), tous, contenues);
  return ParcourirRessources(GetBaseCourante(), contenues, false, routine);
}

bool PourChaqueRessourceContenueDuGenre(uint8_t genre, uint32_t partitionExclue, const TRoutineRessource& routine) {
  const uint32_t courante = ArticleCourantDe(TableRessourcesCourante());
  const uint8_t genreCourante = TRessource::GetGenre(courante);
  std::vector<uint32_t> ressources;
  // Between TD groups and options the walk covers the current resource, then those linked to it.
  // This list is not narrowed by genre or by partitionExclue, which apply to the containment case
  // below.
  if (courante && EstTDOuOption(genreCourante) && EstTDOuOption(genre)) {
    ressources.push_back(courante);
    AjouterLiesParLiensPartie(GetBaseCourante(), courante, ressources);
  } else {
    ListerRessourcesContenuesDuGenre(courante, genre, partitionExclue, ressources);
  }
  // Partitions are made current too, so the routine can read the partition of the resource it is
  // on.
  return ParcourirRessources(GetBaseCourante(), ressources, true, routine);
}

bool PourChaqueContenant(uint8_t genre, const TRoutineRessource& routine) {
  std::vector<uint32_t> contenants;
  GetRessourcesLiees(ArticleCourantDe(TableRessourcesCourante()), genre, contenants);
  return ParcourirRessources(GetBaseCourante(), contenants, false, routine);
}

bool ParcourirRessourcesEnRelation(uint8_t genre, uint32_t ressource, const TRoutineRessource& routine) {
  // Other genres are refused before any search, so the routine is not called for them.
  if (!EstGenreEleves(genre)) return false;
  std::vector<uint32_t> groupes;
  ListerRegroupementsDeRessource(genre, ressource, groupes);
  return ParcourirRessources(GetBaseCourante(), groupes, false, routine);
}

bool PourChaqueMembreDeRegroupement(uint32_t groupe, const TRoutineRessource& routine) {
  std::vector<uint32_t> membres;
  ListerMembresDeRegroupement(groupe, membres);
  return ParcourirRessources(GetBaseCourante(), membres, false, routine);
}

// ------------------------------------------------------------------- owners

uint32_t GetProprietaireRessourceCourante() {
  return GetProprietaireRessource(ArticleCourantDe(TableRessourcesCourante()));
}

bool PositionnerSurProprietaireDe(uint32_t ressource) {
  TNetRessource* t = TableRessourcesCourante();
  const uint32_t proprietaire = GetProprietaireRessource(ressource);
  // Evaluated from left to right: without an owner nothing is read and the cursor stays. On
  // success it remains on the owner, and a caller that wants its place back must save it first.
  return t && t->GetXi() && proprietaire && XiLire(t->GetXi(), proprietaire);
}

bool PositionnerSurProprietaire() { return PositionnerSurProprietaireDe(ArticleCourantDe(TableRessourcesCourante())); }

uint32_t GetClasseDeRessource(uint32_t ressource) {
  TNetRessource* t = TableRessourcesCourante();
  const TypeRessourceMemoire* r = RessourceExistante(t, ressource);
  if (!r) return 0;
  if (r->Genre == GenreClasse) return ressource;
  // A class answers itself above, whereas a TD group or option answers the owner of its partition:
  // in a partition owned by class 5 the result is 5, and without a partition 0.
  if (EstTDOuOption(r->Genre)) return r->Partition ? ProprietairePartition(t->Base(), r->Partition) : 0;
  return 0;
}

uint32_t GetClasseDeRessourceCourante() { return GetClasseDeRessource(ArticleCourantDe(TableRessourcesCourante())); }

uint32_t GetGroupeSallesDeSalleCourante() {
  return GetGroupeSallesDeSalle(ArticleCourantDe(TableRessourcesCourante()));
}

// ------------------------------------------------- students and courses

namespace {

// The classes among the resources of the current student.
std::vector<uint32_t> ClassesDeEleveCourant(TNetBase* base) {
  std::vector<uint32_t> classes;
  TNetXi* eleves = base ? base->ChercherTable("ELEVE") : nullptr;
  // Depends on the cursor of the student table; with no current student the list is empty.
  const uint32_t eleve = eleves && eleves->GetXi() ? XiArticleCourant(eleves->GetXi()) : 0;
  if (!eleve) return classes;
  CollecterRessourcesDeEleve(base, eleve, classes);
  TNetRessource* ressources = TableRessourcesDe(base);
  // Drops the TD groups, options and other resources of the student, along with numbers that no
  // longer exist.
  std::erase_if(classes, [&](uint32_t r) {
    const TypeRessourceMemoire* x = RessourceExistante(ressources, r);
    return !x || x->Genre != GenreClasse;
  });
  return classes;
}

}  // namespace

void PourChaqueCoursDesClassesDeEleve(std::vector<uint32_t>& cours) {
  TNetBase* base = GetBaseCourante();
  std::vector<uint32_t> deLaClasse;
  for (uint32_t classe : ClassesDeEleveCourant(base)) {
    CollecterCoursDeRessource(base, classe, deLaClasse);
    // Appended without emptying cours or removing duplicates, so a course shared by two of the
    // student's classes is added once for each.
    cours.insert(cours.end(), deLaClasse.begin(), deLaClasse.end());
  }
}

void PourChaqueCoursDesClassesDeEleveEntreDates(const TCoursEntreDates& dates) {
  TSupNetBase* base = GetBaseCourante();
  TNetCours* tableCours = TableCoursCourante();
  if (!base || !dates.Liste || !tableCours || !tableCours->GetXi()) return;
  const TParametresTemps* temps = base->ParametresTemps();
  TypeDomaine semaines{};
  // The two dates become a set of weeks, counted from the first date of the time parameters, or
  // from 0 without them. It narrows the courses collected for each class before the dates
  // themselves are applied.
  TMethodesDomaine::DomaineEntreDates(semaines, dates.Debut, dates.Fin, TDateDebut{temps ? temps->PremiereDate() : 0});
  // The loop below makes each course current, and this gives the caller's course back at the end.
  TPositionGardee garde(tableCours);
  std::vector<uint32_t> deLaClasse;
  for (uint32_t classe : ClassesDeEleveCourant(base)) {
    CollecterCoursDeRessourceDomaine(base, classe, semaines, deLaClasse);
    // Each course is loaded first because AjouterCoursDansPeriode receives the dates and the list
    // but no course number. One that cannot be loaded is skipped.
    for (uint32_t c : deLaClasse)
      if (XiLire(tableCours->GetXi(), c)) AjouterCoursDansPeriode(dates.Debut, dates.Fin, *dates.Liste);
  }
}

void PourChaqueEleveDesRessourcesDuCours(std::vector<uint32_t>& eleves) {
  TNetBase* base = GetBaseCourante();
  TNetCours* tableCours = TableCoursCourante();
  const uint32_t cours = tableCours && tableCours->GetXi() ? XiArticleCourant(tableCours->GetXi()) : 0;
  if (!cours) return;
  // Covers the whole range of valid weeks, so resources attached to the course for just some weeks
  // are not left out.
  const TypeDomaine toutes{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  std::vector<uint32_t> ressources, deLaRessource;
  for (uint8_t genre = GenreClasse; genre <= GenreOption; ++genre) {
    CollecterRessourcesDuCoursSelonGenre(base, cours, genre, toutes, ressources);
    for (uint32_t r : ressources) {
      CollecterElevesDeRessource(base, r, genre, deLaRessource);
      // Appended as found: eleves keeps its earlier content, and a student reached through both a
      // class and an option of the course can appear more than once.
      eleves.insert(eleves.end(), deLaRessource.begin(), deLaRessource.end());
    }
  }
}

}  // namespace tq
