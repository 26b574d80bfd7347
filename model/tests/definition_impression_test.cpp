// The print definitions: recipients, common options and their defaults, the
// TLV tree written (read by the Python reference) and read back, the gates
// by stored version, the four-tree layout of 4.0.99 to 4.0.x; the option set
// of the printing; the texts of weighting durations.
#include "model/settings/definition_impression_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/core/exception.h"
#include "base/core/ressources.h"
#include "base/flux/flux.h"
#include "base/proprietes/sauvegardeur_tlv.h"
#include "base/temps/custom_time.h"
#include "base/tests/reference_python.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/ponderation.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/options_impression.h"
#include "model/settings/texte_ponderation.h"
#include "model/tests/application_modele_essai.h"
#include "platform/dossiers/programme.h"

namespace tq {
namespace {

TypeVersion VersionImpression(uint32_t majeur, uint32_t mineur, uint32_t release) {
  TypeVersion v;
  v.Majeur = majeur;
  v.Mineur = mineur;
  v.Release = release;
  return v;
}

// Copies by the stream's size, so zero bytes in the written data are kept. The write is checked
// with EXPECT because an ASSERT cannot be used in a function that returns a value; after a failed
// write the caller still gets whatever was written.
std::string OctetsDefinition(const TDefinitionImpressionClientSW& d) {
  TMemoryStream flux;
  EXPECT_TRUE(d.Ecrire(flux));
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

// Clearing first lets a test reuse one stream for several inputs. The position goes back to 0
// because writing leaves it at the end, where a read would find nothing.
void ChargerFluxImpression(TMemoryStream& flux, const std::string& octets) {
  flux.Clear();
  flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
  flux.SetPosition(0);
}

// Writes a bare tree with no definition around it, for inputs that
// TDefinitionImpressionClientSW::Ecrire would not produce: a missing root, a wrong kind of value,
// or the older four-tree layout.
std::string OctetsArbreImpression(const TProprietes& arbre) {
  TMemoryStream flux;
  TSauvegardeurTLV::EcrireTLV(&arbre, flux);
  return std::string(flux.Memory(), static_cast<size_t>(flux.GetSize()));
}

TEST(DefinitionImpression, RecipientsKeepOneOfEachAddressAndEveryEmptyOne) {
  TTableEmailDestinataires t;
  EXPECT_TRUE(t.Ajouter("Anne", "a@x.fr"));
  EXPECT_FALSE(t.Ajouter("Autre", "a@x.fr"));
  EXPECT_TRUE(t.Ajouter("Anne", "A@x.fr"));  // case counts
  EXPECT_TRUE(t.Ajouter("Sans", ""));
  EXPECT_TRUE(t.Ajouter("Sans", ""));
  ASSERT_EQ(t.Nombre(), 4);
  EXPECT_EQ(t.GetNom(0), "Anne");
  EXPECT_EQ(t.GetEmail(1), "A@x.fr");
  EXPECT_TRUE(t.Contient("a@x.fr"));
  EXPECT_FALSE(t.Contient("a@X.fr"));
  // With four recipients the valid indexes are 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(t.GetNom(4), ERangeError);
  EXPECT_THROW(t.GetEmail(-1), ERangeError);

  // Written, then read into a table that already holds one of them: the
  // duplicate is dropped, the table not emptied; a value that is not a
  // sub-tree is no recipient.
  TProprietes arbre;
  // An entry left from an earlier write. Ecrire has to replace the whole branch; if it merged,
  // removed recipients would come back at the next read.
  arbre.Ajouter("EmailsDestinataires.Vieux.Nom", ChaineVersValeurProp("disparu"));
  t.Ecrire(arbre);
  EXPECT_FALSE(arbre.Existe("EmailsDestinataires.Vieux"));
  // Entries are numbered from 0, so the fourth recipient is No3.
  EXPECT_TRUE(arbre.Existe("EmailsDestinataires.No3.Email"));
  arbre.Ajouter("EmailsDestinataires.Valeur", ChaineVersValeurProp("x"));
  // A sub-tree without an address still counts as a recipient, read with an empty address.
  arbre.Ajouter("EmailsDestinataires.SansEmail.Nom", ChaineVersValeurProp("Nom seul"));
  TTableEmailDestinataires relue;
  relue.Ajouter("Premier", "A@x.fr");
  relue.Lire(arbre);
  std::vector<std::string> vus;
  for (int i = 0; i < relue.Nombre(); ++i) vus.push_back(relue.GetNom(i) + "<" + relue.GetEmail(i) + ">");
  // The order in which the tree hands out its entries is not part of the check. The first element
  // is left out of the sort to show that the recipient already present keeps its place.
  std::sort(vus.begin() + 1, vus.end());
  EXPECT_EQ(vus, (std::vector<std::string>{"Premier<A@x.fr>", "Anne<a@x.fr>", "Nom seul<>", "Sans<>", "Sans<>"}));
}

TEST(DefinitionImpression, DefaultsAndTheCourseResourceChoicesWithinTheirFifteen) {
  TOptionsImpressionCommun o;
  EXPECT_FALSE(o.RemonterExceptions);
  EXPECT_FALSE(o.ParametresPlanningPerdus);
  EXPECT_FALSE(o.AlerteDeclencher);
  EXPECT_EQ(o.AlerteLimite, 100);
  EXPECT_EQ(o.Repertoire, DossierProgramme() + "PDF");
  EXPECT_FALSE(o.PublipostageAvecEtiquettes);
  EXPECT_EQ(o.OptionsEmail().Destinataires().Nombre(), 0);
  EXPECT_EQ(o.OptionsEmail().IdentCoursSansInfos, 0u);
  EXPECT_EQ(o.OptionsEmail().ObjetListe[TOptionsEmailCommun::ML_Salle], "");
  for (int n = 0; n < kNombreChoixRessourceCours; ++n) EXPECT_TRUE(o.GetChoixRessourceCours(n)) << n;
  // Outside 0-14 nothing is stored and the answer is false (no wrap-around).
  for (int n : {-1, 15, 128, 143}) {
    // The values sit just outside both ends and further up: 128 would fall on choice 0 if only its
    // low bits were used. Storing false matters, since every valid choice starts true and the loop
    // that follows would show a stray write.
    o.SetChoixRessourceCours(n, false);
    EXPECT_FALSE(o.GetChoixRessourceCours(n)) << n;
  }
  for (int n = 0; n < kNombreChoixRessourceCours; ++n) EXPECT_TRUE(o.GetChoixRessourceCours(n)) << n;
  // 14 is the last valid index, so the upper bound must not be cut one too early.
  o.SetChoixRessourceCours(14, false);
  EXPECT_FALSE(o.GetChoixRessourceCours(14));
}

// Every setting changed from its default, and one form with a tree.
void RemplirDefinition(TDefinitionImpressionClientSW& d) {
  TOptionsImpressionCommun& o = d.OptionsCommunes();
  // ParametresPlanningPerdus is not touched here, so the tests that use this function expect it
  // written as 0 and read back false.
  o.RemonterExceptions = true;
  o.AlerteDeclencher = true;
  // A negative limit shows that the sign survives the write and the read.
  o.AlerteLimite = -7;
  o.Repertoire = "/srv/pdf é";
  o.PublipostageAvecEtiquettes = true;
  o.SetChoixRessourceCours(3, false);
  TOptionsEmailCommun& e = o.OptionsEmail();
  // The order must follow the list indexes of TOptionsEmailCommun: the read-back test expects
  // "Etu" at ML_Etudiant and "Int" at ML_Intervenant.
  const char* listes[] = {"Etu", "Ens", "Fiche", "Salle", "Int"};
  for (int l = 0; l < TOptionsEmailCommun::kNombreListesMail; ++l) {
    e.ObjetListe[l] = std::string("Objet ") + listes[l];
    e.ContenuListe[l] = std::string("Contenu ") + listes[l];
  }
  e.ObjetCoursSansInfos = "Objet vide";
  e.ContenuCoursSansInfos = "Contenu vide";
  // Above 2147483647, so it comes back intact only if it is handled as unsigned throughout.
  e.IdentCoursSansInfos = 4000000000u;
  e.Destinataires().Ajouter("Bé", "b@x.fr");
  e.Destinataires().Ajouter("Cé", "");
  auto arbre = std::make_unique<TProprietes>();
  arbre->Ajouter("Marge.Haut", IntegerVersValeurProp(12));
  d.ProprietesFormulaires.push_back({"FORM.A", std::move(arbre)});
  // A form without a tree adds nothing to the output; the expected lines of the reference have no
  // entry for it.
  d.ProprietesFormulaires.push_back({"FORM.SANSARBRE", nullptr});
}

TEST(DefinitionImpression, TheWrittenTreeIsReadByTheReference) {
  TDefinitionImpressionClientSW d;
  RemplirDefinition(d);
  // The process number in the name keeps test processes running at the same time from overwriting
  // each other's file.
  const std::string chemin = ::testing::TempDir() + "impression." + std::to_string(getpid()) + ".tlv";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Python opens it. A named stream would need an explicit close.
  std::ofstream(chemin, std::ios::binary) << OctetsDefinition(d);
  std::vector<std::string> lignes = LignesPython("tlv.py", "'" + chemin + "'");
  std::remove(chemin.c_str());
  // Both lists are sorted before they are compared, so the order of the nodes in the file is free
  // and only paths, kinds and values count.
  std::sort(lignes.begin(), lignes.end());

  const std::string c = "PropsImpression.PropsImpressionCommunes.";
  const std::string m = c + "OptionsEmail.ContenuMailCommun.";
  const std::string r = c + "OptionsEmail.EmailsDestinataires.";
  // The reference prints strings percent-encoded: a space is %20 and "é" is %E9, one byte,
  // although the text is set from this source as an ordinary literal. An empty string leaves the
  // line ending in a space.
  std::vector<std::string> attendu = {
      "PropsImpression.FORM.A.Marge.Haut Integer 12",
      c + "AlerteImpression.Declencher Boolean 1",
      c + "AlerteImpression.Limite Integer -7",
      c + "ParametresPlanningPerdus Boolean 0",
      c + "PublipostageAvecEtiquettes Boolean 1",
      c + "RemonterExceptions Boolean 1",
      c + "Repertoire String /srv/pdf%20%E9",
      m + "ContenuCoursSansInfos String Contenu%20vide",
      m + "IdentCoursSansInfos Cardinal 4000000000",
      m + "ObjetCoursSansInfos String Objet%20vide",
      r + "No0.Email String b@x.fr",
      r + "No0.Nom String B%E9",
      r + "No1.Email String ",
      r + "No1.Nom String C%E9",
  };
  const char* listes[][2] = {{"ListeEtudiant", "Etu"},
                             {"ListeEnseignant", "Ens"},
                             {"FicheCours", "Fiche"},
                             {"ListeSalle", "Salle"},
                             {"ListeIntervenant", "Int"}};
  for (auto& l : listes) {
    attendu.push_back(m + l[0] + ".Objet String Objet%20" + l[1]);
    attendu.push_back(m + l[0] + ".Contenu String Contenu%20" + l[1]);
  }
  // One line for each choice, written separately under its number; only choice 3 was switched off.
  for (int n = 0; n < kNombreChoixRessourceCours; ++n)
    attendu.push_back(c + "ImpCoursDeRessource.ChoixRessourceCours." + std::to_string(n) + " Boolean " +
                      (n == 3 ? "0" : "1"));
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(lignes, attendu);
}

TEST(DefinitionImpression, ReadBackRestoresEverySettingAndOnlyListedFormTrees) {
  TDefinitionImpressionClientSW ecrite;
  RemplirDefinition(ecrite);
  const std::string octets = OctetsDefinition(ecrite);

  TDefinitionImpressionClientSW d;
  // Starts with an empty tree, under a key in another case than the written "FORM.A". The read has
  // to find the branch and replace this tree.
  d.ProprietesFormulaires.push_back({"form.a", std::make_unique<TProprietes>()});
  d.ProprietesFormulaires.push_back({"AUTRE", std::make_unique<TProprietes>()});
  TMemoryStream flux;
  // The extra bytes stand for whatever follows the definition in a larger stream. The read must
  // stop exactly at the end of its own tree, or the next reader would start in the wrong place.
  ChargerFluxImpression(flux, octets + "suite");
  ASSERT_TRUE(d.Lire(flux, VersionImpression(7, 0, 7)));
  EXPECT_EQ(flux.Position(), static_cast<int64_t>(octets.size()));

  const TOptionsImpressionCommun& o = d.OptionsCommunes();
  EXPECT_TRUE(o.RemonterExceptions);
  EXPECT_FALSE(o.ParametresPlanningPerdus);
  EXPECT_TRUE(o.AlerteDeclencher);
  EXPECT_EQ(o.AlerteLimite, -7);
  EXPECT_EQ(o.Repertoire, "/srv/pdf é");
  EXPECT_TRUE(o.PublipostageAvecEtiquettes);
  EXPECT_FALSE(o.GetChoixRessourceCours(3));
  EXPECT_TRUE(o.GetChoixRessourceCours(4));
  const TOptionsEmailCommun& e = o.OptionsEmail();
  EXPECT_EQ(e.ObjetListe[TOptionsEmailCommun::ML_Intervenant], "Objet Int");
  EXPECT_EQ(e.ContenuListe[TOptionsEmailCommun::ML_Etudiant], "Contenu Etu");
  EXPECT_EQ(e.ContenuCoursSansInfos, "Contenu vide");
  EXPECT_EQ(e.IdentCoursSansInfos, 4000000000u);
  ASSERT_EQ(e.Destinataires().Nombre(), 2);
  EXPECT_EQ(e.Destinataires().GetNom(0), "Bé");
  EXPECT_EQ(e.Destinataires().GetEmail(0), "b@x.fr");
  // The written key found whatever its case; a key the stream lacks loses
  // its tree.
  ASSERT_NE(d.ProprietesFormulaires[0].Arbre, nullptr);
  TypeValeurProp v;
  d.ProprietesFormulaires[0].Arbre->GetValeur("Marge.Haut", v);
  EXPECT_EQ(ValeurPropVersInteger(v), 12);
  EXPECT_EQ(d.ProprietesFormulaires[1].Arbre, nullptr);

  // Resetting drops the trees but keeps the list of keys, so the same forms can be filled again by
  // a later read.
  d.Reinitialiser();
  EXPECT_EQ(d.ProprietesFormulaires.size(), 2u);
  EXPECT_EQ(d.ProprietesFormulaires[0].Arbre, nullptr);
  EXPECT_EQ(d.OptionsCommunes().AlerteLimite, 100);
  EXPECT_EQ(d.OptionsCommunes().OptionsEmail().Destinataires().Nombre(), 0);
}

TEST(DefinitionImpression, ReadByStoredVersion) {
  // Below 4.0.99 nothing is read.
  {
    TDefinitionImpressionClientSW d;
    TMemoryStream flux;
    // These bytes are no tree. The read succeeds without moving the position, so it has not tried
    // to take them as one.
    ChargerFluxImpression(flux, "rien");
    EXPECT_TRUE(d.Lire(flux, VersionImpression(4, 0, 50)));
    EXPECT_EQ(flux.Position(), 0);
    // Both flags end up true, against their default of false: this path sets them itself, and a
    // mere reset would not give this result.
    EXPECT_TRUE(d.OptionsCommunes().RemonterExceptions);
    EXPECT_TRUE(d.OptionsCommunes().ParametresPlanningPerdus);
  }
  // A tree without "PropsImpression": defaults, every form tree empty.
  {
    TDefinitionImpressionClientSW d;
    d.ProprietesFormulaires.push_back({"F", std::make_unique<TProprietes>()});
    TProprietes arbre;
    // Neither value may be picked up: "F" lies under another root, and the limit stands at the top
    // of the tree instead of under the common options. The limit therefore stays at 100, not 5.
    arbre.Ajouter("Autre.F.X", IntegerVersValeurProp(1));
    arbre.Ajouter("AlerteLimite", IntegerVersValeurProp(5));
    TMemoryStream flux;
    ChargerFluxImpression(flux, OctetsArbreImpression(arbre));
    EXPECT_TRUE(d.Lire(flux, VersionImpression(5, 0, 0)));
    EXPECT_EQ(d.ProprietesFormulaires[0].Arbre, nullptr);
    EXPECT_EQ(d.OptionsCommunes().AlerteLimite, 100);
    // Contrast with the older versions, which set this flag: from this layout on a successful read
    // leaves it false.
    EXPECT_FALSE(d.OptionsCommunes().ParametresPlanningPerdus);
  }
  // Damaged input and a value of the wrong kind: false, never raised.
  {
    TDefinitionImpressionClientSW d;
    TMemoryStream flux;
    ChargerFluxImpression(flux, "TLVtlv\x05");
    EXPECT_FALSE(d.Lire(flux, VersionImpression(7, 0, 7)));
    TProprietes arbre;
    // The path is the right one but holds a string where an integer is expected, so the failure
    // comes from the conversion and not from the stream.
    arbre.Ajouter("PropsImpression.PropsImpressionCommunes.AlerteImpression.Limite", ChaineVersValeurProp("x"));
    ChargerFluxImpression(flux, OctetsArbreImpression(arbre));
    EXPECT_FALSE(d.Lire(flux, VersionImpression(7, 0, 7)));
  }
}

TEST(DefinitionImpression, TheFourTreesOfTheOlderLayoutGoToTheirForms) {
  // Kind 0: a teacher grid printed and published, a room grid printed; kind
  // 1 has no form; kind 2: a room occupation, and a published one (no row);
  // kind 3: a class weekly planning whose form is not listed, then a room one.
  auto cible = [](TProprietes& a, int genre, int c, int valeur) {
    // Each target gets a sub-tree with a single number, different for all eight, so the number
    // found in a form's tree tells which source it came from.
    a.Ajouter(NomCiblePropriete(genre, c) + ".Valeur", IntegerVersValeurProp(valeur));
  };
  TProprietes arbres[4];
  cible(arbres[0], 0, 0, 1);
  cible(arbres[0], 0, 1, 2);
  cible(arbres[0], 5, 0, 3);
  cible(arbres[1], 0, 0, 4);
  cible(arbres[2], 5, 0, 5);
  cible(arbres[2], 5, 1, 6);
  cible(arbres[3], 2, 0, 7);
  cible(arbres[3], 5, 0, 8);
  std::string octets;
  // The four trees follow one another with nothing between them; their order alone gives the kind,
  // 0 to 3.
  for (const TProprietes& a : arbres) octets += OctetsArbreImpression(a);

  TDefinitionImpressionClientSW d;
  const char* formes[][2] = {{"PROFESSEURS.GRILLEKRW", "K1"},
                             {"professeurs.grillekrw.publihtml", "K2"},
                             {"SALLES.GRILLEKRW", "K3"},
                             {"SALLES.OCCUPATION", "K5"},
                             {"SALLES.PLANNINGHEBDO", "K8"}};
  // The form is looked up by its path key, whatever the case, and its second name becomes the key
  // of the tree. The names carry the expected number: K5 must receive the value 5.
  for (auto& f : formes) d.Formulaires.push_back({f[0], std::make_unique<TDefFormImpression>(f[1])});
  // K1 is already listed and its tree is replaced in place. K2, K3 and K5 are not, and the read
  // appends them.
  d.ProprietesFormulaires.push_back({"K1", std::make_unique<TProprietes>()});
  TMemoryStream flux;
  ChargerFluxImpression(flux, octets + "reste");
  EXPECT_FALSE(d.Lire(flux, VersionImpression(4, 0, 99)));
  // Even when the result is false all four trees have been consumed, so the stream stands on
  // "reste" and what follows can still be read.
  EXPECT_EQ(flux.Position(), static_cast<int64_t>(octets.size()));
  // The older layout sets this flag but leaves RemonterExceptions false, whereas versions below
  // 4.0.99 set both.
  EXPECT_TRUE(d.OptionsCommunes().ParametresPlanningPerdus);
  EXPECT_FALSE(d.OptionsCommunes().RemonterExceptions);

  std::vector<std::string> lus;
  for (const auto& p : d.ProprietesFormulaires) {
    TypeValeurProp v;
    lus.push_back(p.Cle + "=" + (p.Arbre && p.Arbre->Chercher("Valeur", v) ? std::to_string(ValeurPropVersInteger(v)) : "-"));
  }
  // The class planning's form is missing: that kind fails before its room
  // tree, which is therefore not taken.
  EXPECT_EQ(lus, (std::vector<std::string>{"K1=1", "K2=2", "K3=3", "K5=5"}));

  // With every form listed the read succeeds.
  d.Formulaires.push_back({"CLASSES.PLANNINGHEBDO", std::make_unique<TDefFormImpression>("K7")});
  // The same bytes again, without the trailing text; the one thing changed for the forms is the
  // added class planning, so it was the sole cause of the earlier failure.
  ChargerFluxImpression(flux, octets);
  EXPECT_TRUE(d.Lire(flux, VersionImpression(4, 0, 120)));
}

TEST(DefinitionImpression, TargetKeysOfTheOlderLayout) {
  // An unknown kind gives an empty name whatever the target. A known kind with an unknown target
  // still gives its prefix, as 6 with 2 gives "GenreEleve_".
  struct Cas {
    int genre, cible;
    const char* cle;
  } cas[] = {{0, 0, "GenreProfesseur_CibleImprimer"}, {1, 1, "GenreGroupe_CiblePublier"},
             {2, 0, "GenreClasse_CibleImprimer"},     {5, 1, "GenreSalle_CiblePublier"},
             {6, 0, "GenreEleve_CibleImprimer"},      {6, 2, "GenreEleve_"},
             {3, 0, ""},                              {4, 1, ""},
             {7, 0, ""},                              {-1, 0, ""}};
  for (const Cas& c : cas) EXPECT_EQ(NomCiblePropriete(c.genre, c.cible), c.cle) << c.genre << " " << c.cible;
}

TEST(DefinitionImpression, PrintOptionSetDeclaredWithItsDefaults) {
  TOptionsImpressionTQ o;
  // Set before the wrapper exists and still reported as different from its default after
  // Reinitialiser, which therefore declares the options without overwriting the values of the
  // record.
  o.TraceCadre = true;
  TOptionsWrapperImpressionTQ w(o);
  w.Reinitialiser();
  EXPECT_EQ(w.Nom(), "Options TQ Impression");
  EXPECT_EQ(std::filesystem::path(w.NomFichier()).filename(), "Options TQ Impression.xml");
  ASSERT_EQ(w.NombreOptions(), 2);
  // The two options are recognised by name, so the order of their declaration is free.
  for (int i = 0; i < 2; ++i) {
    if (w.NomOption(i) == "TraceCadre") {
      EXPECT_EQ(w.DescriptionOption(i), "trace les cadres d'impression");
      EXPECT_FALSE(w.EstValeurDefaut(i));
    } else {
      EXPECT_EQ(w.NomOption(i), "ReinitialisationParametres");
      EXPECT_EQ(w.DescriptionOption(i), "Réinitialise parametres à chaque ouverture de fiche d'impression");
      EXPECT_TRUE(w.EstValeurDefaut(i));
    }
  }
  // Off the library's debug switch the process record keeps the defaults.
  EXPECT_FALSE(OptionsImpressionTQ().TraceCadre);
  EXPECT_FALSE(OptionsImpressionTQ().ReinitialisationParametres);
}

// ---------------------------------------------------------------- weighting texts

struct TTraducteurPonderation : ITraducteur {
  // Installing returns the translator in place until then. It is kept and put back by the
  // destructor, so later tests do not call a destroyed object.
  TTraducteurPonderation() : avant(InstallerTraducteur(this)) {}
  ~TTraducteurPonderation() override { InstallerTraducteur(avant); }
  bool TraduireRessource(const TChaineRessource&, std::string&) override { return false; }
  bool TraduireCle(std::string_view cle, std::string& t) override {
    // Each text begins with its own letters, so the result shows which of the four formats was
    // chosen as well as the numbers put into it.
    if (cle == "SupAffPonderationFormatHMSD") t = "HMSD %d %d %d %d";
    else if (cle == "SupAffPonderationFormatHMS") t = "HMS %d %d %d";
    else if (cle == "SupAffPonderationFormatHM") t = "HM %d %d";
    else if (cle == "SupAffPonderationFormatH") t = "H %d";
    else return false;
    return true;
  }
  ITraducteur* avant;
};

TEST(DefinitionImpression, WeightingTextsByFormat) {
  TTraducteurPonderation traducteur;
  // The separator is shared by the whole process; it is saved here and restored at the end of the
  // test so that other tests keep theirs.
  const char separateur = TCustomTime::SeparateurDecimal();
  TCustomTime::SetSeparateurDecimal(',');
  struct Cas {
    // In tenths of a second: 36000 is an hour, 600 a minute, 10 a second. So 36000 + 3000 + 123 is
    // 1 h 5 min 12 s and 3 tenths.
    uint32_t valeur;
    // Format 3 drops the trailing parts that are zero, and 4 stops at minutes. Format 2 is whole
    // minutes rounded down: 45000 / 600 = 75, and 599 gives 0. Format 1 is the raw value, 5 the
    // unreduced fraction of an hour and 6 the reduced one. Formats 9 and 10 give three decimals,
    // and 10 adds a mark when they are not exact: 36 / 36000 is 0,001 exactly, 37 / 36000 is not.
    // Unknown formats give an empty text.
    uint8_t format;
    // Suppresses the text for a value of exactly one hour and no other: 36000 gives an empty text,
    // 36001 is still written.
    bool sansUneHeure;
    const char* texte;
  } cas[] = {
      {36000 + 600 * 5 + 123, 3, false, "HMSD 1 5 12 3"},
      {36000 + 600 * 5 + 120, 3, false, "HMS 1 5 12"},
      {36000 * 2, 3, false, "H 2"},
      {36000 + 600 * 30, 3, false, "HM 1 30"},
      {36000 + 600 * 30 + 7, 4, false, "HM 1 30"},
      {36000 + 7, 4, false, "H 1"},
      {45000, 2, false, "75"},
      {45000, 0, false, "75"},  // the default format is 2 here
      {599, 2, false, "0"},
      {45000, 1, false, "45000"},
      {12000, 5, false, "12000/36000"},
      {18000, 6, false, "1/2"},
      {72000, 6, false, "2"},
      {0, 6, false, "0"},
      {12000, 9, false, "0,333"},
      {24000, 9, false, "0,667"},
      {12000, 10, false, "0,333\x85"},
      {36000, 10, false, "1,000"},
      {36, 10, false, "0,001"},
      {37, 10, false, "0,001\x85"},
      {36000, 6, true, ""},
      {36000, 6, false, "1"},
      {36001, 1, true, "36001"},
      {36000, 11, false, ""},
      {36000, 255, false, ""},
  };
  // The last argument is the format used when the format is 0; with 2 here, 45000 in format 0
  // reads "75".
  for (const Cas& c : cas)
    EXPECT_EQ(TexteDureeValeurPonderation(c.valeur, c.format, c.sansUneHeure, 2), c.texte)
        << c.valeur << " format " << int(c.format);
  // Reached even when a case fails, because the checks above are EXPECT and do not leave the test.
  TCustomTime::SetSeparateurDecimal(separateur);
}

TEST(DefinitionImpression, WeightingFractionsAgreeWithTheReference) {
  // Covers zero, values with no factor in common with 36000 (7, 36001), whole hours, and values
  // beyond the signed range. The largest, 4294967295, shares the factor 15 with 36000 and reduces
  // to 286331153/2400.
  std::vector<uint32_t> valeurs = {0, 1, 7, 9000, 12000, 18000, 27000, 36000, 36001, 45000, 48000, 50400,
                                   60000, 63000, 72000, 100000, 4000000000u, 4294967295u};
  std::string entree;
  for (uint32_t v : valeurs) entree += std::to_string(v) + "\n";
  const std::vector<std::string> lignes = LignesPython("impression.py", "fractions", entree, "model/tests/tools");
  // Must stop the test on a mismatch, since the loop reads one line of the reference for each
  // value.
  ASSERT_EQ(lignes.size(), valeurs.size());
  for (size_t i = 0; i < valeurs.size(); ++i) {
    // The reference answers with the numerator and the denominator separated by a space.
    const std::string n = lignes[i].substr(0, lignes[i].find(' '));
    const std::string d = lignes[i].substr(lignes[i].find(' ') + 1);
    EXPECT_EQ(TexteDureeValeurPonderation(valeurs[i], 7, false, 6), n) << valeurs[i];
    EXPECT_EQ(TexteDureeValeurPonderation(valeurs[i], 8, false, 6), d) << valeurs[i];
    // Format 7 is the numerator alone, 8 the denominator alone, and 6 joins them unless the
    // denominator is 1: 48000 gives "4/3", 72000 gives "2".
    EXPECT_EQ(TexteDureeValeurPonderation(valeurs[i], 6, false, 6), d == "1" ? n : n + "/" + d) << valeurs[i];
  }
}

class DefinitionImpressionBase : public essai::EssaiBaseCouranteModele {};

TEST_F(DefinitionImpressionBase, TheCurrentWeightingInTheBaseDefaultFormat) {
  TNetPonderation* table = TablePonderationDe(base);
  ASSERT_NE(table, nullptr);
  // No current weighting: no text.
  EXPECT_EQ(TexteDureePonderation(1, false), "");
  TypePonderationMemoire p;
  // The record is cleared first so that the fields not set here have defined contents when the
  // article is created.
  ViderEnregistrementPonderation(p);
  // An hour and a half: 54000 / 36000 reduces to 3/2.
  p.Valeur = 54000;
  uint32_t article = 0;
  Ref<IResultat> echec(table->CreerArticle(&p, article));
  // A null result means the creation succeeded; the Ref releases the error object if there is one.
  ASSERT_EQ(echec.get(), nullptr);
  // Reading the new article makes it the current weighting, which the texts below are taken from.
  ASSERT_TRUE(XiLire(table->GetXi(), article));
  EXPECT_EQ(FormatDureeParDefautDe(base), 6);
  EXPECT_EQ(TexteDureePonderation(0, false), "3/2");
  // The function returns a reference, so this changes the default of the base itself, and format 0
  // then gives the raw value.
  FormatDureeParDefautDe(base) = 1;
  EXPECT_EQ(TexteDureePonderation(0, false), "54000");
  // An explicit format takes precedence over the default just set to 1: format 8 gives the
  // denominator of 3/2.
  EXPECT_EQ(TexteDureePonderation(8, false), "2");

  // The print definitions belong to the base.
  EXPECT_EQ(&GetDefinitionImpression(), &DefinitionImpressionDe(base));
  EXPECT_EQ(GetDefinitionImpression().OptionsCommunes().AlerteLimite, 100);
}

}  // namespace
}  // namespace tq
