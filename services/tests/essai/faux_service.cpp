/*
 * Records the calls made to a service and answers them from scripted routines, or passes them to
 * the real service behind it. Invoquer is the centre: it turns the incoming values of the frame
 * into text, notes the slots where a created article and the result go, then looks for a scripted
 * answer, then for a relay. A counter held during a relay keeps the service's calls to itself out
 * of the record. The free functions at the end build the fake and put it in the list, where a
 * proxy with the same GUID has to be removed first.
 */
#include "services/tests/essai/faux_service.h"

#include "base/containers/arrays.h"
#include "base/core/exception.h"
#include "net/proxies/proxy_service.h"
#include "services/framework/concentrateur.h"
#include "services/framework/info_methode.h"
#include "services/framework/info_type.h"
#include "services/tests/invocateur_boucle_essai.h"

namespace tq::essai {

namespace {

// A set as its elements, "{3 5}"; its bytes start at the byte of its least
// element, as the set types of the declarations are laid out.
std::string TexteEnsemble(const TInfoType& t, const void* adresse) {
  const auto* octets = static_cast<const uint8_t*>(adresse);
  // The least element rounded down to a multiple of 8. With a Minimum of 10 this is 8, so element
  // 10 is bit 2 of the first byte.
  const int32_t premier = t.Minimum / 8 * 8;
  std::string s = "{";
  for (int32_t bit = 0; bit < t.Taille * 8; ++bit)
    if (octets[bit / 8] >> (bit % 8) & 1) s += (s.size() > 1 ? " " : "") + std::to_string(premier + bit);
  return s + "}";
}

// An in value as the call's text.
std::string TexteValeur(const TValeurTrame& v) {
  const TInfoType* t = v.Type;
  // A slot without a type or an address still gets a mark, so the other arguments keep their
  // places in the text.
  if (!t || !v.Adresse) return "?";
  switch (t->Genre) {
    case TypeGenreType::Ensemble:
      return TexteEnsemble(*t, v.Adresse);
    case TypeGenreType::Enumeration:
      return std::to_string(*static_cast<const uint8_t*>(v.Adresse));
    case TypeGenreType::Entier:
      if (t->Taille == 1) return std::to_string(*static_cast<const uint8_t*>(v.Adresse));
      if (t->Taille == 2) return std::to_string(*static_cast<const uint16_t*>(v.Adresse));
      // The sign of the type's minimum decides the reading: four bytes of FF give -1 for a signed
      // type and 4294967295 for a Cardinal.
      return t->Minimum < 0 ? std::to_string(*static_cast<const int32_t*>(v.Adresse))
                            : std::to_string(*static_cast<const uint32_t*>(v.Adresse));
    case TypeGenreType::Reel:
      // to_string writes six decimals, so 2.5 is recorded as 2.500000.
      return std::to_string(*static_cast<const double*>(v.Adresse));
    case TypeGenreType::Chaine:
      return "'" + *static_cast<const std::string*>(v.Adresse) + "'";
    case TypeGenreType::Tableau:
      // The cast to a vector of uint32_t holds only for 4-byte integer elements, hence the test on
      // both kind and size.
      if (t->Element && t->Element->Genre == TypeGenreType::Entier && t->Element->Taille == 4) {
        std::string s = "[";
        for (uint32_t a : *static_cast<const std::vector<uint32_t>*>(v.Adresse))
          s += (s.size() > 1 ? " " : "") + std::to_string(a);
        return s + "]";
      }
      // The vector's element type is not known here, so the length and the elements are reached
      // through the type's array accessors.
      if (t->Element && t->Element->Genre == TypeGenreType::Ensemble && t->Tableau) {
        std::string s = "[";
        const int32_t n = t->Tableau->Longueur(v.Adresse);
        for (int32_t i = 0; i < n; ++i)
          s += (i ? " " : "") + TexteEnsemble(*t->Element, t->Tableau->Element(const_cast<void*>(v.Adresse), i));
        return s + "]";
      }
      // Other arrays are recorded without their contents, so two calls that differ only there read
      // the same.
      return "[...]";
    case TypeGenreType::Classe:
      // Article numbers travel as an object too.
      if (const auto* a = t->LireObjet ? dynamic_cast<const TArrayOfCardinal*>(t->LireObjet(v.Adresse)) : nullptr) {
        std::vector<uint32_t> numeros;
        a->GetTableau(numeros);
        std::string s = "[";
        for (uint32_t n : numeros) s += (s.size() > 1 ? " " : "") + std::to_string(n);
        return s + "]";
      }
      // An object that is nil or of another class is recorded by its type name.
      return t->Nom;
    default:
      return t->Nom;
  }
}

// Runs each call on the proxy's own local implementation.
class TInvocateurRelais : public TObjetInterfacable, public virtual IInvocateurService {
 public:
  TQ_INTERFACES(TObjetInterfacable, IInvocateurService)
  explicit TInvocateurRelais(TProxyServiceInvocable* proxy) : TObjetInterfacable(nullptr, true), proxy_(proxy) {}
  void Invoquer(const TGUID&, int32_t methode, uint32_t, TStream& parametres) override {
    ExecuterEnBoucle(proxy_, methode, parametres);
  }
  uint32_t GetTypeDeClient() override { return 4; }
  uint32_t GetIndicateursEnvoi() override { return 0; }
  void SetIndicateursEnvoi(uint32_t) override {}

 private:
  // A plain pointer that keeps nothing alive: the proxy has to outlive the calls made through this
  // object.
  TProxyServiceInvocable* proxy_;
};

}  // namespace

void TFauxService::Relayer(TProxyAutoServiceInvocable* relais) {
  // Takes hold of the proxy before the invoker receives its plain pointer, which stays valid while
  // relais_ holds the proxy.
  relais_ = Ref<IInterface>(static_cast<IObjetSerialisable*>(relais));
  relais->SetInvocateur(Ref<IInvocateurService>(Nouveau<TInvocateurRelais>(relais)));
}

void TFauxService::Invoquer(int32_t index, TTrameAppel& trame) {
  TInfoMethode* m = GetMethode(index);
  std::string appel = m->Nom() + "(";
  bool premier = true;
  TValeurTrame* resultat = nullptr;
  uint32_t* cree = nullptr;
  std::vector<uint32_t>* creesTableau = nullptr;
  // Stops at the shorter of the description and the frame, so neither is indexed past its end.
  for (int32_t i = 0; i < m->NombreParametres() && i < static_cast<int32_t>(trame.Valeurs.size()); ++i) {
    TInfoParametre* p = m->GetParametre(i);
    TValeurTrame& v = trame.Valeurs[static_cast<size_t>(i)];
    // Found by name and not by position, since a safecall method has its Result last.
    if (p->Nom() == "Result") {
      resultat = &v;
      continue;
    }
    // Parameters without the in bit are left out of the text, while a var parameter has that bit
    // and is recorded. The first out Cardinal and the first out Cardinal array are remembered for
    // the article a scripted routine creates.
    if (!(p->Direction() & kDirectionEntree)) {
      if (!cree && v.Type && v.Type->Genre == TypeGenreType::Entier && v.Type->Taille == 4)
        cree = static_cast<uint32_t*>(v.Adresse);
      if (!creesTableau && v.Type && v.Type->Genre == TypeGenreType::Tableau && v.Type->Element &&
          v.Type->Element->Genre == TypeGenreType::Entier && v.Type->Element->Taille == 4)
        creesTableau = static_cast<std::vector<uint32_t>*>(v.Adresse);
      continue;
    }
    appel += (premier ? "" : ", ") + TexteValeur(v);
    premier = false;
  }
  // What the service asks of itself while it runs is its own business.
  if (relaisEnCours_ == 0) appels_.push_back(appel + ")");
  // Scripted answers also apply to calls that arrive during a relay; only the recording is
  // suspended then.
  auto r = reponses_.find(m->Nom());
  if (r == reponses_.end()) {
    // With neither script nor relay, the out slots and the result stay as the caller set them.
    if (!relais_) return;
    // A counter and not a flag, because a relayed method may call the fake again and the inner
    // call must not switch recording back on.
    ++relaisEnCours_;
    try {
      // Run on the implementation itself, as a local caller of the list
      // would: no marshalling between.
      auto* relais = dynamic_cast<TProxyAutoServiceInvocable*>(relais_.get());
      const TInfoInterfaceService* info = InfoInterfaceDeGuid(relais->GuidService());
      if (relais->ImplementationLocale() && info && info->Executer) {
        // The implementation's pointer is placed in a copy, so the caller's frame keeps its own.
        // The copied slots hold the same addresses, so results still reach the caller's variables.
        TTrameAppel locale = trame;
        m->PlacerInterface(relais->ImplementationLocale().get(), locale);
        info->Executer(relais->ImplementationLocale().get(), index, locale);
      } else {
        relais->Invoquer(index, trame);
      }
    } catch (...) {
      // Restored before the exception goes on; otherwise later calls would no longer be recorded.
      --relaisEnCours_;
      throw;
    }
    --relaisEnCours_;
    return;
  }
  uint32_t article = 0;
  // If the routine throws, the caller gets the exception with nothing written to the frame, though
  // the call is already recorded.
  Ref<IResultat> reponse = r->second(article);
  // Zero means that nothing was created. For article 7 the out Cardinal becomes 7, or, if there is
  // none, the out array becomes the single element 7.
  if (cree && article) *cree = article;
  if (!cree && creesTableau && article) *creesTableau = {article};
  // The cast fixes the type: a scripted method that has a Result must return an IResultat.
  if (resultat && resultat->Adresse) *static_cast<Ref<IResultat>*>(resultat->Adresse) = reponse;
}

TFauxService* EnregistrerFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info) {
  auto* faux = Nouveau<TFauxService>(false, nullptr, false);
  faux->SetGuidService(info.Guid);
  faux->DeclarerInterface(info);
  faux->CreerConcentrateur();
  // On refusal the fake still belongs to this function, which frees it. On success the list owns
  // it and the pointer returned is only borrowed.
  if (!liste->AjouterProxy(faux)) {
    faux->Liberer();
    return nullptr;
  }
  return faux;
}

TFauxService* RemplacerParFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info) {
  // Removed first, because the list refuses a second proxy with the same GUID.
  liste->SupprimerProxy(info.Guid);
  return EnregistrerFauxService(liste, info);
}

TFauxService* RelayerParFauxService(TListeProxiesServicesInvocables* liste, const TInfoInterfaceService& info) {
  TProxyAutoServiceInvocable* relais = nullptr;
  try {
    relais = dynamic_cast<TProxyAutoServiceInvocable*>(liste->ChercherProxy(info.Guid));
  } catch (Exception&) {
    // Not in the list: nothing to relay.
  }
  // Also reached when the proxy found is of another kind. The list has not been changed at this
  // point.
  if (!relais) return nullptr;
  // Held before the list lets it go.
  Ref<IInterface> garde(static_cast<IObjetSerialisable*>(relais));
  TFauxService* faux = RemplacerParFauxService(liste, info);
  // Relayer takes its own hold on the proxy, which replaces garde's when this function returns.
  if (faux) faux->Relayer(relais);
  return faux;
}

}  // namespace tq::essai
