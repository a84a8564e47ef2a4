#pragma once
// ffmpeg prints its own notes and per-packet complaints to stderr; the video code reports what
// matters through the engine log instead, so the library is kept quiet.

namespace engine {

void QuietFfmpegLog();

}  // namespace engine
