// The local creations of the generated planning: each raises EResultat
// carrying the table's refusal, so that a planning is never written with a
// hole in it.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

class TNetXi;
class TSupNetBase;
struct TypeRessourceMemoire;

// prefixe then numero on chiffres digits, zeros in front ("P00012").
std::string Numerote(const char* prefixe, uint32_t numero, int chiffres);
// The new article.
uint32_t CreerArticlePlanning(TNetXi* table, void* enregistrement);
// The resource and its relation with itself.
uint32_t CreerRessourcePlanning(TSupNetBase& base, TypeRessourceMemoire& ressource);
// contenant contains contenu.
uint32_t CreerRelationRessourcesPlanning(TSupNetBase& base, uint32_t contenant, uint32_t contenu);

}  // namespace tq
