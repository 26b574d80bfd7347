// The course relations "RELATIONCOURS": one relation links a course to one
// of its resources for a set of weeks; a course may hold several relations
// with the same resource (a room group's rooms, split weeks). Each relation
// keeps a copy of its resource's genre so that a course's relations are
// walked by genre. Stored in 20 bytes, 16 below 6.0.99 (Numeros, 7-byte
// weeks). A local relation exists only in this replica and is never written.
//
// TRelationCours works on the current base and keeps the relation table's
// cursor unless it says it moves it. Week tests hold weeks 1 to 52 only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/domaines/type_domaine.h"
#include "base/meta/classes_finalisables.h"
#include "base/xi/curseur_xi.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

struct TypeRelationCoursMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint32_t Ressource;  // article of "RESSOURCE"
  uint32_t Cours;      // article of "COURS"
  TypeDomaine Semaines;
  uint8_t GenreRessource;  // the resource's genre, copied on reading
  uint8_t Locale;          // 1: exists only in this replica; never stored
};
static_assert(offsetof(TypeRelationCoursMemoire, Semaines) == 16);
static_assert(sizeof(TypeRelationCoursMemoire) == 32);

inline constexpr int32_t kTailleRelationCoursStockee = 20;
inline constexpr int32_t kTailleRelationCoursStockeeAvant7_0_0 = 16;

inline constexpr int kIndexRelationCoursIdent = 1;
inline constexpr int kIndexRelationCoursNumero = 2;
// (resource, course): the courses of a resource.
inline constexpr int kIndexRelationCoursRessourceCours = 3;
// (course, genre, resource): the resources of a course.
inline constexpr int kIndexRelationCoursCoursGenre = 4;

class TNetRelationCours : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationCours, TNetXiTQ)
  TNetRelationCours(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // The genre is the resource's before the index sees the record.
  TResultat* CreerArticle(void* enregistrement, uint32_t& article) override;
  TResultat* ModifierArticle(uint32_t article, void* enregistrement) override;
  // While the table is read, the genres of the resources are taken from one
  // pass over their table rather than from a record per relation.
  void LireDonnees(IFormatter* reader, TResultat*& resultat) override;
  // A local relation raises EExceptionSerialisationArticle.
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau, uint32_t article) override;
  // Before a modification or a deletion: refresh notice, resource to
  // recount, the deleted relation's course remembered.
  void AvantModification(int genre, uint32_t article, const void* enregistrement) override;
  // After a creation: resource to recount; refresh notice.
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeRelationCoursMemoire* Courant() const { return static_cast<TypeRelationCoursMemoire*>(GetXi()); }
  // The record of an article, none when it is no article.
  const TypeRelationCoursMemoire* Adresse(uint32_t relation) const;

 protected:
  // The genre from the resource's record; not local.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;

 private:
  // By resource article while the table is read: 0 for no resource, else
  // its genre + 1.
  std::vector<uint16_t> genresLus_;
};

// The course / the resource must exist; corrected by deletion. Local
// relations are left alone.
class TVerificateurCoursDeRelationCours : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurCoursDeRelationCours, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
class TVerificateurRessourceDeRelationCours : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessourceDeRelationCours, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
// The relations the verifiers skip: the local ones.
bool TRelationCoursAIgnorerLocal(const TypeRelationCoursMemoire& relation);

// Registers "RELATIONCOURS" in base with the layout of that stored version.
TNetRelationCours* DeclarerTableRelationCours(TNetBase* base, const TypeVersion& version);
TNetRelationCours* TableRelationsCoursDe(TNetBase* base);
TNetRelationCours* TableRelationsCoursCourante();

// The week set restricted to weeks 1 to 52.
inline TypeDomaine SemainesValides(const TypeDomaine& d) {
  return TypeDomaine{d.Bits & static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
}
inline bool DomainesSeRencontrent(const TypeDomaine& a, const TypeDomaine& b) {
  return !SemainesValides(TypeDomaine{a.Bits & b.Bits}).EstVide();
}

// Reading the relations of base without moving any cursor: f(article,
// record) answers true to stop, which is then the answer.
// The relations of a course from genre `depuis` on, in index 4 order.
bool ParcourirRelationsDuCours(const TNetRelationCours* t, uint32_t cours, uint8_t depuis,
                               const std::function<bool(uint32_t, const TypeRelationCoursMemoire&)>& f);
// The relations of a resource (of one course when cours is not 0), in
// index 3 order.
bool ParcourirRelationsDeRessource(const TNetRelationCours* t, uint32_t ressource, uint32_t cours,
                                   const std::function<bool(uint32_t, const TypeRelationCoursMemoire&)>& f);

class TRelationCours : public TClasseNonInstanciable {
 public:
  static bool Lire(uint32_t relation, TypeRelationCoursMemoire& enregistrement);
  static void GetRessourcesCours(uint32_t cours, std::vector<uint32_t>& relations);
  static void ListerRelationsCoursGenre(uint32_t cours, uint8_t genre, std::vector<uint32_t>& relations);
  static void ListerRelationsCoursGenreSemaines(uint32_t cours, uint8_t genre, const TypeDomaine& semaines,
                                                std::vector<uint32_t>& relations);
  // Also CompterRelationsCours.
  static uint32_t CompterRelationsDuCours(uint32_t cours);
  static void ListerRelationsRessource(uint32_t ressource, std::vector<uint32_t>& relations);
  static void ListerRelationsRessourceSemaines(uint32_t ressource, const TypeDomaine& semaines,
                                               std::vector<uint32_t>& relations);
  // Asks the course service to delete each relation; true when every one went.
  static bool SupprimerRelationsParService(const std::vector<uint32_t>& relations, bool drapeau);
  static uint32_t ChercherRelationRessourceCours(uint32_t ressource, uint32_t cours);
  static uint32_t ChercherRelationCours(uint32_t cours, uint32_t ressource) {
    return ChercherRelationRessourceCours(ressource, cours);
  }
  // 1-based rank of the current relation in its pair, ascending articles;
  // 0 without current relation.
  static uint32_t IndiceRelationCourante();
  // These two move the relation table's cursor.
  static bool PositionnerRelationCoursIndice(uint32_t cours, uint32_t ressource, uint32_t rang);
  static bool PositionnerRelationCorrespondante(uint32_t cours);
  static bool RessourceDansCoursSemaines(uint32_t ressource, uint32_t cours, const TypeDomaine& semaines,
                                         bool restreindre);
  static uint32_t CompterRelationsClassesTDOptions(uint32_t cours);
  static uint32_t CompterComposantesCours(uint32_t cours) { return CompterRelationsClassesTDOptions(cours); }
  static uint32_t CompterRelationsPaire(uint32_t ressource, uint32_t cours);
  static uint32_t NombreRelationsRessourceDansCours(uint32_t ressource, uint32_t cours) {
    return CompterRelationsPaire(ressource, cours);
  }
  // Routines for walks (data: a std::vector<uint32_t> of articles); false.
  static bool AjouterRelationCouranteAListe(void* liste);
  static bool RetirerRelationCouranteDeListe(void* liste);
  // Data: TRessourcesEtSemaines.
  static bool AjouterRessourcesCoursCourantAListe(void* donnees);
  // Data: a TypeDomaine; false.
  static bool AjouterSemainesRelationCourante(void* semaines);
  static uint32_t CompterRelationsHorsGroupes();
  static void OccupationSalleParSemaine(uint32_t salle, uint32_t (&occupations)[52]);
  // The relation's resource and its principal resource onto the recount list.
  static void ActualiserRessource(uint32_t relation);
  static void ActualiserRessourceRelationCourante();
  // PositionnerRelationCorrespondante on the current course.
  static bool TraiterCoursCourant();
};

struct TRessourcesEtSemaines {
  std::vector<uint32_t>* Ressources = nullptr;
  TypeDomaine Semaines{};
};

// A private copy of relations to walk, free of what the routine does to the
// table. With fusion, one entry per (course, genre, resource), the weeks
// united.
class TParcoursRelationsCours {
 public:
  explicit TParcoursRelationsCours(bool sansFusion = true) : fusion_(!sansFusion) {}

  void RemplirCours(uint32_t cours);
  void RemplirRessourceCours(uint32_t ressource, uint32_t cours);
  // index 4: (course, genre, resource) order, else the order of the copy.
  bool Parcourir(int index, TRoutineXi routine, void* donnees);

  TypeDomaine Filtre{static_cast<uint64_t>(MASQUE_SEMAINES_VALIDES)};
  bool AppliquerFiltre = false;
  bool AvecSemainesVides = false;
  // For the relation, resource and course tables: position the table on
  // the entry's article, and keep its cursor.
  bool Positionner[3] = {true, true, true};
  bool Sauver[3] = {true, true, true};
  bool ResultatEchecPositionnement = false;

  const std::vector<TypeRelationCoursMemoire>& Entrees() const { return entrees_; }

 private:
  void Ajouter(uint32_t article, const TypeRelationCoursMemoire& r);
  bool fusion_;
  std::vector<TypeRelationCoursMemoire> entrees_;
};

bool PourChaqueRelationCours(uint32_t cours, TRoutineXi routine, void* donnees, bool sauver = true);
bool PourChaqueRelationCoursCourant(TRoutineXi routine, void* donnees, bool sauver = true);
bool PourChaqueRelationRessourceCours(uint32_t ressource, uint32_t cours, TRoutineXi routine, void* donnees,
                                      bool sauver = true);
inline bool ParcourirRelationsCours(uint32_t cours, TRoutineXi routine, void* donnees, bool sauver = true) {
  return PourChaqueRelationCours(cours, routine, donnees, sauver);
}

}  // namespace tq
