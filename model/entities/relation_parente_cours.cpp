/*
 * Links child courses to their father in an indexed table and answers questions about the
 * resulting families. ParcourirFils and RelationDuFils do the index searches, TFamille adds the
 * courses table of the current base, and the family routines build on these. The shared state is
 * the pair of table cursors, since the current course is simply the record the courses table
 * stands on. The walks move the cursors for their callback and bring them back afterwards, while
 * EstCoursPereAvecFils and PositionnerSurPremierCoursFils leave the courses table on the course
 * they find. The table class itself checks, upgrades and exports the relations, and refreshes
 * visibility after a change.
 */
#include "model/entities/relation_parente_cours.h"

#include <algorithm>
#include <cstring>

#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/noms_tables.h"
#include "model/entities/visibilite.h"
#include "net/commun/octets.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationParenteCours = TypeRelationParenteCoursMemoire;

// Serves only to ask TableReferencee for the courses table that this table points to; its zero
// offsets do not describe a stored field.
constexpr TChampStocke kChampCours = ChampReference(0, 0, kTableCours);

// The relations fathered by pere from child depuis on, in index 3 order:
// f(relation article, record), true stops (and is the answer). No cursor moves.
template <class F>
bool ParcourirFils(const TNetXi* relations, uint32_t pere, uint32_t depuis, F&& f) {
  // Father 0 means no course, so it ends here and callers can pass the result of a failed search
  // without testing it.
  if (!relations || !relations->GetXi() || !pere) return false;
  MemRelationParenteCours cle{};
  cle.CoursPere = pere;
  // The search starts at the pair (pere, depuis), so depuis is included. With children 4, 7 and 9,
  // depuis 5 starts at 7 and depuis 0 visits all three.
  cle.CoursFils = depuis;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, relations->GetXi(), TNetRelationParenteCours::kIndexPereFils, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemRelationParenteCours& r = *static_cast<const MemRelationParenteCours*>(adresse);
    // Index 3 sorts by father first, so the first record of another father ends the family;
    // without this test the walk would run on into the next families.
    if (r.CoursPere != pere) break;
    if (f(it.Article, r)) return true;
  }
  return false;
}

// The relation whose child is cours (index 4); 0 when none.
uint32_t RelationDuFils(const TNetXi* relations, uint32_t cours, MemRelationParenteCours& r) {
  // The record r is meaningful only when the result is not 0, so callers must test the result
  // before reading r.CoursPere.
  if (!relations || !relations->GetXi() || !cours) return 0;
  MemRelationParenteCours cle{};
  cle.CoursFils = cours;
  const uint32_t article = XiChercherNumero(relations->GetXi(), TNetRelationParenteCours::kIndexFils, &cle);
  // A relation found in the index but not readable counts as absent.
  return article && XiLireDans(relations->GetXi(), article, &r) ? article : 0;
}

// The relation (pere, fils); 0 when none.
uint32_t RelationPereFils(const TNetXi* relations, uint32_t pere, uint32_t fils) {
  MemRelationParenteCours cle{};
  cle.CoursPere = pere;
  cle.CoursFils = fils;
  return relations && relations->GetXi()
             ? XiChercherNumero(relations->GetXi(), TNetRelationParenteCours::kIndexPereFils, &cle)
             : 0;
}

// The current base's courses and relations, and the current course.
struct TFamille {
  // The two tables are looked up once, when the object is built, and either may be null. The
  // current course is read again at each call of Courant, so it follows the cursor; the walks keep
  // it in a local before they move.
  TNetCours* cours = TableCoursCourante();
  TNetRelationParenteCours* relations = TableRelationsParenteCoursCourante();
  uint32_t Courant() const { return cours && cours->GetXi() ? XiArticleCourant(cours->GetXi()) : 0; }
  bool Lire(uint32_t article, TypeCoursMemoire& c) const { return cours && cours->LireCours(article, c); }
  // Positions the courses table; never on a missing course (the buffer stays).
  bool Positionner(uint32_t article) const {
    // Only the article is tested here, not the courses pointer. Callers must pass 0 or an article
    // obtained after Courant or Lire has succeeded, which proves that the table is there.
    return article && cours->ExisteArticle(article) && XiLire(cours->GetXi(), article);
  }
  // The family's father: the course when a father, its father when a child.
  uint32_t Pere(uint32_t article) const {
    TypeCoursMemoire c{};
    if (!Lire(article, c)) return 0;
    // The course's own Parente decides the case, before any relation is looked up. A father
    // answers itself even when it has no children, and a course that is neither father nor child
    // gives 0.
    if (c.Parente == CoursPere) return article;
    MemRelationParenteCours r;
    return c.Parente == CoursFils && RelationDuFils(relations, article, r) ? r.CoursPere : 0;
  }
  // The father of a child course; 0 for another course.
  uint32_t PereDuFils(uint32_t article) const {
    TypeCoursMemoire c{};
    MemRelationParenteCours r;
    // The && order matters: r is filled by RelationDuFils, and r.CoursPere is read only when that
    // search has succeeded.
    return Lire(article, c) && c.Parente == CoursFils && RelationDuFils(relations, article, r) ? r.CoursPere : 0;
  }
};

// Ors together the week bits of the placed children of pere, leaving out the child sauf; 0 leaves
// out nobody. Children with bits 0110 and 0011 give 0111 before the mask. A child whose course
// cannot be read adds nothing.
TypeDomaine UnionPlaceesDesFils(const TFamille& f, uint32_t pere, uint32_t sauf) {
  uint64_t bits = 0;
  ParcourirFils(f.relations, pere, 0, [&](uint32_t, const MemRelationParenteCours& r) {
    TypeCoursMemoire c{};
    if (r.CoursFils != sauf && f.Lire(r.CoursFils, c) && EstCoursPlace(c.Etat)) bits |= c.DomaineCours.Bits;
    // Returning false keeps the walk going, as the union needs all the children.
    return false;
  });
  return TypeDomaine{bits & kSemainesValides};
}

// Counts the children of the current course whose state passes garder. A relation whose child
// course cannot be read is not counted, so the count can be lower than the number of relations.
// The plain function pointer accepts only lambdas without captures.
uint32_t CompterFilsSelon(bool (*garder)(uint8_t etat)) {
  TFamille f;
  uint32_t n = 0;
  ParcourirFils(f.relations, f.Courant(), 0, [&](uint32_t, const MemRelationParenteCours& r) {
    TypeCoursMemoire c{};
    if (f.Lire(r.CoursFils, c) && garder(c.Etat)) ++n;
    return false;
  });
  return n;
}

// A routine with its data, or a method of an object.
struct TAppel {
  TRoutineXi Routine = nullptr;
  TMethodeXi Methode{};
  bool operator()(void* donnees) const {
    // The routine has priority over the method. With neither set the call answers false, which the
    // walk takes as "go on".
    if (Routine) return Routine(donnees);
    return Methode.Code && Methode.Code(Methode.Objet, donnees);
  }
};

// Shared walk behind PourChaqueCoursFils and PourChaqueCoursFilsMethode. The father is whatever
// course is current on entry; its Parente is not examined, and a course without children simply
// has nothing to walk.
bool PourChaqueFils(const TAppel& appel, void* donnees, bool avecPere) {
  TFamille f;
  const uint32_t pere = f.Courant();
  if (!pere) return false;
  // The father is already current, so no positioning is needed. A true answer here skips the
  // children altogether.
  bool resultat = avecPere && appel(donnees);
  if (!resultat && f.relations && f.relations->GetXi()) {
    // Listed first: the routine may change the relations.
    std::vector<uint32_t> fils;
    // The list is built after the call on the father, so changes made by that call are seen.
    // Children added later, during the walk itself, are not visited.
    ParcourirFils(f.relations, pere, 0, [&](uint32_t, const MemRelationParenteCours& r) {
      fils.push_back(r.CoursFils);
      return false;
    });
    f.relations->SauverPosition();
    for (uint32_t enfant : fils) {
      // The relation is searched again for each child because an earlier call may have removed it.
      // With children 4, 7 and 9, if the call on 4 deletes the relation of 7, the search gives 0
      // and the walk goes on to 9.
      const uint32_t relation = RelationPereFils(f.relations, pere, enfant);
      if (!relation || !f.Positionner(enfant)) continue;
      // The relations table is placed on the link too, so the routine finds both the child and its
      // relation current.
      XiLire(f.relations->GetXi(), relation);
      if ((resultat = appel(donnees))) break;
    }
    f.relations->RestaurerPosition();
  }
  // Done even when there was no relations table or the walk stopped early. If the routine deleted
  // the father, the courses table stays where it is.
  f.Positionner(pere);
  return resultat;
}

}  // namespace

// ------------------------------------------------------------------ the table

class TVerificateurCoursPereDeRelationParenteCours : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurCoursPereDeRelationParenteCours, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override;
};

// The two ends of a relation have separate verifiers, so each one reports its own message for the
// end that is missing.
class TVerificateurCoursFilsDeRelationParenteCours : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurCoursFilsDeRelationParenteCours, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override;
};

namespace {

// Looks in the base being verified, which need not be the current one. Article 0 and a base
// without a courses table both count as a missing course.
bool CoursExiste(const TVerificationArticle& v, uint32_t cours) {
  TNetXi* table = v.GetBase() ? v.GetBase()->ChercherTable(kTableCours) : nullptr;
  return cours && table && table->ExisteArticle(cours);
}

const MemRelationParenteCours& RelationVerifiee(const TVerificationArticle& v) {
  // The cast holds only for verifiers added to the relations table, whose records have this memory
  // layout.
  return *static_cast<const MemRelationParenteCours*>(v.EnregistrementCourant());
}

}  // namespace

TErreur* TVerificateurCoursPereDeRelationParenteCours::Verifier(TOptionsVerification*) {
  return CoursExiste(*this, RelationVerifiee(*this).CoursPere) ? nullptr : CreerErreur("NumeroCoursPere incorrect");
}

TErreur* TVerificateurCoursFilsDeRelationParenteCours::Verifier(TOptionsVerification*) {
  return CoursExiste(*this, RelationVerifiee(*this).CoursFils) ? nullptr : CreerErreur("NumeroCoursFils incorrect");
}

// The description is built once, at the first call. Stored offsets and memory offsets differ: the
// 12 stored bytes are IDENT at 0, father at 4 and child at 8, while the memory record also carries
// Numero. The two listed keys are the ones searched as kIndexPereFils and kIndexFils, so their
// order must stay in step with those constants. The unique key on the child gives a course a
// single father, which also keeps a pair from occurring twice. The older layout has no IDENT, so
// its two references start at 0 and 4.
const TDescriptionTable& TNetRelationParenteCours::Description() {
  static const TDescriptionTable d{
      .Nom = "RELATIONPARENTECOURS",
      .Fichier = ".RPC",
      .NomClasse = "TNetRelationParenteCours",
      .TailleMemoire = sizeof(MemRelationParenteCours),
      .Index = {{.Cles = {CleCardinal(offsetof(MemRelationParenteCours, CoursPere)),
                          CleCardinal(offsetof(MemRelationParenteCours, CoursFils))}},
                {.Cles = {CleCardinal(offsetof(MemRelationParenteCours, CoursFils))}, .Unique = true}},
      .Courante = {.Taille = kTailleRelationParenteCoursStocke,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, offsetof(MemRelationParenteCours, CoursPere), kTableCours,
                                             kReferenceZeroErreur),
                              ChampReference(8, offsetof(MemRelationParenteCours, CoursFils), kTableCours,
                                             kReferenceZeroErreur)}},
      .Anciennes = {{.Taille = kTailleRelationParenteCoursStockeAvant7,
                     .Champs = {ChampReferenceNumero(0, offsetof(MemRelationParenteCours, CoursPere), kTableCours,
                                                     kReferenceZeroErreur),
                                ChampReferenceNumero(4, offsetof(MemRelationParenteCours, CoursFils), kTableCours,
                                                     kReferenceZeroErreur)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationParenteCoursAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

// The version passed on lets the table be registered with either the 12-byte or the older 8-byte
// layout.
TNetRelationParenteCours* DeclarerTableRelationParenteCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationParenteCours>(base, version);
}

TNetXi* DeclarerTableRelationParenteCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationParenteCours(base, version);
}

TNetRelationParenteCours* TableRelationsParenteCoursDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationParenteCours>(base);
}

// Looked up again at each call, so the answer follows a change of current base. It can be null,
// and the callers here test it.
TNetRelationParenteCours* TableRelationsParenteCoursCourante() { return TableRelationsParenteCoursDe(GetBaseCourante()); }

void TNetRelationParenteCours::DeclarerVerificateurs() {
  // The inherited verifiers are declared first; without this call the table would lose them.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurCoursPereDeRelationParenteCours);
  AjouterVerificateur(new TVerificateurCoursFilsDeRelationParenteCours);
}

void TNetRelationParenteCours::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int, int indice, TErreur*&) {
  // Index 1 is the older layout; records in the current layout are left alone.
  if (indice != 1) return;
  const MemRelationParenteCours& r = *reinterpret_cast<const MemRelationParenteCours*>(memoire);
  auto* cours = dynamic_cast<TNetCours*>(TableReferencee(kChampCours));
  TypeCoursMemoire pere{}, fils{};
  // Nothing is written if either course cannot be read or if the flags already agree, which spares
  // a useless update. With a father at 1 and a child at 0, the child is rewritten with 1.
  if (!cours || !cours->LireCours(r.CoursPere, pere) || !cours->LireCours(r.CoursFils, fils) ||
      fils.Extrait == pere.Extrait)
    return;
  fils.Extrait = pere.Extrait;
  // Through the record table: the flag is a key of the courses' indexes.
  cours->SauverPosition();
  // The full child record was read above and only Extrait was changed, so the other fields are
  // written back as they were.
  XiModifier(cours->GetXi(), r.CoursFils, &fils);
  cours->RestaurerPosition();
}

void TNetRelationParenteCours::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  MemRelationParenteCours r{};
  // Kind 2 stops after the inherited work, and so does a relation that can no longer be read:
  // without the record there is no father to refresh.
  if (genre == 2 || !GetArticle(article, &r)) return;
  auto* cours = dynamic_cast<TNetCours*>(TableReferencee(kChampCours));
  if (!cours || !cours->ExisteArticle(r.CoursPere)) return;
  cours->SauverPosition();
  // The visibility update works on the current course, hence the move to the father. The position
  // is saved before and restored after, so whoever changed the relation keeps its own current
  // course.
  if (XiLire(cours->GetXi(), r.CoursPere)) MettreAJourVisibiliteCoursCourant(Base());
  cours->RestaurerPosition();
}

bool TNetRelationParenteCours::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONPARENTECOURS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* pere = t.AjouterChamp<TStructureChampReference>("IDENTCOURSPERE");
  pere->SetNonNul(true);
  auto* fils = t.AjouterChamp<TStructureChampReference>("IDENTCOURSFILS");
  fils->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONPARENTECOURS", std::vector<TStructureChamp*>{ident}));
  // The courses described before this table.
  auto cours = decrites.find("TVQ_COURS");
  // The foreign keys need the description of the courses table. If it has not been described yet,
  // the table is still produced, only without these two constraints.
  if (cours != decrites.end() && cours->second) {
    TStructureChamp* identCours = cours->second->ChercherChamp("IDENT");
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>("FK_RELPARENTECOURSCOURSPERE", pere, cours->second, identCours));
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>("FK_RELPARENTECOURSCOURSFILS", fils, cours->second, identCours));
  }
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_RELATIONPARENTECOURS", std::vector<TStructureChamp*>{fils}, true));
  return true;
}

// Reads the stored bytes, not the memory record, so the offsets must follow the current 12-byte
// layout. Values are little-endian: bytes 05 00 00 00 at offset 4 give father 5.
void TNetRelationParenteCours::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", LireCardinalLE(stocke));
  r.Cardinal("IDENTCOURSPERE", LireCardinalLE(stocke + 4));
  r.Cardinal("IDENTCOURSFILS", LireCardinalLE(stocke + 8));
}

// ------------------------------------------------------------- the families

uint32_t ChercherCoursPere(TNetBase* base, uint32_t cours) {
  // Relies on the relation alone: unlike TFamille::PereDuFils, it does not read the course or its
  // Parente, so it also works on a base that is not current.
  MemRelationParenteCours r;
  return RelationDuFils(TableRelationsParenteCoursDe(base), cours, r) ? r.CoursPere : 0;
}

// The articles come from the relations and are not checked against the courses table, so a caller
// must still test that each child can be read.
std::vector<uint32_t> ListerCoursFils(TNetBase* base, uint32_t pere) {
  std::vector<uint32_t> fils;
  ParcourirFils(TableRelationsParenteCoursDe(base), pere, 0, [&](uint32_t, const MemRelationParenteCours& r) {
    fils.push_back(r.CoursFils);
    return false;
  });
  return fils;
}

// Runs two searches, one by father and one by child. If course 5 fathers 8 through relation 12 and
// 9 through relation 10, and is the child in relation 3, the list is 12, 10, 3. Course 0 gives an
// empty list.
void TRelationParenteCours::GetRelationsDuCours(uint32_t cours, std::vector<uint32_t>& relations) {
  relations.clear();
  const TNetRelationParenteCours* table = TableRelationsParenteCoursCourante();
  ParcourirFils(table, cours, 0, [&](uint32_t relation, const MemRelationParenteCours&) {
    relations.push_back(relation);
    return false;
  });
  MemRelationParenteCours r;
  if (const uint32_t relation = RelationDuFils(table, cours, r)) relations.push_back(relation);
}

void ViderEnregistrementRelationParenteCours(TypeRelationParenteCoursMemoire& relation) {
  std::memset(&relation, 0, sizeof relation);
}

// Pairs with RestaurerPositionRelationsParenteCours. Both look up the current base's table afresh,
// so the base must not change between the two calls.
void SauverPositionRelationsParenteCours() {
  if (TNetRelationParenteCours* t = TableRelationsParenteCoursCourante()) t->SauverPosition();
}

void RestaurerPositionRelationsParenteCours() {
  if (TNetRelationParenteCours* t = TableRelationsParenteCoursCourante()) t->RestaurerPosition();
}

bool EstCoursPereAvecFils() {
  TFamille f;
  TypeCoursMemoire c{};
  const uint32_t courant = f.Courant();
  if (!f.Lire(courant, c)) return false;
  switch (c.Parente) {
    case CoursPere: return true;
    // The courses table is left on the father, so a caller that still needs the child must save
    // the position first. A child without a relation gives article 0, which moves nothing and
    // answers false.
    case CoursFils: return f.Positionner(f.PereDuFils(courant));
    default: return false;
  }
}

bool PositionnerSurPremierCoursFils() {
  TFamille f;
  uint32_t premier = 0;
  ParcourirFils(f.relations, f.Courant(), 0, [&](uint32_t, const MemRelationParenteCours& r) {
    premier = r.CoursFils;
    // Stopping at once keeps the lowest child article. If that course is missing, the next child
    // is not tried and the answer is false.
    return true;
  });
  return f.Positionner(premier);
}

uint32_t GetCoursPereCourant() {
  TFamille f;
  TypeCoursMemoire c{};
  const uint32_t courant = f.Courant();
  if (!f.Lire(courant, c)) return 0;
  // No cursor moves here, in contrast to EstCoursPereAvecFils. A child that has no relation gives
  // 0, not itself.
  return c.Parente == CoursFils ? f.PereDuFils(courant) : courant;
}

void GetDomainePlaceDesFilsDuCours(uint32_t cours, TypeDomaine& semaines) {
  semaines = UnionPlaceesDesFils(TFamille{}, cours, 0);
}

void GetDomainePlaceDesFils(TypeDomaine& semaines) { GetDomainePlaceDesFilsDuCours(TFamille{}.Courant(), semaines); }

// Goes up to the father, then over its children without cours. With children 4, 7 and 9, course 7
// gets the weeks of 4 and 9. A course that is not a child gets an empty domain.
void GetDomainePlaceDesFreresDuCours(uint32_t cours, TypeDomaine& semaines) {
  TFamille f;
  const uint32_t pere = f.PereDuFils(cours);
  semaines = pere ? UnionPlaceesDesFils(f, pere, cours) : TypeDomaine{};
}

void GetDomainePlaceDesFreres(TypeDomaine& semaines) { GetDomainePlaceDesFreresDuCours(TFamille{}.Courant(), semaines); }

void GetDomaineCoursPere(TypeDomaine& semaines) {
  TFamille f;
  TypeCoursMemoire c{};
  // Pere lets a father and its children share this code: the father reads its own weeks, a child
  // those of its father.
  semaines = f.Lire(f.Pere(f.Courant()), c) ? TypeDomaine{c.DomaineCours.Bits & kSemainesValides} : TypeDomaine{};
}

void GetDomainePotentielCoursPere(TypeDomaine& semaines) {
  TFamille f;
  TypeCoursMemoire c{};
  semaines = f.Lire(f.Pere(f.Courant()), c) ? TypeDomaine{c.DomainePotentiel.Bits & kSemainesValides} : TypeDomaine{};
}

uint32_t GetNombreSemainesCoursPere() {
  TFamille f;
  TypeCoursMemoire c{};
  return f.Lire(f.Pere(f.Courant()), c) ? c.NombreSemaines : 0;
}

uint32_t GetNombreSemainesDesFreres() {
  TFamille f;
  const uint32_t courant = f.Courant();
  const uint32_t pere = f.PereDuFils(courant);
  uint32_t n = 0;
  // All siblings count here, placed or not, unlike the union of placed weeks. Siblings of 3 and 2
  // weeks give 5. When the course is not a child, father 0 makes the walk end at once and the sum
  // stays 0.
  ParcourirFils(f.relations, pere, 0, [&](uint32_t, const MemRelationParenteCours& r) {
    TypeCoursMemoire c{};
    if (r.CoursFils != courant && f.Lire(r.CoursFils, c)) n += c.NombreSemaines;
    return false;
  });
  return n;
}

bool PourChaqueCoursFils(TRoutineXi routine, void* donnees, bool avecPere) {
  // A null routine answers false before any cursor moves.
  return routine && PourChaqueFils(TAppel{.Routine = routine}, donnees, avecPere);
}

bool PourChaqueCoursFilsMethode(TMethodeXi methode, bool avecPere, void* donnees) {
  return methode.Code && PourChaqueFils(TAppel{.Methode = methode}, donnees, avecPere);
}

// Unlike PourChaqueFils, this walk takes no list beforehand: it searches the next sibling from a
// key, so a sibling with a higher article added by the routine is still visited.
bool PourChaqueCoursFrere(TRoutineXi routine, void* donnees, bool avecSoi) {
  TFamille f;
  const uint32_t cours = f.Courant();
  const uint32_t pere = f.PereDuFils(cours);
  if (!routine || !pere) return false;
  bool resultat = false;
  // The relations pointer needs no test here: a father other than 0 was found through that very
  // table.
  f.relations->SauverPosition();
  // The next sibling is searched from the last one's key: the routine may
  // delete relations, its own included.
  uint32_t depuis = 0;
  bool fin = false;
  while (!fin && !resultat) {
    uint32_t relation = 0, frere = 0;
    ParcourirFils(f.relations, pere, depuis, [&](uint32_t a, const MemRelationParenteCours& r) {
      relation = a;
      frere = r.CoursFils;
      return true;
    });
    if (!relation) break;
    // After the highest possible article, depuis would wrap to 0 and the walk would start over, so
    // this flag ends it. Otherwise, children 4, 7 and 9 are found with depuis at 0, 5 and 8, and
    // the search from 10 finds none.
    fin = frere == UINT32_MAX;
    depuis = frere + 1;
    // The skip comes after depuis has advanced; placed earlier, it would find the same sibling for
    // ever.
    if ((frere == cours && !avecSoi) || !f.Positionner(frere)) continue;
    XiLire(f.relations->GetXi(), relation);
    resultat = routine(donnees);
  }
  f.relations->RestaurerPosition();
  f.Positionner(cours);
  return resultat;
}

bool PourChaqueRelationDuCours(TRoutineXi routine, void* donnees) {
  TFamille f;
  const uint32_t cours = f.Courant();
  if (!routine || !cours || !f.relations || !f.relations->GetXi()) return false;
  std::vector<uint32_t> relations;
  TRelationParenteCours::GetRelationsDuCours(cours, relations);
  // GetRelationsDuCours puts the relation to the father last, so sorting is what gives article
  // order: 12, 10, 3 becomes 3, 10, 12.
  std::sort(relations.begin(), relations.end());
  // The loop itself moves only the relations table; the courses position is saved because the
  // routine may move it.
  f.cours->SauverPosition();
  f.relations->SauverPosition();
  bool resultat = false;
  for (uint32_t relation : relations) {
    if (!f.relations->ExisteArticle(relation) || !XiLire(f.relations->GetXi(), relation)) continue;
    if ((resultat = routine(donnees))) break;
  }
  f.relations->RestaurerPosition();
  f.cours->RestaurerPosition();
  return resultat;
}

uint32_t CompterCoursFils() {
  return CompterFilsSelon([](uint8_t) { return true; });
}

uint32_t CompterCoursFilsPlaces() {
  return CompterFilsSelon([](uint8_t etat) { return EstCoursPlace(etat); });
}

uint32_t CompterCoursFilsNonPlaces() {
  // The states are listed one by one, not taken as the opposite of EstCoursPlace, so a child in a
  // state outside both groups is counted by neither function.
  return CompterFilsSelon([](uint8_t etat) { return etat == EnEchec || etat == APoser || etat == NonPlacable; });
}

}  // namespace tq
