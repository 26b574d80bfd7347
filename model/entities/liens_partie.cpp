/*
 * Keeps the directed links between two student resources and answers the model's questions about
 * them. Most lookups find an article by its pair through Chercher and read the record in place
 * through Adresse, which leaves the table's cursor alone; ChercherLienPartieDirect instead makes
 * the link it finds current. The lists share one walk of index 3 and differ by the filter they
 * hand to it. The free functions work on the current base and take a missing table as holding no
 * link, whereas the verifiers look at the base under verification.
 */
#include "model/entities/liens_partie.h"

#include <algorithm>
#include <cstring>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/relation_ressource_eleve.h"
#include "model/entities/relations_ressources.h"
#include "model/walks/semaines_cours.h"

namespace tq {

namespace {

using MemLienPartie = TypeLienPartieMemoire;

TNetLiensPartie* TableLiens() { return TableLiensPartieCourante(); }

// Both exist and are classes, TD groups or options.
bool SontClassesTDOptions(uint32_t a, uint32_t b) {
  // One missing resource is enough to answer false, so the callers that use this as a guard need
  // no existence test of their own.
  TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* x = RessourceExistante(ressources, a);
  const TypeRessourceMemoire* y = RessourceExistante(ressources, b);
  return x && y && EstGenreEleves(x->Genre) && EstGenreEleves(y->Genre);
}

// Empties liens, then appends the links of index 3 (from r1 when given,
// else all) for which garder holds; their number.
template <class F>
int32_t ListerLiensSelon(std::vector<uint32_t>& liens, uint32_t depuis, F garder) {
  // Emptied before the table is tested, so a base without the table gives an empty list and not
  // the caller's old content.
  liens.clear();
  TNetLiensPartie* t = TableLiens();
  if (!t || !t->GetXi()) return 0;
  // With Ressource2 left at 0 the key sorts ahead of the links of depuis, so the walk starts on
  // the first of them; with depuis 0 it starts at the head of the index.
  MemLienPartie cle{};
  cle.Ressource1 = depuis;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), kIndexLiensPartie12, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto& l = *static_cast<const MemLienPartie*>(adresse);
    // Index 3 sorts by Ressource1 first, so another value there ends the links of depuis. With the
    // links (5, 7), (5, 9) and (8, 5), depuis 5 lists the first two and stops at (8, 5): a link
    // pointing back to 5 is not listed, since the direction counts here.
    if (depuis && l.Ressource1 != depuis) break;
    if (garder(l)) liens.push_back(it.Article);
  }
  return static_cast<int32_t>(liens.size());
}

// The resources x of the links (r, x): existing, other than r, passing the
// owner filters.
std::vector<uint32_t> RessourcesLieesParLiens(uint32_t ressource, bool memeProprietaire, bool autreProprietaire) {
  std::vector<uint32_t> ressources;
  TNetLiensPartie* t = TableLiens();
  if (!t || !RessourceExistante(TableRessourcesCourante(), ressource)) return ressources;
  // The owner of the starting resource is read once; the owner filters below compare the other end
  // of each link with it.
  const uint32_t proprietaire = GetProprietaireRessource(ressource);
  std::vector<uint32_t> liens;
  ListerLiensSelon(liens, ressource, [](const MemLienPartie&) { return true; });
  for (uint32_t lien : liens) {
    const uint32_t x = t->Adresse(lien)->Ressource2;
    if (x == ressource || !RessourceExistante(TableRessourcesCourante(), x)) continue;
    const bool meme = GetProprietaireRessource(x) == proprietaire;
    // Each flag drops the opposite kind, so with neither flag both kinds pass, and with both flags
    // set nothing passes: a resource of the same owner fails the second test, another one fails
    // the first.
    if ((memeProprietaire && !meme) || (autreProprietaire && meme)) continue;
    ressources.push_back(x);
  }
  return ressources;
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetLiensPartie::Description() {
  // The indexes are numbered from 3 in the order written here, which kIndexLiensPartie12 and
  // kIndexLiensPartie21 repeat; a new index has to go after them. Uniqueness covers the ordered
  // pair, so (a, b) and (b, a) can both be stored. The older layout applies below 6.0.99 although
  // its class name says 7_0_0.
  static const TDescriptionTable d{
      .Nom = "LIENSPARTIE",
      .Fichier = ".LPP",
      .NomClasse = "TNetLiensPartie",
      .TailleMemoire = sizeof(MemLienPartie),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemLienPartie, Ressource1))),
                          CleCardinal(Off(offsetof(MemLienPartie, Ressource2)))},
                 .Unique = true},
                {.Cles = {CleCardinal(Off(offsetof(MemLienPartie, Ressource2))),
                          CleCardinal(Off(offsetof(MemLienPartie, Ressource1)))}}},
      .Courante = {.Taille = kTailleLienPartieStocke,
                   .Champs = ChampsPaireRessources(false, Off(offsetof(MemLienPartie, Ressource1)),
                                                   Off(offsetof(MemLienPartie, Ressource2)),
                                                   Off(offsetof(MemLienPartie, Obligatoire)))},
      .Anciennes = {{.Taille = kTailleLienPartieStockeAvant7_0_0,
                     .Champs = ChampsPaireRessources(true, Off(offsetof(MemLienPartie, Ressource1)),
                                                     Off(offsetof(MemLienPartie, Ressource2)),
                                                     Off(offsetof(MemLienPartie, Obligatoire))),
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetLiensPartieAvant7_0_0",
                     .SansIdent = true}},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

TNetLiensPartie* DeclarerTableLiensPartie(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetLiensPartie>(base, version);
}

TNetXi* DeclarerTableLiensPartieModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableLiensPartie(base, version);
}

TNetLiensPartie* TableLiensPartieDe(TNetBase* base) {
  // Built on the first call and kept, so that this frequent lookup does not make a new string each
  // time.
  static const std::string nom = TNetLiensPartie::Description().Nom;
  return base ? dynamic_cast<TNetLiensPartie*>(base->ChercherTable(nom)) : nullptr;
}

TNetLiensPartie* TableLiensPartieCourante() { return TableLiensPartieDe(GetBaseCourante()); }

// Gives the stored record itself, not a copy, and null when the article does not exist or the
// table has no buffer.
const TypeLienPartieMemoire* TNetLiensPartie::Adresse(uint32_t lien) const {
  const TOldXi* xi = XiObjet(GetXi());
  return xi && ExisteArticle(lien) ? reinterpret_cast<const MemLienPartie*>(xi->AdresseArticle(lien)) : nullptr;
}

// Looks in the direction given, with a as Ressource1; callers to whom the direction is indifferent
// ask a second time with the arguments swapped.
uint32_t TNetLiensPartie::Chercher(uint32_t a, uint32_t b) const {
  if (!GetXi()) return 0;
  MemLienPartie cle{};
  cle.Ressource1 = a;
  cle.Ressource2 = b;
  return XiChercherNumero(GetXi(), kIndexLiensPartie12, &cle);
}

// --------------------------------------------------------------- verifiers

namespace {

// Shared by the two verifiers, premier choosing the end to test. The resources come from the base
// being verified, which need not be the current one. An error also results when that base has no
// resource table.
TErreur* VerifierCoteLien(const TVerificationArticle& v, bool premier, const char* message) {
  const auto* l = static_cast<const MemLienPartie*>(v.EnregistrementCourant());
  TNetRessource* ressources = TableRessourcesDe(v.GetBase());
  const uint32_t ressource = l ? (premier ? l->Ressource1 : l->Ressource2) : 0;
  if (ressources && RessourceExistante(ressources, ressource)) return nullptr;
  return v.CreerErreur(message);
}

}  // namespace

TErreur* TVerificateurRessource1DeLiensPartie::Verifier(TOptionsVerification*) {
  return VerifierCoteLien(*this, true, "NumeroRessource1 incorrect");
}
TErreur* TVerificateurRessource2DeLiensPartie::Verifier(TOptionsVerification*) {
  return VerifierCoteLien(*this, false, "NumeroRessource2 incorrect");
}

void TNetLiensPartie::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurRessource1DeLiensPartie);
  AjouterVerificateur(new TVerificateurRessource2DeLiensPartie);
}

bool TNetLiensPartie::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  DecrireStructurePaireRessources(decrites, t, {"TVQ_LIENSPARTIE", "FK_LIENSPARTIERESSOURCE1", "FK_LIENSPARTIERESSOURCE2"});
  return true;
}

void TNetLiensPartie::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) {
  RemplirLignePaireRessources(ligne, stocke);
}

// ------------------------------------------------------------------ helpers

void InitialiserLienPartie(TypeLienPartieMemoire& lien) { lien = MemLienPartie{}; }

void SauverPositionLiensPartie() {
  if (TNetLiensPartie* t = TableLiens()) t->SauverPosition();
}
void RestaurerPositionLiensPartie() {
  if (TNetLiensPartie* t = TableLiens()) t->RestaurerPosition();
}

bool ChercherLienPartieDirect(uint32_t a, uint32_t b, bool restreint) {
  TNetLiensPartie* t = TableLiens();
  // The restriction is tested before the search, so a refused pair leaves the cursor where it was.
  if (!t || !t->GetXi() || (restreint && !SontClassesTDOptions(a, b))) return false;
  const uint32_t lien = t->Chercher(a, b);
  return lien && XiLire(t->GetXi(), lien);
}

bool ExisteLienPartie(uint32_t a, uint32_t b) {
  TNetLiensPartie* t = TableLiens();
  return t && SontClassesTDOptions(a, b) && (t->Chercher(a, b) || t->Chercher(b, a));
}

bool ChercherLienPartieMutuel(uint32_t a, uint32_t b, uint8_t& obligatoire) {
  // Set before the first test so that the caller gets 0 on each of the paths that answer false.
  obligatoire = 0;
  TNetLiensPartie* t = TableLiens();
  if (!t || !SontClassesTDOptions(a, b)) return false;
  // The direction asked for wins when both are stored: if (3, 8) has the flag 0 and (8, 3) the
  // flag 1, asking for 3 and 8 gives 0 and asking for 8 and 3 gives 1.
  uint32_t lien = t->Chercher(a, b);
  if (!lien) lien = t->Chercher(b, a);
  const MemLienPartie* l = t->Adresse(lien);
  if (!l) return false;
  obligatoire = l->Obligatoire;
  return true;
}

// The tests run from the cheapest to the timetable comparison and the first that fails gives the
// code, so a pair that breaks several rules reports just one. The links already stored are not
// consulted and nothing is created: a pair that is already linked can still be answered as
// possible.
int32_t VerifierLienPartie(uint32_t a, uint32_t b) {
  TNetRessource* ressources = TableRessourcesCourante();
  const TypeRessourceMemoire* x = RessourceExistante(ressources, a);
  const TypeRessourceMemoire* y = RessourceExistante(ressources, b);
  if (!x || !y || a == b) return kLienPartieRessourceErronee;
  // Teachers, groupings and rooms take no link, on either side.
  if (!EstGenreEleves(x->Genre) || !EstGenreEleves(y->Genre)) return kLienPartieContexteIncorrect;
  // A class and a part it owns are already tied by containment, so a link between them is refused;
  // the next test covers the same case with the arguments the other way round. Two classes pass
  // both tests unless the first is recorded as owner of the second.
  if (x->Genre == GenreClasse && GetProprietaireRessource(b) == a) return kLienPartieIncompatibiliteAffiliation;
  if (x->Genre != GenreClasse && y->Genre == GenreClasse && GetProprietaireRessource(a) == b)
    return kLienPartieIncompatibiliteAffiliation;
  // One grouping in common is enough to refuse. With groupings {4, 6} for a and {6, 9} for b, the
  // search finds 6 and the pair is incompatible by affiliation, before the timetables are
  // compared.
  std::vector<uint32_t> groupesA, groupesB;
  ListerRegroupementsDeRessource(x->Genre, a, groupesA);
  ListerRegroupementsDeRessource(y->Genre, b, groupesB);
  for (uint32_t g : groupesA)
    if (std::find(groupesB.begin(), groupesB.end(), g) != groupesB.end()) return kLienPartieIncompatibiliteAffiliation;
  // The students of a part follow its class's courses too: the owners are
  // tested as well.
  if (!RessourcesSansConflit(a, b, true)) return kLienPartieIncompatibiliteEmploiDuTemps;
  return kLienPartiePossible;
}

uint32_t ChercherLienPartie(uint32_t a, uint32_t b, bool restreint, TypeLienPartieMemoire& lien) {
  // Cleared first, so that a refused pair or an absent link does not leave the caller with the
  // record of an earlier call.
  lien = MemLienPartie{};
  TNetLiensPartie* t = TableLiens();
  if (!t || (restreint && !SontClassesTDOptions(a, b))) return 0;
  const uint32_t article = t->Chercher(a, b);
  if (const MemLienPartie* l = t->Adresse(article)) {
    lien = *l;
    return article;
  }
  return 0;
}

bool EstLienPartieInterne(uint32_t lien, uint32_t proprietaire) {
  TNetLiensPartie* t = TableLiens();
  // A link that does not exist is neither internal nor external: both this test and
  // EstLienPartieExterne answer false for it, so one cannot be taken as the negation of the other.
  const MemLienPartie* l = t ? t->Adresse(lien) : nullptr;
  return l && GetProprietaireRessource(l->Ressource1) == proprietaire &&
         GetProprietaireRessource(l->Ressource2) == proprietaire;
}

bool EstLienPartieExterne(uint32_t lien) {
  TNetLiensPartie* t = TableLiens();
  const MemLienPartie* l = t ? t->Adresse(lien) : nullptr;
  return l && GetProprietaireRessource(l->Ressource1) != GetProprietaireRessource(l->Ressource2);
}

int32_t ListerLiensPartie(std::vector<uint32_t>& liens) {
  return ListerLiensSelon(liens, 0, [](const MemLienPartie&) { return true; });
}

int32_t ListerLiensPartieDeRessource(uint32_t ressource, bool externesSeulement, std::vector<uint32_t>& liens) {
  // ListerLiensSelon takes 0 as "no starting resource" and would list the whole table; this test
  // keeps resource 0 from getting there.
  if (!ressource) {
    liens.clear();
    return 0;
  }
  const uint32_t proprietaire = GetProprietaireRessource(ressource);
  return ListerLiensSelon(liens, ressource, [&](const MemLienPartie& l) {
    return !externesSeulement || GetProprietaireRessource(l.Ressource2) != proprietaire;
  });
}

// No index is sorted by owner, so the whole table is walked and the owners of both ends are looked
// up for its links; the cost grows with the table, not with the number of links found.
int32_t ListerLiensPartieInternes(uint32_t proprietaire, std::vector<uint32_t>& liens) {
  return ListerLiensSelon(liens, 0, [&](const MemLienPartie& l) {
    return GetProprietaireRessource(l.Ressource1) == proprietaire &&
           GetProprietaireRessource(l.Ressource2) == proprietaire;
  });
}

int32_t ListerLiensPartieExternes(std::vector<uint32_t>& liens) {
  return ListerLiensSelon(liens, 0, [](const MemLienPartie& l) {
    return GetProprietaireRessource(l.Ressource1) != GetProprietaireRessource(l.Ressource2);
  });
}

int32_t ListerRessourcesLieesParLiensPartie(uint32_t ressource, bool memeProprietaire, bool autreProprietaire,
                                            std::vector<uint32_t>& ressources) {
  ressources = RessourcesLieesParLiens(ressource, memeProprietaire, autreProprietaire);
  return static_cast<int32_t>(ressources.size());
}

bool OntElevesCommuns(uint32_t a, uint32_t b, std::vector<uint32_t>& elevesA, std::vector<uint32_t>& elevesB) {
  TNetBase* base = GetBaseCourante();
  elevesA.clear();
  elevesB.clear();
  // Only classes, TD groups and options have students.
  for (auto [ressource, eleves] : {std::pair{a, &elevesA}, std::pair{b, &elevesB}}) {
    // Another genre, or a resource that does not exist, leaves its list empty, and the comparison
    // then finds nothing in common.
    const uint8_t genre = TRessource::GetGenre(ressource);
    if (RessourceExistante(TableRessourcesCourante(), ressource) && EstGenreEleves(genre))
      CollecterElevesDeRessource(base, ressource, genre, *eleves);
  }
  // Copies are sorted so that elevesA and elevesB reach the caller in the order in which they were
  // collected.
  std::vector<uint32_t> x = elevesA, y = elevesB;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  // Advances on the side with the smaller student until two are equal or one side ends. With {2,
  // 5, 9} and {3, 5}: 2 is passed, then 3, then 5 meets 5 and the answer is true.
  for (auto i = x.begin(), j = y.begin(); i != x.end() && j != y.end();) {
    if (*i == *j) return true;
    if (*i < *j) ++i;
    else ++j;
  }
  return false;
}

bool PourChaqueRessourceLieeParLienPartie(bool memeProprietaire, bool autreProprietaire,
                                          const TRoutineRessource& routine) {
  TNetRessource* ressources = TableRessourcesCourante();
  TNetLiensPartie* t = TableLiens();
  if (!ressources || !ressources->GetXi() || !t || !t->GetXi()) return false;
  // The list is complete before the loop starts, because the loop moves the resource cursor from
  // which the starting resource is read.
  const std::vector<uint32_t> liees =
      RessourcesLieesParLiens(XiArticleCourant(ressources->GetXi()), memeProprietaire, autreProprietaire);
  // Both cursors are saved since the routine may move either; the loop leaves by break and not by
  // return, so the two restores below also run when the routine stops the walk.
  t->SauverPosition();
  ressources->SauverPosition();
  bool arret = false;
  for (uint32_t x : liees)
    if (XiLire(ressources->GetXi(), x) && routine()) {
      arret = true;
      break;
    }
  ressources->RestaurerPosition();
  t->RestaurerPosition();
  return arret;
}

}  // namespace tq
