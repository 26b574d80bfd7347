/*
 * Holds the behaviour common to both availability tables, which supply only their names and owner
 * table. One description maps the stored bytes, current and older, onto a single memory record and
 * declares the (owner, genre) index. The listing walks that index into article numbers, and the
 * calling routine then works from this list with the cursors set for each call. The SQL part
 * describes the table and fills its rows straight from the stored bytes, so its offsets must agree
 * with those of the description.
 */
#include "model/entities/disponibilites.h"

#include <algorithm>
#include <cstring>

#include "replica/base/net_xi.h"
#include "replica/parameters/grille.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemDisponibilite = TypeDisponibiliteMemoire;

}  // namespace

TDescriptionTable DescriptionDisponibilites(const char* nom, const char* fichier, const char* classe,
                                            const char* classeAvant, const char* tableArticle) {
  // The current fields follow each other without gaps: 4 + 4 + 1 + 4 + 4 + 8 = 25 bytes. In the
  // older layout the genre at 4 is followed by places at 8 and 12 and by weeks at 16, so bytes 5
  // to 7 are left unread; the weeks end at 23 in a record of 24. Changing a stored offset makes
  // existing files read wrongly.
  return TDescriptionTable{
      .Nom = nom,
      .Fichier = fichier,
      .NomClasse = classe,
      .TailleMemoire = sizeof(MemDisponibilite),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemDisponibilite, Article))),
                          CleOctet(Off(offsetof(MemDisponibilite, Genre)))}}},
      .Courante = {.Taille = kTailleDisponibiliteStockee,
                   .Champs = {ChampIdent(0), ChampReference(4, Off(offsetof(MemDisponibilite, Article)), tableArticle),
                              ChampEntier(8, 1, Off(offsetof(MemDisponibilite, Genre))),
                              ChampEntier(9, 4, Off(offsetof(MemDisponibilite, PlaceDebut))),
                              ChampEntier(13, 4, Off(offsetof(MemDisponibilite, PlaceFin))),
                              ChampOctets(17, 8, Off(offsetof(MemDisponibilite, Semaines)))}},
      .Anciennes = {{.Taille = kTailleDisponibiliteStockeeAvant7_0_0,
                     .Champs = {ChampReferenceNumero(0, Off(offsetof(MemDisponibilite, Article)), tableArticle),
                                ChampEntier(4, 1, Off(offsetof(MemDisponibilite, Genre))),
                                ChampEntier(8, 4, Off(offsetof(MemDisponibilite, PlaceDebut))),
                                ChampEntier(12, 4, Off(offsetof(MemDisponibilite, PlaceFin))),
                                ChampOctets(16, 7, Off(offsetof(MemDisponibilite, Semaines)), 8)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = classeAvant,
                     .SansIdent = true}},
  };
}

bool PlagePlacesDisponibilite(const TypeDisponibiliteMemoire& d, int32_t& premiere, int32_t& derniere) {
  // Places beyond 2^31 are past any week: clamped before they turn negative.
  constexpr uint32_t kMax = 0x7FFFFFFF;
  // A stored 0xFFFFFFFF would turn into -1 and look like a place before the week; the minimum
  // makes it 2147483647 instead, which the adjustment below can treat as past the end.
  premiere = static_cast<int32_t>(std::min(d.PlaceDebut, kMax));
  derniere = static_cast<int32_t>(std::min(d.PlaceFin, kMax));
  return AjusterPlagePlacesJoursOuvres(premiere, derniere);
}

void ListerDisponibilitesDe(const TNetXi* table, uint32_t article, int genre, bool tous, const TypeDomaine& semaines,
                            std::vector<uint32_t>& liste) {
  liste.clear();
  if (!table || !table->GetXi() || !article) return;
  // Bits outside the valid weeks are dropped, so a stray one shared by both sets does not count as
  // a meeting. With tous false, an empty set of weeks therefore lists nothing.
  const uint64_t filtre = semaines.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
  MemDisponibilite cle{};
  cle.Article = article;
  // For both genres the walk starts at genre 0, the lowest, so that none of the owner's records is
  // passed over.
  cle.Genre = genre < 0 ? 0 : static_cast<uint8_t>(genre);
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, table->GetXi(), kIndexDisponibiliteArticleGenre, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const MemDisponibilite& d = *static_cast<const MemDisponibilite*>(adresse);
    // The index sorts by owner, then genre, so the first mismatch ends the walk. For owner 7 and
    // genre -1 it starts at (7, 0), goes through (7, 1) and stops at (8, 0).
    if (d.Article != article || (genre >= 0 && d.Genre != genre)) break;
    // Weeks are not part of the index: a record that fails here is skipped, and the walk goes on.
    if (tous || (d.Semaines.Bits & filtre)) liste.push_back(it.Article);
  }
}

bool AppelerSurDisponibilites(TNetXi* table, TNetXi* proprietaire, uint32_t article,
                              const std::vector<uint32_t>& liste, TRoutineXi routine, void* donnees) {
  if (!table || !table->GetXi() || !routine) return false;
  const bool avecProprietaire = proprietaire && proprietaire->GetXi();
  // The cursors are saved once and given back at the end: between two calls
  // nothing reads them, and each call finds them set again.
  bool sauves = false, fin = false;
  for (uint32_t a : liste) {
    // An earlier call may have deleted a record further down the list.
    if (!table->ExisteArticle(a)) continue;
    // Saved only before the first real call, so an empty list, or one whose records are all gone,
    // leaves both cursors untouched.
    if (!sauves) {
      table->SauverPosition();
      if (avecProprietaire) proprietaire->SauverPosition();
      sauves = true;
    }
    // Read again before each call, because the previous one may have moved the cursor.
    XiLire(table->GetXi(), a);
    if (avecProprietaire) {
      if (article && proprietaire->ExisteArticle(article)) {
        XiLire(proprietaire->GetXi(), article);
      } else {
        // Where it was before the calls, as it stands now.
        proprietaire->RestaurerPosition();
        // The restore uses up the saved position, so it is saved again for the next round and for
        // the restore after the loop.
        proprietaire->SauverPosition();
      }
    }
    fin = routine(donnees);
    if (fin) break;
  }
  if (sauves) {
    if (avecProprietaire) proprietaire->RestaurerPosition();
    table->RestaurerPosition();
  }
  return fin;
}

void RemplirLigneSQLDisponibilite(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident, article, debut, fin;
  TypeDomaine semaines;
  // Copied with memcpy because the packed offsets 9, 13 and 17 are not aligned for integers of 4
  // or 8 bytes.
  std::memcpy(&ident, s, 4);
  std::memcpy(&article, s + 4, 4);
  std::memcpy(&debut, s + 9, 4);
  std::memcpy(&fin, s + 13, 4);
  std::memcpy(&semaines.Bits, s + 17, 8);
  r.Cardinal("IDENT", ident);
  r.Cardinal("IDENTARTICLE", article);
  r.Chaine("GENRE", TexteGenreDisponibiliteRessource(s[8]));
  r.Cardinal("PLACEDEBUT", debut);
  r.Cardinal("PLACEFIN", fin);
  r.Domaine("DOMAINEDISPONIBILITE", DomaineVersHebdomadaire(semaines));
}

void DecrireStructureSQLDisponibilite(TStructureTable& t, const char* nom, const char* pk, const char* fk,
                                      TStructureTable* proprietaire) {
  t.SetNom(nom);
  // The column names must stay those that RemplirLigneSQLDisponibilite writes.
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* article = t.AjouterChamp<TStructureChampReference>("IDENTARTICLE");
  article->SetNonNul(true);
  t.AjouterChamp<TStructureChampChaine>("GENRE", 50);
  t.AjouterChamp<TStructureChampCardinal>("PLACEDEBUT");
  t.AjouterChamp<TStructureChampCardinal>("PLACEFIN");
  t.AjouterChamp<TStructureChampDomaine>("DOMAINEDISPONIBILITE");
  t.SetContraintePK(std::make_unique<TStructureContraintePK>(pk, std::vector<TStructureChamp*>{ident}));
  // Without the owner's structure the reference column remains, but no foreign key is added.
  if (proprietaire)
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(fk, article, proprietaire, proprietaire->ChercherChamp("IDENT")));
}

}  // namespace tq
