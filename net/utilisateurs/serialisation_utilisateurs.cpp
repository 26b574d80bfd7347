/*
 * Converts users and user profiles between their memory records and the packed byte forms
 * exchanged with the server. VersOctets runs Ecrire over a memory stream and returns its bytes;
 * VersEnregistrement runs Lire over received bytes and hands back a complete record or raises. The
 * fields carry no tags, so Ecrire and Lire must keep the same order and widths.
 */
#include "net/utilisateurs/serialisation_utilisateurs.h"

#include <climits>
#include <cstring>
#include <memory>

#include "base/core/ressources.h"
#include "base/flux/flux.h"

namespace tq {

TQ_RESSOURCE(SerialisationUtilisateurs, RS_GenreHorsBornes, "Genre de profil d'utilisateurs hors bornes");

namespace {

// A formatter over the received bytes that raises on a short read.
template <class T, class Lecture>
void LireDepuisOctets(const void* donnees, size_t taille, T& enregistrement, Lecture lire) {
  // The stream takes a signed 32-bit count, so a larger size is refused before the cast can change
  // it.
  if (taille > INT32_MAX) throw EReadError(ChargerRessource(Flux_RS_ErreurLecture));
  auto* flux = new TMemoryStream;
  // Empty input leaves the stream empty, and the first field read then raises.
  if (taille) flux->WriteBuffer(donnees, static_cast<int32_t>(taille));
  // Writing leaves the position at the end; without this rewind the first read would find nothing.
  flux->SetPosition(0);
  std::unique_ptr<TBinaryFormatter> formatter(Nouveau<TBinaryFormatter>(flux, true));
  formatter->SetLeverExceptions(true);
  T lu;
  // Fields that lire does not fill, and any padding, are copied out below too, so they must start
  // at zero.
  std::memset(static_cast<void*>(&lu), 0, sizeof(T));
  lire(*formatter, lu);
  // Reached only once every read has succeeded, which is what keeps the caller's record intact on
  // an exception. T must be trivially copyable.
  std::memcpy(static_cast<void*>(&enregistrement), &lu, sizeof(T));
}

template <class T, class Ecriture>
std::string EcrireEnOctets(const T& enregistrement, Ecriture ecrire) {
  auto* flux = new TMemoryStream;
  std::unique_ptr<TBinaryFormatter> formatter(Nouveau<TBinaryFormatter>(flux, true));
  formatter->SetLeverExceptions(true);
  ecrire(*formatter, enregistrement);
  return std::string(flux->Contenu());
}

}  // namespace

// Writes field by field because the 96-byte record also holds local fields: 4 + 33 + 36 + 16 + 1 +
// 1 gives the 91 bytes sent.
void TSerializationTypeUtilisateur::Ecrire(IBinaryFormatter& f, const TypeUtilisateur& u) {
  f.EcrireCardinal(u.Numero);
  f.EcrireValeur(&u.Nom, sizeof u.Nom);
  f.EcrireValeur(u.Identifiant.data(), static_cast<int32_t>(u.Identifiant.size()));
  f.EcrireValeur(u.MotDePasse.data(), static_cast<int32_t>(u.MotDePasse.size()));
  f.EcrireBooleen(u.MotDePasseModifiable);
  f.EcrireBooleen(u.Administrateur);
}

void TSerializationTypeUtilisateur::Lire(IBinaryFormatter& f, TypeUtilisateur& u) {
  f.LireCardinal(u.Numero);
  f.LireValeur(&u.Nom, sizeof u.Nom);
  f.LireValeur(u.Identifiant.data(), static_cast<int32_t>(u.Identifiant.size()));
  f.LireValeur(u.MotDePasse.data(), static_cast<int32_t>(u.MotDePasse.size()));
  f.LireBooleen(u.MotDePasseModifiable);
  f.LireBooleen(u.Administrateur);
}

std::string TSerializationTypeUtilisateur::VersOctets(const TypeUtilisateur& u) {
  return EcrireEnOctets(u, [](IBinaryFormatter& f, const TypeUtilisateur& e) { Ecrire(f, e); });
}

void TSerializationTypeUtilisateur::VersEnregistrement(const void* donnees, size_t taille, TypeUtilisateur& u) {
  LireDepuisOctets(donnees, taille, u, [](IBinaryFormatter& f, TypeUtilisateur& e) { Lire(f, e); });
}

void TSerializationTypeGroupeUtilisateurs::Ecrire(IBinaryFormatter& f, const TypeGroupeUtilisateurs& g) {
  f.EcrireCardinal(g.Numero);
  f.EcrireValeur(&g.Nom, sizeof g.Nom);
  // The kind takes one byte in memory but two here, so the total is 4 + 33 + 2 + 256 + 1 + 4 =
  // 300.
  f.EcrireWord(g.Genre);
  uint8_t octets[256] = {};
  // Starts at 1, so byte 0 stays 0 even if bit 0 is set in the record.
  for (int i = 1; i < 256; ++i) octets[i] = g.Droits.Contient(i) ? 1 : 0;
  f.EcrireValeur(octets, sizeof octets);
  f.EcrireBooleen(g.DeconnexionAutomatique);
  f.EcrireCardinal(g.DelaiDeconnexion);
}

void TSerializationTypeGroupeUtilisateurs::Lire(IBinaryFormatter& f, TypeGroupeUtilisateurs& g) {
  f.LireCardinal(g.Numero);
  f.LireValeur(&g.Nom, sizeof g.Nom);
  uint16_t genre = 0;
  f.LireWord(genre);
  // Checked before narrowing: 256 would otherwise become 0, the administration kind. Numero and
  // Nom are already filled by then, so a direct caller of Lire sees them changed, whereas
  // VersEnregistrement discards its temporary.
  if (genre > 255) throw EReadError(ChargerRessource(SerialisationUtilisateurs_RS_GenreHorsBornes));
  g.Genre = static_cast<uint8_t>(genre);
  uint8_t octets[256];
  f.LireValeur(octets, sizeof octets);
  // Inclure never removes a bit, so rights left from an earlier use of g must be cleared first.
  g.Droits = TypeEnsembleDroits{};
  for (int i = 1; i < 256; ++i)
    if (octets[i] == 1) g.Droits.Inclure(i);
  f.LireBooleen(g.DeconnexionAutomatique);
  f.LireCardinal(g.DelaiDeconnexion);
}

std::string TSerializationTypeGroupeUtilisateurs::VersOctets(const TypeGroupeUtilisateurs& g) {
  return EcrireEnOctets(g, [](IBinaryFormatter& f, const TypeGroupeUtilisateurs& e) { Ecrire(f, e); });
}

void TSerializationTypeGroupeUtilisateurs::VersEnregistrement(const void* donnees, size_t taille,
                                                              TypeGroupeUtilisateurs& g) {
  LireDepuisOctets(donnees, taille, g, [](IBinaryFormatter& f, TypeGroupeUtilisateurs& e) { Lire(f, e); });
}

}  // namespace tq
