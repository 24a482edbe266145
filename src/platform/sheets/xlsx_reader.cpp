#include "xlsx_reader.h"

#include "platform/sheets/cell_reference.h"
#include "platform/sheets/escaped_text.h"
#include "platform/sheets/number_format.h"
#include "platform/sheets/serial_date.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/xml_bounds.h"
#include "platform/sheets/zip_package.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace platform::sheets {

using namespace Qt::Literals::StringLiterals;

namespace {

// Relationships, number formats and cell styles a part may list: far above
// what any spreadsheet writes (Excel stops at 64,000 styles).
constexpr qsizetype maxListEntries = 65536;

SheetError damaged(const QString& why) {
    return SheetError(QStringLiteral("工作簿已损坏：%1").arg(why));
}

void checkListRoom(qsizetype entries, const QString& part) {
    if (entries >= maxListEntries)
        throw damaged(QStringLiteral("“%1”中的条目过多。").arg(part));
}

// The parser's own text is English, and no part of ours.
QString xmlError(QXmlStreamReader::Error error) {
    switch (error) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("XML 文档意外结束。");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("XML 中有不应出现的元素。");
    case QXmlStreamReader::NotWellFormedError:
    case QXmlStreamReader::CustomError:
    case QXmlStreamReader::NoError:
        break;
    }
    return QStringLiteral("XML 格式不正确（标记不配对、字符无效或多出内容）。");
}

SheetError damagedAt(const QString& part, qint64 line, const QString& why) {
    return damaged(QStringLiteral("“%1”第 %2 行：%3").arg(part).arg(line).arg(why));
}

// Runs onStart on every start element of the named part; false when the
// package has no such part. Throws when the part turns out damaged.
template <typename OnStart> bool readPart(ZipPackage& zip, const QString& name, OnStart onStart) {
    const std::unique_ptr<ZipPart> part = zip.open(name);
    if (!part)
        return false;
    XmlBoundsCheck bounded(*part);
    const auto checkBounds = [&] {
        if (!bounded.failure().isEmpty())
            throw damagedAt(name, bounded.failureLine(), bounded.failure());
    };
    QXmlStreamReader xml(&bounded);
    try {
        while (!xml.atEnd()) {
            // The package's parts never declare a document type: refusing
            // one keeps entity expansion out.
            if (xml.readNext() == QXmlStreamReader::DTD)
                throw damaged(QStringLiteral("“%1”带有文档类型定义。").arg(name));
            if (xml.isStartElement())
                onStart(xml);
        }
    } catch (const SheetError&) {
        // What the parser saw cut short at a bound may look damaged too.
        checkBounds();
        throw;
    }
    checkBounds();
    // Reading on to the end proves the part's checksum.
    char rest[4096];
    while (!xml.hasError() && part->read(rest, sizeof rest) > 0) {
    }
    if (!part->failure().isEmpty())
        throw SheetError(part->failure());
    if (xml.hasError())
        throw damagedAt(name, xml.lineNumber(), xmlError(xml.error()));
    return true;
}

struct Relationship {
    QString type;
    QString target; // the part's name in the package; empty when outside it
};
using Relationships = QHash<QString, Relationship>;

QString directoryOf(const QString& part) {
    return part.left(part.lastIndexOf(u'/') + 1);
}

QString resolveTarget(const QString& source, const QString& target) {
    const QString path =
        QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : directoryOf(source) + target);
    return path.startsWith(u"..") || path.startsWith(u'/') ? QString() : path;
}

// The relationships of a part (of the package itself for an empty source).
Relationships readRelationships(ZipPackage& zip, const QString& source) {
    const QString name = directoryOf(source) + QStringLiteral("_rels/") +
                         source.mid(source.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
    Relationships rels;
    readPart(zip, name, [&](QXmlStreamReader& xml) {
        if (xml.name() != u"Relationship")
            return;
        checkListRoom(rels.size(), name);
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value("TargetMode"_L1) != u"External")
            rels.insert(a.value("Id"_L1).toString(),
                        {a.value("Type"_L1).toString(),
                         resolveTarget(source, a.value("Target"_L1).toString())});
    });
    return rels;
}

// The target of the first relationship whose type ends in `kind`
// ("/styles"); the transitional and the strict format differ only before it.
QString targetOfKind(const Relationships& rels, QStringView kind) {
    for (const Relationship& r : rels)
        if (r.type.endsWith(kind))
            return r.target;
    return {};
}

struct WorkbookPart {
    QString sheetName;
    QString sheetPart;
    bool date1904 = false;
};

// The relationship id of an element: its one attribute named "id" that
// carries a namespace.
QString relationshipId(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

WorkbookPart readWorkbookPart(ZipPackage& zip, const QString& name, const Relationships& rels) {
    WorkbookPart workbook;
    const bool found = readPart(zip, name, [&](QXmlStreamReader& xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const QStringView date1904 = a.value("date1904"_L1);
            workbook.date1904 = date1904 == u"1" || date1904 == u"true";
        } else if (xml.name() == u"sheet" && workbook.sheetPart.isEmpty()) {
            // Chart sheets do not count: the first sheet is the first
            // worksheet.
            const Relationship r = rels.value(relationshipId(a));
            if (r.type.endsWith(u"/worksheet")) {
                workbook.sheetName = a.value("name"_L1).toString();
                workbook.sheetPart = r.target;
            }
        }
    });
    if (!found)
        throw SheetError::notWorkbook();
    return workbook;
}

// For each cell style, whether it shows its number as a date.
std::vector<bool> readDateStyles(ZipPackage& zip, const QString& name) {
    QHash<int, bool> customIsDate;
    std::vector<int> styleFormats;
    readPart(zip, name, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"numFmts") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"numFmt") {
                    checkListRoom(customIsDate.size(), name);
                    const QXmlStreamAttributes a = xml.attributes();
                    customIsDate.insert(a.value("numFmtId"_L1).toInt(),
                                        isDateFormat(a.value("formatCode"_L1).toString()));
                }
                xml.skipCurrentElement();
            }
        } else if (xml.name() == u"cellXfs") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"xf") {
                    checkListRoom(qsizetype(styleFormats.size()), name);
                    styleFormats.push_back(xml.attributes().value("numFmtId"_L1).toInt());
                }
                xml.skipCurrentElement();
            }
        }
    });
    std::vector<bool> dates;
    dates.reserve(styleFormats.size());
    for (int id : styleFormats)
        dates.push_back(customIsDate.value(id, isBuiltInDateFormat(id)));
    return dates;
}

// The text of a string item (<si>, <is>): its <t>, or the <t> of each run.
// Phonetic guides (<rPh>) are not part of it.
QString readStringItem(QXmlStreamReader& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeEscapeSequences(text);
}

QStringList readSharedStrings(ZipPackage& zip, const QString& name, const ReadLimits& limits) {
    QStringList strings;
    readPart(zip, name, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"si") {
            limits.checkRoomForCell(strings.size());
            strings.append(readStringItem(xml));
        }
    });
    return strings;
}

// Reads the cells of a worksheet part into entries.
class SheetDataReader {
public:
    SheetDataReader(const WorkbookPart& workbook, const std::vector<bool>& dateStyles,
                    const QStringList& strings)
        : m_workbook(workbook), m_dateStyles(dateStyles), m_strings(strings) {}

    void read(QXmlStreamReader& xml, const ReadLimits& limits, std::vector<Sheet::Entry>& out) {
        int row = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            row = rowNumber(xml.attributes().value("r"_L1), row);
            int column = 0;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c") {
                    xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes a = xml.attributes();
                const CellPosition at = position(a.value("r"_L1), row, column);
                column = at.column;
                Cell cell = readCell(xml, a, at);
                if (cell.type != CellType::Empty) {
                    limits.checkRoomForCell(qint64(out.size()));
                    out.push_back({at.row, at.column, std::move(cell)});
                }
            }
        }
    }

private:
    // Row and cell positions may be left out: each then follows the one
    // before.
    int rowNumber(QStringView given, int previous) const {
        bool ok = true;
        const int row = given.isEmpty() ? previous + 1 : given.toInt(&ok);
        if (!ok || row < 1 || row > maxSheetRows)
            throw damaged(QStringLiteral("“%1”中%2：行号“%3”无效。")
                              .arg(m_workbook.sheetPart, sheetPlace(m_workbook.sheetName),
                                   given.isEmpty() ? QString::number(row) : given.toString()));
        return row;
    }

    CellPosition position(QStringView given, int row, int previousColumn) const {
        if (given.isEmpty() && previousColumn < maxSheetColumns)
            return {row, previousColumn + 1};
        if (const auto at = parseCellReference(given))
            return *at;
        throw damaged(QStringLiteral("“%1”中%2第 %3 行：单元格位置“%4”无效。")
                          .arg(m_workbook.sheetPart, sheetPlace(m_workbook.sheetName),
                               QString::number(row), given.toString()));
    }

    // The damage of one cell, named by its part, sheet, row and column.
    SheetError damagedCell(CellPosition at, const QString& why) const {
        return damaged(QStringLiteral("“%1”中%2%3：%4")
                           .arg(m_workbook.sheetPart, sheetPlace(m_workbook.sheetName),
                                cellPlace(at.row, at.column), why));
    }

    // Never evaluated: a formula saved without its result has no value here,
    // though a spreadsheet would compute and show one. Its reader names the
    // cell; the part is named here.
    Cell withoutResult(const QString& formula) const {
        // A message box shows the formula: a long one is cut.
        constexpr qsizetype shown = 40;
        const QString quoted = formula.size() > shown ? formula.left(shown) + u'…' : formula;
        return {CellType::Unreadable,
                QStringLiteral("“%1”中的").arg(m_workbook.sheetPart) +
                    (quoted.isEmpty() ? QStringLiteral("公式")
                                      : QStringLiteral("公式“%1”").arg(quoted)) +
                    QStringLiteral("没有保存计算结果，本程序不计算公式；请用电子表格程序打开并"
                                   "保存后再导入。")};
    }

    Cell readCell(QXmlStreamReader& xml, const QXmlStreamAttributes& a, CellPosition at) const {
        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        QString formula;
        bool hasFormula = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = readStringItem(xml);
                hasInline = true;
            } else if (xml.name() == u"f") {
                formula = xml.readElementText();
                hasFormula = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        const QStringView type = a.value("t"_L1);
        if (type == u"inlineStr")
            return hasInline ? Cell{CellType::Text, inlineText} : Cell{};
        // An empty text is a result; an empty number or logical value none.
        if (hasFormula && (!hasValue || (value.isEmpty() && type != u"str")))
            return withoutResult(formula);
        if (!hasValue)
            return {};
        if (type == u"s")
            return {CellType::Text, sharedString(value, at)};
        if (type == u"str")
            return {CellType::Text, value};
        if (type == u"e")
            return {CellType::Error, value};
        if (type == u"b") {
            if (value != u"0" && value != u"1" && value != u"true" && value != u"false")
                throw damagedCell(at, QStringLiteral("逻辑值“%1”无效。").arg(value));
            return {CellType::Bool, value == u"1" || value == u"true"};
        }
        if (type == u"d")
            return {CellType::Date, isoDate(value, at)};
        if (!type.isEmpty() && type != u"n")
            throw damagedCell(at, QStringLiteral("单元格类型“%1”未知。").arg(type.toString()));
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            throw damagedCell(at, QStringLiteral("数值“%1”无效。").arg(value));
        const qsizetype style = a.value("s"_L1).toInt();
        if (style >= 0 && style < qsizetype(m_dateStyles.size()) && m_dateStyles[size_t(style)])
            if (const auto when = fromSerial(number, m_workbook.date1904))
                return {CellType::Date, *when};
        return {CellType::Number, number};
    }

    QString sharedString(const QString& index, CellPosition at) const {
        bool ok = false;
        const qsizetype i = index.toInt(&ok);
        if (!ok || i < 0 || i >= m_strings.size())
            throw damagedCell(at, QStringLiteral("共享文字编号“%1”无效。").arg(index));
        return m_strings.at(i);
    }

    QDateTime isoDate(const QString& text, CellPosition at) const {
        const QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid())
            throw damagedCell(at, QStringLiteral("日期“%1”无效。").arg(text));
        return QDateTime(when.date(), when.time(), Qt::UTC);
    }

    const WorkbookPart& m_workbook;
    const std::vector<bool>& m_dateStyles;
    const QStringList& m_strings;
};

} // namespace

Sheet readXlsx(const QString& path, const ReadLimits& limits) {
    ZipPackage zip(path, limits.maxUnpackedBytes);
    const QString workbookName = targetOfKind(readRelationships(zip, {}), u"/officeDocument");
    if (workbookName.isEmpty())
        throw SheetError::notWorkbook();
    const Relationships rels = readRelationships(zip, workbookName);
    const WorkbookPart workbook = readWorkbookPart(zip, workbookName, rels);
    if (workbook.sheetPart.isEmpty())
        throw SheetError::noWorksheet();
    const std::vector<bool> dateStyles = readDateStyles(zip, targetOfKind(rels, u"/styles"));
    const QStringList strings =
        readSharedStrings(zip, targetOfKind(rels, u"/sharedStrings"), limits);

    std::vector<Sheet::Entry> entries;
    SheetDataReader cells(workbook, dateStyles, strings);
    const bool found = readPart(zip, workbook.sheetPart, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"sheetData")
            cells.read(xml, limits, entries);
    });
    if (!found)
        throw SheetError(QStringLiteral("工作簿中缺少工作表“%1”。").arg(workbook.sheetName));
    return Sheet(workbook.sheetName, std::move(entries));
}

} // namespace platform::sheets
