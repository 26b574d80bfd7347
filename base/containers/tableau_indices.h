// TTableauIndices: a serialisable growable array of 32-bit values addressed
// from 1 that can be kept ascending (AjouterTrie); its block grows and
// shrinks by whole steps. On a stream it is its count and its values, with
// no inherited field; a count that the rest of the stream cannot hold is a
// damaged stream. Element expects a position in 1..Nombre.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/liste_numeros.h"
#include "base/serialisation/objet_serialisable.h"

namespace tq {

// Attaches TInstanciateurTableauIndices as the class's one IInstanciateur.
class TMetaClasseTableauIndices : public TMetaClasseSerialisable {
 public:
  void DeclarerInstanciateurs(IMetaInfo* meta) const override;

 protected:
  ~TMetaClasseTableauIndices() = default;
};

class TTableauIndices : public TObjetSerialisable {
 public:
  using MetaClasse = TMetaClasseTableauIndices;
  TQ_CLASSE_SERIALISABLE(TTableauIndices, TObjetSerialisable)

  static constexpr int32_t kPasDefaut = 16;

  // The family's constructor; the step is the default one.
  explicit TTableauIndices(bool temporaire = false, IInterface* conteneur = nullptr, bool libererAZero = true)
      : TObjetSerialisable(temporaire, conteneur, libererAZero) {}
  ~TTableauIndices() override { Vider(); }

  // Empty; not temporary, not freed at reference count zero, no container.
  // A step below 1 is the default one.
  static TTableauIndices* Create(int32_t pas = kPasDefaut);

  int32_t Capacite() const { return capacite_; }
  int32_t Nombre() const { return nombre_; }
  int32_t Pas() const { return pas_; }
  uint32_t Element(int32_t position) const { return bloc_[position - 1]; }
  std::span<const uint32_t> Valeurs() const { return {bloc_, static_cast<size_t>(nombre_)}; }

  // Frees the block; capacity and count 0.
  void Vider();
  // Values compared unsigned; as for TypeListeNumeros.
  int32_t ChercherPosition(uint32_t valeur) const { return ChercherPositionCardinal(bloc_, nombre_, valeur); }
  bool Chercher(uint32_t valeur, int32_t& position) const {
    return ChercherCardinal(bloc_, nombre_, valeur, position);
  }
  // At its sorted place unless present; true when added.
  bool AjouterTrie(uint32_t valeur);
  void Ajouter(uint32_t valeur);
  // Position 0 (or below) does nothing and answers false. A position beyond
  // the count extends the count to it, the positions in between holding 0;
  // otherwise the values from the position move up.
  bool Inserer(uint32_t valeur, int32_t position);
  // Nothing outside 1..Nombre.
  void SupprimerALaPosition(int32_t position);
  bool SupprimerValeur(uint32_t valeur);
  // The other's capacity, count and values; the step stays.
  void Assigner(const TTableauIndices& autre);

  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // On a damaged stream (EFluxEndommage, EReadError) the array is left empty.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  // Grows by whole steps until the block holds n values.
  void Contenir(int32_t n);

  int32_t capacite_ = 0;
  int32_t reserve_ = 0;
  int32_t nombre_ = 0;
  int32_t pas_ = kPasDefaut;
  uint32_t* bloc_ = nullptr;
};

// Creates a TTableauIndices with the default step.
class TInstanciateurTableauIndices : public TCustomInstanciateur {
 public:
  TQ_CLASSE(TInstanciateurTableauIndices, TCustomInstanciateur)
  using TCustomInstanciateur::TCustomInstanciateur;
  TObject* Instancier() override { return TTableauIndices::Create(TTableauIndices::kPasDefaut); }
};

}  // namespace tq
