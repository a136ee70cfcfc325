#pragma once
// One terminal description, loaded through terminfo.

namespace varno {

// A description read through terminfo for as long as the object lives, as
// the program reads its own.
class LoadedDescription {
  public:
    explicit LoadedDescription(const char* name);
    ~LoadedDescription();
    LoadedDescription(const LoadedDescription&) = delete;
    LoadedDescription& operator=(const LoadedDescription&) = delete;
    bool loaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};

}  // namespace varno
