// One article of a table carried by a service call: its table's name, then
// its stored record, converted from and into the memory record by the table
// of that name in the current base.
//
// Writing reads the memory record the object was made with, which must stay
// live and of the table's memory record size while the object is written.
// A read record lives in a buffer the object owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/serialisation/objet_serialisable.h"

namespace tq {

class TObjetNetArticle : public TObjetSerialisable {
 public:
  TQ_CLASSE_SERIALISABLE(TObjetNetArticle, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
  // The record to send and the name of its table; the record is not copied.
  // Freed at its last release.
  static TObjetNetArticle* Creer(const std::string& nomTable, const void* enregistrement, bool temporaire = false);
  // Releases what a read record owns (its table's finalisation).
  ~TObjetNetArticle() override;

  const std::string& NomTable() const { return nomTable_; }
  // The memory record: the one given, or the one read (none before either).
  const void* Enregistrement() const { return enregistrement_; }

  // After the parent, the table name then the stored record (no length).
  // Raises the conversion's result; without a current base, a table of
  // that name or a record, it raises before anything is written.
  void Serialiser(IFormatter* formatter, TClasseFormat format) override;
  // The same order. A name the current base does not know, a stream that
  // ends inside the record or a conversion's result raise, and the object
  // keeps what it held.
  void Deserialiser(IFormatter* formatter, TClasseFormat format) override;

 private:
  std::string nomTable_;
  const void* enregistrement_ = nullptr;
  std::vector<uint8_t> lu_;
  // The finalisation of the read record's table, none when it owns nothing.
  void (*finalisation_)(void* enregistrement) = nullptr;
};

}  // namespace tq
