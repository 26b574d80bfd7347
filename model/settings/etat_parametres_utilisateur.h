// The state that the user parameters stream keeps for one base beside the
// user's settings objects: the print definitions, the stored version of the
// last stream read, the default duration format, the planning display
// choices and the settings of reglages_globaux.h. One record per open base,
// made on first use and released with the base
// (LibererEtatParametresUtilisateur, model/base/etat_parametres_utilisateur.h).
#pragma once

#include <cstdint>
#include <memory>

#include "base/version/version.h"
#include "model/base/etat_parametres_utilisateur.h"
#include "model/settings/definition_impression_client.h"
#include "model/settings/reglages_globaux.h"

namespace tq {

struct TEtatParametresUtilisateur {
  TEtatParametresUtilisateur();
  ~TEtatParametresUtilisateur();
  TEtatParametresUtilisateur(const TEtatParametresUtilisateur&) = delete;
  TEtatParametresUtilisateur& operator=(const TEtatParametresUtilisateur&) = delete;

  TDefinitionImpressionClientSW DefinitionImpression;
  // It also governs the readers of the print settings called during the read.
  TypeVersion VersionParametresUtilisateur;
  // The display format of weighting durations when none is asked (never 0
  // once read).
  uint8_t FormatDureeParDefaut = 6;
  // The planning display choices' record-table buffer, none until made.
  void* ChoixAffichagePlanning = nullptr;
  TReglagesGlobauxUtilisateur Reglages;
};

// The base's record; that of no base for none. The current base's.
TEtatParametresUtilisateur& EtatParametresUtilisateurDe(TSupNetBase* base);
TEtatParametresUtilisateur& GetEtatParametresUtilisateur();

}  // namespace tq
