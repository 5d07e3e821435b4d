// One libFuzzer target: HV_FUZZ_READER names the reader of FuzzReaders.h it drives.
#include "fuzz/FuzzReaders.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The Qt application is made on the first call and kept; argc and argv are static because it goes
// on referring to them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    const QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
#ifdef HV_FUZZ_SCRATCH
    // The process id keeps parallel fuzzing processes from overwriting each other's file.
    static const QString scratch = QDir::temp().filePath(QStringLiteral("halvane-fuzz-%1.xlsx").arg(getpid()));
    const std::string failed = hv::fuzz::HV_FUZZ_READER(data, scratch);
#else
    const std::string failed = hv::fuzz::HV_FUZZ_READER(data);
#endif
    // Aborting is how libFuzzer learns of the failure and keeps the input.
    if (!failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
