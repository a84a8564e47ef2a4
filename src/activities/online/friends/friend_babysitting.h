#pragma once
// Babysitting a friend's amoebas: after the player tapped a friend's amoeba row and an enclosure
// was chosen, the row's amoebas download (all or none) into a new amoeba group, kept on this
// device only and marked as a babysitting group, and the playground of the enclosure opens with it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/online/amoeba_data_downloader.h"
#include "activities/online/friends/other_player_amoeba_data.h"
#include "engine/core/guid.h"

namespace engine {
class Component;
}

class FriendBabysitting {
public:
    static constexpr const char* babysitGroupsFile = "babysitgroups.dat";
    // (enclosure, the friend's group, the amoebas' names for the loading panel)
    using OpenPlayground = std::function<void(const engine::Guid& enclosure, const engine::Guid& friendGroup,
                                              const std::string& names)>;

    // Whether the group was made for babysitting (its amoebas are a friend's).
    static bool IsBabysitGroup(const engine::Guid& group);
    static std::vector<engine::Guid> BabysitGroups();
    // Adds the group to the babysitting groups (kept on this device only); false when not saved.
    static bool MarkBabysitGroup(const engine::Guid& group);

    // False (nothing started) while a download runs.
    bool Start(const std::vector<OtherPlayerAmoebaData::AmoebaInfo>& amoebas, const engine::Guid& enclosure,
               engine::Component* owner, OpenPlayground open);
    bool running() const { return downloader_ != nullptr; }

private:
    std::unique_ptr<AmoebaDataDownloader> downloader_;
};
