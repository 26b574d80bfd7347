// The user base as the rest of the system changes it: never locally, always
// by a request to the server through the connected client
// (ClientReseauConnecte), which answers with the outcome and then sends the
// changed records to every client. Each operation answers false when no
// client is connected (nothing is sent) or when the server refuses, and waits
// for the answer. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "net/utilisateurs/droits_utilisateur.h"
#include "net/utilisateurs/types_utilisateurs.h"

namespace tq {

class ClientBaseUtilisateur {
 public:
  // On success the local assignment table is positioned on the new number.
  static bool CreerAffectationServeur(const TypeAffectationUtilisateur& a);
  static bool ModifierAffectationServeur(const TypeAffectationUtilisateur& a);
  // Creates the (server profile, user) assignment or changes its user
  // profile; nothing is sent when it already has that one. The assignment
  // table's position is kept.
  static bool DefinirAffectationUtilisateur(uint32_t utilisateur, uint32_t groupe, uint32_t profilServeur);
  // The current assignment of the local table.
  static bool SupprimerAffectationServeur();
  static bool SupprimerAffectationCourante() { return SupprimerAffectationServeur(); }

  // On success the local server-profile table is positioned on the new number.
  static bool CreerProfilServeurSurServeur(const TypeProfilServeur& p);
  static bool CreerProfilServeur(const TypeProfilServeur& p) { return CreerProfilServeurSurServeur(p); }
  // p prepared against the stored profile (PreparerModificationProfilServeur).
  static bool ModifierProfilServeurSurServeur(const TypeProfilServeur& p);
  // The current record of the local table, prepared the same way.
  static bool EnvoyerModificationProfilServeur();
  static bool SupprimerProfilServeurSurServeur();
  static bool SupprimerProfilServeurCourant() { return SupprimerProfilServeurSurServeur(); }

  // On success the local user table is positioned on the new number.
  static bool CreerUtilisateurSurServeur(const TypeIdentifiantCrypte& identifiant);
  static bool CreerUtilisateur(const TypeIdentifiantCrypte& identifiant) {
    return CreerUtilisateurSurServeur(identifiant);
  }
  static bool EnvoyerModificationUtilisateur(const TypeUtilisateur& u);
  // The current user of the local table, deleted on the server (the local
  // table's own deletion is TBaseUtilisateurs::SupprimerUtilisateurCourant).
  static bool SupprimerUtilisateurSurServeur();

  // The TCP port proposed for a new server profile.
  static uint16_t ProchainPortLibre(uint16_t defaut);
  static uint16_t ChercherPortTcpLibre(uint16_t defaut) { return ProchainPortLibre(defaut); }
};

// The outgoing record r of a change of the stored profile the server-profile
// table is positioned on: what the server keeps (number, counters, post name
// and address of a loaded planning, name, port and base file of a published
// one) is taken from the stored profile, and a profile without base file or
// not loaded is not published.
void PreparerModificationProfilServeur(TypeProfilServeur& r);
// Takes the post address a (sockaddr layout) into r when it is r's address or
// r has none; a loopback address stands for the machine's first IPv4
// address. Answers whether it applied.
bool MettreAJourAdressePoste(TypeProfilServeur& r, const uint8_t (&a)[16]);
// The machine's first IPv4 address (by resolving its host name), in network
// order; 0 when there is none.
uint32_t PremiereAdresseIpLocale();

// The user-profile requests of the network controls: no reply address, and
// the answer awaited.
// On success the new number is made the current user profile of the local
// table, whether or not the profile has arrived yet.
bool CreerGroupeSurServeur(std::string_view nom);
bool EnvoyerGroupe(const TypeGroupeUtilisateurs& g);
bool SupprimerGroupeCourantSurServeur();

// The rights of the current user profile of the local table replaced by
// droits, sent to the server; the local table changes when the server sends
// the profile back.
bool ModifierDroitsProfilUtilisateur(const TypeDroitsUtilisateur& droits);

}  // namespace tq
