// GondolaRun: the game's command line, and what its run reports read back.
#include "GondolaRun.h"

#include <cstdlib>
#include <sstream>

#include "support/OrdinaryUser.h"

// A final newline adds no empty last entry, and empty standard error gives an empty vector. The
// text is split afresh on each call.
std::vector<std::string> GondolaResult::ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool GondolaResult::Logged(const std::string& line) const {
    for (const std::string& l : ErrLines())
        if (l == line) return true;
    return false;
}

// A missing key gives -1.0, while a value that does not start with a number reads as 0.0, since
// strtod reports no error here.
double GondolaResult::Number(const std::string& key) const {
    auto it = summary.find(key);
    return it == summary.end() ? -1.0 : std::strtod(it->second.c_str(), nullptr);
}

namespace {

std::vector<std::string> GondolaCommand(const std::vector<std::string>& args, const RunOptions& options) {
    // GP_GONDOLA points at another build of the program; by default the one built beside the tests.
    const char* chosen = std::getenv("GP_GONDOLA");
    // A GP_GONDOLA that is set but empty counts as unset.
    const std::string program = chosen && *chosen ? chosen : GP_GONDOLA_PATH;
    if (options.ordinaryUser) return AsOrdinaryUser(program, args);
    std::vector<std::string> command = {program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

}  // namespace

GondolaProcess::GondolaProcess(const std::vector<std::string>& args, const RunOptions& options)
    : child_(GondolaCommand(args, options), options.env) {}

GondolaResult GondolaProcess::Wait() {
    ChildProcess::Ended ended = child_.Wait();
    GondolaResult result;
    result.status = ended.status;
    result.out = std::move(ended.out);
    result.err = std::move(ended.err);
    // ErrLines reads result.err, so this loop has to follow the move out of ended.
    for (const std::string& line : result.ErrLines()) {
        if (line.rfind("summary: ", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        std::string field;
        while (fields >> field) {
            // The split is at the first '=': "levels_won=2" stores "2" under "levels_won". A word
            // without '=' is dropped, and a repeated key keeps its last value.
            std::size_t eq = field.find('=');
            if (eq != std::string::npos) result.summary[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return result;
}

GondolaResult RunGondola(const std::vector<std::string>& args, const RunOptions& options) {
    // The temporary process lives until the full expression ends, so Wait has returned before its
    // destructor runs.
    return GondolaProcess(args, options).Wait();
}

std::map<std::string, std::string> StoredPrefs(const std::string& dataDir) {
    GondolaResult r = RunGondola({"--print-prefs", "--data-dir", dataDir});
    std::map<std::string, std::string> prefs;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space separates, so "game:levelCurrent int 1" becomes key
        // "game:levelCurrent" with value "int 1"; lines without a space are skipped.
        std::size_t space = line.find(' ');
        if (space != std::string::npos) prefs[line.substr(0, space)] = line.substr(space + 1);
    }
    return prefs;
}
