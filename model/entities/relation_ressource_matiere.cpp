/*
 * Keeps, for a resource and a subject, the subject to show in its place, and answers lookups on
 * that table. Description() fixes the search keys and the stored bytes; RemplirLigneSQL reads
 * those bytes by offset, so the two must change together. Routines given a resource without its
 * genre fetch the genre from the resources table first, as it is part of their key.
 * ChercherRelationRessourceMatiere does the exact lookup under GetMatierePerso, and
 * ListerRelationsMatiere the index walk under both list routines. ChercherRelationParMatierePerso
 * moves the table's cursor, so a caller that needs its place saves the position around it.
 */
#include "model/entities/relation_ressource_matiere.h"

#include <algorithm>
#include <cstring>

#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/matiere.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "replica/base/octets_stockes.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationRessourceMatiere = TypeRelationRessourceMatiereMemoire;

// Each key names a field by its offset in the memory record, which is why a search key can be a
// zeroed record with just the wanted fields set.
TCleIndex CleGenreRelationMatiere() { return CleOctet(Off(offsetof(MemRelationRessourceMatiere, Genre))); }
TCleIndex CleRessourceRelationMatiere() { return CleCardinal(Off(offsetof(MemRelationRessourceMatiere, Ressource))); }
TCleIndex CleMatiere() { return CleCardinal(Off(offsetof(MemRelationRessourceMatiere, Matiere))); }
TCleIndex ClePerso() { return CleCardinal(Off(offsetof(MemRelationRessourceMatiere, MatierePerso))); }

// The genre of an existing resource.
bool GenreRessource(uint32_t ressource, uint8_t& genre) {
  // Article 0 is refused before the table is asked. genre is written on success alone, so the
  // result must be tested before genre is used.
  const TNetRessource* t = TableRessourcesCourante();
  const TypeRessourceMemoire* r = t && ressource ? t->Adresse(ressource) : nullptr;
  if (r) genre = r->Genre;
  return r != nullptr;
}

// The relations from the key of an index while garder holds.
template <class F>
void ListerRelationsMatiere(int index, const MemRelationRessourceMatiere& cle, F&& garder,
                            std::vector<uint32_t>& relations) {
  // Emptied before the table is looked for, so a caller without a current base gets an empty list
  // and not its old content.
  relations.clear();
  const TNetRelationRessourceMatiere* t = TableRelationsRessourceMatiereCourante();
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  // The walk ends at the first record that garder refuses; garder must therefore accept one
  // unbroken run of the index that begins at the key, or later matches would be missed.
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const MemRelationRessourceMatiere*>(adresse)))
    relations.push_back(it.Article);
}

}  // namespace

// ------------------------------------------------------------------ the table

const TDescriptionTable& TNetRelationRessourceMatiere::Description() {
  // The order of the index entries gives them their numbers: the first is
  // kIndexRelationRessourceMatiereRessource (3), the fourth, on MatierePerso, is 6. An entry added
  // in the middle would shift the constants after it. The current layout fills 17 bytes: ident at
  // 0, genre at 4, resource at 5, subject at 9, personal subject at 13. The last reference goes
  // without kReferenceZeroErreur because 0 is a valid value there. The former layout has no ident
  // and gives MatierePerso the constant 0.
  static const TDescriptionTable d{
      .Nom = "RELATIONRESSOURCEMATIERE",
      .Fichier = ".RRM",
      .NomClasse = "TNetRelationRessourceMatiere",
      .TailleMemoire = sizeof(MemRelationRessourceMatiere),
      .Index = {{.Cles = {CleGenreRelationMatiere(), CleRessourceRelationMatiere(), CleMatiere()}, .Unique = true},
                {.Cles = {CleMatiere(), CleGenreRelationMatiere(), CleRessourceRelationMatiere()}},
                {.Cles = {CleGenreRelationMatiere(), CleMatiere()}},
                {.Cles = {ClePerso(), CleGenreRelationMatiere(), CleRessourceRelationMatiere()}},
                {.Cles = {CleMatiere()}}},
      .Courante = {.Taille = kTailleRelationRessourceMatiereStockee,
                   .Champs = {ChampIdent(0), ChampOctets(4, 1, Off(offsetof(MemRelationRessourceMatiere, Genre))),
                              ChampReference(5, Off(offsetof(MemRelationRessourceMatiere, Ressource)), kTableRessources,
                                             kReferenceZeroErreur),
                              ChampReference(9, Off(offsetof(MemRelationRessourceMatiere, Matiere)), kTableMatieres,
                                             kReferenceZeroErreur),
                              ChampReference(13, Off(offsetof(MemRelationRessourceMatiere, MatierePerso)),
                                             kTableMatieres)}},
      .Anciennes = {{.Taille = kTailleRelationRessourceMatiereStockeeAvant7_0_0,
                     .Champs = {ChampOctets(0, 1, Off(offsetof(MemRelationRessourceMatiere, Genre))),
                                ChampReferenceNumero(4, Off(offsetof(MemRelationRessourceMatiere, Ressource)),
                                                     kTableRessources, kReferenceZeroErreur),
                                ChampReferenceNumero(8, Off(offsetof(MemRelationRessourceMatiere, Matiere)),
                                                     kTableMatieres, kReferenceZeroErreur),
                                ChampConstante(Off(offsetof(MemRelationRessourceMatiere, MatierePerso)), 4, 0)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetRelationRessourceMatiereAvant7_0_0",
                     .SansIdent = true}},
      .Version = {5, 0, 0, 0},
  };
  return d;
}

TNetRelationRessourceMatiere* DeclarerTableRelationRessourceMatiere(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationRessourceMatiere>(base, version);
}

TNetXi* DeclarerTableRelationRessourceMatiereModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationRessourceMatiere(base, version);
}

TNetRelationRessourceMatiere* TableRelationsRessourceMatiereDe(TNetBase* base) {
  return TableEntiteDe<TNetRelationRessourceMatiere>(base);
}

TNetRelationRessourceMatiere* TableRelationsRessourceMatiereCourante() {
  return TableRelationsRessourceMatiereDe(GetBaseCourante());
}

TErreur* TVerificateurRessourceEtMatiere::Verifier(TOptionsVerification*) {
  const MemRelationRessourceMatiere& r = *static_cast<const MemRelationRessourceMatiere*>(EnregistrementCourant());
  TNetBase* base = GetBase();
  // Article 0, a missing base and a missing table count as absent too, so the record is then
  // reported as incorrect.
  const auto existe = [&](const char* table, uint32_t article) {
    TNetXi* t = base ? base->ChercherTable(table) : nullptr;
    return article && t && t->ExisteArticle(article);
  };
  if (!existe(kTableMatieres, r.Matiere)) return CreerErreur("NumeroMatiere incorrect");
  if (!existe(kTableRessources, r.Ressource)) return CreerErreur("NumeroRessource incorrect");
  return nullptr;
}

void TNetRelationRessourceMatiere::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurRessourceEtMatiere);
}

bool TNetRelationRessourceMatiere::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONRESSOURCEMATIERE");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  // The genre goes out as text, not as its number; RemplirLigneSQL converts it with
  // TexteGenreRessource.
  auto* genre = t.AjouterChamp<TStructureChampChaine>("GENRERESSOURCE", 50);
  genre->SetNonNul(true);
  auto* ressource = t.AjouterChamp<TStructureChampReference>("IDENTRESSOURCE");
  ressource->SetNonNul(true);
  auto* matiere = t.AjouterChamp<TStructureChampReference>("IDENTMATIERE");
  matiere->SetNonNul(true);
  // Left without SetNonNul, unlike the other columns, since a relation may have no personal
  // subject.
  auto* perso = t.AjouterChamp<TStructureChampReference>("IDENTMATIEREPERSO");
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONRESSMATIERE", std::vector<TStructureChamp*>{ident}));
  // The resources and the subjects are described before this table.
  const auto fk = [&](const char* nom, TStructureChamp* champ, const char* table) {
    // When the target table is not among those described, the column stays and just its constraint
    // is left out.
    auto it = decrites.find(table);
    if (it == decrites.end() || !it->second) return;
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(nom, champ, it->second, it->second->ChercherChamp("IDENT")));
  };
  fk("FK_RELATIONRESSMATIERERESS", ressource, "TVQ_RESSOURCE");
  fk("FK_RELATIONRESSMATIEREMATIERE", matiere, "TVQ_MATIERE");
  fk("FK_RELATIONRESSMATIEREMATPERS", perso, "TVQ_MATIERE");
  // The same unique triple as the first index of Description().
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELATIONRESSMATIERE",
                                                   std::vector<TStructureChamp*>{genre, ressource, matiere}, true));
  return true;
}

void TNetRelationRessourceMatiere::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  // s holds the stored bytes in the current 17-byte layout, not the memory record. The fields
  // after the genre start at 5, 9 and 13, hence the reads through Lire32 at byte offsets.
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Chaine("GENRERESSOURCE", TexteGenreRessource(s[4]));
  r.Cardinal("IDENTRESSOURCE", Lire32(s + 5));
  r.Cardinal("IDENTMATIERE", Lire32(s + 9));
  r.Cardinal("IDENTMATIEREPERSO", Lire32(s + 13));
}

// ------------------------------------------------------------ the operations

uint32_t TRelationRessourceMatiere::GetMatierePerso(uint32_t ressource, uint32_t matiere, bool parDefaut) {
  uint8_t genre = 0;
  // A local record receives the result, so the table's own buffer is left alone. With a relation
  // (resource 12, subject 40) giving 55, the answer is 55; if it gives 0, the answer is 0 even
  // with parDefaut. Without a relation the answer is 40 with parDefaut, else 0.
  MemRelationRessourceMatiere r{};
  if (GenreRessource(ressource, genre) && ChercherRelationRessourceMatiere(genre, ressource, matiere, r))
    return r.MatierePerso;
  return parDefaut ? matiere : 0;
}

void ViderEnregistrementRelationRessourceMatiere(TypeRelationRessourceMatiereMemoire& relation) {
  // Clears the three padding bytes after Genre along with the fields.
  std::memset(&relation, 0, sizeof relation);
}

void SauverPositionRelationsRessourceMatiere() {
  // Save and restore go in pairs under the same current base, because each call looks the table up
  // again.
  if (auto* t = TableRelationsRessourceMatiereCourante()) t->SauverPosition();
}

void RestaurerPositionRelationsRessourceMatiere() {
  if (auto* t = TableRelationsRessourceMatiereCourante()) t->RestaurerPosition();
}

bool ChercherRelationParMatierePerso(uint32_t matierePerso, uint8_t genre, uint32_t ressource) {
  TNetRelationRessourceMatiere* t = TableRelationsRessourceMatiereCourante();
  if (!t || !t->GetXi()) return false;
  MemRelationRessourceMatiere cle{};
  cle.MatierePerso = matierePerso;
  cle.Genre = genre;
  cle.Ressource = ressource;
  // This index is not unique: two subjects of one resource may share a personal subject, and a
  // single one of their relations is then picked.
  const uint32_t trouvee = XiChercherNumero(t->GetXi(), kIndexRelationRessourceMatierePerso, &cle);
  if (trouvee) return XiLire(t->GetXi(), trouvee);
  // The buffer holds the former current article again.
  const uint32_t avant = ArticleCourantDe(t);
  // Zero means that no article was current, so there is nothing to load back.
  if (avant) XiLire(t->GetXi(), avant);
  return false;
}

bool EstMatierePersoDeRessource(uint32_t matierePerso, uint32_t ressource) {
  uint8_t genre = 0;
  TNetRelationRessourceMatiere* t = TableRelationsRessourceMatiereCourante();
  if (!t || !GenreRessource(ressource, genre)) return false;
  MemRelationRessourceMatiere cle{};
  cle.MatierePerso = matierePerso;
  cle.Genre = genre;
  cle.Ressource = ressource;
  // One match is enough for the answer, so nothing is loaded and the number found is just compared
  // with 0.
  return t->GetXi() && XiChercherNumero(t->GetXi(), kIndexRelationRessourceMatierePerso, &cle) != 0;
}

void GetRelationsDeRessource(uint32_t ressource, std::vector<uint32_t>& relations) {
  relations.clear();
  uint8_t genre = 0;
  if (!GenreRessource(ressource, genre)) return;
  // Matiere stays 0 in the key, which places the start before the resource's first subject: with
  // subjects 4 and 9, (genre, resource, 0) sorts before both. The list comes out in subject order,
  // not by article number.
  MemRelationRessourceMatiere cle{};
  cle.Genre = genre;
  cle.Ressource = ressource;
  ListerRelationsMatiere(
      kIndexRelationRessourceMatiereRessource, cle,
      [&](const MemRelationRessourceMatiere& r) { return r.Genre == genre && r.Ressource == ressource; }, relations);
}

void GetRelationsDeMatiere(uint32_t matiere, std::vector<uint32_t>& relations) {
  // The index holds the subject alone, so relations of every resource genre are gathered and no
  // resource has to be looked up.
  MemRelationRessourceMatiere cle{};
  cle.Matiere = matiere;
  ListerRelationsMatiere(
      kIndexRelationRessourceMatiereSeule, cle,
      [&](const MemRelationRessourceMatiere& r) { return r.Matiere == matiere; }, relations);
}

uint32_t ChercherRelationRessourceMatiere(uint8_t genre, uint32_t ressource, uint32_t matiere,
                                          TypeRelationRessourceMatiereMemoire& enregistrement) {
  const TNetRelationRessourceMatiere* t = TableRelationsRessourceMatiereCourante();
  ViderEnregistrementRelationRessourceMatiere(enregistrement);
  if (!t || !t->GetXi()) return 0;
  // enregistrement serves first as the search key, then as the destination of the record found.
  enregistrement.Genre = genre;
  enregistrement.Ressource = ressource;
  enregistrement.Matiere = matiere;
  const uint32_t relation = XiChercherNumero(t->GetXi(), kIndexRelationRessourceMatiereRessource, &enregistrement);
  // A failed search or read clears the record again, so the caller does not mistake the key fields
  // for a stored relation.
  if (!relation || !XiLireDans(t->GetXi(), relation, &enregistrement)) {
    ViderEnregistrementRelationRessourceMatiere(enregistrement);
    return 0;
  }
  return relation;
}

bool AjouterMatiereSiPersonnalisee(std::vector<uint32_t>& liste) {
  const uint32_t matiere = ArticleCourantDe(TableMatiereCourante());
  const uint32_t ressource = ArticleCourantDe(TableRessourcesCourante());
  // With parDefaut true, a missing relation gives the subject itself and nothing is added. A
  // relation to 0 differs from the subject, so a subject hidden that way is added.
  if (!matiere || TRelationRessourceMatiere::GetMatierePerso(ressource, matiere, true) == matiere) return false;
  // Needs liste already sorted and keeps it so: subject 5 goes into {3, 9} as {3, 5, 9}, and a
  // second call with 5 changes nothing.
  auto it = std::lower_bound(liste.begin(), liste.end(), matiere);
  if (it == liste.end() || *it != matiere) liste.insert(it, matiere);
  return false;
}

}  // namespace tq
