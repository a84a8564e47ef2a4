#include "activities/online/downloadable_records.h"

std::map<std::string, std::map<std::string, DownloadableRecords::Saver>>& DownloadableRecords::Table() {
    static std::map<std::string, std::map<std::string, Saver>> table;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // The one list the upload queue sends by.
        ForEachMirroredRecordClass([]<class T>(std::string_view directory) { Allow<T>(directory); });
    }
    return table;
}

bool DownloadableRecords::IsAllowed(std::string_view directory, std::string_view className) {
    auto& table = Table();
    auto folder = table.find(std::string(directory));
    return folder != table.end() && folder->second.count(std::string(className)) > 0;
}

DownloadableRecords::Result DownloadableRecords::Save(const nlohmann::json& data, std::string_view directory,
                                                      std::string_view guid, std::string_view fileName,
                                                      std::string_view userFolder, LoginType loginType) {
    if (!data.is_object()) return Result::NotRebuilt;
    auto type = data.find("type");
    if (type == data.end() || !type->is_string()) return Result::NotAllowed;
    auto& table = Table();
    auto folder = table.find(std::string(directory));
    if (folder == table.end()) return Result::NotAllowed;
    auto saver = folder->second.find(type->get<std::string>());
    if (saver == folder->second.end()) return Result::NotAllowed;
    return saver->second(data, directory, guid, fileName, userFolder, loginType);
}
