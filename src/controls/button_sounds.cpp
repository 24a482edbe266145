/*
 * Gives the process one sound player, parented to the application object, whose two effects load
 * from this library's embedded wav resources.
 */
#include "controls/button_sounds.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

// Resources of a static library must be pulled in by name.
static void initButtonSoundResources() {
    Q_INIT_RESOURCE(kvx_dyna_buton);
}

namespace controls {

namespace {

QSoundEffect* makeEffect(QObject* owner, const QString& name) {
    auto* effect = new QSoundEffect(owner);
    effect->setSource(QUrl(QStringLiteral("qrc:/controls/%1.wav").arg(name)));
    return effect;
}

} // namespace

ButtonSounds& ButtonSounds::instance() {
    static ButtonSounds* sounds = new ButtonSounds;
    return *sounds;
}

ButtonSounds::ButtonSounds() : QObject(QCoreApplication::instance()) {
    initButtonSoundResources();
    // Without any audio output both effects stay null, so hasAudio() is false and play() only
    // emits played.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    m_hover = makeEffect(this, QStringLiteral("SOUND1"));
    m_press = makeEffect(this, QStringLiteral("SOUND2"));
}

void ButtonSounds::play(Sound sound) {
    emit played(sound);
    // The signal goes out before the effect plays, whether or not there is an effect.
    if (QSoundEffect* effect = sound == Hover ? m_hover : m_press)
        effect->play();
}

} // namespace controls
