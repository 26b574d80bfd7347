/*
 * Reads and writes a base's file: a header with the program version, an optional count, a PARAM
 * section, DATA blocks, then CMD blocks appended one by one. Reading must follow that order:
 * LireEnteteFichier first, then LireDonnees before each LireDonnee, then LireCommandes before each
 * LireCommande. Each section or block carries a four-byte size, written as zero and filled in by
 * PatcherTaille once the body is known; readers compare it with the bytes consumed.
 * ReecrireParametres changes the header and parameters of an existing file.
 */
#include "replica/files/format_base.h"

#include <cstring>
#include <memory>

#include "base/core/format.h"
#include "base/journal/journal_evenements.h"
#include "base/meta/meta_info.h"
#include "net/ordres/exceptions_reseau.h"
#include "net/ordres/ordre_reseau.h"
#include "replica/files/alias_commandes.h"
#include "replica/files/net_fichier.h"

namespace tq {

namespace {

constexpr const char* kParam = "PARAM";
constexpr const char* kData = "DATA";
constexpr const char* kCmd = "CMD";
// The offset of the parameter section (after the header and the count).
constexpr int64_t kDebutParametres = TNetDatabaseFormatter::kTailleEntete + 4;

[[noreturn]] void ErreurEcriture() { throw EExceptionEcritureFichier(Ref<IResultat>()); }

// Whether meta names a class that a CMD block may hold: a modification
// command, whose class is linked with its alias.
bool EstClasseCommande(IMetaInfo* meta) {
  if (!meta) return false;
  Ref<IMetaInfo> designee = MetaInfoLue(meta);
  return Interroger<IMetaInfoAvecAlias>(designee.get()) != nullptr;
}

void JournaliserFinTronquee(const std::string& fichier, int64_t octets) {
  TSingletonJournalEvenements::AjouterEvenement(
      "Base", ChargerRessource(I_JournalEvenements_RS_PrioriteErreur), "Commande tronquée ignorée",
      Formater("%s : %d octets en fin de fichier ignorés", {fichier, octets}), 1);
}

}  // namespace

TBaseDesFichiers* TNetDatabaseFormatter::BaseFichiers() const {
  auto* f = dynamic_cast<TNetFichier*>(FichierTravail());
  return f ? f->BaseDesFichiers() : nullptr;
}

TDonneeFichier* TNetDatabaseFormatter::DonneeDeNom(const std::string& nom) {
  TBaseDesFichiers* base = BaseFichiers();
  return base ? base->ChercherDonneeFichier(nom) : nullptr;
}

void TNetDatabaseFormatter::ErreurEntete() {
  ErreurLectureStream(Formater("LireEnteteFichier %s : Erreur chargement",
                               {FichierTravail() ? FichierTravail()->GetNomFichier() : ""}));
}

// Bytes the current DATA body may still consume, bounded by the stream as well. With finDonnee_ at
// 500, the position at 460 and 1000 bytes left in the stream, the answer is 40; past the end of
// the block it is 0. Outside a block (finDonnee_ negative) it is the rest of the stream.
int64_t TNetDatabaseFormatter::ResteDonneeCourante() {
  const int64_t reste = Reste();
  if (finDonnee_ < 0) return reste;
  const int64_t dansBloc = finDonnee_ - GetFlux()->Position();
  return dansBloc < 0 ? 0 : (dansBloc < reste ? dansBloc : reste);
}

int32_t TNetDatabaseFormatter::EcrireMetaInfo(IMetaInfo* meta) {
  Ref<IMetaInfo> ecrite = MetaInfoAEcrire(meta);
  return TNetFormatter::EcrireMetaInfo(ecrite.get());
}

// Mirror of EcrireMetaInfo: callers see the class's meta-information even when the alias was
// written. The count returned is that of the name actually read.
int32_t TNetDatabaseFormatter::LireMetaInfo(Ref<IMetaInfo>& meta) {
  int32_t n = TNetFormatter::LireMetaInfo(meta);
  if (meta) meta = MetaInfoLue(meta.get());
  return n;
}

// position is the offset of the size field, whose own four bytes are not counted: with position 20
// and the stream at 54, 30 is written at 20. The stream goes back to the end before a failed write
// is reported, so the next block does not start inside this one.
void TNetDatabaseFormatter::PatcherTaille(int64_t position) {
  TStream* flux = GetFlux();
  const int64_t fin = flux->Position();
  const int64_t taille = fin - position - 4;
  if (taille < 0 || taille > INT32_MAX || flux->Seek(position, soBeginning) != position) ErreurEcriture();
  const bool ok = EcrireInteger(static_cast<int32_t>(taille)) == 4;
  if (flux->Seek(fin, soBeginning) != fin || !ok) ErreurEcriture();
}

// ---- reading ----------------------------------------------------------------

Ref<IResultat> TNetDatabaseFormatter::LireEnteteFichier() {
  nombreLues_ = 0;
  nombreStocke_ = 0;
  finDonnee_ = -1;
  SetLeverExceptions(true);
  TBaseDesFichiers* base = BaseFichiers();
  Ref<INetFichierParametres> parametres = Interroger<INetFichierParametres>(FichierTravail());
  Ref<IResultat> resultat;
  try {
    if (LireOctets(entete_, kTailleEntete) != kTailleEntete) ErreurEntete();
    uint8_t version[kTailleVersion];
    std::memcpy(version, entete_ + 4, kTailleVersion);
    // The base learns the stored version, and recreates its parameters when it is being read
    // again, before LireParametres fills them. Doing it later would discard the values just read.
    if (base) base->PrendreVersionStockee(VersionDepuisOctets(version));
    if (base && base->EnRelecture()) base->RecreerParametres();
    if (GetAvecNombreDonnees()) {
      if (LireInteger(nombreStocke_) != 4 || nombreStocke_ < 0) ErreurEntete();
    }
    if (parametres) {
      std::string nom;
      int32_t taille = 0;
      if (LireChaine(nom) < 0 || nom != kParam) ErreurEntete();
      if (LireInteger(taille) != 4 || taille < 0 || taille > Reste()) ErreurEntete();
      const int64_t debut = GetFlux()->Position();
      const int32_t code = parametres->LireParametres(this);
      // The section must be consumed exactly, since the next block starts right after it. A
      // negative code with the right size is milder: it is returned as an error and the stream
      // remains usable.
      if (GetFlux()->Position() - debut != taille) ErreurEntete();
      if (code < 0)
        resultat = Ref<IResultat>(TErreur::Create(
            Formater("LireEnteteFichier %s : Erreur chargement", {FichierTravail() ? FichierTravail()->GetNomFichier() : ""})));
    }
  } catch (const EExceptionLectureStream&) {
    throw;
  } catch (const EExceptionNet&) {
    throw;
  } catch (const Exception&) {
    ErreurEntete();
  }
  return resultat;
}

// On a match the stream is left after the title; otherwise it returns to where it was, so another
// title can be tried on the same bytes. At the first CMD block, LireDonnees fails and rewinds, and
// LireCommandes then recognises it. An unreadable title counts as no match, not as an error.
bool TNetDatabaseFormatter::LireTitreBloc(const char* titre) {
  TStream* flux = GetFlux();
  const int64_t position = flux->Position();
  std::string nom;
  bool bloc = false;
  if (Reste() >= 4) {
    try {
      bloc = LireChaine(nom) >= 0 && nom == titre;
    } catch (const Exception&) {
      bloc = false;
    }
  }
  if (!bloc) flux->SetPosition(position);
  return bloc;
}

bool TNetDatabaseFormatter::LireDonnees() {
  if (LireTitreBloc(kData)) return true;
  // The count is checked only once no DATA block follows: 3 announced and 2 read raises an error.
  // LireDonnee counts unknown entries too, so an entry dropped from the program does not upset it.
  if (GetAvecNombreDonnees() && nombreStocke_ != nombreLues_)
    ErreurLectureStream("Nombre de tables lues inférieur au nombre de tables écrites");
  return false;
}

// Two levels of failure: a damaged block throws, while an unknown name or a deserialization error
// is returned in resultat and reading can go on with the next block. donnee is set only when the
// name is known, and can then accompany an error in resultat.
void TNetDatabaseFormatter::LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) {
  donnee = nullptr;
  resultat.Vider();
  int32_t taille = 0;
  try {
    if (LireChaine(nomDonnee_) < 0 || LireChaine(classeDonnee_) < 0 || LireInteger(taille) != 4)
      ErreurLectureStream(Formater("Différence de taille écrite et lue de la netdonnee %s", {nomDonnee_}));
  } catch (const EExceptionLectureStream&) {
    throw;
  } catch (const Exception&) {
    ErreurLectureStream(Formater("Différence de taille écrite et lue de la netdonnee %s", {nomDonnee_}));
  }
  if (taille < 0 || taille > Reste())
    ErreurLectureStream(Formater("Différence de taille écrite et lue de la netdonnee %s", {nomDonnee_}));
  TStream* flux = GetFlux();
  const int64_t debut = flux->Position();
  // Sets the limit that ResteDonneeCourante gives while the body is read. It is cleared on both
  // the normal and the throwing path, or later reads would be measured against a finished block.
  finDonnee_ = debut + taille;
  TDonneeFichier* d = DonneeDeNom(nomDonnee_);
  try {
    if (d) {
      try {
        d->LireContenu(this);
      } catch (EExceptionDeserializationNetDonnee& e) {
        resultat = e.GetResultat();
        if (!resultat) resultat = Ref<IResultat>(TErreur::Create(e.Message()));
      }
    } else {
      // Skips the body by its size, so the final size check holds for this case too.
      flux->SetPosition(finDonnee_);
      resultat = Ref<IResultat>(TErreur::Create(
          Formater("La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)", {nomDonnee_})));
    }
  } catch (...) {
    finDonnee_ = -1;
    throw;
  }
  finDonnee_ = -1;
  ++nombreLues_;
  // Also applies after a deserialization error: that error stays a mere result only if LireContenu
  // consumed the whole body. Otherwise the start of the next block is uncertain and the read
  // stops.
  if (flux->Position() - debut != taille)
    ErreurLectureStream(Formater("Différence de taille écrite et lue de la netdonnee %s", {nomDonnee_}));
  if (d) donnee = dynamic_cast<TObject*>(d->InterfaceDonnee());
}

bool TNetDatabaseFormatter::LireCommandes() {
  if (LireTitreBloc(kCmd)) return true;
  TStream* flux = GetFlux();
  // Bytes that are no block: what a crash during an append left.
  if (const int64_t reste = Reste(); reste > 0) {
    JournaliserFinTronquee(FichierTravail() ? FichierTravail()->GetNomFichier() : "", reste);
    // Leaves nothing to read, so a further call answers false without logging again.
    flux->SetPosition(flux->Size());
  }
  return false;
}

// commande is null on return when the last block is cut off; the caller must test it. Otherwise
// the caller receives the command created. Other faults throw.
void TNetDatabaseFormatter::LireCommande(TOrdreReseau*& commande) {
  commande = nullptr;
  const std::string fichier = FichierTravail() ? FichierTravail()->GetNomFichier() : "";
  const std::string erreur = Formater("LireCommande %s : Erreur chargement", {fichier});
  TStream* flux = GetFlux();
  int32_t taille = 0;
  const int64_t avant = flux->Position();
  bool tailleLue = false;
  try {
    tailleLue = LireInteger(taille) == 4;
  } catch (const Exception&) {
  }
  // A size larger than what remains, such as 300 with 120 bytes left, marks an incomplete append.
  // The commands before it stay valid, so it is logged and skipped instead of failing the load.
  if (!tailleLue || taille < 0 || taille > Reste()) {
    // The last block, cut off by a crash while it was appended.
    JournaliserFinTronquee(fichier, flux->Size() - avant + 7);
    flux->SetPosition(flux->Size());
    return;
  }
  const int64_t debut = flux->Position();
  TObject* objet = nullptr;
  try {
    // Only a modification command is created from a CMD block.
    std::string nomClasse;
    if (LireChaine(nomClasse) < 0) ErreurLectureStream(erreur);
    Ref<IMetaInfo> meta;
    {
      TVerrouMetaInfo verrou;
      meta = TSingletonMetaInfo::MetaInfoDeNom(nomClasse);
    }
    if (!EstClasseCommande(meta.get())) ErreurLectureStream(erreur);
    // The name was read ahead only for the check; LireObjetNatif starts again from the beginning
    // of the body, name included.
    flux->SetPosition(debut);
    // The command's class is checked above; the readers of its values narrow
    // what they create.
    TRestrictionClasses permises(this, {TObject::ClasseStatique()});
    objet = LireObjetNatif(TFSModeRequete::Format());
  } catch (const EExceptionLectureStream&) {
    throw;
  } catch (const Exception& e) {
    TErreur* entete = TErreur::Create(erreur);
    entete->AjouterResultat(TErreur::Create(e.Message()));
    throw EExceptionLectureStream(Ref<IResultat>(entete));
  }
  auto* ordre = dynamic_cast<TOrdreReseau*>(objet);
  if (!ordre || flux->Position() - debut != taille) {
    // The object has not been handed over yet, so it is freed here before the throw. objet may be
    // null, which delete accepts.
    delete objet;
    ErreurLectureStream(erreur);
  }
  commande = ordre;
}

// Reads the header without disturbing a read in progress: the position and the exception setting
// are put back on success and failure alike. Returns 1, or -1 with entete unchanged.
int32_t TNetDatabaseFormatter::LireVersion(TypeVersion& entete) {
  TStream* flux = GetFlux();
  const int64_t position = flux->Position();
  const bool lever = LeverExceptions();
  SetLeverExceptions(true);
  int32_t reponse = -1;
  try {
    uint8_t octets[kTailleEntete];
    flux->SetPosition(0);
    if (LireOctets(octets, kTailleEntete) == kTailleEntete) {
      uint8_t version[kTailleVersion];
      std::memcpy(version, octets + 4, kTailleVersion);
      entete = VersionDepuisOctets(version);
      reponse = 1;
    }
  } catch (const Exception&) {
    reponse = -1;
  }
  SetLeverExceptions(lever);
  flux->SetPosition(position);
  return reponse;
}

// ---- writing ----------------------------------------------------------------

Ref<IResultat> TNetDatabaseFormatter::EcrireEnteteFichier() {
  SetLeverExceptions(true);
  TBaseDesFichiers* base = BaseFichiers();
  std::memset(entete_, 0, sizeof entete_);
  const uint16_t identifiant = GetIdentifiantFormat();
  // Low byte first, whatever the machine's byte order: 0x1234 is stored as 0x34, 0x12.
  entete_[0] = static_cast<uint8_t>(identifiant);
  entete_[1] = static_cast<uint8_t>(identifiant >> 8);
  entete_[2] = 1;
  entete_[3] = 0;
  TypeVersion programme{};
  if (base) base->VersionProgrammeFichiers(programme);
  uint8_t version[kTailleVersion];
  VersionVersOctets(programme, version);
  std::memcpy(entete_ + 4, version, kTailleVersion);
  Ref<INetFichierParametres> parametres = Interroger<INetFichierParametres>(FichierTravail());
  auto* fichier = dynamic_cast<TNetFichier*>(FichierTravail());
  try {
    if (EcrireOctets(entete_, kTailleEntete) != kTailleEntete) ErreurEcriture();
    // The count of the DATA blocks that follow, so that the file reads back.
    if (GetAvecNombreDonnees() && EcrireInteger(fichier ? fichier->GetNombreDonnees() : 0) != 4) ErreurEcriture();
    if (parametres) {
      if (EcrireChaine(kParam) < 0) ErreurEcriture();
      const int64_t position = GetFlux()->Position();
      if (EcrireInteger(0) != 4) ErreurEcriture();
      try {
        parametres->EcrireParametres(this);
      } catch (...) {
        // The size is filled in even when the parameters fail, so the section's size matches what
        // was written; the exception then continues.
        PatcherTaille(position);
        throw;
      }
      PatcherTaille(position);
    }
  } catch (const EExceptionNet&) {
    throw;
  } catch (const Exception&) {
    ErreurEcriture();
  }
  return {};
}

// An object that is not a TDonneeFichier writes nothing and gives no error. A serialization error
// is returned in resultat after the block is closed with its real size, so the following entries
// can still be written. Other exceptions close the block too, then go on to the caller.
void TNetDatabaseFormatter::EcrireDonnees(TObject* objet, Ref<IResultat>& resultat) {
  resultat.Vider();
  auto* d = dynamic_cast<TDonneeFichier*>(objet);
  if (!d) return;
  SetLeverExceptions(true);
  int64_t position = -1;
  try {
    if (EcrireChaine(kData) < 0 || EcrireChaine(d->NomDonnee()) < 0 || EcrireChaine(d->NomClasseDonnee()) < 0)
      ErreurEcriture();
    position = GetFlux()->Position();
    if (EcrireInteger(0) != 4) ErreurEcriture();
  } catch (const EExceptionNet&) {
    throw;
  } catch (const Exception&) {
    ErreurEcriture();
  }
  try {
    d->EcrireContenu(this);
  } catch (EExceptionSerializationNetDonnee& e) {
    resultat = e.GetResultat();
    if (!resultat) resultat = Ref<IResultat>(TErreur::Create(e.Message()));
  } catch (...) {
    PatcherTaille(position);
    throw;
  }
  PatcherTaille(position);
}

void TNetDatabaseFormatter::EcrireCommandes(TOrdreReseau* commande) {
  if (!commande) return;
  SetLeverExceptions(true);
  try {
    TStream* flux = GetFlux();
    // Appends whatever the current position, since earlier reads may have left the stream
    // elsewhere.
    flux->Seek(0, soEnd);
    if (EcrireChaine(kCmd) < 0) ErreurEcriture();
    const int64_t position = flux->Position();
    if (EcrireInteger(0) != 4) ErreurEcriture();
    EcrireObjetNatif(commande, TFSModeRequete::Format());
    PatcherTaille(position);
  } catch (const Exception& e) {
    throw EExceptionEcritureCommande(Ref<IResultat>(TErreur::Create(e.Message())));
  }
}

// Answers the size field of the PARAM section, or 0 when it cannot be read. The stream is left
// moved; ReecrireParametres puts the position back itself.
int32_t TNetDatabaseFormatter::TailleParametres() {
  TStream* flux = GetFlux();
  const bool lever = LeverExceptions();
  SetLeverExceptions(true);
  int32_t taille = 0;
  try {
    flux->SetPosition(GetAvecNombreDonnees() ? kDebutParametres : kTailleEntete);
    std::string nom;
    if (LireChaine(nom) < 0 || nom != kParam || LireInteger(taille) != 4) taille = 0;
  } catch (const Exception&) {
    taille = 0;
  }
  SetLeverExceptions(lever);
  return taille;
}

Ref<IResultat> TNetDatabaseFormatter::ReecrireParametres() {
  TStream* flux = GetFlux();
  const int64_t position = flux->Position();
  auto* fichier = dynamic_cast<TNetFichier*>(FichierTravail());
  TErreur* resultat = nullptr;
  const std::string titre = "Erreur lors de la réécriture des paramètres";
  // Ignores null and non-error results and creates the enclosing error at the first real one.
  // resultat therefore stays null, and the method answers an empty reference, when all went well.
  auto chainer = [&](IResultat* r) {
    if (!r || !r->EstErreur()) return;
    if (!resultat) resultat = TErreur::Create(titre);
    resultat->AjouterResultat(r);
  };
  try {
    // The new header and section are composed in memory; the file is then
    // replaced as a whole, so that a crash leaves the old file or the new.
    const int32_t ancienne = TailleParametres();
    TMemoryStream memoire;
    std::unique_ptr<TCustomFormatter> f(CreerFormatter(ClassType(), &memoire, false));
    auto* redacteur = dynamic_cast<TNetDatabaseFormatter*>(f.get());
    if (!redacteur || !fichier) throw Exception(titre);
    redacteur->SetFichierCible(fichier);
    Ref<IResultat> r;
    try {
      r = redacteur->EcrireEnteteFichier();
    } catch (EExceptionNet& e) {
      Ref<IResultat> porte = e.GetResultat();
      r = porte ? porte : Ref<IResultat>(TErreur::Create(e.Message()));
      // An exception whose result is not an error is replaced by its message; otherwise the
      // failure would pass the test below and the file would be overwritten.
      if (!r->EstErreur()) r = Ref<IResultat>(TErreur::Create(e.Message()));
    } catch (const Exception& e) {
      r = Ref<IResultat>(TErreur::Create(e.Message()));
    }
    chainer(r.get());
    if (!r || !r->EstErreur()) {
      // With an unchanged section size, the blocks after it keep their offsets, so only the start
      // is replaced: for a 1000-byte file and 120 new bytes, bytes 120 to 999 are kept. With
      // another size the whole file is written again through Ecrire.
      if (redacteur->TailleParametres() == ancienne && flux->Size() >= memoire.Size()) {
        std::string contenu(static_cast<size_t>(flux->Size()), '\0');
        flux->SetPosition(0);
        if (flux->Read(contenu.data(), static_cast<int32_t>(contenu.size())) != static_cast<int32_t>(contenu.size()))
          throw EExceptionEcritureFichier(Ref<IResultat>(TErreur::Create(titre)));
        std::memcpy(contenu.data(), memoire.Contenu().data(), memoire.Contenu().size());
        fichier->RemplacerContenu(contenu.data(), static_cast<int64_t>(contenu.size()));
      } else {
        chainer(fichier->Ecrire(nullptr, nullptr, true).get());
      }
    }
    fichier->ForcerEcriture();
  } catch (EExceptionNet& e) {
    Ref<IResultat> porte = e.GetResultat();
    chainer(porte && porte->EstErreur() ? porte.get() : TErreur::Create(e.Message()));
  } catch (const Exception& e) {
    chainer(TErreur::Create(e.Message()));
  }
  // The stream is asked from the file again, as the replacement above may have changed the one
  // held in flux. The old position is restored only if it still lies within the file.
  TStream* apres = fichier && fichier->GetFichierOuvert() ? fichier->GetFichierOuvert()->GetFlux() : nullptr;
  if (apres && position <= apres->Size()) apres->SetPosition(position);
  return Ref<IResultat>(resultat);
}

void ErreurLectureStream(const std::string& message) {
  throw EExceptionLectureStream(Ref<IResultat>(TErreur::Create(message)));
}

}  // namespace tq
