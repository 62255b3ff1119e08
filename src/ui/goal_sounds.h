#pragma once

#include "live/live_pages.h"

#include <QByteArray>
#include <QObject>

#include <array>

class QSoundEffect;

// Plays the short sound of a goal. Without an audio output the program stays silent: nothing
// is loaded and nothing is reported. Windows plays through its own sound API (PlaySoundW),
// elsewhere Qt Multimedia plays.
class GoalSounds : public QObject
{
    Q_OBJECT

public:
    explicit GoalSounds(QObject *parent = nullptr);
    ~GoalSounds() override;

    void play(GoalSound sound);
    // Whether a device to play on was found (looked for at the first sound).
    bool audible();
    // The WAV resource of a sound, as both sound APIs take it.
    static const char *resource(GoalSound sound);

private:
#ifdef Q_OS_WIN
    // The system reads a sound from this memory while it plays, so it lives as long as we do.
    std::array<QByteArray, 4> waves;
#else
    std::array<QSoundEffect *, 4> effects{};
#endif
    bool looked = false;
    bool hasOutput = false;
};
