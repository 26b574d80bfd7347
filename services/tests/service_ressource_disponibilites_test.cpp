// The resource service's availabilities: days and slots as places, locked
// weeks kept out, the rooms of a group of rooms tied to their group, and the
// two passes of the array forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/domaines/domaine_hebdomadaire.h"
#include "base/resultats/catalogue.h"
#include "model/entities/disponibilite_ressource.h"
#include "model/entities/disponibilites.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/parametres_temps.h"
#include "services/framework/services_tq.h"
#include "services/tests/service_ressource_essai.h"

namespace tq {
namespace {

using namespace essai;

// A group of two rooms holding the room S1, and the room S2 alone.
class ServiceRessourceDisponibilites : public EssaiServiceRessource {
 protected:
  // Prepares the rooms and checks that the grid is large enough: the tests use slots 0 to 7 and
  // days 0 to 4, hence at least 8 places a day and 5 open days.
  void SetUp() override {
    EssaiServiceRessource::SetUp();
    // A fatal assertion in the parent's SetUp returns from that function alone, so this one has to
    // check before it uses what the parent should have prepared.
    if (HasFatalFailure()) return;
    // Places are numbered through the days: slot c of day j is place j * P + c. The expected
    // values below all rest on this.
    P = static_cast<uint32_t>(NombrePlacesParJour());
    ASSERT_GE(P, 8u);
    ASSERT_GE(JoursOuvresCourants().GetNombreJoursOuvres(), 5);
    groupe = RessourceEssai(base, GenreSalle, "G", [](TypeRessourceMemoire& r) { r.Salle.NombreSalles = 2; });
    s1 = Creer(TypeGenreRessource::Salle, "S1");
    s2 = Creer(TypeGenreRessource::Salle, "S2");
    uint32_t rel = 0;
    // This link makes s1 depend on the group's availabilities; s2 gets none and serves as the free
    // room.
    ASSERT_EQ(service->CreerRelationRessources(groupe, s1, rel, false), nullptr);
    ASSERT_EQ(TSalle::GetGroupeDeSalle(s1), groupe);
  }
  // The records of the resource: "genre:first-last/weeks", in index order.
  std::vector<std::string> Rectangles(uint32_t r) {
    std::vector<uint32_t> l;
    // Passes all the valid weeks, so no record is left out because of its weeks.
    ListerDisponibilitesSemaines(r, TypeDomaine{kSemainesValides}, l);
    std::vector<std::string> s;
    for (uint32_t a : l) {
      const TypeDisponibiliteMemoire* d = TableDisponibilitesRessourcesCourante()->Adresse(a);
      s.push_back(std::to_string(d->Genre) + ":" + std::to_string(d->PlaceDebut) + "-" + std::to_string(d->PlaceFin) +
                  "/" + std::to_string(d->Semaines.Bits));
    }
    return s;
  }
  // Writes an expected record in the format of Rectangles. It takes places, not slots, so callers
  // add the day's offset themselves.
  static std::string R(int genre, uint32_t debut, uint32_t fin, uint64_t semaines) {
    return std::to_string(genre) + ":" + std::to_string(debut) + "-" + std::to_string(fin) + "/" +
           std::to_string(semaines);
  }
  // Bit n of the mask is week n: 0x6 gives weeks 1 and 2.
  static TypeDomaineHebdomadaire Semaines(uint64_t bits) { return DomaineVersHebdomadaire(TypeDomaine{bits}); }
  TypeResultatModificationDisponibilite Ajouter(uint32_t r, uint8_t genre, uint64_t semaines, uint32_t j1, uint32_t j2,
                                               uint32_t c1, uint32_t c2) {
    // Starts at RMI_Erreur so that a call which leaves the state unwritten cannot pass for a
    // success.
    TypeResultatModificationDisponibilite etat = RMI_Erreur;
    Ref<IResultat> res = service->AjouterUneDisponibilite(r, static_cast<TypeGenreDisponibilite>(genre),
                                                          Semaines(semaines), j1, j2, c1, c2, etat);
    // A partial addition also answers a null result; etat alone tells it from a full one.
    EXPECT_EQ(res.get(), nullptr);
    return etat;
  }
  // Removes availabilities, not wishes: the genre is fixed. Days and slots are first and last,
  // both included, as in Ajouter.
  TypeResultatModificationDisponibilite Enlever(uint32_t r, uint64_t semaines, uint32_t j1, uint32_t j2, uint32_t c1,
                                               uint32_t c2) {
    TypeResultatModificationDisponibilite etat = RMI_Erreur;
    Ref<IResultat> res =
        service->EnleverUneDisponibilite(r, GRDisponibilite, Semaines(semaines), j1, j2, c1, c2, etat);
    EXPECT_EQ(res.get(), nullptr);
    return etat;
  }

  static constexpr uint64_t W = 0x1E;  // weeks 1 to 4
  uint32_t P = 0, groupe = 0, s1 = 0, s2 = 0;
};

TEST_F(ServiceRessourceDisponibilites, DaysAndSlotsBecomePlaces) {
  EXPECT_EQ(Ajouter(s2, GRDisponibilite, W, 2, 4, 3, 5), RMI_OK);
  // Slots 3 to 5 on days 2 to 4 do not touch from one day to the next, so there is one record a
  // day. The leading 1 is the genre GRDisponibilite.
  EXPECT_EQ(Rectangles(s2), (std::vector<std::string>{R(1, 2 * P + 3, 2 * P + 5, W), R(1, 3 * P + 3, 3 * P + 5, W),
                                                       R(1, 4 * P + 3, 4 * P + 5, W)}));
  // Whole days form one interval.
  const uint32_t prof = Creer(TypeGenreRessource::Professeur, "P");
  EXPECT_EQ(Ajouter(prof, GRVoeu, W, 2, 4, 0, P - 1), RMI_OK);
  // The last place of a day is followed by the first of the next, so days 2 to 4 run from 2 * P to
  // 5 * P - 1 without a break. The leading 0 is the genre GRVoeu.
  EXPECT_EQ(Rectangles(prof), std::vector<std::string>{R(0, 2 * P, 5 * P - 1, W)});
  // Outside the grid, or a first after the last.
  TypeResultatModificationDisponibilite etat;
  // In order: a last day beyond the grid, a slot P when the last one is P - 1, the days reversed,
  // the slots reversed.
  struct Cas {
    uint32_t j1, j2, c1, c2;
  } hors[] = {{0, 99, 0, 1}, {0, 1, 0, P}, {3, 2, 0, 1}, {0, 0, 4, 3}};
  for (const Cas& c : hors)
    EXPECT_EQ(ClasseResultatLeve([&] {
                service->AjouterUneDisponibilite(s2, GRDisponibilite, Semaines(W), c.j1, c.j2, c.c1, c.c2, etat);
              }),
              "TResultatBaseContexteIncorrect");
  // TD groups and options have none of their own.
  const uint32_t classe = Creer(TypeGenreRessource::Classe, "6A");
  const uint32_t td = Creer(TypeGenreRessource::TD, "T", Partition(classe, "P"));
  // The place and the weeks are valid here, so the refusal comes from the kind of resource.
  EXPECT_EQ(ClasseResultatLeve([&] {
              service->AjouterUneDisponibilite(td, GRDisponibilite, Semaines(W), 0, 0, 0, 1, etat);
            }),
            "TResultatBaseDroitsInsuffisants");
}

TEST_F(ServiceRessourceDisponibilites, LockedWeeksAreKeptOut) {
  base->ParametresTemps()->SetDomaineVerrouillage(Semaines(0x6));  // weeks 1 and 2
  // A request wholly inside the locked weeks still answers RMI_OK, although nothing is written.
  EXPECT_EQ(Ajouter(s2, GRDisponibilite, 0x6, 1, 1, 0, 3), RMI_OK);
  EXPECT_TRUE(Rectangles(s2).empty());
  EXPECT_EQ(Ajouter(s2, GRDisponibilite, W, 1, 1, 0, 3), RMI_OK);
  // Weeks 1 to 4 are 0x1E; without the locked 0x6 there remains 0x18, weeks 3 and 4. The loss of
  // the locked weeks is not reported as partial.
  EXPECT_EQ(Rectangles(s2), std::vector<std::string>{R(1, P, P + 3, 0x18)});
}

TEST_F(ServiceRessourceDisponibilites, ARoomOfAGroupIsAvailableWhereItsGroupIs) {
  // The group must be open first, since the room's availability is limited to what the group has.
  ASSERT_EQ(Ajouter(groupe, GRDisponibilite, W, 1, 1, 0, 3), RMI_OK);
  EXPECT_EQ(Ajouter(s1, GRDisponibilite, W, 1, 1, 0, 3), RMI_OK);
  EXPECT_EQ(Rectangles(s1), std::vector<std::string>{R(1, P, P + 3, W)});
  // Clears the room so that the next addition is seen alone and does not merge with or hide behind
  // the earlier record.
  ASSERT_EQ(service->SupprimerDisponibilites(s1), nullptr);
  // Half of what is asked: that half, partly done.
  EXPECT_EQ(Ajouter(s1, GRDisponibilite, W, 1, 1, 0, 7), RMI_Partielle);
  EXPECT_EQ(Rectangles(s1), std::vector<std::string>{R(1, P, P + 3, W)});
  // Over several days: the days the group covers.
  ASSERT_EQ(service->SupprimerDisponibilites(s1), nullptr);
  EXPECT_EQ(Ajouter(s1, GRDisponibilite, W, 0, 1, 1, 2), RMI_Partielle);
  // Day 0 is dropped because the group has nothing there; day 1 keeps slots 1 and 2, inside the
  // group's 0 to 3.
  EXPECT_EQ(Rectangles(s1), std::vector<std::string>{R(1, P + 1, P + 2, W)});
  // A wish is not tied to the group.
  EXPECT_EQ(Ajouter(s1, GRVoeu, W, 3, 3, 0, 7), RMI_OK);
  EXPECT_EQ(Rectangles(s1).size(), 2u);
}

TEST_F(ServiceRessourceDisponibilites, AGroupKeepsTheWeeksItsRoomsUse) {
  ASSERT_EQ(Ajouter(groupe, GRDisponibilite, W, 1, 1, 0, 3), RMI_OK);
  ASSERT_EQ(Ajouter(s1, GRDisponibilite, 0x2, 1, 1, 0, 1), RMI_OK);  // week 1, slots 0 and 1
  EXPECT_EQ(Enlever(groupe, W, 1, 1, 0, 3), RMI_Partielle);
  // What remains is exactly what s1 uses: places P and P + 1 in week 1. The other places, and
  // weeks 2 to 4 of these two, are removed.
  EXPECT_EQ(Rectangles(groupe), std::vector<std::string>{R(1, P, P + 1, 0x2)});
}

TEST_F(ServiceRessourceDisponibilites, ArraysDoGroupsFirstForAdditionsAndRoomsFirstForRemovals) {
  uint32_t total = 0, partiel = 0, proteges = 0;
  // The room is listed before its group on purpose. Treated in that order it would find the group
  // still closed; with the groups in a first pass, both additions are complete and total is 2.
  ASSERT_EQ(service->AjouterUneDisponibiliteDuTableau({s1, groupe}, GRDisponibilite, Semaines(W), 1, 1, 0, 3, total,
                                                      partiel, proteges, OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(total, 2u);
  EXPECT_EQ(partiel + proteges, 0u);
  EXPECT_EQ(Rectangles(s1), std::vector<std::string>{R(1, P, P + 3, W)});
  // The reverse order and the reverse reason: a group taken first would keep the places s1 still
  // uses, as the test above shows, so the rooms are emptied before it.
  ASSERT_EQ(service->EnleverUneDisponibiliteDuTableau({groupe, s1}, GRDisponibilite, Semaines(W), 1, 1, 0, 3, total,
                                                      partiel, proteges, OOT_AnnulerSiErreur),
            nullptr);
  EXPECT_EQ(total, 2u);
  EXPECT_TRUE(Rectangles(s1).empty());
  EXPECT_TRUE(Rectangles(groupe).empty());
  // A missing resource has nothing to lose.
  ASSERT_EQ(Ajouter(s2, GRVoeu, W, 0, 0, 0, 1), RMI_OK);
  // The unknown number 9999 raises nothing here, and s2 is cleared all the same.
  ASSERT_EQ(service->SuppressionDisponibiliteTableau({s2, 9999}), nullptr);
  EXPECT_TRUE(Rectangles(s2).empty());
}

TEST_F(ServiceRessourceDisponibilites, AProtectedRoomIsAnsweredAndLeftAlone) {
  const uint32_t protegee = RessourceEssai(base, GenreSalle, "P", [](TypeRessourceMemoire& r) {
    r.Salle.NombreSalles = 1;
    r.Salle.Protection = AccesProtege;
    // Gives the room another user as owner, which the protection set just above needs in order to
    // bar the connected user.
    AffecterReferenceUtilisateur(r.Proprietaire, CrypterIdentifiant("AUTRE"));
  });
  ConnecterAvecDroits({29});
  // Starts at RMI_OK, so RMI_Protege below can only have been written by the call.
  TypeResultatModificationDisponibilite etat = RMI_OK;
  Ref<IResultat> r = service->AjouterUneDisponibilite(protegee, GRDisponibilite, Semaines(W), 0, 0, 0, 1, etat);
  EXPECT_EQ(etat, RMI_Protege);
  // This refusal is returned with the state and not raised, unlike the wrong days and slots tested
  // above; a caller has to look at the result.
  ASSERT_NE(r.get(), nullptr);
  EXPECT_NE(dynamic_cast<TResultatBaseDroitsInsuffisants*>(r.get()), nullptr);
  EXPECT_TRUE(Rectangles(protegee).empty());
  uint32_t total = 0, partiel = 0, proteges = 0;
  r = service->AjouterUneDisponibiliteDuTableau({protegee, s2}, GRDisponibilite, Semaines(W), 0, 0, 0, 1, total,
                                                partiel, proteges, OOT_ContinuerSiErreur);
  // The protected room is counted apart and the work goes on: s2, listed after it, is the one
  // success in total.
  EXPECT_EQ(proteges, 1u);
  EXPECT_EQ(total, 1u);
  // Changing the room's headcount is refused too, but raised this time and with another class than
  // the availability's.
  EXPECT_EQ(ClasseResultatLeve([&] { service->ModifierEffectifSaisi(protegee, 12); }), "TResultatBaseArticleProtege");
}

}  // namespace
}  // namespace tq
