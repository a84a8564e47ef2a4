#pragma once
// The stores whose devices run the in-store display: the staff type a store's id and secret on
// the display's settings screen and the game asks "ValidateStore". A store's secret is never
// kept: the settings file holds only a salted PBKDF2 hash of it, and the typed secret is compared
// with that hash in constant time.
//
// The settings file's server-side key (read here and not answered to the game):
//   "stores": {"<storeId>": {"secretSalt": text, "secretHash": hexadecimal PBKDF2-HMAC-SHA256 of
//                            the secret with that salt (32 bytes), "secretIterations": n (10000
//                            when absent; at least 1000),
//                            "storeName", "streetAddress", "city", "state", "zipCode", "country",
//                            "storeHash": texts, "latitude", "longitude": numbers}}
// Store ids are compared in lower case, as the game sends them.
//
// Event "ValidateStore" {"storeId", "storeSecret"}: for a known store and its secret the reply's
// script data carries "storeName", "streetAddress", "city", "state", "zipCode", "country",
// "storeHash", and "latitude" and "longitude" as texts; any other pair is refused with
// {"error": {"store": "INVALID"}}, the same for an unknown id as for a wrong secret.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace backend {

struct BackendReply;

struct ValidatedStore {
    std::string secretSalt;
    std::string secretHash;  // lower-case hexadecimal
    int secretIterations = 10000;
    std::string storeName, streetAddress, city, state, zipCode, country, storeHash;
    double latitude = 0, longitude = 0;
};

struct ValidatedStores {
    static constexpr int defaultIterations = 10000;
    static constexpr int minimumIterations = 1000;
    std::map<std::string, ValidatedStore> stores;  // by lower-case id

    // Takes "stores" out of the settings file's object; false with `error` when it is malformed.
    bool LoadFrom(nlohmann::json& file, std::string& error);
};

class StoreValidationService {
public:
    static BackendReply Validate(const ValidatedStores& stores, const nlohmann::json& request);
};

}  // namespace backend
