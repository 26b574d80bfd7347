// The bases stored one file per table: which class takes which file, older
// bases written by an independent Python writer read into a base that keeps
// each table in the file of its tag below 7.0.0.0, damaged files, the
// 316-byte header and its counter, the per-table writer and the comparison
// of a file with its table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/reference_python.h"
#include "net/ordres/exceptions_reseau.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/commandes_modification.h"
#include "replica/base/format_multi_fichier.h"
#include "replica/tests/base_ancienne_essai.h"

namespace tq::essai {
namespace {

// base is a path without extension: the script derives the control file .smp and the table files
// .LIE and .BRG from it. genre chooses whether the table files have a header with a counter or
// none. An empty identifiant leaves the script to its default.
void EcrireBaseAncienne(const std::string& base, const std::string& version, const std::string& genre,
                        const std::string& identifiant = "") {
  LignesPython("ancienne_base.py", "ecrire " + base + " " + version + " " + genre + " " + identifiant, "",
               "replica/tests/tools");
}

// The base of nom (its control file) opened in mode and read; the read's
// result in resultat.
std::unique_ptr<TBaseAncienneEssai> LireBaseAncienne(const std::string& nom, Ref<IResultat>& resultat,
                                                     TypeModeOuvertureFichier mode = GOF_LectureSeule) {
  // The formats are registered before VerifierFichierBase, which has to recognise the control file
  // and answer with its class and version.
  EnregistrerFormattersFichiersBase();
  auto b = std::make_unique<TBaseAncienneEssai>();
  TClasse classe = nullptr;
  TypeVersion v{};
  b->VerifierFichierBase(nom, classe, v);
  EXPECT_EQ(classe, TSupFormatterSMPMultiFichier::ClasseStatique());
  b->SetVersionBase(v, true);
  b->SetNomFichier(nom);
  b->CreerParametresBase();
  b->OuvrirFichiers({mode}, 0);
  // Differences that do not stop the reading come back in the result; a damaged file raises an
  // exception instead, which this function lets through.
  resultat = Ref<IResultat>(b->Lire(nullptr, nullptr));
  return b;
}

// The name behind a reference to a place. Article 0 means no reference and is tested before
// GetArticle is called; it gives "-", as does an article that cannot be fetched.
std::string NomLieuAncien(TNetXi* t, uint32_t article) {
  TypeLieuMemoire r{};
  if (!article || !t->GetArticle(article, &r)) return "-";
  return ChaineCourteDe(r.Nom);
}

// A null result means that nothing was reported, so it contains no text. The search covers the
// whole text of MessagesDe, not just the first message.
bool ContientMessage(IResultat* r, const std::string& texte) {
  return r && MessagesDe(r).find(texte) != std::string::npos;
}

// A formatter of classe over bytes (no file object).
struct TFormatterSurOctets {
  // The order of the members matters: binaire works on flux and f works on binaire, and members
  // are destroyed in reverse order, so each goes before the one it uses.
  TMemoryStream flux;
  std::unique_ptr<TBinaryFormatter> binaire;
  std::unique_ptr<TNetFormatter> f;
  TFormatterSurOctets(TClasse classe, const std::string& octets) {
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    // Writing leaves the position at the end; the formatters must start at the first byte.
    flux.SetPosition(0);
    binaire = std::make_unique<TBinaryFormatter>(&flux);
    f.reset(TNetFormatter::CreateSurFormatter(classe, binaire.get()));
  }
  // Asks whether classe recognises the bytes. The first two are read as the signature and the
  // stream is rewound, since AccepteFichier receives the signature apart and also looks at the
  // content from its start. With fewer than two bytes the signature stays 0.
  bool Accepte(TClasse classe) {
    uint16_t signature = 0;
    if (flux.Size() >= 2) {
      flux.SetPosition(0);
      binaire->LireWord(signature);
      flux.SetPosition(0);
    }
    return TNetFormatter::AccepteFichier(classe, signature, "", binaire.get());
  }
};

// Builds the start of an old control file: three 16-bit words at offsets 0, 2 and 4, the build at
// offset 22, zeros elsewhere. The build ends at byte 24, so a shorter taille gives a truncated
// header without it.
std::string EnteteControleAncien(uint16_t majeur, uint16_t mineur, uint16_t release, uint16_t build,
                                 size_t taille = 24) {
  std::string o(taille, '\0');
  const uint16_t mots[] = {majeur, mineur, release};
  // A word is copied only when its second byte fits too. With taille 5 the words at 0 and 2 are
  // written, but the third would need byte 5 and is left out.
  for (int i = 0; i < 3 && 2 * i + 1 < static_cast<int>(taille); ++i) std::memcpy(&o[2 * i], &mots[i], 2);
  if (taille >= 24) std::memcpy(&o[22], &build, 2);
  return o;
}

TEST(FichiersParTable, QuelleClasseAccepteQuelFichier) {
  const TClasse sansEntete = TNetXiMultiFichierSansEnteteFormatter::ClasseStatique();
  const TClasse controle = TSupFormatterSMPMultiFichier::ClasseStatique();
  const TClasse compteur = TSupXiFormatterCompteur::ClasseStatique();
  struct Cas {
    const char* quoi;
    std::string octets;
    TClasse classe;
    bool accepte;
  };
  const std::string ff(8, '\xFF');
  // Most cases come in pairs on both sides of a limit: release and build pass at 99 and fail at
  // 100, 7.1 passes and 7.2 fails, four 0xFF pass and three do not. The last control cases give
  // that class the files of the other formats, which it must refuse.
  const Cas cas[] = {
      {"quatre 0xFF", std::string(4, '\xFF'), sansEntete, true},
      {"un enregistrement vide", ff + "abc", sansEntete, true},
      {"trois 0xFF puis autre chose", std::string(3, '\xFF') + std::string(5, '\0'), sansEntete, false},
      {"trois 0xFF seulement", std::string(3, '\xFF'), sansEntete, false},
      {"7, 1, 99, build 99", EnteteControleAncien(7, 1, 99, 99), controle, true},
      {"0, 0, 0, build 0", EnteteControleAncien(0, 0, 0, 0), controle, true},
      {"release 100", EnteteControleAncien(7, 1, 100, 0), controle, false},
      {"build 100", EnteteControleAncien(7, 1, 99, 100), controle, false},
      {"majeur 8", EnteteControleAncien(8, 0, 0, 0), controle, false},
      {"mineur 2", EnteteControleAncien(7, 2, 0, 0), controle, false},
      {"23 octets", EnteteControleAncien(5, 0, 0, 0, 23), controle, false},
      {"fichier de base unique", "\x0E\x0D\x01" + std::string(30, '\0'), controle, false},
      {"fichier par table sans entête", ff + ff + ff, controle, false},
      {"BD AB", "\xBD\xAB\x02" + std::string(400, '\0'), compteur, true},
      {"BD AC", "\xBD\xAC\x02" + std::string(400, '\0'), compteur, false},
      {"fichier par table avec compteur", "\xBD\xAB\x02" + std::string(400, '\0'), controle, false},
  };
  for (const Cas& c : cas) {
    TFormatterSurOctets f(c.classe, c.octets);
    EXPECT_EQ(f.Accepte(c.classe), c.accepte) << c.quoi;
    // The stream must be back at its start after the question, so that another class can be tried
    // on the same file.
    EXPECT_EQ(f.flux.Position(), 0) << c.quoi;
  }
}

TEST(FichiersParTable, VersionDuFichierDeControleAncien) {
  struct Cas {
    std::string octets;
    int32_t reponse;
    uint32_t majeur, mineur, release, build;
  };
  // The build counts from 3.1.1 on: 3.1.0 with 55 stored gives build 0, 3.1.1 gives 55, and 2.9.99
  // loses its 7. The last header has 20 bytes, too few to reach the build at offset 22, and
  // answers -1.
  const Cas cas[] = {
      {EnteteControleAncien(3, 1, 0, 55), 1, 3, 1, 0, 0},
      {EnteteControleAncien(3, 1, 1, 55), 1, 3, 1, 1, 55},
      {EnteteControleAncien(2, 9, 99, 7), 1, 2, 9, 99, 0},
      {EnteteControleAncien(6, 5, 0, 1), 1, 6, 5, 0, 1},
      {EnteteControleAncien(6, 5, 0, 1, 20), -1, 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    TFormatterSurOctets f(TSupFormatterSMPMultiFichier::ClasseStatique(), c.octets);
    auto* controle = dynamic_cast<TSupFormatterSMPMultiFichier*>(f.f.get());
    ASSERT_NE(controle, nullptr);
    TypeVersion v{};
    // A value that no case expects, so that the failing read is seen to reset the version and not
    // to leave it as it was.
    v.Majeur = 42;
    EXPECT_EQ(controle->LireVersionFichier(v), c.reponse);
    EXPECT_EQ(v.Majeur, c.majeur);
    EXPECT_EQ(v.Mineur, c.mineur);
    EXPECT_EQ(v.Release, c.release);
    EXPECT_EQ(v.Build, c.build);
    EXPECT_EQ(v.Nom.Longueur(), 0);
  }
  // The per-table classes keep no version.
  TFormatterSurOctets sans(TNetXiMultiFichierSansEnteteFormatter::ClasseStatique(), std::string(8, '\xFF'));
  TypeVersion v{};
  EXPECT_EQ(sans.f->LireVersion(v), -4);
  // Only the counter class announces a header here. The control class answers 0 although it reads
  // its version from the first 24 bytes.
  EXPECT_EQ(TNetFormatter::GetTailleEntete(TSupXiFormatterCompteur::ClasseStatique()), 316);
  EXPECT_EQ(TNetFormatter::GetTailleEntete(TNetXiMultiFichierSansEnteteFormatter::ClasseStatique()), 0);
  EXPECT_EQ(TNetFormatter::GetTailleEntete(TSupFormatterSMPMultiFichier::ClasseStatique()), 0);
}

TEST(FichiersParTable, UnFichierDonneUneDonneeEtAucuneCommande) {
  TFormatterSurOctets f(TNetXiMultiFichierSansEnteteFormatter::ClasseStatique(), std::string(8, '\xFF'));
  auto* m = dynamic_cast<TNetXiMultiFichierFormatter*>(f.f.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->LireEnteteFichier().get(), nullptr);
  EXPECT_EQ(m->NombreDonneesLues(), 0);
  // The file holds one table, so LireDonnees says yes once and no from then on. A caller can loop
  // on it as for a file holding several tables.
  EXPECT_TRUE(m->LireDonnees());
  EXPECT_FALSE(m->LireDonnees());
  EXPECT_FALSE(m->LireDonnees());
  EXPECT_FALSE(m->LireCommandes());
  // Starts null and must stay so: a per-table file has no commands to give.
  TOrdreReseau* commande = nullptr;
  m->LireCommande(commande);
  EXPECT_EQ(commande, nullptr);
}

// One older base and what must be found after reading it. version and genre go to the script as
// they are; the other fields are expectations.
struct TCasBaseAncienne {
  const char* version;
  const char* genre;
  uint32_t identsLieux[2];  // Paris, Lyon
  // The expected PlusGrandIdent of each table after the reading, which is not necessarily the
  // counter stored in the file.
  uint32_t compteurLieux;
  uint32_t compteurBourgs;
  bool desynchronisation;  // the counter of a 7-format file is below an IDENT
};

TEST(FichiersParTable, UneBaseAncienneEstLueDansLesFichiersDeSesTables) {
  const TCasBaseAncienne cas[] = {
      // No IDENT in the older layout: they are given in order of reading.
      {"5.0.0.3", "sansentete", {1, 2}, 2, 9, false},
      // ... after the counter of the header.
      {"5.0.0.3", "compteur", {5, 6}, 6, 12, false},
      // The highest IDENT is the larger of the counter and the IDENTs read.
      {"6.1.0.1", "compteur", {3, 5}, 5, 12, true},
  };
  for (const TCasBaseAncienne& c : cas) {
    SCOPED_TRACE(std::string(c.version) + " " + c.genre);
    TDossierTemporaire dossier("base_ancienne");
    EcrireBaseAncienne(dossier.Chemin() + "/Plan", c.version, c.genre);
    Ref<IResultat> r;
    auto b = LireBaseAncienne(dossier.Chemin() + "/Plan.smp", r);
    ASSERT_NE(b->lieux, nullptr);
    // The control file and one file for each of the two tables.
    EXPECT_EQ(b->NombreFichiers(), 3);
    EXPECT_EQ(b->lieux->Fichier()->NomFichier(), dossier.Chemin() + "/Plan.LIE");
    EXPECT_EQ(b->bourgs->Fichier()->NomFichier(), dossier.Chemin() + "/Plan.BRG");
    EXPECT_TRUE(b->ControleAncien()->parametresLus);
    EXPECT_EQ(b->EstDansEtat(13), true);
    // The mismatch is a message and not a failure: the checks on the content below apply to this
    // case too.
    if (c.desynchronisation) {
      EXPECT_TRUE(ContientMessage(r.get(), "Désynchronisation compteur ident")) << MessagesDe(r.get());
    } else {
      EXPECT_EQ(r.get(), nullptr) << MessagesDe(r.get());
    }

    ASSERT_EQ(b->lieux->NombreArticles(), 2u);
    uint32_t paris = 0, lyon = 0;
    // The places are looked up by IDENT because the expected value differs from case to case; the
    // article number found is then used to fetch the record.
    ASSERT_TRUE(b->lieux->ChercherArticleIdent(c.identsLieux[0], paris));
    ASSERT_TRUE(b->lieux->ChercherArticleIdent(c.identsLieux[1], lyon));
    TypeLieuMemoire lp{}, ll{};
    b->lieux->GetArticle(paris, &lp);
    b->lieux->GetArticle(lyon, &ll);
    EXPECT_EQ(ChaineCourteDe(lp.Nom), "Paris");
    EXPECT_EQ(lp.Code, 75u);
    EXPECT_EQ(ChaineCourteDe(ll.Nom), "Lyon");
    EXPECT_EQ(ll.Code, 69u);
    EXPECT_EQ(b->lieux->PlusGrandIdent(), c.compteurLieux);

    ASSERT_EQ(b->bourgs->NombreArticles(), 3u);
    struct Bourg {
      uint32_t ident;
      const char* nom;
      int32_t habitants;
      const char* lieu;
    };
    // These IDENTs are the same in the three cases, unlike those of the places. The three records
    // cover a reference to the second place, a negative count and a missing reference.
    for (const Bourg& e : {Bourg{4, "Lyon centre", 5000, "Lyon"}, Bourg{7, "Paris nord", -3, "Paris"},
                           Bourg{9, "Sans lieu", 12, "-"}}) {
      uint32_t article = 0;
      ASSERT_TRUE(b->bourgs->ChercherArticleIdent(e.ident, article)) << e.nom;
      TypeBourgMemoire r{};
      b->bourgs->GetArticle(article, &r);
      EXPECT_EQ(ChaineCourteDe(r.Nom), e.nom);
      EXPECT_EQ(r.Habitants, e.habitants) << e.nom;
      // r.Lieu is an article number of the table of places, so reading must have turned the stored
      // reference into one. The record without a place holds 0 and gives "-".
      EXPECT_EQ(NomLieuAncien(b->lieux, r.Lieu), e.lieu) << e.nom;
    }
    // 9 is the highest IDENT read and stands when the file has no counter; with a counter of 12,
    // the larger of the two is kept.
    EXPECT_EQ(b->bourgs->PlusGrandIdent(), c.compteurBourgs);
  }
}

TEST(FichiersParTable, UnIdentifiantDeBaseDifferentEstSignaleEtLaTableLue) {
  TDossierTemporaire dossier("base_identifiant");
  // The table files receive a base identifier that does not match the control file's. Each of the
  // two is reported with its own name, and the records are loaded all the same.
  EcrireBaseAncienne(dossier.Chemin() + "/Plan", "5.0.0.3", "compteur", "{autre-base}");
  Ref<IResultat> r;
  auto b = LireBaseAncienne(dossier.Chemin() + "/Plan.smp", r);
  EXPECT_TRUE(ContientMessage(r.get(), "IdentifiantBase différent dans le fichier " + dossier.Chemin() + "/Plan.LIE"))
      << MessagesDe(r.get());
  EXPECT_TRUE(ContientMessage(r.get(), "IdentifiantBase différent dans le fichier " + dossier.Chemin() + "/Plan.BRG"));
  EXPECT_EQ(b->lieux->NombreArticles(), 2u);
  EXPECT_EQ(b->bourgs->NombreArticles(), 3u);
}

TEST(FichiersParTable, UneBaseAncienneEndommageeLaisseLaBaseVide) {
  struct Cas {
    const char* quoi;
    const char* genre;
    const char* fichier;
    // The damage done to the file's bytes.
    void (*abimer)(std::string&);
  };
  // The cut sizes follow from the layout: 316 bytes of header, 4 of counter, then the empty record
  // at 320. So 300 cuts the header, 318 leaves half the counter and 320 removes the empty record.
  // In the last case the fourth byte is cleared, which leaves three 0xFF, one short of what the
  // class accepts.
  const Cas cas[] = {
      {"enregistrement coupé", "sansentete", ".BRG", [](std::string& o) { o.resize(o.size() - 5); }},
      {"entête coupée", "compteur", ".LIE", [](std::string& o) { o.resize(300); }},
      {"compteur coupé", "compteur", ".BRG", [](std::string& o) { o.resize(318); }},
      {"sans l'enregistrement vide", "compteur", ".LIE", [](std::string& o) { o.resize(320); }},
      {"trois 0xFF seulement", "sansentete", ".LIE", [](std::string& o) { o[3] = 0; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    TDossierTemporaire dossier("base_abimee");
    const std::string base = dossier.Chemin() + "/Plan";
    EcrireBaseAncienne(base, "5.0.0.3", c.genre);
    std::string o = ContenuFichier(base + c.fichier);
    c.abimer(o);
    RemplirFichier(base + c.fichier, o);
    EnregistrerFormattersFichiersBase();
    // The base is assembled by hand and not by LireBaseAncienne, so that it is still there to be
    // examined after the exception.
    TBaseAncienneEssai b;
    TypeVersion v{};
    v.Majeur = 5, v.Build = 3;
    b.SetVersionBase(v, true);
    b.SetNomFichier(base + ".smp");
    b.CreerParametresBase();
    b.OuvrirFichiers({GOF_LectureSeule}, 0);
    EXPECT_THROW(Ref<IResultat>(b.Lire(nullptr, nullptr)), EExceptionNet);
    // Just one file is damaged in each case, yet both tables must be empty: a table that was
    // already read does not stay behind alone.
    EXPECT_EQ(b.lieux->NombreArticles(), 0u);
    EXPECT_EQ(b.bourgs->NombreArticles(), 0u);
    // State 13 holds after a successful reading and must not be entered here.
    EXPECT_FALSE(b.EstDansEtat(13));
  }
}

TEST(FichiersParTable, LeFormatDEcritureSelonLeFichier) {
  TDossierTemporaire dossier("base_ecriture");
  EcrireBaseAncienne(dossier.Chemin() + "/Plan", "6.1.0.1", "compteur");
  Ref<IResultat> r;
  // Opened for writing, as the commands appended at the end go to the table's file.
  auto b = LireBaseAncienne(dossier.Chemin() + "/Plan.smp", r, GOF_LectureEcriture);
  // One table in a file that is not the control file: the counter writer.
  EXPECT_EQ(b->lieux->Fichier()->ClasseEcriture(), TSupXiFormatterCompteur::ClasseStatique());
  EXPECT_TRUE(TNetFormatter::EstFormatEcriture(TSupXiFormatterCompteur::ClasseStatique(), b->bourgs->Fichier()));
  // The control file, whatever it holds, is written as a single base file.
  EXPECT_FALSE(TNetFormatter::EstFormatEcriture(TSupXiFormatterCompteur::ClasseStatique(), b->Controle()));
  EXPECT_EQ(b->Controle()->ClasseEcriture(), TSupFormatterSMPMonoFichier::ClasseStatique());
  auto mono = BaseFichierVide();
  EXPECT_FALSE(TNetFormatter::EstFormatEcriture(TSupXiFormatterCompteur::ClasseStatique(), mono->Controle()));
  // No other class writes.
  for (TClasse c : {TSupFormatterSMPMultiFichier::ClasseStatique(),
                    TNetXiMultiFichierSansEnteteFormatter::ClasseStatique()})
    EXPECT_FALSE(TNetFormatter::EstFormatEcriture(c, b->lieux->Fichier()));

  // Appending commands to a per-table file appends nothing.
  const int64_t avant = b->lieux->Fichier()->GetTaille();
  auto commande = NouvelleCommande<TCommandeModificationArticle>();
  commande->SetNomDonnee("LIEU");
  // A null result with an unchanged size: the request is accepted without error but nothing
  // reaches the file.
  EXPECT_EQ(Ref<IResultat>(b->lieux->Fichier()->EcrireCommandes({commande.get()})).get(), nullptr);
  EXPECT_EQ(b->lieux->Fichier()->GetTaille(), avant);
}

// The hexadecimal image of a current LIEU record.
std::string LieuCourantHexa(uint32_t ident, const std::string& nom, uint16_t code) {
  // The layout is written out by hand, independently of the table's own writer: the IDENT at 0,
  // the name from 4 with a length byte and room for 30 characters, the code at 35. The record thus
  // ends at 37 bytes, and the unused bytes of the name are zero.
  uint8_t r[kTailleLieu] = {};
  std::memcpy(r, &ident, 4);
  EcrireChaineCourte(r + 4, 30, nom);
  std::memcpy(r + 35, &code, 2);
  static const char* hexa = "0123456789ABCDEF";
  std::string t;
  for (uint8_t o : r) {
    // The high half of the byte comes first: 75, or 0x4B, gives "4B".
    t += hexa[o >> 4];
    t += hexa[o & 15];
  }
  return t;
}

// An older base of 6.1.0.1 with counters written by the Python side, read
// and saved again: its tables' files are then the counter writer's.
std::unique_ptr<TBaseAncienneEssai> BaseAncienneEnregistree(const std::string& base) {
  EcrireBaseAncienne(base, "6.1.0.1", "compteur");
  Ref<IResultat> r;
  auto b = LireBaseAncienne(base + ".smp", r, GOF_LectureEcriture);
  // The save must neither raise an exception nor return a message; a failure here would make the
  // comparisons of the callers meaningless.
  SansExceptionBase([&] {
    Ref<IResultat> e(b->Enregistrer(nullptr));
    EXPECT_EQ(e.get(), nullptr) << MessagesDe(e.get());
  });
  return b;
}

TEST(FichiersParTable, LeFichierEcritParLeCompteurEstLuParLeLecteurIndependant) {
  TDossierTemporaire dossier("base_compteur");
  const std::string base = dossier.Chemin() + "/Plan";
  auto b = BaseAncienneEnregistree(base);
  // 37 is the size of a record, which the script needs to cut up what follows the counter.
  std::vector<std::string> l = LignesPython("ancienne_base.py", "lire " + base + ".LIE 37", "", "replica/tests/tools");
  // The header, the empty record and the two places. The counter in the header line is 5, the
  // highest IDENT, and the version is the one written by the save, no longer 6.1.0.1.
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "entete ABBD 2 0 TAVERNOQUILIX 7.0.7.5 id= compteur 5");
  EXPECT_EQ(l[1], "vide");
  EXPECT_EQ(l[2], LieuCourantHexa(3, "Paris", 75));
  EXPECT_EQ(l[3], LieuCourantHexa(5, "Lyon", 69));
  // The file as written matches the table.
  std::unique_ptr<TNetFormatter> f(TNetFormatter::Create(TSupXiFormatterCompteur::ClasseStatique(), b->lieux->Fichier()));
  ASSERT_NE(f, nullptr);
  // The comparison is made against the file on disk; null means that the table in memory and its
  // file agree.
  EXPECT_EQ(f->VerifierDonnee(b->lieux).get(), nullptr);
  EXPECT_EQ(f->VerifierDonnee(b->bourgs).get() != nullptr, true);  // another table's records
}

TEST(FichiersParTable, LesDifferencesEntreFichierEtTable) {
  TDossierTemporaire dossier("base_verifiee");
  const std::string base = dossier.Chemin() + "/Plan";
  auto b = BaseAncienneEnregistree(base);
  const std::string ecrit = ContenuFichier(base + ".LIE");
  // 316 bytes of header and 4 of counter, then the empty record, Paris and Lyon at 37 bytes each:
  // 431 in all. The offsets below depend on it.
  ASSERT_EQ(ecrit.size(), 320u + 3 * kTailleLieu);
  struct Cas {
    const char* quoi;
    void (*changer)(std::string&);
    const char* message;
    const char* detail;
  };
  // The reported position is where the record starts, not the changed byte: Paris is at 320 + 37 =
  // 357, Lyon at 394, and an added record at 431. The change to Paris touches byte 393, the high
  // byte of its code, which turns 75 into 331. Bytes 316 and 330 lie in the counter and in the
  // empty record. A freed record is one filled with 0xFF.
  const Cas cas[] = {
      {"tel qu'écrit", [](std::string&) {}, nullptr, nullptr},
      {"compteur", [](std::string& o) { o[316] = 9; },
       "TSupXiFormatterCompteur.VerifierDonnee : compteurs d'ident fichier et mémoire différents (9 / 5", nullptr},
      {"article vide", [](std::string& o) { o[330] = 0; },
       "TSupXiFormatterCompteur.VerifierDonnee : Erreur sur vérification de l'article vide", nullptr},
      {"fin prématurée", [](std::string& o) { o.resize(330); },
       "TSupXiFormatterCompteur.VerifierDonnee : Fin de fichier atteinte prématurément", nullptr},
      {"article changé", [](std::string& o) { o[320 + kTailleLieu + 36] = 1; }, "Articles différents",
       "Donnee = LIEU; Position = 357"},
      {"article libéré", [](std::string& o) { std::memset(&o[320 + 2 * kTailleLieu], 0xFF, kTailleLieu); },
       "L'article n'existe plus dans le fichier", "Donnee = LIEU; Position = 394"},
      {"article en plus", [](std::string& o) { o += o.substr(320 + kTailleLieu, kTailleLieu); },
       "L'article n'existe plus en mémoire", "Donnee = LIEU; Position = 431"},
      {"article manquant", [](std::string& o) { o.resize(320 + 2 * kTailleLieu); }, "PB nombre articles", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::string o = ecrit;
    c.changer(o);
    TFormatterSurOctets f(TSupXiFormatterCompteur::ClasseStatique(), o);
    // An arbitrary position that is not the start: VerifierDonnee has to read from the beginning
    // and then put the stream back where it was.
    f.flux.SetPosition(7);
    Ref<IResultat> d = f.f->VerifierDonnee(b->lieux);
    EXPECT_EQ(f.flux.Position(), 7);
    if (!c.message) {
      EXPECT_EQ(d.get(), nullptr) << MessagesDe(d.get());
      continue;
    }
    ASSERT_NE(d.get(), nullptr);
    EXPECT_EQ(d->GetMessage(), c.message);
    // The detail is searched for in the whole text because GetMessage gives the main message
    // alone.
    if (c.detail) {
      EXPECT_TRUE(ContientMessage(d.get(), c.detail)) << MessagesDe(d.get());
    }
  }
}

}  // namespace
}  // namespace tq::essai
