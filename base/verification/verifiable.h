// Verification: objects whose consistency can be checked implement
// IVerifiable. A TCustomVerifiable is a list of child verifiables; verifying
// it verifies its children with the options that both it and the caller
// hold for the run's kind, chains their errors under one heading and, when
// errors were found, switches its own verification off (TraiterErreurs).
// Nothing raises: a run stops early only through OV_ArretSurErreur or the
// abort flag of its options.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/core/ensemble.h"
#include "base/core/liste_objets.h"
#include "base/core/objet_temporaire.h"
#include "base/meta/classes_finalisables.h"
#include "base/trace/tracable.h"

namespace tq {

class TErreur;

// The kind of a run; a distinct type from the options so that the two
// cannot be swapped in a call.
enum class TypeGenreVerification : uint8_t { OV_Globale = 0, OV_Partielle = 1 };
using enum TypeGenreVerification;
inline constexpr int kNombreGenresVerification = 2;

enum class TypeOptionVerification : uint8_t { OV_AvecCorrection, OV_ArretSurErreur, OV_AvecTrace, OV_AvecMessage };
using enum TypeOptionVerification;
using TypeOptionsVerification = TEnsemble<TypeOptionVerification>;
// An object's options for each kind at creation (the byte 13).
inline constexpr TypeOptionsVerification kOptionsVerificationDefaut{OV_AvecCorrection, OV_AvecTrace, OV_AvecMessage};

// One run: its kind, its options and an abort flag that any verifier may set.
class TOptionsVerification : public TObjetTemporaire {
 public:
  TQ_CLASSE(TOptionsVerification, TObjetTemporaire)
  // Temporary or not; free-at-zero clear (the collector or the creator frees it).
  TOptionsVerification(bool temporaire, TypeGenreVerification genre, TypeOptionsVerification options)
      : TObjetTemporaire(temporaire, nullptr, false), genre_(genre), options_(options) {}

  TypeGenreVerification Genre() const { return genre_; }
  TypeOptionsVerification Options() const { return options_; }
  bool Abandon() const { return abandon_; }
  void SetAbandon(bool b) { abandon_ = b; }

 private:
  TypeGenreVerification genre_;
  TypeOptionsVerification options_;
  bool abandon_ = false;
};

struct IVerifiable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{8DA79C1D-901D-4D7B-A53C-B7C615F57A0A}");
  virtual void TraiterErreurs(TOptionsVerification* options, TErreur* erreurs) = 0;
  virtual TypeOptionsVerification GetOptions(TypeGenreVerification genre) = 0;
  virtual void SetOptions(TypeGenreVerification genre, TypeOptionsVerification options) = 0;
  virtual bool GetVerificationActive() = 0;
  virtual void SetVerificationActive(bool b) = 0;
  virtual void AjouterOptions(TypeGenreVerification genre, TypeOptionsVerification options) = 0;
  virtual void RetirerOptions(TypeGenreVerification genre, TypeOptionsVerification options) = 0;
  // The chained errors of the run, none when there are none.
  virtual TErreur* Verifier(TOptionsVerification* options) = 0;
};

class TChaineVerification : public TClasseNonInstanciable {
 public:
  // "OV_Globale", "OV_Partielle" or "Inconnu".
  static std::string NomGenre(TypeGenreVerification genre);
  // "OV_AvecCorrection"... or "Inconnu".
  static std::string NomOption(TypeOptionVerification option);
  // "[OV_AvecCorrection,OV_AvecTrace..OV_AvecMessage]"; "[]" for none.
  static std::string OptionsEnTexte(TypeOptionsVerification options);
};

// The options of an object per kind, with their trace lines.
class TOptionsParGenre {
 public:
  TypeOptionsVerification& operator[](TypeGenreVerification g) { return options_[Index(g)]; }
  TypeOptionsVerification operator[](TypeGenreVerification g) const { return options_[Index(g)]; }
  // "Options [OV_Globale] = [...]" for each kind.
  std::string Tracer(TCustomTraceur* traceur) const;

 private:
  static int Index(TypeGenreVerification g) { return static_cast<uint8_t>(g) < kNombreGenresVerification ? static_cast<int>(g) : 0; }
  TypeOptionsVerification options_[kNombreGenresVerification] = {kOptionsVerificationDefaut, kOptionsVerificationDefaut};
};

class TCustomVerifiable : public TListeObjetsInterfacable, public virtual IVerifiable, public virtual ITracable {
 public:
  TQ_CLASSE(TCustomVerifiable, TListeObjetsInterfacable)

  using TEvenementChangement = std::function<void(IVerifiable* sender)>;

  // The children (verifiables) are owned when possedeObjets is set.
  explicit TCustomVerifiable(bool possedeObjets, IInterface* controleur = nullptr)
      : TListeObjetsInterfacable(possedeObjets, controleur), delegue_(controleur != nullptr) {}

  int32_t QueryInterface(const TGUID& iid, void** out) override;

  // Switches the verification off.
  void TraiterErreurs(TOptionsVerification* options, TErreur* erreurs) override;
  TypeOptionsVerification GetOptions(TypeGenreVerification genre) override { return options_[genre]; }
  void SetOptions(TypeGenreVerification genre, TypeOptionsVerification options) override { options_[genre] = options; }
  bool GetVerificationActive() override { return active_; }
  // Calls OnChangement when the value changes.
  void SetVerificationActive(bool b) override;
  // On this object and every child.
  void AjouterOptions(TypeGenreVerification genre, TypeOptionsVerification options) override;
  void RetirerOptions(TypeGenreVerification genre, TypeOptionsVerification options) override;
  TErreur* Verifier(TOptionsVerification* options) override;

  void SetOnChangement(TEvenementChangement e) { onChangement_ = std::move(e); }

  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  // "VerificationActive", then one options line per kind.
  std::string TracerDonnees(TCustomTraceur* traceur) override;
  std::string TracerElements(uint8_t option, TCustomTraceur* traceur) override;
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  std::string GetTrace() override { return Tracer(0, nullptr); }

 private:
  IVerifiable* Enfant(int i) const { return dynamic_cast<IVerifiable*>(Item(i)); }

  bool delegue_;  // queries go to the controller
  bool active_ = true;
  bool tracable_ = true;
  TOptionsParGenre options_;
  TEvenementChangement onChangement_;
};

}  // namespace tq
