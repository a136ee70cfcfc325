#pragma once
#include <cstdint>
#include <string>

namespace varno {

// Scan codes of the keys that produce no character; their key text is the
// character 0 followed by the scan code.
namespace scan {
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68, F11 = 133, F12 = 134;
constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PageDown = 81, Insert = 82, Delete = 83;
constexpr std::uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPageDown = 118,
                       CtrlHome = 119, CtrlPageUp = 132;
}  // namespace scan

// Further keys a terminal can deliver: Ctrl+@ (the character 0), Shift+Tab, Ctrl
// with Up, Down, Ins and Del, and Alt with a letter or a digit of the top row.
namespace scan {
constexpr std::uint8_t CtrlAt = 3, ShiftTab = 15;
constexpr std::uint8_t CtrlUp = 141, CtrlDown = 145, CtrlInsert = 146, CtrlDelete = 147;
constexpr std::uint8_t AltQ = 16, AltW = 17, AltE = 18, AltR = 19, AltT = 20, AltY = 21, AltU = 22,
                       AltI = 23, AltO = 24, AltP = 25, AltA = 30, AltS = 31, AltD = 32, AltF = 33,
                       AltG = 34, AltH = 35, AltJ = 36, AltK = 37, AltL = 38, AltZ = 44, AltX = 45,
                       AltC = 46, AltV = 47, AltB = 48, AltN = 49, AltM = 50;
constexpr std::uint8_t Alt1 = 120, Alt2 = 121, Alt3 = 122, Alt4 = 123, Alt5 = 124, Alt6 = 125,
                       Alt7 = 126, Alt8 = 127, Alt9 = 128, Alt0 = 129;
}  // namespace scan

// Character codes the editor gives a meaning to.
namespace ch {
constexpr char CtrlB = 2, CtrlC = 3, CtrlE = 5, CtrlF = 6, Backspace = 8, Tab = 9, LineFeed = 10,
               CtrlK = 11, Enter = 13, CtrlN = 14, CtrlR = 18, CtrlU = 21, Escape = 27;
}  // namespace ch

inline std::string extendedKey(std::uint8_t scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

}  // namespace varno
