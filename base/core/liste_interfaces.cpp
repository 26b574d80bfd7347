/*
 * Guards a vector of counted references with one mutex, which is not recursive. Item and Copie
 * hand out counted copies, so an object stays alive for the caller even if another thread then
 * removes it. Retirer and Vider move references out under the lock and drop them after it, because
 * a last release may run a destructor that uses this list again.
 */
#include "base/core/liste_interfaces.h"

#include <algorithm>

namespace tq {

TListeInterfaces::~TListeInterfaces() { Vider(); }

int TListeInterfaces::Count() const {
  std::lock_guard<std::mutex> l(verrou_);
  return static_cast<int>(items_.size());
}

Ref<IInterface> TListeInterfaces::Item(int i) const {
  std::lock_guard<std::mutex> l(verrou_);
  if (i < 0 || static_cast<size_t>(i) >= items_.size()) return {};
  return items_[static_cast<size_t>(i)];
}

int TListeInterfaces::Ajouter(IInterface* intf) {
  std::lock_guard<std::mutex> l(verrou_);
  items_.emplace_back(intf);
  return static_cast<int>(items_.size()) - 1;
}

int TListeInterfaces::IndexDe(IInterface* intf) const {
  std::lock_guard<std::mutex> l(verrou_);
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& r) { return r.get() == intf; });
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TListeInterfaces::Retirer(IInterface* intf) {
  Ref<IInterface> retire;  // released after the lock
  std::lock_guard<std::mutex> l(verrou_);
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& r) { return r.get() == intf; });
  if (it == items_.end()) return -1;
  const int i = static_cast<int>(it - items_.begin());
  retire = std::move(*it);
  items_.erase(it);
  return i;
}

void TListeInterfaces::Vider() {
  // Declared outside the inner block so that it is destroyed, releasing the references, once the
  // lock is gone.
  std::vector<Ref<IInterface>> anciens;
  {
    std::lock_guard<std::mutex> l(verrou_);
    anciens.swap(items_);
  }
}

std::vector<Ref<IInterface>> TListeInterfaces::Copie() const {
  std::lock_guard<std::mutex> l(verrou_);
  return items_;
}

}  // namespace tq
