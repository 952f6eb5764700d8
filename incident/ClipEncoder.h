#pragma once

#include "common/Result.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwrContext;
struct SwsContext;

// Writes the clip: H.264 (libx264) pictures and AAC sound in an MP4. Pictures come as decoded,
// of any size, each with an overlay for its bottom left corner (OverlayBlend.h) and its time on
// the clip; sound as one continuous stream in PcmQueue's format (48 kHz, stereo, signed 16 bit).
class ClipEncoder {
public:
    static constexpr const char* Preset = "veryfast";

    ClipEncoder() = default;
    ~ClipEncoder();
    ClipEncoder(const ClipEncoder&) = delete;
    ClipEncoder& operator=(const ClipEncoder&) = delete;

    Result<void> Open(const QString& path, QSize size, double framesPerSecond);
    Result<void> AddPicture(const AVFrame& decoded, const QImage& overlay, qint64 clipUnits);
    // The last picture added, as encoded.
    const AVFrame& LastPicture() const { return *m_picture; }
    Result<void> AddSound(const qint16* samples, int frames);
    // Drains both encoders and completes the file.
    Result<void> Finish();

private:
    Result<void> OpenVideo(QSize size, double framesPerSecond);
    Result<void> OpenAudio();
    Result<void> Fit(const AVFrame& decoded);
    Result<void> EncodeSoundFrames(bool flush);
    Result<void> Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);

    QString m_path;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    SwsContext* m_scaler = nullptr;
    SwrContext* m_resampler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_picture = nullptr;
    AVFrame* m_sound = nullptr;
    qint64 m_lastPts = -1;
    qint64 m_soundPts = 0;
};
