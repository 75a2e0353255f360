// The game's sound output: a Qt Multimedia audio sink on the default audio
// device. The device is looked up once; each clip gets a sink of its own
// (about 2 ms on PulseAudio): restarting one sink after stop() lost clips.
// Where no audio device exists (or on the offscreen platform of tests) it
// plays nothing and says nothing.
#pragma once

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <memory>

#include "sound/sound_player.h"

namespace rummy {

class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT

  public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    bool start(const std::int16_t* samples, std::size_t count) override;
    void stop() override;
    bool hasDevice() const { return !device_.isNull(); }

  private:
    void stateChanged(QAudio::State state);

    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QByteArray data_;
    QBuffer buffer_;
    bool playing_ = false;
};

}  // namespace rummy
