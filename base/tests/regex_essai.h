// <regex> for the tests. Its automaton trips GCC 12's -Wmaybe-uninitialized
// when optimised with the sanitizers, in the library's own code: silenced at
// the include, so that a warning of ours is still seen. Test support only.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
