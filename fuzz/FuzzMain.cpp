// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer entry of one target, chosen by CITOMAT_FUZZ_TARGET.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "FuzzEntries.h"

namespace {

CitomatFuzz::FuzzTarget FindTarget() {
    for (const CitomatFuzz::FuzzTarget& T : CitomatFuzz::Targets())
        if (std::strcmp(T.Name, CITOMAT_FUZZ_TARGET) == 0)
            return T;
    std::fprintf(stderr, "no fuzz target named %s\n", CITOMAT_FUZZ_TARGET);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const CitomatFuzz::FuzzTarget Target = FindTarget();
    try {
        Target.Run(QByteArrayView(Data, qsizetype(Size)));
    } catch (const std::exception& E) {
        // A failed check or an exception that the code does not promise.
        std::fprintf(stderr, "\n%s: %s\n", Target.Name, E.what());
        std::abort();
    }
    return 0;
}
