// The parents' passcode and address on the backend: the first set-up and the address change, and
// the change key mailed into the mail folder, checked, used once and limited.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "backend/backend_service.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Runs the backend inside the test process on a temporary SQLite store, with mails written as
// files into a temporary folder. Backend opens the service and logs in one device; its Event adds
// the version and the token to a request, and the tests judge the reply with Succeeded or read the
// settings back. MailedKey takes the six-digit key out of the newest mail file for the tests that
// check and spend it. Backend's clock stands still until a test moves now, so limits and expiry
// can be tried to the second.
const std::string kDigest = "e10adc3949ba59abbe56e057f20f883e";       // of 123456
// Serves as the new passcode in some tests and as the wrong one in others.
const std::string kOtherDigest = "96e79218965eb72c92a549dd5a330112";  // of 111111

// The pid and the counter give each call its own path. Anything left there by an earlier process
// with the same pid is removed, with remove_all because it may be a folder with mails. Nothing is
// created.
fs::path TempPath(const std::string& what) {
    static int counter = 0;
    fs::path path = fs::temp_directory_path() / ("zindelo-parental-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(counter++) + what);
    fs::remove_all(path);
    return path;
}

struct Backend {
    Backend() : mail(TempPath("-mail")) {
        backend::BackendSettings settings;
        settings.mailFolder = mail.string();
        // The service reads now through this pointer, so the object must stay where it is; with
        // its own destructor and a unique_ptr member it can be neither copied nor moved.
        settings.clock = [this] { return now; };
        std::string error;
        service = backend::BackendService::Open(TempPath(".sqlite").string(), std::move(settings), error);
        EXPECT_TRUE(service) << error;
        Json reply = Call("/v1/auth/device", {{"deviceId", std::string(32, '5')},
                                              {"deviceSecret", std::string(64, 'b')},
                                              {"displayName", "Ann"}});
        token = reply.value("authToken", "");
    }
    ~Backend() { fs::remove_all(mail); }
    // Drops the status and returns the body only, so the tests recognise a refusal by its "error"
    // or its pcsuccess.
    Json Call(const std::string& path, const Json& body, const std::string& with = {}) {
        return service->Handle(path, with, body.dump()).body;
    }
    // Takes the attributes by value because it adds to them; the key and version set here win over
    // any that were passed.
    Json Event(const std::string& key, Json attributes = Json::object()) {
        attributes["eventKey"] = key;
        attributes["parentalControlsVersion"] = 1;
        return Call("/v1/event", attributes, token);
    }
    // The word "empty" stands for a hash that is not given. A first set-up has a new hash and no
    // current one.
    Json SetUp(const std::string& email, const std::string& digest) {
        return Event("ParentalControlsSetSettings",
                     {{"email", email}, {"newPasscodeHash", digest}, {"currentPasscodeHash", "empty"}});
    }
    std::vector<fs::path> Mails() const {
        std::vector<fs::path> mails;
        // The folder may not exist before the first mail, and iterating over a missing one would
        // throw.
        if (fs::exists(mail))
            for (const auto& entry : fs::directory_iterator(mail))
                if (entry.path().extension() == ".eml") mails.push_back(entry.path());
        return mails;
    }
    // The key of the mail that came since the last look.
    std::string MailedKey() {
        for (const fs::path& path : Mails()) {
            // The folder is listed in no fixed order, so the paths already seen tell old mails
            // from new. After a second request two files lie there, the first is in read, and only
            // the second is opened. With several new mails it returns the first one listed that
            // holds a key.
            if (!read.insert(path.string()).second) continue;
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            std::smatch match;
            if (std::regex_search(text, match, std::regex("change key is ([0-9]{6})\\.")))
                return match[1].str();
        }
        // No new mail with a key; the digits must be exactly six, followed by a full stop.
        return "";
    }
    std::set<std::string> read;
    fs::path mail;
    // The tests depend only on differences from this start. Declared before service, it is
    // destroyed after it, so the clock has a value as long as the service lives.
    int64_t now = 1'800'000'000;
    std::unique_ptr<backend::BackendService> service;
    std::string token;
};

// A missing pcsuccess counts as failure, and so does a message beside a true one. The reply must
// hold "scriptData", since a const Json cannot add the key; replies that may lack it are tested
// with contains("error").
bool Succeeded(const Json& reply) {
    return reply["scriptData"].value("pcsuccess", false) && !reply["scriptData"].contains("pcerrormessage");
}

TEST(ParentalControlsBackend, SettingsCarryBothKeysAndTheFirstSetUpHappensOnce) {
    Backend b;
    Json none = b.Event("ParentalControlsGetSettings")["scriptData"];
    // Compares the whole object: before the set-up both keys are there with empty text, and no
    // others.
    EXPECT_EQ(none, (Json{{"pcpasscodeHash", ""}, {"pcemail", ""}}));

    EXPECT_TRUE(Succeeded(b.SetUp("parent@example.com", kDigest)));
    EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"],
              (Json{{"pcpasscodeHash", kDigest}, {"pcemail", "parent@example.com"}}));

    // A second first set-up would take the passcode over: refused with a reason for the parent.
    Json again = b.SetUp("other@example.com", kOtherDigest)["scriptData"];
    // The defaults are the failing values, so a reply that leaves out the flag or the reason does
    // not pass.
    EXPECT_FALSE(again.value("pcsuccess", true));
    EXPECT_FALSE(again.value("pcerrormessage", "").empty());
    EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"]["pcpasscodeHash"], kDigest);
}

TEST(ParentalControlsBackend, TheAddressChangesOnlyWithTheStoredPasscodeAndWrongOnesAreLimited) {
    Backend b;
    ASSERT_TRUE(Succeeded(b.SetUp("parent@example.com", kDigest)));
    // An address change is the reverse of a set-up: the current hash is given and the new one is
    // "empty".
    auto change = [&](const std::string& current) {
        return b.Event(
            "ParentalControlsSetSettings",
            {{"email", "new@example.com"}, {"newPasscodeHash", "empty"}, {"currentPasscodeHash", current}});
    };
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Succeeded(change(kOtherDigest))) << i;
    EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"]["pcemail"], "parent@example.com");
    // The sixth try within the hour is refused even with the right passcode; an hour on it passes.
    EXPECT_FALSE(Succeeded(change(kDigest)));
    // The clock has not moved since the first wrong try, so 3600 seconds take all five out of the
    // hour at once.
    b.now += 3600;
    EXPECT_TRUE(Succeeded(change(kDigest)));
    EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"]["pcemail"], "new@example.com");
}

TEST(ParentalControlsBackend, MalformedSettingsAreRefusedAsErrors) {
    struct Case {
        const char* why;
        Json attributes;
    };
    // Each case breaks one rule of an otherwise good first set-up. The line feed would start a
    // header line of its own in the mail, whose To line carries the address. "@example.com" has 12
    // characters, so 243 letters make 255, one more than is taken.
    const Case cases[] = {
        {"both hashes",
         {{"email", "a@example.com"}, {"newPasscodeHash", kDigest}, {"currentPasscodeHash", kDigest}}},
        {"no hash",
         {{"email", "a@example.com"}, {"newPasscodeHash", "empty"}, {"currentPasscodeHash", "empty"}}},
        {"not a digest",
         {{"email", "a@example.com"}, {"newPasscodeHash", "123456"}, {"currentPasscodeHash", "empty"}}},
        {"upper-case digest",
         {{"email", "a@example.com"},
          {"newPasscodeHash", "E10ADC3949BA59ABBE56E057F20F883E"},
          {"currentPasscodeHash", "empty"}}},
        {"no address", {{"email", ""}, {"newPasscodeHash", kDigest}, {"currentPasscodeHash", "empty"}}},
        {"a line feed in the address",
         {{"email", "a@example.com\nBcc: x@example.com"},
          {"newPasscodeHash", kDigest},
          {"currentPasscodeHash", "empty"}}},
        {"an address of 255 characters",
         {{"email", std::string(243, 'a') + "@example.com"},
          {"newPasscodeHash", kDigest},
          {"currentPasscodeHash", "empty"}}},
    };
    for (const Case& c : cases) {
        // A fresh backend for each case, so that a set-up taken by mistake could not make the next
        // case fail for another reason.
        Backend b;
        EXPECT_TRUE(b.Event("ParentalControlsSetSettings", c.attributes).contains("error")) << c.why;
        EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"]["pcpasscodeHash"], "") << c.why;
    }
    Backend b;
    // Goes through Call because Event would add the version.
    EXPECT_TRUE(b.Call("/v1/event", {{"eventKey", "ParentalControlsGetSettings"}}, b.token).contains("error"))
        << "the version is required";
    // The longest address that is taken: 242 and 12 characters. It also shows that the refused
    // request before it left the first set-up open.
    EXPECT_TRUE(Succeeded(b.SetUp(std::string(242, 'a') + "@example.com", kDigest))) << "254 characters";
}

TEST(ParentalControlsBackend, AMailedKeyChangesThePasscodeOnceWithinHalfAnHour) {
    Backend b;
    EXPECT_FALSE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange"))) << "nothing set up";
    EXPECT_TRUE(b.Mails().empty());
    ASSERT_TRUE(Succeeded(b.SetUp("parent@example.com", kDigest)));

    ASSERT_TRUE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    ASSERT_EQ(b.Mails().size(), 1u);
    {
        // Read directly and not through MailedKey, which would mark the mail as seen and find no
        // key below.
        std::ifstream in(b.Mails()[0]);
        const std::string mail((std::istreambuf_iterator<char>(in)), {});
        // rfind from position 0 matches only at the start, so To has to be the first header line.
        EXPECT_EQ(mail.rfind("To: parent@example.com\r\n", 0), 0u) << mail;
    }
    const std::string key = b.MailedKey();
    ASSERT_EQ(key.size(), 6u);
    // A fixed wrong key would be the right one whenever the service happened to draw it.
    const std::string wrong = key == "000000" ? "000001" : "000000";

    Json refused = b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", wrong}});
    EXPECT_FALSE(Succeeded(refused));
    EXPECT_EQ(refused["error"]["invalidChangeKey"], true);
    // Testing a key does not use it up; SetPasscode below still takes it.
    EXPECT_TRUE(Succeeded(b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", key}})));
    EXPECT_TRUE(Succeeded(
        b.Event("ParentalControlsSetPasscode", {{"changeKey", key}, {"newPasscode", kOtherDigest}})));
    EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"]["pcpasscodeHash"], kOtherDigest);
    // Used up.
    Json reused = b.Event("ParentalControlsSetPasscode", {{"changeKey", key}, {"newPasscode", kDigest}});
    EXPECT_EQ(reused["error"]["invalidChangeKey"], true);
    EXPECT_EQ(b.Event("ParentalControlsGetSettings")["scriptData"]["pcpasscodeHash"], kOtherDigest);

    // A new key ends 30 minutes after it was mailed.
    ASSERT_TRUE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    // The first mail is already marked as seen, so this is the second key.
    const std::string late = b.MailedKey();
    // At 1799 seconds the key still holds; the one second added below makes 1800 and ends it.
    b.now += 30 * 60 - 1;
    EXPECT_TRUE(Succeeded(b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", late}})));
    b.now += 1;
    EXPECT_FALSE(Succeeded(b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", late}})));
}

TEST(ParentalControlsBackend, TheFifthWrongKeyEndsItAndKeysAreMailedThreeTimesAnHour) {
    Backend b;
    ASSERT_TRUE(Succeeded(b.SetUp("parent@example.com", kDigest)));
    ASSERT_TRUE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    const std::string key = b.MailedKey();
    const std::string wrong = key == "000000" ? "000001" : "000000";
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Succeeded(b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", wrong}})));
    // The right key does not set the count of wrong ones back: the wrong try that follows is the
    // fifth, not a new first.
    EXPECT_TRUE(Succeeded(b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", key}})))
        << "four wrong tries leave the key";
    EXPECT_FALSE(Succeeded(b.Event("ParentalControlsTestPasscodeChangeKey", {{"changeKey", wrong}})));
    EXPECT_FALSE(Succeeded(
        b.Event("ParentalControlsSetPasscode", {{"changeKey", key}, {"newPasscode", kOtherDigest}})))
        << "the fifth wrong try ended it";

    // The request at the start of the test counts too, so these are the second and third of the
    // hour; the next is refused and leaves no file.
    ASSERT_TRUE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    ASSERT_TRUE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    EXPECT_EQ(b.Mails().size(), 3u);
    EXPECT_FALSE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    EXPECT_EQ(b.Mails().size(), 3u);
    // All three were mailed at the same clock time, so one step of an hour frees them together.
    b.now += 3600;
    EXPECT_TRUE(Succeeded(b.Event("ParentalControlsRequestPasscodeChange")));
    EXPECT_EQ(b.Mails().size(), 4u);
}

TEST(ParentalControlsBackend, WithoutAMailFolderNoKeyIsPromised) {
    // Backend sets a mail folder in every case, so this test opens the service itself and leaves
    // mailFolder unset.
    backend::BackendSettings settings;
    std::string error;
    auto service = backend::BackendService::Open(TempPath(".sqlite").string(), std::move(settings), error);
    ASSERT_TRUE(service) << error;
    const std::string token = service
                                  ->Handle("/v1/auth/device", {},
                                           Json{{"deviceId", std::string(32, '6')},
                                                {"deviceSecret", std::string(64, 'c')},
                                                {"displayName", "Bo"}}
                                               .dump())
                                  .body.value("authToken", "");
    auto event = [&](Json body) {
        body["parentalControlsVersion"] = 1;
        return service->Handle("/v1/event", token, body.dump()).body;
    };
    // The passcode has to be set up first: without it the request would be refused for that
    // reason, and the missing folder would not be tested.
    ASSERT_TRUE(Succeeded(event({{"eventKey", "ParentalControlsSetSettings"},
                                 {"email", "p@example.com"},
                                 {"newPasscodeHash", kDigest},
                                 {"currentPasscodeHash", "empty"}})));
    Json reply = event({{"eventKey", "ParentalControlsRequestPasscodeChange"}});
    EXPECT_FALSE(Succeeded(reply));
    // The parent must be given a reason and not just a failure.
    EXPECT_FALSE(reply["scriptData"].value("pcerrormessage", "").empty());
}

}  // namespace
