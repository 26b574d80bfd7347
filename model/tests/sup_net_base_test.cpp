// The timetable base: its 58 tables and eight parameter sets, the file of
// each table by stored version, an empty base written and read back, the
// stand-in tables keeping their records, and the current base.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>

#include "base/dialogue/message.h"
#include "base/flux/flux.h"
#include "base/options/options_librairies.h"
#include "base/resultats/affichage_resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "base/tests/reference_python.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/jour_ferie.h"
#include "model/tests/modele_essai.h"
#include "net/fichiers/net_formatter.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"
#include "base/temps/date_heure.h"
#include "platform/images/bitmap.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_base.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_taches.h"
#include "replica/parameters/parametres_temps.h"

namespace tq {
namespace {

using namespace essai;

TNetControleBase* FabriquerControleModele(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
}

TypeVersion VersionModele(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build) {
  TypeVersion v{};
  v.Nom = ChaineVersChaineCourte("TAVERNOQUILIX");
  v.Majeur = majeur;
  v.Mineur = mineur;
  v.Release = release;
  v.Build = build;
  return v;
}

// The program's version without an application object.
class TSupNetBaseEssai : public TSupNetBase {
 public:
  TQ_CLASSE(TSupNetBaseEssai, TSupNetBase)
  explicit TSupNetBaseEssai(int32_t index = 0) : TSupNetBase(index, &FabriquerControleModele) {}
  TNetBase* CreerSemblable() override { return new TSupNetBaseEssai(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

// A timetable base of the program's version, tables and parameters made.
std::unique_ptr<TSupNetBase> BaseModele(int32_t index = 0) {
  auto b = std::make_unique<TSupNetBaseEssai>(index);
  TypeVersion v{};
  RemplirVersionProduit(v);
  b->SetVersionBase(v, true);
  b->CreerParametresBase();
  return b;
}

std::vector<std::string> LireBlocsPython(const std::string& valeur, const std::string& tailles = "") {
  const std::string fichier = ::testing::TempDir() + "base_modele_" + std::to_string(getpid()) + ".tvq";
  std::ofstream(fichier, std::ios::binary) << valeur.substr(4);
  auto lignes = LignesPython("blocs_base.py", fichier + " " + tailles, "", "model/tests/tools");
  std::remove(fichier.c_str());
  return lignes;
}

TEST(BaseModele, CreerTablesEnregistreLes58TablesDansLOrdre) {
  struct Cas {
    TypeVersion version;
    bool parTable;
  };
  const Cas cas[] = {{VersionModele(6, 5, 3, 0), true}, {VersionModele(6, 99, 0, 0), true},
                     {VersionModele(7, 0, 0, 0), false}, {VersionModele(7, 0, 7, 5), false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(VersionVersChaine(c.version, false, 4, ""));
    TSupNetBaseEssai b;
    b.SetVersionBase(c.version, true);
    ASSERT_EQ(b.NombreTables(), kNombreTablesModele);
    for (int i = 0; i < kNombreTablesModele; ++i) {
      const TLigneRegistreTables& l = kRegistreTables[i];
      TNetXi* t = b.TableModele(i);
      ASSERT_EQ(t, b.GetTable(i)) << l.Nom;
      EXPECT_EQ(t->Nom(), l.Nom);
      auto* tq = dynamic_cast<TNetXiTQ*>(t);
      EXPECT_NE(tq, nullptr) << l.Nom;
      // A table read in an older layout bears its reader's class name.
      const char* classe = tq && tq->IndiceDisposition() ? tq->Disposition().NomClasse : l.NomClasse;
      EXPECT_EQ(t->NomClasseDonnee(), classe);
      const std::string attendu = c.parTable && l.Fichier ? l.Fichier : ".tvq";
      EXPECT_EQ(t->Fichier()->GetExtension(), attendu) << l.Nom;
      const TypeVersion& v = t->VersionDonnee();
      EXPECT_EQ(v.Majeur, l.Version[0]) << l.Nom;
      EXPECT_EQ(v.Mineur, l.Version[1]) << l.Nom;
      EXPECT_EQ(v.Release, l.Version[2]) << l.Nom;
    }
    ASSERT_NE(b.ParametresBaseTQ(), nullptr);
    EXPECT_EQ(b.ParametresBaseTQ()->VersionDonnee().Majeur, 7u);
  }
}

TEST(BaseModele, LesHuitEnsemblesDeParametres) {
  auto b = BaseModele();
  for (const char* nom : {"DP", "LIBH", "PT", "STPR", "SIT", "CFG", "TPS", "ETAB"})
    EXPECT_NE(b->Parametres()->Chercher(nom), nullptr) << nom;
  EXPECT_EQ(b->Parametres()->Nombre(), 8);
  EXPECT_NE(b->EnsembleParametres("TPS"), nullptr);
  EXPECT_EQ(b->EnsembleParametres("SIT"), nullptr);
  b->LibererParametresBase();
  EXPECT_EQ(b->EnsembleParametres("TPS"), nullptr);
  EXPECT_EQ(b->ParametresTemps(), nullptr);
}

TEST(BaseModele, LesEnsemblesConstruitsPrennentLeursValeursParDefaut) {
  auto b = BaseModele();
  // The sets of their own classes, registered under their names.
  ASSERT_NE(b->ParametresTemps(), nullptr);
  ASSERT_NE(b->ParametresStatutProfesseur(), nullptr);
  ASSERT_NE(b->ParametresTaches(), nullptr);
  ASSERT_NE(b->ParametresEtablissementEntete(), nullptr);
  EXPECT_EQ(b->Parametres()->Chercher("TPS"), static_cast<TObject*>(b->ParametresTemps()));
  EXPECT_EQ(b->Parametres()->Chercher("ETAB"), static_cast<TObject*>(b->ParametresEtablissementEntete()));
  // Their defaults: a Monday as first date, the status numbers, the tasks'
  // backup on, a logo.
  const TDateTime premiere = b->ParametresTemps()->PremiereDate();
  EXPECT_NE(premiere, 0);
  EXPECT_EQ(JourDeLaSemaineIso(premiere), 1);
  EXPECT_EQ(b->ParametresStatutProfesseur()->NbMoisParDefaut(), 12);
  EXPECT_EQ(b->ParametresStatutProfesseur()->T3Min(), 18450);
  EXPECT_TRUE(b->ParametresTaches()->SauvegardeServeur().Active);
  EXPECT_FALSE(b->ParametresEtablissementEntete()->BitmapLogo().Vide());
  // The grid takes its working days from the base's time set.
  EXPECT_EQ(JoursOuvresDe(b.get()), &b->ParametresTemps()->JoursOuvres());
  EXPECT_EQ(GrilleDe(b.get())->NbPlacesParSemaine(), 120);

  // Read again, the sets are made afresh with their defaults.
  b->ParametresStatutProfesseur()->SetNbMoisParDefaut(5);
  const std::string valeur = EcrireBaseModele(*b);
  Ref<IResultat> r = RelireBaseModele(*b, valeur);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  ASSERT_NE(b->ParametresStatutProfesseur(), nullptr);
  EXPECT_EQ(b->ParametresStatutProfesseur()->NbMoisParDefaut(), 12);
  EXPECT_EQ(JoursOuvresDe(b.get()), &b->ParametresTemps()->JoursOuvres());
}

TEST(BaseModele, LesFormattersDesFichiersDeBaseDansLeurOrdre) {
  auto b = BaseModele();
  // The order in which the registry asks them to accept a file; those that
  // exist are registered once each, in that order.
  const std::vector<std::string> ordre = {"TSupFormatterSMPMultiFichier", "TSupXiFormatterCompteur",
                                          "TNetXiMultiFichierSansEnteteFormatter", "TSupFormatterSMPMonoFichier"};
  std::vector<size_t> rangs;
  for (int32_t i = 0; i < TGestionnaireListeClasses::Nombre(); ++i) {
    const std::string nom = TGestionnaireListeClasses::Classe(i)->Nom;
    for (size_t k = 0; k < ordre.size(); ++k)
      if (nom == ordre[k]) rangs.push_back(k);
  }
  ASSERT_FALSE(rangs.empty());
  EXPECT_EQ(rangs.back(), 3u);
  for (size_t i = 1; i < rangs.size(); ++i) EXPECT_LT(rangs[i - 1], rangs[i]);
}

TEST(BaseModele, UneBaseVideEcriteEtRelue) {
  auto b = BaseModele();
  const std::string valeur = EcrireBaseModele(*b);
  auto lignes = LireBlocsPython(valeur);
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes.back(), "ok");
  EXPECT_EQ(lignes.size(), 1u + kNombreTablesModele + 1u);

  TSupNetBaseEssai lue;
  Ref<IResultat> r = RelireBaseModele(lue, valeur);
  EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  EXPECT_TRUE(lue.EstDansEtat(13));
  EXPECT_EQ(lue.NombreTables(), kNombreTablesModele);
  EXPECT_EQ(lue.TableModele(27)->Nom(), "COURS");
  EXPECT_EQ(lue.Parametres()->Nombre(), 8);
}

class TAutreBaseModele : public TNetBaseMonoFichier {
 public:
  TQ_CLASSE(TAutreBaseModele, TNetBaseMonoFichier)
  explicit TAutreBaseModele(int32_t index)
      : TNetBaseMonoFichier(index, TBinaryFormatter::ClasseStatique(), &FabriquerControleModele) {}
  TNetBase* CreerSemblable() override { return new TAutreBaseModele(Index()); }
};

class TApplicationModeleEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationModeleEssai, TApplicationNetlib)
  static inline bool autreClasse = false;

 protected:
  TNetBase* CreerNetBase(int32_t index) override {
    if (!autreClasse) return BaseModele(index).release();
    return new TAutreBaseModele(index);
  }
};

TEST(BaseModele, LaBaseCourante) {
  EXPECT_EQ(GetBaseCourante(), nullptr);
  ASSERT_TRUE(DefinirClasseApplication(TApplicationModeleEssai::ClasseStatique()));
  ASSERT_NE(GetApplicationQuorv(), nullptr);
  EXPECT_EQ(GetBaseCourante(), nullptr);  // no base of index 0 yet
  TNetBase* b0 = GetNetBaseApplication(0);
  EXPECT_EQ(GetBaseCourante(), b0);
  TApplicationModeleEssai::autreClasse = true;
  GetNetBaseApplication(2);
  SetIndexBaseCourante(2);
  EXPECT_THROW(GetBaseCourante(), EInvalidCast);
  SetIndexBaseCourante(0);
  TApplicationModeleEssai::autreClasse = false;
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
}

// The current base and its application are known without a cast once seen:
// what is freed is forgotten, so a base or an application of another class
// made in its place (at the same address or not) is never taken for it.
TEST(BaseModele, UneBaseOuUneApplicationLibereeEstOubliee) {
  ASSERT_TRUE(DefinirClasseApplication(TApplicationModeleEssai::ClasseStatique()));
  ASSERT_NE(GetApplicationQuorv(), nullptr);
  TNetBase* b0 = GetNetBaseApplication(0);
  ASSERT_NE(b0, nullptr);
  EXPECT_EQ(GetBaseCourante(), b0);
  EXPECT_EQ(BaseModeleDe(b0), b0);
  EXPECT_NE(TableJoursFeriesCourante(), nullptr);
  ASSERT_EQ(LibererNetBaseApplication(0), nullptr);
  EXPECT_EQ(GetBaseCourante(), nullptr);
  EXPECT_EQ(TableJoursFeriesCourante(), nullptr);
  TApplicationModeleEssai::autreClasse = true;
  TNetBase* autre = GetNetBaseApplication(0);
  EXPECT_THROW(GetBaseCourante(), EInvalidCast);
  EXPECT_EQ(BaseModeleDe(autre), nullptr);
  EXPECT_EQ(TableJoursFeriesDe(autre), nullptr);
  TApplicationModeleEssai::autreClasse = false;
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  ASSERT_NE(GetApplicationQuorv(), nullptr);
  EXPECT_EQ(GetApplicationNetlib(), nullptr);
  EXPECT_EQ(BaseCouranteExistante(), nullptr);
  TInstanceApplicationQuorv::Finaliser();
}

// A version set to zero destroys the tables: a table found by its row is
// then none, not the freed one.
TEST(BaseModele, LesTablesDetruitesNeSontPlusTrouvees) {
  std::unique_ptr<TSupNetBase> b = BaseModele();
  EXPECT_NE(TableJoursFeriesDe(b.get()), nullptr);
  EXPECT_NE(TableCoursDe(b.get()), nullptr);
  b->SetVersionBase(TypeVersion{}, true);
  EXPECT_EQ(b->NombreTables(), 0);
  EXPECT_EQ(TableJoursFeriesDe(b.get()), nullptr);
  EXPECT_EQ(TableCoursDe(b.get()), nullptr);
  EXPECT_EQ(b->TableModele(0), nullptr);
}

}  // namespace
}  // namespace tq
