// TParametresBaseTQ: the timetable layer of every base-parameter set: its
// SQL description, the same contract as that of the entity tables. A set
// without a table answers false; a set with one row per grid place says how
// many rows it has.
#pragma once

#include <cstdint>

#include "replica/parameters/parametres_base.h"
#include "replica/sql/structure_table.h"

namespace tq {

struct IParametresBaseTQ : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6E0B2D47-93A1-4C5F-8B7E-2F4D1A9C0E36}");
  // Names the table, adds its columns and keys; false when the set has no
  // table. A foreign key finds its table among those already described.
  virtual bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) = 0;
  // Gives the columns of the row (found by name) the values of row numero,
  // counted from 1.
  virtual void RemplirLigneSQL(TLigneSQL& ligne, uint32_t numero) = 0;
  virtual uint32_t GetNombreLignesSQL() = 0;
};

class TParametresBaseTQ : public TParametresBase, public virtual IParametresBaseTQ {
 public:
  TQ_CLASSE(TParametresBaseTQ, TParametresBase)
  TQ_INTERFACES(TParametresBase, IParametresBaseTQ)
  using TParametresBase::TParametresBase;

  bool DecrireStructureSQL(const TStructuresParNom&, TStructureTable&) override { return false; }
  void RemplirLigneSQL(TLigneSQL&, uint32_t) override {}
  uint32_t GetNombreLignesSQL() override { return 1; }
};

// The timetable base's "PARAMBASE": its layout version is 7.0.0.0.
class TNetParametresBaseTQ : public TNetParametresBase {
 public:
  TQ_CLASSE(TNetParametresBaseTQ, TNetParametresBase)
  explicit TNetParametresBaseTQ(TNetBase* base) : TNetParametresBase(base) { SetVersion(7, 0, 0, 0); }
};

}  // namespace tq
