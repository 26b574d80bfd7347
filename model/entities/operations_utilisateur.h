// The user operations on courses: the code stored in each course as the
// operation of its last modification, its translated name, the conversion
// of the codes of bases older than 7, and the notifier that holds the
// courses table's operation code while one operation runs.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet_interfacable.h"
#include "base/meta/classes_finalisables.h"

namespace tq {

class TNetBase;
class TNetCours;

// Codes 0 to 42 (0, 1 and any code above 42: unknown).
inline constexpr uint32_t kDerniereOperationUtilisateur = 42;

struct INotifieurDebutFinOperationCours : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{E169C631-1A9B-4E7B-BAE5-E05E3F8DB8D4}");
};

// Takes the table's operation code when it is free and gives it back on
// destruction, so nested operations leave the outermost one's code.
class TNotifieurDebutFinOperationCours : public TObjetInterfacable, public virtual INotifieurDebutFinOperationCours {
 public:
  TQ_CLASSE(TNotifieurDebutFinOperationCours, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, INotifieurDebutFinOperationCours)
  TNotifieurDebutFinOperationCours(TNetCours* cours, uint8_t operation);
  ~TNotifieurDebutFinOperationCours() override;

  bool APrisOperation() const { return pris_; }

 private:
  TNetCours* cours_;
  bool pris_ = false;
  uint8_t operation_;
};

class TOperationUtilisateur : public TClasseNonInstanciable {
 public:
  // For the courses table of base (none: a notifier that holds nothing).
  static Ref<INotifieurDebutFinOperationCours> CreerNotifieurOperation(uint8_t operation, TNetBase* base);
  static Ref<INotifieurDebutFinOperationCours> CreerNotifieurOperationTable(uint8_t operation, TNetCours* cours);
  // The translation key of the code's name, and the name.
  static const char* CleOperation(uint32_t operation);
  static std::string NomOperation(uint32_t operation);
  // A code of the numbering before version 7; 1 for a code it did not have.
  static uint32_t ConvertirAncienneOperation(uint32_t ancienne);
};

}  // namespace tq
