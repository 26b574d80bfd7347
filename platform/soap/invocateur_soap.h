// TInvocateurSoap: dispatches one SOAP 1.1 request to the registered
// operation it names and writes the answer.
//
// The operation is the first element of the Body whose namespace is the
// namespace of a registered interface; its local name is the operation's.
// Failing that, an element in the description's target namespace (as some
// clients write it) names the one operation of that name among all the
// interfaces; a name that several interfaces share is refused. A
// non-empty SOAP action must read "namespace#operation" for that element.
// An object of the interface's class is created for the call and destroyed
// after it. Parts are the operation element's children, found by local name
// in any order (others are ignored); a missing array is empty, a missing
// value of another type refuses the call naming the part.
//
// Encoded form (interface options without the document option, 32):
//   <SOAP-ENV:Envelope xmlns:SOAP-ENV=... xmlns:xsd=... xmlns:xsi=...
//       xmlns:SOAP-ENC=... xmlns:NS1="port namespace" xmlns:NS2="type namespace">
//    <SOAP-ENV:Body SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
//     <NS1:OpResponse>
//      <return xsi:type="NS2:TCle">3</return>                      a simple value
//      <return xsi:type="SOAP-ENC:Array" SOAP-ENC:arrayType="NS2:TCle[2]">
//        <item xsi:type="NS2:TCle">1</item>
//        <item xsi:type="NS2:TCle">2</item></return>               an array
//      <return href="#1"/>                                          a structure
//      <AReste xsi:type="xsd:int">1</AReste>                        output parts
//     </NS1:OpResponse>
//     <NS2:TStructure id="1" SOAP-ENC:root="0" xsi:type="NS2:TStructure">
//      <Champ xsi:type="xsd:string">...</Champ></NS2:TStructure>    multiRef at Body level
//    </SOAP-ENV:Body></SOAP-ENV:Envelope>
// Without the multiRef option, structures are written inline with their
// xsi:type. Each namespace has one prefix, declared once on the Envelope.
// Texts are ASCII: every character outside it is a character reference, so
// the ISO-8859-1 answer reads the same to a client that takes it as UTF-8.
//
// Literal form (the document option, 34): the same elements without the
// encodingStyle, xsi:type and arrayType attributes; structures are inline:
//   <NS1:OpResponse><return><item>1</item><item>2</item></return></NS1:OpResponse>
//
// Requests are read in either form, from any of the usual clients: xsi:type
// is optional, arrays come with or without SOAP-ENC:arrayType and with any
// item name (sized by the items present), href/id references may point
// anywhere in the Body, any encoding the XML declares.
//
// Failures: Invoquer raises ERemotableException; one raised by an operation
// passes through unchanged, any other exception becomes one with its message.
// The answer is then not written; the caller answers DocumentFauteSoap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/soap/ecrivain_soap.h"
#include "platform/soap/lecteur_soap.h"
#include "platform/soap/registre_invocables.h"
#include "platform/soap/registre_types.h"

namespace tq {

// The converter options the host sets (soRootRefNodesToBody, soTryAllSchema,
// soSendMultiRefObj, soCacheMimeResponse): referred structures always go at
// Body level and every schema-instance namespace (1999, 2000, 2001) is always
// read, so only the multiRef choice remains; no MIME answer is cached.
struct TOptionsInvocateur {
  // Structures at Body level, referred to by href (else inline).
  bool EnvoyerObjetsMultiRef = true;
  // Requests larger than this are refused unread.
  size_t TailleMaximale = 64u << 20;
  // The target namespace of the service description; empty: an operation
  // is read only in its port's namespace.
  std::string EspaceDescription{};
};

class TInvocateurSoap {
 public:
  // The registries must outlive the invoker and not change during a call.
  TInvocateurSoap(const TRegistreInvocables& invocables, const TRegistreTypes& types, TOptionsInvocateur options = {});

  // The encoding of the answers.
  static constexpr std::string_view kEncodage = "iso-8859-1";

  // Dispatches requete; reponse is emptied, then receives the answer.
  void Invoquer(std::string_view action, std::string_view requete, std::string& reponse);

  const TOptionsInvocateur& Options() const { return options_; }

 private:
  // The interface and operation of that name when exactly one interface has
  // it (both left null when none has).
  void ChercherDansLaDescription(std::string_view nom, const TDescriptionInterface*& interface,
                                 const TDescriptionOperation*& operation) const;

  const TRegistreInvocables& invocables_;
  const TRegistreTypes& types_;
  TOptionsInvocateur options_;
  TLecteurSoap lecteur_;
  TEcrivainSoap ecrivain_;
};

}  // namespace tq
