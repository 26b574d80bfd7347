/*
 * Declares the table that links reservation requests to subfamilies, with its checks, its SQL form
 * and the listing of one request's links. Each record is a pair of references, and a unique index
 * keeps a pair from being entered twice. The verifiers look up each side of the pair in its own
 * table of the same base. The SQL description and the row filling work as a pair: the first names
 * the columns, the second fills them from the stored bytes.
 */
#include "model/entities/demande_reservation_famille.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemDemandeReservationFamille = TypeDemandeReservationFamilleMemoire;

}  // namespace

const TDescriptionTable& TNetDemandeReservationFamille::Description() {
  // The first index serves the walk from a request to its subfamilies and makes the pair unique;
  // the second finds the links from the subfamily side. The stored offsets 4, 8 and 12 are read
  // again in RemplirLigneSQL, so both places must change together.
  static const TDescriptionTable d{
      .Nom = "DEMRESERVATIONFAMILLE",
      .Fichier = ".RSF",
      .NomClasse = "TNetDemandeReservationFamille",
      .TailleMemoire = sizeof(MemDemandeReservationFamille),
      .Index = {{.Cles = {CleCardinal(offsetof(MemDemandeReservationFamille, Demande)),
                          CleCardinal(offsetof(MemDemandeReservationFamille, SousFamille))},
                 .Unique = true},
                {.Cles = {CleCardinal(offsetof(MemDemandeReservationFamille, SousFamille))}}},
      .Courante = {.Taille = kTailleDemandeReservationFamilleStockee,
                   .Champs = {ChampIdent(4),
                              ChampReference(8, offsetof(MemDemandeReservationFamille, Demande), kTableDemandes,
                                             kReferenceZeroErreur),
                              ChampReference(12, offsetof(MemDemandeReservationFamille, SousFamille),
                                             kTableSousFamilles, kReferenceZeroErreur)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetDemandeReservationFamille* DeclarerTableDemandeReservationFamille(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetDemandeReservationFamille>(base, version);
}

TNetXi* DeclarerTableDemandeReservationFamilleModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDemandeReservationFamille(base, version);
}

TNetDemandeReservationFamille* TableDemandesReservationFamillesCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetDemandeReservationFamille>(base);
}

TErreur* TVerificateurDemandeDeDemandeFamille::Verifier(TOptionsVerification*) {
  const MemDemandeReservationFamille* f = static_cast<const MemDemandeReservationFamille*>(EnregistrementCourant());
  // The condition groups as (no record or request found), so an absent record gives no error.
  return !f || ExisteArticleDans(GetBase(), kTableDemandes, f->Demande) ? nullptr
                                                                        : CreerErreur("NumeroDemandeFamille incorrect");
}

TErreur* TVerificateurSousFamilleDeDemandeFamille::Verifier(TOptionsVerification*) {
  const MemDemandeReservationFamille* f = static_cast<const MemDemandeReservationFamille*>(EnregistrementCourant());
  return !f || ExisteArticleDans(GetBase(), kTableSousFamilles, f->SousFamille)
             ? nullptr
             : CreerErreur("NumeroSousFamille incorrect");
}

void TNetDemandeReservationFamille::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurDemandeDeDemandeFamille);
  AjouterVerificateur(new TVerificateurSousFamilleDeDemandeFamille);
}

bool TNetDemandeReservationFamille::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_DEMANDERESERVATIONFAMILLE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* demande = t.AjouterChamp<TStructureChampReference>("IDENTDEMANDERESERVATION");
  demande->SetNonNul(true);
  auto* sousFamille = t.AjouterChamp<TStructureChampReference>("IDENTSOUSFAMILLE");
  sousFamille->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_DEMRESFAMILLE", std::vector<TStructureChamp*>{ident}));
  // The foreign key needs the described target table and its IDENT column, so it is added only if
  // the requests are already among the described tables. Otherwise the column stays without a
  // constraint; the subfamily key below follows the same rule.
  auto demandes = decrites.find("TVQ_DEMANDERESERVATION");
  if (demandes != decrites.end() && demandes->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_DEMRESFAMILLEDEMRES", demande, demandes->second,
                                                                   demandes->second->ChercherChamp("IDENT")));
  auto sousFamilles = decrites.find("TVQ_SOUSFAMILLE");
  if (sousFamilles != decrites.end() && sousFamilles->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_DEMRESFAMILLESOUSFAMILLE", sousFamille,
                                                                   sousFamilles->second,
                                                                   sousFamilles->second->ChercherChamp("IDENT")));
  // Carries the pair of the first memory index over to SQL, with the request first.
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_DEMRESFAMILLE",
                                                   std::vector<TStructureChamp*>{demande, sousFamille}, true));
  return true;
}

// Works on the stored bytes, not on the memory record. The column names must match those given in
// DecrireStructureSQL.
void TNetDemandeReservationFamille::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s + 4));
  r.Cardinal("IDENTDEMANDERESERVATION", Lire32(s + 8));
  r.Cardinal("IDENTSOUSFAMILLE", Lire32(s + 12));
}

void InitialiserDemandeReservationFamille(TypeDemandeReservationFamilleMemoire& famille) {
  std::memset(&famille, 0, sizeof famille);
}

void ListerFamillesDeDemande(uint32_t demande, std::vector<uint32_t>& familles) {
  // Emptied before the tests, so a missing table or request 0 leaves an empty list and not the
  // caller's old one.
  familles.clear();
  const TNetDemandeReservationFamille* t = TableDemandesReservationFamillesCourante();
  if (!t || !t->GetXi() || !demande) return;
  MemDemandeReservationFamille cle{};
  cle.Demande = demande;
  TypeIterateurXi it;
  // The subfamily stays 0 in the key, the lowest value, so the walk starts ahead of the request's
  // pairs. For request 7 among (7,3), (7,9) and (8,1), it starts from (7,0), takes two links and
  // stops at (8,1).
  XiIterateurDepuisCle(it, t->GetXi(), TNetDemandeReservationFamille::kIndexDemandeSousFamille, &cle);
  const void* adresse = nullptr;
  // The address is read only after the iterator has reported success; at the end of the index the
  // second test is not reached.
  while (XiIterateurSuivantAdresse(it, adresse) &&
         static_cast<const MemDemandeReservationFamille*>(adresse)->Demande == demande)
    familles.push_back(it.Article);
  // The walk gives the links by subfamily, and the result must be by article: article 20 for
  // subfamily 3 and article 12 for subfamily 9 are met as 20, 12 and returned as 12, 20.
  std::sort(familles.begin(), familles.end());
}

}  // namespace tq
