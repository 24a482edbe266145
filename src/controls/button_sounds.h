#pragma once

#include <QObject>

class QSoundEffect;

namespace controls {

// The two button sounds of the program, loaded once for the whole process and
// played without blocking. Where the machine has no audio output they stay
// silent: asking for one is never an error.
class ButtonSounds : public QObject {
    Q_OBJECT
public:
    enum Sound { Hover, Press }; // "SOUND1" and "SOUND2"
    Q_ENUM(Sound)

    static ButtonSounds& instance();

    void play(Sound sound);
    bool hasAudio() const { return m_hover != nullptr; }

signals:
    // Every request, heard or not.
    void played(controls::ButtonSounds::Sound sound);

private:
    ButtonSounds();

    QSoundEffect* m_hover = nullptr;
    QSoundEffect* m_press = nullptr;
};

} // namespace controls
