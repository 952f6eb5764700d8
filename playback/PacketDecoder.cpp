/*
 * Runs one stream's decoding loop on a thread of its own. Run pops items from the PacketQueue. On
 * a new serial it flushes the codec that was decoding and picks the next one. It then feeds each
 * packet through Decode and reports seeks, frames and ends through the Events given to Start. Open
 * must come before Start, and OpenCatchUp, if used, between them, because the thread reads both
 * codecs with no lock. The destructor joins the thread before freeing the codecs, so the queue
 * must be aborted first.
 */
#include "playback/PacketDecoder.h"

#include "playback/PacketQueue.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

PacketDecoder::PacketDecoder(PacketQueue& packets) : m_packets(packets) {}

namespace {

// Returns null on any failure and frees a half-made context. The packet time base and `tune` are
// set before avcodec_open2 so that they count for the open.
AVCodecContext* OpenCodec(const AVStream* stream, const AVCodec* decoder,
                          const std::function<void(AVCodecContext&)>& tune) {
    if (!decoder)
        return nullptr;
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
        avcodec_free_context(&codec);
        return nullptr;
    }
    codec->pkt_timebase = stream->time_base;
    if (tune)
        tune(*codec);
    if (avcodec_open2(codec, decoder, nullptr) < 0)
        avcodec_free_context(&codec);
    return codec;
}

} // namespace

PacketDecoder::~PacketDecoder() {
    Join();
    avcodec_free_context(&m_codec);
    avcodec_free_context(&m_catchUp);
}

void PacketDecoder::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

bool PacketDecoder::Open(const AVStream* stream, const AVCodec* decoder,
                         const std::function<void(AVCodecContext&)>& tune) {
    m_codec = OpenCodec(stream, decoder, tune);
    m_current = m_codec;
    return m_codec != nullptr;
}

void PacketDecoder::OpenCatchUp(const AVStream* stream, const AVCodec* decoder,
                                const std::function<void(AVCodecContext&)>& tune,
                                std::function<bool(const AVPacket&)> startsAfresh) {
    m_catchUp = OpenCodec(stream, decoder, tune);
    m_startsAfresh = std::move(startsAfresh);
}

void PacketDecoder::Start(Events events) {
    m_events = std::move(events);
    m_thread = std::thread(&PacketDecoder::Run, this);
}

void PacketDecoder::Run() {
    PacketQueue::Item item;
    while (m_packets.Pop(item)) {
        const bool seeked = item.serial != m_serial;
        if (seeked) {
            // Serial 0 is the value before any item, so the first packet flushes nothing. A later
            // change flushes the codec that was decoding, which also resets one drained at an
            // earlier end of stream.
            if (m_serial != 0)
                avcodec_flush_buffers(m_current);
            // The catch-up codec takes only serials begun by a seek past 0; a target of 0 or -1
            // goes to the first codec.
            m_current = m_catchUp && item.seekTarget > 0 ? m_catchUp : m_codec;
            m_serial = item.serial;
            m_events.seeked(m_serial, item.seekTarget);
        }
        if (!item.packet) {
            Decode(nullptr);
            m_events.ended(m_serial);
            continue;
        }
        // The serial's first packet starts the catch-up, whatever it is.
        if (!seeked && m_current == m_catchUp && m_startsAfresh(*item.packet))
            HandOver();
        // A packet that `sending` refuses is still freed below.
        if (!m_events.sending || m_events.sending(*m_current, *item.packet))
            Decode(item.packet);
        av_packet_free(&item.packet);
    }
}

void PacketDecoder::HandOver() {
    // What the catch-up codec still holds comes out first, in order.
    Decode(nullptr);
    avcodec_flush_buffers(m_catchUp);
    // m_codec was flushed when a seek moved decoding away from it, so it starts clean at the fresh
    // picture.
    m_current = m_codec;
}

void PacketDecoder::Decode(const AVPacket* packet) {
    // A damaged packet is skipped: the decoder finds its feet at the next key frame.
    int sent = avcodec_send_packet(m_current, packet);
    for (;;) {
        FramePtr frame(av_frame_alloc());
        if (!frame)
            return;
        const int received = avcodec_receive_frame(m_current, frame.get());
        // A send refused with EAGAIN means frames had to come out first; once receive also says
        // EAGAIN they are all out, so the packet goes in again. Example: with two frames waiting,
        // receive gives both and then EAGAIN, the resend succeeds, and the next EAGAIN (with sent
        // now 0) returns.
        if (received == AVERROR(EAGAIN) && sent == AVERROR(EAGAIN)) {
            sent = avcodec_send_packet(m_current, packet);
            continue;
        }
        // Ends on EAGAIN after an accepted packet (more input needed), on AVERROR_EOF after a
        // drain, or on any error.
        if (received < 0)
            return;
        m_events.frame(std::move(frame));
    }
}
