// A planning the stand-in server hosts: the base file of a server profile
// read into a timetable base of the application, at an index of its own.
// Its local services get the proxy-management service and are exported
// under a fresh identification; its stream value is the base as its writer
// composes it; it records its changes as modification commands and hands
// them to the server's sender.
//
// With its journal on, every batch of orders the server applies is appended
// to the planning's journal (journal_planning.h) and made durable before
// anything is sent; at hosting, what the base file lacks of the journal is
// applied again. A save builds the file's image on the loop and has a thread
// write it beside the file; on the loop again, the save is recorded in the
// journal, the image renamed over the file and the journal begun anew.
//
// The application must be a TApplicationNetlib whose bases are TSupNetBase
// (CreerBaseHebergee). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "base/core/guid.h"
#include "replica/base/commandes_modification.h"
#include "tools/serveur_substitut/journal_planning.h"

namespace tq {

class TNetBase;
class TSupNetBase;
class TMemoryStream;
class TRemplacementAtomique;

// Where a child stand-in of the tests stops dead (SIGKILL on itself): the
// point named by TQ_SUBSTITUT_COUPURE ("point" or "point:n", its n-th
// passage): "apres-vidage" (the journal flushed, nothing sent),
// "apres-reponse" (what waited sent), "pendant-sauvegarde" (the image
// written beside the file) and "apres-renommage" (the image renamed over
// it, the journal not begun anew).
void PointDeCoupure(const char* point);

// The timetable base the stand-in's application makes at index.
TNetBase* CreerBaseHebergee(int32_t index);

class TPlanningHeberge {
 public:
  // The commands of a committed change of the planning.
  using TEmetteur = std::function<void(TPlanningHeberge& planning, TListeCommandes& commandes)>;

  // What the hosting found in the journal.
  struct TRejeu {
    size_t Lots = 0;        // batches applied again
    size_t Refuses = 0;     // of those, refused by the base
    uint64_t Coupes = 0;    // bytes of a torn or damaged tail cut off
    bool Etranger = false;  // a journal of another content, set aside
  };

  // The file chemin read into the application's base of that index, then
  // what it lacks of its journal applied (journal: kept on from then on);
  // none, with the reason, when the application makes no timetable base, the
  // file does not read as a base or its journal cannot be read (the index is
  // freed again).
  static std::unique_ptr<TPlanningHeberge> Heberger(uint32_t profil, int32_t index, const std::string& chemin,
                                                    bool journal, TRejeu& rejeu, std::string& raison);
  // Waits for a save's thread, withdraws the list and frees the base
  // (unsaved changes stay in the journal; without it they are lost: the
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

  // ---- journal
  bool Journalise() const { return journalise_; }
  // Appends a batch, the orders as the server sends them; false with the
  // reason (the journal then takes no more).
  bool Journaliser(std::string_view lot, std::string& erreur);
  bool JournalEnAttente() const { return journal_.EnAttente(); }
  // What was appended made durable; false with the reason.
  bool SynchroniserJournal(std::string& erreur) { return journal_.Synchroniser(erreur); }
  uint64_t TailleJournal() const { return journal_.Taille(); }

  // ---- saves
  // Saved over its file now, on this thread; false with the reason (it
  // stays changed).
  bool Enregistrer(std::string& erreur);
  // A save begun: the image built now, written by a thread; fin runs on the
  // loop once it is over. False with the reason when it cannot begin.
  using TFinSauvegarde = std::function<void(bool ok, const std::string& erreur)>;
  bool DebuterSauvegarde(TFinSauvegarde fin, std::string& erreur);
  bool SauvegardeEnCours() const { return ecrivain_.joinable(); }
  // Waits for the save in progress and ends it (fin runs).
  void AttendreSauvegarde();

 private:
  TPlanningHeberge(uint32_t profil, int32_t index, TSupNetBase* base);
  struct TEcriture;

  // The base's stream value, whose bytes after the size are the file's
  // content as a save writes it.
  std::unique_ptr<TMemoryStream> Image();
  void Rejouer(const std::string& chemin, bool journal, TRejeu& rejeu);
  // The steps after the image reached the disk beside the file.
  bool Installer(TRemplacementAtomique& remplacement, const TEmpreinteBase& empreinte, std::string& erreur);
  void TerminerSauvegarde();

  uint32_t profil_;
  int32_t index_;
  TSupNetBase* base_;
  std::string chemin_;  // system name of the base file
  uint64_t tailleImage_ = 0;
  TGUID identification_{};
  TEmetteur emetteur_;
  bool modifie_ = false;
  TJournalPlanning journal_;
  bool journalise_ = false;
  std::thread ecrivain_;
  std::shared_ptr<TEcriture> ecriture_;
  TFinSauvegarde fin_;
  std::shared_ptr<int> vivant_ = std::make_shared<int>(0);
};

}  // namespace tq
