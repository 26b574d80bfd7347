#include "services/tests/essai/faux_service.h"

#include "net/proxies/proxy_service.h"
#include "services/framework/info_methode.h"
#include "services/framework/info_type.h"

namespace tq::essai {

namespace {

// An in value as the call's text.
std::string TexteValeur(const TValeurTrame& v) {
  const TInfoType* t = v.Type;
  if (!t || !v.Adresse) return "?";
  switch (t->Genre) {
    case TypeGenreType::Enumeration:
      return std::to_string(*static_cast<const uint8_t*>(v.Adresse));
    case TypeGenreType::Entier:
      if (t->Taille == 1) return std::to_string(*static_cast<const uint8_t*>(v.Adresse));
      if (t->Taille == 2) return std::to_string(*static_cast<const uint16_t*>(v.Adresse));
      return t->Minimum < 0 ? std::to_string(*static_cast<const int32_t*>(v.Adresse))
                            : std::to_string(*static_cast<const uint32_t*>(v.Adresse));
    case TypeGenreType::Reel:
      return std::to_string(*static_cast<const double*>(v.Adresse));
    case TypeGenreType::Chaine:
      return "'" + *static_cast<const std::string*>(v.Adresse) + "'";
    case TypeGenreType::Tableau:
      if (t->Element && t->Element->Genre == TypeGenreType::Entier && t->Element->Taille == 4) {
        std::string s = "[";
        for (uint32_t a : *static_cast<const std::vector<uint32_t>*>(v.Adresse))
          s += (s.size() > 1 ? " " : "") + std::to_string(a);
        return s + "]";
      }
      return "[...]";
    default:
      return t->Nom;
  }
}

}  // namespace

void TFauxService::Invoquer(int32_t index, TTrameAppel& trame) {
  TInfoMethode* m = GetMethode(index);
  std::string appel = m->Nom() + "(";
  bool premier = true;
  TValeurTrame* resultat = nullptr;
  uint32_t* cree = nullptr;
  for (int32_t i = 0; i < m->NombreParametres() && i < static_cast<int32_t>(trame.Valeurs.size()); ++i) {
    TInfoParametre* p = m->GetParametre(i);
    TValeurTrame& v = trame.Valeurs[static_cast<size_t>(i)];
    if (p->Nom() == "Result") {
      resultat = &v;
      continue;
    }
    if (!(p->Direction() & kDirectionEntree)) {
      if (!cree && v.Type && v.Type->Genre == TypeGenreType::Entier && v.Type->Taille == 4)
        cree = static_cast<uint32_t*>(v.Adresse);
      continue;
    }
    appel += (premier ? "" : ", ") + TexteValeur(v);
    premier = false;
  }
  appels_.push_back(appel + ")");
  auto r = reponses_.find(m->Nom());
  if (r == reponses_.end()) return;
  uint32_t article = 0;
  Ref<IResultat> reponse = r->second(article);
  if (cree && article) *cree = article;
  if (resultat && resultat->Adresse) *static_cast<Ref<IResultat>*>(resultat->Adresse) = reponse;
}

TFauxService* EnregistrerFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info) {
  auto* faux = Nouveau<TFauxService>(false, nullptr, false);
  faux->SetGuidService(info.Guid);
  faux->DeclarerInterface(info);
  faux->CreerConcentrateur();
  if (!liste->AjouterProxy(faux)) {
    faux->Liberer();
    return nullptr;
  }
  return faux;
}

TFauxService* RemplacerParFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info) {
  liste->SupprimerProxy(info.Guid);
  return EnregistrerFauxService(liste, info);
}

}  // namespace tq::essai
