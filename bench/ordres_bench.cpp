// Orders on their way to and from the wire: the request and answer parts
// written and read back with one stream parameter of growing size (100 KB
// among them) and with fifty small parameters, a composed command of many
// small orders, and a base's notifications grouped by the notification
// queue (threshold 100, batches of 50) into a communicant that writes each
// batch as the client/server component would.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/collecteur/ramasse_miettes.h"
#include "base/serialisation/binary_formatter.h"
#include "base/serialisation/flux_serialisable.h"
#include "net/ordres/commande_composee.h"
#include "net/ordres/gestionnaire_interlocuteurs.h"
#include "net/ordres/interlocuteurs.h"
#include "net/ordres/notifiant_reseau.h"

namespace tq {
namespace {

// Empty orders are driven through the serialisation code and only their passage to and from bytes
// is measured, since each Executer returns an empty result. The first three benchmarks build an
// order once outside the timed loop, then hand it to AllerRetour with the stream and formatter of
// a Banc that lasts the whole run. The last one takes another path: notifications enter a queue,
// which reaches TCommuniquantBanc through the globally registered server interlocutor, and there
// they are written in request mode without being read back.
class TOrdreFlux : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreFlux, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau, Publier<TFluxSerialisable*>("Flux", 1))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// Fifty integers hold only 200 bytes of raw values, so this class weighs the handling of each
// parameter rather than the copying of bytes.
class TOrdreCinquante : public TOrdreReseau {
 public:
  TQ_CLASSE_ORDRE(TOrdreCinquante, TOrdreReseau)
  TQ_PROPRIETES_PUBLIEES(TOrdreReseau,
                         Publier<int32_t>("P1", 1),
                         Publier<int32_t>("P2", 2),
                         Publier<int32_t>("P3", 3),
                         Publier<int32_t>("P4", 4),
                         Publier<int32_t>("P5", 5),
                         Publier<int32_t>("P6", 6),
                         Publier<int32_t>("P7", 7),
                         Publier<int32_t>("P8", 8),
                         Publier<int32_t>("P9", 9),
                         Publier<int32_t>("P10", 10),
                         Publier<int32_t>("P11", 11),
                         Publier<int32_t>("P12", 12),
                         Publier<int32_t>("P13", 13),
                         Publier<int32_t>("P14", 14),
                         Publier<int32_t>("P15", 15),
                         Publier<int32_t>("P16", 16),
                         Publier<int32_t>("P17", 17),
                         Publier<int32_t>("P18", 18),
                         Publier<int32_t>("P19", 19),
                         Publier<int32_t>("P20", 20),
                         Publier<int32_t>("P21", 21),
                         Publier<int32_t>("P22", 22),
                         Publier<int32_t>("P23", 23),
                         Publier<int32_t>("P24", 24),
                         Publier<int32_t>("P25", 25),
                         Publier<int32_t>("P26", 26),
                         Publier<int32_t>("P27", 27),
                         Publier<int32_t>("P28", 28),
                         Publier<int32_t>("P29", 29),
                         Publier<int32_t>("P30", 30),
                         Publier<int32_t>("P31", 31),
                         Publier<int32_t>("P32", 32),
                         Publier<int32_t>("P33", 33),
                         Publier<int32_t>("P34", 34),
                         Publier<int32_t>("P35", 35),
                         Publier<int32_t>("P36", 36),
                         Publier<int32_t>("P37", 37),
                         Publier<int32_t>("P38", 38),
                         Publier<int32_t>("P39", 39),
                         Publier<int32_t>("P40", 40),
                         Publier<int32_t>("P41", 41),
                         Publier<int32_t>("P42", 42),
                         Publier<int32_t>("P43", 43),
                         Publier<int32_t>("P44", 44),
                         Publier<int32_t>("P45", 45),
                         Publier<int32_t>("P46", 46),
                         Publier<int32_t>("P47", 47),
                         Publier<int32_t>("P48", 48),
                         Publier<int32_t>("P49", 49),
                         Publier<int32_t>("P50", 50))
  using TOrdreReseau::TOrdreReseau;
  Ref<IResultat> Executer() override { return {}; }
};

// Serves twice: as the small order inside a composed command and as the item put in the
// notification queue. Its single cardinal holds the loop index, so the instances differ.
class TNotificationEssai : public TNotificationReseau {
 public:
  TQ_CLASSE_ORDRE(TNotificationEssai, TNotificationReseau)
  TQ_PROPRIETES_PUBLIEES(TNotificationReseau, Publier<uint32_t>("Article", 1))
  using TNotificationReseau::TNotificationReseau;
  Ref<IResultat> Executer() override { return {}; }
};

TQ_DECLARER_CLASSE(TOrdreFlux);
TQ_DECLARER_CLASSE(TOrdreCinquante);
TQ_DECLARER_CLASSE(TNotificationEssai);

// Writes the order's request part, reads it back as the peer does, writes
// the peer's answer part and reads it into the order.
void AllerRetour(TOrdreReseau* ordre, TBinaryFormatter* f, TMemoryStream* flux) {
  // The stream is reused from one trip to the next, so it is emptied before each of the two
  // writes; bytes of a longer earlier message could otherwise remain behind the new one.
  flux->SetSize(0);
  f->EcrireObjet(static_cast<IOrdreReseauRequete*>(ordre), TFSModeRequete::Format());
  flux->SetPosition(0);
  // The reader is given no class, only the formatter and the format, so the kind of order to
  // create has to come from the bytes. The copy is freed at the end of each trip, and that cost is
  // timed too.
  std::unique_ptr<TOrdreReseau> recu(LireOrdreReseau(f, TFSModeRequete::Format()));
  flux->SetSize(0);
  // The answer is written from the copy, not from the original order, so what comes back has
  // passed through both formats.
  f->EcrireObjet(static_cast<IOrdreReseauReponse*>(recu.get()), TFSModeReponse::Format());
  flux->SetPosition(0);
  std::string nom;
  // The string at the head of the answer must be consumed first. LireObjet then starts on the
  // content and fills the existing order instead of creating another.
  f->LireChaine(nom);
  TFSModeReponse::Format()->LireObjet(static_cast<IOrdreReseauReponse*>(ordre), f);
}

// Pairs a stream with the formatter that works on it. The order of the two members matters,
// because f is initialised from flux.
struct Banc {
  TMemoryStream* flux = new TMemoryStream;
  // The true hands the stream to the formatter, which is why the destructor deletes f alone;
  // deleting flux as well would free it twice.
  TBinaryFormatter* f = Nouveau<TBinaryFormatter>(flux, true);
  ~Banc() { delete f; }
};

// The argument is the size of the payload in bytes. The throughput counts that payload once per
// iteration, however many times a round trip copies it.
void BM_RequeteEtReponseAvecUnFlux(benchmark::State& state) {
  std::unique_ptr<TOrdreFlux> o(Nouveau<TOrdreFlux>(nullptr));
  auto* contenu = new TFluxSerialisable;
  const std::string octets(static_cast<size_t>(state.range(0)), 'x');
  contenu->Write(octets.data(), static_cast<int32_t>(octets.size()));
  // Makes the parameter responsible for freeing its value, so contenu is not deleted here.
  o->Parametre(1)->SetLibererValeur(true);
  o->SetObjet(1, contenu);
  Banc b;
  for (auto _ : state) AllerRetour(o.get(), b.f, b.flux);
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
// The range gives 1000, 10000, 100000 and 1000000 bytes; the extra argument adds 102400, which is
// 100 times 1024.
BENCHMARK(BM_RequeteEtReponseAvecUnFlux)->RangeMultiplier(10)->Range(1000, 1000000)->Arg(102400)->Complexity();

void BM_RequeteEtReponseCinquanteParametres(benchmark::State& state) {
  std::unique_ptr<TOrdreCinquante> o(Nouveau<TOrdreCinquante>(nullptr));
  // Parameter indices start at 1, as in the published list, so parameter 1 holds 1 and parameter
  // 50 holds 50.
  for (int32_t i = 1; i <= 50; ++i) o->SetInteger(i, i);
  Banc b;
  for (auto _ : state) AllerRetour(o.get(), b.f, b.flux);
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_RequeteEtReponseCinquanteParametres);

// The whole command is built before timing starts. Items and complexity count the small orders it
// contains, not the commands, so the time per item can be compared between sizes.
void BM_CommandeComposee(benchmark::State& state) {
  std::unique_ptr<TCommandeReseauComposee> c(Nouveau<TCommandeReseauComposee>(false, nullptr));
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* n = Nouveau<TNotificationEssai>(nullptr);
    n->SetCardinal(1, static_cast<uint32_t>(i));
    c->Ajouter(n);
  }
  Banc b;
  for (auto _ : state) AllerRetour(c.get(), b.f, b.flux);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommandeComposee)->RangeMultiplier(10)->Range(10, 100000)->Complexity();

// Connected; writes every batch in request mode, as it would go out.
class TCommuniquantBanc : public TObjetInterfacable, public virtual ICommuniquantReseau {
 public:
  TQ_CLASSE(TCommuniquantBanc, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ICommuniquantReseau)
  TCommuniquantBanc() : TObjetInterfacable(nullptr, false) {}
  Ref<IResultat> EnvoyerOrdreReseauSynchrone(const TypeInfosEchange&, TOrdreReseau*, int32_t) override { return {}; }
  // Serialises the batch at once on the calling thread, so the cost of writing falls inside the
  // timed loop.
  int32_t EnvoyerOrdreReseauAsynchrone(const TypeInfosEchange&, TOrdreReseau* ordre, int32_t) override {
    // Emptying the stream for each batch makes Size the length of that batch alone, and octets the
    // running total over the batches.
    banc.flux->SetSize(0);
    banc.f->EcrireObjet(static_cast<IOrdreReseauRequete*>(ordre), TFSModeRequete::Format());
    octets += banc.flux->Size();
    return 0;
  }
  bool EstUdpActif() override { return false; }
  bool EstTcpActif() override { return true; }
  bool EstModeSessionTcp() override { return false; }
  Banc banc;
  int64_t octets = 0;
};

// The interlocutor is registered globally for the duration of the run. communiquant is declared
// first and lives on the stack, so it outlives the interlocutor that points to it.
void BM_NotificationsParPaquets(benchmark::State& state) {
  TCommuniquantBanc communiquant;
  auto* serveur = Nouveau<TInterlocuteurServeur>(&communiquant, 0);
  TGestionnaireInterlocuteurs::SetInterlocuteurServeur(serveur);
  for (auto _ : state) {
    // A new queue for each iteration means that no notification waits over from the previous one;
    // building and destroying the queue are part of the measured time.
    TNetNotifiantReseau file(100, 50);
    for (int64_t i = 0; i < state.range(0); ++i) {
      auto* n = Nouveau<TNotificationEssai>(nullptr);
      n->SetCardinal(1, static_cast<uint32_t>(i));
      file.AjouterNotification(n);
    }
    file.FinGroupe();
    // Collecting inside the loop charges each iteration for its own garbage and keeps it from
    // piling up over the iterations.
    TSingletonRamasseMiettes::Collecter();
  }
  // The global registration is cleared before the delete, so that it never points to a freed
  // interlocutor.
  TGestionnaireInterlocuteurs::SetInterlocuteurServeur(nullptr);
  delete serveur;
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NotificationsParPaquets)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
