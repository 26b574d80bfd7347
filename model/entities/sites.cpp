/*
 * Gives each base one TSites object that holds its site table, its travel table and its site
 * parameters, and answers questions about moving between sites. The tables and parameters are
 * attached separately through the functions at the end, so the methods accept that any of them is
 * still absent and then do nothing or return a fallback. Setters either write the parameters
 * directly or, when not local, hand the change to a service function. Travel durations become
 * constraints that can be compared and merged.
 */
#include "model/entities/sites.h"

#include <climits>

#include "base/serialisation/formatter.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/trajet_site.h"
#include "model/settings/grille_ensemble.h"

namespace tq {

TContrainteTrajet ContrainteDeDureeTrajet(int32_t duree, int32_t placesParHeure) {
  if (duree == 0) return {};
  if (duree > 0) {
    // Converts minutes to places, rounding up: with 4 places per hour, 20 minutes gives (80 + 59)
    // / 60 = 2 and 15 minutes gives 1. The 64-bit product cannot overflow, and the result is
    // capped before narrowing.
    const int64_t places = (int64_t{duree} * placesParHeure + 59) / 60;
    return {1, static_cast<int32_t>(std::min<int64_t>(places, INT32_MAX))};
  }
  // Negative durations are codes, told apart by their low byte. -255 is 0xFFFFFF01, so it gives
  // {3, 1}, and -253 ends in 03 and gives {3, 4}. Others keep their magnitude: -1 ends in FF and
  // gives {2, 1}. Negating in 64 bits keeps INT32_MIN from overflowing.
  switch (duree & 0xFF) {
    case 1: return {3, 1};
    case 2: return {3, 2};
    case 3: return {3, 4};
    default: return {2, static_cast<int32_t>(std::min<int64_t>(-int64_t{duree}, INT32_MAX))};
  }
}

void FusionnerContrainteTrajet(TContrainteTrajet& c, const TContrainteTrajet& autre) {
  // Genre outranks Valeur, so {2, 1} replaces {1, 50}, while {1, 5} replaces {1, 3}. The result
  // does not depend on the order of merging.
  if (autre.Genre > c.Genre || (autre.Genre == c.Genre && autre.Valeur > c.Valeur)) c = autre;
}

// ---------------------------------------------------------------- TSites

TNetXi* TSites::CreerTableSites(TSupNetBase* base, const TypeVersion& version) {
  sites_ = DeclarerTableSite(base, version);
  return sites_;
}

TNetXi* TSites::CreerTableTrajetsSite(TSupNetBase* base, const TypeVersion& version) {
  trajets_ = DeclarerTableTrajetSite(base, version);
  return trajets_;
}

void TSites::InitialiserParametres() {
  if (parametres_) parametres_->InitialiserValeurs();
}
void TSites::LireParametres(IFormatter* reader) {
  // Without parameters nothing is consumed from the reader.
  if (parametres_) parametres_->Lire(reader);
}
void TSites::EcrireParametres(IFormatter* writer) {
  if (parametres_) parametres_->Ecrire(writer);
}

void TSites::CreerSiteParDefaut() {
  // The cast of a null sites_ is null, so calling this before the table is created has no effect.
  if (auto* sites = dynamic_cast<TNetSite*>(sites_)) sites->ApresChargement();
}

int32_t TSites::PlacesParJour() const { return GrilleEnsemble(base_).NbPlacesParJour(); }

TypeGenreActivation TSites::GetActivation() const { return parametres_ ? parametres_->GetActivation() : Aucune; }

bool TSites::EstPauseActive(int32_t pause) const {
  return parametres_ && pause >= 1 && pause <= 3 && parametres_->GetPauseActive(pause);
}

int32_t TSites::GetPositionPause(int32_t pause) const {
  if (parametres_ && pause >= 1 && pause <= 3) return parametres_->GetPausePosition(pause);
  // Falls back to the last place of the day, counting from 0: 47 for a day of 48 places.
  return PlacesParJour() - 1;
}

int32_t TSites::GetMaxChangements(uint8_t genre) const {
  // Genre 0 reads the teachers' limit and 1 to 4 share the pupils' one. Anything else, or absent
  // parameters, gives the number of places in a day. SetMaxChangements uses the same split.
  if (parametres_ && genre == 0) return static_cast<int32_t>(parametres_->GetMaxChangementsProfesseurs());
  if (parametres_ && genre >= 1 && genre <= 4) return static_cast<int32_t>(parametres_->GetMaxChangementsEleves());
  return PlacesParJour();
}

bool TSites::SetActivation(TypeGenreActivation valeur, bool locale) {
  if (!locale) return ModifierActivationSiteParService(valeur);
  if (parametres_) parametres_->SetActivation(valeur);
  // A local change reports success even when there are no parameters to write to.
  return true;
}

bool TSites::SetPauseActive(int32_t pause, bool valeur, bool locale) {
  if (!locale) return ModifierActivationPauseSiteParService(pause, valeur);
  if (!parametres_) return true;
  switch (pause) {
    case 1: parametres_->SetPause1Active(valeur); break;
    case 2: parametres_->SetPause2Active(valeur); break;
    case 3: parametres_->SetPause3Active(valeur); break;
    default: break;
  }
  return true;
}

bool TSites::SetPositionPause(int32_t pause, int32_t place, bool locale) {
  if (!locale) return ModifierPositionPauseSiteParService(pause, place);
  if (!parametres_) return true;
  // The position is stored unsigned, so place must not be negative.
  const auto p = static_cast<uint32_t>(place);
  switch (pause) {
    case 1: parametres_->SetPause1Position(p); break;
    case 2: parametres_->SetPause2Position(p); break;
    case 3: parametres_->SetPause3Position(p); break;
    default: break;
  }
  return true;
}

bool TSites::SetMaxChangements(uint8_t genre, uint32_t nombre, bool locale) {
  if (!locale) {
    if (genre == 0) return ModifierMaxChangementsProfSiteParService(nombre);
    if (genre >= 1 && genre <= 4) return ModifierMaxChangementsElevesSiteParService(nombre);
    // An unknown genre fails here, whereas the local path below ignores it and returns true.
    return false;
  }
  if (parametres_ && genre == 0) parametres_->SetMaxChangementsProfesseurs(nombre);
  if (parametres_ && genre >= 1 && genre <= 4) parametres_->SetMaxChangementsEleves(nombre);
  return true;
}

void TSites::GetContrainteTrajet(uint32_t siteA, uint32_t siteB, TContrainteTrajet& contrainte) const {
  int32_t duree = 0;
  // Reset first, so a pair with no stored duration does not keep the caller's previous constraint.
  contrainte = {};
  if (trajets_ && ChercherDureeTrajetSite(trajets_, siteA, siteB, duree))
    contrainte = ContrainteDeDureeTrajet(duree, GrilleEnsemble(base_).NbPlacesParHeure());
}

bool TSites::ExisteTrajetLong() const { return trajets_ && ExisteTrajetSiteDureeNegative(trajets_); }

uint32_t TSites::GetSiteParDefaut(uint8_t genre) const {
  // Genre 1 gets 0, the same value as when no default site exists.
  return genre == 1 ? 0 : GetArticleSiteParDefaut(sites_);
}

// ---------------------------------------------------------------- per base

TSites& SitesDe(TSupNetBase* base) {
  if (!base) {
    // All callers without a base share this one object, so state set through it is visible to each
    // of them.
    static TSites sansBase(nullptr);
    return sansBase;
  }
  // Taken by reference, so the object created on first use stays in the base's context and later
  // calls return the same one.
  auto& sites = base->Contexte().Sites();
  if (!sites) sites.reset(new TSites(base));
  return *sites;
}

TSites& GetSites() { return SitesDe(GetBaseCourante()); }

void TLiberationSites::operator()(TSites* sites) const { delete sites; }

// The version is read from base, so unlike SitesDe this needs a non-null base.
TNetXi* CreerTableSitesDe(TSupNetBase* base) { return SitesDe(base).CreerTableSites(base, base->VersionBase()); }
TNetXi* CreerTableTrajetsSiteDe(TSupNetBase* base) {
  return SitesDe(base).CreerTableTrajetsSite(base, base->VersionBase());
}
void DonnerParametresSite(TSupNetBase* base, TParametresBase* parametres) {
  // Parameters of another type become null here.
  SitesDe(base).SetParametresSite(dynamic_cast<TParametresSite*>(parametres));
}

}  // namespace tq
