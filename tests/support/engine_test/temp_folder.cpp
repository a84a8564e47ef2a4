/*
 * Has mkdtemp make a uniquely named folder; on failure path_ stays empty and the destructor
 * removes nothing.
 */
#include "engine_test/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zindelo-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // A failed removal goes into ec rather than being thrown.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace engine_test
