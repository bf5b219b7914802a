/*
 * Passes libFuzzer's inputs to the key decoder check.
 */
#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::checkKeyDecoder(data, size);
    // A broken rule aborts before this.
    return 0;
}
