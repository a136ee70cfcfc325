#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Clock.h"
#include "platform/Key.h"

namespace varno {

// How a wait that lets time pass treats a Ctrl+C typed before it or during it.
enum class BreakInPause {
    // A pause: nothing reads keys for its whole length (a year of a schedule,
    // a message), so a Ctrl+C ends it at once, whatever keys wait before it.
    EndsPause,
    // A tone wait: short, and followed by an entry or a poll that takes the
    // keys in the order they were typed; the Ctrl+C comes in its turn there
    // (outside an entry that is at once: the keys before it are dropped).
    WaitsItsTurn,
};

// Who takes the keys: decides what becomes of keys typed faster than they
// are taken, such as a paste or a held key.
enum class KeyReader {
    // The program outside an entry (polls, pauses, tones, printing): keys
    // typed ahead are held as the PC keyboard buffer held them, at most
    // typeAheadLimit, and the rest are dropped, so that a flood never keeps
    // the program busy for long. A Ctrl+C is never dropped, and the keys held
    // before it are: it is the break, which discards them anyway.
    Program,
    // An entry, which takes each key as it comes: no key is dropped, so a
    // paste fills the answer.
    Entry,
};

// The keys the PC keyboard buffer held.
constexpr std::size_t typeAheadLimit = 15;

// Thrown out of a wait below the console for something other than a key (a
// printer that does not take a character) when a Ctrl+C is typed during it:
// the console takes it as the break.
class BreakTyped {};

// The keys typed: code page 437 characters, and keys that produce none by
// their scan codes.
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Removes and returns the next waiting key, or nothing at once.
    virtual std::optional<Key> poll() = 0;
    // Blocks until a key is waiting (true) or the deadline has passed (false).
    // Without a deadline it waits for a key.
    virtual bool waitForKey(std::optional<SteadyTime> deadline) = 0;
    // Throws away every key typed ahead.
    virtual void discardTypeAhead() = 0;
    // Lets time pass until the moment `end` without taking a key: keys typed
    // meanwhile wait for later polls. Returns whether a Ctrl+C waits among the
    // keys; with EndsPause it returns as soon as one does.
    virtual bool pauseUntil(SteadyTime end, BreakInPause breakRule) = 0;
    // Who takes the keys from now on; the program until told otherwise.
    virtual void setReader(KeyReader reader) = 0;
};

// The keyboard lock state: the PC keyboard flag byte (0x40 Caps Lock, 0x20 Num Lock ...).
class KeyboardLocks {
  public:
    virtual ~KeyboardLocks() = default;
    virtual void setFlags(std::uint8_t flags) = 0;
};

}  // namespace varno
