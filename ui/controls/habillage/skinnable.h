// Skin holders and the propagation of skin data down the control tree.
//
// Every skinned control implements ISkinnable by forwarding to its holder:
// TWZCustomSkinnable for the system's own controls (it keeps the skin data
// pointer), TWZBSCustomSkinnable for the skin pack's controls (the data
// lives in the pack control's SkinData). Skin data is never owned by a holder
// or a control. A control that has none takes its nearest skinned ancestor's
// at its first background erase (TControleSkinnable, TControleSkinPackSkinnable).
#pragma once

#include <functional>

#include "base/core/interface.h"
#include "ui/controls/habillage/skin_data.h"
#include "ui/controls/noyau/controle.h"

namespace tq {

using TSurChangementSkin = std::function<void(TWZbsSkinData*)>;

struct ISkinnable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{ADFAF31E-B697-40A4-917B-A68180A263C9}");
  virtual TWZbsSkinData* GetWZSkinData() = 0;
  virtual void SetWZSkinData(TWZbsSkinData* d) = 0;
  // Whether the control has skin data of its own.
  virtual bool AvecSkinData() = 0;
  virtual TSurChangementSkin GetSurChangementSkin() = 0;
  virtual void SetSurChangementSkin(TSurChangementSkin e) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool b) = 0;
  virtual void OublierSkinData(bool propager) = 0;
};

class TOutilSkinnable {
 public:
  TOutilSkinnable() = delete;
  // The skin data of the nearest ancestor that has its own; false (and null) when none.
  static bool ChercherSkinDataParent(TControle* controle, TWZbsSkinData*& d);
  // The control's own skin data, else its ancestors'.
  static bool ChercherSkinData(TControle* controle, TWZbsSkinData*& d);
  // To each skinned descendant nearest in each branch that has none (to every
  // one when d is null); each passes it on to its own subtree.
  static void PropagerSkinData(TControle* controle, TWZbsSkinData* d);
};

class TWZCustomSkinnable {
 public:
  // proprietaire must outlive the holder.
  explicit TWZCustomSkinnable(TControle* proprietaire) : proprietaire_(proprietaire) {}
  TWZCustomSkinnable(const TWZCustomSkinnable&) = delete;
  TWZCustomSkinnable& operator=(const TWZCustomSkinnable&) = delete;

  TWZbsSkinData* GetWZSkinData() const { return donnees_; }
  // Nothing when unchanged; else stores, propagates, and fires the event for non-null data.
  void SetWZSkinData(TWZbsSkinData* d);
  TSurChangementSkin GetSurChangementSkin() const { return surChangement_; }
  void SetSurChangementSkin(TSurChangementSkin e) { surChangement_ = std::move(e); }
  bool AvecSkinData() const;
  bool ReprendreSkinDataParent();
  void AssurerSkinData();
  bool GetUseSkinFont() const { return useSkinFont_; }
  void SetUseSkinFont(bool b) { useSkinFont_ = b; }
  // propager: null is set (clearing the subtree); otherwise the pointer is dropped silently.
  void OublierSkinData(bool propager);

 private:
  TWZbsSkinData* donnees_ = nullptr;
  TSurChangementSkin surChangement_;
  bool useSkinFont_ = true;
  TControle* proprietaire_;
};

// The skin pack's control families, in place of the pack's classes.
enum class TFamilleSkinPack { Aucune, Controle, Graphique, Edition };

// A control of the skin pack: its skin data, and the index of its skin
// object in the skin (-1: none, the pack's default look). The adapter
// loads the skin's pictures when the data changes and sets the index.
class TControleSkinPack : public TControle {
 public:
  TQ_CLASSE(TControleSkinPack, TControle)
  explicit TControleSkinPack(TFamilleSkinPack famille)
      : TControle(famille != TFamilleSkinPack::Graphique), famille_(famille) {}

  TFamilleSkinPack Famille() const { return famille_; }
  TWZbsSkinData* SkinData() const { return skinData_; }
  // The pack's own setter: the control reloads its pictures.
  virtual void SetSkinData(TWZbsSkinData* d) {
    skinData_ = d;
    ++chargements_;
    Invalider();
  }
  int ChargementsSkin() const { return chargements_; }
  int IndexObjetSkin = -1;

 private:
  TFamilleSkinPack famille_;
  TWZbsSkinData* skinData_ = nullptr;
  int chargements_ = 0;
};

class TWZBSCustomSkinnable {
 public:
  // proprietaire must outlive the holder.
  explicit TWZBSCustomSkinnable(TControleSkinPack* proprietaire) : proprietaire_(proprietaire) {}
  TWZBSCustomSkinnable(const TWZBSCustomSkinnable&) = delete;
  TWZBSCustomSkinnable& operator=(const TWZBSCustomSkinnable&) = delete;

  // Reads the pack control's skin data, or writes it when it differs
  // (null also drops the skin object of windowed and graphic controls),
  // then propagates non-null data when asked.
  void EchangerSkinData(bool ecrire, bool propager, TWZbsSkinData*& d);

  TWZbsSkinData* GetWZSkinData();
  // Fires the event for non-null data even when it was already there.
  void SetWZSkinData(TWZbsSkinData* d);
  bool AvecSkinData() const;
  TSurChangementSkin GetSurChangementSkin() const { return surChangement_; }
  void SetSurChangementSkin(TSurChangementSkin e) { surChangement_ = std::move(e); }
  bool GetUseSkinFont() const { return useSkinFont_; }
  void SetUseSkinFont(bool b) { useSkinFont_ = b; }
  bool ReprendreSkinDataParent();
  // Clears the pack control's data, without cascading, whatever the flag.
  void OublierSkinData(bool propager);

 private:
  TSurChangementSkin surChangement_;
  bool useSkinFont_ = true;
  TControleSkinPack* proprietaire_;
};

// A control of the system's own with its holder: ISkinnable forwarded, and
// the skin taken up at the first background erase.
class TControleSkinnable : public TControle, public virtual ISkinnable {
 public:
  TQ_CLASSE(TControleSkinnable, TControle)
  TQ_INTERFACES(TControle, ISkinnable)

  explicit TControleSkinnable(bool fenetre = true) : TControle(fenetre), WZSkinInformations(this) {}

  TWZCustomSkinnable WZSkinInformations;

  TWZbsSkinData* GetWZSkinData() override { return WZSkinInformations.GetWZSkinData(); }
  void SetWZSkinData(TWZbsSkinData* d) override { WZSkinInformations.SetWZSkinData(d); }
  bool AvecSkinData() override { return WZSkinInformations.AvecSkinData(); }
  TSurChangementSkin GetSurChangementSkin() override { return WZSkinInformations.GetSurChangementSkin(); }
  void SetSurChangementSkin(TSurChangementSkin e) override { WZSkinInformations.SetSurChangementSkin(std::move(e)); }
  bool GetUseSkinFont() override { return WZSkinInformations.GetUseSkinFont(); }
  void SetUseSkinFont(bool b) override { WZSkinInformations.SetUseSkinFont(b); }
  void OublierSkinData(bool propager) override { WZSkinInformations.OublierSkinData(propager); }

  void EffacerFond(TCanevas* canevas) override { WZSkinInformations.AssurerSkinData(); }
};

// A skin pack control with its holder, the same way.
class TControleSkinPackSkinnable : public TControleSkinPack, public virtual ISkinnable {
 public:
  TQ_CLASSE(TControleSkinPackSkinnable, TControleSkinPack)
  TQ_INTERFACES(TControleSkinPack, ISkinnable)

  explicit TControleSkinPackSkinnable(TFamilleSkinPack famille) : TControleSkinPack(famille), skin_(this) {}

  TWZbsSkinData* GetWZSkinData() override { return skin_.GetWZSkinData(); }
  void SetWZSkinData(TWZbsSkinData* d) override { skin_.SetWZSkinData(d); }
  bool AvecSkinData() override { return skin_.AvecSkinData(); }
  TSurChangementSkin GetSurChangementSkin() override { return skin_.GetSurChangementSkin(); }
  void SetSurChangementSkin(TSurChangementSkin e) override { skin_.SetSurChangementSkin(std::move(e)); }
  bool GetUseSkinFont() override { return skin_.GetUseSkinFont(); }
  void SetUseSkinFont(bool b) override { skin_.SetUseSkinFont(b); }
  void OublierSkinData(bool propager) override { skin_.OublierSkinData(propager); }

  void EffacerFond(TCanevas* canevas) override {
    if (!skin_.AvecSkinData()) skin_.ReprendreSkinDataParent();
  }

 private:
  TWZBSCustomSkinnable skin_;
};

}  // namespace tq
