// A planning the stand-in server hosts: the base file of a server profile
// read into a timetable base of the application, at an index of its own.
// Its local services get the proxy-management service and are exported
// under a fresh identification; its stream value is the base as its writer
// composes it; it records its changes as modification commands and hands
// them to the server's sender.
//
// The application must be a TApplicationNetlib whose bases are TSupNetBase
// (CreerBaseHebergee). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/core/guid.h"
#include "replica/base/commandes_modification.h"

namespace tq {

class TNetBase;
class TSupNetBase;

// The timetable base the stand-in's application makes at index.
TNetBase* CreerBaseHebergee(int32_t index);

class TPlanningHeberge {
 public:
  // The commands of a committed change of the planning.
  using TEmetteur = std::function<void(TPlanningHeberge& planning, TListeCommandes& commandes)>;

  // The file chemin read into the application's base of that index; none,
  // with the reason, when the application makes no timetable base or the
  // file does not read as a base (the index is freed again).
  static std::unique_ptr<TPlanningHeberge> Heberger(uint32_t profil, int32_t index, const std::string& chemin,
                                                    std::string& raison);
  // Withdraws the list and frees the base (unsaved changes are lost: the
  // owner saves first).
  ~TPlanningHeberge();
  TPlanningHeberge(const TPlanningHeberge&) = delete;
  TPlanningHeberge& operator=(const TPlanningHeberge&) = delete;

  uint32_t Profil() const { return profil_; }
  int32_t Index() const { return index_; }
  TSupNetBase* Base() const { return base_; }
  // The identification of its exported local list.
  const TGUID& Identification() const { return identification_; }

  // Installs the recorder and its sender; a change also marks it changed.
  void EnregistrerChangements(TEmetteur emetteur);
  bool Modifie() const { return modifie_; }

  // The base as the data server's stream value.
  std::string ValeurFlux();
  // Saved over its file; false with the reason (it stays changed).
  bool Enregistrer(std::string& erreur);

 private:
  TPlanningHeberge(uint32_t profil, int32_t index, TSupNetBase* base);

  uint32_t profil_;
  int32_t index_;
  TSupNetBase* base_;
  TGUID identification_{};
  TEmetteur emetteur_;
  bool modifie_ = false;
};

}  // namespace tq
