#pragma once
// One level (difficulty) of a mini game: its texts, icon and leaderboard key, stored with the
// game's scene, and the player's record on it, filled at run time from the device and the
// backend. Each game derives its own level class with its level's tuning.

#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace MiniGame {

class MiniGameLevelInfo {
public:
    virtual ~MiniGameLevelInfo() = default;

    std::string _title;
    std::string _description;
    std::shared_ptr<engine::Sprite> _icon;
    std::string _leaderboardKey;
    int _levelNumber = 0;
    bool hasLoadedUserRecord = false;
    int userRecord = 0;
    // The player's rank as the backend last reported it, -1 when it reported none.
    int rank = 0;

    virtual const std::string& title() const { return _title; }
    virtual void setTitle(const std::string& value) { _title = value; }
    virtual const std::string& description() const { return _description; }
    virtual void setDescription(const std::string& value) { _description = value; }
    virtual const std::shared_ptr<engine::Sprite>& icon() const { return _icon; }
    virtual void setIcon(std::shared_ptr<engine::Sprite> value) { _icon = std::move(value); }
    virtual int levelNumber() const { return _levelNumber; }
    virtual void setLevelNumber(int value) { _levelNumber = value; }
    virtual const std::string& leaderboardKey() const { return _leaderboardKey; }
    virtual void setLeaderboardKey(const std::string& value) { _leaderboardKey = value; }
};

}  // namespace MiniGame
