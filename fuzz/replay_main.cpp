// The main of a fuzzer's entry where libFuzzer does not run it: every file
// named, and every file in every folder named, goes through the same code
// the fuzzer runs, so the tests replay the kept corpus through it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The file, or the files in the folder, by name; an empty folder is a
// corpus gone missing.
QStringList inputs(const QString& named) {
    if (!QFileInfo(named).isDir())
        return {named};
    const QDir folder(named);
    QStringList files;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QStringList files = inputs(QFile::decodeName(argv[i]));
        if (files.isEmpty()) {
            std::fprintf(stderr, "%s holds no inputs\n", argv[i]);
            return 1;
        }
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray data = file.readAll();
            // A broken promise aborts, after this line names the input.
            std::fprintf(stderr, "Running: %s\n", qPrintable(path));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                   std::size_t(data.size()));
            ++replayed;
        }
    }
    std::fprintf(stderr, "%d inputs kept the readers' promises\n", replayed);
    return 0;
}
