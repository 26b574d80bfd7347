/*
 * Reads, writes and checks base files that hold a single data object, either bare or behind a
 * header with an optional IDENT counter, and also files that hold only parameters. For reading, an
 * acceptance test looks at the first bytes, LireEnteteFichier consumes the header and resets the
 * state, LireDonnees answers true once, and LireDonnee loads the file's first data object from
 * what remains. Writing goes through the header and then EcrireDonnees. VerifierDonnee walks the
 * same layout again and compares it with the table in memory. These steps share one stream
 * position, so the header must be handled before the records.
 */
#include "replica/base/format_multi_fichier.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/core/format.h"
#include "base/resultats/resultat.h"
#include "base/xi/curseur_xi.h"
#include "net/ordres/exceptions_reseau.h"
#include "replica/base/net_base.h"
#include "replica/base/net_xi.h"
#include "replica/files/format_base.h"
#include "replica/files/net_fichier.h"

namespace tq {

namespace {

// Reads n raw bytes at the stream's position; false when fewer are there.
bool LireBrut(TStream* flux, void* octets, int64_t n) {
  // The remaining length is tested first, so a stream that is too short is refused without moving
  // its position.
  if (!flux || n < 0 || flux->Size() - flux->Position() < n) return false;
  return flux->Read(octets, static_cast<int32_t>(n)) == n;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234. RemplirEntete writes the format identifier in
// the same order.
uint16_t Mot(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The base identifier as the header stores it (short string 39).
std::string IdentifiantStocke(const uint8_t* zone) {
  // The first byte is the length. It is capped so that a damaged value, say 200, reads 39
  // characters and stays inside the zone.
  const size_t n = std::min<size_t>(zone[0], 39);
  return std::string(reinterpret_cast<const char*>(zone + 1), n);
}

TNetFichier* FichierDe(INetFichier* f) { return dynamic_cast<TNetFichier*>(f); }

TNetBase* BaseDe(INetFichier* f) {
  TNetFichier* fichier = FichierDe(f);
  // Null when the file is of another type, has no base, or belongs to a base that is not a
  // TNetBase; callers must test it.
  return fichier ? dynamic_cast<TNetBase*>(fichier->BaseDesFichiers()) : nullptr;
}

// Puts the stream back where it was.
class TPositionRestauree {
 public:
  // A null stream is accepted, so callers may create the guard before testing their stream.
  explicit TPositionRestauree(TStream* flux) : flux_(flux), position_(flux ? flux->Position() : 0) {}
  ~TPositionRestauree() {
    if (flux_) flux_->SetPosition(position_);
  }
  // A copy would move the stream back a second time, at a moment nobody expects.
  TPositionRestauree(const TPositionRestauree&) = delete;
  TPositionRestauree& operator=(const TPositionRestauree&) = delete;

 private:
  TStream* flux_;
  int64_t position_;
};

// A verification that stopped: its message, with where it stopped.
Ref<IResultat> Difference(const std::string& message, const TNetXi& table, int64_t position) {
  TErreur* e = TErreur::Create(message);
  e->AjouterResultat(TErreur::Create(Formater("Donnee = %s; Position = %d", {table.Nom(), position})));
  return Ref<IResultat>(e);
}

}  // namespace

// ---------------------------------------------------- TNetXiMultiFichierFormatter

std::string TNetXiMultiFichierFormatter::NomFichierTravail() const {
  return Fichier() ? Fichier()->GetNomFichier() : std::string();
}

Ref<IResultat> TNetXiMultiFichierFormatter::LireEnteteFichier() {
  // Starting again at zero lets the same formatter read a file once more.
  nombreLues_ = 0;
  return {};
}

bool TNetXiMultiFichierFormatter::LireDonnees() {
  if (nombreLues_ > 0) return false;
  // Asked once: the file's only data object follows.
  nombreLues_ = 1;
  return true;
}

void TNetXiMultiFichierFormatter::LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) {
  donnee = nullptr;
  resultat.Vider();
  TNetFichier* fichier = FichierDe(Fichier());
  TDonneeFichier* d = fichier ? fichier->GetDonnee(0) : nullptr;
  // Without a data object both outputs stay empty: nothing was read, and it is not an error.
  if (!d) return;
  if (auto* table = dynamic_cast<TNetXi*>(d)) {
    // Whole records only, the empty first one included.
    const int64_t taille = table->TailleEnregistrementStocke();
    const int64_t reste = Reste();
    // With records of 64 bytes, 640 remaining bytes are ten records, the empty one included; 650
    // is an error, and so is 0. The test precedes the load, so the table is not filled from a file
    // of the wrong length.
    if (taille <= 0 || reste < taille || reste % taille != 0)
      ErreurLectureStream(Formater("LireDonnee %s : Erreur chargement", {NomFichierTravail()}));
    // Lets the derived formatter put the header's counter into the table before the records are
    // read.
    AvantLireTable(*table);
  }
  try {
    d->LireContenu(this);
  } catch (EExceptionDeserializationNetDonnee& e) {
    // Only a deserialization failure becomes a result; other exceptions go on to the caller. The
    // fallback keeps the message when the exception carries no result.
    resultat = e.GetResultat();
    if (!resultat) resultat = Ref<IResultat>(TErreur::Create(e.Message()));
  }
  // Set even after a caught failure, so the caller can receive an object together with an error
  // and must look at both.
  donnee = dynamic_cast<TObject*>(d->InterfaceDonnee());
}

void TNetXiMultiFichierFormatter::EcrireDonnees(TObject* objet, Ref<IResultat>& resultat) {
  resultat.Vider();
  auto* d = dynamic_cast<TDonneeFichier*>(objet);
  // An object that is not file data is ignored: nothing is written and the result stays empty.
  if (!d) return;
  SetLeverExceptions(true);
  try {
    d->EcrireContenu(this);
  } catch (EExceptionSerializationNetDonnee& e) {
    resultat = e.GetResultat();
    if (!resultat) resultat = Ref<IResultat>(TErreur::Create(e.Message()));
  }
}

Ref<IResultat> TNetXiMultiFichierFormatter::VerifierDonnee(TObject* objet) {
  auto* table = dynamic_cast<TNetXi*>(objet);
  TStream* flux = GetFlux();
  // Only tables are compared. For other data the empty answer means that no check was made.
  if (!table || !flux) return {};
  TPositionRestauree garde(flux);
  flux->SetPosition(0);
  const std::string classe = ClassName();
  // Also moves the stream past the header, so that the next byte is the first record.
  if (Ref<IResultat> r = VerifierEntete(*table)) return r;
  const int32_t taille = table->TailleEnregistrementStocke();
  std::vector<uint8_t> lu(static_cast<size_t>(std::max(taille, 1)));
  if (taille <= 0 || !LireBrut(flux, lu.data(), taille))
    return Ref<IResultat>(TErreur::Create(Formater("%s.VerifierDonnee : Fin de fichier atteinte prématurément", {classe})));
  // The first record of a table file is reserved and must be entirely zero; it is not an article.
  if (!TNetXi::EstZoneVide(lu.data(), lu.size()))
    return Ref<IResultat>(
        TErreur::Create(Formater("%s.VerifierDonnee : Erreur sur vérification de l'article vide", {classe})));
  // The articles met in the file; every article of the table must be.
  std::unordered_set<uint32_t> vus;
  std::vector<uint8_t> memoire(static_cast<size_t>(table->GetXi() ? XiTailleArticle(table->GetXi()) : 0));
  std::vector<uint8_t> stocke(static_cast<size_t>(taille));
  // Stops as soon as less than a whole record remains.
  while (flux->Size() - flux->Position() >= taille) {
    // Taken before the read, because the record's starting position is what identifies the article
    // in the table.
    const int64_t position = flux->Position();
    if (!LireBrut(flux, lu.data(), taille)) break;
    uint32_t ident = 0, article = 0;
    // Two lookups must succeed: from the position to an IDENT, then from that IDENT to an article
    // held in memory.
    const bool enMemoire = table->GetIdentDeNumero(static_cast<uint32_t>(position), ident) &&
                           table->ChercherArticleIdent(ident, article);
    // A zero record is a free place. It agrees with memory only if no article is known there;
    // otherwise the file has lost one.
    if (TNetXi::EstZoneVide(lu.data(), lu.size())) {
      if (enMemoire) return Difference("L'article n'existe plus dans le fichier", *table, position);
      continue;
    }
    if (!enMemoire) return Difference("L'article n'existe plus en mémoire", *table, position);
    table->GetArticle(article, memoire.data());
    // Cleared for each article, so that bytes the conversion does not set compare as zero and not
    // as leftovers from the previous article.
    std::fill(stocke.begin(), stocke.end(), 0);
    // The article is converted to its stored form again, which allows a plain byte comparison with
    // the record read.
    Ref<IResultat> conversion(table->EcrireEnregistrement(memoire.data(), stocke.data(), 1, article));
    if (conversion && conversion->EstErreur()) {
      TErreur* e = TErreur::Create("SerialiserArticle en défaut");
      e->AjouterResultat(conversion.get());
      e->AjouterResultat(TErreur::Create(Formater("Donnee = %s; Position = %d", {table->Nom(), position})));
      return Ref<IResultat>(e);
    }
    if (stocke != lu) return Difference("Articles différents", *table, position);
    vus.insert(article);
  }
  // Catches articles that the walk could not meet: with five in the table and four in the file,
  // each record compares equal but 4 differs from 5.
  if (vus.size() != table->NombreArticles()) return Ref<IResultat>(TErreur::Create("PB nombre articles"));
  return {};
}

// ------------------------------------------ TNetXiMultiFichierSansEnteteFormatter

bool TNetXiMultiFichierSansEnteteFormatter::AccepteLecture(uint16_t signature, const std::string&,
                                                           IFormatter* formatter) {
  if (signature != 0xFFFF || !formatter) return false;
  TStream* flux = formatter->GetFlux();
  if (!flux) return false;
  TPositionRestauree garde(flux);
  flux->SetPosition(0);
  // Counts the leading 0xFF bytes up to four. Another value or the end of the file stops the count
  // early, and the file is refused.
  int n = 0;
  uint8_t o = 0;
  while (n < 4 && flux->Read(&o, 1) == 1 && o == 0xFF) ++n;
  return n >= 4;
}

// ------------------------------------------ TNetXiMultiFichierAvecEnteteFormatter

Ref<IResultat> TNetXiMultiFichierAvecEnteteFormatter::LireEnteteIci() {
  const std::string nom = NomFichierTravail();
  uint8_t entete[kTailleEntete];
  // Reads from the current position, so the caller must have placed the stream at the start of the
  // header.
  if (!LireBrut(GetFlux(), entete, kTailleEntete))
    ErreurLectureStream(Formater("LireEnteteFichier %s : Erreur chargement", {nom}));
  // A different identifier is returned as a result and not thrown, which lets the caller continue
  // past the header.
  if (IdentifiantStocke(entete + kDebutIdentifiant) != IdentifiantBaseEcrit())
    return Ref<IResultat>(TErreur::Create(Formater("IdentifiantBase différent dans le fichier %s", {nom})));
  return {};
}

Ref<IResultat> TNetXiMultiFichierAvecEnteteFormatter::LireEnteteFichier() {
  TNetXiMultiFichierFormatter::LireEnteteFichier();
  compteur_ = 0;
  // Kept and returned only at the end: even when the identifiers differ, the counter must be
  // consumed or its four bytes would be read as table data.
  Ref<IResultat> r = LireEnteteIci();
  // The counter is read with the header, so that the table's records start
  // right after it.
  if (AvecCompteur()) {
    uint8_t c[4];
    if (!LireBrut(GetFlux(), c, 4))
      ErreurLectureStream(Formater("LireEnteteFichier %s : Erreur chargement", {NomFichierTravail()}));
    std::memcpy(&compteur_, c, 4);
  }
  return r;
}

void TNetXiMultiFichierAvecEnteteFormatter::AvantLireTable(TNetXi& table) {
  // The highest IDENT is the larger of the counter and the IDENTs read.
  if (AvecCompteur() && compteur_ > 0 && static_cast<uint32_t>(compteur_) > table.PlusGrandIdent())
    table.SetPlusGrandIdent(static_cast<uint32_t>(compteur_));
}

void TNetXiMultiFichierAvecEnteteFormatter::RemplirEntete(uint8_t (&entete)[kTailleEntete]) {
  // Bytes not filled below are written as zero and not as whatever was on the stack.
  std::memset(entete, 0, sizeof entete);
  const uint16_t identifiant = GetIdentifiantFormat();
  entete[0] = static_cast<uint8_t>(identifiant);
  entete[1] = static_cast<uint8_t>(identifiant >> 8);
  entete[2] = 2;
  entete[3] = 0;
  TNetFichier* fichier = FichierDe(Fichier());
  TypeVersion programme{};
  // Without a base the version keeps its initial value.
  if (fichier && fichier->BaseDesFichiers()) fichier->BaseDesFichiers()->VersionProgrammeFichiers(programme);
  uint8_t version[kTailleVersion];
  VersionVersOctets(programme, version);
  std::memcpy(entete + 4, version, kTailleVersion);
  // Cut to the 39 characters that IdentifiantStocke reads back, so that the length byte always
  // agrees with the text behind it.
  const std::string id = IdentifiantBaseEcrit().substr(0, 39);
  entete[kDebutIdentifiant] = static_cast<uint8_t>(id.size());
  std::memcpy(entete + kDebutIdentifiant + 1, id.data(), id.size());
}

std::string TNetXiMultiFichierAvecEnteteFormatter::IdentifiantBaseEcrit() const {
  TNetBase* base = BaseDe(Fichier());
  return base ? base->GetIdentifiantEcriture() : std::string();
}

Ref<IResultat> TNetXiMultiFichierAvecEnteteFormatter::EcrireEnteteFichier() {
  uint8_t entete[kTailleEntete];
  RemplirEntete(entete);
  TStream* flux = GetFlux();
  // Builds the exception without throwing it; the three failure points below share the same
  // message.
  const auto echec = [&] {
    return EExceptionEcritureFichier(
        Ref<IResultat>(TErreur::Create(Formater("EcrireEnteteFichier %s : Erreur chargement", {NomFichierTravail()}))));
  };
  if (!flux) throw echec();
  flux->SetPosition(0);
  if (flux->Write(entete, kTailleEntete) != kTailleEntete) throw echec();
  if (AvecCompteur()) {
    TNetFichier* fichier = FichierDe(Fichier());
    auto* table = fichier ? dynamic_cast<TNetXi*>(fichier->GetDonnee(0)) : nullptr;
    // Without a table the counter is written as 0, which AvantLireTable ignores on reading.
    const uint32_t compteur = table ? table->PlusGrandIdent() : 0;
    uint8_t c[4];
    std::memcpy(c, &compteur, 4);
    if (flux->Write(c, 4) != 4) throw echec();
  }
  return {};
}

Ref<IResultat> TNetXiMultiFichierAvecEnteteFormatter::VerifierEntete(TNetXi& table) {
  // Relies on VerifierDonnee having put the stream at 0. A header that differs ends the check
  // before the counter is read.
  Ref<IResultat> r = LireEnteteIci();
  if (r) return r;
  if (!AvecCompteur()) return {};
  const std::string classe = ClassName();
  uint8_t c[4];
  if (!LireBrut(GetFlux(), c, 4))
    throw EExceptionLectureStream(Ref<IResultat>(TErreur::Create(
        Formater("%s.VerifierDonnee : Erreur lors de la lecture du compteur d'ident", {classe}))));
  int32_t compteur = 0;
  std::memcpy(&compteur, c, 4);
  // Equality is required here, whereas loading accepts a counter lower than the table's highest
  // IDENT.
  if (static_cast<uint32_t>(compteur) != table.PlusGrandIdent())
    return Ref<IResultat>(TErreur::Create(Formater("%s.VerifierDonnee : compteurs d'ident fichier et mémoire différents (%d / %d",
                                                   {classe, compteur, table.PlusGrandIdent()})));
  return {};
}

// --------------------------------------- TNetXiMultiFichierAvecEnteteEtCompteurFormatter

bool TNetXiMultiFichierAvecEnteteEtCompteurFormatter::AccepteEcriture(INetFichier* f) {
  TNetFichier* fichier = FichierDe(f);
  // This layout has room for one data object, so a file with none or several is refused. The
  // base's control file is refused too; a file without a base is accepted.
  if (!fichier || fichier->GetNombreDonnees() != 1) return false;
  TBaseDesFichiers* base = fichier->BaseDesFichiers();
  return !base || !base->EstFichierControle(fichier);
}

// --------------------------------------------------- TSupFormatterSMPMultiFichier

bool TSupFormatterSMPMultiFichier::AccepteLecture(uint16_t, const std::string&, IFormatter* formatter) {
  TStream* flux = formatter ? formatter->GetFlux() : nullptr;
  if (!flux) return false;
  try {
    TPositionRestauree garde(flux);
    flux->SetPosition(0);
    uint8_t e[kTailleEntete];
    if (!LireBrut(flux, e, kTailleEntete)) return false;
    // There is no signature to test, so the version words must be plausible. LireVersion reads the
    // same places as major, minor, release and build: 3, 1, 1 and 45 pass, while a first word of 8
    // is refused.
    return Mot(e) <= 7 && Mot(e + 2) <= 1 && Mot(e + 4) < 100 && Mot(e + 22) < 100;
  } catch (...) {
    // A failure while looking means that the format is not recognised; it must not interrupt the
    // search for another one.
    return false;
  }
}

Ref<IResultat> TSupFormatterSMPMultiFichier::LireEnteteFichier() {
  Ref<INetFichierParametres> parametres = Interroger<INetFichierParametres>(Fichier());
  // A file that does not offer the parameter interface is left unread, and the stream is not
  // moved.
  if (!parametres) return {};
  TStream* flux = GetFlux();
  if (flux) flux->SetPosition(0);
  int32_t code = 0;
  try {
    code = parametres->LireParametres(this);
  } catch (const EExceptionNet&) {
    // Network exceptions keep their own result and pass through; other library exceptions become
    // the code -1 and are reported like a refused read.
    throw;
  } catch (const Exception&) {
    code = -1;
  }
  if (code < 0)
    ErreurLectureStream(
        Formater("LireEnteteFichier %s : Erreur chargement", {Fichier() ? Fichier()->GetNomFichier() : ""}));
  // Nothing else is read from this file.
  if (flux) flux->SetPosition(flux->Size());
  return {};
}

Ref<IResultat> TSupFormatterSMPMultiFichier::EcrireEnteteFichier() {
  if (Ref<INetFichierParametres> parametres = Interroger<INetFichierParametres>(Fichier())) {
    if (TStream* flux = GetFlux()) flux->SetPosition(0);
    parametres->EcrireParametres(this);
  }
  return {};
}

int32_t TSupFormatterSMPMultiFichier::LireVersion(TypeVersion& entete) {
  TStream* flux = GetFlux();
  // The caller's position is restored on each way out, so the version can be asked for in the
  // middle of a read.
  TPositionRestauree garde(flux);
  entete = TypeVersion{};
  try {
    uint8_t e[kTailleEntete];
    if (!flux) return -1;
    flux->SetPosition(0);
    if (!LireBrut(flux, e, kTailleEntete)) return -1;
    entete.Majeur = Mot(e);
    entete.Mineur = Mot(e + 2);
    entete.Release = Mot(e + 4);
    // The build is kept from 3.1.1 on.
    if (!VersionInferieureAuxNumeros(entete, 3, 1, 1, 0, 3)) entete.Build = Mot(e + 22);
    return 1;
  } catch (...) {
    // Clears a version that may be half filled, so that -1 always comes with an empty one.
    entete = TypeVersion{};
    return -1;
  }
}

// ------------------------------------------------------------------ registration

void EnregistrerFormattersFichiersBase() {
  // The initialiser of a local static runs once, even with several callers at a time, so repeated
  // calls do not register the classes again.
  static const bool fait = [] {
    TNetFormatter::EnregistrerClasse(TSupFormatterSMPMultiFichier::ClasseStatique());
    TNetFormatter::EnregistrerClasse(TSupXiFormatterCompteur::ClasseStatique());
    TNetFormatter::EnregistrerClasse(TNetXiMultiFichierSansEnteteFormatter::ClasseStatique());
    TNetFormatter::EnregistrerClasse(TSupFormatterSMPMonoFichier::ClasseStatique());
    return true;
  }();
  (void)fait;
}

}  // namespace tq
