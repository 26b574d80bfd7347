/*
 * Keeps the links between students and the classes, TD groups and options they belong to: table
 * layout, checks, SQL export, lookups and walks, plus the test made before a student enters a
 * resource. Queries build a partly filled record as key, follow the matching run of an index and
 * collect numbers or students. Walks take such a collected list and go through MarcherRelations,
 * which moves the shared cursors and calls the routine. Many operations read the current base, so
 * it must be set first. The insertion test puts one of the student's resources on the resources
 * cursor, then asks whether a link from it to the target is refused.
 */
#include "model/entities/relation_ressource_eleve.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/noms_tables.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "model/walks/occupations.h"
#include "model/walks/parcours_relations.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationRessourceEleve = TypeRelationRessourceEleveMemoire;

// The key pieces are offsets into the memory record, so a search key has to be a whole record of
// that type, as CleRelationEleve builds.
TCleIndex CleGenreRelationEleve() { return CleOctet(Off(offsetof(MemRelationRessourceEleve, Genre))); }
TCleIndex CleRessourceRelationEleve() { return CleCardinal(Off(offsetof(MemRelationRessourceEleve, Ressource))); }
TCleIndex CleEleve() { return CleCardinal(Off(offsetof(MemRelationRessourceEleve, Eleve))); }

bool EstGenreRelation(uint8_t genre) { return genre == GenreClasse || genre == GenreTD || genre == GenreOption; }

// The record is zeroed first, so a component passed as 0 is the lowest value of its unsigned
// field. The key (genre, ressource, 0) therefore starts a walk at the first student of that
// resource.
MemRelationRessourceEleve CleRelationEleve(uint8_t genre, uint32_t ressource, uint32_t eleve) {
  MemRelationRessourceEleve r{};
  r.Genre = genre;
  r.Ressource = ressource;
  r.Eleve = eleve;
  return r;
}

// The relations from the key of an index while garder holds, each passed
// to ajouter.
template <class G, class A>
void ParcourirRelationsEleves(const TNetRelationRessourceEleve* t, int index, const MemRelationRessourceEleve& cle,
                              G&& garder, A&& ajouter) {
  // A missing table gives an empty walk, which lets callers pass the table pointer without testing
  // it.
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemRelationRessourceEleve& r = *static_cast<const MemRelationRessourceEleve*>(adresse);
    // Stopping at the first mismatch is right only if garder tests leading keys of the chosen
    // index, because matching articles are then adjacent. A condition on a later key alone would
    // cut the walk short.
    if (!garder(r)) break;
    ajouter(it.Article, r);
  }
}

// The relations of the student (of one genre, or of every genre when
// genre is 0xFF), index 4 order.
std::vector<uint32_t> RelationsDeEleve(const TNetRelationRessourceEleve* t, uint32_t eleve, uint8_t genre = 0xFF) {
  std::vector<uint32_t> relations;
  // With 0xFF the walk starts at genre 0 and ends when the student changes: for student 7 it runs
  // from (7, 0, 0) to the last relation of 7. With a given genre it also ends when the genre
  // changes.
  const bool tous = genre == 0xFF;
  ParcourirRelationsEleves(
      t, kIndexRelationEleveEleve, CleRelationEleve(tous ? 0 : genre, 0, eleve),
      [&](const MemRelationRessourceEleve& r) { return r.Eleve == eleve && (tous || r.Genre == genre); },
      [&](uint32_t a, const MemRelationRessourceEleve&) { relations.push_back(a); });
  return relations;
}

// Returns relation numbers, not students. With genre and resource fixed, index 3 leaves them in
// student order.
std::vector<uint32_t> RelationsDeRessource(const TNetRelationRessourceEleve* t, uint8_t genre, uint32_t ressource) {
  std::vector<uint32_t> relations;
  ParcourirRelationsEleves(
      t, kIndexRelationEleveRessource, CleRelationEleve(genre, ressource, 0),
      [&](const MemRelationRessourceEleve& r) { return r.Genre == genre && r.Ressource == ressource; },
      [&](uint32_t a, const MemRelationRessourceEleve&) { relations.push_back(a); });
  return relations;
}

// For each relation still there, the student (versEleve) or the resource
// made current, then the routine; both cursors kept.
bool MarcherRelations(const std::vector<uint32_t>& relations, bool versEleve, const TRoutineRelationEleve& routine) {
  TSupNetBase* base = GetBaseCourante();
  TNetRelationRessourceEleve* t = TableRelationsRessourceEleveDe(base);
  // The cast gives both branches the common type TNetXi*, so the loop below handles either table
  // the same way.
  TNetXi* cible = versEleve ? static_cast<TNetXi*>(TableElevesDe(base)) : TableRessourcesDe(base);
  // False here cannot be told apart from a walk in which no routine answered true.
  if (!t || !t->GetXi() || !cible || !cible->GetXi() || relations.empty()) return false;
  // Both guards are set before the first load, so they cover the early return as well as the
  // normal end.
  TPositionGardee gardeRelations(t);
  TPositionGardee gardeCible(cible);
  for (uint32_t relation : relations) {
    // The address is asked for again at each turn because the routine may have deleted relations
    // further down the list; those give null and are skipped.
    const MemRelationRessourceEleve* r = t->Adresse(relation);
    if (!r) continue;
    const uint32_t article = versEleve ? r->Eleve : r->Ressource;
    // Both articles are loaded at each turn, since the routine may have moved either cursor. A
    // relation whose linked article cannot be loaded is passed over and the walk goes on.
    if (!XiLire(t->GetXi(), relation) || !XiLire(cible->GetXi(), article)) continue;
    if (routine()) return true;
  }
  return false;
}

// An exact search of an index; the former current relation loaded again when none.
bool Chercher(int index, const MemRelationRessourceEleve& cle) {
  TNetRelationRessourceEleve* t = TableRelationsRessourceEleveCourante();
  if (!t || !t->GetXi()) return false;
  // The number found is not taken as a match by itself: the article is compared with the key over
  // the keys of this index before it is made current.
  const uint32_t trouvee = XiChercherNumero(t->GetXi(), index, &cle);
  const MemRelationRessourceEleve* r = t->Adresse(trouvee);
  if (r && XiObjet(t->GetXi())->ComparerSelonIndex(index, r, &cle) == 0) return XiLire(t->GetXi(), trouvee);
  // Without a former current relation the number is 0 and there is nothing to load back.
  const uint32_t avant = ArticleCourantDe(t);
  if (avant) XiLire(t->GetXi(), avant);
  return false;
}

// The relation of an exact key of index 3, 0 when none; no cursor moves.
uint32_t Trouver(const TNetRelationRessourceEleve* t, uint8_t genre, uint32_t ressource, uint32_t eleve) {
  // Index 3 is unique, so at most one relation can match. Callers use 0 as false, and the three
  // fields are compared because the search result alone does not prove an exact match.
  if (!t || !t->GetXi()) return 0;
  const MemRelationRessourceEleve cle = CleRelationEleve(genre, ressource, eleve);
  const uint32_t trouvee = XiChercherNumero(t->GetXi(), kIndexRelationEleveRessource, &cle);
  const MemRelationRessourceEleve* r = t->Adresse(trouvee);
  return r && r->Genre == genre && r->Ressource == ressource && r->Eleve == eleve ? trouvee : 0;
}

uint32_t EleveCourant() { return ArticleCourantDe(TableElevesCourante()); }

// The students of a's TD and option relations, sorted, each once.
std::vector<uint32_t> ElevesTDOptions(const TNetRelationRessourceEleve* t, uint32_t ressource) {
  std::vector<uint32_t> eleves;
  for (uint8_t genre : {GenreTD, GenreOption})
    ParcourirRelationsEleves(
        t, kIndexRelationEleveRessource, CleRelationEleve(genre, ressource, 0),
        [&](const MemRelationRessourceEleve& r) { return r.Genre == genre && r.Ressource == ressource; },
        [&](uint32_t, const MemRelationRessourceEleve& r) { eleves.push_back(r.Eleve); });
  // The list is two runs, each in student order, placed end to end, so it must be sorted before
  // duplicates can be removed. TD students 3, 8 and option students 5, 8 arrive as 3, 8, 5, 8 and
  // leave as 3, 5, 8. OntElevesCommunsHormis depends on this order.
  std::sort(eleves.begin(), eleves.end());
  eleves.erase(std::unique(eleves.begin(), eleves.end()), eleves.end());
  return eleves;
}

// One of p's courses falls, in a week of its relations with p and of its
// placed weeks, on a place where r is occupied; an unplaced course, where r
// attends it in those weeks. The resources cursor moves.
bool CoursSurOccupation(TSupNetBase* base, uint32_t p, uint32_t r) {
  TNetRessource* ressources = TableRessourcesDe(base);
  TNetCours* tableCours = TableCoursDe(base);
  if (!ressources || !ressources->GetXi() || !tableCours || !XiLire(ressources->GetXi(), r)) return false;
  // One occupation table serves all the courses, which is why it is emptied before each
  // calculation.
  std::unique_ptr<TTableauOccupations> occupations = AllouerOccupations();
  const uint32_t places = static_cast<uint32_t>(occupations->size());
  std::vector<uint32_t> cours;
  CollecterCoursDeRessource(base, p, cours);
  for (uint32_t c : cours) {
    TypeCoursMemoire lu{};
    if (!tableCours->LireCours(c, lu)) continue;
    // Only weeks present in all three masks count. If p attends in weeks 0110 and the course has
    // weeks 0011, the test is limited to 0010.
    const TypeDomaine semaines{GetDomaineRelationCoursRessource(base, c, p).Bits & lu.DomaineCours.Bits &
                               static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
    if (!semaines.Bits) continue;
    // A place beyond the table is treated like an unplaced course, which keeps the indexing below
    // in range. No place can be compared then, so the question becomes whether r itself takes part
    // in the course.
    if (!EstCoursPlace(lu.Etat) || lu.Place >= places) {
      if (TRelationCours::RessourceDansCoursSemaines(r, c, semaines, true)) return true;
      continue;
    }
    // CalculerOccupationRessource receives no resource and works on the current one, while calls
    // made for earlier courses may have moved the cursor.
    if (!XiLire(ressources->GetXi(), r)) return false;  // r current again
    ViderOccupations(occupations.get());
    CalculerOccupationRessource(semaines, *occupations);
    // The end is clipped to the table. A course at place 10 lasting 4 covers 10 to 13, but only 10
    // and 11 if the table has 12 places.
    const uint32_t fin = std::min<uint32_t>(places, lu.Place + lu.Duree);
    for (uint32_t place = lu.Place; place < fin; ++place) {
      uint32_t valeur = 0;
      TypeDrapeauxOccupation drapeaux;
      DecoderOccupation((*occupations)[place], valeur, drapeaux);
      // A nonzero value on a single place is enough; the decoded flags play no part.
      if (valeur) return true;
    }
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetRelationRessourceEleve::Description() {
  // The order of the index list must agree with the constants 3, 4 and 5 of the header, since
  // searches choose an index by number. The current layout is Ident at 0, genre at 4, resource at
  // 5 and student at 9, so 4 + 1 + 4 + 4 = 13 bytes. The old layout has genre at 0 and the
  // references at 4 and 8, 12 bytes in all, with bytes 1 to 3 left unread. RemplirLigneSQL repeats
  // the current offsets by hand, so both must change together.
  static const TDescriptionTable d{
      .Nom = "RelationRessourceEleve",
      .Fichier = ".RRE",
      .NomClasse = "TNetRelationRessourceEleve",
      .TailleMemoire = sizeof(MemRelationRessourceEleve),
      .Index = {{.Cles = {CleGenreRelationEleve(), CleRessourceRelationEleve(), CleEleve()}, .Unique = true},
                {.Cles = {CleEleve(), CleGenreRelationEleve(), CleRessourceRelationEleve()}},
                {.Cles = {CleGenreRelationEleve(), CleEleve()}}},
      .Courante = {.Taille = kTailleRelationRessourceEleveStockee,
                   .Champs = {ChampIdent(0), ChampOctets(4, 1, Off(offsetof(MemRelationRessourceEleve, Genre))),
                              ChampReference(5, Off(offsetof(MemRelationRessourceEleve, Ressource)), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampReference(9, Off(offsetof(MemRelationRessourceEleve, Eleve)), kTableEleves,
                                             kReferenceZeroErreur)}},
      .Anciennes = {{.Taille = kTailleRelationRessourceEleveStockeeAvant7_0_0,
                     .Champs = {ChampOctets(0, 1, Off(offsetof(MemRelationRessourceEleve, Genre))),
                                ChampReferenceNumero(4, Off(offsetof(MemRelationRessourceEleve, Ressource)),
                                                     kTableRessources, kReferenceZeroErreur),
                                ChampReferenceNumero(8, Off(offsetof(MemRelationRessourceEleve, Eleve)), kTableEleves,
                                                     kReferenceZeroErreur)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationRessourceEleveAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetRelationRessourceEleve* DeclarerTableRelationRessourceEleve(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationRessourceEleve>(base, version);
}

TNetXi* DeclarerTableRelationRessourceEleveModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationRessourceEleve(base, version);
}

TNetRelationRessourceEleve* TableRelationsRessourceEleveDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationRessourceEleve>(base);
}

TNetRelationRessourceEleve* TableRelationsRessourceEleveCourante() {
  return TableRelationsRessourceEleveDe(GetBaseCourante());
}

// Reads an article without making it current. The validity test comes before the address is
// computed, and null is how callers learn that a relation number no longer stands for an article.
const TypeRelationRessourceEleveMemoire* TNetRelationRessourceEleve::Adresse(uint32_t relation) const {
  const TOldXi* xi = XiObjet(GetXi());
  return xi && xi->EstArticleValide(relation)
             ? reinterpret_cast<const MemRelationRessourceEleve*>(xi->AdresseArticle(relation))
             : nullptr;
}

namespace {}  // namespace

// A null result means the relation passes. The resource is looked for in the verifier's own base,
// not in the current one.
TErreur* TVerificateurRessourceDeRelationRessourceEleve::Verifier(TOptionsVerification*) {
  const MemRelationRessourceEleve& r = *static_cast<const MemRelationRessourceEleve*>(EnregistrementCourant());
  return ExisteArticleDans(GetBase(), kTableRessources, r.Ressource) ? nullptr
                                                                     : CreerErreur("NumeroRessource incorrect");
}

TErreur* TVerificateurEleveDeRelationRessourceEleve::Verifier(TOptionsVerification*) {
  const MemRelationRessourceEleve& r = *static_cast<const MemRelationRessourceEleve*>(EnregistrementCourant());
  return ExisteArticleDans(GetBase(), kTableEleves, r.Eleve) ? nullptr : CreerErreur("NumeroEleve incorrect");
}

void TNetRelationRessourceEleve::DeclarerVerificateurs() {
  // This override replaces the inherited method, so without this call the verifiers declared by
  // the base class would be lost.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurRessourceDeRelationRessourceEleve);
  AjouterVerificateur(new TVerificateurEleveDeRelationRessourceEleve);
}

bool TNetRelationRessourceEleve::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONRESSOURCEELEVE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  // Unlike the other three columns, the genre is not marked as required. It holds text, filled
  // from TexteGenreRessource.
  auto* genre = t.AjouterChamp<TStructureChampChaine>("GENRERESSOURCE", 50);
  auto* ressource = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  ressource->SetNonNul(true);
  auto* eleve = t.AjouterChamp<TStructureChampReference>("IDENTELEVE");
  eleve->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONRESSOURCEELEVE", std::vector<TStructureChamp*>{ident}));
  // The resources and the students are described before this table.
  const auto fk = [&](const char* nom, TStructureChamp* champ, const char* table) {
    // When the target table has not been described, its foreign key is left out and the
    // description still succeeds. A wrong order of description would therefore lose the constraint
    // without any error.
    auto it = decrites.find(table);
    if (it == decrites.end() || !it->second) return;
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(nom, champ, it->second, it->second->ChercherChamp("IDENT")));
  };
  fk("FK_RELATIONRESSOURCEELEVERESS", ressource, "TVQ_RESSOURCE");
  fk("FK_RELATIONRESSOURCEELEVEETUD", eleve, "TVQ_ETUDIANT");
  // The columns follow the key order of index 3: genre, resource, student.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELATIONRESSOURCEELEVE",
                                                   std::vector<TStructureChamp*>{genre, ressource, eleve}, true));
  return true;
}

// Here s is a stored record in the 13-byte layout, not the 20-byte memory record. The references
// at 5 and 9 are written as stored, as Idents, which is what the foreign keys on IDENT expect.
void TNetRelationRessourceEleve::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("GENRERESSOURCE", TexteGenreRessource(s[4]));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 5));
  r.Cardinal("IDENTELEVE", Lire32(s + 9));
}

// ------------------------------------------------------------ the operations

void CollecterElevesDeRessource(TNetBase* base, uint32_t ressource, uint8_t genre, std::vector<uint32_t>& eleves) {
  // Emptying comes before the genre test, so a refused genre leaves an empty list and not the
  // caller's former contents.
  eleves.clear();
  if (!EstGenreRelation(genre)) return;
  ParcourirRelationsEleves(
      TableRelationsRessourceEleveDe(base), kIndexRelationEleveRessource, CleRelationEleve(genre, ressource, 0),
      [&](const MemRelationRessourceEleve& r) { return r.Genre == genre && r.Ressource == ressource; },
      [&](uint32_t, const MemRelationRessourceEleve& r) { eleves.push_back(r.Eleve); });
}

void CollecterRessourcesDeEleve(TNetBase* base, uint32_t eleve, std::vector<uint32_t>& ressources) {
  ressources.clear();
  const TNetRelationRessourceEleve* t = TableRelationsRessourceEleveDe(base);
  // Adresse is used without a null test because the numbers have just been read from the index and
  // nothing is deleted in between. Keep any call that could delete a relation out of this loop.
  for (uint32_t relation : RelationsDeEleve(t, eleve)) ressources.push_back(t->Adresse(relation)->Ressource);
}

void InitialiserRelationRessourceEleve(TypeRelationRessourceEleveMemoire& relation) {
  // Clearing the whole record also covers Numero, Ident and the reserved bytes. Ressource and
  // Eleve remain 0, which the table description treats as an error, so the caller must fill both
  // before storing.
  std::memset(static_cast<void*>(&relation), 0, sizeof relation);
  relation.Genre = GenreClasse;
}

void SauverPositionRelationsRessourceEleve() {
  if (auto* t = TableRelationsRessourceEleveCourante()) t->SauverPosition();
}

void RestaurerPositionRelationsRessourceEleve() {
  if (auto* t = TableRelationsRessourceEleveCourante()) t->RestaurerPosition();
}

bool ChercherRelationParRessource(uint8_t genre, uint32_t ressource, uint32_t eleve) {
  return Chercher(kIndexRelationEleveRessource, CleRelationEleve(genre, ressource, eleve));
}

bool ChercherRelationParEleve(uint32_t eleve, uint8_t genre, uint32_t ressource) {
  return Chercher(kIndexRelationEleveEleve, CleRelationEleve(genre, ressource, eleve));
}

bool ChercherRelationParGenreEtEleve(uint8_t genre, uint32_t eleve) {
  // Index 5 has no resource key, so the 0 given here is not compared. The index is not unique
  // either: a student with several relations of this genre gets one of them, with no promise as to
  // which.
  return Chercher(kIndexRelationEleveGenre, CleRelationEleve(genre, 0, eleve));
}

bool ChercherRelationRessourceEleve(uint32_t eleve, uint32_t classe) {
  // The genre is fixed to class, so the number of a TD group or option passed as classe gives
  // false.
  return Trouver(TableRelationsRessourceEleveCourante(), GenreClasse, classe, eleve) != 0;
}

bool ExisteInscriptionEleve(uint8_t genre, uint32_t ressource, uint32_t eleve) {
  return Trouver(TableRelationsRessourceEleveCourante(), genre, ressource, eleve) != 0;
}

bool EstEleveDansTDOuOption(uint32_t eleve, uint32_t ressource) {
  const TNetRelationRessourceEleve* t = TableRelationsRessourceEleveCourante();
  // The resource's own genre is not read; a relation under either genre is enough, and the
  // resource article need not be looked up.
  return Trouver(t, GenreTD, ressource, eleve) || Trouver(t, GenreOption, ressource, eleve);
}

uint32_t GetRelationRessourceEleve(uint32_t ressource, uint32_t eleve) {
  const TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  // The genre comes from the resource as it is now, so a relation recorded under another genre is
  // not found. A resource without a valid article gives 0.
  return r ? Trouver(TableRelationsRessourceEleveCourante(), r->Genre, ressource, eleve) : 0;
}

bool EstEleveDansUneClasse(uint32_t eleve) {
  return !RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve, GenreClasse).empty();
}

uint32_t NombreClassesDeEleveCourant() {
  const uint32_t eleve = EleveCourant();
  // Counting relations counts classes, because the unique index 3 allows one relation per genre,
  // resource and student.
  return eleve ? static_cast<uint32_t>(RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve, GenreClasse).size())
               : 0;
}

int32_t ListerRelationsDeEleve(uint32_t eleve, std::vector<uint32_t>& relations) {
  // These are relation numbers, ordered by genre and then by resource; Adresse turns them into
  // records.
  relations = RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve);
  return static_cast<int32_t>(relations.size());
}

int32_t TRelationRessourceEleve::ListerRelationsDeRessource(uint32_t ressource, std::vector<uint32_t>& relations) {
  relations.clear();
  const TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  if (r) relations = RelationsDeRessource(TableRelationsRessourceEleveCourante(), r->Genre, ressource);
  return static_cast<int32_t>(relations.size());
}

namespace {
// Takes the student's relations of the genre, then keeps the resources owned by the class. If the
// student is in TD groups 12 and 15, owned by classes 4 and 9, a call for class 4 gives 12 alone.
int32_t ListerDansClasse(uint8_t genre, uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources) {
  ressources.clear();
  const TNetRelationRessourceEleve* t = TableRelationsRessourceEleveCourante();
  for (uint32_t relation : RelationsDeEleve(t, eleve, genre)) {
    const uint32_t r = t->Adresse(relation)->Ressource;
    if (GetProprietaireRessource(r) == classe) ressources.push_back(r);
  }
  return static_cast<int32_t>(ressources.size());
}
}  // namespace

int32_t ListerTDsDeEleveDansClasse(uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources) {
  return ListerDansClasse(GenreTD, classe, eleve, ressources);
}

int32_t ListerOptionsDeEleveDansClasse(uint32_t classe, uint32_t eleve, std::vector<uint32_t>& ressources) {
  return ListerDansClasse(GenreOption, classe, eleve, ressources);
}

bool PourChaqueEleveDeRessource(uint8_t genre, uint32_t ressource, const TRoutineRelationEleve& routine) {
  if (!EstGenreRelation(genre)) return false;
  // The list is complete before the walk starts, so relations that the routine adds are not
  // visited.
  return MarcherRelations(RelationsDeRessource(TableRelationsRessourceEleveCourante(), genre, ressource), true,
                          routine);
}

bool PourChaqueEleveDeRessourceCourante(uint8_t genre, const TRoutineRelationEleve& routine) {
  const uint32_t ressource = ArticleCourantDe(TableRessourcesCourante());
  // The genre is the caller's and is not checked against the current resource; if they disagree,
  // no relation matches and the walk is normally empty. Without a current resource the routine is
  // not called.
  return ressource && PourChaqueEleveDeRessource(genre, ressource, routine);
}

bool PourChaqueEleveDeClasse(uint32_t classe, const TRoutineRelationEleve& routine) {
  return PourChaqueEleveDeRessource(GenreClasse, classe, routine);
}

bool PourChaqueClasseDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine) {
  // The false argument makes the classes current in the resources table; the students cursor is
  // not touched by the walk itself.
  return MarcherRelations(RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve, GenreClasse), false, routine);
}

bool PourChaqueTDDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine) {
  return MarcherRelations(RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve, GenreTD), false, routine);
}

bool PourChaqueOptionDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine) {
  return MarcherRelations(RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve, GenreOption), false, routine);
}

bool PourChaqueClasseDeEleveCourant(const TRoutineRelationEleve& routine) {
  const uint32_t eleve = EleveCourant();
  // The student's number is taken once at the start, so a routine that moves the students cursor
  // does not change whose classes are walked.
  return eleve && PourChaqueClasseDeEleve(eleve, routine);
}

bool PourChaqueTDDeEleveCourant(const TRoutineRelationEleve& routine) {
  const uint32_t eleve = EleveCourant();
  return eleve && PourChaqueTDDeEleve(eleve, routine);
}

bool PourChaqueRessourceDeEleve(uint32_t eleve, const TRoutineRelationEleve& routine) {
  return MarcherRelations(RelationsDeEleve(TableRelationsRessourceEleveCourante(), eleve), false, routine);
}

bool PourChaqueRessourceDeEleveCourant(const TRoutineRelationEleve& routine) {
  const uint32_t eleve = EleveCourant();
  return eleve && PourChaqueRessourceDeEleve(eleve, routine);
}

bool OntElevesCommunsHormis(uint32_t a, uint32_t b, uint32_t eleve) {
  const TNetRelationRessourceEleve* t = TableRelationsRessourceEleveCourante();
  const std::vector<uint32_t> x = ElevesTDOptions(t, a), y = ElevesTDOptions(t, b);
  // Both lists are sorted without duplicates, so one parallel pass is enough, always advancing the
  // smaller side. With 3, 5, 8 and 5, 8, 9 and student 5 excluded, 3 is passed, 5 is ignored on
  // both sides and 8 gives true.
  for (auto i = x.begin(), j = y.begin(); i != x.end() && j != y.end();) {
    if (*i == *j) {
      if (*i != eleve) return true;
      ++i;
      ++j;
    } else if (*i < *j) {
      ++i;
    } else {
      ++j;
    }
  }
  return false;
}

bool EstLienRessourcesRefuse(uint32_t r) {
  TSupNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesDe(base);
  // The first resource is an implicit argument, read from the cursor before anything below can
  // move it. With none current, or when it is r itself, no link is refused.
  const uint32_t p = ArticleCourantDe(ressources);
  if (!p || p == r) return false;
  // Needed because CoursSurOccupation makes r current, while the caller expects to find P there
  // afterwards.
  TPositionGardee garde(ressources);
  // One same container of both, among the relations between resources.
  std::vector<uint32_t> deP, deR, liees;
  // A resource's relation with itself makes it no container of itself.
  for (uint8_t genre : {GenreGroupe, GenreClasse}) {
    GetRessourcesLiees(base, p, genre, liees);
    std::copy_if(liees.begin(), liees.end(), std::back_inserter(deP), [p](uint32_t x) { return x != p; });
    GetRessourcesLiees(base, r, genre, liees);
    std::copy_if(liees.begin(), liees.end(), std::back_inserter(deR), [r](uint32_t x) { return x != r; });
  }
  // set_intersection needs both ranges sorted. Containers 20, 31 for P and 31, 40 for r share 31,
  // so the link is refused before any course is read.
  std::sort(deP.begin(), deP.end());
  std::sort(deR.begin(), deR.end());
  std::vector<uint32_t> communs;
  std::set_intersection(deP.begin(), deP.end(), deR.begin(), deR.end(), std::back_inserter(communs));
  if (!communs.empty()) return true;
  return CoursSurOccupation(base, p, r);
}

bool PreparerInsertionEleveDansRessource(uint32_t eleve, uint32_t ressource, std::vector<uint32_t>& liste) {
  liste.clear();
  TSupNetBase* base = GetBaseCourante();
  TNetRessource* ressources = TableRessourcesDe(base);
  TNetEleve* eleves = TableElevesDe(base);
  const TypeRessourceMemoire* r = ressources ? ressources->Adresse(ressource) : nullptr;
  // An unknown resource, or one that is neither a class nor a TD group, is accepted at once with
  // an empty list. Entering an option is thus not tested here.
  if (!r || (r->Genre != GenreClasse && r->Genre != GenreTD)) return true;
  const uint8_t genreR = r->Genre;
  TPositionGardee gardeEleves(eleves);
  TPositionGardee gardeRessources(ressources);
  if (eleves && eleves->GetXi()) XiLire(eleves->GetXi(), eleve);
  const TNetRelationRessourceEleve* t = TableRelationsRessourceEleveDe(base);
  std::vector<uint32_t> ensemble;
  // The student's options are left out, so they neither appear in the list nor cause a refusal.
  for (uint8_t genre : {GenreClasse, GenreTD})
    for (uint32_t relation : RelationsDeEleve(t, eleve, genre)) ensemble.push_back(t->Adresse(relation)->Ressource);
  std::sort(ensemble.begin(), ensemble.end());
  ensemble.erase(std::unique(ensemble.begin(), ensemble.end()), ensemble.end());
  const auto* cfg =
      dynamic_cast<const TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  // Without the configuration parameters this is false, and resources with another owner are then
  // ignored.
  const bool autresClasses = cfg && cfg->LienSelonAutresClasses();
  const uint32_t proprietaireR = GetProprietaireRessource(ressource);
  for (uint32_t p : ensemble) {
    if (p == ressource) continue;
    const TypeRessourceMemoire* x = ressources->Adresse(p);
    if (!x) continue;
    bool concernee;
    // Under the same owner, the pair counts only if that owner is a class with LiensSelonEleves
    // set and neither resource is a class. For a student in TD group 12 of class 4 who enters TD
    // group 13 of class 4, that setting of class 4 decides. Under different owners, the general
    // configuration decides.
    if (GetProprietaireRessource(p) == proprietaireR) {
      const TypeRessourceMemoire* classe = ressources->Adresse(proprietaireR);
      concernee = classe && classe->Genre == GenreClasse && classe->Eleves.LiensSelonEleves &&
                  genreR != GenreClasse && x->Genre != GenreClasse;
    } else {
      concernee = autresClasses;
    }
    if (!concernee) continue;
    // Added before the test, so after a refusal the last entry is the resource that caused it, and
    // those after it have not been examined.
    liste.push_back(p);
    // EstLienRessourcesRefuse takes its first resource from this cursor, so p must be loaded just
    // before the call. The guard set above gives the caller's resource back at the end.
    XiLire(ressources->GetXi(), p);
    if (EstLienRessourcesRefuse(ressource)) return false;
  }
  return true;
}

}  // namespace tq
