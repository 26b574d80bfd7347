// The calendar service: calendars of the current base created (empty or on
// a model), replaced, renamed and deleted, every operation under right 48.
// A deletion first gives the default calendar to the classes, TD groups and
// options that used it and takes the calendar out of the curricula's
// personalisations, in one transaction.
#pragma once

#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_calendrier.h"

namespace tq {

class TServiceCalendrier : public TServicesTQ, public virtual IServiceCalendrier {
 public:
  TQ_CLASSE(TServiceCalendrier, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServiceCalendrier)
  using TServicesTQ::TServicesTQ;

  // The label cut to 30 characters.
  Ref<IResultat> Creer(const std::string& ALibelle, uint32_t ANumeroModele, uint32_t& ANumeroCree) override;
  // Only a "CALENDRIER" record is taken (TResultatBaseContexteIncorrect
  // otherwise); the calendar keeps its IDENT.
  Ref<IResultat> Modifier(uint32_t ANumeroCalendrier, TObjetNetArticle* ACalendrier) override;
  Ref<IResultat> ModifierLibelle(uint32_t ANumeroCalendrier, const std::string& ALibelle) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroCalendrier) override;
  Ref<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauCalendriers,
                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
