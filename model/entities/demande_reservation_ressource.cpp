/*
 * Describes the table that ties resources to reservation requests, checks its lines, exports them
 * to SQL and lists them by request. The table description gives the stored layout and two indexes;
 * the verifiers look up both references of the current record, and the SQL export reads the stored
 * bytes directly, so layout, structure and row filling have to agree. The two listing methods
 * share one walk over the request index, which applies the state and genre filters, and differ
 * just in what they collect from a line.
 */
#include "model/entities/demande_reservation_ressource.h"

#include <algorithm>
#include <cstring>

#include "base/containers/listes.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemDemandeReservationRessource = TypeDemandeReservationRessourceMemoire;

// Calls f(article, line) for the lines of the request that the genres and
// states keep.
template <class F>
void PourLignesDe(uint32_t demande, TypeListeGenreRessource genres, TypeEnsembleEtatsRessourceDemande etats, F f) {
  const TNetDemandeReservationRessource* t = TableDemandesReservationRessourcesCourante();
  const TNetRessource* ressources = TableRessourcesCourante();
  // With either table absent, or a request of 0, f is never called, and the listing methods then
  // return the empty list they have just cleared.
  if (!t || !t->GetXi() || !ressources || !demande) return;
  // The key is a whole record, zero-filled, with just the request set, because the index compares
  // the Demande field at its offset in such a record.
  MemDemandeReservationRessource cle{};
  cle.Demande = demande;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), TNetDemandeReservationRessource::kIndexDemande, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemDemandeReservationRessource& l = *static_cast<const MemDemandeReservationRessource*>(adresse);
    // The iterator starts at the key but does not stop at the end of its group. Lines of one
    // request are contiguous in this index, so the first other request ends the walk.
    if (l.Demande != demande) break;
    // The state may be any stored byte while the set has 8 bits, so the range test has to come
    // before the shift. With etats = 5 (states 0 and 2), state 2 gives 5 >> 2 & 1 = 1 and is kept,
    // state 1 gives 2 & 1 = 0 and is skipped. The existence test also has to precede the reading
    // of the genre below.
    if (l.Etat >= 8 || !(etats >> l.Etat & 1u) || !l.Ressource || !ressources->ExisteArticle(l.Ressource)) continue;
    const uint8_t genre = ressources->Genre(l.Ressource);
    // Genres are filtered like states, bit n standing for genre n. f receives a reference to the
    // record at the iterator's address, so it should copy what it wants to keep, as both callers
    // do.
    if (genre < 8 && (genres >> genre & 1u)) f(it.Article, l);
  }
}

}  // namespace

// Built once, on the first call, and shared by every table object of this class. The order of the
// index entries matters: the request comes first and the resource second, matching kIndexDemande =
// 3 and kIndexRessource = 4. The last field starts at byte 16 and takes 1 byte, which gives the
// stored size of 17.
const TDescriptionTable& TNetDemandeReservationRessource::Description() {
  static const TDescriptionTable d{
      .Nom = "DEMRESERVATIONRESSOURCE",
      .Fichier = ".RSR",
      .NomClasse = "TNetDemandeReservationRessource",
      .TailleMemoire = sizeof(MemDemandeReservationRessource),
      .Index = {{.Cles = {CleCardinal(offsetof(MemDemandeReservationRessource, Demande))}},
                {.Cles = {CleCardinal(offsetof(MemDemandeReservationRessource, Ressource))}}},
      .Courante = {.Taille = kTailleDemandeReservationRessourceStockee,
                   .Champs = {ChampIdent(4),
                              ChampReference(8, offsetof(MemDemandeReservationRessource, Demande), kTableDemandes,
                                             kReferenceZeroErreur),
                              ChampReference(12, offsetof(MemDemandeReservationRessource, Ressource), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampOctets(16, 1, offsetof(MemDemandeReservationRessource, Etat))}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetDemandeReservationRessource* DeclarerTableDemandeReservationRessource(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetDemandeReservationRessource>(base, version);
}

TNetXi* DeclarerTableDemandeReservationRessourceModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDemandeReservationRessource(base, version);
}

TNetDemandeReservationRessource* TableDemandesReservationRessourcesCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetDemandeReservationRessource>(base);
}

TErreur* TVerificateurDemandeDeDemandeRessource::Verifier(TOptionsVerification*) {
  const MemDemandeReservationRessource* l = static_cast<const MemDemandeReservationRessource*>(EnregistrementCourant());
  // The condition groups as (no record, or the article exists): without a current record there is
  // nothing to report.
  return !l || ExisteArticleDans(GetBase(), kTableDemandes, l->Demande)
             ? nullptr
             : CreerErreur("NumeroDemandeReservation incorrect");
}

TErreur* TVerificateurRessourceDeDemandeRessource::Verifier(TOptionsVerification*) {
  const MemDemandeReservationRessource* l = static_cast<const MemDemandeReservationRessource*>(EnregistrementCourant());
  return !l || ExisteArticleDans(GetBase(), kTableRessources, l->Ressource) ? nullptr
                                                                            : CreerErreur("NumeroRessource incorrect");
}

void TNetDemandeReservationRessource::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurDemandeDeDemandeRessource);
  AjouterVerificateur(new TVerificateurRessourceDeDemandeRessource);
}

// The pointers returned for the identifier columns are kept because the primary key and the two
// foreign keys are built from them. The column names must stay equal to those filled by
// RemplirLigneSQL.
bool TNetDemandeReservationRessource::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_DEMANDERESERVATIONRESS");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* demande = t.AjouterChamp<TStructureChampReference>("IDENTDEMANDERESERVATION");
  demande->SetNonNul(true);
  auto* ressource = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  ressource->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("ETATRESSOURCEDEMANDE", 50);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_DEMANDERESERVATIONRESS", std::vector<TStructureChamp*>{ident}));
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_DEMANDERESERVATION", "FK_DEMANDERESRESSEDEMANDERES", demande);
  AjouterCleEtrangereVersIdent(t, decrites, "TVQ_RESSOURCE", "FK_DEMANDERESERVATIONRESSRESS", ressource);
  return true;
}

// s points to the stored bytes, not to the record in memory, so these offsets have to follow the
// stored fields of Description.
void TNetDemandeReservationRessource::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s + 4));
  r.Cardinal("IDENTDEMANDERESERVATION", Lire32(s + 8));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 12));
  r.Chaine("ETATRESSOURCEDEMANDE", TexteEtatRessourceDemande(s[16]));
}

void ViderEnregistrementDemandeRessource(TypeDemandeReservationRessourceMemoire& enregistrement) {
  // Clearing by sizeof also zeroes the padding after the state byte. A cleared record therefore
  // reads as state 0, erd_InitialLibre.
  std::memset(&enregistrement, 0, sizeof enregistrement);
}

// These texts are the values exported to the SQL state column, so renaming one changes the
// exported data.
std::string TexteEtatRessourceDemande(uint8_t etat) {
  switch (etat) {
    case erd_InitialLibre:
      return "erd_InitialLibre";
    case erd_InitialProblemes:
      return "erd_InitialProblemes";
    case erd_Affectes:
      return "erd_Affectes";
    default:
      return {};
  }
}

void TDemandeReservationRessource::ListerLignes(uint32_t demande, TypeListeGenreRessource genres,
                                                std::vector<uint32_t>& lignes, TypeEnsembleEtatsRessourceDemande etats) {
  lignes.clear();
  PourLignesDe(demande, genres, etats,
               [&](uint32_t article, const MemDemandeReservationRessource&) { lignes.push_back(article); });
  // The walk follows the request index, which promises no order of article numbers, hence the
  // sort.
  TrierSansDoublons(lignes);
}

void TDemandeReservationRessource::ListerRessources(uint32_t demande, TypeListeGenreRessource genres,
                                                    std::vector<uint32_t>& ressources,
                                                    TypeEnsembleEtatsRessourceDemande etats) {
  ressources.clear();
  PourLignesDe(demande, genres, etats,
               [&](uint32_t, const MemDemandeReservationRessource& l) { ressources.push_back(l.Ressource); });
  TrierSansDoublons(ressources);
}

}  // namespace tq
