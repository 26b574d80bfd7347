/*
 * Records why a place is refused to a course, and what the place is worth week by week. Adding an
 * entry yields its index, and that index is then used to chain obstructing courses to the entry;
 * emptying the diagnostic ends the life of indices and chains together. The set of symptoms is
 * kept in step with the entries, so questions about blocking need no walk, while questions about
 * one week do walk them. Values go into a row per category and, weighted, into a total row in the
 * same pass, which is the row that comparisons and totals read.
 */
#include "evaluator/tests/reference/diagnostic_reference.h"

#include "evaluator/tests/reference/par_place_reference.h"

namespace tq::reference {

namespace {

// Reduces a 64-bit sum modulo 2^32, so counters wrap instead of overflowing a signed integer:
// 2147483647 + 1 becomes -2147483648.
int32_t Enroule(int64_t x) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(x))); }

}  // namespace

void TDiagnosticPlaceBasic::Vider() {
  nombre_ = 0;
  // The old entries stay in the array with pointers to released cells. Only nombre_ keeps them out
  // of reach, and Ajouter overwrites a slot whole before it counts again.
  allocateur_.Liberer();
}

int32_t TDiagnosticPlaceBasic::Ajouter(const TypeDiagnostic& entree) {
  if (!EstSymptomeValide(entree.Symptome)) return -1;
  if (nombre_ == static_cast<int32_t>(entrees_.size())) entrees_.resize(entrees_.size() + 10);
  TypeDiagnostic& e = entrees_[static_cast<size_t>(nombre_)];
  e = entree;
  e.Domaine.Bits &= kSemainesValides;
  // The caller's chain is not taken over: an entry starts with none, so its list holds only cells
  // from this object's allocator.
  e.NombreGenants = 0;
  e.Genants = nullptr;
  return nombre_++;
}

void TDiagnosticPlaceBasic::GetListe(TypeListeDiagnostics& liste) {
  // Without the trim the copy would include spare slots. The copied entries still point to this
  // object's cells, so their chains are valid only until the next Vider.
  entrees_.resize(static_cast<size_t>(nombre_));
  liste = entrees_;
}

void TDiagnosticPlace::Vider() {
  TDiagnosticPlaceBasic::Vider();
  Symptomes = 0;
  // DomaineInitial must be set before this runs, which is why the constructor of
  // TDiagnosticPlaceCours assigns it first.
  DomaineDiagnostic = DomaineInitial;
}

int32_t TDiagnosticPlace::Ajouter(const TypeDiagnostic& entree) {
  const int32_t i = TDiagnosticPlaceBasic::Ajouter(entree);
  if (i >= 0) Symptomes |= EnsembleSymptome(entree.Symptome);
  return i;
}

// Wishes do not block: a set holding only DAucune, DVoeuCours or DVoeuRessource, or nothing, gives
// true.
bool TDiagnosticPlace::EstSansBlocage() const {
  for (int k = 0; k < kNombreSymptomes; ++k) {
    const auto s = static_cast<TypeSymptome>(k);
    if (ContientSymptome(Symptomes, s) && s != TypeSymptome::DAucune && s != TypeSymptome::DVoeuCours &&
        s != TypeSymptome::DVoeuRessource)
      return false;
  }
  return true;
}

void TDiagnosticPlace::AjouterGenant(int32_t indice, uint32_t numero, int32_t valeur, const TypeDomaine& semaines) {
  // A refused Ajouter returns -1, and it ends here, so callers can pass its result on unchecked.
  if (indice < 0 || indice >= nombre_) return;
  TypeDiagnostic& e = entrees_[static_cast<size_t>(indice)];
  TInfoGenant* g = allocateur_.Nouveau();
  g->Domaine = semaines.Bits & kSemainesValides;
  g->Numero = numero;
  g->Valeur = valeur;
  // Insertion at the head reverses the order: courses 12 then 15 are read back as 15, 12.
  g->Suivant = e.Genants;
  e.Genants = g;
  ++e.NombreGenants;
}

void TDiagnosticPlace::AjouterHorsGrille() {
  TypeDiagnostic e;
  e.Symptome = TypeSymptome::DHorsGrille;
  e.Domaine = TypeDomaine{kSemainesValides};
  Ajouter(e);
}

std::string TDiagnosticPlace::Texte() const {
  std::string t = "[";
  for (int k = 0; k < kNombreSymptomes; ++k) {
    if (!ContientSymptome(Symptomes, static_cast<TypeSymptome>(k))) continue;
    if (t.size() > 1) t += ", ";
    t += NomSymptome(static_cast<TypeSymptome>(k));
  }
  return t + "]";
}

TDiagnosticPlaceCours::TDiagnosticPlaceCours(const TypeDomaine& semaines) {
  DomaineInitial = TypeDomaine{semaines.Bits & kSemainesValides};
  Vider();
}

void TDiagnosticPlaceCours::GroupesSemaine(int semaine, bool (&groupes)[3]) const {
  TypeSymptomes s = 0;
  for (int32_t i = 0; i < nombre_; ++i) {
    const TypeDiagnostic& e = entrees_[static_cast<size_t>(i)];
    // Week w is bit w. The range test comes first so that the shift stays within the 64 bits; a
    // week outside 1 to 52 leaves all three groups false.
    if (semaine >= 1 && semaine <= 52 && (e.Domaine.Bits >> semaine & 1)) s |= EnsembleSymptome(e.Symptome);
  }
  groupes[0] = (s & kSymptomesGroupeCours) != 0;
  groupes[1] = (s & kSymptomesGroupeRessource) != 0;
  groupes[2] = (s & kSymptomesGroupeFerie) != 0;
}

void AjouterDiagnosticCousinSemaines(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin,
                                     const TypeDomaine& semaines) {
  TypeDiagnostic e;
  e.Cause = cousin.Relation;
  e.Symptome = symptome;
  e.Domaine = semaines;
  const int32_t i = diagnostic.Ajouter(e);
  diagnostic.AjouterGenant(i, cousin.CoursCousin, 1, semaines);
}

void AjouterDiagnosticCousin(TDiagnosticPlace& diagnostic, TypeSymptome symptome, const TCousinage& cousin) {
  AjouterDiagnosticCousinSemaines(diagnostic, symptome, cousin, cousin.Domaine);
}

// ---------------------------------------------------------------- values

TValeurPlaceCours::TValeurPlaceCours(const TPoidsValeurs* poids) : poids_(poids ? *poids : TPoidsValeurs{}) {
  Reinitialiser();
}

void TValeurPlaceCours::Reinitialiser() {
  for (auto& ligne : lignes_)
    for (int32_t& v : ligne) v = 0;
}

int64_t TValeurPlaceCours::Comparer(const TValeurPlaceCours& autre, const TypeDomaine& semaines) const {
  int64_t somme = 0;
  // Positive when the other value has the larger totals: 3 here against 5 there adds 2 for that
  // week.
  BoucleSemaines(semaines, [&](int w) { somme += int64_t(autre.lignes_[7][w - 1]) - lignes_[7][w - 1]; });
  return somme;
}

void TValeurPlaceCours::AjouterValeur(int32_t n, int categorie, const TypeDomaine& semaines) {
  if (categorie < 0 || categorie > 7) return;
  BoucleSemaines(semaines, [&](int w) {
    lignes_[categorie][w - 1] = Enroule(int64_t(lignes_[categorie][w - 1]) + n);
    const int64_t produit = int64_t(n) * poids_.Poids[categorie];
    // The sign of the product decides here: -2 with weight 3 leaves the total alone.
    // AjouterValeurs tests the weight only, so there a negative value lowers the total.
    if (produit > 0) lignes_[7][w - 1] = Enroule(int64_t(lignes_[7][w - 1]) + produit);
  });
}

void TValeurPlaceCours::AjouterValeurs(const int32_t (&valeurs)[52], int categorie, const TypeDomaine& semaines) {
  if (categorie < 0 || categorie > 7) return;
  BoucleSemaines(semaines, [&](int w) {
    lignes_[categorie][w - 1] = Enroule(int64_t(lignes_[categorie][w - 1]) + valeurs[w - 1]);
    if (poids_.Poids[categorie] > 0)
      lignes_[7][w - 1] = Enroule(int64_t(lignes_[7][w - 1]) + int64_t(poids_.Poids[categorie]) * valeurs[w - 1]);
  });
}

void TValeurPlaceCours::AjouterMalusBonus(const TypeDomaine& malus, const TypeDomaine& bonus) {
  // Malus and bonus only count occurrences per week; the total row does not move.
  BoucleSemaines(malus, [&](int w) { lignes_[8][w - 1] = Enroule(int64_t(lignes_[8][w - 1]) + 1); });
  BoucleSemaines(bonus, [&](int w) { lignes_[9][w - 1] = Enroule(int64_t(lignes_[9][w - 1]) + 1); });
}

void TValeurPlaceCours::GetTotaux(int32_t (&totaux)[52]) const {
  for (int w = 0; w < 52; ++w) totaux[w] = lignes_[7][w];
}

int32_t TValeurPlaceCours::Ligne(int ligne, int semaine) const {
  if (ligne < 0 || ligne > 9 || semaine < 1 || semaine > 52) return 0;
  return lignes_[ligne][semaine - 1];
}

}  // namespace tq::reference
