// The base file manager: the versioned backup's name, the "_ancien" checks,
// the companions dropped by version, a ".smp" base of the older layout saved
// under a new name, saving (a failed write leaves the file
// whole and the base unsaved), closing the current base, and the repair of
// courses without duration after a base stream is read.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/dialogue/message.h"
#include "base/fichiers/fichier.h"
#include "base/flux/flux.h"
#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/verification/verifiable.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/gestionnaire_fichier.h"
#include "model/base/registre_tables.h"
#include "model/base/sup_net_base.h"
#include "model/entities/correction_cours.h"
#include "model/entities/cours.h"
#include "model/tests/modele_essai.h"
#include "net/fichiers/fichier_reseau.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/application_netlib.h"
#include "replica/files/version_produit.h"
#include "replica/parameters/grille.h"

namespace tq {
namespace {

using namespace essai;

// Exercises the file manager against real files in temporary folders. Each test builds a timetable
// base, gives it a name or writes it to disk, gets a manager from CreerGestionnaireFichier, then
// compares the files, the boxes shown and the state of the base and its session. The small bases
// supply the work session, version and file kind the manager works with. The message, translation
// and size-limit helpers change settings of the whole process and put them back in their
// destructors, so each must outlive the calls it serves and end before the next test.
class TSessionSuivieGestionnaire : public TNetSessionDeTravail {
 public:
  static TNetSessionDeTravail* Fabriquer() { return Nouveau<TSessionSuivieGestionnaire>(); }
  bool SuivreModifications() override { return true; }
};

// A timetable base whose work session records changes.
class TBaseGestionnaireEssai : public TSupNetBase {
 public:
  TQ_CLASSE(TBaseGestionnaireEssai, TSupNetBase)
  explicit TBaseGestionnaireEssai(int32_t index = 0)
      : TSupNetBase(index, &FabriquerControleModeleEssai, &TSessionSuivieGestionnaire::Fabriquer) {}
  // The caller owns the new base; it gets the same index, but no version or parameters are set
  // here.
  TNetBase* CreerSemblable() override { return new TBaseGestionnaireEssai(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

// The version is set before the parameters are created, so that they are made for that version.
// The pointer owns the base; a caller that hands it to the application must release it.
std::unique_ptr<TBaseGestionnaireEssai> BaseGestionnaire(TypeVersion version = VersionModeleEssai(7, 0, 7, 5),
                                                         int32_t index = 0) {
  auto b = std::make_unique<TBaseGestionnaireEssai>(index);
  b->SetVersionBase(version, true);
  b->CreerParametresBase();
  return b;
}

// The boxes shown while it lives.
struct TBoitesGestionnaire {
  TBoitesGestionnaire() {
    // The callback holds this, so the object must stay where it was built while it is installed.
    // It answers OK at once, so no box waits for a user, and keeps only the text, in the order
    // shown.
    InstallerPresentationMessage([this](bool, std::string_view t, std::string_view, TGenreMessage,
                                        TBoutonsMessage boutons, IControle*, int, int, int, bool) {
      textes.emplace_back(t);
      EXPECT_EQ(boutons, kBoutonsFermer);
      return kResultatOk;
    });
  }
  // The callback goes first: textes, which it writes to, is destroyed only after this body has
  // run.
  ~TBoitesGestionnaire() { InstallerPresentationMessage(nullptr); }
  std::vector<std::string> textes;
};

// The three keys of the "_ancien" checks.
struct TTraducteurGestionnaire : ITraducteur {
  // The installer gives back the translator it replaces, which the destructor puts back; nested
  // translators must therefore end in reverse order.
  TTraducteurGestionnaire() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurGestionnaire() override { InstallerTraducteur(avant); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  // An unknown key answers false and leaves t as it was.
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle == "SupFichiImpossibleDOuvrirLaBase") t = "Impossible d'ouvrir la base";
    else if (cle == "SupFichiFichierAncienUtilise") t = "copie ancienne utilisée";
    else if (cle == "SupFichiFichierOriginalUtilise") t = "base originale utilisée";
    else return false;
    return true;
  }
  ITraducteur* avant;
};

void EcrireFichierGestionnaire(const std::string& chemin, const std::string& contenu = "x") {
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // the next step. An existing file is emptied first.
  std::ofstream(chemin, std::ios::binary) << contenu;
}

TEST(GestionnaireFichier, NomDeLaCopieVersionnee) {
  EXPECT_EQ(TGestionnaireFichier::NomVersionPrecedente("/d/Plan.tvq", VersionModeleEssai(6, 0, 3, 9)),
            "/d/Plan_V_6_0_3.tvq");
  EXPECT_EQ(TGestionnaireFichier::NomVersionPrecedente("/d/Plan.smp", VersionModeleEssai(3, 9, 12, 0)),
            "/d/Plan_V_3_9_12.smp");
}

TEST(GestionnaireFichier, LesCopiesAnciennesNeDoiventPasEtreOuvertesAilleurs) {
  TDossierTemporaire dossier("gestionnaire_ancien");
  TTraducteurGestionnaire traducteur;
  const std::string d = dossier.Chemin() + "/";
  // The names differing only in case are separate files on a case-sensitive file system. They let
  // the third row below check that "_ANCIEN" is recognised in capitals too.
  for (const char* n : {"Plan.tvq", "Plan_ancien.tvq", "PLAN_ANCIEN.TVQ", "PLAN.tvq", "Seul.tvq"})
    EcrireFichierGestionnaire(d + n);
  // Each row opens one file while another is held. A base is refused when its "_ancien" copy is in
  // use, and a copy when its original is; an unrelated file, or a base without a copy, changes
  // nothing.
  struct Cas {
    const char* manager;
    const char* tenu;  // held open exclusively elsewhere
    const char* raison;  // empty: accepted
  } cas[] = {
      {"Plan.tvq", "Plan_ancien.tvq", "copie ancienne utilisée"},
      {"Plan_ancien.tvq", "Plan.tvq", "base originale utilisée"},
      {"PLAN_ANCIEN.TVQ", "PLAN.tvq", "base originale utilisée"},
      {"Plan.tvq", "Seul.tvq", ""},
      {"Plan_ancien.tvq", "Seul.tvq", ""},
      {"Seul.tvq", "Plan.tvq", ""},
  };
  auto base = BaseGestionnaire();
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.manager) + " / " + c.tenu);
    TBoitesGestionnaire boites;
    // A new manager for each row, while the base is shared: the examination and its box then
    // belong to this row alone.
    std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier(d + c.manager, base.get()));
    // Not a base file: refused and shown, never raised.
    EXPECT_TRUE(g->EchecExamen());
    // Counted before AvantOuverture, so the one box can only come from the examination.
    EXPECT_EQ(boites.textes.size(), 1u);
    // The exclusive handle must live through AvantOuverture. It closes at the end of the
    // iteration, so the next row starts with no file held.
    std::unique_ptr<TFichierReseau> tenu(TFichierReseau::CreateFichier(
        d + c.tenu, GOF_LectureEcritureExclusive, TBinaryFormatter::ClasseStatique(), false, false, false));
    // Stays empty when nothing is raised, which is how an accepted opening is told from a refused
    // one.
    std::string texte;
    try {
      g->AvantOuverture();
    } catch (EExceptionNet& e) {
      texte = e.GetResultat()->GetMessage();
    }
    if (*c.raison == 0) {
      EXPECT_EQ(texte, "");
    } else {
      // The message names the file in use, not the one asked for: opening PLAN_ANCIEN.TVQ blames
      // PLAN.tvq, with the lower-case extension.
      const std::string cible = std::string(c.manager) == "Plan.tvq" ? "Plan_ancien.tvq" : c.tenu;
      EXPECT_EQ(texte, "Impossible d'ouvrir la base " + d + cible + " ! " + c.raison);
    }
  }
}

TEST(GestionnaireFichier, CompagnonsObsoletesSelonLaVersionEcrite) {
  TDossierTemporaire dossier("gestionnaire_obsoletes");
  // The rows sit around the limits: ".DIS" is dropped at 4.0.98 and kept from 4.0.99, while ".RLP"
  // is still dropped at 6.0.1 and kept at 7.0.0. The ".sem" file stays in every row.
  struct Cas {
    TypeVersion version;
    bool dis, rlp;  // still there afterwards
  } cas[] = {
      {VersionModeleEssai(3, 9, 0, 0), false, false},
      {VersionModeleEssai(4, 0, 98, 0), false, false},
      {VersionModeleEssai(4, 0, 99, 0), true, false},
      {VersionModeleEssai(6, 0, 1, 0), true, false},
      {VersionModeleEssai(7, 0, 0, 0), true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.version.Majeur) + "." + std::to_string(c.version.Mineur) + "." +
                 std::to_string(c.version.Release));
    const std::string nom = dossier.Chemin() + "/Plan.tvq";
    // Written again for each row, since the row before may have deleted some of them.
    for (const char* e : {".DIS", ".RLP", ".sem"}) EcrireFichierGestionnaire(dossier.Chemin() + "/Plan" + e);
    auto base = BaseGestionnaire(c.version);
    base->SetNomFichier(nom);
    // With an empty name the manager works from the base's own file name, so that name must be set
    // first. Plan.tvq itself need not exist for its companions to be dropped.
    std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier({}, base.get()));
    g->SupprimerFichiersObsoletes();
    EXPECT_EQ(TFile::Existe(dossier.Chemin() + "/Plan.DIS"), c.dis);
    EXPECT_EQ(TFile::Existe(dossier.Chemin() + "/Plan.RLP"), c.rlp);
    EXPECT_TRUE(TFile::Existe(dossier.Chemin() + "/Plan.sem"));
  }
}

// A base file nom of the program's version, created and open.
std::unique_ptr<TBaseGestionnaireEssai> BaseGestionnaireSurDisque(const std::string& nom) {
  auto b = BaseGestionnaire();
  b->CreerBase(nom, {GOF_LectureEcriture}, nullptr);
  return b;
}

TEST(GestionnaireFichier, CopieVersionneeEnEtat3) {
  TDossierTemporaire dossier("gestionnaire_copie");
  const std::string nom = dossier.Chemin() + "/Plan.tvq";
  auto base = BaseGestionnaireSurDisque(nom);
  // A companion with known content, to show that the copy takes it along under the same versioned
  // name.
  EcrireFichierGestionnaire(dossier.Chemin() + "/Plan.sem", "semaines");
  std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier(nom, base.get()));
  EXPECT_FALSE(g->EchecExamen());
  // Last written by 6.0.3, converted to the current layout in memory.
  TypeVersion courante{};
  RemplirVersionProduit(courante);
  // The order matters: the call with true sets the version that names the copy, and the call with
  // false then changes the current one without losing it. The copy is thus named after 6.0.3, not
  // after the program's version.
  base->SetVersionBase(VersionModeleEssai(6, 0, 3, 2), true);
  base->SetVersionBase(courante, false);
  // Outside state 3 nothing is copied.
  g->CopierVersionPrecedente();
  EXPECT_FALSE(TFile::Existe(dossier.Chemin() + "/Plan_V_6_0_3.tvq"));
  // The same call as above now copies, so the state alone makes the difference. It is left again
  // as soon as the copy is made.
  base->EntrerDansEtat(3);
  g->CopierVersionPrecedente();
  base->SortirDeEtat(3);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
  EXPECT_TRUE(ContenuFichier(dossier.Chemin() + "/Plan_V_6_0_3.tvq") == ContenuFichier(nom));
  EXPECT_EQ(ContenuFichier(dossier.Chemin() + "/Plan_V_6_0_3.sem"), "semaines");
}

// A file rewritten in place keeps its inode number, while one replaced by another file gets that
// file's number. If stat fails, the failure is recorded and 0 is returned, st being zeroed.
ino_t InodeGestionnaire(const std::string& chemin) {
  struct stat st {};
  EXPECT_EQ(::stat(chemin.c_str(), &st), 0) << chemin;
  return st.st_ino;
}

TEST(GestionnaireFichier, EnregistrerEcritPuisMarqueEnregistree) {
  TDossierTemporaire dossier("gestionnaire_enregistrer");
  const std::string nom = dossier.Chemin() + "/Plan.tvq";
  auto base = BaseGestionnaireSurDisque(nom);
  const ino_t avant = InodeGestionnaire(nom);
  base->GetSessionDeTravail()->MarquerModifiee();
  // Without a session that records changes, the check after the save would hold even if nothing
  // had been saved.
  ASSERT_TRUE(base->GetSessionDeTravail()->EstModifiee());
  TBoitesGestionnaire boites;
  std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier({}, base.get()));
  EXPECT_TRUE(g->Enregistrer());
  EXPECT_TRUE(boites.textes.empty());
  // The manager was created without a name and has taken the base's.
  EXPECT_EQ(g->NomFichier(), nom);
  EXPECT_FALSE(base->GetSessionDeTravail()->EstModifiee());
  // Written again (the file replaced as a whole), not merely answered true.
  EXPECT_NE(InodeGestionnaire(nom), avant);
  EXPECT_FALSE(ContenuFichier(nom).empty());
}

// While it lives, the process may write no file beyond octets bytes: a save
// then fails part-way, as on a full disk.
class TLimiteTailleFichiers {
 public:
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error the code can handle, so it is ignored before the limit
  // drops.
  explicit TLimiteTailleFichiers(rlim_t octets) {
    ::getrlimit(RLIMIT_FSIZE, &avant_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = avant_;
    // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
    // limit again without special rights.
    limite.rlim_cur = octets;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  }
  ~TLimiteTailleFichiers() {
    ::setrlimit(RLIMIT_FSIZE, &avant_);
    // Put back after the limit, so that no write meets the low limit with the default action in
    // force.
    std::signal(SIGXFSZ, signal_);
  }
  // A copy would restore the limit and the handler a second time, perhaps while another limit is
  // in force.
  TLimiteTailleFichiers(const TLimiteTailleFichiers&) = delete;
  TLimiteTailleFichiers& operator=(const TLimiteTailleFichiers&) = delete;

 private:
  struct rlimit avant_ {};
  void (*signal_)(int) = nullptr;
};

TEST(GestionnaireFichier, UneEcritureEchoueeLaisseLeFichierEntier) {
  TDossierTemporaire dossier("gestionnaire_echec");
  const std::string nom = dossier.Chemin() + "/Plan.tvq";
  auto base = BaseGestionnaireSurDisque(nom);
  const std::string avant = ContenuFichier(nom);
  ASSERT_FALSE(avant.empty());
  base->GetSessionDeTravail()->MarquerModifiee();
  TBoitesGestionnaire boites;
  std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier({}, base.get()));
  {
    // Half the present size lets the write begin and then stops it: a file of 4000 bytes would
    // fail past 2000. The block ends the limit before the checks read the file and report.
    TLimiteTailleFichiers limite(avant.size() / 2);
    EXPECT_FALSE(g->Enregistrer());
  }
  EXPECT_EQ(boites.textes, std::vector<std::string>{"Ecriture du fichier en erreur"});
  EXPECT_TRUE(ContenuFichier(nom) == avant);
  // The session must still count as modified, or the unsaved changes could be taken for saved
  // ones.
  EXPECT_TRUE(base->GetSessionDeTravail()->EstModifiee());
  EXPECT_EQ(base->GetNomFichier(), nom);
}

// A ".smp" base of the older parameter layout (state 3), last written by
// ecrite, must be saved under a new name: the versioned copy first, then the
// save, the companions the older version left dropped, the file component
// told; cancelled, the read is abandoned.
TNetControleBase* FabriquerControleSmpEssai(TBaseDesFichiers* base, TClasse classeFlux) {
  return Nouveau<TNetControleBase>(base, ".smp", classeFlux);
}

// A base whose file is a ".smp" file.
class TBaseSmpEssai : public TSupNetBase {
 public:
  TQ_CLASSE(TBaseSmpEssai, TSupNetBase)
  TBaseSmpEssai() : TSupNetBase(0, &FabriquerControleSmpEssai) {}
  TNetBase* CreerSemblable() override { return new TBaseSmpEssai(); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

TEST(GestionnaireFichier, UneBaseSmpAncienneEnregistreeSousUnNouveauNom) {
  TDossierTemporaire dossier("gestionnaire_smp");
  TTraducteurModeleEssai traducteur;
  std::string choix;
  // The callback stands in for the save dialogue. It reads choix when called, so each row sets its
  // answer just before the check; an empty answer means cancelled.
  CrochetsModele().DialogueEnregistrement = [&](TDialogueEnregistrement& d) {
    d.NomFichier = choix;
    return !choix.empty();
  };
  TypeVersion courante{};
  RemplirVersionProduit(courante);
  // The last two rows differ only in the answer. When cancelled, the versioned copy has already
  // been made, but both companions remain because no save followed.
  struct Cas {
    TypeVersion ecrite;
    const char* choix;
    const char* copie;
    bool dis, rlp;  // still there afterwards
  } cas[] = {
      {VersionModeleEssai(3, 9, 0, 0), "Neuf", "Plan_V_3_9_0.smp", false, false},
      {VersionModeleEssai(6, 0, 1, 0), "Neuf", "Plan_V_6_0_1.smp", true, false},
      {VersionModeleEssai(6, 0, 1, 0), "", "Plan_V_6_0_1.smp", true, true},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.ecrite.Majeur) + "." + std::to_string(c.ecrite.Mineur) + " [" + c.choix + "]");
    // A folder for each row, named 1, 2 and 3, so that no row sees the copies or saves of another.
    const std::string d = dossier.Chemin() + "/" + std::to_string(++i);
    ASSERT_EQ(::mkdir(d.c_str(), 0700), 0);
    auto base = std::make_unique<TBaseSmpEssai>();
    // The file is first created in the program's version. Only afterwards is the base told that an
    // older version wrote it, so that the check meets the older version in memory.
    base->SetVersionBase(courante, true);
    base->CreerParametresBase();
    base->CreerBase(d + "/Plan.smp", {GOF_LectureEcriture}, nullptr);
    // The companions bear the new name, not the old one: it is beside the file just saved that the
    // obsolete ones must go.
    for (const char* e : {"/Neuf.DIS", "/Neuf.RLP"}) EcrireFichierGestionnaire(d + e);
    base->SetVersionBase(c.ecrite, true);
    base->SetVersionBase(courante, false);
    base->EntrerDansEtat(3);
    choix = c.choix;
    TBoitesGestionnaire boites;
    std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier(d + "/Plan.smp", base.get()));
    bool abandon = false;
    try {
      g->VerifierFormatOuverture(false);
    } catch (EExceptionAbandonLecture&) {
      abandon = true;
    }
    // Cancelling is reported by the exception, and only by it; a chosen name must let the call
    // return normally.
    EXPECT_EQ(abandon, *c.choix == 0);
    EXPECT_TRUE(TFile::Existe(d + "/" + c.copie));
    EXPECT_EQ(TFile::Existe(d + "/Neuf.DIS"), c.dis);
    EXPECT_EQ(TFile::Existe(d + "/Neuf.RLP"), c.rlp);
    if (abandon) {
      EXPECT_FALSE(base->Fichier().Charge);
      continue;
    }
    // The name takes the extension of the base's file.
    EXPECT_EQ(base->GetNomFichier(), d + "/Neuf.smp");
    EXPECT_EQ(g->NomFichier(), d + "/Neuf.smp");
    EXPECT_TRUE(TFile::Existe(d + "/Neuf.smp"));
    // Saving under a new name leaves the first file in place.
    EXPECT_TRUE(TFile::Existe(d + "/Plan.smp"));
    EXPECT_TRUE(base->Fichier().Charge);
    // The file component keeps the name and the folder apart, the folder without a closing slash.
    EXPECT_EQ(base->Fichier().NomFichier, "Neuf.smp");
    EXPECT_EQ(base->Fichier().Repertoire, d);
  }
  // A ".tvq" base of the older layout is read as it is.
  choix.clear();
  auto tvq = BaseGestionnaireSurDisque(dossier.Chemin() + "/Plan.tvq");
  tvq->EntrerDansEtat(3);
  std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier({}, tvq.get()));
  // choix is empty, so a dialogue asked for here would be cancelled and the read abandoned, as in
  // the last row above. No exception means that no new name was required.
  EXPECT_NO_THROW(g->VerifierFormatOuverture(false));
  EXPECT_EQ(tvq->GetNomFichier(), dossier.Chemin() + "/Plan.tvq");
  // The callback refers to local variables of this test, so it is removed before they go.
  CrochetsModele().DialogueEnregistrement = nullptr;
}

class TApplicationGestionnaireEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationGestionnaireEssai, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override {
    // The application takes over the base; release keeps the unique_ptr from destroying it on
    // return.
    return BaseGestionnaire(VersionModeleEssai(7, 0, 7, 5), index).release();
  }
};

TEST(GestionnaireFichier, FermerLaBaseCouranteLibereSonIndex) {
  // The class is set before the application is asked for, so that its bases come from CreerNetBase
  // above and are bases the file manager can close.
  ASSERT_TRUE(DefinirClasseApplication(TApplicationGestionnaireEssai::ClasseStatique()));
  ASSERT_NE(GetApplicationQuorv(), nullptr);
  EXPECT_TRUE(TGestionnaireFichier::FermerBaseCourante(true));  // no base: nothing
  // Asking for an index creates its base if there is none. Indices 0 and 2 are used, so the test
  // also shows that closing one does not shift the others.
  TNetBase* b0 = GetNetBaseApplication(0);
  auto* b2 = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(2));
  ASSERT_NE(b2, nullptr);
  // Marks the base as loaded by hand, no file having been opened, so that closing goes beyond
  // merely freeing it.
  b2->Fichier().Charge = true;
  ASSERT_TRUE(b2->GetVerifiable());
  b2->GetVerifiable()->SetVerificationActive(true);
  SetIndexBaseCourante(2);
  EXPECT_TRUE(TGestionnaireFichier::FermerBaseCourante(false));
  // Asks whether the base exists rather than fetching it, since fetching would create it anew.
  EXPECT_FALSE(ExisteNetBaseApplication(2));
  EXPECT_TRUE(ExisteNetBaseApplication(0));
  EXPECT_EQ(GetNetBaseApplication(0), b0);
  // The file component says nothing is loaded: only the base is freed.
  SetIndexBaseCourante(0);
  EXPECT_TRUE(TGestionnaireFichier::FermerBaseCourante(false));
  EXPECT_FALSE(ExisteNetBaseApplication(0));
  // The instance ends before the default class returns, so a later test does not inherit this
  // application or its bases.
  TInstanceApplicationQuorv::Finaliser();
  DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
}

TEST(GestionnaireFichier, FermerCoupeLaVerificationEtLibereLesParametres) {
  auto base = BaseGestionnaire();
  // No file is opened here; the mark alone makes the base count as loaded.
  base->Fichier().Charge = true;
  ASSERT_TRUE(base->GetVerifiable());
  base->GetVerifiable()->SetVerificationActive(true);
  ASSERT_EQ(base->Parametres()->Nombre(), 8);
  std::unique_ptr<TGestionnaireFichier> g(CreerGestionnaireFichier({}, base.get()));
  EXPECT_TRUE(g->Fermer());
  // The manager lets go of the base but does not destroy it: the test still owns it and reads its
  // state below.
  EXPECT_EQ(g->Base(), nullptr);
  EXPECT_FALSE(base->Fichier().Charge);
  EXPECT_FALSE(base->GetVerifiable()->GetVerificationActive());
  EXPECT_EQ(base->ParametresTaches(), nullptr);
  // Once closed the manager holds no base: a save fails and says so.
  TBoitesGestionnaire boites;
  EXPECT_FALSE(g->Enregistrer());
  EXPECT_EQ(boites.textes, std::vector<std::string>{"Ecriture du fichier en erreur"});
  EXPECT_FALSE(g->EnregistrerSousDansDossier("/tmp"));
  // A null base makes the examination fail instead of being followed.
  std::unique_ptr<TGestionnaireFichier> sansBase(CreerGestionnaireFichier("/tmp/Plan.tvq", nullptr));
  EXPECT_TRUE(sansBase->EchecExamen());
}

TypeUtilisateur UtilisateurGestionnaire(uint32_t numero, std::string_view login, uint8_t genre) {
  TypeUtilisateur u;
  // The record is initialised first, since the fields set below are only part of it. Identifiant
  // is made from the same login as Nom, so the two must change together.
  InitialiserEnregistrementUtilisateur(u);
  u.Numero = numero;
  u.Nom = Type_ChaineCourte32::DepuisTexte(login);
  u.Identifiant = CrypterIdentifiant(login);
  u.Genre = genre;
  return u;
}

TEST(GestionnaireFichier, CoursDeDureeNulleApresLectureDuFlux) {
  TTraducteurModeleEssai traducteur;
  // The user must exist before the courses are created, because their owner is looked up by name.
  ASSERT_TRUE(BaseUtilisateurs().AjouterUtilisateur(UtilisateurGestionnaire(1, "RGK", GU_Superviseur)));
  std::string valeur;
  {
    auto source = BaseGestionnaire();
    auto* cours = dynamic_cast<TNetCours*>(source->ChercherTable("COURS"));
    ASSERT_NE(cours, nullptr);
    // Articles 1 and 3 have no duration and must be mended; article 2, with duration 2, must come
    // through untouched.
    for (uint32_t duree : {0u, 2u, 0u}) {
      TypeCoursMemoire c{};
      c.Parente = CoursSimple;
      c.Etat = APoser;
      c.Duree = duree;
      AffecterReferenceUtilisateurParNom(c.Proprietaire, "RGK");
      uint32_t article = 0;
      // A null result means success; Ref takes charge of releasing any other.
      Ref<IResultat> echec(cours->CreerArticle(&c, article));
      EXPECT_EQ(echec.get(), nullptr);
    }
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat>(source->Ecrire(&f, nullptr));
    // The bytes are copied out because the stream, and then the source base, end with this block.
    valeur.assign(flux.Memory(), static_cast<size_t>(flux.GetSize()));
  }
  auto base = BaseGestionnaire();
  {
    TMemoryStream flux;
    flux.Write(valeur.data(), static_cast<int32_t>(valeur.size()));
    // Writing leaves the position at the end; without this the base would read nothing.
    flux.SetPosition(0);
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(base->Relire(&f, nullptr));
    // A result that is not an error is accepted here, unlike in the creation above.
    EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
  }
  // Clears whatever mark the reading left, so that a modified session afterwards can only come
  // from the repair.
  base->GetSessionDeTravail()->MarquerEnregistree();
  auto* cours = dynamic_cast<TNetCours*>(base->ChercherTable("COURS"));
  ASSERT_EQ(XiNombreArticles(cours->GetXi()), 3u);
  std::vector<TypeCoursMemoire> avant(3, TypeCoursMemoire{});
  // Articles are numbered from 1 and the vector from 0: article 3 goes to avant[2].
  for (uint32_t a = 1; a <= 3; ++a) cours->GetArticle(a, &avant[a - 1]);
  // The count is of courses mended, 2 of the 3. It also shows that reading the stream leaves them
  // as they were, the repair being a separate step.
  EXPECT_EQ(CorrigerCoursDeDureeNulle(base.get()), 2);
  EXPECT_TRUE(base->GetSessionDeTravail()->EstModifiee());
  // A mended course lasts a whole day, and the number of places in a day comes from the base's own
  // grid rather than a constant.
  const uint32_t jour = static_cast<uint32_t>(GrilleDe(base.get())->NbPlacesParJour());
  for (uint32_t a = 1; a <= 3; ++a) {
    SCOPED_TRACE(a);
    TypeCoursMemoire c{};
    cours->GetArticle(a, &c);
    if (a == 2) {
      // Every byte is compared, so a change to any field of the sound course is caught; both
      // copies start from an empty record.
      EXPECT_EQ(std::memcmp(&c, &avant[1], sizeof c), 0);
      continue;
    }
    EXPECT_EQ(c.Duree, jour);
    // Its state passes from APoser to EnEchec and it is marked as extracted, while Ident stays, so
    // that references to the course still hold.
    EXPECT_EQ(c.Etat, EnEchec);
    EXPECT_EQ(c.Extrait, 1);
    EXPECT_EQ(c.Ident, avant[a - 1].Ident);
  }
  // Nothing left to mend: the session is not touched again.
  base->GetSessionDeTravail()->MarquerEnregistree();
  EXPECT_EQ(CorrigerCoursDeDureeNulle(base.get()), 0);
  EXPECT_FALSE(base->GetSessionDeTravail()->EstModifiee());
  EXPECT_EQ(CorrigerCoursDeDureeNulle(nullptr), 0);
  // The user table is shared by the whole process, so the user added above is removed. The search
  // comes first because it makes the user it finds the current one, which the deletion acts on.
  if (BaseUtilisateurs().ChercherUtilisateur(1)) BaseUtilisateurs().SupprimerUtilisateurCourant();
}

}  // namespace
}  // namespace tq
