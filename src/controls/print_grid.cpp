#include "controls/print_grid.h"

#include "controls/cjk_font.h"
#include "controls/db_grid_ten.h"
#include "controls/printer_choice.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/locale.h"
#include "platform/print_output.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>

#include <cmath>
#include <memory>
#include <vector>

namespace controls {

namespace {

struct PrintedColumn {
    int field;
    QString title;
    Qt::Alignment titleAlignment;
    Qt::Alignment alignment;
    int width;
};

// The columns that show a field the query holds, hidden ones included.
QVector<PrintedColumn> printedColumns(const DBGridTen& grid, const platform::db::Query& rows) {
    QVector<PrintedColumn> printed;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const GridColumn& column = grid.column(i);
        const int field = column.fieldName.isEmpty() ? -1 : rows.fieldIndex(column.fieldName);
        if (field < 0)
            continue;
        const QString title =
            grid.queryModel()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        printed.append(
            {field, title, column.titleAlignment, column.alignment, qMax(0, column.width)});
    }
    return printed;
}

// Arial, or the system's stand-in for it, for Latin text and digits, and the
// CJK face for Chinese: a CJK face's own Latin glyphs lose their characters
// in a PDF's text.
QFont arial(int pointSize, bool bold) {
    QFont font = cjkFont(QFontInfo(QFont(QStringLiteral("Arial"))).family(), pointSize);
    font.setBold(bold);
    return font;
}

// A left-aligned text in lines of its column's width: broken between words,
// and inside a word longer than the column.
std::unique_ptr<QTextLayout> wrapText(QString text, const QFont& font, QPaintDevice* device,
                                      int width) {
    text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

QString firstLine(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    const qsizetype end = text.indexOf(lineBreak);
    return end < 0 ? text : text.left(end);
}

// One record as it will print: each column's text, wrapped for a
// left-aligned column and otherwise kept to its first line, and the height
// of the row. A row taller than a page prints in parts, page after page;
// `printed` counts the wrapped lines of each column that earlier parts held.
struct RowLayout {
    std::vector<std::unique_ptr<QTextLayout>> wrapped;
    QStringList lines;
    int height = 0;
    std::vector<int> printed;
    bool begun = false;
};

// The height of the lines `from` to `to` (not included) of a wrapped text.
qreal linesHeight(const QTextLayout& text, int from, int to) {
    if (from >= to)
        return 0;
    const QTextLine last = text.lineAt(to - 1);
    return last.y() + last.height() - text.lineAt(from).y();
}

// One print job, from the start of the printer's job to its end.
class PrintJob {
public:
    PrintJob(const TPrintGrid& settings, QPrinter& printer, const QString& title)
        : m_settings(settings), m_grid(*settings.DBGrid), m_printer(printer), m_title(title) {}

    int run();
    // The page the table's last row lies on, when the job got as far; 0
    // when the table has no row or the job could not start.
    int lastPage() const { return m_failed ? 0 : m_lastPage; }

private:
    void prepare();
    bool BeginPrinting();
    void printRows();
    int PrintableWidth() const {
        return m_page.width() - m_settings.LeftMargin - m_settings.RightMargin;
    }
    QRect LineRect(int left, int top, int height) const {
        return QRect(left, top, PrintableWidth(), height);
    }
    int footerTop() const { return m_page.height() - m_settings.BottomMargin; }
    int bandHeight() const { return 2 * m_settings.VertGap + m_lineHeight; }
    bool pageInRange() const {
        return m_settings.FromPage <= m_currentPage && m_currentPage <= m_settings.EndPage;
    }
    int columnLeft(int k) const {
        return m_settings.LeftMargin + m_positions[k] + m_settings.HorizGap;
    }
    int columnWidth(int k) const {
        return qMax(1, m_positions[k + 1] - m_positions[k] - 2 * m_settings.HorizGap);
    }
    bool PrintPageHeader();
    void PrintColumnHeaders(bool draw);
    RowLayout layoutRow();
    bool printWholeRow(RowLayout& row);
    bool PrintRow(RowLayout& row);
    bool PageFull() const {
        return 2 * m_lineHeight + m_currentY + 2 * m_settings.VertGap >= footerTop();
    }
    void NextPage() {
        m_rowsOnPage = 0;
        ++m_currentPage;
    }
    bool pastEndPage() const { return m_settings.EndPage < m_currentPage; }

    const TPrintGrid& m_settings;
    const DBGridTen& m_grid;
    QPrinter& m_printer;
    QString m_title;
    // Outlives the painter, which may still be drawing on it when a job fails.
    std::unique_ptr<platform::PrintOutput> m_output;
    QPainter m_painter;
    QRect m_page;
    QVector<PrintedColumn> m_columns;
    QVector<int> m_positions;
    platform::db::Query* m_rows = nullptr;
    int m_currentY = 0;
    // Where the rows of a page begin, below its headers.
    int m_bodyTop = 0;
    int m_lineHeight = 0;
    int m_rowsOnPage = 0;
    int m_currentPage = 1;
    int m_lastPage = 0;
    int m_sheets = 0;
    bool m_started = false;
    bool m_failed = false;
};

// The pages are laid out before the job starts, which it does only when a
// page has something to show.
void PrintJob::prepare() {
    m_printer.setPageOrientation(m_settings.Orientation == TPrinterOrientation::poPortrait
                                     ? QPageLayout::Portrait
                                     : QPageLayout::Landscape);
    m_printer.setDocName(m_title);
    m_output = std::make_unique<platform::PrintOutput>(m_printer);
    m_page = m_output->pageRect();
    m_lineHeight = QFontMetrics(m_settings.LinesFont, &m_printer).height();
}

bool PrintJob::BeginPrinting() {
    m_started = m_output->begin(m_painter);
    m_failed = !m_started;
    if (m_started)
        m_painter.setFont(m_settings.LinesFont);
    return m_started;
}

int PrintJob::run() {
    prepare();
    printRows();
    // A table without rows starts and ends its job all the same; pages all
    // past the range start none.
    if (!m_started && (m_failed || m_lastPage > 0 || !BeginPrinting()))
        return 0;
    if (!m_output->end(m_painter))
        throw platform::db::Error(m_output->error());
    return m_sheets;
}

void PrintJob::printRows() {
    m_rows = m_grid.query();
    if (!m_rows || !m_rows->isActive())
        return;
    m_columns = printedColumns(m_grid, *m_rows);
    QVector<int> widths;
    for (const PrintedColumn& column : m_columns)
        widths.append(column.width);
    m_positions = TPrintGrid::columnPositions(widths, PrintableWidth());

    // Put back, also when the job fails, what the job changed.
    const platform::db::Bookmark current = m_rows->bookmark();
    m_rows->disableControls();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        PrintJob& job;
        const platform::db::Bookmark& current;
        ~Restore() {
            job.m_rows->enableControls();
            QGuiApplication::restoreOverrideCursor();
            job.m_rows->gotoBookmark(current);
        }
    } restore{*this, current};

    for (m_rows->first(); !m_rows->eof();) {
        RowLayout row = layoutRow();
        // A row that would run into the footer starts the next page when a
        // page holds it whole; a taller one begins where it is and goes on
        // over the pages it needs.
        if (m_rowsOnPage > 0 && m_currentY + row.height > footerTop() &&
            m_bodyTop + row.height <= footerTop()) {
            NextPage();
            if (pastEndPage())
                break;
        }
        if (!printWholeRow(row))
            break;
        m_rows->next();
        if (PageFull()) {
            NextPage();
            if (pastEndPage())
                break;
        }
    }
}

// False when the job could not start.
bool PrintJob::PrintPageHeader() {
    // Pages before the range are laid out but not drawn, so that the page
    // numbers and the rows on each page come out as in the whole table. A
    // sheet is started only when a page has something to show.
    const bool draw = pageInRange();
    if (draw && !m_started && !BeginPrinting())
        return false;
    if (draw && m_sheets++ > 0)
        m_output->device().newPage();
    const QRect title = LineRect(m_settings.LeftMargin, m_settings.TopMargin, bandHeight());
    const QRect footer = LineRect(m_settings.LeftMargin, footerTop(), bandHeight());
    if (draw) {
        m_painter.save();
        m_painter.setFont(m_settings.TitleFont);
        const QString date =
            platform::programLocale().toString(QDate::currentDate(), QStringLiteral("yyyy MMM d"));
        const int oneLine = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        m_painter.drawText(title, Qt::AlignRight | oneLine, date);
        m_painter.drawText(title, Qt::AlignLeft | oneLine, m_title);
        m_painter.setPen(QPen(Qt::black, 10));
        m_painter.drawLine(title.left(), title.top() + title.height(), title.left() + title.width(),
                           title.top() + title.height());
        m_painter.drawText(footer, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
                           m_settings.PageNumberLabel + QString::number(m_currentPage));
        m_painter.setPen(QPen(Qt::black, 5));
        m_painter.drawLine(footer.left(), footer.top(), footer.left() + footer.width(),
                           footer.top());
        m_painter.restore();
    }
    m_currentY = title.top() + title.height();
    if (!m_grid.horizontalHeader()->isHidden())
        PrintColumnHeaders(draw);
    m_bodyTop = m_currentY;
    return true;
}

void PrintJob::PrintColumnHeaders(bool draw) {
    const int top = m_currentY + 2 * m_settings.VertGap;
    const int bottom = top + m_lineHeight + 2 * m_settings.VertGap;
    if (draw) {
        m_painter.save();
        m_painter.setFont(m_settings.ColHeaderFont);
        for (int k = 0; k < m_columns.size(); ++k)
            m_painter.drawText(QRect(columnLeft(k), top, columnWidth(k), bottom - top),
                               m_columns[k].titleAlignment | Qt::AlignVCenter | Qt::TextSingleLine,
                               m_columns[k].title);
        m_painter.drawLine(m_settings.LeftMargin, bottom, m_settings.LeftMargin + PrintableWidth(),
                           bottom);
        m_painter.restore();
    }
    m_currentY = bottom;
}

RowLayout PrintJob::layoutRow() {
    // Only left-aligned texts make a row taller than one line.
    RowLayout row;
    int bottom = m_lineHeight;
    for (int k = 0; k < m_columns.size(); ++k) {
        const QString text = m_rows->field(m_columns[k].field).displayText();
        if (m_columns[k].alignment & Qt::AlignLeft) {
            row.wrapped.push_back(
                wrapText(text, m_settings.LinesFont, &m_output->device(), columnWidth(k)));
            row.lines << QString();
            const int height = qCeil(row.wrapped.back()->boundingRect().height());
            bottom = qMax(bottom, m_settings.VertGap + height);
        } else {
            row.wrapped.push_back(nullptr);
            row.lines << firstLine(text);
        }
    }
    row.height = bottom + m_settings.VertGap;
    row.printed.assign(m_columns.size(), 0);
    return row;
}

// The row's parts on as many pages as it needs, each page with its headers;
// false when the job stops within it: it could not start, or the row goes on
// past the last page of the range.
bool PrintJob::printWholeRow(RowLayout& row) {
    for (;;) {
        if (m_rowsOnPage == 0 && !PrintPageHeader())
            return false;
        const bool whole = PrintRow(row);
        m_lastPage = m_currentPage;
        ++m_rowsOnPage;
        if (whole)
            return true;
        NextPage();
        if (pastEndPage())
            return false;
    }
}

// Prints the row, or as much of it as the page has room for, each wrapped
// text up to its last whole line that fits; true when the row is done.
bool PrintJob::PrintRow(RowLayout& row) {
    const int rowTop = m_currentY;
    const int top = rowTop + m_settings.VertGap;
    const qreal room = footerTop() - m_settings.VertGap - top;
    // A page's first part takes a line of each text in any case, so that
    // every part moves the row on.
    const bool firstOnPage = m_rowsOnPage == 0;
    std::vector<int> from = row.printed;
    qreal textHeight = 0;
    bool whole = true;
    for (int k = 0; k < m_columns.size(); ++k) {
        const QTextLayout* wrapped = row.wrapped[k].get();
        if (!wrapped)
            continue;
        int& to = row.printed[k];
        while (to < wrapped->lineCount() &&
               (linesHeight(*wrapped, from[k], to + 1) <= room || (to == from[k] && firstOnPage)))
            ++to;
        textHeight = qMax(textHeight, linesHeight(*wrapped, from[k], to));
        whole = whole && to == wrapped->lineCount();
    }
    const bool firstPart = !row.begun;
    row.begun = true;
    const int rowBottom =
        rowTop + qMax(m_lineHeight, m_settings.VertGap + qCeil(textHeight)) + m_settings.VertGap;
    m_currentY = rowBottom;
    if (!pageInRange())
        return whole;
    m_painter.save();
    m_painter.setFont(m_settings.LinesFont);
    for (int k = 0; k < m_columns.size(); ++k) {
        if (const QTextLayout* wrapped = row.wrapped[k].get()) {
            if (from[k] == row.printed[k])
                continue;
            const QPointF at(columnLeft(k), top - wrapped->lineAt(from[k]).y());
            for (int i = from[k]; i < row.printed[k]; ++i)
                wrapped->lineAt(i).draw(&m_painter, at);
        } else if (firstPart) {
            m_painter.drawText(QRect(columnLeft(k), top, columnWidth(k), m_lineHeight),
                               int(m_columns[k].alignment & Qt::AlignHorizontal_Mask) |
                                   Qt::AlignTop | Qt::TextSingleLine,
                               row.lines[k]);
        }
    }
    if (m_settings.RowLines)
        m_painter.drawLine(m_settings.LeftMargin, rowBottom,
                           m_settings.LeftMargin + PrintableWidth(), rowBottom);
    if (m_settings.ColLines)
        for (int j = 1; j < m_columns.size(); ++j)
            m_painter.drawLine(m_settings.LeftMargin + m_positions[j], rowTop,
                               m_settings.LeftMargin + m_positions[j], rowBottom);
    m_painter.restore();
    return whole;
}

} // namespace

TPrintGrid::TPrintGrid()
    : ColHeaderFont(arial(10, true)), TitleFont(arial(12, true)), LinesFont(arial(9, false)) {
}

QVector<int> TPrintGrid::columnPositions(const QVector<int>& widths, int printableWidth) {
    // The printer's resolution, by which the screen widths would be scaled
    // first, cancels out of the proportion.
    QVector<qint64> edges{0};
    for (int width : widths)
        edges.append(edges.last() + width);
    const qint64 total = edges.last();
    QVector<int> positions;
    for (int i = 0; i < edges.size(); ++i) {
        const double share = total > 0
                                 ? double(printableWidth) / double(total) * double(edges[i])
                                 : double(printableWidth) * i / qMax(qsizetype(1), widths.size());
        positions.append(int(std::nearbyint(share)));
    }
    return positions;
}

int TPrintGrid::Print(const QString& title, QPrinter& printer) {
    if (!DBGrid)
        throw platform::db::Error(QStringLiteral("Error: FDBGrid Not Assigned."));
    m_lastPage = 0;
    PrintJob job(*this, printer, title);
    const int sheets = job.run();
    m_lastPage = job.lastPage();
    return sheets;
}

int TPrintGrid::PrintWithDialog(const QString& title, QPrinter& printer, QWidget* parent) {
    FromPage = 1;
    EndPage = 1000;
    // Every job starts on every page: the printer keeps the range the job
    // before chose, where the dialog would show it again, folded away.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(FromPage, EndPage);
    if (!choosePrinter(printer, PrinterChoice::Ask, title, parent, EndPage))
        return 0;
    Orientation = printer.pageLayout().orientation() == QPageLayout::Portrait
                      ? TPrinterOrientation::poPortrait
                      : TPrinterOrientation::poLandscape;
    if (printer.printRange() == QPrinter::PageRange) {
        FromPage = printer.fromPage();
        EndPage = printer.toPage();
    }
    const int sheets = Print(title, printer);
    if (m_lastPage > 0 && FromPage > m_lastPage)
        platform::ui::Dialogs::message(
            parent, QStringLiteral("表格共有 %1 页，所选的第 %2 至 %3 页不在其中，没有打印。")
                        .arg(m_lastPage)
                        .arg(FromPage)
                        .arg(EndPage));
    return sheets;
}

} // namespace controls
