/*
 * Carries the records of a registry table as raw bytes, so that they can be read, indexed and
 * written back with no field known but the IDENT. A registry row gives a declaration, built once,
 * and a factory, which makes the table. On a read, LireEntete settles the record size and rebuilds
 * the memory table if it changed, before LireEnregistrement splits the records. Another size than
 * the registry's, or another kind of formatter, sets autreDisposition_, and EcrireContenu then
 * refuses until a later read clears it.
 */
#include "model/base/table_en_attente.h"

#include <cstring>
#include <utility>
#include <vector>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/files/format_base.h"

namespace tq {

TQ_RESSOURCE(TableEnAttente, RS_AutreTaille, "%s : enregistrements de %d octets au lieu de %d (version antérieure), la base ne pourra pas être enregistrée");
TQ_RESSOURCE(TableEnAttente, RS_NonRelue, "%s : enregistrements d'une version antérieure non relus, la base ne pourra pas être enregistrée");
TQ_RESSOURCE(TableEnAttente, RS_ContenuIncoherent, "%s : %d enregistrements annoncés pour %d octets");
TQ_RESSOURCE(TableEnAttente, RS_EcritureImpossible, "%s : table lue dans une version antérieure, la base ne peut pas être enregistrée");

namespace {

// The memory record: Numero, IDENT, then the stored bytes without the IDENT.
int32_t TailleMemoireEnAttente(int32_t tailleStockee) { return (tailleStockee + 4 + 1) & ~1; }

// Only the IDENT is declared as a field; the other bytes travel through LireEnregistrement and
// EcrireEnregistrement, and the indexes are made by hand in CreerTableXi.
TDescriptionTable DecrireEnAttente(const TLigneRegistreTables& l) {
  TDescriptionTable d;
  d.Nom = l.Nom;
  d.Fichier = l.Fichier;
  d.NomClasse = l.NomClasse;
  d.TailleMemoire = TailleMemoireEnAttente(l.TailleStockee);
  d.Courante.Taille = l.TailleStockee;
  d.Courante.Champs.push_back(ChampIdent(static_cast<uint16_t>(l.DecalageIdent)));
  for (int i = 0; i < 4; ++i) d.Version[i] = l.Version[i];
  return d;
}

// A factory receives only the base, the name and the file, so the row is fixed as a template
// argument, one function per row.
template <int Ligne>
TNetXi* FabriquerEnAttente(TNetBase* base, const std::string& nom, const std::string& fichier) {
  return Nouveau<TNetTableEnAttente>(base, kRegistreTables[Ligne], nom, fichier);
}

template <int... I>
TNetXi::TFabrique FabriqueEnAttente(int ligne, std::integer_sequence<int, I...>) {
  static constexpr TNetXi::TFabrique fabriques[] = {&FabriquerEnAttente<I>...};
  return ligne >= 0 && ligne < static_cast<int>(sizeof...(I)) ? fabriques[ligne] : nullptr;
}

}  // namespace

const TDescriptionTable& TNetTableEnAttente::DescriptionDe(int ligne) {
  static const std::vector<TDescriptionTable> descriptions = [] {
    std::vector<TDescriptionTable> v;
    for (const TLigneRegistreTables& l : kRegistreTables) v.push_back(DecrireEnAttente(l));
    return v;
  }();
  return descriptions.at(static_cast<size_t>(ligne));
}

TNetXi::TFabrique TNetTableEnAttente::Fabrique(int ligne) {
  return FabriqueEnAttente(ligne, std::make_integer_sequence<int, kNombreTablesModele>{});
}

// ligne must be an element of kRegistreTables itself, not a copy: its distance from the start of
// the array gives the row number, and its address is kept.
TNetTableEnAttente::TNetTableEnAttente(TNetBase* base, const TLigneRegistreTables& ligne, const std::string& nom,
                                       const std::string& fichier)
    : TNetXiTQ(base, DescriptionDe(static_cast<int>(&ligne - kRegistreTables)), nom, fichier), ligne_(&ligne) {}

int32_t TNetTableEnAttente::CreerTableXi() {
  ViderTable();
  void*& xi = *GetAdresseXi();
  // The size follows the stored size in force, so a change of that size needs another call here:
  // 21 stored bytes take 25 in memory, rounded up to 26.
  XiCreer(xi, -1, TailleMemoireEnAttente(TailleEnregistrementStocke()), 2);
  const uint8_t* t = static_cast<const uint8_t*>(xi);
  XiCreerIndex(xi, 1, 1, true);
  XiDefinirChampIndex(xi, 1, 1, t + 4, SansParametre, ComparerCardinal);
  XiCreerIndex(xi, 2, 1, false);
  XiDefinirChampIndex(xi, 2, 1, t, SansParametre, ComparerEntier);
  return 0;
}

TResultat* TNetTableEnAttente::LireEntete(IFormatter* reader) {
  autreDisposition_ = false;
  if (GetTailleEnregistrement() != ligne_->TailleStockee) {
    // Read again after a base of another layout: the current size first.
    SetTailleEnregistrementStocke(ligne_->TailleStockee);
    CreerTableXi();
  }
  auto* formatter = dynamic_cast<TNetDatabaseFormatter*>(reader);
  if (!formatter) {
    // An old base's own file of the table: its layout is not known here.
    if (TStream* flux = reader ? reader->GetFlux() : nullptr) flux->SetPosition(flux->Size());
    SetNombreEnregistrements(0);
    autreDisposition_ = true;
    return TErreur::Create(Formater(ChargerRessource(TableEnAttente_RS_NonRelue), {Nom()}));
  }
  // The DATA block holds exactly its records: their size is that of the
  // layout it was written in.
  const int64_t reste = formatter->ResteDonneeCourante() - 8;
  if (reste < 0) return TNetXiTQ::LireEntete(reader);
  int32_t entete[2] = {0, 0};
  TStream* flux = formatter->GetFlux();
  const int64_t debut = flux->Position();
  if (flux->Read(entete, 8) != 8) return TNetXiTQ::LireEntete(reader);
  flux->SetPosition(debut);
  const int32_t nombre = entete[1];
  // Example: 10 records in 210 bytes match a row of 21 bytes and take the ordinary read; 250 bytes
  // give 25 per record and go on below.
  if (nombre <= 0 || reste == static_cast<int64_t>(nombre) * ligne_->TailleStockee)
    return TNetXiTQ::LireEntete(reader);
  // The bytes must divide evenly among the records, and a record must hold the IDENT at its usual
  // offset and fit in 16 bits.
  if (reste % nombre != 0 || reste / nombre < ligne_->DecalageIdent + 4 || reste / nombre > 0xFFFF)
    throw EExceptionLectureStream(Ref<IResultat>(TErreur::Create(Formater(
        ChargerRessource(TableEnAttente_RS_ContenuIncoherent), {Nom(), nombre, static_cast<int32_t>(reste)}))));
  const int32_t taille = static_cast<int32_t>(reste / nombre);
  SetTailleEnregistrementStocke(taille);
  CreerTableXi();
  TResultat* r = TNetXiTQ::LireEntete(reader);
  Ref<IResultat> garde(r);
  autreDisposition_ = true;
  TErreur* erreur = TErreur::Create(
      Formater(ChargerRessource(TableEnAttente_RS_AutreTaille), {Nom(), taille, ligne_->TailleStockee}));
  return erreur;
}

void TNetTableEnAttente::EcrireContenu(IFormatter* writer) {
  // Raised before the inherited write, so none of this table's content goes out first.
  if (autreDisposition_)
    throw EExceptionEcritureFichier(
        Ref<IResultat>(TErreur::Create(Formater(ChargerRessource(TableEnAttente_RS_EcritureImpossible), {Nom()}))));
  TNetXiTQ::EcrireContenu(writer);
}

// With the IDENT at offset 4 of 21 bytes: stored 4 to 7 go to memory 4 to 7, stored 0 to 3 to
// memory 8 to 11, stored 8 to 20 to memory 12 to 24. Memory 0 to 3, the Numero, is left alone.
TResultat* TNetTableEnAttente::LireEnregistrement(const uint8_t* stocke, uint8_t* memoire, int) {
  const int32_t taille = TailleEnregistrementStocke();
  const int32_t decalage = ligne_->DecalageIdent;
  std::memcpy(memoire + 4, stocke + decalage, 4);
  std::memcpy(memoire + 8, stocke, static_cast<size_t>(decalage));
  std::memcpy(memoire + 8 + decalage, stocke + decalage + 4, static_cast<size_t>(taille - decalage - 4));
  return nullptr;
}

// The exact inverse of LireEnregistrement, with the same offsets; the Numero is not stored.
TResultat* TNetTableEnAttente::EcrireEnregistrement(const uint8_t* memoire, uint8_t* stocke, int, uint32_t) {
  const int32_t taille = TailleEnregistrementStocke();
  const int32_t decalage = ligne_->DecalageIdent;
  std::memcpy(stocke, memoire + 8, static_cast<size_t>(decalage));
  std::memcpy(stocke + decalage, memoire + 4, 4);
  std::memcpy(stocke + decalage + 4, memoire + 8 + decalage, static_cast<size_t>(taille - decalage - 4));
  return nullptr;
}

}  // namespace tq
