/*
 * Keeps the users and groups listed on a protected course and answers whether a designation may
 * change the current course. The table part describes the two stored layouts, converts the
 * designation whenever a record is read or written, and has a verifier for the course reference.
 * The access part resolves the current course to the one that judges it, then passes its owner and
 * a lookup in the list to EstDesignationAccreditee. The two refusal tests that take a course
 * number make that course current, run the test on the current course and put the cursor back.
 */
#include "model/entities/protection_cours.h"

#include <cstring>
#include <utility>

#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/cours.h"
#include "model/entities/designations_protections.h"
#include "model/entities/noms_tables.h"
#include "model/entities/relation_parente_cours.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/verification_article.h"

namespace tq {

namespace {

using MemProtectionCours = TypeProtectionCoursMemoire;

// Looks up the exact pair (course, designation) in the unique index, so at most one article can
// match. The other key fields stay zero because the index does not compare them. When the table or
// the course is missing, the function returns before writing to article, so a caller must set its
// variable to 0 first.
bool ExisteProtection(const TNetProtectionCours* t, uint32_t cours, const TypeDesignationUtilisateur& designation,
                      uint32_t* article = nullptr) {
  if (!t || !t->GetXi() || !cours) return false;
  MemProtectionCours cle{};
  cle.Cours = cours;
  cle.Designation = designation;
  const uint32_t trouve = XiChercherNumero(t->GetXi(), TNetProtectionCours::kIndexCoursDesignation, &cle);
  if (article) *article = trouve;
  return trouve != 0;
}

// The course that judges the current course, and its record: a child's
// father when it has one, else the course itself; false without a course.
bool CoursCourantJuge(TNetCours*& table, uint32_t& juge, TypeCoursMemoire& c) {
  table = TableCoursCourante();
  juge = table && table->GetXi() ? XiArticleCourant(table->GetXi()) : 0;
  if (!juge || !table->LireCours(juge, c)) return false;
  if (c.Parente != CoursFils) return true;
  TypeCoursMemoire pere{};
  // A child whose father is not found or cannot be read keeps itself as judge, with its own record
  // in c. The father goes into a separate record so that a failed read cannot spoil the child's.
  if (const uint32_t p = ChercherCoursPere(table->Base(), juge); p && table->LireCours(p, pere)) {
    juge = p;
    c = pere;
  }
  return true;
}

}  // namespace

class TVerificateurCoursDeProtectionCours : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurCoursDeProtectionCours, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification*) override {
    const MemProtectionCours& p = *static_cast<const MemProtectionCours*>(EnregistrementCourant());
    auto* cours = GetBase() ? dynamic_cast<TNetCours*>(GetBase()->ChercherTable(kTableCours)) : nullptr;
    TypeCoursMemoire c{};
    // The existence test comes first because c holds the course's record only after a successful
    // read; the child test below depends on it.
    if (!cours || !cours->LireCours(p.Cours, c)) return CreerErreur("NumeroCours incorrect");
    if (c.Parente == CoursFils) return CreerErreur("NumeroCours est cours fils");
    return nullptr;
  }
};

const TDescriptionTable& TNetProtectionCours::Description() {
  // Built once, on the first call, then shared by reference. Neither layout lists the designation
  // among its fields: ApresLireEnregistrement and ApresEcrireEnregistrement convert it, so their
  // byte offsets must follow any change to the fields given here.
  static const TDescriptionTable d{
      .Nom = "PROTECTIONCOURS",
      .Fichier = ".PRC",
      .NomClasse = "TNetProtectionCours",
      .TailleMemoire = sizeof(MemProtectionCours),
      .Index = {{.Cles = {CleCardinal(offsetof(MemProtectionCours, Cours)),
                          {offsetof(MemProtectionCours, Designation), &ComparerDesignationsChamp, 0}},
                 .Unique = true}},
      .Courante = {.Taille = kTailleProtectionCoursStocke,
                   .Champs = {ChampIdent(0), ChampReference(4, offsetof(MemProtectionCours, Cours), kTableCours,
                                                            kReferenceZeroErreur)}},
      .Anciennes = {{.Taille = kTailleProtectionCoursStockeAvant7,
                     .Champs = {ChampReferenceNumero(0, offsetof(MemProtectionCours, Cours), kTableCours,
                                                     kReferenceZeroErreur)},
                     .Avant = {6, 0, 99, 0},
                     .NomClasse = "TNetProtectionCoursAvant7_0_0",
                     .SansIdent = true}},
  };
  return d;
}

TNetProtectionCours* DeclarerTableProtectionCours(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableEntite<TNetProtectionCours>(base, version);
}

TNetXi* DeclarerTableProtectionCoursModele(TNetBase* base, const TypeVersion& version) {
  return DeclarerTableProtectionCours(base, version);
}

TNetProtectionCours* TableProtectionsCoursCourante() {
  TSupNetBase* base = GetBaseCourante();
  return TableEntiteDe<TNetProtectionCours>(base);
}

void TNetProtectionCours::DeclarerVerificateurs() {
  // The verifiers of the base class are declared first, then the one for the course reference is
  // added to them.
  TNetXiTQ::DeclarerVerificateurs();
  AjouterVerificateur(new TVerificateurCoursDeProtectionCours);
}

void TNetProtectionCours::ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int, int indice,
                                                  TErreur*& erreurs) {
  MemProtectionCours& p = *reinterpret_cast<MemProtectionCours*>(memoire);
  // Index 0 is the current layout: 4 bytes of ident and 4 of course put the designation at byte 8.
  // The older layout has no ident, so its designation follows the 4-byte course number, at byte 4.
  if (indice == 0) LireDesignationStockee(stocke + 8, p.Designation, *this, erreurs);
  else LireDesignationAncienne(stocke + 4, kLongueurNomAncien, p.Designation, *this, erreurs);
}

void TNetProtectionCours::ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t,
                                                    TErreur*& erreurs) {
  // Writing handles the current layout alone, hence the fixed offset 8, which must match the one
  // used for index 0 when reading.
  EcrireDesignationStockee(reinterpret_cast<const MemProtectionCours*>(memoire)->Designation, stocke + 8, *this,
                           erreurs);
}

bool TNetProtectionCours::ChercherProtectionGroupeCourant() {
  // The group is searched by its name, turned into a group designation; on success the protections
  // table moves to the entry found.
  return ChercherProtectionCoursCourant(DesignationDeGroupe(BaseUtilisateurs().Groupe()->Nom.Vue()));
}

// ---------------------------------------------------------------- routines

void ViderEnregistrementProtectionCours(TypeProtectionCoursMemoire& protection) {
  protection = {};
}

void SauverPositionProtectionsCours() {
  if (TNetProtectionCours* t = TableProtectionsCoursCourante()) t->SauverPosition();
}

void RestaurerPositionProtectionsCours() {
  if (TNetProtectionCours* t = TableProtectionsCoursCourante()) t->RestaurerPosition();
}

void GetProtectionsDuCours(uint32_t cours, std::vector<uint32_t>& protections) {
  protections.clear();
  const TNetProtectionCours* t = TableProtectionsCoursCourante();
  if (!t || !t->GetXi() || !cours) return;
  MemProtectionCours cle{};
  cle.Cours = cours;
  // The smallest designation: a group of empty name.
  TypeIterateurXi it;
  // The course leads the index key, so its protections are contiguous. Starting from (12, smallest
  // designation), the loop takes (12, a) and (12, b), then stops at (13, a).
  XiIterateurDepuisCle(it, t->GetXi(), TNetProtectionCours::kIndexCoursDesignation, &cle);
  const void* adresse = nullptr;
  while (XiIterateurSuivantAdresse(it, adresse) && static_cast<const MemProtectionCours*>(adresse)->Cours == cours)
    protections.push_back(it.Article);
}

bool ChercherProtectionCoursCourant(const TypeDesignationUtilisateur& designation) {
  TNetCours* cours = TableCoursCourante();
  const uint32_t courant = cours && cours->GetXi() ? XiArticleCourant(cours->GetXi()) : 0;
  TNetProtectionCours* t = TableProtectionsCoursCourante();
  uint32_t article = 0;
  // A non-zero article is found only when the table exists, so t can be used on the right of the
  // &&. XiLire then makes the entry current. The search uses the current course's own article,
  // without going to its father as EstCoursAccessible does.
  return ExisteProtection(t, courant, designation, &article) && XiLire(t->GetXi(), article);
}

bool EstCoursAccessible(const TypeDesignationUtilisateur& designation) {
  TNetCours* table = nullptr;
  uint32_t juge = 0;
  TypeCoursMemoire c{};
  // No course: nothing protected.
  if (!CoursCourantJuge(table, juge, c) || c.Protection == AccesLibre) return true;
  // The lambda captures nothing and receives the table and the judging course through this pair.
  // The list is therefore searched under the father's article when the current course is a child.
  const std::pair<const TNetProtectionCours*, uint32_t> listees{TableProtectionsCoursCourante(), juge};
  return EstDesignationAccreditee(
      designation, c.Proprietaire,
      [](const void* contexte, const TypeDesignationUtilisateur& d) {
        const auto& [protections, cours] = *static_cast<const std::pair<const TNetProtectionCours*, uint32_t>*>(contexte);
        return ExisteProtection(protections, cours, d);
      },
      &listees);
}

bool EstCoursProtegePourReference(const TypeReferenceUtilisateur& reference) {
  return !EstCoursAccessible(DesignationDeReference(reference));
}

bool EstCoursProtegePourReferenceDuCours(uint32_t cours, const TypeReferenceUtilisateur& reference) {
  TNetCours* table = TableCoursCourante();
  // These tests come before SauverPosition, so that an early return leaves no saved position
  // without its matching restore.
  if (!table || !cours || !table->ExisteArticle(cours)) return false;
  table->SauverPosition();
  // The access test works on the current course, so the course must be read first; a failed read
  // answers false. The result is kept in a variable because the cursor has to be restored before
  // returning.
  const bool protege = XiLire(table->GetXi(), cours) && EstCoursProtegePourReference(reference);
  table->RestaurerPosition();
  return protege;
}

bool ExisteProtectionsCours() {
  TNetCours* table = nullptr;
  uint32_t juge = 0;
  TypeCoursMemoire c{};
  // A missing or unprotected course is settled here, before the current user is asked for.
  // EstCoursProtegePourReference then resolves the judging course again for itself.
  if (!CoursCourantJuge(table, juge, c) || c.Protection == AccesLibre) return false;
  return EstCoursProtegePourReference(ReferenceUtilisateurCourant());
}

bool EstCoursProtegePourUtilisateur(uint32_t cours) {
  TNetCours* table = TableCoursCourante();
  if (!table || !cours || !table->ExisteArticle(cours)) return false;
  table->SauverPosition();
  // Same save, read, test and restore sequence as EstCoursProtegePourReferenceDuCours, with the
  // current user in place of a given reference.
  const bool protege = XiLire(table->GetXi(), cours) && ExisteProtectionsCours();
  table->RestaurerPosition();
  return protege;
}

}  // namespace tq
