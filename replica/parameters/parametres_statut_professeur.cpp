/*
 * Keeps one boolean and eight integers in v_, and ties the change index, stored order and SQL
 * column of each integer to its array position. The setters call the base's Modifier with the
 * index, and AppliquerModification sends a received index to the same setters. Ecrire and Lire run
 * through the array in the same order, so that order is part of the stored form.
 */
#include "replica/parameters/parametres_statut_professeur.h"

namespace tq {

namespace {

constexpr const char* kTableStatutProfesseur = "TVQ_PARAMETRESBASES_STATUTENS";
// Position i here, in kEntiersParDefaut and in v_.Entiers is one setting, with change index i + 1:
// T3MIN is at position 2, starts at 18450 and changes under index 3.
constexpr const char* kColonnesEntiers[8] = {"APPORTPARDEFAUT", "NBMOISPARDEFAUT", "T3MIN",  "CYCLET1",
                                             "SEUILHSS",        "MAXHSS",          "SEUILHSA", "MAXHSA"};
constexpr int32_t kEntiersParDefaut[8] = {0, 12, 18450, 3, 3500, 300, 143500, 13000};

}  // namespace

void TParametresStatutProfesseur::InitialiserValeurs() {
  v_.ApportEnAnnuel = true;
  for (int i = 0; i < 8; ++i) v_.Entiers[i] = kEntiersParDefaut[i];
}

void TParametresStatutProfesseur::SetApportEnAnnuel(bool valeur) {
  Modifier(v_.ApportEnAnnuel, valeur, 0, [&] {
    return std::vector<TCustomParametre*>{CreerParametreBooleen(valeur, std::string())};
  });
}

void TParametresStatutProfesseur::SetEntier(int32_t index, int32_t valeur) {
  // The index must be 1 to 8, since nothing here checks it: AppliquerModification tests it and the
  // named setters pass constants.
  Modifier(v_.Entiers[index - 1], valeur, index, [&] {
    return std::vector<TCustomParametre*>{CreerParametreInteger(valeur, std::string())};
  });
}

void TParametresStatutProfesseur::RecopierValeurs(const TParametresBase& source) {
  v_ = MemeClasse<TParametresStatutProfesseur>(source).v_;
}

void TParametresStatutProfesseur::AppliquerModification(int32_t index, const TDictionnaireParametres& p) {
  if (index == 0) {
    SetApportEnAnnuel(p.LireBooleen(std::string()));
  } else if (index >= 1 && index <= 8) {
    SetEntier(index, p.LireInteger(std::string()));
  }
}

void TParametresStatutProfesseur::Ecrire(IFormatter* w) {
  TParametresBase::Ecrire(w);
  w->EcrireBooleen(v_.ApportEnAnnuel);
  for (int32_t e : v_.Entiers) w->EcrireInteger(e);
}

void TParametresStatutProfesseur::Lire(IFormatter* r) {
  TParametresBase::Lire(r);
  // Can start blank, since each field is read below.
  TValeurs lu;
  VerifierLecture(r->LireBooleen(lu.ApportEnAnnuel));
  for (int32_t& e : lu.Entiers) VerifierLecture(r->LireInteger(e));
  v_ = lu;
}

bool TParametresStatutProfesseur::DecrireStructureSQL(const TStructuresParNom&, TStructureTable& t) {
  t.SetNom(kTableStatutProfesseur);
  t.AjouterChamp<TStructureChampBoolean>("APPORTENANNUEL");
  for (const char* nom : kColonnesEntiers) t.AjouterChamp<TStructureChampInteger>(nom);
  return true;
}

void TParametresStatutProfesseur::RemplirLigneSQL(TLigneSQL& ligne, uint32_t) {
  TRemplissageLigneSQL r(ligne);
  r.Booleen("APPORTENANNUEL", v_.ApportEnAnnuel);
  for (int i = 0; i < 8; ++i) r.Entier(kColonnesEntiers[i], v_.Entiers[i]);
}

}  // namespace tq
