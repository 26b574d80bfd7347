/*
 * Routes each message box to the presentation in force and holds the state of the headless one.
 * AfficherMessage and AfficherMessageAvecDelai call the installed presentation, or the default one
 * in service mode; the default queues the request, and AfficherMessagesEnAttente takes requests
 * out in order, Presenter choosing the answer and Journaliser recording it. Once the queue is
 * freed, a request is answered at once without it. All of this shares one TEtatMessages, which has
 * no lock.
 */
#include "base/dialogue/message.h"

#include <cstdio>
#include <deque>
#include <optional>

#include "platform/fichiers/chemins.h"
#include "base/dialogue/disposition_message.h"
#include "base/serialisation/formatter.h"
#include "base/text/conversion.h"
#include "platform/dossiers/programme.h"

namespace tq {

namespace {

constexpr size_t kTitreMax = 255;  // a short string

struct TRequete {
  std::string Texte;
  std::string Titre;
  TGenreMessage Genre;
  TBoutonsMessage Boutons;
  IControle* Controle;
  int Delai;
  int Sequence;
};

struct TEtatMessages {
  TPresentationMessage Presentation;
  TPresentationMessageAvecDelai PresentationAvecDelai;
  std::function<void(const TMessagePresente&)> Journal;
  // No value means that the queue was freed, which differs from an empty queue: requests are then
  // answered directly.
  std::optional<std::deque<TRequete>> File{std::in_place};  // oldest first
  int Sequence = 0;
  bool Occupe = false;
  bool Service = false;
};

TEtatMessages& EtatMessages() {
  static TEtatMessages e;
  return e;
}

[[maybe_unused]] const bool gModuleInitialise = (TracerMessageModule("Initialisation du module VclDialogue."), true);

std::string NomFichierProgramme() { return NomDe(CheminProgramme()); }

void Journaliser(const TMessagePresente& m) {
  if (EtatMessages().Journal) {
    EtatMessages().Journal(m);
    return;
  }
  std::string ligne = m.Caption + " : " + m.Titre + " : " + m.Texte + " -> " + std::to_string(m.Resultat);
  std::fprintf(stderr, "%s\n", Cp1252VersUtf8(ligne).c_str());
}

// The headless box: written to the journal, answered by its Escape button,
// or as its delay would close it.
int Presenter(std::string_view texte, std::string_view titre, TGenreMessage genre, TBoutonsMessage boutons,
              int delai) {
  // The delay is not waited for. The set Oui, Non answers 7 with a delay of 0, and 1 with a delay
  // of 3000.
  int resultat = delai > 0 ? kResultatOk : ResultatEchap(boutons);
  Journaliser(
      {CaptionMessage(NomFichierProgramme(), genre, boutons), AvecSautsDeLigne(titre), std::string(texte), resultat});
  return resultat;
}

// The answer of the platform's plain box, used when the queue is gone: the
// button that Escape (or closing it) chooses among those it has.
int ReponseBoiteSimple(TBoutonsMessage b) {
  using B = TBoutonsMessage;
  // The larger set is tested first, as Contient also accepts supersets: Oui, Non, Annuler would
  // otherwise match Oui, Non and answer 7 in place of 2.
  if (b.Contient(B::kOui | B::kNon | B::kAnnuler)) return kResultatAnnuler;
  if (b.Contient(B::kOui | B::kNon)) return kResultatNon;
  if (b.Contient(B::kAnnuler | B::kReessayer) || b.Contient(B::kAnnuler | B::kFermer)) return kResultatAnnuler;
  return kResultatOk;
}

}  // namespace

int AfficherMessage(bool afficher, std::string_view texte, std::string_view titre, TGenreMessage genre,
                    TBoutonsMessage boutons, IControle* controle, int reserve1, int reserve2, int reserve3,
                    bool modal) {
  // Works on a copy, so a presentation that installs another one while it runs does not destroy
  // itself.
  TPresentationMessage p = EtatMessages().Service ? TPresentationMessage() : EtatMessages().Presentation;
  if (!p) p = AfficherMessageParDefaut;
  return p(afficher, texte, titre, genre, boutons, controle, reserve1, reserve2, reserve3, modal);
}

void AfficherMessageAvecDelai(std::string_view texte, std::string_view titre, int delaiMs, TGenreMessage genre,
                              TBoutonsMessage boutons, int reserve, bool modal) {
  TPresentationMessageAvecDelai p =
      EtatMessages().Service ? TPresentationMessageAvecDelai() : EtatMessages().PresentationAvecDelai;
  if (!p) p = AfficherMessageAvecDelaiParDefaut;
  p(texte, titre, delaiMs, genre, boutons, reserve, modal);
}

void InstallerPresentationMessage(TPresentationMessage p) { EtatMessages().Presentation = std::move(p); }

void InstallerPresentationMessageAvecDelai(TPresentationMessageAvecDelai p) {
  EtatMessages().PresentationAvecDelai = std::move(p);
}

void DefinirModeService(bool service) { EtatMessages().Service = service; }

void InstallerJournalMessages(std::function<void(const TMessagePresente&)> journal) {
  EtatMessages().Journal = std::move(journal);
}

int AfficherMessageParDefaut(bool afficher, std::string_view texte, std::string_view titre, TGenreMessage genre,
                             TBoutonsMessage boutons, IControle* controle, int, int, int, bool modal) {
  if (!afficher) return boutons.Contient(TBoutonsMessage::kFermer) ? kResultatOk : kResultatOui;
  if (EtatMessages().File) {
    EmpilerMessage(texte, titre, genre, boutons, controle, 0);
    // The new request is last in the queue, so a drain shows the older ones first and ends on this
    // one's answer. A non-modal request stays queued until a later drain, and 2 comes back
    // meanwhile.
    return modal ? AfficherMessagesEnAttente() : kResultatAnnuler;
  }
  int r = ReponseBoiteSimple(boutons);
  // The caption here is the bare file name, without the kind's word, and the title keeps its
  // "\crlf\" marks.
  Journaliser({NomFichierProgramme(), std::string(titre), std::string(texte), r});
  return r;
}

void AfficherMessageAvecDelaiParDefaut(std::string_view texte, std::string_view titre, int delaiMs,
                                       TGenreMessage genre, TBoutonsMessage boutons, int, bool modal) {
  if (!EtatMessages().File) {
    Presenter(texte, titre, genre, boutons, delaiMs);
    return;
  }
  EmpilerMessage(texte, titre, genre, boutons, nullptr, delaiMs);
  if (modal) AfficherMessagesEnAttente();
}

void CreerFileMessages() {
  if (!EtatMessages().File) EtatMessages().File.emplace();
}

// Requests still waiting are dropped unanswered.
void LibererFileMessages() { EtatMessages().File.reset(); }

void EmpilerMessage(std::string_view texte, std::string_view titre, TGenreMessage genre, TBoutonsMessage boutons,
                    IControle* controle, int delaiMs) {
  TEtatMessages& e = EtatMessages();
  if (!e.File) return;
  // The views are copied because a non-modal request may outlive the caller's strings.
  e.File->push_back({std::string(texte), std::string(titre.substr(0, kTitreMax)), genre, boutons, controle, delaiMs,
                     ++e.Sequence});
}

int AfficherMessagesEnAttente() {
  TEtatMessages& e = EtatMessages();
  // Reached when the journal callback of a box shows another message; the loop already running
  // takes the request just queued.
  if (e.Occupe) return kResultatAnnuler;
  // Resets the flag on an exception too; left set, it would make later calls answer 2 and show
  // nothing.
  struct TOccupe {
    TOccupe() { EtatMessages().Occupe = true; }
    ~TOccupe() { EtatMessages().Occupe = false; }
  } occupe;
  int resultat = kResultatAnnuler;
  // The queue is tested again on each turn because a journal callback may add to it or free it;
  // the request is moved out before it is shown for the same reason.
  while (e.File && !e.File->empty()) {
    TRequete r = std::move(e.File->front());
    e.File->pop_front();
    resultat = Presenter(r.Texte, r.Titre, r.Genre, r.Boutons, r.Delai);
  }
  return resultat;
}

}  // namespace tq
