/*
 * Turns article numbers into IDENTs when writing and back when reading, through the table that the
 * genre selects in the current base. A missing base, table or article gives 0 without an error,
 * whereas a failed read, a bad genre or an impossible count stops the reading. The read order must
 * stay exactly the write order, beginning with the inherited part.
 */
#include "model/entities/numero_genre_famille.h"

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/serialisation/formatter.h"
#include "model/base/sup_net_base.h"

namespace tq {

TQ_RESSOURCE(NumeroEtGenreFamille, RS_GenreInvalide, "Genre de famille invalide : %d");
TQ_RESSOURCE(NumeroEtGenreFamille, RS_NombreInvalide, "Nombre d'éléments invalide : %d");

TQ_DECLARER_CLASSE(TNumeroEtGenreFamille);
TQ_DECLARER_CLASSE(TTableauNumerosEtGenreFamille);

namespace {

// Indexed by genre, so the order must follow the values of TypeGenreFamilles. Several genres share
// a table: 1, 2 and 4 all lead to "RESSOURCE".
constexpr const char* kTablesGenres[kNombreGenresFamilles] = {"MATIERE",  "RESSOURCE", "RESSOURCE", "ELEVE",
                                                              "RESSOURCE", "CURSUS",   "MODULE"};

TNetXi* TableGenre(uint8_t genre) {
  const char* nom = NomTableGenreFamille(genre);
  TNetBase* base = GetBaseCourante();
  return base && nom ? base->ChercherTable(nom) : nullptr;
}

// Article 0 means none and is not looked up; ArticleDans treats IDENT 0 the same way, so none
// survives a round trip.
uint32_t IdentDans(TNetXi* table, uint32_t article) {
  uint32_t ident = 0;
  if (!table || !article || !table->GetIdentArticle(article, ident)) return 0;
  return ident;
}

uint32_t ArticleDans(TNetXi* table, uint32_t ident) {
  uint32_t article = 0;
  if (!table || !ident || !table->ChercherArticleIdent(ident, article)) return 0;
  return article;
}

// The value is checked at its full 32 bits before the cast. Narrowed to a byte first, 256 would
// pass as genre 0.
TypeGenreFamilles LireGenre(IFormatter* formatter) {
  uint32_t genre = 0;
  VerifierLecture(formatter->LireCardinal(genre));
  if (genre >= kNombreGenresFamilles)
    throw EFluxEndommage(Formater(ChargerRessource(NumeroEtGenreFamille_RS_GenreInvalide), {genre}));
  return static_cast<TypeGenreFamilles>(genre);
}

}  // namespace

const char* NomTableGenreFamille(uint8_t genre) {
  return genre < kNombreGenresFamilles ? kTablesGenres[genre] : nullptr;
}

void TNumeroEtGenreFamille::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  formatter->EcrireCardinal(IdentDans(TableGenre(Genre), Numero));
  formatter->EcrireCardinal(Genre);
}

// The IDENT comes first on the stream but means nothing without its table, so it waits in a local
// until the genre is known.
void TNumeroEtGenreFamille::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  uint32_t ident = 0;
  VerifierLecture(formatter->LireCardinal(ident));
  Genre = LireGenre(formatter);
  Numero = ArticleDans(TableGenre(Genre), ident);
}

void TTableauNumerosEtGenreFamille::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  const int32_t nombre = Numeros ? Numeros->GetNombreElements() : 0;
  formatter->EcrireInteger(nombre);
  formatter->EcrireBooleen(Numeros && Numeros->DoublonsAutorises());
  formatter->EcrireBooleen(Numeros && Numeros->ToujoursTrie());
  formatter->EcrireCardinal(Genre);
  TNetXi* table = TableGenre(Genre);
  for (int32_t i = 0; i < nombre; ++i) formatter->EcrireCardinal(IdentDans(table, Numeros->GetElements(i)));
}

// Everything is read into locals and the members are set at the end, so an exception midway leaves
// the object with its former content and frees the partial array.
void TTableauNumerosEtGenreFamille::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  int32_t nombre = 0;
  bool doublons = false, trie = false;
  VerifierLecture(formatter->LireInteger(nombre));
  VerifierLecture(formatter->LireBooleen(doublons));
  VerifierLecture(formatter->LireBooleen(trie));
  const TypeGenreFamilles genre = LireGenre(formatter);
  // Every element is a 4-byte IDENT: a count that the stream cannot hold is
  // refused before the array is made.
  if (nombre < 0 || static_cast<int64_t>(nombre) * 4 > OctetsRestants(formatter))
    throw EFluxEndommage(Formater(ChargerRessource(NumeroEtGenreFamille_RS_NombreInvalide), {nombre}));
  std::unique_ptr<TArrayOfNumero> numeros(TArrayOfNumero::CreateAvecTaille(nombre, 100));
  // The options are set before the first Ajouter, so they are in force while the array fills.
  numeros->SetDoublonsAutorises(doublons);
  numeros->SetToujoursTrie(trie);
  TNetXi* table = TableGenre(genre);
  for (int32_t i = 0; i < nombre; ++i) {
    uint32_t ident = 0;
    VerifierLecture(formatter->LireCardinal(ident));
    // An IDENT unknown in this base is not skipped: it is passed to Ajouter as article 0.
    numeros->Ajouter(ArticleDans(table, ident));
  }
  Genre = genre;
  Numeros = std::move(numeros);
}

}  // namespace tq
