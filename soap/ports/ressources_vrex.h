// What the six resource ports share (Enseignants, Diplomes, Promotions,
// Regroupements, Salles, TDOptions): one key kind per genre over the one
// resource table, and the readers, properties and walks of the current
// resource that their catalogue rows name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/temps/date_heure.h"
#include "model/entities/ressource.h"
#include "soap/familles/familles_vrex.h"
#include "soap/familles/validateurs_vrex.h"

namespace tq {

// The genre's unnamed resource (empty name), which no port counts, lists or
// takes as a key; found without moving the table's cursor. 0 when none.
uint32_t RessourceSansNomVrex(uint8_t genre);
// The resources of the genre less the unnamed one, from index positions.
uint32_t NombreRessourcesGenreVrex(uint8_t genre);
// The genre's resources, the unnamed one left out, appended in any order.
void RessourcesGenreVrex(uint8_t genre, std::vector<uint32_t>& ressources);
// The flag of the resource's relation to itself (false without one).
bool EstRessourceExtraiteVrex(uint32_t ressource);
// The flag written locally on the current resource and carried to the
// relations of what it contains; nothing is sent.
void ExtraireRessourceCouranteVrex(bool extrait);

// The key kinds of the resource genres: a key is valid when it is not a
// genre's unnamed resource, the table reads it (it is then current) and its
// genre is one of the kind's.
template <uint8_t... Genres>
struct TCleRessourceVrex {
  using Enregistrement = TypeRessourceMemoire;
  static void* Tampon() { return TamponTableVrex(TableRessourcesCourante()); }
  // The first genre's; the others' are refused by Accepte.
  static uint32_t ArticleExclu() { return RessourceSansNomVrex(kPremierGenre); }
  static bool Accepte(const TypeRessourceMemoire& r) {
    if (!((r.Genre == Genres) || ...)) return false;
    return sizeof...(Genres) == 1 || XiArticleCourant(Tampon()) != RessourceSansNomVrex(r.Genre);
  }
  static uint32_t Nombre() { return (NombreRessourcesGenreVrex(Genres) + ...); }
  static void Tous(std::vector<uint32_t>& r) {
    (RessourcesGenreVrex(Genres, r), ...);
    r = TriesUniquesVrex(std::move(r));
  }
  static bool EstExtrait(uint32_t cle) { return EstRessourceExtraiteVrex(cle); }
  static void Extraire(bool extrait) { ExtraireRessourceCouranteVrex(extrait); }
  static constexpr uint8_t kPremierGenre = std::min({Genres...});
};

struct TCleEnseignantVrex : TCleRessourceVrex<GenreProfesseur> {
  static const TFormesVrex Invalides, NonSupprimables;
};
struct TCleRegroupementVrex : TCleRessourceVrex<GenreGroupe> {
  static const TFormesVrex Invalides, NonSupprimables;
};
// Diplomas and promotions are the same objects.
struct TCleDiplomeVrex : TCleRessourceVrex<GenreClasse> {
  static const TFormesVrex Invalides, NonSupprimables;
};
struct TCleTDOptionVrex : TCleRessourceVrex<GenreTD, GenreOption> {
  static const TFormesVrex Invalides, NonSupprimables;
};
struct TCleSalleVrex : TCleRessourceVrex<GenreSalle> {
  static const TFormesVrex Invalides, NonSupprimables;
  // The simple rooms only: a group counts as none of them.
  static uint32_t Nombre();
};

// The first resource of the genre with that identifier in index 14, the
// unnamed one passed over (no operation takes it as a key); 0 when none.
uint32_t RessourceDIdentifiantVrex(uint8_t genre, const std::string& identifiant);

// The genre's resources whose code is the text cut to 16 characters, byte
// for byte, the unnamed one left out; appended in index order.
void RessourcesDeCodeVrex(uint8_t genre, const std::string& code, std::vector<uint32_t>& ressources);

// Variant C's service: the resources the service did not delete into restes.
bool SupprimerRessourcesVrex(const std::vector<uint32_t>& cles, std::vector<uint32_t>& restes);

// Reads of the current record, as stored (no trimming).
std::string LireNomRessourceVrex(const TypeRessourceMemoire& r);
std::string LirePrenomRessourceVrex(const TypeRessourceMemoire& r);
std::string LireCodeRessourceVrex(const TypeRessourceMemoire& r);
std::string LireIdentifiantRessourceVrex(const TypeRessourceMemoire& r);
std::string LireProprietaireRessourceVrex(const TypeRessourceMemoire& r);
bool EstRessourceCouranteExtraiteVrex(const TypeRessourceMemoire& r);

// MHJ and MHH of the current resource: hours, the separator (an empty one
// is the translated "SupConstH") and two-digit minutes.
struct TLireMaximumRessourceVrex {
  bool Hebdo;
  std::string Separateur;
  std::string operator()(const TypeRessourceMemoire& r) const;
};
inline TLireMaximumRessourceVrex MHJRessourceVrex(const std::string& separateur) { return {false, separateur}; }
inline TLireMaximumRessourceVrex MHHRessourceVrex(const std::string& separateur) { return {true, separateur}; }
// What the MHJ and MHH properties of every resource port are made of: the
// stored places, the request's text read as places (the subjects' rules),
// the change routines of the current resource.
uint32_t StockeMHJRessourceVrex(const TypeRessourceMemoire& r);
uint32_t StockeMHHRessourceVrex(const TypeRessourceMemoire& r);
uint32_t LireMHJDemandeRessourceVrex(std::string_view texte);
uint32_t LireMHHDemandeRessourceVrex(std::string_view texte);
bool EnvoyerMHJRessourceVrex(const uint32_t& places);
bool EnvoyerMHHRessourceVrex(const uint32_t& places);
// Comparisons and conversions the properties share.
void SansValidationRessourceVrex(std::string_view);
bool EgauxNombresRessourceVrex(const uint32_t& a, const uint32_t& b);
bool EgalesChainesRessourceVrex(const std::string& a, const std::string& b);
std::string TexteDemandeRessourceVrex(std::string_view v);

// The three occupation texts of the current resource over the year's weeks,
// once its load is brought up to date: the load and the capacity (mode 0),
// the rate (mode 1, no separator) or the load alone (mode 2); the
// separator, "." when empty.
struct TLireOccupationVrex {
  int Mode;
  std::string Separateur;
  std::string operator()(const TypeRessourceMemoire& r) const;
};
inline TLireOccupationVrex VolumeHoraireRessourceVrex(const std::string& separateur) { return {0, separateur}; }
inline TLireOccupationVrex TauxOccupationRessourceVrex() { return {1, "."}; }
inline TLireOccupationVrex OccupationRessourceVrex(const std::string& separateur) { return {2, separateur}; }

// The owner's change, after the key check: the service's own account must be
// authorised on the server (nonAdmin otherwise, service form), then the
// login name must name a user (argument form); nothing is sent for the same
// owner; echec with the key on failure.
void ModifierProprietaireRessourceVrex(uint32_t cle, void (*verifier)(uint32_t), const std::string& nom,
                                       const TCleMessageVrex<>& nonAdmin, const TCleMessageVrex<'D'>& echec);
// The same for any table: the stored owner of the current article and its
// change routine.
struct TProprietaireVrex {
  const TypeReferenceUtilisateur& (*Stocke)();
  bool (*Envoyer)(const TypeReferenceUtilisateur&);
};
void ModifierProprietaireVrex(uint32_t cle, void (*verifier)(uint32_t), const std::string& nom,
                              const TCleMessageVrex<>& nonAdmin, const TCleMessageVrex<'D'>& echec,
                              const TProprietaireVrex& proprietaire);

// The place of that label (its index's comparison), current; 0 when none.
uint32_t ChercherLieuParLibelleVrex(const std::string& libelle);
// That place, created when missing (the service form of
// "SupVrexEnseignantsEchecCreationVille_S" when refused).
uint32_t TrouverOuCreerLieuVrex(const std::string& libelle);

// The subjects of a resource of that genre (the relation table's position kept).
void MatieresDeRessourceVrex(uint8_t genre, uint32_t ressource, std::vector<uint32_t>& matieres);
// The courses of the resource whose relation meets the year's weeks.
void CoursDeRessourceVrex(uint32_t ressource, std::vector<uint32_t>& cours);
// Those whose relation meets the weeks of the two dates (each clipped to
// the calendar's weeks) and that are unplaced or meet the period, both
// dates included; ascending, each once.
std::vector<uint32_t> CoursDeRessourceEntreDatesVrex(uint32_t ressource, TDateTime date1, TDateTime date2);
// The resources of that genre of the course whose relation meets the year's
// weeks, ascending, each once.
std::vector<uint32_t> RessourcesDuCoursVrex(uint32_t cours, uint8_t genre);
// The weeks of the resource's first relation in the course, none without one.
std::vector<uint16_t> DomaineRessourceDansCoursVrex(uint32_t ressource, uint32_t cours);
// The relation's weeks changed, or a relation created for a set of at least
// one week; an empty set without relation does nothing. False when the
// server refused. Raises for a week outside 1 to 52.
bool ModifierDomaineRessourceDansCoursVrex(uint32_t ressource, uint32_t cours, const std::vector<uint16_t>& semaines);

}  // namespace tq
