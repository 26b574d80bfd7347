# Run by cmake -P: writes SORTIE, a C++ file holding every file under DOSSIER
# as a byte array and registering them at start-up. A file TYPE/NOM.ext is the
# resource NOM of type TYPE; a file directly under DOSSIER has type RCDATA.
file(GLOB_RECURSE fichiers RELATIVE ${DOSSIER} ${DOSSIER}/*)
list(SORT fichiers)
set(tableaux "")
set(table "")
set(i 0)
foreach(relatif ${fichiers})
  get_filename_component(nom ${relatif} NAME_WE)
  get_filename_component(type ${relatif} DIRECTORY)
  if(type STREQUAL "")
    set(type RCDATA)
  endif()
  file(READ ${DOSSIER}/${relatif} octets HEX)
  string(LENGTH "${octets}" n)
  math(EXPR taille "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," octets "${octets}")
  if(taille EQUAL 0)
    set(octets "0")
  endif()
  string(APPEND tableaux "const unsigned char r${i}[] = {${octets}};\n")
  string(APPEND table "    {\"${type}\", \"${nom}\", r${i}, ${taille}},\n")
  math(EXPR i "${i} + 1")
endforeach()
if(i EQUAL 0)
  set(table "    {nullptr, nullptr, nullptr, 0},\n")
endif()
file(WRITE ${SORTIE}.tmp "// Generated from ${DOSSIER}; do not edit.
#include \"base/fichiers/ressource_texte.h\"

namespace {
${tableaux}
const tq::TRessourceEmbarquee table[] = {
${table}};
const bool enregistre = (tq::EnregistrerRessourcesEmbarquees(table, ${i}), true);
}  // namespace
")
file(COPY_FILE ${SORTIE}.tmp ${SORTIE} ONLY_IF_DIFFERENT)
file(REMOVE ${SORTIE}.tmp)
