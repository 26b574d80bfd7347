// The header of the user parameters stream: cells read from headers written
// by the Python encoder of its layout, the version gates, short and too old
// headers; the written header decoded by the same reference; the lock
// codes and the block procedure with its progress.
#include "model/settings/entete_parametres_utilisateur.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/core/progression.h"
#include "base/flux/flux.h"
#include "base/tests/reference_python.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/wz_stream.h"
#include "model/tests/application_modele_essai.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"

namespace tq {
namespace {

// A progress indicator that notes what it is told; not counted.
class TProgressionNotee : public TObjetInterfacable, public virtual IProgression {
 public:
  TQ_CLASSE(TProgressionNotee, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IProgression)
  TProgressionNotee() : TObjetInterfacable(nullptr, true) {}
  void SetValeur(int32_t v) override { valeurs.push_back(v); }
  void SetValeurMax(int32_t v) override { maximums.push_back(v); }
  void Afficher() override {}
  void Masquer() override {}
  // The maximums and the values go to separate lists, so a test can compare each sequence whole,
  // but the order between a maximum and a value is not kept.
  std::vector<int32_t> valeurs, maximums;
};

// P() and G() look the settings up through base at every call and keep no reference, because Lire
// recreates the user settings before each header.
class EnteteParametresUtilisateur : public essai::EssaiBaseCouranteModele {
 protected:
  // Headers from the encoder, one per JSON line.
  static std::vector<std::string> Entetes(const std::string& json) {
    // The encoder answers with one line of hexadecimal digits per JSON line, in the same order, so
    // e[i] in the tests is the header of the i-th JSON line.
    std::vector<std::string> octets;
    for (const std::string& hexa :
         LignesPython("parametres_utilisateur.py", "entete", json, "model/tests/tools")) {
      std::string o;
      // Two digits make one byte: "4A" becomes 0x4A. The bound i + 1 < size leaves out a last odd
      // digit and also holds for an empty line, where size - 1 would wrap.
      for (size_t i = 0; i + 1 < hexa.size(); i += 2) o += static_cast<char>(std::stoi(hexa.substr(i, 2), nullptr, 16));
      octets.push_back(o);
    }
    return octets;
  }
  // Fresh settings, then the header read from octets.
  bool Lire(const std::string& octets, TDrapeauxAffichageAnciens& anciens) {
    // Both sets of settings are put back to their defaults first, so a value seen after the read
    // comes from this header or from the defaults. The recorded version is not reset here, and
    // CellsReadByVersion relies on that.
    RecreerParametresUtilisateur(base);
    ReglagesGlobauxDe(base) = {};
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    // Writing leaves the position at the end; without going back to 0 the reader would find no
    // bytes.
    flux.SetPosition(0);
    return LireEnteteParametresUtilisateur(base, flux, anciens);
  }
  TParametresUtilisateur& P() { return ParametresUtilisateurDe(base); }
  TReglagesGlobauxUtilisateur& G() { return ReglagesGlobauxDe(base); }
};

TEST_F(EnteteParametresUtilisateur, CellsReadByVersion) {
  const std::vector<std::string> e = Entetes(
      "{\"version\": \"7.0.7\", \"build\": 5, \"cells\": {\"16\": 4, \"24\": 5, \"20\": 1, \"32\": 2, \"48\": 258,"
      " \"60\": 1, \"68\": -5, \"96\": 0, \"108\": 1, \"252\": 0, \"216\": 0, \"196\": 9, \"244\": 0, \"248\": 7}}\n"
      "{\"version\": \"7.0.5\", \"build\": 9, \"cells\": {\"16\": 3, \"24\": 1, \"60\": 1, \"96\": 9, \"108\": 0,"
      " \"252\": 0, \"244\": 1, \"248\": 7}}\n"
      "{\"version\": \"4.0.3\", \"build\": 1, \"cells\": {\"16\": 1, \"24\": 0, \"76\": 0, \"80\": 1, \"104\": 1}}\n"
      "{\"version\": \"6.0.4\", \"build\": 0, \"cells\": {\"16\": 2, \"104\": 1}}\n");
  ASSERT_EQ(e.size(), 4u);
  TDrapeauxAffichageAnciens anciens;
  // Taken once and looked at after each Lire, so the test counts on the version being updated in
  // place while the settings are recreated.
  const TypeVersion& version = VersionParametresUtilisateurDe(base);

  ASSERT_TRUE(Lire(e[0], anciens));
  // Packs the three numbers into one: 7 * 10000 + 0 * 100 + 7 = 70007.
  EXPECT_EQ(version.Majeur * 10000 + version.Mineur * 100 + version.Release, 70007u);
  EXPECT_EQ(version.Build, 5u);
  // Cell 16 holds 4 here, one of the codes 1, 2 and 4 that all read as Impose; the 3 of the next
  // header is none of them and gives the empty set.
  EXPECT_EQ(P().GetEtatsVerrouillageActif1(), EnsembleEtatCours(Impose));
  EXPECT_EQ(P().GetReglage02(), 2);  // 5 is neither 1 nor 2
  EXPECT_TRUE(P().GetReglage01());
  EXPECT_FALSE(P().GetReglage03());  // 2 is not 1
  // Cell 48 holds 258, which is 0x102, so 2 is left.
  EXPECT_EQ(P().GetReglage05(), 2);  // low byte
  EXPECT_FALSE(P().GetReglage08());  // from 7.0.6 it is in the body
  EXPECT_EQ(P().GetReglage10(), -5);
  // Cell 96 holds 0 here and the format is 6; the 9 of the next header comes through unchanged.
  EXPECT_EQ(FormatDureeParDefautDe(base), 6);
  // Cell 252 is 0 in both of the first two headers. With cell 108 at 1 it gives false here; with
  // cell 108 at 0 the setting is true there.
  EXPECT_FALSE(P().GetReglage18());
  EXPECT_EQ(G().D(1), 9);
  EXPECT_EQ(G().D(6), 3);  // 0 reads as 3
  // The JSON does not name the cells of D(2) and D(11); 15 and 1 are also what the written header
  // holds when the test sets neither.
  EXPECT_EQ(G().D(2), 15);
  EXPECT_EQ(G().D(11), 1);
  // Cell 248 holds 7 in this header and in the next, but counts only when cell 244 is 1: here cell
  // 244 is 0 and the setting stays at -1.
  EXPECT_EQ(P().GetReglage17(), -1);
  EXPECT_FALSE(anciens.F1);

  ASSERT_TRUE(Lire(e[1], anciens));
  EXPECT_EQ(version.Build, 9u);
  EXPECT_EQ(P().GetEtatsVerrouillageActif1(), 0);
  EXPECT_EQ(P().GetReglage02(), 1);
  // Cell 60 is 1 in both headers; only this one, of 7.0.5, takes the setting from it.
  EXPECT_TRUE(P().GetReglage08());
  EXPECT_EQ(FormatDureeParDefautDe(base), 9);
  EXPECT_TRUE(P().GetReglage18());  // cell 252 not valid
  EXPECT_EQ(P().GetReglage17(), 7);

  // Below 4.0.99: days by index of the working days, cell 28 the old flags,
  // and the build kept.
  ASSERT_TRUE(Lire(e[2], anciens));
  // This header was encoded with build 1; the 9 is left from the read of e[1], so the order of the
  // reads matters.
  EXPECT_EQ(version.Build, 9u);
  EXPECT_TRUE(anciens.F3F4);
  EXPECT_TRUE(anciens.F1);
  EXPECT_EQ(P().GetEtatsVerrouillageActif1(), EnsembleEtatCours(Impose));
  const TJoursOuvres* jours = JoursOuvresDe(base);
  ASSERT_NE(jours, nullptr);
  // Cells 76 and 80 hold 0 and 1, which are positions in the list of working days and not days
  // themselves.
  EXPECT_EQ(P().GetPremierJour(), jours->GetJourOuvreDIndice(0));
  EXPECT_EQ(P().GetDernierJour(), jours->GetJourOuvreDIndice(1));

  ASSERT_TRUE(Lire(e[3], anciens));
  // Here the 0 of the header replaces the 9, so at 6.0.4 the build is read again.
  EXPECT_EQ(version.Build, 0u);
  EXPECT_TRUE(anciens.F1);
  // anciens still had F3F4 true from the read before; false here shows that a read sets the flag
  // anew and does not only raise it.
  EXPECT_FALSE(anciens.F3F4);
  EXPECT_EQ(P().GetEtatsVerrouillageActif1(), EnsembleEtatCours(Impose));
}

TEST_F(EnteteParametresUtilisateur, ShortOrTooOldHeadersApplyNothing) {
  // The first two versions stand on either side of the oldest one accepted, 3.1.99. Cell 20 is 1
  // in each header, so GetReglage01 tells whether anything was applied.
  const std::vector<std::string> e = Entetes(
      "{\"version\": \"3.1.98\", \"cells\": {\"20\": 1}}\n"
      "{\"version\": \"3.1.99\", \"cells\": {\"20\": 1}}\n"
      "{\"version\": \"6.0.1\", \"cells\": {\"20\": 1}}\n");
  TDrapeauxAffichageAnciens anciens;
  const TypeVersion& version = VersionParametresUtilisateurDe(base);
  EXPECT_FALSE(Lire(e[0], anciens));
  EXPECT_FALSE(P().GetReglage01());
  EXPECT_TRUE(Lire(e[1], anciens));
  EXPECT_TRUE(P().GetReglage01());
  // Cut in its second half: the version is recorded, nothing applied.
  EXPECT_FALSE(Lire(e[2].substr(0, 200), anciens));
  EXPECT_EQ(version.Majeur * 10000 + version.Mineur * 100 + version.Release, 60001u);
  EXPECT_FALSE(P().GetReglage01());
  EXPECT_FALSE(Lire(e[2].substr(0, 100), anciens));
  EXPECT_FALSE(Lire("", anciens));
}

TEST_F(EnteteParametresUtilisateur, TheWrittenHeaderIsDecodedByTheReference) {
  RecreerParametresUtilisateur(base);
  TParametresUtilisateur& p = P();
  // Pose is written as lock code 2, and 2 reads as Impose, so the state does not come back as it
  // was set.
  p.SetEtatsVerrouillageActif1(EnsembleEtatCours(Pose));
  p.SetReglage01(true);
  p.SetReglage02(1);
  // Bit 0x80 is lost on the way: 0x81 comes back as 1.
  p.SetReglage05(0x81);
  p.SetReglage10(-3);
  p.SetReglage16(true);
  p.SetReglage17(42);
  p.SetReglage18(true);
  G().D(1) = 0;
  // A 0 in D(6) is written as 2, so it does not meet the reader's rule that 0 reads as 3. In the
  // same way the 0 of D(1) is written as 13.
  G().D(6) = 0;
  G().D(12) = 77;
  FormatDureeParDefautDe(base) = 3;
  TMemoryStream flux;
  ASSERT_TRUE(EcrireEnteteParametresUtilisateur(base, flux));
  ASSERT_EQ(flux.GetSize(), kTailleEnteteParametresUtilisateur);
  std::string hexa;
  char b[3];
  for (int64_t i = 0; i < flux.GetSize(); ++i) {
    // The cast keeps a byte of 0x80 or more from being extended with its sign, which would print
    // eight digits; b has room for two digits and the final null.
    std::snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(flux.Memory()[i]));
    hexa += b;
  }
  std::map<std::string, std::string> cellules;
  for (const std::string& l : LignesPython("parametres_utilisateur.py", "decode-entete", hexa + "\n",
                                           "model/tests/tools"))
    cellules[l.substr(0, l.find(' '))] = l.substr(l.find(' ') + 1);
  const std::map<std::string, std::string> attendu = {
      {"major", "7"},  {"minor", "0"},  {"release", "7"}, {"build", "5"},   {"lock", "2"},
      {"R01", "1"},    {"R02", "1"},    {"R05", "1"},     {"R10", "-3"},    {"R16", "1"},
      {"R17-present", "1"}, {"R17", "42"}, {"R18", "1"},   {"format", "3"},  {"cell252-valid", "1"},
      {"D1", "13"},    {"D6", "2"},     {"D12", "77"},    {"D2", "15"},     {"D3", "3"},
      {"D11", "1"},    {"R08-old", "0"}, {"F1-old", "0"},  {"other-nonzero", "0"}};
  // A name the decoder did not print is created here with an empty text, so it fails against the
  // expected value and shows its name.
  for (const auto& [nom, valeur] : attendu) EXPECT_EQ(cellules[nom], valeur) << nom;
  EXPECT_EQ(cellules["first-day"], std::to_string(p.GetPremierJour()));
  EXPECT_EQ(cellules["days"], std::to_string(p.GetNombreJours()));

  // Read back, the settings come again.
  flux.SetPosition(0);
  RecreerParametresUtilisateur(base);
  TDrapeauxAffichageAnciens anciens;
  ASSERT_TRUE(LireEnteteParametresUtilisateur(base, flux, anciens));
  EXPECT_EQ(P().GetEtatsVerrouillageActif1(), EnsembleEtatCours(Impose));
  EXPECT_EQ(P().GetReglage17(), 42);
  EXPECT_EQ(P().GetReglage05(), 1);
  EXPECT_EQ(G().D(12), 77);
  EXPECT_EQ(G().D(6), 2);
}

TEST_F(EnteteParametresUtilisateur, LockCodesAndTheBlockProcedure) {
  EXPECT_EQ(EtatsVerrouillageVersCode(0), 0);
  EXPECT_EQ(EtatsVerrouillageVersCode(EnsembleEtatCours(EnEchec)), 2);
  EXPECT_EQ(EtatsVerrouillageVersCode(EnsembleEtatCours(Impose) | EnsembleEtatCours(Pose)), 2);
  for (int32_t code : {1, 2, 4}) EXPECT_EQ(CodeVersEtatsVerrouillage(code), EnsembleEtatCours(Impose)) << code;
  // 3 gives nothing although 1 and 2 are both lock codes: the code is compared as a number, not
  // taken as a set of bits.
  for (int32_t code : {0, 3, 5, -1, 256}) EXPECT_EQ(CodeVersEtatsVerrouillage(code), 0) << code;

  TProgressionNotee progression;
  TMemoryStream flux;
  uint8_t octets[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  TWZStream::EcrireBloc(&flux, octets, 16);
  // The stored length is 12, so asking for 16 must fail. Each block takes four bytes more than its
  // data: 20 and 16, 36 in all.
  TWZStream::EcrireBloc(&flux, octets, 12);
  flux.SetPosition(0);
  uint8_t lu[16] = {};
  EXPECT_TRUE(LireBufferParametres(flux, lu, 16, &progression));
  EXPECT_EQ(lu[15], 16);
  EXPECT_FALSE(LireBufferParametres(flux, lu, 16, &progression));  // 12 stored: skipped
  // The refused block has still been passed over, so a caller could go on with whatever follows
  // it.
  EXPECT_EQ(flux.Position(), flux.GetSize());
  EXPECT_FALSE(LireBufferParametres(flux, lu, 16, nullptr));
  // 20 of 36 bytes, then 36 of 36.
  EXPECT_EQ(progression.valeurs, (std::vector<int32_t>{5, 10}));
  EXPECT_EQ(progression.maximums, (std::vector<int32_t>{10, 10}));

  // Static, so that the lambda can count its calls without a capture.
  static int appels = 0;
  InstallerLireBufferParametres([](TStream&, void*, int32_t, IProgression*) { return ++appels > 0; });
  flux.SetPosition(0);
  // No stored block has 99 bytes, so true can only come from the installed function.
  EXPECT_TRUE(LireBufferParametres(flux, lu, 99, nullptr));
  EXPECT_EQ(appels, 1);
  // Null brings the built-in procedure back. The installed function read nothing, so the stream is
  // still at 0 and the first block is read with its 16 bytes.
  InstallerLireBufferParametres(nullptr);
  EXPECT_TRUE(LireBufferParametres(flux, lu, 16, nullptr));
  EXPECT_EQ(appels, 1);
}

}  // namespace
}  // namespace tq
