#include "ui/goal_sounds.h"

#ifdef Q_OS_WIN
#include <QFile>

#include <windows.h>

#include <mmsystem.h>
#else
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#endif

GoalSounds::GoalSounds(QObject *parent) : QObject(parent) {}

const char *GoalSounds::resource(GoalSound sound)
{
    static const char *const files[] = {":/sounds/goal_home.wav", ":/sounds/goal_away.wav",
                                        ":/sounds/goal_us.wav", ":/sounds/goal_them.wav"};
    return files[std::size_t(sound)];
}

#ifdef Q_OS_WIN

GoalSounds::~GoalSounds()
{
    // The sound playing may read from memory about to be freed.
    if (hasOutput)
        PlaySoundW(nullptr, nullptr, 0);
}

bool GoalSounds::audible()
{
    if (!looked) {
        looked = true;
        hasOutput = waveOutGetNumDevs() > 0;
    }
    return hasOutput;
}

void GoalSounds::play(GoalSound sound)
{
    if (!audible())
        return;
    QByteArray &wave = waves[std::size_t(sound)];
    if (wave.isEmpty()) {
        QFile file(QString::fromLatin1(resource(sound)));
        if (!file.open(QIODevice::ReadOnly))
            return;
        wave = file.readAll();
    }
    // Asynchronous, and a sound still playing from the goal before gives way to this one.
    PlaySoundW(reinterpret_cast<LPCWSTR>(wave.constData()), nullptr,
               SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

#else

GoalSounds::~GoalSounds() = default;

bool GoalSounds::audible()
{
    if (!looked) {
        looked = true;
        hasOutput = !QMediaDevices::audioOutputs().isEmpty();
    }
    return hasOutput;
}

void GoalSounds::play(GoalSound sound)
{
    if (!audible())
        return;
    const auto index = std::size_t(sound);
    QSoundEffect *&effect = effects[index];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + QString::fromLatin1(resource(sound))));
    }
    // A sound still playing from the goal before starts again.
    effect->stop();
    effect->play();
}

#endif
