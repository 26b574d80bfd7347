// The check of the version that a SOAP action carries, and the conversions
// of messages it chooses. The host passes every request's SOAPAction header
// and body through one TCompatibiliteVrexTq, hands the action without its
// version and the converted body to the SOAP runtime, and passes the
// runtime's answer back through it.
//
// The one conversion this system has reduces, in answers, the service's own
// simple types to their XML Schema base types (the publication setting
// UniquementTypesSimples). Without a conversion a message passes byte for
// byte, unparsed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/containers/associations.h"
#include "base/core/objet_interfacable.h"
#include "base/core/ressources.h"
#include "platform/xml/document_xml.h"

namespace tq {

TQ_RESSOURCE(SupVrexCompat, RS_VersionInconnue,
             "En-tête http SOAPAction incorrect, veuillez vous référer au document WSDL");

struct IConversionMessageVrex : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{6B0E3C1A-5F0D-4C56-9B2E-8A51D7C4E913}");
  // Rewrites the document in place.
  virtual void Convertir(TDocumentXml& document) = 0;
};

// The base of the conversions: changes nothing.
class TConversionMessageVrex : public TObjetInterfacable, public virtual IConversionMessageVrex {
 public:
  TQ_CLASSE(TConversionMessageVrex, TObjetInterfacable)
  TQ_INTERFACES(TObjetInterfacable, IConversionMessageVrex)
  using TObjetInterfacable::TObjetInterfacable;
  void Convertir(TDocumentXml&) override {}
};

// Seconde, then Premiere, on the same document.
class TConversionMessageVrexComposee : public TConversionMessageVrex {
 public:
  TQ_CLASSE(TConversionMessageVrexComposee, TConversionMessageVrex)
  TConversionMessageVrexComposee(Ref<IConversionMessageVrex> premiere, Ref<IConversionMessageVrex> seconde)
      : Premiere(std::move(premiere)), Seconde(std::move(seconde)) {}
  void Convertir(TDocumentXml& document) override;

  Ref<IConversionMessageVrex> Premiere;
  Ref<IConversionMessageVrex> Seconde;
};

// Every attribute whose value names a simple type of the service with the
// prefix the answer declares for the target namespace comes to name that
// type's XML Schema base type with the answer's schema prefix; an array
// dimension after the name ("[2]") is kept.
class TReductionTypesSimples : public TConversionMessageVrex {
 public:
  TQ_CLASSE(TReductionTypesSimples, TConversionMessageVrex)
  // From the service description's text: its schema's target namespace and
  // each simple type with its base. A text lacking them reduces less or
  // nothing.
  explicit TReductionTypesSimples(std::string_view description);
  void Convertir(TDocumentXml& document) override;

  // Owned (associations are not freed by their count).
  std::unique_ptr<TAssociationStringString> TypesDeBase;
  std::string EspaceDeNomsCible;
};

struct TypeFiltreMessagesVrex {
  Ref<IConversionMessageVrex> ConversionRequete;
  Ref<IConversionMessageVrex> ConversionReponse;
};

// Both present: a composition in which second runs first; otherwise the one
// present (or none).
Ref<IConversionMessageVrex> ComposerConversions(const Ref<IConversionMessageVrex>& premiere,
                                                const Ref<IConversionMessageVrex>& seconde);
// Requests through a's conversion, then b's; answers through b's, then a's.
TypeFiltreMessagesVrex ComposerFiltres(const TypeFiltreMessagesVrex& a, const TypeFiltreMessagesVrex& b);
// sortie is emptied, then receives entree converted; without a conversion,
// entree as it stands. A document the parser refuses raises Exception with
// its reason. The converted document is written in ISO-8859-1 with every
// character outside ASCII as a character reference, as the runtime writes
// its answers.
void AppliquerConversionMessage(std::string_view entree, std::string& sortie,
                                const Ref<IConversionMessageVrex>& conversion);
void ConvertirRequeteAvecFiltre(const TypeFiltreMessagesVrex& filtre, std::string_view entree, std::string& sortie);
void ConvertirReponseAvecFiltre(const TypeFiltreMessagesVrex& filtre, std::string_view entree, std::string& sortie);

class TCompatibiliteVrex : public TObject {
 public:
  TQ_CLASSE(TCompatibiliteVrex, TObject)
  // description: the text of the service description the host publishes;
  // with uniquementTypesSimples the answers are reduced to base types.
  TCompatibiliteVrex(std::string_view description, bool uniquementTypesSimples);

  // The header value, trimmed and unquoted, split at its first two colons:
  // "urn:V:Reste#Op" gives the version V and the action "urn:Reste#Op"; a
  // value without two colons is the action, with an empty version.
  virtual void AnalyserSOAPAction(std::string_view valeur, std::string& action, std::string& version);
  // The current filter, whatever the version.
  virtual TypeFiltreMessagesVrex GetFiltre(std::string_view version);

  void ConvertirRequete(std::string_view requete, std::string& sortie, const TypeFiltreMessagesVrex& filtre);
  void ConvertirReponse(std::string_view reponse, std::string& sortie, const TypeFiltreMessagesVrex& filtre);

  TypeFiltreMessagesVrex FiltreCourant;
};

class TCompatibiliteVrexTq : public TCompatibiliteVrex {
 public:
  TQ_CLASSE(TCompatibiliteVrexTq, TCompatibiliteVrex)
  using TCompatibiliteVrex::TCompatibiliteVrex;

  static constexpr std::string_view kVersionCourante = "TqVrex2009";

  // The current version (letter case ignored) and the empty one answer the
  // filter; any other raises Exception with SupVrexCompat_RS_VersionInconnue.
  TypeFiltreMessagesVrex GetFiltre(std::string_view version) override;

  // The filters of older descriptions: none exists.
  TypeFiltreMessagesVrex FiltrePrecedent1;
  TypeFiltreMessagesVrex FiltrePrecedent2;
};

}  // namespace tq
