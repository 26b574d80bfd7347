// The site rules' set "SIT" (defaults, changes sent and received, rollback,
// both stored forms, SQL) and the journeys between sites (records against
// the Python codec, indexes, verifiers, the journeys made after a load, the
// constraints that the sites find).
#include <gtest/gtest.h>

#include "base/digests/hexa.h"
#include "base/tests/banc_formatter.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/sites.h"
#include "model/entities/trajet_site.h"
#include "model/settings/parametres_site.h"
#include "model/tests/modele_essai.h"
#include "replica/base/verification_article.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// Gives the base a one-day grid whose places decide the default pause positions. It has to run
// before InitialiserValeurs, which reads the grid when it is called; changing the grid afterwards
// is not what these tests rely on.
void GrilleDePlaces(TNetBase* base, int32_t places, int32_t heures) {
  TGrille& g = *GrilleDe(base);
  g.SetNbHeuresParJour(1);
  g.SetNbPlacesParJour(places);
  g.SetNbHeuresParJour(heures);
  g.RecalculerGrille(6);
}

// Adds one site and returns its article number. CreerArticle answers null on success, and a
// refusal is only a non-fatal expectation here, so the caller goes on with whatever number was
// left in article, 0 if none was set.
uint32_t CreerSiteEssai(TNetXi* sites, const std::string& nom) {
  TypeSiteMemoire s{};
  InitialiserSite(s);
  SetNomSite(s, nom);
  uint32_t article = 0;
  Ref<IResultat> r(sites->CreerArticle(&s, article));
  EXPECT_EQ(r.get(), nullptr) << nom;
  return article;
}

// Adds the journey from a to b, one direction only: the way back is a record of its own. Pass
// attendu as false when the table must refuse the record; the returned number then means nothing.
uint32_t CreerTrajetEssai(TNetXi* trajets, uint32_t a, uint32_t b, int32_t duree, bool attendu = true) {
  TypeTrajetSiteMemoire t{};
  InitialiserTrajetSite(t);
  t.SiteA = a;
  t.SiteB = b;
  t.DureeTrajet = duree;
  uint32_t article = 0;
  Ref<IResultat> r(trajets->CreerArticle(&t, article));
  EXPECT_EQ(r.get() == nullptr, attendu) << a << "," << b;
  return article;
}

TEST(ParametresSite, DefaultsChangesAndRollback) {
  struct Cas {
    int32_t places, pause2, pause3;
  } cas[] = {{6, 3, 5}, {12, 6, 11}, {4, 3, 3}, {20, 10, 19}, {8, 4, 7}};
  TBaseModeleConnectee b;
  auto& site = b.Ensemble<TParametresSite>();
  // The expected values follow the places: pause 3 is the last place but counted from one less (12
  // places give 11), and pause 2 is half of them but not under 3, so 4 places give 3 and not 2.
  // The last case leaves the grid at 8 places, which the receiving base below must match.
  for (const Cas& c : cas) {
    GrilleDePlaces(b.base.get(), c.places, 1);
    site.InitialiserValeurs();
    EXPECT_EQ(site.GetPausePosition(1), 1) << c.places;
    EXPECT_EQ(site.GetPausePosition(2), c.pause2) << c.places;
    EXPECT_EQ(site.GetPausePosition(3), c.pause3) << c.places;
  }
  EXPECT_EQ(site.GetActivation(), Aucune);
  EXPECT_EQ(site.GetMaxChangementsProfesseurs(), 3u);
  // Setting the defaults must not send changes, otherwise the count of five below would be wrong.
  ASSERT_TRUE(b.envoyees.empty());

  site.SetActivation(ToutMoment);
  site.SetActivation(ToutMoment);  // unchanged: nothing
  site.SetPause2Active(true);
  site.SetPause3Position(6);
  site.SetMaxChangementsProfesseurs(4);
  site.SetMaxChangementsEleves(2);
  ASSERT_EQ(b.envoyees.size(), 5u);
  // One row for each change sent, in order: the index selects the kind of change (activation,
  // pause active, pause position, limit), and the named parameter carries the value or tells which
  // pause or group is meant. Group 0 is the teachers' limit and group 1 the students'.
  struct Envoi {
    int32_t index;
    const char* nom;
    uint32_t valeur;
  } envois[] = {{0, "", 1}, {1, "PAU", 2}, {2, "POS", 6}, {3, "GRES", 0}, {3, "GRES", 1}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(b.envoyees[i]->IndexParametre(), envois[i].index);
    EXPECT_EQ(b.envoyees[i]->Parametres().LireCardinal(envois[i].nom), envois[i].valeur);
  }
  EXPECT_TRUE(b.envoyees[1]->Parametres().LireBooleen("ACT"));
  EXPECT_EQ(b.envoyees[4]->Parametres().LireCardinal("MAX"), 2u);

  // Received: the same setters; another pause or group changes nothing.
  TBaseModeleConnectee r;
  auto& recu = r.Ensemble<TParametresSite>();
  // The same 8 places as the sender's grid. Pause 2 keeps its default position, 4, and is never
  // sent, so another grid would make the two stored forms differ.
  GrilleDePlaces(r.base.get(), 8, 1);
  recu.InitialiserValeurs();
  // Replays the changes in the order they were sent, as a receiving base would apply them.
  for (const auto& e : b.envoyees) recu.AppliquerModification(e->IndexParametre(), e->Parametres());
  EXPECT_EQ(StockerEnsembleModele(recu), StockerEnsembleModele(site));
  TDictionnaireParametres quatre;
  // Pause 4 is outside 1 to 3. The same dictionary serves for index 1, which reads ACT, and for
  // index 2, which reads POS; neither may touch a stored value.
  quatre.Ajouter(TParametresBase::CreerParametreCardinal(4, "PAU"));
  quatre.Ajouter(TParametresBase::CreerParametreBooleen(true, "ACT"));
  quatre.Ajouter(TParametresBase::CreerParametreCardinal(9, "POS"));
  const std::string stocke = StockerEnsembleModele(recu);
  recu.AppliquerModification(1, quatre);
  recu.AppliquerModification(2, quatre);
  TDictionnaireParametres groupe;
  // Only groups 0 and 1 exist for the limits, so group 2 is ignored, and so is index 4, which
  // follows the last known one.
  groupe.Ajouter(TParametresBase::CreerParametreCardinal(2, "GRES"));
  groupe.Ajouter(TParametresBase::CreerParametreCardinal(9, "MAX"));
  recu.AppliquerModification(3, groupe);
  recu.AppliquerModification(4, groupe);
  EXPECT_EQ(StockerEnsembleModele(recu), stocke);

  TNetTransaction* transaction = b.base->DebuterTransaction();
  site.SetPause1Position(2);
  site.SetActivation(Aucune);
  // Cancelling restores both values to what they were when the transaction began: position 1, and
  // ToutMoment rather than the initial Aucune.
  transaction->Annuler();
  EXPECT_EQ(site.GetPausePosition(1), 1);
  EXPECT_EQ(site.GetActivation(), ToutMoment);

  TStructureTable t;
  ASSERT_TRUE(site.DecrireStructureSQL({}, t));
  EXPECT_EQ(t.Nom(), "TVQ_PARAMETRESBASES_SITE");
  // The row holds the activation, then an active flag and a position for each of the three pauses,
  // then the teachers' and students' limits: pause 2 is active at 4, pause 3 inactive at 6, the
  // limits are 4 and 2.
  EXPECT_EQ(LigneSqlEnsemble(site, t), "'ToutMoment'|'non'|1|'oui'|4|'non'|6|4|2");
  EXPECT_EQ(TexteGenreActivation(0), "Aucune");
  EXPECT_EQ(TexteGenreActivation(2), "SurPauses");
  // A value past the last activation gives an empty text instead of failing.
  EXPECT_EQ(TexteGenreActivation(3), "");
}

TEST(ParametresSite, StoredFormsAgainstTheCodec) {
  TBaseModeleConnectee b;
  auto& site = b.Ensemble<TParametresSite>();
  site.SetActivation(SurPauses);
  site.SetPause1Active(true);
  const std::string octets = StockerEnsembleModele(site);
  // The name takes 4 bytes of length and 3 letters, the activation 4, each pause 1 byte for its
  // flag and 4 for its position, and the two limits 8: 34 bytes in all.
  EXPECT_EQ(octets.size(), 4u + 3 + 4 + 3 * 5 + 8);
  // The explicit length 5 keeps the zero bytes, at which the string would otherwise stop: four
  // bytes for SurPauses (2), then the flag of pause 1.
  EXPECT_EQ(octets.substr(0, 12), Chaine("SIT") + std::string("\x02\0\0\0\x01", 5));
  TBaseModeleConnectee c;
  ASSERT_TRUE(RelireEnsembleModele(c.Ensemble<TParametresSite>(), octets));
  EXPECT_EQ(StockerEnsembleModele(c.Ensemble<TParametresSite>()), octets);

  // Before 7.0: the 36-byte block, booleans and activation in the low byte
  // of their value (high bytes ignored).
  TBaseModeleConnectee vieille(VersionModeleEssai(6, 0, 5, 0));
  auto& ancien = vieille.Ensemble<TParametresSite>();
  // Nine values of 4 bytes. Only the low byte counts for the activation and the flags: 258 is
  // 0x102 and gives 2, SurPauses; 256 gives 0, so pause 1 is inactive; 513 is 0x201 and gives 1,
  // so pause 3 is active. Positions and limits are read as they are.
  const std::string bloc = HexaEnChaine(LignePythonModele("flux_parametres.py", "encode SIT36",
                                                          "[258, 256, 2, 1, 7, 513, 11, 5, 6]"));
  ASSERT_EQ(bloc.size(), 36u);
  ASSERT_TRUE(RelireEnsembleModele(ancien, bloc));
  EXPECT_EQ(ancien.GetActivation(), SurPauses);
  EXPECT_FALSE(ancien.GetPauseActive(1));
  EXPECT_EQ(ancien.GetPausePosition(1), 2);
  EXPECT_TRUE(ancien.GetPauseActive(2));
  EXPECT_TRUE(ancien.GetPauseActive(3));
  EXPECT_EQ(ancien.GetPausePosition(3), 11);
  EXPECT_EQ(ancien.GetMaxChangementsEleves(), 6u);
  // One byte short makes the reader throw, and the limit read before still stands.
  EXPECT_THROW(RelireEnsembleModele(ancien, bloc.substr(0, 35)), EReadError);
  EXPECT_EQ(ancien.GetMaxChangementsEleves(), 6u);
  // Reading a stored form is not a change by the user, so nothing is sent.
  EXPECT_TRUE(vieille.envoyees.empty());
}

TEST(TrajetsSite, RecordsIndexesAndVerifiers) {
  TBaseModeleConnectee b;
  TSites& sites = SitesDe(b.base.get());
  TNetXi* tableSites = sites.GetTableSites();
  auto* trajets = dynamic_cast<TNetTrajetSite*>(sites.GetTableTrajetsSite());
  ASSERT_NE(trajets, nullptr);
  EXPECT_EQ(trajets, b.base->TableModele(18));
  EXPECT_EQ(trajets->GetTailleEnregistrement(), kTailleTrajetSiteStocke);
  EXPECT_EQ(trajets->VersionDonnee().Majeur, 5u);
  const uint32_t s1 = CreerSiteEssai(tableSites, "Nord"), s2 = CreerSiteEssai(tableSites, "Sud"),
                 s3 = CreerSiteEssai(tableSites, "Est");
  const uint32_t t12 = CreerTrajetEssai(trajets, s1, s2, 25);
  // A negative duration is accepted and must keep its sign through the record, the search and the
  // SQL.
  const uint32_t t21 = CreerTrajetEssai(trajets, s2, s1, -254);
  const uint32_t t31 = CreerTrajetEssai(trajets, s3, s1, 0);
  CreerTrajetEssai(trajets, s1, s2, 40, false);  // (A, B) is unique

  // Starts with a stray element to show that the listing replaces the vector's content instead of
  // adding to it.
  std::vector<uint32_t> liste{99};
  // Site s1 is found at either end: as site A in t12, as site B in t21 and t31.
  EXPECT_EQ(ListerTrajetsDeSite(trajets, s1, liste), 3);
  EXPECT_EQ(liste, (std::vector<uint32_t>{t12, t21, t31}));
  EXPECT_EQ(ListerTrajetsDuSite(trajets, s3, liste), 1);
  int32_t duree = 7;
  // The direction matters: from s2 to s1 it is -254, while s1 to s2 holds 25.
  EXPECT_TRUE(ChercherDureeTrajetSite(trajets, s2, s1, duree));
  EXPECT_EQ(duree, -254);
  EXPECT_FALSE(ChercherDureeTrajetSite(trajets, s2, s3, duree));

  // The sites find them (2 places an hour).
  TContrainteTrajet c{};
  // With 2 places an hour a place lasts 30 minutes, so 25 minutes are rounded up to 1 place.
  sites.GetContrainteTrajet(s1, s2, c);
  EXPECT_EQ(c.Genre, 1);
  EXPECT_EQ(c.Valeur, 1);
  // A negative duration is no count of minutes: it gives its own kind, 3, with value 2, where 254
  // minutes would have needed 9 places.
  sites.DureeTrajet(s2, s1, c);
  EXPECT_EQ(c.Genre, 3);
  EXPECT_EQ(c.Valeur, 2);
  sites.GetContrainteTrajet(s3, s1, c);
  EXPECT_EQ(c.Genre, 0);
  EXPECT_TRUE(sites.ExisteTrajetLong());

  // Stored by IDENT, against the codec.
  std::string stocke(kTailleTrajetSiteStocke, '\0');
  TypeTrajetSiteMemoire m{};
  ASSERT_TRUE(trajets->GetArticle(t21, &m));
  // In memory a journey names its sites by article number; writing it replaces them by the sites'
  // IDENTs, so the buffer has the stored size and not that of the memory structure.
  Ref<IResultat>(trajets->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&m),
                                               reinterpret_cast<uint8_t*>(stocke.data()), 0, t21));
  TypeSiteMemoire sa{}, sb{};
  tableSites->GetArticle(s2, &sa);
  tableSites->GetArticle(s1, &sb);
  EXPECT_EQ(LignePythonModele("flux_parametres.py", "decode TSI", ChaineEnHexa(stocke) + "\n"),
            "[[" + std::to_string(m.Ident) + ", " + std::to_string(sa.Ident) + ", " + std::to_string(sb.Ident) +
                ", -254]]");
  TStructureTable t;
  TStructureTable tSites;
  // The sites' structure is described first, because the journeys' foreign keys point to it and
  // find it by its table name.
  ASSERT_TRUE(dynamic_cast<TNetSite*>(tableSites)->DecrireStructureSQL({}, tSites));
  ASSERT_TRUE(trajets->DecrireStructureSQL({{"TVQ_SITE", &tSites}}, t));
  EXPECT_EQ(t.Nom(), "TVQ_TRAJETSITE");
  ASSERT_EQ(t.ContraintesFK().size(), 2u);
  EXPECT_EQ(t.ContraintesFK()[1]->Nom(), "FK_TRAJETSITESITEB");
  EXPECT_EQ(t.ContraintesFK()[0]->TableReference(), &tSites);
  ASSERT_EQ(t.Index().size(), 1u);
  EXPECT_EQ(t.Index()[0]->Nom(), "IX_TVQ_TRAJETSITE");
  // The SQL row is filled from the stored bytes, not from the memory record.
  trajets->RemplirLigneSQL(t, reinterpret_cast<const uint8_t*>(stocke.data()));
  std::string v;
  t.Champ(3)->GetValeurSQL(v);
  EXPECT_EQ(v, "-254");

  // A 6.0.5 base reads the same 16 bytes with their stored IDENTs.
  TBaseModeleConnectee vieille(VersionModeleEssai(6, 0, 5, 0));
  auto* ancienne = dynamic_cast<TNetTrajetSite*>(vieille.base->TableModele(18));
  ASSERT_NE(ancienne, nullptr);
  EXPECT_EQ(ancienne->Fichier()->GetExtension(), ".TSI");
  TNetXi* anciensSites = SitesDe(vieille.base.get()).GetTableSites();
  const uint32_t v1 = CreerSiteEssai(anciensSites, "Un"), v2 = CreerSiteEssai(anciensSites, "Deux");
  TypeSiteMemoire u{}, d{};
  anciensSites->GetArticle(v1, &u);
  anciensSites->GetArticle(v2, &d);
  // The sites must exist before the record is read: their IDENTs are looked up in this base and
  // turned back into the article numbers v1 and v2.
  const std::string octets = HexaEnChaine(LignePythonModele(
      "flux_parametres.py", "encode TSI",
      "[[41, " + std::to_string(u.Ident) + ", " + std::to_string(d.Ident) + ", 90]]"));
  TypeTrajetSiteMemoire lu{};
  Ref<IResultat> r(ancienne->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                               reinterpret_cast<uint8_t*>(&lu), 0));
  EXPECT_FALSE(r && r->EstErreur());
  EXPECT_EQ(lu.Ident, 41u);
  EXPECT_EQ(lu.SiteA, v1);
  EXPECT_EQ(lu.SiteB, v2);
  EXPECT_EQ(lu.DureeTrajet, 90);

  // The verifiers: a journey whose site is gone.
  EXPECT_EQ(trajets->NombreVerificateurs(), 2);
  ASSERT_TRUE(XiSupprimer(tableSites->GetXi(), s3));
  const uint32_t avant = trajets->NombreArticles();
  TOptionsVerification options(false, OV_Globale, TypeOptionsVerification{OV_AvecCorrection});
  TErreur* erreurs = trajets->Verifier(&options);
  ASSERT_NE(erreurs, nullptr);
  std::string texte = erreurs->GetMessage();
  // The verifier's messages are nested under the main one, so both levels are joined before the
  // search.
  for (const auto& e : erreurs->GetResultats()) texte += "|" + e->GetMessage();
  EXPECT_NE(texte.find("NumeroSiteA incorrect"), std::string::npos) << texte;
  // Only t31 started from s3, and its other end, s1, still exists, so site B must not be reported.
  EXPECT_EQ(texte.find("NumeroSiteB incorrect"), std::string::npos) << texte;
  // Verifier returns a plain pointer, released by hand once its messages have been read.
  erreurs->Liberer();
  EXPECT_EQ(trajets->NombreArticles(), avant - 1);  // corrected by deletion
  EXPECT_FALSE(ChercherDureeTrajetSite(trajets, s3, s1, duree));
}

TEST(TrajetsSite, JourneysMadeAfterALoad) {
  TBaseModeleConnectee b;
  TSites& sites = SitesDe(b.base.get());
  TNetXi* tableSites = sites.GetTableSites();
  TNetXi* trajets = sites.GetTableTrajetsSite();
  const uint32_t s1 = CreerSiteEssai(tableSites, "S1"), s2 = CreerSiteEssai(tableSites, "S2");
  trajets->ApresChargement();  // no default site: no journey
  EXPECT_EQ(trajets->NombreArticles(), 0u);
  sites.CreerSiteParDefaut();
  const uint32_t d = sites.GetSiteParDefaut(0);
  ASSERT_NE(d, 0u);
  CreerTrajetEssai(trajets, d, s1, 30);
  trajets->ApresChargement();
  trajets->ApresChargement();  // the pairs exist: nothing more
  // Journeys are made between the default site and each other site, in both directions, but not
  // between s1 and s2: two sites give four, one of which existed already.
  EXPECT_EQ(trajets->NombreArticles(), 4u);
  // The journey entered by hand keeps its 30 minutes and the added ones have 0. Starting lue at -1
  // shows that the 0 was really read.
  for (const auto& [a, c, duree] : {std::tuple{d, s1, 30}, {s1, d, 0}, {d, s2, 0}, {s2, d, 0}}) {
    int32_t lue = -1;
    EXPECT_TRUE(ChercherDureeTrajetSite(trajets, a, c, lue)) << a << "," << c;
    EXPECT_EQ(lue, duree);
  }
  EXPECT_FALSE(sites.ExisteTrajetLong());

  // A base read from its stream keeps its journeys.
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat>(b.base->Ecrire(&f, nullptr));
  // Writing leaves the stream at its end, so it goes back to the start before the second base
  // reads it.
  flux.SetPosition(0);
  TBaseModeleConnectee lue;
  TBinaryFormatter g(&flux, false, nullptr);
  Ref<IResultat> r(lue.base->Relire(&g, nullptr));
  TContrainteTrajet c{};
  // The article numbers d and s1 of the first base are used in the second one: reading keeps them,
  // and 30 minutes make exactly 1 place.
  SitesDe(lue.base.get()).GetContrainteTrajet(d, s1, c);
  EXPECT_EQ(c.Genre, 1);
  EXPECT_EQ(c.Valeur, 1);
}

}  // namespace
}  // namespace tq
