// The client component's side of the user base (full transfers, records
// received, changes applied, requests) and of the modification orders.
#include <cstring>

#include "net/client/client.h"
#include "net/commun/octets.h"
#include "net/protocole/trace_simple.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "net/utilisateurs/serialisation_utilisateurs.h"

namespace tq {

namespace {

// One byte of action, four of table and four of record number, the last two little-endian; the
// record's bytes follow.
constexpr uint32_t kTailleEnteteModif = 9;

// The current record's number of a table, put back afterwards (a change
// from the server never moves the table under the user's feet).
class TPositionUtilisateursGardee {
 public:
  // The number is read before the order moves the table. A table outside the four known ones
  // leaves it at 0, and the destructor then restores nothing.
  TPositionUtilisateursGardee(TBaseUtilisateurs& b, int32_t table) : b_(b), table_(table) {
    switch (table) {
      case TU_ProfilsServeurs: numero_ = b.ProfilServeur()->Numero; break;
      case TU_Utilisateurs: numero_ = b.Utilisateur()->Numero; break;
      case TU_GroupesUtilisateurs: numero_ = b.Groupe()->Numero; break;
      case TU_Affectations: numero_ = b.Affectation()->Numero; break;
      default: break;
    }
  }
  ~TPositionUtilisateursGardee() {
    if (numero_) Chercher(b_, table_, numero_);
  }
  // Shared by the destructor and AppliquerOrdreModifUtilisateur: finding a record also makes it
  // current, which the change and deletion calls depend on.
  static bool Chercher(TBaseUtilisateurs& b, int32_t table, uint32_t numero) {
    switch (table) {
      case TU_ProfilsServeurs: return b.ChercherProfilServeur(numero);
      case TU_Utilisateurs: return b.ChercherUtilisateur(numero);
      case TU_GroupesUtilisateurs: return b.ChercherGroupe(numero);
      case TU_Affectations: return b.ChercherAffectation(numero);
      default: return false;
    }
  }

 private:
  TBaseUtilisateurs& b_;
  int32_t table_;
  uint32_t numero_ = 0;
};

// Size of a record inside a modification order. Users travel in their serialized form, the three
// other tables as the bytes of their structure, so changing the layout of one of those structures
// changes what is accepted from the server. Zero marks an unknown table.
uint32_t TailleEnregistrement(int32_t table) {
  switch (table) {
    case TU_ProfilsServeurs: return sizeof(TypeProfilServeur);
    case TU_Utilisateurs: return TSerializationTypeUtilisateur::Taille;
    case TU_GroupesUtilisateurs: return sizeof(TypeGroupeUtilisateurs);
    case TU_Affectations: return sizeof(TypeAffectationUtilisateur);
    default: return 0;
  }
}

}  // namespace

// Applies one order of the server to the local tables. The header is checked first, then the
// record's size, then the record's presence, so a refused order changes no record and calls
// neither hook. A deletion needs just the 9 header bytes, while a creation or change of an
// assignment must hold exactly 9 + sizeof(TypeAffectationUtilisateur).
bool AppliquerOrdreModifUtilisateur(const uint8_t* d, uint32_t n) {
  if (n < kTailleEnteteModif) return false;
  const uint8_t action = d[0];
  const auto table = static_cast<int32_t>(LireCardinalLE(d + 1));
  const uint32_t numero = LireCardinalLE(d + 5);
  const uint32_t attendu = TailleEnregistrement(table);
  if (!attendu || action > GM_Suppression) return false;
  const uint8_t* enregistrement = d + kTailleEnteteModif;
  const uint32_t taille = n - kTailleEnteteModif;
  // A record of another size is not this table's: refused whole.
  if (action != GM_Suppression && taille != attendu) {
    TraceReseau().TracerFormat("AppliquerOrdreModifUtilisateur : table %d, %d octets au lieu de %d",
                               {table, taille, attendu}, 1);
    return false;
  }
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // Built before the search below moves the table. It lives until the return, so both hooks run
  // before the old position is put back.
  TPositionUtilisateursGardee garde(b, table);
  // Changes and deletions act on the current record, so the table has to stand on it first; a
  // number unknown here ends the order. A creation has nothing to find.
  if (action != GM_Creation && !TPositionUtilisateursGardee::Chercher(b, table, numero)) return false;
  const auto genre = static_cast<TypeGenreModif>(action);
  if (AvantOrdreModifUtilisateur) AvantOrdreModifUtilisateur(table, genre);
  switch (table) {
    case TU_ProfilsServeurs: {
      if (action == GM_Suppression) {
        b.SupprimerProfilServeurCourant();
        break;
      }
      TypeProfilServeur p;
      std::memcpy(&p, enregistrement, sizeof p);
      // The number in the order's header replaces the one inside the record, here and in the three
      // other tables.
      p.Numero = numero;
      action == GM_Creation ? b.AjouterProfilServeur(p) : b.ModifierProfilServeur(p);
      break;
    }
    case TU_Utilisateurs: {
      if (action == GM_Suppression) {
        b.SupprimerUtilisateurCourant();
        break;
      }
      // Recu is this client's own transfer mark, not a value to take from the order. It is read
      // while the old record is still current; a creation starts with false.
      const bool recu = action == GM_Modification && b.Utilisateur()->Recu;
      TypeUtilisateur u{};
      TSerializationTypeUtilisateur::VersEnregistrement(enregistrement, taille, u);
      u.Numero = numero;
      u.Recu = recu;
      action == GM_Creation ? b.AjouterUtilisateur(u) : b.ModifierUtilisateur(u);
      break;
    }
    case TU_GroupesUtilisateurs: {
      if (action == GM_Suppression) {
        b.SupprimerGroupeCourant();
        break;
      }
      TypeGroupeUtilisateurs g;
      std::memcpy(&g, enregistrement, sizeof g);
      g.Numero = numero;
      action == GM_Creation ? b.AjouterGroupe(g) : b.ModifierGroupe(g);
      break;
    }
    case TU_Affectations: {
      if (action == GM_Suppression) {
        b.SupprimerAffectationCourante();
        break;
      }
      TypeAffectationUtilisateur a;
      std::memcpy(&a, enregistrement, sizeof a);
      a.Numero = numero;
      action == GM_Creation ? b.AjouterAffectation(a) : b.ModifierAffectation(a);
      break;
    }
    default: break;
  }
  if (ApresOrdreModifUtilisateur) ApresOrdreModifUtilisateur(table, genre);
  return true;
}

// ---------------------------------------------------------------- records received

bool TWzClient::RecevoirProfilServeur(const uint8_t* d, uint32_t n) {
  // A record of another size is dropped without a change, yet the answer is still true.
  if (n != sizeof(TypeProfilServeur)) return true;
  TypeProfilServeur p;
  std::memcpy(&p, d, sizeof p);
  TBaseUtilisateurs& b = BaseUtilisateurs();
  // The search both tells whether the record is known and makes it current for the change. A
  // profile sent twice therefore updates the first copy instead of adding a second.
  b.ChercherProfilServeur(p.Numero) ? b.ModifierProfilServeur(p) : b.AjouterProfilServeur(p);
  if (OnChangementUtilisateur) OnChangementUtilisateur(*this);
  return true;
}

bool TWzClient::RecevoirUtilisateur(const uint8_t* d, uint32_t n) {
  TypeUtilisateur u{};
  TSerializationTypeUtilisateur::VersEnregistrement(d, n, u);
  // Marks the user as seen in this transfer; without it SupprimerUtilisateursNonRecus would delete
  // the user at the end of DemanderInfosUtilisateurs.
  u.Recu = true;
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.ExisteUtilisateur(u.Numero) ? b.ModifierUtilisateur(u) : b.AjouterUtilisateur(u);
  if (OnChangementUtilisateur) OnChangementUtilisateur(*this);
  return true;
}

bool TWzClient::RecevoirGroupe(const uint8_t* d, uint32_t n) {
  TypeGroupeUtilisateurs g{};
  // Groups arrive serialized here, whereas AppliquerOrdreModifUtilisateur copies them as a raw
  // structure: a change of the type concerns both forms.
  TSerializationTypeGroupeUtilisateurs::VersEnregistrement(d, n, g);
  g.Recu = true;
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.ChercherGroupe(g.Numero) ? b.ModifierGroupe(g) : b.AjouterGroupe(g);
  if (OnChangementGroupeUtilisateurs) OnChangementGroupeUtilisateurs(*this);
  return true;
}

bool TWzClient::RecevoirAffectation(const uint8_t* d, uint32_t n) {
  if (n != sizeof(TypeAffectationUtilisateur)) return true;
  TypeAffectationUtilisateur a;
  std::memcpy(&a, d, sizeof a);
  // Received in this transfer, whatever the byte on the wire says.
  a.Recu = true;
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.ChercherAffectation(a.Numero) ? b.ModifierAffectation(a) : b.AjouterAffectation(a);
  if (OnChangementUtilisateur) OnChangementUtilisateur(*this);
  return true;
}

// Orders that arrive before login are ignored. The host's handler gets the raw bytes, and just for
// an order that was applied, so it finds the local tables already changed.
bool TWzClient::RecevoirOrdreModifUtilisateur(const uint8_t* d, uint32_t n) {
  if (!logue_) return true;
  if (AppliquerOrdreModifUtilisateur(d, n) && TraiterOrdreModifUtilisateur) TraiterOrdreModifUtilisateur(*this, d, n);
  return true;
}

// ---------------------------------------------------------------- modification orders

void TWzClient::RecevoirOrdreModif(const uint8_t* d, uint32_t n) {
  if (TraiterOrdreModif) TraiterOrdreModif(*this, d, n);
}

// Splits a packet into orders, each one preceded by its length on four little-endian bytes. With
// 20 bytes, a first length of 5 uses 9 and leaves 11, then a length of 7 uses those 11 and the
// loop ends.
bool TWzClient::RecevoirOrdresModifs(const uint8_t* d, uint32_t n) {
  if (!logue_) return true;
  uint32_t reste = n;
  const uint8_t* p = d;
  while (reste >= 4) {
    const uint32_t s = LireCardinalLE(p);
    // The subtraction cannot wrap since reste is at least 4. A length that runs past the packet
    // stops the loop; the orders already handed over stay handled.
    if (s > reste - 4) break;
    RecevoirOrdreModif(p + 4, s);
    p += 4 + s;
    reste -= 4 + s;
  }
  return true;
}

// ---------------------------------------------------------------- full transfers

bool TWzClient::DemanderProfilsServeurs() {
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp || !tcp->Actif) return false;
  // The connection is tested first, so a client without one keeps its local profiles. Here the
  // table is rebuilt before the request, not marked and swept as in DemanderInfosUtilisateurs.
  BaseUtilisateurs().RecreerTableProfilsServeurs();
  return tcp->DemanderProfilsServeur();
}

// Marks the local records as not received, lets the transfer mark again those that arrive through
// RecevoirUtilisateur, RecevoirGroupe and RecevoirAffectation, then removes the rest. Records
// known to the server stay in the tables throughout.
bool TWzClient::DemanderInfosUtilisateurs() {
  TCommunicationTcpClient* tcp = CommunicationTcp();
  if (!tcp || !tcp->Actif) return false;
  TBaseUtilisateurs& b = BaseUtilisateurs();
  b.MarquerUtilisateursNonRecus();
  b.MarquerGroupesNonRecus();
  b.MarquerAffectationsNonRecues();
  const bool complet = tcp->DemanderInfosUtilisateurs();
  // Only a whole transfer says what the server no longer has: an interrupted
  // one would delete what simply did not arrive yet.
  if (complet) {
    // Assignments name a user and a group, so they go before the users and groups themselves.
    b.SupprimerAffectationsNonRecues();
    b.SupprimerUtilisateursNonRecus();
    b.SupprimerGroupesNonRecus();
  }
  // Also runs after an interrupted transfer, which may already have changed the users.
  b.CompleterNumeroUtilisateurCourant();
  return complet;
}

// ---------------------------------------------------------------- requests

#define TQ_REQUETE(appel)                                 \
  TCommunicationTcpClient* tcp = CommunicationTcp();      \
  if (!tcp || !tcp->Actif) return false;                  \
  return tcp->appel;

bool TWzClient::CreerUtilisateur(const TypeIdentifiantCrypte& identifiant, uint32_t& numero, int32_t adresse,
                                 bool attendre) {
  // Cleared before the macro's early return, so a caller without a connection reads 0 and not an
  // old number.
  numero = 0;
  TQ_REQUETE(CreerUtilisateur(identifiant, attendre, adresse, numero))
}
// Here attendre comes before adresse, while the creations take adresse first. A bool and an
// integer convert into each other silently, so swapped arguments would still compile.
bool TWzClient::EnvoyerUtilisateur(const TypeUtilisateur& u, bool attendre, int32_t adresse) {
  TQ_REQUETE(EnvoyerUtilisateur(u, attendre, adresse))
}
bool TWzClient::SupprimerUtilisateur(uint32_t numero, bool attendre, int32_t adresse) {
  TQ_REQUETE(SupprimerUtilisateur(numero, attendre, adresse))
}
// The TCP layer calls a group a user profile: the three group requests go to its ProfilUtilisateur
// methods.
bool TWzClient::CreerGroupe(const std::string& nom, uint32_t& numero, int32_t adresse, bool attendre) {
  numero = 0;
  TQ_REQUETE(CreerProfilUtilisateur(nom, attendre, adresse, numero))
}
bool TWzClient::EnvoyerGroupe(const TypeGroupeUtilisateurs& g, bool attendre, int32_t adresse) {
  TQ_REQUETE(EnvoyerProfilUtilisateur(g, attendre, adresse))
}
bool TWzClient::SupprimerGroupe(uint32_t numero, bool attendre, int32_t adresse) {
  TQ_REQUETE(SupprimerProfilUtilisateur(numero, attendre, adresse))
}
bool TWzClient::CreerProfilServeur(const TypeProfilServeur& p, uint32_t& numero, int32_t adresse, bool attendre) {
  numero = 0;
  TQ_REQUETE(CreerProfilServeur(p, attendre, adresse, numero))
}
bool TWzClient::EnvoyerProfilServeur(const TypeProfilServeur& p, bool attendre, int32_t adresse) {
  TQ_REQUETE(EnvoyerProfilServeur(p, attendre, adresse))
}
bool TWzClient::SupprimerProfilServeur(uint32_t numero, bool attendre, int32_t adresse) {
  TQ_REQUETE(SupprimerProfilServeur(numero, attendre, adresse))
}
bool TWzClient::CreerAffectation(const TypeAffectationUtilisateur& a, uint32_t& numero, int32_t adresse,
                                 bool attendre) {
  numero = 0;
  TQ_REQUETE(CreerAffectation(a, attendre, adresse, numero))
}
bool TWzClient::EnvoyerAffectation(const TypeAffectationUtilisateur& a, bool attendre, int32_t adresse) {
  TQ_REQUETE(EnvoyerAffectation(a, attendre, adresse))
}
bool TWzClient::SupprimerAffectation(uint32_t numero, bool attendre, int32_t adresse) {
  TQ_REQUETE(SupprimerAffectation(numero, attendre, adresse))
}

#undef TQ_REQUETE

}  // namespace tq
