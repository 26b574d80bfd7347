/*
 * Resolves users between scrambled identifier, number and login name, and packs a group-or-user
 * designation into its compact stored form and back. Assigning a reference fills its identifier
 * and number together through the user base. Later uses of the number go through
 * GetNumeroReferenceUtilisateur, which checks the cached value and may replace it even in a const
 * reference. The designation conversions branch on Genre and leave the User case to the reference
 * functions.
 */
#include "replica/parameters/designation_utilisateur.h"

#include <algorithm>
#include <cstring>

#include "base/core/format.h"
#include "base/resultats/resultat.h"
#include "base/text/collation.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

// ---- user references ---------------------------------------------------------------

void AffecterReferenceUtilisateur(TypeReferenceUtilisateur& reference, const TypeIdentifiantCrypte& identifiant) {
  reference.Identifiant = identifiant;
  reference.Numero = BaseUtilisateurs().GetNumeroUtilisateurDIdentifiant(identifiant);
}

void AffecterReferenceUtilisateurParNumero(TypeReferenceUtilisateur& reference, uint32_t numero) {
  // An unknown number is kept as given; the next GetNumeroReferenceUtilisateur finds no user for
  // it and replaces it from the identifier.
  reference.Numero = numero;
  reference.Identifiant = BaseUtilisateurs().GetIdentifiantUtilisateurDeNumero(numero);
}

void AffecterReferenceUtilisateurParNom(TypeReferenceUtilisateur& reference, std::string_view nom) {
  AffecterReferenceUtilisateur(reference, CrypterIdentifiant(nom));
}

void CopierReferenceUtilisateur(const TypeReferenceUtilisateur& reference, TypeIdentifiantCrypte& identifiant) {
  identifiant = reference.Identifiant;
}

uint32_t GetNumeroReferenceUtilisateur(const TypeReferenceUtilisateur& reference) {
  const TBaseUtilisateurs& base = BaseUtilisateurs();
  // The cached number is checked against the user base at each call; 0 means none is cached and
  // goes straight to the identifier lookup.
  if (reference.Numero != 0 && base.ExisteNumeroUtilisateur(reference.Numero)) return reference.Numero;
  // A number whose user is gone is forgotten: another user may get it.
  reference.Numero = base.GetNumeroUtilisateurDIdentifiant(reference.Identifiant);
  return reference.Numero;
}

std::string ConvertirReferenceUtilisateurEnTexte(const TypeReferenceUtilisateur& reference) {
  // An all-zero field (a record never given an owner) scrambles no name: it
  // is nobody, as the scrambled empty name is.
  const auto& octets = reference.Identifiant;
  if (std::all_of(octets.begin(), octets.end(), [](auto o) { return o == 0; })) return {};
  return DecrypterIdentifiant(reference.Identifiant);
}

bool SontEgalesReferencesUtilisateur(const TypeReferenceUtilisateur& a, const TypeReferenceUtilisateur& b) {
  const uint32_t na = GetNumeroReferenceUtilisateur(a), nb = GetNumeroReferenceUtilisateur(b);
  if (na != nb) return false;
  // Two unresolved references both give 0, which does not make them one user, so the identifiers
  // decide. Numbers 12 and 12 are equal, 12 and 0 differ, 0 and 0 compare identifiers.
  return na != 0 || SontEgauxIdentifiantsCryptes(a.Identifiant, b.Identifiant);
}

int ComparerReferencesUtilisateur(const TypeReferenceUtilisateur& a, const TypeReferenceUtilisateur& b,
                                  size_t longueur) {
  if (&a == &b) return 0;
  // The bytes as records hold them: the identifier, then the cached number.
  uint8_t oa[sizeof(TypeReferenceUtilisateur)], ob[sizeof(TypeReferenceUtilisateur)];
  std::memcpy(oa, a.Identifiant.data(), kTailleIdentifiantCrypte);
  std::memcpy(oa + kTailleIdentifiantCrypte, &a.Numero, sizeof(a.Numero));
  std::memcpy(ob, b.Identifiant.data(), kTailleIdentifiantCrypte);
  std::memcpy(ob + kTailleIdentifiantCrypte, &b.Numero, sizeof(b.Numero));
  // A longueur of 36 covers the identifiers alone, and one above 40 is cut to 40. Differing bytes
  // prove nothing yet, since one cached number may be out of date, so the numbers are resolved
  // below.
  if (std::memcmp(oa, ob, std::min(longueur, sizeof(oa))) == 0) return 0;
  const uint32_t na = GetNumeroReferenceUtilisateur(a), nb = GetNumeroReferenceUtilisateur(b);
  // An unresolved reference sorts before a resolved one: 0 against 7 gives -1.
  if (na != nb) return na < nb ? -1 : 1;
  if (na != 0) return 0;
  return ComparerIdentifiantsCryptes(a.Identifiant, b.Identifiant);
}

int ComparerReferenceUtilisateurChamp(const void* a, const void* b, uint32_t) {
  return ComparerReferencesUtilisateur(*static_cast<const TypeReferenceUtilisateur*>(a),
                                       *static_cast<const TypeReferenceUtilisateur*>(b));
}

// ---- user designations ----------------------------------------------------------------

std::string ConvertirDesignationUtilisateurEnTexte(const TypeDesignationUtilisateur& designation) {
  switch (designation.Genre) {
    case TypeGenreAdministre::Grp: return designation.NomGroupe.Texte();
    case TypeGenreAdministre::User: return ConvertirReferenceUtilisateurEnTexte(designation.Reference);
  }
  // Reached when Genre holds a byte other than 0 or 1.
  return {};
}

void AffecterDesignationUtilisateur(TypeDesignationUtilisateur& designation, std::string_view texte) {
  // Another kind matches no case and leaves the designation unchanged.
  switch (designation.Genre) {
    case TypeGenreAdministre::Grp: SetNomGroupeDesignation(designation, texte); break;
    case TypeGenreAdministre::User: AffecterReferenceUtilisateurParNom(designation.Reference, texte); break;
  }
}

std::string GetNomGroupeDesignation(const TypeDesignationUtilisateur& designation) {
  return designation.NomGroupe.Texte();
}

void SetNomGroupeDesignation(TypeDesignationUtilisateur& designation, std::string_view texte) {
  designation.NomGroupe = Type_ChaineCourte32::DepuisTexte(texte);
}

void AffecterReferenceDansDesignation(TypeDesignationUtilisateur& designation,
                                      const TypeReferenceUtilisateur& reference) {
  // The cached number is copied with the identifier, but Genre stays as it was; while it is Grp,
  // the text conversion and EstDesignationDeUtilisateur ignore this reference.
  designation.Reference = reference;
}

uint32_t GetNumeroUtilisateurDesignation(const TypeDesignationUtilisateur& designation) {
  return GetNumeroReferenceUtilisateur(designation.Reference);
}

void CopierIdentifiantDesignation(const TypeDesignationUtilisateur& designation, TypeIdentifiantCrypte& identifiant) {
  CopierReferenceUtilisateur(designation.Reference, identifiant);
}

void AffecterIdentifiantDansDesignation(TypeDesignationUtilisateur& designation,
                                        const TypeIdentifiantCrypte& identifiant) {
  AffecterReferenceUtilisateur(designation.Reference, identifiant);
}

bool EstDesignationDeUtilisateur(const TypeDesignationUtilisateur& designation,
                                 const TypeReferenceUtilisateur& reference) {
  // The kind is tested first, so a group costs no user lookup and never matches through a leftover
  // reference.
  return designation.Genre == TypeGenreAdministre::User &&
         SontEgalesReferencesUtilisateur(designation.Reference, reference);
}

namespace {

TErreur* GenreHorsBornes(uint8_t genre) {
  return TErreur::Create(Formater(ChargerRessource(DesignationUtilisateur_RS_GenreHorsBornes), {int(genre)}));
}

}  // namespace

TErreur* DesignationVersCompacte(const TypeDesignationUtilisateur& designation, TypeDesignationCompacte& compacte) {
  // Clearing first gives byte 0 the Grp value, keeps bytes 34 to 36 zero after a group name, and
  // leaves only zeros for an unknown kind.
  compacte.fill(0);
  switch (designation.Genre) {
    case TypeGenreAdministre::Grp: {
      // Bytes past the length are zero whatever the designation held there.
      const Type_ChaineCourte32 nom = Type_ChaineCourte32::DepuisTexte(designation.NomGroupe.Vue());
      std::memcpy(compacte.data() + 1, nom.Octets, sizeof(nom.Octets));
      return nullptr;
    }
    case TypeGenreAdministre::User:
      // The kind byte and the 36 identifier bytes fill the 37 exactly; the cached number is not
      // stored.
      compacte[0] = 1;
      std::memcpy(compacte.data() + 1, designation.Reference.Identifiant.data(), kTailleIdentifiantCrypte);
      return nullptr;
  }
  return GenreHorsBornes(static_cast<uint8_t>(designation.Genre));
}

TErreur* CompacteVersDesignation(const TypeDesignationCompacte& compacte, TypeDesignationUtilisateur& designation) {
  // The reset sets Genre to Grp, which case 0 relies on, and leaves a blank designation when the
  // kind is refused.
  designation = TypeDesignationUtilisateur{};
  switch (compacte[0]) {
    case 0: {
      Type_ChaineCourte32 nom;
      std::memcpy(nom.Octets, compacte.data() + 1, sizeof(nom.Octets));
      // Rebuilding the name from its text drops whatever the stored bytes held past its length.
      designation.NomGroupe = Type_ChaineCourte32::DepuisTexte(nom.Vue());
      return nullptr;
    }
    case 1: {
      designation.Genre = TypeGenreAdministre::User;
      TypeIdentifiantCrypte identifiant;
      std::memcpy(identifiant.data(), compacte.data() + 1, kTailleIdentifiantCrypte);
      // The compact form carries no number, so it is looked up here and is 0 when nobody has the
      // identifier.
      AffecterReferenceUtilisateur(designation.Reference, identifiant);
      return nullptr;
    }
  }
  return GenreHorsBornes(compacte[0]);
}

TErreur* CreerDesignationDepuisNom(uint8_t genre, std::string_view nom, TypeDesignationUtilisateur& designation) {
  designation = TypeDesignationUtilisateur{};
  switch (genre) {
    // Genre is already Grp after the reset, so only the name is filled.
    case 0: SetNomGroupeDesignation(designation, nom); return nullptr;
    case 1:
      designation.Genre = TypeGenreAdministre::User;
      AffecterReferenceUtilisateurParNom(designation.Reference, nom);
      return nullptr;
  }
  return GenreHorsBornes(genre);
}

int ComparerDesignationsUtilisateur(const TypeDesignationUtilisateur& a, const TypeDesignationUtilisateur& b) {
  if (&a == &b) return 0;
  const uint8_t ga = static_cast<uint8_t>(a.Genre), gb = static_cast<uint8_t>(b.Genre);
  if (ga != gb) return ga < gb ? -1 : 1;
  // Users are ordered here by login name, not by number as in ComparerReferencesUtilisateur, so
  // the result does not depend on the user base. Two designations with the same unknown kind both
  // give empty text and compare equal.
  const int r = ComparerTextes(ConvertirDesignationUtilisateurEnTexte(a), ConvertirDesignationUtilisateurEnTexte(b));
  // Reduces the result to its sign: 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
  return (r > 0) - (r < 0);
}

}  // namespace tq
