/*
 * Checks the current timetable base table by table and, in a repair run, mends what it finds.
 * ExecuterTestsBase sets the flags of the shared TEtatTestsBase, then TesterBase goes through the
 * availabilities, the courses, the resource relations, the resources, the part links and lastly
 * the placement. Reports pass through SignalerAnomalie, which adds the code to the run's state
 * and, for a course or a resource, to the record itself. The Corriger functions report first and
 * write only when Reparation is set. Much of the code works on table cursors that reports and
 * repairs may move, so a step that needs a given course or resource makes it current again, and
 * walks that repair take their article lists beforehand.
 */
#include "model/walks/tests_base.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "base/domaines/methodes_domaine.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/famille.h"
#include "model/entities/liens_partie.h"
#include "model/entities/partition.h"
#include "model/entities/placement_cours.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/relation_cours.h"
#include "model/entities/relation_famille.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/parametres_configuration.h"
#include "replica/base/session_de_travail.h"
#include "replica/base/transactions.h"
#include "replica/parameters/grille.h"

namespace tq {

namespace {

// Upper bound of a stored number of weeks. It lies far above 52 because a father's number adds up
// those of its children: three children of 30 weeks give 90.
constexpr uint32_t kMaxSemainesCours = 999;
constexpr uint16_t kComparerTout = 0x7FFF;

// A code outside the known range gives 0, so joining it to a set changes nothing; the test also
// keeps the shift within the 64 bits. Code 3 gives 8.
uint64_t BitAnomalie(uint8_t code) { return code < kNombreCodesAnomalies ? uint64_t{1} << code : 0; }

// No result at all counts as success; only a result that is an error is a failure. The Ref holds
// the result during the test, so a table call can be passed in directly.
bool Echec(TResultat* resultat) {
  Ref<IResultat> r(resultat);
  return r && r->EstErreur();
}

// Bits outside weeks 1 to 52 are dropped before counting, so a stray bit in a stored set never
// raises the number.
int SemainesDe(const TypeDomaine& d) { return TMethodesDomaine::NombreSemaines(SemainesValides(d)); }

// The articles of a table in the order of index n, taken before a walk that
// may change the table.
std::vector<uint32_t> ArticlesSelonIndex(const TNetXi* table, int n) {
  std::vector<uint32_t> articles;
  if (!table || !table->GetXi()) return articles;
  articles.reserve(XiNombreArticles(table->GetXi()));
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, table->GetXi(), n);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  return articles;
}

TNetCours* Cours() { return TableCoursCourante(); }

// 0 stands for no current course, and also for a table that is absent or not open.
uint32_t NumeroCoursCourant() {
  TNetCours* t = Cours();
  return t && t->GetXi() ? XiArticleCourant(t->GetXi()) : 0;
}

// Gives the cursor's buffer, not a copy: its content follows the cursor, so callers fetch it again
// after a call that may have moved or reloaded it.
TypeCoursMemoire* EnregistrementCoursCourant() { return NumeroCoursCourant() ? Cours()->Courant() : nullptr; }

// False for number 0 and for a course that can no longer be read; callers rely on this to notice
// that a repair has deleted the course.
bool RendreCoursCourant(uint32_t cours) {
  TNetCours* t = Cours();
  return t && t->GetXi() && cours && XiLire(t->GetXi(), cours);
}

bool RendreRessourceCourante(uint32_t ressource) {
  TNetRessource* t = TableRessourcesCourante();
  return t && t->GetXi() && ressource && XiLire(t->GetXi(), ressource);
}

// Writes the current record of a table through the local modification; the
// cursor is loaded again from the table. False when it was refused.
bool EcrireCourant(TNetXi* table) {
  // The number is taken before the write, which may leave the cursor elsewhere. Reading the
  // article again also replaces the buffer after a refusal, so refused values do not stay in it.
  const uint32_t article = XiArticleCourant(table->GetXi());
  const bool refuse = Echec(table->ModifierArticleCourant());
  XiLire(table->GetXi(), article);
  return !refuse;
}

const TGrille* Grille() {
  TSupNetBase* base = GetBaseCourante();
  return base ? GrilleDe(base) : nullptr;
}
// Never below 1, even without a grid: the result is used as a divisor when a place is brought back
// to its position in the day.
uint32_t PlacesParJourGrille() {
  const TGrille* g = Grille();
  return g ? static_cast<uint32_t>(std::max(1, g->NbPlacesParJour())) : 1;
}
uint32_t PlacesParHeure() {
  const TGrille* g = Grille();
  return g ? static_cast<uint32_t>(std::max(1, g->NbPlacesParHeure())) : 1;
}
// At least 1, so that the last place of the week, this number minus 1, cannot wrap round below
// zero.
uint32_t PlacesParSemaine() {
  const TGrille* g = Grille();
  return g ? static_cast<uint32_t>(std::max(1, g->NbPlacesParSemaine())) : 1;
}

// A course-treatment section for the courses' reactions.
class TSectionTraitementCours {
 public:
  // A counter rather than a flag, since sections nest: TesterCoursCourantComplet holds one while
  // TesterCoursSansSemaine opens another around its deletion. The base is remembered so that the
  // destructor lowers the same counter that was raised.
  TSectionTraitementCours() : base_(GetBaseCourante()) {
    if (base_) ++base_->Contexte().SectionTraitementCours();
  }
  ~TSectionTraitementCours() {
    if (base_) --base_->Contexte().SectionTraitementCours();
  }
  // A copy would lower the counter a second time for a single increase.
  TSectionTraitementCours(const TSectionTraitementCours&) = delete;
  TSectionTraitementCours& operator=(const TSectionTraitementCours&) = delete;

 private:
  TSupNetBase* base_;
};

// A reference without login text: the scrambled empty name, or a record
// never given one (all zeros).
bool SansLogin(const TypeReferenceUtilisateur& reference) {
  const auto* octets = reinterpret_cast<const uint8_t*>(&reference.Identifiant);
  if (std::all_of(octets, octets + sizeof reference.Identifiant, [](uint8_t o) { return o == 0; })) return true;
  return ConvertirReferenceUtilisateurEnTexte(reference).empty();
}

// Asked between courses and between steps, not inside them: a run without Continuer ends after the
// course or step that reported something, which may by then have reported several anomalies.
bool DoitArreter() {
  const TEtatTestsBase& e = EtatTestsBase();
  return !e.Continuer && e.Trouvees != 0;
}

// ---------------------------------------------------------------- setters

template <class V>
void Corriger(V TypeCoursMemoire::*champ, V valeur, uint8_t code) {
  TypeCoursMemoire* c = EnregistrementCoursCourant();
  // An equal value is neither reported nor written, so callers may pass the expected value without
  // comparing first.
  if (!c || c->*champ == valeur) return;
  SignalerAnomalie(code, AnomalieCoursCourant, true);
  if (!EtatTestsBase().Reparation) return;
  // The report goes through the table, so the buffer is fetched again before the field is set. The
  // buffer already carries the new anomaly bit, and this write therefore stores both.
  c = EnregistrementCoursCourant();
  c->*champ = valeur;
  EcrireCourant(Cours());
}

// Same course of action as Corriger, but week sets are compared by their raw bits: a stray bit
// outside weeks 1 to 52 counts as a difference from a clipped set and is removed by the repair.
void CorrigerDomaine(TypeDomaine TypeCoursMemoire::*champ, const TypeDomaine& semaines, uint8_t code) {
  TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c || (c->*champ).Bits == semaines.Bits) return;
  SignalerAnomalie(code, AnomalieCoursCourant, true);
  if (!EtatTestsBase().Reparation) return;
  c = EnregistrementCoursCourant();
  c->*champ = semaines;
  EcrireCourant(Cours());
}

}  // namespace

// Byte 0 holds codes 0 to 7, byte 1 codes 8 to 15 and so on: code 10 is bit 2 of byte 1. The bytes
// are joined by shifts, so the result does not depend on the machine's byte order.
uint64_t LireEnsembleAnomalies(const uint8_t (&ensemble)[5]) {
  uint64_t codes = 0;
  for (int i = 0; i < 5; ++i) codes |= uint64_t{ensemble[i]} << (8 * i);
  return codes;
}

// The inverse of LireEnsembleAnomalies. Five bytes hold codes 0 to 39; a higher bit would be
// dropped.
void EcrireEnsembleAnomalies(uint64_t codes, uint8_t (&ensemble)[5]) {
  for (int i = 0; i < 5; ++i) ensemble[i] = static_cast<uint8_t>(codes >> (8 * i));
}

// The state lives in the context of the current base, so changing the base changes the state.
// Without a base one static state serves, which keeps the reference valid but is shared by such
// calls.
TEtatTestsBase& EtatTestsBase() {
  static TEtatTestsBase sansBase;
  TSupNetBase* base = GetBaseCourante();
  return base ? base->Contexte().TestsBase() : sansBase;
}

// Trouvees is updated before anything else, so the run knows of the anomaly even when no course is
// current; in that case the function returns without counting it. The caller must have made
// current the course or resource it reports on.
void SignalerAnomalie(uint8_t code, TypeSujetAnomalie sujet, bool extractible) {
  TEtatTestsBase& e = EtatTestsBase();
  e.Trouvees |= BitAnomalie(code);
  if (sujet == AnomalieCoursCourant) {
    TNetCours* t = Cours();
    const uint32_t cours = NumeroCoursCourant();
    if (!cours) return;
    // The stored record and the cursor's buffer are marked separately. Writing the buffer here
    // instead would also store field changes that the caller has not yet decided to write.
    TypeCoursMemoire* tampon = t->Courant();
    // In place, through the record table: the set is not stored.
    TypeCoursMemoire c{};
    if (t->LireCours(cours, c)) {
      EcrireEnsembleAnomalies(LireEnsembleAnomalies(c.Anomalies) | BitAnomalie(code), c.Anomalies);
      XiModifier(t->GetXi(), cours, &c);
    }
    // The buffer gets the same bit; without it the next EcrireCourant would write the old set back
    // over the stored one.
    EcrireEnsembleAnomalies(LireEnsembleAnomalies(tampon->Anomalies) | BitAnomalie(code), tampon->Anomalies);
    const uint64_t toleres = tampon->Mobile ? kAnomaliesToleresCoursMobile : kAnomaliesToleresCoursFixe;
    // A course is extracted only in a run that goes on to the end, when the caller gave a list and
    // when the code is not among those tolerated for its kind, mobile or fixed.
    if (e.Continuer && extractible && e.Extraction && !(toleres & BitAnomalie(code))) {
      uint32_t extrait = cours;
      // A child is represented by its father in the extraction; when no father is found the child
      // itself is listed.
      if (tampon->Parente == CoursFils) {
        const uint32_t pere = ChercherCoursPere(GetBaseCourante(), cours);
        if (pere) extrait = pere;
      }
      // DejaExtraits stays sorted for the binary search while Extraction keeps the order of
      // discovery. Courses 7, 3 and 7 again leave 3, 7 in the first and 7, 3 in the second.
      auto place = std::lower_bound(e.DejaExtraits.begin(), e.DejaExtraits.end(), extrait);
      if (place == e.DejaExtraits.end() || *place != extrait) {
        e.DejaExtraits.insert(place, extrait);
        e.Extraction->push_back(extrait);
      }
    }
    // Counts reports, not distinct courses: a wrong duration and a wrong state on one course add
    // 2.
    ++e.AnomaliesCours;
  } else if (sujet == AnomalieRessourceCourante) {
    TNetRessource* t = TableRessourcesCourante();
    // Unlike a course report, a resource report without a current resource is still counted; only
    // the marking of the record is left out.
    const uint32_t ressource = t && t->GetXi() ? XiArticleCourant(t->GetXi()) : 0;
    if (ressource) {
      TypeRessourceMemoire r{};
      if (t->LireRessource(ressource, r)) {
        EcrireEnsembleAnomalies(LireEnsembleAnomalies(r.Anomalies) | BitAnomalie(code), r.Anomalies);
        XiModifier(t->GetXi(), ressource, &r);
      }
      TypeRessourceMemoire* tampon = t->Courant();
      EcrireEnsembleAnomalies(LireEnsembleAnomalies(tampon->Anomalies) | BitAnomalie(code), tampon->Anomalies);
    }
    ++e.AnomaliesRessources;
  } else {
    ++e.AnomaliesAutres;
  }
}

void CorrigerParenteCours(uint8_t parente) {
  TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c || c->Parente == parente) return;
  SignalerAnomalie(kAnomalieParente, AnomalieCoursCourant, true);
  if (!EtatTestsBase().Reparation) return;
  c = EnregistrementCoursCourant();
  // A placed father that becomes a plain course is placed again later.
  if (c->Parente == CoursPere && parente == CoursSimple && EstCoursPlace(c->Etat)) c->Etat = APoser;
  c->Parente = parente;
  EcrireCourant(Cours());
}

// The field is the same for all courses, but a father's wrong place is reported under its own
// code.
void CorrigerPlaceCours(uint32_t place) {
  const TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c) return;
  Corriger(&TypeCoursMemoire::Place, place, c->Parente == CoursPere ? kAnomaliePlacePere : kAnomaliePlace);
}
void CorrigerDureeCours(uint32_t duree) { Corriger(&TypeCoursMemoire::Duree, duree, kAnomalieDuree); }
void CorrigerEtatCours(uint8_t etat) {
  const TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c) return;
  Corriger(&TypeCoursMemoire::Etat, etat, c->Parente == CoursPere ? kAnomalieEtatPere : kAnomalieEtat);
}
void CorrigerDomaineCours(const TypeDomaine& semaines) {
  CorrigerDomaine(&TypeCoursMemoire::DomaineCours, semaines, kAnomalieDomaine);
}
void CorrigerDomainePotentielCours(const TypeDomaine& semaines) {
  CorrigerDomaine(&TypeCoursMemoire::DomainePotentiel, semaines, kAnomalieDomainePotentiel);
}
void CorrigerCoursMobile(uint8_t mobile) { Corriger(&TypeCoursMemoire::Mobile, mobile, kAnomalieMobile); }
void CorrigerFractionnementCours(uint8_t fractionnement) {
  Corriger(&TypeCoursMemoire::Fractionnement, fractionnement, kAnomalieFractionnement);
}
void CorrigerNombreSemainesCours(uint32_t nombre) {
  Corriger(&TypeCoursMemoire::NombreSemaines, nombre, kAnomalieNombreSemaines);
}

// Protection and owner are mended together under one code. Only the Identifiant part of the
// reference is compared, so a difference elsewhere in it triggers nothing.
void CorrigerProprietaireCours(uint8_t protection, const TypeReferenceUtilisateur& proprietaire) {
  TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c) return;
  if (c->Protection == protection &&
      std::memcmp(&c->Proprietaire.Identifiant, &proprietaire.Identifiant, sizeof(proprietaire.Identifiant)) == 0)
    return;
  SignalerAnomalie(kAnomalieProprietaire, AnomalieCoursCourant, true);
  if (!EtatTestsBase().Reparation) return;
  // The caller may pass a reference into the cursor's own buffer, as TesterProprietaireCours does,
  // so the value is copied before that buffer is modified.
  const TypeReferenceUtilisateur copie = proprietaire;
  c = EnregistrementCoursCourant();
  c->Protection = protection;
  c->Proprietaire = copie;
  EcrireCourant(Cours());
}

// ============================================================ the courses

namespace {

// A father with too few children (or identical ones): reported and, in a
// repair run, compacted; the course that remains (0: none).
uint32_t TraiterPereACompacter(uint32_t cours) {
  SignalerAnomalie(kAnomaliePereSansFils, AnomalieCoursCourant, true);
  // Without repair the father stays as it is and the following tests go on with it.
  if (!EtatTestsBase().Reparation) return cours;
  // The service may leave a course of another number, and the tests must then continue on that
  // one. When it gives none that can be read, the original father is tried again, and 0 tells the
  // caller that nothing remains.
  const uint32_t compacte = CompacterCoursParService(cours);
  if (compacte && RendreCoursCourant(compacte)) {
    EcrireCourant(Cours());
    return compacte;
  }
  return RendreCoursCourant(cours) ? cours : 0;
}

// The parent relations of a course whose other end is wrong are deleted;
// a child without father, or a plain course with a valid one, gets the
// parentage its relations give.
void TesterParenteCours(uint32_t cours) {
  TNetRelationParenteCours* relations = TableRelationsParenteCoursCourante();
  TNetCours* t = Cours();
  if (!relations || !relations->GetXi()) return;
  std::vector<uint32_t> liste;
  // The relations are listed before the loop because the loop may delete some of them; one that
  // has gone in the meantime fails to read and is skipped.
  TRelationParenteCours::GetRelationsDuCours(cours, liste);
  // Kept aside because the cursor is moved while the relations are handled; the parentage judged
  // is the one held on entry.
  const uint8_t parente = t->Courant()->Parente;
  bool aUnPere = false;
  for (uint32_t relation : liste) {
    TypeRelationParenteCoursMemoire r{};
    if (!relations->GetArticle(relation, &r)) continue;
    bool correcte;
    if (r.CoursPere == cours) {
      if (parente != CoursPere) continue;  // a plain or child course fathers nothing: its parentage is its own
      TypeCoursMemoire fils{};
      // Seen from the father, a relation is right when the other course exists and is marked as a
      // child; seen from the child, when the other exists and is marked as a father.
      correcte = t->LireCours(r.CoursFils, fils) && fils.Parente == CoursFils;
    } else {
      TypeCoursMemoire pere{};
      correcte = t->LireCours(r.CoursPere, pere) && pere.Parente == CoursPere;
      // One valid father is enough, however many wrong relations stand beside it.
      aUnPere = aUnPere || correcte;
    }
    if (correcte) continue;
    // The report marks the current course, so the tested course is made current again before each
    // one.
    RendreCoursCourant(cours);
    SignalerAnomalie(kAnomalieRelationParente, AnomalieCoursCourant, true);
    if (EtatTestsBase().Reparation) {
      TPositionGardee garde(relations);
      Echec(relations->SupprimerArticle(relation));
    }
  }
  RendreCoursCourant(cours);
  // The parentage follows the relations: a child without a valid father becomes a plain course,
  // and a plain course with one becomes a child. A father is left alone here, as its number of
  // children is tested separately.
  if (parente == CoursFils && !aUnPere) CorrigerParenteCours(CoursSimple);
  else if (parente == CoursSimple && aUnPere) CorrigerParenteCours(CoursFils);
}

bool RelationsSansSemaine(uint32_t cours) {
  // The flag is overwritten at each relation, so the answer depends on the walk ending at the
  // first relation with a valid week, which the returned true asks for. A course without relations
  // is without weeks too.
  bool uneSemaine = false;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0,
                            [&](uint32_t, const TypeRelationCoursMemoire& r) {
                              uneSemaine = !SemainesValides(r.Semaines).EstVide();
                              return uneSemaine;
                            });
  return !uneSemaine;
}

// A course without any week (wished or in its relations) is deleted in a
// repair run; true when the course tested is gone.
bool TesterCoursSansSemaine(uint32_t cours) {
  // The children are tested along with their father, since a child without weeks must go even when
  // the father has some.
  std::vector<uint32_t> verifies{cours};
  TNetCours* t = Cours();
  if (t->Courant()->Parente == CoursPere) {
    const std::vector<uint32_t> fils = ListerCoursFils(GetBaseCourante(), cours);
    verifies.insert(verifies.end(), fils.begin(), fils.end());
  }
  for (uint32_t k : verifies) {
    TypeCoursMemoire c{};
    // Both conditions are needed: wished weeks, or a single week in one relation, are enough to
    // keep a course.
    if (!t->LireCours(k, c) || !SemainesValides(c.DomainePotentiel).EstVide() || !RelationsSansSemaine(k)) continue;
    RendreCoursCourant(k);
    SignalerAnomalie(kAnomalieCoursSansSemaine, AnomalieCoursCourant, true);
    if (!EtatTestsBase().Reparation) continue;
    // An imposed course is first written back as simply placed, so the deletion service no longer
    // meets the state Impose.
    if (t->Courant()->Etat == Impose) {
      t->Courant()->Etat = Pose;
      EcrireCourant(t);
    }
    TSectionTraitementCours section;
    // Every valid week is passed, so the request covers the whole course and not a part of its
    // weeks.
    SupprimerCoursParService(k, TypeDomaine{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)}, 0);
  }
  // Reading the course again is the test itself: its own deletion, or an effect of deleting its
  // children, makes the read fail, and the caller then stops. Without repair nothing is deleted
  // and the tests go on.
  return !RendreCoursCourant(cours);
}

void TesterDureeCours() {
  const TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c) return;
  // A duration of 0 becomes one hour and one longer than a day becomes a day. With 2 places an
  // hour and 20 a day, 0 gives 2 and 25 gives 20. This must precede the place test, which uses the
  // duration.
  if (c->Duree == 0) CorrigerDureeCours(PlacesParHeure());
  else if (c->Duree > PlacesParJourGrille()) CorrigerDureeCours(PlacesParJourGrille());
}

bool SansProprietaire(const TypeCoursMemoire& c) { return SansLogin(c.Proprietaire); }

void TesterProprietaireCours(uint32_t cours) {
  TypeCoursMemoire* c = EnregistrementCoursCourant();
  // Children are not judged by themselves: they receive the protection and owner of their father
  // further down.
  if (!c || c->Parente == CoursFils) return;
  // A course without an owner cannot stay protected, so only its protection falls to 0; the
  // reference passed is the one it already holds.
  if (SansProprietaire(*c)) CorrigerProprietaireCours(0, c->Proprietaire);
  RendreCoursCourant(cours);
  c = EnregistrementCoursCourant();
  if (c->Parente != CoursPere) return;
  // Copied by value, because the loop below moves the cursor from child to child and the father's
  // buffer does not survive it.
  const uint8_t protection = c->Protection;
  const TypeReferenceUtilisateur proprietaire = c->Proprietaire;
  for (uint32_t fils : ListerCoursFils(GetBaseCourante(), cours))
    if (RendreCoursCourant(fils)) CorrigerProprietaireCours(protection, proprietaire);
  RendreCoursCourant(cours);
}

// The place and state of the current course (no father) agree.
void TesterPlaceEtatCoursSimple() {
  const TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c) return;
  const uint32_t sansPlace = GetPlaceNonPlace(GetBaseCourante());
  const uint32_t parJour = PlacesParJourGrille();
  const bool place = EstCoursPlace(c->Etat);
  const bool aUnePlace = c->Place < sansPlace;
  // A course must end on the day it starts. With 20 places a day, place 37 is position 17, and a
  // duration of 4 reaches 21, which is past the end. The sum is made in 64 bits so that a huge
  // stored duration cannot wrap round and pass.
  const bool deborde = aUnePlace && uint64_t{c->Place % parJour} + c->Duree > parJour;
  // The place value for "not placed" is the single valid one for an unplaced course: a greater one
  // is as wrong as a real place with an unplaced state, or a placed state without a place.
  if (place != aUnePlace || deborde || c->Place > sansPlace || c->Etat > NonPlacable) {
    // Place and state are reset as a pair. Mending only one of them would leave the very
    // disagreement that was just found.
    CorrigerPlaceCours(sansPlace);
    CorrigerEtatCours(EnEchec);
  }
}

void TesterPlaceEtatCours(uint32_t cours) {
  // A father's state is derived from its children, so these are tested and mended first.
  if (EnregistrementCoursCourant()->Parente != CoursPere) {
    TesterPlaceEtatCoursSimple();
    return;
  }
  const std::vector<uint32_t> fils = ListerCoursFils(GetBaseCourante(), cours);
  bool premier = true;
  TypeEtatCours etat = EnEchec;
  for (uint32_t f : fils) {
    if (!RendreCoursCourant(f)) continue;
    TesterPlaceEtatCoursSimple();
    // In a run without repair an out-of-range state is still there; it is brought down to
    // NonPlacable before being compared as an enumeration value.
    const auto e = static_cast<TypeEtatCours>(std::min<uint8_t>(Cours()->Courant()->Etat, NonPlacable));
    etat = premier ? e : ChoisirEtatPrioritaire(etat, e);
    premier = false;
  }
  RendreCoursCourant(cours);
  // A father none of whose children could be read keeps its state, since nothing was there to
  // derive it from.
  if (!premier) CorrigerEtatCours(etat);
}

// What the weeks of a course must be (the course record's fields).
struct TDomainesAttendus {
  TypeDomaine Places{};
  TypeDomaine Souhaitees{};
  uint32_t Nombre = 0;
  uint8_t Mobile = 0;
  uint8_t Fractionnement = 0;
};

// Computes the expected values without touching the record. Children's results are therefore
// usable for their father even when the run does not write them.
TDomainesAttendus CalculerDomaines(const TypeCoursMemoire& c) {
  TDomainesAttendus a;
  a.Places = SemainesValides(c.DomaineCours);
  // A placed week is always a wished week too, so the placed ones join the wished set.
  a.Souhaitees = SemainesValides(TypeDomaine{c.DomainePotentiel.Bits | a.Places.Bits});
  a.Nombre = c.NombreSemaines;
  a.Mobile = c.Mobile ? 1 : 0;
  a.Fractionnement = c.Fractionnement;
  // A number above the count of wished weeks is lowered to it: 12 wanted among 10 wished weeks
  // becomes 10.
  if (a.Fractionnement == Superposable) {
    const auto souhaitees = static_cast<uint32_t>(SemainesDe(a.Souhaitees));
    if (souhaitees < a.Nombre) a.Nombre = souhaitees;
    // Superposable without mobility is contradictory. When the placed weeks match the number, say
    // 4 for 4, the course is fixed and becomes NonFractionnable; with 6 placed weeks for a number
    // of 4 it becomes mobile.
    if (!a.Mobile) {
      if (static_cast<uint32_t>(SemainesDe(a.Places)) == a.Nombre) a.Fractionnement = NonFractionnable;
      else a.Mobile = 1;
    }
  }
  // Once a mobile course is placed, its number is the count of its placed weeks. Unplaced, it
  // holds no placed week and its number is only kept between 1 and the maximum.
  if (a.Mobile) {
    if (EstCoursPlace(c.Etat)) {
      a.Nombre = static_cast<uint32_t>(SemainesDe(a.Places));
    } else {
      a.Places = {};
      a.Nombre = std::clamp<uint32_t>(a.Nombre, 1, kMaxSemainesCours);
    }
  } else {
    // For a fixed course the two sets must be equal. An empty placed set takes the wished weeks;
    // otherwise the placed weeks win: placed 3, 4 with wished 3, 4, 5 gives 3, 4 for both and a
    // number of 2. When both are empty they stay so and the number is 0.
    if (a.Places.EstVide() && a.Places.Bits != a.Souhaitees.Bits) a.Places = a.Souhaitees;
    else a.Souhaitees = a.Places;
    a.Nombre = static_cast<uint32_t>(SemainesDe(a.Places));
  }
  return a;
}

// Each correction compares its own field, so only the fields that differ are reported, each under
// its own code.
void AppliquerDomaines(const TDomainesAttendus& a) {
  CorrigerDomaineCours(a.Places);
  CorrigerDomainePotentielCours(a.Souhaitees);
  CorrigerFractionnementCours(a.Fractionnement);
  CorrigerCoursMobile(a.Mobile);
  CorrigerNombreSemainesCours(a.Nombre);
}

void TesterDomainesCours(uint32_t cours) {
  TNetCours* t = Cours();
  if (t->Courant()->Parente != CoursPere) {
    AppliquerDomaines(CalculerDomaines(*t->Courant()));
    return;
  }
  // The father's values are gathered from its children: sets are united, numbers are added. Placed
  // weeks 1, 2 in one child and 2, 3 in another give 1, 2, 3 and a number of 4.
  TDomainesAttendus pere;
  uint64_t total = 0;
  bool filsMobile = false, aDesFils = false;
  for (uint32_t f : ListerCoursFils(GetBaseCourante(), cours)) {
    if (!RendreCoursCourant(f)) continue;
    // Computed before the child is mended and used for the father afterwards, so the father is
    // compared with the right values in a test run as well.
    const TDomainesAttendus a = CalculerDomaines(*t->Courant());
    AppliquerDomaines(a);
    pere.Places.Bits |= a.Places.Bits;
    pere.Souhaitees.Bits |= a.Souhaitees.Bits;
    total += a.Nombre;
    filsMobile = filsMobile || a.Mobile || a.Fractionnement == Superposable;
    aDesFils = true;
  }
  RendreCoursCourant(cours);
  // Without a readable child the sums are empty, and applying them would wipe the father's weeks.
  if (!aDesFils) return;
  pere.Nombre = static_cast<uint32_t>(std::min<uint64_t>(total, kMaxSemainesCours));
  pere.Mobile = filsMobile ? 1 : 0;
  // One mobile or Superposable child makes the whole father mobile and Superposable; otherwise the
  // father keeps its own value.
  pere.Fractionnement = filsMobile ? static_cast<uint8_t>(Superposable) : t->Courant()->Fractionnement;
  AppliquerDomaines(pere);
}

// The relations of the course hold the course's weeks only.
void TesterRelationsCours(uint32_t cours) {
  const TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c) return;
  const uint8_t code = c->Parente == CoursFils ? kAnomalieRelationCoursFils : kAnomalieRelationCours;
  // A mobile course's relations may reach over all its wished weeks, a fixed course's only over
  // its placed ones. Both sets must therefore have been mended beforehand.
  const TypeDomaine semaines = SemainesValides(c->Mobile ? c->DomainePotentiel : c->DomaineCours);
  struct TRelation {
    uint32_t Article;
    TypeDomaine Semaines;
  };
  std::vector<TRelation> relations;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0,
                            [&](uint32_t article, const TypeRelationCoursMemoire& r) {
                              // Local relations are left out. The others are collected first
                              // because the services called below change the table being walked.
                              if (!r.Locale) relations.push_back({article, r.Semaines});
                              return false;
                            });
  for (const TRelation& r : relations) {
    // Only common weeks remain: with course weeks 1, 2 a relation on 2, 3 is cut to 2, and one on
    // week 5 becomes empty and is deleted. The comparison uses raw bits, so stray bits are removed
    // as well.
    const TypeDomaine attendues = SemainesValides(TypeDomaine{r.Semaines.Bits & semaines.Bits});
    if (attendues.Bits == r.Semaines.Bits) continue;
    RendreCoursCourant(cours);
    SignalerAnomalie(code, AnomalieCoursCourant, true);
    if (!EtatTestsBase().Reparation) continue;
    if (attendues.EstVide()) SupprimerRelationCoursParService(r.Article);
    else ModifierRelationCoursParService(r.Article, attendues);
  }
  RendreCoursCourant(cours);
}

// The compactability of a course follows the comparison of its children; a
// father whose children are alike is compacted. The course that remains.
uint32_t TesterCompactabiliteCours(uint32_t cours) {
  const TypeCoursMemoire* c = EnregistrementCoursCourant();
  if (!c || c->Parente == CoursFils) return cours;
  const bool pere = c->Parente == CoursPere;
  // A course that is not a father has nothing to compare, so its expected value stays 0.
  TypeEnsembleCompactabilite calculee = 0;
  if (pere) {
    const std::vector<uint32_t> fils = ListerCoursFils(GetBaseCourante(), cours);
    // Each pair is compared once and the differences are joined, so 4 children take 6 comparisons.
    for (size_t i = 0; i < fils.size(); ++i)
      for (size_t j = i + 1; j < fils.size(); ++j) calculee |= ComparerCours(fils[i], fils[j], kComparerTout);
    RendreCoursCourant(cours);
  }
  // The NonIdentique mark is left out of the stored value; children that differ by that mark alone
  // still count as alike.
  calculee = static_cast<TypeEnsembleCompactabilite>(calculee & ~(1u << NonIdentique));
  Corriger(&TypeCoursMemoire::Compactabilite, calculee, kAnomalieCompactabilite);
  // No remaining difference between the children means the father has no reason to be split, so it
  // goes the same way as one with too few children.
  if (pere && calculee == 0) return TraiterPereACompacter(cours);
  return cours;
}

}  // namespace

// The order matters. Parentage comes first because later steps branch on it; duration precedes
// place, which checks the end of the day; state precedes weeks, which depend on whether the course
// is placed; weeks precede relations, which are cut to them. Compactability comes last, since it
// compares the mended children and may replace the course. A read between steps ends the test when
// the course has gone.
void TesterCoursCourantComplet() {
  uint32_t cours = NumeroCoursCourant();
  if (!cours || Cours()->Courant()->Local) return;
  TSectionTraitementCours section;
  if (Cours()->Courant()->Parente == CoursPere && TCours::GetNombreCoursFils(cours) < 2) {
    cours = TraiterPereACompacter(cours);
    if (!cours) return;
  }
  TesterParenteCours(cours);
  if (TesterCoursSansSemaine(cours)) return;
  TesterDureeCours();
  TesterProprietaireCours(cours);
  if (!RendreCoursCourant(cours)) return;
  TesterPlaceEtatCours(cours);
  if (!RendreCoursCourant(cours)) return;
  TesterDomainesCours(cours);
  if (!RendreCoursCourant(cours)) return;
  TesterRelationsCours(cours);
  if (!RendreCoursCourant(cours)) return;
  cours = TesterCompactabiliteCours(cours);
  if (cours) RendreCoursCourant(cours);
}

bool TesterPlacementCours(bool reparation, std::vector<uint32_t>& aPlacer, std::vector<uint32_t>& placesCours) {
  const uint32_t cours = NumeroCoursCourant();
  if (!cours) return false;
  // A copy of the record, because reports and services below move or reload the cursor.
  const TypeCoursMemoire c = *Cours()->Courant();
  // A father is not tested for placement itself; callers pass its children instead.
  if (c.Parente == CoursPere || c.Local) return false;
  TNetRessource* ressources = TableRessourcesCourante();
  // The lists accumulate over several courses, so their sizes on entry are what tells whether this
  // call added something.
  const size_t avantA = aPlacer.size(), avantB = placesCours.size();
  struct TRelation {
    uint32_t Article;
    uint32_t Ressource;
    TypeDomaine Semaines;
  };
  std::vector<TRelation> relations;
  ParcourirRelationsDuCours(TableRelationsCoursCourante(), cours, 0,
                            [&](uint32_t article, const TypeRelationCoursMemoire& r) {
                              relations.push_back({article, r.Ressource, SemainesValides(r.Semaines)});
                              return false;
                            });
  bool signale = false, sansSemaine = false;
  for (const TRelation& r : relations) {
    if (r.Semaines.EstVide()) continue;
    const TypeRessourceMemoire* res = ressources ? ressources->Adresse(r.Ressource) : nullptr;
    // An entry standing for more than one room is not tested: an occupation there does not prove a
    // conflict.
    if (res && res->Genre == GenreSalle && res->Salle.NombreSalles > 1) continue;
    // The answer is limited to the relation's own weeks, so an occupation in other weeks does not
    // count against it.
    const TypeDomaine occupees =
        SemainesValides(TypeDomaine{SemainesNonLibresRessource(cours, r.Ressource, r.Semaines).Bits & r.Semaines.Bits});
    if (occupees.EstVide()) continue;
    RendreCoursCourant(cours);
    SignalerAnomalie(kAnomaliePlacement, AnomalieCoursCourant, true);
    signale = true;
    // With relation weeks 1, 2, 3 and week 2 occupied, weeks 1 and 3 remain and a repair cuts the
    // relation to them.
    const TypeDomaine restantes{r.Semaines.Bits & ~occupees.Bits};
    // A relation that would lose all its weeks is not emptied; for a placed course the whole
    // course is noted to be placed again instead. An unplaced course is only reported.
    if (restantes.EstVide()) {
      if (EstCoursPlace(c.Etat)) {
        aPlacer.push_back(r.Ressource);
        sansSemaine = true;
      }
    } else if (reparation) {
      ModifierRelationCoursParService(r.Article, restantes);
    }
  }
  if (sansSemaine) placesCours.push_back(cours);
  // A child's relations may just have been cut, so those of its father are brought up to date from
  // here.
  if (reparation && signale && c.Parente == CoursFils) {
    const uint32_t pere = ChercherCoursPere(GetBaseCourante(), cours);
    if (pere) MAJRelationsCoursPourPereParService(pere);
  }
  if (reparation && sansSemaine) {
    // The value given back is used as a course number, 0 meaning none. It joins the extraction
    // through the same sorted list as in SignalerAnomalie, so a course already extracted is not
    // listed twice.
    const uint32_t place = PlacerCoursParEvaluateur(cours);
    TEtatTestsBase& e = EtatTestsBase();
    if (place && e.Extraction) {
      auto position = std::lower_bound(e.DejaExtraits.begin(), e.DejaExtraits.end(), place);
      if (position == e.DejaExtraits.end() || *position != place) {
        e.DejaExtraits.insert(position, place);
        e.Extraction->push_back(place);
      }
    }
  }
  RendreCoursCourant(cours);
  // True only when a resource or course was added to the lists. A conflict over part of the weeks
  // is reported but does not make the result true.
  return aPlacer.size() != avantA || placesCours.size() != avantB;
}

void TesterTousLesCours() {
  TNetCours* t = Cours();
  if (!t || !t->GetXi()) return;
  TPositionGardee garde(t);
  for (uint32_t cours : ArticlesSelonIndex(t, 0)) {
    // The list was taken before the walk, and an earlier repair may have deleted or compacted
    // courses in it; those no longer read and are passed over.
    if (!RendreCoursCourant(cours)) continue;
    TesterCoursCourantComplet();
    if (DoitArreter()) return;
  }
}

void TesterPlacementTousLesCours() {
  TNetCours* t = Cours();
  if (!t || !t->GetXi()) return;
  TPositionGardee garde(t);
  std::vector<uint32_t> aPlacer, placesCours;
  const bool reparation = EtatTestsBase().Reparation;
  for (uint32_t cours : ArticlesSelonIndex(t, 0)) {
    // Fathers are passed over, as their children come up in the same list by themselves.
    if (!RendreCoursCourant(cours) || t->Courant()->Parente == CoursPere) continue;
    TSectionTraitementCours section;
    if (TesterPlacementCours(reparation, aPlacer, placesCours) && RendreCoursCourant(cours))
      SignalerAnomalie(kAnomaliePlacement, AnomalieCoursCourant, true);
  }
}

bool TesterCoursCourant(bool reparation) {
  TSupNetBase* base = GetBaseCourante();
  const uint32_t cours = NumeroCoursCourant();
  // During a full run this gives true without testing: a single-course test would reset the very
  // state the run is filling.
  if (!base || !cours || base->Contexte().TestsDeBaseEnCours()) return true;
  TEtatTestsBase& e = EtatTestsBase();
  // Repairing and going on are tied here: a plain test neither writes nor extracts, since
  // extraction needs Continuer.
  e.Reparation = e.Continuer = reparation;
  e.Trouvees = 0;
  e.DejaExtraits.clear();
  if (e.Extraction) e.Extraction->clear();
  TesterCoursCourantComplet();
  // The complete test may have deleted the course or replaced it by compaction, so the number is
  // read again instead of reusing the first one.
  const uint32_t reste = NumeroCoursCourant();
  if (reste && RendreCoursCourant(reste)) {
    std::vector<uint32_t> aPlacer, placesCours;
    bool change = false;
    if (Cours()->Courant()->Parente == CoursPere) {
      // The call stands before the "or" so that every child is tested even after one has already
      // given true.
      for (uint32_t fils : ListerCoursFils(base, reste))
        if (RendreCoursCourant(fils)) change = TesterPlacementCours(reparation, aPlacer, placesCours) || change;
    } else {
      change = TesterPlacementCours(reparation, aPlacer, placesCours);
    }
    if (RendreCoursCourant(reste) && change) SignalerAnomalie(kAnomaliePlacement, AnomalieCoursCourant, true);
  }
  if (reparation && e.Trouvees == 0)
    if (TNetSessionDeTravail* session = base->GetSessionDeTravail()) session->MarquerModifiee();
  // True means that nothing was reported. A repair that mended everything still gives false.
  return e.Trouvees == 0;
}

bool TesterCours(uint32_t cours, bool reparation) {
  TNetCours* t = Cours();
  // A course that does not exist has nothing to report, hence true.
  if (!t || !t->GetXi() || !t->ExisteArticle(cours)) return true;
  TPositionGardee garde(t);
  RendreCoursCourant(cours);
  return TesterCoursCourant(reparation);
}

// ====================================================== the other tables

void TesterRelationsFamilles() {
  TNetFamille* familles = TableFamilleCourante();
  TNetRelationFamille* relations = TableRelationsFamilleCourante();
  TNetRessource* ressources = TableRessourcesCourante();
  if (!familles || !familles->GetXi() || !relations || !relations->GetXi()) return;
  TPositionGardee gardeRelations(relations);
  std::vector<uint32_t> aSupprimer;
  for (uint32_t famille : ArticlesSelonIndex(familles, 0)) {
    TypeFamilleMemoire f{};
    if (!familles->LireFamille(famille, f)) continue;
    std::vector<uint32_t> liste;
    GetRelationsDeFamille(famille, liste);
    for (uint32_t relation : liste) {
      const TypeRelationFamilleMemoire* r = relations->Adresse(relation);
      if (!r) continue;
      const uint8_t genreElement = ressources ? ressources->Genre(r->Element) : 0;
      const bool existe = ressources && ressources->ExisteArticle(r->Element);
      // A subject relation goes when its family does not take subjects or when the subject is
      // missing. For professors, classes and rooms the direct deletion asks for an existing
      // element of that genre; a missing element is left to the general test below.
      bool supprimer = false;
      switch (r->Genre) {
        case GF_Matieres: {
          TNetXi* matieres = relations->TableElements(GF_Matieres);
          supprimer = !(f.Genres & GenresFamilles(GF_Matieres)) || !matieres || !matieres->ExisteArticle(r->Element);
          break;
        }
        case GF_Professeurs:
          supprimer = existe && genreElement == GenreProfesseur && !(f.Genres & GenresFamilles(GF_Professeurs));
          break;
        case GF_Classes:
          supprimer = existe && genreElement == GenreClasse && !(f.Genres & GenresFamilles(GF_Classes));
          break;
        case GF_Salles:
          supprimer = existe && genreElement == GenreSalle && !(f.Genres & GenresFamilles(GF_Salles));
          break;
        default:
          break;
      }
      if (supprimer) {
        Echec(relations->SupprimerArticle(relation));
        continue;
      }
      // The bound is checked before the shift. This catches relations whose genre the family does
      // not allow but which the cases above did not delete; they are collected and handed to the
      // service in one call after the walk.
      if (r->Genre >= 8 || !(f.Genres & (1u << r->Genre))) aSupprimer.push_back(relation);
    }
  }
  SupprimerTableauRelationsFamilleParService(aSupprimer);
}

namespace {

// Brings a record's places within the week and its weeks within 1 to 52.
void NormaliserTableDisponibilites(TNetXi* table) {
  if (!table || !table->GetXi()) return;
  const uint32_t derniere = PlacesParSemaine() - 1;
  TPositionGardee garde(table);
  for (uint32_t article : ArticlesSelonIndex(table, 0)) {
    TypeDisponibiliteMemoire d{};
    if (!table->GetArticle(article, &d)) continue;
    TypeDisponibiliteMemoire n = d;
    // The end is limited first, then the start to that end, so the range can never be reversed.
    // With 100 places a week, 98 to 120 becomes 98 to 99, and 130 to 120 becomes 99 to 99.
    n.PlaceFin = std::min(n.PlaceFin, derniere);
    n.PlaceDebut = std::min(n.PlaceDebut, n.PlaceFin);
    n.Semaines = SemainesValides(n.Semaines);
    // Only a record that really changes is written, which spares the table needless modifications.
    if (n.PlaceFin != d.PlaceFin || n.PlaceDebut != d.PlaceDebut || n.Semaines.Bits != d.Semaines.Bits)
      Echec(table->ModifierArticle(article, &n));
  }
}

// Cuts a record to the free runs of its places: the later runs are created
// first, then the record keeps the first one (or goes when none is left),
// all in one transaction. False when it could not be written.
bool CouperDisponibilite(TNetXi* table, uint32_t article, const TypeDisponibiliteMemoire& d, int32_t premiere,
                         int32_t derniere, const std::vector<uint8_t>& prises) {
  // Neighbouring free places are joined into runs. For a record on 10 to 15 with 12 and 13 taken,
  // the runs are 10 to 11, which the record keeps, and 14 to 15, which becomes a new record.
  std::vector<std::pair<int32_t, int32_t>> libres;
  for (int32_t p = premiere; p <= derniere; ++p) {
    if (prises[static_cast<size_t>(p)]) continue;
    if (libres.empty() || libres.back().second != p - 1) libres.push_back({p, p});
    else libres.back().second = p;
  }
  // A base that is not a transactional one gives no transaction; the writes are then made singly
  // and cannot be undone together.
  auto* base = dynamic_cast<TNetBaseTrans*>(GetBaseCourante());
  TNetTransaction* transaction = base ? base->DebuterTransaction() : nullptr;
  bool ecrit = true;
  // Starts at the second run, because the first belongs to the existing record. The first refusal
  // ends the loop and leads to the cancellation.
  for (size_t i = 1; i < libres.size() && ecrit; ++i) {
    TypeDisponibiliteMemoire apres = d;
    // The new record inherits everything but the places; its number and identifier are cleared so
    // that it does not carry those of the original.
    apres.Numero = 0;
    apres.Ident = 0;
    apres.PlaceDebut = static_cast<uint32_t>(libres[i].first);
    apres.PlaceFin = static_cast<uint32_t>(libres[i].second);
    uint32_t cree = 0;
    ecrit = !Echec(table->CreerArticle(&apres, cree));
  }
  if (ecrit) {
    if (libres.empty()) {
      ecrit = !Echec(table->SupprimerArticle(article));
    } else {
      TypeDisponibiliteMemoire avant = d;
      avant.PlaceDebut = static_cast<uint32_t>(libres[0].first);
      avant.PlaceFin = static_cast<uint32_t>(libres[0].second);
      ecrit = !Echec(table->ModifierArticle(article, &avant));
    }
  }
  if (transaction) {
    if (ecrit) transaction->Valider();
    else transaction->Annuler();
  }
  return ecrit;
}

void TesterChevauchements(TNetXi* table) {
  if (!table || !table->GetXi()) return;
  TPositionGardee garde(table);
  // The index brings the records of one owner and genre together, which is what lets a single
  // array of taken places serve for all of them.
  const std::vector<uint32_t> articles = ArticlesSelonIndex(table, kIndexDisponibiliteArticleGenre);
  const size_t places = PlacesParSemaine();
  std::vector<uint8_t> prises(places, 0);
  uint32_t proprietaire = 0;
  int genre = -1;
  for (uint32_t article : articles) {
    TypeDisponibiliteMemoire d{};
    if (!table->GetArticle(article, &d)) continue;
    // A new owner or genre starts with a free week; without this reset, places of one owner would
    // seem taken for the next.
    if (d.Article != proprietaire || d.Genre != genre) {
      std::fill(prises.begin(), prises.end(), 0);
      proprietaire = d.Article;
      genre = d.Genre;
    }
    int32_t premiere = 0, derniere = 0;
    if (!PlagePlacesDisponibilite(d, premiere, derniere)) continue;
    // The range is kept within the array, which has one entry for each place of the week.
    derniere = std::min<int32_t>(derniere, static_cast<int32_t>(places) - 1);
    premiere = std::max<int32_t>(premiere, 0);
    bool chevauche = false;
    for (int32_t p = premiere; p <= derniere && !chevauche; ++p) chevauche = prises[static_cast<size_t>(p)] != 0;
    if (chevauche) {
      SignalerAnomalie(kAnomalieChevauchement, AnomalieAutre, true);
      // When a cut cannot be written the whole check ends, instead of going on with a table that
      // refuses changes.
      if (EtatTestsBase().Reparation && !CouperDisponibilite(table, article, d, premiere, derniere, prises)) return;
    }
    // The full range is marked even after a cut: the places removed from this record were already
    // taken by earlier ones, so together they cover it.
    std::fill(prises.begin() + premiere, prises.begin() + derniere + 1, uint8_t{1});
  }
}

}  // namespace

void NormaliserDisponibilites() {
  NormaliserTableDisponibilites(TableDisponibilitesRessourcesCourante());
  NormaliserTableDisponibilites(TableDisponibilitesCoursCourante());
}

void TesterChevauchementsDisponibilitesCours() { TesterChevauchements(TableDisponibilitesCoursCourante()); }
void TesterChevauchementsDisponibilitesRessources() {
  TesterChevauchements(TableDisponibilitesRessourcesCourante());
}

namespace {

// Says whether the first resource may contain the second. A professor contains only itself; a
// group or class may contain itself and the genres after it up to options, but no other resource
// of its own genre. The range tests depend on the numeric order of the genres.
bool ContenanceValide(uint8_t genre1, uint32_t ressource1, uint8_t genre2, uint32_t ressource2) {
  switch (genre1) {
    case GenreProfesseur:
      return ressource2 == ressource1;
    case GenreGroupe:
      return genre2 >= GenreGroupe && genre2 <= GenreOption && (genre2 != GenreGroupe || ressource2 == ressource1);
    case GenreClasse:
      return genre2 >= GenreClasse && genre2 <= GenreOption && (genre2 != GenreClasse || ressource2 == ressource1);
    case GenreTD:
    case GenreOption:
      return genre2 == GenreTD || genre2 == GenreOption;
    case GenreSalle:
      return genre2 == GenreSalle;
    // Other genres are not judged here, so their relations are kept.
    default:
      return true;
  }
}

}  // namespace

void TesterRelationsRessources() {
  TNetRelationRessources* relations = TableRelationsRessourcesCourante();
  if (!relations || !relations->GetXi()) return;
  TPositionGardee garde(relations);
  for (uint32_t relation : ArticlesSelonIndex(relations, kIndexRelationRessourcesContenance)) {
    const TypeRelationRessourcesMemoire* r = relations->Adresse(relation);
    if (!r || ContenanceValide(r->Genre1, r->Ressource1, r->Genre2, r->Ressource2)) continue;
    SignalerAnomalie(kAnomalieRelationRessources, AnomalieAutre, true);
    // The service takes no argument and works on the current relation, so the cursor must be set
    // first; if the relation cannot be read nothing is done.
    if (EtatTestsBase().Reparation && XiLire(relations->GetXi(), relation)) TraiterRegroupementCourantServeur();
  }
}

namespace {

bool TexteVide(const Type_ChaineCourte30& t) { return t.Longueur() == 0; }

// The resource's name becomes nom; false when the table refused it.
bool RenommerRessourceCourante(const std::string& nom) {
  // On a refusal EcrireCourant reloads the buffer, so the rejected name does not remain in it and
  // the caller can try another.
  TNetRessource* t = TableRessourcesCourante();
  t->Courant()->Nom = Type_ChaineCourte30::DepuisTexte(nom);
  return EcrireCourant(t);
}

bool SupprimerRessource(uint32_t ressource) { return SupprimerTableauRessourceParService({ressource}); }

struct TContexteRessources {
  TNetRessource* Ressources = nullptr;
  TNetRelationRessources* Relations = nullptr;
  // By contained resource: the relations that contain it (not its own).
  std::unordered_map<uint32_t, std::vector<uint32_t>> Contenants;
  // By room: its protections.
  std::unordered_map<uint32_t, std::vector<uint32_t>> Protections;
  std::vector<uint8_t> CoursDeRessource;  // by article: it has a course relation
  // By genre: a resource with neither name nor code has been met. One such default resource is
  // accepted for each genre, and the byte index cannot leave the array.
  bool DefautVu[256] = {};
};

void TesterSalleSansProprietaire(TContexteRessources& x, uint32_t salle) {
  TypeRessourceMemoire* r = x.Ressources->Courant();
  // Only a room without an owner goes further; an owned room may be protected.
  if (!SansLogin(r->Proprietaire)) return;
  const bool reparation = EtatTestsBase().Reparation;
  if (r->Salle.Protection == AccesProtege) {
    SignalerAnomalie(kAnomalieProprietaire, AnomalieRessourceCourante, true);
    if (reparation) {
      x.Ressources->Courant()->Salle.Protection = AccesLibre;
      EcrireCourant(x.Ressources);
    }
  }
  auto trouvees = x.Protections.find(salle);
  if (trouvees == x.Protections.end()) return;
  TNetProtectionRessource* protections = TableProtectionsRessourceCourante();
  // Protections for groups and for users are kept apart because the removal service takes two
  // lists of names.
  std::vector<std::string> groupes, utilisateurs;
  for (uint32_t protection : trouvees->second) {
    TypeProtectionRessourceMemoire p{};
    if (!protections->GetArticle(protection, &p)) continue;
    SignalerAnomalie(kAnomalieProprietaire, AnomalieRessourceCourante, true);
    if (p.Designation.Genre == TypeGenreAdministre::Grp) groupes.push_back(GetNomGroupeDesignation(p.Designation));
    else utilisateurs.push_back(ConvertirReferenceUtilisateurEnTexte(p.Designation.Reference));
    // A run that stops at its first finding has no need for the remaining protections of the room.
    if (!EtatTestsBase().Continuer) break;
  }
  // One call after the loop removes everything collected, so the protections are not changed while
  // they are being read.
  if (reparation && (!groupes.empty() || !utilisateurs.empty()))
    EnleverProtectionsAuTableauParServiceRessource({salle}, groupes, utilisateurs);
}

// A named TD group or option belongs to one named class, which contains it.
// False when it was deleted.
bool TesterTDOption(TContexteRessources& x, uint32_t ressource) {
  const bool reparation = EtatTestsBase().Reparation;
  // A class counts only if it exists, has the class genre and bears a name, which rules out the
  // nameless default class.
  auto classeValide = [&](uint32_t classe) {
    const TypeRessourceMemoire* c = x.Ressources->Adresse(classe);
    return c && c->Genre == GenreClasse && !TexteVide(c->Nom);
  };
  uint32_t classe = TRessource::GetRessourcePrincipale(ressource);
  const std::vector<uint32_t>& contenants = x.Contenants[ressource];
  if (!classeValide(classe)) {
    uint32_t autre = 0;
    // The main class is unusable, so the first usable class that already contains the resource
    // takes its place.
    for (uint32_t relation : contenants) {
      const TypeRelationRessourcesMemoire* r = x.Relations->Adresse(relation);
      if (r && classeValide(r->Ressource1)) {
        autre = r->Ressource1;
        break;
      }
    }
    RendreRessourceCourante(ressource);
    SignalerAnomalie(kAnomalieRelationRessources, AnomalieAutre, true);
    if (!autre) {
      // False is given back only when the deletion succeeded; otherwise the resource stays and is
      // merely reported.
      if (reparation && SupprimerRessource(ressource)) return false;
      return true;
    }
    if (reparation) TraiterRessourceRegroupementServeur(ressource, autre);
    classe = autre;
  }
  // The relations of every class but the chosen one are handled here, while those of groups stay.
  // The list dates from before the repairs, so a relation that has since gone gives no address and
  // is skipped.
  for (uint32_t relation : contenants) {
    const TypeRelationRessourcesMemoire* r = x.Relations->Adresse(relation);
    if (!r || r->Genre1 != GenreClasse || r->Ressource1 == classe) continue;
    SignalerAnomalie(kAnomalieRelationRessources, AnomalieAutre, true);
    if (reparation && XiLire(x.Relations->GetXi(), relation)) TraiterRegroupementCourantServeur();
  }
  // Tested last, once the class is settled: the class must also contain the resource through a
  // relation of its own.
  if (!x.Relations->Chercher(classe, ressource)) {
    SignalerAnomalie(kAnomalieRelationRessources, AnomalieAutre, true);
    if (reparation) TraiterRegroupementRessourcesServeur(classe, ressource);
  }
  return true;
}

void TesterRessource(TContexteRessources& x, uint32_t ressource) {
  TNetRessource* t = x.Ressources;
  const bool reparation = EtatTestsBase().Reparation;
  const uint8_t genre = t->Courant()->Genre;
  // Nothing else can be judged for an unknown genre, so the other tests are skipped whether or not
  // the resource is deleted.
  if (genre > GenreSalle) {
    SignalerAnomalie(kAnomalieGenreRessource, AnomalieRessourceCourante, true);
    if (reparation) SupprimerRessource(ressource);
    return;
  }
  const bool nomVide = TexteVide(t->Courant()->Nom);
  const bool codeVide = t->Courant()->Code.Longueur() == 0;
  // The first nameless resource without a code is kept as the default of its genre; a second one
  // is a duplicate and goes.
  if (nomVide && codeVide) {
    if (x.DefautVu[genre]) {
      SignalerAnomalie(kAnomalieNomRessource, AnomalieRessourceCourante, true);
      if (reparation) SupprimerRessource(ressource);
      return;
    }
    x.DefautVu[genre] = true;
  } else if (nomVide) {
    SignalerAnomalie(kAnomalieNomRessource, AnomalieRessourceCourante, true);
    if (reparation) {
      // The array reaches only as far as the highest resource seen in a course relation, so a
      // number beyond its end has no course.
      const bool sansCours = ressource >= x.CoursDeRessource.size() || !x.CoursDeRessource[ressource];
      // Only an unused group, with no course and nothing contained, is deleted. Any other nameless
      // resource takes its code as its name or, if that is refused, a fixed fallback name.
      if (genre == GenreGroupe && sansCours && NombreRessourcesContenues(ressource) == 0) {
        if (SupprimerRessource(ressource)) return;
      } else if (!RenommerRessourceCourante(t->Courant()->Code.Texte())) {
        RenommerRessourceCourante("##Récupération§§");
      }
      RendreRessourceCourante(ressource);
    }
  }
  // Evaluated again from the record, since a repair above may have given it a name.
  const bool parDefaut = TexteVide(t->Courant()->Nom) && t->Courant()->Code.Longueur() == 0;
  // For these four genres the partition field must be 0; TD groups and options are not concerned.
  if ((genre == GenreProfesseur || genre == GenreGroupe || genre == GenreClasse || genre == GenreSalle) &&
      t->Courant()->Partition != 0) {
    SignalerAnomalie(kAnomaliePartition, AnomalieRessourceCourante, true);
    if (reparation) {
      t->Courant()->Partition = 0;
      EcrireCourant(t);
    }
  }
  if (genre == GenreClasse && !parDefaut && !ChercherPartitionParNom(ressource, "")) {
    SignalerAnomalie(kAnomaliePromotion, AnomalieRessourceCourante, true);
    if (reparation) TraiterPromotionServeur("", ressource);
    // The server treatment may move the cursor, and the tests that follow read the current
    // resource.
    RendreRessourceCourante(ressource);
  }
  // Only professors have a first name. Removing it can make the record unacceptable to the table,
  // hence the renaming tried below.
  if (genre != GenreProfesseur && t->Courant()->Prenom.Longueur() != 0) {
    SignalerAnomalie(kAnomaliePrenom, AnomalieRessourceCourante, true);
    if (reparation) {
      t->Courant()->Prenom = Type_ChaineCourte30{};
      if (!EcrireCourant(t)) {
        // Cut to 26 so that the underscore and up to three digits still fit: 26 + 1 + 3 = 30, the
        // capacity of the name. The first attempt ends in _2.
        const std::string nom = t->Courant()->Nom.Texte().substr(0, 26);
        for (int n = 2; n <= 999; ++n) {
          // Cleared again at each attempt, because a refused write reloads the buffer with the
          // stored first name.
          t->Courant()->Prenom = Type_ChaineCourte30{};
          if (RenommerRessourceCourante(nom + "_" + std::to_string(n))) break;
        }
      }
    }
  }
  if (genre == GenreSalle) TesterSalleSansProprietaire(x, ressource);
  RendreRessourceCourante(ressource);
  // Unnamed resources need no relations, so the containment tests stop here for them.
  if (TexteVide(t->Courant()->Nom)) return;
  // Every named resource must contain itself; ContenanceValide accepts that pair for the same
  // reason.
  if (!x.Relations->Chercher(ressource, ressource)) {
    SignalerAnomalie(kAnomalieRelationRessources, AnomalieAutre, true);
    if (reparation) TraiterRegroupementRessourcesServeur(ressource, ressource);
  }
  if (genre == GenreTD || genre == GenreOption) TesterTDOption(x, ressource);
}

}  // namespace

void TesterRessources() {
  // The maps are built once in a single pass over each table, which spares every resource its own
  // walk over relations and protections.
  TContexteRessources x;
  x.Ressources = TableRessourcesCourante();
  x.Relations = TableRelationsRessourcesCourante();
  if (!x.Ressources || !x.Ressources->GetXi() || !x.Relations || !x.Relations->GetXi()) return;
  TPositionGardee gardeRessources(x.Ressources), gardeRelations(x.Relations);
  for (uint32_t relation : ArticlesSelonIndex(x.Relations, 0)) {
    const TypeRelationRessourcesMemoire* r = x.Relations->Adresse(relation);
    // Copied out: the record is packed, its field no place for a reference.
    const uint32_t contenue = r ? r->Ressource2 : 0;
    // A resource's relation to itself is left out, so the lists name only other containers.
    if (r && r->Ressource1 != contenue) x.Contenants[contenue].push_back(relation);
  }
  if (TNetProtectionRessource* protections = TableProtectionsRessourceCourante(); protections && protections->GetXi())
    for (uint32_t protection : ArticlesSelonIndex(protections, 0)) {
      TypeProtectionRessourceMemoire p{};
      if (protections->GetArticle(protection, &p) && p.Genre == GenreSalle)
        x.Protections[p.Ressource].push_back(protection);
    }
  if (TNetRelationCours* relations = TableRelationsCoursCourante(); relations && relations->GetXi()) {
    TypeIterateurXi it;
    // This walk reads records in place and changes nothing, so no list of articles is needed
    // beforehand.
    const void* adresse = nullptr;
    XiIterateurDepuisDebut(it, relations->GetXi(), 0);
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const uint32_t ressource = static_cast<const TypeRelationCoursMemoire*>(adresse)->Ressource;
      // Grows to hold the highest resource met: resource 12 needs 13 entries, and the new ones
      // start at 0.
      if (ressource >= x.CoursDeRessource.size()) x.CoursDeRessource.resize(ressource + 1, 0);
      x.CoursDeRessource[ressource] = 1;
    }
  }
  for (uint32_t ressource : ArticlesSelonIndex(x.Ressources, 0)) {
    // A resource deleted by an earlier repair no longer reads and is passed over.
    if (RendreRessourceCourante(ressource)) TesterRessource(x, ressource);
  }
}

void TesterLiensPartie() {
  TNetLiensPartie* liens = TableLiensPartieCourante();
  TNetRessource* ressources = TableRessourcesCourante();
  if (!liens || !liens->GetXi() || !ressources) return;
  TSupNetBase* base = GetBaseCourante();
  const auto* configuration =
      dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));
  // Without these settings, management by pupils is assumed and the test on common pupils applies.
  const bool parEleves = !configuration || configuration->GestionParEleves();
  TPositionGardee garde(liens);
  for (uint32_t lien : ArticlesSelonIndex(liens, 0)) {
    const TypeLienPartieMemoire* l = liens->Adresse(lien);
    if (!l) continue;
    // Copied out of the record, since the calls below run while the table may change and the
    // deletion service is given these numbers.
    const uint32_t a = l->Ressource1, b = l->Ressource2;
    // A link between a class and a part of that same class is an anomaly; it is tried in both
    // directions because the two ends may be stored either way round.
    const auto classeEtSaPartie = [&](uint32_t classe, uint32_t partie) {
      return ressources->Genre(classe) == GenreClasse && partie != classe &&
             TRessource::GetRessourcePrincipale(partie) == classe;
    };
    bool anomalie = classeEtSaPartie(a, b) || classeEtSaPartie(b, a);
    // An external link must be backed by at least one common pupil; this costly test is made only
    // when the simpler one found nothing.
    if (!anomalie && parEleves && EstLienPartieExterne(lien)) {
      std::vector<uint32_t> elevesA, elevesB;
      anomalie = !OntElevesCommuns(a, b, elevesA, elevesB);
    }
    if (!anomalie) continue;
    SignalerAnomalie(kAnomalieLienPartie, AnomalieAutre, false);
    if (EtatTestsBase().Reparation) SupprimerLienParServiceRessource(a, b, true);
  }
}

void TesterBase() {
  const TEtatTestsBase& e = EtatTestsBase();
  TNetCours* cours = Cours();
  // A complete run first clears the anomaly sets stored on the courses, so that the marks found
  // afterwards come from this run. The marked courses are listed first and rewritten after the
  // walk.
  if (e.Complet && cours && cours->GetXi()) {
    TypeIterateurXi it;
    const void* adresse = nullptr;
    XiIterateurDepuisDebut(it, cours->GetXi(), 0);
    std::vector<uint32_t> marques;
    while (XiIterateurSuivantAdresse(it, adresse))
      if (LireEnsembleAnomalies(static_cast<const TypeCoursMemoire*>(adresse)->Anomalies) != 0)
        marques.push_back(it.Article);
    for (uint32_t article : marques) {
      TypeCoursMemoire c{};
      if (!cours->LireCours(article, c)) continue;
      EcrireEnsembleAnomalies(0, c.Anomalies);
      XiModifier(cours->GetXi(), article, &c);
    }
    // The buffer of the current course is cleared as well, or a later write would bring the old
    // marks back.
    if (NumeroCoursCourant()) EcrireEnsembleAnomalies(0, cours->Courant()->Anomalies);
  }
  // A run that does not repair changes nothing: these two only mend.
  if (e.Reparation) {
    TesterRelationsFamilles();
    // Done before the overlap tests below, which then work on ranges already brought within the
    // week.
    NormaliserDisponibilites();
  }
  TesterChevauchementsDisponibilitesCours();
  TesterChevauchementsDisponibilitesRessources();
  if (DoitArreter()) return;
  TesterTousLesCours();
  if (DoitArreter()) return;
  TesterRelationsRessources();
  if (DoitArreter()) return;
  TesterRessources();
  if (DoitArreter()) return;
  TesterLiensPartie();
  if (DoitArreter()) return;
  // Placement comes last because it relies on weeks, states and relations that the course tests
  // have already gone through, and only a complete run includes it.
  if (e.Complet) TesterPlacementTousLesCours();
}

void MettreAJourInfosDerniereVerification(TInfosDerniereVerification& infos, bool trouve, bool reparation,
                                          TDateTime maintenant, uint16_t anomaliesCours,
                                          uint16_t anomaliesRessources) {
  // The date moves on when something was found or a repair was run; a plain test that finds
  // nothing leaves the record untouched.
  if (trouve || reparation) infos.DateDerniereVerification = maintenant;
  // The date without anomaly and the two counts change only after a repair run that reported
  // nothing.
  if (!trouve && reparation) {
    infos.DateDerniereVerificationSansAnomalie = maintenant;
    infos.NombreAnomaliesCours = anomaliesCours;
    infos.NombreAnomaliesRessources = anomaliesRessources;
  }
}

bool ExecuterTestsBase(TypeGenreVerificationBase genre, std::vector<uint32_t>* extraction, TDateTime maintenant) {
  TSupNetBase* base = GetBaseCourante();
  if (!base) return false;
  TContexteModele& contexte = base->Contexte();
  TEtatTestsBase& e = contexte.TestsBase();
  // Three behaviours come from two flags: AvecReparation mends and goes on, AvecArret stops after
  // the first finding, and another kind goes on without mending.
  e.Reparation = genre == AvecReparation;
  e.Continuer = genre != AvecArret;
  e.AnomaliesCours = e.AnomaliesRessources = e.AnomaliesAutres = 0;
  e.Trouvees = 0;
  e.DejaExtraits.clear();
  if (extraction) extraction->clear();
  e.Extraction = extraction;
  e.Complet = true;
  // The destructor clears these on every way out, an exception included. Extraction points to the
  // caller's list and must not outlive this call.
  struct TFinDeRun {
    TContexteModele& Contexte;
    ~TFinDeRun() {
      Contexte.SetTestsDeBaseEnCours(false);
      Contexte.TestsBase().Extraction = nullptr;
      Contexte.TestsBase().Complet = false;
    }
  } fin{contexte};
  // While this is set, TesterCoursCourant returns at once, so a test triggered during the run
  // cannot reset its state.
  contexte.SetTestsDeBaseEnCours(true);
  TesterBase();
  const bool trouve = e.Trouvees != 0;
  MettreAJourInfosDerniereVerification(contexte.InfosDerniereVerification(), trouve, e.Reparation, maintenant,
                                       e.AnomaliesCours, e.AnomaliesRessources);
  return trouve;
}

}  // namespace tq
