/*
 * Stores the settings of scheduled jobs: exports, the ASCII import, the server's backup and its
 * archiving. Each operation fills one settings structure from its parameters and passes it to the
 * setter for that job in a single call, then returns a null result. Since the structure goes over
 * whole, a caller that wants to change one value must also supply the others as they stand.
 */
#include "services/business/service_parametres_taches.h"

#include "replica/parameters/parametres_taches.h"
#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"

namespace tq {

Ref<IResultat> TServiceParametresTaches::ModifierParametresExportAutoSQL(const std::string& ARepertoire, bool AActif,
                                                                         TypeFrequenceImportExport AFrequence,
                                                                         double AHeure, int32_t AIntervalle,
                                                                         TypeFormatSpecifiqueSQL AFormat,
                                                                         const std::string& ANomFichier) {
  // The fields are named so that each value can be matched to its parameter. They must stay in the
  // order in which the structure declares them, or the initialiser no longer compiles; a field
  // left out would silently take its default instead of keeping the stored value.
  GetParametresParametresTaches()->SetParametresExportAutoSQL({.Repertoire = ARepertoire,
                                                               .Actif = AActif,
                                                               .Frequence = AFrequence,
                                                               .Heure = AHeure,
                                                               .Intervalle = AIntervalle,
                                                               .Format = AFormat,
                                                               .NomFichier = ANomFichier});
  return nullptr;
}

Ref<IResultat> TServiceParametresTaches::ModifierParametresExportationVornexa(
    const std::string& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, double AHeure,
    int32_t AIntervalle, TypeGestionGroupeExportVersVornexa AGestionGroupe) {
  // This group has GestionGroupe where the SQL export has a format and a file name; the first five
  // fields are the same in both.
  GetParametresParametresTaches()->SetParametresExportationVornexa({.Repertoire = ARepertoire,
                                                                    .Actif = AActif,
                                                                    .Frequence = AFrequence,
                                                                    .Heure = AHeure,
                                                                    .Intervalle = AIntervalle,
                                                                    .GestionGroupe = AGestionGroupe});
  return nullptr;
}

Ref<IResultat> TServiceParametresTaches::ModifierParametresExportASCII(const std::string& ARepertoire,
                                                                       const std::string& ANomFichier,
                                                                       const std::string& AExtension, bool AActif,
                                                                       TypeFrequenceImportExport AFrequence,
                                                                       double AHeure, int32_t AIntervalle) {
  // The directory, file name and extension are three strings in a row in the signature, so a call
  // that swaps two of them still compiles and each lands in the other's field.
  GetParametresParametresTaches()->SetParametresExportASCII({.Repertoire = ARepertoire,
                                                             .NomFichier = ANomFichier,
                                                             .Extension = AExtension,
                                                             .Actif = AActif,
                                                             .Frequence = AFrequence,
                                                             .Heure = AHeure,
                                                             .Intervalle = AIntervalle});
  return nullptr;
}

Ref<IResultat> TServiceParametresTaches::ModifierParametresImportASCII(const std::string& ARepertoire, bool AActif,
                                                                       TypeFrequenceImportExport AFrequence,
                                                                       double AHeure, int32_t AIntervalle) {
  // The import names no file: a directory, an on/off flag and a schedule are all it is given.
  GetParametresParametresTaches()->SetParametresImportASCII(
      {.Repertoire = ARepertoire, .Actif = AActif, .Frequence = AFrequence, .Heure = AHeure, .Intervalle = AIntervalle});
  return nullptr;
}

Ref<IResultat> TServiceParametresTaches::ModifierParametresSauvegardeServeur(bool AActive, uint32_t AFrequence,
                                                                             const std::string& ARepertoire,
                                                                             double ADateProchaine) {
  // AFrequence is a plain uint32_t here, not the TypeFrequenceImportExport of the imports and
  // exports, and a next date is given in place of an hour and an interval.
  GetParametresParametresTaches()->SetParametresSauvegardeServeur(
      {.Active = AActive, .Frequence = AFrequence, .Repertoire = ARepertoire, .DateProchaine = ADateProchaine});
  return nullptr;
}

Ref<IResultat> TServiceParametresTaches::ModifierParametresArchivageServeur(bool AActive, double AHeure,
                                                                            uint32_t ANombreArchives,
                                                                            const std::string& ARepertoire,
                                                                            double ADateProchaine,
                                                                            bool AAvecFichierExterne) {
  // AAvecFichierExterne is the last parameter but the second field: the initialiser follows the
  // structure, not the signature. Heure and DateProchaine are both double, so only the field names
  // keep them apart.
  GetParametresParametresTaches()->SetParametresArchivageServeur({.Active = AActive,
                                                                  .AvecFichierExterne = AAvecFichierExterne,
                                                                  .Heure = AHeure,
                                                                  .NombreArchives = ANombreArchives,
                                                                  .Repertoire = ARepertoire,
                                                                  .DateProchaine = ADateProchaine});
  return nullptr;
}

void TServiceParametresTaches::DeclarerProxies() {
  // The interface is declared on the proxy before the proxy is handed over under that interface's
  // IID; the two must name the same interface.
  auto* proxy = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  proxy->DeclarerInterface(InfoInterface<IServiceParametresTaches>());
  DeclarerProxy(IServiceParametresTaches::IID, proxy);
}

TQ_DECLARER_CLASSE(TServiceParametresTaches);

namespace {
// Set during static initialisation: the flag exists for the call's side effect, which passes on
// the factory for this class.
const bool gParametresTachesRecense = RecenserService(3, &FabriquerService<TServiceParametresTaches>);
}  // namespace

}  // namespace tq
