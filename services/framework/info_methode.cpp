/*
 * Turns type information into descriptions that say how each parameter of a call is marshalled,
 * and stores and reloads them. AjouterParametre hands the running frame size to Definir, which
 * picks the serialiser, the direction and the offset and returns the size grown by the slot. The
 * order of calls therefore fixes the offsets, and ReserverInterface takes its slot at the point
 * where it is called. During a call, LireDepuisTrame and EcrireDansTrame pass the values to the
 * serialiser. A method's array owns its parameters, and each parameter owns its serialiser.
 */
#include "services/framework/info_methode.h"

#include <algorithm>

#include "base/core/format.h"
#include "base/core/ressources.h"
#include "base/text/collation.h"

namespace tq {

TQ_RESSOURCE(InfoMethode, RS_ParametreIncorrect, "Description de méthode dont un paramètre n'est pas une description.");

// ------------------------------------------------------------ TInfoParametre

TInfoParametre::~TInfoParametre() { SetSerialisateur(nullptr); }

// Calls itself for array elements, so nested arrays give nested serialisers and their classes are
// noted too. The caller owns the result; null means that the type cannot be marshalled.
TSerialisateurParametre* TInfoParametre::CreerSerialisateur(const TInfoType* type, std::vector<TClasse>* classes) {
  if (!type) return nullptr;
  switch (type->Genre) {
    case TypeGenreType::Entier: return Nouveau<TSerialisateurParametreCardinal>(false, nullptr, false);
    case TypeGenreType::Enumeration: return TSerialisateurParametreRaw::Creer(1);
    case TypeGenreType::Reel: return Nouveau<TSerialisateurParametreReal>(false, nullptr, false);
    // Counts the bytes from the one holding Minimum to the one holding Maximum. For 10..20 the
    // base is (10 / 8) * 8 = 8, and (20 - 8 + 8) / 8 gives 2 bytes; for 0..7 the result is 1.
    case TypeGenreType::Ensemble:
      return TSerialisateurParametreRaw::Creer((type->Maximum - (type->Minimum / 8) * 8 + 8) / 8);
    case TypeGenreType::Classe: {
      // A class that this program does not define gives null here: it is not noted in classes, but
      // a serialiser is still requested for it.
      TClasse classe = type->Classe ? type->Classe() : nullptr;
      if (classe && classes && std::find(classes->begin(), classes->end(), classe) == classes->end())
        classes->push_back(classe);
      return TSerialisateurParametreObject::Creer(classe);
    }
    case TypeGenreType::Chaine: return Nouveau<TSerialisateurParametreString>(false, nullptr, false);
    case TypeGenreType::ChaineLarge: return Nouveau<TSerialisateurParametreWideString>(false, nullptr, false);
    case TypeGenreType::Interface: return TSerialisateurParametreInterface::Creer(type->Guid);
    case TypeGenreType::Int64: return Nouveau<TSerialisateurParametreInt64>(false, nullptr, false);
    case TypeGenreType::Tableau: {
      // Elements without type information go as raw bytes of their declared size, 0 when there is
      // no element type. An array whose elements get no serialiser gets none itself.
      const TInfoType* element = type->Element;
      TSerialisateurParametre* elements = element && element->Genre != TypeGenreType::Brut
                                              ? CreerSerialisateur(element, classes)
                                              : TSerialisateurParametreRaw::Creer(element ? element->Taille : 0);
      return elements ? TSerialisateurParametreDynArray::Creer(elements) : nullptr;
    }
    // Raw bytes are marshalled only as array elements, in the case above; alone they have no
    // serialiser.
    case TypeGenreType::Brut: return nullptr;
  }
  return nullptr;
}

void TInfoParametre::SetSerialisateur(TSerialisateurParametre* serialisateur) {
  // Setting the serialiser already held must do nothing, or the next line would free the object
  // being kept.
  if (serialisateur == serialisateur_) return;
  if (serialisateur_) serialisateur_->Liberer();
  serialisateur_ = serialisateur;
  if (serialisateur_) {
    // A serialiser may arrive with either flag set, for instance from a stream. Both are cleared
    // because this description alone frees it, through Liberer.
    serialisateur_->SetTemporaire(false);
    serialisateur_->SetLibererAZero(false);
  }
}

void TInfoParametre::Definir(uint8_t indicateurs, const TInfoType* type, std::vector<TClasse>* classes,
                             bool resultatRegistre, int32_t& tailleCourante) {
  // The old serialiser goes first, so if creating the new one throws, none is left rather than one
  // of the former type.
  SetSerialisateur(nullptr);
  SetSerialisateur(CreerSerialisateur(type, classes));
  // Without a serialiser the size counts as 0, so a const parameter is then input only. The tests
  // below run in order and the first match wins: var (1) gives 1 + 2 + 4 = 7, out (32) gives 2 + 4
  // = 6, and var with const (3) is treated as var. The by-address flag (8) counts only when it
  // stands alone.
  const int32_t taille = serialisateur_ ? serialisateur_->GetTaille() : 0;
  if (resultatRegistre)
    direction_ = kDirectionSortie;
  else if (indicateurs == 0)
    direction_ = kDirectionEntree;
  else if (indicateurs == kParamAdresse)
    direction_ = kDirectionEntree | kDirectionSortie;
  else if (indicateurs & kParamVar)
    direction_ = kDirectionEntree | kDirectionSortie | kDirectionReference;
  else if ((indicateurs & kParamConst) && taille <= 4)
    direction_ = kDirectionEntree;
  else if (indicateurs & kParamConst)
    direction_ = kDirectionEntree | kDirectionReference;
  else if (indicateurs & kParamOut)
    direction_ = kDirectionSortie | kDirectionReference;
  else
    direction_ = 0;
  if (resultatRegistre) {
    decalage_ = 0;
    return;
  }
  // The first parameter lands at 8; if its slot takes 4 bytes, the next lands at 12. A reference
  // takes 4 bytes whatever the size of its value, so the direction must be set before this point.
  decalage_ = tailleCourante + 8;
  tailleCourante += ParReference() || !serialisateur_ ? 4 : serialisateur_->GetTailleAlignee();
}

void TInfoParametre::LireDepuisTrame(const TValeurTrame& valeur, TCustomParametre* parametre) {
  VerifierSerialisateur(serialisateur_);
  serialisateur_->LireValeur(valeur, parametre);
}

void TInfoParametre::EcrireDansTrame(TValeurTrame& valeur, bool dansTrame, TCustomParametre* parametre) {
  VerifierSerialisateur(serialisateur_);
  // The value's address is redirected to the holder's storage, and nothing is copied. A null
  // address means that the holder cannot offer it, and the copy below is made instead.
  if (dansTrame && ParReference())
    if (void* propre = serialisateur_->AdresseDansDetenteur(valeur.Type, parametre)) {
      valeur.Adresse = propre;
      return;
    }
  serialisateur_->EcrireValeur(valeur, parametre, dansTrame);
}

void TInfoParametre::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  formatter->EcrireChaine(nom_);
  formatter->EcrireInteger(decalage_);
  formatter->EcrireOctet(direction_);
  formatter->EcrireObjet(serialisateur_ ? static_cast<IObjetSerialisable*>(serialisateur_) : nullptr, format);
}

void TInfoParametre::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  // Read into locals first, so a failed read leaves this description's own fields as they were.
  std::string nom;
  int32_t decalage = 0;
  uint8_t direction = 0;
  VerifierLecture(formatter->LireChaine(nom));
  VerifierLecture(formatter->LireInteger(decalage));
  VerifierLecture(formatter->LireOctet(direction));
  TObject* lu = nullptr;
  {
    // Only serialisers may be created from the stream here; the restriction ends with the block.
    TRestrictionClasses restriction(formatter, {TSerialisateurParametre::ClasseStatique()});
    lu = formatter->LireObjetNatif(format);
  }
  auto* serialisateur = dynamic_cast<TSerialisateurParametre*>(lu);
  if (lu && !serialisateur) {
    // Nothing else owns the rejected object yet, so it is freed before the error is reported.
    delete lu;
    VerifierSerialisateur(nullptr);
  }
  nom_ = std::move(nom);
  decalage_ = decalage;
  direction_ = direction;
  SetSerialisateur(serialisateur);
}

void TInfoParametre::Decrire(IFormatter* formatter, TClasseFormat format) {
  DecrireTexte(formatter, "Classe", ClassName());
  DecrireTexte(formatter, "Nom", nom_);
  // The block is written even without a serialiser, so the layout stays the same for each
  // parameter.
  formatter->EcrireDebutBloc("Serialisateur");
  if (serialisateur_) serialisateur_->Decrire(formatter, format);
  formatter->EcrireFinBloc();
}

// -------------------------------------------------------------- TInfoMethode

TInfoMethode::TInfoMethode(bool temporaire, IInterface* conteneur, bool libererAZero)
    : TObjetSerialisable(temporaire, conteneur, libererAZero), parametres_(TArrayOfObject::CreateAvecTaille(0, 100)) {
  parametres_->SetLibererElements(true);
}

TInfoMethode::~TInfoMethode() { parametres_->Liberer(); }

TInfoParametre* TInfoMethode::GetParametre(int32_t i) const {
  if (i < 0 || i >= NombreParametres())
    // Developer text, not translated.
    throw Exception(Formater("Parameter index %d out of 0..%d", {i, NombreParametres() - 1}));
  // The cast relies on the array holding nothing but TInfoParametre, as CreerParametre and
  // Deserialiser ensure. Code that adds elements through Parametres() must keep to this.
  return static_cast<TInfoParametre*>(parametres_->GetElements(i));
}

TInfoParametre* TInfoMethode::CreerParametre(const std::string& nom) {
  // Created without release at zero references, because the array frees its elements.
  auto* p = Nouveau<TInfoParametre>(false, nullptr, false);
  p->SetNom(nom);
  parametres_->Ajouter(p);
  return p;
}

// The result is placed in the register only if SetResultatDansRegistre(true) was called
// beforehand; otherwise it takes a frame slot like any other parameter.
TInfoParametre* TInfoMethode::AjouterParametre(const std::string& nom, uint8_t indicateurs,
                                               std::vector<TClasse>* classes, bool estResultat,
                                               const TInfoType* type) {
  TInfoParametre* p = CreerParametre(nom);
  int32_t taille = tailleParametres_;
  p->Definir(indicateurs, type, classes, estResultat && resultatDansRegistre_, taille);
  tailleParametres_ = static_cast<uint16_t>(taille);
  return p;
}

// With 8 bytes of parameters already placed, the interface gets offset 16 and the size becomes 12.
// The offset is not serialised, so a newly created description read from a stream has 0.
void TInfoMethode::ReserverInterface() {
  decalageInterface_ = tailleParametres_ + 8;
  tailleParametres_ = static_cast<uint16_t>(tailleParametres_ + 4);
}

TInfoParametre* TInfoMethode::ChercherParametre(std::string_view nom) const {
  for (int32_t i = 0; i < NombreParametres(); ++i) {
    auto* p = static_cast<TInfoParametre*>(parametres_->GetElements(i));
    if (TextesEgaux(p->Nom(), nom)) return p;
  }
  return nullptr;
}

// Takes ownership of the serialiser in both outcomes: it is freed here when the name is unknown,
// so the caller must not free it after the exception.
void TInfoMethode::AffecterSerialisateur(std::string_view nom, TSerialisateurParametre* serialisateur) {
  TInfoParametre* p = ChercherParametre(nom);
  if (!p) {
    if (serialisateur) serialisateur->Liberer();
    // Developer text, not translated.
    throw Exception(Formater("The method %s has no parameter %s", {nom_, nom}));
  }
  p->SetSerialisateur(serialisateur);
}

void TInfoMethode::Serialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Serialiser(formatter, format);
  formatter->EcrireChaine(nom_);
  formatter->EcrireWord(tailleParametres_);
  formatter->EcrireBooleen(resultatDansRegistre_);
  // The cast keeps the bit pattern, and Deserialiser casts back, so a set top bit travels as a
  // negative number and returns unchanged.
  formatter->EcrireInteger(static_cast<int32_t>(indicateursAppel_));
  parametres_->Serialiser(formatter, format);
}

void TInfoMethode::Deserialiser(IFormatter* formatter, TClasseFormat format) {
  TObjetSerialisable::Deserialiser(formatter, format);
  std::string nom;
  uint16_t taille = 0;
  bool registre = false;
  int32_t indicateurs = 0;
  VerifierLecture(formatter->LireChaine(nom));
  VerifierLecture(formatter->LireWord(taille));
  VerifierLecture(formatter->LireBooleen(registre));
  VerifierLecture(formatter->LireInteger(indicateurs));
  {
    // Descriptions and, inside them, their serialisers.
    TRestrictionClasses restriction(formatter,
                                    {TInfoParametre::ClasseStatique(), TSerialisateurParametre::ClasseStatique()});
    parametres_->Deserialiser(formatter, format);
  }
  // Every element is a description (the proxies use them as such), owned by
  // the list alone, whatever flag it came with.
  for (int32_t i = 0; i < parametres_->GetNombreElements(); ++i) {
    auto* p = dynamic_cast<TInfoParametre*>(parametres_->GetElements(i));
    // The array was read in place, so it is emptied to keep GetParametre from casting a foreign
    // object. The name, size and flags still hold their earlier values at this point.
    if (!p) {
      parametres_->Vider();
      throw EFluxEndommage(ChargerRessource(InfoMethode_RS_ParametreIncorrect));
    }
    p->SetTemporaire(false);
  }
  nom_ = std::move(nom);
  tailleParametres_ = taille;
  resultatDansRegistre_ = registre;
  indicateursAppel_ = static_cast<uint32_t>(indicateurs);
}

void TInfoMethode::Decrire(IFormatter* formatter, TClasseFormat format) {
  DecrireTexte(formatter, "Classe", ClassName());
  DecrireTexte(formatter, "Nom", nom_);
  formatter->EcrireDebutBloc("Parametres");
  for (int32_t i = 0; i < NombreParametres(); ++i) {
    formatter->EcrireDebutBloc("Parametre");
    GetParametre(i)->Decrire(formatter, format);
    formatter->EcrireFinBloc();
  }
  formatter->EcrireFinBloc();
}

}  // namespace tq
