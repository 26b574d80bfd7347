/*
 * Implements the growth, sorted insertion, removal, copying and stream form of a 1-based array of
 * 32-bit values. Insertions go through Inserer, which makes room with Contenir before shifting or
 * padding; AjouterTrie first asks Chercher for the place. Block, capacity and count change
 * together, and ReallouerCardinaux does every resize. Deserialiser reads back the count and values
 * in the order Serialiser writes them.
 */
#include "base/containers/tableau_indices.h"

#include <algorithm>
#include <cstring>

#include "base/core/format.h"
#include "base/core/ressources.h"

namespace tq {

TQ_RESSOURCE(TableauIndices, RS_NombreInvalide, "Flux endommagé : un tableau d'indices annonce %d valeurs et le flux n'a plus que %d octets.");

TQ_DECLARER_CLASSE(TTableauIndices);

void TMetaClasseTableauIndices::DeclarerInstanciateurs(IMetaInfo* meta) const {
  meta->AjouterInterface(IInstanciateur::IID, Nouveau<TInstanciateurTableauIndices>(Classe()));
}

TTableauIndices* TTableauIndices::Create(int32_t pas) {
  TTableauIndices* t = Nouveau<TTableauIndices>(false, nullptr, false);
  t->pas_ = pas > 0 ? pas : kPasDefaut;
  return t;
}

void TTableauIndices::Vider() {
  nombre_ = 0;
  ReallouerCardinaux(bloc_, capacite_, reserve_, 0);
}

void TTableauIndices::Contenir(int32_t n) {
  if (n <= capacite_) return;
  const int64_t pas = pas_;
  // The shortfall is rounded up to whole steps: capacity 16, step 16 and n 40 give 16 + 2 * 16 =
  // 48. The 64-bit sum cannot overflow before it is capped at INT32_MAX.
  const int64_t capacite = capacite_ + (int64_t(n) - capacite_ + pas - 1) / pas * pas;
  ReallouerCardinaux(bloc_, capacite_, reserve_, static_cast<int32_t>(std::min<int64_t>(capacite, INT32_MAX)));
}

bool TTableauIndices::AjouterTrie(uint32_t valeur) {
  int32_t position;
  // The place found for an absent value is the insertion position, so the result is ascending only
  // if the array already was.
  if (Chercher(valeur, position)) return false;
  return Inserer(valeur, position);
}

void TTableauIndices::Ajouter(uint32_t valeur) { Inserer(valeur, nombre_ + 1); }

bool TTableauIndices::Inserer(uint32_t valeur, int32_t position) {
  if (position <= 0 || (position <= nombre_ && nombre_ == INT32_MAX)) return false;
  if (position > nombre_) {
    Contenir(position);
    // With 2 values and position 5, indexes 2 and 3 become 0 and the value lands at index 4.
    std::fill(bloc_ + nombre_, bloc_ + position - 1, 0u);
    nombre_ = position;
  } else {
    Contenir(nombre_ + 1);
    std::memmove(bloc_ + position, bloc_ + position - 1, sizeof(uint32_t) * static_cast<size_t>(nombre_ - position + 1));
    ++nombre_;
  }
  bloc_[position - 1] = valeur;
  return true;
}

void TTableauIndices::SupprimerALaPosition(int32_t position) {
  if (position < 1 || position > nombre_) return;
  std::memmove(bloc_ + position - 1, bloc_ + position, sizeof(uint32_t) * static_cast<size_t>(nombre_ - position));
  bloc_[--nombre_] = 0;
  // Gives back one step once a whole one is unused: with step 16, capacity 32 drops to 16 when the
  // count reaches 16. No live value is cut off.
  if (capacite_ - nombre_ >= pas_) ReallouerCardinaux(bloc_, capacite_, reserve_, capacite_ - pas_);
}

bool TTableauIndices::SupprimerValeur(uint32_t valeur) {
  int32_t position;
  if (!Chercher(valeur, position)) return false;
  SupprimerALaPosition(position);
  return true;
}

void TTableauIndices::Assigner(const TTableauIndices& autre) {
  // Without this test, Vider would destroy the source before it is copied.
  if (&autre == this) return;
  Vider();
  ReallouerCardinaux(bloc_, capacite_, reserve_, autre.capacite_);
  if (autre.nombre_ > 0) std::memcpy(bloc_, autre.bloc_, sizeof(uint32_t) * static_cast<size_t>(autre.nombre_));
  nombre_ = autre.nombre_;
}

void TTableauIndices::Serialiser(IFormatter* formatter, TClasseFormat) {
  formatter->EcrireInteger(nombre_);
  for (int32_t i = 0; i < nombre_; ++i) formatter->EcrireCardinal(bloc_[i]);
}

void TTableauIndices::Deserialiser(IFormatter* formatter, TClasseFormat) {
  Vider();
  // Contenir divides by the step, so it must be positive here.
  if (pas_ <= 0) pas_ = kPasDefaut;
  int32_t nombre = 0;
  VerifierLecture(formatter->LireInteger(nombre));
  // Every value takes at least one byte, whatever the formatter.
  const int64_t reste = OctetsRestants(formatter);
  // Checked before allocating, so a damaged count cannot request a huge block.
  if (nombre < 0 || nombre > reste)
    throw EFluxEndommage(Formater(ChargerRessource(TableauIndices_RS_NombreInvalide), {nombre, reste}));
  try {
    Contenir(nombre);
    for (int32_t i = 0; i < nombre; ++i) {
      VerifierLecture(formatter->LireCardinal(bloc_[i]));
      nombre_ = i + 1;
    }
  } catch (...) {
    Vider();
    throw;
  }
}

}  // namespace tq
