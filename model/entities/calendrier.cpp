/*
 * Ties the calendar record in memory to its stored forms, its index and its SQL table. Description
 * gives the layouts, and DeclarerTableCalendrier registers the table for a given version. After a
 * load, ApresChargement searches for the record of empty label and asks the service for one when
 * the search fails. RemplirLigneSQL reads stored bytes at fixed offsets, so it must change
 * together with the current layout in Description and the columns of DecrireStructureSQL. The free
 * functions without a record argument work on whichever base is current at the call.
 */
#include "model/entities/calendrier.h"

#include <algorithm>
#include <cstring>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/crochets_modele.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/settings/parametres_utilisateur.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemCalendrier = TypeCalendrierMemoire;

// The label a string[longueurLibelle] at 0, then the five week sets of
// largeurSemaines bytes, then the five period labels (string[12]).
std::vector<TChampStocke> ChampsCalendrier(uint16_t debut, uint16_t longueurLibelle, uint16_t largeurSemaines) {
  // A debut of 0 means a layout without IDENT. With (4, 30, 8) the week sets start at 4 + 30 + 1 =
  // 35, the period labels at 35 + 5 * 8 = 75, and the record ends at 75 + 5 * 13 = 140. With (0,
  // 10, 7) the same sums give 11, 46 and 111.
  std::vector<TChampStocke> c;
  if (debut) c.push_back(ChampIdent(0));
  c.push_back(ChampChaine(debut, longueurLibelle, Off(offsetof(MemCalendrier, Libelle)), 30));
  const uint16_t semaines = static_cast<uint16_t>(debut + longueurLibelle + 1);
  for (uint16_t p = 0; p < kNombrePeriodesCalendrier; ++p)
    c.push_back(ChampOctets(static_cast<uint16_t>(semaines + p * largeurSemaines), largeurSemaines,
                            Off(offsetof(MemCalendrier, Periodes) + p * sizeof(TypeDomaine)), sizeof(TypeDomaine)));
  const uint16_t libelles = static_cast<uint16_t>(semaines + kNombrePeriodesCalendrier * largeurSemaines);
  for (uint16_t p = 0; p < kNombrePeriodesCalendrier; ++p)
    c.push_back(ChampChaine(static_cast<uint16_t>(libelles + p * 13), 12,
                            Off(offsetof(MemCalendrier, LibellesPeriodes) + p * 13)));
  return c;
}

TNetCalendrier* CalendriersDe(TNetBase* base) {
  return TableEntiteDe<TNetCalendrier>(base);
}

// Week s is bit s, so bit 0 stays clear here and derniere must stay below 64. Both ends are
// included: (1, 3) gives binary 1110. A first week after the last gives an empty set.
uint64_t SemainesEntre(int premiere, int derniere) {
  uint64_t bits = 0;
  for (int s = premiere; s <= derniere; ++s) bits |= uint64_t{1} << s;
  return bits;
}

}  // namespace

const TDescriptionTable& TNetCalendrier::Description() {
  static const TDescriptionTable d{
      .Nom = "CALENDRIER",
      .Fichier = ".CAL",
      .NomClasse = "TNetCalendrier",
      .TailleMemoire = sizeof(MemCalendrier),
      .Index = {{.Cles = {CleChaine(Off(offsetof(MemCalendrier, Libelle)), 30)}, .Unique = true}},
      .Courante = {.Taille = kTailleCalendrierStocke, .Champs = ChampsCalendrier(4, 30, 8)},
      .Anciennes = {{.Taille = kTailleCalendrierStockeAvant6_0_0,
                     .Champs = ChampsCalendrier(0, 10, 7),
                     .Avant = {5, 0, 99, 0},
                     .NomClasse = "TNetCalendrierAvant6_0_0",
                     .SansIdent = true},
                    {.Taille = kTailleCalendrierStockeAvant7_0_0,
                     .Champs = ChampsCalendrier(0, 30, 7),
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetCalendrierAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetCalendrier* DeclarerTableCalendrier(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetCalendrier>(base, version);
}

TNetXi* DeclarerTableCalendrierModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableCalendrier(base, version);
}

TNetCalendrier* TableCalendrierCourante() { return CalendriersDe(GetBaseCourante()); }

void InitialiserCalendrier(TypeCalendrierMemoire& c) {
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  c.Periodes[0].Bits = SemainesEntre(1, 52);
  // p = 1 gives weeks 1 to 13 and p = 4 gives weeks 40 to 52, so the four blocks cover period 0
  // without overlap.
  for (int p = 1; p < kNombrePeriodesCalendrier; ++p) c.Periodes[p].Bits = SemainesEntre(13 * (p - 1) + 1, 13 * p);
}

std::string LibelleCalendrier(const TypeCalendrierMemoire& c) { return ChaineStockee(c.Libelle, 30); }

// The label is cut at 30 bytes, not characters. The field is cleared first so that nothing of a
// longer former label remains after the new one; byte 0 then holds the length.
void SetLibelleCalendrier(TypeCalendrierMemoire& c, const std::string& libelle) {
  const size_t n = std::min<size_t>(libelle.size(), 30);
  std::memset(c.Libelle, 0, sizeof c.Libelle);
  c.Libelle[0] = static_cast<uint8_t>(n);
  std::memcpy(c.Libelle + 1, libelle.data(), n);
}

// A period outside 0 to 4 gives an empty text instead of reading past the array.
std::string LibellePeriodeCalendrier(const TypeCalendrierMemoire& c, int periode) {
  if (periode < 0 || periode >= kNombrePeriodesCalendrier) return {};
  return ChaineStockee(c.LibellesPeriodes[periode], 12);
}

bool TNetCalendrier::EstEnregistrementParDefaut(const void* enregistrement) {
  // The length byte alone decides: 0 is the empty label. A null record is not the default one.
  return enregistrement && static_cast<const MemCalendrier*>(enregistrement)->Libelle[0] == 0;
}

bool TNetCalendrier::EstArticleParDefaut(uint32_t article) {
  MemCalendrier c;
  // The order matters: c is uninitialised until GetArticle has filled it.
  return article && GetArticle(article, &c) && EstEnregistrementParDefaut(&c);
}

uint32_t TNetCalendrier::NumeroCalendrierParDefaut() const {
  // The zeroed key has a label of length 0, so the unique label index finds the default calendar
  // directly.
  MemCalendrier cle{};
  return GetXi() ? XiChercherNumero(GetXi(), kIndexLibelle, &cle) : 0;
}

void TNetCalendrier::ApresChargement() {
  TNetXiTQ::ApresChargement();
  // The search comes first, so loading a base that already has its default calendar asks for
  // nothing.
  if (!NumeroCalendrierParDefaut()) CreerCalendrierParService(std::string(), 0);
}

void TNetCalendrier::ApresAppliquerModification(int genre, uint32_t) {
  auto* base = dynamic_cast<TSupNetBase*>(Base());
  // The early return stands before SauverPosition, which keeps each save paired with its restore.
  if (genre != 2 || !base) return;
  SauverPosition();
  TParametresUtilisateur& parametres = ParametresUtilisateurDe(base);
  const uint32_t courant = parametres.GetCalendrier();
  // The choice is tested by existence, not against the article received; 0 means no calendar
  // chosen.
  if (courant && !ExisteArticle(courant)) parametres.SetCalendrier(0);
  RestaurerPosition();
}

bool TNetCalendrier::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom("TVQ_CALENDRIER");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* libelle = t.AjouterChamp<TStructureChampChaine>("LIBELLE", 30);
  for (int p = 0; p < kNombrePeriodesCalendrier; ++p) {
    t.AjouterChamp<TStructureChampChaine>("LIBPERIODES" + std::to_string(p), 12);
    t.AjouterChamp<TStructureChampDomaine>("CALENDRIER" + std::to_string(p));
  }
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_CALENDRIER", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_CALENDRIER", std::vector<TStructureChamp*>{libelle}, true));
  return true;
}

void TNetCalendrier::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  // These are the offsets of the 140-byte layout: the last period has its weeks at 35 + 32 = 67
  // and its label at 75 + 52 = 127. The weeks are copied with memcpy because offset 35 is not
  // aligned for a 64-bit read.
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("LIBELLE", ChaineStockee(s + 4, 30));
  for (int p = 0; p < kNombrePeriodesCalendrier; ++p) {
    r.Chaine("LIBPERIODES" + std::to_string(p), ChaineStockee(s + 75 + 13 * p, 12));
    TypeDomaine d;
    std::memcpy(&d.Bits, s + 35 + 8 * p, 8);
    r.Domaine("CALENDRIER" + std::to_string(p), DomaineVersHebdomadaire(d));
  }
}

uint32_t NumeroCalendrierParDefaut() {
  TNetCalendrier* t = TableCalendrierCourante();
  return t ? t->NumeroCalendrierParDefaut() : 0;
}

// Saving and restoring both look up the current base afresh, so the same base must be current for
// the two calls.
void SauverPositionCalendriers() {
  if (TNetCalendrier* t = TableCalendrierCourante()) t->SauverPosition();
}

void RestaurerPositionCalendriers() {
  if (TNetCalendrier* t = TableCalendrierCourante()) t->RestaurerPosition();
}

}  // namespace tq
