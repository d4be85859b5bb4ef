// FuzzEntries: the checks each reader must pass for any input, whatever bytes it holds.
#include "fuzz/FuzzEntries.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/BotStyle.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/Log.h"
#include "engine/Portable.h"
#include "kit/DictionarySerializable.h"
#include "kit/GameData.h"
#include "kit/KitCulture.h"
#include "kit/objectExtensions.h"

namespace {

// Each entry hands arbitrary bytes to one reader and judges the answer, returning the text of the
// first problem found or an empty string. The table pairs a name with its entry and, for the
// command line, with a source of dictionary words; Find and Targets give access to it. An entry
// opens a log capture before it calls its reader, so whether an error was logged can be part of
// the verdict. Values in std::any are compared by a tag letter for their kind first and by content
// second. Where a format can also be written, the entry stores the value and loads it again until
// the text or value must no longer change.
constexpr FuzzEntries::Target targets[] = {
    {"tagged_value", &FuzzEntries::TaggedValue},
    {"stored_dictionary", &FuzzEntries::StoredDictionary},
    {"game_data", &FuzzEntries::GameDataJson},
    {"input_script", &FuzzEntries::InputScriptText},
    {"command_line", &FuzzEntries::CommandLineArgs, &FuzzEntries::CommandLineWords},
};

// The text as a message can show it: control bytes escaped, long texts cut.
std::string Shown(std::string_view text) {
    // The cut counts input bytes, before escaping, so the result can be longer than 160
    // characters: a line break alone becomes the four characters \x0a.
    std::string out;
    for (const char c : text.substr(0, 160)) {
        // Plain char may be signed; without the cast the byte 0xC3 would be negative and print
        // with a minus sign instead of as \xc3.
        const auto u = static_cast<unsigned char>(c);
        // The backslash is doubled so that a literal \x0a in the input cannot be mistaken for an
        // escaped line break.
        if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u >= 0x7F)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    // The number is the full size of the text, not the size of the part left out.
    if (text.size() > 160) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

// The tag letter of a value's kind, or '?' for a kind the tagged texts cannot hold.
char Tag(const std::any& value) {
    // An empty std::any is the value "none". The type tests are exact, so a long or a const char*
    // ends up as '?'.
    if (!value.has_value()) return 'n';
    if (value.type() == typeid(int)) return 'i';
    if (value.type() == typeid(float)) return 'f';
    if (value.type() == typeid(double)) return 'd';
    if (value.type() == typeid(std::string)) return 's';
    if (value.type() == typeid(bool)) return 'b';
    return '?';
}

// T must be 4 or 8 bytes wide, as its size picks the integer type its bits are compared in. NaNs
// are settled first because two of them may differ in their payload bits.
template <class T>
bool SameBits(T a, T b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return engine::BitCast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(a) ==
           engine::BitCast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(b);
}

// Whether b equals a within the precision the tagged text keeps (7 digits for floats, 15 for doubles).
template <class T>
bool Close(T a, T b) {
    // A comparison with NaN is false, so a NaN has to be matched with a NaN before the arithmetic.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // With an infinite a the tolerance below would be infinite too and accept any finite b, while
    // the difference of two equal infinities is NaN and would be refused.
    if (std::isinf(a) || std::isinf(b)) return a == b;
    // The tolerance scales with a: for the float 1000 it is about 0.001. Next to zero that product
    // can underflow to 0, so two of the smallest denormal steps are added.
    const T relative = sizeof(T) == 4 ? T(1e-6) : T(1e-14);
    return std::fabs(a - b) <= std::fabs(a) * relative + 2 * std::numeric_limits<T>::denorm_min();
}

// Same kind and equal value; numbers compare by their bits (NaN equals NaN, -0 is not 0).
bool SameValue(const std::any& a, const std::any& b) {
    // Equal tags are what makes the casts below valid, since any_cast throws on a type mismatch.
    // Two values of kind '?' count as different, even when they are the same object.
    const char tag = Tag(a);
    if (tag != Tag(b)) return false;
    switch (tag) {
        case 'n':
            return true;
        case 'i':
            return std::any_cast<int>(a) == std::any_cast<int>(b);
        case 'f':
            return SameBits(std::any_cast<float>(a), std::any_cast<float>(b));
        case 'd':
            return SameBits(std::any_cast<double>(a), std::any_cast<double>(b));
        case 's':
            return std::any_cast<const std::string&>(a) == std::any_cast<const std::string&>(b);
        case 'b':
            return std::any_cast<bool>(a) == std::any_cast<bool>(b);
        default:
            return false;
    }
}

// Only a pair of floats or a pair of doubles gets a tolerance. A float against a double falls
// through to SameValue and fails there on its tag.
bool CloseValue(const std::any& a, const std::any& b) {
    if (Tag(a) == 'f' && Tag(b) == 'f') return Close(std::any_cast<float>(a), std::any_cast<float>(b));
    if (Tag(a) == 'd' && Tag(b) == 'd') return Close(std::any_cast<double>(a), std::any_cast<double>(b));
    return SameValue(a, b);
}

// The tag is tested first because the cast to a string reference would throw for another kind.
bool IsText(const std::any& value, std::string_view text) {
    return Tag(value) == 's' && std::any_cast<const std::string&>(value) == text;
}

// Counts from the moment the capture was made, so a caller interested in one step compares the
// count before and after it.
std::size_t ErrorCount(const engine::LogCapture& log) { return log.Messages(engine::LogLevel::Error).size(); }

// The failure JsonDeserialize may let through: a "b" text whose rest is no boolean.
bool IsBadBoolean(std::string_view text) {
    // The emptiness test must come first, as front() on an empty view is undefined.
    return !text.empty() && text.front() == 'b' && !KitCulture::ParseBool(text.substr(1));
}

// JsonDeserialize for a text the writer made, which must read back without failing.
std::optional<std::any> ReadBack(std::string_view text, std::string& problem) {
    // The result is an optional around the std::any because an empty any is itself a good answer,
    // the value "none"; only nullopt means failure, and then problem is filled.
    try {
        return objectExtensions::JsonDeserialize(text);
    } catch (const std::exception& e) {
        problem = "the written text '" + Shown(text) + "' does not read back: " + e.what();
        return std::nullopt;
    }
}

// What JsonDeserialize must have given for the text, by its tag; logged says whether it logged an error.
std::string CheckTagged(std::string_view input, const std::any& value, bool logged) {
    const std::string shown = fmt::format("'{}'", Shown(input));
    const char kind = Tag(value);
    // Handled ahead of the tags, since an empty text has no first character and substr(1) would
    // throw.
    if (input.empty()) {
        if (!IsText(value, "") || logged) return "the empty text did not read as the empty text";
        return {};
    }
    const std::string_view rest = input.substr(1);
    switch (input.front()) {
        // Only the kind counts here: whatever follows the 'n' is ignored, and so is a logged
        // error.
        case 'n':
            if (kind != 'n') return shown + " did not read as none";
            break;
        case 'i':
        case 'f':
        case 'd': {
            // A number, or a failed read: the integer 0 with an error.
            const bool read = kind == input.front() && !logged;
            // The kind test guards the cast. A text such as "ix" has to give the integer 0 plus an
            // error, while "i0" gives the same 0 without one and passes as a proper read.
            const bool failedToZero = kind == 'i' && std::any_cast<int>(value) == 0 && logged;
            if (!read && !failedToZero) return shown + " read neither as its number nor as a failure";
            break;
        }
        case 's':
            if (!IsText(value, rest) || logged) return shown + " did not read as its text";
            break;
        // TaggedValue has already dealt with texts whose rest is no boolean, so the kind is all
        // that is left to check.
        case 'b':
            if (kind != 'b') return shown + " did not read as a boolean";
            break;
        // The tag is dropped although an error is logged: "eabc" reads as "abc". An unknown tag
        // differs in keeping the whole text, so "xabc" stays "xabc".
        case 'e':
            if (!IsText(value, rest) || !logged) return shown + " did not read as its text with an error";
            break;
        default:
            if (!IsText(value, input) || !logged) return shown + " (unknown tag) did not read as itself with an error";
            break;
    }
    return {};
}

// Tab to carriage return is one unbroken run of codes that includes line feed, vertical tab and
// form feed. Unlike std::isspace this takes negative chars and does not depend on the locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The span views a static table, so it and the pointers from Find stay valid for the whole run.
std::span<const FuzzEntries::Target> FuzzEntries::Targets() { return targets; }

const FuzzEntries::Target* FuzzEntries::Find(std::string_view name) {
    for (const Target& target : targets)
        if (target.name == name) return &target;
    return nullptr;
}

std::vector<std::string> FuzzEntries::Lines(std::string_view input) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // "a\n\nb\n" gives "a", "" and "b"; an empty input gives no lines, and a lone line break gives
    // one empty line. Carriage returns stay in the line.
    while (pos < input.size()) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        lines.emplace_back(input.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string FuzzEntries::TaggedValue(std::string_view input) {
    // Has to exist before the first read, because the check by tag takes any error in the capture
    // as coming from that read.
    engine::LogCapture log;
    const std::string shown = fmt::format("'{}'", Shown(input));
    std::any first;
    try {
        first = objectExtensions::JsonDeserialize(input);
    } catch (const std::invalid_argument&) {
        // A throw is right only for a bad boolean. The test after the handler covers the reverse
        // case, a bad boolean that was read without a throw.
        if (IsBadBoolean(input)) return {};
        return "JsonDeserialize(" + shown + ") threw, and the text is no bad boolean";
    }
    if (IsBadBoolean(input)) return "JsonDeserialize(" + shown + ") read a bad boolean without failing";

    const char kind = Tag(first);
    if (kind == '?') return "JsonDeserialize(" + shown + ") gave a value of kind " + first.type().name();
    if (std::string problem = CheckTagged(input, first, ErrorCount(log) > 0); !problem.empty()) return problem;

    // Written and read back: the kind survives, the value within the text's precision, and the text settles
    // (a float may move once to the float nearest its 7-digit text, then stays).
    const std::size_t errorsBefore = ErrorCount(log);
    // The error count is compared with its earlier value rather than with zero, as a failed read
    // such as "ix" has already logged an error of its own.
    const std::string written = objectExtensions::JsonSerialize(first);
    if (ErrorCount(log) != errorsBefore) return "JsonSerialize logged an error for the value of " + shown;
    std::string problem;
    const auto second = ReadBack(written, problem);
    if (!second) return problem;
    if (Tag(*second) != kind)
        return shown + " was written as '" + Shown(written) + "', which reads back as the kind '" + Tag(*second) + "'";
    // The comparison allows for rounding because the text holds fewer digits than the number may
    // have.
    if (!CloseValue(first, *second))
        return shown + " was written as '" + Shown(written) + "', which reads back as another value";
    const std::string rewritten = objectExtensions::JsonSerialize(*second);
    // For a float the value of a third read decides, bit for bit, and the two texts may differ.
    // For the other kinds, doubles included, the second writing must repeat the first exactly.
    if (kind == 'f') {
        const auto third = ReadBack(rewritten, problem);
        if (!third) return problem;
        if (!SameValue(*second, *third))
            return shown + " does not settle: '" + Shown(written) + "' then '" + Shown(rewritten) +
                   "' read differently";
    } else if (rewritten != written) {
        return shown + " does not settle: '" + Shown(written) + "' is written again as '" + Shown(rewritten) + "'";
    }
    return {};
}

std::string FuzzEntries::StoredDictionary(std::string_view input) {
    engine::LogCapture log;
    const std::vector<std::string> stored = Lines(input);

    DictionarySerializable record;
    // A marker entry: after a failed load it must still be the only one, and after a good load it
    // must be gone, which the count check shows even for an empty input with no stored lines.
    record.Set("(before the load)", 1);
    record.dict = stored;
    try {
        record.OnAfterDeserialize();
    } catch (const std::invalid_argument&) {
        // A key twice or a bad boolean: the load fails and the live map stays as it was.
        if (record.Count() != 1 || !record.ContainsKey("(before the load)"))
            return "a failed load changed the live map";
        return {};
    }
    if (record.Count() != static_cast<int>(stored.size()))
        return fmt::format("{} stored entries loaded as {} entries", stored.size(), record.Count());
    // Taken before the record is stored, so the comparison with the copy at the end would also
    // notice entries changed by storing.
    const std::string shown = record.Log();

    // Stored and loaded again: the same keys with the same kinds of value, and a list that settles.
    record.OnBeforeSerialize();
    if (!record.dict || record.dict->size() != stored.size()) return "storing the loaded map lost entries";
    const std::vector<std::string> first = *record.dict;

    DictionarySerializable again;
    again.dict = first;
    try {
        // Any exception is a problem here, unlike in the first load, because this list was written
        // by the record itself and not by the fuzzer.
        again.OnAfterDeserialize();
    } catch (const std::exception& e) {
        return std::string("a list the record stored does not load: ") + e.what();
    }
    // With equal counts, finding each key of the record in the reloaded one is enough to prove
    // that both hold the same keys.
    if (again.Count() != record.Count()) return "a stored list loads as another number of entries";
    for (const auto& [key, value] : *record.Dict()) {
        if (!again.ContainsKey(key)) return "the key '" + Shown(key) + "' is lost when stored and loaded";
        if (!CloseValue(value, again[key])) return "the value of '" + Shown(key) + "' changes when stored and loaded";
    }
    again.OnBeforeSerialize();
    DictionarySerializable third;
    // The lists compared are the second and third writings. The first is left out because a float
    // may still shift in the first round trip.
    third.dict = *again.dict;
    third.OnAfterDeserialize();
    third.OnBeforeSerialize();
    if (*third.dict != *again.dict) return "the stored list does not settle";

    // A copy shows the same entries.
    const DictionarySerializable copy(record);
    if (copy.Log() != shown) return "a copy of the record shows other entries";
    return {};
}

std::string FuzzEntries::GameDataJson(std::string_view input) {
    engine::LogCapture log;
    GameData record;
    try {
        // A bad text must be reported through the log and never by throwing, so any exception
        // counts as a problem.
        record = GameData::FromJson(input, "fuzz input");
    } catch (const std::exception& e) {
        return std::string("GameData::FromJson threw: ") + e.what();
    }
    for (const std::string& line : log.Messages())
        if (!line.starts_with("[GAME DATA] ")) return "a game-data message without its tag: " + Shown(line);

    // The record a careful reader makes: JSON objects only, each field only from a value of its own kind.
    const GameData defaults;
    // The expected values start at the defaults, so a field that is absent, of the wrong kind or
    // out of range is expected to keep its default.
    std::string debug = defaults.debug;
    int intData = defaults.intData;
    // The last argument turns exceptions off: a malformed text yields a discarded value, for which
    // is_object() is false.
    const nlohmann::json json = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (json.is_object()) {
        if (const auto it = json.find("debug"); it != json.end() && it->is_string()) debug = it->get<std::string>();
        if (const auto it = json.find("intData"); it != json.end() && it->is_number_integer()) {
            // The parser keeps non-negative integers as unsigned. Comparing them as 64-bit
            // unsigned stops large ones from wrapping into range: 2147483647 is taken, 2147483648
            // leaves the default.
            if (it->is_number_unsigned()) {
                if (it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                    intData = it->get<int>();
            } else {
                const auto v = it->get<std::int64_t>();
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    intData = static_cast<int>(v);
            }
        }
    } else if (log.Messages(engine::LogLevel::Error).empty()) {
        return "a text that is no JSON object was taken without an error";
    }
    // Reached for a text that is no object as well, once its error was logged; the record must
    // then equal the defaults.
    if (record.debug != debug) return "debug read as '" + Shown(record.debug) + "', not '" + Shown(debug) + "'";
    if (record.intData != intData) return fmt::format("intData read as {}, not {}", record.intData, intData);
    return {};
}

std::string FuzzEntries::InputScriptText(std::string_view input) {
    engine::LogCapture log;
    std::vector<InputScript::Action> actions;
    std::optional<std::string> error;
    try {
        error = InputScript::Parse(input, actions);
    } catch (const std::exception& e) {
        return std::string("InputScript::Parse threw: ") + e.what();
    }
    // An upper bound: a final line break adds one, so "a\n" counts as two lines here although
    // Lines gives one.
    const int lineCount = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
    if (error) {
        int line = 0;
        if (std::sscanf(error->c_str(), "line %d: ", &line) != 1 || line < 1 || line > lineCount ||
            !error->starts_with("line " + std::to_string(line) + ": "))
            return "the error '" + Shown(*error) + "' names no line of the script";
        return {};
    }

    // Every line with words outside its comment is one action.
    std::size_t expected = 0;
    for (const std::string& line : Lines(input)) {
        // Without a '#' find returns npos and substr keeps the whole line. A line like "  # note"
        // leaves only blanks and must add no action.
        const std::string_view code = std::string_view(line).substr(0, line.find('#'));
        if (std::any_of(code.begin(), code.end(), [](char c) { return !IsBlank(c); })) ++expected;
    }
    if (actions.size() != expected)
        return fmt::format("{} action lines parsed as {} actions", expected, actions.size());

    for (std::size_t i = 0; i < actions.size(); ++i) {
        const InputScript::Action& a = actions[i];
        const std::string at = fmt::format("the action of line {}", a.line);
        if (a.line < 1 || a.line > lineCount) return at + " names no line of the script";
        // NaN passes a test for being below zero, so finiteness needs its own test.
        if (!std::isfinite(a.time) || a.time < 0) return at + " has a time that is not a finite number >= 0";
        // The player moves a drag along to - from, in floats.
        if (!Finite(a.from) || !Finite(a.to) || !Finite(a.to - a.from))
            return at + " has a position that is not finite";
        if (!std::isfinite(a.duration) || a.duration < 0)
            return at + " has a duration that is not a finite number >= 0";
        // Blanks separate words and '#' opens a comment, so a name holding either could not have
        // come from a single word of the script.
        if (a.kind == InputScript::Kind::TapNode &&
            (a.node.empty() ||
             std::any_of(a.node.begin(), a.node.end(), [](char c) { return IsBlank(c) || c == '#'; })))
            return at + " taps the node '" + Shown(a.node) + "', which is no node name";
        if (i > 0) {
            const InputScript::Action& before = actions[i - 1];
            // Actions must be sorted by time, with ties in the order of their lines. The exact
            // comparison is sound because both times have been found finite by now.
            if (before.time > a.time) return at + " comes before an earlier action";
            if (before.time == a.time && before.line > a.line)
                return at + " lost its place among actions at the same time";
        }
    }
    return {};
}

std::string FuzzEntries::CommandLineArgs(std::string_view input) {
    engine::LogCapture log;
    const std::vector<std::string> args = Lines(input);
    CommandLine options;
    std::optional<std::string> error;
    try {
        error = CommandLine::Parse(args, options);
    } catch (const std::exception& e) {
        return std::string("CommandLine::Parse threw: ") + e.what();
    }
    // A refusal is a good outcome for any arguments as long as it says something; the options are
    // not looked at in that case.
    if (error) {
        if (error->empty()) return "an empty error message";
        return {};
    }
    // Zero is accepted only for both sides together: 0x0 passes, 0x600 does not. The upper limit
    // of 16384 is itself allowed.
    const bool defaultSize = options.width == 0 && options.height == 0;
    const bool goodSize = options.width > 0 && options.height > 0 && options.width <= 16384 && options.height <= 16384;
    if (!defaultSize && !goodSize) return fmt::format("accepted the size {}x{}", options.width, options.height);
    if (options.levels < -1) return fmt::format("accepted {} levels", options.levels);
    if (options.frames < -1) return fmt::format("accepted {} frames", options.frames);
    // Exactly -1 is the one negative value let through; -0.5, NaN and infinity are reported.
    if (options.seconds != -1 && !(std::isfinite(options.seconds) && options.seconds >= 0))
        return fmt::format("accepted {} seconds", options.seconds);
    // A scene of the parser's list other than the game, which reads as the empty name.
    const auto& scenes = CommandLine::sceneNames;
    if (!options.scene.empty() && std::find(scenes.begin() + 1, scenes.end(), options.scene) == scenes.end())
        return "accepted the scene '" + Shown(options.scene) + "'";
    return {};
}

std::vector<std::string> FuzzEntries::CommandLineWords() {
    std::vector<std::string> words;
    // Every option the usage text names ("[--size WxH]" gives "--size").
    const std::string usage = CommandLine::Usage();
    // For "[--size WxH]" at position 0 the end is the space at 7, so six characters from position
    // 1 are taken. An option without a value ends at its bracket instead.
    for (std::size_t pos = usage.find("[--"); pos != std::string::npos; pos = usage.find("[--", pos + 1)) {
        const std::size_t end = usage.find_first_of(" ]", pos + 1);
        words.push_back(usage.substr(pos + 1, end - pos - 1));
    }
    words.insert(words.end(), CommandLine::sceneNames.begin(), CommandLine::sceneNames.end());
    for (std::string_view style : BotStyles::AllNames()) words.emplace_back(style);
    return words;
}

std::string FuzzEntries::DictionaryLine(std::string_view word) {
    std::string out = "\"";
    for (const char c : word) {
        // As in Shown, the cast keeps bytes above 0x7F from formatting as negative numbers.
        // Nothing is cut here, since the fuzzer needs the whole word.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += fmt::format("\\{}", c);
        else if (u < 0x20 || u >= 0x7F)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    return out + "\"";
}
