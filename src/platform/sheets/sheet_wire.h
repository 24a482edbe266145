#pragma once

#include "platform/sheets/read_limits.h"
#include "platform/sheets/sheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::sheets {

// What the .xls reader's process hands back through its pipe: the sheet it
// read, or why it refused the file. Every count and text is length-prefixed,
// integers little-endian; no type names, so the program builds nothing the
// reader chose. Each text crosses once, in a table before the cells that
// name it by its place there: a workbook whose cells share one long text
// costs the program that text once, however many cells show it.
QByteArray encodeSheet(const Sheet& sheet);
QByteArray encodeRefusal(const QString& reason);

// Takes an answer apart as it comes, so the program holds the sheet it
// builds and never the whole answer beside it. Throws SheetError as soon as
// the bytes can be no answer (a reader gone wrong may send anything) or go
// past the limits or the grid.
class SheetDecoder {
public:
    explicit SheetDecoder(const ReadLimits& limits);

    void feed(QByteArrayView bytes);
    // The sheet, once the whole answer came; throws the reader's refusal,
    // and SheetError for an answer cut short.
    Sheet finish();

private:
    enum class Stage { Kind, Reason, Name, TextCount, Texts, CellCount, Cells, Done };
    class Reader;

    void takeNext(Reader& in);
    Cell takeCell(Reader& in) const;

    ReadLimits m_limits;
    QByteArray m_pending; // bytes of the next item, not yet whole
    Stage m_stage = Stage::Kind;
    QString m_name;
    QString m_reason;
    quint32 m_textCount = 0;
    QStringList m_texts;
    quint32 m_cellCount = 0;
    std::vector<Sheet::Entry> m_entries;
};

// A whole answer at once.
Sheet decodeSheet(QByteArrayView bytes, const ReadLimits& limits);

} // namespace platform::sheets
