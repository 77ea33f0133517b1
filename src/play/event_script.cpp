/*
 * Turns lines of text into input calls on a play controller. FeedEventLine splits a line into
 * words, lets the first one choose the event, and checks the words of pointer, wheel and key lines
 * before it calls the controller. FeedEventScript runs the lines in order and stops at the first
 * one refused; what the earlier lines did stays done.
 */
#include "play/event_script.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace quorl {

namespace {

// The whole word has to be a number that fits: "12" gives 12, while "", "12px", "+5" and
// "99999999999" give nothing.
std::optional<int32_t> Int(std::string_view s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<TMouseButton> ButtonOf(std::string_view s) {
    if (s == "left") return MB_LEFT;
    if (s == "right") return MB_RIGHT;
    if (s == "middle") return MB_MIDDLE;
    return std::nullopt;
}

} // namespace

bool FeedEventLine(TPlayController& play, std::string_view line) {
    std::vector<std::string_view> w;
    for (size_t p = 0; p < line.size();) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == '\r'))
            ++p;
        size_t e = p;
        while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != '\r')
            ++e;
        if (e > p) w.push_back(line.substr(p, e - p));
        p = e;
    }
    // Stored words are non-empty, so w[0][0] exists. A # further along is an ordinary word, so
    // "move 1 2 # note" is refused for its word count.
    if (w.empty() || w[0][0] == '#') return true;
    const std::string_view op = w[0];
    auto mods = [&](size_t from, uint32_t& m) {
        m = 0;
        for (size_t k = from; k < w.size(); ++k) {
            if (w[k] == "shift")
                m |= MOD_SHIFT;
            else if (w[k] == "alt")
                m |= MOD_ALT;
            else if (w[k] == "ctrl")
                m |= MOD_CTRL;
            else
                return false;
        }
        return true;
    };
    // Parsed before the event is known: "key space shift" leaves both empty, which matters only to
    // the events that test them.
    std::optional<int32_t> x, y;
    if (w.size() >= 3) {
        x = Int(w[1]);
        y = Int(w[2]);
    }
    uint32_t m = 0;
    if (op == "down" || op == "up") {
        if (w.size() < 4 || !x || !y || !mods(4, m)) return false;
        const auto b = ButtonOf(w[3]);
        if (!b) return false;
        if (op == "down")
            play.MouseDown(*b, m, *x, *y);
        else
            play.MouseUp(*b, m, *x, *y);
        return true;
    }
    if (op == "move") {
        if (w.size() != 3 || !x || !y) return false;
        play.MouseMove(0, *x, *y);
        return true;
    }
    if (op == "wheel") {
        if (w.size() != 4 || !x || !y) return false;
        const auto s = Int(w[3]);
        if (!s) return false;
        play.MouseWheel(*s, *x, *y);
        return true;
    }
    if (op == "key") {
        if (w.size() < 2 || w[1] != "space" || !mods(2, m)) return false;
        play.KeyUp(GAME_KEY_SPACE);
        return true;
    }
    if (op == "command" && w.size() == 3 && w[1] == "ghost" && (w[2] == "on" || w[2] == "off")) {
        play.SetGhost(w[2] == "on");
        return true;
    }
    if (op == "command") return w.size() == 2 && play.Command(w[1]);
    return false;
}

int32_t FeedEventScript(TPlayController& play, std::string_view script) {
    int32_t n = 0;
    // The <= lets an empty last line count, so "move 1 2\n" is two lines, the second accepted as
    // blank.
    for (size_t p = 0; p <= script.size();) {
        size_t e = script.find('\n', p);
        if (e == std::string_view::npos) e = script.size();
        ++n;
        if (!FeedEventLine(play, script.substr(p, e - p))) return n;
        p = e + 1;
    }
    return 0;
}

} // namespace quorl
