/*
 * Pins the text that goes into a support mail. GetSupportData turns the facts into a body,
 * MailAddress escapes recipient, subject and body into one mailto address, and IsOpenableAddress
 * decides whether an address may be opened. StatusLine packs a version and six flags into a short
 * line. The plain and detailed bodies are compared as whole strings, so an added, dropped or
 * reordered line fails a test.
 */
#include "startup/support_mail.h"

#include <gtest/gtest.h>

#include "startup/uri_escape.h"

namespace {

SupportFacts SomeFacts() {
    SupportFacts facts;
    facts.userId = "u-42";
    facts.version = "1.4.0";
    facts.operatingSystem = "Linux 6.1";
    facts.deviceModel = "Desktop";
    facts.memoryMB = 2048;
    facts.login = "Device";
    facts.userName = "Pip";
    facts.authenticated = true;
    // False between two true flags, so that a mix-up of neighbouring lines shows and both
    // spellings, True and False, are covered.
    facts.available = false;
    facts.instance = true;
    facts.reachability = "ReachableViaLocalAreaNetwork";
    return facts;
}

TEST(SupportMail, PlainBodyHoldsTheDeviceLines) {
    // The facts hold the account and connection values too; passing false leaves out the seven
    // lines from Memory to Reachability.
    EXPECT_EQ(SupportMail::GetSupportData(SomeFacts(), false),
              "Enter your message below:\n\n"
              "\n----------"
              "\nThe following data will help us better provide support:"
              "\nUserId: u-42"
              "\nVersion: 1.4.0"
              "\nOS: Linux 6.1"
              "\nDevice: Desktop"
              "\n----------"
              "\n\n");
}

TEST(SupportMail, DetailedBodyAddsAccountAndConnection) {
    EXPECT_EQ(SupportMail::GetSupportData(SomeFacts(), true),
              "Enter your message below:\n\n"
              "\n----------"
              "\nThe following data will help us better provide support:"
              "\nUserId: u-42"
              "\nVersion: 1.4.0"
              "\nOS: Linux 6.1"
              "\nDevice: Desktop"
              "\nMemory: 2048"
              "\nLogin: Device"
              "\nUser Name: Pip"
              "\nAuthenticated: True"
              "\nAvailable: False"
              "\nInstance: True"
              "\nReachability: ReachableViaLocalAreaNetwork"
              "\n----------"
              "\n\n");
}

TEST(SupportMail, MissingAccountValuesReadNull) {
    SupportFacts facts = SomeFacts();
    facts.userId.reset();
    facts.login.reset();
    facts.userName.reset();
    std::string body = SupportMail::GetSupportData(facts, true);
    // The newlines on both sides pin the whole line, so a longer value that merely starts with
    // null would not match.
    EXPECT_NE(body.find("\nUserId: null\n"), std::string::npos);
    // A missing login is written with angle brackets, unlike a missing user id or user name.
    EXPECT_NE(body.find("\nLogin: <null>\n"), std::string::npos);
    EXPECT_NE(body.find("\nUser Name: null\n"), std::string::npos);
}

TEST(SupportMail, AddressEscapesEveryPart) {
    // The third argument takes the place of {0} in the subject. Its & and = come out as %26 and
    // %3D, so they cannot be read as the start of another field; the bare ?, & and = in the result
    // are the separators of the address itself.
    std::string address = SupportMail::MailAddress("help@zindelo.example", "Zindelo Support {0}", "a&b=c",
                                                   "line one\nline two & more?");
    EXPECT_EQ(address,
              "mailto:help%40zindelo.example?subject=Zindelo%20Support%20a%26b%3Dc"
              "&body=line%20one%0Aline%20two%20%26%20more%3F");
    EXPECT_TRUE(UriEscape::IsOpenableAddress(address));
}

TEST(SupportMail, EscapingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(UriEscape::EscapeDataString("Az09-._~"), "Az09-._~");
    EXPECT_EQ(UriEscape::EscapeDataString("a b/c?d#e\r\n"), "a%20b%2Fc%3Fd%23e%0D%0A");
    // Escaping works on bytes, not characters: the two bytes of this letter give two groups, in
    // upper-case hex.
    EXPECT_EQ(UriEscape::EscapeDataString("\xC3\xA9"), "%C3%A9");  // é in UTF-8
}

TEST(SupportMail, OnlyWebAndMailAddressesAreOpenable) {
    EXPECT_TRUE(UriEscape::IsOpenableAddress("https://example.org/x"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(UriEscape::IsOpenableAddress("HTTP://example.org"));
    EXPECT_TRUE(UriEscape::IsOpenableAddress("mailto:someone"));
    EXPECT_FALSE(UriEscape::IsOpenableAddress("file:///etc/passwd"));
    EXPECT_FALSE(UriEscape::IsOpenableAddress("javascript:alert(1)"));
    // Store links are refused like file and script ones; of the schemes tried here, http, https
    // and mailto pass.
    EXPECT_FALSE(UriEscape::IsOpenableAddress("market://details?id=x"));
    EXPECT_FALSE(UriEscape::IsOpenableAddress(""));
}

TEST(SupportMail, StatusLineIsVersionAndSixFlags) {
    SupportStatus status;
    status.version = "1.4.0";
    status.clientAuthenticated = true;
    status.clientAvailable = false;
    status.accountAuthenticated = true;
    status.clientExists = true;
    status.accountAuthenticating = false;
    status.accountDownloading = true;
    // The flags follow the version in the order assigned above, 1 for true and 0 for false: 1, 0,
    // 1, 1, 0, 1.
    EXPECT_EQ(SupportMail::StatusLine(status), "1.4.0-1-0-1-1-0-1");
    EXPECT_EQ(SupportMail::StatusLine(SupportStatus{}), "-0-0-0-0-0-0");
}

}  // namespace
