#pragma once
// Counts the heap allocations of a benchmark program (its operator new is replaced), so that a
// benchmark can report allocations and bytes per iteration beside its time.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

struct AllocCount {
  std::uint64_t Calls = 0;
  std::uint64_t Bytes = 0;
};

// Allocations since the program started.
AllocCount Allocations();

// Reports the allocations made since `before` as per-iteration counters.
inline void ReportAllocations(benchmark::State& state, const AllocCount& before) {
  const AllocCount after = Allocations();
  const auto n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
  state.counters["allocs"] = static_cast<double>(after.Calls - before.Calls) / n;
  state.counters["alloc_bytes"] = static_cast<double>(after.Bytes - before.Bytes) / n;
}

}  // namespace bench
