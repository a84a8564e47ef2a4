#include "engine/services/md5.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {

// The crypto library's start on a thread of its own, joined by the first digest or at exit. The
// library's own base is set up first, here: its clean-up at exit then comes after this join.
class StartUp {
public:
    StartUp() { OPENSSL_init_crypto(0, nullptr); }
    ~StartUp() { Join(); }
    void Begin() {
        std::lock_guard lock(mutex_);
        if (begun_) return;
        begun_ = true;
        thread_ = std::thread([] {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            EVP_Digest("", 0, digest, &length, EVP_md5(), nullptr);
        });
    }
    void Join() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::mutex mutex_;
    std::thread thread_;
    bool begun_ = false;
};

StartUp& CryptoStartUp() {
    static StartUp startUp;
    return startUp;
}

std::string DigestHex(const void* data, size_t size) {
    CryptoStartUp().Join();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("Could not compute an MD5 digest");
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace

std::string Md5::Hex(std::string_view text) {
    return DigestHex(text.data(), text.size());
}

std::string Md5::Hex(std::span<const uint8_t> bytes) {
    return DigestHex(bytes.data(), bytes.size());
}

void Md5::StartUpInBackground() {
    CryptoStartUp().Begin();
}

}  // namespace engine
