// GondolaRun: fork and exec with both streams captured to files.
#include "GondolaRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Runs the program as a child process and turns what it leaves behind into a GondolaResult.
// RunGondola sends both streams to temporary files, waits for the child to end, reads and removes
// the files, and then picks the summary fields out of the error text. StoredPrefs builds on it and
// parses standard output instead. Because the streams go to files and not pipes, the child cannot
// block on a full pipe while the parent waits.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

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

// A missing key gives -1, while a value that does not start with a number gives 0, as strtod does.
double GondolaResult::Number(const std::string& key) const {
    auto it = summary.find(key);
    return it == summary.end() ? -1.0 : std::strtod(it->second.c_str(), nullptr);
}

GondolaResult RunGondola(const std::vector<std::string>& args) {
    // GP_GONDOLA points at another build of the program; by default the one built beside the tests.
    const char* program = std::getenv("GP_GONDOLA");
    if (!program || !*program) program = GP_GONDOLA_PATH;
    GondolaResult result;
    char outTemplate[] = "/tmp/gp_e2e_out_XXXXXX";
    char errTemplate[] = "/tmp/gp_e2e_err_XXXXXX";
    // mkstemp writes the chosen name over the X characters, so the templates must be writable
    // arrays; the same arrays later name the files to read and unlink.
    int outFd = mkstemp(outTemplate);
    int errFd = mkstemp(errTemplate);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        // The pointers borrow the text of args, which lives until execv replaces the process.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(outFd);
    close(errFd);
    // A child ended by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outTemplate);
    result.err = ReadAll(errTemplate);
    unlink(outTemplate);
    unlink(errTemplate);
    for (const std::string& line : result.ErrLines()) {
        if (line.rfind("summary: ", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        std::string field;
        while (fields >> field) {
            std::size_t eq = field.find('=');
            // The split is at the first '=', so "money=1000" gives money -> 1000 and a further '='
            // would stay in the value.
            if (eq != std::string::npos) result.summary[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return result;
}

std::map<std::string, std::string> StoredPrefs(const std::string& dataDir) {
    GondolaResult r = RunGondola({"--print-prefs", "--data-dir", dataDir});
    std::map<std::string, std::string> prefs;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t space = line.find(' ');
        // Only the first space splits, so "prefs_version int 5" becomes prefs_version -> "int 5",
        // and spaces inside a stored value survive.
        if (space != std::string::npos) prefs[line.substr(0, space)] = line.substr(space + 1);
    }
    return prefs;
}
