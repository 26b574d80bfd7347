// The user and treatment parameters of a base: the defaults, the two setter
// rules, the days shown, the week sets and their date ranges, the sites
// mode, the display options, the colour-scheme hook; the archive defaults.
#include "model/settings/parametres_utilisateur.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"
#include "base/flux/flux.h"
#include "base/proprietes/proprietes.h"
#include "model/base/crochets_modele.h"
#include "model/entities/sites.h"
#include "model/settings/archives_defaut.h"
#include "model/tests/modele_essai.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// Week s is bit s, both ends included, so Semaines(1, 4) sets bits 1 to 4, which is 30. Bit 0
// stands for no week. If de is greater than a, the set stays empty.
TypeDomaine Semaines(int de, int a) {
  TypeDomaine d;
  for (int s = de; s <= a; ++s) d.Bits |= uint64_t{1} << s;
  return d;
}

// A base whose time set has its first date, its working days and its
// locked weeks; the clock stopped.
struct TBaseUtilisateur {
  // The working days and the first date go in before the parameters are recreated, because the
  // defaults for the days shown are taken from them. The default argument gives a week from Monday
  // to Saturday.
  explicit TBaseUtilisateur(TypeEnsembleJours jours = TJoursOuvres::kLundiASamedi) : horloge(kMaintenant) {
    TParametresTemps& temps = connectee.Ensemble<TParametresTemps>();
    temps.JoursOuvres().SetJoursOuvres(jours);
    temps.SetPremiereDate(kPremiereDate);
    RecreerParametresUtilisateur(base());
  }
  TSupNetBase* base() { return connectee.base.get(); }
  // Looked up on each call, so a test that recreates the parameters reads the new object and not a
  // kept reference to the old one.
  TParametresUtilisateur& utilisateur() { return ParametresUtilisateurDe(base()); }
  TParametresTraitement& traitement() { return ParametresTraitementDe(base()); }

  // Thursday 3 September 2026: week 1 begins on Monday 31 August.
  static constexpr TDateTime kPremiereDate = 46268;
  // Day 46300 at 18:00. The fraction shows whether a default that should be a plain date drops the
  // time.
  static constexpr TDateTime kMaintenant = 46300.75;
  // Declared before the base, so the clock is already stopped when the base is built and is
  // released after the base is destroyed.
  THorlogeModeleEssai horloge;
  TBaseModeleConnectee connectee;
};

TEST(ParametresUtilisateur, AFreshObjectHoldsTheDefaults) {
  // The constant is written as a day number; this confirms the calendar date on which the week
  // calculations rest.
  ASSERT_EQ(EncoderDate(2026, 9, 3), TBaseUtilisateur::kPremiereDate);
  TBaseUtilisateur b;
  const TParametresUtilisateur& u = b.utilisateur();
  EXPECT_FALSE(u.EstModifie());
  EXPECT_EQ(u.GetDomaine().Bits, static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES));
  EXPECT_EQ(u.GetPremierJour(), 1);
  EXPECT_EQ(u.GetDernierJour(), 6);
  EXPECT_EQ(u.GetNombreJours(), 6);
  EXPECT_EQ(u.GetEtatsVerrouillageActif(true), 0);
  EXPECT_EQ(u.GetEtatsVerrouillageActif(false), EnsembleEtatCours(TypeEtatCours::Impose));
  // In hexadecimal 0xF0F0F0, the value that the setter test passes to SetCouleurFond as the
  // unchanged colour.
  EXPECT_EQ(u.GetCouleurReglage(), 15790320);
  std::string t1, t2;
  u.GetTexteReglage1(t1);
  u.GetTexteReglage2(t2);
  EXPECT_EQ(t1 + "/" + t2, "MATIERES/LISTE");
  EXPECT_EQ(u.GetTableauEntiers(), (TypeTableauEntiers{10, 30, -10, -10, 50, 0, 15, 50, -10}));
  EXPECT_EQ(u.GetCalendrier(), 0u);
  EXPECT_TRUE(u.GetAvecColonneMatiereSM());
  EXPECT_FALSE(u.GetParametre17());
  EXPECT_EQ(u.GetEffectifClasseParDefaut() + u.GetEffectifSalleParDefaut(), 0);
  EXPECT_EQ(u.GetPlagesDates1(), TypePlagesDates{});
  // These ranges start on the current day, so 46300.75 becomes 46300 at both ends, while the first
  // set of ranges starts at zero.
  for (const TPlageDates& p : u.GetPlagesDates2()) EXPECT_EQ(p, (TPlageDates{46300, 46300}));
  EXPECT_EQ(u.GetTableauReglages4(), TypeReglagesArchives{});
  EXPECT_EQ(u.GetColonnesTriArchives()[1][0].Texte(), "ColArcCourrierClasse");
  EXPECT_EQ(GetParametresAffichage(u.ParametresAffichage(), CR_Salles, GA_Liste), EnsembleAffichage(PAI_Code, PAI_Nom));

  // Numbered settings: those other Parts name, and a sample of the rows.
  struct Cas {
    int numero;
    int32_t defaut;
  };
  // Pairs of a setting's number and its default. Rows at 0 are listed too, so a default given to
  // the wrong number shows up.
  const Cas cas[] = {{19, 255}, {20, 7}, {27, 15}, {66, 15}, {2, 2}, {5, 0}, {72, 0}, {21, 1}, {26, 1}, {28, 1},
                     {30, 1}, {32, 1}, {37, 1}, {40, 1}, {45, 3}, {47, 2}, {48, 3}, {49, 2}, {50, 1}, {56, 1},
                     {65, 1}, {3, 0}, {39, 0}, {25, 0}, {62, 0}, {68, 0}, {71, 0}};
  for (const Cas& c : cas) EXPECT_EQ(u.GetReglage(c.numero), c.defaut) << c.numero;
  EXPECT_EQ(u.GetParametre12(), 255);
  EXPECT_EQ(u.GetParametre24(), 2);
  EXPECT_TRUE(u.GetReglage40());

  // Without working days the three day settings stay 0.
  TParametresUtilisateur sansBase(nullptr);
  EXPECT_EQ(sansBase.GetPremierJour() + sansBase.GetDernierJour() + sansBase.GetNombreJours(), 0);
}

// Most setters compare first and raise the flag for a new value only; those marked toujours raise
// it on each call, even with the value already stored.
TEST(ParametresUtilisateur, ChangedSettersFlagOnlyNewValuesAlwaysSettersEveryCall) {
  struct Cas {
    const char* nom;
    bool toujours;
    std::function<void(TParametresUtilisateur&)> memeValeur, nouvelleValeur;
  };
  // 255 is the longest short string, so a 256th character is cut off and the value counts as
  // unchanged.
  const std::string long255(255, 'x');
  // In each row the first call gives the value already held and the second a different one. Some
  // equal values only look different: 12 for the display options loses its two bits and becomes
  // the stored 0, and a full 64-bit week set is reduced to the valid weeks, which are the default.
  const Cas cas[] = {
      {"Reglage01", false, [](auto& u) { u.SetReglage01(false); }, [](auto& u) { u.SetReglage01(true); }},
      {"Reglage19", false, [](auto& u) { u.SetReglage19(255); }, [](auto& u) { u.SetReglage19(254); }},
      {"Reglage24", false, [](auto& u) { u.SetReglage24(0); }, [](auto& u) { u.SetReglage24(1); }},
      {"Reglage66", true, [](auto& u) { u.SetParametre60(15); }, [](auto& u) { u.SetParametre60(7); }},
      {"by number", false, [](auto& u) { u.SetReglage(33, 7); }, [](auto& u) { u.SetReglage(33, 0); }},
      {"ModeSites", false, [](auto& u) { u.SetModeSites(0); }, [](auto& u) { u.SetModeSites(2); }},
      {"OptionsAffichage", false, [](auto& u) { u.SetOptionsAffichage(12); }, [](auto& u) { u.SetOptionsAffichage(1); }},
      {"PlacementSurJourFerie", false, [](auto& u) { u.SetPlacementSurJourFerie(false); },
       [](auto& u) { u.SetPlacementSurJourFerie(true); }},
      {"EffectifSalleParDefaut", false, [](auto& u) { u.SetEffectifSalleParDefaut(0); },
       [](auto& u) { u.SetEffectifSalleParDefaut(30); }},
      {"EtatsVerrouillageActif2", false, [](auto& u) { u.SetEtatsVerrouillageActif2(2); },
       [](auto& u) { u.SetEtatsVerrouillageActif2(0); }},
      {"Calendrier", false, [](auto& u) { u.SetCalendrier(0); }, [](auto& u) { u.SetCalendrier(3); }},
      {"CouleurFond", false, [](auto& u) { u.SetCouleurFond(0xF0F0F0); }, [](auto& u) { u.SetCouleurFond(0); }},
      {"TableauEntiers", false,
       [](auto& u) { u.SetTableauEntiers({10, 30, -10, -10, 50, 0, 15, 50, -10}); },
       [](auto& u) { u.SetTableauEntiers({10, 30, -10, -10, 50, 0, 15, 50, -11}); }},
      // Compared as short strings: what lies beyond 255 characters plays no part.
      {"Chaine1", false, [&](auto& u) { u.SetChaine1(long255 + "y"); }, [](auto& u) { u.SetChaine1("LISTE"); }},
      {"Domaine", false, [](auto& u) { u.SetDomaine(TypeDomaine{~uint64_t{0}}); },
       [](auto& u) { u.SetDomaine(Semaines(1, 51)); }},
      {"PlagesDates", true, [](auto& u) { u.SetPlagesDates(u.GetPlagesDates()); },
       [](auto& u) { u.SetPlagesDates({TPlageDates{1, 2}}); }},
      {"PeriodesArchives", true, [](auto& u) { u.SetPeriodesArchives(u.GetPeriodesArchives()); },
       [](auto& u) { u.SetPeriodesArchives({}); }},
      {"OptionsArchives", true, [](auto& u) { u.SetOptionsArchives({}); }, [](auto& u) { u.SetOptionsArchives({1}); }},
      {"TrisArchives", true, [](auto& u) { u.SetTrisArchives(u.GetTrisArchives()); },
       [](auto& u) { u.SetTrisArchives({}); }},
      {"CouleursPersonnalisees", true, [](auto& u) { u.SetCouleursPersonnalisees({}); },
       [](auto& u) { u.SetCouleursPersonnalisees({5}); }},
  };
  TBaseUtilisateur b;
  for (const Cas& c : cas) {
    // A new object for each row keeps the rows independent; the base they share supplies the
    // working days.
    TParametresUtilisateur u(b.base());
    // Sets the values that three rows take as already stored. These calls may raise the flag, so
    // it is cleared before the measured call.
    u.SetChaine1(long255);
    u.SetModeSites(0);
    u.SetOptionsAffichage(0);
    u.SetModifie(false);
    c.memeValeur(u);
    EXPECT_EQ(u.EstModifie(), c.toujours) << c.nom;
    u.SetModifie(false);
    c.nouvelleValeur(u);
    EXPECT_TRUE(u.EstModifie()) << c.nom;
    // Once raised, the flag stays until cleared.
    c.memeValeur(u);
    c.memeValeur(u);
    EXPECT_TRUE(u.EstModifie()) << c.nom;
  }

  // The display parameters' flag counts, and SetModifie(false) clears it.
  TParametresUtilisateur u(b.base());
  // Written straight into the nested record, past the object's own setters, so only that record's
  // flag rises and EstModifie has to take it into account.
  SetParametresAffichage(u.ParametresAffichage(), CR_Matieres, GA_Liste, EnsembleAffichage(PAI_Code));
  EXPECT_TRUE(u.EstModifie());
  // This call lowers the nested record's flag as well as the object's own.
  u.SetBaseChargee(false);
  EXPECT_FALSE(u.ParametresAffichage().Modifie);
  EXPECT_FALSE(u.EstModifie());
}

// A value is cut to the width of its setting when stored, and reading gives back the cut value.
TEST(ParametresUtilisateur, NumberedSettingsKeepTheirWidth) {
  TParametresUtilisateur u(nullptr);
  struct Cas {
    int numero;
    int32_t donnee, stockee;
  };
  // Setting 1 is a Boolean, so 5 becomes 1. Settings 24 and 27 keep one unsigned byte: 0x1FF and
  // -1 both give 0xFF. Settings 10 and 17 keep the sign. Setting 72 keeps one byte without bits 2
  // and 3: 5 gives 1, 24 gives 16, 13 gives 1 and 0x1F3 gives 0xF3.
  const Cas cas[] = {{1, 5, 1}, {1, 0, 0}, {24, 0x1FF, 0xFF}, {27, -1, 0xFF}, {10, -1, -1}, {17, -1, -1},
                     {72, 5, 1}, {72, 8 | 16, 16}, {72, 12 | 1, 1}, {72, 0x1F3, 0xF3}};
  for (const Cas& c : cas) {
    u.SetReglage(c.numero, c.donnee);
    EXPECT_EQ(u.GetReglage(c.numero), c.stockee) << c.numero << " " << c.donnee;
  }
  // The display options are setting 72 under another name, so the last row of the table is read
  // here.
  EXPECT_EQ(u.GetOptionsAffichage(), 0xF3);
  // Numbers run from 1 to 72, and both the getter and the setter refuse the first value outside.
  EXPECT_THROW(u.SetReglage(0, 1), ERangeError);
  EXPECT_THROW(u.GetReglage(73), ERangeError);
}

TEST(ParametresUtilisateur, DaysShownFollowTheWorkingDays) {
  // Monday to Friday.
  TBaseUtilisateur b(62);
  // Day n is bit n, with Monday as 1, so 62 = 2 + 4 + 8 + 16 + 32 gives Monday to Friday.
  TParametresUtilisateur& u = b.utilisateur();
  EXPECT_EQ(u.GetNombreJours(), 5);
  EXPECT_EQ(u.GetDernierJour(), 5);
  // Sunday is not worked here, so the first day remains Monday; Wednesday is worked and is
  // accepted next.
  u.SetPremierJour(7);
  EXPECT_EQ(u.GetPremierJour(), 1);
  u.SetPremierJour(3);
  EXPECT_EQ(u.GetPremierJour(), 3);
  // Saturday is not worked either, and the last day stays at Friday.
  u.SetDernierJour(6);
  EXPECT_EQ(u.GetDernierJour(), 5);
  // The limit is the number of working days, 5. It does not shrink to the three days from
  // Wednesday to Friday, although the first day is now 3.
  u.SetNombreJours(10);
  EXPECT_EQ(u.GetNombreJours(), 5);
  u.SetNombreJours(3);
  EXPECT_EQ(u.GetNombreJours(), 3);

  // Tuesday to Thursday: the count is that of the working days between them.
  TBaseUtilisateur c(2 | 4 | 8 | 16 | 32);
  // The same five days as 62, written bit by bit.
  EXPECT_EQ(c.utilisateur().GetPremierJour(), 1);
  TBaseUtilisateur d(4 | 8 | 16);
  // Bits 2, 3 and 4: the first day, the last day and the count come out as 2, 4 and 3.
  EXPECT_EQ(d.utilisateur().GetPremierJour(), 2);
  EXPECT_EQ(d.utilisateur().GetDernierJour(), 4);
  EXPECT_EQ(d.utilisateur().GetNombreJours(), 3);
}

// Changing the user's weeks has two further effects: the date ranges move to the first and last
// weeks of the new set, keeping their days of the week, and the treatment's own weeks are cut to
// the new set.
TEST(ParametresUtilisateur, SetDomaineMovesTheRangesAndNarrowsTheTreatment) {
  TBaseUtilisateur b;
  TParametresUtilisateur& u = b.utilisateur();
  // Week n begins on this Monday plus (n - 1) x 7 days.
  const TDateTime lundiSemaine1 = EncoderDate(2026, 8, 31);
  // Starts on a Wednesday, ends on a Friday, and one range never set.
  TypePlagesDates plages{};
  // The half day checks that the time is dropped when the range moves.
  plages[0] = {EncoderDate(2025, 1, 1) + 0.5, EncoderDate(2025, 1, 3)};
  u.SetPlagesDates(plages);
  u.SetPeriodesArchives(plages);
  // Overlaps the new weeks in part: 5 to 15 against 10 to 20 must leave 10 to 15.
  b.traitement().SetDomainePropre(Semaines(5, 15));
  u.SetModifie(false);

  u.SetDomaine(Semaines(10, 20));
  EXPECT_TRUE(u.EstModifie());
  for (const TypePlagesDates* p : {&u.GetPlagesDates(), &u.GetPeriodesArchives()}) {
    // Monday of week 10 plus 2 is a Wednesday, and Monday of week 20 plus 4 is a Friday, the same
    // days as in the stored range.
    EXPECT_EQ((*p)[0].Debut, lundiSemaine1 + 9 * 7 + 2);
    EXPECT_EQ((*p)[0].Fin, lundiSemaine1 + 19 * 7 + 4);
    // No stored day: the first and the last working day.
    EXPECT_EQ((*p)[1].Debut, lundiSemaine1 + 9 * 7);
    // Saturday, because this base works from Monday to Saturday.
    EXPECT_EQ((*p)[1].Fin, lundiSemaine1 + 19 * 7 + 5);
  }
  EXPECT_EQ(b.traitement().GetDomainePropre().Bits, Semaines(10, 15).Bits);

  // Bits 53 to 55 lie outside the valid weeks, so masking leaves an empty set. With no week to
  // move to, the ranges return to zero and the treatment loses its weeks too.
  u.SetDomaine(TypeDomaine{uint64_t{7} << 53});
  EXPECT_TRUE(u.GetDomaine().EstVide());
  EXPECT_EQ(u.GetDomaine().Bits, 0u);
  EXPECT_EQ(u.GetPlagesDates(), TypePlagesDates{});
  EXPECT_EQ(u.GetPeriodesArchives(), TypePlagesDates{});
  EXPECT_EQ(b.traitement().GetDomainePropre().Bits, 0u);
}

// The result is the treatment's own weeks, or the user's when there are none, kept within the
// user's weeks and without the locked ones.
TEST(ParametresUtilisateur, TheTreatmentWeeksLeaveTheLockedWeeksOut) {
  TBaseUtilisateur b;
  TypeDomaineHebdomadaire verrouillees;
  verrouillees.Inclure(5);
  verrouillees.Inclure(6);
  b.connectee.Ensemble<TParametresTemps>().SetDomaineVerrouillage(verrouillees);
  b.utilisateur().SetDomaine(Semaines(1, 20));

  struct Cas {
    TypeDomaine propre;
    bool avecDomainePropre;
    TypeDomaine attendu;
  };
  // Bits 0 and 53 to 55, none of which is a valid week.
  const uint64_t horsSemaines = uint64_t{7} << 53 | 1;
  // The user has weeks 1 to 20, with 5 and 6 locked. Own weeks 5 to 8 leave 7 and 8; with the flag
  // at false they are ignored and the answer is 1 to 4 and 7 to 20, the same as for an empty own
  // set.
  const Cas cas[] = {
      {TypeDomaine{}, true, TypeDomaine{Semaines(1, 4).Bits | Semaines(7, 20).Bits}},
      {TypeDomaine{horsSemaines}, true, TypeDomaine{Semaines(1, 4).Bits | Semaines(7, 20).Bits}},
      {Semaines(5, 8), true, Semaines(7, 8)},
      {Semaines(5, 8), false, TypeDomaine{Semaines(1, 4).Bits | Semaines(7, 20).Bits}},
      // Beyond the user's weeks: kept within them.
      {Semaines(19, 30), true, Semaines(19, 20)},
  };
  for (const Cas& c : cas) {
    // The invalid bits are added to every row, so an own set that holds nothing else must still
    // count as empty.
    b.traitement().SetDomainePropre(TypeDomaine{c.propre.Bits | horsSemaines});
    // Starts full, so bits left over from a call that only added to the set would show.
    TypeDomaine d{~uint64_t{0}};
    b.traitement().GetDomaineTraitement(c.avecDomainePropre, d);
    EXPECT_EQ(d.Bits, c.attendu.Bits) << c.propre.Bits << " " << c.avecDomainePropre;
  }
}

// The value 2 is stored at once, but GetModeSites gives 0 until the sites are in use, while
// GetReglage05 shows the stored 2. Activating the sites is enough to bring 2 back without setting
// it again.
TEST(ParametresUtilisateur, ModeSitesTwoNeedsTheSitesInUse) {
  TBaseUtilisateur b;
  TParametresUtilisateur& u = b.utilisateur();
  u.SetModeSites(2);
  EXPECT_EQ(u.GetModeSites(), 0);
  EXPECT_EQ(u.GetReglage05(), 2);
  SitesDe(b.base()).SetActivation(ToutMoment, true);
  EXPECT_EQ(u.GetModeSites(), 2);
  SitesDe(b.base()).SetActivation(Aucune, true);
  // The value 1 does not depend on the activation and is returned with the sites off.
  u.SetModeSites(1);
  EXPECT_EQ(u.GetModeSites(), 1);
}

TEST(ParametresUtilisateur, ColourSchemesGoThroughTheHost) {
  TParametresUtilisateur u(nullptr);
  // With no hook installed the call does nothing; the list checked at the end holds the second
  // call alone.
  u.AppliquerJeuCouleurs(0, "Bleu");
  std::vector<std::string> appels;
  CrochetsModele().AppliquerJeuCouleurs = [&](uint8_t numero, const std::string& nom) {
    appels.push_back(std::to_string(numero) + " " + nom);
  };
  u.AppliquerJeuCouleurs(3, "Bleu nuit");
  // The hook is global and captures the local list, so it is removed before the test ends.
  CrochetsModele().AppliquerJeuCouleurs = nullptr;
  EXPECT_EQ(appels, std::vector<std::string>{"3 Bleu nuit"});
}

TEST(ParametresUtilisateur, EachBaseHasItsOwnAndARecreationGivesTheDefaults) {
  TBaseUtilisateur a, b;
  a.utilisateur().SetReglage19(1);
  a.traitement().SetDomainePropre(Semaines(3, 4));
  EXPECT_EQ(b.utilisateur().GetReglage19(), 255);
  EXPECT_NE(&a.utilisateur(), &b.utilisateur());
  // One call renews both objects of the base, the user parameters and the treatment parameters,
  // and the new ones start unmodified.
  RecreerParametresUtilisateur(a.base());
  EXPECT_EQ(a.utilisateur().GetReglage19(), 255);
  EXPECT_FALSE(a.utilisateur().EstModifie());
  EXPECT_TRUE(a.traitement().GetDomainePropre().EstVide());
}

TEST(ParametresUtilisateur, PropertyTreesTravelAsTlvAndCountWhatTheySkip) {
  TParametresUtilisateur u(nullptr);
  u.Proprietes1().Ajouter("Fenetre.Largeur", IntegerVersValeurProp(800));
  u.Proprietes1().Ajouter("Nom", ChaineVersValeurProp("Lycée"));
  TMemoryStream flux;
  u.EcrireProprietes1(flux);
  const std::string ecrit(flux.Memory(), static_cast<size_t>(flux.GetSize()));
  flux.SetPosition(0);
  // The return value is the number of entries skipped. Reading the bytes of the first tree into
  // the second and writing that one must give the same bytes.
  EXPECT_EQ(u.LireProprietes2(flux), 0);
  TMemoryStream relu;
  u.EcrireProprietes2(relu);
  EXPECT_EQ(std::string(relu.Memory(), static_cast<size_t>(relu.GetSize())), ecrit);

  // One entry of a tag no reader knows, then a Boolean.
  auto entier = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // After the signature comes the number of entries, 2. Each entry has a name length, a name, a
  // tag byte, a value length and the value. "X" has the unknown tag 0x7F and two bytes, "B" a
  // one-byte Boolean. The value length lets the reader step over "ab" and land exactly on the next
  // entry.
  const std::string inconnue = "TLVtlv" + entier(2) + entier(1) + "X" + "\x7F" + entier(2) + "ab" + entier(1) + "B" +
                               "\x05" + entier(1) + "\x01";
  TMemoryStream autre;
  autre.Write(inconnue.data(), static_cast<int32_t>(inconnue.size()));
  autre.SetPosition(0);
  EXPECT_EQ(u.LireProprietes1(autre), 1);
  // The unknown entry was skipped by its exact length, so the read ends with the stream.
  EXPECT_EQ(autre.Position(), autre.GetSize());
  EXPECT_TRUE(u.Proprietes1().Existe("B"));
  // Reading replaces the tree: the entry added at the start of the test is gone.
  EXPECT_FALSE(u.Proprietes1().Existe("Nom"));
}

TEST(ArchivesDefaut, KeysZeroFilledDatesTodaySettingsZero) {
  TypeColonnesTriArchives colonnes;
  // Fills the strings with 0xAA, so any byte the initialisation does not write stays visible.
  for (auto& paire : colonnes)
    for (auto& c : paire) std::fill(std::begin(c.Octets), std::end(c.Octets), uint8_t{0xAA});
  InitialiserColonnesTriArchives(colonnes);
  const char* attendues[4][2] = {{"ColArcCourrierDestinataire", "ColArcCourrierDate"},
                                 {"ColArcCourrierClasse", "ColArcCourrierDestinataire"},
                                 {"ColArcSMSDate", "ColArcSMSClasse"},
                                 {"ColArcSMSDate", "ColArcSMSClasse"}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) {
      const Type_ChaineCourte30& c = colonnes[i][j];
      EXPECT_EQ(c.Texte(), attendues[i][j]);
      // Byte 0 holds the length and the text follows. For "ColArcSMSDate", 13 characters, bytes 14
      // to 30 must be zero, so that equal keys are also equal byte for byte.
      for (int k = c.Longueur() + 1; k <= 30; ++k) EXPECT_EQ(c.Octets[k], 0) << i << j << k;
    }

  struct Cas {
    TDateTime maintenant, aujourdhui;
  };
  // The fraction is cut towards zero: 46300.75 gives 46300, and -1.25 gives -1 where rounding down
  // would give -2.
  for (const Cas& c : {Cas{46300.75, 46300}, Cas{46300, 46300}, Cas{-1.25, -1}}) {
    THorlogeModeleEssai horloge(c.maintenant);
    TypePlagesDates plages;
    // Neither end holds today's date beforehand, so both must be written.
    plages.fill({7, 8});
    InitialiserPlagesDatesArchives(plages);
    for (const TPlageDates& p : plages) EXPECT_EQ(p, (TPlageDates{c.aujourdhui, c.aujourdhui})) << c.maintenant;
  }

  // Values other than zero, so the reset is visible.
  TypeReglagesArchives reglages{1, 2, 3, 4};
  InitialiserReglagesArchives(reglages);
  EXPECT_EQ(reglages, TypeReglagesArchives{});

  // The calendars' twelve-character short strings.
  const Type_ChaineCourte12 douze = CopierChaineCourte12(ChaineVersChaineCourte30("Calendrier des lycées"));
  // The text is cut after 12 bytes: ten for "Calendrier", the space and the "d".
  EXPECT_EQ(ChaineCourte12VersChaine(douze), "Calendrier d");
  EXPECT_EQ(douze.Octets[0], 12);
  const Type_ChaineCourte12 court = CopierChaineCourte12(ChaineVersChaineCourte30("Année"));
  EXPECT_EQ(ChaineCourte12VersChaine(court), "Année");
  // The unused bytes after a shorter text are zero here too.
  for (int k = court.Longueur() + 1; k <= 12; ++k) EXPECT_EQ(court.Octets[k], 0);
}

}  // namespace
}  // namespace tq
