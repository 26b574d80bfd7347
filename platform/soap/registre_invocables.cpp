/*
 * Holds the SOAP interfaces, the operations of each and the factory that makes the object
 * answering a call. An interface must be registered before it can be given a class; its operations
 * are added through the reference that registration returns. Descriptions and operations sit
 * behind unique_ptr, so a reference to one stays valid while the vectors grow, until its interface
 * is removed or replaced.
 */
#include "platform/soap/registre_invocables.h"

#include <algorithm>

namespace tq {

namespace detail_soap {

void ClasseIncompatible(const std::string& operation) {
  throw ERemotableException("La classe enregistrée n'implémente pas l'opération " + operation);
}

}  // namespace detail_soap

void TDescriptionInterface::PartiesIncorrectes(const std::string& nom) {
  throw Exception("Opération " + nom + " : les noms des parties ne correspondent pas aux paramètres");
}

TDescriptionOperation& TDescriptionInterface::Inserer(std::unique_ptr<TDescriptionOperation> op) {
  // The index stored is the place the operation is about to take: 0 for the first, 1 for the
  // second. A duplicate name throws before operations_ is touched, so every index in the map keeps
  // pointing at its own operation.
  if (!parNom_.emplace(op->Nom, operations_.size()).second)
    throw Exception("Opération " + op->Nom + " déjà décrite dans " + Nom);
  operations_.push_back(std::move(op));
  return *operations_.back();
}

const TDescriptionOperation* TDescriptionInterface::ChercherOperation(std::string_view nom) const {
  const auto it = parNom_.find(std::string(nom));
  return it == parNom_.end() ? nullptr : operations_[it->second].get();
}

TDescriptionInterface& TRegistreInvocables::RegistrerInterface(std::string nom, std::string espace,
                                                               std::string encodage) {
  // Must run before nom is moved from below. A replaced interface goes to the end of the order,
  // and references to its old description dangle.
  DesenregistrerInterface(nom);
  interfaces_.push_back(std::make_unique<TEntree>(
      TEntree{TDescriptionInterface(std::move(nom), std::move(espace), std::move(encodage)), nullptr}));
  return interfaces_.back()->Description;
}

TRegistreInvocables::TEntree* TRegistreInvocables::Entree(std::string_view interface) {
  for (auto& e : interfaces_)
    if (e->Description.Nom == interface) return e.get();
  return nullptr;
}

const TRegistreInvocables::TEntree* TRegistreInvocables::Entree(const TDescriptionInterface& interface) const {
  // Compares addresses, not names: a description this registry does not own gives null even if its
  // name is registered here.
  for (const auto& e : interfaces_)
    if (&e->Description == &interface) return e.get();
  return nullptr;
}

void TRegistreInvocables::DefinirClasse(std::string_view interface, TFabrique fabrique) {
  TEntree* e = Entree(interface);
  if (!e) throw Exception("Interface " + std::string(interface) + " non enregistrée");
  e->Fabrique = std::move(fabrique);
}

bool TRegistreInvocables::DesenregistrerClasse(std::string_view interface) {
  TEntree* e = Entree(interface);
  if (!e || !e->Fabrique) return false;
  // Only the factory goes; the description and its operations stay, and DefinirClasse can set
  // another class later.
  e->Fabrique = nullptr;
  return true;
}

bool TRegistreInvocables::DesenregistrerInterface(std::string_view interface) {
  const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                               [&](const auto& e) { return e->Description.Nom == interface; });
  if (it == interfaces_.end()) return false;
  interfaces_.erase(it);
  return true;
}

bool TRegistreInvocables::AClasse(std::string_view interface) const {
  for (const auto& e : interfaces_)
    if (e->Description.Nom == interface) return static_cast<bool>(e->Fabrique);
  return false;
}

TDescriptionInterface* TRegistreInvocables::Chercher(std::string_view interface) {
  TEntree* e = Entree(interface);
  return e ? &e->Description : nullptr;
}

const TDescriptionInterface* TRegistreInvocables::ChercherParEspace(std::string_view espace) const {
  for (const auto& e : interfaces_)
    if (e->Description.EspaceDeNoms == espace) return &e->Description;
  return nullptr;
}

std::unique_ptr<TInvokableClass> TRegistreInvocables::Creer(const TDescriptionInterface& interface) const {
  const TEntree* e = Entree(interface);
  // Null covers both a description from elsewhere and an interface still without a class.
  return e && e->Fabrique ? e->Fabrique() : nullptr;
}

}  // namespace tq
