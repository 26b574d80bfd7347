/*
 * Keeps a bounded list of dispatched records in memory and draws it in a window on request.
 * AjouterTraceProtocole builds an entry, appends it to the shared trace and refreshes the window
 * if one has been created. The window holds no copy of the entries: its cell callbacks read the
 * one that ListeTracesSurAcceder last selected. Records traced before the window exists therefore
 * appear in it too.
 */
#include "net/protocole/trace_protocole.h"

#include "base/core/format.h"
#include "net/protocole/communication_ip.h"

namespace tq {

namespace {

std::unique_ptr<TFicheProtocole>& Fiche() {
  static auto* fiche = new std::unique_ptr<TFicheProtocole>();  // freed with the program
  return *fiche;
}

std::string TexteAdresse(uint32_t a) {
  // The first octet sits in the lowest byte: 0x0100007F gives 127.0.0.1.
  return Formater("%d.%d.%d.%d", {a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, a >> 24});
}

}  // namespace

void TTraceProtocole::Ajouter(const TEntreeTraceProtocole& e) {
  while (entrees_.size() >= kMaxEntrees) entrees_.pop_front();
  entrees_.push_back(e);
}

TTraceProtocole& TraceProtocole() {
  static auto* trace = new TTraceProtocole();  // kept until the very end: dispatch may run late
  return *trace;
}

void AjouterTraceProtocole(const TCommunicationIp& composant, const TypeAdresseSocket& emetteur, int32_t ident,
                           uint8_t sens, uint32_t code) {
  try {
    // An unregistered code leaves no entry, so NomMessage below finds a registered name.
    if (!composant.EstMessageEnregistre(code)) return;
    TEntreeTraceProtocole e;
    e.Heure = Maintenant();
    e.Code = code;
    e.Nom = Type_ChaineCourte50::DepuisTexte(composant.NomMessage(code));
    e.Emetteur = emetteur;
    e.Ident = ident;
    e.Sens = sens;
    TraceProtocole().Ajouter(e);
    // Null until AfficherFicheProtocole has run once: recording refreshes a window but never
    // creates one.
    if (TFicheProtocole* f = FicheProtocole()) f->Actualiser();
  } catch (...) {
    // never fails the dispatch
  }
}

TFicheProtocole::TFicheProtocole()
    : KrwPanel1(CreerPanel()),
      KrwPanel2(CreerPanel()),
      BtnFermer(CreerSpeedButton()),
      ListeTraces(CreerSortedStringList()) {
  BtnFermer->SetCaption(ChargerRessource(NetProtocol_RS_Fermer));
  FormCreate();
}

void TFicheProtocole::FormCreate() {
  static constexpr int kLargeurs[6] = {50, 220, 50, 70, 100, 100};
  ListeTraces->SupprimerColonnes();
  // The lambdas capture this, so the window must stay at one address while the list can call them;
  // Fiche holds it by pointer.
  for (int i = 0; i < 6; ++i)
    ListeTraces->AjouterColonne(
        std::to_string(i + 1), kLargeurs[i], [this](int c, const TRectangle& r) { DessinerEntete(c, r); },
        [this](int c, const TRectangle& r) { DessinerCellule(c, r); });
  ListeTraces->SetSurAcceder([this](int ligne) { return ListeTracesSurAcceder(ligne); });
  caption_ = ChargerRessource(NetProtocol_RS_Titre);
  Actualiser();
}

void TFicheProtocole::FormShow() { Actualiser(); }

void TFicheProtocole::FormResize() { largeur_ = ListeTraces->GetLargeurTotale() + 10; }

void TFicheProtocole::Montrer() {
  // Set before FormShow, because Actualiser leaves the row count alone while the window is hidden.
  visible_ = true;
  FormShow();
  FormResize();
}

bool TFicheProtocole::ListeTracesSurAcceder(int ligne) {
  // Rows count from 1 and entries from 0: with 3 entries, row 3 selects entry 2 and row 4 is
  // refused. After a refusal courante_ keeps its old value, and aCourante_ is what stops
  // TexteCellule from using it.
  aCourante_ = ligne >= 1 && static_cast<size_t>(ligne) <= TraceProtocole().Nombre();
  if (aCourante_) courante_ = static_cast<size_t>(ligne) - 1;
  return aCourante_;
}

void TFicheProtocole::Actualiser() {
  if (visible_) ListeTraces->DefinirNbLignes(static_cast<int>(TraceProtocole().Nombre()));
}

std::string TFicheProtocole::TexteEntete(int colonne) {
  static const TChaineRessource* const kEntetes[6] = {&NetProtocol_RS_Heure, &NetProtocol_RS_Ordre,
                                                      &NetProtocol_RS_Sens,  &NetProtocol_RS_Proto,
                                                      &NetProtocol_RS_IP,    &NetProtocol_RS_Processus};
  return colonne >= 0 && colonne < 6 ? ChargerRessource(*kEntetes[colonne]) : std::string();
}

std::string TFicheProtocole::TexteCellule(int colonne) const {
  // The index is checked again because Vider may have emptied the trace since the row was
  // selected.
  if (!aCourante_ || courante_ >= TraceProtocole().Nombre()) return {};
  const TEntreeTraceProtocole& e = TraceProtocole().Entree(courante_);
  switch (colonne) {
    case 0: {
      int h, m, s, ms;
      DecoderTemps(e.Heure, h, m, s, ms);
      return Formater("%.2d:%.2d:%.2d", {h, m, s});
    }
    case 1:
      return Formater("%s (%d)", {e.Nom.Vue(), e.Code});
    case 2:
      return e.Sens != 0 ? "-->" : "<--";
    case 3:
      return "???";
    case 4:
      return TexteAdresse(e.Emetteur.Adresse);
    case 5:
      return std::to_string(e.Ident);
    default:
      return {};
  }
}

void TFicheProtocole::DessinerEntete(int colonne, const TRectangle& r) {
  DessinerTexteCentreMultiligne(ListeTraces->Canevas(), r, TexteEntete(colonne),
                                kDessinCentre | kDessinCentreVertical | kDessinMultiligne);
}

void TFicheProtocole::DessinerCellule(int colonne, const TRectangle& r) {
  // Only the direction arrows of column 2 are centred.
  DessinerTexteCellule(ListeTraces->Canevas(), r, 2, colonne == 2 ? kDessinCentre : 0, TexteCellule(colonne), 0);
}

TFicheProtocole& AfficherFicheProtocole() {
  auto& f = Fiche();
  // Closing only clears visible_, so a later call shows the same window again.
  if (!f) f = std::make_unique<TFicheProtocole>();
  f->Montrer();
  return *f;
}

TFicheProtocole* FicheProtocole() { return Fiche().get(); }

}  // namespace tq
