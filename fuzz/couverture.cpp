// Coverage of the sanitized build for libFuzzer. GCC instruments with
// -fsanitize-coverage=trace-pc, a call at every basic block, which libFuzzer
// no longer reads; it does read the counters of the section
// __libfuzzer_extra_counters, so each block's address is hashed into one of
// them. The comparisons (trace-cmp) go to libFuzzer itself, or to the
// sanitizer runtime's empty ones in a program without libFuzzer; neither
// takes GCC's comparisons of floating-point values, which count for nothing.
//
// This file is compiled without coverage: the hook would call itself.
#include <cstdint>

namespace {
constexpr unsigned kCompteurs = 1u << 16;
}  // namespace

extern "C" {

__attribute__((section("__libfuzzer_extra_counters"), used)) uint8_t tq_compteurs_couverture[kCompteurs];

__attribute__((no_sanitize("address", "undefined"))) void __sanitizer_cov_trace_pc() {
  auto pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  tq_compteurs_couverture[(pc ^ (pc >> 16)) & (kCompteurs - 1)]++;
}

void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}

}  // extern "C"
