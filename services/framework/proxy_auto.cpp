#include "services/framework/proxy_auto.h"

#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/meta/meta_info.h"
#include "base/text/collation.h"

namespace tq {

TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_InterfaceSansRTTI_S, "L'interface %s n'a pas de RTTI.");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_ParametreSansRTTI_SSS,
             "Le paramètre %s de la méthode %s de l'interface %s n'a pas de RTTI");

namespace {

std::string NomComplet(const TInfoInterfaceService& info) {
  return info.Unite && *info.Unite ? std::string(info.Unite) + "." + info.Nom : std::string(info.Nom);
}

// The interfaces below IInterface, the furthest ancestor first; raises for
// one without method information or a parameter without type information.
std::vector<const TInfoInterfaceService*> Lignee(const TInfoInterfaceService& info) {
  std::vector<const TInfoInterfaceService*> lignee;
  for (const TInfoInterfaceService* i = &info; i; i = i->Parent) lignee.insert(lignee.begin(), i);
  for (const TInfoInterfaceService* i : lignee) {
    if (!i->AvecMethodes)
      throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_InterfaceSansRTTI_S), {NomComplet(*i)}));
    for (const TInfoMethodeInterface& m : i->Methodes)
      for (const TInfoParametreInterface& p : m.Parametres)
        if (!p.Type)
          throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_ParametreSansRTTI_SSS),
                                   {p.Nom, m.Nom, NomComplet(*i)}));
  }
  return lignee;
}

// Results that come back through a hidden pointer, not in the register.
bool ResultatGere(const TInfoType* type) {
  switch (type->Genre) {
    case TypeGenreType::Interface:
    case TypeGenreType::Chaine:
    case TypeGenreType::ChaineLarge:
    case TypeGenreType::Tableau: return true;
    default: return false;
  }
}

}  // namespace

TProxyAutoServiceInvocable::TProxyAutoServiceInvocable(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TProxyServiceInvocable(temporaire, conteneur, libererAZero), methodes_(TArrayOfObject::CreateAvecTaille(0, 100)) {
  methodes_->SetLibererElements(true);
}

TProxyAutoServiceInvocable::~TProxyAutoServiceInvocable() { methodes_->Liberer(); }

TInfoMethode* TProxyAutoServiceInvocable::GetMethode(int32_t i) const {
  if (i < 0 || i >= NombreMethodes())
    // Developer text, not translated.
    throw Exception(Formater("Method index %d out of 0..%d", {i, NombreMethodes() - 1}));
  return static_cast<TInfoMethode*>(methodes_->GetElements(i));
}

TInfoMethode* TProxyAutoServiceInvocable::AjouterMethode(const std::string& nom) {
  auto* m = Nouveau<TInfoMethode>(false, nullptr, false);
  m->SetNom(nom);
  methodes_->Ajouter(m);
  return m;
}

TInfoMethode* TProxyAutoServiceInvocable::ChercherMethode(std::string_view nom) const {
  for (int32_t i = 0; i < NombreMethodes(); ++i) {
    auto* m = static_cast<TInfoMethode*>(methodes_->GetElements(i));
    if (TextesEgaux(m->Nom(), nom)) return m;
  }
  return nullptr;
}

void TProxyAutoServiceInvocable::DeclarerInterface(const TInfoInterfaceService& info) {
  const std::vector<const TInfoInterfaceService*> lignee = Lignee(info);
  std::vector<TClasse> classes;
  methodes_->Vider();
  nomService_ = info.Nom;
  AjouterMethode("QueryInterface")->SetTailleParametres(12);
  AjouterMethode("_AddRef")->SetTailleParametres(4);
  AjouterMethode("_Release")->SetTailleParametres(4);
  for (const TInfoInterfaceService* i : lignee)
    for (const TInfoMethodeInterface& m : i->Methodes) {
      TInfoMethode* methode = AjouterMethode(m.Nom);
      const bool safecall = m.Convention == TypeConventionAppel::Safecall;
      if (m.Convention == TypeConventionAppel::Stdcall && m.Resultat) {
        methode->SetResultatDansRegistre(!ResultatGere(m.Resultat));
        methode->AjouterParametre("Result", kParamOut, &classes, true, m.Resultat);
      } else if (safecall) {
        methode->SetResultatDansRegistre(true);
        TInfoParametre* h = methode->CreerParametre("HResult");
        h->SetDirection(kDirectionSortie);
        h->SetDecalage(0);
        h->SetSerialisateur(Nouveau<TSerialisateurParametreCardinal>(false, nullptr, false));
      }
      methode->ReserverInterface();
      for (const TInfoParametreInterface& p : m.Parametres)
        methode->AjouterParametre(p.Nom, p.Indicateurs, &classes, false, p.Type);
      if (safecall && m.Resultat) methode->AjouterParametre("Result", kParamOut, &classes, false, m.Resultat);
    }
  if (classes.empty()) return;
  // So that objects of these classes can be recreated by name when an
  // answer brings them back.
  TVerrouMetaInfo verrou;
  for (TClasse c : classes)
    if (ClasseHeriteDe(c, TObjetSerialisable::ClasseStatique())) ObtenirMetaInfo(c);
}

void TProxyAutoServiceInvocable::ExecuterInvocation(int32_t methode, TStream&) {
  // Developer text, not translated.
  throw Exception(Formater("%s: method %d cannot run without its interface concentrator", {nomService_, methode}));
}

}  // namespace tq
