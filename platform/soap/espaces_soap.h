// The namespaces of SOAP 1.1 messages, shared by the reader and the writer.
#pragma once

#include <string_view>

namespace tq {

inline constexpr std::string_view kEspaceEnveloppeSoap = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view kEspaceEnveloppeSoap12 = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr std::string_view kEspaceEncodageSoap = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr std::string_view kEspaceXsi = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace tq
