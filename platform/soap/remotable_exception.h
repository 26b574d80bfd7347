// ERemotableException: the failure of a SOAP call, answered to the caller as
// a SOAP fault. The ports raise it with their message; the reader raises it
// for a request it refuses; the invoker turns every other exception into one.
// DocumentFauteSoap writes the fault that every caller answers with.
#pragma once

#include <string>
#include <string_view>

#include "base/core/exception.h"

namespace tq {

class ERemotableException : public Exception {
 public:
  explicit ERemotableException(std::string message, std::string codeFaute = {}, std::string acteurFaute = {})
      : Exception(std::move(message)), codeFaute_(std::move(codeFaute)), acteurFaute_(std::move(acteurFaute)) {}
  const std::string& FaultCode() const { return codeFaute_; }
  const std::string& FaultActor() const { return acteurFaute_; }

 private:
  std::string codeFaute_;
  std::string acteurFaute_;
};

// The SOAP 1.1 fault document (ISO-8859-1, nine lines joined by CR LF, none
// after the last) whose fault string is message (code page 1252), with the
// fault code soapenv:Server.
std::string DocumentFauteSoap(std::string_view message);

}  // namespace tq
