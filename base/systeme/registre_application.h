// The application-wide registry object and the settings kept through it: the
// application's root key R ("Software\Quorv Mentorade\<name>\<major>.<minor>\"),
// session values and the recent bases under R + "Session" in the machine
// hive, and the saved placement of windows under R + "Windows" in the user
// hive. Every routine does nothing (or reads empty) before InitialiserRegistre.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/systeme/registre.h"
#include "base/version/version.h"

namespace tq {

namespace registre {

// Reads and writes of one value by full key path. A read empties the text
// first, so it is empty on failure.
class TRegistre : public TErreurRegistre {
 public:
  void EcrireChaineMachine(const std::string& chemin, const std::string& nom, const std::string& texte);
  void EcrireChaineUtilisateur(const std::string& chemin, const std::string& nom, const std::string& texte);
  void LireChaineMachine(const std::string& chemin, const std::string& nom, std::string& texte);
  void LireChaineUtilisateur(const std::string& chemin, const std::string& nom, std::string& texte);
};

}  // namespace registre

// What the placement routines need of a window; the user interface gives one
// per form.
struct TRectangle {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Largeur() const { return Right - Left; }
  int32_t Hauteur() const { return Bottom - Top; }
};

class TFichePlacable {
 public:
  virtual ~TFichePlacable() = default;
  virtual std::string NomClasse() const = 0;
  // The normal rectangle and whether the window is maximised, from the system.
  virtual void LirePlacement(TRectangle& normal, bool& maximisee) const = 0;
  // True when the system accepted the placement.
  virtual bool AppliquerPlacement(const TRectangle& normal, bool maximisee) = 0;
  virtual TRectangle Limites() const = 0;
  virtual void Deplacer(int32_t left, int32_t top) = 0;
  virtual TRectangle Bureau() const = 0;
  virtual TRectangle Ecran() const = 0;
  // The form to centre on: the main form, or for mode 7 the owner when it is
  // a form; false when there is none.
  virtual bool FicheDeReference(int mode, TRectangle& r) const = 0;
};

// Gives the application's version record.
using TLireVersionApplication = std::function<TypeVersion()>;

void InitialiserRegistre(const TLireVersionApplication& version, int maximum);
void LibererRegistre();
registre::TRegistre* Registre();  // nullptr before InitialiserRegistre
const std::string& RacineApplication();

void LireNombreBasesMemorisees(int maximum);
void EcrireNombreBasesMemorisees(int nombre);
int NombreBasesMemorisees();

void EcrireValeurSession(const std::string& nom, const std::string& texte);
// The machine value, else the user value; answers whether the last read succeeded.
bool LireValeurSession(const std::string& nom, std::string& texte);
bool LireBaseRecente(int n, std::string& texte);
// Puts the file first in the list of 20 recent bases.
void EnregistrerBaseRecente(const std::string& fichier);
// The most recent base, or a mask "<folder>*<extension>" when there is none
// usable (empty instead when videSiDefaut).
void DerniereBaseOuMasque(std::string extension, const std::string& dossier, bool videSiDefaut,
                          std::string& chemin);

void SauverPositionFiche(const TFichePlacable& fiche, const std::vector<std::string>& sousCles,
                         const std::string& suffixe);
// Mode: 0 designed, 1 to 3 default, 4 screen centre, 5 desktop centre, 6 main
// form centre, 7 owner centre. True when a stored placement was applied.
bool RestaurerPositionFiche(TFichePlacable& fiche, int mode, const std::vector<std::string>& sousCles,
                            const std::string& suffixe);

}  // namespace tq
