// TFichierReseau: a base file, or a stream in memory, seen as a formatter.
// Its holder reads and writes it through IFormatter (and IBinaryFormatter
// when its formatter class has one) without knowing which class does the
// work. Opening by name carries the policy of the base files: the open mode,
// creation of a missing file on request, safe replacement, bounded retries.
//
// The file is created with free-at-zero clear: its owner frees it. Its inner
// formatter counts every reference on the file, and an interface asked of
// the inner formatter is the file's. Short reads and writes answer -1 and
// raise nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/objet_interfacable.h"
#include "base/serialisation/custom_formatter.h"

namespace tq {

class TFileStream;

// One byte.
enum TypeModeOuvertureFichier : uint8_t {
  GOF_Aucun = 0,                     // read-only, others may only read
  GOF_LectureSeule = 1,              // read-only, others may read and write
  GOF_LectureEcriture = 2,           // read-write, others may only read
  GOF_LectureEcritureExclusive = 3,  // read-write, nobody else may open it
  GOF_LectureSeuleExclusive = 4,     // read-only, others may only read
};
using TModeOuvertureFichierDynArray = std::vector<TypeModeOuvertureFichier>;

class TFichierReseau : public TObjetInterfacable, public virtual IFormatter {
 public:
  TQ_CLASSE(TFichierReseau, TObjetInterfacable)

  // Over flux (a new empty memory stream, owned, when none; else owned when
  // possedeFlux), with an inner formatter of classe (a formatter class).
  // Raises Exception when classe cannot make one (the stream is then freed
  // when owned).
  TFichierReseau(TStream* flux, bool possedeFlux, TClasse classe);
  ~TFichierReseau() override;

  // Opens nom with mode. A missing file raises EFCreateError "Impossible de
  // créer le fichier <full path>" unless creerSiAbsent, which creates it
  // empty. With remplacerExistant an existing file is replaced: the new file
  // starts empty, nom keeps its old content until Valider, and a file freed
  // before Valider leaves nom as it was. With reessayer, a failed opening is
  // tried again for at most about half a second. Open failures raise the
  // file stream's exceptions (EFOpenError, EFCreateError).
  static TFichierReseau* CreateFichier(const std::string& nom, TypeModeOuvertureFichier mode, TClasse classe,
                                       bool creerSiAbsent, bool remplacerExistant, bool reessayer);
  // CreateFichier with classe, or source's formatter class when none, then
  // the whole of source's stream written from the file's start (bytes of a
  // longer existing file beyond the copy are kept); a replacement is
  // committed. source's position is kept.
  static TFichierReseau* CreateCopie(TFichierReseau& source, const std::string& nom, TypeModeOuvertureFichier mode,
                                     bool creerSiAbsent, bool remplacerExistant, bool reessayer,
                                     TClasse classe = nullptr);
  // The open word (access and sharing) of a mode.
  static TModeFichier DroitsOuverture(TypeModeOuvertureFichier mode);
  // True when fichier is over a file still open on the file its name gives;
  // false for none, a memory stream, a deleted or replaced file.
  static bool EstValide(const TFichierReseau* fichier);

  // Flushes the file to disk (EWriteError when it fails); a replacement
  // then takes the place of its name, the locks of the mode held throughout,
  // and the file goes on there. Raises EFCreateError, the old file kept, when
  // the replacement cannot be committed or a write to it fell short. Nothing
  // for a memory stream. A file opened with remplacerExistant must be
  // committed, or its content is lost when it is freed.
  void Valider();
  // Opened with remplacerExistant and not yet committed.
  bool EnRemplacement() const;

  TCustomFormatter* Formatter() const { return formatter_; }
  TStream* Flux() const { return flux_; }

  // ---- IFormatter, by the inner formatter
  void EcrireObjet(IInterface* objet, TClasseFormat format) override { formatter_->EcrireObjet(objet, format); }
  Ref<IInterface> LireObjet(TClasseFormat format) override { return formatter_->LireObjet(format); }
  void EcrireObjetNatif(TObject* objet, TClasseFormat format) override { formatter_->EcrireObjetNatif(objet, format); }
  TObject* LireObjetNatif(TClasseFormat format) override { return formatter_->LireObjetNatif(format); }
  int32_t EcrireBooleen(bool v) override { return formatter_->EcrireBooleen(v); }
  int32_t LireBooleen(bool& v) override { return formatter_->LireBooleen(v); }
  int32_t EcrireCaractere(char v) override { return formatter_->EcrireCaractere(v); }
  int32_t LireCaractere(char& v) override { return formatter_->LireCaractere(v); }
  int32_t EcrireShortInt(int8_t v) override { return formatter_->EcrireShortInt(v); }
  int32_t LireShortInt(int8_t& v) override { return formatter_->LireShortInt(v); }
  int32_t EcrireSmallInt(int16_t v) override { return formatter_->EcrireSmallInt(v); }
  int32_t LireSmallInt(int16_t& v) override { return formatter_->LireSmallInt(v); }
  int32_t EcrireInteger(int32_t v) override { return formatter_->EcrireInteger(v); }
  int32_t LireInteger(int32_t& v) override { return formatter_->LireInteger(v); }
  int32_t EcrireInt64(int64_t v) override { return formatter_->EcrireInt64(v); }
  int32_t LireInt64(int64_t& v) override { return formatter_->LireInt64(v); }
  int32_t EcrireOctet(uint8_t v) override { return formatter_->EcrireOctet(v); }
  int32_t LireOctet(uint8_t& v) override { return formatter_->LireOctet(v); }
  int32_t EcrireWord(uint16_t v) override { return formatter_->EcrireWord(v); }
  int32_t LireWord(uint16_t& v) override { return formatter_->LireWord(v); }
  int32_t EcrireCardinal(uint32_t v) override { return formatter_->EcrireCardinal(v); }
  int32_t LireCardinal(uint32_t& v) override { return formatter_->LireCardinal(v); }
  int32_t EcrireDouble(double v) override { return formatter_->EcrireDouble(v); }
  int32_t LireDouble(double& v) override { return formatter_->LireDouble(v); }
  int32_t EcrireExtended(long double v) override { return formatter_->EcrireExtended(v); }
  int32_t LireExtended(long double& v) override { return formatter_->LireExtended(v); }
  int32_t EcrireChaine(const std::string& v) override { return formatter_->EcrireChaine(v); }
  int32_t LireChaine(std::string& v) override { return formatter_->LireChaine(v); }
  int32_t EcrireWideString(const std::u16string& v) override { return formatter_->EcrireWideString(v); }
  int32_t LireWideString(std::u16string& v) override { return formatter_->LireWideString(v); }
  int32_t EcrireClasse(TClasse v) override { return formatter_->EcrireClasse(v); }
  int32_t LireClasse(TClasse& v) override { return formatter_->LireClasse(v); }
  int32_t EcrireGuid(const TGUID& v) override { return formatter_->EcrireGuid(v); }
  int32_t LireGuid(TGUID& v) override { return formatter_->LireGuid(v); }
  int32_t EcrireDebutBloc(const std::string& nom) override { return formatter_->EcrireDebutBloc(nom); }
  int32_t LireDebutBloc(std::string& nom) override { return formatter_->LireDebutBloc(nom); }
  int32_t EcrireFinBloc() override { return formatter_->EcrireFinBloc(); }
  int32_t LireFinBloc() override { return formatter_->LireFinBloc(); }
  TStream* GetFlux() override { return formatter_->GetFlux(); }
  void SetClassesPermises(std::vector<TClasse> racines) override { formatter_->SetClassesPermises(std::move(racines)); }
  void RestreindreClasses(std::vector<TClasse> racines) override { formatter_->RestreindreClasses(std::move(racines)); }
  void RetablirClasses() override { formatter_->RetablirClasses(); }

 protected:
  // IFormatter is the file's own; IBinaryFormatter is the inner formatter's.
  bool ChercherInterface(const TGUID& iid, void** out) override;

 private:
  TFileStream* FluxFichier() const;

  TStream* flux_;
  TCustomFormatter* formatter_ = nullptr;
};

}  // namespace tq
