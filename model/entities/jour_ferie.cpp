/*
 * Holds the table of holiday periods, works out how an added or removed period changes it, and
 * tells whether a day is a holiday. The period computations walk the table by last day and only
 * fill lists of articles to delete and records to change; they write nothing to the table. Day
 * tests go through a copy of the periods sorted by first day, rebuilt when the table's identity or
 * change counter differs from the one recorded with the copy. The free routines forward to the
 * current base's table and give an empty or zero result when it has none.
 */
#include "model/entities/jour_ferie.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/domaines/calendrier.h"
#include "base/xi/curseur_xi.h"
#include "base/xi/xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/ressource.h"
#include "model/walks/totaux_occupation.h"
#include "replica/parameters/grille.h"
#include "replica/parameters/jours_ouvres.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemJourFerie = TypeJourFerieMemoire;

// Drops the time of day, toward zero: 2.75 gives 2 and -1.25 gives -1.
TDateTime Jour(TDateTime date) { return std::trunc(date); }

}  // namespace

const TDescriptionTable& TNetJourFerie::Description() {
  // Built at the first call and kept, so the reference stays valid. The current layout puts the
  // ident at 0, the first day at 4 and the last day at 12, the offsets RemplirLigneSQL reads; the
  // older layout has no ident, so both days sit 4 bytes lower. The unique first index means that
  // two holidays cannot start on the same day.
  static const TDescriptionTable d{
      .Nom = "JOURFERIE",
      .Fichier = ".JRF",
      .NomClasse = "TNetJourFerie",
      .TailleMemoire = sizeof(MemJourFerie),
      .Index = {{.Cles = {{Off(offsetof(MemJourFerie, DateDebut)), &ComparerReels, 8}}, .Unique = true},
                {.Cles = {{Off(offsetof(MemJourFerie, DateFin)), &ComparerReels, 8}}}},
      .Courante = {.Taille = kTailleJourFerieStocke,
                   .Champs = {ChampIdent(0), ChampOctets(4, 8, Off(offsetof(MemJourFerie, DateDebut))),
                              ChampOctets(12, 8, Off(offsetof(MemJourFerie, DateFin)))}},
      .Anciennes = {{.Taille = kTailleJourFerieStockeAvant7_0_0,
                     .Champs = {ChampOctets(0, 8, Off(offsetof(MemJourFerie, DateDebut))),
                                ChampOctets(8, 8, Off(offsetof(MemJourFerie, DateFin)))},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetJourFerieAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetJourFerie* DeclarerTableJourFerie(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetJourFerie>(base, version);
}

TNetXi* DeclarerTableJourFerieModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableJourFerie(base, version);
}

TNetJourFerie* TableJoursFeriesDe(TNetBase* base) { return TableEntiteDe<TNetJourFerie>(base); }

TNetJourFerie* TableJoursFeriesCourante() { return TableJoursFeriesDe(GetBaseCourante()); }

// Neither genre nor article narrows the work: a holiday names no resource, so a change to any of
// them puts every resource on the recount list.
void TNetJourFerie::ApresModification(int genre, uint32_t article) {
  TNetXiTQ::ApresModification(genre, article);
  // The articles are gathered first, so the walk through the resources is over before the recount
  // calls begin.
  std::vector<uint32_t> toutes;
  if (TNetRessource* ressources = TableRessourcesDe(Base()); ressources && ressources->GetXi()) {
    TypeIterateurXi it;
    XiIterateurDepuisDebut(it, ressources->GetXi(), 1);
    while (XiIterateurSuivant(it)) toutes.push_back(it.Article);
  }
  for (uint32_t r : toutes) AjouterRessourceARecompter(r);
}

// --------------------------------------------------------------------- SQL

bool TNetJourFerie::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  // The column names must stay the same as those RemplirLigneSQL fills.
  t.SetNom("TVQ_JOURFERIE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* debut = t.AjouterChamp<TStructureChampDate>("DATEDEBUT");
  debut->SetNonNul(true);
  t.AjouterChamp<TStructureChampDate>("DATEFIN")->SetNonNul(true);
  t.SetContraintePK(std::make_unique<TStructureContraintePK>("PK_TVQ_JOURFERIE", std::vector<TStructureChamp*>{ident}));
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_JOURFERIE_DATEDEBUT", std::vector<TStructureChamp*>{debut},
                                                   true));
  return true;
}

void TNetJourFerie::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident;
  double debut, fin;
  // Copied byte by byte because the stored record is packed: the two doubles at 4 and 12 are not
  // aligned on 8.
  std::memcpy(&ident, s, 4);
  std::memcpy(&debut, s + 4, 8);
  std::memcpy(&fin, s + 12, 8);
  r.Cardinal("IDENT", ident);
  r.Reel("DATEDEBUT", debut);
  r.Reel("DATEFIN", fin);
}

// ------------------------------------------------------------ computations

const MemJourFerie* TNetJourFerie::Adresse(uint32_t article) const {
  // Null for a missing table, article 0 or an article that does not exist, so callers test the
  // pointer rather than the number.
  const TOldXi* xi = XiObjet(GetXi());
  return xi && article && ExisteArticle(article) ? reinterpret_cast<const MemJourFerie*>(xi->AdresseArticle(article))
                                                 : nullptr;
}

template <class F>
void TNetJourFerie::ParcourirParFin(F f) const {
  // Calls f with each article and its record, by ascending last day; without a table f is not
  // called. The record is passed by reference into the table, so the callbacks here copy what they
  // keep.
  if (!GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, GetXi(), kIndexFin);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) f(it.Article, *static_cast<const MemJourFerie*>(adresse));
}

uint32_t TNetJourFerie::PositionDebutNonInferieur(TDateTime date) const {
  TOldXi* xi = XiObjet(GetXi());
  TIndexXi* index = xi ? xi->IndexNumero(kIndexDebut) : nullptr;
  // Positions count from 1, which leaves 0 free to mean that there is no table or index to search.
  if (!index) return 0;
  // Only the first day is filled in, as it is the sole key of this index.
  MemJourFerie cle{};
  cle.DateDebut = date;
  return index->ChercherPosition(&cle, 0);
}

void TNetJourFerie::FusionnerPeriode(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                     TDateTime& debut, TDateTime& fin) const {
  numeros.clear();
  debut = premier;
  fin = dernier;
  // The extra day on each side also takes holidays that merely touch the period. For 10 to 12, a
  // holiday 13 to 15 passes (13 <= 13) and the result is 10 to 15. The test uses the period given,
  // not the growing one, so another holiday 16 to 18 stays out and the order of the walk does not
  // matter.
  ParcourirParFin([&](uint32_t article, const MemJourFerie& j) {
    if (j.DateDebut <= dernier + 1 && j.DateFin + 1 >= premier) {
      numeros.push_back(article);
      debut = std::min(debut, j.DateDebut);
      fin = std::max(fin, j.DateFin);
    }
  });
}

void TNetJourFerie::CalculerSuppressionPeriode(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                               TypeListeModifsJours& modifs) const {
  numeros.clear();
  modifs.clear();
  // Removing 10 to 12 deletes a holiday 10 to 11, cuts 8 to 11 down to 8 to 9, cuts 11 to 15 down
  // to 13 to 15, and splits 8 to 15 into 8 to 9 and 13 to 15. Holidays with no day in common
  // appear in neither list.
  ParcourirParFin([&](uint32_t article, const MemJourFerie& j) {
    if (j.DateDebut > dernier || j.DateFin < premier) return;
    const bool avant = j.DateDebut < premier, apres = j.DateFin > dernier;
    if (!avant && !apres) {
      numeros.push_back(article);
    } else if (avant && apres) {
      // In a split the existing article keeps the part before the removed period.
      AjouterModifJour(modifs, article, j, j.DateDebut, premier - 1);
      // The part after it starts from a blank record under article 0, so it does not carry the
      // number and ident of the holiday being split.
      MemJourFerie nouveau{};
      AjouterModifJour(modifs, 0, nouveau, dernier + 1, j.DateFin);
    } else if (avant) {
      AjouterModifJour(modifs, article, j, j.DateDebut, premier - 1);
    } else {
      AjouterModifJour(modifs, article, j, dernier + 1, j.DateFin);
    }
  });
}

void TNetJourFerie::CalculerSuppressionHorsDates(TDateTime premier, TDateTime fin, std::vector<uint32_t>& numeros,
                                                 TypeListeModifsJours& modifs) const {
  numeros.clear();
  modifs.clear();
  // Cut to the intersection: a holiday across both ends, or starting on the
  // end day, would otherwise end before it starts.
  const TDateTime dernier = fin - 1;
  ParcourirParFin([&](uint32_t article, const MemJourFerie& j) {
    // With premier 10 and fin 20, a holiday 5 to 25 becomes 10 to 19, while one of 20 to 22 gives
    // 20 to 19, which is empty, and is deleted. One of 12 to 14 is unchanged and goes in neither
    // list.
    const TDateTime debut = std::max(j.DateDebut, premier), finJour = std::min(j.DateFin, dernier);
    if (debut > finJour) numeros.push_back(article);
    else if (debut != j.DateDebut || finJour != j.DateFin) AjouterModifJour(modifs, article, j, debut, finJour);
  });
}

namespace {

// Past this many days the bits would outweigh the search.
constexpr double kJoursParBitsAuPlus = 65536;

// Whether the whole day d is a holiday, by a search of the first days.
bool ChercherJourFerie(const std::vector<TDateTime>& debuts, const std::vector<TDateTime>& fins, TDateTime d) {
  // debuts must be ascending and fins in the same order. Only one holiday is examined, so the
  // answer supposes that the periods do not overlap.
  size_t n = debuts.size();
  if (n == 0) return false;
  // The last holiday starting on d or before, by halving without a branch
  // (random dates would mispredict each one); the first holiday when all
  // start after d. d is one of its days when it starts on d or ends on d or
  // later.
  const TDateTime* debut = debuts.data();
  // With first days 10, 20, 30 and d = 25, the first step moves to 20, the second stays there
  // because 30 is after d, and 20 is left.
  while (n > 1) {
    const size_t moitie = n / 2;
    debut += d < debut[moitie] ? 0 : moitie;
    n -= moitie;
  }
  if (d < *debut) return false;
  const size_t i = static_cast<size_t>(debut - debuts.data());
  // The equality keeps the first day of a record whose last day lies before its first.
  return d <= fins[i] || *debut == d;
}

}  // namespace

// The search's answer for every whole day from the first holiday's first
// day to the latest of the days held: none is a holiday outside it. Not
// made for days that are not all finite or too far apart.
void TNetJourFerie::CalculerJours(TPeriodes& p) {
  // Reset before any early return, so that on each of them ParJours stays false and EstJourFerie
  // falls back to the search.
  p.ParJours = false;
  p.NombreJours = 0;
  p.Jours.clear();
  if (p.Debuts.empty()) return;
  constexpr double kEntierExact = 4503599627370496.0;  // 2^52: whole days stay exact
  double plusTard = -kEntierExact;
  for (size_t i = 0; i < p.Debuts.size(); ++i) {
    // Written as a negated "less than" so that a value that is not a number, for which every
    // comparison is false, is refused too.
    if (!(std::fabs(p.Debuts[i]) < kEntierExact && std::fabs(p.Fins[i]) < kEntierExact)) return;
    // First days count as well, since a record may end before it starts.
    plusTard = std::max({plusTard, p.Debuts[i], p.Fins[i]});
  }
  // The first days are sorted, so front() is the earliest. Rounding inwards keeps whole days only.
  const TDateTime premier = std::ceil(p.Debuts.front()), dernier = std::floor(plusTard);
  if (dernier - premier + 1 > kJoursParBitsAuPlus) return;
  p.ParJours = true;
  p.PremierJour = premier;
  // A single holiday from 10.25 to 10.75 gives 11 and 10 here: no whole day, hence no bits.
  p.NombreJours = dernier < premier ? 0 : static_cast<size_t>(dernier - premier + 1);
  // Rounded up to full words: 65 days take 2.
  p.Jours.assign((p.NombreJours + 63) / 64, 0);
  for (size_t k = 0; k < p.NombreJours; ++k)
    if (ChercherJourFerie(p.Debuts, p.Fins, premier + static_cast<double>(k))) p.Jours[k / 64] |= uint64_t{1} << (k % 64);
}

const TNetJourFerie::TPeriodes& TNetJourFerie::Periodes() const {
  const TOldXi* xi = XiObjet(GetXi());
  // Without a table the copy is emptied, so periods read earlier no longer answer.
  if (!xi) {
    periodes_ = TPeriodes{};
    identitePeriodes_ = 0;
    return periodes_;
  }
  // Both must match: the identity tells one table from another, the counter tells whether the same
  // one has changed.
  if (identitePeriodes_ == xi->Identite() && changementsPeriodes_ == xi->Changements()) return periodes_;
  periodes_.Debuts.clear();
  periodes_.Fins.clear();
  periodes_.Debuts.reserve(xi->Nombre());
  periodes_.Fins.reserve(xi->Nombre());
  TypeIterateurXi it;
  // The walk by first day gives the ascending order that both the search and CalculerJours need.
  XiIterateurDepuisDebut(it, GetXi(), kIndexDebut);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemJourFerie& j = *static_cast<const MemJourFerie*>(adresse);
    periodes_.Debuts.push_back(j.DateDebut);
    periodes_.Fins.push_back(j.DateFin);
  }
  CalculerJours(periodes_);
  // Recorded only once the copy is complete, so a rebuild cut short by an exception is done again
  // at the next call.
  identitePeriodes_ = xi->Identite();
  changementsPeriodes_ = xi->Changements();
  return periodes_;
}

bool TNetJourFerie::EstJourFerie(TDateTime date) const {
  const TPeriodes& p = Periodes();
  const TDateTime d = Jour(date);
  if (!p.ParJours) return ChercherJourFerie(p.Debuts, p.Fins, d);
  // Not a number is outside too.
  const TDateTime k = d - p.PremierJour;
  // The range is tested before the conversion, which is undefined for a double that does not fit.
  if (!(k >= 0 && k < static_cast<double>(p.NombreJours))) return false;
  const auto j = static_cast<size_t>(k);
  // With a first day of 100, date 170.5 becomes 170, day 70 of the span: word 1, bit 6.
  return p.Jours[j / 64] >> (j % 64) & 1;
}

int32_t TNetJourFerie::CompterJoursFeriesOuvres(const TypeDomaine& semaines, TDateTime premiereDate,
                                                TDateTime derniereDate, const TJoursOuvres& joursOuvres) const {
  const uint64_t w = semaines.Bits & kSemainesValides;
  const TOldXi* xi = XiObjet(GetXi());
  // An empty set of weeks must leave here, because the lowest set bit is looked for below.
  if (!w || !xi || xi->Nombre() == 0) return 0;
  const TDateTime origine = Jour(premiereDate), limite = Jour(derniereDate);
  const int premiereSemaine = std::countr_zero(w);
  // Bit i stands for week i, so weeks 3 and 5 start the count 14 days after origine.
  const TDateTime depuis = origine + 7.0 * (premiereSemaine - 1);
  TIndexXi* index = xi->IndexNumero(kIndexDebut);
  // If the index is missing this is 0, and neither the step back nor the loop below runs, so index
  // is not used.
  uint32_t position = PositionDebutNonInferieur(depuis);
  // A holiday that starts before the first week and runs into it counts too.
  if (position > 1)
    if (const MemJourFerie* avant = Adresse(index->ArticleALaPosition(position - 1)); avant && avant->DateFin >= depuis)
      --position;
  int64_t n = 0;
  for (; position >= 1 && position <= xi->Nombre(); ++position) {
    const MemJourFerie* j = Adresse(index->ArticleALaPosition(position));
    // In first-day order the holidays that follow start later still, so the walk can end. The
    // limit bears on the first day only: a holiday that starts in time is counted to its end.
    if (!j || j->DateDebut > limite) break;
    // A holiday 112 to 116 with depuis at 114 is counted from 114.
    for (TDateTime u = std::max(Jour(j->DateDebut), depuis); u <= j->DateFin; u += 1) {
      const int s = TMethodesCalendrier::NumeroSemaine(false, TDateDebut{origine}, u);
      // Ends this holiday only; the outer loop goes on with the next one.
      if (s > 52) break;
      // The test s >= 1 comes first and also keeps the shift from a negative count.
      if (s >= 1 && ((w >> s) & 1) && joursOuvres.EstJourOuvreDate(u)) ++n;
    }
  }
  // Two weeks of 5 working days cap the result at 10, even if 12 days were counted.
  const int64_t plafond = int64_t{std::popcount(w)} * joursOuvres.GetNombreJoursOuvres();
  return static_cast<int32_t>(std::min(n, plafond));
}

// --------------------------------------------------------- free routines

void ViderEnregistrementJourFerie(TypeJourFerieMemoire& enregistrement) { enregistrement = MemJourFerie{}; }

void AjouterModifJour(TypeListeModifsJours& liste, uint32_t article, const TypeJourFerieMemoire& enregistrement,
                      TDateTime premier, TDateTime dernier) {
  // A copy of the record, so the fields other than the two dates go through unchanged.
  TypeModifJour m{article, enregistrement};
  m.Enregistrement.DateDebut = premier;
  m.Enregistrement.DateFin = dernier;
  liste.push_back(m);
}

void FusionnerPeriodeJoursFeries(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                 TDateTime& debut, TDateTime& fin) {
  if (const TNetJourFerie* t = TableJoursFeriesCourante()) return t->FusionnerPeriode(premier, dernier, numeros, debut, fin);
  // With no table there is nothing to merge, and the period comes back as given.
  numeros.clear();
  debut = premier;
  fin = dernier;
}

void CalculerSuppressionPeriode(TDateTime premier, TDateTime dernier, std::vector<uint32_t>& numeros,
                                TypeListeModifsJours& modifs) {
  // Cleared before the table is looked up, so the caller does not find old entries when there is
  // none.
  numeros.clear();
  modifs.clear();
  if (const TNetJourFerie* t = TableJoursFeriesCourante()) t->CalculerSuppressionPeriode(premier, dernier, numeros, modifs);
}

void CalculerSuppressionHorsDates(TDateTime premier, TDateTime fin, std::vector<uint32_t>& numeros,
                                  TypeListeModifsJours& modifs) {
  numeros.clear();
  modifs.clear();
  if (const TNetJourFerie* t = TableJoursFeriesCourante()) t->CalculerSuppressionHorsDates(premier, fin, numeros, modifs);
}

bool EstJourFerie(TDateTime date) {
  const TNetJourFerie* t = TableJoursFeriesCourante();
  return t && t->EstJourFerie(date);
}

TypeDomaine GetSemainesFeriees(int jour, const TypeDomaine& semaines, TDateTime premiereDate) {
  TypeDomaine masque{};
  const TNetJourFerie* t = TableJoursFeriesCourante();
  if (!t) return masque;
  // Bit i is week i and bit 0 stays unused: a holiday in week 3 alone gives the value 8.
  for (int i = 1; i <= 52; ++i)
    if (((semaines.Bits >> i) & 1) && t->EstJourFerie(TJourTQ::GetDateJourSemaine(jour, i, premiereDate)))
      masque.Bits |= uint64_t{1} << i;
  return masque;
}

int32_t CompterSemainesFeriees(int jour, const TypeDomaine& semaines, TypeEnsembleJours jours, TDateTime date) {
  // The range is checked before jour serves as a shift count.
  if (jour < 0 || jour > 7 || !((jours >> jour) & 1)) return 0;
  const TNetJourFerie* t = TableJoursFeriesCourante();
  if (!t) return 0;
  // The day is placed once in the week of date; week i is then 7 (i - 1) days later, 14 for week
  // 3.
  const TDateTime d = TJourTQ::GetDateJourMemeSemaine(jour, date);
  int32_t n = 0;
  for (int i = 1; i <= 52; ++i)
    if (((semaines.Bits >> i) & 1) && t->EstJourFerie(d + 7.0 * (i - 1))) ++n;
  return n;
}

int32_t CompterJoursFeriesOuvres(const TypeDomaine& semaines, TDateTime premiereDate, TDateTime derniereDate) {
  const TNetJourFerie* t = TableJoursFeriesCourante();
  return t ? t->CompterJoursFeriesOuvres(semaines, premiereDate, derniereDate, JoursOuvresCourants()) : 0;
}

}  // namespace tq
