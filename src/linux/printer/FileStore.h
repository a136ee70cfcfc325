#pragma once
// Storing a report into a file the user named, whole or not at all, with
// nothing named left behind by a crash: the new content is written into an
// unnamed file in the target's folder (O_TMPFILE) that takes the target's
// name only once it is whole, by a link under a hidden name and a rename
// over the old file. Where the file system has no unnamed files, a hidden
// file stands in, locked while its program lives, so that the next program
// printing into that folder removes what a crashed one left.
//
// Everything the end of a report needs is made at its start (prepare): the
// target opened and locked (one program at a time on a file), the new file
// in its folder with the owner, group and mode of the file it replaces.
// Where a file can be written but not replaced (a folder that is not
// writable, a sticky folder, a file whose owner the new one could not keep)
// reports are written into it in place: the old bytes are put back when that
// fails, but a crash in the middle of the write can leave part of a report.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace varno {

class FileStore {
  public:
    explicit FileStore(std::string path) : path_(std::move(path)) {}
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // At a report's start: holds the file the name leads to (links
    // followed), when there is one, locked, and makes the new content's file.
    // Returns why it cannot.
    std::optional<std::string> prepare();

    // Where a writer that opens files by name writes the new content
    // (prepared only).
    std::string contentPath() const;

    // Stores the text: the file's new content is the text alone, or, with
    // `append`, the file's content followed by it. Returns why it failed, the
    // file as it was before.
    std::optional<std::string> store(std::string_view text, bool append);

    // The content a writer wrote at contentPath() becomes the file. Returns
    // why it failed, the file as it was before.
    std::optional<std::string> commit();

    // Drops the prepared content unnamed; the file stays held.
    void drop();

    // Lets go of the file and its lock.
    void release();

    bool prepared() const { return content_ >= 0; }
    // Reports are written into the held file itself.
    bool inPlace() const { return inPlace_; }

  private:
    std::optional<std::string> holdTarget();
    std::optional<std::string> makeContent();
    // The held file is still the one its name leads to.
    bool nameLeadsToHeldFile() const;
    std::optional<std::string> nameContent();
    std::optional<std::string> replaceInPlace(std::string_view text);
    std::optional<std::string> appendInPlace(std::string_view text);
    void removeLeftovers() const;
    std::string hiddenName() const;

    std::string path_;
    // The file the name leads to, its folder and its name there.
    std::string target_;
    std::string folder_;
    std::string name_;
    // The target, open and locked; -1 while it does not exist.
    int held_ = -1;
    bool heldReadable_ = false;
    // The new content: an unnamed file in the folder, a hidden file standing
    // in for one (contentName_ set), or a memory file staging content that
    // is written in place.
    int content_ = -1;
    std::string contentName_;
    bool inPlace_ = false;
    bool leftoversRemoved_ = false;
};

}  // namespace varno
