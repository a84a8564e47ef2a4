#pragma once
// A benchmark's saves: a data folder of its own under the system's temporary folder, named after
// the benchmark and the process, with a device account whose files the amoeba files write. At the
// end the pending saves are written and the folder is removed.

#include <filesystem>
#include <string>

#include "base/storage/storage_links.h"

namespace bench_support {

class BenchSaves {
public:
    // The folder is `prefix` and the process number.
    explicit BenchSaves(const std::string& prefix);
    ~BenchSaves();
    BenchSaves(const BenchSaves&) = delete;
    BenchSaves& operator=(const BenchSaves&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    class Account final : public AccountLink {
    public:
        std::string CurrentUserId() const override { return "bench"; }
        LoginType CurrentLoginType() const override { return LoginType::Device; }
    };

    std::filesystem::path folder_;
    Account account_;
};

}  // namespace bench_support
