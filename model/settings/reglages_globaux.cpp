/*
 * Reaches the user settings record, the stored stream version and the default duration format
 * through a base's context; the variants without a base parameter pass on the current base.
 */
#include "model/settings/reglages_globaux.h"

#include "model/base/sup_net_base.h"

namespace tq {

namespace {

// What a call without a base reads and writes.
TContexteModele& SansBase() {
  // Allocated once and never deleted, so references handed out from it stay valid until the
  // program ends.
  static auto* contexte = new TContexteModele;
  return *contexte;
}

TContexteModele& ContexteDe(TSupNetBase* base) { return base ? base->Contexte() : SansBase(); }

}  // namespace

void TLiberationParametresFlux::operator()(TReglagesGlobauxUtilisateur* reglages) const { delete reglages; }

TReglagesGlobauxUtilisateur& ReglagesGlobauxDe(TSupNetBase* base) {
  auto& reglages = ContexteDe(base).ReglagesGlobaux();
  // The context starts without a record, so the first caller creates it and later callers share
  // it.
  if (!reglages) reglages.reset(new TReglagesGlobauxUtilisateur);
  return *reglages;
}

TReglagesGlobauxUtilisateur& GetReglagesGlobaux() { return ReglagesGlobauxDe(GetBaseCourante()); }

TypeVersion& VersionParametresUtilisateurDe(TSupNetBase* base) { return ContexteDe(base).VersionParametresUtilisateur(); }

TypeVersion& GetVersionParametresUtilisateur() { return VersionParametresUtilisateurDe(GetBaseCourante()); }

uint8_t& FormatDureeParDefautDe(TSupNetBase* base) { return ContexteDe(base).FormatDureeParDefaut(); }

uint8_t& GetFormatDureeParDefaut() { return FormatDureeParDefautDe(GetBaseCourante()); }

}  // namespace tq
