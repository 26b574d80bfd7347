// The translation dictionary: one entry per text of the program, the keyed
// texts of the language module's "CHAINES" completed by every resource
// string (translated when the module has an entry of the resource string's
// name, its default text otherwise).
//
// Lookups answer the text as stored, empty for an unknown key or identifier:
// a key names one text, with no fall-back to another key or language. Texts
// with placeholders are formatted by the caller (Formater).
//
// One shared dictionary serves the process; it is created at the first
// lookup and installs itself as the translator of ChargerRessource and
// TraduireDefaut. Lookups are safe from any thread; a language change runs
// on the main thread, never during a lookup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/containers/table_modele.h"
#include "base/traduction/changement_langue.h"
#include "base/core/ressources.h"

namespace tq {

struct TypeTraduction {
  std::string Cle;           // code page 1252
  int Identifiant = 0;       // 0 for a keyed text
  THandleModule Module = 0;  // 0 for a keyed text
  std::string Texte;         // UTF-8
};

// The entries, indexed by key (the locale's case-insensitive comparison) and
// by identifier then module. Neither index is unique; lookups answer the
// first entry added among equals.
class TTableTraductions : public TEMPLATE_TABLE<TypeTraduction> {
 public:
  TTableTraductions();

  void Ajouter(TypeTraduction t);
  // Many entries at once: the indexes are sorted once at the end.
  void AjouterEnMasse(std::vector<TypeTraduction> entrees);
  const TypeTraduction* ChercherParCle(std::string_view cle) const;
  const TypeTraduction* ChercherParIdentifiant(int identifiant, THandleModule module) const;
  // Gives the first entry of the key an identifier and module; false when
  // the key is absent.
  bool AssocierIdentifiant(std::string_view cle, int identifiant, THandleModule module);
  // While it lives, the identifier index is switched off (and rebuilt at its
  // end), so that many associations cost one sort.
  class TAssociation {
   public:
    explicit TAssociation(TTableTraductions& t) : t_(t) { t_.parIdentifiant_->SetActif(false); }
    ~TAssociation() { t_.parIdentifiant_->SetActif(true); }

   private:
    TTableTraductions& t_;
  };

 private:
  TEMPLATE_INDEX<TypeTraduction>* parCle_;
  TEMPLATE_INDEX<TypeTraduction>* parIdentifiant_;
};

class TDictionnaire : public TObjetInterfacable, public INotifiableLangue {
 public:
  TQ_CLASSE(TDictionnaire, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, INotifiableLangue)

  // Reads the program's resource module (the language module when one is
  // installed) and registers for language changes.
  TDictionnaire();
  ~TDictionnaire() override;

  // The shared dictionary, created when absent, counted as used until
  // Relacher; null only while it is being created (a lookup made by its own
  // creation).
  static TDictionnaire* Acquerir();
  static void Relacher();
  // The end of the process's translations: frees the dictionary once unused
  // (a later lookup makes a dictionary that lives for that lookup).
  static void Finaliser();

  // The stored text (UTF-8) or null; valid until the next language change.
  const std::string* ChercherParCle(std::string_view cle) const;
  const std::string* ChercherParIdentifiant(int identifiant, THandleModule module) const;

  // Adds the entries of a module's "CHAINES" (none without that resource).
  static void ChargerChaines(THandleModule module, TTableTraductions& table, const TPuitsDiagnostic& puits = {});
  // Gives the resource strings of a description text their identifiers and
  // module; one without an entry gets its default text. principal: the
  // program's own description (unknown names are reported to the sink).
  // EConvertError when an identifier is not a number.
  static void AssocierIdentifiants(TTableTraductions& table, std::string_view drc, bool principal,
                                   THandleModule module, const TPuitsDiagnostic& puits = {});
  // Every loaded module of the program with its own description.
  static void AssocierToutIdentifiants(TTableTraductions& table, const TPuitsDiagnostic& puits = {});
  // The default text of a string-table line, read from position on (the
  // position moves past it, so that one forward pass reads the table).
  static std::string LireChaineC(std::string_view nom, std::string_view drc, size_t& position);

  bool PreparerLangue(THandleModule module) override;
  void AppliquerLangue(THandleModule module) override;

  void DefinirPuits(TPuitsDiagnostic puits);
  THandleModule Module() const { return module_; }

 private:
  TPuitsDiagnostic puits_;
  std::unique_ptr<TTableTraductions> table_;
  std::unique_ptr<TTableTraductions> tablePreparee_;
  THandleModule module_ = 0;
  THandleModule modulePrepare_ = 0;
};

// The program's first resource string (65535), the mark that its resource
// strings were associated; also what the host shows when translation fails.
TQ_RESSOURCE(Traduction, RS_InstallationIncorrecte, "Installation incorrecte : impossible de charger le module de ressources.");
TQ_RESSOURCE(Traduction, RS_EntierIncorrect, "n'est pas une valeur entière correcte");

// Code pages: 0 is the system's ANSI code page, 1252; one that the
// conversion module does not hold is answered in code page 1252 too.

std::string Traduire(std::string_view cle, uint32_t codePage);
std::string TraduireRessourceCP(int identifiant, THandleModule module, uint32_t codePage);
// UTF-8.
std::string TraduireRessource(int identifiant, THandleModule module);
// The program's resource strings were associated and a language module gave
// at least one keyed text; the host refuses to start otherwise.
bool EstTraductionChargee();

}  // namespace tq
