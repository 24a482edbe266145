/*
 * Gives the build time from the program file's last-written time and builds the banner widget. The
 * banner is a fixed-height box styled by its object name, holding the bold title, an optional logo
 * and the caller's build label at the bottom right.
 */
#include "core/product_banner.h"

#include "core/product_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace core {

QString programBuildTime() {
    // A copied or touched program file shows the time it was last written, not when it was built.
    const QDateTime written = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return written.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

QWidget* productBanner(QWidget* parent, QLabel* build, QLabel* logo) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("banner"));
    box->setFixedHeight(74);
    box->setStyleSheet(QStringLiteral(
        "#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4f86, "
        "stop:1 #3fa7c9); } QLabel { color: white; background: transparent; }"));
    auto* title = new QLabel(kApplicationTitle, box);
    QFont big = title->font();
    big.setPointSize(20);
    big.setBold(true);
    title->setFont(big);
    auto* words = new QVBoxLayout;
    words->addWidget(title);
    // Adding build, and logo when given, to the box's layouts makes them children of box, so the
    // box deletes them with itself.
    words->addWidget(build, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(18, 8, 12, 6);
    if (logo)
        layout->addWidget(logo, 0, Qt::AlignVCenter);
    layout->addLayout(words, 1);
    return box;
}

} // namespace core
