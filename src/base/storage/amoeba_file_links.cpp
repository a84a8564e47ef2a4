// The links to the layers above: the account whose files are written, the upload queue and the
// inventory. A link destroyed while registered takes itself out.

#include "base/storage/amoeba_file.h"

#include <string>

#include "engine/core/log.h"

namespace {

// These pointers are borrowed: nothing here deletes what they point to. Null means no such layer
// is registered, so callers test the pointer first.
InventoryLink* inventoryLink = nullptr;
AccountLink* accountLink = nullptr;
UploadSink* uploadSink = nullptr;
bool savesStayOnDevice = false;
bool toldSavesStayOnDevice = false;

}  // namespace

void AmoebaFile::SetInventoryLink(InventoryLink* inventory) {
    inventoryLink = inventory;
}
InventoryLink::~InventoryLink() {
    // Only the link still registered clears the pointer. If B has replaced A, destroying A
    // afterwards leaves B in place.
    if (inventoryLink == this) inventoryLink = nullptr;
}
InventoryLink* AmoebaFile::Inventory() {
    return inventoryLink;
}

void AmoebaFile::SetAccountLink(AccountLink* account) {
    accountLink = account;
}
AccountLink::~AccountLink() {
    if (accountLink == this) accountLink = nullptr;
}
const AccountLink* AmoebaFile::Account() {
    return accountLink;
}
void AmoebaFile::LogMissingAccount(std::string_view what) {
    engine::Log::Error("No account manager: " + std::string(what) + " not saved");
}

void AmoebaFile::SetUploadSink(UploadSink* sink) {
    uploadSink = sink;
}
UploadSink::~UploadSink() {
    if (uploadSink == this) uploadSink = nullptr;
}
UploadSink* AmoebaFile::Uploads() {
    return uploadSink;
}

void AmoebaFile::SetSavesStayOnDevice(bool stay) {
    savesStayOnDevice = stay;
    // Each call re-arms the one-time notice, even when the value stays the same.
    toldSavesStayOnDevice = false;
}
bool AmoebaFile::SavesStayOnDevice() {
    return savesStayOnDevice;
}
// Asking changes the answer: true once after a SetSavesStayOnDevice call, then false. SaveEncoded
// relies on this to log its warning once, not at each save.
bool AmoebaFile::FirstSaveKeptOnDevice() {
    if (toldSavesStayOnDevice) return false;
    toldSavesStayOnDevice = true;
    return true;
}
