// The benchmark suite: every job at 1 000, 10 000 and 100 000 entries, with one and with three bank
// accounts, beside its references. scripts/bench runs it and prints the table of ratios.

#include "platform/PlatformContext.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace tolvane::bench {
void registerJournalBenchmarks(const std::vector<int> &sizes);
void registerEntriesBenchmarks(const std::vector<int> &sizes);
void registerPicturesBenchmarks();
void registerClaimsBenchmarks();
void registerClaimsWindowBenchmarks();
void registerOutputsBenchmarks(const std::vector<int> &sizes);
void registerBackupBenchmarks(const std::vector<int> &sizes);
void registerLookupBenchmarks();
void registerImportBenchmarks();
} // namespace tolvane::bench

int main(int argc, char **argv)
{
    tolvane::PlatformContext platform;
    const std::vector<int> sizes {1000, 10000, 100000};
    tolvane::bench::registerJournalBenchmarks(sizes);
    tolvane::bench::registerEntriesBenchmarks(sizes);
    tolvane::bench::registerPicturesBenchmarks();
    tolvane::bench::registerClaimsBenchmarks();
    tolvane::bench::registerClaimsWindowBenchmarks();
    tolvane::bench::registerOutputsBenchmarks(sizes);
    tolvane::bench::registerBackupBenchmarks(sizes);
    tolvane::bench::registerLookupBenchmarks();
    tolvane::bench::registerImportBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
