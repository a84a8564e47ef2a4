#include "bench_saves.h"

#include <unistd.h>

#include <system_error>

#include "base/storage/amoeba_file.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"

namespace bench_support {

BenchSaves::BenchSaves(const std::string& prefix)
    : folder_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    engine::Files::SetDataFolder(folder_.string());
    AmoebaFile::SetAccountLink(&account_);
    // The shared writer is made now, so that it outlives these saves: a benchmark's scene is a
    // function's static, and statics go in the reverse order of their making.
    engine::BackgroundWriter::Shared();
}

BenchSaves::~BenchSaves() {
    AmoebaFile::FlushPendingSaves();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace bench_support
