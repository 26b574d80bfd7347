/*
 * Checks the reading of the service's credentials at three levels: the text of the line, the file
 * that holds it, and the command line that names the file. Each level rests on the one before, and
 * refusals at all three are reported as EIdentifiantsService. The option reader also hands back
 * the arguments that are not its own, in their order.
 */
#include "host/application/identifiants_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

TEST(IdentifiantsService, TheLineIsCodeColonPassword) {
  struct Cas {
    const char* texte;
    const char* code;  // null: refused
    const char* motDePasse;
  };
  // The first line alone counts, without its line end, and its first colon separates: "essai:a:b
  // c" gives the password "a:b c". A password may be empty, a code may not. An empty first line is
  // refused even when a good one follows.
  const Cas cas[] = {
      {"essai:m0t", "essai", "m0t"},
      {"essai:m0t\r\nautre:ligne\n", "essai", "m0t"},
      {"essai:", "essai", ""},
      {"essai:a:b c", "essai", "a:b c"},
      {"", nullptr, nullptr},
      {"\nessai:m0t", nullptr, nullptr},
      {"sans deux points", nullptr, nullptr},
      {":m0t", nullptr, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    if (!c.code) {
      EXPECT_THROW(LireLigneIdentifiants(c.texte), EIdentifiantsService);
      continue;
    }
    EXPECT_EQ(LireLigneIdentifiants(c.texte), (TIdentifiantsService{c.code, c.motDePasse}));
  }
  EXPECT_EQ(LigneIdentifiants({"essai", "m0t"}), "essai:m0t\n");
}

TEST(IdentifiantsService, OnlyAFileItsOwnerAloneMayReadAndWrite) {
  TDossierTemporaire t("identifiants");
  const std::string f = t.Chemin() + "/login";
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(f) << "essai:m0t\n";
  struct Cas {
    mode_t mode;
    bool lu;
  };
  // One permission bit for the group or for others is enough to refuse the file; the owner's write
  // bit is not required, as 0400 shows.
  for (const Cas& c : {Cas{0600, true}, Cas{0400, true}, Cas{0644, false}, Cas{0640, false}, Cas{0606, false}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(::chmod(f.c_str(), c.mode), 0);
    if (c.lu)
      EXPECT_EQ(LireFichierIdentifiants(f).Code, "essai");
    else
      EXPECT_THROW(LireFichierIdentifiants(f), EIdentifiantsService);
  }
  EXPECT_THROW(LireFichierIdentifiants(t.Chemin() + "/absent"), EIdentifiantsService);
  EXPECT_THROW(LireFichierIdentifiants(t.Chemin()), EIdentifiantsService);  // a folder
  // Given mode 0600 below, so that the refusal comes from the empty content and not from the
  // permissions.
  const std::string vide = t.Chemin() + "/vide";
  std::ofstream(vide).flush();
  ::chmod(vide.c_str(), 0600);
  EXPECT_THROW(LireFichierIdentifiants(vide), EIdentifiantsService);
}

TEST(IdentifiantsService, TheProgramsOptionsAreTakenOutAndTheLoginOptionRefused) {
  TDossierTemporaire t("options");
  const std::string f = t.Chemin() + "/login";
  std::ofstream(f) << "essai:m0t\n";
  ::chmod(f.c_str(), 0600);
  using V = std::vector<std::string>;
  // The option and its value are taken out of the middle; the arguments on either side close up.
  TOptionsProgramme o = LireOptionsProgramme({"prog", "-P", "Planning", "--identifiants", f, "-CU", "1"});
  ASSERT_TRUE(o.Identifiants);
  EXPECT_EQ(o.Identifiants->MotDePasse, "m0t");
  EXPECT_EQ(o.Arguments, (V{"prog", "-P", "Planning", "-CU", "1"}));
  EXPECT_EQ(o.Commande, TCommandeService::Aucune);
  o = LireOptionsProgramme({"prog", "--identifiants=" + f});
  EXPECT_TRUE(o.Identifiants);
  struct Commande {
    const char* option;
    TCommandeService commande;
  };
  for (const Commande& c : {Commande{"--enregistrer-service", TCommandeService::Enregistrer},
                            Commande{"--supprimer-service", TCommandeService::Supprimer},
                            Commande{"--supprimer-services-produit", TCommandeService::SupprimerProduit}}) {
    o = LireOptionsProgramme({"prog", "-P", "p", c.option, "-ST", "1"});
    EXPECT_EQ(o.Commande, c.commande) << c.option;
    EXPECT_EQ(o.Arguments, (V{"prog", "-P", "p", "-ST", "1"})) << c.option;
  }
  // After "--" nothing is interpreted: both options would otherwise be refused, "-L" as forbidden
  // and "--identifiants" for want of a value.
  o = LireOptionsProgramme({"prog", "Planning", "--", "-L", "--identifiants"});
  EXPECT_FALSE(o.Identifiants);
  EXPECT_EQ(o.Arguments, (V{"prog", "Planning", "--", "-L", "--identifiants"}));
  for (const V& refuse : {V{"prog", "-L", "x"}, V{"prog", "-P", "p", "/L", "x"}, V{"prog", "--identifiants"}})
    EXPECT_THROW(LireOptionsProgramme(refuse), EIdentifiantsService) << refuse.back();
  // "-l" is another option (the reader is case-sensitive).
  EXPECT_NO_THROW(LireOptionsProgramme({"prog", "-l", "x"}));
}

}  // namespace
}  // namespace tq
