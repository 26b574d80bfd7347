// The language of the program. "Config.lng" beside the program names a
// language module per locale, one "key=value" line each:
//   fr-FR=Francais.langue     language and country of the user's locale
//   fr=Francais.langue        language alone
//   Defaut=Francais.langue    any locale
//   CheminMiseAJour=http://host/langues/   update address (never the first line)
// The first line whose key matches wins, whatever its kind. The module is
// looked up in the data folder (where updates go) before the program's
// folder, refreshed from the update address when there is one, installed as
// the program's resource module, and the listeners (the translation
// dictionary) are told in two phases, so that a module that one of them
// refuses changes nothing.
//
// Start-up and language changes run on the main thread.
#pragma once

#include <string>
#include <string_view>

#include "base/core/interface.h"
#include "base/traduction/module_langue.h"

namespace tq {

struct INotifiableLangue : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6A839580-0498-4E00-B216-1882F1485993}");
  // Prepares the texts of module; false refuses the change.
  virtual bool PreparerLangue(THandleModule module) = 0;
  // Makes the prepared texts current.
  virtual void AppliquerLangue(THandleModule module) = 0;
};

struct TLocale {
  std::string Langue;  // ISO 639 ("fr"); empty for the C locale
  std::string Pays;    // ISO 3166 ("FR"); may be empty
};
// "fr_FR.UTF-8" and "fr-FR" give fr and FR; "C", "POSIX" and "" give nothing.
TLocale LireLocale(std::string_view nom);
// The user's locale: LC_ALL, else LC_MESSAGES, else LANG (the first that is
// set and not empty).
TLocale LocaleUtilisateur();

struct TParametresMiseAJour {
  long DelaiMs = 30000;                 // the whole transfer
  size_t TailleMax = kTailleMaxModule;  // a larger answer is refused
};

// A language module file: where it is read from and how it is refreshed.
class TModuleDeRessources {
 public:
  // chemin: the module as Config.lng names it, in the program's folder.
  // puits may be null; it must outlive the object.
  TModuleDeRessources(std::string chemin, const TPuitsDiagnostic* puits);
  ~TModuleDeRessources();
  TModuleDeRessources(const TModuleDeRessources&) = delete;
  TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;

  // Downloads adresse + the module's file name into the data folder when the
  // server has a newer, complete and readable module; false otherwise (the
  // file in use is then untouched).
  bool MettreAJour(std::string_view adresse);
  // Loads the module (the data folder's copy when there is one); 0 on
  // failure. With ceder, the caller owns the handle.
  THandleModule Charger(bool ceder);
  // Makes the loaded module the program's resource module (it then belongs
  // to the installation), freeing the one it replaces.
  void Installer();

  // The copy in the data folder ("" without a data folder).
  std::string CheminDonnees() const;
  // The file that Charger reads.
  std::string CheminEnUsage() const;

 private:
  std::string chemin_;
  const TPuitsDiagnostic* puits_;
  THandleModule module_ = 0;
};

class TChangementDeLangue {
 public:
  // The program's folder, with its trailing "/". The setter is for a host
  // that lays its files elsewhere (and for tests); "" restores the default.
  static std::string RepertoireExecutable();
  static void DefinirRepertoireExecutable(std::string dossier);
  // Where updated modules are written; without one nothing is downloaded.
  static std::string DossierDonnees();
  static void DefinirDossierDonnees(std::string dossier);
  static TParametresMiseAJour ParametresMiseAJour();
  static void DefinirParametresMiseAJour(TParametresMiseAJour p);

  // The content of Config.lng, read once (missing or unreadable: empty).
  static std::string LireConfig();
  // The module for a locale name ("" = the user's locale); "" for none.
  static std::string ModulePourLangue(std::string_view langue);
  static std::string CheminMiseAJour();

  // Loads, installs and announces a module; false leaves the language as it
  // was. puits may be null.
  static bool ChargerModule(const std::string& chemin, const TPuitsDiagnostic* puits);
  static bool ChargerLangue(std::string_view langue, const TPuitsDiagnostic* puits);

  // The listener must be removed before it is destroyed.
  static bool AjouterNotifiable(INotifiableLangue* n);
  static bool RetirerNotifiable(INotifiableLangue* n);

  // The program's resource module: on first use the module of the user's
  // locale is loaded; the program itself when there is none.
  static THandleModule ModuleRessources();

  // Forgets Config.lng and frees the installed module.
  static void Finaliser();
};

}  // namespace tq
