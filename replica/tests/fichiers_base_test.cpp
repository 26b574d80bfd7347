// A base's files as a whole: its companions, copies with them, what an
// archive receives, saving under another name, saving a copy, deleting and
// cleaning up, and the user parameters in their file and in a stream.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "net/objets/compresseur_zip.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/fichiers_base.h"
#include "replica/tests/entites_decrites_essai.h"
#include "replica/tests/processus_tue_essai.h"

namespace tq::essai {
namespace {

// The answers that ChoisirNomFichier gives in turn (none left: a refusal),
// shared by a base and its copies.
struct TReponsesNomEssai {
  // ecraser is the user's consent to replace an existing file of that name.
  struct Reponse {
    std::string nom;
    bool ecraser;
  };
  std::vector<Reponse> reponses;
  // Index of the next answer. It advances with each answer given, so it also tells how many times
  // a name was asked for and obtained.
  size_t suivante = 0;
  // The folder proposed with each question that got an answer; a refusal leaves no trace here.
  std::vector<std::string> dossiers;
};

// A single-file base whose user parameters are one string.
class TBaseCopieEssai : public TBaseFichierEssai {
 public:
  TQ_CLASSE(TBaseCopieEssai, TBaseFichierEssai)
  explicit TBaseCopieEssai(TReponsesNomEssai* reponses) : reponses_(reponses) {}
  // The new base points to the same answers, so the sequence goes on across copies and does not
  // start again. gerer is carried over, but valeur is not.
  TNetBase* CreerSemblable() override {
    auto* b = new TBaseCopieEssai(reponses_);
    b->gerer = gerer;
    return b;
  }
  bool ChoisirNomFichier(const std::string& dossier, std::string& nom, bool& ecraser) override {
    // Without answers, or once they are used up, false tells the caller that the user gave up; nom
    // and ecraser are then left alone.
    if (!reponses_ || reponses_->suivante >= reponses_->reponses.size()) return false;
    reponses_->dossiers.push_back(dossier);
    const auto& r = reponses_->reponses[reponses_->suivante++];
    nom = r.nom;
    ecraser = r.ecraser;
    return true;
  }
  bool GererParametresUtilisateur(int) override { return gerer; }
  // Counting the calls lets a test tell defaults that were set again from a value that was simply
  // kept.
  TResultat* InitialiserParametresUtilisateur() override {
    valeur = "défaut";
    ++initialisations;
    return nullptr;
  }
  // Offers the two ways a reading can fail: an error result when the string cannot be read, and an
  // exception for the text "lever". valeur is assigned after both checks, so a failure does not
  // alter it.
  TResultat* LireParametresUtilisateur(IFormatter* f, IProgression*) override {
    std::string v;
    if (f->LireChaine(v) < 0) return TErreur::Create("paramètres illisibles");
    if (v == "lever") throw Exception("paramètres refusés");
    valeur = v;
    return nullptr;
  }
  TResultat* EcrireParametresUtilisateur(IFormatter* f) override {
    f->EcrireChaine(valeur);
    return nullptr;
  }

  bool gerer = false;
  std::string valeur;
  int initialisations = 0;

 private:
  // Not owned and possibly null; the answers must outlive the base and its copies.
  TReponsesNomEssai* reponses_;
};

// A new base file nom holding Paris and Lyon, saved and open.
std::unique_ptr<TBaseCopieEssai> BaseCopieCreee(const std::string& nom, TReponsesNomEssai* reponses = nullptr) {
  // The format is registered and the version set before CreerBase, which creates the file and
  // leaves it open for writing. The two places are saved, so that later changes can be told apart
  // from what is on disk.
  EnregistrerFormatBaseEssai();
  auto b = std::make_unique<TBaseCopieEssai>(reponses);
  TypeVersion v{};
  RemplirVersionProduit(v);
  b->SetVersionBase(v, true);
  b->CreerParametresBase();
  b->CreerBase(nom, {GOF_LectureEcriture}, nullptr);
  CreerLieu(b->lieux, "Paris", 75);
  CreerLieu(b->lieux, "Lyon", 69);
  Ref<IResultat> r(b->Enregistrer(nullptr));
  return b;
}

// The places of the base file nom, read by a base of its own ("illisible"
// when it cannot be read).
std::vector<std::string> NomsLieuxDuFichier(const std::string& nom) {
  // A separate base opened read-only sees what is on disk, whatever the base under test holds in
  // memory.
  auto b = BaseFichierVide();
  b->SetNomFichier(nom);
  b->OuvrirFichiers({GOF_LectureSeule}, 0);
  std::vector<std::string> lieux;
  try {
    Ref<IResultat> r(b->Lire(nullptr, nullptr));
  } catch (const std::exception&) {
    // One entry that matches no place, so an unreadable file fails a comparison of names and a
    // minimum count without a special check.
    return {"illisible"};
  }
  // Goes through the IDENTs in rising order and skips unused ones, so the names come out in order
  // of creation whatever their article numbers.
  for (uint32_t ident = 1; ident <= b->lieux->PlusGrandIdent(); ++ident) {
    uint32_t article = 0;
    if (!b->lieux->ChercherArticleIdent(ident, article)) continue;
    TypeLieuMemoire r{};
    b->lieux->GetArticle(article, &r);
    lieux.push_back(ChaineCourteDe(r.Nom));
  }
  return lieux;
}

std::vector<std::string> NomsSeuls(const std::vector<std::string>& chemins) {
  std::vector<std::string> noms;
  // For a name without a slash, npos + 1 wraps round to 0 and the whole name is kept.
  for (const std::string& c : chemins) noms.push_back(c.substr(c.find_last_of('/') + 1));
  return noms;
}

bool ExisteFichierEssai(const std::string& chemin) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link counts as existing even if its target is
  // gone.
  return ::lstat(chemin.c_str(), &st) == 0;
}

using Noms = std::vector<std::string>;

// Two companions beside the base file Plan.tvq of folder d.
void CompagnonsEssai(const std::string& d) {
  RemplirFichier(d + "Plan.txt", "notes");
  RemplirFichier(d + "Plan.bak", "ancienne");
}

TEST(FichiersBase, LesCompagnonsDUneBase) {
  TDossierTemporaire dossier("compagnons");
  const std::string d = dossier.Chemin() + "/";
  auto b = BaseCopieCreee(d + "Plan.tvq");
  // Besides real companions there are near misses: another base's file, and Plans.txt, whose name
  // merely begins like Plan. Plan without extension and the long extension do count as companions.
  for (const char* n : {"Plan.bak", "Plan.sav", "Plan.txt", "Plan.abcdef", "Plan", "Autre.bak", "Plans.txt"})
    RemplirFichier(d + n, "x");
  // A folder whose name fits must not be listed.
  ASSERT_EQ(::mkdir((d + "Plan.dir").c_str(), 0700), 0);
  const auto& suffixes = TNetBase::GetSuffixesFichiersBase();
  EXPECT_EQ(suffixes, (Noms{".sem", ".bak", ".tmp", ".zip", ".sav"}));
  struct Cas {
    Noms extensions;
    bool exclure;
    bool avecFichiers;
    Noms attendus;
  };
  // The flag exclure turns the extensions from those wanted into those refused. Extensions are
  // compared without regard to case, and an empty wanted list finds nothing. The base's own file
  // is recognised through its file objects: asking for .tvq gives nothing when they are passed,
  // while without them Plan.tvq is listed like any other file.
  const Cas cas[] = {
      {{".bak"}, false, true, {"Plan.bak"}},
      {{".BAK"}, false, true, {"Plan.bak"}},
      {{".bak"}, true, true, {"Plan", "Plan.abcdef", "Plan.sav", "Plan.txt"}},
      {suffixes, true, true, {"Plan", "Plan.abcdef", "Plan.txt"}},
      // By name only: the base's file is one of them.
      {suffixes, true, false, {"Plan", "Plan.abcdef", "Plan.tvq", "Plan.txt"}},
      {{}, false, true, {}},
      {{".tvq"}, false, true, {}},
  };
  for (const Cas& c : cas) {
    const std::vector<TNetFichier*> fichiers = c.avecFichiers ? b->FichiersBase() : std::vector<TNetFichier*>{};
    EXPECT_EQ(NomsSeuls(TNetBase::ListerFichiersCompagnons(b->GetNomFichier(), c.extensions, c.exclure, fichiers)),
              c.attendus)
        << c.exclure << " " << c.extensions.size();
  }
}

TEST(FichiersBase, CopieDeLaBaseAvecSesCompagnons) {
  TDossierTemporaire dossier("copie_compagnons");
  const std::string d = dossier.Chemin() + "/";
  auto b = BaseCopieCreee(d + "Plan.tvq");
  CompagnonsEssai(d);
  RemplirFichier(d + "Copie.tvq", "une autre base");
  // With true the suffixes are those to leave out: Plan.txt follows the base under its new name
  // Copie.txt, and Plan.bak stays behind. The existing Copie.tvq is replaced.
  Ref<IResultat> e(b->CopierBaseAvecCompagnons(d + "Copie.tvq", TNetBase::GetSuffixesFichiersBase(), true));
  EXPECT_EQ(e.get(), nullptr) << MessagesDe(e.get());
  EXPECT_EQ(ContenuFichier(d + "Copie.tvq"), ContenuFichier(d + "Plan.tvq"));
  EXPECT_EQ(ContenuFichier(d + "Copie.txt"), "notes");
  EXPECT_FALSE(ExisteFichierEssai(d + "Copie.bak"));
  // A folder in the way is an error, and nothing is copied.
  ASSERT_EQ(::mkdir((d + "Dossier.tvq").c_str(), 0700), 0);
  Ref<IResultat> f(b->CopierBaseAvecCompagnons(d + "Dossier.tvq", TNetBase::GetSuffixesFichiersBase(), true));
  ASSERT_NE(f.get(), nullptr);
  EXPECT_EQ(f->GetMessage(), "Impossible de créer le fichier " + d + "Dossier.tvq");
  // The companions are not copied when the base itself could not be.
  EXPECT_FALSE(ExisteFichierEssai(d + "Dossier.txt"));
}

// Records what an archive receives.
class TCompresseurEnregistreurEssai : public TCompresseurZip {
 public:
  using TCompresseurZip::TCompresseurZip;
  void SetNomArchive(const std::string& nom) override { nom_ = nom; }
  void AjouterFichier(const std::string& nom) override { entrees.push_back("fichier " + NomSeul(nom)); }
  bool AjouterFlux(TStream& flux, const std::string& nom) override {
    // The size is recorded for a stream, which has no path to go back to; comparing it with the
    // file's size shows that the whole base was handed over.
    entrees.push_back("flux " + NomSeul(nom) + " " + std::to_string(flux.Size()));
    return true;
  }
  static std::string NomSeul(const std::string& c) { return c.substr(c.find_last_of('/') + 1); }
  std::vector<std::string> entrees;
  std::string nom_;
};

std::unique_ptr<TCompresseurEnregistreurEssai> ArchiveEssai() {
  std::unique_ptr<TCompresseurEnregistreurEssai> c(Nouveau<TCompresseurEnregistreurEssai>("essai.zip"));
  // The unique_ptr owns the object, so the count of references falling to zero must not delete it
  // as well.
  c->SetLibererAZero(false);
  return c;
}

// Stands for the hook of the attached files. It adds its own entry and takes the .jnt files out of
// compagnons, which the caller archives afterwards; they would otherwise go in twice.
bool JointsEssai(TNetBase&, TCompresseurZip& archive, std::vector<std::string>& compagnons) {
  archive.AjouterFichier("/joints/Plan/Images/logo.png");
  compagnons.erase(std::remove_if(compagnons.begin(), compagnons.end(),
                                  [](const std::string& c) { return c.ends_with(".jnt"); }),
                   compagnons.end());
  return true;
}

TEST(FichiersBase, CeQuUneArchiveRecoit) {
  TDossierTemporaire dossier("archive");
  const std::string d = dossier.Chemin() + "/";
  auto b = BaseCopieCreee(d + "Plan.tvq");
  for (const char* n : {"Plan.bak", "Plan.txt", "Plan.jnt"}) RemplirFichier(d + n, "x");
  const std::string taille = std::to_string(ContenuFichier(d + "Plan.tvq").size());
  const auto& suffixes = TNetBase::GetSuffixesFichiersBase();

  auto a = ArchiveEssai();
  EXPECT_TRUE(b->ZipperBase(*a, suffixes, true));
  // The open base goes in first, as a stream, followed by its companions by path. Plan.bak is left
  // out by its suffix.
  EXPECT_EQ(a->entrees, (Noms{"flux Plan.tvq " + taille, "fichier Plan.jnt", "fichier Plan.txt"}));

  a = ArchiveEssai();
  // Works from the name alone, without an open base: Plan.tvq is then a file like the others and
  // takes its place in their order.
  EXPECT_TRUE(TNetBase::ArchiverFichiersBase(d + "Plan.tvq", *a, true, suffixes));
  EXPECT_EQ(a->entrees, (Noms{"fichier Plan.jnt", "fichier Plan.tvq", "fichier Plan.txt"}));

  // The attached files come through their hook, which also takes its own
  // files out of the companions.
  TArchivageFichiersJoints avant = InstallerArchivageFichiersJoints(&JointsEssai);
  a = ArchiveEssai();
  EXPECT_TRUE(b->ArchiverBase(*a, suffixes, true));
  InstallerArchivageFichiersJoints(avant);
  EXPECT_EQ(a->entrees, (Noms{"fichier logo.png", "flux Plan.tvq " + taille, "fichier Plan.txt"}));

  // A closed base file is not added: the archive is incomplete.
  b->FermerFichiers();
  a = ArchiveEssai();
  // Here the extensions are those wanted. The answer false concerns the base; the companion is
  // archived nevertheless.
  EXPECT_FALSE(b->ZipperBase(*a, {".txt"}, false));
  EXPECT_EQ(a->entrees, (Noms{"fichier Plan.txt"}));
}

TEST(FichiersBase, EnregistrerUneCopieEcritLesDonneesCourantes) {
  TDossierTemporaire dossier("copie_sous");
  const std::string d = dossier.Chemin() + "/";
  auto b = BaseCopieCreee(d + "Plan.tvq");
  CompagnonsEssai(d);
  const std::string sauve = ContenuFichier(d + "Plan.tvq");
  // A change not saved yet goes into the copy, not into the base's file.
  CreerLieu(b->lieux, "Lille", 59);
  // The same file under three spellings: as it is, in capitals and without its extension. Each
  // must be recognised as the source, or the base would be written over itself.
  for (const char* meme : {"Plan.tvq", "PLAN.TVQ", "Plan"}) {
    Ref<IResultat> e(b->EnregistrerUneCopieSous(d + meme, TNetBase::GetSuffixesFichiersBase(), true, false));
    ASSERT_NE(e.get(), nullptr) << meme;
    EXPECT_EQ(e->GetMessage(), "Appel EnregistrerUneCopieSous avec même fichier que la base source");
  }
  RemplirFichier(d + "Copie.tvq", "une autre base");
  RemplirFichier(d + "Copie.bak", "sauvegarde de la copie");
  struct Cas {
    const char* nom;
    bool supprimer;
    bool bakGarde;
  };
  // The cases build on one another. The first replaces Copie.tvq and leaves its .bak, the second
  // asks for old files to be removed and the .bak goes. Neuve has none, since Plan.bak is not
  // among the companions copied.
  for (const Cas& c : {Cas{"Copie.tvq", false, true}, Cas{"Copie.tvq", true, false}, Cas{"Neuve.tvq", false, false}}) {
    SCOPED_TRACE(c.nom);
    Ref<IResultat> e(b->EnregistrerUneCopieSous(d + c.nom, TNetBase::GetSuffixesFichiersBase(), true, c.supprimer));
    EXPECT_EQ(e.get(), nullptr) << MessagesDe(e.get());
    // Lille was not saved in the base, so finding it shows that the copy is written from memory
    // and not from the file.
    EXPECT_EQ(NomsLieuxDuFichier(d + c.nom), (Noms{"Paris", "Lyon", "Lille"}));
    const std::string racine = std::string(c.nom).substr(0, std::string(c.nom).find('.'));
    EXPECT_EQ(ContenuFichier(d + racine + ".txt"), "notes");
    EXPECT_EQ(ExisteFichierEssai(d + racine + ".bak"), c.bakGarde);
  }
  // The base's own file and open state are untouched.
  EXPECT_EQ(ContenuFichier(d + "Plan.tvq"), sauve);
  EXPECT_TRUE(b->FichierControleOuvert());
  // Three places in memory against two in the file: making the copy did not save the base.
  EXPECT_EQ(b->lieux->NombreArticles(), 3u);
  EXPECT_EQ(NomsLieuxDuFichier(d + "Plan.tvq"), (Noms{"Paris", "Lyon"}));
  // A target that cannot be written is an error.
  Ref<IResultat> e(b->EnregistrerUneCopieSous(d + "absent/Copie.tvq", {}, false, false));
  EXPECT_NE(e.get(), nullptr);
}

TEST(FichiersBase, UneCopieInterrompueLaisseLAncienneCopieOuLaNouvelle) {
  TDossierTemporaire dossier("copie_tuee");
  const std::string d = dossier.Chemin() + "/";
  {
    // The inner block closes this base before its file is read as the reference. It holds 52
    // places: Paris, Lyon and the 50 added here.
    auto b = BaseCopieCreee(d + "Plan.tvq");
    for (int i = 0; i < 50; ++i) CreerLieu(b->lieux, "Lieu " + std::to_string(i), static_cast<uint32_t>(i));
    Ref<IResultat> r(b->Enregistrer(nullptr));
  }
  const std::string source = ContenuFichier(d + "Plan.tvq");
  // A fixed seed, so the random choices drawn from it are the same from one run to the next.
  std::mt19937 aleas(20261217);
  for (int essai = 0; essai < 12; ++essai) {
    // Every other run starts without a copy: the copy's file is then new.
    if (essai % 2 == 0) ::unlink((d + "Copie.tvq").c_str());
    // Copies the base, one place more each time, again and again.
    TuerEnfantAuTravail(
        aleas,
        [&] {
          // The base is opened read-only: the source has no reason to change, which is checked
          // after each interruption.
          auto b = BaseFichierVide();
          b->SetNomFichier(d + "Plan.tvq");
          b->OuvrirFichiers({GOF_LectureSeule}, 0);
          Ref<IResultat> r(b->Lire(nullptr, nullptr));
          return b;
        },
        [&](std::unique_ptr<TBaseFichierEssai>& b) {
          // The number of places grows by one with each copy, so successive copies differ and the
          // numbering gives each new place its own name.
          const uint32_t i = b->lieux->NombreArticles();
          CreerLieu(b->lieux, "Copie " + std::to_string(i), 1000 + i);
          Ref<IResultat> e(b->EnregistrerUneCopieSous(d + "Copie.tvq", {}, false, false));
        });
    // No copy at all is acceptable, as the process may have been stopped before the first one was
    // in place.
    if (ExisteFichierEssai(d + "Copie.tvq")) {
      const std::vector<std::string> lieux = NomsLieuxDuFichier(d + "Copie.tvq");
      // A complete copy has at least 53 places. A partial file fails here, as does an unreadable
      // one, whose list has the single entry "illisible".
      EXPECT_GT(lieux.size(), 50u) << "essai " << essai << " : " << (lieux.empty() ? "" : lieux[0]);
    }
    EXPECT_EQ(ContenuFichier(d + "Plan.tvq"), source) << "essai " << essai;
  }
}

TEST(FichiersBase, EnregistrerSousUnNomQuiNeDiffereQueParLaCasse) {
  TDossierTemporaire dossier("sous_casse");
  const std::string d = dossier.Chemin() + "/";
  // Overwriting is not granted, though the name leads to a file already there. A name that differs
  // by case alone means the base's own file, so this amounts to an ordinary save.
  TReponsesNomEssai reponses{{{d + "PLAN.TVQ", false}}, 0, {}};
  auto b = BaseCopieCreee(d + "Plan.tvq", &reponses);
  CreerLieu(b->lieux, "Lille", 59);
  Ref<IResultat> e(b->EnregistrerSous({}, nullptr, TNetBase::GetSuffixesFichiersBase(), true, d));
  EXPECT_EQ(e.get(), nullptr) << MessagesDe(e.get());
  EXPECT_EQ(b->GetNomFichier(), d + "Plan.tvq");
  // With nothing excluded and no file objects given, everything named after Plan is listed; a
  // second file PLAN.TVQ would show up here.
  EXPECT_EQ(NomsSeuls(TNetBase::ListerFichiersCompagnons(d + "Plan.tvq", {}, true, {})), (Noms{"Plan.tvq"}));
  EXPECT_EQ(NomsLieuxDuFichier(d + "Plan.tvq"), (Noms{"Paris", "Lyon", "Lille"}));
  EXPECT_EQ(reponses.dossiers, (Noms{d}));
  // State 14 must not remain once the operation is over, whether it succeeded, as here, or was
  // refused.
  EXPECT_FALSE(b->EstDansEtat(14));
}

TEST(FichiersBase, EnregistrerSousUnNouveauNom) {
  TDossierTemporaire dossier("sous_nouveau");
  const std::string d = dossier.Chemin() + "/";
  // The first answer cannot be opened: the name is asked again.
  ASSERT_EQ(::mkdir((d + "Dossier.tvq").c_str(), 0700), 0);
  // The first name is that of a folder and fails; the second is that of an existing file, with
  // leave to replace it. Both answers must have been used at the end.
  TReponsesNomEssai reponses{{{d + "Dossier.tvq", false}, {d + "Autre.tvq", true}}, 0, {}};
  auto b = BaseCopieCreee(d + "Plan.tvq", &reponses);
  b->gerer = true;
  // The current user belongs to the process and not to the base, and supplies the extension of the
  // parameter file. It is cleared further down for the tests that follow.
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("dupont"));
  b->valeur = "réglages";
  Ref<IResultat> p(b->EnregistrerParametresUtilisateur(nullptr));
  RemplirFichier(d + "Plan.txt", "notes");
  RemplirFichier(d + "Autre.1", "reste d'une autre base");
  RemplirFichier(d + "Autre.tvq", "une autre base");
  const std::string sauve = ContenuFichier(d + "Plan.tvq");
  // Added after the reference content was taken and not saved: it must appear in the new file
  // while the old one stays as it was.
  CreerLieu(b->lieux, "Lille", 59);
  Ref<IResultat> e(b->EnregistrerSous({}, nullptr, TNetBase::GetSuffixesFichiersBase(), true, d));
  EXPECT_EQ(e.get(), nullptr) << MessagesDe(e.get());
  EXPECT_EQ(reponses.suivante, 2u);
  EXPECT_EQ(b->GetNomFichier(), d + "Autre.tvq");
  EXPECT_TRUE(b->FichierControleOuvert());
  EXPECT_EQ(NomsLieuxDuFichier(d + "Autre.tvq"), (Noms{"Paris", "Lyon", "Lille"}));
  EXPECT_EQ(ContenuFichier(d + "Plan.tvq"), sauve);
  EXPECT_EQ(ContenuFichier(d + "Autre.txt"), "notes");
  const std::string login = BaseUtilisateurs().GetNomUtilisateurCourant();
  EXPECT_FALSE(login.empty());
  // The user's parameters follow the base to its new name, with the user's name still as
  // extension.
  EXPECT_EQ(ContenuFichier(d + "Autre." + login), ContenuFichier(d + "Plan." + login));
  BaseUtilisateurs().EffacerUtilisateurCourant();
  // Overwriting cleaned up what the old base of that name left.
  EXPECT_FALSE(ExisteFichierEssai(d + "Autre.1"));
  EXPECT_FALSE(b->EstDansEtat(14));
  // The base goes on in its new file.
  CreerLieu(b->lieux, "Nice", 6);
  // An ordinary save after the change of name: Nice goes to Autre.tvq and Plan.tvq keeps its first
  // two places.
  Ref<IResultat> r(b->Enregistrer(nullptr));
  EXPECT_EQ(NomsLieuxDuFichier(d + "Autre.tvq"), (Noms{"Paris", "Lyon", "Lille", "Nice"}));
  EXPECT_EQ(ContenuFichier(d + "Plan.tvq"), sauve);
}

TEST(FichiersBase, EnregistrerSousRefuseParLUtilisateur) {
  TDossierTemporaire dossier("sous_refus");
  const std::string d = dossier.Chemin() + "/";
  // There are no answers, so the first question is already a refusal. It reaches the caller as an
  // exception, and the base stays open under its old name.
  TReponsesNomEssai reponses;
  auto b = BaseCopieCreee(d + "Plan.tvq", &reponses);
  EXPECT_THROW(Ref<IResultat>(b->EnregistrerSous({}, nullptr, {}, false, d)), EExceptionAbandonUtilisateur);
  EXPECT_EQ(b->GetNomFichier(), d + "Plan.tvq");
  EXPECT_TRUE(b->FichierControleOuvert());
  EXPECT_FALSE(b->EstDansEtat(14));
}

TEST(FichiersBase, SupprimerLaBaseNettoieSesFichiers) {
  TDossierTemporaire dossier("nettoyage");
  const std::string d = dossier.Chemin() + "/";
  auto b = BaseCopieCreee(d + "Plan.tvq");
  // Extensions of one to three characters are cleaned up, .SPR in capitals included. Longer ones
  // such as .abcdef and .tvq2 stay, as do the files of other names.
  for (const char* n : {"Plan.bak", "Plan.SPR", "Plan.1", "Plan.ab", "Plan.abcdef", "Plan.tvq2", "Autre.bak",
                        "cible.dat"})
    RemplirFichier(d + n, "x");
  ASSERT_EQ(::mkdir((d + "Plan.d").c_str(), 0700), 0);
  // The link's short extension would qualify it for removal. Both the link and its target must
  // stay, like the folder made above.
  ASSERT_EQ(::symlink((d + "cible.dat").c_str(), (d + "Plan.x").c_str()), 0);
  b->FermerFichiers();
  EXPECT_TRUE(b->SupprimerBase());
  for (const char* parti : {"Plan.tvq", "Plan.bak", "Plan.SPR", "Plan.1", "Plan.ab"})
    EXPECT_FALSE(ExisteFichierEssai(d + parti)) << parti;
  for (const char* garde : {"Plan.abcdef", "Plan.tvq2", "Autre.bak", "cible.dat", "Plan.d", "Plan.x"})
    EXPECT_TRUE(ExisteFichierEssai(d + garde)) << garde;
  EXPECT_EQ(ContenuFichier(d + "cible.dat"), "x");
}

TEST(FichiersBase, LesParametresUtilisateurDansLeurFichier) {
  TDossierTemporaire dossier("parametres_utilisateur");
  const std::string d = dossier.Chemin() + "/";
  BaseUtilisateurs().DefinirUtilisateurCourant(CrypterIdentifiant("dupont"));
  auto b = BaseCopieCreee(d + "Plan.tvq");
  const std::string fichier = b->GetNomFichierParametresUtilisateur();
  EXPECT_EQ(fichier, d + "Plan." + BaseUtilisateurs().GetNomUtilisateurCourant());
  // There is no file yet, so the defaults are set, once.
  b->ChargerParametresUtilisateur(nullptr);
  EXPECT_EQ(b->initialisations, 1);
  b->valeur = "réglages";
  Ref<IResultat> e(b->EnregistrerParametresUtilisateur(nullptr));
  EXPECT_EQ(e.get(), nullptr);
  // Emptied so that the value found afterwards can come from nowhere but the file.
  b->valeur.clear();
  b->ChargerParametresUtilisateur(nullptr);
  EXPECT_EQ(b->valeur, "réglages");
  // Still 1: parameters read from their file do not go through the defaults first.
  EXPECT_EQ(b->initialisations, 1);
  // An unreadable file leaves what the caller had.
  RemplirFichier(fichier, "\x05");
  b->valeur = "avant";
  b->ChargerParametresUtilisateur(nullptr);
  // Unlike the stream version, which returns to the defaults on failure, loading from the file
  // keeps the current value.
  EXPECT_EQ(b->valeur, "avant");
  BaseUtilisateurs().EffacerUtilisateurCourant();
}

TEST(FichiersBase, LesParametresUtilisateurDansUnFlux) {
  TDossierTemporaire dossier("parametres_flux");
  auto b = BaseCopieCreee(dossier.Chemin() + "/Plan.tvq");
  b->valeur = "réglages";
  TMemoryStream flux;
  EXPECT_EQ(Ref<IResultat>(b->EcrireInfosUtilisateurDansStream(flux)).get(), nullptr);
  // One size-prefixed stream value holding the string.
  ASSERT_EQ(flux.Size(), 4 + 4 + 8);
  b->valeur.clear();
  flux.SetPosition(0);
  EXPECT_EQ(Ref<IResultat>(b->LireInfosUtilisateurDansStream(flux, nullptr)).get(), nullptr);
  EXPECT_EQ(b->valeur, "réglages");
  // A successful reading from the stream does not set the defaults either.
  EXPECT_EQ(b->initialisations, 0);

  struct Cas {
    const char* quoi;
    std::string valeur;  // the stream value's content
    const char* message;
  };
  // An empty value is not an error and simply means the defaults. A single byte is too short for
  // the 4-byte length of a string, so that reading fails. The last value holds zero bytes, hence
  // its explicit size of 9: 4 for the length and 5 for "lever".
  const Cas cas[] = {
      {"valeur vide", "", nullptr},
      {"valeur illisible", "\x05", "paramètres illisibles"},
      {"lecture qui lève", std::string("\x05\0\0\0lever", 9), "Exception (paramètres refusés) en lisant les paramètres utilisateurs."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    TMemoryStream contenu, f;
    contenu.Write(c.valeur.data(), static_cast<int32_t>(c.valeur.size()));
    // Wraps the content with its size, the form in which LireInfosUtilisateurDansStream expects
    // the value.
    TBinaryFormatterWithSize(&f).EcrireFlux(contenu);
    f.SetPosition(0);
    const int avant = b->initialisations;
    b->valeur = "x";
    Ref<IResultat> r(b->LireInfosUtilisateurDansStream(f, nullptr));
    // In all three cases the defaults are set exactly once, and they replace the "x" that was
    // there before.
    EXPECT_EQ(b->initialisations, avant + 1);
    EXPECT_EQ(b->valeur, "défaut");
    if (!c.message) {
      EXPECT_EQ(r.get(), nullptr) << MessagesDe(r.get());
      continue;
    }
    ASSERT_NE(r.get(), nullptr);
    // The main message names the method whatever went wrong; the cause is found among the other
    // messages.
    EXPECT_EQ(r->GetMessage(), "TNetBase.LireInfosUtilisateurDansStream");
    EXPECT_NE(MessagesDe(r.get()).find(c.message), std::string::npos) << MessagesDe(r.get());
  }
}

}  // namespace
}  // namespace tq::essai
