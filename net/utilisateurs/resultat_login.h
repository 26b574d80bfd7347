// The outcome of a login, one byte on the wire. The login sequence of the
// client component answers all of them; the local user base answers the
// first, third and fourth when it checks a password.
#pragma once

#include <cstdint>

namespace tq {

// The numbering has no 6.
enum TypeResultatReponseLogin : uint8_t {
  LoginOk = 0,
  UtilisateurDejaLogue = 1,
  LoginDejaConnecte = 2,
  MotDePasseIncorrect = 3,
  LoginInconnu = 4,
  GroupeInconnu = 5,
  ConnexionInternetInterdite = 7,
  ConnexionRefusee = 8,
  ConnexionFilaroRefusee = 9,
};

}  // namespace tq
