#pragma once

#include <QString>

class QWidget;

// Types `text` key by key, as a keyboard whose keys give those characters;
// QTest::keyClicks takes only ASCII.
void typeText(QWidget* widget, const QString& text);
