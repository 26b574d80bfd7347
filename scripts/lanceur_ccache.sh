#!/bin/sh
# Compiler launcher of the build (cmake/tq.cmake): ccache CCACHE COMPILER ARGS...
# A precompiled header is made by compiling a source that includes its header,
# so the compiler would read the previous .gch in the header's place and
# ccache would hash that file, whose bytes differ from one build to the next:
# every build folder would then have a .gch of its own and miss the cache for
# each source that uses it. Without the previous file the header compiles
# from its text, its .gch comes from the cache, the same bytes in every
# checkout, and so do the objects of the sources that use it.
ccache=$1
shift
# Every checkout beside this one shares the cache: paths below the folder
# that holds the checkouts are hashed relative to the build folder, and the
# build folder itself, which debug information would otherwise bring into
# the hash, is left out of it.
if [ -z "${CCACHE_BASEDIR:-}" ]; then
  CCACHE_BASEDIR=$(cd "$(dirname "$0")/../.." && pwd)
  export CCACHE_BASEDIR
fi
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
precedent=
for a in "$@"; do
  if [ "$precedent" = -o ]; then
    case $a in *.gch | *.pch) rm -f "$a" ;; esac
  fi
  precedent=$a
done
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime exec "$ccache" "$@"
