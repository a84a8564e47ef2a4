/*
 * Walks the player's saved records on disk, from enclosures to their groups to each amoeba's
 * snapshots, and turns them into a list of picture paths that are decoded ahead. The walk uses
 * Preferences and files alone and asks no manager for the player. Begin hands the list to the
 * engine's module, which owns the decoding, and End and Wait act on that same module. Without a
 * running engine, Begin, End and Wait do nothing and Held answers false.
 */
#include "startup/start_portraits.h"

#include <optional>

#include "base/records/amoeba_group_values.h"
#include "base/records/enclosure_meta_data.h"
#include "base/records/snapshots_data.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/storage/nrbf.h"

namespace {

// The player's folder, from the login the account manager reads when it wakes.
std::string SavedPlayerRoot() {
    const std::string type = engine::Preferences::GetString("logintype");
    const std::string id = engine::Preferences::GetString("loginuserid");
    // Facebook needs both the type and a saved id; an empty id or another type falls back to
    // Device.
    const LoginType login = !id.empty() && type == "Facebook" ? LoginType::Facebook : LoginType::Device;
    return AmoebaFile::RootForUser(id, login);
}

// A record read without a word: a missing or damaged file is met, and told, by the real load.
template <class T>
std::optional<T> Peek(const std::string& path) {
    // No bytes and bytes that do not decode both end as nullopt, so a caller has one case to skip.
    const auto bytes = engine::Files::ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    T record{};
    if (!engine::nrbf::Decode(*bytes, record).ok()) return std::nullopt;
    return record;
}

std::string RecordIn(const std::string& root, std::string_view directory, const engine::Guid& guid,
                     std::string_view file) {
    // No separator is added here: the subdirectory has to bring its own slashes, unlike the paths
    // joined by hand below.
    return root + AmoebaFile::GetDataFileSubDirectory(directory, guid.ToString()) + std::string(file);
}

}  // namespace

std::vector<std::string> StartPortraits::OfTheHomeScreen() {
    std::vector<std::string> paths;
    const std::string root = SavedPlayerRoot();
    if (root.empty()) return paths;
    const std::string enclosures = root + "/" + std::string(AmoebaFile::amoebaEnclosuresDirectory);
    if (!engine::Files::DirectoryExists(enclosures)) return paths;
    for (const std::string& folder : engine::Files::ListDirectories(enclosures)) {
        const auto enclosure =
            Peek<EnclosureMetaData>(engine::Files::Combine(folder, std::string(AmoebaFile::enclosureFile)));
        // One unreadable record costs just its own branch: the remaining enclosures are still
        // walked.
        if (!enclosure) continue;
        const auto group = Peek<AmoebaGroupValues>(RecordIn(
            root, AmoebaFile::amoebaGroupsDirectory, enclosure->amoebaGroupGUID, AmoebaFile::groupFile));
        if (!group) continue;
        for (const engine::Guid& amoeba : group->amoebaGUIDs) {
            // The row's portrait is the amoeba's latest one.
            const auto snapshots = Peek<SnapshotsData>(
                RecordIn(root, AmoebaFile::amoebasDirectory, amoeba, AmoebaFile::snapshotsFile));
            // back() on an empty list is undefined, so the empty case leaves before it.
            if (!snapshots || snapshots->snapshots.empty()) continue;
            const std::string& file = snapshots->snapshots.back().originalFileName;
            // The name is joined to the amoeba's folder, so it must be a bare file name: "a.png"
            // passes, "b/a.png" and "../a.png" are skipped.
            if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
                continue;
            paths.push_back(root + "/" + std::string(AmoebaFile::amoebaSnapshotsDirectory) + "/" +
                            amoeba.ToString() + "/" + file);
        }
    }
    return paths;
}

void StartPortraits::Begin() {
    if (!engine::Engine::HasInstance()) return;
    auto& module = engine::Engine::Instance().RequireModule<StartPortraits>();
    // One worker: the home screen is shown about a second after the start.
    module.portraits_ = PicturesAhead::Prefetch(OfTheHomeScreen(), 1);
}

void StartPortraits::End() {
    if (!engine::Engine::HasInstance()) return;
    // The module may not be there if Begin never ran, so it is looked up and tested for null.
    if (auto* module = engine::Engine::Instance().GetModule<StartPortraits>()) module->portraits_.Reset();
}

bool StartPortraits::Held() {
    if (!engine::Engine::HasInstance()) return false;
    const auto* module = engine::Engine::Instance().GetModule<StartPortraits>();
    return module && module->portraits_;
}

void StartPortraits::Wait() {
    if (!engine::Engine::HasInstance()) return;
    if (const auto* module = engine::Engine::Instance().GetModule<StartPortraits>())
        module->portraits_.Wait();
}
