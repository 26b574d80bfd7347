/*
 * Pins down the exact bytes of two exchange types, written and read back, and checks which
 * exceptions count as a request to stop the server.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/resultats/exceptions_net.h"
#include "net/protocole/arret_serveur.h"
#include "net/protocole/types_echange.h"
#include "net/tests/communication_essai.h"

namespace tq {
namespace {

// The identifier goes low byte first, 0x04030201 as 1 2 3 4, and the fifth byte is the kind.
TEST(TypeInfosEchange, CinqOctetsPetitBoutiste) {
  TypeInfosEchange a{0x04030201u, GIE_Connexion};
  std::vector<uint8_t> o(TypeInfosEchange::Taille);
  a.Ecrire(o.data());
  EXPECT_EQ(o, (std::vector<uint8_t>{1, 2, 3, 4, 2}));
  EXPECT_EQ(TypeInfosEchange::Lire(o.data()), a);
  const uint8_t haut[5] = {0xFF, 0xFF, 0xFF, 0xFF, 5};
  EXPECT_EQ(TypeInfosEchange::Lire(haut).Ident, 0xFFFFFFFFu);
}

// Byte orders are mixed: the family 2 is low byte first, port 8080 (0x1F90) high byte first, and
// eight zeros fill up to 16.
TEST(TypeAdresseSocket, SeizeOctets) {
  TypeAdresseSocket a{8080, 0x0100007Fu};  // 127.0.0.1
  std::vector<uint8_t> o(TypeAdresseSocket::Taille);
  a.Ecrire(o.data());
  EXPECT_EQ(o, (std::vector<uint8_t>{2, 0, 0x1F, 0x90, 127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(TypeAdresseSocket::Lire(o.data()), a);
}

TEST(ArretServeurNecessaire, ReconnuParSonEtiquette) {
  EXPECT_TRUE(EstArretServeurNecessaire(std::make_exception_ptr(EArretEssai("arrêt"))));
  EXPECT_FALSE(EstArretServeurNecessaire(std::make_exception_ptr(EExceptionNet("autre"))));
  EXPECT_FALSE(EstArretServeurNecessaire(std::make_exception_ptr(std::runtime_error("x"))));
  // A thrown value that is no std::exception, and an empty pointer, must both give false.
  EXPECT_FALSE(EstArretServeurNecessaire(std::make_exception_ptr(42)));
  EXPECT_FALSE(EstArretServeurNecessaire(std::exception_ptr()));
}

}  // namespace
}  // namespace tq
