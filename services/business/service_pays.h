// The services of the countries (a deleted country's places and students
// are left without one), of the curriculum personalisations (which go to
// the class, its TDs or its options by the structure of the
// contribution's typology) and of the web-publication variables. No
// operation asks a right.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/framework/services_tq.h"
#include "services/interfaces/service_pays.h"
#include "services/interfaces/service_personnalisation_cursus.h"
#include "services/interfaces/service_publication_sur_internet.h"

namespace tq {

// Declarations are enough here because the records appear only by reference in callback
// signatures; the source file includes the full types.
struct TypePaysMemoire;
struct TypeRelationApportPeriodeMemoire;

// Keeps no data of its own: each call works on the country table of the current base.
class TServicePays : public TServicesTQ, public virtual IServicePays {
 public:
  TQ_CLASSE(TServicePays, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServicePays)
  using TServicesTQ::TServicesTQ;

  // The name and the nationality are cut to 30 characters. ANumeroCree receives the number of the
  // new country.
  Ref<IResultat> Creer(const std::string& ANom, const std::string& ANationalite, const std::string& ACode,
                       uint32_t& ANumeroCree) override;
  Ref<IResultat> ModifierNom(uint32_t ANumeroPays, const std::string& ANomPays) override;
  Ref<IResultat> ModifierNationalite(uint32_t ANumeroPays, const std::string& ANationalitePays) override;
  Ref<IResultat> ModifierCode(uint32_t ANumeroPays, const std::string& ACodePays) override;
  // Places and students are moved to the default country first, in the same transaction as the
  // deletion.
  Ref<IResultat> Supprimer(uint32_t ANumeroPays) override;

 protected:
  void DeclarerProxies() override;

 private:
  // Applies changer to the record of one country; each of the public field changes goes through
  // it.
  Ref<IResultat> ModifierChamp(uint32_t pays, const std::function<void(TypePaysMemoire&)>& changer);
};

// A personalisation ties one resource to one contribution and carries a calendar, a period and a
// tick. The calendar and the tick are set by separate methods that meet on the same record.
class TServicePersonnalisationCursus : public TServicesTQ, public virtual IServicePersonnalisationCursus {
 public:
  TQ_CLASSE(TServicePersonnalisationCursus, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServicePersonnalisationCursus)
  using TServicesTQ::TServicesTQ;

  // When the call is spread over the parts of a class, ANumeroCree is the number for the last
  // part, and it is left unchanged if there are none.
  Ref<IResultat> CreerOuModifier(uint32_t ANumeroRessource, uint32_t ANumeroApportMatiere, uint32_t ANumeroCalendrier,
                                 uint32_t ANumeroPeriode, uint32_t& ANumeroCree) override;
  Ref<IResultat> CreerOuModifierCoche(uint32_t ANumeroRessource, uint32_t ANumeroApportMatiere, bool AEstCoche,
                                      uint32_t& ANumeroCree) override;
  // The record remains, without calendar or period; use Supprimer to remove it.
  Ref<IResultat> MettreA0Calendrier(uint32_t ANumeroPersonnalisationCursus) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroPersonnalisationCursus) override;
  // The resource must exist. Having no personalisations is not an error and gives a null result.
  Ref<IResultat> EnleverTousDeRessource(uint32_t ANumeroRessource, TypeOptionOperationTableau AOption) override;
  Ref<IResultat> EnleverTousDApport(uint32_t ANumeroApport, TypeOptionOperationTableau AOption) override;
  // Unlike the two methods above, this one deletes nothing: it clears the calendar and period of
  // each personalisation that uses the calendar.
  Ref<IResultat> EnleverTousDeCalendrier(uint32_t ANumeroCalendrier, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerProxies() override;

 private:
  // The curriculum of the resource, read refusing none.
  uint32_t LireCursusRessource(uint32_t ressource);
  // The personalisation of the pair, found or made; changer sets it.
  uint32_t PersonnaliserRessource(uint32_t ressource, uint32_t apport,
                                  const std::function<void(TypeRelationApportPeriodeMemoire&)>& changer);
  // Returns null for an empty list; otherwise option decides how a failing item affects the rest.
  Ref<IResultat> PourChaquePersonnalisation(const std::vector<uint32_t>& personnalisations,
                                            TypeOptionOperationTableau option,
                                            const std::function<Ref<IResultat>(uint32_t)>& operation);
};

// Each variable holds a current value, a default value and a flag telling whether it was modified.
// The AModifie argument of the methods below sets that flag.
class TServicePublicationSurInternet : public TServicesTQ, public virtual IServicePublicationSurInternet {
 public:
  TQ_CLASSE(TServicePublicationSurInternet, TServicesTQ)
  TQ_INTERFACES(TServicesTQ, IServicePublicationSurInternet)
  using TServicesTQ::TServicesTQ;

  Ref<IResultat> Creer(uint32_t AIdentPere, const std::string& ANom, uint32_t AIndice, const std::string& AValeur,
                       TypeHttpVariable ATypeVariable, uint32_t& ANumeroCree, bool APublie, bool AModifie) override;
  // With AModifie false the default value follows the new one. The text is cut to 255 characters.
  Ref<IResultat> ModifierValeur(uint32_t ANumeroPublicationSurInternet, const std::string& AValeur,
                                bool AModifie) override;
  Ref<IResultat> ModifierIndice(uint32_t ANumeroPublicationSurInternet, uint32_t AIndice) override;
  // Does nothing when the published state is already APublie, so the modified flag then stays as
  // it was.
  Ref<IResultat> ModifierPublie(uint32_t ANumeroPublicationSurInternet, bool APublie, bool AModifie) override;
  Ref<IResultat> Supprimer(uint32_t ANumeroPublicationSurInternet) override;

 protected:
  void DeclarerProxies() override;
};

}  // namespace tq
