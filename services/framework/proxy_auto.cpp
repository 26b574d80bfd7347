/*
 * Carries service calls between a caller and an implementation, using method descriptions built
 * from an interface's type information or read from a stream. Invoquer and InvoquerDynamique write
 * the input parameters, send them and read the output ones from the same stream;
 * ExecuterInvocation does the reverse on the side that holds the implementation. Both sides walk
 * the parameters in description order, and all three methods get their description through
 * MethodeServie. A description read from a stream is compared with the local declaration of its
 * GUID, and each method that differs is refused when it is called.
 */
#include "services/framework/proxy_auto.h"

#include <vector>

#include "base/core/format.h"
#include "base/flux/flux.h"
#include "base/serialisation/binary_formatter.h"
#include "services/framework/concentrateur.h"
#include "services/framework/serialisateurs_articles.h"
#include "base/core/ressources.h"
#include "base/meta/meta_info.h"
#include "base/text/collation.h"

namespace tq {

TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_InterfaceSansRTTI_S, "L'interface %s n'a pas de RTTI.");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_ParametreSansRTTI_SSS,
             "Le paramètre %s de la méthode %s de l'interface %s n'a pas de RTTI");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_MethodeIncorrecte,
             "Description de service dont une méthode n'est pas une description.");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_MethodeRefusee_SSS,
             "La méthode %s du service %s ne correspond pas à sa déclaration : %s");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_NomDifferent_S, "elle s'appelle %s ici");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_NombreParametres_DD, "%d paramètres pour %d");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_ParametreDifferent_S, "le paramètre %s diffère");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_MethodeNonDeclaree, "elle n'est pas déclarée ici");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_TrameIncorrecte_DD, "Appel de %d valeurs pour %d paramètres.");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_SansImplementation_S, "Le service %s n'a pas d'implémentation locale.");
TQ_RESSOURCE(ProxyAutoServiceInvocable, RS_SansDeclaration_S, "Le service %s n'est pas déclaré ici.");

namespace {

std::string NomComplet(const TInfoInterfaceService& info) {
  // A null or empty unit gives the bare name; unit U and interface IService give U.IService.
  return info.Unite && *info.Unite ? std::string(info.Unite) + "." + info.Nom : std::string(info.Nom);
}

// The interfaces below IInterface, the furthest ancestor first; raises for
// one without method information or a parameter without type information.
std::vector<const TInfoInterfaceService*> Lignee(const TInfoInterfaceService& info) {
  std::vector<const TInfoInterfaceService*> lignee;
  // Inserting at the front puts the root ancestor first. Method indices follow this order, so
  // TypesTrame must build its list the same way.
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

// The type of the HResult of a safecall method (a Cardinal held in the frame).
constexpr TInfoType kTypeHResultProxy{.Nom = "HResult",
                                      .Genre = TypeGenreType::Entier,
                                      .Taille = 4,
                                      .CreerValeur = &CreerValeurDe<uint32_t>,
                                      .DetruireValeur = &DetruireValeurDe<uint32_t>};

// The serialisers are of one kind: the same class, or the article-number
// kind of the local one, with the same size, GUID and elements.
bool SerialisateursCompatibles(const TSerialisateurParametre* local, const TSerialisateurParametre* recu) {
  // Two missing serialisers match; one missing on a single side does not.
  if (!local || !recu) return local == recu;
  const bool memeClasse = local->ClassType() == recu->ClassType();
  // The test is one-sided because the local description comes from DeclarerInterface alone and has
  // the plain serialisers, while the received one may have had article serialisers put in their
  // place. A received TSerialisateurNumeroArticle therefore matches a local
  // TSerialisateurParametreCardinal, but the opposite pairing fails.
  const bool article =
      (dynamic_cast<const TSerialisateurNumeroArticle*>(recu) && local->ClassType() == TSerialisateurParametreCardinal::ClasseStatique()) ||
      (dynamic_cast<const TSerialisateurDynArrayNumerosArticles*>(recu) &&
       local->ClassType() == TSerialisateurParametreDynArray::ClasseStatique()) ||
      ((dynamic_cast<const TSerialisateurTableauNumerosArticles*>(recu) ||
        recu->ClassType() == TSerialisateurParametreStream::ClasseStatique()) &&
       local->ClassType() == TSerialisateurParametreObject::ClasseStatique());
  if (!memeClasse && !article) return false;
  if (local->GetTaille() != recu->GetTaille()) return false;
  auto* il = dynamic_cast<const TSerialisateurParametreInterface*>(local);
  auto* ir = dynamic_cast<const TSerialisateurParametreInterface*>(recu);
  if (il && ir && !(il->Guid() == ir->Guid())) return false;
  auto* dl = dynamic_cast<const TSerialisateurParametreDynArray*>(local);
  auto* dr = dynamic_cast<const TSerialisateurParametreDynArray*>(recu);
  // The elements follow the same rules, so arrays of arrays are compared down to their innermost
  // element.
  if (dl && dr) return SerialisateursCompatibles(dl->SerialisateurElements(), dr->SerialisateurElements());
  return true;
}

// Why the received method differs from the local one; empty when it does not.
std::string DifferenceMethodes(const TInfoMethode& local, const TInfoMethode& recue) {
  if (!TextesEgaux(local.Nom(), recue.Nom()))
    return Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_NomDifferent_S), {local.Nom()});
  // Checked before the loop, which uses the local count to index both methods. With 3 parameters
  // received and 2 declared here, the text reads 3 for 2.
  if (local.NombreParametres() != recue.NombreParametres())
    return Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_NombreParametres_DD),
                    {recue.NombreParametres(), local.NombreParametres()});
  for (int32_t i = 0; i < local.NombreParametres(); ++i) {
    const TInfoParametre* l = local.GetParametre(i);
    const TInfoParametre* r = recue.GetParametre(i);
    // Names, directions and serialisers must agree at the same position, because the stream
    // carries values in order without naming them.
    if (!TextesEgaux(l->Nom(), r->Nom()) || l->Direction() != r->Direction() ||
        !SerialisateursCompatibles(l->Serialisateur(), r->Serialisateur()))
      return Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_ParametreDifferent_S), {r->Nom()});
  }
  return {};
}

// Frees the value-initialised C++ values of an executed call.
struct TValeursExecution {
  std::vector<TValeurTrame> valeurs;
  TValeursExecution() = default;
  // A copy would destroy the same values twice.
  TValeursExecution(const TValeursExecution&) = delete;
  TValeursExecution& operator=(const TValeursExecution&) = delete;
  ~TValeursExecution() {
    for (const TValeurTrame& v : valeurs)
      if (v.Adresse) v.Type->DetruireValeur(v.Adresse);
  }
};

}  // namespace

std::vector<const TInfoType*> TypesTrame(const TInfoInterfaceService& info, int32_t index) {
  std::vector<const TInfoInterfaceService*> lignee;
  for (const TInfoInterfaceService* i = &info; i; i = i->Parent) lignee.insert(lignee.begin(), i);
  // Slots 0 to 2 belong to the three IInterface methods that DeclarerInterface adds first.
  int32_t slot = 3;
  for (const TInfoInterfaceService* i : lignee)
    for (const TInfoMethodeInterface& m : i->Methodes) {
      // The counter runs on from one interface to the next: if the ancestor declares two methods,
      // they take 3 and 4 and the first one of its child is 5.
      if (slot++ != index) continue;
      std::vector<const TInfoType*> types;
      const bool safecall = m.Convention == TypeConventionAppel::Safecall;
      // This order must mirror the one in DeclarerInterface, since types and parameters are paired
      // by position. A stdcall result comes first; a safecall method has its HResult first and its
      // result last, so two parameters and a result give four types.
      if (m.Convention == TypeConventionAppel::Stdcall && m.Resultat) types.push_back(m.Resultat);
      if (safecall) types.push_back(&kTypeHResultProxy);
      for (const TInfoParametreInterface& p : m.Parametres) types.push_back(p.Type);
      if (safecall && m.Resultat) types.push_back(m.Resultat);
      return types;
    }
  // An unknown index gives an empty list, but so does a stdcall method with neither parameters nor
  // result. The caller has to check the index separately.
  return {};
}

TProxyAutoServiceInvocable::TProxyAutoServiceInvocable(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TProxyServiceInvocable(temporaire, conteneur, libererAZero), methodes_(TArrayOfObject::CreateAvecTaille(0, 100)) {
  // The array owns the method descriptions; pointers handed out by AjouterMethode, GetMethode or
  // ChercherMethode must not be kept once the list is emptied.
  methodes_->SetLibererElements(true);
}

TProxyAutoServiceInvocable::~TProxyAutoServiceInvocable() {
  // The concentrator was created on this proxy, so it goes while the method list still exists.
  LibererConcentrateur();
  methodes_->Liberer();
}

void TProxyAutoServiceInvocable::LibererConcentrateur() {
  // The member is null before the deletion starts, so a second call finds nothing to delete.
  delete std::exchange(concentrateur_, nullptr);
}

TInfoMethode* TProxyAutoServiceInvocable::GetMethode(int32_t i) const {
  // Indices 0 to 2 are accepted here, unlike in MethodeServie. With 5 methods the accepted range
  // is 0 to 4.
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
    // The first match in slot order wins, and the three IInterface entries are searched too.
    if (TextesEgaux(m->Nom(), nom)) return m;
  }
  return nullptr;
}

void TProxyAutoServiceInvocable::DeclarerInterface(const TInfoInterfaceService& info) {
  // Lignee raises for incomplete type information before the list is emptied, so a declaration
  // that fails there leaves the former description in place.
  const std::vector<const TInfoInterfaceService*> lignee = Lignee(info);
  std::vector<TClasse> classes;
  methodes_->Vider();
  nomService_ = info.Nom;
  // These three entries keep an index in the list equal to the method's slot; without them every
  // declared method would be off by three.
  AjouterMethode("QueryInterface")->SetTailleParametres(12);
  AjouterMethode("_AddRef")->SetTailleParametres(4);
  AjouterMethode("_Release")->SetTailleParametres(4);
  for (const TInfoInterfaceService* i : lignee)
    for (const TInfoMethodeInterface& m : i->Methodes) {
      TInfoMethode* methode = AjouterMethode(m.Nom);
      const bool safecall = m.Convention == TypeConventionAppel::Safecall;
      if (m.Convention == TypeConventionAppel::Stdcall && m.Resultat) {
        // An integer result stays in the register, while a string, an interface or an array goes
        // through a hidden pointer. Either way it becomes an output parameter placed ahead of the
        // declared ones.
        methode->SetResultatDansRegistre(!ResultatGere(m.Resultat));
        methode->AjouterParametre("Result", kParamOut, &classes, true, m.Resultat);
      } else if (safecall) {
        methode->SetResultatDansRegistre(true);
        TInfoParametre* h = methode->CreerParametre("HResult");
        // The HResult travels back like any other output value, so the caller's side reads it
        // first from the answer.
        h->SetDirection(kDirectionSortie);
        h->SetDecalage(0);
        h->SetSerialisateur(Nouveau<TSerialisateurParametreCardinal>(false, nullptr, false));
      }
      methode->ReserverInterface();
      for (const TInfoParametreInterface& p : m.Parametres)
        methode->AjouterParametre(p.Nom, p.Indicateurs, &classes, false, p.Type);
      // A safecall result follows the declared parameters, as TypesTrame also lays it out.
      if (safecall && m.Resultat) methode->AjouterParametre("Result", kParamOut, &classes, false, m.Resultat);
    }
  // Only the address is kept, so the description must outlive its use by this proxy. Clearing the
  // refusals lets MethodeServie accept each declared method.
  info_ = &info;
  refus_.clear();
  if (classes.empty()) return;
  // So that objects of these classes can be recreated by name when an
  // answer brings them back.
  TVerrouMetaInfo verrou;
  for (TClasse c : classes)
    if (ClasseHeriteDe(c, TObjetSerialisable::ClasseStatique())) ObtenirMetaInfo(c);
}

void TProxyAutoServiceInvocable::CreerConcentrateur() {
  LibererConcentrateur();
  const TInfoInterfaceService* info = InfoInterfaceDeGuid(GuidService());
  // A GUID that is not declared here, or that has no factory, leaves the proxy without a
  // concentrator. ChercherInterface then answers only what the base class knows.
  if (!info || !info->CreerConcentrateur) return;
  concentrateur_ = info->CreerConcentrateur(this);
  concentrateur_->AttacherConteneur(static_cast<IInterface*>(static_cast<IObjetSerialisable*>(this)));
}

bool TProxyAutoServiceInvocable::ChercherInterface(const TGUID& iid, void** out) {
  if (TProxyServiceInvocable::ChercherInterface(iid, out)) return true;
  // The concentrator is asked for the service's own GUID only, and after the base class has failed
  // to answer.
  return concentrateur_ && iid == GuidService() && concentrateur_->ChercherInterfaceGeneree(iid, out);
}

std::string TProxyAutoServiceInvocable::RefusMethode(int32_t index) const {
  // An empty text means no refusal. An index outside the list gives one too, which is how a proxy
  // declared locally, with an empty list, refuses nothing.
  return index >= 0 && index < static_cast<int32_t>(refus_.size()) ? refus_[static_cast<size_t>(index)] : std::string();
}

TInfoMethode* TProxyAutoServiceInvocable::MethodeServie(int32_t index) const {
  // The IInterface methods in slots 0 to 2 are not callable through a proxy call, so the served
  // range starts at 3.
  if (index < 3 || index >= NombreMethodes()) RefuserIndiceMethode(index);
  TInfoMethode* m = GetMethode(index);
  const std::string refus = RefusMethode(index);
  if (!refus.empty())
    throw Exception(
        Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_MethodeRefusee_SSS), {m->Nom(), nomService_, refus}));
  return m;
}

void TProxyAutoServiceInvocable::Invoquer(int32_t index, TTrameAppel& trame) {
  TInfoMethode* m = MethodeServie(index);
  const int32_t n = m->NombreParametres();
  // The frame holds one value per described parameter, including the result or HResult, and the
  // loops below index it without another check.
  if (static_cast<int32_t>(trame.Valeurs.size()) != n)
    throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_TrameIncorrecte_DD),
                             {static_cast<int32_t>(trame.Valeurs.size()), n}));
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false);
  f.SetLeverExceptions(true);
  std::vector<TParametrePossede> detenteurs;
  detenteurs.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametre* p = m->GetParametre(i);
    VerifierSerialisateur(p->Serialisateur());
    detenteurs.emplace_back(p->Serialisateur()->CreerParametre());
    TCustomParametre* d = detenteurs.back().get();
    // A dynamic array whose holder has no element type yet takes the type of the caller's value;
    // this must happen before the value is read from the frame or the answer.
    if (auto* t = dynamic_cast<TParametreDynArray*>(d); t && !t->GetValeur().Type()) t->Typer(trame.Valeurs[i].Type);
    // An output-only parameter adds nothing to the request, but its holder is created all the same
    // so that positions stay aligned for the answer.
    if (p->Direction() & kDirectionEntree) {
      p->LireDepuisTrame(trame.Valeurs[static_cast<size_t>(i)], d);
      p->Serialisateur()->SerialiserValeur(d, &f, false);
    }
  }
  // Writing left the position at the end. After the call the same formatter goes on with this
  // stream, which then holds the answer.
  flux.SetPosition(0);
  EnvoyerInvocation(index, flux, m->IndicateursAppel());
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametre* p = m->GetParametre(i);
    if (!(p->Direction() & kDirectionSortie)) continue;
    TCustomParametre* d = detenteurs[static_cast<size_t>(i)].get();
    // The last argument is true only for a parameter that goes both ways, whose holder still has
    // the value that was sent; for a pure output it is false.
    p->Serialisateur()->DeserialiserValeur(d, &f, p->Direction() == (kDirectionEntree | kDirectionSortie));
    p->EcrireDansTrame(trame.Valeurs[static_cast<size_t>(i)], false, d);
    // What was read for the caller is the caller's from now on.
    d->SetLibererValeur(false);
  }
}

void TProxyAutoServiceInvocable::InvoquerDynamique(int32_t index, const std::vector<TCustomParametre*>& detenteurs) {
  // The same exchange as Invoquer, with the caller's holders in place of a frame. Dynamic arrays
  // are not typed here and the release flags are left as they are, so both remain the caller's
  // concern.
  TInfoMethode* m = MethodeServie(index);
  const int32_t n = m->NombreParametres();
  if (static_cast<int32_t>(detenteurs.size()) != n)
    throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_TrameIncorrecte_DD),
                             {static_cast<int32_t>(detenteurs.size()), n}));
  TMemoryStream flux;
  TBinaryFormatter f(&flux, false);
  f.SetLeverExceptions(true);
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametre* p = m->GetParametre(i);
    VerifierSerialisateur(p->Serialisateur());
    if (p->Direction() & kDirectionEntree)
      p->Serialisateur()->SerialiserValeur(detenteurs[static_cast<size_t>(i)], &f, false);
  }
  flux.SetPosition(0);
  EnvoyerInvocation(index, flux, m->IndicateursAppel());
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametre* p = m->GetParametre(i);
    if (p->Direction() & kDirectionSortie)
      p->Serialisateur()->DeserialiserValeur(detenteurs[static_cast<size_t>(i)], &f,
                                             p->Direction() == (kDirectionEntree | kDirectionSortie));
  }
}

void TProxyAutoServiceInvocable::ExecuterInvocation(int32_t methode, TStream& parametres) {
  const Ref<IInterface>& implementation = ImplementationLocale();
  if (!implementation)
    throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_SansImplementation_S), {nomService_}));
  // The value types come from the local declaration, not from the description in this proxy,
  // because the C++ implementation is called with them.
  const TInfoInterfaceService* info = InfoInterfaceDeGuid(GuidService());
  if (!info || !info->Executer)
    throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_SansDeclaration_S), {nomService_}));
  TInfoMethode* m = MethodeServie(methode);
  const std::vector<const TInfoType*> types = TypesTrame(*info, methode);
  const int32_t n = m->NombreParametres();
  // Guards the indexing of types in the loop below, which runs over the described parameters.
  if (static_cast<int32_t>(types.size()) != n)
    throw Exception(Formater(ChargerRessource(ProxyAutoServiceInvocable_RS_TrameIncorrecte_DD),
                             {static_cast<int32_t>(types.size()), n}));
  TBinaryFormatter f(&parametres, false);
  f.SetLeverExceptions(true);
  std::vector<TParametrePossede> detenteurs;
  TValeursExecution stockage;
  TTrameAppel trame;
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametre* p = m->GetParametre(i);
    VerifierSerialisateur(p->Serialisateur());
    detenteurs.emplace_back(p->Serialisateur()->CreerParametre());
    TCustomParametre* d = detenteurs.back().get();
    // Until the call is over the holder owns what it reads, so an exception further on releases
    // the values already read.
    d->SetLibererValeur(true);
    const TInfoType* type = types[static_cast<size_t>(i)];
    if (auto* t = dynamic_cast<TParametreDynArray*>(d); t && !t->GetValeur().Type()) t->Typer(type);
    if (p->Direction() & kDirectionEntree) p->Serialisateur()->DeserialiserValeur(d, &f, false);
    // A value is created for output-only parameters as well, so that the implementation has
    // somewhere to write.
    stockage.valeurs.push_back({type->CreerValeur(), type});
    // v is a copy because EcrireDansTrame may point it at the holder. The entry in stockage keeps
    // the created address, which is the one to destroy and the one compared after the call.
    TValeurTrame v = stockage.valeurs.back();
    p->EcrireDansTrame(v, true, d);
    trame.Valeurs.push_back(v);
  }
  m->PlacerInterface(implementation.get(), trame);
  info->Executer(implementation.get(), methode, trame);
  // The request is erased only after the implementation has returned; if it raises, the stream
  // keeps its bytes. The inputs are already in the holders by now.
  parametres.SetSize(0);
  parametres.SetPosition(0);
  for (int32_t i = 0; i < n; ++i) {
    TInfoParametre* p = m->GetParametre(i);
    if (!(p->Direction() & kDirectionSortie)) continue;
    TCustomParametre* d = detenteurs[static_cast<size_t>(i)].get();
    const TValeurTrame& v = trame.Valeurs[static_cast<size_t>(i)];
    // A value the implementation wrote into its own copy comes back to the
    // holder; one written into the holder is there already.
    if (v.Adresse == stockage.valeurs[static_cast<size_t>(i)].Adresse) {
      // The release flag is saved here and put back after the holder has taken its new value.
      const bool possede = d->LibererValeur();
      auto* objet = dynamic_cast<TParametreObject*>(d);
      TObject* ancien = objet ? objet->GetValeur() : nullptr;
      p->LireDepuisTrame(v, d);
      // Every value the holders hold at the end is theirs to release.
      if (objet && ancien != objet->GetValeur() && possede) TMethodesObject::Liberer(ancien, true);
      d->SetLibererValeur(possede);
    }
    // Outputs are written in description order, the order in which the calling side reads them.
    p->Serialisateur()->SerialiserValeur(d, &f, p->Direction() == (kDirectionEntree | kDirectionSortie));
  }
}

void TProxyAutoServiceInvocable::VerifierContreDeclaration() {
  refus_.assign(static_cast<size_t>(NombreMethodes()), std::string());
  const TInfoInterfaceService* info = InfoInterfaceDeGuid(GuidService());
  // Without a local declaration there is nothing to compare, so no method is marked as refused.
  // ExecuterInvocation still raises in that case.
  if (!info) return;
  auto* local = Nouveau<TProxyAutoServiceInvocable>(false, nullptr, false);
  try {
    local->DeclarerInterface(*info);
  } catch (...) {
    // The temporary proxy is freed by hand on both ways out, here and after the comparison.
    local->Liberer();
    throw;
  }
  // Refusals are set per method, so one difference does not block the rest. With 7 methods
  // received and 5 known here, 5 and 6 are marked as undeclared and 3 and 4 are compared.
  for (int32_t i = 3; i < NombreMethodes(); ++i)
    refus_[static_cast<size_t>(i)] = i < local->NombreMethodes()
                                         ? DifferenceMethodes(*local->GetMethode(i), *GetMethode(i))
                                         : ChargerRessource(ProxyAutoServiceInvocable_RS_MethodeNonDeclaree);
  local->Liberer();
}

void TProxyAutoServiceInvocable::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TProxyServiceInvocable::Serialiser(formatter, format);
  // The refusals and the concentrator are not written, since the reader rebuilds both from its own
  // declarations.
  formatter->EcrireChaine(nomService_);
  methodes_->Serialiser(formatter, format);
}

void TProxyAutoServiceInvocable::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TProxyServiceInvocable::Deserialiser(formatter, format);
  LibererConcentrateur();
  // The description now comes from the stream, so the link to a local declaration is dropped.
  info_ = nullptr;
  std::string nom;
  VerifierLecture(formatter->LireChaine(nom));
  methodes_->Vider();
  {
    // While the list is read, only methods, parameters and parameter serialisers may be created
    // from the stream. The block ends the restriction right after.
    TRestrictionClasses restriction(formatter, {TInfoMethode::ClasseStatique(), TInfoParametre::ClasseStatique(),
                                                TSerialisateurParametre::ClasseStatique()});
    methodes_->Deserialiser(formatter, format);
  }
  for (int32_t i = 0; i < methodes_->GetNombreElements(); ++i) {
    // GetMethode casts the elements without a check, so one of another class, or a null one,
    // empties the list and raises.
    auto* m = dynamic_cast<TInfoMethode*>(methodes_->GetElements(i));
    if (!m) {
      methodes_->Vider();
      throw EFluxEndommage(ChargerRessource(ProxyAutoServiceInvocable_RS_MethodeIncorrecte));
    }
    m->SetTemporaire(false);
  }
  nomService_ = std::move(nom);
  // These two come last: both look up the service's GUID, and the comparison needs the complete
  // method list.
  CreerConcentrateur();
  VerifierContreDeclaration();
}

void TProxyAutoServiceInvocable::Decrire(IFormatter* formatter, TClasseFormat format) {
  TProxyServiceInvocable::Decrire(formatter, format);
  DecrireTexte(formatter, "NomService", nomService_);
  formatter->EcrireDebutBloc("Methodes");
  // Starts at 3 to leave out the IInterface entries; a shorter list gives an empty block.
  for (int32_t i = 3; i < NombreMethodes(); ++i) {
    formatter->EcrireDebutBloc("Methode");
    GetMethode(i)->Decrire(formatter, format);
    formatter->EcrireFinBloc();
  }
  formatter->EcrireFinBloc();
}

}  // namespace tq
