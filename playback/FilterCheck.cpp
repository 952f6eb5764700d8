/*
 * Probes the FFmpeg build for the H.264 decoder and the MP4 demuxer that playback needs, then
 * reduces the two findings to one FilterCheck, the decoder checked first.
 */
#include "playback/FilterCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

PlaybackPieces ProbePlaybackPieces() {
    PlaybackPieces pieces;
    pieces.h264Decoder = avcodec_find_decoder(AV_CODEC_ID_H264) != nullptr;
    pieces.mp4Demuxer = av_find_input_format("mp4") != nullptr;
    return pieces;
}

FilterCheck CheckPlaybackPieces(const PlaybackPieces& pieces) {
    if (!pieces.h264Decoder)
        return FilterCheck::NoH264Decoder;
    if (!pieces.mp4Demuxer)
        return FilterCheck::NoMp4Demuxer;
    return FilterCheck::AllPresent;
}
