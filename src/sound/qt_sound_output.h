// The game's sound output: Qt Multimedia's audio sink on the default audio
// device, opened once and kept for every clip. Where no audio device exists
// (or on the offscreen platform of tests and demos) it plays nothing and
// says nothing.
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
