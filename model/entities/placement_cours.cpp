/*
 * Decides which mobilities a course may take, spreads wished weeks over the children of a split
 * course, compares two courses for compacting and sets extraction flags. The mobility and
 * comparison routines leave the records as they are. Wished weeks are changed through
 * ModifierArticleCourant, whereas extraction flags are written in place with XiModifier. Most
 * entry points start from the current base, several of them from a table's cursor;
 * SetExtractionCoursEtFilsDe is given its base. The treatment section is a counter that callers
 * raise and lower in pairs.
 */
#include "model/entities/placement_cours.h"

#include <bit>
#include <cstring>

#include "base/text/collation.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cursus_module.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"

namespace tq {

namespace {

// A week is one bit, and bits outside kSemainesValides are dropped before counting: three valid
// bits set give 3, whatever else the word holds.
int NombreSemaines(const TypeDomaine& d) { return std::popcount(d.Bits & kSemainesValides); }

// The placed children of the father share no week.
bool FilsPlacesDisjoints(TNetBase* base, const TNetCours* table, uint32_t pere) {
  // vues gathers the weeks of the placed children seen so far. Weeks 0b0011 followed by 0b0110
  // share 0b0010, so the answer is false. Children that cannot be read or are not placed are
  // passed over, and a father without placed children answers true.
  uint64_t vues = 0;
  TypeCoursMemoire f{};
  for (uint32_t fils : ListerCoursFils(base, pere)) {
    if (!table->LireCours(fils, f) || !EstCoursPlace(f.Etat)) continue;
    const uint64_t semaines = f.DomaineCours.Bits & kSemainesValides;
    if (vues & semaines) return false;
    vues |= semaines;
  }
  return true;
}

// A cumulable course may leave its split: enough wished weeks, and its
// placed children do not overlap.
bool PeutQuitterCumulable(TNetBase* base, const TNetCours* table, uint32_t article, const TypeCoursMemoire& c) {
  if (NombreSemaines(c.DomainePotentiel) < static_cast<int>(c.NombreSemaines)) return false;
  // A simple course has no children to compare, so its count of wished weeks has already decided.
  return c.Parente == CoursSimple || FilsPlacesDisjoints(base, table, article);
}

// The flag written in place: through the record table, which keeps the
// indexes keyed on it in order and the cursor where it is; no event,
// nothing sent.
template <class T>
void EcrireEnPlace(TNetXi* table, uint32_t article, T& enregistrement) {
  XiModifier(table->GetXi(), article, &enregistrement);
}

void SetExtractionCours(TNetCours* table, uint32_t article, uint8_t extrait) {
  TypeCoursMemoire c{};
  // The whole record is read and written back with one field changed; a course already at that
  // value is not written at all.
  if (!table->LireCours(article, c) || c.Extrait == extrait) return;
  c.Extrait = extrait;
  EcrireEnPlace(table, article, c);
}

void SetExtractionRelation(TNetRelationRessources* table, uint32_t relation, uint8_t extrait) {
  const TypeRelationRessourcesMemoire* r = table->Adresse(relation);
  if (!r || r->Extrait == extrait) return;
  // r points at the table's own record. Changing the flag there would bypass XiModifier and leave
  // the indexes keyed on it out of order, hence the copy.
  TypeRelationRessourcesMemoire copie = *r;
  copie.Extrait = extrait;
  EcrireEnPlace(table, relation, copie);
}

void SetExtractionCursusOuModule(TNetXi* table, uint8_t extrait) {
  const uint32_t article = table && table->GetXi() ? XiArticleCourant(table->GetXi()) : 0;
  // Modules and cursus are both read into this one type, so their two tables must keep the same
  // record layout for the fields used here.
  TypeCursusMemoire c{};
  if (!article || !table->GetArticle(article, &c) || c.EstExtrait == extrait) return;
  c.EstExtrait = extrait;
  XiModifier(table->GetXi(), article, &c);
}

// Returned by reference so that callers can change it. The count belongs to the base that is
// current at the call: a section must be left with the same base current as when it was entered,
// or another base's count is lowered. The static one serves when no base is current.
uint32_t& CompteurTraitement() {
  static uint32_t sansBase = 0;
  TSupNetBase* base = GetBaseCourante();
  return base ? base->Contexte().SectionTraitementCours() : sansBase;
}

}  // namespace

// --------------------------------------------------------------- mobility

bool EstCoursFractionne(const TypeCoursMemoire& cours) { return cours.Fractionnement != NonFractionnable; }

TypeMobiliteCours GetMobiliteCours(const TypeCoursMemoire& cours) {
  // The sum relies on the numbering of TypeMobiliteCours: neither condition gives 0, one gives 1,
  // a mobile and Superposable course gives 2.
  const int m = (cours.Mobile ? 1 : 0) + (cours.Fractionnement == Superposable ? 1 : 0);
  return static_cast<TypeMobiliteCours>(m);
}

bool PeutModifierMobiliteCours(uint32_t cours, bool fractionne, TypeMobiliteCours mobilite) {
  TNetCours* table = TableCoursCourante();
  TypeCoursMemoire c{};
  if (!table || !table->LireCours(cours, c)) return false;
  // The first rule that applies answers, so their order matters. Asking for what the course
  // already has is refused; Cumulable requires a split; removing a split is left to simple
  // courses; a course that is not Superposable may take what remains; a Superposable one must pass
  // PeutQuitterCumulable.
  if (EstCoursFractionne(c) == fractionne && GetMobiliteCours(c) == mobilite) return false;
  if (mobilite == Cumulable) return fractionne;
  if (c.Fractionnement != NonFractionnable && !fractionne) return c.Parente == CoursSimple;
  if (c.Fractionnement != Superposable) return true;
  return PeutQuitterCumulable(table->Base(), table, cours, c);
}

TypeEnsembleMobilites GetMobilitesAutorisees(uint32_t cours) {
  TNetCours* table = TableCoursCourante();
  TypeCoursMemoire c{};
  if (!table || !table->LireCours(cours, c)) return 0;
  TNetBase* base = table->Base();
  const TypeEnsembleMobilites courante = EnsembleMobilite(GetMobiliteCours(c));
  TypeEnsembleMobilites permises = 0;
  switch (c.Fractionnement) {
    case NonFractionnable: permises = EnsembleMobilite(Determine) | EnsembleMobilite(Mobile); break;
    case SansSuperposition: permises = 0b111; break;
    // A Superposable course that may not leave its split gets an empty set; otherwise all three
    // mobilities are offered here, and the current one is taken out below.
    default: permises = PeutQuitterCumulable(base, table, cours, c) ? 0b111 : 0; break;
  }
  permises &= static_cast<TypeEnsembleMobilites>(~courante);
  if (c.Mobile) {
    // Determine leaves no choice of weeks, so the wished weeks must number exactly those of the
    // course: 12 wished for a course of 10 rules it out.
    bool sansDetermine = NombreSemaines(c.DomainePotentiel) != static_cast<int>(c.NombreSemaines);
    // Equal counts are not enough for a father in one of these states. Determine is also withdrawn
    // when it is Superposable or when two or more children are unplaced; with a single unplaced
    // child it stays.
    if (!sansDetermine && c.Parente == CoursPere && (c.Etat == EnEchec || c.Etat == APoser || c.Etat == NonPlacable)) {
      int nonPlaces = 0;
      TypeCoursMemoire f{};
      for (uint32_t fils : ListerCoursFils(base, cours))
        if (table->LireCours(fils, f) && !EstCoursPlace(f.Etat)) ++nonPlaces;
      sansDetermine = c.Fractionnement == Superposable || nonPlaces > 1;
    }
    if (sansDetermine) permises &= static_cast<TypeEnsembleMobilites>(~EnsembleMobilite(Determine));
  }
  return permises;
}

bool TCours::TesterProprietesPlacement(uint32_t cours, bool fractionne, uint8_t mobilite) {
  // The range is tested before the cast, so a byte above Cumulable is refused instead of becoming
  // a value outside the enumeration.
  return mobilite <= Cumulable && PeutModifierMobiliteCours(cours, fractionne, static_cast<TypeMobiliteCours>(mobilite));
}

uint8_t TCours::GetMobilitesPossibles(uint32_t cours) { return GetMobilitesAutorisees(cours); }

// ------------------------------------------------------ the treatment section

void EntrerSectionTraitementCours() { ++CompteurTraitement(); }

void SortirSectionTraitementCours() {
  uint32_t& n = CompteurTraitement();
  // Leaving at 0 changes nothing: the count is unsigned, and lowering it would wrap to a huge
  // value that keeps the section open.
  if (n) --n;
}

// Sections nest: after two entries and one exit the count is 1 and the answer is still true.
bool EstDansSectionTraitementCours() { return CompteurTraitement() != 0; }

// ------------------------------------------------------------ wished weeks

void PropagerDomaineAuxCoursFils(uint32_t cours) {
  TNetCours* table = TableCoursCourante();
  TypeCoursMemoire c{};
  if (!table || !table->LireCours(cours, c) || !c.Mobile) return;
  TNetBase* base = table->Base();
  // A child leads to its father, so the same children are updated whichever course of the family
  // was given.
  const uint32_t pere = c.Parente == CoursFils ? ChercherCoursPere(base, cours) : cours;
  TypeCoursMemoire p{};
  if (!table->LireCours(pere, p)) return;
  const std::vector<uint32_t> fils = ListerCoursFils(base, pere);
  uint64_t places = 0;
  TypeCoursMemoire f{};
  for (uint32_t k : fils)
    if (table->LireCours(k, f) && EstCoursPlace(f.Etat)) places |= f.DomaineCours.Bits;
  // The weeks the father wishes that no placed child occupies. With 0b1111 wished and a child
  // placed on 0b0001, 0b1110 is left.
  const uint64_t libres = p.DomainePotentiel.Bits & ~places & kSemainesValides;
  // The loop moves the cursor to each child it changes. Its early exits are all continue, so the
  // position is restored in every case; a return added inside would skip that.
  table->SauverPosition();
  for (uint32_t k : fils) {
    if (!table->LireCours(k, f)) continue;
    // A child keeps its own weeks besides the free ones. In the example above the child placed on
    // 0b0001 wishes 0b1111, and one without weeks wishes 0b1110.
    const uint64_t voulues = (f.DomaineCours.Bits & kSemainesValides) | libres;
    if (voulues == f.DomainePotentiel.Bits) continue;
    if (!XiLire(table->GetXi(), k)) continue;
    // ModifierArticleCourant works from the current record, so XiLire must have made this child
    // current before the field is set.
    table->Courant()->DomainePotentiel.Bits = voulues;
    Ref<IResultat> refus(table->ModifierArticleCourant());
  }
  table->RestaurerPosition();
}

// -------------------------------------------------------------- comparison

namespace {

// Every resource relation of a is one of b's with the same weeks.
bool MemesRessources(const TNetRelationCours* relations, uint32_t a, uint32_t b) {
  // The walk below only goes over the relations of a; a resource that b has in addition shows up
  // in this count.
  if (TRelationCours::CompterRelationsDuCours(a) != TRelationCours::CompterRelationsDuCours(b)) return false;
  // A callback that answers true stops its walk. The outer one stops at the first resource of a
  // that b lacks or holds with other weeks, so autre means a difference was found.
  const bool autre = ParcourirRelationsDuCours(relations, a, 0, [&](uint32_t, const TypeRelationCoursMemoire& ra) {
    bool trouvee = false, memes = false;
    ParcourirRelationsDeRessource(relations, ra.Ressource, b, [&](uint32_t, const TypeRelationCoursMemoire& rb) {
      trouvee = true;
      memes = SemainesValides(rb.Semaines).Bits == SemainesValides(ra.Semaines).Bits;
      return memes;
    });
    return !trouvee || !memes;
  });
  return !autre;
}

bool MemeEtatPourCompacter(uint8_t a, uint8_t b) {
  // EnEchec and APoser count as one state, and so do any two placed states; other pairs match only
  // when equal.
  const auto nonPlace = [](uint8_t e) { return (e == EnEchec) | (e == APoser); };
  return (a == b) | (nonPlace(a) & nonPlace(b)) | (EstCoursPlace(a) & EstCoursPlace(b));
}

// Reading the labels moves the courses cursor: it is given back.
bool MemeLibelle(TNetCours* table, uint32_t a, uint32_t b) {
  table->SauverPosition();
  const bool memes = TextesEgaux(GetTexteMemoCours(a, 1), GetTexteMemoCours(b, 1));
  table->RestaurerPosition();
  return memes;
}

// The answer of the first rule that tells the courses apart; 0 when none
// does. The rules of a group give the same answer, so the answer is that of
// the first group with a differing rule. The first group (duration and
// subject) answers alone when it differs, so that such a pair reads no
// further than its fields. Past it the field rules are all read, each
// without a branch: on random pairs a branch per rule mispredicts, and each
// misprediction waits for both records to come from memory before the next
// comparison may start. The owner and label rules, which may look users or
// texts up, run only when the records differ there and no earlier group
// nor field rule of their group has answered, in their order.
TypeEnsembleCompactabilite PremiereDifference(TNetCours* table, const TypeCoursMemoire& a, const TypeCoursMemoire& b,
                                              uint32_t coursA, uint32_t coursB, uint16_t m) {
  // Answers are sets of bits. kEvaluable carries NonCompactable too, so a caller testing that bit
  // alone also sees the pairs that cannot be evaluated.
  constexpr TypeEnsembleCompactabilite kIdentique = 1u << NonIdentique;
  constexpr TypeEnsembleCompactabilite kCompactable = 1u << NonCompactable;
  constexpr TypeEnsembleCompactabilite kEvaluable = (1u << NonCompactable) | (1u << NonEvaluable);
  const auto regle = [m](uint16_t bit, bool differe) { return ((m & bit) != 0) & differe; };
  const bool evaluable = regle(kComparerDuree, a.Duree != b.Duree) | regle(kComparerMatiere, a.Matiere != b.Matiere);
  if (evaluable) return kEvaluable;
  bool compactable = regle(kComparerTypologie, a.Typologie != b.Typologie) |
                     regle(kComparerPonderation, a.Ponderation != b.Ponderation) |
                     regle(kComparerPonderationT2, a.PonderationT2 != b.PonderationT2) |
                     regle(kComparerProtection, a.Protection != b.Protection) | regle(kComparerSite, a.Site != b.Site) |
                     regle(kComparerMobile, a.Mobile != b.Mobile) |
                     regle(kComparerFractionnement, a.Fractionnement != b.Fractionnement);
  // The same identifier is the same user, without looking the users up;
  // one memo gives one label.
  const bool autreIdentifiant = regle(
      kComparerProprietaire,
      std::memcmp(&a.Proprietaire.Identifiant, &b.Proprietaire.Identifiant, sizeof a.Proprietaire.Identifiant) != 0);
  const bool autreMemo = regle(kComparerLibelle, a.Memo != b.Memo);
  // Once a field rule has answered, the lookups could not change the result and are skipped.
  if ((autreIdentifiant | autreMemo) && !compactable)
    compactable = (autreIdentifiant && !SontEgalesReferencesUtilisateur(a.Proprietaire, b.Proprietaire)) ||
                  (autreMemo && !MemeLibelle(table, coursA, coursB));
  // Place and weeks count only when b is placed, so swapping a and b can change the answer.
  const bool bPlace = EstCoursPlace(b.Etat);
  const bool identique =
      regle(kComparerEtat, !MemeEtatPourCompacter(a.Etat, b.Etat)) |
      (bPlace & (regle(kComparerPlace, a.Place != b.Place) |
                 regle(kComparerDomaine, SemainesValides(a.DomaineCours).Bits != SemainesValides(b.DomaineCours).Bits)));
  const TypeEnsembleCompactabilite resultat = identique ? kIdentique : 0;
  // Courses that differ in both site and place answer NonCompactable alone; NonIdentique is given
  // only when nothing stronger applies.
  return compactable ? kCompactable : resultat;
}

}  // namespace

TypeEnsembleCompactabilite ComparerCours(uint32_t a, uint32_t b, uint16_t masque) {
  TNetCours* table = TableCoursCourante();
  // Read in place: nothing below changes the courses.
  const TOldXi* xi = table ? XiObjet(table->GetXi()) : nullptr;
  if (!xi || !a || !b || !table->ExisteArticle(a) || !table->ExisteArticle(b)) return 0;
  const auto& ca = *reinterpret_cast<const TypeCoursMemoire*>(xi->AdresseArticle(a));
  const auto& cb = *reinterpret_cast<const TypeCoursMemoire*>(xi->AdresseArticle(b));
  TypeEnsembleCompactabilite resultat = PremiereDifference(table, ca, cb, a, b, masque);
  constexpr TypeEnsembleCompactabilite kNonEvaluable = 1u << NonEvaluable;
  // Relations come last because they need index walks. They are skipped when the result already
  // holds NonEvaluable, as both bits added here are then set. A difference adds to the result:
  // NonIdentique, if present, stays.
  if ((masque & kComparerRelations) && cb.Mobile && !(resultat & kNonEvaluable) &&
      !MemesRessources(TableRelationsCoursDe(table->Base()), a, b))
    resultat |= (1u << NonCompactable) | kNonEvaluable;
  return resultat;
}

// -------------------------------------------------------------- extraction

void SetExtractionCoursEtFilsDe(TNetBase* base, uint32_t cours, bool extrait, bool force) {
  TNetCours* table = TableCoursDe(base);
  TypeCoursMemoire c{};
  if (!table || !table->LireCours(cours, c)) return;
  const uint8_t f = extrait ? 1 : 0;
  // Without force, a course already at the value ends the routine before its father and siblings
  // are looked at. force is what brings a family with mixed flags into line.
  if (!force && c.Extrait == f) return;
  uint32_t pere = cours;
  if (c.Parente == CoursFils) {
    const uint32_t p = ChercherCoursPere(base, cours);
    // This read also replaces c with the father's record, which the CoursPere test below depends
    // on. When no father is found, c remains the child and only that child is flagged.
    if (p && table->LireCours(p, c)) pere = p;
  }
  SetExtractionCours(table, pere, f);
  if (c.Parente == CoursPere)
    for (uint32_t fils : ListerCoursFils(base, pere)) SetExtractionCours(table, fils, f);
}

void SetExtractionCoursEtFils(bool extrait, bool force) {
  TNetCours* table = TableCoursCourante();
  if (table && table->GetXi()) SetExtractionCoursEtFilsDe(table->Base(), XiArticleCourant(table->GetXi()), extrait, force);
}

void ExtraireRessourceCourante(bool extrait) {
  TNetRessource* ressources = TableRessourcesCourante();
  TNetRelationRessources* relations = TableRelationsRessourcesCourante();
  uint32_t ressource = ressources && ressources->GetXi() ? XiArticleCourant(ressources->GetXi()) : 0;
  const TypeRessourceMemoire* r = ressource ? ressources->Adresse(ressource) : nullptr;
  if (!r || !relations || !relations->GetXi()) return;
  const uint8_t f = extrait ? 1 : 0;
  // Extracting a TD group or an option is turned into extracting its class. Removing the
  // extraction is not redirected and acts on the resource itself. ressource and r change together,
  // since the genre taken next must be that of the final resource.
  if (extrait && (r->Genre == GenreTD || r->Genre == GenreOption)) {
    if (const uint32_t proprietaire = GetClasseDeRessource(ressource)) {
      if (const TypeRessourceMemoire* p = ressources->Adresse(proprietaire)) {
        ressource = proprietaire;
        r = p;
      }
    }
  }
  const uint8_t genre = r->Genre;
  // The relation of a resource with itself carries the resource's own flag.
  SetExtractionRelation(relations, relations->Chercher(ressource, ressource), f);
  // What the resource contains: index 3 from (genre, resource).
  std::vector<uint32_t> liens;
  // The other key fields stay zero, so the iterator starts at the beginning of this resource's
  // entries; the loop ends at the first entry with another genre or resource.
  TypeRelationRessourcesMemoire cle{};
  cle.Genre1 = genre;
  cle.Ressource1 = ressource;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, relations->GetXi(), kIndexRelationRessourcesContenance, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& l = *static_cast<const TypeRelationRessourcesMemoire*>(adresse);
    if (l.Genre1 != genre || l.Ressource1 != ressource) break;
    // Links are collected first and written after the walk, so that no write disturbs the index
    // being read. The resource's link to itself was handled above.
    if (l.Ressource2 != ressource) liens.push_back(it.Article);
  }
  for (uint32_t lien : liens) {
    SetExtractionRelation(relations, lien, f);
    const TypeRelationRessourcesMemoire* l = relations->Adresse(lien);
    // For a room, the contained resource's relation with itself is set as well as the link. The
    // walk goes one level down: what that resource contains is not visited.
    if (l && l->Genre1 == GenreSalle) SetExtractionRelation(relations, relations->Chercher(l->Ressource2, l->Ressource2), f);
  }
}

void SetExtractionMatiereCourante(bool extrait) {
  TNetMatiere* table = TableMatiereCourante();
  const uint32_t article = table && table->GetXi() ? XiArticleCourant(table->GetXi()) : 0;
  TypeMatiereMemoire m{};
  const uint8_t f = extrait ? 1 : 0;
  // Nothing is written without a current article or when the flag already has the value.
  if (!article || !table->LireMatiere(article, m) || m.Extrait == f) return;
  m.Extrait = f;
  XiModifier(table->GetXi(), article, &m);
}

void SetExtractionModuleCourant(bool extrait) { SetExtractionCursusOuModule(TableModulesCourante(), extrait ? 1 : 0); }

void SetExtractionCursusCourant(bool extrait) { SetExtractionCursusOuModule(TableCursusCourante(), extrait ? 1 : 0); }

}  // namespace tq
