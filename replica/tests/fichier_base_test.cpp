// The single base file: written and read back, its bytes, the tables read
// through the layouts of older versions, the stream value of the data
// server, the commands appended after a save and the damaged files that
// must leave the base empty.
#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

#include "base/core/progression.h"
#include "base/flux/flux.h"
#include "base/flux/flux_fichier.h"
#include "base/resultats/affichage_resultat.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "base/tests/reference_python.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/commandes_modification.h"
#include "replica/tests/entites_decrites_essai.h"

namespace tq::essai {
namespace {

// Little-endian composition of file bytes.
struct TOctetsFichierBase {
  // The bytes composed so far. Since composition starts at byte 0 of the file, the length of this
  // string is also the file offset of the next byte, which FichierVersion uses to note where its
  // records begin.
  std::string o;
  void I32(int32_t v) {
    // The value goes through uint32_t so that a negative number shifts as plain bits, and the low
    // byte is appended first whatever the byte order of the host. For example 293 (0x125) gives 25
    // 01 00 00.
    for (int i = 0; i < 4; ++i) o += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  }
  void Chaine(const std::string& s) {
    // A string is its length on 4 bytes followed by its bytes, with no terminator: "DATA" takes 8
    // bytes, and an empty string takes 4.
    I32(static_cast<int32_t>(s.size()));
    o += s;
  }
  void Brut(const void* p, size_t n) { o.append(static_cast<const char*>(p), n); }
  size_t Taille() const { return o.size(); }
  // The header of a file written by version v, with count data objects and
  // an empty parameter section.
  void Entete(uint16_t identifiant, uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build,
              int32_t count) {
    // The header is 276 bytes: the two-byte identifier with its low byte first, a byte 1, a byte 0
    // left by the initialiser, then the version from byte 4. With 0x0D0E the file starts 0E 0D 01
    // 00, as the written file is expected to.
    uint8_t e[276] = {};
    e[0] = static_cast<uint8_t>(identifiant);
    e[1] = static_cast<uint8_t>(identifiant >> 8);
    e[2] = 1;
    TypeVersion v{};
    v.Nom = ChaineVersChaineCourte("TAVERNOQUILIX");
    v.Majeur = majeur, v.Mineur = mineur, v.Release = release, v.Build = build;
    uint8_t octets[kTailleVersion];
    VersionVersOctets(v, octets);
    std::memcpy(e + 4, octets, kTailleVersion);
    Brut(e, sizeof e);
    // After the header come the count at 276, the string PARAM at 280 and its zero size at 289, so
    // the first DATA block begins at 293. Several tests below use these offsets directly.
    I32(count);
    Chaine("PARAM");
    I32(0);
  }
  // A DATA block whose content is filled by contenu (the size patched).
  template <class F>
  void Donnee(const std::string& nom, const std::string& classe, F contenu) {
    Chaine("DATA");
    Chaine(nom);
    Chaine(classe);
    // The place of the size is kept because the length of the content is unknown until contenu has
    // run. contenu must append to this same object, otherwise the size computed from Taille() is
    // wrong.
    const size_t p = Taille();
    I32(0);
    contenu();
    // The 4 bytes of the size field itself are not counted. A LIEU table with two current records
    // gives 8 + 2 * 37 = 82: the counter, the number of records, then the records.
    const int32_t s = static_cast<int32_t>(Taille() - p - 4);
    for (int i = 0; i < 4; ++i) o[p + i] = static_cast<char>(static_cast<uint32_t>(s) >> (8 * i));
  }
};

int32_t I32De(const std::string& o, size_t p) {
  int32_t v;
  // The offsets read here are often not aligned, hence a copy rather than a cast pointer. The
  // caller must make sure that p + 4 bytes exist, and the value is taken in host order, so the
  // tests expect a little-endian machine.
  std::memcpy(&v, o.data() + p, 4);
  return v;
}

TypeLieuMemoire LieuDe(TNetXi* t, uint32_t article) {
  TypeLieuMemoire r{};
  t->GetArticle(article, &r);
  return r;
}
TypeBourgMemoire BourgDe(TNetXi* t, uint32_t article) {
  TypeBourgMemoire r{};
  t->GetArticle(article, &r);
  return r;
}
uint32_t ArticleDIdent(TNetXi* t, uint32_t ident) {
  // Starting from 0 gives the answer for an unknown IDENT: the tests with filler records expect 0
  // for the ones that were dropped, and compare the place of "Sans lieu" with 0.
  uint32_t a = 0;
  t->ChercherArticleIdent(ident, a);
  return a;
}

// A base holding two places and three towns.
void RemplirBaseFichier(TBaseFichierEssai& b) {
  // The order of creation fixes the IDENTs that VerifierBaseFichier expects: Paris 1 and Lyon 2,
  // then the towns 1, 2 and 3. Town 1 refers to place 2 and town 2 to place 1, so a reference
  // resolved by the rank of the town would be noticed. The negative population checks that the
  // sign survives, and the third town has no place.
  uint32_t paris = CreerLieu(b.lieux, "Paris", 75);
  uint32_t lyon = CreerLieu(b.lieux, "Lyon", 69);
  CreerBourg(b.bourgs, lyon, 500000, "Lyon centre");
  CreerBourg(b.bourgs, paris, -3, "Paris nord");
  CreerBourg(b.bourgs, 0, 12, "Sans lieu");
}

void VerifierBaseFichier(TBaseFichierEssai& b) {
  // A failed ASSERT leaves this function but not the test that called it. The counts are checked
  // first because the lookups below assume that the records are there.
  ASSERT_EQ(b.lieux->NombreArticles(), 2u);
  ASSERT_EQ(b.bourgs->NombreArticles(), 3u);
  EXPECT_EQ(b.lieux->PlusGrandIdent(), 2u);
  TypeLieuMemoire paris = LieuDe(b.lieux, ArticleDIdent(b.lieux, 1));
  EXPECT_EQ(ChaineCourteDe(paris.Nom), "Paris");
  EXPECT_EQ(paris.Code, 75u);
  TypeBourgMemoire lyon = BourgDe(b.bourgs, ArticleDIdent(b.bourgs, 1));
  EXPECT_EQ(ChaineCourteDe(lyon.Nom), "Lyon centre");
  EXPECT_EQ(lyon.Habitants, 500000);
  // In memory a town refers to its place by article number, while the file holds an IDENT. The
  // expected value is therefore looked up by IDENT 2 in the table just read rather than written as
  // 2.
  EXPECT_EQ(lyon.Lieu, ArticleDIdent(b.lieux, 2));
  EXPECT_EQ(BourgDe(b.bourgs, ArticleDIdent(b.bourgs, 2)).Habitants, -3);
  EXPECT_EQ(BourgDe(b.bourgs, ArticleDIdent(b.bourgs, 3)).Lieu, 0u);
}

std::unique_ptr<TBaseFichierEssai> BaseFichierNommee(const std::string& nom) {
  auto b = BaseFichierVide();
  // This sets the name without opening the file: callers go on with OuvrirFichiers and then Lire,
  // in that order.
  EXPECT_TRUE(b->SetNomFichier(nom));
  return b;
}

TEST(FichierBaseUnique, EcritPuisRelitLaBaseEtSesOctets) {
  TDossierTemporaire dossier("base_unique");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  {
    // The base lives in its own block so that it is destroyed before the bytes are examined and a
    // second base opens the same file.
    auto b = BaseFichierCreee(nom);
    ASSERT_TRUE(b->FichierControleOuvert());
    EXPECT_TRUE(b->EstDansEtat(13));
    EXPECT_EQ(b->basesRecentes, 1);
    RemplirBaseFichier(*b);
    Ref<IResultat> r(b->Enregistrer(nullptr));
    EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
    // A successful save also clears the modified mark of the work session, which the creations
    // just above belong to.
    EXPECT_FALSE(b->GetSessionDeTravail()->EstModifiee());
  }
  const std::string o = ContenuFichier(nom);
  // 293 is the size of everything before the first data block: 276 for the header, 4 for the
  // count, 9 for the string PARAM and 4 for its size. The fixed offsets below rely on it.
  ASSERT_GT(o.size(), 293u);
  EXPECT_EQ(o.substr(0, 4), std::string("\x0E\x0D\x01\x00", 4));
  EXPECT_EQ(static_cast<uint8_t>(o[4]), 13);
  EXPECT_EQ(o.substr(5, 13), "TAVERNOQUILIX");
  // Inside the version, which starts at byte 4, the name takes 256 bytes and is followed by major,
  // minor, release and build on 4 bytes each. The checks at 256, 264 and 268 read major 7, release
  // 7 and build 5.
  EXPECT_EQ(I32De(o, 4 + 256), 7);
  EXPECT_EQ(I32De(o, 4 + 264), 7);
  EXPECT_EQ(I32De(o, 4 + 268), 5);
  EXPECT_EQ(I32De(o, 276), 3);  // LIEU, BOURG, PARAMBASE
  EXPECT_EQ(o.substr(280, 9), std::string("\x05\0\0\0PARAM", 9));
  EXPECT_EQ(I32De(o, 289), 0);
  // The first DATA block: LIEU, its class name, its size, then the table
  // header (counter 2, two records) and records in IDENT order.
  size_t p = 293;
  EXPECT_EQ(o.substr(p, 8), std::string("\x04\0\0\0DATA", 8));
  EXPECT_EQ(o.substr(p + 8, 8), std::string("\x04\0\0\0LIEU", 8));
  EXPECT_EQ(o.substr(p + 16, 12), std::string("\x08\0\0\0TNetLieu", 12));
  // From p the block holds DATA (8 bytes), LIEU (8) and the class name (12), which puts the size
  // at p + 28. The table header follows at p + 32 and the first record at p + 40.
  EXPECT_EQ(I32De(o, p + 28), 8 + 2 * kTailleLieu);
  EXPECT_EQ(I32De(o, p + 32), 2);
  EXPECT_EQ(I32De(o, p + 36), 2);
  EXPECT_EQ(I32De(o, p + 40), 1);                           // IDENT of Paris
  EXPECT_EQ(o.substr(p + 44, 6), std::string("\x05Paris", 6));
  // The code follows the 4 bytes of IDENT and the 31 bytes of the name, one for the length and 30
  // for the characters. It is thus at byte 35 of a 37-byte record.
  EXPECT_EQ(static_cast<uint8_t>(o[p + 40 + 35]), 75);  // code on 2 bytes
  // The parameters' data object has an empty content.
  const std::string parambase = std::string("\x09\0\0\0PARAMBASE", 13);
  const size_t q = o.find(parambase);
  ASSERT_NE(q, std::string::npos);
  EXPECT_EQ(I32De(o, q + 13 + 4 + std::string("TNetParametresBase").size()), 0);
  // Past the 13 bytes of the name come the class name (4 + 18) and the size (4). The file must
  // stop exactly there, since a block of commands would be replayed by the next read.
  EXPECT_EQ(q + 13 + 4 + 18 + 4, o.size());  // no CMD block after a save

  auto lue = BaseFichierNommee(nom);
  lue->OuvrirFichiers({GOF_LectureEcriture}, 0);
  Ref<IResultat> r(lue->Lire(nullptr, nullptr));
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  EXPECT_TRUE(lue->EstDansEtat(13));
  VerifierBaseFichier(*lue);
  // Read back, Numero is where the record begins in the file.
  EXPECT_EQ(TNetXi::NumeroDe(lue->lieux->GetXi()) == 0, true);
  TypeLieuMemoire paris = LieuDe(lue->lieux, ArticleDIdent(lue->lieux, 1));
  // For Paris this is 293 + 40 = 333, counted from the start of the file and not from the start of
  // the table.
  EXPECT_EQ(paris.Numero, p + 40);
}

TEST(FichierBaseUnique, UnEnregistrementInconvertibleLaisseLeFichierPrecedent) {
  TDossierTemporaire dossier("base_echec");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  auto b = BaseFichierCreee(nom);
  RemplirBaseFichier(*b);
  {
    Ref<IResultat> r(b->Enregistrer(nullptr));
    ASSERT_FALSE(r && r->EstErreur()) << (r ? TexteResultatDetaille(r.get()) : "");
  }
  const std::string avant = ContenuFichier(nom);
  // A town whose place is gone: its reference cannot be written.
  const uint32_t lyon = ArticleDIdent(b->lieux, 2);
  // The deletion itself succeeds although town 1 still refers to Lyon; the dangling reference is
  // found by the save, when it has to be turned into an IDENT.
  ASSERT_EQ(Ref<IResultat>(b->lieux->SupprimerArticle(lyon)).get(), nullptr);
  Ref<IResultat> r(b->Enregistrer(nullptr));
  ASSERT_TRUE(r && r->EstErreur());
  const std::string texte = TexteResultatDetaille(r.get());
  // The message must name the table and the record at fault, here the town with IDENT 1, so that a
  // user can find what prevents the save.
  EXPECT_NE(texte.find("BOURG"), std::string::npos) << texte;
  EXPECT_NE(texte.find("IDENT 1"), std::string::npos) << texte;
  // The failed save must leave the earlier file identical byte for byte. The second base read
  // below therefore still finds Lyon, although it was deleted in memory.
  EXPECT_EQ(ContenuFichier(nom), avant);
  b.reset();
  auto lue = BaseFichierNommee(nom);
  lue->OuvrirFichiers({GOF_LectureEcriture}, 0);
  Ref<IResultat> relu(lue->Lire(nullptr, nullptr));
  EXPECT_FALSE(relu && relu->EstErreur()) << (relu ? TexteResultatDetaille(relu.get()) : "");
  VerifierBaseFichier(*lue);
}

// A progress indicator that counts what it is told.
class TProgressionFichierEssai : public TObjetInterfacable, public virtual IProgression {
 public:
  TQ_CLASSE(TProgressionFichierEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IProgression)
  TProgressionFichierEssai() : TObjetInterfacable(nullptr, false) {}
  // The two counters are public and accumulate from zero, so a test that reads them needs a fresh
  // indicator for each read.
  void SetValeurMax(int32_t v) override { maximum = v; }
  void Avancer(int32_t n) override { pas += n; }
  void Afficher() override {}
  void Masquer() override {}
  int32_t maximum = 0;
  int32_t pas = 0;
};

TEST(FichierBaseUnique, RelitLaValeurDeFluxDuServeurDeDonnees) {
  auto b = BaseFichierVide();
  RemplirBaseFichier(*b);
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> ecrit(b->Ecrire(&f, nullptr));
  EXPECT_FALSE(ecrit && ecrit->EstErreur());
  // One stream value: its size, then the file's bytes.
  EXPECT_EQ(I32De(std::string(flux.Contenu()), 0), flux.Size() - 4);
  EXPECT_EQ(std::string(flux.Contenu()).substr(4, 2), "\x0E\x0D");

  TBaseFichierEssai lue;
  // The formatter works at the position of the stream, which writing has left at the end. Without
  // the rewind the read would start after the value.
  flux.SetPosition(0);
  TProgressionFichierEssai progression;
  Ref<IResultat> r(lue.Relire(&f, &progression));
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  EXPECT_FALSE(lue.EstDansEtat(10));
  EXPECT_TRUE(lue.EstDansEtat(13));
  // This stops the test before VerifierBaseFichier dereferences the tables if the read did not
  // provide them.
  ASSERT_NE(lue.lieux, nullptr);
  VerifierBaseFichier(lue);
  EXPECT_EQ(progression.maximum, lue.NombreFichiers() + lue.NombreTables());
  // The blocks are LIEU, BOURG and PARAMBASE. The data object of the parameters counts as a step
  // even though its content is empty.
  EXPECT_EQ(progression.pas, 3 + 1);  // three blocks, one file

  // An empty stream value reads nothing.
  TMemoryStream vide;
  TBinaryFormatter fv(&vide, false, nullptr);
  fv.EcrireInteger(0);
  vide.SetPosition(0);
  // A size of 0 is neither a damaged file nor an error: the result is null, where the same call
  // with a cut header throws.
  EXPECT_EQ(Ref<IResultat>(lue.Controle()->Lire(&fv, nullptr, nullptr)).get(), nullptr);
}

// Truncates the file at the first step of a read, as another program could.
class TProgressionTronquante : public TProgressionFichierEssai {
 public:
  explicit TProgressionTronquante(std::string nom) : nom_(std::move(nom)) {}
  void Avancer(int32_t n) override {
    // The post-increment makes the truncation happen at the first step alone. It goes through the
    // path, not through the reader's own handle, so the reader has the file open while its length
    // falls to 0.
    if (pas++ == 0) tronque = ::truncate(nom_.c_str(), 0) == 0;
  }
  bool tronque = false;

 private:
  std::string nom_;
};

TEST(FichierBaseUnique, UnFichierTronqueParUnAutrePendantSaLectureEstUneErreurDeLecture) {
  TDossierTemporaire dossier("base_tronquee");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  {
    auto b = BaseFichierCreee(nom);
    // With the two places added below there are 3002 records of 37 bytes, about 111,000 bytes in
    // LIEU alone. That is well above the four blocks of 4096 bytes asserted after the save.
    for (uint32_t i = 0; i < 3000; ++i) CreerLieu(b->lieux, "Lieu " + std::to_string(i), i);
    RemplirBaseFichier(*b);
    Ref<IResultat> r(b->Enregistrer(nullptr));
    ASSERT_FALSE(r && r->EstErreur());
  }
  ASSERT_GT(ContenuFichier(nom).size(), 4u * 4096);
  auto lue = BaseFichierNommee(nom);
  lue->OuvrirFichiers({GOF_LectureSeule}, 0);
  ASSERT_TRUE(lue->FichierControleOuvert());
  TProgressionTronquante progression(nom);
  std::string erreur;
  try {
    Ref<IResultat> r(lue->Lire(nullptr, &progression));
    // The error may come back as a result or be thrown as an exception; both routes feed the same
    // string, so the test does not depend on which one the reader takes.
    if (r && r->EstErreur()) erreur = TexteResultatDetaille(r.get());
  } catch (EExceptionLectureFichier& e) {
    erreur = e.GetResultat() ? TexteResultatDetaille(e.GetResultat().get()) : e.Message();
  }
  // This proves that the indicator was called and that the file was really cut. Otherwise an empty
  // error text would point at the reader instead of at the setup.
  ASSERT_TRUE(progression.tronque);
  EXPECT_NE(erreur.find("tronqué"), std::string::npos) << erreur;
}

// A file of version major.minor.release: LIEU in the layout of fields
// "ancien", BOURG referring to places by Numero when ancien.
std::string FichierVersion(uint32_t majeur, uint32_t mineur, uint32_t release, bool ancien) {
  TOctetsFichierBase f;
  f.Entete(0x0D0E, majeur, mineur, release, 0, 2);
  std::vector<uint32_t> numeros;
  f.Donnee("LIEU", "TNetLieu", [&] {
    // The counter is the highest IDENT given so far, 7 for Brest in the current layout. The older
    // layout has no IDENT, so it stays at 0 and the test expects the reader to number the places
    // itself.
    f.I32(ancien ? 0 : 7);
    f.I32(2);
    for (auto [nom, code, ident] : {std::tuple{"Nantes", 44, 6}, std::tuple{"Brest", 29, 7}}) {
      // This records where the record begins in the file, before its bytes are appended. The first
      // one is at 333, after the 293 bytes of header and parameters and the 40 bytes that precede
      // the records of LIEU.
      numeros.push_back(static_cast<uint32_t>(f.Taille()));
      uint8_t r[kTailleLieu] = {};
      if (ancien) {
        // The older record starts directly with a name of at most 20 characters, which takes 21
        // bytes with its length, and has its code at byte 21. The current one has the IDENT first,
        // a name of 30 characters at byte 4 and the code at byte 35.
        EcrireChaineCourte(r, 20, nom);
        r[21] = static_cast<uint8_t>(code);
        f.Brut(r, kTailleLieuAncien);
      } else {
        std::memcpy(r, &ident, 4);
        EcrireChaineCourte(r + 4, 30, nom);
        r[35] = static_cast<uint8_t>(code);
        f.Brut(r, kTailleLieu);
      }
    }
  });
  f.Donnee("BOURG", "TNetBourg", [&] {
    f.I32(3);
    f.I32(1);
    uint8_t r[kTailleBourg] = {};
    // Both forms designate Brest, the second place: by the file offset of its record in the older
    // layout, by IDENT 7 in the current one. Choosing the second record shows that the offset is
    // really resolved.
    const uint32_t ident = 3, lieu = ancien ? numeros[1] : 7;
    std::memcpy(r, &ident, 4);
    std::memcpy(r + 4, &lieu, 4);
    if (ancien) {
      // The older layout stores the population on 16 bits. A negative value checks that it is
      // widened with its sign: read as unsigned, -120 would become 65416.
      const int16_t h = -120;
      std::memcpy(r + 8, &h, 2);
      EcrireChaineCourte(r + 10, 20, "Port");
      f.Brut(r, kTailleBourgAncien);
    } else {
      const int32_t h = -120;
      std::memcpy(r + 8, &h, 4);
      EcrireChaineCourte(r + 12, 20, "Port");
      f.Brut(r, kTailleBourg);
    }
  });
  return f.o;
}

TEST(FichierBaseUnique, LitLesDispositionsDesVersionsAnciennes) {
  struct Cas {
    uint32_t release;
    bool ancien;
    const char* classeLieu;
  };
  // The two cases sit on either side of the change of layout: 6.0.98 is read through the older
  // class and 6.0.99 through the current one. The major number 6 alone does not decide.
  for (Cas c : {Cas{98, true, "TNetLieuAvant7_0_0"}, Cas{99, false, "TNetLieu"}}) {
    SCOPED_TRACE(c.release);
    const std::string octets = FichierVersion(6, 0, c.release, c.ancien);
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    f.EcrireInteger(static_cast<int32_t>(octets.size()));
    // The raw bytes go straight to the stream, after the size that the formatter has just written
    // at the same position. Writing them as a string would add a second length.
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux.SetPosition(0);
    TBaseFichierEssai b;
    EnregistrerFormatBaseEssai();
    Ref<IResultat> r;
    SansExceptionBase([&] { r = Ref<IResultat>(b.Relire(&f, nullptr)); });
    EXPECT_FALSE(r && r->EstErreur()) << MessagesDe(r.get());
    ASSERT_NE(b.lieux, nullptr);
    EXPECT_EQ(b.lieux->NomClasse(), c.classeLieu);
    EXPECT_EQ(b.VersionLecture().Release, c.release);
    ASSERT_EQ(b.lieux->NombreArticles(), 2u);
    // Without IDENT, the places get 1, 2 in file order.
    const uint32_t identBrest = c.ancien ? 2 : 7;
    EXPECT_EQ(b.lieux->PlusGrandIdent(), c.ancien ? 2u : 7u);
    TypeLieuMemoire brest = LieuDe(b.lieux, ArticleDIdent(b.lieux, identBrest));
    EXPECT_EQ(ChaineCourteDe(brest.Nom), "Brest");
    EXPECT_EQ(brest.Code, 29u);
    TypeBourgMemoire port = BourgDe(b.bourgs, ArticleDIdent(b.bourgs, 3));
    // Whatever the file contained, an offset or an IDENT, the reference in memory ends up as the
    // article number of Brest.
    EXPECT_EQ(port.Lieu, ArticleDIdent(b.lieux, identBrest));
    EXPECT_EQ(port.Habitants, -120);
  }
}

TEST(FichierBaseUnique, UneVersionUlterieureEstRefusee) {
  TDossierTemporaire dossier("base_ulterieure");
  const std::string nom = dossier.Chemin() + "/Futur.tvq";
  // 7.1.0 is above the 7.0.7 that the base writes, by its minor number, and is otherwise a
  // well-formed file, so the refusal comes from the version.
  RemplirFichier(nom, FichierVersion(7, 1, 0, false));
  TBaseFichierEssai b;
  TClasse classe = nullptr;
  TypeVersion v{};
  EnregistrerFormatBaseEssai();
  try {
    b.VerifierFichierBase(nom, classe, v);
    ADD_FAILURE() << "accepted";
  } catch (EExceptionNet& e) {
    EXPECT_EQ(MessagesDe(e.GetResultat().get()), "Lecture de base ultérieure impossible");
    // The version and the class are filled in before the exception leaves, so a caller can still
    // tell which file was refused.
    EXPECT_EQ(v.Mineur, 1u);
    EXPECT_EQ(classe, TSupFormatterSMPMonoFichier::ClasseStatique());
  }
  RemplirFichier(nom, FichierVersion(6, 0, 99, false));
  EXPECT_NO_THROW(b.VerifierFichierBase(nom, classe, v));
  struct Cas {
    std::string contenu;
    const char* message;
  };
  // Neither content is long enough to hold a header: an empty file and one of two bytes get the
  // same message, distinct from that of a missing file below.
  for (const Cas& c : {Cas{"", "Fichier invalide"}, Cas{"xy", "Fichier invalide"}}) {
    RemplirFichier(nom, c.contenu);
    try {
      // The call must throw; ADD_FAILURE after it turns a silent acceptance into a failure.
      b.VerifierFichierBase(nom, classe, v);
      ADD_FAILURE() << "accepted";
    } catch (EExceptionNet& e) {
      EXPECT_EQ(e.GetResultat()->GetMessage(), c.message);
    }
  }
  try {
    b.VerifierFichierBase(dossier.Chemin() + "/absent.tvq", classe, v);
    ADD_FAILURE() << "accepted";
  } catch (EExceptionNet& e) {
    EXPECT_EQ(e.GetResultat()->GetMessage(), "Le fichier n'existe pas !");
  }
}

// Builds a command on one place. In this file genre 0 adds Lille and genre 1 renames Paris; genre
// 2 carries no record, the IDENT being enough. The record is composed in the current stored layout
// with a code left at 0.
std::unique_ptr<TCommandeModificationArticle> CommandeLieu(uint32_t ident, const std::string& nom, int genre) {
  auto c = NouvelleCommande<TCommandeModificationArticle>();
  c->SetNomDonnee("LIEU");
  c->SetGenre(genre);
  c->SetIdent(ident);
  uint8_t r[kTailleLieu] = {};
  std::memcpy(r, &ident, 4);
  EcrireChaineCourte(r + 4, 30, nom);
  if (genre != 2) c->SetEnregistrement(r, sizeof r);
  return c;
}

TEST(FichierBaseUnique, LesCommandesAjouteesSontRejoueesALaLecture) {
  TDossierTemporaire dossier("base_commandes");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  size_t tailleSauvee = 0;
  {
    auto b = BaseFichierCreee(nom);
    RemplirBaseFichier(*b);
    Ref<IResultat> r(b->Enregistrer(nullptr));
    // The size just after the save marks where the appended blocks start. It is declared outside
    // the block because the bytes are examined once the base is gone.
    tailleSauvee = ContenuFichier(nom).size();
    // Sent by the base (into its control file), then appended directly.
    TListeCommandes envoyees;
    envoyees.push_back(CommandeLieu(9, "Lille", 0));
    b->EnvoyerCommandes(envoyees, true, false);
    auto c2 = CommandeLieu(1, "Paris intra", 1);
    EXPECT_EQ(Ref<IResultat>(b->Controle()->EcrireCommandes({c2.get()})).get(), nullptr);
    // Nothing appended, the file still flushed.
    EXPECT_EQ(Ref<IResultat>(b->Controle()->EcrireCommandes({})).get(), nullptr);
  }
  const std::string o = ContenuFichier(nom);
  ASSERT_GT(o.size(), tailleSauvee);
  // Two blocks, each "CMD", its size, then the alias of its class.
  EXPECT_EQ(o.substr(tailleSauvee, 7), std::string("\x03\0\0\0CMD", 7));
  EXPECT_EQ(o.substr(tailleSauvee + 11, 6), std::string("\x02\0\0\0MA", 6));
  // A command block has 7 bytes for the string CMD and 4 for its size, which does not count those
  // 11 bytes. The next block therefore starts at 11 plus the size.
  const size_t second = tailleSauvee + 11 + static_cast<size_t>(I32De(o, tailleSauvee + 7));
  EXPECT_EQ(o.substr(second, 7), std::string("\x03\0\0\0CMD", 7));

  auto lue = BaseFichierNommee(nom);
  lue->OuvrirFichiers({GOF_LectureEcriture}, 0);
  Ref<IResultat> r;
  SansExceptionBase([&] { r = Ref<IResultat>(lue->Lire(nullptr, nullptr)); });
  EXPECT_FALSE(r && r->EstErreur()) << MessagesDe(r.get());
  // Paris and Lyon come from the save and Lille from the first command. The second command changes
  // an existing place and must not add one.
  ASSERT_EQ(lue->lieux->NombreArticles(), 3u);
  EXPECT_EQ(ChaineCourteDe(LieuDe(lue->lieux, ArticleDIdent(lue->lieux, 9)).Nom), "Lille");
  EXPECT_EQ(ChaineCourteDe(LieuDe(lue->lieux, ArticleDIdent(lue->lieux, 1)).Nom), "Paris intra");

  // A last block cut off by a crash is dropped; the rest still loads.
  lue.reset();
  // Five bytes less cut into the last block, the renaming of Paris, and leave the one for Lille
  // whole. The read below must then give three places, with Paris under its saved name.
  RemplirFichier(nom, o.substr(0, o.size() - 5));
  auto coupee = BaseFichierNommee(nom);
  coupee->OuvrirFichiers({GOF_LectureEcriture}, 0);
  Ref<IResultat> r2;
  SansExceptionBase([&] { r2 = Ref<IResultat>(coupee->Lire(nullptr, nullptr)); });
  EXPECT_FALSE(r2 && r2->EstErreur());
  EXPECT_EQ(coupee->lieux->NombreArticles(), 3u);
  EXPECT_EQ(ChaineCourteDe(LieuDe(coupee->lieux, ArticleDIdent(coupee->lieux, 1)).Nom), "Paris");
}

// The bytes of a complete file of the test base.
std::string FichierComplet() {
  auto b = BaseFichierVide();
  RemplirBaseFichier(*b);
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  Ref<IResultat> r(b->Ecrire(&f, nullptr));
  // Drops the 4-byte size of the stream value, which leaves the bytes as they would be in a file.
  // Those who read them again must put a size back, as RelireOctetsFichierBase does.
  return std::string(flux.Contenu()).substr(4);
}

// The stream value is read where it lies when its stream holds it in memory,
// with other bytes before and after it, and through the formatter from a
// file; both give the base, and the stream ends up past the value. A value
// announced longer than its stream is a read error either way.
TEST(FichierBaseUnique, LaValeurDeFluxSeLitEnMemoireCommeDepuisUnFichier) {
  auto b = BaseFichierVide();
  RemplirBaseFichier(*b);
  TMemoryStream valeur;
  TBinaryFormatter fv(&valeur, false, nullptr);
  Ref<IResultat> ecrit(b->Ecrire(&fv, nullptr));
  ASSERT_FALSE(ecrit && ecrit->EstErreur());
  const std::string octets(valeur.Contenu());

  TMemoryStream memoire;
  memoire.Write("avant", 5);
  memoire.Write(octets.data(), static_cast<int32_t>(octets.size()));
  memoire.Write("apres", 5);
  // The value starts after the 5 bytes of "avant". A reader that took positions from the start of
  // the stream instead of from its current position would read the wrong bytes.
  memoire.SetPosition(5);
  TBinaryFormatter fm(&memoire, false, nullptr);
  TBaseFichierEssai enMemoire;
  Ref<IResultat> r(enMemoire.Relire(&fm, nullptr));
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  VerifierBaseFichier(enMemoire);
  // The stream must stop right after the value, size prefix included, so that whatever follows,
  // here "apres", can be read next.
  EXPECT_EQ(memoire.Position(), 5 + static_cast<int64_t>(octets.size()));

  TDossierTemporaire dossier("valeur_fichier");
  const std::string nom = dossier.Chemin() + "/valeur.bin";
  {
    TFileStream ecriture(nom, fmCreate);
    ecriture.WriteBuffer(octets.data(), static_cast<int32_t>(octets.size()));
  }
  TFileStream fichier(nom, fmOpenRead);
  // A file stream exposes no bytes in memory, which makes sure that this half of the test goes
  // through the formatter.
  EXPECT_EQ(fichier.OctetsEnMemoire(), nullptr);
  TBinaryFormatter ff(&fichier, false, nullptr);
  TBaseFichierEssai depuisFichier;
  r = Ref<IResultat>(depuisFichier.Relire(&ff, nullptr));
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  VerifierBaseFichier(depuisFichier);
  EXPECT_EQ(fichier.Position(), static_cast<int64_t>(octets.size()));

  // The size prefix is kept as it was, so it announces 10 bytes more than the stream holds.
  std::string tronque = octets.substr(0, octets.size() - 10);
  TMemoryStream court;
  court.Write(tronque.data(), static_cast<int32_t>(tronque.size()));
  court.SetPosition(0);
  TBinaryFormatter fc(&court, false, nullptr);
  TBaseFichierEssai lue;
  EXPECT_THROW(Ref<IResultat>(lue.Relire(&fc, nullptr)), EExceptionNet);
}

// The file's bytes read again as the data server's stream value.
Ref<IResultat> RelireOctetsFichierBase(TBaseFichierEssai& b, const std::string& octets) {
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false, nullptr);
  // The size is written first, then the raw bytes, and the stream is rewound, because the read
  // starts at the current position. The result is returned unchecked: callers use this for files
  // that load with messages.
  f.EcrireInteger(static_cast<int32_t>(octets.size()));
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
  return Ref<IResultat>(b.Relire(&f, nullptr));
}

TEST(FichierBaseUnique, UnFichierEndommageLaisseLaBaseVide) {
  const std::string bon = FichierComplet();
  const size_t debutDonnees = 293;
  std::string autreCommande = bon;
  {
    // A CMD block holding an object of another class.
    TOctetsFichierBase c;
    c.Chaine("CMD");
    // The content is the class name alone as a string, 4 + 7 = 11 bytes. The block is well formed,
    // so what is refused is the class of the object.
    c.I32(static_cast<int32_t>(4 + std::string("TErreur").size()));
    c.Chaine("TErreur");
    autreCommande += c.o;
  }
  std::string mauvaisS = bon;
  // The default parameter section is empty, so the size at 289 is 0 and changing its low byte is
  // enough to make it 5.
  mauvaisS[289] = 5;  // PARAM size beyond what the reader consumes
  std::string compte = bon;
  compte[276] = 4;  // one data object more than the blocks
  std::string inconnu = bon;
  inconnu[0] = 0x12;
  std::string zero = bon;
  zero[0] = zero[1] = 0;
  std::string tailleBloc = bon;
  tailleBloc[debutDonnees + 28] = 0x7F;  // S of LIEU beyond the file
  std::string enregistrements = bon;
  // 64 records of 37 bytes would need 2368 bytes, while the block holds the 74 bytes of two
  // records.
  enregistrements[debutDonnees + 36] = 0x40;  // 64 records announced
  struct Cas {
    const char* quoi;
    std::string octets;
  };
  // The first case stops at byte 200, inside the 276-byte header. Each of the others changes one
  // thing in a copy of the same good file, so that a failure points to a single check.
  for (const Cas& c : {Cas{"entête tronquée", bon.substr(0, 200)}, Cas{"taille PARAM", mauvaisS},
                       Cas{"nombre de données", compte}, Cas{"format inconnu", inconnu}, Cas{"identifiant 00 00", zero},
                       Cas{"taille de bloc", tailleBloc}, Cas{"nombre d'enregistrements", enregistrements},
                       Cas{"commande d'une autre classe", autreCommande}}) {
    SCOPED_TRACE(c.quoi);
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    f.EcrireInteger(static_cast<int32_t>(c.octets.size()));
    flux.Write(c.octets.data(), static_cast<int32_t>(c.octets.size()));
    flux.SetPosition(0);
    auto b = BaseFichierVide();
    // The base is filled beforehand so that the zero counts below prove that a failed read empties
    // it; on a base that was empty from the start they would prove nothing.
    RemplirBaseFichier(*b);
    EXPECT_THROW(Ref<IResultat>(b->Relire(&f, nullptr)), EExceptionNet);
    // State 13 is set after a creation and after a successful read, so a failed one must leave it
    // clear.
    EXPECT_FALSE(b->EstDansEtat(13));
    EXPECT_EQ(b->Parametres(), nullptr);
    for (int32_t i = 0; i < b->NombreTables(); ++i) EXPECT_EQ(b->GetTable(i)->NombreArticles(), 0u);
  }
}

TEST(FichierBaseUnique, UnBlocInconnuEstSauteEtSignale) {
  std::string octets = FichierComplet();
  TOctetsFichierBase extra;
  // The content is a table header with counter 0 and no records. The block goes in at 293, ahead
  // of LIEU, so the known tables load correctly only if its 8 bytes are skipped exactly.
  extra.Donnee("OUBLIEE", "TNetOubliee", [&] { extra.I32(0); extra.I32(0); });
  // One block more, counted.
  octets.insert(293, extra.o);
  octets[276] = 4;
  TBaseFichierEssai b;
  Ref<IResultat> r = RelireOctetsFichierBase(b, octets);
  ASSERT_TRUE(r);
  // An unknown block is reported among the sub-results rather than stopping the read, and the
  // whole base is checked at the end.
  EXPECT_NE(r->GetTousLesResultats().size(), 0u);
  bool signale = false;
  for (auto& e : r->GetTousLesResultats())
    signale |= e->GetMessage() ==
               "La netdonnee OUBLIEE est écrite dans le fichier mais n'est plus connue (peut-être normal)";
  EXPECT_TRUE(signale);
  VerifierBaseFichier(b);
}

TEST(FichierBaseUnique, LesEnregistrementsDeRemplissageSontComptesEtListes) {
  // Records written as 0xFF filler (their conversion failed on writing):
  // the first and the third town.
  std::string octets = FichierComplet();
  const std::string classe = std::string("\x09\0\0\0TNetBourg", 13);
  const size_t p = octets.find(classe);
  ASSERT_NE(p, std::string::npos);
  // The records start after the class name, the 4 bytes of the block size and the 8 bytes of the
  // table header.
  const size_t enregistrements = p + classe.size() + 4 + 8;
  // The ranks count from 0 here and from 1 in the message, hence 0 and 2 for "rang(s) 1, 3". Each
  // replacement has the length of one record, so the size of the block stays right.
  for (size_t rang : {0u, 2u}) octets.replace(enregistrements + rang * kTailleBourg, kTailleBourg, kTailleBourg, '\xFF');
  TBaseFichierEssai b;
  Ref<IResultat> r = RelireOctetsFichierBase(b, octets);
  EXPECT_EQ(b.lieux->NombreArticles(), 2u);
  // The surviving town keeps IDENT 2 and its own data: the fillers around it neither renumber it
  // nor stop the table from loading.
  ASSERT_EQ(b.bourgs->NombreArticles(), 1u);
  EXPECT_EQ(ChaineCourteDe(BourgDe(b.bourgs, ArticleDIdent(b.bourgs, 2)).Nom), "Paris nord");
  // Never a clean success: the count and the ranks are in the result.
  ASSERT_TRUE(r);
  // The result is an error even though both tables are filled, so a caller must not conclude from
  // an error here that the base is empty.
  EXPECT_TRUE(r->EstErreur());
  EXPECT_NE(MessagesDe(r.get()).find(
                "Table BOURG : 2 enregistrement(s) non convertible(s) à l'écriture ignoré(s) (rang(s) 1, 3)"),
            std::string::npos)
      << MessagesDe(r.get());
}

TEST(FichierBaseUnique, LesEnregistrementsLusParLotsGardentLeurRangEtLeurPlace) {
  // Records are read in runs of 64: filler at the end of the first run and
  // at the start of the second and of the third, a shorter one.
  constexpr uint32_t kLieux = 150;
  std::string octets;
  {
    auto b = BaseFichierVide();
    for (uint32_t i = 0; i < kLieux; ++i) CreerLieu(b->lieux, "Lieu " + std::to_string(i), i);
    // One town after the long table shows that the reader, having gone through the runs, is at the
    // right place for the next block.
    CreerBourg(b->bourgs, 1, 10, "Bourg");
    TMemoryStream flux;
    TBinaryFormatter f(&flux, false, nullptr);
    Ref<IResultat> r(b->Ecrire(&f, nullptr));
    octets = std::string(flux.Contenu()).substr(4);
  }
  const std::string classe = std::string("\x08\0\0\0TNetLieu", 12);
  const size_t p = octets.find(classe);
  ASSERT_NE(p, std::string::npos);
  const size_t enregistrements = p + classe.size() + 4 + 8;
  // These ranks count from 1, as in the message: 64 ends the first run, 65 opens the second and
  // 129 opens the third, which has 150 - 128 = 22 records.
  for (size_t rang : {64u, 65u, 129u})
    octets.replace(enregistrements + (rang - 1) * kTailleLieu, kTailleLieu, kTailleLieu, '\xFF');
  TBaseFichierEssai b;
  Ref<IResultat> r = RelireOctetsFichierBase(b, octets);
  ASSERT_EQ(b.lieux->NombreArticles(), kLieux - 3);
  ASSERT_EQ(b.bourgs->NombreArticles(), 1u);
  ASSERT_TRUE(r);
  EXPECT_NE(MessagesDe(r.get()).find(
                "Table LIEU : 3 enregistrement(s) non convertible(s) à l'écriture ignoré(s) (rang(s) 64, 65, 129)"),
            std::string::npos)
      << MessagesDe(r.get());
  // Each record keeps its place in the stream, a filler's included.
  const uint32_t premier = LieuDe(b.lieux, ArticleDIdent(b.lieux, 1)).Numero;
  for (uint32_t ident = 1; ident <= kLieux; ++ident) {
    const uint32_t article = ArticleDIdent(b.lieux, ident);
    if (ident == 64 || ident == 65 || ident == 129) {
      EXPECT_EQ(article, 0u) << ident;
      continue;
    }
    ASSERT_NE(article, 0u) << ident;
    const TypeLieuMemoire l = LieuDe(b.lieux, article);
    // The place depends on the rank in the file and not on the number of records kept. IDENT 66 is
    // expected 65 * 37 = 2405 bytes after the first, although two fillers before it were dropped.
    EXPECT_EQ(l.Numero, premier + (ident - 1) * kTailleLieu) << ident;
    EXPECT_EQ(ChaineCourteDe(l.Nom), "Lieu " + std::to_string(ident - 1));
    EXPECT_EQ(l.Code, ident - 1);
  }
}

std::string HexaFichierBase(const std::string& octets) {
  static const char* chiffres = "0123456789ABCDEF";
  std::string h;
  // The bytes are taken as unsigned because a negative char would give an index outside the
  // digits. The high half comes first: 75 gives "4B".
  for (unsigned char c : octets) {
    h += chiffres[c >> 4];
    h += chiffres[c & 15];
  }
  return h;
}

// A stored LIEU and BOURG record, composed from their layouts.
std::string LieuStocke(uint32_t ident, const std::string& nom, uint16_t code) {
  TOctetsFichierBase o;
  o.I32(static_cast<int32_t>(ident));
  // The name field has a fixed length of 31 bytes: the length, the characters, then zeros. nom
  // must not exceed 30 characters, or replace would lengthen the field and shift the code after
  // it. With 4 bytes of IDENT and 2 of code the record makes 37 bytes.
  std::string n(31, '\0');
  n[0] = static_cast<char>(nom.size());
  n.replace(1, nom.size(), nom);
  o.o += n;
  o.Brut(&code, 2);
  return HexaFichierBase(o.o);
}
std::string BourgStocke(uint32_t ident, uint32_t lieu, int32_t habitants, const std::string& nom) {
  TOctetsFichierBase o;
  o.I32(static_cast<int32_t>(ident));
  o.I32(static_cast<int32_t>(lieu));
  o.I32(habitants);
  // Here the name field is 21 bytes, for at most 20 characters. With three 4-byte numbers before
  // it the record makes 33 bytes.
  std::string n(21, '\0');
  n[0] = static_cast<char>(nom.size());
  n.replace(1, nom.size(), nom);
  o.o += n;
  return HexaFichierBase(o.o);
}

TEST(FichierBaseUnique, UnLecteurIndependantLitCeQueLaBaseEcrit) {
  TDossierTemporaire dossier("base_python");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  {
    auto b = BaseFichierCreee(nom);
    RemplirBaseFichier(*b);
    Ref<IResultat> r(b->Enregistrer(nullptr));
    auto c = CommandeLieu(9, "Lille", 0);
    Ref<IResultat> e(b->Controle()->EcrireCommandes({c.get()}));
  }
  // The script receives the record sizes, 37 and 33, because the file gives the size of a block
  // and the number of records but not the layout of a table.
  std::vector<std::string> l = LignesPython("fichier_base.py", nom + " LIEU=37,BOURG=33", "", "replica/tests/tools");
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "entete 0D0E TAVERNOQUILIX 7.0.7.5 3");
  EXPECT_EQ(l[1], "param 0");
  EXPECT_EQ(l[2], "data LIEU TNetLieu 82 2 2 " + LieuStocke(1, "Paris", 75) + " " + LieuStocke(2, "Lyon", 69));
  // The size is 8 + 3 * 33 = 107. The references appear as IDENTs: 2 for Lyon, 1 for Paris and 0
  // for the town without a place.
  EXPECT_EQ(l[3], "data BOURG TNetBourg 107 3 3 " + BourgStocke(1, 2, 500000, "Lyon centre") + " " +
                      BourgStocke(2, 1, -3, "Paris nord") + " " + BourgStocke(3, 0, 12, "Sans lieu"));
  EXPECT_EQ(l[4], "data PARAMBASE TNetParametresBase 0");
  EXPECT_EQ(l[5].substr(0, 7), "cmd MA ");
}

TEST(FichierBaseUnique, LesEnregistrementsEcritsParLotsGardentLeurOrdreEtLeurPlace) {
  // Records are written in runs of 64: 150 places make two whole runs and a
  // shorter one; towns refer to places on both sides of the runs' bounds.
  TDossierTemporaire dossier("base_lots");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  constexpr uint32_t kLieux = 150;
  // The first and the last place, and those on each side of the bounds at 64 and 128. The towns
  // are created in this order, so town i + 1 refers to bornes[i].
  const uint32_t bornes[] = {1, 64, 65, 128, 129, 150};
  auto b = BaseFichierCreee(nom);
  for (uint32_t i = 0; i < kLieux; ++i) CreerLieu(b->lieux, "Lieu " + std::to_string(i), i);
  for (uint32_t ident : bornes) CreerBourg(b->bourgs, ArticleDIdent(b->lieux, ident), 7, "Bourg");
  // The second pass saves a base whose records already have a Numero from the first, and must give
  // the same bytes and the same places.
  for (int passe = 0; passe < 2; ++passe) {
    SCOPED_TRACE(passe);
    Ref<IResultat> r(b->Enregistrer(nullptr));
    ASSERT_FALSE(r && r->EstErreur()) << MessagesDe(r.get());
    const std::string o = ContenuFichier(nom);
    const std::string classe = std::string("\x08\0\0\0TNetLieu", 12);
    const size_t p = o.find(classe);
    ASSERT_NE(p, std::string::npos);
    const size_t enregistrements = p + classe.size() + 4 + 8;
    ASSERT_GE(o.size(), enregistrements + kLieux * kTailleLieu);
    for (uint32_t ident = 1; ident <= kLieux; ++ident) {
      // The IDENTs run from 1 without a gap and the records follow their order, so the rank is
      // ident - 1.
      const size_t place = enregistrements + (ident - 1) * kTailleLieu;
      EXPECT_EQ(HexaFichierBase(o.substr(place, kTailleLieu)),
                LieuStocke(ident, "Lieu " + std::to_string(ident - 1), static_cast<uint16_t>(ident - 1)))
          << ident;
      // The saved base knows each record's place in the file.
      EXPECT_EQ(LieuDe(b->lieux, ArticleDIdent(b->lieux, ident)).Numero, place) << ident;
    }
    const std::string classeBourg = std::string("\x09\0\0\0TNetBourg", 13);
    const size_t q = o.find(classeBourg);
    ASSERT_NE(q, std::string::npos);
    for (size_t i = 0; i < std::size(bornes); ++i)
      EXPECT_EQ(HexaFichierBase(o.substr(q + classeBourg.size() + 4 + 8 + i * kTailleBourg, kTailleBourg)),
                BourgStocke(static_cast<uint32_t>(i + 1), bornes[i], 7, "Bourg"))
          << bornes[i];
  }
}

// A control file whose parameter section holds one string.
class TControleParametresEssai : public TNetControleBase {
 public:
  TQ_CLASSE(TControleParametresEssai, TNetControleBase)
  using TNetControleBase::TNetControleBase;
  static TNetControleBase* Fabriquer(TBaseDesFichiers* base, TClasse classeFlux) {
    return Nouveau<TControleParametresEssai>(base, ".tvq", classeFlux);
  }
  // The two overrides use separate strings: valeur is what gets written and lue what was read. A
  // test can thus tell a value that really came from the file from the one it had set.
  int32_t EcrireParametres(IFormatter* f) override { return f->EcrireChaine(valeur); }
  int32_t LireParametres(IFormatter* f) override { return f->LireChaine(lue); }
  std::string valeur;
  std::string lue;
};

TEST(FichierBaseUnique, ReecrireLesParametresGardeLeResteDuFichier) {
  TDossierTemporaire dossier("base_parametres");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  auto b = BaseFichierVide(&TControleParametresEssai::Fabriquer);
  // The cast holds because the factory given to BaseFichierVide builds this type. valeur has to be
  // set before CreerBase and the save, which write the parameters.
  auto* controle = static_cast<TControleParametresEssai*>(b->Controle());
  controle->valeur = "abc";
  b->CreerBase(nom, {GOF_LectureEcriture}, nullptr);
  RemplirBaseFichier(*b);
  Ref<IResultat> r(b->Enregistrer(nullptr));
  const std::string avant = ContenuFichier(nom);
  // The section holds a string, so its size is the 4 bytes of the length plus 3 characters.
  ASSERT_EQ(I32De(avant, 289), 7);  // the string "abc"
  struct Cas {
    std::string valeur;
    bool memeTaille;
  };
  // "xyz" has the length of "abc", so the rest of the file can stay where it is. "abcdef" is 3
  // bytes longer, so all that follows has to move.
  for (const Cas& c : {Cas{"xyz", true}, Cas{"abcdef", false}}) {
    SCOPED_TRACE(c.valeur);
    const std::string precedent = ContenuFichier(nom);
    controle->valeur = c.valeur;
    Ref<IResultat> e(static_cast<INetFichierParametres*>(controle)->Ecrire(false, false));
    EXPECT_FALSE(e && e->EstErreur()) << MessagesDe(e.get());
    const std::string apres = ContenuFichier(nom);
    // The data blocks begin after the 293 fixed bytes, the length of the string and its
    // characters: at 300 for "xyz" and at 303 for "abcdef".
    const size_t finParametres = 293 + 4 + c.valeur.size();
    // The 8 bytes skipped are the size of the section and the length of the string.
    EXPECT_EQ(apres.substr(289, 4 + 4 + c.valeur.size()).substr(8), c.valeur);
    if (c.memeTaille) {
      ASSERT_EQ(apres.size(), precedent.size());
      EXPECT_EQ(apres.substr(finParametres), precedent.substr(finParametres));
    }
    auto lue = BaseFichierVide(&TControleParametresEssai::Fabriquer);
    ASSERT_TRUE(lue->SetNomFichier(nom));
    // The file is read by a second base while the first still exists, so the new parameters must
    // already be in the file and not just in the memory of the first.
    lue->OuvrirFichiers({GOF_LectureSeule}, 0);
    Ref<IResultat> l;
    SansExceptionBase([&] { l = Ref<IResultat>(lue->Lire(nullptr, nullptr)); });
    EXPECT_EQ(static_cast<TControleParametresEssai*>(lue->Controle())->lue, c.valeur);
    // In the longer case this check shows that the data blocks were moved whole, since their bytes
    // are not compared above.
    VerifierBaseFichier(*lue);
  }
}

}  // namespace
}  // namespace tq::essai
