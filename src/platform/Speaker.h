#pragma once
#include <chrono>

namespace varno {

// The speaker and the bell. startTone returns at once; the tone ends by itself.
class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void startTone(int frequencyHz, std::chrono::milliseconds length) = 0;
    virtual void bell() = 0;
};

}  // namespace varno
