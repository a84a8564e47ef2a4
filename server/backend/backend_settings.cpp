// The server's settings files: social identities, the general settings and the server's own.

#include "backend/backend_service.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "backend/backend_service_parts.h"
#include "backend/bonus_prize_awards.h"
#include "backend/clothes_purchase_service.h"
#include "backend/event_reply.h"
#include "backend/gif_share_service.h"

namespace backend {

using namespace service_parts;

// Fills a BackendSettings from two JSON files, one of social identities and one of general
// settings. Each loader stops at the first problem, returning false with a text in `error`; fields
// assigned before that point keep their new values. The general loader works on one parsed object:
// it takes out sections it stores in fields of their own, hands "server" to LoadServerSettings,
// and then lets the economy, store, code and validated-store loaders read the object. What is left
// at the end becomes generalSettings. A separate function builds the built-in bonus table.
bool BackendSettings::LoadSocialIdentities(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "Cannot read the social identities file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into an ordinary error.
    Json file = Json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "The social identities file " + path + " is not a JSON object";
        return false;
    }
    socialSigningKey = StringOf(file, "signingKey");
    if (socialSigningKey.size() < 16) {
        error = "The social identities file " + path + " has no \"signingKey\" of at least 16 characters";
        // The field was assigned before its length was checked, so it is emptied here: after a
        // refusal no short key stays behind.
        socialSigningKey.clear();
        return false;
    }
    // The list is optional. A file with just a signing key loads and adds no identities.
    if (auto list = file.find("identities"); list != file.end() && list->is_array())
        for (const Json& identity : *list) {
            std::string id = StringOf(identity, "id");
            // The name is stored before the friends are looked at, so an identity without a
            // friends list still has its name.
            socialNames[id] = StringOf(identity, "name");
            auto friends = identity.is_object() ? identity.find("friends") : identity.end();
            if (!identity.is_object() || friends == identity.end() || !friends->is_array()) continue;
            for (const Json& other : *friends) {
                if (!other.is_string() || other.get<std::string>() == id) continue;
                // Friendship is kept in both directions: if A lists B, A is also put among B's
                // friends, even when B's own entry does not list A. AreFriends relies on this,
                // since it looks in one player's set only. The sets absorb pairs that both sides
                // list.
                socialFriends[id].insert(other.get<std::string>());
                socialFriends[other.get<std::string>()].insert(id);
            }
        }
    return true;
}

// Sections are checked and taken out one by one, and the order matters near the end: the redeem
// codes need the loaded store catalogue, and the object is moved away only once the other loaders
// have read it.
bool BackendSettings::LoadGeneralSettings(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "Cannot read the settings file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json file = Json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "The settings file " + path + " is not a JSON object";
        return false;
    }
    // Moves one version check out of the file. An absent section leaves `out` as it was; a present
    // one without a "minimumVersion" sets the minimum to 0.
    auto check = [&](const char* key, VersionCheck& out) {
        auto found = file.find(key);
        if (found == file.end()) return;
        out.minimumVersion = IntOf(*found, "minimumVersion").value_or(0);
        out.errorDescription = StringOf(*found, "errorDescription");
        file.erase(found);
    };
    check("canLinkWithFacebook", canLinkWithFacebook);
    check("canDownloadAmoebas", canDownloadAmoebas);
    if (auto found = file.find("babysitting"); found != file.end()) {
        // Within a present section, a missing limit becomes 0, and RegisterBabysit then credits no
        // visit because no count is below 0. Missing coin amounts keep their current values
        // instead, and negative ones are raised to 0, so "givingCoins": -5 pays 0.
        maxGivingBabysits = IntOf(*found, "maxGivingBabysits").value_or(0);
        maxReceivingBabysits = IntOf(*found, "maxReceivingBabysits").value_or(0);
        babysitGivingCoins = std::max<int64_t>(0, IntOf(*found, "givingCoins").value_or(babysitGivingCoins));
        babysitReceivingCoins =
            std::max<int64_t>(0, IntOf(*found, "receivingCoins").value_or(babysitReceivingCoins));
        file.erase(found);
    }
    if (auto found = file.find("server"); found != file.end()) {
        // LoadServerSettings writes its own message, which is then prefixed with the file's path.
        // It is not called when the section is not an object.
        if (!found->is_object() || !LoadServerSettings(*found, error)) {
            error = "The settings file " + path + ": " +
                    (found->is_object() ? error : std::string("\"server\" is not an object"));
            return false;
        }
        // This section can hold the file signing key; erasing it keeps that key out of
        // generalSettings.
        file.erase(found);
    }
    if (auto found = file.find("bonusSettings"); found != file.end()) {
        if (!found->is_object()) {
            error = "The settings file " + path + " has a \"bonusSettings\" that is not an object";
            return false;
        }
        // Merged by bonus ID: a bonus in the file replaces the whole entry of that ID, and entries
        // the file does not name stay.
        for (const auto& [bonusId, bonus] : found->items()) bonusSettings[bonusId] = bonus;
        file.erase(found);
    }
    if (auto found = file.find("miniGameSettings"); found != file.end()) {
        if (!found->is_object()) {
            error = "The settings file " + path + " has a \"miniGameSettings\" that is not an object";
            return false;
        }
        for (const auto& [game, settings] : found->items()) {
            // The version must be written as an integer: 3 passes, while 3.0 and "3" are refused.
            const auto version = settings.is_object() ? settings.find("settingsVersion") : settings.end();
            if (!settings.is_object() || version == settings.end() || !version->is_number_integer()) {
                error = "The settings file " + path + " has mini game settings for " + game +
                        " without a whole \"settingsVersion\"";
                return false;
            }
        }
        // Assigned only after each game has passed, and as a whole: unlike the bonuses, earlier
        // mini game settings are not merged in.
        miniGameSettings = *found;
        file.erase(found);
    }
    // The awards are only checked here. The section is not erased, so it stays in the object for
    // the steps below.
    if (auto found = file.find("animatedGIFAwards"); found != file.end())
        if (!GifShareService::CheckAwards(*found, error)) {
            error = "The settings file " + path + ": " + error;
            return false;
        }
    if (auto found = file.find("amoebaClothes"); found != file.end()) {
        // For a value that is not an object, end() merely fills the iterators; the is_object test
        // comes first in the condition below, so they are not looked at then. Both members may be
        // absent.
        const auto items = found->is_object() ? found->find("clothes") : found->end();
        const auto groups = found->is_object() ? found->find("clothesGroups") : found->end();
        if (!found->is_object() || (items != found->end() && !items->is_array()) ||
            (groups != found->end() && !groups->is_object())) {
            error = "The settings file " + path +
                    " has an \"amoebaClothes\" that is not an object with a \"clothes\" list and a "
                    "\"clothesGroups\" object";
            return false;
        }
        // The formulas are checked after the shape, so CheckFormulas gets an object whose
        // "clothes" and "clothesGroups", where present, have the right kinds.
        if (!ClothesPurchaseService::CheckFormulas(*found, error)) {
            error = "The settings file " + path + ": " + error;
            return false;
        }
        amoebaClothes = *found;
        file.erase(found);
    }
    if (!economy.Load(file, error)) {
        error = "The settings file " + path + ": " + error;
        return false;
    }
    if (!storeCatalogue.LoadFrom(file, error)) {
        error += " (" + path + ")";
        return false;
    }
    // The codes are loaded against storeCatalogue, so this must come after the catalogue's own
    // load.
    if (!redeemCodes.LoadFrom(file, storeCatalogue, error)) {
        error = "The settings file " + path + ": " + error;
        return false;
    }
    if (!validatedStores.LoadFrom(file, error)) {
        error = "The settings file " + path + ": " + error;
        return false;
    }
    generalSettings = std::move(file);
    return true;
}

// Matches each key of the section against a table of whole-number settings, with two text settings
// handled apart. An unknown key fails the load, so a misspelt setting is reported instead of being
// ignored.
bool BackendSettings::LoadServerSettings(const Json& server, std::string& error) {
    // One row of the table: the setting's name, where its number goes and the least value allowed.
    // The pointers lead to locals of this call or straight into `limits`.
    struct Whole {
        const char* name;
        int64_t* value;
        int64_t minimum;
    };
    BackendLimits& l = limits;
    // Limits that are not int64_t pass through int64_t locals, so one table can serve them all.
    // The locals start from the current limits, so a setting the section leaves out is written
    // back unchanged.
    int64_t maxBody = static_cast<int64_t>(l.maxBodyBytes),
            maxHeader = static_cast<int64_t>(l.maxHeaderBytes);
    int64_t perAccount = l.loginFailuresPerAccount, perAddress = l.loginFailuresPerAddress;
    int64_t perConnection = l.maxConnectionsPerAddress, idle = l.idleTimeoutSeconds,
            read = l.readTimeoutSeconds;
    int64_t write = l.writeTimeoutSeconds, network = l.networkThreads, hashing = l.hashThreads;
    int64_t waiting = l.maxWaitingRequests, connections = l.storeConnections, check = l.livePollCheckMillis;
    int64_t livePoll = l.livePollSeconds;
    // Rows pointing into `l`, such as "sessionSeconds", change the limit as soon as their key is
    // read; the others wait for the copy at the end. Zero is allowed for "livePollSeconds" alone.
    const Whole wholes[] = {{"maxBodyBytes", &maxBody, 1024},
                            {"maxHeaderBytes", &maxHeader, 1024},
                            {"sessionSeconds", &l.sessionSeconds, 60},
                            {"livePollSeconds", &livePoll, 0},
                            {"onlineSeconds", &l.onlineSeconds, 1},
                            {"fileAddressSeconds", &l.fileAddressSeconds, 1},
                            {"loginFailuresPerAccount", &perAccount, 1},
                            {"loginFailuresPerAddress", &perAddress, 1},
                            {"loginWindowSeconds", &l.loginWindowSeconds, 1},
                            {"maxConnectionsPerAddress", &perConnection, 1},
                            {"idleTimeoutSeconds", &idle, 1},
                            {"readTimeoutSeconds", &read, 1},
                            {"writeTimeoutSeconds", &write, 1},
                            {"networkThreads", &network, 1},
                            {"hashThreads", &hashing, 1},
                            {"maxWaitingRequests", &waiting, 1},
                            {"storeConnections", &connections, 1},
                            {"livePollCheckMillis", &check, 10}};
    for (const auto& [key, value] : server.items()) {
        if (key == "fileSigningKey") {
            if (!value.is_string() || value.get<std::string>().size() < 32) {
                error = "\"fileSigningKey\" must be a text of at least 32 characters";
                return false;
            }
            fileSigningKey = value.get<std::string>();
            continue;
        }
        if (key == "mailFolder") {
            if (!value.is_string()) {
                error = "\"mailFolder\" must be a text";
                return false;
            }
            mailFolder = value.get<std::string>();
            continue;
        }
        const Whole* whole = nullptr;
        for (const Whole& w : wholes)
            if (key == w.name) whole = &w;
        if (!whole) {
            error = "\"server\" has an unknown setting \"" + key + "\"";
            return false;
        }
        // The type is tested first because get would throw on a text. For "maxBodyBytes", 1024 is
        // accepted, while 1023 is below the minimum and 1024.0 is not an integer.
        if (!value.is_number_integer() || value.get<int64_t>() < whole->minimum ||
            value.get<int64_t>() > (int64_t{1} << 31)) {
            error = "\"" + key + "\" must be a whole number of at least " + std::to_string(whole->minimum);
            return false;
        }
        *whole->value = value.get<int64_t>();
    }
    // Reached only when each key has passed, so a refused section leaves the limits below
    // untouched.
    l.maxBodyBytes = static_cast<size_t>(maxBody);
    l.maxHeaderBytes = static_cast<size_t>(maxHeader);
    l.livePollSeconds = static_cast<int>(livePoll);
    l.loginFailuresPerAccount = static_cast<int>(perAccount);
    l.loginFailuresPerAddress = static_cast<int>(perAddress);
    l.maxConnectionsPerAddress = static_cast<int>(perConnection);
    l.idleTimeoutSeconds = static_cast<int>(idle);
    l.readTimeoutSeconds = static_cast<int>(read);
    l.writeTimeoutSeconds = static_cast<int>(write);
    l.networkThreads = static_cast<int>(network);
    l.hashThreads = static_cast<int>(hashing);
    l.maxWaitingRequests = static_cast<int>(waiting);
    l.storeConnections = static_cast<int>(connections);
    l.livePollCheckMillis = static_cast<int>(check);
    return true;
}

// Returns an object keyed by bonus ID, the same shape that LoadGeneralSettings expects of
// "bonusSettings".
Json BackendSettings::DefaultBonusSettings() {
    const Json visit = {{"awardItemProbability", 0.02}, {"awardCoinsAverage", 250},
                        {"awardCoinsMax", 500},         {"awardCoinsMin", 100},
                        {"awardCoinsStdDev", 100},      {"awardFoodProbability", 0.15}};
    // The bonus pachinko's prizes, from the board's edges to its middle: the board mirrors them.
    const Json pachinko = {{"slots",
                            {{{"coins", 10}, {"color", "#5B8DD9"}},
                             {{"coins", 25}, {"color", "#56B870"}},
                             {{"coins", 50}, {"color", "#E3B341"}},
                             {{"coins", 100}, {"color", "#E07B39"}},
                             {{"coins", 1000}, {"color", "#D9455F"}}}},
                           {"instructions", "Tap the board to drop the ball!"}};
    // "settingskeys" names the sibling member that holds the values, here "visit"; a rename has to
    // change both.
    return {{"dailyalien", {{"settingskeys", {"visit"}}, {"visit", visit}}},
            {BonusPrizeAwards::pachinkoBonusId, pachinko}};
}

}  // namespace backend
