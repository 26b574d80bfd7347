/*
 * Builds the two-way link between a command class's meta-information and its alias, and
 * substitutes one for the other. LierAlias attaches to each side a delegate holding a link to the
 * other side; MetaInfoAEcrire and MetaInfoLue query those delegates. The delegates look the other
 * side up at each call, so they answer for what the link holds then.
 */
#include "replica/files/alias_commandes.h"

#include "base/core/referencement_mutuel.h"

namespace tq {

namespace {

// The GUIDs under which the two parties of one link pair are registered.
constexpr TGUID kGuidClasse = TGUID::Lire("{2B6D9E41-0F37-4C85-A1D2-96E3B7C08F15}");
constexpr TGUID kGuidAlias = TGUID::Lire("{E4C71A08-95B2-4F3D-8D6E-1A2B3C4D5E6F}");

class TDelegueAvecAliasCommande : public TObjetInterfacable, public virtual IMetaInfoAvecAlias {
 public:
  TQ_CLASSE(TDelegueAvecAliasCommande, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IMetaInfoAvecAlias)
  explicit TDelegueAvecAliasCommande(Ref<ILienInterfaces> lien) : TObjetInterfacable(nullptr, true), lien_(std::move(lien)) {}
  Ref<IMetaInfo> GetAlias() override { return Interroger<IMetaInfo>(lien_->GetInterface().get()); }

 private:
  Ref<ILienInterfaces> lien_;
};

class TDelegueAliasCommande : public TObjetInterfacable, public virtual IMetaInfoAliasDe {
 public:
  TQ_CLASSE(TDelegueAliasCommande, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IMetaInfoAliasDe)
  explicit TDelegueAliasCommande(Ref<ILienInterfaces> lien) : TObjetInterfacable(nullptr, true), lien_(std::move(lien)) {}
  Ref<IMetaInfoClasse> GetMetaInfoDesignee() override {
    return Interroger<IMetaInfoClasse>(lien_->GetInterface().get());
  }

 private:
  Ref<ILienInterfaces> lien_;
};

// The class's factory, reached through the alias.
class TInstanciateurAlias : public TCustomInstanciateur {
 public:
  TQ_CLASSE(TInstanciateurAlias, TCustomInstanciateur)
  using TCustomInstanciateur::TCustomInstanciateur;
  // Looks up the factory at each call instead of keeping it: the class's meta-information is found
  // from GetClasse() and asked for IInstanciateur. Null when it has none, so a caller must test
  // the result.
  TObject* Instancier() override {
    Ref<IInstanciateur> f = Interroger<IInstanciateur>(ObtenirMetaInfo(GetClasse()).get());
    return f ? f->Instancier() : nullptr;
  }
};

}  // namespace

void LierAlias(const Ref<IMetaInfoClasse>& classe, const Ref<IMetaInfo>& alias) {
  if (!classe || !alias) return;
  TVerrouMetaInfo verrou;
  // The test and the additions run under the same lock, so two concurrent calls cannot both find
  // the class without an alias. A second alias for the class is ignored.
  if (Interroger<IMetaInfoAvecAlias>(classe.get())) return;
  TReferencementMutuelDInterfaces* registre = TReferencementMutuelDInterfaces::Creer();
  Ref<ILienInterfaces> lienClasse = registre->Lien(kGuidClasse);
  Ref<ILienInterfaces> lienAlias = registre->Lien(kGuidAlias);
  // Both links are filled before the delegates that read them are attached.
  lienClasse->SetInterface(classe.get());
  lienAlias->SetInterface(alias.get());
  // Each side holds the link to the other.
  classe->AjouterInterface(IMetaInfoAvecAlias::IID, Nouveau<TDelegueAvecAliasCommande>(lienAlias));
  alias->AjouterInterface(IMetaInfoAliasDe::IID, Nouveau<TDelegueAliasCommande>(lienClasse));
  // A separate object with the class's name, parent and TClasse: querying the alias for
  // IMetaInfoClasse gives these, not the alias's own name.
  alias->AjouterInterface(IMetaInfoClasse::IID,
                          Nouveau<TMetaInfoClasse>(classe->GetNom(), classe->GetParent(), classe->GetClasse()));
  alias->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurAlias>(classe->GetClasse()));
}

// Falls back to meta when there is no alias or the link gives none.
Ref<IMetaInfo> MetaInfoAEcrire(IMetaInfo* meta) {
  if (Ref<IMetaInfoAvecAlias> avec = Interroger<IMetaInfoAvecAlias>(meta))
    if (Ref<IMetaInfo> alias = avec->GetAlias()) return alias;
  return Ref<IMetaInfo>(meta);
}

Ref<IMetaInfo> MetaInfoLue(IMetaInfo* meta) {
  if (Ref<IMetaInfoAliasDe> de = Interroger<IMetaInfoAliasDe>(meta))
    if (Ref<IMetaInfoClasse> classe = de->GetMetaInfoDesignee()) return classe;
  return Ref<IMetaInfo>(meta);
}

}  // namespace tq
