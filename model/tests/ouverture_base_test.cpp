// What the timetable base decides on opening, on missing files and when it
// is saved under a new name; the hooks of the layers above; the record of the
// last test runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/core/ressources.h"
#include "base/dialogue/message.h"
#include "base/fichiers/dossier.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "model/base/contexte_modele.h"
#include "model/base/crochets_modele.h"
#include "model/base/documents_joints.h"
#include "model/base/ouverture_base.h"
#include "net/ordres/exceptions_reseau.h"

namespace tq {
namespace {

// Answers three fixed keys and refuses the rest, so the messages the tests expect depend on the
// formats written here and not on the program's real texts.
struct TTraducteurOuverture : ITraducteur {
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle == "SupNetBasesVersionNonRelue") t = "Programme %s ; base %s ; au plus %s";
    else if (cle == "SupPreferenceFichiersmanquants") t = "%s fichier(s) manquant(s)";
    else if (cle == "SupFichiEnregistrerSous") t = "Enregistrer sous";
    else return false;
    return true;
  }
};

// The name passes through ChaineVersChaineCourte because Nom is a short string. Value
// initialisation leaves fields not set below at zero.
TypeVersion VersionOuverture(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build,
                             const std::string& nom = "") {
  TypeVersion v{};
  v.Nom = ChaineVersChaineCourte(nom);
  v.Majeur = majeur;
  v.Mineur = mineur;
  v.Release = release;
  v.Build = build;
  return v;
}

// Stand-ins of the formatter classes, known by name only.
const TClasseInfo kClasseSMPMulti{"TSupFormatterSMPMultiFichier", nullptr, nullptr};
// Has no link to kClasseSMPMulti, which makes it the SMP class whose version 3 bases are still
// accepted below.
const TClasseInfo kClasseSMPMono{"TSupFormatterSMPMonoFichier", nullptr, nullptr};
// The second member points to the parent class, so a check that compared the class itself and
// ignored its ancestors would fail on this one.
const TClasseInfo kClasseDeriveeSMPMulti{"TFormatterDerive", &kClasseSMPMulti, nullptr};

// The answer is -1 for a refused base, 1 for an accepted one and 0 when the class is not one the
// rule covers. An error object comes with -1 and in no other case.
TEST(OuvertureBase, VersionsDesBasesSmp) {
  TTraducteurOuverture traducteur;
  // The previous translator is kept and put back at the end, because the installed one is a local
  // object and its pointer would dangle after the test.
  ITraducteur* avant = InstallerTraducteur(&traducteur);
  const TypeVersion programme = VersionOuverture(7, 0, 7, 5, "TAVERNOQUILIX");
  struct Cas {
    TClasse classe;
    TypeVersion stockee;
    int32_t attendu;
  };
  const Cas cas[] = {
      {&kClasseSMPMulti, VersionOuverture(3, 9, 9, 9), -1},
      {&kClasseDeriveeSMPMulti, VersionOuverture(3, 0, 0, 0), -1},
      {&kClasseSMPMulti, VersionOuverture(4, 0, 0, 0), 1},
      {&kClasseSMPMono, VersionOuverture(3, 0, 0, 0), 1},
      {nullptr, VersionOuverture(3, 0, 0, 0), 0},
      {TObject::ClasseStatique(), VersionOuverture(3, 0, 0, 0), 0},
  };
  for (const Cas& c : cas) {
    TErreur* erreur = nullptr;
    EXPECT_EQ(VerifierVersionLectureTQ(c.classe, c.stockee, programme, erreur), c.attendu)
        << (c.classe ? c.classe->Nom : "none") << " " << c.stockee.Majeur;
    // Holds the returned error for the rest of the turn, so the message can be read below and the
    // object is released afterwards. It is null for accepted versions.
    Ref<IResultat> garde(erreur);
    EXPECT_EQ(erreur != nullptr, c.attendu == -1);
    if (erreur) {
      EXPECT_EQ(erreur->GetMessage(), "Programme TAVERNOQUILIX  7.0 ; base " + VersionVersChaine(c.stockee, false, 2, "") +
                                          " ; au plus TAVERNOQUILIX  6.0");
    }
  }
  InstallerTraducteur(avant);
}

// Zero missing files raises no question. Otherwise Yes lets the read go on, while No or the Escape
// answer ends it with an exception.
TEST(OuvertureBase, FichiersManquantsSansReponseOuiAbandonnentLaLecture) {
  EXPECT_NO_THROW(ConfirmerFichiersManquants(0));
  // Headless, the box answers its Escape button.
  try {
    ConfirmerFichiersManquants(2);
    ADD_FAILURE() << "read not abandoned";
  } catch (EExceptionAbandonLecture& e) {
    // Callers can tell this abandonment by code 6, and the exception carries no result object to
    // display.
    EXPECT_EQ(e.Code(), 6);
    EXPECT_FALSE(e.GetResultat());
  }
  // The presentation hook captures this variable by reference, so assigning it later changes the
  // answer without installing the hook again.
  int reponse = kResultatOui;
  InstallerPresentationMessage([&](bool, std::string_view, std::string_view, TGenreMessage, TBoutonsMessage,
                                   IControle*, int, int, int, bool) { return reponse; });
  EXPECT_NO_THROW(ConfirmerFichiersManquants(1));
  reponse = kResultatNon;
  EXPECT_THROW(ConfirmerFichiersManquants(1), EExceptionAbandonLecture);
  // The hook refers to a local variable and must be removed before the test returns.
  InstallerPresentationMessage(nullptr);
}

// The process number keeps simultaneous runs apart. Any leftover folder of the same name is
// deleted first, so the caller starts with an empty one.
std::string DossierEssaiOuverture(const std::string& nom) {
  std::string d = ::testing::TempDir() + "ouverture_" + nom + "_" + std::to_string(getpid());
  TDirectory::Supprimer(d, true);
  TDirectory::Creer(d);
  return d;
}

// The temporary stream is closed at the end of the statement, so the content is on disk before the
// caller goes on.
void EcrireFichierOuverture(const std::string& chemin, const std::string& contenu) {
  std::ofstream(chemin, std::ios::binary) << contenu;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string LireFichierOuverture(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(OuvertureBase, ChoixDuNomSousLequelEnregistrer) {
  TTraducteurOuverture traducteur;
  ITraducteur* avant = InstallerTraducteur(&traducteur);
  const std::string dossier = DossierEssaiOuverture("nom");
  EcrireFichierOuverture(dossier + "/existe.tvq", "x");
  std::string nom;
  // Starts at true so that the check after the cancelled call proves the function sets it to
  // false.
  bool ecraser = true;
  // No dialog: cancelled.
  EXPECT_FALSE(ChoisirNomFichierTQ("", "/autre/planning.base", dossier, nom, ecraser));
  EXPECT_FALSE(ecraser);

  TDialogueEnregistrement vu;
  std::string choix;
  // Stands for the user at the save dialog. The copy is taken before the name is replaced, so vu
  // keeps what the dialog was offered; an empty choice means cancel.
  CrochetsModele().DialogueEnregistrement = [&](TDialogueEnregistrement& d) {
    vu = d;
    d.NomFichier = choix;
    return !choix.empty();
  };
  int reponse = kResultatNon;
  InstallerPresentationMessage([&](bool, std::string_view, std::string_view, TGenreMessage, TBoutonsMessage,
                                   IControle*, int, int, int, bool) { return reponse; });
  struct Cas {
    const char* choix;
    int reponse;
    bool accepte, ecrase;
    std::string nom;
  };
  // The extension .tvq is added when the typed name has none: "nouveau" becomes nouveau.tvq but
  // nouveau.bak stays. The question matters only for a file already there: "existe" becomes
  // existe.tvq, which exists, so No refuses it and Yes accepts it with the overwrite flag set.
  const Cas cas[] = {
      {"", kResultatOui, false, false, ""},
      {"nouveau", kResultatNon, true, false, dossier + "/nouveau.tvq"},
      {"nouveau.bak", kResultatNon, true, false, dossier + "/nouveau.bak"},
      {"existe", kResultatNon, false, false, dossier + "/existe.tvq"},
      {"existe.tvq", kResultatOui, true, true, dossier + "/existe.tvq"},
  };
  for (const Cas& c : cas) {
    choix = c.choix;
    reponse = c.reponse;
    EXPECT_EQ(ChoisirNomFichierTQ("", "/autre/planning.base", dossier, nom, ecraser), c.accepte) << c.choix;
    EXPECT_EQ(ecraser, c.ecrase) << c.choix;
    // The name is compared for accepted choices only; after a refusal its content is left open.
    if (c.accepte) {
      EXPECT_EQ(nom, c.nom);
    }
  }
  // vu holds the last call of the loop. The offered name comes from "/autre/planning.base": its
  // folder is dropped and its extension replaced, giving planning.tvq. With an empty first
  // argument the dialog opens in the third one.
  EXPECT_EQ(vu.Titre, "Enregistrer sous");
  EXPECT_EQ(vu.NomFichier, "planning.tvq");
  EXPECT_EQ(vu.Dossier, dossier);
  choix = "x";
  // A first argument that is not empty takes precedence over the default folder.
  ChoisirNomFichierTQ("/ailleurs", "planning.tvq", dossier, nom, ecraser);
  EXPECT_EQ(vu.Dossier, "/ailleurs");

  // Both hooks capture local variables and are global, so they are removed before the test ends.
  CrochetsModele().DialogueEnregistrement = nullptr;
  InstallerPresentationMessage(nullptr);
  InstallerTraducteur(avant);
}

TEST(DocumentsJoints, LaCopieRemplaceLaCibleSeulementQuandElleEstComplete) {
  const std::string racine = DossierEssaiOuverture("documents");
  // The folder is the file's path without its extension; a name without one comes back unchanged.
  EXPECT_EQ(DossierDocumentsJoints(racine + "/planning.tvq"), racine + "/planning");
  EXPECT_EQ(DossierDocumentsJoints("planning"), "planning");

  const std::string source = racine + "/ancien", cible = racine + "/nouveau";
  // The parent folder "ancien" does not exist yet, so this call has to create both levels.
  TDirectory::Creer(source + "/Professeurs");
  EcrireFichierOuverture(source + "/Professeurs/cv.pdf", "cv");
  EcrireFichierOuverture(source + "/lettre.doc", "lettre");
  TDirectory::Creer(cible);
  // Exists in the target alone, to show that the old content is replaced and not merged with the
  // copy.
  EcrireFichierOuverture(cible + "/perime.txt", "vieux");

  int copies = 0;
  EXPECT_EQ(RemplacerDossierParCopie(source, cible, [&] { ++copies; }), "");
  // The callback runs once per copied file; the subfolder Professeurs is not counted.
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(LireFichierOuverture(cible + "/Professeurs/cv.pdf"), "cv");
  EXPECT_EQ(LireFichierOuverture(cible + "/lettre.doc"), "lettre");
  EXPECT_FALSE(TDirectory::Existe(cible + "/perime.txt") || std::ifstream(cible + "/perime.txt").good());
  // Nothing is left beside the target.
  EXPECT_EQ(TDirectory::NombreFichiersRecursif(racine), 4);

  // A file that cannot be copied: the target stays as it was.
  ASSERT_EQ(::symlink("/nulle/part", (source + "/casse.lnk").c_str()), 0);
  // The text changes before the failing copy, so a target touched halfway would read "changee"
  // instead of "lettre". The link points nowhere: it is listed with the folder but cannot be read.
  EcrireFichierOuverture(source + "/lettre.doc", "changee");
  const std::string erreur = RemplacerDossierParCopie(source, cible, nullptr);
  EXPECT_NE(erreur.find("Copie incomplète"), std::string::npos) << erreur;
  EXPECT_EQ(LireFichierOuverture(cible + "/lettre.doc"), "lettre");
  EXPECT_EQ(LireFichierOuverture(cible + "/Professeurs/cv.pdf"), "cv");
  ::unlink((source + "/casse.lnk").c_str());

  // No source folder: no target folder either.
  EXPECT_EQ(RemplacerDossierParCopie(racine + "/absent", cible, nullptr), "");
  // An absent source counts as a success with an empty message, and the existing target is removed
  // with its files.
  EXPECT_FALSE(TDirectory::Existe(cible));
  TDirectory::Supprimer(racine, true);
}

// Without a hook, the services that return a Boolean give false, those that return nothing do
// nothing, and the typology comes back as its first argument, here 12 and not 4. Once installed,
// the hook's own answer is returned.
TEST(CrochetsModele, AbsentsPuisInstalles) {
  TypeDomaine semaines{};
  EXPECT_FALSE(CreerCiviliteParService("M."));
  EXPECT_FALSE(CreerMatiereParService("MATH", "Mathématiques"));
  EXPECT_FALSE(SupprimerApportMatiereCourantParService());
  EXPECT_FALSE(TraiterPromotionServeur("x", 3));
  EXPECT_EQ(ModifierTypologieCoursParService(12, 4, semaines), 12u);
  EXPECT_NO_THROW(ViderCoursEvalues(nullptr));
  EXPECT_NO_THROW(CreerServices(nullptr, nullptr, kServicesSansGestionProxies));

  std::string vu;
  CrochetsModele().Client.CreerMatiere = [&](const std::string& code, const std::string& libelle) {
    vu = code + "/" + libelle;
    return true;
  };
  CrochetsModele().Client.ModifierTypologieCours = [](uint32_t, uint32_t, const TypeDomaine&) { return 99u; };
  int vidages = 0;
  // Starts at true, so false afterwards proves that the hook ran and received the null base.
  bool avecBase = true;
  CrochetsModele().Evaluateur.ViderCoursEvalues = [&](TSupNetBase* b) {
    ++vidages;
    avecBase = b != nullptr;
  };
  EXPECT_TRUE(CreerMatiereParService("MATH", "Maths"));
  EXPECT_EQ(vu, "MATH/Maths");
  EXPECT_EQ(ModifierTypologieCoursParService(12, 4, semaines), 99u);
  ViderCoursEvalues(nullptr);
  EXPECT_EQ(vidages, 1);
  EXPECT_FALSE(avecBase);
  // Assigning an empty structure removes all the hooks at once. They capture locals of this test
  // and would otherwise outlive them.
  CrochetsModele() = TCrochetsModele{};
  EXPECT_FALSE(CreerMatiereParService("MATH", "Maths"));
}

// The record is written, checked byte by byte, read back into a second context, then read again
// after being cut short.
TEST(ContexteModele, EnregistrementDesDerniersTests) {
  TContexteModele contexte;
  TInfosDerniereVerification& infos = contexte.InfosDerniereVerification();
  infos.DateDerniereVerification = 45000.5;
  infos.DateDerniereVerificationSansAnomalie = 44999.25;
  infos.NombreAnomaliesCours = 3;
  // Two different bytes, so the checks on the stream reveal their order.
  infos.NombreAnomaliesRessources = 0x0102;
  TMemoryStream flux;
  {
    std::unique_ptr<TBinaryFormatter> ecrivain(Nouveau<TBinaryFormatter>(&flux, false));
    contexte.EcrireInfosDerniereVerification(ecrivain.get());
  }
  // Two dates of 8 bytes and two counts of 2 bytes: 8 + 8 + 2 + 2 = 20.
  ASSERT_EQ(flux.GetSize(), 20);
  const uint8_t* o = reinterpret_cast<const uint8_t*>(flux.Memory());
  // The counts follow the dates from byte 16, low byte first: 3 lies at 16, and 0x0102 gives 2 at
  // 18 and 1 at 19.
  EXPECT_EQ(o[16], 3);
  EXPECT_EQ(o[18], 2);
  EXPECT_EQ(o[19], 1);

  TContexteModele relu;
  // Writing left the position at the end, and the reader starts from the current position.
  flux.SetPosition(0);
  {
    std::unique_ptr<TBinaryFormatter> lecteur(Nouveau<TBinaryFormatter>(&flux, false));
    EXPECT_TRUE(relu.LireInfosDerniereVerification(lecteur.get()));
  }
  EXPECT_EQ(relu.InfosDerniereVerification().DateDerniereVerification, 45000.5);
  EXPECT_EQ(relu.InfosDerniereVerification().DateDerniereVerificationSansAnomalie, 44999.25);
  EXPECT_EQ(relu.InfosDerniereVerification().NombreAnomaliesRessources, 0x0102);

  // A short record changes nothing.
  flux.SetSize(18);
  // The 18 bytes kept still hold both dates and the first count; the cut takes away the last
  // count, and that is enough for the read to return false.
  flux.SetPosition(0);
  {
    std::unique_ptr<TBinaryFormatter> lecteur(Nouveau<TBinaryFormatter>(&flux, false));
    EXPECT_FALSE(contexte.LireInfosDerniereVerification(lecteur.get()));
  }
  EXPECT_EQ(contexte.InfosDerniereVerification().NombreAnomaliesCours, 3);
  contexte.ViderInfosDerniereVerification();
  EXPECT_EQ(contexte.InfosDerniereVerification().DateDerniereVerification, 0);
  EXPECT_EQ(contexte.InfosDerniereVerification().NombreAnomaliesRessources, 0);
}

}  // namespace
}  // namespace tq
