/*
 * Keeps a table of stores, each with a salted hash of its secret, and answers a store's details to
 * a request that gives the matching secret. Ids are lower-cased both when loaded and when looked
 * up, so their case does not matter. Validation hashes the typed secret with the entry's own salt
 * and iteration count and compares the results; an unknown id and a wrong secret get the same
 * answer.
 */
#include "backend/store_validation_service.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/event_reply.h"

namespace backend {

namespace {

using Json = nlohmann::json;

// Caps the id and the secret, in bytes, before any hashing is done.
constexpr size_t kMaxFieldBytes = 256;

std::string Lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A number written in the fixed culture, as the game reads it.
std::string NumberText(double value) {
    char buffer[64];
    // Seven significant digits, not seven decimals: 12.3456789 becomes "12.34568".
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

// The errors are sentence endings such as "is not an object"; the caller puts the store's id in
// front.
bool ReadStore(const Json& entry, ValidatedStore& store, std::string& error) {
    if (!entry.is_object()) {
        error = "is not an object";
        return false;
    }
    store.secretSalt = StringOf(entry, "secretSalt");
    store.secretHash = Lower(StringOf(entry, "secretHash"));
    bool hexOk = false;
    // Decoded only to learn whether all digits are valid; the hash stays in use as lower-case
    // text.
    FromHex(store.secretHash, &hexOk);
    if (store.secretSalt.empty() || store.secretHash.size() != 64 || !hexOk) {
        error = "needs a \"secretSalt\" and a \"secretHash\" of 64 hexadecimal digits";
        return false;
    }
    if (entry.contains("secretIterations")) {
        auto iterations = IntOf(entry, "secretIterations");
        // The upper bound limits the work of one validation and also keeps the cast to int below
        // from losing digits.
        if (!iterations || *iterations < ValidatedStores::minimumIterations || *iterations > 10000000) {
            error = "has a \"secretIterations\" that is not a count of at least 1000";
            return false;
        }
        store.secretIterations = static_cast<int>(*iterations);
    }
    store.storeName = StringOf(entry, "storeName");
    store.streetAddress = StringOf(entry, "streetAddress");
    store.city = StringOf(entry, "city");
    store.state = StringOf(entry, "state");
    store.zipCode = StringOf(entry, "zipCode");
    store.country = StringOf(entry, "country");
    store.storeHash = StringOf(entry, "storeHash");
    for (auto [key, value] :
         {std::pair{"latitude", &store.latitude}, std::pair{"longitude", &store.longitude}}) {
        auto found = entry.find(key);
        if (found == entry.end()) continue;
        if (!found->is_number()) {
            error = std::string("has a \"") + key + "\" that is not a number";
            return false;
        }
        *value = found->get<double>();
    }
    return true;
}

}  // namespace

bool ValidatedStores::LoadFrom(Json& file, std::string& error) {
    auto found = file.find("stores");
    if (found == file.end()) return true;
    // Copied before the erase, which would end the life of the element itself. "stores" thus
    // leaves the settings object even when it proves malformed.
    const Json settings = *found;
    file.erase(found);
    if (!settings.is_object()) {
        error = "\"stores\" is not an object";
        return false;
    }
    for (const auto& [id, entry] : settings.items()) {
        ValidatedStore store;
        std::string why;
        if (id.empty() || !ReadStore(entry, store, why)) {
            error = "the store \"" + id + "\" " + (id.empty() ? std::string("has no id") : why);
            return false;
        }
        // Ids that differ only in case share one key, and the one read later replaces the earlier.
        // Entries go straight into the map, so those before a malformed one stay in it.
        stores[Lower(id)] = std::move(store);
    }
    return true;
}

BackendReply StoreValidationService::Validate(const ValidatedStores& stores, const Json& request) {
    const std::string id = Lower(StringOf(request, "storeId"));
    const std::string secret = StringOf(request, "storeSecret");
    if (id.empty() || secret.empty() || id.size() > kMaxFieldBytes || secret.size() > kMaxFieldBytes)
        return EventError("store", "INVALID");
    auto found = stores.stores.find(id);
    // An unknown id costs the same hashing as a known one, so the answer's time tells nothing.
    ValidatedStore none;
    none.secretSalt = "no-such-store";
    none.secretHash = std::string(64, '0');
    const ValidatedStore& store = found != stores.stores.end() ? found->second : none;
    const std::string typed = Pbkdf2Hex(secret, store.secretSalt, store.secretIterations);
    // The stored hash was lower-cased on loading, so the computed one must be too.
    const bool matches = ConstantTimeEquals(Lower(typed), store.secretHash);
    // `found` is tested again so that a match with the placeholder can never count as a store.
    if (found == stores.stores.end() || !matches) return EventError("store", "INVALID");
    // Only descriptive fields are answered; the salt, hash and iteration count must stay out of
    // this reply.
    return Script({{"storeName", store.storeName},
                   {"streetAddress", store.streetAddress},
                   {"city", store.city},
                   {"state", store.state},
                   {"zipCode", store.zipCode},
                   {"country", store.country},
                   {"storeHash", store.storeHash},
                   {"latitude", NumberText(store.latitude)},
                   {"longitude", NumberText(store.longitude)}});
}

}  // namespace backend
