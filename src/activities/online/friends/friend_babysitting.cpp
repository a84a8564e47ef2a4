/*
 * Turns a friend's downloaded amoebas into a local group and remembers which groups came about
 * that way. Start allows one download at a time; its callback creates the group, marks it, saves
 * it and only then calls the open hook.
 */
#include "activities/online/friends/friend_babysitting.h"

#include <algorithm>

#include "base/records/amoeba_group_values.h"
#include "base/records/babysit_groups_info.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"

// A record that cannot be loaded reads as no groups.
std::vector<engine::Guid> FriendBabysitting::BabysitGroups() {
    auto info = AmoebaFile::LoadUserInfoRecord<BabysitGroupsInfo>(babysitGroupsFile);
    return info ? info->groups : std::vector<engine::Guid>();
}

bool FriendBabysitting::IsBabysitGroup(const engine::Guid& group) {
    auto groups = BabysitGroups();
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Rewrites the whole record with the group appended. A group already listed counts as success and
// is not written twice.
bool FriendBabysitting::MarkBabysitGroup(const engine::Guid& group) {
    BabysitGroupsInfo marks;
    marks.groups = BabysitGroups();
    if (std::find(marks.groups.begin(), marks.groups.end(), group) != marks.groups.end()) return true;
    marks.groups.push_back(group);
    return AmoebaFile::SaveUserInfoRecord(marks, babysitGroupsFile, UploadPriority::Never);
}

bool FriendBabysitting::Start(const std::vector<OtherPlayerAmoebaData::AmoebaInfo>& amoebas,
                              const engine::Guid& enclosure, engine::Component* owner, OpenPlayground open) {
    // The downloader doubles as the busy flag that running() reports.
    if (downloader_) return false;
    downloader_ = std::make_unique<AmoebaDataDownloader>();
    for (const auto& amoeba : amoebas)
        downloader_->AddAmoeba(amoeba.playerId, amoeba.amoebaGUID, amoeba.name);
    downloader_->Populate(owner, [this, enclosure, open](AmoebaDataDownloader& done, bool success) {
        std::vector<engine::Guid> guids = done.GetAmoebaGUIDs();
        std::string names = done.AmoebaNames();
        // The downloader is done with; it goes once this callback returns.
        std::unique_ptr<AmoebaDataDownloader> finished = std::move(downloader_);
        // downloader_ is already null here, so after a failed or empty download Start can be
        // called again.
        if (!success || guids.empty()) return;
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        group.amoebaGUIDs = guids;
        group.creationDate = engine::DateTime::Now();
        // The mark comes first: if the second save fails, a mark without a group remains, but a
        // friend's group is never stored without its mark.
        if (!MarkBabysitGroup(group.groupGUID) ||
            !AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Never)) {
            engine::Log::Error("FriendBabysitting: the friend's amoebas could not be grouped");
            return;
        }
        if (open) open(enclosure, group.groupGUID, names);
    });
    return true;
}
