// zindelo-server: the game backend over HTTP.
//   zindelo-server --listen 127.0.0.1:PORT --db FILE|postgresql://... [--social-identities FILE]
//                  [--settings FILE]
//   zindelo-server message --db FILE|postgresql://... --to PLAYER --from NAME --subject TEXT
//                  --body TEXT [--live]

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "backend/backend_service.h"
#include "backend/http_server.h"

namespace {

backend::BackendHttpServer* running = nullptr;

void OnSignal(int) {
    if (running) running->Stop();
}

const char* const kHelp =
    "Usage: zindelo-server --listen HOST:PORT --db FILE|postgresql://... [options]\n"
    "  --listen HOST:PORT         address to serve on (127.0.0.1:8080 when not given)\n"
    "  --db FILE|ADDRESS          a SQLite file, or a PostgreSQL address postgresql://...\n"
    "  --social-identities FILE   social_identities.json whose key signs the test identities\n"
    "  --settings FILE            JSON object answered to \"GetGeneralSettings\"\n"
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
        port = colon == std::string::npos ? 0 : std::stoi(listen.substr(colon + 1));
    } catch (...) {
    }
    if (db.empty() || port <= 0 || port > 65535) {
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
    auto service = backend::BackendService::Open(db, std::move(settings), error);
    if (!service) {
        std::cerr << "Cannot open the store: " << error << "\n";
        return 1;
    }
    backend::BackendHttpServer server(*service);
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "Serving on " << host << ":" << port << " over "
              << service->WithStore([](auto& s) { return s.kind(); }) << std::endl;
    if (!server.Listen(host, port, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
