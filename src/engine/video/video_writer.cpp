/*
 * Encodes RGBA pictures and float sound into a container file through FFmpeg. Open builds the
 * encoders and streams in a local Impl and moves it to impl_ only after the header is written, so
 * a null impl_ means not open. WriteFrame and EncodeAudioFrame stamp frames with running counts
 * and pass them to Impl::Encode, which drains the encoder into the file. Close flushes what is
 * left, writes the trailer and reports whether anything failed since Open.
 */
#include "engine/video/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include "engine/video/ffmpeg_log.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

}  // namespace

struct VideoWriter::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to the format context and are freed with it, so the destructor does not
    // free them itself.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = nullptr;
    std::vector<float> pendingAudio;  // interleaved, not yet a whole encoder frame
    // Samples per channel sent so far, which is also the timestamp of the next sound frame.
    int64_t audioSamples = 0;
    bool headerWritten = false;
    bool failed = false;

    // Also runs for an Impl that Open gave up on halfway, as these calls accept null pointers. The
    // file is closed before the format context is freed, because pb is reached through that
    // context.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (!(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends a frame (null: flush) and writes every packet the encoder gives back.
    int Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        int result = avcodec_send_frame(codec, frame);
        if (result < 0) return result;
        // One frame may yield no packet or several. EAGAIN means the encoder wants more input and
        // EOF that a flush is complete, so both count as success.
        for (;;) {
            result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return 0;
            if (result < 0) return result;
            // Without a duration the last picture has no length, and containers cut it off.
            if (packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
            // The encoder counts in its own time base and the container may use another: timestamp
            // 1 at 1/30 becomes 512 at 1/15360.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) return result;
        }
    }
};

VideoWriter::VideoWriter() {
    QuietFfmpegLog();
}

// The result of Close is lost here, so an owner that needs it must call Close first.
VideoWriter::~VideoWriter() {
    if (impl_) Close();
}

// Returns false so that callers can return it directly. Once the file is open, any failure, even a
// picture of the wrong size, also makes the later Close return false.
bool VideoWriter::Fail(const std::string& message) {
    error_ = "Video " + path_ + ": " + message;
    if (impl_) impl_->failed = true;
    return false;
}

bool VideoWriter::Open(const std::string& path, const Settings& settings) {
    // Must come before path_ and settings_ change, because closing may still encode leftover sound
    // with the old channel count.
    if (impl_) Close();
    path_ = path;
    settings_ = settings;
    framesWritten_ = 0;
    error_.clear();
    // YUV 4:2:0 stores colour at half size both ways, 160 by 120 for a 320 by 240 picture, hence
    // the even sizes.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0)
        return Fail("the picture size must be even and positive.");
    if (settings.frameRate <= 0) return Fail("the frame rate must be positive.");
    if (settings.audioSampleRate < 0 ||
        (settings.audioSampleRate > 0 && settings.audioChannels != 1 && settings.audioChannels != 2))
        return Fail("the sound track must be mono or stereo.");

    // Kept local so that any early return below frees everything and leaves the writer not open.
    auto impl = std::make_unique<Impl>();
    int result = avformat_alloc_output_context2(&impl->format, nullptr, nullptr, path.c_str());
    if (result < 0 || !impl->format) return Fail("no container for this file name.");
    bool globalHeader = impl->format->oformat->flags & AVFMT_GLOBALHEADER;

    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!mpeg4) return Fail("this ffmpeg has no MPEG-4 encoder.");
    impl->video = avcodec_alloc_context3(mpeg4);
    impl->video->width = settings.width;
    impl->video->height = settings.height;
    // One tick per picture lets the frame number serve as the timestamp: at 30 per second, picture
    // 45 is at 1.5 seconds.
    impl->video->time_base = AVRational{1, settings.frameRate};
    impl->video->framerate = AVRational{settings.frameRate, 1};
    impl->video->pix_fmt = AV_PIX_FMT_YUV420P;
    impl->video->gop_size = 12;
    // Selects a fixed quantiser in place of a target bit rate. The quality is clamped, so 0 acts
    // as 1 and 40 as 31, then scaled to FFmpeg's lambda units.
    impl->video->flags |= AV_CODEC_FLAG_QSCALE;
    impl->video->global_quality = FF_QP2LAMBDA * std::clamp(settings.quality, 1, 31);
    // Has to be set before the encoder opens; the codec headers then go into its extradata, which
    // the stream parameters copy afterwards.
    if (globalHeader) impl->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((result = avcodec_open2(impl->video, mpeg4, nullptr)) < 0)
        return Fail("cannot open the MPEG-4 encoder: " + AvError(result));
    impl->videoStream = avformat_new_stream(impl->format, nullptr);
    avcodec_parameters_from_context(impl->videoStream->codecpar, impl->video);
    impl->videoStream->time_base = impl->video->time_base;

    if (settings.audioSampleRate > 0) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac) return Fail("this ffmpeg has no AAC encoder.");
        impl->audio = avcodec_alloc_context3(aac);
        // Planar float, one plane per channel, so EncodeAudioFrame has to split up the interleaved
        // input.
        impl->audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        impl->audio->sample_rate = settings.audioSampleRate;
        av_channel_layout_default(&impl->audio->ch_layout, settings.audioChannels);
        impl->audio->bit_rate = 128000;
        impl->audio->time_base = AVRational{1, settings.audioSampleRate};
        if (globalHeader) impl->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((result = avcodec_open2(impl->audio, aac, nullptr)) < 0)
            return Fail("cannot open the AAC encoder: " + AvError(result));
        impl->audioStream = avformat_new_stream(impl->format, nullptr);
        avcodec_parameters_from_context(impl->audioStream->codecpar, impl->audio);
        impl->audioStream->time_base = impl->audio->time_base;
        impl->sound = av_frame_alloc();
    }

    impl->picture = av_frame_alloc();
    impl->picture->format = AV_PIX_FMT_YUV420P;
    impl->picture->width = settings.width;
    impl->picture->height = settings.height;
    if (av_frame_get_buffer(impl->picture, 0) < 0) return Fail("out of memory for a picture.");
    // Both sizes are equal, so this only converts RGBA to YUV.
    impl->scaler =
        sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!impl->scaler) return Fail("cannot convert pictures for the encoder.");

    if (!(impl->format->oformat->flags & AVFMT_NOFILE) &&
        (result = avio_open(&impl->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return Fail("cannot create the file: " + AvError(result));
    // Writing the header may change the streams' time bases, so Encode reads them afresh for each
    // packet.
    if ((result = avformat_write_header(impl->format, nullptr)) < 0)
        return Fail("cannot write the file header: " + AvError(result));
    impl->headerWritten = true;
    impl_ = std::move(impl);
    return true;
}

bool VideoWriter::WriteFrame(std::span<const uint8_t> rgba) {
    if (!impl_) return Fail("not open.");
    if (rgba.size() != size_t(settings_.width) * size_t(settings_.height) * 4)
        return Fail("a picture must be " + std::to_string(settings_.width) + " by " +
                    std::to_string(settings_.height) + " RGBA pixels.");
    Impl& w = *impl_;
    // The encoder may still hold the previous picture's buffer; this gives the frame its own copy
    // in that case, so the picture being encoded is not overwritten.
    if (av_frame_make_writable(w.picture) < 0) return Fail("out of memory for a picture.");
    const uint8_t* planes[1] = {rgba.data()};
    int strides[1] = {settings_.width * 4};
    sws_scale(w.scaler, planes, strides, 0, settings_.height, w.picture->data, w.picture->linesize);
    w.picture->pts = framesWritten_;
    int result = w.Encode(w.video, w.videoStream, w.picture);
    if (result < 0) return Fail("cannot encode a picture: " + AvError(result));
    ++framesWritten_;
    return true;
}

bool VideoWriter::WriteAudio(std::span<const float> interleaved) {
    if (!impl_) return Fail("not open.");
    if (!impl_->audio) return Fail("it was opened without a sound track.");
    if (interleaved.size() % size_t(settings_.audioChannels) != 0)
        return Fail("sound samples of a partial frame.");
    impl_->pendingAudio.insert(impl_->pendingAudio.end(), interleaved.begin(), interleaved.end());
    // Counted in floats, not samples per channel. With a frame size of 1024 and two channels it is
    // 2048, so 3000 floats encode one frame and leave 952 pending.
    size_t whole = size_t(impl_->audio->frame_size) * size_t(settings_.audioChannels);
    while (impl_->pendingAudio.size() >= whole)
        if (!EncodeAudioFrame(false)) return false;
    return true;
}

bool VideoWriter::EncodeAudioFrame(bool last) {
    Impl& w = *impl_;
    int channels = settings_.audioChannels;
    int frameSize = w.audio->frame_size;
    int available = int(w.pendingAudio.size() / size_t(channels));
    int count = std::min(frameSize, available);
    // The encoder takes a short frame only at the end and only when it says so; else pad.
    int size = last && (w.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) ? count : frameSize;
    // Drops the last buffer, which the encoder may still reference, and resets the frame's fields,
    // so all of them are set again below.
    av_frame_unref(w.sound);
    w.sound->format = AV_SAMPLE_FMT_FLTP;
    w.sound->sample_rate = settings_.audioSampleRate;
    w.sound->nb_samples = size;
    av_channel_layout_copy(&w.sound->ch_layout, &w.audio->ch_layout);
    if (av_frame_get_buffer(w.sound, 0) < 0) return Fail("out of memory for sound.");
    for (int c = 0; c < channels; ++c) {
        auto* plane = reinterpret_cast<float*>(w.sound->data[c]);
        // Sample i of channel c sits at i * channels + c, so in stereo sample 3 of channel 1 is
        // float 7. Beyond count the plane is filled with silence.
        for (int i = 0; i < size; ++i)
            plane[i] = i < count ? w.pendingAudio[size_t(i) * size_t(channels) + size_t(c)] : 0.0f;
    }
    w.pendingAudio.erase(w.pendingAudio.begin(), w.pendingAudio.begin() + ptrdiff_t(count) * channels);
    w.sound->pts = w.audioSamples;
    // Counts the padding too, since the encoder received it: 476 samples padded to 1024 advance
    // the clock by 1024.
    w.audioSamples += size;
    int result = w.Encode(w.audio, w.audioStream, w.sound);
    if (result < 0) return Fail("cannot encode sound: " + AvError(result));
    return true;
}

bool VideoWriter::Close() {
    if (!impl_) return false;
    Impl& w = *impl_;
    bool ok = !w.failed;
    // The call stands before ok so that leftover sound is encoded even after an earlier failure.
    // It must precede the flush, after which the encoder takes no more frames.
    if (w.audio && !w.pendingAudio.empty()) ok = EncodeAudioFrame(true) && ok;
    int result = w.Encode(w.video, w.videoStream, nullptr);
    if (result < 0) ok = Fail("cannot finish the pictures: " + AvError(result));
    if (w.audio && (result = w.Encode(w.audio, w.audioStream, nullptr)) < 0)
        ok = Fail("cannot finish the sound: " + AvError(result));
    // The trailer comes last, once both encoders have given up their delayed packets.
    if (w.headerWritten && (result = av_write_trailer(w.format)) < 0)
        ok = Fail("cannot finish the file: " + AvError(result));
    // Closes the file and frees the encoders, so a second Close returns false.
    impl_.reset();
    return ok;
}

}  // namespace engine
