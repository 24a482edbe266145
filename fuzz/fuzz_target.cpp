// One program per entry of fuzz_entries.h, chosen by TESMORA_FUZZ_ENTRY when
// the program is built: a libFuzzer program, or one that replays files
// (replay_main.cpp).
#include "fuzz_entries.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A hostile count makes Qt ask for more memory than there is. The program
// meets that as an exception, which the readers turn into a damaged body,
// so the fuzzers must too rather than stop at the request. Qt's own
// allocations outlive a run, so leaks are not looked for.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Documents need the GUI classes, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString broken = TESMORA_FUZZ_ENTRY(input);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
