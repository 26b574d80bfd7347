/*
 * Checks the scheduled-task set: backups, archiving, ASCII and Vornexa exchanges, and SQL export.
 * Defaults come from an installable clock and the base's file name, and the version of the base
 * decides which groups and fields a stream is expected to hold. Python scripts decode the current
 * layout and write the older ones. Group setters compare a whole structure with the current one
 * and send the differing fields as named keys, which a second base then applies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/digests/hexa.h"
#include "base/resultats/exceptions_net.h"
#include "base/tests/reference_python.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/parameters/options_debug.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/tests/parametres_tq_essai.h"

namespace tq {
namespace {

using namespace essai;

// The clock of the sets reads that date and time while it lives.
struct THorlogeTachesEssai {
  // The date is captured by value and returned at each call, so time stands still. The destructor
  // installs an empty clock, which keeps the fixed date from reaching later tests.
  explicit THorlogeTachesEssai(TDateTime t) {
    InstallerHorlogeParametres([t] { return t; });
  }
  ~THorlogeTachesEssai() { InstallerHorlogeParametres({}); }
};

// Dates are fractions of a day in floating point; rounding to whole milliseconds keeps tiny
// arithmetic differences from failing a comparison.
long long MsTaches(TDateTime t) { return std::llround(t * static_cast<double>(MillisecondesParJour)); }

std::vector<std::string> PythonTaches(const std::string& arguments, const std::string& entree = "") {
  return LignesPython("pt.py", arguments, entree, "replica/tests/tools");
}

// The set knows the base, and so its version and file name, but is not added to it. The caller
// owns it, and it must not outlive the base.
std::unique_ptr<TParametresParametresTaches> TachesEssai(TBaseParametresTQ& b) {
  auto t = std::unique_ptr<TParametresParametresTaches>(Nouveau<TParametresParametresTaches>(b.base.get()));
  t->InitialiserValeurs();
  return t;
}

TEST(ParametresTaches, DefaultsFollowTheClockAndTheBaseFile) {
  TBaseParametresTQ b;
  ASSERT_TRUE(b.base->SetNomFichier("/plannings/Lycée.tvq"));
  const TDateTime jour = EncoderDate(2024, 9, 2);
  struct Cas {
    int heure, minute;
    bool enMinutes;
    TDateTime archivage;
    TDateTime locale;
  } cas[] = {
      {7, 59, false, jour + EncoderTemps(8, 0, 0, 0), jour + EncoderTemps(8, 59, 0, 0)},
      {8, 0, false, jour + 1 + EncoderTemps(8, 0, 0, 0), jour + EncoderTemps(9, 0, 0, 0)},
      {23, 30, true, jour + 1 + EncoderTemps(8, 0, 0, 0), jour + EncoderTemps(23, 31, 0, 0)},
  };
  // OptionsDebug is shared by the whole program, so the value found here is put back after the
  // loop.
  const bool enMinutes = OptionsDebug().SauvegardeEnMinutes;
  for (const Cas& c : cas) {
    const TDateTime maintenant = jour + EncoderTemps(c.heure, c.minute, 0, 0);
    // Must come before TachesEssai, which computes the dates while it sets the defaults.
    THorlogeTachesEssai horloge(maintenant);
    OptionsDebug().SauvegardeEnMinutes = c.enMinutes;
    auto t = TachesEssai(b);
    // Archiving takes the next 8:00 strictly after now: at 7:59 it is today, at 8:00 already
    // tomorrow. The local backup comes one hour later, or one minute later with
    // SauvegardeEnMinutes, as 23:30 gives 23:31.
    EXPECT_EQ(MsTaches(t->ArchivageServeur().DateProchaine), MsTaches(c.archivage)) << c.heure << ":" << c.minute;
    EXPECT_EQ(MsTaches(t->SauvegardeLocale().DateProchaine), MsTaches(c.locale)) << c.heure << ":" << c.minute;
    EXPECT_EQ(MsTaches(t->SauvegardeServeur().DateProchaine), MsTaches(maintenant + 4.0 / 24));
  }
  OptionsDebug().SauvegardeEnMinutes = enMinutes;
  // The fixed clock is gone, so this set holds real dates; the checks below look at values that do
  // not depend on them.
  auto t = TachesEssai(b);
  // The translated folder texts are unknown here: empty.
  EXPECT_EQ(t->SauvegardeServeur().Repertoire, "/planningsLycée");
  EXPECT_EQ(t->ArchivageServeur().Repertoire, "/planningsLycée");
  EXPECT_EQ(t->SauvegardeLocale().Repertoire, "/plannings/");
  EXPECT_EQ(t->ExportAutoSQL().NomFichier, "_TQ_SQL.SQL");
  EXPECT_EQ(t->ExportASCII().Extension, ".TXT");
  EXPECT_EQ(t->ExportationVornexa().GestionGroupe, GGEP_ConservationDansListeGroupe);
  EXPECT_EQ(MsTaches(t->ImportASCII().Heure), 18 * 3600 * 1000);
}

TEST(ParametresTaches, StoredFormMatchesTheReference) {
  TBaseParametresTQ b;
  THorlogeTachesEssai horloge(EncoderDate(2024, 9, 2) + EncoderTemps(10, 0, 0, 0));
  auto t = TachesEssai(b);
  TypeParametresSauvegarde s = t->SauvegardeServeur();
  s.Repertoire = "  /srv/sauvé ";
  t->SetParametresSauvegardeServeur(s);
  TParametresExportAutoSQL q = t->ExportAutoSQL();
  q.Format = FSSQL_Oracle;
  q.Frequence = FE_IntervalleRegulier;
  t->SetParametresExportAutoSQL(q);
  const std::string octets = StockerEnsembleEssai(*t);
  // Writing trims the folders of the server backup and archiving.
  EXPECT_EQ(t->SauvegardeServeur().Repertoire, "/srv/sauvé");
  // With the clock at 10:00, the server backup falls at 14:00, archiving at 10 - 2 + 24 hours,
  // that is 8:00 tomorrow, and the local backup at 11:00. In the lines below 28800000 is 8:00 and
  // 64800000 is 18:00, in milliseconds.
  const long long maintenant = MsTaches(EncoderDate(2024, 9, 2) + EncoderTemps(10, 0, 0, 0));
  const std::vector<std::string> attendu = {
      "nom 'PT'",
      "vornexa ''|0|0|64800000|12|1",
      "sauvegarde 1|4|'/srv/sauv\\xe9'|" + std::to_string(maintenant + 4 * 3600000LL),
      "archivage 1|28800000|15|''|" + std::to_string(maintenant - 2 * 3600000LL + 86400000LL) + "|0",
      "exportascii ''|'EXPAUTO_CRS'|'.TXT'|0|0|64800000|12",
      "importascii ''|0|0|64800000|12",
      "sauvegardelocale 1|''|0|" + std::to_string(maintenant + 3600000LL),
      "exportsql ''|0|3|64800000|12|2|'_TQ_SQL.SQL'",
  };
  // In the last line, 3 is FE_IntervalleRegulier and 2 is FSSQL_Oracle, the two values set above.
  EXPECT_EQ(PythonTaches("decoder", ChaineEnHexa(octets) + "\n"), attendu);
  auto relu = std::unique_ptr<TParametresParametresTaches>(Nouveau<TParametresParametresTaches>(b.base.get()));
  RelireEnsembleEssai(*relu, octets);
  EXPECT_EQ(StockerEnsembleEssai(*relu), octets);
}

TEST(ParametresTaches, OlderLayoutsReadByTheBaseVersion) {
  struct Cas {
    const char* version;
    uint32_t majeur, mineur, release;
    bool ascii;
    uint8_t gestion;
    bool externe;
  } cas[] = {{"5.0.4", 5, 0, 4, false, GGEP_ConservationDansListeGroupe, false},
             {"6.0.4", 6, 0, 4, false, GGEP_ConservationDansListeGroupe, false},
             {"7.0.5", 7, 0, 5, true, GGEP_Suppression, true}};
  for (const Cas& c : cas) {
    TBaseParametresTQ b;
    // The version must be set before the read: the expected groups depend on the base, not on a
    // mark in the stream.
    b.base->SetVersionBase(Version(c.majeur, c.mineur, c.release, 0), true);
    auto t = TachesEssai(b);
    auto defauts = TachesEssai(b);
    const std::vector<std::string> hexa = PythonTaches(std::string("ecrire ") + c.version);
    ASSERT_EQ(hexa.size(), 1u);
    // Every group read over values that differ from the stream's.
    TParametresExportAutoVornexa vx = t->ExportationVornexa();
    // For 5.0.4 and 6.0.4 this preset must not survive: the read has to put back
    // GGEP_ConservationDansListeGroupe rather than leave the old value in place.
    vx.GestionGroupe = GGEP_Suppression;
    t->SetParametresExportationVornexa(vx);
    RelireEnsembleEssai(*t, HexaEnChaine(hexa[0]));
    EXPECT_EQ(t->ExportationVornexa().Repertoire, "C:\\Vornexa") << c.version;
    EXPECT_EQ(t->ExportationVornexa().Frequence, FE_HeureFixe);
    EXPECT_EQ(MsTaches(t->ExportationVornexa().Heure), (10 * 60 + 30) * 60000LL);
    EXPECT_EQ(t->ExportationVornexa().GestionGroupe, c.gestion) << c.version;
    EXPECT_EQ(t->SauvegardeServeur().Frequence, 1u);  // 0 reads as 1
    EXPECT_EQ(t->SauvegardeServeur().Repertoire, "/srv/sauv");
    EXPECT_FALSE(t->SauvegardeServeur().Active);
    EXPECT_EQ(t->ArchivageServeur().Repertoire, "arch");
    EXPECT_EQ(t->ArchivageServeur().NombreArchives, 3u);
    EXPECT_EQ(t->ArchivageServeur().AvecFichierExterne, c.externe) << c.version;
    // The ASCII groups are read for 7.0.5; in the two earlier layouts the set keeps its defaults,
    // an empty folder and an interval of 12.
    EXPECT_EQ(t->ExportASCII().Repertoire, c.ascii ? "/exp" : "") << c.version;
    EXPECT_EQ(t->ImportASCII().Intervalle, c.ascii ? 9 : 12) << c.version;
    // No local-backup nor SQL-export group before 7.0.7: the defaults stay.
    EXPECT_EQ(MsTaches(t->SauvegardeLocale().DateProchaine), MsTaches(defauts->SauvegardeLocale().DateProchaine));
    EXPECT_EQ(t->ExportAutoSQL().NomFichier, "_TQ_SQL.SQL");
  }
  // Before 5.0.4 there is no Vornexa group.
  TBaseParametresTQ b;
  b.base->SetVersionBase(Version(5, 0, 3, 0), true);
  auto t = TachesEssai(b);
  const std::string v504 = HexaEnChaine(PythonTaches("ecrire 5.0.4")[0]);
  // The 5.0.4 stream without its Vornexa group (name "PT" is 6 bytes, the
  // group 4 + 10 + 1 + 1 + 8 + 4 bytes).
  RelireEnsembleEssai(*t, v504.substr(0, 6) + v504.substr(6 + 28));
  EXPECT_EQ(t->ExportationVornexa().Repertoire, "");
  EXPECT_EQ(t->ArchivageServeur().NombreArchives, 3u);
}

TEST(ParametresTaches, AFailedReadKeepsTheSet) {
  TBaseParametresTQ b;
  auto t = TachesEssai(b);
  TParametresExportAutoVornexa vx = t->ExportationVornexa();
  vx.Repertoire = "avant";
  t->SetParametresExportationVornexa(vx);
  const std::string avant = StockerEnsembleEssai(*t);
  auto source = TachesEssai(b);
  vx.Repertoire = "après";
  source->SetParametresExportationVornexa(vx);
  const std::string bon = StockerEnsembleEssai(*source);
  // The first check value follows the name (6) and the Vornexa group (4 + 5 + 1 + 1 + 8 + 4 + 1).
  std::string canari = bon;
  // Flips one bit at byte 30, just past the Vornexa group. That group has been read correctly by
  // then, so its new folder must be held back until the whole stream is accepted. The folder
  // "après" counts for 5 bytes because it is stored with one byte per character.
  canari[6 + 24] ^= 1;
  EXPECT_THROW(RelireEnsembleEssai(*t, canari), EExceptionLectureFichier);
  EXPECT_THROW(RelireEnsembleEssai(*t, bon.substr(0, bon.size() - 3)), EReadError);
  EXPECT_EQ(StockerEnsembleEssai(*t), avant);
  RelireEnsembleEssai(*t, bon);
  EXPECT_EQ(t->ExportationVornexa().Repertoire, "après");
}

// Gives the index of the group followed by the keys in the order they were added, for example "2 H
// Ext", so that one comparison covers both the content and the order.
std::string ChangementsEnvoyes(const TCommandeModificationParametreBase& mp) {
  std::string texte = std::to_string(mp.IndexParametre());
  for (const std::string& n : mp.Ordre()) texte += " " + n;
  return texte;
}

TEST(ParametresTaches, GroupSettersSendWhatDiffersInKeyOrder) {
  TBaseParametresTQ b;
  TParametresParametresTaches* t = b.base->Ajouter(Nouveau<TParametresParametresTaches>(b.base.get()));
  TParametresExportAutoSQL q = t->ExportAutoSQL();
  q.NomFichier = "export.sql";
  t->SetParametresExportAutoSQL(q);
  TParametresExportAutoASCII a = t->ExportASCII();
  // All seven fields differ from the defaults, so all seven keys are sent. Their order is the
  // command's own, with AC first, and not that of the structure.
  a = {"/exp", "F", ".CSV", true, FE_HeureFixe, a.Heure + 1.0 / 24, 3};
  t->SetParametresExportASCII(a);
  TypeParametresArchivage ar = t->ArchivageServeur();
  ar.Heure = EncoderTemps(19, 0, 0, 0);
  t->SetParametresArchivageServeur(ar);
  // The same values, or a time less than a millisecond away: nothing.
  TNetTransaction* transaction = b.base->DebuterTransaction();
  // 0.4 millisecond is below the precision of the comparison, whereas the whole millisecond added
  // further down counts as a change and is sent as H.
  a.Heure += 0.4 / MillisecondesParJour;
  t->SetParametresExportASCII(a);
  t->SetParametresExportAutoSQL(q);
  auto* infos = dynamic_cast<TInfosRollbackParametresBase*>(
      transaction->ChercherInfos(TInfosRollbackParametresBase::kNom));
  // Setters that change nothing must not save the set for rollback either; the record may be
  // missing altogether or lack an entry for "PT".
  EXPECT_TRUE(infos == nullptr || !infos->EstMemorise("PT"));
  ar.Heure += 1.0 / MillisecondesParJour;
  ar.AvecFichierExterne = true;
  t->SetParametresArchivageServeur(ar);
  transaction->Valider();
  // Three commands come from the changes made outside the transaction and one from the transaction
  // itself, which sends both of its differences together under index 2.
  ASSERT_EQ(b.envoyees.size(), 4u);
  EXPECT_EQ(ChangementsEnvoyes(*b.envoyees[0]), "5 FI");
  EXPECT_EQ(ChangementsEnvoyes(*b.envoyees[1]), "3 AC REP NF EXT FR H INT");
  EXPECT_EQ(ChangementsEnvoyes(*b.envoyees[2]), "2 H");
  EXPECT_EQ(ChangementsEnvoyes(*b.envoyees[3]), "2 H Ext");
  EXPECT_EQ(b.envoyees[1]->Parametres().LireCardinal("FR"), FE_HeureFixe);

  // Another replica takes the changes; a change without any key of its group
  // and an unknown index change nothing.
  TBaseParametresTQ autre;
  TParametresParametresTaches* u = autre.base->Ajouter(Nouveau<TParametresParametresTaches>(autre.base.get()));
  // Applied in the order they were sent, since the two commands for index 2 both carry H and the
  // last one must win.
  for (const auto& mp : b.envoyees) u->AppliquerModification(mp->IndexParametre(), mp->Parametres());
  EXPECT_EQ(u->ExportAutoSQL().NomFichier, "export.sql");
  EXPECT_EQ(u->ExportASCII().Extension, ".CSV");
  EXPECT_EQ(u->ExportASCII().Frequence, FE_HeureFixe);
  EXPECT_TRUE(u->ArchivageServeur().AvecFichierExterne);
  // Counted after the real changes have been applied, so the check below concerns just the foreign
  // key and the unknown index.
  const size_t envoyees = autre.envoyees.size();
  TDictionnaireParametres etranger;
  // "FRQ" resembles the key "FR" but is not one of the group's keys, so it must be passed over
  // without an error.
  etranger.Ajouter(TParametresBase::CreerParametreCardinal(0x103, "FRQ"));
  u->AppliquerModification(5, etranger);
  u->AppliquerModification(6, b.envoyees[0]->Parametres());
  EXPECT_EQ(autre.envoyees.size(), envoyees);
  // A cardinal for an enumeration is narrowed to its low byte.
  TDictionnaireParametres format;
  format.Ajouter(TParametresBase::CreerParametreCardinal(0x102, "FO"));
  u->AppliquerModification(5, format);
  EXPECT_EQ(u->ExportAutoSQL().Format, FSSQL_Oracle);
}

TEST(ParametresTaches, OldFormatBlocksReadOneGroup) {
  TBaseParametresTQ b;
  b.base->SetVersionBase(Version(4, 0, 99, 0), true);
  auto t = TachesEssai(b);
  // Holds three groups back to back, without the set's name or check values. Each LireBloc call
  // takes up where the previous one stopped, so the calls must follow the order of writing.
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  f.EcrireBooleen(true);
  f.EcrireCardinal(0);
  f.EcrireChaine(" sauv ");
  f.EcrireDouble(45000);
  f.EcrireBooleen(false);
  f.EcrireDouble(0.25);
  f.EcrireCardinal(4);
  f.EcrireChaine("arch");
  f.EcrireDouble(45001);
  f.EcrireBooleen(false);
  f.EcrireChaine("/local/");
  f.EcrireCardinal(3);
  f.EcrireDouble(45002);
  flux.SetPosition(0);
  t->LireBlocSauvegarde(&f);
  t->LireBlocArchivage(&f);
  t->LireBlocSauvegardeLocale(&f);
  // Before 5.0.4 the Vornexa block is absent: nothing is read.
  t->LireBlocExportationVornexa(&f);
  // Ending exactly at the size shows that the three blocks took all their bytes and that the
  // Vornexa call took none; reading past the end would have thrown.
  EXPECT_EQ(flux.Position(), flux.GetSize());
  EXPECT_EQ(t->SauvegardeServeur().Repertoire, "sauv");
  EXPECT_EQ(t->SauvegardeServeur().Frequence, 1u);
  EXPECT_EQ(t->ArchivageServeur().NombreArchives, 4u);
  // The archiving block written above ends with its date and has no flag for the external file, so
  // the value stays false.
  EXPECT_FALSE(t->ArchivageServeur().AvecFichierExterne);
  EXPECT_EQ(t->SauvegardeLocale().Frequence, 3u);
  EXPECT_EQ(t->SauvegardeLocale().Repertoire, "/local/");
}

}  // namespace
}  // namespace tq
