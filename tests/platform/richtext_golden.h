#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

class QImage;
class QTextDocument;

namespace richtext_test {

// One document with every format the format bar makes: Chinese and Latin
// text, fonts, sizes, bold, italic, underline, colours, super- and
// subscript, every alignment, indents and spacing, a bullet and a numbered
// list, a picture and a table with merged cells.
void buildGolden(QTextDocument& doc);
// A small PNG picture.
QByteArray picturePng(int w, int h);
// The bytes of `image` as a PNG file.
QByteArray png(const QImage& image);
// What a reader should keep of a document, one line per paragraph, run,
// picture and cell, so two documents compare by their formats.
std::string describe(const QTextDocument& doc);
// A fixture under tests/platform/data_数据/.
QByteArray fixture(const QString& name);
QString fixturePath(const QString& name);

} // namespace richtext_test
