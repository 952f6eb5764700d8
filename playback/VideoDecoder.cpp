#include "playback/VideoDecoder.h"

#include "container/H264Headers.h"
#include "playback/H264Nals.h"
#include "playback/MediaFile.h"
#include "playback/MediaTime.h"
#include "playback/PacketQueue.h"

#include <algorithm>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

constexpr qint64 FallbackFrameDuration = MediaTime::UnitsPerSecond / 30;

std::shared_ptr<const AVFrame> Share(FramePtr frame) {
    return std::shared_ptr<const AVFrame>(frame.release(), [](const AVFrame* shared) {
        AVFrame* owned = const_cast<AVFrame*>(shared);
        av_frame_free(&owned);
    });
}

} // namespace

VideoDecoder::VideoDecoder(const MediaFile& file, PacketQueue& packets, VideoFrameQueue& frames,
                           DecodePace pace)
    : m_file(file), m_frames(frames), m_pace(pace), m_decoder(packets) {
    const AVCodecParameters& parameters = *file.VideoStream()->codecpar;
    const std::optional<AvcConfig> avcC = ReadAvcConfig(QByteArray::fromRawData(
        reinterpret_cast<const char*>(parameters.extradata), parameters.extradata_size));
    m_nalLengthSize = avcC ? avcC->lengthSize : 0;
    const MediaInfo& info = file.Info();
    m_frameDuration = info.video.frameRate > 0
                          ? qint64(MediaTime::UnitsPerSecond / info.video.frameRate)
                          : FallbackFrameDuration;
}

VideoDecoder::~VideoDecoder() {
    m_decoder.Join();
}

bool VideoDecoder::Open() {
    // At most one per core: FFmpeg's own choice adds one more, which holds one more picture and
    // delays the first after a seek.
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    const int threads = m_pace == DecodePace::Playing ? std::max(1, cores - 1) : cores;
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    const auto threaded = [](int count) {
        return [count](AVCodecContext& codec) {
            codec.thread_count = count;
            codec.thread_type = FF_THREAD_FRAME;
        };
    };
    if (!m_decoder.Open(m_file.VideoStream(), h264, threaded(threads)))
        return false;
    // Nothing waits for the pictures a seek passes on its way to its target: every core decodes
    // them, up to the next picture that refers to none before it.
    if (threads < cores)
        m_decoder.OpenCatchUp(
            m_file.VideoStream(), h264, threaded(cores), [this](const AVPacket& packet) {
                return ReadPictureKind(packet.data, packet.size, m_nalLengthSize).startsAfresh;
            });
    return true;
}

void VideoDecoder::Start() {
    m_decoder.Start({[this](int serial, qint64 seekTarget) {
                         m_serial = serial;
                         m_seekTarget = seekTarget;
                         m_nextPosition = seekTarget;
                         m_latestSentBeforeTarget = -1;
                         m_held.reset();
                     },
                     [this](FramePtr frame) { TakeFrame(std::move(frame)); },
                     [this](int serial) {
                         if (m_held) // the target lies beyond the last frame: show the last one
                             Deliver(std::move(m_held), m_heldPosition, m_heldDuration);
                         m_frames.EndOfStream(serial);
                     },
                     [this](AVCodecContext& codec, const AVPacket& packet) {
                         return WorthSending(codec, packet);
                     }});
}

bool VideoDecoder::WorthSending(AVCodecContext& codec, const AVPacket& packet) {
    codec.skip_frame = AVDISCARD_DEFAULT;
    if (m_seekTarget < 0 || packet.pts == AV_NOPTS_VALUE)
        return true;
    const qint64 start = m_file.PositionOf(m_file.VideoStream(), packet.pts, -1);
    if (start < 0 || start > m_seekTarget)
        return true;
    // A packet already sent starts later but still at or before the target: this picture is not
    // the one shown, and if no other picture refers to it, it need not be decoded at all. Sent
    // packets only, so that a gap in the times never costs the right picture.
    if (start >= m_latestSentBeforeTarget) {
        m_latestSentBeforeTarget = start;
        return true;
    }
    // Left out rather than skipped by the codec, where its units say so: a skipped packet still
    // takes its turn on a decoding thread, and the pictures that are decoded wait for it.
    if (ReadPictureKind(packet.data, packet.size, m_nalLengthSize).unreferenced)
        return false;
    codec.skip_frame = AVDISCARD_NONREF;
    return true;
}

void VideoDecoder::SetTarget(const PictureTarget& target) {
    std::lock_guard lock(m_targetMutex);
    m_target = target;
}

void VideoDecoder::TakeFrame(FramePtr frame) {
    const AVStream* stream = m_file.VideoStream();
    qint64 timestamp = frame->best_effort_timestamp;
    // Without presentation times (AVI) the best guess is the decoding time of the packet that
    // let the picture out, which runs as many frames ahead as the decoder holds back.
    if (frame->pts == AV_NOPTS_VALUE && timestamp != AV_NOPTS_VALUE)
        timestamp -= ReorderTicks();
    const qint64 position = m_file.PositionOf(stream, timestamp, m_nextPosition);
    qint64 duration = frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, stream->time_base,
                                                             {1, int(MediaTime::UnitsPerSecond)})
                                              : 0;
    if (duration <= 0)
        duration = m_frameDuration;
    m_nextPosition = position + duration;
    if (m_seekTarget >= 0) {
        if (position + duration <= m_seekTarget) {
            m_held = std::move(frame);
            m_heldPosition = position;
            m_heldDuration = duration;
            return;
        }
        // The first frame reaching past the target: if it starts after it, the one before is
        // the frame shown at the target.
        if (position > m_seekTarget && m_held)
            Deliver(std::move(m_held), m_heldPosition, m_heldDuration);
        m_held.reset();
        m_seekTarget = -1;
    }
    Deliver(std::move(frame), position, duration);
}

qint64 VideoDecoder::ReorderTicks() const {
    // In the stream's own ticks, from its frame rate where it is known: counted in 100-ns units,
    // frames of 1/30 s would start a unit late and a seek to a frame's start show the one before.
    const AVStream* stream = m_file.VideoStream();
    const int frames = m_decoder.Codec().has_b_frames;
    const AVRational rate = stream->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        return av_rescale_q(frames, av_inv_q(rate), stream->time_base);
    return av_rescale_q(frames * m_frameDuration, {1, int(MediaTime::UnitsPerSecond)},
                        stream->time_base);
}

void VideoDecoder::Deliver(FramePtr frame, qint64 position, qint64 duration) {
    // Converted only once it has room: a seek meanwhile makes it worthless.
    if (!m_frames.WaitForRoom(m_serial))
        return;
    PictureTarget target;
    {
        std::lock_guard lock(m_targetMutex);
        target = m_target;
    }
    VideoFrame picture;
    picture.picture = m_converter.Convert(frame.get(), target.size, target.look);
    picture.source = Share(std::move(frame));
    picture.position = position;
    picture.duration = duration;
    picture.serial = m_serial;
    picture.lookVersion = target.version;
    m_frames.Push(std::move(picture));
}
