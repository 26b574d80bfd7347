// TEnsemble<E>: a set of the values of a small enumeration E (values 0 to 7),
// kept in one byte, bit n for the value n, as the system stores option sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tq {

template <class E>
struct TEnsemble {
  uint8_t Bits = 0;

  constexpr TEnsemble() = default;
  constexpr TEnsemble(std::initializer_list<E> valeurs) {
    for (E e : valeurs) Bits |= Bit(e);
  }
  static constexpr TEnsemble DepuisOctet(uint8_t octet) {
    TEnsemble s;
    s.Bits = octet;
    return s;
  }

  constexpr bool Contient(E e) const { return (Bits & Bit(e)) != 0; }
  constexpr bool EstVide() const { return Bits == 0; }
  constexpr TEnsemble operator+(TEnsemble o) const { return DepuisOctet(Bits | o.Bits); }
  constexpr TEnsemble operator-(TEnsemble o) const { return DepuisOctet(Bits & ~o.Bits); }
  constexpr TEnsemble operator*(TEnsemble o) const { return DepuisOctet(Bits & o.Bits); }
  friend constexpr bool operator==(TEnsemble a, TEnsemble b) { return a.Bits == b.Bits; }

 private:
  static constexpr uint8_t Bit(E e) { return static_cast<uint8_t>(1u << static_cast<unsigned>(e)); }
};

// "[a,b..d]": the members of s among the values 0 to nombre - 1, in order; a
// run of two or more consecutive members is written as its first name, ".."
// and its last name; runs are separated by ",". nom(E) gives a value's name.
template <class E, class Nom>
std::string TexteEnsemble(TEnsemble<E> s, int nombre, Nom nom) {
  std::string texte = "[";
  bool premier = true;
  for (int i = 0; i < nombre;) {
    if (!s.Contient(static_cast<E>(i))) {
      ++i;
      continue;
    }
    int fin = i;
    while (fin + 1 < nombre && s.Contient(static_cast<E>(fin + 1))) ++fin;
    if (!premier) texte += ",";
    premier = false;
    texte += nom(static_cast<E>(i));
    if (fin > i) texte += ".." + std::string(nom(static_cast<E>(fin)));
    i = fin + 1;
  }
  return texte + "]";
}

}  // namespace tq
