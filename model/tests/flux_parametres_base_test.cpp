// The base-parameter stream: version 7 written and decoded by the Python
// codec, read back byte for byte; streams of versions 4 to 6 written by the
// codec and read; damaged streams that change nothing; the defaults.
#include <gtest/gtest.h>

#include "base/core/exception.h"
#include "base/digests/hexa.h"
#include "base/resultats/exceptions_net.h"
#include "base/tests/banc_formatter.h"
#include "model/base/unites_modele.h"
#include "model/settings/parametres_configuration.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/settings/parametres_site.h"
#include "model/tests/modele_essai.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

// Gives the bytes of the base's parameters. The tests use them both as a stream to read elsewhere
// and as a snapshot: two equal results mean that nothing the stream carries has changed.
std::string FluxDe(TNetBase* base) {
  Banc banc;
  EcrireParametresBase(base, banc.f);
  return banc.Octets();
}

// Reads the bytes into the base; false unless every byte was read.
bool LireFlux(TNetBase* base, const std::string& octets) {
  Banc banc;
  banc.Remplacer(octets);
  // A refused stream throws out of here, so callers testing damage catch an exception; a false
  // return only means that the reading ended at another position than the end.
  LireParametresBase(base, banc.f);
  return banc.flux->Position() == static_cast<int64_t>(octets.size());
}

// Streams cross to the codec and back as hexadecimal text, values as JSON, so callers convert with
// ChaineEnHexa and HexaEnChaine.
std::string CodecFlux(const std::string& arguments, const std::string& entree) {
  return LignePythonModele("flux_parametres.py", arguments, entree);
}

TEST(FluxParametresBase, Version7DecodedByTheCodecAndReadBackByteForByte) {
  TBaseModeleConnectee a;
  TGrille& g = *GrilleDe(a.base.get());
  // Passing through 1 hour keeps the places divisible by the hours at each step: 12 by 1, then 12
  // by 6, which gives 2 places an hour.
  g.SetNbHeuresParJour(1);
  g.SetNbPlacesParJour(12);
  g.SetNbHeuresParJour(6);
  g.RecalculerGrille(5);
  // Within the new grid already: the read's repair changes nothing.
  a.Ensemble<TParametresDemiPension>().CorrigerValeurs(1);
  auto& site = a.Ensemble<TParametresSite>();
  site.SetActivation(SurPauses);
  site.SetPause2Active(true);
  site.SetPause3Position(11);
  site.SetMaxChangementsEleves(7);
  a.Ensemble<TParametresLibelleHeure>().GenererLibelles(0, "8h00");
  a.Ensemble<TParametresConfiguration>().SetConserverTrace(true);
  a.base->Contexte().InfosDerniereVerification().NombreAnomaliesCours = 4;
  const std::string octets = FluxDe(a.base.get());

  const std::string decode = CodecFlux("decode 7", ChaineEnHexa(octets) + "\n");
  // The codec's failure arrives as ordinary text, so it is looked for first; the searches below
  // would otherwise fail without showing the cause.
  ASSERT_EQ(decode.find("Error"), std::string::npos) << decode;
  EXPECT_NE(decode.find("\"version\": [7, 0, 7, 5]"), std::string::npos) << decode;
  EXPECT_NE(decode.find("\"places\": 12"), std::string::npos);
  EXPECT_NE(decode.find("\"heures\": 6"), std::string::npos);
  // After the name come the activation (2 for SurPauses), an active flag and a position for each
  // of the three pauses, then two numbers, the last being the pupils' maximum of 7. Pause 2 is
  // true and pause 3 is at 11 as set above; pause 1 keeps its defaults.
  EXPECT_NE(decode.find("\"SIT\": [\"SIT\", 2, false, 1, true, 10, false, 11, 3, 7]"), std::string::npos) << decode;
  EXPECT_NE(decode.find("\"verification\": [0.0, 0.0, 4, 0]"), std::string::npos);
  EXPECT_NE(decode.find("\"fin\": \"0346494e\""), std::string::npos);
  // Encoding the decoded values must give the same bytes again, which shows that the codec dropped
  // or altered nothing while decoding.
  EXPECT_EQ(HexaEnChaine(CodecFlux("encode 7", decode + "\n")), octets);

  TBaseModeleConnectee b;
  ASSERT_TRUE(LireFlux(b.base.get(), octets));
  EXPECT_EQ(GrilleDe(b.base.get())->NbPlacesParJour(), 12);
  EXPECT_EQ(GrilleDe(b.base.get())->NbPlacesParHeure(), 2);
  EXPECT_EQ(b.Ensemble<TParametresSite>().GetMaxChangementsEleves(), 7u);
  EXPECT_TRUE(b.Ensemble<TParametresConfiguration>().ConserverTrace());
  EXPECT_EQ(b.base->Contexte().InfosDerniereVerification().NombreAnomaliesCours, 4);
  // Writing b again compares all that the stream carries, beyond the few values picked out above.
  EXPECT_EQ(FluxDe(b.base.get()), octets);
  EXPECT_TRUE(b.envoyees.empty());  // a read sends nothing
  EXPECT_EQ(b.base->GetConnecte(), 1);
}

TEST(FluxParametresBase, OlderStreamsWrittenByTheCodec) {
  // Each case gives the codec only the values it wants to differ from the codec's defaults. The
  // days are 31 for the 4.0 streams and 62 for the later ones, yet all must be read as 62: the old
  // bits 0 to 4 move up by one, 31 * 2 = 62.
  struct Cas {
    const char* version;
    const char* valeurs;
  } cas[] = {
      {"4.0.2.0", "{\"gestioneffectifsaisi\": 0, \"cloture\": true, \"jours\": 31}"},
      {"4.0.5.0",
       "{\"jours\": 31, \"cloture\": true, \"trace\": true, \"journaux\": 9, \"gestioneffectifsaisi\": 1, "
       "\"placedemi\": 40, \"spr\": \"Coll\\u00e8ge\", \"html\": \"  \"}"},
      {"5.0.9.0",
       "{\"jours\": 62, \"site\": [2, 1, 4, 0, 6, 1, 9, 5, 6], \"modules\": true, \"liens\": 1, "
       "\"apportenannuel\": 1, \"stpr\": [1, 2, 3, 4, 5, 6, 7], \"nbmois\": 10, \"places\": 12, \"heures\": 6}"},
      {"6.0.5.3", "{\"jours\": 62, \"cfa\": true, \"oldeffectif\": 1, \"vornexa\": [\"V\", true, 2, 0.75, 8, 0]}"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.version);
    const std::vector<uint32_t> v = [&] {
      std::vector<uint32_t> n;
      for (const char* p = c.version; *p;) {
        n.push_back(static_cast<uint32_t>(std::strtoul(p, const_cast<char**>(&p), 10)));
        if (*p == '.') ++p;
      }
      return n;
    }();
    // The base is created at the version of the stream. v holds four numbers because each version
    // above has four parts.
    TBaseModeleConnectee b(VersionModeleEssai(v[0], v[1], v[2], v[3]));
    const std::string octets = HexaEnChaine(CodecFlux(std::string("encode ancien ") + c.version, c.valeurs));
    ASSERT_FALSE(octets.empty());
    ASSERT_TRUE(LireFlux(b.base.get(), octets));
    auto& temps = b.Ensemble<TParametresTemps>();
    auto& cfg = b.Ensemble<TParametresConfiguration>();
    auto& dp = b.Ensemble<TParametresDemiPension>();
    auto& stpr = b.Ensemble<TParametresStatutProfesseur>();
    auto& site = b.Ensemble<TParametresSite>();
    auto& pt = b.Ensemble<TParametresParametresTaches>();
    // Monday to Friday: bits 0 to 4 before 4.0.99, 1 to 5 from then on.
    EXPECT_EQ(temps.JoursOuvres().GetJoursOuvres(), 62);
    // No case gives these two values in its JSON: they come from the codec's defaults and must be
    // read at all four versions.
    EXPECT_EQ(pt.SauvegardeServeur().Repertoire, "S");
    EXPECT_EQ(pt.ArchivageServeur().NombreArchives, 15u);
    const std::string version = c.version;
    if (version == "4.0.2.0") {
      // A gestioneffectifsaisi of 0 is read as true at this version.
      EXPECT_TRUE(cfg.GestionEffectifSaisi());
      EXPECT_FALSE(temps.ClotureAutomatique());
      EXPECT_FALSE(cfg.ConserverTrace());
      EXPECT_EQ(cfg.JoursConservationJournaux(), 5u);
      EXPECT_EQ(site.GetPausePosition(3), 19);  // defaults before 4.0.99
    } else if (version == "4.0.5.0") {
      EXPECT_TRUE(temps.ClotureAutomatique());
      EXPECT_TRUE(cfg.ConserverTrace());
      EXPECT_EQ(cfg.JoursConservationJournaux(), 9u);
      EXPECT_EQ(dp.PlaceDemiJournee(), 10u);  // beyond the day: half of it
      EXPECT_EQ(cfg.NomEtablissementSPR(), "Collège");
      // The two spaces given as html count as no name, so the default made from the base's file
      // name is expected.
      EXPECT_EQ(cfg.NomFichierCompletHTML(), GetNomFichierHTMLParDefaut(b.base->GetNomFichier()));
    } else if (version == "5.0.9.0") {
      EXPECT_EQ(GrilleDe(b.base.get())->NbPlacesParJour(), 12);
      // The site list 2, 1, 4, 0, 6, 1, 9, 5, 6 holds the activation, then flag and position for
      // pauses 1 to 3, so pause 2 is off at position 6; the pupils' maximum is the last 6.
      EXPECT_EQ(site.GetActivation(), SurPauses);
      EXPECT_TRUE(site.GetPauseActive(1));
      EXPECT_EQ(site.GetPausePosition(2), 6);
      EXPECT_TRUE(site.GetPauseActive(3));
      EXPECT_EQ(site.GetMaxChangementsEleves(), 6u);
      EXPECT_TRUE(cfg.ModulesEtCursusActives());
      EXPECT_TRUE(cfg.LienSelonAutresClasses());
      EXPECT_FALSE(cfg.ActivationCFA());
      EXPECT_TRUE(stpr.ApportEnAnnuel());
      // The seven stpr numbers all differ, so a shifted read would show: the default contribution
      // is the first, T3Min the last.
      EXPECT_EQ(stpr.ApportParDefaut(), 1);
      EXPECT_EQ(stpr.NbMoisParDefaut(), 10);
      EXPECT_EQ(stpr.T3Min(), 7);
      EXPECT_EQ(pt.SauvegardeLocale().Repertoire, "L");
    } else {
      EXPECT_TRUE(cfg.ActivationCFA());
      EXPECT_FALSE(cfg.OldEffectifDesCoursCalcule());  // 1 with its lowest bit inverted
      // In the vornexa list the second value is the active flag and the fifth, 8, the interval.
      EXPECT_TRUE(pt.ExportationVornexa().Actif);
      EXPECT_EQ(pt.ExportationVornexa().Intervalle, 8);
    }
    EXPECT_TRUE(b.envoyees.empty());
  }
}

TEST(FluxParametresBase, DamagedStreamsChangeNothing) {
  TBaseModeleConnectee a;
  // a and b get different maxima, 9 and 5, so a damaged copy of a's stream that was partly applied
  // to b would show in b's bytes.
  a.Ensemble<TParametresSite>().SetMaxChangementsProfesseurs(9);
  const std::string bon = FluxDe(a.base.get());
  TBaseModeleConnectee b;
  b.Ensemble<TParametresSite>().SetMaxChangementsProfesseurs(5);
  GrilleDe(b.base.get())->SetNbHeuresParJour(5);
  GrilleDe(b.base.get())->RecalculerGrille(6);
  const std::string avant = FluxDe(b.base.get());
  // The setters above may have sent messages; from here on, whatever is sent comes from the reads.
  b.envoyees.clear();
  const auto inchangee = [&] {
    EXPECT_EQ(FluxDe(b.base.get()), avant);
    // The places per hour are checked on the grid itself too: 20 places over 5 hours give 4.
    EXPECT_EQ(GrilleDe(b.base.get())->NbPlacesParHeure(), 4);
  };

  // Every cut: the header or the old block abandon with code 6, the rest fail.
  for (size_t n = 0; n < bon.size(); n += n < 64 ? 1 : 37) {
    // n takes each value from 0 to 64, then grows by 37 (101, 138 and so on), so each cut in the
    // header is tried and the long remainder only sampled.
    SCOPED_TRACE(n);
    try {
      LireFlux(b.base.get(), bon.substr(0, n));
      ADD_FAILURE() << "read";
    } catch (const EExceptionAbandonLecture& e) {
      // The header takes 24 bytes: a cut at 23 abandons with code 6, a cut at 24 must fail with
      // another exception.
      EXPECT_LT(n, 24u);
      EXPECT_EQ(e.Code(), 6);
    } catch (const Exception&) {
      EXPECT_GE(n, 24u);
    }
    inchangee();
  }
  const std::string ancien = HexaEnChaine(CodecFlux("encode ancien 6.0.5.0", "{}"));
  TBaseModeleConnectee vieille(VersionModeleEssai(6, 0, 5, 0));
  try {
    // Cut 39 bytes after the header. In a version 6 stream this is still an abandon with code 6,
    // unlike the same cut in version 7.
    LireFlux(vieille.base.get(), ancien.substr(0, 24 + 39));
    ADD_FAILURE();
  } catch (const EExceptionAbandonLecture& e) {
    EXPECT_EQ(e.Code(), 6);
  }

  // A damaged check value, a wrong set name, a grid out of range.
  const size_t canari = bon.find(std::string("\xAB\xCD\xEF\xFF", 4));
  ASSERT_NE(canari, std::string::npos);
  std::string faux = bon;
  faux[canari] = 0;
  try {
    // What precedes the check value is intact and read before the failure, so the unchanged base
    // shows that values are not applied as they are read.
    LireFlux(b.base.get(), faux);
    ADD_FAILURE();
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_EQ(e.Message(), "Canary non vérifié (décalage ?)");
  }
  inchangee();
  faux = bon;
  // The wrong name has the same length, so the bytes after it stay in place and only the name can
  // cause the refusal.
  faux.replace(faux.find("SIT"), 3, "SAT");
  EXPECT_THROW(LireFlux(b.base.get(), faux), EExceptionLectureFichier);
  inchangee();
  for (uint32_t heures : {0u, 21u}) {
    faux = bon;
    // Overwrites the hours of the day, four bytes past the header, in the machine's own byte
    // order. Neither value fits: 0 hours, or 21 hours for a day of 20 places.
    faux.replace(28, 4, std::string(reinterpret_cast<const char*>(&heures), 4));
    EXPECT_THROW(LireFlux(b.base.get(), faux), EExceptionLectureFichier) << heures;
    inchangee();
  }
  // The same from the codec's older streams: 0 hours, beyond 144 places.
  for (const char* grille : {"{\"heures\": 0}", "{\"places\": 145, \"heures\": 5}"}) {
    const std::string octets = HexaEnChaine(CodecFlux("encode ancien 6.0.5.0", grille));
    TBaseModeleConnectee v(VersionModeleEssai(6, 0, 5, 0));
    const std::string avantAncien = FluxDe(v.base.get());
    EXPECT_THROW(LireFlux(v.base.get(), octets), EExceptionLectureFichier) << grille;
    EXPECT_EQ(FluxDe(v.base.get()), avantAncien);
  }
  EXPECT_TRUE(b.envoyees.empty());
  // After all these failures the same base still reads the good stream, and its maximum goes from
  // 5 to 9.
  ASSERT_TRUE(LireFlux(b.base.get(), bon));
  EXPECT_EQ(b.Ensemble<TParametresSite>().GetMaxChangementsProfesseurs(), 9u);
}

// Two reads into one base: what the second stream leaves unread (the labels
// beyond its 12 places) keeps the base's value, not the first stream's; the
// grid counts the days of the stream read.
TEST(FluxParametresBase, WhatAStreamLeavesUnreadKeepsTheBasesValue) {
  TBaseModeleConnectee vingt;
  vingt.Ensemble<TParametresLibelleHeure>().GenererLibelles(0, "7h00");
  TBaseModeleConnectee douze;
  TGrille& g = *GrilleDe(douze.base.get());
  g.SetNbHeuresParJour(1);
  g.SetNbPlacesParJour(12);
  g.SetNbHeuresParJour(6);
  // Bit 6 is Saturday: without it Monday to Friday remain, 5 days.
  douze.Ensemble<TParametresTemps>().JoursOuvres().SetJoursOuvres(TJoursOuvres::kLundiASamedi & ~64);

  TBaseModeleConnectee b;
  auto& libelles = b.Ensemble<TParametresLibelleHeure>();
  ASSERT_TRUE(LireFlux(b.base.get(), FluxDe(vingt.base.get())));
  // Labels go by half hours from 7h00, so place 15 begins at 7h00 + 15 * 30 min = 14h30.
  EXPECT_EQ(libelles.GetLibelle(TParametresLibelleHeure::kDebut, 15), "14h30");
  // "X" differs from the first stream's label: finding 14h30 after the next read would mean that a
  // value of the earlier stream had been kept somewhere and applied again.
  libelles.SetLibelle(TParametresLibelleHeure::kDebut, 15, "X");
  ASSERT_TRUE(LireFlux(b.base.get(), FluxDe(douze.base.get())));
  EXPECT_EQ(libelles.GetLibelle(TParametresLibelleHeure::kDebut, 15), "X");
  // Place 11 is the last of the 12 the second stream carries, and its label does change: 8h00 + 11
  // * 30 min = 13h30.
  EXPECT_EQ(libelles.GetLibelle(TParametresLibelleHeure::kDebut, 11), "13h30");
  EXPECT_EQ(GrilleDe(b.base.get())->NbPlacesParSemaine(), 5 * 12);
  EXPECT_EQ(b.Ensemble<TParametresTemps>().JoursOuvres().GetNombreJoursOuvres(), 5);

  // A set takes the values of a set of its own class only.
  EXPECT_THROW(libelles.RecopierValeurs(b.Ensemble<TParametresSite>()), EInvalidCast);
}

TEST(FluxParametresBase, MajorOneEntersConversionAndDefaultsAfterReset) {
  TBaseModeleConnectee un(VersionModeleEssai(1, 0, 0, 0));
  ASSERT_TRUE(LireFlux(un.base.get(), HexaEnChaine(CodecFlux("encode ancien 1.0.0.0", "{}"))));
  EXPECT_TRUE(un.base->EstDansEtat(3));
  TBaseModeleConnectee sept;
  // State 3 is entered beforehand, so the check below shows that reading a version 7 stream leaves
  // it, where a version 1 stream enters it.
  sept.base->EntrerDansEtat(3);
  ASSERT_TRUE(LireFlux(sept.base.get(), FluxDe(sept.base.get())));
  EXPECT_FALSE(sept.base->EstDansEtat(3));

  // Defaults: the half-day place where the labels say "12", the record zeroed.
  TBaseModeleConnectee b;
  // The record and the pupils' maximum are first moved off their defaults, so that only the reset
  // can explain the values found after it.
  b.base->Contexte().InfosDerniereVerification().NombreAnomaliesRessources = 3;
  b.Ensemble<TParametresSite>().SetMaxChangementsEleves(8);
  ReinitialiserParametresBase(b.base.get(), false);
  // Noon is four hours after 8h00, thus place 4 * 2 = 8.
  EXPECT_EQ(b.Ensemble<TParametresDemiPension>().PlaceDemiJournee(), 8u);  // 8h00, 2 places an hour
  EXPECT_EQ(b.Ensemble<TParametresSite>().GetMaxChangementsEleves(), 3u);
  EXPECT_EQ(b.base->Contexte().InfosDerniereVerification().NombreAnomaliesRessources, 0);
  EXPECT_EQ(GrilleDe(b.base.get())->NbPlacesParJour(), 20);

  // Through the base file: the sets travel in its parameter section.
  b.Ensemble<TParametresSite>().SetPause1Position(4);
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat>(b.base->Ecrire(&f, nullptr));
  // Writing left the position at the end; the second formatter reads the same stream from its
  // start.
  flux.SetPosition(0);
  TBaseModeleConnectee lue;
  TBinaryFormatter g(&flux, false, nullptr);
  Ref<IResultat> r(lue.base->Relire(&g, nullptr));
  // Position 4 can only come from the file, as an untouched pause 1 is at 1.
  EXPECT_EQ(lue.Ensemble<TParametresSite>().GetPausePosition(1), 4);
}

}  // namespace
}  // namespace tq
