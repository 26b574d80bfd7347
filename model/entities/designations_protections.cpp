/*
 * Reads, writes and compares stored user designations, builds designations from a group name or a
 * user reference, and decides whether a designation may act on a protected article. That decision
 * asks the user base and a callback from the caller, which knows the article's list.
 */
#include "model/entities/designations_protections.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/resultats/chainage_erreurs.h"
#include "net/utilisateurs/base_utilisateurs.h"
#include "replica/base/net_xi_tq.h"

namespace tq {

void LireDesignationStockee(const uint8_t* stocke, TypeDesignationUtilisateur& designation, const TNetXiTQ& table,
                            TErreur*& erreurs) {
  TypeDesignationCompacte compacte;
  std::memcpy(compacte.data(), stocke, compacte.size());
  ChainerErreurFmt(CompacteVersDesignation(compacte, designation), erreurs,
                   "Erreur conversion déserialisation %s (%s)", {table.Nom(), table.NomClasse()});
}

void EcrireDesignationStockee(const TypeDesignationUtilisateur& designation, uint8_t* stocke, const TNetXiTQ& table,
                              TErreur*& erreurs) {
  TypeDesignationCompacte compacte;
  ChainerErreurFmt(DesignationVersCompacte(designation, compacte), erreurs, "Erreur conversion sérialisation %s",
                   {table.Nom()});
  std::memcpy(stocke, compacte.data(), compacte.size());
}

void LireDesignationAncienne(const uint8_t* stocke, uint16_t longueur, TypeDesignationUtilisateur& designation,
                             const TNetXiTQ& table, TErreur*& erreurs) {
  // A view on the stored bytes, without a copy: stocke[1] is the length, bounded by longueur so
  // that a larger value cannot run past the name field.
  const std::string_view nom(reinterpret_cast<const char*>(stocke + 2), std::min<uint16_t>(stocke[1], longueur));
  ChainerErreurFmt(CreerDesignationDepuisNom(stocke[0], nom, designation), erreurs,
                   "Erreur conversion déserialisation %s (%s)", {table.Nom(), table.NomClasse()});
}

int ComparerDesignationsChamp(const void* a, const void* b, uint32_t) {
  return ComparerDesignationsUtilisateur(*static_cast<const TypeDesignationUtilisateur*>(a),
                                         *static_cast<const TypeDesignationUtilisateur*>(b));
}

TypeDesignationUtilisateur DesignationDeGroupe(std::string_view nom) {
  TypeDesignationUtilisateur d;
  SetNomGroupeDesignation(d, nom);
  return d;
}

// The kind is set to User, which is what makes EstDesignationAccreditee apply its user tests to
// the result.
TypeDesignationUtilisateur DesignationDeReference(const TypeReferenceUtilisateur& reference) {
  TypeDesignationUtilisateur d;
  d.Genre = TypeGenreAdministre::User;
  AffecterReferenceDansDesignation(d, reference);
  return d;
}

TypeReferenceUtilisateur ReferenceUtilisateurCourant() {
  TypeReferenceUtilisateur r;
  AffecterReferenceUtilisateur(r, BaseUtilisateurs().GetIdentifiantUtilisateurCourant());
  return r;
}

// The tests run in order and the first success ends them. A group can pass just by being listed
// itself, since the other three tests require a user.
bool EstDesignationAccreditee(const TypeDesignationUtilisateur& designation,
                              const TypeReferenceUtilisateur& proprietaire, TRoutineDesignationListee listee,
                              const void* contexte) {
  const bool utilisateur = designation.Genre == TypeGenreAdministre::User;
  TBaseUtilisateurs& utilisateurs = BaseUtilisateurs();
  const TypeIdentifiantCrypte& identifiant = designation.Reference.Identifiant;
  if (utilisateur && utilisateurs.EstUtilisateurSansRestriction(identifiant)) return true;
  // The text test keeps an empty reference from matching an empty owner, which would make nobody
  // the owner of an article without one.
  if (utilisateur && !ConvertirReferenceUtilisateurEnTexte(designation.Reference).empty() &&
      EstDesignationDeUtilisateur(designation, proprietaire))
    return true;
  if (listee(contexte, designation)) return true;
  // The order of these operands matters: the assignment test makes the matching group current in
  // the user base, and Groupe() is read after it. The callback is then asked a second time, with
  // that group in place of the user.
  return utilisateur &&
         utilisateurs.EstIdentifiantAffecteAuProfilServeur(identifiant, utilisateurs.GetNumeroProfilServeurCourant()) &&
         listee(contexte, DesignationDeGroupe(utilisateurs.Groupe()->Nom.Vue()));
}

}  // namespace tq
