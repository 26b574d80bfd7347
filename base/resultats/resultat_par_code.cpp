/*
 * Turns a module, a code and a processing number into a message, an error state, an exception and
 * a trace. The module is kept in the published property Code, the error code in CodeSecondaire.
 * The message comes from a wrapped result, from texts common to the modules, or from a module's
 * own texts. Declencher puts the result in an exception, from which GetObjetResultat gets it back.
 */
#include "base/resultats/resultat_par_code.h"

#include <cstdio>

#include "base/core/format.h"

namespace tq {

// These are the texts of codes 1, 3 to 9, 38, 39 and 138, which MessageCodeConnu tries before its
// table.
TQ_RESSOURCE(ResultatParCode, RS_TraitementTableau, "Erreur(s) sur traitement tableau");
TQ_RESSOURCE(ResultatParCode, RS_ElementInexistant, "Element inexistant");
TQ_RESSOURCE(ResultatParCode, RS_ModificationImpossible, "Modification impossible");
TQ_RESSOURCE(ResultatParCode, RS_CreationImpossible, "Création impossible");
TQ_RESSOURCE(ResultatParCode, RS_PostCreation, "Traitements post-création en erreur");
TQ_RESSOURCE(ResultatParCode, RS_ArticlesParDefaut, "Création articles par défaut en erreur");
TQ_RESSOURCE(ResultatParCode, RS_ModificationInterdite, "Modification de cet élément interdite");
TQ_RESSOURCE(ResultatParCode, RS_SuppressionImpossible, "Suppression impossible");
TQ_RESSOURCE(ResultatParCode, RS_ElementExistant, "Element existant");
TQ_RESSOURCE(ResultatParCode, RS_SuppressionInterdite, "Suppression de cet élément interdite");
TQ_RESSOURCE(ResultatParCode, RS_SauverParametres, "Impossible de sauver les paramètres");

namespace {

// The largest uint32_t; it marks a container only together with module 0 and at least one child.
constexpr uint32_t kRegroupement = 4294967295u;

struct TMessageCode {
  uint32_t code;
  const char* texte;
};

// The fixed texts of the known codes; the translatable ones are in MessageCodeConnu.
constexpr TMessageCode kMessages[] = {
    {11, "Entité référencée inexistante"}, {12, "Professeur référencé inexistant"},
    {13, "Classe référencée inexistante"}, {55, "Classe référencée inexistante"},
    {14, "Responsable référencé inexistant"}, {53, "Responsable référencé inexistant"},
    {15, "Eleve référencé inexistant"}, {45, "Eleve référencé inexistant"},
    {16, "Groupe référencé inexistant"}, {17, "Division référencée inexistante"},
    {18, "Calendrier inexistant"}, {19, "Structure classe prev inexistante"},
    {20, "Classe prévisionnelle inexistante"}, {21, "ServiceClassePrev inexistant"},
    {22, "Service prévisionnel inexistant"}, {23, "Alignement prévisionnel inexistant"},
    {33, "Alignement prévisionnel inexistant"}, {24, "Structure prévisionnel inexistante"},
    {25, "Service de répartition inexistant"}, {26, "Professeur prévisonnel inexistant"},
    {27, "MEF inexistant"}, {28, "Matière inexistante"}, {29, "Période Inexistante"},
    {30, "Alternance inexistante"}, {31, "Cours référencé inexistant"},
    {32, "RelationMatiereMef inexistante"}, {34, "Discipline inexistante"},
    {35, "Pondération inexistante"}, {36, "Niveau inexistant"}, {37, "Modalité de cours inexistante"},
    {40, "Salle inexistante"}, {41, "SessionRencontre référencé inexistante"},
    {42, "Professeur inexistant"}, {43, "Ressource inexistante"}, {44, "Ressource inexistante"},
    {46, "ServiceGEP référencé inexistant"}, {47, "Element famille référencé inexistant"},
    {48, "SousFamille référencé inexistante"}, {49, "Famille référencé inexistante"},
    {50, "PartieDeClasse référencée inexistante"}, {52, "ElementDuGenreRencontre référencé inexistante"},
    {54, "Rencontre référencée inexistante"}, {56, "GroupeDeSalles référencé inexistant"},
    {57, "Conseil de classe inexistant"}, {59, "SessionConseil référencée inexistante"},
    {60, "Parente ou statut du cours non prévu pour ce traitement"}, {61, "Civilite inexistante"},
    {62, "Grade inexistant"}, {63, "Ville inexistante"}, {64, "Provenance inexistante"},
    {65, "MotifSortie inexistant"}, {66, "StatutEleve inexistant"}, {67, "Situation inexistante"},
    {68, "Profession inexistante"}, {69, "LienParente inexistant"}, {70, "Pays inexistant"},
    {71, "Regime inexistant"}, {72, "RegimeSorite inexistant"}, {73, "Lieu inexistant"},
    {74, "ArticleDispo référencé inexistant"}, {75, "Modalité affectation inexistante"},
    {76, "Modalité service inexistante"}, {77, "Fonction prof inexistante"},
    {78, "Nature support inexistante"}, {79, "AHE Inexistant"}, {80, "Partition inexistante"},
    {81, "Matiere GEP Inexistante"}, {82, "Modalite GEP Inexistante"}, {83, "Professeur GEP Inexistant"},
    {84, "Groupe GEP Inexistant"}, {85, "Discipline GEP Inexistante"},
    {86, "Etablissement GEP Inexistant"}, {87, "EleveGEP Inexistant"}, {88, "Division GEP Inexistante"},
    {89, "MEF GEP Inexistante"}, {90, "Motif absence inexistant"},
    {91, "ResponsablesEleveGEP Inexistante"}, {92, "Periode Session Conseil Inexistante"},
    {93, "Responsable GEP1 inexistant"}, {94, "Responsable GEP2 inexistant"},
    {96, "Responsable GEP2 inexistant"}, {95, "Site inexistant"}, {97, "Code MEF Stat4 Inexistant"},
    {98, "Contrat inexistant"}, {99, "Genre Etablissement Inexistant"}, {100, "Etablissement Inexistant"},
    {101, "Statut Inexistant"}, {102, "Etablissement VS Inexistant"},
    {103, "IndisponibiliteParticipantConseil inexistante"}, {104, "IndisponibiliteConseil inexistante"},
    {105, "Etiquette Cours Inexistante"}, {106, "RelationCoursRessource non supprimable"},
    {139, "Responsables 1 et 2 identiques"},
};

// The processing codes above the table, by module; codes on their low 8 bits.
std::string MessageCodeEtendu(uint32_t module, uint32_t code) {
  // Higher bits are dropped: 396 is 256 + 140, so in module 154 it gives the text of 140. A pair
  // not listed below ends in an empty text.
  const uint32_t c = code & 0xFF;
  if (module == 2 && c == 140) return "Erreur lors de la reconstruction de l'ordre (déserialisation nom de la table)";
  if (module == 154) switch (c) {
      case 140: return "Suppression impossible";
      case 141: return "Site de départ inexistant";
      case 142: return "Site d'arrivée inexistant";
      case 143: return "Erreur dans le traitement de création des trajets";
    }
  return {};
}

}  // namespace

// The translatable texts are tried first, then the table from top to bottom. Codes such as 2, 10,
// 51 and 58 are in neither and give an empty string.
std::string MessageCodeConnu(uint32_t code) {
  switch (code) {
    case 1: return ChargerRessource(ResultatParCode_RS_TraitementTableau);
    case 3: return ChargerRessource(ResultatParCode_RS_ElementInexistant);
    case 4: return ChargerRessource(ResultatParCode_RS_ModificationImpossible);
    case 5: return ChargerRessource(ResultatParCode_RS_CreationImpossible);
    case 6: return ChargerRessource(ResultatParCode_RS_PostCreation);
    case 7: return ChargerRessource(ResultatParCode_RS_ArticlesParDefaut);
    case 8: return ChargerRessource(ResultatParCode_RS_ModificationInterdite);
    case 9: return ChargerRessource(ResultatParCode_RS_SuppressionImpossible);
    case 38: return ChargerRessource(ResultatParCode_RS_ElementExistant);
    case 39: return ChargerRessource(ResultatParCode_RS_SuppressionInterdite);
    case 138: return ChargerRessource(ResultatParCode_RS_SauverParametres);
  }
  for (const TMessageCode& m : kMessages)
    if (m.code == code) return m.texte;
  return {};
}

// Made with the same options as the errors of TErreur, so the collector frees it unless it is
// attached to a parent or taken out first.
TResultatParCode* TResultatParCode::Create(uint32_t module, uint32_t code, uint32_t numero) {
  auto* r = Nouveau<TResultatParCode>(true, nullptr, false);
  r->SetCode(module);
  r->SetCodeSecondaire(code);
  r->SetNumero(numero);
  return r;
}

// A property that cannot be read answers 0, the module of no error, so EstErreur then rests on the
// children alone.
uint32_t TResultatParCode::GetModule() {
  try {
    return Code();
  } catch (const Exception&) {
    return 0;
  }
}

uint32_t TResultatParCode::GetCodeSansErreur() {
  try {
    return CodeSecondaire();
  } catch (const Exception&) {
    return 0;
  }
}

bool TResultatParCode::EstRegroupement() { return GetModule() == 0 && Numero() == kRegroupement && NombreResultats() > 0; }

// One child is enough, whatever its own flags: a container of module 0 is an error although its
// message is empty.
bool TResultatParCode::EstErreur() { return GetModule() != 0 || NombreResultats() > 0 || TResultat::EstErreur(); }

// Unlike the inherited version this can return normally, so code after the call must expect a
// result that is not an error.
void TResultatParCode::Declencher() {
  if (EstErreur()) throw TExceptionResultatParCode(Ref<IResultat>(this));
}

// The order of the tests decides. Module 1 gives the text of its wrapped result, and an empty one
// after a stream read, since the wrapped result is not written. For the modules above 1, a code
// from 1 to 139 has the same text everywhere: 9 gives "Suppression impossible" in 2 and in 154.
// Other codes go to the module's own texts, where 0 finds none.
std::string TResultatParCode::GetMessage() {
  const uint32_t module = GetModule();
  if (module == 0) return {};
  if (module == 1) return enveloppe_ ? enveloppe_->GetMessage() : std::string();
  if (EstCodeConnu()) return MessageCodeConnu(CodeSecondaire());
  try {
    return MessageCodeEtendu(module, CodeSecondaire());
  } catch (const Exception&) {
    return {};
  }
}

std::string TResultatParCode::TexteTrace(int32_t retrait, bool sortieDebogueur) {
  // A negative retrait is taken as 0, as it would otherwise convert to a huge string length.
  // Module 154, code 141, number 5 at retrait 2 gives "-- Module = 154 Code = 141 Num(du traiter)=
  // 5 Site de départ inexistant".
  std::string texte = std::string(retrait > 0 ? retrait : 0, '-') +
                      Formater(" Module = %u Code = %u Num(du traiter)= %u ", {GetModule(), GetCode(), GetNumero()}) +
                      GetMessage();
  // Written before the children are added, so a call prints its own line and the recursion prints
  // theirs. The prefix added at retrait 0 stays in the text answered.
  if (sortieDebogueur) {
    if (retrait == 0) texte = "!!Erreur resultat par code " + texte;
    // The debugger's channel here is the error output.
    std::fputs((texte + "\n").c_str(), stderr);
  }
  if (NombreResultats() == 0) return texte;
  texte += "\r\n";
  // Children that are not coded results are passed over with everything below them; an exception
  // ends the walk and keeps the lines gathered so far.
  try {
    for (const Ref<IResultat>& e : GetResultats())
      if (auto c = Interroger<IResultatParCode>(e)) texte += "\r\n" + c->TexteTrace(retrait + 2, sortieDebogueur);
  } catch (const Exception&) {
  }
  return texte;
}

int32_t TExceptionResultatParCode::QueryInterface(const TGUID& iid, void** out) {
  if (ChercherParmi<IExceptionResultatParCode>(this, iid, out)) return S_OK;
  return EResultat::QueryInterface(iid, out);
}

// GetObjet supplies the class pointer because IResultatParCode is a virtual base, from which
// static_cast cannot go down. The pointer is not counted: it is valid only as long as the carried
// result lives.
TResultatParCode* TExceptionResultatParCode::GetObjetResultat() {
  auto c = Interroger<IResultatParCode>(GetResultat());
  return c ? c->GetObjet() : nullptr;
}

}  // namespace tq
