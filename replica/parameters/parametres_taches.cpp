/*
 * Groups the settings of automatic exports, imports, backups and archiving into records held in
 * v_. A group's setter calls ChangerGroupe, which finds the differing values through Cles and
 * sends them as named parameters under the group's index. AppliquerModification goes the reverse
 * way: Cles lays the received keys over a copy of the record, which goes to the same setter.
 * Ecrire writes the full layout, while Lire follows the base's version and leaves groups missing
 * from an older base as they are. InitialiserValeurs works out default folders and dates from the
 * base's file name and the current time.
 */
#include "replica/parameters/parametres_taches.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/chaines/methodes_chaine.h"
#include "base/traduction/dictionnaire.h"
#include "platform/fichiers/chemins.h"
#include "replica/base/net_base.h"
#include "replica/parameters/horloge_parametres.h"
#include "replica/parameters/options_debug.h"

namespace tq {

namespace {

constexpr const char* kTableTaches = "TVQ_PARAMETRESBASES_TACHES";

// One millisecond or more apart, the distance rounded to the millisecond: a
// time moved by one millisecond can come back a hair short of it.
bool TempsDifferents(TDateTime a, TDateTime b) {
  // Times count in days, so the product is the distance in milliseconds: 0.6 ms rounds to 1 and
  // counts as different, 0.4 ms rounds to 0 and does not.
  return std::llround(std::fabs(a - b) * static_cast<double>(MillisecondesParJour)) >= 1;
}

// The values of a group that differ, as named parameters in key order.
class TChangementsGroupe {
 public:
  // The method names and argument lists match those of TLectureChangement, so that one Cles serves
  // both for comparing and for applying.
  void Booleen(const char* cle, bool avant, bool apres) {
    if (avant != apres) Ajouter(TParametresBase::CreerParametreBooleen(apres, cle));
  }
  void Chaine(const char* cle, const std::string& avant, const std::string& apres) {
    if (avant != apres) Ajouter(TParametresBase::CreerParametreString(apres, cle));
  }
  void Cardinal(const char* cle, uint32_t avant, uint32_t apres) {
    if (avant != apres) Ajouter(TParametresBase::CreerParametreCardinal(apres, cle));
  }
  template <class E>
  void Enumere(const char* cle, E avant, E apres) {
    // Relies on the enumeration turning into uint32_t by itself, so a scoped enumeration would not
    // compile. It is sent as a cardinal, which TLectureChangement narrows again.
    Cardinal(cle, avant, apres);
  }
  void Entier(const char* cle, int32_t avant, int32_t apres) {
    if (avant != apres) Ajouter(TParametresBase::CreerParametreInteger(apres, cle));
  }
  void Temps(const char* cle, TDateTime avant, TDateTime apres) {
    // A shift that rounds to less than a millisecond is not reported. The record taken by
    // ChangerGroupe still carries it if another value of the group differs.
    if (TempsDifferents(avant, apres)) Ajouter(TParametresBase::CreerParametreDateTime(cle, apres));
  }
  bool Vide() const { return parametres_.empty(); }
  // Passes ownership to the caller: once released, the raw pointers have no other owner here.
  // Parameters that were not detached are freed with the object.
  std::vector<TCustomParametre*> Detacher() {
    std::vector<TCustomParametre*> r;
    for (auto& p : parametres_) r.push_back(p.release());
    parametres_.clear();
    return r;
  }

 private:
  void Ajouter(TCustomParametre* p) { parametres_.emplace_back(p); }
  std::vector<std::unique_ptr<TCustomParametre>> parametres_;
};

// The keys present in a received change overwrite the record's values; a
// cardinal for a one-byte enumeration is narrowed to its low byte.
struct TLectureChangement {
  const TDictionnaireParametres& p;
  void Booleen(const char* cle, bool, bool& v) const { p.ChercherBooleen(cle, v); }
  void Chaine(const char* cle, const std::string&, std::string& v) const { p.ChercherChaine(cle, v); }
  void Cardinal(const char* cle, uint32_t, uint32_t& v) const { p.ChercherCardinal(cle, v); }
  template <class E>
  void Enumere(const char* cle, E, E& v) const {
    uint32_t c = 0;
    // The value changes only when the key was found, otherwise the 0 in c would overwrite it. A
    // cardinal of 258 becomes 2.
    if (p.ChercherCardinal(cle, c)) v = static_cast<E>(static_cast<uint8_t>(c));
  }
  void Entier(const char* cle, int32_t, int32_t& v) const { p.ChercherInteger(cle, v); }
  void Temps(const char* cle, TDateTime, TDateTime& v) const { p.ChercherDateTime(cle, v); }
};

// The change keys of each group, in their order: the visitor sees the value
// before and after.
template <class V>
void Cles(V& v, const TParametresExportAutoVornexa& a, TParametresExportAutoVornexa& n) {
  // A field left out of its Cles would be neither compared, sent nor applied. Keys such as AC and
  // REP repeat from group to group, and the change index tells the groups apart.
  v.Booleen("AC", a.Actif, n.Actif);
  v.Chaine("REP", a.Repertoire, n.Repertoire);
  v.Enumere("FR", a.Frequence, n.Frequence);
  v.Enumere("GG", a.GestionGroupe, n.GestionGroupe);
  v.Temps("H", a.Heure, n.Heure);
  v.Entier("INT", a.Intervalle, n.Intervalle);
}
template <class V>
void Cles(V& v, const TypeParametresSauvegarde& a, TypeParametresSauvegarde& n) {
  v.Booleen("AC", a.Active, n.Active);
  v.Cardinal("FREQ", a.Frequence, n.Frequence);
  v.Chaine("REP", a.Repertoire, n.Repertoire);
  v.Temps("DATE", a.DateProchaine, n.DateProchaine);
}
template <class V>
void Cles(V& v, const TypeParametresArchivage& a, TypeParametresArchivage& n) {
  v.Booleen("AC", a.Active, n.Active);
  v.Temps("H", a.Heure, n.Heure);
  v.Cardinal("NB", a.NombreArchives, n.NombreArchives);
  v.Chaine("REP", a.Repertoire, n.Repertoire);
  v.Temps("DATE", a.DateProchaine, n.DateProchaine);
  // The spelling is part of what is exchanged: Ext here, EXT for the extension of the ASCII
  // export.
  v.Booleen("Ext", a.AvecFichierExterne, n.AvecFichierExterne);
}
template <class V>
void Cles(V& v, const TParametresExportAutoASCII& a, TParametresExportAutoASCII& n) {
  v.Booleen("AC", a.Actif, n.Actif);
  v.Chaine("REP", a.Repertoire, n.Repertoire);
  v.Chaine("NF", a.NomFichier, n.NomFichier);
  v.Chaine("EXT", a.Extension, n.Extension);
  v.Enumere("FR", a.Frequence, n.Frequence);
  v.Temps("H", a.Heure, n.Heure);
  v.Entier("INT", a.Intervalle, n.Intervalle);
}
template <class V>
void Cles(V& v, const TParametresImportAutoASCII& a, TParametresImportAutoASCII& n) {
  v.Booleen("AC", a.Actif, n.Actif);
  v.Chaine("REP", a.Repertoire, n.Repertoire);
  v.Enumere("FR", a.Frequence, n.Frequence);
  v.Temps("H", a.Heure, n.Heure);
  v.Entier("INT", a.Intervalle, n.Intervalle);
}
template <class V>
void Cles(V& v, const TParametresExportAutoSQL& a, TParametresExportAutoSQL& n) {
  v.Booleen("AC", a.Actif, n.Actif);
  v.Chaine("REP", a.Repertoire, n.Repertoire);
  v.Enumere("FR", a.Frequence, n.Frequence);
  v.Temps("H", a.Heure, n.Heure);
  v.Entier("INT", a.Intervalle, n.Intervalle);
  v.Enumere("FO", a.Format, n.Format);
  v.Chaine("FI", a.NomFichier, n.NomFichier);
}

// Nothing when no value differs; otherwise keep for rollback, take the
// record, send the changes (whether local or not).
template <class R>
void ChangerGroupe(TParametresBase& ensemble, R& champ, const R& valeur, int32_t index) {
  TChangementsGroupe c;
  // Cles takes its second record as modifiable because TLectureChangement writes into it;
  // comparing changes nothing, but a const argument still needs this copy.
  R copie = valeur;
  Cles(c, champ, copie);
  if (c.Vide()) return;
  // champ lies inside the set, so the rollback copy must be made before it is overwritten. With an
  // interval going from 12 to 6 and nothing else changed, one parameter INT = 6 is sent.
  ensemble.MemoriserPourAnnulation();
  champ = valeur;
  ensemble.EnvoyerModification(index, c.Detacher());
}

// The group's current record with the received keys, to its setter.
template <class R, class F>
void AppliquerGroupe(const TDictionnaireParametres& p, const R& actuel, F setter) {
  // Keys that were not sent keep the current value, so a change may carry a single key of the
  // group. The setter compares again, and a change that repeats the present values does nothing.
  R g = actuel;
  const TLectureChangement l{p};
  Cles(l, actuel, g);
  setter(g);
}
// Separate from LireValeur because an enumeration cannot bind to its integer references. The byte
// is taken without a range check, so the name functions must have an answer for unknown values.
template <class E>
void LireEnumere(IFormatter* r, E& v) {
  uint8_t o = 0;
  VerifierLecture(r->LireOctet(o));
  v = static_cast<E>(o);
}

// The type of the field picks the overload and with it the encoding expected in the stream:
// changing a field's type in a record changes the stored form. Times go to the double overload.
void LireValeur(IFormatter* r, bool& v) { VerifierLecture(r->LireBooleen(v)); }
void LireValeur(IFormatter* r, std::string& v) { VerifierLecture(r->LireChaine(v)); }
void LireValeur(IFormatter* r, uint32_t& v) { VerifierLecture(r->LireCardinal(v)); }
void LireValeur(IFormatter* r, int32_t& v) { VerifierLecture(r->LireInteger(v)); }
void LireValeur(IFormatter* r, double& v) { VerifierLecture(r->LireDouble(v)); }

void Rogner(std::string& texte) { TMethodesChaine::SupprimerEspaces(texte); }

// The folder of the base file, without its final "/" (the root keeps it).
std::string DossierBase(const std::string& fichier) {
  std::string d = PrefixeDossier(fichier);
  // The size test also protects pop_back from an empty text. The folder of /srv/ecole/base.dat
  // goes from /srv/ecole/ to /srv/ecole.
  if (d.size() > 1) d.pop_back();
  return d;
}

std::string NomSansExtension(const std::string& fichier) {
  std::string n = NomDe(fichier);
  // Cuts at the last dot: a.2.dat gives a.2, and a name without a dot stays whole.
  const size_t point = n.rfind('.');
  if (point != std::string::npos) n.erase(point);
  return n;
}

// Hours (or minutes), 24 hours and more counting as one day.
TDateTime Periode(uint32_t nombre, bool minutes) {
  // A result of 1.0 is one day: 6 hours give 6 / 24 = 0.25, 24 and 48 hours both give 1.0. Minutes
  // have no such ceiling. The cast keeps the fraction.
  if (minutes) return static_cast<double>(nombre) / MinutesParJour;
  return nombre > 23 ? 1.0 : static_cast<double>(nombre) / HeuresParJour;
}

void LireVornexa(IFormatter* r, const TypeVersion& v, TParametresExportAutoVornexa& g) {
  if (VersionInferieureAuxNumeros(v, 5, 0, 4, 0, 3)) return;
  LireValeur(r, g.Repertoire);
  LireValeur(r, g.Actif);
  LireEnumere(r, g.Frequence);
  LireValeur(r, g.Heure);
  LireValeur(r, g.Intervalle);
  if (VersionInferieureAuxNumeros(v, 6, 0, 5, 0, 3)) {
    g.GestionGroupe = GGEP_ConservationDansListeGroupe;
  } else {
    LireEnumere(r, g.GestionGroupe);
  }
}

void LireSauvegarde(IFormatter* r, TypeParametresSauvegarde& g) {
  LireValeur(r, g.Active);
  LireValeur(r, g.Frequence);
  LireValeur(r, g.Repertoire);
  LireValeur(r, g.DateProchaine);
  Rogner(g.Repertoire);
  // Periode turns 0 into no delay at all, so a stored 0 is raised to 1.
  if (g.Frequence == 0) g.Frequence = 1;
}

void LireArchivage(IFormatter* r, const TypeVersion& v, TypeParametresArchivage& g) {
  LireValeur(r, g.Active);
  LireValeur(r, g.Heure);
  LireValeur(r, g.NombreArchives);
  LireValeur(r, g.Repertoire);
  LireValeur(r, g.DateProchaine);
  if (VersionInferieureAuxNumeros(v, 7, 0, 0, 0, 3)) {
    g.AvecFichierExterne = false;
  } else {
    LireValeur(r, g.AvecFichierExterne);
  }
  Rogner(g.Repertoire);
}

void LireSauvegardeLocale(IFormatter* r, TParametresSauvegardeLocale& g) {
  // The folder comes before the frequency here, the reverse of LireSauvegarde; the order must
  // follow that of Ecrire. The folder is not trimmed.
  LireValeur(r, g.Active);
  LireValeur(r, g.Repertoire);
  LireValeur(r, g.Frequence);
  LireValeur(r, g.DateProchaine);
}

}  // namespace

const char* NomFrequenceImportExport(uint8_t frequence) {
  switch (frequence) {
    case FE_Fermeture: return "FE_Fermeture";
    case FE_Enregistrement: return "FE_Enregistrement";
    case FE_HeureFixe: return "FE_HeureFixe";
    case FE_IntervalleRegulier: return "FE_IntervalleRegulier";
    default: return "";
  }
}

const char* NomGestionGroupeExportVersVornexa(uint8_t gestion) {
  switch (gestion) {
    case GGEP_Suppression: return "GGEP_Suppression";
    case GGEP_ConservationDansListeGroupe: return "GGEP_ConservationDansListeGroupe";
    default: return "";
  }
}

// Without a base the major number is the highest there is, so each version test finds the data
// recent enough and the full layout, the one Ecrire writes, is expected.
TypeVersion TParametresParametresTaches::VersionLue() const {
  if (Base()) return Base()->VersionBase();
  TypeVersion v;
  v.Majeur = 0xFFFFFFFF;
  return v;
}

void TParametresParametresTaches::InitialiserValeurs() {
  // Read once, so that the three next dates start from the same instant.
  const TDateTime maintenant = MaintenantParametres();
  const TDateTime huit = EncoderTemps(8, 0, 0, 0);
  const TDateTime dixHuit = EncoderTemps(18, 0, 0, 0);
  const std::string fichier = Base() ? Base()->GetNomFichier() : std::string();

  v_.Vornexa = {std::string(), false, FE_Fermeture, dixHuit, 12, GGEP_ConservationDansListeGroupe};
  v_.ExportASCII = {std::string(), "EXPAUTO_CRS", ".TXT", false, FE_Fermeture, dixHuit, 12};
  v_.ImportASCII = {std::string(), false, FE_Fermeture, dixHuit, 12};

  TypeParametresSauvegarde& s = v_.Sauvegarde;
  s.Active = true;
  s.Frequence = 4;
  // DossierBase has removed the final slash and nothing adds one here, so a separator must come
  // from the translated text.
  s.Repertoire =
      DossierBase(fichier) + Traduire("EcrArchivageEtSauvegardeRepSauvegarde", 0) + NomSansExtension(fichier);
  s.DateProchaine = maintenant + Periode(s.Frequence, false);

  TypeParametresArchivage& a = v_.Archivage;
  a.Active = true;
  a.AvecFichierExterne = false;
  a.Heure = huit;
  a.NombreArchives = 15;
  a.Repertoire = DossierBase(fichier) + Traduire("EcrArchivageEtSauvegardeRepArchive", 0) + NomSansExtension(fichier);
  // The whole part of a time is its day, so floor gives midnight today and the sum 8:00 today. At
  // 7:00 that stands; at 10:00 it is past and becomes tomorrow at 8:00. At 8:00 to the millisecond
  // it also moves on, which is why equality is tested apart from the comparison.
  a.DateProchaine = std::floor(maintenant) + huit;
  if (!TempsDifferents(a.DateProchaine, maintenant) || a.DateProchaine < maintenant) a.DateProchaine += 1;

  TParametresSauvegardeLocale& l = v_.SauvegardeLocale;
  l.Active = true;
  l.Repertoire = PrefixeDossier(fichier);
  l.Frequence = 0;
  static constexpr uint32_t kHeuresParCode[] = {2, 4, 6, 12, 24};
  // This frequency is a code and not a count of hours: 1 to 5 mean 2, 4, 6, 12 and 24 hours,
  // another value means 1. The 0 set above puts the next date one hour ahead, or one minute when
  // the debug option is on.
  const uint32_t periode = l.Frequence >= 1 && l.Frequence <= 5 ? kHeuresParCode[l.Frequence - 1] : 1;
  l.DateProchaine = maintenant + Periode(periode, OptionsDebug().SauvegardeEnMinutes);

  v_.ExportSQL = {std::string(), false, FE_Fermeture, dixHuit, 12, FSSQL_Aucun, "_TQ_SQL.SQL"};
}

// ---------------------------------------------------------------- stored form

void TParametresParametresTaches::Ecrire(IFormatter* w) {
  // Trimmed in v_ itself, so the values in memory match what LireSauvegarde and LireArchivage will
  // read back. Writing the set can therefore change it.
  Rogner(v_.Sauvegarde.Repertoire);
  Rogner(v_.Archivage.Repertoire);
  TParametresBase::Ecrire(w);
  const TParametresExportAutoVornexa& vx = v_.Vornexa;
  w->EcrireChaine(vx.Repertoire);
  w->EcrireBooleen(vx.Actif);
  w->EcrireOctet(vx.Frequence);
  w->EcrireDouble(vx.Heure);
  w->EcrireInteger(vx.Intervalle);
  w->EcrireOctet(vx.GestionGroupe);
  // LireCanari expects a marker at this very place. The first three groups are each closed by one;
  // the later groups follow each other without.
  EcrireCanari(w);
  const TypeParametresSauvegarde& s = v_.Sauvegarde;
  w->EcrireBooleen(s.Active);
  w->EcrireCardinal(s.Frequence);
  w->EcrireChaine(s.Repertoire);
  w->EcrireDouble(s.DateProchaine);
  EcrireCanari(w);
  const TypeParametresArchivage& a = v_.Archivage;
  w->EcrireBooleen(a.Active);
  w->EcrireDouble(a.Heure);
  w->EcrireCardinal(a.NombreArchives);
  w->EcrireChaine(a.Repertoire);
  w->EcrireDouble(a.DateProchaine);
  w->EcrireBooleen(a.AvecFichierExterne);
  EcrireCanari(w);
  const TParametresExportAutoASCII& ea = v_.ExportASCII;
  w->EcrireChaine(ea.Repertoire);
  w->EcrireChaine(ea.NomFichier);
  w->EcrireChaine(ea.Extension);
  w->EcrireBooleen(ea.Actif);
  w->EcrireOctet(ea.Frequence);
  w->EcrireDouble(ea.Heure);
  w->EcrireInteger(ea.Intervalle);
  const TParametresImportAutoASCII& ia = v_.ImportASCII;
  w->EcrireChaine(ia.Repertoire);
  w->EcrireBooleen(ia.Actif);
  w->EcrireOctet(ia.Frequence);
  w->EcrireDouble(ia.Heure);
  w->EcrireInteger(ia.Intervalle);
  const TParametresSauvegardeLocale& l = v_.SauvegardeLocale;
  w->EcrireBooleen(l.Active);
  w->EcrireChaine(l.Repertoire);
  w->EcrireCardinal(l.Frequence);
  w->EcrireDouble(l.DateProchaine);
  const TParametresExportAutoSQL& q = v_.ExportSQL;
  w->EcrireChaine(q.Repertoire);
  w->EcrireBooleen(q.Actif);
  w->EcrireOctet(q.Frequence);
  w->EcrireDouble(q.Heure);
  w->EcrireInteger(q.Intervalle);
  w->EcrireOctet(q.Format);
  w->EcrireChaine(q.NomFichier);
}

void TParametresParametresTaches::Lire(IFormatter* r) {
  TParametresBase::Lire(r);
  const TypeVersion v = VersionLue();
  TValeurs lu = v_;
  LireVornexa(r, v, lu.Vornexa);
  // The marker is read even when LireVornexa found no block for its version.
  LireCanari(r);
  LireSauvegarde(r, lu.Sauvegarde);
  LireCanari(r);
  LireArchivage(r, v, lu.Archivage);
  LireCanari(r);
  if (!VersionInferieureAuxNumeros(v, 7, 0, 0, 0, 3)) {
    TParametresExportAutoASCII& ea = lu.ExportASCII;
    LireValeur(r, ea.Repertoire);
    LireValeur(r, ea.NomFichier);
    LireValeur(r, ea.Extension);
    LireValeur(r, ea.Actif);
    LireEnumere(r, ea.Frequence);
    LireValeur(r, ea.Heure);
    LireValeur(r, ea.Intervalle);
    TParametresImportAutoASCII& ia = lu.ImportASCII;
    LireValeur(r, ia.Repertoire);
    LireValeur(r, ia.Actif);
    LireEnumere(r, ia.Frequence);
    LireValeur(r, ia.Heure);
    LireValeur(r, ia.Intervalle);
  }
  if (!VersionInferieureAuxNumeros(v, 7, 0, 7, 0, 3)) {
    LireSauvegardeLocale(r, lu.SauvegardeLocale);
    TParametresExportAutoSQL& q = lu.ExportSQL;
    LireValeur(r, q.Repertoire);
    LireValeur(r, q.Actif);
    LireEnumere(r, q.Frequence);
    LireValeur(r, q.Heure);
    LireValeur(r, q.Intervalle);
    LireEnumere(r, q.Format);
    LireValeur(r, q.NomFichier);
  }
  v_ = std::move(lu);
}

void TParametresParametresTaches::LireBlocSauvegarde(IFormatter* r) {
  // Reads one group alone, without the base part or the markers that Lire handles, so the stream
  // must stand at the group's first field. The copy keeps v_ whole if a read throws.
  TypeParametresSauvegarde g = v_.Sauvegarde;
  LireSauvegarde(r, g);
  v_.Sauvegarde = std::move(g);
}

void TParametresParametresTaches::LireBlocArchivage(IFormatter* r) {
  TypeParametresArchivage g = v_.Archivage;
  LireArchivage(r, VersionLue(), g);
  v_.Archivage = std::move(g);
}

void TParametresParametresTaches::LireBlocSauvegardeLocale(IFormatter* r) {
  // There is no version test here: the caller must know that the stream holds the group, which
  // Lire decides with 7.0.7.0.
  TParametresSauvegardeLocale g = v_.SauvegardeLocale;
  LireSauvegardeLocale(r, g);
  v_.SauvegardeLocale = std::move(g);
}

void TParametresParametresTaches::LireBlocExportationVornexa(IFormatter* r) {
  TParametresExportAutoVornexa g = v_.Vornexa;
  LireVornexa(r, VersionLue(), g);
  v_.Vornexa = std::move(g);
}

// ---------------------------------------------------------------- group setters

void TParametresParametresTaches::SetParametresExportationVornexa(const TParametresExportAutoVornexa& n) {
  // The index names the group for the receiver and must be the case that calls this setter in
  // AppliquerModification.
  ChangerGroupe(*this, v_.Vornexa, n, kIndexVornexa);
}
void TParametresParametresTaches::SetParametresSauvegardeServeur(const TypeParametresSauvegarde& n) {
  ChangerGroupe(*this, v_.Sauvegarde, n, kIndexSauvegardeServeur);
}
void TParametresParametresTaches::SetParametresArchivageServeur(const TypeParametresArchivage& n) {
  ChangerGroupe(*this, v_.Archivage, n, kIndexArchivageServeur);
}
void TParametresParametresTaches::SetParametresExportASCII(const TParametresExportAutoASCII& n) {
  ChangerGroupe(*this, v_.ExportASCII, n, kIndexExportASCII);
}
void TParametresParametresTaches::SetParametresImportASCII(const TParametresImportAutoASCII& n) {
  ChangerGroupe(*this, v_.ImportASCII, n, kIndexImportASCII);
}
void TParametresParametresTaches::SetParametresExportAutoSQL(const TParametresExportAutoSQL& n) {
  ChangerGroupe(*this, v_.ExportSQL, n, kIndexExportSQL);
}

void TParametresParametresTaches::RecopierValeurs(const TParametresBase& source) {
  // The records are copied together, without comparing them or sending a change.
  v_ = MemeClasse<TParametresParametresTaches>(source).v_;
}

// Each case hands over the current record as the ground for the received keys. There is no case
// for the local backup, and an unknown index changes nothing.
void TParametresParametresTaches::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  switch (index) {
    case kIndexVornexa:
      AppliquerGroupe(p, v_.Vornexa, [this](const auto& g) { SetParametresExportationVornexa(g); });
      break;
    case kIndexSauvegardeServeur:
      AppliquerGroupe(p, v_.Sauvegarde, [this](const auto& g) { SetParametresSauvegardeServeur(g); });
      break;
    case kIndexArchivageServeur:
      AppliquerGroupe(p, v_.Archivage, [this](const auto& g) { SetParametresArchivageServeur(g); });
      break;
    case kIndexExportASCII:
      AppliquerGroupe(p, v_.ExportASCII, [this](const auto& g) { SetParametresExportASCII(g); });
      break;
    case kIndexImportASCII:
      AppliquerGroupe(p, v_.ImportASCII, [this](const auto& g) { SetParametresImportASCII(g); });
      break;
    case kIndexExportSQL:
      AppliquerGroupe(p, v_.ExportSQL, [this](const auto& g) { SetParametresExportAutoSQL(g); });
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- SQL

bool TParametresParametresTaches::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  // The names must agree with those that RemplirLigneSQL fills. Enumerations have text columns of
  // 50 for their names, times have date columns, and the local backup has none.
  t.SetNom(kTableTaches);
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOVORNEXA_REPERTOIRE", 255);
  t.AjouterChamp<TStructureChampBoolean>("EXPORTAUTOVORNEXA_ACTIF");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOVORNEXA_FREQUENCE", 50);
  t.AjouterChamp<TStructureChampDate>("EXPORTAUTOVORNEXA_HEURE");
  t.AjouterChamp<TStructureChampInteger>("EXPORTAUTOVORNEXA_INTERVALLE");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOVORNEXA_GESTIONGP", 50);
  t.AjouterChamp<TStructureChampBoolean>("SAUVSERVEUR_SAUVEGARDEACTIVE");
  t.AjouterChamp<TStructureChampCardinal>("SAUVSERVEUR_FREQUENCESAUV");
  t.AjouterChamp<TStructureChampChaine>("SAUVSERVEUR_REPERTOIRESAUV", 255);
  t.AjouterChamp<TStructureChampDate>("SAUVSERVEUR_DATEPROCHAINESAUV");
  t.AjouterChamp<TStructureChampBoolean>("ARCHSERVEUR_ARCHIVAGEACTIF");
  t.AjouterChamp<TStructureChampDate>("ARCHSERVEUR_HEUREARCHIVAGE");
  t.AjouterChamp<TStructureChampCardinal>("ARCHSERVEUR_NOMBREARCHIVES");
  t.AjouterChamp<TStructureChampChaine>("ARCHSERVEUR_REPERTOIREARCH", 255);
  t.AjouterChamp<TStructureChampDate>("ARCHSERVEUR_DATEPROCHAINARCH");
  t.AjouterChamp<TStructureChampBoolean>("ARCHSERVEUR_AVECFICHIEREXTERNE");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOASCII_REPERTOIRE", 255);
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOASCII_NOMFICHIER", 255);
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOASCII_EXTENSION", 255);
  t.AjouterChamp<TStructureChampBoolean>("EXPORTAUTOASCII_ACTIF");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOASCII_FREQUENCE", 50);
  t.AjouterChamp<TStructureChampDate>("EXPORTAUTOASCII_HEURE");
  t.AjouterChamp<TStructureChampInteger>("EXPORTAUTOASCII_INTERVALLE");
  t.AjouterChamp<TStructureChampChaine>("IMPORTAUTOASCII_REPERTOIRE", 255);
  t.AjouterChamp<TStructureChampBoolean>("IMPORTAUTOASCII_ACTIF");
  t.AjouterChamp<TStructureChampChaine>("IMPORTAUTOASCII_FREQUENCE", 50);
  t.AjouterChamp<TStructureChampDate>("IMPORTAUTOASCII_HEURE");
  t.AjouterChamp<TStructureChampInteger>("IMPORTAUTOASCII_INTERVALLE");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOSQL_REPERTOIRE", 255);
  t.AjouterChamp<TStructureChampBoolean>("EXPORTAUTOSQL_ACTIF");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOSQL_FREQUENCE", 50);
  t.AjouterChamp<TStructureChampDate>("EXPORTAUTOSQL_HEURE");
  t.AjouterChamp<TStructureChampInteger>("EXPORTAUTOSQL_INTERVALLE");
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOSQL_FORMAT", 50);
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOSQL_NOMFICHIER", 255);
  t.AjouterChamp<TStructureChampChaine>("EXPORTAUTOSQL_EXTENTION", 255);
  return true;
}

// The row number is ignored: whatever it is, the row gets the same values. Times go out as day
// counts through Reel, enumerations through their name functions.
void TParametresParametresTaches::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  const TParametresExportAutoVornexa& vx = v_.Vornexa;
  r.Chaine("EXPORTAUTOVORNEXA_REPERTOIRE", vx.Repertoire);
  r.Booleen("EXPORTAUTOVORNEXA_ACTIF", vx.Actif);
  r.Chaine("EXPORTAUTOVORNEXA_FREQUENCE", NomFrequenceImportExport(vx.Frequence));
  r.Reel("EXPORTAUTOVORNEXA_HEURE", vx.Heure);
  r.Entier("EXPORTAUTOVORNEXA_INTERVALLE", vx.Intervalle);
  r.Chaine("EXPORTAUTOVORNEXA_GESTIONGP", NomGestionGroupeExportVersVornexa(vx.GestionGroupe));
  const TypeParametresSauvegarde& s = v_.Sauvegarde;
  r.Booleen("SAUVSERVEUR_SAUVEGARDEACTIVE", s.Active);
  r.Cardinal("SAUVSERVEUR_FREQUENCESAUV", s.Frequence);
  r.Chaine("SAUVSERVEUR_REPERTOIRESAUV", s.Repertoire);
  r.Reel("SAUVSERVEUR_DATEPROCHAINESAUV", s.DateProchaine);
  const TypeParametresArchivage& a = v_.Archivage;
  r.Booleen("ARCHSERVEUR_ARCHIVAGEACTIF", a.Active);
  r.Reel("ARCHSERVEUR_HEUREARCHIVAGE", a.Heure);
  r.Cardinal("ARCHSERVEUR_NOMBREARCHIVES", a.NombreArchives);
  r.Chaine("ARCHSERVEUR_REPERTOIREARCH", a.Repertoire);
  r.Reel("ARCHSERVEUR_DATEPROCHAINARCH", a.DateProchaine);
  r.Booleen("ARCHSERVEUR_AVECFICHIEREXTERNE", a.AvecFichierExterne);
  const TParametresExportAutoASCII& ea = v_.ExportASCII;
  r.Chaine("EXPORTAUTOASCII_REPERTOIRE", ea.Repertoire);
  r.Chaine("EXPORTAUTOASCII_NOMFICHIER", ea.NomFichier);
  r.Chaine("EXPORTAUTOASCII_EXTENSION", ea.Extension);
  r.Booleen("EXPORTAUTOASCII_ACTIF", ea.Actif);
  r.Chaine("EXPORTAUTOASCII_FREQUENCE", NomFrequenceImportExport(ea.Frequence));
  r.Reel("EXPORTAUTOASCII_HEURE", ea.Heure);
  r.Entier("EXPORTAUTOASCII_INTERVALLE", ea.Intervalle);
  const TParametresImportAutoASCII& ia = v_.ImportASCII;
  r.Chaine("IMPORTAUTOASCII_REPERTOIRE", ia.Repertoire);
  r.Booleen("IMPORTAUTOASCII_ACTIF", ia.Actif);
  r.Chaine("IMPORTAUTOASCII_FREQUENCE", NomFrequenceImportExport(ia.Frequence));
  r.Reel("IMPORTAUTOASCII_HEURE", ia.Heure);
  r.Entier("IMPORTAUTOASCII_INTERVALLE", ia.Intervalle);
  const TParametresExportAutoSQL& q = v_.ExportSQL;
  r.Chaine("EXPORTAUTOSQL_REPERTOIRE", q.Repertoire);
  r.Booleen("EXPORTAUTOSQL_ACTIF", q.Actif);
  r.Chaine("EXPORTAUTOSQL_FREQUENCE", NomFrequenceImportExport(q.Frequence));
  r.Reel("EXPORTAUTOSQL_HEURE", q.Heure);
  r.Entier("EXPORTAUTOSQL_INTERVALLE", q.Intervalle);
  r.Chaine("EXPORTAUTOSQL_FORMAT", NomFormatSpecifiqueSQL(q.Format));
  r.Chaine("EXPORTAUTOSQL_NOMFICHIER", q.NomFichier);
}

}  // namespace tq
