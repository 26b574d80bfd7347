// The journal of a hosted planning on any bytes: its header and good records
// read, the batches a base file lacks chosen (for the header's file and for
// the image of each save). The good records written again give the bytes
// read up to the cut, the cut never stands past the end, and the batches
// chosen are records read, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/serveur_substitut/journal_planning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace tq;
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  TLectureJournal lu;
  if (!LireJournal(octets, lu)) return 0;
  if (lu.FinValide > taille || lu.QueueCoupee != (lu.FinValide < taille)) std::abort();
  std::string ecrit = EnteteJournal(lu.Base);
  for (const TEnregistrementJournal& e : lu.Enregistrements)
    ecrit += e.Genre == kJournalSauvegarde ? EnregistrementSauvegarde(e.Sequence, e.Image, e.Jusqua)
                                           : EnregistrementJournal(e.Genre, e.Sequence, e.Donnees);
  if (ecrit != octets.substr(0, lu.FinValide)) std::abort();
  std::vector<TEmpreinteBase> fichiers{lu.Base, {taille, 0}};
  for (const TEnregistrementJournal& e : lu.Enregistrements)
    if (e.Genre == kJournalSauvegarde) fichiers.push_back(e.Image);
  for (const TEmpreinteBase& f : fichiers) {
    std::vector<const TEnregistrementJournal*> lots;
    if (!LotsAbsents(lu, f, lots)) continue;
    uint64_t avant = 0;
    for (const TEnregistrementJournal* l : lots) {
      if (l->Genre != kJournalOrdres || l->Sequence <= avant || l < lu.Enregistrements.data() ||
          l >= lu.Enregistrements.data() + lu.Enregistrements.size())
        std::abort();
      avant = l->Sequence;
    }
  }
  return 0;
}
