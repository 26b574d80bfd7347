// The ModulesCursus port's cases: every operation over HTTP in the three
// modes, on the fixture's modules ue1 and ue2, curricula licence (with ue1
// and a class) and master, and the contributions apport_module (maths, TD
// essai, 150 hundredths to ue1) and apport_cursus (physique, TD essai, 75 to
// licence), beside the generated planning's own modules and curricula.
// The subject-contribution service is the real one: its refusals are its
// own rules (a subject and typology once over a curriculum and its modules).
#include <string>
#include <vector>

#include "model/entities/cursus_module.h"
#include "tools/essai_vrex/tests/cas_vrex.h"

namespace tq {

namespace {

// Builds the ordered list of requests that exercises the ModulesCursus port, each with the answer,
// error text and service calls expected of it. Small helpers shape the arguments, and one reads
// the current tables for expectations that depend on the generated planning. The rows share one
// planning, so a write is seen by the rows below it and their order matters. This constant is the
// second line of a refusal, hence the leading CR LF: it follows messages such as a failed rename,
// but not the length and key checks, nor the two refused deletions.
const std::string kServeurModulesCas =
    "\r\nLe serveur de planification a refusé la demande ou n'a pas pu la traiter.";

// The value stays text although the type is unsignedInt, because a row may give an alias such as
// @ue1, whose number is known only once the fixture exists, as well as a literal such as 0 or
// 1000000, the two keys the rows use as invalid.
TArgumentCasVrex CleCas(const char* nom, const char* valeur) { return {nom, "unsignedInt", valeur}; }
// Elements are separated by a vertical bar, and the same helper serves modules, curricula and
// contributions, since their array operations share the parameter name ATableau. Order and
// duplicates are part of what is tested: "@ue1|0|@ue1" must give "@ue1|@ue1" as its valid keys and
// "0" as its invalid ones.
TArgumentCasVrex TableauModulesCas(const char* valeur) { return {"ATableau", "unsignedInt[]", valeur}; }
// Takes a std::string by value so that rows can pass a built text, such as std::string(51, 'n')
// for one character over the 50 allowed in a name, as well as a literal; the copy is then moved
// into the argument.
TArgumentCasVrex ChaineCas(const char* nom, std::string valeur) { return {nom, "string", std::move(valeur)}; }
TArgumentCasVrex SeparateurCas(const char* valeur) { return {"ASeparateur", "string", valeur}; }

// The articles whose name or code is not empty, in number order.
std::string NumerosNommesCas(void* t) {
  // Stays empty when no article qualifies, which is also how the rows write an empty list of keys.
  std::string r;
  // Positions start at 1 and the count is itself a valid position, so the bound is inclusive;
  // starting at 0 or stopping before the count would lose or misread an article.
  for (uint32_t p = 1; p <= XiNombreArticles(t); ++p) {
    // A position is only a rank in index 0; the article number found there is what the port
    // returns as a key, so it is a and not p that goes into the list.
    const uint32_t a = XiArticleALaPosition(t, p, 0);
    // The same structure reads both tables, as the function is called on the modules' table and on
    // the curricula's. That holds only while Libelle and Code can be read through it in either
    // one, so a change to one of the record layouts has to be checked here.
    TypeCursusMemoire c;
    // An article that can't be read is passed over, and one with either a name or a code is kept.
    // The bar is added before each number but the first, so articles 12 and 15 give "12|15".
    // NombreModules and NombreCursus are compared with the unfiltered article count, so they may
    // exceed the length of these lists.
    if (XiLireDans(t, a, &c) && (c.Libelle.Longueur() > 0 || c.Code.Longueur() > 0))
      r += (r.empty() ? "" : "|") + std::to_string(a);
  }
  // The format is the one the array rows use, which lets this text stand directly as the expected
  // result of TousLesModules and TousLesCursus.
  return r;
}

}  // namespace

// The counts and full lists are computed from the current tables while this table is being built,
// before its rows are played. The planning must therefore be in place by then, and those rows must
// stay above the ones that create modules and curricula: placed after the creation of @ue3,
// NombreModules would answer one more than the text fixed here.
TQ_TABLE_CAS_VREX(ModulesCursus) {
  const std::string p = "ModulesCursus";
  // Short name for the refusal's second line, appended in the rows where the expected error
  // carries it. It also follows some refusals that name no failing service, such as a blank type,
  // a type without structure, or a subject already taken in the curriculum.
  const std::string s = kServeurModulesCas;
  // Module rows. Setting the code of @ue2 to X2 is undone by a later row that writes abc again;
  // without it the final sort by code, which expects abc before UE1 regardless of case, would come
  // out reversed. When both name and code are too long, the name's error is the one reported.
  // Deleting "@ue2|1000000|@ue2" sends the service @ue2 once, with 1000000 still in the list, and
  // the error names @ue2 alone.
  const auto M = [](const char* v) { return CleCas("AModule", v); };
  // Curriculum rows. One invalid key empties the whole answer of a read over an array, and the
  // message lists each bad key: "@master|0|1000000" returns no name and cites 0 and 1000000.
  // Adding a module already present, or removing one that is absent, is not an error. For a
  // deletion the keys reach the service sorted, so "@master|@licence" is expected as [@licence
  // @master].
  const auto C = [](const char* v) { return CleCas("ACursus", v); };
  // Contribution rows, where earlier changes explain later refusals. @apport_module can't take
  // @physique while licence holds it with the same type; it then takes @matiere3, which is why
  // adding @matiere3 with TD essai to licence fails afterwards. Asking again for @matiere4 as "td
  // ESSAI" on @ue2 returns the existing contribution and leaves its duration at 1h00, not the 2:00
  // requested. A type is trimmed before use, and a new one is created before the contribution
  // changes, so "Autre" is created even though the change is then refused.
  const auto T = [](const char* v) { return CleCas("AMatiereType", v); };
  // Each row gives the port, operation, arguments, expected result and expected error, then
  // optionally the service calls and the service made to refuse. A result beginning with "=" names
  // a new key, as "=@ue3" does, and later rows use that alias, so creation must come first. The
  // refused deletions of @ue2, @licence and @master matter too: the extraction and sort rows below
  // still need them. In the extraction rows, "@ue1|0" reports the invalid 0 yet still clears @ue1,
  // as the next row checks.
  return {
      // Keys, counts and lists.
      {p, "CleMatiereTypeEstValide", {T("@apport_module")}, "true", ""},
      {p, "CleMatiereTypeEstValide", {T("0")}, "false", ""},
      {p, "ClesMatieresTypesValidesTableauDeMatieresTypes", {TableauModulesCas("@apport_cursus|0")}, "@apport_cursus", ""},
      {p, "ClesMatieresTypesInvalidesTableauDeMatieresTypes", {TableauModulesCas("@apport_cursus|0")}, "0", ""},
      {p, "CleModuleEstValide", {M("@ue1")}, "true", ""},
      {p, "CleModuleEstValide", {M("1000000")}, "false", ""},
      {p, "ClesModulesValidesTableauDeModules", {TableauModulesCas("@ue1|0|@ue1")}, "@ue1|@ue1", ""},
      {p, "ClesModulesInvalidesTableauDeModules", {TableauModulesCas("@ue1|0|@ue1")}, "0", ""},
      {p, "CleCursusEstValide", {C("@master")}, "true", ""},
      {p, "ClesCursusValidesTableauDeCursus", {TableauModulesCas("@master|0|@licence")}, "@master|@licence", ""},
      {p, "ClesCursusInvalidesTableauDeCursus", {TableauModulesCas("@master|0|@licence")}, "0", ""},
      {p, "NombreModules", {}, std::to_string(XiNombreArticles(TableModulesCourante()->GetXi())), ""},
      {p, "NombreCursus", {}, std::to_string(XiNombreArticles(TableCursusCourante()->GetXi())), ""},
      {p, "TousLesModules", {}, NumerosNommesCas(TableModulesCourante()->GetXi()), ""},
      {p, "TousLesCursus", {}, NumerosNommesCas(TableCursusCourante()->GetXi()), ""},
      // Reads.
      {p, "NomModule", {M("@ue1")}, "UE Essai 1", ""},
      {p, "NomModule", {M("0")}, "", "Clé de module invalide : 0."},
      {p, "NomsTableauDeModules", {TableauModulesCas("@ue1|@ue2")}, "UE Essai 1|UE Essai 2", ""},
      {p, "NomCursus", {C("@licence")}, "Licence essai", ""},
      {p, "NomsTableauDeCursus", {TableauModulesCas("@master|0|1000000")}, "",
       "Clés de cursus invalides : 0 et 1000000."},
      {p, "CodeModule", {M("@ue2")}, "abc", ""},
      {p, "CodesTableauDeModules", {TableauModulesCas("@ue1|@ue2")}, "UE1|abc", ""},
      {p, "CodeCursus", {C("@master")}, "AMAS", ""},
      {p, "CodesTableauDeCursus", {TableauModulesCas("@licence|@master")}, "LIC|AMAS", ""},
      {p, "MatiereDeMatiereType", {T("@apport_module")}, "@maths", ""},
      {p, "MatieresTableauDeMatieresTypes", {TableauModulesCas("@apport_module|@apport_cursus")}, "@maths|@physique",
       ""},
      {p, "TypeDeMatiereType", {T("@apport_cursus")}, "TD essai", ""},
      {p, "TypesTableauDeMatieresTypes", {TableauModulesCas("@apport_cursus|@apport_module")}, "TD essai|TD essai", ""},
      // Durations: hundredths as minutes; an empty separator joins them.
      {p, "DureeModule", {M("@ue1"), SeparateurCas("h")}, "1h30", ""},
      {p, "DureeModule", {M("@ue1"), SeparateurCas("")}, "130", ""},
      {p, "DureesTableauDeModules", {TableauModulesCas("@ue1|@ue2"), SeparateurCas("h")}, "1h30|0h00", ""},
      {p, "DureeCursus", {C("@licence"), SeparateurCas("h")}, "2h15", ""},
      {p, "DureesTableauDeCursus", {TableauModulesCas("@licence|@master"), SeparateurCas("")}, "215|000", ""},
      {p, "DureeDeMatiereType", {T("@apport_module"), SeparateurCas("h")}, "1h30", ""},
      {p, "DureesTableauDeMatieresTypes", {TableauModulesCas("@apport_module|@apport_cursus"), SeparateurCas(":")},
       "1:30|0:45", ""},
      // Relations.
      {p, "ModulesDuCursus", {C("@licence")}, "@ue1", ""},
      {p, "ModulesDuCursus", {C("@master")}, "", ""},
      {p, "CursusDuModule", {M("@ue1")}, "@licence", ""},
      {p, "CursusDuModule", {M("@ue2")}, "", ""},
      {p, "PromotionsDuCursus", {C("@licence")}, "@classe", ""},
      {p, "DiplomesDuCursus", {C("@licence")}, "@classe", ""},
      {p, "DiplomesDuCursus", {C("@master")}, "", ""},
      {p, "MatieresTypesModule", {M("@ue1")}, "@apport_module", ""},
      {p, "MatieresTypesHorsModuleCursus", {C("@licence")}, "@apport_cursus", ""},
      // Names and codes written; a code compares without case.
      {p, "ModifierNomModule", {M("@ue1"), ChaineCas("ANom", "UE Essai 1")}, "", ""},
      {p, "ModifierNomModule", {M("@ue1"), ChaineCas("ANom", "UE A")}, "", "",
       {"IServiceModule.ModifierLibelle(@ue1, 'UE A')"}},
      {p, "ModifierNomModule", {M("@ue1"), ChaineCas("ANom", "UE B")}, "",
       "Échec de la modification du libellé du module @ue1." + s, {"IServiceModule.ModifierLibelle(@ue1, 'UE B')"},
       "IServiceModule.ModifierLibelle"},
      {p, "ModifierNomModule", {M("@ue1"), ChaineCas("ANom", "UE Essai 1")}, "", ""},
      {p, "ModifierNomModule", {M("@ue1"), ChaineCas("ANom", std::string(51, 'n'))}, "",
       "Le libellé du module ne doit pas dépasser 50 caractères."},
      {p, "ModifierNomModule", {M("@ue1"), ChaineCas("ANom", "")}, "", "Le libellé du module ne doit pas être vide."},
      {p, "ModifierCodeModule", {M("@ue2"), ChaineCas("ACode", "ABC")}, "", ""},
      {p, "CodeModule", {M("@ue2")}, "abc", ""},
      {p, "ModifierCodeModule", {M("@ue2"), ChaineCas("ACode", "X2")}, "", "", {"IServiceModule.ModifierCode(@ue2, 'X2')"}},
      {p, "ModifierCodeModule", {M("@ue2"), ChaineCas("ACode", "X3")}, "",
       "Échec de la modification du code du module @ue2." + s, {"IServiceModule.ModifierCode(@ue2, 'X3')"},
       "IServiceModule.ModifierCode"},
      {p, "ModifierCodeModule", {M("@ue2"), ChaineCas("ACode", "abc")}, "", ""},
      {p, "ModifierCodeModule", {M("@ue2"), ChaineCas("ACode", std::string(21, 'c'))}, "",
       "Le code du module ne doit pas dépasser 20 caractères."},
      {p, "ModifierNomCursus", {C("@master"), ChaineCas("ANom", "Master 2")}, "", "",
       {"IServiceCursus.ModifierLibelle(@master, 'Master 2')"}},
      {p, "ModifierNomCursus", {C("@master"), ChaineCas("ANom", "Master essai")}, "", ""},
      {p, "ModifierNomCursus", {C("@master"), ChaineCas("ANom", " Master")}, "",
       "Le libellé du cursus ne doit ni commencer ni finir par un espace."},
      {p, "ModifierNomCursus", {C("@master"), ChaineCas("ANom", "M3")}, "",
       "Échec de la modification du libellé du cursus @master." + s, {"IServiceCursus.ModifierLibelle(@master, 'M3')"},
       "IServiceCursus.ModifierLibelle"},
      {p, "ModifierCodeCursus", {C("@master"), ChaineCas("ACode", "amas")}, "", ""},
      {p, "ModifierCodeCursus", {C("@master"), ChaineCas("ACode", "")}, "", "", {"IServiceCursus.ModifierCode(@master, '')"}},
      {p, "ModifierCodeCursus", {C("@master"), ChaineCas("ACode", "AMAS")}, "", ""},
      {p, "ModifierCodeCursus", {C("@master"), ChaineCas("ACode", "M2")}, "",
       "Échec de la modification du code du cursus @master." + s, {"IServiceCursus.ModifierCode(@master, 'M2')"},
       "IServiceCursus.ModifierCode"},
      // A contribution's duration, subject and type.
      {p, "ModifierDureeMatiereType", {T("@apport_module"), ChaineCas("ADuree", "1:30")}, "", ""},
      {p, "ModifierDureeMatiereType", {T("@apport_module"), ChaineCas("ADuree", "1,5")}, "", ""},
      {p, "DureeDeMatiereType", {T("@apport_module"), SeparateurCas("h")}, "1h05", ""},
      {p, "ModifierDureeMatiereType", {T("@apport_module"), ChaineCas("ADuree", "1:75")}, "",
       "La durée est mal formée (par exemple 1h30 ou 1,5)."},
      {p, "ModifierDureeMatiereType", {T("@apport_module"), ChaineCas("ADuree", "1:30 ")}, "",
       "La durée ne doit ni commencer ni finir par un espace."},
      {p, "ModifierDureeMatiereType", {T("@apport_module"), ChaineCas("ADuree", "")}, "", ""},
      {p, "DureeModule", {M("@ue1"), SeparateurCas("h")}, "0h00", ""},
      {p, "ModifierMatiereMatiereType", {T("@apport_module"), CleCas("AMatiere", "@maths")}, "", ""},
      {p, "ModifierMatiereMatiereType", {T("@apport_module"), CleCas("AMatiere", "@matiere_vide")}, "",
       "Clé de matière invalide : @matiere_vide."},
      {p, "ModifierMatiereMatiereType", {T("@apport_module"), CleCas("AMatiere", "@physique")}, "",
       "Échec de la modification de la matière de la matière type @physique." + s},
      {p, "ModifierMatiereMatiereType", {T("@apport_module"), CleCas("AMatiere", "@matiere3")}, "", ""},
      {p, "MatiereDeMatiereType", {T("@apport_module")}, "@matiere3", ""},
      {p, "ModifierTypeMatiereType", {T("@apport_cursus"), ChaineCas("AType", "  ")}, "",
       "Le type ne doit pas être vide." + s},
      {p, "ModifierTypeMatiereType", {T("@apport_cursus"), ChaineCas("AType", "ABCDEFGHIJKLMN")}, "",
       "Le type ne doit pas dépasser 13 caractères."},
      {p, "ModifierTypeMatiereType", {T("@apport_cursus"), ChaineCas("AType", "réunion")}, "",
       "Le type « réunion » n'a pas de structure." + s},
      {p, "ModifierTypeMatiereType", {T("@apport_cursus"), ChaineCas("AType", " Nouveau TP ")}, "", "",
       {"IServiceTypologieCours.Creer('Nouveau TP', 1)",
        "IServicePersonnalisationCursus.EnleverTousDApport(@apport_cursus, 0)"}},
      {p, "TypeDeMatiereType", {T("@apport_cursus")}, "Nouveau TP", ""},
      // The typology is made; the contribution's change is refused.
      {p, "ModifierTypeMatiereType", {T("@apport_cursus"), ChaineCas("AType", "Autre")}, "",
       "Échec de la modification du type de la matière type @apport_cursus en « Autre »." + s,
       {"IServiceTypologieCours.Creer('Autre', 1)"}, "IServiceApportMatiere.ModifierType"},
      // Contributions made and removed.
      {p, "AjouterUneMatiereTypeDureeAUnModule",
       {CleCas("AMatiere", "@matiere4"), ChaineCas("AType", "TD essai"), ChaineCas("ADuree", "1:00"), M("@ue2")},
       "=@apport_nouveau", ""},
      {p, "AjouterUneMatiereTypeDureeAUnModule",
       {CleCas("AMatiere", "@matiere4"), ChaineCas("AType", "td ESSAI"), ChaineCas("ADuree", "2:00"), M("@ue2")},
       "@apport_nouveau", ""},
      {p, "DureeDeMatiereType", {T("@apport_nouveau"), SeparateurCas("h")}, "1h00", ""},
      {p, "MatieresTypesModule", {M("@ue2")}, "@apport_nouveau", ""},
      {p, "AjouterUneMatiereTypeDureeAUnModule",
       {CleCas("AMatiere", "@matiere_vide"), ChaineCas("AType", "TD essai"), ChaineCas("ADuree", "1:00"), M("0")}, "",
       "Clé de module invalide : 0."},
      {p, "AjouterUneMatiereTypeDureeAUnCursus",
       {CleCas("AMatiere", "@matiere4"), ChaineCas("AType", "TD essai"), ChaineCas("ADuree", "0:30"), C("@master")},
       "=@apport_master", ""},
      {p, "MatieresTypesHorsModuleCursus", {C("@master")}, "@apport_master", ""},
      {p, "AjouterUneMatiereTypeDureeAUnCursus",
       {CleCas("AMatiere", "@matiere3"), ChaineCas("AType", "TD essai"), ChaineCas("ADuree", "1:00"), C("@licence")}, "",
       "Échec de l'ajout de la matière @matiere3 (type « TD essai ») au cursus @licence." + s},
      {p, "AjouterUneMatiereTypeDureeAUnCursus",
       {CleCas("AMatiere", "@matiere4"), ChaineCas("AType", "TD essai"), ChaineCas("ADuree", "1:7a"), C("@licence")}, "",
       "La durée est mal formée (par exemple 1h30 ou 1,5)."},
      {p, "EnleverMatiereType", {T("@apport_nouveau")}, "", "",
       {"IServicePersonnalisationCursus.EnleverTousDApport(@apport_nouveau, 0)"}},
      {p, "CleMatiereTypeEstValide", {T("@apport_nouveau")}, "false", ""},
      {p, "EnleverMatiereType", {T("@apport_nouveau")}, "", "Clé de matière type invalide : @apport_nouveau."},
      // Modules and curricula made, looked up and deleted.
      {p, "CreerModule", {ChaineCas("ANom", "UE Essai 3"), ChaineCas("ACode", "UE3")}, "=@ue3", "",
       {"IServiceModule.CreerAvecCode('UE Essai 3', 'UE3')"}},
      {p, "AccederModuleParNomEtCode", {ChaineCas("ANom", "ue essai 3"), ChaineCas("ACode", "ue3")}, "@ue3", ""},
      {p, "AccederModuleParNomEtCode", {ChaineCas("ANom", "Inconnu"), ChaineCas("ACode", "")}, "",
       "Aucun module ne porte le libellé « Inconnu » et le code «  »."},
      {p, "CreerModule", {ChaineCas("ANom", std::string(51, 'm')), ChaineCas("ACode", std::string(21, 'c'))}, "",
       "Le libellé du module ne doit pas dépasser 50 caractères."},
      {p, "CreerModule", {ChaineCas("ANom", "UE Essai 4"), ChaineCas("ACode", std::string(21, 'c'))}, "",
       "Le code du module ne doit pas dépasser 20 caractères."},
      {p, "CreerModule", {ChaineCas("ANom", "UE Essai 4"), ChaineCas("ACode", "UE4")}, "",
       "Impossible de créer le module « UE Essai 4 » (code « UE4 »)." + s,
       {"IServiceModule.CreerAvecCode('UE Essai 4', 'UE4')"}, "IServiceModule.CreerAvecCode"},
      {p, "CreerCursus", {ChaineCas("ANom", "Doctorat essai"), ChaineCas("ACode", "DOC")}, "=@doctorat", "",
       {"IServiceCursus.Creer('Doctorat essai', 'DOC')"}},
      {p, "AccederCursusParNomEtCode", {ChaineCas("ANom", "Doctorat essai"), ChaineCas("ACode", "DOC")}, "@doctorat", ""},
      {p, "AccederCursusParNomEtCode", {ChaineCas("ANom", ""), ChaineCas("ACode", "DOC")}, "",
       "Le libellé du cursus ne doit pas être vide."},
      {p, "CreerCursus", {ChaineCas("ANom", "Autre"), ChaineCas("ACode", "AU")}, "",
       "Impossible de créer le cursus « Autre » (code « AU »)." + s, {"IServiceCursus.Creer('Autre', 'AU')"},
       "IServiceCursus.Creer"},
      {p, "AjouterModuleAuCursus", {M("@ue1"), C("@licence")}, "", ""},
      {p, "AjouterModuleAuCursus", {M("@ue2"), C("@licence")}, "", "", {"IServiceCursus.AjouterModule(@licence, @ue2)"}},
      {p, "ModulesDuCursus", {C("@licence")}, "@ue1|@ue2", ""},
      {p, "AjouterModuleAuCursus", {M("@ue2"), C("@master")}, "", "Échec de l'ajout du module @ue2 au cursus @master." + s,
       {"IServiceCursus.AjouterModule(@master, @ue2)"}, "IServiceCursus.AjouterModule"},
      {p, "AjouterModuleAuCursus", {M("1000000"), C("@master")}, "", "Clé de module invalide : 1000000."},
      {p, "EnleverModuleAuCursus", {M("@ue2"), C("@master")}, "", ""},
      {p, "EnleverModuleAuCursus", {M("@ue2"), C("@licence")}, "", "", {"IServiceCursus.EnleverModule(@licence, @ue2)"}},
      {p, "EnleverModuleAuCursus", {M("@ue1"), C("@licence")}, "", "Échec du retrait du module @ue1 du cursus @licence." + s,
       {"IServiceCursus.EnleverModule(@licence, @ue1)"}, "IServiceCursus.EnleverModule"},
      {p, "SupprimerModule", {M("@ue3")}, "", "", {"IServiceModule.SupprimerTableau([@ue3], 1)",
                                                    "IServiceFamille.EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille, 0)"}},
      {p, "SupprimerTableauDeModules", {TableauModulesCas("@ue2|1000000|@ue2")}, "",
       "Impossible de supprimer le module de clé @ue2.", {"IServiceModule.SupprimerTableau([@ue2 1000000], 1)"},
       "IServiceModule.SupprimerTableau"},
      {p, "SupprimerCursus", {C("@doctorat")}, "", "", {"IServiceCursus.SupprimerTableau([@doctorat], 1)",
                                                       "IServiceFamille.EnleverSousFamillesAElementDuGenre(TNumeroEtGenreFamille, 0)"}},
      {p, "SupprimerTableauDeCursus", {TableauModulesCas("@master|@licence")}, "",
       "Impossible de supprimer les cursus de clés @licence et @master.",
       {"IServiceCursus.SupprimerTableau([@licence @master], 1)"}, "IServiceCursus.SupprimerTableau"},
      // Extraction, written locally.
      {p, "ExtraireModule", {M("@ue1"), {"AEstExtrait", "boolean", "true"}}, "", ""},
      {p, "ModuleEstExtrait", {M("@ue1")}, "true", ""},
      {p, "ExtraireTableauDeModules", {TableauModulesCas("@ue1|0"), {"ASontExtraits", "boolean", "false"}}, "",
       "Clé de module invalide : 0."},
      {p, "ModuleEstExtrait", {M("@ue1")}, "false", ""},
      {p, "ExtraireModule", {M("@ue2"), {"AEstExtrait", "boolean", "true"}}, "", ""},
      {p, "RestreindreTableauDeModulesAuxModulesExtraits", {TableauModulesCas("@ue1|@ue2")}, "@ue2", ""},
      {p, "ExtraireCursus", {C("@master"), {"AEstExtrait", "boolean", "true"}}, "", ""},
      {p, "ExtraireTableauDeCursus", {TableauModulesCas("@licence"), {"ASontExtraits", "boolean", "false"}}, "", ""},
      {p, "CursusEstExtrait", {C("@master")}, "true", ""},
      {p, "RestreindreTableauDeCursusAuxCursusExtraits", {TableauModulesCas("@licence|@master")}, "@master", ""},
      // Sorts by index.
      {p, "TrierTableauDeModulesParCle", {TableauModulesCas("@ue2|@ue1")}, "@ue1|@ue2", ""},
      {p, "TrierTableauDeModulesParNomEtCode", {TableauModulesCas("@ue2|@ue1")}, "@ue1|@ue2", ""},
      {p, "TrierTableauDeModulesParCodeEtNom", {TableauModulesCas("@ue1|@ue2")}, "@ue2|@ue1", ""},
      {p, "TrierTableauDeCursusParCle", {TableauModulesCas("@master|@licence")}, "@licence|@master", ""},
      {p, "TrierTableauDeCursusParNomEtCode", {TableauModulesCas("@master|@licence")}, "@licence|@master", ""},
      {p, "TrierTableauDeCursusParCodeEtNom", {TableauModulesCas("@licence|@master|0")}, "",
       "Clé de cursus invalide : 0."},
      {p, "TrierTableauDeCursusParCodeEtNom", {TableauModulesCas("@licence|@master")}, "@master|@licence", ""},
  };
}

}  // namespace tq
