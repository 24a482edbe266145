#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// The number of pictures each page of a PDF file holds, as pdfimages lists
// them; empty when it cannot be run.
QVector<int> picturesPerPage(const QString& pdf);

// The pages of a PDF file drawn at `dpi` by pdftoppm; empty when it cannot be run.
QVector<QImage> drawnPages(const QString& pdf, int dpi);
