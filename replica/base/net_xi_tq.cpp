/*
 * Converts the records of a table between their stored layouts and their memory form, driven by a
 * description that lists the fields, the old layouts and the indexes. ChoisirDisposition selects
 * the layout, and the first record converted turns its fields into two lists of steps, one for
 * reading and one for writing, which later records replay. Those lists and the stored gaps
 * remember the layout they were built from and are rebuilt when it differs. References go through
 * the table they name: its IDENT or Numero in the file, its article number in memory. Field errors
 * are chained and returned with the record, while a header that cannot be read or written in a
 * base raises an exception. The header must be read before the data, as it gives the number of
 * records.
 */
#include "replica/base/net_xi_tq.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/core/format.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/net_base.h"
#include "replica/base/octets_stockes.h"
#include "replica/files/format_base.h"

namespace tq {

namespace {

// The bytes left in the stream read from (none without a stream).
int64_t ResteFlux(IFormatter* f) {
  TStream* flux = f ? f->GetFlux() : nullptr;
  return flux ? flux->Size() - flux->Position() : 0;
}

// The usual widths are copied as words of their size.
uint64_t LireEntierLE(const uint8_t* p, int n) {
  // The bytes land in the low end of a zeroed word, so the upper ones stay 0. n must not exceed 8;
  // callers bound it with std::min.
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t v = 0;
    switch (n) {
      case 2: std::memcpy(&v, p, 2); break;
      case 4: std::memcpy(&v, p, 4); break;
      case 8: std::memcpy(&v, p, 8); break;
      default: std::memcpy(&v, p, static_cast<size_t>(n)); break;
    }
    return v;
  }
  uint64_t v = 0;
  // From the last byte down, so the first stored byte ends lowest: 34 12 (hex) gives 0x12, then
  // 0x1234.
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}
void EcrireEntierLE(uint8_t* p, int n, uint64_t v) {
  // Stores the n low bytes of v; higher ones are dropped, which is how a value is narrowed. n must
  // not exceed 8.
  if constexpr (std::endian::native == std::endian::little) {
    switch (n) {
      case 2: std::memcpy(p, &v, 2); break;
      case 4: std::memcpy(p, &v, 4); break;
      case 8: std::memcpy(p, &v, 8); break;
      default: std::memcpy(p, &v, static_cast<size_t>(n)); break;
    }
    return;
  }
  for (int i = 0; i < n; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
}

// A short string of width bytes copied into one of largeur bytes: the text
// cut to what both hold, the rest zero.
// The copies of a prepared conversion are mostly a few bytes: up to 16, two
// words that may overlap cover them without a call.
void CopierOctets(uint8_t* cible, const uint8_t* source, size_t n) {
  // For n = 11 the two words cover bytes 0 to 7 and 3 to 10. Both are loaded before either is
  // stored. Nothing outside the n bytes is read or written, so a neighbouring field is left alone.
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, source, 8);
    std::memcpy(&b, source + n - 8, 8);
    std::memcpy(cible, &a, 8);
    std::memcpy(cible + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, source, 4);
    std::memcpy(&b, source + n - 4, 4);
    std::memcpy(cible, &a, 4);
    std::memcpy(cible + n - 4, &b, 4);
  } else {
    std::memcpy(cible, source, n);
  }
}

// Byte 0 holds the length and the text follows. The length read is bounded by both widths, so a
// wrong one cannot lead outside either field: a length of 20 in a field of 32 copied into one of
// 16 gives min(20, 31, 15) = 15. Both widths must be at least 1, which VerifierDisposition checks.
void CopierChaine(const uint8_t* source, int largeurSource, uint8_t* cible, int largeurCible) {
  const int n = std::min({static_cast<int>(source[0]), largeurSource - 1, largeurCible - 1});
  cible[0] = static_cast<uint8_t>(n);
  const auto largeur = static_cast<size_t>(largeurCible - 1);
  uint8_t* champ = cible + 1;
  if (n <= 16 && largeur >= 16 && largeur <= 128) {
    // A short text in a wide field, the rule: the field zeroed by 16-byte
    // stores (the last one overlapping), then the characters, without a call.
    static constexpr uint8_t kZeros[16] = {};
    // For largeur = 31 the loop clears bytes 0 to 15 and the last store clears 15 to 30. That last
    // store needs largeur to be at least 16, hence the test above.
    for (size_t i = 0; i + 16 <= largeur; i += 16) std::memcpy(champ + i, kZeros, 16);
    std::memcpy(champ + largeur - 16, kZeros, 16);
    // Below 4 bytes CopierOctets would fall back on a memcpy of variable size, so the characters
    // are copied one by one.
    if (n >= 4) {
      CopierOctets(champ, source + 1, static_cast<size_t>(n));
    } else {
      for (int i = 0; i < n; ++i) champ[i] = source[1 + i];
    }
    return;
  }
  std::memcpy(champ, source + 1, static_cast<size_t>(n));
  std::memset(champ + n, 0, largeur - static_cast<size_t>(n));
}

// Widens or narrows a little-endian integer. A signed value read from fewer than 8 bytes has its
// sign bit spread upwards: the single byte 0xFE has bit 7 set and becomes 0xFFFFFFFFFFFFFFFE, that
// is -2. The n < 8 test also avoids a shift by 64, which is undefined.
void CopierEntier(const uint8_t* source, int largeurSource, uint8_t* cible, int largeurCible, bool signe) {
  const int n = std::min(largeurSource, 8);
  uint64_t v = LireEntierLE(source, n);
  if (signe && n > 0 && n < 8 && (v >> (8 * n - 1)) & 1) v |= ~uint64_t{0} << (8 * n);
  EcrireEntierLE(cible, std::min(largeurCible, 8), v);
  // The word fills only 8 bytes; a wider target is completed with the sign, or with zeros when
  // unsigned.
  if (largeurCible > 8)
    std::memset(cible + 8, signe && static_cast<int64_t>(v) < 0 ? 0xFF : 0, static_cast<size_t>(largeurCible - 8));
}


bool EstReference(TGenreChamp g) { return g == TGenreChamp::ReferenceIdent || g == TGenreChamp::ReferenceNumero; }

// Checks one layout against the memory record and throws at the first fault. The conversions rely
// on this and do not test offsets again for each record.
void VerifierDisposition(const TDescriptionTable& d, const TDispositionStockee& disposition) {
  auto faute = [&](const std::string& quoi) {
    throw Exception(Formater("Déclaration de la table %s : %s", {d.Nom ? d.Nom : "?", quoi}));
  };
  if (disposition.Taille <= 0) faute("taille stockée nulle");
  for (const TChampStocke& c : disposition.Champs) {
    // A constant has no stored bytes, so its stored place is not checked. Likewise, an Ident's
    // memory offset is ignored below, since it goes to offset 4 whatever the field says.
    if (c.Genre != TGenreChamp::Constante && c.Stocke + c.Largeur > disposition.Taille)
      faute(Formater("champ stocké hors de l'enregistrement (%d)", {c.Stocke}));
    if (c.Genre != TGenreChamp::Ident && c.Memoire + c.TailleMemoire() > d.TailleMemoire)
      faute(Formater("champ hors de l'enregistrement mémoire (%d)", {c.Memoire}));
    // These kinds are read and written as 32-bit words, so another width would touch a
    // neighbouring field or leave part of this one out.
    if ((c.Genre == TGenreChamp::Ident || EstReference(c.Genre)) && c.Largeur != 4)
      faute(Formater("référence de largeur %d", {c.Largeur}));
    if (EstReference(c.Genre) && (!c.Table || !*c.Table)) faute("référence sans table");
    if (c.Genre == TGenreChamp::Chaine && (c.Largeur < 1 || c.TailleMemoire() < 1)) faute("chaîne vide");
  }
}

}  // namespace

// ------------------------------------------------------------ TNetXiMonoFichier

TResultat* TNetXiMonoFichier::LireEntete(IFormatter* reader) {
  // The header is two 32-bit integers: the highest IDENT given, then the number of records. Both
  // are stored in the table only after the checks, so a refused header leaves the previous values
  // in place.
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* b = AccesBinaire(reader, garde);
  int32_t entete[2] = {0, 0};
  auto erreur = [&] {
    return EExceptionLectureStream(Ref<IResultat>(TErreur::Create(Formater("%s : Erreur lecture entête", {Nom()}))));
  };
  // A short read, a missing binary access and any other Exception all end as the same read error
  // naming the table; one that already has that type passes through unchanged.
  try {
    if (!b || b->LireValeur(entete, 8) != 8) throw erreur();
  } catch (const EExceptionLectureStream&) {
    throw;
  } catch (const Exception&) {
    throw erreur();
  }
  // The records announced must be in what is left of the data.
  const int64_t taille = std::max<int32_t>(TailleEnregistrementStocke(), 1);
  int64_t reste = ResteFlux(reader);
  // Inside a base the limit is also the end of the current data, not just that of the stream. With
  // records of 40 bytes and 100 left, 2 are accepted (80) and 3 refused (120). The product is
  // taken in 64 bits so that a huge count cannot wrap round.
  if (auto* f = dynamic_cast<TNetDatabaseFormatter*>(reader)) reste = std::min(reste, f->ResteDonneeCourante());
  if (entete[1] < 0 || static_cast<int64_t>(entete[1]) * taille > reste) throw erreur();
  SetPlusGrandIdent(static_cast<uint32_t>(entete[0]));
  SetNombreEnregistrements(static_cast<uint32_t>(entete[1]));
  return nullptr;
}

// Writes the two integers in the order LireEntete reads them. The record count must be set
// beforehand.
TResultat* TNetXiMonoFichier::EcrireEntete(IFormatter* writer) {
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* b = AccesBinaire(writer, garde);
  const int32_t entete[2] = {static_cast<int32_t>(PlusGrandIdent()), static_cast<int32_t>(NombreEnregistrements())};
  bool ecrit = false;
  try {
    // A missing access, a short write and an exception all leave ecrit false, so the caller sees a
    // single kind of failure.
    ecrit = b && b->EcrireValeur(entete, 8) == 8;
  } catch (const Exception&) {
  }
  if (!ecrit)
    throw EExceptionEcritureFichier(
        Ref<IResultat>(TErreur::Create(Formater("%s : Erreur écriture entête", {Nom()}))));
  return nullptr;
}

// ------------------------------------------------------------------- TNetXiTQ

void VerifierDescriptionTable(const TDescriptionTable& d) {
  // Run by the constructor, so a faulty declaration stops the table from being built instead of
  // spoiling records later. The name comes first because the other messages quote it.
  if (!d.Nom || !*d.Nom) throw Exception("Déclaration de table sans nom");
  // Numero takes bytes 0 to 3 and IDENT bytes 4 to 7 of every memory record, so 8 is the least.
  if (d.TailleMemoire < 8) throw Exception(Formater("Déclaration de la table %s : enregistrement mémoire trop petit", {d.Nom}));
  if (d.Anciennes.size() > static_cast<size_t>(kMaxDispositionsAnciennes))
    throw Exception(Formater("Déclaration de la table %s : trop de dispositions anciennes", {d.Nom}));
  VerifierDisposition(d, d.Courante);
  for (const TDispositionStockee& a : d.Anciennes) VerifierDisposition(d, a);
  // The current layout is the one written, and writing produces nothing for a reference by Numero;
  // only old layouts may hold one.
  for (const TChampStocke& c : d.Courante.Champs)
    if (c.Genre == TGenreChamp::ReferenceNumero)
      throw Exception(Formater("Déclaration de la table %s : Numero dans la disposition courante", {d.Nom}));
  for (const TIndexEntite& i : d.Index)
    for (const TCleIndex& k : i.Cles)
      if (k.Memoire >= d.TailleMemoire || !k.Routine)
        throw Exception(Formater("Déclaration de la table %s : clé d'index invalide", {d.Nom}));
}

// The table keeps pointers into description and does not copy it, so the description must outlive
// the table. It starts on the current layout, and a version of four zeros leaves the table's
// version unset here.
TNetXiTQ::TNetXiTQ(TNetBase* base, const TDescriptionTable& description, const std::string& nom,
                   const std::string& fichier)
    : TNetXiMonoFichier(base, nom, fichier, description.Courante.Taille),
      description_(&description),
      disposition_(&description.Courante) {
  VerifierDescriptionTable(description);
  if (description.NomClasse) SetNomClasse(description.NomClasse);
  const uint32_t* v = description.Version;
  if (v[0] || v[1] || v[2] || v[3]) SetVersion(v[0], v[1], v[2], v[3]);
}

// indice counts from 1 in Anciennes; 0 or anything out of range selects the current layout. The
// prepared steps are not touched here: their users compare layouts and rebuild them at the next
// conversion.
void TNetXiTQ::ChoisirDisposition(int indice) {
  if (indice <= 0 || indice > static_cast<int>(description_->Anciennes.size())) {
    indice_ = 0;
    disposition_ = &description_->Courante;
  } else {
    indice_ = indice;
    disposition_ = &description_->Anciennes[static_cast<size_t>(indice - 1)];
  }
  // The stored size must follow the layout, since the headers use it to check or compute the
  // number of records.
  SetTailleEnregistrementStocke(disposition_->Taille);
  const char* classe = indice_ && disposition_->NomClasse ? disposition_->NomClasse : description_->NomClasse;
  if (classe) SetNomClasse(classe);
}

// The first old layout whose Avant bound lies above version wins, so the order of Anciennes
// matters: with overlapping bounds the lower one must come first. The result is in the form
// ChoisirDisposition takes: a match on the second entry gives 2, no match gives 0.
int TNetXiTQ::ChoisirDispositionSelonVersion(const TDescriptionTable& d, const TypeVersion& version) {
  for (size_t i = 0; i < d.Anciennes.size(); ++i) {
    const TDispositionStockee& a = d.Anciennes[i];
    if (VersionInferieureAuxNumeros(version, a.Avant[0], a.Avant[1], a.Avant[2], a.Avant[3], a.Composantes))
      return static_cast<int>(i) + 1;
  }
  return 0;
}

// Creates the record table with its indexes. A nonzero code from the base class is returned at
// once, before anything is created here.
int32_t TNetXiTQ::CreerTableXi() {
  if (int32_t e = TNetXiMonoFichier::CreerTableXi()) return e;
  // The map and the prepared steps hold pointers to other tables. Clearing both makes them be
  // looked up again, so none is kept from before the rebuild.
  tablesReferencees_.clear();
  convertiesDe_ = nullptr;
  const TDescriptionTable& d = *description_;
  void*& xi = *GetAdresseXi();
  XiCreer(xi, -1, d.TailleMemoire, 2 + static_cast<int>(d.Index.size()), d.Copie, d.Finalisation);
  const uint8_t* t = static_cast<const uint8_t*>(xi);
  // Index fields are given as addresses inside the cursor buffer, so they can be defined only once
  // XiCreer has supplied it. Index 1 (IDENT) is unique; index 2 (Numero) accepts duplicates.
  XiCreerIndex(xi, 1, 1, true);
  XiDefinirChampIndex(xi, 1, 1, t + 4, SansParametre, ComparerCardinal);
  XiCreerIndex(xi, 2, 1, false);
  XiDefinirChampIndex(xi, 2, 1, t, SansParametre, ComparerEntier);
  for (size_t i = 0; i < d.Index.size(); ++i) {
    // The description's own indexes come after the two fixed ones: d.Index[0] becomes index 3.
    // XiCreer was given the total, so both must change together.
    const int n = 3 + static_cast<int>(i);
    const TIndexEntite& index = d.Index[i];
    XiCreerIndex(xi, n, static_cast<int>(index.Cles.size()), index.Unique);
    for (size_t k = 0; k < index.Cles.size(); ++k)
      XiDefinirChampIndex(xi, n, 1 + static_cast<int>(k), t + index.Cles[k].Memoire,
                          TParametreChamp(index.Cles[k].Parametre), index.Cles[k].Routine);
  }
  return 0;
}

// Finds the table a field refers to and remembers it by name. Gives none without a base or when
// the base does not know the name.
TNetXi* TNetXiTQ::TableReferencee(const TChampStocke& champ) {
  auto it = tablesReferencees_.find(champ.Table);
  if (it != tablesReferencees_.end()) return it->second;
  TNetXi* t = Base() ? Base()->ChercherTable(champ.Table) : nullptr;
  // Not kept while missing: the table may be declared later.
  if (t) tablesReferencees_[champ.Table] = t;
  return t;
}

// NombreEnregistrements comes from the header, so LireEntete must have run. Announcing the
// look-ups lets each referenced table build its look-up table at the first one instead of after a
// number of slow searches.
void TNetXiTQ::LireDonnees(IFormatter* reader, TResultat*& resultat) {
  // Every record read looks its references up.
  for (const TChampStocke& c : disposition_->Champs)
    if (EstReference(c.Genre))
      if (TNetXi* t = TableReferencee(c)) t->AnnoncerRecherches(c.Genre == TGenreChamp::ReferenceIdent, NombreEnregistrements());
  TNetXi::LireDonnees(reader, resultat);
}

// Asks the processor to fetch the referenced records whose IDENT the coming conversion will read.
// It is only a hint: returning early costs time, never correctness.
void TNetXiTQ::AnnoncerEcriture(uint32_t article) {
  const TOldXi* table = XiObjet(GetXi());
  const uint8_t* memoire = table ? table->AdresseArticle(article) : nullptr;
  if (!memoire) return;
  if (convertiesDe_ != disposition_) PreparerConversions();
  for (TEtapeConversion& e : ecriture_) {
    if (e.Sorte != TEtapeConversion::TSorte::ReferenceIdent) continue;
    const TNetXi* t = TableDeEtape(e);
    const TOldXi* referencee = t ? XiObjet(t->GetXi()) : nullptr;
    if (const uint8_t* r = referencee ? referencee->AdresseArticle(Lire32(memoire + e.Source)) : nullptr)
      __builtin_prefetch(r);
  }
}

// Turns the fields of the layout into steps for each direction. The steps point to the field
// definitions, so the description must stay unchanged while they are in use.
void TNetXiTQ::PreparerConversions() {
  using TSorte = TEtapeConversion::TSorte;
  lecture_.clear();
  ecriture_.clear();
  // A copy that continues the previous one on both sides joins it.
  auto ajouter = [](std::vector<TEtapeConversion>& etapes, const TEtapeConversion& e) {
    // Copying stored 0 to 3 into memory 8 to 11, then stored 4 to 5 into memory 12 to 13, makes
    // one copy of 6 bytes, since 0 + 4 = 4 and 8 + 4 = 12. A hole or a change of order on either
    // side keeps them apart.
    if (e.Sorte == TSorte::Copie) {
      if (e.Longueur == 0) return;
      if (!etapes.empty()) {
        TEtapeConversion& p = etapes.back();
        if (p.Sorte == TSorte::Copie && p.Source + p.Longueur == e.Source && p.Cible + p.Longueur == e.Cible) {
          p.Longueur = static_cast<uint16_t>(p.Longueur + e.Longueur);
          return;
        }
      }
    }
    etapes.push_back(e);
  };
  auto etape = [](TSorte sorte, uint16_t source, uint16_t cible, uint16_t longueur, uint16_t longueurCible,
                  const TChampStocke& c) {
    TEtapeConversion e;
    e.Sorte = sorte;
    e.Source = source;
    e.Cible = cible;
    e.Longueur = longueur;
    e.LongueurCible = longueurCible;
    e.Definition = &c;
    return e;
  };
  for (const TChampStocke& c : disposition_->Champs) {
    const uint16_t memoire = c.TailleMemoire();
    // The general step carries no offsets: LireChamp and EcrireChamp take them from the
    // definition.
    const TEtapeConversion champ = etape(TSorte::Champ, 0, 0, 0, 0, c);
    switch (c.Genre) {
      case TGenreChamp::Octets:
        // When the widths differ, reading goes through LireChamp, which also zeroes the rest of
        // the memory field. Writing can stay a plain copy of the shorter width because
        // EcrireEnregistrement has already zeroed what it leaves.
        ajouter(lecture_, c.Largeur == memoire ? etape(TSorte::Copie, c.Stocke, c.Memoire, memoire, 0, c) : champ);
        ajouter(ecriture_, etape(TSorte::Copie, c.Memoire, c.Stocke, std::min(c.Largeur, memoire), 0, c));
        break;
      case TGenreChamp::Entier:
      case TGenreChamp::EntierSigne:
        // The same width: the bytes as they are, whatever the sign.
        if (c.Largeur == memoire && memoire <= 8) {
          ajouter(lecture_, etape(TSorte::Copie, c.Stocke, c.Memoire, memoire, 0, c));
          ajouter(ecriture_, etape(TSorte::Copie, c.Memoire, c.Stocke, memoire, 0, c));
        } else {
          ajouter(lecture_, champ);
          ajouter(ecriture_, champ);
        }
        break;
      case TGenreChamp::Chaine:
        ajouter(lecture_, etape(TSorte::Chaine, c.Stocke, c.Memoire, c.Largeur, memoire, c));
        ajouter(ecriture_, etape(TSorte::Chaine, c.Memoire, c.Stocke, memoire, c.Largeur, c));
        break;
      case TGenreChamp::Ident:
        // The fixed offset 4 is the IDENT's place in memory; being ordinary copies, these can join
        // their neighbours.
        ajouter(lecture_, etape(TSorte::Copie, c.Stocke, 4, 4, 0, c));
        ajouter(ecriture_, etape(TSorte::Copie, 4, c.Stocke, 4, 0, c));
        break;
      case TGenreChamp::ReferenceIdent:
        ajouter(lecture_, etape(TSorte::ReferenceIdent, c.Stocke, c.Memoire, 4, 4, c));
        ajouter(ecriture_, etape(TSorte::ReferenceIdent, c.Memoire, c.Stocke, 4, 4, c));
        break;
      case TGenreChamp::ReferenceNumero:
      case TGenreChamp::Constante:
        // Read only.
        ajouter(lecture_, champ);
        break;
    }
  }
  convertiesDe_ = disposition_;
}

// Keeps the table in the step to spare a search by name for each record. A table not found is not
// kept, so the next record tries again.
TNetXi* TNetXiTQ::TableDeEtape(TEtapeConversion& e) {
  if (!e.Table) e.Table = TableReferencee(*e.Definition);
  return e.Table;
}

// Reads one field the general way: for the kinds without a faster step, and for a reference whose
// table is missing, so that the error is worded in one place.
void TNetXiTQ::LireChamp(const TChampStocke& c, const uint8_t* stocke, uint8_t* memoire, TErreur*& erreurs) {
  const uint8_t* s = stocke + c.Stocke;
  uint8_t* m = memoire + c.Memoire;
  switch (c.Genre) {
    case TGenreChamp::Octets: {
      // Cut to the shorter width, then padded: 6 stored bytes in a memory field of 8 leave the
      // last 2 at zero.
      const int n = std::min<int>(c.Largeur, c.TailleMemoire());
      std::memcpy(m, s, static_cast<size_t>(n));
      std::memset(m + n, 0, static_cast<size_t>(c.TailleMemoire() - n));
      break;
    }
    case TGenreChamp::Entier:
    case TGenreChamp::EntierSigne:
      CopierEntier(s, c.Largeur, m, c.TailleMemoire(), c.Genre == TGenreChamp::EntierSigne);
      break;
    case TGenreChamp::Chaine:
      CopierChaine(s, c.Largeur, m, c.TailleMemoire());
      break;
    case TGenreChamp::Ident:
      SetIdentDe(memoire, Lire32(s));
      break;
    case TGenreChamp::ReferenceIdent:
    case TGenreChamp::ReferenceNumero: {
      const bool zeroErreur = (c.Options & kReferenceZeroErreur) != 0;
      const bool defaut = (c.Options & kReferenceParDefaut) != 0;
      const uint32_t valeur = Lire32(s);
      uint32_t article = 0;
      // No reference: nothing to look up.
      if (valeur == 0 && !zeroErreur) {
        Ecrire32(m, 0);
        break;
      }
      TNetXi* t = TableReferencee(c);
      if (!t) {
        if (valeur || zeroErreur)
          ChainerErreur(TErreur::Create(Formater("Table %s inconnue", {c.Table})), erreurs,
                        Formater("Erreur conversion déserialisation %s (%s)", {Nom(), NomClasse()}));
      } else if (c.Genre == TGenreChamp::ReferenceIdent) {
        article = t->ResoudreReferenceIdent(valeur, zeroErreur, this, erreurs, defaut, static_cast<uint32_t>(c.Valeur));
      } else if (auto* tq = dynamic_cast<TNetXiTQ*>(t)) {
        article = tq->ResoudreReferenceNumero(valeur, zeroErreur, this, erreurs, defaut, static_cast<uint32_t>(c.Valeur));
      }
      // An unresolved reference is stored as 0, so the memory field is set even when an error was
      // chained.
      Ecrire32(m, article);
      break;
    }
    case TGenreChamp::Constante:
      // Cleared first because the value fills at most 8 bytes. A Valeur of 1 in a field of 4 gives
      // 01 00 00 00.
      std::memset(m, 0, c.TailleMemoire());
      EcrireEntierLE(m, std::min<int>(c.TailleMemoire(), 8), static_cast<uint64_t>(c.Valeur));
      break;
  }
}

// Writes one field and nothing beyond it. Bytes it leaves, as when Octets is narrower in memory
// than in the file, are those EcrireEnregistrement zeroes beforehand.
void TNetXiTQ::EcrireChamp(const TChampStocke& c, const uint8_t* memoire, uint8_t* stocke, TErreur*& erreurs) {
  uint8_t* s = stocke + c.Stocke;
  const uint8_t* m = memoire + c.Memoire;
  switch (c.Genre) {
    case TGenreChamp::Octets:
      std::memcpy(s, m, static_cast<size_t>(std::min<int>(c.Largeur, c.TailleMemoire())));
      break;
    case TGenreChamp::Entier:
    case TGenreChamp::EntierSigne:
      CopierEntier(m, c.TailleMemoire(), s, c.Largeur, c.Genre == TGenreChamp::EntierSigne);
      break;
    case TGenreChamp::Chaine:
      CopierChaine(m, c.TailleMemoire(), s, c.Largeur);
      break;
    case TGenreChamp::Ident:
      Ecrire32(s, IdentDe(memoire));
      break;
    case TGenreChamp::ReferenceIdent: {
      const uint32_t article = Lire32(m);
      uint32_t ident = 0;
      // Article 0 with no table found is simply written as IDENT 0; a real article whose table is
      // unknown chains an error and is written as 0 too.
      if (TNetXi* t = TableReferencee(c))
        ident = t->GetIdentReference(article, (c.Options & kReferenceZeroErreur) != 0, this, erreurs, false, 0);
      else if (article)
        ChainerErreur(TErreur::Create(Formater("Table %s inconnue", {c.Table})), erreurs,
                      Formater("Erreur conversion sérialisation %s", {Nom()}));
      Ecrire32(s, ident);
      break;
    }
    case TGenreChamp::ReferenceNumero:
    case TGenreChamp::Constante:
      break;
  }
}

// Replays the reading steps on one record. A failed reference does not stop it: the remaining
// fields are still converted and the errors come back as one chain, none when all went well.
TResultat* TNetXiTQ::LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre) {
  using TSorte = TEtapeConversion::TSorte;
  if (convertiesDe_ != disposition_) PreparerConversions();
  TErreur* erreurs = nullptr;
  for (TEtapeConversion& e : lecture_) {
    switch (e.Sorte) {
      case TSorte::Copie:
        CopierOctets(memoire + e.Cible, stocke + e.Source, e.Longueur);
        break;
      case TSorte::Chaine:
        CopierChaine(stocke + e.Source, e.Longueur, memoire + e.Cible, e.LongueurCible);
        break;
      case TSorte::ReferenceIdent: {
        const TChampStocke& c = *e.Definition;
        const uint32_t valeur = Lire32(stocke + e.Source);
        const bool zeroErreur = (c.Options & kReferenceZeroErreur) != 0;
        // No reference means no table is needed, so the search is skipped. When the table is
        // missing, LireChamp below chains the error.
        TNetXi* t = valeur == 0 && !zeroErreur ? nullptr : TableDeEtape(e);
        if (valeur == 0 && !zeroErreur) {
          Ecrire32(memoire + e.Cible, 0);
        } else if (!t) {
          LireChamp(c, stocke, memoire, erreurs);
        } else {
          Ecrire32(memoire + e.Cible,
                   t->ResoudreReferenceIdent(valeur, zeroErreur, this, erreurs, (c.Options & kReferenceParDefaut) != 0,
                                             static_cast<uint32_t>(c.Valeur)));
        }
        break;
      }
      case TSorte::ReferenceNumero:
      case TSorte::Champ:
        LireChamp(*e.Definition, stocke, memoire, erreurs);
        break;
    }
  }
  // A layout without IDENTs gets a fresh one, but only on creation (genre 0), as a new one would
  // change the identity of an existing article. This comes before the hook below, so that the hook
  // sees the final IDENT.
  if (disposition_->SansIdent && genre == 0) SetIdentDe(memoire, GenererIdent());
  ApresLireEnregistrement(stocke, memoire, genre, indice_, erreurs);
  return erreurs;
}

// Writes the current layout only. For an old one the stored record is filled with zeros and an
// error returned, so the buffer never keeps earlier content.
TResultat* TNetXiTQ::EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int, uint32_t article) {
  if (indice_ != 0) {
    std::memset(stocke, 0, static_cast<size_t>(disposition_->Taille));
    return TErreur::Create(Formater("%s : disposition de lecture seule (%s)", {Nom(), NomClasse()}));
  }
  TErreur* erreurs = nullptr;
  // Every byte is written: the fields' whole, the rest zero.
  if (lacunesDe_ != disposition_) {
    // Marks the bytes the writing steps set. The widths below must agree with those steps: too
    // large a width here would leave stale bytes in the file.
    std::vector<bool> ecrit(static_cast<size_t>(disposition_->Taille), false);
    for (const TChampStocke& c : disposition_->Champs) {
      int largeur = 0;
      switch (c.Genre) {
        case TGenreChamp::Octets: largeur = std::min<int>(c.Largeur, c.TailleMemoire()); break;
        case TGenreChamp::Entier:
        case TGenreChamp::EntierSigne:
        case TGenreChamp::Chaine: largeur = c.Largeur; break;
        case TGenreChamp::Ident:
        case TGenreChamp::ReferenceIdent: largeur = 4; break;
        case TGenreChamp::ReferenceNumero:
        case TGenreChamp::Constante: break;
      }
      for (int i = 0; i < largeur; ++i) ecrit[static_cast<size_t>(c.Stocke + i)] = true;
    }
    lacunes_.clear();
    // Gathers unmarked bytes into (start, length) runs. With a size of 10 and fields on 0 to 3 and
    // 6 to 7, the gaps are (4, 2) and (8, 2).
    for (int32_t i = 0; i < disposition_->Taille;) {
      if (ecrit[static_cast<size_t>(i)]) {
        ++i;
        continue;
      }
      int32_t j = i;
      while (j < disposition_->Taille && !ecrit[static_cast<size_t>(j)]) ++j;
      lacunes_.emplace_back(i, j - i);
      i = j;
    }
    lacunesDe_ = disposition_;
  }
  for (const auto& [debut, longueur] : lacunes_) std::memset(stocke + debut, 0, static_cast<size_t>(longueur));
  if (convertiesDe_ != disposition_) PreparerConversions();
  for (TEtapeConversion& e : ecriture_) {
    switch (e.Sorte) {
      case TEtapeConversion::TSorte::Copie:
        CopierOctets(stocke + e.Cible, memoire + e.Source, e.Longueur);
        break;
      case TEtapeConversion::TSorte::Chaine:
        CopierChaine(memoire + e.Source, e.Longueur, stocke + e.Cible, e.LongueurCible);
        break;
      case TEtapeConversion::TSorte::ReferenceIdent:
        if (TNetXi* t = TableDeEtape(e)) {
          Ecrire32(stocke + e.Cible, t->GetIdentReference(Lire32(memoire + e.Source),
                                                          (e.Definition->Options & kReferenceZeroErreur) != 0, this,
                                                          erreurs, false, 0));
        } else {
          EcrireChamp(*e.Definition, memoire, stocke, erreurs);
        }
        break;
      case TEtapeConversion::TSorte::ReferenceNumero:
      case TEtapeConversion::TSorte::Champ:
        EcrireChamp(*e.Definition, memoire, stocke, erreurs);
        break;
    }
  }
  // Called last, so that a derived table finds the stored record complete and can still adjust it
  // or chain errors.
  ApresEcrireEnregistrement(memoire, stocke, article, erreurs);
  return erreurs;
}

// In a base the inherited 8-byte header applies. In a file of its own, the count is derived from
// the size: with records of 40 bytes and a file of 200 read from its start, 40 are skipped and 160
// / 40 = 4 remain. An incomplete last record is not counted, and a file shorter than one record
// gives 0. The IDENT counter is not set on this path.
TResultat* TNetXiTQ::LireEntete(IFormatter* reader) {
  if (!reader) return nullptr;
  if (dynamic_cast<TNetDatabaseFormatter*>(reader)) return TNetXiMonoFichier::LireEntete(reader);
  // An old base's own file of the table: a header area of one record.
  TStream* flux = reader->GetFlux();
  const int64_t taille = std::max<int32_t>(TailleEnregistrementStocke(), 1);
  if (!flux) return nullptr;
  const int64_t debut = std::min(flux->Size(), flux->Position() + taille);
  flux->SetPosition(debut);
  SetNombreEnregistrements(static_cast<uint32_t>((flux->Size() - debut) / taille));
  return nullptr;
}

// Mirrors LireEntete: the form depends on whether the writer belongs to a base. The 0xFF area has
// exactly the size that LireEntete skips.
TResultat* TNetXiTQ::EcrireEntete(IFormatter* writer) {
  if (!writer) return nullptr;
  if (dynamic_cast<TNetDatabaseFormatter*>(writer)) return TNetXiMonoFichier::EcrireEntete(writer);
  // A file of its own: the empty first record place, never an article.
  const std::vector<uint8_t> vide(static_cast<size_t>(std::max<int32_t>(TailleEnregistrementStocke(), 1)), 0xFF);
  TStream* flux = writer->GetFlux();
  if (!flux || flux->Write(vide.data(), static_cast<int32_t>(vide.size())) != static_cast<int32_t>(vide.size()))
    throw EExceptionEcritureFichier(
        Ref<IResultat>(TErreur::Create(Formater("%s : Erreur écriture entête", {Nom()}))));
  return nullptr;
}

// False without a base; otherwise true when the version being read is not below 6.0.99.0.
bool TNetXiTQ::EstFormatVersion7() {
  return Base() && !VersionInferieureAuxNumeros(Base()->VersionLecture(), 6, 0, 99, 0, 4);
}

// Called on the referenced table; appelante only supplies the names for the message. Numero 0 is
// no reference unless zeroErreur, in which case the search is skipped and it is treated as not
// found. A default, when asked for, takes the place of the error; otherwise the error is chained
// and 0 returned.
uint32_t TNetXiTQ::ResoudreReferenceNumero(uint32_t numero, bool zeroErreur, TCustomNetTable* appelante,
                                           TErreur*& erreurs, bool retournerDefaut, uint32_t articleDefaut) {
  if (numero == 0 && !zeroErreur) return 0;
  uint32_t article = 0;
  if (numero != 0) article = ChercherArticleNumero(numero);
  if (article) return article;
  if (retournerDefaut) return articleDefaut;
  auto* xi = dynamic_cast<TNetXi*>(appelante);
  ChainerErreur(TErreur::Create(Formater("%s - Position = %d", {GetLibelleArticleInexistant(), numero})), erreurs,
                Formater("Erreur conversion déserialisation %s (%s)",
                         {appelante ? appelante->Nom() : Nom(), xi ? xi->NomClasse() : NomClasse()}));
  return 0;
}

}  // namespace tq
