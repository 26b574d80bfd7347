/*
 * Sets up the links from value types to column classes by requesting the meta-information of
 * twelve column classes.
 */
#include "tables/champs/champ_article.h"
#include "tables/champs/meta_classe_article.h"

namespace tq {

void TMetaClasseArticle::DeclarerClassesChamps() const {
  // The results are dropped because only the links matter; a value type keeps the first class
  // linked, so order counts if two share one.
  ObtenirMetaInfo(TChampCardinal::ClasseStatique());
  ObtenirMetaInfo(TChampInteger::ClasseStatique());
  ObtenirMetaInfo(TChampInt64::ClasseStatique());
  ObtenirMetaInfo(TChampBooleen::ClasseStatique());
  ObtenirMetaInfo(TChampSingle::ClasseStatique());
  ObtenirMetaInfo(TChampReal::ClasseStatique());
  ObtenirMetaInfo(TChampString::ClasseStatique());
  ObtenirMetaInfo(TChampWideString::ClasseStatique());
  ObtenirMetaInfo(TChampTDateTime::ClasseStatique());
  ObtenirMetaInfo(TChampDuree::ClasseStatique());
  ObtenirMetaInfo(TChampObject::ClasseStatique());
  ObtenirMetaInfo(TChampInterface::ClasseStatique());
}

}  // namespace tq
