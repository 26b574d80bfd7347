// TCustomFormatter: what every formatter shares: the stream it works on (an
// own memory stream, a given stream, or a file it opens), the object header
// (the meta-information name or "NIL"), class references, and the guarded
// creation of objects read back. A concrete formatter (the binary formatter)
// derives from it and implements the typed operations and the blocks.
//
// A formatter is created with free-at-zero clear: interface references never
// free it, its creator does. One thread at a time.
//
// Formatter classes are created from their class reference too (a network
// file makes its inner formatter of a given class): a concrete formatter
// declares itself with TQ_CLASSE_FORMATTER(TMonFormatter, TCustomFormatter)
// and keeps the two constructors (using TCustomFormatter::TCustomFormatter).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/flux/flux.h"
#include "base/meta/meta_info.h"
#include "base/serialisation/formatter.h"
#include "platform/fichiers/fichier_partage.h"

namespace tq {

class TCustomFormatter : public TObjetInterfacable, public virtual IFormatter {
 public:
  TQ_CLASSE(TCustomFormatter, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IFormatter)

  // With no stream, over a new memory stream that it owns; else over flux,
  // owned when libererFlux. Attached to conteneur when one is given.
  explicit TCustomFormatter(TStream* flux = nullptr, bool libererFlux = false, IInterface* conteneur = nullptr);
  // Over the file nom opened with mode (fmOpenRead | fmShareDenyWrite ...),
  // owned. A missing file is created (empty) by a writing mode; a read-only
  // mode raises EFOpenError for it, as any other failure to open.
  TCustomFormatter(const std::string& nom, TModeFichier mode, IInterface* conteneur = nullptr);
  ~TCustomFormatter() override;

  bool LeverExceptions() const { return leverExceptions_; }
  void SetLeverExceptions(bool v) { leverExceptions_ = v; }

  // The stream that reads and writes go to (a derived formatter may answer
  // another one, e.g. a block's buffer).
  TStream* GetFlux() override { return flux_; }
  // The meta-information's name, or "NIL" for none; the count written.
  virtual int32_t EcrireMetaInfo(IMetaInfo* meta);
  // "NIL" (exact case) gives none; any other name is looked up and raises
  // EFluxEndommage "Les méta-informations de nom "X" sont incomplètes ou
  // manquantes." when it is unknown or ambiguous. The count read.
  virtual int32_t LireMetaInfo(Ref<IMetaInfo>& meta);
  // Bytes preceding each fixed-size value (0 here).
  virtual int32_t GetTailleEnTeteValeur() { return 0; }

  void EcrireObjet(IInterface* objet, TClasseFormat format) override;
  Ref<IInterface> LireObjet(TClasseFormat format) override;
  void EcrireObjetNatif(TObject* objet, TClasseFormat format) override;
  TObject* LireObjetNatif(TClasseFormat format) override;

  int32_t EcrireClasse(TClasse v) override;
  // The class of a class's meta-information; none for "NIL" and for a value type.
  int32_t LireClasse(TClasse& v) override;

  void SetClassesPermises(std::vector<TClasse> racines) override;
  void RestreindreClasses(std::vector<TClasse> racines) override;
  void RetablirClasses() override;
  bool ClassePermise(TClasse c) const;

 protected:
  // The formatter's own stream, whatever GetFlux answers.
  TStream* FluxPropre() const { return flux_; }

 private:
  bool libererFlux_;
  bool leverExceptions_ = false;
  TStream* flux_;
  // [0]: the outermost reader's roots; then one entry per narrowing. Empty
  // lists say nothing.
  std::vector<std::vector<TClasse>> permises_{{}};
  int profondeur_ = 0;
};

// The class-level operations of formatter classes: their two virtual constructors.
class TMetaClasseFormatter : public TMetaClasse {
 public:
  virtual TCustomFormatter* Create(TStream* flux, bool libererFlux, IInterface* conteneur) const = 0;
  virtual TCustomFormatter* CreateFichier(const std::string& nom, TModeFichier mode, IInterface* conteneur) const = 0;

 protected:
  ~TMetaClasseFormatter() = default;
};

template <class T, class Base = TMetaClasseFormatter>
class TMetaClasseFormatterDe : public TMetaClasseDe<T, Base> {
 public:
  TCustomFormatter* Create(TStream* flux, bool libererFlux, IInterface* conteneur) const override {
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return Nouveau<T>(flux, libererFlux, conteneur);
  }
  TCustomFormatter* CreateFichier(const std::string& nom, TModeFichier mode, IInterface* conteneur) const override {
    if constexpr (std::is_abstract_v<T>) return nullptr;
    else return Nouveau<T>(nom, mode, conteneur);
  }
};

// A formatter of class classe (a TQ_CLASSE_FORMATTER class); none for another class.
TCustomFormatter* CreerFormatter(TClasse classe, TStream* flux, bool libererFlux, IInterface* conteneur = nullptr);
TCustomFormatter* CreerFormatterFichier(TClasse classe, const std::string& nom, TModeFichier mode,
                                        IInterface* conteneur = nullptr);

}  // namespace tq

#define TQ_CLASSE_FORMATTER(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseFormatterDe<Nom>)
