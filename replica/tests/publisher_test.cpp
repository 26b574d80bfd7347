/*
 * Checks how a publisher turns table events into dotted topics and hands them to subscribers. A
 * subscription is a text prefix, and its handler receives the parts of the topic left after that
 * prefix, which the tests record as one string to compare content and order together. Two tests
 * drive a bare TPublisher with hand-made topics; the two others go through an open base, where a
 * table must first join the publishing set.
 */
#include <gtest/gtest.h>

#include "replica/tests/entites_trans_essai.h"

namespace tq {
namespace {

using namespace essai;

// Each part is closed by a bar, so no remainder at all gives an empty text, while a single part A
// gives A|.
std::string Joindre(const std::vector<std::string>& parties) {
  std::string t;
  for (const std::string& p : parties) t += p + "|";
  return t;
}

TEST(Publisher, TopicsOfTableEvents) {
  auto b = BaseTransOuverte();
  TPublisherStd* p = b->Publisher();
  std::vector<std::string> vus;
  p->Abonner("", [&](const std::vector<std::string>& restes, void*) { vus.push_back(Joindre(restes)); });
  p->AjouterTablePubliante(b->pays);
  // Article 0 leaves the number out, and with ET_NotifGenerique the event name too:
  // (ET_NotifGenerique, 0) stops at PAYS, while (ET_NotifGenerique, 3) keeps both.
  struct Cas {
    int32_t evenement;
    uint32_t article;
    const char* restes;
  } cas[] = {{ET_NotifGenerique, 0, "NETXI|PAYS|"},
             {ET_NotifGenerique, 3, "NETXI|PAYS|NotifGenerique|3|"},
             {ET_ApresModification, 12, "NETXI|PAYS|ApresModification|12|"},
             {ET_AvantCreation, 0, "NETXI|PAYS|AvantCreation|"}};
  for (const Cas& c : cas) {
    vus.clear();
    p->Publier(b->pays, c.evenement, c.article, nullptr);
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0], c.restes);
  }
  // A table outside the set publishes nothing, nor does a local base.
  vus.clear();
  p->Publier(b->regions, ET_ApresCreation, 1, nullptr);
  EXPECT_TRUE(vus.empty());
  // This time the table is in the set, so the silence can only come from the base.
  auto locale = BaseTransOuverte(3);
  locale->Publisher()->Abonner("", [&](const std::vector<std::string>&, void*) { vus.push_back("x"); });
  locale->Publisher()->AjouterTablePubliante(locale->pays);
  locale->Publisher()->Publier(locale->pays, ET_ApresCreation, 1, nullptr);
  EXPECT_TRUE(vus.empty());
}

TEST(Publisher, ExactThenPrefixSubscribersAndDisabledPrefixes) {
  TPublisher p;
  std::vector<std::string> appels;
  auto note = [&](const std::string& qui) {
    // qui is copied because the returned handler outlives the call to note.
    return [&appels, qui](const std::vector<std::string>& restes, void* d) {
      appels.push_back(qui + ":" + Joindre(restes) + (d ? "d" : ""));
    };
  };
  p.Abonner("NETXI.PAYS.", note("table"));
  p.Abonner("NETXI.PAYS.ApresCreation.12.", note("exact"));
  p.Abonner("NETXI.PAYS.ApresCreation.12.", note("exact2"));
  // An exact subscription of another article sorts between the prefix and the topic.
  p.Abonner("NETXI.PAYS.ApresCreation.11.", note("autre"));
  // Prefixes match as text, not part by part: this one cuts ApresCreation and leaves Creation,
  // while NETXI.PAYSAGE. fails on the dot after PAYS.
  p.Abonner("NETXI.PAYS.Apres", note("coupe"));
  p.Abonner("NETXI.PAYSAGE.", note("voisin"));
  int donnee = 0;
  p.Publier({"NETXI", "PAYS", "ApresCreation", "12"}, &donnee);
  // Exact subscribers come first, in their order of subscription, then the longer prefix before
  // the shorter, although table subscribed first.
  const std::vector<std::string> attendus = {"exact:d", "exact2:d", "coupe:Creation|12|d", "table:ApresCreation|12|d"};
  EXPECT_EQ(appels, attendus);

  appels.clear();
  std::vector<std::string> traces;
  p.SetTrace(true);
  p.SetSortieTrace([&](const std::string& l) { traces.push_back(l); });
  // Disabling a prefix silences exact subscribers below it too; the trace is still written, with a
  // mark.
  p.DesactiverPrefixe("NETXI.PAYS.");
  p.Publier({"NETXI", "PAYS", "ApresCreation", "12"}, nullptr);
  EXPECT_TRUE(appels.empty());
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0], "TPublisher -> NETXI.PAYS.ApresCreation.12. *désactivé*");
  p.ReactiverPrefixe("NETXI.PAYS.");
  p.Publier({"NETXI", "PAYSAGE"}, nullptr);
  EXPECT_EQ(appels, std::vector<std::string>{"voisin:"});
  EXPECT_EQ(traces.back(), "TPublisher -> NETXI.PAYSAGE.");
}

TEST(Publisher, HandlersMayFailOrUnsubscribe) {
  TPublisher p;
  int appels = 0;
  uint64_t n = 0;
  p.Abonner("A.", [&](const std::vector<std::string>&, void*) { throw Exception("x"); });
  // n is captured by reference because the number is known only once Abonner has returned.
  n = p.Abonner("A.", [&](const std::vector<std::string>&, void*) {
    ++appels;
    p.Desabonner("A.", n);
  });
  // The exception of the first handler neither leaves Publier nor stops the second one, which
  // removes itself during delivery. The failing handler stays subscribed, hence one entry left.
  p.Publier({"A"}, nullptr);
  p.Publier({"A"}, nullptr);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(p.Abonnements().Nombre(), 1);
  // An entry: the topic, the separator, 16 hexadecimal digits.
  EXPECT_EQ(p.Abonnements().GetElement(0).size(), 2u + 1 + 16);
  EXPECT_EQ(TPublisher::SujetDe(p.Abonnements().GetElement(0)), "A.");
  p.ViderAbonnements();
  EXPECT_EQ(p.Abonnements().Nombre(), 0);
}

TEST(Publisher, LocalChangesPublishBeforeAndAfterKeepingTheCursor) {
  auto b = BaseTransOuverte();
  std::vector<std::string> vus;
  b->Publisher()->Abonner("NETXI.PAYS.",
                          [&](const std::vector<std::string>& restes, void*) { vus.push_back(Joindre(restes)); });
  b->Publisher()->AjouterTablePubliante(b->pays);
  uint32_t a = CreerPays(b->pays, 1);
  CreerPays(b->pays, 2);
  XiLire(b->pays->GetXi(), a);
  Ref<IResultat>(b->pays->SupprimerArticle(2));
  EXPECT_EQ(XiArticleCourant(b->pays->GetXi()), a);
  // A creation has no article number before it is done, whereas a deletion carries it in both
  // events.
  const std::vector<std::string> attendus = {"AvantCreation|", "ApresCreation|1|", "AvantCreation|",
                                             "ApresCreation|2|", "AvantSuppression|2|", "ApresSuppression|2|"};
  EXPECT_EQ(vus, attendus);
}

}  // namespace
}  // namespace tq
