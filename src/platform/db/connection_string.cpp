#include "platform/db/connection_string.h"

namespace platform::db {

namespace {

const QString kPasswordKey = QStringLiteral("Jet OLEDB:Database Password");

// Moves `at` past the next ';' and returns where the value before it ends.
qsizetype passSemicolon(const QString& text, qsizetype& at) {
    const qsizetype semicolon = text.indexOf(u';', at);
    at = semicolon < 0 ? text.size() : semicolon + 1;
    return semicolon < 0 ? text.size() : semicolon;
}

// A value from `at` to the next ';'. One that opens with a quote runs to the
// closing quote, a doubled quote standing for itself, so it may hold ';'.
QString readValue(const QString& text, qsizetype& at) {
    if (at == text.size() || (text[at] != u'"' && text[at] != u'\'')) {
        const qsizetype from = at;
        return text.mid(from, passSemicolon(text, at) - from);
    }
    const QChar quote = text[at++];
    QString value;
    while (at < text.size()) {
        const QChar c = text[at++];
        if (c != quote) {
            value += c;
        } else if (at < text.size() && text[at] == quote) {
            value += quote;
            ++at;
        } else {
            break;
        }
    }
    passSemicolon(text, at);
    return value;
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString result;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype eq = text.indexOf(u'=', at);
        if (eq < 0)
            break;
        const qsizetype semicolon = text.indexOf(u';', at);
        if (semicolon >= 0 && semicolon < eq) {
            at = semicolon + 1; // a part without '='
            continue;
        }
        const QString key = text.mid(at, eq - at).trimmed();
        at = eq + 1;
        // The password is the last key and may itself hold ';'.
        if (key.compare(kPasswordKey, Qt::CaseInsensitive) == 0) {
            result.password = text.mid(at);
            if (result.password.endsWith(u';'))
                result.password.chop(1);
            break;
        }
        const QString value = readValue(text, at);
        if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            result.provider = value;
        else if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            result.dataSource = value;
        else if (key.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
            result.mode = value;
    }
    return result;
}

QString ConnectionString::build(const QString& dataSource, const QString& password) {
    QString source = dataSource;
    if (source.contains(u';') || source.startsWith(u'"') || source.startsWith(u'\''))
        source = u'"' + source.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + source +
           QStringLiteral(";Mode=Share Exclusive;") + kPasswordKey + u'=' + password + u';';
}

} // namespace platform::db
