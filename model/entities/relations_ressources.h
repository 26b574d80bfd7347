// The resource relations table "RELATIONRESSOURCES": which resource contains
// which (a grouping its classes, TD groups and options, a class its TD
// groups and options, a room group its rooms), and for every resource its
// relation with itself, which carries the resource's extraction flag. Each
// relation keeps a copy of the genre, code and name of both sides so that
// the memory indexes sort by them; the resources table refreshes the copies
// when one of them changes. Stored in 13 bytes, 12 below 6.0.99 (Numeros,
// no IDENT).
//
// The containment helpers: what a resource contains, who contains it, its
// owner, the members of a grouping. They work on the current base; a
// relation whose side no longer exists is left out of every walk, and every
// walk gives back the cursors it moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/chaines/chaine_courte.h"
#include "base/temps/date_heure.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi_tq.h"
#include "replica/base/verification_article.h"

namespace tq {

#pragma pack(push, 1)
struct TypeRelationRessourcesMemoire {
  uint32_t Numero;
  uint32_t Ident;
  // Not stored: keys of indexes 5, 7, 9, 10 and 11, the last one first.
  int32_t ValeursTri[4];
  uint8_t Extrait;  // not stored; meaningful on a resource's relation with itself
  uint8_t Obligatoire;
  uint8_t Visible;  // not stored
  // Resource 1 contains resource 2; genre, code and name are copies.
  uint8_t Genre1;
  uint32_t Ressource1;
  Type_ChaineCourte16 Code1;
  Type_ChaineCourte30 Nom1;
  uint8_t Genre2;
  uint32_t Ressource2;
  Type_ChaineCourte16 Code2;
  Type_ChaineCourte30 Nom2;
  uint8_t Reserve;  // the table's records have an even size
};
#pragma pack(pop)
static_assert(offsetof(TypeRelationRessourcesMemoire, Genre1) == 27);
static_assert(offsetof(TypeRelationRessourcesMemoire, Genre2) == 80);
static_assert(sizeof(TypeRelationRessourcesMemoire) == 134);

inline constexpr int32_t kTailleRelationRessourcesStockee = 13;
inline constexpr int32_t kTailleRelationRessourcesStockeeAvant7_0_0 = 12;
// The sort values of a new relation.
inline constexpr int32_t kValeurTriNouvelleRelation = -2147483647;

inline constexpr int kIndexRelationRessourcesIdent = 1;
inline constexpr int kIndexRelationRessourcesNumero = 2;
// (genre 1, resource 1, genre 2, resource 2), unique: what a resource contains.
inline constexpr int kIndexRelationRessourcesContenance = 3;
// (genre 2, resource 2, genre 1, resource 1): who contains a resource.
inline constexpr int kIndexRelationRessourcesContenants = 4;
inline constexpr int kIndexRelationRessourcesVisibleExtraitTriNoms = 5;
inline constexpr int kIndexRelationRessourcesNoms = 6;
inline constexpr int kIndexRelationRessourcesTriNoms = 7;
inline constexpr int kIndexRelationRessourcesGenresVisibleExtrait = 8;
inline constexpr int kIndexRelationRessourcesGenresTri = 9;
inline constexpr int kIndexRelationRessourcesVisibleTriNoms = 10;
inline constexpr int kIndexRelationRessourcesVisibleGenresTri = 11;

class TNetRelationRessources : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetRelationRessources, TNetXiTQ)
  TNetRelationRessources(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description();

  void DeclarerVerificateurs() override;
  // The copies of both sides are taken from the resources table first.
  TResultat* CreerArticle(void* enregistrement, uint32_t& article) override;
  TResultat* ModifierArticle(uint32_t article, void* enregistrement) override;
  // After a creation: the relation made current, its visible flag computed.
  void ApresModification(int genre, uint32_t article) override;
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override;
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override;

  TypeRelationRessourcesMemoire* Courant() const {
    return static_cast<TypeRelationRessourcesMemoire*>(GetXi());
  }
  // The record of an article, none when it is no article.
  const TypeRelationRessourcesMemoire* Adresse(uint32_t relation) const;
  // The relation (a, b) by index 3 without moving the cursor; 0 when none.
  uint32_t Chercher(uint32_t a, uint32_t b) const;
  // The copies of the resource's genre, code and name in its relations
  // take its current values. Not a change of the base: nothing is sent.
  void ActualiserRessource(uint32_t ressource);

 protected:
  // Both sides' copies; a reading or a creation clears the flags.
  void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                               TErreur*& erreurs) override;
};

// Each side must be a resource; corrected by deleting the relation.
class TVerificateurRessource1DeRelationRessources : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessource1DeRelationRessources, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};
class TVerificateurRessource2DeRelationRessources : public TVerificationArticleCorrectionSuppression {
 public:
  TQ_CLASSE(TVerificateurRessource2DeRelationRessources, TVerificationArticleCorrectionSuppression)
  TErreur* Verifier(TOptionsVerification* options) override;
};

// Registers "RELATIONRESSOURCES" in base with the layout of that stored version.
TNetRelationRessources* DeclarerTableRelationRessources(TNetBase* base, const TypeVersion& version);
TNetRelationRessources* TableRelationsRessourcesDe(TNetBase* base);
TNetRelationRessources* TableRelationsRessourcesCourante();

class TRelationRessources : public TClasseNonInstanciable {};

// A new relation: zero, extracted and visible, sort values of a new one.
void InitialiserRelationRessources(TypeRelationRessourcesMemoire& relation);
void SauverPositionRelationsRessources();
void RestaurerPositionRelationsRessources();

// The relation (a, b) exists; the relations table is left on it when found.
bool ExisteRelationRessources(uint32_t a, uint32_t b);
// The resource's relation with itself made current; false when the
// resource does not exist or has none.
bool ChercherRelationPropre(uint32_t ressource);
// The relations (a, b) and (b, a), 0 for a missing one; true when either exists.
bool ChercherRelationsRessources(uint32_t a, uint32_t b, uint32_t& ab, uint32_t& ba);
// A relation either way, else a partial link between them.
bool SontRessourcesLiees(uint32_t a, uint32_t b);
// The relations in which the resource is either side, increasing, each once.
void ListerRelationsDeRessource(uint32_t ressource, std::vector<uint32_t>& relations);

// What a resource contains, in walk order: a grouping, class or room its
// contained resources (a class, with tous, also the resources of other
// owners joined to it by a partial link); a TD group or option itself
// first, then the resources joined to it by a partial link of its owner
// (any owner with tous); a teacher nothing.
void GetRessourcesContenues(TNetBase* base, uint32_t ressource, bool tous, std::vector<uint32_t>& contenues);
void GetRessourcesContenues(uint32_t ressource, bool tous, std::vector<uint32_t>& contenues);
// The resources of that genre that contain the resource, in index order.
void GetRessourcesLiees(TNetBase* base, uint32_t ressource, uint8_t genre, std::vector<uint32_t>& liees);
void GetRessourcesLiees(uint32_t ressource, uint8_t genre, std::vector<uint32_t>& liees);
// The extraction flag of the relation (a, b); false when there is none.
bool LireExtractionRelationRessources(TNetBase* base, uint32_t a, uint32_t b, uint8_t& extraction);
// The resource's genre, code or name changed: its relations follow.
void ActualiserRelationsDeRessource(TNetBase* base, uint32_t ressource);

// The lists below empty the array first and return its length.
// The groupings that contain the resource (of that genre).
int32_t ListerRegroupementsDeRessource(uint8_t genre, uint32_t ressource, std::vector<uint32_t>& groupes);
// Its classes, then its TD groups, then its options.
int32_t ListerMembresDeRegroupement(uint32_t groupe, std::vector<uint32_t>& membres);
// The rooms of a room group, the group left out.
int32_t ListerSallesDuGroupe(uint32_t groupe, std::vector<uint32_t>& salles);
// For a class or a resource of that genre: the resources of the genre that
// it contains whose partition is not partitionExclue (0: none left out).
int32_t ListerRessourcesContenuesDuGenre(uint32_t ressource, uint8_t genre, uint32_t partitionExclue,
                                         std::vector<uint32_t>& contenues);
// The resource has that genre and exactly one other resource of the genre
// contains it: that one.
bool ChercherContenantUniqueMemeGenre(uint32_t ressource, uint8_t genre, uint32_t& contenant);
uint32_t NombreRessourcesContenues(uint32_t ressource);
uint32_t NombreRessourcesContenuesCourante();

// Walks: each resource made current before the routine is called, until it
// answers true; that answer.
// What the current resource contains (GetRessourcesContenues).
bool PourChaqueRessourceContenue(bool tous, const TRoutineRessource& routine);
inline bool PourChaqueRessourceLieeMethode(bool tous, const TRoutineRessource& routine) {
  return PourChaqueRessourceContenue(tous, routine);
}
// The resources of the genre contained in the current resource (a class, or
// of that genre), partition made current too, leaving out partitionExclue's;
// a TD group or option asked for TD groups or options: itself, then the
// resources joined to it by a partial link.
bool PourChaqueRessourceContenueDuGenre(uint8_t genre, uint32_t partitionExclue, const TRoutineRessource& routine);
// The resources of the genre that contain the current resource.
bool PourChaqueContenant(uint8_t genre, const TRoutineRessource& routine);
inline bool PourChaqueContenantMethode(uint8_t genre, const TRoutineRessource& routine) {
  return PourChaqueContenant(genre, routine);
}
// The groupings that contain a class, TD group or option of that genre;
// false for another genre.
bool ParcourirRessourcesEnRelation(uint8_t genre, uint32_t ressource, const TRoutineRessource& routine);
bool PourChaqueMembreDeRegroupement(uint32_t groupe, const TRoutineRessource& routine);
inline bool PourChaqueMembreDeRegroupementMethode(uint32_t groupe, const TRoutineRessource& routine) {
  return PourChaqueMembreDeRegroupement(groupe, routine);
}

// Owners: a TD group or option, its partition's owner (0 without
// partition); a room, its room group or itself; another, itself.
inline uint32_t GetProprietaireRessource(uint32_t ressource) { return TRessource::GetRessourcePrincipale(ressource); }
uint32_t GetProprietaireRessourceCourante();
// The owner of the current / given resource made current; when there is
// none, the resources table stays where it was.
bool PositionnerSurProprietaire();
bool PositionnerSurProprietaireDe(uint32_t ressource);
// A class itself, a TD group or option its partition's owner, else 0.
uint32_t GetClasseDeRessource(uint32_t ressource);
uint32_t GetClasseDeRessourceCourante();
// The room group of a room; 0 for none or several.
inline uint32_t GetGroupeSallesDeSalle(uint32_t salle) { return TSalle::GetGroupeDeSalle(salle); }
uint32_t GetGroupeSallesDeSalleCourante();

// The courses of the classes of the current student ("ELEVE"), over every
// week / over the weeks between two dates, each one appended to the list
// (between dates, by AjouterCoursDansPeriode: unplaced, or meeting them).
void PourChaqueCoursDesClassesDeEleve(std::vector<uint32_t>& cours);
struct TCoursEntreDates {
  TDateTime Debut = 0;
  TDateTime Fin = 0;
  std::vector<uint32_t>* Liste = nullptr;
};
void PourChaqueCoursDesClassesDeEleveEntreDates(const TCoursEntreDates& dates);
// The students of the classes, then of the TD groups, then of the options
// of the current course, appended to the list.
void PourChaqueEleveDesRessourcesDuCours(std::vector<uint32_t>& eleves);

}  // namespace tq
