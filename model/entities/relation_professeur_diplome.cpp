#include "model/entities/relation_professeur_diplome.h"

#include <algorithm>
#include <cstring>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "replica/base/octets_stockes.h"
#include "replica/base/verification_article.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using R = TypeRelationProfesseurDiplomeMemoire;

// Reserved bytes, IDENT, teacher, diploma.
static_assert(4 + 3 * 4 == kTailleRelationProfesseurDiplomeStockee);

constexpr const char* kTableRessources = "RESSOURCE";

bool RessourceExiste(const TVerificationArticle& v, uint32_t ressource) {
  TNetXi* ressources = v.GetBase() ? v.GetBase()->ChercherTable(kTableRessources) : nullptr;
  return ressource != 0 && ressources && ressources->ExisteArticle(ressource);
}

// The articles of index from the key while garder(record) holds, sorted.
template <class Garder>
void Collecter(int index, const R& cle, Garder garder, uint32_t R::*champ, std::vector<uint32_t>& liste) {
  liste.clear();
  const TNetRelationProfesseurDiplome* t = TableRelationProfesseurDiplomeCourante();
  if (!t || !t->GetXi()) return;
  TypeIterateurXi it;
  XiIterateurDepuisCle(it, t->GetXi(), index, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse) && garder(*static_cast<const R*>(adresse)))
    liste.push_back(static_cast<const R*>(adresse)->*champ);
  std::sort(liste.begin(), liste.end());
}

}  // namespace

class TVerificateurNumeroProfesseurNumeroDiplomeDeRelationProfesseurDiplome
    : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurNumeroProfesseurNumeroDiplomeDeRelationProfesseurDiplome,
            TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const R& r = *static_cast<const R*>(EnregistrementCourant());
    if (!RessourceExiste(*this, r.Professeur)) return CreerErreur("LRelationProfesseurDiplome.NumeroProfesseur incorrect");
    if (!RessourceExiste(*this, r.Diplome)) return CreerErreur("LRelationProfesseurDiplome.NumeroDiplome incorrect");
    return nullptr;
  }
};

const TDescriptionTable& TNetRelationProfesseurDiplome::Description() {
  static const TDescriptionTable d{
      .Nom = "RELPROFDIPLOME",
      .Fichier = ".RPD",
      .NomClasse = "TNetRelationProfesseurDiplome",
      .TailleMemoire = sizeof(R),
      .Index = {{.Cles = {CleCardinal(offsetof(R, Professeur)), CleCardinal(offsetof(R, Diplome))}, .Unique = true},
                {.Cles = {CleCardinal(offsetof(R, Diplome))}}},
      .Courante = {.Taille = kTailleRelationProfesseurDiplomeStockee,
                   .Champs = {ChampIdent(4), ChampReference(8, offsetof(R, Professeur), kTableRessources),
                              ChampReference(12, offsetof(R, Diplome), kTableRessources)}},
      .Version = {7, 0, 0, 0},
  };
  return d;
}

TNetRelationProfesseurDiplome* DeclarerTableRelationProfesseurDiplome(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetRelationProfesseurDiplome>(base, version);
}

TNetXi* DeclarerTableRelationProfesseurDiplomeModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableRelationProfesseurDiplome(base, version);
}

TNetRelationProfesseurDiplome* TableRelationProfesseurDiplomeCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetRelationProfesseurDiplome>(base);
}

void TNetRelationProfesseurDiplome::DeclarerVerificateurs() {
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
  R cle{};
  cle.Professeur = professeur;
  Collecter(
      TNetRelationProfesseurDiplome::kIndexProfesseurDiplome, cle,
      [professeur](const R& r) { return r.Professeur == professeur; }, &R::Diplome, diplomes);
}

void ProfesseursDuDiplome(uint32_t diplome, std::vector<uint32_t>& professeurs) {
  R cle{};
  cle.Diplome = diplome;
  Collecter(
      TNetRelationProfesseurDiplome::kIndexDiplome, cle, [diplome](const R& r) { return r.Diplome == diplome; },
      &R::Professeur, professeurs);
}

uint32_t ChercherRelationProfesseurDiplome(uint32_t professeur, uint32_t diplome) {
  const TNetRelationProfesseurDiplome* t = TableRelationProfesseurDiplomeCourante();
  if (!t || !t->GetXi() || !professeur || !diplome) return 0;
  R cle{};
  cle.Professeur = professeur;
  cle.Diplome = diplome;
  return XiChercherNumero(t->GetXi(), TNetRelationProfesseurDiplome::kIndexProfesseurDiplome, &cle);
}

}  // namespace tq
