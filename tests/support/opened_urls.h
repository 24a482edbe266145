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
            return true;
        });
    }
    ~OpenedUrls() { platform::Shell::setOpener(nullptr); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;
};
