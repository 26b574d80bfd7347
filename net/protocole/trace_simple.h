// TTraceSimple: a levelled trace file. A line of level n is written while the
// trace's level is at least n; level 0 writes nothing and costs one compare.
// The file is appended to and kept open while the level is above 0 (the
// dispatch traces one line per record at level 3); any failure to open or
// write skips the line silently: tracing never fails its caller.
//
// The network trace "Reseau" is the communication components' trace; its
// level comes from the machine hive, "Software\Quorv Mentorade\Traces",
// value "Reseau" (0 or absent: off).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/core/format.h"

namespace tq {

class TTraceSimple {
 public:
  // inutilise is kept for the callers' signature.
  TTraceSimple(std::string nom, bool annoncer, int inutilise, bool horodatage, std::string fichier);
  ~TTraceSimple();
  TTraceSimple(const TTraceSimple&) = delete;
  TTraceSimple& operator=(const TTraceSimple&) = delete;

  const std::string& Nom() const { return nom_; }
  // An empty file name is asked of the path provider at the first line.
  const std::string& Fichier() const { return fichier_; }
  void SetFichier(std::string f);
  int Niveau() const { return niveau_; }
  int Indentation() const { return indentation_; }
  bool Horodatage() const { return horodatage_; }
  bool Annoncer() const { return annoncer_; }

  // A new level; announced ("Trace activée (n).") when it is at least 1.
  void Activer(int niveau);
  // "Trace désactivée." while the old level still holds, then level 0.
  void Desactiver();
  void AugmenterIndentation() { indentation_ += 2; }
  void DiminuerIndentation() {
    if (indentation_ >= 2) indentation_ -= 2;
  }

  bool Trace(int niveau) const { return niveau_ >= niveau && niveau_ > 0; }
  void TracerSelonNiveau(std::string_view texte, int niveau);
  // A malformed format skips the line.
  void TracerFormat(std::string_view format, std::initializer_list<TArgFormat> args, int niveau);
  void TracerAnnonce(std::string_view texte, bool drapeau, int niveau);
  // One line, whatever the level.
  void Ecrire(std::string_view texte);

 private:
  bool Ouvrir();
  void Fermer();

  std::string nom_;
  std::string fichier_;
  int niveau_ = 0;
  int indentation_ = 0;
  bool horodatage_;
  bool annoncer_;
  std::FILE* flux_ = nullptr;
};

// "<data folder>/<program name>.<suffixe>", the file of a trace of the
// program; empty without an application object.
std::string CheminTraceProgramme(std::string_view suffixe);

// The network trace, created on first use with its level read from the
// registry. Its file is "<data folder>/<program name>.Reseau.traces".
TTraceSimple& TraceReseau();
// Reads the level again from the registry and activates the trace with it.
void ActiverTraceReseauDepuisRegistre();

}  // namespace tq
