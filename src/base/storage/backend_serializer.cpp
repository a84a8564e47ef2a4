/*
 * Turns records into cloud JSON and back when the class is known only by its name at run time.
 * Both directions look that name up in one table, whose entries hold the typed converters made by
 * Register. A name that is not in the table gives nothing, and the date helpers fix the text form
 * that the converters use for moments.
 */
#include "base/storage/backend_serializer.h"

#include <cstdio>

#include "base/storage/mirrored_records.h"
#include "engine/storage/document.h"

std::map<std::string, BackendSerializer::ClassEntry>& BackendSerializer::Classes() {
    static std::map<std::string, ClassEntry> classes;
    // Every mirrored class is known from the start, so a file saved in an earlier run uploads
    // and a download restores it before the game has touched its class in this run.
    static bool filled = false;
    if (!filled) {
        // Set before the loop because Register calls Classes() again; with the flag still false,
        // that call would start filling again without end.
        filled = true;
        ForEachMirroredRecordClass([]<class T>(std::string_view) { Register<T>(); });
    }
    return classes;
}

std::optional<std::any> BackendSerializer::BackendDataToObject(const Json& data) {
    if (!data.is_object()) return std::nullopt;
    auto type = data.find("type");
    if (type == data.end() || !type->is_string()) return std::nullopt;
    const std::string& className = type->get_ref<const std::string&>();
    auto found = Classes().find(className);
    if (found == Classes().end()) {
        engine::Log::Error("ERROR: The cloud copy names the unknown class " + className);
        return std::nullopt;
    }
    return found->second.fromCloud(data);
}

std::optional<nlohmann::json> BackendSerializer::RecordFileToBackendData(std::span<const uint8_t> bytes) {
    engine::nrbf::Document doc;
    if (!doc.Parse(bytes, {})) return std::nullopt;
    // The root object's class name picks the entry, whose converter then decodes the same bytes
    // again into the typed record.
    std::string className(doc.ClassName(doc.object(doc.root())));
    auto found = Classes().find(className);
    if (found == Classes().end()) return std::nullopt;
    return found->second.fileToCloud(bytes);
}

std::string BackendSerializer::DateText(engine::DateTime moment) {
    engine::DateTime utc = moment.ToUniversalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", utc.Year(), utc.Month(), utc.Day(),
                  utc.Hour(), utc.Minute());
    return text;
}

std::optional<engine::DateTime> BackendSerializer::ParseDateText(std::string_view text) {
    int year, month, day, hour, minute;
    char zone = 0;
    std::string copy(text);
    // Six conversions are five numbers and the zone letter. The length check refuses trailing text
    // and unpadded numbers: "2024-03-05T07:09Z" has 17 characters, while "2024-3-5T7:9Z" scans but
    // has 13.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &year, &month, &day, &hour, &minute, &zone) != 6 ||
        zone != 'Z' || copy.size() != 17)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || year < 1)
        return std::nullopt;
    return engine::DateTime(year, month, day, hour, minute, 0, 0, engine::DateTimeKind::Utc);
}
