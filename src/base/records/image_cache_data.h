#pragma once
// The image cache's index, saved as imagecache/imagecachedata.dat (shared by all accounts, never
// uploaded): one entry per cached image, in the order the images were first asked for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

struct ImageCacheEntryRecord {
    static constexpr std::string_view RecordClassName = "ImageCache+CacheEntry";

    int32_t versionCode = 0;
    std::string diskFileName;  // creation ticks + "." + the image kind
    std::string originalPath;  // the address or path as last asked for
    std::string group;         // not used
    engine::DateTime creationDate;
    engine::DateTime expiryDate;  // the creation time; not read

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("diskFileName", diskFileName);
        v.Field("originalPath", originalPath);
        v.Field("group", group);
        v.Field("creationDate", creationDate);
        v.Field("expiryDate", expiryDate);
    }
};

struct ImageCacheIndexRecord {
    static constexpr std::string_view RecordClassName = "ImageCache+Cache";

    int32_t versionCode = 0;
    std::vector<ImageCacheEntryRecord> entries;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("entries", entries);
    }
};
