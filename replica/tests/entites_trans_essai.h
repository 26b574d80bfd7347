// A base with transactions for the tests: two tables of countries (unique
// index 3 on the code), the data object "PARAMBASE" and one parameter set
// "Temps" (a duration, index 0, and a label, index 1).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "replica/base/net_xi_trans.h"
#include "replica/base/transactions.h"
#include "replica/parameters/parametres_base.h"
#include "replica/tests/entites_essai.h"

namespace tq::essai {

// Extends the hand-written test base with transactions, using two tables of one class and a
// parameter set. A setter passes its new value to Modifier together with an index and named
// parameters; AppliquerModification takes a received change back by the same index and names. The
// work session answers that changes are to be followed. BaseTransOuverte sets the version and
// creates the parameters, after which the helpers create, read and encode countries.
inline constexpr uint32_t kLargeurPays = 20;

#pragma pack(push, 1)
// Packed: code at offset 8, name at 12, 34 bytes in all with the reserve byte.
struct TypePaysMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint32_t Code;
  uint8_t Nom[kLargeurPays + 1];
  uint8_t Reserve;  // record sizes are even
};
static_assert(sizeof(TypePaysMemoire) % 2 == 0);
#pragma pack(pop)

// Stored: IDENT, code, name as string[20].
inline constexpr int32_t kTaillePaysStocke = 4 + 4 + kLargeurPays + 1;

class TNetPays : public TNetXiTrans {
 public:
  TQ_CLASSE(TNetPays, TNetXiTrans)
  TNetPays(TNetBase* base, const std::string& nom) : TNetXiTrans(base, nom, "", kTaillePaysStocke) {}

  int32_t CreerTableXi() override {
    ViderTable();
    XiCreer(*GetAdresseXi(), -1, sizeof(TypePaysMemoire), 3);
    void* xi = GetXi();
    CreerIndexIdentNumero(xi);
    XiCreerIndex(xi, 3, 1, true);
    // Offset 8 is the code, compared as a plain number, so two countries of one table cannot share
    // a code.
    XiDefinirChampIndex(xi, 3, 1, static_cast<uint8_t*>(xi) + 8, SansParametre, ComparerCardinal);
    return 0;
  }
  TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int) override {
    // The 29 stored bytes go to bytes 4 to 32, so the number in front is not touched.
    std::memcpy(memoire + 4, stocke, kTaillePaysStocke);
    return nullptr;
  }
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int, uint32_t) override {
    std::memcpy(stocke, memoire + 4, kTaillePaysStocke);
    return nullptr;
  }
  // A reaction to received changes that runs a transaction of its own.
  void ApresAppliquerModification(int genre, uint32_t article) override {
    // Opens an empty transaction and validates it at once, but only when a test has set the flag
    // and the table belongs to a base with transactions.
    if (transactionApresCommande && BaseTrans()) BaseTrans()->DebuterTransaction()->Valider();
  }

  bool transactionApresCommande = false;
};

class TParametresEssai : public TParametresBase {
 public:
  TQ_CLASSE(TParametresEssai, TParametresBase)
  using TParametresBase::TParametresBase;

  int32_t Duree() const { return duree_; }
  const std::string& Libelle() const { return libelle_; }
  void SetDuree(int32_t v) {
    // Index 0 and the name "Duree" must stay the ones that AppliquerModification reads. The lambda
    // holds v by reference, so it can be used only during this call.
    Modifier(duree_, v, 0, [&] { return std::vector<TCustomParametre*>{CreerParametreInteger(v, "Duree")}; });
  }
  // Two values for one change, in this order.
  void SetLibelle(const std::string& v) {
    // The receiving side reads only "Libelle"; "EstVide" travels with it as a second value.
    Modifier(libelle_, v, 1, [&] {
      return std::vector<TCustomParametre*>{CreerParametreString(v, "Libelle"),
                                            CreerParametreBooleen(v.empty(), "EstVide")};
    });
  }

  // Sets the fields directly, without Modifier, so a reset does not pass as a change.
  void InitialiserValeurs() override {
    duree_ = 0;
    libelle_.clear();
  }
  // Lire must read back the same sequence: the base class part, the duration, the canary, then the
  // label. Moving one step on one side alone would break the reading.
  void Ecrire(IFormatter* w) override {
    TParametresBase::Ecrire(w);
    w->EcrireInteger(duree_);
    EcrireCanari(w);
    w->EcrireChaine(libelle_);
  }
  void Lire(IFormatter* r) override {
    TParametresBase::Lire(r);
    VerifierLecture(r->LireInteger(duree_));
    LireCanari(r);
    VerifierLecture(r->LireChaine(libelle_));
  }
  // Writes the fields directly instead of calling the setters, so a received change does not go
  // through Modifier a second time. The counter rises even for an index that matches neither
  // field.
  void AppliquerModification(int32_t index, const TDictionnaireParametres& p) override {
    ++modificationsRecues;
    if (index == 0) duree_ = p.LireInteger("Duree");
    if (index == 1) libelle_ = p.LireChaine("Libelle");
  }

  int modificationsRecues = 0;

 private:
  int32_t duree_ = 0;
  std::string libelle_;
};

// A work session that records changes.
class TSessionSuivie : public TNetSessionDeTravail {
 public:
  TQ_CLASSE(TSessionSuivie, TNetSessionDeTravail)
  static TNetSessionDeTravail* Fabriquer() { return Nouveau<TSessionSuivie>(); }
  // Makes the session record changes; the base receives it through the factory above.
  bool SuivreModifications() override { return true; }
};

class TBaseTransEssai : public TNetBaseTrans {
 public:
  TQ_CLASSE(TBaseTransEssai, TNetBaseTrans)
  explicit TBaseTransEssai(int32_t index = 0)
      : TNetBaseTrans(index, TBinaryFormatter::ClasseStatique(), &TBaseEssai::FabriquerControle,
                      &TSessionSuivie::Fabriquer) {}

  TNetBase* CreerSemblable() override { return new TBaseTransEssai(Index()); }
  void CreerTables() override {
    // Two separate tables of the same class and layout, so one code can exist in both.
    pays = new TNetPays(this, "PAYS");
    regions = new TNetPays(this, "REGIONS");
    parambase = new TNetParametresBase(this);
  }
  void CreerParametresBase() override {
    TNetBaseTrans::CreerParametresBase();
    temps = Nouveau<TParametresEssai>("Temps", this);
    // The parameter list takes ownership through the unique_ptr; temps stays as a plain pointer
    // for the tests and must not be deleted.
    Parametres()->Ajouter("Temps", std::unique_ptr<TObject>(temps));
  }

  TNetPays* pays = nullptr;
  TNetPays* regions = nullptr;
  TNetParametresBase* parambase = nullptr;
  TParametresEssai* temps = nullptr;
};

inline std::unique_ptr<TBaseTransEssai> BaseTransOuverte(int32_t index = 0) {
  auto b = std::make_unique<TBaseTransEssai>(index);
  // The version is set before the parameters are created, as in BaseOuverte.
  b->SetVersionBase(Version(7, 0, 1, 0), true);
  b->CreerParametresBase();
  return b;
}

inline TypePaysMemoire Pays(uint32_t code, const std::string& nom) {
  TypePaysMemoire r{};
  r.Code = code;
  std::memset(r.Nom, 0, sizeof r.Nom);
  // The length byte is limited to 20 and then sets how many characters are copied: a name of 25
  // keeps its first 20.
  r.Nom[0] = static_cast<uint8_t>(std::min<size_t>(nom.size(), kLargeurPays));
  std::memcpy(r.Nom + 1, nom.data(), r.Nom[0]);
  return r;
}

// The article created, 0 when refused.
inline uint32_t CreerPays(TNetXi* t, uint32_t code, const std::string& nom = "X") {
  TypePaysMemoire r = Pays(code, nom);
  uint32_t article = 0;
  // A code already present in the table is refused by the unique index, and the caller gets 0.
  Ref<IResultat> echec(t->CreerArticle(&r, article));
  return echec ? 0 : article;
}

inline uint32_t CodeDe(TNetXi* t, uint32_t article) {
  TypePaysMemoire r{};
  // Gives 0 when the article cannot be read, which looks the same as a country whose code is 0.
  return t->GetArticle(article, &r) ? r.Code : 0;
}

// The stored record of a country.
inline std::vector<uint8_t> PaysStocke(uint32_t ident, uint32_t code, const std::string& nom) {
  TypePaysMemoire m = Pays(code, nom);
  m.Ident = ident;
  std::vector<uint8_t> s(kTaillePaysStocke);
  // Skips the 4 bytes of the number, as EcrireEnregistrement does. For identifier 5, code 33 and
  // name "X", bytes 0 to 3 hold 5, bytes 4 to 7 hold 33, byte 8 is the length 1, byte 9 is 'X' and
  // the rest is zero.
  std::memcpy(s.data(), reinterpret_cast<uint8_t*>(&m) + 4, kTaillePaysStocke);
  return s;
}

}  // namespace tq::essai
