#include "support/libre_office.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <thread>
#include <vector>

namespace {

// What one start of the stand-in for LibreOffice does.
enum class Run {
    Converts,
    // Leaves half a file and ends as LibreOffice's launcher reports an abort.
    Aborts,
    IsKilled,
    // Ends cleanly without a file, as LibreOffice does with a file it cannot load.
    Refuses,
};

// A `soffice` first on the PATH that counts its starts, notes a start while
// another one runs, and does what `runs` says for each start in turn.
class StandIn {
public:
    explicit StandIn(const QList<Run>& runs)
        : m_path("PATH", m_folder.path() + u':' + qEnvironmentVariable("PATH")) {
        QStringList script = {
            "#!/bin/sh",
            "log='" + m_folder.path() + "'",
            "mkdir \"$log/running\" 2>/dev/null || echo overlap >> \"$log/overlaps\"",
            "echo start >> \"$log/starts\"",
            "n=$(wc -l < \"$log/starts\")",
            "while [ $# -gt 1 ]; do",
            "  case \"$1\" in --convert-to) shift; filter=$1 ;; --outdir) shift; out=$1 ;; esac",
            "  shift",
            "done",
            "name=$(basename \"$1\"); output=\"$out/${name%.*}.${filter%%:*}\"",
            "sleep 0.3",
            "rmdir \"$log/running\"",
            "case $n in",
        };
        for (int i = 0; i < runs.size(); ++i)
            script << QStringLiteral("%1) %2 ;;").arg(i + 1).arg(command(runs[i]));
        script << "esac";
        QFile file(m_folder.file("soffice"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.join(u'\n').toUtf8() + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    int starts() const { return lines("starts"); }
    int overlaps() const { return lines("overlaps"); }

private:
    static QString command(Run run) {
        switch (run) {
        case Run::Converts:
            return "printf '转换结果' > \"$output\"";
        case Run::Aborts:
            return "printf '半' > \"$output\"; echo 'Unspecified Application Error' >&2; exit 134";
        case Run::IsKilled:
            return "kill -KILL $$";
        case Run::Refuses:
            return "echo 'Error: source file could not be loaded' >&2";
        }
        return {};
    }

    int lines(const char* name) const {
        QFile file(m_folder.file(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

    TempFolder m_folder;
    ScopedEnvironment m_path;
};

struct RunsCase {
    const char* name;
    QList<Run> runs;
    bool converted;
    int starts;
    const char* said = ""; // in the reason when nothing was converted
};

void PrintTo(const RunsCase& c, std::ostream* os) {
    *os << c.name;
}

class LibreOfficeRuns : public ::testing::TestWithParam<RunsCase> {};

// A crash of LibreOffice's own is tried once more; a file it refuses is not,
// and what a crashed run left is never taken for its answer.
TEST_P(LibreOfficeRuns, TryACrashOnceMore) {
    const RunsCase& c = GetParam();
    const StandIn office(c.runs);
    TempFolder files;
    QDir(files.path()).mkpath("输出");
    const QString input = files.file("周报.rtf");
    QFile(input).open(QIODevice::WriteOnly);
    QString error;
    const QString output =
        LibreOffice::convert(input, "txt:Text (encoded):UTF8", files.file("输出"), &error);
    EXPECT_EQ(office.starts(), c.starts);
    if (c.converted) {
        EXPECT_EQ(output, files.file("输出/周报.txt")) << error.toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), "转换结果");
    } else {
        EXPECT_TRUE(output.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(files.file("输出/周报.txt")));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, LibreOfficeRuns,
    ::testing::Values(RunsCase{"Converts", {Run::Converts}, true, 1},
                      RunsCase{"AbortsThenConverts", {Run::Aborts, Run::Converts}, true, 2},
                      RunsCase{"IsKilledThenConverts", {Run::IsKilled, Run::Converts}, true, 2},
                      RunsCase{"AbortsTwice",
                               {Run::Aborts, Run::Aborts, Run::Converts},
                               false,
                               2,
                               "Unspecified Application Error"},
                      RunsCase{"RefusesTheFile",
                               {Run::Refuses, Run::Converts},
                               false,
                               1,
                               "source file could not be loaded"}),
    [](const auto& info) { return std::string(info.param.name); });

// Conversions asked for at once, as parallel tests ask for them, run one
// after the other.
TEST(LibreOfficeRunsAtOnce, OneAtATime) {
    const StandIn office({Run::Converts, Run::Converts, Run::Converts});
    TempFolder files;
    std::vector<std::thread> threads;
    std::vector<QString> outputs(3);
    for (int i = 0; i < 3; ++i) {
        const QString input = files.file(QStringLiteral("文档%1.rtf").arg(i));
        QFile(input).open(QIODevice::WriteOnly);
        threads.emplace_back([&outputs, &files, input, i] {
            QString error;
            outputs[i] = LibreOffice::convert(input, "txt", files.path(), &error);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(office.starts(), 3);
    EXPECT_EQ(office.overlaps(), 0);
    for (const QString& output : outputs)
        EXPECT_FALSE(output.isEmpty());
}

} // namespace
