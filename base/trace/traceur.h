// TCustomTraceur turns texts into trace lines (optional line number and time
// stamp, indentation by level, CR LF at the end), keeps them in a stream and
// hands each one to an optional event. TTraceurParDefaut holds the shared
// traceur used when a caller passes none. A traceur is used by one thread at a
// time and never raises on its own account.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/core/objet.h"
#include "base/flux/flux.h"
#include "base/meta/classes_finalisables.h"

namespace tq {

class TCustomTraceur : public TObject {
 public:
  TQ_CLASSE(TCustomTraceur, TObject)
  using TEvenementTrace = std::function<void(TCustomTraceur& traceur, const std::string& ligne)>;

  // Without a file name the lines go to a memory stream. A trace file is
  // appended to (created when missing) with other writers refused; when it
  // cannot be opened, a memory stream is used instead.
  explicit TCustomTraceur(const std::string& nomFichier = {});

  // Opens a section: the value alone (the name is not written).
  virtual std::string Debut(const std::string& nom, const std::string& valeur);
  // One trace entry; the finished text, empty when nothing was produced.
  virtual std::string Tracer(const std::string& texte);
  // printf-style formatting, then Tracer.
  std::string TracerFmt(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Closes a section: nothing here.
  virtual std::string Fin(const std::string& nom);
  // "nom = valeur".
  virtual std::string TracerValeur(const std::string& nom, const std::string& valeur);

  bool Actif() const { return actif_; }
  void SetActif(bool v) { actif_ = v; }
  int Niveau() const { return niveau_; }
  // A negative level is stored as 0.
  void SetNiveau(int n) { niveau_ = n < 0 ? 0 : n; }
  int LargeurIndentation() const { return largeurIndentation_; }
  void SetLargeurIndentation(int n) { largeurIndentation_ = n < 0 ? 0 : n; }
  TStream* Flux() const { return flux_.get(); }
  int NombreLignes() const { return nombreLignes_; }
  bool AvecNumeros() const { return avecNumeros_; }
  void SetAvecNumeros(bool v) { avecNumeros_ = v; }
  bool AvecHorodatage() const { return avecHorodatage_; }
  void SetAvecHorodatage(bool v) { avecHorodatage_ = v; }
  void SetOnTrace(TEvenementTrace e) { onTrace_ = std::move(e); }

 private:
  bool actif_ = true;
  int niveau_ = 0;
  int largeurIndentation_ = 2;
  std::unique_ptr<TStream> flux_;
  int nombreLignes_ = 0;
  bool avecNumeros_ = false;
  bool avecHorodatage_ = false;
  TEvenementTrace onTrace_;
};

// The shared default traceur (over a memory stream), created on first use
// and freed by the finalisation of the static classes.
class TTraceurParDefaut : public TClasseFinalisable<TTraceurParDefaut> {
 public:
  static TCustomTraceur* GetTraceur();
  static void Finaliser();
};

// Trace points of the sortable list headers; they do nothing.
inline void TraceVide(const std::string&, int) {}
inline void TraceVide2(const std::string&, int) {}

}  // namespace tq
