// The independent checker of a whole planning (model/tests/tools): on a
// planning that the generator writes it finds nothing and names every
// reference it looked up; on copies of that file with one field of one
// record changed it names the table and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "base/tests/environnement_enfant.h"
#include "base/tests/reference_python.h"
#include "platform/tests/chemins_essai.h"
#include "platform/tests/dossier_temporaire.h"

namespace tq {
namespace {

// The checker's "key=value" lines on each file, in one run.
std::vector<std::map<std::string, std::string>> VerifierPlanningsComplets(const std::vector<std::string>& fichiers) {
  std::string arguments;
  for (const std::string& f : fichiers) arguments += " '" + f + "'";
  std::vector<std::map<std::string, std::string>> resultats(fichiers.size() == 1 ? 1 : 0);
  for (const std::string& l : LignesPython("planning_complet.py", arguments, "", "model/tests/tools")) {
    const size_t egal = l.find('=');
    const std::string cle = l.substr(0, egal);
    if (cle == "fichier") resultats.emplace_back();
    if (!resultats.empty()) resultats.back()[cle] = egal == std::string::npos ? "" : l.substr(egal + 1);
  }
  EXPECT_EQ(resultats.size(), fichiers.size());
  resultats.resize(fichiers.size());
  return resultats;
}

uint32_t Lire32Planning(const std::string& o, size_t p) {
  uint32_t v = 0;
  std::memcpy(&v, o.data() + p, 4);
  return v;
}

void Ecrire32Planning(std::string& o, size_t p, uint32_t v) { std::memcpy(o.data() + p, &v, 4); }

// The content of a table's DATA block in a base file: its offset (the IDENT
// counter, then the record count, then the records), npos when absent.
size_t ContenuTable(const std::string& o, const std::string& table) {
  size_t p = 276 + 4;
  auto chaine = [&](std::string* texte) {
    const uint32_t n = Lire32Planning(o, p);
    if (texte) *texte = o.substr(p + 4, n);
    p += 4 + n;
  };
  chaine(nullptr);  // "PARAM"
  p += 4 + Lire32Planning(o, p);
  while (p + 4 <= o.size()) {
    std::string mot, nom;
    chaine(&mot);
    if (mot != "DATA") break;
    chaine(&nom);
    chaine(nullptr);
    if (nom == table) return p + 4;
    p += 4 + Lire32Planning(o, p);
  }
  return std::string::npos;
}

// The planning that every case changes a copy of: a few teachers with their
// programmes, one with a document, rooms, a room group, classes, a grouping.
class VerificationPlanning : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dossier_ = std::make_unique<TDossierTemporaire>("verification_planning");
    fichier_ = dossier_->Chemin() + "/planning.tvq";
    const std::string commande = CheminEssai("programme_generateur") + std::string(" --cours 400 --graine 9 '") +
                                 fichier_ + "' >/dev/null 2>&1";
    const int statut = std::system(CommandeEnfant(commande).c_str());
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << commande;
    octets_ = ContenuFichier(fichier_);
  }
  static void TearDownTestSuite() { dossier_.reset(); }

  // The checker's lines on each of those files' bytes.
  std::vector<std::map<std::string, std::string>> VerifierCopies(const std::vector<std::string>& copies) {
    std::vector<std::string> fichiers;
    for (const std::string& octets : copies) {
      fichiers.push_back(dossier_->Chemin() + "/copie" + std::to_string(fichiers.size()) + ".tvq");
      RemplirFichier(fichiers.back(), octets);
    }
    return VerifierPlanningsComplets(fichiers);
  }

  static std::unique_ptr<TDossierTemporaire> dossier_;
  static std::string fichier_;
  static std::string octets_;
};

std::unique_ptr<TDossierTemporaire> VerificationPlanning::dossier_;
std::string VerificationPlanning::fichier_;
std::string VerificationPlanning::octets_;

TEST_F(VerificationPlanning, TheGeneratedPlanningHasNoFaultAndEveryReferenceItHoldsIsLookedUp) {
  std::map<std::string, std::string> v = VerifierCopies({octets_})[0];
  EXPECT_TRUE(v.count("ok")) << v["premier_references"] << v["premier_compteurs"] << v["premier_decodages"];
  for (const char* genre : {"tailles", "doublons", "compteurs", "decodages", "references"}) EXPECT_EQ(v[genre], "0");
  EXPECT_EQ(v["COURS"], "400");
  EXPECT_EQ(v["RELATIONCOURS"], "1200");
  // A required reference is looked up on every record of its table.
  const std::pair<const char*, const char*> requises[] = {
      {"COURS", "subject"}, {"COURS", "weighting"}, {"COURS", "weighting2"},
      {"RELATIONCOURS", "resource"}, {"RELATIONCOURS", "course"},
      {"RELATIONRESSOURCES", "resource1"}, {"RELATIONRESSOURCES", "resource2"},
      {"PRO", "resource"}, {"CTN", "programme"}, {"RELATIONPROGRAMMERESSOURCE", "programme"},
      {"RELATIONPROGRAMMERESSOURCE", "resource"}, {"DOJ", "teacher"}, {"DOJ", "file"},
      {"RDJ", "content"}, {"RDJ", "document"},
  };
  for (const auto& [table, champ] : requises) {
    SCOPED_TRACE(std::string(table) + "." + champ);
    EXPECT_NE(v[table], "0");
    EXPECT_EQ(v[std::string("verifiees.") + table + "." + champ], v[table]);
  }
  // Optional ones when they are set: every course's typology, every
  // teacher's civility and status, every class's calendar.
  for (const char* champ : {"COURS.typology", "PRO.subject", "RESSOURCE.calendrier", "RESSOURCE.statut",
                            "RESSOURCE.civilite", "ETABLISSEMENT.kind"})
    EXPECT_GT(std::atoi(v[std::string("verifiees.") + champ].c_str()), 0) << champ;
}

// The IDENT of the first resource of that genre.
uint32_t IdentRessourceDuGenre(const std::string& o, uint8_t genre) {
  const size_t c = ContenuTable(o, "RESSOURCE");
  for (uint32_t k = 0; k < Lire32Planning(o, c + 4); ++k)
    if (static_cast<uint8_t>(o[c + 8 + k * 678 + 207]) == genre) return Lire32Planning(o, c + 8 + k * 678);
  return 0;
}

constexpr uint32_t kAucun = 0x7FFF0000;  // an IDENT that no table gives

// How many more values of that field a copy had looked up than the
// planning as generated (a field none of whose values is set has no line).
int VerifieesEnPlus(const std::map<std::string, std::string>& copie,
                    const std::map<std::string, std::string>& planning, const std::string& champ) {
  auto compte = [&](const std::map<std::string, std::string>& v) {
    auto it = v.find("verifiees." + champ);
    return it == v.end() ? 0 : std::stoi(it->second);
  };
  return compte(copie) - compte(planning);
}

struct TCasReference {
  const char* Table;
  uint32_t Taille;       // stored record size
  uint32_t Decalage;     // of the field
  const char* Champ;     // the checker's name for it
  uint32_t Valeur;       // written into the field
  std::vector<std::pair<uint32_t, uint8_t>> Choix;  // bytes the record has (or is given)
  bool Faute;
  int GenreRessource = -1;  // when >= 0, Valeur is the IDENT of a resource of that genre
};

uint32_t DecalageIdent(const std::string& table) {
  static const std::set<std::string> apresReserve = {"DEMRESERVATION", "DEMRESERVATIONRESSOURCE",
                                                     "DEMRESERVATIONDESTINATAIRE", "DEMRESERVATIONFAMILLE",
                                                     "RELPROFDIPLOME"};
  return apresReserve.count(table) ? 4 : 0;
}

// Adds the record r to the table under a new IDENT (the counter's next);
// the offset of the record in o.
size_t AjouterEnregistrement(std::string& o, const std::string& table, std::string r, uint32_t& ident) {
  const size_t contenu = ContenuTable(o, table);
  const uint32_t nombre = Lire32Planning(o, contenu + 4);
  ident = Lire32Planning(o, contenu) + 1;
  Ecrire32Planning(r, DecalageIdent(table), ident);
  const size_t record = contenu + 8 + size_t{nombre} * r.size();
  o.insert(record, r);
  Ecrire32Planning(o, contenu, ident);
  Ecrire32Planning(o, contenu + 4, nombre + 1);
  Ecrire32Planning(o, contenu - 4, Lire32Planning(o, contenu - 4) + static_cast<uint32_t>(r.size()));
  return record;
}

// The first record that has the case's bytes is changed; without one, a
// record of zeros but for them is added to the table, under a new IDENT.
// nouveau tells which was done; ident is the record's.
std::string Changer(const std::string& octets, const TCasReference& c, bool& nouveau, uint32_t& ident) {
  std::string o = octets;
  const size_t contenu = ContenuTable(o, c.Table);
  const uint32_t nombre = Lire32Planning(o, contenu + 4);
  size_t record = std::string::npos;
  for (uint32_t k = 0; k < nombre && record == std::string::npos; ++k) {
    const size_t r = contenu + 8 + size_t{k} * c.Taille;
    bool convient = true;
    for (const auto& [decalage, octet] : c.Choix) convient &= static_cast<uint8_t>(o[r + decalage]) == octet;
    if (convient) record = r;
  }
  nouveau = record == std::string::npos;
  if (nouveau) {
    std::string r(c.Taille, '\0');
    for (const auto& [decalage, octet] : c.Choix) r[decalage] = static_cast<char>(octet);
    record = AjouterEnregistrement(o, c.Table, r, ident);
  }
  ident = Lire32Planning(o, record + DecalageIdent(c.Table));
  Ecrire32Planning(o, record + c.Decalage, c.Valeur);
  return o;
}

TEST_F(VerificationPlanning, ABrokenReferenceIsNamedByItsTableAndField) {
  const TCasReference cas[] = {
      // Required references: any IDENT of no record, or 0.
      {"COURS", 166, 37, "subject", kAucun, {}, true},
      {"COURS", 166, 41, "weighting", 0, {}, true},
      {"RELATIONCOURS", 20, 4, "resource", 0, {}, true},
      {"RELATIONCOURS", 20, 8, "course", kAucun, {}, true},
      {"RELATIONRESSOURCES", 13, 8, "resource2", kAucun, {}, true},
      {"PRO", 60, 48, "resource", kAucun, {}, true},
      {"CTN", 120, 4, "programme", kAucun, {}, true},
      {"RELATIONPROGRAMMERESSOURCE", 12, 8, "resource", kAucun, {}, true},
      {"DOJ", 268, 8, "file", kAucun, {}, true},
      {"RDJ", 12, 4, "content", kAucun, {}, true},
      {"RELATIONPARENTECOURS", 12, 8, "child", kAucun, {}, true},
      {"DISPONIBILITECOURS", 25, 4, "owner", kAucun, {}, true},
      {"TRAJETSITE", 16, 8, "site_b", kAucun, {}, true},
      {"DEMRESERVATIONRESSOURCE", 17, 12, "resource", kAucun, {}, true},
      {"RELPROFDIPLOME", 16, 12, "diploma", kAucun, {}, true},
      // Optional references: 0 is none, another IDENT must exist.
      {"COURS", 166, 49, "typology", kAucun, {}, true},
      // (a course without a memo: another's would be left unnamed)
      {"COURS", 166, 104, "memo", kAucun, {{104, 0}, {105, 0}, {106, 0}, {107, 0}}, true},
      {"COURS", 166, 160, "site", kAucun, {}, true},
      {"PRO", 60, 52, "subject", 0, {}, false},
      {"ELEVE", 577, 295, "lieu", kAucun, {}, true},
      {"LIEU", 39, 4, "pays", kAucun, {}, true},
      {"ETABLISSEMENT", 870, 520, "kind", kAucun, {}, true},
      {"PUBLICATIONSURINTERNET", 560, 4, "parent", kAucun, {}, true},
      {"COURRIERENVOYE", 79, 75, "template", kAucun, {}, true},
      // A resource's fields of its genre only: a class's calendar, a room's
      // site, a teacher's status; a teacher holds no calendar.
      {"RESSOURCE", 678, 596, "calendrier", kAucun, {{207, 2}}, true},
      {"RESSOURCE", 678, 610, "site", kAucun, {{207, 5}}, true},
      {"RESSOURCE", 678, 245, "statut", kAucun, {{207, 0}}, true},
      {"RESSOURCE", 678, 596, "calendrier", kAucun, {{207, 0}}, false},
      {"RESSOURCE", 678, 133, "partition", kAucun, {}, true},
      // The table that the record's kind names: a student's membership, a
      // contribution of a class (no longer any table), an SMS to a
      // recipient of kind 3; a letter to kind 2 names no one.
      {"RELATIONFAMILLE", 17, 4, "element", kAucun, {{8, 3}}, true},
      {"APPORTMATIERE", 21, 13, "element", 1, {{12, 1}}, true},
      {"SMS", 335, 32, "recipient", 1, {{28, 3}}, true},
      // A resource of another genre than the record asks for.
      {"RelationRessourceEleve", 13, 5, "ressource", 0, {{4, 2}}, true, 0},
      {"RELATIONAPPORTPERIODE", 21, 4, "resource", 0, {}, true, 0},
      {"PROTECTIONRESSOURCE", 46, 5, "resource", 0, {{4, 5}}, true, 0},
  };
  std::vector<std::string> copies;
  std::vector<bool> nouveaux;
  std::vector<uint32_t> idents, valeurs;
  for (TCasReference c : cas) {
    if (c.GenreRessource >= 0) c.Valeur = IdentRessourceDuGenre(octets_, static_cast<uint8_t>(c.GenreRessource));
    ASSERT_NE(ContenuTable(octets_, c.Table), std::string::npos) << c.Table;
    bool nouveau = false;
    uint32_t ident = 0;
    copies.push_back(Changer(octets_, c, nouveau, ident));
    nouveaux.push_back(nouveau);
    idents.push_back(ident);
    valeurs.push_back(c.Valeur);
  }
  const std::vector<std::map<std::string, std::string>> resultats = VerifierCopies(copies);
  for (size_t k = 0; k < copies.size(); ++k) {
    const TCasReference& c = cas[k];
    std::map<std::string, std::string> v = resultats[k];
    const std::string champ = std::string(c.Table) + "." + c.Champ;
    SCOPED_TRACE(champ + (c.Faute ? "" : " (none)"));
    EXPECT_EQ(v["fautes." + champ], c.Faute ? "1" : "");
    EXPECT_EQ(v["tailles"] + v["doublons"] + v["compteurs"], "000");
    if (nouveaux[k]) {
      // The other fields of the record added are zero: other references of
      // its own may be faults too.
      if (c.Faute) {
        EXPECT_NE(v["references"], "0");
      }
      continue;
    }
    // A record of the planning changed: the only fault, named in full.
    EXPECT_EQ(v["references"], c.Faute ? "1" : "0");
    const std::string attendu =
        std::string(c.Table) + " " + std::to_string(idents[k]) + " " + c.Champ + "=" + std::to_string(valeurs[k]);
    if (c.Faute) {
      EXPECT_EQ(v["premier_references"].substr(0, attendu.size()), attendu) << v["premier_references"];
    } else {
      EXPECT_EQ(v.count("ok"), 1u);
    }
  }
}

TEST_F(VerificationPlanning, AnIdentAboveItsCounterOrTwiceInATableAndACutBlockAreCounted) {
  const size_t cours = ContenuTable(octets_, "COURS");
  struct Cas {
    const char* Genre;
    std::string Octets;
    std::string Premier;
  };
  uint32_t haut = 0;
  for (uint32_t k = 0; k < 400; ++k) haut = std::max(haut, Lire32Planning(octets_, cours + 8 + k * 166));
  std::string compteur = octets_, double_ = octets_, zero = octets_, coupe = octets_;
  Ecrire32Planning(compteur, cours, haut - 1);
  Ecrire32Planning(double_, cours + 8 + 166, Lire32Planning(octets_, cours + 8));
  Ecrire32Planning(zero, cours + 8 + 166, 0);
  // One record fewer announced than the block holds.
  Ecrire32Planning(coupe, cours + 4, 399);
  const Cas cas[] = {
      {"compteurs", compteur, "COURS ident=" + std::to_string(haut) + " compteur=" + std::to_string(haut - 1)},
      {"doublons", double_, "COURS " + std::to_string(Lire32Planning(octets_, cours + 8))},
      {"compteurs", zero, "COURS ident=0"},
      {"tailles", coupe, "COURS"},
  };
  std::vector<std::string> copies;
  for (const Cas& c : cas) copies.push_back(c.Octets);
  const std::vector<std::map<std::string, std::string>> resultats = VerifierCopies(copies);
  for (size_t k = 0; k < copies.size(); ++k) {
    const Cas& c = cas[k];
    SCOPED_TRACE(c.Premier);
    std::map<std::string, std::string> v = resultats[k];
    EXPECT_EQ(v[c.Genre], "1");
    EXPECT_EQ(v[std::string("premier_") + c.Genre], c.Premier);
    EXPECT_EQ(v.count("ok"), 0u);
  }
}

// A membership of a teacher in a family of subjects only, then in a family
// of teachers: its genre is not, then is, one of its family's.
TEST_F(VerificationPlanning, AMembershipsGenreIsOneOfItsFamilysGenres) {
  const uint32_t professeur = IdentRessourceDuGenre(octets_, 0);
  std::vector<std::string> copies;
  for (uint8_t genres : {0x01, 0x02}) {
    std::string o = octets_;
    std::string famille(36, '\0'), sousFamille(39, '\0'), membre(17, '\0');
    famille[4] = static_cast<char>(genres);
    uint32_t f = 0, s = 0, m = 0;
    AjouterEnregistrement(o, "FAMILLE", famille, f);
    Ecrire32Planning(sousFamille, 4, f);
    AjouterEnregistrement(o, "SOUSFAMILLE", sousFamille, s);
    Ecrire32Planning(membre, 4, professeur);
    membre[8] = 1;
    Ecrire32Planning(membre, 9, f);
    Ecrire32Planning(membre, 13, s);
    AjouterEnregistrement(o, "RELATIONFAMILLE", membre, m);
    copies.push_back(o);
  }
  copies.push_back(octets_);
  const std::vector<std::map<std::string, std::string>> v = VerifierCopies(copies);
  EXPECT_EQ(v[0].at("references"), "1");
  EXPECT_EQ(v[0].count("fautes.RELATIONFAMILLE.genre"), 1u);
  // One reference more looked up than in the planning as generated.
  EXPECT_EQ(VerifieesEnPlus(v[0], v[2], "RELATIONFAMILLE.element"), 1);
  EXPECT_EQ(v[1].count("ok"), 1u);
  EXPECT_EQ(VerifieesEnPlus(v[1], v[2], "RELATIONFAMILLE.family"), 1);
}

// A memo that no course names, then the same named by a course.
TEST_F(VerificationPlanning, AMemoIsSomeCoursesMemo) {
  std::string seul = octets_;
  uint32_t memo = 0;
  AjouterEnregistrement(seul, "MEMOCOURS", std::string(260, '\0'), memo);
  std::string nomme = seul;
  // A course without a memo of its own names it.
  const size_t cours = ContenuTable(nomme, "COURS");
  size_t sansMemo = std::string::npos;
  for (uint32_t k = 0; k < Lire32Planning(nomme, cours + 4) && sansMemo == std::string::npos; ++k)
    if (Lire32Planning(nomme, cours + 8 + size_t{k} * 166 + 104) == 0) sansMemo = cours + 8 + size_t{k} * 166;
  ASSERT_NE(sansMemo, std::string::npos);
  Ecrire32Planning(nomme, sansMemo + 104, memo);
  const std::vector<std::map<std::string, std::string>> v = VerifierCopies({seul, nomme, octets_});
  EXPECT_EQ(v[0].at("references"), "1");
  EXPECT_EQ(v[0].at("premier_references"), "MEMOCOURS " + std::to_string(memo) + " ident=" + std::to_string(memo));
  EXPECT_EQ(v[1].count("ok"), 1u);
  EXPECT_EQ(VerifieesEnPlus(v[1], v[2], "COURS.memo"), 1);
}

}  // namespace
}  // namespace tq
