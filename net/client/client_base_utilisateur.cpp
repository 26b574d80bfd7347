/*
 * Turns changes of the user base into requests to the server, without writing a record into the
 * local tables itself. The request methods ask ClientReseauConnecte for a client at the time of
 * the call and answer false when there is none. A creation gets a number back and positions the
 * matching local table on it; deletions start from the local table's current record, so the caller
 * must position it first. Changed server profiles pass through PreparerModificationProfilServeur,
 * which puts back the values the server holds. ProchainPortLibre sends nothing and works out its
 * port from the local profiles.
 */
#include "net/client/client_base_utilisateur.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string>
#include <unordered_set>

#include "net/client/client.h"
#include "net/client/etat_connexion.h"
#include "net/utilisateurs/base_utilisateurs.h"

namespace tq {

namespace {

// Restores the current record of the server-profile table by its number.
class TProfilGarde {
 public:
  // Reads the number at construction, so the guard must be declared before the code that moves the
  // table, as in ProchainPortLibre. With number 0 nothing is put back.
  TProfilGarde() : numero_(BaseUtilisateurs().ProfilServeur()->Numero) {}
  ~TProfilGarde() {
    if (numero_) BaseUtilisateurs().ChercherProfilServeur(numero_);
  }

 private:
  uint32_t numero_;
};

uint32_t AdresseDe(const uint8_t* a) {
  return static_cast<uint32_t>(a[4]) | static_cast<uint32_t>(a[5]) << 8 | static_cast<uint32_t>(a[6]) << 16 |
         static_cast<uint32_t>(a[7]) << 24;
}

// A port text as a number: decimal, else a TCP service name, else 0.
uint32_t LirePort(std::string_view texte) {
  uint32_t v = 0;
  auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
  // The number counts if the whole text was consumed: "8080" gives 8080, while "80a" stops at the
  // "a" and goes on to the service lookup, as does a number too large for 32 bits.
  if (erreur == std::errc() && fin == texte.data() + texte.size() && !texte.empty()) return v;
  if (texte.empty()) return 0;
  const std::string nom(texte);
  servent resultat{};
  servent* s = nullptr;
  char tampon[1024];
  // The reentrant lookup keeps its strings in tampon and can answer 0 with s null for an unknown
  // name, hence the second test. The port found is in network order and needs ntohs.
  if (::getservbyname_r(nom.c_str(), "tcp", &resultat, tampon, sizeof tampon, &s) == 0 && s)
    return ntohs(static_cast<uint16_t>(s->s_port));
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- server profiles

uint32_t PremiereAdresseIpLocale() {
  char nom[256] = {};
  // One byte is held back so that the zero-filled buffer stays terminated even when the name is
  // cut short.
  if (::gethostname(nom, sizeof nom - 1) != 0) return 0;
  addrinfo indices{};
  indices.ai_family = AF_INET;
  addrinfo* liste = nullptr;
  if (::getaddrinfo(nom, nullptr, &indices, &liste) != 0 || !liste) return 0;
  uint32_t r = 0;
  for (addrinfo* i = liste; i; i = i->ai_next)
    if (i->ai_family == AF_INET) {
      // The address is copied out here because freeaddrinfo releases the whole list before the
      // function returns.
      r = reinterpret_cast<sockaddr_in*>(i->ai_addr)->sin_addr.s_addr;
      break;
    }
  ::freeaddrinfo(liste);
  return r;
}

bool MettreAJourAdressePoste(TypeProfilServeur& r, const uint8_t (&a)[16]) {
  uint32_t adresse = AdresseDe(a);
  if ((adresse & 0xFF) == 127) adresse = PremiereAdresseIpLocale();
  // Family, port and address all at zero count as no address yet; bytes 8 to 15 are not looked at.
  // Otherwise r must already hold the same address, compared after the loopback replacement above.
  bool vide = true;
  for (int i = 0; i < 8; ++i) vide = vide && r.AdressePoste[i] == 0;
  if (!vide && AdresseDe(r.AdressePoste) != adresse) return false;
  // Bytes 0 to 3 and 8 to 15 come from a, but bytes 4 to 7 come from adresse, which differs from
  // a's own address after a loopback replacement.
  std::memcpy(r.AdressePoste, a, 4);
  for (int i = 0; i < 4; ++i) r.AdressePoste[4 + i] = static_cast<uint8_t>(adresse >> (8 * i));
  std::memcpy(r.AdressePoste + 8, a + 8, 8);
  return true;
}

void PreparerModificationProfilServeur(TypeProfilServeur& r) {
  // The table must already stand on the profile being changed: the number r arrives with is
  // overwritten by the current record's.
  const TypeProfilServeur s = *BaseUtilisateurs().ProfilServeur();
  r.Numero = s.Numero;
  std::memcpy(r.Compteurs, s.Compteurs, sizeof r.Compteurs);
  if (s.Charge) {
    r.NomPoste = s.NomPoste;
    MettreAJourAdressePoste(r, s.AdressePoste);
  }
  if (s.Publie) {
    r.PortTcp = s.PortTcp;
    r.Nom = s.Nom;
    r.CheminBase = s.CheminBase;
  }
  // Byte 377: the last of the screens' flags, the server's while not loaded.
  if (!s.Charge) r.OptionsEcrans[3] = s.OptionsEcrans[3];
  // Must follow the block that restores CheminBase: tested earlier, a profile published on the
  // server would lose its publication because the caller left the path empty.
  if (r.CheminBase.Longueur() == 0 && r.Publie) r.Publie = false;
  if (!r.Charge && r.Publie) r.Publie = false;
}

// ---------------------------------------------------------------- ClientBaseUtilisateur

bool ClientBaseUtilisateur::CreerAffectationServeur(const TypeAffectationUtilisateur& a) {
  TWzClient* c = ClientReseauConnecte();
  uint32_t numero = 0;
  if (!c || !c->CreerAffectation(a, numero)) return false;
  // The result of the search is ignored: an accepted creation answers true even if its record is
  // not in the local table.
  BaseUtilisateurs().ChercherAffectation(numero);
  return true;
}

bool ClientBaseUtilisateur::ModifierAffectationServeur(const TypeAffectationUtilisateur& a) {
  TWzClient* c = ClientReseauConnecte();
  return c && c->EnvoyerAffectation(a);
}

bool ClientBaseUtilisateur::DefinirAffectationUtilisateur(uint32_t utilisateur, uint32_t groupe,
                                                          uint32_t profilServeur) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  struct TRecherche {
    TBaseUtilisateurs* b;
    uint32_t profil, utilisateur;
    bool trouve;
    TypeAffectationUtilisateur a;
  } r{&b, profilServeur, utilisateur, false, {}};
  // The lambda captures nothing, so the search state travels through the void pointer. The match
  // is copied into r.a because the table's current record does not stay the same once the table
  // moves.
  b.PourChaqueAffectation(
      [](void* p) {
        auto& r = *static_cast<TRecherche*>(p);
        const TypeAffectationUtilisateur& a = *r.b->Affectation();
        if (a.ProfilServeur != r.profil || a.Utilisateur != r.utilisateur) return false;
        r.a = a;
        r.trouve = true;
        return true;
      },
      &r);
  const uint32_t garde = b.Affectation()->Numero;
  bool ok;
  if (r.trouve) {
    if (r.a.GroupeUtilisateurs == groupe) return true;
    r.a.GroupeUtilisateurs = groupe;
    ok = ModifierAffectationServeur(r.a);
  } else {
    TypeAffectationUtilisateur a{};
    InitialiserEnregistrementAffectation(a);
    a.ProfilServeur = profilServeur;
    a.Utilisateur = utilisateur;
    a.GroupeUtilisateurs = groupe;
    ok = CreerAffectationServeur(a);
  }
  // A successful creation leaves the table on the new assignment, so the number read before the
  // request is searched again.
  if (garde) b.ChercherAffectation(garde);
  return ok;
}

bool ClientBaseUtilisateur::SupprimerAffectationServeur() {
  TWzClient* c = ClientReseauConnecte();
  return c && c->SupprimerAffectation(BaseUtilisateurs().Affectation()->Numero);
}

bool ClientBaseUtilisateur::CreerProfilServeurSurServeur(const TypeProfilServeur& p) {
  TWzClient* c = ClientReseauConnecte();
  uint32_t numero = 0;
  if (!c || !c->CreerProfilServeur(p, numero)) return false;
  BaseUtilisateurs().ChercherProfilServeur(numero);
  return true;
}

bool ClientBaseUtilisateur::ModifierProfilServeurSurServeur(const TypeProfilServeur& p) {
  TWzClient* c = ClientReseauConnecte();
  if (!c) return false;
  // Prepared on a copy, since EnvoyerModificationProfilServeur passes the table's own record as p.
  TypeProfilServeur copie = p;
  PreparerModificationProfilServeur(copie);
  return c->EnvoyerProfilServeur(copie);
}

bool ClientBaseUtilisateur::EnvoyerModificationProfilServeur() {
  return ModifierProfilServeurSurServeur(*BaseUtilisateurs().ProfilServeur());
}

bool ClientBaseUtilisateur::SupprimerProfilServeurSurServeur() {
  TWzClient* c = ClientReseauConnecte();
  return c && c->SupprimerProfilServeur(BaseUtilisateurs().ProfilServeur()->Numero);
}

bool ClientBaseUtilisateur::CreerUtilisateurSurServeur(const TypeIdentifiantCrypte& identifiant) {
  TWzClient* c = ClientReseauConnecte();
  uint32_t numero = 0;
  if (!c || !c->CreerUtilisateur(identifiant, numero)) return false;
  BaseUtilisateurs().ChercherUtilisateur(numero);
  return true;
}

bool ClientBaseUtilisateur::EnvoyerModificationUtilisateur(const TypeUtilisateur& u) {
  TWzClient* c = ClientReseauConnecte();
  return c && c->EnvoyerUtilisateur(u);
}

bool ClientBaseUtilisateur::SupprimerUtilisateurSurServeur() {
  TWzClient* c = ClientReseauConnecte();
  return c && c->SupprimerUtilisateur(BaseUtilisateurs().Utilisateur()->Numero);
}

// Tries the port above the highest one in the local profiles, then the one below the lowest, and
// looks for a gap last. As plusHaut starts at 49152, a lone 8080 gives 49153, and 8080 with 50010
// gives 50011. With 50000 and 65535 the top is taken and the answer is 49999; with 8080 and 65535
// the gap search starts at 8080 and gives 8081. Ports open on the machine are not consulted.
uint16_t ClientBaseUtilisateur::ProchainPortLibre(uint16_t defaut) {
  TBaseUtilisateurs& b = BaseUtilisateurs();
  TProfilGarde garde;
  struct TPorts {
    TBaseUtilisateurs* b = nullptr;
    bool vide = true;
    uint32_t plusBas = UINT32_MAX, plusHaut = 49152;
    std::unordered_set<std::string> textes;
  } p;
  p.b = &b;
  b.PourChaqueProfilServeur(
      [](void* x) {
        auto& p = *static_cast<TPorts*>(x);
        const std::string texte = p.b->ProfilServeur()->PortTcp.Texte();
        // A text that LirePort cannot read counts as port 0: it brings plusBas down to 0, so a gap
        // search, if reached, starts at 1.
        const uint32_t port = LirePort(texte);
        p.vide = false;
        p.plusBas = std::min(p.plusBas, port);
        p.plusHaut = std::max(p.plusHaut, port);
        p.textes.insert(texte);
        return false;
      },
      &p);
  if (p.vide) return defaut;
  if (p.plusHaut < 65535) return static_cast<uint16_t>(p.plusHaut + 1);
  if (p.plusBas > 49152) return static_cast<uint16_t>(p.plusBas - 1);
  // Port 0 is no port: the search starts at 1.
  for (uint32_t port = std::max<uint32_t>(p.plusBas, 1); port <= 65535; ++port)
    if (!p.textes.count(std::to_string(port))) return static_cast<uint16_t>(port);
  // Zero tells the caller that the gap search reached 65535 without finding a free port.
  return 0;
}

// ---------------------------------------------------------------- network controls

bool CreerGroupeSurServeur(std::string_view nom) {
  TWzClient* c = ClientReseauConnecte();
  uint32_t numero = 0;
  if (!c || !c->CreerGroupe(std::string(nom), numero)) return false;
  BaseUtilisateurs().ChoisirGroupe(numero);
  return true;
}

bool EnvoyerGroupe(const TypeGroupeUtilisateurs& g) {
  TWzClient* c = ClientReseauConnecte();
  const TypeGroupeUtilisateurs copie = g;
  return c && c->EnvoyerGroupe(copie);
}

bool SupprimerGroupeCourantSurServeur() {
  TWzClient* c = ClientReseauConnecte();
  return c && c->SupprimerGroupe(BaseUtilisateurs().Groupe()->Numero);
}

bool ModifierDroitsProfilUtilisateur(const TypeDroitsUtilisateur& droits) {
  // The whole record is sent, so the fields other than Droits go out as the local table holds them
  // at this moment.
  TypeGroupeUtilisateurs copie = *BaseUtilisateurs().Groupe();
  DroitsVersEnsemble(droits, copie.Droits);
  return EnvoyerGroupe(copie);
}

}  // namespace tq
