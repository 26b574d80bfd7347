/*
 * Checks the time set and the teacher status set: defaults, stored form, changes by index and
 * failed reads. The first date depends on the installed clock, so tests that check it fix the time
 * before the defaults are set. Stored bytes are compared with a Python decoder and read back into
 * sets without a base. Changes on the sets of a base pass through its transaction and arrive in
 * `envoyees`, from where they are applied to other sets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/digests/hexa.h"
#include "base/resultats/exceptions_net.h"
#include "base/tests/reference_python.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_temps.h"
#include "replica/tests/parametres_tq_essai.h"

namespace tq {
namespace {

using namespace essai;

struct THorlogeTempsEssai {
  explicit THorlogeTempsEssai(TDateTime t) {
    InstallerHorlogeParametres([t] { return t; });
  }
  ~THorlogeTempsEssai() { InstallerHorlogeParametres({}); }
};

// Gives an empty text when the script prints anything but one line, so a decoding failure shows up
// as a failed comparison and not as an access past the vector's end.
std::string DecoderTemps(TParametresBase& ensemble) {
  const std::vector<std::string> l =
      LignesPython("temps.py", "", ChaineEnHexa(StockerEnsembleEssai(ensemble)) + "\n", "replica/tests/tools");
  return l.size() == 1 ? l[0] : std::string();
}

long long MsTemps(TDateTime t) { return std::llround(t * static_cast<double>(MillisecondesParJour)); }

TEST(ParametresTemps, FirstDateIsTheMondayOfTheCurrentWeek) {
  // 1 September 2024 was a Sunday.
  struct Cas {
    int jour;
    int lundi;
  } cas[] = {{1, -6}, {2, 2}, {7, 2}, {8, 2}};
  for (const Cas& c : cas) {
    const TDateTime maintenant = EncoderDate(2024, 9, c.jour) + EncoderTemps(15, 30, 0, 0);
    THorlogeTempsEssai horloge(maintenant);
    TParametresTemps t(nullptr);
    t.InitialiserValeurs();
    // For `lundi`, a positive value is a day of September; the negative one just marks the case
    // that falls on 26 August. Weeks start on Monday, so Sunday 8 September still belongs to the
    // week of the 2nd.
    TDateTime attendue = c.lundi > 0 ? EncoderDate(2024, 9, c.lundi) : EncoderDate(2024, 8, 26);
    EXPECT_EQ(t.PremiereDate(), attendue) << c.jour;
    EXPECT_EQ(t.DateMajSMS(), maintenant);
    EXPECT_TRUE(DomainesEgaux(t.DomaineVerrouillage(), DOMAINE_VIDE));
  }
  TParametresTemps t(nullptr);
  t.SetPremiereDate(EncoderDate(2024, 9, 2));
  // 52 weeks are 364 days, so a year that starts on Monday 2 September 2024 ends on Monday 1
  // September 2025.
  EXPECT_EQ(t.GetDerniereDate(), EncoderDate(2025, 9, 1));
  // The working days are the set's own: Monday to Saturday until changed.
  EXPECT_EQ(t.JoursOuvres().GetJoursOuvres(), TJoursOuvres::kLundiASamedi);
}

TEST(ParametresTemps, StoredFormsMatchTheReference) {
  TBaseParametresTQ b;
  TParametresTemps& t = *b.base->temps;
  t.SetPremiereDate(EncoderDate(2024, 9, 2));
  TypeDomaineHebdomadaire d;
  d.Inclure(1);
  d.Inclure(52);
  t.SetDomaineVerrouillage(d);
  t.SetClotureAutomatique(true);
  t.SetDateMajSMS(EncoderDate(2024, 9, 3) + EncoderTemps(10, 0, 0, 5));
  // 62 is 2 + 4 + 8 + 16 + 32, bits 1 to 5, which the decoder lists as days 1 to 5.
  t.JoursOuvres().SetJoursOuvres(62);  // Monday to Friday
  EXPECT_EQ(DecoderTemps(t), "TPS|" + std::to_string(MsTemps(EncoderDate(2024, 9, 2))) + "|1,52|1|62|1,2,3,4,5|" +
                                 std::to_string(MsTemps(EncoderDate(2024, 9, 3) + EncoderTemps(10, 0, 0, 5))));
  TParametresTemps relu(nullptr);
  RelireEnsembleEssai(relu, StockerEnsembleEssai(t));
  EXPECT_EQ(relu.PremiereDate(), t.PremiereDate());
  EXPECT_TRUE(DomainesEgaux(relu.DomaineVerrouillage(), d));
  EXPECT_TRUE(relu.ClotureAutomatique());
  EXPECT_EQ(relu.DateMajSMS(), t.DateMajSMS());
  EXPECT_EQ(relu.JoursOuvres().GetNombreJoursOuvres(), 5);

  TParametresStatutProfesseur& s = *b.base->statut;
  EXPECT_EQ(DecoderTemps(s), "STPR|1|0|12|18450|3|3500|300|143500|13000");
  TParametresStatutProfesseur sr(nullptr);
  // A negative value checks that the field keeps its sign when stored and read back.
  s.SetMaxHSA(-7);
  RelireEnsembleEssai(sr, StockerEnsembleEssai(s));
  EXPECT_TRUE(sr.ApportEnAnnuel());
  EXPECT_EQ(sr.T3Min(), 18450);
  EXPECT_EQ(sr.MaxHSA(), -7);
}

TEST(ParametresTemps, ChangesUnderTheirIndex) {
  TBaseParametresTQ b;
  TParametresTemps& t = *b.base->temps;
  TypeDomaineHebdomadaire d = t.DomaineVerrouillage();
  // Equal on weeks 1 to 52: no change, nothing kept for rollback.
  d.Octets[0] |= 1;
  // 0x20 in byte 6 is bit 6 x 8 + 5 = 53, and the line before sets bit 0: both lie just outside
  // the weeks that are compared.
  d.Octets[6] |= 0x20;
  TNetTransaction* transaction = b.base->DebuterTransaction();
  t.SetDomaineVerrouillage(d);
  t.SetPremiereDate(t.PremiereDate());
  auto* infos = dynamic_cast<TInfosRollbackParametresBase*>(
      transaction->ChercherInfos(TInfosRollbackParametresBase::kNom));
  EXPECT_TRUE(infos == nullptr || !infos->EstMemorise("TPS"));
  d.Inclure(10);
  t.SetDomaineVerrouillage(d);
  t.SetClotureAutomatique(true);
  transaction->Annuler();
  EXPECT_FALSE(t.DomaineVerrouillage().Contient(10));
  EXPECT_FALSE(t.ClotureAutomatique());
  EXPECT_TRUE(b.envoyees.empty());
  t.SetDomaineVerrouillage(d);
  TParametresStatutProfesseur& s = *b.base->statut;
  s.SetSeuilHSS(3500);  // the same value: nothing
  s.SetSeuilHSS(4000);
  // The cancelled changes and the repeated threshold sent nothing, which leaves the domain (index
  // 1) and the new threshold (index 5).
  ASSERT_EQ(b.envoyees.size(), 2u);
  EXPECT_EQ(b.envoyees[0]->IndexParametre(), 1);
  EXPECT_EQ(b.envoyees[1]->IndexParametre(), 5);

  // Received on another replica.
  TParametresTemps u(nullptr);
  u.InitialiserValeurs();
  u.AppliquerModification(1, b.envoyees[0]->Parametres());
  EXPECT_TRUE(u.DomaineVerrouillage().Contient(10));
  TDictionnaireParametres date;
  date.Ajouter(TParametresBase::CreerParametreDateTime("", 45000.25));
  u.AppliquerModification(3, date);
  // Index 4 does not exist in this set, and the same dictionary applied there must be ignored.
  u.AppliquerModification(4, date);
  EXPECT_EQ(u.DateMajSMS(), 45000.25);
  TParametresStatutProfesseur v(nullptr);
  v.InitialiserValeurs();
  v.AppliquerModification(5, b.envoyees[1]->Parametres());
  // The status set has nine values, indexes 0 to 8, so 9 is the first one past the end and changes
  // nothing.
  v.AppliquerModification(9, b.envoyees[1]->Parametres());
  EXPECT_EQ(v.SeuilHSS(), 4000);
  EXPECT_EQ(v.MaxHSS(), 300);
  TDictionnaireParametres vide;
  EXPECT_THROW(v.AppliquerModification(2, vide), EExceptionLectureFichier);
}

TEST(ParametresTemps, AFailedReadKeepsTheSet) {
  TBaseParametresTQ b;
  TParametresTemps& t = *b.base->temps;
  t.SetClotureAutomatique(true);
  const std::string avant = StockerEnsembleEssai(t);
  TParametresTemps source(nullptr);
  source.JoursOuvres().SetJoursOuvres(62);
  const std::string bon = StockerEnsembleEssai(source);
  // The decoder lists the working days before the SMS date, so a cut at the last byte fails after
  // they have been read. They belong to a separate object, which must keep Monday to Saturday like
  // the rest of the set.
  EXPECT_THROW(RelireEnsembleEssai(t, bon.substr(0, bon.size() - 1)), EReadError);
  EXPECT_EQ(StockerEnsembleEssai(t), avant);
  EXPECT_EQ(t.JoursOuvres().GetJoursOuvres(), TJoursOuvres::kLundiASamedi);
  TParametresStatutProfesseur& s = *b.base->statut;
  const std::string sAvant = StockerEnsembleEssai(s);
  EXPECT_THROW(RelireEnsembleEssai(s, sAvant.substr(0, sAvant.size() - 2)), EReadError);
  EXPECT_EQ(StockerEnsembleEssai(s), sAvant);
}

}  // namespace
}  // namespace tq
