/*
 * Checks how a publisher keeps a list of event ids for each subscriber and calls the subscribers
 * concerned when an event is notified. The fixture gives its tests one publisher and four
 * subscribers sorted by address, which log into one shared journal; a test subscribes them, calls
 * Notifier and compares the journal with the expected calls. Actions run from inside a call cover
 * unsubscribing, subscribing, destruction and exceptions in the middle of a notification. The
 * journal accumulates, so a test that notifies several times clears it in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/evenements/objet_event.h"

namespace tq {
namespace {

std::vector<TypeEventId> Ids(const TypeListeEventId& l) { return l.Ids; }

// A subscriber that logs its calls; its action runs before it answers.
class TAbonneTest : public TObjetAbonne {
 public:
  // The journal is held by reference and shared, so its order is the order of the calls across the
  // subscribers; it must outlive them.
  TAbonneTest(std::vector<TAbonneTest*>& journal) : TObjetAbonne(nullptr, false), journal_(journal) {}
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override {
    // Logged before the action runs, so that a subscriber whose action throws or frees the
    // publisher still shows in the journal.
    journal_.push_back(this);
    dernierId = id;
    dernieresDonnees = donnees;
    if (action) action();
    return continuer;
  }
  std::function<void()> action;
  // The answer given to Notifier: false ends the notification, and the subscribers at higher
  // addresses are not called.
  bool continuer = true;
  TypeEventId dernierId = 0;
  void* dernieresDonnees = nullptr;

 private:
  std::vector<TAbonneTest*>& journal_;
};

struct Evenements : testing::Test {
  Evenements() : editeur(Nouveau<TObjetAbonnant>()) {
    // Ascending addresses: the order in which Notifier calls them.
    for (int i = 0; i < 4; ++i) abonnes.push_back(std::make_unique<TAbonneTest>(journal));
    std::sort(abonnes.begin(), abonnes.end());
  }
  // Index after the sort. It gives null once a test has reset the slot, so the address of a
  // subscriber to be destroyed must be taken beforehand.
  TAbonneTest* A(int i) { return abonnes[static_cast<size_t>(i)].get(); }

  Ref<TObjetAbonnant> editeur;
  std::vector<TAbonneTest*> journal;
  // Declared last, hence destroyed first: the subscribers go while the journal and the publisher's
  // reference still exist.
  std::vector<std::unique_ptr<TAbonneTest>> abonnes;
};

TEST(ListeEventId, IdentifiantsEtEgalite) {
  const TypeEventId a = NouvelEventId(), b = NouvelEventId();
  EXPECT_GE(a, 1);
  EXPECT_EQ(b, a + 1);
  EXPECT_TRUE((TypeListeEventId{3, 5} == TypeListeEventId{5, 3}));
  EXPECT_FALSE((TypeListeEventId{3, 5} == TypeListeEventId{3}));
  // Each id of {3, 3} is in {3, 4}, but 4 is not in {3, 3}: the test only asks that equality does
  // not hold in both directions.
  EXPECT_FALSE((TypeListeEventId{3, 3} == TypeListeEventId{3, 4}) &&
               (TypeListeEventId{3, 4} == TypeListeEventId{3, 3}));
  EXPECT_TRUE(ListeEventIdTous().EstTous());
  EXPECT_TRUE(ListeEventIdVide().EstVide());
}

TEST_F(Evenements, AssociationDesListes) {
  TAssociationObjetTypeListeEventId a;
  a.Associer(A(2), {4});
  a.Associer(A(0), {3, 5});
  a.Associer(A(1), {7});
  a.Associer(A(1), {});  // the empty list removes the key
  std::vector<TObject*> ordre;
  a.Parcourir([&](TObject* o, const TypeListeEventId&) { ordre.push_back(o); });
  // Keys come out by address, not by order of association: A(2) went in first and comes out last.
  EXPECT_EQ(ordre, (std::vector<TObject*>{A(0), A(2)}));
  EXPECT_EQ(Ids(a.ListeDe(A(0))), (std::vector<TypeEventId>{3, 5}));
  EXPECT_TRUE(a.ListeDe(A(1)).EstVide());
  EXPECT_EQ(ComparerListesEventId({3, 5}, {5, 3}), 0);
  EXPECT_EQ(ComparerListesEventId({3}, {3, 5}), -1);
  // The smallest ids do not decide: 1 against 3 would give -1, and 1 is expected.
  EXPECT_EQ(ComparerListesEventId({6, 1}, {5, 3}), 1);
}

TEST_F(Evenements, AbonnementsCumulesEtTous) {
  editeur->AjouterAbonne(A(0), {3, 5});
  // Lists add up without duplicates: {3, 5} and {5, 7} leave 5 once.
  editeur->AjouterAbonne(A(0), {5, 7});
  EXPECT_EQ(Ids(editeur->ListeAbonne(A(0))), (std::vector<TypeEventId>{3, 5, 7}));

  A(1)->SAbonner(editeur.get(), {TousLesEventId});
  EXPECT_TRUE(editeur->ListeAbonne(A(1)).EstTous());
  // An explicit list is not merged into an all-events subscription but replaces it, leaving {4}
  // alone.
  editeur->AjouterAbonne(A(1), {4});
  EXPECT_EQ(Ids(editeur->ListeAbonne(A(1))), (std::vector<TypeEventId>{4}));

  editeur->SupprimerAbonne(A(2));  // never subscribed
  // An empty list creates no entry for an unknown subscriber, so the count stays at A(0) and A(1).
  editeur->AjouterAbonne(A(2), {});
  EXPECT_EQ(editeur->NombreAbonnes(), 2);
  A(0)->SeDesabonner(editeur.get());
  EXPECT_TRUE(editeur->ListeAbonne(A(0)).EstVide());
  EXPECT_EQ(editeur->NombreAbonnes(), 1);
}

TEST_F(Evenements, OrdreDesAppelsEtArret) {
  // Subscribed in the order 3, 0, 2, 1 and called in the order 0, 1, 3; A(2) hears only 9 and
  // stays out.
  A(3)->SAbonner(editeur.get(), {8});
  A(0)->SAbonner(editeur.get(), {TousLesEventId});
  A(2)->SAbonner(editeur.get(), {9});
  A(1)->SAbonner(editeur.get(), {1, 8});
  int donnees = 0;
  editeur->Notifier(8, &donnees);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0), A(1), A(3)}));
  EXPECT_EQ(A(3)->dernierId, 8);
  EXPECT_EQ(A(3)->dernieresDonnees, &donnees);

  journal.clear();
  editeur->Notifier(12345, nullptr);  // only the all-events subscriber
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0)}));

  journal.clear();
  A(1)->continuer = false;
  editeur->Notifier(8, nullptr);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0), A(1)}));

  journal.clear();
  A(0)->SeDesabonner(editeur.get());
  editeur->Notifier(777, nullptr);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Evenements, DesabonneEnCoursToujoursAppeleDetruitSaute) {
  for (int i = 0; i < 4; ++i) A(i)->SAbonner(editeur.get(), {5});
  A(0)->action = [&] {
    A(1)->SeDesabonner(editeur.get());  // still called this time
    abonnes[2].reset();                 // destroyed: skipped
    // A new subscription waits for the next notification.
    A(0)->SAbonner(editeur.get(), {6});
  };
  // Taken before the notification empties the slot; afterwards the test uses it only as a key to
  // look up.
  TAbonneTest* detruit = A(2);
  editeur->Notifier(5, nullptr);
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0], A(0));
  EXPECT_EQ(journal[1], A(1));
  EXPECT_EQ(journal[2], A(3));
  EXPECT_EQ(editeur->ListeAbonne(detruit).Ids.size(), 0u);
  EXPECT_EQ(editeur->NombreAbonnes(), 2);

  journal.clear();
  A(0)->action = nullptr;
  // A(0) now holds {5, 6} and still hears 5, while A(1), served last time, is really gone.
  editeur->Notifier(5, nullptr);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0), A(3)}));
}

TEST_F(Evenements, EditeurDetruitPendantOuAvantSesAbonnes) {
  for (int i = 0; i < 3; ++i) A(i)->SAbonner(editeur.get(), {5});
  auto* second = Nouveau<TObjetAbonnant>(false, nullptr, false);
  A(1)->SAbonner(second, {5});
  A(0)->action = [&] { editeur.Vider(); };  // the last reference: freed here
  // The publisher is freed inside this Notifier call, so brut must not be used once it returns.
  TObjetAbonnant* brut = editeur.get();
  brut->Notifier(5, nullptr);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0)}));

  // The subscribers forgot the freed publisher; the other one still works.
  journal.clear();
  second->Notifier(5, nullptr);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(1)}));
  // Destroying a subscriber is enough to remove it from the publisher's list.
  abonnes[1].reset();
  EXPECT_EQ(second->NombreAbonnes(), 0);
  delete second;
}

TEST_F(Evenements, ExceptionDUnGestionnaire) {
  A(0)->SAbonner(editeur.get(), {5});
  A(1)->SAbonner(editeur.get(), {5});
  A(0)->action = [] { throw std::runtime_error("panne"); };
  EXPECT_THROW(editeur->Notifier(5, nullptr), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0)}));
  // The publisher is usable again, and forgets a subscriber destroyed later.
  A(0)->action = nullptr;
  abonnes[1].reset();
  journal.clear();
  editeur->Notifier(5, nullptr);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0)}));
}

// An event object that re-publishes what it hears to its own subscribers.
class TRelais : public TObjetEvent {
 public:
  TRelais() : TObjetEvent(false, nullptr, false) {}
  bool TraiterEvenement(TObject* emetteur, TypeEventId id, void* donnees) override {
    Notifier(id, donnees);
    return true;
  }
};

TEST_F(Evenements, ObjetEventPublieEtSAbonne) {
  auto relais = std::make_unique<TRelais>();
  relais->SAbonner(editeur.get(), {5});
  A(0)->SAbonner(relais.get(), {5});
  // A plain object without the subscriber interface is skipped.
  TObject muet;
  editeur->AjouterAbonne(&muet, {5});
  editeur->Notifier(5, nullptr);
  EXPECT_EQ(journal, (std::vector<TAbonneTest*>{A(0)}));
  // muet is a local that dies before the fixture's publisher, so it is taken off the list by hand.
  editeur->SupprimerAbonne(&muet);
  relais.reset();
  EXPECT_EQ(editeur->NombreAbonnes(), 0);
  EXPECT_TRUE(Supporte(editeur.get(), IObjetAbonnant::IID));
  EXPECT_TRUE(Supporte(editeur.get(), IObjetSerialisable::IID));
}

}  // namespace
}  // namespace tq
