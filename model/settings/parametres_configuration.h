// The configuration set "CFG": the switches and texts of a timetable base
// that belong to no table (links, modules and curricula, the HTML
// publication and its file, the CFA counters, traces and logs, the teachers'
// dates, the management by students and entered headcounts, the default SMS
// prefix, whether the base may be consulted).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "replica/parameters/parametres_base_tq.h"

namespace tq {

// One full file name.
class TNomFichierComplet : public TObject {
 public:
  TQ_CLASSE(TNomFichierComplet, TObject)
  const std::string& Nom() const { return nom_; }
  void SetNom(std::string nom) { nom_ = std::move(nom); }

 private:
  std::string nom_;
};

class TNomFichierCompletHTML : public TNomFichierComplet {
 public:
  TQ_CLASSE(TNomFichierCompletHTML, TNomFichierComplet)
};

class TParametresConfiguration : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresConfiguration, TParametresBaseTQ)
  static constexpr const char* kNom = "CFG";

  explicit TParametresConfiguration(TNetBase* base);

  // The defaults; the teachers' dates today (the clock of the sets); the
  // HTML file name the default for the current base's file.
  void InitialiserValeurs() override;
  // The prefix from 7.0.2, the consultable flag from 7.0.7. Read into a
  // copy: a failed read changes nothing.
  void Lire(IFormatter* reader) override;
  // The last value is always written true.
  void Ecrire(IFormatter* writer) override;
  // 0 to 10 to the setter of that index; another index changes nothing.
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  bool LienSelonAutresClasses() const { return v_.LienSelonAutresClasses; }
  bool ModulesEtCursusActives() const { return v_.ModulesEtCursusActives; }
  bool SuiviModificationPageHTML() const { return v_.SuiviModificationPageHTML; }
  bool ActivationCFA() const { return v_.ActivationCFA; }
  const std::string& NomEtablissementSPR() const { return v_.NomEtablissementSPR; }
  const std::string& NomFichierCompletHTML() const { return nomFichierHTML_->Nom(); }
  TNomFichierCompletHTML& FichierCompletHTML() { return *nomFichierHTML_; }
  bool ConserverTrace() const { return v_.ConserverTrace; }
  uint32_t JoursConservationJournaux() const { return v_.JoursConservationJournaux; }
  bool OldEffectifDesCoursCalcule() const { return v_.OldEffectifDesCoursCalcule; }
  uint32_t DatesFormateursDebut() const { return v_.DatesFormateursDebut; }
  uint32_t DatesFormateursDernierEnr() const { return v_.DatesFormateursDernierEnr; }
  bool GestionParEleves() const { return v_.GestionParEleves; }
  bool GestionEffectifSaisi() const { return v_.GestionEffectifSaisi; }
  const std::string& IndicatifSMSDefaut() const { return v_.IndicatifSMSDefaut; }
  bool BaseConsultable() const { return v_.BaseConsultable; }

  void SetLienSelonAutresClasses(bool valeur);
  void SetModulesEtCursusActives(bool valeur);
  void SetSuiviModificationPageHTML(bool valeur);
  void SetActivationCFA(bool valeur);
  void SetNomEtablissementSPR(const std::string& valeur);
  void SetNomFichierCompletHTML(const std::string& valeur);
  void SetGestionParEleves(bool valeur);
  void SetGestionEffectifSaisi(bool valeur);
  void SetConserverTrace(bool valeur);
  void SetJoursConservationJournaux(uint32_t valeur);
  void SetIndicatifSMSDefaut(const std::string& valeur);
  // Kept for rollback when either differs; nothing is sent.
  void SetDatesFormateurs(uint32_t debut, uint32_t dernierEnregistrement);
  // Set when reading the stream of a base of version 6 or older; no index.
  void SetOldEffectifDesCoursCalcule(bool valeur) { v_.OldEffectifDesCoursCalcule = valeur; }

 private:
  struct TValeurs {
    bool LienSelonAutresClasses = false;
    bool ModulesEtCursusActives = false;
    bool SuiviModificationPageHTML = false;
    bool ActivationCFA = false;
    std::string NomEtablissementSPR;
    bool ConserverTrace = false;
    uint32_t JoursConservationJournaux = 5;
    bool OldEffectifDesCoursCalcule = true;
    uint32_t DatesFormateursDebut = 0;
    uint32_t DatesFormateursDernierEnr = 0;
    bool GestionParEleves = true;
    bool GestionEffectifSaisi = true;
    std::string IndicatifSMSDefaut = "+39";
    bool BaseConsultable = false;
  };
  void SetBooleen(bool& champ, bool valeur, int32_t index);

  TValeurs v_;
  std::unique_ptr<TNomFichierCompletHTML> nomFichierHTML_;
};

// The program's folder, "Dossier_HTML/", the base file's name without its
// folder, its extension and its trailing blanks, then "/index.htm".
std::string GetNomFichierHTMLParDefaut(const std::string& nomFichierBase);
// The current base's configuration set takes the default HTML file name of
// that base's file; nothing without a current base or without the set.
void InitialiserNomFichierHTML();

}  // namespace tq
