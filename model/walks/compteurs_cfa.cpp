/*
 * Turns the weekly family hour counters of the current teacher into four published totals, and
 * finds the short name of a civility. One structure held by the base's context carries everything:
 * RecalculerCompteursCFA fills its weekly arrays, derives the realised T2 minutes week by week and
 * sums the totals. The total and text getters only read that structure, so they show whatever the
 * last recomputation left there. The family counters must therefore be filled, and the resources'
 * cursor be on the teacher, before the recomputation, which itself comes before any getter.
 */
#include "model/walks/compteurs_cfa.h"

#include <algorithm>
#include <memory>

#include "base/domaines/domaine_hebdomadaire.h"
#include "base/temps/custom_time.h"
#include "base/xi/curseur_xi.h"
#include "model/base/contexte_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/civilite.h"
#include "model/entities/famille.h"
#include "model/entities/quotites_professeur.h"
#include "model/entities/ressource.h"
#include "model/walks/compteurs_familles.h"
#include "replica/base/net_xi.h"
#include "replica/parameters/parametres_statut_professeur.h"

namespace tq {

namespace {

using THebdo = TFixedArrayOfValeurHebdomadaire;
constexpr int kSemainesCFA = THebdo::kNombreSemaines;

TCompteursCFA* CompteursCFACourants() { return CompteursCFADe(GetBaseCourante()); }

void Vider(TCompteursCFA& c) {
  for (THebdo* a : {&c.CumulT1, &c.CumulT2, &c.CumulT3, &c.CumulA1, &c.CumulA2, &c.CumulCFA, &c.T2Realise}) a->Vider();
  c.TotalT1 = c.TotalT2Conv = c.TotalT2Real = c.TotalT3 = 0;
}

// Leaves the weekly arrays alone, because a recomputation without reinitialiser still reads them.
void ViderTotaux(TCompteursCFA& c) { c.TotalT1 = c.TotalT2Conv = c.TotalT2Real = c.TotalT3 = 0; }

int32_t Somme(const THebdo& a) {
  int32_t s = 0;
  for (int u = 1; u <= kSemainesCFA; ++u) s += a.GetValeur(u);
  return s;
}

// A missing source empties the target, so that no values of an earlier teacher survive in it.
void Copier(const std::unique_ptr<THebdo>& lu, THebdo& cible) {
  if (lu)
    cible.Copier(*lu);
  else
    cible.Vider();
}

// The counters of base, made zeroed when missing.
TCompteursCFA* CompteursCreesDe(TSupNetBase* base) {
  if (!base) return nullptr;
  // A reference to the context's own pointer: the reset below puts the new object in the base,
  // which then owns it.
  auto& c = base->Contexte().CompteursCFA();
  if (!c) c.reset(CreerCompteursCFAModele());
  return c.get();
}

std::string TexteTotal(int32_t minutes) { return minutes <= 0 ? std::string() : TCustomTime::MinutesEnChaine(minutes); }

// The pointer to member picks which total is read; without a base or its counters the answer is 0.
int32_t Total(int32_t TCompteursCFA::*total) {
  const TCompteursCFA* c = CompteursCFACourants();
  return c ? c->*total : 0;
}

}  // namespace

TCompteursCFA* CreerCompteursCFAModele() { return new TCompteursCFA(); }
void TLiberationCompteursCFA::operator()(TCompteursCFA* compteurs) const { delete compteurs; }

TCompteursCFA* CompteursCFADe(TSupNetBase* base) { return base ? base->Contexte().CompteursCFA().get() : nullptr; }

void InitialiserCompteursCFA() {
  if (TCompteursCFA* c = CompteursCreesDe(GetBaseCourante())) Vider(*c);
}

void LibererCompteursCFA() {
  if (TSupNetBase* base = GetBaseCourante()) base->Contexte().CompteursCFA().reset();
}

void RecalculerCompteursCFA(bool reinitialiser) {
  TSupNetBase* base = GetBaseCourante();
  TCompteursCFA* c = CompteursCreesDe(base);
  if (!c) return;
  // The totals never stay those of the teacher recomputed before.
  ViderTotaux(*c);
  TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* professeur =
      ressources && ressources->GetXi() ? ressources->Adresse(XiArticleCourant(ressources->GetXi())) : nullptr;
  // On this return the totals are already 0, but the weekly arrays keep their earlier contents.
  if (!ActivationCFA(base) || !professeur || professeur->Genre != GenreProfesseur) return;

  const TypeDomaineHebdomadaire toutes = DOMAINE_COMPLET;
  // Passing false fits only while the teacher and the period counters are those of the last full
  // call. CumulCFA is read again below in both cases.
  if (reinitialiser) {
    Vider(*c);
    Copier(CumulSousFamilleHebdomadaire(toutes, kNomFamilleCFA, "T1"), c->CumulT1);
    Copier(CumulSousFamilleHebdomadaire(toutes, kNomFamilleCFA, "T2"), c->CumulT2);
    Copier(CumulSousFamilleHebdomadaire(toutes, kNomFamilleCFA, "T3"), c->CumulT3);
    Copier(CumulSousFamilleHebdomadaire(toutes, kNomFamilleCFA, "A1"), c->CumulA1);
    Copier(CumulSousFamilleHebdomadaire(toutes, kNomFamilleCFA, "A2"), c->CumulA2);
  }
  // Without a quota record every week's quota is 0.
  const TNetQuotitesProfesseur* quotites = TableQuotitesProfesseurCourante();
  const THebdo* quota = quotites ? quotites->QuotitesDe(quotites->ChercherQuotitesProfesseur(
                                       XiArticleCourant(ressources->GetXi())))
                                 : nullptr;
  const TParametresStatutProfesseur* statuts = base->ParametresStatutProfesseur();
  // The threshold and the weekly quota both go through CentiemesEnMinutes, so that they compare
  // with counters kept in minutes. Without status parameters the threshold is 3500 before
  // conversion.
  const int64_t seuil = TCustomTime::CentiemesEnMinutes(statuts ? statuts->SeuilHSS() : 3500);
  Copier(CumulFamilleHebdomadaire(toutes, kNomFamilleCFA), c->CumulCFA);

  for (int u = 1; u <= kSemainesCFA; ++u) {
    // A2 is left out of this base and of the threshold test; it only lowers the realised minutes
    // below. The first operand is widened so that the whole sum is done in 64 bits.
    const int64_t b =
        int64_t{c->CumulT1.GetValeur(u)} + c->CumulT3.GetValeur(u) + c->CumulA1.GetValeur(u);
    int64_t realise = 0;
    // With a threshold of 2100, b = 1200, T2 = 600, A2 = 60 and a quota of 1500 minutes, 1800
    // passes and the week realises 1500 - 1200 - 60 = 240. With T2 = 901 the sum is 2101 and the
    // week counts 0; a sum equal to the threshold still passes.
    if (b + c->CumulT2.GetValeur(u) <= seuil) {
      const int64_t q = quota ? TCustomTime::CentiemesEnMinutes(quota->GetValeur(u)) : 0;
      realise = std::max<int64_t>(0, q - b - c->CumulA2.GetValeur(u));
    }
    c->T2Realise.SetValeur(u, static_cast<int32_t>(realise));
  }
  c->TotalT1 = Somme(c->CumulT1);
  // The converted total comes from the family's own record, not from CumulT2, which serves only in
  // the threshold test.
  c->TotalT2Conv = Somme(c->CumulCFA);
  c->TotalT2Real = Somme(c->T2Realise);
  c->TotalT3 = Somme(c->CumulT3);
}

int32_t GetTotalT1CFA() { return Total(&TCompteursCFA::TotalT1); }
int32_t GetTotalT2ConvCFA() { return Total(&TCompteursCFA::TotalT2Conv); }
int32_t GetTotalT2RealCFA() { return Total(&TCompteursCFA::TotalT2Real); }
int32_t GetTotalT3CFA() { return Total(&TCompteursCFA::TotalT3); }

void TexteTotalT1CFA(std::string& texte) { texte = TexteTotal(GetTotalT1CFA()); }
void TexteTotalT2ConvCFA(std::string& texte) { texte = TexteTotal(GetTotalT2ConvCFA()); }
void TexteTotalT2RealCFA(std::string& texte) { texte = TexteTotal(GetTotalT2RealCFA()); }
void TexteTotalT3CFA(std::string& texte) { texte = TexteTotal(GetTotalT3CFA()); }

void LibelleCiviliteArticle(uint32_t civilite, std::string& libelle) {
  // Cleared first, so that every path that finds no civility leaves an empty text.
  libelle.clear();
  TNetCivilite* t = TableCiviliteCourante();
  if (!t || !t->GetXi()) return;
  TPositionGardee garde(t);
  // The existence test comes before the read, which loads the record into the table's buffer, and
  // the name is taken from that buffer.
  if (civilite && t->ExisteArticle(civilite) && XiLire(t->GetXi(), civilite))
    libelle = NomCivilite(*static_cast<const TypeCiviliteMemoire*>(t->GetXi()));
}

}  // namespace tq
