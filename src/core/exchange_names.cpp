/*
 * Builds export file names from user titles and reads dates and titles back out of imported names.
 * Titles lose separators and control characters, and dot runs shrink to one. Each title is then
 * cut by UTF-8 bytes so that the fixed head and tail of the name still fit within
 * kMaxFileNameBytes. UniqueFileNames numbers duplicates within one export and uses the same byte
 * cut to keep each numbered name within the limit.
 */
#include "core/exchange_names.h"

#include <QRegularExpression>

namespace core {

namespace {

const QString kRtf = QStringLiteral(".rtf");
const QChar kAt = QLatin1Char('@');
constexpr int kExtensionLength = 4;

qsizetype utf8Bytes(const QString& text) {
    return text.toUtf8().size();
}

// The longest start of `text` that takes at most `bytes` in UTF-8, never
// ending inside a character.
QString cutToBytes(const QString& text, qsizetype bytes) {
    // Each code point is sized as UTF-8 would encode it, and a surrogate pair counts as one 4-byte
    // character that is never split. Example: "a中" with 3 bytes gives "a", since 1 + 3 > 3.
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text[end], text[end + 1]) : char32_t(text[end].unicode());
        const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (used + size > bytes)
            break;
        used += size;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

// `head` + `title` + `tail` as one harmless name, the title cut to fit.
QString fitted(const QString& head, const QString& title, const QString& tail) {
    // When the head and tail alone fill the limit, room is clamped to zero and the title is left
    // out. The outer safeFileName also cleans the head and tail.
    const qsizetype room = ExchangeNames::kMaxFileNameBytes - utf8Bytes(head) - utf8Bytes(tail);
    return ExchangeNames::safeFileName(
        head + cutToBytes(ExchangeNames::safeFileName(title), qMax<qsizetype>(room, 0)) + tail);
}

} // namespace

QString ExchangeNames::yearSummary(const QString& yearText) {
    return fitted({}, yearText, QStringLiteral("度总结") + kRtf);
}

QString ExchangeNames::day(const QString& dayKey) {
    return fitted({}, dayKey, kRtf);
}

QString ExchangeNames::note(const QString& dayKey, const QString& title, const QString& id) {
    return fitted(dayKey + kAt, title, kAt + id + kRtf);
}

QString ExchangeNames::article(int level, const QString& title) {
    return fitted(QString::number(level) + kAt, title, kRtf);
}

QString ExchangeNames::safeFileName(QString name) {
    static const QRegularExpression separatorsAndControls(
        QStringLiteral("[/\\\\\\x{0}-\\x{1f}\\x{7f}]"));
    static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
    // Separators go before dots collapse, so a run rebuilt by removal still shrinks: "a./.b"
    // becomes "a..b", then "a.b".
    name.remove(separatorsAndControls);
    return name.replace(dots, QStringLiteral("."));
}

QDate ExchangeNames::dateOf(const QString& text) {
    // The whole text: "$" alone would also pass a date followed by a line break.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})")));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString ExchangeNames::stem(const QString& fileName) {
    // At most four characters are chopped, so a name shorter than that gives an empty stem rather
    // than failing.
    return fileName.chopped(qMin(kExtensionLength, fileName.size()));
}

QDate ExchangeNames::dayOf(const QString& fileName) {
    return dateOf(stem(fileName));
}

std::optional<ExchangeNames::NoteName> ExchangeNames::noteOf(const QString& fileName) {
    const qsizetype at = fileName.indexOf(kAt);
    if (at < 0)
        return NoteName{QDate(), stem(fileName)};
    const QDate date = dateOf(fileName.left(at));
    if (!date.isValid())
        return std::nullopt;
    const QString title = stem(fileName.mid(at + 1));
    return NoteName{date, title.section(kAt, 0, 0)};
}

QString ExchangeNames::articleTitleOf(const QString& fileName) {
    // Without "@", indexOf gives -1, so mid(0) keeps the whole name.
    return stem(fileName.mid(fileName.indexOf(kAt) + 1));
}

QString UniqueFileNames::take(const QString& name) {
    QString candidate = name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // Names compare case-folded and numbering starts at 2. With "Plan.rtf" taken, "plan.rtf"
    // becomes "plan (2).rtf". Each try cuts the original base, so the number and extension always
    // fit in the byte limit.
    for (int n = 2; m_taken.contains(candidate.toCaseFolded()); ++n) {
        const QString number = QStringLiteral(" (%1)").arg(n) + extension;
        candidate = cutToBytes(base, ExchangeNames::kMaxFileNameBytes - utf8Bytes(number)) + number;
    }
    m_taken.insert(candidate.toCaseFolded());
    return candidate;
}

} // namespace core
