/*
 * Compares, stores and prints four-part version numbers. Comparisons go through one routine that
 * reads the numbers as an array from most to least significant, and the public variants only adapt
 * how the count or the operands are given. The byte conversions mirror each other over a fixed
 * 272-byte layout. The short-string functions at the end forward to the string library.
 */
#include "base/version/version.h"

#include <algorithm>
#include <cstring>

namespace tq {
namespace {

// The array order sets the significance: major first, build last.
void Numeros(const TypeVersion& v, uint32_t (&n)[4]) {
  n[0] = v.Majeur, n[1] = v.Mineur, n[2] = v.Release, n[3] = v.Build;
}

// -1, 0 or 1 over the first n (1 to 4) components.
int Comparer(const TypeVersion& a, const TypeVersion& b, int n) {
  uint32_t x[4], y[4];
  Numeros(a, x);
  Numeros(b, y);
  // The first difference decides: 7.0.2 against 7.1.0 gives -1 at the minor number, and the
  // release is never looked at. Callers must keep n within 4, the size of the arrays.
  for (int i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

TypeVersion DepuisNumeros(const uint32_t (&n)[4]) {
  TypeVersion v;
  v.Majeur = n[0], v.Mineur = n[1], v.Release = n[2], v.Build = n[3];
  return v;
}

void EcrireMot(uint8_t* o, uint32_t x) {
  // Shifting fixes the byte order on any machine: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(x >> (8 * i));
}
uint32_t LireMot(const uint8_t* o) {
  // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not land
  // in the sign bit of an int.
  return uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
}

}  // namespace

void VersionVersOctets(const TypeVersion& v, uint8_t (&octets)[kTailleVersion]) {
  // The name fills bytes 0 to 255, then four numbers of 4 bytes start at 256, 260, 264 and 268,
  // ending exactly at 272. VersionDepuisOctets reads the same offsets, so change both together.
  std::memcpy(octets, v.Nom.Octets, 256);
  EcrireMot(octets + 256, v.Majeur);
  EcrireMot(octets + 260, v.Mineur);
  EcrireMot(octets + 264, v.Release);
  EcrireMot(octets + 268, v.Build);
}

TypeVersion VersionDepuisOctets(const uint8_t (&octets)[kTailleVersion]) {
  TypeVersion v;
  std::memcpy(v.Nom.Octets, octets, 256);
  v.Majeur = LireMot(octets + 256);
  v.Mineur = LireMot(octets + 260);
  v.Release = LireMot(octets + 264);
  v.Build = LireMot(octets + 268);
  return v;
}

bool VersionInferieure(const TypeVersion& a, const TypeVersion& b, int n) {
  if (n < 1) return false;
  return Comparer(a, b, n > 4 ? 3 : n) < 0;
}

bool VersionInferieureOuEgale(const TypeVersion& a, const TypeVersion& b, int n) {
  if (n < 1) return false;
  return Comparer(a, b, std::min(n, 4)) <= 0;
}

bool VersionsEgales(const TypeVersion& a, const TypeVersion& b, int n) {
  if (n < 1) return false;
  return Comparer(a, b, std::min(n, 4)) == 0;
}

bool VersionInferieureAuxNumeros(const TypeVersion& v, uint32_t majeur, uint32_t mineur, uint32_t release,
                                 uint32_t build, int n) {
  return VersionInferieure(v, DepuisNumeros({majeur, mineur, release, build}), n);
}

bool VersionInferieureA(const TypeVersion& v, const TypeNumerosVersion& numeros, int dernierIndice) {
  // An index becomes a count by adding 1: index 2 compares three numbers. Capping at 3 first keeps
  // the count at 4 or less, so the rule for larger n never applies here.
  return dernierIndice >= 0 && VersionInferieure(v, DepuisNumeros(numeros), std::min(dernierIndice, 3) + 1);
}

bool VersionEgaleA(const TypeVersion& v, const TypeNumerosVersion& numeros, int dernierIndice) {
  return dernierIndice >= 0 && VersionsEgales(v, DepuisNumeros(numeros), std::min(dernierIndice, 3) + 1);
}

bool VersionInferieureOuEgaleA(const TypeVersion& v, const TypeNumerosVersion& numeros, int dernierIndice) {
  return dernierIndice >= 0 && VersionInferieureOuEgale(v, DepuisNumeros(numeros), std::min(dernierIndice, 3) + 1);
}

std::string VersionVersChaine(const TypeVersion& v, bool avecNom, int n, std::string_view nom) {
  std::string texte;
  // An empty record name also drops nom, leaving the numbers alone.
  if (avecNom && v.Nom.Longueur() > 0) {
    texte.append(v.Nom.Vue()).append(1, ' ').append(nom).append(1, ' ');
  }
  if (n >= 1) texte += std::to_string(v.Majeur);
  if (n >= 2) texte += '.' + std::to_string(v.Mineur);
  if (n >= 3) texte += '.' + std::to_string(v.Release);
  // Tests equality, unlike the lines above: n = 5 prints three numbers, as n = 3 does. With n
  // below 1 no number is printed.
  if (n == 4) texte += '.' + std::to_string(v.Build);
  return texte;
}

std::string ChaineCourteVersChaine(const Type_ChaineCourte255& s) { return ChaineCourte255VersChaine(s); }
Type_ChaineCourte255 ChaineVersChaineCourte(std::string_view s) { return ChaineVersChaineCourte255(s); }
std::string ConcatenerChaineCourte(const Type_ChaineCourte255& courte, std::string_view s) {
  return ChaineCourte255PlusChaine(courte, s);
}
std::string ConcatenerChaineCourte(std::string_view s, const Type_ChaineCourte255& courte) {
  return ChainePlusChaineCourte255(s, courte);
}
bool ChainesCourtesDifferentes(const Type_ChaineCourte255& a, const Type_ChaineCourte255& b) {
  return ChaineCourte255Differente(a, b);
}

}  // namespace tq
