// The parameter services on the current base's sets, through the base's own
// proxies: each change recorded once its transaction commits and undone
// with it, the refusals that change nothing, the accessors of the current
// base and the getters of the interfaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resultats/resultat.h"
#include "base/tests/banc_formatter.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/entities/calendrier.h"
#include "model/entities/cours.h"
#include "model/settings/parametres_demi_pension.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/application_netlib.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/transactions.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "services/client/acces_services.h"
#include "services/framework/creation_services.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/services_tq.h"
#include "services/interfaces/service_demi_pension.h"
#include "services/interfaces/service_groupe.h"
#include "services/interfaces/service_libelle_heure.h"
#include "services/interfaces/service_parametres_statut_professeur.h"
#include "services/interfaces/service_parametres_taches.h"
#include "services/interfaces/service_parametres_temps.h"
#include "services/interfaces/service_ressource.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq {
namespace {

using namespace essai;

// The current base, connected and recording its changes; the "MP" it sends.
class ServicesParametres : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    base->SetConnecte(1);
    base->SetEnregistrementCommandes(true);
    base->SetEmetteurCommandes([this](TNetBaseTrans&, TListeCommandes& commandes) {
      for (auto& c : commandes)
        if (auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(c.get()))
          envoyes.push_back(mp->NomParametres() + " " + std::to_string(mp->IndexParametre()));
      commandes.clear();
    });
  }
  template <class I>
  Ref<I> Service() {
    return ServiceDeListe<I>(base->ProxiesLocaux());
  }
  template <class T>
  T& Ensemble() {
    return *dynamic_cast<T*>(base->EnsembleParametres(T::kNom));
  }
  // Runs appel in a transaction of the base, committed or rolled back.
  void EnTransaction(bool valider, const std::function<void()>& appel) {
    TNetTransaction* t = base->CreerTransaction();
    appel();
    valider ? t->Valider() : t->Annuler();
  }
  std::string MessageRefus(const std::function<void()>& appel) {
    try {
      appel();
    } catch (EResultat& e) {
      return e.GetResultat() ? e.GetResultat()->GetMessage() : "";
    }
    return "accepted";
  }

  std::vector<std::string> envoyes;
};

TEST_F(ServicesParametres, HalfBoardOperationsReachTheirSetters) {
  TParametresDemiPension& dp = Ensemble<TParametresDemiPension>();
  Ref<IServiceDemiPension> s = Service<IServiceDemiPension>();
  ASSERT_TRUE(s);
  struct Cas {
    const char* nom;
    std::function<void()> appel;
    std::function<bool()> verifie;
    std::vector<std::string> envoyes;
  } cas[] = {
      {"activation", [&] { s->ModifierActivation(true); }, [&] { return dp.Activation(); }, {"DP 0"}},
      {"debut", [&] { s->ModifierDebut(3); }, [&] { return dp.Debut() == 3; }, {"DP 1"}},
      {"fin", [&] { s->ModifierFin(6); }, [&] { return dp.Fin() == 6; }, {"DP 2"}},
      {"duree", [&] { s->ModifierDureeService(1); }, [&] { return dp.Duree() == 1; }, {"DP 3"}},
      {"regroupement", [&] { s->ModifierRegroupementAutourDP(false); }, [&] { return !dp.RegroupementAutourDP(); },
       {"DP 5"}},
      {"classe", [&] { s->ModifierEspacementMinimumClasse(2); }, [&] { return dp.EspacementMinimumClasse() == 2; },
       {"DP 6"}},
      {"professeur", [&] { s->ModifierEspacementMinimumProfesseur(4); },
       [&] { return dp.EspacementMinimumProfesseur() == 4; }, {"DP 7"}},
      {"demi-journee", [&] { s->ModifierPlaceDemiJournee(11); }, [&] { return dp.PlaceDemiJournee() == 11; },
       {"DP 8"}},
      {"pause active", [&] { s->ModifierPauseActive(3, true); }, [&] { return dp.EstPauseActive(3); }, {"DP 9"}},
      {"pause place", [&] { s->ModifierPausePlace(4, 255); }, [&] { return dp.GetPausePlace(4) == 255; },
       {"DP 10"}},
      // Genres off switch the half-board off, {Classe} on again.
      {"sans genres", [&] { s->ModifierGenresRessources(0); },
       [&] { return dp.GenresRessources() == 0 && !dp.Activation(); }, {"DP 4", "DP 0"}},
      {"classes", [&] { s->ModifierGenresRessources(1u << static_cast<int>(TypeGenreRessource::Classe)); },
       [&] { return dp.GenresRessources() == 4 && dp.Activation(); }, {"DP 4", "DP 0"}},
      {"classes encore", [&] { s->ModifierGenresRessources(4); }, [&] { return dp.Activation(); }, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string avant = StockerEnsembleModele(dp);
    EnTransaction(false, c.appel);
    EXPECT_EQ(StockerEnsembleModele(dp), avant) << "rolled back";
    envoyes.clear();
    EnTransaction(true, c.appel);
    EXPECT_TRUE(c.verifie());
    EXPECT_EQ(envoyes, c.envoyes);
  }
}

TEST_F(ServicesParametres, APauseOrAPlaceOutOfRangeIsRefusedAndChangesNothing) {
  TParametresDemiPension& dp = Ensemble<TParametresDemiPension>();
  Ref<IServiceDemiPension> s = Service<IServiceDemiPension>();
  const std::string avant = StockerEnsembleModele(dp);
  EXPECT_NE(MessageRefus([&] { s->ModifierPauseActive(0, true); }).find("pause incorrect"), std::string::npos);
  EXPECT_NE(MessageRefus([&] { s->ModifierPauseActive(5, true); }).find("pause incorrect"), std::string::npos);
  EXPECT_NE(MessageRefus([&] { s->ModifierPausePlace(1, 256); }).find("256"), std::string::npos);
  EXPECT_EQ(StockerEnsembleModele(dp), avant);
  EXPECT_TRUE(envoyes.empty());
}

TEST_F(ServicesParametres, TheDefaultContributionTurnsBetweenWeeklyAndYearly) {
  TParametresStatutProfesseur& stpr = Ensemble<TParametresStatutProfesseur>();
  Ref<IServiceParametresStatutProfesseur> s = Service<IServiceParametresStatutProfesseur>();
  // A new base counts yearly: start from weekly.
  ASSERT_TRUE(stpr.ApportEnAnnuel());
  s->ModifierApportParDefaut(10);
  s->ModifierApportEnAnnuel(false);
  EXPECT_EQ(stpr.ApportParDefaut(), 0);
  s->ModifierApportParDefaut(10);
  s->ModifierApportEnAnnuel(true);
  EXPECT_TRUE(stpr.ApportEnAnnuel());
  EXPECT_EQ(stpr.ApportParDefaut(), 520);
  s->ModifierApportEnAnnuel(false);
  EXPECT_EQ(stpr.ApportParDefaut(), 10);
  envoyes.clear();
  s->ModifierApportEnAnnuel(false);  // the current value: nothing
  EXPECT_TRUE(envoyes.empty());
  s->ModifierApportParDefaut(100);
  s->ModifierApportEnAnnuel(true);
  s->ModifierApportParDefaut(100);
  s->ModifierApportEnAnnuel(false);
  EXPECT_EQ(stpr.ApportParDefaut(), 1);
  s->ModifierApportParDefaut(-105);
  s->ModifierApportEnAnnuel(true);
  s->ModifierApportParDefaut(-105);
  envoyes.clear();
  EnTransaction(false, [&] { s->ModifierApportEnAnnuel(false); });
  EXPECT_TRUE(stpr.ApportEnAnnuel());
  EXPECT_EQ(stpr.ApportParDefaut(), -105);
  EnTransaction(true, [&] { s->ModifierApportEnAnnuel(false); });
  EXPECT_EQ(stpr.ApportParDefaut(), -2);  // truncated toward zero
  EXPECT_EQ(envoyes, (std::vector<std::string>{"STPR 0", "STPR 1"}));

  // A yearly value beyond 32 bits: neither the flag nor the value move.
  s->ModifierApportParDefaut(41300000);
  envoyes.clear();
  EXPECT_NE(MessageRefus([&] { s->ModifierApportEnAnnuel(true); }).find("41300000"), std::string::npos);
  EXPECT_FALSE(stpr.ApportEnAnnuel());
  EXPECT_EQ(stpr.ApportParDefaut(), 41300000);
  EXPECT_TRUE(envoyes.empty());
}

TEST_F(ServicesParametres, TeacherStatusSettingsReachTheirSetters) {
  TParametresStatutProfesseur& stpr = Ensemble<TParametresStatutProfesseur>();
  Ref<IServiceParametresStatutProfesseur> s = Service<IServiceParametresStatutProfesseur>();
  s->ModifierNbMoisParDefaut(2);
  s->ModifierT3MinParDefaut(3);
  s->ModifierCycleT1(4);
  s->ModifierSeuilHSS(5);
  s->ModifierMaxHSS(6);
  s->ModifierSeuilHSA(7);
  s->ModifierMaxHSA(8);
  EXPECT_EQ((std::vector<int32_t>{stpr.NbMoisParDefaut(), stpr.T3Min(), stpr.CycleT1(), stpr.SeuilHSS(),
                                  stpr.MaxHSS(), stpr.SeuilHSA(), stpr.MaxHSA()}),
            (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(envoyes, (std::vector<std::string>{"STPR 2", "STPR 3", "STPR 4", "STPR 5", "STPR 6", "STPR 7",
                                               "STPR 8"}));
}

TEST_F(ServicesParametres, TaskGroupsAreBuiltFromTheParametersInRecordOrder) {
  TParametresParametresTaches& pt = Ensemble<TParametresParametresTaches>();
  Ref<IServiceParametresTaches> s = Service<IServiceParametresTaches>();
  s->ModifierParametresExportAutoSQL("sql", true, FE_HeureFixe, 0.25, 30, FSSQL_MySQL, "export.sql");
  s->ModifierParametresExportationVornexa("vx", true, FE_IntervalleRegulier, 0.5, 15,
                                          GGEP_ConservationDansListeGroupe);
  s->ModifierParametresExportASCII("ascii", "liste", "txt", true, FE_Enregistrement, 0.75, 5);
  s->ModifierParametresImportASCII("entree", true, FE_HeureFixe, 0.125, 45);
  s->ModifierParametresSauvegardeServeur(true, 12, "sauvegardes", 46000.5);
  s->ModifierParametresArchivageServeur(true, 0.875, 7, "archives", 46001.25, true);
  const TParametresExportAutoSQL& sql = pt.ExportAutoSQL();
  EXPECT_EQ(std::make_tuple(sql.Repertoire, sql.Actif, sql.Frequence, sql.Heure, sql.Intervalle, sql.Format,
                            sql.NomFichier),
            std::make_tuple(std::string("sql"), true, FE_HeureFixe, 0.25, 30, FSSQL_MySQL, std::string("export.sql")));
  const TParametresExportAutoVornexa& vx = pt.ExportationVornexa();
  EXPECT_EQ(std::make_tuple(vx.Repertoire, vx.Actif, vx.Frequence, vx.Heure, vx.Intervalle, vx.GestionGroupe),
            std::make_tuple(std::string("vx"), true, FE_IntervalleRegulier, 0.5, 15, GGEP_ConservationDansListeGroupe));
  const TParametresExportAutoASCII& ea = pt.ExportASCII();
  EXPECT_EQ(std::make_tuple(ea.Repertoire, ea.NomFichier, ea.Extension, ea.Actif, ea.Frequence, ea.Heure, ea.Intervalle),
            std::make_tuple(std::string("ascii"), std::string("liste"), std::string("txt"), true, FE_Enregistrement,
                            0.75, 5));
  const TParametresImportAutoASCII& ia = pt.ImportASCII();
  EXPECT_EQ(std::make_tuple(ia.Repertoire, ia.Actif, ia.Frequence, ia.Heure, ia.Intervalle),
            std::make_tuple(std::string("entree"), true, FE_HeureFixe, 0.125, 45));
  const TypeParametresSauvegarde& sv = pt.SauvegardeServeur();
  EXPECT_EQ(std::make_tuple(sv.Active, sv.Frequence, sv.Repertoire, sv.DateProchaine),
            std::make_tuple(true, 12u, std::string("sauvegardes"), 46000.5));
  const TypeParametresArchivage& ar = pt.ArchivageServeur();
  EXPECT_EQ(std::make_tuple(ar.Active, ar.Heure, ar.NombreArchives, ar.Repertoire, ar.DateProchaine,
                            ar.AvecFichierExterne),
            std::make_tuple(true, 0.875, 7u, std::string("archives"), 46001.25, true));
  EXPECT_EQ(envoyes, (std::vector<std::string>{"PT 5", "PT 0", "PT 3", "PT 4", "PT 1", "PT 2"}));
  envoyes.clear();
  s->ModifierParametresImportASCII("entree", true, FE_HeureFixe, 0.125, 45);
  EXPECT_TRUE(envoyes.empty());
}

TEST_F(ServicesParametres, HourLabelsOneByOneAndInArrays) {
  TParametresLibelleHeure& libh = Ensemble<TParametresLibelleHeure>();
  Ref<IServiceLibelleHeure> s = Service<IServiceLibelleHeure>();
  GrilleDe(base)->SetNbPlacesParJour(20);
  const int32_t D = TParametresLibelleHeure::kDebut, F = TParametresLibelleHeure::kFin;
  envoyes.clear();
  EnTransaction(true, [&] { s->ModifierTableauHoraire({2, 5}, {"9h", "10h30"}, {"9h30", "11h"}); });
  EXPECT_EQ((std::vector<std::string>{libh.GetLibelle(D, 2), libh.GetLibelle(F, 2), libh.GetLibelle(D, 5),
                                      libh.GetLibelle(F, 5)}),
            (std::vector<std::string>{"9h", "9h30", "10h30", "11h"}));
  EXPECT_EQ(envoyes, (std::vector<std::string>{"LIBH 0", "LIBH 0", "LIBH 0", "LIBH 0"}));

  // Without place 0 the end of the place before takes the entry's own end
  // flag; with it, the end flag of the entry before; the day's last place
  // changes no end.
  struct Cas {
    std::vector<uint32_t> places;
    std::vector<uint8_t> debuts, fins;
    std::vector<std::pair<int32_t, int32_t>> lus;  // (kind, place)
    std::vector<bool> attendus;
  } cas[] = {
      {{3, 4}, {1, 0}, {1, 1}, {{D, 3}, {D, 4}, {F, 3}, {F, 4}}, {true, false, true, false}},
      {{3, 4}, {1, 1}, {0, 1}, {{F, 3}}, {true}},
      {{0, 7}, {1, 1}, {0, 1}, {{D, 0}, {D, 7}, {F, 6}}, {true, true, false}},
      {{8, 19}, {1, 1}, {1, 1}, {{F, 18}, {F, 7}, {D, 19}}, {false, false, true}},
  };
  for (const Cas& c : cas) {
    for (int p = 0; p < 20; ++p)
      for (int g : {D, F}) libh.SetVisibleEcran(g, p, false);
    libh.SetVisibleEcran(F, 3, true);
    libh.SetVisibleEcran(F, 18, false);
    s->ModifierTableauVisibleEcran(c.places, c.debuts, c.fins);
    std::vector<bool> lus;
    for (auto [g, p] : c.lus) lus.push_back(libh.GetVisibleEcran(g, p));
    EXPECT_EQ(lus, c.attendus) << c.places[0] << "," << c.places[1];
  }
  // The print visibility alike, and nothing of the screen's.
  s->ModifierTableauVisibleImpression({3, 4}, {1, 0}, {1, 1});
  EXPECT_TRUE(libh.GetVisibleImpression(F, 3));
  EXPECT_FALSE(libh.GetVisibleImpression(D, 4));
}

TEST_F(ServicesParametres, ArraysOfUnequalLengthsOrAPlaceOutOfRangeChangeNothing) {
  TParametresLibelleHeure& libh = Ensemble<TParametresLibelleHeure>();
  Ref<IServiceLibelleHeure> s = Service<IServiceLibelleHeure>();
  const std::string avant = StockerEnsembleModele(libh);
  envoyes.clear();
  EXPECT_NE(MessageRefus([&] { s->ModifierTableauHoraire({1, 2}, {"a", "b"}, {"c"}); }).find("même longueur"),
            std::string::npos);
  EXPECT_NE(MessageRefus([&] { s->ModifierTableauVisibleEcran({1}, {1, 0}, {1}); }).find("même longueur"),
            std::string::npos);
  EXPECT_NE(MessageRefus([&] { s->ModifierTableauVisibleImpression({1, 2}, {1, 0}, {}); }).find("même longueur"),
            std::string::npos);
  // A place beyond the set: what came before it is rolled back.
  EXPECT_ANY_THROW(s->ModifierTableauHoraire({1, 4000000000u}, {"x", "y"}, {"z", "w"}));
  EXPECT_ANY_THROW(s->ModifierTableauVisibleEcran({5, 0}, {1, 1}, {1, 1}));
  EXPECT_EQ(StockerEnsembleModele(libh), avant);
  EXPECT_TRUE(envoyes.empty());
}

TEST_F(ServicesParametres, CallsThroughAProxyCarryTheirValuesAndRefusals) {
  Possede<TProxyAutoServiceInvocable> client(Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false));
  client->DeclarerInterface(InfoInterface<IServiceLibelleHeure>());
  client->SetGuidService(IServiceLibelleHeure::IID);
  client->CreerConcentrateur();
  client->SetInvocateur(Ref<IInvocateurService>(Nouveau<TInvocateurBoucle>(base->ProxiesLocaux())));
  Ref<IServiceLibelleHeure> s = Interroger<IServiceLibelleHeure>(static_cast<IObjetSerialisable*>(client.get()));
  ASSERT_TRUE(s);
  GrilleDe(base)->SetNbPlacesParJour(20);
  TParametresLibelleHeure& libh = Ensemble<TParametresLibelleHeure>();
  s->ModifierTableauVisibleEcran({3, 4}, {1, 0}, {1, 1});
  EXPECT_FALSE(libh.GetVisibleEcran(TParametresLibelleHeure::kDebut, 4));
  EXPECT_TRUE(libh.GetVisibleEcran(TParametresLibelleHeure::kFin, 3));
  s->ModifierHoraire(TParametresLibelleHeure::kFin, 6, "12h15");
  EXPECT_EQ(libh.GetLibelle(TParametresLibelleHeure::kFin, 6), "12h15");
  EXPECT_NE(MessageRefus([&] { s->ModifierTableauHoraire({1}, {}, {"c"}); }).find("même longueur"), std::string::npos);
}

// The services made for base 2 answer the objects of the current base.
TEST_F(ServicesParametres, TheAccessorsReadTheCurrentBase) {
  TNetBase* deux = GetNetBaseApplication(2);
  auto* un = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
  ASSERT_TRUE(deux && un);
  Possede<TListeProxiesServicesInvocables> liste(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  CreerTousServices(deux, liste.get(), kServicesSansGestionProxies);
  Ref<IServiceDemiPension> s = ServiceDeListe<IServiceDemiPension>(liste.get());
  auto* service = dynamic_cast<TServicesTQ*>(s.get());
  ASSERT_NE(service, nullptr);
  SetIndexBaseCourante(1);
  EXPECT_EQ(service->GetNetCalendrier(), TableEntiteDe<TNetCalendrier>(un));
  EXPECT_EQ(service->GetNetCours(), TableEntiteDe<TNetCours>(un));
  EXPECT_EQ(service->GetParametresStatutProfesseur(), un->ParametresStatutProfesseur());
  auto* dp1 = dynamic_cast<TParametresDemiPension*>(un->EnsembleParametres(TParametresDemiPension::kNom));
  s->ModifierDebut(5);
  EXPECT_EQ(dp1->Debut(), 5u);
  EXPECT_NE(Ensemble<TParametresDemiPension>().Debut(), 5u);
  EXPECT_NE(dynamic_cast<TSupNetBase*>(deux)->ParametresTaches(), service->GetParametresParametresTaches());

  // No current base: a clear refusal, not none.
  SetIndexBaseCourante(57);
  EXPECT_NE(MessageRefus([&] { service->GetNetCours(); }).find("Aucune base courante"), std::string::npos);
  EXPECT_NE(MessageRefus([&] { s->ModifierFin(2); }).find("Aucune base courante"), std::string::npos);
}

TEST_F(ServicesParametres, TheGettersFindTheServiceOrNameTheGuid) {
  // Base 1 works locally: its own services. Base 0 calls the server's,
  // which it has none of.
  TNetBase* un = GetNetBaseApplication(1);
  SetIndexBaseCourante(1);
  Ref<IServiceParametresStatutProfesseur> stpr;
  GetServiceParametresStatutProfesseur(stpr);
  EXPECT_EQ(stpr.get(), ServiceDeListe<IServiceParametresStatutProfesseur>(un->ProxiesLocaux()).get());
  stpr = nullptr;
  GetServiceParametresStatutProfesseurDeBase(1, stpr);
  EXPECT_TRUE(stpr);
  Possede<TListeProxiesServicesInvocables> vide(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  const struct {
    std::function<void()> appel;
    const char* guid;
  } cas[] = {
      {[&] { GetServiceParametresStatutProfesseurDeListe(vide.get(), stpr); },
       "{6DD81806-F2E8-45B9-BFC3-2D39A2B212CE}"},
      {[&] { GetServiceParametresStatutProfesseurDeBase(0, stpr); }, "{6DD81806-F2E8-45B9-BFC3-2D39A2B212CE}"},
      {[&] { Ref<IServiceParametresTemps> i; GetServiceParametresTempsDeListe(vide.get(), i); },
       "{E0D90961-E1A0-41D0-9355-705986110B28}"},
      {[&] { Ref<IServiceRessource> i; GetServiceRessourceDeListe(vide.get(), i); },
       "{32B01E50-A3AD-4153-90CA-120E403F01B4}"},
      {[&] { Ref<IServiceGroupe> i; GetServiceGroupeDeListe(vide.get(), i); },
       "{49E4D733-8DBF-4F74-802A-9A08FB2734DD}"},
  };
  for (const auto& c : cas) {
    try {
      c.appel();
      ADD_FAILURE() << c.guid;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::string("Service non recensé ") + c.guid);
    }
  }
}

}  // namespace
}  // namespace tq
