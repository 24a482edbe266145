#include "platform/richtext/code_page.h"
#include "platform/richtext/native_format.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/rtf_reader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>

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

} // namespace

BENCHMARK(nativeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(nativeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(rtfImport)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
