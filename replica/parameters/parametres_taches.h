// The task set "PT": the settings of the server's scheduled jobs (SQL,
// Vornexa and ASCII exports, ASCII import, server backup and archiving) and
// of the local backup, one group of values per job. A group changes as a
// whole: one change listing, under their keys, the values that differ.
//
// The folders and file names are kept as data: nothing here writes there.
#pragma once

#include <cstdint>
#include <string>

#include "base/version/version.h"
#include "replica/parameters/parametres_base_tq.h"

namespace tq {

enum TypeFrequenceImportExport : uint8_t {
  FE_Fermeture = 0,
  FE_Enregistrement = 1,
  FE_HeureFixe = 2,
  FE_IntervalleRegulier = 3
};
enum TypeGestionGroupeExportVersVornexa : uint8_t { GGEP_Suppression = 0, GGEP_ConservationDansListeGroupe = 1 };

// The names of the values; empty for another value.
const char* NomFrequenceImportExport(uint8_t frequence);
const char* NomGestionGroupeExportVersVornexa(uint8_t gestion);

struct TParametresExportAutoSQL {
  std::string Repertoire;
  bool Actif = false;
  TypeFrequenceImportExport Frequence = FE_Fermeture;
  TDateTime Heure = 0;
  int32_t Intervalle = 0;
  TypeFormatSpecifiqueSQL Format = FSSQL_Aucun;
  std::string NomFichier;
};

struct TParametresExportAutoVornexa {
  std::string Repertoire;
  bool Actif = false;
  TypeFrequenceImportExport Frequence = FE_Fermeture;
  TDateTime Heure = 0;
  int32_t Intervalle = 0;
  TypeGestionGroupeExportVersVornexa GestionGroupe = GGEP_Suppression;
};

struct TParametresExportAutoASCII {
  std::string Repertoire;
  std::string NomFichier;
  std::string Extension;
  bool Actif = false;
  TypeFrequenceImportExport Frequence = FE_Fermeture;
  TDateTime Heure = 0;
  int32_t Intervalle = 0;
};

struct TParametresImportAutoASCII {
  std::string Repertoire;
  bool Actif = false;
  TypeFrequenceImportExport Frequence = FE_Fermeture;
  TDateTime Heure = 0;
  int32_t Intervalle = 0;
};

struct TypeParametresSauvegarde {
  bool Active = false;
  uint32_t Frequence = 0;  // hours
  std::string Repertoire;
  TDateTime DateProchaine = 0;
};

struct TypeParametresArchivage {
  bool Active = false;
  bool AvecFichierExterne = false;  // the attached files go into the archive
  TDateTime Heure = 0;
  uint32_t NombreArchives = 0;
  std::string Repertoire;
  TDateTime DateProchaine = 0;
};

// The local backup: no change index, no setter, no SQL column.
struct TParametresSauvegardeLocale {
  bool Active = false;
  std::string Repertoire;
  uint32_t Frequence = 0;  // a code: 1 to 5 for 2, 4, 6, 12, 24 hours, else 1 hour
  TDateTime DateProchaine = 0;
};

class TParametresParametresTaches : public TParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresParametresTaches, TParametresBaseTQ)
  static constexpr const char* kNom = "PT";
  // The change indices of the groups.
  enum : int32_t {
    kIndexVornexa = 0,
    kIndexSauvegardeServeur = 1,
    kIndexArchivageServeur = 2,
    kIndexExportASCII = 3,
    kIndexImportASCII = 4,
    kIndexExportSQL = 5
  };

  explicit TParametresParametresTaches(TNetBase* base) : TParametresBaseTQ(kNom, base) {}

  // The defaults, from the base's file name and the clock of the sets.
  void InitialiserValeurs() override;
  // The groups that the base's version carries; an absent group keeps its
  // values. Read into a copy, taken when complete: a failed read changes
  // nothing.
  void Lire(IFormatter* reader) override;
  // Trims the folders of the server backup and archiving first.
  void Ecrire(IFormatter* writer) override;
  void AppliquerModification(int32_t index, const TDictionnaireParametres& parametres) override;
  void RecopierValeurs(const TParametresBase& source) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) override;

  const TParametresExportAutoSQL& ExportAutoSQL() const { return v_.ExportSQL; }
  const TParametresExportAutoVornexa& ExportationVornexa() const { return v_.Vornexa; }
  const TParametresExportAutoASCII& ExportASCII() const { return v_.ExportASCII; }
  const TParametresImportAutoASCII& ImportASCII() const { return v_.ImportASCII; }
  const TypeParametresSauvegarde& SauvegardeServeur() const { return v_.Sauvegarde; }
  const TypeParametresArchivage& ArchivageServeur() const { return v_.Archivage; }
  const TParametresSauvegardeLocale& SauvegardeLocale() const { return v_.SauvegardeLocale; }

  // Nothing when no value differs; otherwise keep for rollback, take the
  // whole record and send the values that differ under their keys.
  void SetParametresExportAutoSQL(const TParametresExportAutoSQL& valeur);
  void SetParametresExportationVornexa(const TParametresExportAutoVornexa& valeur);
  void SetParametresExportASCII(const TParametresExportAutoASCII& valeur);
  void SetParametresImportASCII(const TParametresImportAutoASCII& valeur);
  void SetParametresSauvegardeServeur(const TypeParametresSauvegarde& valeur);
  void SetParametresArchivageServeur(const TypeParametresArchivage& valeur);

  // One group as the base-parameter streams of versions 1 to 6 carry it.
  void LireBlocSauvegarde(IFormatter* reader);
  void LireBlocArchivage(IFormatter* reader);
  void LireBlocSauvegardeLocale(IFormatter* reader);
  void LireBlocExportationVornexa(IFormatter* reader);

 private:
  struct TValeurs {
    TParametresExportAutoSQL ExportSQL;
    TParametresExportAutoVornexa Vornexa;
    TParametresExportAutoASCII ExportASCII;
    TParametresImportAutoASCII ImportASCII;
    TypeParametresSauvegarde Sauvegarde;
    TypeParametresArchivage Archivage;
    TParametresSauvegardeLocale SauvegardeLocale;
  };
  // The version of the stream being read: the base's (the latest without one).
  TypeVersion VersionLue() const;

  TValeurs v_;
};

}  // namespace tq
