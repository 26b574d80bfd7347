/*
 * Evaluates the places of a course and searches for the best one. An evaluator builds the context,
 * then the constraints that read it; the evaluation runs these over a place to fill either a
 * diagnostic or a value. ChoisirDomaine turns those results into a set of weeks through domain
 * evaluators, which are prepared for one place at a time. RechercherMeilleurePlace repeats that
 * choice over the start rectangle and keeps the best candidate. The value object and the
 * evaluators' state are reused from place to place, so results must be read or copied before the
 * next place is handled.
 */
#include "evaluator/engine/evaluation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "model/settings/parametres_demi_pension.h"
#include "replica/base/application_netlib.h"
#include "replica/base/net_base.h"

namespace tq {

namespace {

// A function's static is built on first use, so a class declared during static initialisation
// finds the table ready, whatever the order of the translation units. Ranks not declared stay
// null.
std::array<const TClasseContrainte*, kNombreClassesContraintes>& SlotsContraintes() {
  static std::array<const TClasseContrainte*, kNombreClassesContraintes> slots{};
  return slots;
}

int SemainesComptees(const TypeDomaine& d) { return std::popcount(d.Bits & kSemainesValides); }

}  // namespace

// ------------------------------------------------------------ domain evaluators

TEvaluateurDomainePossibilite::TEvaluateurDomainePossibilite(TEvaluation& evaluation)
    : evaluation_(evaluation),
      diagnostic_(evaluation.CreerDiagnostic()),
      diagnosticCours_(dynamic_cast<const TDiagnosticPlaceCours*>(diagnostic_.get())) {
  // Filling the bytes with -1 marks each week's category as not yet computed.
  std::memset(categories_, -1, sizeof categories_);
}

TEvaluateurDomainePossibilite::~TEvaluateurDomainePossibilite() = default;

void TEvaluateurDomainePossibilite::Preparer(const TypePlace& p, const TypeDomaine& semaines) {
  premiere_ = -1;
  std::memset(categories_, -1, sizeof categories_);
  // Set before Vider, which copies it into DomaineDiagnostic. The diagnostic is then already
  // empty, hence the true given to EvaluerPlace.
  diagnostic_->DomaineInitial = semaines;
  diagnostic_->Vider();
  evaluation_.EvaluerPlace(p, *diagnostic_, true);
}

// Computes a week's category on first request and keeps it until the next Preparer. It is 0 when
// no group holds the week, otherwise 2, 3 or 4 for groups 0, 1 and 2. The loop lets the last group
// win: a week in groups 0 and 2 gets 2, then 4.
int TEvaluateurDomainePossibilite::Categorie(int semaine) {
  if (semaine < 1 || semaine > 52) return 0;
  int8_t& c = categories_[semaine];
  if (c < 0) {
    bool groupes[3] = {};
    diagnostic_->GroupesSemaine(semaine, groupes);
    c = 0;
    for (int g = 0; g < 3; ++g)
      if (groupes[g]) c = static_cast<int8_t>(g + 2);
  }
  return c;
}

bool TEvaluateurDomainePossibilite::MasquesCategories(uint64_t (&masques)[3]) const {
  const TDiagnosticPlaceCours* d = diagnosticCours_;
  if (!d) return false;
  // A week takes the last group that holds it.
  masques[2] = d->SemainesGroupe(2);
  masques[1] = d->SemainesGroupe(1) & ~masques[2];
  // Both exclusions are needed, because masques[1] has already lost the weeks of masques[2]. A
  // week held by the three groups thus appears in masques[2] alone, and the masks never overlap.
  masques[0] = d->SemainesGroupe(0) & ~masques[1] & ~masques[2];
  return true;
}

// The first week asked about fixes the category, and the first week of another category ends the
// walk. This relies on ChoisirDomaine offering the weeks best score first.
int TEvaluateurDomainePossibilite::Accepter(int semaine, bool, const TypeDomaine&) {
  const int c = Categorie(semaine);
  if (premiere_ < 0) {
    premiere_ = c;
    return kAccepter;
  }
  return c == premiere_ ? kAccepter : kArreter;
}

int TEvaluateurDomaineMobile::Accepter(int, bool, const TypeDomaine& choisies) {
  // Counts the weeks chosen so far, not the one on offer. With NombreMax 2, the first two weeks
  // pass and the third ends the walk.
  const int n = SemainesComptees(choisies);
  if (n == NombreMax) return kArreter;
  return n > NombreMax ? kRefuser : kAccepter;
}

void TEvaluateurDomaineMeilleurePlace::Preparer(const TypePlace& p, const TypeDomaine& semaines) {
  evaluation_.ValeursSemaines(p, semaines, valeurs_);
}

// ------------------------------------------------------------ evaluation

TEvaluation::TEvaluation(std::unique_ptr<TContexteEvalCours> contexte) : contexte_(std::move(contexte)) {}

// The constraints and domain evaluators go before the context they read.
TEvaluation::~TEvaluation() {
  evaluateurs_.clear();
  contraintes_.clear();
}

void TEvaluation::AjouterContrainte(std::unique_ptr<TContrainteEval> contrainte) {
  // Makes room for twenty more constraints whenever the vector is full, so most additions move
  // nothing.
  if (contraintes_.capacity() == contraintes_.size()) contraintes_.reserve(contraintes_.size() + 20);
  contraintes_.push_back(std::move(contrainte));
}

// Returns whether the place is a permitted start, not whether it is free: a blocked place also
// gives true, and the obstacles are in the diagnostic. Pass dejaVide only when the diagnostic was
// just emptied.
bool TEvaluation::EvaluerPlace(const TypePlace& p, TDiagnosticPlace& diagnostic, bool dejaVide) {
  if (!dejaVide) diagnostic.Vider();
  const bool dansDebuts = RectangleContient(contexte_->RectangleDebuts, p);
  // With no week to judge, the constraints are skipped, and a place outside the rectangle gets no
  // entry either.
  if (diagnostic.DomaineDiagnostic.EstVide()) return dansDebuts;
  if (!dansDebuts) {
    diagnostic.AjouterHorsGrille();
    return false;
  }
  for (auto& c : contraintes_) EvaluerContrainte(*c, p, diagnostic);
  return true;
}

void TEvaluation::ValoriserPlace(const TypePlace& p, TValeurPlaceCours& valeur, bool dejaVide) {
  if (!dejaVide) valeur.Reinitialiser();
  // Outside the start rectangle the value stays as it was reset, without any constraint's share.
  if (!RectangleContient(contexte_->RectangleDebuts, p)) return;
  for (auto& c : contraintes_) c->Valoriser(p, valeur);
}

void TEvaluation::GetOccupationPlace(const TypePlace& p, TypeNumerosEtDomaines& liste) const {
  contexte_->GetOccupationPlace(p, liste);
}

void TEvaluation::EvaluateursDomaine(std::vector<std::unique_ptr<TEvaluateurDomaine>>& liste) {
  liste.push_back(std::make_unique<TEvaluateurDomainePossibilite>(*this));
}

std::span<const std::unique_ptr<TEvaluateurDomaine>> TEvaluation::CollecterEvaluateursDomaine() {
  // The list is built once, at the first choice of weeks. A constraint added later would not
  // contribute its evaluator.
  if (!collectes_) {
    collectes_ = true;
    EvaluateursDomaine(evaluateurs_);
    // The possibility evaluator is looked for in first position, so an override of
    // EvaluateursDomaine should call the base version before adding its own.
    premier_ = evaluateurs_.empty() ? nullptr : dynamic_cast<TEvaluateurDomainePossibilite*>(evaluateurs_[0].get());
    possibilite_ = evaluateurs_.size() == 1 ? premier_ : nullptr;
    for (auto& c : contraintes_)
      if (auto e = c->GetEvaluateurDomaine()) evaluateurs_.push_back(std::move(e));
  }
  return evaluateurs_;
}

// Chooses among the demanded weeks that the context also holds. impossibles receives the blocked
// ones, and choisies can overlap it when no free week exists; RechercherMeilleurePlace recognises
// an impossible place by that overlap.
void TEvaluation::ChoisirDomaine(const TypePlace& p, const TypeDomaine& demandees, TypeDomaine& choisies,
                                 TypeDomaine& impossibles, bool completer) {
  const TypeDomaine d = InterDomaines(demandees, contexte_->Domaine);
  impossibles = {};
  const auto evaluateurs = CollecterEvaluateursDomaine();
  for (const auto& e : evaluateurs) e->Preparer(p, d);
  // The possibility evaluator alone: the weeks of the best category present,
  // those of a blocking one impossible. The same answer as the walk below.
  uint64_t masques[3];
  // The size is tested again because constraints may have appended evaluators after possibilite_
  // was set.
  if (evaluateurs.size() == 1 && possibilite_ && possibilite_->MasquesCategories(masques)) {
    const uint64_t semaines = d.Bits & kSemainesValides;
    const uint64_t bloquees = semaines & (masques[0] | masques[1] | masques[2]);
    impossibles.Bits = bloquees;
    choisies.Bits = semaines & ~bloquees;
    // Reached with blocked weeks only if none is free. If group 0 holds weeks 1 and 2 and group 1
    // holds 3 and 4, the choice is 1 and 2 while the four are impossible.
    for (int k = 0; k < 3 && !choisies.Bits; ++k) choisies.Bits = semaines & masques[k];
    // choisies can be empty here only if d has no valid week, since each week of d is either free
    // or in one of the masks.
    if (completer && choisies.EstVide()) {
      const TypeDomaine possibles{demandees.Bits & ~impossibles.Bits & kSemainesValides};
      possibilite_->Completer(p, possibles, impossibles, demandees);
    }
    return;
  }
  // Best score first; equal scores by week (the order they are filed in).
  struct TSemaineNotee {
    int64_t Cle;
    int Semaine;
  };
  TSemaineNotee notees[52];
  int nombre = 0;
  PourChaqueSemaineValide(d, [&](int s) {
    // The score is the weighted sum over the evaluators. It is filed negated so that an ascending
    // sort puts the best first: scores 10, 40 and 10 for weeks 1, 2 and 3 give the order 2, 1, 3.
    int64_t score = 0;
    for (const auto& e : evaluateurs) score += e->Valeur(s) * e->Poids();
    notees[nombre++] = {-score, s};
    // The week is still filed, so an impossible week can be chosen if the evaluators accept it.
    if (score <= -2147483648LL) impossibles.Bits |= uint64_t{1} << s;
  });
  std::sort(notees, notees + nombre, [](const TSemaineNotee& a, const TSemaineNotee& b) {
    return a.Cle != b.Cle ? a.Cle < b.Cle : a.Semaine < b.Semaine;
  });
  choisies = {};
  for (int k = 0; k < nombre; ++k) {
    const int s = notees[k].Semaine;
    int reponse = TEvaluateurDomaine::kAccepter;
    // The first answer other than kAccepter decides, and the evaluators after it are not asked
    // about this week.
    for (const auto& e : evaluateurs) {
      reponse = e->Accepter(s, completer, choisies);
      if (reponse != TEvaluateurDomaine::kAccepter) break;
    }
    // Stopping leaves the method altogether, so the completion below is skipped even if nothing
    // was chosen. A refusal merely passes to the next week.
    if (reponse == TEvaluateurDomaine::kArreter) return;
    if (reponse == TEvaluateurDomaine::kAccepter) choisies.Bits |= uint64_t{1} << s;
  }
  if (completer && choisies.EstVide()) {
    const TypeDomaine possibles{demandees.Bits & ~impossibles.Bits & kSemainesValides};
    for (const auto& e : evaluateurs) e->Completer(p, possibles, impossibles, demandees);
  }
}

// ------------------------------------------------------------ course evaluation

TEvaluationCours::TEvaluationCours(std::unique_ptr<TContexteEvalCours> contexte) : TEvaluation(std::move(contexte)) {
  // During construction the call resolves to this class's CreerValeur, even if a derived class
  // redefines it.
  valeur_ = CreerValeur();
}

std::unique_ptr<TValeurPlaceCours> TEvaluationCours::CreerValeur() {
  return std::make_unique<TValeurPlaceCours>(&Poids);
}

std::unique_ptr<TDiagnosticPlace> TEvaluationCours::CreerDiagnostic() {
  // This type provides the masks that the short path of ChoisirDomaine needs. The obstructing
  // courses are counted but not kept.
  return std::make_unique<TDiagnosticPlaceCours>(Contexte().Domaine, false, Contexte().Arene());
}

void TEvaluationCours::EvaluateursDomaine(std::vector<std::unique_ptr<TEvaluateurDomaine>>& liste) {
  TEvaluation::EvaluateursDomaine(liste);
  const TypeCoursMemoire& c = Contexte().EnregistrementCours;
  if (!c.Mobile) return;
  const int32_t semaines = static_cast<int32_t>(c.NombreSemaines);
  // With 5 weeks in the course, a requirement of 3 gives 3, while 0 or 8 gives 5. It is read when
  // the list is built, so RechercherMeilleurePlace sets it before choosing any weeks.
  const int32_t nombreMax =
      NombreSemainesRequis > 0 && NombreSemainesRequis < semaines ? NombreSemainesRequis : semaines;
  liste.push_back(std::make_unique<TEvaluateurDomaineMobile>(nombreMax, SemainesPreferees()));
  liste.push_back(std::make_unique<TEvaluateurDomaineMeilleurePlace>(*this));
}

TypeDomaine TEvaluationCours::SemainesPreferees() const {
  const TypeCoursMemoire& c = Contexte().EnregistrementCours;
  return c.Mobile && c.Parente == CoursFils ? TypeDomaine{c.DomaineCours.Bits & kSemainesValides} : TypeDomaine{};
}

namespace {

// The half-board slot that starts are drawn to; none without the grouping.
std::optional<int64_t> PlaceDemiJourneeCourante() {
  const TNetBase* base = BaseCouranteExistante();
  const auto* dp = base && base->Parametres() ? dynamic_cast<const TParametresDemiPension*>(
                                                    base->Parametres()->Chercher(TParametresDemiPension::kNom))
                                              : nullptr;
  // A missing base, missing parameters or a missing section all leave dp null and end here, like a
  // grouping that is switched off.
  if (!dp || !dp->RegroupementAutourDP()) return std::nullopt;
  return int64_t{dp->PlaceDemiJournee()};
}

int32_t DistanceA(const std::optional<int64_t>& p, int32_t heure, int32_t duree) {
  if (!p) return heure;
  // Takes the nearer end of the course. For slot 20, a start at 12 lasting 4 gives 8 and 4, so 4.
  // Without a slot the start itself serves as the distance, which favours early starts.
  return static_cast<int32_t>(std::min(std::llabs(*p - heure), std::llabs(*p - heure - duree)));
}

}  // namespace

int32_t TEvaluationCours::DistanceDemiJournee(int32_t heure, int32_t duree) const {
  return DistanceA(PlaceDemiJourneeCourante(), heure, duree);
}

void TEvaluationCours::ValeursSemaines(const TypePlace& p, const TypeDomaine& semaines, int64_t (&valeurs)[52]) {
  // Overwrites valeur_, which TotalSemaines shares; the results are copied to the caller's array
  // before anyone else uses it.
  ValoriserPlace(p, *valeur_);
  std::fill(std::begin(valeurs), std::end(valeurs), 0);
  if (valeur_->EstVide()) return;
  PourChaqueSemaineValide(semaines, [&](int s) { valeurs[s - 1] = valeur_->ValeurSemaine(s); });
}

int64_t TEvaluationCours::TotalSemaines(const TypePlace& p, const TypeDomaine& semaines) {
  ValoriserPlace(p, *valeur_);
  if (valeur_->EstVide()) return 0;
  int64_t total = 0;
  PourChaqueSemaineValide(semaines, [&](int s) { total += valeur_->ValeurSemaine(s); });
  return total;
}

namespace {

// A place under comparison. The defaults lose to the first place examined: a possible one wins on
// Impossible, and an impossible one has at least one chosen week against 0.
struct TCandidatPlace {
  bool Impossible = true;
  int32_t Semaines = 0;
  int32_t Preferees = 0;
  int32_t Genre = 0;
  int32_t Distance = 0;
  TypePlace Place = kPlaceNulle;
  TypeDomaine Domaine;
  bool AvecTotal = false;
  int64_t Total = 0;
};

}  // namespace

bool TEvaluationCours::RechercherMeilleurePlace(const TypeDomaine& demandees, int32_t requis,
                                                TIntegerParSemaineParPlace* valeurs, TypeDomaineParPlace* impossibles,
                                                TypeDomaineParPlace* choisies, TypeDomaine& semaines,
                                                TypePlace& place, std::span<const int32_t> preferes,
                                                bool secondePasse) {
  // Stays in force during the search and returns to 0, meaning no requirement, at the end.
  NombreSemainesRequis = requis;
  TContexteEvalCours& ctx = Contexte();
  const TypeCoursMemoire& cours = ctx.EnregistrementCours;
  const TypePlace courante = ctx.Master().GetPlace(static_cast<int32_t>(cours.Place));
  const TypeDomaine preferees = SemainesPreferees();
  // Read once: the parameters do not change during a search.
  const std::optional<int64_t> demiJournee = PlaceDemiJourneeCourante();
  TCandidatPlace meilleur;
  meilleur.Distance = ctx.GetRectangleGrille().Hauteur;
  // Computes the total only when a comparison gets that far, then keeps it, since it runs the
  // constraints over the place again.
  auto total = [&](TCandidatPlace& c) {
    if (!c.AvecTotal) {
      c.Total = TotalSemaines(c.Place, c.Domaine);
      c.AvecTotal = true;
    }
    return c.Total;
  };
  // Criteria apply strictly in turn: a place with 10 weeks beats one with 8 whatever their totals.
  // On a complete tie the answer is false, so the place met first stays.
  auto meilleurQue = [&](TCandidatPlace& x, TCandidatPlace& b) {
    if (x.Impossible != b.Impossible) return !x.Impossible;
    if (x.Semaines != b.Semaines) return x.Semaines > b.Semaines;
    if (x.Preferees != b.Preferees) return x.Preferees > b.Preferees;
    const int64_t tx = total(x), tb = total(b);
    if (tx != tb) return tx > tb;
    if (x.Genre != b.Genre) return x.Genre > b.Genre;
    return x.Distance < b.Distance;
  };
  // An empty rectangle is treated like a null pointer: nothing is written to that result.
  const bool avecImpossibles = impossibles && !EstRectangleVide(impossibles->Rectangle);
  const bool avecChoisies = choisies && !EstRectangleVide(choisies->Rectangle);
  if (!demandees.EstVide()) {
    TypeIterateurPlaces it;
    it.Initialiser(ctx.RectangleDebuts);
    for (TypePlace q; it.Suivant(q);) {
      TypeDomaine c, i;
      ChoisirDomaine(q, demandees, c, i, false);
      // The second attempt concerns a course that already has a place, where some weeks were found
      // but fewer than required. If completing leaves none, the whole demand is reported as
      // impossible.
      if (secondePasse && !c.EstVide() && !EstPlaceNulle(courante) && SemainesComptees(c) < requis) {
        ChoisirDomaine(q, demandees, c, i, true);
        if (c.EstVide()) i = demandees;
      }
      // Done before moving on, because the next ChoisirDomaine prepares the evaluators for another
      // place.
      if (Suivi)
        if (const TDiagnosticPlace* d = DiagnosticChoix()) Suivi->Diagnostiquee(q, *d);
      if (avecImpossibles) impossibles->SetDomaine(q, i);
      if (avecChoisies) choisies->SetDomaine(q, c);
      TCandidatPlace x;
      // A place with no chosen week counts as possible here, and so ranks above an impossible one.
      x.Impossible = (c.Bits & i.Bits & kSemainesValides) != 0;
      x.Semaines = SemainesComptees(c);
      x.Preferees = SemainesComptees(InterDomaines(c, preferees));
      const int32_t indice = ctx.Master().GetIndice(q);
      // A preferred place scores 2 even when it is also the current one, which otherwise scores 1.
      x.Genre = std::find(preferes.begin(), preferes.end(), indice) != preferes.end() ? 2 : q == courante ? 1 : 0;
      x.Distance = DistanceA(demiJournee, q.Heure, ctx.Duree);
      x.Place = q;
      x.Domaine = c;
      // The copy takes the cached total along, so the best place is not valued again at each
      // comparison.
      if (meilleurQue(x, meilleur)) meilleur = x;
      if (valeurs) {
        int64_t v[52];
        // Weeks outside c are left at 0, so the table shows values for the chosen weeks alone.
        ValeursSemaines(q, c, v);
        int32_t v32[52];
        for (int s = 0; s < 52; ++s) v32[s] = static_cast<int32_t>(v[s]);
        valeurs->SetValeurs(q, v32);
      }
    }
  }
  NombreSemainesRequis = 0;
  place = meilleur.Impossible ? kPlaceNulle : meilleur.Place;
  semaines = meilleur.Domaine;
  // Semaines is tested too, because the best candidate may be possible yet have no week; place is
  // then set although the answer is false. An empty demand leaves the default candidate, hence a
  // null place and false.
  return meilleur.Semaines > 0 && !meilleur.Impossible;
}

// ------------------------------------------------------------ evaluators

std::unique_ptr<TEvaluation> TEvaluateur::Evaluer(uint32_t cours, std::unique_ptr<TContexteMaster> master,
                                                  int32_t duree) {
  auto evaluation = CreerEvaluation(CreerContexte(cours, std::move(master), duree));
  InstancierContraintes(*evaluation, false);
  return evaluation;
}

void TEvaluateur::InstancierContraintes(TEvaluation& evaluation, bool drapeau) {
  TContexteEvalCours& ctx = evaluation.Contexte();
  // The order matters: old cousins go first, then each class's optional Requiert sees the context
  // before it is built, and the constraints are initialised from the finished context.
  ctx.Cousinages.Vider();
  for (const TClasseContrainte* c : classes_)
    if (c->Requiert) c->Requiert(&ctx);
  ConstruireContexte(ctx, drapeau);
  for (const TClasseContrainte* c : classes_) {
    std::unique_ptr<TContrainteEval> k = c->Creer();
    // A constraint whose Initialiser answers false is destroyed here and costs nothing during the
    // evaluation.
    if (k->Initialiser(ctx)) evaluation.AjouterContrainte(std::move(k));
  }
  evaluation.Compacter();
}

std::span<const TClasseContrainte* const> ClassesContraintesCours() { return SlotsContraintes(); }

void DeclarerClasseContrainte(int rang, const TClasseContrainte* classe) {
  // A rank outside the table is ignored, and a second declaration at the same rank replaces the
  // first.
  if (rang >= 0 && rang < kNombreClassesContraintes) SlotsContraintes()[static_cast<size_t>(rang)] = classe;
}

std::vector<const TClasseContrainte*> TEvaluateurCours::ClassesSauf(std::span<const TClasseContrainte* const> sauf) {
  std::vector<const TClasseContrainte*> restants(sauf.begin(), sauf.end());
  std::vector<const TClasseContrainte*> classes;
  for (const TClasseContrainte* c : ClassesContraintesCours()) {
    if (!c) continue;
    // Each entry of sauf cancels one occurrence: excluding A from A, B, A leaves B, A. Rank order
    // is preserved.
    auto it = std::find(restants.begin(), restants.end(), c);
    if (it != restants.end()) restants.erase(it);
    else classes.push_back(c);
  }
  return classes;
}

std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreerLeger() {
  std::vector<const TClasseContrainte*> classes;
  // Keeps ranks 0 and 1 if declared, so the evaluator runs at most two constraints.
  for (int rang : {0, 1})
    if (const TClasseContrainte* c = ClassesContraintesCours()[static_cast<size_t>(rang)]) classes.push_back(c);
  return std::unique_ptr<TEvaluateurCours>(new TEvaluateurCours(std::move(classes), 0));
}

std::unique_ptr<TContexteEvalCours> TEvaluateurCours::CreerContexte(uint32_t cours,
                                                                    std::unique_ptr<TContexteMaster> master,
                                                                    int32_t duree) {
  // A duration of 0 asks for the course's own, read from its record.
  if (duree == 0) {
    TypeCoursMemoire c;
    TCours::Lire(cours, c);
    duree = static_cast<int32_t>(c.Duree);
  }
  return std::make_unique<TContexteEvalCours>(std::move(master), duree, cours);
}

std::unique_ptr<TEvaluation> TEvaluateurCours::CreerEvaluation(std::unique_ptr<TContexteEvalCours> contexte) {
  return std::make_unique<TEvaluationCours>(std::move(contexte));
}

}  // namespace tq
