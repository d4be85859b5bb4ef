// BotStyle: style names.
#include "app/BotStyle.h"

#include <array>
#include <utility>

namespace {

// The order here is the order of AllNames and of the usage text. The array's size must follow the
// entries: one too large would leave an entry with an empty name, which Parse would accept.
constexpr std::array<std::pair<BotStyle, std::string_view>, 6> styleNames = {{
    {BotStyle::Current, "current"},
    {BotStyle::Idle, "idle"},
    {BotStyle::Tapper, "tapper"},
    {BotStyle::Speed, "speed"},
    {BotStyle::Income, "income"},
    {BotStyle::Painters, "painters"},
}};

}  // namespace

std::string_view BotStyles::Name(BotStyle style) {
    for (const auto& [s, name] : styleNames)
        if (s == style) return name;
    // Reached only by a value that has no entry in the table.
    return "current";
}

std::optional<BotStyle> BotStyles::Parse(std::string_view name) {
    // The match is exact, so "Idle" or an empty text finds nothing.
    for (const auto& [s, n] : styleNames)
        if (n == name) return s;
    return std::nullopt;
}

std::vector<std::string_view> BotStyles::AllNames() {
    std::vector<std::string_view> names;
    for (const auto& [s, name] : styleNames) names.push_back(name);
    return names;
}

std::string BotStyles::Names() {
    std::string out;
    for (std::string_view name : AllNames()) {
        if (!out.empty()) out += '|';
        out += name;
    }
    return out;
}
