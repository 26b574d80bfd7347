/*
 * Checks message boxes without a screen: a journal callback records each box presented, and
 * AfficherMessage returns the number of the button that answers it. A request can be answered
 * silently, handed to an installed presentation, answered by a default rule, or queued until the
 * next box is shown. The Message fixture installs the journal before each test and resets the
 * shared hooks, mode and queue afterwards. The DispositionMessage tests call the caption, colour
 * and layout functions directly and need none of that state.
 */
#include "base/dialogue/message.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/dialogue/disposition_message.h"

namespace tq {
namespace {

class Message : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallerJournalMessages([this](const TMessagePresente& m) {
      vus_.push_back(m);
      // The callback is cleared before it runs, so a box shown from inside it doesn't start it
      // again. Recording the box first keeps the outer one ahead in vus_.
      if (pendant_) std::exchange(pendant_, nullptr)();
    });
  }
  // The journal captures this fixture and must be removed before the fixture is destroyed. The
  // other settings outlive a test too and would change the answers in the next one; the queue is
  // created again because one test frees it.
  void TearDown() override {
    InstallerJournalMessages({});
    InstallerPresentationMessage({});
    InstallerPresentationMessageAvecDelai({});
    DefinirModeService(false);
    CreerFileMessages();
  }
  std::vector<TMessagePresente> vus_;
  std::function<void()> pendant_;  // runs while the next box is shown
};

TEST_F(Message, SilentModeAnswersWithoutShowing) {
  EXPECT_EQ(AfficherMessage(false, "t", "", TGenreMessage::Information, kBoutonsFermer), 1);
  // Silent mode takes the accepting button, unlike the headless answer: 6 is kResultatOui.
  EXPECT_EQ(AfficherMessage(false, "t", "", TGenreMessage::Confirmation, kBoutonsOuiNon), 6);
  EXPECT_EQ(AfficherMessage(false, "t", "", TGenreMessage::Confirmation, kBoutonsValiderAnnuler), 1);
  EXPECT_TRUE(vus_.empty());
}

TEST_F(Message, HeadlessAnswerIsTheEscapeButtonNeverOui) {
  // Annuler wins when it is present, then Non; a lone Fermer gives kResultatOk.
  const std::pair<TBoutonsMessage, int> cas[] = {
      {kBoutonsOuiNon, kResultatNon},        {kBoutonsOuiAnnuler, kResultatAnnuler},
      {kBoutonsOuiNonAnnuler, kResultatAnnuler}, {kBoutonsFermer, kResultatOk},
      {kBoutonsValiderAnnuler, kResultatAnnuler}, {kBoutonsOuiNonTous, kResultatNon},
      {TBoutonsMessage(1), kResultatAnnuler},    // no layout: no button, Escape cancels
  };
  for (auto [boutons, attendu] : cas) {
    EXPECT_EQ(AfficherMessage(true, "Supprimer ?", "Titre", TGenreMessage::Confirmation, boutons), attendu)
        << int(boutons.Bits());
  }
  ASSERT_EQ(vus_.size(), std::size(cas));
  EXPECT_EQ(vus_[0].Texte, "Supprimer ?");
  EXPECT_TRUE(vus_[0].Caption.ends_with(" - Confirmation")) << vus_[0].Caption;
}

TEST_F(Message, QueuedBoxesShownOldestFirst) {
  // The final false queues the box, and the call returns 2 at once without waiting for an answer.
  EXPECT_EQ(AfficherMessage(true, "un", "", TGenreMessage::Information, kBoutonsFermer, nullptr, 0, 0, 0, false), 2);
  AfficherMessageAvecDelai("deux", "", 5000, TGenreMessage::Information, kBoutonsFermer, 0, false);
  EXPECT_TRUE(vus_.empty());  // queued, not shown
  // A modal box first empties the queue, so three boxes are shown, and the result is the one for
  // "trois".
  EXPECT_EQ(AfficherMessage(true, "trois", "", TGenreMessage::Confirmation, kBoutonsOuiNon), kResultatNon);
  ASSERT_EQ(vus_.size(), 3u);
  EXPECT_EQ(vus_[0].Texte, "un");
  EXPECT_EQ(vus_[1].Texte, "deux");
  EXPECT_EQ(vus_[1].Resultat, kResultatOk);  // closed by its delay
  EXPECT_EQ(vus_[2].Texte, "trois");
}

TEST_F(Message, ModalRequestDuringABoxWaitsForIt) {
  int pendantLaBoite = -1;
  pendant_ = [&] {
    pendantLaBoite = AfficherMessage(true, "seconde", "", TGenreMessage::Confirmation, kBoutonsOuiNon);
  };
  // The request made during the first box is queued and returns 2 at once, then gets shown before
  // this call ends. That is why the result is kResultatNon, although the first box has only a
  // Fermer button.
  EXPECT_EQ(AfficherMessage(true, "premiere", "", TGenreMessage::Information, kBoutonsFermer), kResultatNon);
  EXPECT_EQ(pendantLaBoite, 2);
  ASSERT_EQ(vus_.size(), 2u);
  EXPECT_EQ(vus_[0].Texte, "premiere");
  EXPECT_EQ(vus_[1].Texte, "seconde");
}

TEST_F(Message, InstalledPresentationUnlessInServiceMode) {
  int appels = 0;
  InstallerPresentationMessage([&](bool, std::string_view texte, std::string_view, TGenreMessage genre,
                                   TBoutonsMessage boutons, IControle*, int, int, int, bool) {
    ++appels;
    EXPECT_EQ(texte, "t");
    EXPECT_EQ(genre, TGenreMessage::Alerte);
    return kResultatOui;
  });
  EXPECT_EQ(AfficherMessage(true, "t", "", TGenreMessage::Alerte, kBoutonsOuiNon), kResultatOui);
  DefinirModeService(true);
  // Service mode bypasses the installed presentation and falls back to the headless answer. Silent
  // mode, on the next call, bypasses it too but accepts, so the counter stays at 1.
  EXPECT_EQ(AfficherMessage(true, "t", "", TGenreMessage::Alerte, kBoutonsOuiNon), kResultatNon);
  EXPECT_EQ(AfficherMessage(false, "t", "", TGenreMessage::Alerte, kBoutonsOuiNon), kResultatOui);
  EXPECT_EQ(appels, 1);
  DefinirModeService(false);
  InstallerPresentationMessage({});
  EXPECT_EQ(AfficherMessage(true, "t", "", TGenreMessage::Alerte, kBoutonsOuiNon), kResultatNon);
}

TEST_F(Message, WithoutQueueThePlainBoxAnswers) {
  // Freeing the queue doesn't stop boxes from being answered or journaled.
  LibererFileMessages();
  EXPECT_EQ(AfficherMessage(true, "t", "", TGenreMessage::Confirmation, kBoutonsOuiNonAnnuler), kResultatAnnuler);
  EXPECT_EQ(AfficherMessage(true, "t", "", TGenreMessage::Confirmation, kBoutonsOuiNon), kResultatNon);
  EXPECT_EQ(AfficherMessage(true, "t", "", TGenreMessage::Information, kBoutonsFermer), kResultatOk);
  EXPECT_EQ(vus_.size(), 3u);
}

TEST_F(Message, TitleLinesAndLength) {
  AfficherMessage(true, "t", "a\\crlf\\b", TGenreMessage::Information, kBoutonsFermer);
  AfficherMessage(true, "t", std::string(300, 'x'), TGenreMessage::Information, kBoutonsFermer);
  ASSERT_EQ(vus_.size(), 2u);
  EXPECT_EQ(vus_[0].Titre, "a\r\nb");
  EXPECT_EQ(vus_[1].Titre.size(), 255u);
}

TEST(DispositionMessage, CaptionColourPicture) {
  // The automatic kind follows the buttons: Fermer alone makes an information, Oui and Non a
  // confirmation.
  EXPECT_EQ(CaptionMessage("prog", TGenreMessage::Automatique, kBoutonsFermer), "prog - Information");
  EXPECT_EQ(CaptionMessage("prog", TGenreMessage::Automatique, kBoutonsOuiNon), "prog - Confirmation");
  EXPECT_EQ(CaptionMessage("prog", TGenreMessage::Aide, kBoutonsFermer), "prog - Aide");
  // A kind outside the enumeration gives an empty caption.
  EXPECT_EQ(CaptionMessage("prog", static_cast<TGenreMessage>(9), kBoutonsFermer), "");
  EXPECT_EQ(CouleurMessage(TGenreMessage::Alerte), (TCouleur{255, 0, 0}));
  EXPECT_EQ(CouleurMessage(TGenreMessage::Aide), (TCouleur{153, 204, 204}));
  EXPECT_EQ(CouleurMessage(TGenreMessage::Conseil), (TCouleur{153, 204, 153}));
  EXPECT_EQ(ImageMessage(TGenreMessage::Alerte), TImageMessage::Aucune);
  EXPECT_EQ(ImageMessage(TGenreMessage::Confirmation), TImageMessage::Confirmation);
}

TEST(DispositionMessage, ButtonsRightToLeft) {
  TBoutonsDisposes d = DisposerBoutons(kBoutonsValiderAnnuler);
  ASSERT_EQ(d.GaucheADroite.size(), 2u);
  EXPECT_EQ(d.GaucheADroite[0].Caption, " Annuler ");
  EXPECT_EQ(d.GaucheADroite[1].Caption, " Valider ");
  // Buttons are placed from the right edge of a 500 wide area. Valider, 75 wide with a margin of
  // 4, starts at 421; Annuler lies another 75 + 4 = 79 to the left, at 342.
  EXPECT_EQ(d.GaucheADroite[1].Gauche, 500 - 75 - 4);
  EXPECT_EQ(d.GaucheADroite[0].Gauche, 500 - 79 - 75 - 4);
  EXPECT_EQ(d.Defaut, TBoutonMessage::Ok);

  d = DisposerBoutons(kBoutonsOuiNonTous);
  std::vector<std::string> captions;
  for (auto& b : d.GaucheADroite) captions.push_back(b.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{" &Oui ", " Oui pour tous ", " &Non ", " Non pour tous "}));
  // This button is 97 wide, so it starts at 399, and its neighbour is shifted by 97 + 4 = 101, to
  // 320.
  EXPECT_EQ(d.GaucheADroite[3].Gauche, 500 - 97 - 4);
  EXPECT_EQ(d.GaucheADroite[2].Gauche, 500 - 101 - 75 - 4);
  EXPECT_EQ(DisposerBoutons(kBoutonsFermer).GaucheADroite[0].Caption, " Fermer ");
  EXPECT_TRUE(DisposerBoutons(TBoutonsMessage(16)).GaucheADroite.empty());
}

TEST(DispositionMessage, TextSizes) {
  // Heights of title plus text for a label width: a long text wraps more
  // when the scroll bar narrows the labels.
  auto d = DisposerTexte([](int) { return 50; }, 17);
  // The panel never goes below 118 here, and the window adds 37 to it: 118 + 37 = 155.
  EXPECT_EQ(d.HauteurClient, 155);
  EXPECT_EQ(d.HauteurPanneauTexte, 118);
  EXPECT_FALSE(d.AvecBarre);
  d = DisposerTexte([](int) { return 300; }, 17);
  EXPECT_EQ(d.HauteurClient, 360);
  EXPECT_EQ(d.HauteurPanneauTexte, 323);
  // At the full width of 408 the text needs 500 + 23 = 523, more than the 418 the panel can reach,
  // so a bar appears. The labels lose its 17, which leaves 391, and are measured again: 540 + 23 =
  // 563, hence a scroll range of 563 - 418 = 145.
  d = DisposerTexte([](int largeur) { return largeur == 408 ? 500 : 540; }, 17);
  EXPECT_TRUE(d.AvecBarre);
  EXPECT_EQ(d.LargeurLabels, 391);
  EXPECT_EQ(d.HauteurClient, 455);
  EXPECT_EQ(d.HauteurPanneauTexte, 418);
  EXPECT_EQ(d.MaximumBarre, 563 - 418);
  TDispositionControle c = DisposerControle(200, 100);
  // The width is 58 on the left, the control's 200 and 4 on the right.
  EXPECT_EQ(c.LargeurClient, 262);
  EXPECT_EQ(c.HauteurClient, 137);
  EXPECT_EQ(c.Controle.Gauche, 58);
  EXPECT_EQ(c.Controle.Haut, 4);
}

}  // namespace
}  // namespace tq
