#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/core/exception.h"
#include "base/debogage/erreur_execution.h"
#include "base/debogage/pile_appels.h"
#include "base/core/format.h"

// Routines with external linkage, kept whole (no inlining, no clones), so
// that the stack holds them under their own exported names.
namespace tq::essai_pile {

// Work after each capture keeps the capture from being a tail call, which
// would take the routine's frame off the stack.
volatile int apres = 0;

[[gnu::noipa]] TPileDAppel Capturer(int ignorer) {
  TPileDAppel p(ignorer);
  apres = apres + 1;
  return p;
}
[[gnu::noipa]] TPileDAppel CapturerPar(int ignorer) {
  TPileDAppel p = Capturer(ignorer);
  apres = apres + 1;
  return p;
}

}  // namespace tq::essai_pile

namespace {

// Not exported: its address lies in the program but has no symbol to name it.
[[gnu::noipa]] int Cachee(int x) { return x * 7919 + 104729; }

}  // namespace

namespace tq {
namespace {

std::string Routine(const TAppel& a) {
  std::string t = a.Texte(0);
  size_t p = t.find(" Routine ");
  return p == std::string::npos ? std::string() : t.substr(p + 9);
}

}  // namespace

// The tests' own routines are exported (not in an unnamed namespace): the
// stack names them.

TEST(PileDAppel, NommeLesRoutinesDeLaPile) {
  TPileDAppel p = essai_pile::CapturerPar(0);
  ASSERT_GE(p.Count(), 3);
  EXPECT_EQ(Routine(p.Appels()[0]), "tq::essai_pile::Capturer(int)");
  EXPECT_EQ(Routine(p.Appels()[1]), "tq::essai_pile::CapturerPar(int)");
  EXPECT_EQ(Routine(p.Appels()[2]), "tq::PileDAppel_NommeLesRoutinesDeLaPile_Test::TestBody()");
}

TEST(PileDAppel, IgnorerLaisseLesPremiersAppels) {
  const TPileDAppel complete = essai_pile::CapturerPar(0);
  for (int ignorer : {1, 2}) {
    TPileDAppel p = essai_pile::CapturerPar(ignorer);
    ASSERT_EQ(p.Count(), complete.Count() - ignorer) << ignorer;
    EXPECT_EQ(Routine(p.Appels()[0]), Routine(complete.Appels()[ignorer])) << ignorer;
  }
}

TEST(PileDAppel, IgnorerAuDelaDeLaProfondeurDonneUnePileVide) {
  for (int ignorer : {100000, INT_MAX}) {
    TPileDAppel p(ignorer);
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.Texte(), "\r\n");
  }
}

TEST(PileDAppel, TexteDUnAppel) {
  const uintptr_t cachee = reinterpret_cast<uintptr_t>(&Cachee);
  const uintptr_t nommee = reinterpret_cast<uintptr_t>(&essai_pile::Capturer);
  const std::string hCachee = Formater("@%.16X", {static_cast<uint64_t>(cachee)});
  const std::string hNommee = Formater("@%.16X", {static_cast<uint64_t>(nommee)});
  struct Cas {
    uintptr_t adresse;
    int largeur;
    std::string attendu;
  } cas[] = {
      {1, 0, "@0000000000000001 (pas d'info de debug)"},
      {1, 4, "@0000000000000001" + std::string(8 + 4, ' ') + " (pas d'info de debug)"},
      {cachee, 0, hCachee + " (pas d'info de debug)"},
      {cachee, 15, hCachee + " Module tq_base_tests   (pas d'info de debug)"},
      {nommee, 13, hNommee + " Module tq_base_tests Routine tq::essai_pile::Capturer(int)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TAppel{c.adresse}.Texte(c.largeur), c.attendu);
  EXPECT_NE(Cachee(1), 0);
}

TEST(PileDAppel, TexteNumeroteLesAppelsEnColonnes) {
  TPileDAppel p = essai_pile::CapturerPar(0);
  const std::string t = p.Texte();
  ASSERT_EQ(t.substr(0, 2), "\r\n");
  size_t debut = 2, colonne = std::string::npos;
  int n = 0;
  for (size_t fin; (fin = t.find("\r\n", debut)) != std::string::npos; debut = fin + 2) {
    const std::string ligne = t.substr(debut, fin - debut);
    ++n;
    EXPECT_EQ(ligne.substr(0, 6), Formater("%2d : @", {n})) << ligne;
    // Every line's routine starts in the same column.
    size_t c = ligne.find(" Routine ");
    if (c == std::string::npos) c = ligne.find(" (pas d'info de debug)");
    ASSERT_NE(c, std::string::npos) << ligne;
    if (colonne == std::string::npos) colonne = c;
    EXPECT_EQ(c, colonne) << ligne;
  }
  EXPECT_EQ(debut, t.size());
  EXPECT_EQ(n, p.Count());
  EXPECT_NE(t.find(" 1 : @"), std::string::npos);
  EXPECT_NE(t.find(" Module tq_base_tests Routine tq::essai_pile::Capturer(int)\r\n"), std::string::npos);
}

namespace {

// The exception event of a host, and what reached whom.
struct EssaiEvenement {
  std::string recus;
  TEvenementException evenement = [this](TObject*, std::exception_ptr) { recus += "hote;"; };
  TEvenementException rappel() {
    return [this](TObject*, std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const Exception& x) {
        recus += "rappel:" + x.Message() + ";";
      }
    };
  }
  template <class E>
  void Lever(const E& x) {
    evenement(nullptr, std::make_exception_ptr(x));
  }
};

}  // namespace

TEST(ErreurDExecution, DetourneLEvenementTantQuIlEstActif) {
  EssaiEvenement h;
  {
    TErreurDExecution e(h.evenement, h.rappel());
    h.Lever(Exception("a"));
    e.Activer(true);
    e.Activer(true);  // no change: the saved event stays the host's
    h.Lever(Exception("b"));
    h.Lever(EAbort("c"));
    e.Activer(false);
    h.Lever(Exception("d"));
    e.Activer(true);
    h.Lever(Exception("e"));
  }
  h.Lever(Exception("f"));  // put back at destruction
  EXPECT_EQ(h.recus, "hote;rappel:b;hote;rappel:e;hote;");
}

TEST(ErreurDExecution, SansRappelPasseALEvenementSauve) {
  EssaiEvenement h;
  TErreurDExecution e(h.evenement, nullptr);
  e.Activer(true);
  h.Lever(Exception("a"));
  h.Lever(EAbort("b"));
  EXPECT_EQ(h.recus, "hote;hote;");
}

}  // namespace tq
