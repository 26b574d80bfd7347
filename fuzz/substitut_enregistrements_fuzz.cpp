// The stand-in timetable server's record handlers on any sequence of
// records, as its connections would send them once their frames are read:
// the server profiles, identification, authentication (deciphered under the
// user's key), login, end of login, user lists, base state, stream requests
// and blocks, and the twelve user-base requests. Each role has two sessions
// (first byte: bit 0 logs the second one in, bits 1-2 the user, among the
// supervisor, an administrator and a consultation user); then each record is
// a byte (bits 0-4 the message, bit 6 the second session, bit 7 the
// controller), a 2-byte length and its data. The server is kept from input
// to input, its user base read again from the file for each, and every
// record ends handled or refused.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/protocole/codes_messages.h"
#include "tools/serveur_substitut/serveur_substitut.h"

namespace tq {

constexpr uint32_t kCodesFuzz[] = {
    CM_DEMANDER_PROFILS_SRV,      CM_DEMANDER_IDENTIFICATION,  CM_DEMANDER_AUTHENTIFICATION,
    CM_DEMANDER_LOGIN,            CM_FERMER_LOGIN,             CM_DEMANDER_INFOS_UTILISATEURS,
    CM_SIGNALER_ETAT_BASE,        CM_DEMANDER_STREAM,          CM_DEMANDER_STREAM_SUIVANT,
    CM_STREAM_BIEN_RECU,          CM_CREER_UTILISATEUR,        CM_MODIFIER_UTILISATEUR,
    CM_SUPPRIMER_UTILISATEUR,     CM_CREER_PROFIL_UTIL,        CM_MODIFIER_PROFIL_UTIL,
    CM_SUPPRIMER_PROFIL_UTIL,     CM_CREER_PROFIL_SRV,         CM_MODIFIER_PROFIL_SRV,
    CM_SUPPRIMER_PROFIL_SRV,      CM_CREER_AFFECTATION_UTIL,   CM_MODIFIER_AFFECTATION_UTIL,
    CM_SUPPRIMER_AFFECTATION_UTIL,
};

constexpr const char* kConfigurationFuzz =
    "<serveur-substitut><nom>Essai</nom><profils-serveur>"
    "<profil numero=\"1\" nom=\"A\" port-tcp=\"49300\" chemin-base=\"a.base\" charge=\"1\" publie=\"1\"/>"
    "<profil numero=\"2\" nom=\"B\" port-tcp=\"49301\" chemin-base=\"../b.base\" charge=\"1\" publie=\"0\"/>"
    "</profils-serveur><utilisateurs>"
    "<utilisateur numero=\"1\" identifiant=\"RGK\" administrateur=\"1\"/>"
    "<utilisateur numero=\"2\" identifiant=\"DUPONT\" administrateur=\"1\"/>"
    "<utilisateur numero=\"3\" identifiant=\"MARTIN\" administrateur=\"1\"/>"
    "<utilisateur numero=\"4\" identifiant=\"DURAND\"/>"
    "</utilisateurs><profils-utilisateurs>"
    "<profil numero=\"1\" nom=\"Administration\" genre=\"0\"/>"
    "<profil numero=\"2\" nom=\"Consultation\" genre=\"2\"/>"
    "</profils-utilisateurs><affectations>"
    "<affectation numero=\"1\" profil-serveur=\"1\" profil-utilisateur=\"1\" utilisateur=\"2\"/>"
    "<affectation numero=\"2\" profil-serveur=\"1\" profil-utilisateur=\"2\" utilisateur=\"3\"/>"
    "</affectations></serveur-substitut>";

struct TAccesFuzzSubstitut {
  static void Preparer(TServeurSubstitut& s, uint8_t choix) {
    for (TServeurSubstitut::TPoste* p : {&s.donnees_, &s.controleur_}) {
      p->Sessions[1] = {};
      TServeurSubstitut::TSession& logue = p->Sessions[2];
      if (choix & 1) {
        logue.Etape = TServeurSubstitut::TEtape::Logue;
        logue.Utilisateur = 1 + (choix >> 1) % 3;
        logue.Profil = 1;
        logue.Statut = 1;
      }
    }
  }
  static void Traiter(TServeurSubstitut& s, bool controleur, int32_t ident, uint32_t code, const uint8_t* d,
                      uint32_t n) {
    TServeurSubstitut::TPoste& p = controleur ? s.controleur_ : s.donnees_;
    p.Tcp.TraiterOrdreReseau({0, 0x0100007Fu}, {static_cast<uint32_t>(ident), GIE_Connexion}, n, d, code);
  }
};

namespace {

// A private folder of the target's, made once, with its data folder.
const std::string& Dossier() {
  static const std::string chemin = [] {
    const char* t = std::getenv("TMPDIR");
    std::string d = std::string(t && *t ? t : "/tmp") + "/tq_fuzz_enregistrements_XXXXXX";
    if (!::mkdtemp(d.data())) __builtin_trap();
    FILE* f = std::fopen((d + "/a.base").c_str(), "wb");
    if (!f) __builtin_trap();
    std::fputs("contenu de la base A", f);
    std::fclose(f);
    return d;
  }();
  return chemin;
}

}  // namespace
}  // namespace tq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  if (taille == 0) return 0;
  const std::string chemin = Dossier() + "/config.xml";
  {
    FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) __builtin_trap();
    std::fputs(kConfigurationFuzz, f);
    std::fclose(f);
    ::chmod(chemin.c_str(), 0600);
  }
  // Made once (its transports hold large buffers); its user base is read
  // again from the file for each input.
  static TConfigurationSubstitut config;
  static TServeurSubstitut* serveur = new TServeurSubstitut(config);
  TBaseUtilisateurs& b = config.Base;
  b.MarquerAffectationsNonRecues();
  b.SupprimerAffectationsNonRecues();
  b.MarquerGroupesNonRecus();
  b.SupprimerGroupesNonRecus();
  b.MarquerUtilisateursNonRecus();
  b.SupprimerUtilisateursNonRecus();
  b.ViderProfilsServeurs();
  config.Charger(chemin);
  TAccesFuzzSubstitut::Preparer(*serveur, donnees[0]);
  size_t i = 1;
  while (i + 3 <= taille) {
    const uint8_t choix = donnees[i];
    const size_t n = std::min<size_t>(donnees[i + 1] | donnees[i + 2] << 8, taille - i - 3);
    const uint32_t code = kCodesFuzz[(choix & 0x1F) % std::size(kCodesFuzz)];
    TAccesFuzzSubstitut::Traiter(*serveur, choix & 0x80, choix & 0x40 ? 2 : 1, code, donnees + i + 3,
                                 static_cast<uint32_t>(n));
    i += 3 + n;
  }
  return 0;
}
