#include "replica/base/net_xi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/containers/arrays.h"
#include "base/core/format.h"
#include "base/journal/journal_evenements.h"
#include "base/resultats/chainage_erreurs.h"
#include "base/resultats/resultat_base.h"
#include "base/serialisation/binary_formatter.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/format_multi_fichier.h"
#include "replica/base/net_base.h"

namespace tq {

TQ_RESSOURCE(NetXi, RS_TraiterCommandeErreurCreation, "Impossible de créer un article (%s) - Erreur = %d");
TQ_RESSOURCE(NetXi, RS_TraiterCommandeErreurModification, "Impossible de modifier unarticle (%s) - Erreur = %d");
TQ_RESSOURCE(NetXi, RS_TraiterCommandeErreurSuppression, "Impossible de supprimer un article (%s) - Erreur = %d");
TQ_RESSOURCE(NetXi, RS_ArticleNonEcrit, "Table %s : l'enregistrement IDENT %u n'a pas pu être écrit");
TQ_RESSOURCE(NetXi, RS_TableSansArticles, "La table %s n'a pas de table d'articles");
TQ_RESSOURCE(NetXi, RS_EnregistrementsVidesIgnores,
             "Table %s : %d enregistrement(s) non convertible(s) à l'écriture ignoré(s) (rang(s) %s)");

namespace {

template <class T>
T* NouveauResultat(TCustomNetTable* table) {
  T* r = Nouveau<T>(true, nullptr, false);
  r->SetTable(table->Handle());
  return r;
}


void JournaliserRefus(const std::string& table, const std::string& detail) {
  TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur),
                                                "Commande refusée (" + table + ")", detail, 1);
}

}  // namespace

IBinaryFormatter* AccesBinaire(IFormatter* f, Ref<IBinaryFormatter>& garde) {
  if (auto* b = dynamic_cast<IBinaryFormatter*>(f)) return b;
  garde = Interroger<IBinaryFormatter>(f);
  return garde.get();
}

uint32_t TNetXi::NumeroDe(const void* e) {
  uint32_t v;
  std::memcpy(&v, e, 4);
  return v;
}
uint32_t TNetXi::IdentDe(const void* e) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(e) + 4, 4);
  return v;
}
void TNetXi::SetNumeroDe(void* e, uint32_t numero) { std::memcpy(e, &numero, 4); }
void TNetXi::SetIdentDe(void* e, uint32_t ident) { std::memcpy(static_cast<uint8_t*>(e) + 4, &ident, 4); }

TNetXi::TNetXi(TNetBase* base, std::string nom, const std::string& fichier, int32_t tailleStockee)
    : TCustomNetTable(base, std::move(nom), fichier, tailleStockee) {
  if (base) base->AjouterTable(this);
}

namespace {

// What the scratch record of a previous use owns (records with a
// finalisation routine own objects) is released before its bytes are used
// again, and before the table goes.
void LibererEnregistrementMemoire(void* xi, std::vector<uint8_t>& memoire) {
  const TOldXi* t = XiObjet(xi);
  if (t && t->RoutineFinalisation() && memoire.size() == static_cast<size_t>(XiTailleArticle(xi)))
    t->ViderArticle(memoire.data());
}

}  // namespace

TNetXi::~TNetXi() {
  LibererEnregistrementMemoire(xi_, memoire_);
  if (snapshot_) XiDetruire(snapshot_);
  if (xi_ && !emprunte_) XiDetruire(xi_);
}

void TNetXi::EmprunterXi(void* xi) {
  LibererEnregistrementMemoire(xi_, memoire_);
  if (xi_ && !emprunte_) XiDetruire(xi_);
  xi_ = xi;
  emprunte_ = xi != nullptr;
}

void* TNetXi::DetacherXi() {
  if (emprunte_ || !xi_) return nullptr;
  void* xi = xi_;
  xi_ = nullptr;
  return xi;
}

void TNetXi::AttacherXi(void* xi) {
  LibererEnregistrementMemoire(xi_, memoire_);
  if (xi_ && !emprunte_) XiDetruire(xi_);
  xi_ = xi;
  emprunte_ = false;
}

uint8_t* TNetXi::EnregistrementMemoire() {
  // Asked for every record read: the table is found once.
  const TOldXi* t = XiObjet(xi_);
  const size_t taille = t ? static_cast<size_t>(t->TailleArticle()) : 0;
  if (memoire_.size() != taille) memoire_.assign(taille, 0);
  else if (t && t->RoutineFinalisation()) t->ViderArticle(memoire_.data());
  return memoire_.data();
}



bool TNetXi::ExisteArticle(uint32_t article) const { return xi_ && XiExiste(xi_, article); }

bool TNetXi::GetArticle(uint32_t article, void* enregistrement) const {
  return xi_ && XiLireDans(xi_, article, enregistrement);
}

void TNetXi::InitialiserEnregistrement(void* enregistrement) {
  if (xi_) std::memset(enregistrement, 0, static_cast<size_t>(XiTailleArticle(xi_)));
}

bool TNetXi::EstZoneVide(const uint8_t* octets, size_t nombre) {
  return std::all_of(octets, octets + nombre, [](uint8_t o) { return o == 0xFF; });
}

void TNetXi::MarquerModifiee() {
  if (Base()) Base()->GetSessionDeTravail()->MarquerModifiee();
}

// ---- local changes -------------------------------------------------------------

namespace {

// An emptied table (ViderTable) has no record table until it is created
// again: a change says so rather than a refusal by an index.
TResultat* ErreurTableSansArticles(const std::string& table) {
  return TErreur::Create(Formater(ChargerRessource(NetXi_RS_TableSansArticles), {table}));
}

}  // namespace

TResultat* TNetXi::CreerArticle(void* enregistrement, uint32_t& article) {
  article = 0;
  if (!xi_) return ErreurTableSansArticles(Nom());
  // Every IDENT given: the next would wrap to 0, which names no article.
  if (plusGrandIdent_ == UINT32_MAX) return NouveauResultat<TResultatBaseCreationImpossible>(this);
  SetIdentDe(enregistrement, plusGrandIdent_ + 1);
  AvantModification(0, 0, enregistrement);
  article = xi_ ? XiAjouterDepuis(xi_, enregistrement) : 0;
  if (article) {
    ++plusGrandIdent_;
    DoitTransmettre(0, article);
    MarquerModifiee();
    ApresModification(0, article);
    return nullptr;
  }
  auto* r = NouveauResultat<TResultatBaseCreationImpossible>(this);
  if (xi_ && XiStatut == -2 && XiObjet(xi_)->IndexRefus()) r->SetIndex(XiObjet(xi_)->IndexRefus()->Numero());
  return r;
}

TResultat* TNetXi::ModifierArticle(uint32_t article, void* enregistrement) {
  if (!xi_) return ErreurTableSansArticles(Nom());
  AvantModification(1, article, enregistrement);
  if (xi_ && XiModifier(xi_, article, enregistrement)) {
    DoitTransmettre(1, article);
    MarquerModifiee();
    ApresModification(1, article);
    return nullptr;
  }
  auto* r = NouveauResultat<TResultatBaseModificationImpossible>(this);
  if (xi_ && XiStatut == -5 && XiObjet(xi_)->IndexRefus()) r->SetIndex(XiObjet(xi_)->IndexRefus()->Numero());
  return r;
}

TResultat* TNetXi::SupprimerArticle(uint32_t article) {
  if (!xi_) return ErreurTableSansArticles(Nom());
  std::vector<uint8_t> vide(xi_ ? static_cast<size_t>(XiTailleArticle(xi_)) : 0, 0);
  AvantModification(2, article, vide.data());
  DoitTransmettre(2, article);
  if (xi_ && XiSupprimer(xi_, article)) {
    MarquerModifiee();
    ApresModification(2, article);
    return nullptr;
  }
  return NouveauResultat<TResultatBaseSuppressionImpossible>(this);
}

namespace {

// A copy of the cursor's record that owns what it holds (a copy made by the
// table's copy routine, released by its finalisation), so that reloading
// the cursor cannot free what the copy refers to.
class TCopieCurseur {
 public:
  explicit TCopieCurseur(void* xi) : table_(XiObjet(xi)), octets_(static_cast<size_t>(XiTailleArticle(xi)), 0) {
    table_->CopierArticle(xi, octets_.data());
  }
  ~TCopieCurseur() { table_->ViderArticle(octets_.data()); }
  TCopieCurseur(const TCopieCurseur&) = delete;
  TCopieCurseur& operator=(const TCopieCurseur&) = delete;
  uint8_t* data() { return octets_.data(); }

 private:
  const TOldXi* table_;
  std::vector<uint8_t> octets_;
};

}  // namespace

TResultat* TNetXi::CreerArticleCourant() {
  if (!xi_) return ErreurTableSansArticles(Nom());
  TCopieCurseur copie(xi_);
  XiRelire(xi_);
  uint32_t article = 0;
  TResultat* r = CreerArticle(copie.data(), article);
  if (!r) XiLire(xi_, article);
  return r;
}

TResultat* TNetXi::ModifierArticleCourant() {
  if (!xi_) return ErreurTableSansArticles(Nom());
  TCopieCurseur copie(xi_);
  XiRelire(xi_);
  return ModifierArticle(XiArticleCourant(xi_), copie.data());
}

TResultat* TNetXi::SupprimerArticleCourant() {
  return SupprimerArticle(xi_ ? XiArticleCourant(xi_) : 0);
}

// ---- received modifications ------------------------------------------------------

TResultat* TNetXi::TraiterCommande(const uint8_t* stocke, int genre, uint32_t ident) {
  if (!xi_ || genre < 0 || genre > 2) return nullptr;
  const bool lecture = Base() && Base()->EstDansEtat(0);
  uint32_t article = 0;
  if (genre != 0 && !ChercherArticleIdent(ident, article)) return nullptr;
  if (!lecture) {
    try {
      AvantAppliquerModification(genre, article);
    } catch (...) {
    }
  }
  uint8_t* memoire = EnregistrementMemoire();
  if (genre == 0) std::memset(memoire, 0, memoire_.size());
  else XiLireDans(xi_, article, memoire);
  TResultat* erreur = nullptr;
  if (genre != 2) erreur = LireEnregistrement(stocke, memoire, genre);
  // A creation without an identity, or a modification that would move the
  // article to another identity, would break every reference to it.
  if (genre == 0 && IdentDe(memoire) == 0) {
    JournaliserRefus(Nom(), "IDENT = 0");
    LibererEnregistrement(memoire);
    return TErreur::Create(Formater(ChargerRessource(NetXi_RS_TraiterCommandeErreurCreation), {Nom(), 0}));
  }
  if (genre == 1 && IdentDe(memoire) != ident) {
    JournaliserRefus(Nom(), Formater("IDENT = %d, enregistrement = %d", {ident, IdentDe(memoire)}));
    return TErreur::Create(Formater(ChargerRessource(NetXi_RS_TraiterCommandeErreurModification), {Nom(), 0}));
  }
  if (!lecture) {
    try {
      AvantModification(genre, article, memoire);
    } catch (...) {
    }
  }
  if (genre == 0) {
    SetNumeroDe(memoire, 0);
    article = XiAjouterDepuis(xi_, memoire);
    if (article) {
      plusGrandIdent_ = std::max(plusGrandIdent_, IdentDe(memoire));
      if (!lecture) ApresModification(0, article);
      else ChainerResultat(TraiterArticleLu(stocke, article, memoire), erreur, "");
    } else {
      const int32_t statut = XiStatut;
      LibererEnregistrement(memoire);
      erreur = TErreur::Create(
          Formater(ChargerRessource(NetXi_RS_TraiterCommandeErreurCreation), {Nom(), statut < 0 ? -statut : statut}));
    }
  } else if (genre == 1) {
    plusGrandIdent_ = std::max(plusGrandIdent_, IdentDe(memoire));
    if (XiModifier(xi_, article, memoire)) {
      if (!lecture) ApresModification(1, article);
    } else {
      const int32_t statut = XiStatut;
      erreur = TErreur::Create(Formater(ChargerRessource(NetXi_RS_TraiterCommandeErreurModification),
                                        {Nom(), statut < 0 ? -statut : statut}));
    }
  } else {
    if (lecture) LibererEnregistrement(memoire);
    if (XiSupprimer(xi_, article)) {
      if (!lecture) ApresModification(2, 0);
    } else {
      const int32_t statut = XiStatut;
      erreur = TErreur::Create(Formater(ChargerRessource(NetXi_RS_TraiterCommandeErreurSuppression),
                                        {Nom(), statut < 0 ? -statut : statut}));
    }
  }
  if (!lecture && !erreur) ApresAppliquerModification(genre, article);
  return erreur;
}

// ---- reading and writing ---------------------------------------------------------

TResultat* TNetXi::LireArticle(IFormatter* reader) {
  if (!reader) return nullptr;
  Ref<IBinaryFormatter> garde;
  bool vide = false;
  return LireArticleDe(reader, AccesBinaire(reader, garde), vide);
}

TResultat* TNetXi::LireArticleDe(IFormatter* reader, IBinaryFormatter* binaire, bool& vide) {
  vide = false;
  int64_t position = 0;
  try {
    TStream* flux = reader->GetFlux();
    position = flux ? flux->Position() : 0;
    if (!binaire || binaire->LireValeur(TamponStocke(), TailleEnregistrementStocke()) != TailleEnregistrementStocke())
      return nullptr;
  } catch (const Exception& e) {
    return TErreur::Create(e.Message());
  } catch (const std::exception& e) {
    return TErreur::Create(e.what());
  }
  return LireArticleStocke(TamponStocke(), position, vide);
}

TResultat* TNetXi::LireArticleStocke(const uint8_t* stocke, int64_t position, bool& vide) {
  vide = false;
  try {
    const int32_t taille = TailleEnregistrementStocke();
    if (EstZoneVide(stocke, static_cast<size_t>(taille))) {
      vide = true;
      return nullptr;
    }
    uint8_t* memoire = EnregistrementMemoire();
    InitialiserEnregistrement(memoire);
    // The titles are made only for a record that fails (their format once),
    // and the chaining is called only then.
    static const std::string kConversion = "LireArticle %s : Erreur de convertion";
    TErreur* resultat = nullptr;
    if (TResultat* e = LireEnregistrement(stocke, memoire, 0)) ChainerErreurFmt(e, resultat, kConversion, {Nom()});
    const uint32_t ident = IdentDe(memoire);
    if (ident == 0) {
      ChainerErreurFmt(TErreur::Create(Formater("LireArticle %s : Ident = 0", {Nom()})), resultat, kConversion,
                       {Nom()});
      LibererEnregistrement(memoire);
      return resultat;
    }
    if (ident > plusGrandIdent_) {
      plusGrandIdent_ = ident;
      if (EstFormatVersion7())
        ChainerErreur(TErreur::Create(Formater("LireArticle %s : Désynchronisation compteur ident", {Nom()})),
                      resultat, Formater("LireArticle %s : warning lecture", {Nom()}));
    }
    SetNumeroDe(memoire, static_cast<uint32_t>(position));
    const uint32_t article = XiAjouterDepuis(xi_, memoire);
    if (article) {
      if (TResultat* e = TraiterArticleLu(stocke, article, memoire)) ChainerErreurFmt(e, resultat, kConversion, {Nom()});
    } else {
      const std::string creation = Formater("LireArticle %s : Erreur de création", {Nom()});
      ChainerErreur(TErreur::Create(creation), resultat, creation);
      LibererEnregistrement(memoire);
    }
    return resultat;
  } catch (const Exception& e) {
    return TErreur::Create(e.Message());
  } catch (const std::exception& e) {
    return TErreur::Create(e.what());
  }
}

void TNetXi::LireDonnees(IFormatter* reader, TResultat*& resultat) {
  resultat = nullptr;
  EnregistrementMemoire();
  if (!reader || !xi_) return;
  // The binary access is found once for the whole table.
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* binaire = AccesBinaire(reader, garde);
  TErreur* chaine = nullptr;
  static const std::string kTitre = "LireDonnee %s : Erreur chargement";
  // Records written as 0xFF filler (their conversion failed on writing):
  // dropped, but counted and listed, so that the load never looks clean.
  std::vector<uint32_t> vides;
  // Room for the announced records at once, no more than the stream holds;
  // the indexes take them as a run of additions.
  struct AjoutsEnBloc {
    TOldXi* table;
    ~AjoutsEnBloc() {
      if (table) table->FinAjoutsEnBloc();
    }
  } bloc{XiObjet(xi_)};
  if (TOldXi* t = bloc.table) {
    const int64_t possibles = OctetsRestants(reader) / std::max<int32_t>(1, TailleEnregistrementStocke());
    const int64_t lus = std::min<int64_t>(nombreEnregistrements_, possibles);
    const int64_t total = t->PlusGrandNumero() + lus;
    t->Reserver(static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX)));
    t->DebutAjoutsEnBloc(static_cast<uint32_t>(std::min<int64_t>(lus, UINT32_MAX)));
  }
  // Where a value is stored as its bytes alone, a run of records is read at
  // once when the stream holds it whole; else (and after a failed run, read
  // again from its start) one record at a time.
  constexpr uint32_t kLot = 64;
  const int64_t taille = TailleEnregistrementStocke();
  TStream* flux = reader->GetFlux();
  auto* custom = dynamic_cast<TCustomFormatter*>(binaire);
  const bool parLots =
      custom && custom->GetTailleEnTeteValeur() == 0 && flux && binaire->GetFlux() == flux && taille > 0;
  std::vector<uint8_t> lot;
  for (uint32_t i = 0; i < nombreEnregistrements_;) {
    const uint32_t k = std::min(kLot, nombreEnregistrements_ - i);
    if (parLots && k > 1 && OctetsRestants(reader) >= k * taille) {
      const int64_t debut = flux->Position();
      const int32_t octets = static_cast<int32_t>(k * taille);
      // A stream in memory is read where its bytes are (the values are
      // stored as their bytes alone); another into the run's buffer.
      const uint8_t* stockes = nullptr;
      try {
        if (const char* memoire = flux->OctetsEnMemoire(); memoire && debut >= 0 && debut + octets <= flux->Size()) {
          stockes = reinterpret_cast<const uint8_t*>(memoire) + debut;
          flux->SetPosition(debut + octets);
        } else {
          lot.resize(static_cast<size_t>(octets));
          if (binaire->LireValeur(lot.data(), octets) == octets) stockes = lot.data();
        }
      } catch (const Exception&) {
      } catch (const std::exception&) {
      }
      if (stockes) {
        for (uint32_t j = 0; j < k; ++j) {
          bool vide = false;
          if (TResultat* e = LireArticleStocke(stockes + j * taille, debut + j * taille, vide))
            ChainerErreurFmt(e, chaine, kTitre, {Nom()});
          if (vide) vides.push_back(i + j + 1);
        }
        // The last record read stays in the stored-record buffer, as when
        // read alone.
        std::memcpy(TamponStocke(), stockes + (k - 1) * taille, static_cast<size_t>(taille));
        i += k;
        continue;
      }
      flux->SetPosition(debut);
    }
    bool vide = false;
    if (TResultat* e = LireArticleDe(reader, binaire, vide)) ChainerErreurFmt(e, chaine, kTitre, {Nom()});
    if (vide) vides.push_back(i + 1);
    ++i;
  }
  // In a file of its own (older bases) such a record is a free place.
  if (!vides.empty() && !dynamic_cast<TNetXiMultiFichierFormatter*>(reader)) {
    std::string rangs;
    for (uint32_t r : vides) rangs += (rangs.empty() ? "" : ", ") + std::to_string(r);
    const std::string detail = Formater(ChargerRessource(NetXi_RS_EnregistrementsVidesIgnores),
                                        {Nom(), static_cast<int64_t>(vides.size()), rangs});
    TSingletonJournalEvenements::AjouterEvenement("Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur),
                                                  Formater("Enregistrements ignorés (%s)", {Nom()}), detail, 1);
    ChainerErreurFmt(TErreur::Create(detail), chaine, kTitre, {Nom()});
  }
  resultat = chaine;
}

TResultat* TNetXi::EcrireArticle(IFormatter* writer, uint32_t article) {
  Ref<IBinaryFormatter> garde;
  return EcrireArticleDe(writer, AccesBinaire(writer, garde), article);
}

TResultat* TNetXi::EcrireArticleDe(IFormatter* writer, IBinaryFormatter* binaire, uint32_t article) {
  uint8_t* stocke = TamponStocke();
  const int32_t taille = TailleEnregistrementStocke();
  const TOldXi* table = XiObjet(xi_);
  if (!table || !table->EstArticleValide(article)) {
    if (!EcritEnregistrementEntier()) std::memset(stocke, 0, static_cast<size_t>(taille));
    XiLireDans(xi_, article, EnregistrementMemoire());
    return TErreur::Create("Demande écriture article inexistant");
  }
  TStream* flux = writer->GetFlux();
  TResultat* erreur = ConvertirArticle(article, stocke, flux ? flux->Position() : 0);
  if (!binaire || binaire->EcrireValeur(stocke, taille) != taille)
    throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(Formater("Erreur écriture données de la table %s", {Nom()}))));
  return erreur;
}

TResultat* TNetXi::ConvertirArticle(uint32_t article, uint8_t* stocke, int64_t position) {
  const int32_t taille = TailleEnregistrementStocke();
  if (!EcritEnregistrementEntier()) std::memset(stocke, 0, static_cast<size_t>(taille));
  // Converted where it is stored: a conversion only reads its record.
  const uint8_t* memoire = XiObjet(xi_)->AdresseArticle(article);
  TResultat* erreur = nullptr;
  try {
    erreur = EcrireEnregistrement(memoire, stocke, 1, article);
  } catch (EExceptionSerialisationArticle& e) {
    std::memset(stocke, 0xFF, static_cast<size_t>(taille));
    Ref<IResultat> r = e.GetResultat();
    erreur = TErreur::Create(r ? r->GetMessage() : e.Message());
  } catch (const Exception& e) {
    std::memset(stocke, 0xFF, static_cast<size_t>(taille));
    erreur = TErreur::Create("Exception = " + e.Message());
  } catch (const std::exception& e) {
    std::memset(stocke, 0xFF, static_cast<size_t>(taille));
    erreur = TErreur::Create(std::string("Exception = ") + e.what());
  }
  // Named by its IDENT, so that the failure says which record it was.
  if (erreur && erreur->EstErreur()) {
    TErreur* article = TErreur::Create(
        Formater(ChargerRessource(NetXi_RS_ArticleNonEcrit), {Nom(), IdentDe(memoire)}));
    article->AjouterResultat(erreur);
    erreur = article;
  }
  // The record's place is where it is about to be written. A record already
  // there is left as it is (the save after a read or another save).
  if (Base() && Base()->EstDansEtat(12) && !Base()->EstDansEtat(8)) {
    if (NumeroDe(memoire) != static_cast<uint32_t>(position)) {
      uint8_t* copie = EnregistrementMemoire();
      XiLireDans(xi_, article, copie);
      SetNumeroDe(copie, static_cast<uint32_t>(position));
      XiModifier(xi_, article, copie);
    }
  }
  return erreur;
}

void TNetXi::Ecrire(IFormatter* writer) {
  nombreEnregistrements_ = NombreArticles();
  TCustomNetDonnee::Ecrire(writer);
}

void TNetXi::EcrireDonnees(IFormatter* writer, TResultat*& resultat) {
  resultat = nullptr;
  if (!writer || !xi_) return;
  TErreur* chaine = nullptr;
  const std::string titre = Formater("Erreur écriture données de la table %s", {Nom()});
  Ref<IBinaryFormatter> garde;
  IBinaryFormatter* binaire = AccesBinaire(writer, garde);
  XiEmpilerPosition(xi_);
  struct Restaurer {
    void* xi;
    ~Restaurer() { XiDepilerPosition(xi); }
  } restaurer{xi_};
  if (GetEcriturePartielle() && listePartielle_) {
    for (uint32_t ident : *listePartielle_) {
      uint32_t article = 0;
      if (ChercherArticleIdent(ident, article))
        ChainerErreur(EcrireArticleDe(writer, binaire, article), chaine, titre);
    }
  } else {
    // The articles first, in writing order: writing may re-key index 2 only.
    // Listed whole: a walk would look up each position in the index again.
    std::vector<uint32_t> articles;
    articles.reserve(XiNombreArticles(xi_));
    if (TOldXi* t = XiObjet(xi_))
      if (TIndexXi* index = t->IndexNumero(IndexEcriture())) index->ListerArticles(articles);
    // Far enough ahead for the memory of a later article to arrive meanwhile.
    constexpr size_t kAvance = 16;
    // Where a value is written as its bytes alone, a run of records is
    // converted in place and written at once; else one record at a time.
    constexpr size_t kLot = 64;
    const int32_t taille = TailleEnregistrementStocke();
    TStream* flux = writer->GetFlux();
    auto* custom = dynamic_cast<TCustomFormatter*>(binaire);
    const bool parLots =
        custom && custom->GetTailleEnTeteValeur() == 0 && flux && binaire->GetFlux() == flux && taille > 0;
    const TOldXi* table = XiObjet(xi_);
    std::vector<uint8_t> lot;
    for (size_t i = 0; i < articles.size();) {
      const size_t k = std::min(kLot, articles.size() - i);
      bool valides = parLots && k > 1 && table;
      for (size_t j = 0; valides && j < k; ++j) valides = table->EstArticleValide(articles[i + j]);
      if (!valides) {
        if (i + kAvance < articles.size()) AnnoncerEcriture(articles[i + kAvance]);
        ChainerErreur(EcrireArticleDe(writer, binaire, articles[i]), chaine, titre);
        ++i;
        continue;
      }
      const int32_t octets = static_cast<int32_t>(k * static_cast<size_t>(taille));
      lot.resize(static_cast<size_t>(octets));
      const int64_t debut = flux->Position();
      for (size_t j = 0; j < k; ++j) {
        if (i + j + kAvance < articles.size()) AnnoncerEcriture(articles[i + j + kAvance]);
        ChainerErreur(ConvertirArticle(articles[i + j], lot.data() + j * static_cast<size_t>(taille),
                                       debut + static_cast<int64_t>(j) * taille),
                      chaine, titre);
      }
      // The last record written stays in the stored-record buffer, as when
      // written alone.
      std::memcpy(TamponStocke(), lot.data() + (k - 1) * static_cast<size_t>(taille), static_cast<size_t>(taille));
      if (binaire->EcrireValeur(lot.data(), octets) != octets)
        throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(titre)));
      i += k;
    }
    if (articles.size() != nombreEnregistrements_)
      throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(titre)));
  }
  resultat = chaine;
}

void TNetXi::DebuterEcriturePartielle() { listePartielle_ = std::make_unique<std::vector<uint32_t>>(); }
void TNetXi::TerminerEcriturePartielle() { listePartielle_.reset(); }

void TNetXi::AjouterAEcriturePartielle(uint32_t ident) {
  if (listePartielle_) listePartielle_->push_back(ident);
}

// ---- look-ups ------------------------------------------------------------------------

void TNetXi::SauverInfo(TInfoTable& info) { static_cast<TInfoNetXi&>(info).PlusGrandIdent = plusGrandIdent_; }
void TNetXi::RestaurerInfo(const TInfoTable& info) {
  plusGrandIdent_ = static_cast<const TInfoNetXi&>(info).PlusGrandIdent;
}

uint32_t TNetXi::NombreArticles() { return xi_ ? XiNombreArticles(xi_) : 0; }
void TNetXi::SauverPosition() {
  if (xi_) XiEmpilerPosition(xi_);
}
void TNetXi::RestaurerPosition() {
  if (xi_) XiDepilerPosition(xi_);
}

uint32_t TNetXi::ChercherArticleDeCle(int index, uint32_t valeur) {
  if (!xi_) return 0;
  // A key record zero but for the field, on the stack for the usual sizes:
  // a look-up runs for every reference read.
  const size_t taille = static_cast<size_t>(XiTailleArticle(xi_));
  alignas(8) uint8_t pile[1024];
  std::vector<uint8_t> tas;
  uint8_t* cle = pile;
  if (taille > sizeof pile) {
    tas.assign(taille, 0);
    cle = tas.data();
  } else {
    std::memset(pile, 0, taille);
  }
  if (index == 1) SetIdentDe(cle, valeur);
  else SetNumeroDe(cle, valeur);
  return XiChercherNumero(xi_, index, cle);
}

bool TNetXi::GetIdentDeNumero(uint32_t numero, uint32_t& ident) {
  ident = 0;
  if (uint32_t a = ChercherArticleNumero(numero)) ident = IdentDe(XiObjet(xi_)->AdresseArticle(a));
  return ident != 0;
}

bool TNetXi::GetIdentArticle(uint32_t article, uint32_t& ident) {
  ident = 0;
  // Every reference written asks: read in place.
  const TOldXi* t = XiObjet(xi_);
  if (t && t->TailleArticle() >= 8) {
    if (t->EstArticleValide(article)) ident = IdentDe(t->AdresseArticle(article));
    return ident != 0;
  }
  uint8_t debut[8] = {};
  if (xi_ && XiLireOctets(xi_, article, debut, 8)) ident = IdentDe(debut);
  return ident != 0;
}

bool TNetXi::ChercherArticleIdent(uint32_t ident, uint32_t& article) {
  if (const std::vector<uint32_t>* parIdent = ArticlesParIdent()) {
    article = ident < parIdent->size() ? (*parIdent)[ident] : 0;
    return article != 0;
  }
  // Changes in between (a run of modification commands) leave most of the
  // table built before right: its article is checked, the index asked only
  // when it does not hold the IDENT, and the answer kept. Without such a
  // table, one is built once look-ups outnumber a sixteenth of the articles,
  // changes or not.
  TCacheIdents& c = cacheIdents_;
  TOldXi* t = XiObjet(xi_);
  if (t && c.TableUnique != t->Identite() && ++c.RecherchesSansTable >= 16 + t->Nombre() / 16) {
    c.RecherchesSansTable = 0;
    c.Suivre(*t);
    if (ConstruireArticlesParIdent(*t)) {
      article = ident < c.Articles.size() ? c.Articles[ident] : 0;
      return article != 0;
    }
  }
  const bool ancienne = t && c.TableUnique == t->Identite() && ident < c.Articles.size();
  if (ancienne) {
    const uint32_t a = c.Articles[ident];
    if (a && t->EstArticleValide(a) && IdentDe(t->AdresseArticle(a)) == ident) {
      article = a;
      return true;
    }
  }
  article = ChercherArticleDeCle(1, ident);
  if (ancienne) c.Articles[ident] = article;
  return article != 0;
}

void TNetXi::TCacheTable::Suivre(const TOldXi& t) {
  if (Table == t.Identite() && Changements == t.Changements()) return;
  Table = t.Identite();
  Changements = t.Changements();
  Recherches = 0;
  Construit = false;
}

bool TNetXi::TCacheTable::AConstruire(const TOldXi& t) {
  Suivre(t);
  // Built once look-ups outnumber a sixteenth of the articles with no change
  // between them, so a table changed between look-ups never pays for it.
  if (Construit) return false;
  if (Recherches < UINT32_MAX) ++Recherches;
  return Recherches >= 16 + t.Nombre() / 16;
}

void TNetXi::TCacheTable::Annoncer(const TOldXi& t, uint32_t nombre) {
  Suivre(t);
  Recherches = static_cast<uint32_t>(std::min<uint64_t>(UINT32_MAX - 1, uint64_t{Recherches} + nombre));
}

void TNetXi::AnnoncerRecherches(bool parIdent, uint32_t nombre) {
  if (const TOldXi* t = XiObjet(xi_)) {
    if (parIdent) cacheIdents_.Annoncer(*t, nombre);
    else cacheNumeros_.Annoncer(*t, nombre);
  }
}

const std::vector<uint32_t>* TNetXi::ArticlesParIdent() {
  TOldXi* t = XiObjet(xi_);
  if (!t) return nullptr;
  TCacheIdents& c = cacheIdents_;
  const bool construire = c.AConstruire(*t);
  if (c.Construit) return &c.Articles;
  if (!construire) return nullptr;
  return ConstruireArticlesParIdent(*t) ? &c.Articles : nullptr;
}

bool TNetXi::ConstruireArticlesParIdent(TOldXi& table) {
  TOldXi* t = &table;
  TCacheIdents& c = cacheIdents_;
  c.Articles.clear();
  c.TableUnique = 0;
  // Only for index 1 on the IDENT and IDENTs that an array can hold.
  TIndexComparaisonChamps* index = t->IndexComparaison(1);
  const TRoutineComparaisonChamp cardinal = ComparerCardinal;
  if (!index || index->Champs().size() != 1 || index->Champs()[0].Routine != cardinal ||
      index->Champs()[0].Decalage != 4 || plusGrandIdent_ > 4 * static_cast<uint64_t>(t->Nombre()) + 1024) {
    c.Recherches = 0;
    return false;
  }
  std::vector<uint32_t> articles;
  index->ListerArticles(articles);
  uint32_t plusGrand = 0;
  for (uint32_t a : articles) plusGrand = std::max(plusGrand, IdentDe(t->AdresseArticle(a)));
  if (plusGrand > 4 * static_cast<uint64_t>(t->Nombre()) + 1024) {
    c.Recherches = 0;
    return false;
  }
  c.Articles.assign(static_cast<size_t>(plusGrand) + 1, 0);
  // In index order: with equal IDENTs the first is the one the index finds.
  for (uint32_t a : articles) {
    uint32_t& place = c.Articles[IdentDe(t->AdresseArticle(a))];
    if (!place) place = a;
  }
  c.Construit = true;
  if (index->Unique) c.TableUnique = t->Identite();
  return true;
}

const std::vector<std::pair<int32_t, uint32_t>>* TNetXi::ArticlesParNumero() {
  TOldXi* t = XiObjet(xi_);
  if (!t) return nullptr;
  TCacheNumeros& c = cacheNumeros_;
  const bool construire = c.AConstruire(*t);
  if (c.Construit) return &c.Entrees;
  if (!construire) return nullptr;
  // Only for index 2 on the Numero, as signed values.
  TIndexComparaisonChamps* index = t->IndexComparaison(2);
  const TRoutineComparaisonChamp entier = ComparerEntier;
  if (!index || index->Champs().size() != 1 || index->Champs()[0].Routine != entier ||
      index->Champs()[0].Decalage != 0) {
    c.Recherches = 0;
    return nullptr;
  }
  std::vector<uint32_t> articles;
  index->ListerArticles(articles);
  c.Entrees.clear();
  c.Entrees.reserve(articles.size());
  for (uint32_t a : articles) c.Entrees.emplace_back(static_cast<int32_t>(NumeroDe(t->AdresseArticle(a))), a);
  c.Construit = true;
  return &c.Entrees;
}

uint32_t TNetXi::ChercherArticleNumero(uint32_t numero) {
  const auto* entrees = ArticlesParNumero();
  if (!entrees) return ChercherArticleDeCle(2, numero);
  const auto& e = *entrees;
  if (e.empty()) return 0;
  const int32_t cle = static_cast<int32_t>(numero);
  // The first entry of that Numero, as the index finds it. Numeros are mostly
  // places in a file, one record size apart: the entry is looked for first
  // where that spacing puts it.
  size_t p = e.size();
  const int64_t premier = e.front().first, dernier = e.back().first;
  if (cle >= premier && cle <= dernier && e.size() > 1 && dernier > premier) {
    const double fraction = static_cast<double>(cle - premier) / static_cast<double>(dernier - premier);
    const size_t estime =
        std::min(e.size() - 1, static_cast<size_t>(fraction * static_cast<double>(e.size() - 1) + 0.5));
    if (e[estime].first == cle && (estime == 0 || e[estime - 1].first != cle)) p = estime;
  }
  if (p == e.size())
    p = static_cast<size_t>(std::lower_bound(e.begin(), e.end(), cle, [](const auto& x, int32_t v) { return x.first < v; }) -
                            e.begin());
  return p < e.size() && e[p].first == cle ? e[p].second : 0;
}

void TNetXi::ConvertirIdentsEnArticles(const std::vector<uint32_t>& idents, std::vector<uint32_t>& articles) {
  articles.clear();
  for (uint32_t i : idents) {
    uint32_t a;
    if (ChercherArticleIdent(i, a)) articles.push_back(a);
  }
}

void TNetXi::ConvertirArticlesEnIdents(const std::vector<uint32_t>& articles, std::vector<uint32_t>& idents) {
  idents.clear();
  for (uint32_t a : articles) {
    uint32_t i;
    if (GetIdentArticle(a, i)) idents.push_back(i);
  }
}

uint32_t TNetXi::GetIdentArticleControle(uint32_t article, uint32_t options) {
  if ((options & kRefuserArticleParDefaut) && article && EstArticleParDefaut(article))
    throw EResultat(Ref<IResultat>(NouveauResultat<TResultatBaseArticleParDefaut>(this)));
  if (article == 0 && (options & kAccepterNul)) return 0;
  uint32_t ident = 0;
  if (!GetIdentArticle(article, ident))
    throw EResultat(Ref<IResultat>(NouveauResultat<TResultatBaseArticleInexistant>(this)));
  return ident;
}

uint32_t TNetXi::GetArticleIdentControle(uint32_t ident, uint32_t options) {
  if (ident == 0 && (options & kAccepterNul)) return 0;
  uint32_t article = 0;
  if (ident == 0 || !ChercherArticleIdent(ident, article))
    throw EResultat(Ref<IResultat>(NouveauResultat<TResultatBaseArticleInexistant>(this)));
  if ((options & kRefuserArticleParDefaut) && EstArticleParDefaut(article))
    throw EResultat(Ref<IResultat>(NouveauResultat<TResultatBaseArticleParDefaut>(this)));
  return article;
}

bool TNetXi::ChercherParNumero(uint32_t numero) {
  if (!xi_) return false;
  SetNumeroDe(xi_, numero);
  return XiChercher(xi_, 2) != 0 && XiStatut == 1;
}

bool TNetXi::ChercherParIdent(uint32_t ident) {
  if (!xi_) return false;
  SetIdentDe(xi_, ident);
  return XiChercher(xi_, 1) != 0 && XiStatut == 1;
}

std::string TNetXi::GetLibelleArticleInexistant() {
  return Formater("Article inexistant %s (%s)", {Nom(), NomClasse()});
}

std::string TNetXi::NomClasseDe(TCustomNetTable* table) const {
  if (!table) return NomClasse();
  auto* xi = dynamic_cast<TNetXi*>(table);
  return xi ? xi->NomClasse() : table->ClassName();
}

uint32_t TNetXi::ResoudreReferenceIdent(uint32_t ident, bool zeroErreur, TCustomNetTable* appelante,
                                        TErreur*& erreurs, bool retournerDefaut, uint32_t articleDefaut) {
  if (ident == 0 && !zeroErreur) return 0;
  uint32_t article = 0;
  if (ident != 0) ChercherArticleIdent(ident, article);
  if (article) return article;
  if (retournerDefaut) return articleDefaut;
  ChainerErreur(TErreur::Create(Formater("%s - IDENT = %d", {GetLibelleArticleInexistant(), ident})), erreurs,
                Formater("Erreur conversion déserialisation %s (%s)", {appelante ? appelante->Nom() : Nom(), NomClasseDe(appelante)}));
  return 0;
}

uint32_t TNetXi::GetIdentReference(uint32_t article, bool zeroErreur, TCustomNetTable* appelante, TErreur*& erreurs,
                                   bool retournerDefaut, uint32_t identDefaut) {
  if (article == 0 && !zeroErreur) return 0;
  uint32_t ident = 0;
  if (article != 0) GetIdentArticle(article, ident);
  if (ident) return ident;
  if (retournerDefaut) return identDefaut;
  ChainerErreur(TErreur::Create(Formater("%s - Numero = %d", {GetLibelleArticleInexistant(), article})), erreurs,
                Formater("Erreur conversion sérialisation %s", {appelante ? appelante->Nom() : Nom()}));
  return 0;
}

bool TNetXi::CreerTableauArticlesDIdents(const TArrayOfNumero& idents, TArrayOfNumero*& articles) {
  articles = TArrayOfNumero::CreateAvecTaille(0, 100);
  bool tous = true;
  for (int32_t i = 0; i < idents.GetNombreElements(); ++i) {
    uint32_t article = 0;
    if (ChercherArticleIdent(idents.GetElements(i), article)) articles->Ajouter(article);
    else tous = false;
  }
  return tous;
}

bool TNetXi::CreerTableauIdentsDArticles(const TArrayOfNumero& articles, TArrayOfNumero*& idents) {
  idents = TArrayOfNumero::CreateAvecTaille(0, 100);
  bool tous = true;
  for (int32_t i = 0; i < articles.GetNombreElements(); ++i) {
    uint32_t ident = 0;
    if (GetIdentArticle(articles.GetElements(i), ident)) idents->Ajouter(ident);
    else tous = false;
  }
  return tous;
}

TArrayOfNumero* TNetXi::CreerTableauTousArticles() {
  TArrayOfNumero* tous = TArrayOfNumero::CreateAvecTaille(0, 100);
  if (!xi_) return tous;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, xi_, 0);
  while (XiIterateurSuivant(it)) tous->Ajouter(it.Article);
  return tous;
}

// ---- merges ------------------------------------------------------------------------

TResultat* TNetXi::FusionnerParArticle(void* argument, TOptionsFusion& options) {
  auto* source = dynamic_cast<TNetXi*>(options.Source ? options.Source : this);
  TCustomNetTable* fusion = options.TableFusion ? options.TableFusion : this;
  if (!source || !source->xi_) return options.Resultat;
  void* xi = source->xi_;
  XiEmpilerPosition(xi);
  struct Restaurer {
    void* xi;
    ~Restaurer() { XiDepilerPosition(xi); }
  } restaurer{xi};
  // The articles first: a merge may change the walked table.
  std::vector<uint32_t> articles;
  TypeIterateurXi it;
  XiIterateurDepuisDebut(it, xi, indexFusion_);
  while (XiIterateurSuivant(it)) articles.push_back(it.Article);
  std::vector<uint8_t> enregistrement(static_cast<size_t>(XiTailleArticle(xi)));
  for (uint32_t a : articles) {
    if (!XiLireDans(xi, a, enregistrement.data())) continue;
    if (int32_t code = fusion->FusionnerArticle(enregistrement.data(), options))
      ChainerErreur(TErreur::Create(Formater("Erreur = %d", {code})), options.Resultat, "Erreur pendant la fusion");
  }
  return options.Resultat;
}

// ---- snapshots ---------------------------------------------------------------------

int32_t TNetXi::MemoriserEtat() {
  OublierEtat();
  if (xi_) XiDupliquer(xi_, snapshot_);
  return 0;
}

int32_t TNetXi::RestaurerEtat(bool garder) {
  if (!snapshot_) return 0;
  if (xi_ && !emprunte_) XiDetruire(xi_);
  emprunte_ = false;
  if (garder) {
    XiDupliquer(snapshot_, xi_);
  } else {
    xi_ = snapshot_;
    snapshot_ = nullptr;
  }
  return 0;
}

int32_t TNetXi::OublierEtat() {
  if (snapshot_) XiDetruire(snapshot_);
  return 0;
}

int32_t TNetXi::ViderTable() {
  LibererEnregistrementMemoire(xi_, memoire_);
  if (xi_ && !emprunte_) XiDetruire(xi_);
  xi_ = nullptr;
  emprunte_ = false;
  plusGrandIdent_ = 0;
  return 0;
}

uint32_t ArticleCourantDe(const TNetXi* t) { return t && t->GetXi() ? XiArticleCourant(t->GetXi()) : 0; }

bool ChargerArticle(TNetXi* t, uint32_t article) {
  return t && t->GetXi() && article && t->ExisteArticle(article) && XiLire(t->GetXi(), article);
}

const void* AdresseArticleValide(const TNetXi* t, uint32_t article) {
  const TOldXi* xi = t ? XiObjet(t->GetXi()) : nullptr;
  return xi && article && xi->EstArticleValide(article) ? xi->AdresseArticle(article) : nullptr;
}

bool ExisteArticleDans(TNetBase* base, const char* table, uint32_t article) {
  TNetXi* t = base ? base->ChercherTable(table) : nullptr;
  return article && t && t->ExisteArticle(article);
}

}  // namespace tq
