#include "bench_main.h"
#include "paired_ratio.h"
#include "peak_memory.h"
#include "platform/richtext/code_page.h"
#include "platform/richtext/layout_pause.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rich_view_edit.h"
#include "platform/richtext/rtf_content.h"
#include "platform/richtext/rtf_reader.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

using namespace platform::richtext;

namespace {

// A noisy picture, so its PNG stays large however it is packed.
QByteArray noisePng(int w, int h, quint32 seed) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// About 5 MB once saved: fourteen pictures and a long Chinese and Latin text.
void buildLargeBody(QTextDocument& doc) {
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 0; i < 14; ++i) {
        c.insertText(QStringLiteral("第 %1 张图片：").arg(i), bold);
        Pictures::insert(c, noisePng(400, 300, quint32(i + 1)));
        for (int p = 0; p < 200; ++p)
            c.insertText(QStringLiteral("\n岚舟随记的正文，第 %1 段，with some Latin text %2。")
                             .arg(p)
                             .arg(i * 1000 + p));
        c.insertText(QStringLiteral("\n"));
    }
}

const QByteArray& largeBody() {
    static const QByteArray body = [] {
        QTextDocument doc;
        buildLargeBody(doc);
        return NativeFormat::save(doc);
    }();
    return body;
}

// About 2 MB of RTF as Chinese word processors write it: GBK bytes in \'hh
// pairs under a \fcharset134 font, some runs bold or coloured.
const QByteArray& chineseRtf() {
    static const QByteArray rtf = [] {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                         "\\'cb\\'ce\\'cc\\'e5;}}{\\colortbl ;\\red255\\green0\\blue0;}\n";
        const QByteArray line = CodePage::encode(
            QStringLiteral("岚舟随记是一个中文的信息管理程序，它保存日记、文档和各种记录。"), 936);
        QByteArray escaped;
        for (char b : line)
            escaped += "\\'" + QByteArray::number(static_cast<unsigned char>(b), 16);
        int n = 0;
        while (out.size() < 2 * 1024 * 1024) {
            out += "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 ";
            out += (n % 5 == 0 ? "{\\b\\cf1 " + escaped + "}" : escaped) + " " +
                   QByteArray::number(n) + "\\par\n";
            ++n;
        }
        return out + "}";
    }();
    return rtf;
}

// About 7 MB of RTF as Word writes Chinese: 600,000 characters as \uN with
// a one-byte fallback, in paragraphs, every fifth one with a bold run.
const QByteArray& unicodeRtf() {
    static const QByteArray rtf = [] {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                         "SimSun;}}\n";
        const QString text =
            QStringLiteral("岚舟随记是一个中文的信息管理程序它保存日记文档和各种记录");
        for (int n = 0, written = 0; written < 600000; ++n) {
            out += "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 ";
            for (int i = 0; i < 60; ++i, ++written) {
                if (n % 5 == 0 && i == 10)
                    out += "{\\b ";
                out += "\\u" + QByteArray::number(text[(n + i) % text.size()].unicode()) + "\\'3f";
                if (n % 5 == 0 && i == 20)
                    out += "}";
            }
            out += "\\par\n";
        }
        return out + "}";
    }();
    return rtf;
}

// The floor: the least any reader does with these bytes. Control words and
// groups are passed over, \uN and text bytes become characters, \par ends a
// paragraph, and the paragraphs go into a document without formats, the
// fast way: all at once, with its layout paused.
void bareTokenizer(const QByteArray& rtf, QTextDocument& doc) {
    QString text;
    const char* p = rtf.constData();
    const char* const end = p + rtf.size();
    int skip = 0;
    while (p < end) {
        const char c = *p++;
        if (c == '{' || c == '}' || c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (skip > 0)
                --skip;
            else
                text += QLatin1Char(c);
            continue;
        }
        if (p < end && *p == '\'') {
            p += 3;
            if (skip > 0)
                --skip;
            continue;
        }
        const char* word = p;
        while (p < end && std::isalpha(static_cast<unsigned char>(*p)))
            ++p;
        const qsizetype length = p - word;
        int value = 0;
        while (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-'))
            value = value * 10 + (*p++ - '0');
        if (p < end && *p == ' ')
            ++p;
        if (length == 1 && *word == 'u') {
            text += QChar(char16_t(value));
            skip = 1;
        } else if (length == 3 && std::memcmp(word, "par", 3) == 0) {
            text += QLatin1Char('\n');
        }
    }
    const LayoutPause pause(doc);
    QTextCursor(&doc).insertText(text);
}

// RTF import against the floor over the same bytes, in one run: the ratio
// is the reader's time over the floor's.
void rtfImportUnicode(benchmark::State& state) {
    runPaired(
        state,
        [] {
            QTextDocument doc;
            benchmark::DoNotOptimize(RtfReader::load(unicodeRtf(), doc));
        },
        [] {
            QTextDocument doc;
            bareTokenizer(unicodeRtf(), doc);
            benchmark::DoNotOptimize(doc.characterCount());
        });
    state.SetBytesProcessed(state.iterations() * unicodeRtf().size());
    state.counters["rtf_MB"] = double(unicodeRtf().size()) / (1024 * 1024);
}

void nativeSave(benchmark::State& state) {
    QTextDocument doc;
    NativeFormat::load(largeBody(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(NativeFormat::save(doc));
    state.SetBytesProcessed(state.iterations() * largeBody().size());
    state.counters["body_MB"] = double(largeBody().size()) / (1024 * 1024);
}

void nativeLoad(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(NativeFormat::load(largeBody(), doc));
    }
    state.SetBytesProcessed(state.iterations() * largeBody().size());
}

void rtfImport(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(RtfReader::load(chineseRtf(), doc));
    }
    state.SetBytesProcessed(state.iterations() * chineseRtf().size());
    state.counters["rtf_MB"] = double(chineseRtf().size()) / (1024 * 1024);
}

// The largest files an entry takes: empty RTF paragraphs and lines of
// Chinese text, few enough for the limit on lines.
QByteArray largeFile(bool rtf) {
    if (rtf)
        return "{\\rtf1 " + QByteArray("\\par ").repeated(RichViewEdit::kMaxParagraphs - 1) + "}";
    const QByteArray line =
        QStringLiteral("岚舟随记是一个中文的信息管理程序，它保存日记、文档和各种记录。")
            .repeated(3)
            .toUtf8() +
        '\n';
    return line.repeated(RichViewEdit::kMaxTextFileBytes / line.size());
}

// A file imported into a shown entry and stored, as the exchange does,
// against the floor of putting its paragraphs into a document nobody shows,
// the fast way, and saving that.
void largeImport(benchmark::State& state) {
    const bool rtf = state.range(0) == 1;
    QTemporaryDir folder;
    const QString path =
        folder.filePath(rtf ? QStringLiteral("大文件.rtf") : QStringLiteral("大文件.txt"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(largeFile(rtf));
    }
    RichViewEdit editor;
    editor.resize(800, 600);
    editor.show();
    runPaired(
        state,
        [&] {
            editor.loadBody({});
            QCoreApplication::processEvents();
            {
                const LayoutPause pause(*editor.document());
                benchmark::DoNotOptimize(editor.insertFile(path));
                benchmark::DoNotOptimize(editor.saveBody());
                editor.moveCursor(QTextCursor::Start);
            }
            QCoreApplication::processEvents();
        },
        [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            QTextDocument doc;
            if (rtf) {
                bareTokenizer(bytes, doc);
            } else {
                const LayoutPause pause(doc);
                QTextCursor(&doc).insertText(QString::fromUtf8(bytes));
            }
            benchmark::DoNotOptimize(NativeFormat::save(doc));
        });
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

// The largest files refused for their paragraphs: bare \par, \cell,
// \cell\row, and rows of the most cells a row takes, up to the size bound:
// millions of paragraphs. They are counted
// before anything is built, so refusing one costs about what reading it
// does (the floor: a bare read of the same file; target: about a second),
// and little memory: peak_MB, resident while refusing it, is to stay well
// under 800 MB, rise_MB is what refusing it added.
void refusedImport(benchmark::State& state) {
    const QByteArray units[] = {"\\par", "\\cell", "\\cell\\row",
                                QByteArray("\\cell").repeated(kMaxTableColumns) + "\\row"};
    const QByteArray& unit = units[state.range(0)];
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("段落太多.rtf"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("{\\rtf1 " + unit.repeated((RichViewEdit::kMaxRtfFileBytes - 8) / unit.size()) +
                   "}");
    }
    RichViewEdit editor;
    double peak = 0;
    double rise = 0;
    runPaired(
        state,
        [&] {
            resetPeakMemory();
            const double before = peakMemoryMb();
            if (editor.insertFile(path).error != BodyError::TooLarge)
                state.SkipWithError("the file was not refused for its size");
            peak = qMax(peak, peakMemoryMb());
            rise = qMax(rise, peakMemoryMb() - before);
        },
        [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(file.readAll());
        });
    state.counters["peak_MB"] = peak;
    state.counters["rise_MB"] = rise;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

// A paragraph of short lines joined by line breaks is laid out in time that
// grows with its length, as the same lines laid out as paragraphs of their
// own (the floor) are: the ratio stays near one however many lines, up to
// the longest paragraph a file may bring.
void linesOfOneParagraph(benchmark::State& state) {
    const QString line =
        QStringLiteral("岚舟随记是一个中文的信息管理程序，它保存日记、文档和各种记录。")
            .repeated(3)
            .left(70);
    const QStringList lines(int(state.range(0)), line);
    const auto layOut = [](const QString& text) {
        QTextDocument doc;
        doc.setTextWidth(800);
        QTextCursor(&doc).insertText(text);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    };
    const QString paragraph = lines.join(QChar::LineSeparator);
    runPaired(
        state, [&] { layOut(paragraph); }, [&] { layOut(lines.join(QLatin1Char('\n'))); });
    state.counters["chars"] = double(paragraph.size());
}

} // namespace

BENCHMARK(nativeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(nativeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(rtfImport)->Unit(benchmark::kMillisecond);
BENCHMARK(rtfImportUnicode)->Unit(benchmark::kMillisecond)->UseManualTime();
// 0: text, 1: RTF.
BENCHMARK(largeImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
// 0: \par, 1: \cell, 2: \cell\row, 3: rows of 63 \cell.
BENCHMARK(refusedImport)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(linesOfOneParagraph)
    ->Arg(300)
    ->Arg(RichViewEdit::kMaxParagraphLength / 71)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
