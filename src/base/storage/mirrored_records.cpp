/*
 * Answers which record classes belong to which mirrored folder. The table is filled from
 * ForEachMirroredRecordClass on first use, and AddClass puts later classes into the same table, so
 * a lookup treats both alike.
 */
#include "base/storage/mirrored_records.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

std::map<std::string, std::set<std::string>, std::less<>>& ClassesByDirectory() {
    // The transparent std::less<> lets IsMirrored search by string_view without building a string
    // for the folder.
    static auto table = [] {
        std::map<std::string, std::set<std::string>, std::less<>> filled;
        ForEachMirroredRecordClass([&]<class T>(std::string_view directory) {
            filled[std::string(directory)].insert(std::string(T::RecordClassName));
        });
        return filled;
    }();
    return table;
}

}  // namespace

std::vector<std::string> MirroredRecords::Directories() {
    std::vector<std::string> directories = AmoebaFile::AllDirectories();
    directories.emplace_back(AmoebaFile::inventoryDeleteDirectory);
    return directories;
}

bool MirroredRecords::IsMirroredDirectory(std::string_view directory) {
    auto directories = Directories();
    return std::find(directories.begin(), directories.end(), directory) != directories.end();
}

void MirroredRecords::AddClass(std::string_view directory, std::string_view className) {
    ClassesByDirectory()[std::string(directory)].insert(std::string(className));
}

bool MirroredRecords::IsMirrored(std::string_view directory, std::string_view className) {
    // The folder must be in Directories() too: a class added under another folder enters the table
    // but still counts as not mirrored.
    if (!IsMirroredDirectory(directory)) return false;
    const auto& table = ClassesByDirectory();
    auto folder = table.find(directory);
    return folder != table.end() && folder->second.count(std::string(className)) > 0;
}
