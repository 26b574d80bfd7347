// Tracable objects: an object that dumps itself as a section of indented trace
// lines: a head line with its class name, then its own values and its
// elements one level deeper. With no traceur the default one is used.
// Classes that do not derive from TCustomTracable implement ITracable by
// delegation to one they create on first use.
#pragma once

#include <cstdint>
#include <string>

#include "base/core/objet_interfacable.h"
#include "base/trace/traceur.h"

namespace tq {

struct ITracable : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{454F9B8B-6D59-4B4D-A0D5-0B40AFB5F880}");
  virtual bool GetTracable() = 0;
  virtual void SetTracable(bool b) = 0;
  virtual std::string TracerDonnees(TCustomTraceur* traceur) = 0;
  virtual std::string TracerElements(uint8_t option, TCustomTraceur* traceur) = 0;
  virtual std::string Tracer(uint8_t option, TCustomTraceur* traceur) = 0;
  virtual std::string GetTrace() = 0;
};

// The section of a tracable object named nomClasse: empty unless its flag
// (asked through the interface) is on; otherwise the head line, then its
// data and elements one level deeper. For TCustomTracable and the classes
// that implement ITracable themselves.
std::string TracerSection(ITracable& objet, const std::string& nomClasse, uint8_t option, TCustomTraceur* traceur);

class TCustomTracable : public TObjetInterfacable, public virtual ITracable {
 public:
  TQ_CLASSE(TCustomTracable, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, ITracable)
  using TObjetInterfacable::TObjetInterfacable;

  bool GetTracable() override { return tracable_; }
  void SetTracable(bool b) override { tracable_ = b; }
  // The object's own values; empty here.
  std::string TracerDonnees(TCustomTraceur*) override { return {}; }
  // The contained elements; empty here.
  std::string TracerElements(uint8_t, TCustomTraceur*) override { return {}; }
  // The section: the class name, then data and elements one level deeper.
  std::string Tracer(uint8_t option, TCustomTraceur* traceur) override;
  // The whole trace as one text; empty here.
  std::string GetTrace() override { return {}; }

 private:
  bool tracable_ = true;
};

}  // namespace tq
