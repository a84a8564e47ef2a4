/*
 * Records animated GIFs through the engine's capture service, tracks award contests sent by the
 * backend and shares a recording with a link. Recording switches the global anti-aliasing level
 * and puts back the one noted in Awake on pause or stop. Award data is parsed into a list that
 * GetNextAnimatedGIFAward searches, and that search decides both when to ask the backend again and
 * which share text to use. Sharing takes two steps: the backend supplies a share id, then the link
 * built from it goes to the chosen network. Replies arrive through callbacks that first check
 * whether the service still exists.
 */
#include "activities/media/gif_service.h"

#include <cctype>
#include <map>
#include <string_view>

#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/render/quality_settings.h"
#include "engine/services/services.h"
#include "world/playground/amoeba_playground.h"

namespace {

bool InternetReachable() {
    return engine::Services::Get().device().isInternetReachable();
}

// The month indexes the table, so it must already be known to be 1 to 12. Century years are leap
// years only when divisible by 400: 2000 has a 29 February, 1900 does not.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// "+02:00", "-0530" or "Z" as minutes east of UTC.
int ZoneMinutes(const std::string& zone) {
    // A missing zone counts as UTC.
    if (zone.empty() || zone == "Z" || zone == "z") return 0;
    const int sign = zone[0] == '-' ? -1 : 1;
    std::string digits;
    for (char c : zone)
        if (c >= '0' && c <= '9') digits += c;
    // Needs the four digits that DeadlineReader::Zone makes sure of. "-0530" gives -(5 * 60 + 30)
    // = -330.
    return sign * (std::stoi(digits.substr(0, 2)) * 60 + std::stoi(digits.substr(2, 2)));
}

// A cursor over a deadline text: each step either reads what it names and moves past it, or
// moves nothing and answers false. No step looks back, so a text is read in one pass.
struct DeadlineReader {
    // Held by reference, so the text must outlive the reader.
    const std::string& text;
    size_t at = 0;

    bool Char(char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool CharOf(std::string_view any) {
        if (at >= text.size() || any.find(text[at]) == std::string_view::npos) return false;
        ++at;
        return true;
    }
    // Finding no blank is fine here; the count lets a caller insist on at least one.
    size_t Blanks() {
        const size_t from = at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        return at - from;
    }
    // Checks the end of the text itself, so callers may ask about positions past it.
    bool IsDigit(size_t i) const { return i < text.size() && text[i] >= '0' && text[i] <= '9'; }
    // Between `fewest` and `most` digits, as many as there are; their value in `out`.
    bool Digits(size_t fewest, size_t most, int& out) {
        // Counts ahead without moving, so with too few digits both the cursor and the output stay
        // as they were. Keep the upper limit small: the value is an int, and the callers here ask
        // for four digits at most.
        size_t count = 0;
        int value = 0;
        while (count < most && IsDigit(at + count)) value = value * 10 + (text[at + count++] - '0');
        if (count < fewest) return false;
        at += count;
        out = value;
        return true;
    }
    // For digits whose value is not needed. Nothing is added up, so a fraction of any length is
    // fine.
    bool SkipDigits() {
        const size_t from = at;
        while (IsDigit(at)) ++at;
        return at > from;
    }
    // An optional zone: "Z", "z", or a sign, two digits, an optional colon and two digits.
    bool Zone(std::string& zone) {
        // Answers true with an untouched zone when there is none to read. False means a sign
        // without its four digits, and ParseDeadline then refuses the whole text.
        const size_t from = at;
        if (CharOf("Zz")) {
            zone = text.substr(from, 1);
            return true;
        }
        if (!CharOf("+-")) return true;
        int hours = 0, minutes = 0;
        if (!Digits(2, 2, hours)) return false;
        Char(':');
        if (!Digits(2, 2, minutes)) return false;
        zone = text.substr(from, at - from);
        return true;
    }
};

}  // namespace

// ---- Awards

GifService::AnimatedGIFAward::AnimatedGIFAward(const nlohmann::json& data) {
    // Fields are read in a fixed order and isValid is set at the very end. Any early return
    // therefore leaves an award that ProcessAnimatedGIFAwardsInfo drops.
    if (!data.is_object()) return;
    // A missing key and a value of another type both read as an empty text. That rejects the award
    // for the title, but is accepted for the share message and the instructions.
    auto text = [&](const char* key) {
        auto found = data.find(key);
        return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    if (!data.contains("title")) return;
    title = text("title");
    if (title.empty()) return;
    shareMessage = text("shareMessage");
    instructions = text("instructions");
    if (!data.contains("deadline")) return;
    std::optional<engine::DateTime> parsed = ParseDeadline(text("deadline"));
    if (!parsed) return;
    deadline = *parsed;
    // Takes JSON integers alone: 5 is read, while 5.5 or a quoted "5" makes the award invalid.
    auto whole = [&](const char* key, int& out) {
        auto found = data.find(key);
        if (found == data.end() || !found->is_number_integer()) return false;
        out = found->get<int>();
        return true;
    };
    if (!whole("coins", coins)) return;
    if (!whole("numWinners", numWinners)) return;
    isValid = true;
}

std::string GifService::AnimatedGIFAward::GetString(const std::string& message) const {
    auto replace = [](std::string text, const std::string& key, const std::string& value) {
        // The search goes on behind the inserted value, so a value that contained its own key
        // could not loop forever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
        return text;
    };
    // The ending follows the number: 1 gives "1 coin" and 2 gives "2 coins".
    std::string out =
        replace(message, "{coins}", engine::StringFormat("{0:n0} coin{1}", coins, coins == 1 ? "" : "s"));
    out = replace(out, "{numWinners}", std::to_string(numWinners));
    return replace(out, "{deadline}", deadline.ToString("d MMMMM h:mm tt"));
}

std::string GifService::AnimatedGIFAward::ToString() const {
    return engine::StringFormat(
        "{0}, deadline: {1}, coins: {2}, numWinners: {3}, shareMessage: {4}, instructions: {5}", title,
        deadline.ToString(), coins, numWinners, shareMessage, instructions);
}

// The forms a backend writes a date and time in, read as a US English device reads them: ISO
// 8601 (with a blank or a "T", seconds and fractions optional) or month/day/year with a 12- or
// 24-hour time, each with an optional zone ("Z", "+02:00"). Read in one pass, and only up to
// maxDeadlineLength characters: the text comes from the backend.
std::optional<engine::DateTime> GifService::ParseDeadline(const std::string& text) {
    // Checked before anything is read, so an overlong text costs nothing.
    if (text.size() > maxDeadlineLength) return std::nullopt;
    DeadlineReader read{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string zone, designator;
    read.Blanks();
    // Where the date begins; the second form starts over from here when the first does not fit.
    const size_t start = read.at;
    // The date part alone picks the form. Once year-month-day has been read, the month/day/year
    // form is not tried.
    if (read.Digits(4, 4, year) && read.Char('-') && read.Digits(1, 2, month) && read.Char('-') &&
        read.Digits(1, 2, day)) {
        // The time is there only when all of its hours and minutes are: "2024-01-02 " has none.
        const size_t date = read.at;
        if (!(read.CharOf("T ") && read.Digits(1, 2, hour) && read.Char(':') && read.Digits(2, 2, minute))) {
            // Goes back to the end of the date and clears an hour that may have been read already.
            // For "2024-01-02T10" the "T10" is then left over, and the check for the end of the
            // text refuses it.
            read.at = date;
            hour = minute = 0;
        } else if (const size_t time = read.at; read.Char(':') && read.Digits(2, 2, second)) {
            // Fractions of a second are read past and dropped. A point without digits is put back,
            // which makes the text fail at the end.
            if (const size_t seconds = read.at; !(read.Char('.') && read.SkipDigits())) read.at = seconds;
        } else {
            read.at = time;
            second = 0;
        }
    } else {
        // The failed attempt may have moved the cursor and stored a year, so both are reset.
        read.at = start;
        year = month = day = 0;
        if (!(read.Digits(1, 2, month) && read.Char('/') && read.Digits(1, 2, day) && read.Char('/') &&
              read.Digits(4, 4, year)))
            return std::nullopt;
        const size_t date = read.at;
        // This form needs at least one blank before the time, where the other takes a single "T"
        // or blank.
        if (read.Blanks() > 0 && read.Digits(1, 2, hour) && read.Char(':') && read.Digits(2, 2, minute)) {
            if (const size_t time = read.at; !(read.Char(':') && read.Digits(2, 2, second))) {
                read.at = time;
                second = 0;
            }
            // The blanks may belong to a zone or to the end of the text, so they are given back
            // when no AM or PM follows.
            const size_t beforeDesignator = read.at;
            read.Blanks();
            if (read.CharOf("AaPp") && read.CharOf("Mm"))
                designator = text.substr(read.at - 2, 2);
            else
                read.at = beforeDesignator;
        } else {
            read.at = date;
            hour = minute = 0;
        }
        // With a designator the hour must be 1 to 12. The remainder turns 12 into 0 first, so 12
        // AM is 0, 12 PM is 12 and 3 PM is 15.
        if (!designator.empty()) {
            if (hour < 1 || hour > 12) return std::nullopt;
            const bool pm = designator[0] == 'P' || designator[0] == 'p';
            hour = hour % 12 + (pm ? 12 : 0);
        }
    }
    read.Blanks();
    if (!read.Zone(zone)) return std::nullopt;
    read.Blanks();
    // The whole text must have been used; whatever the steps above could not read makes it
    // invalid.
    if (read.at != text.size()) return std::nullopt;
    // The month is tested before DaysInMonth is called, which relies on that. Hour 24 and second
    // 60 are refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    engine::DateTime utc(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc);
    // The zone is subtracted to reach UTC: 10:00 at "+02:00" is 08:00 UTC, and 10:00 at "-0530" is
    // 15:30 UTC.
    utc = utc.AddMinutes(-ZoneMinutes(zone));
    return utc.ToLocalTime();
}

// ---- Creation

void GifService::Awake() {
    if (!AwakeSingleton()) return;
    allowRecordings_ = engine::Services::Get().device().systemMemorySizeMB() > mbRAMRequired;
    // The level to return to after a recording. It is noted once, so a quality change made later
    // is replaced by this value at the next pause or stop.
    antiAliasing = engine::QualitySettings::antiAliasing;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

void GifService::Start() {
    engine::GifCapture& capture = Capture();
    capture.StartService();
    capture.SetCaptureMethod(engine::GifCaptureMethod::Blit);
    capture.SetDefaultLastFrameOverlay(engine::Files::Combine(AssetFolder::Path(), overlayImage));
}

engine::GifCapture& GifService::Capture() const {
    return engine::Services::Get().gifCapture();
}

// Changes the setting for all rendering, which is why each switch to the recording level is paired
// with a way back.
void GifService::SetAntiAliasing(int level) {
    engine::QualitySettings::antiAliasing = level;
}

// ---- Recording

bool GifService::IsRecording() const {
    return Capture().isRecording();
}

void GifService::StartRecording() {
    isPaused = false;
    // Switched before the capture starts, so that the first recorded frame already has the
    // recording level.
    SetAntiAliasing(gifAntiAliasing);
    Capture().StartRecording();
}

// Also ends a paused recording; with isPaused cleared, a later ResumeRecording does nothing.
void GifService::StopRecording() {
    isPaused = false;
    engine::GifCapture& capture = Capture();
    capture.StopRecording();
    SetAntiAliasing(antiAliasing);
    capture.renderThisFrame = false;
}

void GifService::PauseRecording() {
    // A second pause is ignored. While paused, the game is drawn at its normal anti-aliasing level
    // again.
    if (isPaused) return;
    isPaused = true;
    SetAntiAliasing(antiAliasing);
    engine::GifCapture& capture = Capture();
    capture.PauseRecording();
    capture.renderThisFrame = false;
}

void GifService::ResumeRecording() {
    // Works only after a pause, so it cannot begin a recording by itself. Continuing uses the same
    // capture call as starting.
    if (!isPaused) return;
    isPaused = false;
    SetAntiAliasing(gifAntiAliasing);
    Capture().StartRecording();
}

// ---- Award contests

void GifService::ProcessAnimatedGIFAwardsInfo(const BackendEventResponse& response) {
    if (response.HasErrors) return;
    // Set by any reply without errors, even one that lists no awards.
    // RetrieveAnimatedGIFAwardsInfoIfRequired does nothing before this, so the first reply has to
    // be passed in by another caller.
    hasRetreivedFirstAnimatedGIFAwardsInfo = true;
    try {
        const nlohmann::json& data = response.ScriptData;
        auto found = data.is_object() ? data.find("animatedGIFAwards") : data.end();
        if (data.is_object() && found != data.end()) {
            // The new list replaces the old one completely, which ends the life of award pointers
            // handed out earlier. A value that is not an array leaves the list empty.
            animatedGIFAwards.clear();
            allAnimatedGIFAwardsExpired = false;
            if (found->is_array())
                for (const nlohmann::json& item : *found) {
                    AnimatedGIFAward award(item);
                    if (award.isValid) animatedGIFAwards.push_back(std::move(award));
                }
            // Judged by the valid awards, so a list of nothing but malformed entries counts as
            // none upcoming. While this is set no further request is sent.
            HasRetrievedNoUpcomingAwards = animatedGIFAwards.empty();
        } else {
            // Without the key the earlier list is kept.
            allAnimatedGIFAwardsExpired = true;
        }
    } catch (const std::exception& e) {
        // An exception while reading the data is logged and goes no further; awards added before
        // it stay in the list.
        engine::Log::Error(std::string("GifService: ") + e.what());
    }
}

// Returns the first award in list order whose deadline is still ahead, which need not be the
// nearest one. The pointer leads into animatedGIFAwards, so use it before the list is filled
// again. The search also updates allAnimatedGIFAwardsExpired, and an empty list does not count as
// expired.
const GifService::AnimatedGIFAward* GifService::GetNextAnimatedGIFAward() {
    const engine::DateTime now = engine::DateTime::Now();
    for (const AnimatedGIFAward& award : animatedGIFAwards)
        if (award.IsInFuture(now)) {
            allAnimatedGIFAwardsExpired = false;
            return &award;
        }
    allAnimatedGIFAwardsExpired = !animatedGIFAwards.empty();
    return nullptr;
}

// Asks the backend again once the awards in the list have all passed. It needs a signed-in
// account, a connection, a first reply already handled and no request under way.
void GifService::RetrieveAnimatedGIFAwardsInfoIfRequired() {
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return;
    if (!InternetReachable() || !hasRetreivedFirstAnimatedGIFAwardsInfo || retrievingAnimatedGIFAwardsInfo)
        return;
    if (engine::DateTime::Now() < nextAllowableAnimatedGIFAwardsRetrieval) return;
    if (GetNextAnimatedGIFAward() || HasRetrievedNoUpcomingAwards) return;
    // Set before sending and cleared by the reply, so calls in between do not send a second
    // request.
    retrievingAnimatedGIFAwardsInfo = true;
    engine::Ref<GifService> self(this);
    LogEventRequest_GetAnimatedGIFAwardsInfo()
        .Set_animatedGIFAwardsVersion(animatedGIFAwardsVersion)
        .Send([self](const BackendEventResponse& reply) {
            GifService* service = self.get();
            if (!service) return;
            service->retrievingAnimatedGIFAwardsInfo = false;
            // The waiting time starts at the reply and applies after errors too, so a failing
            // backend is not asked again at once.
            service->nextAllowableAnimatedGIFAwardsRetrieval =
                engine::DateTime::Now().AddSeconds(service->separationBetweenGIFAwardsRetrieval);
            if (reply.HasErrors) {
                engine::Log::Warning("Could not retrieve animated GIF awards info: " + reply.Errors.dump());
                return;
            }
            service->ProcessAnimatedGIFAwardsInfo(reply);
        });
}

// ---- Sharing

void GifService::ShowDialog(const std::string& message) {
    // Without a ScreenManager the message is dropped silently.
    if (ScreenManager* screens = ScreenManager::Manager())
        screens->CreateSimpleDialogBox(screenGroup, nullptr, message);
}

// Checks the connection, sets the share text and asks for a share id; OnShareIDResponse does the
// rest. Each path answers the callback, if one was given, so a caller can wait on it.
void GifService::Share(ShareNetwork shareNetwork, GifServiceShareCallback callback) {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!InternetReachable() || !client || !client->IsAvailable() || !client->IsAuthenticated()) {
        ShowDialog("Could not share at this moment. Ensure you are connected to the internet and try again.");
        if (callback) callback(false, "");
        return;
    }
    const AnimatedGIFAward* award = GetNextAnimatedGIFAward();
    // The next award's message is preferred; without an award, or with an empty message, the
    // default text is used.
    Capture().SetShareText(award && !award->shareMessage.empty() ? award->shareMessage : defaultShareString);
    // Stays empty when no playground is the active screen, and the request is sent all the same.
    std::string names;
    if (ScreenManager* screens = ScreenManager::Manager())
        if (AmoebaPlayground* playground = screens->GetActiveScreen<AmoebaPlayground>(screenGroup))
            names = playground->NamesOfAmoebas();
    AccountManager* account = AccountManager::Manager();
    const std::string firstLaunch = account ? account->launchInfo().firstLaunch.ToString("s") : "";
    engine::Ref<GifService> self(this);
    LogEventRequest_GetAnimatedGIFShareID()
        .Set_animatedGIFShareVersion(animatedGIFShareVersion)
        .Set_amoebaNames(names)
        .Set_firstLaunch(firstLaunch)
        .Set_numberOfLaunches(account ? account->NumberOfLaunches : 0)
        .Set_numberOfUniqueDayLaunches(account ? account->NumberOfUniqueDayLaunches : 0)
        .Send([self, shareNetwork, callback](const BackendEventResponse& reply) {
            // If the service is gone when the reply comes, the caller is still told that the share
            // failed.
            if (GifService* service = self.get())
                service->OnShareIDResponse(shareNetwork, callback, reply);
            else if (callback)
                callback(false, "");
        });
}

void GifService::OnShareIDResponse(ShareNetwork shareNetwork, const GifServiceShareCallback& callback,
                                   const BackendEventResponse& reply) {
    if (reply.HasErrors) {
        engine::Log::Warning("Error getting share ID: " + reply.Errors.dump());
        ShowDialog("Could not share at this moment. Ensure you are connected to the internet and try again.");
        if (callback) callback(false, "");
        return;
    }
    const nlohmann::json& data = reply.ScriptData;
    auto found = data.is_object() ? data.find("shareid") : data.end();
    // The type is tested first, since a key can be looked up in an object alone. An id sent as
    // text is refused.
    if (!data.is_object() || found == data.end() || !found->is_number_integer()) {
        engine::Log::Warning("Unrecognized share id response: " + data.dump());
        ShowDialog("Error communicating with server. Please try again later.");
        if (callback) callback(false, "");
        return;
    }
    // Read as 64 bits, so ids beyond the range of an int keep their value.
    const int64_t id = found->get<int64_t>();
    engine::Log::Info("Share ID is " + std::to_string(id));
    // For id 42 the link is referralTag, a question mark, shareIDQueryTag, an equals sign and 42.
    const std::string link = engine::StringFormat("{0}?{1}={2}", referralTag, shareIDQueryTag, id);
    DoShare(shareNetwork, link);
    // True means that the link was made and passed on; it does not wait for the share's outcome.
    if (callback) callback(true, link);
}

void GifService::DoShare(ShareNetwork shareNetwork, const std::string& url) {
    engine::GifShareNetwork network;
    switch (shareNetwork) {
        case ShareNetwork::Native:
            network = engine::GifShareNetwork::Native;
            break;
        case ShareNetwork::Twitter:
            network = engine::GifShareNetwork::Twitter;
            break;
        case ShareNetwork::Messenger:
            network = engine::GifShareNetwork::Messenger;
            break;
        case ShareNetwork::Messages:
            network = engine::GifShareNetwork::Messages;
            break;
        case ShareNetwork::Mail:
            network = engine::GifShareNetwork::Mail;
            break;
        default:
            // Returning here means that network has a value wherever it is used below.
            engine::Log::Error("No DoShare handler for network " + std::to_string(int(shareNetwork)));
            return;
    }
    const std::map<std::string, engine::AnalyticsValue> data = {
        {"ParameterContentType", std::string("AnimatedGIF")},
        {"ParameterItemId", std::string(engine::ToString(network))}};
    // Recorded before the share is handed over, so it counts attempts whatever their outcome.
    AmoebaAnalytics::CustomEvent("EventShare", &data);
    engine::GifShareConfig config;
    config.fallbackImagePath = engine::Files::Combine(AssetFolder::Path(), fallbackImage);
    // The link stays relative: the share resolves it against the game's own address.
    config.link = url;
    Capture().Share(network, config);
}

// Has a visible effect: a refusal opens a dialog that explains what to change, so call it when the
// player asks to share and not as a silent test. Without a PrivacyManager the answer is no, with
// no dialog.
bool GifService::PrivacyAllowsSharing() const {
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy) return false;
    if (privacy->PrivacyAllowsGif()) return true;
    privacy->ShowPrivacyChangeRequiredDialog(
        engine::StringFormat(
            "You must change your privacy settings to \"{0}\" or \"{1}\" to share animated GIFs.",
            PrivacyManager::GetDescriptivePrivacyType(PrivacyType::Personalized),
            PrivacyManager::GetDescriptivePrivacyType(PrivacyType::NonPersonalized)),
        "You must specify your region before sharing animated GIFs.");
    return false;
}
