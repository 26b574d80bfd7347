// The protocol trace: the last 2000 records dispatched, kept in memory and
// shown on request in the window TFicheProtocole. Recording never fails the
// dispatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "base/chaines/chaine_courte.h"
#include "base/core/ressources.h"
#include "base/temps/date_heure.h"
#include "base/ui/controles.h"
#include "net/protocole/types_echange.h"

namespace tq {

class TCommunicationIp;

TQ_RESSOURCE(NetProtocol, RS_Titre, "Trace Protocole Communication");
TQ_RESSOURCE(NetProtocol, RS_Heure, "Heure");
TQ_RESSOURCE(NetProtocol, RS_Ordre, "Ordre");
TQ_RESSOURCE(NetProtocol, RS_Sens, "Sens");
TQ_RESSOURCE(NetProtocol, RS_Proto, "Proto.");
TQ_RESSOURCE(NetProtocol, RS_IP, "IP");
TQ_RESSOURCE(NetProtocol, RS_Processus, "Processus");
TQ_RESSOURCE(NetProtocol, RS_Fermer, "Fermer");

struct TEntreeTraceProtocole {
  TDateTime Heure = 0;
  uint32_t Code = 0;
  Type_ChaineCourte50 Nom;
  TypeAdresseSocket Emetteur;
  int32_t Ident = 0;
  uint8_t Sens = 0;  // 0: received, the only kind recorded
};

// The entries in time order, oldest first; at most kMaxEntrees.
class TTraceProtocole {
 public:
  static constexpr size_t kMaxEntrees = 2000;

  void Ajouter(const TEntreeTraceProtocole& e);
  size_t Nombre() const { return entrees_.size(); }
  // i from 0 (the oldest).
  const TEntreeTraceProtocole& Entree(size_t i) const { return entrees_[i]; }
  void Vider() { entrees_.clear(); }

 private:
  std::deque<TEntreeTraceProtocole> entrees_;
};

// The program's protocol trace.
TTraceProtocole& TraceProtocole();

// Records a received record whose code is registered on the component.
void AjouterTraceProtocole(const TCommunicationIp& composant, const TypeAdresseSocket& emetteur, int32_t ident,
                           uint8_t sens, uint32_t code);

// The window of the protocol trace: one row per entry, oldest first.
class TFicheProtocole {
 public:
  TFicheProtocole();

  std::unique_ptr<TKrwPanel> KrwPanel1;
  std::unique_ptr<TKrwPanel> KrwPanel2;
  std::unique_ptr<TKrwSpeedButton> BtnFermer;
  std::unique_ptr<TKrwSortedStringList> ListeTraces;

  void FormCreate();
  void FormShow();
  void FormResize();
  void FormClose() {}
  void BtnFermerClick() { visible_ = false; }
  // Row from 1; the row's entry becomes current.
  bool ListeTracesSurAcceder(int ligne);
  // The row count follows the entries while the window is visible.
  void Actualiser();

  bool Visible() const { return visible_; }
  void Montrer();
  const std::string& Caption() const { return caption_; }
  int Largeur() const { return largeur_; }

  // The text of a cell of the current entry, column 0 to 5.
  std::string TexteCellule(int colonne) const;
  static std::string TexteEntete(int colonne);

 private:
  void DessinerEntete(int colonne, const TRectangle& r);
  void DessinerCellule(int colonne, const TRectangle& r);

  bool visible_ = false;
  std::string caption_;
  int largeur_ = 0;
  size_t courante_ = 0;
  bool aCourante_ = false;
};

// The window, created on first use, then shown.
TFicheProtocole& AfficherFicheProtocole();
// The window when it exists, else null.
TFicheProtocole* FicheProtocole();

}  // namespace tq
