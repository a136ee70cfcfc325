/*
 * Copies the terminfo entry that setupterm loaded into a TerminalDescription, going through the
 * string, flag and number capabilities in turn, and adds the line's output speed. setupterm must
 * have succeeded first, since the tiget calls read the entry it made current.
 */
#include "linux/display/TerminfoDescription.h"

#include <term.h>
#include <termios.h>

namespace varno {

namespace {

// The speeds a line can be set to, in bits a second.
struct Speed {
    speed_t code;
    long baud;
};
// The B constants are codes that need not equal the speed: on Linux B9600 is 13, hence a table
// instead of a cast.
constexpr Speed speeds[] = {
    {B50, 50},       {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
    {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
};

// Gives 0 when the settings cannot be read or the code is not in the table, B0 included.
long outputSpeed(int fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) {
        return 0;
    }
    const speed_t code = cfgetospeed(&modes);
    for (const Speed& speed : speeds) {
        if (speed.code == code) {
            return speed.baud;
        }
    }
    return 0;
}

// tigetstr's answer for a name that is no string capability.
const char* const notAString = reinterpret_cast<const char*>(-1);

}  // namespace

TerminalDescription readLoadedDescription(int fd) {
    TerminalDescription description;
    // The casts rely on the enumerators running from 0 without gaps, with Count last.
    for (std::size_t k = 0; k < static_cast<std::size_t>(TermString::Count); ++k) {
        const auto capability = static_cast<TermString>(k);
        const char* value = tigetstr(terminfoName(capability));
        if (value != nullptr && value != notAString) {
            description.set(capability, value);
        }
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(TermFlag::Count); ++k) {
        const auto capability = static_cast<TermFlag>(k);
        description.set(capability, tigetflag(terminfoName(capability)) == 1);
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(TermNumber::Count); ++k) {
        const auto capability = static_cast<TermNumber>(k);
        const int value = tigetnum(terminfoName(capability));
        // tigetnum answers -1 for an absent number and -2 for a name that is not numeric; both are
        // stored as -1.
        description.set(capability, value >= 0 ? value : -1);
    }
    description.setBaudRate(outputSpeed(fd));
    return description;
}

}  // namespace varno
