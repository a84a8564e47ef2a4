/*
 * Saves and loads the account info and launch info records through shared user info helpers;
 * account info is saved with priority Never, launch info with High.
 */
#include "base/storage/amoeba_file.h"

bool AmoebaFile::SaveAccountInfo(const AccountInfo& record) {
    return SaveUserInfoRecord(record, accountInfoFile, UploadPriority::Never);
}

std::optional<AccountInfo> AmoebaFile::LoadAccountInfo() {
    return LoadUserInfoRecord<AccountInfo>(accountInfoFile);
}

bool AmoebaFile::SaveLaunchInfo(const LaunchInfo& record) {
    return SaveUserInfoRecord(record, launchInfoFile, UploadPriority::High);
}

std::optional<LaunchInfo> AmoebaFile::LoadLaunchInfo() {
    return LoadUserInfoRecord<LaunchInfo>(launchInfoFile);
}
