#pragma once

// What playback needs from FFmpeg, probed the way a user's installation may lack it. Brightness
// and turning are the program's own (FrameConverter) and cannot be missing.
struct PlaybackPieces {
    bool h264Decoder = false;
    bool mp4Demuxer = false;
};

// What CheckFilters finds, by the numbers `karvenna-cli probe` prints.
enum class FilterCheck : int {
    AllPresent = 1,
    NoH264Decoder = -2,
    NoMp4Demuxer = -3,
};

PlaybackPieces ProbePlaybackPieces();
// The first missing piece decides, in the order the pieces are probed.
FilterCheck CheckPlaybackPieces(const PlaybackPieces& pieces);
