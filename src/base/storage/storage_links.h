#pragma once
// What the storage layer needs from the online layer above it: whose files it writes, and where a
// saved or deleted file is queued for upload. The account manager and the upload queue implement
// these and register themselves with AmoebaFile::SetAccountLink and AmoebaFile::SetUploadSink;
// tests may register their own. A link that is destroyed while registered takes itself out, so the
// storage layer never follows a dead one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/records/login_type.h"
#include "base/records/upload_priority.h"

class AccountLink {
public:
    virtual ~AccountLink();
    virtual std::string CurrentUserId() const = 0;
    virtual LoginType CurrentLoginType() const = 0;
};

// One file to mirror: an upload of a saved record (update true) or a deletion on the server.
struct UploadRequest {
    std::string objectClass;  // the class of the record; empty for a deletion
    std::string baseDirectory;
    std::string guidDirectory;
    std::string fileName;
    std::string groupName;
    bool update = true;
    UploadPriority priority = UploadPriority::Low;
    bool doNotGroup = false;
    int64_t brickId = 0;
    // The cloud copy of the record as it was saved (it holds a copy); empty for a deletion.
    std::function<nlohmann::json()> cloudCopy;
};

class UploadSink {
public:
    virtual ~UploadSink();
    virtual void AddEntry(const UploadRequest& request) = 0;
};
