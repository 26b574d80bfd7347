// The attached-file store on real files: the record against the Python
// codec and hashlib, the SQL row, the refused paths, each operation and its
// failure codes (an outside edit, delete or hold), the copies of
// "_SysTransaction" brought back by a read of an unsaved base, the purge of
// unnamed files after each read, and the files following a save under a new
// name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/digests/hexa.h"
#include "base/fichiers/fichier.h"
#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "model/entities/fichier_externe.h"
#include "model/tests/modele_essai.h"
#include "platform/fichiers/fichier_partage.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

using namespace essai;

// The folder names of the three kinds.
struct TTraducteurFichiersExternes : ITraducteur {
  TTraducteurFichiersExternes() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurFichiersExternes() override { InstallerTraducteur(avant); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    if (cle == "SupDocJointNomRepartoire") t = "Documents";
    else if (cle == "SupLettreTypeNomRepartoire") t = "Lettres";
    else if (cle == "SupCourrierEnvoyeNomRepartoire") t = vide ? "" : "Courriers";
    else return false;
    return true;
  }
  ITraducteur* avant;
  bool vide = false;
};

// Kind 2 and kind 3 purged after each read; the name a save under a new name
// takes.
class TBaseFichiersExternesEssai : public TBaseModeleEssai {
 public:
  TQ_CLASSE(TBaseFichiersExternesEssai, TBaseModeleEssai)
  using TBaseModeleEssai::TBaseModeleEssai;
  TNetBase* CreerSemblable() override { return new TBaseFichiersExternesEssai(Index()); }
  void ConfigurerGenreFichierExterne(TInfosGenreFichierExterne& infos) override {
    if (infos.Genre != kGenreDocumentJoint) infos.Options |= kOptionPurgerDossierGenre;
  }
  bool ChoisirNomFichier(const std::string&, std::string& nom, bool& ecraser) override {
    nom = NomCible();
    ecraser = false;
    return true;
  }
  static std::string& NomCible() {
    static std::string n;
    return n;
  }
};

std::unique_ptr<TMemoryStream> FluxFE(const std::string& octets) {
  auto f = std::make_unique<TMemoryStream>();
  f->Write(octets.data(), static_cast<int32_t>(octets.size()));
  f->SetPosition(3 % (octets.size() + 1));
  return f;
}

// The file written outside the store, its folders made.
void EcrireFichierFE(const std::string& chemin, const std::string& contenu) {
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
  RemplirFichier(chemin, contenu);
}

std::string TexteDe(TMemoryStream& f) { return std::string(f.Memory(), static_cast<size_t>(f.GetSize())); }

// The code of the store's result raised by f; -1 for another result, -2
// when nothing was raised.
template <class F>
int CodeLeve(F f) {
  try {
    f();
  } catch (EResultat& e) {
    Ref<IResultatFichierExterne> r = Interroger<IResultatFichierExterne>(e.GetResultat());
    return r ? r->GetCode() : -1;
  }
  return -2;
}

class FichiersExternes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dossier.Chemin().empty());
    nom = dossier.Chemin() + "/Plan.tvq";
    base = Ouvrir(true);
    ASSERT_NE(t(), nullptr);
  }
  std::unique_ptr<TBaseFichiersExternesEssai> Ouvrir(bool creer, const std::string& fichier = "") {
    auto b = std::make_unique<TBaseFichiersExternesEssai>();
    b->SetVersionBase(VersionModeleEssai(7, 0, 7, 5), true);
    b->CreerParametresBase();
    if (creer) {
      b->CreerBase(fichier.empty() ? nom : fichier, {GOF_LectureEcriture}, nullptr);
    } else {
      EXPECT_TRUE(b->SetNomFichier(fichier.empty() ? nom : fichier));
      b->OuvrirFichiers({GOF_LectureEcriture}, 0);
      Ref<IResultat> r(b->Lire(nullptr, nullptr));
      EXPECT_FALSE(r && r->EstErreur()) << TexteResultatDetaille(r.get());
    }
    return b;
  }
  // The base closed and read again from its file, unsaved changes lost.
  void Relire() {
    base->FermerFichiers();
    base.reset();
    base = Ouvrir(false);
  }
  TNetFichierExterne* t() { return TableFichiersExternesDe(base.get()); }
  uint32_t Ajouter(const std::string& chemin, const std::string& contenu, uint32_t genre = kGenreDocumentJoint) {
    uint32_t article = 0;
    t()->AjouterFichier(chemin, genre, article, *FluxFE(contenu));
    return article;
  }
  std::string Lire(uint32_t article) {
    std::unique_ptr<TMemoryStream> f;
    t()->LireFichier(article, f);
    return f ? TexteDe(*f) : "(none)";
  }
  std::string Sur(const std::string& relatif) { return dossier.Chemin() + "/Plan/" + relatif; }

  TTraducteurFichiersExternes traducteur;
  TDossierTemporaire dossier{"fichiers_externes"};
  std::string nom;
  std::unique_ptr<TBaseFichiersExternesEssai> base;
};

TEST_F(FichiersExternes, AddedFilesLieInTheirKindsFolderAndReadBackChecked) {
  const uint32_t a = Ajouter("12\\cv.txt", "Curriculum");
  ASSERT_NE(a, 0u);
  EXPECT_EQ(ContenuFichier(Sur("Documents/12/cv.txt")), "Curriculum");
  EXPECT_EQ(Lire(a), "Curriculum");
  std::string n, c;
  t()->GetNomFichier(a, n);
  t()->GetCheminRelatif(a, c);
  EXPECT_EQ(n, "cv.txt");
  EXPECT_EQ(c, "12\\cv.txt");
  EXPECT_TRUE(t()->ExisteFichier(kGenreDocumentJoint, "12\\CV.TXT"));
  EXPECT_FALSE(t()->ExisteFichier(kGenreLettreType, "12\\cv.txt"));

  // The record against the codec; the checksum against hashlib.
  TypeFichierExterneMemoire r{};
  ASSERT_TRUE(t()->LireArticle(a, r));
  std::string stocke(kTailleFichierExterneStocke, '\xEE');
  Ref<IResultat>(t()->EcrireEnregistrement(reinterpret_cast<const uint8_t*>(&r),
                                           reinterpret_cast<uint8_t*>(stocke.data()), 0, a));
  const std::string md5 = LignePythonModele("fichiers_externes.py", "md5 " + Sur("Documents/12/cv.txt"), "");
  EXPECT_EQ(LignePythonModele("fichiers_externes.py", "decode", ChaineEnHexa(stocke) + "\n"),
            std::to_string(r.Ident) + " 1 10 " + md5 + " 12\\cv.txt");
  TypeFichierExterneMemoire lu{};
  const std::string octets =
      HexaEnChaine(LignePythonModele("fichiers_externes.py", "encode", "9 3 5000000000 ABC lettres\\été.doc\n"));
  EXPECT_EQ(Ref<IResultat>(t()->LireEnregistrement(reinterpret_cast<const uint8_t*>(octets.data()),
                                                   reinterpret_cast<uint8_t*>(&lu), 0))
                .get(),
            nullptr);
  EXPECT_EQ(lu.Ident, 9u);
  EXPECT_EQ(lu.Genre, 3u);
  EXPECT_EQ(lu.Taille, 5000000000);
  EXPECT_EQ(lu.Checksum.Texte(), "ABC");
  EXPECT_EQ(lu.CheminRelatif.Texte(), "lettres\\été.doc");

  // The SQL row: a size beyond 32 bits is the largest the column holds.
  TStructureTable sql;
  ASSERT_TRUE(t()->DecrireStructureSQL({}, sql));
  t()->RemplirLigneSQL(sql, reinterpret_cast<const uint8_t*>(octets.data()));
  std::string ligne, v;
  for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
    sql.Champ(i)->GetValeurSQL(v);
    ligne += (i ? "|" : "") + sql.Champ(i)->Nom() + "=" + v;
  }
  EXPECT_EQ(ligne, "IDENT=9|GENRE=3|CHEMINRELATIF='lettres\\été.doc'|TAILLE=2147483647|CHECKSUM='ABC'");
  ASSERT_EQ(sql.Index().size(), 1u);
  EXPECT_EQ(sql.Index()[0]->Nom(), "IX_TVQ_FICHIEREXTERNE");
}

TEST_F(FichiersExternes, RefusedPathsWriteNothing) {
  const uint32_t a = Ajouter("x.txt", "x");
  const std::string refuses[] = {"",      "..\\x", "a\\..\\b", "/etc/x", "\\x",     "C:x",
                                 "c:\\x", "a\\\\b", "a/",      "a//b",   "..",      std::string("a\0b", 3)};
  for (const std::string& c : refuses) {
    SCOPED_TRACE(ChaineEnHexa(c));
    uint32_t article = 0;
    EXPECT_THROW(t()->AjouterFichier(c, kGenreDocumentJoint, article, *FluxFE("y")), EResultat);
    EXPECT_EQ(article, 0u);
    EXPECT_THROW(t()->RenommerFichier(a, c), EResultat);
  }
  EXPECT_EQ(t()->NombreArticles(), 1u);
  EXPECT_EQ(Lire(a), "x");
  EXPECT_FALSE(TFile::Existe(dossier.Chemin() + "/x"));
  EXPECT_FALSE(TFile::Existe(dossier.Chemin() + "/Plan/x"));
  // Another case of the same path is the same file: refused by the index.
  uint32_t article = 0;
  EXPECT_THROW(t()->AjouterFichier("X.TXT", kGenreDocumentJoint, article, *FluxFE("autre")), EResultat);
  EXPECT_EQ(Lire(a), "x");
  // A record whose path would leave its folder is never used on disk.
  TypeFichierExterneMemoire r{};
  ASSERT_TRUE(t()->LireArticle(a, r));
  r.CheminRelatif = TChaineCourte<255>::DepuisTexte("..\\..\\Plan.tvq");
  Ref<IResultat>(t()->ModifierArticle(a, &r));
  EXPECT_EQ(CodeLeve([&] { Lire(a); }), 1);
  EXPECT_THROW(t()->SupprimerFichier(a, true), EResultat);
  EXPECT_TRUE(TFile::Existe(nom));
}

TEST_F(FichiersExternes, OutsideChangesGiveTheirCodes) {
  const uint32_t a = Ajouter("a.txt", "abcdef"), b = Ajouter("b.txt", "b"), c = Ajouter("c.txt", "c");
  EcrireFichierFE(Sur("Documents/a.txt"), "abcdeF");  // same size, other bytes
  EcrireFichierFE(Sur("Documents/c.txt"), "cc");
  std::unique_ptr<TMemoryStream> f = FluxFE("reste");
  EXPECT_EQ(CodeLeve([&] { t()->LireFichier(a, f); }), 4);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(CodeLeve([&] { Lire(c); }), 4);
  std::filesystem::remove(Sur("Documents/b.txt"));
  EXPECT_EQ(CodeLeve([&] { Lire(b); }), 2);
  EXPECT_EQ(CodeLeve([&] { Lire(999); }), 6);
  // Held by another open that denies everything (the same as another process).
  const uint32_t d = Ajouter("d.txt", "d");
  TFichierPartage tenu;
  ASSERT_TRUE(tenu.Ouvrir(Sur("Documents/d.txt"), static_cast<TModeFichier>(fmOpenReadWrite | fmShareExclusive), false));
  EXPECT_EQ(CodeLeve([&] { Lire(d); }), 3);
  tenu.Fermer();
  EXPECT_EQ(Lire(d), "d");
  // Its lock companion is no file of the kind.
  std::vector<uint32_t> obsoletes;
  t()->GetFichiersObsoletesDuGenre(kGenreDocumentJoint, obsoletes);
  EXPECT_EQ(obsoletes, std::vector<uint32_t>{b});
  t()->GetFichiersObsoletesDuGenre(kGenreLettreType, obsoletes);
  EXPECT_TRUE(obsoletes.empty());
  EXPECT_FALSE(std::filesystem::exists(Sur("Lettres")));
}

// A file that cannot be written (here a folder holds its name) is the
// store's undetermined failure with the system's reason, nothing stored.
TEST_F(FichiersExternes, AFailedWriteIsTheStoresFailureWithItsReason) {
  const uint32_t a = Ajouter("a.txt", "a");
  std::filesystem::create_directories(Sur("Documents/pris.txt"));
  const auto raison = [](auto f) {
    try {
      f();
    } catch (EResultat& e) {
      Ref<IResultat> r = e.GetResultat();
      Ref<IResultatFichierExterne> code = Interroger<IResultatFichierExterne>(r);
      EXPECT_TRUE(code && code->GetCode() == 1);
      return r->NombreResultats() == 1 ? r->GetResultats()[0]->GetMessage() : std::string("(no reason)");
    }
    return std::string("(nothing raised)");
  };
  EXPECT_NE(raison([&] { Ajouter("pris.txt", "x"); }).find("pris.txt"), std::string::npos);
  EXPECT_EQ(t()->NombreArticles(), 1u);
  // The same for new content of a file whose name a folder took since.
  std::filesystem::remove(Sur("Documents/a.txt"));
  std::filesystem::create_directories(Sur("Documents/a.txt"));
  EXPECT_NE(raison([&] { t()->RemplacerFichier(a, *FluxFE("b"), false); }).find("a.txt"), std::string::npos);
}

TEST_F(FichiersExternes, RenameReplaceAndDelete) {
  const uint32_t a = Ajouter("1\\a.txt", "A");
  ASSERT_TRUE(std::filesystem::create_directories(Sur("Documents/2")));
  t()->RenommerFichier(a, "2\\b.txt");
  EXPECT_FALSE(TFile::Existe(Sur("Documents/1/a.txt")));
  EXPECT_EQ(Lire(a), "A");
  // A move into a folder that does not exist: code 8, nothing changed.
  EXPECT_EQ(CodeLeve([&] { t()->RenommerFichier(a, "3\\c.txt"); }), 8);
  std::string c;
  t()->GetCheminRelatif(a, c);
  EXPECT_EQ(c, "2\\b.txt");

  t()->RemplacerFichier(a, *FluxFE("nouveau"), false);
  EXPECT_EQ(Lire(a), "nouveau");
  // The restore flag writes the content and leaves the article as it was.
  t()->RemplacerFichier(a, *FluxFE("ancien!"), true);
  EXPECT_EQ(CodeLeve([&] { Lire(a); }), 4);

  // Deleting a file already gone: an error unless it may be missing.
  std::filesystem::remove(Sur("Documents/2/b.txt"));
  EXPECT_EQ(CodeLeve([&] { t()->SupprimerFichier(a, false); }), 9);
  EXPECT_TRUE(t()->ExisteArticle(a));
  t()->SupprimerFichier(a, true);
  EXPECT_FALSE(t()->ExisteArticle(a));
  const uint32_t b = Ajouter("b.txt", "B");
  t()->SupprimerFichier(b, false);
  EXPECT_FALSE(t()->ExisteArticle(b));
  EXPECT_FALSE(TFile::Existe(Sur("Documents/b.txt")));
  EXPECT_THROW(t()->SupprimerFichier(b, true), EResultat);
}

TEST_F(FichiersExternes, AnUnsavedBaseReadAgainFindsItsFilesAsSaved) {
  const uint32_t a = Ajouter("a.txt", "premier"), b = Ajouter("b.txt", "b");
  Ref<IResultat>(base->Enregistrer(nullptr));
  uint32_t ident = 0;
  ASSERT_TRUE(t()->GetIdentArticle(a, ident));
  t()->RemplacerFichier(a, *FluxFE("deuxième"), false);
  t()->RemplacerFichier(a, *FluxFE("troisième"), false);
  t()->SupprimerFichier(b, false);
  const uint32_t n = Ajouter("n.txt", "nouveau");
  // Only the first copy is kept.
  const std::string transaction = dossier.Chemin() + "/Plan/_SysTransaction/";
  EXPECT_EQ(ContenuFichier(transaction + std::to_string(ident)), "premier");
  EXPECT_EQ(Lire(a), "troisième");
  // Copies no article names, and one that is no number, go unread.
  EcrireFichierFE(transaction + "4242", "x");
  EcrireFichierFE(transaction + "nom", "x");
  EcrireFichierFE(dossier.Chemin() + "/Plan/Documents/n2.txt", "n2");

  Relire();
  EXPECT_EQ(Lire(a), "premier");
  EXPECT_EQ(Lire(b), "b");
  EXPECT_FALSE(t()->ExisteArticle(n) && t()->ExisteFichier(kGenreDocumentJoint, "n.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(transaction));
  // Kind 1 is not purged: the file of the lost addition stays.
  EXPECT_EQ(ContenuFichier(Sur("Documents/n.txt")), "nouveau");

  // Once saved, the changes stay.
  t()->RemplacerFichier(a, *FluxFE("gardé"), false);
  Ref<IResultat>(base->Enregistrer(nullptr));
  EXPECT_TRUE(std::filesystem::is_empty(transaction));
  Relire();
  EXPECT_EQ(Lire(a), "gardé");
}

TEST_F(FichiersExternes, EachReadPurgesTheKindsThatAskIt) {
  const uint32_t l = Ajouter("modeles\\l.doc", "L", kGenreLettreType);
  Ajouter("x.txt", "x", kGenreCourrierEnvoye);
  Ref<IResultat>(base->Enregistrer(nullptr));
  EcrireFichierFE(Sur("Lettres/modeles/perdu.doc"), "?");
  EcrireFichierFE(Sur("Lettres/vide/sous/perdu.doc"), "?");
  EcrireFichierFE(Sur("Documents/libre.doc"), "?");
  TFichierPartage verrou;
  ASSERT_TRUE(verrou.Ouvrir(Sur("Lettres/modeles/l.doc"), fmOpenRead | fmShareDenyWrite, false));
  verrou.Fermer();
  Relire();
  EXPECT_EQ(Lire(l), "L");
  EXPECT_FALSE(TFile::Existe(Sur("Lettres/modeles/perdu.doc")));
  EXPECT_FALSE(std::filesystem::exists(Sur("Lettres/vide")));
  EXPECT_TRUE(TFile::Existe(TFichierPartage::CheminVerrou(Sur("Lettres/modeles/l.doc"))));
  EXPECT_TRUE(TFile::Existe(Sur("Documents/libre.doc")));

  // With no folder name of its own, a kind is the base folder: never purged.
  traducteur.vide = true;
  EcrireFichierFE(dossier.Chemin() + "/Plan/autre.doc", "?");
  Relire();
  std::string dossierCourriers;
  t()->GetDossierGenre(kGenreCourrierEnvoye, dossierCourriers);
  EXPECT_EQ(dossierCourriers, dossier.Chemin() + "/Plan");
  EXPECT_TRUE(TFile::Existe(dossier.Chemin() + "/Plan/autre.doc"));
  EXPECT_TRUE(TFile::Existe(Sur("Lettres/modeles/l.doc")));
}

TEST_F(FichiersExternes, TheFilesFollowASaveUnderANewName) {
  const uint32_t a = Ajouter("12\\cv.txt", "CV");
  Ref<IResultat>(base->Enregistrer(nullptr));
  const std::string cible = dossier.Chemin() + "/Copie.tvq";
  TBaseFichiersExternesEssai::NomCible() = cible;
  Ref<IResultat> e(base->EnregistrerSous({GOF_LectureEcriture}, nullptr, {}, false, dossier.Chemin()));
  EXPECT_EQ(e.get(), nullptr) << TexteResultatDetaille(e.get());
  EXPECT_EQ(base->GetNomFichier(), cible);
  EXPECT_EQ(ContenuFichier(dossier.Chemin() + "/Copie/Documents/12/cv.txt"), "CV");
  // The folders follow the base's new name.
  std::string d;
  t()->GetDossierGenre(kGenreDocumentJoint, d);
  EXPECT_EQ(d, dossier.Chemin() + "/Copie/Documents");
  std::filesystem::remove_all(dossier.Chemin() + "/Plan");
  EXPECT_EQ(Lire(a), "CV");
  base->FermerFichiers();
  base.reset();
  base = Ouvrir(false, cible);
  EXPECT_EQ(Lire(a), "CV");
}

TEST(ResultatFichierExterne, CodesTextsAndStream) {
  struct Cas {
    uint8_t code;
    const char* texte;
  } cas[] = {{0, "Succès"},
             {2, "Le fichier externe n'existe pas dans la base"},
             {4, "Le fichier physique est desynchronisé des informations de la base"},
             {9, "Erreur lors de la suppression du fichier physique"},
             {10, "Erreur indéterminée"}};
  for (const Cas& c : cas) {
    auto* resultat = Nouveau<TResultatFichierExterne>();
    resultat->SetCode(c.code);
    Ref<IResultat> r(resultat);
    EXPECT_EQ(r->GetMessage(), c.texte);
    EXPECT_EQ(r->EstErreur(), c.code != 0);
  }
  EXPECT_EQ(CodeLeve([] { LeverResultatFichierExterne(7); }), 7);
  EXPECT_EQ(TGUID::Lire("{707DD6AE-5280-4A3D-B3D1-197CB0909B91}"), IResultatFichierExterne::IID);
}

}  // namespace
}  // namespace tq
