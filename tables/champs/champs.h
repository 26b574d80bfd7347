// The typed column classes, one instance of TEMPLATE_CHAMP per value type.
// Their meta-information (and with it the link from each value type to its
// column class) is declared by the article classes before a table builds
// its columns (TArticle::DeclarerClassesChamps).
#pragma once

#include "tables/champs/tableaux_champs.h"
#include "tables/champs/template_champ.h"

namespace tq {

#define TQ_CHAMP(Nom, A)                                                                      \
  class Nom : public TEMPLATE_CHAMP<A> {                                                      \
   public:                                                                                    \
    TQ_CLASSE_META(Nom, TCustomChamp, ::tq::TMetaClasseChampDe<Nom, TMetaClasseChamp>)        \
    using TEMPLATE_CHAMP::TEMPLATE_CHAMP;                                                     \
  }

TQ_CHAMP(TChampBooleen, TArrayOfBooleen);
TQ_CHAMP(TChampCardinal, TArrayOfCardinal);
TQ_CHAMP(TChampInteger, TArrayOfInteger);
TQ_CHAMP(TChampInt64, TArrayOfInt64);
TQ_CHAMP(TChampSingle, TArrayOfSingle);
TQ_CHAMP(TChampReal, TArrayOfReal);
TQ_CHAMP(TChampString, TArrayOfString);
TQ_CHAMP(TChampWideString, TArrayOfWideString);
TQ_CHAMP(TChampTDateTime, TArrayOfDateTime);
TQ_CHAMP(TChampDuree, TArrayOfDuree);
TQ_CHAMP(TChampInterface, TArrayOfInterface);

#undef TQ_CHAMP

}  // namespace tq
