#pragma once
// The support mail: a block of device and account facts for the mail body, the "mailto:" address
// that opens it in the device's mail app, and the support screen's one-line connection status.
// The facts are gathered by the start-up manager; everything here is plain text work.

#include <optional>
#include <sstream>
#include <string>

struct SupportFacts {
    std::optional<std::string> userId;  // none without an account manager
    std::string version;
    std::string operatingSystem;
    std::string deviceModel;
    // The detailed block; a missing value is written "<null>" (objects) or "null" (texts).
    int memoryMB = 0;
    std::optional<std::string> login;  // "None", "Device" or "Facebook"
    std::optional<std::string> userName;
    bool authenticated = false;  // the backend client
    bool available = false;
    bool instance = false;  // a backend client exists
    std::string reachability;
};

struct SupportStatus {
    std::string version;
    bool clientAuthenticated = false;
    bool clientAvailable = false;
    bool accountAuthenticated = false;
    bool clientExists = false;
    bool accountAuthenticating = false;
    bool accountDownloading = false;
};

class SupportMail {
public:
    static std::string GetSupportData(const SupportFacts& facts, bool detailed);

    // "mailto:" + address + "?subject=" + subject ("{0}" is the user id) + "&body=" + body, each
    // part percent-escaped.
    static std::string MailAddress(const std::string& supportEmail, const std::string& supportSubject,
                                   const std::string& userId, const std::string& body);

    // The version and six 1-or-0 flags joined by "-".
    static std::string StatusLine(const SupportStatus& status);

    // The line builders: each line after the first starts on a new line.
    static void AddSupportLine(std::ostringstream& builder, const std::string& line);
    static void AddSupportLine(std::ostringstream& builder, const std::string& title,
                               const std::optional<std::string>& value);
    template <class T>
    static void AddSupportLine(std::ostringstream& builder, const std::string& title, const T& value) {
        std::ostringstream text;
        text << value;
        AddSupportLine(builder, title + ": " + text.str());
    }
    static void AddSupportLine(std::ostringstream& builder, const std::string& title, bool value) {
        AddSupportLine(builder, title + ": " + (value ? "True" : "False"));
    }

    // "{0}" in `format` replaced by `value`, every occurrence.
    static std::string FormatWith(const std::string& format, const std::string& value);
};
