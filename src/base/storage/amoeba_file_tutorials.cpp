/*
 * Saves and loads the tutorials record through the shared user info helpers, with uploads at low
 * priority.
 */
#include "base/storage/amoeba_file.h"

bool AmoebaFile::SaveTutorials(const TutorialsInfo& record) {
    return SaveUserInfoRecord(record, tutorialsFile, UploadPriority::Low);
}

std::optional<TutorialsInfo> AmoebaFile::LoadTutorials() {
    return LoadUserInfoRecord<TutorialsInfo>(tutorialsFile);
}
