/*
 * Replays every file saved in each fuzz target's corpus folder through that target's entry
 * function and expects an empty string back for each. Target pairs a folder under fuzz/corpus/
 * with its entry, and the suite is instantiated once per reader, named after that folder.
 */
#include "fuzz_entries.h"
#include "support/source_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct Target {
    const char* name; // its folder under fuzz/corpus/
    QString (*entry)(const QByteArray&);
    // Lets gtest name the target in its output by its folder rather than by raw bytes.
    friend void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
};

QDir corpus(const char* name) {
    return QDir(sourceFile(QStringLiteral("fuzz/corpus/") + QLatin1String(name)));
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

// Every input the fuzzers kept, each crash they found among them, runs again
// through the same entry, so a mended fault stays mended.
TEST_P(FuzzCorpus, EveryKeptInputKeepsTheReadersPromises) {
    const QDir dir = corpus(GetParam().name);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // A missing or empty corpus folder fails this target outright instead of passing with nothing
    // read.
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Any non-empty text returned fails the check and is shown beside the file that produced
        // it.
        EXPECT_EQ(GetParam().entry(file.readAll()).toStdString(), "") << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Target{"rtf_reader", fuzz::rtfReader},
                                           Target{"body_loader", fuzz::bodyLoader},
                                           Target{"ini_file", fuzz::iniFile},
                                           Target{"workbook_reader", fuzz::workbookReader}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
