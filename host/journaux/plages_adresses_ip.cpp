/*
 * Decides whether an IPv4 address lies in a configured list of ranges. Analyser splits the text
 * into ranges, and Contient accepts an address as soon as one range holds it, so an empty list
 * admits no one.
 */
#include "host/journaux/plages_adresses_ip.h"

#include "host/http/outils_http.h"

namespace tq {

namespace {

// In address order: the first byte of the dotted form is the most significant.
uint32_t OrdreAdresse(const TIPAddress& a) {
  uint32_t v = a.Valeur;
  return (v & 0xFF) << 24 | (v & 0xFF00) << 8 | (v >> 8 & 0xFF00) | v >> 24;
}

}  // namespace

bool TPlageAdressesIp::Analyser(std::string_view texte) {
  size_t tiret = texte.find('-');
  if (tiret == std::string_view::npos) {
    Premiere = Derniere = LireAdresseIp(texte);
  } else {
    Premiere = LireAdresseIp(texte.substr(0, tiret));
    Derniere = LireAdresseIp(texte.substr(tiret + 1));
  }
  return Premiere && Derniere;
}

bool TPlageAdressesIp::Contient(const TIPAddress& adresse) const {
  if (!Premiere || !Derniere) return false;
  uint32_t a = OrdreAdresse(adresse);
  // A range whose first address is above its last holds nothing.
  return OrdreAdresse(*Premiere) <= a && a <= OrdreAdresse(*Derniere);
}

bool TPlagesAdressesIp::Analyser(std::string_view texte) {
  plages_.clear();
  bool resultat = true;
  while (!texte.empty()) {
    size_t p = texte.find(';');
    std::string_view morceau = texte.substr(0, p);
    auto plage = std::make_unique<TPlageAdressesIp>();
    // After a failure the remaining ranges are still added, but without bounds, so Nombre counts
    // each piece.
    if (resultat) resultat = plage->Analyser(morceau);
    plages_.push_back(std::move(plage));
    // A final ';' leaves an empty rest and adds no range.
    texte = p == std::string_view::npos ? std::string_view() : ElaguerHttp(texte.substr(p + 1));
  }
  return resultat;
}

bool TPlagesAdressesIp::Contient(const TIPAddress& adresse) const {
  for (const auto& p : plages_)
    if (p->Contient(adresse)) return true;
  return false;
}

}  // namespace tq
