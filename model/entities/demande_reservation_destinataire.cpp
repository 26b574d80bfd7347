/*
 * Declares the table of request recipients and gives the routines that read, list and look them
 * up. The table description covers the identifier and the request, while the designation is
 * converted apart, by the two hooks that run after a record is read or written. The listing
 * routines share one walk over the request index and then sort by article, so that their results
 * line up. The lookup goes through the unique index of designation and request instead. The
 * routines fetch the current base's table on each call and give an empty result when it is absent.
 */
#include "model/entities/demande_reservation_destinataire.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/designations_protections.h"
#include "model/entities/noms_tables.h"

namespace tq {

namespace {

using MemDemandeReservationDestinataire = TypeDemandeReservationDestinataireMemoire;

// The designation follows the 4 unused bytes, the IDENT at 4 and the request at 8. Its 37 bytes
// end at 12 + 37 = 49, the stored size of the record.
constexpr uint16_t kDesignationStockee = 12;

// The recipients of the request whose kind is in genres, in index 3 order.
template <class F>
void PourDestinatairesDe(uint32_t demande, TypeEnsembleGenresAdministre genres, F f) {
  const TNetDemandeReservationDestinataire* t = TableDemandesReservationDestinatairesCourante();
  // Request 0 stands for no request, so it yields nothing even if a record holds a zero reference.
  if (!t || !t->GetXi() || !demande) return;
  MemDemandeReservationDestinataire cle{};
  cle.Demande = demande;
  TypeIterateurXi it;
  // The index is ordered by request, so the walk starts at the request's first recipient and the
  // first record of another request ends it.
  XiIterateurDepuisCle(it, t->GetXi(), TNetDemandeReservationDestinataire::kIndexDemande, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemDemandeReservationDestinataire& r = *static_cast<const MemDemandeReservationDestinataire*>(adresse);
    if (r.Demande != demande) break;
    const auto genre = static_cast<uint8_t>(r.Designation.Genre);
    // The set has 8 bits, so a kind of 8 or more belongs to no set and is dropped before the
    // shift. With genres 0x03, kind 1 gives 3 >> 1 = 1 and passes, while kind 2 gives 0.
    if (genre < 8 && (genres >> genre & 1u)) f(it.Article, r);
  }
}

}  // namespace

const TDescriptionTable& TNetDemandeReservationDestinataire::Description() {
  // The two indexes listed here take the numbers 3 and 4 of the class constants, so their order
  // matters. The designation has no entry among the stored fields because the read and write hooks
  // convert it.
  static const TDescriptionTable d{
      .Nom = "DEMRESERVATIONDESTINATAIRE",
      .Fichier = ".RSD",
      .NomClasse = "TNetDemandeReservationDestinataire",
      .TailleMemoire = sizeof(MemDemandeReservationDestinataire),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemDemandeReservationDestinataire, Demande)))}},
                {.Cles = {{Off(offsetof(MemDemandeReservationDestinataire, Designation)), &ComparerDesignationsChamp,
                           0},
                          CleCardinal(Off(offsetof(MemDemandeReservationDestinataire, Demande)))},
                 .Unique = true}},
      .Courante = {.Taille = kTailleDemandeReservationDestinataireStockee,
                   .Champs = {ChampIdent(4),
                              ChampReference(8, Off(offsetof(MemDemandeReservationDestinataire, Demande)),
                                             kTableDemandes, kReferenceZeroErreur)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetDemandeReservationDestinataire* DeclarerTableDemandeReservationDestinataire(TNetBase* base,
                                                                                const TypeVersion& version) {
  return DeclarerTableEntite<TNetDemandeReservationDestinataire>(base, version);
}

TNetXi* DeclarerTableDemandeReservationDestinataireModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableDemandeReservationDestinataire(base, version);
}

TNetDemandeReservationDestinataire* TableDemandesReservationDestinatairesCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetDemandeReservationDestinataire>(base);
}

void TNetDemandeReservationDestinataire::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int,
                                                                 TErreur*& erreurs) {
  LireDesignationStockee(stocke + kDesignationStockee,
                         reinterpret_cast<MemDemandeReservationDestinataire*>(memoire)->Designation, *this, erreurs);
}

void TNetDemandeReservationDestinataire::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                                   TErreur*& erreurs) {
  EcrireDesignationStockee(reinterpret_cast<const MemDemandeReservationDestinataire*>(memoire)->Designation,
                           stocke + kDesignationStockee, *this, erreurs);
}

TErreur* TVerificateurDemandeDeDemandeDestinataire::Verifier(TOptionsVerification*) {
  const MemDemandeReservationDestinataire* r =
      static_cast<const MemDemandeReservationDestinataire*>(EnregistrementCourant());
  TNetXi* demandes = GetBase() ? GetBase()->ChercherTable(kTableDemandes) : nullptr;
  // A zero request, a base without the request table and a missing article all count as errors;
  // only an absent record is passed over.
  if (!r || (r->Demande && demandes && demandes->ExisteArticle(r->Demande))) return nullptr;
  return CreerErreur("NumeroDemandeReservation incorrect");
}

void TNetDemandeReservationDestinataire::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurDemandeDeDemandeDestinataire);
}

// ---------------------------------------------------------------- routines

void InitialiserDemandeReservationDestinataire(TypeDemandeReservationDestinataireMemoire& destinataire) {
  std::memset(static_cast<void*>(&destinataire), 0, sizeof destinataire);
}

bool TDemandeReservationDestinataire::Lire(uint32_t destinataire,
                                           TypeDemandeReservationDestinataireMemoire& enregistrement) {
  // Zeroed before the tests, so a missing table or number 0 returns false with a blank record
  // rather than the caller's old contents.
  InitialiserDemandeReservationDestinataire(enregistrement);
  const TNetDemandeReservationDestinataire* t = TableDemandesReservationDestinatairesCourante();
  return t && destinataire && t->GetArticle(destinataire, &enregistrement);
}

void TDemandeReservationDestinataire::ListerDestinataires(uint32_t demande, TypeEnsembleGenresAdministre genres,
                                                          std::vector<uint32_t>& destinataires) {
  destinataires.clear();
  PourDestinatairesDe(demande, genres, [&](uint32_t article, const MemDemandeReservationDestinataire&) {
    destinataires.push_back(article);
  });
  // The index key holds the request alone and says nothing of the order among its recipients,
  // hence the sort by article.
  std::sort(destinataires.begin(), destinataires.end());
}

void TDemandeReservationDestinataire::ListerTextesDestinataires(uint32_t demande, TypeEnsembleGenresAdministre genres,
                                                                std::vector<std::string>& textes) {
  textes.clear();
  std::vector<std::pair<uint32_t, std::string>> lus;
  PourDestinatairesDe(demande, genres, [&](uint32_t article, const MemDemandeReservationDestinataire& r) {
    lus.emplace_back(article, ConvertirDesignationUtilisateurEnTexte(r.Designation));
  });
  // The article is compared first, so the texts follow the order of ListerDestinataires and not
  // the alphabet: article 9 "A" and article 4 "B" come out as "B", "A".
  std::sort(lus.begin(), lus.end());
  for (auto& [article, texte] : lus) textes.push_back(std::move(texte));
}

uint32_t TDemandeReservationDestinataire::Chercher(uint32_t demande, const TypeDesignationUtilisateur& designation) {
  const TNetDemandeReservationDestinataire* t = TableDemandesReservationDestinatairesCourante();
  if (!t || !t->GetXi() || !demande) return 0;
  MemDemandeReservationDestinataire cle{};
  cle.Demande = demande;
  cle.Designation = designation;
  // Both parts of the key must be filled; since the pair is unique, at most one recipient can
  // match.
  return XiChercherNumero(t->GetXi(), TNetDemandeReservationDestinataire::kIndexDesignationDemande, &cle);
}

}  // namespace tq
