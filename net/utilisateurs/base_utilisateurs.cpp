/*
 * Keeps four in-memory record tables (users, user profiles, server profiles and the assignments
 * that join them) and answers from them who may do what on a server profile. The Ajouter, Modifier
 * and Supprimer methods change a table first and call its subscribers only when the change
 * succeeded. Chercher methods move a table's current record, on which the deletions and many
 * decisions then work, so a caller positions first and asks second; Lire methods read stored
 * records in place. To reload, a caller marks records as not received, writes the incoming ones,
 * then deletes those whose Recu is still false. The logged-in user is held apart from the user
 * table's current record, as an identifier and a number that stays 0 until found.
 */
#include "net/utilisateurs/base_utilisateurs.h"

#include <cstring>

#include "base/text/casse.h"
#include "base/core/ressources.h"
#include "platform/crypto/crypto.h"

namespace tq {

namespace {

// Index numbers, in creation order.
constexpr int kUtilNumero = 1, kUtilIdentifiant = 2, kUtilNom = 3;
constexpr int kGroupeNumero = 1, kGroupeNom = 2, kGroupeGenre = 3;
constexpr int kProfilNom = 1, kProfilNumero = 2, kProfilPort = 3, kProfilEtat = 4;
constexpr int kAffNumero = 1, kAffProfilUtil = 2, kAffGroupe = 3, kAffUtil = 4;

// Subscribers may subscribe or leave while they are told: walk a copy.
template <class L, class P>
void Notifier(const L& abonnes, TypeGenreModif genre, uint32_t numero, P enregistrement) {
  // A subscriber that leaves during the walk is still called for this change, so its object must
  // live until the walk ends; one that joins hears only of the next change.
  const L copie = abonnes;
  for (const auto& m : copie) m(genre, numero, enregistrement);
}

// Duplicates are kept: a subscriber added twice is called twice for each change.
template <class L, class M>
void Abonner(L& abonnes, const M& m) {
  abonnes.push_back(m);
}

// Removes the first equal entry only, so each Abonner needs its own Desabonner. An unknown
// subscriber is ignored.
template <class L, class M>
void Desabonner(L& abonnes, const M& m) {
  for (auto it = abonnes.begin(); it != abonnes.end(); ++it)
    if (*it == m) {
      // Erasing invalidates the iterator, hence the return straight after it.
      abonnes.erase(it);
      return;
    }
}

// Positions the table on the record whose key (index n) equals cle's;
// otherwise clears the current record.
bool Positionner(void* tampon, int n, const void* cle) {
  // Article numbers start above 0; 0 means that no record has this key.
  const uint32_t article = XiChercherNumero(tampon, n, cle);
  if (!article) {
    XiLire(tampon, 0);
    return false;
  }
  return XiLire(tampon, article);
}

// Unlike Positionner, leaves the current record where it is and returns the address inside the
// table's own storage, or nullptr when the key is absent.
const void* LireParCle(const void* tampon, int n, const void* cle) {
  const uint32_t article = XiChercherNumero(tampon, n, cle);
  return article ? XiObjet(tampon)->AdresseArticle(article) : nullptr;
}

// Positions on the record of that number (index n, on the field Numero).
template <class T>
bool ChercherNumero(T* tampon, int n, uint32_t numero) {
  // The key is a whole zeroed record, but the index compares just its own field, so Numero is the
  // only one that has to be filled.
  T cle{};
  cle.Numero = numero;
  return Positionner(tampon, n, &cle);
}

// Writes enregistrement over the current record, then tells the subscribers.
template <class L, class P>
bool ModifierCourant(void* tampon, const void* enregistrement, uint32_t numero, const L& abonnes, P courant) {
  // The table must already stand on the record to replace. When the write is refused, the function
  // leaves before the notification and subscribers hear nothing.
  if (!XiModifier(tampon, XiArticleCourant(tampon), enregistrement)) return false;
  Notifier(abonnes, GM_Modification, numero, courant);
  return true;
}

// P is the subscribers' record pointer type and cannot be deduced from the arguments, so callers
// name it; P{} is the null pointer that subscribers get for a deletion.
template <class P, class L>
bool SupprimerCourant(void* tampon, uint32_t numero, const L& abonnes) {
  // The caller read numero from the buffer and passed it by value, so the number is still at hand
  // for the notification once the record is gone.
  if (!XiSupprimerCourant(tampon)) return false;
  Notifier(abonnes, GM_Suppression, numero, P{});
  return true;
}

// Adds by way of the cursor buffer: the record is copied there, then inserted from there. After a
// refusal the buffer is cleared, so the rejected data does not pass for a current record.
template <class T>
bool AjouterDepuis(T* tampon, const T& enregistrement) {
  // Callers may fill the cursor buffer and pass that very buffer; memcpy onto itself is undefined,
  // so the copy is skipped then.
  if (static_cast<const void*>(&enregistrement) != tampon) std::memcpy(static_cast<void*>(tampon), &enregistrement, sizeof(T));
  if (XiAjouterTampon(tampon)) return true;
  XiLire(tampon, 0);
  return false;
}

// Every article whose Recu is false, then each deleted with notification.
// recu(record) answers the record's Recu.
template <class T, class Recu, class Supprimer>
void SupprimerNonRecus(void* tampon, Recu recu, Supprimer supprimer) {
  // Articles are gathered first and deleted afterwards, because deleting during the walk would
  // change the table under the iterator.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, tampon, 0);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse))
    if (!recu(*static_cast<T*>(const_cast<void*>(adresse)))) articles.push_back(it.Article);
  // A subscriber told of one deletion may have deleted others in the list; an article that can no
  // longer be loaded is skipped.
  for (uint32_t article : articles)
    if (XiLire(tampon, article)) supprimer();
}

// First half of a reload, whose second half is SupprimerNonRecus. It writes straight to the table
// and calls no subscriber, since only the bookkeeping flag changes.
template <class T, class Recu>
void MarquerNonRecus(void* tampon, Recu recu) {
  TOldXi* table = XiObjet(tampon);
  std::vector<uint32_t> articles;
  // The full list is taken before the first write, so that the writes below cannot disturb the
  // walk.
  table->Index0()->ListerArticles(articles);
  T copie;
  for (uint32_t article : articles) {
    const uint8_t* stocke = table->AdresseArticle(article);
    // The flag is changed in a copy and written back through Modifier, so the stored bytes change
    // only by way of the table.
    std::memcpy(static_cast<void*>(&copie), stocke, sizeof(T));
    if (!recu(copie)) continue;
    recu(copie) = false;
    table->Modifier(article, &copie);
  }
  // The cursor buffer is a separate copy of the current record and would still show the old Recu;
  // writing that buffer back later would undo the mark.
  if (table->ArticleCourant) XiRelire(tampon);
}

}  // namespace

// ---- creation

TBaseUtilisateurs::TBaseUtilisateurs() {
  identifiantCourant_ = CrypterIdentifiant("");

  // XiCreer must come before the field definitions: it sets the buffer pointer, null until then,
  // and the index fields are given as addresses inside that buffer. Its last argument equals the
  // number of indexes created below it.
  XiCreer(utilisateurs_, 0, sizeof(TypeUtilisateurMemoire), 3);
  TypeUtilisateur& u = utilisateurs_->Enregistrement;
  XiCreerIndex(utilisateurs_, kUtilNumero, 1, true);
  XiDefinirChampIndex(utilisateurs_, kUtilNumero, 1, &u.Numero, SansParametre, ComparerCardinal);
  XiCreerIndex(utilisateurs_, kUtilIdentifiant, 1, true);
  // The comparison gets the address of the scrambled field, so the parameter is the distance from
  // there to the plain name. The plain name lies at offset 96 of the stored record and the wire
  // record at offset 0, which makes the distance 96 minus the offset of Identifiant.
  XiDefinirChampIndex(utilisateurs_, kUtilIdentifiant, 1, &u.Identifiant,
                      TParametreChamp(offsetof(TypeUtilisateurMemoire, IdentifiantClair) - offsetof(TypeUtilisateur, Identifiant)),
                      ComparerIdentifiants);
  // Two users may share a display name; the number and the identifier are the unique keys.
  XiCreerIndex(utilisateurs_, kUtilNom, 1, false);
  XiDefinirChampIndex(utilisateurs_, kUtilNom, 1, &u.Nom, TParametreChamp(32), ComparerChainesCourtes);

  XiCreer(groupes_, 0, sizeof(TypeGroupeUtilisateurs), 3);
  XiCreerIndex(groupes_, kGroupeNumero, 1, true);
  XiDefinirChampIndex(groupes_, kGroupeNumero, 1, &groupes_->Numero, SansParametre, ComparerCardinal);
  XiCreerIndex(groupes_, kGroupeNom, 1, true);
  XiDefinirChampIndex(groupes_, kGroupeNom, 1, &groupes_->Nom, TParametreChamp(32), ComparerChainesCourtes);
  XiCreerIndex(groupes_, kGroupeGenre, 1, false);
  XiDefinirChampIndex(groupes_, kGroupeGenre, 1, &groupes_->Genre, SansParametre, ComparerOctet);

  CreerTableProfilsServeurs();

  XiCreer(affectations_, 0, sizeof(TypeAffectationUtilisateur), 4);
  TypeAffectationUtilisateur& a = *affectations_;
  XiCreerIndex(affectations_, kAffNumero, 1, true);
  XiDefinirChampIndex(affectations_, kAffNumero, 1, &a.Numero, SansParametre, ComparerCardinal);
  // Unique on the pair, so a user holds at most one assignment per server profile. With (profile
  // 2, user 5) stored, a second (2, 5) is refused while (3, 5) is accepted. LireAffectation relies
  // on this to return a single answer.
  XiCreerIndex(affectations_, kAffProfilUtil, 2, true);
  XiDefinirChampIndex(affectations_, kAffProfilUtil, 1, &a.ProfilServeur, SansParametre, ComparerCardinal);
  XiDefinirChampIndex(affectations_, kAffProfilUtil, 2, &a.Utilisateur, SansParametre, ComparerCardinal);
  XiCreerIndex(affectations_, kAffGroupe, 1, false);
  XiDefinirChampIndex(affectations_, kAffGroupe, 1, &a.GroupeUtilisateurs, SansParametre, ComparerCardinal);
  XiCreerIndex(affectations_, kAffUtil, 1, false);
  XiDefinirChampIndex(affectations_, kAffUtil, 1, &a.Utilisateur, SansParametre, ComparerCardinal);
}

// Looked up at each call: the language may change after the base is made.
std::array<std::string, 3> TBaseUtilisateurs::NomsGroupesUtilisateursStandard() {
  return {TraduireDefaut("GroupeUtilisateursAdministration"), TraduireDefaut("GroupeUtilisateursModification"),
          TraduireDefaut("GroupeUtilisateursConsultation")};
}

// Kept apart from the constructor because RecreerTableProfilsServeurs builds the table again. The
// reference p is taken after XiCreer, since the buffer differs from one creation to the next.
void TBaseUtilisateurs::CreerTableProfilsServeurs() {
  XiCreer(profils_, 0, sizeof(TypeProfilServeur), 4);
  TypeProfilServeur& p = *profils_;
  XiCreerIndex(profils_, kProfilNom, 1, true);
  XiDefinirChampIndex(profils_, kProfilNom, 1, &p.Nom, TParametreChamp(32), ComparerChainesCourtes);
  XiCreerIndex(profils_, kProfilNumero, 1, true);
  XiDefinirChampIndex(profils_, kProfilNumero, 1, &p.Numero, SansParametre, ComparerCardinal);
  // Not unique: two plannings on two machines may use the same port.
  XiCreerIndex(profils_, kProfilPort, 1, false);
  XiDefinirChampIndex(profils_, kProfilPort, 1, &p.PortTcp, TParametreChamp(sizeof p.PortTcp), ComparerOctets);
  XiCreerIndex(profils_, kProfilEtat, 2, false);
  XiDefinirChampIndex(profils_, kProfilEtat, 1, &p.Publie, SansParametre, ComparerOctet);
  XiDefinirChampIndex(profils_, kProfilEtat, 2, &p.Charge, SansParametre, ComparerOctet);
}

// Assignments are emptied before the users and profiles they refer to. Subscribers still
// registered are called during these deletions, so their objects must be alive or have
// unsubscribed by then. The tables themselves are destroyed only after the notifications, which
// may read them.
TBaseUtilisateurs::~TBaseUtilisateurs() {
  auto viderTable = [](void* tampon, auto supprimer) {
    while (XiPremier(tampon, 0)) supprimer();
  };
  viderTable(affectations_, [this] { SupprimerAffectationCourante(); });
  viderTable(utilisateurs_, [this] { SupprimerUtilisateurCourant(); });
  viderTable(groupes_, [this] { SupprimerGroupeCourant(); });
  ViderProfilsServeurs();
  XiDetruire(affectations_);
  XiDetruire(utilisateurs_);
  XiDetruire(groupes_);
  XiDetruire(profils_);
  EffacerSecret(identifiantCourant_.data(), identifiantCourant_.size());
}

// Built at the first call and destroyed at program exit, when the destructor still notifies
// whoever is subscribed.
TBaseUtilisateurs& BaseUtilisateurs() {
  static TBaseUtilisateurs base;
  return base;
}

// ---- users

bool& TBaseUtilisateurs::RecuUtilisateur(TypeUtilisateurMemoire& m) { return m.Enregistrement.Recu; }
bool& TBaseUtilisateurs::RecuGroupe(TypeGroupeUtilisateurs& g) { return g.Recu; }
bool& TBaseUtilisateurs::RecuAffectation(TypeAffectationUtilisateur& a) { return a.Recu; }

// Compares two scrambled identifiers by their plain names. Equal bytes mean equal names and settle
// it at once; the same name may also be scrambled into different bytes, so otherwise the plain
// copies, decalage bytes further on, decide. Both pointers must therefore lie inside a complete
// TypeUtilisateurMemoire, search keys included.
int TBaseUtilisateurs::ComparerIdentifiants(const void* a, const void* b, uint32_t decalage) {
  if (a == b || std::memcmp(a, b, kTailleIdentifiantCrypte) == 0) return 0;
  const int r = ComparerChainesCourtes(static_cast<const uint8_t*>(a) + decalage,
                                       static_cast<const uint8_t*>(b) + decalage, 32);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Turns a wire record into the stored form, and also builds the search keys, so that stored
// records and keys are normalised alike. The memset gives the bytes not assigned below a defined
// value, as callers pass an uninitialised record.
void TBaseUtilisateurs::PreparerUtilisateur(const TypeUtilisateur& u, TypeUtilisateurMemoire& m) {
  std::memset(static_cast<void*>(&m), 0, sizeof m);
  std::memcpy(static_cast<void*>(&m.Enregistrement), &u, sizeof u);
  std::string clair = DecrypterIdentifiant(u.Identifiant);
  std::string majuscules = MajusculesAnsi(clair);
  // Identifiers are kept upper-case, whatever the sender scrambled.
  if (majuscules != clair) m.Enregistrement.Identifiant = CrypterIdentifiant(majuscules);
  m.IdentifiantClair = Type_ChaineCourte32::DepuisTexte(majuscules);
  // The kind is derived from the upper-case identifier and replaces whatever Genre the incoming
  // record carried.
  m.Enregistrement.Genre = majuscules == kIdentifiantSuperviseur ? GU_Superviseur
                           : majuscules == kIdentifiantInvite    ? GU_Invite
                                                                 : GU_Standard;
}

bool TBaseUtilisateurs::AjouterUtilisateur(const TypeUtilisateur& u) {
  TypeUtilisateurMemoire m;
  PreparerUtilisateur(u, m);
  if (!AjouterDepuis(utilisateurs_, m)) return false;
  // The logged-in user may have been set before its record arrived. The number is completed before
  // the notification, so that subscribers can already ask for it.
  if (avecUtilisateurCourant_ && numeroUtilisateurCourant_ == 0) CompleterNumeroUtilisateurCourant();
  Notifier(abonnesUtilisateurs_, GM_Creation, m.Enregistrement.Numero, Utilisateur());
  return true;
}

bool TBaseUtilisateurs::ModifierUtilisateur(const TypeUtilisateur& u) {
  TypeUtilisateurMemoire m;
  // u is copied into m before the search moves the cursor buffer, so a caller may edit the current
  // record and pass it here.
  PreparerUtilisateur(u, m);
  if (!ChercherUtilisateur(m.Enregistrement.Numero)) return false;
  // The supervisor and whoever administers a server profile keep the flag.
  if (!m.Enregistrement.Administrateur)
    m.Enregistrement.Administrateur = m.Enregistrement.Genre == GU_Superviseur || AdministreUnProfil(*Utilisateur());
  // AdministreUnProfil above read the stored user through the buffer, which is why the search
  // precedes it; here that same position tells which record to overwrite.
  return ModifierCourant(utilisateurs_, &m, m.Enregistrement.Numero, abonnesUtilisateurs_, Utilisateur());
}

bool TBaseUtilisateurs::SupprimerUtilisateurCourant() {
  return SupprimerCourant<TypePointeurUtilisateur>(utilisateurs_, Utilisateur()->Numero, abonnesUtilisateurs_);
}

bool TBaseUtilisateurs::ChercherUtilisateur(uint32_t numero) {
  TypeUtilisateurMemoire cle{};
  cle.Enregistrement.Numero = numero;
  return Positionner(utilisateurs_, kUtilNumero, &cle);
}

// The key goes through PreparerUtilisateur, which fills the plain name that the index compares.
// The search thus ignores letter case and the way the name was scrambled.
bool TBaseUtilisateurs::ChercherUtilisateurParIdentifiant(const TypeIdentifiantCrypte& identifiant) {
  TypeUtilisateur u{};
  u.Identifiant = identifiant;
  TypeUtilisateurMemoire cle;
  PreparerUtilisateur(u, cle);
  return Positionner(utilisateurs_, kUtilIdentifiant, &cle);
}

bool TBaseUtilisateurs::ChercherSuperviseur() {
  return ChercherUtilisateurParIdentifiant(CrypterIdentifiant(kIdentifiantSuperviseur));
}

void TBaseUtilisateurs::MarquerUtilisateursNonRecus() {
  MarquerNonRecus<TypeUtilisateurMemoire>(utilisateurs_, RecuUtilisateur);
}

void TBaseUtilisateurs::SupprimerUtilisateursNonRecus() {
  SupprimerNonRecus<TypeUtilisateurMemoire>(utilisateurs_, RecuUtilisateur, [this] { SupprimerUtilisateurCourant(); });
}

bool TBaseUtilisateurs::PourChaqueUtilisateur(TRoutinePourChaque routine, void* argument) {
  return XiPourChaque(utilisateurs_, 0, routine, argument, nullptr, nullptr, true);
}

void TBaseUtilisateurs::AbonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs m) {
  Abonner(abonnesUtilisateurs_, m);
}
void TBaseUtilisateurs::DesabonnerChangementsUtilisateurs(TypeNotifierChangementUtilisateurs m) {
  Desabonner(abonnesUtilisateurs_, m);
}

// ---- user profiles

bool TBaseUtilisateurs::AjouterGroupe(const TypeGroupeUtilisateurs& g) {
  // Adding, changing or deleting a user profile can alter which administration profile comes
  // first, so the remembered default is dropped. It is dropped before the notification, so that a
  // subscriber asking for the default gets a fresh search.
  groupeParDefaut_ = 0;
  if (!AjouterDepuis(groupes_, g)) return false;
  Notifier(abonnesGroupes_, GM_Creation, groupes_->Numero, groupes_);
  return true;
}

bool TBaseUtilisateurs::ModifierGroupe(const TypeGroupeUtilisateurs& g) {
  // g may be the cursor buffer itself, which the search below overwrites with the stored record;
  // without the copy the caller's changes would be lost.
  const TypeGroupeUtilisateurs copie = g;
  groupeParDefaut_ = 0;
  if (!ChercherGroupe(copie.Numero)) return false;
  return ModifierCourant(groupes_, &copie, copie.Numero, abonnesGroupes_, groupes_);
}

bool TBaseUtilisateurs::SupprimerGroupeCourant() {
  groupeParDefaut_ = 0;
  return SupprimerCourant<TypePointeurGroupeUtilisateurs>(groupes_, groupes_->Numero, abonnesGroupes_);
}

bool TBaseUtilisateurs::ChercherGroupe(uint32_t numero) {
  return ChercherNumero(groupes_, kGroupeNumero, numero);
}

bool TBaseUtilisateurs::ChercherGroupeParNom(std::string_view nom) {
  TypeGroupeUtilisateurs cle{};
  cle.Nom = Type_ChaineCourte32::DepuisTexte(nom);
  return Positionner(groupes_, kGroupeNom, &cle);
}

// Remembers the number of the default rather than its address, and 0 means not searched or not
// found. The walk follows the number index: with administration profiles 3 and 8, the answer is 3
// even if 8 was added first. When there is none, the current record does not move.
bool TBaseUtilisateurs::ChercherGroupeParDefaut() {
  if (groupeParDefaut_ == 0) {
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, groupes_, kGroupeNumero);
    const void* adresse = nullptr;
    while (XiIterateurSuivantAdresse(it, adresse)) {
      const auto* g = static_cast<const TypeGroupeUtilisateurs*>(adresse);
      if (g->Genre == GG_Administration) {
        groupeParDefaut_ = g->Numero;
        break;
      }
    }
    if (groupeParDefaut_ == 0) return false;
  }
  return ChercherGroupe(groupeParDefaut_);
}

void TBaseUtilisateurs::MarquerGroupesNonRecus() { MarquerNonRecus<TypeGroupeUtilisateurs>(groupes_, RecuGroupe); }

void TBaseUtilisateurs::SupprimerGroupesNonRecus() {
  SupprimerNonRecus<TypeGroupeUtilisateurs>(groupes_, RecuGroupe, [this] { SupprimerGroupeCourant(); });
}

bool TBaseUtilisateurs::PourChaqueGroupe(TRoutinePourChaque routine, void* argument) {
  return XiPourChaque(groupes_, 0, routine, argument, nullptr, nullptr, true);
}

void TBaseUtilisateurs::AbonnerChangementsGroupesUtilisateurs(TypeNotifierChangementGroupesUtilisateurs m) {
  Abonner(abonnesGroupes_, m);
}
void TBaseUtilisateurs::DesabonnerChangementsGroupesUtilisateurs(TypeNotifierChangementGroupesUtilisateurs m) {
  Desabonner(abonnesGroupes_, m);
}

void TBaseUtilisateurs::ReinitialiserGroupeCourant() { InitialiserEnregistrementGroupe(*groupes_); }

bool TBaseUtilisateurs::EstGroupeCourantAdministration() const { return groupes_->Genre == GG_Administration; }

// Tests the number in the buffer against the stored assignments and moves neither table. It is the
// check to make before deleting a user profile, as SupprimerGroupeCourant does not look at
// assignments.
bool TBaseUtilisateurs::GroupeCourantSansAffectation() const {
  TypeAffectationUtilisateur cle{};
  cle.GroupeUtilisateurs = groupes_->Numero;
  return XiChercherNumero(affectations_, kAffGroupe, &cle) == 0;
}

// ---- server profiles

bool TBaseUtilisateurs::AjouterProfilServeur(const TypeProfilServeur& p) {
  if (!AjouterDepuis(profils_, p)) return false;
  Notifier(abonnesProfils_, GM_Creation, profils_->Numero, profils_);
  return true;
}

bool TBaseUtilisateurs::ModifierProfilServeur(const TypeProfilServeur& p) {
  // Copied for the same reason as in ModifierGroupe: p may be the buffer that the search reloads.
  const TypeProfilServeur copie = p;
  if (!ChercherProfilServeur(copie.Numero)) return false;
  return ModifierCourant(profils_, &copie, copie.Numero, abonnesProfils_, profils_);
}

bool TBaseUtilisateurs::SupprimerProfilServeurCourant() {
  return SupprimerCourant<TypePointeurProfilServeur>(profils_, profils_->Numero, abonnesProfils_);
}

bool TBaseUtilisateurs::ChercherProfilServeur(uint32_t numero) {
  return ChercherNumero(profils_, kProfilNumero, numero);
}

bool TBaseUtilisateurs::ChercherProfilServeurParNom(const Type_ChaineCourte32& nom) {
  TypeProfilServeur cle{};
  cle.Nom = nom;
  return Positionner(profils_, kProfilNom, &cle);
}

// Deletes one record at a time so that subscribers hear of each, and goes back to the first
// because the previous one has just gone.
void TBaseUtilisateurs::ViderProfilsServeurs() {
  while (XiPremier(profils_, 0)) SupprimerProfilServeurCourant();
}

// Emptying comes before destroying, otherwise subscribers would keep showing profiles that no
// longer exist. Fetch ProfilServeur() again after this call, as earlier pointers refer to the old
// buffer.
void TBaseUtilisateurs::RecreerTableProfilsServeurs() {
  ViderProfilsServeurs();
  XiDetruire(profils_);
  CreerTableProfilsServeurs();
}

bool TBaseUtilisateurs::PourChaqueProfilServeur(TRoutinePourChaque routine, void* argument) {
  return XiPourChaque(profils_, 0, routine, argument, nullptr, nullptr, true);
}

void TBaseUtilisateurs::AbonnerChangementsProfilsServeurs(TypeNotifierChangementProfilsServeurs m) {
  Abonner(abonnesProfils_, m);
}
void TBaseUtilisateurs::DesabonnerChangementsProfilsServeurs(TypeNotifierChangementProfilsServeurs m) {
  Desabonner(abonnesProfils_, m);
}

std::string TBaseUtilisateurs::GetNomProfilServeur(uint32_t numero) const {
  // The pointer is null until the table has been created.
  if (!profils_) return {};
  TypeProfilServeur cle{};
  cle.Numero = numero;
  const auto* p = static_cast<const TypeProfilServeur*>(LireParCle(profils_, kProfilNumero, &cle));
  return p ? p->Nom.Texte() : std::string();
}

// ---- assignments

bool TBaseUtilisateurs::VerifierAffectation(const TypeAffectationUtilisateur& a) const {
  // Both records are read in place, so the check moves neither the user table nor the user profile
  // table.
  const TypeGroupeUtilisateurs* g = LireGroupe(a.GroupeUtilisateurs);
  if (!g) return false;
  const bool administration = g->Genre == GG_Administration;
  const TypeUtilisateur* u = LireUtilisateur(a.Utilisateur);
  return u && (!administration || u->Administrateur);
}

bool TBaseUtilisateurs::AjouterAffectation(const TypeAffectationUtilisateur& a) {
  if (!VerifierAffectation(a)) return false;
  if (!AjouterDepuis(affectations_, a)) return false;
  Notifier(abonnesAffectations_, GM_Creation, affectations_->Numero, affectations_);
  return true;
}

bool TBaseUtilisateurs::ModifierAffectation(const TypeAffectationUtilisateur& a) {
  // The copy protects the new values if a is the cursor buffer, which ChercherAffectation reloads.
  // The check runs before the search, so a refused change leaves the current assignment in place.
  const TypeAffectationUtilisateur nouvelle = a;
  if (!VerifierAffectation(nouvelle) || !ChercherAffectation(nouvelle.Numero)) return false;
  // Starts from the stored assignment and takes over four fields only; the others keep their
  // stored values whatever the caller passed.
  TypeAffectationUtilisateur copie = *affectations_;
  copie.ProfilServeur = nouvelle.ProfilServeur;
  copie.GroupeUtilisateurs = nouvelle.GroupeUtilisateurs;
  copie.Utilisateur = nouvelle.Utilisateur;
  copie.Recu = nouvelle.Recu;
  return ModifierCourant(affectations_, &copie, copie.Numero, abonnesAffectations_, affectations_);
}

bool TBaseUtilisateurs::SupprimerAffectationCourante() {
  return SupprimerCourant<TypePointeurAffectationUtilisateur>(affectations_, affectations_->Numero,
                                                             abonnesAffectations_);
}

bool TBaseUtilisateurs::ChercherAffectation(uint32_t numero) {
  return ChercherNumero(affectations_, kAffNumero, numero);
}

void TBaseUtilisateurs::MarquerAffectationsNonRecues() {
  MarquerNonRecus<TypeAffectationUtilisateur>(affectations_, RecuAffectation);
}

void TBaseUtilisateurs::SupprimerAffectationsNonRecues() {
  SupprimerNonRecus<TypeAffectationUtilisateur>(affectations_, RecuAffectation, [this] { SupprimerAffectationCourante(); });
}

bool TBaseUtilisateurs::PourChaqueAffectation(TRoutinePourChaque routine, void* argument) {
  return XiPourChaque(affectations_, 0, routine, argument, nullptr, nullptr, true);
}

void TBaseUtilisateurs::AbonnerChangementsAffectationsUtilisateurs(TypeNotifierChangementAffectationsUtilisateurs m) {
  Abonner(abonnesAffectations_, m);
}
void TBaseUtilisateurs::DesabonnerChangementsAffectationsUtilisateurs(
    TypeNotifierChangementAffectationsUtilisateurs m) {
  Desabonner(abonnesAffectations_, m);
}

// ---- look-ups in place

const TypeUtilisateur* TBaseUtilisateurs::LireUtilisateur(uint32_t numero) const {
  // Number 0 stands for no user throughout, so it is rejected without a search.
  if (numero == 0) return nullptr;
  TypeUtilisateurMemoire cle{};
  cle.Enregistrement.Numero = numero;
  // The cast holds because the wire record is the first member of the stored record and so shares
  // its address.
  return static_cast<const TypeUtilisateur*>(LireParCle(utilisateurs_, kUtilNumero, &cle));
}

const TypeUtilisateur* TBaseUtilisateurs::LireUtilisateurParIdentifiant(const TypeIdentifiantCrypte& identifiant) const {
  TypeUtilisateur u{};
  u.Identifiant = identifiant;
  TypeUtilisateurMemoire cle;
  PreparerUtilisateur(u, cle);
  // An empty plain name counts as not found, even if a stored user had one.
  if (cle.IdentifiantClair.Longueur() == 0) return nullptr;
  return static_cast<const TypeUtilisateur*>(LireParCle(utilisateurs_, kUtilIdentifiant, &cle));
}

const TypeGroupeUtilisateurs* TBaseUtilisateurs::LireGroupe(uint32_t numero) const {
  TypeGroupeUtilisateurs cle{};
  cle.Numero = numero;
  return static_cast<const TypeGroupeUtilisateurs*>(LireParCle(groupes_, kGroupeNumero, &cle));
}

// Fills both fields of the two-part unique index, so at most one assignment can match.
const TypeAffectationUtilisateur* TBaseUtilisateurs::LireAffectation(uint32_t profil, uint32_t utilisateur) const {
  TypeAffectationUtilisateur cle{};
  cle.ProfilServeur = profil;
  cle.Utilisateur = utilisateur;
  return static_cast<const TypeAffectationUtilisateur*>(LireParCle(affectations_, kAffProfilUtil, &cle));
}

// The number goes into both fields so that one key serves either index: the user index reads
// Utilisateur and the user profile index reads GroupeUtilisateurs. Other indexes of the table do
// not fit this key.
void TBaseUtilisateurs::ArticlesAffectations(int index, uint32_t numero, std::vector<uint32_t>& articles) const {
  TypeAffectationUtilisateur cle{};
  cle.Utilisateur = numero;
  cle.GroupeUtilisateurs = numero;
  XiChercherTous(affectations_, index, &cle, articles);
}

TypeIdentifiantCrypte TBaseUtilisateurs::IdentifiantDuNumero(uint32_t numero) const {
  const TypeUtilisateur* u = LireUtilisateur(numero);
  return u ? u->Identifiant : CrypterIdentifiant("");
}

TypeIdentifiantCrypte TBaseUtilisateurs::IdentifiantDeLArticle(uint32_t article) const {
  const TOldXi* table = XiObjet(utilisateurs_);
  // Article numbers come from the caller and may be stale, so they are checked before the address
  // is taken.
  if (!table->EstArticleValide(article)) return CrypterIdentifiant("");
  return reinterpret_cast<const TypeUtilisateur*>(table->AdresseArticle(article))->Identifiant;
}

uint32_t TBaseUtilisateurs::NumeroDeLIdentifiant(const TypeIdentifiantCrypte& identifiant) const {
  const TOldXi* table = XiObjet(utilisateurs_);
  // A kept answer holds only for the same table with the same change count. Either value differing
  // drops the lot, including the zeros kept for unknown names, so a user added later is found.
  if (table->Identite() != numerosTable_ || table->Changements() != numerosChangements_) {
    numerosParIdentifiant_.clear();
    dernierNumero_ = nullptr;
    numerosTable_ = table->Identite();
    numerosChangements_ = table->Changements();
  }
  if (dernierNumero_ && dernierNumero_->first == identifiant) return dernierNumero_->second;
  if (auto it = numerosParIdentifiant_.find(identifiant); it != numerosParIdentifiant_.end()) {
    // Map nodes stay put when others are inserted, so this pointer remains good until the map is
    // cleared.
    dernierNumero_ = &*it;
    return it->second;
  }
  const TypeUtilisateur* u = LireUtilisateurParIdentifiant(identifiant);
  const uint32_t numero = u ? u->Numero : 0;
  // Each scrambling of a name has bytes of its own: the kept answers stay few.
  constexpr size_t kNumerosGardes = 4096;
  // At 4096 entries the whole map is emptied rather than trimmed. This leaves dernierNumero_
  // pointing at a freed node, and the next line sets it anew before it can be read.
  if (numerosParIdentifiant_.size() >= kNumerosGardes) numerosParIdentifiant_.clear();
  dernierNumero_ = &*numerosParIdentifiant_.emplace(identifiant, numero).first;
  return numero;
}

bool TBaseUtilisateurs::ExisteUtilisateur(uint32_t numero) const { return LireUtilisateur(numero) != nullptr; }

bool TBaseUtilisateurs::VerifierMotDePasse(const TypeIdentifiantCrypte& identifiant,
                                          const TypeMotDePasseCrypte& motDePasse,
                                          TypeResultatReponseLogin& resultat) const {
  const TypeUtilisateur* u = LireUtilisateurParIdentifiant(identifiant);
  if (!u) {
    resultat = LoginInconnu;
    return false;
  }
  std::string stocke = DecrypterMotDePasse(u->MotDePasse);
  std::string donne = DecrypterMotDePasse(motDePasse);
  // Letter case does not count: a stored Ab1 and a given aB1 compare equal and give LoginOk.
  std::string a = MajusculesAnsi(stocke);
  std::string b = MajusculesAnsi(donne);
  const bool egaux = a == b;
  // The four plain-text strings are wiped after the comparison, so the result has to be kept in
  // egaux first.
  for (std::string* s : {&stocke, &donne, &a, &b}) EffacerSecret(s->data(), s->size());
  resultat = egaux ? LoginOk : MotDePasseIncorrect;
  return egaux;
}

// ---- the current user

void TBaseUtilisateurs::DefinirUtilisateurCourant(const TypeIdentifiantCrypte& identifiant) {
  // The identifier is kept even when its user is not in the table yet. The number then stays 0 and
  // is looked up again by GetNumeroUtilisateurCourant or when a user is added.
  identifiantCourant_ = identifiant;
  std::string clair = DecrypterIdentifiant(identifiant);
  avecUtilisateurCourant_ = !clair.empty();
  EffacerSecret(clair.data(), clair.size());
  numeroUtilisateurCourant_ = 0;
  CompleterNumeroUtilisateurCourant();
}

std::string TBaseUtilisateurs::GetNomUtilisateurCourant() const { return DecrypterIdentifiant(identifiantCourant_); }

uint32_t TBaseUtilisateurs::GetNumeroUtilisateurCourant() {
  CompleterNumeroUtilisateurCourant();
  return numeroUtilisateurCourant_;
}

void TBaseUtilisateurs::EffacerUtilisateurCourant() {
  identifiantCourant_ = CrypterIdentifiant("");
  avecUtilisateurCourant_ = false;
  numeroUtilisateurCourant_ = 0;
}

void TBaseUtilisateurs::CompleterNumeroUtilisateurCourant() {
  // Looks up only while the number is unknown, a user is set and the table holds records. Once
  // found, the number is not checked again here, even if that user is deleted later.
  if (numeroUtilisateurCourant_ == 0 && avecUtilisateurCourant_ && XiNombreArticles(utilisateurs_) > 0)
    numeroUtilisateurCourant_ = NumeroDeLIdentifiant(identifiantCourant_);
}

// ---- decisions

bool TBaseUtilisateurs::EstUtilisateurAffecteAuProfilServeur(uint32_t utilisateur, uint32_t profil) {
  const TypeUtilisateur* u = LireUtilisateur(utilisateur);
  if (!u) return false;
  // The supervisor needs no assignment, so profil plays no part; the default administration
  // profile becomes the current user profile instead.
  if (u->Genre == GU_Superviseur) return ChercherGroupeParDefaut();
  const TypeAffectationUtilisateur* a = LireAffectation(profil, utilisateur);
  // A true answer leaves groupes_ on the assignment's user profile, and callers read its Genre or
  // Nom from there.
  return a && ChercherGroupe(a->GroupeUtilisateurs);
}

// The user judged here is the current record of the user table, not the logged-in user, so the
// table must be positioned first.
bool TBaseUtilisateurs::EstUtilisateurCourantAdministrateurDuProfilServeur(uint32_t profil) {
  if (EstUtilisateurCourantSuperviseur()) return true;
  if (EstUtilisateurCourantInvite()) return false;
  // The order matters: the call on the left positions groupes_, and only then does its Genre
  // belong to this user.
  return EstUtilisateurAffecteAuProfilServeur(Utilisateur()->Numero, profil) &&
         groupes_->Genre == GG_Administration;
}

bool TBaseUtilisateurs::EstUtilisateurCourantAutorisePourProfilServeur(uint32_t profil) {
  if (EstUtilisateurCourantSuperviseur()) return true;
  if (EstUtilisateurCourantInvite()) return false;
  return EstUtilisateurAffecteAuProfilServeur(Utilisateur()->Numero, profil);
}

bool TBaseUtilisateurs::EstUtilisateurCourantAdministrateurDuServeurCourant() {
  // Leaves the server profile table on the current profile for the caller. The result is not used,
  // as the decision needs the number alone.
  ChercherProfilServeur(profilServeurCourant_);
  return EstUtilisateurCourantAdministrateurDuProfilServeur(profilServeurCourant_);
}

bool TBaseUtilisateurs::EstUtilisateurConnecteAdministrateurDuServeurCourant() {
  // Joins the two notions of current user: the logged-in number is looked up, then the user table
  // is moved onto it, since the decision reads that table's current record.
  const uint32_t numero = GetNumeroUtilisateurCourant();
  return numero != 0 && ChercherUtilisateur(numero) && EstUtilisateurCourantAdministrateurDuServeurCourant();
}

bool TBaseUtilisateurs::EstAdministrateurDuServeurCourant(const TypeIdentifiantCrypte& identifiant) {
  return ChercherUtilisateurParIdentifiant(identifiant) && EstUtilisateurCourantAdministrateurDuServeurCourant();
}

bool TBaseUtilisateurs::EstUtilisateurConnecteSuperviseur() {
  // An unknown logged-in user gives number 0, for which LireUtilisateur returns nullptr, so the
  // answer is false.
  const TypeUtilisateur* u = LireUtilisateur(GetNumeroUtilisateurCourant());
  return u && u->Genre == GU_Superviseur;
}

// Works from the assignments and not from the Administrateur flag, which lets ModifierUtilisateur
// use it to decide that flag. One administration assignment is enough: a user with a consultation
// profile on one server and an administration profile on another gives true.
bool TBaseUtilisateurs::AdministreUnProfil(const TypeUtilisateur& u) {
  if (u.Genre == GU_Superviseur) return true;
  std::vector<uint32_t> articles;
  ArticlesAffectations(kAffUtil, u.Numero, articles);
  const TOldXi* table = XiObjet(affectations_);
  for (uint32_t article : articles) {
    const auto* a = reinterpret_cast<const TypeAffectationUtilisateur*>(table->AdresseArticle(article));
    const TypeGroupeUtilisateurs* g = LireGroupe(a->GroupeUtilisateurs);
    if (g && g->Genre == GG_Administration) return true;
  }
  return false;
}

bool TBaseUtilisateurs::EstAdministrateurDUnProfilServeur() {
  const TypeUtilisateur u = *Utilisateur();
  return AdministreUnProfil(u);
}

bool TBaseUtilisateurs::EstAdministrateurParIdentifiant(const TypeIdentifiantCrypte& identifiant) const {
  const TypeUtilisateur* u = LireUtilisateurParIdentifiant(identifiant);
  // Reads the stored flag, whereas AdministreUnProfil works the answer out from the assignments.
  return u && u->Administrateur;
}

bool TBaseUtilisateurs::EstAdministrateurParNumero(uint32_t numero) const {
  const TypeUtilisateur* u = LireUtilisateur(numero);
  return u && u->Administrateur;
}

bool TBaseUtilisateurs::EstUtilisateurAffecte() const {
  if (EstUtilisateurCourantSuperviseur()) return true;
  TypeAffectationUtilisateur cle{};
  cle.Utilisateur = Utilisateur()->Numero;
  // A cleared current record has number 0 and is reported as not assigned without a search.
  return cle.Utilisateur != 0 && XiChercherNumero(affectations_, kAffUtil, &cle) != 0;
}

TypeGenreGroupe TBaseUtilisateurs::GenreDuGroupeSurProfilServeur(uint32_t profil) {
  // For the supervisor this moves groupes_ to the default administration profile; for other users
  // the records are read in place and no table moves.
  if (EstUtilisateurCourantSuperviseur()) return ChercherGroupeParDefaut() ? GG_Administration : GG_Aucun;
  const TypeAffectationUtilisateur* a = LireAffectation(profil, Utilisateur()->Numero);
  const TypeGroupeUtilisateurs* g = a ? LireGroupe(a->GroupeUtilisateurs) : nullptr;
  return g ? static_cast<TypeGenreGroupe>(g->Genre) : GG_Aucun;
}

std::string TBaseUtilisateurs::GetNomGroupeAffecte(const TypeIdentifiantCrypte& identifiant, uint32_t profil) {
  // The name is read from the current user profile, which the call in the condition has just
  // positioned.
  return EstIdentifiantAffecteAuProfilServeur(identifiant, profil) ? groupes_->Nom.Texte() : std::string();
}

bool TBaseUtilisateurs::EstIdentifiantAffecteAuProfilServeur(const TypeIdentifiantCrypte& identifiant,
                                                            uint32_t profil) {
  const uint32_t numero = NumeroDeLIdentifiant(identifiant);
  // Number 0 means an unknown identifier and ends the test before the assignments are read.
  return numero != 0 && EstUtilisateurAffecteAuProfilServeur(numero, profil);
}

bool TBaseUtilisateurs::EstUtilisateurCourantAutoriseSurServeur() {
  const uint32_t numero = GetNumeroUtilisateurCourant();
  if (numero == 0) return false;
  // The decision needs the user table on the logged-in user, so the caller's position is saved and
  // put back. Both calls must stay paired, so do not return between them. The user profile table
  // is not restored and may have moved.
  XiEmpilerPosition(utilisateurs_);
  const bool autorise = ChercherUtilisateur(numero) && EstUtilisateurCourantAutorisePourProfilServeur(profilServeurCourant_);
  XiDepilerPosition(utilisateurs_);
  return autorise;
}

bool TBaseUtilisateurs::EstUtilisateurSansRestriction(const TypeIdentifiantCrypte& identifiant) {
  const TypeUtilisateur* u = LireUtilisateurParIdentifiant(identifiant);
  if (!u || profilServeurCourant_ == 0) return false;
  TypeProfilServeur cle{};
  cle.Numero = profilServeurCourant_;
  // The current server profile must exist in the table, even for the supervisor, who is accepted
  // only after this test.
  if (!LireParCle(profils_, kProfilNumero, &cle)) return false;
  if (u->Genre == GU_Superviseur) return true;
  if (u->Genre == GU_Invite) return false;
  const TypeAffectationUtilisateur* a = LireAffectation(profilServeurCourant_, u->Numero);
  const TypeGroupeUtilisateurs* g = a ? LireGroupe(a->GroupeUtilisateurs) : nullptr;
  // Reads the assignment and its user profile in place, so unlike
  // EstUtilisateurCourantAdministrateurDuProfilServeur this leaves groupes_ where it was.
  return g && g->Genre == GG_Administration;
}

}  // namespace tq
