// The family hour counters of a base: per teacher and per family (and
// sub-family) of the subjects the teacher teaches, the values per week and
// per month that the course walks add, for the apprenticeship family "CFA"
// and its sub-family "T1" in particular; the counter-control service reads
// them back by family and sub-family names.
//
// The counters exist between CreerCompteursFamille and LibererCompteursFamille
// (with the evaluation objects); without them nothing is added and every
// reader answers an empty array. The routines work on the current base.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"
#include "replica/parameters/types_valeurs.h"

namespace tq {

class TSupNetBase;

// Kind 1: the counters of a teacher; kind 0 is accepted with no teacher.
inline constexpr uint8_t kCompteurProfesseur = 1;
// Months 1 to 13.
inline constexpr TypeMasqueMois kTousLesMois = 0x3FFE;

struct TCompteurFamille {
  std::array<int32_t, 4> Totaux{};
  TFixedArrayOfValeurHebdomadaire HebdomadaireA, HebdomadaireB;
  TFixedArrayOfValeurMensuelle MensuelleA, MensuelleB;
};

class TCompteursFamille {
 public:
  // Index 1, unique: (kind, teacher, family, sub-family); sub-family 0 for
  // the family's total.
  using TCle = std::tuple<uint8_t, uint32_t, uint32_t, uint32_t>;

  const std::map<TCle, TCompteurFamille>& Compteurs() const { return compteurs_; }
  const TCompteurFamille* Chercher(const TCle& cle) const;
  // The record of the key, made empty when missing (cree then true).
  TCompteurFamille& Obtenir(const TCle& cle, bool& cree);
  // Index 2: the keys of the records of (family, sub-family), in the order of
  // kind and teacher.
  void ChercherParFamille(uint32_t famille, uint32_t sousFamille, std::vector<TCle>& cles) const;
  // Every record of (kind, teacher): its four arrays emptied, its totals 0.
  void ViderRessource(uint8_t genre, uint32_t ressource);
  // The apprenticeship families, sorted.
  std::vector<uint32_t>& FamillesCFA() { return famillesCFA_; }

 private:
  using TCle2 = std::tuple<uint32_t, uint32_t, uint8_t, uint32_t>;
  std::map<TCle, TCompteurFamille> compteurs_;
  std::set<TCle2> parFamille_;
  std::vector<uint32_t> famillesCFA_;
};

// The counters of base; none before CreerCompteursFamille.
TCompteursFamille* CompteursFamilleDe(TSupNetBase* base);

// Made again, empty, with no apprenticeship family (of the current base).
void CreerCompteursFamille();
void LibererCompteursFamille();
// Every counter of the current teacher emptied, its totals zeroed.
void ViderCompteursRessourceCourante();
// The list holds "CFA" when the configuration's "ACTIVATIONCFA" is set and
// the family exists; else it is empty.
void ChercherFamillesCFA();

// Adds the values to the record (kind, teacher, F, SF) of each apprenticeship
// family F of the subjects' genre of which the subject is a member (SF: its
// first sub-family there, 0 for none); for the built-in family "CFA" with the
// sub-family "T1", the second values converted by the larger of the
// subject's coefficient / 10000 and the teacher's status ratio (halves to
// even) also go to weekly and monthly A of the family's total (kind, teacher,
// F, 0). Cursors kept.
void AjouterCompteursFamilles(uint8_t genre, uint32_t professeur, uint32_t matiere,
                              const TFixedArrayOfValeurHebdomadaire& hebdomadaire1,
                              const TFixedArrayOfValeurHebdomadaire& hebdomadaire2,
                              const TFixedArrayOfValeurMensuelle& mensuelle1,
                              const TFixedArrayOfValeurMensuelle& mensuelle2, const std::array<int32_t, 4>& totaux);
// The same for kind 1 and the resource table's current teacher.
void AjouterCompteursCours(uint32_t matiere, const TFixedArrayOfValeurHebdomadaire& hebdomadaire1,
                           const TFixedArrayOfValeurHebdomadaire& hebdomadaire2,
                           const TFixedArrayOfValeurMensuelle& mensuelle1,
                           const TFixedArrayOfValeurMensuelle& mensuelle2, const std::array<int32_t, 4>& totaux);

// New arrays holding, on the weeks or months given, weekly A (or B), monthly
// A (or B) of the record of the current teacher (none for kind 0) for the
// family of that name (and its sub-family of that name); empty when a name
// or the record does not exist.
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> GetHebdomadaireFamille(uint8_t genre,
                                                                        const TypeDomaineHebdomadaire& semaines,
                                                                        const std::string& famille);
std::unique_ptr<TFixedArrayOfValeurMensuelle> GetMensuelleFamille(uint8_t genre, TypeMasqueMois mois,
                                                                  const std::string& famille);
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> GetHebdomadaireSousFamille(const TypeDomaineHebdomadaire& semaines,
                                                                            const std::string& famille,
                                                                            const std::string& sousFamille);
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> GetHebdomadaireBSousFamille(const TypeDomaineHebdomadaire& semaines,
                                                                             const std::string& famille,
                                                                             const std::string& sousFamille);
std::unique_ptr<TFixedArrayOfValeurMensuelle> GetMensuelleSousFamille(TypeMasqueMois mois, const std::string& famille,
                                                                      const std::string& sousFamille);
std::unique_ptr<TFixedArrayOfValeurMensuelle> GetMensuelleBSousFamille(TypeMasqueMois mois, const std::string& famille,
                                                                       const std::string& sousFamille);
inline std::unique_ptr<TFixedArrayOfValeurHebdomadaire> CumulFamilleHebdomadaire(
    const TypeDomaineHebdomadaire& semaines, const std::string& famille) {
  return GetHebdomadaireFamille(kCompteurProfesseur, semaines, famille);
}
inline std::unique_ptr<TFixedArrayOfValeurHebdomadaire> CumulSousFamilleHebdomadaire(
    const TypeDomaineHebdomadaire& semaines, const std::string& famille, const std::string& sousFamille) {
  return GetHebdomadaireSousFamille(semaines, famille, sousFamille);
}

}  // namespace tq
