// The version record of the program, of the timetable server and of a stored
// base, compared on its first n components; and the 255-character short
// strings that go with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/chaines/chaine_courte.h"

namespace tq {

// 272 bytes as exchanged and stored: the name (length byte, 255 characters),
// then major, minor, release and build as unsigned 32-bit little-endian.
struct TypeVersion {
  Type_ChaineCourte255 Nom;
  uint32_t Majeur = 0;
  uint32_t Mineur = 0;
  uint32_t Release = 0;
  uint32_t Build = 0;
};
static_assert(sizeof(TypeVersion) == 272);
inline constexpr size_t kTailleVersion = 272;

void VersionVersOctets(const TypeVersion& v, uint8_t (&octets)[kTailleVersion]);
TypeVersion VersionDepuisOctets(const uint8_t (&octets)[kTailleVersion]);

// n counts the components compared from the major number; every comparison
// answers false for n < 1. VersionInferieure with n above 4 compares the first
// three components; the others compare at most four.
bool VersionInferieure(const TypeVersion& a, const TypeVersion& b, int n);
bool VersionInferieureOuEgale(const TypeVersion& a, const TypeVersion& b, int n);
bool VersionsEgales(const TypeVersion& a, const TypeVersion& b, int n);
bool VersionInferieureAuxNumeros(const TypeVersion& v, uint32_t majeur, uint32_t mineur, uint32_t release,
                                 uint32_t build, int n);
// v below majeur.mineur.release (the build number not compared).
inline bool VersionAvant(const TypeVersion& v, uint32_t majeur, uint32_t mineur, uint32_t release) {
  return VersionInferieureAuxNumeros(v, majeur, mineur, release, 0, 3);
}

// Against four numbers, on the components 0 to dernierIndice (above 3 counts
// as 3).
using TypeNumerosVersion = uint32_t[4];
bool VersionInferieureA(const TypeVersion& v, const TypeNumerosVersion& numeros, int dernierIndice);
bool VersionEgaleA(const TypeVersion& v, const TypeNumerosVersion& numeros, int dernierIndice);
bool VersionInferieureOuEgaleA(const TypeVersion& v, const TypeNumerosVersion& numeros, int dernierIndice);

// "name nom 7.0.2" with avecNom and a record name, else "7.0.2": the first n
// numbers (the build only for n = 4).
std::string VersionVersChaine(const TypeVersion& v, bool avecNom, int n, std::string_view nom);

std::string ChaineCourteVersChaine(const Type_ChaineCourte255& s);
// Zero-filled, then the first 255 characters of s.
Type_ChaineCourte255 ChaineVersChaineCourte(std::string_view s);
std::string ConcatenerChaineCourte(const Type_ChaineCourte255& courte, std::string_view s);
std::string ConcatenerChaineCourte(std::string_view s, const Type_ChaineCourte255& courte);
// Length or characters differ (the bytes after the characters play no part).
bool ChainesCourtesDifferentes(const Type_ChaineCourte255& a, const Type_ChaineCourte255& b);

}  // namespace tq
