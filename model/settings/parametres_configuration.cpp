/*
 * Keeps the general switches and texts of a base in one value struct, with the HTML file name in
 * an owned object beside it. Setters pass each value with an index, and AppliquerModification
 * turns a received index back into a call of the same setter. Ecrire and Lire rely on an identical
 * field order, while the SQL row pairs values by column name, so a new field has to be added to
 * each form that should carry it. The free functions derive the default HTML path from the base's
 * file name.
 */
#include "model/settings/parametres_configuration.h"

#include <cmath>

#include "model/settings/grille_ensemble.h"
#include "platform/fichiers/chemins.h"
#include "replica/base/application_netlib.h"
#include "replica/parameters/horloge_parametres.h"

namespace tq {

namespace {

constexpr const char* kTableConfiguration = "TVQ_PARAMETRESBASES_CONFIG";

// The clock value is cut to whole days: 45000.75 gives 45000. Zero or less gives 0, because
// converting a negative double to an unsigned integer is undefined in C++.
uint32_t Aujourdhui() {
  const double jour = std::floor(MaintenantParametres());
  return jour <= 0 ? 0 : static_cast<uint32_t>(jour);
}

std::string NomFichierBaseCourante() {
  TNetBase* base = BaseCouranteExistante();
  return base ? base->GetNomFichier() : std::string();
}

}  // namespace

std::string GetNomFichierHTMLParDefaut(const std::string& nomFichierBase) {
  std::string nom = NomDe(nomFichierBase);
  const size_t point = nom.rfind('.');
  // Only the last extension goes: "Lycee.2020.edt" gives "Lycee.2020". Blanks are trimmed after
  // this cut, so those before the dot go too: "Lycee .edt" gives "Lycee".
  if (point != std::string::npos) nom.erase(point);
  while (!nom.empty() && nom.back() == ' ') nom.pop_back();
  return GetRepertoireApplication() + "Dossier_HTML/" + nom + "/index.htm";
}

void InitialiserNomFichierHTML() {
  TNetBase* base = BaseCouranteExistante();
  auto* cfg = base && base->Parametres()
                  ? dynamic_cast<TParametresConfiguration*>(base->Parametres()->Chercher(TParametresConfiguration::kNom))
                  : nullptr;
  // A found set implies a base, so base needs no second test. The name goes straight to the owned
  // object, not through SetNomFichierCompletHTML, so nothing is kept for rollback and no change is
  // sent.
  if (cfg) cfg->FichierCompletHTML().SetNom(GetNomFichierHTMLParDefaut(base->GetNomFichier()));
}

// The name object is created here and no method replaces it, which is why the accessors
// dereference the pointer untested. The name stays empty until SetNom is called on it.
TParametresConfiguration::TParametresConfiguration(TNetBase* base)
    : TParametresBaseTQ(kNom, base), nomFichierHTML_(std::make_unique<TNomFichierCompletHTML>()) {}

void TParametresConfiguration::InitialiserValeurs() {
  v_ = TValeurs{};
  v_.DatesFormateursDebut = v_.DatesFormateursDernierEnr = Aujourdhui();
  nomFichierHTML_->SetNom(GetNomFichierHTMLParDefaut(NomFichierBaseCourante()));
}

// ---------------------------------------------------------------- setters

void TParametresConfiguration::SetBooleen(bool& champ, bool valeur, int32_t index) {
  // The index is the number under which AppliquerModification finds the same setter. The lambda
  // captures valeur by reference, so it must not be kept beyond this call.
  Modifier(champ, valeur, index, [&] { return std::vector<TCustomParametre*>{CreerParametreBooleen(valeur, "")}; });
}

// Indexes 0 to 3 and 6 to 8 are switches, 4, 5 and 10 texts, 9 a number. An index changed here
// without its case in AppliquerModification would send the value to another field.
void TParametresConfiguration::SetLienSelonAutresClasses(bool valeur) { SetBooleen(v_.LienSelonAutresClasses, valeur, 0); }
void TParametresConfiguration::SetModulesEtCursusActives(bool valeur) { SetBooleen(v_.ModulesEtCursusActives, valeur, 1); }
void TParametresConfiguration::SetSuiviModificationPageHTML(bool valeur) {
  SetBooleen(v_.SuiviModificationPageHTML, valeur, 2);
}
void TParametresConfiguration::SetActivationCFA(bool valeur) { SetBooleen(v_.ActivationCFA, valeur, 3); }
void TParametresConfiguration::SetGestionParEleves(bool valeur) { SetBooleen(v_.GestionParEleves, valeur, 6); }
void TParametresConfiguration::SetGestionEffectifSaisi(bool valeur) { SetBooleen(v_.GestionEffectifSaisi, valeur, 7); }
void TParametresConfiguration::SetConserverTrace(bool valeur) { SetBooleen(v_.ConserverTrace, valeur, 8); }

void TParametresConfiguration::SetNomEtablissementSPR(const std::string& valeur) {
  Modifier(v_.NomEtablissementSPR, valeur, 4,
           [&] { return std::vector<TCustomParametre*>{CreerParametreString(valeur, "")}; });
}

void TParametresConfiguration::SetNomFichierCompletHTML(const std::string& valeur) {
  // The steps are spelled out because the value lives in the owned object, not in v_. An equal
  // name returns before anything is kept for rollback or sent.
  if (nomFichierHTML_->Nom() == valeur) return;
  MemoriserPourAnnulation();
  nomFichierHTML_->SetNom(valeur);
  if (!EstModificationLocale()) EnvoyerModification(5, {CreerParametreString(valeur, "")});
}

void TParametresConfiguration::SetJoursConservationJournaux(uint32_t valeur) {
  Modifier(v_.JoursConservationJournaux, valeur, 9,
           [&] { return std::vector<TCustomParametre*>{CreerParametreCardinal(valeur, "")}; });
}

void TParametresConfiguration::SetIndicatifSMSDefaut(const std::string& valeur) {
  Modifier(v_.IndicatifSMSDefaut, valeur, 10,
           [&] { return std::vector<TCustomParametre*>{CreerParametreString(valeur, "")}; });
}

void TParametresConfiguration::SetDatesFormateurs(uint32_t debut, uint32_t dernierEnregistrement) {
  // One changed date is enough to store the pair. The dates have no index in
  // AppliquerModification; the stream, the SQL row and RecopierValeurs carry them.
  if (v_.DatesFormateursDebut == debut && v_.DatesFormateursDernierEnr == dernierEnregistrement) return;
  MemoriserPourAnnulation();
  v_.DatesFormateursDebut = debut;
  v_.DatesFormateursDernierEnr = dernierEnregistrement;
}

void TParametresConfiguration::RecopierValeurs(const TParametresBase& source) {
  const auto& s = MemeClasse<TParametresConfiguration>(source);
  v_ = s.v_;
  // The text is copied into this set's own object, since a unique_ptr cannot be copied. State
  // added outside v_ needs a line of its own here.
  nomFichierHTML_->SetNom(s.nomFichierHTML_->Nom());
}

void TParametresConfiguration::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  const std::string sansNom;
  switch (index) {
    case 0: SetLienSelonAutresClasses(p.LireBooleen(sansNom)); break;
    case 1: SetModulesEtCursusActives(p.LireBooleen(sansNom)); break;
    case 2: SetSuiviModificationPageHTML(p.LireBooleen(sansNom)); break;
    case 3: SetActivationCFA(p.LireBooleen(sansNom)); break;
    case 4: SetNomEtablissementSPR(p.LireChaine(sansNom)); break;
    case 5: SetNomFichierCompletHTML(p.LireChaine(sansNom)); break;
    case 6: SetGestionParEleves(p.LireBooleen(sansNom)); break;
    case 7: SetGestionEffectifSaisi(p.LireBooleen(sansNom)); break;
    case 8: SetConserverTrace(p.LireBooleen(sansNom)); break;
    case 9: SetJoursConservationJournaux(p.LireCardinal(sansNom)); break;
    case 10: SetIndicatifSMSDefaut(p.LireChaine(sansNom)); break;
    default: break;
  }
}

// ---------------------------------------------------------------- stored form

void TParametresConfiguration::Ecrire(IFormatter* w) {
  TParametresBase::Ecrire(w);
  // The stream holds no field names, so this order must stay the one in Lire. It differs from the
  // order of the indexes and of the columns.
  w->EcrireBooleen(v_.LienSelonAutresClasses);
  w->EcrireBooleen(v_.ModulesEtCursusActives);
  w->EcrireBooleen(v_.SuiviModificationPageHTML);
  w->EcrireBooleen(v_.ActivationCFA);
  w->EcrireChaine(nomFichierHTML_->Nom());
  w->EcrireBooleen(v_.GestionParEleves);
  w->EcrireBooleen(v_.GestionEffectifSaisi);
  w->EcrireBooleen(v_.ConserverTrace);
  w->EcrireCardinal(v_.JoursConservationJournaux);
  w->EcrireCardinal(v_.DatesFormateursDebut);
  w->EcrireCardinal(v_.DatesFormateursDernierEnr);
  w->EcrireChaine(v_.IndicatifSMSDefaut);
  // Lire takes this value as BaseConsultable, so a set read back from a 7.0.7 stream has the flag
  // true whatever v_ held when written.
  w->EcrireBooleen(true);
}

void TParametresConfiguration::Lire(IFormatter* r) {
  TParametresBase::Lire(r);
  const TypeVersion version = VersionLueEnsemble(Base());
  // Starting from the current values matters: fields that the stream does not carry, such as
  // NomEtablissementSPR and OldEffectifDesCoursCalcule, or that an older version lacks, keep what
  // they had.
  TValeurs lu = v_;
  std::string html;
  VerifierLecture(r->LireBooleen(lu.LienSelonAutresClasses));
  VerifierLecture(r->LireBooleen(lu.ModulesEtCursusActives));
  VerifierLecture(r->LireBooleen(lu.SuiviModificationPageHTML));
  VerifierLecture(r->LireBooleen(lu.ActivationCFA));
  VerifierLecture(r->LireChaine(html));
  VerifierLecture(r->LireBooleen(lu.GestionParEleves));
  VerifierLecture(r->LireBooleen(lu.GestionEffectifSaisi));
  VerifierLecture(r->LireBooleen(lu.ConserverTrace));
  VerifierLecture(r->LireCardinal(lu.JoursConservationJournaux));
  VerifierLecture(r->LireCardinal(lu.DatesFormateursDebut));
  VerifierLecture(r->LireCardinal(lu.DatesFormateursDernierEnr));
  // A field missing from an older stream must not be read, or the data that follows would be
  // consumed in its place. A 7.0.5 stream has the prefix but not the consultable flag: this test
  // reads, the next one skips.
  if (!VersionInferieureAuxNumeros(version, 7, 0, 2, 0, 3)) VerifierLecture(r->LireChaine(lu.IndicatifSMSDefaut));
  if (!VersionInferieureAuxNumeros(version, 7, 0, 7, 0, 3)) VerifierLecture(r->LireBooleen(lu.BaseConsultable));
  v_ = std::move(lu);
  nomFichierHTML_->SetNom(std::move(html));
}

// ---------------------------------------------------------------- SQL

bool TParametresConfiguration::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableConfiguration);
  for (const char* nom : {"LIENSELONAUTRESCLASSES", "MODULESETCURSUSACTIVES", "SUIVIMODIFICATIONPAGEHTML", "ACTIVATIONCFA"})
    t.AjouterChamp<TStructureChampBoolean>(nom);
  t.AjouterChamp<TStructureChampChaine>("NOMETABLISSEMENTSPR", 255);
  t.AjouterChamp<TStructureChampChaine>("NOMFICHIERCOMPLETHTML", 255);
  t.AjouterChamp<TStructureChampBoolean>("CONSERVERTRACE");
  t.AjouterChamp<TStructureChampCardinal>("JOURSCONSERVATIONJOURNAUX");
  t.AjouterChamp<TStructureChampBoolean>("OLDEFFECTIFDESCOURSCALCULE");
  t.AjouterChamp<TStructureChampCardinal>("DATESFORMATEURSDEBUT");
  t.AjouterChamp<TStructureChampCardinal>("DATESFORMATEURSDERNIERENR");
  t.AjouterChamp<TStructureChampBoolean>("GESTIONPARELEVES");
  t.AjouterChamp<TStructureChampBoolean>("GESTIONEFFECTIFSAISI");
  t.AjouterChamp<TStructureChampChaine>("INDICATIFSMSDEFAUT", 50);
  t.AjouterChamp<TStructureChampBoolean>("BASECONSULTABLE");
  return true;
}

void TParametresConfiguration::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  r.Booleen("LIENSELONAUTRESCLASSES", v_.LienSelonAutresClasses);
  r.Booleen("MODULESETCURSUSACTIVES", v_.ModulesEtCursusActives);
  r.Booleen("SUIVIMODIFICATIONPAGEHTML", v_.SuiviModificationPageHTML);
  r.Booleen("ACTIVATIONCFA", v_.ActivationCFA);
  r.Chaine("NOMETABLISSEMENTSPR", v_.NomEtablissementSPR);
  r.Chaine("NOMFICHIERCOMPLETHTML", nomFichierHTML_->Nom());
  r.Booleen("CONSERVERTRACE", v_.ConserverTrace);
  r.Cardinal("JOURSCONSERVATIONJOURNAUX", v_.JoursConservationJournaux);
  r.Booleen("OLDEFFECTIFDESCOURSCALCULE", v_.OldEffectifDesCoursCalcule);
  r.Cardinal("DATESFORMATEURSDEBUT", v_.DatesFormateursDebut);
  r.Cardinal("DATESFORMATEURSDERNIERENR", v_.DatesFormateursDernierEnr);
  r.Booleen("GESTIONPARELEVES", v_.GestionParEleves);
  r.Booleen("GESTIONEFFECTIFSAISI", v_.GestionEffectifSaisi);
  r.Chaine("INDICATIFSMSDEFAUT", v_.IndicatifSMSDefaut);
  // The row receives the real flag, whereas Ecrire puts true in the stream.
  r.Booleen("BASECONSULTABLE", v_.BaseConsultable);
}

}  // namespace tq
