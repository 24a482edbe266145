#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QVector>

class QPrinter;
class QWidget;

namespace controls {

class DBGridTen;

enum class TPrinterOrientation { poPortrait, poLandscape };

// Prints the records of a grid as a table: one printed row per record, the
// grid's columns that show a field as printed columns sharing the page width
// in proportion to their widths on screen, and on every page a title band
// with the job title and the date, the column titles and a footer with the
// page number. A row taller than a page goes on over the next pages. Margins and gaps are in
// printer pixels, sized for a printer of about 600 dots per inch.
class TPrintGrid {
public:
    TPrintGrid();

    int LeftMargin = 30;
    int TopMargin = 60;
    int RightMargin = 30;
    int BottomMargin = 110;
    QFont ColHeaderFont;
    QFont TitleFont;
    // Its height sets the height of every band.
    QFont LinesFont;
    QPointer<DBGridTen> DBGrid;
    TPrinterOrientation Orientation = TPrinterOrientation::poLandscape;
    // The pages drawn, counted as the whole table would be laid out; page
    // FromPage comes out on the first sheet.
    int FromPage = 1;
    int EndPage = 1000;
    bool ColLines = true;
    bool RowLines = true;
    int HorizGap = 10;
    int VertGap = 10;
    QString PageNumberLabel = QStringLiteral("Page: ");

    // Prints every record of the grid's query under the job title `title`
    // and gives back the number of sheets printed; a table whose pages all
    // lie before FromPage starts no job. The query keeps its current record. Throws
    // platform::db::Error when no grid is set, and when the file printed to cannot be written,
    // which then stays as it was.
    int Print(const QString& title, QPrinter& printer);
    // Asks for printer, orientation and page range through the print dialog,
    // each job starting on every page, then prints; 0 when the dialog is
    // cancelled. Pages all past the table's last page are told in a
    // message, and nothing is printed.
    int PrintWithDialog(const QString& title, QPrinter& printer, QWidget* parent = nullptr);

    // The edges of the printed columns across the printable width, from 0 to
    // `printableWidth`, in proportion to the columns' screen widths; columns
    // that are all 0 wide share the width equally.
    static QVector<int> columnPositions(const QVector<int>& widths, int printableWidth);

private:
    // The page the last job laid the table's last row on; 0 for no row.
    int m_lastPage = 0;
};

} // namespace controls
