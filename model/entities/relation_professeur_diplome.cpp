/*
 * Links teachers to diplomas, both kept as resources, in a table indexed from either side. The two
 * list routines build a partial key and share CollecterRelationsDiplomes, which walks one index
 * and returns the other end of each link; a single link is found directly by its full key. These
 * searches use the current base, while the verifier looks in the base it is checking. The table
 * class also describes its stored layout and its SQL form, and the byte offsets of the two must
 * stay in step.
 */
#include "model/entities/relation_professeur_diplome.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemRelationProfesseurDiplome = TypeRelationProfesseurDiplomeMemoire;

// Reserved bytes, IDENT, teacher, diploma.
static_assert(4 + 3 * 4 == kTailleRelationProfesseurDiplomeStockee);

// Tests only that the resource exists in the base being verified, not that it is of the kind the
// link expects. Article 0 is refused.
bool RessourceExiste(const TVerificationArticle& v, uint32_t ressource) {
  TNetXi* ressources = v.GetBase() ? v.GetBase()->ChercherTable(kTableRessources) : nullptr;
  return ressource != 0 && ressources && ressources->ExisteArticle(ressource);
}

// The articles of index from the key while garder(record) holds, sorted.
template <class Garder>
void CollecterRelationsDiplomes(int index, const MemRelationProfesseurDiplome& cle, Garder garder,
                                uint32_t MemRelationProfesseurDiplome::*champ, std::vector<uint32_t>& liste) {
  // Emptied before the table is tested, so a missing table gives an empty list and not the
  // caller's old contents.
  liste.clear();
  const TNetRelationProfesseurDiplome* t = TableRelationProfesseurDiplomeCourante();
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  // The walk starts at the first record not below the key and stops at the first one garder
  // refuses. So garder must test the leading field of the index; a test on another field would end
  // the list too early.
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  // The order of the && matters: garder reads the record only after the iterator has delivered its
  // address.
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const MemRelationProfesseurDiplome*>(adresse)))
    liste.push_back(static_cast<const MemRelationProfesseurDiplome*>(adresse)->*champ);
  // The final sort makes the order of the list independent of the index that was walked.
  std::sort(liste.begin(), liste.end());
}

}  // namespace

// One verifier covers both ends and returns at the first missing one. If both resources are
// missing, only the teacher is reported, which is enough as correction deletes the whole link.
class TVerificateurNumeroProfesseurNumeroDiplomeDeRelationProfesseurDiplome
    : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurNumeroProfesseurNumeroDiplomeDeRelationProfesseurDiplome,
            TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemRelationProfesseurDiplome& r = *static_cast<const MemRelationProfesseurDiplome*>(EnregistrementCourant());
    if (!RessourceExiste(*this, r.Professeur)) return CreerErreur("LRelationProfesseurDiplome.NumeroProfesseur incorrect");
    if (!RessourceExiste(*this, r.Diplome)) return CreerErreur("LRelationProfesseurDiplome.NumeroDiplome incorrect");
    return nullptr;
  }
};

// Built once, at the first call. The two keys are the ones searched as kIndexProfesseurDiplome and
// kIndexDiplome, so their order must follow those constants. Only the pair is unique: a teacher
// can hold several diplomas and a diploma can belong to several teachers. The stored fields start
// at 4, since the first four bytes have no field of their own.
const TDescriptionTable& TNetRelationProfesseurDiplome::Description() {
  static const TDescriptionTable d{
      .Nom = "RELPROFDIPLOME",
      .Fichier = ".RPD",
      .NomClasse = "TNetRelationProfesseurDiplome",
      .TailleMemoire = sizeof(MemRelationProfesseurDiplome),
      .Index = {{.Cles = {CleCardinal(offsetof(MemRelationProfesseurDiplome, Professeur)),
                          CleCardinal(offsetof(MemRelationProfesseurDiplome, Diplome))},
                 .Unique = true},
                {.Cles = {CleCardinal(offsetof(MemRelationProfesseurDiplome, Diplome))}}},
      .Courante = {.Taille = kTailleRelationProfesseurDiplomeStockee,
                   .Champs = {ChampIdent(4),
                              ChampReference(8, offsetof(MemRelationProfesseurDiplome, Professeur), kTableRessources),
                              ChampReference(12, offsetof(MemRelationProfesseurDiplome, Diplome), kTableRessources)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

// The version is passed on, but the description lists a single layout and no older ones.
TNetRelationProfesseurDiplome* DeclarerTableRelationProfesseurDiplome(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationProfesseurDiplome>(base, version);
}

TNetXi* DeclarerTableRelationProfesseurDiplomeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationProfesseurDiplome(base, version);
}

// Looked up at each call, so it follows the current base; the routines below test the result for
// null.
TNetRelationProfesseurDiplome* TableRelationProfesseurDiplomeCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetRelationProfesseurDiplome>(base);
}

void TNetRelationProfesseurDiplome::DeclarerVerificateurs() {
  // Keeps the inherited verifiers, to which the check of the two ends is added.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurNumeroProfesseurNumeroDiplomeDeRelationProfesseurDiplome);
}

bool TNetRelationProfesseurDiplome::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_RELATIONPROFESSEURDIPLOME");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* professeur = t.AjouterChamp<TStructureChampReference>("IDENTNUMEROPROFESSEUR");
  professeur->SetNonNul(true);
  auto* diplome = t.AjouterChamp<TStructureChampReference>("IDENTNUMERODIPLOME");
  diplome->SetNonNul(true);
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_RELATIONPROFESSEURDIPL", std::vector<TStructureChamp*>{ident}));
  // Towards the resources once they are described.
  auto ressources = decrites.find("TVQ_RESSOURCE");
  // Both foreign keys target the same resource table, because teachers and diplomas are stored
  // there together. If that table has not been described yet, the constraints are left out and the
  // rest is still produced.
  if (ressources != decrites.end() && ressources->second) {
    TStructureChamp* cible = ressources->second->ChercherChamp("IDENT");
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_RELATIONPROFESSEURDIPLPROF", professeur,
                                                                   ressources->second, cible));
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_RELATIONPROFESSEURDIPLEDIPL", diplome,
                                                                   ressources->second, cible));
  }
  t.AjouterIndex(std::make_unique<TStructureIndex>("IX_TVQ_RELATIONPROFESSEURDIPL",
                                                   std::vector<TStructureChamp*>{professeur, diplome}, true));
  return true;
}

// Works on the stored bytes, so it skips the four reserved ones: IDENT is at 4, teacher at 8 and
// diploma at 12, as in Description.
void TNetRelationProfesseurDiplome::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  r.Cardinal("IDENT", Lire32(s + 4));
  r.Cardinal("IDENTNUMEROPROFESSEUR", Lire32(s + 8));
  r.Cardinal("IDENTNUMERODIPLOME", Lire32(s + 12));
}

// ---------------------------------------------------------------- routines

void InitialiserRelationProfesseurDiplome(TypeRelationProfesseurDiplomeMemoire& relation) {
  std::memset(&relation, 0, sizeof relation);
}

void DiplomesDuProfesseur(uint32_t professeur, std::vector<uint32_t>& diplomes) {
  // Diplome stays 0 in the key, so the search starts before the teacher's first diploma. For
  // teacher 5 with diplomas 20 and 31, the walk starts at (5, 0), collects 20 and 31, and stops at
  // the first record of another teacher.
  MemRelationProfesseurDiplome cle{};
  cle.Professeur = professeur;
  CollecterRelationsDiplomes(
      TNetRelationProfesseurDiplome::kIndexProfesseurDiplome, cle,
      [professeur](const MemRelationProfesseurDiplome& r) { return r.Professeur == professeur; },
      &MemRelationProfesseurDiplome::Diplome, diplomes);
}

// The mirror of DiplomesDuProfesseur: index 4 groups the links by diploma, and the member pointer
// picks the teacher from each one.
void ProfesseursDuDiplome(uint32_t diplome, std::vector<uint32_t>& professeurs) {
  MemRelationProfesseurDiplome cle{};
  cle.Diplome = diplome;
  CollecterRelationsDiplomes(
      TNetRelationProfesseurDiplome::kIndexDiplome, cle,
      [diplome](const MemRelationProfesseurDiplome& r) { return r.Diplome == diplome; },
      &MemRelationProfesseurDiplome::Professeur, professeurs);
}

uint32_t ChercherRelationProfesseurDiplome(uint32_t professeur, uint32_t diplome) {
  const TNetRelationProfesseurDiplome* t = TableRelationProfesseurDiplomeCourante();
  // A 0 on either side means no resource, so it answers 0 without searching. Otherwise the full
  // key can match one link at most, as the pair is unique.
  if (!t || !t->GetXi() || !professeur || !diplome) return 0;
  MemRelationProfesseurDiplome cle{};
  cle.Professeur = professeur;
  cle.Diplome = diplome;
  return XiChercherNumero(t->GetXi(), TNetRelationProfesseurDiplome::kIndexProfesseurDiplome, &cle);
}

}  // namespace tq
