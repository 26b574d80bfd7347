/*
 * Manages a base's user settings together with the week set of its current treatment. The two
 * objects hold no pointer to each other: each reaches the other through the base, so the user's
 * weeks limit the treatment's own set and SetDomaine narrows that set in turn. Numbered settings
 * are first brought to the width given by their table entry, then stored by a rule that decides
 * whether the modified flag rises. Both objects are created on first request and can be rebuilt,
 * which ends the life of the earlier ones.
 */
#include "model/settings/parametres_utilisateur.h"

#include <algorithm>

#include "base/domaines/methodes_domaine.h"
#include "base/proprietes/proprietes.h"
#include "base/proprietes/sauvegardeur_tlv.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/sites.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {

namespace {

TParametresTemps* TempsDe(TSupNetBase* base) { return base ? base->ParametresTemps() : nullptr; }

// The base's working days; Monday to Saturday for a base without them.
const TJoursOuvres& JoursOuvresUtilisateur(TSupNetBase* base) {
  // Static because a reference to it is returned and must outlive the call.
  static const TJoursOuvres parDefaut;
  const TJoursOuvres* jours = JoursOuvresDe(base);
  return jours ? *jours : parDefaut;
}

void VerifierNumeroReglage(int numero) {
  // Developer text, not translated: a caller's number.
  if (numero < 1 || numero > kNombreReglages) throw ERangeError("Numéro de réglage hors limites");
}

int32_t ValeurReglage(int numero, int32_t valeur) {
  VerifierNumeroReglage(numero);
  // Entry numero - 1 must describe setting numero, so the table has to stay in number order,
  // starting at 1.
  switch (kReglagesUtilisateur[numero - 1].Largeur) {
    case TypeLargeurReglage::Booleen: return valeur != 0 ? 1 : 0;
    // Keeps the low byte: 300 becomes 44 and -1 becomes 255.
    case TypeLargeurReglage::Octet: valeur &= 0xFF; break;
    case TypeLargeurReglage::Entier: break;
  }
  // Elements 2 and 3 are the bits 4 and 8; if either is set, both are cleared, so 7 becomes 3 and
  // 13 becomes 1.
  if (numero == kReglageOptionsAffichage && (valeur & 12) != 0) valeur &= 243;
  return valeur;
}

}  // namespace

// ---------------------------------------------------------------- TParametresTraitement

void TParametresTraitement::GetDomaineTraitement(bool avecDomainePropre, TypeDomaine& domaine) const {
  const TParametresTemps* temps = TempsDe(base_);
  const uint64_t verrouillees = temps ? DomaineDepuisHebdomadaire(temps->DomaineVerrouillage()).Bits : 0;
  // The choice is made before the locked weeks are taken out: an own set whose weeks are all
  // locked gives an empty result and does not fall back to the user's weeks.
  const uint64_t s = avecDomainePropre && !domainePropre_.EstVide() ? domainePropre_.Bits
                                                                    : ParametresUtilisateurDe(base_).GetDomaine().Bits;
  domaine.Bits = s & ~verrouillees & kSemainesValides;
}

// If nothing is left after the cut to the user's weeks, the own set is empty and
// GetDomaineTraitement uses the user's weeks instead.
void TParametresTraitement::SetDomainePropre(const TypeDomaine& domaine) {
  domainePropre_.Bits = domaine.Bits & ParametresUtilisateurDe(base_).GetDomaine().Bits & kSemainesValides;
}

// ---------------------------------------------------------------- TParametresUtilisateur

TParametresUtilisateur::TParametresUtilisateur(TSupNetBase* base)
    : base_(base), proprietes1_(std::make_unique<TProprietes>()), proprietes2_(std::make_unique<TProprietes>()) {
  // The defaults are written straight to the fields, not through the setters, so modifie_ stays
  // false.
  domaine_.Bits = kSemainesValides;
  if (const TJoursOuvres* jours = JoursOuvresDe(base)) {
    premierJour_ = static_cast<uint8_t>(jours->GetPremierJourOuvre());
    dernierJour_ = static_cast<uint8_t>(jours->GetDernierJourOuvre());
    // Both ends count: indices 1 and 5 give 5 days.
    nombreJours_ = jours->GetIndiceJourOuvre(dernierJour_, 1) - jours->GetIndiceJourOuvre(premierJour_, 1) + 1;
  }
  chaine1_ = ChaineVersChaineCourte255("MATIERES");
  chaine2_ = ChaineVersChaineCourte255("LISTE");
  InitialiserPlagesDatesArchives(periodesArchives_);
  InitialiserReglagesArchives(optionsArchives_);
  InitialiserColonnesTriArchives(trisArchives_);
  for (const TDescriptionReglage& r : kReglagesUtilisateur) reglages_[r.Numero] = r.Defaut;
  tq::InitialiserParametresAffichage(parametresAffichage_);
}

// Defined here, where TProprietes is complete; the header only declares it, and the unique_ptr
// members need the full type to delete it.
TParametresUtilisateur::~TParametresUtilisateur() = default;

bool TParametresUtilisateur::EstModifie() const { return modifie_ || parametresAffichage_.Modifie; }

void TParametresUtilisateur::SetModifie(bool valeur) {
  modifie_ = valeur;
  // EstModifie also looks at the display parameters' flag, so it would still answer true if only
  // modifie_ were cleared.
  if (!valeur) parametresAffichage_.Modifie = false;
}

void TParametresUtilisateur::SetDomaine(const TypeDomaine& domaine) {
  const TypeDomaine d{domaine.Bits & kSemainesValides};
  // Must come before domaine_ is overwritten, as it compares the new weeks with the old ones.
  SetModifie(EstModifie() || d.Bits != (domaine_.Bits & kSemainesValides));
  domaine_ = d;
  TParametresTraitement& traitement = ParametresTraitementDe(base_);
  // This only removes weeks: widening the user's set later does not bring back those lost here.
  traitement.domainePropre_.Bits &= d.Bits;
  DeplacerPlages(plagesDates_, d);
  DeplacerPlages(periodesArchives_, d);
}

// Each range gets the same two weeks and differs only by its weekdays. With weeks 5 to 9, a range
// from a Tuesday to a Thursday becomes Tuesday of week 5 to Thursday of week 9.
void TParametresUtilisateur::DeplacerPlages(TypePlagesDates& plages, const TypeDomaine& domaine) const {
  if (domaine.EstVide()) {
    plages.fill({});
    return;
  }
  const TJoursOuvres& jours = JoursOuvresUtilisateur(base_);
  const TParametresTemps* temps = TempsDe(base_);
  const TDateTime premiereDate = temps ? temps->PremiereDate() : 0;
  const int premiere = TMethodesDomaine::PremiereSemaine(domaine);
  const int derniere = TMethodesDomaine::DerniereSemaine(domaine);
  for (TPlageDates& p : plages) {
    // A date of 0 has no weekday to keep, so a start takes the first working day and an end the
    // last. This is also how ranges zeroed by an empty week set get dates again.
    const int j1 = p.Debut != 0 ? TJourTQ::GetJourSemaine(p.Debut) : jours.GetPremierJourOuvre();
    const int j2 = p.Fin != 0 ? TJourTQ::GetJourSemaine(p.Fin) : jours.GetDernierJourOuvre();
    p.Debut = TJourTQ::GetDateJourSemaine(j1, premiere, premiereDate);
    p.Fin = TJourTQ::GetDateJourSemaine(j2, derniere, premiereDate);
  }
}

// Leaves nombreJours_ as it is; the count has its own setter.
void TParametresUtilisateur::SetPremierJour(uint8_t jour) {
  const TJoursOuvres& jours = JoursOuvresUtilisateur(base_);
  if (!jours.EstJourOuvre(jour)) jour = static_cast<uint8_t>(jours.GetPremierJourOuvre());
  Changer(premierJour_, jour);
}

void TParametresUtilisateur::SetDernierJour(uint8_t jour) {
  const TJoursOuvres& jours = JoursOuvresUtilisateur(base_);
  if (!jours.EstJourOuvre(jour)) jour = static_cast<uint8_t>(jours.GetDernierJourOuvre());
  Changer(dernierJour_, jour);
}

void TParametresUtilisateur::SetNombreJours(int32_t nombre) {
  Changer(nombreJours_, std::min(nombre, JoursOuvresUtilisateur(base_).GetNombreJoursOuvres()));
}

uint8_t TParametresUtilisateur::GetModeSites() const {
  const uint8_t mode = GetReglage05();
  // Only the answer changes: the stored setting stays 2, so the mode returns once the sites become
  // active.
  return mode == 2 && !SitesDe(base_).EstActivationActive() ? 0 : mode;
}

void TParametresUtilisateur::SetChaine1(std::string_view valeur) {
  const Type_ChaineCourte255 c = ChaineVersChaineCourte255(valeur);
  // The comparison uses the shortened text, so a difference beyond the cut does not count as a
  // change.
  SetModifie(EstModifie() || !c.Egale(chaine1_));
  chaine1_ = c;
}

void TParametresUtilisateur::SetChaine2(std::string_view valeur) {
  const Type_ChaineCourte255 c = ChaineVersChaineCourte255(valeur);
  SetModifie(EstModifie() || !c.Egale(chaine2_));
  chaine2_ = c;
}

int TParametresUtilisateur::LireProprietes1(TStream& flux) { return TSauvegardeurTLV::LireTLV(*proprietes1_, flux); }
int TParametresUtilisateur::LireProprietes2(TStream& flux) { return TSauvegardeurTLV::LireTLV(*proprietes2_, flux); }
void TParametresUtilisateur::EcrireProprietes1(TStream& flux) const { TSauvegardeurTLV::EcrireTLV(proprietes1_.get(), flux); }
void TParametresUtilisateur::EcrireProprietes2(TStream& flux) const { TSauvegardeurTLV::EcrireTLV(proprietes2_.get(), flux); }

void TParametresUtilisateur::AppliquerJeuCouleurs(uint8_t numeroSkin, const std::string& nom) {
  // The tq:: prefix selects the free function; without it the member would call itself endlessly.
  tq::AppliquerJeuCouleurs(numeroSkin, nom);
}

int32_t TParametresUtilisateur::GetReglage(int numero) const {
  VerifierNumeroReglage(numero);
  return reglages_[static_cast<size_t>(numero)];
}

void TParametresUtilisateur::SetReglage(int numero, int32_t valeur) {
  // Checks the number before it is used as an index, and normalises before the comparison: a
  // Boolean set to 5 over a stored 1 is no change.
  valeur = ValeurReglage(numero, valeur);
  int32_t& champ = reglages_[static_cast<size_t>(numero)];
  if (kReglagesUtilisateur[numero - 1].Regle == TypeRegleModifie::Toujours)
    Remplacer(champ, valeur);
  else
    Changer(champ, valeur);
}

// ---------------------------------------------------------------- per base

TParametresUtilisateur& ParametresUtilisateurDe(TSupNetBase* base) {
  if (!base) {
    // One object shared by all calls without a base; RecreerParametresUtilisateur never resets it.
    static TParametresUtilisateur sansBase(nullptr);
    return sansBase;
  }
  auto& parametres = base->Contexte().ParametresUtilisateur();
  // The pointer is filled only after the constructor returns, so a constructor asking for this
  // same object would find it empty and recurse.
  if (!parametres) parametres.reset(new TParametresUtilisateur(base));
  return *parametres;
}

TParametresTraitement& ParametresTraitementDe(TSupNetBase* base) {
  if (!base) {
    static TParametresTraitement sansBase(nullptr);
    return sansBase;
  }
  auto& parametres = base->Contexte().ParametresTraitement();
  if (!parametres) parametres.reset(new TParametresTraitement(base));
  return *parametres;
}

TParametresUtilisateur& GetParametresUtilisateur() { return ParametresUtilisateurDe(GetBaseCourante()); }
TParametresTraitement& GetParametresTraitement() { return ParametresTraitementDe(GetBaseCourante()); }

// References obtained earlier for this base dangle after this call and must be fetched again.
void RecreerParametresUtilisateur(TSupNetBase* base) {
  if (!base) return;
  TContexteModele& contexte = base->Contexte();
  contexte.ParametresTraitement().reset();
  contexte.ParametresUtilisateur().reset();
  contexte.ParametresUtilisateur().reset(new TParametresUtilisateur(base));
  contexte.ParametresTraitement().reset(new TParametresTraitement(base));
}

// The deletes stand here, where both classes are complete, so that an owner of the pointers can do
// with forward declarations.
void TLiberationParametresUtilisateur::operator()(TParametresUtilisateur* parametres) const { delete parametres; }
void TLiberationParametresUtilisateur::operator()(TParametresTraitement* parametres) const { delete parametres; }

}  // namespace tq
