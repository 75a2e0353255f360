#include "sound/qt_sound_output.h"

#include <QAudioFormat>
#include <QGuiApplication>
#include <QMediaDevices>

#include "sound/clip_table.h"

namespace rummy {

namespace {

// Looking for the audio server where there is none makes Qt's back end warn
// on standard error; the game stays quiet about a missing device.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

QAudioDevice findDevice() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return {};
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(previous);
    return device;
}

}  // namespace

QtSoundOutput::QtSoundOutput() : device_(findDevice()) {}

QtSoundOutput::~QtSoundOutput() {
    stop();
}

bool QtSoundOutput::start(const std::int16_t* samples, std::size_t count) {
    if (device_.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(kSoundRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device_.isFormatSupported(format)) {
        device_ = QAudioDevice();
        return false;
    }
    stop();
    sink_ = std::make_unique<QAudioSink>(device_, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtSoundOutput::stateChanged);
    // The samples stay in the sound files' memory while they play.
    data_ = QByteArray::fromRawData(reinterpret_cast<const char*>(samples),
                                    static_cast<qsizetype>(count * sizeof(std::int16_t)));
    buffer_.setBuffer(&data_);
    buffer_.open(QIODevice::ReadOnly);
    playing_ = true;
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError && sink_->state() == QAudio::StoppedState) {
        playing_ = false;
        return false;
    }
    return true;
}

void QtSoundOutput::stop() {
    playing_ = false;
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        sink_.reset();
    }
    buffer_.close();
}

void QtSoundOutput::stateChanged(QAudio::State state) {
    // Idle: the clip has been played out; Stopped: stopped or failed.
    if (!playing_ || state == QAudio::ActiveState) return;
    playing_ = false;
    if (finished) finished();
}

}  // namespace rummy
