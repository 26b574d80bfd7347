// TFicheGlobales, the program's shared objects without their dialogs: the
// state of the open base's file, which follows base 0's work session (a
// change received from the server marks it modified), and the weekly closing
// timer, which nothing starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/core/objet.h"
#include "base/evenements/liste_event_id.h"
#include "base/temps/date_heure.h"

namespace tq {

class TNetBase;
class TObjetAbonne;

// The file of the open base.
struct TEtatFichierBase {
  std::string NomFichier;
  bool Charge = false;
  bool Modifie = false;
};

class TFicheGlobales {
 public:
  // Follows base 0's session when base 0 exists.
  TFicheGlobales();
  ~TFicheGlobales();
  TFicheGlobales(const TFicheGlobales&) = delete;
  TFicheGlobales& operator=(const TFicheGlobales&) = delete;

  // Follows base 0's session from now on (nothing when there is no base 0);
  // the state takes the session's flag at once.
  void SuivreBase();
  // Follows that base's session too (a base made after the module).
  void SuivreBase(TNetBase* base);
  // The session's event: the file's modified flag becomes the session's.
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees);

  TEtatFichierBase& Fichier() { return fichier_; }
  TObjetAbonne& Abonne() { return *abonne_; }
  // The file component's events, forwarded to whoever set these.
  std::function<void()> SurFichierCharge, SurNomFichier;
  void FichierKrwCharge();
  void FichierKrwNomFichier();

  // The Monday after the current week, weeks counted from the calendar's
  // first date (week 1 at least).
  static TDateTime GetDateProchaineCloture(TDateTime premiereDate, TDateTime maintenant);
  // From now to one hour past the start of that day, in milliseconds.
  static int64_t DelaiClotureAuto(TDateTime premiereDate, TDateTime maintenant);
  // The closing timer's next delay from the current base's calendar; the
  // timer stays off, as nothing in this program starts it.
  void ProgrammerClotureAuto();
  int64_t DelaiTimerClotureAuto() const { return delaiCloture_; }
  bool TimerClotureAutoActif() const { return false; }

 private:
  TObjetAbonne* abonne_;
  TEtatFichierBase fichier_;
  int64_t delaiCloture_ = 400;
};

// The hook the base runs after each modification order from the server:
// base 0's session is told the base changed. Answers code.
int32_t MarquerBaseModifiee(int32_t code);
// After a save: base 0's session is marked saved.
void MarquerBaseNonModifiee();
// Installs MarquerBaseModifiee as that hook (false removes it).
void InstallerMarquageBaseModifiee(bool installer);

}  // namespace tq
