/*
 * Accumulates hour values per teacher, family and sub-family while courses are walked, and hands
 * them back as new arrays looked up by name. CreerCompteursFamille must come first, then
 * ChercherFamillesCFA, since values are added only for the families in its list.
 * AjouterCompteursFamilles finds the subject's sub-family, obtains the record and adds to it, and
 * for T1 also feeds the family's total record. The readers turn names into numbers and build the
 * same key. On both sides the teacher usually comes from the resources' cursor, which must stay on
 * the same teacher for the two to meet.
 */
#include "model/walks/compteurs_familles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/chaines/chaine_courte.h"
#include "base/xi/curseur_xi.h"
#include "model/base/contexte_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/famille.h"
#include "model/entities/matiere.h"
#include "model/entities/relation_famille.h"
#include "model/entities/ressource.h"
#include "model/entities/sous_famille.h"
#include "model/entities/statut_professeur.h"

namespace tq {

namespace {

using TCle = TCompteursFamille::TCle;

TCompteursFamille* CompteursFamilleCourants() { return CompteursFamilleDe(GetBaseCourante()); }

// Takes the record under the cursor without checking its genre; 0 when there is no resources
// table.
uint32_t ProfesseurCourant() {
  TNetRessource* t = TableRessourcesCourante();
  return t && t->GetXi() ? XiArticleCourant(t->GetXi()) : 0;
}

const TypeDomaineHebdomadaire kToutesLesSemaines = DOMAINE_COMPLET;

// To the nearest integer, halves to even (the default rounding mode).
int32_t Arrondir(double valeur) {
  // 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast because converting a double
  // outside the int32_t range is undefined.
  const double v = std::nearbyint(valeur);
  return static_cast<int32_t>(std::clamp(v, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Each week is rounded by itself, so the sum may differ from the converted sum: two weeks of 5
// with a factor of 1.5 add 8 + 8 = 16, not 15.
void AjouterConverties(TFixedArrayOfValeurHebdomadaire& a, const TFixedArrayOfValeurHebdomadaire& valeurs,
                       double facteur) {
  for (int s = 1; s <= TFixedArrayOfValeurHebdomadaire::kNombreSemaines; ++s)
    a.SetValeur(s, a.GetValeur(s) + Arrondir(valeurs.GetValeur(s) * facteur));
}

// Works from the monthly values, not from the converted weeks, so the two roundings are
// independent and their sums can differ slightly.
void AjouterConverties(TFixedArrayOfValeurMensuelle& a, const TFixedArrayOfValeurMensuelle& valeurs, double facteur) {
  for (int m = 1; m <= TFixedArrayOfValeurMensuelle::kNombreMois; ++m)
    a.SetValeur(m, a.GetValeur(m) + Arrondir(valeurs.GetValeur(m) * facteur));
}

// The sub-family "T1" (exact comparison) of the table.
bool EstSousFamilleT1(uint32_t sousFamille) {
  TNetSousFamille* t = TableSousFamillesCourante();
  TypeSousFamilleMemoire s{};
  // Sub-family 0, a subject placed directly in the family, stops at the first test and so is never
  // converted.
  return sousFamille && t && t->GetArticle(sousFamille, &s) &&
         ChaineCourte30Egale(s.Nom, ChaineVersChaineCourte30("T1"));
}

// The larger of the subject's coefficient / 10000 and the teacher's status ratio.
double FacteurT1(uint32_t professeur, uint32_t matiere) {
  // A coefficient of 15000 gives 1.5; against a status ratio of 1.25 the factor is 1.5. A subject
  // or teacher that cannot be read counts as 0, and when both are missing the converted values are
  // 0.
  double coefficient = 0;
  TypeMatiereMemoire m{};
  if (TNetMatiere* t = TableMatiereCourante(); t && matiere && t->GetArticle(matiere, &m))
    coefficient = m.Coefficient / 10000.0;
  double ratio = 0;
  TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* r = ressources && professeur ? ressources->Adresse(professeur) : nullptr;
  if (TNetStatutProfesseur* statuts = TableStatutProfesseurCourante(); statuts && r)
    ratio = statuts->GetRatioStatutDe(r->Professeur.Statut);
  return std::max(coefficient, ratio);
}

uint32_t FamilleDeNom(const std::string& nom) {
  TNetFamille* t = TableFamilleCourante();
  return t ? t->NumeroFamilleDeNom(nom) : 0;
}

// Turns names into the key of a record. A null sousFamille asks for the family's record, stored
// under sub-family 0, while a name that is given but unknown answers nullptr instead of falling
// back on that record.
const TCompteurFamille* CompteurDeNoms(uint8_t genre, const std::string& famille, const std::string* sousFamille) {
  const TCompteursFamille* c = CompteursFamilleCourants();
  const uint32_t f = FamilleDeNom(famille);
  if (!c || !f) return nullptr;
  uint32_t sf = 0;
  if (sousFamille) {
    TNetSousFamille* t = TableSousFamillesCourante();
    sf = t ? t->NumeroDeFamilleEtNom(f, *sousFamille) : 0;
    if (!sf) return nullptr;
  }
  // Kind 0 is looked up under resource 0, whatever teacher is current.
  return c->Chercher({genre, genre == 0 ? 0 : ProfesseurCourant(), f, sf});
}

// The caller owns the array and always gets one: a null record simply leaves it as built. Weeks
// outside semaines are not taken from the record.
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> Hebdomadaire(const TCompteurFamille* c, bool b,
                                                              const TypeDomaineHebdomadaire& semaines) {
  auto resultat = std::make_unique<TFixedArrayOfValeurHebdomadaire>();
  if (c) resultat->Ajouter(b ? c->HebdomadaireB : c->HebdomadaireA, semaines);
  return resultat;
}

std::unique_ptr<TFixedArrayOfValeurMensuelle> Mensuelle(const TCompteurFamille* c, bool b, TypeMasqueMois mois) {
  auto resultat = std::make_unique<TFixedArrayOfValeurMensuelle>();
  if (c) resultat->Ajouter(b ? c->MensuelleB : c->MensuelleA, mois);
  return resultat;
}

}  // namespace

// The pointer leads into the map itself; later insertions leave it valid, but it dies with the
// counters when they are freed or made again.
const TCompteurFamille* TCompteursFamille::Chercher(const TCle& cle) const {
  const auto i = compteurs_.find(cle);
  return i == compteurs_.end() ? nullptr : &i->second;
}

// The only place where a record is born, so both indexes are updated together here; a record
// inserted elsewhere would be missed by ChercherParFamille. References returned earlier stay
// valid, since a std::map does not move its elements.
TCompteurFamille& TCompteursFamille::Obtenir(const TCle& cle, bool& cree) {
  auto [i, nouveau] = compteurs_.try_emplace(cle);
  cree = nouveau;
  if (nouveau) {
    const auto& [genre, ressource, famille, sousFamille] = cle;
    // The same four values with the family first, which makes the records of one family and
    // sub-family neighbours in the set.
    parFamille_.emplace(famille, sousFamille, genre, ressource);
  }
  return i->second;
}

void TCompteursFamille::ChercherParFamille(uint32_t famille, uint32_t sousFamille, std::vector<TCle>& cles) const {
  cles.clear();
  // Zeros in the last two places give the smallest possible key of the pair, so for family 7 and
  // sub-family 2 the scan starts at (7, 2, 0, 0) and ends at the first entry of another pair. The
  // keys are put back in the order of TCle.
  for (auto i = parFamille_.lower_bound({famille, sousFamille, 0, 0});
       i != parFamille_.end() && std::get<0>(*i) == famille && std::get<1>(*i) == sousFamille; ++i)
    cles.emplace_back(std::get<2>(*i), std::get<3>(*i), famille, sousFamille);
}

// The records are emptied but not erased, so parFamille_ needs no change and Obtenir later reports
// them as existing, not as new.
void TCompteursFamille::ViderRessource(uint8_t genre, uint32_t ressource) {
  for (auto i = compteurs_.lower_bound({genre, ressource, 0, 0});
       i != compteurs_.end() && std::get<0>(i->first) == genre && std::get<1>(i->first) == ressource; ++i) {
    TCompteurFamille& e = i->second;
    e.Totaux = {};
    e.HebdomadaireA.Vider();
    e.HebdomadaireB.Vider();
    e.MensuelleA.Vider();
    e.MensuelleB.Vider();
  }
}

TCompteursFamille* CompteursFamilleDe(TSupNetBase* base) {
  return base ? base->Contexte().CompteursFamille().get() : nullptr;
}

void CreerCompteursFamille() {
  // The reset destroys the former object with its records and family list; pointers to its records
  // must not be kept across this call, and ChercherFamillesCFA has to run again.
  if (TSupNetBase* base = GetBaseCourante()) base->Contexte().CompteursFamille().reset(new TCompteursFamille);
}

void LibererCompteursFamille() {
  if (TSupNetBase* base = GetBaseCourante()) base->Contexte().CompteursFamille().reset();
}

void TLiberationCompteursFamille::operator()(TCompteursFamille* compteurs) const { delete compteurs; }

// Touches the records of kind 1 only; those of kind 0 keep their values.
void ViderCompteursRessourceCourante() {
  TCompteursFamille* c = CompteursFamilleCourants();
  const uint32_t professeur = ProfesseurCourant();
  if (c && professeur) c->ViderRessource(kCompteurProfesseur, professeur);
}

void ChercherFamillesCFA() {
  TCompteursFamille* c = CompteursFamilleCourants();
  if (!c) return;
  // Cleared before the activation test, so that a configuration switched off since the last call
  // leaves an empty list and nothing more is added.
  c->FamillesCFA().clear();
  TSupNetBase* base = GetBaseCourante();
  if (!ActivationCFA(base)) return;
  if (const uint32_t cfa = FamilleDeNom(kNomFamilleCFA)) c->FamillesCFA().push_back(cfa);
}

void AjouterCompteursFamilles(uint8_t genre, uint32_t professeur, uint32_t matiere,
                              const TFixedArrayOfValeurHebdomadaire& hebdomadaire1,
                              const TFixedArrayOfValeurHebdomadaire& hebdomadaire2,
                              const TFixedArrayOfValeurMensuelle& mensuelle1,
                              const TFixedArrayOfValeurMensuelle& mensuelle2, const std::array<int32_t, 4>& totaux) {
  TCompteursFamille* c = CompteursFamilleCourants();
  TNetFamille* familles = TableFamilleCourante();
  if (!c || !familles) return;
  std::vector<uint32_t> relations;
  // An empty list makes the whole call do nothing. A family that fails one of the tests below is
  // passed over without stopping the others.
  for (const uint32_t f : c->FamillesCFA()) {
    TypeFamilleMemoire famille{};
    if (!familles->LireFamille(f, famille) || !FamilleADuGenre(famille, GF_Matieres)) continue;
    // The first membership of the subject in the family: its sub-family.
    if (GetRelationsElementDansFamille(f, matiere, GF_Matieres, relations) == 0) continue;
    // Only the first relation counts: a subject placed in several sub-families of one family adds
    // its values once, to the first.
    TypeRelationFamilleMemoire relation{};
    TNetRelationFamille* t = TableRelationsFamilleCourante();
    if (!t || !t->GetArticle(relations.front(), &relation)) continue;
    const uint32_t sf = relation.SousFamille;

    // The flag is required by Obtenir but not used here, since adding works the same on a new
    // record and an old one.
    bool cree = false;
    TCompteurFamille& e = c->Obtenir(TCle{genre, professeur, f, sf}, cree);
    e.HebdomadaireA.Ajouter(hebdomadaire1, kToutesLesSemaines);
    e.HebdomadaireB.Ajouter(hebdomadaire2, kToutesLesSemaines);
    e.MensuelleA.Ajouter(mensuelle1, kTousLesMois);
    e.MensuelleB.Ajouter(mensuelle2, kTousLesMois);
    // The four totals go to this record only; the conversion below changes no totals.
    for (size_t k = 0; k < totaux.size(); ++k) e.Totaux[k] += totaux[k];

    // Everything from here on concerns the built-in family with its T1 sub-family; for other cases
    // the record above is all that is written.
    if (!familles->EstArticleParDefaut(f) || !EstSousFamilleT1(sf)) continue;
    const double facteur = FacteurT1(professeur, matiere);
    bool nouvelle = false;
    // This is also the record of subjects placed directly in the family, whose sub-family is 0, so
    // their values and the converted T1 values add up in the same weekly and monthly A.
    TCompteurFamille& total = c->Obtenir(TCle{genre, professeur, f, 0}, nouvelle);
    if (nouvelle) {
      total.HebdomadaireB.Copier(hebdomadaire2);
      total.MensuelleB.Copier(mensuelle2);
    }
    // With a factor of 1.5, a week of 60 in the second values adds 90 to the total's weekly A,
    // while the T1 record received the plain 60 in its weekly B.
    AjouterConverties(total.HebdomadaireA, hebdomadaire2, facteur);
    AjouterConverties(total.MensuelleA, mensuelle2, facteur);
  }
}

// The teacher is read from the resources' cursor at each call, so a course walk must not leave
// that cursor on another resource between two courses.
void AjouterCompteursCours(uint32_t matiere, const TFixedArrayOfValeurHebdomadaire& hebdomadaire1,
                           const TFixedArrayOfValeurHebdomadaire& hebdomadaire2,
                           const TFixedArrayOfValeurMensuelle& mensuelle1,
                           const TFixedArrayOfValeurMensuelle& mensuelle2, const std::array<int32_t, 4>& totaux) {
  AjouterCompteursFamilles(kCompteurProfesseur, ProfesseurCourant(), matiere, hebdomadaire1, hebdomadaire2,
                           mensuelle1, mensuelle2, totaux);
}

// Reads the single record stored under sub-family 0. It does not sum the sub-families: T1 appears
// in it through its converted values, and a sub-family that is not converted does not appear at
// all.
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> GetHebdomadaireFamille(uint8_t genre,
                                                                        const TypeDomaineHebdomadaire& semaines,
                                                                        const std::string& famille) {
  return Hebdomadaire(CompteurDeNoms(genre, famille, nullptr), false, semaines);
}

std::unique_ptr<TFixedArrayOfValeurMensuelle> GetMensuelleFamille(uint8_t genre, TypeMasqueMois mois,
                                                                  const std::string& famille) {
  return Mensuelle(CompteurDeNoms(genre, famille, nullptr), false, mois);
}

// Weekly A of a sub-family holds the sums of the first values given to AjouterCompteursFamilles,
// without conversion.
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> GetHebdomadaireSousFamille(const TypeDomaineHebdomadaire& semaines,
                                                                            const std::string& famille,
                                                                            const std::string& sousFamille) {
  return Hebdomadaire(CompteurDeNoms(kCompteurProfesseur, famille, &sousFamille), false, semaines);
}

// Weekly B holds the sums of the second values, the ones from which the T1 conversion starts.
std::unique_ptr<TFixedArrayOfValeurHebdomadaire> GetHebdomadaireBSousFamille(const TypeDomaineHebdomadaire& semaines,
                                                                             const std::string& famille,
                                                                             const std::string& sousFamille) {
  return Hebdomadaire(CompteurDeNoms(kCompteurProfesseur, famille, &sousFamille), true, semaines);
}

// Bit m of mois stands for month m, as in kTousLesMois: 0x0002 asks for month 1 alone, and bit 0
// names no month.
std::unique_ptr<TFixedArrayOfValeurMensuelle> GetMensuelleSousFamille(TypeMasqueMois mois, const std::string& famille,
                                                                      const std::string& sousFamille) {
  return Mensuelle(CompteurDeNoms(kCompteurProfesseur, famille, &sousFamille), false, mois);
}

// The monthly counterpart of GetHebdomadaireBSousFamille: the second values by month, before any
// conversion.
std::unique_ptr<TFixedArrayOfValeurMensuelle> GetMensuelleBSousFamille(TypeMasqueMois mois, const std::string& famille,
                                                                       const std::string& sousFamille) {
  return Mensuelle(CompteurDeNoms(kCompteurProfesseur, famille, &sousFamille), true, mois);
}

}  // namespace tq
