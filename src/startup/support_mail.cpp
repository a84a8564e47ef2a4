/*
 * Builds the mail body one line at a time, then packs address, subject and body into one mail
 * link. The AddSupportLine overloads all end in the plain text form, which alone decides on line
 * breaks. MailAddress fills the subject through FormatWith before escaping it, so the user id is
 * escaped along with the rest.
 */
#include "startup/support_mail.h"

#include "startup/uri_escape.h"

void SupportMail::AddSupportLine(std::ostringstream& builder, const std::string& line) {
    // The break goes in front of a line, so the first line gets none and no line has to know
    // whether another follows.
    if (builder.tellp() > 0) builder << '\n';
    builder << line;
}

void SupportMail::AddSupportLine(std::ostringstream& builder, const std::string& title,
                                 const std::optional<std::string>& value) {
    AddSupportLine(builder, title + ": " + value.value_or("null"));
}

std::string SupportMail::GetSupportData(const SupportFacts& facts, bool detailed) {
    std::ostringstream builder;
    // The two breaks in the text and the one before the next line leave two blank lines above the
    // dashes.
    AddSupportLine(builder, "Enter your message below:\n\n");
    AddSupportLine(builder, "----------");
    AddSupportLine(builder, "The following data will help us better provide support:");
    AddSupportLine(builder, "UserId", facts.userId);
    AddSupportLine(builder, "Version", std::optional<std::string>(facts.version));
    AddSupportLine(builder, "OS", std::optional<std::string>(facts.operatingSystem));
    AddSupportLine(builder, "Device", std::optional<std::string>(facts.deviceModel));
    if (detailed) {
        AddSupportLine(builder, "Memory", facts.memoryMB);
        // Both branches are plain strings, so the template overload prints them and a missing
        // login reads "<null>", while a missing user name reads "null".
        AddSupportLine(builder, "Login", facts.login ? *facts.login : std::string("<null>"));
        AddSupportLine(builder, "User Name", facts.userName);
        AddSupportLine(builder, "Authenticated", facts.authenticated);
        AddSupportLine(builder, "Available", facts.available);
        AddSupportLine(builder, "Instance", facts.instance);
        AddSupportLine(builder, "Reachability", std::optional<std::string>(facts.reachability));
    }
    AddSupportLine(builder, "----------");
    AddSupportLine(builder, "\n");
    return builder.str();
}

std::string SupportMail::MailAddress(const std::string& supportEmail, const std::string& supportSubject,
                                     const std::string& userId, const std::string& body) {
    return "mailto:" + UriEscape::EscapeDataString(supportEmail) +
           "?subject=" + UriEscape::EscapeDataString(FormatWith(supportSubject, userId)) +
           "&body=" + UriEscape::EscapeDataString(body);
}

std::string SupportMail::StatusLine(const SupportStatus& status) {
    auto digit = [](bool on) { return on ? std::string("1") : std::string("0"); };
    // With version "1.2" and just clientExists set, the result is "1.2-0-0-0-1-0-0".
    return status.version + "-" + digit(status.clientAuthenticated) + "-" + digit(status.clientAvailable) +
           "-" + digit(status.accountAuthenticated) + "-" + digit(status.clientExists) + "-" +
           digit(status.accountAuthenticating) + "-" + digit(status.accountDownloading);
}

std::string SupportMail::FormatWith(const std::string& format, const std::string& value) {
    std::string out;
    size_t start = 0;
    while (true) {
        size_t at = format.find("{0}", start);
        if (at == std::string::npos) break;
        out.append(format, start, at - start);
        out += value;
        // The search goes on in `format` behind the placeholder, so a value that itself contains
        // "{0}" is not expanded again.
        start = at + 3;
    }
    out.append(format, start, std::string::npos);
    return out;
}
