/*
 * Formats trace entries, appends them to a stream and returns them to the caller. The other entry
 * methods end in Tracer, which alone numbers, stamps, indents and writes. The level is state that
 * callers change between entries. A shared instance is created on demand and can be created again
 * after finalisation.
 */
#include "base/trace/traceur.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "base/flux/flux_fichier.h"

namespace tq {

TCustomTraceur::TCustomTraceur(const std::string& nomFichier) {
  if (!nomFichier.empty()) {
    try {
      flux_ = std::make_unique<TFileStream>(nomFichier, fmOpenWrite | fmShareDenyWrite, true);
      flux_->Seek(0, soEnd);
    } catch (const Exception&) {
      flux_.reset();
    }
  }
  // Covers both no file name and a failed open, so a stream exists after construction.
  if (!flux_) flux_ = std::make_unique<TMemoryStream>();
}

std::string TCustomTraceur::Debut(const std::string&, const std::string& valeur) { return Tracer(valeur); }

std::string TCustomTraceur::Fin(const std::string&) { return {}; }

std::string TCustomTraceur::TracerValeur(const std::string& nom, const std::string& valeur) {
  return Tracer(nom + " = " + valeur);
}

std::string TCustomTraceur::TracerFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring call uses up its argument list, so it gets a copy and the real formatting keeps
  // the original.
  va_list copie;
  va_copy(copie, args);
  int n = std::vsnprintf(nullptr, 0, format, copie);
  va_end(copie);
  std::string texte(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(texte.data(), texte.size() + 1, format, args);
  va_end(args);
  return Tracer(texte);
}

std::string TCustomTraceur::Tracer(const std::string& texte) {
  std::string ligne;
  if (!actif_ || texte.empty()) return ligne;
  // Counts entries even when numbers are not shown; an entry of several lines counts once.
  ++nombreLignes_;
  if (avecNumeros_) {
    char numero[32];
    std::snprintf(numero, sizeof numero, "[ %5d ] ", nombreLignes_);
    ligne += numero;
  }
  if (avecHorodatage_) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char date[32];
    std::strftime(date, sizeof date, "%d/%m/%y %H:%M:%S", &local);
    ligne += date;
    ligne += " | ";
  }
  if (niveau_ == 0) {
    ligne += texte;
  } else {
    const std::string indentation(static_cast<size_t>(niveau_) * static_cast<size_t>(largeurIndentation_), ' ');
    ligne += indentation;
    // Each line inside the entry is indented: at level 2 and width 2, "a\r\nb" gets four blanks
    // before both a and b.
    for (size_t debut = 0;;) {
      size_t p = texte.find("\r\n", debut);
      ligne.append(texte, debut, p == std::string::npos ? std::string::npos : p + 2 - debut);
      if (p == std::string::npos) break;
      ligne += indentation;
      debut = p + 2;
    }
  }
  ligne += "\r\n";
  if (flux_) {
    try {
      flux_->WriteBuffer(ligne.data(), static_cast<int32_t>(ligne.size()));
    } catch (const Exception&) {
      // A full disk never stops the traced work.
    }
    // Reached after a failed write too, so the event still receives the line.
    if (onTrace_) onTrace_(*this, ligne);
  }
  return ligne;
}

namespace {
TCustomTraceur* gTraceur = nullptr;
}  // namespace

TCustomTraceur* TTraceurParDefaut::GetTraceur() {
  if (!gTraceur) {
    gTraceur = new TCustomTraceur;
    AjouterAFinaliser();
  }
  return gTraceur;
}

void TTraceurParDefaut::Finaliser() {
  delete gTraceur;
  // Resetting the pointer lets a later GetTraceur create and register a new instance.
  gTraceur = nullptr;
}

}  // namespace tq
