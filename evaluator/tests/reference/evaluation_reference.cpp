/*
 * Builds the evaluation of one course and answers two questions about a start place: what stands
 * in its way, and what it is worth. A TEvaluateur turns constraint classes into live constraints
 * on a context and hands them to a TEvaluation, which runs them in order on each place. On top of
 * these, domain evaluators score and filter the weeks for ChoisirDomaine. RechercherMeilleurePlace
 * calls that for each place of the start rectangle and keeps the best candidate. The constraints
 * and the context must be complete before the first place is evaluated, and the domain evaluators
 * are collected once, at first use.
 */
#include "evaluator/tests/reference/evaluation_reference.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/containers/mappings.h"
#include "model/entities/cours.h"
#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq::reference {

namespace {

// The array is local to the function so that it exists by the time another file's static
// initialiser declares its class, whatever the order of initialisation between files. Slots nobody
// has filled stay null, and readers must skip them.
std::array<const TClasseContrainte*, kNombreClassesContraintes>& SlotsReference() {
  static std::array<const TClasseContrainte*, kNombreClassesContraintes> slots{};
  return slots;
}

int32_t CompterSemaines(const TypeDomaine& d) {
  int32_t n = 0;
  BoucleSemaines(d, [&](int) { ++n; });
  return n;
}

}  // namespace

// ---------------------------------------------------------------- domain evaluators

TEvaluateurDomainePossibilite::TEvaluateurDomainePossibilite(TEvaluation& evaluation)
    : evaluation_(evaluation), diagnostic_(evaluation.CreerDiagnostic()) {
  // -1 means not computed yet; real categories are 0 and up.
  for (int& c : categories_) c = -1;
}

TEvaluateurDomainePossibilite::~TEvaluateurDomainePossibilite() { delete diagnostic_; }

// Has to run before Valeur or Accepter for a new place: it forgets the cached categories and the
// first category accepted, then diagnoses the place over the weeks asked for. The diagnostic has
// just been emptied, hence the true passed to EvaluerPlace.
void TEvaluateurDomainePossibilite::Preparer(const TypePlace& p, const TypeDomaine& semaines) {
  premiere_ = -1;
  for (int& c : categories_) c = -1;
  diagnostic_->DomaineInitial = TypeDomaine{semaines.Bits & kSemainesValides};
  diagnostic_->Vider();
  evaluation_.EvaluerPlace(p, *diagnostic_, true);
}

// The highest diagnostic group that holds the week, plus 2, or 0 when none does. Groups 0 and 2
// both set give 2, then 4, and 4 is kept. The answer is cached per week until the next Preparer,
// as scoring and accepting both ask for it. Weeks outside 1 to 52 give 0.
int TEvaluateurDomainePossibilite::Categorie(int semaine) {
  if (semaine < 1 || semaine > 52) return 0;
  int& c = categories_[semaine - 1];
  if (c < 0) {
    bool groupes[3] = {};
    diagnostic_->GroupesSemaine(semaine, groupes);
    c = 0;
    for (int g = 0; g < 3; ++g)
      if (groupes[g]) c = g + 2;
  }
  return c;
}

// The first week offered fixes the category, and the first week of another category ends the
// choice. As weeks come best score first, the weeks chosen all share one category.
int TEvaluateurDomainePossibilite::Accepter(int semaine, bool, const TypeDomaine&) {
  const int c = Categorie(semaine);
  if (premiere_ == -1) {
    premiere_ = c;
    return kAccepter;
  }
  if (c != premiere_) return kArreter;
  return kAccepter;
}

int64_t TEvaluateurDomaineMobile::Valeur(int semaine) {
  bool preferee = false;
  BoucleSemaines(Preferees, [&](int s) { preferee = preferee || s == semaine; });
  return preferee ? 1 : 0;
}

// Stops the whole choice once NombreMax weeks are held: with 2, the third week offered ends it.
// Since weeks arrive by falling score, the ones held are the best.
int TEvaluateurDomaineMobile::Accepter(int, bool, const TypeDomaine& choisies) {
  const int32_t n = CompterSemaines(choisies);
  if (n == NombreMax) return kArreter;
  if (n > NombreMax) return kRefuser;
  return kAccepter;
}

// One valuation of the place fills all 52 values, so Valeur is a plain read. Weeks outside the
// domain asked for read 0.
void TEvaluateurDomaineMeilleurePlace::Preparer(const TypePlace& p, const TypeDomaine& semaines) {
  evaluation_.ValeursSemaines(p, semaines, valeurs_);
}

// ---------------------------------------------------------------- evaluation

TEvaluation::TEvaluation(TContexteEvalCours* contexte) : contexte_(contexte) {}

// Only the first nombre_ slots hold constraints. Evaluators obtained from a constraint's
// GetEvaluateurDomaine are deleted here as well, so the constraint must not delete them itself.
TEvaluation::~TEvaluation() {
  for (int32_t i = 0; i < nombre_; ++i) delete contraintes_[static_cast<size_t>(i)];
  for (TEvaluateurDomaine* e : evaluateurs_) delete e;
  delete contexte_;
}

// Takes ownership. Room grows by 20 slots when full, so the 21st constraint takes the vector from
// 20 to 40 and nombre_ alone tells how many are in use.
void TEvaluation::AjouterContrainte(TContrainteEval* contrainte) {
  if (nombre_ == static_cast<int32_t>(contraintes_.size())) contraintes_.resize(contraintes_.size() + 20, nullptr);
  contraintes_[static_cast<size_t>(nombre_++)] = contrainte;
}

void TEvaluation::Compacter() { contraintes_.resize(static_cast<size_t>(nombre_)); }

// Returns whether the place lies in the start rectangle, not whether it is free: obstacles are
// found in the diagnostic. With no week to diagnose, no constraint runs and nothing is added, even
// off the grid.
bool TEvaluation::EvaluerPlace(const TypePlace& p, TDiagnosticPlace& diagnostic, bool dejaVide) {
  if (!dejaVide) diagnostic.Vider();
  if (diagnostic.DomaineDiagnostic.EstVide()) return RectangleContient(contexte_->RectangleDebuts, p);
  if (!RectangleContient(contexte_->RectangleDebuts, p)) {
    diagnostic.AjouterHorsGrille();
    return false;
  }
  for (int32_t i = 0; i < nombre_; ++i) EvaluerContrainte(*contraintes_[static_cast<size_t>(i)], p, diagnostic);
  return true;
}

// Off the start rectangle the value is left as it was reset, or as the caller passed it when
// dejaVide is true.
void TEvaluation::ValoriserPlace(const TypePlace& p, TValeurPlaceCours& valeur, bool dejaVide) {
  if (!dejaVide) valeur.Reinitialiser();
  if (!RectangleContient(contexte_->RectangleDebuts, p)) return;
  for (int32_t i = 0; i < nombre_; ++i) contraintes_[static_cast<size_t>(i)]->Valoriser(p, valeur);
}

void TEvaluation::GetOccupationPlace(const TypePlace& p, TypeNumerosEtDomaines& liste) const {
  liste.clear();
  if (contexte_->Occupation()) contexte_->Occupation()->GetListe(p, liste);
}

void TEvaluation::EvaluateursDomaine(std::vector<TEvaluateurDomaine*>& liste) {
  liste.push_back(new TEvaluateurDomainePossibilite(*this));
}

// The list is built on the first call and then kept, so whatever EvaluateursDomaine reads, the
// required number of weeks included, counts as it stands at that moment. The possibility evaluator
// comes first and is therefore asked first in ChoisirDomaine.
const std::vector<TEvaluateurDomaine*>& TEvaluation::CollecterEvaluateursDomaine() {
  if (!collectes_) {
    collectes_ = true;
    EvaluateursDomaine(evaluateurs_);
    for (int32_t i = 0; i < nombre_; ++i)
      if (TEvaluateurDomaine* e = contraintes_[static_cast<size_t>(i)]->GetEvaluateurDomaine())
        evaluateurs_.push_back(e);
  }
  return evaluateurs_;
}

// Scores every week, then offers them from best to worst to all the evaluators. The chosen weeks
// may themselves be impossible when no better ones exist; the caller compares the two domains to
// find out.
void TEvaluation::ChoisirDomaine(const TypePlace& p, const TypeDomaine& demandees, TypeDomaine& choisies,
                                 TypeDomaine& impossibles, bool completer) {
  const TypeDomaine d{demandees.Bits & contexte_->Domaine.Bits & kSemainesValides};
  impossibles = TypeDomaine{};
  const std::vector<TEvaluateurDomaine*>& evaluateurs = CollecterEvaluateursDomaine();
  for (TEvaluateurDomaine* e : evaluateurs) e->Preparer(p, d);
  MappingInt64ListeInteger parScore;
  BoucleSemaines(d, [&](int w) {
    int64_t score = 0;
    for (TEvaluateurDomaine* e : evaluateurs) score += e->Valeur(w) * int64_t(e->Poids());
    // Keys are read in ascending order, so the negated score puts the best weeks first.
    parScore.AjouterValeur(-score, w);
    // Category 2 alone scores -2 * 2147483647 = -4294967294, well below the limit, while category
    // 0 adds nothing. The possibility weight thus outweighs ordinary preferences.
    if (score <= -2147483648LL) impossibles.Bits |= uint64_t{1} << w;
  });
  choisies = TypeDomaine{};
  auto cles = parScore.IterateurClefs();
  while (cles->Suivant()) {
    auto semaines = parScore.IterateurListe(cles->GetClef());
    while (semaines->EncoreDesElements()) {
      const int w = semaines->ElementSuivant();
      int reponse = TEvaluateurDomaine::kAccepter;
      for (TEvaluateurDomaine* e : evaluateurs) {
        // The first evaluator that does not accept decides, and those after it are not asked about
        // this week.
        reponse = e->Accepter(w, completer, choisies);
        if (reponse != TEvaluateurDomaine::kAccepter) break;
      }
      // A stop leaves the function, so the completion below is reached only when every week has
      // been offered.
      if (reponse == TEvaluateurDomaine::kArreter) return;
      if (reponse == TEvaluateurDomaine::kAccepter) choisies.Bits |= uint64_t{1} << w;
    }
  }
  if (completer && choisies.EstVide()) {
    // Taken from the weeks demanded, not from d, so weeks outside the context's domain count as
    // possible here.
    const TypeDomaine possibles{demandees.Bits & ~impossibles.Bits & kSemainesValides};
    for (TEvaluateurDomaine* e : evaluateurs) e->Completer(p, possibles, impossibles, demandees);
  }
}

// ---------------------------------------------------------------- course evaluation

TEvaluationCours::TEvaluationCours(TContexteEvalCours* contexte) : TEvaluation(contexte) { valeur_ = CreerValeur(); }

TEvaluationCours::~TEvaluationCours() { delete valeur_; }

// Also called by the constructor, where an override in a derived class would not be reached.
TValeurPlaceCours* TEvaluationCours::CreerValeur() { return new TValeurPlaceCours(&Poids); }

TDiagnosticPlace* TEvaluationCours::CreerDiagnostic() { return new TDiagnosticPlaceCours(Contexte().Domaine); }

// The working value is made again after the change, so that ValeursSemaines works with one created
// under the new weights.
void TEvaluationCours::DefinirPoids(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  Poids.DefinirPoids(p1, p2, p3, p4);
  delete valeur_;
  valeur_ = CreerValeur();
}

// Only a mobile course limits and ranks its weeks. The limit is its own number of weeks, lowered
// by a smaller requirement: 10 weeks with 4 required give 4, with 0 or 12 required they give 10.
void TEvaluationCours::EvaluateursDomaine(std::vector<TEvaluateurDomaine*>& liste) {
  TEvaluation::EvaluateursDomaine(liste);
  const TypeCoursMemoire& c = Contexte().EnregistrementCours;
  if (!c.Mobile) return;
  const int32_t semaines = static_cast<int32_t>(c.NombreSemaines);
  int32_t nombreMax = semaines;
  if (NombreSemainesRequis > 0 && NombreSemainesRequis < semaines) nombreMax = NombreSemainesRequis;
  liste.push_back(new TEvaluateurDomaineMobile(nombreMax, SemainesPreferees()));
  liste.push_back(new TEvaluateurDomaineMeilleurePlace(*this));
}

TypeDomaine TEvaluationCours::SemainesPreferees() const {
  const TypeCoursMemoire& c = Contexte().EnregistrementCours;
  if (c.Mobile && c.Parente == CoursFils) return TypeDomaine{c.DomaineCours.Bits & kSemainesValides};
  return TypeDomaine{};
}

// The shorter distance from the half-day place to the start or to the end of the course. With the
// half-day at 8, a start at 4 and a length of 3, it is min(4, 1) = 1. Without the setting it
// returns the hour itself, so earlier starts rank as nearer.
int32_t TEvaluationCours::DistanceDemiJournee(int32_t heure, int32_t duree) const {
  const TNetBase* base = BaseCouranteExistante();
  const TParametresDemiPension* dp = nullptr;
  if (base && base->Parametres())
    dp = dynamic_cast<const TParametresDemiPension*>(base->Parametres()->Chercher(TParametresDemiPension::kNom));
  if (!dp || !dp->RegroupementAutourDP()) return heure;
  const int64_t p = dp->PlaceDemiJournee();
  const int64_t a = std::llabs(p - heure), b = std::llabs(p - heure - duree);
  return static_cast<int32_t>(a < b ? a : b);
}

// A week's value is its total plus 1000 per bonus minus 1000 per malus: a total of 40, bonus 2 and
// malus 1 give 1040. Each call overwrites the shared valeur_. Week w is at index w - 1.
void TEvaluationCours::ValeursSemaines(const TypePlace& p, const TypeDomaine& semaines, int64_t (&valeurs)[52]) {
  ValoriserPlace(p, *valeur_);
  for (int64_t& v : valeurs) v = 0;
  BoucleSemaines(semaines, [&](int w) {
    valeurs[w - 1] = int64_t(valeur_->Ligne(kLigneTotal, w)) + 1000 * int64_t(valeur_->Ligne(kLigneBonus, w)) -
                     1000 * int64_t(valeur_->Ligne(kLigneMalus, w));
  });
}

namespace {

// The defaults describe a candidate that any possible place beats.
struct TCandidatReference {
  bool Impossible = true;
  int32_t Semaines = 0;
  int32_t Preferees = 0;
  int32_t Genre = 0;
  int32_t Distance = 0;
  TypePlace Place = kPlaceNulle;
  TypeDomaine Domaine;
  bool TotalCalcule = false;
  int64_t Total = 0;
};

}  // namespace

// Returns true only if a possible place with at least one week was found. A place with no week
// chosen is not Impossible, so place can be set while the result is false. When all candidates are
// impossible, place is null but semaines still holds the best one's weeks.
bool TEvaluationCours::RechercherMeilleurePlace(const TypeDomaine& demandees, int32_t requis,
                                                TIntegerParSemaineParPlace* valeurs, TypeDomaineParPlace* impossibles,
                                                TypeDomaineParPlace* choisies, TypeDomaine& semaines,
                                                TypePlace& place, const std::vector<int32_t>& preferes,
                                                bool secondePasse) {
  // Set before the first ChoisirDomaine, because the mobile evaluator's limit is taken from it
  // when the evaluators are collected.
  NombreSemainesRequis = requis;
  TContexteEvalCours& ctx = Contexte();
  const TypeRectanglePlaces& grille = ctx.Master().Grille;
  const TypeCoursMemoire& cours = ctx.EnregistrementCours;
  const TypePlace courante = ctx.Master().GetPlace(static_cast<int32_t>(cours.Place));
  const TypeDomaine preferees = SemainesPreferees();
  TCandidatReference meilleur;
  meilleur.Distance = grille.Hauteur;
  auto total = [&](TCandidatReference& c) {
    if (!c.TotalCalcule) {
      int64_t v[52];
      ValeursSemaines(c.Place, c.Domaine, v);
      c.Total = 0;
      BoucleSemaines(c.Domaine, [&](int w) { c.Total += v[w - 1]; });
      c.TotalCalcule = true;
    }
    return c.Total;
  };
  // A strict comparison: on a full tie the place met first stays, which is the earliest day, then
  // the earliest hour.
  auto meilleurQue = [&](TCandidatReference& x, TCandidatReference& b) {
    if (!x.Impossible && b.Impossible) return true;
    if (x.Impossible != b.Impossible) return false;
    if (x.Semaines != b.Semaines) return x.Semaines > b.Semaines;
    if (x.Preferees != b.Preferees) return x.Preferees > b.Preferees;
    const int64_t tx = total(x), tb = total(b);
    if (tx != tb) return tx > tb;
    if (x.Genre != b.Genre) return x.Genre > b.Genre;
    return x.Distance < b.Distance;
  };
  const TypeRectanglePlaces& r = ctx.RectangleDebuts;
  if (!demandees.EstVide() && !EstRectangleVide(r)) {
    for (int32_t j = r.Premiere.Jour; j <= r.Derniere.Jour; ++j)
      for (int32_t h = r.Premiere.Heure; h <= r.Derniere.Heure; ++h) {
        const TypePlace q{j, h};
        TypeDomaine c, i;
        ChoisirDomaine(q, demandees, c, i, false);
        // For a course already placed, a choice that is short of the required weeks is made again
        // in completing mode, replacing both domains. If that leaves nothing, every week demanded
        // is recorded as impossible.
        if (secondePasse && !c.EstVide() && !EstPlaceNulle(courante) && CompterSemaines(c) < requis) {
          ChoisirDomaine(q, demandees, c, i, true);
          if (c.EstVide()) i = demandees;
        }
        if (impossibles && !EstRectangleVide(impossibles->Rectangle)) impossibles->SetDomaine(q, i);
        if (choisies && !EstRectangleVide(choisies->Rectangle)) choisies->SetDomaine(q, c);
        TCandidatReference x;
        // The choice keeps to one category, so a chosen week that is also impossible means that no
        // free week was available here.
        x.Impossible = (c.Bits & i.Bits & kSemainesValides) != 0;
        x.Semaines = CompterSemaines(c);
        x.Preferees = CompterSemaines(TypeDomaine{c.Bits & preferees.Bits});
        const int32_t indice = IndiceGrille(q, grille.Largeur, grille.Hauteur);
        x.Genre = 0;
        if (q.Jour == courante.Jour && q.Heure == courante.Heure) x.Genre = 1;
        // A preferred place ranks 2 and overrides the 1 of the current place.
        for (int32_t k : preferes)
          if (k == indice) x.Genre = 2;
        x.Distance = DistanceDemiJournee(q.Heure, ctx.Duree);
        x.Place = q;
        x.Domaine = c;
        if (meilleurQue(x, meilleur)) meilleur = x;
        if (valeurs) {
          int64_t v[52];
          ValeursSemaines(q, c, v);
          int32_t v32[52];
          for (int w = 0; w < 52; ++w) v32[w] = static_cast<int32_t>(v[w]);
          valeurs->SetValeurs(q, v32);
        }
      }
  }
  NombreSemainesRequis = 0;
  place = meilleur.Impossible ? kPlaceNulle : meilleur.Place;
  semaines = meilleur.Domaine;
  return meilleur.Semaines > 0 && !meilleur.Impossible;
}

// ---------------------------------------------------------------- evaluators

TEvaluation* TEvaluateur::Evaluer(uint32_t cours, TContexteMasterTQ* master, int32_t duree) {
  TEvaluation* evaluation = CreerEvaluation(CreerContexte(cours, master, duree));
  InstancierContraintes(*evaluation, false);
  return evaluation;
}

// The order matters: the classes first state the cousins they require, the context is then built
// from that, and only then are constraints initialised on it. A constraint whose Initialiser
// returns false has nothing to say about this course and is deleted.
void TEvaluateur::InstancierContraintes(TEvaluation& evaluation, bool drapeau) {
  TContexteEvalCours& ctx = evaluation.Contexte();
  ctx.Cousinages.Vider();
  for (const TClasseContrainte* c : classes_)
    if (c->Requiert) c->Requiert(&ctx);
  ConstruireContexte(ctx, drapeau);
  for (const TClasseContrainte* c : classes_) {
    TContrainteEval* k = c->Creer();
    if (k->Initialiser(ctx)) evaluation.AjouterContrainte(k);
    else delete k;
  }
  evaluation.Compacter();
}

std::span<const TClasseContrainte* const> ClassesContraintesCours() { return SlotsReference(); }

// A rank outside 0 to 19 is ignored, and a second declaration at the same rank replaces the first.
void DeclarerClasseContrainte(int rang, const TClasseContrainte* classe) {
  if (rang >= 0 && rang < kNombreClassesContraintes) SlotsReference()[static_cast<size_t>(rang)] = classe;
}

std::vector<const TClasseContrainte*> TEvaluateurCours::Sauf(const std::vector<const TClasseContrainte*>& sauf) {
  std::vector<const TClasseContrainte*> restants = sauf, classes;
  for (const TClasseContrainte* c : ClassesContraintesCours()) {
    if (!c) continue;
    auto it = std::find(restants.begin(), restants.end(), c);
    // Erasing the match makes each exclusion count once: slots A, B, A without A leave B, A.
    if (it != restants.end()) restants.erase(it);
    else classes.push_back(c);
  }
  return classes;
}

TEvaluateurCours* TEvaluateurCours::CreerLeger() {
  std::vector<const TClasseContrainte*> classes;
  for (int rang : {0, 1})
    if (const TClasseContrainte* c = ClassesContraintesCours()[static_cast<size_t>(rang)]) classes.push_back(c);
  // The extra 0 selects the private constructor, which takes the list as the classes to use. The
  // public one would read it as the classes to leave out.
  return new TEvaluateurCours(std::move(classes), 0);
}

TContexteEvalCours* TEvaluateurCours::CreerContexte(uint32_t cours, TContexteMasterTQ* master, int32_t duree) {
  // A length of 0 stands for the course's own length.
  if (duree == 0) {
    TypeCoursMemoire c;
    TCours::Lire(cours, c);
    duree = static_cast<int32_t>(c.Duree);
  }
  return new TContexteEvalCours(std::unique_ptr<TContexteMasterTQ>(master), duree, cours);
}

TEvaluation* TEvaluateurCours::CreerEvaluation(TContexteEvalCours* contexte) { return new TEvaluationCours(contexte); }

}  // namespace tq::reference
