/*
 * Keeps the weekly quotas of teachers as table records whose 52 values live in a separate object
 * behind a pointer. The table description hands the plain fields to the generic layer and names
 * the two routines that copy and free that object. The values themselves cross between stored
 * bytes and memory in ApresLireEnregistrement and ApresEcrireEnregistrement, so both must agree
 * with the offsets in the description and in RemplirLigneSQL. Searches go through the unique
 * teacher index, and InitialiserQuotitesProfesseur computes the values of a new record from the
 * status, the teacher and the settings of the current base.
 */
#include "model/entities/quotites_professeur.h"

#include <cstring>

#include "base/domaines/domaine_hebdomadaire.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/base/unites_modele.h"
#include "model/entities/noms_tables.h"
#include "model/entities/ressource.h"
#include "model/entities/statut_professeur.h"
#include "model/settings/parametres_configuration.h"
#include "replica/parameters/parametres_statut_professeur.h"
#include "replica/sql/structure_table.h"

namespace tq {

namespace {

using MemQuotitesProfesseur = TypeQuotitesProfesseurMemoire;
using THebdo = TFixedArrayOfValeurHebdomadaire;

// Bounds the loops over weeks here, and so the stored size too: 8 bytes of header plus 4 × 52
// values make the 216 bytes of the current layout.
constexpr int kSemaines = THebdo::kNombreSemaines;

// The table's copy routine: an assignment that keeps the destination's
// object when both have one.
void CopierQuotites(const void* source, void* destination) {
  // The destination must hold either null or an object it owns, since its pointer is read, reused
  // or deleted here; uninitialised memory is not acceptable.
  const MemQuotitesProfesseur& s = *static_cast<const MemQuotitesProfesseur*>(source);
  MemQuotitesProfesseur& d = *static_cast<MemQuotitesProfesseur*>(destination);
  THebdo* garde = d.Quotites;
  // Copies the 16 bytes before the pointer and stops there. Copying the whole structure would make
  // both records own one object, which would then be freed twice.
  std::memcpy(static_cast<void*>(&d), &s, offsetof(MemQuotitesProfesseur, Quotites));
  if (s.Quotites) {
    if (!garde) garde = new THebdo;
    garde->Copier(*s.Quotites);
    d.Quotites = garde;
  } else {
    // A source without values leaves the destination without values; deleting a null pointer does
    // nothing.
    delete garde;
    d.Quotites = nullptr;
  }
}

void FinaliserQuotites(void* article) {
  MemQuotitesProfesseur& q = *static_cast<MemQuotitesProfesseur*>(article);
  delete q.Quotites;
  // The null pointer lets the same record be finalised again, or used as a copy destination,
  // without touching freed memory.
  q.Quotites = nullptr;
}

TDispositionStockee DispositionAncienneQuotites(int32_t taille, uint32_t majeur, uint32_t mineur, uint32_t release,
                                                const char* classe) {
  // Both old layouts begin with the teacher's Numero at offset 0 and have no Ident. The weekly
  // values are not listed as a field: ApresLireEnregistrement picks them up at offset 4.
  return {.Taille = taille,
          .Champs = {ChampReferenceNumero(0, Off(offsetof(MemQuotitesProfesseur, Professeur)), kTableRessources)},
          .Avant = {majeur, mineur, release, 0},
          .NomClasse = classe,
          .SansIdent = true};
}

TNetQuotitesProfesseur* QuotitesDe(TNetBase* base) {
  return TableEntiteDe<TNetQuotitesProfesseur>(base);
}

// Gives null when the base is null or is not a TSupNetBase, so callers test the result once for
// both cases.
TSupNetBase* SupBase(TNetBase* base) { return dynamic_cast<TSupNetBase*>(base); }

}  // namespace

const TDescriptionTable& TNetQuotitesProfesseur::Description() {
  // Built once, on the first call, and shared afterwards. The unique key on Professeur is what
  // limits a teacher to one record, and it is the index that kIndexProfesseur designates. The
  // field list covers only the first 8 stored bytes; the other 208 belong to the two record hooks
  // below.
  static const TDescriptionTable d{
      .Nom = "QUOTITEPROF",
      .Fichier = ".APP",
      .NomClasse = "TNetQuotitesProfesseur",
      .TailleMemoire = sizeof(MemQuotitesProfesseur),
      .Index = {{.Cles = {CleCardinal(Off(offsetof(MemQuotitesProfesseur, Professeur)))}, .Unique = true}},
      .Courante = {.Taille = kTailleQuotitesProfesseurStocke,
                   .Champs = {ChampIdent(0),
                              ChampReference(4, Off(offsetof(MemQuotitesProfesseur, Professeur)), kTableRessources)}},
      .Anciennes = {DispositionAncienneQuotites(kTailleQuotitesProfesseurStockeAvant4_0_99, 4, 0, 99,
                                                "TNetQuotitesProfesseurAvant4_0_99"),
                    DispositionAncienneQuotites(kTailleQuotitesProfesseurStockeAvant7_0_0, 6, 0, 99,
                                                "TNetQuotitesProfesseurAvant7_0_0")},
      .Copie = &CopierQuotites,
      .Finalisation = &FinaliserQuotites,
  };
  return d;
}

TNetQuotitesProfesseur* DeclarerTableQuotitesProfesseur(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetQuotitesProfesseur>(base, version);
}

TNetXi* DeclarerTableQuotitesProfesseurModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableQuotitesProfesseur(base, version);
}

TNetQuotitesProfesseur* TableQuotitesProfesseurCourante() { return QuotitesDe(GetBaseCourante()); }

void LibererQuotitesProfesseur(TypeQuotitesProfesseurMemoire& q) { FinaliserQuotites(&q); }

void TNetQuotitesProfesseur::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int indice,
                                                     TErreur*&) {
  MemQuotitesProfesseur& q = *reinterpret_cast<MemQuotitesProfesseur*>(memoire);
  // Converted into an existing record, its object is kept.
  if (!q.Quotites) q.Quotites = new THebdo;
  // Layout 0 is the current one, where Ident and Professeur take 8 bytes; the older ones have only
  // the 4-byte Numero before the values. Week 3 is thus read at 8 + 4 × 2 = 16, or at 4 + 4 × 2 =
  // 12 in an old record.
  const uint8_t* valeurs = stocke + (indice == 0 ? 8 : 4);
  for (int s = 1; s <= kSemaines; ++s) {
    int32_t v;
    // Goes through memcpy because a byte buffer promises no alignment for a 32-bit read.
    std::memcpy(&v, valeurs + 4 * (s - 1), 4);
    q.Quotites->SetValeur(s, v);
  }
}

void TNetQuotitesProfesseur::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t, TErreur*&) {
  const MemQuotitesProfesseur& q = *reinterpret_cast<const MemQuotitesProfesseur*>(memoire);
  for (int s = 1; s <= kSemaines; ++s) {
    // A record without a values object is stored as 52 zeros, so the bytes are always defined.
    // Week 52 lands at 8 + 4 × 51 = 212 and ends exactly at byte 216.
    const int32_t v = q.Quotites ? q.Quotites->GetValeur(s) : 0;
    std::memcpy(stocke + 8 + 4 * (s - 1), &v, 4);
  }
}

uint32_t TNetQuotitesProfesseur::ChercherQuotitesProfesseur(uint32_t professeur) const {
  if (!GetXi() || !professeur) return 0;
  // Only the key field of the index has to be filled; the rest of the search record stays zero,
  // and its null Quotites means there is nothing to free.
  MemQuotitesProfesseur cle{};
  cle.Professeur = professeur;
  return XiChercherNumero(GetXi(), kIndexProfesseur, &cle);
}

bool TNetQuotitesProfesseur::PositionnerQuotitesProfesseur(uint32_t professeur) {
  const uint32_t article = ChercherQuotitesProfesseur(professeur);
  // Article 0 means that no record was found, and XiLire is then not called.
  return article && XiLire(GetXi(), article);
}

const TFixedArrayOfValeurHebdomadaire* TNetQuotitesProfesseur::QuotitesDe(uint32_t article) const {
  const TOldXi* t = XiObjet(GetXi());
  // The article is checked before its address is taken. The pointer returned still belongs to the
  // table's record, so the caller must not free it.
  if (!t || !t->EstArticleValide(article)) return nullptr;
  return reinterpret_cast<const MemQuotitesProfesseur*>(t->AdresseArticle(article))->Quotites;
}

bool TNetQuotitesProfesseur::DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& t) {
  t.SetNom("TVQ_QUOTITESPROFESSEUR");
  auto* ident = t.AjouterChamp<TStructureChampCardinal>("IDENT");
  ident->SetNonNul(true);
  auto* professeur = t.AjouterChamp<TStructureChampReference>("IDENTPROFESSEUR");
  professeur->SetNonNul(true);
  // The columns run from QUOTITES1 to QUOTITES52; RemplirLigneSQL builds the same names, so both
  // loops have to change together.
  for (int s = 1; s <= kSemaines; ++s) t.AjouterChamp<TStructureChampInteger>("QUOTITES" + std::to_string(s));
  t.SetContraintePK(
      std::make_unique<TStructureContraintePK>("PK_TVQ_QUOTITESPROFESSEUR", std::vector<TStructureChamp*>{ident}));
  // The foreign key needs the described structure of TVQ_RESSOURCE. If that table has not been
  // described yet, the column remains but without its constraint.
  auto ressources = decrites.find("TVQ_RESSOURCE");
  if (ressources != decrites.end() && ressources->second)
    t.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>("FK_QUOTITESPROFESSEURRESS", professeur,
                                                                   ressources->second,
                                                                   ressources->second->ChercherChamp("IDENT")));
  t.AjouterIndex(
      std::make_unique<TStructureIndex>("IX_TVQ_QUOTITESPROFESSEUR", std::vector<TStructureChamp*>{professeur}, true));
  return true;
}

void TNetQuotitesProfesseur::RemplirLigneSQL(TStructureTable& ligne, const uint8_t* s) {
  TRemplissageLigneSQL r(ligne);
  uint32_t ident, professeur;
  // Reads the current stored layout directly: Ident at 0, teacher at 4, then the weeks from 8.
  std::memcpy(&ident, s, 4);
  std::memcpy(&professeur, s + 4, 4);
  r.Cardinal("IDENT", ident);
  r.Cardinal("IDENTPROFESSEUR", professeur);
  for (int w = 1; w <= kSemaines; ++w) {
    int32_t v;
    std::memcpy(&v, s + 8 + 4 * (w - 1), 4);
    r.Entier("QUOTITES" + std::to_string(w), v);
  }
}

// ------------------------------------------------------- default quotas

void InitialiserQuotitesProfesseur(TypeQuotitesProfesseurMemoire& q, uint32_t professeur) {
  // Overwrites the pointer without freeing it, so a record that still owns values has to go
  // through LibererQuotitesProfesseur first.
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  q.Professeur = professeur;
  // Allocated before the early returns, so the caller receives an object to free on every path.
  q.Quotites = new THebdo;
  // The teacher-status parameters are those of the replica: the service
  // offers no refresh to ask for.
  TSupNetBase* base = SupBase(GetBaseCourante());
  if (!base) return;
  const TParametresStatutProfesseur* stpr = base->ParametresStatutProfesseur();
  const bool annuel = stpr && stpr->ApportEnAnnuel();
  auto* cfg = dynamic_cast<TParametresConfiguration*>(base->EnsembleParametres(TParametresConfiguration::kNom));

  TypeRessourceMemoire r{};
  TNetXi* ressources = base->ChercherTable(kTableRessources);
  // False for teacher 0, for a base without the resource table and for an article that cannot be
  // read; r is used only when this is true.
  const bool existe = professeur && ressources && ressources->GetArticle(professeur, &r);

  if (cfg && cfg->ActivationCFA()) {
    TNetStatutProfesseur* statuts = StatutsDeBase(base);
    TypeStatutProfesseurMemoire statut{};
    int64_t v = 0;
    bool trouve = false;
    if (statuts) {
      // The default status is read first as a fallback, then replaced if the teacher exists and
      // its own status can be read. In that second case the amount is the teacher's
      // QuotiteService, while the status supplies the weeks.
      if (statuts->LireStatut(statuts->GetStatutParDefaut(), statut)) {
        v = statut.QuotiteAnnuelle;
        trouve = true;
      }
      // Read into a separate record so that a failed read leaves the default status intact.
      TypeStatutProfesseurMemoire propre{};
      if (existe && statuts->LireStatut(r.Professeur.Statut, propre)) {
        statut = propre;
        v = r.Professeur.QuotiteService;
        trouve = true;
      }
    }
    if (!trouve) return;
    // Bit s stands for week s; the mask drops bits outside the valid weeks, which would otherwise
    // inflate the divisor.
    const uint64_t semaines = statut.DomaineApplication.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES);
    const int nombre = __builtin_popcountll(semaines);
    // No week of application: nothing is due in any week.
    if (nombre == 0) return;
    // Integer division drops the remainder: 1600 over 36 weeks gives 44 a week, 1584 in total.
    // Without the annual setting v is already a weekly amount and goes unchanged to each week of
    // application.
    if (annuel) v /= nombre;
    for (int s = 1; s <= kSemaines; ++s)
      if (semaines >> s & 1) q.Quotites->SetValeur(s, static_cast<int32_t>(v));
    return;
  }
  // Without a readable teacher the default quota applies, or 0 when there are no status parameters
  // either.
  int64_t v = existe ? static_cast<int64_t>(r.Professeur.QuotiteService) : stpr ? stpr->ApportParDefaut() : 0;
  // Here the divisor is the full 52 weeks, not the status's weeks: 5200 becomes 100 a week.
  if (annuel) v /= kSemaines;
  for (int s = 1; s <= kSemaines; ++s) q.Quotites->SetValeur(s, static_cast<int32_t>(v));
}

// ------------------------------------------------------- the current base

uint32_t ChercherQuotitesProfesseur(uint32_t professeur) {
  TNetQuotitesProfesseur* t = TableQuotitesProfesseurCourante();
  return t ? t->ChercherQuotitesProfesseur(professeur) : 0;
}

bool PositionnerQuotitesProfesseur(uint32_t professeur) {
  TNetQuotitesProfesseur* t = TableQuotitesProfesseurCourante();
  return t && t->PositionnerQuotitesProfesseur(professeur);
}

bool PositionnerQuotitesRessourceCourante() {
  TNetBase* base = GetBaseCourante();
  TNetXi* ressources = base ? base->ChercherTable(kTableRessources) : nullptr;
  // The teacher reference is an article number of RESSOURCE, so the cursor's article serves
  // directly as the search key.
  return ressources && ressources->GetXi() && PositionnerQuotitesProfesseur(XiArticleCourant(ressources->GetXi()));
}

}  // namespace tq
