#include "platform/db/connection_string.h"

#include <QStringList>

namespace platform::db {

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString result;
    // Values are taken up to the next ';' except the password, which is the
    // last key and may itself hold a ';'.
    const QString passwordKey = QStringLiteral("Jet OLEDB:Database Password=");
    QString head = text;
    const int at = text.indexOf(passwordKey, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        QString password = text.mid(at + passwordKey.size());
        if (password.endsWith(QLatin1Char(';')))
            password.chop(1);
        result.password = password;
        head = text.left(at);
    }
    for (const QString& pair : head.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = pair.left(eq).trimmed();
        const QString value = pair.mid(eq + 1);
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
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dataSource +
           QStringLiteral(";Mode=Share Exclusive;Jet OLEDB:Database Password=") + password +
           QLatin1Char(';');
}

} // namespace platform::db
