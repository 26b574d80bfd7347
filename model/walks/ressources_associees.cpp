/*
 * Turns one resource into the resources its treatment concerns, either as a list of numbers or as
 * a walk that makes them current one after another and calls a routine. The list functions branch
 * on the genre and append the results of the contents, class and room group lookups; duplicates
 * stay in until ListerRessourcesLieesParMode drops them. EmpilerRoutineParcours takes a level of a
 * process-wide stack, lets ParcourirNiveau choose by genre what to visit, and gives the level back
 * on the way out. A true answer passes up through the || chains and ends the walk.
 */
#include "model/walks/ressources_associees.h"

#include <array>
#include <unordered_set>

#include "base/containers/liste_numeros.h"
#include "base/trace/traceur.h"
#include "base/xi/curseur_xi.h"
#include "model/base/sup_net_base.h"
#include "model/entities/paire_ressources.h"
#include "model/entities/relations_ressources.h"
#include "model/entities/ressource.h"
#include "replica/base/net_xi.h"

namespace tq {

namespace {

void AjouterRessources(std::vector<uint32_t>& liste, const std::vector<uint32_t>& autres) {
  liste.insert(liste.end(), autres.begin(), autres.end());
}

// The nested walks: one routine and one list of the resources already called
// "once" per level.
struct TPileParcours {
  // Borrowed pointers to the callers' function objects, not copies: an entry is valid just while
  // the EmpilerRoutineParcours call that set it is running.
  std::array<const TRoutineParcours*, kProfondeurMaxParcours> Routines{};
  std::array<TypeListeNumeros, kProfondeurMaxParcours> Visitees;
  int Profondeur = 0;
};

TPileParcours& Pile() {
  static TPileParcours pile;
  return pile;
}

// 0xFF stands for no usable current resource, which makes ParcourirNiveau answer false without
// calling the routine.
uint8_t GenreCourant() {
  TNetRessource* t = TableRessourcesCourante();
  const uint32_t r = ArticleCourantDe(TableRessourcesCourante());
  return t && r && RessourceExistante(t, r) ? t->Genre(r) : 0xFF;
}

// One level of a walk: its routine, argument and contents flag.
class TNiveauParcours {
 public:
  TNiveauParcours(const TRoutineParcours& routine, void* argument, int niveau)
      : routine_(routine), argument_(argument), niveau_(niveau) {}

  // The test is needed because calling an empty std::function throws; an empty routine counts as a
  // false answer.
  bool Appeler() const { return routine_ ? routine_(argument_) : false; }
  // Once per resource at this level.
  bool AppelerUneFois() const {
    // A number already in this level's list stops the && before the routine, and the false answer
    // lets the walk go on to the next resource.
    return Pile().Visitees[static_cast<size_t>(niveau_)].Ajouter(ArticleCourantDe(TableRessourcesCourante())) &&
           Appeler();
  }
  bool UneFoisChaqueContenue(bool tous) const {
    return PourChaqueRessourceContenue(tous, [this] { return AppelerUneFois(); });
  }
  bool Classe(bool tous) const { return Appeler() || UneFoisChaqueContenue(tous); }
  // These calls bypass the visited list. If a grouping holds TD groups 5 and 6, both in class 3,
  // the routine is called twice with class 3 current.
  bool ChaqueClasseContenante() const {
    return PourChaqueContenant(GenreClasse, [this] { return Appeler(); });
  }

 private:
  const TRoutineParcours& routine_;
  void* argument_;
  int niveau_;
};

bool ParcourirNiveau(const TNiveauParcours& n, bool parContenus, bool tous) {
  switch (GenreCourant()) {
    case GenreProfesseur:
    case GenreSalle:
      return n.Appeler();
    case GenreGroupe:
      if (!parContenus) return n.Appeler();
      // The members' own contents walks take this walk's flag, whatever a
      // nested walk did meanwhile.
      return n.Appeler() || PourChaqueRessourceContenue(false, [&] {
               // The genre is read again here because the contents walk has made a member current
               // in place of the grouping.
               switch (GenreCourant()) {
                 case GenreClasse:
                   return n.Classe(tous);
                 case GenreTD:
                 case GenreOption:
                   return n.ChaqueClasseContenante() || n.UneFoisChaqueContenue(tous);
                 default:
                   return false;
               }
             });
    case GenreClasse:
      return n.Classe(tous);
    case GenreTD:
    case GenreOption:
      // The containing classes come first, so a true answer from one of them spares the group
      // itself and its contents.
      if (n.ChaqueClasseContenante()) return true;
      return parContenus ? n.UneFoisChaqueContenue(tous) : n.Appeler();
    default:
      return false;
  }
}

}  // namespace

void GetRessourcesAssocieesClasse(uint32_t ressource, bool tous, std::vector<uint32_t>& associees) {
  associees.clear();
  TNetRessource* t = TableRessourcesCourante();
  if (!t || !RessourceExistante(t, ressource)) return;
  std::vector<uint32_t> l;
  if (t->Genre(ressource) == GenreClasse) {
    associees.push_back(ressource);
  } else {
    GetRessourcesLiees(ressource, GenreClasse, l);
    AjouterRessources(associees, l);
  }
  GetRessourcesContenues(ressource, tous, l);
  AjouterRessources(associees, l);
}

void GetRessourcesAssociees(uint32_t ressource, uint8_t options, std::vector<uint32_t>& associees) {
  associees.clear();
  TNetRessource* t = TableRessourcesCourante();
  const TypeRessourceMemoire* r = t ? RessourceExistante(t, ressource) : nullptr;
  if (!r) return;
  // The bits are independent and a genre reads just those that concern it: with options 5 (1 + 4)
  // a TD group takes its contents with tous false, and a room brings in its room group.
  const bool contenus = options & kAssocieesAvecContenus, tous = options & kAssocieesToutes;
  std::vector<uint32_t> l;
  switch (r->Genre) {
    case GenreGroupe:
      associees.push_back(ressource);
      if (contenus) {
        std::vector<uint32_t> membres;
        // The members are read with false whatever tous says; tous acts one level lower, on what
        // each member contains.
        GetRessourcesContenues(ressource, false, membres);
        for (uint32_t m : membres) {
          // This call clears l before filling it, so the append below adds this member's list
          // alone.
          GetRessourcesAssocieesClasse(m, tous, l);
          AjouterRessources(associees, l);
        }
      }
      break;
    case GenreClasse:
      associees.push_back(ressource);
      GetRessourcesContenues(ressource, tous, l);
      AjouterRessources(associees, l);
      break;
    case GenreTD:
    case GenreOption:
      GetRessourcesLiees(ressource, GenreClasse, l);
      AjouterRessources(associees, l);
      if (contenus) {
        GetRessourcesContenues(ressource, tous, l);
        AjouterRessources(associees, l);
      } else {
        associees.push_back(ressource);
      }
      break;
    case GenreSalle: {
      // Gives 0 without the room group option, the number itself when the room is a group, else
      // the group that GetGroupeDeSalle reports.
      const uint32_t groupe = !(options & kAssocieesGroupesDeSalles) ? 0
                              : TSalle::EstGroupeDeSalles(*r)      ? ressource
                                                                   : TSalle::GetGroupeDeSalle(ressource);
      // When there is a group it takes the first place, and a room that started the request is not
      // added here: it comes in through the group's rooms below.
      associees.push_back(groupe ? groupe : ressource);
      if (groupe) {
        TRessource::GetSallesDuGroupe(groupe, l);
        AjouterRessources(associees, l);
      }
      break;
    }
    default:
      associees.push_back(ressource);
      break;
  }
}

void GetRessourcesAssocieesSelon(uint32_t ressource, bool contenus, bool tous, std::vector<uint32_t>& associees) {
  // Both flags together give 1 | 2 = 3. The cast is there because | works on int.
  GetRessourcesAssociees(ressource,
                         static_cast<uint8_t>((contenus ? kAssocieesAvecContenus : 0) | (tous ? kAssocieesToutes : 0)),
                         associees);
}

void ListerRessourcesLieesParMode(uint32_t ressource, uint8_t mode, std::vector<uint32_t>& liees) {
  liees.clear();
  std::vector<uint32_t> associees;
  GetRessourcesAssociees(ressource, mode, associees);
  // Without this exit, a number with no resource behind it would come back as linked to itself.
  if (associees.empty()) return;
  // Seeding the set with the resource keeps it in front and out of the rest: for resource 7 with
  // associated 3, 7, 3, 9 the result is 7, 3, 9.
  std::unordered_set<uint32_t> vues{ressource};
  liees.push_back(ressource);
  for (uint32_t a : associees)
    if (vues.insert(a).second) liees.push_back(a);
}

bool EmpilerRoutineParcours(bool parContenus, bool tous, const TRoutineParcours& routine, void* argument) {
  TPileParcours& pile = Pile();
  // Tested before the increment, so the levels used as indexes run from 0 to 11 and stay inside
  // both arrays.
  if (pile.Profondeur >= kProfondeurMaxParcours) {
    // Developer text, not translated.
    if (TCustomTraceur* traceur = TTraceurParDefaut::GetTraceur())
      traceur->Tracer("EmpilerRoutineParcours : plus de 12 parcours imbriqués, parcours refusé");
    return false;
  }
  const int niveau = pile.Profondeur++;
  pile.Routines[static_cast<size_t>(niveau)] = &routine;
  // A level number is used again by later walks, so its visited list has to start empty here.
  pile.Visitees[static_cast<size_t>(niveau)].Reinitialiser();
  // Popped whatever the routine does, an exception included.
  struct TDepiler {
    TPileParcours& pile;
    int niveau;
    ~TDepiler() {
      pile.Visitees[static_cast<size_t>(niveau)].Liberer();
      pile.Routines[static_cast<size_t>(niveau)] = nullptr;
      pile.Profondeur = niveau;
    }
  } depiler{pile, niveau};
  // Declared after depiler and therefore destroyed before it: the resource cursor is given back
  // while this level is still on the stack.
  TPositionGardee garde(TableRessourcesCourante());
  return ParcourirNiveau(TNiveauParcours(routine, argument, niveau), parContenus, tous);
}

int ProfondeurParcours() { return Pile().Profondeur; }

}  // namespace tq
