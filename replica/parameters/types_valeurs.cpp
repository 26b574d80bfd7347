/*
 * Fixed arrays of 32-bit values, one slot per week or per month, which are filled, added and
 * summed over a chosen set of periods. Weeks are chosen by a domain and months by a bit mask; both
 * count from 1, so period n is stored in slot n - 1. RemplirSelonSemaines links the two by
 * spreading a weekly value over the months in which the weeks fall. Small helpers for week domains
 * close the file.
 */
#include "replica/parameters/types_valeurs.h"

#include <algorithm>

#include "replica/parameters/jour_tq.h"

namespace tq {

namespace {

// Sums and additions wrap around as the 32-bit values of the records do.
int32_t Additionner(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, so the sum is done unsigned: 2147483647 plus 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// ---- per week ---------------------------------------------------------------------

void TFixedArrayOfValeurHebdomadaire::Vider() { std::fill(std::begin(valeurs_), std::end(valeurs_), 0); }

void TFixedArrayOfValeurHebdomadaire::Copier(const TFixedArrayOfValeurHebdomadaire& autre) {
  std::copy(std::begin(autre.valeurs_), std::end(autre.valeurs_), valeurs_);
}

// Weeks outside the domain end at zero, unlike Ajouter, which leaves them untouched.
void TFixedArrayOfValeurHebdomadaire::Remplir(int32_t valeur, const TypeDomaineHebdomadaire& domaine) {
  Vider();
  for (int s = 1; s <= kNombreSemaines; ++s)
    if (domaine.Contient(s)) valeurs_[s - 1] = valeur;
}

void TFixedArrayOfValeurHebdomadaire::Ajouter(const TFixedArrayOfValeurHebdomadaire& autre,
                                              const TypeDomaineHebdomadaire& domaine) {
  for (int s = 1; s <= kNombreSemaines; ++s)
    if (domaine.Contient(s)) valeurs_[s - 1] = Additionner(valeurs_[s - 1], autre.valeurs_[s - 1]);
}

int32_t TFixedArrayOfValeurHebdomadaire::Somme(const TypeDomaineHebdomadaire& domaine) const {
  int32_t somme = 0;
  for (int s = 1; s <= kNombreSemaines; ++s)
    if (domaine.Contient(s)) somme = Additionner(somme, valeurs_[s - 1]);
  return somme;
}

// Keeps only weeks with a value above zero; a negative value is left out just as zero is.
TypeDomaineHebdomadaire TFixedArrayOfValeurHebdomadaire::GetDomaineNonNul(const TypeDomaineHebdomadaire& domaine) const {
  TypeDomaineHebdomadaire resultat;
  for (int s = 1; s <= kNombreSemaines; ++s)
    if (domaine.Contient(s) && valeurs_[s - 1] > 0) resultat.Inclure(s);
  return resultat;
}

// ---- per month --------------------------------------------------------------------

void TFixedArrayOfValeurMensuelle::Vider() { std::fill(std::begin(valeurs_), std::end(valeurs_), 0); }

void TFixedArrayOfValeurMensuelle::Copier(const TFixedArrayOfValeurMensuelle& autre) {
  std::copy(std::begin(autre.valeurs_), std::end(autre.valeurs_), valeurs_);
}

// Month m is bit m of the mask, and bit 0 is not used: a mask of 6 selects months 1 and 2.
void TFixedArrayOfValeurMensuelle::Ajouter(const TFixedArrayOfValeurMensuelle& autre, TypeMasqueMois masque) {
  for (int m = 1; m <= kNombreMois; ++m)
    if (masque >> m & 1) valeurs_[m - 1] = Additionner(valeurs_[m - 1], autre.valeurs_[m - 1]);
}

int32_t TFixedArrayOfValeurMensuelle::Somme(TypeMasqueMois masque) const {
  int32_t somme = 0;
  for (int m = 1; m <= kNombreMois; ++m)
    if (masque >> m & 1) somme = Additionner(somme, valeurs_[m - 1]);
  return somme;
}

void TFixedArrayOfValeurMensuelle::RemplirSelonSemaines(int32_t valeur, const TypeDomaineHebdomadaire& domaine,
                                                        int indiceJour, TDateTime premiereDate) {
  Vider();
  // A negative day index leaves the array all zero, since it has just been cleared.
  if (indiceJour < 0) return;
  // Month 1 is the month of this day, not that of premiereDate: from 30 September with an index of
  // 1, it is October.
  const TDateTime jour = premiereDate + indiceJour;
  int annee0, mois0, j;
  DecoderDate(jour, annee0, mois0, j);
  for (int s = 1; s <= TFixedArrayOfValeurHebdomadaire::kNombreSemaines; ++s) {
    if (!domaine.Contient(s)) continue;
    int annee, mois;
    DecoderDate(jour + 7.0 * (s - 1), annee, mois, j);
    // Counts months across the year end. From 4 September, week 5 falls on 2 October and gives 2,
    // and a week in January gives 12 - 8 + 1 = 5. Weeks of the same month add up: a value of 2
    // over weeks 1 to 4 puts 8 in month 1.
    int m = (annee - annee0) * 12 + (mois - mois0) + 1;
    if (s == 52 && m == 1) m = 13;
    if (EstMois(m)) valeurs_[m - 1] = Additionner(valeurs_[m - 1], valeur);
  }
}

void TFixedArrayOfValeurMensuelleTQ::RemplirSelonSemaines(int32_t valeur, const TypeDomaineHebdomadaire& domaine,
                                                          bool sansJour, int jour, TDateTime premiereDate) {
  // Without a day there is no date to place the weeks by, so every month stays at zero.
  if (sansJour) return Vider();
  TFixedArrayOfValeurMensuelle::RemplirSelonSemaines(valeur, domaine, TJourTQ::GetIndiceJour(jour), premiereDate);
}

// ---- week domains -----------------------------------------------------------------

void AjouterDomaineDansListe(TListeDomaines& liste, const TypeDomaine& domaine) { liste.Ajouter(domaine); }

void ListeDomainesVersTableau(const TListeDomaines& liste, std::vector<TypeDomaine>& tableau) {
  liste.GetTableau(tableau);
}

// Overwrites the existing elements without changing their number; an empty table stays empty.
void TTableauDomaine::Remplir(const TypeDomaine& domaine) { std::fill(domaines_.begin(), domaines_.end(), domaine); }

}  // namespace tq
