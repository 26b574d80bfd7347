// The structure printer run on a small base written by the replica (two
// tables, the parameters' data object and an appended command), and on
// damaged copies of it, which it reports where they stop making sense.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/environnement_enfant.h"
#include "base/text/conversion.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/base/commandes_modification.h"
#include "replica/tests/entites_decrites_essai.h"

namespace tq::essai {
namespace {

// What one run of the program gave. The status stays -1 when the program could not be started or
// did not exit normally.
struct TSortieLecteurStructure {
  int statut = -1;
  // Read back into code page 1252, as the literals of this file.
  std::vector<std::string> lignes;
};

// Runs the program through the shell. The error output is merged into the normal one, so lignes
// holds both, and the paths are quoted to keep blanks in them.
TSortieLecteurStructure LancerLecteurStructure(const std::string& fichier) {
  TSortieLecteurStructure sortie;
  const std::string commande =
      CommandeEnfant(std::string("'") + TQ_PROGRAMME_LIRE_FICHIER_BASE + "' '" + fichier + "' 2>&1");
  FILE* p = popen(commande.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << commande;
    return sortie;
  }
  std::string texte;
  // The character is kept as an int, so that a byte FF is not taken for EOF.
  for (int c; (c = std::fgetc(p)) != EOF;) texte += static_cast<char>(c);
  const int s = pclose(p);
  // A run ended by a signal gives -1, which differs from the status 1 expected for a damaged file.
  sortie.statut = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  size_t debut = 0;
  for (size_t fin; (fin = texte.find('\n', debut)) != std::string::npos; debut = fin + 1)
    sortie.lignes.push_back(Utf8VersCp1252(texte.substr(debut, fin - debut)));
  // Keeps a last line that has no line feed.
  if (debut < texte.size()) sortie.lignes.push_back(Utf8VersCp1252(texte.substr(debut)));
  return sortie;
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// program opens it.
void EcrireOctetsStructure(const std::string& fichier, const std::string& octets) {
  std::ofstream(fichier, std::ios::binary) << octets;
}

// Builds a base, checks the whole listing line by line, then checks the last line and the status
// for altered copies of the same bytes.
TEST(LireFichierBase, ImprimeLaStructureDUneBaseEcrite) {
  TDossierTemporaire dossier("lire_fichier_base");
  const std::string nom = dossier.Chemin() + "/Planning.tvq";
  {
    // The inner block ends the base's life before its file is read back.
    auto b = BaseFichierCreee(nom);
    uint32_t lyon = CreerLieu(b->lieux, "Lyon", 69);
    CreerLieu(b->lieux, "Paris", 75);
    CreerBourg(b->bourgs, lyon, 500000, "Lyon centre");
    CreerBourg(b->bourgs, 0, 12, "Sans lieu");
    CreerBourg(b->bourgs, lyon, 3, "Lyon nord");
    Ref<IResultat> r(b->Enregistrer(nullptr));
    ASSERT_FALSE(r && r->EstErreur()) << r->GetMessage();
    // Written after the base is saved, so its CMD block comes after the DATA blocks.
    auto c = NouvelleCommande<TCommandeModificationArticle>();
    c->SetNomDonnee("LIEU");
    c->SetGenre(2);
    c->SetIdent(2);
    Ref<IResultat> e(b->Controle()->EcrireCommandes({c.get()}));
    ASSERT_FALSE(e && e->EstErreur()) << e->GetMessage();
  }
  const std::string octets = ContenuFichier(nom);
  TSortieLecteurStructure s = LancerLecteurStructure(nom);
  EXPECT_EQ(s.statut, 0);
  ASSERT_EQ(s.lignes.size(), 8u);
  EXPECT_EQ(s.lignes[0], "identifiant 0E 0D 01 00");
  EXPECT_EQ(s.lignes[1], "produit \"TAVERNOQUILIX\" version 7.0.7.5");
  // Counts LIEU, BOURG and PARAMBASE; the CMD block is not part of it.
  EXPECT_EQ(s.lignes[2], "données 3");
  EXPECT_EQ(s.lignes[3], "PARAM 0 octets");
  // The 8 bytes are the IDENT counter and the record count, four each; the records follow.
  EXPECT_EQ(s.lignes[4], "DATA LIEU (TNetLieu) " + std::to_string(8 + 2 * kTailleLieu) +
                             " octets, compteur IDENT 2, 2 enregistrements");
  EXPECT_EQ(s.lignes[5], "DATA BOURG (TNetBourg) " + std::to_string(8 + 3 * kTailleBourg) +
                             " octets, compteur IDENT 3, 3 enregistrements");
  EXPECT_EQ(s.lignes[6], "DATA PARAMBASE (TNetParametresBase) 0 octets");
  // The command's size is what follows its size field to the end.
  const size_t cmd = octets.rfind(std::string("\x03\0\0\0CMD", 7));
  ASSERT_NE(cmd, std::string::npos);
  // The 11 bytes taken off are the kind (4 + 3) and the size field (4).
  EXPECT_EQ(s.lignes[7], "CMD MA " + std::to_string(octets.size() - cmd - 11) + " octets");

  // Damaged copies: where the reading stops, and a failed status.
  struct Cas {
    const char* quoi;
    std::string octets;
    std::string derniere;
  };
  std::string compte = octets;
  // The count follows the 276-byte header, low byte first, so this turns 3 into 4.
  compte[276] = 4;
  // Keeps the 7 bytes of the kind and two of the four size bytes, so the size cannot be read.
  std::string cmdCoupe = octets.substr(0, cmd + 9);
  std::string inconnu = octets;
  // The replacement has the same length, so the string still reads well and only the comparison of
  // its kind fails.
  inconnu.replace(cmd + 4, 3, "XYZ");
  const Cas cas[] = {
      {"entête coupée", octets.substr(0, 100), "fichier endommagé : entête (position 0)"},
      {"un bloc de plus annoncé", compte, "attention : 3 blocs DATA pour 4 données"},
      {"taille du bloc CMD coupée", cmdCoupe,
       "fichier endommagé : bloc CMD tronqué (position " + std::to_string(cmd) + ")"},
      {"bloc d'un autre genre", inconnu, "fichier endommagé : bloc inconnu (position " + std::to_string(cmd) + ")"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    // The cases share this name; each one overwrites the copy before it.
    const std::string copie = dossier.Chemin() + "/copie.tvq";
    EcrireOctetsStructure(copie, c.octets);
    TSortieLecteurStructure d = LancerLecteurStructure(copie);
    EXPECT_EQ(d.statut, 1);
    ASSERT_FALSE(d.lignes.empty());
    EXPECT_EQ(d.lignes.back(), c.derniere);
  }
  // No file: the system's error, a failed status.
  EXPECT_EQ(LancerLecteurStructure(dossier.Chemin() + "/absent.tvq").statut, 1);
}

}  // namespace
}  // namespace tq::essai
