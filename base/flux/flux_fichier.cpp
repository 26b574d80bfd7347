/*
 * Puts the TStream interface over a TFichierPartage, which does the opening, locking and
 * replacing. Its failure codes become exceptions here, carrying the file name and the system's
 * reason. A replacement stream must end with Valider to take effect, and a short write noted by
 * Write makes that call fail.
 */
#include "base/flux/flux_fichier.h"

#include <cerrno>
#include <cstdio>

#include "base/text/nom_systeme.h"

namespace tq {

TQ_RESSOURCE(FluxFichier, RS_OuvertureImpossible, "Impossible d'ouvrir le fichier ");
TQ_RESSOURCE(FluxFichier, RS_CreationImpossible, "Impossible de créer le fichier ");
TQ_RESSOURCE(FluxFichier, RS_PartageRefuse, "Le fichier est utilisé par un autre processus.");

TFileStream::TFileStream(const std::string& nom, TModeFichier mode, bool creerSiAbsent) : nom_(nom) {
  if (!fichier_.Ouvrir(NomSysteme(nom), mode, creerSiAbsent)) Echouer(mode);
}

TFileStream::TFileStream(const std::string& nom, TModeFichier mode, TRemplacerFichier) : nom_(nom) {
  // fmCreate is added only to make Echouer raise EFCreateError.
  if (!fichier_.OuvrirRemplacement(NomSysteme(nom), mode)) Echouer(static_cast<TModeFichier>(mode | fmCreate));
}

void TFileStream::Echouer(TModeFichier mode) {
  std::string raison = fichier_.Echec() == TEchecOuverture::Partage ? ChargerRessource(FluxFichier_RS_PartageRefuse)
                                                                     : MessageSysteme(fichier_.CodeErreur());
  // The high byte of the mode tells creation apart; access and sharing sit in the low byte.
  if ((mode & 0xFF00) == fmCreate)
    throw EFCreateError(ChargerRessource(FluxFichier_RS_CreationImpossible) + nom_ + ". " + raison);
  throw EFOpenError(ChargerRessource(FluxFichier_RS_OuvertureImpossible) + nom_ + ". " + raison);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  int64_t n = fichier_.Lire(buffer, count);
  // A failed read looks like the end of the file; ReadBuffer turns it into EReadError.
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  int64_t n = fichier_.Ecrire(buffer, count);
  // Only the first failure is kept, for Valider to report. EIO stands in when errno is 0, because
  // 0 means no failure.
  if (n < count && echecEcriture_ == 0 && fichier_.EnRemplacement()) echecEcriture_ = errno ? errno : EIO;
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

void TFileStream::Valider() {
  // Read beforehand, since Fermer or Valider may end the replacement and the choice of exception
  // below depends on it.
  const bool remplacement = fichier_.EnRemplacement();
  int e = echecEcriture_;
  if (e != 0)
    fichier_.Fermer();  // deletes the replacement: what it holds is not whole
  else if (!fichier_.Valider())
    e = fichier_.CodeErreur();
  if (e == 0) return;
  if (!remplacement) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture) + " " + nom_ + ". " + MessageSysteme(e));
  throw EFCreateError(ChargerRessource(FluxFichier_RS_CreationImpossible) + nom_ + ". " + MessageSysteme(e));
}

void TFileStream::RemplacerContenu(const void* octets, int64_t n) {
  if (!fichier_.RemplacerContenu(octets, n))
    throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture) + " " + nom_ + ". " + MessageSysteme(fichier_.CodeErreur()));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  int64_t p = fichier_.Positionner(offset, whence);
  // A refused move answers the position where the file still stands, not an error.
  return p < 0 ? fichier_.Positionner(0, SEEK_CUR) : p;
}

void TFileStream::SetSize(int64_t taille) {
  if (!fichier_.Tronquer(taille < 0 ? 0 : taille)) throw EWriteError(ChargerRessource(Flux_RS_ErreurEcriture));
  // Truncating does not move the file position, so one left past the new end is brought back to
  // it.
  if (Position() > taille) Seek(0, soEnd);
}

}  // namespace tq
