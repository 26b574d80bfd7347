// A collector of temporary objects for tests: it keeps what it is handed in
// a list that a test inspects and collects when it wants. Test support only.
#pragma once

#include <algorithm>
#include <vector>

#include "base/core/objet_temporaire.h"

namespace tq {

class TCollecteurEssai : public ICollecteurTemporaires {
 public:
  std::vector<TObject*> objets;
  int ajouts = 0;

  bool AjouterObjet(TObject* o) override {
    if (std::find(objets.begin(), objets.end(), o) != objets.end()) return false;
    objets.push_back(o);
    ++ajouts;
    if (auto* t = dynamic_cast<IObjetTemporaireInterne*>(o)) t->MarquerTemporaire(true);
    return true;
  }
  bool RetirerObjet(TObject* o) override {
    auto it = std::find(objets.begin(), objets.end(), o);
    if (it == objets.end()) return false;
    objets.erase(it);
    if (auto* t = dynamic_cast<IObjetTemporaireInterne*>(o)) t->MarquerTemporaire(false);
    return true;
  }
  // Last in, first out, as the collector service does.
  void Collecter() {
    while (!objets.empty()) {
      TObject* o = objets.back();
      objets.pop_back();
      TObjetTemporaire::Collecter(o);
    }
  }
};

}  // namespace tq
