// Connection parameters of the network clients, one object per source (the
// registry, the command line), and the named collection of those sources
// with the one in use. The host derives the sources' classes.
#pragma once

#include <cstdint>
#include <string>

#include "base/containers/mappings.h"
#include "base/core/objet.h"

namespace tq {

class TParametresReseau : public TObject {
 public:
  TQ_CLASSE(TParametresReseau, TObject)
  // The host uses 1 for the registry and 2 for the command line.
  explicit TParametresReseau(uint8_t genre) : genre_(genre) {}
  ~TParametresReseau() override = default;

  uint8_t Genre() const { return genre_; }

  virtual void Initialiser() {}
  virtual void Lire() = 0;
  virtual void Ecrire() = 0;
  virtual void Appliquer() = 0;
  virtual bool EstValide() { return true; }

 private:
  uint8_t genre_;
};

// Owns the parameter objects it holds. Names are compared byte for byte.
class TMultiParametresReseau : public TObject {
 public:
  TQ_CLASSE(TMultiParametresReseau, TObject)
  TMultiParametresReseau() = default;
  ~TMultiParametresReseau() override;
  TMultiParametresReseau(const TMultiParametresReseau&) = delete;
  TMultiParametresReseau& operator=(const TMultiParametresReseau&) = delete;

  // Takes parametres when the name is not empty and not present yet; answers
  // whether it took it (otherwise the caller keeps it).
  bool Ajouter(const std::string& nom, TParametresReseau* parametres);
  // None for an empty or unknown name.
  TParametresReseau* Chercher(const std::string& nom) const;
  // Only a present name becomes current.
  void SetCourant(const std::string& nom);
  const std::string& GetNomCourant() const { return courant_; }
  TParametresReseau* GetCourant() const { return Chercher(courant_); }
  // False when no name is current.
  virtual bool EstValide();
  const MappingStringObject& Parametres() const { return parametres_; }

 private:
  MappingStringObject parametres_;
  std::string courant_;
};

}  // namespace tq
