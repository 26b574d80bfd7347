/*
 * Joins a file stream or memory stream to the formatter that reads and writes it, and frees them
 * together when the stream is owned. CreateFichier opens a file by name, with retries on request,
 * and CreateCopie builds on it to duplicate another file's stream. A file opened as a replacement
 * takes its name only at Valider. Valider, EnRemplacement and EstValide act through the file
 * stream and find none when the data is in memory.
 */
#include "net/fichiers/fichier_reseau.h"

#include <chrono>
#include <thread>

#include "base/core/format.h"
#include "base/fichiers/chemin.h"
#include "base/fichiers/fichier.h"
#include "base/flux/flux_fichier.h"
#include "base/serialisation/binary_formatter.h"

namespace tq {

TQ_RESSOURCE(FichierReseau, RS_CreationImpossible, "Impossible de créer le fichier %s");
TQ_RESSOURCE(FichierReseau, RS_PasUnFormatter, "La classe %s ne sait pas lire ni écrire un fichier.");

namespace {

// Pauses between the attempts of a retried opening: about 0.3 s in all,
// since openings run on the main thread.
constexpr int kPausesMs[] = {10, 20, 40, 80, 160};

}  // namespace

TFichierReseau::TFichierReseau(TStream* flux, bool possedeFlux, TClasse classe)
    : TObjetInterfacable(nullptr, false), flux_(flux ? flux : new TMemoryStream) {
  const bool possede = flux ? possedeFlux : true;
  formatter_ = CreerFormatter(classe, flux_, possede, this);
  // The destructor does not run when a constructor throws, so an owned stream has to be freed
  // here.
  if (!formatter_) {
    if (possede) delete flux_;
    throw Exception(Formater(ChargerRessource(FichierReseau_RS_PasUnFormatter), {classe ? classe->Nom : "nil"}));
  }
  // From here on, failed reads and writes show in the values returned, which callers must check.
  formatter_->SetLeverExceptions(false);
}

// flux_ is not deleted here: its ownership was passed to the formatter at creation.
TFichierReseau::~TFichierReseau() { delete formatter_; }

bool TFichierReseau::ChercherInterface(const TGUID& iid, void** out) {
  *out = nullptr;
  // Depends on the formatter class chosen at creation: one without this interface makes the
  // request fail.
  if (iid == IBinaryFormatter::IID) {
    // Counted on the file, like every reference to the inner formatter.
    if (auto* b = dynamic_cast<IBinaryFormatter*>(formatter_)) *out = b;
    return *out != nullptr;
  }
  return ChercherParmi<IFormatter>(this, iid, out) || TObjetInterfacable::ChercherInterface(iid, out);
}

// A value outside the enumeration falls to the default and opens read-only.
TModeFichier TFichierReseau::DroitsOuverture(TypeModeOuvertureFichier mode) {
  switch (mode) {
    case GOF_LectureSeule: return fmOpenRead | fmShareDenyNone;
    case GOF_LectureEcriture: return fmOpenReadWrite | fmShareDenyWrite;
    case GOF_LectureEcritureExclusive: return fmOpenReadWrite | fmShareExclusive;
    case GOF_Aucun:
    case GOF_LectureSeuleExclusive:
    default: return fmOpenRead | fmShareDenyWrite;
  }
}

TFichierReseau* TFichierReseau::CreateFichier(const std::string& nom, TypeModeOuvertureFichier mode, TClasse classe,
                                              bool creerSiAbsent, bool remplacerExistant, bool reessayer) {
  // Tested before the loop, so a missing file fails at once and is not retried.
  if (!creerSiAbsent && !TFile::Existe(nom))
    throw EFCreateError(Formater(ChargerRessource(FichierReseau_RS_CreationImpossible), {TPath::Developper(nom)}));
  const TModeFichier mot = DroitsOuverture(mode);
  // At most six attempts, with pauses of 10, 20, 40, 80 and 160 ms between them; the sixth failure
  // is raised. The test on essai also keeps the index within kPausesMs.
  for (size_t essai = 0;; ++essai) {
    try {
      // The old file stays whole under its name until the replacement is
      // committed: nothing is moved aside, so nothing has to be put back.
      TFileStream* flux = remplacerExistant && TFile::Existe(nom) ? new TFileStream(nom, mot, TRemplacerFichier{})
                                                                   : new TFileStream(nom, mot, creerSiAbsent);
      // The constructor frees flux when it fails, so the next attempt does not meet a file still
      // held open by this one.
      return Nouveau<TFichierReseau>(flux, true, classe);
    } catch (...) {
      if (!reessayer || essai >= std::size(kPausesMs)) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPausesMs[essai]));
  }
}

TFichierReseau* TFichierReseau::CreateCopie(TFichierReseau& source, const std::string& nom,
                                            TypeModeOuvertureFichier mode, bool creerSiAbsent, bool remplacerExistant,
                                            bool reessayer, TClasse classe) {
  // Opened before source is read; a failure here leaves the source's position as it was.
  TFichierReseau* copie = CreateFichier(nom, mode, classe ? classe : source.Formatter()->ClassType(), creerSiAbsent,
                                        remplacerExistant, reessayer);
  try {
    TStream* origine = source.GetFlux();
    if (origine && origine->Size() >= 1) {
      // Copying moves the source's position, so it is saved here and put back on both paths,
      // success and exception.
      const int64_t position = origine->Position();
      copie->flux_->SetPosition(0);
      try {
        copie->flux_->CopyFrom(*origine, 0);
      } catch (...) {
        origine->SetPosition(position);
        throw;
      }
      origine->SetPosition(position);
    }
    // Inside the try, so a failed commit also deletes the copy, and the uncommitted replacement
    // leaves the old file under its name.
    if (copie->EnRemplacement()) copie->Valider();
  } catch (...) {
    delete copie;
    throw;
  }
  return copie;
}

// Null for any other kind of stream, which the methods below take as having no file to check or
// commit.
TFileStream* TFichierReseau::FluxFichier() const { return dynamic_cast<TFileStream*>(flux_); }

bool TFichierReseau::EstValide(const TFichierReseau* fichier) {
  TFileStream* flux = fichier ? fichier->FluxFichier() : nullptr;
  return flux && flux->EstValide();
}

void TFichierReseau::Valider() {
  if (TFileStream* flux = FluxFichier()) flux->Valider();
}

bool TFichierReseau::EnRemplacement() const {
  TFileStream* flux = FluxFichier();
  return flux && flux->EnRemplacement();
}

}  // namespace tq
