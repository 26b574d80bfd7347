/*
 * Describes the table of reservation requests, keeps its references consistent, exports it to SQL,
 * selects requests by state and week, and gathers the groups and users to be notified about
 * resources or a room. Requests carry a memory-only loaded flag that leads an index; the listing
 * routines walk that index for one flag value, or for both in turn, and filter as they go. Text
 * forms of the two states feed the SQL export. The recipient routines add to sets supplied by the
 * caller and protect the cursor of the shared user base's groups while they search it.
 */
#include "model/entities/demande_reservation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/containers/listes.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "model/entities/protection_ressource.h"
#include "model/entities/ressource.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/octets_stockes.h"
#include "replica/parameters/designation_utilisateur.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemDemandeReservation = TypeDemandeReservationMemoire;

// Used when copying designations, so that an empty name never becomes a recipient. The set removes
// duplicates.
void AjouterNonVides(std::set<std::string>& noms, const std::set<std::string>& ajout) {
  for (const std::string& n : ajout)
    if (!n.empty()) noms.insert(n);
}

}  // namespace

const TDescriptionTable& TNetDemandeReservation::Description() {
  // EstChargee is indexed but has no stored field, so its value is set in code after a record is
  // read or initialised. Stored fields begin at byte 4 with the identifier. They are packed
  // without alignment: the two 8-byte dates sit at 45 and 54, and the course reference at 98 ends
  // the described fields at 102.
  static const TDescriptionTable d{
      .Nom = "DEMRESERVATION",
      .Fichier = ".RSA",
      .NomClasse = "TNetDemandeReservation",
      .TailleMemoire = sizeof(MemDemandeReservation),
      .Index = {{.Cles = {CleOctet(Off(offsetof(MemDemandeReservation, EstChargee)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemDemandeReservation, Demandeur)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemDemandeReservation, Cours)))}},
                {.Cles = {CleCardinal(Off(offsetof(MemDemandeReservation, Matiere)))}}},
      .Courante = {.Taille = kTailleDemandeReservationStockee,
                   .Champs = {ChampIdent(4),
                              ChampReference(8, Off(offsetof(MemDemandeReservation, Demandeur)), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampEntier(12, 4, Off(offsetof(MemDemandeReservation, Duree))),
                              ChampOctets(16, 8, Off(offsetof(MemDemandeReservation, Domaine))),
                              ChampReference(24, Off(offsetof(MemDemandeReservation, Typologie)), kTableTypologies),
                              ChampReference(28, Off(offsetof(MemDemandeReservation, Matiere)), kTableMatieres),
                              ChampEntier(32, 4, Off(offsetof(MemDemandeReservation, Effectif))),
                              ChampReference(36, Off(offsetof(MemDemandeReservation, Site)), kTableSites),
                              ChampEntier(40, 4, Off(offsetof(MemDemandeReservation, Place))),
                              ChampOctets(44, 1, Off(offsetof(MemDemandeReservation, EtatLorsDemande))),
                              ChampOctets(45, 8, Off(offsetof(MemDemandeReservation, DateDemande))),
                              ChampOctets(53, 1, Off(offsetof(MemDemandeReservation, EtatDemande))),
                              ChampOctets(54, 8, Off(offsetof(MemDemandeReservation, DateReponse))),
                              ChampOctets(62, kTailleIdentifiantCrypte,
                                          Off(offsetof(MemDemandeReservation, Repondant))),
                              ChampReference(98, Off(offsetof(MemDemandeReservation, Cours)), kTableCours)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetDemandeReservation* DeclarerTableDemandeReservation(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetDemandeReservation>(base, version);
}

// Same registration, returned as the common base type.
TNetXi* DeclarerTableDemandeReservationModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDemandeReservation(base, version);
}

TNetDemandeReservation* TableDemandesReservationDe(TNetBase* base) {
  return TableEntiteDe<TNetDemandeReservation>(base);
}

// Depends on the base that is current at the time of the call and can be null; users of the table
// test for that.
TNetDemandeReservation* TableDemandesReservationCourante() { return TableDemandesReservationDe(GetBaseCourante()); }

const MemDemandeReservation* TNetDemandeReservation::Adresse(uint32_t article) const {
  const TOldXi* xi = XiObjet(GetXi());
  // Existence is tested before the address is computed, so article 0, a deleted article or a
  // missing table gives null. The result points at the table's own record, not at a copy, and must
  // not be kept once that record may move or disappear.
  return xi && article && ExisteArticle(article)
             ? reinterpret_cast<const MemDemandeReservation*>(xi->AdresseArticle(article))
             : nullptr;
}

void TNetDemandeReservation::ApresLireEnregistrement(const uint8_t*, uint8_t* memoire, int genre, int, TErreur*&) {
  // For genre 0 the request counts as loaded. Without this the flag would have no defined origin,
  // as the stored layout does not contain it, and the index on it would misplace the request.
  if (genre == 0) reinterpret_cast<MemDemandeReservation*>(memoire)->EstChargee = 1;
}

// ---------------------------------------------------------------- verifiers

TErreur* TVerificateurRessourceDemandeurDeDemandeReservation::Verifier(TOptionsVerification*) {
  const MemDemandeReservation* d = static_cast<const MemDemandeReservation*>(EnregistrementCourant());
  if (!d || ExisteArticleDans(GetBase(), kTableRessources, d->Demandeur)) return nullptr;
  return CreerErreur("NumeroRessourceDemandeur incorrect");
}

TErreur* TVerificateurCoursDeDemandeReservation::Verifier(TOptionsVerification*) {
  const MemDemandeReservation* d = static_cast<const MemDemandeReservation*>(EnregistrementCourant());
  // A request need not have a course, so 0 is accepted without a lookup; any other number must
  // exist in the course table of the verified base.
  if (!d || !d->Cours || ExisteArticleDans(GetBase(), kTableCours, d->Cours)) return nullptr;
  return CreerErreur("NumeroCours incorrect");
}

void TVerificateurCoursDeDemandeReservation::CorrigerEnregistrement(void* enregistrement) {
  // The repair drops the bad reference and keeps the request. With Cours at 0, a second run of
  // Verifier finds nothing to report.
  static_cast<MemDemandeReservation*>(enregistrement)->Cours = 0;
}

void TNetDemandeReservation::DeclarerVerificateurs() {
  // Inherited verifiers come first, then the requester, then the course.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurRessourceDemandeurDeDemandeReservation);
  AjouterVerificateur(new TVerificateurCoursDeDemandeReservation);
}

// ---------------------------------------------------------------------- SQL

bool TNetDemandeReservation::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  // The columns must match by name those filled in RemplirLigneSQL. The identifier and the
  // requester are the two marked non-null. Both states are text columns of 50 characters, because
  // the export writes their names and not their numbers. The Repondant field has no column.
  t.SetNom("TVQ_DEMANDERESERVATION");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* demandeur = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCEDEMANDEUR");
  demandeur->SetNonNul(true);
  t.AjouterChamp<TStructureChampCardinal>("DUREEDEMANDE");
  t.AjouterChamp<TStructureChampDomaine>("DOMAINEDEMANDE");
  auto* typologie = t.AjouterChamp<TStructureChampReference>("IDENTTYPOLOGIE");
  auto* matiere = t.AjouterChamp<TStructureChampReference>("IDENTMATIERE");
  t.AjouterChamp<TStructureChampCardinal>("EFFECTIF");
  auto* site = t.AjouterChamp<TStructureChampReference>("IDENTSITE");
  t.AjouterChamp<TStructureChampCardinal>("PLACE");
  t.AjouterChamp<TStructureChampChaine>("ETATLORSDEMANDE", 50);
  t.AjouterChamp<TStructureChampDate>("DATEDEMANDE");
  t.AjouterChamp<TStructureChampChaine>("ETATDEMANDE", 50);
  t.AjouterChamp<TStructureChampDate>("DATEREPONSE");
  auto* cours = t.AjouterChamp<TStructureChampReference>("IDENTCOURS");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_DEMANDERESERVATION", std::vector<TStructureChamp*>{ident}));
  // The target tables are passed through decrites, so they have to be described before this one
  // for their structures to be found there.
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_RESSOURCE", "FK_DEMANDERESRESSDEMANDEUR", demandeur);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_TYPOLOGIECOURS", "FK_DEMANDERESERVATIONTYPO", typologie);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_MATIERE", "FK_DEMANDERESERVATIONMATIERE", matiere);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_SITE", "FK_DEMANDERESERVATIONSITE", site);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_COURS", "FK_DEMANDERESERVATIONCOURS", cours);
  return true;
}

void TNetDemandeReservation::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  TypeDomaine semaines;
  // The week set is copied as raw bytes because s is a byte buffer with no guaranteed alignment
  // for a 64-bit read.
  std::memcpy(&semaines.Bits, s + 16, 8);
  // Offsets follow the current stored layout, starting at 4. The jump from 54 to 98 passes over
  // the date's 8 bytes and the Repondant field, which is not exported.
  r.Cardinal("IDENT", Lire32(s + 4));
  r.Cardinal("IDENTRESSOURCEDEMANDEUR", Lire32(s + 8));
  r.Cardinal("DUREEDEMANDE", Lire32(s + 12));
  r.Domaine("DOMAINEDEMANDE", DomaineVersHebdomadaire(semaines));
  r.Cardinal("IDENTTYPOLOGIE", Lire32(s + 24));
  r.Cardinal("IDENTMATIERE", Lire32(s + 28));
  r.Cardinal("EFFECTIF", Lire32(s + 32));
  r.Cardinal("IDENTSITE", Lire32(s + 36));
  r.Cardinal("PLACE", Lire32(s + 40));
  // The stored byte becomes its symbolic name; an unknown value gives an empty text.
  r.Chaine("ETATLORSDEMANDE", TexteEtatLorsDemande(s[44]));
  // Byte 45 is not a multiple of 8, so the date goes through LireReel and not through a cast
  // pointer.
  r.Reel("DATEDEMANDE", LireReel(s + 45));
  r.Chaine("ETATDEMANDE", TexteEtatDemande(s[53]));
  r.Reel("DATEREPONSE", LireReel(s + 54));
  r.Cardinal("IDENTCOURS", Lire32(s + 98));
}

// ---------------------------------------------------------------- routines

void InitialiserDemandeReservation(TypeDemandeReservationMemoire& demande) {
  // Zero is also the "none" value of the optional references, such as the course, so a new request
  // refers to nothing yet.
  std::memset(static_cast<void*>(&demande), 0, sizeof demande);
  demande.EtatDemande = tdrDemandeAttente;
  // The fractional part, the time of day, is dropped: 45000.75 would be kept as 45000.
  demande.DateDemande = std::floor(MaintenantParametres());
  // Gives a new request the same flag as one read from storage, so both fall in the same part of
  // the index.
  demande.EstChargee = 1;
}

// Saving and restoring go together and must run under the same current base, as each looks its
// table up again. Without a table both do nothing.
void SauverPositionDemandesReservation() {
  if (TNetDemandeReservation* t = TableDemandesReservationCourante()) t->SauverPosition();
}

void RestaurerPositionDemandesReservation() {
  if (TNetDemandeReservation* t = TableDemandesReservationCourante()) t->RestaurerPosition();
}

// These names end up as data in the ETATLORSDEMANDE column, so changing one changes what is
// exported.
std::string TexteEtatLorsDemande(uint8_t etat) {
  switch (etat) {
    case eld_Libre:
      return "eld_Libre";
    case eld_Problemes:
      return "eld_Problemes";
    default:
      return {};
  }
}

// Same rule as TexteEtatLorsDemande: the names are exported as data, and a value outside the four
// states gives an empty text instead of an error.
std::string TexteEtatDemande(uint8_t etat) {
  switch (etat) {
    case tdrDemandeAttente:
      return "tdrDemandeAttente";
    case tdrDemandeAnnulee:
      return "tdrDemandeAnnulee";
    case tdrDemandeValidee:
      return "tdrDemandeValidee";
    case tdrDemandeRefusee:
      return "tdrDemandeRefusee";
    default:
      return {};
  }
}

bool ExisteDemandeReservationPourMatiere(TNetBase* base, uint32_t matiere) {
  const TNetDemandeReservation* t = TableDemandesReservationDe(base);
  // Subject 0 is refused because requests without a subject hold 0 in that field, and the search
  // would otherwise match them.
  if (!t || !t->GetXi() || !matiere) return false;
  MemDemandeReservation cle{};
  cle.Matiere = matiere;
  // The subject index is not unique; finding one article, whichever it is, is enough for the
  // answer.
  return XiChercherNumero(t->GetXi(), TNetDemandeReservation::kIndexMatiere, &cle) != 0;
}

bool TDemandeReservation::ExisteDemandePourMatiere(uint32_t matiere) {
  return ExisteDemandeReservationPourMatiere(GetBaseCourante(), matiere);
}

namespace {

// Appends the requests of index 3 whose loaded flag is estChargee and that
// the filter keeps.
void AjouterDemandes(const TNetDemandeReservation* t, uint8_t estChargee, TypeEnsembleEtatsDemandeReservation etats,
                     uint64_t semaines, std::vector<uint32_t>& demandes) {
  // Expects a table with an open GetXi(), which both callers check. It appends without emptying
  // the list, which lets one caller run it twice.
  MemDemandeReservation cle{};
  cle.EstChargee = estChargee;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), TNetDemandeReservation::kIndexEstChargee, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemDemandeReservation& d = *static_cast<const MemDemandeReservation*>(adresse);
    // The index groups requests by flag, so the first different value marks the end of the wanted
    // group.
    if (d.EstChargee != estChargee) break;
    // A request is kept when it shares at least one week with the filter and its state's bit is
    // set in etats: with etats = 5 (binary 101), states 0 and 2 pass and state 1 does not. The
    // test against 8 comes first, so a stray state value neither shifts too far nor matches.
    if ((d.Domaine.Bits & semaines) && d.EtatDemande < 8 && (etats >> d.EtatDemande & 1u))
      demandes.push_back(it.Article);
  }
}

}  // namespace

void TDemandeReservation::ListerDemandes(uint8_t estChargee, TypeEnsembleEtatsDemandeReservation etats,
                                         const TypeDomaine& semaines, std::vector<uint32_t>& demandes) {
  demandes.clear();
  const TNetDemandeReservation* t = TableDemandesReservationCourante();
  // Bits outside the valid weeks are removed before the test, so a set made up solely of such bits
  // counts as empty and selects nothing.
  const uint64_t filtre = semaines.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
  if (!t || !t->GetXi() || !filtre) return;
  AjouterDemandes(t, estChargee, etats, filtre, demandes);
  // The walk yields index order; callers receive the articles sorted, without duplicates.
  TrierSansDoublons(demandes);
}

void TDemandeReservation::ListerToutesDemandes(TypeEnsembleEtatsDemandeReservation etats, const TypeDomaine& semaines,
                                               std::vector<uint32_t>& demandes) {
  demandes.clear();
  const TNetDemandeReservation* t = TableDemandesReservationCourante();
  const uint64_t filtre = semaines.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
  if (!t || !t->GetXi() || !filtre) return;
  // Two walks are needed because each covers one flag value. Their order has no effect on the
  // result, since the merged list is sorted afterwards.
  AjouterDemandes(t, 1, etats, filtre, demandes);
  AjouterDemandes(t, 0, etats, filtre, demandes);
  TrierSansDoublons(demandes);
}

// Neither set is emptied here: names are added to what the caller passed in, and the answer tells
// whether the sets hold anything at the end, earlier names included.
bool TDemandeReservation::CollecterDestinatairesRessources(const std::vector<uint32_t>& ressources,
                                                           std::set<std::string>& groupes,
                                                           std::set<std::string>& utilisateurs) {
  TSupNetBase* base = GetBaseCourante();
  TBaseUtilisateurs& u = BaseUtilisateurs();
  for (uint32_t ressource : ressources) {
    TRessourcePourProtection lue;
    // An unreadable resource is skipped and the others are still handled. Kinds other than teacher
    // and group add nothing.
    if (!LireRessourcePourProtection(base, ressource, lue)) continue;
    if (lue.Genre == GenreProfesseur) {
      // The search for the assigned group works on the shared group buffer, so its position is
      // pushed before and popped after, leaving other users of that buffer where they were.
      XiEmpilerPosition(u.TamponGroupes());
      const std::string groupe = u.GetNomGroupeAffecte(lue.Proprietaire, u.GetNumeroProfilServeurCourant());
      XiDepilerPosition(u.TamponGroupes());
      if (!groupe.empty()) groupes.insert(groupe);
    } else if (lue.Genre == GenreGroupe) {
      // For a group, recipients come from two sources: the designations in its protection, both
      // groups and users, and the login held encrypted in its owner field.
      std::set<std::string> noms;
      ListerDesignationsProtection(ressource, TypeGenreAdministre::Grp, noms);
      AjouterNonVides(groupes, noms);
      ListerDesignationsProtection(ressource, TypeGenreAdministre::User, noms);
      AjouterNonVides(utilisateurs, noms);
      const std::string login = DecrypterIdentifiant(lue.Proprietaire);
      if (!login.empty()) utilisateurs.insert(login);
    }
  }
  return !groupes.empty() || !utilisateurs.empty();
}

bool TDemandeReservation::CollecterDestinatairesSalle(uint32_t salle, std::set<std::string>& groupes,
                                                      std::set<std::string>& utilisateurs) {
  TBaseUtilisateurs& u = BaseUtilisateurs();
  TRessourcePourProtection lue;
  // One push covers both searches below, the assigned group and the default one.
  XiEmpilerPosition(u.TamponGroupes());
  if (LireRessourcePourProtection(GetBaseCourante(), salle, lue)) {
    const std::string groupe = u.GetNomGroupeAffecte(lue.Proprietaire, u.GetNumeroProfilServeurCourant());
    if (!groupe.empty()) groupes.insert(groupe);
  }
  // The default group is a last resort, tried when both sets are still empty, including anything
  // the caller had put in them. It also serves when the room cannot be read. The search comes last
  // in the condition, so it does not run when a recipient is already known.
  if (groupes.empty() && utilisateurs.empty() && u.ChercherGroupeParDefaut()) {
    const std::string groupe = u.Groupe()->Nom.Texte();
    if (!groupe.empty()) groupes.insert(groupe);
  }
  // Popped only now because u.Groupe() above reads the group that the default search made current;
  // restoring earlier would read another one.
  XiDepilerPosition(u.TamponGroupes());
  return !groupes.empty() || !utilisateurs.empty();
}

}  // namespace tq
