/*
 * Drives the tracer, which turns a text into indented CRLF lines, with a number and a time stamp
 * on request, and both returns them and appends them to its stream. The early tests call a tracer
 * directly and compare the two outputs. The last ones go through traceable objects, which write
 * their name, then their data and elements one level deeper, to the tracer they are given or to
 * the shared default one.
 */
#include "base/trace/tracable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "base/tests/regex_essai.h"
#include <sstream>
#include <unistd.h>

namespace tq {
namespace {

// The cast is unchecked: it holds only for a tracer that writes to memory, not for one opened on a
// file.
std::string ContenuTraceur(TCustomTraceur& t) { return std::string(static_cast<TMemoryStream*>(t.Flux())->Contenu()); }

TEST(Traceur, IndentsEveryLineOfAText) {
  TCustomTraceur t;
  t.SetNiveau(2);
  EXPECT_EQ(t.Tracer("a\r\nb"), "    a\r\n    b\r\n");
  t.SetNiveau(0);
  EXPECT_EQ(t.Tracer("a\r\nb"), "a\r\nb\r\n");
  EXPECT_EQ(ContenuTraceur(t), "    a\r\n    b\r\na\r\nb\r\n");
  // The count goes up once per traced text, not per line written: two calls gave four lines here.
  EXPECT_EQ(t.NombreLignes(), 2);
}

TEST(Traceur, EmptyOrInactiveProducesNothing) {
  TCustomTraceur t;
  int appels = 0;
  t.SetOnTrace([&](TCustomTraceur&, const std::string&) { ++appels; });
  EXPECT_EQ(t.Tracer(""), "");
  t.SetActif(false);
  EXPECT_EQ(t.Tracer("x"), "");
  EXPECT_EQ(t.NombreLignes(), 0);
  EXPECT_EQ(appels, 0);
  // A negative level is brought back to 0.
  t.SetNiveau(-3);
  EXPECT_EQ(t.Niveau(), 0);
}

TEST(Traceur, SectionsValuesFormatsAndEvent) {
  TCustomTraceur t;
  std::string vu;
  t.SetOnTrace([&](TCustomTraceur& source, const std::string& ligne) {
    EXPECT_EQ(&source, &t);
    vu += ligne;
  });
  // Debut returns its second argument and leaves the level alone, since the value traced next has
  // no indent.
  EXPECT_EQ(t.Debut("x", "y"), "y\r\n");
  EXPECT_EQ(t.TracerValeur("x", "y"), "x = y\r\n");
  EXPECT_EQ(t.Fin("x"), "");
  EXPECT_EQ(t.TracerFmt("%d-%s", 42, "z"), "42-z\r\n");
  EXPECT_EQ(vu, "y\r\nx = y\r\n42-z\r\n");
}

TEST(Traceur, NumbersAndTimeStamp) {
  TCustomTraceur t;
  t.SetAvecNumeros(true);
  t.SetAvecHorodatage(true);
  std::string ligne;
  // The fifth call carries number 5; the counter goes on to 6 below, whatever the time stamp
  // setting.
  for (int i = 0; i < 5; ++i) ligne = t.Tracer("texte");
  EXPECT_TRUE(std::regex_match(ligne, std::regex(R"(\[     5 \] \d\d/\d\d/\d\d \d\d:\d\d:\d\d \| texte\r\n)")))
      << ligne;
  t.SetAvecHorodatage(false);
  EXPECT_EQ(t.Tracer("x"), "[     6 ] x\r\n");
}

TEST(Traceur, TraceFileIsAppendedTo) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char modele[] = "/tmp/tq_trace_XXXXXX";
  std::string dossier = mkdtemp(modele);
  std::string nom = dossier + "/trace.log";
  {
    // The temporary stream closes at the end of the statement, before the tracer opens the file.
    std::ofstream(nom) << "avant\r\n";
  }
  {
    TCustomTraceur t(nom);
    t.Tracer("un");
    // A second traceur on the same file is refused and falls back to memory.
    TCustomTraceur autre(nom);
    autre.Tracer("perdu");
    EXPECT_NE(dynamic_cast<TMemoryStream*>(autre.Flux()), nullptr);
  }
  {
    // The earlier block had to end first: its tracer still held the file and this opening would
    // have been refused.
    TCustomTraceur t(nom);
    t.Tracer("deux");
  }
  std::stringstream lu;
  lu << std::ifstream(nom).rdbuf();
  EXPECT_EQ(lu.str(), "avant\r\nun\r\ndeux\r\n");
  // A file that cannot be created: memory stream, no error.
  TCustomTraceur t(dossier + "/absent/trace.log");
  EXPECT_EQ(t.Tracer("x"), "x\r\n");
  std::system(("rm -rf " + dossier).c_str());
}

class TTracableEssai : public TCustomTracable {
 public:
  TQ_CLASSE(TTracableEssai, TCustomTracable)
  std::string TracerDonnees(TCustomTraceur* t) override { return t->TracerValeur("x", "1"); }
  std::string TracerElements(uint8_t option, TCustomTraceur* t) override {
    return t->Tracer("option " + std::to_string(option));
  }
};

TEST(Tracable, SectionIndentsDataAndElements) {
  TCustomTraceur t;
  Ref<ITracable> o(Nouveau<TTracableEssai>());
  EXPECT_EQ(o->Tracer(3, &t), "TTracableEssai\r\n  x = 1\r\n  option 3\r\n");
  // The section puts the level back, so later traces start at the margin.
  EXPECT_EQ(t.Niveau(), 0);
  EXPECT_EQ(ContenuTraceur(t), "TTracableEssai\r\n  x = 1\r\n  option 3\r\n");

  o->SetTracable(false);
  EXPECT_EQ(o->Tracer(0, &t), "");
  EXPECT_EQ(t.NombreLignes(), 3);
}

TEST(Tracable, DefaultTraceurWhenNoneGiven) {
  Ref<ITracable> o(Nouveau<TCustomTracable>());
  TCustomTraceur* defaut = TTraceurParDefaut::GetTraceur();
  // The default tracer is shared by the whole process, so only the difference is compared.
  int avant = defaut->NombreLignes();
  EXPECT_EQ(o->Tracer(0, nullptr), "TCustomTracable\r\n");
  EXPECT_EQ(defaut->NombreLignes(), avant + 1);
  EXPECT_EQ(TTraceurParDefaut::GetTraceur(), defaut);
  EXPECT_EQ(o->GetTrace(), "");
}

}  // namespace
}  // namespace tq
