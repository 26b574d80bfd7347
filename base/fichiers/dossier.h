// TDirectory: creating, listing, copying and deleting folders. Recursive
// operations never enter a symbolic link to a folder, and stop descending
// below a fixed depth.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tq {

// A deletion failure: its text and the failures that came with it.
struct TErreurSuppression {
  std::string Message;
  std::vector<TErreurSuppression> Enfants;
};
using TResultatSuppression = std::optional<TErreurSuppression>;  // empty: success

class TDirectory {
 public:
  // False for an empty name; otherwise creates the folder and its missing
  // parents and answers whether the path exists afterwards.
  static bool Creer(const std::string& dossier);
  static bool Existe(const std::string& dossier);
  // The names of the files directly in the folder, sorted; no sub-folders.
  static std::vector<std::string> ListerFichiers(const std::string& dossier);
  static int NombreFichiers(const std::string& dossier);
  // Files of the folder and of its sub-folders, those named ".*" skipped.
  static int NombreFichiersRecursif(const std::string& dossier);
  // Copies the files into destination and sub-folders (except ".*") into its
  // sub-folders of the same name; never overwrites. progression, when given,
  // is called once per copied file. With creerDossiers a destination is also
  // made for a source that holds only sub-folders.
  static void CopierFichiers(const std::string& source, const std::string& destination,
                             const std::function<void()>& progression, bool creerDossiers);
  // Deletes the entries matching the mask, sub-folders with their content;
  // the first failure ends the scan and is answered.
  static TResultatSuppression SupprimerFichiers(const std::string& dossier, const std::string& masque);
  // With avecFichiers, the content first; then the folder itself. A failure
  // to remove the folder is added under the content's failure, if any.
  static TResultatSuppression Supprimer(const std::string& dossier, bool avecFichiers);
};

}  // namespace tq
