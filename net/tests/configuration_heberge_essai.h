// The configuration of a stand-in hosting one generated planning, for the
// tests and benchmarks that reach its services. Test and benchmark support
// only.
#pragma once

#include <string>

#include "net/cryptage/cryptage.h"

namespace tq::essai {

// The logins of the hosted planning (profile 1, "Planning", file
// "donnees/planning.tvq"): ADMIN / admin administers it with the rights of
// a modification profile, LECTEUR / lecture consults it (without the
// calendars' right, which a consultation profile may hold); RGK, who owns what
// the generator makes, has a password of its own and no assignment.
// Profile 2 names a file that does not exist.
inline std::string ConfigurationSubstitutHeberge(const std::string& options = "") {
  auto mdp = [](const std::string& m) {
    const TypeMotDePasseCrypte c = CrypterMotDePasse(m);
    return BinaireVersHexa(c.data(), c.size());
  };
  return "<serveur-substitut><nom>Serveur de services</nom><dossier-donnees>donnees</dossier-donnees>"
         "<profils-serveur>"
         "<profil numero=\"1\" nom=\"Planning\" port-tcp=\"49320\" chemin-base=\"planning.tvq\" charge=\"1\" "
         "publie=\"1\"/>"
         "<profil numero=\"2\" nom=\"Absent\" port-tcp=\"49321\" chemin-base=\"absent.tvq\" charge=\"1\" "
         "publie=\"0\"/>"
         "</profils-serveur><utilisateurs>"
         "<utilisateur numero=\"1\" nom=\"Superviseur\" identifiant=\"RGK\" mot-de-passe=\"" +
         mdp("superviseur-essai") +
         "\" administrateur=\"1\"/>"
         "<utilisateur numero=\"2\" nom=\"Administrateur\" identifiant=\"ADMIN\" mot-de-passe=\"" +
         mdp("admin") +
         "\" administrateur=\"1\"/>"
         "<utilisateur numero=\"3\" nom=\"Lecteur\" identifiant=\"LECTEUR\" mot-de-passe=\"" +
         mdp("lecture") +
         "\"/></utilisateurs><profils-utilisateurs>"
         "<profil numero=\"1\" nom=\"Modification\" genre=\"1\"/>"
         // The consultation limit less bit 61, the calendars' right.
         "<profil numero=\"2\" nom=\"Consultation\" genre=\"2\" droits=\"000000000000FC1F00000000F0" +
         std::string(38, '0') + "\"/>"
         "</profils-utilisateurs><affectations>"
         "<affectation numero=\"1\" profil-serveur=\"1\" profil-utilisateur=\"1\" utilisateur=\"2\"/>"
         "<affectation numero=\"2\" profil-serveur=\"1\" profil-utilisateur=\"2\" utilisateur=\"3\"/>"
         "</affectations>" +
         options + "</serveur-substitut>";
}

}  // namespace tq::essai
