// The service of the scheduled jobs' settings: each operation builds one
// group of the current base's "PT" set from its parameters and hands it to
// the group's setter, which changes nothing when no value differs.
#pragma once

#include <string>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_parametres_taches.h"

namespace tq {

// Declares no data member of its own: the values live in the base's settings, so instances have
// nothing to keep in step. The interface is inherited virtually, so an object holds a single copy
// of it however many paths lead there.
class TServiceParametresTaches : public TServicesTQ, public virtual IServiceParametresTaches {
 public:
  // The parent and the interface named in these macros repeat the inheritance list above and must
  // change with it.
  TQ_CLASSE(TServiceParametresTaches, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceParametresTaches)
  using TServicesTQ::TServicesTQ;

  // AHeure and AIntervalle sit side by side and convert to each other implicitly, so swapped
  // arguments would compile.
  Ref<IResultat> ModifierParametresExportAutoSQL(const std::string& ARepertoire, bool AActif,
                                                 TypeFrequenceImportExport AFrequence, double AHeure,
                                                 int32_t AIntervalle, TypeFormatSpecifiqueSQL AFormat,
                                                 const std::string& ANomFichier) override;
  Ref<IResultat> ModifierParametresExportationVornexa(const std::string& ARepertoire, bool AActif,
                                                      TypeFrequenceImportExport AFrequence, double AHeure,
                                                      int32_t AIntervalle,
                                                      TypeGestionGroupeExportVersVornexa AGestionGroupe) override;
  // Unlike in the other exports, the file name and extension come right after the directory, ahead
  // of AActif.
  Ref<IResultat> ModifierParametresExportASCII(const std::string& ARepertoire, const std::string& ANomFichier,
                                               const std::string& AExtension, bool AActif,
                                               TypeFrequenceImportExport AFrequence, double AHeure,
                                               int32_t AIntervalle) override;
  Ref<IResultat> ModifierParametresImportASCII(const std::string& ARepertoire, bool AActif,
                                               TypeFrequenceImportExport AFrequence, double AHeure,
                                               int32_t AIntervalle) override;
  // Both the frequency and the next date are supplied by the caller; this service does not derive
  // one from the other.
  Ref<IResultat> ModifierParametresSauvegardeServeur(bool AActive, uint32_t AFrequence, const std::string& ARepertoire,
                                                     double ADateProchaine) override;
  Ref<IResultat> ModifierParametresArchivageServeur(bool AActive, double AHeure, uint32_t ANombreArchives,
                                                    const std::string& ARepertoire, double ADateProchaine,
                                                    bool AAvecFichierExterne) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
