#pragma once
// Which record classes a download may write into each mirrored folder, and how each is rebuilt
// from its cloud copy and saved: the classes of the mirrored list (base/storage/mirrored_records.h),
// the same list the upload queue sends by. A downloaded record whose "type" is not one of its
// folder's classes is refused, so a reply can only ever write records the game itself keeps there.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/records/login_type.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"
#include "base/storage/mirrored_records.h"

class DownloadableRecords {
public:
    enum class Result { Saved, NotRebuilt, NotAllowed, SaveFailed };

    // Rebuilds the cloud copy as its folder's class named by "type" and saves it (priority Never,
    // not grouped, not queued) into the folder, sub-folder `guid` (none when empty), file `fileName`,
    // of the given user folder (the current one when `userFolder` is empty). Saved only when the
    // file is on the disk when it returns.
    static Result Save(const nlohmann::json& data, std::string_view directory, std::string_view guid,
                       std::string_view fileName, std::string_view userFolder, LoginType loginType);

    template <engine::Record T>
    static void Allow(std::string_view directory) {
        Table()[std::string(directory)][std::string(T::RecordClassName)] =
            [](const nlohmann::json& data, std::string_view dir, std::string_view guid, std::string_view file,
               std::string_view userFolder, LoginType loginType) -> Result {
            auto record = BackendSerializer::BackendDataToObject<T>(data);
            if (!record) return Result::NotRebuilt;
            bool saved = AmoebaFile::SaveDownloadedObject(*record, dir, guid, file, userFolder, loginType);
            return saved ? Result::Saved : Result::SaveFailed;
        };
    }
    static bool IsAllowed(std::string_view directory, std::string_view className);
    // Puts a mirrored class of an activity above on its folder's list, for the upload queue and
    // downloads alike: the parents' settings in "userinfo" and the bought clothes in "clothes" add
    // themselves as the program loads, before anything is sent or restored.
    template <engine::Record T>
    static void AddActivityClass(std::string_view directory) {
        MirroredRecords::Add<T>(directory);
        Allow<T>(directory);
    }

private:
    using Saver = std::function<Result(const nlohmann::json&, std::string_view, std::string_view,
                                       std::string_view, std::string_view, LoginType)>;
    static std::map<std::string, std::map<std::string, Saver>>& Table();
};
