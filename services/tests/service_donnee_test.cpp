// The availability rectangles of a resource of the current base: the Part
// edge cases, the refusals, and random sequences of additions and removals
// against an independent reference (services/tests/tools/disponibilites.py)
// holding the same weeks on every place, with the normal form kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/resultats/catalogue.h"
#include "base/tests/banc_formatter.h"
#include "base/tests/reference_python.h"
#include "model/base/sup_net_base.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/disponibilites.h"
#include "model/entities/ressource.h"
#include "model/entities/cours.h"
#include "model/entities/placement_cours.h"
#include "model/tests/application_modele_essai.h"
#include "model/tests/planning_occupations_essai.h"
#include "net/proxies/proxy_service.h"
#include "replica/base/transactions.h"
#include "replica/parameters/grille.h"
#include "services/business/service_donnee.h"
#include "services/tests/operations_essai.h"

namespace tq {
namespace {

using namespace essai;

// Weeks a to b.
TypeDomaine SemainesDe(int a, int b) {
  TypeDomaine d{};
  // Week s is held by bit s, both ends included, so weeks 1 to 2 give binary 110. Bit 0 stays
  // clear when a is at least 1, and b must stay below 64 for the shift to be defined.
  for (int s = a; s <= b; ++s) d.Bits |= uint64_t{1} << s;
  return d;
}

// The tests call the service object directly and then read the table, either as whole records with
// Records or place by place with Cellules.
class ServiceDonnee : public EssaiBaseCouranteModele {
 protected:
  void SetUp() override {
    EssaiBaseCouranteModele::SetUp();
    service = Nouveau<TServiceDonnee>(liste.get(), base);
    // The service is used through a raw pointer, and this reference keeps it alive for the length
    // of the test.
    garde = Ref<IInterface>(static_cast<IInterface*>(static_cast<IAvecConteneur*>(service)));
    table = TableEntiteDe<TNetDisponibiliteRessource>(base);
    classe = RessourceEssai(base, static_cast<uint8_t>(TypeGenreRessource::Classe), "6A");
    places = static_cast<uint32_t>(NombrePlacesParSemaine());
    ASSERT_GE(places, 8u);
  }
  void Ajouter(uint8_t genre, const TypeDomaine& w, uint32_t f, uint32_t l) {
    Ref<IResultat> r;
    // The service takes the last place before the first, while this helper takes them in reading
    // order. Passing them straight through would turn a valid rectangle into a reversed one, which
    // is refused.
    service->AjouterDisponibilite(kDisponibilitesRessource, classe, r, genre, w, l, f);
  }
  void Enlever(uint8_t genre, const TypeDomaine& w, uint32_t f, uint32_t l) {
    Ref<IResultat> r;
    service->EnleverDisponibilite(kDisponibilitesRessource, classe, r, genre, w, l, f);
  }
  // The owner's records as "genre:first-last=weeks" in index order.
  std::vector<std::string> Records(uint32_t proprietaire = 0) {
    std::vector<uint32_t> liste;
    // An owner of 0 stands for the fixture's own class, so most calls need no argument.
    ListerDisponibilitesDe(table, proprietaire ? proprietaire : classe, -1, true, TypeDomaine{}, liste);
    std::vector<std::string> v;
    for (uint32_t a : liste) {
      TypeDisponibiliteMemoire d;
      table->GetArticle(a, &d);
      char t[64];
      // Weeks are printed as a hexadecimal mask: genre 1 on places 1 to 8 for weeks 1 to 10 gives
      // "1:1-8=7fe".
      std::snprintf(t, sizeof t, "%d:%u-%u=%llx", d.Genre, d.PlaceDebut, d.PlaceFin,
                    static_cast<unsigned long long>(d.Semaines.Bits));
      v.push_back(t);
    }
    // The order is that of the text and not of the places, so "1:10-10" would come before "1:2-2".
    // Expected lists have to be written in that order.
    std::sort(v.begin(), v.end());
    return v;
  }
  // The weeks each place holds, as the reference prints them; the normal
  // form checked on the way.
  std::string Cellules() {
    std::vector<uint32_t> liste;
    ListerDisponibilitesDe(table, classe, -1, true, TypeDomaine{}, liste);
    // The key is genre then place, and the map's order fixes the order of the printed cells
    // whatever the order of the records.
    std::map<std::pair<int, uint32_t>, uint64_t> c;
    std::map<std::pair<int, uint32_t>, uint64_t> fins;  // the weeks of the record ending at a place
    for (uint32_t a : liste) {
      TypeDisponibiliteMemoire d;
      table->GetArticle(a, &d);
      for (uint32_t p = d.PlaceDebut; p <= d.PlaceFin; ++p) {
        // Within one genre a place may belong to one record only, even if the weeks of two records
        // would be disjoint.
        EXPECT_FALSE(c.count({d.Genre, p})) << "overlap at " << p;
        c[{d.Genre, p}] |= d.Semaines.Bits;
      }
      fins[{d.Genre, d.PlaceFin}] = d.Semaines.Bits;
    }
    // This needs a second pass, because the record ending just before this one may come later in
    // the list and fins must be complete first.
    for (uint32_t a : liste) {
      TypeDisponibiliteMemoire d;
      table->GetArticle(a, &d);
      // Place 0 has no neighbour before it, and the unsigned subtraction below would wrap around.
      if (d.PlaceDebut == 0) continue;
      auto f = fins.find({d.Genre, d.PlaceDebut - 1});
      // Two records of a genre that touch and hold the same weeks must be one: places 1-4 and 5-8
      // with equal weeks are stored as 1-8.
      EXPECT_FALSE(f != fins.end() && f->second == d.Semaines.Bits) << "unmerged at " << d.PlaceDebut;
    }
    std::string s;
    for (const auto& [cle, w] : c) {
      // Genres are 0 and 1, so 1 minus the genre is the other one. A week at a given place may be
      // held by one of them, not both.
      const auto autre = c.find({1 - cle.first, cle.second});
      EXPECT_FALSE(autre != c.end() && (autre->second & w)) << "wish and availability at " << cle.second;
      char t[48];
      // The text is compared with the reference's line as it stands, so the format and the single
      // space between cells must match the script. No records give an empty string.
      std::snprintf(t, sizeof t, "%s%d:%u=%llx", s.empty() ? "" : " ", cle.first, cle.second,
                    static_cast<unsigned long long>(w));
      s += t;
    }
    return s;
  }

  // Members are destroyed in reverse order, so garde lets go of the service before the list it was
  // built with disappears.
  Possede<TListeProxiesServicesInvocables> liste{Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false)};
  TServiceDonnee* service = nullptr;
  Ref<IInterface> garde;
  TNetDisponibiliteRessource* table = nullptr;
  uint32_t classe = 0;
  uint32_t places = 0;
};

TEST_F(ServiceDonnee, TheRectanglesOfTheEdgeList) {
  const uint64_t s1_10 = SemainesDe(1, 10).Bits, s1_20 = SemainesDe(1, 20).Bits, s5_20 = SemainesDe(5, 20).Bits;
  auto hex = [](uint64_t w) {
    char t[24];
    std::snprintf(t, sizeof t, "%llx", static_cast<unsigned long long>(w));
    return std::string(t);
  };
  Ajouter(GRDisponibilite, SemainesDe(1, 10), 1, 4);
  Ajouter(GRDisponibilite, SemainesDe(1, 10), 5, 8);
  // The two rectangles touch at places 4 and 5 and have equal weeks, so one record remains.
  EXPECT_EQ(Records(), std::vector<std::string>{"1:1-8=" + hex(s1_10)});
  Ref<IResultat> r;
  service->SupprimerDisponibilites(kDisponibilitesRessource, classe, r);
  Ajouter(GRDisponibilite, SemainesDe(1, 10), 1, 4);
  Ajouter(GRDisponibilite, SemainesDe(5, 20), 3, 6);
  // The overlap is cut by place: 1-2 keep weeks 1-10, 3-4 get the union 1-20, and 5-6 keep weeks
  // 5-20.
  EXPECT_EQ(Records(), (std::vector<std::string>{"1:1-2=" + hex(s1_10), "1:3-4=" + hex(s1_20),
                                                 "1:5-6=" + hex(s5_20)}));
  service->SupprimerDisponibilites(kDisponibilitesRessource, classe, r);
  // An availability over a wish replaces it; a wish over an availability adds nothing.
  Ajouter(GRVoeu, SemainesDe(1, 10), 2, 3);
  Ajouter(GRDisponibilite, SemainesDe(1, 10), 2, 3);
  EXPECT_EQ(Records(), std::vector<std::string>{"1:2-3=" + hex(s1_10)});
  Ajouter(GRVoeu, SemainesDe(1, 10), 2, 3);
  EXPECT_EQ(Records(), std::vector<std::string>{"1:2-3=" + hex(s1_10)});
  service->SupprimerDisponibilites(kDisponibilitesRessource, classe, r);
  Ajouter(GRDisponibilite, SemainesDe(1, 10), 1, 4);
  Enlever(GRDisponibilite, SemainesDe(1, 5), 2, 3);
  // Taking weeks 1-5 from the middle places leaves weeks 6-10 there and splits the record in
  // three, with places 1 and 4 untouched.
  EXPECT_EQ(Records(), (std::vector<std::string>{"1:1-1=" + hex(s1_10), "1:2-3=" + hex(SemainesDe(6, 10).Bits),
                                                 "1:4-4=" + hex(s1_10)}));
  const std::vector<std::string> avant = Records();
  // Neither removal meets anything: places 6-7 are empty, and places 1-4 hold availabilities,
  // which removing a wish must not touch.
  Enlever(GRDisponibilite, SemainesDe(1, 52), 6, 7);
  Enlever(GRVoeu, SemainesDe(1, 52), 1, 4);
  EXPECT_EQ(Records(), avant);
  // Copied to another owner, then deleted by genre.
  const uint32_t b = RessourceEssai(base, static_cast<uint8_t>(TypeGenreRessource::Classe), "6B");
  // The class now holds both genres, so the copy has to carry both and the deletion by genre has
  // something to leave behind.
  Ajouter(GRVoeu, SemainesDe(20, 30), 6, 6);
  service->CopierDisponibilites(kDisponibilitesRessource, classe, r, b);
  EXPECT_EQ(Records(b), Records());
  service->SupprimerDisponibilitesDuGenre(kDisponibilitesRessource, b, GRDisponibilite, r);
  EXPECT_EQ(Records(b), std::vector<std::string>{"0:6-6=" + hex(SemainesDe(20, 30).Bits)});
  EXPECT_EQ(base->TransactionCourante(), nullptr);
}

TEST_F(ServiceDonnee, ABadRectangleIsRefusedAndAnEmptyOneAddsNothing) {
  EXPECT_EQ(ClasseResultatLeve([&] { Ajouter(GRDisponibilite, SemainesDe(1, 2), 4, 3); }), "TResultatBaseContexteIncorrect");
  // Places run from 0 to places - 1, so a last place equal to places is one too far. Removal
  // applies the same bound, as the next check shows.
  EXPECT_EQ(ClasseResultatLeve([&] { Ajouter(GRDisponibilite, SemainesDe(1, 2), 0, places); }), "TResultatBaseContexteIncorrect");
  EXPECT_EQ(ClasseResultatLeve([&] { Enlever(GRVoeu, SemainesDe(1, 2), places, places); }), "TResultatBaseContexteIncorrect");
  TypeDomaine horsAnnee{};
  // Bits 0 and 53 lie just outside weeks 1 to 52, so no week of the year is left. The call is made
  // unguarded: it must add nothing and raise nothing.
  horsAnnee.Bits = 1 | (uint64_t{1} << 53);
  Ajouter(GRDisponibilite, horsAnnee, 0, 1);
  // A missing owner changes nothing.
  Ref<IResultat> r;
  service->AjouterDisponibilite(kDisponibilitesRessource, 0xFFFF, r, GRDisponibilite, SemainesDe(1, 2), 1, 0);
  EXPECT_TRUE(Records().empty());
  // Records looks only at the class, while this count would also reveal a record written for the
  // missing owner.
  EXPECT_EQ(table->NombreArticles(), 0u);
}

TEST_F(ServiceDonnee, RandomSequencesHoldTheReferencesWeeks) {
  // A fixed seed and plain remainders give the same sequences everywhere, whereas the results of
  // the standard distributions may differ between libraries.
  std::mt19937 alea(76);
  // Few places make the rectangles overlap and touch often, which is where cutting and merging
  // happen.
  const uint32_t n = std::min(places, 12u);
  std::string entree;
  std::vector<std::string> cellules;
  for (int sequence = 0; sequence < 1000; ++sequence) {
    Ref<IResultat> r;
    // Each sequence starts from an empty class, so that each input line can be replayed by the
    // reference on its own.
    service->SupprimerDisponibilites(kDisponibilitesRessource, classe, r);
    const int operations = 1 + static_cast<int>(alea() % 8);
    for (int o = 0; o < operations; ++o) {
      const bool ajout = alea() % 3 != 0;
      const uint8_t genre = static_cast<uint8_t>(alea() % 2);
      uint32_t f = alea() % n, l = alea() % n;
      if (f > l) std::swap(f, l);
      // A few week bounds, so that the sets meet and repeat.
      int a = 1 + static_cast<int>(alea() % 4) * 10, b = a + static_cast<int>(alea() % 3) * 10 + 9;
      // The first week is 1, 11, 21 or 31 and the last comes 9, 19 or 29 weeks later. Only 31 + 29
      // = 60 passes the year, and it is cut to 52.
      const TypeDomaine w = SemainesDe(a, std::min(b, 52));
      char t[64];
      // One operation reads like "A 1 7fe 0 3;": A to add or E to remove, then genre, weeks in
      // hexadecimal, first and last place. A line of input holds one sequence.
      std::snprintf(t, sizeof t, "%s %d %llx %u %u;", ajout ? "A" : "E", genre,
                    static_cast<unsigned long long>(w.Bits), f, l);
      entree += t;
      ajout ? Ajouter(genre, w, f, l) : Enlever(genre, w, f, l);
    }
    entree += "\n";
    // The comparison is made on the state after the whole sequence, and Cellules checks the normal
    // form at the same time.
    cellules.push_back(Cellules());
  }
  // The script runs once for all the sequences instead of being started a thousand times.
  const std::vector<std::string> attendues = LignesPython("disponibilites.py", "", entree, "services/tests/tools");
  // Equal sizes are required first, because the loop indexes both lists with the same i.
  ASSERT_EQ(attendues.size(), cellules.size());
  for (size_t i = 0; i < cellules.size(); ++i) ASSERT_EQ(cellules[i], attendues[i]) << "sequence " << i;
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

class CompactabiliteFamille : public essai::EssaiPlanningOccupations {
 protected:
  uint8_t Compactabilite(uint32_t c) {
    TypeCoursMemoire m;
    EXPECT_TRUE(cours->GetArticle(c, &m));
    return m.Compactabilite;
  }
};

TEST_F(CompactabiliteFamille, TheChildrensDifferencesReachTheWholeFamily) {
  Possede<TListeProxiesServicesInvocables> liste(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  auto* service = Nouveau<TServiceDonnee>(liste.get(), base);
  Ref<IInterface> garde(static_cast<IInterface*>(static_cast<IAvecConteneur*>(service)));
  const TypeDomaine s = essai::SemainesOccupation({1, 2});
  const uint32_t pere = Cours({.duree = 2, .semaines = s, .parente = CoursPere});
  const uint32_t a = Cours({.duree = 2, .semaines = s, .parente = CoursFils});
  const uint32_t b = Cours({.duree = 2, .semaines = s, .parente = CoursFils});
  const uint32_t seul = Cours({.duree = 3, .semaines = s});
  Fils(pere, a);
  Fils(pere, b);
  // Identical children: compactable.
  service->CalculerCompactabiliteCoursPere(a);
  // If the comparison gives 0, the combined value forces all three courses to 0 and not just one
  // of them.
  EXPECT_EQ(Compactabilite(pere) | Compactabilite(a) | Compactabilite(b), ComparerCours(a, b, 0x66FF));
  // A child of another duration: its difference reaches the father and both children.
  TypeCoursMemoire m;
  // The whole record is read and written back, so only the duration changes. The write goes
  // straight to the table, and the family is recomputed by the service call further down.
  cours->GetArticle(b, &m);
  m.Duree = 3;
  Ref<IResultat>(cours->ModifierArticle(b, &m));
  const uint8_t attendue = ComparerCours(a, b, 0x66FF);
  // A zero here would let the loop below pass even if the service had written nothing.
  EXPECT_NE(attendue, 0);
  // The first call started from a child and this one starts from the father: either must reach the
  // whole family.
  service->CalculerCompactabiliteCoursPere(pere);
  for (uint32_t c : {pere, a, b}) EXPECT_EQ(Compactabilite(c), attendue);
  // A simple course, or none, is left alone.
  const uint8_t avant = Compactabilite(seul);
  service->CalculerCompactabiliteCoursPere(seul);
  // No course has this number, and the call must return without raising.
  service->CalculerCompactabiliteCoursPere(0xFFFF);
  EXPECT_EQ(Compactabilite(seul), avant);
}

}  // namespace
}  // namespace tq
