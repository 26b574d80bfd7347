// TGestionnaireFichier: one file-level operation on a timetable base: close
// it, save it, save it under a new name, or examine a base file before it is
// opened (its format and version, the "_ancien" copies, the versioned backup
// of an older layout, the companions that layout no longer uses). Short-lived,
// made through CreerGestionnaireFichier and freed by its caller; the base is
// not owned.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet.h"
#include "base/core/ressources.h"
#include "base/version/version.h"

namespace tq {

class TNetBase;

TQ_RESSOURCE(GestionnaireFichier, RS_EcritureFichierEnErreur, "Ecriture du fichier en erreur");

class TGestionnaireFichier : public TObject {
 public:
  TQ_CLASSE(TGestionnaireFichier, TObject)
  // With a file name, examines that file at once (see Examiner).
  TGestionnaireFichier(const std::string& nomFichier, TNetBase* base);
  ~TGestionnaireFichier() override;

  // The "_ancien" checks; the current folder is left alone.
  virtual void AvantOuverture();
  // With drapeau, frees the base's parameters. Without it, a ".smp" base of
  // the older parameter layout (state 3) must be saved under a new name in
  // its folder, else EExceptionAbandonLecture.
  virtual void VerifierFormatOuverture(bool drapeau);
  // In state 3: the base file and its companions copied to the name with
  // "_V_<major>_<minor>_<release>" before the extension, the version that
  // last wrote the file. A failed copy raises EExceptionNet.
  virtual void CopierVersionPrecedente();
  // ".DIS" below 4.0.99, ".RLP" below 7.0.0 (the last-written version),
  // deleted when present; nothing reported.
  virtual void SupprimerFichiersObsoletes();
  // The base's own write (atomic); a failure raises EExceptionEcritureFichier.
  virtual void EcrireFichier();
  virtual void MarquerEnregistree();
  // The base's file component: loaded, the file's name and folder.
  virtual void SignalerFichierCharge();

  // The flag of failed examination set, then cleared once the file is
  // accepted; a refusal is shown in a box (close only), never raised.
  void Examiner();
  // The base's current file name, its header read again into the format and
  // version.
  void AdopterFichierBase(TNetBase* base);
  // Switches the verification off and frees the parameters when the file
  // component says loaded, then frees the application's slot of the base.
  bool Fermer();
  // Closes the base of the current base index; the flag has no effect.
  static bool FermerBaseCourante(bool drapeau = false);
  // Writes the base; only after success are state 0 sent to the data server
  // and the work session marked saved. A failure is shown, answers false and
  // leaves the base open and unchanged.
  bool Enregistrer();
  bool EnregistrerSousDansDossier(const std::string& dossier);
  // The old-copy suffix "_ancien.tvq": the copy of a base, or the base of a
  // copy, must not be open elsewhere (EExceptionNet).
  void VerifierFichiersAnciens();

  const std::string& NomFichier() const { return nomFichier_; }
  TClasse ClasseFormatter() const { return classeFormatter_; }
  const TypeVersion& Version() const { return version_; }
  bool EchecExamen() const { return echecExamen_ != 0; }
  TNetBase* Base() const { return base_; }

  // The name of the versioned backup of nomFichier written by version.
  static std::string NomVersionPrecedente(const std::string& nomFichier, const TypeVersion& version);

 private:
  std::string nomFichier_;
  TClasse classeFormatter_ = nullptr;
  TypeVersion version_{};
  uint8_t echecExamen_ = 0;
  TNetBase* base_ = nullptr;
};

// The application's way of making a file manager; the default makes a
// TGestionnaireFichier. Installing none restores it.
using TFabriqueGestionnaireFichier = TGestionnaireFichier* (*)(const std::string& nomFichier, TNetBase* base);
void InstallerFabriqueGestionnaireFichier(TFabriqueGestionnaireFichier fabrique);
TGestionnaireFichier* CreerGestionnaireFichier(const std::string& nomFichier, TNetBase* base);

}  // namespace tq
