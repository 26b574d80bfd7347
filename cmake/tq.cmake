# Helpers shared by every subsystem folder.
#
# Build time: tests and benchmarks compile against precompiled standard and
# GoogleTest headers, and ccache is used when it is installed.
#
# Text literals: the sources are UTF-8, the system works in code page 1252.
# Every target of ours compiles with -fexec-charset=CP1252, so "é" becomes the
# single byte E9 in the binary. A literal that must stay UTF-8 is written u8"".
# Clang has no such option, so every build is a GCC one, the fuzz targets'
# included (fuzz/README.md).

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# ccache when it is installed and no other launcher was chosen
# (-DCMAKE_CXX_COMPILER_LAUNCHER= turns it off), through
# scripts/lanceur_ccache.sh: with precompiled headers it only hits when told
# to ignore what a precompiled header changes between two builds (its
# defines, time macros and the header files' dates), and when a precompiled
# header is made without its previous file. Checkouts share the cache (its
# base_dir above them): nothing of a checkout's own path goes into a
# compilation (tq_options, tq_finir_tests).
if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  find_program(TQ_CCACHE ccache)
  if(TQ_CCACHE)
    set(tq_lanceur ${PROJECT_SOURCE_DIR}/scripts/lanceur_ccache.sh ${TQ_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${tq_lanceur})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${tq_lanceur})
  endif()
endif()

# lld when the toolchain takes it: a program of ours links in about a
# quarter of the CPU time of the default linker, and the build links some 130
# of them (tests, tools, benchmarks). -DTQ_LLD=OFF keeps the default linker.
option(TQ_LLD "Link with lld when the compiler accepts -fuse-ld=lld" ON)
if(TQ_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" TQ_LLD_ACCEPTE)
  if(TQ_LLD_ACCEPTE)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Standard headers nearly every source of ours includes; each library and
# program precompiles them once (a header of ours never goes in: a change to it
# would rebuild everything, and a file must still name what it uses).
set(TQ_PCH_STANDARD
  <algorithm> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
  <memory> <mutex> <string> <string_view> <utility> <vector>)
set(TQ_PCH_TESTS ${TQ_PCH_STANDARD} <fstream> <random> <sstream> <gtest/gtest.h> <gmock/gmock.h>)

function(tq_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=CP1252 -finput-charset=UTF-8)
  else()
    message(FATAL_ERROR "Code page 1252 literals need GCC (-fexec-charset)")
  endif()
  # (no path of the checkout or the build on the command line: the shared
  # compiler cache would then miss in every other checkout)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A library's files compile a few at a time in one translation unit, as the
# tests' do: most of a file's compile time goes to the headers and templates
# that every file of the library shares. Touching one file recompiles its
# batch. -DTQ_UNITE_BIBLIOTHEQUES=OFF compiles each file on its own.
option(TQ_UNITE_BIBLIOTHEQUES "Compile the files of a library a few at a time in one translation unit" ON)
set(TQ_UNITE_TAILLE_BIBLIOTHEQUES 6 CACHE STRING "Library files per translation unit")

# tq_library(NAME folder DEPS ... [EXCLURE sub-folder ...]): one static library
# per subsystem folder, made of every .cpp below the folder except its tests/
# and the sub-folders that are libraries of their own.
function(tq_library name)
  cmake_parse_arguments(TQ "" "" "DEPS;SYSTEM;EXCLURE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  foreach(dossier ${TQ_EXCLURE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dossier}/")
  endforeach()
  # The library's class-registration function, from its TQ_DECLARER_CLASSE
  # lines; every program that links the library keeps it (and through it the
  # object files that declare classes), and it runs at start-up.
  set(declarations ${CMAKE_BINARY_DIR}/generated/classes_${name}.cpp)
  add_custom_command(OUTPUT ${declarations}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/generer_declarations.py ${name} ${declarations} ${sources}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/generer_declarations.py ${sources}
    COMMENT "Gathering the class declarations of ${name}"
    VERBATIM)
  add_library(${name} STATIC ${sources} ${declarations})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${TQ_DEPS} ${TQ_SYSTEM})
  target_link_options(${name} INTERFACE "LINKER:--undefined=tq_declarer_classes_${name}")
  tq_options(${name})
  if(TQ_SANITIZE)
    target_compile_options(${name} PRIVATE ${TQ_COUVERTURE})
    target_link_libraries(${name} PUBLIC tq_couverture)
  endif()
  target_precompile_headers(${name} PRIVATE ${TQ_PCH_STANDARD})
  # (the generated registration stays a unit of its own)
  if(TQ_UNITE_BIBLIOTHEQUES)
    tq_lots(${name} TAILLE ${TQ_UNITE_TAILLE_BIBLIOTHEQUES} GENRE "files" FICHIERS ${sources})
  endif()
endfunction()

option(TQ_UNITE_TESTS "Compile the test files of a folder a few at a time in one translation unit" ON)
set(TQ_UNITE_TAILLE 8 CACHE STRING "Test or benchmark files per translation unit")

# tq_tests(NAME LIBS ...): one GoogleTest program per folder, from tests/*.cpp.
function(tq_tests name)
  cmake_parse_arguments(TQ "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${TQ_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  tq_options(${name})
  # The test files themselves at -O1: they are a good half of the build, -O2
  # costs them a third more for no check, and the libraries they test keep
  # their own flags.
  target_compile_options(${name} PRIVATE -O1)
  target_precompile_headers(${name} PRIVATE ${TQ_PCH_TESTS})
  tq_chemin_essai(${name} source ${PROJECT_SOURCE_DIR})
  if(TQ_UNITE_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TQ_UNITE_TAILLE})
  endif()
  # (a deferred call reads its arguments when it runs: the name goes in now)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tq_finir_tests [[${name}]])")
  # Listing the tests when ctest runs keeps that step out of the build. A
  # test named DISABLED_Enfant... is the body of a child process other tests
  # start (with --gtest_also_run_disabled_tests), not a test of its own.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-*.DISABLED_Enfant*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# tq_chemin_essai(TEST_PROGRAM NAME PATH): a path the test program reads with
# CheminEssai("NAME") (platform/tests/chemins_essai.h); PATH may be a
# generator expression ($<TARGET_FILE:...>).
function(tq_chemin_essai name nom chemin)
  set_property(TARGET ${name} APPEND PROPERTY TQ_CHEMINS_ESSAI "    {\"${nom}\", \"${chemin}\"},\n")
endfunction()

# tq_lots(TARGET TAILLE n GENRE what FICHIERS file ...): the target compiles
# the files (sources of its folder, already among its sources or not) TAILLE at
# a time, in the order given, in batch files the build writes in
# <binary folder>/TARGET_lots/. A batch includes its files by their paths
# below the checkout, found through the checkout's include folder, so that it
# and everything it expands to are the same text in every checkout, and the
# shared compiler cache serves all of them (CMake's own unity batches include
# absolute paths). Before the target compiles, scripts/verifier_noms_tests.py
# checks that no two of the files (or the test headers they include) define
# the same name at namespace scope: which files share a batch shifts as files
# are added. GENRE names the files in the batches' first line and the build's
# message ("test files").
function(tq_lots name)
  cmake_parse_arguments(TQ "" "TAILLE;GENRE" "FICHIERS" ${ARGN})
  set(fichiers ${TQ_FICHIERS})
  set(taille ${TQ_TAILLE})
  # GCC takes an included file for a header, and warns when a class of it
  # names a type of an anonymous namespace (a fixture, a helper). Each file is
  # in one translation unit only, so no definition differs between two of them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  set(lots)
  set(contenu)
  set(definitions)
  list(LENGTH fichiers n)
  set(i 0)
  foreach(src ${fichiers})
    file(RELATIVE_PATH relatif ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND contenu "#include \"${relatif}\"\n")
    # A file's own definitions (its COMPILE_DEFINITIONS, set before) go to
    # its batch only: the other batches stay the same in every checkout.
    get_source_file_property(siennes ${src} COMPILE_DEFINITIONS)
    if(siennes)
      list(APPEND definitions ${siennes})
    endif()
    math(EXPR i "${i} + 1")
    math(EXPR reste "${i} % ${taille}")
    if(reste EQUAL 0 OR i EQUAL n)
      list(LENGTH lots k)
      set(sortie ${CMAKE_CURRENT_BINARY_DIR}/${name}_lots/lot_${k}.cpp)
      # Written only when it changes: an unchanged batch is not recompiled.
      file(CONFIGURE OUTPUT ${sortie} CONTENT "// Generated by the build: ${TQ_GENRE} of ${name}.\n${contenu}"
           @ONLY)
      if(definitions)
        set_source_files_properties(${sortie} PROPERTIES COMPILE_DEFINITIONS "${definitions}")
      endif()
      list(APPEND lots ${sortie})
      set(contenu)
      set(definitions)
    endif()
  endforeach()
  set_source_files_properties(${fichiers} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${name} PRIVATE ${lots})

  set(temoin ${CMAKE_CURRENT_BINARY_DIR}/${name}_noms.ok)
  add_custom_command(OUTPUT ${temoin}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/verifier_noms_tests.py
            --temoin ${temoin} ${fichiers}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/verifier_noms_tests.py ${fichiers}
    DEPFILE ${temoin}.d
    COMMENT "Checking that the ${TQ_GENRE} of ${name} define names of their own"
    VERBATIM)
  add_custom_target(${name}_noms DEPENDS ${temoin})
  add_dependencies(${name} ${name}_noms)
endfunction()

# At the end of the test program's folder (which may have added paths, kept
# files out of the batches with SKIP_UNITY_BUILD_INCLUSION or turned
# UNITY_BUILD off): the program's file of paths, and its batches of test files
# (tq_lots, in place of CMake's).
function(tq_finir_tests name)
  get_target_property(chemins ${name} TQ_CHEMINS_ESSAI)
  string(REPLACE ";" "" chemins "${chemins}")
  set(fichier_chemins ${CMAKE_CURRENT_BINARY_DIR}/${name}_chemins.cpp)
  file(GENERATE OUTPUT ${fichier_chemins} CONTENT
"// Generated by the build: the paths of ${name}.
#include \"platform/tests/chemins_essai.h\"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Test programs run side by side, and an application's files under its data
// folder (its debug journal) take one writer at a time: each test process,
// and the children it starts, gets a data folder of its own.
pid_t gCreateurDonnees = 0;
std::string gDonnees;

void EffacerDonnees() {
  std::error_code e;
  if (::getpid() == gCreateurDonnees) std::filesystem::remove_all(gDonnees, e);
}

[[maybe_unused]] const bool kDonneesParProcessus = [] {
  if (std::getenv(\"TQ_ESSAI_DONNEES\")) return false;
  const char* tmp = std::getenv(\"TMPDIR\");
  // Made by the application when it needs it: a process that writes
  // nothing leaves nothing.
  gCreateurDonnees = ::getpid();
  gDonnees = std::string(tmp && *tmp == '/' ? tmp : \"/tmp\") + \"/tq-essai-\" + std::to_string(gCreateurDonnees);
  ::setenv(\"TQ_ESSAI_DONNEES\", gDonnees.c_str(), 1);
  ::setenv(\"XDG_DATA_HOME\", gDonnees.c_str(), 1);
  std::atexit(EffacerDonnees);
  return true;
}();

}  // namespace

namespace tq {

const char* CheminEssai(std::string_view nom) {
  static const struct {
    std::string_view nom;
    const char* chemin;
  } kChemins[] = {
${chemins}  };
  for (const auto& c : kChemins)
    if (c.nom == nom) return c.chemin;
  std::fprintf(stderr, \"no test path named %.*s (tq_chemin_essai)\\n\", static_cast<int>(nom.size()), nom.data());
  std::abort();
}

}  // namespace tq
")
  target_sources(${name} PRIVATE ${fichier_chemins})
  set_source_files_properties(${fichier_chemins} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

  get_target_property(unite ${name} UNITY_BUILD)
  if(NOT unite)
    return()
  endif()
  get_target_property(taille ${name} UNITY_BUILD_BATCH_SIZE)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  get_target_property(sources ${name} SOURCES)
  set(fichiers)
  foreach(src ${sources})
    get_source_file_property(hors ${src} SKIP_UNITY_BUILD_INCLUSION)
    get_filename_component(dossier ${src} DIRECTORY)
    if(dossier STREQUAL "${CMAKE_CURRENT_SOURCE_DIR}/tests" AND src MATCHES "\\.cpp$" AND NOT hors)
      list(APPEND fichiers ${src})
    endif()
  endforeach()
  tq_lots(${name} TAILLE ${taille} GENRE "test files" FICHIERS ${fichiers})
endfunction()

# tq_mesures(NAME [LIBS lib ...] FICHIERS name ...): one Google Benchmark
# program of bench/, made of the files bench/<name>.cpp compiled
# TQ_UNITE_TAILLE at a time (tq_lots), linked with tq_net and LIBS.
# The benchmarks of a layer share a program: each file would otherwise parse
# the same heavy headers on its own, and link once more. The programs share
# one precompiled header (same flags).
function(tq_mesures nom)
  cmake_parse_arguments(TQ "" "" "LIBS;FICHIERS" ${ARGN})
  set(fichiers)
  foreach(f ${TQ_FICHIERS})
    list(APPEND fichiers ${CMAKE_CURRENT_SOURCE_DIR}/${f}.cpp)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY tq_sources_listees ${TQ_FICHIERS})
  add_executable(${nom} ${fichiers})
  tq_options(${nom})
  target_link_libraries(${nom} PRIVATE tq_net ${TQ_LIBS} benchmark::benchmark benchmark::benchmark_main)
  get_property(pch DIRECTORY PROPERTY tq_pch_programmes)
  if(pch)
    target_precompile_headers(${nom} REUSE_FROM ${pch})
  else()
    target_precompile_headers(${nom} PRIVATE ${TQ_PCH_STANDARD} <random> <benchmark/benchmark.h>)
    set_property(DIRECTORY PROPERTY tq_pch_programmes ${nom})
  endif()
  tq_lots(${nom} TAILLE ${TQ_UNITE_TAILLE} GENRE "benchmark files" FICHIERS ${fichiers})
endfunction()

# tq_programme_mesure(NAME [LIBS lib ...]): the libFuzzer program
# fuzz/NAME.cpp of the sanitized build, linked with tq_base, LIBS and
# libFuzzer (tq_libfuzzer, fuzz/CMakeLists.txt); one program per target.
function(tq_programme_mesure nom)
  cmake_parse_arguments(TQ "" "" "LIBS" ${ARGN})
  add_executable(${nom} ${CMAKE_CURRENT_SOURCE_DIR}/${nom}.cpp)
  tq_options(${nom})
  target_compile_options(${nom} PRIVATE ${TQ_COUVERTURE})
  set_property(DIRECTORY APPEND PROPERTY tq_sources_listees ${nom})
  target_link_libraries(${nom} PRIVATE tq_base ${TQ_LIBS} tq_libfuzzer)
  add_dependencies(${nom} tq_libfuzzer_archive)
  add_dependencies(tq_fuzz ${nom})
endfunction()

# tq_programmes_tous_listes(suffix), at the end of bench/ and fuzz/: refuses
# a source <name><suffix>.cpp that no program of the folder lists.
function(tq_programmes_tous_listes suffixe)
  get_property(listees DIRECTORY PROPERTY tq_sources_listees)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*${suffixe}.cpp)
  foreach(src ${sources})
    get_filename_component(nom ${src} NAME_WE)
    if(NOT nom IN_LIST listees)
      message(FATAL_ERROR "${src}: no program of ${CMAKE_CURRENT_LIST_FILE} lists ${nom}")
    endif()
  endforeach()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/ressources_embarquees.cmake)

# tq_declarations_services(TARGET file.idl ...): the service declarations
# (paths below the checkout), written by scripts/generer_services.py with the
# types of services/interfaces/types.idl into the build's generated folder:
# one header per declaration (<path>.h, included as "services/interfaces/x.h")
# and one unit of type information that TARGET compiles. Only what changed is
# written again.
function(tq_declarations_services name)
  set(types ${PROJECT_SOURCE_DIR}/services/interfaces/types.idl)
  set(table ${PROJECT_SOURCE_DIR}/services/interfaces/services.table)
  set(dossier ${CMAKE_BINARY_DIR}/generated)
  set(unite ${dossier}/services_${name}.cpp)
  set(temoin ${dossier}/services_${name}.ok)
  set(entrees)
  set(sorties ${unite} ${temoin})
  foreach(f ${ARGN})
    string(REGEX REPLACE "\\.idl$" ".h" entete ${f})
    list(APPEND entrees ${PROJECT_SOURCE_DIR}/${f})
    list(APPEND sorties ${dossier}/${entete})
  endforeach()
  add_custom_command(OUTPUT ${sorties}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/generer_services.py
            --types ${types} --racine ${PROJECT_SOURCE_DIR} --sortie ${dossier} --unite ${unite}
            --temoin ${temoin} --cible ${name} --table ${table} ${ARGN}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/generer_services.py ${types} ${table} ${entrees}
    COMMENT "Generating the service declarations of ${name}"
    VERBATIM)
  target_sources(${name} PRIVATE ${unite})
  set_source_files_properties(${unite} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # The unit registers its declarations at start-up: a program linking the
  # library keeps it.
  target_link_options(${name} INTERFACE "LINKER:--undefined=tq_services_${name}")
  target_include_directories(${name} PUBLIC ${dossier})
endfunction()
