// FuzzEntries: one entry function per reader of outside data, shared by the libFuzzer programs in fuzz/
// and by the replay test that feeds the kept inputs back through them. Each entry takes any bytes, runs
// its reader and checks what a sound reader guarantees; memory faults and undefined behaviour are left
// to the sanitizers. Stateless; every entry silences the log while it runs.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class FuzzEntries {
public:
    // What the entry found wrong with the reader's answer; empty when every check held.
    using Entry = std::string (*)(std::string_view input);
    // Words of a format that the program keeps in its own lists, for the fuzzer's dictionary.
    using Words = std::vector<std::string> (*)();
    struct Target {
        std::string_view name;  // the fuzz program is fuzz_<name>; its inputs live in folders named <name>
        Entry run;
        Words words = nullptr;  // added to the words of dict/<name>.dict; none when null
    };

    // Every target, in a fixed order.
    static std::span<const Target> Targets();
    // The target of that name, or null.
    static const Target* Find(std::string_view name);

    // A tagged value text ("i5", "f0.5", "sabc", ...) read, written and read again.
    static std::string TaggedValue(std::string_view input);
    // A stored dictionary list, one entry per line, loaded, stored and loaded again.
    static std::string StoredDictionary(std::string_view input);
    // A game-data JSON text.
    static std::string GameDataJson(std::string_view input);
    // An input script.
    static std::string InputScriptText(std::string_view input);
    // Command-line arguments, one per line.
    static std::string CommandLineArgs(std::string_view input);
    // The command line's words from the program's own texts and lists: the options of the usage text,
    // the scene and the bot-style names.
    static std::vector<std::string> CommandLineWords();
    // A word as a line of a libFuzzer dictionary: quoted, with quotes, backslashes and bytes outside
    // printable ASCII escaped.
    static std::string DictionaryLine(std::string_view word);

    // The input cut at each line break; a final line break ends the last line rather than opening an
    // empty one, so hand-written files read naturally.
    static std::vector<std::string> Lines(std::string_view input);
};
