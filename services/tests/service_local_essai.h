// A service of every kind of parameter, as a server holds it, for the tests
// of proxies and invocations. Test support only.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "base/flux/flux.h"
#include "base/resultats/resultat.h"
#include "base/resultats/resultat_base.h"
#include "services/framework/proxy_auto.h"
#include "services/framework/services_base.h"
#include "services/tests/service_essai.h"

namespace tq::essai {

// Stands in for a server-side service whose methods give results worked out from their arguments,
// so a caller can tell whether each value crossed an invocation intact. Some methods leave what
// they received in public fields, and two flags set beforehand make Creer or Basculer fail.
// DeclarerProxies builds the proxy that describes the interface, with the stream parameters given
// a serialiser by hand.
class TServiceEssaiLocal : public TServiceInvocable, public virtual IServiceEssai {
 public:
  TQ_CLASSE(TServiceEssaiLocal, TServiceInvocable)
  TQ_INTERFACES(TServiceInvocable, IServiceEssai)
  using TServiceInvocable::TServiceInvocable;

  std::string libelle;
  bool actif = false;
  bool echouer = false;
  std::string recu;
  bool resultatRecu = false;
  bool etrangere = false;

  // The label is stored before the failure branch, so it shows that the call arrived even when
  // echouer is set. A success gives back the model number plus one: 41 gives 42.
  Ref<IResultat> Creer(const std::string& ALibelle, uint32_t ANumeroModele, uint32_t& ANumeroCree) override {
    libelle = ALibelle;
    if (echouer) Ref<IResultat>(Nouveau<TResultatBaseArticleInexistant>())->Declencher();
    ANumeroCree = ANumeroModele + 1;
    return nullptr;
  }
  void Basculer(bool AActif) override {
    // An exception that is not one of ours.
    if (etrangere) throw std::runtime_error("panne");
    actif = AActif;
  }
  // Packs both arguments into one number: a seventh octet of 5 and an option worth 1 give 5001.
  uint32_t Semaines(const TypeDomaineHebdomadaire& ADomaine, TypeOptionOperationTableau AOption) override {
    return ADomaine.Octets[6] * 1000u + static_cast<uint32_t>(AOption);
  }
  Ref<IResultat> Remplir(TArrayOfNumero* ATableau) override {
    ATableau->Ajouter(7);
    return Ref<IResultat>(Nouveau<TResultat>());
  }
  double Mesurer(double AValeur, int64_t& ATotal, std::u16string& ATexte) override {
    // Adds to the incoming value instead of replacing it, so the result is right only if the
    // parameter travels both ways.
    ATotal += 10;
    ATexte = u"ok";
    return AValeur * 2;
  }
  std::vector<uint32_t> Lister(const std::vector<std::string>& ANoms, std::vector<uint8_t>& AMarques,
                               TypeDomaineHebdomadaire ADomaine) override {
    // Both sizes are read before the contents are replaced: 2 names and 3 incoming marks leave 5
    // marks, all 1.
    AMarques.assign(ANoms.size() + AMarques.size(), 1);
    return {static_cast<uint32_t>(ANoms.size()), ADomaine.Octets[0]};
  }
  int32_t Compter(uint16_t AMot, uint8_t AOctet, int32_t AEntier, int32_t AAutre) override {
    return AMot + AOctet + AEntier + AAutre;
  }
  void Transmettre(TStream* AFlux, const Ref<IResultat>& AResultat) override {
    // The cast is unchecked, so AFlux must be a TMemoryStream. The contents are copied before the
    // "+" is written, which keeps that mark out of recu.
    recu = std::string(static_cast<TMemoryStream*>(AFlux)->Contenu());
    AFlux->Write("+", 1);
    resultatRecu = bool(AResultat);
  }
  TStream* Contenu(uint32_t ANumero) override {
    auto* flux = new TMemoryStream;
    flux->Write("contenu", 7);
    // Leaves the position where the caller asked: 3 puts it before "tenu". The new stream is
    // returned raw and nothing here keeps it.
    flux->SetPosition(ANumero);
    return flux;
  }

 protected:
  void DeclarerProxies() override {
    auto* p = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
    p->DeclarerInterface(InfoInterface<IServiceEssai>());
    // Serialisers are attached by parameter name, with "Result" for the return value, so the
    // interface has to be declared on the proxy first.
    p->ChercherMethode("Transmettre")->AffecterSerialisateur("AFlux", Nouveau<TSerialisateurParametreStream>(false, nullptr, false));
    p->ChercherMethode("Contenu")->AffecterSerialisateur("Result", Nouveau<TSerialisateurParametreStream>(false, nullptr, false));
    p->ChercherMethode("Contenu")->SetIndicateursAppel(6);
    DeclarerProxy(IServiceEssai::IID, p);
  }
};

}  // namespace tq::essai
