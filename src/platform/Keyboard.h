#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace varno {

// How a wait that lets time pass treats a Ctrl+C typed before it or during it.
enum class BreakInPause {
    // A pause: nothing reads keys for its whole length (a year of a schedule,
    // a message), so a Ctrl+C ends it at once, whatever keys wait before it.
    EndsPause,
    // A tone wait: short, and followed by an entry or a poll that takes the
    // keys in the order they were typed; the Ctrl+C comes in its turn there.
    WaitsItsTurn,
};

// Key texts: one code page 437 character, or the character 0 followed by the
// scan code for a key that produces no character.
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Removes and returns the next waiting key, or the empty text at once.
    virtual std::string poll() = 0;
    // Blocks until a key is waiting (true) or the deadline has passed (false).
    // Without a deadline it waits for a key.
    virtual bool waitForKey(std::optional<SteadyTime> deadline) = 0;
    // Throws away every key typed ahead.
    virtual void discardTypeAhead() = 0;
    // Lets time pass until the moment `end` without taking a key: keys typed
    // meanwhile wait for later polls. Returns whether a Ctrl+C waits among the
    // keys; with EndsPause it returns as soon as one does.
    virtual bool pauseUntil(SteadyTime end, BreakInPause breakRule) = 0;
};

// The keyboard lock state: the PC keyboard flag byte (0x40 Caps Lock, 0x20 Num Lock ...).
class KeyboardLocks {
  public:
    virtual ~KeyboardLocks() = default;
    virtual void setFlags(std::uint8_t flags) = 0;
};

}  // namespace varno
