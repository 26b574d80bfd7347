// TBaseUtilisateurs: the local copy of the timetable server's users, user
// profiles, server profiles and assignments, with the current user and the
// decisions made from them (supervisor and guest, administrators, who may use
// which server profile).
//
// The client keeps one, BaseUtilisateurs(); a stand-in server owns its own.
// Each table is a record table with a current record (its cursor buffer);
// most operations position a table and leave it so, as each says. The
// tables change only through the operations below, which tell the table's
// subscribers. Main thread only.
//
// The identifier index orders users as ComparerChampsCryptes orders their
// scrambled identifiers, without unscrambling: each stored record carries
// its plain upper-case identifier beside the wire record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/xi/curseur_xi.h"
#include "net/utilisateurs/resultat_login.h"
#include "net/utilisateurs/types_utilisateurs.h"

namespace tq {

// A subscriber: an object and one of its member functions, equal when both are.
template <class... A>
struct TMethodeNotification {
  void* Objet = nullptr;
  void (*Code)(void* objet, A... arguments) = nullptr;

  template <auto Methode, class C>
  static TMethodeNotification De(C* objet) {
    return {objet, [](void* o, A... a) { (static_cast<C*>(o)->*Methode)(a...); }};
  }
  void operator()(A... a) const { Code(Objet, a...); }
  friend bool operator==(const TMethodeNotification&, const TMethodeNotification&) = default;
};

// (change, the record's number, the table's current record; nil for a
// deletion). The record may be read during the call only.
using TypeNotifierChangementUtilisateurs = TMethodeNotification<TypeGenreModif, uint32_t, TypePointeurUtilisateur>;
using TypeNotifierChangementGroupesUtilisateurs =
    TMethodeNotification<TypeGenreModif, uint32_t, TypePointeurGroupeUtilisateurs>;
using TypeNotifierChangementProfilsServeurs = TMethodeNotification<TypeGenreModif, uint32_t, TypePointeurProfilServeur>;
using TypeNotifierChangementAffectationsUtilisateurs =
    TMethodeNotification<TypeGenreModif, uint32_t, TypePointeurAffectationUtilisateur>;

// The walks' callback: the record is the table's current one; true stops.
using TRoutinePourChaque = TRoutineXi;

class TBaseUtilisateurs {
 public:
  TBaseUtilisateurs();
  // Deletes every record with notification first.
  ~TBaseUtilisateurs();
  TBaseUtilisateurs(const TBaseUtilisateurs&) = delete;
  TBaseUtilisateurs& operator=(const TBaseUtilisateurs&) = delete;

  // The current records (cursor buffers). The server-profile buffer moves
  // when that table is recreated.
  TypePointeurUtilisateur Utilisateur() const { return &utilisateurs_->Enregistrement; }
  TypePointeurGroupeUtilisateurs Groupe() const { return groupes_; }
  TypePointeurProfilServeur ProfilServeur() const { return profils_; }
  TypePointeurAffectationUtilisateur Affectation() const { return affectations_; }
  // The cursor buffers, for the record-table routines (transactions of the
  // user and assignment tables, walks).
  void* TamponUtilisateurs() const { return utilisateurs_; }
  void* TamponGroupes() const { return groupes_; }
  void* TamponProfilsServeurs() const { return profils_; }
  void* TamponAffectations() const { return affectations_; }

  // ---- users
  // False when a unique key refuses it (the current record is then cleared).
  bool AjouterUtilisateur(const TypeUtilisateur& u);
  // Replaces the stored user of u's number; the Administrateur rule applies.
  bool ModifierUtilisateur(const TypeUtilisateur& u);
  bool SupprimerUtilisateurCourant();
  bool ChercherUtilisateur(uint32_t numero);
  bool ChercherUtilisateurParIdentifiant(const TypeIdentifiantCrypte& identifiant);
  bool ChercherSuperviseur();
  void MarquerUtilisateursNonRecus();
  void SupprimerUtilisateursNonRecus();
  bool PourChaqueUtilisateur(TRoutinePourChaque routine, void* argument);
  void AbonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs m);
  void DesabonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs m);

  // ---- user profiles
  bool AjouterGroupe(const TypeGroupeUtilisateurs& g);
  bool ModifierGroupe(const TypeGroupeUtilisateurs& g);
  bool SupprimerGroupeCourant();
  bool ChercherGroupe(uint32_t numero);
  bool ChercherGroupeParNom(std::string_view nom);
  // The first user profile of kind administration in number order.
  bool ChercherGroupeParDefaut();
  void MarquerGroupesNonRecus();
  void SupprimerGroupesNonRecus();
  bool PourChaqueGroupe(TRoutinePourChaque routine, void* argument);
  void AbonnerChangementsGroupesUtilisateurs(TypeNotifierChangementGroupesUtilisateurs m);
  void DesabonnerChangementsGroupesUtilisateurs(TypeNotifierChangementGroupesUtilisateurs m);

  // The current record becomes a new user profile; nothing is written.
  void ReinitialiserGroupeCourant();
  bool EstGroupeCourantAdministration() const;
  bool GroupeCourantSansAffectation() const;
  bool ChoisirGroupe(uint32_t numero) { return ChercherGroupe(numero); }
  bool ChoisirGroupeParNom(std::string_view nom) { return ChercherGroupeParNom(nom); }

  // ---- server profiles
  bool AjouterProfilServeur(const TypeProfilServeur& p);
  bool ModifierProfilServeur(const TypeProfilServeur& p);
  bool SupprimerProfilServeurCourant();
  bool ChercherProfilServeur(uint32_t numero);
  bool ChercherProfilServeurParNom(const Type_ChaineCourte32& nom);
  void ViderProfilsServeurs();
  // Before the server profiles are requested again.
  void RecreerTableProfilsServeurs();
  bool PourChaqueProfilServeur(TRoutinePourChaque routine, void* argument);
  void AbonnerChangementsProfilsServeurs(TypeNotifierChangementProfilsServeurs m);
  void DesabonnerChangementsProfilsServeurs(TypeNotifierChangementProfilsServeurs m);
  // Empty when unknown.
  std::string GetNomProfilServeur(uint32_t numero) const;

  // ---- assignments
  // Refused unless the user profile and the user exist and, for a user
  // profile of kind administration, the user has Administrateur.
  bool AjouterAffectation(const TypeAffectationUtilisateur& a);
  bool ModifierAffectation(const TypeAffectationUtilisateur& a);
  bool SupprimerAffectationCourante();
  bool ChercherAffectation(uint32_t numero);
  void MarquerAffectationsNonRecues();
  void SupprimerAffectationsNonRecues();
  bool PourChaqueAffectation(TRoutinePourChaque routine, void* argument);
  void AbonnerChangementsAffectationsUtilisateurs(TypeNotifierChangementAffectationsUtilisateurs m);
  void DesabonnerChangementsAffectationsUtilisateurs(TypeNotifierChangementAffectationsUtilisateurs m);

  // ---- the current user (the one logged in)
  void DefinirUtilisateurCourant(const TypeIdentifiantCrypte& identifiant);
  const TypeIdentifiantCrypte& GetIdentifiantUtilisateurCourant() const { return identifiantCourant_; }
  std::string GetNomUtilisateurCourant() const;
  // The cached number, looked up again while it is 0.
  uint32_t GetNumeroUtilisateurCourant();
  void EffacerUtilisateurCourant();
  void CompleterNumeroUtilisateurCourant();
  bool AvecUtilisateurCourant() const { return avecUtilisateurCourant_; }

  // The server profile the host works on (0: none).
  uint32_t GetNumeroProfilServeurCourant() const { return profilServeurCourant_; }
  void SetNumeroProfilServeurCourant(uint32_t numero) { profilServeurCourant_ = numero; }

  // ---- decisions on the current record of the user table
  bool EstUtilisateurCourantSuperviseur() const { return Utilisateur()->Genre == GU_Superviseur; }
  bool EstUtilisateurCourantInvite() const { return Utilisateur()->Genre == GU_Invite; }
  // The supervisor: an administration profile exists (left current); another
  // user: an assignment exists and its user profile (left current). The user
  // table does not move.
  bool EstUtilisateurAffecteAuProfilServeur(uint32_t utilisateur, uint32_t profil);
  bool EstUtilisateurCourantAdministrateurDuProfilServeur(uint32_t profil);
  // The supervisor, or a user assigned with any kind; never the guest.
  bool EstUtilisateurCourantAutorisePourProfilServeur(uint32_t profil);
  bool EstUtilisateurCourantAdministrateurDuServeurCourant();
  // These two position the user table first (false when not found).
  bool EstUtilisateurConnecteAdministrateurDuServeurCourant();
  bool EstAdministrateurDuServeurCourant(const TypeIdentifiantCrypte& identifiant);
  // The current user (by number); the user table does not move.
  bool EstUtilisateurConnecteSuperviseur();
  bool EstConnecteSuperviseur() { return EstUtilisateurConnecteSuperviseur(); }
  bool EstAdministrateurDUnProfilServeur();
  bool EstUtilisateurAdministrateur() const { return Utilisateur()->Administrateur; }
  bool EstAdministrateurParIdentifiant(const TypeIdentifiantCrypte& identifiant) const;
  bool EstAdministrateurParNumero(uint32_t numero) const;
  bool EstUtilisateurAffecte() const;
  // GG_Aucun when no user profile applies.
  TypeGenreGroupe GenreDuGroupeSurProfilServeur(uint32_t profil);
  // Empty unless that user has an assignment there.
  std::string GetNomGroupeAffecte(const TypeIdentifiantCrypte& identifiant, uint32_t profil);
  std::string GetNomGroupeProfilServeur(const TypeIdentifiantCrypte& identifiant, uint32_t profil) {
    return GetNomGroupeAffecte(identifiant, profil);
  }
  // The user table does not move.
  bool EstIdentifiantAffecteAuProfilServeur(const TypeIdentifiantCrypte& identifiant, uint32_t profil);
  // The current user may use the current server profile.
  bool EstUtilisateurCourantAutoriseSurServeur();
  // The supervisor, or a standard user assigned to the current server profile
  // with an administration profile.
  bool EstUtilisateurSansRestriction(const TypeIdentifiantCrypte& identifiant);

  // The same decisions under the names the screens use.
  bool EstUtilisateurCourantAdministrateur() const { return EstUtilisateurAdministrateur(); }
  bool EstUtilisateurCourantAdministrateurDUnServeur() { return EstAdministrateurDUnProfilServeur(); }
  bool EstUtilisateurCourantAffecte() const { return EstUtilisateurAffecte(); }

  // ---- look-ups that move no table
  // The scrambled empty name when not found or numero 0.
  TypeIdentifiantCrypte IdentifiantDuNumero(uint32_t numero) const;
  TypeIdentifiantCrypte IdentifiantDeLArticle(uint32_t article) const;
  // 0 when the plain identifier is empty or unknown.
  uint32_t NumeroDeLIdentifiant(const TypeIdentifiantCrypte& identifiant) const;
  bool ExisteUtilisateur(uint32_t numero) const;
  uint32_t GetNumeroUtilisateurDIdentifiant(const TypeIdentifiantCrypte& i) const { return NumeroDeLIdentifiant(i); }
  TypeIdentifiantCrypte GetIdentifiantUtilisateurDeNumero(uint32_t n) const { return IdentifiantDuNumero(n); }
  bool ExisteNumeroUtilisateur(uint32_t n) const { return ExisteUtilisateur(n); }

  // LoginOk when the user exists and the plain passwords are equal.
  bool VerifierMotDePasse(const TypeIdentifiantCrypte& identifiant, const TypeMotDePasseCrypte& motDePasse,
                          TypeResultatReponseLogin& resultat) const;

  // The names of the three user-profile kinds in the current language.
  static std::array<std::string, 3> NomsGroupesUtilisateursStandard();

 private:
  // A stored user: the wire record, then its plain identifier.
  struct TypeUtilisateurMemoire {
    TypeUtilisateur Enregistrement;
    Type_ChaineCourte32 IdentifiantClair;
    uint8_t Reserve;
  };
  static_assert(offsetof(TypeUtilisateurMemoire, IdentifiantClair) == 96);

  static void PreparerUtilisateur(const TypeUtilisateur& u, TypeUtilisateurMemoire& m);
  static bool& RecuUtilisateur(TypeUtilisateurMemoire& m);
  static bool& RecuGroupe(TypeGroupeUtilisateurs& g);
  static bool& RecuAffectation(TypeAffectationUtilisateur& a);
  static int ComparerIdentifiants(const void* a, const void* b, uint32_t decalage);

  void CreerTableProfilsServeurs();
  // Stored records, read in place (valid until the next change); nullptr when none.
  const TypeUtilisateur* LireUtilisateur(uint32_t numero) const;
  const TypeUtilisateur* LireUtilisateurParIdentifiant(const TypeIdentifiantCrypte& identifiant) const;
  const TypeGroupeUtilisateurs* LireGroupe(uint32_t numero) const;
  const TypeAffectationUtilisateur* LireAffectation(uint32_t profil, uint32_t utilisateur) const;
  // The articles of the assignments of a user (index 4) or of a user profile (index 3).
  void ArticlesAffectations(int index, uint32_t numero, std::vector<uint32_t>& articles) const;
  bool VerifierAffectation(const TypeAffectationUtilisateur& a) const;
  // The user u administers at least one server profile.
  bool AdministreUnProfil(const TypeUtilisateur& u);

  TypeUtilisateurMemoire* utilisateurs_ = nullptr;
  TypeGroupeUtilisateurs* groupes_ = nullptr;
  TypeProfilServeur* profils_ = nullptr;
  TypeAffectationUtilisateur* affectations_ = nullptr;

  std::vector<TypeNotifierChangementUtilisateurs> abonnesUtilisateurs_;
  std::vector<TypeNotifierChangementGroupesUtilisateurs> abonnesGroupes_;
  std::vector<TypeNotifierChangementProfilsServeurs> abonnesProfils_;
  std::vector<TypeNotifierChangementAffectationsUtilisateurs> abonnesAffectations_;

  TypeIdentifiantCrypte identifiantCourant_;
  bool avecUtilisateurCourant_ = false;
  uint32_t numeroUtilisateurCourant_ = 0;
  uint32_t profilServeurCourant_ = 0;
  uint32_t groupeParDefaut_ = 0;  // number of the last default found

  // The answers of NumeroDeLIdentifiant by the identifier's bytes (a look-up
  // unscrambles, scrambles again and compares unscrambled): a read of a base
  // asks the same few owners for every record. Kept while the user table is
  // the same and unchanged.
  mutable std::map<TypeIdentifiantCrypte, uint32_t> numerosParIdentifiant_;
  // The last answer of the map (a run of changes mostly comes from one user).
  mutable const std::pair<const TypeIdentifiantCrypte, uint32_t>* dernierNumero_ = nullptr;
  mutable uint64_t numerosTable_ = 0;
  mutable uint64_t numerosChangements_ = 0;
};

// The client's user base.
TBaseUtilisateurs& BaseUtilisateurs();

}  // namespace tq
