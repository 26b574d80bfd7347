/*
 * Reads and writes string and integer settings in the machine and user hives, converting between
 * the callers' code page 1252 and the store's UTF-8. Each access ends in LireValeur or
 * EcrireValeur, which record the error state; the layers above only pack or unpack the value and
 * choose the hive and racine_. Operations on both hives make two such calls one after the other,
 * so the error state left behind describes the second.
 */
#include "base/systeme/registre.h"

#include "base/text/conversion.h"

namespace tq {

namespace {

std::string Guillemets(const std::string& s) { return "\"" + s + "\""; }

// Type tells which member counts; the 0 merely fills the integer one.
TValeurRegistre Chaine(const std::string& texte) {
  return {TTypeValeurRegistre::Chaine, Cp1252VersUtf8(texte), 0};
}
TValeurRegistre ValeurEntiere(int32_t e) { return {TTypeValeurRegistre::Entier, "", e}; }

}  // namespace

// Only the arguments given to the store are converted. The error texts quote chemin and nom as
// received, so they stay in the callers' code page.
bool TErreurRegistre::LireValeur(TRucheRegistre ruche, const std::string& chemin, const std::string& nom,
                                 TTypeValeurRegistre type, TValeurRegistre& valeur) {
  EffacerErreur();
  TLectureRegistre l = LireValeurRegistre(ruche, Cp1252VersUtf8(chemin), Cp1252VersUtf8(nom), valeur);
  if (l == TLectureRegistre::CleAbsente) {
    erreur_ = true;
    texteErreur_ = ChargerRessource(VCLRegis_RS_OpenKey) + Guillemets(chemin);
    return false;
  }
  // A value of the other type is as good as missing.
  if (l == TLectureRegistre::ValeurAbsente || valeur.Type != type) {
    erreur_ = true;
    // With the default texts, nom X under path A\B gives: Key "X" not found in path "A\B".
    texteErreur_ = ChargerRessource(VCLRegis_RS_Key) + Guillemets(nom) +
                   ChargerRessource(VCLRegis_RS_NotFoundInPath) + Guillemets(chemin);
    return false;
  }
  // Converted only once the type is known to match, and only for strings, since an integer value
  // has no text to convert.
  if (type == TTypeValeurRegistre::Chaine) valeur.Texte = Utf8VersCp1252(valeur.Texte);
  return true;
}

bool TErreurRegistre::EcrireValeur(TRucheRegistre ruche, const std::string& chemin, const std::string& nom,
                                   const TValeurRegistre& valeur) {
  EffacerErreur();
  TEcritureRegistre e = EcrireValeurRegistre(ruche, Cp1252VersUtf8(chemin), Cp1252VersUtf8(nom), valeur);
  if (e == TEcritureRegistre::Ecrite) return true;
  erreur_ = true;
  // CleImpossible concerns the key, so the text names the path alone; any other failure concerns
  // the value and names path and value.
  texteErreur_ = e == TEcritureRegistre::CleImpossible
                     ? ChargerRessource(VCLRegis_RS_CreateKey) + Guillemets(chemin)
                     : ChargerRessource(VCLRegis_RS_SetValue) + Guillemets(chemin) +
                           ChargerRessource(VCLRegis_RS_SetValueKey) + Guillemets(nom);
  return false;
}

// Reads into a local value because LireValeur may have filled it before refusing its type; valeur
// is assigned on success only.
void TRegistre::LireChaineCle(TRucheRegistre ruche, const std::string& chemin, std::string& valeur,
                              const std::string& nom) {
  TValeurRegistre v;
  if (LireValeur(ruche, chemin, nom, TTypeValeurRegistre::Chaine, v)) valeur = v.Texte;
}

void TRegistre::LireEntierCle(TRucheRegistre ruche, const std::string& chemin, int32_t& valeur,
                              const std::string& nom) {
  TValeurRegistre v;
  if (LireValeur(ruche, chemin, nom, TTypeValeurRegistre::Entier, v)) valeur = v.Entier;
}

// The outcome is not returned: a caller that needs it asks Erreur() before the next operation
// clears it.
void TRegistre::EcrireChaineCle(TRucheRegistre ruche, const std::string& chemin, const std::string& texte,
                                const std::string& nom) {
  EcrireValeur(ruche, chemin, nom, Chaine(texte));
}

void TRegistre::EcrireEntierCle(TRucheRegistre ruche, const std::string& chemin, int32_t entier,
                                const std::string& nom) {
  EcrireValeur(ruche, chemin, nom, ValeurEntiere(entier));
}

void TRegistre::LireChaineMachine(const std::string& nom, const std::string& defaut, std::string& texte) {
  texte = defaut;
  LireChaineCle(TRucheRegistre::Machine, racine_, texte, nom);
}

// The by-value parameter doubles as the working variable: it holds the default until a successful
// read replaces it.
int32_t TRegistre::LireEntierMachine(const std::string& nom, int32_t defaut) {
  LireEntierCle(TRucheRegistre::Machine, racine_, defaut, nom);
  return defaut;
}

void TRegistre::LireChaineUtilisateur(const std::string& nom, const std::string& defaut, std::string& texte) {
  texte = defaut;
  LireChaineCle(TRucheRegistre::Utilisateur, racine_, texte, nom);
}

int32_t TRegistre::LireEntierUtilisateur(const std::string& nom, int32_t defaut) {
  LireEntierCle(TRucheRegistre::Utilisateur, racine_, defaut, nom);
  return defaut;
}

void TRegistre::EcrireChaineMachine(const std::string& nom, const std::string& valeur) {
  EcrireChaineCle(TRucheRegistre::Machine, racine_, valeur, nom);
}
void TRegistre::EcrireEntierMachine(const std::string& nom, int32_t valeur) {
  EcrireEntierCle(TRucheRegistre::Machine, racine_, valeur, nom);
}
void TRegistre::EcrireChaineUtilisateur(const std::string& nom, const std::string& valeur) {
  EcrireChaineCle(TRucheRegistre::Utilisateur, racine_, valeur, nom);
}
void TRegistre::EcrireEntierUtilisateur(const std::string& nom, int32_t valeur) {
  EcrireEntierCle(TRucheRegistre::Utilisateur, racine_, valeur, nom);
}

void TRegistre::LireChaine(const std::string& nom, const std::string& defaut, std::string& texte,
                           int priorite) {
  texte = defaut;
  // This return comes before any read, so the error state of the previous operation stays as it
  // was.
  if (priorite != 0 && priorite != 1) return;
  TRucheRegistre d = priorite == 0 ? TRucheRegistre::Machine : TRucheRegistre::Utilisateur;
  TRucheRegistre s = priorite == 0 ? TRucheRegistre::Utilisateur : TRucheRegistre::Machine;
  // The second read wins because a failed one leaves texte alone. With priority 0, machine "A" and
  // user "B" give "B"; without a user value the result is "A", yet Erreur() is then true because
  // the last read failed.
  LireChaineCle(d, racine_, texte, nom);
  LireChaineCle(s, racine_, texte, nom);
}

// Same order as LireChaine: with priority 1, user 5 and machine 8 give 8, and user 5 with no
// machine value gives 5.
int32_t TRegistre::LireEntier(const std::string& nom, int32_t defaut, int priorite) {
  if (priorite != 0 && priorite != 1) return defaut;
  TRucheRegistre d = priorite == 0 ? TRucheRegistre::Machine : TRucheRegistre::Utilisateur;
  TRucheRegistre s = priorite == 0 ? TRucheRegistre::Utilisateur : TRucheRegistre::Machine;
  LireEntierCle(d, racine_, defaut, nom);
  LireEntierCle(s, racine_, defaut, nom);
  return defaut;
}

// Both writes are attempted whatever the first one gives; Erreur() afterwards tells how the
// machine write went.
void TRegistre::EcrireChaine(const std::string& nom, const std::string& valeur) {
  EcrireChaineUtilisateur(nom, valeur);
  EcrireChaineMachine(nom, valeur);
}

void TRegistre::EcrireEntier(const std::string& nom, int32_t valeur) {
  EcrireEntierUtilisateur(nom, valeur);
  EcrireEntierMachine(nom, valeur);
}

}  // namespace tq
