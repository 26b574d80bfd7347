// TNetFormatter: the common base of the formatters of base files (the
// database of a planning, its parameters, its pending commands). A binary
// formatter bound to the network file it reads or writes, with the virtual
// operations of the file's sections, which the base-file formatters of the
// replica override; here they do nothing.
//
// The formatter classes of base files are registered at start, in an order
// that is a contract: the data model registers TSupFormatterSMPMultiFichier,
// TSupXiFormatterCompteur, TNetXiMultiFichierSansEnteteFormatter and
// TSupFormatterSMPMonoFichier, and the first class that accepts a file, in
// registration order, reads it (or writes it).
//
// A formatter class declares itself with TQ_CLASSE_NET_FORMATTER and may
// hide the three class operations (static AccepteLecture, AccepteEcriture,
// TailleEntete); AccepteFichier, EstFormatEcriture and GetTailleEntete ask
// them of a class reference. A formatter shares the stream of its file and
// never closes it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "base/meta/classes_finalisables.h"
#include "base/resultats/resultat.h"
#include "base/serialisation/binary_formatter.h"
#include "base/version/version.h"
#include "net/fichiers/interfaces_fichier.h"

namespace tq {

class TArrayOfClass;
class TNetFormatter;
class TOrdreReseau;

struct INetFormatter : virtual IFormatter {
  static constexpr TGUID IID = TGUID::Lire("{C7CE68D5-9BC1-43B9-AD49-890A4CF81D71}");
  // The file's header (with its parameters); an error result, none when read.
  virtual Ref<IResultat> LireEnteteFichier() = 0;
  // True while a data block follows.
  virtual bool LireDonnees() = 0;
  // The data object read (one of the base's, not owned; none when unknown)
  // and, in resultat, a failure of that block that does not stop the read.
  virtual void LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) = 0;
  // True while a stored command follows.
  virtual bool LireCommandes() = 0;
  // A new command owned by the caller; none when there is none.
  virtual void LireCommande(TOrdreReseau*& commande) = 0;
  virtual Ref<IResultat> EcrireEnteteFichier() = 0;
  virtual void EcrireDonnees(TObject* donnee, Ref<IResultat>& resultat) = 0;
  // Appends one command.
  virtual void EcrireCommandes(TOrdreReseau* commande) = 0;
};

// The class operations of the formatter classes of base files.
class TMetaClasseNetFormatter : public TMetaClasseFormatter {
 public:
  // Whether the class reads a file whose first two bytes are signature;
  // formatter (none for a closed file) is over the file, whose position the
  // class must keep.
  virtual bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) const = 0;
  virtual bool AccepteEcriture(INetFichier* fichier) const = 0;
  // The size of the file header in bytes.
  virtual int32_t TailleEntete() const = 0;

 protected:
  ~TMetaClasseNetFormatter() = default;
};

template <class T, class Base = TMetaClasseNetFormatter>
class TMetaClasseNetFormatterDe : public TMetaClasseFormatterDe<T, Base> {
 public:
  bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) const override {
    return T::AccepteLecture(signature, extension, formatter);
  }
  bool AccepteEcriture(INetFichier* fichier) const override { return T::AccepteEcriture(fichier); }
  int32_t TailleEntete() const override { return T::TailleEntete(); }
};

}  // namespace tq

#define TQ_CLASSE_NET_FORMATTER(Nom, ParentClasse) \
  TQ_CLASSE_META(Nom, ParentClasse, ::tq::TMetaClasseNetFormatterDe<Nom>)

namespace tq {

class TNetFormatter : public TBinaryFormatter, public virtual INetFormatter {
 public:
  TQ_CLASSE_NET_FORMATTER(TNetFormatter, TBinaryFormatter)
  TQ_INTERFACES(TBinaryFormatter, INetFormatter)
  using TBinaryFormatter::TBinaryFormatter;

  // ---- creation from a class reference; none when classe is no
  // instantiable formatter class of base files
  // Over the stream of fichier's open file (none when it is closed), kept
  // in Fichier.
  static TNetFormatter* Create(TClasse classe, INetFichier* fichier);
  // Over formatter's stream; no network file.
  static TNetFormatter* CreateSurFormatter(TClasse classe, IFormatter* formatter);

  // ---- class operations (see the header's comment)
  static bool AccepteLecture(uint16_t signature, const std::string& extension, IFormatter* formatter) { return false; }
  static bool AccepteEcriture(INetFichier* fichier) { return false; }
  static int32_t TailleEntete() { return 0; }
  // The same asked of a class; false and 0 for a class that is none.
  static bool AccepteFichier(TClasse classe, uint16_t signature, const std::string& extension, IFormatter* formatter);
  static bool EstFormatEcriture(TClasse classe, INetFichier* fichier);
  static int32_t GetTailleEntete(TClasse classe);

  // ---- the registered classes
  static void EnregistrerClasse(TClasse classe);
  static void DeclarerClasse(TClasse classe) { EnregistrerClasse(classe); }
  // The first registered class that reads the file: asked with the first
  // Word of the stream (0 for a stream of less than two bytes), whose
  // position is kept. None when no class accepts it.
  static TClasse ChoisirClasseLecture(IFormatter* formatter, const std::string& extension);
  static TClasse ChoisirClasseLecture(INetFichier* fichier);
  static TClasse ChoisirClasseEcriture(INetFichier* fichier);
  // The version header (272 bytes) read by the class that reads the stream,
  // the stream's position kept: 1 when no class accepts it, else what
  // LireVersion answers (-4 when the class cannot be made).
  static int32_t LireVersionFlux(IFormatter* formatter, const std::string& extension, TypeVersion& entete,
                                 TClasse& classe);
  // The same for a file opened read-only, sharing with others: -3 when it
  // does not exist, -2 when it cannot be opened or read.
  static int32_t LireVersionFichier(const std::string& nomFichier, TClasse& classe, TypeVersion& entete);

  // ---- sections: nothing here
  Ref<IResultat> LireEnteteFichier() override { return {}; }
  bool LireDonnees() override { return false; }
  void LireDonnee(TObject*& donnee, Ref<IResultat>& resultat) override;
  bool LireCommandes() override { return false; }
  void LireCommande(TOrdreReseau*& commande) override { commande = nullptr; }
  Ref<IResultat> EcrireEnteteFichier() override { return {}; }
  void EcrireDonnees(TObject* donnee, Ref<IResultat>& resultat) override { resultat.Vider(); }
  void EcrireCommandes(TOrdreReseau* commande) override {}
  // Compares a stored table with the one in memory.
  virtual Ref<IResultat> VerifierDonnee(TObject* table) { return {}; }
  // Rewrites the parameter section in place, the position kept.
  virtual Ref<IResultat> ReecrireParametres() { return {}; }
  // The version record of the file's writer: 1 when read, -1 when it cannot
  // be, -4 when the class keeps none.
  virtual int32_t LireVersion(TypeVersion& entete) = 0;

  // The network file worked for; none over another formatter.
  INetFichier* Fichier() const { return fichier_.get(); }

 private:
  Ref<INetFichier> fichier_;
};

// The registered formatter classes of base files, in registration order;
// the list exists from the first registration to the end of the program.
class TGestionnaireListeClasses : public TClasseFinalisable<TGestionnaireListeClasses> {
 public:
  // Appends classe (twice registered, twice listed).
  static void Ajouter(TClasse classe);
  // 0 before the first registration.
  static int32_t Nombre();
  // None for an index out of range.
  static TClasse Classe(int32_t index);
  static void Finaliser();
};

}  // namespace tq
