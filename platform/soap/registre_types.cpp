/*
 * Keeps one entry per C++ type, in registration order, with a map from type to entry beside the
 * owning vector. Adding and removing update both containers together, because the map holds plain
 * pointers into the vector's entries.
 */
#include "platform/soap/registre_types.h"

#include <algorithm>

namespace tq {

TRegistreTypes::TRegistreTypes() {
  const std::string xsd(kEspaceXsd);
  RegistrerBase<std::string>("string", xsd);
  RegistrerBase<bool>("boolean", xsd);
  RegistrerBase<int32_t>("int", xsd);
  RegistrerBase<uint32_t>("unsignedInt", xsd);
  RegistrerBase<uint16_t>("unsignedShort", xsd);
  RegistrerBase<double>("double", xsd);
  RegistrerBase<TDateXsd>("date", xsd);
  RegistrerBase<TDateHeureXsd>("dateTime", xsd);
}

TTypeEnregistre& TRegistreTypes::Ajouter(TTypeEnregistre entree) {
  // Without this, the replaced entry would stay in entrees_ and the search by name would still
  // find it.
  Desenregistrer(entree.Type->Id);
  entrees_.push_back(std::make_unique<TTypeEnregistre>(std::move(entree)));
  TTypeEnregistre* e = entrees_.back().get();
  parType_[e->Type->Id] = e;
  return *e;
}

bool TRegistreTypes::Desenregistrer(std::type_index type) {
  const auto it = parType_.find(type);
  if (it == parType_.end()) return false;
  // Copied out first, since erasing the map node invalidates the iterator.
  const TTypeEnregistre* e = it->second;
  parType_.erase(it);
  entrees_.erase(std::find_if(entrees_.begin(), entrees_.end(), [e](const auto& p) { return p.get() == e; }));
  return true;
}

const TTypeEnregistre* TRegistreTypes::Chercher(std::type_index type) const {
  const auto it = parType_.find(type);
  return it == parType_.end() ? nullptr : it->second;
}

const TTypeEnregistre* TRegistreTypes::Chercher(std::string_view nom, std::string_view espace) const {
  // Two C++ types may share a name and namespace; the first registered wins.
  for (const auto& e : entrees_)
    if (e->Nom == nom && e->EspaceDeNoms == espace) return e.get();
  return nullptr;
}

}  // namespace tq
