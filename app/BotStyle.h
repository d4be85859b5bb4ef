// BotStyle: the ways the bot can play, each a kind of player a designer wants to see the economy
// through. Named on the command line with --bot-style.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BotStyle {
    Current,   // taps about once a second, buys the cheapest affordable upgrade
    Idle,      // never taps the building (only the touch that starts it); buys the cheapest affordable upgrade
    Tapper,    // taps about five times a second; buys the cheapest affordable upgrade
    Speed,     // saves for painting speed; anything else only when painting has stopped
    Income,    // saves for money per floor; anything else only when painting has stopped
    Painters,  // hires every painter first, then buys the cheapest
};

namespace BotStyles {
// The style's name on the command line: "current", "idle", "tapper", "speed", "income", "painters".
std::string_view Name(BotStyle style);
std::optional<BotStyle> Parse(std::string_view name);
// Every style's name, in the order above.
std::vector<std::string_view> AllNames();
// "current|idle|tapper|speed|income|painters", for usage texts.
std::string Names();
}  // namespace BotStyles
