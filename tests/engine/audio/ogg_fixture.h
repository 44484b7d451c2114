/*
 * Runs a generated tone through libvorbis and libogg: samples become blocks, blocks become
 * packets, packets fill pages, and the bytes of each page are appended to the result. The loop
 * ends when the page marked as the stream's last has been written, not when the samples run out.
 */
#pragma once
// Test music made in memory: an Ogg Vorbis stream of a sine tone, encoded at the given rate and channels.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::testing {

inline std::vector<std::uint8_t> makeOgg(double seconds, int rate = 44100, int channels = 2) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
        // Only info has been set up by now, so it is all there is to clear; the caller gets an
        // empty vector.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet packet;
    auto putPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushed instead of waiting for full pages, because Vorbis wants the audio to begin on a
    // fresh page after the headers.
    while (ogg_stream_flush(&stream, &page) != 0)
        putPage();
    const long total = static_cast<long>(seconds * rate);
    long written = 0;
    bool finished = false;
    while (!finished) {
        // Half a second at 44100 is 22050 frames: 21 chunks of 1024, one of 546, then 0, which
        // leads to the branch that ends the stream.
        const int n = static_cast<int>(std::min<long>(1024, total - written));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            // The phase counts from the start of the tone, so chunks join without a jump. Each
            // channel has its own multiple of the frequency, so mixed-up channels would show.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.4f * static_cast<float>(std::sin((written + i) * 0.03 * (c + 1)));
            vorbis_analysis_wrote(&dsp, n);
            written += n;
        } else {
            // Writing zero frames tells the encoder that the input is over; without it no page
            // would carry the end mark and the loop would not finish.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    putPage();
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
    }
    // Cleared in reverse order of setup: the block refers to the dsp state, which refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace engine::testing
