// The demonstration planning generator: its command line, the planning it
// writes read back by the base and checked by an independent reader, the
// same records from the same seed, and its default articles.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/resultats/affichage_resultat.h"
#include "base/resultats/resultat.h"
#include "base/tests/environnement_enfant.h"
#include "base/text/conversion.h"
#include "base/tests/reference_python.h"
#include "base/verification/verifiable.h"
#include "model/entities/calendrier.h"
#include "model/entities/civilite.h"
#include "model/entities/etablissements.h"
#include "model/entities/fichier_externe.h"
#include "net/cryptage/cryptage.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "model/entities/cours.h"
#include "model/entities/eleve.h"
#include "model/entities/partition.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/matiere.h"
#include "model/entities/ponderation.h"
#include "model/entities/relation_cours.h"
#include "model/entities/ressource.h"
#include "model/entities/site.h"
#include "model/entities/statut_professeur.h"
#include "model/entities/typologie_cours.h"
#include "model/tests/application_modele_essai.h"
#include "replica/base/application_netlib.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"
#include "replica/parameters/grille.h"
#include "tools/generateur_planning/tests/erreurs_verification.h"
#include "model/base/crochets_modele.h"
#include "model/base/registre_tables.h"
#include "model/base/unites_modele.h"
#include "model/entities/disponibilites.h"
#include "model/entities/disponibilite_cours.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/memo_cours.h"
#include "model/entities/publication_internet.h"
#include "model/entities/relation_parente_cours.h"
#include "model/settings/parametres_configuration.h"
#include "model/walks/tests_base.h"
#include "model/settings/parametres_libelle_heure.h"
#include "model/settings/parametres_site.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_etablissement_entete.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/parameters/parametres_temps.h"
#include "tools/generateur_planning/articles_par_defaut.h"
#include "tools/generateur_planning/creations_planning.h"
#include "tools/generateur_planning/generateur_planning.h"
#include "tools/generateur_planning/parametres_planning.h"
#include "tools/generateur_planning/planning_personnes.h"

namespace tq {
namespace {

// Result of one run of the program. Code stays at -1 when the shell could not be started or when
// the program did not end by a normal exit, so a crash can be mistaken neither for a success (0)
// nor for one of the refusals the tests expect (1 and 2).
struct TSortieGenerateur {
  int Code = -1;
  std::string Texte;  // standard output and error
};

// Runs the program with those arguments (each quoted for the shell).
TSortieGenerateur GenererPar(const std::vector<std::string>& arguments) {
  // The single quotes let a path with spaces, such as "Demo 2000.tvq", reach the program as one
  // argument. The shell would end the quoting at a quote inside an argument, so the arguments
  // given here must not hold one.
  std::string commande = CheminEssai("programme_generateur");
  for (const std::string& a : arguments) commande += " '" + a + "'";
  TSortieGenerateur s;
  // popen gives back the standard output only, so the redirection is part of the command itself:
  // without it the error messages the tests look for would not be in Texte.
  FILE* p = popen(CommandeEnfant(commande + " 2>&1").c_str(), "r");
  if (!p) return s;
  char tampon[4096];
  // Reads until fread returns 0, at the end of the output. Everything is drained before pclose,
  // which waits for the child: a child still writing into a full pipe would not finish. The length
  // goes to append because the buffer holds no final zero.
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) s.Texte.append(tampon, n);
  const int statut = pclose(p);
  // pclose returns a wait status, not the exit code. WEXITSTATUS means something only after a
  // normal exit, so an end by a signal gives -1.
  s.Code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  return s;
}

// "key=value" lines of the independent reader.
std::map<std::string, std::string> LirePlanning(const std::string& mode, const std::string& fichier) {
  std::map<std::string, std::string> valeurs;
  // Both modes go through the same script: "verifier" checks the planning and answers with '='
  // between key and value, while the other mode used here, "empreinte", separates them by a space.
  for (const std::string& l : LignesPython("planning.py", mode + " '" + fichier + "'", "",
                                           "tools/generateur_planning/tests/tools")) {
    const size_t egal = l.find(mode == "verifier" ? '=' : ' ');
    // Cuts at the first separator only, so a value may hold others: "cours=2000" gives the key
    // "cours" and the value "2000". A line without a separator is ignored, and a key met twice
    // keeps its last value.
    if (egal != std::string::npos) valeurs[l.substr(0, egal)] = l.substr(egal + 1);
  }
  return valeurs;
}

// Runs the real program once for each bad command line and expects the exit code 2 with the usage
// text. The code 1 is for a correct command line whose work fails, as the next test shows, so the
// two must stay distinct.
TEST(GenerateurPlanning, ABadCommandLineGetsTheUsageAndWritesNothing) {
  TDossierTemporaire dossier("generateur_usage");
  const std::string f = dossier.Chemin() + "/p.tvq";
  // One rule broken for each case: required parts absent, a word or a negative number as a count,
  // a count above a million, a file or an option given twice. 4294967296 is 2 to the power 32, one
  // more than 32 unsigned bits hold. In the case ending with "--eleves" and the path, the option
  // takes the path as its value, which is no number and leaves no file name. The last case stops
  // before the value of its option.
  const std::vector<std::vector<std::string>> cas = {
      {},
      {"--cours", "10", "--graine", "1"},
      {"--cours", "10", f},
      {"--graine", "1", f},
      {"--cours", "dix", "--graine", "1", f},
      {"--cours", "-1", "--graine", "1", f},
      {"--cours", "1000001", "--graine", "1", f},
      {"--cours", "10", "--graine", "4294967296", f},
      {"--cours", "10", "--graine", "1", f, f + "2"},
      {"--cours", "10", "--cours", "20", "--graine", "1", f},
      {"--cours", "10", "--graine", "1", "--eleves", f},
      {"--cours", "10", "--eleves", "-1", "--graine", "1", f},
      {"--cours", "10", "--eleves", "1000001", "--graine", "1", f},
      {"--cours", "10", "--eleves", "5", "--eleves", "5", "--graine", "1", f},
      {"--cours", "10", "--graine"},
  };
  for (const auto& a : cas) {
    // The arguments are joined into one text for SCOPED_TRACE, so a failure tells which of the
    // command lines caused it.
    std::string vu;
    for (const auto& x : a) vu += x + " ";
    SCOPED_TRACE(vu);
    const TSortieGenerateur s = GenererPar(a);
    EXPECT_EQ(s.Code, 2);
    EXPECT_NE(s.Texte.find("usage: generer-planning --cours N [--eleves E] --graine S FICHIER.tvq"), std::string::npos)
        << s.Texte;
  }
  // One look at the end is enough for all the cases, since they share this path and nothing here
  // removes a file between two runs.
  EXPECT_FALSE(std::filesystem::exists(f));
}

// Two failures that come after the command line has been accepted: the target is already there, or
// its folder is not. Both exit with 1 and explain themselves in the output.
TEST(GenerateurPlanning, AnExistingFileIsKeptAndAMissingFolderLeavesNothing) {
  TDossierTemporaire dossier("generateur_existant");
  const std::string f = dossier.Chemin() + "/p.tvq";
  // The content need not be a real base, as only its bytes matter. The same literal is compared
  // below, so it needs no conversion, unlike the accented text searched for in the program's
  // output.
  RemplirFichier(f, "une base à garder");
  TSortieGenerateur s = GenererPar({"--cours", "10", "--graine", "1", f});
  EXPECT_EQ(s.Code, 1);
  EXPECT_NE(s.Texte.find(Cp1252VersUtf8("existe déjà")), std::string::npos) << s.Texte;
  EXPECT_EQ(ContenuFichier(f), "une base à garder");

  const std::string absent = dossier.Chemin() + "/absent/p.tvq";
  // The path goes through a folder that does not exist. The program must fail rather than make the
  // folder, and must say something about it.
  s = GenererPar({"--cours", "10", "--graine", "1", absent});
  EXPECT_EQ(s.Code, 1) << s.Texte;
  EXPECT_FALSE(s.Texte.empty());
  EXPECT_FALSE(std::filesystem::exists(absent));
}

// The tables the timetable side fills.
constexpr const char* kTablesEmploiDuTemps[] = {
    "CALENDRIER",     "JOURFERIE",        "FAMILLE",           "SOUSFAMILLE",
    "PARTITION",      "RELATIONFAMILLE",  "RELATIONMATIERE",   "RELATIONRESSOURCEMATIERE",
    "APPORTMATIERE",  "RELATIONAPPORTPERIODE", "LIENSPARTIE", "REGROUPEMENTCOURS",
    "MEMOCOURS",      "RELATIONPARENTECOURS",  "DISPONIBILITERESSOURCE", "DISPONIBILITECOURS",
    "PROTECTIONRESSOURCE", "PROTECTIONCOURS", "SITE", "TRAJETSITE", "PUBLICATIONSURINTERNET"};

// A client's user base holds the supervisor, who owns the planning.
class GenerateurPlanningRelu : public essai::EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    essai::EssaiBaseCouranteModele::SetUp();
    AjouterSuperviseurPlanning();
  }
};

// The full path of a planning: the program writes it from a child process, the model's own base
// reads it back here, then two Python readers go through the same file without the model's code.
// The exact counts expected all follow from the 2000 courses and 500 students asked, so changing
// these arguments or a proportion of the generator means working the counts out again.
TEST_F(GenerateurPlanningRelu, TwoThousandCoursesReadBackWithoutErrorAndWithoutConflict) {
  TDossierTemporaire dossier("generateur_2000");
  const std::string f = dossier.Chemin() + "/Demo 2000.tvq";
  const TSortieGenerateur s = GenererPar({"--cours", "2000", "--eleves", "500", "--graine", "42", f});
  ASSERT_EQ(s.Code, 0) << s.Texte;
  EXPECT_NE(s.Texte.find(": 2000 cours dont "), std::string::npos) << s.Texte;
  EXPECT_NE(s.Texte.find(Cp1252VersUtf8(", 500 élèves")), std::string::npos) << s.Texte;

  ASSERT_TRUE(base->SetNomFichier(f));
  // Opened for reading only: the file is compared byte for byte with the base further down, so it
  // has to stay as the program left it.
  base->OuvrirFichiers({GOF_LectureSeule}, 0);
  // The publication pass after the load finds its whole tree: it asks the
  // service for nothing.
  int appelsPublication = 0;
  TRoutinesParService& client = CrochetsModele().Client;
  // The comma expression counts the call, then answers false. The counter is captured by
  // reference, so these four hooks must be taken away before the test returns.
  client.CreerPublicationSurInternet = [&](uint32_t, const std::string&, uint32_t, const std::string&, uint8_t, bool,
                                           bool) { return ++appelsPublication, false; };
  client.ModifierValeurPublicationSurInternetCourante = [&](const std::string&, bool) {
    return ++appelsPublication, false;
  };
  client.ModifierPubliePublicationSurInternetCourante = [&](bool, bool) { return ++appelsPublication, false; };
  client.SupprimerPublicationSurInternetCourante = [&] { return ++appelsPublication, false; };
  // The qualified name calls TNetBase's own Lire, whatever the class of the base overrides. It
  // runs once the counting hooks are in place, so a request made during the load would be counted
  // too.
  Ref<IResultat> lu(base->TNetBase::Lire(nullptr, nullptr));
  // The publication pass left waiting by the load is run by hand, while the hooks still count. Run
  // after they are cleared, it would prove nothing.
  TraiterPassePublicationEnAttente(base);
  // The hooks outlive the test but the counter they refer to does not, so they are cleared here.
  // No ASSERT may stand between their installation and these lines, because it would return from
  // the test and leave them behind.
  client.CreerPublicationSurInternet = nullptr;
  client.ModifierValeurPublicationSurInternetCourante = nullptr;
  client.ModifierPubliePublicationSurInternetCourante = nullptr;
  client.SupprimerPublicationSurInternetCourante = nullptr;
  EXPECT_EQ(appelsPublication, 0);
  EXPECT_EQ(base->ChercherTable("PUBLICATIONSURINTERNET")->NombreArticles(), ArbreParDefaut().size());
  // A null result means that there is nothing to report, and a result that is not null is not
  // necessarily an error, hence the two conditions. The text is cut at 2000 characters to keep a
  // failure readable.
  EXPECT_FALSE(lu && lu->EstErreur()) << (lu ? TexteResultatDetaille(lu.get()).substr(0, 2000) : "");
  EXPECT_EQ(TableCoursCourante()->NombreArticles(), 2000u);
  // Three links for each course: 3 x 2000 = 6000.
  EXPECT_EQ(TableRelationsCoursCourante()->NombreArticles(), 6000u);
  // The default articles came back as such.
  EXPECT_NE(NumeroCalendrierParDefaut(), 0u);
  EXPECT_NE(NumeroMatiereVide(), 0u);
  for (uint8_t genre = GenreProfesseur; genre <= GenreSalle; ++genre)
    EXPECT_NE(GetRessourceParDefautGenre(genre), 0u) << int(genre);
  EXPECT_NE(GetPonderationParDefaut(), 0u);
  EXPECT_NE(ArticleTypologieAucun(), 0u);
  int32_t verificateurs = 0;
  // The call also fills the count of verifiers, so it has to come before the check on that count.
  // Cutting the text cannot hide an error, since a text that is not empty stays so after the cut.
  EXPECT_EQ(ErreursVerification(*base, verificateurs).substr(0, 2000), "");
  // The courses', their links' and the resources' verifiers at least.
  EXPECT_GT(verificateurs, 3);
  // A programme of three contents linked to a class for each teacher, a
  // document for one teacher in twenty, its file in the documents' folder.
  const std::pair<const char*, uint32_t> nombres[] = {
      {"PRO", 200}, {"CTN", 600}, {"RELATIONPROGRAMMERESSOURCE", 200}, {"DOJ", 10}, {"RDJ", 10}};
  // The proportions are taken on 200 teachers, one for ten courses: 3 x 200 = 600 contents, and
  // 200 / 20 = 10 documents, each with its link to a teacher.
  for (const auto& [table, nombre] : nombres) EXPECT_EQ(base->ChercherTable(table)->NombreArticles(), nombre) << table;
  // The people side: 500 students in the 50 classes, each in its class and
  // two TD groups; the teachers' diplomas (one in 5), quotas (one in 4),
  // requests (one in 20); a label per class and one room in 5; SMS to one
  // student and one teacher in 20, letters to one student in 200 and one
  // teacher in 100 from two templates.
  const std::pair<const char*, uint32_t> personnes[] = {
      {"MODALITEADMISSION", 5}, {"PAYS", 6}, {"LIEU", 12}, {"ELEVE", 500}, {"RelationRessourceEleve", 1500},
      {"CURSUS", 6}, {"MODULE", 25}, {"RELATIONCURSUSMODULE", 30}, {"RELPROFDIPLOME", 40}, {"QUOTITEPROF", 50},
      {"LIBELLECLASSE", 50}, {"LIBELLESALLE", 40}, {"DEMRESERVATION", 10}, {"DEMRESERVATIONRESSOURCE", 20},
      {"DEMRESERVATIONDESTINATAIRE", 10}, {"DEMRESERVATIONFAMILLE", 10}, {"LETTRETYPE", 2}, {"COURRIERENVOYE", 5},
      {"SMSTYPE", 1}, {"SMS", 35}, {"GENREETABLISSEMENT", 4}, {"ETABLISSEMENT", 1}};
  // Each student has three memberships, so 3 x 500 = 1500. For the messages the share is rounded
  // up: 500 / 200 gives 3 letters to students and 200 / 100 gives 2 to teachers, 5 in all; 500 /
  // 20 = 25 and 200 / 20 = 10 make the 35 SMS.
  for (const auto& [table, nombre] : personnes) EXPECT_EQ(base->ChercherTable(table)->NombreArticles(), nombre) << table;
  // What they name of the tables of others.
  for (const char* table : {"PARTITION", "FAMILLE", "SOUSFAMILLE"})
    EXPECT_GT(base->ChercherTable(table)->NombreArticles(), 0u) << table;
  // The timetable side: every table holds records after the read.
  for (const char* table : kTablesEmploiDuTemps) EXPECT_GT(base->ChercherTable(table)->NombreArticles(), 0u) << table;
  // And so does every table of the base.
  EXPECT_EQ(base->NombreTables(), kNombreTablesModele);
  // A table added to the model fails here until the generator puts at least one record in it, or a
  // default article does.
  for (int32_t i = 0; i < base->NombreTables(); ++i)
    EXPECT_GT(base->GetTable(i)->NombreArticles(), 0u) << base->GetTable(i)->Nom();
  // The sets came back with the planning's values, not their defaults.
  const TGrille* grille = GrilleDe(base);
  ASSERT_NE(grille, nullptr);
  // 22 places over 11 hours make two places an hour, and 22 places x 5 worked days make the 110 of
  // the week. The three values have to move together when the planning's grid changes.
  EXPECT_EQ(grille->NbPlacesParJour(), 22);
  EXPECT_EQ(grille->NbHeuresParJour(), 11);
  EXPECT_EQ(grille->NbPlacesParSemaine(), 110);
  ASSERT_NE(JoursOuvresDe(base), nullptr);
  EXPECT_EQ(JoursOuvresDe(base)->GetNombreJoursOuvres(), 5);
  // Chercher gives the set under its general type. The dynamic_cast below gives null both for a
  // set that is absent and for one of another class, so each is asserted before its values are
  // read.
  auto ensemble = [&](const char* nom) { return base->Parametres()->Chercher(nom); };
  auto* temps = dynamic_cast<TParametresTemps*>(ensemble(TParametresTemps::kNom));
  ASSERT_NE(temps, nullptr);
  EXPECT_EQ(temps->PremiereDate(), PremiereDatePlanning());
  EXPECT_TRUE(temps->DomaineVerrouillage().Contient(2));
  auto* libelles = dynamic_cast<TParametresLibelleHeure*>(ensemble(TParametresLibelleHeure::kNom));
  ASSERT_NE(libelles, nullptr);
  // The end of the last place: 19:00 on a day of 22 half hours from 8:00.
  EXPECT_NE(libelles->GetLibelle(TParametresLibelleHeure::kFin, 21).find("19"), std::string::npos)
      << libelles->GetLibelle(TParametresLibelleHeure::kFin, 21);
  auto* sites = dynamic_cast<TParametresSite*>(ensemble(TParametresSite::kNom));
  ASSERT_NE(sites, nullptr);
  EXPECT_EQ(sites->GetActivation(), SurPauses);
  EXPECT_EQ(sites->GetMaxChangementsProfesseurs(), 2u);
  auto* cfg = dynamic_cast<TParametresConfiguration*>(ensemble(TParametresConfiguration::kNom));
  ASSERT_NE(cfg, nullptr);
  EXPECT_TRUE(cfg->ConserverTrace());
  EXPECT_EQ(cfg->IndicatifSMSDefaut(), "+33");
  auto* entete = dynamic_cast<TParametresEtablissementEntete*>(ensemble(TParametresEtablissementEntete::kNom));
  ASSERT_NE(entete, nullptr);
  EXPECT_EQ(entete->Ligne(1).Texte, kNomEtablissementPlanning);
  auto* statut = dynamic_cast<TParametresStatutProfesseur*>(ensemble(TParametresStatutProfesseur::kNom));
  ASSERT_NE(statut, nullptr);
  EXPECT_EQ(statut->NbMoisParDefaut(), 10);
  for (uint32_t genre : {kGenreDocumentJoint, kGenreLettreType, kGenreCourrierEnvoye}) {
    // The list starts with one element on purpose: the call has to clear it. Started empty, it
    // would let a call that does nothing pass the check.
    std::vector<uint32_t> obsoletes{1};
    TableFichiersExternesCourante()->GetFichiersObsoletesDuGenre(genre, obsoletes);
    EXPECT_TRUE(obsoletes.empty()) << genre;
  }
  size_t fichiers = 0;
  // The external files live in a folder beside the planning, named like it without the extension.
  // The search goes down into its subfolders, and each regular file that passes the test adds 1.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dossier.Chemin() + "/Demo 2000"))
    // The lock companions of the files (a leading dot) are not counted.
    fichiers += e.is_regular_file() && e.path().filename().string()[0] != '.';
  // 10 documents, 2 letter templates and 5 letters sent: 17 files. One more would be a file that
  // no record accounts for, one less a record without its file.
  EXPECT_EQ(fichiers, 10u + 2u + 5u);
  // Loaded whole, it is written back byte for byte.
  EXPECT_EQ(essai::EcrireBaseModele(*base).substr(4), ContenuFichier(f));
  base->FermerFichiers();
  const std::vector<std::string> complet =
      LignesPython("planning_complet.py", "'" + f + "'", "", "model/tests/tools");
  ASSERT_FALSE(complet.empty());
  // The last line of the reader is its verdict. On a failure the message shows the third line from
  // the end, or the first when there are three lines or fewer. The list was asserted not empty
  // just above, as back() requires.
  EXPECT_EQ(complet.back(), "ok") << complet[complet.size() > 3 ? complet.size() - 3 : 0];

  // The map is not const because operator[] adds an empty text for a key the reader did not print.
  // A missing line therefore fails its comparison with "" instead of stopping the test.
  std::map<std::string, std::string> v = LirePlanning("verifier", f);
  EXPECT_EQ(v["cours"], "2000");
  EXPECT_EQ(v["professeurs"], "200");
  EXPECT_EQ(v["salles"], "200");
  EXPECT_EQ(v["groupes_salles"], "8");
  EXPECT_EQ(v["classes"], "50");
  EXPECT_EQ(v["regroupements"], "5");
  EXPECT_EQ(v["matieres"], "200");
  EXPECT_EQ(v["mots_de_passe"], "0");
  // The count of conflicts must be zero; the first one the reader met is shown only when it is
  // not.
  EXPECT_EQ(v["conflits"], "0") << v["premier_conflit"];
  EXPECT_EQ(v["liens"], "0");
  EXPECT_EQ(v["propres"], "0");
  EXPECT_EQ(v["contenances"], "0");
  EXPECT_EQ(v["proprietaires"], "1");
  EXPECT_EQ(v["ponderations"], "13");
  EXPECT_EQ(v["typologies"], "5");
  EXPECT_EQ(v["civilites"], "4");
  EXPECT_EQ(v["statuts"], "6");
  EXPECT_EQ(v["statut_defaut"], "PEG");
  EXPECT_EQ(v["references"], "0");
  EXPECT_EQ(v["eleves"], "500");
  EXPECT_EQ(v["inscriptions"], "0");
  // A few left unplaced, not many.
  const int places = std::stoi(v["cours_places"]);
  EXPECT_LT(places, 2000);
  EXPECT_GT(places, 1900);
}

// Compares what the independent reader says of each block of records, not the bytes of the files.
// Two runs with the seed 7 must agree on every block, and a run with the seed 8 must differ where
// the draw matters.
TEST(GenerateurPlanning, TheSameSeedGivesTheSameRecords) {
  TDossierTemporaire dossier("generateur_graine");
  const std::string a = dossier.Chemin() + "/a.tvq", b = dossier.Chemin() + "/b.tvq", c = dossier.Chemin() + "/c.tvq";
  ASSERT_EQ(GenererPar({"--cours", "800", "--eleves", "300", "--graine", "7", a}).Code, 0);
  // Same values as the first run with the options in another order and the file name in the
  // middle, so the order of the arguments must not influence the records either.
  ASSERT_EQ(GenererPar({"--graine", "7", b, "--eleves", "300", "--cours", "800"}).Code, 0);
  ASSERT_EQ(GenererPar({"--cours", "800", "--eleves", "300", "--graine", "8", c}).Code, 0);
  const auto ea = LirePlanning("empreinte", a), eb = LirePlanning("empreinte", b), ec = LirePlanning("empreinte", c);
  // Asserted before at() is called on this key, which would throw if the block were absent.
  ASSERT_EQ(ea.count("COURS"), 1u);
  // The same number of blocks, and each block of the first file found in the second: together they
  // prove that both files hold the same set of blocks. Without the sizes, an extra block in the
  // second file would go unseen.
  EXPECT_EQ(ea.size(), eb.size());
  for (const auto& [bloc, empreinte] : ea) EXPECT_EQ(empreinte, eb.count(bloc) ? eb.at(bloc) : "") << bloc;
  // Only blocks that depend on the draw are compared between the two seeds. The defaults, for
  // instance, do not come from it and may well be equal.
  EXPECT_NE(ea.at("COURS"), ec.at("COURS"));
  EXPECT_NE(ea.at("RELATIONCOURS"), ec.at("RELATIONCOURS"));
  ASSERT_EQ(ea.count("ELEVE"), 1u);
  EXPECT_NE(ea.at("ELEVE"), ec.at("ELEVE"));
  EXPECT_NE(ea.at("RelationRessourceEleve"), ec.at("RelationRessourceEleve"));
}

// The fixture alone, without the supervisor the other suite adds. Its tests call the generator's
// functions directly on the current base, with no child process.
class GenerateurPlanningDefauts : public essai::EssaiBaseCouranteModele {};

// Makes the defaults on an empty base, checks that the model's own lookups recognise them, then
// makes them again and expects no new record. The second pass matters because the tests below, and
// the generation itself, can meet a base that already has some.
TEST_F(GenerateurPlanningDefauts, EveryRowMakesItsDefaultsOnceAndTheTableKnowsThem) {
  CreerArticlesParDefautPlanning(*base);
  std::map<std::string, uint32_t> avant;
  // Keeps the count of each table after the first pass, to compare it with the second. Several
  // rows may name one table: they then store the same count again.
  for (const TArticleParDefautPlanning& a : ArticlesParDefautPlanning()) {
    TNetXi* t = base->ChercherTable(a.Table);
    ASSERT_NE(t, nullptr) << a.Table;
    avant[a.Table] = t->NombreArticles();
  }
  EXPECT_TRUE(TableCalendrierCourante()->EstArticleParDefaut(NumeroCalendrierParDefaut()));
  // A class's calendar is article 1: the default one.
  EXPECT_EQ(NumeroCalendrierParDefaut(), 1u);
  EXPECT_TRUE(TableMatiereCourante()->EstArticleParDefaut(NumeroMatiereVide()));
  EXPECT_NE(GetArticleSiteParDefaut(base->ChercherTable("SITE")), 0u);
  // The bounds are both included and cover the six resource genres, each of which must have a
  // default resource.
  for (uint8_t genre = GenreProfesseur; genre <= GenreSalle; ++genre) {
    const uint32_t r = GetRessourceParDefautGenre(genre);
    EXPECT_TRUE(TableRessourcesCourante()->EstArticleParDefaut(r)) << int(genre);
  }
  // The CFA counters are off: no family.
  EXPECT_EQ(avant["FAMILLE"], 0u);
  // The reference tables' defaults, as their services would make them.
  EXPECT_EQ(avant["PONDERATION"], std::size(kPonderationsParDefaut));
  for (uint32_t valeur : kPonderationsParDefaut)
    EXPECT_NE(TablePonderationCourante()->ArticleDeValeur(valeur), 0u) << valeur;
  EXPECT_EQ(avant["TYPOLOGIECOURS"], 5u);
  for (const char* nom : {"Aucun", "Cours", "TD", "TP", "Option"}) EXPECT_NE(ChercherTypologieParNom(nom), 0u) << nom;
  EXPECT_EQ(avant["CIVILITE"], static_cast<uint32_t>(kNombreCivilitesParDefaut));
  EXPECT_EQ(avant["STATUTPROFESSEUR"], static_cast<uint32_t>(kNombreStatutsParDefaut));
  const uint32_t statut = GetStatutParDefaut();
  EXPECT_EQ(statut, ChercherStatutParNom("PEG"));
  // The default teacher names them too, made after them.
  TypeRessourceMemoire professeur{};
  ASSERT_TRUE(TableRessourcesCourante()->GetArticle(GetRessourceParDefautGenre(GenreProfesseur), &professeur));
  EXPECT_EQ(professeur.Professeur.Civilite, GetCiviliteParDefaut());
  // Needed beside the comparison above, which would also hold if both numbers were 0, that is, if
  // there were no default title at all.
  EXPECT_NE(professeur.Professeur.Civilite, 0u);
  EXPECT_EQ(professeur.Professeur.Statut, statut);
  // The four establishment kinds, the principal establishment of the kind of
  // empty label, the example SMS template.
  EXPECT_EQ(avant["GENREETABLISSEMENT"], 4u);
  EXPECT_EQ(avant["ETABLISSEMENT"], 1u);
  uint32_t principal = 0;
  EXPECT_TRUE(TEtablissement::ChercherPrincipal(principal));
  TypeEtablissementMemoire etablissement;
  ASSERT_TRUE(TEtablissement::Lire(principal, etablissement));
  EXPECT_EQ(etablissement.Genre, NumeroGenreEtablissementVide());
  // Same precaution as for the title: two zeros would be equal, so the kind is also checked to
  // exist.
  EXPECT_NE(etablissement.Genre, 0u);
  EXPECT_EQ(avant["SMSTYPE"], 1u);

  // The second pass must find everything in place. A default that is made without first being
  // searched for would raise the count of its table here.
  CreerArticlesParDefautPlanning(*base);
  for (const TArticleParDefautPlanning& a : ArticlesParDefautPlanning())
    EXPECT_EQ(base->ChercherTable(a.Table)->NombreArticles(), avant[a.Table]) << a.Table;
  EXPECT_EQ(GetStatutParDefaut(), statut);
}

// The weightings go only into an empty table; the other tables make only
// the defaults they lack, by name ignoring case.
TEST_F(GenerateurPlanningDefauts, ATableThatHoldsSomeDefaultsGetsOnlyTheMissingOnes) {
  TypePonderationMemoire p;
  ViderEnregistrementPonderation(p);
  // A single weighting, whatever its value, makes the table not empty. None of the usual ones is
  // then added, and this one is not taken for the default either: the lookup below gives 0.
  p.Valeur = 40000;
  uint32_t article = 0;
  // A null result means that the record was made. Its number is written into the variable passed
  // last.
  ASSERT_EQ(Ref<IResultat>(TablePonderationCourante()->CreerArticle(&p, article)).get(), nullptr);
  TypeTypologieCoursMemoire t;
  InitialiserTypologie(t);
  // In lower case, to meet the default "TP" through the comparison that ignores case. The variable
  // for the number is reused: from here on it holds this typology's number, which the check on
  // "TP" below relies on.
  t.Nom = ChaineCourte13DeTexte("tp");
  ASSERT_EQ(Ref<IResultat>(TableTypologieCoursCourante()->CreerArticle(&t, article)).get(), nullptr);
  TypeStatutProfesseurMemoire s;
  InitialiserEnregistrementStatut(s);
  SetNomStatut(s, "Vacataire");
  s.QuotiteAnnuelle = 1000;
  s.T1 = 1000;
  // This status is not one of the six usual ones but is already marked as the default. The
  // generator has to add its six, which makes 7, and leave the mark where it is.
  s.Defaut = 1;
  uint32_t vacataire = 0;
  ASSERT_EQ(Ref<IResultat>(TableStatutProfesseurCourante()->CreerArticle(&s, vacataire)).get(), nullptr);

  CreerArticlesParDefautPlanning(*base);
  EXPECT_EQ(TablePonderationCourante()->NombreArticles(), 1u);
  EXPECT_EQ(PonderationParDefautPlanning(*base), 0u);
  // 5 and not 6: "tp" stands for "TP", so only the four other typologies are made.
  EXPECT_EQ(TableTypologieCoursCourante()->NombreArticles(), 5u);
  EXPECT_EQ(ChercherTypologieParNom("TP"), article);
  EXPECT_EQ(TableStatutProfesseurCourante()->NombreArticles(), 7u);
  // A default status already set is kept.
  EXPECT_EQ(GetStatutParDefaut(), vacataire);
}

TEST_F(GenerateurPlanningDefauts, NoCourseMakesAnEmptyPlanningOfItsDefaultsAndSubjects) {
  // Zero is a valid number of courses. The counts returned leave the defaults out, which is why no
  // teacher is reported although the table of resources holds a default one.
  const TBilanPlanning bilan = GenererPlanning(*base, {.NombreCours = 0, .Graine = 3});
  EXPECT_EQ(bilan.Cours, 0u);
  EXPECT_EQ(bilan.Professeurs, 0u);
  EXPECT_EQ(bilan.Matieres, 200u);
  EXPECT_EQ(TableCoursCourante()->NombreArticles(), 0u);
  // One default article of each of the six genres.
  EXPECT_EQ(TableRessourcesCourante()->NombreArticles(), 6u);
}

// Generates the same empty planning twice, on two bases, the second time with extra calendars and
// titles, so that the differences come from the two options alone.
TEST_F(GenerateurPlanningDefauts, CalendarsAndCivilitiesAreAddedWhenAsked) {
  const TBilanPlanning seul = GenererPlanning(*base, {.NombreCours = 0, .Graine = 3});
  // Read while the first base is still current: after the switch below, the same function gives
  // the table of the second one.
  const uint32_t calendriers = TableCalendrierCourante()->NombreArticles();
  const uint32_t civilites = TableEntiteDe<TNetCivilite>(base)->NombreArticles();
  EXPECT_EQ(seul.Civilites, 0u);
  // The same planning on a second base, with more.
  SetIndexBaseCourante(1);
  // The base fetched must have the index just made current, because functions such as
  // TableCalendrierCourante work on the current base and not on the one passed to the generator.
  auto* autre = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(1));
  ASSERT_NE(autre, nullptr);
  const TBilanPlanning plus =
      GenererPlanning(*autre, {.NombreCours = 0, .Graine = 3, .CalendriersEnPlus = 3, .CivilitesEnPlus = 40});
  EXPECT_EQ(plus.Calendriers, seul.Calendriers + 3);
  EXPECT_EQ(plus.Civilites, 40u);
  EXPECT_EQ(TableCalendrierCourante()->NombreArticles(), calendriers + 3);
  std::set<std::string> libelles;
  // Articles are numbered from 1. The labels go into a set, so the check that follows tells
  // whether each expected label is there, not how many calendars bear it.
  for (uint32_t a = 1; a <= calendriers + 3; ++a)
    if (TypeCalendrierMemoire c; TableCalendrierCourante()->GetArticle(a, &c)) libelles.insert(LibelleCalendrier(c));
  for (const char* l : {"Calendrier 1", "Calendrier 2", "Calendrier 3"}) EXPECT_EQ(libelles.count(l), 1u) << l;
  EXPECT_EQ(TableEntiteDe<TNetCivilite>(autre)->NombreArticles(), civilites + 40);
}

// What the timetable side adds never closes a place on which its course or
// teacher is placed, a family's child keeps within its father's weeks, and
// the verifiers find nothing to report.
TEST_F(GenerateurPlanningDefauts, TheTimetableSideClosesNoPlaceInUseAndEveryReferenceResolves) {
  // A planning large enough for each kind of record to be drawn at least once. It stays in memory:
  // the checks below go through the tables directly.
  const TBilanPlanning bilan = GenererPlanning(*base, {.NombreCours = 800, .Graine = 9, .NombreEleves = 200});
  const std::pair<const char*, uint32_t> ajouts[] = {{"calendriers", bilan.Calendriers},
                                                     {"jours feries", bilan.JoursFeries},
                                                     {"familles", bilan.Familles},
                                                     {"sous-familles", bilan.SousFamilles},
                                                     {"partitions", bilan.Partitions},
                                                     {"relations famille", bilan.RelationsFamille},
                                                     {"relations matieres", bilan.RelationsMatieres},
                                                     {"matieres des ressources", bilan.RelationsRessourceMatiere},
                                                     {"apports", bilan.ApportsMatiere},
                                                     {"periodes des apports", bilan.RelationsApportPeriode},
                                                     {"liens partie", bilan.LiensPartie},
                                                     {"regroupements", bilan.RegroupementsCours},
                                                     {"memos", bilan.MemosCours},
                                                     {"familles de cours", bilan.RelationsParenteCours},
                                                     {"disponibilites ressources", bilan.DisponibilitesRessources},
                                                     {"disponibilites cours", bilan.DisponibilitesCours},
                                                     {"protections ressources", bilan.ProtectionsRessources},
                                                     {"protections cours", bilan.ProtectionsCours}};
  // Each kind must have at least one record. A zero would leave a loop below with nothing to
  // examine, and the test would pass without having checked it.
  for (const auto& [nom, nombre] : ajouts) EXPECT_GT(nombre, 0u) << nom;
  // Beyond the defaults: two calendars, the annex and its two journeys, the
  // whole publication tree.
  EXPECT_EQ(bilan.Calendriers, 2u);
  EXPECT_EQ(bilan.Sites, 1u);
  EXPECT_EQ(bilan.TrajetsSite, 2u);
  EXPECT_EQ(bilan.VariablesPublication, ArbreParDefaut().size());

  // The places each placed course and each resource holds.
  TNetCours* cours = TableCoursCourante();
  TNetRelationCours* liens = TableRelationsCoursCourante();
  // Tells whether the places [a, b), b excluded, meet an unavailability whose last place is
  // included. A course of two places at 4 holds [4, 6): a closure of 5 to 5 meets it (4 <= 5 and 5
  // < 6), one of 6 to 7 does not (6 < 6 is false). Weeks are not compared, so a closure on a place
  // in use counts as a fault whatever its weeks.
  auto meme = [](uint32_t a, uint32_t b, const TypeDisponibiliteMemoire& d) {
    return a <= d.PlaceFin && d.PlaceDebut < b;
  };
  // For each resource, the ranges of places held by its placed courses, the end excluded as in the
  // comparison above. They are gathered in one pass over the links, to be compared with the
  // closures of the resources further down.
  std::map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> tenues;
  for (uint32_t l = 1; l <= liens->NombreArticles(); ++l) {
    const TypeRelationCoursMemoire* r = liens->Adresse(l);
    TypeCoursMemoire c{};
    if (r && cours->LireCours(r->Cours, c) && EstCoursPlace(c.Etat))
      tenues[r->Ressource].emplace_back(c.Place, c.Place + c.Duree);
  }
  int fermees = 0;
  TNetDisponibiliteCours* dc = TableDisponibilitesCoursCourante();
  for (uint32_t a = 1; a <= dc->NombreArticles(); ++a) {
    const TypeDisponibiliteMemoire* d = dc->Adresse(a);
    TypeCoursMemoire c{};
    // In this table the Article field names a course; in the table of resources handled next, the
    // same field names a resource.
    ASSERT_TRUE(d && cours->LireCours(d->Article, c)) << a;
    EXPECT_EQ(c.Parente, CoursSimple) << a;
    // Only this genre closes places. The other records of the table are left out of the count and
    // of the comparison.
    if (d->Genre != GRDisponibilite) continue;
    ++fermees;
    EXPECT_FALSE(meme(c.Place, c.Place + c.Duree, *d)) << "cours " << d->Article;
  }
  TNetDisponibiliteRessource* dr = TableDisponibilitesRessourcesCourante();
  for (uint32_t a = 1; a <= dr->NombreArticles(); ++a) {
    const TypeDisponibiliteMemoire* d = dr->Adresse(a);
    ASSERT_NE(d, nullptr);
    if (d->Genre != GRDisponibilite) continue;
    ++fermees;
    // A resource with no placed course gets an empty list from operator[], and the loop then has
    // nothing to compare.
    for (const auto& [debut, fin] : tenues[d->Article]) EXPECT_FALSE(meme(debut, fin, *d)) << "ressource " << d->Article;
  }
  // Guards the two loops above: had no closure been found, neither would have checked a single
  // overlap.
  EXPECT_GT(fermees, 0);

  TNetXi* parentes = base->ChercherTable("RELATIONPARENTECOURS");
  for (uint32_t a = 1; a <= parentes->NombreArticles(); ++a) {
    TypeRelationParenteCoursMemoire p{};
    TypeCoursMemoire pere{}, fils{};
    ASSERT_TRUE(parentes->GetArticle(a, &p));
    ASSERT_TRUE(cours->LireCours(p.CoursPere, pere) && cours->LireCours(p.CoursFils, fils));
    EXPECT_EQ(pere.Parente, CoursPere);
    EXPECT_EQ(fils.Parente, CoursFils);
    // Keeps the child's weeks that its father lacks, and there must be none. With a father on
    // 0111, a child on 0011 gives 0, while a child on 1000 gives 1000 and fails.
    EXPECT_EQ(fils.DomaineCours.Bits & ~pere.DomaineCours.Bits, 0u);
  }
  int32_t verificateurs = 0;
  EXPECT_EQ(ErreursVerification(*base, verificateurs).substr(0, 2000), "");
  // Nor do the base tests (a run that only reports).
  std::vector<uint32_t> extraction;
  // The expected answer is false, for nothing found. The counters of the last run are printed only
  // on a failure, to tell which family of anomalies is concerned.
  EXPECT_FALSE(ExecuterTestsBase(AvecExtraction, &extraction, PremiereDatePlanning()))
      << std::hex << EtatTestsBase().Trouvees << std::dec << " cours " << EtatTestsBase().AnomaliesCours
      << " ressources " << EtatTestsBase().AnomaliesRessources << " autres " << EtatTestsBase().AnomaliesAutres;
}

TEST_F(GenerateurPlanningDefauts, SmallPlanningsHaveOneResourceOfEachKindTheyNeed) {
  struct Cas {
    uint32_t cours, professeurs, salles, groupes, classes, regroupements;
  };
  // Small sizes where the proportions round down or reach their minimum. 39 courses give 3
  // teachers, not 4, and still one class; a single course has one teacher, one room and one class
  // all the same. At 400 the first room group and the first grouping appear.
  const Cas cas[] = {{1, 1, 1, 0, 1, 0}, {39, 3, 3, 0, 1, 0}, {400, 40, 40, 1, 10, 1}};
  int32_t index = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cours);
    // Each on a base of its own, made current.
    SetIndexBaseCourante(index);
    // The increment comes after the call, so the base fetched is the one made current on the line
    // above, and the next case takes the next index. Counting starts at 1, which leaves the
    // fixture's first base alone.
    auto* b = dynamic_cast<TSupNetBase*>(GetNetBaseApplication(index++));
    ASSERT_NE(b, nullptr);
    const TBilanPlanning bilan = GenererPlanning(*b, {.NombreCours = c.cours, .Graine = 11});
    EXPECT_EQ(bilan.Cours, c.cours);
    EXPECT_EQ(bilan.Professeurs, c.professeurs);
    EXPECT_EQ(bilan.Salles, c.salles);
    EXPECT_EQ(bilan.GroupesDeSalles, c.groupes);
    EXPECT_EQ(bilan.Classes, c.classes);
    EXPECT_EQ(bilan.Regroupements, c.regroupements);
    EXPECT_EQ(TableCoursCourante()->NombreArticles(), c.cours);
    EXPECT_EQ(TableRelationsCoursCourante()->NombreArticles(), 3 * c.cours);
    // Two half groups for one class in four, each held by its class.
    const uint32_t groupesTD = 2 * ((c.classes + 3) / 4);
    // The share of classes is rounded up: 1 class gives 2 x (4 / 4) = 2 half groups, and 10
    // classes give 2 x (13 / 4) = 2 x 3 = 6.
    EXPECT_EQ(bilan.GroupesTD, groupesTD);
    // The resources, the six defaults included, each with its relation with itself.
    const uint32_t ressources = 6 + c.professeurs + c.salles + c.groupes + c.classes + c.regroupements + groupesTD;
    // For 400 courses: 6 + 40 + 40 + 1 + 10 + 1 + 6 = 104 resources.
    EXPECT_EQ(TableRessourcesCourante()->NombreArticles(), ressources);
    // On top of the relation of each resource with itself come four for each room group, one for
    // each class when there is a grouping, and one for each half group with its class. For 400
    // courses: 104 + 4 + 10 + 6 = 124.
    EXPECT_EQ(b->ChercherTable("RELATIONRESSOURCES")->NombreArticles(),
              ressources + 4 * c.groupes + (c.regroupements ? c.classes : 0) + groupesTD);
  }
}

// Each student's memberships: one class, and one TD group of each of two
// different partitions of that class; "" when they are so.
std::string FauteInscriptions(TSupNetBase& b, uint32_t eleve) {
  std::vector<uint32_t> ressources;
  CollecterRessourcesDeEleve(&b, eleve, ressources);
  TNetRessource* t = TableRessourcesDe(&b);
  uint32_t classe = 0;
  std::vector<uint32_t> partitions;
  for (uint32_t r : ressources) {
    // Only the first class is accepted here. A second one fails this test and the next, so it ends
    // in the last branch and is reported as a resource that should not be there.
    if (t->Genre(r) == GenreClasse && !classe) classe = r;
    else if (t->Genre(r) == GenreTD) partitions.push_back(t->Partition(r));
    else return "ressource " + std::to_string(r);
  }
  // Exactly two groups, from two partitions: two groups of the same partition would put the
  // student in two parts of one division of the class.
  if (!classe || partitions.size() != 2 || partitions[0] == partitions[1]) return "inscriptions";
  // Done after the loop over the resources, because the class may come after the groups in the
  // list and has to be known before the partitions are compared with it.
  for (uint32_t p : partitions) {
    const TypePartitionMemoire* x = TablePartitionsDe(&b)->Adresse(p);
    if (!x || x->Classe != classe) return "partition " + std::to_string(p);
  }
  return "";
}

TEST_F(GenerateurPlanningDefauts, WithoutItsFileAPlanningHasItsStudentsInTheirClassesAndTwoTDGroups) {
  const TBilanPlanning bilan = GenererPlanning(*base, {.NombreCours = 400, .Graine = 3, .NombreEleves = 100});
  EXPECT_EQ(bilan.Eleves, 100u);
  // One class and two TD groups for each of the 100 students.
  EXPECT_EQ(bilan.InscriptionsEleves, 300u);
  // Two partitions of three TD groups for each of the 10 classes; then the
  // timetable side's unnamed partition of each class and half groups of one
  // class in four (three partitions of two).
  EXPECT_EQ(bilan.PartitionsEleves, 20u);
  // 10 classes x 2 partitions x 3 groups = 60, and the three classes that have half groups add 2
  // each: 66 in all.
  EXPECT_EQ(bilan.GroupesTD, 60u + 3 * 2);
  EXPECT_EQ(TablePartitionsCourante()->NombreArticles(), 20u + 10 + 3);
  std::vector<uint32_t> eleves;
  ASSERT_EQ(ListerTousLesEleves(eleves), 100);
  for (uint32_t e : eleves) EXPECT_EQ(FauteInscriptions(*base, e), "") << e;
  // Each TD group is held by its class and holds itself.
  EXPECT_EQ(base->ChercherTable("RELATIONRESSOURCES")->NombreArticles(),
            6 + 40 + 40 + 1 + 10 + 1 + 4 + 10 + (60 + 3 * 2) * 2);
  // No folder: no letter, but the SMS.
  EXPECT_EQ(bilan.LettresTypes + bilan.CourriersEnvoyes, 0u);
  EXPECT_EQ(base->ChercherTable("COURRIERENVOYE")->NombreArticles(), 0u);
  // 100 students and the 40 teachers of 400 courses, one in 20 of each: 5 + 2.
  EXPECT_EQ(bilan.SMS, 5u + 2u);
  EXPECT_EQ(base->ChercherTable("SMS")->NombreArticles(), 7u);
  int32_t verificateurs = 0;
  EXPECT_EQ(ErreursVerification(*base, verificateurs).substr(0, 2000), "");
}

// When a class already has two named partitions of TD groups, its students
// go into those; a class with one, or with the unnamed partition of its
// options only, gets two of its own.
TEST_F(GenerateurPlanningDefauts, StudentsGoIntoTheTDGroupsAClassAlreadyHas) {
  // Builds three classes by hand, then calls only the step that makes the people, so that the
  // groups it finds are known exactly.
  CreerArticlesParDefautPlanning(*base);
  const auto ressource = [&](uint8_t genre, const std::string& nom, uint32_t partition) {
    TypeRessourceMemoire r;
    TRessource::InitialiserEnregistrement(r, genre, 20);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Partition = partition;
    return CreerRessourcePlanning(*base, r);
  };
  const auto partition = [&](uint32_t classe, const std::string& nom) {
    TypePartitionMemoire p;
    InitialiserPartition(p);
    p.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    p.Classe = classe;
    uint32_t article = 0;
    // EXPECT and not ASSERT: ASSERT returns without a value, which a lambda that returns the
    // number cannot do.
    EXPECT_EQ(Ref<IResultat>(TablePartitionsCourante()->CreerArticle(&p, article)).get(), nullptr);
    return article;
  };
  const uint32_t a = ressource(GenreClasse, "A", 0), b = ressource(GenreClasse, "B", 0);
  const uint32_t c = ressource(GenreClasse, "C", 0);
  // The four groups of class A, two in each of its two named partitions. They are kept to
  // recognise, further down, the memberships that reuse them.
  std::vector<uint32_t> groupesA;
  for (const char* nom : {"Langues", "Sports"}) {
    const uint32_t p = partition(a, nom);
    for (int k = 0; k < 2; ++k) groupesA.push_back(ressource(GenreTD, std::string(nom) + std::to_string(k), p));
  }
  ressource(GenreTD, "Seul", partition(b, "Langues"));
  // An option in a partition without a name: class C has no TD group to offer, so this partition
  // must not be counted as one of the two it needs.
  ressource(GenreOption, "Latin", partition(c, ""));
  // Counted before the call, since four partitions made by hand are already there: two for A, one
  // for B and one for C.
  const uint32_t partitionsAvant = TablePartitionsCourante()->NombreArticles();
  const TypeReferenceUtilisateur proprietaire{};
  const std::vector<uint32_t> professeurs, salles, classes{a, b, c}, matieres;
  TBilanPlanning bilan;
  CreerPersonnesPlanning(*base, {.NombreCours = 0, .Graine = 5, .NombreEleves = 30},
                         {.Proprietaire = proprietaire,
                          .Professeurs = professeurs,
                          .Salles = salles,
                          .Classes = classes,
                          .Matieres = matieres},
                         bilan);
  EXPECT_EQ(bilan.Eleves, 30u);
  // Two new partitions for B and two for C, none for A. With three groups in each, that makes the
  // 12 groups expected below.
  EXPECT_EQ(bilan.PartitionsEleves, 4u);
  EXPECT_EQ(TablePartitionsCourante()->NombreArticles(), partitionsAvant + 4);
  EXPECT_EQ(bilan.GroupesTD, 12u);
  std::vector<uint32_t> eleves;
  ASSERT_EQ(ListerTousLesEleves(eleves), 30);
  size_t dansA = 0;
  for (uint32_t e : eleves) {
    EXPECT_EQ(FauteInscriptions(*base, e), "") << e;
    std::vector<uint32_t> ressources;
    CollecterRessourcesDeEleve(base, e, ressources);
    // Each membership found among A's groups adds 1, so a student placed there counts twice.
    for (uint32_t r : ressources) dansA += std::find(groupesA.begin(), groupesA.end(), r) != groupesA.end();
  }
  // The ten students of A, two groups each.
  EXPECT_EQ(dansA, 20u);
  // No teacher, room or student file: no request, diploma, letter.
  EXPECT_EQ(bilan.DemandesReservation + bilan.DiplomesProfesseurs + bilan.LettresTypes, 0u);
  // One student in 20, rounded up: 30 students give 2, and there is no teacher to add any.
  EXPECT_EQ(bilan.SMS, 2u);
}

TEST_F(GenerateurPlanningDefauts, ASecondPlanningOnTheSameBaseIsRefused) {
  // A planning that already has courses is not completed by a second run: the generator throws an
  // EResultat instead of mixing the two.
  GenererPlanning(*base, {.NombreCours = 10, .Graine = 1});
  EXPECT_THROW(GenererPlanning(*base, {.NombreCours = 10, .Graine = 1}), EResultat);
}

// Checks the independent reader itself. The other tests trust its zeros, so it has to be shown a
// planning with a known conflict and a course short of links, and to report both.
TEST_F(GenerateurPlanningDefauts, TheReaderFindsAConflictAndALinkMissing) {
  TDossierTemporaire dossier("generateur_conflit");
  const std::string f = dossier.Chemin() + "/conflit.tvq";
  // The file is attached before the generation, so that the save further down has somewhere to
  // write.
  base->CreerBase(f, {GOF_LectureEcriture}, nullptr);
  GenererPlanning(*base, {.NombreCours = 40, .Graine = 5});
  // A copy of a placed course, with its teacher only: its teacher then holds
  // two courses on one place and week.
  TNetCours* cours = TableCoursCourante();
  TNetRelationCours* liens = TableRelationsCoursCourante();
  TypeCoursMemoire c{};
  uint32_t place = 0;
  // Stops at the first course in this state. The condition on the number found is tested before
  // another course is read, so c still holds the one found, ready to be copied.
  for (uint32_t a = 1; a <= cours->NombreArticles() && !place; ++a)
    if (cours->LireCours(a, c) && c.Etat == Pose) place = a;
  ASSERT_NE(place, 0u);
  uint32_t copie = 0;
  ASSERT_EQ(Ref<IResultat>(cours->CreerArticle(&c, copie)).get(), nullptr);
  for (uint32_t l = 1; l <= liens->NombreArticles(); ++l) {
    const TypeRelationCoursMemoire* r = liens->Adresse(l);
    if (!r || r->Cours != place || r->GenreRessource != GenreProfesseur) continue;
    // A copy of the link, changed to name the new course. Its resource stays the same, which is
    // what makes the teacher be in two courses at once.
    TypeRelationCoursMemoire n = *r;
    n.Cours = copie;
    uint32_t article = 0;
    ASSERT_EQ(Ref<IResultat>(liens->CreerArticle(&n, article)).get(), nullptr);
    // One link is enough. The loop must also end here because its bound is read again at each turn
    // and the table has just grown.
    break;
  }
  Ref<IResultat> ecrit(base->Enregistrer(nullptr));
  ASSERT_FALSE(ecrit && ecrit->EstErreur()) << TexteResultatDetaille(ecrit.get());
  base->FermerFichiers();

  std::map<std::string, std::string> v = LirePlanning("verifier", f);
  // 40 generated courses and the copy. The copy has its teacher alone out of the three usual
  // links, which is the single fault of links expected below.
  EXPECT_EQ(v["cours"], "41");
  EXPECT_EQ(v["conflits"], "2");  // both places of the hour
  EXPECT_EQ(v["liens"], "1");
  uint32_t identCopie = 0;
  // The reader names the courses by their identifier, not by their article number, so the number
  // of the copy has to be converted before it is searched for in the message.
  ASSERT_TRUE(cours->GetIdentArticle(copie, identCopie));
  EXPECT_NE(v["premier_conflit"].find(" et " + std::to_string(identCopie)), std::string::npos)
      << v["premier_conflit"];
}

// The grid asked, and the evaluator's mix: every state, a place off the
// grid, fathers with mobile children, options, a grouping and a room group
// among the course relations' resources.
TEST_F(GenerateurPlanningDefauts, TheGridAndTheEvaluatorsMixAreThereWhenAsked) {
  GenererPlanning(*base, {.NombreCours = 300, .Graine = 4, .Grille = {7, 144}, .MelangeEvaluateur = true});
  EXPECT_EQ(GrilleCourante().NbPlacesParJour(), 144);
  // 7 days of 144 places make 1008 places a week, numbered from 0 to 1007.
  EXPECT_EQ(NombrePlacesParSemaine(), 7 * 144);
  std::set<int> etats;
  int horsGrille = 0, peres = 0, mobiles = 0;
  for (uint32_t a = 1; a <= TableCoursCourante()->NombreArticles(); ++a) {
    TypeCoursMemoire c;
    if (!TCours::Lire(a, c)) continue;
    etats.insert(c.Etat);
    // Counts the courses in a placed state whose place is beyond the last of the week, so 1008 or
    // more here. The value that marks a course without a place is also beyond it and is left out,
    // as it would pass for a course off the grid.
    horsGrille += (c.Etat == Pose || c.Etat == Impose) && c.Place >= uint32_t(NombrePlacesParSemaine()) &&
                  c.Place != GetPlaceNonPlace(base);
    peres += c.Parente == CoursPere;
    mobiles += c.Parente == CoursFils && c.Mobile;
  }
  EXPECT_EQ(etats.size(), 5u) << "every state";
  EXPECT_GT(horsGrille, 0);
  EXPECT_GT(peres, 0);
  EXPECT_GT(mobiles, 0);
  std::set<uint8_t> genres;
  bool groupeDeSalles = false;
  for (uint32_t l = 1; l <= TableRelationsCoursCourante()->NombreArticles(); ++l) {
    TypeRelationCoursMemoire r;
    TypeRessourceMemoire s;
    // The genre belongs to the resource, so each link is followed to its resource. A link or a
    // resource that cannot be read is passed over.
    if (!TRelationCours::Lire(l, r) || !TRessource::Lire(r.Ressource, s)) continue;
    genres.insert(s.Genre);
    // A room group has the same genre as a room, and only its number of rooms, above 1, tells it
    // apart.
    groupeDeSalles |= s.Genre == GenreSalle && s.Salle.NombreSalles > 1;
  }
  for (uint8_t genre : {GenreTD, GenreOption, GenreGroupe}) EXPECT_EQ(genres.count(genre), 1u) << int(genre);
  EXPECT_TRUE(groupeDeSalles);
}

// A grid out of range is refused before anything is made.
TEST_F(GenerateurPlanningDefauts, AGridOutOfRangeIsRefused) {
  // Just outside each bound: 0 and 8 days, 0 and 145 places. The limits themselves are accepted, 7
  // x 144 in the test above and 1 x 1 below.
  for (const TGrillePlanning& g : {TGrillePlanning{0, 22}, TGrillePlanning{8, 22}, TGrillePlanning{5, 0},
                                   TGrillePlanning{5, 145}})
    EXPECT_THROW(GenererPlanning(*base, {.NombreCours = 1, .Grille = g}), EResultat) << g.Jours << "x" << g.PlacesParJour;
  EXPECT_EQ(TableCoursCourante()->NombreArticles(), 0u);
  // On the same base as the four refusals. As a base that holds a planning refuses another, this
  // success also shows that the refused calls left none behind.
  GenererPlanning(*base, {.NombreCours = 10, .Grille = {1, 1}});
  EXPECT_EQ(NombrePlacesParSemaine(), 1);
}

}  // namespace
}  // namespace tq
