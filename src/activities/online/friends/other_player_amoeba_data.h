#pragma once
// Another player's amoebas as the backend reports them for babysitting ("GetPlayerAmoebaInfoWith-
// Babysitting"), with the current player's daily babysitting limits. The backend answers only for
// friends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/render/color.h"

class OtherPlayerAmoebaData : public std::enable_shared_from_this<OtherPlayerAmoebaData> {
public:
    struct AmoebaInfo {
        std::string playerId;
        engine::Guid groupGUID;
        engine::Guid amoebaGUID;
        engine::Color bodyColor = engine::Color(0, 0, 0, 0);
        engine::DateTime dateOfBirth;
        std::string name;
        std::string snapshotUploadId;
        engine::DateTime lastActiveTime;
        int32_t giverAwardedBabysit = 0;
        int32_t receiverAwardedBabysit = 0;
    };
    using Callback = std::function<void(OtherPlayerAmoebaData&)>;

    explicit OtherPlayerAmoebaData(std::string playerId) : playerId_(std::move(playerId)) {}

    const std::string& playerId() const { return playerId_; }
    bool LoadingFailed() const { return loadingFailed_; }
    std::vector<AmoebaInfo> amoebaInfo;
    int32_t maxGivingAwardedBabysits = 0;
    int32_t maxReceivingAwardedBabysits = 0;

    // Asks the backend; the callback comes once, with this result (kept alive until then).
    void Populate(Callback callback);
    // Reads a good reply's script data.
    void ReadReply(const nlohmann::json& scriptData);

private:
    std::string playerId_;
    bool loadingFailed_ = false;
};
