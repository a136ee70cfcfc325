#pragma once
// The terminal's description as one value: its strings, flags and numbers,
// each by an enum, read once when the terminal is set up (or built in
// memory by a test) and handed to whoever draws on the terminal or decodes
// its keys. A new capability is one more enum value and its terminfo name.
// The strings are kept as the description gives them, padding ("$<5>") and
// all; sendable() makes them ready to send by the padding rules.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varno {

enum class TermString {
    // Drawing.
    CursorAddress,     // cup
    ColumnAddress,     // hpa
    RowAddress,        // vpa
    CarriageReturn,    // cr
    CursorDown,        // cud1
    ScrollForward,     // ind
    CursorLeft,        // cub1
    CursorRight,       // cuf1
    ParmRight,         // cuf
    ClearToLineEnd,    // el
    ClearScreen,       // clear
    ClearToScreenEnd,  // ed
    Bold,              // bold
    AttributesOff,     // sgr0
    SetForeground,     // setaf
    SetBackground,     // setab
    ColoursOff,        // op
    Bell,              // bel
    PadCharacter,      // pad
    RgbString,         // RGB, where it is a string
    // Modes.
    AlternateScreenOn,   // smcup
    AlternateScreenOff,  // rmcup
    KeypadOn,            // smkx
    KeypadOff,           // rmkx
    MetaOn,              // smm
    CursorVisible,       // cnorm
    CursorStyle,         // Ss (DECSCUSR)
    CursorColour,        // Cs
    CursorColourReset,   // Cr
    // Keys.
    KeyUp,
    KeyDown,
    KeyRight,
    KeyLeft,
    KeyHome,
    KeyFind,
    KeyEnd,
    KeySelect,
    KeyInsert,
    KeyDelete,
    KeyPageUp,
    KeyPageDown,
    KeyBackTab,
    KeyCtrlLeft,
    KeyCtrlRight,
    KeyCtrlHome,
    KeyCtrlEnd,
    KeyCtrlUp,
    KeyCtrlDown,
    KeyCtrlPageUp,
    KeyCtrlPageDown,
    KeyCtrlInsert,
    KeyCtrlDelete,
    KeyF1,
    KeyF2,
    KeyF3,
    KeyF4,
    KeyF5,
    KeyF6,
    KeyF7,
    KeyF8,
    KeyF9,
    KeyF10,
    KeyF11,
    KeyF12,
    KeyBackspace,
    KeyEnter,
    KeyPadUpperLeft,
    KeyPadUpperRight,
    KeyPadCentre,
    KeyPadLowerLeft,
    KeyPadLowerRight,
    KeyPadUp,
    KeyPadLeft,
    KeyPadRight,
    KeyPadDown,
    KeyPadZero,
    KeyPadFive,
    KeyPadPoint,
    KeyPadComma,
    KeyPadPlus,
    KeyPadMinus,
    KeyPadTimes,
    KeyPadDivide,
    Count
};

enum class TermFlag {
    AutoMargins,        // am
    WrapWaits,          // xenl
    ErasesInColour,     // bce
    MovesInAttributes,  // msgr
    FlowControl,        // xon
    NoPadCharacter,     // npc
    RgbFlag,            // RGB, where it is a flag
    Count
};

enum class TermNumber {
    Colours,        // colors
    NoColourVideo,  // ncv
    Lines,          // lines
    Columns,        // cols
    PaddingSpeed,   // pb
    RgbNumber,      // RGB, where it is a number
    Count
};

// The terminfo names of the capabilities.
const char* terminfoName(TermString capability);
const char* terminfoName(TermFlag capability);
const char* terminfoName(TermNumber capability);

// How padding is sent on this terminal: the rules of the description and
// the line's speed.
struct Padding {
    // The description says the terminal uses XON/XOFF flow control (xon).
    bool flowControl = false;
    // Below this speed (pb) no padding is needed; -1: padding at any speed.
    int paddingSpeed = -1;
    // The terminal's output speed in bits a second; 0 where unknown.
    long baudRate = 0;
    // The character that pads (pad), NUL by default; none at all (npc).
    char padCharacter = '\0';
    bool noPadCharacter = false;

    // The string with its delays ("$<5>", "$<2*>", "$<20/>") as the
    // terminal needs them: a mandatory delay ("/") always, the others only
    // without flow control and at or above the padding speed; each as pad
    // characters for the time at the terminal's speed (none without a pad
    // character or a known speed).
    std::string apply(std::string_view value) const;
};

class TerminalDescription {
  public:
    // The string, or nullptr where the description has none.
    const char* string(TermString capability) const;
    bool flag(TermFlag capability) const { return flags_[index(capability)]; }
    // The number, or -1 where the description has none.
    int number(TermNumber capability) const { return numbers_[index(capability)]; }

    void set(TermString capability, std::string value) {
        strings_[index(capability)] = std::move(value);
    }
    void set(TermFlag capability, bool value) { flags_[index(capability)] = value; }
    void set(TermNumber capability, int value) { numbers_[index(capability)] = value; }
    // The terminal's output speed in bits a second.
    void setBaudRate(long baudRate) { baudRate_ = baudRate; }

    // The padding rules of this terminal.
    Padding padding() const;
    // The bytes to send for a string of the description (one formatted with
    // its parameters too), padding turned into what the terminal needs.
    std::string sendable(std::string_view value) const { return padding().apply(value); }
    // The bytes of a capability, empty where the terminal has none.
    std::string sendable(TermString capability) const;

  private:
    template <typename Capability>
    static std::size_t index(Capability capability) {
        return static_cast<std::size_t>(capability);
    }

    std::array<std::optional<std::string>, static_cast<std::size_t>(TermString::Count)> strings_{};
    std::array<bool, static_cast<std::size_t>(TermFlag::Count)> flags_{};
    std::array<int, static_cast<std::size_t>(TermNumber::Count)> numbers_ = filled(-1);
    long baudRate_ = 0;

    static constexpr std::array<int, static_cast<std::size_t>(TermNumber::Count)> filled(
        int value) {
        std::array<int, static_cast<std::size_t>(TermNumber::Count)> numbers{};
        numbers.fill(value);
        return numbers;
    }
};

}  // namespace varno
