// TypeListeNumeros: a list of article numbers addressed from 1 that the SOAP
// layer and the business code fill with keys. Ajouter keeps the values
// ascending (unsigned) without duplicates; AjouterALaFin and
// InitialiserAvecValeurs append without ordering, and Trier restores it.
// The capacity grows and shrinks by 5 slots, so it is part of what a caller
// sees; the memory under it grows geometrically.
//
// Unlike the record it mirrors, a copy is a deep copy and the block is freed
// with the record. GetElement expects a position in 1..Nombre.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tq {

class TArrayOfNumero;

// The bisection of the number lists: the position (from 1) of valeur among
// the nombre ascending values, else of the first greater one, else nombre + 1.
int32_t ChercherPositionCardinal(const uint32_t* valeurs, int32_t nombre, uint32_t valeur);
// That position, and whether the value is there.
inline bool ChercherCardinal(const uint32_t* valeurs, int32_t nombre, uint32_t valeur, int32_t& position) {
  position = ChercherPositionCardinal(valeurs, nombre, valeur);
  return position <= nombre && valeurs[position - 1] == valeur;
}
// Sets the visible capacity of a malloc'd block of cardinals to nouvelle (0
// frees it), new slots zero-filled. The storage (reserve slots, all past the
// values zero) grows geometrically and shrinks only when far too large, so
// that a capacity that follows a small step still costs amortised constant
// time per value, as the typed arrays' memory does.
void ReallouerCardinaux(uint32_t*& bloc, int32_t& capacite, int32_t& reserve, int32_t nouvelle);

class TypeListeNumeros {
 public:
  TypeListeNumeros() = default;
  TypeListeNumeros(const TypeListeNumeros& autre) { Copier(autre, *this); }
  TypeListeNumeros(TypeListeNumeros&& autre) noexcept;
  TypeListeNumeros& operator=(const TypeListeNumeros& autre);
  TypeListeNumeros& operator=(TypeListeNumeros&& autre) noexcept;
  ~TypeListeNumeros() { Liberer(); }

  int32_t Capacite() const { return capacite_; }
  int32_t Nombre() const { return nombre_; }

  // Capacity 5, count 0, the block zero-filled.
  void Initialiser();
  // Frees the block; capacity and count 0.
  void Liberer();
  void Reinitialiser() {
    Liberer();
    Initialiser();
  }

  // The position of the value, else the one before which it would go (Nombre() + 1 at the end).
  int32_t ChercherPosition(uint32_t valeur) const { return ChercherPositionCardinal(bloc_, nombre_, valeur); }
  bool Chercher(uint32_t valeur, int32_t& position) const {
    return ChercherCardinal(bloc_, nombre_, valeur, position);
  }
  // At its sorted place unless present; true when added.
  bool Ajouter(uint32_t valeur);
  void AjouterALaFin(uint32_t valeur);
  // Nothing outside 1..Nombre.
  void SupprimerALaPosition(int32_t position);
  bool Supprimer(uint32_t valeur);
  // The destination gets the source's capacity, count and values.
  static void Copier(const TypeListeNumeros& source, TypeListeNumeros& destination);
  // A shorter list is smaller; lists of one count compare value by value.
  static int Comparer(const TypeListeNumeros& a, const TypeListeNumeros& b);
  void Trier();
  // Keeps the values the other (ascending) list holds; true when some remain.
  bool Intersection(const TypeListeNumeros& autre);

  uint32_t GetElement(int32_t position) const { return bloc_[position - 1]; }
  bool Contient(uint32_t valeur) const {
    int32_t position;
    return Chercher(valeur, position);
  }
  std::span<const uint32_t> Valeurs() const { return {bloc_, static_cast<size_t>(nombre_)}; }
  // As a TCardinalDynArray.
  void GetTableau(std::vector<uint32_t>& tableau) const { tableau.assign(Valeurs().begin(), Valeurs().end()); }
  // Empties the array, then adds every value to it (the array's own options apply).
  void VersArrayOfNumero(TArrayOfNumero& tableau) const;
  // Reinitialiser, then every element appended in its order.
  void DepuisArrayOfNumero(const TArrayOfNumero& tableau);
  // Capacity (n div 5 + 1) x 5, the values in their order.
  void InitialiserAvecValeurs(std::span<const uint32_t> valeurs);

 private:
  static constexpr int32_t kPas = 5;
  void Reallouer(int32_t capacite) { ReallouerCardinaux(bloc_, capacite_, reserve_, capacite); }

  int32_t capacite_ = 0;
  int32_t reserve_ = 0;
  int32_t nombre_ = 0;
  uint32_t* bloc_ = nullptr;
};

}  // namespace tq
