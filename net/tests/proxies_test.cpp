/*
 * Checks the list that finds service proxies by GUID, and the proxy itself: what it serialises,
 * how it describes itself to a trace and how it passes an invocation on. Proxies come from one
 * helper that sets GUID and client mask; the list then takes them over, or leaves a refused
 * duplicate to its caller. Objects on the stack or in a unique_ptr are lent through references,
 * which are dropped before those objects go.
 */
#include "net/proxies/proxy_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "base/tests/octets_hex.h"

namespace tq {
namespace {

constexpr TGUID kServiceA = TGUID::Lire("{0EC02013-FAA4-4916-BCD2-556B43D6F34E}");
constexpr TGUID kServiceB = TGUID::Lire("{11111111-2222-3333-4444-555555555555}");

class TProxyEssai : public TProxyServiceInvocable {
 public:
  TQ_CLASSE_SERIALISABLE(TProxyEssai, TProxyServiceInvocable)
  using TProxyServiceInvocable::TProxyServiceInvocable;
  void ExecuterInvocation(int32_t, TStream&) override {}
};
TQ_DECLARER_CLASSE(TProxyEssai);

// The result has no owner yet: a list that accepts it takes charge of it, otherwise the caller
// must. The default mask has all 32 bits set and so matches any client type but 0.
TProxyEssai* Proxy(const TGUID& g, uint32_t masque = 0xFFFFFFFFu) {
  auto* p = Nouveau<TProxyEssai>(false, nullptr, true);
  p->SetGuidService(g);
  p->SetTypesClients(masque);
  return p;
}

// Keeps the arguments of the last call; of the parameters it keeps the size alone, since the
// stream belongs to the caller.
class TInvocateurEssai : public TObjetInterfacable, public virtual IInvocateurService {
 public:
  TQ_CLASSE(TInvocateurEssai, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IInvocateurService)
  TInvocateurEssai() : TObjetInterfacable(nullptr, false) {}
  void Invoquer(const TGUID& guid, int32_t methode, uint32_t options, TStream& parametres) override {
    vu = guid;
    methodeVue = methode;
    optionsVues = options;
    tailleVue = parametres.Size();
  }
  uint32_t GetTypeDeClient() override { return 4; }
  uint32_t GetIndicateursEnvoi() override { return 0; }
  void SetIndicateursEnvoi(uint32_t) override {}
  TGUID vu{};
  int32_t methodeVue = 0;
  uint32_t optionsVues = 0;
  int64_t tailleVue = 0;
};

// An empty result means that nothing was thrown, so a comparison with the expected message also
// fails when the service is found.
std::string MessageDe(TListeProxiesServicesInvocables& l, const TGUID& g) {
  try {
    l.ChercherProxy(g);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(Proxies, AjoutRecherche) {
  std::unique_ptr<TListeProxiesServicesInvocables> l(Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false));
  EXPECT_NE(l->GetIdentifiant(), GUID_NULL);
  TProxyEssai* a = Proxy(kServiceA);
  EXPECT_TRUE(l->AjouterProxy(a));
  // A second proxy of the same service stays its caller's.
  std::unique_ptr<TProxyEssai> doublon(Proxy(kServiceA));
  // The unique_ptr is to be the sole owner, while a reference to this proxy is taken and released
  // further down.
  doublon->SetLibererAZero(false);
  EXPECT_FALSE(l->AjouterProxy(doublon.get()));
  EXPECT_EQ(l->ChercherProxy(kServiceA), a);
  EXPECT_EQ(l->Nombre(), 1);
  EXPECT_EQ(MessageDe(*l, kServiceB), "Service non recensé {11111111-2222-3333-4444-555555555555}");

  // The proxy itself, then its local implementation, then its cached interface.
  Ref<IInterface> i = l->ChercherInterfaceService(kServiceA);
  // The cast back to TObject compares the objects themselves: pointers to different interfaces of
  // one object need not hold the same address.
  EXPECT_EQ(dynamic_cast<TObject*>(i.get()), a);
  TInvocateurEssai implementation;
  a->SetImplementationLocale(Ref<IInterface>(static_cast<IInvocateurService*>(&implementation)));
  EXPECT_EQ(dynamic_cast<TObject*>(l->ChercherInterfaceService(kServiceA).get()), &implementation);
  // The cached interface wins although a local implementation is still set.
  a->SetInterfaceService(Ref<IInterface>(static_cast<IObjetSerialisable*>(doublon.get())));
  EXPECT_EQ(dynamic_cast<TObject*>(l->ChercherInterfaceService(kServiceA).get()), doublon.get());
  // Both references are dropped while the stack object and the duplicate still exist.
  a->SetInterfaceService({});
  a->SetImplementationLocale({});

  l->Vider();
  EXPECT_EQ(l->Nombre(), 0);
  EXPECT_EQ(MessageDe(*l, kServiceA), "Service non recensé {0EC02013-FAA4-4916-BCD2-556B43D6F34E}");
  // A proxy still referenced outlives the list's release.
  TProxyEssai* garde = Proxy(kServiceB);
  l->AjouterProxy(garde);
  Ref<IInterface> r = l->ChercherInterfaceService(kServiceB);
  l.reset();
  EXPECT_EQ(dynamic_cast<TProxyEssai*>(r.get())->GuidService(), kServiceB);
}

TEST(Proxies, TableauSelonTypeDeClient) {
  TListeProxiesServicesInvocables* l = Nouveau<TListeProxiesServicesInvocables>(false, nullptr, false);
  TProxyEssai* gestion = Proxy(kServiceA, 1);
  TProxyEssai* b = Proxy(kServiceB);
  l->AjouterProxy(b);
  l->AjouterProxy(gestion);
  EXPECT_TRUE(l->TableauProxies(0).empty());
  // 4 & 1 is 0, which leaves gestion out; 5 & 1 is 1, which brings it in, and ahead of b although
  // b was added first.
  EXPECT_EQ(l->TableauProxies(4), TypeTableauProxies{b});
  EXPECT_EQ(l->TableauProxies(5), (TypeTableauProxies{gestion, b}));
  EXPECT_EQ(l->TableauProxies(0x80000000u), TypeTableauProxies{b});
  delete l;
}

TEST(Proxies, EtatDescriptionEtInvocation) {
  std::unique_ptr<TProxyEssai> p(Proxy(kServiceA));
  p->SetLibererAZero(false);
  TMemoryStream* flux = new TMemoryStream;
  TBinaryFormatter* f = Nouveau<TBinaryFormatter>(flux, true);
  f->SetClassesPermises({TObject::ClasseStatique()});
  f->EcrireObjet(static_cast<IObjetSerialisable*>(p.get()), TFSComplet::Format());
  const std::string octets(flux->Contenu());
  uint8_t g[16];
  kServiceA.VersOctets(g);
  // The GUID is the last thing written, so the final 16 bytes can be compared without knowing the
  // layout before them.
  EXPECT_EQ(Hex(octets.substr(octets.size() - 16)), Hex(std::string(reinterpret_cast<char*>(g), 16)));
  flux->SetPosition(0);
  std::unique_ptr<TObject> lu(f->LireObjetNatif(TFSComplet::Format()));
  ASSERT_NE(dynamic_cast<TProxyEssai*>(lu.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TProxyEssai*>(lu.get())->GuidService(), kServiceA);
  EXPECT_EQ(dynamic_cast<TProxyEssai*>(lu.get())->TypesClients(), 0xFFFFFFFFu);

  // The trace description: the class name, then the GUID, each in its block.
  TMemoryStream* trace = new TMemoryStream;
  TBinaryFormatter* t = Nouveau<TBinaryFormatter>(trace, true);
  TFSTraceInfoInvocation::Format()->EcrireObjet(static_cast<IDescriptible*>(p.get()), t);
  EXPECT_NE(std::string(trace->Contenu()).find("TProxyEssai"), std::string::npos);
  EXPECT_EQ(Hex(std::string(trace->Contenu()).substr(trace->Size() - 16)), Hex(std::string(reinterpret_cast<char*>(g), 16)));

  TMemoryStream parametres;
  EXPECT_THROW(p->EnvoyerInvocation(3, parametres, 0), Exception);
  TInvocateurEssai invocateur;
  p->SetInvocateur(Ref<IInvocateurService>(&invocateur));
  parametres.Write("abc", 3);
  p->EnvoyerInvocation(5, parametres, 0x10);
  EXPECT_EQ(invocateur.vu, kServiceA);
  EXPECT_EQ(invocateur.methodeVue, 5);
  EXPECT_EQ(invocateur.optionsVues, 0x10u);
  EXPECT_EQ(invocateur.tailleVue, 3);
  // The invoker was declared after the proxy and is destroyed before it, so the proxy must let go
  // of it here.
  p->SetInvocateur({});
  delete f;
  delete t;
}

}  // namespace
}  // namespace tq
