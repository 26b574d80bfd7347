// Event identifiers and lists of them. Identifiers are taken at start-up
// from one process-wide counter, so they are stable within a run only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tq {

using TypeEventId = int32_t;

// The one identifier of the all-events list.
inline constexpr TypeEventId TousLesEventId = -1;

// A new identifier: the counter plus one (the first is 1). Thread-safe.
TypeEventId NouvelEventId();

struct TypeListeEventId {
  std::vector<TypeEventId> Ids;

  TypeListeEventId() = default;
  TypeListeEventId(std::initializer_list<TypeEventId> ids) : Ids(ids) {}
  explicit TypeListeEventId(std::vector<TypeEventId> ids) : Ids(std::move(ids)) {}

  bool EstVide() const { return Ids.empty(); }
  bool Contient(TypeEventId id) const;
  // Equal to the all-events list.
  bool EstTous() const { return Ids.size() == 1 && Ids[0] == TousLesEventId; }
};

// Same length, and every identifier of a is in b.
bool operator==(const TypeListeEventId& a, const TypeListeEventId& b);

const TypeListeEventId& ListeEventIdVide();
const TypeListeEventId& ListeEventIdTous();

}  // namespace tq
