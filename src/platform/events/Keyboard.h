#pragma once
// Key codes the runtime reports in keyboard events: letters and digits are their upper-case
// ASCII codes; the device keys (back, menu, search) have codes of their own.

namespace platform {

struct Keyboard {
    static constexpr int BACKSPACE = 8;
    static constexpr int TAB = 9;
    static constexpr int ENTER = 13;
    static constexpr int SHIFT = 16;
    static constexpr int CONTROL = 17;
    static constexpr int ESCAPE = 27;
    static constexpr int SPACE = 32;
    static constexpr int LEFT = 37;
    static constexpr int UP = 38;
    static constexpr int RIGHT = 39;
    static constexpr int DOWN = 40;
    static constexpr int DELETE = 46;
    static constexpr int NUMBER_0 = 48;
    static constexpr int A = 65;
    static constexpr int Z = 90;
    static constexpr int MENU = 16777234;
    static constexpr int BACK = 16777238;
    static constexpr int SEARCH = 16777247;

    // The code of a letter (either case) or digit; 0 for anything else.
    [[nodiscard]] static constexpr int codeOf(char c) {
        if (c >= 'a' && c <= 'z') return c - 'a' + A;
        if (c >= 'A' && c <= 'Z') return c;
        if (c >= '0' && c <= '9') return c;
        return 0;
    }
    // Keys whose default action is leaving the app.
    [[nodiscard]] static constexpr bool leavesApp(int code) { return code == BACK || code == MENU || code == SEARCH; }
};

}  // namespace platform
