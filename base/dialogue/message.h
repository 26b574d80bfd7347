// The message-box service: one entry point that shows a title, a text, a kind
// and a set of buttons and answers the button chosen (a modal result), and
// one for a box that closes itself after a delay. Both go through a
// replaceable presentation, which the windowed application installs.
//
// The default presentation queues the requests and shows them one after the
// other, oldest first. It is headless: each box is written to the message
// journal and answered by its Escape button (Non or Annuler, Fermer for the
// close-only set), never by Oui; a self-closing box answers as its delay
// would (1). In service mode every box takes that path, whatever
// presentation is installed, so that no box ever blocks the main loop.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

class IControle;

enum class TGenreMessage : uint8_t {
  Automatique = 0,  // information with the close-only set, confirmation otherwise
  Confirmation = 1,
  Conseil = 2,
  Information = 3,
  Aide = 4,
  Alerte = 5,
};

// A set of buttons, one bit each.
class TBoutonsMessage {
 public:
  static constexpr uint8_t kOui = 1 << 0;
  static constexpr uint8_t kNon = 1 << 1;
  static constexpr uint8_t kAnnuler = 1 << 2;
  static constexpr uint8_t kFermer = 1 << 3;  // Valider in the set Valider, Annuler
  static constexpr uint8_t kReessayer = 1 << 4;
  static constexpr uint8_t kOuiPourTous = 1 << 6;
  static constexpr uint8_t kNonPourTous = 1 << 7;

  constexpr explicit TBoutonsMessage(uint8_t bits) : bits_(bits) {}
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool Contient(uint8_t bit) const { return (bits_ & bit) == bit; }
  constexpr bool operator==(const TBoutonsMessage&) const = default;

 private:
  uint8_t bits_;
};

inline constexpr TBoutonsMessage kBoutonsFermer{8};
inline constexpr TBoutonsMessage kBoutonsOuiNon{3};
inline constexpr TBoutonsMessage kBoutonsOuiAnnuler{5};
inline constexpr TBoutonsMessage kBoutonsOuiNonAnnuler{7};
inline constexpr TBoutonsMessage kBoutonsValiderAnnuler{12};
inline constexpr TBoutonsMessage kBoutonsOuiNonTous{195};

// Modal results.
inline constexpr int kResultatOk = 1;
inline constexpr int kResultatAnnuler = 2;
inline constexpr int kResultatOui = 6;
inline constexpr int kResultatNon = 7;
inline constexpr int kResultatNonPourTous = 9;
inline constexpr int kResultatOuiPourTous = 10;

// afficher false: nothing is shown and the silent answer comes back (1 when
// the set holds Fermer, else 6). controle: shown in the box instead of the
// title and text (may be null). The reserved integers carry nothing.
int AfficherMessage(bool afficher, std::string_view texte, std::string_view titre, TGenreMessage genre,
                    TBoutonsMessage boutons, IControle* controle = nullptr, int reserve1 = 0, int reserve2 = 0,
                    int reserve3 = 0, bool modal = true);
void AfficherMessageAvecDelai(std::string_view texte, std::string_view titre, int delaiMs, TGenreMessage genre,
                              TBoutonsMessage boutons, int reserve = 0, bool modal = true);

using TPresentationMessage = std::function<int(bool afficher, std::string_view texte, std::string_view titre,
                                               TGenreMessage genre, TBoutonsMessage boutons, IControle* controle,
                                               int reserve1, int reserve2, int reserve3, bool modal)>;
using TPresentationMessageAvecDelai =
    std::function<void(std::string_view texte, std::string_view titre, int delaiMs, TGenreMessage genre,
                       TBoutonsMessage boutons, int reserve, bool modal)>;
// An empty function restores the default presentation.
void InstallerPresentationMessage(TPresentationMessage p);
void InstallerPresentationMessageAvecDelai(TPresentationMessageAvecDelai p);

// Service mode: boxes are answered without being shown.
void DefinirModeService(bool service);

// The default presentations.
int AfficherMessageParDefaut(bool afficher, std::string_view texte, std::string_view titre, TGenreMessage genre,
                             TBoutonsMessage boutons, IControle* controle, int reserve1, int reserve2, int reserve3,
                             bool modal);
void AfficherMessageAvecDelaiParDefaut(std::string_view texte, std::string_view titre, int delaiMs,
                                       TGenreMessage genre, TBoutonsMessage boutons, int reserve, bool modal);

// The queue of the default presentation, from start to end of the process
// (or between these two calls).
void CreerFileMessages();
void LibererFileMessages();
void EmpilerMessage(std::string_view texte, std::string_view titre, TGenreMessage genre, TBoutonsMessage boutons,
                    IControle* controle, int delaiMs);
// Shows the queued boxes, oldest first; answers the last one's result, or 2
// at once (leaving the new request queued) while a box is being shown.
int AfficherMessagesEnAttente();

// One box that the headless presentation answered, as written to the journal.
struct TMessagePresente {
  std::string Caption;  // program name, " - " and the kind's word
  std::string Titre;    // "\crlf\" made into line breaks
  std::string Texte;
  int Resultat;
};
// Receives every box shown headless; by default a line on the standard error.
// An empty function restores the default.
void InstallerJournalMessages(std::function<void(const TMessagePresente&)> journal);

}  // namespace tq
