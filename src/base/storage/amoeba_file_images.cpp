// Pictures: their formats and codecs, immediate and background saves, loads, and the drawings,
// certificates, screenshots, portraits and merchandise images of the amoebas.

#include "base/storage/amoeba_file.h"

#include <algorithm>

#include "engine/core/background_writer.h"
#include "engine/render/image_codec.h"

#include "base/storage/amoeba_file_support.h"
#include "base/storage/pictures_ahead.h"

using amoeba_file_detail::Join;
using amoeba_file_detail::LastWriteTime;
using amoeba_file_detail::Lower;
using amoeba_file_detail::RefuseUnlessSafe;
using engine::DateTime;
using engine::Files;
using engine::Guid;
using engine::Log;
using engine::Texture2D;

namespace {

// One threaded SaveImage request waiting to be encoded. The shared pointer keeps the texture
// object alive until then, and queuedAt holds the update count at the time of the request, by
// which UpdateBackgroundImageWrites tells whether the job is due.
struct PendingImage {
    std::string path;
    std::shared_ptr<Texture2D> texture;
    bool destroy = false;
    AmoebaFile::ImageSavedCallback callback;
    uint64_t queuedAt = 0;
};

// State shared by the picture functions. An empty encoder or decoder means the engine's own codecs
// are used. DecodeAhead and PixelsToEncode::Encode, which run on other threads, do not touch it;
// the pending list and the counters have no lock.
struct ImageState {
    AmoebaFile::ImageEncoder encoder;
    AmoebaFile::ImageDecoder decoder;
    std::vector<PendingImage> pending;
    uint64_t updates = 0;
    engine::ReadAheadSet<PicturesAhead::Decoded> ahead;
    size_t takenAhead = 0;
};

ImageState& Images() {
    static ImageState state;
    return state;
}

std::string FormatName(AmoebaFile::ImageFormat format) {
    switch (format) {
        case AmoebaFile::ImageFormat::None:
            return "None";
        case AmoebaFile::ImageFormat::PNG:
            return "PNG";
        case AmoebaFile::ImageFormat::JPEG:
            return "JPEG";
        case AmoebaFile::ImageFormat::EXR:
            return "EXR";
        case AmoebaFile::ImageFormat::Raw:
            return "Raw";
    }
    return std::to_string(static_cast<int>(format));
}

// A full path handed in for an image must lie under the data folder's p2 folder.
bool UnderDataRoot(const std::string& path) {
    std::string root = AmoebaFile::DataRoot();
    // The path must start with the root and be longer, so the root itself is refused. With root
    // "/d", "/d/a.png" passes, while "/d/../a.png" would lead back out and is refused. C file
    // calls stop at a zero byte and would open another path than the one checked.
    bool inside = path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                  path.find("/../") == std::string::npos && path.find("/./") == std::string::npos &&
                  path.find('\0') == std::string::npos;
    if (!inside) Log::Error("Refused a picture path outside the data folder: " + path);
    return inside;
}

// Local time down to the second, so two pictures saved in the same second share a stamp; the file
// names add a fresh guid to stay apart.
std::string DateStamp() {
    return DateTime::Now().ToString("yy-MM-dd-hh-mm-ss");
}

std::string SizeText(const Texture2D& texture) {
    return std::to_string(texture.width()) + "x" + std::to_string(texture.height());
}

// Decodes PNG or JPEG bytes into the texture as 8-bit RGBA, whatever the picture's own channels.
bool DecodeInto(std::span<const uint8_t> bytes, Texture2D& texture, const std::string& path) {
    engine::codec::DecodedImage image;
    std::string error;
    if (!engine::codec::Decode(bytes, image, error)) {
        Log::Error("Could not read the picture " + path + ": " + error);
        return false;
    }
    if (image.width > Texture2D::maxSize || image.height > Texture2D::maxSize) {
        Log::Error("Could not read the picture " + path + ": " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + " is larger than a texture can be");
        return false;
    }
    return texture.ReplacePixels(image.width, image.height, engine::TextureFormat::RGBA32,
                                 std::move(image.rgba));
}

// On a worker: the picture as DecodeInto would give it; false for one LoadImage would log about
// or read otherwise. The file is looked at before it is read, so a file replaced meanwhile never
// matches the stamp kept with the older pixels.
bool DecodeAhead(const std::string& path, PicturesAhead::Decoded& picture) {
    // Raw bytes are not decoded by the codec; LoadImage hands them to LoadRawTextureData, so they
    // are left to it.
    if (AmoebaFile::GetImageFormatFromExtension(path) == AmoebaFile::ImageFormat::Raw) return false;
    const auto stamp = Files::Stamp(path);
    if (!stamp) return false;
    std::string error;
    const auto bytes = engine::codec::ReadImageFile(path, error);
    if (!bytes || !engine::codec::Decode(*bytes, picture.image, error)) return false;
    if (picture.image.width > Texture2D::maxSize || picture.image.height > Texture2D::maxSize) return false;
    picture.stamp = *stamp;
    return true;
}

// The texture of the picture decoded ahead for `path`, when it is there and its file unchanged.
std::shared_ptr<Texture2D> TakeDecodedAhead(const std::string& path, bool mipmaps) {
    ImageState& images = Images();
    std::optional<PicturesAhead::Decoded> ahead;
    // A null result sends LoadImage on to read the file itself. That happens when no decoded
    // picture was kept, when decoding ahead failed, or when a caller's decoder is set, as these
    // pixels come from the engine's codec.
    if (!images.ahead.Take(path, ahead) || !ahead || images.decoder) return nullptr;
    // A different stamp, or none at all, means the file was replaced or removed since it was
    // decoded, so the pixels are out of date.
    if (Files::Stamp(path) != ahead->stamp) return nullptr;
    engine::codec::DecodedImage& image = ahead->image;
    // The 1x1 size is a placeholder; ReplacePixels gives the texture the picture's own size.
    auto texture = Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, mipmaps);
    if (!texture->ReplacePixels(image.width, image.height, engine::TextureFormat::RGBA32,
                                std::move(image.rgba))) {
        texture->Destroy();
        return nullptr;
    }
    texture->Apply();
    ++images.takenAhead;
    return texture;
}

}  // namespace

// Starts decoding the given pictures on workers. The path is the key under which TakeDecodedAhead
// looks, so it must be spelled as it will be in LoadImage.
engine::ReadAhead<PicturesAhead::Decoded> PicturesAhead::Prefetch(std::vector<std::string> paths,
                                                                  size_t workers) {
    ImageState& images = Images();
    auto job = std::make_shared<engine::ReadAheadJob<Decoded>>(DecodeAhead);
    // Empty paths, repeats within the list and pictures already held are passed over: {"/a.png",
    // "", "/a.png"} adds at most one entry.
    for (std::string& path : paths)
        if (!path.empty() && !job->Names(path) && !images.ahead.Holds(path)) job->Add(path, path);
    return images.ahead.Start(std::move(job), workers);
}

size_t PicturesAhead::Taken() {
    return Images().takenAhead;
}

// Also changes where the encoding happens: with an encoder set, SaveImageInBackground encodes on
// the calling thread instead of the writer's.
void AmoebaFile::SetImageEncoder(ImageEncoder encoder) {
    Images().encoder = std::move(encoder);
}
void AmoebaFile::SetImageDecoder(ImageDecoder decoder) {
    Images().decoder = std::move(decoder);
}

std::string AmoebaFile::GetImageFormatExtension(ImageFormat format) {
    switch (format) {
        case ImageFormat::PNG:
            return ".png";
        case ImageFormat::JPEG:
            return ".jpg";
        case ImageFormat::EXR:
            return ".exr";
        case ImageFormat::Raw:
            return ".raw";
        default:
            Log::Error("Missing extension case for ImageFormat: " + FormatName(format));
            return {};
    }
}

std::string AmoebaFile::GetImageMIMEType(ImageFormat format) {
    switch (format) {
        case ImageFormat::PNG:
            return "image/png";
        case ImageFormat::JPEG:
            return "image/jpeg";
        case ImageFormat::EXR:
        case ImageFormat::Raw:
            return "application/octet-stream";
        default:
            Log::Error("Missing MIME case for ImageFormat: " + FormatName(format));
            return {};
    }
}

// Takes "pics/Cat.JPG%3Fv=2?size=1.5" in steps: the query is cut first, so that its dot is not
// taken for the extension's, then "JPG%3Fv=2" is left after the last dot, the cut at the percent
// sign gives "JPG", and the result is "jpg". Without a dot the whole text is treated this way.
std::string AmoebaFile::GetExtension(std::string_view pathOrUrl) {
    std::string_view text = pathOrUrl.substr(0, pathOrUrl.find('?'));
    size_t dot = text.rfind('.');
    if (dot != std::string_view::npos) text = text.substr(dot + 1);
    text = text.substr(0, text.find('%'));
    return Lower(text);
}

AmoebaFile::ImageFormat AmoebaFile::GetImageFormatFromExtension(std::string_view path) {
    std::string extension = GetExtension(path);
    if (extension == "jpg" || extension == "jpeg") return ImageFormat::JPEG;
    if (extension == "png") return ImageFormat::PNG;
    if (extension == "exr") return ImageFormat::EXR;
    if (extension == "raw") return ImageFormat::Raw;
    Log::Error("Unrecognized image extension: " + std::string(path));
    return ImageFormat::None;
}

// Gives no value when the format is None, the number names no format, or the encoding fails. Raw
// is a plain copy of the texture's bytes and bypasses a caller's encoder.
std::optional<std::vector<uint8_t>> AmoebaFile::GetImageBytes(const Texture2D& texture, ImageFormat format) {
    switch (format) {
        case ImageFormat::None:
            return std::nullopt;
        case ImageFormat::Raw: {
            std::span<const uint8_t> raw = texture.GetRawTextureData();
            return std::vector<uint8_t>(raw.begin(), raw.end());
        }
        case ImageFormat::PNG:
        case ImageFormat::JPEG:
        case ImageFormat::EXR:
            break;
        default:
            return std::nullopt;  // a value that names no format has no encoding
    }
    // A caller's encoder takes over PNG, JPEG and EXR and gets jpegQuality for each of them; the
    // checks below for a destroyed texture and for empty output are not applied to it.
    if (const ImageEncoder& encoder = Images().encoder) return encoder(texture, format, jpegQuality);
    if (texture.isDestroyed()) {
        Log::Error("Cannot encode a picture without pixels");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (format == ImageFormat::PNG)
        bytes = texture.EncodeToPNG();
    else if (format == ImageFormat::JPEG)
        bytes = texture.EncodeToJPG(jpegQuality);
    else
        bytes = texture.EncodeToEXR();
    if (bytes.empty()) {
        Log::Error("Could not encode a picture as " + FormatName(format));
        return std::nullopt;
    }
    return bytes;
}

// Finishes the write before returning, so the result covers the whole way: a refused path, a
// folder that cannot be made, an unknown extension and a failed encoding or write all give false.
bool AmoebaFile::SaveImageToDiskImmediate(const std::string& fullPath, const Texture2D& texture) {
    if (!UnderDataRoot(fullPath) || !Files::CreateDirectory(Files::ParentFolder(fullPath))) return false;
    auto bytes = GetImageBytes(texture, GetImageFormatFromExtension(fullPath));
    if (!bytes) return false;
    SettlePendingSaves();  // an earlier save of the file must not land after this one
    return static_cast<bool>(Files::WriteAllBytes(fullPath, *bytes));
}

namespace {

// The pixels as the encoders take them (RGB or RGBA), copied so that the writer's thread can
// encode them while the game goes on; the bytes are those the texture's own encoders give.
struct PixelsToEncode {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, channels = 4;
    AmoebaFile::ImageFormat format = AmoebaFile::ImageFormat::PNG;

    explicit PixelsToEncode(const Texture2D& texture, AmoebaFile::ImageFormat imageFormat)
        : width(texture.width()), height(texture.height()), format(imageFormat) {
        std::span<const uint8_t> raw = texture.GetRawTextureData();
        // Alpha alone is spread to white RGBA, since the encoders take RGB or RGBA: bytes 10 and
        // 200 become 255, 255, 255, 10, 255, 255, 255, 200, and channels keeps its 4.
        if (texture.format() == engine::TextureFormat::Alpha8) {
            pixels.assign(raw.size() * 4, 255);
            for (size_t i = 0; i < raw.size(); ++i) pixels[i * 4 + 3] = raw[i];
            return;
        }
        channels = engine::BytesPerPixel(texture.format());
        pixels.assign(raw.begin(), raw.end());
    }

    // Runs on the writer's thread and works on the copy alone. An empty result stands for a failed
    // encoding.
    std::vector<uint8_t> Encode() const {
        std::string error;
        std::vector<uint8_t> bytes;
        if (format == AmoebaFile::ImageFormat::PNG)
            bytes = engine::codec::EncodePng(pixels.data(), width, height, channels, error);
        else if (format == AmoebaFile::ImageFormat::JPEG)
            bytes = engine::codec::EncodeJpeg(pixels.data(), width, height, channels,
                                              std::clamp(AmoebaFile::jpegQuality, 1, 100), error);
        else
            bytes = engine::codec::EncodeExr(pixels.data(), width, height, channels, error);
        if (bytes.empty()) Log::Error("Could not encode a picture as " + FormatName(format) + ": " + error);
        return bytes;
    }
};

}  // namespace

void AmoebaFile::SaveImageInBackground(const std::string& fullPath, const std::shared_ptr<Texture2D>& texture,
                                       bool destroyTextureWhenDone, ImageSavedCallback callback) {
    if (!texture) Log::Error("Could not save the picture " + fullPath + ": there is no texture");
    const ImageFormat format = GetImageFormatFromExtension(fullPath);
    if (texture && UnderDataRoot(fullPath)) {
        engine::BackgroundWriter& writer = engine::BackgroundWriter::Shared();
        // Encoding moves to the writer's thread just for the engine's own codecs: a caller's
        // encoder is run on the calling thread, and a destroyed texture has no pixels to copy.
        const bool offThread =
            !Images().encoder && !texture->isDestroyed() &&
            (format == ImageFormat::PNG || format == ImageFormat::JPEG || format == ImageFormat::EXR);
        if (offThread) {
            auto pixels = std::make_shared<const PixelsToEncode>(*texture, format);
            writer.WriteEncodedInBackground(fullPath, [pixels, fullPath]() -> std::vector<uint8_t> {
                if (!Files::CreateDirectory(Files::ParentFolder(fullPath))) return {};
                return pixels->Encode();
            });
        } else if (auto bytes = GetImageBytes(*texture, format)) {
            // A codec of the caller's own, or no codec at all: made here, written there.
            if (Files::CreateDirectory(Files::ParentFolder(fullPath)))
                writer.Write(fullPath, std::move(*bytes));
        }
    }
    // Possible here though the write may still be pending: the pixels were copied or encoded
    // above.
    if (destroyTextureWhenDone && texture) texture->Destroy();
    // Comes at once, also when nothing was queued, so it does not mean that the file is on disk. A
    // threaded SaveImage calls back after the write instead.
    if (callback) callback(fullPath);
}

// Bytes still in the writer's queue are newer than the file on disk, so they are preferred.
std::optional<std::vector<uint8_t>> AmoebaFile::ReadImageFileBytes(const std::string& fullPath) {
    if (auto pending = engine::BackgroundWriter::Shared().PendingBytes(fullPath)) return *pending;
    return Files::ReadAllBytes(fullPath);
}

// A picture counts as existing from the time its write is queued, so callers need not settle the
// saves first.
bool AmoebaFile::ImageFileExists(const std::string& fullPath) {
    return engine::BackgroundWriter::Shared().HasPendingUnder(fullPath) || Files::FileExists(fullPath);
}

bool AmoebaFile::WriteAllBytes(const std::string& fullPath, const std::vector<uint8_t>& bytes) {
    if (!UnderDataRoot(fullPath) || !Files::CreateDirectory(Files::ParentFolder(fullPath))) return false;
    SettlePendingSaves();
    return static_cast<bool>(Files::WriteAllBytes(fullPath, bytes));
}

// Unthreaded, the write is attempted before the return and the callback comes whatever the
// outcome. Threaded, the request is queued; when it is refused the texture is still destroyed if
// asked, but the callback does not come.
void AmoebaFile::SaveImage(const std::string& fullPath, const std::shared_ptr<Texture2D>& texture,
                           bool threaded, bool destroyTextureWhenDone, ImageSavedCallback callback) {
    if (!texture) Log::Error("Could not save the picture " + fullPath + ": there is no texture");
    if (!threaded) {
        if (texture) SaveImageToDiskImmediate(fullPath, *texture);
        if (destroyTextureWhenDone && texture) texture->Destroy();
        if (callback) callback(fullPath);
        return;
    }
    if (!UnderDataRoot(fullPath) || !Files::CreateDirectory(Files::ParentFolder(fullPath)) || !texture) {
        if (destroyTextureWhenDone && texture) texture->Destroy();
        return;
    }
    ImageState& images = Images();
    // The pixels are not copied here: they are read when the job is encoded, so changes made to
    // the texture before then show in the saved picture.
    images.pending.push_back(
        {fullPath, texture, destroyTextureWhenDone, std::move(callback), images.updates});
}

namespace {

// Hands an encoded picture to the background writer; without bytes (the encoding failed) there
// is nothing to write, and the callback comes once earlier writes of the file are done.
void QueueImageWrite(const std::string& path, std::optional<std::vector<uint8_t>> bytes,
                     AmoebaFile::ImageSavedCallback callback) {
    // The write's result is not passed on, so the callback says that the write has ended, not that
    // it succeeded.
    auto done = [path, callback = std::move(callback)](const engine::FileResult&) {
        if (callback) callback(path);
    };
    if (bytes)
        engine::BackgroundWriter::Shared().Write(path, std::move(*bytes), std::move(done));
    else
        engine::BackgroundWriter::Shared().WhenWritten(path, std::move(done));
}

}  // namespace

// A picture asked for while updates is 5 gets queuedAt 5. The next call sees 5 >= 5, keeps it and
// raises updates to 6; the call after that finds 5 below 6 and encodes it.
void AmoebaFile::UpdateBackgroundImageWrites() {
    ImageState& images = Images();
    engine::BackgroundWriter::Shared().DeliverCompletions();
    // Encode on the main thread what was asked for before this frame; only the write is threaded.
    std::vector<PendingImage> due;
    std::erase_if(images.pending, [&](PendingImage& job) {
        if (job.queuedAt >= images.updates) return false;
        due.push_back(std::move(job));
        return true;
    });
    // Worked from a separate list, so a SaveImage made during the loop adds to pending and not to
    // the list being walked.
    for (PendingImage& job : due) {
        auto bytes = GetImageBytes(*job.texture, GetImageFormatFromExtension(job.path));
        if (job.destroy) job.texture->Destroy();
        QueueImageWrite(job.path, std::move(bytes), std::move(job.callback));
    }
    ++images.updates;
}

// Takes the waiting jobs whatever their age, where UpdateBackgroundImageWrites would hold back the
// newest. It hands the bytes to the writer but does not itself wait for them to land.
void AmoebaFile::FlushPendingImages() {
    ImageState& images = Images();
    std::vector<PendingImage> due;
    due.swap(images.pending);
    for (PendingImage& job : due) {
        auto bytes = GetImageBytes(*job.texture, GetImageFormatFromExtension(job.path));
        if (job.destroy) job.texture->Destroy();
        QueueImageWrite(job.path, std::move(bytes), std::move(job.callback));
    }
}

void AmoebaFile::FinishBackgroundImageWrites() {
    FlushPendingSaves();
}

// Looks for the picture in the writer's queue, then among those decoded ahead, then on disk. Null
// means a refused path, no such file, or bytes that could not be read or decoded.
std::shared_ptr<Texture2D> AmoebaFile::LoadImage(const std::string& fullPath, bool mipmaps, bool /*linear*/) {
    if (!UnderDataRoot(fullPath)) return nullptr;
    // A picture still on its way to the disk is read from the writer's queue.
    std::optional<std::vector<uint8_t>> bytes;
    if (auto pending = engine::BackgroundWriter::Shared().PendingBytes(fullPath)) {
        bytes = *pending;
    } else {
        if (!Files::FileExists(fullPath)) return nullptr;
        // Reached just when no write is pending, because a picture decoded ahead from disk could
        // be older than the queued one.
        if (auto texture = TakeDecodedAhead(fullPath, mipmaps)) return texture;
        std::string error;
        bytes = engine::codec::ReadImageFile(fullPath, error);
        if (!bytes) {
            Log::Error("Could not read the picture " + fullPath + ": " + error);
            return nullptr;
        }
    }
    auto texture = Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, mipmaps);
    bool loaded = false;
    if (GetImageFormatFromExtension(fullPath) == ImageFormat::Raw)
        loaded = texture->LoadRawTextureData(*bytes);
    else if (const ImageDecoder& decoder = Images().decoder)
        loaded = decoder(*bytes, *texture);
    else
        loaded = DecodeInto(*bytes, *texture, fullPath);
    // The placeholder texture is destroyed here, since the caller gets null and could not do it.
    if (!loaded) {
        texture->Destroy();
        return nullptr;
    }
    texture->Apply();
    return texture;
}

// Returns the path relative to the user's root, starting with a slash, not the full path.
// SaveImage is told to destroy the texture, so the caller gives it up. When threaded, the path is
// returned before the file is written.
std::string AmoebaFile::SaveAmoebaDrawing(const Guid& amoeba, const std::shared_ptr<Texture2D>& texture,
                                          ImageFormat format, bool threaded, ImageSavedCallback callback) {
    if (!texture) {
        Log::Error("Could not save a painting of amoeba " + amoeba.ToString() + ": there is no texture");
        return {};
    }
    std::string relative =
        Join({"/", amoebaDrawingsDirectory, "/", amoeba.ToString(), "/painting-", DateStamp(), "-",
              Guid::NewGuid().ToString(), "-", SizeText(*texture), GetImageFormatExtension(format)});
    SaveImage(CurrentRoot() + relative, texture, threaded, true, std::move(callback));
    return relative;
}

std::string AmoebaFile::SaveAmoebaCertificate(const Guid& amoeba, std::string_view certificateTag,
                                              const std::shared_ptr<Texture2D>& texture, ImageFormat format,
                                              bool threaded, ImageSavedCallback callback) {
    // Checked first because SizeText reads the texture for the file name; the callback does not
    // come in this case.
    if (!texture) {
        Log::Error("Could not save the certificate \"" + std::string(certificateTag) + "\" of amoeba " +
                   amoeba.ToString() + ": there is no texture");
        return {};
    }
    std::string relative =
        Join({"/", amoebaCertificatesDirectory, "/", amoeba.ToString(), "/", certificateTag, "-", DateStamp(),
              "-", Guid::NewGuid().ToString(), "-", SizeText(*texture), GetImageFormatExtension(format)});
    SaveImage(CurrentRoot() + relative, texture, threaded, true, std::move(callback));
    return relative;
}

// Saved unthreaded: the write and the callback are over before the path is returned, and the
// texture is destroyed by then.
std::string AmoebaFile::SaveScreenshot(const std::shared_ptr<Texture2D>& texture, ImageFormat format,
                                       ImageSavedCallback callback) {
    if (!texture) {
        Log::Error("Could not save a photo: there is no texture");
        return {};
    }
    std::string relative =
        Join({"/", screenshotsDirectory, "/screenshot-", DateStamp(), "-", Guid::NewGuid().ToString(), "-",
              SizeText(*texture), GetImageFormatExtension(format)});
    SaveImage(CurrentRoot() + relative, texture, false, true, std::move(callback));
    return relative;
}

// Returns the full path, unlike the drawing, certificate and screenshot saves.
std::string AmoebaFile::SaveAmoebaSnapshotImage(const Guid& amoeba, const Guid& snapshot,
                                                const std::shared_ptr<Texture2D>& texture, bool threaded,
                                                ImageSavedCallback callback) {
    std::string path = GetAmoebaSnapshotImagePath(
        amoeba, "amoebasnapshot-" + snapshot.ToString() + GetImageFormatExtension(amoebaSnapshotFormat));
    // Both ways hand the file to the background writer. With threaded true the picture is encoded
    // in a later UpdateBackgroundImageWrites and the callback follows the write; otherwise the
    // pixels are taken now and the callback comes before this function returns.
    if (threaded)
        SaveImage(path, texture, true, true, std::move(callback));
    else
        SaveImageInBackground(path, texture, true, std::move(callback));
    return path;
}

std::shared_ptr<Texture2D> AmoebaFile::LoadAmoebaSnapshotImage(const Guid& amoeba,
                                                               std::string_view fileName) {
    if (RefuseUnlessSafe(fileName)) return nullptr;
    return LoadImage(GetAmoebaSnapshotImagePath(amoeba, fileName), true, false);
}

void AmoebaFile::DeleteAmoebaSnapshotImage(const Guid& amoeba, std::string_view fileName) {
    SettlePendingSaves();
    if (RefuseUnlessSafe(fileName)) return;
    std::string path = GetAmoebaSnapshotImagePath(amoeba, fileName);
    if (!path.empty()) Files::DeleteFile(path);
}

// Does not settle the saves, as LoadImage reads pictures still in the writer's queue.
std::shared_ptr<Texture2D> AmoebaFile::GetMerchandiseAmoebaImage(std::string_view amoebaGuid) {
    if (RefuseUnlessSafe(amoebaGuid)) return nullptr;
    return LoadImage(GetMerchandiseAmoebaImagePath(amoebaGuid), true, false);
}

std::optional<DateTime> AmoebaFile::GetMerchandiseAmoebaImageDate(std::string_view amoebaGuid) {
    // The date comes from the file itself, so a queued save has to land first; otherwise an older
    // date or none would be given.
    SettlePendingSaves();
    if (RefuseUnlessSafe(amoebaGuid)) return std::nullopt;
    std::string path = GetMerchandiseAmoebaImagePath(amoebaGuid);
    if (path.empty() || !Files::FileExists(path)) return std::nullopt;
    return LastWriteTime(path);
}
