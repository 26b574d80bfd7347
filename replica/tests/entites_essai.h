// Two entity tables written by hand for the tests of the replica: a table
// of names (unique case-insensitive index 3 on the name) and a table that
// refers to it (stored as the name's IDENT, held in memory as its article).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "base/xi/index_comparaison.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"

namespace tq::essai {

// Builds an in-memory base of small tables for tests, with helpers that fill and read their
// records. Each table class creates its indexes in CreerTableXi and converts records between the
// memory and stored layouts in LireEnregistrement and EcrireEnregistrement. A memory record starts
// with its number, which is not stored, and its identifier, so plain copies start at byte 4. REFS
// goes through NOMS to turn articles into identifiers and back, so NOMS must be created first and
// hold the names before references to them are read.
inline constexpr uint32_t kLargeurNom = 30;

#pragma pack(push, 1)
// Packed, so the offsets used below are fixed: number at 0, identifier at 4, name at 8. The size
// is 4 + 4 + 31 + 1 = 40 bytes.
struct TypeNomMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint8_t Nom[kLargeurNom + 1];
  uint8_t Reserve;  // record sizes are even
};
static_assert(sizeof(TypeNomMemoire) % 2 == 0);
#pragma pack(pop)

// Stored: IDENT (4 bytes), then the name as string[30].
inline constexpr int32_t kTailleNomStocke = 4 + kLargeurNom + 1;
// The record's own IDENT, then that of the name it refers to, 4 bytes each.
inline constexpr int32_t kTailleRefStocke = 8;

// Writes a length byte and then the characters. The zone is cleared first so that no old bytes
// stay after a shorter name; a name of 40 characters is cut to 30.
inline void EcrireNom(uint8_t* zone, const std::string& nom) {
  std::memset(zone, 0, kLargeurNom + 1);
  const size_t n = std::min<size_t>(nom.size(), kLargeurNom);
  zone[0] = static_cast<uint8_t>(n);
  std::memcpy(zone + 1, nom.data(), n);
}
inline std::string LireNom(const uint8_t* zone) { return std::string(reinterpret_cast<const char*>(zone + 1), zone[0]); }

// Makes index 1, unique on the identifier, and index 2, not unique, on the number. Fields are
// given as addresses counted from the start of the xi, so this suits any record that begins with
// these two fields. It must follow XiCreer.
inline void CreerIndexIdentNumero(void* xi) {
  uint8_t* t = static_cast<uint8_t*>(xi);
  XiCreerIndex(xi, 1, 1, true);
  XiDefinirChampIndex(xi, 1, 1, t + 4, SansParametre, ComparerCardinal);
  XiCreerIndex(xi, 2, 1, false);
  XiDefinirChampIndex(xi, 2, 1, t, SansParametre, ComparerCardinal);
}

class TNetNoms : public TNetXi {
 public:
  TQ_CLASSE(TNetNoms, TNetXi)
  TNetNoms(TNetBase* base) : TNetXi(base, "NOMS", "", kTailleNomStocke) {}

  int32_t CreerTableXi() override {
    ViderTable();
    // The last argument matches the indexes created below: two common ones and the one on the
    // name.
    XiCreer(*GetAdresseXi(), -1, sizeof(TypeNomMemoire), 3);
    void* xi = GetXi();
    CreerIndexIdentNumero(xi);
    XiCreerIndex(xi, 3, 1, true);
    // Offset 8 is the name, compared as a short string of at most 30 characters.
    XiDefinirChampIndex(xi, 3, 1, static_cast<uint8_t*>(xi) + 8, TParametreChamp(kLargeurNom), ComparerChainesCourtes);
    return 0;
  }
  TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int) override {
    // Copies 35 bytes, identifier and name together, to bytes 4 to 38. The number at the start and
    // the reserve byte at 39 are left alone.
    std::memcpy(memoire + 4, stocke, kTailleNomStocke);
    return nullptr;
  }
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int, uint32_t) override {
    std::memcpy(stocke, memoire + 4, kTailleNomStocke);
    return nullptr;
  }
  // Counts the entries into each state. The array has 16 places, so a state must lie between 0 and
  // 15.
  void EntrerDansEtat(int etat) override { ++entrees[etat]; }

  int entrees[16] = {};
};

#pragma pack(push, 1)
struct TypeRefMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint32_t Nom;  // an article of NOMS
};
#pragma pack(pop)

class TNetRefs : public TNetXi {
 public:
  TQ_CLASSE(TNetRefs, TNetXi)
  TNetRefs(TNetBase* base, TNetXi* noms) : TNetXi(base, "REFS", "", kTailleRefStocke), noms_(noms) {}

  int32_t CreerTableXi() override {
    ViderTable();
    XiCreer(*GetAdresseXi(), -1, sizeof(TypeRefMemoire), 2);
    CreerIndexIdentNumero(GetXi());
    return 0;
  }
  // Turns the stored identifier of the name into its article. Identifier 0 means no name and gives
  // article 0; any other must already be in NOMS, or the reading returns an error.
  TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int) override {
    uint32_t ident, identNom, article = 0;
    std::memcpy(&ident, stocke, 4);
    std::memcpy(&identNom, stocke + 4, 4);
    SetIdentDe(memoire, ident);
    if (identNom && !noms_->ChercherArticleIdent(identNom, article))
      return TErreur::Create("Nom inconnu " + std::to_string(identNom));
    std::memcpy(memoire + 8, &article, 4);
    return nullptr;
  }
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int, uint32_t) override {
    uint32_t ident = IdentDe(memoire), article, identNom = 0;
    std::memcpy(&article, memoire + 8, 4);
    // Article 0 has no name to look up, so it is stored as identifier 0, which the reading turns
    // back into 0.
    if (article) identNom = noms_->GetIdentArticleControle(article, 0);
    std::memcpy(stocke, &ident, 4);
    std::memcpy(stocke + 4, &identNom, 4);
    return nullptr;
  }

 private:
  // Used by each conversion of a non-zero reference, so the table of names must still exist then.
  TNetXi* noms_;
};

// A table of bare records (IDENT only), declared through its class.
class TNetSimples : public TNetXi {
 public:
  TQ_CLASSE(TNetSimples, TNetXi)
  TNetSimples(TNetBase* base, const std::string& nom, const std::string& fichier) : TNetXi(base, nom, fichier, 4) {}
  int32_t CreerTableXi() override {
    ViderTable();
    // Records of 8 bytes, number and identifier, with only the two common indexes.
    XiCreer(*GetAdresseXi(), -1, 8, 2);
    CreerIndexIdentNumero(GetXi());
    return 0;
  }
  TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int) override {
    std::memcpy(memoire + 4, stocke, 4);
    return nullptr;
  }
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int, uint32_t) override {
    std::memcpy(stocke, memoire + 4, 4);
    return nullptr;
  }
};

class TBaseEssai : public TNetBase {
 public:
  TQ_CLASSE(TBaseEssai, TNetBase)
  explicit TBaseEssai(int32_t index = 0, TNetSessionDeTravail::TFabrique session = nullptr)
      : TNetBase(index, TBinaryFormatter::ClasseStatique(), &FabriquerControle, session) {}

  static TNetControleBase* FabriquerControle(TBaseDesFichiers* base, TClasse classeFlux) {
    return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
  }
  TNetBase* CreerSemblable() override { return new TBaseEssai(Index()); }
  void CreerTables() override {
    ++creations;
    // Must come before REFS, which receives this pointer in its constructor.
    noms = new TNetNoms(this);
    refs = new TNetRefs(this, noms);
  }

  // Returns a field that a test can change to play another program version; it starts at zero.
  void GetVersionProgramme(TypeVersion& version) override { version = programme; }

  int creations = 0;
  TNetNoms* noms = nullptr;
  TNetRefs* refs = nullptr;
  TypeVersion programme{};
};

inline TypeVersion Version(uint32_t majeur, uint32_t mineur, uint32_t release, uint32_t build) {
  TypeVersion v{};
  v.Majeur = majeur;
  v.Mineur = mineur;
  v.Release = release;
  v.Build = build;
  return v;
}

// A base with its tables created and empty.
inline std::unique_ptr<TBaseEssai> BaseOuverte(int32_t index = 0) {
  auto b = std::make_unique<TBaseEssai>(index);
  b->SetVersionBase(Version(7, 0, 1, 0), true);
  b->CreerParametresBase();
  return b;
}

inline TypeNomMemoire Nom(const std::string& nom) {
  TypeNomMemoire r{};
  EcrireNom(r.Nom, nom);
  return r;
}

// Creates a name; its article, 0 when refused (the result is dropped).
inline uint32_t CreerNom(TNetXi* t, const std::string& nom) {
  TypeNomMemoire r = Nom(nom);
  uint32_t article = 0;
  // A non-null result means a refusal, for instance a name already present in another case, which
  // the unique index 3 rejects. Ref releases that result on leaving.
  Ref<IResultat> echec(t->CreerArticle(&r, article));
  return echec ? 0 : article;
}

inline std::string NomDe(TNetXi* t, uint32_t article) {
  // Zeroed first, so an article that fills nothing in gives an empty name.
  TypeNomMemoire r{};
  t->GetArticle(article, &r);
  return LireNom(r.Nom);
}

}  // namespace tq::essai
