// The user parameters stream as a whole: streams of older layouts written
// by the Python encoder of the layout read item by item and to their end,
// the writer's output decoded back by the same reference, the edge cases of
// the layout, damaged streams, the per-article flags, the defaults, the
// post-load message and the base's user information read and written
// through its virtual operations.
#include "model/settings/flux_parametres_utilisateur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/application/application_quorv.h"
#include "base/dialogue/message.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/reference_python.h"
#include "base/xi/curseur_xi.h"
#include "model/entities/cours.h"
#include "model/entities/matiere.h"
#include "model/entities/placement_cours.h"
#include "model/entities/relation_parente_cours.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "model/settings/choix_affichage_planning.h"
#include "model/settings/marques_articles.h"
#include "model/settings/parametres_utilisateur.h"
#include "model/settings/reglages_globaux.h"
#include "model/settings/sup_net_base_utilisateur.h"
#include "model/tests/enregistrements_essai.h"
#include "model/tests/modele_essai.h"
#include "model/walks/totaux_occupation.h"
#include "replica/base/application_netlib.h"

namespace tq {
namespace {

class TBaseUtilisateurEssai : public TSupNetBaseUtilisateur {
 public:
  TQ_CLASSE(TBaseUtilisateurEssai, TSupNetBaseUtilisateur)
  explicit TBaseUtilisateurEssai(int32_t index = 0) : TSupNetBaseUtilisateur(index, &essai::FabriquerControleModeleEssai) {}
  TNetBase* CreerSemblable() override { return new TBaseUtilisateurEssai(Index()); }
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
};

class TApplicationBaseUtilisateurEssai : public TApplicationNetlib {
 public:
  TQ_CLASSE_APPLICATION(TApplicationBaseUtilisateurEssai, TApplicationNetlib)

 protected:
  TNetBase* CreerNetBase(int32_t index) override {
    auto* b = new TBaseUtilisateurEssai(index);
    b->SetVersionBase(essai::VersionModeleEssai(7, 0, 7, 5), true);
    b->CreerParametresBase();
    return b;
  }
};

// The numbered settings that the body carries, with a value other than
// their default.
std::map<int, int32_t> ReglagesDuCorpsAutres() {
  std::map<int, int32_t> r;
  for (int n = 19; n <= 72; ++n) {
    const TDescriptionReglage& d = kReglagesUtilisateur[n - 1];
    r[n] = d.Largeur == TypeLargeurReglage::Booleen ? !d.Defaut : d.Defaut + 3;
  }
  r[8] = 1;
  return r;
}

std::string OctetsDeHexaFlux(const std::string& hexa) {
  std::string o;
  for (size_t i = 0; i + 1 < hexa.size(); i += 2) o += static_cast<char>(std::stoi(hexa.substr(i, 2), nullptr, 16));
  return o;
}

class FluxParametresUtilisateur : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DefinirClasseApplication(TApplicationBaseUtilisateurEssai::ClasseStatique()));
    ASSERT_NE(GetApplicationQuorv(), nullptr);
    base = dynamic_cast<TSupNetBaseUtilisateur*>(GetNetBaseApplication(0));
    ASSERT_NE(base, nullptr);
    matieres = TableMatiereCourante();
    cours = TableCoursDe(base);
    ASSERT_TRUE(matieres && cours);
  }
  void TearDown() override {
    InstallerPresentationMessage(nullptr);
    SetIndexBaseCourante(0);
    TInstanceApplicationQuorv::Finaliser();
    DefinirClasseApplication(TApplicationQuorv::ClasseStatique());
  }

  // Streams from the encoder, one per JSON line.
  static std::vector<std::string> Flux(const std::string& json) {
    std::vector<std::string> flux;
    for (const std::string& hexa : LignesPython("parametres_utilisateur.py", "flux", json, "model/tests/tools"))
      flux.push_back(OctetsDeHexaFlux(hexa));
    return flux;
  }
  // The stream read; the position where the reader stopped.
  int64_t Lire(const std::string& octets) {
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int32_t>(octets.size()));
    flux.SetPosition(0);
    LireParametresUtilisateur(base, flux, nullptr);
    return flux.Position();
  }
  std::string Ecrire() {
    TMemoryStream flux;
    EXPECT_TRUE(EcrireParametresUtilisateur(base, flux));
    return std::string(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.GetSize()));
  }
  std::vector<std::string> Decoder(const std::string& octets) {
    std::string hexa;
    char b[3];
    for (unsigned char c : octets) {
      std::snprintf(b, sizeof b, "%02X", c);
      hexa += b;
    }
    return LignesPython("parametres_utilisateur.py", "decode-flux", hexa + "\n", "model/tests/tools");
  }
  static bool Contient(const std::vector<std::string>& lignes, const std::string& ligne) {
    return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
  }
  // The line that begins with debut holds the blank-separated element.
  static bool ListeContient(const std::vector<std::string>& lignes, const std::string& debut, const std::string& element) {
    for (const std::string& l : lignes)
      if (l.rfind(debut, 0) == 0) return (" " + l + " ").find(" " + element + " ") != std::string::npos;
    return false;
  }

  uint32_t Matiere(const std::string& code) {
    TypeMatiereMemoire m{};
    m.Code[0] = static_cast<uint8_t>(code.size());
    std::copy(code.begin(), code.end(), m.Code + 1);
    return essai::CreerArticleEssai(matieres, m);
  }
  uint32_t Cours(uint8_t parente, uint32_t matiere = 0) {
    TypeCoursMemoire c{};
    c.Parente = parente;
    c.Duree = 2;
    c.Matiere = matiere;
    c.DomainePotentiel.Bits = 0x1E;
    c.NombreSemaines = 4;
    return essai::CreerArticleEssai(cours, c);
  }
  void Relier(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCoursMemoire r{};
    r.CoursPere = pere;
    r.CoursFils = fils;
    uint32_t article = 0;
    EXPECT_FALSE(Ref<IResultat>(TableRelationsParenteCoursCourante()->CreerArticle(&r, article)));
  }
  uint8_t ExtraitMatiere(uint32_t m) {
    TypeMatiereMemoire lu{};
    EXPECT_TRUE(matieres->LireMatiere(m, lu));
    return lu.Extrait;
  }
  TypeCoursMemoire Lu(uint32_t c) {
    TypeCoursMemoire lu{};
    EXPECT_TRUE(cours->LireCours(c, lu));
    return lu;
  }
  uint32_t Ident(TNetXi* t, uint32_t article) { return essai::IdentArticleEssai(t, article); }

  TParametresUtilisateur& P() { return ParametresUtilisateurDe(base); }
  TReglagesGlobauxUtilisateur& G() { return ReglagesGlobauxDe(base); }

  TSupNetBaseUtilisateur* base = nullptr;
  TNetMatiere* matieres = nullptr;
  TNetCours* cours = nullptr;
};

TEST_F(FluxParametresUtilisateur, WrittenStreamIsDecodedAndReadBack) {
  const uint32_t m1 = Matiere("MATHS"), m2 = Matiere("FR");
  const uint32_t c1 = Cours(CoursSimple, m1), pere = Cours(CoursPere), fils = Cours(CoursFils);
  Relier(pere, fils);
  InitialiserParametresUtilisateur(base);
  TParametresUtilisateur& p = P();
  const std::map<int, int32_t> autres = ReglagesDuCorpsAutres();
  for (const auto& [n, v] : autres) p.SetReglage(n, v);
  TypeDomaine semaines;
  semaines.Bits = 0x00F0F0F0F0F0F0;
  p.SetDomaine(semaines);
  p.SetTexteReglage1("Liste 2");
  p.SetEtatsVerrouillageActif2(0);
  G().ReglagesFamilles = {2, 3, 4, 5, 6, 7, 8};
  G().ReglageGlobal1 = 9;
  G().ReglageGlobal2 = -4;
  G().NomsJeuxCouleurs = {"Bleu", "", "Gris"};
  G().D(22) = 5;
  InitialiserPlacesExclues();
  ExclurePlace(3, true);
  ExclurePlace(10, true);
  // Flags: a subject out, the course's two flags, the father's family.
  XiLire(matieres->GetXi(), m2);
  SetExtractionMatiereCourante(false);
  TypeCoursMemoire c = Lu(c1);
  c.DrapeauUtilisateur = 7;
  c.Extrait = 0;
  XiModifier(cours->GetXi(), c1, &c);

  const std::string ecrit = Ecrire();
  const std::vector<std::string> lignes = Decoder(ecrit);
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes.back(), "end");
  EXPECT_TRUE(Contient(lignes, "FIN"));
  for (const auto& [n, v] : autres) EXPECT_TRUE(Contient(lignes, "R" + std::to_string(n) + " " + std::to_string(v))) << n;
  EXPECT_TRUE(Contient(lignes, "weeks F0F0F0F0F0F00000"));
  EXPECT_TRUE(Contient(lignes, "text1 Liste 2"));
  EXPECT_TRUE(Contient(lignes, "text2 LISTE"));
  EXPECT_TRUE(Contient(lignes, "scheme1 Bleu"));
  EXPECT_TRUE(Contient(lignes, "families 2 3 4 5 6 7 8"));
  EXPECT_TRUE(Contient(lignes, "global1 09"));
  EXPECT_TRUE(Contient(lignes, "global2 -4"));
  EXPECT_TRUE(Contient(lignes, "lock_mono 0"));
  EXPECT_TRUE(Contient(lignes, "d22 5"));
  EXPECT_TRUE(Contient(lignes, "excluded 1008 3 10"));
  EXPECT_TRUE(ListeContient(lignes, "flags MATIERE 8 ", std::to_string(Ident(matieres, m1)) + ":1"));
  EXPECT_TRUE(ListeContient(lignes, "flags MATIERE 8 ", std::to_string(Ident(matieres, m2)) + ":0"));
  // A child's first flag is written 0; no record has filler ("!pad").
  EXPECT_TRUE(ListeContient(lignes, "flags COURS 8 ", std::to_string(Ident(cours, c1)) + ":0:7"));
  EXPECT_TRUE(ListeContient(lignes, "flags COURS 8 ", std::to_string(Ident(cours, pere)) + ":1:0"));
  EXPECT_TRUE(ListeContient(lignes, "flags COURS 8 ", std::to_string(Ident(cours, fils)) + ":0:0"));
  for (const std::string& l : lignes) EXPECT_EQ(l.find("!pad"), std::string::npos) << l;
  EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [](const std::string& l) { return l.rfind("choices 30 8 ", 0) == 0; }));

  // Read back into fresh settings: every value, and the reader stops before
  // the "FIN" block.
  RecreerParametresUtilisateur(base);
  G() = {};
  InitialiserPlacesExclues();
  c.Extrait = 1;
  c.DrapeauUtilisateur = 0;
  XiModifier(cours->GetXi(), c1, &c);
  EXPECT_EQ(Lire(ecrit), static_cast<int64_t>(ecrit.size()) - 8);
  for (const auto& [n, v] : autres) EXPECT_EQ(P().GetReglage(n), v) << n;
  EXPECT_EQ(P().GetDomaine().Bits, semaines.Bits);
  std::string texte;
  P().GetTexteReglage1(texte);
  EXPECT_EQ(texte, "Liste 2");
  EXPECT_EQ(P().GetEtatsVerrouillageActif2(), 0);
  EXPECT_EQ(G().ReglagesFamilles, (std::array<int32_t, 7>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(G().ReglageGlobal1, 9);
  EXPECT_EQ(G().ReglageGlobal2, -4);
  EXPECT_EQ(G().NomsJeuxCouleurs[0], "Bleu");
  EXPECT_EQ(G().D(22), 5);
  EXPECT_TRUE(EstPlaceExclue(3) && EstPlaceExclue(10) && !EstPlaceExclue(4));
  EXPECT_EQ(ExtraitMatiere(m1), 1);
  EXPECT_EQ(ExtraitMatiere(m2), 0);
  EXPECT_EQ(Lu(c1).Extrait, 0);
  EXPECT_EQ(Lu(c1).DrapeauUtilisateur, 7);
  EXPECT_EQ(Lu(fils).Extrait, 1);
  // The same stream written again is the same bytes.
  EXPECT_EQ(Ecrire(), ecrit);
}

// Streams of older layouts: every item of the version read, in line, up
// to the "FIN" block; what the version lacks takes its default.
TEST_F(FluxParametresUtilisateur, OlderLayoutsAreReadToTheirEnd) {
  struct Cas {
    const char* version;
    // Settings the stream carries (21 and 31 away from their defaults).
    bool r21Lu, r31Lu, r32Lu, r53Lu, r61Lu, r08Lu;
  } cas[] = {
      {"4.0.3", true, false, false, false, false, false}, {"4.0.5", true, true, false, false, false, false},
      {"4.0.7", true, true, false, false, false, false},  {"6.0.4", true, true, true, true, false, false},
      {"7.0.5", true, true, true, true, true, false},     {"7.0.7", true, true, true, true, true, true},
  };
  std::string json;
  for (const Cas& c : cas)
    json += std::string("{\"version\": \"") + c.version +
            "\", \"cells\": {\"108\": 1}, \"settings\": {\"21\": 0, \"31\": 1, \"32\": 0, \"53\": 0, \"61\": 1, \"8\": 1},"
            " \"families\": [3, 3, 3, 3, 3, 3, 3], \"global1\": 4}\n";
  const std::vector<std::string> flux = Flux(json);
  ASSERT_EQ(flux.size(), std::size(cas));
  for (size_t i = 0; i < flux.size(); ++i) {
    const Cas& c = cas[i];
    SCOPED_TRACE(c.version);
    EXPECT_EQ(Lire(flux[i]), static_cast<int64_t>(flux[i].size()) - 8);
    EXPECT_EQ(P().GetReglage21(), !c.r21Lu);
    EXPECT_EQ(P().GetReglage31(), c.r31Lu);
    EXPECT_EQ(P().GetReglage32(), !c.r32Lu);
    EXPECT_EQ(P().GetReglage53(), !c.r53Lu);
    EXPECT_EQ(P().GetReglage61(), c.r61Lu);
    EXPECT_EQ(P().GetReglage08(), c.r08Lu);
    EXPECT_EQ(G().ReglageGlobal1, 4);
    // The family display settings exist from 5.0.99.
    EXPECT_EQ(G().ReglagesFamilles[0], c.r53Lu ? 3 : 1);
  }
}

TEST_F(FluxParametresUtilisateur, TooOldOrShortStreamGivesTheDefaults) {
  const std::vector<std::string> flux =
      Flux("{\"version\": \"3.1.98\", \"settings\": {\"21\": 0}, \"families\": [5, 5, 5, 5, 5, 5, 5]}\n"
           "{\"version\": \"7.0.7\", \"settings\": {\"21\": 0}}\n");
  ASSERT_EQ(flux.size(), 2u);
  const auto etat = [&] {
    return std::vector<int32_t>{P().GetReglage21(), G().ReglagesFamilles[0], P().GetReglage27(),
                                P().GetEtatsVerrouillageActif2()};
  };
  Lire("");
  const std::vector<int32_t> vide = etat();
  EXPECT_EQ(vide, (std::vector<int32_t>{1, 1, 15, EnsembleEtatCours(Impose)}));
  for (const std::string& f : {flux[0], flux[1].substr(0, 100), flux[1].substr(0, 200)}) {
    P().SetReglage21(false);
    Lire(f);
    EXPECT_EQ(etat(), vide);
  }
}

// The edge cases of the layout, one stream each.
TEST_F(FluxParametresUtilisateur, EdgeCasesOfTheLayout) {
  const uint32_t m1 = Matiere("A"), m2 = Matiere("B");
  struct Cas {
    std::string json;
    std::function<void()> verifier;
  };
  const std::string i1 = std::to_string(Ident(matieres, m1));
  const std::vector<Cas> cas = {
      {"{\"version\": \"7.0.7\", \"cells\": {\"24\": 5, \"16\": 4}}",
       [&] {
         EXPECT_EQ(P().GetReglage02(), 2);
         EXPECT_EQ(P().GetEtatsVerrouillageActif1(), EnsembleEtatCours(Impose));
       }},
      {"{\"version\": \"7.0.7\", \"cells\": {\"24\": 1, \"16\": 3, \"216\": 0}}",
       [&] {
         EXPECT_EQ(P().GetReglage02(), 1);
         EXPECT_EQ(P().GetEtatsVerrouillageActif1(), 0);
         EXPECT_EQ(G().D(6), 3);
       }},
      // A flags list of record size 12: skipped whole, every subject 1, the
      // next lists still read.
      {"{\"version\": \"7.0.7\", \"flags_size\": {\"MATIERE\": 12}, \"flags\": {\"MATIERE\": [[" + i1 +
           ", 0]]}, \"settings\": {\"21\": 0}}",
       [&] {
         EXPECT_EQ(ExtraitMatiere(m1), 1);
         EXPECT_EQ(ExtraitMatiere(m2), 1);
         EXPECT_FALSE(P().GetReglage21());
       }},
      {"{\"version\": \"7.0.7\", \"flags\": {\"MATIERE\": [[" + i1 + ", 0], [999999, 0]]}}",
       [&] {
         EXPECT_EQ(ExtraitMatiere(m1), 0);
         EXPECT_EQ(ExtraitMatiere(m2), 1);
       }},
      // Below 6.0.99 the records are read past and every subject gets 1.
      {"{\"version\": \"6.0.4\", \"flags\": {\"MATIERE\": [[" + i1 + ", 0]]}, \"settings\": {\"22\": 1}}",
       [&] {
         EXPECT_EQ(ExtraitMatiere(m1), 1);
         EXPECT_TRUE(P().GetReglage22());
       }},
      {"{\"version\": \"7.0.7\", \"choices\": []}",
       [&] {
         TypeChoixAffichagePlanning* t = TableChoixAffichagePlanning(base);
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(XiNombreArticles(t), 30u);
       }},
      {"{\"version\": \"7.0.7\", \"choices\": [[0, 3, 1, 1], [5, 1, 0, 2]]}",
       [&] { EXPECT_EQ(XiNombreArticles(TableChoixAffichagePlanning(base)), 2u); }},
      {"{\"version\": \"7.0.7\", \"settings\": {\"25\": 1}}", [&] { EXPECT_EQ(P().GetReglage25(), 1); }},
      {"{\"version\": \"7.0.7\", \"settings\": {\"25\": 1}, \"stop\": 18}",
       [&] {
         EXPECT_EQ(P().GetReglage25(), 0);
         EXPECT_TRUE(P().GetReglage26());
       }},
      // A 7-byte week block where 6.0.4 keeps it: the eighth byte zero.
      {"{\"version\": \"6.0.4\", \"weeks\": 18446744073709551614, \"settings\": {\"21\": 0}}",
       [&] {
         EXPECT_EQ(P().GetDomaine().Bits, 0x001FFFFFFFFFFFFEull & MASQUE_SEMAINES_VALIDES);
         EXPECT_FALSE(P().GetReglage21());
       }},
      // An 8-byte block there: the week set lost, the next items in line.
      {"{\"version\": \"6.0.4\", \"weeks\": 6, \"week_size\": 8, \"settings\": {\"21\": 0}}",
       [&] {
         const TParametresUtilisateur frais(base);
         EXPECT_EQ(P().GetDomaine().Bits, frais.GetDomaine().Bits);
         EXPECT_FALSE(P().GetReglage21());
       }},
  };
  std::string json;
  for (const Cas& c : cas) json += c.json + "\n";
  const std::vector<std::string> flux = Flux(json);
  ASSERT_EQ(flux.size(), cas.size());
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(cas[i].json);
    Lire(flux[i]);
    cas[i].verifier();
  }
  // D6 0 is written as 2.
  G().D(6) = 0;
  const std::string ecrit = Ecrire();
  EXPECT_TRUE(Contient(Decoder(ecrit), "D6 2"));
}

// Damaged streams: a block of another size gives its item's default and the
// next items stay in line; counts beyond the bytes left end their list.
TEST_F(FluxParametresUtilisateur, DamagedStreamsStayInLine) {
  const uint32_t m1 = Matiere("A");
  const std::string i1 = std::to_string(Ident(matieres, m1));
  const std::vector<std::string> flux = Flux(
      // Row 12 (Reglage21, 1 byte) as a 4-byte block.
      "{\"version\": \"7.0.7\", \"raw\": {\"12\": \"0400000000000000\"}, \"settings\": {\"22\": 1}}\n"
      // Row 15 (the calendar) as a 2-byte block.
      "{\"version\": \"7.0.7\", \"raw\": {\"15\": \"020000000000\"}, \"settings\": {\"24\": 3}}\n"
      // A flags list announcing more records than the stream holds.
      "{\"version\": \"7.0.7\", \"raw\": {\"9\": \"E803000008000000\"}}\n"
      // Display choices announcing 10^6 records.
      "{\"version\": \"7.0.7\", \"raw\": {\"8\": \"40420F0008000000\"}}\n"
      // Excluded places of another size.
      "{\"version\": \"7.0.7\", \"excluded_size\": 12, \"excluded\": [1], \"settings\": {\"31\": 1}}\n");
  ASSERT_EQ(flux.size(), 5u);
  EXPECT_EQ(Lire(flux[0]), static_cast<int64_t>(flux[0].size()) - 8);
  EXPECT_TRUE(P().GetReglage21());
  EXPECT_TRUE(P().GetReglage22());
  EXPECT_EQ(Lire(flux[1]), static_cast<int64_t>(flux[1].size()) - 8);
  EXPECT_EQ(P().GetCalendrier(), 0u);
  EXPECT_EQ(P().GetReglage24(), 3);
  // Both lists take the rest of the stream; every item after them has its
  // default, the subjects no list names 1.
  EXPECT_EQ(Lire(flux[2]), static_cast<int64_t>(flux[2].size()));
  EXPECT_EQ(Lire(flux[3]), static_cast<int64_t>(flux[3].size()));
  EXPECT_EQ(ExtraitMatiere(m1), 1);
  EXPECT_TRUE(P().GetReglage21());
  InitialiserPlacesExclues();
  ExclurePlace(2, true);
  ASSERT_TRUE(EstPlaceExclue(2));
  EXPECT_EQ(Lire(flux[4]), static_cast<int64_t>(flux[4].size()) - 8);
  EXPECT_FALSE(EstPlaceExclue(1));
  EXPECT_FALSE(EstPlaceExclue(2));
  EXPECT_TRUE(P().GetReglage31());
}

// The user information through the base: written, read back; a stream that
// raises is reported and the settings reset.
TEST_F(FluxParametresUtilisateur, UserInformationOfTheBase) {
  P().SetReglage21(false);
  G().ReglagesFamilles[2] = 9;
  TMemoryStream flux;
  ASSERT_EQ(Ref<IResultat>(base->EcrireInfosUtilisateurDansStream(flux)).get(), nullptr);
  RecreerParametresUtilisateur(base);
  G().ReglagesFamilles[2] = 1;
  flux.SetPosition(0);
  ASSERT_EQ(Ref<IResultat>(base->LireInfosUtilisateurDansStream(flux, nullptr)).get(), nullptr);
  EXPECT_FALSE(P().GetReglage21());
  EXPECT_EQ(G().ReglagesFamilles[2], 9);

  // A damaged property tree raises inside the reader.
  const std::vector<std::string> damaged =
      Flux("{\"version\": \"7.0.7\", \"settings\": {\"21\": 0}, \"raw\": {\"61\": \"544C56746C76FFFFFF7F\"}}\n");
  ASSERT_EQ(damaged.size(), 1u);
  TMemoryStream contenu;
  contenu.Write(damaged[0].data(), static_cast<int32_t>(damaged[0].size()));
  TMemoryStream enveloppe;
  TBinaryFormatterWithSize valeur(&enveloppe);
  contenu.SetPosition(0);
  ASSERT_GE(valeur.EcrireFlux(contenu), 0);
  enveloppe.SetPosition(0);
  Ref<IResultat> r(base->LireInfosUtilisateurDansStream(enveloppe, nullptr));
  ASSERT_NE(r.get(), nullptr);
  EXPECT_TRUE(r->EstErreur());
  EXPECT_TRUE(P().GetReglage21());
}

TEST_F(FluxParametresUtilisateur, DefaultsSetTheFlagsOfEveryArticle) {
  const uint32_t m1 = Matiere("A");
  const uint32_t c1 = Cours(CoursSimple, m1);
  XiLire(matieres->GetXi(), m1);
  SetExtractionMatiereCourante(false);
  G().ReglagesFamilles[0] = 4;
  InitialiserParametresUtilisateur(base);
  EXPECT_EQ(ExtraitMatiere(m1), 1);
  EXPECT_EQ(Lu(c1).Extrait, 1);
  EXPECT_EQ(Lu(c1).Travail, 1);
  EXPECT_EQ(G().ReglagesFamilles[0], 1);
  EXPECT_EQ(XiNombreArticles(TableChoixAffichagePlanning(base)), 30u);
  for (uint8_t d : G().DrapeauxOccupation) EXPECT_LE(d, 1);
}

// The links' flags: those of the defaults by the genres of their
// resources; read back, the flag of a class's link with its TD group spread
// over the class's own links.
TEST_F(FluxParametresUtilisateur, LinkFlagsByGenreAndSpreadOverTheirResource) {
  TNetRelationRessources* liens = TableRelationsRessourcesDe(base);
  TNetRessource* ressources = TableRessourcesDe(base);
  ASSERT_TRUE(liens && ressources);
  const auto ressource = [&](uint8_t genre, const std::string& nom) {
    TypeRessourceMemoire r{};
    r.Numero = 100 + static_cast<int32_t>(ressources->NombreArticles());
    r.Genre = genre;
    r.Nom = Type_ChaineCourte30::DepuisTexte(nom);
    r.Code = Type_ChaineCourte16::DepuisTexte(nom);
    if (genre == GenreSalle) r.Salle.NombreSalles = 1;
    return essai::CreerArticleEssai(ressources, r);
  };
  const auto lien = [&](uint32_t a, uint32_t b) {
    TypeRelationRessourcesMemoire r;
    InitialiserRelationRessources(r);
    r.Ressource1 = a;
    r.Ressource2 = b;
    return essai::CreerArticleEssai(liens, r);
  };
  const uint32_t classe = ressource(GenreClasse, "C1"), td = ressource(GenreTD, "T1");
  const uint32_t salle = ressource(GenreSalle, "S1"), prof = ressource(GenreProfesseur, "P1");
  const uint32_t cc = lien(classe, classe), ct = lien(classe, td), ss = lien(salle, salle), pp = lien(prof, prof);
  ASSERT_TRUE(cc && ct && ss && pp);
  const auto marques = [&] {
    return std::vector<int>{liens->Adresse(cc)->Extrait, liens->Adresse(ct)->Extrait, liens->Adresse(ss)->Extrait,
                            liens->Adresse(pp)->Extrait};
  };
  // By default only the rooms' flag is set: a class's TD link 0, a room on
  // its own (in no group) 1, every other link 1.
  InitialiserParametresUtilisateur(base);
  EXPECT_EQ(marques(), (std::vector<int>{1, 0, 1, 1}));

  const auto poser = [&](std::vector<uint8_t> valeurs) {
    const uint32_t l[] = {cc, ct, ss, pp};
    for (size_t i = 0; i < 4; ++i) {
      TypeRelationRessourcesMemoire r = *liens->Adresse(l[i]);
      r.Extrait = valeurs[i];
      XiModifier(liens->GetXi(), l[i], &r);
    }
  };
  poser({0, 1, 0, 1});
  TMemoryStream flux;
  ASSERT_TRUE(EcrireMarquesArticles(base, flux));
  poser({1, 0, 1, 0});
  flux.SetPosition(0);
  EXPECT_TRUE(LireMarquesArticles(base, flux, essai::VersionModeleEssai(7, 0, 7, 5)));
  EXPECT_EQ(flux.Position(), flux.GetSize());
  EXPECT_EQ(marques(), (std::vector<int>{1, 1, 0, 1}));
}

// A list header whose count times record size passes 2^63 is refused and
// ends at the stream's end (the product is not computed in signed 64 bits).
TEST_F(FluxParametresUtilisateur, AHugeListHeaderIsRefusedAtTheStreamsEnd) {
  TMemoryStream flux;
  const uint8_t entete[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
  flux.Write(entete, sizeof entete);
  flux.SetPosition(0);
  EXPECT_FALSE(LireMarquesArticles(base, flux, essai::VersionModeleEssai(7, 0, 7, 5)));
  EXPECT_EQ(flux.Position(), flux.GetSize());
}

// After a stream of 6.0.4 or 6.0.5, a visible course without the relations
// of its weeks brings one message.
TEST_F(FluxParametresUtilisateur, PostLoadMessageForCoursesWithoutRelations) {
  int messages = 0;
  std::string texte;
  InstallerPresentationMessage([&](bool, std::string_view t, std::string_view, TGenreMessage, TBoutonsMessage,
                                   IControle*, int, int, int, bool) {
    ++messages;
    texte = std::string(t);
    return kResultatOk;
  });
  const uint32_t m1 = Matiere("A");
  Cours(CoursSimple, m1);
  Cours(CoursSimple, m1);
  const std::vector<std::string> flux = Flux(
      "{\"version\": \"6.0.4\"}\n{\"version\": \"6.0.5\"}\n{\"version\": \"6.0.3\"}\n{\"version\": \"6.0.6\"}\n");
  ASSERT_EQ(flux.size(), 4u);
  const int attendus[] = {1, 1, 0, 0};
  for (size_t i = 0; i < flux.size(); ++i) {
    messages = 0;
    Lire(flux[i]);
    EXPECT_EQ(messages, attendus[i]) << i;
  }
}

}  // namespace
}  // namespace tq
