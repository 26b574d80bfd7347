// The CFA period counters of a base: for the teacher who is the current
// resource, the weekly minutes of the periods T1, T2, T3, A1 and A2 (the
// sub-families of the family "CFA" in the family hour counters) and of the
// whole family, the realised T2 minutes that follow from the teacher's
// weekly quota, and the four published totals over weeks 1 to 52.
//
// The counters belong to the last teacher recomputed; every reader of a
// total recomputes first. They live with the base's context; the routines
// work on the current base.
#pragma once

#include <cstdint>
#include <string>

#include "replica/parameters/types_valeurs.h"

namespace tq {

class TSupNetBase;

struct TCompteursCFA {
  TFixedArrayOfValeurHebdomadaire CumulT1, CumulT2, CumulT3, CumulA1, CumulA2;
  TFixedArrayOfValeurHebdomadaire CumulCFA;
  TFixedArrayOfValeurHebdomadaire T2Realise;
  // Minutes.
  int32_t TotalT1 = 0;
  int32_t TotalT2Conv = 0;
  int32_t TotalT2Real = 0;
  int32_t TotalT3 = 0;
};

// The counters of base, none once freed.
TCompteursCFA* CompteursCFADe(TSupNetBase* base);

// Made when missing, else every value and total 0.
void InitialiserCompteursCFA();
void LibererCompteursCFA();

// Recomputes the counters of the current teacher; with reinitialiser the
// period arrays are read again from the family hour counters, else those of
// the last call are used. Without the CFA counters in the configuration, or
// when the current resource is no teacher, nothing is computed and the four
// totals are 0. A teacher without quota record counts a quota of 0 minutes
// a week.
void RecalculerCompteursCFA(bool reinitialiser);

int32_t GetTotalT1CFA();
int32_t GetTotalT2ConvCFA();
int32_t GetTotalT2RealCFA();
int32_t GetTotalT3CFA();
// The total as hours, the time separator and two-digit minutes; empty when
// it is 0 or below.
void TexteTotalT1CFA(std::string& texte);
void TexteTotalT2ConvCFA(std::string& texte);
void TexteTotalT2RealCFA(std::string& texte);
void TexteTotalT3CFA(std::string& texte);
inline void TexteCompteurCFAT1(std::string& texte) { TexteTotalT1CFA(texte); }
inline void TexteCompteurCFAT2Conv(std::string& texte) { TexteTotalT2ConvCFA(texte); }
inline void TexteCompteurCFAT2Real(std::string& texte) { TexteTotalT2RealCFA(texte); }
inline void TexteCompteurCFAT3(std::string& texte) { TexteTotalT3CFA(texte); }

// The short name of the civility, empty when it is none; the civilities'
// cursor is kept.
void LibelleCiviliteArticle(uint32_t civilite, std::string& libelle);

}  // namespace tq
