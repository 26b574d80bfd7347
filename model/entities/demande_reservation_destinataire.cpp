#include "model/entities/demande_reservation_destinataire.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/designations_protections.h"

namespace tq {

namespace {

using R = TypeDemandeReservationDestinataireMemoire;

constexpr const char* kTableDemandes = "DEMRESERVATION";
constexpr uint16_t kDesignationStockee = 12;

constexpr uint16_t Off(size_t o) { return static_cast<uint16_t>(o); }

// The recipients of the request whose kind is in genres, in index 3 order.
template <class F>
void PourDestinatairesDe(uint32_t demande, TypeEnsembleGenresAdministre genres, F f) {
  const TNetDemandeReservationDestinataire* t = TableDemandesReservationDestinatairesCourante();
  if (!t || !t->GetXi() || !demande) return;
  R cle{};
  cle.Demande = demande;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), TNetDemandeReservationDestinataire::kIndexDemande, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const R& r = *static_cast<const R*>(adresse);
    if (r.Demande != demande) break;
    const auto genre = static_cast<uint8_t>(r.Designation.Genre);
    if (genre < 8 && (genres >> genre & 1u)) f(it.Article, r);
  }
}

}  // namespace

const TDescriptionTable& TNetDemandeReservationDestinataire::Description() {
  static const TDescriptionTable d{
      .Nom = "DEMRESERVATIONDESTINATAIRE",
      .Fichier = ".RSD",
      .NomClasse = "TNetDemandeReservationDestinataire",
      .TailleMemoire = sizeof(R),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(R, Demande)))}},
                {.Cles = {{Off(offsetof(R, Designation)), &ComparerDesignationsChamp, 0},
                          CleCardinal(Off(offsetof(R, Demande)))},
                 .Unique = true}},
      .Courante = {.Taille = kTailleDemandeReservationDestinataireStockee,
                   .Champs = {ChampIdent(4),
                              ChampReference(8, Off(offsetof(R, Demande)), kTableDemandes, kReferenceZeroErreur)}},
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
  LireDesignationStockee(stocke + kDesignationStockee, reinterpret_cast<R*>(memoire)->Designation, *this, erreurs);
}

void TNetDemandeReservationDestinataire::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                                   TErreur*& erreurs) {
  EcrireDesignationStockee(reinterpret_cast<const R*>(memoire)->Designation, stocke + kDesignationStockee, *this,
                           erreurs);
}

TErreur* TVerificateurDemandeDeDemandeDestinataire::Verifier(TOptionsVerification*) {
  const R* r = static_cast<const R*>(EnregistrementCourant());
  TNetXi* demandes = GetBase() ? GetBase()->ChercherTable(kTableDemandes) : nullptr;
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
  InitialiserDemandeReservationDestinataire(enregistrement);
  const TNetDemandeReservationDestinataire* t = TableDemandesReservationDestinatairesCourante();
  return t && destinataire && t->GetArticle(destinataire, &enregistrement);
}

void TDemandeReservationDestinataire::ListerDestinataires(uint32_t demande, TypeEnsembleGenresAdministre genres,
                                                          std::vector<uint32_t>& destinataires) {
  destinataires.clear();
  PourDestinatairesDe(demande, genres, [&](uint32_t article, const R&) { destinataires.push_back(article); });
  std::sort(destinataires.begin(), destinataires.end());
}

void TDemandeReservationDestinataire::ListerTextesDestinataires(uint32_t demande, TypeEnsembleGenresAdministre genres,
                                                                std::vector<std::string>& textes) {
  textes.clear();
  std::vector<std::pair<uint32_t, std::string>> lus;
  PourDestinatairesDe(demande, genres, [&](uint32_t article, const R& r) {
    lus.emplace_back(article, ConvertirDesignationUtilisateurEnTexte(r.Designation));
  });
  std::sort(lus.begin(), lus.end());
  for (auto& [article, texte] : lus) textes.push_back(std::move(texte));
}

uint32_t TDemandeReservationDestinataire::Chercher(uint32_t demande, const TypeDesignationUtilisateur& designation) {
  const TNetDemandeReservationDestinataire* t = TableDemandesReservationDestinatairesCourante();
  if (!t || !t->GetXi() || !demande) return 0;
  R cle{};
  cle.Demande = demande;
  cle.Designation = designation;
  return XiChercherNumero(t->GetXi(), TNetDemandeReservationDestinataire::kIndexDesignationDemande, &cle);
}

}  // namespace tq
