// The entity tables of the timetable model. TNetXiMonoFichier stores a table
// in the single base file behind an 8-byte header (IDENT counter, record
// count). TNetXiTQ is the table of one entity declared as data
// (TDescriptionTable): it builds its record table and indexes, converts
// records between the stored layouts and memory, resolves references by
// IDENT or by Numero, and reads the per-table files of old bases.
//
// An entity class derives from TNetXiTQ, gives its declaration through a
// static Description() and a constructor (base, name, file tag), and adds
// only its own operations; DeclarerTableEntite<Entity> registers it in a base with
// the layout that the base's stored version calls for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "replica/base/description_table.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi_trans.h"

namespace tq {

class TStructureTable;
using TStructuresParNom = std::map<std::string, TStructureTable*>;

// The SQL description of an entity table and the row of one stored record
// (current layout).
struct ITableDescriptibleSQL : virtual IInterface {
  static constexpr TGUID IID = TGUID::Lire("{5E0B7C21-9A43-4D18-B6F2-3C8D1E74A905}");
  // True once table is described; the described tables are found by name.
  virtual bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) = 0;
  virtual void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) = 0;
};

class TNetXiMonoFichier : public TNetXiTrans {
 public:
  TQ_CLASSE(TNetXiMonoFichier, TNetXiTrans)
  using TNetXiTrans::TNetXiTrans;

  // The 8-byte header: the IDENT counter, then the number of records. A
  // short read raises EExceptionLectureStream, a count that the rest of the
  // data cannot hold too; a failed write EExceptionEcritureFichier.
  TResultat* LireEntete(IFormatter* reader) override;
  TResultat* EcrireEntete(IFormatter* writer) override;
};

class TNetXiTQ : public TNetXiMonoFichier, public virtual ITableDescriptibleSQL {
 public:
  TQ_CLASSE(TNetXiTQ, TNetXiMonoFichier)
  TQ_INTERFACES(TNetXiMonoFichier, ITableDescriptibleSQL)
  // Reads and writes the current layout of description (kept by reference:
  // it must outlive the table). A declaration out of its records raises.
  TNetXiTQ(TNetBase* base, const TDescriptionTable& description, const std::string& nom, const std::string& fichier);

  const TDescriptionTable& Description() const { return *description_; }
  // Announces the look-ups of the references before the records are read.
  void LireDonnees(IFormatter* reader, TResultat*& resultat) override;
  // 0: the current layout; i: the older layout i - 1 (read only).
  int IndiceDisposition() const { return indice_; }
  const TDispositionStockee& Disposition() const { return *disposition_; }
  void ChoisirDisposition(int indice);
  // The layout index that reads a base of the stored version: the first
  // older layout whose threshold the version is below, else 0.
  static int ChoisirDispositionSelonVersion(const TDescriptionTable& description, const TypeVersion& version);
  int32_t GetTailleEnregistrement() const { return TailleEnregistrementStocke(); }

  int32_t CreerTableXi() override;
  TResultat* LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre) override;
  // Only the current layout is written.
  TResultat* EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int drapeau, uint32_t article) override;
  // In a single base file the table header; in an old base's own file of
  // the table, the first record place (written all 0xFF) is skipped and the
  // count is what the rest holds, whole records only.
  TResultat* LireEntete(IFormatter* reader) override;
  TResultat* EcrireEntete(IFormatter* writer) override;
  // The file being read is of version 6.0.99.0 or later.
  bool EstFormatVersion7() override;
  // A reference stored as a Numero, as ResoudreReferenceIdent for IDENTs.
  uint32_t ResoudreReferenceNumero(uint32_t numero, bool zeroErreur, TCustomNetTable* appelante, TErreur*& erreurs,
                                   bool retournerDefaut, uint32_t articleDefaut);

  // Not described here.
  bool DecrireStructureSQL(const TStructuresParNom& decrites, TStructureTable& table) override { return false; }
  void RemplirLigneSQL(TStructureTable& ligne, const uint8_t* stocke) override {}

 protected:
  // What a declaration cannot say: called after the generic conversion
  // with the layout index, the errors chained into erreurs.
  virtual void ApresLireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int genre, int indice,
                                       TErreur*& erreurs) {}
  virtual void ApresEcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, uint32_t article,
                                         TErreur*& erreurs) {}
  // The referenced table of a field (by name in the base; looked up once).
  TNetXi* TableReferencee(const TChampStocke& champ);
  // The records that article's references point to are fetched ahead: a
  // reference's IDENT is read from a record anywhere in its table.
  void AnnoncerEcriture(uint32_t article) override;
  // EcrireEnregistrement writes the fields whole and zeroes the rest; an
  // override must set every byte too.
  bool EcritEnregistrementEntier() const override { return true; }

 private:
  void LireChamp(const TChampStocke& champ, const uint8_t* stocke, uint8_t* memoire, TErreur*& erreurs);
  void EcrireChamp(const TChampStocke& champ, const uint8_t* memoire, uint8_t* stocke, TErreur*& erreurs);

  // A layout's conversion prepared once: runs of bytes copied as they are
  // merged into one copy, strings and references by their own step, the
  // rest field by field as declared (same order, same result).
  struct TEtapeConversion {
    enum class TSorte : uint8_t { Copie, Chaine, ReferenceIdent, ReferenceNumero, Champ };
    TSorte Sorte = TSorte::Champ;
    uint16_t Source = 0;
    uint16_t Cible = 0;
    uint16_t Longueur = 0;
    uint16_t LongueurCible = 0;
    const TChampStocke* Definition = nullptr;
    // The referenced table, found at the first use (none while missing).
    TNetXi* Table = nullptr;
  };
  void PreparerConversions();
  TNetXi* TableDeEtape(TEtapeConversion& e);

  const TDispositionStockee* convertiesDe_ = nullptr;
  std::vector<TEtapeConversion> lecture_;
  std::vector<TEtapeConversion> ecriture_;

  const TDescriptionTable* description_;
  const TDispositionStockee* disposition_;
  int indice_ = 0;
  std::map<const char*, TNetXi*> tablesReferencees_;
  // The stored bytes that no field of the layout lacunesDe_ writes whole
  // (offset, length): zeroed before the fields are written.
  const TDispositionStockee* lacunesDe_ = nullptr;
  std::vector<std::pair<int32_t, int32_t>> lacunes_;
};

// Raises Exception when a layout's fields leave its record or the memory
// record, or a reference names no table.
void VerifierDescriptionTable(const TDescriptionTable& description);

namespace detail {
template <class Entite, int Indice>
TNetXi* FabriquerDisposition(TNetBase* base, const std::string& nom, const std::string& fichier) {
  Entite* t = Nouveau<Entite>(base, nom, fichier);
  t->ChoisirDisposition(Indice);
  return t;
}
template <class Entite, int... I>
TNetXi::TFabrique FabriqueDisposition(int indice, std::integer_sequence<int, I...>) {
  static constexpr TNetXi::TFabrique fabriques[] = {&FabriquerDisposition<Entite, I>...};
  return indice >= 0 && indice < static_cast<int>(sizeof...(I)) ? fabriques[indice] : fabriques[0];
}
}  // namespace detail

// The "class" that reads a base of the stored version: the entity's
// constructor with the layout chosen by its thresholds.
template <class Entite>
TNetXi::TFabrique ChoisirClasseSelonVersion(const TypeVersion& version) {
  return detail::FabriqueDisposition<Entite>(TNetXiTQ::ChoisirDispositionSelonVersion(Entite::Description(), version),
                                             std::make_integer_sequence<int, kMaxDispositionsAnciennes + 1>{});
}

// Registers the entity in base for a base of the stored version, under the
// declaration's name and file tag (the base decides the file: see
// TNetBase::DeclarerTable), with its layout version when it has one.
template <class Entite>
Entite* DeclarerTableEntite(TNetBase* base, const TypeVersion& version) {
  const TDescriptionTable& d = Entite::Description();
  // Without a tag of its own, the table goes to the base's own file.
  const std::string fichier = d.Fichier ? std::string(d.Fichier) : base->Controle()->GetExtension();
  TNetXi* t = base->DeclarerTable(ChoisirClasseSelonVersion<Entite>(version), d.Nom, fichier);
  return static_cast<Entite*>(t);
}

}  // namespace tq
