#include "engine/core/log_file.h"

#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

std::string LogFile::Path() {
    return Files::Combine(Files::DataFolder(), "log.txt");
}

FileResult LogFile::Open() {
    std::string path = Path();
    // The log opens the file quietly, so find out here whether it can.
    std::FILE* probe = std::fopen(path.c_str(), "ae");
    if (!probe) return FileResult::Fail("Could not open the log file " + path + ": " + std::strerror(errno));
    std::fclose(probe);
    Log::SetFile(path);
    return FileResult::Ok();
}

void LogFile::Close() {
    Log::SetFile("");
}

}  // namespace engine
