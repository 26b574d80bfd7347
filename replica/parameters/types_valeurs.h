// Small value types of the timetable model: one integer per week or per
// month of the school year, bit sets in 32-bit words, the byte form of a set
// of resource genres, a growable list and a fixed array of week domains.
//
// The arrays hold weeks 1 to 52 and months 1 to 13 (counted from the month
// of the year's first date). Domains may carry weeks 0 and 53 to 55 and month
// masks bits 0, 14 and 15: every operation ignores them (reads give 0,
// writes do nothing), so that no index leaves an array.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/containers/template_liste.h"
#include "base/core/objet.h"
#include "base/domaines/type_domaine.h"
#include "base/meta/classes_finalisables.h"
#include "base/temps/date_heure.h"

namespace tq {

class TFixedArrayOfValeurHebdomadaire : public TObject {
 public:
  TQ_CLASSE(TFixedArrayOfValeurHebdomadaire, TObject)
  static constexpr int kNombreSemaines = 52;

  int32_t GetValeur(int semaine) const { return EstSemaine(semaine) ? valeurs_[semaine - 1] : 0; }
  void SetValeur(int semaine, int32_t valeur) {
    if (EstSemaine(semaine)) valeurs_[semaine - 1] = valeur;
  }
  void Vider();
  void Copier(const TFixedArrayOfValeurHebdomadaire& autre);
  // Empties the array, then gives valeur to every week of domaine.
  void Remplir(int32_t valeur, const TypeDomaineHebdomadaire& domaine);
  // Adds the other array's values on the weeks of domaine.
  void Ajouter(const TFixedArrayOfValeurHebdomadaire& autre, const TypeDomaineHebdomadaire& domaine);
  int32_t Somme(const TypeDomaineHebdomadaire& domaine) const;
  // The weeks of domaine whose value is above 0.
  TypeDomaineHebdomadaire GetDomaineNonNul(const TypeDomaineHebdomadaire& domaine) const;

 private:
  static bool EstSemaine(int semaine) { return semaine >= 1 && semaine <= kNombreSemaines; }
  int32_t valeurs_[kNombreSemaines] = {};
};

// A month mask: bit m selects month m (1 to 13).
using TypeMasqueMois = uint16_t;

class TFixedArrayOfValeurMensuelle : public TObject {
 public:
  TQ_CLASSE(TFixedArrayOfValeurMensuelle, TObject)
  static constexpr int kNombreMois = 13;

  int32_t GetValeur(int mois) const { return EstMois(mois) ? valeurs_[mois - 1] : 0; }
  void SetValeur(int mois, int32_t valeur) {
    if (EstMois(mois)) valeurs_[mois - 1] = valeur;
  }
  void Vider();
  void Copier(const TFixedArrayOfValeurMensuelle& autre);
  void Ajouter(const TFixedArrayOfValeurMensuelle& autre, TypeMasqueMois masque);
  int32_t Somme(TypeMasqueMois masque) const;
  // Empties the array; then, for a day index of 0 or more, adds valeur to the
  // month of each week of domaine, the week's day being premiereDate +
  // indiceJour + 7 x (week - 1). Week 52 falling in month 1 counts in month 13.
  void RemplirSelonSemaines(int32_t valeur, const TypeDomaineHebdomadaire& domaine, int indiceJour,
                            TDateTime premiereDate);

 private:
  static bool EstMois(int mois) { return mois >= 1 && mois <= kNombreMois; }
  int32_t valeurs_[kNombreMois] = {};
};

class TFixedArrayOfValeurMensuelleTQ : public TFixedArrayOfValeurMensuelle {
 public:
  TQ_CLASSE(TFixedArrayOfValeurMensuelleTQ, TFixedArrayOfValeurMensuelle)
  using TFixedArrayOfValeurMensuelle::RemplirSelonSemaines;
  // sansJour: the array is only emptied; otherwise jour is 1 (Monday) to 7.
  void RemplirSelonSemaines(int32_t valeur, const TypeDomaineHebdomadaire& domaine, bool sansJour, int jour,
                            TDateTime premiereDate);
};

// Bit n of a set held in 32-bit words is bit n mod 32 of word n div 32; a bit
// beyond the words given is never set nor changed.
class TMethodesBitSet : public TClasseNonInstanciable {
 public:
  static void Inclure(uint16_t n, std::span<uint32_t> mots) {
    if (n / 32u < mots.size()) mots[n / 32u] |= 1u << (n % 32u);
  }
  static void Exclure(uint16_t n, std::span<uint32_t> mots) {
    if (n / 32u < mots.size()) mots[n / 32u] &= ~(1u << (n % 32u));
  }
  static bool Contient(uint16_t n, std::span<const uint32_t> mots) {
    return n / 32u < mots.size() && (mots[n / 32u] >> (n % 32u) & 1u) != 0;
  }
};

enum class TypeGenreRessource : uint8_t { Professeur = 0, Groupe = 1, Classe = 2, TD = 3, Option = 4, Salle = 5 };

// Bit k for the genre k.
using TypeListeGenreRessource = uint8_t;

class TMethodesListeGenreRessource : public TClasseNonInstanciable {
 public:
  static int32_t EnsembleVersEntier(TypeListeGenreRessource genres) { return genres; }
  // The low byte.
  static TypeListeGenreRessource EntierVersEnsemble(int32_t valeur) {
    return static_cast<TypeListeGenreRessource>(valeur);
  }
};

// A growable list of 8-byte week domains, shared copy-on-write; its storage
// takes 20 entries first, then grows by half plus one (20, 31, 47 ...).
using TListeDomaines = TEMPLATE_LISTE<TypeDomaine>;
void AjouterDomaineDansListe(TListeDomaines& liste, const TypeDomaine& domaine);
// The list's entries.
void ListeDomainesVersTableau(const TListeDomaines& liste, std::vector<TypeDomaine>& tableau);

// An array of 8-byte week domains whose length is fixed at creation, each
// entry empty at first; indexes from 0 (ERangeError outside).
class TTableauDomaine : public TObject {
 public:
  TQ_CLASSE(TTableauDomaine, TObject)
  explicit TTableauDomaine(int32_t nombre) : domaines_(nombre > 0 ? static_cast<size_t>(nombre) : 0) {}

  int32_t Nombre() const { return static_cast<int32_t>(domaines_.size()); }
  TypeDomaine GetDomaine(int32_t index) const { return domaines_[Verifier(index)]; }
  void SetDomaine(int32_t index, const TypeDomaine& domaine) { domaines_[Verifier(index)] = domaine; }
  void Remplir(const TypeDomaine& domaine);

 private:
  size_t Verifier(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= domaines_.size()) ErreurIndexListe();
    return static_cast<size_t>(index);
  }
  std::vector<TypeDomaine> domaines_;
};

}  // namespace tq
