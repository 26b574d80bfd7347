// Two entity tables declared as data for the tests of the base file: places
// ("LIEU", an older layout without IDENT before 6.0.99) and towns ("BOURG",
// referring to a place by IDENT, by Numero in the older layout), in a base
// stored in one file with its parameters' data object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/serialisation/binary_formatter.h"
#include "replica/base/base_mono_fichier.h"
#include "replica/base/format_multi_fichier.h"
#include "replica/base/net_xi_tq.h"
#include "replica/files/format_base.h"
#include "replica/files/version_produit.h"
#include "replica/parameters/parametres_base.h"

namespace tq::essai {

#pragma pack(push, 1)
struct TypeLieuMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint8_t Nom[31];  // string[30]
  uint8_t Reserve;
  uint32_t Code;
  uint32_t Visites;  // memory only
};
struct TypeBourgMemoire {
  uint32_t Numero;
  uint32_t Ident;
  uint32_t Lieu;  // an article of LIEU
  int32_t Habitants;
  uint8_t Nom[21];  // string[20]
  uint8_t Reserve;
};
#pragma pack(pop)
static_assert(sizeof(TypeLieuMemoire) % 2 == 0 && sizeof(TypeBourgMemoire) % 2 == 0);

// Stored LIEU: IDENT, name string[30], code on 2 bytes (37); before 6.0.99:
// name string[20], code on 2 bytes (23), no IDENT.
inline constexpr int32_t kTailleLieu = 37;
inline constexpr int32_t kTailleLieuAncien = 23;
// Stored BOURG: IDENT, place (IDENT), inhabitants (4, signed), name
// string[20] (33); before 6.0.99: IDENT, place (Numero), inhabitants (2,
// signed), name string[20] (31).
inline constexpr int32_t kTailleBourg = 33;
inline constexpr int32_t kTailleBourgAncien = 31;

class TNetLieuEssai : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetLieuEssai, TNetXiTQ)
  TNetLieuEssai(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description() {
    static const TDescriptionTable d{
        .Nom = "LIEU",
        .Fichier = ".LIE",
        .NomClasse = "TNetLieu",
        .TailleMemoire = sizeof(TypeLieuMemoire),
        .Index = {{.Cles = {CleChaine(offsetof(TypeLieuMemoire, Nom), 30)}, .Unique = true}},
        .Courante = {.Taille = kTailleLieu,
                     .Champs = {ChampIdent(0), ChampChaine(4, 30, offsetof(TypeLieuMemoire, Nom)),
                                ChampEntier(35, 2, offsetof(TypeLieuMemoire, Code), 4)}},
        .Anciennes = {{.Taille = kTailleLieuAncien,
                       .Champs = {ChampChaine(0, 20, offsetof(TypeLieuMemoire, Nom), 30),
                                  ChampEntier(21, 2, offsetof(TypeLieuMemoire, Code), 4)},
                       .Avant = {6, 0, 99, 0},
                       .NomClasse = "TNetLieuAvant7_0_0",
                       .SansIdent = true}},
    };
    return d;
  }
};

class TNetBourgEssai : public TNetXiTQ {
 public:
  TQ_CLASSE(TNetBourgEssai, TNetXiTQ)
  TNetBourgEssai(TNetBase* base, const std::string& nom, const std::string& fichier)
      : TNetXiTQ(base, Description(), nom, fichier) {}
  static const TDescriptionTable& Description() {
    static const TDescriptionTable d{
        .Nom = "BOURG",
        .Fichier = ".BRG",
        .NomClasse = "TNetBourg",
        .TailleMemoire = sizeof(TypeBourgMemoire),
        .Courante = {.Taille = kTailleBourg,
                     .Champs = {ChampIdent(0), ChampReference(4, offsetof(TypeBourgMemoire, Lieu), "LIEU"),
                                ChampEntierSigne(8, 4, offsetof(TypeBourgMemoire, Habitants)),
                                ChampChaine(12, 20, offsetof(TypeBourgMemoire, Nom))}},
        .Anciennes = {{.Taille = kTailleBourgAncien,
                       .Champs = {ChampIdent(0), ChampReferenceNumero(4, offsetof(TypeBourgMemoire, Lieu), "LIEU"),
                                  ChampEntierSigne(8, 2, offsetof(TypeBourgMemoire, Habitants), 4),
                                  ChampChaine(10, 20, offsetof(TypeBourgMemoire, Nom))},
                       .Avant = {6, 0, 99, 0},
                       .NomClasse = "TNetBourgAvant7_0_0"}},
    };
    return d;
  }
};

// A single-file base with LIEU, BOURG and the parameters' data object; its
// program is "TAVERNOQUILIX" 7.0.7.5.
class TBaseFichierEssai : public TNetBaseMonoFichier {
 public:
  TQ_CLASSE(TBaseFichierEssai, TNetBaseMonoFichier)
  explicit TBaseFichierEssai(TNetControleBase::TFabrique controle = &FabriquerControle)
      : TNetBaseMonoFichier(0, TBinaryFormatter::ClasseStatique(), controle), fabriqueControle_(controle) {}

  static TNetControleBase* FabriquerControle(TBaseDesFichiers* base, TClasse classeFlux) {
    return Nouveau<TNetControleBase>(base, ".tvq", classeFlux);
  }
  TNetBase* CreerSemblable() override { return new TBaseFichierEssai(fabriqueControle_); }
  void CreerTables() override {
    lieux = DeclarerTableEntite<TNetLieuEssai>(this, VersionBase());
    bourgs = DeclarerTableEntite<TNetBourgEssai>(this, VersionBase());
    new TNetParametresBase(this);
  }
  // Every table in the base file, whatever its tag.
  TNetXi* DeclarerTable(TNetXi::TFabrique classe, const std::string& nom, const std::string&) override {
    return DeclarerTableFichier(classe, nom);
  }
  using TNetBaseMonoFichier::DeclarerTable;
  void GetVersionProgramme(TypeVersion& version) override { RemplirVersionProduit(version); }
  // The recent bases are the program's: counted only.
  void MemoriserBaseRecente() override { ++basesRecentes; }

  int basesRecentes = 0;
  TNetLieuEssai* lieux = nullptr;
  TNetBourgEssai* bourgs = nullptr;

 private:
  TNetControleBase::TFabrique fabriqueControle_;
};

// The formatter classes of base files, registered as the program does (one
// list, one order), so that a test sees the same writer whichever ran first.
inline void EnregistrerFormatBaseEssai() { EnregistrerFormattersFichiersBase(); }

inline std::unique_ptr<TBaseFichierEssai> BaseFichierVide(
    TNetControleBase::TFabrique controle = &TBaseFichierEssai::FabriquerControle) {
  EnregistrerFormatBaseEssai();
  auto b = std::make_unique<TBaseFichierEssai>(controle);
  TypeVersion v{};
  RemplirVersionProduit(v);
  b->SetVersionBase(v, true);
  b->CreerParametresBase();
  return b;
}

// Every message of a result tree, for the failure messages of the tests.
inline std::string MessagesDe(IResultat* r) {
  if (!r) return "(aucun)";
  std::string t = r->GetMessage();
  for (auto& e : r->GetTousLesResultats()) t += " / " + e->GetMessage();
  return t;
}

// Runs f; an EResultat becomes a failure that shows its messages.
template <class F>
void SansExceptionBase(F f) {
  try {
    f();
  } catch (EResultat& e) {
    ADD_FAILURE() << e.Message() << " : " << MessagesDe(e.GetResultat().get());
  }
}

inline void EcrireChaineCourte(uint8_t* zone, size_t largeur, const std::string& texte) {
  std::memset(zone, 0, largeur + 1);
  const size_t n = std::min(texte.size(), largeur);
  zone[0] = static_cast<uint8_t>(n);
  std::memcpy(zone + 1, texte.data(), n);
}
inline std::string ChaineCourteDe(const uint8_t* zone) {
  return std::string(reinterpret_cast<const char*>(zone + 1), zone[0]);
}

// A new base file nom, created, empty and open.
inline std::unique_ptr<TBaseFichierEssai> BaseFichierCreee(const std::string& nom) {
  auto b = BaseFichierVide();
  b->CreerBase(nom, {GOF_LectureEcriture}, nullptr);
  return b;
}

inline uint32_t CreerLieu(TNetXi* t, const std::string& nom, uint32_t code) {
  TypeLieuMemoire r{};
  EcrireChaineCourte(r.Nom, 30, nom);
  r.Code = code;
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&r, article));
  return echec ? 0 : article;
}

inline uint32_t CreerBourg(TNetXi* t, uint32_t lieu, int32_t habitants, const std::string& nom) {
  TypeBourgMemoire r{};
  r.Lieu = lieu;
  r.Habitants = habitants;
  EcrireChaineCourte(r.Nom, 20, nom);
  uint32_t article = 0;
  Ref<IResultat> echec(t->CreerArticle(&r, article));
  return echec ? 0 : article;
}

}  // namespace tq::essai
