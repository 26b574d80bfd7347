/*
 * Maps classes, names and GUIDs to shared meta-information objects, creating those of classes on
 * demand. ObtenirMetaInfo takes the lock and goes through the class's TMetaClasse when it has one,
 * which attaches the factories on the way. CreerObjetDeNom finds an entry by name and asks it for
 * IInstanciateur, so a name resolves only after something has registered it. Both work on the
 * registry that GetListe creates and Finaliser deletes.
 */
#include "base/meta/meta_info.h"

#include <unordered_set>

#include "base/text/casse.h"

namespace tq {

// ---------------------------------------------------------------- TMetaClasse

Ref<IMetaInfoClasse> TMetaClasse::GetMetaInfo() const {
  Ref<IMetaInfoClasse> meta = TSingletonMetaInfo::MetaInfoDeClasse(Classe());
  // Once the object answers IInstanciateur, later calls skip this step, so factories are not
  // attached twice.
  if (meta && !Supporte(meta.get(), IInstanciateur::IID)) DeclarerInstanciateurs(meta.get());
  return meta;
}

// ------------------------------------------------------------------ TMetaInfo

TMetaInfo::TMetaInfo(const TGUID& guid, std::string nom, uint8_t genre)
    : TObjetInterfacableExtensible(nullptr, true), guid_(guid), genre_(genre), nom_(std::move(nom)) {}

Ref<IMetaInfoClasse> TMetaInfo::GetMetaInfo() { return ObtenirMetaInfo(ClassType()); }

TMetaInfoClasse::TMetaInfoClasse(std::string nom, Ref<IMetaInfoClasse> parent, TClasse classe)
    : TMetaInfo(GUID_NULL, std::move(nom), GenreMetaInfoClasse), classe_(classe), parent_(std::move(parent)) {}

// ------------------------------------------------------------- TListeMetaInfo

Ref<IMetaInfo> TListeMetaInfo::Declarer(const TGUID& guid, std::string_view nom,
                                        const std::vector<std::string>& alias) {
  if (auto it = guids_.find(guid); it != guids_.end()) return it->second;
  Ref<IMetaInfo> meta(Nouveau<TMetaInfo>(guid, std::string(nom), GenreMetaInfoType));
  guids_.emplace(guid, meta);
  noms_.emplace(MajusculesAnsi(nom), meta);
  // Names are not unique in this map: an alias equal to nom apart from case adds a second entry,
  // and MetaInfoDeNom then answers none.
  for (const std::string& a : alias) noms_.emplace(MajusculesAnsi(a), meta);
  return meta;
}

Ref<IMetaInfoClasse> TListeMetaInfo::MetaInfoDeClasse(TClasse classe) {
  if (!classe) return {};
  std::string nom = MajusculesAnsi(classe->Nom);
  auto [debut, fin] = noms_.equal_range(nom);
  for (auto it = debut; it != fin; ++it) {
    Ref<IMetaInfoClasse> m = Interroger<IMetaInfoClasse>(it->second.get());
    // Value types, aliases and other classes may share the upper-case name, so the class reference
    // decides.
    if (m && m->GetClasse() == classe) return m;
  }
  // The recursion registers the ancestors first and stops at the root, whose null parent yields
  // none.
  Ref<IMetaInfoClasse> parent = MetaInfoDeClasse(classe->Parent);
  Ref<IMetaInfoClasse> meta(Nouveau<TMetaInfoClasse>(nom, std::move(parent), classe));
  noms_.emplace(std::move(nom), meta);
  return meta;
}

Ref<IMetaInfo> TListeMetaInfo::MetaInfoDeNom(std::string_view nom) {
  auto [debut, fin] = noms_.equal_range(MajusculesAnsi(nom));
  // Exactly one entry is required; with two under the same name, neither is chosen.
  if (debut == fin || std::next(debut) != fin) return {};
  return debut->second;
}

Ref<IMetaInfo> TListeMetaInfo::MetaInfoDeGuid(const TGUID& guid) {
  auto it = guids_.find(guid);
  return it == guids_.end() ? Ref<IMetaInfo>() : it->second;
}

std::vector<Ref<IMetaInfo>> TListeMetaInfo::MetaInfos() const {
  std::vector<Ref<IMetaInfo>> r;
  // An object with aliases appears under several names; only its first in name order is kept.
  std::unordered_set<const IMetaInfo*> vus;
  for (const auto& [nom, meta] : noms_)
    if (vus.insert(meta.get()).second) r.push_back(meta);
  return r;
}

// --------------------------------------------------------- TSingletonMetaInfo

namespace {
TListeMetaInfo* gListe = nullptr;
TypeSectionCritiqueGlobale gVerrou;
}  // namespace

TListeMetaInfo& TSingletonMetaInfo::GetListe() {
  // This test takes no lock: two threads arriving together without TVerrouMetaInfo could each
  // build a registry.
  if (!gListe) {
    gListe = new TListeMetaInfo;
    AjouterAFinaliser();
  }
  return *gListe;
}

void TSingletonMetaInfo::Verrouiller() { EntrerSectionCritiqueGlobale(gVerrou); }
void TSingletonMetaInfo::Deverrouiller() { QuitterSectionCritiqueGlobale(gVerrou); }
void TSingletonMetaInfo::MarquerFin() { MarquerSectionCritiqueASupprimer(gVerrou); }
const TypeSectionCritiqueGlobale& TSingletonMetaInfo::Verrou() { return gVerrou; }

void TSingletonMetaInfo::Finaliser() {
  TVerrouMetaInfo verrou;
  delete gListe;
  gListe = nullptr;
  // Flagged while verrou still holds the lock, which is released only when the function returns.
  MarquerFin();
}

// ------------------------------------------------------- TCustomInstanciateur

Ref<IInterface> TCustomInstanciateur::InstancierInterface() {
  // A null from Instancier passes through the cast and gives none.
  return Ref<IInterface>(dynamic_cast<IInterface*>(Instancier()));
}

// ------------------------------------------------------------------- helpers

Ref<IMetaInfoClasse> ObtenirMetaInfo(TClasse classe) {
  if (!classe) return {};
  TVerrouMetaInfo verrou;
  if (classe->Meta) return classe->Meta->GetMetaInfo();
  return TSingletonMetaInfo::MetaInfoDeClasse(classe);
}

TObject* CreerObjetDeNom(std::string_view nom) {
  TVerrouMetaInfo verrou;
  Ref<IInstanciateur> f = Interroger<IInstanciateur>(TSingletonMetaInfo::MetaInfoDeNom(nom).get());
  // Instancier runs with the registry lock still held, so the new object's constructor does too.
  return f ? f->Instancier() : nullptr;
}

}  // namespace tq
