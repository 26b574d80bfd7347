// The address ranges that may read the journal viewers: "a.b.c.d" or
// "a.b.c.d-e.f.g.h" pieces joined by ';', IPv4 only.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "net/transport/adresse_ip.h"

namespace tq {

class TPlageAdressesIp {
 public:
  // "first-last" or one address for both; true when both read.
  bool Analyser(std::string_view texte);
  // Both bounds included, the four bytes compared first to last; false while
  // a bound is missing.
  bool Contient(const TIPAddress& adresse) const;

  std::optional<TIPAddress> Premiere, Derniere;
};

class TPlagesAdressesIp {
 public:
  // Replaces the list. A piece that does not read, and every piece after
  // it, is kept as a range that admits nothing; false then.
  bool Analyser(std::string_view texte);
  bool Contient(const TIPAddress& adresse) const;

  size_t Nombre() const { return plages_.size(); }
  const TPlageAdressesIp& Plage(size_t i) const { return *plages_[i]; }

 private:
  std::vector<std::unique_ptr<TPlageAdressesIp>> plages_;
};

}  // namespace tq
