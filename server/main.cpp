// zindelo-server: the game backend over HTTP.
//   zindelo-server --listen 127.0.0.1:PORT --db FILE|postgresql://... [--social-identities FILE]
//                  [--settings FILE]
//   zindelo-server message --db FILE|postgresql://... --to PLAYER --from NAME --subject TEXT
//                  --body TEXT [--live]

#include <malloc.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "backend/backend_service.h"
#include "backend/http_server.h"

namespace {

// Each open connection is a file: the server takes as many as the system lets it, and says so.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    rlim_t before = limit.rlim_cur;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) limit.rlim_cur = before;
    }
    std::cout << "Open files: at most " << limit.rlim_cur
              << (limit.rlim_cur > before ? " (raised from " + std::to_string(before) + ")" : std::string())
              << ", as far as the system allows" << std::endl;
}

// The memory that a burst of requests frees is kept for the next instead of being given back to
// the system at once: each of the server's many threads allocates from a heap of its own, and a
// heap given back at every lull would be faulted in again, page by page, at the next burst.
void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

const char* const kHelp =
    "Usage: zindelo-server --listen HOST:PORT --db FILE|postgresql://... [options]\n"
    "  --listen HOST:PORT         address to serve on (127.0.0.1:8080 when not given; port 0: any)\n"
    "  --db FILE|ADDRESS          a SQLite file, or a PostgreSQL address postgresql://...\n"
    "  --social-identities FILE   for testing: social_identities.json whose key signs the test\n"
    "                             identities; without it, social logins are refused\n"
    "  --settings FILE            JSON object answered to \"GetGeneralSettings\"; its \"server\"\n"
    "                             object holds the server's limits (docs/server.md) and\n"
    "                             \"mailFolder\", where mails are written as files (else a\n"
    "                             \"mail\" folder beside a SQLite file)\n"
    "\n"
    "Usage: zindelo-server message --db FILE|ADDRESS --to PLAYER --from NAME --subject TEXT --body TEXT "
    "[--live]\n"
    "  leaves a message in the inbox of the player with that backend id; with --live, hands it to\n"
    "  the player's running game instead\n";

struct Option {
    const char* name;
    std::string* value;  // none for a switch
    bool* on = nullptr;
};

// Reads "--name value" options and "--name" switches; false (with a line pointing at --help) on an
// unknown option or one that lacks its value.
bool ParseOptions(const std::vector<std::string>& args, const std::vector<Option>& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = nullptr;
        for (const Option& o : options)
            if (args[i] == o.name) option = &o;
        bool ok = option != nullptr;
        if (ok && option->value) {
            ok = i + 1 < args.size();
            if (ok) *option->value = args[++i];
        } else if (ok && option->on) {
            *option->on = true;
        }
        if (!ok) {
            std::cerr << "zindelo-server: unknown or incomplete option " << args[i] << " (see --help)\n";
            return false;
        }
    }
    return true;
}

int SendMessage(const std::vector<std::string>& args) {
    std::string db, to, from, subject, body;
    bool live = false, help = false;
    if (!ParseOptions(args, {{"--help", nullptr, &help},
                             {"--db", &db},
                             {"--to", &to},
                             {"--from", &from},
                             {"--subject", &subject},
                             {"--body", &body},
                             {"--live", nullptr, &live}}))
        return 2;
    if (help) {
        std::cout << kHelp;
        return 0;
    }
    if (db.empty() || to.empty() || body.empty()) {
        std::cerr << "A message needs --db, --to and --body\n" << kHelp;
        return 2;
    }
    std::string error;
    auto service = backend::BackendService::Open(db, {}, error, 1);
    if (!service) {
        std::cerr << "Cannot open the store: " << error << "\n";
        return 1;
    }
    auto id = service->SendMessage(to, from, subject, body, live, error);
    if (!id) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << (live ? "Live message " : "Message ") << *id << " left for " << to << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "message") return SendMessage({args.begin() + 1, args.end()});
    std::string listen = "127.0.0.1:8080", db, identities, settingsFile;
    bool help = false;
    if (!ParseOptions(args, {{"--listen", &listen},
                             {"--db", &db},
                             {"--social-identities", &identities},
                             {"--settings", &settingsFile},
                             {"--help", nullptr, &help}}))
        return 2;
    if (help) {
        std::cout << kHelp;
        return 0;
    }
    size_t colon = listen.rfind(':');
    int port = 0;
    try {
        port = colon == std::string::npos ? -1 : std::stoi(listen.substr(colon + 1));
    } catch (...) {
    }
    // Port 0: any free port, named in the "Serving on" line.
    if (db.empty() || colon == std::string::npos || port < 0 || port > 65535) {
        std::cerr << kHelp;
        return 2;
    }
    std::string host = listen.substr(0, colon);

    backend::BackendSettings settings;
    std::string error;
    if (!identities.empty() && !settings.LoadSocialIdentities(identities, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!settingsFile.empty() && !settings.LoadGeneralSettings(settingsFile, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    if (settings.mailFolder.empty() && db.rfind("postgresql://", 0) != 0)
        settings.mailFolder = (std::filesystem::absolute(db).parent_path() / "mail").string();
    // The signals that stop the server are taken by this thread alone, with sigwait, not by a
    // handler that could interrupt any thread of the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    RaiseOpenFileLimit();
    KeepFreedMemory();
    bool signingKeyShared = !settings.fileSigningKey.empty();
    auto service = backend::BackendService::Open(db, std::move(settings), error);
    if (!service) {
        std::cerr << "Cannot open the store: " << error << "\n";
        return 1;
    }
    std::string kind = service->WithStore([](auto& s) { return s.kind(); });
    if (kind == "postgresql" && !signingKeyShared)
        std::cout << "No \"fileSigningKey\" in the settings: picture addresses signed here are taken by this "
                     "process only"
                  << std::endl;
    backend::BackendHttpServer server(*service);
    if (!server.Start(host, port, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "Serving on " << host << ":" << server.port() << " over " << kind << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
