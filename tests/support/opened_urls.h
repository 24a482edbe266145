#pragma once

#include "platform/shell.h"

#include <QList>
#include <QUrl>

// What the program handed to the desktop to open while this lives; nothing
// is really opened.
struct OpenedUrls : QList<QUrl> {
    OpenedUrls() {
        platform::Shell::setOpener([this](const QUrl& url) {
            append(url);
            return opens;
        });
    }
    ~OpenedUrls() { platform::Shell::setOpener(nullptr); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

    // Whether the desktop has a program for what it is handed.
    bool opens = true;
};
