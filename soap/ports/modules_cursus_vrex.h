// The ModulesCursus port: the key kinds of modules, curricula and subject
// contributions, which the other ports use, and the readers, properties and
// walks its catalogue rows name. The operations that differ from their
// family are in modules_cursus_vrex.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/apport_matiere.h"
#include "model/entities/cursus_module.h"
#include "soap/catalogue/messages_vrex.h"  // the failure keys its relation rows name
#include "soap/familles/familles_vrex.h"

namespace tq {

// Modules and curricula share their record; neither excludes an article.
struct TCleModuleVrex {
  using Enregistrement = TypeModuleMemoire;
  static void* Tampon() { return TamponTableVrex(TableModulesCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
  static bool EstArticleVide(const TypeModuleMemoire& m) { return m.Libelle.Longueur() == 0 && m.Code.Longueur() == 0; }
  static uint8_t& Extrait(TypeModuleMemoire& m) { return m.EstExtrait; }
};
struct TCleCursusVrex {
  using Enregistrement = TypeCursusMemoire;
  static void* Tampon() { return TamponTableVrex(TableCursusCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides, NonSupprimables;
  static bool EstArticleVide(const TypeCursusMemoire& c) { return c.Libelle.Longueur() == 0 && c.Code.Longueur() == 0; }
  static uint8_t& Extrait(TypeCursusMemoire& c) { return c.EstExtrait; }
};
// Subject contributions ("matières types").
struct TCleMatiereTypeVrex {
  using Enregistrement = TypeApportMatiereMemoire;
  static void* Tampon() { return TamponTableVrex(TableApportMatiereCourante()); }
  static uint32_t ArticleExclu() { return 0; }
  static const TFormesVrex Invalides;
};

// Raise the one-key sentence; else the article is current.
void VerifierCleModule(uint32_t module);
void VerifierCleCursus(uint32_t cursus);
void VerifierCleMatiereType(uint32_t apport);

// Reads of the current record (modules and curricula alike).
std::string LireNomCursusVrex(const TypeCursusMemoire& c);
std::string LireCodeCursusVrex(const TypeCursusMemoire& c);
bool EstCursusExtraitVrex(const TypeCursusMemoire& c);
uint32_t MatiereDeApportVrex(const TypeApportMatiereMemoire& a);
// The label of the contribution's course typology.
std::string TypeDeApportVrex(const TypeApportMatiereMemoire& a);

// Hundredths of an hour as hours, the separator as given (none when empty)
// and two-digit minutes.
std::string CentiemesEnHeuresVrex(int32_t centiemes, const std::string& separateur);
// The durations of the current module, curriculum or contribution.
struct TLireDureeVrex {
  int32_t (*Centiemes)();
  std::string Separateur;
  template <class R>
  std::string operator()(const R&) const {
    return CentiemesEnHeuresVrex(Centiemes(), Separateur);
  }
};
int32_t DureeApportCourantVrex();
inline TLireDureeVrex DureeModuleVrex(const std::string& separateur) { return {&DureeModuleCourant, separateur}; }
inline TLireDureeVrex DureeCursusVrex(const std::string& separateur) { return {&DureeCursusCourant, separateur}; }
inline TLireDureeVrex DureeApportVrex(const std::string& separateur) { return {&DureeApportCourantVrex, separateur}; }

// A contribution's duration typed by a request: hours, one separator and
// minutes, in hundredths of an hour. Raises the validator's messages.
int32_t LireDureeMatiereTypeVrex(std::string_view texte);

extern const TProprieteVrex<TCleModuleVrex, std::string> kNomModuleVrex;
extern const TProprieteVrex<TCleModuleVrex, std::string> kCodeModuleVrex;
extern const TProprieteVrex<TCleCursusVrex, std::string> kNomCursusVrex;
extern const TProprieteVrex<TCleCursusVrex, std::string> kCodeCursusVrex;
extern const TProprieteVrex<TCleMatiereTypeVrex, int32_t> kDureeMatiereTypeVrex;

// Relation walks: ascending answers are made by the family.
void ModulesDuCursusVrex(uint32_t cursus, std::vector<uint32_t>& modules);
void CursusDuModuleVrex(uint32_t module, std::vector<uint32_t>& cursus);
void ClassesDuCursusVrex(uint32_t cursus, std::vector<uint32_t>& classes);
void ApportsDuModuleVrex(uint32_t module, std::vector<uint32_t>& apports);
void ApportsDuCursusVrex(uint32_t cursus, std::vector<uint32_t>& apports);
// The pair (curriculum, module) of index 3, given as (module, curriculum).
bool ModuleDansCursusVrex(uint32_t module, uint32_t cursus);
bool AjouterModuleAuCursusVrex(uint32_t module, uint32_t cursus);
bool EnleverModuleDuCursusVrex(uint32_t module, uint32_t cursus);

// Variant B's services.
void SupprimerModulesVrex(const std::vector<uint32_t>& modules);
void SupprimerCursusVrex(const std::vector<uint32_t>& cursus);

// The typology of that label (trimmed of blanks and control characters),
// created through the service with that structure flag when none has it
// (it is then current); raises when the label is empty or too long or the
// creation fails.
uint32_t AccederOuCreerTypologie(const std::string& type, bool structure);
// The same created with a structure; a typology without one is refused.
uint32_t ChercherOuCreerTypologie(const std::string& type);

}  // namespace tq
