/*
 * Decodes a video's pictures one at a time and its sound track in one go. Open builds the demuxer
 * and decoder in an Impl and keeps it only when every check has passed; ReadFrame then pulls
 * frames from it, converts them to RGBA and numbers them by their time stamps. Rewind resets the
 * same Impl for another pass. DecodeAudio opens the file a second time and shares only the path,
 * the sound track's index and the error text with the picture side.
 */
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/video/ffmpeg_log.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/image_codec.h"

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Frees whatever an ffmpeg call left behind, also on early returns.
struct FormatCloser {
    // The ffmpeg free functions take the address of a pointer and null it. Here that is the
    // deleter's own copy, which is enough because unique_ptr drops its pointer itself.
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

FormatPtr OpenFormat(const std::string& path, std::string& error) {
    AVFormatContext* raw = nullptr;
    int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = "Cannot open video " + path + ": " + AvError(result);
        return nullptr;
    }
    // Ownership starts only here, because avformat_open_input frees the context itself when it
    // fails. From now on an early return closes the file.
    FormatPtr format(raw);
    result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) {
        error = "Cannot read video " + path + ": " + AvError(result);
        return nullptr;
    }
    return format;
}

// Used for both pictures and sound. The error holds only the reason; the caller puts the path in
// front of it.
CodecPtr OpenCodec(const AVStream& stream, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        error = "no decoder for " + std::string(avcodec_get_name(stream.codecpar->codec_id));
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    // The decoder works on the calling thread alone, without a thread pool of its own.
    context->thread_count = 1;
    int result = avcodec_open2(context.get(), codec, nullptr);
    if (result < 0) {
        error = "cannot open the decoder: " + AvError(result);
        return nullptr;
    }
    return context;
}

}  // namespace

// All that belongs to one open file. The destructor body frees the scaler, then the members go in
// reverse order, so the codec is freed before the format it was set up from.
struct VideoDecoder::Impl {
    FormatPtr format;
    CodecPtr codec;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{0, 1};
    // Time stamp of the track's start, in timeBase units. It is subtracted from each frame's stamp
    // so that numbering starts at 0 even when the track starts later.
    int64_t startPts = 0;
    int64_t nextIndex = 0;  // for frames without a time stamp
    // Set once the decoder has been told that no more packets come; from then on nothing is read
    // from the file.
    bool draining = false;
    // Set at the end or on a decoding error; ReadFrame then returns false at once until Rewind
    // clears it.
    bool finished = false;

    ~Impl() { sws_freeContext(scaler); }
};

VideoDecoder::VideoDecoder() {
    QuietFfmpegLog();
}
// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
VideoDecoder::~VideoDecoder() = default;

// Returns false so that a failing step can be written as one return statement.
bool VideoDecoder::Fail(const std::string& message) {
    error_ = message;
    return false;
}

bool VideoDecoder::Open(const std::string& path) {
    // The old video goes first, so a failed Open leaves the decoder closed rather than on the
    // previous file.
    Close();
    path_ = path;
    // Built in a local: each early return below frees the half-made state, and impl_ stays null.
    auto impl = std::make_unique<Impl>();
    impl->format = OpenFormat(path, error_);
    if (!impl->format) return false;
    impl->stream = av_find_best_stream(impl->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (impl->stream < 0) return Fail("Video " + path + " has no picture track.");
    AVStream* stream = impl->format->streams[impl->stream];
    std::string why;
    impl->codec = OpenCodec(*stream, why);
    if (!impl->codec) return Fail("Cannot decode video " + path + ": " + why);
    if (impl->codec->width <= 0 || impl->codec->height <= 0)
        return Fail("Video " + path + " has no picture size.");
    // Each frame becomes a picture: the same size limits hold.
    if (std::string tooLarge; !codec::CheckImageSize(impl->codec->width, impl->codec->height, {}, tooLarge))
        return Fail("Video " + path + " is not played: " + tooLarge + ".");

    AVRational rate = av_guess_frame_rate(impl->format.get(), stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return Fail("Video " + path + " has no frame rate.");
    impl->timeBase = stream->time_base;
    // A track may state no start time; its time stamps are then taken to count from 0.
    impl->startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    width_ = impl->codec->width;
    height_ = impl->codec->height;
    frameRate_ = av_q2d(rate);
    if (stream->nb_frames > 0) {
        frameCount_ = stream->nb_frames;
    } else {
        // Without a stored frame count it is estimated from the length: 10.01 s at 29.97 frames a
        // second gives 300. The track's duration is in its own time base, the container's in
        // AV_TIME_BASE units. An unknown container duration is a negative number and ends as a
        // count of 0, which means unknown.
        double seconds = stream->duration != AV_NOPTS_VALUE
                             ? double(stream->duration) * av_q2d(stream->time_base)
                             : double(impl->format->duration) / AV_TIME_BASE;
        frameCount_ = seconds > 0 ? int64_t(std::llround(seconds * frameRate_)) : 0;
    }
    audioStream_ = av_find_best_stream(impl->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // The search reports a missing track as a negative error code; all of them become the one
    // value -1.
    if (audioStream_ < 0) audioStream_ = -1;
    impl_ = std::move(impl);
    error_.clear();
    return true;
}

void VideoDecoder::Close() {
    impl_.reset();
    width_ = height_ = 0;
    frameRate_ = 0;
    frameCount_ = 0;
    audioStream_ = -1;
}

bool VideoDecoder::isOpen() const {
    return impl_ != nullptr;
}

double VideoDecoder::duration() const {
    return frameRate_ > 0 ? double(frameCount_) / frameRate_ : 0;
}

bool VideoDecoder::ReadFrame(VideoFrame& out) {
    if (!impl_) return Fail("No video is open.");
    Impl& d = *impl_;
    if (d.finished) return false;
    for (;;) {
        // Frames are asked for before packets are fed, since one packet may yield no frame or
        // several. EAGAIN means that the decoder wants more input, and only then is the file read
        // further.
        int result = avcodec_receive_frame(d.codec.get(), d.frame.get());
        if (result == 0) break;
        if (result == AVERROR_EOF) {
            d.finished = true;
            error_.clear();
            return false;
        }
        if (result != AVERROR(EAGAIN)) {
            d.finished = true;
            return Fail("Video " + path_ + " is damaged: " + AvError(result));
        }
        if (d.draining) {
            d.finished = true;
            return false;
        }
        result = av_read_frame(d.format.get(), d.packet.get());
        if (result < 0) {
            // End of the file (or unreadable rest): let the decoder hand out what it still holds.
            avcodec_send_packet(d.codec.get(), nullptr);
            d.draining = true;
            continue;
        }
        // A damaged packet costs its picture, not the video, so a refused packet is passed over.
        if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec.get(), d.packet.get());
        // av_read_frame hands over a reference with each packet, also for the tracks that are not
        // decoded, so it is released on every round.
        av_packet_unref(d.packet.get());
    }

    AVFrame& frame = *d.frame;
    // The cached context is reused while size and format stay the same and replaced when they
    // change, so a video that switches its size midway still gives pictures of width_ by height_.
    // The old context may be freed in the call, so the result must be stored back.
    d.scaler = sws_getCachedContext(d.scaler, frame.width, frame.height, AVPixelFormat(frame.format), width_,
                                    height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
        av_frame_unref(&frame);
        return Fail("Video " + path_ + ": cannot convert its pictures.");
    }
    out.width = width_;
    out.height = height_;
    out.rgba.resize(size_t(width_) * size_t(height_) * 4);
    // RGBA is a packed format: all bytes go to the first plane, with rows of exactly width * 4
    // bytes.
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 4, 0, 0, 0};
    sws_scale(d.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);

    int64_t pts = frame.best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE) {
        double seconds = double(pts - d.startPts) * av_q2d(d.timeBase);
        // Rounding is needed because time stamps are often coarser than the frame rate: at 30
        // frames a second in milliseconds, frame 1 has the stamp 33, and 0.033 * 30 = 0.99 must
        // give 1, not 0. Stamps before the start are clamped to 0.
        out.index = std::max<int64_t>(0, std::llround(seconds * frameRate_));
    } else {
        out.index = d.nextIndex;
    }
    // Follows the stamped frames too, so a frame without a stamp continues from its predecessor.
    d.nextIndex = out.index + 1;
    // Taken from the index and not from the stamp, so index and time always agree.
    out.time = double(out.index) / frameRate_;
    av_frame_unref(&frame);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!impl_) return Fail("No video is open.");
    Impl& d = *impl_;
    // The backward flag lets the seek land on a key frame at or before the start, from which
    // decoding can begin.
    int result = av_seek_frame(d.format.get(), d.stream, d.startPts, AVSEEK_FLAG_BACKWARD);
    if (result < 0) return Fail("Video " + path_ + " cannot go back to its start: " + AvError(result));
    // Drops the frames still held from the old position and ends the draining state, in which the
    // decoder accepts no packets.
    avcodec_flush_buffers(d.codec.get());
    d.nextIndex = 0;
    d.draining = false;
    d.finished = false;
    return true;
}

std::shared_ptr<AudioClip> VideoDecoder::DecodeAudio(const std::function<bool()>& cancelled) {
    if (audioStream_ < 0) {
        error_ = "Video " + path_ + " has no sound track.";
        return nullptr;
    }
    // A format context of its own, so the picture reader keeps its place.
    std::string why;
    FormatPtr format = OpenFormat(path_, why);
    if (!format) {
        error_ = why;
        return nullptr;
    }
    // The index was found by Open in another context of the same file, so the sound can be decoded
    // only while a video is open.
    AVStream* stream = format->streams[audioStream_];
    CodecPtr codec = OpenCodec(*stream, why);
    if (!codec) {
        error_ = "Cannot decode the sound of " + path_ + ": " + why;
        return nullptr;
    }
    // Sound with more than two channels is mixed down to stereo by the resampler; mono stays mono.
    int channels = std::min(codec->ch_layout.nb_channels, 2);
    int rate = codec->sample_rate;
    if (channels <= 0 || rate <= 0) {
        error_ = "The sound of " + path_ + " has no channels or rate.";
        return nullptr;
    }
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* resampler = nullptr;
    // The rate is the same on both sides: only the sample format and the channel layout change, to
    // interleaved floats.
    if (swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, rate, &codec->ch_layout,
                            codec->sample_fmt, rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0) {
        swr_free(&resampler);
        error_ = "Cannot convert the sound of " + path_ + ".";
        return nullptr;
    }

    std::vector<float> samples;
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    auto takeFrames = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            // This is an upper bound. The buffer grows by it, the conversion writes behind the
            // earlier samples, and the second resize cuts off what was not filled. A failed
            // conversion returns a negative number and adds nothing.
            int most = swr_get_out_samples(resampler, frame->nb_samples);
            size_t at = samples.size();
            samples.resize(at + size_t(most) * size_t(channels));
            uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(samples.data() + at)};
            int made = swr_convert(resampler, outPlanes, most,
                                   const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            samples.resize(at + size_t(std::max(made, 0)) * size_t(channels));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Asked once per packet, so cancelling takes effect within one packet's work. The
        // resampler and layout have no owning pointer and must be freed on this path by hand.
        if (cancelled && cancelled()) {
            av_packet_unref(packet.get());
            swr_free(&resampler);
            av_channel_layout_uninit(&outLayout);
            error_ = "Decoding the sound of " + path_ + " was cancelled.";
            return nullptr;
        }
        if (packet->stream_index == audioStream_ && avcodec_send_packet(codec.get(), packet.get()) >= 0)
            takeFrames();
        av_packet_unref(packet.get());
    }
    // The null packet makes the decoder give out the frames it still holds; without it the end of
    // the sound could be lost.
    avcodec_send_packet(codec.get(), nullptr);
    takeFrames();
    swr_free(&resampler);
    av_channel_layout_uninit(&outLayout);

    size_t slash = path_.find_last_of('/');
    std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    return AudioClip::FromSamples(name, std::move(samples), channels, rate);
}

}  // namespace engine
