/*
 * Keeps a table of directed pairs of subjects: its stored layouts, its indexes, its checks, its
 * SQL form and the questions asked of it. The lookups get the table from a base and go through
 * index 3, either by an exact pair or by walking the pairs that share a first subject. A pair of a
 * subject with itself is stored like another, and its daily maximum is consulted only when
 * incompatibility is asked. Without a table, the lookups answer as if there were no relation.
 */
#include "model/entities/relation_matieres.h"

#include <cstring>

#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/matiere.h"
#include "model/entities/noms_tables.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationMatieres = TypeRelationMatieresMemoire;

// The cast is unchecked and the pointer is dereferenced at once, so a verifier using this must run
// on this table's records, with one of them current.
const MemRelationMatieres& RelationCourante(const TVerificationArticle& v) {
  return *static_cast<const MemRelationMatieres*>(v.EnregistrementCourant());
}

// Zero is refused before the table is asked. A missing base or subject table also counts as a
// missing subject, so the verifiers then report the relation.
bool MatiereExiste(const TVerificationArticle& v, uint32_t matiere) {
  TNetXi* matieres = v.GetBase() ? v.GetBase()->ChercherTable(kTableMatieres) : nullptr;
  return matiere != 0 && matieres && matieres->ExisteArticle(matiere);
}

TNetRelationMatieres* RelationsMatieresDe(TNetBase* base) { return TableEntiteDe<TNetRelationMatieres>(base); }

// The daily maximum of a subject of base; 0 also when it is none.
uint32_t MaxHeuresJourDe(TNetBase* base, uint32_t matiere) {
  auto* matieres = base ? dynamic_cast<TNetMatiere*>(base->ChercherTable(kTableMatieres)) : nullptr;
  TypeMatiereMemoire m;
  // m is filled only by a successful read, hence the test before its field is used. The 0 of a
  // failed read looks the same to the callers as a subject without a maximum.
  return matieres && matieres->LireMatiere(matiere, m) ? m.MaxHeuresJour : 0;
}

}  // namespace

class TVerificateurMatiere2DeRelationMatieres : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurMatiere2DeRelationMatieres, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    // A null result means the record passes; an error leads to the correction of the base class,
    // which deletes the relation.
    return MatiereExiste(*this, RelationCourante(*this).Matiere2) ? nullptr : CreerErreur("NumeroMatiere2 incorrect");
  }
};

class TVerificateurMatiere1DeRelationMatieres : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurMatiere1DeRelationMatieres, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    return MatiereExiste(*this, RelationCourante(*this).Matiere1) ? nullptr : CreerErreur("NumeroMatiere1 incorrect");
  }
};

const TDescriptionTable& TNetRelationMatieres::Description() {
  // Built once, at the first call. The order of the two index entries must match kIndex12 and
  // kIndex21, since searches pass those numbers. Both are unique on the same two fields, so (5, 9)
  // can be stored once, with (9, 5) beside it. The two old layouts have the same 8 bytes and
  // differ in how the subjects are read: plain integers before 4.0.99, references by Numero before
  // 6.0.99.
  static const TDescriptionTable d{
      .Nom = "RELATIONMATIERE",
      .Fichier = ".RLM",
      .NomClasse = "TNetRelationMatieres",
      .TailleMemoire = sizeof(MemRelationMatieres),
      .Index = {{.Cles = {CleCardinal(offsetof(MemRelationMatieres, Matiere1)),
                          CleCardinal(offsetof(MemRelationMatieres, Matiere2))},
                 .Unique = true},
                {.Cles = {CleCardinal(offsetof(MemRelationMatieres, Matiere2)),
                          CleCardinal(offsetof(MemRelationMatieres, Matiere1))},
                 .Unique = true}},
      .Courante = {.Taille = kTailleRelationMatieresStockee,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, offsetof(MemRelationMatieres, Matiere1), kTableMatieres,
                                             kReferenceZeroErreur),
                              ChampReference(8, offsetof(MemRelationMatieres, Matiere2), kTableMatieres,
                                             kReferenceZeroErreur)}},
      .Anciennes =
          {// The numbers as they are stored, checked only by the verifiers.
           {.Taille = kTailleRelationMatieresStockeeAvant7,
            .Champs = {ChampEntier(0, 4, offsetof(MemRelationMatieres, Matiere1)),
                       ChampEntier(4, 4, offsetof(MemRelationMatieres, Matiere2))},
            .Avant = {4, 0, 99, 0},
            .NomClasse = "TNetRelationMatieresAvant4_0_99",
            .SansIdent = true},
           {.Taille = kTailleRelationMatieresStockeeAvant7,
            .Champs = {ChampReferenceNumero(0, offsetof(MemRelationMatieres, Matiere1), kTableMatieres,
                                            kReferenceZeroErreur),
                       ChampReferenceNumero(4, offsetof(MemRelationMatieres, Matiere2), kTableMatieres,
                                            kReferenceZeroErreur)},
            .Avant = {6, 0, 99, 0},
            .NomClasse = "TNetRelationMatieresAvant7_0_0",
            .SansIdent = true}},
  };
  return d;
}

TNetRelationMatieres* DeclarerTableRelationMatieres(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationMatieres>(base, version);
}

TNetXi* DeclarerTableRelationMatieresModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationMatieres(base, version);
}

TNetRelationMatieres* TableRelationMatieresCourante() { return RelationsMatieresDe(GetBaseCourante()); }

// Both subjects are left at 0, which the verifiers refuse, so the caller must fill them in.
void InitialiserRelationMatieres(TypeRelationMatieresMemoire& relation) { std::memset(&relation, 0, sizeof relation); }

void TNetRelationMatieres::DeclarerVerificateurs() {
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurMatiere2DeRelationMatieres);
  AjouterVerificateur(new TVerificateurMatiere1DeRelationMatieres);
}

bool TNetRelationMatieres::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONMATIERES");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* m1 = t.AjouterChamp<TStructureChampReference>("IDENTMATIERE1");
  m1->SetNonNul(true);
  auto* m2 = t.AjouterChamp<TStructureChampReference>("IDENTMATIERE2");
  m2->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONMATIERES", std::vector<TStructureChamp*>{ident}));
  // Towards the subjects once they are described.
  auto matieres = decrites.find("TVQ_MATIERE");
  // The foreign keys need the subjects' structure as their target. When it is not yet described,
  // the table is still produced, without them, so the subjects have to be described first.
  if (matieres != decrites.end() && matieres->second) {
    TStructureChamp* cible = matieres->second->ChercherChamp("IDENT");
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>("FK_RELATIONMATIERESMATIERE1", m1, matieres->second, cible));
    t.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>("FK_RELATIONMATIERESMATIERE2", m2, matieres->second, cible));
  }
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_RELATIONMATIERES", std::vector<TStructureChamp*>{m1, m2}, true));
  return true;
}

// The offsets are those of the 12-byte layout: IDENT at 0, then the subjects at 4 and 8. An 8-byte
// record has no IDENT and ends before the last read. The column names must match those given in
// DecrireStructureSQL.
void TNetRelationMatieres::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s));
  r.Cardinal("IDENTMATIERE1", Lire32(s + 4));
  r.Cardinal("IDENTMATIERE2", Lire32(s + 8));
}

// ------------------------------------------------------------ the operations

void SauverPositionRelationsMatieres() {
  // The table is looked up anew here and in the restore, so the same base must be current at both
  // calls.
  if (TNetRelationMatieres* t = TableRelationMatieresCourante()) t->SauverPosition();
}

void RestaurerPositionRelationsMatieres() {
  if (TNetRelationMatieres* t = TableRelationMatieresCourante()) t->RestaurerPosition();
}

bool ChercherRelationMatieres(uint32_t a, uint32_t b, uint32_t& relation) {
  TNetRelationMatieres* t = TableRelationMatieresCourante();
  MemRelationMatieres cle{};
  cle.Matiere1 = a;
  cle.Matiere2 = b;
  // relation is written in every case, 0 when there is no table or no such pair, so a value from
  // an earlier search cannot remain.
  relation = t && t->GetXi() ? XiChercherNumero(t->GetXi(), TNetRelationMatieres::kIndex12, &cle) : 0;
  return relation != 0;
}

bool SontMatieresIncompatibles(uint32_t a, uint32_t b) {
  uint32_t relation = 0;
  if (!ChercherRelationMatieres(a, b, relation)) return false;
  // For two different subjects the stored pair is enough and the maximum is not read. With (7, 7)
  // stored, the answer is true while subject 7 has a maximum of 0 and false once it is 3.
  return a != b || MaxHeuresJourDe(GetBaseCourante(), a) == 0;
}

namespace {

// Calls f(relation, record) for the relations whose first subject is matiere.
template <class F>
void PourRelationsDe(TNetRelationMatieres* t, uint32_t matiere, F f) {
  if (!t || !t->GetXi()) return;
  MemRelationMatieres cle{};
  cle.Matiere1 = matiere;
  TypeIterateurXi it;
  // The second subject of the key stays 0, which places the start ahead of the subject's first
  // pair. With (4, 9), (7, 2), (7, 5) and (8, 1) stored, a walk for 7 starts at (7, 2).
  XiIterateurDepuisCle(it, t->GetXi(), TNetRelationMatieres::kIndex12, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse)) {
    const auto* r = static_cast<const MemRelationMatieres*>(adresse);
    // Index 3 groups the pairs by first subject, so the first different one ends the walk; without
    // this test it would run on into the following subjects.
    if (r->Matiere1 != matiere) break;
    f(it.Article, *r);
  }
}

}  // namespace

int32_t ListerRelationsMatieresDeMatiere(uint32_t matiere, std::vector<uint32_t>& relations) {
  relations.clear();
  // A relation of the subject with itself is listed whatever its daily maximum, unlike in
  // ListerMatieresIncompatiblesDans.
  PourRelationsDe(TableRelationMatieresCourante(), matiere,
                  [&](uint32_t r, const MemRelationMatieres&) { relations.push_back(r); });
  return static_cast<int32_t>(relations.size());
}

std::vector<uint32_t> ListerMatieresIncompatiblesDans(TNetBase* base, uint32_t matiere) {
  std::vector<uint32_t> liste;
  PourRelationsDe(RelationsMatieresDe(base), matiere, [&](uint32_t, const MemRelationMatieres& r) {
    // The maximum comes from the same base as the relations, which need not be the current one.
    // For subject 7 with (7, 2), (7, 7) and (7, 9), the list is 2, 7, 9 when the maximum is 0, and
    // 2, 9 when it is 4.
    if (r.Matiere2 != matiere || MaxHeuresJourDe(base, matiere) == 0) liste.push_back(r.Matiere2);
  });
  return liste;
}

}  // namespace tq
